/*
 * Tests TMxHeaderList, a string list that treats its lines as a mail header block. It checks
 * reading, where names are compared without case unless CaseSensitiveNames is set and continuation
 * lines join into the value unless JoinContinuations is off. It checks SetValueOf, which replaces
 * a header together with its continuation lines, appends a new one, removes it on an empty value,
 * and folds long values at LineLimit unless SplitLongLines is off. WrapLine, WrapAndInsert and
 * DeleteContinuations are also driven directly, covering where breaks fall, that quoted text stays
 * whole, and that folding loses no character except blanks at the fold.
 */
#include "mail/MxHeaderList.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mail;

namespace {

// Copies each line of a TStrings into a vector, so a whole header block can be compared in one
// EXPECT_EQ and gtest prints both sides on a mismatch.
std::vector<AnsiString> LinesOf(const TStrings& AList) {
    std::vector<AnsiString> lines;
    for (int i = 0; i < AList.Count(); ++i)
        lines.push_back(AList.Strings(i));
    return lines;
}

} // namespace

TEST(HeaderList, ReadsNamesAndValues) {
    TMxHeaderList headers;
    // Six lines give this order: Subject at 0 with two continuations at 1 and 2, X-Tight at 3, a
    // colonless line at 4 and To at 5. The indexes checked below depend on that order.
    for (const char* line : {"Subject: first part", "\tsecond  part ", "  third", "X-Tight:value",
                             "no colon here", "To: a@b.com"}) {
        headers.Add(line);
    }
    // While CaseSensitiveNames is off, which is its default, names come back upper-cased.
    EXPECT_EQ(headers.NameAt(0), "SUBJECT");
    // A line with no colon has an empty name, so FindName cannot match it.
    EXPECT_EQ(headers.NameAt(4), "");
    EXPECT_EQ(headers.FindName("subject"), 0);
    EXPECT_EQ(headers.FindName("Cc"), -1);
    // Continuations join with single blanks.
    EXPECT_EQ(headers.ValueOf("SUBJECT"), "first part second  part third");
    EXPECT_EQ(headers.ValueOf("x-tight"), "value");
    EXPECT_EQ(headers.ValueOf("Cc"), "");
    // An index past the end gives an empty value rather than failing.
    EXPECT_EQ(headers.ValueAt(99), "");

    // The flag also affects lines already added: NameAt now returns the name as it was written.
    headers.CaseSensitiveNames = true;
    EXPECT_EQ(headers.NameAt(0), "Subject");
    headers.JoinContinuations = false;
    // With joining off, only the header's own line counts, so the tab-led and blank-led
    // continuations are left out.
    EXPECT_EQ(headers.ValueOf("Subject"), "first part");
}

TEST(HeaderList, FoldsLongValuesAfterBlanksAndCommasAndUnfoldsThem) {
    struct Case {
        AnsiString Value;
        std::size_t Lines;   // 0: folds as needed, every line within 78
        AnsiString Unfolded; // empty: the value itself
    };
    const AnsiString bareList =
        "a@example.com,b@example.com,c@example.com,d@example.com,e@example.com,f@example.com";
    // In the first case, six 13-character addresses and five commas make 83 characters, or 87 with
    // "To: ". Everything up to the fifth comma fits in a 74-character line, so the value folds
    // there once. Unfolding then shows a blank after that comma.
    const Case cases[] = {
        // A list joined by bare commas folds after a comma.
        {bareList, 2,
         "a@example.com,b@example.com,c@example.com,d@example.com,e@example.com, f@example.com"},
        {"Alert for job 1234: cost changed from 1,234.00 to 2,345.00 on the main assembly line "
         "for customer Dornwick Metal Works, see the alert history for the details of it",
         0, ""},
        // Not inside quotes.
        {"\"quoted text that may not be folded inside its quotes at all, whatever its length\" "
         "tail",
         2, ""},
        // A run of blanks at the fold goes; the continuation has the one
        // blank folding adds.
        {AnsiString(70, 'x') + "  " + AnsiString(20, 'y'), 2,
         AnsiString(70, 'x') + " " + AnsiString(20, 'y')},
        {AnsiString(70, 'x') + "\t" + AnsiString(20, 'y'), 2,
         AnsiString(70, 'x') + " " + AnsiString(20, 'y')},
        // Nowhere to break before the limit: the first break after it.
        {AnsiString(120, 'x') + " short", 2, ""},
        {AnsiString(120, 'x') + ",short", 2, AnsiString(120, 'x') + ", short"},
    };
    for (const Case& c : cases) {
        TMxHeaderList headers;
        headers.Add("From: someone");
        headers.SetValueOf("To", c.Value);
        // LinesOf includes the From line, which is why the count check below adds 1 to c.Lines.
        const auto lines = LinesOf(headers);
        if (c.Lines == 0) {
            // A case with 0 only requires that To takes at least two lines.
            EXPECT_GT(lines.size(), 2u);
        } else {
            EXPECT_EQ(lines.size(), c.Lines + 1) << c.Value;
        }
        // Only a piece with no break before the limit (a long word, a
        // quoted text) may pass it.
        const bool unbreakable =
            c.Value.find(AnsiString(70, 'x')) != AnsiString::npos || c.Value[0] == '"';
        // Starting at 1 skips From. Cases containing 70 x's or starting with a quote are exempt
        // from the 78 check, because their unbreakable piece may run past the limit.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (!unbreakable) {
                EXPECT_LE(lines[i].size(), 78u) << lines[i];
            }
        }
        for (std::size_t i = 2; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i][0] == ' ' && lines[i][1] != ' ') << lines[i];
        }
        // An empty Unfolded means the value must read back as set. Otherwise the expected text
        // shows the blank that stands where the fold was.
        EXPECT_EQ(headers.ValueOf("To"), c.Unfolded.empty() ? c.Value : c.Unfolded);
    }
}

