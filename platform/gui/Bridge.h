#pragma once
// Platform-internal: the object that watches a control's widget and turns
// Qt's events into the control's messages.
#include "platform/gui/Controls.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TControlBridge;

// The Qt side of a control.
struct TControl::TQtState {
    QPointer<QWidget> Widget;
    TControlBridge* Bridge = nullptr;
    // The Qt input being delivered: its message, whether DefaultHandler
    // saw it, and the WParam it saw.
    unsigned NativeMsg = 0;
    int NativeDepth = 0;
    bool NativeReached = false;
    WPARAM NativeWParam = 0;
};

class TControlBridge : public QObject {
public:
    TControlBridge(TControl* AControl, QObject* Parent);

    // The control, or nullptr once it is gone (its widget may outlive it
    // for a moment when it is freed inside one of its own events).
    TControl* Control;

    // Sends a message made from Qt input; true when it reached the
    // control's DefaultHandler, so the event goes on to the widget.
    // FinalWParam receives the WParam as DefaultHandler saw it; Raised is
    // set when a handler raised (the error is reported already).
    static bool Deliver(TControl* Target, unsigned Msg, WPARAM WParam, LPARAM LParam,
                        WPARAM* FinalWParam = nullptr, bool* Raised = nullptr);
    // True while a Qt event is being turned into messages: a widget freed
    // then is freed later, when Qt is done with the event.
    static int DispatchDepth;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // How typed characters fared: all went on unchanged, a handler changed
    // or took some, or the control went away meanwhile.
    enum class TTyped { AsSent, Changed, Gone };

    bool Translate(QWidget* Watched, QEvent* Event);
    bool MouseEvent(QWidget* Watched, QEvent* Event);
    // The wheel turned over Watched: Target's WM_MOUSEWHEEL, then the
    // widget's own use of it, then the parent controls' turn.
    bool WheelEvent(QWidget* Watched, QWheelEvent* Event, TControl* Target);
    bool KeyEvent(QEvent* Event);
    // Sends Bytes to Win as typed characters; Kept receives the bytes the
    // handlers let through, as they left them.
    TTyped TypeCharacters(TWinControl* Win, const QByteArray& Bytes, LPARAM KeyData,
                          QByteArray& Kept);
    bool InputMethodEvent(QWidget* Watched, QInputMethodEvent* Event);
    // The text an input method replaces around the caret of a self-drawn
    // control, taken out by Backspace and Delete key presses. False when
    // the control went meanwhile.
    bool RemoveReplacedText(TWinControl* Win, int Start, int Length);
    bool PressEditKey(TWinControl* Win, Word Key, char Char);
    bool InputMethodQuery(QWidget* Watched, QInputMethodQueryEvent* Event);
};

// The virtual key of a Qt key event (0 for a key that only types a
// character), and the MK_ key state of mouse messages for Qt's buttons and
// modifiers.
Word KeyEventVirtualKey(const QKeyEvent& E);
unsigned MouseKeys(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers);
// The screen point of the last mouse input the controls were given; false
// before there was any.
bool LastMouseScreenPos(TPoint& Pos);

// A wheel turn from the platform is being handed out: from now until the
// next, whether a control's DoMouseWheel has been asked about it.
void BeginWheelTurn();
bool AskedAboutWheelTurn(const TControl* Control);

// Watches Widget on Control's behalf (a part of the control's widget that
// gets input of its own, such as a form's client area or an inner edit).
void WatchWidget(TControl* Control, QWidget* Widget);
