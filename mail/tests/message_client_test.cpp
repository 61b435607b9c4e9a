#include "MessageCheck.h"
#include "MessagePeer.h"
#include "RandomData.h"
#include "Reference.h"
#include "TextLines.h"
#include "mail/MxMessage.h"
#include "mail/MxMessageClient.h"
#include "mail/MxMessageCoderMIME.h"
#include "mail/MxTempFiles.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>

using namespace mail;
using mailtest::CrLfPieces;
using mailtest::CheckMessage;
using mailtest::LoopbackPeer;
using mailtest::PythonOutput;
using mailtest::Row;
using mailtest::ToHex;
using mailtest::RandomBytes;

namespace {

std::string Data(std::size_t ACount) {
    std::string data;
    for (std::size_t i = 0; i < ACount; ++i)
        data += static_cast<char>((i * 37 + 11) & 0xFF);
    return data;
}

// An attachment's data in a temporary file, removed with the fixture.
struct DataFile {
    explicit DataFile(const std::string& AData) : Path(MakeTempFileName()) {
        std::ofstream(Path, std::ios::binary) << AData;
    }
    ~DataFile() { std::filesystem::remove(Path); }
    AnsiString Path;
};

std::string ReadFile(const std::string& APath) {
    std::ifstream file(APath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Connect(TMxMessageClient& AClient, const LoopbackPeer& APeer) {
    AClient.SetHost("127.0.0.1");
    AClient.SetPort(APeer.Port());
    AClient.Connect(5000);
}

// What the client puts on the wire for the message.
AnsiString Wire(TMxMessage& AMsg, bool AHeadersOnly = false, TMxMessageClient* AClient = nullptr) {
    LoopbackPeer peer;
    TMxMessageClient own;
    TMxMessageClient& client = AClient ? *AClient : own;
    Connect(client, peer);
    try {
        client.WriteMessage(&AMsg, AHeadersOnly);
    } catch (...) {
        client.Disconnect();
        throw;
    }
    client.Disconnect();
    return peer.Received();
}

// The message the client reads back from the wire text.
void ReadBack(const AnsiString& AWire, TMxMessage& AMsg) {
    AMsg.DeleteTempFiles = true;
    mailtest::ReadFromPeer(AMsg, AWire + ".\r\n", MxDefaultReadTimeout, 5000);
}

// The random parts of the wire text replaced by names.
AnsiString Normalised(AnsiString AText) {
    const TMxBoundaries& b = MIMEBoundaries();
    for (const auto& [value, name] :
         {std::pair{b.Related, "{RELATED}"}, std::pair{b.Alternative, "{ALTERNATIVE}"},
          std::pair{b.Base, "{BASE}"}}) {
        for (std::size_t at; (at = AText.find(value)) != AnsiString::npos;)
            AText.replace(at, value.size(), name);
    }
    const std::size_t date = AText.find("\r\nDate: ");
    if (date != AnsiString::npos) {
        const std::size_t end = AText.find("\r\n", date + 2);
        AText.replace(date + 8, end - date - 8, "{DATE}");
    }
    return AText;
}

void ExpectGolden(const AnsiString& AWire, const std::string& AName) {
    const std::string path =
        (std::filesystem::path(__FILE__).parent_path() / "golden" / AName).string();
    const AnsiString text = Normalised(AWire);
    if (std::getenv("BEACONMILL_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, ReadFile(path)) << AName;
}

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

TMxText* AddText(TMxMessage& AMsg, const AnsiString& AType, const std::vector<AnsiString>& ALines) {
    auto* text = new TMxText(AMsg.Parts());
    text->SetContentType(AType);
    for (const AnsiString& line : ALines)
        text->Body()->Add(line);
    return text;
}

// The lines a reader sees: line ends inside a line split it.
std::vector<AnsiString> ReadLines(const std::vector<AnsiString>& ALines) {
    std::vector<AnsiString> lines;
    for (const AnsiString& line : ALines) {
        std::size_t start = 0;
        for (std::size_t lf; (lf = line.find('\n', start)) != AnsiString::npos; start = lf + 1)
            lines.push_back(line.substr(start, lf - start));
        lines.push_back(line.substr(start));
    }
    return lines;
}

std::vector<AnsiString> TrimmedLines(const TStrings* AStrings) {
    std::vector<AnsiString> lines;
    for (int i = 0; i < AStrings->Count(); ++i)
        lines.push_back(AStrings->Strings(i));
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

AnsiString Joined(const std::vector<AnsiString>& ALines) {
    AnsiString text;
    for (const AnsiString& line : ALines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// A message shape with what a reader must find in it.
struct Shape {
    const char* Name;
    std::function<void(TMxMessage&, const DataFile&)> Build;
    std::vector<std::vector<AnsiString>> Parts; // content type, file name, payload
};

const std::string AttachmentData = Data(100);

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
             AddText(m, "text/html", {"<img src=\"cid:img1\">"});
             auto* image = new TMxAttachment(m.Parts(), f.Path);
             image->AttachmentName = "img1.png";
             image->SetContentType("image/png");
             image->SetContentID("<img1>");
         },
         {{"text/html", "", "<img src=\"cid:img1\">"}, {"image/png", "img1.png", AttachmentData}}},
        {"alternatives and attachment",
         [](TMxMessage& m, const DataFile& f) {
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
    client.OnStatus = [&](TObject*, TMxStatus, const AnsiString& AText) {
        if (AText.rfind("Encoding", 0) == 0) statuses.push_back(AText);
    };
    const AnsiString wire = Wire(mixed, false, &client);
    ExpectGolden(wire, "mixed.eml");
    EXPECT_EQ(statuses,
              (std::vector<AnsiString>{"Encoding text", "Encoding text", "Encoding attachment"}));

    // Headers only: the same text up to the empty line after the headers.
    const AnsiString headers = Wire(mixed, true);
    EXPECT_EQ(headers, wire.substr(0, wire.find("\r\n\r\n") + 4));
}

TEST(MxMessageClient, PythonReadsWhatTheClientWrites) {
    DataFile file(AttachmentData);
    for (const Shape& shape : Shapes()) {
        TMxMessage msg;
        Address(msg, "Überfällige Aufträge");
        shape.Build(msg, file);
        const std::vector<Row> rows = CheckMessage(Wire(msg));
        std::vector<std::vector<AnsiString>> parts;
        std::map<AnsiString, AnsiString> headers;
        for (const Row& row : rows) {
            if (row[0] == "HEADER") headers[row[1]] = row[2];
            if (row[0] == "PART") parts.push_back({row[1], row[2], row[3]});
            if (row[0] == "DEFECTS") {
                EXPECT_EQ(row[1], "0") << shape.Name;
            }
        }
        EXPECT_EQ(headers["Subject"], msg.Subject) << shape.Name;
        EXPECT_EQ(headers["From"], "Dornwick <alerts@shop.example>") << shape.Name;
        EXPECT_EQ(headers["To"], "ops@shop.example, Zoë <zoe@shop.example>") << shape.Name;
        std::vector<std::vector<AnsiString>> expected = shape.Parts;
        for (auto& part : expected)
            part[2] = ToHex(part[2]);
        EXPECT_EQ(parts, expected) << shape.Name;
    }
}

TEST(MxMessageClient, ReadsBackWhatItWrites) {
    DataFile file(AttachmentData);
    std::vector<Shape> shapes = Shapes();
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
        if (read.Parts()->Count() == 0 || sent.Encoding() == TMxMessageEncoding::meUU)
            found.push_back(Joined(TrimmedLines(read.Body())));
        for (int i = 0; i < read.Parts()->Count(); ++i) {
            TMxMessagePart* part = read.Parts()->Items(i);
            if (auto* text = dynamic_cast<TMxText*>(part)) {
                if (text->ContentType().rfind("multipart/", 0) == 0) continue;
                found.push_back(Joined(TrimmedLines(text->Body())));
            } else if (auto* attachment = dynamic_cast<TMxAttachment*>(part)) {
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
        client.SetEightBitAllowed(c.EightBit);
        const AnsiString wire = Wire(msg, false, &client);

        const std::size_t bodyStart = wire.find("\r\n\r\n") + 4;
        std::size_t start = 0;
        while (start < wire.size()) {
            const std::size_t end = wire.find("\r\n", start);
            ASSERT_NE(end, AnsiString::npos) << "the text ends without a line end";
            const AnsiString line = wire.substr(start, end - start);
            EXPECT_LE(line.size(), 998u);
            for (const char ch : line) {
                const unsigned char b = static_cast<unsigned char>(ch);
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
        EXPECT_EQ(headers["Content-Type"], AnsiString("text/plain; charset=\"") + c.CharSet + "\"");
        EXPECT_EQ(headers["Content-Transfer-Encoding"], c.Transfer);
        AnsiString text;
        for (const AnsiString& line : c.Body)
            text += (text.empty() ? "" : "\n") + line;
        EXPECT_EQ(payload, ToHex(text));
        EXPECT_EQ(msg.BodyTransferEncoding(c.EightBit), c.Transfer);

        TMxMessage read;
        ReadBack(wire, read);
        EXPECT_EQ(Joined(TrimmedLines(read.Body())), Joined(c.Body));
    }
}

TEST(MxMessageClient, AFailedWriteSendsNothingAndEndsItsWork) {
    int begun = 0;
    int ended = 0;
    auto count = [&](TMxMessageClient& AClient) {
        AClient.OnWorkBegin = [&](TObject*, TWorkMode, std::int32_t) { ++begun; };
        AClient.OnWorkEnd = [&](TObject*, TWorkMode) { ++ended; };
    };

    TMxMessage uu;
    uu.SetEncoding(TMxMessageEncoding::meUU);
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
    EXPECT_EQ(begun, ended);
    EXPECT_GT(begun, 0);
}

TEST(MxMessageClient, ReadingRefusesWhatItCannotPlaceOrHold) {
    const AnsiString multipart = "Content-Type: multipart/mixed; boundary=\"B=_1\"\r\n\r\n";
    AnsiString longHeader;
    for (int i = 0; i <= MxMaxHeaderLines; ++i)
        longHeader += "X-Line: " + std::to_string(i) + "\r\n";
    const std::vector<std::pair<AnsiString, AnsiString>> cases = {
        {multipart + "--B=_1\r\n", "Unknown Message Part Type."},
        {longHeader + "\r\n", ""},
    };
    for (const auto& [wire, message] : cases) {
        LoopbackPeer peer(wire + ".\r\n");
        TMxMessageClient client;
        Connect(client, peer);
        TMxMessage msg;
        try {
            client.ReadHeader(&msg);
            client.ReadBody(&msg);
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
    for (const AnsiString& line : CrLfPieces(head)) {
        EXPECT_LE(line.size(), 78u) << line;
        if (line.rfind("Cc: ", 0) == 0) {
            inCc = true;
        } else if (line.empty() || (line[0] != ' ' && line[0] != '\t')) {
            inCc = false;
        }
        if (inCc) ++ccLines;
    }
    EXPECT_GE(ccLines, 3);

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
    std::vector<AnsiString> lines = mailtest::CrLfPieces(AText);
    lines.pop_back();
    return lines;
}

// A text with every line that begins with "." doubled and the end line
// after it, as a server hands a message to the reader.
std::string OnTheWire(const std::string& AText) {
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
    unsigned seed = 2;
    for (const auto& [transfer, sent] : transfers) {
        for (const std::size_t size : {0u, 1u, 44u, 45u, 46u, 100000u}) {
            const std::string data = transfer == "7bit"   ? TextBytes(size, false)
                                     : transfer == "8bit" ? TextBytes(size, true)
                                                          : RandomBytes(size, ++seed);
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
    for (const PartCase& p : AParts) {
        if (p.Name.empty()) {
            AddText(AMsg, p.Type, LinesOf(p.Data))->SetContentTransfer(p.Transfer);
            continue;
        }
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

std::string MediaType(const std::string& AContentType) {
    return LowerCase(Trim(AContentType.substr(0, AContentType.find(';'))));
}

// The parts the library read: a text part's bytes are its lines, each with
// CR LF; the multipart containers are left out.
std::vector<FoundPart> PartsRead(const TMxMessage& AMsg) {
    std::vector<FoundPart> found;
    for (int i = 0; i < AMsg.Parts()->Count(); ++i) {
        TMxMessagePart* part = AMsg.Parts()->Items(i);
        const std::string type = MediaType(part->ContentType());
        if (auto* text = dynamic_cast<TMxText*>(part)) {
            if (type.rfind("multipart/", 0) == 0) continue;
            found.push_back({type, "", text->Body()->Text()});
        } else if (auto* attachment = dynamic_cast<TMxAttachment*>(part)) {
            found.push_back({type, attachment->AttachmentName, ReadFile(attachment->DataFile)});
        }
    }
    return found;
}

void ExpectParts(const std::vector<FoundPart>& AFound, const std::vector<PartCase>& AExpected,
                 const char* AWay) {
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
    const AnsiString wire = Wire(sent, false, &client);
    ExpectLinesWithinTheLimit(wire);

    std::map<AnsiString, AnsiString> headers;
    std::vector<FoundPart> found;
    std::vector<std::string> transfers;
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
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(transfers[i], parts[i].Sent) << parts[i].Name;

    TMxMessage read;
    ReadBack(wire, read);
    EXPECT_EQ(read.Subject, sent.Subject);
    EXPECT_EQ(read.From()->GetText(), sent.From()->GetText());
    EXPECT_EQ(read.Recipients()->GetAddressText(), sent.Recipients()->GetAddressText());
    ExpectParts(PartsRead(read), parts, "library to library");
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
        if (p.Transfer == "binary" || p.Transfer == "x-uuencode") continue;
        written.push_back(p);
        if (p.Name.empty()) {
            std::string text = p.Data;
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
    mailtest::ReadFromPeer(fromPython,
                           OnTheWire(mailtest::PythonOutput("message_write.py", "", description)),
                           MxDefaultReadTimeout, 5000);
    EXPECT_EQ(fromPython.Subject, RoundTripSubject);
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
    EXPECT_EQ(found[0].Data, "hello\r\nworld\r\n");
    EXPECT_EQ(found[1].Data, "a,b\r\n1,2\r\n");
    EXPECT_EQ(found[2].Data, "café;1\r\n");
    EXPECT_EQ(found[3].Data, "no line end");

    // The library's own text part keeps its lines, no empty one added.
    TMxMessage sent;
    AddText(sent, "", {"one", "two"});
    AddText(sent, "text/html", {"<p>three</p>"});
    TMxMessage again;
    ReadBack(Wire(sent), again);
    const std::vector<FoundPart> texts = PartsRead(again);
    ASSERT_EQ(texts.size(), 2u);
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
    for (std::size_t i = 0; i < cases.size(); ++i) {
        files.push_back(std::make_unique<DataFile>(cases[i].Data));
        auto* attachment = new TMxAttachment(msg.Parts(), files.back()->Path);
        attachment->AttachmentName = "f" + std::to_string(i) + ".csv";
        attachment->SetContentType("text/csv");
        attachment->SetContentTransfer(cases[i].Declared);
    }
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
            if (c.EightBit != eightBit && SameText(c.Declared, "8bit")) continue;
            SCOPED_TRACE(std::string(c.Declared) + " " + ToHex(c.Data.substr(0, 20)));
            EXPECT_EQ(parts[i][3], ToHex(c.Data));
            EXPECT_EQ(parts[i][4], c.Sent);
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
        ExpectLinesWithinTheLimit(wire);
        std::map<AnsiString, AnsiString> headers;
        std::vector<Row> parts;
        for (const Row& row : CheckMessage(wire, "exact")) {
            if (row[0] == "HEADER") headers[row[1]] = row[2];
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
    for (int i = 0; i < 30; ++i)
        longName += "Über ";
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
    for (const char c : wire)
        ASSERT_LT(static_cast<unsigned char>(c), 128u);
    ExpectLinesWithinTheLimit(wire);

    std::vector<std::string> seen;
    for (const Row& row : CheckMessage(wire, "exact")) {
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
    uu.SetEncoding(TMxMessageEncoding::meUU);
    uu.Body()->Add("text");
    (new TMxAttachment(uu.Parts(), data.Path))->AttachmentName = names.front();
    const AnsiString uuWire = Wire(uu);
    for (const char c : uuWire)
        ASSERT_LT(static_cast<unsigned char>(c), 128u);
    for (const Row& row : CheckMessage(uuWire, "exact")) {
        if (row[0] != "PART") continue;
        EXPECT_NE(mailtest::FromHex(row[3]).find("\r\nbegin 660 " + names.front() + "\r\n"),
                  std::string::npos);
    }
    TMxMessage uuRead;
    ReadBack(uuWire, uuRead);
    ASSERT_EQ(uuRead.Parts()->Count(), 1);
    EXPECT_EQ(static_cast<TMxAttachment*>(uuRead.Parts()->Items(0))->AttachmentName,
              names.front());
}
