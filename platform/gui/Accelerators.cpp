/*
 * Handles captions in which '&' marks an accelerator letter and "&&" stands for a literal
 * ampersand. IsAccel checks whether a typed character matches the first marked character of a
 * caption, comparing whole UTF-8 characters with case folded. CaptionWithoutAccel drops single '&'
 * marks but keeps each "&&" pair, and group titles are set from it. Buttons get the caption text
 * with any shortcut cleared.
 */
#include "platform/gui/Accelerators.h"

#include "platform/gui/QtApp.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>

namespace {

// The bytes of the UTF-8 character that starts with Lead.
std::size_t CharBytes(unsigned char Lead) {
    // Continuation bytes (0x80 to 0xBF) fall through to 1, as ASCII does.
    if (Lead >= 0xF0) return 4;
    if (Lead >= 0xE0) return 3;
    if (Lead >= 0xC0) return 2;
    return 1;
}

} // namespace

bool IsAccel(WPARAM CharCode, const AnsiString& Caption) {
    const AnsiString Offered = WParamToChar(CharCode);
    // A character code that gives no text matches no caption.
    if (Offered.empty()) return false;
    // I + 1 < size means a trailing '&' marks nothing.
    for (std::size_t I = 0; I + 1 < Caption.size(); ++I) {
        if (Caption[I] != '&') continue;
        if (Caption[I + 1] == '&') {
            ++I;
            continue;
        }
        // Only the first single '&' counts; the loop returns on it.
        const AnsiString Accel =
            Caption.substr(I + 1, CharBytes(static_cast<unsigned char>(Caption[I + 1])));
        // Folding case lets a typed 'a' match "&Apply".
        return ToQString(Accel).toCaseFolded() == ToQString(Offered).toCaseFolded();
    }
    return false;
}

void SetButtonText(QAbstractButton* Button, const AnsiString& Caption) {
    Button->setText(ToQString(Caption));
    // Qt sets a mnemonic shortcut from an '&' in button text; clearing it leaves none on the
    // button.
    Button->setShortcut(QKeySequence());
}

QString CaptionWithoutAccel(const AnsiString& Caption) {
    AnsiString Title;
    for (std::size_t I = 0; I < Caption.size(); ++I) {
        // "&Save && Exit" becomes "Save && Exit": the pair is kept and the single mark dropped.
        if (Caption[I] == '&' && I + 1 < Caption.size() && Caption[I + 1] == '&') {
            Title += "&&";
            ++I;
        } else if (Caption[I] != '&') {
            Title += Caption[I];
        }
    }
    return ToQString(Title);
}

void SetGroupTitle(QGroupBox* Box, const AnsiString& Caption) {
    Box->setTitle(CaptionWithoutAccel(Caption));
}
