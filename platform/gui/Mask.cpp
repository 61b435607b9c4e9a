/*
 * Parses the edit mask into one entry per place, turns that into a Qt input mask on the line edit,
 * and reads Text back by walking the same entries against what the edit shows. SetEditMask stores
 * the mask and calls ParseMask, which fills FChars, FBlank and FSaveLiterals. The Qt mask is built
 * from FChars alone, and GetText depends on FChars lining up place by place with the edit's
 * display text. ':' and '/' are replaced with the separators from FormatSettings when the mask is
 * set, so later changes to those settings need the mask to be set again.
 */
#include "platform/gui/Mask.h"

#include "platform/gui/QtApp.h"
#include "platform/rtl/FormatSettings.h"

#include <QLineEdit>

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

namespace {

// The whole UTF-8 character that starts at S[J]; J moves to its last byte.
AnsiString TakeCharacter(const AnsiString& S, std::size_t& J) {
    // J advances over every following continuation byte (top two bits 10), stopping at the end of
    // S.
    const std::size_t Start = J;
    while (J + 1 < S.size() && (static_cast<unsigned char>(S[J + 1]) & 0xC0) == 0x80)
        ++J;
    return S.substr(Start, J - Start + 1);
}

} // namespace

void TCustomMaskEdit::ParseMask() {
    FChars.clear();
    FBlank = '_';
    FSaveLiterals = true;
    // The mask proper ends at the first unescaped ';'.
    AnsiString Mask;
    std::size_t I = 0;
    // An escape is copied together with its backslash, so "\;" does not end the mask and stays
    // escaped for the second loop below.
    for (; I < FEditMask.size(); ++I) {
        if (FEditMask[I] == '\\' && I + 1 < FEditMask.size()) {
            Mask += FEditMask[I];
            Mask += FEditMask[++I];
            continue;
        }
        if (FEditMask[I] == ';') break;
        Mask += FEditMask[I];
    }
    // For example, "99\;99;0;*" gives Mask "99\;99" and Rest "0;*", so literals are not saved and
    // '*' is the blank. With no second ';', Save is the whole rest and the blank stays '_'.
    if (I < FEditMask.size()) {
        const AnsiString Rest = FEditMask.substr(I + 1);
        const std::size_t Semi = Rest.find(';');
        const AnsiString Save = Rest.substr(0, Semi);
        FSaveLiterals = Save.empty() || Save[0] != '0';
        if (Semi != AnsiString::npos && Semi + 1 < Rest.size()) FBlank = Rest[Semi + 1];
    }
    for (std::size_t J = 0; J < Mask.size(); ++J) {
        const char C = Mask[J];
        switch (C) {
        // A backslash at the very end of the mask adds nothing.
        case '\\':
            if (J + 1 < Mask.size()) FChars.push_back({0, TakeCharacter(Mask, ++J)});
            break;
        // A '!' in the mask takes no place and is dropped.
        case '!':
            break;
        case '>':
        case '<':
            // "<>" turns into a single '!' entry, which Qt reads as "no case conversion".
            if (C == '<' && J + 1 < Mask.size() && Mask[J + 1] == '>') {
                FChars.push_back({'!', {}});
                ++J;
            } else {
                FChars.push_back({C, {}});
            }
            break;
        case 'L':
        case 'l':
        case 'A':
        case 'a':
        case 'C':
        case 'c':
        case '0':
        case '9':
        case '#':
            FChars.push_back({C, {}});
            break;
        case ':':
            FChars.push_back({0, AnsiString(1, FormatSettings().TimeSeparator)});
            break;
        case '/':
            FChars.push_back({0, AnsiString(1, FormatSettings().DateSeparator)});
            break;
        // '_' in the mask is a literal space, not the blank character.
        case '_':
            FChars.push_back({0, " "});
            break;
        default:
            // Any other character is a literal, kept whole even when it takes several UTF-8 bytes.
            FChars.push_back({0, TakeCharacter(Mask, J)});
            break;
        }
    }
}

void TCustomMaskEdit::SetEditMask(const AnsiString& Value) {
    FEditMask = Value;
    ParseMask();
    QString QtMask;
    // Literals are escaped for Qt. L/l become A/a, A/a become N/n, C/c become X/x, and 0 and 9
    // swap roles. '>', '<', '!' and '#' pass through unchanged.
    for (const TMaskChar& M : FChars) {
        switch (M.Kind) {
        case 0:
            QtMask += QLatin1Char('\\');
            QtMask += ToQString(M.Literal);
            break;
        case 'L':
            QtMask += QLatin1Char('A');
            break;
        case 'l':
            QtMask += QLatin1Char('a');
            break;
        case 'A':
            QtMask += QLatin1Char('N');
            break;
        case 'a':
            QtMask += QLatin1Char('n');
            break;
        case 'C':
            QtMask += QLatin1Char('X');
            break;
        case 'c':
            QtMask += QLatin1Char('x');
            break;
        case '0':
            QtMask += QLatin1Char('9');
            break;
        case '9':
            QtMask += QLatin1Char('0');
            break;
        default:
            QtMask += QLatin1Char(M.Kind);
            break;
        }
    }
    // An empty mask stays empty, which turns Qt masking off. Otherwise the blank is given to Qt
    // after ';'.
    if (!QtMask.isEmpty()) {
        QtMask += QLatin1Char(';');
        QtMask += QLatin1Char(FBlank);
    }
    static_cast<QLineEdit*>(Widget())->setInputMask(QtMask);
}

AnsiString TCustomMaskEdit::EditText() const {
    auto* E = static_cast<QLineEdit*>(const_cast<TCustomMaskEdit*>(this)->Widget());
    // displayText shows the literals and blanks; text() would leave the blanks out.
    return FromQString(IsMasked() ? E->displayText() : E->text());
}

void TCustomMaskEdit::SetEditText(const AnsiString& Value) {
    TCustomEdit::SetTextValue(Value);
}

AnsiString TCustomMaskEdit::GetText() const {
    if (!IsMasked()) return TCustomEdit::GetText();
    // Each place of the mask shows one character, of however many bytes.
    const auto* E = static_cast<QLineEdit*>(const_cast<TCustomMaskEdit*>(this)->Widget());
    const QString Shown = E->displayText();
    AnsiString Result;
    qsizetype Pos = 0;
    for (const TMaskChar& M : FChars) {
        // Case switches take no place in the display text, so they do not move Pos.
        if (M.Kind == '>' || M.Kind == '<' || M.Kind == '!') continue;
        if (Pos >= Shown.size()) break;
        // A surrogate pair counts as one place, matching how ParseMask treats each place as one
        // character.
        const qsizetype Length = Shown[Pos].isHighSurrogate() && Pos + 1 < Shown.size() ? 2 : 1;
        const QString C = Shown.mid(Pos, Length);
        Pos += Length;
        if (M.Kind == 0) {
            if (FSaveLiterals) Result += FromQString(C);
            continue;
        }
        // With mask "99-99;0;_" and display "12-3_", this gives "123 ": the '-' is dropped and the
        // blank becomes a space.
        Result += C == QChar::fromLatin1(FBlank) ? AnsiString(" ") : FromQString(C);
    }
    return Result;
}

void TCustomMaskEdit::SetTextValue(const AnsiString& Value) {
    TCustomEdit::SetTextValue(Value);
}
