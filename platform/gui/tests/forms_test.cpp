// Forms and the application: creation order, showing and closing, modal
// forms, placement, layout, menus, the screen, the command line and a
// screenshot of a sample form.
#include "GuiTestSupport.h"

#include "platform/gui/Buttons.h"
#include "platform/gui/CustomControl.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/StdCtrls.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Logs its three lifetime events into one Log shared by every instance, so a test clears it before
// use.
class LoggedForm : public TForm {
public:
    explicit LoggedForm(TComponent* AOwner) : TForm(AOwner) {
        OnCreate = [this](TObject*) { Log.push_back("OnCreate"); };
        OnShow = [this](TObject*) { Log.push_back("OnShow"); };
        OnDestroy = [this](TObject*) { Log.push_back("OnDestroy"); };
    }
    static inline std::vector<std::string> Log;
};

// A component that is not a form, used to show that CreateForm takes it without making it the main
// form.
class DataModule : public TComponent {
public:
    using TComponent::TComponent;
};

TEST(Forms, CreateFormMakesTheFirstFormTheMainFormAndRunEndsWhenItCloses) {
    LoggedForm::Log.clear();
    Application->Initialize();
    DataModule* Module = nullptr;
    LoggedForm* Main = nullptr;
    LoggedForm* Second = nullptr;
    // Creation order decides the main form: Module is not a form, so Main, the first form created,
    // becomes it.
    Application->CreateForm(Module);
    Application->CreateForm(Main);
    Application->CreateForm(Second);
    EXPECT_EQ(Application->MainForm(), Main);
    EXPECT_EQ(Module->Owner(), Application);

    // Closing the main form from its own OnShow ends Run right after the first show.
    Main->OnShow = [&](TObject*) {
        LoggedForm::Log.push_back("OnShow");
        Main->Close();
    };
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Main->Visible());
    // Two OnCreate entries, for Main and Second, and one OnShow: Run showed only the main form.
    EXPECT_EQ(LoggedForm::Log, (std::vector<std::string>{"OnCreate", "OnCreate", "OnShow"}));

    // The test frees all three itself; once the main form is gone MainForm is nullptr, and
    // Initialize clears Terminated for the tests that follow.
    delete Second;
    delete Main;
    delete Module;
    EXPECT_EQ(Application->MainForm(), nullptr);
    Application->Initialize();
    EXPECT_FALSE(Application->Terminated());
}

TEST(Forms, CloseAsksOnCloseQueryThenOnCloseDecides) {
    struct Case {
        bool CanClose;
        TCloseAction Action;
        bool VisibleAfter;
        bool FreedAfter;
    };
    // Cases: a refused query keeps the form shown; with the query allowed, caHide hides it, caNone
    // keeps it and caFree frees it.
    for (const Case& C : {Case{false, caHide, true, false}, Case{true, caHide, false, false},
                          Case{true, caNone, true, false}, Case{true, caFree, false, true}}) {
        auto* Form = new TForm(nullptr);
        Form->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = C.CanClose; };
        Form->OnClose = [&](TObject*, TCloseAction& Action) { Action = C.Action; };
        Form->Show();
        // Whether the form was freed is told by the screen's form count, since the pointer cannot
        // be read after a free.
        const int Before = Screen->FormCount();
        Form->Close();
        // The count is read after ProcessMessages, so a free that waits on the queue is counted
        // too.
        Application->ProcessMessages();
        const bool Freed = Screen->FormCount() == Before - 1;
        EXPECT_EQ(Freed, C.FreedAfter) << static_cast<int>(C.Action);
        if (!Freed) {
            EXPECT_EQ(Form->Visible(), C.VisibleAfter) << static_cast<int>(C.Action);
            // A form the close did not free is deleted here; a freed one is left alone.
            delete Form;
        }
    }
}