TEST(HeaderList, SetValueOfReplacesInPlaceAndRemoves) {
    TMxHeaderList headers;
    headers.Add("From: a@b.com");
    // "Subject: " plus 60 a's is 69 characters, and adding the blank and 60 b's would pass 78. The
    // value therefore folds at its only blank into two lines that sit between From and Date.
    headers.SetValueOf("Subject", AnsiString(60, 'a') + " " + AnsiString(60, 'b'));
    headers.Add("Date: today");
    ASSERT_EQ(LinesOf(headers),
              (std::vector<AnsiString>{"From: a@b.com", "Subject: " + AnsiString(60, 'a'),
                                       " " + AnsiString(60, 'b'), "Date: today"}));
    // The name is looked up without regard to case, but the line is rewritten with the name as
    // passed, and the old continuation goes with the old value.
    headers.SetValueOf("subject", "short");
    EXPECT_EQ(LinesOf(headers),
              (std::vector<AnsiString>{"From: a@b.com", "subject: short", "Date: today"}));

    headers.SetValueOf("Subject", AnsiString(60, 'a') + " " + AnsiString(60, 'b'));
    // The empty value below must still delete the folded Subject with its continuation, even with
    // folding off.
    headers.SplitLongLines = false;
    headers.SetValueOf("Subject", "");
    EXPECT_EQ(LinesOf(headers), (std::vector<AnsiString>{"From: a@b.com", "Date: today"}));
    // An empty value for a name that is not present changes nothing.
    headers.SetValueOf("Absent", "");
    EXPECT_EQ(headers.Count(), 2);
}

TEST(HeaderList, ALineEndInAValueNeverStartsAHeaderOrEndsTheBlock) {
    TMxHeaderList headers;
    // The value holds CR LF, a lone LF and CR LF again. Every line after the first must still
    // begin with a blank or tab, so none can be read as a header or as the empty line that ends
    // the block.
    headers.SetValueOf("Subject", "Hello\r\nBcc: victim@example.com\n\r\nbody?");
    for (int i = 1; i < headers.Count(); ++i) {
        const AnsiString line = headers.Strings(i);
        ASSERT_FALSE(line.empty());
        EXPECT_TRUE(line[0] == ' ' || line[0] == '\t') << line;
    }
    EXPECT_EQ(headers.FindName("Bcc"), -1);
    // Each line end, with the blanks around it, reads back as a single blank.
    EXPECT_EQ(headers.ValueOf("Subject"), "Hello Bcc: victim@example.com body?");
}

