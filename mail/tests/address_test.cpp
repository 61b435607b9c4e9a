/*
 * Tests the single-address item and the address list in both directions, turning text into a name
 * and address and turning a name and address into text. The tests use fixed tables, refusal checks
 * and a table of reference rows. Parse and Format each build a fresh item, so one case cannot
 * carry state into the next. Several tests first give the item or list an old value. That way a
 * refused input, or a field left unchanged, shows up as the old value surviving.
 */
#include "AddressCases.h"
#include "Reference.h"
#include "mail/MxEmailAddress.h"
#include "mail/MxExceptions.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace mail;
using mailtest::Reference;
using mailtest::ExpectFormats;
using mailtest::ExpectParses;
using mailtest::ExpectRefused;
using mailtest::FormatCase;
using mailtest::ParseCase;

namespace {

// The name and address one text parses into, kept as a pair so that list items can later be
// compared with them in order.
struct Parsed {
    AnsiString Name;
    AnsiString Address;
};

// Uses a fresh item on every call, so nothing from an earlier text is left behind. Any parse error
// from SetText passes straight out to the calling test.
Parsed Parse(const AnsiString& AText) {
    TMxEMailAddressItem item;
    item.SetText(AText);
    return {item.Name(), item.Address()};
}

// The reverse of Parse: the name and address are set separately, and the item's text form is read
// back.
AnsiString Format(const AnsiString& AName, const AnsiString& AAddress) {
    TMxEMailAddressItem item;
    item.SetName(AName);
    item.SetAddress(AAddress);
    return item.GetText();
}

} // namespace

TEST(EMailAddress, ParsesOneAddress) {
    const ParseCase cases[] = {
        {"Joe \"Smith\" <js@example.com>", "Joe Smith", "js@example.com"},
        {"js@example.com", "", "js@example.com"},
        {"  Joe Smith <js@example.com>  ", "Joe Smith", "js@example.com"},
        {"\"Smith, Joe\" <js@example.com>", "Smith, Joe", "js@example.com"},
        {"\"Say \\\"hi\\\"\" <a@b.com>", "Say \"hi\"", "a@b.com"},
        {"js@example.com (Joe Smith)", "", "js@example.com"},
        {"<js@ example . com>", "", "js@example.com"},
        {"<\"john doe\"@example.com>", "", "john doe@example.com"},
        {"justaname", "", "justaname"},
        {"", "", ""},
        {"  joe@x.com  ", "", "joe@x.com"},
        {"\"A\\\"B\" <a@b.com>", "A\"B", "a@b.com"},
        {"<joe@x.com>", "", "joe@x.com"},
        {"Joe < joe@x.com >", "Joe", "joe@x.com"},
        {"Joe <\tjoe.b @ x.com>", "Joe", "joe.b@x.com"},
        {"Joe \"Q\" <j@x>", "Joe Q", "j@x"},
        {"(a comment) j@x", "", "j@x"},
        {"Joe <j (home) @x>", "Joe", "j@x"},
        {"Joe\t<j@x>", "Joe", "j@x"},
    };
    ExpectParses(cases);
}

// Each text has more after its closing angle bracket, with or without an @ in it. All three get
// the same message, and ExpectRefused also checks that the earlier address survives.
TEST(EMailAddress, AtAfterClosedAngleAddressIsRefused) {
    for (const char* text : {"Joe <js@example.com> @elsewhere", "Joe <joe@x.com> @y.com", "Joe <j@x> k@y"})
        ExpectRefused(text, "@ Outside address");
}

// The name is quoted when it holds a comma, a quote, a backslash or a dot as in "J.". The local
// part is quoted when it holds a space, backslash, quote or second @. A name with no address still
// gives "Joe <>", while an address with no name is written bare.
TEST(EMailAddress, FormatsTheTextForm) {
    const FormatCase cases[] = {
        {"", "js@example.com", "js@example.com"},
        // A name that is only the address in capitals adds nothing.
        {"JS@EXAMPLE.COM", "js@example.com", "<js@example.com>"},
        {"Joe Smith", "js@example.com", "Joe Smith <js@example.com>"},
        {"Smith, Joe", "js@example.com", "\"Smith, Joe\" <js@example.com>"},
        {"Say \"hi\"", "a@b.com", "\"Say \\\"hi\\\"\" <a@b.com>"},
        {"Joe", "", "Joe <>"},
        {"", "", ""},
        {"", "john doe@example.com", "<\"john doe\"@example.com>"},
        {"", "first.last@example.com", "first.last@example.com"},
        // A space after a dot still needs the quoted form.
        {"", "a.b c@example.com", "<\"a.b c\"@example.com>"},
        {"", "back\\slash@example.com", "<\"back\\\\slash\"@example.com>"},
        {"A\\B", "b@x.com", "\"A\\\\B\" <b@x.com>"},
        {"", "a\"b@x.com", "<\"a\\\"b\"@x.com>"},
        {"", "a@b@x.com", "<\"a@b\"@x.com>"},
        {"", "local", "local"},
        {"Joe \"J\" S", "j@x", "\"Joe \\\"J\\\" S\" <j@x>"},
        {"J.", "j@x", "\"J.\" <j@x>"},
        {"Ann", "first.last@x.com", "Ann <first.last@x.com>"},
    };
    ExpectFormats(cases);
}

