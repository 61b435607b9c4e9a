#include "grid/model/CheckBox.h"

#include "grid/foundation/GridCommonCheckBox.h"
#include "platform/gui/Blit.h"
#include "platform/gui/Forms.h"
#include "platform/gui/WindowScroll.h"

#include <algorithm>
#include <exception>

namespace grid {

namespace {

int Slot(TCheckBoxState State) {
    switch (State) {
    case cbChecked:
        return 0;
    case cbUnchecked:
        return 1;
    case cbGrayed:
        break;
    }
    return 2;
}

// A number read as a state: 0, 1 and 2 are the states, a Boolean is
// checked or not, anything else is grayed.
TCheckBoxState StateOf(const Variant& Value) {
    if (Value.Type() == varBoolean) return Value.AsBoolean() ? cbChecked : cbUnchecked;
    const int N = Value.AsInteger();
    return N >= 0 && N <= 2 ? static_cast<TCheckBoxState>(N) : cbGrayed;
}

} // namespace

TgxGridCheckBox::TgxGridCheckBox(TComponent* AOwner) : TgxGridControl(AOwner) {
    FDblClickEmulation = false;
    SetCursor(crDefault);
    CheckBoxImageStrip();
}

TgxGridCheckBox::~TgxGridCheckBox() = default;

// ---- value ----------------------------------------------------------------------------------

void TgxGridCheckBox::SetValue(const Variant& Value) {
    if (CheckCanChange(false)) AssignValue(Value, false, false);
}

void TgxGridCheckBox::SetEditValue(const Variant& Value, bool Flag) {
    if (CheckCanEdit(false)) AssignValue(Value, true, Flag);
}

void TgxGridCheckBox::SetCheckBoxState(TCheckBoxState State) {
    SetValue(Variant(static_cast<int>(State)));
}

void TgxGridCheckBox::SetEditCheckBoxState(TCheckBoxState State, bool Flag) {
    SetEditValue(Variant(static_cast<int>(State)), Flag);
}

void TgxGridCheckBox::AssignValue(const Variant& Value, bool Edit, bool Flag) {
    // The value is read as a state first: one that cannot be (a number out
    // of the integer range) is refused with its error and changes nothing,
    // the undo state included.
    Variant NewValue = Value;
    TCheckBoxState NewState = cbUnchecked;
    if (Value.IsNull() || Value.IsEmpty() || Value.Type() == varString) {
        NewState = VariantToCheckBox(Value, CheckBoxValues);
    } else {
        NewState = StateOf(Value);
        if (!CheckBoxValues.empty()) NewValue = CheckBoxToVariant(NewState, CheckBoxValues);
    }
    FOldStateSaved = false;
    FValue = NewValue;
    FState = NewState;
    Invalidate();
    if (OnNotifyChanged) OnNotifyChanged(this, true);
    if (OnChanged) OnChanged(this, Edit, false, Flag);
}

void TgxGridCheckBox::ToggleCheckBoxState() {
    if (!FOldStateSaved) {
        FOldState = FState;
        FOldValue = FValue;
        FOldStateSaved = true;
    }
    TCheckBoxState Next = cbChecked;
    switch (FState) {
    case cbUnchecked:
        Next = cbChecked;
        break;
    case cbChecked:
        Next = AllowGrayed ? cbGrayed : cbUnchecked;
        break;
    case cbGrayed:
        Next = cbUnchecked;
        break;
    }
    if (!CheckBoxValues.empty()) {
        FValue = CheckBoxToVariant(Next, CheckBoxValues);
        FState = VariantToCheckBox(FValue, CheckBoxValues);
    } else {
        FValue = static_cast<int>(Next);
        FState = Next;
    }
}

bool TgxGridCheckBox::Undo() {
    if (!FOldStateSaved) return false;
    bool Cancel = false;
    if (OnUndoChanged) OnUndoChanged(this, true, Cancel);
    if (Cancel) return false;
    const Variant Old = FOldValue;
    AssignValue(Old, false, false);
    return true;
}

void TgxGridCheckBox::Toggled() {
    if (OnNotifyChanged) OnNotifyChanged(this, true);
    if (OnChanged) OnChanged(this, true, false, true);
}

// ---- looks ------------------------------------------------------------------------------------

int& TgxGridCheckBox::ImageIndex(TCheckBoxState State) {
    switch (State) {
    case cbChecked:
        return FCheckedImage;
    case cbUnchecked:
        return FUncheckedImage;
    case cbGrayed:
        break;
    }
    return FGrayedImage;
}

void TgxGridCheckBox::SetCheckBoxStyle(TgxGridCheckBoxStyle Value) {
    const int Base = Value == cbFlat ? FFlatBase : Value == cbWin95 ? FWin95Base : FWinNTBase;
    for (TCheckBoxState State : {cbChecked, cbUnchecked, cbGrayed})
        if (!FStateBitmaps[static_cast<std::size_t>(Slot(State))])
            ImageIndex(State) = Base + Slot(State);
    FCheckBoxStyle = Value;
    Invalidate();
}

void TgxGridCheckBox::SetCheckBoxBitmap(TCheckBoxState State, TBitmap* Bitmap) {
    const int Index = Slot(State);
    auto& Held = FStateBitmaps[static_cast<std::size_t>(Index)];
    Held.reset();
    if (!Bitmap || Bitmap->Empty()) {
        SetCheckBoxStyle(FCheckBoxStyle);
        return;
    }
    // The upper half as given, the lower half its pressed copy.
    const int W = Bitmap->Width();
    const int H = Bitmap->Height();
    auto Copy = std::make_unique<TBitmap>();
    Copy->SetPixelFormat(pf32bit);
    Copy->SetSize(W, 2 * H);
    TCanvas* C = Copy->Canvas();
    C->SetCopyMode(cmSrcCopy);
    C->CopyRect(Rect(0, 0, W, H), Bitmap->Canvas(), Rect(0, 0, W, H));
    C->Brush()->SetColor(CheckBoxMaskToColor);
    C->BrushCopy(Rect(0, H, W, 2 * H), Bitmap, Rect(0, 0, W, H), CheckBoxMaskColor);
    Held = std::move(Copy);
    ImageIndex(State) = Index;
    Invalidate();
}

bool TgxGridCheckBox::Pressed() const {
    return FMousePressing ? FPressedInside : FSpaceDown;
}

TBitmap* TgxGridCheckBox::GetCheckBoxBitmap(TCheckBoxState State, TCopyMode& Mode, bool UsePressed,
                                            TRect& Source) {
    const int Index = ImageIndex(State);
    const bool Down = UsePressed && Pressed();
    Mode = cmSrcCopy;
    if (Index >= 0 && Index <= 2) {
        if (TBitmap* User = FStateBitmaps[static_cast<std::size_t>(Index)].get()) {
            const int H = User->Height() / 2;
            Source = Rect(0, Down ? H : 0, User->Width(), Down ? 2 * H : H);
            return User;
        }
    }
    const int N = Index + (Down ? 9 : 0);
    Source = Rect(0, N * gxCheckImageSize, gxCheckImageSize, (N + 1) * gxCheckImageSize);
    // The flat images' white takes the cell's brush colour.
    if (Index >= 6 && Index <= 8) Mode = cmMergeCopy;
    return CheckBoxImageStrip();
}

void TgxGridCheckBox::DrawCheck(TCanvas* ACanvas, const TRect& R, bool FocusedLook) {
    // The rectangle may reach past the int range or far outside the canvas:
    // positions are worked out in 64 bits and only the part the canvas
    // shows is drawn, so any rectangle costs no more than the canvas.
    using Wide = long long;
    const Wide W = Wide{R.Right} - R.Left;
    const Wide H = Wide{R.Bottom} - R.Top;
    if (W <= 0 || H <= 0) return;
    const TRect Clip = ACanvas->ClipRect();
    const Wide VisLeft = std::max<Wide>(R.Left, Clip.Left);
    const Wide VisTop = std::max<Wide>(R.Top, Clip.Top);
    const Wide VisRight = std::min<Wide>(R.Right, Clip.Right);
    const Wide VisBottom = std::min<Wide>(R.Bottom, Clip.Bottom);
    if (VisRight <= VisLeft || VisBottom <= VisTop) return;
    const int VW = static_cast<int>(VisRight - VisLeft);
    const int VH = static_cast<int>(VisBottom - VisTop);
    // The off-screen image begins at an even offset inside the rectangle,
    // a pixel before the shown part where needed, so the dots of the focus
    // rectangle fall as they do when the whole rectangle shows.
    const Wide PadX = (VisLeft - R.Left) & 1;
    const Wide PadY = (VisTop - R.Top) & 1;
    const Wide DX = VisLeft - R.Left - PadX;
    const Wide DY = VisTop - R.Top - PadY;
    const int BW = VW + static_cast<int>(PadX);
    const int BH = VH + static_cast<int>(PadY);
    // A position inside the rectangle as one in the off-screen image, held
    // just outside it, by an even step, where it lies beyond.
    const auto Shown = [](Wide V, Wide Extent) {
        if (V < -2) return static_cast<int>(-2 - ((-2 - V) & 1));
        if (V > Extent + 2) return static_cast<int>(Extent + 2 + ((V - Extent - 2) & 1));
        return static_cast<int>(V);
    };
    const auto ToX = [&Shown, DX, BW](Wide X) { return Shown(X - DX, BW); };
    const auto ToY = [&Shown, DY, BH](Wide Y) { return Shown(Y - DY, BH); };

    TBitmap Off;
    Off.SetPixelFormat(pf32bit);
    Off.SetSize(BW, BH);
    TCanvas* C = Off.Canvas();
    C->SetBrush(ACanvas->Brush());
    C->SetPen(ACanvas->Pen());
    C->FillRect(Rect(0, 0, BW, BH));
    TCopyMode Mode = cmSrcCopy;
    TRect Source;
    TBitmap* Image = GetCheckBoxBitmap(FState, Mode, true, Source);
    const Wide IW = Source.Width();
    const Wide IH = Source.Height();
    const Wide Left = (W - IW) / 2 - 1;
    const Wide Top = (H - IH) / 2 + (FCtl3D ? 1 : 0);
    if (FocusedLook) {
        Wide FL = std::max<Wide>(Left - 5, 0), FT = std::max<Wide>(Top - 2, 0);
        Wide FR = std::min<Wide>(Left + IW + 5, W), FB = std::min<Wide>(Top + IH + 2, H);
        if (FCtl3D) {
            if (FL == 0) FL = 1;
            if (FT == 0) FT = 1;
        }
        // Even margins on both sides of the image.
        const Wide ML = Left - FL, MR = FR - (Left + IW);
        if (ML > MR)
            FL += ML - MR;
        else
            FR -= MR - ML;
        const Wide MT = Top - FT, MB = FB - (Top + IH);
        if (MT > MB)
            FT += MT - MB;
        else
            FB -= MB - MT;
        C->DrawFocusRect(Rect(ToX(FL), ToY(FT), ToX(FR), ToY(FB)));
    }
    // The image cut to the shown part.
    const Wide ToLeft = std::max<Wide>(Left - DX, 0);
    const Wide ToTop = std::max<Wide>(Top - DY, 0);
    const Wide ToRight = std::min<Wide>(Left + IW - DX, BW);
    const Wide ToBottom = std::min<Wide>(Top + IH - DY, BH);
    if (ToRight > ToLeft && ToBottom > ToTop) {
        const Wide FromLeft = Source.Left + (ToLeft - (Left - DX));
        const Wide FromTop = Source.Top + (ToTop - (Top - DY));
        const TRect From =
            Rect(static_cast<int>(FromLeft), static_cast<int>(FromTop),
                 static_cast<int>(FromLeft + (ToRight - ToLeft)),
                 static_cast<int>(FromTop + (ToBottom - ToTop)));
        C->SetCopyMode(Mode);
        C->CopyRect(Rect(static_cast<int>(ToLeft), static_cast<int>(ToTop),
                         static_cast<int>(ToRight), static_cast<int>(ToBottom)),
                    Image->Canvas(), From);
    }
    const int AtX = static_cast<int>(VisLeft);
    const int AtY = static_cast<int>(VisTop);
    BitBlt(ACanvas, AtX, AtY, VW, VH, C, static_cast<int>(PadX), static_cast<int>(PadY), SRCCOPY);
    if (FCtl3D && VisTop == R.Top) {
        // A raised inner edge along the top.
        const TColor Saved = ACanvas->Brush()->Color();
        ACanvas->Brush()->SetColor(clBtnHighlight);
        ACanvas->FillRect(Rect(AtX, AtY, AtX + VW, AtY + 1));
        ACanvas->Brush()->SetColor(Saved);
    }
}

void TgxGridCheckBox::ResetSelectState() {
    FPressedInside = false;
    Invalidate();
}

void TgxGridCheckBox::Paint() {
    Canvas()->Brush()->SetColor(Color());
    DrawCheck(Canvas(), ClientRect(), ShowsFocus());
}

// ---- mouse
// ---------------------------------------------------------------------------------------

void TgxGridCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!ComponentState().Contains(csDesigning) && !Focused() && CanFocus()) SetFocus();
    if (Button == mbLeft && FKeyEdit) {
        FMousePressing = MouseCapture();
        if (FMousePressing) {
            // The edit check may have the grid hide the box and show it
            // again over the same cell: that does not end this press.
            FCheckingPress = true;
            bool Allowed = false;
            try {
                Allowed = CheckCanEdit(true);
            } catch (...) {
                FCheckingPress = false;
                throw;
            }
            FCheckingPress = false;
            if (Allowed) {
                FPressedInside = true;
                Invalidate();
            } else {
                FMouseRefused = true;
                FMousePressing = false;
                SetMouseCapture(false);
            }
        }
    }
    TgxGridControl::MouseDown(Button, Shift, X, Y);
}

