/*
 * Builds a month calendar control from a panel, a caption label, an owner-drawn 7×7 string grid
 * and a vertical scroll bar whose position counts months. Date setters check the date through
 * AcceptDate, store FYear, FMonth, FDay and FDate and move the scroll bar. A change of date ends
 * in DateChange, which refreshes the caption, refills the grid through Rebuild and marks the day's
 * cell through MarkFocusCell. Mouse and key handlers move a focus cell and a selection end, and
 * RecomputeSelection turns that pair into the Selected flags in FCells, which GridDrawCell paints
 * with the bitmaps MakePatterns builds. FAssigningDate stops ScrollChange from repeating a date
 * change that AssignDate already runs.
 */
#include "components/MonthCalendar.h"

#include "platform/classes/Publish.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/PublishedProps.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace components {

// The order must match DayOfWeek_t, since Rebuild indexes this array with (StartOfWeek + column) %
// 7.
const std::array<const char*, 7> DayOfWeekNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

namespace {

// Row 0 holds weekday names and rows 1 to 6 hold day numbers. 7×7 is the 49 entries of FCells, and
// CellIndex multiplies by a literal 7, so Columns can't change alone.
constexpr int Columns = 7;
constexpr int Rows = 7;
// Edge length in pixels of each square brush bitmap.
constexpr int PatternSize = 8;
constexpr const char* NoDateMessage = "Cell does not contain a date";

} // namespace

TPWCalendar::TPWCalendar(TComponent* AOwner) : TWinControl(AOwner) {
    // The patterns must exist before the grid can paint any cell.
    MakePatterns();
    // Calls the base directly, so the design-time size rule in this class's SetBounds is not
    // involved while constructing.
    TWinControl::SetBounds(Left(), Top(), CalendarWidth, CalendarHeight);

    FPanel = new TPanel(this);
    FPanel->SetName("Panel");
    FPanel->SetParent(this);
    FPanel->SetCaption("");
    FPanel->SetBounds(0, 0, CalendarWidth, CalendarHeight);
    FPanel->SetBevelOuter(bvLowered);
    FPanel->SetAnchors({akLeft, akTop, akRight, akBottom});
    FPanel->SetTabOrder(0);

    FLabel = new TLabel(this);
    FLabel->SetName("Label");
    FLabel->SetParent(FPanel);
    FLabel->SetAutoSize(false);
    FLabel->SetBounds(3, 2, 197, 15);
    FLabel->SetAlignment(taCenter);
    FLabel->SetCaption("");
    FLabel->Font()->SetName("Arial");
    FLabel->SetAnchors({akLeft, akTop, akRight});

    FStringGrid = new grid::TStringGrid_ts(this);
    FStringGrid->SetName("StringGrid");
    // Every cell shows at once: nothing to scroll.
    FStringGrid->SetScrollBars(ssNone);
    FStringGrid->SetParent(FPanel);
    FStringGrid->SetBounds(3, 17, 197, 183);
    FStringGrid->SetColCount(Columns);
    FStringGrid->SetRowCount(Rows);
    FStringGrid->SetFixedCols(0);
    FStringGrid->SetFixedRows(0);
    FStringGrid->SetDefaultColWidth(27);
    FStringGrid->SetDefaultRowHeight(27);
    // The heading row is narrower than the 27-pixel day rows.
    FStringGrid->SetRowHeights(0, 13);
    // With default drawing off, GridDrawCell paints every cell, text included.
    FStringGrid->SetDefaultDrawing(false);
    FStringGrid->SetCtl3D(false);
    FStringGrid->SetTabStop(true);
    FStringGrid->SetTabOrder(1);
    FStringGrid->SetAnchors({akLeft, akTop, akRight, akBottom});
    // The handlers capture this; the grid is created with this calendar as its owner.
    FStringGrid->OnDrawCell = [this](TObject* Sender, int ACol, int ARow, TRect Rect,
                                     grid::TGridDrawState State) {
        GridDrawCell(Sender, ACol, ARow, Rect, State);
    };
    FStringGrid->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift,
                                      int X, int Y) { GridMouseDown(Sender, Button, Shift, X, Y); };
    FStringGrid->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        GridMouseMove(Sender, Shift, X, Y);
    };
    FStringGrid->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                    int Y) { GridMouseUp(Sender, Button, Shift, X, Y); };
    FStringGrid->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) {
        GridKeyDown(Sender, Key, Shift);
    };

    FScrollBar = new TScrollBar(this);
    FScrollBar->SetName("VertScrollBar");
    FScrollBar->SetParent(FPanel);
    FScrollBar->SetKind(sbVertical);
    FScrollBar->SetBounds(202, 3, 16, 197);
    // A page size of 0 lets the position reach LastMonth.
    FScrollBar->SetPageSize(0);
    FScrollBar->SetTabStop(false);
    FScrollBar->SetTabOrder(2);
    FScrollBar->SetAnchors({akTop, akRight, akBottom});
    // Starts at FirstMonth within the range FirstMonth..LastMonth; a position is year * 12 + month
    // - 1.
    FScrollBar->SetParams(FirstMonth, FirstMonth, LastMonth);
    FScrollBar->SetSmallChange(1);
    // One large change is twelve months, the year step that Ctrl+PageUp/PageDown uses in
    // GridKeyDown.
    FScrollBar->SetLargeChange(12);
    FScrollBar->OnChange = [this](TObject* Sender) { ScrollChange(Sender); };

    // Puts today's date into the grid so a calendar built in code shows a month before any
    // painting.
    Loaded();
}

