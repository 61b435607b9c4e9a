// The application's handlers fail under real mouse and key input on a
// shown grid: each failure is shown once, and the grid is left to go on
// (the mouse free, no gesture or list left open, the keys moving).
#include "ShownMouseFixture.h"
#include "grid/model/Columns.h"
#include "grid/model/GxGrid.h"
#include "platform/gui/Controls.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

using namespace grid;

namespace {

// Fixture that drives a shown, focused grid with real mouse and key events. Press, Release, Move,
// CellMid, ColEdge, ShowFocused, Grid and Form come from ShownMouseFixture.
class FailingHandlers : public ShownMouseFixture {
protected:
    // Rebuilds the same start for every case. The grid is in edit mode and stores its data. Column
    // 3 has a combo button, so the combo cases have a list to open. The current cell is (1, 2), so
    // two Right presses land on column 3.
    void Show() {
        ShowFocused(4, 40);
        Grid->SetStoreData(true);
        Grid->SetGridMode(gmEdit);
        Grid->GetCol(3)->SetButtonType(btCombo);
        Grid->SetCurrentCell(1, 2);
        QApplication::processEvents();
    }
    // Sends the key to whichever widget has the focus, which in edit mode can be the in-place
    // editor rather than the grid. It falls back to the grid's own widget when nothing is focused.
    void Key(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        QWidget* Target = QApplication::focusWidget();
        TypeKey(Target ? Target : Grid->Widget(), QtKey, Text, Mods);
        QApplication::processEvents();
    }
    // Press and release on the same cell centre, so the grid sees a click and not a drag.
    void ClickCell(int C, int R) {
        Press(CellMid(C, R));
        Release(CellMid(C, R));
        QApplication::processEvents();
    }
    // Drags the right edge of column C 20 pixels to the right, on the y of the cell in row 0.
    // Every press ends in a release, so a failing handler cannot leave the button down.
    void ResizeColumn(int C) {
        const int Y = CellMid(C, 0).y();
        Press(QPoint(ColEdge(C), Y));
        Move(QPoint(ColEdge(C) + 20, Y));
        Release(QPoint(ColEdge(C) + 20, Y));
        QApplication::processEvents();
    }
};

// One case: Install hooks the failing callback into a single grid event, and Gesture is the real
// input expected to raise that event.
struct FailCase {
    const char* Name;
    std::function<void(TgxGrid&, std::function<void()>)> Install;
    std::function<void()> Gesture;
};

TEST_F(FailingHandlers, EachFailureIsShownOnceAndTheGridGoesOn) {
    using G = TgxGrid;
    using F = std::function<void()>;
    // Each Install ignores the handler's arguments and only calls the failing callback. So the
    // event's signature is the only thing that differs between the cases.
    const std::vector<FailCase> Cases = {
        {"OnMouseDown",
         [](G& g, F f) {
             g.OnMouseDown = [f](TObject*, TMouseButton, TShiftState, int, int) { f(); };
         },
         [this] { ClickCell(2, 4); }},
        {"OnMouseUp",
         [](G& g, F f) {
             g.OnMouseUp = [f](TObject*, TMouseButton, TShiftState, int, int) { f(); };
         },
         [this] { ClickCell(2, 4); }},
        {"OnClickCell",
         [](G& g, F f) {
             g.OnClickCell = [f](TObject*, int, const Variant&, int, const Variant&,
                                 TgxClickPosition, TgxClickPosition) { f(); };
         },
         [this] { ClickCell(2, 4); }},
        {"OnCellChanged by click",
         [](G& g, F f) { g.OnCellChanged = [f](TObject*, int, int, int, int) { f(); }; },
         [this] { ClickCell(2, 4); }},
        {"OnRowChanged by click",
         [](G& g, F f) { g.OnRowChanged = [f](TObject*, int, int) { f(); }; },
         [this] { ClickCell(2, 4); }},
        {"OnColResized", [](G& g, F f) { g.OnColResized = [f](TObject*, int) { f(); }; },
         [this] { ResizeColumn(1); }},
        {"OnMouseStatusChanged",
         [](G& g, F f) {
             g.OnMouseStatusChanged = [f](TObject*, TgxMouseStatus, TgxMouseStatus) { f(); };
         },
         [this] { ResizeColumn(1); }},
        {"OnRowChanged by key",
         [](G& g, F f) { g.OnRowChanged = [f](TObject*, int, int) { f(); }; },
         [this] { Key(Qt::Key_Down); }},
        {"OnTopLeftChanged",
         [](G& g, F f) { g.OnTopLeftChanged = [f](TObject*, int, int, int, int, bool) { f(); }; },
         [this] {
             // Ctrl+End then Ctrl+Home scrolls away and back on the 40-row grid, so the top-left
             // changes at least once.
             Key(Qt::Key_End, Qt::ControlModifier);
             Key(Qt::Key_Home, Qt::ControlModifier);
         }},
        {"OnKeyDown", [](G& g, F f) { g.OnKeyDown = [f](TObject*, Word&, TShiftState) { f(); }; },
         [this] { Key(Qt::Key_Down); }},
        {"OnStartCellEdit",
         [](G& g, F f) { g.OnStartCellEdit = [f](TObject*, int, int, bool&) { f(); }; },
         [this] { Key(Qt::Key_X, Qt::NoModifier, "x"); }},
        {"OnComboDropDown",
         [](G& g, F f) { g.OnComboDropDown = [f](TObject*, TgxComboGrid*, int, int) { f(); }; },
         [this] {
             // From column 1, two Right presses reach combo column 3, and F4 asks for its list.
             Key(Qt::Key_Right);
             Key(Qt::Key_Right);
             Key(Qt::Key_F4);
         }},
        {"OnComboInit",
         [](G& g, F f) { g.OnComboInit = [f](TObject*, TgxComboGrid*, int, int) { f(); }; },
         [this] {
             Key(Qt::Key_Right);
             Key(Qt::Key_Right);
             Key(Qt::Key_F4);
         }},
        {"OnComboRollUp",
         [](G& g, F f) { g.OnComboRollUp = [f](TObject*, TgxComboGrid*, int, int) { f(); }; },
         [this] {
             Key(Qt::Key_Right);
             Key(Qt::Key_Right);
             Key(Qt::Key_F4);
             // Escape closes the list that F4 opened, which is the step the roll-up event belongs
             // to.
             Key(Qt::Key_Escape);
         }},
        {"OnPaint", [](G& g, F f) { g.OnPaint = [f](TObject*) { f(); }; },
         [this] {
             // Invalidate, processEvents and Update together force a paint, so OnPaint runs during
             // the gesture.
             Grid->Invalidate();
             QApplication::processEvents();
             Grid->Update();
         }},
    };
    std::vector<AnsiString> Shown;
    // Each failure that reaches the application's exception display is recorded here. The vector
    // counts how many times a failure was shown.
    Application->OnException = [&Shown](TObject*, const Exception& E) {
        Shown.push_back(E.Message);
    };
    for (const FailCase& C : Cases) {
        Show();
        // Left = 1 makes the callback throw only on its first call and pass on every later one. A
        // handler that fires several times in one gesture must still produce exactly one message.
        // Calls is reported alongside for diagnosis.
        int Left = 1;
        int Calls = 0;
        C.Install(*Grid, [&Left, &Calls] {
            ++Calls;
            if (Left-- > 0) throw Exception("handler failed");
        });
        // Cleared after Show, so messages from setting up the grid do not count against this case.
        Shown.clear();
        C.Gesture();
        QApplication::processEvents();
        // Exactly one message, and it is the handler's own text.
        EXPECT_EQ(Shown, std::vector<AnsiString>{"handler failed"})
            << C.Name << " (called " << Calls << ")";
        // After the failure the mouse capture is released, the mouse status is back to msNormal
        // and no combo list is left open.
        EXPECT_EQ(GetCaptureControl(), nullptr) << C.Name;
        EXPECT_EQ(Grid->MouseStatus(), msNormal) << C.Name;
        EXPECT_FALSE(Grid->ComboVisible()) << C.Name;
        // The grid goes on: a click makes a cell current, and a key moves on.
        Shown.clear();
        // The handler no longer throws here, because Left is already spent. A click on (1, 5)
        // followed by Down, reaching row 6, proves that mouse and keys still work and raise no new
        // message.
        ClickCell(1, 5);
        EXPECT_EQ(Grid->Col(), 1) << C.Name;
        EXPECT_EQ(Grid->Row(), 5) << C.Name;
        Key(Qt::Key_Down);
        EXPECT_EQ(Grid->Row(), 6) << C.Name;
        EXPECT_TRUE(Shown.empty()) << C.Name;
        // Deleting the form makes the next Show start on a new form and grid. It is set to nullptr
        // because it is a fixture member.
        delete Form;
        Form = nullptr;
    }
    // The handler captures Shown by reference. Clearing it stops a later exception from writing
    // into a vector that no longer exists.
    Application->OnException = nullptr;
}

} // namespace
