#pragma once
// Input as a Linux desktop delivers it to a shown form: Alt and an
// accelerator key, a window moved or sized by the window manager, a mouse
// wheel turned. Real Qt events, so they travel the way the operator's do.
#include <QApplication>
#include <QKeyEvent>
#include <QPoint>
#include <QSize>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

// Qt's own first step with every key press (in Qt GUI, used by Qt's test
// library too): the press is offered to the shortcuts before the focused
// widget gets it. True when a shortcut took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace testing_support {

// Alt held while a key is pressed, to the widget with the focus: Alt goes
// down, the key with Alt held (offered to the shortcuts first), then both
// come up. Text is what the key types (a desktop sends "y" with Alt+Y, "Y"
// with Shift held too, given in Held).
inline void PressAltKey(QWidget* Focus, int Key, const QString& Text,
                        Qt::KeyboardModifiers Held = Qt::NoModifier) {
    auto Send = [Focus](QEvent::Type Type, int K, Qt::KeyboardModifiers Mods, const QString& T) {
        if (Type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(Focus, 0, K, Mods, T, false, 1))
            return;
        QKeyEvent E(Type, K, Mods, T);
        QApplication::sendEvent(Focus, &E);
    };
    // A modifier key's own event reports its modifier flipped: Alt reads
    // as held after its press and as let go after its release.
    Send(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, QString());
    Send(QEvent::KeyPress, Key, Qt::AltModifier | Held, Text);
    Send(QEvent::KeyRelease, Key, Qt::AltModifier | Held, Text);
    Send(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, QString());
    // Qt keeps the modifiers of the last press it saw for the mouse input
    // it makes later; an empty press sets them back to none.
    QKeyEvent Reset(QEvent::KeyPress, 0, Qt::NoModifier);
    QApplication::sendEvent(Focus, &Reset);
    QApplication::processEvents();
}

// The window manager moves the top-level window holding W by (DX, DY), as
// the user dragging it by its caption does; the application sees only the
// move, never a press on the caption.
inline void MoveWindowBy(QWidget* W, int DX, int DY) {
    QWindow* Handle = W->window()->windowHandle();
    Handle->setPosition(Handle->position() + QPoint(DX, DY));
    QApplication::processEvents();
}

// The window manager sizes the top-level window holding W by (DW, DH), as
// the user dragging its frame does, within the least and greatest sizes
// the window asks for.
inline void ResizeWindowBy(QWidget* W, int DW, int DH) {
    QWindow* Handle = W->window()->windowHandle();
    const QSize Wanted = Handle->size() + QSize(DW, DH);
    Handle->resize(Wanted.boundedTo(Handle->maximumSize()).expandedTo(Handle->minimumSize()));
    QApplication::processEvents();
}

// The mouse wheel turned over W at At (W's coordinates): Delta in the
// wheel's units, 120 a notch, negative turned towards the user.
inline void TurnWheel(QWidget* W, QPoint At, int Delta,
                      Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QWheelEvent E(QPointF(At), QPointF(W->mapToGlobal(At)), QPoint(), QPoint(0, Delta),
                  Qt::NoButton, Mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &E);
}

} // namespace testing_support