TPWCalendar::~TPWCalendar() = default;

void TPWCalendar::MakePatterns() {
    // Each mode gets a brush bitmap and an inverted copy. Mode 0 is all white, mode 1 is a silver
    // checkerboard, and modes 2 to 4 are dotted diagonals.
    for (int Mode = 0; Mode < CellModeCount; ++Mode) {
        auto Bitmap = std::make_unique<TBitmap>();
        Bitmap->SetPixelFormat(pf24bit);
        Bitmap->SetSize(PatternSize, PatternSize);
        TCanvas* C = Bitmap->Canvas();
        for (int Y = 0; Y < PatternSize; ++Y)
            for (int X = 0; X < PatternSize; ++X) {
                TColor Colour = clWhite;
                switch (Mode) {
                case 0:
                    // Only the left half is painted; the rest stays as a new
                    // bitmap comes, which is white here as well.
                    if (X >= 4) continue;
                    break;
                case 1:
                    Colour = (X % 2 == Y % 2) ? clSilver : clWhite;
                    break;
                default: {
                    // Indexed by Mode - 2, so it covers modes 2..4; a larger CellModeCount needs
                    // more colours here.
                    static constexpr TColor LineColours[] = {clSilver, clLime, clRed};
                    // Row 0 gets dots at X 3 and 7, row 1 at X 0 and 4, and row 2 at X 1 and 5, so
                    // the dots step right one pixel per row.
                    if ((X + 7 * Y + 1) % 4 == 0) Colour = LineColours[Mode - 2];
                }
                }
                C->SetPixels(X, Y, Colour);
            }
        auto Inverted = std::make_unique<TBitmap>();
        Inverted->Assign(Bitmap.get());
        TCanvas* IC = Inverted->Canvas();
        for (int Y = 0; Y < PatternSize; ++Y)
            for (int X = 0; X < PatternSize; ++X)
                IC->SetPixels(X, Y, ColorToRGB(C->Pixels(X, Y)) ^ 0xFFFFFF);
        // Both arrays own their bitmaps and are indexed by TCellState::Mode.
        FPatterns[Mode] = std::move(Bitmap);
        FInvertedPatterns[Mode] = std::move(Inverted);
    }
}

TBitmap* TPWCalendar::Pattern(int Mode) const {
    // Raises instead of indexing past the array for a mode outside 0..CellModeCount-1.
    if (Mode < 0 || Mode >= CellModeCount) throw ERangeError(Format("Invalid cell mode: %d", Mode));
    return FPatterns[Mode].get();
}

// ---- cells ----------------------------------------------------------------------

void TPWCalendar::CheckCell(int ACol, int ARow) const {
    // Both Cell overloads go through this check, so a bad column or row raises ERangeError rather
    // than reading outside FCells.
    if (ACol < 0 || ACol >= Columns || ARow < 0 || ARow >= Rows)
        throw ERangeError(Format("Calendar cell out of range: column %d, row %d", ACol, ARow));
}

TPWCalendar::TCellState& TPWCalendar::Cell(int ACol, int ARow) {
    CheckCell(ACol, ARow);
    return FCells[CellIndex(ACol, ARow)];
}

const TPWCalendar::TCellState& TPWCalendar::Cell(int ACol, int ARow) const {
    CheckCell(ACol, ARow);
    return FCells[CellIndex(ACol, ARow)];
}

bool TPWCalendar::HasText(int ACol, int ARow) const {
    // Unlike Cell, this never raises: out-of-grid coordinates such as column -1 give false, so the
    // key handlers can probe neighbouring cells freely. Heading cells have text, so row 0 counts.
    return ACol >= 0 && ACol < Columns && ARow >= 0 && ARow < Rows &&
           !FStringGrid->Cells(ACol, ARow).empty();
}