TEST(HeaderList, AddEqualsLinesAndWrapAndInsert) {
    TStringList source;
    // Only the first '=' becomes the separator; later ones stay in the value, as "a=b" shows.
    source.Add("Content-Type=text/plain; a=b");
    // An empty value still yields a line that ends in the separator's blank.
    source.Add("X-Empty=");
    TMxHeaderList headers;
    headers.AddEqualsLines(&source);
    EXPECT_EQ(LinesOf(headers),
              (std::vector<AnsiString>{"Content-Type: text/plain; a=b", "X-Empty: "}));

    // The pieces replace the line at index 1 (X-Empty), they are not inserted beside it. The first
    // piece is 83 characters because the 75 a's hold no break, so the only fold is at the blank
    // before "tail".
    headers.WrapAndInsert("X-Long: " + AnsiString(75, 'a') + " tail", 1);
    EXPECT_EQ(LinesOf(headers),
              (std::vector<AnsiString>{"Content-Type: text/plain; a=b",
                                       "X-Long: " + AnsiString(75, 'a'), " tail"}));
}

namespace {

TEST(HeaderList, DefaultsAndNames) {
    TMxHeaderList h;
    // These are the defaults the other tests rely on: the ": " separator, case-folded names,
    // continuation joining, and folding at 78.
    EXPECT_EQ(h.Separator, ": ");
    EXPECT_FALSE(h.CaseSensitiveNames);
    EXPECT_TRUE(h.JoinContinuations);
    EXPECT_TRUE(h.SplitLongLines);
    EXPECT_EQ(h.LineLimit, 78);

    TStringList eq;
    eq.Add("Subject=a=b");
    eq.Add("X-Mailer=m");
    h.AddEqualsLines(&eq);
    h.Add("no colon here");
    // Two lines come from the equals list and one from the colonless Add.
    ASSERT_EQ(h.Count(), 3);
    EXPECT_EQ(h[0], "Subject: a=b");
    EXPECT_EQ(h.NameAt(0), "SUBJECT");
    EXPECT_EQ(h.NameAt(2), "");
    EXPECT_EQ(h.FindName("x-mailer"), 1);
    EXPECT_EQ(h.FindName("Cc"), -1);
    EXPECT_EQ(h.ValueOf("subject"), "a=b");
    EXPECT_EQ(h.ValueAt(5), "");
    // A negative index also gives an empty value.
    EXPECT_EQ(h.ValueAt(-1), "");
    // A header written without the blank after the colon keeps its value whole.
    h.Add("X-Tight:value");
    EXPECT_EQ(h.ValueOf("X-Tight"), "value");
    h.CaseSensitiveNames = true;
    EXPECT_EQ(h.NameAt(0), "Subject");
    // With case-sensitive names, FindName still matches "SUBJECT" to "Subject"; here the flag
    // changes only what NameAt returns.
    EXPECT_EQ(h.FindName("SUBJECT"), 0);
}

TEST(HeaderList, UnfoldsContinuations) {
    TMxHeaderList h;
    // Trailing blanks on a header line and leading blanks or a tab on its continuations collapse
    // into one blank at each join.
    h.Add("To: a@x.com,  ");
    h.Add("   b@y.com,");
    h.Add("\tc@z.com");
    h.Add("Subject: s");
    EXPECT_EQ(h.ValueOf("To"), "a@x.com, b@y.com, c@z.com");
    h.JoinContinuations = false;
    // Without joining, the value is the header line alone with its trailing blanks trimmed.
    EXPECT_EQ(h.ValueOf("To"), "a@x.com,");
    EXPECT_EQ(h.ValueOf("Subject"), "s");
}

TEST(HeaderList, SetValueOfReplacesAppendsAndRemoves) {
    TMxHeaderList h;
    h.Add("To: a@x.com,");
    h.Add(" b@y.com");
    h.Add("Subject: s");
    h.SetValueOf("Subject", "t");
    EXPECT_EQ(h.ValueOf("Subject"), "t");
    // A name not yet present is appended after the last line.
    h.SetValueOf("X-New", "v");
    EXPECT_EQ(h[h.Count() - 1], "X-New: v");
    h.SetValueOf("To", "");
    ASSERT_EQ(h.Count(), 2);
    EXPECT_EQ(h[0], "Subject: t");
    h.SetValueOf("Absent", "");
    EXPECT_EQ(h.Count(), 2);

    // A value that replaces a folded header drops the old continuations.
    h.Add("Cc: a,");
    h.Add(" b");
    // The lowercase lookup finds Cc, and its old " b" line is dropped, so the count stays at
    // three.
    h.SetValueOf("cc", "c");
    EXPECT_EQ(h.Count(), 3);
    EXPECT_EQ(h.ValueOf("Cc"), "c");
}

TEST(HeaderList, LongValueIsFoldedOutsideQuotes) {
    TMxHeaderList h;
    h.Add("Subject: s");
    // The first address has a quoted display name that contains a comma, which is a break that
    // must not be used.
    AnsiString value = "\"Long, quoted name with a comma inside\" <first@example.com>, "
                       "second@example.com, third@example.com, fourth@example.com";
    h.SetValueOf("To", value);
    ASSERT_GT(h.Count(), 2);
    EXPECT_EQ(h[0], "Subject: s");
    EXPECT_EQ(h[1].rfind("To: ", 0), 0u);
    for (int i = 1; i < h.Count(); ++i) {
        EXPECT_LE(static_cast<int>(h[i].size()), 78) << h[i];
        if (i > 1) EXPECT_EQ(h[i][0], ' ') << h[i];
        const char last = h[i].back();
        // A line that is followed by a continuation must not end in a blank, since blanks at a
        // fold are dropped.
        if (i + 1 < h.Count()) EXPECT_TRUE(last == ',' || last == '>' || last != ' ') << h[i];
    }
    // The quoted name is never split.
    EXPECT_NE(h[1].find("\"Long, quoted name with a comma inside\""), AnsiString::npos);
    EXPECT_EQ(h.ValueOf("To"), value);

    // A folded header replaced in the middle of the block stays in its place.
    h.Add("X-After: z");
    // X-After sits behind the folded To, so the new, longer lines must take the old ones' place
    // and X-After must remain last.
    h.SetValueOf("To", value + ", fifth@example.com");
    EXPECT_EQ(h[0], "Subject: s");
    EXPECT_EQ(h[1].rfind("To: ", 0), 0u);
    EXPECT_EQ(h[h.Count() - 1], "X-After: z");
    EXPECT_EQ(h.ValueOf("To"), value + ", fifth@example.com");
    // X-After is removed so that the exact count below holds.
    h.Delete(h.Count() - 1);

    h.SplitLongLines = false;
    // With folding off, the same value is written as one line however long it is.
    h.SetValueOf("To", value);
    EXPECT_EQ(h.Count(), 2);
    EXPECT_EQ(h[1], "To: " + value);
}

TEST(HeaderList, WrapLineAndInsert) {
    TMxHeaderList h;
    // A line within the limit comes back as a single unchanged piece.
    EXPECT_EQ(h.WrapLine("Subject: short"), std::vector<AnsiString>{"Subject: short"});
    // "X: " plus 70 a's is 73 characters, and adding the blank and 20 b's passes 78. The first
    // piece therefore ends after the a's, and the rest, led by the blank, fits in one
    // continuation.
    AnsiString line = "X: " + AnsiString(70, 'a') + " " + AnsiString(20, 'b') + " c";
    auto pieces = h.WrapLine(line);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "X: " + AnsiString(70, 'a'));
    EXPECT_EQ(pieces[1], " " + AnsiString(20, 'b') + " c");
    // A fold already in the line is kept as a break.
    EXPECT_EQ(h.WrapLine("X: a,\r\n b"), (std::vector<AnsiString>{"X: a,", " b"}));
    // A word longer than the limit has no place to break.
    EXPECT_EQ(h.WrapLine("X: " + AnsiString(100, 'z')).size(), 1u);

