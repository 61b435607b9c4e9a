// Dragging controls within the application, and the context-menu request.
#include "PanelForm.h"

#include "platform/gui/ControlDrag.h"
#include "platform/gui/Menus.h"

#include <QContextMenuEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty subclass, used only as a distinct object that OnStartDrag hands out and the targets
// then receive as From.
class TBook : public TDragObject {};

// Three panels on the form: Source starts the drags, Target logs them, and Refuser has no drag
// handlers. Each handler writes one line into Log, so a test checks the whole order of events at
// once.
class ControlDragTest : public PanelForm {
protected:
    void SetUp() override {
        PanelForm::SetUp();
        Source = AddPanel(Form, 10);
        Target = AddPanel(Form, 150);
        Refuser = AddPanel(Form, 280);
        Form->Show();
        Target->OnDragOver = [this](TObject*, TObject* From, int X, int Y, TDragState State,
                                    bool& Accept) {
            // The cast to int indexes this array, so its order has to follow the values of
            // TDragState.
            const char* Names[] = {"enter", "leave", "move"};
            Log.push_back(std::string("over ") + Names[static_cast<int>(State)] + " " + Pos(X, Y));
            LastSource = From;
            // Taken from AcceptDrop, so that a test can make Target refuse.
            Accept = AcceptDrop;
        };
        Target->OnDragDrop = [this](TObject*, TObject* From, int X, int Y) {
            Log.push_back("drop " + Pos(X, Y));
            LastSource = From;
        };
        // On is null when the drag ends over no accepting target; the tests then expect "end none
        // 0,0".
        Source->OnEndDrag = [this](TObject*, TObject* On, int X, int Y) {
            Log.push_back(std::string("end ") +
                          (On == Target ? "target"
                           : On         ? "?"
                                        : "none") +
                          " " + Pos(X, Y));
        };
        // Logged so a test can tell whether Source still gets mouse messages during or after a
        // drag.
        Source->OnMouseMove = [this](TObject*, TShiftState, int, int) {
            Log.push_back("source move");
        };
        Source->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
            Log.push_back("source up");
        };
    }
    static std::string Pos(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }

    // The mouse at a point of a control, held down.
    static void MoveOver(TControl* C, QPoint At) {
        // A move event with no button changing and the left button held.
        SendMouse(C->Widget(), QEvent::MouseMove, At, Qt::NoButton, Qt::LeftButton);
    }
    static void Release(TControl* C, QPoint At) {
        SendMouse(C->Widget(), QEvent::MouseButtonRelease, At);
    }
    // Starts the drag from Source's own mouse-down handler, with 5 as the last argument to
    // BeginDrag. The press at 20,20 then triggers it.
    void PressAndBegin(bool Immediate = false) {
        Source->OnMouseDown = [this, Immediate](TObject*, TMouseButton, TShiftState, int, int) {
            Source->BeginDrag(Immediate, 5);
        };
        SendMouse(Source->Widget(), QEvent::MouseButtonPress, QPoint(20, 20));
    }

    TPanel* Source = nullptr;
    TPanel* Target = nullptr;
    TPanel* Refuser = nullptr;
    std::vector<std::string> Log;
    TObject* LastSource = nullptr;
    bool AcceptDrop = true;
};