TEST(Forms, ShowModalReturnsTheResultOfTheButtonThatEndedIt) {
    auto* Owner = new TForm(nullptr);
    // Owner owns Dialog and through it every button and edit, so deleting Owner at the end frees
    // them all.
    auto* Dialog = new TForm(Owner);
    Dialog->SetPosition(poMainFormCenter);
    auto* Ok = new TBitBtn(Dialog);
    Ok->SetParent(Dialog);
    // bkOK gives the caption and a result of mrOk, which the click in OnShow makes ShowModal
    // return.
    Ok->SetKind(bkOK);
    EXPECT_EQ(Ok->Caption(), "OK");
    bool ShownModal = false;
    Dialog->OnShow = [&](TObject*) {
        // fsModal is already set while OnShow runs inside ShowModal.
        ShownModal = Dialog->FormState().Contains(fsModal);
        Click(Ok);
    };
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    EXPECT_TRUE(ShownModal);
    EXPECT_FALSE(Dialog->Visible());

    // Enter in an edit presses the default button; Escape the cancel one.
    auto* Edit = new TEdit(Dialog);
    Edit->SetParent(Dialog);
    Edit->SetTop(40);
    auto* Cancel = new TBitBtn(Dialog);
    Cancel->SetParent(Dialog);
    Cancel->SetTop(80);
    Cancel->SetKind(bkCancel);
    for (auto [Key, Expected] :
         {std::pair{Qt::Key_Return, mrOk}, std::pair{Qt::Key_Escape, mrCancel}}) {
        // Key is copied into the capture because a lambda cannot capture a structured binding
        // before C++20.
        Dialog->OnShow = [&, Key = Key](TObject*) { TypeKey(Edit->Widget(), Key); };
        EXPECT_EQ(Dialog->ShowModal(), Expected);
    }

    Dialog->OnShow = nullptr;
    Dialog->Show();
    // ShowModal on a form that is already visible is refused with EInvalidOperation.
    EXPECT_THROW(Dialog->ShowModal(), EInvalidOperation);
    delete Owner;
}

