/*
 * A hand-painted month calendar control and a date-time definition that wraps it. The calendar is
 * seven cells wide, with two title rows above six week rows. It keeps FDate, the marked day with
 * no time of day, and FMonth, the first day of the month on show. Clicks and keys move these, and
 * Pick raises OnSelect. The definition owns one calendar and routes its select to DayPicked, which
 * keeps the old time of day, and its cancel to FOnCancel. It is published under its class name so
 * the grid can create it from its class information.
 */
#include "grid/view/DateTimeDropDownCalendar.h"

#include "platform/classes/Publish.h"
#include "platform/gui/Colors.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Graphemes.h"

#include <cmath>

namespace grid {

namespace {

// The week rows start below these two title rows in DayAt and DayRect.
constexpr int TitleRows = 2; // the month and the day names

TDateTime FirstOfMonth(TDateTime Day) {
    Word Y = 0, M = 0, D = 0;
    DecodeDate(Day, Y, M, D);
    return EncodeDate(Y, M, 1);
}

} // namespace

TgxMonthCalendar::TgxMonthCalendar(TComponent* AOwner) : TCustomControl(AOwner) {
    // The control is seven cells wide and eight tall, and it starts on today.
    SetBounds(0, 0, 7 * CellWidth, (TitleRows + 6) * CellHeight);
    SetDate(::Date());
}

void TgxMonthCalendar::SetDate(TDateTime Value) {
    // Flooring drops the time of day. The shown month follows the marked day.
    FDate = std::floor(Value);
    FMonth = FirstOfMonth(FDate);
    Invalidate();
}

// Only the view moves: FDate stays, so the marked day may be off screen.
void TgxMonthCalendar::ShowMonth(int Year, int Month) {
    FMonth = EncodeDate(Year, Month, 1);
    Invalidate();
}

// The 0-based column of the month's first day. DayOfWeek is 1-based, so 1 gives column 0.
int TgxMonthCalendar::FirstColumn() const {
    return DayOfWeek(FMonth) - 1;
}

// For example, with the first day in column 3, a click in week row 0 and column 5 gives Index 2,
// the third of the month. Title rows, blank cells and points right of the grid give false.
bool TgxMonthCalendar::DayAt(int X, int Y, TDateTime& Day) const {
    if (X < 0 || Y < TitleRows * CellHeight || X >= 7 * CellWidth) return false;
    const int Row = Y / CellHeight - TitleRows;
    const int Col = X / CellWidth;
    if (Row >= 6) return false;
    const int Index = Row * 7 + Col - FirstColumn();
    if (Index < 0 || Index >= DaysInMonth(FMonth)) return false;
    Day = FMonth + Index;
    return true;
}

// This is the inverse of DayAt. With the first day in column 3, Index 9 is cell 12: column 5, week
// row 1, which is drawn on grid row 3. Days outside the shown month give an empty rectangle.
TRect TgxMonthCalendar::DayRect(TDateTime Day) const {
    const int Index = static_cast<int>(std::floor(Day) - FMonth);
    if (Index < 0 || Index >= DaysInMonth(FMonth)) return TRect();
    const int Cell = Index + FirstColumn();
    const int Left = (Cell % 7) * CellWidth;
    const int Top = (Cell / 7 + TitleRows) * CellHeight;
    return TRect{Left, Top, Left + CellWidth, Top + CellHeight};
}

void TgxMonthCalendar::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(clWindow);
    C->FillRect(ClientRect());
    C->Font()->Assign(Font());
    Word Y = 0, M = 0, D = 0;
    DecodeDate(FMonth, Y, M, D);
    const AnsiString Title =
        FormatSettings().LongMonthNames[M - 1] + " " + std::to_string(static_cast<int>(Y));
    C->TextOut((Width() - C->TextWidth(Title)) / 2, 2, Title);
    C->TextOut(4, 2, "<");
    C->TextOut(Width() - 4 - C->TextWidth(">"), 2, ">");
    // The day names take the second title row, one per column.
    for (int Col = 0; Col < 7; ++Col) {
        // The first two characters, each whole however many bytes it has.
        const AnsiString& Full = FormatSettings().ShortDayNames[Col];
        std::size_t End = 0;
        for (int Taken = 0; Taken < 2; ++Taken)
            End += GraphemeLengthAt(Full, End);
        const AnsiString Name = Full.substr(0, End);
        C->TextOut(Col * CellWidth + (CellWidth - C->TextWidth(Name)) / 2, CellHeight + 2, Name);
    }
    for (int I = 0; I < DaysInMonth(FMonth); ++I) {
        const TRect R = DayRect(FMonth + I);
        // The day is marked only when FDate falls in the shown month.
        const bool Marked = FMonth + I == FDate;
        if (Marked) {
            C->Brush()->SetColor(clHighlight);
            C->FillRect(R);
        }
        C->Font()->SetColor(Marked ? clHighlightText : clWindowText);
        const AnsiString Text = std::to_string(I + 1);
        C->TextOut(R.Left + (CellWidth - C->TextWidth(Text)) / 2, R.Top + 2, Text);
        // The brush goes back to the window color, so the next day's cell isn't filled.
        if (Marked) C->Brush()->SetColor(clWindow);
    }
}

void TgxMonthCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Only the first title row reacts. Its middle third just repaints. Arrows change FMonth but
    // never FDate.
    if (Y < CellHeight) {
        // The title: its left third goes back a month, its right third on.
        if (X < Width() / 3) FMonth = IncMonth(FMonth, -1);
        if (X >= Width() * 2 / 3) FMonth = IncMonth(FMonth, 1);
        Invalidate();
        return;
    }
    TDateTime Day = 0;
    // The day-name row and blank cells are ignored by DayAt.
    if (!DayAt(X, Y, Day)) return;
    SetDate(Day);
    Pick();
}

void TgxMonthCalendar::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Arrows move by a day or a week, and Page Up and Page Down by a month. SetDate makes the view
    // follow. Handled keys are zeroed; other keys return unchanged.
    switch (Key) {
    case VK_LEFT:
        SetDate(FDate - 1);
        break;
    case VK_RIGHT:
        SetDate(FDate + 1);
        break;
    case VK_UP:
        SetDate(FDate - 7);
        break;
    case VK_DOWN:
        SetDate(FDate + 7);
        break;
    case VK_PRIOR:
        SetDate(IncMonth(FDate, -1));
        break;
    case VK_NEXT:
        SetDate(IncMonth(FDate, 1));
        break;
    case VK_RETURN:
        Pick();
        break;
    case VK_ESCAPE:
        if (OnCancel) OnCancel(this);
        break;
    default:
        return;
    }
    Key = 0;
}

void TgxMonthCalendar::Pick() {
    if (OnSelect) OnSelect(this);
}

// ---- the definition -------------------------------------------------------------------------

TgxCalendarDateTimeDef::TgxCalendarDateTimeDef(TComponent* AOwner)
    : TgxDateTimeDefComponent(AOwner), FCalendar(new TgxMonthCalendar(this)) {
    // The calendar is owned by the definition.
    FCalendar->OnSelect = [this](TObject*) { DayPicked(); };
    FCalendar->OnCancel = [this](TObject*) {
        if (FOnCancel) FOnCancel(this);
    };
}

TWinControl* TgxCalendarDateTimeDef::GetControl() const {
    return FCalendar;
}

// From another calendar definition, only the display kind and the pop-up flag are copied. Any
// other source goes to the base class.
void TgxCalendarDateTimeDef::Assign(TPersistent* Source) {
    if (auto* From = dynamic_cast<TgxCalendarDateTimeDef*>(Source)) {
        FDisplay = From->FDisplay;
        FPopupForm = From->FPopupForm;
        return;
    }
    TgxDateTimeDefComponent::Assign(Source);
}

void TgxCalendarDateTimeDef::InitializeDisplay() {
    TDateTime Day = ::Date();
    // An empty or null value shows today.
    if (!FDateTime.IsEmpty() && !FDateTime.IsNull()) Day = FDateTime.AsDateTime();
    FCalendar->SetDate(Day);
}

void TgxCalendarDateTimeDef::InitializeFocus() {
    // The calendar takes focus itself only in the pop-up form.
    if (FPopupForm && FCalendar->CanFocus()) FCalendar->SetFocus();
}

void TgxCalendarDateTimeDef::DayPicked() {
    double Time = 0;
    // The earlier value's time of day is kept. For example, a fraction of 0.75 (18:00) is added to
    // the picked day.
    if (!FDateTime.IsEmpty() && !FDateTime.IsNull()) {
        const double Old = FDateTime.AsDateTime();
        Time = Old - std::floor(Old);
    }
    FDateTime = Variant(TDateTime(FCalendar->Date() + Time));
    if (FOnSelect) FOnSelect(this);
}

namespace {

// The class is registered under its name with nothing extra set up. This is what lets
// CheckCreateDateTime find a factory for it.
const TPublished<TgxCalendarDateTimeDef, TComponent> CalendarDefClass("TgxCalendarDateTimeDef",
                                                                      [](auto&) {});

} // namespace

} // namespace grid
