// The base grid's mouse: selecting, resizing and dragging columns and rows,
// the XOR feedback lines of a resize or a drag, and the auto-scroll timer
// that keeps a selection or a drag going past the edge.
#include "grid/foundation/CustomGrid.h"

#include "platform/gui/Forms.h"

#include <algorithm>

namespace grid {

namespace {

// Saves the canvas's pen and puts it back.
class TPenKeeper {
public:
    // Copies the canvas's pen settings into its own pen, and the destructor assigns them back, so
    // the XOR settings below last only for the scope of one line drawing.
    explicit TPenKeeper(TCanvas* Canvas) : FCanvas(Canvas) { FPen.Assign(Canvas->Pen()); }
    ~TPenKeeper() { FCanvas->Pen()->Assign(&FPen); }
    TPenKeeper(const TPenKeeper&) = delete;
    TPenKeeper& operator=(const TPenKeeper&) = delete;

private:
    TCanvas* FCanvas;
    TPen FPen;
};

// A dotted white XOR pen: drawing the same line twice with it restores the pixels, which is how
// the sizing and move lines are taken away again.
void XorPen(TCanvas* Canvas, int Width) {
    Canvas->Pen()->SetStyle(psDot);
    Canvas->Pen()->SetMode(pmXor);
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Pen()->SetWidth(Width);
}

} // namespace

// ---- resize zones ----------------------------------------------------------------------------

void TCustomGrid_ts::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                     int& SizingOfs, TGridDrawInfo& FixedInfo) {
    // State starts normal and Index at -1, so a caller sees no resize zone when neither sizing
    // option is on or the point hits no line.
    State = gsNormal;
    Index = -1;
    const TGridOptions Effective = EffectiveOptions();
    if (!Effective.Contains(goColSizing) && !Effective.Contains(goRowSizing)) return;
    const int W = ClientWidth();
    // The extents are set to the client size here, because the end-of-grid test after the loop
    // compares the boundary with them.
    FixedInfo.Horz.GridExtent = W;
    FixedInfo.Vert.GridExtent = ClientHeight();
    const bool RightToLeft = UseRightToLeftAlignment();

    // Walks one axis from the fixed boundary, the line after each cell lying at the sum of extents
    // and line widths so far. The hit zone is at least 7 pixels wide and centred on a thin line:
    // with a line width of 1, Range is 7 and Back is 3, so a line at pixel 100 catches Pos 97 to
    // 104.
    auto AxisTest = [&](const TGridAxisDrawInfo& Axis, int Pos, TGridState AxisState) {
        int Range = Axis.EffectiveLineWidth, Back = 0;
        if (Range < 7) {
            Range = 7;
            Back = (7 - Axis.EffectiveLineWidth) / 2;
        }
        int Line = Axis.FixedBoundary;
        for (int I = Axis.FirstGridCell; I < Axis.GridCellCount; ++I) {
            Line += Axis.GetExtent(I);
            // Only lines of cells that end inside the grid boundary can be taken.
            if (Line > Axis.GridBoundary) break;
            if (Pos >= Line - Back && Pos <= Line - Back + Range) {
                State = AxisState;
                SizingPos = Line;
                // SizingOfs keeps how far the press was from the line, so the line does not jump
                // to the pointer when it first moves.
                SizingOfs = Line - Pos;
                Index = I;
                return;
            }
            Line += Axis.EffectiveLineWidth;
        }
        // When the cells fill the client area exactly, the last few pixels at its edge size the
        // cell after the last fully visible one.
        if (Axis.GridBoundary == Axis.GridExtent && Pos >= Axis.GridExtent - Back &&
            Pos <= Axis.GridExtent) {
            State = AxisState;
            SizingPos = Axis.GridExtent;
            SizingOfs = Axis.GridExtent - Pos;
            Index = Axis.LastFullVisibleCell + 1;
        }
    };

    const int HFixed = FixedInfo.Horz.FixedBoundary, VFixed = FixedInfo.Vert.FixedBoundary;
    // Columns are sized from the fixed rows past the fixed columns, and rows from the fixed
    // columns below the fixed rows. Right to left, X is mirrored so the walk stays left to right.
    const bool PastFixedCols = RightToLeft ? X < W - HFixed : X > HFixed;
    if (PastFixedCols && Effective.Contains(goColSizing)) {
        if (Y < VFixed) AxisTest(FixedInfo.Horz, RightToLeft ? W - X : X, gsColSizing);
    } else if (Y > VFixed && Effective.Contains(goRowSizing)) {
        const bool InFixedCols = RightToLeft ? X > W - HFixed : X < HFixed;
        if (InFixedCols) AxisTest(FixedInfo.Vert, Y, gsRowSizing);
    }
}