TEST(Forms, PlacementKeepsTheNormalRectangleWhileMaximised) {
    auto* Form = new TForm(nullptr);
    Form->SetBounds(100, 120, 400, 300);
    Form->Show();
    TWindowPlacement P;
    ASSERT_TRUE(GetWindowPlacement(Form, &P));
    EXPECT_EQ(P.showCmd, static_cast<unsigned>(SW_SHOWNORMAL));
    EXPECT_EQ(P.rcNormalPosition, Rect(100, 120, 500, 420));

    // Maximising changes showCmd but leaves the normal rectangle at 100,120 to 500,420.
    Form->SetWindowState(wsMaximized);
    Application->ProcessMessages();
    ASSERT_TRUE(GetWindowPlacement(Form, &P));
    EXPECT_EQ(P.showCmd, static_cast<unsigned>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(P.rcNormalPosition, Rect(100, 120, 500, 420));

    P.showCmd = SW_SHOWNORMAL;
    P.rcNormalPosition = Rect(50, 60, 350, 260);
    // ptMaxPosition is stored and read back as given, -4,-4 here.
    P.ptMaxPosition = Point(-4, -4);
    ASSERT_TRUE(SetWindowPlacement(Form, &P));
    Application->ProcessMessages();
    // SW_SHOWNORMAL takes the form out of the maximised state and onto the new normal rectangle.
    EXPECT_EQ(Form->WindowState(), wsNormal);
    EXPECT_EQ(Form->BoundsRect(), Rect(50, 60, 350, 260));
    ASSERT_TRUE(GetWindowPlacement(Form, &P));
    EXPECT_EQ(P.ptMaxPosition, Point(-4, -4));
    delete Form;

    // A hidden window takes the placement without being shown.
    auto* Hidden = new TForm(nullptr);
    TWindowPlacement H;
    H.showCmd = SW_HIDE;
    H.rcNormalPosition = Rect(10, 20, 210, 170);
    ASSERT_TRUE(SetWindowPlacement(Hidden, &H));
    EXPECT_FALSE(Hidden->Visible());
    // The hidden form's bounds are the rectangle's edges: 200 wide and 150 high at 10,20.
    EXPECT_EQ(Hidden->BoundsRect(), Rect(10, 20, 210, 170));
    delete Hidden;
}

TEST(Forms, ConstraintsKeepTheMinimumSize) {
    auto* Form = new TForm(nullptr);
    Form->Constraints()->SetMinWidth(750);
    Form->Constraints()->SetMinHeight(515);
    Form->SetBounds(0, 0, 300, 200);
    // 300 by 200 is raised to the 750 by 515 minimum; larger sizes pass unchanged.
    EXPECT_EQ(Form->Width(), 750);
    EXPECT_EQ(Form->Height(), 515);
    Form->SetBounds(0, 0, 900, 600);
    EXPECT_EQ(Form->Width(), 900);
    delete Form;
}

TEST(Forms, AlignAndAnchorsFollowTheParentsSize) {
    auto* Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    auto* Top = new TPanel(Form);
    Top->SetParent(Form);
    Top->SetHeight(30);
    Top->SetAlign(alTop);
    auto* Bottom = new TPanel(Form);
    Bottom->SetParent(Form);
    Bottom->SetHeight(20);
    // Top takes the first 30 pixels, Bottom the last 20 of 300, and the alClient panel the 250
    // between them.
    Bottom->SetAlign(alBottom);
    auto* Client = new TPanel(Form);
    Client->SetParent(Form);
    Client->SetAlign(alClient);
    auto* Corner = new TButton(Client);
    Corner->SetParent(Client);
    Corner->SetBounds(300, 200, 75, 25);
    // Right and bottom anchors keep the distances to the client's right and bottom edges.
    Corner->SetAnchors({akRight, akBottom});
    auto* Wide = new TEdit(Client);
    Wide->SetParent(Client);
    Wide->SetBounds(10, 10, 200, 21);
    Wide->SetAnchors({akLeft, akTop, akRight});

    EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 400, 30));
    EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 280, 400, 300));
    EXPECT_EQ(Client->BoundsRect(), Rect(0, 30, 400, 280));

    Form->SetBounds(0, 0, 500, 350);
    EXPECT_EQ(Client->BoundsRect(), Rect(0, 30, 500, 330));
    // The client grew 100 wider and 50 higher, so Corner moves from 300,200 to 400,250 at the same
    // 75 by 25 size.
    EXPECT_EQ(Corner->BoundsRect(), Rect(400, 250, 475, 275));
    // Anchored left and right, Wide keeps its left edge and grows by the same 100, so its right
    // edge goes from 210 to 310.
    EXPECT_EQ(Wide->BoundsRect(), Rect(10, 10, 310, 31));
    Form->SetBounds(0, 0, 400, 300);
    // Shrinking back returns Corner exactly to where it started.
    EXPECT_EQ(Corner->BoundsRect(), Rect(300, 200, 375, 225));
    delete Form;
}

TEST(Forms, MainMenuItemsClickAndTakeClientSpace) {
    auto* Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    auto* Menu = new TMainMenu(Form);
    auto* File = new TMenuItem(Form);
    File->SetCaption("File");
    auto* Exit = new TMenuItem(Form);
    Exit->SetCaption("Exit");
    int Clicks = 0;
    Exit->OnClick = [&](TObject*) { ++Clicks; };
    Menu->Items()->Add(File);
    File->Add(Exit);
    // File holds one item, so inserting at index 5 is refused with EMenuError.
    EXPECT_THROW(File->Insert(5, new TMenuItem(Form)), EMenuError);
    Form->SetMenu(Menu);
    Form->Show();
    // The menu bar takes part of the form's height from its client area.
    EXPECT_LT(Form->ClientHeight(), 300);

    // The Qt menu bar is reached directly to trigger the Exit action as a user's pick would.
    auto* Bar = static_cast<QMenuBar*>(Menu->MenuBarWidget());
    QMenu* FileMenu = Bar->actions().at(0)->menu();
    ASSERT_NE(FileMenu, nullptr);
    FileMenu->actions().at(0)->trigger();
    EXPECT_EQ(Clicks, 1);
    delete Form;
}