void TgxGridCheckBox::MouseMove(TShiftState Shift, int X, int Y) {
    if (FMousePressing && !FMouseRefused) {
        if (!MouseCapture()) {
            FMousePressing = false;
            FPressedInside = false;
            Invalidate();
        } else {
            const bool Inside = X >= -3 && X <= Width() - 1 && Y >= 0 && Y <= Height() - 1;
            if (Inside != FPressedInside) {
                FPressedInside = Inside;
                Invalidate();
            }
        }
    }
    TgxGridControl::MouseMove(Shift, X, Y);
}

void TgxGridCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    bool DidToggle = false;
    if (Button == mbLeft) {
        if (FMousePressing) {
            FMousePressing = false;
            if (FPressedInside) {
                FPressedInside = false;
                if (!FMouseRefused) {
                    ToggleCheckBoxState();
                    DidToggle = true;
                }
                Invalidate();
            }
        }
        if (MouseCapture()) SetMouseCapture(false);
        FMouseRefused = false;
    }
    if (DidToggle) Toggled();
    TgxGridControl::MouseUp(Button, Shift, X, Y);
}

void TgxGridCheckBox::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_VISIBLECHANGED && Message.WParam == 0 && !FCheckingPress)
        EndMousePress();
    if (Message.Msg == WM_SETCURSOR) {
        const TCursor ScreenCursor = Screen->Cursor();
        SetWindowCursor(this, ScreenCursor != crDefault ? ScreenCursor : Cursor());
        Message.Result = 1;
        return;
    }
    TgxGridControl::Dispatch(Message);
}