// These texts are already in the exact form GetText produces, so parsing and then formatting
// returns them unchanged. A text with comments or extra spaces would come back different.
TEST(EMailAddress, ParsedTextFormatsBack) {
    for (const char* text : {"joe@x.com", "Joe Smith <joe@x.com>", "\"Smith, Joe\" <joe@x.com>"}) {
        TMxEMailAddressItem item;
        item.SetText(text);
        EXPECT_EQ(item.GetText(), text);
    }
}

// b first holds other values, so a field that Assign fails to copy would still read "Old" or
// "old@old". The second case checks that an empty name is copied too.
TEST(EMailAddress, AssignCopiesBothFields) {
    for (const auto& [text, name, address] : {std::tuple{"Joe <j@x>", "Joe", "j@x"},
                                               std::tuple{"joe@x.com", "", "joe@x.com"}}) {
        TMxEMailAddressItem a, b;
        a.SetText(text);
        b.SetText("Old <old@old>");
        b.Assign(&a);
        EXPECT_EQ(b.Name(), name) << text;
        EXPECT_EQ(b.Address(), address) << text;
    }
}

// The list puts a comma and a space between items on output, even when the input had only a comma,
// as "Joe <j@x>,k@y" shows.
TEST(EMailAddressList, JoinsListText) {
    TMxEMailAddressList list;
    EXPECT_EQ(list.GetAddressText(), "");
    list.SetAddressText("Joe Bloggs <joe@x.com>, \"Smith, Bob\" <b@x.com>");
    EXPECT_EQ(list.GetAddressText(), "Joe Bloggs <joe@x.com>, \"Smith, Bob\" <b@x.com>");
    list.SetAddressText("Joe <j@x>,k@y");
    EXPECT_EQ(list.GetAddressText(), "Joe <j@x>, k@y");
}

TEST(EMailAddress, RefusesLineEndsAndNul) {
    TMxEMailAddressItem item;
    item.SetText("kept@example.com");
    for (const AnsiString& bad :
         {AnsiString("a@b.com\r\nBcc: x@y"), AnsiString("a@b.com\n"), AnsiString("a\0@b.com", 8)}) {
        EXPECT_THROW(item.SetText(bad), EMxEmailParseError);
        EXPECT_THROW(item.SetAddress(bad), EMxEmailParseError);
        EXPECT_THROW(item.SetName(bad), EMxEmailParseError);
    }
    EXPECT_EQ(item.Address(), "kept@example.com");
    try {
        item.SetAddress("a@b.com\r\n");
    } catch (const EMxEmailParseError& e) {
        EXPECT_STREQ(e.what(),
                     "Invalid character (CR, LF or NUL) in e-mail address \"a@b.com\\r\\n\"");
    }

    // A refused list text leaves the list's earlier two items as they were.
    TMxEMailAddressList list;
    list.SetAddressText("one@example.com, two@example.com");
    EXPECT_THROW(list.SetAddressText("three@example.com\r\n"), EMxEmailParseError);
    EXPECT_EQ(list.GetAddressText(), "one@example.com, two@example.com");
}

// Empty members, "<>" items, group names with their colon and semicolon, and comments are all
// dropped before the members are joined again.
TEST(EMailAddressList, ParsesListTexts) {
    struct Case {
        AnsiString Text;
        AnsiString Joined;
    };
    const Case cases[] = {
        {"a@b.com,,c@d.com", "a@b.com, c@d.com"},
        {"<>", ""},
        {"   ", ""},
        {"a@b.com", "a@b.com"},
        {"\"Smith, Joe\" <js@x.com>, Ann <ann@y.org>",
         "\"Smith, Joe\" <js@x.com>, Ann <ann@y.org>"},
        {"team: a@b.com, c@d.com;, e@f.com", "a@b.com, c@d.com, e@f.com"},
        {"a@b.com (first, really), c@d.com", "a@b.com, c@d.com"},
        {"a@b.com, <>, c@d.com", "a@b.com, c@d.com"},
        {" <> ", ""},
        {"team: <>;", ""},
    };
    for (const Case& c : cases) {
        TMxEMailAddressList list;
        list.SetAddressText(c.Text);
        EXPECT_EQ(list.GetAddressText(), c.Joined) << c.Text;
        // An item that formats as nothing would still become an envelope
        // recipient of its own.
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_FALSE(list.Items(i)->Address().empty()) << c.Text;
    }
}

