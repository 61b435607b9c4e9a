/*
 * Drives TMxMessageClient over a loopback connection in both directions: writing a TMxMessage onto
 * the wire, and reading wire text back into one. Write tests build a message and send it with
 * Wire, Written or WireOf. They then compare the bytes the peer received with golden files, with
 * exact expected lines, or with the rows CheckMessage returns (HEADER, PART, DECODED, DEFECTS).
 * Read tests give a peer wire text that ends in a lone "." line, then inspect the headers, body
 * lines, text parts and temporary attachment files the client builds. Many tests go full circle
 * (write, check, read back) and record the work and status events, so that every write or read
 * that begins also ends, even when it throws.
 */
#include "MessageCheck.h"
#include "MessagePeer.h"
#include "RandomData.h"
#include "Reference.h"
#include "TextLines.h"
#include "mail/MxComponent.h"
#include "mail/MxEmailAddress.h"
#include "mail/MxExceptions.h"
#include "mail/MxMessage.h"
#include "mail/MxMessageClient.h"
#include "mail/MxMessageCoderMIME.h"
#include "mail/MxMessageParts.h"
#include "mail/MxTempFiles.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace mail;
using mailtest::CrLfPieces;
using mailtest::CheckMessage;
using mailtest::LoopbackPeer;
using mailtest::PythonOutput;
using mailtest::Row;
using mailtest::ToHex;
using mailtest::RandomBytes;
using mailtest::Lines;
using mailtest::PeerClient;
using mailtest::ReadFromPeer;