// A box the grid hides while the left button holds it down has left the
// cell that was pressed: the cell may be gone, or another one may take the
// box when it shows again. Its release toggles nothing.
void TgxGridCheckBox::EndMousePress() {
    if (!FMousePressing && !FMouseRefused) return;
    FMousePressing = false;
    FMouseRefused = false;
    if (FPressedInside) {
        FPressedInside = false;
        Invalidate();
    }
    if (MouseCapture()) SetMouseCapture(false);
}

void TgxGridCheckBox::WMLButtonUp(TMessage& Message) {
    FClickPending = true;
    TgxGridControl::WMLButtonUp(Message);
}

// ---- keys
// ------------------------------------------------------------------------------------------

bool TgxGridCheckBox::Swallowing() const {
    return FPressedInside || FSpaceDown || FMouseRefused || FSpaceRefused;
}

void TgxGridCheckBox::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_SPACE) FSpaceKeyDown = true;
    if (Swallowing()) {
        Key = 0;
        return;
    }
    TgxGridControl::KeyDown(Key, Shift);
    const TShiftState Mods = Shift * TShiftState{ssShift, ssCtrl, ssAlt};
    bool Undone = false;
    if ((Key == VK_ESCAPE && Mods.Empty()) || (Key == VK_Z && Mods == TShiftState{ssCtrl})) {
        if (FOldStateSaved) {
            Key = 0;
            Undone = Undo();
        }
    }
    if (Key != 0 && OnEndKeyDown) OnEndKeyDown(this, Key, Shift);
    if (Undone && OnNotifyChanged) OnNotifyChanged(this, true);
}