// True while any sizing, moving or selecting is under way; otherwise whether the point lies in a
// resize zone. Locals take the results, so FGridState is left alone.
bool TCustomGrid_ts::Sizing(int X, int Y) {
    if (FGridState != gsNormal) return true;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    TGridState State;
    int Index = 0, Pos = 0, Ofs = 0;
    CalcSizingState(X, Y, State, Index, Pos, Ofs, DrawInfo);
    return State != gsNormal;
}

void TCustomGrid_ts::UpdateDesigner() {
    // Only a form being designed has a designer to tell; there is none at
    // run time.
}

// ---- feedback lines ------------------------------------------------------------------------------

void TCustomGrid_ts::DrawSizingLine(const TGridDrawInfo& DrawInfo) {
    // The end points are worked out only while no line is on the window, so the second call draws
    // over exactly the pixels of the first even if FSizingPos changed in between.
    if (!FSizingLineDrawn) {
        if (FGridState == gsRowSizing) {
            const int W = ClientWidth();
            const bool RightToLeft = UseRightToLeftAlignment();
            // A row line spans the grid's width. Right to left, that width lies at the right of
            // the client area.
            FSizingLineFrom = Point(RightToLeft ? W - DrawInfo.Horz.GridBoundary : 0, FSizingPos);
            FSizingLineTo = Point(RightToLeft ? W : DrawInfo.Horz.GridBoundary, FSizingPos);
        } else {
            FSizingLineFrom = Point(FSizingPos, 0);
            FSizingLineTo = Point(FSizingPos, DrawInfo.Vert.GridBoundary);
        }
    }
    TPenKeeper Keep(Canvas());
    XorPen(Canvas(), 1);
    Canvas()->MoveTo(FSizingLineFrom.X, FSizingLineFrom.Y);
    Canvas()->LineTo(FSizingLineTo.X, FSizingLineTo.Y);
    // Each call toggles the flag: odd calls draw the line, even calls take it away.
    FSizingLineDrawn = !FSizingLineDrawn;
}

void TCustomGrid_ts::DrawMoveLine() {
    if (!FMoveLineDrawn) {
        // Dragging towards higher indices, the line marks the far edge of the target cell (bottom,
        // or right), otherwise its near edge. Right to left, right and left swap.
        const bool Forward = FMoveIndex < FMovePos;
        if (FGridState == gsRowMoving) {
            const TRect R = CellRect(0, FMovePos);
            const int Y = Forward ? R.Bottom : R.Top;
            FMoveLineFrom = Point(0, Y);
            FMoveLineTo = Point(ClientWidth(), Y);
        } else {
            const TRect R = CellRect(FMovePos, 0);
            const bool RightEdge = UseRightToLeftAlignment() ? !Forward : Forward;
            const int X = RightEdge ? R.Right : R.Left;
            FMoveLineFrom = Point(X, 0);
            FMoveLineTo = Point(X, ClientHeight());
        }
    }
    TPenKeeper Keep(Canvas());
    // The move line is five pixels wide, against one for a sizing line.
    XorPen(Canvas(), 5);
    Canvas()->MoveTo(FMoveLineFrom.X, FMoveLineFrom.Y);
    Canvas()->LineTo(FMoveLineTo.X, FMoveLineTo.Y);
    FMoveLineDrawn = !FMoveLineDrawn;
}

