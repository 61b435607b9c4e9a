#pragma once
// How the content of a MIME part travels: the transfer encodings a part may
// name, whether a part's bytes can go in the one it names, and the coder
// that writes them in it. A part is always coded in the encoding its header
// declares; when the declared one cannot carry its bytes over SMTP (a line
// over 998 octets, a bare CR or LF, a NUL, 8-bit bytes to a server without
// 8BITMIME, or "binary" at all), the writer declares another that can.
#include "mail/MxMessageCoder.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringList.h"

#include <cstddef>
#include <memory>

class TStream;

namespace mail {

// RFC 5322's limit for a line without its CR LF; SMTP counts the dot a line
// that begins with one gets in front.
inline constexpr std::size_t MxMaxLineOctets = 998;

enum class TMxTransferKind : unsigned char {
    tkUnknown,
    tkAsItStands, // 7bit, 8bit, binary: the bytes themselves
    tkBase64,
    tkQuotedPrintable,
    tkUUE, // x-uuencode and its other names
    tkXXE, // x-xxencode
};

// The kind of a transfer encoding name (case and blanks ignored).
TMxTransferKind TransferKind(const AnsiString& ATransfer);

// What a part's bytes ask of a transfer that leaves them as they stand.
struct TMxContentShape {
    std::size_t LongestLine = 0; // in octets as sent, a doubled leading dot included
    bool BareLineEnd = false;    // a CR or LF that is not part of a CR LF pair
    bool Nul = false;
    bool Control = false; // a byte below 32 but TAB, CR and LF, or DEL
    bool High = false;    // a byte above 127
};

// Looks at the bytes of AStream from its start.
TMxContentShape ShapeOfStream(TStream* AStream);
// Looks at lines that go out with CR LF after each; a line end inside an
// entry ends a line there.
TMxContentShape ShapeOfLines(const TStrings& ALines);

// Whether bytes of AShape can go as they stand under ATransfer ("7bit",
// "8bit"; "binary" never can, SMTP's DATA being made of lines). Control
// bytes are refused too: readers and relays treat them as they please.
bool CarriesAsItStands(const AnsiString& ATransfer, const TMxContentShape& AShape,
                       bool AEightBitAllowed);

// The message encoder that writes ATransfer: base64 lines, quoted-printable,
// a UUE or XXE block, or the bytes as they stand. None for an unknown name.
std::unique_ptr<TMxMessageEncoder> MessageEncoderForTransfer(const AnsiString& ATransfer);

// Quoted-printable of a part's bytes: CR LF pairs stay line breaks, every
// other byte a reader could lose or change is coded.
class TMxMessageEncoderQuotedPrintable : public TMxMessageEncoder {
public:
    using TMxMessageEncoder::TMxMessageEncoder;
    AnsiString ClassName() const override { return "TMxMessageEncoderQuotedPrintable"; }
    void EncodeStream(TStream* ASrc, TStream* ADest) override;
};

// The bytes copied unchanged (7bit and 8bit parts that can go so).
class TMxMessageEncoderAsItStands : public TMxMessageEncoder {
public:
    using TMxMessageEncoder::TMxMessageEncoder;
    AnsiString ClassName() const override { return "TMxMessageEncoderAsItStands"; }
    void EncodeStream(TStream* ASrc, TStream* ADest) override;
};

} // namespace mail
