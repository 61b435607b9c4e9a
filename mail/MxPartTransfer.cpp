#include "mail/MxPartTransfer.h"

#include "mail/MxCoderQuotedPrintable.h"
#include "mail/MxMessageCoderMIME.h"
#include "mail/MxMessageCoderUUE.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

namespace mail {

namespace {

constexpr int ChunkSize = 65536;

// Follows a text byte by byte and keeps what TMxContentShape records.
class TShapeScan {
public:
    void Add(const char* AData, std::size_t ACount) {
        for (std::size_t i = 0; i < ACount; ++i) {
            const unsigned char b = static_cast<unsigned char>(AData[i]);
            if (FPendingCR) {
                FPendingCR = false;
                if (b == '\n') {
                    EndLine();
                    continue;
                }
                Shape.BareLineEnd = true;
                EndLine();
            }
            if (b == '\r') {
                FPendingCR = true;
                continue;
            }
            if (b == '\n') {
                Shape.BareLineEnd = true;
                EndLine();
                continue;
            }
            if (FLength == 0 && b == '.') ++FLength; // the dot SMTP puts in front
            ++FLength;
            if (b == 0) Shape.Nul = true;
            if ((b < 32 && b != '\t') || b == 127) Shape.Control = true;
            if (b > 127) Shape.High = true;
        }
    }
    // A line end that the writer adds (a line of a list).
    void EndLine() {
        Shape.LongestLine = std::max(Shape.LongestLine, FLength);
        FLength = 0;
    }
    TMxContentShape Finish() {
        if (FPendingCR) Shape.BareLineEnd = true;
        FPendingCR = false;
        EndLine();
        return Shape;
    }

    TMxContentShape Shape;

private:
    std::size_t FLength = 0;
    bool FPendingCR = false;
};

void WriteText(TStream* ADest, const AnsiString& AText) {
    if (!AText.empty()) ADest->WriteBuffer(AText.data(), static_cast<int>(AText.size()));
}

} // namespace

TMxTransferKind TransferKind(const AnsiString& ATransfer) {
    const AnsiString name = LowerCase(Trim(ATransfer));
    if (name == "7bit" || name == "8bit" || name == "binary") return TMxTransferKind::tkAsItStands;
    if (name == "base64") return TMxTransferKind::tkBase64;
    if (name == "quoted-printable") return TMxTransferKind::tkQuotedPrintable;
    if (name == "x-uuencode" || name == "uuencode" || name == "x-uue" || name == "uue")
        return TMxTransferKind::tkUUE;
    if (name == "x-xxencode" || name == "xxencode") return TMxTransferKind::tkXXE;
    return TMxTransferKind::tkUnknown;
}

TMxContentShape ShapeOfStream(TStream* AStream) {
    AStream->SetPosition(0);
    TShapeScan scan;
    char buffer[ChunkSize];
    while (true) {
        const int got = AStream->Read(buffer, ChunkSize);
        if (got <= 0) break;
        scan.Add(buffer, static_cast<std::size_t>(got));
    }
    return scan.Finish();
}

TMxContentShape ShapeOfLines(const TStrings& ALines) {
    TShapeScan scan;
    for (int i = 0; i < ALines.Count(); ++i) {
        const AnsiString line = ALines.Strings(i);
        // A line end inside an entry goes out as a line end: CR LF, a lone
        // CR and a lone LF alike.
        std::size_t start = 0;
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (line[at] != '\r' && line[at] != '\n') continue;
            scan.Add(line.data() + start, at - start);
            scan.EndLine();
            if (line[at] == '\r' && at + 1 < line.size() && line[at + 1] == '\n') ++at;
            start = at + 1;
        }
        scan.Add(line.data() + start, line.size() - start);
        scan.EndLine();
    }
    return scan.Finish();
}

bool CarriesAsItStands(const AnsiString& ATransfer, const TMxContentShape& AShape,
                       bool AEightBitAllowed) {
    const AnsiString name = LowerCase(Trim(ATransfer));
    if (name != "7bit" && name != "8bit") return false;
    if (AShape.LongestLine > MxMaxLineOctets || AShape.BareLineEnd || AShape.Nul || AShape.Control)
        return false;
    if (AShape.High) return name == "8bit" && AEightBitAllowed;
    return true;
}

std::unique_ptr<TMxMessageEncoder> MessageEncoderForTransfer(const AnsiString& ATransfer) {
    switch (TransferKind(ATransfer)) {
    case TMxTransferKind::tkAsItStands:
        return std::make_unique<TMxMessageEncoderAsItStands>();
    case TMxTransferKind::tkBase64:
        return std::make_unique<TMxMessageEncoderMIME>();
    case TMxTransferKind::tkQuotedPrintable:
        return std::make_unique<TMxMessageEncoderQuotedPrintable>();
    case TMxTransferKind::tkUUE:
        return std::make_unique<TMxMessageEncoderUUE>();
    case TMxTransferKind::tkXXE:
        return std::make_unique<TMxMessageEncoderXXE>();
    case TMxTransferKind::tkUnknown:
        break;
    }
    return nullptr;
}

void TMxMessageEncoderQuotedPrintable::EncodeStream(TStream* ASrc, TStream* ADest) {
    ASrc->SetPosition(0);
    TMxEncoderQuotedPrintable coder;
    // Coded a piece at a time, each piece up to a CR LF: a line break, a
    // blank before it and a dot after it are then coded as in one piece.
    // A piece without a CR LF ends in a soft break.
    AnsiString pending;
    char buffer[ChunkSize];
    while (true) {
        const int got = ASrc->Read(buffer, ChunkSize);
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        const std::size_t lastBreak = pending.rfind("\r\n");
        std::size_t cut = lastBreak == AnsiString::npos ? 0 : lastBreak + 2;
        if (cut == 0 && pending.size() >= static_cast<std::size_t>(ChunkSize)) {
            // No line break in a whole chunk: cut anywhere but between a CR
            // and the LF that may follow it.
            cut = pending.back() == '\r' ? pending.size() - 1 : pending.size();
            WriteText(ADest, coder.EncodeString(pending.substr(0, cut)) + "=\r\n");
            pending.erase(0, cut);
            continue;
        }
        if (cut == 0) continue;
        WriteText(ADest, coder.EncodeString(pending.substr(0, cut)));
        pending.erase(0, cut);
    }
    WriteText(ADest, coder.EncodeString(pending));
}

void TMxMessageEncoderAsItStands::EncodeStream(TStream* ASrc, TStream* ADest) {
    ASrc->SetPosition(0);
    char buffer[ChunkSize];
    while (true) {
        const int got = ASrc->Read(buffer, ChunkSize);
        if (got <= 0) break;
        ADest->WriteBuffer(buffer, got);
    }
}

} // namespace mail