// ---- mouse ---------------------------------------------------------------------------------------

void TCustomGrid_ts::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A press that comes while a heading is still sized or dragged (no
    // release came between) ends that first: its line would stay on the
    // window, the state of the new press taking its place.
    EndDragForChange();
    HideEdit();
    // Outside design time, the press first tries to take the focus; if the grid is still not the
    // active control, the press is dropped and the capture released.
    if (!Designing() && (CanFocus() || !GetParentForm(this))) {
        if (!Focused() && CanFocus()) SetFocus();
        if (!IsActiveControl()) {
            SetMouseCapture(false);
            return;
        }
    }
    // A double click goes to DblClick and returns before the inherited MouseDown, so no mouse-down
    // event follows it.
    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        DblClick();
        return;
    }
    if (Button == mbLeft) {
        TGridDrawInfo DrawInfo;
        CalcDrawInfo(DrawInfo);
        // The sizing state goes straight into the grid's fields; a state other than normal means a
        // resize has begun.
        CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, DrawInfo);
        if (FGridState != gsNormal) {
            // CalcSizingState measured right to left in mirrored pixels; the line is drawn in
            // client pixels.
            if (UseRightToLeftAlignment()) FSizingPos = ClientWidth() - FSizingPos;
            DrawSizingLine(DrawInfo);
            return;
        }
        const TGridCoord Cell = CalcCoordFromPoint(X, Y, DrawInfo);
        if (Cell.X >= FFixedCols && Cell.Y >= FFixedRows) {
            // With editing on, a press on the current cell opens the editor and a press elsewhere
            // moves the current cell and the anchor there. Neither starts a selection or the
            // timer.
            if (FOptions.Contains(goEditing)) {
                if (Cell == FCurrent) {
                    ShowEditor();
                } else {
                    MoveCurrent(Cell.X, Cell.Y, true, true);
                    UpdateEdit();
                }
                Click();
            } else {
                // The selection follows the pointer from here, and the timer carries it on past
                // the edge. With Shift held only the anchor moves, which widens the range.
                FGridState = gsSelecting;
                SetTimer(this, AutoScrollTimerId, AutoScrollInterval);
                if (Shift.Contains(ssShift))
                    MoveAnchor(Cell);
                else
                    MoveCurrent(Cell.X, Cell.Y, true, true);
            }
        } else {
            // A press on a fixed cell of a movable row or column starts a drag.
            auto BeginDrag = [&](TGridState Moving, int Index) {
                // Index and target start on the pressed cell. When the begin hook refuses, the
                // state stays normal and no line is drawn.
                FMoveIndex = FMovePos = Index;
                const bool Agreed = Moving == gsRowMoving
                                        ? BeginRowDrag(FMoveIndex, FMovePos, Point(X, Y))
                                        : BeginColumnDrag(FMoveIndex, FMovePos, Point(X, Y));
                if (!Agreed) return;
                FGridState = Moving;
                // Pending painting is finished before the XOR line goes on, so the line lies over
                // the finished cells.
                Update();
                DrawMoveLine();
                SetTimer(this, AutoScrollTimerId, AutoScrollInterval);
            };
            // A row drag starts in the fixed columns of a scrolling row, and a column drag in the
            // fixed rows of a scrolling column. The fixed corner and negative coordinates start
            // nothing.
            if (FOptions.Contains(goRowMoving) && Cell.X >= 0 && Cell.X < FFixedCols &&
                Cell.Y >= FFixedRows)
                BeginDrag(gsRowMoving, Cell.Y);
            else if (FOptions.Contains(goColMoving) && Cell.Y >= 0 && Cell.Y < FFixedRows &&
                     Cell.X >= FFixedCols)
                BeginDrag(gsColMoving, Cell.X);
        }
    }
    try {
        // Every press that is not a double click and is not dropped for focus reaches the
        // inherited handler.
        TCustomControl::MouseDown(Button, Shift, X, Y);
    } catch (...) {
        // The user's handler failed: the drag it interrupted ends here, and
        // the error goes on to be reported.
        if (FGridState == gsRowMoving || FGridState == gsColMoving) {
            // The line comes off, the timer stops and the state goes back to normal before the
            // error is passed on.
            if (FMoveLineDrawn) DrawMoveLine();
            KillTimer(this, AutoScrollTimerId);
            FGridState = gsNormal;
        }
        throw;
    }
}

