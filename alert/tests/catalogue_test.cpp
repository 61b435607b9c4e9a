/*
 * Checks the fixed alert catalogue through its lookup functions and by walking
 * AlertDefinitionTable directly. Two helper templates turn a thrown Exception into its message so
 * error texts can be compared as strings. CaughtMessage records a test failure when nothing is
 * thrown, while ErrorOf returns a marker text that makes the comparison fail instead. The tests
 * read only constant data, so their order does not matter. Category ids are read as signed 8-bit
 * values, which is why 200 and 255 appear as -56 and -1 in the messages.
 */
#include "alert/AlertCatalogue.h"
#include "alert/AlertCatalogueTables.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

namespace {

// Runs the callable and returns the message of the Exception it throws. When it returns normally,
// the test is marked failed and an empty string comes back, so the caller's EXPECT_EQ fails a
// second time.
template <class Fn> std::string CaughtMessage(Fn&& Call) {
    try {
        Call();
    } catch (const Exception& E) {
        return E.Message;
    }
    ADD_FAILURE() << "no exception was raised";
    return {};
}

// std::set::insert reports false for a repeated id. The category lookup raises on an unknown
// category, so a bad category id fails the test through the exception.
TEST(AlertCatalogue, TablesHoldEveryIdOnceAndPointAtLeafCategories) {
    std::set<int> ids;
    for (const AlertDefinition& row : AlertDefinitionTable) {
        EXPECT_TRUE(ids.insert(row.AlertId).second) << "alert id " << row.AlertId << " twice";
        EXPECT_NE(GetAlertCategory(row.Category).RecordKindMask, 0) << "alert id " << row.AlertId;
        EXPECT_GE(row.Kind, 0);
        EXPECT_LE(row.Kind, 3);
    }
    std::set<int> expected;
    // The expected set is 1 to 88 less the four gaps, 84 ids in all, so a row added or dropped
    // anywhere changes the comparison.
    for (int id = 1; id <= 88; ++id)
        if (id != 28 && id != 47 && id != 60 && id != 76) expected.insert(id);
    EXPECT_EQ(ids, expected);
    // The one row out of id order stays where the table has it.
    EXPECT_EQ(AlertDefinitionTable[70].AlertId, 74);
    EXPECT_EQ(AlertDefinitionTable[71].AlertId, 83);
    EXPECT_EQ(AlertDefinitionTable[72].AlertId, 75);
}

TEST(AlertCatalogue, LooksUpDefinitionsAndCategories) {
    EXPECT_STREQ(GetAlertDefinition(83).Description,
                 "A new 'Change Order' work order has been created.");
    EXPECT_EQ(GetAlertDefinition(83).Category, 7);
    // Typographic quotes are kept as the characters they are.
    EXPECT_STREQ(GetAlertDefinition(23).Description,
                 "A work order department\u2019s percent of labor budget is __%.");
    EXPECT_STREQ(GetAlertDefinition(1).MessageTemplate,
                 "Job % of labor budget is JOB%BUDGET% which is VAL% higher than percent "
                 "complete of JOB%COMPLETE.\nJob: JOBIDDESC.");

    EXPECT_STREQ(GetAlertCategory(0).Name, "None");
    EXPECT_EQ(GetAlertCategory(0).RecordKindMask, 0);
    EXPECT_STREQ(GetAlertCategory(21).Name, "Quote Request");
    EXPECT_EQ(GetAlertCategory(21).RecordKindMask, 0x80);
    // Only the low 8 bits of the argument name the category.
    EXPECT_EQ(GetAlertCategory(256 + 12).RecordKindMask, 0x10);
}

TEST(AlertCatalogue, UnknownIdsRaiseTheirMessages) {
    // Covers the four gaps, both ends just past the range and a negative id; the message echoes
    // the id as given.
    for (const int id : {28, 47, 60, 76, 0, 89, -1})
        EXPECT_EQ(CaughtMessage([id] { GetAlertDefinition(id); }),
                  "An invalid Alert Id ('" + std::to_string(id) + "') was encountered.");
    // 19 fits in 8 bits yet has no category row, so the lookup raises.
    EXPECT_EQ(CaughtMessage([] { GetAlertCategory(19); }),
              "An invalid alert category identifier ('19') was encountered.");
    // The 8-bit id is shown as a signed number.
    EXPECT_EQ(CaughtMessage([] { GetAlertCategory(200); }),
              "An invalid alert category identifier ('-56') was encountered.");
}

TEST(AlertCatalogue, ScheduledDefinitionsAreTheDailyRunsInTableOrder) {
    std::vector<int> ids;
    for (const AlertDefinition& row : GetScheduledAlertDefinitions())
        ids.push_back(row.AlertId);
    // The list is compared whole and in table order, so an added, dropped or moved scheduled id
    // fails.
    EXPECT_EQ(ids, (std::vector<int>{13, 14, 15, 16, 17, 18, 19, 20, 31, 32, 73, 77, 78, 81, 82, 86,
                                     87, 88}));
}

TEST(AlertCatalogue, PriorityNames) {
    const std::pair<int, const char*> names[] = {
        {0, "Low"}, {1, "Medium"}, {2, "High"}, {3, "None"}};
    for (const auto& [level, name] : names)
        EXPECT_EQ(PriorityName(static_cast<std::int8_t>(level)), name);
    // Levels past 3 and below 0 both raise, with the level in the message.
    EXPECT_EQ(CaughtMessage([] { PriorityName(4); }), "Invalid priority level (4)");
    EXPECT_EQ(CaughtMessage([] { PriorityName(-1); }), "Invalid priority level (-1)");
}

} // namespace