TEST(Forms, ScreenAndCommandLine) {
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GT(Screen->PixelsPerInch(), 0);
    // OverrideSize is seen alike by GetSystemMetrics and by Screen.
    Screen->OverrideSize(1920, 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(Screen->Height(), 1080);
    Screen->OverrideSize(0, 0);

    EXPECT_FALSE(ParamStr(0).empty());
    SetCommandLine({"/opt/beaconmill/beaconmill", "/debug", "-x"});
    // ParamCount leaves out the program path, so the two switches count 2.
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(1), "/debug");
    // An index past the last argument gives an empty string, not an error.
    EXPECT_EQ(ParamStr(3), "");
}

TEST(Forms, NumbersKeepTheirDotAfterTheGuiStarts) {
    Application->Initialize();
    // Starting the GUI must leave LC_NUMERIC at C, so printf still writes 1.5 with a dot.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char Buffer[16];
    std::snprintf(Buffer, sizeof Buffer, "%.1f", 1.5);
    EXPECT_STREQ(Buffer, "1.5");
}

TEST(Forms, ScreenshotOfASampleForm) {
    auto* Form = new TForm(nullptr);
    Form->SetCaption("Beacon Mill");
    Form->SetBounds(0, 0, 420, 260);
    auto* Label = new TLabel(Form);
    Label->SetParent(Form);
    Label->SetBounds(16, 16, 120, 17);
    Label->SetCaption("Scheduled Run Time");
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(16, 40, 180, 21);
    Edit->SetText("smtp.example.com");
    auto* Button = new TButton(Form);
    Button->SetParent(Form);
    Button->SetBounds(16, 72, 150, 25);
    Button->SetCaption("Run Daily Alerts Now");
    auto* Memo = new TMemo(Form);
    Memo->SetParent(Form);
    Memo->SetBounds(210, 16, 190, 220);
    Memo->Lines()->Add("Generated alerts: 0, Emailed alerts: 0");
    Form->Show();
    Application->ProcessMessages();

    const std::filesystem::path File =
        std::filesystem::path(::testing::TempDir()) / "beaconmill_sample_form.png";
    // Any old file is removed first, so the load below can only see this run's image.
    std::filesystem::remove(File);
    ASSERT_TRUE(Form->Widget()->grab().save(QString::fromStdString(File.string()), "PNG"));
    const QImage Shot(QString::fromStdString(File.string()));
    // The grabbed image matches the form's 420 by 260 bounds.
    EXPECT_EQ(Shot.width(), 420);
    EXPECT_EQ(Shot.height(), 260);
    delete Form;
}

} // namespace

