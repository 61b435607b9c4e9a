/*
 * A googletest suite for the mail message coders. The encoder tests run the MIME, UUE and XXE
 * message encoders over byte strings or attachment files and check the exact line layout they
 * write. They also cover the case-insensitive encoder registry, MIME boundary generation and the
 * multipart content type the headers receive. The decoder tests follow the message client's order:
 * TMxMessageDecoderList::CheckForStart picks a MIME or UUE decoder from one line, SetSource gives
 * it the stream, ReadPartHeader classifies the part, and DecodeBody writes the bytes and may
 * return the next part's decoder, which reads on from the same stream. Every decoder shares its
 * TMxMessage's boundary stack: a nested multipart pushes its boundary and a closing boundary pops
 * it.
 */
#include "ErrorMessage.h"
#include "MessageCheck.h"
#include "MessageCoding.h"
#include "MessagePeer.h"
#include "RandomData.h"
#include "Reference.h"
#include "TextLines.h"
#include "mail/MxCoder3to4.h"
#include "mail/MxExceptions.h"
#include "mail/MxMessage.h"
#include "mail/MxMessageClient.h"
#include "mail/MxMessageCoder.h"
#include "mail/MxMessageCoderMIME.h"
#include "mail/MxMessageCoderUUE.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace mail;
using mailtest::CheckMessage;
using mailtest::ToHex;
using mailtest::RandomBytes;
using mailtest::EncodeAttachment;
using mailtest::PartRun;
using mailtest::RunPart;
using mailtest::TerminatedLines;
using mailtest::ErrorMessageOf;