    h.Add("A: 1");
    h.Add("B: 2");
    // The pieces replace B: 2 at index 1, so two lines become three.
    h.WrapAndInsert(line, 1);
    ASSERT_EQ(h.Count(), 3);
    EXPECT_EQ(h[0], "A: 1");
    EXPECT_EQ(h[1], pieces[0]);
    EXPECT_EQ(h[2], pieces[1]);
    // An index equal to Count appends.
    h.WrapAndInsert("C: 3", h.Count());
    EXPECT_EQ(h[h.Count() - 1], "C: 3");

    // This removes the continuation after index 1 but keeps the header line itself, so four lines
    // become three and C: 3 moves to index 2.
    h.DeleteContinuations(1);
    EXPECT_EQ(h.Count(), 3);
    EXPECT_EQ(h[2], "C: 3");
}
} // namespace

namespace {

TEST(HeaderList, UnfoldsValues)
{
    TMxHeaderList h;
    // Blanks after the colon and at the ends of each piece go, and each join becomes one blank.
    h.Add("Subject:   one  ");
    h.Add("    two");
    h.Add("\tthree");
    h.Add("To: a@x");
    EXPECT_EQ(h.ValueOf("subject"), "one two three");
    // ValueAt takes a line index; index 3 is To, which has no continuation.
    EXPECT_EQ(h.ValueAt(3), "a@x");
    EXPECT_EQ(h.ValueAt(4), "");
    EXPECT_EQ(h.ValueAt(-1), "");
    EXPECT_EQ(h.ValueOf("Cc"), "");
    h.JoinContinuations = false;
    EXPECT_EQ(h.ValueOf("Subject"), "one");
}

TEST(HeaderList, SetValueOfWritesTheGivenNameAndDropsContinuations)
{
    TMxHeaderList h;
    h.Add("Subject: old");
    h.Add(" folded");
    h.Add("To: a@x");
    // The line is rewritten as "SUBJECT: new" and " folded" goes, leaving two lines.
    h.SetValueOf("SUBJECT", "new");
    ASSERT_EQ(h.Count(), 2);
    EXPECT_EQ(h[0], "SUBJECT: new");
    // Cc is new, so it lands at the end, index 2.
    h.SetValueOf("Cc", "b@y");
    EXPECT_EQ(h[2], "Cc: b@y");
    // A continuation inserted by hand under SUBJECT is removed with it, so only To and Cc remain.
    h.Insert(1, " more");
    h.SetValueOf("subject", "");
    ASSERT_EQ(h.Count(), 2);
    EXPECT_EQ(h[0], "To: a@x");
    h.SetValueOf("Absent", "");
    EXPECT_EQ(h.Count(), 2);
}

TEST(HeaderList, LongValueFoldsAfterBreaksOutsideQuotes)
{
    TMxHeaderList h;
    std::string value = "\"Quoted, name with spaces\" <q@x>";
    for (int i = 0; i < 8; ++i) value += ", person" + std::to_string(i) + "@example.com";
    h.Add("X: y");
    h.SetValueOf("To", value);
    ASSERT_GT(h.Count(), 2);
    // The first line keeps the quoted name and its address whole and breaks at the comma after
    // them.
    EXPECT_EQ(h[1].rfind("To: \"Quoted, name with spaces\" <q@x>,", 0), 0u) << h[1];
    for (int i = 1; i < h.Count(); ++i) {
        EXPECT_LE(static_cast<int>(h[i].size()), 78) << h[i];
        if (i > 1) EXPECT_EQ(h[i][0], ' ') << h[i];
        // No line ends in a blank, continuations included.
        EXPECT_NE(h[i].back(), ' ');
    }
    EXPECT_EQ(h.ValueOf("To"), value);
}

TEST(HeaderList, WrapAndInsertKeepsPiecesInOrder)
{
    TMxHeaderList h;
    h.Add("A: 1");
    h.Add("B: 2");
    std::string line = "C:";
    // The text is "C:" followed by thirty " wordN" pieces, which is well over one line.
    for (int i = 0; i < 30; ++i) line += " word" + std::to_string(i);
    const auto pieces = h.WrapLine(line);
    ASSERT_GT(pieces.size(), 1u);
    h.WrapAndInsert(line, 1);
    ASSERT_EQ(h.Count(), static_cast<int>(pieces.size()) + 1);
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(h[1 + static_cast<int>(i)], pieces[i]);
    EXPECT_EQ(h[0], "A: 1");
    std::string joined;
    // Joining the pieces with nothing between them rebuilds the line exactly. At a single-blank
    // fold, the blank therefore moves to the start of the continuation and is not lost.
    for (const auto& p : pieces) joined += p;
    EXPECT_EQ(joined, line);
}

TEST(HeaderList, LinesThatCannotBeFoldedStayWhole)
{
    TMxHeaderList h;
    const std::string longWord = "X-Long: " + std::string(120, 'a');
    // A 120-character word has no break after the name's blank, so it stays a single over-long
    // piece.
    EXPECT_EQ(h.WrapLine(longWord), std::vector<AnsiString>{longWord});
    const std::string quoted = "X-Q: \"" + std::string(50, 'b') + " " + std::string(40, 'c') + "\"";
    // The only blank in the value lies inside quotes, so the line is not broken.
    EXPECT_EQ(h.WrapLine(quoted), std::vector<AnsiString>{quoted});
    // With folding off, SetValueOf writes the whole 112-character Subject as one line.
    h.SplitLongLines = false;
    std::string value;
    for (int i = 0; i < 20; ++i) value += "word ";
    h.SetValueOf("Subject", value + "end");
    ASSERT_EQ(h.Count(), 1);
    EXPECT_EQ(h[0], "Subject: " + value + "end");
}

} // namespace

