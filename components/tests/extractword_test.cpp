/*
 * Checks the word splitter and the integer list reader against tables of cases. GetWordPosition
 * gives the 1-based index where the Nth run of non-delimiter characters starts, and GetWord gives
 * that run's text. A count of zero or less, or one past the last word, gives 0 and an empty
 * string. ParseIntegerList splits on blanks and commas, skips empty words, and returns the
 * integers read before the first word that is no int.
 */
#include "components/ExtractWord.h"
#include "components/SavedColumnHelpers.h"

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;

namespace {

using components::GetWord;
using components::GetWordPosition;
using components::ParseIntegerList;
using components::TSysCharSet;

// Runs of delimiters count as one gap, so in ",,ab,,cd," word 1 starts at position 3 and word 2 at
// 7. Only characters in the set divide words: with commas alone, "a b,c" has "c" as word 2 at
// position 5, and the blank stays inside word 1.
TEST(ExtractWord, FindsTheNthWordBetweenRunsOfDelimiters) {
    const TSysCharSet comma{','};
    const TSysCharSet blankComma{' ', ','};
    // Bytes 0xE9 and 0xC3 are in the sets but never separate words.
    const TSysCharSet highBytes{' ', '\xE9', '\xC3'};
    const TSysCharSet commaHighBytes{',', '\xC3', '\xA9'};
    const struct {
        int N;
        const char* Text;
        const TSysCharSet& Delims;
        int Position;
        const char* Word;
    } cases[] = {
        {1, ",,ab,,cd,", comma, 3, "ab"},
        {2, ",,ab,,cd,", comma, 7, "cd"},
        {3, ",,ab,,cd,", comma, 0, ""},
        {0, ",,ab,,cd,", comma, 0, ""},
        {-1, "ab", comma, 0, ""},
        {1, "", comma, 0, ""},
        {1, ",,,", comma, 0, ""},
        {1, "whole", comma, 1, "whole"},
        {2, "a b,c", comma, 5, "c"},
        {2, "10, ,20", blankComma, 6, "20"},
        {1,
         "a\xE9"
         "b c",
         highBytes, 1,
         "a\xE9"
         "b"},
        {2, "x caf\xC3\xA9 y", highBytes, 3, "caf\xC3\xA9"},
        {1, "caf\xC3\xA9,x", commaHighBytes, 1, "caf\xC3\xA9"},
        {2, "caf\xC3\xA9,x", commaHighBytes, 7, "x"},
        {0, "ab", comma, 0, ""},
        {2, "a,b", comma, 3, "b"},
    };
    for (const auto& c : cases) {
        // The trace names the count and the text, so a failing row in the table can be told from
        // the others.
        SCOPED_TRACE(::testing::Message() << c.N << " of '" << c.Text << "'");
        EXPECT_EQ(GetWordPosition(c.N, c.Text, c.Delims), c.Position);
        EXPECT_EQ(GetWord(c.N, c.Text, c.Delims), c.Word);
    }
}

// A value past the int range ends the list like any other non-integer: 2147483648 stops the list
// after 2147483647, and 99999999999 leaves it empty. The value -2147483648 is still read, and a
// trailing comma only adds an empty word, which is skipped.
TEST(ParseIntegerList, StopsAtTheFirstWordThatIsNoInteger) {
    const struct {
        const char* Text;
        std::vector<int> Numbers;
    } cases[] = {
        {"3,1,2", {3, 1, 2}},
        {"3 1 2", {3, 1, 2}},
        {"3, 1 ,2", {3, 1, 2}},
        {"3,x,2", {3}},
        {"", {}},
        {"10, ,20", {10, 20}},
        {"-1,2", {-1, 2}},
        {"3,1,2,", {3, 1, 2}},
        {"x,1", {}},
        {"2147483647,2147483648,1", {2147483647}},
        {"99999999999,1", {}},
        {"2147483647,-2147483648", {2147483647, -2147483648}},
        {"1,2,", {1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(ParseIntegerList(c.Text), ElementsAreArray(c.Numbers)) << c.Text;
}

} // namespace
