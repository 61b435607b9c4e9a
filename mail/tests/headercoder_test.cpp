/*
 * Tests for encoding and decoding mail header text as encoded words (Q, B or unchanged '8'), for
 * turning address items and lists into header text, and for converting between Shift_JIS and
 * ISO-2022-JP. Most tests check tables of cases and round trips: EncodeHeader output is fed back
 * to DecodeHeader, and folded output is split with CrLfPieces so that each line's length and
 * leading whitespace can be checked. Some tests also compare against rows from Reference, either
 * reading rows of hex text and coded forms or handing over our own results and expecting no rows
 * of disagreement back. Random texts use a fixed seed, so every run sees the same cases.
 */
#include "ErrorMessage.h"
#include "Reference.h"
#include "TextLines.h"
#include "mail/MxCoder3to4.h"
#include "mail/MxCoderQuotedPrintable.h"
#include "mail/MxEmailAddress.h"
#include "mail/MxExceptions.h"
#include "mail/MxHeaderCoder.h"
#include "mail/MxHeaderList.h"
#include "mail/MxJis.h"
#include "mail/MxMessage.h"
#include "mail/MxReadMemoryStream.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace mail;
using mailtest::CrLfPieces;
using mailtest::FromHex;
using mailtest::Reference;
using mailtest::ToHex;
using mailtest::ErrorMessageOf;

namespace {

// Concatenates ACount copies of AText with nothing between them; a count of zero or less gives an
// empty string.
AnsiString Repeat(const AnsiString& AText, int ACount) {
    AnsiString result;
    for (int i = 0; i < ACount; ++i)
        result += AText;
    return result;
}

} // namespace

TEST(EncodeHeader, CodesOnlyTheWordsThatNeedIt) {
    struct Case {
        AnsiString Text;
        char Encoding;
        AnsiString Coded;
    };
    // Only words holding bytes outside plain ASCII are coded, and neighbouring coded words become
    // one run. In Q form a space becomes '_', and '=' and '?' become hex escapes, as in =3F.
    const Case cases[] = {
        {"plain text", 'Q', "plain text"},
        {"caf\xe9 cr\xe8me", 'Q', "=?ISO-8859-1?Q?caf=E9_cr=E8me?="},
        {"Re: caf\xe9 au lait", 'Q', "Re: =?ISO-8859-1?Q?caf=E9?= au lait"},
        {"a=b caf\xe9?", 'Q', "a=b =?ISO-8859-1?Q?caf=E9=3F?="},
        {"caf\xe9", 'B', "=?ISO-8859-1?B?Y2Fm6Q==?="},
        {"caf\xe9", '8', "caf\xe9"},
        // A line end is coded, never passed on to start a header line.
        {"Hello\r\nBcc: x@y", 'Q', "=?ISO-8859-1?Q?Hello=0D=0ABcc:?= x@y"},
    };
    // The '8' letter passes the text through unchanged. The same charset and transfer are used for
    // every case, so only the letter differs between them.
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeHeader(c.Text, "", c.Encoding, "ISO-8859-1", TMxTransfer::bit8), c.Coded);
    }
}

TEST(EncodeHeader, LongRunsContinueOnLinesOfTheirOwnAndDecodeBack) {
    for (char encoding : {'Q', 'B'}) {
        AnsiString text;
        // The 40 repetitions of a four-byte word, followed by an 18-byte run of high bytes, make a
        // coded run far longer than one line.
        for (int i = 0; i < 40; ++i)
            text += "\xe9t\xe9 ";
        text += "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
        const AnsiString coded = EncodeHeader(text, "", encoding, "ISO-8859-1", TMxTransfer::bit8);
        const auto lines = CrLfPieces(coded);
        // More than three lines shows that the run really was split across several encoded words.
        EXPECT_GT(lines.size(), 3u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), 76u) << lines[i];
            if (i > 0) {
                // Each continuation line starts with a tab. This makes it part of the same header
                // rather than the start of a new one.
                EXPECT_EQ(lines[i][0], '\t');
            }
        }
        EXPECT_EQ(DecodeHeader(coded), text) << coded;
    }
}

