// Moving the pixels already on screen when the top-left cell changes: the
// strip that came into view is repainted, the rest is moved. Keyboard moves
// scroll "around" the in-place control or the selected row so that these
// stay where they are; auto-scroll waits between its steps.
#include "grid/model/BaseGrid.h"
#include "grid/foundation/ExtentSums.h"
#include "platform/gui/Messages.h"
#include "platform/gui/PendingInput.h"
#include "platform/gui/WindowScroll.h"
#include "platform/rtl/DateTime.h"

#include <algorithm>
#include <cstdlib>

namespace grid {

namespace {

// A rectangle with no width or no height counts as empty. Callers use this to skip scrolling or
// repainting nothing, and to tell whether the current cell gave the control a box at all.
bool Empty(const TRect& R) {
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

} // namespace

// The mode and both rectangles are taken before the top-left cell moves. They therefore give the
// on-screen place of the current cell and row while the pixels around them are moved, and the
// scroll helpers read them during that one scroll.
void TgxBaseGrid::SetScrollMode(TgxScrollMode Mode) {
    FScrollMode = Mode;
    FControlRect = BoxRect(Col(), Row(), Col(), Row());
    if (!Empty(FControlRect)) {
        // ScrollControlHorizontal takes these 3 pixels off the left edge again wherever it uses
        // it.
        FControlRect.Left += 3;
        // A solid frame is drawn inside the cell, over its first pixels.
        if (DisplayFocusRect(Col(), Row()) &&
            (FFocusBorder == fbSingle || FFocusBorder == fbDouble)) {
            --FControlRect.Left;
            --FControlRect.Top;
        }
    }
    // ScrollRowSelect reads only Top and Bottom of this rectangle.
    FRowSelectRect = CellRect(0, Row());
}

void TgxBaseGrid::ResetScrollMode() {
    FScrollMode = smWindow;
}

// When both coordinates change they go through MoveTopLeft in one step; otherwise only the changed
// one is set. The mode lasts for this call only. On failure it is put back to smWindow before the
// exception goes on, so a later scroll never runs around a stale control box.
void TgxBaseGrid::ScrollGrid(int ALeft, int ATop, TgxScrollMode Mode) {
    SetScrollMode(Mode);
    try {
        if (ALeft != LeftCol() && ATop != TopRow())
            MoveTopLeft(ALeft, ATop);
        else if (ALeft != LeftCol())
            SetLeftCol(ALeft);
        else if (ATop != TopRow())
            SetTopRow(ATop);
    } catch (...) {
        ResetScrollMode();
        throw;
    }
    ResetScrollMode();
}

// A negative DY or DX moves the content up or left. A grid that cannot paint, or is in a fast
// assign, gets a full invalidate instead of moved pixels. Diagonal moves in smWindow and
// smGridControl go to the inherited scroll. In smGridControl a vertical move without a control box
// keeps the row in place instead. In smRowSelect the vertical part keeps the row in place and the
// horizontal part goes to the inherited scroll with DY 0.
void TgxBaseGrid::ScrollDataInfo(int DX, int DY, const TGridDrawInfo& DrawInfo) {
    if (DX == 0 && DY == 0) return;
    if (!CanPaint() || GetFastAssign()) {
        InvalidateGridNow();
        return;
    }
    switch (FScrollMode) {
    case smWindow:
        if (DX == 0)
            DY < 0 ? ScrollUp(DY) : ScrollDown(DY);
        else if (DY == 0)
            DX < 0 ? ScrollLeft(DX) : ScrollRight(DX);
        else
            TCustomGrid_ts::ScrollDataInfo(DX, DY, DrawInfo);
        break;
    case smGridControl:
        if (DY == 0)
            ScrollControlHorizontal(DX);
        else if (DX != 0)
            TCustomGrid_ts::ScrollDataInfo(DX, DY, DrawInfo);
        else if (Empty(FControlRect))
            ScrollRowSelect(DY);
        else
            ScrollControlVertical(DY);
        break;
    case smRowSelect:
        if (DY != 0) ScrollRowSelect(DY);
        if (DX != 0) TCustomGrid_ts::ScrollDataInfo(DX, 0, DrawInfo);
        break;
    }
}

// The same rectangle serves as scroll area and clip area, so no pixels leave it. SW_INVALIDATE has
// the window system invalidate the uncovered part. Bottom comes before Right in the parameters.
void TgxBaseGrid::ScrollRect(int Left, int Top, bool Horizontal, int Distance, int Bottom,
                             int Right) {
    const TRect R = Rect(Left, Top, Right, Bottom);
    if (Empty(R)) return;
    ScrollWindowEx(this, Horizontal ? Distance : 0, Horizontal ? 0 : Distance, &R, &R, nullptr,
                   SW_INVALIDATE);
}

// Validating the strip, painting what else is due and invalidating the
// strip again paints the uncovered strip after everything else.
void TgxBaseGrid::RepaintStrip(const TRect& Strip) {
    if (Empty(Strip)) return;
    ValidateRect(this, &Strip);
    Update();
    ::InvalidateRect(this, &Strip, false);
}

// Starts from the distance plus the frozen rows and adds whole rows from TopRow while they still
// fit. Example: fixed 20, DY -30, rows of 25, client 150 gives 50, 75, 100, 125, 150; 175 would
// not fit, so the result is 150. The sum is kept in 64 bits.
int TgxBaseGrid::GetScrollHeight(int DY) const {
    long long H = std::abs(static_cast<long long>(DY)) + FFixedHeight;
    for (int R = TopRow(); R < RowCount(); ++R) {
        const int Next = RowHeights(R);
        if (H + Next > ClientHeight()) break;
        H += Next;
    }
    return ClampExtent(H);
}

int TgxBaseGrid::GetScrollWidth(int DX) const {
    long long W = std::abs(static_cast<long long>(DX)) + FFixedWidth;
    for (int C = LeftCol(); C < ColCount(); ++C) {
        const int Next = ColWidths(C);
        if (W + Next > ClientWidth()) break;
        W += Next;
    }
    return ClampExtent(W);
}

// If less than a fifth of the data area would survive the shift, the whole area is invalidated
// instead. Example: client 220, fixed 20, area 200, threshold 40; DY -170 leaves 30, so all is
// repainted.
void TgxBaseGrid::ScrollUp(int DY) {
    const int Area = ClientHeight() - FFixedHeight;
    if (ClientHeight() - FFixedHeight - std::abs(DY) < Area / 5) {
        InvalidateDataArea(false);
        return;
    }
    // With the numbers above, D is 150 and the strip from 120 down is what came into view.
    const int D = std::min(ClientHeight(), GetScrollHeight(DY));
    ScrollRect(0, FFixedHeight, false, DY, D, ClientWidth());
    RepaintStrip(Rect(0, D + DY, ClientWidth(), ClientHeight()));
}

void TgxBaseGrid::ScrollDown(int DY) {
    const int Area = ClientHeight() - FFixedHeight;
    if (ClientHeight() - FFixedHeight - std::abs(DY) < Area / 5) {
        InvalidateDataArea(false);
        return;
    }
    ScrollRect(0, FFixedHeight, false, DY, GetMaxScrollHeight(), ClientWidth());
    RepaintStrip(Rect(0, FFixedHeight - 1, ClientWidth(), FFixedHeight + DY));
}

void TgxBaseGrid::ScrollLeft(int DX) {
    const int Area = ClientWidth() - FFixedWidth;
    if (ClientWidth() - FFixedWidth - std::abs(DX) < Area / 5) {
        InvalidateDataArea(true);
        return;
    }
    const int D = std::min(ClientWidth(), GetScrollWidth(DX));
    ScrollRect(FFixedWidth, 0, true, DX, ClientHeight(), D);
    RepaintStrip(Rect(D + DX, 0, ClientWidth(), ClientHeight()));
}

void TgxBaseGrid::ScrollRight(int DX) {
    const int Area = ClientWidth() - FFixedWidth;
    if (ClientWidth() - FFixedWidth - std::abs(DX) < Area / 5) {
        InvalidateDataArea(true);
        return;
    }
    ScrollRect(FFixedWidth, 0, true, DX, ClientHeight(), ClientWidth());
    RepaintStrip(Rect(FFixedWidth - 1, 0, FFixedWidth + DX, ClientHeight()));
}

// Across selects the area right of the frozen columns, otherwise the area below the frozen rows;
// neither is erased first.
void TgxBaseGrid::InvalidateDataArea(bool Across) {
    const TRect R = Across ? Rect(FFixedWidth, 0, ClientWidth(), ClientHeight())
                           : Rect(0, FFixedHeight, ClientWidth(), ClientHeight());
    ::InvalidateRect(this, &R, false);
}

// Moving up, while the control's shifted bottom stays below the frozen rows, only the band above
// the control moves; otherwise the whole area scrolls. Moving down, while the shifted top stays
// inside the window, only the band below the control moves.
void TgxBaseGrid::ScrollControlVertical(int DY) {
    const TRect& C = FControlRect;
    if (DY < 0) {
        if (FFixedHeight < DY + C.Bottom) {
            ScrollRect(0, FFixedHeight, false, DY, C.Top, ClientWidth());
            RepaintStrip(Rect(0, DY + C.Top, ClientWidth(), ClientHeight()));
        } else {
            ScrollUp(DY);
        }
    } else if (DY + C.Top < ClientHeight()) {
        ScrollRect(0, C.Bottom, false, DY, GetMaxScrollHeight(), ClientWidth());
        RepaintStrip(Rect(0, FFixedHeight, ClientWidth(), DY + C.Bottom));
    } else {
        ScrollDown(DY);
    }
    Update();
}

void TgxBaseGrid::ScrollControlHorizontal(int DX) {
    const TRect& C = FControlRect;
    if (DX < 0) {
        // The band left of the control ends at the box's edge before SetScrollMode added 3 pixels.
        ScrollRect(FFixedWidth, 0, true, DX, ClientHeight(), C.Left - 3);
        RepaintStrip(Rect(C.Left + DX - 3, 0, ClientWidth(), ClientHeight()));
    } else {
        ScrollRect(C.Right, 0, true, DX, ClientHeight(), ClientWidth());
        RepaintStrip(Rect(FFixedWidth, 0, DX + C.Right, ClientHeight()));
    }
    Update();
}

void TgxBaseGrid::ScrollRowSelect(int DY) {
    const TRect& S = FRowSelectRect;
    TRect Strip;
    if (DY < 0) {
        ScrollRect(0, FFixedHeight, false, DY, S.Top, ClientWidth());
        Strip = Rect(0, DY + S.Top, ClientWidth(), ClientHeight());
    } else {
        // The band starts after the row's grid line but never above the frozen rows, so fixed
        // pixels do not move.
        const int B = std::max(S.Bottom + FHorzLineWidth, FFixedHeight);
        ScrollRect(0, B, false, DY, GetMaxScrollHeight(), ClientWidth());
        Strip = Rect(0, FFixedHeight, ClientWidth(), DY + B);
    }
    RepaintStrip(Strip);
    Update();
}

// With Invalidate during editing, the current cell goes to CheckInvalidateCell, so it can be drawn
// where the control stood.
void TgxBaseGrid::HideControlBeforeScroll(bool Invalidate) {
    HideGridControl(false);
    if (Invalidate && InEditMode()) CheckInvalidateCell(Col(), Row());
}

void TgxBaseGrid::ShowControlAfterScroll() {
    ShowGridControl();
}

// ---- auto-scroll waits -----------------------------------------------------------------------

bool TgxBaseGrid::CheckEscape() const {
    // The message is only peeked, so the Escape stays queued for normal handling. Only the first
    // pending key-down for this window is checked.
    TMsg Msg;
    HWND Self = const_cast<TgxBaseGrid*>(this);
    return PeekMessage(&Msg, Self, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && Msg.wParam == VK_ESCAPE;
}

// Returns true when the wait before the next auto-scroll step is over, and false when input cut it
// short. FScrollWaitStart is zero while no wait runs and keeps its value after an interruption, so
// the next call resumes the same wait.
bool TgxBaseGrid::ScrollDelay(int ScreenX, int ScreenY, int Direction) {
    if (FScrollSpeed == spHigh && ScrollHighSpeedDelay == 0) return true;
    const int Delay = FScrollSpeed == spHigh  ? ScrollHighSpeedDelay
                      : FScrollSpeed == spLow ? ScrollLowSpeedDelay
                                              : WaitingTime(ScreenX, ScreenY, Direction);
    if (FScrollWaitStart == 0) FScrollWaitStart = GetTickCount();
    for (;;) {
        // Unsigned subtraction keeps the elapsed time right when the tick counter wraps around.
        if (GetTickCount() - FScrollWaitStart >= static_cast<std::uint32_t>(Delay)) {
            FScrollWaitStart = 0;
            return true;
        }
        // Any mouse input for the grid, or Escape, ends the wait without a step.
        if (PeekMessage(nullptr, this, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE) || CheckEscape())
            return false;
    }
}

} // namespace grid
