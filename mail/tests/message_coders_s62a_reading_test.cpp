// The message-level coders read through their public calls: the encoder
// registry, attachment bodies in MIME, UUE and XXE, the multipart type and
// its boundaries, and the readers of MIME parts and UUE blocks.
#include "MessageCoding.h"
#include "mail/MxCoder3to4.h"
#include "mail/MxExceptions.h"
#include "mail/MxMessage.h"
#include "mail/MxMessageCoder.h"
#include "mail/MxMessageCoderMIME.h"
#include "mail/MxMessageCoderUUE.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <unistd.h>

using namespace mail;
using mailtest::EncodeAttachment;

namespace {

// Builds n bytes where byte i is (i * 37 + 11) mod 256, for example 11, 48, 85 for i = 0, 1, 2.
// Because 37 is odd, any 256 bytes in a row take every byte value once, so the coders see control
// bytes, high bytes and zero, not just text.
AnsiString SampleBytes(int n) {
    AnsiString s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>((i * 37 + 11) & 0xFF);
    return s;
}

// Reads a part the way the message client does: find its decoder by the
// starting line, read its header, decode its body.
struct PartRead {
    // The decoder CheckForStart chose for the start line; null when the line starts no part, and
    // then the other fields keep their defaults.
    std::unique_ptr<TMxMessageDecoder> Decoder;
    // What DecodeBody returned for the part that follows; null when no further part starts.
    std::unique_ptr<TMxMessageDecoder> Next;
    AnsiString Data;
    // Set by DecodeBody when the message end is reached inside this part.
    bool MsgEnd = false;
};

// Calls follow the client's order: CheckForStart picks the decoder, then SetSource, then
// ReadPartHeader, then DecodeBody. The header must be read first, because it decides the kind, the
// file name and how the body is decoded.
PartRead ReadPart(TMxMessage& msg, const AnsiString& startLine, TStringStream& source) {
    PartRead r;
    r.Decoder = TMxMessageDecoderList::CheckForStart(&msg, startLine);
    if (!r.Decoder) return r;
    r.Decoder->SetSource(&source, false);
    r.Decoder->ReadPartHeader();
    TStringStream dest;
    // The decoded body goes to dest, and the decoder for the next part, if any, comes back.
    r.Next = r.Decoder->DecodeBody(&dest, r.MsgEnd);
    r.Data = dest.DataString();
    return r;
}

// The registry finds "uue" as well as "UUE", so names are matched without regard to case; an
// unknown name throws, with the name in the message.
TEST(MessageCodersReading, Registry) {
    for (const char* name : {"MIME", "uue", "XXE"})
        EXPECT_NE(TMxMessageEncoderList::FindEncoder(name), nullptr) << name;
    try {
        TMxMessageEncoderList::FindEncoder("NOPE");
        // Reached only when FindEncoder returned instead of throwing.
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Message encoder not found: NOPE");
    }
}

// 100 bytes of base64 make 136 characters: a 76-character line holds 57 bytes, and the other 43
// bytes make 14 full groups plus one byte, padded as "xx==", which is 60 characters.
TEST(MessageCodersReading, AttachmentBodies) {
    const AnsiString data = SampleBytes(100);
    const AnsiString mime = EncodeAttachment("MIME", data);
    const AnsiString line1 = mime.substr(0, mime.find("\r\n"));
    // The second line starts after the 76 characters and CRLF of the first line, at offset 78, and
    // its last two characters, the final CRLF, are dropped: 140 - 78 - 2 = 60.
    const AnsiString line2 = mime.substr(78, mime.size() - 78 - 2);
    EXPECT_EQ(line1.size(), 76u);
    EXPECT_EQ(line2.size(), 60u);
    EXPECT_EQ(line2.substr(58), "==");
    EXPECT_EQ(mime.substr(mime.size() - 2), "\r\n");
    // With the line breaks taken out, the two lines decode back to the original bytes.
    EXPECT_EQ(MxDecodeString<TMxDecoderMIME>(line1 + line2), data);
    // No data gives no lines at all, not even a CRLF.
    EXPECT_EQ(EncodeAttachment("MIME", ""), "");

    // An empty block is the begin line, the zero-length line, which is "`" in UUE and "+" in XXE,
    // and "end".
    EXPECT_EQ(EncodeAttachment("UUE", "", "empty.txt"), "begin 660 empty.txt\r\n`\r\nend\r\n");
    EXPECT_EQ(EncodeAttachment("XXE", "", "empty.txt"), "begin 660 empty.txt\r\n+\r\nend\r\n");
    const AnsiString uue = EncodeAttachment("UUE", data, "d.bin");
    // The mode is 660, and the first data line leads with "M", the UUE length character for a full
    // line of 45 bytes.
    EXPECT_EQ(uue.rfind("begin 660 d.bin\r\nM", 0), 0u);
    // The 17-character begin line is skipped. A full line is 61 characters: the length character
    // and 60 for the 45 bytes. The line is checked against the plain encoder's output for the same
    // 45 bytes, from its second character on.
    EXPECT_EQ(uue.substr(17, 61),
              "M" + MxEncodeString<TMxEncoderUUE>(data.substr(0, 45)).substr(1));
    // 100 bytes make lines of 45, 45 and 10 bytes; the zero-length line and "end" then close the
    // block.
    EXPECT_EQ(uue.substr(uue.size() - 10), "\r\n`\r\nend\r\n");
    // With no name given, the begin line is 15 characters, and the first data line leads with "h",
    // the XXE length character for 45 bytes.
    EXPECT_EQ(EncodeAttachment("XXE", data).find("\r\nh"), 15u);
}

// An attachment read from a file encodes with the encoding set on its message; for each encoding
// the output must match encoding the same bytes directly under the name in AttachmentName, not
// under the temporary path.
TEST(MessageCodersReading, AttachmentWritesItsFileWithTheMessagesEncoder) {
    // mkstemp replaces the XXXXXX in place and opens the new file.
    char path[] = "/tmp/s62a_dataXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const AnsiString data = SampleBytes(50);
    ASSERT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    close(fd);
    const struct {
        const char* Encoding;
        AnsiString Start;
    } cases[] = {{"MIME", MxEncodeString<TMxEncoderMIME>(data) + "\r\n"},
                 {"UUE", "begin 660 report.bin\r\n"},
                 {"XXE", "begin 660 report.bin\r\n"}};
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.SetAttachmentEncoding(c.Encoding);
        // The part is created on the message's part list, which is how it picks up the message's
        // encoding.
        auto* part = new TMxAttachment(msg.Parts(), path);
        part->AttachmentName = "report.bin";
        TStringStream out;
        part->Encode(&out);
        EXPECT_EQ(out.DataString().rfind(c.Start, 0), 0u) << c.Encoding << out.DataString();
        EXPECT_EQ(out.DataString(), EncodeAttachment(c.Encoding, data, "report.bin")) << c.Encoding;
    }
    // A data file that cannot be opened is an error, not an empty part.
    TMxMessage msg;
    // A path that cannot be opened makes Encode throw, not write an empty part.
    auto* missing = new TMxAttachment(msg.Parts(), "/nonexistent/file.bin");
    TStringStream out;
    EXPECT_ANY_THROW(missing->Encode(&out));
    unlink(path);
}