namespace {

TEST(Controls, AControlAtTheEndOfTheIntRangeHoldsItsEdgesThere) {
    struct Case {
        int Left, Top, Width, Height;
        TAnchors Anchors;
        TRect Bounds;
    };
    // Each case pins the rectangle after clamping: an edge that would pass INT_MAX stops there, so
    // INT_MAX - 5 plus width 10 gives a right edge of INT_MAX, and a control placed at INT_MAX is
    // empty.
    const Case Cases[] = {
        {INT_MAX, INT_MAX, 10, 20, {akLeft, akTop}, Rect(INT_MAX, INT_MAX, INT_MAX, INT_MAX)},
        {INT_MAX - 5, 0, 10, 20, {akLeft, akTop}, Rect(INT_MAX - 5, 0, INT_MAX, 20)},
        {INT_MAX, 0, 10, 20, {akRight, akBottom}, Rect(INT_MAX, 0, INT_MAX, 20)},
        {0, INT_MAX, 10, 20, {akLeft, akRight, akTop, akBottom}, Rect(0, INT_MAX, 10, INT_MAX)},
        {INT_MIN,
         INT_MIN,
         10,
         20,
         {akLeft, akTop},
         Rect(INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 20)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Left << "," << C.Top);
        TForm Form(nullptr);
        Form.SetBounds(0, 0, 300, 200);
        auto* Child = new TPanel(&Form);
        Child->SetParent(&Form);
        Child->SetAnchors(C.Anchors);
        Child->SetBounds(C.Left, C.Top, C.Width, C.Height);
        EXPECT_EQ(Child->BoundsRect(), C.Bounds);
        // An empty rectangle, as at INT_MAX, holds no point, so ControlAtPos finds nothing there.
        const bool Hit = C.Bounds.Left < C.Bounds.Right && C.Bounds.Top < C.Bounds.Bottom;
        EXPECT_EQ(Form.ControlAtPos(Point(C.Left, C.Top), true), Hit ? Child : nullptr);
        // The parent growing and shrinking moves or sizes it by the anchors
        // without losing its size to the held edge.
        Form.SetBounds(0, 0, 400, 300);
        Form.SetBounds(0, 0, 300, 200);
        // Growing and shrinking the parent leaves the width and height that were set, even where
        // the held edge clipped the rectangle.
        EXPECT_EQ(Child->Width(), C.Width);
        EXPECT_EQ(Child->Height(), C.Height);
    }
    // A right-aligned label sized to its text keeps its right edge where
    // it was, even when that edge lies past the int range.
    TForm Form(nullptr);
    auto* Label = new TLabel(&Form);
    Label->SetParent(&Form);
    Label->SetAlignment(taRightJustify);
    Label->SetCaption("W");
    const int Narrow = Label->Width();
    ASSERT_GT(Narrow, 2);
    Label->SetLeft(INT_MAX - 2);
    Label->SetCaption("Wider text");
    EXPECT_GT(Label->Width(), Narrow);
    // Left is computed in long long because the right edge, INT_MAX - 2 plus the narrow width,
    // lies past the int range; the wider text moves Left back by the width it gained.
    EXPECT_EQ(Label->Left(), static_cast<long long>(INT_MAX) - 2 + Narrow - Label->Width());
    Label->SetCaption("W");
    // Going back to the old text puts Left back at INT_MAX - 2.
    EXPECT_EQ(Label->Left(), INT_MAX - 2);
}

TEST(Controls, AFreedWindowedChildLeavesItsParentsTabOrder) {
    TForm Form(nullptr);
    auto* First = new TPanel(&Form);
    First->SetParent(&Form);
    auto* Freed = new TPanel(&Form);
    Freed->SetParent(&Form);
    // Deleting the child takes it out of the parent's tab order list.
    delete Freed;

    std::vector<TWinControl*> Order;
    Form.GetTabOrderList(Order);
    EXPECT_EQ(Order, (std::vector<TWinControl*>{First}));
    // The parent goes on working with its tab order after the child is gone.
    auto* Later = new TPanel(&Form);
    Later->SetParent(&Form);
    // The new panel takes tab order 1, after First's 0, with no gap left by the freed one.
    EXPECT_EQ(Later->TabOrder(), 1);
}

// A control put inside one it holds is refused, naming both, and the two
// stay where they were: the form, its controls and their windows go on
// working.
TEST(Controls, AControlCannotBePutInsideOneItHolds) {
    TForm Form(nullptr);
    Form.SetBounds(10, 10, 300, 200);
    auto* Outer = new TPanel(&Form);
    Outer->SetName("Outer");
    Outer->SetParent(&Form);
    auto* Inner = new TPanel(&Form);
    Inner->SetName("Inner");
    Inner->SetParent(Outer);
    auto* Deepest = new TPanel(&Form);
    Deepest->SetName("Deepest");
    Deepest->SetParent(Inner);
    Form.Show();
    // Both a direct child and a grandchild of Outer are tried as its new parent.
    for (TWinControl* Holder : {Inner, Deepest}) {
        SCOPED_TRACE(Holder->Name().c_str());
        try {
            Outer->SetParent(Holder);
            ADD_FAILURE() << "taken";
        } catch (const EInvalidOperation& E) {
            // The message names the would-be parent first and Outer second.
            EXPECT_EQ(E.Message, "Control '" + Holder->Name() + "' lies inside 'Outer' and cannot be its parent");
        }
        EXPECT_EQ(Outer->Parent(), &Form);
        EXPECT_EQ(Inner->Parent(), Outer);
        EXPECT_EQ(Deepest->Parent(), Inner);
        EXPECT_EQ(GetParentForm(Deepest), &Form);
        // The Qt widget tree is unchanged too: Outer's widget still sits in the form's client
        // widget.
        EXPECT_EQ(Outer->Widget()->parentWidget(), Form.ClientWidget());
    }
    // Moved out of it first, it may go there.
    Inner->SetParent(&Form);
    Outer->SetParent(Inner);
    EXPECT_EQ(GetParentForm(Outer), &Form);
}

} // namespace

