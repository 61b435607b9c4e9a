/*
 * Keeps the program's single caret in GCaret and draws it by inverting pixels on its owner's
 * canvas, so drawing it and erasing it are the same call. TakeOff and PutOn keep the Drawn flag in
 * step with the image. Each public call that moves, shows or hides the caret, and each blink,
 * takes it off before changing its state and puts it back after. The blink runs on the timer
 * service. Each tick and CaretOwner check the owner's serial, so a caret whose owner was freed is
 * dropped rather than drawn.
 */
#include "platform/gui/Caret.h"

#include "platform/gui/Blit.h"
#include "platform/gui/Controls.h"
#include "platform/gui/CustomControl.h"
#include "platform/gui/TimerService.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

#include <memory>

namespace {

struct TCaret {
    TWinControl* Owner = nullptr;
    // The owner's serial when the caret was made. Together with Owner it tells a freed owner, or a
    // new control at the same address, apart from the real owner.
    std::uint64_t Serial = 0;
    std::unique_ptr<TBitmap> Shape;
    int Width = 0;
    int Height = 0;
    TPoint Pos;
    // Shown at 0; the caret is made hidden once.
    int HideLevel = 1;
    // The visible half of the blink.
    bool Phase = true;
    // Its pixels are inverted in the owner's image at DrawnAt.
    bool Drawn = false;
    // Where the pixels were actually inverted, kept apart from Pos so that a move erases the caret
    // at its old place.
    TPoint DrawnAt;
    int Timer = 0;
    ITimerService* TimerOwner = nullptr;
};

std::unique_ptr<TCaret> GCaret;

bool OwnerAlive(const TCaret& C) {
    return C.Owner && TControl::Exists(C.Owner, C.Serial);
}

TCanvas* OwnerCanvas(const TCaret& C) {
    if (!OwnerAlive(C)) return nullptr;
    // A caret on a control that is not a painted control is still tracked but is never drawn,
    // because there is no canvas to invert.
    auto* Painted = dynamic_cast<TPaintedControl<TWinControl>*>(C.Owner);
    return Painted ? Painted->Canvas() : nullptr;
}

// Inverts the caret's pixels at P: drawing it and taking it off are the
// same operation.
void Invert(TCaret& C, TPoint P) {
    TCanvas* Canvas = OwnerCanvas(C);
    if (!Canvas) return;
    Canvas->Lock();
    try {
        if (C.Shape)
            BitBlt(Canvas, P.X, P.Y, C.Width, C.Height, C.Shape->Canvas(), 0, 0, SRCINVERT);
        else
            PatBlt(Canvas, P.X, P.Y, C.Width, C.Height, DSTINVERT);
    } catch (...) {
        Canvas->Unlock();
        throw;
    }
    Canvas->Unlock();
}

void TakeOff(TCaret& C) {
    if (!C.Drawn) return;
    // Drawn is cleared before the inversion, so a throw from the canvas leaves the caret counted
    // as off.
    C.Drawn = false;
    Invert(C, C.DrawnAt);
}

void PutOn(TCaret& C) {
    // Nothing is drawn while the caret is hidden (HideLevel above 0) or in the dark half of the
    // blink.
    if (C.Drawn || C.HideLevel > 0 || !C.Phase) return;
    C.Drawn = true;
    C.DrawnAt = C.Pos;
    Invert(C, C.Pos);
}

void StopBlinking(TCaret& C) {
    // The timer is stopped only on the service that started it. If another service is current now,
    // the id is simply forgotten.
    if (C.Timer && C.TimerOwner == &TimerService()) C.TimerOwner->StopTimer(C.Timer);
    C.Timer = 0;
    C.TimerOwner = nullptr;
}

void Blink() {
    if (!GCaret) return;
    TCaret& C = *GCaret;
    if (!OwnerAlive(C)) {
        // The owner went without taking its caret along.
        StopBlinking(C);
        GCaret.reset();
        return;
    }
    // A hidden caret keeps its phase; ShowCaret sets it back to visible in any case.
    if (C.HideLevel > 0) return;
    TakeOff(C);
    C.Phase = !C.Phase;
    PutOn(C);
}

bool Owns(HWND Wnd) {
    return GCaret && (Wnd == nullptr || GCaret->Owner == Wnd);
}

} // namespace

bool CreateCaret(HWND Wnd, TBitmap* Bitmap, int Width, int Height) {
    if (!Wnd) return false;
    DestroyCaret();
    auto C = std::make_unique<TCaret>();
    C->Owner = Wnd;
    C->Serial = Wnd->Serial();
    if (Bitmap && !Bitmap->Empty()) {
        C->Shape = std::make_unique<TBitmap>();
        C->Shape->Assign(Bitmap);
        C->Width = Bitmap->Width();
        C->Height = Bitmap->Height();
    } else {
        // Sizes of 0 or less become 1, so the block always covers at least one pixel.
        C->Width = Width > 0 ? Width : 1;
        C->Height = Height > 0 ? Height : 1;
    }
    C->TimerOwner = &TimerService();
    C->Timer = C->TimerOwner->StartTimer(GetCaretBlinkTime(), [] { Blink(); });
    GCaret = std::move(C);
    return true;
}

bool DestroyCaret() {
    if (!GCaret) return false;
    TakeOff(*GCaret);
    StopBlinking(*GCaret);
    GCaret.reset();
    return true;
}

bool SetCaretPos(int X, int Y) {
    if (!GCaret) return false;
    TCaret& C = *GCaret;
    // An unchanged position returns at once, without resetting the blink phase.
    if (C.Pos == Point(X, Y)) return true;
    TakeOff(C);
    C.Pos = Point(X, Y);
    // A caret that moves is seen at once, whatever its blink phase was.
    C.Phase = true;
    PutOn(C);
    // An input method showing its candidates beside the caret moves them.
    if (OwnerAlive(C) && C.Owner->WidgetAllocated() &&
        QGuiApplication::focusObject() == C.Owner->Widget())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    return true;
}

bool GetCaretPos(TPoint& P) {
    if (!GCaret) return false;
    P = GCaret->Pos;
    return true;
}

bool GetCaretRect(TRect& R) {
    if (!GCaret) return false;
    const TCaret& C = *GCaret;
    R = Rect(C.Pos.X, C.Pos.Y, C.Pos.X + C.Width, C.Pos.Y + C.Height);
    return true;
}

bool ShowCaret(HWND Wnd) {
    if (!Owns(Wnd)) return false;
    TCaret& C = *GCaret;
    // Shows never push the level below 0, so a caret that is already shown returns false. Made at
    // level 1, one ShowCaret draws it; after two more HideCaret calls it takes two ShowCaret
    // calls.
    if (C.HideLevel == 0) return false;
    if (--C.HideLevel == 0) {
        C.Phase = true;
        PutOn(C);
    }
    return true;
}

bool HideCaret(HWND Wnd) {
    if (!Owns(Wnd)) return false;
    TCaret& C = *GCaret;
    ++C.HideLevel;
    TakeOff(C);
    return true;
}

unsigned GetCaretBlinkTime() {
    return 530;
}

HWND CaretOwner() {
    return GCaret && OwnerAlive(*GCaret) ? GCaret->Owner : nullptr;
}

bool CaretDrawn() {
    return GCaret && GCaret->Drawn;
}

void CaretBeforePaint(TControl* Control) {
    if (GCaret && GCaret->Owner == Control) TakeOff(*GCaret);
}

void CaretAfterPaint(TControl* Control) {
    if (GCaret && GCaret->Owner == Control) PutOn(*GCaret);
}
