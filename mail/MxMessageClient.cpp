/*
 * Writes a TMxMessage onto the connection and reads one back from it. WriteMessage opens two
 * scopes before anything goes out. The output scope buffers text through a TMxMessageOutput and
 * flushes it once, at the outermost operation. The transfer scope builds a plan with the transfer
 * encoding of the body and of each MIME part, so an encoding that cannot be written throws before
 * the first header line. Nested writes such as WriteHeader, WriteBody and the part writers reuse
 * the open output and the plan for the same message. ReadHeader gathers header lines for
 * ApplyHeaders. ReadBody either captures raw lines, decodes a body coded as a whole before reading
 * it, or reads lines and hands each one that starts a coded block to a decoder that builds a text
 * or attachment part, with limits on header lines, text size and part count.
 */
#include "mail/MxMessageClient.h"

#include "mail/MxCoder3to4.h"
#include "mail/MxCoderQuotedPrintable.h"
#include "mail/MxMessage.h"
#include "mail/MxMessageCoder.h"
#include "mail/MxMessageCoderMIME.h"
#include "mail/MxMessageOutput.h"
#include "mail/MxPartName.h"
#include "mail/MxPartTransfer.h"
#include "mail/MxStreamLines.h"
#include "mail/MxTCPStream.h"
#include "mail/MxTempFiles.h"
#include "platform/classes/Publish.h"
#include "platform/rtl/StrUtils.h"

#include <cstdio>
#include <map>
#include <vector>