// For every seed a boundary has a fixed shape: a 34-character base with one "=_" and letters or
// digits everywhere else. The alternative boundary adds one lowercase letter in front, and the
// related boundary adds one uppercase letter in front of that.
TEST(MessageCodersReading, MultipartTypeAndBoundaries) {
    for (std::uint32_t seed : {0u, 1u, 7u, 12345u, 0xFFFFFFFFu}) {
        const TMxBoundaries b = MakeMIMEBoundaries(seed);
        ASSERT_EQ(b.Base.size(), 34u);
        const std::size_t at = b.Base.find("=_");
        EXPECT_NE(at, AnsiString::npos);
        for (std::size_t i = 0; i < b.Base.size(); ++i)
            if (i != at && i != at + 1)
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(b.Base[i]))) << b.Base;
        EXPECT_EQ(b.Alternative.size(), 35u);
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(b.Alternative[0])));
        EXPECT_EQ(b.Alternative.substr(1), b.Base);
        EXPECT_EQ(b.Related.size(), 36u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(b.Related[0])));
        EXPECT_EQ(b.Related.substr(1), b.Alternative);
    }
    // Different seeds give different bases.
    EXPECT_NE(MakeMIMEBoundaries(1).Base, MakeMIMEBoundaries(2).Base);

    // The boundaries the run actually uses, which BuildHeaders must quote.
    const TMxBoundaries& run = MIMEBoundaries();
    const struct {
        bool Text;
        int Attachments;
        bool Related;
        AnsiString Type;
    } cases[] = {
        {false, 0, false, "text/plain"},
        {true, 0, false, "multipart/alternative; boundary=\"" + run.Base + "\""},
        {true, 1, false, "multipart/mixed; boundary=\"" + run.Base + "\""},
        {false, 2, true,
         "multipart/related; type=\"multipart/alternative\"; boundary=\"" + run.Related + "\""},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.ContentType = "text/plain";
        if (c.Text) new TMxText(msg.Parts());
        for (int i = 0; i < c.Attachments; ++i)
            new TMxAttachment(msg.Parts(), "/tmp/none.bin");
        if (c.Related) msg.Parts()->Items(0)->SetContentID("<id>");
        // BuildHeaders rewrites msg.ContentType as well as returning the headers.
        auto h = msg.BuildHeaders();
        EXPECT_EQ(msg.ContentType, c.Type);
        // The header is checked only when the message has parts; in the plain case only
        // ContentType is checked.
        if (c.Text || c.Attachments > 0) EXPECT_EQ(h->ValueOf("Content-Type"), c.Type);
    }
}

