/*
 * Checks FindRowIndexByValue against a dataset held in memory. It should return the zero-based
 * index of the first row whose named field equals the value and leave the cursor on it, or return
 * -99 with the cursor at the end. Field names match regardless of case, and an unknown name raises
 * EDatabaseError.
 */
#include "datamodules/format/RowSearch.h"

#include "platform/data/DBExceptions.h"
#include "platform/data/DataSet.h"

#include <gtest/gtest.h>

namespace {

// A type list held in memory: number and name per row.
class TypeNumberList : public TDataSet {
public:
    explicit TypeNumberList(std::vector<std::pair<Variant, const char*>> rows)
        : TDataSet(nullptr), Rows(std::move(rows)) {}
    int Opens = 0;

protected:
    // Counting opens lets a test tell whether a search reopened a list that was already open.
    void InternalOpen(TResult& Result) override {
        ++Opens;
        Result.Columns = {{"TypeNbr", ftInteger, 0}, {"Descr", ftString, 20}};
        for (const auto& [number, name] : Rows)
            Result.Rows.push_back({number, Variant(name)});
    }

private:
    std::vector<std::pair<Variant, const char*>> Rows;
};

TEST(FindRowIndexByValue, LeavesTheCursorOnTheFirstMatch) {
    TypeNumberList list({{Variant(4), "Crate"},
                   {Null(), "Unset"},
                   {Variant(7), "Pallet"},
                   {Variant(7), "Second pallet"}});
    EXPECT_EQ(FindRowIndexByValue(&list, "TypeNbr", 7), 2);
    EXPECT_EQ(list.FieldByName("Descr")->AsString(), "Pallet");
    EXPECT_EQ(FindRowIndexByValue(&list, "typenbr", 4), 0);
    EXPECT_EQ(list.FieldByName("Descr")->AsString(), "Crate");
    // NULL matches nothing, not even 0.
    EXPECT_EQ(FindRowIndexByValue(&list, "TypeNbr", 0), -99);
    EXPECT_TRUE(list.Eof());
    EXPECT_EQ(list.Opens, 1); // an open list is searched where it stands
}

TEST(FindRowIndexByValue, EmptyListAndUnknownField) {
    TypeNumberList empty({});
    // Nothing is found, yet the search leaves the empty list open.
    EXPECT_EQ(FindRowIndexByValue(&empty, "TypeNbr", 1), -99);
    EXPECT_TRUE(empty.Active());
    TypeNumberList list({{Variant(4), "Crate"}});
    EXPECT_THROW(FindRowIndexByValue(&list, "Nope", 4), EDatabaseError);
}

} // namespace