namespace {

TEST(Forms, AnExitHandlerThatTakesTheFocusBackIsAskedOnce) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 100);
    auto* Kept = new TEdit(&Form);
    Kept->SetParent(&Form);
    auto* Other = new TEdit(&Form);
    Other->SetParent(&Form);
    Form.Show();
    Kept->SetFocus();
    int Exits = 0;
    // The handler refocuses Kept from inside its own exit; the count shows it is not asked again
    // for that refocus.
    Kept->OnExit = [&](TObject*) {
        ++Exits;
        Kept->SetFocus();
    };

    Other->SetFocus();

    EXPECT_EQ(Exits, 1);
    EXPECT_EQ(Form.ActiveControl(), Kept);
}

} // namespace

namespace {

TEST(Forms, AControlMadeActiveBeforeItsFormAppearsIsTheOnlyOneToEnter) {
    // Made active before the show, or by the form's own show handler.
    for (const bool InOnShow : {false, true}) {
        TForm Form(nullptr);
        Form.SetBounds(0, 0, 200, 100);
        std::vector<std::string> Events;
        std::vector<TEdit*> Edits;
        for (const char* Name : {"First", "Second"}) {
            auto* Edit = new TEdit(&Form);
            Edit->SetParent(&Form);
            Edit->SetTop(static_cast<int>(Edits.size()) * 30);
            Edit->OnEnter = [&Events, Name](TObject*) { Events.push_back(Name + std::string(" enter")); };
            Edit->OnExit = [&Events, Name](TObject*) { Events.push_back(Name + std::string(" exit")); };
            Edits.push_back(Edit);
        }
        if (InOnShow)
            Form.OnShow = [&](TObject*) { Form.SetActiveControl(Edits[1]); };
        else
            Form.SetActiveControl(Edits[1]);
        ShowActive(Form);
        Application->ProcessMessages();
        EXPECT_EQ(Form.ActiveControl(), Edits[1]) << InOnShow;
        EXPECT_TRUE(Edits[1]->Focused()) << InOnShow;
        // Only Second enters; First is never entered, so no exit is logged for it either.
        EXPECT_EQ(Events, (std::vector<std::string>{"Second enter"})) << InOnShow;
        Form.OnShow = nullptr;
        // Events and Edits are declared after Form and so are destroyed before it; the handlers
        // are cleared so the form's destruction cannot write to them.
        for (TEdit* Edit : Edits)
            Edit->OnEnter = Edit->OnExit = nullptr;
    }
}

} // namespace

namespace {

// Takes the focus when clicked, as a grid does.
class TFocusOnClickBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    // The focus is taken before the base handler runs, and only when it is not already held and
    // the control can take it.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        if (!Focused() && CanFocus()) SetFocus();
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }
};

