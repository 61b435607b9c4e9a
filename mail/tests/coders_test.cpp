#include "ErrorMessage.h"
#include "Reference.h"
#include "TextLines.h"
#include "mail/MxCoder3to4.h"
#include "mail/MxCoderQuotedPrintable.h"
#include "mail/MxExceptions.h"
#include "mail/MxHeaderCoder.h"
#include "mail/MxJis.h"
#include "mail/MxReadMemoryStream.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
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

AnsiString QP(const AnsiString& AText) {
    return MxEncodeString<TMxEncoderQuotedPrintable>(AText);
}
AnsiString UnQP(const AnsiString& AText) {
    return MxDecodeString<TMxDecoderQuotedPrintable>(AText);
}

// Every line within 76 characters and no CR or LF outside a CR LF pair.
void ExpectWellFormedQP(const AnsiString& ACoded) {
    for (const AnsiString& line : CrLfPieces(ACoded)) {
        EXPECT_LE(line.size(), 76u) << line;
        EXPECT_EQ(line.find_first_of("\r\n"), AnsiString::npos) << "bare line end in " << line;
    }
}

} // namespace

TEST(Base64, FillAndLineLength) {
    EXPECT_EQ(MxEncodeString<TMxEncoderMIME>("a"), "YQ==");
    EXPECT_EQ(MxEncodeString<TMxEncoderMIME>("ab"), "YWI=");
    EXPECT_EQ(MxEncodeString<TMxEncoderMIME>("abc"), "YWJj");
    EXPECT_EQ(MxEncodeString<TMxEncoderMIME>(AnsiString(57, 'x')).size(), 76u);
    EXPECT_EQ(MxEncodeString<TMxEncoderMIME>(""), "");
}

TEST(Base64, EncodeCodesOnlyTheCountGivenFromThePosition) {
    TMxReadMemoryStream stream;
    const AnsiString data = "0123456789";
    stream.SetBlock(data.data(), static_cast<std::int64_t>(data.size()));
    stream.Seek(1, soBeginning);
    TMxEncoderMIME encoder;
    EXPECT_EQ(encoder.Encode(&stream, 3), MxEncodeString<TMxEncoderMIME>("123"));
    EXPECT_EQ(encoder.Encode(&stream, 30), MxEncodeString<TMxEncoderMIME>("456789"));
    EXPECT_THROW(
        {
            try {
                encoder.Encode(&stream, 4);
            } catch (const EMxException& e) {
                EXPECT_STREQ(e.what(), "Uneven size in Encode.");
                throw;
            }
        },
        EMxException);
}

TEST(Base64, DecoderRejectsBadInputClearly) {
    struct Case {
        AnsiString Text;
        AnsiString Message;
    };
    const Case cases[] = {
        {"YWJ", "Uneven size in DecodeToStream."},
        {"YW*j", "Invalid character code 42 at position 3 in DecodeToStream."},
        {"=WJj", "Invalid character code 61 at position 1 in DecodeToStream."},
        {AnsiString("YW\xff"
                    "j"),
         "Invalid character code 255 at position 3 in DecodeToStream."},
    };
    for (const Case& c : cases) {
        try {
            MxDecodeString<TMxDecoderMIME>(c.Text);
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EMxException& e) {
            EXPECT_EQ(AnsiString(e.what()), c.Message);
        }
    }
}

TEST(Base64, EveryByteValueIsHandledWithoutFault) {
    // Each byte in each place of a group: decoded or refused, never read
    // through a table out of range (the sanitizers watch).
    for (int b = 0; b < 256; ++b) {
        for (int place = 0; place < 4; ++place) {
            AnsiString text = "QUJD";
            text[place] = static_cast<char>(b);
            try {
                MxDecodeString<TMxDecoderMIME>(text);
            } catch (const EMxException&) {
            }
            try {
                MxDecodeString<TMxDecoderUUE>("#" + text);
            } catch (const EMxException&) {
            }
            try {
                MxDecodeString<TMxDecoderXXE>(AnsiString(1, static_cast<char>(b)) + text);
            } catch (const EMxException&) {
            }
        }
    }
}

TEST(Base64, MatchesPythonBothWays) {
    const auto rows = Reference("base64");
    ASSERT_GE(rows.size(), 300u);
    for (const auto& row : rows) {
        const AnsiString data = FromHex(row[0]);
        EXPECT_EQ(MxEncodeString<TMxEncoderMIME>(data), row[1]) << row[0];
        EXPECT_EQ(ToHex(MxDecodeString<TMxDecoderMIME>(row[1])), row[0]);
    }
}

TEST(UUE, MatchesPythonAndXXEIsTheSameCodeInItsOwnAlphabet) {
    const auto rows = Reference("uu");
    ASSERT_GE(rows.size(), 300u);
    for (const auto& row : rows) {
        const AnsiString data = FromHex(row[0]);
        EXPECT_EQ(MxEncodeString<TMxEncoderUUE>(data), data.empty() ? "" : row[1]) << row[0];
        EXPECT_EQ(ToHex(MxDecodeString<TMxDecoderUUE>(row[1])), row[0]);

        AnsiString xxe;
        for (char c : row[1])
            xxe += MxXXEAlphabet[MxUUEAlphabet.find(c)];
        if (!data.empty()) {
            EXPECT_EQ(MxEncodeString<TMxEncoderXXE>(data), xxe);
        }
        EXPECT_EQ(ToHex(MxDecodeString<TMxDecoderXXE>(xxe)), row[0]);
    }
}