namespace {

// Each byte is (i * 37 + 11) mod 256: i = 0 gives 11, i = 1 gives 48, and i = 7 gives 270 & 255 =
// 14. Because 37 is odd, any 256 consecutive values are all distinct, so short runs hold no
// repeats.
std::string Data(std::size_t ACount) {
    std::string data;
    for (std::size_t i = 0; i < ACount; ++i)
        data += static_cast<char>((i * 37 + 11) & 0xFF);
    return data;
}

// An attachment's data in a temporary file, removed with the fixture.
struct DataFile {
    // The name comes from MakeTempFileName and is kept in Path. The data is written in binary mode
    // so CR, LF and high bytes reach the file unchanged. The temporary ofstream closes at the end
    // of the statement, before any test opens the file.
    explicit DataFile(const std::string& AData) : Path(MakeTempFileName()) {
        std::ofstream(Path, std::ios::binary) << AData;
    }
    // Removing the file in the destructor ties it to the holder's scope, so every message that
    // points at Path must be written before the holder goes.
    ~DataFile() { std::filesystem::remove(Path); }
    AnsiString Path;
};

// Reads the whole file in binary mode through its stream buffer. A file that cannot be opened
// yields an empty string instead of an error.
std::string ReadFile(const std::string& APath) {
    std::ifstream file(APath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Must be called before any write. Wire and the failure tests connect this way with the timeout
// argument of 5000.
void Connect(TMxMessageClient& AClient, const LoopbackPeer& APeer) {
    AClient.SetHost("127.0.0.1");
    AClient.SetPort(APeer.Port());
    AClient.Connect(5000);
}

// What the client puts on the wire for the message.
AnsiString Wire(TMxMessage& AMsg, bool AHeadersOnly = false, TMxMessageClient* AClient = nullptr) {
    // A fresh peer for each call, so Received holds only this message's text.
    LoopbackPeer peer;
    TMxMessageClient own;
    // A caller's client lets a test set event handlers or the 8-bit switch beforehand; otherwise a
    // local default client is used.
    TMxMessageClient& client = AClient ? *AClient : own;
    Connect(client, peer);
    try {
        client.WriteMessage(&AMsg, AHeadersOnly);
    } catch (...) {
        // On a throw the client is disconnected before the exception goes on, so the test sees the
        // original error with the connection closed.
        client.Disconnect();
        throw;
    }
    // Received is taken only after the disconnect, once nothing more can be sent.
    client.Disconnect();
    return peer.Received();
}

// The message the client reads back from the wire text.
void ReadBack(const AnsiString& AWire, TMxMessage& AMsg) {
    // DeleteTempFiles is set first so the attachment files the read creates go away with AMsg. The
    // ".\r\n" line is added because the reader runs until the lone dot that ends a message on the
    // wire, as a server would hand it over.
    AMsg.DeleteTempFiles = true;
    mailtest::ReadFromPeer(AMsg, AWire + ".\r\n", MxDefaultReadTimeout, 5000);
}

// The random parts of the wire text replaced by names.
AnsiString Normalised(AnsiString AText) {
    // The three boundary strings from MIMEBoundaries are replaced everywhere by fixed names, so
    // the golden files do not depend on the values those hold.
    const TMxBoundaries& b = MIMEBoundaries();
    for (const auto& [value, name] :
         {std::pair{b.Related, "{RELATED}"}, std::pair{b.Alternative, "{ALTERNATIVE}"},
          std::pair{b.Base, "{BASE}"}}) {
        // Replaces every occurrence: the boundary parameter in a header as well as each delimiter
        // line.
        for (std::size_t at; (at = AText.find(value)) != AnsiString::npos;)
            AText.replace(at, value.size(), name);
    }
    // Only a Date header that follows another line is found, since the search includes the CR LF
    // before it. The value is replaced from date + 8, the length of "\r\nDate: ", up to the next
    // CR LF. So "\r\nDate: Tue, 5 Mar\r\n" becomes "\r\nDate: {DATE}\r\n".
    const std::size_t date = AText.find("\r\nDate: ");
    if (date != AnsiString::npos) {
        const std::size_t end = AText.find("\r\n", date + 2);
        AText.replace(date + 8, end - date - 8, "{DATE}");
    }
    return AText;
}

// The golden files sit in a golden folder beside this source file, found through __FILE__. The
// path therefore depends on where the source was compiled from.
void ExpectGolden(const AnsiString& AWire, const std::string& AName) {
    const std::string path =
        (std::filesystem::path(__FILE__).parent_path() / "golden" / AName).string();
    const AnsiString text = Normalised(AWire);
    // When the update variable is set to any value, the normalised text is written over the golden
    // file before the comparison. The comparison then passes and the new text becomes the
    // expectation. When it is unset, a missing golden file reads as empty and the comparison
    // fails.
    if (std::getenv("BEACONMILL_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, ReadFile(path)) << AName;
}

// Fills the headers every shape shares: a From with a display name, two recipients (one with a
// quoted non-ASCII display name), the subject, and a fixed date.
void Address(TMxMessage& AMsg, const AnsiString& ASubject) {
    AMsg.From()->SetText("Dornwick <alerts@shop.example>");
    AMsg.Recipients()->SetAddressText("ops@shop.example, \"Zoë\" <zoe@shop.example>");
    AMsg.Subject = ASubject;
    AMsg.Date = EncodeDate(2024, 3, 5) + EncodeTime(9, 15, 0, 0);
}

// Text lines whose coding and dot-stuffing are easy to get wrong.
const std::vector<AnsiString> TrickyLines = {
    "Line one",
    ".",
    ".leading dot",
    "two\nlines",
    "",
    "trailing space ",
    "equals = sign",
    AnsiString(100, 'x'),
    "Grüße",
};

// Creates a text part in AMsg's part list, sets its type and adds each line to its body. Callers
// pass an empty type where they expect text/plain. The part is returned so callers can change its
// transfer encoding; it is not deleted here.
TMxText* AddText(TMxMessage& AMsg, const AnsiString& AType, const std::vector<AnsiString>& ALines) {
    auto* text = new TMxText(AMsg.Parts());
    text->SetContentType(AType);
    for (const AnsiString& line : ALines)
        text->Body()->Add(line);
    return text;
}

// The lines a reader sees: line ends inside a line split it.
std::vector<AnsiString> ReadLines(const std::vector<AnsiString>& ALines) {
    // Splits each line at every LF, so "two\nlines" gives "two" and "lines", which is what a
    // reader finds once the LF has gone out as a line end. A line without LF is kept whole, and an
    // empty line stays one empty line.
    std::vector<AnsiString> lines;
    for (const AnsiString& line : ALines) {
        std::size_t start = 0;
        for (std::size_t lf; (lf = line.find('\n', start)) != AnsiString::npos; start = lf + 1)
            lines.push_back(line.substr(start, lf - start));
        lines.push_back(line.substr(start));
    }
    return lines;
}

// Copies the strings and drops trailing empty lines, so empty lines at the end of a read-back body
// do not count. A list holding only empty lines gives an empty vector.
std::vector<AnsiString> TrimmedLines(const TStrings* AStrings) {
    std::vector<AnsiString> lines;
    for (int i = 0; i < AStrings->Count(); ++i)
        lines.push_back(AStrings->Strings(i));
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Joins with LF and no trailing separator: {"a", "", "b"} gives "a\n\nb", and an empty vector
// gives an empty string.
AnsiString Joined(const std::vector<AnsiString>& ALines) {
    AnsiString text;
    for (const AnsiString& line : ALines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// A message shape with what a reader must find in it.
struct Shape {
    const char* Name;
    // Build runs after Address has set the headers. It gets the shared DataFile so every
    // attachment shape points at the same bytes.
    std::function<void(TMxMessage&, const DataFile&)> Build;
    // Parts lists what a reader must find, in order. A plain body appears as one text/plain entry
    // with no file name.
    std::vector<std::vector<AnsiString>> Parts; // content type, file name, payload
};

// 100 bytes from Data, used by Shapes and by the tests that check an attachment's bytes. They
// include LF at i = 83 (3082 mod 256 = 10) and CR at i = 90 (3341 mod 256 = 13), as well as high
// bytes.
const std::string AttachmentData = Data(100);

// Returns a fresh list on each call, so a test can append its own shapes without affecting another
// test. A text built from TrickyLines expects Joined(ReadLines(...)), since the LF inside
// "two\nlines" becomes a line end on the wire.
std::vector<Shape> Shapes() {
    return {
        {"plain body",
         [](TMxMessage& m, const DataFile&) {
             for (const AnsiString& line : TrickyLines)
                 m.Body()->Add(line);
         },
         {{"text/plain", "", Joined(ReadLines(TrickyLines))}}},
        {"two text parts",
         [](TMxMessage& m, const DataFile&) {
             AddText(m, "", TrickyLines);
             AddText(m, "text/html", {"<p>Hi</p>"});
         },
         {{"text/plain", "", Joined(ReadLines(TrickyLines))}, {"text/html", "", "<p>Hi</p>"}}},
        {"body and attachment",
         [](TMxMessage& m, const DataFile& f) {
             m.Body()->Add("See the file.");
             (new TMxAttachment(m.Parts(), f.Path))->AttachmentName = "data.bin";
         },
         {{"text/plain", "", "See the file."},
          {"application/octet-stream", "data.bin", AttachmentData}}},
        {"related attachment",
         [](TMxMessage& m, const DataFile& f) {
             // The image's content ID matches the cid: reference in the HTML. That content ID is
             // what moves the writer onto the related boundary, as
             // ContentIdSwitchesToTheRelatedBoundary checks.
             AddText(m, "text/html", {"<img src=\"cid:img1\">"});
             auto* image = new TMxAttachment(m.Parts(), f.Path);
             image->AttachmentName = "img1.png";
             image->SetContentType("image/png");
             image->SetContentID("<img1>");
         },
         {{"text/html", "", "<img src=\"cid:img1\">"}, {"image/png", "img1.png", AttachmentData}}},
        {"alternatives and attachment",
         [](TMxMessage& m, const DataFile& f) {
             // A plain text and an HTML text beside an attachment: the two texts go out as
             // alternatives inside the outer layout.
             AddText(m, "", {"plain"});
             AddText(m, "text/html", {"<b>html</b>"});
             auto* attachment = new TMxAttachment(m.Parts(), f.Path);
             attachment->AttachmentName = "report.pdf";
             attachment->SetContentType("application/pdf");
         },
         {{"text/plain", "", "plain"},
          {"text/html", "", "<b>html</b>"},
          {"application/pdf", "report.pdf", AttachmentData}}},
    };
}

} // namespace

TEST(MxMessageClient, WritesTheGoldenLayouts) {
    TMxMessage plain;
    Address(plain, "Dornwick Alerts");
    for (const AnsiString& line : TrickyLines)
        plain.Body()->Add(line);
    ExpectGolden(Wire(plain), "plain.eml");

    // The mixed message adds high priority, two text parts and an attachment name that carries
    // folders. Its golden file therefore covers the priority, the alternatives and how such a name
    // is written.
    DataFile file(AttachmentData);
    TMxMessage mixed;
    Address(mixed, "Report");
    mixed.Priority = TMxMessagePriority::mpHigh;
    AddText(mixed, "", TrickyLines);
    AddText(mixed, "text/html", {"<p>Hi</p>"});
    auto* attachment = new TMxAttachment(mixed.Parts(), file.Path);
    attachment->AttachmentName = "/var/tmp/data.bin";
    TMxMessageClient client;
    std::vector<AnsiString> statuses;
    // Only statuses beginning with "Encoding" are kept. The three expected are one per text part
    // and then one for the attachment, in part order.
    client.OnStatus = [&](TObject*, TMxStatus, const AnsiString& AText) {
        if (AText.rfind("Encoding", 0) == 0) statuses.push_back(AText);
    };
    const AnsiString wire = Wire(mixed, false, &client);
    ExpectGolden(wire, "mixed.eml");
    EXPECT_EQ(statuses,
              (std::vector<AnsiString>{"Encoding text", "Encoding text", "Encoding attachment"}));

    // Headers only: the same text up to the empty line after the headers.
    const AnsiString headers = Wire(mixed, true);
    // wire.find("\r\n\r\n") + 4 keeps the header block through the empty line. The headers-only
    // write must equal it byte for byte, unnormalised, so generated values such as the boundary
    // must agree between the two writes.
    EXPECT_EQ(headers, wire.substr(0, wire.find("\r\n\r\n") + 4));
}

TEST(MxMessageClient, PythonReadsWhatTheClientWrites) {
    DataFile file(AttachmentData);
    for (const Shape& shape : Shapes()) {
        TMxMessage msg;
        Address(msg, "Überfällige Aufträge");
        shape.Build(msg, file);
        // Each shape is written and handed to the checker, which parses the text on its own terms.
        // Its rows say what it found; DEFECTS must be "0" and the parts must match in order.
        const std::vector<Row> rows = CheckMessage(Wire(msg));
        std::vector<std::vector<AnsiString>> parts;
        std::map<AnsiString, AnsiString> headers;
        for (const Row& row : rows) {
            // A later row for the same header name overwrites an earlier one. Each message here
            // carries one of each header that is checked.
            if (row[0] == "HEADER") headers[row[1]] = row[2];
            if (row[0] == "PART") parts.push_back({row[1], row[2], row[3]});
            if (row[0] == "DEFECTS") {
                EXPECT_EQ(row[1], "0") << shape.Name;
            }
        }
        EXPECT_EQ(headers["Subject"], msg.Subject) << shape.Name;
        EXPECT_EQ(headers["From"], "Dornwick <alerts@shop.example>") << shape.Name;
        // The checker reports the To value with the display name decoded and unquoted, which is
        // why the expected text has no quotes.
        EXPECT_EQ(headers["To"], "ops@shop.example, Zoë <zoe@shop.example>") << shape.Name;
        std::vector<std::vector<AnsiString>> expected = shape.Parts;
        // The checker gives payloads as hex, so the expected bytes are converted the same way
        // before comparing.
        for (auto& part : expected)
            part[2] = ToHex(part[2]);
        EXPECT_EQ(parts, expected) << shape.Name;
    }
}

TEST(MxMessageClient, ReadsBackWhatItWrites) {
    DataFile file(AttachmentData);
    std::vector<Shape> shapes = Shapes();
    // The UU shape is added only here. Its body keeps a line starting with a dot, and on read-back
    // neither the body nor the attachment has a content type, hence the empty types.
    shapes.push_back({"UU attachment",
                      [](TMxMessage& m, const DataFile& f) {
                          m.SetEncoding(TMxMessageEncoding::meUU);
                          m.Body()->Add(".dotted");
                          (new TMxAttachment(m.Parts(), f.Path))->AttachmentName = "u.bin";
                      },
                      {{"", "", ".dotted"}, {"", "u.bin", AttachmentData}}});
    for (const Shape& shape : shapes) {
        TMxMessage sent;
        Address(sent, "Überfällige Aufträge");
        shape.Build(sent, file);
        TMxMessage read;
        ReadBack(Wire(sent), read);
        EXPECT_EQ(read.Subject, sent.Subject) << shape.Name;
        EXPECT_EQ(read.Recipients()->GetAddressText(), sent.Recipients()->GetAddressText());

        // What was read, in the shape's terms: the plain body (when the
        // layout keeps one), then each part.
        std::vector<AnsiString> found;
        // A read message keeps a plain body when it has no parts, or in the UU layout, where the
        // block is cut out of the body text. In MIME layouts with parts, the body went out as a
        // text part and is found among the parts.
        if (read.Parts()->Count() == 0 || sent.Encoding() == TMxMessageEncoding::meUU)
            found.push_back(Joined(TrimmedLines(read.Body())));
        for (int i = 0; i < read.Parts()->Count(); ++i) {
            TMxMessagePart* part = read.Parts()->Items(i);
            if (auto* text = dynamic_cast<TMxText*>(part)) {
                // Multipart containers also come back as text parts, but they hold none of the
                // shape's text, so they are skipped.
                if (text->ContentType().rfind("multipart/", 0) == 0) continue;
                found.push_back(Joined(TrimmedLines(text->Body())));
            } else if (auto* attachment = dynamic_cast<TMxAttachment*>(part)) {
                // An attachment is recorded as name, colon, file bytes: the same form the expected
                // list is built in.
                found.push_back(attachment->AttachmentName + ":" + ReadFile(attachment->DataFile));
            }
        }
        std::vector<AnsiString> expected;
        for (const auto& part : shape.Parts)
            expected.push_back(part[1].empty() ? part[2] : part[1] + ":" + part[2]);
        EXPECT_EQ(found, expected) << shape.Name;
    }
}

TEST(MxMessageClient, EveryBodyDeclaresItselfAndKeepsItsLinesWithinTheLimit) {
    struct Case {
        const char* Name;
        std::vector<AnsiString> Body;
        bool EightBit; // the peer takes 8bit bodies
        const char* Transfer;
        const char* CharSet;
    };
    // Each case pairs a body with the transfer and character set the writer must choose. UTF-8
    // goes quoted-printable unless the peer takes 8bit. A NUL or a bell forces quoted-printable
    // even then, and so does a 200,000-octet line. A line of exactly 998 octets still goes 7bit.
    const std::vector<Case> cases = {
        {"plain ASCII", {"Job 12 is late.", "Second line"}, false, "7bit", "us-ascii"},
        {"UTF-8, no 8BITMIME",
         {"Gr\xc3\xbc\xc3\x9f"
          "e aus K\xc3\xb6ln"},
         false,
         "quoted-printable",
         "UTF-8"},
        {"UTF-8 with 8BITMIME",
         {"Gr\xc3\xbc\xc3\x9f"
          "e aus K\xc3\xb6ln"},
         true,
         "8bit",
         "UTF-8"},
        {"NUL byte", {AnsiString("before\0after", 12)}, true, "quoted-printable", "us-ascii"},
        {"bell", {"ring \x07 ring"}, true, "quoted-printable", "us-ascii"},
        {"200,000 octets", {AnsiString(200000, 'x'), ".dot"}, true, "quoted-printable", "us-ascii"},
        {"998 octets", {AnsiString(998, 'y')}, false, "7bit", "us-ascii"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMxMessage msg;
        Address(msg, "Alerts");
        for (const AnsiString& line : c.Body)
            msg.Body()->Add(line);
        TMxMessageClient client;
        // The switch stands for the peer's 8BITMIME support. It decides both the chosen encoding
        // and whether high bytes may reach the body on the wire.
        client.SetEightBitAllowed(c.EightBit);
        const AnsiString wire = Wire(msg, false, &client);

        // bodyStart is the offset of the first body byte, just past the empty line. Header lines
        // are checked for length and control bytes; only body lines are also checked for high
        // bytes.
        const std::size_t bodyStart = wire.find("\r\n\r\n") + 4;
        std::size_t start = 0;
        // Walks the wire one line at a time. Every line must end in CR LF, the last one included.
        while (start < wire.size()) {
            const std::size_t end = wire.find("\r\n", start);
            ASSERT_NE(end, AnsiString::npos) << "the text ends without a line end";
            const AnsiString line = wire.substr(start, end - start);
            EXPECT_LE(line.size(), 998u);
            for (const char ch : line) {
                const unsigned char b = static_cast<unsigned char>(ch);
                // Only tab and the printable range pass. Any other control byte fails, including a
                // lone CR or LF inside a line, and so does DEL.
                EXPECT_TRUE(b == '\t' || (b >= 32 && b != 127)) << "byte " << int(b);
                if (start >= bodyStart && !c.EightBit) {
                    EXPECT_LT(b, 128) << "8-bit byte without 8BITMIME";
                }
            }
            start = end + 2;
        }

        std::map<AnsiString, AnsiString> headers;
        AnsiString payload;
        for (const Row& row : CheckMessage(wire)) {
            if (row[0] == "HEADER") headers[row[1]] = row[2];
            if (row[0] == "PART") payload = row[3];
            if (row[0] == "DEFECTS") {
                EXPECT_EQ(row[1], "0");
            }
        }
        EXPECT_EQ(headers["MIME-Version"], "1.0");
        // The charset is quoted in the expected header: us-ascii for pure ASCII and UTF-8 for the
        // umlaut cases, whatever the transfer.
        EXPECT_EQ(headers["Content-Type"], AnsiString("text/plain; charset=\"") + c.CharSet + "\"");
        EXPECT_EQ(headers["Content-Transfer-Encoding"], c.Transfer);
        AnsiString text;
        // The expected payload joins the body's lines with LF, the form the checker's payload is
        // compared in.
        for (const AnsiString& line : c.Body)
            text += (text.empty() ? "" : "\n") + line;
        EXPECT_EQ(payload, ToHex(text));
        // BodyTransferEncoding must report the same choice the writer made for the same 8-bit
        // switch.
        EXPECT_EQ(msg.BodyTransferEncoding(c.EightBit), c.Transfer);

        TMxMessage read;
        ReadBack(wire, read);
        // The read-back body must give the lines as they were added, the 200,000-octet line and
        // the dotted line included, once coding and dot-stuffing are undone.
        EXPECT_EQ(Joined(TrimmedLines(read.Body())), Joined(c.Body));
    }
}

TEST(MxMessageClient, AFailedWriteSendsNothingAndEndsItsWork) {
    int begun = 0;
    int ended = 0;
    // Installs counting handlers on a client. Only the second client gets them, so begun and ended
    // count the missing-file write alone.
    auto count = [&](TMxMessageClient& AClient) {
        AClient.OnWorkBegin = [&](TObject*, TWorkMode, std::int32_t) { ++begun; };
        AClient.OnWorkEnd = [&](TObject*, TWorkMode) { ++ended; };
    };

    TMxMessage uu;
    uu.SetEncoding(TMxMessageEncoding::meUU);
    // A text part in a UU message is refused. The exception must come before any byte is sent, so
    // the peer receives nothing.
    new TMxText(uu.Parts());
    {
        LoopbackPeer peer;
        TMxMessageClient client;
        Connect(client, peer);
        EXPECT_THROW(client.WriteMessage(&uu), EMxMessageException);
        client.Disconnect();
        EXPECT_EQ(peer.Received(), "");
    }

    TMxMessage missing;
    missing.Body()->Add("text");
    // The data file's folder does not exist, so opening the file fails during the write; that too
    // must leave the wire empty.
    new TMxAttachment(missing.Parts(), "/nonexistent/beaconmill/file.bin");
    {
        LoopbackPeer peer;
        TMxMessageClient client;
        count(client);
        Connect(client, peer);
        EXPECT_THROW(client.WriteMessage(&missing), Exception);
        client.Disconnect();
        EXPECT_EQ(peer.Received(), "");
    }
    // Every work begun must have ended although the write threw. At least one must have begun, so
    // the check cannot pass just because the handlers were never called.
    EXPECT_EQ(begun, ended);
    EXPECT_GT(begun, 0);
}

TEST(MxMessageClient, ReadingRefusesWhatItCannotPlaceOrHold) {
    const AnsiString multipart = "Content-Type: multipart/mixed; boundary=\"B=_1\"\r\n\r\n";
    AnsiString longHeader;
    // i runs from 0 to MxMaxHeaderLines inclusive, giving one header line more than the limit.
    // With a limit of 3 there would be four X-Line lines.
    for (int i = 0; i <= MxMaxHeaderLines; ++i)
        longHeader += "X-Line: " + std::to_string(i) + "\r\n";
    // An empty expected message accepts any EMxException. The first case must name the part that
    // cannot be placed.
    const std::vector<std::pair<AnsiString, AnsiString>> cases = {
        {multipart + "--B=_1\r\n", "Unknown Message Part Type."},
        {longHeader + "\r\n", ""},
    };
    for (const auto& [wire, message] : cases) {
        // The end line is appended so the reads can finish without waiting for more text.
        LoopbackPeer peer(wire + ".\r\n");
        TMxMessageClient client;
        Connect(client, peer);
        TMxMessage msg;
        try {
            client.ReadHeader(&msg);
            client.ReadBody(&msg);
            // Reaching this line means both reads succeeded, which is a failure in every case.
            ADD_FAILURE() << "read " << wire.substr(0, 60);
        } catch (const EMxException& e) {
            if (!message.empty()) {
                EXPECT_STREQ(e.what(), message.c_str());
            }
        }
        client.Disconnect();
    }
}

TEST(MxMessageClient, AnAddressListJoinedByBareCommasFoldsAndPythonReadsItBack) {
    TMxMessage msg;
    Address(msg, "Folding");
    std::vector<AnsiString> addresses;
    AnsiString joined;
    for (int i = 0; i < 12; ++i) {
        addresses.push_back("buyer" + std::to_string(10 + i) + "@shop.example");
        joined += (i ? "," : "") + addresses.back();
    }
    ASSERT_GT(joined.size(), 200u);
    msg.ExtraHeaders()->SetValueOf("Cc", joined);
    msg.Body()->Add("text");
    const AnsiString wire = Wire(msg);
    const AnsiString head = wire.substr(0, wire.find("\r\n\r\n"));
    int ccLines = 0;
    bool inCc = false;
    // A "Cc: " line starts the count. Continuation lines start with a space or tab and stay in it,
    // and any other line ends it. Three or more physical lines show the value was folded more than
    // once.
    for (const AnsiString& line : CrLfPieces(head)) {
        // Each header line, folded or not, must stay within 78 characters.
        EXPECT_LE(line.size(), 78u) << line;
        if (line.rfind("Cc: ", 0) == 0) {
            inCc = true;
        } else if (line.empty() || (line[0] != ' ' && line[0] != '\t')) {
            inCc = false;
        }
        if (inCc) ++ccLines;
    }
    EXPECT_GE(ccLines, 3);

    // The checker must report the addresses joined by comma and space, showing that it read each
    // address on its own after unfolding.
    AnsiString expected;
    for (const AnsiString& a : addresses)
        expected += (expected.empty() ? "" : ", ") + a;
    bool seen = false;
    for (const Row& row : CheckMessage(wire)) {
        if (row[0] == "HEADER" && row[1] == "Cc") {
            EXPECT_EQ(row[2], expected);
            seen = true;
        }
        if (row[0] == "DEFECTS") {
            EXPECT_EQ(row[1], "0");
        }
    }
    EXPECT_TRUE(seen);
}

namespace {

// ACount bytes of text lines ending in CR LF (with UTF-8 letters when
// AHigh); a cut that would leave a lone CR at the end ends in a letter.
std::string TextBytes(std::size_t ACount, bool AHigh) {
    // Repeats the line until the text holds at least ACount bytes, then cuts it to ACount. The
    // ASCII line is 39 bytes (37 characters and CR LF), so ACount 44 gives one line followed by
    // "Job 1". ACount 38 would end on the line's CR, which becomes x. ACount 0 gives an empty
    // string.
    const std::string line = AHigh ? "Überfällige Aufträge für Kostenstelle 7\r\n"
                                   : "Job 12, item 3: 4.5 hours over budget\r\n";
    std::string text;
    while (text.size() < ACount)
        text += line;
    text.resize(ACount);
    if (!text.empty() && text.back() == '\r') text.back() = 'x';
    return text;
}

// The lines of a text part's bytes.
std::vector<AnsiString> LinesOf(const std::string& AText) {
    // The text must end in CR LF. The piece after the last line end is empty and is dropped, so
    // "a\r\nb\r\n" gives "a" and "b".
    std::vector<AnsiString> lines = mailtest::CrLfPieces(AText);
    lines.pop_back();
    return lines;
}

// A text with every line that begins with "." doubled and the end line
// after it, as a server hands a message to the reader.
std::string OnTheWire(const std::string& AText) {
    // A line starting with a dot gets one more, so "." becomes ".." and ".x" becomes "..x". The
    // closing lone "." then marks the end for the reader.
    std::string wire;
    for (const std::string& line : mailtest::Lines(AText))
        wire += (line.rfind('.', 0) == 0 ? "." : "") + line + "\r\n";
    return wire + ".\r\n";
}

// One part of a message as the round trips see it.
struct PartCase {
    std::string Type;     // media type
    std::string Transfer; // what the part declares
    std::string Name;     // file name; empty for a text part
    std::string Data;     // its bytes; a text part's are its lines, each with CR LF
    std::string Id;       // content id, empty for none
    std::string Sent;     // the transfer encoding the part must go out in
};

std::vector<PartCase> RoundTripParts() {
    // Three fixed parts come first. They are a quoted-printable text with a dotted line, a
    // trailing space, 100 x's and an equals sign; a base64 HTML text; and a base64 image with a
    // content ID.
    std::vector<PartCase> parts = {
        {"text/plain", "quoted-printable", "",
         "Zeile für Auftrag 12\r\n.dot line\r\ntrailing space \r\n" + std::string(100, 'x') +
             "\r\nequals = sign\r\n\r\n",
         "", "quoted-printable"},
        {"text/html", "base64", "", "<p>Überfällig</p>\r\n", "", "base64"},
        {"image/png", "base64", "logo.png", RandomBytes(100, 1), "<logo@shop.example>", "base64"},
    };
    // "binary" cannot travel in SMTP's lines: it goes, and says it goes, as
    // base64.
    const std::vector<std::pair<std::string, std::string>> transfers = {
        {"base64", "base64"}, {"quoted-printable", "quoted-printable"},
        {"7bit", "7bit"},     {"8bit", "8bit"},
        {"binary", "base64"}, {"x-uuencode", "x-uuencode"}};
    // The seed is bumped before each random part, so each part gets its own seed and the first
    // uses 3.
    unsigned seed = 2;
    for (const auto& [transfer, sent] : transfers) {
        // Sizes 44, 45 and 46 sit around the 45 bytes a full UU line carries; 0 and 1 cover empty
        // and tiny data; 100,000 gives many coded lines. Six transfers times six sizes make 36
        // parts, 39 in all.
        for (const std::size_t size : {0u, 1u, 44u, 45u, 46u, 100000u}) {
            // 7bit parts get ASCII text lines and 8bit parts get UTF-8 lines, so both can go as
            // declared. Every other transfer gets random bytes.
            const std::string data = transfer == "7bit"   ? TextBytes(size, false)
                                     : transfer == "8bit" ? TextBytes(size, true)
                                                          : RandomBytes(size, ++seed);
            // The 44-byte parts get a non-ASCII file name, so each transfer has one name that
            // needs header encoding.
            const std::string name = (size == 44 ? "Übersicht " : "part ") + transfer + " " +
                                     std::to_string(size) + ".bin";
            parts.push_back({"application/octet-stream", transfer, name, data, "", sent});
        }
    }
    return parts;
}

// A message made of the parts, their data in files held by AFiles.
void FillParts(TMxMessage& AMsg, const std::vector<PartCase>& AParts,
               std::vector<std::unique_ptr<DataFile>>& AFiles) {
    // Parts with no name are texts: they are built from their lines and keep their declared
    // transfer. Each attachment gets a data file held in AFiles, so the files last as long as the
    // caller's vector.
    for (const PartCase& p : AParts) {
        if (p.Name.empty()) {
            AddText(AMsg, p.Type, LinesOf(p.Data))->SetContentTransfer(p.Transfer);
            continue;
        }
        // AFiles must outlive the write, since the attachment knows only the path.
        AFiles.push_back(std::make_unique<DataFile>(p.Data));
        auto* attachment = new TMxAttachment(AMsg.Parts(), AFiles.back()->Path);
        attachment->AttachmentName = p.Name;
        attachment->SetContentType(p.Type);
        attachment->SetContentTransfer(p.Transfer);
        if (!p.Id.empty()) attachment->SetContentID(p.Id);
    }
}

// A part as a reader found it.
struct FoundPart {
    std::string Type;
    std::string Name;
    std::string Data;
};

// Keeps what comes before any parameters, trimmed and lower-cased. "Text/HTML; charset=utf-8"
// gives "text/html", and a type with no ';' is taken whole.
std::string MediaType(const std::string& AContentType) {
    return LowerCase(Trim(AContentType.substr(0, AContentType.find(';'))));
}

// The parts the library read: a text part's bytes are its lines, each with
// CR LF; the multipart containers are left out.
std::vector<FoundPart> PartsRead(const TMxMessage& AMsg) {
    // Only text and attachment parts are collected; a part of any other class is passed over.
    std::vector<FoundPart> found;
    for (int i = 0; i < AMsg.Parts()->Count(); ++i) {
        TMxMessagePart* part = AMsg.Parts()->Items(i);
        const std::string type = MediaType(part->ContentType());
        if (auto* text = dynamic_cast<TMxText*>(part)) {
            if (type.rfind("multipart/", 0) == 0) continue;
            // Body()->Text() gives each line followed by CR LF, the same form PartCase::Data uses
            // for texts.
            found.push_back({type, "", text->Body()->Text()});
        } else if (auto* attachment = dynamic_cast<TMxAttachment*>(part)) {
            found.push_back({type, attachment->AttachmentName, ReadFile(attachment->DataFile)});
        }
    }
    return found;
}

void ExpectParts(const std::vector<FoundPart>& AFound, const std::vector<PartCase>& AExpected,
                 const char* AWay) {
    // Sizes must agree before the parts are compared one by one. A failed ASSERT returns from this
    // helper only, and the calling test goes on.
    ASSERT_EQ(AFound.size(), AExpected.size()) << AWay;
    for (std::size_t i = 0; i < AFound.size(); ++i) {
        const PartCase& want = AExpected[i];
        const std::string what = std::string(AWay) + ": " + want.Type + " " + want.Name;
        EXPECT_EQ(AFound[i].Type, want.Type) << what;
        EXPECT_EQ(AFound[i].Name, want.Name) << what;
        // Not printed whole: some parts are 100,000 bytes.
        EXPECT_TRUE(AFound[i].Data == want.Data)
            << what << ": " << AFound[i].Data.size() << " bytes read, " << want.Data.size()
            << " sent; read " << ToHex(AFound[i].Data.substr(0, 40)) << ", sent "
            << ToHex(want.Data.substr(0, 40));
    }
}

// Every line of a text that goes to an SMTP server fits in 998 octets.
void ExpectLinesWithinTheLimit(const AnsiString& AWire) {
    // CrLfPieces splits the wire on CR LF. A piece over 998 octets is reported with its first 60
    // characters.
    for (const AnsiString& line : CrLfPieces(AWire))
        EXPECT_LE(line.size(), 998u) << line.substr(0, 60);
}

const char* const RoundTripSubject = "Überfällige Aufträge";

} // namespace

TEST(MxMessageClient, EveryPartComesBackAsItWentAcrossPythonAndBack) {
    const std::vector<PartCase> parts = RoundTripParts();

    // Written here, read by Python and by this library.
    std::vector<std::unique_ptr<DataFile>> files;
    TMxMessage sent;
    Address(sent, RoundTripSubject);
    FillParts(sent, parts, files);
    TMxMessageClient client;
    client.SetEightBitAllowed(true);
    // 8-bit is allowed so the 8bit parts keep their declared transfer instead of falling back to
    // base64.
    const AnsiString wire = Wire(sent, false, &client);
    ExpectLinesWithinTheLimit(wire);

    std::map<AnsiString, AnsiString> headers;
    std::vector<FoundPart> found;
    std::vector<std::string> transfers;
    // In the "exact" rows, row[4] is the transfer encoding each part was sent in.
    for (const Row& row : CheckMessage(wire, "exact")) {
        if (row[0] == "HEADER") headers[row[1]] = row[2];
        if (row[0] == "PART") {
            found.push_back({row[1], row[2], mailtest::FromHex(row[3])});
            transfers.push_back(row[4]);
        }
        if (row[0] == "DEFECTS") {
            EXPECT_EQ(row[1], "0");
        }
    }
    EXPECT_EQ(headers["Subject"], RoundTripSubject);
    EXPECT_EQ(headers["From"], "Dornwick <alerts@shop.example>");
    EXPECT_EQ(headers["To"], "ops@shop.example, Zoë <zoe@shop.example>");
    ExpectParts(found, parts, "library to Python");
    ASSERT_EQ(transfers.size(), parts.size());
    // Each part's transfer on the wire must be its Sent value. Every transfer goes as declared
    // except binary, which goes as base64.
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(transfers[i], parts[i].Sent) << parts[i].Name;

    TMxMessage read;
    ReadBack(wire, read);
    EXPECT_EQ(read.Subject, sent.Subject);
    EXPECT_EQ(read.From()->GetText(), sent.From()->GetText());
    EXPECT_EQ(read.Recipients()->GetAddressText(), sent.Recipients()->GetAddressText());
    ExpectParts(PartsRead(read), parts, "library to library");
    // The first attachment read back is the image, the only part with a content ID, so the loop
    // checks it and stops.
    for (int i = 0; i < read.Parts()->Count(); ++i) {
        if (dynamic_cast<TMxAttachment*>(read.Parts()->Items(i)) == nullptr) continue;
        EXPECT_EQ(read.Parts()->Items(i)->ContentID(), "<logo@shop.example>");
        break;
    }

    // Written by Python (in the transfer encodings it writes), read here.
    std::string description = std::string("HEADER\tSubject\t") + RoundTripSubject +
                              "\nHEADER\tFrom\tDornwick <alerts@shop.example>"
                              "\nHEADER\tTo\tops@shop.example, Zoë <zoe@shop.example>\n";
    std::vector<PartCase> written;
    for (const PartCase& p : parts) {
        // Binary and x-uuencode parts are not described to the external writer, so the direction
        // back into this library leaves them out.
        if (p.Transfer == "binary" || p.Transfer == "x-uuencode") continue;
        written.push_back(p);
        if (p.Name.empty()) {
            std::string text = p.Data;
            // The external writer is given text with LF line ends, so CR LF pairs become LF before
            // the hex is taken.
            for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
                text.replace(at, 2, "\n");
            description +=
                "TEXT\t" + p.Type.substr(5) + "\t" + p.Transfer + "\t" + ToHex(text) + "\n";
        } else {
            description += "ATTACH\t" + p.Type + "\t" + p.Transfer + "\t" + p.Name + "\t" +
                           ToHex(p.Data) + "\t" + (p.Id.empty() ? "-" : p.Id) + "\n";
        }
    }
    TMxMessage fromPython;
    fromPython.DeleteTempFiles = true;
    // The writer's output is dot-stuffed and ended as a server would hand it over, then read by
    // this library.
    mailtest::ReadFromPeer(fromPython,
                           OnTheWire(mailtest::PythonOutput("message_write.py", "", description)),
                           MxDefaultReadTimeout, 5000);
    EXPECT_EQ(fromPython.Subject, RoundTripSubject);
    // The From header is checked as name and address apart.
    EXPECT_EQ(fromPython.From()->Name(), "Dornwick");
    EXPECT_EQ(fromPython.From()->Address(), "alerts@shop.example");
    EXPECT_EQ(fromPython.Recipients()->GetAddressText(), sent.Recipients()->GetAddressText());
    ExpectParts(PartsRead(fromPython), written, "Python to library");
}

TEST(MxMessageClient, APartEndsWhereItsLastLineEnds) {
    // As Python writes them: the line end before each boundary line is the
    // boundary's, not the part's.
    const AnsiString wire = "Content-Type: multipart/mixed; boundary=\"B\"\r\n"
                            "MIME-Version: 1.0\r\n"
                            "\r\n"
                            "--B\r\n"
                            "Content-Type: text/plain; charset=\"utf-8\"\r\n"
                            "Content-Transfer-Encoding: 7bit\r\n"
                            "\r\n"
                            "hello\r\n"
                            "world\r\n"
                            "\r\n"
                            "--B\r\n"
                            "Content-Type: text/csv\r\n"
                            "Content-Transfer-Encoding: 7bit\r\n"
                            "Content-Disposition: attachment; filename=\"a.csv\"\r\n"
                            "\r\n"
                            "a,b\r\n"
                            "1,2\r\n"
                            "\r\n"
                            "--B\r\n"
                            "Content-Type: text/csv\r\n"
                            "Content-Transfer-Encoding: quoted-printable\r\n"
                            "Content-Disposition: attachment; filename=\"c.csv\"\r\n"
                            "\r\n"
                            "caf=C3=A9;1\r\n"
                            "\r\n"
                            "--B\r\n"
                            "Content-Type: text/plain\r\n"
                            "Content-Transfer-Encoding: quoted-printable\r\n"
                            "Content-Disposition: attachment; filename=\"n.txt\"\r\n"
                            "\r\n"
                            "no=20line end\r\n"
                            "--B--\r\n";
    TMxMessage read;
    ReadBack(wire, read);
    const std::vector<FoundPart> found = PartsRead(read);
    ASSERT_EQ(found.size(), 4u);
    // Of the two CR LF before "--B", the first ends world's line and the second belongs to the
    // boundary. The part's text therefore ends with a single line end.
    EXPECT_EQ(found[0].Data, "hello\r\nworld\r\n");
    EXPECT_EQ(found[1].Data, "a,b\r\n1,2\r\n");
    EXPECT_EQ(found[2].Data, "café;1\r\n");
    // The last part has no empty line before the closing boundary, so its one CR LF belongs to the
    // boundary and the text ends without a line end. =20 decodes to a space.
    EXPECT_EQ(found[3].Data, "no line end");

    // The library's own text part keeps its lines, no empty one added.
    TMxMessage sent;
    AddText(sent, "", {"one", "two"});
    AddText(sent, "text/html", {"<p>three</p>"});
    TMxMessage again;
    ReadBack(Wire(sent), again);
    const std::vector<FoundPart> texts = PartsRead(again);
    ASSERT_EQ(texts.size(), 2u);
    // Each written line comes back with its CR LF, and no empty line is added before the boundary.
    EXPECT_EQ(texts[0].Data, "one\r\ntwo\r\n");
    EXPECT_EQ(texts[1].Data, "<p>three</p>\r\n");
}

TEST(MxMessageClient, AnAttachmentIsCodedAsItsHeaderDeclares) {
    struct Case {
        const char* Declared;
        std::string Data;
        bool EightBit; // the server takes 8BITMIME
        const char* Sent;
        const char* Coded; // a line of the part's body on the wire, empty: no check
    };
    // Each case declares a transfer for some data. Sent is what the wire must say, and Coded, when
    // not empty, is a whole body line that must appear. The second case checks that the declared
    // capitalisation is written as given.
    const std::vector<Case> cases = {
        {"quoted-printable", "café;1\r\n", false, "quoted-printable", "caf=C3=A9;1"},
        {"Quoted-Printable", "a\nb\rc \r\n", false, "Quoted-Printable", ""},
        {"7bit", "a,b\r\n1,2\r\n", false, "7bit", "1,2"},
        {"8bit", "café;1\r\n", true, "8bit", "café;1"},
        {"base64", "abc", false, "base64", "YWJj"},
        {"x-uuencode", "abc", false, "x-uuencode", "#86)C"},
        // What the declared encoding cannot carry goes, and says it goes,
        // as base64.
        {"7bit", "café;1\r\n", false, "base64", "Y2Fmw6k7MQ0K"},
        {"7bit", std::string(999, 'x'), false, "base64", ""},
        {"7bit", "bare\nline end", false, "base64", ""},
        {"8bit", "café;1\r\n", false, "base64", "Y2Fmw6k7MQ0K"},
        {"8bit", std::string("nul\0byte", 8), true, "base64", ""},
        {"binary", "a,b\r\n", true, "base64", "YSxiDQo="},
    };
    std::vector<std::unique_ptr<DataFile>> files;
    TMxMessage msg;
    Address(msg, "Transfers");
    msg.Body()->Add("See the files.");
    // All cases go into one message as f0.csv, f1.csv and so on, so the part order on the wire
    // matches the case order.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        files.push_back(std::make_unique<DataFile>(cases[i].Data));
        auto* attachment = new TMxAttachment(msg.Parts(), files.back()->Path);
        attachment->AttachmentName = "f" + std::to_string(i) + ".csv";
        attachment->SetContentType("text/csv");
        attachment->SetContentTransfer(cases[i].Declared);
    }
    // The same message is written twice, first without and then with 8BITMIME.
    for (const bool eightBit : {false, true}) {
        SCOPED_TRACE(eightBit ? "8BITMIME" : "7-bit server");
        TMxMessageClient client;
        client.SetEightBitAllowed(eightBit);
        const AnsiString wire = Wire(msg, false, &client);
        std::vector<Row> parts;
        for (const Row& row : CheckMessage(wire, "exact"))
            if (row[0] == "PART" && row[2] != "") parts.push_back(row);
        ASSERT_EQ(parts.size(), cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            // A case declared 8bit is checked only in the pass whose switch matches its own. Café
            // declared 8bit goes as 8bit with the switch and as base64 without it, so each pass
            // has its own case.
            if (c.EightBit != eightBit && SameText(c.Declared, "8bit")) continue;
            SCOPED_TRACE(std::string(c.Declared) + " " + ToHex(c.Data.substr(0, 20)));
            EXPECT_EQ(parts[i][3], ToHex(c.Data));
            EXPECT_EQ(parts[i][4], c.Sent);
            // An empty Coded skips the line check. Otherwise the coded line must stand alone
            // between two CR LF pairs.
            if (*c.Coded) {
                EXPECT_NE(wire.find(AnsiString("\r\n") + c.Coded + "\r\n"), AnsiString::npos);
            }
        }
    }

    // A name the writer has no coder for is refused before anything of the
    // message is written.
    TMxMessage unknown;
    unknown.Body()->Add("text");
    auto* attachment = new TMxAttachment(unknown.Parts(), files.front()->Path);
    attachment->AttachmentName = "a.gz";
    // A transfer name the writer has no coder for is refused. The error names both the attachment
    // and the transfer.
    attachment->SetContentTransfer("x-gzip64");
    LoopbackPeer peer;
    TMxMessageClient client;
    Connect(client, peer);
    try {
        client.WriteMessage(&unknown);
        ADD_FAILURE() << "written";
    } catch (const EMxMessageException& e) {
        EXPECT_STREQ(e.what(), "The attachment \"a.gz\" names the transfer encoding \"x-gzip64\", "
                               "which cannot be written");
    }
    client.Disconnect();
    EXPECT_EQ(peer.Received(), "");

    // With the UUE coder chosen for attachments, a MIME part says so (and
    // the message still says it is a multipart).
    TMxMessage uue;
    uue.Body()->Add("text");
    (new TMxAttachment(uue.Parts(), files.front()->Path))->AttachmentName = "u.csv";
    // Choosing UUE as the attachment coder keeps the MIME layout. The part then declares
    // x-uuencode, and the checker still decodes the first case's bytes.
    uue.SetAttachmentEncoding("UUE");
    bool seen = false;
    for (const Row& row : CheckMessage(Wire(uue), "exact")) {
        if (row[0] != "PART" || row[2] != "u.csv") continue;
        EXPECT_EQ(row[3], ToHex(cases.front().Data));
        EXPECT_EQ(row[4], "x-uuencode");
        seen = true;
    }
    EXPECT_TRUE(seen);
}

TEST(MxMessageClient, NoLineOnTheWireIsLongerThan998Octets) {
    // 1200 characters: past the 998-octet limit, with no blank where a header could fold.
    const std::string word(1200, 'w');
    const std::string longLine(1200, 'y');
    DataFile data(AttachmentData);
    struct Case {
        const char* Name;
        std::function<void(TMxMessage&)> Build;
        std::function<void(const std::map<AnsiString, AnsiString>&, const std::vector<Row>&)>
            PythonSees;
        std::function<void(TMxMessage&)> ReadBackIs;
    };
    const std::vector<Case> cases = {
        {"a subject word without blanks",
         [&](TMxMessage& m) {
             m.Subject = "Report " + word;
             m.Body()->Add("text");
         },
         [&](const auto& headers, const auto&) {
             EXPECT_EQ(headers.at("Subject"), "Report " + word);
         },
         [&](TMxMessage& m) { EXPECT_EQ(m.Subject, "Report " + word); }},
        {"a display name without blanks",
         [&](TMxMessage& m) {
             m.From()->SetName(word);
             m.Body()->Add("text");
         },
         // Python's newer parser keeps the blanks between the encoded
         // words of a display name, which RFC 2047 has readers drop; its
         // header decoder drops them.
         [&](const auto& headers, const auto&) {
             EXPECT_EQ(headers.at("Decoded From"), word + " <alerts@shop.example>");
         },
         [&](TMxMessage& m) { EXPECT_EQ(m.From()->Name(), word); }},
        {"an attachment name",
         [&](TMxMessage& m) {
             m.Body()->Add("text");
             (new TMxAttachment(m.Parts(), data.Path))->AttachmentName = word + ".bin";
         },
         [&](const auto&, const auto& parts) {
             ASSERT_EQ(parts.size(), 2u);
             EXPECT_EQ(parts[1][2], word + ".bin");
         },
         [&](TMxMessage& m) {
             // The body beside the attachment is a text part of its own.
             ASSERT_EQ(m.Parts()->Count(), 2);
             EXPECT_EQ(static_cast<TMxAttachment*>(m.Parts()->Items(1))->AttachmentName,
                       word + ".bin");
         }},
        {"a text part declared 7bit",
         [&](TMxMessage& m) {
             // A text declared 7bit with a 1200-character line cannot go as declared. The checker
             // must see it sent quoted-printable with its bytes intact.
             AddText(m, "", {"short", longLine})->SetContentTransfer("7bit");
             AddText(m, "text/html", {"<p>x</p>"});
         },
         [&](const auto&, const auto& parts) {
             ASSERT_EQ(parts.size(), 2u);
             EXPECT_EQ(parts[0][3], ToHex("short\r\n" + longLine + "\r\n"));
             EXPECT_EQ(parts[0][4], "quoted-printable");
         },
         [&](TMxMessage& m) {
             ASSERT_EQ(m.Parts()->Count(), 2);
             EXPECT_EQ(static_cast<TMxText*>(m.Parts()->Items(0))->Body()->Text(),
                       "short\r\n" + longLine + "\r\n");
         }},
        {"the body of a UU message",
         [&](TMxMessage& m) {
             // In the UU layout the whole body, lines and block alike, goes quoted-printable
             // because one line is too long.
             m.SetEncoding(TMxMessageEncoding::meUU);
             for (const AnsiString& line :
                  {AnsiString("short"), AnsiString(longLine), AnsiString(".dot")})
                 m.Body()->Add(line);
             (new TMxAttachment(m.Parts(), data.Path))->AttachmentName = "u.bin";
         },
         [&](const auto& headers, const auto& parts) {
             EXPECT_EQ(headers.at("Content-Transfer-Encoding"), "quoted-printable");
             ASSERT_EQ(parts.size(), 1u);
             // The text as it would stand uncoded: the lines, then the
             // block, which Python's UU reader reads back.
             const std::string text = mailtest::FromHex(parts[0][3]);
             // 7 + 1200 + 2 + 6 = 1215 bytes: "short\r\n", the long line with its CR LF, and
             // ".dot\r\n".
             EXPECT_EQ(text.substr(0, 7 + longLine.size() + 2 + 6),
                       "short\r\n" + longLine + "\r\n.dot\r\n");
             const std::vector<Row> blocks =
                 CheckMessage(text.substr(text.find("begin 660 u.bin")), "uu");
             ASSERT_EQ(blocks.size(), 1u);
             EXPECT_EQ(blocks[0][0], ToHex(AttachmentData));
         },
         [&](TMxMessage& m) {
             EXPECT_EQ(Joined(TrimmedLines(m.Body())), "short\n" + longLine + "\n.dot");
             ASSERT_EQ(m.Parts()->Count(), 1);
             auto* attachment = static_cast<TMxAttachment*>(m.Parts()->Items(0));
             EXPECT_EQ(attachment->AttachmentName, "u.bin");
             EXPECT_TRUE(ReadFile(attachment->DataFile) == AttachmentData);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMxMessage msg;
        Address(msg, "Limits");
        c.Build(msg);
        const AnsiString wire = Wire(msg);
        // Whatever the case, every wire line must fit in 998 octets.
        ExpectLinesWithinTheLimit(wire);
        std::map<AnsiString, AnsiString> headers;
        std::vector<Row> parts;
        for (const Row& row : CheckMessage(wire, "exact")) {
            if (row[0] == "HEADER") headers[row[1]] = row[2];
            // DECODED rows are stored under "Decoded " plus the header name, beside the raw HEADER
            // rows.
            if (row[0] == "DECODED") headers["Decoded " + row[1]] = row[2];
            if (row[0] == "PART") parts.push_back(row);
            if (row[0] == "DEFECTS") {
                EXPECT_EQ(row[1], "0");
            }
        }
        c.PythonSees(headers, parts);
        TMxMessage read;
        ReadBack(wire, read);
        c.ReadBackIs(read);
    }

    // A line the writer cannot fold or code is refused, naming it, and
    // nothing of the message goes out.
    TMxMessage raw;
    raw.Body()->Add("text");
    // An extra header line of 9 + 1200 = 1209 characters with no blank cannot be folded or coded.
    // The error quotes its start and ends in "...".
    raw.ExtraHeaders()->Add("X-Trace: " + word);
    LoopbackPeer peer;
    TMxMessageClient client;
    Connect(client, peer);
    try {
        client.WriteMessage(&raw);
        ADD_FAILURE() << "written";
    } catch (const EMxMessageException& e) {
        EXPECT_STREQ(e.what(), "A line of the message is longer than 998 octets: \"X-Trace: "
                               "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...\"");
    }
    client.Disconnect();
    EXPECT_EQ(peer.Received(), "");
}

TEST(MxMessageClient, NonAsciiAttachmentNamesTravelAsEncodedWords) {
    std::string longName;
    // Thirty "Über " groups of 6 bytes each (Ü takes two in UTF-8), plus "€.csv" at 7 bytes, make
    // a 187-byte name. That is too long for a single encoded word.
    for (int i = 0; i < 30; ++i)
        longName += "Über ";
    // The third name is ASCII but holds quotes, which must survive being written into a parameter.
    const std::vector<std::string> names = {
        "Überfällige Aufträge.csv",
        longName + "€.csv",
        "plain \"quoted\" name.txt",
    };
    DataFile data(AttachmentData);
    TMxMessage msg;
    Address(msg, "Names");
    msg.Body()->Add("text");
    for (const std::string& name : names)
        (new TMxAttachment(msg.Parts(), data.Path))->AttachmentName = name;
    // A server without 8BITMIME: not one 8-bit byte may reach it.
    const AnsiString wire = Wire(msg);
    // Without 8BITMIME no byte on the wire may have its high bit set, so every non-ASCII name must
    // go encoded.
    for (const char c : wire)
        ASSERT_LT(static_cast<unsigned char>(c), 128u);
    ExpectLinesWithinTheLimit(wire);

    std::vector<std::string> seen;
    for (const Row& row : CheckMessage(wire, "exact")) {
        // Rows with a file name are the attachments. Their decoded names must match the originals
        // in order.
        if (row[0] == "PART" && !row[2].empty()) seen.push_back(row[2]);
        if (row[0] == "DEFECTS") {
            EXPECT_EQ(row[1], "0");
        }
    }
    EXPECT_EQ(seen, names);

    TMxMessage read;
    ReadBack(wire, read);
    std::vector<std::string> readNames;
    for (const FoundPart& part : PartsRead(read))
        if (!part.Name.empty()) readNames.push_back(part.Name);
    EXPECT_EQ(readNames, names);

    // A UU block carries its name on its "begin" line, in the text: that
    // text then goes quoted-printable.
    TMxMessage uu;
    Address(uu, "Names");
    // In the UU layout the name sits on the begin line inside the body text. The body therefore
    // carries non-ASCII bytes and is coded quoted-printable, and still no 8-bit byte reaches the
    // wire.
    uu.SetEncoding(TMxMessageEncoding::meUU);
    uu.Body()->Add("text");
    (new TMxAttachment(uu.Parts(), data.Path))->AttachmentName = names.front();
    const AnsiString uuWire = Wire(uu);
    for (const char c : uuWire)
        ASSERT_LT(static_cast<unsigned char>(c), 128u);
    for (const Row& row : CheckMessage(uuWire, "exact")) {
        if (row[0] != "PART") continue;
        // The checker's decoded text must hold the begin line with the original UTF-8 name.
        EXPECT_NE(mailtest::FromHex(row[3]).find("\r\nbegin 660 " + names.front() + "\r\n"),
                  std::string::npos);
    }
    TMxMessage uuRead;
    ReadBack(uuWire, uuRead);
    ASSERT_EQ(uuRead.Parts()->Count(), 1);
    EXPECT_EQ(static_cast<TMxAttachment*>(uuRead.Parts()->Items(0))->AttachmentName,
              names.front());
}

namespace {

// The lines after the header block.
std::vector<std::string> BodyLines(const std::vector<std::string>& ALines) {
    // Skips to the first empty line and returns what follows it. With no empty line, min keeps the
    // start at the end and the result is empty.
    std::size_t i = 0;
    while (i < ALines.size() && !ALines[i].empty()) ++i;
    return std::vector<std::string>(ALines.begin() + std::min(i + 1, ALines.size()), ALines.end());
}

// Records events in order: the begin and end of each work by mode, plus only the statuses starting
// with "Encoding".
struct Recorder {
    std::vector<std::string> events;
    // Assigning the handlers replaces any the client already had.
    void Attach(TMxComponent& AClient) {
        AClient.OnStatus = [this](TObject*, TMxStatus, const AnsiString& AText) {
            if (AText.rfind("Encoding", 0) == 0) events.push_back("status " + AText);
        };
        AClient.OnWorkBegin = [this](TObject*, TWorkMode AMode, std::int32_t) {
            events.push_back(AMode == TWorkMode::workWrite ? "begin write" : "begin read");
        };
        AClient.OnWorkEnd = [this](TObject*, TWorkMode AMode) {
            events.push_back(AMode == TWorkMode::workWrite ? "end write" : "end read");
        };
    }
    // Returns the events that do not start with APrefix. Without("status") leaves the work events,
    // and Without("begin") drops both "begin write" and "begin read".
    std::vector<std::string> Without(const std::string& APrefix) const {
        std::vector<std::string> kept;
        for (const std::string& e : events)
            if (e.rfind(APrefix, 0) != 0) kept.push_back(e);
        return kept;
    }
};

// Writes AMsg onto a loopback connection and returns what arrived.
std::string Written(TMxMessage& AMsg, bool AHeadersOnly = false, Recorder* ARecorder = nullptr) {
    // connection pairs a client with its peer. The write goes to that peer, and Received is taken
    // after the disconnect.
    mailtest::PeerClient connection("", 5000, 2000);
    TMxMessageClient& client = connection.client;
    if (ARecorder) ARecorder->Attach(client);
    client.WriteMessage(&AMsg, AHeadersOnly);
    client.Disconnect();
    return connection.peer.Received();
}

struct TempFile {
    // Names combine the process id with a counter shared by all TempFiles. Tests in other
    // processes and several files in one test therefore never share a path.
    explicit TempFile(const std::string& AData) {
        path = (std::filesystem::temp_directory_path() /
                ("mxclient_probe_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) +
                 "_data.bin"))
                   .string();
        std::ofstream(path, std::ios::binary) << AData;
    }
    ~TempFile() { std::filesystem::remove(path); }
    std::string path;
    static inline int counter = 0;
};

// The lines are gathered in a list that lives only during this call. It is passed to the TMxText
// constructor together with the message's parts.
TMxText* AddTextPart(TMxMessage& AMsg, const std::vector<std::string>& ALines) {
    TStringList body;
    for (const std::string& line : ALines) body.Add(line);
    return new TMxText(AMsg.Parts(), &body);
}

} // namespace

TEST(MxMessageClient, PlainBodyGoesOutDotStuffedWithoutPartsAndReportsItsWork) {
    TMxMessage msg;
    msg.Subject = "plain";
    msg.Body()->Add("first");
    msg.Body()->Add(".");
    msg.Body()->Add(".leading");
    Recorder recorder;
    const std::vector<std::string> lines = Lines(Written(msg, false, &recorder));
    // Dot-stuffing doubles a leading dot: "." goes out as ".." and ".leading" as "..leading".
    EXPECT_EQ(BodyLines(lines), (std::vector<std::string>{"first", "..", "..leading"}));
    // No line may carry the multipart preamble, showing the message went out as plain lines.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("multi-part"), std::string::npos) << line;
    // A plain body reports one "Encoding text" status between the begin and the end of the write.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"begin write", "status Encoding text", "end write"}));
}

TEST(MxMessageClient, TextPartsWithoutAttachmentsGoBetweenBaseBoundaries) {
    struct Case {
        const char* name;
        int texts;
        bool body;
    };
    // Two parts, or one; neither case sets a body.
    const std::vector<Case> cases = {{"two parts", 2, false}, {"one part, empty body", 1, false}};
    const std::string base = MIMEBoundaries().Base;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMxMessage msg;
        // A leading dot is coded as =2E, so no line on the wire starts with one
        // and the decoded text keeps its single dot.
        for (int i = 0; i < c.texts; ++i) AddTextPart(msg, {"text " + std::to_string(i), ".dot"});
        Recorder recorder;
        const std::vector<std::string> lines = BodyLines(Lines(Written(msg, false, &recorder)));
        std::vector<std::string> expected = {"This is a multi-part message in MIME format", ""};
        // Each part is its delimiter, the default type and transfer, an empty line, its text, the
        // coded dot line, and an empty line before the next delimiter.
        for (int i = 0; i < c.texts; ++i) {
            const std::vector<std::string> part = {"--" + base, "Content-Type: text/plain",
                                                   "Content-Transfer-Encoding: quoted-printable",
                                                   "", "text " + std::to_string(i), "=2Edot", ""};
            expected.insert(expected.end(), part.begin(), part.end());
        }
        // The closing delimiter ends the list, and nothing follows it.
        expected.push_back("--" + base + "--");
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(recorder.Without("status").front(), "begin write");
        EXPECT_EQ(recorder.Without("status").back(), "end write");
        // Dropping the begin events leaves one Encoding status per part plus the end of the write,
        // so two parts give three.
        EXPECT_EQ(recorder.Without("begin").size(), static_cast<std::size_t>(c.texts) + 1);
        // The defaults are kept in the part.
        auto* part = static_cast<TMxText*>(msg.Parts()->Items(0));
        EXPECT_EQ(part->ContentType(), "text/plain");
        EXPECT_EQ(part->ContentTransfer(), "quoted-printable");
    }
}

TEST(MxMessageClient, TextPartWithOtherTransferGoesAsItStandsDotStuffed) {
    TMxMessage msg;
    TMxText* text = AddTextPart(msg, {".x", "caf=e"});
    text->SetContentType("text/html");
    text->SetContentTransfer("7bit");
    text->SetContentID("<t1>");
    text->ExtraHeaders()->Add("X-Part: one");
    const std::string base = MIMEBoundaries().Base;
    const std::vector<std::string> lines = BodyLines(Lines(Written(msg)));
    // A 7bit part goes out as it stands. Its content ID and extra header follow the transfer line,
    // "..x" is the stuffed ".x", and "caf=e" keeps its equals sign uncoded.
    const std::vector<std::string> expected = {
        "This is a multi-part message in MIME format", "", "--" + base, "Content-Type: text/html",
        "Content-Transfer-Encoding: 7bit", "Content-Id: <t1>", "X-Part: one", "", "..x", "caf=e",
        "", "--" + base + "--"};
    EXPECT_EQ(lines, expected);
}

TEST(MxMessageClient, AttachmentsGetTheirDefaultsAndTheBoundaryTheirIdsAsk) {
    struct Case {
        const char* name;
        std::string contentId;
        int texts;
    };
    const std::vector<Case> cases = {
        {"plain attachment, no text part", "", 0},
        {"related attachment, one text part", "<img1>", 1},
        {"two text parts", "", 2},
    };
    const TMxBoundaries& b = MIMEBoundaries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile data("abc");
        TMxMessage msg;
        // The body holds "body ." and ".body". Only the case without text parts writes it (the
        // second line stuffed), since any text part takes the body's place.
        msg.Body()->Add("body .");
        msg.Body()->Add(".body");
        for (int i = 0; i < c.texts; ++i) AddTextPart(msg, {"t" + std::to_string(i)});
        auto* attachment = new TMxAttachment(msg.Parts(), data.path);
        attachment->AttachmentName = "/some/dir/report.bin";
        if (!c.contentId.empty()) attachment->SetContentID(c.contentId);
        Recorder recorder;
        const std::vector<std::string> lines = BodyLines(Lines(Written(msg, false, &recorder)));
        // A content ID on the attachment makes the outer boundary the related one; otherwise the
        // base boundary is used.
        const std::string boundary = c.contentId.empty() ? b.Base : b.Related;
        std::vector<std::string> expected = {"This is a multi-part message in MIME format", "",
                                             "--" + boundary};
        std::vector<std::string> statuses;
        if (c.texts == 0) {
            // The body part names its character set as well.
            expected.insert(expected.end(), {"Content-Type: text/plain; charset=\"us-ascii\"",
                                             "Content-Transfer-Encoding: 7bit", "", "body .",
                                             "..body"});
        } else if (c.texts == 1) {
            // A single text part replaces the body and goes quoted-printable with the default
            // type.
            expected.insert(expected.end(), {"Content-Type: text/plain",
                                             "Content-Transfer-Encoding: quoted-printable", "",
                                             "t0"});
            statuses.push_back("status Encoding text");
        } else {
            // Two text parts nest in a multipart/alternative part. Its type line keeps a blank
            // after the semicolon and folds the boundary parameter onto an indented line.
            expected.insert(expected.end(),
                            {"Content-Type: multipart/alternative; ",
                             "        boundary=\"" + b.Alternative + "\"", ""});
            for (int i = 0; i < c.texts; ++i) {
                expected.insert(expected.end(),
                                {"--" + b.Alternative, "Content-Type: text/plain",
                                 "Content-Transfer-Encoding: quoted-printable", "",
                                 "t" + std::to_string(i), ""});
                statuses.push_back("status Encoding text");
            }
            expected.push_back("--" + b.Alternative + "--");
        }
        // The attachment part has the octet-stream type with a name parameter, base64, and an
        // attachment disposition with a filename. The folders of "/some/dir/report.bin" are
        // dropped, leaving report.bin, and "abc" is coded as "YWJj".
        expected.insert(expected.end(),
                        {"", "--" + boundary, "Content-Type: application/octet-stream;",
                         "        name=\"report.bin\"", "Content-Transfer-Encoding: base64",
                         "Content-Disposition: attachment;", "        filename=\"report.bin\""});
        if (!c.contentId.empty()) expected.push_back("Content-Id: " + c.contentId);
        expected.insert(expected.end(), {"", "YWJj", "", "--" + boundary + "--"});
        // The attachment's status always comes last, after any text statuses.
        statuses.push_back("status Encoding attachment");
        EXPECT_EQ(lines, expected);
        std::vector<std::string> seen;
        for (const std::string& e : recorder.events)
            if (e.rfind("status", 0) == 0) seen.push_back(e);
        EXPECT_EQ(seen, statuses);
    }
}

TEST(MxMessageClient, UULayoutWritesBodyThenCodedAttachmentsWithoutPartHeaders) {
    TempFile data("abc");
    TMxMessage msg;
    msg.SetEncoding(TMxMessageEncoding::meUU);
    msg.Body()->Add("see attached");
    auto* attachment = new TMxAttachment(msg.Parts(), data.path);
    attachment->AttachmentName = "a.bin";
    Recorder recorder;
    // After the header come the body, an empty line, and then the begin line naming the file.
    const std::vector<std::string> lines = BodyLines(Lines(Written(msg, false, &recorder)));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "see attached");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].rfind("begin ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("a.bin"), std::string::npos) << lines[2];
    // No part headers and no boundary lines appear anywhere in a UU body.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("Content-", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("--", 0), std::string::npos) << line;
    }
    // In this layout the body raises no "Encoding text" status. Only the attachment's status and
    // the end of the write follow the begin.
    EXPECT_EQ(recorder.Without("begin"),
              (std::vector<std::string>{"status Encoding attachment", "end write"}));
}

TEST(MxMessageClient, CodedAttachmentLinesThatBeginWithADotAreStuffed) {
    // Fourteen bytes make a UU line whose length character is ".".
    TempFile data("fourteen bytes");
    TMxMessage msg;
    msg.SetEncoding(TMxMessageEncoding::meUU);
    msg.Body()->Add("x");
    auto* attachment = new TMxAttachment(msg.Parts(), data.path);
    attachment->AttachmentName = "d.bin";
    // The length character is 32 plus the byte count: 32 + 14 = 46, the code of ".". The coded
    // line at index 3 (after "x", the empty line and the begin line) therefore starts with a dot
    // and must be stuffed.
    const std::vector<std::string> lines = BodyLines(Lines(Written(msg)));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3].substr(0, 2), "..") << lines[3];
}

TEST(MxMessageClient, RefusedOrShortWritesStopEarlyAndCloseTheirWork) {
    {
        SCOPED_TRACE("UU with a text part");
        TMxMessage msg;
        msg.SetEncoding(TMxMessageEncoding::meUU);
        msg.Body()->Add("body");
        AddTextPart(msg, {"text"});
        mailtest::PeerClient connection("", MxDefaultReadTimeout, 2000);
        TMxMessageClient& client = connection.client;
        try {
            client.WriteMessage(&msg);
            ADD_FAILURE() << "no exception";
        } catch (const EMxException& e) {
            // The refusal names the UU rule and comes before the connection carries any byte.
            EXPECT_STREQ(e.what(), "Invalid Encoding. UU only allows Body and Attachments");
        }
        client.Disconnect();
        EXPECT_EQ(connection.peer.Received(), "");
    }
    {
        SCOPED_TRACE("attachment whose data file is gone");
        TMxMessage msg;
        msg.Body()->Add("body");
        auto* attachment = new TMxAttachment(msg.Parts(), "/nonexistent/dir/gone.bin");
        attachment->AttachmentName = "gone.bin";
        mailtest::PeerClient connection("", MxDefaultReadTimeout, 2000);
        TMxMessageClient& client = connection.client;
        Recorder recorder;
        recorder.Attach(client);
        EXPECT_THROW(client.WriteMessage(&msg), Exception);
        client.Disconnect();
        const std::vector<std::string> work = recorder.Without("status");
        // A missing data file still gives exactly one begin and one end of the write.
        EXPECT_EQ(work, (std::vector<std::string>{"begin write", "end write"}));
    }
}

TEST(MxMessageClient, HeadersOnlyAndUnencodedMessagesStopWhereAsked) {
    struct Case {
        const char* name;
        bool noEncode;
        bool headersOnly;
        std::vector<std::string> expected;
    };
    // With NoEncode, the raw header lines go out as stored, followed by the empty line and the
    // body. Headers-only stops after the empty line.
    const std::vector<Case> cases = {
        {"raw headers and body", true, false, {"X-Raw: 1", "", "raw .", "last"}},
        {"raw headers only", true, true, {"X-Raw: 1", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMxMessage msg;
        msg.NoEncode = c.noEncode;
        msg.RawHeaders()->Add("X-Raw: 1");
        msg.Body()->Add("raw .");
        msg.Body()->Add("last");
        EXPECT_EQ(Lines(Written(msg, c.headersOnly)), c.expected);
    }
    TMxMessage msg;
    msg.Subject = "only headers";
    msg.Body()->Add("never sent");
    // Without NoEncode, headers-only also ends with CR LF twice, and none of the body follows.
    const std::string text = Written(msg, true);
    EXPECT_EQ(text.find("never sent"), std::string::npos);
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_NE(text.find("Subject: only headers\r\n"), std::string::npos);
}

TEST(MxMessageClient, ReadsHeaderAndBodyBackUpToTheTerminator) {
    struct Case {
        const char* name;
        bool noDecode;
        std::string altTerm;
        std::string wire;
    };
    // The third case passes "END" as the header terminator. The empty line after Subject then does
    // not end the header, so X-One still counts, and END ends the header.
    const std::vector<Case> cases = {
        {"empty line ends the header", false, "",
         "Subject: back\r\nX-One: 1\r\n\r\nline one\r\n..dot\r\n.\r\nafter\r\n"},
        {"no decoding", true, "",
         "Subject: back\r\nX-One: 1\r\n\r\nline one\r\n..dot\r\n.\r\nafter\r\n"},
        {"alternative terminator", false, "END",
         "Subject: back\r\n\r\nX-One: 1\r\nEND\r\nline one\r\n..dot\r\n.\r\nafter\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::PeerClient connection(c.wire, 5000, 2000);
        TMxMessageClient& client = connection.client;
        Recorder recorder;
        recorder.Attach(client);
        TMxMessage msg;
        msg.NoDecode = c.noDecode;
        client.ReadHeader(&msg, c.altTerm);
        // ReadBody stops at the lone "." and unstuffs "..dot". The "after" line stays on the
        // connection for ReadLine.
        client.ReadBody(&msg);
        EXPECT_EQ(msg.Subject, "back");
        // RawHeaders holds both lines in every case, Subject included.
        EXPECT_EQ(msg.RawHeaders()->Count(), 2);
        EXPECT_EQ(msg.RawHeaders()->ValueOf("X-One"), "1");
        ASSERT_EQ(msg.Body()->Count(), 2);
        EXPECT_EQ(msg.Body()->Strings(0), "line one");
        EXPECT_EQ(msg.Body()->Strings(1), ".dot");
        EXPECT_EQ(client.ReadLine(), "after");
        // The first two work events are the header read's begin and end.
        EXPECT_EQ(recorder.Without("status").front(), "begin read");
        EXPECT_EQ(recorder.Without("status")[1], "end read");
        client.Disconnect();
    }
}

TEST(MxMessageClient, AHeaderAloneEndsAtTheMessageEnd) {
    // A header-only answer (as to a request for the top of a message) ends
    // with "." instead of an empty line.
    mailtest::PeerClient connection("Subject: top\r\nX-One: 1\r\n.\r\nafter\r\n", 2000, 2000);
    TMxMessageClient& client = connection.client;
    TMxMessage msg;
    // ReadHeader stops at "." as well as at an empty line. It consumes the dot line, so the next
    // read gets "after".
    client.ReadHeader(&msg);
    EXPECT_EQ(msg.Subject, "top");
    EXPECT_EQ(msg.RawHeaders()->Count(), 2);
    EXPECT_EQ(client.ReadLine(), "after");
    client.Disconnect();
}

TEST(MxMessageClient, ReadsMimePartsIntoTextsAndTemporaryAttachments) {
    const std::string boundary = "=_probe_boundary";
    const std::string wire =
        "Subject: parts\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n"
        "This is a multi-part message in MIME format\r\n\r\n"
        "--" + boundary + "\r\n"
        "Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
        "hello =3D world\r\n\r\n"
        "--" + boundary + "\r\n"
        "Content-Type: application/octet-stream; name=\"r.bin\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "Content-Disposition: attachment; filename=\"r.bin\"\r\n\r\n"
        "YWJj\r\n\r\n"
        "--" + boundary + "--\r\n.\r\n";
    mailtest::PeerClient connection(wire, 5000, 2000);
    TMxMessageClient& client = connection.client;
    std::string dataFile;
    {
        TMxMessage msg;
        // With DeleteTempFiles set, the attachment's temporary file goes when msg is destroyed at
        // the end of this block.
        msg.DeleteTempFiles = true;
        client.ReadHeader(&msg);
        client.ReadBody(&msg);
        ASSERT_EQ(msg.Parts()->Count(), 2);
        auto* text = dynamic_cast<TMxText*>(msg.Parts()->Items(0));
        ASSERT_NE(text, nullptr);
        ASSERT_GE(text->Body()->Count(), 1);
        // The quoted-printable "=3D" decodes to "=".
        EXPECT_EQ(text->Body()->Strings(0), "hello = world");
        EXPECT_EQ(text->ContentType(), "text/plain");
        auto* attachment = dynamic_cast<TMxAttachment*>(msg.Parts()->Items(1));
        ASSERT_NE(attachment, nullptr);
        EXPECT_EQ(attachment->AttachmentName, "r.bin");
        // A read attachment is marked to delete its data file.
        EXPECT_TRUE(attachment->DeleteDataFile);
        dataFile = attachment->DataFile;
        std::ifstream in(dataFile, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(data, "abc");
    }
    // The file is gone once the message's scope has ended.
    EXPECT_FALSE(std::filesystem::exists(dataFile));
    client.Disconnect();
}

TEST(MxMessageClient, PartsReadBackUnstuffedAndEndAtTheTerminator) {
    const std::string boundary = "=_probe_boundary";
    const std::string head = "Subject: parts\r\nMIME-Version: 1.0\r\n"
                             "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n"
                             "preamble\r\n"
                             "--" + boundary + "\r\n"
                             "Content-Type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\n\r\n"
                             "..x\r\nplain\r\n";
    struct Case {
        const char* name;
        std::string rest;
    };
    // The second case has no closing delimiter, and the lone "." ends the part and the message all
    // the same.
    const std::vector<Case> cases = {
        {"closed", "--" + boundary + "--\r\n.\r\nafter\r\n"},
        {"cut off before the closing boundary", ".\r\nafter\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::PeerClient connection(head + c.rest, 2000, 2000);
        TMxMessageClient& client = connection.client;
        TMxMessage msg;
        client.ReadHeader(&msg);
        client.ReadBody(&msg);
        ASSERT_GE(msg.Parts()->Count(), 1);
        auto* text = dynamic_cast<TMxText*>(msg.Parts()->Items(0));
        ASSERT_NE(text, nullptr);
        ASSERT_GE(text->Body()->Count(), 2);
        // Inside a part, "..x" comes back unstuffed as ".x".
        EXPECT_EQ(text->Body()->Strings(0), ".x");
        EXPECT_EQ(text->Body()->Strings(1), "plain");
        EXPECT_EQ(client.ReadLine(), "after");
        client.Disconnect();
    }
}

TEST(MxMessageClient, AReadCutShortRaisesAndStillEndsItsWork) {
    struct Case {
        const char* name;
        std::string wire;
        bool headerFails;
    };
    const std::vector<Case> cases = {
        {"header cut short", "Subject: cut\r\nX-One: 1\r\n", true},
        {"body cut short", "Subject: cut\r\n\r\nline\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string seen;
        {
            mailtest::PeerClient connection(c.wire, 300, 2000);
            TMxMessageClient& client = connection.client;
            Recorder recorder;
            recorder.Attach(client);
            TMxMessage msg;
            // The peer sends its bytes and then says nothing more, so the
            // read runs into its time-out.
            if (c.headerFails) {
                EXPECT_THROW(client.ReadHeader(&msg), EMxException);
            } else {
                client.ReadHeader(&msg);
                EXPECT_THROW(client.ReadBody(&msg), EMxException);
            }
            const std::vector<std::string> work = recorder.Without("status");
            // The work list must end in "end read" and hold as many ends as begins, even though
            // the read threw.
            ASSERT_FALSE(work.empty());
            EXPECT_EQ(work.back(), "end read");
            EXPECT_EQ(std::count(work.begin(), work.end(), "begin read"),
                      std::count(work.begin(), work.end(), "end read"));
            client.Disconnect();
        }
    }
}

TEST(MxMessageClient, PartHeaderValuesCannotStartLinesOfTheirOwn) {
    struct Case {
        const char* name;
        std::string attachmentName;
        std::string contentType;
    };
    // Each case tries to start a second header line through a name or a type holding CR LF or a
    // bare LF.
    const std::vector<Case> cases = {
        {"name with CR LF", "evil\r\nX-Injected: 1.bin", ""},
        {"name with LF", "evil\nX-Injected: 1.bin", ""},
        {"type with CR LF", "a.bin", "application/pdf\r\nX-Injected: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile data("abc");
        TMxMessage msg;
        msg.Body()->Add("body");
        auto* attachment = new TMxAttachment(msg.Parts(), data.path);
        attachment->AttachmentName = c.attachmentName;
        std::string written;
        try {
            // SetContentType is inside the try, so a refusal there counts as well.
            if (!c.contentType.empty()) attachment->SetContentType(c.contentType);
            written = Written(msg);
        } catch (const EMxException&) {
            // Refusing the value is as good as keeping it off a line of its own.
        }
        // If the write was refused, written is empty and no line is checked.
        for (const std::string& line : Lines(written))
            EXPECT_EQ(line.rfind("X-Injected", 0), std::string::npos) << line;
    }
}

TEST(MxMessageClient, GivenPartSettingsAreWrittenAsTheyStand) {
    TempFile data("abc");
    TMxMessage msg;
    TMxText* text = AddTextPart(msg, {"a=b"});
    text->SetContentTransfer("Quoted-Printable");
    auto* attachment = new TMxAttachment(msg.Parts(), data.path);
    attachment->AttachmentName = "pic.png";
    attachment->SetContentType("image/png");
    attachment->SetContentDisposition("inline");
    attachment->ExtraHeaders()->Add("X-Extra: yes");
    const TMxBoundaries& b = MIMEBoundaries();
    const std::vector<std::string> lines = BodyLines(Lines(Written(msg)));
    // The spelling "Quoted-Printable", the image type, the inline disposition and the extra header
    // all appear as set. The text "a=b" is coded as "a=3Db", and "abc" goes base64 as "YWJj".
    const std::vector<std::string> expected = {
        "This is a multi-part message in MIME format", "", "--" + b.Base,
        "Content-Type: text/plain", "Content-Transfer-Encoding: Quoted-Printable", "", "a=3Db", "",
        "--" + b.Base, "Content-Type: image/png;", "        name=\"pic.png\"",
        "Content-Transfer-Encoding: base64", "Content-Disposition: inline;",
        "        filename=\"pic.png\"", "X-Extra: yes", "", "YWJj", "", "--" + b.Base + "--"};
    EXPECT_EQ(lines, expected);
}

TEST(MxMessageClient, ATextPartBesideABodyReachesTheReaderInAWholeMultipart) {
    // The header of such a message declares a multipart, so its part must
    // travel between boundaries; a text part always takes the body's place,
    // as it does beside attachments.
    struct Case {
        const char* name;
        std::vector<std::string> body;
        int texts;
    };
    const std::vector<Case> cases = {
        {"one part beside a body", {"the body"}, 1},
        {"one part, no body", {}, 1},
        {"two parts beside a body", {"the body"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMxMessage msg;
        for (const std::string& line : c.body) msg.Body()->Add(line);
        for (int i = 0; i < c.texts; ++i) AddTextPart(msg, {"part " + std::to_string(i)});
        // The written text is read back with the end line added. Exactly the text parts must come
        // back, each with its first line intact.
        const std::string written = Written(msg);

        TMxMessage back;
        mailtest::ReadFromPeer(back, written + ".\r\n", 2000, 2000);
        ASSERT_EQ(back.Parts()->Count(), c.texts);
        for (int i = 0; i < c.texts; ++i) {
            auto* text = dynamic_cast<TMxText*>(back.Parts()->Items(i));
            ASSERT_NE(text, nullptr);
            ASSERT_GE(text->Body()->Count(), 1);
            EXPECT_EQ(text->Body()->Strings(0), "part " + std::to_string(i));
        }
    }
}

TEST(MxMessageClient, UUEncodedFilesInAPlainBodyBecomeAttachments) {
    // "M" is the length character for 45 bytes (32 + 45 = 77). Fifteen groups of four characters
    // carry 15 × 3 = 45 bytes, one full line, which the case pairs with 45 letters a.
    const std::string full = "M" + std::string() + [] {
        std::string groups;
        for (int i = 0; i < 15; ++i) groups += "86%A";
        return groups;
    }();
    struct Case {
        const char* name;
        std::string block; // the lines between "begin" and "end"
        std::string data;
    };
    // Each block ends with its zero-length line before "end": "`" in the UUE cases and "+" in the
    // XXE one.
    const std::vector<Case> cases = {
        {"one full line", full + "\r\n`\r\n", std::string(45, 'a')},
        {"one short line", "#86)C\r\n`\r\n", "abc"},
        {"XXE short line", "1MK7X\r\n+\r\n", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::PeerClient connection(
            "Subject: uu\r\n\r\nhello\r\nbegin 644 a.txt\r\n" + c.block + "end\r\n.\r\nafter\r\n", 2000, 2000);
        TMxMessageClient& client = connection.client;
        TMxMessage msg;
        msg.DeleteTempFiles = true;
        client.ReadHeader(&msg);
        client.ReadBody(&msg);
        // The text before the begin line stays in the body. The block becomes the message's only
        // part: an attachment named from its begin line.
        ASSERT_GE(msg.Body()->Count(), 1);
        EXPECT_EQ(msg.Body()->Strings(0), "hello");
        ASSERT_EQ(msg.Parts()->Count(), 1);
        auto* attachment = dynamic_cast<TMxAttachment*>(msg.Parts()->Items(0));
        ASSERT_NE(attachment, nullptr);
        EXPECT_EQ(attachment->AttachmentName, "a.txt");
        std::ifstream in(attachment->DataFile, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(data, c.data);
        // The read stops at the "." line, leaving "after" unread.
        EXPECT_EQ(client.ReadLine(), "after");
        client.Disconnect();
    }
}

struct UUCase {
    const char* coder;
    std::string data;
};

// Writes each case in the UU layout with the given coder and reads it back. The single part read
// must hold the case's bytes exactly.
void ExpectUUReadsBack(const std::vector<UUCase>& ACases) {
    for (const UUCase& c : ACases) {
        SCOPED_TRACE(c.coder + std::string(" ") + std::to_string(c.data.size()));
        TempFile data(c.data);
        TMxMessage msg;
        msg.SetEncoding(TMxMessageEncoding::meUU);
        // SetAttachmentEncoding picks the UUE or XXE coder for the block.
        msg.SetAttachmentEncoding(c.coder);
        msg.Body()->Add("hello");
        auto* attachment = new TMxAttachment(msg.Parts(), data.path);
        attachment->AttachmentName = "a.txt";
        const std::string written = Written(msg);

        TMxMessage back;
        back.DeleteTempFiles = true;
        mailtest::ReadFromPeer(back, written + ".\r\n", 2000, 2000);
        ASSERT_EQ(back.Parts()->Count(), 1);
        auto* read = dynamic_cast<TMxAttachment*>(back.Parts()->Items(0));
        ASSERT_NE(read, nullptr);
        std::ifstream in(read->DataFile, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  c.data);
    }
}

// What this client writes in the UU layout reads back, whichever coder made
// it: the last line of a block is short, a file under 45 bytes has no other,
// and an empty file only the fill line.
TEST(MxMessageClient, UUAttachmentsWrittenHereReadBack) {
    // The abc and 50-byte cases repeat for XXE the sizes UUE covers, beside the full, one-over and
    // empty cases.
    ExpectUUReadsBack({{"UUE", "abc"},
                       {"UUE", std::string(46, 'q')},
                       {"UUE", std::string(45, 'q')},
                       {"UUE", ""},
                       {"XXE", "abc"},
                       {"XXE", std::string(50, 'x')},
                       {"XXE", ""}});
}

namespace {

// Statuses and work events are kept apart; work entries shorten the mode to w or r.
struct Reports {
    std::vector<std::string> Statuses;
    std::vector<std::string> Work; // "begin w", "end w", "begin r", ...
};

// The handlers capture AReports by reference, so it must outlive every write or read on AClient.
void Listen(TMxMessageClient& AClient, Reports& AReports) {
    AClient.OnStatus = [&](TObject*, TMxStatus, const AnsiString& AText) {
        // Only what the writer itself reports; the connect and disconnect
        // have their own.
        if (AText.rfind("Encoding", 0) == 0) AReports.Statuses.push_back(AText);
    };
    AClient.OnWorkBegin = [&](TObject*, TWorkMode AMode, std::int32_t) {
        AReports.Work.push_back(AMode == TWorkMode::workWrite ? "begin w" : "begin r");
    };
    AClient.OnWorkEnd = [&](TObject*, TWorkMode AMode) {
        AReports.Work.push_back(AMode == TWorkMode::workWrite ? "end w" : "end r");
    };
}

// What the client put on the wire for AMsg.
std::string WireOf(TMxMessage& AMsg, bool AHeadersOnly = false, Reports* AReports = nullptr) {
    // Follows the same flow as Wire, but through a PeerClient. On a throw the client disconnects,
    // and the peer's text is taken and dropped before the exception goes on.
    PeerClient connection;
    TMxMessageClient& client = connection.client;
    if (AReports) Listen(client, *AReports);
    try {
        client.WriteMessage(&AMsg, AHeadersOnly);
    } catch (...) {
        client.Disconnect();
        connection.peer.Received();
        throw;
    }
    client.Disconnect();
    return connection.peer.Received();
}

// Everything after the first empty line; with no empty line the result is an empty string.
std::string BodyOf(const std::string& AWire) {
    const auto end = AWire.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : AWire.substr(end + 4);
}

// The header lines through the CR LF that ends the last of them, without the empty line.
std::string HeaderOf(const std::string& AWire) {
    return AWire.substr(0, AWire.find("\r\n\r\n") + 2);
}

std::string TempFileWith(const std::string& AName, const std::string& AContent) {
    // ctest runs each test in a process of its own, side by side, so the
    // folder carries the process id to keep their files apart.
    const auto folder =
        std::filesystem::temp_directory_path() / ("mail_client_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / AName;
    // A second file with the same name in one process overwrites the first.
    std::ofstream(path, std::ios::binary) << AContent;
    return path.string();
}

std::string FileText(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds a text part with one line and no type or transfer set, so it keeps the defaults.
void AddPlainText(TMxMessage& AMsg, const std::string& AText) {
    auto* part = new TMxText(AMsg.Parts());
    part->Body()->Add(AText);
}

TMxAttachment* AddAttachment(TMxMessage& AMsg, const std::string& AName,
                             const std::string& AContent) {
    // The data stays in the temporary folder, while AttachmentName gets a made-up folder in front.
    // The writer sends only the last part of the name.
    auto* part = new TMxAttachment(AMsg.Parts(), TempFileWith(AName, AContent));
    part->AttachmentName = "/some/folder/" + AName;
    part->DeleteDataFile = true; // the message cleans up after the test
    return part;
}

// The text every multipart body starts with, before its first delimiter.
const std::string Preamble = "This is a multi-part message in MIME format\r\n\r\n";

} // namespace

TEST(MxMessageClient, BodyOnlyMessageIsPlainLinesDotStuffed) {
    TMxMessage msg;
    msg.Body()->Add("hello");
    msg.Body()->Add(".");
    msg.Body()->Add(".x");
    msg.Body()->Add("");
    Reports reports;
    const std::string body = BodyOf(WireOf(msg, false, &reports));
    // The empty last line goes out as a bare CR LF, and "." and ".x" are stuffed.
    EXPECT_EQ(body, "hello\r\n..\r\n..x\r\n\r\n");
    EXPECT_EQ(reports.Statuses, std::vector<std::string>({"Encoding text"}));
    EXPECT_EQ(reports.Work, std::vector<std::string>({"begin w", "end w"}));
}

TEST(MxMessageClient, TwoTextPartsMakeABoundedMultipart) {
    TMxMessage msg;
    AddPlainText(msg, "one");
    AddPlainText(msg, ".two");
    Reports reports;
    const std::string wire = WireOf(msg, false, &reports);
    const std::string& b = MIMEBoundaries().Base;
    // The header's Content-Type must name the base boundary.
    EXPECT_NE(HeaderOf(wire).find(b), std::string::npos) << HeaderOf(wire);
    const std::string section = "Content-Type: text/plain\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    // Quoted-printable codes the leading dot of ".two" as "=2Etwo", so no part line starts with a
    // dot.
    EXPECT_EQ(BodyOf(wire), Preamble + "--" + b + "\r\n" + section + "one\r\n\r\n--" + b +
                                "\r\n" + section + "=2Etwo\r\n\r\n--" + b + "--\r\n");
    EXPECT_EQ(reports.Statuses, std::vector<std::string>({"Encoding text", "Encoding text"}));
    // The defaults are kept in the parts.
    EXPECT_EQ(msg.Parts()->Items(0)->ContentType(), "text/plain");
    EXPECT_EQ(msg.Parts()->Items(1)->ContentTransfer(), "quoted-printable");
}

TEST(MxMessageClient, TextPartWithOtherTransferIsWrittenAsItStands) {
    TMxMessage msg;
    AddPlainText(msg, "a=b");
    AddPlainText(msg, ".");
    // Only the first part is set to 7bit. The second, ".", keeps quoted-printable and goes out as
    // "=2E".
    msg.Parts()->Items(0)->SetContentTransfer("7bit");
    msg.Parts()->Items(0)->SetContentID("<t1>");
    const std::string body = BodyOf(WireOf(msg));
    EXPECT_NE(body.find("Content-Transfer-Encoding: 7bit\r\nContent-Id: <t1>\r\n\r\na=b\r\n\r\n"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("\r\n\r\n=2E\r\n\r\n--"), std::string::npos) << body;
}

TEST(MxMessageClient, AttachmentDefaultsAndHeaders) {
    TMxMessage msg;
    msg.Body()->Add("see file");
    AddAttachment(msg, "f.bin", "abc");
    Reports reports;
    const std::string body = BodyOf(WireOf(msg, false, &reports));
    const std::string& b = MIMEBoundaries().Base;
    // The body, turned into a text/plain part, comes first after the preamble.
    EXPECT_EQ(body.rfind(Preamble + "--" + b + "\r\nContent-Type: text/plain", 0), 0u) << body;
    const std::string part = "\r\n\r\n--" + b +
                             "\r\nContent-Type: application/octet-stream;\r\n"
                             "        name=\"f.bin\"\r\n"
                             "Content-Transfer-Encoding: base64\r\n"
                             "Content-Disposition: attachment;\r\n"
                             "        filename=\"f.bin\"\r\n\r\n"
                             "YWJj\r\n\r\n--" +
                             b + "--\r\n";
    ASSERT_GE(body.size(), part.size());
    // The attachment part is compared against the end of the body.
    EXPECT_EQ(body.substr(body.size() - part.size()), part) << body;
    EXPECT_NE(body.find("see file\r\n"), std::string::npos);
    EXPECT_EQ(reports.Statuses, std::vector<std::string>({"Encoding attachment"}));
    EXPECT_EQ(reports.Work, std::vector<std::string>({"begin w", "end w"}));
}

TEST(MxMessageClient, ContentIdSwitchesToTheRelatedBoundary) {
    TMxMessage msg;
    AddPlainText(msg, "html");
    AddAttachment(msg, "i.png", "xyz")->SetContentID("<img1>");
    const std::string wire = WireOf(msg);
    const std::string body = BodyOf(wire);
    const std::string& related = MIMEBoundaries().Related;
    // The attachment's content ID moves the header's boundary parameter and every delimiter onto
    // the related boundary.
    EXPECT_NE(HeaderOf(wire).find("boundary=\"" + related + "\""), std::string::npos) << wire;
    EXPECT_EQ(body.rfind(Preamble + "--" + related + "\r\n", 0), 0u) << body;
    EXPECT_NE(body.find("Content-Id: <img1>\r\n"), std::string::npos);
    EXPECT_NE(body.find("--" + related + "--\r\n"), std::string::npos);
}

TEST(MxMessageClient, TwoTextPartsBesideAnAttachmentAreAlternatives) {
    TMxMessage msg;
    AddPlainText(msg, "plain");
    AddPlainText(msg, "rich");
    AddAttachment(msg, "a.txt", "data");
    Reports reports;
    const std::string body = BodyOf(WireOf(msg, false, &reports));
    const std::string& alt = MIMEBoundaries().Alternative;
    // The alternative container's type line is folded before the boundary parameter, and the first
    // alternative delimiter follows right after its empty line.
    EXPECT_NE(body.find("Content-Type: multipart/alternative; \r\n        boundary=\"" + alt +
                        "\"\r\n\r\n--" + alt + "\r\n"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("--" + alt + "--\r\n"), std::string::npos);
    EXPECT_EQ(reports.Statuses,
              std::vector<std::string>({"Encoding text", "Encoding text", "Encoding attachment"}));
}

TEST(MxMessageClient, HeadersOnlyAndRawMessages) {
    TMxMessage msg;
    msg.Subject = "s";
    msg.Body()->Add("never");
    const std::string headersOnly = WireOf(msg, true);
    ASSERT_GE(headersOnly.size(), 4u);
    EXPECT_EQ(headersOnly.substr(headersOnly.size() - 4), "\r\n\r\n");
    EXPECT_EQ(headersOnly.find("never"), std::string::npos);

    TMxMessage raw;
    raw.NoEncode = true;
    raw.RawHeaders()->Add("X-A: 1");
    raw.Body()->Add("line");
    raw.Body()->Add(".");
    // With NoEncode, the raw headers, the empty line and the body go out with only dot-stuffing
    // applied.
    EXPECT_EQ(WireOf(raw), "X-A: 1\r\n\r\nline\r\n..\r\n");
    EXPECT_EQ(WireOf(raw, true), "X-A: 1\r\n\r\n");
}

TEST(MxMessageClient, UULayoutHasNoBoundariesAndRefusesTextParts) {
    TMxMessage msg;
    msg.SetEncoding(TMxMessageEncoding::meUU);
    msg.Body()->Add("hi");
    AddAttachment(msg, "u.bin", "abc");
    const std::string body = BodyOf(WireOf(msg));
    // The body starts with its line, an empty line and the begin line, with no delimiters or part
    // headers.
    EXPECT_EQ(body.rfind("hi\r\n\r\nbegin ", 0), 0u) << body;
    EXPECT_EQ(body.find("--"), std::string::npos);
    EXPECT_EQ(body.find("Content-"), std::string::npos);
    // The block's end line is followed by one empty line, the last thing written.
    EXPECT_EQ(body.substr(body.size() - 9), "\r\nend\r\n\r\n") << body;

    TMxMessage plain;
    plain.SetEncoding(TMxMessageEncoding::meUU);
    plain.Body()->Add(".only");
    Reports reports;
    // A UU message without attachments is just its stuffed body, with one text status.
    EXPECT_EQ(BodyOf(WireOf(plain, false, &reports)), "..only\r\n");
    EXPECT_EQ(reports.Statuses, std::vector<std::string>({"Encoding text"}));

    TMxMessage bad;
    bad.SetEncoding(TMxMessageEncoding::meUU);
    AddPlainText(bad, "text");
    PeerClient connection;
    TMxMessageClient& client = connection.client;
    // A text part is refused in the UU layout before any byte is sent.
    EXPECT_THROW(client.WriteMessage(&bad), EMxException);
    client.Disconnect();
    EXPECT_EQ(connection.peer.Received(), "");
}

TEST(MxMessageClient, WorkEndsWhenAnAttachmentCannotBeRead) {
    TMxMessage msg;
    auto* part = new TMxAttachment(msg.Parts(), "/nonexistent/mail/none.bin");
    part->AttachmentName = "none.bin";
    Reports reports;
    // The throw reaches the test through WireOf, whose catch disconnects first; the work is still
    // closed.
    EXPECT_ANY_THROW(WireOf(msg, false, &reports));
    EXPECT_EQ(reports.Work, std::vector<std::string>({"begin w", "end w"}));
}

TEST(MxMessageClient, ReadHeaderAndBodyFromAPeer) {
    struct Case {
        std::string Wire;
        std::string AltTerm;
        std::string Subject;
        std::vector<std::string> Body;
        std::string BodyTerm = ".";
    };
    const std::vector<Case> cases = {
        {"Subject: hi\r\n\r\nline\r\n..dot\r\n.\r\n", "", "hi", {"line", ".dot"}},
        // Header ended by "." reads no body.
        {"Subject: dot\r\n.\r\n", "", "dot", {}},
        // An alternative terminator lets empty lines pass.
        {"Subject: alt\r\n\r\nEND\r\nbody\r\n.\r\n", "END", "alt", {"body"}},
        // A body terminator of the caller's choosing lets "." lines pass.
        {"Subject: t\r\n\r\n.\r\n...\r\nSTOP\r\n", "", "t", {".", ".."}, "STOP"},
    };
    for (const Case& c : cases) {
        PeerClient connection(c.Wire);
        TMxMessageClient& client = connection.client;
        Reports reports;
        Listen(client, reports);
        TMxMessage msg;
        client.ReadHeader(&msg, c.AltTerm);
        // ReadBody runs only when a body is expected, since a header ended by "." has already
        // consumed the message's end. The fourth case passes "STOP", so the "." and "..." lines
        // come back as body lines "." and "..".
        if (!c.Body.empty()) client.ReadBody(&msg, c.BodyTerm);
        client.Disconnect();
        EXPECT_EQ(msg.Subject, c.Subject) << c.Wire;
        std::vector<std::string> body;
        for (int i = 0; i < msg.Body()->Count(); ++i) body.push_back(msg.Body()->Strings(i));
        EXPECT_EQ(body, c.Body) << c.Wire;
        EXPECT_EQ(reports.Work.front(), "begin r");
        EXPECT_EQ(reports.Work.back(), "end r");
    }
}

TEST(MxMessageClient, WrittenPartsReadBack) {
    // Both layouts are written and read back; only MIME can carry the extra text part.
    for (const TMxMessageEncoding encoding : {TMxMessageEncoding::meMIME, TMxMessageEncoding::meUU}) {
        TMxMessage msg;
        msg.SetEncoding(encoding);
        msg.Body()->Add("body line");
        if (encoding == TMxMessageEncoding::meMIME) {
            AddPlainText(msg, ".text part");
        }
        // 300 bytes of one high-bit value, so every byte needs coding.
        const std::string data(300, '\xA7');
        AddAttachment(msg, "r.bin", data)->AttachmentName = "r.bin";
        const std::string wire = WireOf(msg);

        TMxMessage back;
        back.DeleteTempFiles = true;
        ReadFromPeer(back, wire + ".\r\n");
        // MIME gives the text part and the attachment. UU gives the attachment alone, with its
        // body left in the message body.
        const int expected = encoding == TMxMessageEncoding::meMIME ? 2 : 1;
        ASSERT_EQ(back.Parts()->Count(), expected) << wire;
        TMxAttachment* file = nullptr;
        for (int i = 0; i < back.Parts()->Count(); ++i) {
            if (auto* text = dynamic_cast<TMxText*>(back.Parts()->Items(i))) {
                EXPECT_EQ(text->Body()->Strings(0), ".text part");
            }
            if (auto* a = dynamic_cast<TMxAttachment*>(back.Parts()->Items(i))) file = a;
        }
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->AttachmentName, "r.bin");
        EXPECT_TRUE(file->DeleteDataFile);
        EXPECT_EQ(FileText(file->DataFile), data);
        const std::string temp = file->DataFile;
        // Clearing the message removes the temporary file, since the read attachment is marked to
        // delete it.
        back.Clear();
        EXPECT_FALSE(std::filesystem::exists(temp)) << temp;
    }
}

TEST(MxMessageClient, NoDecodeCapturesTheBodyAsItStands) {
    TMxMessage msg;
    msg.NoDecode = true;
    const std::string b = MIMEBoundaries().Base;
    // Under NoDecode the delimiter in the body is not parsed: no parts are made and all four lines
    // stay in the body.
    ReadFromPeer(msg, "Subject: raw\r\n\r\n--" + b + "\r\nContent-Type: text/plain\r\n\r\nx\r\n.\r\n");
    EXPECT_EQ(msg.Parts()->Count(), 0);
    EXPECT_EQ(msg.Body()->Count(), 4);
}

TEST(MxMessageClient, PartWhoseHeaderIsCutByTheEndIsRefused) {
    const std::string b = MIMEBoundaries().Base;
    TMxMessage msg;
    try {
        // The part's header is cut off by the end line before any empty line, so the part cannot
        // be placed.
        ReadFromPeer(msg, "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n--" + b +
                          "\r\nContent-Type: text/plain\r\n.\r\n");
        FAIL() << "no exception";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Unknown Message Part Type.");
    }
}

TEST(MxMessageClient, TextPartsReadBackAsWritten) {
    // A 204-character line, longer than a quoted-printable line; UTF-8 with an equals sign;
    // trailing blanks; a lone dot; and a line starting "From ". Each must come back as the first
    // part's first line.
    const std::vector<std::string> texts = {
        std::string(200, 'q') + " end",
        "caf\xC3\xA9 = ok",
        "trailing blanks  ",
        ".",
        "From the start",
    };
    for (const std::string& text : texts) {
        TMxMessage msg;
        AddPlainText(msg, text);
        AddPlainText(msg, "second");
        const std::string wire = WireOf(msg);
        // No written line may pass 998 octets.
        for (const std::string& line : Lines(wire)) EXPECT_LE(line.size(), 998u);
        TMxMessage back;
        ReadFromPeer(back, wire + ".\r\n");
        ASSERT_EQ(back.Parts()->Count(), 2) << wire;
        auto* part = dynamic_cast<TMxText*>(back.Parts()->Items(0));
        ASSERT_NE(part, nullptr);
        ASSERT_GE(part->Body()->Count(), 1) << wire;
        EXPECT_EQ(part->Body()->Strings(0), text) << wire;
    }
}

TEST(MxMessageClient, PartHeadersCannotBeSplitByANameOrExtraHeader) {
    TMxMessage msg;
    msg.Body()->Add("body");
    TMxAttachment* file = AddAttachment(msg, "n.bin", "abc");
    // The name carries CR LF. Either the write is refused, or the name's line end must not start a
    // header line of its own, while the real extra header still appears on a line of its own.
    file->AttachmentName = "n\r\nX-Injected: yes.bin";
    file->ExtraHeaders()->Add("X-Extra: 1");
    std::string wire;
    try {
        wire = WireOf(msg);
    } catch (const EMxException&) {
        return; // refused: nothing of it went out
    }
    EXPECT_EQ(wire.find("\r\nX-Injected: yes"), std::string::npos) << wire;
    EXPECT_NE(wire.find("\r\nX-Extra: 1\r\n"), std::string::npos) << wire;
}

TEST(MxMessageClient, MessageEndingInsideAPartEndsTheRead) {
    const std::string b = MIMEBoundaries().Base;
    const std::string head = "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n";
    struct Case {
        std::string Name;
        std::string Body;
        std::string Data; // what the last part holds
    };
    const std::vector<Case> cases = {
        {"base64 attachment",
         "--" + b +
             "\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: "
             "base64\r\nContent-Disposition: attachment; filename=\"t.bin\"\r\n\r\nYWJj\r\n",
         "abc"},
        {"text part", "--" + b + "\r\nContent-Type: text/plain\r\n\r\nlast words\r\n",
         "last words"},
        {"uu block", "body\r\nbegin 644 u.bin\r\n#86)C\r\n", "abc"},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        // The UU case has no multipart header, and its block has no end line, so the "." end line
        // ends the attachment.
        const std::string header = c.Name == "uu block" ? std::string("Subject: uu\r\n\r\n") : head;
        ReadFromPeer(msg, header + c.Body + ".\r\n");
        ASSERT_EQ(msg.Parts()->Count(), 1) << c.Name;
        if (auto* text = dynamic_cast<TMxText*>(msg.Parts()->Items(0))) {
            // A text part cut off by the end line still comes back with CR LF after its last line.
            EXPECT_EQ(text->Body()->Text(), c.Data + "\r\n") << c.Name;
        } else {
            auto* file = dynamic_cast<TMxAttachment*>(msg.Parts()->Items(0));
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(FileText(file->DataFile), c.Data) << c.Name;
            // The attachment is marked to delete its data file, since this read did not set
            // DeleteTempFiles.
            file->DeleteDataFile = true;
        }
    }
}

TEST(MxMessageClient, HeaderBodyAndLinesCanBeWrittenAlone) {
    TMxMessage msg;
    msg.Subject = "alone";
    msg.Body()->Add("a");
    msg.Body()->Add(".b");
    PeerClient connection;
    TMxMessageClient& client = connection.client;
    // Called in this order, the wire holds the body lines first, then the header lines, then the
    // body again. Each call writes on its own.
    client.WriteBodyLines(&msg);
    client.WriteHeader(&msg);
    client.WriteBody(&msg);
    client.Disconnect();
    const std::string wire = connection.peer.Received();
    // The wire must start with the stuffed body lines written by WriteBodyLines.
    EXPECT_EQ(wire.rfind("a\r\n..b\r\n", 0), 0u) << wire;
    EXPECT_NE(wire.find("Subject: alone\r\n"), std::string::npos) << wire;
    // WriteHeader writes no empty line of its own; WriteMessage does.
    EXPECT_EQ(wire.substr(wire.size() - 10), "\r\na\r\n..b\r\n") << wire;
}

TEST(MxMessageClient, NoLineEndsTheDataEarly) {
    struct Case {
        std::string Name;
        bool Raw;
        std::string Header;
        std::string BodyLine;
    };
    // Each case puts a dot-only line inside a header or body value, either with CR LF or with bare
    // LF. The write must either refuse it or keep that dot from standing alone on the wire.
    const std::vector<Case> cases = {
        {"raw header dot", true, ".", "x"},
        {"raw header with a dot line inside", true, "X-A: 1\r\n.\r\nX-B: 2", "x"},
        {"raw body with a dot line inside", true, "X-A: 1", "a\r\n.\r\nb"},
        {"extra header with a dot line inside", false, "X-A: 1\r\n.\r\nX-B: 2", "x"},
        {"body with a dot line inside", false, "", "a\r\n.\r\nb"},
        {"body with a bare LF dot", false, "", "a\n.\nb"},
    };
    for (const Case& c : cases) {
        TMxMessage msg;
        msg.NoEncode = c.Raw;
        if (!c.Header.empty()) (c.Raw ? msg.RawHeaders() : msg.ExtraHeaders())->Add(c.Header);
        msg.Body()->Add(c.BodyLine);
        std::string wire;
        try {
            wire = WireOf(msg);
        } catch (const EMxException&) {
            continue; // refused
        }
        // No CR LF dot CR LF anywhere, no leading dot line, and no dot line set off by a bare LF.
        EXPECT_EQ(wire.find("\r\n.\r\n"), std::string::npos) << c.Name << "\n" << wire;
        EXPECT_EQ(wire.rfind(".\r\n", 0), std::string::npos) << c.Name;
        EXPECT_EQ(wire.find("\n.\n"), std::string::npos) << c.Name;
        EXPECT_EQ(wire.find("\n.\r\n"), std::string::npos) << c.Name;
    }
}

TEST(MxMessageClient, AlternativesBesideAnAttachmentReadBack) {
    for (const bool related : {false, true}) {
        TMxMessage msg;
        AddPlainText(msg, "plain words");
        AddPlainText(msg, "<p>rich words</p>");
        // Eight bytes holding a CR LF pair and high bytes, compared byte for byte after the round
        // trip.
        TMxAttachment* file = AddAttachment(msg, "pic.png", std::string("\x89PNG\r\n\x1a\n", 8));
        // The second pass adds a content ID, so the related boundary is used around the
        // alternatives and the attachment.
        if (related) file->SetContentID("<pic>");
        const std::string wire = WireOf(msg);
        TMxMessage back;
        back.DeleteTempFiles = true;
        ReadFromPeer(back, wire + ".\r\n");
        std::vector<std::string> texts;
        std::string data, name;
        for (int i = 0; i < back.Parts()->Count(); ++i) {
            // The alternatives' container comes back as a text part of its
            // own, with no text.
            auto* text = dynamic_cast<TMxText*>(back.Parts()->Items(i));
            if (text && text->ContentType().rfind("multipart/alternative", 0) == 0) {
                EXPECT_EQ(text->Body()->Text(), "");
            } else if (text) {
                texts.push_back(text->Body()->Count() ? text->Body()->Strings(0) : "");
            }
            if (auto* a = dynamic_cast<TMxAttachment*>(back.Parts()->Items(i))) {
                data = FileText(a->DataFile);
                name = a->AttachmentName;
            }
        }
        EXPECT_EQ(texts, std::vector<std::string>({"plain words", "<p>rich words</p>"})) << wire;
        EXPECT_EQ(data, std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(name, "pic.png");
    }
}
