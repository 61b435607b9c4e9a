#include "platform/gui/EditTextRules.h"

#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

template <typename Map> QString MapLetters(const QString& Text, Map map) {
    QString Result;
    Result.reserve(Text.size());
    for (const char32_t C : Text.toUcs4()) {
        const char32_t Mapped = map(C);
        // A mapping that would move a letter in or out of the surrogate
        // range would change the text's length: the letter stays.
        if ((Mapped > 0xFFFF) == (C > 0xFFFF))
            Result.append(QString::fromUcs4(&Mapped, 1));
        else
            Result.append(QString::fromUcs4(&C, 1));
    }
    return Result;
}

qsizetype CodePoints(QStringView Text) {
    qsizetype Count = 0;
    for (qsizetype I = 0; I < Text.size(); ++I)
        if (!Text[I].isLowSurrogate() || I == 0 || !Text[I - 1].isHighSurrogate()) ++Count;
    return Count;
}

} // namespace

QString EditTextInUpperCase(const QString& Text) {
    return MapLetters(Text, [](char32_t C) { return QChar::toUpper(C); });
}

QString EditTextInLowerCase(const QString& Text) {
    return MapLetters(Text, [](char32_t C) { return QChar::toLower(C); });
}

TEditLengthLimit::TEditLengthLimit(QLineEdit* Edit) : QValidator(Edit), FAccepted(Edit->text()) {}

void TEditLengthLimit::SetLimit(int Characters) {
    FLimit = std::max(Characters, 0);
}

QValidator::State TEditLengthLimit::validate(QString& Input, int& Pos) const {
    // The edit asks again about text it already holds: that is no change,
    // and what the last change was stands.
    if (Input == FAccepted) return Acceptable;
    FCut = false;
    if (FLimit == 0 || CodePoints(Input) <= FLimit) {
        FAccepted = Input;
        return Acceptable;
    }
    // The change is what lies between the start and the end it left as
    // they were; neither is taken to end inside a surrogate pair.
    const qsizetype Shorter = std::min(FAccepted.size(), Input.size());
    qsizetype Head = 0;
    while (Head < Shorter && FAccepted[Head] == Input[Head])
        ++Head;
    if (Head > 0 && Input[Head - 1].isHighSurrogate()) --Head;
    qsizetype Tail = 0;
    while (Tail < Shorter - Head &&
           FAccepted[FAccepted.size() - 1 - Tail] == Input[Input.size() - 1 - Tail])
        ++Tail;
    if (Tail > 0 && Input[Input.size() - Tail].isLowSurrogate()) --Tail;
    const QString Added = Input.mid(Head, Input.size() - Head - Tail);
    const qsizetype Room = FLimit - (CodePoints(Input) - CodePoints(Added));
    // The longest start of the added text that fits, in whole characters.
    qsizetype Keep = 0;
    QTextBoundaryFinder Graphemes(QTextBoundaryFinder::Grapheme, Added);
    for (qsizetype Next = Graphemes.toNextBoundary(); Next > 0; Next = Graphemes.toNextBoundary()) {
        if (CodePoints(QStringView(Added).left(Next)) > Room) break;
        Keep = Next;
    }
    FCut = Keep < Added.size();
    Input = Input.left(Head) + Added.left(Keep) + Input.right(Tail);
    Pos = static_cast<int>(Head + Keep);
    FAccepted = Input;
    return Acceptable;
}