bool TPWCalendar::IsCellSelected(int ACol, int ARow) const {
    return Cell(ACol, ARow).Selected;
}

TDateTime TPWCalendar::GetCellDate(int ACol, int ARow) const {
    // Row 0 is refused even though it has text. For a day row, std::stoi reads back the number
    // Rebuild wrote and combines it with the shown year and month.
    if (ARow < 1 || !HasText(ACol, ARow)) throw Exception(NoDateMessage);
    return EncodeDate(FYear, FMonth, std::stoi(FStringGrid->Cells(ACol, ARow)));
}

bool TPWCalendar::IsCellEmpty(int ACol, int ARow) const {
    // Any Exception from GetCellDate, whether for a heading or a blank cell, counts as empty.
    try {
        GetCellDate(ACol, ARow);
        return false;
    } catch (const Exception&) {
        return true;
    }
}

int TPWCalendar::GetCellMode(int ACol, int ARow) const {
    return Cell(ACol, ARow).Mode;
}

void TPWCalendar::SetCellMode(int ACol, int ARow, int Mode) {
    if (Mode < 0 || Mode >= CellModeCount) throw ERangeError(Format("Invalid cell mode: %d", Mode));
    // The mode belongs to the cell position, not to a date: neither Rebuild nor ClearSelection
    // resets it, so it stays on that cell when the month changes.
    Cell(ACol, ARow).Mode = static_cast<std::uint8_t>(Mode);
    FStringGrid->Invalidate();
}

void TPWCalendar::ClearSelection() {
    // Only Selected is cleared; cell modes stay.
    for (TCellState& C : FCells)
        C.Selected = false;
    FStringGrid->Invalidate();
}

// ---- dates ----------------------------------------------------------------------

int TPWCalendar::DaysInMonth(int AYear, int AMonth) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (AMonth < 1 || AMonth > 12) throw ERangeError(Format("Invalid month: %d", AMonth));
    // February gains a day in leap years: 2024 gives 29 and 2023 gives 28.
    return Days[AMonth - 1] + (AMonth == 2 && IsLeapYear(AYear) ? 1 : 0);
}

void TPWCalendar::DecodeDate(TDateTime Date, int& AYear, int& AMonth, int& ADay) {
    Word Y = 0;
    Word M = 0;
    Word D = 0;
    ::DecodeDate(Date, Y, M, D);
    AYear = Y;
    AMonth = M;
    ADay = D;
}

void TPWCalendar::ShowInvalidDate() const {
    // A stream holds the date the calendar showed, written month first, and
    // Loaded replaces it with today: a stored date the present date format
    // or month can't take is dropped without troubling the user.
    if (ComponentState().Contains(csLoading)) return;
    // A modal box with no owner window.
    MessageBox(nullptr, "Invalid date", "Error", MB_ICONSTOP);
}

// The scroll bar can't show a month outside its range, and the day cells
// would then disagree with it; such dates are refused like impossible ones.
bool TPWCalendar::AcceptDate(int AYear, int AMonth, int ADay, TDateTime& Date) const {
    // Counted wide: a year or month near the ends of int would overflow.
    const long long Position = AYear * 12LL + AMonth - 1;
    if (Position < FirstMonth || Position > LastMonth ||
        !TryEncodeDate(AYear, AMonth, ADay, Date)) {
        // Date is only written when TryEncodeDate succeeds, so callers must ignore it on false.
        ShowInvalidDate();
        return false;
    }
    return true;
}

namespace {

// The number at Text[At], moving At past its digits; Digits counts them.
int ReadNumber(const AnsiString& Text, std::size_t& At, std::size_t& Digits) {
    const std::size_t Start = At;
    int Value = 0;
    // Stops after four digits, so Value stays below 10000 and can't overflow. In "1/5/20101" the
    // year reads 2010 and At stops at the last 1, which ReadWrittenDate then refuses.
    while (At < Text.size() && At - Start < 4 && Text[At] >= '0' && Text[At] <= '9')
        Value = Value * 10 + (Text[At++] - '0');
    Digits = At - Start;
    return Value;
}

// A month or a day as written: one or two digits, the first not 0, and a
// slash after them.
bool ReadShortPart(const AnsiString& Text, std::size_t& At, int& Value) {
    const std::size_t Start = At;
    std::size_t Digits = 0;
    Value = ReadNumber(Text, At, Digits);
    // Digits >= 1 is checked before Text[Start] is read, so an empty part never indexes past the
    // text. "01/" fails on the leading zero and "123/" on the length.
    return Digits >= 1 && Digits <= 2 && Text[Start] != '0' && At < Text.size() &&
           Text[At++] == '/';
}

// The date as GetDate writes it, "1/5/2010": month and day without leading
// zeros and a four-digit year, between slashes. False for any other text.
bool ReadWrittenDate(const AnsiString& Text, TDateTime& Date) {
    std::size_t At = 0;
    int Month = 0;
    int Day = 0;
    if (!ReadShortPart(Text, At, Month) || !ReadShortPart(Text, At, Day)) return false;
    std::size_t Digits = 0;
    const int Year = ReadNumber(Text, At, Digits);
    // "1/5/2010" yields Month 1, Day 5, Year 2010. "1/5/10" fails the four-digit test and is left
    // to the process-wide reader in SetDate.
    return Digits == 4 && At == Text.size() && TryEncodeDate(Year, Month, Day, Date);
}

} // namespace