namespace {

TEST(HeaderList, ValueWithoutBlankAfterColonIsWhole)
{
    TMxHeaderList h;
    h.Add("Subject:Hello");
    // A tab after the colon is dropped like a blank.
    h.Add("To:\ta@x");
    // A colon at the very end gives an empty value.
    h.Add("X-Empty:");
    EXPECT_EQ(h.ValueOf("Subject"), "Hello");
    EXPECT_EQ(h.ValueOf("To"), "a@x");
    EXPECT_EQ(h.ValueOf("X-Empty"), "");
}

TEST(HeaderList, FoldedTextInsideALineCountsAsABreak)
{
    TMxHeaderList h;
    // The CR LF ends the first piece, and neither piece keeps it.
    const std::string line = "X: first\r\n second";
    EXPECT_EQ(h.WrapLine(line), (std::vector<AnsiString>{"X: first", " second"}));
}

} // namespace

namespace {

TEST(HeaderList, LongValueReplacesAFoldedLineInPlace)
{
    TMxHeaderList h;
    h.Add("A: 1");
    h.Add("Subject: old");
    h.Add(" continued");
    h.Add("B: 2");
    std::string value;
    // Twenty-five "wordN " pieces plus "end" make more lines than the old Subject's two.
    for (int i = 0; i < 25; ++i) value += "word" + std::to_string(i) + " ";
    value += "end";
    h.SetValueOf("Subject", value);
    ASSERT_GT(h.Count(), 4);
    EXPECT_EQ(h[0], "A: 1");
    EXPECT_EQ(h[1].rfind("Subject: word0", 0), 0u);
    // Every line between Subject and B: 2 is a continuation.
    for (int i = 2; i < h.Count() - 1; ++i) EXPECT_EQ(h[i][0], ' ') << h[i];
    EXPECT_EQ(h[h.Count() - 1], "B: 2");
    EXPECT_EQ(h.ValueOf("Subject"), value);
}

} // namespace