namespace {

// TStringList::SetText splits the text at its line ends, so each returned line carries no CR or
// LF. The length checks below, such as 76 for a full base64 line, rely on that.
std::vector<AnsiString> ListLines(const AnsiString& AText) {
    TStringList list;
    list.SetText(AText);
    std::vector<AnsiString> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// Returns everything the encoder wrote for AData. The source is left at its end on purpose: an
// encoder that read only from the current position would write nothing, and every comparison that
// uses this helper would fail.
AnsiString Encode(TMxMessageEncoder& AEncoder, const std::string& AData) {
    TStringStream source(AData), dest;
    source.Seek(0, soEnd); // the encoder starts from the beginning itself
    AEncoder.EncodeStream(&source, &dest);
    return dest.DataString();
}

// A decoder reading from a text, as the message client gives it the
// connection.
template <class D> struct Reading {
    // The decoder is bound to AMsg, so it sees that message's boundary stack and transfer
    // encoding. It receives a fresh heap stream over AText through the one-argument SetSource, so
    // the tests can call ReadPartHeader and DecodeBody without going through CheckForStart.
    Reading(TMxMessage& AMsg, const AnsiString& AText) : Decoder(&AMsg) {
        Decoder.SetSource(new TStringStream(AText));
    }
    // The decoder under test. D decides whether MIME or UUE rules are applied to the text.
    D Decoder;
};

} // namespace

// Worked layout: 100 bytes encode to 136 base64 characters. 57 bytes fill one 76-character line,
// which leaves 43 bytes. Those make 15 groups, or 60 characters, and because 43 = 14*3 + 1 the
// last group holds one byte and ends in "==".
TEST(MxMessageEncoderMIME, FiftySevenBytesALine) {
    TMxMessageEncoderMIME encoder;
    const std::vector<AnsiString> lines = ListLines(Encode(encoder, RandomBytes(100)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 76u);
    EXPECT_EQ(lines[1].size(), 60u);
    EXPECT_EQ(lines[1].substr(58), "==");
    // RandomBytes(100) must return the same bytes on both calls. Joining the two lines must then
    // give exactly the plain string encoding, which shows the message encoder only adds line
    // breaks.
    EXPECT_EQ(lines[0] + lines[1], MxEncodeString<TMxEncoderMIME>(RandomBytes(100)));
    // Empty input gives empty output: no blank line and no stray line end.
    EXPECT_EQ(Encode(encoder, ""), "");
}

TEST(MxMessageEncoderUUE, BlocksAsPythonReadsThem) {
    TMxMessageEncoderUUE uue;
    uue.PartFileName = "empty.bin";
    // An empty UUE block is the begin line with the default mode 660, the zero-count line "`" and
    // "end". XXE writes "+" as its zero-count line, and setting ModeNumber replaces the 660.
    EXPECT_EQ(Encode(uue, ""), "begin 660 empty.bin\r\n`\r\nend\r\n");
    TMxMessageEncoderXXE xxe;
    xxe.PartFileName = "empty.bin";
    xxe.ModeNumber = 644;
    EXPECT_EQ(Encode(xxe, ""), "begin 644 empty.bin\r\n+\r\nend\r\n");

    // The sizes straddle the 45-byte full line. 1 and 14 give only a short line, 45 gives exactly
    // one full line, 46 gives one full line plus one byte, and 100 and 1000 give several full
    // lines.
    const std::vector<std::size_t> sizes = {1, 14, 45, 46, 100, 1000};
    AnsiString blocks;
    for (const std::size_t size : sizes) {
        // Seeding RandomBytes with the size gives each block its own data. The check at the end
        // regenerates the same bytes from the same seed.
        const AnsiString block = Encode(uue, RandomBytes(size, static_cast<unsigned>(size)));
        // Full lines carry 45 bytes: "M" and 60 characters.
        const std::vector<AnsiString> lines = ListLines(block);
        for (std::size_t i = 1; i <= size / 45; ++i) {
            EXPECT_EQ(lines[i][0], 'M') << size;
            EXPECT_EQ(lines[i].size(), 61u) << size;
        }
        blocks += block;
    }
    // All the blocks are joined into one text and handed to CheckMessage in "uu" mode. The test
    // expects one row per block, in order, whose first field is the hex of that block's bytes.
    const auto rows = CheckMessage(blocks, "uu");
    ASSERT_EQ(rows.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(rows[i][0], ToHex(RandomBytes(sizes[i], static_cast<unsigned>(sizes[i])))) << sizes[i];
}

// A table of which decoder CheckForStart returns for one line. The result depends on the boundary
// on top of the message's stack and on its ContentTransferEncoding.
TEST(MxMessageDecoderList, WhichDecoderALineStarts) {
    struct Case {
        AnsiString Line;
        AnsiString Boundary;
        AnsiString Transfer;
        AnsiString Decoder; // class name, empty for none
        AnsiString FileName;
    };
    // Rows in order: a begin line starts UUE only with a nonzero three-digit mode and a file name,
    // and the name may contain blanks. A boundary line starts MIME only once that boundary is
    // known, and the match ignores case. A plain line starts MIME only inside a base64 body with a
    // known boundary; the empty boundary in the last row is not enough.
    const std::vector<Case> cases = {
        {"begin 644 a.txt", "", "", "TMxMessageDecoderUUE", "a.txt"},
        {"BEGIN 600 b c.txt", "", "", "TMxMessageDecoderUUE", "b c.txt"},
        {"begin 000 a.txt", "", "", "", ""},
        {"begin 64 a.txt", "", "", "", ""},
        {"begin 644", "", "", "", ""},
        {"--Outer=_1", "", "", "", ""},
        {"--Outer=_1", "Outer=_1", "", "TMxMessageDecoderMIME", ""},
        {"--OUTER=_1", "Outer=_1", "", "TMxMessageDecoderMIME", ""},
        {"text", "Outer=_1", "", "", ""},
        {"text", "Outer=_1", "Base64", "TMxMessageDecoderMIME", ""},
        {"text", "", "base64", "", ""},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        // The boundary is pushed even when it is empty, so the stack holds an empty string in
        // those rows. Those rows expect no MIME decoder for "--Outer=_1" and none for a base64
        // line.
        msg.BoundaryStack()->Push(c.Boundary);
        msg.ContentTransferEncoding = c.Transfer;
        const auto decoder = TMxMessageDecoderList::CheckForStart(&msg, c.Line);
        // The class name is compared as text, and an empty AnsiString takes the place of the name
        // when no decoder is returned.
        EXPECT_EQ(decoder ? decoder->ClassName() : AnsiString(), c.Decoder) << c.Line;
        if (!decoder) continue;
        EXPECT_EQ(decoder->PartFileName, c.FileName) << c.Line;
    }
}

// A table for ReadPartHeader. Text types stay pkText. Other types, or an attachment disposition,
// give pkAttachment. A name or filename parameter, with encoded words decoded, supplies
// PartFileName. A nested multipart stays pkText but brings its own boundary, and a "." line leaves
// the part pkUnclassified.
TEST(MxMessageDecoderMIME, PartHeaderClassifiesThePart) {
    struct Case {
        AnsiString Header;
        TMxPartKind Kind;
        AnsiString FileName;
        AnsiString Boundary;
    };
    // Rows in order: a missing blank after the colon, an empty header (plain text) and folded
    // parameters are all accepted. In the encoded-filename row the Content-Disposition filename is
    // expected instead of the Content-Type name=x.txt. The multipart row replaces "Outer" with its
    // quoted inner boundary.
    const std::vector<Case> cases = {
        {"Content-Type: text/plain\r\n\r\n", TMxPartKind::pkText, "", "Outer"},
        {"Content-Type:text/html\r\n\r\n", TMxPartKind::pkText, "", "Outer"},
        {"\r\n", TMxPartKind::pkText, "", "Outer"},
        {"Content-Type: image/png\r\n\r\n", TMxPartKind::pkAttachment, "", "Outer"},
        {"Content-Type: text/plain\r\nContent-Disposition: attachment\r\n\r\n",
         TMxPartKind::pkAttachment, "", "Outer"},
        {"Content-Type: application/pdf;\r\n\tname=\"r.pdf\"\r\n\r\n", TMxPartKind::pkAttachment,
         "r.pdf", "Outer"},
        {"Content-Type: text/plain; name=x.txt\r\n"
         "Content-Disposition: inline; filename=\"=?UTF-8?B?w6kudHh0?=\"\r\n\r\n",
         TMxPartKind::pkAttachment, "\xc3\xa9.txt", "Outer"},
        {"Content-Type: multipart/alternative;\r\n boundary=\"In=_ner\"\r\n\r\n",
         TMxPartKind::pkText, "", "In=_ner"},
        {".\r\n", TMxPartKind::pkUnclassified, "", "Outer"},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        // Each case starts inside an "Outer" multipart. The expected boundary stays "Outer" unless
        // the header declares a nested multipart, in which case both the decoder's Boundary and
        // the top of the stack become the inner boundary.
        msg.BoundaryStack()->Push("Outer");
        Reading<TMxMessageDecoderMIME> reading(msg, c.Header);
        reading.Decoder.ReadPartHeader();
        EXPECT_EQ(reading.Decoder.PartKind, c.Kind) << c.Header;
        EXPECT_EQ(reading.Decoder.PartFileName, c.FileName) << c.Header;
        EXPECT_EQ(reading.Decoder.Boundary, c.Boundary) << c.Header;
        // The stack is checked as well as the decoder, because later lines are matched against the
        // boundary on top of the stack.
        EXPECT_EQ(msg.BoundaryStack()->Boundary(), c.Boundary) << c.Header;
    }
}

// A table for DecodeBody with the transfer encoding preset. Each row checks the decoded bytes, the
// class of the next decoder, the message-end flag and the depth of the boundary stack afterwards.
TEST(MxMessageDecoderMIME, BodyDecodingAndWhereItEnds) {
    struct Case {
        AnsiString Transfer;
        AnsiString Body;
        AnsiString Decoded;
        AnsiString Next; // class name of the next decoder, empty for none
        bool MsgEnd;
        int StackAfter;
    };
    // Trace of the first row: "a=3Db=" has a soft break and joins "c", "..d" loses its stuffed
    // dot, and "=20" becomes a blank. The line end before "--B=_1" belongs to the boundary and is
    // dropped. Base64 skips its blank line, and the closing "--B=_1--" pops the stack to 0. A 7bit
    // body ended by "." keeps its last CR LF and leaves the stack alone.
    const std::vector<Case> cases = {
        {"quoted-printable", "a=3Db=\r\nc\r\n..d =20\r\n--B=_1\r\n", "a=bc\r\n.d  ",
         "TMxMessageDecoderMIME", false, 1},
        {"base64", "aGVs\r\n\r\nbG8=\r\n--B=_1--\r\n", "hello", "", false, 0},
        {"7bit", "one\r\n..two\r\n.\r\n", "one\r\n.two\r\n", "", true, 1},
        {"", "x\r\n--b=_1\r\n", "x", "TMxMessageDecoderMIME", false, 1},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.BoundaryStack()->Push("B=_1");
        Reading<TMxMessageDecoderMIME> reading(msg, c.Body);
        // The header is stored in the same Name=Value form that ReadPartHeader produces, so
        // DecodeBody can run without a header being read.
        reading.Decoder.PartHeaderLines.Add("Content-Transfer-Encoding=" + c.Transfer);
        TStringStream dest;
        bool msgEnd = false;
        const auto next = reading.Decoder.DecodeBody(&dest, msgEnd);
        EXPECT_EQ(dest.DataString(), c.Decoded) << c.Body;
        EXPECT_EQ(next ? next->ClassName() : AnsiString(), c.Next) << c.Body;
        EXPECT_EQ(msgEnd, c.MsgEnd) << c.Body;
        EXPECT_EQ(msg.BoundaryStack()->Count(), c.StackAfter) << c.Body;
    }
}

// Two limits: a part header one line over MxMaxHeaderLines raises EMxMessageException, and a body
// that stops before any boundary or "." line raises EMxEndOfStream.
TEST(MxMessageDecoderMIME, ReadersStopAtWhatTheyHave) {
    TMxMessage msg;
    msg.BoundaryStack()->Push("B");
    AnsiString header;
    // i runs from 0 through MxMaxHeaderLines inclusive, which makes MxMaxHeaderLines + 1 header
    // lines: one more than the limit.
    for (int i = 0; i <= MxMaxHeaderLines; ++i)
        header += "X-Line-" + std::to_string(i) + ": v\r\n";
    Reading<TMxMessageDecoderMIME> tooLong(msg, header + "\r\n");
    EXPECT_THROW(tooLong.Decoder.ReadPartHeader(), EMxMessageException);

    // A body cut off before its end line raises instead of reading on.
    Reading<TMxMessageDecoderMIME> cut(msg, "no end");
    TStringStream dest;
    bool msgEnd = false;
    EXPECT_THROW(cut.Decoder.DecodeBody(&dest, msgEnd), EMxEndOfStream);
}

// A round trip through both block encoders and one decoder class. TMxMessageDecoderUUE must read
// UUE and XXE blocks alike.
TEST(MxMessageDecoderUUE, DecodesUUEAndXXEBlocks) {
    const std::string data = RandomBytes(100);
    TMxMessageEncoderUUE uue;
    TMxMessageEncoderXXE xxe;
    for (TMxMessageEncoder* encoder :
         {static_cast<TMxMessageEncoder*>(&uue), static_cast<TMxMessageEncoder*>(&xxe)}) {
        AnsiString block = Encode(*encoder, data);
        // The decoder is built directly rather than by CheckForStart, which consumes the begin
        // line. So the begin line is cut off here, and the text starts at the first data line.
        block.erase(0, block.find("\r\n") + 2); // the begin line starts the decoder
        TMxMessage msg;
        // "after\r\n" follows the block so the test shows decoding stops at the block's "end"
        // line. A null result means no next decoder.
        Reading<TMxMessageDecoderUUE> reading(msg, block + "after\r\n");
        TStringStream dest;
        // msgEnd starts out true, so the EXPECT_FALSE below proves DecodeBody resets it when the
        // block closes with its own "end" line.
        bool msgEnd = true;
        EXPECT_EQ(reading.Decoder.DecodeBody(&dest, msgEnd), nullptr);
        EXPECT_FALSE(msgEnd);
        EXPECT_EQ(dest.DataString(), data) << encoder->ClassName();
    }

    // Each refused first line must raise the message shown rather than produce bytes. An empty
    // first line is refused as well.
    const std::vector<std::pair<AnsiString, AnsiString>> refused = {
        // A count its line's length does not bear out (the zero line of an
        // empty file, "`", is a block of no bytes and is read).
        {"*abc\r\nend\r\n", "Unrecognized UUE encoding scheme."},
        {"\r\nend\r\n", "Unrecognized UUE encoding scheme."},
    };
    for (const auto& [block, message] : refused) {
        TMxMessage msg;
        Reading<TMxMessageDecoderUUE> reading(msg, block);
        TStringStream dest;
        bool msgEnd = false;
        try {
            reading.Decoder.DecodeBody(&dest, msgEnd);
            ADD_FAILURE() << "decoded " << block;
        } catch (const EMxException& e) {
            EXPECT_STREQ(e.what(), message.c_str());
        }
    }

    // The message's end inside the block ends the message.
    TMxMessage msg;
    // One full line, the count "M" followed by 60 backticks, comes before the "." line. The test
    // expects that end line inside the block to set msgEnd.
    Reading<TMxMessageDecoderUUE> reading(msg, "M" + AnsiString(60, '`') + "\r\n.\r\n");
    TStringStream dest;
    bool msgEnd = false;
    reading.Decoder.DecodeBody(&dest, msgEnd);
    EXPECT_TRUE(msgEnd);
}

namespace {

// Deterministic bytes (i*37 + 11) & 0xFF: i=0 gives 11, i=1 gives 48, i=7 gives 270 & 0xFF = 14.
// Because 37 is odd, any 256 consecutive values of i produce every byte value once.
AnsiString SampleBytes(int n) {
    AnsiString s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>((i * 37 + 11) & 0xFF);
    return s;
}

// Reads a part the way the message client does: find its decoder by the
// starting line, read its header, decode its body.
struct PartRead {
    std::unique_ptr<TMxMessageDecoder> Decoder;
    std::unique_ptr<TMxMessageDecoder> Next;
    AnsiString Data;
    bool MsgEnd = false;
};

// Follows the client's order: CheckForStart, then SetSource, ReadPartHeader and DecodeBody. When
// startLine starts no part, the result has a null Decoder and the source is left unread. The
// caller's stack stream is handed over with false.
PartRead ReadPart(TMxMessage& msg, const AnsiString& startLine, TStringStream& source) {
    PartRead r;
    r.Decoder = TMxMessageDecoderList::CheckForStart(&msg, startLine);
    if (!r.Decoder) return r;
    r.Decoder->SetSource(&source, false);
    r.Decoder->ReadPartHeader();
    TStringStream dest;
    r.Next = r.Decoder->DecodeBody(&dest, r.MsgEnd);
    r.Data = dest.DataString();
    return r;
}

// The lookup ignores case, so "uue" finds the UUE encoder. An unknown name throws, and the message
// names what was asked for.
TEST(MxMessageCoderRegistry, Registry) {
    for (const char* name : {"MIME", "uue", "XXE"})
        EXPECT_NE(TMxMessageEncoderList::FindEncoder(name), nullptr) << name;
    try {
        TMxMessageEncoderList::FindEncoder("NOPE");
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Message encoder not found: NOPE");
    }
}

// Base64 line layout for attachments. A 100-byte attachment gives a 76-character line plus CR LF
// (78 bytes), then the rest up to the final CR LF, which is 60 characters.
TEST(MxMessageEncoderMIME, AttachmentBodies) {
    const AnsiString data = SampleBytes(100);
    const AnsiString mime = EncodeAttachment("MIME", data);
    const AnsiString line1 = mime.substr(0, mime.find("\r\n"));
    const AnsiString line2 = mime.substr(78, mime.size() - 78 - 2);
    EXPECT_EQ(line1.size(), 76u);
    EXPECT_EQ(line2.size(), 60u);
    EXPECT_EQ(line2.substr(58), "==");
    EXPECT_EQ(mime.substr(mime.size() - 2), "\r\n");
    // Decoding the two joined lines must give back the original 100 bytes.
    EXPECT_EQ(MxDecodeString<TMxDecoderMIME>(line1 + line2), data);
    EXPECT_EQ(EncodeAttachment("MIME", ""), "");

    // UUE and XXE both default to mode 660 when they come from EncodeAttachment.
    EXPECT_EQ(EncodeAttachment("UUE", "", "empty.txt"), "begin 660 empty.txt\r\n`\r\nend\r\n");
    EXPECT_EQ(EncodeAttachment("XXE", "", "empty.txt"), "begin 660 empty.txt\r\n+\r\nend\r\n");
    const AnsiString uue = EncodeAttachment("UUE", data, "d.bin");
    // "begin 660 d.bin\r\n" is 17 characters, so the first data line starts at offset 17, is 61
    // characters long and begins with "M".
    EXPECT_EQ(uue.rfind("begin 660 d.bin\r\nM", 0), 0u);
    EXPECT_EQ(uue.substr(17, 61),
              "M" + MxEncodeString<TMxEncoderUUE>(data.substr(0, 45)).substr(1));
    // The last 10 characters are the CR LF that ends the last data line, "`", CR LF, "end" and CR
    // LF.
    EXPECT_EQ(uue.substr(uue.size() - 10), "\r\n`\r\nend\r\n");
    // With the default name "f.bin" the begin line is 15 characters, so the first CR LF is at 15.
    // The next line starts with "h", the XXE count for a full line.
    EXPECT_EQ(EncodeAttachment("XXE", data).find("\r\nh"), 15u);
}

// An attachment backed by a real file is written with the encoding the message names. The result
// must match EncodeAttachment for the same bytes and name.
TEST(MxMessageCoderRegistry, AttachmentWritesItsFileWithTheMessagesEncoder) {
    // mkstemp replaces the XXXXXX in the array in place, so path names the created file from then
    // on.
    char path[] = "/tmp/mail_dataXXXXXX";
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
        // AttachmentName supplies the name written in the begin line, in place of the temporary
        // file's own name.
        auto* part = new TMxAttachment(msg.Parts(), path);
        part->AttachmentName = "report.bin";
        TStringStream out;
        part->Encode(&out);
        // The prefix check is reported separately from the full comparison, so a failure shows
        // whether the start of the output is already wrong.
        EXPECT_EQ(out.DataString().rfind(c.Start, 0), 0u) << c.Encoding << out.DataString();
        EXPECT_EQ(out.DataString(), EncodeAttachment(c.Encoding, data, "report.bin")) << c.Encoding;
    }
    // A data file that cannot be opened is an error, not an empty part.
    TMxMessage msg;
    // A path that cannot be opened must make Encode throw rather than write an empty part.
    auto* missing = new TMxAttachment(msg.Parts(), "/nonexistent/file.bin");
    TStringStream out;
    EXPECT_ANY_THROW(missing->Encode(&out));
    unlink(path);
}

// Two checks: the shape of the boundaries for several seeds, and the Content-Type that
// BuildHeaders chooses for each mix of parts.
TEST(MxMessageEncoderMIME, MultipartTypeAndBoundaries) {
    for (std::uint32_t seed : {0u, 1u, 7u, 12345u, 0xFFFFFFFFu}) {
        const TMxBoundaries b = MakeMIMEBoundaries(seed);
        // Base is 34 characters: one "=_" mark with letters and digits everywhere else.
        // Alternative is a lower-case letter plus Base (35 characters), and Related is an
        // upper-case letter plus Alternative (36 characters).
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
    // Different seeds must give different bases, at least for seeds 1 and 2.
    EXPECT_NE(MakeMIMEBoundaries(1).Base, MakeMIMEBoundaries(2).Base);

    // The expected types are built from MIMEBoundaries(), the run-wide set that BuildHeaders is
    // expected to use.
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
        // The related row adds no TMxText, so Items(0) is the first attachment, and it receives
        // the content ID.
        if (c.Related) msg.Parts()->Items(0)->SetContentID("<id>");
        auto h = msg.BuildHeaders();
        EXPECT_EQ(msg.ContentType, c.Type);
        // The header value is checked only when the message has parts. With none, only the
        // ContentType field is compared.
        if (c.Text || c.Attachments > 0) EXPECT_EQ(h->ValueOf("Content-Type"), c.Type);
    }
}

// The same start rules, written with plain C strings. This table also checks that a UUE start
// always marks the part as an attachment.
TEST(MxMessageDecoderList, PartStarts) {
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
        // Unlike the earlier table, nothing is pushed when the boundary is empty, so the stack
        // stays empty in those rows.
        if (*c.Boundary) msg.BoundaryStack()->Push(c.Boundary);
        msg.ContentTransferEncoding = c.Transfer;
        auto d = TMxMessageDecoderList::CheckForStart(&msg, c.Line);
        EXPECT_EQ(d ? d->ClassName() : AnsiString(), c.Decoder) << c.Line;
        if (!d) continue;
        EXPECT_EQ(d->PartFileName, c.FileName) << c.Line;
        if (*c.FileName) EXPECT_EQ(d->PartKind, TMxPartKind::pkAttachment);
    }
}

// Whole parts read with ReadPart from the start line "--b". Each row checks the kind, file name,
// data, whether a next decoder is returned and whether the message ended.
TEST(MxMessageDecoderMIME, MimePartsAreRead) {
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
        EXPECT_EQ(r.Next != nullptr, c.Next) << c.Source;
        EXPECT_EQ(r.MsgEnd, c.MsgEnd) << c.Source;
        // The closing boundary leaves the multipart.
        const bool closed = AnsiString(c.Source).find("--b--") != AnsiString::npos;
        EXPECT_EQ(msg.BoundaryStack()->Count(), closed ? 0 : 1) << c.Source;
    }
}

// The header declares an inner boundary, which replaces "outer" both on the stack and in the
// decoder. The preamble is skipped, and "--Inner=_1" makes DecodeBody return the next part's
// decoder.
TEST(MxMessageDecoderMIME, NestedMultipartAndWholeBody) {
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

// UUE and XXE round trips through CheckForStart, including sizes under one 45-byte line and zero
// bytes.
TEST(MxMessageDecoderUUE, UueBlocksAreRead) {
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
        // first is the offset just past the begin line's CR LF. The begin line becomes the start
        // line and everything after it becomes the source.
        const std::size_t first = coded.find("\r\n") + 2;
        TMxMessage msg;
        TStringStream source(coded.substr(first) + "after\r\n");
        PartRead r = ReadPart(msg, coded.substr(0, first - 2), source);
        ASSERT_TRUE(r.Decoder) << c.Encoder << c.Size;
        EXPECT_EQ(r.Decoder->PartFileName, "d.bin");
        EXPECT_EQ(r.Data, data) << c.Encoder << c.Size;
        EXPECT_FALSE(r.Next);
        EXPECT_FALSE(r.MsgEnd);
    }

    // A valid begin line followed by a first line that is in neither scheme must be refused with
    // the same message as above.
    TMxMessage msg;
    TStringStream bad("this is not uue\r\nend\r\n");
    try {
        ReadPart(msg, "begin 644 x", bad);
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Unrecognized UUE encoding scheme.");
    }
}

} // namespace