// The date is written in one form under every date format, so that a
// stored date reads back after the format or separator has changed; the
// slashes are quoted, as a bare one stands for the date separator.
AnsiString TPWCalendar::GetDate() const {
    // 5 January 2010 gives "1/5/2010".
    return FormatDateTime("m'/'d'/'yyyy", FDate);
}

void TPWCalendar::SetDate(const AnsiString& Value) {
    TDateTime NewDate;
    // The fixed written form is tried first and the current date format only after it; on failure
    // the date stays as it was.
    if (!ReadWrittenDate(Value, NewDate) && !TryStrToDateTime(Value, NewDate)) {
        ShowInvalidDate();
        return;
    }
    AssignDate(NewDate);
}

void TPWCalendar::AssignDate(TDateTime Value) {
    int Y = 0;
    int M = 0;
    int D = 0;
    DecodeDate(Value, Y, M, D);
    TDateTime Checked;
    // Checks the range and that the parts encode; Checked is used only for that check.
    if (!AcceptDate(Y, M, D, Checked)) return;
    FDate = Value;
    FYear = Y;
    FMonth = M;
    FDay = D;
    // The scroll bar's change would run the date change for a new month
    // as well; the date is already taken, so it is run once, here.
    FAssigningDate = true;
    try {
        // For example, January 2010 puts the scroll bar at 2010 * 12 + 0 = 24120.
        FScrollBar->SetPosition(FYear * 12 + FMonth - 1);
    } catch (...) {
        // Clears the flag before re-raising, so a later scroll by the user still runs its date
        // change.
        FAssigningDate = false;
        throw;
    }
    FAssigningDate = false;
    // Runs even when the month is unchanged, so a new day in the same month still refreshes the
    // grid and fires OnDateChange.
    DateChange();
}

void TPWCalendar::SetDay(int Value) {
    TDateTime NewDate;
    // Validated before the equality test, so an impossible day always shows the message box.
    if (!AcceptDate(FYear, FMonth, Value, NewDate)) return;
    if (Value == FDay) return;
    FDay = Value;
    FDate = NewDate;
    // The month stays the same, so the scroll bar isn't moved and DateChange is called directly.
    DateChange();
}

void TPWCalendar::SetMonth(int Value) {
    TDateTime NewDate;
    if (!AcceptDate(FYear, Value, FDay, NewDate)) return;
    if (Value == FMonth) return;
    FMonth = Value;
    // No DateChange here: the new position reaches ScrollChange, which derives the year, month and
    // date from it. AcceptDate has already made sure FDay fits the new month.
    FScrollBar->SetPosition(FYear * 12 + FMonth - 1);
}

void TPWCalendar::SetYear(int Value) {
    TDateTime NewDate;
    if (!AcceptDate(Value, FMonth, FDay, NewDate)) return;
    if (Value == FYear) return;
    FYear = Value;
    // As in SetMonth, ScrollChange finishes the change from the new position.
    FScrollBar->SetPosition(FYear * 12 + FMonth - 1);
}

void TPWCalendar::SetDateFormat(const AnsiString& Value) {
    FDateFormat = Value;
    // Only the caption is redrawn; the grid doesn't depend on the format.
    FLabel->SetCaption(FormatDateTime(FDateFormat, FDate));
}

void TPWCalendar::SetStartOfWeek(DayOfWeek_t Value) {
    if (Value == FStartOfWeek) return;
    FStartOfWeek = Value;
    // The days move to other cells: the focus and the selection follow the
    // date instead of staying on a cell that now holds another day.
    ClearSelection();
    Rebuild();
    MarkFocusCell();
}