namespace {

TEST(HeaderList, FoldingKeepsEveryCharacterButBlanksAtTheFold)
{
    // Each line has a run of commas, or of comma-blank pairs, near the limit where a fold can
    // fall.
    const std::string lines[] = {
        "Subject: " + std::string(66, 'a') + ",,,,, end of it",
        "Subject: " + std::string(60, 'a') + " one,two,three,four,five,six,seven,eight",
        "Keywords: " + std::string(67, 'k') + ", , , last",
    };
    for (const auto& line : lines) {
        TMxHeaderList h;
        const auto pieces = h.WrapLine(line);
        std::string joined, original;
        for (const auto& p : pieces) joined += p;
        // Blanks are stripped from both strings before comparing, so a blank dropped or added at a
        // fold is ignored, but any other lost or doubled character fails.
        for (char c : joined)
            if (c != ' ') original += c;
        std::string expected;
        for (char c : line)
            if (c != ' ') expected += c;
        EXPECT_EQ(original, expected) << line;
    }
}

} // namespace

namespace {

TEST(HeaderList, UnfoldedSettingLeavesNoStaleContinuation)
{
    // If " continued" survived the removal, it would join onto To's value; if it survived the
    // replacement, it would join onto the new Subject. The three ValueOf checks catch both.
    for (const char* value : {"", "new"}) {
        TMxHeaderList h;
        h.SplitLongLines = false;
        h.Add("To: a@x");
        h.Add("Subject: old");
        h.Add(" continued");
        h.Add("B: 2");
        h.SetValueOf("Subject", value);
        EXPECT_EQ(h.ValueOf("To"), "a@x") << value;
        EXPECT_EQ(h.ValueOf("Subject"), value);
        EXPECT_EQ(h.ValueOf("B"), "2");
        for (int i = 0; i < h.Count(); ++i) EXPECT_NE(h[i], " continued") << value;
    }
}
} // namespace