TEST(DecodeHeader, Examples) {
    struct Case {
        AnsiString Text;
        AnsiString Decoded;
    };
    // A run of encoded words separated only by whitespace, including a CRLF and tab fold, decodes
    // without the whitespace. A plain word between them keeps its spaces. Words in a charset that
    // is not handled, such as UTF-8 here, or words that are unterminated or badly formed, are left
    // exactly as given. A decoded NUL byte is dropped.
    const Case cases[] = {
        {"=?iso-8859-1?q?caf=E9_cr=e8me?=", "caf\xe9 cr\xe8me"},
        {"Re: =?ISO-8859-1?B?Y2Fm6Q==?= ok", "Re: caf\xe9 ok"},
        {"=?ISO-8859-1?Q?a?= \r\n\t=?ISO-8859-1?Q?b?=", "ab"},
        {"=?ISO-8859-1?Q?a?= and =?ISO-8859-1?Q?b?=", "a and b"},
        {"=?windows-1252?Q?x=80?=", "x\x80"},
        {"=?UTF-8?Q?caf=C3=A9?=", "=?UTF-8?Q?caf=C3=A9?="},
        {"=?ISO-8859-1?Q?unterminated", "=?ISO-8859-1?Q?unterminated"},
        {"=?ISO-8859-1?B?bad*base64?= x", "=?ISO-8859-1?B?bad*base64?= x"},
        {"=?ISO-8859-1?Q?nul=00byte?=", "nulbyte"},
        {"=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?=", "\x93\xfa\x96\x7b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeHeader(c.Text), c.Decoded) << c.Text;
}

TEST(HeaderCoding, AgreesWithPythonsEmailHeader) {
    const auto rows = Reference("header");
    // Requiring at least 200 rows makes an empty or truncated reference fail here instead of
    // letting the loop pass without checking anything.
    ASSERT_GE(rows.size(), 200u);
    AnsiString ours;
    for (const auto& row : rows) {
        const AnsiString text = FromHex(row[0]);
        // Each row is the text in hex, then a coded form in hex. Comparing in hex makes a failure
        // show the exact bytes that differ.
        EXPECT_EQ(ToHex(DecodeHeader(FromHex(row[1]))), row[0]) << FromHex(row[1]);
        for (char encoding : {'Q', 'B'}) {
            const AnsiString coded =
                EncodeHeader(text, "", encoding, "ISO-8859-1", TMxTransfer::bit8);
            EXPECT_EQ(DecodeHeader(coded), text) << coded;
            // Each row adds two lines, one for Q and one for B: the text in hex, a tab, and our
            // coded form in hex. This is what the second Reference call checks.
            ours += row[0] + "\t" + ToHex(coded) + "\n";
        }
    }
    const auto disagreements = Reference("check-header", ours);
    // gtest builds the streamed message only when the check fails, so front() is reached only when
    // the list is not empty.
    EXPECT_TRUE(disagreements.empty()) << disagreements.front()[0];
}

TEST(HeaderCoding, FoldedLinesStayWithinTheLimitsAndPythonDecodesThemBack) {
    // Words of one, two, three and four bytes a character, mixed at random
    // with plain ones, under header names short and long, through the
    // header list as a message writes them.
    const std::vector<AnsiString> pool = {
        "Re:",
        "plain",
        "Auftrag",
        "x",
        "\xc3\x84",
        "\xc3\x84\xc3\x84\xc3\x84",
        "\xc3\x9f\xc3\x9f",
        "Gr\xc3\xbc\xc3\x9f"
        "e",
        "\xe6\x97\xa5\xe6\x9c\xac",
        "\xf0\x9f\x94\x94",
        "a=?b",
        "under_score?",
        "verylongplainwordwithoutanybreakinsideitatall",
    };
    const std::vector<AnsiString> names = {"Subject", "Organization",
                                           "X-A-Rather-Long-Header-Name"};
    // The fixed seed makes the 300 random texts the same on every run, so a failure can be
    // reproduced.
    std::mt19937 random(20240506);
    std::vector<std::pair<AnsiString, AnsiString>> texts; // header name, text
    // The reported case: a plain word between two long coded runs.
    texts.push_back({"Subject", Repeat("\xc3\x84", 40) + " plain " + Repeat("\xc3\x9f", 30)});
    for (int i = 0; i < 300; ++i) {
        AnsiString text;
        // Each text has between 1 and 25 words. A repeated word is glued to itself without spaces,
        // so it forms one long word.
        const int words = 1 + static_cast<int>(random() % 25);
        for (int w = 0; w < words; ++w) {
            AnsiString word = pool[random() % pool.size()];
            // Now and then a long run of one character, coded or not.
            if (random() % 6 == 0) word = Repeat(word, 1 + static_cast<int>(random() % 30));
            text += (w > 0 ? " " : "") + word;
        }
        texts.push_back({names[random() % names.size()], text});
    }

    AnsiString checks;
    for (const auto& [name, text] : texts) {
        for (char encoding : {'Q', 'B'}) {
            const AnsiString coded =
                EncodeHeader(text, "", encoding, "UTF-8", TMxTransfer::bit8, name.size() + 2);
            TMxHeaderList headers;
            // Passing the value through the header list checks the lines that a message would
            // actually write, not just the raw coded string.
            headers.SetValueOf(name, coded);
            for (int i = 0; i < headers.Count(); ++i) {
                const AnsiString line = headers[i];
                // Lines with no encoded word are not held to the limit. A run of the long plain
                // word from the pool, with no space inside it, cannot be folded.
                if (line.find("=?") != AnsiString::npos) {
                    EXPECT_LE(line.size(), 76u) << line;
                }
                for (std::size_t at = line.find("=?"); at != AnsiString::npos;
                     at = line.find("=?", at + 2)) {
                    // This skips past the charset's '?' and the letter's '?' before looking for
                    // "?=". Otherwise, in "=?UTF-8?Q?=C3=84?=", the search would stop at the "?="
                    // right after the Q.
                    const std::size_t end =
                        line.find("?=", line.find('?', line.find('?', at + 2) + 1) + 1);
                    ASSERT_NE(end, AnsiString::npos) << line;
                    // The encoded word's length runs from "=?" through "?=", so two is added to
                    // the start of the closing pair.
                    EXPECT_LE(end + 2 - at, 75u) << line;
                    // This moves the search past the word just checked. The loop step then adds
                    // two more before looking for the next "=?".
                    at = end;
                }
            }
            // DecodeMessageHeader is used here because DecodeHeader leaves UTF-8 words as they
            // stand.
            EXPECT_EQ(DecodeMessageHeader(headers.ValueOf(name)), text) << coded;
            checks += ToHex(text) + "\t" + ToHex(coded) + "\n";
        }
    }
    const auto disagreements = Reference("check-header-utf8", checks);
    EXPECT_TRUE(disagreements.empty()) << disagreements.front()[0];
}

TEST(EncodeAddressItem, QuotesPrintableNamesAndCodesOthers) {
    TMxEMailAddressList list;
    struct Case {
        AnsiString Name;
        AnsiString Address;
        AnsiString Coded;
    };
    const Case cases[] = {
        {"", "a@b.com", "a@b.com"},
        {"Plain Name", "a@b.com", "\"Plain Name\" <a@b.com>"},
        {"Say \"hi\"", "a@b.com", "\"Say \\\"hi\\\"\" <a@b.com>"},
        {"Jos\xe9, Jr.", "a@b.com", "=?ISO-8859-1?Q?Jos=E9=2C_Jr=2E?= <a@b.com>"},
    };
    for (const Case& c : cases) {
        // Items stay in the list, so after the loop it holds all four cases in order for the list
        // check below.
        TMxEMailAddressItem* item = list.Add();
        item->SetName(c.Name);
        item->SetAddress(c.Address);
        EXPECT_EQ(EncodeAddressItem(*item, 'Q', "ISO-8859-1", TMxTransfer::bit8), c.Coded);
    }
    // Folded before the coded name, which does not fit the end of the line.
    EXPECT_EQ(EncodeAddressList(list, 'Q', "ISO-8859-1", TMxTransfer::bit8),
              cases[0].Coded + ", " + cases[1].Coded + ", " + cases[2].Coded + ",\r\n " +
                  cases[3].Coded);
}

TEST(Iso2022Jp, Examples) {
    struct Case {
        AnsiString ShiftJis;
        AnsiString Jis;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\x93\xfa\x96\x7b", "\x1b$BF|K\\\x1b(B"},
        {"a\x93\xfa"
         "b",
         "a\x1b$BF|\x1b(Bb"},
        // Half-width ka + voiced mark is one full-width ga; ha + semi-voiced is pa.
        {"\xb6\xde\xca\xdf", "\x1b$B%,%Q\x1b(B"},
        // A mark after a kana that takes none stays a mark of its own.
        {"\xb1\xde", "\x1b$B%\"!+\x1b(B"},
        // A lead byte at the end has no partner and passes.
        {"x\x93", "x\x93"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShiftJisToIso2022Jp(c.ShiftJis), c.Jis) << ToHex(c.ShiftJis);
    }
    // Reading back turns the escaped double-byte run into two-byte Shift_JIS characters. The plain
    // 'x' after the return escape passes through unchanged.
    EXPECT_EQ(Iso2022JpToShiftJis("\x1b$BF|K\\\x1b(Bx"), "\x93\xfa\x96\x7bx");
    // Bytes outside the double-byte range pass instead of being mapped.
    EXPECT_EQ(Iso2022JpToShiftJis("\x1b$B\x01\x02"), "\x01\x02");
}

TEST(Iso2022Jp, AgreesWithPythonsCodecs) {
    const auto rows = Reference("jis");
    ASSERT_GE(rows.size(), 200u);
    for (const auto& row : rows) {
        // The reference rows hold the Shift_JIS input and the expected ISO-2022-JP output, both in
        // hex.
        const AnsiString jis = ShiftJisToIso2022Jp(FromHex(row[0]));
        EXPECT_EQ(ToHex(jis), row[1]) << row[0];
        // Back again gives the text with full-width kana, which Python's
        // Shift_JIS writes the same way.
        EXPECT_EQ(ShiftJisToIso2022Jp(Iso2022JpToShiftJis(jis)), jis);
    }
}

namespace {

TEST(EncodeHeader, EncodedWordHeaders) {
    const struct {
        const char* Text;
        char Letter;
        const char* Coded;
    } cases[] = {
        {"plain words", 'Q', "plain words"},
        {"Caf\xE9 No\xEBl", 'Q', "=?ISO-8859-1?Q?Caf=E9_No=EBl?="},
        {"Le Caf\xE9 ferm\xE9 ici", 'Q', "Le =?ISO-8859-1?Q?Caf=E9_ferm=E9?= ici"},
        {"Caf\xE9=?", 'Q', "=?ISO-8859-1?Q?Caf=E9=3D=3F?="},
        {"Caf\xE9", 'B', "=?ISO-8859-1?B?Q2Fm6Q==?="},
        {"Caf\xE9", '8', "Caf\xE9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeHeader(c.Text, "", c.Letter, "ISO-8859-1", TMxTransfer::bit8), c.Coded)
            << c.Text;
        // Each of these cases must also decode back to its input. This holds because none of them
        // has a half-width kana or a NUL byte.
        EXPECT_EQ(DecodeHeader(c.Coded), c.Text) << c.Coded;
    }
    // Extra specials force coding of their word.
    EXPECT_EQ(EncodeHeader("a (b)", "()", 'Q', "ISO-8859-1", TMxTransfer::bit8),
              "a =?ISO-8859-1?Q?=28b=29?=");

    // A long run is cut into encoded words on lines that stay short.
    AnsiString longText;
    // Twelve copies of a five-byte word that needs coding make one run too long for a single line.
    for (int i = 0; i < 12; ++i)
        longText += "Caf\xE9 ";
    longText += "fin";
    const AnsiString coded = EncodeHeader(longText, "", 'Q', "ISO-8859-1", TMxTransfer::bit8);
    const std::vector<std::string> lines = CrLfPieces(coded);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 76u) << lines[i];
        // Each line after the first must start with a tab, keeping the folded value inside one
        // header.
        if (i > 0) EXPECT_EQ(lines[i][0], '\t') << lines[i];
    }
    EXPECT_GT(lines.size(), 1u);
    EXPECT_EQ(DecodeHeader(coded), longText);
}

TEST(DecodeHeader, DecodesHeaderWords) {
    const struct {
        const char* Coded;
        const char* Text;
    } cases[] = {
        {"=?iso-8859-1?b?Q2Fm6Q==?=", "Caf\xE9"},
        {"=?windows-1252?Q?=80?= and more", "\x80 and more"},
        {"=?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=", "ab"},
        {"=?ISO-8859-1?Q?a=00b?=", "ab"},
        {"=?ISO-8859-1?Q?abc", "=?ISO-8859-1?Q?abc"},
        {"=?KOI8-R?Q?abc?=", "=?KOI8-R?Q?abc?="},
        {"no words", "no words"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeHeader(c.Coded), c.Text) << c.Coded;
}

TEST(EncodeAddressItem, AddressItemsAndLists) {
    TMxEMailAddressList list;
    list.Add()->SetAddress("a@x.example");
    auto* bob = list.Add();
    bob->SetName("Bob \"B\"");
    bob->SetAddress("b@x.example");
    auto* jose = list.Add();
    jose->SetName("Jos\xE9");
    jose->SetAddress("j@x.example");
    EXPECT_EQ(EncodeAddressItem(*list.Items(0), 'Q', "ISO-8859-1", TMxTransfer::bit8),
              "a@x.example");
    EXPECT_EQ(EncodeAddressItem(*bob, 'Q', "ISO-8859-1", TMxTransfer::bit8),
              "\"Bob \\\"B\\\"\" <b@x.example>");
    EXPECT_EQ(EncodeAddressItem(*jose, 'Q', "ISO-8859-1", TMxTransfer::bit8),
              "=?ISO-8859-1?Q?Jos=E9?= <j@x.example>");
    // The joined list is folded where a line with an encoded word grows too long.
    EXPECT_EQ(
        EncodeAddressList(list, 'Q', "ISO-8859-1", TMxTransfer::bit8),
        "a@x.example, \"Bob \\\"B\\\"\" <b@x.example>, =?ISO-8859-1?Q?Jos=E9?=\r\n <j@x.example>");
}

TEST(Iso2022Jp, Conversions) {
    const struct {
        AnsiString ShiftJis;
        AnsiString Jis;
    } cases[] = {
        {"a\x82\xA0"
         "b",
         "a\x1B$B$\"\x1B(Bb"},
        {"\x82\xA0", "\x1B$B$\"\x1B(B"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShiftJisToIso2022Jp(c.ShiftJis), c.Jis);
        EXPECT_EQ(Iso2022JpToShiftJis(c.Jis), c.ShiftJis);
    }
    // Half-width KA with the voiced mark becomes full-width GA.
    EXPECT_EQ(ShiftJisToIso2022Jp("\xB6\xDE"), "\x1B$B%,\x1B(B");
    // Reading back the full-width form gives a two-byte character that differs from the half-width
    // input, so the conversion does not round-trip here.
    EXPECT_EQ(Iso2022JpToShiftJis("\x1B$B%,\x1B(B"), "\x83K");

    const AnsiString coded =
        EncodeHeader("\x82\xA0", "", 'B', "ISO-2022-JP", TMxTransfer::iso2022jp);
    EXPECT_EQ(coded, "=?ISO-2022-JP?B?GyRCJCIbKEI=?=");
    EXPECT_EQ(DecodeHeader(coded), "\x82\xA0");
}
} // namespace

namespace {

TEST(EncodeHeader, EncodeHeaderWords)
{
    struct Case {
        const char* text;
        char letter;
        const char* expected;
    };
    const Case cases[] = {
        {"plain words", 'Q', "plain words"},
        {"Gr\xFC\xDF" "e aus K\xF6ln", 'Q', "=?ISO-8859-1?Q?Gr=FC=DFe?= aus =?ISO-8859-1?Q?K=F6ln?="},
        {"K\xF6ln M\xFCnchen", 'Q', "=?ISO-8859-1?Q?K=F6ln_M=FCnchen?="},
        {"a=\xE9?_", 'Q', "=?ISO-8859-1?Q?a=3D=E9=3F=5F?="},
        {"\xE9t\xE9", 'B', "=?ISO-8859-1?B?6XTp?="},
        {"\xE9t", 'B', "=?ISO-8859-1?B?6XQ=?="},
        {"\xE9t\xE9 x", '8', "\xE9t\xE9 x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeHeader(c.text, "", c.letter, "ISO-8859-1", TMxTransfer::bit8), c.expected) << c.text;

    std::string longText;
    // Thirty five-byte words, 150 bytes in all, each with one high byte, force the Q run to fold.
    for (int i = 0; i < 30; ++i) longText += "w\xF6rd ";
    const std::string coded = EncodeHeader(longText, "", 'Q', "ISO-8859-1", TMxTransfer::bit8);
    const std::vector<std::string> lines = CrLfPieces(coded);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 76u) << lines[i];
        // This test accepts either a tab or a space at the start of a continuation line.
        if (i > 0) EXPECT_TRUE(lines[i][0] == '\t' || lines[i][0] == ' ');
    }
    EXPECT_GT(lines.size(), 1u);
    EXPECT_EQ(DecodeHeader(coded), longText);
}

TEST(EncodeAddressItem, EncodeAddresses)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"joe@x.com", "joe@x.com"},
        {"Joe <joe@x.com>", "\"Joe\" <joe@x.com>"},
        {"\"Smith, Joe\" <joe@x.com>", "\"Smith, Joe\" <joe@x.com>"},
        {"\"a\\\\b\" <joe@x.com>", "\"a\\\\b\" <joe@x.com>"},
        {"\"J\xF6rg, S.\" <j@x>", "=?ISO-8859-1?Q?J=F6rg=2C_S=2E?= <j@x>"},
    };
    for (const auto& c : cases) {
        TMxEMailAddressItem item;
        // SetText parses "Name <address>" text. A name that was already quoted stays quoted as
        // given, and a name with high bytes is coded instead.
        item.SetText(c.text);
        EXPECT_EQ(EncodeAddressItem(item, 'Q', "ISO-8859-1", TMxTransfer::bit8), c.expected) << c.text;
    }
    TMxEMailAddressList list;
    // SetAddressText splits the comma-separated text into two items. The second item's name gets
    // quoted on output.
    list.SetAddressText("a@x, Ann <b@y>");
    EXPECT_EQ(EncodeAddressList(list, 'Q', "ISO-8859-1", TMxTransfer::bit8), "a@x, \"Ann\" <b@y>");
}

TEST(DecodeHeader, DecodeHeaderWords)
{
    const std::pair<std::string, std::string> cases[] = {
        {"=?ISO-8859-1?Q?a_b=3D?=", "a b="},
        {"=?iso-8859-1?q?caf=E9?= time", "caf\xE9 time"},
        {"=?windows-1252?B?6XTp?=", "\xE9t\xE9"},
        {"=?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=", "ab"},
        {"=?ISO-8859-1?Q?a?=\r\n\t=?ISO-8859-1?Q?b?=", "ab"},
        {"=?ISO-8859-1?Q?a?= plain =?ISO-8859-1?Q?b?=", "a plain b"},
        {"x =?ISO-8859-1?Q?a=00b?= y", "x ab y"},
        {"=?ISO-8859-1?Q?broken", "=?ISO-8859-1?Q?broken"},
        {"=?ISO-8859-1?X", "=?ISO-8859-1?X"},
        {"=?KOI8-R?Q?x?=", "=?KOI8-R?Q?x?="},
        {"plain", "plain"},
        {"", ""},
    };
    // An empty input gives an empty result, and input with no "=?" is returned unchanged.
    for (const auto& [in, out] : cases) EXPECT_EQ(DecodeHeader(in), out) << in;
}

TEST(Iso2022Jp, ConversionsBothWays)
{
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {"\x82\xA0", "\x1B$B$\"\x1B(B"},          // hiragana a
        {"a\x82\xA0z", "a\x1B$B$\"\x1B(Bz"},
        {"\xB1", "\x1B$B%\"\x1B(B"},              // half-width a -> full-width
        {"\xB6\xDE", "\x1B$B%,\x1B(B"},           // ka + voiced mark -> ga
    };
    for (const auto& [sjis, jis] : cases) EXPECT_EQ(ShiftJisToIso2022Jp(sjis), jis) << jis;
    // Two double-byte characters in one escaped run are read back as two Shift_JIS characters.
    EXPECT_EQ(Iso2022JpToShiftJis("a\x1B$B$\"%,\x1B(Bz"), "a\x82\xA0\x83\x4Bz");
    const std::string coded = EncodeHeader("\x82\xA0", "", 'B', "ISO-2022-JP", TMxTransfer::iso2022jp);
    // rfind with position 0 returns 0 only when the string starts with the prefix.
    EXPECT_EQ(coded.rfind("=?ISO-2022-JP?B?", 0), 0u) << coded;
    EXPECT_EQ(DecodeHeader(coded), "\x82\xA0");
}