void TPWCalendar::DateChange() {
    FLabel->SetCaption(FormatDateTime(FDateFormat, FDate));
    // The selection is cleared first, so after the rebuild only the new date's cell is marked.
    ClearSelection();
    Rebuild();
    MarkFocusCell();
    if (OnDateChange) OnDateChange(this, FDate);
}

void TPWCalendar::Rebuild() {
    const int Start = static_cast<int>(FStartOfWeek);
    for (int C = 0; C < Columns; ++C)
        FStringGrid->SetCells(C, 0, DayOfWeekNames[(Start + C) % 7]);
    for (int R = 1; R < Rows; ++R)
        for (int C = 0; C < Columns; ++C)
            FStringGrid->SetCells(C, R, "");
    TDateTime First;
    // When FYear and FMonth don't form a date, the day rows stay blank.
    if (TryEncodeDate(FYear, FMonth, 1, First)) {
        // DayOfWeek counts Sunday as 1. If the 1st is a Wednesday (4) and the week starts Mon (1),
        // Index is 2 and then 9, so day 1 sits at column 2, row 1 and day 30 at Index 38, column
        // 3, row 5. The highest start, 13, plus 30 days still ends inside row 6.
        int Index = DayOfWeek(First) - 1 - Start;
        if (Index < 0) Index += 7;
        Index += Columns; // row 1
        const int Last = DaysInMonth(FYear, FMonth);
        for (int D = 1; D <= Last; ++D, ++Index)
            FStringGrid->SetCells(Index % Columns, Index / Columns, IntToStr(D));
    }
    FStringGrid->Invalidate();
}

void TPWCalendar::MarkFocusCell() {
    const AnsiString DayText = IntToStr(FDay);
    for (int R = 1; R < Rows; ++R)
        for (int C = 0; C < Columns; ++C)
            if (FStringGrid->Cells(C, R) == DayText) {
                // Focus and selection end start on the same cell, a one-cell selection.
                FFocusCol = FSelEndCol = C;
                FFocusRow = FSelEndRow = R;
                Cell(C, R).Selected = true;
                FStringGrid->Invalidate();
                return;
            }
}

// The cell's date goes in as a value: a round trip through the short date
// format would fail for formats the date reader can't read back.
void TPWCalendar::SetDateFromCell(int ACol, int ARow) {
    AssignDate(GetCellDate(ACol, ARow));
}

void TPWCalendar::ScrollChange(TObject*) {
    if (!FAssigningDate) {
        const int Position = FScrollBar->Position();
        // Position 24121 gives year 2010 and month 2 (February).
        FYear = Position / 12;
        FMonth = Position % 12 + 1;
        const int Last = DaysInMonth(FYear, FMonth);
        // A day the new month lacks becomes its last day: the 31st moving to February 2010 becomes
        // the 28th.
        if (FDay < 1 || FDay > Last) FDay = Last;
        FDate = EncodeDate(FYear, FMonth, FDay);
        DateChange();
    }
    // Outside the designer, keyboard focus goes back to the grid after a scroll, so arrow keys
    // keep working.
    if (ComponentState().Contains(csDesigning)) return;
    // The owner need not be a control; the cast then yields null and focus is left alone.
    const auto* OwnerControl = dynamic_cast<const TControl*>(Owner());
    if (OwnerControl && OwnerControl->Visible() && FStringGrid->Visible() &&
        FStringGrid->CanFocus() && !FStringGrid->Focused())
        FStringGrid->SetFocus();
}

// ---- selection ------------------------------------------------------------------

void TPWCalendar::RecomputeSelection() {
    // Both ends in day rows select every cell between them in row-major order. Focus (5, 1) is
    // index 12 and end (1, 2) is index 15, so cells 12..15 are selected: the last two of row 1 and
    // the first two of row 2.
    if (FFocusRow >= 1 && FSelEndRow >= 1) {
        const int A = CellIndex(FFocusCol, FFocusRow);
        const int B = CellIndex(FSelEndCol, FSelEndRow);
        for (int I = 0; I < Columns * Rows; ++I)
            FCells[I].Selected = I >= std::min(A, B) && I <= std::max(A, B);
    } else if (FFocusRow == 0 && FSelEndRow == 0 && FHeadingSelect) {
        for (TCellState& C : FCells)
            C.Selected = false;
        for (int C = std::min(FFocusCol, FSelEndCol); C <= std::max(FFocusCol, FSelEndCol); ++C)
            for (int R = 0; R < Rows; ++R)
                if (HasText(C, R)) Cell(C, R).Selected = true;
    }
}

bool TPWCalendar::GetFirstSelectedDate(TDateTime& Date) {
    // The cursor starts just before cell (0, 1), so the first step lands on it. FCursorCol and
    // FCursorRow are shared, so GetStartDate or GetEndDate restarts any walk in progress.
    FCursorCol = -1;
    FCursorRow = 1;
    return GetNextSelectedDate(Date);
}