// An exit handler that takes the focus back while the operator clicks
// another control: the clicked control never entered, so it never exits,
// and every control's exits and enters pair.
TEST(Forms, EnterAndExitPairWhenAnExitHandlerTakesTheFocusBackFromAClick) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 120);
    std::vector<std::string> Events;
    // Parents a control on the form and hooks its enter and exit into Events under the given name.
    const auto Log = [&](TWinControl* C, const char* Name) {
        C->SetParent(&Form);
        C->OnEnter = [&Events, Name](TObject*) { Events.push_back(Name + std::string(" enter")); };
        C->OnExit = [&Events, Name](TObject*) { Events.push_back(Name + std::string(" exit")); };
    };
    auto* Kept = new TEdit(&Form);
    Log(Kept, "Kept");
    auto* Clicked = new TFocusOnClickBox(&Form);
    Log(Clicked, "Clicked");
    Clicked->SetBounds(0, 40, 100, 60);
    ShowActive(Form);
    Application->ProcessMessages();
    Kept->SetFocus();
    Events.clear();
    // The logging handler is kept so the refocusing one can call it, and so it can be put back
    // later.
    const auto ExitLogged = Kept->OnExit;
    Kept->OnExit = [&](TObject* Sender) {
        ExitLogged(Sender);
        Kept->SetFocus();
    };

    Click(Clicked);
    // Kept exits, takes the focus back and enters again; Clicked never entered, so it never exits.
    EXPECT_EQ(Events, (std::vector<std::string>{"Kept exit", "Kept enter"}));
    EXPECT_EQ(Form.ActiveControl(), Kept);
    EXPECT_TRUE(Kept->Focused());

    // Once the handler lets go, the next click moves the focus as usual.
    Kept->OnExit = ExitLogged;
    Events.clear();
    Click(Clicked);
    EXPECT_EQ(Events, (std::vector<std::string>{"Kept exit", "Clicked enter"}));
    EXPECT_EQ(Form.ActiveControl(), Clicked);
    // Events is destroyed before Form, so the handlers that write to it are cleared first.
    Kept->OnEnter = Kept->OnExit = Clicked->OnEnter = Clicked->OnExit = nullptr;
}

// An exit handler that raises stops the focus change a click starts: the
// control keeps the focus and stays entered, the clicked one never enters,
// and the error goes to the application's error display.
TEST(Forms, AnExitHandlerThatRaisesKeepsTheFocusWhereItWas) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 120);
    std::vector<std::string> Events;
    auto* Kept = new TEdit(&Form);
    Kept->SetParent(&Form);
    auto* Clicked = new TFocusOnClickBox(&Form);
    Clicked->SetParent(&Form);
    Clicked->SetBounds(0, 40, 100, 60);
    Clicked->OnEnter = [&](TObject*) { Events.push_back("Clicked enter"); };
    ShowActive(Form);
    Application->ProcessMessages();
    Kept->SetFocus();
    bool Refuse = true;
    Kept->OnExit = [&](TObject*) {
        Events.push_back("Kept exit");
        if (Refuse) throw Exception("Finish the entry first");
    };
    std::vector<AnsiString> Errors;
    // The exception reaches OnException instead of a message box, where it is collected.
    Application->OnException = [&](TObject*, const Exception& E) { Errors.push_back(E.Message); };

    Click(Clicked);
    EXPECT_EQ(Errors, std::vector<AnsiString>{"Finish the entry first"});
    // The refused exit leaves Clicked without an enter.
    EXPECT_EQ(Events, std::vector<std::string>{"Kept exit"});
    EXPECT_EQ(Form.ActiveControl(), Kept);
    EXPECT_TRUE(Kept->Focused());
    // Typing lands in Kept, so the focus is really there and not only in ActiveControl.
    TypeText(QApplication::focusWidget(), "x");
    EXPECT_EQ(Kept->Text(), "x");

    // Still entered, it exits once the handler lets the focus go.
    Refuse = false;
    Events.clear();
    Click(Clicked);
    EXPECT_EQ(Events, (std::vector<std::string>{"Kept exit", "Clicked enter"}));
    EXPECT_EQ(Form.ActiveControl(), Clicked);
    // The second click raised nothing, so the count stays at one.
    EXPECT_EQ(Errors.size(), 1u);
    Application->OnException = nullptr;
    Kept->OnExit = Clicked->OnEnter = nullptr;
}

