#include "platform/rtl/CharCase.h"

// Qt Core keeps its character tables in step with Unicode's; only this file
// reads them, so no Qt type reaches a header.
#include <QChar>

char32_t UpperCaseOf(char32_t CodePoint) {
    return QChar::toUpper(CodePoint);
}

char32_t LowerCaseOf(char32_t CodePoint) {
    return QChar::toLower(CodePoint);
}

char32_t TitleCaseOf(char32_t CodePoint) {
    return QChar::toTitleCase(CodePoint);
}

char32_t FoldedCaseOf(char32_t CodePoint) {
    return QChar::toCaseFolded(CodePoint);
}

bool IsLetterCodePoint(char32_t CodePoint) {
    return QChar::isLetter(CodePoint);
}

bool IsCasedCodePoint(char32_t CodePoint) {
    switch (QChar::category(CodePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
        return true;
    default:
        // The rest of Other_Lowercase and Other_Uppercase: modifier letters
        // such as ª and ʰ, the circled letters, which change case, and the
        // squared and negative ones, which do not.
        return QChar::toLower(CodePoint) != CodePoint || QChar::toUpper(CodePoint) != CodePoint ||
               CodePoint == 0xAA || CodePoint == 0xBA || (CodePoint >= 0x2B0 && CodePoint <= 0x2B8) ||
               (CodePoint >= 0x2C0 && CodePoint <= 0x2C1) || (CodePoint >= 0x2E0 && CodePoint <= 0x2E4) ||
               CodePoint == 0x345 || (CodePoint >= 0x1F130 && CodePoint <= 0x1F149) ||
               (CodePoint >= 0x1F150 && CodePoint <= 0x1F169) ||
               (CodePoint >= 0x1F170 && CodePoint <= 0x1F189);
    }
}

bool IsCaseIgnorableCodePoint(char32_t CodePoint) {
    switch (QChar::category(CodePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Letter_Modifier:
    case QChar::Symbol_Modifier:
        return true;
    default:
        break;
    }
    // Word_Break MidLetter, MidNumLet and Single_Quote.
    switch (CodePoint) {
    case 0x27: case 0x2E: case 0x3A: case 0xB7: case 0x387: case 0x55F: case 0x5F4:
    case 0x2018: case 0x2019: case 0x2024: case 0x2027: case 0xFE13: case 0xFE52:
    case 0xFE55: case 0xFF07: case 0xFF0E: case 0xFF1A:
        return true;
    default:
        return false;
    }
}