bool TPWCalendar::GetNextSelectedDate(TDateTime& Date) {
    for (;;) {
        if (++FCursorCol >= Columns) {
            FCursorCol = 0;
            ++FCursorRow;
        }
        if (FCursorRow < 1) FCursorRow = 1;
        if (FCursorRow >= Rows) return false;
        // Blank cells inside a selected range are skipped; only cells with a day number yield a
        // date.
        if (HasText(FCursorCol, FCursorRow) && Cell(FCursorCol, FCursorRow).Selected) {
            Date = GetCellDate(FCursorCol, FCursorRow);
            return true;
        }
    }
}

TDateTime TPWCalendar::GetStartDate() {
    TDateTime Date;
    // Day 0 of TDateTime means nothing is selected.
    return GetFirstSelectedDate(Date) ? Date : TDateTime(0);
}

TDateTime TPWCalendar::GetEndDate() {
    TDateTime Date;
    if (!GetFirstSelectedDate(Date)) return 0;
    TDateTime Next;
    // Walks to the last selected day in row-major order, which is the latest date.
    while (GetNextSelectedDate(Next))
        Date = Next;
    return Date;
}

// ---- mouse ----------------------------------------------------------------------

void TPWCalendar::GridMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    // A new press ends whatever drag went before it.
    FDragging = false;
    int C = 0;
    int R = 0;
    FStringGrid->MouseToCell(X, Y, C, R);
    // Clicks outside the grid or on blank cells do nothing, and so do heading clicks unless
    // HeadingSelect is on.
    if (!HasText(C, R) || (R == 0 && !FHeadingSelect)) return;
    FFocusCol = FSelEndCol = C;
    FFocusRow = FSelEndRow = R;
    RecomputeSelection();
    FStringGrid->Invalidate();
    // Dragging, and so a selection of more than one cell, needs MultiSelect.
    if (FMultiSelect) FDragging = true;
    // A day click assigns its date. DateChange then clears the selection and marks only that day,
    // so the pressed cell ends as a one-cell selection.
    if (R >= 1) SetDateFromCell(C, R);
}

void TPWCalendar::GridMouseMove(TObject*, TShiftState, int X, int Y) {
    // The selection end follows the mouse while the day grid holds it: a
    // drag whose release never came (the calendar was disabled meanwhile)
    // stretches nothing more.
    if (FDragging && FStringGrid->MouseCapture()) DragTo(X, Y);
}

void TPWCalendar::DragTo(int X, int Y) {
    int C = 0;
    int R = 0;
    FStringGrid->MouseToCell(X, Y, C, R);
    // A negative column means the point is outside the grid.
    if (C < 0) return;
    // A run of headings stays a run of headings, and a run of days one of days.
    if (FFocusRow == 0) R = 0;
    // From a day, the heading row is ignored rather than ending the run.
    if (R == 0 && FFocusRow != 0) return;
    if (!HasText(C, R)) return;
    FSelEndCol = C;
    FSelEndRow = R;
    RecomputeSelection();
    FStringGrid->Invalidate();
}

void TPWCalendar::GridMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    // The release point counts as the last drag position.
    if (FDragging) DragTo(X, Y);
    FDragging = false;
}

// ---- keys -----------------------------------------------------------------------

// The row Up (Step -1) or Down (Step +1) reaches from row From in column
// ACol, going no further than row Edge; -1 when there is none.
int TPWCalendar::SearchRow(int ACol, int From, int Step, int Edge) const {
    // The nearest row with a day: from the heading, Down lands on the
    // column's first day, not its last.
    for (int R = From + Step; Step < 0 ? R >= Edge : R <= Edge; R += Step)
        if (HasText(ACol, R)) return R;
    return -1;
}