namespace {

// The same byte formula as SampleBytes, returned as std::string, so PatternBytes(n) and
// SampleBytes(n) hold the same bytes.
std::string PatternBytes(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 37 + 11) & 0xFF);
    return s;
}

// Repeats the registry check with a different unknown name, to show the message echoes whatever
// name was asked for.
TEST(MxMessageCoderRegistry, RegistryFindsTheThreeEncoders)
{
    for (const char* name : {"MIME", "uue", "XXE"})
        EXPECT_NE(TMxMessageEncoderList::FindEncoder(name), nullptr) << name;
    try {
        TMxMessageEncoderList::FindEncoder("BinHex");
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Message encoder not found: BinHex");
    }
}

// Worked lengths: 1 byte gives 4 characters, 57 bytes give 76, 58 give 76 + 4, 100 give 76 + 60,
// and 114 (two times 57) give 76 + 76. Every layout is then fed back through the MIME part reader.
TEST(MxMessageEncoderMIME, MimeAttachmentLines)
{
    const std::vector<std::pair<size_t, std::vector<size_t>>> cases = {
        {0, {}}, {1, {4}}, {57, {76}}, {58, {76, 4}}, {100, {76, 60}}, {114, {76, 76}},
    };
    for (const auto& [size, lengths] : cases) {
        const std::string data = PatternBytes(size);
        const auto lines = TerminatedLines(EncodeAttachment("MIME", data));
        ASSERT_EQ(lines.size(), lengths.size()) << size;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), lengths[i]) << size;
        if (size == 100) EXPECT_EQ(lines[1].substr(58), "==");
        // Read back through the MIME part reader.
        TMxMessage msg;
        msg.BoundaryStack()->Push("bnd");
        std::string part = "Content-Type: application/octet-stream\r\n"
                           "Content-Transfer-Encoding: base64\r\n\r\n";
        // TerminatedLines strips the line ends, so each line gets its CR LF back before the part
        // is rebuilt.
        for (const auto& l : lines) part += l + "\r\n";
        part += "--bnd--\r\n";
        PartRun r = RunPart(msg, "--bnd", part);
        ASSERT_TRUE(r.Decoder);
        EXPECT_EQ(r.Data, data) << size;
    }
}

// Exact UUE and XXE output for empty input and for "abc", the layout for 100 bytes, and ModeNumber
// set on an encoder taken from the registry.
TEST(MxMessageEncoderUUE, UueAndXxeBlocks)
{
    struct Case {
        const char* name;
        size_t size;
        std::vector<std::string> expected; // "" = any line of that shape
    };
    const Case cases[] = {
        {"UUE", 0, {"begin 660 f.bin", "`", "end"}},
        {"XXE", 0, {"begin 660 f.bin", "+", "end"}},
        {"UUE", 3, {"begin 660 f.bin", "#86)C", "`", "end"}},
        {"XXE", 3, {"begin 660 f.bin", "1MK7X", "+", "end"}},
    };
    for (const auto& c : cases) {
        // EncoderClass returns an encoder whose PartFileName the test sets. The encoder is driven
        // directly, without EncodeAttachment.
        auto encoder = TMxMessageEncoderList::FindEncoder(c.name)->EncoderClass();
        encoder->PartFileName = "f.bin";
        // Any nonzero size means the 3-byte input "abc". Only sizes 0 and 3 appear in the table.
        TStringStream in(c.size ? "abc" : "");
        TStringStream out;
        encoder->EncodeStream(&in, &out);
        EXPECT_EQ(TerminatedLines(out.DataString()), c.expected) << c.name << " " << c.size;
    }
    for (const char* name : {"UUE", "XXE"}) {
        const std::string data = PatternBytes(100);
        const auto lines = TerminatedLines(EncodeAttachment(name, data));
        // 100 bytes give the begin line, two 45-byte lines, one 10-byte line, the zero-count line
        // and "end": six lines.
        ASSERT_EQ(lines.size(), 6u) << name;
        EXPECT_EQ(lines[1].size(), 61u);
        // A full 45-byte line starts with "M" in UUE and "h" in XXE.
        EXPECT_EQ(lines[1][0], name[0] == 'U' ? 'M' : 'h');
        // 10 bytes fill ceil(10/3) = 4 groups, which is 16 characters after the one count
        // character.
        EXPECT_EQ(lines[3].size(), 1u + 16u);
        EXPECT_EQ(lines[5], "end");
    }
    auto encoder = TMxMessageEncoderList::FindEncoder("UUE")->EncoderClass();
    encoder->ModeNumber = 644;
    encoder->PartFileName = "r.txt";
    TStringStream in(""), out;
    encoder->EncodeStream(&in, &out);
    EXPECT_EQ(TerminatedLines(out.DataString())[0], "begin 644 r.txt");
}

// Round trips over sizes that straddle a 3-byte group and a 45-byte line, for both schemes.
TEST(MxMessageDecoderUUE, UueAndXxeBlocksReadBack)
{
    for (const char* name : {"UUE", "XXE"}) {
        for (size_t size : {0u, 1u, 2u, 3u, 5u, 44u, 45u, 46u, 90u, 100u}) {
            const std::string data = PatternBytes(size);
            const std::string block = EncodeAttachment(name, data);
            const auto lines = TerminatedLines(block);
            TMxMessage msg;
            // The begin line is the start line. The source skips that line and its CR LF, and
            // "after\r\n" checks that reading stops at "end".
            PartRun r = RunPart(msg, lines[0], block.substr(lines[0].size() + 2) + "after\r\n");
            ASSERT_TRUE(r.Decoder) << name;
            EXPECT_EQ(r.Decoder->PartFileName, "f.bin");
            EXPECT_EQ(r.Decoder->PartKind, TMxPartKind::pkAttachment);
            EXPECT_EQ(r.Data, data) << name << " " << size;
            EXPECT_FALSE(r.MsgEnd);
            EXPECT_EQ(r.Next, nullptr);
        }
    }
}

// Begin-line parsing: "begin 644file.txt" with no blank after the mode, "beginning", a bare
// "begin" and an empty line are all refused.
TEST(MxMessageDecoderUUE, UueStartLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"begin 644 file.txt", "file.txt"},
        {"BEGIN 600 a b.txt", "a b.txt"},
        {"begin 000 file.txt", nullptr},
        {"begin 644file.txt", nullptr},
        {"begin abc file.txt", nullptr},
        {"begin 644", nullptr},
        {"begin", nullptr},
        {"beginning 644 x", nullptr},
        {"", nullptr},
    };
    for (const auto& [line, file] : cases) {
        TMxMessage msg;
        auto d = TMxMessageDecoderList::CheckForStart(&msg, line);
        if (!file) {
            EXPECT_EQ(d, nullptr) << line;
            continue;
        }
        ASSERT_NE(d, nullptr) << line;
        EXPECT_EQ(d->PartFileName, file);
        EXPECT_EQ(d->PartKind, TMxPartKind::pkAttachment);
    }
}

// A decoder from a valid begin line is given a source whose first line is empty, plain text or
// "~~~~". Each must raise the scheme error.
TEST(MxMessageDecoderUUE, UueBlockWithUnknownSchemeIsRefused)
{
    for (const char* first : {"", "this is not coded", "~~~~"}) {
        TMxMessage msg;
        auto d = TMxMessageDecoderList::CheckForStart(&msg, "begin 644 x");
        ASSERT_TRUE(d);
        d->SetSource(new TStringStream(std::string(first) + "\r\nend\r\n"));
        TStringStream out;
        bool end = false;
        try {
            d->DecodeBody(&out, end);
            FAIL() << "no error for '" << first << "'";
        } catch (const EMxException& e) {
            EXPECT_STREQ(e.what(), "Unrecognized UUE encoding scheme.");
        }
    }
}

// The "=_" mark sits at index 32 at most, so both of its characters fit inside the 34-character
// base. MIMEBoundaries must hand back the same object on every call.
TEST(MxMessageEncoderMIME, BoundariesHaveTheirShape)
{
    for (std::uint32_t seed : {0u, 1u, 7u, 42u, 12345u, 123456u, 0xFFFFFFFFu}) {
        const TMxBoundaries b = MakeMIMEBoundaries(seed);
        ASSERT_EQ(b.Base.size(), 34u);
        const size_t at = b.Base.find("=_");
        ASSERT_NE(at, std::string::npos);
        EXPECT_LE(at, 32u);
        for (size_t i = 0; i < b.Base.size(); ++i)
            if (i != at && i != at + 1) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(b.Base[i])));
        ASSERT_EQ(b.Alternative.size(), 35u);
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(b.Alternative[0])));
        EXPECT_EQ(b.Alternative.substr(1), b.Base);
        ASSERT_EQ(b.Related.size(), 36u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(b.Related[0])));
        EXPECT_EQ(b.Related.substr(1), b.Alternative);
    }
    EXPECT_EQ(&MIMEBoundaries(), &MIMEBoundaries());
}

// Starts driven by transfer encoding. A closing "--abc--" starts nothing, and neither does a plain
// line in a 7bit body. A base64 or quoted-printable body line starts a whole-body coded part. A
// boundary under 8BIT or binary is not whole-body coded, but under an unknown token such as
// x-token it is.
TEST(MxMessageDecoderMIME, MimeStartLine)
{
    struct Case {
        const char* boundary;
        const char* transfer;
        const char* line;
        bool starts;
        bool whole;
    };
    const Case cases[] = {
        {nullptr, "base64", "--abc", false, false},
        {"abc", "", "--ABC", true, false},
        {"abc", "", "--abc--", false, false},
        {"abc", "", "plain text", false, false},
        {"abc", "7bit", "plain text", false, false},
        {"abc", "base64", "aGVsbG8=", true, true},
        {"abc", "Quoted-Printable", "a=3Db", true, true},
        {"abc", "8BIT", "--abc", true, false},
        {"abc", "binary", "--abc", true, false},
        {"abc", "x-token", "--abc", true, true},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        if (c.boundary) msg.BoundaryStack()->Push(c.boundary);
        msg.ContentTransferEncoding = c.transfer;
        auto d = TMxMessageDecoderList::CheckForStart(&msg, c.line);
        EXPECT_EQ(d != nullptr, c.starts) << c.line << " / " << c.transfer;
        if (!d) continue;
        auto* mime = dynamic_cast<TMxMessageDecoderMIME*>(d.get());
        ASSERT_NE(mime, nullptr);
        // Only rows with a boundary reach this check, because the null-boundary row starts
        // nothing.
        EXPECT_EQ(mime->Boundary, c.boundary);
        EXPECT_EQ(mime->WholeBodyCoded, c.whole) << c.transfer;
    }
}

