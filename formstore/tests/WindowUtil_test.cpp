/*
 * Tests the window helpers against a GUI layer whose screen is fixed at 1000x800 for each test and
 * restored afterwards. Most tests build forms or controls, call one helper, and compare geometry,
 * visibility, delivered messages or recorded message boxes. The instance tests fork children that
 * play other processes, with XDG_RUNTIME_DIR pointed at a fresh temporary directory, while the
 * parent pumps its message loop so it can answer them. The Delay tests install a manual clock and
 * timer service, and move time from a message handler that posts itself one step at a time.
 */
#include "formstore/WindowUtil.h"

#include "formstore/DrawUtil.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TimerService.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace formstore;

namespace {

class WindowUtil : public ::testing::Test {
protected:
    // Fixing the screen at 1000x800 makes every expected coordinate below an exact number.
    void SetUp() override {
        Application->Initialize();
        Screen->OverrideSize(1000, 800);
    }
    void TearDown() override {
        Screen->OverrideSize(0, 0);
        // Draining the queue here keeps messages posted by one test from reaching the next.
        Application->ProcessMessages();
    }
};

// Worked case: 200x100 on 1000x800 gives ((1000-200)/2, (800-100)/2) = (400, 350). A side wider or
// taller than the screen puts that edge at 0 instead of a negative offset, and the size is never
// changed.
TEST_F(WindowUtil, CenterWindowKeepsTheWindowOnTheScreen) {
    const struct {
        int Width, Height;
        TPoint Expected;
    } Cases[] = {
        {200, 100, {400, 350}},
        {1000, 800, {0, 0}},
        {1200, 900, {0, 0}}, // larger than the screen: left and top at 0
        {1200, 100, {0, 350}},
    };
    TForm Form(nullptr);
    for (const auto& Case : Cases) {
        // Starting each case at (7, 9) shows that the result does not depend on the old position.
        Form.SetBounds(7, 9, Case.Width, Case.Height);
        CenterWindow(&Form);
        EXPECT_EQ(Form.BoundsRect().TopLeft(), Case.Expected) << Case.Width << "x" << Case.Height;
        EXPECT_EQ(Form.Width(), Case.Width);
        EXPECT_EQ(Form.Height(), Case.Height);
    }
}

// A parented control is centred in its parent's client area, and an oversized one is held at (0,
// 0). A form with no parent is centred on the screen: 300x200 gives (350, 300).
TEST_F(WindowUtil, CenterControlUsesTheParentsClientAreaOrTheScreen) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 300, 200);
    auto* Child = new TWinControl(&Form);
    Child->SetParent(&Form);
    // The client size is read rather than assumed because it can be smaller than the 300x200
    // bounds.
    const int ClientWidth = Form.ClientWidth();
    const int ClientHeight = Form.ClientHeight();

    Child->SetBounds(5, 5, 100, 50);
    CenterControl(Child);
    EXPECT_EQ(Child->BoundsRect().TopLeft(),
              Point((ClientWidth - 100) / 2, (ClientHeight - 50) / 2));
    Child->SetBounds(5, 5, 1000, 1000);
    CenterControl(Child);
    EXPECT_EQ(Child->BoundsRect().TopLeft(), Point(0, 0));

    CenterControl(&Form);
    EXPECT_EQ(Form.BoundsRect().TopLeft(), Point(350, 300));
}

// Both modes are checked: the guest is reparented and loses its border and border icons either
// way, and its visibility follows Show even though it was shown beforehand. With alNone it keeps
// its own bounds, (10, 20) sized 100x80, which is Rect(10, 20, 110, 100).
TEST_F(WindowUtil, MergeFormEmbedsTheFormWithoutBorder) {
    TForm Host(nullptr);
    Host.SetBounds(0, 0, 400, 300);
    for (const bool Show : {true, false}) {
        SCOPED_TRACE(Show);
        auto Guest = std::make_unique<TForm>(nullptr);
        Guest->SetBounds(10, 20, 100, 80);
        Guest->Show();
        MergeForm(&Host, Guest.get(), Show ? alClient : alNone, Show);
        EXPECT_EQ(Guest->Parent(), &Host);
        EXPECT_EQ(Guest->BorderStyle(), bsNone);
        EXPECT_TRUE(Guest->BorderIcons().Empty());
        EXPECT_EQ(Guest->Visible(), Show);
        if (Show) {
            EXPECT_EQ(Guest->Align(), alClient);
            EXPECT_EQ(Guest->BoundsRect(), Host.ClientRect());
        } else {
            EXPECT_EQ(Guest->BoundsRect(), Rect(10, 20, 110, 100));
        }
        // Detaching the guest before the unique_ptr frees it leaves the host with no controls, so
        // the next iteration starts from the same state.
        Guest->SetParent(nullptr);
        EXPECT_EQ(Host.ControlCount(), 0);
    }
}