void TPWCalendar::MoveFocus(Word Key, bool Ctrl, bool& Handled) {
    int C = FFocusCol;
    int R = FFocusRow;
    switch (Key) {
    case VK_LEFT:
        // Left and Right stay in the row and won't step onto a blank cell or wrap to another row.
        if (C > 0 && HasText(C - 1, R)) --C;
        break;
    case VK_RIGHT:
        if (C < Columns - 1 && HasText(C + 1, R)) ++C;
        break;
    case VK_UP:
        // The heading row can take focus only when HeadingSelect is on.
        R = SearchRow(C, R, -1, FHeadingSelect ? 0 : 1);
        break;
    case VK_DOWN:
        R = SearchRow(C, R, +1, Rows - 1);
        break;
    case VK_HOME:
    case VK_END: {
        const bool Home = Key == VK_HOME;
        if (Ctrl) {
            // Ctrl+Home and Ctrl+End jump to the cell showing day 1 or the last day; only one day
            // cell matches that text.
            const AnsiString Target = IntToStr(Home ? 1 : DaysInMonth(FYear, FMonth));
            for (int Row = 1; Row < Rows; ++Row)
                for (int Col = 0; Col < Columns; ++Col)
                    if (FStringGrid->Cells(Col, Row) == Target) {
                        C = Col;
                        R = Row;
                    }
        } else {
            // Without Ctrl, focus goes to the first or last cell with text in the current row.
            for (int Col = Home ? 0 : Columns - 1; Col >= 0 && Col < Columns; Col += Home ? 1 : -1)
                if (HasText(Col, R)) {
                    C = Col;
                    break;
                }
        }
        break;
    }
    default:
        return;
    }
    // -1 from SearchRow means there is no row that way; the key is left unhandled and the focus
    // stays.
    if (R < 0) {
        Handled = false;
        return;
    }
    FFocusCol = FSelEndCol = C;
    FFocusRow = FSelEndRow = R;
    // Moving onto a day changes the date; a heading focus leaves the date alone.
    if (FFocusRow >= 1) SetDateFromCell(FFocusCol, FFocusRow);
    Handled = true;
}

void TPWCalendar::MoveSelectionEnd(Word Key, bool Ctrl, bool& Handled) {
    int C = FSelEndCol;
    int R = FSelEndRow;
    switch (Key) {
    case VK_LEFT:
        if (C > 0 && HasText(C - 1, R)) --C;
        break;
    case VK_RIGHT:
        if (C < Columns - 1 && HasText(C + 1, R)) ++C;
        break;
    case VK_UP:
        // A heading selection runs only across columns, so Up and Down are not handled then. Up
        // stops at row 1, keeping a day run out of the heading row.
        R = FFocusRow == 0 ? -1 : SearchRow(C, R, -1, 1);
        break;
    case VK_DOWN:
        R = FFocusRow == 0 ? -1 : SearchRow(C, R, +1, Rows - 1);
        break;
    case VK_HOME:
    case VK_END: {
        const bool Home = Key == VK_HOME;
        if (Ctrl) {
            const AnsiString Target = IntToStr(Home ? 1 : DaysInMonth(FYear, FMonth));
            for (int Row = 1; Row < Rows; ++Row)
                for (int Col = 0; Col < Columns; ++Col)
                    if (FStringGrid->Cells(Col, Row) == Target) {
                        C = Col;
                        R = Row;
                    }
        } else if (const int Edge = Home ? 0 : Columns - 1; HasText(Edge, R)) {
            C = Edge;
        }
        break;
    }
    default:
        return;
    }
    if (R < 0) {
        Handled = false;
        return;
    }
    FSelEndCol = C;
    FSelEndRow = R;
    Handled = true;
}

void TPWCalendar::GridKeyDown(TObject*, Word& Key, TShiftState Shift) {
    const bool Ctrl = Shift.Contains(ssCtrl);
    if (Key == VK_PRIOR || Key == VK_NEXT) {
        // PageUp and PageDown step one month, or one year with Ctrl; ScrollChange carries out the
        // date change.
        const int Step = Ctrl ? FScrollBar->LargeChange() : FScrollBar->SmallChange();
        FScrollBar->SetPosition(FScrollBar->Position() + (Key == VK_PRIOR ? -Step : Step));
        return;
    }
    bool Handled = false;
    // Shift moves only the selection end; otherwise the focus and end move together.
    if (Shift.Contains(ssShift))
        MoveSelectionEnd(Key, Ctrl, Handled);
    else
        MoveFocus(Key, Ctrl, Handled);
    if (!Handled) return;
    RecomputeSelection();
    FStringGrid->Invalidate();
    // Clearing Key keeps the grid's own key handling from moving its selection as well.
    Key = 0;
}

// ---- painting -------------------------------------------------------------------