namespace mail {

namespace {

// Written as the first line of every multipart body, ahead of its first delimiter.
const AnsiString Preamble = "This is a multi-part message in MIME format";
// Status texts passed to ReportStatus before each text part or plain body, and before each
// attachment.
const AnsiString EncodingText = "Encoding text";
const AnsiString EncodingAttachment = "Encoding attachment";
// The continuation indent of the folded boundary parameter line.
const AnsiString Indent = "        ";

// A line of a string list cut at the line ends inside it.
std::vector<AnsiString> SplitLines(const AnsiString& ALine) {
    // Starts with one empty piece, so an empty line gives one empty line and a trailing line end
    // gives a final empty piece: "a\r\nb" gives {"a","b"} and "a\n" gives {"a",""}.
    std::vector<AnsiString> pieces(1);
    for (std::size_t i = 0; i < ALine.size(); ++i) {
        const char c = ALine[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, while a lone CR or LF is a break of its own: "a\r\r\nb"
            // gives {"a","","b"}.
            if (c == '\r' && i + 1 < ALine.size() && ALine[i + 1] == '\n') ++i;
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// The transfer an attachment declares when it names none: the one its
// message's attachment coder writes.
AnsiString DefaultAttachmentTransfer(const AnsiString& AAttachmentEncoding) {
    // SameText ignores case; any other attachment encoding, "MIME" or empty included, falls back
    // to base64.
    if (SameText(AAttachmentEncoding, "UUE")) return "x-uuencode";
    if (SameText(AAttachmentEncoding, "XXE")) return "x-xxencode";
    return "base64";
}

// The name a UUE or XXE block inside a MIME part carries on its "begin"
// line: readers take the part's file name from its header, and the line
// must stay 7-bit text.
AnsiString BlockName(const AnsiString& AName) {
    // The path is dropped and each space, control byte or non-printable byte becomes '_', so "my
    // file.txt" gives "my_file.txt"; a name left empty becomes "attachment".
    AnsiString name = FileNamePart(AName);
    for (char& c : name) {
        if (c <= ' ' || c > '~') c = '_';
    }
    return name.empty() ? AnsiString("attachment") : name;
}

// Codes AText (lines with their CR LF) with AEncoder onto ADest.
void EncodeText(TMxMessageEncoder& AEncoder, const AnsiString& AText, TStream* ADest) {
    // The text is wrapped in a string stream because the encoder only reads streams.
    TStringStream source(AText);
    AEncoder.EncodeStream(&source, ADest);
}

// The text of a body decoded as a whole, made to look as it would on the
// wire uncoded: leading dots doubled and the end line after it, so that it
// is read line by line as any body is.
AnsiString AsWireText(const AnsiString& AText) {
    AnsiString wire;
    // Only a capacity guess: room for roughly one stuffed dot per 64 bytes plus the two end lines.
    wire.reserve(AText.size() + AText.size() / 64 + 8);
    bool lineStart = true;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const char c = AText[i];
        // The doubled dot is taken off again by ReadBodyLines, so a line that really starts with
        // "." survives the round trip.
        if (lineStart && c == '.') wire += '.';
        wire += c;
        // A line starts after LF or after a CR not followed by LF; after CR LF the LF sets it, so
        // "a\r\n.b" becomes "a\r\n..b\r\n.\r\n".
        lineStart = c == '\n' || (c == '\r' && (i + 1 == AText.size() || AText[i + 1] != '\n'));
    }
    // Text that does not end on a line end gets CR LF, so that the "." end line stands on a line
    // of its own.
    if (!lineStart) wire += "\r\n";
    return wire + ".\r\n";
}

// Decoded text kept in memory, up to a limit.
class TTextSink : public TStream {
public:
    // ALimit is the total the sink may hold across all writes.
    explicit TTextSink(std::size_t ALimit) : FLimit(ALimit) {}
    AnsiString ClassName() const override { return "TTextSink"; }
    // Write-only: a read gives nothing and a seek fails with -1.
    int Read(void*, int) override { return 0; }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return -1; }
    int Write(const void* Buffer, int Count) override {
        if (Count <= 0) return 0;
        // Compares the count with the room left rather than adding it to the size, which keeps
        // Text.size() <= FLimit and cannot overflow: with a limit of 10 and 8 held, writing 3
        // throws and appends nothing.
        if (static_cast<std::size_t>(Count) > FLimit - Text.size()) {
            throw EMxMessageException("The message's text is larger than " +
                                      std::to_string(MxMaxMessageText) + " bytes");
        }
        Text.append(static_cast<const char*>(Buffer), static_cast<std::size_t>(Count));
        return Count;
    }
    AnsiString Text;

private:
    std::size_t FLimit;
};

} // namespace

// The message output for the outermost write operation: made on entry,
// emptied onto the connection when the operation completes, dropped when
// it fails.
class TMxMessageClient::TOutputScope {
public:
    // FOuter is true only when no output is open yet; the lambda calls TMxTCPClient::Write
    // directly, because this class's Write would route the text back into FOutput.
    explicit TOutputScope(TMxMessageClient& AClient)
        : FClient(AClient), FOuter(AClient.FOutput == nullptr) {
        if (FOuter) {
            FClient.FOutput = std::make_unique<TMxMessageOutput>(
                [&AClient](const AnsiString& AText) { AClient.TMxTCPClient::Write(AText); });
        }
    }
    ~TOutputScope() {
        // The output is dropped here whether or not Finish ran, so text from an operation that
        // threw is never sent.
        if (FOuter) FClient.FOutput.reset();
    }
    TOutputScope(const TOutputScope&) = delete;
    TOutputScope& operator=(const TOutputScope&) = delete;