TEST_F(ControlDragTest, ADragOverATargetThatAcceptsDrops) {
    PressAndBegin();
    EXPECT_TRUE(Source->Dragging());
    EXPECT_TRUE(IsDragging());
    EXPECT_EQ(DragSourceControl(), Source);
    // Within the threshold nothing happens, and the source gets no mouse.
    MoveOver(Source, QPoint(23, 22));
    EXPECT_TRUE(Log.empty());
    // The first move over Target is reported as enter, and the next as move.
    MoveOver(Target, QPoint(30, 40));
    MoveOver(Target, QPoint(31, 41));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    // The release delivers the drop to Target first, then OnEndDrag to Source, both at the release
    // point.
    Release(Target, QPoint(32, 42));
    EXPECT_EQ(Log, (std::vector<std::string>{"over enter 30,40", "over move 31,41", "drop 32,42",
                                             "end target 32,42"}));
    EXPECT_EQ(LastSource, Source);
    EXPECT_FALSE(IsDragging());
    EXPECT_FALSE(Source->Dragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The mouse is the controls' again.
    MoveOver(Source, QPoint(1, 1));
    EXPECT_EQ(Log.back(), "source move");
}

TEST_F(ControlDragTest, ATargetThatRefusesGetsNoDrop) {
    AcceptDrop = false;
    // An immediate drag, so the first move is reported without passing a threshold.
    PressAndBegin(true);
    MoveOver(Target, QPoint(30, 40));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    // A control without OnDragOver refuses too.
    MoveOver(Refuser, QPoint(5, 5));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    // The leave goes to Target at 135,5. That is 5 plus 130, the gap between the arguments 280 and
    // 150 that placed Refuser and Target. The drop is not delivered, and the end carries 0,0.
    Release(Refuser, QPoint(5, 5));
    EXPECT_EQ(Log,
              (std::vector<std::string>{"over enter 30,40", "over leave 135,5", "end none 0,0"}));
}

TEST_F(ControlDragTest, EscapeOrAnotherButtonCancels) {
    for (bool ByKey : {true, false}) {
        Log.clear();
        PressAndBegin();
        MoveOver(Target, QPoint(30, 40));
        // Either Escape sent to the form, or a right-button press on Target. Both must end the
        // drag with a leave at the last point and no drop.
        if (ByKey)
            TypeKey(Form->Widget(), Qt::Key_Escape);
        else
            SendMouse(Target->Widget(), QEvent::MouseButtonPress, QPoint(30, 40), Qt::RightButton);
        EXPECT_FALSE(IsDragging());
        EXPECT_EQ(
            Log, (std::vector<std::string>{"over enter 30,40", "over leave 30,40", "end none 0,0"}))
            << ByKey;
    }
}

TEST_F(ControlDragTest, ReleasedBeforeTheThresholdNothingIsDropped) {
    PressAndBegin();
    // Without a move past the threshold, no target is ever entered, so only the end is logged.
    Release(Target, QPoint(30, 40)); // a jump with no move in between
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(Log, (std::vector<std::string>{"end none 0,0"}));
}

TEST_F(ControlDragTest, AnAutomaticDragTakesThePressAndCarriesTheDragObject) {
    TBook Book;
    int Downs = 0;
    Source->SetDragMode(dmAutomatic);
    // An automatic drag takes the press, so this handler must not run; Downs stays 0.
    Source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; };
    // The object handed out here replaces Source as the From that the targets receive.
    Source->OnStartDrag = [&](TObject*, TDragObject*& Object) { Object = &Book; };
    SendMouse(Source->Widget(), QEvent::MouseButtonPress, QPoint(20, 20));
    EXPECT_EQ(Downs, 0);
    EXPECT_TRUE(Source->Dragging());
    MoveOver(Target, QPoint(30, 40));
    EXPECT_EQ(LastSource, &Book);
    Source->EndDrag(true); // dropped where the mouse is
    EXPECT_EQ(Log.back(), "end target 30,40");
    // The drop comes just before the end, both at Target's last mouse point.
    EXPECT_EQ(Log[Log.size() - 2], "drop 30,40");
}

// Nothing docks here: a dock drag goes as a plain drag does, and the dock
// events a program may set are never raised.
TEST_F(ControlDragTest, ADockDragDocksNothingAndRaisesNoDockEvent) {
    Source->SetDragKind(dkDock);
    Source->OnStartDock = [this](TObject*, TDragDockObject*&) { Log.push_back("start dock"); };
    Source->OnEndDock = [this](TObject*, TObject*, int, int) { Log.push_back("end dock"); };
    PressAndBegin(true);
    MoveOver(Target, QPoint(30, 40));
    Release(Target, QPoint(30, 40));
    EXPECT_EQ(Log, (std::vector<std::string>{"over enter 30,40", "drop 30,40", "end target 30,40"}));
}

