/*
 * Tests the helpers that save and restore a draw grid's column widths and an MDI parent's list of
 * open children, each into an INI file or through a TRegIniFile. Grid widths go to a section named
 * after the form class and grid name, as Item0, Item1 and so on. The MDI list goes to "MDI
 * Children" as Count plus class-name items, front child first. Restores pass over malformed or
 * out-of-range widths and unknown class names, while an exception from a child's constructor
 * propagates with the wait cursor taken back.
 */
#include "FormFixture.h"

#include "formstore/GridLayout.h"

#include "grid/foundation/DrawGrid.h"
#include "platform/registry/IniFiles.h"
#include "platform/registry/RegIniFile.h"
#include "platform/classes/Publish.h"
#include "platform/gui/PublishedProps.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace formstore;
using namespace formstore_test;

namespace {

class GridLayout : public FormFixture {
protected:
    // A grid named Grid1 on a new form, with three columns of the widths given.
    grid::TDrawGrid_ts* MakeGrid(const std::vector<int>& Widths) {
        TMainFormWindow* Form = MakeForm();
        auto* Grid = new grid::TDrawGrid_ts(Form);
        Grid->SetName("Grid1");
        Grid->SetParent(Form);
        Grid->SetColCount(static_cast<int>(Widths.size()));
        for (int I = 0; I < static_cast<int>(Widths.size()); ++I)
            Grid->SetColWidths(I, Widths[I]);
        return Grid;
    }
    static std::vector<int> WidthsOf(grid::TDrawGrid_ts* Grid) {
        std::vector<int> Result;
        for (int I = 0; I < Grid->ColCount(); ++I)
            Result.push_back(Grid->ColWidths(I));
        return Result;
    }
};

TEST_F(GridLayout, ColumnWidthsGoToTheGridsSectionAndComeBack) {
    grid::TDrawGrid_ts* Saved = MakeGrid({30, 40, 50});
    {
        TIniFile Ini(File("layout.ini"));
        SaveGridLayout(Saved, &Ini);
    }
    // The section is the form's class name followed by the grid's name, and the INI save writes
    // only Item keys, no Count.
    EXPECT_EQ(ReadFile(File("layout.ini")),
              "[TMainFormWindowGrid1]\nItem0=30\nItem1=40\nItem2=50\n");
    {
        TRegIniFile Reg(MainKey);
        SaveGridLayoutReg(Saved, &Reg);
        EXPECT_EQ(Reg.ReadString("TMainFormWindowGrid1", "Item2", ""), "50");
    }

    // A grid with a fourth column keeps that one's width; a malformed value
    // keeps the column's own.
    grid::TDrawGrid_ts* FromIni = MakeGrid({10, 10, 10, 10});
    {
        TIniFile Ini(File("layout.ini"));
        Ini.WriteString("TMainFormWindowGrid1", "Item1", "wide");
        // Item1 is overwritten with "wide" before restoring, so column 1 keeps its 10 while
        // columns 0 and 2 take 30 and 50, and column 3 has no stored entry.
        RestoreGridLayout(FromIni, &Ini);
    }
    EXPECT_EQ(WidthsOf(FromIni), (std::vector<int>{30, 10, 50, 10}));

    grid::TDrawGrid_ts* FromReg = MakeGrid({10, 10});
    {
        TRegIniFile Reg(MainKey);
        // A two-column grid reads only Item0 and Item1 of the three stored widths.
        RestoreGridLayoutReg(FromReg, &Reg);
    }
    EXPECT_EQ(WidthsOf(FromReg), (std::vector<int>{30, 40}));
}

// A damaged stored width is ignored like a malformed one: the grid keeps
// the column's own and lays itself out and paints as before.
TEST_F(GridLayout, AStoredWidthOutsideTheGridsRangeKeepsTheColumnsOwn) {
    // Stored widths from -1 to 32767 are taken as they are, while 32768, -2 and the int extremes
    // leave both columns at their own 20.
    const struct {
        const char* Stored;
        int Width;
    } cases[] = {
        {"2147483647", 20}, {"-2147483648", 20}, {"32768", 20}, {"-2", 20},
        {"32767", 32767},   {"0", 0},            {"-1", -1},    {"45", 45},
    };
    for (const auto& c : cases) {
        {
            TIniFile Ini(File("layout.ini"));
            Ini.WriteString("TMainFormWindowGrid1", "Item0", c.Stored);
            Ini.WriteString("TMainFormWindowGrid1", "Item1", c.Stored);
        }
        grid::TDrawGrid_ts* Grid = MakeGrid({20, 20});
        // Showing the form first makes the restore change widths on a grid that is already laid
        // out before it repaints.
        Grid->Parent()->Show();
        {
            TIniFile Ini(File("layout.ini"));
            RestoreGridLayout(Grid, &Ini);
        }
        EXPECT_EQ(WidthsOf(Grid), (std::vector<int>{c.Width, c.Width})) << c.Stored;
        Grid->Repaint();
        // MouseCoord(5,5) gives the column under x = 5: 0 when column 0 is wider than 5, 1 in the
        // zero-width case, and -1, no column, when both widths are -1.
        EXPECT_EQ(Grid->MouseCoord(5, 5).X, c.Width > 5 ? 0 : c.Width > 0 ? 1 : -1) << c.Stored;
    }
}

// Every save and restore of the MDI list is expected to reject a form that is not an MDI parent,
// and a null form, with the same EInvalidOperation message, and the INI save creates no file on
// the way.
TEST_F(GridLayout, MDIChildListsNeedAnMDIParentForm) {
    TMainFormWindow* Form = MakeForm();
    TIniFile Ini(File("mdi.ini"));
    TRegIniFile Reg(MainKey);
    const std::vector<std::function<void()>> Calls{
        [&] { SaveMDIChildren(Form, &Ini); },    [&] { SaveMDIChildrenReg(Form, &Reg); },
        [&] { RestoreMDIChildren(Form, &Ini); }, [&] { RestoreMDIChildrenReg(Form, &Reg); },
        [&] { SaveMDIChildren(nullptr, &Ini); },
    };
    for (const auto& Call : Calls) {
        try {
            Call();
            ADD_FAILURE() << "no error";
        } catch (const EInvalidOperation& E) {
            EXPECT_EQ(E.Message, "Cannot create form. No MDI forms are currently active");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(File("mdi.ini")));
}

// MDI children of two registered classes, one that fails as it is made, and
// a class that is described but not registered for making by name.
class TMdiNotesChild : public TForm {
public:
    explicit TMdiNotesChild(TComponent* AOwner) : TForm(AOwner) { SetFormStyle(fsMDIChild); }
    AnsiString ClassName() const override { return "TMdiNotesChild"; }
};
class TMdiLogChild : public TForm {
public:
    explicit TMdiLogChild(TComponent* AOwner) : TForm(AOwner) { SetFormStyle(fsMDIChild); }
    AnsiString ClassName() const override { return "TMdiLogChild"; }
};
class TMdiBrokenChild : public TForm {
public:
    explicit TMdiBrokenChild(TComponent* AOwner) : TForm(AOwner) {
        throw EInvalidOperation("the log file is locked");
    }
    AnsiString ClassName() const override { return "TMdiBrokenChild"; }
};
class TMdiUnlistedChild : public TForm {
public:
    explicit TMdiUnlistedChild(TComponent* AOwner) : TForm(AOwner) { SetFormStyle(fsMDIChild); }
    AnsiString ClassName() const override { return "TMdiUnlistedChild"; }
};
// The first three classes are published with the extra true argument; the unlisted one is
// published without it and is never opened by name in the tests below.
const TPublished<TMdiNotesChild, TForm> MdiNotesInfo("TMdiNotesChild", [](auto&) {}, true);
const TPublished<TMdiLogChild, TForm> MdiLogInfo("TMdiLogChild", [](auto&) {}, true);
const TPublished<TMdiBrokenChild, TForm> MdiBrokenInfo("TMdiBrokenChild", [](auto&) {}, true);
const TPublished<TMdiUnlistedChild, TForm> MdiUnlistedInfo("TMdiUnlistedChild", [](auto&) {});

// Each test starts with an MDI parent made from a plain form; TearDown deletes the MDI children
// the test opened before the fixture's own teardown.
class MDIChildList : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        Parent = MakeForm();
        Parent->SetFormStyle(fsMDIForm);
    }
    void TearDown() override {
        CloseChildren();
        FormFixture::TearDown();
    }
    void CloseChildren() {
        // Counting down keeps the remaining indexes valid as each delete takes a form out of
        // Screen's list.
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (Screen->Forms(I)->FormStyle() == fsMDIChild) delete Screen->Forms(I);
    }
    // The parent's children's class names, front first.
    std::vector<AnsiString> Children() const {
        // Also checks each child is visible, since a restore must show the forms it opens.
        std::vector<AnsiString> Names;
        for (int I = 0; I < Parent->MDIChildCount(); ++I) {
            EXPECT_TRUE(Parent->MDIChildren(I)->Visible());
            Names.push_back(Parent->MDIChildren(I)->ClassName());
        }
        return Names;
    }
    static const std::vector<AnsiString>& Open() {
        static const std::vector<AnsiString> Names{"TMdiLogChild", "TMdiNotesChild"};
        return Names;
    }

