#pragma once
// How an edit's typed text is held to its maximum length and its letter
// case, the same way for every script.

#include <QString>
#include <QValidator>

class QLineEdit;

// The text in one letter case, letter by letter by Unicode's one-to-one
// mappings: ß stays ß in upper case and ﬁ stays one letter, so the text
// keeps its length and the caret its place.
QString EditTextInUpperCase(const QString& Text);
QString EditTextInLowerCase(const QString& Text);

// Holds a line edit's text to a number of characters (code points): of
// text put in past the limit, the start that fits stays, cut between two
// characters as a reader sees them, never inside an emoji's surrogate pair,
// between a letter and its accents or inside an emoji sequence.
class TEditLengthLimit : public QValidator {
public:
    explicit TEditLengthLimit(QLineEdit* Edit);

    // 0 is no limit.
    void SetLimit(int Characters);
    State validate(QString& Input, int& Pos) const override;
    // Whether the last change was cut short to fit: text typed after it, one
    // character at a time, is past the limit too.
    bool Cut() const { return FCut; }

private:
    int FLimit = 0;
    mutable bool FCut = false;
    // The text as last accepted, against which a change is told apart.
    mutable QString FAccepted;
};
