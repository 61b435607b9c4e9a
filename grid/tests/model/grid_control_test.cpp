// The window base of the in-place controls and the grid's wrappers: the
// focus stays with the grid, double clicks made of two clicks, dialog
// codes, and what each wrapper passes on.
#include "grid/model/ControlWrappers.h"

#include "grid/foundation/TextLayoutPaint.h"

#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/WindowScroll.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/rtl/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace grid;

namespace {

class GridControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 300, 200);
        // The in-place controls are given this edit as their grid, and the form's focus is
        // expected to stay on it.
        Grid = new TEdit(Form); // stands in for the grid
        Grid->SetParent(Form);
        Form->Show();
        // The wrappers are held by unique_ptr, so TearDown can free them while the form and Grid
        // still exist.
        Edit = std::make_unique<TgxEditGridControl>(Form);
        Check = std::make_unique<TgxCheckGridControl>(Form);
        for (TgxCustomGridControl* W : {static_cast<TgxCustomGridControl*>(Edit.get()),
                                        static_cast<TgxCustomGridControl*>(Check.get())}) {
            // Both wrappers are set up the same way and placed on the same spot.
            W->SetGrid(Grid);
            W->SetParent(Form);
            W->SetLeft(10);
            W->SetTop(40);
            W->SetWidth(100);
            W->SetHeight(20);
            W->Show();
        }
    }
    // The wrappers are released before the form that holds Grid is deleted.
    void TearDown() override {
        Edit.reset();
        Check.reset();
        delete Form;
    }

    // Button-downs and double clicks as the control's events see them.
    struct Clicks {
        int Downs = 0;
        int Doubles = 0;
    };
    // The handlers share one counter through a shared_ptr. The returned copy stays at zero, which
    // is why the tests read LastWatch instead.
    Clicks Watch(TgxGridControl* Control) {
        auto Seen = std::make_shared<Clicks>();
        Control->OnMouseDown = [Seen](TObject*, TMouseButton, TShiftState Shift, int, int) {
            // A press that carries ssDouble is the second half of a double click, so it is not
            // counted as a plain down.
            if (!Shift.Contains(ssDouble)) ++Seen->Downs;
        };
        Control->OnDblClick = [Seen](TObject*) { ++Seen->Doubles; };
        LastWatch = Seen;
        return *Seen;
    }
    // A press followed by a release at one point. Keys lets a test send a press without
    // MK_LBUTTON.
    void Down(TgxGridControl* Control, unsigned Keys = MK_LBUTTON, int X = 5, int Y = 5) {
        Control->Perform(WM_LBUTTONDOWN, Keys, PointToLParam(X, Y));
        Control->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y));
    }

    ManualClock Time{0.0, 10000};
    // Time is declared first, so it is built before this scope and outlives it. While the scope
    // lasts, Time.Advance is what the double click timing sees.
    ScopedClock TimeScope{Time};
    TForm* Form = nullptr;
    TEdit* Grid = nullptr;
    std::unique_ptr<TgxEditGridControl> Edit;
    std::unique_ptr<TgxCheckGridControl> Check;
    std::shared_ptr<Clicks> LastWatch;
};

TEST_F(GridControlTest, TwoClicksMakeADoubleClickOnTheEditBoxOnly) {
    struct Case {
        const char* Name;
        bool OnCheckBox;
        std::uint32_t Gap;
        int SecondX;
        unsigned FirstKeys;
        int Downs;
        int Doubles;
    };
    // Only the edit box turns two quick presses at one spot into a double click. The check box, a
    // gap longer than the double click time, a move from X 5 to 6, or a first press without
    // MK_LBUTTON each give two plain downs instead.
    const Case Cases[] = {
        {"edit box", false, 100, 5, MK_LBUTTON, 1, 1},
        {"check box", true, 100, 5, MK_LBUTTON, 2, 0},
        {"too slow", false, GetDoubleClickTime() + 1, 5, MK_LBUTTON, 2, 0},
        {"moved", false, 100, 6, MK_LBUTTON, 2, 0},
        {"sent by the grid", false, 100, 5, 0, 2, 0},
    };
    for (const Case& C : Cases) {
        TgxGridControl* Control = C.OnCheckBox ? Check->Control() : Edit->Control();
        Control->Perform(WM_MOVE); // forget earlier clicks
        Watch(Control);
        Down(Control, C.FirstKeys);
        Time.Advance(C.Gap);
        Down(Control, MK_LBUTTON, C.SecondX);
        // A long pause after each case keeps its presses far in time from the next case's presses.
        Time.Advance(5000);
        EXPECT_EQ(LastWatch->Downs, C.Downs) << C.Name;
        EXPECT_EQ(LastWatch->Doubles, C.Doubles) << C.Name;
    }
}