// Each header is followed by a body, "--outer--" and "--inner--". In the nested row the stack's
// top becomes "inner", so "--outer--" is body text there and "--inner--" closes the part.
TEST(MxMessageDecoderMIME, PartHeaderReadAfterTheRegistryPicksThePartClassifiesIt)
{
    struct Case {
        const char* header;
        TMxPartKind kind;
        const char* file;
    };
    const Case cases[] = {
        {"Content-Type: text/plain\r\n", TMxPartKind::pkText, ""},
        {"Content-Type: multipart/alternative; boundary=\"inner\"\r\n", TMxPartKind::pkText, ""},
        {"Content-Type: application/pdf\r\n", TMxPartKind::pkAttachment, ""},
        // A part without a content type is plain text, as MIME defaults it.
        {"", TMxPartKind::pkText, ""},
        {"Content-Type: text/plain\r\nContent-Disposition: attachment\r\n", TMxPartKind::pkAttachment, ""},
        {"Content-Type: text/plain; name=\"a b.txt\"\r\n", TMxPartKind::pkAttachment, "a b.txt"},
        {"Content-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"r;1.pdf\"; size=3\r\n",
         TMxPartKind::pkAttachment, "r;1.pdf"},
        {"Content-Type: application/pdf; NAME=x.pdf; y=z\r\n", TMxPartKind::pkAttachment, "x.pdf"},
        {"Content-Type: application/pdf\r\nContent-Disposition: inline;\r\n\tFILENAME=\"=?ISO-8859-1?Q?Caf=E9.pdf?=\"\r\n",
         TMxPartKind::pkAttachment, "Caf\xE9.pdf"},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.BoundaryStack()->Push("outer");
        PartRun r = RunPart(msg, "--outer", std::string(c.header) + "\r\nbody\r\n--outer--\r\n--inner--\r\n");
        ASSERT_TRUE(r.Decoder);
        EXPECT_EQ(r.Decoder->PartKind, c.kind) << "[" << c.header << "]";
        EXPECT_EQ(r.Decoder->PartFileName, c.file) << c.header;
    }
    TMxMessage msg;
    msg.BoundaryStack()->Push("outer");
    auto d = TMxMessageDecoderList::CheckForStart(&msg, "--outer");
    // A folded Content-Type followed directly by "." ends the header: the part stays
    // pkUnclassified, but the lines read so far are kept.
    d->SetSource(new TStringStream("Content-Type: text/plain;\r\n  charset=x\r\nX-A: b: c\r\n.\r\n"));
    d->ReadPartHeader();
    EXPECT_EQ(d->PartKind, TMxPartKind::pkUnclassified);
    ASSERT_EQ(d->PartHeaderLines.Count(), 2);
    // The continuation is appended with its own two leading blanks, and X-A's value is split only
    // at the first colon, so "b: c" stays whole.
    EXPECT_EQ(d->PartHeaderLines[0], "Content-Type=text/plain;  charset=x");
    EXPECT_EQ(d->PartHeaderLines[1], "X-A=b: c");
}

// After the nested header is read, DecodeBody skips the preamble and returns a decoder for the
// inner part that carries the inner boundary. The message has not ended.
TEST(MxMessageDecoderMIME, NestedMultipartPushesItsBoundary)
{
    TMxMessage msg;
    msg.BoundaryStack()->Push("outer");
    auto d = TMxMessageDecoderList::CheckForStart(&msg, "--outer");
    d->SetSource(new TStringStream("Content-Type: multipart/alternative; boundary=\"In=_ner\"\r\n\r\n"
                                   "preamble\r\n--In=_ner\r\n"));
    d->ReadPartHeader();
    EXPECT_EQ(msg.BoundaryStack()->Boundary(), "In=_ner");
    EXPECT_EQ(static_cast<TMxMessageDecoderMIME*>(d.get())->Boundary, "In=_ner");
    TStringStream out;
    bool end = false;
    auto next = d->DecodeBody(&out, end);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(static_cast<TMxMessageDecoderMIME*>(next.get())->Boundary, "In=_ner");
    EXPECT_FALSE(end);
}

// A header is read before each body. Rows in order: base64 skips its blank line, base64 tolerates
// trailing blanks, and quoted-printable soft breaks join lines even with "= " padding. A 7bit body
// ended by "." keeps its line end. "--bndx" is body text, because only the whole boundary closes
// the part.
TEST(MxMessageDecoderMIME, PartBodies)
{
    struct Case {
        const char* transfer;
        const char* body;
        const char* decoded;
        bool next;
        bool end;
        int stackAfter;
    };
    const Case cases[] = {
        {"base64", "aGVs\r\n\r\nbG8=\r\n--bnd\r\n", "hello", true, false, 1},
        {"BASE64", "aGVsbG8= \t\r\n--bnd--\r\n", "hello", false, false, 0},
        {"quoted-printable", "a=3Db\r\nc=\r\nd\r\n--bnd--\r\n", "a=b\r\ncd", false, false, 0},
        {"quoted-printable", "padded= \r\nsoft break\r\n--bnd--\r\n", "paddedsoft break", false, false, 0},
        {"7bit", "..x\r\ny\r\n.\r\n", ".x\r\ny\r\n", false, true, 1},
        {"", "line\r\n--bndx\r\nmore\r\n--bnd--\r\n", "line\r\n--bndx\r\nmore", false, false, 0},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.BoundaryStack()->Push("bnd");
        const std::string header =
            std::string("Content-Type: text/plain\r\nContent-Transfer-Encoding: ") + c.transfer + "\r\n\r\n";
        PartRun r = RunPart(msg, "--bnd", header + c.body);
        ASSERT_TRUE(r.Decoder);
        EXPECT_EQ(r.Data, c.decoded) << c.transfer;
        EXPECT_EQ(r.Next != nullptr, c.next) << c.transfer;
        EXPECT_EQ(r.MsgEnd, c.end) << c.transfer;
        EXPECT_EQ(msg.BoundaryStack()->Count(), c.stackAfter) << c.transfer;
    }
}

// The whole body is base64 and starts on the line "aGVs". The kind and the name doc.pdf come from
// the message's own headers, and "." ends the message.
TEST(MxMessageDecoderMIME, WholeBodyCodedMessage)
{
    TMxMessage msg;
    msg.BoundaryStack()->Push("bnd");
    msg.ContentTransferEncoding = "base64";
    msg.ContentType = "application/pdf; name=\"doc.pdf\"";
    PartRun r = RunPart(msg, "aGVs", "bG8g\r\nd29y\r\nbGQ=\r\n.\r\n");
    ASSERT_TRUE(r.Decoder);
    EXPECT_EQ(r.Decoder->PartKind, TMxPartKind::pkAttachment);
    EXPECT_EQ(r.Decoder->PartFileName, "doc.pdf");
    EXPECT_EQ(r.Data, "hello world");
    EXPECT_TRUE(r.MsgEnd);
}

// Truncated sources: a UUE block with a data line but no "end", a UUE block with nothing at all, a
// header with no blank line after it, and a body with no boundary. Every one must raise
// EMxException.
TEST(MxMessageDecoderMIME, SourceEndingEarlyEndsTheRead)
{
    // A connection that closes mid-part must not leave a reader spinning.
    struct Case {
        const char* first;
        const char* rest;
        bool header;
    };
    const Case cases[] = {
        {"begin 644 x", "M86)C\r\n", false},
        {"begin 644 x", "", false},
        {"--bnd", "Content-Type: text/plain\r\n", true},
        {"--bnd", "Content-Type: text/plain\r\n\r\nbody\r\n", true},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.BoundaryStack()->Push("bnd");
        auto d = TMxMessageDecoderList::CheckForStart(&msg, c.first);
        ASSERT_TRUE(d);
        d->SetSource(new TStringStream(c.rest));
        TStringStream out;
        bool end = false;
        // Both calls share one block, so a header case may throw while reading the header or while
        // reading the body.
        EXPECT_THROW(
            {
                if (c.header) d->ReadPartHeader();
                d->DecodeBody(&out, end);
            },
            EMxException)
            << c.first << " / " << c.rest;
    }
}

// Exact output for the bytes "abc" in each encoding. The MIME row has no begin or end lines, only
// the base64 line.
TEST(MxMessageCoderRegistry, AttachmentIsWrittenWithTheMessagesCoder)
{
    char path[] = "/tmp/attcodeXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    const std::pair<const char*, const char*> cases[] = {
        {"UUE", "begin 660 shown.txt\r\n#86)C\r\n`\r\nend\r\n"},
        {"XXE", "begin 660 shown.txt\r\n1MK7X\r\n+\r\nend\r\n"},
        {"MIME", "YWJj\r\n"},
    };
    for (const auto& [coder, expected] : cases) {
        TMxMessage msg;
        msg.SetAttachmentEncoding(coder);
        auto* att = new TMxAttachment(msg.Parts(), path);
        att->AttachmentName = "shown.txt";
        TStringStream out;
        att->Encode(&out);
        EXPECT_EQ(out.DataString(), expected) << coder;
    }
    std::remove(path);
    TMxMessage msg;
    auto* missing = new TMxAttachment(msg.Parts(), "/nonexistent/dir/none.bin");
    TStringStream out;
    EXPECT_THROW(missing->Encode(&out), Exception);
    // A file that cannot be opened throws before anything reaches out, so out stays empty.
    EXPECT_EQ(out.DataString(), "");
}

// Zero values written as blanks rather than backticks: "#" followed by four blanks must decode to
// three zero bytes, and a line holding one blank closes the data like "`".
TEST(MxMessageDecoderUUE, UueLinesWrittenWithSpacesReadBack)
{
    TMxMessage msg;
    PartRun r = RunPart(msg, "begin 644 z", "#    \r\n \r\nend\r\n");
    ASSERT_TRUE(r.Decoder);
    EXPECT_EQ(r.Data, std::string(3, '\0'));
}

// Blanks after a boundary line must not stop it being a boundary, whether it is the start line, a
// separating line or the closing line.
TEST(MxMessageDecoderMIME, BoundaryLinesWithTransportPaddingAreBoundaries)
{
    // Blanks a relay leaves after a boundary line do not make it body text.
    for (const char* pad : {" ", "\t", "  \t"}) {
        TMxMessage msg;
        msg.BoundaryStack()->Push("bnd");
        auto first = TMxMessageDecoderList::CheckForStart(&msg, std::string("--bnd") + pad);
        ASSERT_NE(first, nullptr) << "[" << pad << "]";
        first->SetSource(new TStringStream(std::string("Content-Type: text/plain\r\n\r\none\r\n--bnd") + pad +
                                           "\r\nContent-Type: text/plain\r\n\r\ntwo\r\n--bnd--" + pad +
                                           "\r\n.\r\n"));
        first->ReadPartHeader();
        TStringStream out1;
        bool end = false;
        auto second = first->DecodeBody(&out1, end);
        EXPECT_EQ(out1.DataString(), "one");
        ASSERT_NE(second, nullptr);
        // The second decoder reads on from the first decoder's stream. That stream is passed with
        // false, the same way the caller's streams are passed elsewhere.
        second->SetSource(first->Source(), false);
        second->ReadPartHeader();
        TStringStream out2;
        EXPECT_EQ(second->DecodeBody(&out2, end), nullptr);
        EXPECT_EQ(out2.DataString(), "two");
        EXPECT_FALSE(end);
        // The closing boundary pops "bnd", leaving the stack empty. The "." line after it has not
        // been read, so end stays false.
        EXPECT_EQ(msg.BoundaryStack()->Count(), 0);
    }
}

// A full message read through the peer helper. The top-level header declares the boundary, and
// each padded boundary line must still split the two text parts.
TEST(MxMessageDecoderMIME, ClientReadsPartsBetweenPaddedBoundaries)
{
    const std::string wire = "Content-Type: multipart/mixed; boundary=\"bnd\"\r\n"
                             "MIME-Version: 1.0\r\n\r\n"
                             "preamble\r\n--bnd \r\n"
                             "Content-Type: text/plain\r\n\r\none\r\n--bnd\t\r\n"
                             "Content-Type: text/plain\r\n\r\ntwo\r\n--bnd-- \r\n.\r\n";
    TMxMessage msg;
    mailtest::ReadFromPeer(msg, wire, MxDefaultReadTimeout, 5000);
    ASSERT_EQ(msg.Parts()->Count(), 2);
    // Each text part's Body()->Text() ends with its own line end, although the decoder drops the
    // CR LF before the boundary.
    EXPECT_EQ(static_cast<TMxText*>(msg.Parts()->Items(0))->Body()->Text(), "one\r\n");
    EXPECT_EQ(static_cast<TMxText*>(msg.Parts()->Items(1))->Body()->Text(), "two\r\n");
}

// Line lengths near 2048 and 4096 place line ends on, just before and just after the reader's
// chunk edges. The empty line and the 1-character line close out the body.
TEST(MxMessageDecoderMIME, LinesAcrossReadChunksComeBackWhole)
{
    // Line ends that fall on or next to the reader's chunk edges.
    std::string body;
    for (size_t len : {2045u, 2046u, 2047u, 2048u, 2049u, 4095u, 4096u, 5000u, 0u, 1u})
        body += std::string(len, static_cast<char>('a' + len % 26)) + "\r\n";
    for (const char* ending : {"\r\n", "\n"}) {
        std::string wire = "Content-Type: text/plain\r\n\r\n" + body + "--bnd--\r\n";
        if (std::string(ending) == "\n")
            for (size_t at; (at = wire.find("\r\n")) != std::string::npos;) wire.replace(at, 2, "\n");
        TMxMessage msg;
        msg.BoundaryStack()->Push("bnd");
        PartRun r = RunPart(msg, "--bnd", wire);
        ASSERT_TRUE(r.Decoder);
        // The line end before the delimiter is the delimiter's.
        EXPECT_EQ(r.Data, body.substr(0, body.size() - 2))
            << (std::string(ending) == "\n" ? "LF" : "CR LF");
    }
}