    void Finish() {
        // Inner scopes do nothing here, so the text of nested writes stays buffered until the
        // outermost operation finishes.
        if (FOuter) FClient.FOutput->Flush();
    }

private:
    TMxMessageClient& FClient;
    bool FOuter;
};

// How the body and each part of the message being written go out.
struct TMxMessageClient::TTransferPlan {
    // BodyBytes holds one look at the body's bytes for as long as the plan lives.
    explicit TTransferPlan(const TMxMessage& AMsg) : Message(&AMsg), BodyBytes(AMsg) {}
    const TMxMessage* Message;
    // The body's bytes are looked at once for the plan, the header and
    // the body itself.
    TMxMessage::TBodyBytesHold BodyBytes;
    // The body's transfer as BodyTransferEncoding chose it; it may be empty for a UU message.
    AnsiString Body;
    // Filled only for a MIME message, with an entry per text or attachment part, keyed by the
    // part's address.
    std::map<const TMxMessagePart*, AnsiString> Parts;
    // True when the body or any planned part goes as "8bit".
    bool EightBit = false;
};

TMxMessageClient::TTransferScope::TTransferScope(TMxMessageClient& AClient, TMxMessage* AMsg)
    : FClient(AClient), FOuter(AClient.FPlan == nullptr || AClient.FPlan->Message != AMsg) {
    if (FOuter) {
        FSaved = std::move(FClient.FPlan);
        FClient.FPlan = FClient.MakePlan(AMsg);
    }
}

TMxMessageClient::TTransferScope::~TTransferScope() {
    if (FOuter) FClient.FPlan = std::move(FSaved);
}

bool TMxMessageClient::TTransferScope::EightBit() const {
    // Reads the current plan, whether this scope made it or reused it.
    return FClient.FPlan->EightBit;
}

TMxMessageClient::TMxMessageClient(TComponent* AOwner) : TMxTCPClient(AOwner) {}

TMxMessageClient::~TMxMessageClient() = default;

void TMxMessageClient::Write(const AnsiString& AText) {
    // While an output scope is open, text goes into the buffered output; otherwise it goes
    // straight to the connection.
    if (FOutput) {
        FOutput->WriteText(AText);
    } else {
        TMxTCPClient::Write(AText);
    }
}

void TMxMessageClient::WriteLine(const AnsiString& AText) {
    if (FOutput) {
        FOutput->WriteLine(AText);
    } else {
        TMxTCPClient::WriteLine(AText);
    }
}

// ---------------------------------------------------------- writing

void TMxMessageClient::WriteMessageWithEnd(TMxMessage* AMsg, const AnsiString& AEndLine) {
    // WriteMessage's own scope is nested here and does not flush, so the end line joins the same
    // buffered output before the single flush.
    TOutputScope output(*this);
    WriteMessage(AMsg, false);
    FOutput->WriteEnd(AEndLine);
    output.Finish();
}

void TMxMessageClient::WriteMessage(TMxMessage* AMsg, bool AHeadersOnly) {
    TOutputScope output(*this);
    // A NoEncode message is written from its raw headers and body lines as they stand, with no
    // plan and no transfer check.
    if (AMsg->NoEncode) {
        WriteLines(AMsg->RawHeaders());
        // The empty line separates the header block from the body.
        WriteLine("");
        if (!AHeadersOnly) WriteLines(AMsg->Body());
    } else {
        // A transfer encoding that cannot be written is refused before
        // anything of the message is.
        const TTransferScope plan(*this, AMsg);
        // The plan stays alive for both header and body, so both see the same held body bytes and
        // the same chosen transfer.
        WriteHeader(AMsg);
        WriteLine("");
        if (!AHeadersOnly) WriteBody(AMsg);
    }
    output.Finish();
}

std::unique_ptr<TMxMessageClient::TTransferPlan> TMxMessageClient::MakePlan(TMxMessage* AMsg) {
    // The plan, and with it the hold on the body's bytes, is made before BodyTransferEncoding
    // looks at those bytes.
    auto plan = std::make_unique<TTransferPlan>(*AMsg);
    // The parts' totals are recounted before TextPartTotal and the body writers read them.
    AMsg->RecountParts();
    const TMxMessageParts* parts = AMsg->Parts();
    const bool mime = AMsg->Encoding() == TMxMessageEncoding::meMIME;
    plan->Body = AMsg->BodyTransferEncoding(FEightBitAllowed);
    // Checked only where the body is the message's own content (MIME, no text parts) and a
    // transfer is named; any kind other than these three throws.
    if (mime && parts->TextPartTotal() == 0 && !plan->Body.empty()) {
        const TMxTransferKind kind = TransferKind(plan->Body);
        if (kind != TMxTransferKind::tkAsItStands && kind != TMxTransferKind::tkBase64 &&
            kind != TMxTransferKind::tkQuotedPrintable) {
            throw EMxMessageException("The message body cannot be written in the transfer "
                                      "encoding \"" +
                                      plan->Body + "\"");
        }
    }
    // EightBit starts from the body; the parts below may set it too.
    plan->EightBit = SameText(plan->Body, "8bit");
    // A UU message writes its attachments as blocks in its body, whatever
    // they declare; its text parts are refused with the header.
    if (!mime) return plan;

    for (int i = 0; i < parts->Count(); ++i) {
        TMxMessagePart* part = parts->Items(i);
        AnsiString transfer = Trim(part->ContentTransfer());
        if (auto* text = dynamic_cast<TMxText*>(part)) {
            // A text part naming no transfer defaults to quoted-printable, as WriteTextPart does.
            if (transfer.empty()) transfer = "quoted-printable";
            const TMxTransferKind kind = TransferKind(transfer);
            if (kind == TMxTransferKind::tkUnknown) {
                throw EMxMessageException("A text part names the transfer encoding \"" + transfer +
                                          "\", which cannot be written");
            }
            // A transfer that sends the bytes as they stand is kept only if CarriesAsItStands
            // accepts the lines' shape under it with FEightBitAllowed; otherwise the part goes
            // quoted-printable.
            if (kind == TMxTransferKind::tkAsItStands &&
                !CarriesAsItStands(transfer, ShapeOfLines(*text->Body()), FEightBitAllowed))
                transfer = "quoted-printable";
        } else if (auto* attachment = dynamic_cast<TMxAttachment*>(part)) {
            // With no transfer named, the attachment takes the one its message's attachment coder
            // writes, for example "x-uuencode" for "UUE".
            if (transfer.empty()) transfer = DefaultAttachmentTransfer(AMsg->AttachmentEncoding());
            const TMxTransferKind kind = TransferKind(transfer);
            if (kind == TMxTransferKind::tkUnknown) {
                throw EMxMessageException("The attachment \"" + attachment->AttachmentName +
                                          "\" names the transfer encoding \"" + transfer +
                                          "\", which cannot be written");
            }
            if (kind == TMxTransferKind::tkAsItStands) {
                // The data file is opened just to measure its shape; data that does not fit the
                // declared transfer goes base64 instead.
                TFileStream data(attachment->DataFile, fmOpenRead | fmShareDenyWrite);
                if (!CarriesAsItStands(transfer, ShapeOfStream(&data), FEightBitAllowed))
                    transfer = "base64";
            }
        } else {
            // A part that is neither text nor attachment gets no entry; WriteMIMEBody skips it
            // too.
            continue;
        }
        if (SameText(transfer, "8bit")) plan->EightBit = true;
        // The header and part writers declare exactly this transfer.
        plan->Parts[part] = transfer;
    }
    return plan;
}

void TMxMessageClient::WriteHeader(TMxMessage* AMsg) {
    TOutputScope output(*this);
    // The same FEightBitAllowed that MakePlan used, so the header declares the transfer the plan
    // chose for the body.
    const std::unique_ptr<TMxHeaderList> headers = AMsg->BuildHeaders(FEightBitAllowed);
    WriteLines(headers.get());
    output.Finish();
}

void TMxMessageClient::WriteBodyLines(TMxMessage* AMsg) {
    TOutputScope output(*this);
    // Inside WriteBody this reuses the plan; called on its own, it builds one.
    const TTransferScope plan(*this, AMsg);
    const TStringList* body = AMsg->Body();
    // Any other kind (bytes as they stand, or empty for UU) writes the lines unchanged.
    const TMxTransferKind kind = TransferKind(FPlan->Body);
    if (kind == TMxTransferKind::tkQuotedPrintable) {
        WriteQuotedPrintable(*body);
    } else if (kind == TMxTransferKind::tkBase64) {
        TMxMessageEncoderMIME encoder;
        // Base64 codes the whole text, line ends included, in one pass.
        EncodeText(encoder, body->Text(), FOutput.get());
    } else {
        for (int i = 0; i < body->Count(); ++i)
            WriteLine(body->Strings(i));
    }
    output.Finish();
}

void TMxMessageClient::WriteQuotedPrintable(const TStringList& ALines) {
    // Each line of the text is coded with its own CR LF; the output
    // dot-stuffs what the coder made.
    TMxEncoderQuotedPrintable coder;
    for (int i = 0; i < ALines.Count(); ++i) {
        // A list entry may hold line ends of its own; it is cut so that every piece is coded as
        // its own line.
        for (const AnsiString& line : SplitLines(ALines.Strings(i)))
            Write(coder.EncodeString(line + "\r\n"));
    }
}

void TMxMessageClient::WriteBody(TMxMessage* AMsg) {
    TOutputScope output(*this);
    const TTransferScope plan(*this, AMsg);
    TMxWorkScope work(*this, TWorkMode::workWrite);
    // The part totals are read below and by the body writers.
    AMsg->RecountParts();
    if (AMsg->Encoding() == TMxMessageEncoding::meMIME) {
        WriteMIMEBody(AMsg);
    } else {
        WriteUUBody(AMsg);
    }
    output.Finish();
}

void TMxMessageClient::WriteDelimiter(const AnsiString& ADelimiter) {
    // The line end before a delimiter belongs to the delimiter (RFC 2046):
    // a part's text ends where its own last line ends.
    WriteLine("");
    WriteLine("--" + ADelimiter);
}

void TMxMessageClient::WriteMIMEBody(TMxMessage* AMsg) {
    const TMxMessageParts* parts = AMsg->Parts();
    const TMxBoundaries& boundaries = MIMEBoundaries();
    std::vector<TMxText*> texts;
    std::vector<TMxAttachment*> attachments;
    // A part of both kinds would land in both lists; the order of each kind is kept.
    for (int i = 0; i < parts->Count(); ++i) {
        if (auto* text = dynamic_cast<TMxText*>(parts->Items(i))) texts.push_back(text);
        if (auto* attachment = dynamic_cast<TMxAttachment*>(parts->Items(i)))
            attachments.push_back(attachment);
    }

    // Four layouts: text parts alone; a single text part before attachments; the plain body before
    // attachments; or several text parts nested as multipart/alternative before attachments.
    if (attachments.empty()) {
        // Any text part makes the header declare a multipart, so the parts
        // go between boundaries and take the body's place, as they do
        // beside attachments; plain lines under that header would reach the
        // reader as a multipart without parts.
        if (!texts.empty()) {
            WriteLine(Preamble);
            for (TMxText* text : texts) {
                WriteDelimiter(boundaries.Base);
                ReportStatus(TMxStatus::stStatusText, EncodingText);
                WriteTextPart(text);
            }
            // The closing delimiter carries the "--" suffix.
            WriteDelimiter(boundaries.Base + "--");
        } else {
            ReportStatus(TMxStatus::stStatusText, EncodingText);
            WriteBodyLines(AMsg);
        }
        return;
    }

    // With any related attachment, the outer boundary is Related, otherwise Base.
    const AnsiString& boundary =
        parts->RelatedAttachmentTotal() > 0 ? boundaries.Related : boundaries.Base;
    WriteLine(Preamble);
    WriteDelimiter(boundary);
    if (texts.size() == 1) {
        ReportStatus(TMxStatus::stStatusText, EncodingText);
        WriteTextPart(texts.front());
    } else if (texts.empty()) {
        // The body beside the attachments says how its bytes travel, as a
        // body standing alone does.
        WriteLine("Content-Type: text/plain; charset=\"" + AMsg->BodyCharSet() + "\"");
        WriteLine("Content-Transfer-Encoding: " + FPlan->Body);
        WriteLine("");
        WriteBodyLines(AMsg);
    } else {
        // The empty line that ends this header is the first delimiter's.
        WriteLine("Content-Type: multipart/alternative; ");
        WriteLine(Indent + "boundary=\"" + boundaries.Alternative + "\"");
        for (TMxText* text : texts) {
            WriteDelimiter(boundaries.Alternative);
            ReportStatus(TMxStatus::stStatusText, EncodingText);
            WriteTextPart(text);
        }
        WriteDelimiter(boundaries.Alternative + "--");
    }
    // Each attachment writes its own delimiter before its header.
    for (TMxAttachment* attachment : attachments) {
        ReportStatus(TMxStatus::stStatusText, EncodingAttachment);
        WriteAttachmentPart(attachment, boundary);
    }
    WriteDelimiter(boundary + "--");
}

void TMxMessageClient::WriteUUBody(TMxMessage* AMsg) {
    const TMxMessageParts* parts = AMsg->Parts();
    // Without attachments, the body goes alone, coded as the plan says.
    if (parts->AttachmentTotal() == 0) {
        ReportStatus(TMxStatus::stStatusText, EncodingText);
        WriteBodyLines(AMsg);
        return;
    }
    // The text goes first; each attachment then follows as a block after an empty line.
    WriteBodyLines(AMsg);
    WriteLine("");
    // A body that goes quoted-printable takes its blocks with it.
    const bool coded = TransferKind(FPlan->Body) == TMxTransferKind::tkQuotedPrintable;
    for (int i = 0; i < parts->Count(); ++i) {
        auto* attachment = dynamic_cast<TMxAttachment*>(parts->Items(i));
        if (attachment == nullptr) continue;
        ReportStatus(TMxStatus::stStatusText, EncodingAttachment);
        if (coded) {
            TStringStream block;
            attachment->Encode(&block);
            TMxMessageEncoderQuotedPrintable().EncodeStream(&block, FOutput.get());
        } else {
            attachment->Encode(FOutput.get());
        }
        WriteLine("");
    }
}

void TMxMessageClient::WriteTextPart(TMxText* AText) {
    // The defaults are stored on the part itself, so they remain after writing.
    if (AText->ContentType().empty()) AText->SetContentType("text/plain");
    if (AText->ContentTransfer().empty()) AText->SetContentTransfer("quoted-printable");
    const auto planned = FPlan->Parts.find(AText);
    // The plan's transfer wins; the part's own, trimmed, is used only when the plan has no entry
    // for this part.
    const AnsiString transfer =
        planned != FPlan->Parts.end() ? planned->second : Trim(AText->ContentTransfer());
    WriteLine("Content-Type: " + AText->ContentType());
    WriteLine("Content-Transfer-Encoding: " + transfer);
    if (!AText->ContentID().empty()) WriteLine("Content-Id: " + AText->ContentID());
    WriteLines(AText->ExtraHeaders());
    WriteLine("");
    const TStringList* body = AText->Body();
    switch (TransferKind(transfer)) {
    case TMxTransferKind::tkQuotedPrintable:
        WriteQuotedPrintable(*body);
        break;
    case TMxTransferKind::tkBase64:
    case TMxTransferKind::tkUUE:
    // Base64, UUE and XXE go through the message encoder for that transfer; a UU or XX block needs
    // a name for its "begin" line.
    case TMxTransferKind::tkXXE: {
        const std::unique_ptr<TMxMessageEncoder> encoder = MessageEncoderForTransfer(transfer);
        encoder->PartFileName = "text.txt";
        EncodeText(*encoder, body->Text(), FOutput.get());
        break;
    }
    // Any other transfer writes the lines as they stand.
    default:
        for (int i = 0; i < body->Count(); ++i)
            WriteLine(body->Strings(i));
        break;
    }
}

void TMxMessageClient::WriteAttachmentPart(TMxAttachment* AAttachment,
                                           const AnsiString& ABoundary) {
    // at() throws when there is no entry; MakePlan makes one for every attachment of a MIME
    // message.
    const AnsiString transfer = FPlan->Parts.at(AAttachment);
    AnsiString disposition = AAttachment->ContentDisposition();
    if (disposition.empty()) disposition = "attachment";
    // A part's type is never left empty: "Content-Type: ;" is no header
    // any reader can use.
    AnsiString contentType = AAttachment->ContentType();
    if (contentType.empty()) contentType = "application/octet-stream";
    const AnsiString fileName = FileNamePart(AAttachment->AttachmentName);
    const std::vector<AnsiString> nameLines = FileNameParameterLines("name", fileName);
    const std::vector<AnsiString> fileNameLines = FileNameParameterLines("filename", fileName);

    WriteDelimiter(ABoundary);
    // The type line ends in ";" because the name parameter lines follow it.
    WriteLine("Content-Type: " + contentType + ";");
    for (const AnsiString& line : nameLines)
        WriteLine(line);
    WriteLine("Content-Transfer-Encoding: " + transfer);
    WriteLine("Content-Disposition: " + disposition + ";");
    for (const AnsiString& line : fileNameLines)
        WriteLine(line);
    if (!AAttachment->ContentID().empty()) WriteLine("Content-Id: " + AAttachment->ContentID());
    WriteLines(AAttachment->ExtraHeaders());
    WriteLine("");
    const std::unique_ptr<TMxMessageEncoder> encoder = MessageEncoderForTransfer(transfer);
    // The name goes on the "begin" line of a UUE or XXE block.
    encoder->PartFileName = BlockName(AAttachment->AttachmentName);
    // The data is read from the file while it is encoded; other writers are kept out until it
    // closes.
    TFileStream data(AAttachment->DataFile, fmOpenRead | fmShareDenyWrite);
    encoder->EncodeStream(&data, FOutput.get());
}

// ---------------------------------------------------------- reading

void TMxMessageClient::ReadHeader(TMxMessage* AMsg, const AnsiString& AAltTerm) {
    {
        // The work scope ends before ApplyHeaders, so only the reading of the lines falls inside
        // it.
        TMxWorkScope work(*this, TWorkMode::workRead);
        int lines = 0;
        while (true) {
            const AnsiString line = ReadLine();
            // With no AAltTerm, an empty line or "." ends the header; with one, only that exact
            // line ends it.
            if (AAltTerm.empty() ? (line.empty() || line == ".") : line == AAltTerm) break;
            // Empty lines get here only when AAltTerm is set; they are neither stored nor counted.
            if (line.empty()) continue;
            // The count is checked before the add, so MxMaxHeaderLines lines are accepted and the
            // next one throws.
            if (++lines > MxMaxHeaderLines) {
                throw EMxMessageException("The message header has more than " +
                                          std::to_string(MxMaxHeaderLines) + " lines");
            }
            AMsg->RawHeaders()->Add(line);
        }
    }
    AMsg->ApplyHeaders();
}

void TMxMessageClient::ReadBody(TMxMessage* AMsg, const AnsiString& ADelim) {
    // NoDecode leaves the body's lines as they were read, up to ADelim.
    if (AMsg->NoDecode) {
        int count = 0;
        CaptureLines(AMsg->Body(), count, true, ADelim);
        return;
    }
    TMxWorkScope work(*this, TWorkMode::workRead);
    // A body that stands alone coded as a whole (quoted-printable, as the
    // writer sends text with long lines, control bytes or, without
    // 8BITMIME, 8-bit bytes, UU blocks and all; or base64 text) is decoded
    // first, then read as an uncoded body is.
    const AnsiString transfer = Trim(AMsg->ContentTransferEncoding);
    // The media type is the part before any ';', trimmed: "text/html; charset=x" gives
    // "text/html"; an empty type counts as text.
    const AnsiString mediaType = Trim(AMsg->ContentType.substr(0, AMsg->ContentType.find(';')));
    const bool text = mediaType.empty() || SameText(mediaType.substr(0, 5), "text/");
    const TMxTransferKind kind = TransferKind(transfer);
    // A multipart body (boundaries on the stack), or any transfer other than quoted-printable or
    // base64 text, is read line by line, so a base64 "image/png" body takes that path.
    if (AMsg->BoundaryStack()->Count() > 0 || !(kind == TMxTransferKind::tkQuotedPrintable ||
                                                (kind == TMxTransferKind::tkBase64 && text))) {
        ReadBodyLines(AMsg, ADelim, nullptr);
        return;
    }
    AnsiString coded;
    while (true) {
        AnsiString line = ReadLine();
        if (line == ADelim) break;
        // Undoes the dot stuffing of the wire.
        if (!line.empty() && line[0] == '.') line.erase(0, 1);
        // Checked before the append; the 2 counts the CR LF.
        if (coded.size() + line.size() + 2 > MxMaxMessageText) {
            throw EMxMessageException("The message's text is larger than " +
                                      std::to_string(MxMaxMessageText) + " bytes");
        }
        if (kind == TMxTransferKind::tkBase64) {
            // Base64 lines are trimmed on the right and joined with no line ends.
            coded += TrimRight(line);
        } else {
            // Quoted-printable keeps its line ends, so soft breaks and hard breaks decode as
            // written.
            coded += line + "\r\n";
        }
    }
    // The decoded text is held to the same limit as the coded text.
    TTextSink decoded(MxMaxMessageText);
    if (kind == TMxTransferKind::tkBase64) {
        TMxDecoderMIME().DecodeToStream(coded, &decoded);
    } else {
        TMxDecoderQuotedPrintable().DecodeToStream(coded, &decoded);
    }
    // Rebuilt as wire text with a "." end line and read back with "." as the delimiter, so blocks
    // inside a decoded body still start decoders.
    TStringStream source(AsWireText(decoded.Text));
    ReadBodyLines(AMsg, ".", &source);
}

void TMxMessageClient::ReadBodyLines(TMxMessage* AMsg, const AnsiString& ADelim, TStream* ASource) {
    TMxMessageParts* parts = AMsg->Parts();
    // Each body line counts with 2 bytes for its line end, and text parts add their decoded size.
    std::size_t textSize = 0; // of the body and the text parts together
    std::unique_ptr<TMxMessageDecoder> decoder;
    bool msgEnd = false;
    while (!msgEnd) {
        if (!decoder) {
            // Lines come from the decoded text when a source is given, otherwise from the
            // connection.
            AnsiString line = ASource != nullptr ? StreamReadLine(ASource, -1, true) : ReadLine();
            if (line == ADelim) break;
            // A null result means the line is body text; a line that starts a decoder is passed on
            // before any dot is undone.
            decoder = TMxMessageDecoderList::CheckForStart(AMsg, line);
            if (!decoder) {
                if (line.size() >= 2 && line[0] == '.' && line[1] == '.') line.erase(0, 1);
                textSize += line.size() + 2;
                if (textSize > MxMaxMessageText) {
                    throw EMxMessageException("The message's text is larger than " +
                                              std::to_string(MxMaxMessageText) + " bytes");
                }
                AMsg->Body()->Add(line);
                continue;
            }
        }
        if (ASource != nullptr) {
            // The given source is handed over with false; a connection stream is made anew and
            // handed over with true.
            decoder->SetSource(ASource, false);
        } else {
            decoder->SetSource(new TMxTCPStream(this), true);
        }
        decoder->ReadPartHeader();
        // Checked after the part header is read and before a new part is made, so at most
        // MxMaxMessageParts parts are kept.
        if (parts->Count() >= MxMaxMessageParts) {
            throw EMxMessageException("The message has more than " +
                                      std::to_string(MxMaxMessageParts) + " parts");
        }
        std::unique_ptr<TMxMessageDecoder> next;
        switch (decoder->PartKind) {
        case TMxPartKind::pkText: {
            // The text part's sink gets only the room left under the shared limit.
            TTextSink text(MxMaxMessageText - textSize);
            // DecodeBody sets msgEnd and returns the decoder for the next part, if any, so the
            // loop can go on without reading a line.
            next = decoder->DecodeBody(&text, msgEnd);
            textSize += text.Text.size();
            auto* part = new TMxText(parts);
            part->RawHeaders()->AddEqualsLines(&decoder->PartHeaderLines);
            part->Body()->SetText(text.Text);
            break;
        }
        case TMxPartKind::pkAttachment: {
            const AnsiString fileName = MakeTempFileName();
            try {
                // The file stream is destroyed while the exception unwinds, before the catch
                // removes its file.
                TFileStream data(fileName, fmCreate);
                next = decoder->DecodeBody(&data, msgEnd);
            } catch (...) {
                std::remove(fileName.c_str());
                throw;
            }
            // Only after a successful decode does the part take the file; whether it deletes that
            // file follows the message's DeleteTempFiles.
            auto* part = new TMxAttachment(parts, fileName);
            part->AttachmentName = decoder->PartFileName;
            part->DeleteDataFile = AMsg->DeleteTempFiles;
            part->RawHeaders()->AddEqualsLines(&decoder->PartHeaderLines);
            break;
        }
        default:
            throw EMxException("Unknown Message Part Type.");
        }
        // A null next sends the loop back to reading body lines.
        decoder = std::move(next);
    }
}

namespace {

// Publishes TMxMessageClient by name with TMxTCPClient as its base; the empty lambda adds nothing.
const TPublished<TMxMessageClient, TMxTCPClient> MessageClientClass("TMxMessageClient",
                                                                    [](auto&) {});

} // namespace

} // namespace mail