    TMainFormWindow* Parent = nullptr;
};

TEST_F(MDIChildList, OpenChildrenComeBackFromTheIniFileAndTheRegistryInTheirOrder) {
    (new TMdiNotesChild(Application))->Show();
    (new TMdiLogChild(Application))->Show();
    ASSERT_EQ(Children(), Open()) << "the newest child is in front";
    {
        TIniFile Ini(File("mdi.ini"));
        SaveMDIChildren(Parent, &Ini);
    }
    const AnsiString Saved = "[MDI Children]\nCount=2\nItem0=TMdiLogChild\nItem1=TMdiNotesChild\n";
    EXPECT_EQ(ReadFile(File("mdi.ini")), Saved);
    {
        TRegIniFile Reg(MainKey);
        SaveMDIChildrenReg(Parent, &Reg);
    }
    // The registry save writes the same three entries under "MDI Children".
    EXPECT_EQ(StoredValues("MDI Children"),
              (TValues{{"Count", "2"}, {"Item0", "TMdiLogChild"}, {"Item1", "TMdiNotesChild"}}));

    // Restoring from either store shows the same children in the same order,
    // and saving them again writes the same list.
    const std::vector<std::function<void()>> Restores{
        [&] {
            TIniFile Ini(File("mdi.ini"));
            RestoreMDIChildren(Parent, &Ini);
        },
        [&] {
            TRegIniFile Reg(MainKey);
            RestoreMDIChildrenReg(Parent, &Reg);
        },
    };
    // Each pass starts with no children, restores twice and saves again, so both stores must
    // rebuild the same list in the same front order.
    for (const auto& Restore : Restores) {
        CloseChildren();
        ASSERT_EQ(Parent->MDIChildCount(), 0);
        Restore();
        EXPECT_EQ(Children(), Open());
        // The restore puts up a wait cursor while it works, and crDefault must be back once it
        // returns.
        EXPECT_EQ(Screen->Cursor(), crDefault) << "the wait cursor is taken back";
        // An open child of a stored class is reused, not doubled.
        Restore();
        EXPECT_EQ(Children(), Open());
        {
            TIniFile Ini(File("mdi.ini"));
            SaveMDIChildren(Parent, &Ini);
        }
        EXPECT_EQ(ReadFile(File("mdi.ini")), Saved);
    }
}