// Parameters must match their whole name: x-uname, x-filename and a filename inside another
// parameter's quoted value are not the name or filename they contain.
TEST(MxMessageDecoderMIME, ParametersAreFoundByTheirWholeName)
{
    struct Case {
        const char* type;
        const char* disposition;
        TMxPartKind kind;
        const char* file;
    };
    const Case cases[] = {
        {"text/plain; x-uname=abc", "", TMxPartKind::pkText, ""},
        {"text/plain; charset=x; filename=abc", "", TMxPartKind::pkText, ""},
        {"text/plain", "inline; x-filename=abc", TMxPartKind::pkText, ""},
        {"text/plain; name=\"x-name=a;b\"", "", TMxPartKind::pkAttachment, "x-name=a;b"},
        {"application/pdf", "inline; creation-date=\"filename=a\"; filename=b.pdf",
         TMxPartKind::pkAttachment, "b.pdf"},
    };
    for (const auto& c : cases) {
        TMxMessage msg;
        msg.BoundaryStack()->Push("bnd");
        std::string header = std::string("Content-Type: ") + c.type + "\r\n";
        if (*c.disposition) header += std::string("Content-Disposition: ") + c.disposition + "\r\n";
        PartRun r = RunPart(msg, "--bnd", header + "\r\nbody\r\n--bnd--\r\n");
        ASSERT_TRUE(r.Decoder);
        EXPECT_EQ(r.Decoder->PartKind, c.kind) << c.type << " / " << c.disposition;
        EXPECT_EQ(r.Decoder->PartFileName, c.file) << c.type << " / " << c.disposition;
    }
    // "xboundary=a" must not be taken as the boundary parameter, so "b" is the value found.
    EXPECT_EQ(HeaderParameter("multipart/mixed; xboundary=a; boundary=b", "boundary"), "b");
}

} // namespace

