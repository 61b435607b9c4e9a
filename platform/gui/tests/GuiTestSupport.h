#pragma once
// Input for GUI tests: real Qt events sent to a control's widget, so they
// travel the same way the operator's input does, in the form a Linux desktop
// sends them. One section a kind of input: the mouse, keys, input methods,
// forms.
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

// ---- mouse

inline void SendMouse(QWidget* W, QEvent::Type Type, QPoint At,
                      Qt::MouseButton Button = Qt::LeftButton,
                      Qt::MouseButtons Held = Qt::NoButton) {
    const QPoint Global = W->mapToGlobal(At);
    QMouseEvent E(Type, QPointF(At), QPointF(Global), Button,
                  Type == QEvent::MouseButtonRelease ? Held : (Held | Button), Qt::NoModifier);
    QApplication::sendEvent(W, &E);
}

inline void ClickAt(QWidget* W, QPoint At) {
    SendMouse(W, QEvent::MouseButtonPress, At);
    SendMouse(W, QEvent::MouseButtonRelease, At);
}

// Clicks a control near its left edge, where a check box or radio button
// has its box.
inline void Click(TControl* C) {
    QWidget* W = C->Widget();
    ClickAt(W, QPoint(6, W->height() / 2));
}

// ---- keys

// Lets go of the modifiers too, as a hand would: the platform keeps the
// last modifiers it saw, and a Ctrl left held would steer the next test.
inline void LetGoOfModifiers(QWidget* W, Qt::KeyboardModifiers Mods) {
    Qt::KeyboardModifiers Held = Mods;
    for (const auto& [Mod, ModKey] : {std::pair{Qt::ControlModifier, Qt::Key_Control},
                                      std::pair{Qt::ShiftModifier, Qt::Key_Shift},
                                      std::pair{Qt::AltModifier, Qt::Key_Alt}}) {
        if (!(Held & Mod)) continue;
        Held &= ~Mod;
        // A modifier key's event reports its own modifier flipped, so the
        // release is made with it set to read as let go.
        QKeyEvent Up(QEvent::KeyRelease, ModKey, Held | Mod);
        QApplication::sendEvent(W, &Up);
    }
    // Qt keeps its own keyboard state from the key presses it sees and
    // hands it to the mouse moves it makes later (a cursor placed by a
    // test): an empty press with no modifiers sets that back too.
    if (Mods != Qt::NoModifier) {
        QKeyEvent Reset(QEvent::KeyPress, 0, Qt::NoModifier);
        QApplication::sendEvent(W, &Reset);
    }
}

inline void TypeKey(QWidget* W, int Key, const QString& Text = QString(),
                    Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QKeyEvent Press(QEvent::KeyPress, Key, Mods, Text);
    QApplication::sendEvent(W, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Key, Mods, Text);
    QApplication::sendEvent(W, &Release);
    LetGoOfModifiers(W, Mods);
}

// A held key in its three steps, as a Linux desktop sends it: the press;
// then at each repeat a release and a press, both marked as repeated; and
// the release when the key is let go.
inline void PressHeld(QWidget* W, int Key, const QString& Text = QString(),
                      Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QKeyEvent Press(QEvent::KeyPress, Key, Mods, Text);
    QApplication::sendEvent(W, &Press);
}
inline void RepeatHeld(QWidget* W, int Key, const QString& Text = QString(),
                       Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QKeyEvent Release(QEvent::KeyRelease, Key, Mods, Text, true);
    QApplication::sendEvent(W, &Release);
    QKeyEvent Press(QEvent::KeyPress, Key, Mods, Text, true);
    QApplication::sendEvent(W, &Press);
}
inline void ReleaseHeld(QWidget* W, int Key, const QString& Text = QString(),
                        Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QKeyEvent Release(QEvent::KeyRelease, Key, Mods, Text);
    QApplication::sendEvent(W, &Release);
    LetGoOfModifiers(W, Mods);
}
// A key held down through Repeats repeats and let go.
inline void HoldKey(QWidget* W, int Key, int Repeats, const QString& Text = QString(),
                    Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    PressHeld(W, Key, Text, Mods);
    for (int I = 0; I < Repeats; ++I)
        RepeatHeld(W, Key, Text, Mods);
    ReleaseHeld(W, Key, Text, Mods);
}

// One key event a character, as a keyboard sends it: a character beyond the
// basic plane is two UTF-16 units but one key.
inline void TypeText(QWidget* W, const QString& Text) {
    for (const char32_t C : Text.toUcs4()) {
        const QString Char = QString::fromUcs4(&C, 1);
        TypeKey(W, C < 0x10000 ? Char.toUpper().at(0).unicode() : int(Qt::Key_unknown), Char);
    }
}

// ---- input methods

// Text an input method hands over (a dead key and its letter, a compose
// sequence, an emoji picker, a far-east conversion), as the desktop's input
// method does it: it asks the focused widget whether it takes input-method
// text at all, shows the text being composed (Preedit) when there is one,
// then commits the text. False when the widget takes none: the desktop
// then sends it nothing.
inline bool CommitText(QWidget* W, const QString& Text, const QString& Preedit = QString()) {
    QInputMethodQueryEvent Query(Qt::ImEnabled);
    QApplication::sendEvent(W, &Query);
    if (!Query.value(Qt::ImEnabled).toBool()) return false;
    if (!Preedit.isEmpty()) {
        QInputMethodEvent Composing(Preedit, {});
        QApplication::sendEvent(W, &Composing);
    }
    QInputMethodEvent Commit;
    Commit.setCommitString(Text);
    QApplication::sendEvent(W, &Commit);
    return true;
}

// ---- forms

// Shows a form and makes it the active window, as the operator's click on
// it would; offscreen there is no window manager to do it.
inline void ShowActive(TForm& Form) {
    Form.Show();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(Form.Widget());
    QT_WARNING_POP
}