TEST_F(MDIChildList, NoOpenChildLeavesNoListAndAnEmptyListOpensNothing) {
    {
        TIniFile Ini(File("mdi.ini"));
        Ini.WriteString("MDI Children", "Count", "1");
        Ini.WriteString("MDI Children", "Item0", "TMdiNotesChild");
        Ini.WriteString("Other", "Kept", "1");
        // With no open children the save removes the old one-item list, leaving the unrelated
        // [Other] section as it was.
        SaveMDIChildren(Parent, &Ini);
    }
    EXPECT_EQ(ReadFile(File("mdi.ini")), "[Other]\nKept=1\n") << "the old list is gone";
    TIniFile Ini(File("mdi.ini"));
    // Restoring from the file with no list opens nothing.
    RestoreMDIChildren(Parent, &Ini);
    EXPECT_EQ(Parent->MDIChildCount(), 0);
}

// A damaged list opens the children it still names and passes over the rest.
TEST_F(MDIChildList, ADamagedListOpensOnlyTheRegisteredFormClassesItNames) {
    // A Count above the items present opens just the items that exist, so 2147483647 with one item
    // opens Notes; negative, non-numeric and empty counts open nothing. Names match with case
    // ignored, while a missing class, an empty name, a non-form class, the class published without
    // the flag and a name with a trailing control byte are skipped.
    const struct {
        const char* Count;
        std::vector<const char*> Items;
        std::vector<AnsiString> Opened;
    } Cases[] = {
        {"2147483647", {"TMdiNotesChild"}, {"TMdiNotesChild"}},
        {"3", {"TMdiLogChild"}, {"TMdiLogChild"}},
        {"-1", {"TMdiNotesChild"}, {}},
        {"two", {"TMdiNotesChild"}, {}},
        {"", {"TMdiNotesChild"}, {}},
        {"5",
         {"TGoneForm", "", "TButton", "TMdiUnlistedChild", "TMdiNotesChild"},
         {"TMdiNotesChild"}},
        {"2", {"tmdilogchild", "TMdiNotesChild\x01"}, {"TMdiLogChild"}},
    };
    for (const auto& C : Cases) {
        CloseChildren();
        {
            TIniFile Ini(File("mdi.ini"));
            // EraseSection drops the previous case's items so a shorter list leaves no stale
            // entries behind.
            Ini.EraseSection("MDI Children");
            Ini.WriteString("MDI Children", "Count", C.Count);
            for (std::size_t I = 0; I < C.Items.size(); ++I)
                Ini.WriteString("MDI Children", Format("Item%d", static_cast<int>(I)), C.Items[I]);
        }
        TIniFile Ini(File("mdi.ini"));
        RestoreMDIChildren(Parent, &Ini);
        EXPECT_EQ(Children(), C.Opened) << C.Count << " " << C.Items.size();
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }
}

// Notes, as Item1, is opened before Item0 throws, which fits the list being made from its last
// item back so that Item0 ends in front; the constructor's exception propagates with its own
// message.
TEST_F(MDIChildList, AChildThatFailsAsItIsMadeRaisesAndTakesBackTheWaitCursor) {
    {
        TIniFile Ini(File("mdi.ini"));
        Ini.WriteString("MDI Children", "Count", "2");
        Ini.WriteString("MDI Children", "Item0", "TMdiBrokenChild");
        Ini.WriteString("MDI Children", "Item1", "TMdiNotesChild");
    }
    TIniFile Ini(File("mdi.ini"));
    try {
        RestoreMDIChildren(Parent, &Ini);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& E) {
        EXPECT_EQ(E.Message, "the log file is locked");
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(Children(), (std::vector<AnsiString>{"TMdiNotesChild"}))
        << "the children before it stay open";
}

} // namespace