// Exact attachment output for each encoding, built from the string encoders. Here i*7 runs past
// 127 and wraps into negative char values, which still fill all 100 bytes.
TEST(MxMessageCoderRegistry, AttachmentEncodersTable) {
    AnsiString hundred;
    for (int i = 0; i < 100; ++i) hundred += static_cast<char>(i * 7);
    const AnsiString b64 = MxEncodeString<TMxEncoderMIME>(hundred);
    const AnsiString uue45 = MxEncodeString<TMxEncoderUUE>(hundred.substr(0, 45));
    const AnsiString xxe45 = MxEncodeString<TMxEncoderXXE>(hundred.substr(0, 45));
    struct Case {
        const char* what;
        AnsiString got;
        AnsiString want;
    };
    const Case cases[] = {
        {"mime 100 bytes", EncodeAttachment("MIME", hundred),
         b64.substr(0, 76) + "\r\n" + b64.substr(76) + "\r\n"},
        {"mime empty", EncodeAttachment("MIME", ""), ""},
        {"uue empty", EncodeAttachment("UUE", "", "a.txt"), "begin 660 a.txt\r\n`\r\nend\r\n"},
        {"xxe empty", EncodeAttachment("XXE", "", "a.txt"), "begin 660 a.txt\r\n+\r\nend\r\n"},
        {"uue 45 bytes", EncodeAttachment("uue", hundred.substr(0, 45)),
         "begin 660 f.bin\r\n" + uue45 + "\r\n`\r\nend\r\n"},
        {"xxe 45 bytes", EncodeAttachment("XXE", hundred.substr(0, 45)),
         "begin 660 f.bin\r\n" + xxe45 + "\r\n+\r\nend\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // 100 bytes encode to 136 characters, so 60 are left after the first 76.
    EXPECT_EQ(b64.size() - 76, 60u);
}

// The same unknown-encoder message checked through ErrorMessageOf, with an upper-case name.
TEST(MxMessageCoderRegistry, UnknownEncoderIsNamed) {
    EXPECT_EQ(ErrorMessageOf([] { TMxMessageEncoderList::FindEncoder("BINHEX"); }),
              "Message encoder not found: BINHEX");
}

// Over 3000 seeds, every one of the 62 letters and digits (26 + 26 + 10) must appear somewhere,
// and the mark must appear at all 33 positions from 0 to 32.
TEST(MxMessageEncoderMIME, BoundariesDrawEveryCharacterAndPlace) {
    std::set<char> characters;
    std::set<std::size_t> marks;
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
        const TMxBoundaries b = MakeMIMEBoundaries(seed);
        const std::size_t mark = b.Base.find("=_");
        marks.insert(mark);
        for (std::size_t i = 0; i < b.Base.size(); ++i)
            if (i != mark && i != mark + 1) characters.insert(b.Base[i]);
        characters.insert(b.Alternative[0]);
        characters.insert(b.Related[0]);
    }
    EXPECT_EQ(characters.size(), 62u);
    EXPECT_EQ(marks.size(), 33u);
    EXPECT_EQ(*marks.rbegin(), 32u);
    // The run's own boundaries are drawn once.
    EXPECT_EQ(&MIMEBoundaries(), &MIMEBoundaries());
    EXPECT_EQ(MIMEBoundaries().Related.size(), 36u);
}

// PrepareHeaders, found through the registry, picks the multipart type from the parts. With no
// parts, the existing text/html type is kept.
TEST(MxMessageEncoderMIME, PrepareHeadersChoosesTheMultipart) {
    const TMxBoundaries& b = MIMEBoundaries();
    struct Case {
        const char* what;
        int texts;
        int attachments;
        bool related;
        AnsiString want;
    };
    const Case cases[] = {
        {"related", 1, 2, true,
         "multipart/related; type=\"multipart/alternative\"; boundary=\"" + b.Related + "\""},
        {"mixed", 1, 1, false, "multipart/mixed; boundary=\"" + b.Base + "\""},
        {"alternative", 2, 0, false, "multipart/alternative; boundary=\"" + b.Base + "\""},
        {"plain stays", 0, 0, false, "text/html"},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.ContentType = "text/html";
        for (int i = 0; i < c.texts; ++i) new TMxText(msg.Parts());
        for (int i = 0; i < c.attachments; ++i) {
            auto* a = new TMxAttachment(msg.Parts(), "/nonexistent/a.bin");
            // Only the second attachment gets a content ID. One ID among the attachments is enough
            // for related.
            if (c.related && i == 1) a->SetContentID("<id1>");
        }
        // The parts are recounted after they are added and before PrepareHeaders runs, because the
        // expected type depends on how many parts of each kind there are.
        msg.RecountParts();
        TMxMessageEncoderList::FindEncoder("MIME")->PrepareHeaders(&msg);
        EXPECT_EQ(msg.ContentType, c.want) << c.what;
    }
}

// StartsPart called on the MIME decoder info directly, without the registry. This also checks
// HasPendingLine and PendingLine.
TEST(MxMessageDecoderMIME, MimeStartsPartTable) {
    struct Case {
        const char* what;
        const char* boundary;
        const char* transfer;
        const char* line;
        bool starts;
        bool pending;
        bool whole;
    };
    // A boundary line under x-uuencode is whole-body coded, but nothing is pending. A plain line
    // in a base64 or quoted-printable body starts a part with that line pending. The same line in
    // a 7bit body starts nothing.
    const Case cases[] = {
        {"no boundary known", "", "base64", "--abc", false, false, false},
        {"boundary line", "AbC", "", "--abc", true, false, false},
        {"boundary line, 7bit", "AbC", "7BIT", "--AbC", true, false, false},
        {"boundary line, 8bit", "AbC", "8bit", "--AbC", true, false, false},
        {"boundary line, binary", "AbC", "Binary", "--AbC", true, false, false},
        {"boundary line, other coding", "AbC", "x-uuencode", "--AbC", true, false, true},
        {"other line", "AbC", "", "hello", false, false, false},
        {"other line in a coded body", "AbC", "base64", "QUJD", true, true, true},
        {"other line in a quoted body", "AbC", "Quoted-Printable", "x", true, true, true},
        {"other line in a 7bit body", "AbC", "7bit", "x", false, false, false},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.ContentTransferEncoding = c.transfer;
        if (*c.boundary) msg.BoundaryStack()->Push(c.boundary);
        TMxMessageDecoderInfoMIME info;
        auto decoder = info.StartsPart(&msg, c.line);
        ASSERT_EQ(decoder != nullptr, c.starts) << c.what;
        if (!decoder) continue;
        auto* mime = static_cast<TMxMessageDecoderMIME*>(decoder.get());
        EXPECT_EQ(mime->Boundary, c.boundary) << c.what;
        EXPECT_EQ(mime->HasPendingLine, c.pending) << c.what;
        EXPECT_EQ(mime->WholeBodyCoded, c.whole) << c.what;
        // A pending line is the start line kept as body data, so it is not lost when the decoder
        // then reads from its source.
        if (c.pending) EXPECT_EQ(mime->PendingLine, c.line) << c.what;
    }
}

// StartsPart called on the UUE decoder info directly. Each accepted begin line must give an
// attachment named after the rest of the line.
TEST(MxMessageDecoderUUE, UueStartsPartTable) {
    struct Case {
        const char* line;
        bool starts;
        const char* file;
    };
    const Case cases[] = {
        {"begin 644 report.txt", true, "report.txt"},
        {"BEGIN 600 My File.bin", true, "My File.bin"},
        {"begin 000 x", false, ""},
        {"begin 644x", false, ""},
        {"begin abc x", false, ""},
        {"begin ", false, ""},
        {"beginning of text", false, ""},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        TMxMessageDecoderInfoUUE info;
        auto decoder = info.StartsPart(&msg, c.line);
        ASSERT_EQ(decoder != nullptr, c.starts) << c.line;
        if (!decoder) continue;
        EXPECT_EQ(decoder->PartFileName, c.file);
        EXPECT_EQ(decoder->PartKind, TMxPartKind::pkAttachment);
    }
}

TEST(MxMessageDecoderUUE, UueBlocksDecodeTable) {
    AnsiString data;
    // The bytes are 255 down to 156, all with the high bit set.
    for (int i = 0; i < 100; ++i) data += static_cast<char>(255 - i);
    struct Case {
        const char* what;
        AnsiString encoder;
    };
    for (const Case& c : {Case{"uue", "UUE"}, Case{"xxe", "XXE"}}) {
        const AnsiString block = EncodeAttachment(c.encoder, data, "d.bin");
        const std::size_t firstEnd = block.find("\r\n");
        TMxMessage msg;
        PartRun run = RunPart(msg, block.substr(0, firstEnd), block.substr(firstEnd + 2) + "after\r\n",
                               false);
        ASSERT_TRUE(run.Decoder) << c.what;
        EXPECT_EQ(run.Data, data) << c.what;
        EXPECT_FALSE(run.MsgEnd) << c.what;
        EXPECT_FALSE(run.Next) << c.what;
    }

    // Lines of LF only and a lower-case END close the block as well.
    TMxMessage msg;
    const AnsiString line = MxEncodeString<TMxEncoderUUE>(AnsiString(45, 'q'));
    // LF-only line ends and an upper-case "END" must close the block as well. The line holds 45
    // 'q' bytes.
    PartRun run = RunPart(msg, "begin 644 q", line + "\n`\nEND\n", false);
    EXPECT_EQ(run.Data, AnsiString(45, 'q'));

    // Data under 45 bytes has no full-length line: the scheme whose count
    // fits the first line is taken.
    for (const AnsiString& encoder : {AnsiString("UUE"), AnsiString("XXE")}) {
        // "Cat" is 3 bytes: one short line and no full line to show which scheme is in use.
        const AnsiString block = EncodeAttachment(encoder, "Cat", "c.txt");
        const std::size_t firstEnd = block.find("\r\n");
        TMxMessage small;
        EXPECT_EQ(RunPart(small, block.substr(0, firstEnd), block.substr(firstEnd + 2), false).Data, "Cat")
            << encoder;
    }

    // A line that went out dot-stuffed (14 bytes are counted by ".") comes
    // back whole.
    const AnsiString fourteen = MxEncodeString<TMxEncoderUUE>("fourteen bytes");
    // The count character for 14 bytes is ".", so a sender's dot stuffing doubles it. The extra
    // "." added below mimics that.
    ASSERT_EQ(fourteen[0], '.');
    TMxMessage stuffed;
    EXPECT_EQ(RunPart(stuffed, "begin 644 q", "." + fourteen + "\r\n`\r\nend\r\n", false).Data,
              "fourteen bytes");

    // The message's end line inside a block ends the message.
    TMxMessage cut;
    // A full line followed by "." gives back its 45 bytes and marks the message as ended.
    PartRun dot = RunPart(cut, "begin 644 q", line + "\r\n.\r\n", false);
    EXPECT_TRUE(dot.MsgEnd);
    EXPECT_EQ(dot.Data, AnsiString(45, 'q'));

    // A block whose first line is of neither scheme is refused.
    for (const AnsiString first : {AnsiString(""), AnsiString("~~~~~"), AnsiString("#0V%")}) {
        TMxMessage bad;
        EXPECT_EQ(ErrorMessageOf([&] { RunPart(bad, "begin 644 q", first + "\r\nend\r\n", false); }),
                  "Unrecognized UUE encoding scheme.")
            << first;
    }
}

// Two parts read one after the other from one stream: a quoted-printable text part, then a base64
// attachment closed by the final boundary.
TEST(MxMessageDecoderMIME, MimePartsReadInTurn) {
    TMxMessage msg;
    msg.BoundaryStack()->Push("B0");
    const AnsiString source =
        "Content-Type: text/plain;\r\n"
        "\tcharset=us-ascii\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "caf=E9 soft=\r\n"
        "end\r\n"
        "--B0\r\n"
        "Content-Type: application/octet-stream; name=\"a b.bin\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "QUJD\r\n"
        "\r\n"
        "REVG\r\n"
        "--B0--\r\n"
        "epilogue\r\n"
        ".\r\n";
    auto* stream = new TStringStream(source);
    PartRun first;
    // The start line "--b0" matches the pushed boundary "B0" because the comparison ignores case.
    first.Decoder = TMxMessageDecoderList::CheckForStart(&msg, "--b0");
    ASSERT_TRUE(first.Decoder);
    first.Decoder->SetSource(stream);
    first.Decoder->ReadPartHeader();
    EXPECT_EQ(first.Decoder->PartKind, TMxPartKind::pkText);
    // The tab-folded line comes back joined with one blank.
    EXPECT_EQ(first.Decoder->PartHeaderLines.Values("Content-Type"), "text/plain; charset=us-ascii");
    TStringStream text;
    auto second = first.Decoder->DecodeBody(&text, first.MsgEnd);
    // "caf=E9 soft=" keeps the E9 byte and soft-breaks into "end". The line end before "--B0" is
    // dropped.
    EXPECT_EQ(text.DataString(), "caf\xe9 softend");
    EXPECT_FALSE(first.MsgEnd);
    ASSERT_TRUE(second);

    // The first decoder is re-pointed at the stream with false before the second decoder takes it
    // through the one-argument form.
    first.Decoder->SetSource(stream, false);
    second->SetSource(stream);
    second->ReadPartHeader();
    EXPECT_EQ(second->PartKind, TMxPartKind::pkAttachment);
    EXPECT_EQ(second->PartFileName, "a b.bin");
    TStringStream bin;
    bool end = false;
    auto third = second->DecodeBody(&bin, end);
    EXPECT_EQ(bin.DataString(), "ABCDEF");
    EXPECT_FALSE(third);
    // The closing "--B0--" pops "B0", and the epilogue is never read.
    EXPECT_EQ(msg.BoundaryStack()->Count(), 0);
}

// Classification again. Header names and types ignore case, and a part without Content-Type is
// text. The disposition filename wins over name. An unquoted name ends at the semicolon and loses
// its blanks, and a coded name is decoded.
TEST(MxMessageDecoderMIME, MimePartClassificationTable) {
    struct Case {
        const char* what;
        AnsiString header;
        TMxPartKind kind;
        AnsiString file;
    };
    const Case cases[] = {
        {"text", "Content-Type: text/html\r\n", TMxPartKind::pkText, ""},
        {"nested multipart", "Content-Type: multipart/alternative; boundary=\"in\"\r\n", TMxPartKind::pkText,
         ""},
        {"image", "Content-Type: image/png\r\n", TMxPartKind::pkAttachment, ""},
        {"upper-case type", "content-type: TEXT/Plain\r\n", TMxPartKind::pkText, ""},
        // A part without a content type is plain text by default.
        {"no type at all", "X-Other: 1\r\n", TMxPartKind::pkText, ""},
        {"disposition attachment", "Content-Type: text/plain\r\nContent-Disposition: attachment\r\n",
         TMxPartKind::pkAttachment, ""},
        {"file name wins over name",
         "Content-Type: text/plain; NAME=n.txt\r\nContent-Disposition: inline; filename=\"f;1.txt\"\r\n",
         TMxPartKind::pkAttachment, "f;1.txt"},
        {"unquoted name ends at semicolon", "Content-Type: text/plain; name= n.txt ; x=1\r\n",
         TMxPartKind::pkAttachment, "n.txt"},
        {"coded file name", "Content-Type: application/pdf; name=\"=?ISO-8859-1?Q?r=E9sum=E9.pdf?=\"\r\n",
         TMxPartKind::pkAttachment, "r\xe9sum\xe9.pdf"},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.BoundaryStack()->Push("OUT");
        // "--OUT--" closes the outer part. The nested row needs "--in--", because its header put
        // "in" on top of the stack.
        PartRun run = RunPart(msg, "--OUT", c.header + "\r\nbody\r\n--OUT--\r\n--in--\r\n");
        ASSERT_TRUE(run.Decoder) << c.what;
        EXPECT_EQ(run.Decoder->PartKind, c.kind) << c.what;
        EXPECT_EQ(run.Decoder->PartFileName, c.file) << c.what;
    }

    // A nested multipart's boundary goes on the stack and becomes the part's.
    TMxMessage msg;
    msg.BoundaryStack()->Push("OUT");
    auto decoder = TMxMessageDecoderList::CheckForStart(&msg, "--OUT");
    decoder->SetSource(new TStringStream("Content-Type: multipart/mixed; boundary=\"IN\"\r\n\r\n"));
    decoder->ReadPartHeader();
    EXPECT_EQ(msg.BoundaryStack()->Boundary(), "IN");
    EXPECT_EQ(static_cast<TMxMessageDecoderMIME*>(decoder.get())->Boundary, "IN");

    // The end line inside a part header leaves it unclassified.
    TMxMessage ended;
    ended.BoundaryStack()->Push("OUT");
    auto dot = TMxMessageDecoderList::CheckForStart(&ended, "--OUT");
    dot->SetSource(new TStringStream("Content-Type: image/png\r\n.\r\n"));
    dot->ReadPartHeader();
    EXPECT_EQ(dot->PartKind, TMxPartKind::pkUnclassified);
}

// Whole-body coded messages. The boundary "NEVER" is pushed only so the coded start line is
// accepted, and it never appears in the body. "." always ends the message, and the
// quoted-printable row keeps its line ends because no boundary closes it.
TEST(MxMessageDecoderMIME, WholeBodyCodedMessages) {
    struct Case {
        const char* what;
        AnsiString transfer;
        AnsiString contentType;
        AnsiString disposition;
        AnsiString first;
        AnsiString rest;
        AnsiString want;
        TMxPartKind kind;
        AnsiString file;
    };
    const Case cases[] = {
        {"base64 body", "base64", "application/pdf; name=x.pdf", "", "QUJD", "REVG\r\n.\r\n", "ABCDEF",
         TMxPartKind::pkAttachment, "x.pdf"},
        {"quoted body", "quoted-printable", "text/plain", "", "a=3Db", "c\r\n.\r\n", "a=b\r\nc\r\n",
         TMxPartKind::pkText, ""},
        {"disposition names the file", "BASE64", "text/plain", "attachment; filename=\"d.txt\"", "QUJD",
         ".\r\n", "ABC", TMxPartKind::pkAttachment, "d.txt"},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.ContentTransferEncoding = c.transfer;
        msg.ContentType = c.contentType;
        msg.ContentDisposition = c.disposition;
        msg.BoundaryStack()->Push("NEVER");
        PartRun run = RunPart(msg, c.first, c.rest);
        ASSERT_TRUE(run.Decoder) << c.what;
        EXPECT_EQ(run.Decoder->PartKind, c.kind) << c.what;
        EXPECT_EQ(run.Decoder->PartFileName, c.file) << c.what;
        EXPECT_EQ(run.Data, c.want) << c.what;
        EXPECT_TRUE(run.MsgEnd) << c.what;
    }
}

// Only one leading dot is removed: "..x" becomes ".x".
TEST(MxMessageDecoderMIME, UncodedPartLinesLoseOneLeadingDot) {
    TMxMessage msg;
    msg.BoundaryStack()->Push("B");
    PartRun run = RunPart(msg, "--B", "Content-Type: text/plain\r\n\r\n..x\r\ny\r\n--B--\r\n");
    EXPECT_EQ(run.Data, ".x\r\ny");
}

// A MIME body with no boundary, and a UUE block with no "end", must both raise EMxException rather
// than being taken as complete parts.
TEST(MxMessageDecoderMIME, TruncatedSourcesEndWithAnError) {
    // A connection that closes mid-part must not spin or pass for a whole
    // part: the reader reports the end of the stream.
    TMxMessage msg;
    msg.BoundaryStack()->Push("B");
    EXPECT_THROW(RunPart(msg, "--B", "Content-Type: text/plain\r\n\r\nbody\r\n"), EMxException);
    TMxMessage uue;
    EXPECT_THROW(RunPart(uue, "begin 644 q", MxEncodeString<TMxEncoderUUE>(AnsiString(45, 'q')) + "\r\n",
                         false),
                 EMxException);
}

// Body-line tolerance. Rows in order: a stuffed dot is removed and a blank after the colon is
// optional. Blanks after either kind of boundary line are ignored, and so are blanks after a
// base64 line. A base64 group may be split across lines. Header names and values are trimmed and
// ignore case. A continuation line before any header line does not stop the encoding header being
// found.
TEST(MxMessageDecoderMIME, PartBodyLinesTable) {
    struct Case {
        const char* what;
        AnsiString header;
        AnsiString body;
        AnsiString want;
        bool next;
    };
    const Case cases[] = {
        // A line that went out dot-stuffed comes back with one dot.
        {"quoted line stuffed with a dot", "Content-Transfer-Encoding: quoted-printable\r\n", "..b\r\n--B--\r\n",
         ".b", false},
        {"header without a blank after the colon", "Content-Transfer-Encoding:base64\r\n",
         "QUJD\r\n--B--\r\n", "ABC", false},
        {"boundary with trailing blanks", "Content-Type: text/plain\r\n", "x\r\n--B \t\r\n", "x", true},
        {"closing boundary with trailing blanks", "Content-Type: text/plain\r\n", "x\r\n--B-- \r\n", "x",
         false},
        {"base64 line with trailing blanks", "Content-Transfer-Encoding: BASE64\r\n", "QUJD  \r\n--B--\r\n",
         "ABC", false},
        {"base64 broken off mid-group", "Content-Transfer-Encoding: base64\r\n", "QUJDR\r\nEVG\r\n--B--\r\n",
         "ABCDEF", false},
        {"lower-case header name, padded value", "content-transfer-encoding:  base64 \r\n", "QUJD\r\n--B--\r\n",
         "ABC", false},
        {"continuation before any header line", " stray\r\nContent-Transfer-Encoding: base64\r\n",
         "QUJD\r\n--B--\r\n", "ABC", false},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.BoundaryStack()->Push("B");
        PartRun run = RunPart(msg, "--B", c.header + "\r\n" + c.body);
        ASSERT_TRUE(run.Decoder) << c.what;
        EXPECT_EQ(run.Data, c.want) << c.what;
        EXPECT_EQ(run.Next != nullptr, c.next) << c.what;
        EXPECT_FALSE(run.MsgEnd) << c.what;
    }
}

// "QUJDR" leaves one character of a group unfinished before the boundary. The test expects the
// uneven-size error here, instead of the shorter data being kept.
TEST(MxMessageDecoderMIME, CutOffBase64GroupIsAnError) {
    TMxMessage msg;
    msg.BoundaryStack()->Push("B");
    EXPECT_EQ(ErrorMessageOf([&] {
                  RunPart(msg, "--B", "Content-Transfer-Encoding: base64\r\n\r\nQUJDR\r\n--B--\r\n");
              }),
              "Uneven size in DecodeToStream.");
}

// One header line over MxMaxHeaderLines must be refused even though a body and a closing boundary
// follow.
TEST(MxMessageDecoderMIME, EndlessPartHeaderIsRefused) {
    TMxMessage msg;
    msg.BoundaryStack()->Push("B");
    AnsiString header;
    for (int i = 0; i <= MxMaxHeaderLines; ++i) header += "X-N: v\r\n";
    EXPECT_THROW(RunPart(msg, "--B", header + "\r\nbody\r\n--B--\r\n"), EMxException);
}

// "Cat" written to a file in a fresh directory and encoded by each encoder. The MIME row is the
// bare base64 line; the UUE and XXE rows are full blocks.
TEST(MxMessageCoderRegistry, AttachmentsAreCodedByTheMessagesEncoder) {
    char dir[] = "/tmp/mcrXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const AnsiString dataFile = AnsiString(dir) + "/data.tmp";
    {
        TFileStream out(dataFile, fmCreate);
        out.WriteBuffer("Cat", 3);
    }
    struct Case {
        AnsiString encoding;
        AnsiString want;
    };
    const Case cases[] = {
        {"UUE", "begin 660 report.pdf\r\n#0V%T\r\n`\r\nend\r\n"},
        {"XXE", "begin 660 report.pdf\r\n" + MxEncodeString<TMxEncoderXXE>("Cat") + "\r\n+\r\nend\r\n"},
        {"MIME", "Q2F0\r\n"},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.SetAttachmentEncoding(c.encoding);
        auto* attachment = new TMxAttachment(msg.Parts(), dataFile);
        attachment->AttachmentName = "report.pdf";
        TStringStream dest;
        attachment->Encode(&dest);
        EXPECT_EQ(dest.DataString(), c.want) << c.encoding;
    }

    // A data file that cannot be read is an error, not an empty attachment.
    TMxMessage msg;
    auto* missing = new TMxAttachment(msg.Parts(), AnsiString(dir) + "/gone.bin");
    TStringStream dest;
    EXPECT_ANY_THROW(missing->Encode(&dest));
    std::remove(dataFile.c_str());
    // The file is removed before the directory, because rmdir only removes an empty directory.
    rmdir(dir);
}

// The registry asks MIME first. In a base64 body a begin line is body text for MIME; in a plain
// body it starts UUE.
TEST(MxMessageCoderRegistry, RegistryAsksTheDecodersInOrder) {
    struct Case {
        const char* what;
        const char* transfer;
        const char* line;
        const char* kind; // the class that starts, or "" for none
    };
    const Case cases[] = {
        {"begin line in a plain body", "", "begin 644 x.bin", "TMxMessageDecoderUUE"},
        {"begin line in a coded body", "base64", "begin 644 x.bin", "TMxMessageDecoderMIME"},
        {"boundary line", "", "--B", "TMxMessageDecoderMIME"},
        {"ordinary line", "", "hello", ""},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.ContentTransferEncoding = c.transfer;
        msg.BoundaryStack()->Push("B");
        auto decoder = TMxMessageDecoderList::CheckForStart(&msg, c.line);
        EXPECT_EQ(decoder ? decoder->ClassName() : AnsiString(), c.kind) << c.what;
    }
}

namespace {

// The result of one DecodeBody call: the decoded text, the message-end flag and the next decoder,
// if DecodeBody returned one.
struct TRead {
    AnsiString Out;
    bool MsgEnd = false;
    std::unique_ptr<TMxMessageDecoder> Next;
};

// Gives the decoder a fresh heap stream over ABody through the one-argument SetSource and runs
// DecodeBody once. Whatever the decoder has not read stays in that stream.
TRead Decode(TMxMessageDecoder& ADec, const AnsiString& ABody) {
    ADec.SetSource(new TStringStream(ABody));
    TRead r;
    TStringStream dst;
    r.Next = ADec.DecodeBody(&dst, r.MsgEnd);
    r.Out = dst.DataString();
    return r;
}

} // namespace

// Whole-line layout: 100 base64 bytes take 76 + 60 characters. 90 bytes take exactly two full UUE
// or XXE lines, giving five lines with the begin, zero-count and end lines.
TEST(MxMessageEncoderMIME, EncodersLayOutWholeLines) {
    AnsiString hundred(100, 'x');
    auto mime = TerminatedLines(EncodeAttachment("mime", hundred));
    ASSERT_EQ(mime.size(), 2u);
    EXPECT_EQ(mime[0].size(), 76u);
    EXPECT_EQ(mime[1].size(), 60u);
    EXPECT_EQ(mime[1].substr(58), "==");

    struct TCase { const char* Name; const char* Fill; };
    for (TCase c : {TCase{"UUE", "`"}, TCase{"XXE", "+"}}) {
        SCOPED_TRACE(c.Name);
        auto empty = TerminatedLines(EncodeAttachment(c.Name, ""));
        EXPECT_EQ(empty, (std::vector<std::string>{"begin 660 f.bin", c.Fill, "end"}));
        auto full = TerminatedLines(EncodeAttachment(c.Name, AnsiString(90, 'q')));
        ASSERT_EQ(full.size(), 5u);
        EXPECT_EQ(full[1].size(), 61u);
        EXPECT_EQ(full[2].size(), 61u);
    }
}

// A third check of the unknown-name message, through a try/catch.
TEST(MxMessageCoderRegistry, UnknownEncoderNamesItself) {
    try {
        TMxMessageEncoderList::FindEncoder("BinHex");
        FAIL() << "no error";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Message encoder not found: BinHex");
    }
}

// Boundary shape checked through std::string copies. Here any "=" or "_" is skipped, rather than
// only the two mark positions.
TEST(MxMessageEncoderMIME, BoundariesHoldTheMarkAndTheirLengths) {
    for (std::uint32_t seed : {0u, 1u, 7u, 12345u, 0xffffffffu}) {
        TMxBoundaries b = MakeMIMEBoundaries(seed);
        ASSERT_EQ(b.Base.size(), 34u);
        auto at = std::string(b.Base.c_str()).find("=_");
        ASSERT_NE(at, std::string::npos);
        EXPECT_LE(at, 32u);
        for (char ch : std::string(b.Base.c_str()))
            if (ch != '=' && ch != '_') EXPECT_TRUE(isalnum(static_cast<unsigned char>(ch)));
        EXPECT_EQ(b.Alternative.size(), 35u);
        EXPECT_TRUE(islower(static_cast<unsigned char>(b.Alternative[0])));
        EXPECT_EQ(std::string(b.Alternative.c_str() + 1), std::string(b.Base.c_str()));
        EXPECT_EQ(b.Related.size(), 36u);
        EXPECT_TRUE(isupper(static_cast<unsigned char>(b.Related[0])));
        EXPECT_EQ(std::string(b.Related.c_str() + 1), std::string(b.Alternative.c_str()));
    }
}

// The same type choice with the parts added in another order: attachments before the text part.
// One text part alone already gives alternative.
TEST(MxMessageEncoderMIME, PrepareHeadersFollowsThePartCounters) {
    const TMxBoundaries& b = MIMEBoundaries();
    auto* info = TMxMessageEncoderList::FindEncoder("MIME");
    struct TCase { int Attachments; bool WithId; int Texts; std::string Want; };
    std::vector<TCase> cases = {
        {1, true, 0, "multipart/related; type=\"multipart/alternative\"; boundary=\"" + std::string(b.Related.c_str()) + "\""},
        {2, false, 1, "multipart/mixed; boundary=\"" + std::string(b.Base.c_str()) + "\""},
        {0, false, 1, "multipart/alternative; boundary=\"" + std::string(b.Base.c_str()) + "\""},
        {0, false, 0, "text/plain"},
    };
    for (const TCase& c : cases) {
        TMxMessage msg;
        msg.ContentType = "text/plain";
        for (int i = 0; i < c.Attachments; ++i) {
            auto* a = new TMxAttachment(msg.Parts(), "/tmp/none.bin");
            if (c.WithId) a->SetContentID("<id1>");
        }
        for (int i = 0; i < c.Texts; ++i) new TMxText(msg.Parts());
        msg.RecountParts();
        info->PrepareHeaders(&msg);
        EXPECT_EQ(std::string(msg.ContentType.c_str()), c.Want);
    }
}

// A shorter version of the MIME start table, through the registry, checking Boundary,
// WholeBodyCoded and the pending line.
TEST(MxMessageDecoderMIME, MimeStartsPartOnBoundaryOrCodedBody) {
    struct TCase { const char* Boundary; const char* Cte; const char* Line; bool Starts; bool Pending; bool Whole; };
    const TCase cases[] = {
        {"", "base64", "--abc", false, false, false},
        {"abc", "", "--ABC", true, false, false},
        {"abc", "", "hello", false, false, false},
        {"abc", "BASE64", "aGk=", true, true, true},
        {"abc", "quoted-printable", "hi=3D", true, true, true},
        {"abc", "8bit", "--abc", true, false, false},
        {"abc", "x-custom", "--abc", true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        TMxMessage msg;
        if (*c.Boundary) msg.BoundaryStack()->Push(c.Boundary);
        msg.ContentTransferEncoding = c.Cte;
        auto dec = TMxMessageDecoderList::CheckForStart(&msg, c.Line);
        ASSERT_EQ(dec != nullptr, c.Starts);
        if (!dec) continue;
        auto* m = dynamic_cast<TMxMessageDecoderMIME*>(dec.get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Boundary, AnsiString(c.Boundary));
        EXPECT_EQ(m->WholeBodyCoded, c.Whole);
        EXPECT_EQ(m->HasPendingLine, c.Pending);
        if (c.Pending) EXPECT_EQ(m->PendingLine, AnsiString(c.Line));
    }
}

// ReadPartHeader on a header-only source. An ATTACHMENT disposition makes a multipart an
// attachment, and a FileName parameter matches despite its case.
TEST(MxMessageDecoderMIME, MimePartHeaderIsReadAndClassified) {
    struct TCase { const char* Header; TMxPartKind Kind; const char* File; };
    const TCase cases[] = {
        {"Content-Type: text/plain\r\n\r\n", TMxPartKind::pkText, ""},
        {"Content-Type: image/png\r\n\r\n", TMxPartKind::pkAttachment, ""},
        {"Content-Type: text/plain;\r\n\tname=\"a b.txt\"\r\n\r\n", TMxPartKind::pkAttachment, "a b.txt"},
        {"Content-Type: multipart/mixed\r\nContent-Disposition: ATTACHMENT\r\n\r\n", TMxPartKind::pkAttachment, ""},
        {"Content-Type: text/html\r\nContent-Disposition: inline; FileName=x.htm; size=3\r\n\r\n", TMxPartKind::pkAttachment, "x.htm"},
        {"Content-Type: text/plain\r\n.\r\n", TMxPartKind::pkUnclassified, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Header);
        TMxMessage msg;
        msg.BoundaryStack()->Push("abc");
        auto dec = TMxMessageDecoderList::CheckForStart(&msg, "--abc");
        ASSERT_NE(dec, nullptr);
        dec->SetSource(new TStringStream(c.Header));
        dec->ReadPartHeader();
        EXPECT_EQ(dec->PartKind, c.Kind);
        EXPECT_EQ(dec->PartFileName, AnsiString(c.File));
    }
}

// The folded boundary parameter is joined into the single Content-Type line, and that is where the
// nested boundary is taken from.
TEST(MxMessageDecoderMIME, MimeNestedBoundaryIsPushedAndContinuationJoined) {
    TMxMessage msg;
    msg.BoundaryStack()->Push("outer");
    auto dec = TMxMessageDecoderList::CheckForStart(&msg, "--outer");
    ASSERT_NE(dec, nullptr);
    dec->SetSource(new TStringStream("Content-Type: multipart/alternative;\r\n boundary=\"inner\"\r\n\r\n"));
    dec->ReadPartHeader();
    EXPECT_EQ(msg.BoundaryStack()->Boundary(), AnsiString("inner"));
    EXPECT_EQ(static_cast<TMxMessageDecoderMIME*>(dec.get())->Boundary, AnsiString("inner"));
    ASSERT_EQ(dec->PartHeaderLines.Count(), 1);
    EXPECT_EQ(dec->PartHeaderLines[0], AnsiString("Content-Type=multipart/alternative; boundary=\"inner\""));
    EXPECT_EQ(dec->PartKind, TMxPartKind::pkText);
}

// Rows in order: the base64 row stops at "--b" and returns a next decoder, leaving "rest" unread.
// The quoted-printable row pops the stack at "--b--". The 7bit row ends the message at ".".
TEST(MxMessageDecoderMIME, MimeBodyEndsAtBoundaryOrMessageEnd) {
    struct TCase { const char* Cte; const char* Body; const char* Out; bool Next; bool End; int StackAfter; };
    const TCase cases[] = {
        {"Base64", "aGVs\r\n\r\nbG8=\r\n--b\r\nrest\r\n", "hello", true, false, 1},
        {"quoted-printable", "a=3Db\r\nc=\r\nd\r\n--b--\r\n", "a=b\r\ncd", false, false, 0},
        {"7bit", "..dot\r\nplain\r\n.\r\n", ".dot\r\nplain\r\n", false, true, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body);
        TMxMessage msg;
        msg.BoundaryStack()->Push("b");
        auto dec = TMxMessageDecoderList::CheckForStart(&msg, "--b");
        ASSERT_NE(dec, nullptr);
        dec->PartHeaderLines.Add(AnsiString("Content-Transfer-Encoding=") + c.Cte);
        TRead r = Decode(*dec, c.Body);
        EXPECT_EQ(std::string(r.Out.c_str(), r.Out.size()), std::string(c.Out));
        EXPECT_EQ(r.Next != nullptr, c.Next);
        EXPECT_EQ(r.MsgEnd, c.End);
        EXPECT_EQ(msg.BoundaryStack()->Count(), c.StackAfter);
    }
}

// The mode must be exactly three digits and nonzero, so "6440" and "64" are refused, and so is
// "began".
TEST(MxMessageDecoderUUE, UueStartsOnlyOnAFullBeginLine) {
    struct TCase { const char* Line; bool Starts; const char* File; };
    const TCase cases[] = {
        {"BEGIN 644 pic.gif", true, "pic.gif"},
        {"begin 600 a b", true, "a b"},
        {"begin 000 x", false, ""},
        {"begin 6440 x", false, ""},
        {"begin abc x", false, ""},
        {"begin 64", false, ""},
        {"began 644 x", false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        TMxMessage msg;
        auto dec = TMxMessageDecoderList::CheckForStart(&msg, c.Line);
        ASSERT_EQ(dec != nullptr, c.Starts);
        if (!dec) continue;
        EXPECT_EQ(dec->PartKind, TMxPartKind::pkAttachment);
        EXPECT_EQ(dec->PartFileName, AnsiString(c.File));
    }
}

TEST(MxMessageDecoderUUE, UueBlocksRoundTripAndRefuseAnUnknownScheme) {
    AnsiString data;
    for (int i = 0; i < 100; ++i) data += static_cast<char>(i * 7);
    // The loop's own data shadows the 100-byte string, which was copied into the first two pairs
    // before the loop.
    for (auto [name, data] : {std::pair{"UUE", data}, std::pair{"XXE", data}, std::pair{"UUE", AnsiString("short")},
                              std::pair{"XXE", AnsiString("short")}, std::pair{"UUE", AnsiString()}, std::pair{"XXE", AnsiString()}}) {
        SCOPED_TRACE(std::string(name) + " of " + std::to_string(data.size()));
        auto lines = TerminatedLines(EncodeAttachment(name, data, "d.bin"));
        TMxMessage msg;
        auto dec = TMxMessageDecoderList::CheckForStart(&msg, lines[0].c_str());
        ASSERT_NE(dec, nullptr);
        AnsiString body;
        // The "end" line is rewritten as "  END " to show that blanks around it and upper case
        // still close the block.
        for (size_t i = 1; i < lines.size(); ++i) body += AnsiString((lines[i] == "end" ? "  END " : lines[i]).c_str()) + "\r\n";
        body += "after\r\n";
        TRead r = Decode(*dec, body);
        EXPECT_EQ(r.Out, data);
        EXPECT_EQ(r.Next, nullptr);
        EXPECT_FALSE(r.MsgEnd);
        // "after\r\n" is 7 bytes, so the position shows the decoder stopped right after the end
        // line and read nothing beyond it.
        EXPECT_EQ(dec->Source()->GetPosition(), dec->Source()->GetSize() - 7);
    }
    for (const char* first : {"", "#xyz", "!abcdefgh"}) {
        TMxMessage msg;
        auto dec = TMxMessageDecoderList::CheckForStart(&msg, "begin 644 x");
        ASSERT_NE(dec, nullptr);
        dec->SetSource(new TStringStream(AnsiString(first) + "\r\nend\r\n"));
        TStringStream dst;
        bool end = false;
        try {
            dec->DecodeBody(&dst, end);
            ADD_FAILURE() << "no error for first line '" << first << "'";
        } catch (const EMxException& e) {
            EXPECT_STREQ(e.what(), "Unrecognized UUE encoding scheme.");
        }
    }
}

TEST(MxMessageCoderRegistry, RegistrationOrderAndWholeBodyHeader) {
    // MIME is asked first: inside a coded body a "begin" line is body text.
    TMxMessage msg;
    msg.BoundaryStack()->Push("b");
    msg.ContentTransferEncoding = "base64";
    msg.ContentType = "application/pdf; name=\"r.pdf\"";
    auto dec = TMxMessageDecoderList::CheckForStart(&msg, "begin 644 x");
    ASSERT_NE(dynamic_cast<TMxMessageDecoderMIME*>(dec.get()), nullptr);
    dec->SetSource(new TStringStream("Content-Type: text/plain\r\n\r\n"));
    dec->ReadPartHeader();
    EXPECT_EQ(dec->PartKind, TMxPartKind::pkAttachment);
    EXPECT_EQ(dec->PartFileName, AnsiString("r.pdf"));
    // Position 0 shows ReadPartHeader read nothing for a whole-body coded part. The kind and file
    // name come from the message, not from the text/plain in the stream.
    EXPECT_EQ(dec->Source()->GetPosition(), 0); // the body's lines stay unread
}

// The same base64 line lengths for runs of one repeated byte.
TEST(MxMessageEncoderMIME, MimeEncoderLineCounts) {
    struct TCase { int Bytes; std::vector<size_t> Lengths; };
    const TCase cases[] = {{0, {}}, {1, {4}}, {57, {76}}, {58, {76, 4}}, {114, {76, 76}}};
    for (const TCase& c : cases) {
        std::vector<size_t> got;
        for (const auto& l : TerminatedLines(EncodeAttachment("MIME", AnsiString(c.Bytes, 'z')))) got.push_back(l.size());
        EXPECT_EQ(got, c.Lengths) << c.Bytes;
    }
}

// A stray fold with nothing before it is skipped, so the line count is not checked in that row
// (-1). A quoted name may contain a semicolon, and a value with no blank after the colon is still
// read.
TEST(MxMessageDecoderMIME, MimePartHeaderOddShapes) {
    struct TCase { std::string Header; TMxPartKind Kind; const char* File; int Lines; };
    const TCase cases[] = {
        // A folded line with nothing before it to join.
        {" stray fold\r\nContent-Type: text/plain\r\n\r\n", TMxPartKind::pkText, "", -1},
        {"Content-Type: application/x; name=\"a;b.txt\"; x=1\r\n\r\n", TMxPartKind::pkAttachment, "a;b.txt", 1},
        {"Content-Type: image/gif\r\nContent-Disposition: attachment; filename=\"=?UTF-8?B?w6kuZ2lm?=\"\r\n\r\n",
         TMxPartKind::pkAttachment, "\xC3\xA9.gif", 2},
        // No content type: the part is plain text, as MIME reads it.
        {"X-Plain:novalue\r\n\r\n", TMxPartKind::pkText, "", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Header);
        TMxMessage msg;
        msg.BoundaryStack()->Push("abc");
        auto dec = TMxMessageDecoderList::CheckForStart(&msg, "--abc");
        ASSERT_NE(dec, nullptr);
        dec->SetSource(new TStringStream(c.Header.c_str()));
        dec->ReadPartHeader();
        EXPECT_EQ(dec->PartKind, c.Kind);
        EXPECT_EQ(std::string(dec->PartFileName.c_str()), std::string(c.File));
        if (c.Lines >= 0) EXPECT_EQ(dec->PartHeaderLines.Count(), c.Lines);
    }
}

TEST(MxMessageDecoderMIME, MimePartHeaderWithoutEndIsRefused) {
    AnsiString header;
    for (int i = 0; i < MxMaxHeaderLines + 5; ++i) header += "X-H: v\r\n";
    TMxMessage msg;
    msg.BoundaryStack()->Push("abc");
    auto dec = TMxMessageDecoderList::CheckForStart(&msg, "--abc");
    ASSERT_NE(dec, nullptr);
    dec->SetSource(new TStringStream(header + "\r\n"));
    EXPECT_THROW(dec->ReadPartHeader(), EMxException);
    // Reading stops at the limit rather than keeping every line, so no more than MxMaxHeaderLines
    // lines are stored when it throws.
    EXPECT_LE(dec->PartHeaderLines.Count(), MxMaxHeaderLines);
}

TEST(MxMessageDecoderMIME, MimeBodyLineShapes) {
    struct TCase { const char* Cte; const char* Body; const char* Out; bool Throws; };
    const TCase cases[] = {
        // Groups of four split over lines.
        {"base64", "aGVsb\r\nG8=\r\n--b--\r\n", "hello", false},
        // A group cut off by the boundary is an error, not bytes dropped.
        {"base64", "aGVsbG\r\n--b--\r\n", "", true},
        // A line the sender dot-stuffed comes back with its one dot.
        {"quoted-printable", "..x=3D\r\n--b--\r\n", ".x=", false},
        // The source ends without boundary or end line.
        {"7bit", "text\r\n", "text\r\n", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body);
        TMxMessage msg;
        msg.BoundaryStack()->Push("b");
        // The decoder is built directly with no start line, so it runs under the "b" boundary
        // already on the stack.
        TMxMessageDecoderMIME dec(&msg);
        dec.PartHeaderLines.Add(AnsiString("Content-Transfer-Encoding=") + c.Cte);
        dec.SetSource(new TStringStream(c.Body));
        TStringStream dst;
        bool end = false;
        // Throwing rows stop here, and their expected output is not compared.
        if (c.Throws) {
            EXPECT_THROW(dec.DecodeBody(&dst, end), EMxException);
            continue;
        }
        EXPECT_EQ(dec.DecodeBody(&dst, end), nullptr);
        EXPECT_EQ(std::string(dst.DataString().c_str()), std::string(c.Out));
    }
}

// The first decoder reads body "one" up to "--b". The next decoder reads the image part's header
// and body from the same stream, and its closing boundary empties the stack.
TEST(MxMessageDecoderMIME, MimeNextPartReadsOnFromTheSameLines) {
    TMxMessage msg;
    msg.BoundaryStack()->Push("b");
    TMxMessageDecoderMIME first(&msg);
    first.SetSource(new TStringStream("one\r\n--b\r\nContent-Type: image/png\r\n\r\nx\r\n--b--\r\n"));
    TStringStream dst;
    bool end = false;
    auto next = first.DecodeBody(&dst, end);
    ASSERT_NE(next, nullptr);
    // The reader of the connection hands each decoder its lines.
    next->SetSource(first.Source(), false);
    next->ReadPartHeader();
    EXPECT_EQ(next->PartKind, TMxPartKind::pkAttachment);
    TStringStream dst2;
    EXPECT_EQ(next->DecodeBody(&dst2, end), nullptr);
    EXPECT_EQ(dst2.DataString(), AnsiString("x"));
    EXPECT_EQ(msg.BoundaryStack()->Count(), 0);
}

// With no boundary on the stack, "--x" is body text. "." ends the message, and "after\r\n" (7
// bytes) is left unread.
TEST(MxMessageDecoderMIME, MimeBodyWithoutBoundaryStopsAtTheEndLine) {
    TMxMessage msg;
    TMxMessageDecoderMIME dec(&msg);
    dec.SetSource(new TStringStream("body\r\n--x\r\n.\r\nafter\r\n"));
    TStringStream dst;
    bool end = false;
    EXPECT_EQ(dec.DecodeBody(&dst, end), nullptr);
    EXPECT_TRUE(end);
    EXPECT_EQ(dec.Source()->GetPosition(), dec.Source()->GetSize() - 7);
}

// The file name contains a blank, and with no AttachmentName set, the begin line is expected to
// carry that name unchanged. The MIME row has only the base64 line for the 10 bytes.
TEST(MxMessageCoderRegistry, AttachmentCodesItsDataFileUnderTheChosenEncoder) {
    const std::string path = ::testing::TempDir() + "coded attach.bin";
    {
        TFileStream f(path.c_str(), fmCreate);
        f.WriteBuffer("0123456789", 10);
    }
    for (const char* name : {"UUE", "XXE", "MIME"}) {
        SCOPED_TRACE(name);
        TMxMessage msg;
        msg.SetAttachmentEncoding(name);
        auto* a = new TMxAttachment(msg.Parts(), path.c_str());
        TStringStream dst;
        a->Encode(&dst);
        auto lines = TerminatedLines(dst.DataString());
        if (std::string(name) == "MIME") {
            EXPECT_EQ(lines, (std::vector<std::string>{"MDEyMzQ1Njc4OQ=="}));
            continue;
        }
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "begin 660 coded attach.bin");
        TMxMessage back;
        auto dec = TMxMessageDecoderList::CheckForStart(&back, lines[0].c_str());
        ASSERT_NE(dec, nullptr);
        EXPECT_EQ(dec->PartFileName, AnsiString("coded attach.bin"));
        // The block after the begin line is decoded back to check that it round-trips, space in
        // the name included.
        TRead r = Decode(*dec, dst.DataString().substr(lines[0].size() + 2));
        EXPECT_EQ(r.Out, AnsiString("0123456789"));
    }
    std::remove(path.c_str());
}

// A newly registered encoder is found whatever case its name is given in, and
// SetAttachmentEncoding selects that same registry entry.
TEST(MxMessageCoderRegistry, RegisteredEncoderIsFoundWhateverTheCase) {
    auto info = std::make_unique<TMxMessageEncoderInfo>([] { return std::make_unique<TMxMessageEncoderMIME>(); });
    TMxMessageEncoderInfo* raw = info.get();
    TMxMessageEncoderList::RegisterEncoder("TestCoder", std::move(info));
    EXPECT_EQ(TMxMessageEncoderList::FindEncoder("TESTCODER"), raw);
    TMxMessage msg;
    msg.SetAttachmentEncoding("testcoder");
    EXPECT_EQ(msg.Parts()->MessageEncoderInfo(), raw);
    EXPECT_NE(TMxMessageEncoderList::FindEncoder("MIME"), raw);
}