void TCustomGrid_ts::MouseMove(TShiftState Shift, int X, int Y) {
    TGridDrawInfo DrawInfo;
    // The layout is worked out afresh on each move, since a scroll may have changed it.
    CalcDrawInfo(DrawInfo);
    switch (FGridState) {
    case gsSelecting:
    case gsRowMoving:
    case gsColMoving: {
        const TGridCoord Cell = CalcCoordFromPoint(X, Y, DrawInfo);
        // A drag follows its own axis wherever the pointer is on the other
        // (a heading is dragged along the heading row).
        const bool ColOk = Cell.X >= FFixedCols && Cell.X <= DrawInfo.Horz.LastFullVisibleCell + 1;
        const bool RowOk = Cell.Y >= FFixedRows && Cell.Y <= DrawInfo.Vert.LastFullVisibleCell + 1;
        if (FGridState == gsSelecting) {
            if (ColOk && RowOk && Cell != FAnchor) MoveAnchor(Cell);
        } else if (FGridState == gsRowMoving) {
            // A negative row (the pointer off the cells) still goes on, because MoveAndScroll
            // scrolls or holds the target for it.
            if (RowOk || Cell.Y < 0)
                MoveAndScroll(Y, Cell.Y, DrawInfo, DrawInfo.Vert, SB_VERT, Point(X, Y));
        } else if (ColOk || Cell.X < 0) {
            MoveAndScroll(X, Cell.X, DrawInfo, DrawInfo.Horz, SB_HORZ, Point(X, Y));
        }
        break;
    }
    case gsRowSizing:
    case gsColSizing:
        // The line is taken away at its old place, moved, and drawn again. A press at X 98 on a
        // line at 100 gives an offset of 2, so with the pointer at 150 the line stands at 152.
        DrawSizingLine(DrawInfo);
        // The offset was taken left to right; mirrored it points the other way.
        if (FGridState == gsRowSizing)
            FSizingPos = Y + FSizingOfs;
        else
            FSizingPos = UseRightToLeftAlignment() ? X - FSizingOfs : X + FSizingOfs;
        DrawSizingLine(DrawInfo);
        break;
    default:
        break;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid_ts::MoveAndScroll(int Mouse, int CellHit, TGridDrawInfo& DrawInfo,
                                   TGridAxisDrawInfo& Axis, int ScrollBar, const TPoint& MousePt) {
    // Horizontal positions are mirrored right to left, so they compare with the axis boundaries in
    // left-to-right terms.
    if (ScrollBar == SB_HORZ && UseRightToLeftAlignment()) Mouse = ClientWidth() - Mouse;
    // Nothing changes when the pointer is over the current target, or when the target is already
    // the first scrolling cell and the pointer is before the fixed area, or the last cell and the
    // pointer is past the grid.
    if (CellHit == FMovePos ||
        (FMovePos == Axis.FixedCellCount && Mouse < Axis.FixedBoundary) ||
        (FMovePos == Axis.GridCellCount - 1 && Mouse > Axis.GridBoundary))
        return;
    // The line comes off before any scroll, so the scroll does not carry a copy of it.
    DrawMoveLine();
    // Before the fixed area, the grid scrolls back one line unless the target is already the first
    // scrolling cell. The target then becomes the first cell in the recomputed layout.
    if (Mouse < Axis.FixedBoundary) {
        if (FMovePos > Axis.FixedCellCount) {
            ModifyScrollBar(ScrollBar, SB_LINEUP, 0, false);
            Update();
            CalcDrawInfo(DrawInfo);
        }
        CellHit = Axis.FirstGridCell;
    } else if (Mouse >= Axis.FullVisBoundary) {
        // Past the visible cells, the grid scrolls on only when the target has reached the last
        // fully visible cell and more cells follow.
        if (FMovePos == Axis.LastFullVisibleCell && FMovePos < Axis.GridCellCount - 1) {
            ModifyScrollBar(ScrollBar, SB_LINEDOWN, 0, false);
            Update();
            CalcDrawInfo(DrawInfo);
        }
        CellHit = Axis.LastFullVisibleCell;
    } else if (CellHit < 0) {
        CellHit = FMovePos;
    }
    const bool Agreed = FGridState == gsColMoving ? CheckColumnDrag(FMoveIndex, CellHit, MousePt)
                                                  : CheckRowDrag(FMoveIndex, CellHit, MousePt);
    // When the check hook refuses, the target stays where it was, and the line is drawn again
    // there.
    if (Agreed) FMovePos = CellHit;
    DrawMoveLine();
}

void TCustomGrid_ts::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The state is normal again afterwards, whatever fails on the way.
    struct TBackToNormal {
        // The guard's destructor runs when the function ends, after the inherited MouseUp, so that
        // handler still sees the old state. It also runs when anything on the way throws.
        TGridState& State;
        ~TBackToNormal() { State = gsNormal; }
    } BackToNormal{FGridState};

    switch (FGridState) {
    case gsSelecting:
        // A last move lets the anchor take the release point before the timer stops.
        MouseMove(Shift, X, Y);
        KillTimer(this, AutoScrollTimerId);
        UpdateEdit();
        Click();
        break;
    case gsRowSizing:
    case gsColSizing: {
        TGridDrawInfo DrawInfo;
        CalcDrawInfo(DrawInfo);
        DrawSizingLine(DrawInfo);
        // Back to mirrored pixels, to match the left-to-right walk below.
        if (UseRightToLeftAlignment()) FSizingPos = ClientWidth() - FSizingPos;
        const TGridAxisDrawInfo& Axis =
            FGridState == gsColSizing ? DrawInfo.Horz : DrawInfo.Vert;
        // Start is where the sized cell begins: the fixed boundary plus every earlier visible cell
        // and its line. With a fixed boundary of 64, one earlier cell of 64 and a line of 1, Start
        // is 129, and a release at 200 gives a size of 71.
        int Start = Axis.FixedBoundary;
        for (int I = Axis.FirstGridCell; I < FSizingIndex; ++I)
            Start += Axis.GetExtent(I) + Axis.EffectiveLineWidth;
        const int NewSize = FSizingPos - Start;
        // A size of 1 or less is ignored, and the cell keeps its extent.
        if (NewSize > 1) {
            if (FGridState == gsColSizing)
                SetColWidths(FSizingIndex, NewSize);
            else
                SetRowHeights(FSizingIndex, NewSize);
            UpdateDesigner();
        }
        break;
    }
    case gsRowMoving:
    case gsColMoving: {
        const bool Cols = FGridState == gsColMoving;
        if (FMoveLineDrawn) DrawMoveLine();
        KillTimer(this, AutoScrollTimerId);
        const TPoint P = Point(X, Y);
        const bool Agreed =
            Cols ? EndColumnDrag(FMoveIndex, FMovePos, P) : EndRowDrag(FMoveIndex, FMovePos, P);
        // The move is made only when the end hook agrees and the target differs from where the
        // drag began.
        if (Agreed && FMoveIndex != FMovePos) {
            if (Cols)
                MoveColumn(FMoveIndex, FMovePos);
            else
                MoveRow(FMoveIndex, FMovePos);
            UpdateDesigner();
        }
        UpdateEdit();
        break;
    }
    default:
        UpdateEdit();
        break;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Selecting is left alone; only sizing and moving are cancelled.
void TCustomGrid_ts::EndDragForChange() {
    // The drag holds a column or row by its index and an XOR line drawn over
    // cells that now lie elsewhere: the release would size or move a line
    // the press did not name, and the line would stay behind on the window.
    if (FGridState == gsRowSizing || FGridState == gsColSizing || FGridState == gsRowMoving ||
        FGridState == gsColMoving)
        CancelMode();
}

void TCustomGrid_ts::CancelMode() {
    try {
        switch (FGridState) {
        case gsSelecting:
            KillTimer(this, AutoScrollTimerId);
            break;
        case gsRowSizing:
        case gsColSizing:
            if (FSizingLineDrawn) {
                TGridDrawInfo DrawInfo;
                CalcDrawInfo(DrawInfo);
                DrawSizingLine(DrawInfo);
            }
            break;
        case gsRowMoving:
        case gsColMoving:
            if (FMoveLineDrawn) DrawMoveLine();
            KillTimer(this, AutoScrollTimerId);
            break;
        default:
            break;
        }
    } catch (...) {
        // The state becomes normal even when taking the line away throws.
        FGridState = gsNormal;
        throw;
    }
    FGridState = gsNormal;
}

// ---- auto-scroll -----------------------------------------------------------------------------------

void TCustomGrid_ts::WMTimer(TMessage& Message) {
    // Timers other than the auto-scroll timer go to the default handler.
    if (Message.WParam != AutoScrollTimerId) {
        DefaultHandler(Message);
        return;
    }
    if (FGridState != gsSelecting && FGridState != gsRowMoving && FGridState != gsColMoving) return;
    // A timer message has no coordinates, so the pointer is read from the screen.
    const TPoint P = ScreenToClient(Mouse->CursorPos());
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    const TGridCoord Cell = CalcCoordFromPoint(P.X, P.Y, DrawInfo);
    switch (FGridState) {
    case gsSelecting: {
        TGridScrollDirections Direction;
        const int W = ClientWidth();
        // Right to left, the strips mirror: past the mirrored visible boundary on the left means
        // scrolling towards higher columns (sdRight).
        if (UseRightToLeftAlignment()) {
            if (P.X < W - DrawInfo.Horz.FullVisBoundary) Direction << sdRight;
            if (P.X > W - DrawInfo.Horz.FixedBoundary) Direction << sdLeft;
        } else {
            if (P.X < DrawInfo.Horz.FixedBoundary) Direction << sdLeft;
            if (P.X > DrawInfo.Horz.FullVisBoundary) Direction << sdRight;
        }
        if (P.Y < DrawInfo.Vert.FixedBoundary) Direction << sdUp;
        if (P.Y > DrawInfo.Vert.FullVisBoundary) Direction << sdDown;
        if (!Direction.Empty()) TimedScroll(Direction);
        break;
    }
    case gsRowMoving:
        // On each tick a drag keeps moving its target and scrolling, even while the pointer is
        // still.
        MoveAndScroll(P.Y, Cell.Y, DrawInfo, DrawInfo.Vert, SB_VERT, P);
        break;
    case gsColMoving:
        MoveAndScroll(P.X, Cell.X, DrawInfo, DrawInfo.Horz, SB_HORZ, P);
        break;
    default:
        break;
    }
}

void TCustomGrid_ts::TimedScroll(TGridScrollDirections Direction) {
    TGridCoord NewAnchor = FAnchor;
    // Each tick moves the anchor at most one cell in each direction, held within the scrolling
    // cells. MoveAnchor then scrolls the anchor into view, which makes the grid scroll.
    if (Direction.Contains(sdLeft) && FAnchor.X > FFixedCols) --NewAnchor.X;
    if (Direction.Contains(sdRight) && FAnchor.X < FColCount - 1) ++NewAnchor.X;
    if (Direction.Contains(sdUp) && FAnchor.Y > FFixedRows) --NewAnchor.Y;
    if (Direction.Contains(sdDown) && FAnchor.Y < FRowCount - 1) ++NewAnchor.Y;
    if (NewAnchor != FAnchor) MoveAnchor(NewAnchor);
}

} // namespace grid
