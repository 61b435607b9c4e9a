/*
 * Builds and reads back the name and filename parameters of a MIME part's header.
 * FileNameParameterLines tries four forms in turn: a quoted value for printable ASCII that fits
 * its line, encoded words for "name", one RFC 2231 value, and finally numbered sections that each
 * stay within 78 characters. ParameterText reads the forms in the opposite order of preference: a
 * whole extended value, then sections, then the plain value.
 */
#include "mail/MxPartName.h"

#include "mail/MxHeaderCoder.h"
#include "mail/MxMessage.h"
#include "mail/MxMessageParts.h"
#include "mail/MxPartTransfer.h"
#include "platform/rtl/StrUtils.h"

#include <cstring>

namespace mail {

namespace {

// Each parameter line starts with these blanks, so it continues the header line before it.
const AnsiString Indent = "        ";
// The line length RFC 5322 asks for, without its CR LF.
constexpr std::size_t FoldedLine = 78;
// More sections than any real name is cut into; a header that claims more
// is not followed further.
constexpr int MaxSections = 500;

// A tab or any byte outside space to tilde fails, so such a name is coded instead.
bool IsPlainText(const AnsiString& AText) {
    for (char c : AText) {
        if (c < ' ' || c > '~') return false;
    }
    return true;
}

// Escapes quotes and backslashes, e.g. a"b becomes "a\"b".
AnsiString Quoted(const AnsiString& AText) {
    AnsiString quoted = "\"";
    for (char c : AText) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// RFC 2231's attribute-char: what stands for itself in an extended value.
bool IsAttributeChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("!#$&+-.^_`|~", c) != nullptr);
}

// The UTF-8 characters of AText, each percent-coded where it must be; a
// section boundary never falls inside one.
std::vector<AnsiString> CodedCharacters(const AnsiString& AText) {
    static const char digits[] = "0123456789ABCDEF";
    std::vector<AnsiString> units;
    for (std::size_t i = 0; i < AText.size();) {
        const unsigned char lead = static_cast<unsigned char>(AText[i]);
        // Unit length comes from the lead byte; a stray continuation byte counts as one.
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::size_t taken = 1;
        // A cut-short sequence stops at the first byte that is not a continuation byte, so a bad
        // lead never swallows the character after it.
        while (taken < length && i + taken < AText.size() &&
               (static_cast<unsigned char>(AText[i + taken]) & 0xC0) == 0x80)
            ++taken;
        AnsiString unit;
        // Every byte of a unit is coded on its own, e.g. é (C3 A9) becomes the one unit %C3%A9.
        for (std::size_t k = i; k < i + taken; ++k) {
            const unsigned char b = static_cast<unsigned char>(AText[k]);
            if (IsAttributeChar(b)) {
                unit += static_cast<char>(b);
            } else {
                unit += '%';
                unit += digits[b >> 4];
                unit += digits[b & 15];
            }
        }
        units.push_back(std::move(unit));
        i += taken;
    }
    return units;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

AnsiString PercentDecoded(const AnsiString& AText) {
    AnsiString bytes;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        // A '%' that lacks two hex digits after it is kept as a plain character.
        if (AText[i] == '%' && i + 2 < AText.size() && HexValue(AText[i + 1]) >= 0 &&
            HexValue(AText[i + 2]) >= 0) {
            bytes += static_cast<char>(HexValue(AText[i + 1]) * 16 + HexValue(AText[i + 2]));
            i += 2;
        } else {
            bytes += AText[i];
        }
    }
    return bytes;
}

// An extended value without its leading "charset'language'".
AnsiString WithoutCharSet(const AnsiString& AValue) {
    const std::size_t first = AValue.find('\'');
    // Without both quotes the value is returned unchanged.
    if (first == AnsiString::npos) return AValue;
    const std::size_t second = AValue.find('\'', first + 1);
    return second == AnsiString::npos ? AValue : AValue.substr(second + 1);
}

} // namespace

std::vector<AnsiString> FileNameParameterLines(const AnsiString& AParameter,
                                               const AnsiString& AName) {
    // The length 3 keeps the NUL in the set; built from a plain C string, the set would end before
    // it.
    if (AName.find_first_of(AnsiString("\r\n\0", 3)) != AnsiString::npos) {
        throw EMxMessageException("The attachment name \"" + AName +
                                  "\" holds a line end or NUL character");
    }
    const AnsiString plain = Indent + AParameter + "=" + Quoted(AName);
    // Plain only when the whole line, indent included, fits MxMaxLineOctets.
    if (IsPlainText(AName) && plain.size() <= MxMaxLineOctets) return {plain};

    TMxTransfer transfer;
    char letter;
    AnsiString charSet;
    LocaleHeaderCoding(transfer, letter, charSet);
    if (SameText(AParameter, "name")) {
        // Base64 words hold neither quotes nor backslashes, so they stand
        // in the quoted value as they are.
        const AnsiString opening = Indent + AParameter + "=\"";
        return {opening + EncodeWords(AName, 'B', charSet, opening.size()) + "\""};
    }

    // One extended value, e.g. filename*=UTF-8''caf%C3%A9.csv, is used when it fits a folded line.
    const AnsiString whole = Indent + AParameter + "*=" + charSet + "''";
    const std::vector<AnsiString> units = CodedCharacters(AName);
    AnsiString all;
    for (const AnsiString& unit : units)
        all += unit;
    if (whole.size() + all.size() <= FoldedLine) return {whole + all};

    // Numbered sections, each on a line of its own.
    std::vector<AnsiString> lines;
    AnsiString line;
    // Only section 0 carries the charset''; the number comes from lines.size(), since each pushed
    // line holds exactly one section.
    const auto opening = [&](std::size_t ASection) {
        return Indent + AParameter + "*" + std::to_string(ASection) +
               "*=" + (ASection == 0 ? charSet + "''" : AnsiString());
    };
    line = opening(0);
    bool empty = true;
    for (const AnsiString& unit : units) {
        // The ";" that parts the sections stays on the line too.
        if (!empty && line.size() + unit.size() + 1 > FoldedLine) {
            lines.push_back(line + ";");
            line = opening(lines.size());
            empty = true;
        }
        line += unit;
        empty = false;
    }
    lines.push_back(line);
    return lines;
}

AnsiString ParameterText(const AnsiString& AValue, const AnsiString& AName) {
    const AnsiString extended = HeaderParameter(AValue, AName + "*");
    // A whole extended value is used ahead of sections or a plain value.
    if (!extended.empty()) return PercentDecoded(WithoutCharSet(Trim(extended)));

    AnsiString joined;
    bool sections = false;
    // Sections are read from 0 until one is missing, e.g. filename*0*=UTF-8''caf and
    // filename*1*=%C3%A9.csv join to café.csv. Only section 0 has its charset stripped.
    for (int n = 0; n < MaxSections; ++n) {
        const AnsiString number = AName + "*" + std::to_string(n);
        AnsiString section = HeaderParameter(AValue, number + "*");
        if (!section.empty()) {
            joined += PercentDecoded(n == 0 ? WithoutCharSet(section) : section);
            sections = true;
            continue;
        }
        section = HeaderParameter(AValue, number);
        // A gap in the numbering ends the name, and a later section is ignored.
        if (section.empty()) break;
        joined += section;
        sections = true;
    }
    if (sections) return joined;
    // Encoded words in a plain value are decoded only when no RFC 2231 form was found.
    return DecodeMessageHeader(Trim(HeaderParameter(AValue, AName)));
}

} // namespace mail