TEST_F(WindowUtil, WorkAreaIsTheScreensUsablePart) {
    EXPECT_EQ(ScreenWorkArea(), Rect(0, 0, 1000, 800));
}

TEST_F(WindowUtil, ShowCommandsShowHideAndActivate) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 100);
    ShowWinNoAnimate(&Form, SW_SHOW);
    EXPECT_TRUE(Form.Visible());
    ShowWinNoAnimate(&Form, SW_HIDE);
    EXPECT_FALSE(Form.Visible());
    ActivateWindow(&Form);
    EXPECT_TRUE(Form.Visible());
    // A null window must be accepted without a crash; there is nothing else to check.
    ActivateWindow(nullptr);
}

// Another process is played by a child of this one, which looks for the
// instance and asks it to come to the front while this one handles its
// events.
class PrevInstance : public WindowUtil {
protected:
    void SetUp() override {
        WindowUtil::SetUp();
        // mkdtemp rewrites the template in place, so it has to be a writable array. Pointing
        // XDG_RUNTIME_DIR at the new directory keeps announcements from other runs out of the
        // search.
        char Template[] = "/tmp/beaconmill-runtime-XXXXXX";
        Runtime = ::mkdtemp(Template);
        const char* Old = std::getenv("XDG_RUNTIME_DIR");
        OldRuntime = Old ? std::optional<std::string>(Old) : std::nullopt;
        ::setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
    }
    void TearDown() override {
        // The old value is restored, or the variable removed, before the directory is deleted.
        if (OldRuntime)
            ::setenv("XDG_RUNTIME_DIR", OldRuntime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(Runtime);
        WindowUtil::TearDown();
    }

    // Runs Body in a child process while this one handles its events; the
    // child's exit status.
    static int InOtherProcess(const std::function<int()>& Body) {
        // The child leaves with _exit, so atexit handlers and the test framework's teardown never
        // run in it. The parent polls without blocking and pumps messages between polls, because
        // the child's requests are answered only by this process's message loop. Death by a signal
        // yields -1.
        const pid_t Child = ::fork();
        if (Child == 0) ::_exit(Body());
        int Status = 0;
        while (::waitpid(Child, &Status, WNOHANG) == 0)
            Application->ProcessMessages();
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    std::string Runtime;
    std::optional<std::string> OldRuntime;
};

TEST_F(PrevInstance, AnotherProcessFindsTheInstanceAndBringsItsFormBack) {
    TForm Form(nullptr);
    Form.SetCaption("Beacon Mill");
    Form.Show();
    Form.SetWindowState(wsMinimized);
    // The announcement lasts only while Instance is alive, so it is held until the test ends.
    const std::unique_ptr<TRunningInstance> Instance = AnnounceInstance(&Form);
    const pid_t Self = ::getpid();

    // This process is no previous instance of itself.
    EXPECT_EQ(FindPrevInstance("TForm", "Beacon Mill"), 0);

    // An empty class or title matches anything, but both empty find nothing. Each child exits 0
    // when its result matches the expectation.
    const struct {
        const char* Class;
        const char* Title;
        bool Found;
    } cases[] = {
        {"TForm", "Beacon Mill", true}, {"TForm", "", true},   {"", "Beacon Mill", true},
        {"TForm", "Other", false},      {"TOther", "", false}, {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InOtherProcess([&] {
                      return FindPrevInstance(c.Class, c.Title) == (c.Found ? Self : 0) ? 0 : 1;
                  }),
                  0)
            << c.Class << " / " << c.Title;

    // The activation runs in this process while InOtherProcess pumps messages, so the form's state
    // can be checked as soon as the child has exited. A non-matching search leaves it minimized.
    EXPECT_EQ(InOtherProcess([] { return ActivatePrevInstance("TOther", "") ? 1 : 0; }), 0);
    EXPECT_EQ(Form.WindowState(), wsMinimized);
    EXPECT_EQ(InOtherProcess([] { return ActivatePrevInstance("TForm", "Beacon Mill") ? 0 : 1; }),
              0);
    EXPECT_EQ(Form.WindowState(), wsNormal);
    EXPECT_TRUE(Form.Visible());
}

// The instance is found by the caption its main form has now, not the one
// it had when it announced itself.
TEST_F(PrevInstance, TheInstanceIsFoundByItsFormsCurrentCaption) {
    TForm Form(nullptr);
    Form.SetCaption("Beacon Mill");
    Form.Show();
    const auto Instance = AnnounceInstance(&Form);
    const pid_t Self = ::getpid();
    // Yields 1 when a child finds this process under the given title.
    const auto FoundAs = [&](const char* Title) {
        return InOtherProcess([&] { return FindPrevInstance("TForm", Title) == Self ? 1 : 0; });
    };
    EXPECT_EQ(FoundAs("Beacon Mill"), 1);
    // Each caption change is seen by the very next search. An empty title still matches by class,
    // whatever the caption is.
    for (const std::string Caption : {"Beacon Mill - alerts", "", "Beacon Mill"}) {
        Form.SetCaption(Caption);
        EXPECT_EQ(FoundAs("Beacon Mill - alerts"), Caption == "Beacon Mill - alerts") << Caption;
        EXPECT_EQ(FoundAs("Beacon Mill"), Caption == "Beacon Mill") << Caption;
        EXPECT_EQ(FoundAs(""), 1) << Caption; // by its class alone
    }
}

TEST_F(PrevInstance, AnInstanceThatEndedIsNotFound) {
    TForm Form(nullptr);
    Form.SetCaption("Beacon Mill");
    // The child announces itself and ends without clearing up, as a crash
    // does: its lock goes with it.
    EXPECT_EQ(InOtherProcess([&] {
                  new TRunningInstance("TForm", "Beacon Mill", [] {});
                  return 0;
              }),
              0);
    // The child has exited, so its announcement no longer counts even though its files were left
    // behind.
    EXPECT_EQ(FindPrevInstance("TForm", "Beacon Mill"), 0);
    EXPECT_FALSE(ActivatePrevInstance("TForm", "Beacon Mill"));
    // The search cleared the ended instance's files.
    EXPECT_TRUE(std::filesystem::is_empty(Runtime + "/beaconmill-instances"));

    // An ended instance is gone from the search at once.
    auto Instance = AnnounceInstance(&Form);
    // Destroying the object removes its files without waiting for a later search.
    Instance.reset();
    EXPECT_TRUE(std::filesystem::is_empty(Runtime + "/beaconmill-instances"));
}

// The first instance is a child stopped by SIGSTOP: it holds its
// announcement but handles no events. Callers beyond what its queue holds
// used to wait in connect for ever; now every caller answers false once
// the wait for an answer is over.
TEST_F(PrevInstance, AFrozenInstanceHoldsNoCallerPastTheDeadline) {
    const pid_t Frozen = ::fork();
    if (Frozen == 0) {
        new TRunningInstance("TForm", "Beacon Mill", [] {});
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int Status = 0;
    // WUNTRACED returns once the child has stopped, so its announcement exists before any caller
    // starts.
    ASSERT_EQ(::waitpid(Frozen, &Status, WUNTRACED), Frozen);
    ASSERT_TRUE(WIFSTOPPED(Status));

    constexpr int Callers = 10;
    std::vector<pid_t> Children;
    for (int I = 0; I < Callers; ++I) {
        const pid_t Caller = ::fork();
        // Exit status 0 means the caller answered false.
        if (Caller == 0) ::_exit(ActivatePrevInstance("TForm", "Beacon Mill") ? 1 : 0);
        Children.push_back(Caller);
    }
    // Each waits at most two seconds for the answer; a caller still waiting
    // well after that waits for ever.
    const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int Answered = 0;
    for (const pid_t Caller : Children) {
        int CallerStatus = 0;
        while (::waitpid(Caller, &CallerStatus, WNOHANG) == 0 &&
               std::chrono::steady_clock::now() < GiveUp)
            ::poll(nullptr, 0, 20);
        // Checking once more after the deadline keeps a caller that finished just then from being
        // killed. Killed callers are reaped but not counted as answered.
        if (std::chrono::steady_clock::now() >= GiveUp &&
            ::waitpid(Caller, &CallerStatus, WNOHANG) == 0) {
            ::kill(Caller, SIGKILL);
            ::waitpid(Caller, &CallerStatus, 0);
            continue;
        }
        EXPECT_TRUE(WIFEXITED(CallerStatus) && WEXITSTATUS(CallerStatus) == 0);
        ++Answered;
    }
    EXPECT_EQ(Answered, Callers);
    ::kill(Frozen, SIGKILL);
    ::waitpid(Frozen, &Status, 0);
}

// Posted: Form U+1(1), Form U+1(2), Other U+1(3), Form U+2(4), Form QUIT(7). Removing the first
// U+1 leaves 2, the U+2 goes with a null window, and the quit comes back with code 7. Other's
// messages are recorded with 100 added, so its 3 shows up as WM_USER+101.
TEST_F(WindowUtil, KillMessageTakesOnePostedMessageOutAndKeepsTheQuit) {
    TForm Form(nullptr);
    TForm Other(nullptr);
    std::vector<std::pair<unsigned, WPARAM>> Got;
    Form.WindowProc = [&](TMessage& Msg) {
        if (Msg.Msg >= WM_USER || Msg.Msg == WM_QUIT) Got.emplace_back(Msg.Msg, Msg.WParam);
    };
    Other.WindowProc = [&](TMessage& Msg) {
        if (Msg.Msg >= WM_USER) Got.emplace_back(Msg.Msg + 100, Msg.WParam);
    };
    PostMessage(&Form, WM_USER + 1, 1);
    PostMessage(&Form, WM_USER + 1, 2);
    PostMessage(&Other, WM_USER + 1, 3);
    PostMessage(&Form, WM_USER + 2, 4);
    PostMessage(&Form, WM_QUIT, 7);
    KillMessage(&Form, WM_USER + 1);   // the first of the two
    KillMessage(&Form, WM_USER + 3);   // none waiting
    KillMessage(nullptr, WM_USER + 2); // any window
    KillMessage(&Form, WM_QUIT);       // comes again, with its code
    Application->ProcessMessages();
    EXPECT_EQ(Got, (std::vector<std::pair<unsigned, WPARAM>>{
                       {WM_USER + 1, 2}, {WM_USER + 101, 3}, {WM_QUIT, 7}}));
}

// Four horizontal units equal one average character width and eight vertical units one height, so
// 40 units give 10*Base.X pixels and 3*Base.X pixels give 12 units.
TEST_F(WindowUtil, DialogUnitsFollowTheAverageCharacter) {
    TBitmap Bitmap;
    Bitmap.SetSize(1, 1);
    const TPoint Base = GetAveCharSize(Bitmap.Canvas());
    EXPECT_EQ(DialogUnitsToPixelsX(4), Base.X);
    EXPECT_EQ(DialogUnitsToPixelsY(8), Base.Y);
    EXPECT_EQ(DialogUnitsToPixelsX(40), 10 * Base.X);
    EXPECT_EQ(PixelsToDialogUnitsX(3 * Base.X), 12);
    EXPECT_EQ(PixelsToDialogUnitsY(2 * Base.Y), 16);
    // Pixel sizes past the int range stop at its ends; the way back to
    // dialog units does not overflow; a part unit goes toward 0.
    ASSERT_GE(Base.X, 4);
    ASSERT_GE(Base.Y, 8);
    const struct {
        int (*Convert)(int);
        int Value;
        long long Expected;
    } Ends[] = {
        {DialogUnitsToPixelsX, INT_MAX, INT_MAX},
        {DialogUnitsToPixelsY, INT_MIN, INT_MIN},
        {PixelsToDialogUnitsX, INT_MIN, 4LL * INT_MIN / Base.X},
        {PixelsToDialogUnitsY, INT_MAX, 8LL * INT_MAX / Base.Y},
        {PixelsToDialogUnitsX, Base.X - 1, 3},
        {DialogUnitsToPixelsX, -1, -(Base.X / 4)},
    };
    for (const auto& End : Ends)
        EXPECT_EQ(End.Convert(End.Value), End.Expected) << End.Value;
}

TEST_F(WindowUtil, MessageBoxesGoToTheApplication) {
    TMessageBoxRecorder Boxes;
    // The recorder returns these answers in order: the first to MsgBox and the second to MsgDlg.
    Boxes.Answers = {IDNO, mrCancel};
    EXPECT_EQ(MsgBox("Caption", "Text", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MsgDlg("Go on?", mtConfirmation, mbOKCancel, 0), mrCancel);
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "Text");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "Caption");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(Boxes.Boxes[1].Text, "Go on?");
}

TEST_F(WindowUtil, NotImplementedTellsTheUserAndAbortsSilently) {
    TMessageBoxRecorder Boxes;
    Screen->SetCursor(crHourGlass);
    // The helper resets the hourglass cursor, shows one information box and throws EAbort.
    EXPECT_THROW(NotImplemented(), EAbort);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "Функция не реализована");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "Information");
}

// Delay on a clock and timers that move only when the test's messages move
// them: each message handler runs an action and may post the next message.
class DelayTest : public WindowUtil {
protected:
    // Each WM_STEP runs the next action in Steps and posts another WM_STEP while any remain.
    // Handled counts the steps that have run.
    static constexpr unsigned WM_STEP = WM_USER + 11;