TEST(EncodeHeader, LongJapaneseHeaderSplitsOnlyBetweenWholeCharacters)
{
    std::string sjis;
    for (int i = 0; i < 70; ++i) {
        sjis += '\x82';
        // The loop makes 70 two-byte characters, 140 bytes in all. Trail bytes run from 0xA0 up to
        // 0xE5, since i stops at 69.
        sjis += static_cast<char>(0xA0 + i % 80);
    }
    // A first-line offset of 9 is passed, so the first encoded word has less room than the later
    // ones.
    const std::string coded = EncodeHeader(sjis, "", 'B', "ISO-2022-JP", TMxTransfer::iso2022jp, 9);
    EXPECT_EQ(DecodeHeader(coded), sjis);
    // Every encoded word stands alone: it leaves double-byte mode before it
    // ends and holds whole characters.
    size_t at = 0;
    int words = 0;
    while ((at = coded.find("=?ISO-2022-JP?B?", at)) != std::string::npos) {
        // The prefix "=?ISO-2022-JP?B?" is 16 characters long: 2 for "=?", 11 for the charset and
        // 3 for "?B?".
        const size_t start = at + 16;
        const size_t end = coded.find("?=", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end + 2 - at, 75u);
        // The Base64 payload between the prefix and "?=" is decoded to raw bytes, so the escapes
        // inside one word can be checked.
        const std::string bytes = Dec<TMxDecoderMIME>(coded.substr(start, end - start));
        const size_t open = bytes.find("\x1B$B");
        const size_t close = bytes.rfind("\x1B(B");
        if (open != std::string::npos) {
            ASSERT_NE(close, std::string::npos) << words;
            // The return escape must be the last three bytes of the word, so that no later word
            // starts in double-byte mode.
            EXPECT_EQ(close, bytes.size() - 3) << words;
            // Subtracting the opening escape's 3 bytes must leave an even count, meaning only
            // whole two-byte characters are in the run.
            EXPECT_EQ((close - open - 3) % 2, 0u) << words;
        }
        ++words;
        at = end;
    }
    EXPECT_GT(words, 1);

    TMxEMailAddressItem item;
    item.SetName(sjis);
    item.SetAddress("j@x.jp");
    // A long Japanese name is coded the same way inside an address item, and it must decode back
    // with the address after it.
    const std::string from = EncodeAddressItem(item, 'B', "ISO-2022-JP", TMxTransfer::iso2022jp, 6);
    EXPECT_EQ(DecodeHeader(from), sjis + " <j@x.jp>");
}
} // namespace

