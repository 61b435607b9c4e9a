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