TEST_F(ControlDragTest, OneDragAtATimeAndNoForms) {
    PressAndBegin();
    // A second BeginDrag while Source is dragging leaves Source as the drag source.
    Target->BeginDrag(true);
    EXPECT_EQ(DragSourceControl(), Source);
    Target->EndDrag(false); // not Target's drag
    EXPECT_TRUE(IsDragging());
    Source->EndDrag(false);
    EXPECT_FALSE(IsDragging());
    // A form cannot start a drag: the call throws and no drag begins.
    EXPECT_THROW(Form->BeginDrag(true), EInvalidOperation);
    EXPECT_FALSE(IsDragging());
}

TEST_F(ControlDragTest, ASourceFreedMeanwhileEndsTheDragWithoutIt) {
    PressAndBegin(true);
    MoveOver(Target, QPoint(30, 40));
    // Source is freed mid-drag. The next move ends the drag: Target gets a leave, but no end line
    // is logged, because the freed Source's OnEndDrag goes with it.
    delete Source;
    MoveOver(Target, QPoint(31, 41));
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(Log, (std::vector<std::string>{"over enter 30,40", "over leave 31,41"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The mouse is the controls' again.
    int Moves = 0;
    Target->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++Moves; };
    MoveOver(Target, QPoint(1, 1));
    EXPECT_EQ(Moves, 1);
}

TEST_F(ControlDragTest, FindDragTargetSkipsDisabledControlsUnlessAsked) {
    // FindDragTarget takes a screen point, so Target's local 5,5 is mapped to global coordinates
    // first.
    const QPoint G = Target->Widget()->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(FindDragTarget(TPoint{G.x(), G.y()}, false), Target);
    Target->SetEnabled(false);
    EXPECT_EQ(FindDragTarget(TPoint{G.x(), G.y()}, false), nullptr);
    // Passing true lets disabled controls be found too.
    EXPECT_EQ(FindDragTarget(TPoint{G.x(), G.y()}, true), Target);
    // A point this far off lies on no control.
    EXPECT_EQ(FindDragTarget(TPoint{-5000, -5000}, true), nullptr);
}

// ---- the context-menu request ----------------------------------------------------------

void ContextMenu(TControl* C, QPoint At, bool Keyboard = false) {
    // The reason is either Keyboard or Mouse. The event is sent straight to the control's widget,
    // with At and its global equivalent.
    QContextMenuEvent E(Keyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, At,
                        C->Widget()->mapToGlobal(At));
    QApplication::sendEvent(C->Widget(), &E);
}

TEST_F(ControlDragTest, TheContextPopupEventComesFirstThenTheMenuThenTheParent) {
    TPopupMenu Menu(nullptr);
    int Shown = 0;
    Menu.OnPopup = [&](TObject*) { ++Shown; };
    Target->SetPopupMenu(&Menu);
    std::vector<std::string> Asked;
    bool Handle = true;
    // Handled is copied from Handle, so the test controls whether the popup menu may still show.
    Target->OnContextPopup = [&](TObject*, TPoint P, bool& Handled) {
        Asked.push_back("target " + Pos(P.X, P.Y));
        Handled = Handle;
    };
    Form->OnContextPopup = [&](TObject*, TPoint P, bool&) {
        Asked.push_back("form " + Pos(P.X, P.Y));
    };

    // The handler claims the request, so the menu is not shown.
    ContextMenu(Target, QPoint(7, 8));
    EXPECT_EQ(Shown, 0);
    Handle = false;
    // For a keyboard request, the handler receives -1,-1 rather than the point. Once not handled,
    // the menu shows, with Target as PopupComponent.
    ContextMenu(Target, QPoint(7, 8), true);
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Menu.PopupComponent(), Target);
    // No menu and not handled: the parent is asked, in its coordinates.
    Target->SetPopupMenu(nullptr);
    // With no menu and the request not handled, the form is asked, at 157,18: Target's 7,8 in the
    // form's coordinates.
    ContextMenu(Target, QPoint(7, 8));
    EXPECT_EQ(Asked, (std::vector<std::string>{"target 7,8", "target -1,-1", "target 7,8",
                                               "form 157,18"}));
}

} // namespace