void TgxGridCheckBox::KeyPress(char& Key) {
    if (Swallowing() && Key != ' ') {
        Key = 0;
        return;
    }
    TgxGridControl::KeyPress(Key);
    if (Key == ' ') {
        Key = 0;
        if (FSpaceDown || FSpaceRefused) return;
        if (!FSpaceKeyDown) {
            // A space without its key (an input method's commit) has no
            // release to wait for: it is a whole press at once, where
            // waiting left the box down and swallowing every key.
            if (!CheckCanEdit(true)) return;
            ToggleCheckBoxState();
            Invalidate();
            Click();
            Toggled();
            return;
        }
        if (CheckCanEdit(true)) {
            FSpaceDown = true;
            Invalidate();
        } else {
            FSpaceRefused = true;
        }
        return;
    }
    if (Key != 0 && OnEndKeyPress) OnEndKeyPress(this, Key);
}

void TgxGridCheckBox::KeyUp(Word& Key, TShiftState Shift) {
    // The release of space ends the press whatever the handlers do: a
    // handler that raises or takes the key must not leave the box down and
    // swallowing every key, and a toggle made is always reported, so the box
    // never shows a state its cell does not hold. The first error goes on
    // once the press is over; the handlers after it are skipped.
    std::exception_ptr Error;
    const auto Guarded = [&Error](const auto& Handler) {
        if (Error) return;
        try {
            Handler();
        } catch (...) {
            Error = std::current_exception();
        }
    };
    const bool SpaceReleased = Key == VK_SPACE;
    if (SpaceReleased) FSpaceKeyDown = false;
    Guarded([&] { TgxGridControl::KeyUp(Key, Shift); });
    bool DidToggle = false;
    if (SpaceReleased) {
        if (FSpaceDown) {
            FSpaceDown = false;
            if (!FSpaceRefused && Key == VK_SPACE) {
                ToggleCheckBoxState();
                DidToggle = true;
            }
            Invalidate();
            Guarded([this] { Click(); });
        }
        FSpaceRefused = false;
    }
    if (Key != 0 && OnEndKeyUp) Guarded([&] { OnEndKeyUp(this, Key, Shift); });
    if (DidToggle) Toggled();
    if (Error) std::rethrow_exception(Error);
}

// ---- focus
// ------------------------------------------------------------------------------------------

void TgxGridCheckBox::WMSetFocus(TMessage& Message) {
    TgxGridControl::WMSetFocus(Message);
    Invalidate();
    FSpaceRefused = false;
}

void TgxGridCheckBox::WMKillFocus(TMessage& Message) {
    // The release of a space held while the focus left goes to another
    // control: the press is abandoned without a toggle, so the box does not
    // stay down swallowing every key when the focus comes back.
    FSpaceDown = false;
    FSpaceRefused = false;
    FSpaceKeyDown = false;
    if (Visible() && !Destroying()) Invalidate();
    TgxGridControl::WMKillFocus(Message);
}

} // namespace grid