TEST_F(GridControlTest, AnUnexpectedSystemDoubleClickCountsAsAButtonDown) {
    TgxGridControl* Control = Edit->Control();
    Watch(Control);
    Control->Perform(WM_MOVE);
    // A system double click that follows no press of the control's own is reported as a single
    // plain down.
    Control->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(5, 5));
    Control->Perform(WM_LBUTTONUP, 0, PointToLParam(5, 5));
    EXPECT_EQ(LastWatch->Downs, 1);
    EXPECT_EQ(LastWatch->Doubles, 0);
}

TEST_F(GridControlTest, FocusingAControlLeavesTheGridTheFormsFocusedControl) {
    Edit->SetFocus();
    EXPECT_TRUE(Edit->Focused());
    // The edit wrapper holds the input focus, yet the form still names Grid as its active control.
    EXPECT_EQ(Form->ActiveControl(), Grid);
    EXPECT_TRUE(Edit->EditBox()->CaretCreated());
}

TEST_F(GridControlTest, DialogCodesGiveTabUpWhileCtrlIsHeld) {
    TgxGridControl* Control = Edit->Control();
    const int Wanted = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // By default the control asks for arrows, characters and Tab.
    EXPECT_EQ(Control->Perform(WM_GETDLGCODE), Wanted | DLGC_WANTTAB);
    // Ctrl held down, as the input being handled (Ctrl+F5 on the grid) shows it.
    QKeyEvent CtrlDown(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier);
    // The Ctrl+F5 press is sent to the grid's widget, so Ctrl shows as held in the input being
    // handled when the dialog code is asked for.
    QApplication::sendEvent(Grid->Widget(), &CtrlDown);
    EXPECT_EQ(Control->Perform(WM_GETDLGCODE), Wanted);
    // Releasing the key lets the later checks run with no Ctrl held.
    QKeyEvent CtrlUp(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(Grid->Widget(), &CtrlUp);
    // Escape is asked for only when the grid wants it.
    TMessage Escape{WM_KEYDOWN, VK_ESCAPE, 0, 0};
    // The key message goes by pointer in lParam, as the dialog code query expects.
    const auto AskEscape = reinterpret_cast<LPARAM>(&Escape);
    EXPECT_EQ(Control->Perform(WM_GETDLGCODE, 0, AskEscape) & DLGC_WANTALLKEYS, 0);
    // Once OnWantKey says yes for Escape, the dialog code also asks for all keys.
    Control->OnWantKey = [](TObject*, Word Key, bool& Want) { Want = Key == VK_ESCAPE; };
    EXPECT_EQ(Control->Perform(WM_GETDLGCODE, 0, AskEscape) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    Control->SetWantTabs(false);
    EXPECT_EQ(Control->Perform(WM_GETDLGCODE) & DLGC_WANTTAB, 0);
}

TEST_F(GridControlTest, TheEditBoxShowsTheTextCursorWhileItCanEdit) {
    struct Case {
        bool KeyEdit;
        bool MouseSelect;
        Qt::CursorShape Shape;
    };
    Edit->SetCursor(crHandPoint);
    // The I-beam shows while the box can take keys or select with the mouse. With neither, the
    // control's own hand cursor shows.
    for (const Case& C : {Case{true, true, Qt::IBeamCursor}, Case{false, true, Qt::IBeamCursor},
                          Case{false, false, Qt::PointingHandCursor}}) {
        Edit->SetKeyEdit(C.KeyEdit);
        Edit->SetMouseSelect(C.MouseSelect);
        Edit->Control()->Perform(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(Edit->Control()->Widget()->cursor().shape(), C.Shape);
    }
    Check->SetCursor(crHandPoint);
    Check->Control()->Perform(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    // The check box keeps its own cursor, since it is not an edit control.
    EXPECT_EQ(Check->Control()->Widget()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(GridControlTest, InPlaceControlsPaintThroughOneSharedSurface) {
    const int Before = ControlMemoryCanvas().UseCount();
    Edit->SetColor(clWhite);
    Edit->SetValue("W");
    Edit->Control()->Perform(WM_PAINT);
    Edit->Control()->Perform(WM_PAINT);
    Check->Control()->Perform(WM_PAINT);
    // Two paints of the edit box and one of the check box raise the count by 2, so it counts live
    // controls that have painted, not single paints.
    EXPECT_EQ(ControlMemoryCanvas().UseCount(), Before + 2);
    // The shared surface is at least as wide as the 100-pixel controls.
    EXPECT_GE(ControlMemoryCanvas().Width(), 100);
    // What was painted there reached the control's own image.
    TCanvas* Shown = static_cast<TCustomControl*>(Edit->Control())->Canvas();
    int Ink = 0;
    // Only the top-left 20 by 20 pixels are searched for anything other than white, compared
    // through ColorToRGB.
    for (int X = 0; X < 20; ++X)
        for (int Y = 0; Y < 20; ++Y)
            Ink += ColorToRGB(Shown->Pixels(X, Y)) != ColorToRGB(clWhite);
    EXPECT_GT(Ink, 0);
    Edit.reset();
    Check.reset();
    EXPECT_EQ(ControlMemoryCanvas().UseCount(), Before);
}

TEST_F(GridControlTest, TextDrawnThroughTheEditBoxLandsWhereACellsTextGoes) {
    // The view draws an edited cell through the wrapper with the cell's
    // top and its left plus the margin, as it draws any other cell's text.
    TFont Font;
    Font.SetName("DejaVu Sans");
    Font.SetHeight(-12);
    Edit->SetFont(&Font);
    Edit->SetValue("Hello, grid");
    // A cell 120 wide and 20 high starting at y 4. The left margin of 3 is added to its left edge
    // in both draws below.
    const TRect Cell = Rect(0, 4, 120, 24);
    // Each draw starts on a fresh white bitmap, so the two images can be compared pixel by pixel.
    auto Draw = [&](bool ThroughEditBox) {
        auto B = std::make_unique<TBitmap>();
        B->SetSize(120, 30);
        TCanvas* C = B->Canvas();
        C->SetFont(&Font);
        C->Brush()->SetColor(clWhite);
        C->FillRect(Rect(0, 0, 120, 30));
        if (ThroughEditBox)
            Edit->DrawControl(C, Cell.Height(), Cell, Cell.Top, Cell.Left + 3, false);
        else
            DisplayText(C, "Hello, grid", Cell.Height(), Cell, Cell.Left + 3, Cell.Top,
                        taLeftJustify, vtaTop, true);
        return B;
    };
    auto Edited = Draw(true);
    auto Plain = Draw(false);
    int Differences = 0;
    int Ink = 0;
    for (int X = 0; X < 120; ++X)
        for (int Y = 0; Y < 30; ++Y) {
            Differences += Edited->Canvas()->Pixels(X, Y) != Plain->Canvas()->Pixels(X, Y);
            Ink += Plain->Canvas()->Pixels(X, Y) != clWhite;
        }
    // Some ink must be present, so that zero differences cannot come from two blank images.
    EXPECT_GT(Ink, 0);
    EXPECT_EQ(Differences, 0);
}

TEST_F(GridControlTest, AnEditBoxDrawnAtTheEndsOfTheIntRangeLeavesTheCanvasAsItWas) {
    // A cell scrolled as far as the int range goes: the text lies off the
    // canvas and nothing of it is drawn.
    TFont Font;
    Font.SetName("DejaVu Sans");
    Font.SetHeight(-12);
    Edit->SetFont(&Font);
    Edit->SetValue("Hello, grid");
    // Each cell is still 120 by 20, so Height() and Left + 3 stay inside the int range even at
    // INT_MIN and near INT_MAX.
    const TRect Cells[] = {Rect(INT_MIN, INT_MIN, INT_MIN + 120, INT_MIN + 20),
                           Rect(INT_MIN, 4, INT_MIN + 120, 24),
                           Rect(INT_MAX - 120, INT_MAX - 20, INT_MAX, INT_MAX)};
    for (const TRect& Cell : Cells) {
        SCOPED_TRACE(testing::Message() << Cell.Left << "," << Cell.Top);
        TBitmap B;
        B.SetSize(120, 30);
        TCanvas* C = B.Canvas();
        C->SetFont(&Font);
        C->Brush()->SetColor(clWhite);
        C->FillRect(Rect(0, 0, 120, 30));
        Edit->DrawControl(C, Cell.Height(), Cell, Cell.Top, Cell.Left + 3, false);
        int Ink = 0;
        for (int X = 0; X < 120; ++X)
            for (int Y = 0; Y < 30; ++Y)
                Ink += C->Pixels(X, Y) != clWhite;
        EXPECT_EQ(Ink, 0);
    }
}

TEST_F(GridControlTest, WrappersPassValuesAndKeepTheDefaults) {
    TgxDefaultGridControl Default(Form);
    Default.SetColor(clRed);
    // The default wrapper ignores the colour it is given and reports clNone. It has no value, no
    // window and stays hidden.
    EXPECT_EQ(Default.GetColor(), clNone);
    EXPECT_TRUE(Default.GetValue().IsEmpty());
    EXPECT_FALSE(Default.IsEditControl());
    EXPECT_FALSE(Default.GetVisible());
    EXPECT_EQ(Default.GetHandle(), nullptr); // no parent, no window

    Edit->SetValue(42);
    // An integer value comes back as its text, so 42 reads back as "42".
    EXPECT_EQ(Edit->GetValue(), Variant("42"));
    EXPECT_TRUE(Edit->IsEditControl());
    Edit->SetSelStart(1);
    EXPECT_EQ(Edit->EditBox()->TextPos(), 1);
    // From start 1, a length of 1 selects the second character of "42", which is "2".
    Edit->SetSelLength(1);
    EXPECT_EQ(Edit->GetSelText(), "2");
    // After the state is saved, the getters still report the selection that was set.
    Edit->SaveCurrentState();
    EXPECT_EQ(Edit->GetSelStart(), 1);
    EXPECT_EQ(Edit->GetSelLength(), 1);

    // Setting the check box to 1 checks it. Its colour is the wrapped control's own colour.
    Check->SetEditValue(1, true);
    EXPECT_EQ(Check->GetState(), cbChecked);
    EXPECT_FALSE(Check->IsEditControl());
    EXPECT_EQ(Check->GetColor(), Check->Control()->Color());
    // A refused change leaves the value.
    Check->SetCanChange([](TObject*, bool, bool& Cancel) { Cancel = true; });
    Check->SetValue(0);
    EXPECT_EQ(Check->GetState(), cbChecked);
}

TEST_F(GridControlTest, DragEventsGoToTheWrappedControls) {
    // The edit box is dragged onto the check box beside it; each side's
    // handlers arrive through the wrappers alone.
    Check->SetLeft(150);
    std::vector<std::string> Log;
    auto Pos = [](int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); };
    Edit->SetMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) {
        // A press starts the drag at once, because BeginDrag is given true.
        Edit->Control()->BeginDrag(true);
    });
    Edit->SetStartDrag([&](TObject* Sender, TDragObject*&) {
        Log.push_back(Sender == Edit->Control() ? "start edit" : "start ?");
    });
    Check->SetDragOver([&](TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
        Log.push_back(std::string("over ") + (Source == Edit->Control() ? "edit " : "? ") + Pos(X, Y));
        Accept = true;
    });
    Check->SetDragDrop([&](TObject*, TObject*, int X, int Y) { Log.push_back("drop " + Pos(X, Y)); });
    Edit->SetEndDrag([&](TObject*, TObject* Target, int X, int Y) {
        Log.push_back(std::string("end ") + (Target == Check->Control() ? "check " : "? ") + Pos(X, Y));
    });
    // Each getter hands back the handler it was given.
    EXPECT_TRUE(Edit->GetStartDrag() && Edit->GetEndDrag());
    EXPECT_TRUE(Check->GetDragOver() && Check->GetDragDrop());
    EXPECT_FALSE(Check->GetStartDrag() || Check->GetEndDrag() || Edit->GetDragOver() ||
                 Edit->GetDragDrop());

    // Press on the edit box, move over the check box with the left button held at (7, 8), then
    // release at (9, 10).
    SendMouse(Edit->Control()->Widget(), QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(Check->Control()->Widget(), QEvent::MouseMove, QPoint(7, 8), Qt::NoButton,
              Qt::LeftButton);
    SendMouse(Check->Control()->Widget(), QEvent::MouseButtonRelease, QPoint(9, 10));
    EXPECT_EQ(Log, (std::vector<std::string>{"start edit", "over edit 7,8", "drop 9,10",
                                             "end check 9,10"}));

    // Taking a handler away stops it.
    Check->SetDragDrop(nullptr);
    EXPECT_FALSE(Check->GetDragDrop());
}

} // namespace

namespace {

// A click handler that raises ends the click all the same: a later press
// that did not begin in the control (another button, or a press made
// elsewhere) fires no click of its own.
TEST_F(GridControlTest, AClickHandlerThatRaisesLeavesNoClickPending) {
    int Errors = 0;
    // Errors raised in handlers are counted here instead of reaching the test.
    Application->OnException = [&Errors](TObject*, const Exception&) { ++Errors; };
    for (TgxCustomGridControl* W : {static_cast<TgxCustomGridControl*>(Edit.get()),
                                    static_cast<TgxCustomGridControl*>(Check.get())}) {
        TgxGridControl* Control = W->Control();
        SCOPED_TRACE(Control->ClassName());
        Errors = 0;
        int Clicks = 0;
        // Only the first click throws, so any later click would show in the count.
        Control->OnClick = [&Clicks](TObject*) {
            if (++Clicks == 1) throw Exception("refused");
        };
        QWidget* Widget = Control->Widget();
        ClickAt(Widget, QPoint(5, 5));
        EXPECT_EQ(Clicks, 1);
        EXPECT_EQ(Errors, 1);
        // A right-button press and release must not fire a click left over from the click that
        // threw.
        SendMouse(Widget, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
        SendMouse(Widget, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
        EXPECT_EQ(Clicks, 1);
        Control->Perform(WM_MOVE); // no double click with the next case's press
        Control->OnClick = nullptr;
    }
    Application->OnException = nullptr;
}

} // namespace

namespace {

// The grid's enter handler that raises while a click focuses the edit box
// from another control leaves the box focused with its caret, not focused
// and caretless.
TEST_F(GridControlTest, AGridEnterHandlerThatRaisesLeavesTheFocusedEditBoxItsCaret) {
    int Errors = 0;
    Application->OnException = [&Errors](TObject*, const Exception&) { ++Errors; };
    // Another edit takes the focus first, so the click moves focus in from another control and
    // runs the grid's enter handler.
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetTop(100);
    ShowActive(*Form);
    Other->SetFocus();
    // Every enter of the grid throws.
    Grid->OnEnter = [](TObject*) { throw Exception("refused"); };
    ClickAt(Edit->Control()->Widget(), QPoint(3, 3));
    EXPECT_EQ(Errors, 1);
    // After the error, the form still names Grid as active, and the edit box keeps both the focus
    // and its caret.
    EXPECT_EQ(Form->ActiveControl(), Grid);
    EXPECT_TRUE(Edit->Focused());
    EXPECT_TRUE(Edit->EditBox()->CaretCreated());
    Grid->OnEnter = nullptr;
    Application->OnException = nullptr;
}

} // namespace