void TPWCalendar::GridDrawCell(TObject*, int ACol, int ARow, TRect R, grid::TGridDrawState) {
    TCanvas* Canvas = FStringGrid->Canvas();
    // Every cell reads its own state, so drawing depends on FCells and the focus fields, not on
    // the grid's draw state.
    const TCellState& State = Cell(ACol, ARow);
    const bool IsFocus = ACol == FFocusCol && ARow == FFocusRow;
    // Selected cells other than the focus cell use the inverted pattern and white text; the focus
    // cell keeps the plain pattern with a double black frame.
    const bool Inverted = State.Selected && !IsFocus;
    if (ARow == 0) {
        Canvas->Brush()->SetColor(State.Selected ? clBtnShadow : clBtnFace);
        Canvas->FillRect(R);
        Canvas->Brush()->SetColor(clBlack);
        // The frame is one pixel larger than the cell on each side, drawn over the grid lines.
        Canvas->FrameRect(Rect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1));
    } else {
        Canvas->Brush()->SetBitmap(Inverted ? FInvertedPatterns[State.Mode].get()
                                            : FPatterns[State.Mode].get());
        Canvas->FillRect(R);
        // The bitmap is cleared so the frames below draw in the solid brush colour.
        Canvas->Brush()->SetBitmap(nullptr);
        if (IsFocus) {
            Canvas->Brush()->SetColor(clBlack);
            Canvas->FrameRect(R);
            Canvas->FrameRect(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1));
        }
    }
    const AnsiString Text = FStringGrid->Cells(ACol, ARow);
    if (Text.empty()) return;
    Canvas->Font()->Assign(FStringGrid->Font());
    Canvas->Font()->SetColor(Inverted ? clWhite : clBlack);
    // A clear brush keeps the text from painting a background over the pattern.
    Canvas->Brush()->SetStyle(bsClear);
    const TSize Size = Canvas->TextExtent(Text);
    // Centred with integer halves: 12-pixel text in a 27-pixel cell starts 7 pixels in.
    Canvas->TextOut(R.Left + (R.Width() - Size.cx) / 2, R.Top + (R.Height() - Size.cy) / 2, Text);
    // Restores the solid brush for the cells drawn after this one.
    Canvas->Brush()->SetStyle(bsSolid);
}

// ---- focus, bounds, loading -----------------------------------------------------

void TPWCalendar::SetFocus() {
    // The calendar's focus is the day grid's; the wrapper control itself never holds it.
    FStringGrid->SetFocus();
}

bool TPWCalendar::Focused() const {
    return FStringGrid->Focused();
}

bool TPWCalendar::GetTabStop() const {
    return FStringGrid->TabStop();
}

void TPWCalendar::SetTabStop(bool Value) {
    FStringGrid->SetTabStop(Value);
}

void TPWCalendar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // In the designer the size is fixed at CalendarWidth by CalendarHeight; at run time any size
    // is taken and the anchors stretch the children.
    if (ComponentState().Contains(csDesigning)) {
        AWidth = CalendarWidth;
        AHeight = CalendarHeight;
    }
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Today goes in as a value, not as text: text written month first would be
// misread or refused under a day-first date format.
void TPWCalendar::Loaded() {
    // The framework's part ends the loading state of a streamed calendar.
    TWinControl::Loaded();
    // Also runs from the constructor, so every calendar, streamed or not, ends up showing today.
    AssignDate(::Date());
    MarkFocusCell();
}

// ---- published properties -------------------------------------------------------------

namespace {

const TTypeInfo& DayOfWeekType() {
    static const TTypeInfo Info =
        MakeEnumType("DayOfWeek_t", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    return Info;
}

// Focus and tab stop are the day grid's, so TabStop and TabOrder are
// published again over the windowed control's. The date a stream holds is
// replaced by today's when the calendar has been loaded.
const TPublished<TPWCalendar, TWinControl> CalendarClass(
    "TPWCalendar",
    [](auto& C) {
        // The property goes through the text form, so a stored value is always "m/d/yyyy".
        C.Property("Date", &TPWCalendar::GetDate, &TPWCalendar::SetDate);
        C.Property("Day", &TPWCalendar::Day, &TPWCalendar::SetDay);
        C.Property("Month", &TPWCalendar::Month, &TPWCalendar::SetMonth);
        C.Property("Year", &TPWCalendar::Year, &TPWCalendar::SetYear);
        C.Property("DateFormat", &TPWCalendar::DateFormat, &TPWCalendar::SetDateFormat);
        C.Property("StartOfWeek", &TPWCalendar::StartOfWeek, &TPWCalendar::SetStartOfWeek,
                   DayOfWeekType())
            .Default(DayOfWeek_t::Sun);
        C.Property("MultiSelect", &TPWCalendar::MultiSelect, &TPWCalendar::SetMultiSelect)
            .Default(false);
        C.Property("HeadingSelect", &TPWCalendar::HeadingSelect, &TPWCalendar::SetHeadingSelect)
            .Default(false);
        // Matches the grid's tab stop as set in the constructor.
        C.Property("TabStop", &TPWCalendar::GetTabStop, &TPWCalendar::SetTabStop).Default(true);
        C.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
    },
    true);

} // namespace

} // namespace components