TEST(UUE, LineRules) {
    // Spaces stand for the grave accent; a short line is padded to its count.
    EXPECT_EQ(MxDecodeString<TMxDecoderUUE>("#86)C"), "abc");
    EXPECT_EQ(MxDecodeString<TMxDecoderUUE>("!80  "), "a");
    EXPECT_EQ(MxDecodeString<TMxDecoderUUE>("#86"), AnsiString("a`\0", 3));
    EXPECT_EQ(MxDecodeString<TMxDecoderUUE>("`"), "");
    // The count is one character, so a line holds at most 63 bytes.
    EXPECT_NO_THROW(MxEncodeString<TMxEncoderUUE>(AnsiString(63, 'x')));
    EXPECT_THROW(MxEncodeString<TMxEncoderUUE>(AnsiString(64, 'x')), EMxException);
    EXPECT_THROW(MxDecodeString<TMxDecoderUUE>("~abc"), EMxException);
}

TEST(QuotedPrintable, EncodingExamples) {
    struct Case {
        AnsiString Input;
        AnsiString Coded;
    };
    const AnsiString l72(72, 'a');
    const Case cases[] = {
        {AnsiString(100, 'a') + "\r\n",
         AnsiString(72, 'a') + "=\r\n" + AnsiString(28, 'a') + "\r\n"},
        {".start\r\n", "=2Estart\r\n"},
        {".abc", "=2Eabc"},
        {"a.b\r\n.c", "a.b\r\n.c"},
        {"a.b", "a.b"},
        {"x=y", "x=3Dy"},
        {"end \r\nnext", "end=20\r\nnext"},
        {"a \r\nb\t\r\n", "a=20\r\nb=09\r\n"},
        {"tab\t\r\n", "tab=09\r\n"},
        // A blank that ends the text is coded, or a decoder would drop it.
        {"last ", "last=20"},
        {"a b\tc ", "a b\tc=20"},
        {"in side", "in side"},
        {"a\tb", "a\tb"},
        {"caf\xe9", "caf=E9"},
        // A bare CR or LF is coded: sent as it stands it would become a
        // line break on the way.
        {"one\ntwo\rthree", "one=0Atwo=0Dthree"},
        {"a\t\nb", "a=09=0Ab"},
        {"!<>?~_", "!<>?~_"},
        {AnsiString("a\0b\x7F", 4), "a=00b=7F"},
        {"\x01~\x7F", "=01~=7F"},
        {"line1\r\nline2\r\n", "line1\r\nline2\r\n"},
        // A dot that a soft break puts at the start of a line is coded too.
        {l72 + ".", l72 + "=\r\n=2E"},
        {l72 + ".y", l72 + "=\r\n=2Ey"},
        // A hard line break starts the count again.
        {AnsiString(50, 'a') + "\r\n" + AnsiString(50, 'b') + "\r\n",
         AnsiString(50, 'a') + "\r\n" + AnsiString(50, 'b') + "\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QP(c.Input), c.Coded) << c.Input;
        EXPECT_EQ(UnQP(c.Coded), c.Input) << c.Coded;
    }
}

TEST(QuotedPrintable, DecodingExamples) {
    struct Case {
        AnsiString Coded;
        AnsiString Output;
    };
    const Case cases[] = {
        {"a=3Db", "a=b"},
        {"joined=\r\nline", "joinedline"},
        {"kept=20\r\nnext", "kept \r\nnext"},
        {"kept=20\nnext", "kept \r\nnext"},
        {"lower=3d", "lower="},
        {"soft=\r\n\r\nblank line stays", "soft\r\nblank line stays"},
        {"trailing  \t", "trailing"},
        {"=E9t=E9", "\xe9t\xe9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnQP(c.Coded), c.Output) << c.Coded;
}

TEST(QuotedPrintable, LongLinesBreakWithinLimitsAndNeverBetweenCRAndLF) {
    // Runs of coded bytes around the break point, and a CR LF right where a
    // soft break would fall.
    for (std::size_t prefix = 60; prefix < 80; ++prefix) {
        for (const AnsiString& tail : {AnsiString("\r\n"), AnsiString("\xff\xff\xff\r\nz"),
                                       AnsiString(" \r\n"), AnsiString("=\r\n.")}) {
            const AnsiString input = AnsiString(prefix, 'q') + tail + AnsiString(90, '\xe9');
            const AnsiString coded = QP(input);
            ExpectWellFormedQP(coded);
            EXPECT_EQ(UnQP(coded), input);
        }
    }
}

TEST(QuotedPrintable, AgreesWithPython) {
    // Python's coder breaks its lines elsewhere, so each side decodes the other.
    AnsiString ours;
    const auto rows = Reference("qp");
    ASSERT_GE(rows.size(), 300u);
    for (const auto& row : rows) {
        const AnsiString data = FromHex(row[0]);
        const AnsiString coded = QP(data);
        ExpectWellFormedQP(coded);
        EXPECT_EQ(UnQP(coded), data) << row[0];
        ours += row[0] + "\t" + ToHex(coded) + "\n";
        // Python leaves a lone CR or LF as it stands; ours codes it, so only
        // texts without one decode back byte for byte.
        const AnsiString python = FromHex(row[1]);
        if (data.find_first_of("\r\n") == AnsiString::npos) {
            EXPECT_EQ(ToHex(UnQP(python)), row[0]);
        }
    }
    const auto disagreements = Reference("check-qp", ours);
    EXPECT_TRUE(disagreements.empty()) << disagreements.front()[0];
}

TEST(Base64, AnyStreamCodesAsMemoryDoes) {
    // Memory is coded where it lies; other streams are read. Both take the
    // count from the position and move past what they coded.
    std::mt19937 random(3);
    AnsiString data(1000, '\0');
    for (char& c : data)
        c = static_cast<char>(random() & 0xFF);
    for (const int count : {0, 3, 57, 300, 999, MxAllBytes}) {
        TMxReadMemoryStream memory;
        memory.SetBlock(data.data(), static_cast<std::int64_t>(data.size()));
        memory.Seek(1, soBeginning);
        TStringStream text(data);
        text.Seek(1, soBeginning);
        TMxEncoderMIME encoder;
        const AnsiString fromMemory = encoder.Encode(&memory, count);
        EXPECT_EQ(fromMemory, encoder.Encode(&text, count)) << count;
        EXPECT_EQ(memory.GetPosition(), text.GetPosition()) << count;
        EXPECT_EQ(MxDecodeString<TMxDecoderMIME>(fromMemory),
                  data.substr(1, static_cast<std::size_t>(count)))
            << count;
    }
}

TEST(Coders, ANegativeCountCodesNothingAndLeavesThePosition) {
    // A count below 0 is the smaller one, so nothing is coded: from memory,
    // where the bytes are taken where they lie, as from any other stream.
    const AnsiString data = "hello world, hello";
    TMxEncoderMIME base64;
    TMxEncoderUUE uue;
    TMxEncoderXXE xxe;
    TMxEncoderQuotedPrintable qp;
    for (TMxEncoder* encoder : std::initializer_list<TMxEncoder*>{&base64, &uue, &xxe, &qp}) {
        for (const int count : {-3, -6, -2147483646}) {
            TMxReadMemoryStream memory;
            memory.SetBlock(data.data(), static_cast<std::int64_t>(data.size()));
            memory.Seek(6, soBeginning);
            TStringStream text(data);
            text.Seek(6, soBeginning);
            EXPECT_EQ(encoder->Encode(&memory, count), "") << encoder->ClassName() << count;
            EXPECT_EQ(memory.GetPosition(), 6) << encoder->ClassName() << count;
            EXPECT_EQ(encoder->Encode(&text, count), "") << encoder->ClassName() << count;
            EXPECT_EQ(text.GetPosition(), 6) << encoder->ClassName() << count;
        }
    }
    TMxReadMemoryStream memory;
    memory.SetBlock(data.data(), static_cast<std::int64_t>(data.size()));
    EXPECT_EQ(qp.Encode(&memory, -1), "");
    EXPECT_THROW(base64.Encode(&memory, -1), EMxException);
}

TEST(QuotedPrintable, DecodesAnyTextByTheCharacterRules) {
    // The rules one character at a time, beside the decoder on random text
    // full of escapes, broken escapes, soft breaks and trailing blanks.
    auto byRules = [](const AnsiString& in) {
        std::size_t n = in.size();
        while (n > 0 && (in[n - 1] == ' ' || in[n - 1] == '\t'))
            --n;
        auto hex = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        auto lineBreak = [&](std::size_t& i) {
            if (i < n && in[i] == '\r') {
                ++i;
                if (i < n && in[i] == '\n') ++i;
            } else if (i < n && in[i] == '\n') {
                ++i;
            }
        };
        AnsiString out;
        for (std::size_t i = 0; i < n;) {
            const char c = in[i++];
            if (c != '=') {
                out += c;
                continue;
            }
            int value = 0, digits = 0;
            while (digits < 2 && i < n && hex(in[i]) >= 0)
                value = value * 16 + hex(in[i++]), ++digits;
            if (digits == 0) {
                // Blanks between a soft break's "=" and the line end are a
                // relay's padding.
                std::size_t end = i;
                while (end < n && (in[end] == ' ' || in[end] == '\t'))
                    ++end;
                if (end == n || in[end] == '\r' || in[end] == '\n') i = end;
                lineBreak(i);
            } else if (value == ' ' && i < n && (in[i] == '\r' || in[i] == '\n')) {
                out += " \r\n";
                lineBreak(i);
            } else {
                out += static_cast<char>(value);
            }
        }
        return out;
    };
    const char alphabet[] = "==2003aFgx \t\r\n.";
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        AnsiString text(random() % 40, ' ');
        for (char& c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        EXPECT_EQ(UnQP(text), byRules(text)) << text;
    }
}

namespace {

AnsiString AllBytes() {
    AnsiString s;
    for (int i = 0; i < 256; ++i)
        s += static_cast<char>(i);
    return s;
}

template <class E> AnsiString EncodeFrom(TStream& src, int count) {
    E coder;
    return coder.Encode(&src, count);
}

TEST(Base64, CodesGroupsLinesAndCounts) {
    const struct {
        AnsiString Plain;
        AnsiString Coded;
    } cases[] = {{"", ""},
                 {"a", "YQ=="},
                 {"ab", "YWI="},
                 {"abc", "YWJj"},
                 {AnsiString("\xFF\xFE\xFD\0", 4), "//79AA=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(MxEncodeString<TMxEncoderMIME>(c.Plain), c.Coded) << c.Coded;
        EXPECT_EQ(MxDecodeString<TMxDecoderMIME>(c.Coded), c.Plain) << c.Coded;
    }
    EXPECT_EQ(MxEncodeString<TMxEncoderMIME>(AnsiString(57, 'x')).size(), 76u);
    const AnsiString all = AllBytes();
    EXPECT_EQ(MxDecodeString<TMxDecoderMIME>(MxEncodeString<TMxEncoderMIME>(all)), all);

    // Counted encoding takes whole groups from the stream's position.
    TStringStream src("abcde");
    EXPECT_EQ(EncodeFrom<TMxEncoderMIME>(src, 3), "YWJj");
    EXPECT_EQ(EncodeFrom<TMxEncoderMIME>(src, 3), "ZGU=");
    EXPECT_EQ(EncodeFrom<TMxEncoderMIME>(src, 3), "");
    src.SetPosition(0);
    try {
        EncodeFrom<TMxEncoderMIME>(src, 4);
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Uneven size in Encode.");
    }

    // Decoding appends to what the stream holds.
    TStringStream dest("kept:");
    dest.SetPosition(5);
    TMxDecoderMIME decoder;
    decoder.DecodeToStream("YWJj", &dest);
    EXPECT_EQ(dest.DataString(), "kept:abc");
    try {
        decoder.DecodeToStream("YWJ", &dest);
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Uneven size in DecodeToStream.");
    }
    EXPECT_THROW(decoder.DecodeToStream("YW*j", &dest), EMxException);
    EXPECT_EQ(dest.DataString(), "kept:abc");
}

TEST(UUE, UueAndXxeLines) {
    EXPECT_EQ(MxEncodeString<TMxEncoderUUE>("abc"), "#86)C");
    EXPECT_EQ(MxEncodeString<TMxEncoderUUE>("a"), "!80``");
    EXPECT_EQ(MxEncodeString<TMxEncoderXXE>("abc"), "1MK7X");
    EXPECT_EQ(MxEncodeString<TMxEncoderXXE>("a"), "-ME++");
    const struct {
        const char* Line;
        const char* Plain;
    } uue[] = {{"#86)C", "abc"}, {"!80``", "a"}, {"!80  ", "a"},      {"!80", "a"},
               {"\"86(`", "ab"}, {"`", ""},      {"#86)Cjunk", "abc"}};
    for (const auto& c : uue)
        EXPECT_EQ(MxDecodeString<TMxDecoderUUE>(c.Line), c.Plain) << c.Line;
    EXPECT_EQ(MxDecodeString<TMxDecoderXXE>("1MK7X"), "abc");
    EXPECT_EQ(MxDecodeString<TMxDecoderXXE>("-ME"), "a");

    // A full 45-byte line of every byte value goes and comes back.
    const AnsiString all = AllBytes();
    for (std::size_t at = 0; at < all.size(); at += 45) {
        const AnsiString chunk = all.substr(at, 45);
        const AnsiString line = MxEncodeString<TMxEncoderUUE>(chunk);
        EXPECT_EQ(line.size(), 1 + (chunk.size() + 2) / 3 * 4);
        EXPECT_EQ(MxDecodeString<TMxDecoderUUE>(line), chunk);
        EXPECT_EQ(MxDecodeString<TMxDecoderXXE>(MxEncodeString<TMxEncoderXXE>(chunk)), chunk);
    }
}

// The source is read in blocks; a blank at the end of one block before a
// line break at the start of the next is still a blank at a line's end.
TEST(QuotedPrintable, BlankBeforeBreakAcrossBlocks) {
    AnsiString plain;
    while (plain.size() < 8191)
        plain += AnsiString(40, 'a') + "\r\n";
    plain.resize(8191 - 1);
    plain += " \r\nnext\r\n";
    ASSERT_EQ(plain[8191 - 1], ' ');
    TStringStream src(plain);
    TMxEncoderQuotedPrintable coder;
    const AnsiString coded = coder.Encode(&src, MxAllBytes);
    EXPECT_EQ(coded.find(" \r\n"), AnsiString::npos);
    EXPECT_EQ(MxDecodeString<TMxDecoderQuotedPrintable>(coded), plain);
}

TEST(QuotedPrintable, Decoding) {
    const struct {
        AnsiString Coded;
        AnsiString Plain;
    } cases[] = {
        {"=3D", "="},
        {"=3d=e9", "=\xE9"},
        {"a=\r\nb", "ab"},
        {"a=\nb", "ab"},
        {"a=20\r\nb", "a \r\nb"},
        {"abc \t ", "abc"},
        {"abc\r\n", "abc\r\n"},
        {"a=", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MxDecodeString<TMxDecoderQuotedPrintable>(c.Coded), c.Plain) << c.Coded;
}

TEST(Coders, MalformedInputIsHandledSafely) {
    // Counts below zero code nothing rather than reading before the data.
    TStringStream src("abcdef");
    EXPECT_EQ(EncodeFrom<TMxEncoderMIME>(src, -3), "");
    EXPECT_EQ(src.GetPosition(), 0);
    // More bytes than one UUE line can count are refused, nothing read.
    TStringStream uueSrc(AnsiString(100, 'q'));
    try {
        EncodeFrom<TMxEncoderUUE>(uueSrc, MxAllBytes);
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_NE(AnsiString(e.what()).find("63"), AnsiString::npos) << e.what();
    }
    EXPECT_EQ(uueSrc.GetPosition(), 0);
    // A count character outside the alphabet or a line shorter than its
    // count decodes what is there without reading past it.
    for (const char* line : {"M", "M86", "\x7F" "86)C", "~86)C", ""}) {
        EXPECT_NO_FATAL_FAILURE({
            try {
                MxDecodeString<TMxDecoderUUE>(line);
            } catch (const EMxException&) {
            }
        }) << line;
    }
    for (const char* word : {"=?ISO-8859-1?Q?a=E?=", "=?ISO-8859-1?B?QQ?=", "=?ISO-8859-1?B?Q*==?=",
                             "=?ISO-8859-1??x?=", "=?ISO-8859-1?Q?=", "=?ISO"})
        EXPECT_NO_THROW(DecodeHeader(word)) << word;
    for (const char* coded : {"=", "==", "=4", "a=4", "=\r", "=2"})
        EXPECT_NO_THROW(MxDecodeString<TMxDecoderQuotedPrintable>(coded)) << coded;
}

} // namespace

namespace {

template <class E> std::string Enc(const std::string& s) { return MxEncodeString<E>(s); }
template <class D> std::string Dec(const std::string& s) { return MxDecodeString<D>(s); }

template <class E> std::string Refused(int count, TStream& src)
{
    E coder;
    try {
        coder.Encode(&src, count);
    } catch (const EMxException& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(Coders, ThreeToFourEncoding)
{
    const std::pair<std::string, std::string> mime[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"\xFF\xFE\xFD", "//79"},
    };
    for (const auto& [in, out] : mime) {
        EXPECT_EQ(Enc<TMxEncoderMIME>(in), out);
        EXPECT_EQ(Dec<TMxDecoderMIME>(out), in);
    }
    EXPECT_EQ(Enc<TMxEncoderMIME>(std::string(57, 'x')).size(), 76u);
    EXPECT_EQ(Enc<TMxEncoderMIME>(std::string(300, 'x')).find_first_of("\r\n"), std::string::npos);

    const std::pair<std::string, std::string> uue[] = {
        {"abc", "#86)C"}, {"a", "!80``"}, {"ab", "\"86(`"},
    };
    for (const auto& [in, out] : uue) {
        EXPECT_EQ(Enc<TMxEncoderUUE>(in), out);
        EXPECT_EQ(Dec<TMxDecoderUUE>(out), in);
    }
    const std::pair<std::string, std::string> xxe[] = {
        {"abc", "1MK7X"}, {"a", "-ME++"},
    };
    for (const auto& [in, out] : xxe) {
        EXPECT_EQ(Enc<TMxEncoderXXE>(in), out);
        EXPECT_EQ(Dec<TMxDecoderXXE>(out), in);
    }
}

TEST(Coders, EncodeTakesCountFromThePosition)
{
    TStringStream src("abcdefgh");
    src.Seek(2, TSeekOrigin::soBeginning);
    TMxEncoderMIME mime;
    EXPECT_EQ(mime.Encode(&src, 3), "Y2Rl"); // "cde"
    EXPECT_EQ(src.GetPosition(), 5);
    EXPECT_EQ(mime.Encode(&src, 6), "Zmdo"); // only "fgh" remain
    EXPECT_EQ(mime.Encode(&src, 3), "");

    for (int count : {1, 2, 4, 5}) {
        TStringStream s("abcdefgh");
        EXPECT_EQ(Refused<TMxEncoderMIME>(count, s), "Uneven size in Encode.") << count;
        EXPECT_EQ(Refused<TMxEncoderUUE>(count, s), "Uneven size in Encode.") << count;
        EXPECT_EQ(s.GetPosition(), 0) << count;
    }
}

TEST(UUE, LineLongerThanItsCountCannotBeWritten)
{
    // The count character has 64 values: a line of more bytes cannot be
    // told apart from a shorter one, so it is refused whole.
    TStringStream src(std::string(90, 'q'));
    TMxEncoderUUE uue;
    EXPECT_THROW(uue.Encode(&src), EMxException);
    EXPECT_EQ(src.GetPosition(), 0);
    src.Seek(0, TSeekOrigin::soBeginning);
    EXPECT_EQ(Dec<TMxDecoderUUE>(uue.Encode(&src, 45)), std::string(45, 'q'));
}

TEST(Coders, FourToThreeDecoding)
{
    for (const char* bad : {"a", "YQ=", "YWJjZ"}) {
        TStringStream out;
        TMxDecoderMIME d;
        try {
            d.DecodeToStream(bad, &out);
            FAIL() << bad;
        } catch (const EMxException& e) {
            EXPECT_STREQ(e.what(), "Uneven size in DecodeToStream.");
        }
    }
    TStringStream out("kept:");
    out.Seek(0, TSeekOrigin::soEnd);
    TMxDecoderMIME d;
    d.DecodeToStream("YWJj", &out);
    d.DecodeToStream("YQ==", &out);
    EXPECT_EQ(out.DataString(), "kept:abca");

    const std::pair<std::string, std::string> lines[] = {
        {"#86)C", "abc"},      // exact
        {"!80", "a"},          // short: padded
        {"!80``extra", "a"},   // long: cut
        {"#86)C   ", "abc"},   // trailing blanks
    };
    for (const auto& [line, bytes] : lines) {
        std::string got;
        EXPECT_NO_THROW(got = Dec<TMxDecoderUUE>(line)) << line;
        EXPECT_EQ(got, bytes) << line;
    }
}

TEST(QuotedPrintable, DecodingOfEveryKindOfText)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a=3Db", "a=b"},
        {"a=3db", "a=b"},
        {"a=\r\nb", "ab"},
        {"a=\nb", "ab"},
        {"a=20\r\nb", "a \r\nb"},
        {"caf=E9", "caf\xE9"},
        {"abc  \t", "abc"},
        {"abc\r\n", "abc\r\n"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Dec<TMxDecoderQuotedPrintable>(in), out) << in;
}

TEST(QuotedPrintable, RoundTripsEveryByte)
{
    std::mt19937 rng(7);
    std::vector<std::string> inputs = {
        "ends with a space ", "ends with a tab\t", "space before break \r\nnext", " ", "\t\t",
        std::string(8191, 'a') + " \r\nb",   // a blank that closes a read block
        std::string(8191, 'a') + "\t\nb",
        std::string(71, 'a') + " " + std::string(10, 'b'),
        ".", "\r\n.\r\n", std::string(200, '='),
    };
    for (int n = 0; n < 20; ++n) {
        std::string s;
        const int len = static_cast<int>(rng() % 400);
        for (int i = 0; i < len; ++i) {
            const unsigned r = rng() % 10;
            s += r < 2 ? ' ' : r < 3 ? '\r' : r < 4 ? '\n' : static_cast<char>(rng() % 256);
        }
        inputs.push_back(s);
    }
    for (const auto& in : inputs) {
        const std::string coded = Enc<TMxEncoderQuotedPrintable>(in);
        // Lines of the coded text: at most 76 characters, no blank before a
        // line end (a mail relay may strip it).
        for (const std::string& line : CrLfPieces(coded)) {
            EXPECT_LE(line.size(), 76u);
            if (!line.empty()) EXPECT_TRUE(line.back() != ' ' && line.back() != '\t') << line;
        }
        // Bare CR and LF are not line ends for the coded text; only the
        // CR LF pairs of the input need to come back as they were.
        if (in.find_first_of("\r\n") == std::string::npos || in.find("\r\n") != std::string::npos) {
            bool bare = false;
            for (size_t i = 0; i < in.size(); ++i) {
                if (in[i] == '\r' && (i + 1 >= in.size() || in[i + 1] != '\n')) bare = true;
                if (in[i] == '\n' && (i == 0 || in[i - 1] != '\r')) bare = true;
            }
            if (!bare) EXPECT_EQ(Dec<TMxDecoderQuotedPrintable>(coded), in) << "[" << in.substr(0, 40) << "]";
        }
    }
}

TEST(Coders, AnyInputDecodesOrIsRefusedCleanly)
{
    std::mt19937 rng(11);
    const std::string pieces[] = {"=", "?", "=?", "?=", "=?ISO-8859-1?Q?", "=?ISO-2022-JP?B?", "\x1B$B",
                                  "\x1B(B", "_", "=3", "=\r\n", "\r", "\n", " ", "\t", "A", "~", "`",
                                  "\x82", "\xFF", "\0", "M", "h", "#"};
    for (int n = 0; n < 400; ++n) {
        std::string s;
        const int len = static_cast<int>(rng() % 24);
        for (int i = 0; i < len; ++i) s += pieces[rng() % std::size(pieces)];
        EXPECT_NO_THROW(DecodeHeader(s));
        EXPECT_NO_THROW(Iso2022JpToShiftJis(s));
        EXPECT_NO_THROW(ShiftJisToIso2022Jp(s));
        EXPECT_NO_THROW(Dec<TMxDecoderQuotedPrintable>(s));
        for (auto decode : {&Dec<TMxDecoderMIME>, &Dec<TMxDecoderUUE>, &Dec<TMxDecoderXXE>}) {
            try {
                decode(s);
            } catch (const EMxException&) {
            }
        }
        EXPECT_NO_THROW(EncodeHeader(s, MxAddressSpecials, 'Q', "ISO-8859-1", TMxTransfer::bit8));
        EXPECT_NO_THROW(EncodeHeader(s, "", 'B', "ISO-2022-JP", TMxTransfer::iso2022jp));
    }
}

TEST(Coders, ByteOutsideTheAlphabetIsNamed)
{
    TMxDecoderMIME d;
    TStringStream out;
    try {
        d.DecodeToStream("YW*j", &out);
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_NE(std::string(e.what()).find("42"), std::string::npos) << e.what();
    }
    EXPECT_EQ(out.DataString(), "");
}

TEST(QuotedPrintable, CodesOnlyTheCountGiven)
{
    TStringStream src("a=cdef");
    TMxEncoderQuotedPrintable qp;
    EXPECT_EQ(qp.Encode(&src, 3), "a=3Dc");
    EXPECT_EQ(src.GetPosition(), 3);
    EXPECT_EQ(qp.Encode(&src), "def");
}

TEST(QuotedPrintable, SoftBreakPaddedByARelayStillJoinsTheLines)
{
    const std::pair<std::string, std::string> cases[] = {
        {"abc= \r\ndef", "abcdef"},
        {"abc=\t \r\ndef", "abcdef"},
        {"abc= \ndef", "abcdef"},
        {"abc=  ", "abc"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Dec<TMxDecoderQuotedPrintable>(in), out) << in;
}

} // namespace

namespace {

template <class T> AnsiString EncodeCount(const AnsiString& AIn, int ACount, int ASkip = 0) {
    TStringStream src(AIn);
    src.Seek(ASkip, soBeginning);
    T coder;
    return coder.Encode(&src, ACount);
}

template <class T> AnsiString DecodeAppended(const AnsiString& AIn) {
    TStringStream dest("xy");
    dest.Seek(0, soEnd);
    T coder;
    coder.DecodeToStream(AIn, &dest);
    return dest.DataString();
}

} // namespace

TEST(Coders, ThreeToFourEncodingTable) {
    struct Case {
        const char* what;
        AnsiString got;
        AnsiString want;
    };
    const AnsiString b57(57, 'z');
    const Case cases[] = {
        {"base64 one byte", MxEncodeString<TMxEncoderMIME>("A"), "QQ=="},
        {"base64 two bytes", MxEncodeString<TMxEncoderMIME>("AB"), "QUI="},
        {"base64 three bytes", MxEncodeString<TMxEncoderMIME>("ABC"), "QUJD"},
        {"base64 empty", MxEncodeString<TMxEncoderMIME>(""), ""},
        {"base64 high bytes", MxEncodeString<TMxEncoderMIME>(AnsiString("\xff\xfe\x00\x00", 4)),
         "//4AAA=="},
        {"count past the end codes what remains", EncodeCount<TMxEncoderMIME>("ABCD", 6), "QUJDRA=="},
        {"count from the position", EncodeCount<TMxEncoderMIME>("xABC", 3, 1), "QUJD"},
        {"nothing remains", EncodeCount<TMxEncoderMIME>("ABC", 3, 3), ""},
        {"zero count", EncodeCount<TMxEncoderMIME>("ABC", 0), ""},
        {"negative count", EncodeCount<TMxEncoderMIME>("ABC", -3), ""},
        {"negative count, quoted-printable", EncodeCount<TMxEncoderQuotedPrintable>("ABC", -1), ""},
        {"uue line", MxEncodeString<TMxEncoderUUE>("Cat"), "#0V%T"},
        {"uue one byte", MxEncodeString<TMxEncoderUUE>("C"), "!0P``"},
        {"xxe one byte", MxEncodeString<TMxEncoderXXE>("C"), "-Ek++"},
        {"uue zero bits use the grave accent", MxEncodeString<TMxEncoderUUE>(AnsiString(3, '\0')),
         "#````"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    const AnsiString line57 = MxEncodeString<TMxEncoderMIME>(b57);
    EXPECT_EQ(line57.size(), 76u);
    EXPECT_EQ(MxDecodeString<TMxDecoderMIME>(line57), b57);

    const AnsiString uue45 = MxEncodeString<TMxEncoderUUE>(AnsiString(45, 'q'));
    ASSERT_EQ(uue45.size(), 61u);
    EXPECT_EQ(uue45[0], 'M');
    const AnsiString xxe45 = MxEncodeString<TMxEncoderXXE>(AnsiString(45, 'q'));
    ASSERT_EQ(xxe45.size(), 61u);
    EXPECT_EQ(xxe45[0], 'h');
}

TEST(Coders, UnevenSizesAreRefusedByName) {
    EXPECT_EQ(ErrorMessageOf([] { EncodeCount<TMxEncoderMIME>("ABCD", 4); }), "Uneven size in Encode.");
    EXPECT_EQ(ErrorMessageOf([] { MxDecodeString<TMxDecoderMIME>("QUJ"); }),
              "Uneven size in DecodeToStream.");
}

TEST(Coders, FourToThreeDecodingTable) {
    struct Case {
        const char* what;
        AnsiString got;
        AnsiString want;
    };
    const Case cases[] = {
        {"two fills", DecodeAppended<TMxDecoderMIME>("QQ=="), "xyA"},
        {"one fill", DecodeAppended<TMxDecoderMIME>("QUI="), "xyAB"},
        {"no fill", DecodeAppended<TMxDecoderMIME>("QUJD"), "xyABC"},
        {"empty", DecodeAppended<TMxDecoderMIME>(""), "xy"},
        {"uue line", DecodeAppended<TMxDecoderUUE>("#0V%T"), "xyCat"},
        {"uue one byte", DecodeAppended<TMxDecoderUUE>("!0P``"), "xyC"},
        {"uue short line padded", DecodeAppended<TMxDecoderUUE>("!0P"), "xyC"},
        {"uue long line cut", DecodeAppended<TMxDecoderUUE>("!0P``#0V%T"), "xyC"},
        {"uue spaces read as grave accents", DecodeAppended<TMxDecoderUUE>("#    "),
         AnsiString("xy") + AnsiString(3, '\0')},
        {"uue zero count", DecodeAppended<TMxDecoderUUE>("`"), "xy"},
        {"xxe one byte", DecodeAppended<TMxDecoderXXE>("-Ek++"), "xyC"},
        {"xxe two bytes", DecodeAppended<TMxDecoderXXE>(MxEncodeString<TMxEncoderXXE>("Ca")), "xyCa"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    // Every length of line round-trips through both line coders.
    for (int n = 0; n <= 63; ++n) {
        AnsiString bytes;
        for (int i = 0; i < n; ++i) bytes += static_cast<char>(i * 37 + n);
        EXPECT_EQ(MxDecodeString<TMxDecoderUUE>(MxEncodeString<TMxEncoderUUE>(bytes)), bytes) << n;
        EXPECT_EQ(MxDecodeString<TMxDecoderXXE>(MxEncodeString<TMxEncoderXXE>(bytes)), bytes) << n;
    }
}

TEST(QuotedPrintable, DecodingTable) {
    struct Case {
        const char* what;
        AnsiString in;
        AnsiString want;
    };
    const Case cases[] = {
        {"equals coded", "a=3Db", "a=b"},
        {"lower-case hex", "caf=e9", "caf\xe9"},
        {"soft break CR LF", "ab=\r\ncd", "abcd"},
        {"soft break LF", "ab=\ncd", "abcd"},
        {"soft break with blanks after it", "ab= \t\r\ncd", "abcd"},
        {"coded line ends", "a=0D=0Ab", "a\r\nb"},
        {"coded space before CR LF", "a=20\r\nb", "a \r\nb"},
        {"trailing blanks at the end", "abc \t ", "abc"},
        {"hard break kept", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"one hex digit at the end", "a=4", "a\x04"},
        {"equals at the very end", "ab=", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(MxDecodeString<TMxDecoderQuotedPrintable>(c.in), c.want) << c.what;

    // And the decoder appends to what the stream holds.
    EXPECT_EQ(DecodeAppended<TMxDecoderQuotedPrintable>("=41"), "xyA");

    // Any bytes survive a round trip.
    AnsiString all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    all += " \r\n.x\t\r\n" + AnsiString(200, 'w') + " ";
    // A blank that ends one read block before a line break in the next.
    all += AnsiString(8192 - all.size() % 8192 - 1, 'k') + " \r\nend";
    EXPECT_EQ(MxDecodeString<TMxDecoderQuotedPrintable>(MxEncodeString<TMxEncoderQuotedPrintable>(all)), all);
}

TEST(Coders, MalformedInputIsRefusedOrPassedSafely) {
    // Each input either decodes or raises EMxException; none reads past its
    // end or lets another error through.
    const AnsiString inputs[] = {"====", "QQ==QUJD", "QUJ\xe9", AnsiString("QU\0D", 4), "~abc", "M", "`", " ",
                                 "\xff\xff\xff\xff", "=", "==", "=\r", "=4", "=G", "=\r\n\r\n", ""};
    for (const AnsiString& in : inputs) {
        for (int coder = 0; coder < 4; ++coder) {
            try {
                switch (coder) {
                case 0: MxDecodeString<TMxDecoderMIME>(in); break;
                case 1: MxDecodeString<TMxDecoderUUE>(in); break;
                case 2: MxDecodeString<TMxDecoderXXE>(in); break;
                default: MxDecodeString<TMxDecoderQuotedPrintable>(in); break;
                }
            } catch (const EMxException&) {
            }
        }
    }
    // A character outside the alphabet is named, not decoded as garbage.
    EXPECT_NE(ErrorMessageOf([] { MxDecodeString<TMxDecoderMIME>("QU*D"); }), "(no error)");
    EXPECT_NE(ErrorMessageOf([] { MxDecodeString<TMxDecoderUUE>("~abc"); }), "(no error)");

    const AnsiString headers[] = {"=?", "=?ISO-8859-1?", "=?ISO-8859-1?Q?", "=?ISO-8859-1?Q??=",
                                  "=?ISO-8859-1?B?QUJ?=", "=?ISO-8859-1?Q?a=4?=", "=?ISO-8859-1?B?*?=",
                                  "=?ISO-2022-JP?B?GyRC?=", "=?ISO-8859-1?X?abc?= tail", "=?=?ISO-8859-1?Q?a?="};
    for (const AnsiString& in : headers) DecodeHeader(in);
    EXPECT_NE(DecodeHeader("=?ISO-8859-1?X?abc?= tail").find(" tail"), AnsiString::npos);
}

TEST(Coders, AddressListAndCountedQuotedPrintable) {
    TMxEMailAddressList list;
    list.Add()->SetAddress("a@b.c");
    TMxEMailAddressItem* second = list.Add();
    second->SetAddress("d@e.f");
    second->SetName("D E");
    EXPECT_EQ(EncodeAddressList(list, 'Q', "ISO-8859-1", TMxTransfer::bit8), "a@b.c, \"D E\" <d@e.f>");

    // Quoted-printable codes only the bytes asked for and leaves the rest.
    TStringStream src("ab=cdef");
    TMxEncoderQuotedPrintable coder;
    EXPECT_EQ(coder.Encode(&src, 3), "ab=3D");
    EXPECT_EQ(coder.Encode(&src), "cdef");
}

TEST(Coders, RandomTextsRoundTripWithinLineLimits) {
    std::mt19937 rng(62);
    const char pool[] = {'a', ' ', '\t', '\r', '\n', '.', '=', '?', '_', '\xe9', '\0', 'Z'};
    for (int round = 0; round < 300; ++round) {
        AnsiString text;
        const int length = static_cast<int>(rng() % 300);
        for (int i = 0; i < length; ++i) text += pool[rng() % sizeof(pool)];
        const AnsiString qp = MxEncodeString<TMxEncoderQuotedPrintable>(text);
        EXPECT_EQ(MxDecodeString<TMxDecoderQuotedPrintable>(qp), text) << round;
        for (const std::string& line : CrLfPieces(qp)) EXPECT_LE(line.size(), 76u) << round;
        for (char letter : {'Q', 'B'}) {
            const AnsiString header = EncodeHeader(text, "", letter, "ISO-8859-1", TMxTransfer::bit8);
            AnsiString want = text;
            EXPECT_EQ(DecodeHeader(header), AnsiString(want.begin(), std::remove(want.begin(), want.end(), '\0')))
                << round << letter;
        }
    }
}

TEST(UUE, LineCodersNeverWriteACountOutsideTheAlphabet) {
    // A UUE or XXE line holds at most 63 bytes: more is refused, never coded
    // with a count character that reads back as something else.
    EXPECT_NE(ErrorMessageOf([] { MxEncodeString<TMxEncoderUUE>(AnsiString(100, 'x')); }), "(no error)");
    EXPECT_NE(ErrorMessageOf([] { MxEncodeString<TMxEncoderXXE>(AnsiString(66, 'x')); }), "(no error)");
    EXPECT_EQ(MxEncodeString<TMxEncoderUUE>(AnsiString(63, 'x'))[0], '_');
}