    void SetUp() override {
        WindowUtil::SetUp();
        Target = std::make_unique<TWinControl>(nullptr);
        Target->WindowProc = [this](TMessage& Msg) {
            if (Msg.Msg != WM_STEP) return;
            const std::size_t Step = Handled++;
            if (Step < Steps.size()) Steps[Step]();
            if (Handled < Steps.size()) PostMessage(Target.get(), WM_STEP);
        };
    }
    void TearDown() override {
        Target.reset();
        WindowUtil::TearDown();
    }

    void Run(int MSecs) {
        PostMessage(Target.get(), WM_STEP);
        Delay(MSecs);
        // This records how many steps ran before Delay returned, because later posted steps stay
        // queued.
        HandledAtReturn = Handled;
    }

    // Time comes before UseClock and Timers, which refer to it. Members are destroyed in reverse
    // order, so the scoped installs are undone before the objects they point at die.
    ManualClock Time{0.0, 1000};
    ScopedClock UseClock{Time};
    FakeTimerService Timers{&Time};
    ScopedTimerService UseTimers{Timers};
    std::unique_ptr<TWinControl> Target;
    std::vector<std::function<void()>> Steps;
    std::size_t Handled = 0;
    std::size_t HandledAtReturn = 0;
};

TEST_F(DelayTest, HandlesMessagesUntilItsTimeHasPassed) {
    // Advancing 40 and then 59 reaches 99, which is short of 100. The third step's 1 ms reaches
    // the deadline, so Delay returns after three steps and the 1000 ms step has not run by the
    // checks.
    Steps = {[&] { Timers.Advance(40); }, [&] { Timers.Advance(59); }, [&] { Timers.Advance(1); },
             [&] { Timers.Advance(1000); }};
    Run(100);
    EXPECT_EQ(HandledAtReturn, 3u);
    EXPECT_EQ(Time.TickCount(), 1100u);
    EXPECT_EQ(Timers.Count(), 0); // its wake-up timer is gone
}

TEST_F(DelayTest, AWrapOfTheTickCounterEndsTheWait) {
    // This count is 16 ticks below the wrap, so a 100 ms deadline lies past it. The first step
    // jumps the count to 5, which ends the wait after one step, without the 1000 ms advance.
    Time.SetTickCount(0xFFFFFFF0u);
    Steps = {[&] { Time.SetTickCount(5); }, [&] { Timers.Advance(1000); }};
    Run(100);
    EXPECT_EQ(HandledAtReturn, 1u);
}

} // namespace