// A boundary line is matched without regard to case, and it needs a pushed boundary. An ordinary
// line starts a MIME part only under base64 or quoted-printable. A UUE begin line needs a
// three-digit mode that is not 000 and a file name, which may hold spaces, and "BEGIN" is
// accepted.
TEST(MessageCodersReading, PartStarts) {
    const struct {
        const char* Boundary;
        const char* Transfer;
        const char* Line;
        const char* Decoder; // class name, "" for none
        const char* FileName;
    } cases[] = {
        {"", "", "--b", "", ""},
        {"b", "", "--B", "TMxMessageDecoderMIME", ""},
        {"b", "", "plain text", "", ""},
        {"b", "base64", "YWJj", "TMxMessageDecoderMIME", ""},
        {"b", "Quoted-Printable", "x", "TMxMessageDecoderMIME", ""},
        {"", "", "begin 644 f.txt", "TMxMessageDecoderUUE", "f.txt"},
        {"", "", "BEGIN 600 My File.txt", "TMxMessageDecoderUUE", "My File.txt"},
        {"", "", "begin 000 f.txt", "", ""},
        {"", "", "begin 64 f.txt", "", ""},
        {"", "", "begin abc f.txt", "", ""},
        {"", "", "begin 644", "", ""},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        if (*c.Boundary) msg.BoundaryStack()->Push(c.Boundary);
        msg.ContentTransferEncoding = c.Transfer;
        auto d = TMxMessageDecoderList::CheckForStart(&msg, c.Line);
        // The decoder is identified by class name, which is empty when no decoder was returned.
        EXPECT_EQ(d ? d->ClassName() : AnsiString(), c.Decoder) << c.Line;
        if (!d) continue;
        EXPECT_EQ(d->PartFileName, c.FileName) << c.Line;
        if (*c.FileName) EXPECT_EQ(d->PartKind, TMxPartKind::pkAttachment);
    }
}

// Each case reads one part after "--b". It covers a folded header, a doubled leading dot, blank
// lines inside base64, a quoted file name folded with a tab, a name taken from Content-Type,
// quoted-printable soft breaks, an encoded-word file name, and octet-stream with no encoding. The
// CRLF just before a delimiter never belongs to the data.
TEST(MessageCodersReading, MimePartsAreRead) {
    const struct {
        const char* Source;
        TMxPartKind Kind;
        const char* FileName;
        const char* Data;
        bool Next;
        bool MsgEnd;
    } cases[] = {
        {"Content-Type: text/plain;\r\n charset=x\r\n\r\nline one\r\n..dot\r\n--b--\r\n",
         TMxPartKind::pkText, "", "line one\r\n.dot", false, false},
        {"Content-Type: application/pdf\r\nContent-Disposition: attachment;\r\n\tfilename=\"a "
         "b.pdf\"\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\nYWJj\r\n\r\nZGVm\r\n--b\r\n",
         TMxPartKind::pkAttachment, "a b.pdf", "abcdef", true, false},
        {"Content-Type: image/png; name=logo.png\r\nContent-Transfer-Encoding: "
         "BASE64\r\n\r\nYQ==\r\n.\r\n",
         TMxPartKind::pkAttachment, "logo.png", "a", false, true},
        {"Content-Type: text/html\r\nContent-Transfer-Encoding: "
         "quoted-printable\r\n\r\ncaf=E9=\r\nx=3D\r\n--b--\r\n",
         TMxPartKind::pkText, "", "caf\xE9x=", false, false},
        {"Content-Type: text/plain\r\nContent-Disposition: attachment; "
         "filename==?ISO-8859-1?Q?caf=E9.txt?=\r\n\r\nz\r\n--b--\r\n",
         TMxPartKind::pkAttachment, "caf\xE9.txt", "z", false, false},
        {"Content-Type: application/octet-stream\r\n\r\nq\r\n--b--\r\n", TMxPartKind::pkAttachment,
         "", "q", false, false},
        // Blanks a relay left at the end of a base64 line are not data.
        {"Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n\r\nYWJj "
         "\t\r\n--b--\r\n",
         TMxPartKind::pkAttachment, "", "abc", false, false},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.BoundaryStack()->Push("b");
        TStringStream source(c.Source);
        PartRead r = ReadPart(msg, "--b", source);
        ASSERT_TRUE(r.Decoder) << c.Source;
        EXPECT_EQ(r.Decoder->PartKind, c.Kind) << c.Source;
        EXPECT_EQ(r.Decoder->PartFileName, c.FileName) << c.Source;
        EXPECT_EQ(r.Data, c.Data) << c.Source;
        // Next is set only when a delimiter other than the closing one follows; the "." line
        // instead sets MsgEnd.
        EXPECT_EQ(r.Next != nullptr, c.Next) << c.Source;
        EXPECT_EQ(r.MsgEnd, c.MsgEnd) << c.Source;
        // The closing boundary leaves the multipart.
        const bool closed = AnsiString(c.Source).find("--b--") != AnsiString::npos;
        EXPECT_EQ(msg.BoundaryStack()->Count(), closed ? 0 : 1) << c.Source;
    }
}