// A control hidden or disabled with the focus inside gives the focus up, and
// the controls it leaves exit, also where no other control can take it.
TEST(Forms, HidingOrDisablingTheFocusedControlExitsIt) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 120);
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(0, 0, 150, 60);
    auto* Edit = new TEdit(&Form);
    // The edit sits inside the panel, so hiding or disabling either one takes the focus from the
    // edit.
    Edit->SetParent(Panel);
    Edit->SetBounds(5, 5, 100, 24);
    std::vector<std::string> Events;
    Edit->OnExit = [&](TObject*) { Events.push_back("Edit exit"); };
    Panel->OnExit = [&](TObject*) { Events.push_back("Panel exit"); };
    ShowActive(Form);
    struct Case {
        const char* What;
        TWinControl* Off;
        bool Hide;
    };
    for (const Case& C :
         {Case{"the edit hidden", Edit, true}, Case{"the edit disabled", Edit, false},
          Case{"its panel hidden", Panel, true}, Case{"its panel disabled", Panel, false}}) {
        SCOPED_TRACE(C.What);
        Edit->SetFocus();
        Application->ProcessMessages();
        Events.clear();
        if (C.Hide)
            C.Off->Hide();
        else
            C.Off->SetEnabled(false);
        // The edit exits and then its panel, and no control is left active, in all four cases.
        EXPECT_EQ(Events, (std::vector<std::string>{"Edit exit", "Panel exit"}));
        EXPECT_EQ(Form.ActiveControl(), nullptr);
        // Both are shown and enabled again so that the next case starts from the same state.
        C.Off->Show();
        C.Off->SetEnabled(true);
    }
}

// The screen's pixels per inch change while the program runs: a form
// whose handler fails as it is scaled has the failure shown, and the other
// forms are scaled all the same.
TEST(Forms, AHandlerFailingAsTheScreenRescalesIsShownAndTheOtherFormsScale) {
    EnsureQtApplication();
    QScreen* Display = QGuiApplication::primaryScreen();
    ASSERT_NE(Display, nullptr);
    // The current DPI is kept so the last emit can put the scale back.
    const qreal Dpi = Display->logicalDotsPerInchY();
    std::vector<AnsiString> Shown;
    Application->OnException = [&Shown](TObject*, const Exception& E) { Shown.push_back(E.Message); };
    TForm First(nullptr), Second(nullptr);
    First.SetBounds(10, 10, 300, 200);
    Second.SetBounds(20, 20, 300, 200);
    First.Show();
    Second.Show();
    QApplication::processEvents();
    const int SecondWidth = Second.ClientWidth();
    int Left = 1;
    // Left counts down so only the first resize throws: 1 passes the test and becomes 0, and after
    // that nothing is thrown.
    First.OnResize = [&Left](TObject*) {
        if (Left-- > 0) throw Exception("resize failed");
    };
    // The signal is emitted directly to change the scale; at twice the DPI, Second's client width
    // doubles.
    emit Display->logicalDotsPerInchChanged(Dpi * 2);
    EXPECT_EQ(Shown, std::vector<AnsiString>{"resize failed"});
    // Second still scaled although First's handler threw during the same change.
    EXPECT_EQ(Second.ClientWidth(), SecondWidth * 2);
    First.OnResize = nullptr;
    emit Display->logicalDotsPerInchChanged(Dpi);
    EXPECT_EQ(Second.ClientWidth(), SecondWidth);
    // Application is shared, so its exception handler is cleared.
    Application->OnException = nullptr;
}

} // namespace