// Each reference row holds a name, an address, the text they should format to, and the name and
// address that text should parse back to. At least 300 rows are required, so an empty or cut-short
// reference fails. All the texts are then joined with ", " and parsed as one list, which must give
// back each row's first two fields in order.
TEST(EMailAddress, AgreesWithPythonsEmailUtils) {
    const auto rows = Reference("address");
    ASSERT_GE(rows.size(), 300u);
    AnsiString joined;
    std::vector<Parsed> expected;
    for (const auto& row : rows) {
        const AnsiString& name = row[0];
        const AnsiString& address = row[1];
        EXPECT_EQ(Format(name, address), row[2]);
        const Parsed parsed = Parse(row[2]);
        EXPECT_EQ(parsed.Name, row[3]) << row[2];
        EXPECT_EQ(parsed.Address, row[4]) << row[2];
        if (!joined.empty()) joined += ", ";
        joined += row[2];
        expected.push_back({name, address});
    }
    TMxEMailAddressList list;
    list.SetAddressText(joined);
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.Items(i)->Name(), expected[i].Name);
        EXPECT_EQ(list.Items(i)->Address(), expected[i].Address);
    }
}

namespace {

// EnvelopeAddress gives the address as it would stand in a mail command. A local part with a space
// gets quotes, and a bracketed domain is kept. It refuses an empty address, text after ">", a
// space in the domain, a byte above 127 and an empty domain. The item's address stays empty after
// both refused setters.
TEST(EMailAddress, EnvelopeFormRefusesWhatWouldBreakTheCommand) {
    const struct {
        const char* Address;
        const char* Envelope; // nullptr: refused
    } cases[] = {
        {"a@x.example", "a@x.example"},
        {"a.b-c+d@x.example", "a.b-c+d@x.example"},
        {"a b@x.example", "\"a b\"@x.example"},
        {"a@[127.0.0.1]", "a@[127.0.0.1]"},
        {"", nullptr},
        {"a@x.example> SIZE=1", nullptr},
        {"a@x y", nullptr},
        {"\xE9@x.example", nullptr},
        {"a@", nullptr},
    };
    for (const auto& c : cases) {
        if (c.Envelope) {
            EXPECT_EQ(EnvelopeAddress(c.Address), c.Envelope) << c.Address;
        } else {
            EXPECT_THROW(EnvelopeAddress(c.Address), EMxEmailParseError) << c.Address;
        }
    }
    TMxEMailAddressItem item;
    EXPECT_THROW(item.SetAddress("a@x\r\nRCPT TO:<b@y>"), EMxEmailParseError);
    EXPECT_THROW(item.SetText("a@x\nb"), EMxEmailParseError);
    EXPECT_EQ(item.Address(), "");
}

// Texts are the GetText of each expected item, in order.
struct ListCase {
    const char* Text;
    std::vector<const char*> Texts;
};

// Each list starts with a stale item, so a SetAddressText that appended instead of replacing would
// fail the count check. A semicolon outside a group separates members like a comma does. Commas
// and semicolons inside quotes or comments do not.
TEST(EMailAddressList, ParsesItemTexts) {
    const ListCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"<>", {}},
        {"a@x.com", {"a@x.com"}},
        {"a@x.com, , b@y.com", {"a@x.com", "b@y.com"}},
        {"a@x.com,,b@y.com,", {"a@x.com", "b@y.com"}},
        {"\"Smith, Bob\" <b@x.com>, c@y.com", {"\"Smith, Bob\" <b@x.com>", "c@y.com"}},
        {"a@x.com (one, two), b@y.com", {"a@x.com", "b@y.com"}},
        {"Friends: a@x.com, b@y.com;", {"a@x.com", "b@y.com"}},
        {"Joe <j@x.com>, <>, k@y.com", {"Joe <j@x.com>", "k@y.com"}},
        {"a@x.com; b@y.com", {"a@x.com", "b@y.com"}},
        {"\"Ann (boss)\" <a@x.com>", {"\"Ann (boss)\" <a@x.com>"}},
        {"a@x.com (Ann; \"x\", y)", {"a@x.com"}},
        {"\"a\\\"b, c\" <x@y.com>, d@z.com", {"\"a\\\"b, c\" <x@y.com>", "d@z.com"}},
    };
    for (const auto& c : cases) {
        TMxEMailAddressList list;
        list.Add()->SetAddress("stale@old");
        list.SetAddressText(c.Text);
        ASSERT_EQ(list.Count(), static_cast<int>(c.Texts.size())) << c.Text;
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Items(i)->GetText(), c.Texts[i]) << c.Text;
    }
}