TEST(EncodeHeader, Table) {
    struct Case {
        const char* what;
        AnsiString in;
        char letter;
        AnsiString want;
    };
    const Case cases[] = {
        {"ascii stays", "Hello world", 'Q', "Hello world"},
        {"no coding", "caf\xe9 ol\xe9", '8', "caf\xe9 ol\xe9"},
        {"two words one run", "\xe9t\xe9 ol\xe9", 'Q', "=?ISO-8859-1?Q?=E9t=E9_ol=E9?="},
        {"run between plain words", "Hi caf\xe9 now", 'Q', "Hi =?ISO-8859-1?Q?caf=E9?= now"},
        {"specials in a run", "\xe9=?_", 'Q', "=?ISO-8859-1?Q?=E9=3D=3F=5F?="},
        {"base64 run", "\xe9", 'B', "=?ISO-8859-1?B?6Q==?="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeHeader(c.in, "", c.letter, "ISO-8859-1", TMxTransfer::bit8), c.want) << c.what;

    // A long run folds into several encoded words, each line within 76.
    const AnsiString longText(120, '\xe9');
    const AnsiString folded = EncodeHeader(longText, "", 'Q', "ISO-8859-1", TMxTransfer::bit8);
    const std::vector<std::string> lines = CrLfPieces(folded);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 76u) << lines[i];
        if (i > 0) EXPECT_EQ(lines[i][0], '\t');
    }
    EXPECT_GT(lines.size(), 1u);
    EXPECT_EQ(DecodeHeader(folded), longText);
}