// The fixed alert catalogue as its callers read it: every alert id there is
// with its leaf category, the daily run's list, the priority names, and the
// messages for what is not there.

namespace {

// Like CaughtMessage, but a call that raises nothing yields a marker text, so the mismatch itself
// shows what was expected.
template <class Fn> std::string ErrorOf(Fn&& Call) {
    try {
        Call();
    } catch (const Exception& E) {
        return E.Message.c_str();
    }
    return "(nothing raised)";
}

TEST(AlertCatalogueEntries, EveryAlertIdHasALeafCategory) {
    int count = 0;
    // Runs from -1 to 90 so the ids just past each end are checked as unknown along with the four
    // gaps; SCOPED_TRACE tags each failure with its id.
    for (int id = -1; id <= 90; ++id) {
        SCOPED_TRACE(id);
        const bool known = id >= 1 && id <= 88 && id != 28 && id != 47 && id != 60 && id != 76;
        if (!known) {
            EXPECT_EQ(ErrorOf([id] { GetAlertDefinition(id); }),
                      "An invalid Alert Id ('" + std::to_string(id) + "') was encountered.");
            continue;
        }
        ++count;
        const AlertDefinition& d = GetAlertDefinition(id);
        EXPECT_EQ(d.AlertId, id);
        const AlertCategory& c = GetAlertCategory(d.Category);
        // A FirstChild of 0 marks a leaf. A definition pointing at category 2, which has child 9,
        // would fail here.
        EXPECT_EQ(c.FirstChild, 0);
        EXPECT_NE(c.RecordKindMask, 0);
        EXPECT_NE(std::string(d.MessageTemplate), "");
    }
    // 84 is 88 ids less the four gaps, the same count the table walk above expects.
    EXPECT_EQ(count, 84);
}

TEST(AlertCatalogueEntries, SampledDefinitions) {
    struct Case {
        int Id, Category, Kind;
        const char* Template;
    };
    for (const Case& c :
         {Case{1, 14, 0,
               "Job % of labor budget is JOB%BUDGET% which is VAL% higher than percent "
               "complete of JOB%COMPLETE.\nJob: JOBIDDESC."},
          Case{29, 5, 0, "Job deleted.\nJob: ARG1 - ARG2. Deleted by: EMPGEN."},
          Case{83, 7, 0,
               "Change Order Work Order WONBR created.\nJob: JOBIDDESC. Job Item: "
               "JINBRDESC.\nCreated by: EMPGEN."},
          Case{86, 21, 1, "Quote Request's 'request by date' is DAYSAWAY.\nQuote Request: ARG2."},
          Case{88, 17, 3, "EMPNAME weekly hours of ARG1 are under VAL."}}) {
        SCOPED_TRACE(c.Id);
        const AlertDefinition& d = GetAlertDefinition(c.Id);
        EXPECT_EQ(d.Category, c.Category);
        EXPECT_EQ(d.Kind, c.Kind);
        EXPECT_EQ(std::string(d.MessageTemplate), c.Template);
    }
}

TEST(AlertCatalogueEntries, Categories) {
    struct Case {
        int Id;
        int ExpectId;
        const char* Name;
        int Mask;
    };
    // The 256 + 13 case comes back with Id 13, so the row is chosen from the low 8 bits of the
    // argument.
    for (const Case& c : {Case{0, 0, "None", 0}, Case{1, 1, "Events", 0}, Case{5, 5, "Job", 1},
                          Case{12, 12, "PO", 0x10}, Case{17, 17, "Employee", 0x20},
                          Case{21, 21, "Quote Request", 0x80}, Case{256 + 13, 13, "Inventory", 0x40}}) {
        SCOPED_TRACE(c.Id);
        const AlertCategory& cat = GetAlertCategory(c.Id);
        EXPECT_EQ(cat.Id, c.ExpectId);
        EXPECT_EQ(std::string(cat.Name), c.Name);
        EXPECT_EQ(cat.RecordKindMask, c.Mask);
    }
    // FirstChild and NextSibling are the links that form the category tree; category 2 has
    // children and a next sibling.
    EXPECT_EQ(GetAlertCategory(2).FirstChild, 9);
    EXPECT_EQ(GetAlertCategory(2).NextSibling, 3);
    // 255 is printed as -1, while 256 + 19 is reduced to 19 before it is printed.
    for (const auto& [id, message] : std::vector<std::pair<int, std::string>>{
             {19, "An invalid alert category identifier ('19') was encountered."},
             {255, "An invalid alert category identifier ('-1') was encountered."},
             {256 + 19, "An invalid alert category identifier ('19') was encountered."}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ErrorOf([id = id] { GetAlertCategory(id); }), message);
    }
}

TEST(AlertCatalogueEntries, ScheduledListAndPriorityNames) {
    std::vector<int> ids;
    for (const AlertDefinition& d : GetScheduledAlertDefinitions()) ids.push_back(d.AlertId);
    const std::vector<int> expected = {13, 14, 15, 16, 17, 18, 19, 20, 31,
                                       32, 73, 77, 78, 81, 82, 86, 87, 88};
    EXPECT_EQ(ids, expected);
    // A copy each time: changing one leaves the next call's list whole.
    std::vector<AlertDefinition> copy = GetScheduledAlertDefinitions();
    copy.clear();
    EXPECT_EQ(GetScheduledAlertDefinitions().size(), 18u);

    struct Case {
        int Level;
        const char* Text;
    };
    for (const Case& c : {Case{0, "Low"}, Case{1, "Medium"}, Case{2, "High"}, Case{3, "None"},
                          Case{4, "Invalid priority level (4)"},
                          Case{-1, "Invalid priority level (-1)"},
                          Case{255, "Invalid priority level (-1)"}}) {
        SCOPED_TRACE(c.Level);
        std::string text;
        try {
            text = PriorityName(static_cast<std::int8_t>(c.Level)).c_str();
        } catch (const Exception& E) {
            text = E.Message.c_str();
        }
        EXPECT_EQ(text, c.Text);
    }
}

} // namespace
