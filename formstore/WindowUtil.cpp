/*
 * Window and form helpers over the Application and Screen globals: conversion between pixels and
 * dialog units measured on a scratch bitmap, centring of controls and windows, embedding a form in
 * a control, and showing a window by mapping show commands onto visibility and window state. A
 * running instance is announced under its main form's caption, and a window hook re-announces it
 * whenever that caption changes; a later start can find and activate it. KillMessage drops a
 * posted message without losing a quit request, and Delay pumps messages until time runs out. The
 * remaining functions wrap message boxes, the beep and an abort after a notice.
 */
#include "formstore/WindowUtil.h"

#include "formstore/DrawUtil.h"
#include "formstore/WindowHook.h"
#include "platform/gui/Beep.h"
#include "platform/gui/Forms.h"
#include "platform/gui/PendingInput.h"
#include "platform/gui/TimerService.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <functional>

namespace formstore {

namespace {

// The dialog base units: the average character width and the height of
// the default font.
TPoint DialogBaseUnits() {
    // A fresh 1×1 bitmap gives a canvas with the default font, so the units are measured without
    // any window; the floor of 1 keeps the pixel-to-unit conversions from dividing by zero.
    TBitmap Bitmap;
    Bitmap.SetSize(1, 1);
    const TPoint Size = GetAveCharSize(Bitmap.Canvas());
    return Point(std::max(1, Size.X), std::max(1, Size.Y));
}

void MoveTo(TControl* Control, int Left, int Top) {
    Control->SetBounds(Left, Top, Control->Width(), Control->Height());
}

} // namespace

namespace {

// Value * Mul div Div (toward zero) reckoned in 64 bits; a result past the
// int range stops at its end.
int Scaled(int Value, int Mul, int Div) {
    // The product is taken in 64 bits before dividing, so large inputs do not overflow before the
    // clamp; with an average width of 7, DialogUnitsToPixelsX(10) is 10 * 7 / 4 = 17.
    const long long Result = static_cast<long long>(Value) * Mul / Div;
    return static_cast<int>(std::clamp<long long>(Result, INT_MIN, INT_MAX));
}

} // namespace

int DialogUnitsToPixelsX(int DlgUnits) {
    return Scaled(DlgUnits, DialogBaseUnits().X, 4);
}

int DialogUnitsToPixelsY(int DlgUnits) {
    return Scaled(DlgUnits, DialogBaseUnits().Y, 8);
}

// Truncation in both directions can lose a unit on a round trip: 17 pixels at width 7 give 17 * 4
// / 7 = 9, not the 10 that produced them.
int PixelsToDialogUnitsX(int PixUnits) {
    return Scaled(PixUnits, 4, DialogBaseUnits().X);
}

int PixelsToDialogUnitsY(int PixUnits) {
    return Scaled(PixUnits, 8, DialogBaseUnits().Y);
}

void CenterControl(TControl* Control) {
    if (!Control) return;
    int AreaWidth = 0;
    int AreaHeight = 0;
    // A form that is an MDI child of some other main form is centred in that form's client area,
    // and any other form on the whole screen; other controls are centred in their parent's client
    // area, and a control with no parent is left where it is.
    if (auto* Form = dynamic_cast<TCustomForm*>(Control)) {
        TCustomForm* Main = Application->MainForm();
        if (Form->FormStyle() == fsMDIChild && Main && Main != Form) {
            AreaWidth = Main->ClientWidth();
            AreaHeight = Main->ClientHeight();
        } else {
            AreaWidth = Screen->Width();
            AreaHeight = Screen->Height();
        }
    } else if (Control->Parent()) {
        AreaWidth = Control->Parent()->ClientWidth();
        AreaHeight = Control->Parent()->ClientHeight();
    } else {
        return;
    }
    // The floor of 0 keeps the top-left corner inside the area when the control is larger: a width
    // of 900 in an 800-wide area gives (800 - 900) / 2 = -50, so Left becomes 0.
    MoveTo(Control, std::max(0, (AreaWidth - Control->Width()) / 2),
           std::max(0, (AreaHeight - Control->Height()) / 2));
}

void CenterWindow(HWND Wnd) {
    if (!Wnd) return;
    const int ScreenWidth = Screen->Width();
    const int ScreenHeight = Screen->Height();
    const int Width = Wnd->Width();
    const int Height = Wnd->Height();
    int Left = (ScreenWidth - Width) / 2;
    int Top = (ScreenHeight - Height) / 2;
    // For a window wider than the screen this pulls Left to ScreenWidth - Width, which the floor
    // of 0 below then raises to 0, so the left and top edges stay on screen.
    if (Left + Width > ScreenWidth) Left = ScreenWidth - Width;
    if (Top + Height > ScreenHeight) Top = ScreenHeight - Height;
    MoveTo(Wnd, std::max(0, Left), std::max(0, Top));
}

void MergeForm(TWinControl* AControl, TForm* AForm, TAlign Align, bool Show) {
    if (!AControl || !AForm) return;
    // The client rectangle is read before re-parenting; with alNone the form's old Left and Top
    // become offsets from the client origin. The form is hidden first, so the border and parent
    // changes happen while it is invisible.
    const TRect Client = AControl->ClientRect();
    AForm->Hide();
    AForm->SetBorderStyle(bsNone);
    AForm->SetBorderIcons({});
    AForm->SetParent(AControl);
    AForm->SetAlign(Align);
    if (Align == alNone) MoveTo(AForm, AForm->Left() + Client.Left, AForm->Top() + Client.Top);
    if (Show) AForm->Show();
}

TRect ScreenWorkArea() {
    const TRect Area = Screen->WorkAreaRect();
    if (Area.Width() > 0 && Area.Height() > 0) return Area;
    return Rect(0, 0, Screen->Width(), Screen->Height());
}

AnsiString WindowClassName(HWND Wnd) {
    return Wnd ? Wnd->ClassName().substr(0, 255) : AnsiString();
}

// The window state is set only for forms. Any other command, SW_SHOW included, only makes the
// window visible and keeps the current state.
void ShowWinNoAnimate(HWND Handle, int CmdShow) {
    if (!Handle) return;
    auto* Form = dynamic_cast<TCustomForm*>(Handle);
    switch (CmdShow) {
    case SW_HIDE:
        Handle->SetVisible(false);
        return;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        Handle->SetVisible(true);
        if (Form) Form->SetWindowState(wsMinimized);
        return;
    case SW_SHOWMAXIMIZED:
        Handle->SetVisible(true);
        if (Form) Form->SetWindowState(wsMaximized);
        return;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
        Handle->SetVisible(true);
        if (Form) Form->SetWindowState(wsNormal);
        return;
    default:
        Handle->SetVisible(true);
        return;
    }
}

void ActivateWindow(HWND Wnd) {
    if (!Wnd) return;
    // SW_SHOW leaves a minimised window minimised; the ComeToFront callback in AnnounceInstance
    // restores it before calling this.
    ShowWinNoAnimate(Wnd, SW_SHOW);
    Wnd->BringToFront();
}

namespace {

// A program's running instance announced under its main form's caption
// as it is now: a change of the caption is announced at once.
class TFormInstance : public TRunningInstance {
public:
    // The base is given the caption as it is at construction. The hook is set up before
    // SetWinControl attaches it, so the first caption change is already seen. The hook is a
    // member, so it goes away together with the instance that its callback captures.
    TFormInstance(TCustomForm* MainForm, std::function<void()> OnActivate)
        : TRunningInstance(MainForm->ClassName(), MainForm->Caption(), std::move(OnActivate)),
          FHook(std::make_unique<TFsWindowHook>(nullptr)) {
        FHook->AfterMessage = [this, MainForm](TObject*, TMessage& Msg, bool&) {
            if (Msg.Msg != CM_TEXTCHANGED) return;
            // The caption has changed whatever comes of this; a failure to
            // announce it is shown, not raised into whoever set it.
            try {
                SetTitle(MainForm->Caption());
            } catch (...) {
                Application->HandleException(FHook.get(), std::current_exception());
            }
        };
        FHook->SetWinControl(MainForm);
    }

private:
    std::unique_ptr<TFsWindowHook> FHook;
};

} // namespace

// The caller keeps the returned object for as long as the instance should stay announced; MainForm
// must outlive it, because both callbacks hold the raw pointer.
std::unique_ptr<TRunningInstance> AnnounceInstance(TCustomForm* MainForm) {
    auto ComeToFront = [MainForm] {
        // A maximised form stays maximised; a minimised one comes back.
        if (MainForm->WindowState() == wsMinimized) MainForm->SetWindowState(wsNormal);
        ActivateWindow(MainForm);
    };
    return std::make_unique<TFormInstance>(MainForm, ComeToFront);
}

pid_t FindPrevInstance(const AnsiString& MainFormClass, const AnsiString& ATitle) {
    return FindRunningInstance(MainFormClass, ATitle);
}

bool ActivatePrevInstance(const AnsiString& MainFormClass, const AnsiString& ATitle) {
    const pid_t Instance = FindPrevInstance(MainFormClass, ATitle);
    // A result of 0 means no instance was found, and activation is then not attempted.
    return Instance != 0 && ActivateRunningInstance(Instance);
}

void KillMessage(HWND Wnd, unsigned Msg) {
    TMsg Removed;
    // One posted Msg for Wnd is removed; if the removed message was WM_QUIT, it is posted again
    // with its wParam, so a pending quit survives the removal.
    if (RemovePostedMessage(Wnd, Msg, &Removed) && Removed.message == WM_QUIT)
        PostMessage(Removed.hwnd, WM_QUIT, Removed.wParam, 0);
}

bool IsForegroundTask() {
    return Screen->ActiveForm() != nullptr;
}

void Delay(int MSecs) {
    // Each pass handles all pending messages, checks the elapsed ticks, then blocks in
    // HandleMessage until the next message, which the timer guarantees. An MSecs of 0 or below
    // returns after one pass, and a tick count below the start ends the wait at once. For MSecs =
    // 25 the timer fires every 10 ms.
    const std::uint32_t First = Clock().TickCount();
    // Wakes the wait for events at least every 10 ms, so the end is seen
    // soon after it comes whatever the timer's and the clock's resolution.
    const int Wake =
        TimerService().StartTimer(static_cast<unsigned>(std::clamp(MSecs, 1, 10)), [] {});
    // The destructor stops the timer on every exit, including an exception raised by a message
    // handler.
    struct TStopTimer {
        int Id;
        ~TStopTimer() { TimerService().StopTimer(Id); }
    } Stop{Wake};
    for (;;) {
        Application->ProcessMessages();
        const std::uint32_t Now = Clock().TickCount();
        if (Now < First || static_cast<std::int64_t>(Now - First) >= MSecs) return;
        Application->HandleMessage();
    }
}

void Beep() {
    MessageBeep(0);
}

int MsgBox(const AnsiString& Caption, const AnsiString& Text, unsigned Flags) {
    return Application->MessageBox(Text, Caption, Flags);
}

int MsgDlg(const AnsiString& Msg, TMsgDlgType AType, TMsgDlgButtons AButtons, int HelpCtx) {
    return MessageDlg(Msg, AType, AButtons, HelpCtx);
}

void NotImplemented() {
    // The cursor is reset so that the notice does not appear under a wait cursor; Abort then
    // raises the silent exception that unwinds the calling action.
    Screen->SetCursor(crDefault);
    MsgDlg("Функция не реализована", mtInformation, TMsgDlgButtons{mbOK}, 0);
    Abort();
}

} // namespace formstore