TEST(DecodeHeader, Table) {
    struct Case {
        const char* what;
        AnsiString in;
        AnsiString want;
    };
    const Case cases[] = {
        {"q word", "=?ISO-8859-1?Q?a_b=3D?=", "a b="},
        {"lower case word", "=?iso-8859-1?q?caf=e9?=", "caf\xe9"},
        {"b word", "x =?ISO-8859-1?B?QUJD?= y", "x ABC y"},
        {"windows set", "=?WINDOWS-1252?Q?=80?=", "\x80"},
        {"other set left", "=?KOI8-R?Q?a?=", "=?KOI8-R?Q?a?="},
        {"unclosed left", "=?ISO-8859-1?Q?abc", "=?ISO-8859-1?Q?abc"},
        {"missing question marks", "=?ISO-8859-1?Q=", "=?ISO-8859-1?Q="},
        {"nul removed", "=?ISO-8859-1?Q?a=00b?=", "ab"},
        {"plain", "Hello", "Hello"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeHeader(c.in), c.want) << c.what;
}

TEST(Iso2022Jp, ConversionTable) {
    struct Case {
        const char* what;
        AnsiString sjis;
        AnsiString jis;
    };
    const Case cases[] = {
        {"hiragana a", "\x82\xa0", "\x1b$B$\"\x1b(B"},
        {"ascii around", "a\x82\xa0z", "a\x1b$B$\"\x1b(Bz"},
        {"ascii only", "abc", "abc"},
        {"first kanji", "\x88\x9f", "\x1b$B0!\x1b(B"},
        {"second-half lead byte", "\xe0\x40", "\x1b$B_!\x1b(B"},
        {"last row", "\xea\xa4", "\x1b$Bt&\x1b(B"},
        {"odd trail byte", "\x81\x9e", "\x1b$B!~\x1b(B"},
        {"even trail byte", "\x81\x9f", "\x1b$B\"!\x1b(B"},
        {"run closed before ascii, reopened", "\x82\xa0-\x82\xa0", "\x1b$B$\"\x1b(B-\x1b$B$\"\x1b(B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShiftJisToIso2022Jp(c.sjis), c.jis) << c.what;
        EXPECT_EQ(Iso2022JpToShiftJis(c.jis), c.sjis) << c.what;
    }
    // Half-width katakana become full-width, joined with a voiced mark.
    EXPECT_EQ(ShiftJisToIso2022Jp("\xb6\xde"), "\x1b$B%,\x1b(B");
    struct Kana {
        const char* what;
        AnsiString half;
        AnsiString full;
    };
    // Each entry lists the two bytes expected between the opening and return escapes for one
    // half-width input.
    const Kana kana[] = {
        {"a", "\xb1", "%\""},
        {"ka voiced", "\xb6\xde", "%,"},
        {"ha semi-voiced", "\xca\xdf", "%Q"},
        {"u voiced", "\xb3\xde", "%t"},
        {"a with a voiced mark it cannot take", "\xb1\xde", "%\"!+"},
        {"full stop", "\xa1", "!#"},
        {"long vowel", "\xb0", "!<"},
    };
    for (const Kana& k : kana)
        EXPECT_EQ(ShiftJisToIso2022Jp(k.half), "\x1b$B" + k.full + "\x1b(B") << k.what;
    // The older escapes are read as well.
    EXPECT_EQ(Iso2022JpToShiftJis("\x1b$@$\"\x1b(Jx"), "\x82\xa0x");

    // Without coding, the Japanese mode still sends the converted text.
    EXPECT_EQ(EncodeHeader("\x82\xa0", "", '8', "ISO-2022-JP", TMxTransfer::iso2022jp), "\x1b$B$\"\x1b(B");

    // A coded subject goes out in ISO-2022-JP and reads back in Shift_JIS.
    const AnsiString coded = EncodeHeader("\x82\xa0", "", 'B', "ISO-2022-JP", TMxTransfer::iso2022jp);
    EXPECT_EQ(coded.rfind("=?ISO-2022-JP?B?", 0), 0u) << coded;
    EXPECT_EQ(DecodeHeader(coded), "\x82\xa0");
}

TEST(EncodeAddressItem, AddressItems) {
    struct Case {
        const char* what;
        AnsiString name;
        AnsiString want;
    };
    const Case cases[] = {
        {"no name", "", "a@b.c"},
        {"plain name quoted", "John", "\"John\" <a@b.c>"},
        {"specials quoted", "Smith, John (x)", "\"Smith, John (x)\" <a@b.c>"},
        {"quote and backslash escaped", "A \"B\" \\C", "\"A \\\"B\\\" \\\\C\" <a@b.c>"},
        {"coded name", "Jos\xe9", "=?ISO-8859-1?Q?Jos=E9?= <a@b.c>"},
        {"coded name with a comma", "M\xfcller, Hans", "=?ISO-8859-1?Q?M=FCller=2C?= Hans <a@b.c>"},
        {"coded name in quotes", "\"Jos\xe9\"", "=?ISO-8859-1?Q?=22Jos=E9=22?= <a@b.c>"},
    };
    for (const Case& c : cases) {
        // The item is built without a list to belong to, so it can be used on its own.
        TMxEMailAddressItem item(nullptr);
        item.SetAddress("a@b.c");
        item.SetName(c.name);
        EXPECT_EQ(EncodeAddressItem(item, 'Q', "ISO-8859-1", TMxTransfer::bit8), c.want) << c.what;
    }
}

TEST(HeaderCoding, NeverBreaksTheLine) {
    // Line breaks in a value are coded, so it cannot add a header line.
    const AnsiString coded = EncodeHeader("a\r\nBcc: x@y.z", "", 'Q', "ISO-8859-1", TMxTransfer::bit8);
    // Every CRLF in the output must be followed by a tab. That way the coded "Bcc:" text stays
    // inside this header's value.
    for (std::size_t at = coded.find("\r\n"); at != AnsiString::npos; at = coded.find("\r\n", at + 2))
        EXPECT_EQ(coded[at + 2], '\t') << coded;
    EXPECT_EQ(DecodeHeader(coded), "a\r\nBcc: x@y.z");

    // A long Japanese subject is folded into encoded words that each leave
    // double-byte mode before they close.
    AnsiString japanese;
    // Forty pairs of two-byte characters make 160 bytes, enough to need several encoded words.
    for (int i = 0; i < 40; ++i) japanese += "\x82\xa0\x82\xa2";
    const AnsiString folded = EncodeHeader(japanese, "", 'B', "ISO-2022-JP", TMxTransfer::iso2022jp);
    std::size_t words = 0;
    for (std::size_t at = folded.find("=?"); at != AnsiString::npos; at = folded.find("=?", at + 2)) {
        // The payload starts 16 characters after "=?", the length of "=?ISO-2022-JP?B?". Every
        // word here is expected to use that prefix.
        const std::size_t close = folded.find("?=", at + 16);
        ASSERT_NE(close, AnsiString::npos);
        const AnsiString bytes = MxDecodeString<TMxDecoderMIME>(folded.substr(at + 16, close - at - 16));
        EXPECT_EQ(bytes.substr(0, 3), "\x1b$B") << words;
        EXPECT_EQ(bytes.substr(bytes.size() - 3), "\x1b(B") << words;
        // Removing the two 3-byte escapes must leave an even count of bytes, so each word holds
        // only whole characters.
        EXPECT_EQ((bytes.size() - 6) % 2, 0u) << words;
        ++words;
        at = close;
    }
    EXPECT_GT(words, 1u);
    EXPECT_EQ(DecodeHeader(folded), japanese);
}