TEST(EMailAddressList, RefusedListTextKeepsTheList) {
    TMxEMailAddressList list;
    list.SetAddressText("a@x.com, b@y.com");
    EXPECT_THROW(list.SetAddressText("c@z.com, Joe <j@x.com> @y.com"), EMxEmailParseError);
    EXPECT_EQ(list.GetAddressText(), "a@x.com, b@y.com");
}

} // namespace

namespace {

struct NamedListCase {
    const char* text;
    std::vector<std::pair<const char*, const char*>> items; // name, address
};

// An empty group such as "undisclosed-recipients:;" gives no items at all. A colon and semicolon
// inside quotes stay part of the name.
TEST(EMailAddressList, ParsesItemNamesAndAddresses)
{
    const NamedListCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"<>", {}},
        {"a@x", {{"", "a@x"}}},
        {"a@x, , b@y", {{"", "a@x"}, {"", "b@y"}}},
        {"a@x,b@y,", {{"", "a@x"}, {"", "b@y"}}},
        {"\"Smith, Joe\" <j@x>, k@y", {{"Smith, Joe", "j@x"}, {"", "k@y"}}},
        {"a@x (Smith, J), b@y", {{"", "a@x"}, {"", "b@y"}}},
        {"Team: a@x; b@y;", {{"", "a@x"}, {"", "b@y"}}},
        {"Joe <j@x>, <>, Ann <a@y>", {{"Joe", "j@x"}, {"Ann", "a@y"}}},
        {"undisclosed-recipients:;", {}},
        {"a@x;b@y", {{"", "a@x"}, {"", "b@y"}}},
        {"\"a:b;c\" <x@y>", {{"a:b;c", "x@y"}}},
    };
    for (const auto& c : cases) {
        TMxEMailAddressList list;
        list.Add()->SetAddress("stale@x");
        list.SetAddressText(c.text);
        ASSERT_EQ(list.Count(), static_cast<int>(c.items.size())) << c.text;
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(list.Items(static_cast<int>(i))->Name(), c.items[i].first) << c.text;
            EXPECT_EQ(list.Items(static_cast<int>(i))->Address(), c.items[i].second) << c.text;
        }
    }
}

} // namespace

namespace {

// Texts cut off inside a quote, an angle bracket, a comment or an escape are accepted without an
// exception, both alone and followed by another member. Only the absence of an error is checked,
// not what they parse to.
TEST(EMailAddress, UnbalancedTextEndsTheScanWithoutError)
{
    const char* texts[] = {"\"Joe <j@x>", "Joe <j@x", "(unclosed j@x", "\\", "\"a\\", "Joe <j@x.",
                           "<", ">", "\"", "(", ")", "@", "a@", "@b", "Joe <\"a\\", "<(>"};
    for (const char* t : texts) {
        TMxEMailAddressItem item;
        EXPECT_NO_THROW(item.SetText(t)) << t;
        TMxEMailAddressList list;
        EXPECT_NO_THROW(list.SetAddressText(std::string(t) + ", k@y")) << t;
    }
}

// The names hold characters the formatter must quote, and some addresses need a quoted local part.
// After one pass out to list text and back in, every item's name and address must match, in the
// same order.
TEST(EMailAddressList, ListTextRoundTripsNamesAndAddresses)
{
    const std::pair<const char*, const char*> items[] = {
        {"Smith, Joe", "j@x.com"}, {"a\"b", "q@x"},        {"a\\b", "s@x"},   {"Joe (Work)", "w@x"},
        {"O'Brien", "o@x"},        {"x;y", "c@x"},         {"x:y", "d@x"},    {"x@y", "e@x"},
        {"<x>", "f@x"},            {"", "first.last@x.org"}, {"Ann", "a b@x"}, {"", "a\"q@x"},
    };
    TMxEMailAddressList list;
    for (const auto& [name, address] : items) {
        auto* item = list.Add();
        item->SetName(name);
        item->SetAddress(address);
    }
    TMxEMailAddressList back;
    back.SetAddressText(list.GetAddressText());
    ASSERT_EQ(back.Count(), list.Count()) << list.GetAddressText();
    for (int i = 0; i < back.Count(); ++i) {
        EXPECT_EQ(back.Items(i)->Name(), list.Items(i)->Name()) << list.Items(i)->GetText();
        EXPECT_EQ(back.Items(i)->Address(), list.Items(i)->Address()) << list.Items(i)->GetText();
    }
}
} // namespace