// A part whose type is multipart pushes its own boundary: the decoder and the stack both hold
// "Inner=_1". The preamble is skipped, and the inner delimiter yields the next decoder. A
// multipart/alternative part counts as text.
TEST(MessageCodersReading, NestedMultipartAndWholeBody) {
    TMxMessage msg;
    msg.BoundaryStack()->Push("outer");
    TStringStream source(
        "Content-Type: multipart/alternative; boundary=\"Inner=_1\"\r\n\r\npreamble\r\n"
        "--Inner=_1\r\n");
    PartRead r = ReadPart(msg, "--outer", source);
    auto* mime = dynamic_cast<TMxMessageDecoderMIME*>(r.Decoder.get());
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->Boundary, "Inner=_1");
    EXPECT_EQ(msg.BoundaryStack()->Boundary(), "Inner=_1");
    EXPECT_EQ(r.Decoder->PartKind, TMxPartKind::pkText);
    ASSERT_NE(r.Next, nullptr);

    // A message whose whole body is one coded part.
    TMxMessage whole;
    whole.BoundaryStack()->Push("x");
    whole.ContentTransferEncoding = "base64";
    whole.ContentType = "application/pdf; name=\"r.pdf\"";
    TStringStream body("ZGVm\r\n.\r\n");
    PartRead w = ReadPart(whole, "YWJj", body);
    ASSERT_TRUE(w.Decoder);
    EXPECT_EQ(w.Decoder->PartKind, TMxPartKind::pkAttachment);
    EXPECT_EQ(w.Decoder->PartFileName, "r.pdf");
    EXPECT_EQ(w.Data, "abcdef");
    EXPECT_TRUE(w.MsgEnd);
}

// For each size the begin line becomes the start line and the rest is the source. Sizes 45 and 90
// fill whole lines, and 100 ends with a 10-byte line. Blocks under 45 bytes give the scheme check
// only a short line or just the zero-length line.
TEST(MessageCodersReading, UueBlocksAreRead) {
    const struct {
        int Size;
        const char* Encoder;
    } cases[] = {{100, "UUE"},
                 {45, "UUE"},
                 {100, "XXE"},
                 {90, "XXE"},
                 // Under 45 bytes no full line leads the block.
                 {10, "UUE"},
                 {0, "UUE"},
                 {24, "XXE"},
                 {1, "XXE"},
                 {0, "XXE"}};
    for (const auto& c : cases) {
        const AnsiString data = SampleBytes(c.Size);
        const AnsiString coded = EncodeAttachment(c.Encoder, data, "d.bin");
        // The offset just past the begin line's CRLF.
        const std::size_t first = coded.find("\r\n") + 2;
        TMxMessage msg;
        // "after" follows "end", so Data, Next and MsgEnd show that reading stops at "end".
        TStringStream source(coded.substr(first) + "after\r\n");
        PartRead r = ReadPart(msg, coded.substr(0, first - 2), source);
        ASSERT_TRUE(r.Decoder) << c.Encoder << c.Size;
        EXPECT_EQ(r.Decoder->PartFileName, "d.bin");
        EXPECT_EQ(r.Data, data) << c.Encoder << c.Size;
        EXPECT_FALSE(r.Next);
        EXPECT_FALSE(r.MsgEnd);
    }

    TMxMessage msg;
    // A first line that fits neither UUE nor XXE is refused with an exception, not read as data.
    TStringStream bad("this is not uue\r\nend\r\n");
    try {
        ReadPart(msg, "begin 644 x", bad);
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Unrecognized UUE encoding scheme.");
    }
}

} // namespace
