/*
 * Exercises TFsWindowHook, a component that puts itself in front of a windowed control's
 * WindowProc and calls its BeforeMessage and AfterMessage handlers around the control's own
 * procedure. Each fixture builds a control whose procedure logs a few probe messages, attaches
 * hooks with SetWinControl or SetActive, sends messages with Perform and compares the log it gets
 * with the one it expects. The expected logs set the rules: the hook attached last runs first in
 * both phases, a handled before-handler ends the message except for WM_DESTROY, WM_QUIT skips the
 * before-phase, and handler exceptions go to Application->OnException instead of out of Perform.
 * Re-hooking after WM_DESTROY and releasing a control that a hook has left both wait for
 * Application->ProcessMessages, so tests pump the queue at those points before checking. Stream
 * tests check that a hook on its owner form is written as IsForm = True instead of as a WinControl
 * reference, and that it is read back onto the form it lands in.
 */
#include "formstore/WindowHook.h"

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/PublishedProps.h"
#include "platform/rtl/Streams.h"

#include "FormFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "platform/gui/Controls.h"
#include "platform/rtl/Exceptions.h"
#include <stdexcept>
#include "platform/gui/StdCtrls.h"
#include "platform/classes/TypInfo.h"
#include <algorithm>
#include "platform/gui/tests/GuiTestSupport.h"

using namespace formstore;

namespace {

// An application-defined number above WM_USER, used here only as a probe, so every log entry it
// causes comes from the test's own procedure and hooks.
constexpr unsigned WM_PROBE = WM_USER + 7;

// Fixture around a bare, parentless TWinControl whose WindowProc is replaced outright, so every
// message, the probe included, ends in the logging lambda and answers 42.
class WindowHook : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Control = std::make_unique<TWinControl>(nullptr);
        // The control's own procedure, as the hooks find it.
        Control->WindowProc = [this](TMessage& Msg) {
            // The "proc" entry marks where the control's own procedure ran relative to the hooks'
            // entries.
            Log.push_back("proc");
            // 42 is the value the tests expect back from Perform whenever the procedure ran and no
            // handler changed it.
            Msg.Result = 42;
        };
        // Handler exceptions land here instead of leaving Perform, so they appear in the same log,
        // as "error: <message>", at the point in the message where they were thrown.
        Application->OnException = [this](TObject*, const Exception& E) {
            Log.push_back("error: " + E.Message);
        };
    }
    void TearDown() override {
        // OnException is cleared first so nothing reported later writes into this fixture's log.
        Application->OnException = nullptr;
        // Hooks are freed while the control they are on still exists; the control goes next, and
        // the final pump runs any work the hooks left queued.
        Hooks.clear();
        Control.reset();
        Application->ProcessMessages();
    }

    // A hook on the control that logs "<Name>:before" and "<Name>:after";
    // HandleBefore makes its before-handler set Handled.
    TFsWindowHook* AddHook(const std::string& Name, bool HandleBefore = false) {
        // Ownerless, so the Hooks vector is the only thing that frees it.
        auto Hook = std::make_unique<TFsWindowHook>(nullptr);
        // Name and HandleBefore are captured by value, so each hook keeps its own label after
        // AddHook returns; Handled is written on every call, so false is written too when
        // HandleBefore is false.
        Hook->BeforeMessage = [this, Name, HandleBefore](TObject*, TMessage&, bool& Handled) {
            Log.push_back(Name + ":before");
            Handled = HandleBefore;
        };
        Hook->AfterMessage = [this, Name](TObject*, TMessage&, bool&) {
            Log.push_back(Name + ":after");
        };
        // Attaching puts this hook in front of whatever procedure the control has, including hooks
        // attached earlier, which is why later hooks run first.
        Hook->SetWinControl(Control.get());
        // The hook is moved into Hooks before its address is returned, so the raw pointer stays
        // valid until TearDown clears the vector.
        Hooks.push_back(std::move(Hook));
        return Hooks.back().get();
    }

    std::vector<std::string> Send(unsigned Msg) {
        // Clearing first makes the returned copy hold only what this one message caused.
        Log.clear();
        Control->Perform(Msg);
        return Log;
    }

    // Held by unique_ptr so a test can free it with reset and check how an attached hook reacts.
    std::unique_ptr<TWinControl> Control;
    std::vector<std::unique_ptr<TFsWindowHook>> Hooks;
    // Shared by the procedure, both handlers of every hook and OnException, so their relative
    // order is visible.
    std::vector<std::string> Log;
};

using Lines = std::vector<std::string>;

TEST_F(WindowHook, TheLastAttachedHookSeesEachMessageFirst) {
    AddHook("first");
    AddHook("second");
    // Before-phase runs last-attached first, then the procedure, then the after-phase, again
    // last-attached first.
    EXPECT_EQ(Send(WM_PROBE),
              (Lines{"second:before", "first:before", "proc", "second:after", "first:after"}));
    // Handlers that only log leave the procedure's 42 as Perform's answer.
    EXPECT_EQ(Control->Perform(WM_PROBE), 42);
    EXPECT_EQ(Hooks[0]->WinControl(), Control.get());
}

// With the second hook handling, the first hook's before, the procedure and all after-handlers are
// skipped for an ordinary message.
TEST_F(WindowHook, HandledBeforeStopsEverythingButTheDestroyProcedure) {
    AddHook("first");
    AddHook("second", true);
    EXPECT_EQ(Send(WM_PROBE), (Lines{"second:before"}));
    // For WM_DESTROY the first hook's before-handler is still skipped, but the procedure and both
    // after-handlers run.
    EXPECT_EQ(Send(WM_DESTROY), (Lines{"second:before", "proc", "second:after", "first:after"}));
}

TEST_F(WindowHook, QuitReachesOnlyTheAfterHandlers) {
    AddHook("first");
    AddHook("second", true);
    // The second hook would handle the message, but its before-handler never runs for WM_QUIT, so
    // nothing stops the procedure or the after-phase.
    EXPECT_EQ(Send(WM_QUIT), (Lines{"proc", "second:after", "first:after"}));
}

TEST_F(WindowHook, DestroyUnhooksAndTheControlIsHookedAgainLater) {
    AddHook("only");
    // The result is ignored; what matters is that WM_DESTROY takes the hook off the control.
    Send(WM_DESTROY);
    // Until the queue is pumped, the probe reaches only the control's procedure.
    EXPECT_EQ(Send(WM_PROBE), (Lines{"proc"}));
    Application->ProcessMessages();
    // Pumping ran the queued re-hook, so the same hook wraps the procedure again.
    EXPECT_EQ(Send(WM_PROBE), (Lines{"only:before", "proc", "only:after"}));
}

TEST_F(WindowHook, DetachingTheLastHookGivesTheProcedureBack) {
    TFsWindowHook* First = AddHook("first");
    TFsWindowHook* Second = AddHook("second");
    // Deactivating the first hook leaves the second one alone in front of the procedure.
    First->SetActive(false);
    EXPECT_EQ(Send(WM_PROBE), (Lines{"second:before", "proc", "second:after"}));
    // Clearing the control of the last attached hook gives the probe straight to the procedure.
    Second->SetWinControl(nullptr);
    EXPECT_EQ(Send(WM_PROBE), (Lines{"proc"}));
    // Still active: it follows the next control it is given.
    EXPECT_TRUE(Second->Active());
    // Pumping lets the release of the old hooking finish before First attaches again on its own.
    Application->ProcessMessages();
    First->SetActive(true);
    EXPECT_EQ(Send(WM_PROBE), (Lines{"first:before", "proc", "first:after"}));
}

TEST_F(WindowHook, AProcedureInstalledOverTheHookIsLeftInPlace) {
    AddHook("hook");
    // Hooked is the procedure as the hook installed it; wrapping it means the hook is no longer
    // the front procedure.
    TWndMethod Hooked = Control->WindowProc;
    Control->WindowProc = [&](TMessage& Msg) {
        Log.push_back("outer");
        Hooked(Msg);
    };
    // With "outer" on top, deactivating cannot take the hook's procedure out without dropping
    // "outer", so the chain stays and Hooked only forwards to "proc".
    Hooks[0]->SetActive(false);
    EXPECT_EQ(Send(WM_PROBE), (Lines{"outer", "proc"}));
    // Attached again, the hook still runs once per message.
    Hooks[0]->SetActive(true);
    // Reactivating must not add a second layer under "outer": one before and one after entry per
    // message.
    EXPECT_EQ(Send(WM_PROBE), (Lines{"outer", "hook:before", "proc", "hook:after"}));
}

TEST_F(WindowHook, AFailingHandlerIsReportedAndTheNextOneRuns) {
    AddHook("first");
    TFsWindowHook* Failing = AddHook("second");
    // Set after attaching; the next message already calls the throwing handler, so the hook reads
    // its event per message.
    Failing->BeforeMessage = [](TObject*, TMessage&, bool&) { throw Exception("hook broke"); };
    EXPECT_EQ(Send(WM_PROBE),
              (Lines{"error: hook broke", "first:before", "proc", "second:after", "first:after"}));
}

TEST_F(WindowHook, AHookLetsGoOfAControlThatIsFreed) {
    TFsWindowHook* Hook = AddHook("hook");
    // Freeing the control tells the hook, which drops its pointer at once, before any pumping.
    Control.reset();
    EXPECT_EQ(Hook->WinControl(), nullptr);
    Application->ProcessMessages();
    // A new control may take the old one's address; it starts unhooked.
    Control = std::make_unique<TWinControl>(nullptr);
    // The new procedure replaces the default one, so any hook left from the old control would show
    // as extra entries.
    Control->WindowProc = [this](TMessage&) { Log.push_back("proc"); };
    EXPECT_EQ(Send(WM_PROBE), (Lines{"proc"}));
}

TEST_F(WindowHook, IsFormTellsTheOwnerFormApart) {
    // The stack form owns both hooks; they are declared later, destroyed first and leave the
    // form's list on the way.
    TForm Form(nullptr);
    TFsWindowHook OnForm(&Form);
    OnForm.SetWinControl(&Form);
    // IsForm holds when the hook's control is its own owner form, and NotIsForm then is false.
    EXPECT_TRUE(OnForm.IsForm());
    EXPECT_FALSE(OnForm.NotIsForm());
    TFsWindowHook OnControl(&Form);
    OnControl.SetWinControl(Control.get());
    // On any other control the two flags swap.
    EXPECT_FALSE(OnControl.IsForm());
    EXPECT_TRUE(OnControl.NotIsForm());
    // GetHookHandle is a static call on the class; once a hook has attached it gives a real window
    // handle.
    EXPECT_NE(TFsWindowHook::GetHookHandle(), nullptr);
}

// A form class of its own, with its own ClassName, used as the root of the streamed form in the
// next test.
class THookedForm : public TForm {
public:
    explicit THookedForm(TComponent* AOwner) : TForm(AOwner) {}
    AnsiString ClassName() const override { return "THookedForm"; }
};

// Hooks on the form itself, on a panel and an inactive one, through a form
// stream: the form is told by "IsForm", the panel by name.
TEST_F(WindowHook, AFormStreamCarriesWhatEachHookIsOn) {
    PublishGuiClasses();
    THookedForm Form(nullptr);
    // The panel and all three hooks are owned by Form; their names are what the stream uses to
    // refer to them.
    auto* Panel = new TPanel(&Form);
    Panel->SetName("Panel1");
    Panel->SetParent(&Form);
    auto* OnForm = new TFsWindowHook(&Form);
    OnForm->SetName("FormHook");
    OnForm->SetWinControl(&Form);
    auto* OnPanel = new TFsWindowHook(&Form);
    OnPanel->SetName("PanelHook");
    OnPanel->SetWinControl(Panel);
    // Never given a control, only made inactive, so its block should say Active = False.
    auto* Idle = new TFsWindowHook(&Form);
    Idle->SetName("Idle");
    Idle->SetActive(false);

    // Stream keeps the binary form, which is read back later; Text holds its text form for the
    // string checks.
    TStringStream Stream;
    WriteComponentRes(&Stream, &Form);
    TStringStream Text;
    Stream.SetPosition(0);
    ObjectBinaryToText(&Stream, &Text);
    const AnsiString Dump = Text.DataString();
    // Cuts one hook's block out of Dump, from its "object <Name>: TFsWindowHook" line to the next
    // "end"; for Name "Idle" that runs from "object Idle: TFsWindowHook" to just before Idle's
    // "end". An absent block gives an empty string.
    const auto Block = [&](const AnsiString& Name) {
        const auto Start = Dump.find("object " + Name + ": TFsWindowHook");
        return Start == AnsiString::npos ? AnsiString()
                                         : Dump.substr(Start, Dump.find("end", Start) - Start);
    };
    // The hook on the form is written as the flag alone, with no WinControl reference.
    EXPECT_NE(Block("FormHook").find("IsForm = True"), AnsiString::npos) << Dump;
    EXPECT_EQ(Block("FormHook").find("WinControl"), AnsiString::npos) << Dump;
    // The panel hook is written as a reference by the panel's name, with no flag.
    EXPECT_NE(Block("PanelHook").find("WinControl = Panel1"), AnsiString::npos) << Dump;
    EXPECT_EQ(Block("PanelHook").find("IsForm"), AnsiString::npos) << Dump;
    EXPECT_NE(Block("Idle").find("Active = False"), AnsiString::npos) << Dump;

    THookedForm Copy(nullptr);
    Stream.SetPosition(0);
    // Read into a second form of the same class, so references have to be resolved against Copy's
    // own components.
    ReadComponentRes(&Stream, &Copy);
    auto* ReadForm = dynamic_cast<TFsWindowHook*>(Copy.FindComponent("FormHook"));
    auto* ReadPanel = dynamic_cast<TFsWindowHook*>(Copy.FindComponent("PanelHook"));
    auto* ReadIdle = dynamic_cast<TFsWindowHook*>(Copy.FindComponent("Idle"));
    ASSERT_TRUE(ReadForm && ReadPanel && ReadIdle);
    // IsForm = True binds the hook to the form it was read into, Copy, not to the form that was
    // written.
    EXPECT_EQ(ReadForm->WinControl(), &Copy);
    EXPECT_TRUE(ReadForm->IsForm());
    // The name Panel1 is resolved to Copy's own panel.
    EXPECT_EQ(ReadPanel->WinControl(), Copy.FindComponent("Panel1"));
    EXPECT_FALSE(ReadIdle->Active());
    // A hook written without a target reads back with none, and stays inactive.
    EXPECT_EQ(ReadIdle->WinControl(), nullptr);

    // The hook read from the stream is on the form's messages.
    int Seen = 0;
    ReadForm->AfterMessage = [&Seen](TObject*, TMessage& Msg, bool&) {
        // WM_USER + 7 is the same number as WM_PROBE; the filter ignores any other message the
        // form handles during Perform.
        if (Msg.Msg == WM_USER + 7) ++Seen;
    };
    Copy.Perform(WM_USER + 7);
    EXPECT_EQ(Seen, 1);
}

} // namespace

// Message hooks on a windowed control, through the hook component's public
// calls and messages sent to the control.




using namespace formstore;

namespace {

// Probe number for the HookedPanel fixture, in the application-defined range above WM_USER.
constexpr unsigned WM_HOOK_PROBE = WM_USER + 71;

// Fixture whose Form and Panel are made in member initialisers; the panel is owned by the form and
// freed with it unless a test deletes it first.
struct HookedPanel : ::testing::Test {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TPanel* Panel = new TPanel(Form.get());
    std::vector<std::string> Log;

    void SetUp() override {
        Panel->SetParent(Form.get());
        // The control's own handling of the probe message, for the log.
        TWndMethod Own = Panel->WindowProc;
        Panel->WindowProc = [this, Own](TMessage& M) {
            // The probe, WM_QUIT and WM_DESTROY stop here with 42 and one "own" entry, so the
            // original procedure never sees them; any other message goes on to it.
            if (M.Msg == WM_HOOK_PROBE || M.Msg == WM_QUIT || M.Msg == WM_DESTROY) {
                Log.push_back("own");
                M.Result = 42;
                return;
            }
            Own(M);
        };
    }

    // A hook on the panel that logs "<name>.before" / "<name>.after" and sets
    // handled in its before-handler when told to.
    TFsWindowHook* AddHook(const std::string& Name, bool HandleBefore = false) {
        // Owned by the form, so callers may keep the raw pointer; tests that wrap it in unique_ptr
        // free it earlier, which takes it off the form's component list.
        auto* Hook = new TFsWindowHook(Form.get());
        Hook->BeforeMessage = [this, Name, HandleBefore](TObject*, TMessage& M, bool& Handled) {
            // Only the three logged messages are recorded, so whatever else the framework sends
            // the panel stays out of the log.
            if (M.Msg == WM_HOOK_PROBE || M.Msg == WM_QUIT || M.Msg == WM_DESTROY) {
                Log.push_back(Name + ".before");
                Handled = HandleBefore;
            }
        };
        Hook->AfterMessage = [this, Name](TObject*, TMessage& M, bool&) {
            // The entry carries M.Result, so "b.after:42" shows the control's answer reached the
            // after-phase and ":0" shows a procedure that set none.
            if (M.Msg == WM_HOOK_PROBE || M.Msg == WM_QUIT || M.Msg == WM_DESTROY)
                Log.push_back(Name + ".after:" + std::to_string(M.Result));
        };
        Hook->SetWinControl(Panel);
        return Hook;
    }

    std::vector<std::string> Send(unsigned Msg) {
        Log.clear();
        Panel->Perform(Msg);
        return Log;
    }
};

using Strings = std::vector<std::string>;

TEST_F(HookedPanel, HandlersRunFromTheLastAttachedAndHandledStopsAllButDestroy) {
    struct Case {
        const char* Name;
        bool FirstHandles;
        bool SecondHandles;
        unsigned Msg;
        Strings Expected;
    };
    // In "first attached handles" b runs its before-handler first, a then handles, and the
    // procedure and the whole after-phase are skipped.
    const Case Cases[] = {
        {"nobody handles", false, false, WM_HOOK_PROBE,
         {"b.before", "a.before", "own", "b.after:42", "a.after:42"}},
        {"last attached handles", false, true, WM_HOOK_PROBE, {"b.before"}},
        {"first attached handles", true, false, WM_HOOK_PROBE, {"b.before", "a.before"}},
        {"destroy always runs the procedure", false, true, WM_DESTROY,
         {"b.before", "own", "b.after:42", "a.after:42"}},
        {"quit skips the before-handlers", true, true, WM_QUIT,
         {"own", "b.after:42", "a.after:42"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A and B are freed at the end of each iteration, so each case starts from two fresh hooks
        // with B, attached second, running first.
        std::unique_ptr<TFsWindowHook> A(AddHook("a", C.FirstHandles));
        std::unique_ptr<TFsWindowHook> B(AddHook("b", C.SecondHandles));
        EXPECT_EQ(Send(C.Msg), C.Expected);
    }
}

TEST_F(HookedPanel, DetachingOneKeepsTheOtherAndDetachingBothRestoresTheControl) {
    TFsWindowHook* A = AddHook("a");
    TFsWindowHook* B = AddHook("b");
    // An inactive hook is taken out of the chain but keeps its control, as later tests check.
    B->SetActive(false);
    EXPECT_FALSE(B->Active());
    EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"a.before", "own", "a.after:42"}));
    // Deactivating the last hook leaves the panel's own procedure alone.
    A->SetActive(false);
    EXPECT_EQ(Send(WM_HOOK_PROBE), Strings{"own"});
    // Attached again: the one attached last runs first.
    A->SetActive(true);
    B->SetActive(true);
    EXPECT_TRUE(A->Active());
    // Reattached A then B, so B is now the last attached and runs first in both phases.
    EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"b.before", "a.before", "own", "b.after:42", "a.after:42"}));
}

TEST_F(HookedPanel, AProcedureInstalledOverTheHookStaysWhenTheHookLeaves) {
    std::unique_ptr<TFsWindowHook> A(AddHook("a"));
    // Under is the front procedure as the hook left it; the lambda below is put over it.
    TWndMethod Under = Panel->WindowProc;
    Panel->WindowProc = [this, Under](TMessage& M) {
        if (M.Msg == WM_HOOK_PROBE)
            Log.push_back("over");
        Under(M);
    };
    // Deactivating A leaves "over" in place; A's part of the chain then only forwards to "own".
    A->SetActive(false);
    EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"over", "own"}));
}

TEST_F(HookedPanel, AHandlerErrorIsShownAndTheNextHookAndTheMessageGoOn) {
    std::vector<std::string> Shown;
    // Collected in a local vector, which is why OnException is reset before the test ends.
    Application->OnException = [&](TObject*, const Exception& E) { Shown.push_back(E.Message.c_str()); };
    std::unique_ptr<TFsWindowHook> A(AddHook("a"));
    // B has no logging handlers; its before-handler only throws, and only for the probe.
    std::unique_ptr<TFsWindowHook> B(new TFsWindowHook(Form.get()));
    B->BeforeMessage = [](TObject*, TMessage& M, bool&) {
        if (M.Msg == WM_HOOK_PROBE)
            throw Exception("hook failed");
    };
    B->SetWinControl(Panel);
    // The error ends B's handler only; a's before, the procedure and a's after still run.
    EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"a.before", "own", "a.after:42"}));
    EXPECT_EQ(Shown, Strings{"hook failed"});
    Application->OnException = nullptr;
}

TEST_F(HookedPanel, MovingTheHookToAnotherControlLeavesTheFirstOneAlone) {
    TFsWindowHook* A = AddHook("a");
    EXPECT_EQ(A->WinControl(), Panel);
    // Hooking the panel has given the class a hook window handle other than HWND(-1).
    EXPECT_NE(TFsWindowHook::GetHookHandle(), HWND(-1));
    auto* Other = new TPanel(Form.get());
    Other->SetParent(Form.get());
    // Moving takes the hook to Other at once, but the release of the first panel finishes only
    // when the queue is pumped.
    A->SetWinControl(Other);
    EXPECT_EQ(A->WinControl(), Other);
    EXPECT_TRUE(A->Active());
    Application->ProcessMessages(); // frees the old control hook
    EXPECT_EQ(Send(WM_HOOK_PROBE), Strings{"own"});
    Log.clear();
    Other->Perform(WM_HOOK_PROBE);
    // Other has no "own" wrapper, so the probe reaches its default handling, the result stays 0
    // and only the hook's entries appear.
    EXPECT_EQ(Log, (Strings{"a.before", "a.after:0"}));
}

TEST_F(HookedPanel, TheHookComesBackAfterTheWindowWasDestroyed) {
    std::unique_ptr<TFsWindowHook> A(AddHook("a"));
    // The result is ignored; WM_DESTROY is sent for the unhooking it causes.
    Send(WM_DESTROY);
    // Between the destroy and the re-hook the control is not subclassed.
    EXPECT_EQ(Send(WM_HOOK_PROBE), Strings{"own"});
    Application->ProcessMessages();
    // Pumping ran the queued re-hook, so the hook is back around "own".
    EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"a.before", "own", "a.after:42"}));
}

TEST_F(HookedPanel, FreeingTheHookedControlClearsTheHook) {
    std::unique_ptr<TFsWindowHook> A(AddHook("a"));
    delete Panel;
    // Nulled so the fixture's field does not point at the freed panel.
    Panel = nullptr;
    // The hook learns of the freeing at once and drops the control.
    EXPECT_EQ(A->WinControl(), nullptr);
    Application->ProcessMessages();
}

TEST_F(HookedPanel, FormTestsAndInactiveHooksDoNotAttach) {
    auto* Hook = new TFsWindowHook(Form.get());
    // A new hook starts active with no control, so both flags are false.
    EXPECT_TRUE(Hook->Active());
    EXPECT_FALSE(Hook->IsForm());
    EXPECT_FALSE(Hook->NotIsForm());
    Hook->SetActive(false);
    Hook->SetWinControl(Panel);
    EXPECT_FALSE(Hook->Active());
    // The flags follow WinControl, not Active: the inactive hook holding Panel reports NotIsForm.
    EXPECT_TRUE(Hook->NotIsForm());
    EXPECT_FALSE(Hook->IsForm());
    Log.clear();
    // Inactive, so nothing was attached and only the panel's own entry appears.
    Panel->Perform(WM_HOOK_PROBE);
    EXPECT_EQ(Log, Strings{"own"});
    // Handing it the owner form flips both flags.
    Hook->SetWinControl(Form.get());
    EXPECT_TRUE(Hook->IsForm());
    EXPECT_FALSE(Hook->NotIsForm());
}

TEST_F(HookedPanel, AnAfterHandlerThatHandlesStopsTheRemainingOnes) {
    std::unique_ptr<TFsWindowHook> A(AddHook("a"));
    std::unique_ptr<TFsWindowHook> B(AddHook("b"));
    // B's after-handler runs first in the after-phase and sets Handled, which skips a's
    // after-handler; the before-phase and the procedure are unaffected.
    B->AfterMessage = [this](TObject*, TMessage& M, bool& Handled) {
        if (M.Msg == WM_HOOK_PROBE) {
            Log.push_back("b.after");
            Handled = true;
        }
    };
    EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"b.before", "a.before", "own", "b.after"}));
}

TEST_F(HookedPanel, AFailingControlProcedureStillReachesTheAfterHandlers) {
    std::unique_ptr<TFsWindowHook> A(AddHook("a"));
    TWndMethod Inner = Panel->WindowProc;
    // Deactivating first makes Inner the procedure under the hook, so the failing wrapper lands
    // below A once A is reactivated.
    A->SetActive(false);
    Panel->WindowProc = [this, Inner](TMessage& M) {
        if (M.Msg == WM_HOOK_PROBE) {
            Log.push_back("fails");
            throw Exception("procedure failed");
        }
        Inner(M);
    };
    A->SetActive(true);
    Log.clear();
    // The exception leaves Perform, yet a's after-handler runs first, with result 0 because the
    // throw came before "own" could answer.
    EXPECT_THROW(Panel->Perform(WM_HOOK_PROBE), Exception);
    EXPECT_EQ(Log, (Strings{"a.before", "fails", "a.after:0"}));
}

TEST_F(HookedPanel, HooksMayLeaveOrBeFreedWhileAMessageIsHandled) {
    struct Case {
        const char* Name;
        bool Free;        // free the other hook rather than moving it off
        bool InBefore;    // from the before-handler rather than the after-handler
        Strings Expected; // what the remaining handlers and the control log
    };
    const Case Cases[] = {
        {"moved off before", false, true, {"b.before", "own", "b.after:42"}},
        {"freed before", true, true, {"b.before", "own", "b.after:42"}},
        {"moved off after", false, false, {"b.before", "a.before", "own", "b.after:42"}},
        {"freed after", true, false, {"b.before", "a.before", "own", "b.after:42"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Raw pointer, since the handler may delete it; B is freed by its unique_ptr at the end of
        // the case.
        TFsWindowHook* A = AddHook("a");
        std::unique_ptr<TFsWindowHook> B(AddHook("b"));
        // Drop acts at most once: after a free A is set to nullptr through the reference, so later
        // calls and the final delete do nothing; after a move A keeps its value so cleanup can
        // free it.
        auto Drop = [&C, &A]() {
            if (!A)
                return;
            if (C.Free)
                delete A;
            else
                A->SetWinControl(nullptr);
            A = C.Free ? nullptr : A;
        };
        // The logging handlers are kept so the wrappers below still log before dropping A.
        THookMessageEvent Before = B->BeforeMessage, After = B->AfterMessage;
        B->BeforeMessage = [&, Before](TObject* S, TMessage& M, bool& H) {
            Before(S, M, H);
            if (M.Msg == WM_HOOK_PROBE && C.InBefore)
                Drop();
        };
        B->AfterMessage = [&, After](TObject* S, TMessage& M, bool& H) {
            After(S, M, H);
            if (M.Msg == WM_HOOK_PROBE && !C.InBefore)
                Drop();
        };
        // Once a is moved off or freed its handlers are skipped for the rest of the message: in
        // the before cases a never logs, in the after cases only a.after is missing.
        EXPECT_EQ(Send(WM_HOOK_PROBE), C.Expected);
        // Pumping lets a's release finish, after which b is the only hook on the panel.
        Application->ProcessMessages();
        EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"b.before", "own", "b.after:42"}));
        B.reset();
        // A is nullptr in the freed cases, so this delete is a no-op there.
        delete A;
        Application->ProcessMessages();
        // With both hooks gone and the queue pumped, the panel answers through its own procedure
        // alone.
        EXPECT_EQ(Send(WM_HOOK_PROBE), Strings{"own"});
    }
}

TEST_F(HookedPanel, TheLastHookLeavingInItsOwnHandlerLetsTheMessageFinish) {
    TFsWindowHook* A = AddHook("a");
    THookMessageEvent Before = A->BeforeMessage;
    // Captures the hook by pointer; the form owns it and frees it at the end.
    A->BeforeMessage = [A, Before](TObject* S, TMessage& M, bool& H) {
        Before(S, M, H);
        if (M.Msg == WM_HOOK_PROBE)
            A->SetWinControl(nullptr);
    };
    // The last hook leaving in its before-handler still lets the procedure answer, but its own
    // after-handler is skipped.
    EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"a.before", "own"}));
    EXPECT_EQ(Send(WM_HOOK_PROBE), Strings{"own"});
    // Pumping the queued release changes nothing further: the panel stays unhooked.
    Application->ProcessMessages();
    EXPECT_EQ(Send(WM_HOOK_PROBE), Strings{"own"});
    A->SetWinControl(Panel);
    // Reattached, the wrapper detaches it again during the next probe, giving the same two
    // entries.
    EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"a.before", "own"}));
}

TEST_F(HookedPanel, TheLastHookLeavingAndWaitingForMessagesInItsHandlerLetsTheMessageFinish) {
    std::unique_ptr<TFsWindowHook> A(AddHook("a"));
    // A plain logger without the result, replacing the one AddHook set.
    A->AfterMessage = [this](TObject*, TMessage& M, bool&) {
        if (M.Msg == WM_HOOK_PROBE)
            Log.push_back("a.after");
    };
    THookMessageEvent Before = A->BeforeMessage;
    // The unique_ptr cannot be copied into the lambda, so the raw pointer is captured instead.
    TFsWindowHook* Self = A.get();
    A->BeforeMessage = [Self, Before](TObject* S, TMessage& M, bool& H) {
        Before(S, M, H);
        if (M.Msg == WM_HOOK_PROBE) {
            Self->SetWinControl(nullptr);
            // Pumping inside the handler runs the queued release while this same message is still
            // being dispatched.
            Application->ProcessMessages();
        }
    };
    // The message still ends normally: "own" answers and the hook's after-handler is not called.
    EXPECT_EQ(Send(WM_HOOK_PROBE), (Strings{"a.before", "own"}));
    EXPECT_EQ(Send(WM_HOOK_PROBE), Strings{"own"});
}

TEST_F(HookedPanel, HookingMakesSureTheControlHasAWindow) {
    auto* Fresh = new TPanel(Form.get());
    // A fresh panel has no window yet; attaching a hook is what makes one.
    ASSERT_FALSE(Fresh->HandleAllocated());
    std::unique_ptr<TFsWindowHook> Hook(new TFsWindowHook(Form.get()));
    Hook->SetWinControl(Fresh);
    EXPECT_TRUE(Fresh->HandleAllocated());
}

// A hook class of its own sees the messages through the overridable calls.
struct TCountingHook : TFsWindowHook {
    using TFsWindowHook::TFsWindowHook;
    // Counters for the probe only; other messages the panel gets are not counted.
    int Before = 0, After = 0;
    void DoBeforeMessage(TMessage& Msg, bool& Handled) override {
        // The comparison is added as 0 or 1, so only probe messages count.
        Before += Msg.Msg == WM_HOOK_PROBE;
        // Calling the base keeps the event dispatch; this hook has no events set, so nothing else
        // happens.
        TFsWindowHook::DoBeforeMessage(Msg, Handled);
    }
    void DoAfterMessage(TMessage& Msg, bool& Handled) override {
        After += Msg.Msg == WM_HOOK_PROBE;
        TFsWindowHook::DoAfterMessage(Msg, Handled);
    }
};

TEST_F(HookedPanel, ADerivedHookIsCalledThroughItsOverrides) {
    auto Hook = std::make_unique<TCountingHook>(Form.get());
    Hook->SetWinControl(Panel);
    // No handlers log, so only "own" appears, while both overrides counted the probe once.
    EXPECT_EQ(Send(WM_HOOK_PROBE), Strings{"own"});
    EXPECT_EQ(Hook->Before, 1);
    EXPECT_EQ(Hook->After, 1);
}

TEST_F(HookedPanel, AControlFreedBeforeItsReHookArrivesIsLeftAlone) {
    std::unique_ptr<TFsWindowHook> A(AddHook("a"));
    // WM_DESTROY queues a re-hook for a panel that is freed before the queue is pumped.
    Send(WM_DESTROY);
    delete Panel;
    Panel = nullptr;
    Application->ProcessMessages();
    EXPECT_EQ(A->WinControl(), nullptr);
    // The re-hook finds nothing to do: the hook has already dropped the freed panel and stays
    // active without a control.
    EXPECT_TRUE(A->Active());
}

TEST_F(HookedPanel, AHookWithoutOwnerForgetsItsControlWhenTheControlIsFreed) {
    // No owner, yet it is still told when the panel it holds is freed.
    std::unique_ptr<TFsWindowHook> Hook(new TFsWindowHook(nullptr));
    Hook->SetWinControl(Panel);
    EXPECT_EQ(Hook->WinControl(), Panel);
    delete Panel;
    Panel = nullptr;
    EXPECT_EQ(Hook->WinControl(), nullptr);
    // With no control left, NotIsForm is false as well.
    EXPECT_FALSE(Hook->NotIsForm());
    Application->ProcessMessages();
}

// Writes Root in resource format, rewinds, converts to text and returns the text by its byte count
// from Memory and GetSize, not by searching for a terminator.
std::string FormText(TComponent* Root) {
    TMemoryStream Bin, Text;
    WriteComponentRes(&Bin, Root);
    Bin.SetPosition(0);
    ObjectBinaryToText(&Bin, &Text);
    return std::string(static_cast<const char*>(Text.Memory()), static_cast<size_t>(Text.GetSize()));
}

TEST(WindowHookStream, ReadsAndWritesTheHookedControlOrTheOwnerForm) {
    const std::string Text = "object HookForm: TForm\n"
                             "  object Panel1: TPanel\n"
                             "  end\n"
                             "  object OnPanel: TFsWindowHook\n"
                             "    WinControl = Panel1\n"
                             "  end\n"
                             "  object OnForm: TFsWindowHook\n"
                             "    Active = False\n"
                             "    IsForm = True\n"
                             "  end\n"
                             "end\n";
    // Builds a form of the text's content through the FormFixture helper; the panel and both hooks
    // are owned by it.
    auto Form = formstore_test::ReadFormTextAsForm(Text);
    auto* OnPanel = dynamic_cast<TFsWindowHook*>(Form->FindComponent("OnPanel"));
    auto* OnForm = dynamic_cast<TFsWindowHook*>(Form->FindComponent("OnForm"));
    ASSERT_NE(OnPanel, nullptr);
    ASSERT_NE(OnForm, nullptr);
    EXPECT_EQ(OnPanel->WinControl(), Form->FindComponent("Panel1"));
    EXPECT_TRUE(OnPanel->Active());
    // The inactive hook still gets the form through IsForm; Active decides attaching, not the
    // target.
    EXPECT_EQ(OnForm->WinControl(), Form.get());
    EXPECT_FALSE(OnForm->Active());

    const std::string Written = FormText(Form.get());
    EXPECT_NE(Written.find("WinControl = Panel1"), std::string::npos) << Written;
    // The search resumes just past the first IsForm line, so a second one, from the panel hook,
    // would fail the check.
    const size_t IsFormAt = Written.find("IsForm = True");
    EXPECT_NE(IsFormAt, std::string::npos) << Written;
    EXPECT_EQ(Written.find("IsForm", IsFormAt + 1), std::string::npos) << Written;
    // The form itself is never written as a WinControl reference.
    EXPECT_EQ(Written.find("WinControl = HookForm"), std::string::npos) << Written;
}

TEST(WindowHookStream, AnInheritedFormWritesIsFormOnlyWhereItDiffersFromTheAncestor) {
    struct Case {
        const char* Name;
        bool AncestorOnForm;
        bool DescendantOnForm;
        const char* Expected; // the IsForm line written, or "" for none
    };
    const Case Cases[] = {
        {"both on the form", true, true, ""},
        {"moved off the form", true, false, "IsForm = False"},
        {"moved onto the form", false, true, "IsForm = True"},
        {"neither on the form", false, false, ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Builds the same form each time apart from the hook's target; the shared names HookForm,
        // Panel1 and Hook1 let the writer match descendant components to ancestor ones.
        auto Make = [](bool OnForm) {
            auto Form = std::make_unique<TForm>(nullptr);
            Form->SetName("HookForm");
            auto* Panel = new TPanel(Form.get());
            Panel->SetName("Panel1");
            Panel->SetParent(Form.get());
            auto* Hook = new TFsWindowHook(Form.get());
            Hook->SetName("Hook1");
            // The cast gives both branches of the conditional the common type TWinControl*.
            Hook->SetWinControl(OnForm ? static_cast<TWinControl*>(Form.get()) : Panel);
            return Form;
        };
        auto Ancestor = Make(C.AncestorOnForm);
        auto Descendant = Make(C.DescendantOnForm);
        TMemoryStream Bin, Text;
        TWriter Writer(&Bin);
        Writer.WriteSignature();
        // After the signature, only properties that differ from Ancestor's are written for
        // Descendant.
        Writer.WriteDescendent(Descendant.get(), Ancestor.get());
        Bin.SetPosition(0);
        ObjectBinaryToText(&Bin, &Text);
        const std::string Written(static_cast<const char*>(Text.Memory()),
                                  static_cast<size_t>(Text.GetSize()));
        if (*C.Expected)
            EXPECT_NE(Written.find(C.Expected), std::string::npos) << Written;
        else
            EXPECT_EQ(Written.find("IsForm"), std::string::npos) << Written;
    }
}

} // namespace

// Window hooks on one control: who sees a message when, what a handled
// flag stops, and how hooks come and go.




using namespace formstore;

namespace {

// Fixture on a real TEdit whose text "abc" makes its own handling answer WM_GETTEXTLENGTH with 3,
// with no procedure replaced.
class WindowHookHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Form = std::make_unique<TForm>(nullptr);
        Edit = new TEdit(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetText("abc");
        Application->OnException = [this](TObject*, const Exception& E) {
            Trace.push_back("error " + E.Message);
        };
    }
    void TearDown() override {
        // The form is freed before pumping, and OnException is cleared only after, so errors from
        // queued work still reach Trace.
        Form.reset();
        Application->ProcessMessages();
        Application->OnException = nullptr;
    }

    // A hook on Edit that notes "<name> before|after <message>" and sets
    // the handled flag before the messages listed in Handles.
    std::unique_ptr<TFsWindowHook> Watch(const AnsiString& Name, std::vector<unsigned> Handles = {}) {
        // Ownerless and returned as unique_ptr, so each hook is freed when the test's variable
        // goes.
        auto Hook = std::make_unique<TFsWindowHook>(nullptr);
        Hook->BeforeMessage = [this, Name, Handles](TObject* Sender, TMessage& Msg, bool& Handled) {
            // Only the three watched messages are traced; the edit receives many others.
            if (!Watched(Msg.Msg)) return;
            Trace.push_back(Name + " before " + std::to_string(Msg.Msg));
            // Handled is set only for messages in Handles; otherwise it is left as it came in.
            for (unsigned H : Handles)
                if (H == Msg.Msg) Handled = true;
            // A handled before-handler writes 99, so Perform shows whether that answer or the
            // edit's own one won.
            if (Handled) Msg.Result = 99;
            // Sender is the hook itself, whose WinControl must be the edit the handler is running
            // for.
            EXPECT_EQ(dynamic_cast<TFsWindowHook*>(Sender)->WinControl(), Edit);
        };
        Hook->AfterMessage = [this, Name](TObject*, TMessage& Msg, bool&) {
            if (!Watched(Msg.Msg)) return;
            Trace.push_back(Name + " after " + std::to_string(Msg.Msg) + " = " +
                            std::to_string(Msg.Result));
        };
        Hook->SetWinControl(Edit);
        return Hook;
    }
    static bool Watched(unsigned Msg) {
        // WM_GETTEXTLENGTH has a known answer here; WM_QUIT and WM_DESTROY are the two messages
        // with special handling.
        return Msg == WM_GETTEXTLENGTH || Msg == WM_QUIT || Msg == WM_DESTROY;
    }

    std::unique_ptr<TForm> Form;
    TEdit* Edit = nullptr;
    std::vector<AnsiString> Trace;
};

// The message number as text, to build the expected trace lines.
const auto Len = std::to_string(WM_GETTEXTLENGTH);

TEST_F(WindowHookHandlers, LastAttachedSeesEachMessageFirstBeforeAndAfter) {
    auto A = Watch("A");
    auto B = Watch("B");
    // 3 is the length of "abc", and both after-handlers see that result.
    EXPECT_EQ(Edit->Perform(WM_GETTEXTLENGTH), 3);
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"B before " + Len, "A before " + Len,
                                              "B after " + Len + " = 3", "A after " + Len + " = 3"}));
}

TEST_F(WindowHookHandlers, HandledBeforeStopsTheRestExceptForDestroy) {
    auto A = Watch("A");
    auto B = Watch("B", {WM_GETTEXTLENGTH, WM_DESTROY});
    // B handles before the edit runs, so its 99 is the answer and A never sees the message.
    EXPECT_EQ(Edit->Perform(WM_GETTEXTLENGTH), 99);
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"B before " + Len}));

    Trace.clear();
    const auto Destroy = std::to_string(WM_DESTROY);
    // WM_DESTROY goes on despite B handling it; the edit's own answer of 0 replaces B's 99 before
    // the after-phase sees it.
    Edit->Perform(WM_DESTROY);
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"B before " + Destroy, "B after " + Destroy + " = 0",
                                              "A after " + Destroy + " = 0"}));
}

TEST_F(WindowHookHandlers, ControlAnswersAfreshAfterABeforeHandlerWroteAResult) {
    auto A = Watch("A");
    // Writing a result without setting Handled is not enough: the edit answers afresh, 3 for the
    // length and 0 for WM_DESTROY.
    A->BeforeMessage = [](TObject*, TMessage& Msg, bool&) { Msg.Result = 77; };
    EXPECT_EQ(Edit->Perform(WM_GETTEXTLENGTH), 3);
    EXPECT_EQ(Edit->Perform(WM_DESTROY), 0);
}

TEST_F(WindowHookHandlers, HookWithoutControlIsActiveAndAttachesOnceGivenOne) {
    TFsWindowHook Hook(nullptr);
    int Seen = 0;
    Hook.AfterMessage = [&](TObject*, TMessage& Msg, bool&) { Seen += Msg.Msg == WM_GETTEXTLENGTH; };
    // Toggling Active without a control changes only the flag.
    Hook.SetActive(false);
    EXPECT_FALSE(Hook.Active());
    Hook.SetActive(true);
    EXPECT_TRUE(Hook.Active());
    EXPECT_EQ(Hook.WinControl(), nullptr);
    Hook.SetWinControl(Edit);
    // Setting the same control twice does not attach twice: the after-handler counts the message
    // once.
    Hook.SetWinControl(Edit);
    Edit->Perform(WM_GETTEXTLENGTH);
    EXPECT_EQ(Seen, 1);
    EXPECT_NE(TFsWindowHook::GetHookHandle(), nullptr);
}

TEST_F(WindowHookHandlers, QuitReachesOnlyTheAfterHandlers) {
    // A lists WM_QUIT as handled, but its before-handler never runs for it, so the edit's 0
    // reaches A's after-handler.
    auto A = Watch("A", {WM_QUIT});
    Edit->Perform(WM_QUIT);
    const auto Quit = std::to_string(WM_QUIT);
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"A after " + Quit + " = 0"}));
}

TEST_F(WindowHookHandlers, HandlerErrorIsShownAndTheNextHookStillRuns) {
    auto A = Watch("A");
    auto B = Watch("B");
    // The replacement only throws; B's after-handler is still the tracing one.
    B->BeforeMessage = [](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg == WM_GETTEXTLENGTH) throw Exception("hook failed");
    };
    EXPECT_EQ(Edit->Perform(WM_GETTEXTLENGTH), 3);
    // The error is reported first, then A's before; B's after-handler still runs with the edit's
    // 3.
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"error hook failed", "A before " + Len,
                                              "B after " + Len + " = 3", "A after " + Len + " = 3"}));
}

TEST_F(WindowHookHandlers, DetachingHooksOneByOneGivesTheControlItsProcedureBack) {
    auto A = Watch("A");
    auto B = Watch("B");
    B->SetActive(false);
    EXPECT_EQ(Edit->Perform(WM_GETTEXTLENGTH), 3);
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"A before " + Len, "A after " + Len + " = 3"}));
    // Inactive, B is out of the chain but still reports Edit.
    EXPECT_EQ(B->WinControl(), Edit);

    Trace.clear();
    // Detaching A and pumping leaves the edit with no hook at all.
    A->SetWinControl(nullptr);
    Application->ProcessMessages();
    EXPECT_EQ(Edit->Perform(WM_GETTEXTLENGTH), 3);
    EXPECT_TRUE(Trace.empty());

    // Reactivating B puts it back on the control it kept.
    B->SetActive(true);
    Edit->Perform(WM_GETTEXTLENGTH);
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"B before " + Len, "B after " + Len + " = 3"}));
}

TEST_F(WindowHookHandlers, AnotherProcedureInstalledOverTheHookIsLeftInPlace) {
    auto A = Watch("A");
    TWndMethod Hooked = Edit->WindowProc;
    int Outer = 0;
    // Outer wraps the hooked procedure and counts length requests.
    Edit->WindowProc = [&](TMessage& Msg) {
        if (Msg.Msg == WM_GETTEXTLENGTH) ++Outer;
        Hooked(Msg);
    };
    // With "outer" on top, deactivating A leaves it in place; after pumping the edit still answers
    // 3 through it.
    A->SetActive(false);
    Application->ProcessMessages();
    EXPECT_EQ(Edit->Perform(WM_GETTEXTLENGTH), 3);
    EXPECT_EQ(Outer, 1);
    EXPECT_EQ(Trace, (std::vector<AnsiString>{}));
}

TEST_F(WindowHookHandlers, ControlIsHookedAgainAfterItsWindowIsDestroyed) {
    auto A = Watch("A");
    // WM_DESTROY unhooks A; pumping below runs the queued re-hook.
    Edit->Perform(WM_DESTROY);
    Trace.clear();
    Application->ProcessMessages();
    Edit->Perform(WM_GETTEXTLENGTH);
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"A before " + Len, "A after " + Len + " = 3"}));
}

TEST_F(WindowHookHandlers, FreeingTheHookedControlUnhooks) {
    auto A = Watch("A");
    delete Edit;
    Edit = nullptr;
    // The hook drops the freed edit at once.
    EXPECT_EQ(A->WinControl(), nullptr);
    Application->ProcessMessages();
    // Reactivating finds no control to attach to.
    A->SetActive(true);
    EXPECT_EQ(A->WinControl(), nullptr);
}

TEST_F(WindowHookHandlers, FormStreamSaysIsFormForAHookOnItsOwnForm) {
    // Owned by the form it hooks, the case IsForm is for.
    auto* Hook = new TFsWindowHook(Form.get());
    Hook->SetName("Hook");
    Hook->SetWinControl(Form.get());
    EXPECT_TRUE(Hook->IsForm());
    EXPECT_FALSE(Hook->NotIsForm());
    TMemoryStream Binary;
    WriteComponentRes(&Binary, Form.get());
    Binary.SetPosition(0);
    TStringStream Text;
    ObjectBinaryToText(&Binary, &Text);
    const AnsiString Stream = Text.DataString();
    EXPECT_NE(Stream.find("IsForm = True"), AnsiString::npos) << Stream;
    // The form is carried by the flag alone, never by a WinControl reference.
    EXPECT_EQ(Stream.find("WinControl"), AnsiString::npos) << Stream;

    TForm Copy(nullptr);
    Binary.SetPosition(0);
    ReadComponentRes(&Binary, &Copy);
    auto* Read = dynamic_cast<TFsWindowHook*>(Copy.FindComponent("Hook"));
    ASSERT_NE(Read, nullptr);
    // Read back, the hook is on the form it was read into.
    EXPECT_EQ(Read->WinControl(), &Copy);
}

} // namespace

// The window hook seen from its users: messages sent to a real control,
// hooks attached and detached through their properties, a control whose
// window is rebuilt, and a form stream that carries the hook.




namespace {

using formstore::TFsWindowHook;
using formstore::THookMessageEvent;

constexpr unsigned WM_USER_PROBE = WM_USER + 7;
constexpr unsigned WM_FAIL = WM_USER + 8;

// A control whose own window procedure writes "own" to the log for the
// probe messages, answers them with a result of its own and fails on one.
class TProbeControl : public TWinControl {
public:
    TProbeControl(TComponent* AOwner, std::vector<std::string>& Log)
        : TWinControl(AOwner), FLog(Log) {}
    // A class name of its own, distinct from TWinControl's.
    AnsiString ClassName() const override { return "TProbeControl"; }

    // Logs and answers the three messages, then still passes every message except WM_FAIL on to
    // the base handling.
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_USER_PROBE || Message.Msg == WM_DESTROY || Message.Msg == WM_QUIT) {
            FLog.push_back("own");
            Message.Result = 42;
        }
        // WM_FAIL throws before the base sees it, to test a failing procedure under hooks.
        if (Message.Msg == WM_FAIL) throw Exception("own procedure failed");
        TWinControl::WndProc(Message);
    }
    // Destroys the control's window and makes a new one.
    void RebuildWindow() {
        DestroyWidget();
        HandleNeeded();
    }

private:
    // A reference, so the vector passed in must outlive the control.
    std::vector<std::string>& FLog;
};

class WindowHookLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        // Errors are kept apart from Log, so log checks are not disturbed by reports.
        Application->OnException = [this](TObject*, const Exception& E) {
            Errors.push_back(E.Message);
        };
        Form = std::make_unique<TForm>(nullptr);
        Control = new TProbeControl(Form.get(), Log);
        Control->SetParent(Form.get());
        // Created up front so the hooks attach to a control that already has a window.
        Control->HandleNeeded();
    }
    void TearDown() override {
        Form.reset();
        Application->ProcessMessages();
        Application->OnException = nullptr;
    }

    // A hook on Control named Name that logs "<Name>.before" and
    // "<Name>.after" and sets Handled in its before-handler when asked.
    TFsWindowHook* AddHook(const std::string& Name, bool HandleBefore = false,
                           TWinControl* Target = nullptr) {
        // Owned by the form; Target defaults to the fixture's Control.
        auto* Hook = new TFsWindowHook(Form.get());
        // Hook is captured so the check can compare Sender with this very hook.
        Hook->BeforeMessage = [this, Name, HandleBefore, Hook](TObject* Sender, TMessage& M,
                                                               bool& Handled) {
            EXPECT_EQ(Sender, Hook);
            if (M.Msg == WM_USER_PROBE || M.Msg == WM_DESTROY || M.Msg == WM_QUIT) {
                Log.push_back(Name + ".before");
                // Handled is only ever set to true here, never cleared.
                if (HandleBefore) Handled = true;
            }
        };
        Hook->AfterMessage = [this, Name](TObject*, TMessage& M, bool&) {
            // The after-handler also logs WM_FAIL, so a failing procedure's after-phase shows up;
            // LastResult keeps what that phase saw.
            if (M.Msg == WM_USER_PROBE || M.Msg == WM_DESTROY || M.Msg == WM_QUIT || M.Msg == WM_FAIL) {
                Log.push_back(Name + ".after");
                LastResult = M.Result;
            }
        };
        Hook->SetWinControl(Target ? Target : Control);
        return Hook;
    }

    std::vector<std::string> Send(unsigned Msg = WM_USER_PROBE) {
        Log.clear();
        Control->Perform(Msg);
        return Log;
    }

    using TLog = std::vector<std::string>;
    std::vector<std::string> Log;
    std::vector<AnsiString> Errors;
    // Result seen by the last after-handler that logged.
    LRESULT LastResult = 0;
    std::unique_ptr<TForm> Form;
    TProbeControl* Control = nullptr;
};

TEST_F(WindowHookLifetime, NewHookIsActiveWithoutControl) {
    TFsWindowHook Hook(nullptr);
    EXPECT_TRUE(Hook.Active());
    EXPECT_EQ(Hook.WinControl(), nullptr);
    // With no control both flags are false.
    EXPECT_FALSE(Hook.IsForm());
    EXPECT_FALSE(Hook.NotIsForm());
    // Activating without a control still leaves it active.
    Hook.SetActive(false);
    EXPECT_FALSE(Hook.Active());
    Hook.SetActive(true);
    EXPECT_TRUE(Hook.Active());
}

TEST_F(WindowHookLifetime, HandlersRunLastAttachedFirstAroundTheOwnProcedure) {
    struct TCase {
        const char* Name;
        unsigned Msg;
        bool FirstHandles; // the hook attached first sets Handled before
        bool SecondHandles;
        TLog Expected;
    };
    const TCase Cases[] = {
        {"plain message", WM_USER_PROBE, false, false,
         {"B.before", "A.before", "own", "B.after", "A.after"}},
        {"last attached handles", WM_USER_PROBE, false, true, {"B.before"}},
        {"first attached handles", WM_USER_PROBE, true, false, {"B.before", "A.before"}},
        {"destroy always reaches the control", WM_DESTROY, false, true,
         {"B.before", "own", "B.after", "A.after"}},
        {"quit skips the before-handlers", WM_QUIT, true, true, {"own", "B.after", "A.after"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Fresh hooks per case; B, attached second, runs first.
        auto* A = AddHook("A", C.FirstHandles);
        auto* B = AddHook("B", C.SecondHandles);
        EXPECT_EQ(Send(C.Msg), C.Expected);
        // Deleting both hooks and pumping must give the control back its own procedure before the
        // next case.
        delete B;
        delete A;
        Application->ProcessMessages();
        EXPECT_EQ(Send(C.Msg), TLog{"own"});
    }
}

TEST_F(WindowHookLifetime, AfterHandlersSeeTheControlsResult) {
    AddHook("A");
    EXPECT_EQ(Control->Perform(WM_USER_PROBE), 42);
    // The after-handler saw the same 42 that Perform returned.
    EXPECT_EQ(LastResult, 42);
}

TEST_F(WindowHookLifetime, AnAfterHandlerThatHandlesStopsTheRest) {
    AddHook("A");
    auto* B = AddHook("B");
    // Sets Handled for every message, not only the probe, so A's after-handler is skipped.
    B->AfterMessage = [this](TObject*, TMessage& M, bool& Handled) {
        if (M.Msg == WM_USER_PROBE) Log.push_back("B.after");
        Handled = true;
    };
    EXPECT_EQ(Send(), (TLog{"B.before", "A.before", "own", "B.after"}));
}

TEST_F(WindowHookLifetime, AfterHandlersRunWhenTheOwnProcedureFails) {
    AddHook("A");
    Log.clear();
    // The exception leaves Perform; A's before-handler ignores WM_FAIL, but its after-handler
    // still runs.
    EXPECT_THROW(Control->Perform(WM_FAIL), Exception);
    EXPECT_EQ(Log, TLog{"A.after"});
}

TEST_F(WindowHookLifetime, HandlerErrorsGoToTheApplicationAndTheMessageGoesOn) {
    auto* A = AddHook("A");
    auto* B = new TFsWindowHook(Form.get());
    // B only throws, once per phase, and only for the probe.
    B->BeforeMessage = [](TObject*, TMessage& M, bool&) {
        if (M.Msg == WM_USER_PROBE) throw Exception("before went wrong");
    };
    B->AfterMessage = [](TObject*, TMessage& M, bool&) {
        if (M.Msg == WM_USER_PROBE) throw Exception("after went wrong");
    };
    B->SetWinControl(Control);
    ASSERT_NE(A, B);
    // Neither exception leaves Perform, which still answers 42.
    EXPECT_NO_THROW(EXPECT_EQ(Control->Perform(WM_USER_PROBE), 42));
    EXPECT_EQ(Log, (TLog{"A.before", "own", "A.after"}));
    // Both errors are reported, in the order the phases ran.
    EXPECT_EQ(Errors, (std::vector<AnsiString>{"before went wrong", "after went wrong"}));
}

TEST_F(WindowHookLifetime, DetachingOneOfTwoKeepsTheOtherAndTheLastRestores) {
    auto* A = AddHook("A");
    auto* B = AddHook("B");
    B->SetActive(false);
    EXPECT_FALSE(B->Active());
    // With B inactive only A wraps the procedure.
    EXPECT_EQ(Send(), (TLog{"A.before", "own", "A.after"}));
    A->SetActive(false);
    EXPECT_EQ(Send(), TLog{"own"});
    // Attaching again puts the hook last in line.
    A->SetActive(true);
    B->SetActive(true);
    EXPECT_EQ(Send(), (TLog{"B.before", "A.before", "own", "B.after", "A.after"}));
}

TEST_F(WindowHookLifetime, AProcedureInstalledOverTheHookIsLeftInPlace) {
    auto* A = AddHook("A");
    TWndMethod Hooked = Control->WindowProc;
    Control->WindowProc = [this, Hooked](TMessage& M) {
        if (M.Msg == WM_USER_PROBE) Log.push_back("outer");
        Hooked(M);
    };
    // "outer" runs first, then the hook's chain.
    EXPECT_EQ(Send(), (TLog{"outer", "A.before", "own", "A.after"}));
    A->SetActive(false);
    // Deactivating A does not remove the procedure put over it.
    EXPECT_EQ(Send().front(), "outer");
}

TEST_F(WindowHookLifetime, MovingToAnotherControlReleasesTheFirst) {
    std::vector<std::string> OtherLog;
    // Its entries go to OtherLog, which is a local of this test.
    auto* Other = new TProbeControl(Form.get(), OtherLog);
    Other->SetParent(Form.get());
    auto* A = AddHook("A");
    A->SetWinControl(Other);
    EXPECT_EQ(A->WinControl(), Other);
    EXPECT_TRUE(A->Active());
    Application->ProcessMessages(); // the old control hook is freed now
    EXPECT_EQ(Send(), TLog{"own"});
    Log.clear();
    Other->Perform(WM_USER_PROBE);
    // Other's own entries go to OtherLog, so Log shows only the hook.
    EXPECT_EQ(Log, (TLog{"A.before", "A.after"}));
    EXPECT_NE(TFsWindowHook::GetHookHandle(), nullptr);
    // An inactive hook keeps the control it is given without hooking it.
    A->SetActive(false);
    // Given a control while inactive, the hook stores it but does not attach.
    A->SetWinControl(Control);
    EXPECT_EQ(A->WinControl(), Control);
    EXPECT_EQ(Send(), TLog{"own"});
}

TEST_F(WindowHookLifetime, FreeingTheControlClearsTheHook) {
    auto* A = AddHook("A");
    delete Control;
    Control = nullptr;
    EXPECT_EQ(A->WinControl(), nullptr);
    Application->ProcessMessages();
    // The work queued for the hook finds the freed control gone without raising anything.
    EXPECT_TRUE(Errors.empty());
}

TEST_F(WindowHookLifetime, ARebuiltWindowIsStillHooked) {
    AddHook("A");
    // The window is destroyed and created again; pumping lets the hook return to it.
    Control->RebuildWindow();
    Application->ProcessMessages();
    EXPECT_EQ(Send(), (TLog{"A.before", "own", "A.after"}));
}

TEST_F(WindowHookLifetime, DestroyMessageUnhooksUntilTheRehookArrives) {
    AddHook("A");
    // The result is ignored; WM_DESTROY is sent for the unhooking.
    Send(WM_DESTROY);
    EXPECT_EQ(Send(), TLog{"own"});
    Application->ProcessMessages();
    EXPECT_EQ(Send(), (TLog{"A.before", "own", "A.after"}));
}

TEST_F(WindowHookLifetime, AFormStreamKeepsTheOwnerFormAsTheHookedControl) {
    // The reader has to find the class by name to create the hook.
    ASSERT_NE(GetClass("TFsWindowHook"), nullptr);
    TForm Source(nullptr);
    auto* Hook = new TFsWindowHook(&Source);
    Hook->SetName("WinHook");
    Hook->SetWinControl(&Source);
    TMemoryStream Stream;
    WriteComponentRes(&Stream, &Source);

    TMemoryStream Text;
    Stream.SetPosition(0);
    ObjectBinaryToText(&Stream, &Text);
    const std::string Written(static_cast<const char*>(Text.Memory()),
                              static_cast<std::size_t>(Text.GetSize()));
    // Hooked to its owner, the hook is written as the flag and not as a reference.
    EXPECT_NE(Written.find("IsForm = True"), std::string::npos) << Written;
    EXPECT_EQ(Written.find("WinControl"), std::string::npos) << Written;

    TForm Copy(nullptr);
    Stream.SetPosition(0);
    ReadComponentRes(&Stream, &Copy);
    auto* Read = dynamic_cast<TFsWindowHook*>(Copy.FindComponent("WinHook"));
    ASSERT_NE(Read, nullptr);
    // Read back, it hooks the form it was read into.
    EXPECT_EQ(Read->WinControl(), &Copy);
    EXPECT_TRUE(Read->IsForm());
}

TEST_F(WindowHookLifetime, AHookFreedByAnotherOwnerStillLetsGo) {
    // An owner that is not the form; it frees the hook when the test ends.
    TComponent Elsewhere(nullptr);
    auto* Hook = new TFsWindowHook(&Elsewhere);
    Hook->SetWinControl(Control);
    delete Control;
    Control = nullptr;
    // The hook is told of the freeing even though the control's form is not its owner.
    EXPECT_EQ(Hook->WinControl(), nullptr);
    Application->ProcessMessages();
}

TEST_F(WindowHookLifetime, HandlersMayDetachOrFreeHooksWhileAMessageRuns) {
    struct TCase {
        const char* Name;
        bool Before; // act in the before-handler, else in the after-handler
        bool FreeIt; // free the hook, else only clear its control
        // Defaults to false, so the first four cases leave the acting hook on the control.
        bool Self = false; // the acting hook lets go of the control too
    };
    const TCase Cases[] = {
        {"clear in before", true, false},
        {"clear in after", false, false},
        {"free in before", true, true},
        {"free in after", false, true},
        {"clear all in before", true, false, true},
        {"clear all in after", false, false, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The hook attached last runs first and lets go of the two
        // attached before it, which have not had their turn yet.
        auto* A = AddHook("A");
        auto* B = AddHook("B");
        auto* Actor = AddHook("X");
        // Records a free in the handler, so cleanup does not delete A and B twice.
        bool Freed = false;
        // A, B and Actor are captured by value; C and Freed by reference, both alive for the whole
        // iteration.
        THookMessageEvent Act = [this, &C, &Freed, A, B, Actor](TObject*, TMessage& M, bool&) {
            if (M.Msg != WM_USER_PROBE) return;
            Log.push_back("act");
            if (C.FreeIt) {
                delete A;
                delete B;
                Freed = true;
            } else {
                A->SetWinControl(nullptr);
                B->SetWinControl(nullptr);
            }
            if (C.Self) Actor->SetWinControl(nullptr);
        };
        if (C.Before) Actor->BeforeMessage = Act;
        else Actor->AfterMessage = Act;
        Log.clear();
        // Hooks vanishing mid-message neither raise nor stop the procedure's 42.
        EXPECT_NO_THROW(EXPECT_EQ(Control->Perform(WM_USER_PROBE), 42));
        // The action runs exactly once, and A's after-handler never runs: A is gone or detached
        // before the after-phase reaches it.
        EXPECT_EQ(std::count(Log.begin(), Log.end(), "act"), 1);
        EXPECT_EQ(std::count(Log.begin(), Log.end(), "A.after"), 0);
        // Pumping first lets the queued releases of detached hooks finish before the rest is
        // freed.
        Application->ProcessMessages();
        delete Actor;
        if (!Freed) {
            delete A;
            delete B;
        }
        Application->ProcessMessages();
        // With every hook gone the control answers alone.
        EXPECT_EQ(Send(), TLog{"own"});
    }
}

TEST_F(WindowHookLifetime, AnInheritedFormWritesIsFormOnlyWhereItDiffers) {
    auto Text = [](TForm& Descendant, TForm& Ancestor) {
        TMemoryStream Binary, Out;
        {
            TWriter Writer(&Binary);
            Writer.WriteSignature();
            Writer.WriteDescendent(&Descendant, &Ancestor);
        }
        Binary.SetPosition(0);
        ObjectBinaryToText(&Binary, &Out);
        return std::string(static_cast<const char*>(Out.Memory()),
                           static_cast<std::size_t>(Out.GetSize()));
    };
    // The hook targets the form only when HookOwner is set; otherwise it has no control at all.
    auto MakeForm = [](TForm& F, bool HookOwner) {
        auto* H = new TFsWindowHook(&F);
        H->SetName("WinHook");
        if (HookOwner) H->SetWinControl(&F);
    };
    struct TCase {
        bool AncestorIsForm, DescendantIsForm;
        const char* Expected; // nullptr: not written
    };
    const TCase Cases[] = {
        {true, true, nullptr},
        {true, false, "IsForm = False"},
        {false, true, "IsForm = True"},
        {false, false, nullptr},
    };
    for (const auto& C : Cases) {
        // Labels each case with two digits, for example "10" for an ancestor on the form and a
        // descendant off it.
        SCOPED_TRACE(std::to_string(C.AncestorIsForm) + std::to_string(C.DescendantIsForm));
        TForm Ancestor(nullptr), Descendant(nullptr);
        MakeForm(Ancestor, C.AncestorIsForm);
        MakeForm(Descendant, C.DescendantIsForm);
        const std::string Written = Text(Descendant, Ancestor);
        if (C.Expected)
            EXPECT_NE(Written.find(C.Expected), std::string::npos) << Written;
        else
            EXPECT_EQ(Written.find("IsForm"), std::string::npos) << Written;
    }
}

// A control that still gets a message while it is being destroyed.
class TDyingControl : public TProbeControl {
public:
    using TProbeControl::TProbeControl;
    // Destroying marks the control as being destroyed before the probe is sent from the
    // destructor.
    ~TDyingControl() override {
        Destroying();
        Perform(WM_USER_PROBE);
    }
};

TEST_F(WindowHookLifetime, AControlBeingDestroyedReachesNoHandler) {
    auto* Dying = new TDyingControl(Form.get(), Log);
    Dying->SetParent(Form.get());
    AddHook("A", false, Dying);
    Log.clear();
    delete Dying;
    // A control being destroyed reaches no handler: only its own entry is logged.
    EXPECT_EQ(Log, TLog{"own"});
    Application->ProcessMessages();
}

} // namespace

// Hooks on one control seen through Perform: order of the handlers, what
// a handled before-handler stops, WM_QUIT / WM_DESTROY, errors in handlers
// and the subclassing coming back after the window is rebuilt.




using formstore::TFsWindowHook;

namespace {

// Probe number for the HookMessages fixture, in the application-defined range above WM_USER.
constexpr unsigned WM_ORDER_PROBE = WM_USER + 0x21;

class HookMessages : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Application->OnException = [this](TObject*, const Exception& E) { Errors.push_back(E.Message); };
        Form = std::make_unique<TForm>(nullptr);
        Panel = new TPanel(Form.get());
        Panel->SetParent(Form.get());
        // The control's procedure as it was before any hook: records the
        // message and answers 42 for the probe.
        auto Inner = Panel->WindowProc;
        Panel->WindowProc = [this, Inner](TMessage& M) {
            if (M.Msg == WM_ORDER_PROBE || M.Msg == WM_QUIT || M.Msg == WM_DESTROY) {
                Log.push_back("proc");
                M.Result = 42;
                // WM_DESTROY is also passed on to the panel's previous procedure, while the probe
                // and WM_QUIT stop here.
                if (M.Msg == WM_DESTROY)
                    Inner(M);
                return;
            }
            Inner(M);
        };
    }
    void TearDown() override {
        Form.reset();
        Application->ProcessMessages();
        Application->OnException = nullptr;
    }

    TFsWindowHook* AddHook(const std::string& Name, bool HandleBefore = false) {
        auto* Hook = new TFsWindowHook(Form.get());
        Hook->BeforeMessage = [this, Name, HandleBefore](TObject*, TMessage& M, bool& Handled) {
            if (M.Msg == WM_ORDER_PROBE || M.Msg == WM_QUIT || M.Msg == WM_DESTROY) {
                Log.push_back(Name + " before");
                // Handled is written on every logged message, true or false.
                Handled = HandleBefore;
            }
        };
        Hook->AfterMessage = [this, Name](TObject*, TMessage& M, bool&) {
            if (M.Msg == WM_ORDER_PROBE || M.Msg == WM_QUIT || M.Msg == WM_DESTROY)
                Log.push_back(Name + " after " + std::to_string(M.Result));
        };
        Hook->SetWinControl(Panel);
        return Hook;
    }

    std::unique_ptr<TForm> Form;
    TPanel* Panel = nullptr;
    std::vector<std::string> Log;
    std::vector<AnsiString> Errors;
};

using TLog = std::vector<std::string>;

struct OrderCase {
    const char* Name;
    unsigned Msg;
    // A stays non-handling in every case.
    bool SecondHandles; // the hook attached last sets handled
    TLog Expected;
};

TEST_F(HookMessages, HandlersRunLastAttachedFirstAndHandledStopsAllButDestroy) {
    const OrderCase Cases[] = {
        {"plain", WM_ORDER_PROBE, false, {"b before", "a before", "proc", "b after 42", "a after 42"}},
        {"handled", WM_ORDER_PROBE, true, {"b before"}},
        {"quit", WM_QUIT, false, {"proc", "b after 42", "a after 42"}},
        {"destroy handled", WM_DESTROY, true, {"b before", "proc", "b after 42", "a after 42"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Cleared before the hooks attach, so the log shows only the one Perform below.
        Log.clear();
        auto* A = AddHook("a");
        auto* B = AddHook("b", C.SecondHandles);
        Panel->Perform(C.Msg);
        EXPECT_EQ(Log, C.Expected);
        // Deleting both hooks and pumping restores the panel before the next case.
        delete B;
        delete A;
        Application->ProcessMessages();
    }
}

TEST_F(HookMessages, PerformAnswersWhatTheControlsProcedureAnswered) {
    AddHook("a");
    // Perform returns what the procedure answered, through the hook.
    EXPECT_EQ(Panel->Perform(WM_ORDER_PROBE), 42);
}

TEST_F(HookMessages, DetachingOneOfTwoKeepsTheOtherAndTheLastRestoresTheControl) {
    auto* A = AddHook("a");
    auto* B = AddHook("b");
    // A is out of the chain, B alone wraps the procedure.
    A->SetActive(false);
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"b before", "proc", "b after 42"}));
    Log.clear();
    // Detaching B and pumping leaves the panel with its own procedure.
    B->SetWinControl(nullptr);
    Application->ProcessMessages();
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"proc"}));
    Log.clear();
    // Reactivating A attaches it again, alone.
    A->SetActive(true);
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"a before", "proc", "a after 42"}));
}

TEST_F(HookMessages, AnErrorInAHandlerIsShownAndTheNextHookStillRuns) {
    AddHook("a");
    auto* B = AddHook("b");
    B->BeforeMessage = [](TObject*, TMessage& M, bool&) {
        if (M.Msg == WM_ORDER_PROBE)
            throw Exception("before went wrong");
    };
    B->AfterMessage = [](TObject*, TMessage& M, bool&) {
        if (M.Msg == WM_ORDER_PROBE)
            throw Exception("after went wrong");
    };
    LRESULT R = 0;
    // R is assigned inside the check so the result can be compared after it.
    EXPECT_NO_THROW(R = Panel->Perform(WM_ORDER_PROBE));
    EXPECT_EQ(R, 42);
    // B's handlers only throw, so the log shows only a's entries around the procedure.
    EXPECT_EQ(Log, (TLog{"a before", "proc", "a after 42"}));
    EXPECT_EQ(Errors, (std::vector<AnsiString>{"before went wrong", "after went wrong"}));
}

TEST_F(HookMessages, AProcedureInstalledOverTheHookIsLeftInPlaceWhenTheHookGoes) {
    auto* A = AddHook("a");
    auto Below = Panel->WindowProc;
    Panel->WindowProc = [this, Below](TMessage& M) {
        if (M.Msg == WM_ORDER_PROBE)
            Log.push_back("over");
        Below(M);
    };
    // Freeing the hook and pumping leaves "over" in front of the procedure.
    delete A;
    Application->ProcessMessages();
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"over", "proc"}));
}

TEST_F(HookMessages, TheHookComesBackAfterTheWindowIsDestroyed) {
    AddHook("a");
    Panel->Perform(WM_DESTROY);
    Log.clear();
    // The pump lets the queued re-hook put a back on the panel.
    Application->ProcessMessages();
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"a before", "proc", "a after 42"}));
}

TEST_F(HookMessages, FreeingTheHookedControlLeavesTheHookWithoutAControl) {
    auto* A = AddHook("a");
    delete Panel;
    Panel = nullptr;
    EXPECT_EQ(A->WinControl(), nullptr);
    Application->ProcessMessages();
    // The hook stays active though it has no control.
    EXPECT_TRUE(A->Active());
}

TEST_F(HookMessages, MovingTheHookToAnotherControlLeavesTheFirstUnhooked) {
    auto* A = AddHook("a");
    auto* Other = new TPanel(Form.get());
    Other->SetParent(Form.get());
    A->SetWinControl(Other);
    Application->ProcessMessages();
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"proc"}));
    Log.clear();
    Other->Perform(WM_ORDER_PROBE);
    // Other has no logging wrapper, so its default handling leaves the result 0.
    EXPECT_EQ(Log, (TLog{"a before", "a after 0"}));
    EXPECT_EQ(A->WinControl(), Other);
    EXPECT_TRUE(A->NotIsForm());
    EXPECT_FALSE(A->IsForm());
}

TEST_F(HookMessages, AHookOnItsOwnerFormIsAForm) {
    auto* A = new TFsWindowHook(Form.get());
    A->SetWinControl(Form.get());
    EXPECT_TRUE(A->IsForm());
    EXPECT_FALSE(A->NotIsForm());
    // Clearing the control resets both flags to false.
    A->SetWinControl(nullptr);
    EXPECT_FALSE(A->IsForm());
    EXPECT_FALSE(A->NotIsForm());
}

} // namespace

namespace {

TEST_F(HookMessages, AHookOnTheOwnerFormGoesThroughTheFormStreamAsIsForm) {
    auto* A = new TFsWindowHook(Form.get());
    A->SetName("Hook");
    // The form's name is set after the hook is placed on it, and the stream still writes only the
    // flag.
    A->SetWinControl(Form.get());
    Form->SetName("HookForm");
    TMemoryStream Binary;
    WriteComponentRes(&Binary, Form.get());
    Binary.SetPosition(0);
    TMemoryStream Text;
    ObjectBinaryToText(&Binary, &Text);
    const std::string Written(static_cast<const char*>(Text.Memory()), static_cast<size_t>(Text.GetSize()));
    EXPECT_NE(Written.find("IsForm = True"), std::string::npos) << Written;
    EXPECT_EQ(Written.find("WinControl"), std::string::npos) << Written;

    auto Copy = std::make_unique<TForm>(nullptr);
    Binary.SetPosition(0);
    ReadComponentRes(&Binary, Copy.get());
    auto* Read = dynamic_cast<TFsWindowHook*>(Copy->FindComponent("Hook"));
    ASSERT_NE(Read, nullptr);
    // Read back, the hook is on the new form.
    EXPECT_EQ(Read->WinControl(), Copy.get());
    EXPECT_TRUE(Read->IsForm());
}

} // namespace

namespace {

// Handlers that change the hooks of the control while a message is on its
// way: each hook still sees the message at most once, before and after,
// and a freed one is not called.
TEST_F(HookMessages, HandlersThatChangeTheHooksMidMessage) {
    struct Case {
        const char* Name;
        bool InAfter; // the change is made by b's after-handler, else before
        // Case 3 frees the panel itself, so the next iteration has to build a new one.
        int Change;   // 0: free a, 1: free b itself, 2: add hook c, 3: free the control
        TLog Expected;
    };
    const Case Cases[] = {
        {"before frees the next hook", false, 0, {"b before", "proc", "b after 42"}},
        {"before frees its own hook", false, 1, {"b before", "a before", "proc", "a after 42"}},
        {"before adds a hook", false, 2, {"b before", "a before", "proc", "c after 42", "b after 42", "a after 42"}},
        {"after frees the next hook", true, 0, {"b before", "a before", "proc", "b after 42"}},
        {"after frees its own hook", true, 1, {"b before", "a before", "proc", "b after 42", "a after 42"}},
        {"after frees the control", true, 3, {"b before", "a before", "proc", "b after 42"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A new panel whose wrapper handles only the probe, replacing the one freed by an earlier
        // case.
        if (!Panel) {
            Panel = new TPanel(Form.get());
            Panel->SetParent(Form.get());
            auto Inner = Panel->WindowProc;
            Panel->WindowProc = [this, Inner](TMessage& M) {
                if (M.Msg == WM_ORDER_PROBE) {
                    Log.push_back("proc");
                    M.Result = 42;
                    return;
                }
                Inner(M);
            };
        }
        Log.clear();
        auto* A = AddHook("a");
        auto* B = AddHook("b");
        // Set only by case 2; freed at the end of the iteration.
        TFsWindowHook* Added = nullptr;
        // Done keeps the change to one run per case.
        bool Done = false;
        // The case number is captured by value; A, B, Added and Panel by reference, so the deletes
        // null them for cleanup.
        auto Change = [&, Case = C.Change] {
            if (Done)
                return;
            Done = true;
            switch (Case) {
            case 0: delete A; A = nullptr; break;
            case 1: delete B; B = nullptr; break;
            case 2: Added = AddHook("c"); break;
            default: delete Panel; Panel = nullptr; break;
            }
        };
        // A reference to whichever of B's two events is wrapped.
        auto& Event = C.InAfter ? B->AfterMessage : B->BeforeMessage;
        auto Plain = Event;
        Event = [Plain, Change](TObject* S, TMessage& M, bool& H) mutable {
            auto Keep = Plain; // the event may be freed with its hook
            // Change is copied too, for the same reason as Plain: case 1 frees B, and this closure
            // with it.
            auto Act = Change;
            Keep(S, M, H);
            if (M.Msg == WM_ORDER_PROBE)
                Act();
        };
        if (Panel)
            Panel->Perform(WM_ORDER_PROBE);
        // Freeing a in b's before-handler drops all of a; b freeing itself there drops its own
        // after-handler; c, added mid-message, joins only the after-phase, first as the last
        // attached; changes in b's after-handler skip whatever has not run yet.
        EXPECT_EQ(Log, C.Expected);
        // Pointers nulled by the change make these deletes no-ops.
        delete Added;
        delete B;
        delete A;
        Application->ProcessMessages();
    }
}

TEST_F(HookMessages, AnAfterHandlerThatSetsHandledStopsTheEarlierHooks) {
    AddHook("a");
    auto* B = AddHook("b");
    auto Plain = B->AfterMessage;
    B->AfterMessage = [Plain](TObject* S, TMessage& M, bool& H) {
        Plain(S, M, H);
        H = true;
    };
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"b before", "a before", "proc", "b after 42"}));
}

TEST_F(HookMessages, AnInactiveHookAttachesOnlyWhenMadeActive) {
    auto* A = new TFsWindowHook(Form.get());
    // The inactive hook only logs after-entries.
    A->AfterMessage = [this](TObject*, TMessage& M, bool&) {
        if (M.Msg == WM_ORDER_PROBE)
            Log.push_back("a after");
    };
    A->SetActive(false);
    A->SetWinControl(Panel);
    EXPECT_EQ(A->WinControl(), Panel);
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"proc"}));
    A->SetActive(true);
    Panel->Perform(WM_ORDER_PROBE);
    // The log is not cleared between the two sends, so the first "proc" stays in it.
    EXPECT_EQ(Log, (TLog{"proc", "proc", "a after"}));
}

} // namespace

namespace {

TEST_F(HookMessages, TheUtilityWindowIgnoresHooksItDoesNotKnow) {
    AddHook("a");
    // The hook window exists once a hook has attached.
    HWND Utility = TFsWindowHook::GetHookHandle();
    ASSERT_NE(Utility, nullptr);
    int Stranger = 0;
    for (unsigned Msg : {formstore::CM_RECREATEWINDOW, formstore::CM_DESTROYHOOK})
        EXPECT_TRUE(PostMessage(Utility, Msg, 0, reinterpret_cast<LPARAM>(&Stranger)));
    Application->ProcessMessages();
    // Pumping ran them without an error, and the real hook is untouched.
    EXPECT_TRUE(Errors.empty());
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"a before", "proc", "a after 42"}));
}

TEST_F(HookMessages, AHookFreedWhileTheRebuildIsPendingLeavesTheControlUnhooked) {
    auto* A = AddHook("a");
    Panel->Perform(WM_DESTROY);
    // The re-hook queued by WM_DESTROY arrives after its hook is freed.
    delete A;
    Application->ProcessMessages();
    Log.clear();
    Panel->Perform(WM_ORDER_PROBE);
    EXPECT_EQ(Log, (TLog{"proc"}));
    // and a new hook still attaches cleanly
    AddHook("b");
    Panel->Perform(WM_ORDER_PROBE);
    // The log is not cleared after the first probe, so its "proc" comes first.
    EXPECT_EQ(Log, (TLog{"proc", "b before", "proc", "b after 42"}));
}

} // namespace

namespace {

std::string StreamText(TMemoryStream& Binary) {
    // Rewinds both before and after converting, so the caller can read Binary again without
    // seeking.
    Binary.SetPosition(0);
    TMemoryStream Text;
    ObjectBinaryToText(&Binary, &Text);
    Binary.SetPosition(0);
    return std::string(static_cast<const char*>(Text.Memory()), static_cast<size_t>(Text.GetSize()));
}

// What the form stream says about the hooked control: a control other than
// the form by reference, the form by the flag alone, nothing when unhooked;
// against an ancestor the flag is written only where it differs.
TEST_F(HookMessages, TheFormStreamNamesTheHookedControl) {
    enum Target { None, ThePanel, TheForm };
    struct Case {
        const char* Name;
        Target Hooked;
        // -1 writes the whole form; otherwise the ancestor's hook gets this target.
        int Ancestor; // -1: no ancestor, else the ancestor's Target
        const char* Present;
        std::vector<const char*> Absent;
    };
    const Case Cases[] = {
        {"panel", ThePanel, -1, "WinControl = Panel1", {"IsForm"}},
        {"form", TheForm, -1, "IsForm = True", {"WinControl"}},
        {"nothing", None, -1, "object Hook", {"IsForm", "WinControl"}},
        {"form over a form", TheForm, TheForm, "object Hook", {"IsForm", "WinControl"}},
        {"nothing over a form", None, TheForm, "IsForm = False", {"WinControl"}},
    };
    Form->SetName("HookForm");
    Panel->SetName("Panel1");
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The cast gives both branches of the conditional the common type TWinControl*.
        auto Target = [&](int T) -> TWinControl* {
            return T == ThePanel ? static_cast<TWinControl*>(Panel) : T == TheForm ? Form.get() : nullptr;
        };
        auto* Hook = new TFsWindowHook(Form.get());
        Hook->SetName("Hook");
        std::unique_ptr<TForm> Ancestor;
        if (C.Ancestor >= 0) {
            Ancestor = std::make_unique<TForm>(nullptr);
            Ancestor->SetName("HookForm");
            auto* Old = new TFsWindowHook(Ancestor.get());
            Old->SetName("Hook");
            // The ancestor's hook goes on the ancestor form or on nothing; only those two ancestor
            // targets appear in the cases.
            Old->SetWinControl(C.Ancestor == TheForm ? Ancestor.get() : nullptr);
        }
        Hook->SetWinControl(Target(C.Hooked));
        TMemoryStream Binary;
        {
            TWriter Writer(&Binary);
            Writer.WriteSignature();
            // A null ancestor writes every property; a real one writes only differences.
            Writer.WriteDescendent(Form.get(), Ancestor.get());
        }
        const std::string Written = StreamText(Binary);
        EXPECT_NE(Written.find(C.Present), std::string::npos) << Written;
        for (const char* Word : C.Absent)
            EXPECT_EQ(Written.find(Word), std::string::npos) << Word << "\n" << Written;
        // Only a full stream is read back; it needs no second SetPosition because StreamText
        // rewound Binary.
        if (C.Ancestor < 0) {
            auto Copy = std::make_unique<TForm>(nullptr);
            ReadComponentRes(&Binary, Copy.get());
            auto* Read = dynamic_cast<TFsWindowHook*>(Copy->FindComponent("Hook"));
            ASSERT_NE(Read, nullptr);
            TWinControl* Expected = C.Hooked == ThePanel ? dynamic_cast<TWinControl*>(Copy->FindComponent("Panel1"))
                                  : C.Hooked == TheForm ? Copy.get() : nullptr;
            EXPECT_EQ(Read->WinControl(), Expected);
            if (C.Hooked == ThePanel) {
                EXPECT_NE(Expected, nullptr);
            }
        }
        // Freeing the hook and pumping lets the next case reuse the name "Hook" on the same form.
        delete Hook;
        Application->ProcessMessages();
    }
}

} // namespace

namespace {

TEST_F(HookMessages, TheFormFlagHooksNothingWhenTheOwnerIsNotAForm) {
    const std::string Source = "object Root: TPanel\n"
                               "  object Hook: TFsWindowHook\n"
                               "    IsForm = True\n"
                               "  end\n"
                               "end\n";
    // A panel as root, owned by the form, so the flag names an owner that is not a form.
    auto* Root = new TPanel(Form.get());
    formstore_test::ReadFormText(Source, Root);
    auto* Read = dynamic_cast<TFsWindowHook*>(Root->FindComponent("Hook"));
    ASSERT_NE(Read, nullptr);
    // Read under a panel, IsForm = True leaves the hook without a control, and IsForm reads back
    // false.
    EXPECT_EQ(Read->WinControl(), nullptr);
    EXPECT_FALSE(Read->IsForm());
}

TEST_F(HookMessages, AHookWithoutOwnerLetsGoOfTheFreedControl) {
    auto Hook = std::make_unique<TFsWindowHook>(nullptr);
    Hook->SetWinControl(Panel);
    delete Panel;
    Panel = nullptr;
    // The ownerless hook drops the freed panel at once.
    EXPECT_EQ(Hook->WinControl(), nullptr);
    Hook.reset();
    Application->ProcessMessages();
}

} // namespace

// Hooks on a control's window procedure, through the component's public
// calls and messages sent to the hooked control.




using namespace formstore;

namespace {

// Probe number for the TLoggingControl fixture, in the application-defined range above WM_USER.
constexpr unsigned ProbeMsg = WM_USER + 77;

// A control that logs what its own window procedure gets and can have its
// window rebuilt.
class TLoggingControl : public TWinControl {
public:
    TLoggingControl(TComponent* AOwner, std::vector<std::string>& Log)
        : TWinControl(AOwner), FLog(Log) {}
    void WndProc(TMessage& Message) override {
        // The three messages stop here with 42 and are not passed on; all others go to the base
        // handling.
        if (Message.Msg == ProbeMsg || Message.Msg == WM_QUIT || Message.Msg == WM_DESTROY) {
            FLog.push_back("control");
            Message.Result = 42;
            return;
        }
        TWinControl::WndProc(Message);
    }
    // Puts the control into the designing state for the test that checks hooks leave it alone.
    void Design() { SetDesigning(true); }
    // Destroys the control's window and makes a new one.
    void Rebuild() {
        DestroyWidget();
        HandleNeeded();
    }

private:
    std::vector<std::string>& FLog;
};

class WindowHookOnLoggingControl : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Application->OnException = [this](TObject*, const Exception& E) {
            Errors.push_back(E.Message.c_str());
        };
        Form = std::make_unique<TForm>(nullptr);
        // No window is made here; the first hook creates it.
        Control = new TLoggingControl(Form.get(), Log);
        Control->SetParent(Form.get());
    }
    void TearDown() override {
        Form.reset();
        Application->ProcessMessages();
        Application->OnException = nullptr;
    }

    TFsWindowHook* MakeHook(const std::string& Name, bool HandleBefore = false) {
        auto* Hook = new TFsWindowHook(Form.get());
        Hook->BeforeMessage = [this, Name, HandleBefore](TObject* Sender, TMessage& Msg,
                                                         bool& Handled) {
            if (Msg.Msg != ProbeMsg && Msg.Msg != WM_QUIT && Msg.Msg != WM_DESTROY)
                return;
            EXPECT_NE(Sender, nullptr);
            Log.push_back(Name + " before");
            if (HandleBefore) {
                // Handled writes 7, so LastResult tells whether the control ran afterwards.
                Msg.Result = 7;
                Handled = true;
            }
        };
        Hook->AfterMessage = [this, Name](TObject*, TMessage& Msg, bool&) {
            if (Msg.Msg != ProbeMsg && Msg.Msg != WM_QUIT && Msg.Msg != WM_DESTROY)
                return;
            Log.push_back(Name + " after " + std::to_string(Msg.Result));
        };
        Hook->SetWinControl(Control);
        return Hook;
    }

    std::vector<std::string> Send(unsigned Msg = ProbeMsg) {
        Log.clear();
        // Perform's answer is kept for checks after the log.
        LastResult = Control->Perform(Msg);
        return Log;
    }

    std::vector<std::string> Log;
    std::vector<std::string> Errors;
    std::unique_ptr<TForm> Form;
    TLoggingControl* Control = nullptr;
    LRESULT LastResult = 0;
};

using Lines = std::vector<std::string>;

TEST_F(WindowHookOnLoggingControl, HooksRunLastAttachedFirstAroundTheControl) {
    MakeHook("A");
    MakeHook("B");
    EXPECT_EQ(Send(), (Lines{"B before", "A before", "control", "B after 42", "A after 42"}));
    EXPECT_EQ(LastResult, 42);
    // WM_QUIT skips every before-handler but not the after-handlers.
    EXPECT_EQ(Send(WM_QUIT), (Lines{"control", "B after 42", "A after 42"}));
}

TEST_F(WindowHookOnLoggingControl, HandledBeforeStopsAllButWmDestroysOwnHandling) {
    MakeHook("A");
    MakeHook("B", true);
    EXPECT_EQ(Send(), (Lines{"B before"}));
    // The handled before-handler's 7 is what Perform returned.
    EXPECT_EQ(LastResult, 7);
    // Every after-handler still sees the window go, whatever the before
    // ones did.
    EXPECT_EQ(Send(WM_DESTROY), (Lines{"B before", "control", "B after 42", "A after 42"}));
}

TEST_F(WindowHookOnLoggingControl, HandlerErrorGoesToTheApplicationAndTheMessageGoesOn) {
    MakeHook("A");
    auto* B = MakeHook("B");
    B->BeforeMessage = [](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg == ProbeMsg)
            throw Exception("before failed");
    };
    EXPECT_EQ(Send(), (Lines{"A before", "control", "B after 42", "A after 42"}));
    EXPECT_EQ(Errors, (std::vector<std::string>{"before failed"}));
}

TEST_F(WindowHookOnLoggingControl, DetachingKeepsOthersAndTheLastRestoresTheProcedure) {
    // A procedure of someone else, put in front before hooking: it must be
    // the one messages go through once every hook has left.
    TWndMethod Own = Control->WindowProc;
    Control->WindowProc = [this, Own](TMessage& M) {
        if (M.Msg == ProbeMsg)
            Log.push_back("own");
        Own(M);
    };
    auto* A = MakeHook("A");
    auto* B = MakeHook("B");
    A->SetActive(false);
    EXPECT_FALSE(A->Active());
    // B sits on top of the procedure put in before hooking, so "own" comes after B's before.
    EXPECT_EQ(Send(), (Lines{"B before", "own", "control", "B after 42"}));
    B->SetWinControl(nullptr);
    EXPECT_EQ(B->WinControl(), nullptr);
    // Once B leaves, messages go through "own" again without waiting for the queue.
    EXPECT_EQ(Send(), (Lines{"own", "control"}));
    Application->ProcessMessages();
    EXPECT_EQ(Send(), (Lines{"own", "control"}));
    A->SetActive(true);
    // Reactivated, A wraps the same "own" procedure.
    EXPECT_EQ(Send(), (Lines{"A before", "own", "control", "A after 42"}));
}

TEST_F(WindowHookOnLoggingControl, MovingToAnotherControlLeavesTheOldOneAlone) {
    std::vector<std::string> OtherLog;
    auto* Other = new TLoggingControl(Form.get(), OtherLog);
    Other->SetParent(Form.get());
    auto* A = MakeHook("A");
    A->SetWinControl(Other);
    EXPECT_EQ(A->WinControl(), Other);
    EXPECT_TRUE(A->Active());
    EXPECT_EQ(Send(), (Lines{"control"}));
    Application->ProcessMessages();
    EXPECT_EQ(Send(), (Lines{"control"}));
    Log.clear();
    Other->Perform(ProbeMsg);
    EXPECT_EQ(Log, (Lines{"A before", "A after 42"}));
    // The hook's entries go to Log, Other's own to OtherLog.
    EXPECT_EQ(OtherLog, (Lines{"control"}));
}

TEST_F(WindowHookOnLoggingControl, RebuiltWindowIsHookedAgain) {
    MakeHook("A");
    // A window is made first so Rebuild has one to destroy.
    Control->HandleNeeded();
    Log.clear();
    Control->Rebuild();
    // Pumping lets the hook return to the rebuilt window.
    Application->ProcessMessages();
    EXPECT_EQ(Send(), (Lines{"A before", "control", "A after 42"}));
    // The window going away ends the subclassing; it comes back once the
    // queue has been worked through.
    EXPECT_EQ(Send(WM_DESTROY), (Lines{"A before", "control", "A after 42"}));
    EXPECT_EQ(Send(), (Lines{"control"}));
    Application->ProcessMessages();
    EXPECT_EQ(Send(), (Lines{"A before", "control", "A after 42"}));
}

TEST_F(WindowHookOnLoggingControl, FreeingTheControlOrTheHookLeavesNothingDangling) {
    // No window until the first hook, which creates it.
    EXPECT_FALSE(Control->HandleAllocated());
    auto* A = MakeHook("A");
    EXPECT_TRUE(Control->HandleAllocated());
    auto* B = MakeHook("B");
    // Freeing one hook leaves the other attached.
    delete B;
    EXPECT_EQ(Send(), (Lines{"A before", "control", "A after 42"}));
    delete Control;
    Control = nullptr;
    EXPECT_EQ(A->WinControl(), nullptr);
    // The hook stays active after its control is freed, with none set.
    EXPECT_TRUE(A->Active());
    Application->ProcessMessages();
    EXPECT_EQ(A->WinControl(), nullptr);
}

TEST_F(WindowHookOnLoggingControl, InactiveHookAttachesOnlyWhenActivated) {
    auto* A = new TFsWindowHook(Form.get());
    EXPECT_TRUE(A->Active());
    A->SetActive(false);
    A->AfterMessage = [this](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg == ProbeMsg)
            Log.push_back("A after");
    };
    A->SetWinControl(Control);
    EXPECT_FALSE(A->Active());
    EXPECT_EQ(A->WinControl(), Control);
    // Inactive, it holds the control without hooking it.
    EXPECT_EQ(Send(), (Lines{"control"}));
    A->SetActive(true);
    EXPECT_EQ(Send(), (Lines{"control", "A after"}));
    EXPECT_NE(TFsWindowHook::GetHookHandle(), nullptr);
}

TEST_F(WindowHookOnLoggingControl, IsFormTellsTheOwnerFormFromOtherControls) {
    auto* A = new TFsWindowHook(Form.get());
    EXPECT_FALSE(A->IsForm());
    EXPECT_FALSE(A->NotIsForm());
    A->SetWinControl(Form.get());
    EXPECT_TRUE(A->IsForm());
    EXPECT_FALSE(A->NotIsForm());
    A->SetWinControl(Control);
    EXPECT_FALSE(A->IsForm());
    EXPECT_TRUE(A->NotIsForm());
}

TEST_F(WindowHookOnLoggingControl, TheOwnerFormIsStreamedAsIsFormAndHookedAgainOnReading) {
    // The form is written with only the hook on it.
    delete Control;
    Control = nullptr;
    Form->SetName("HostForm");
    auto* A = new TFsWindowHook(Form.get());
    A->SetName("FormHook");
    A->SetWinControl(Form.get());
    TMemoryStream Binary;
    WriteComponentRes(&Binary, Form.get());
    Binary.SetPosition(0);
    TStringStream Text("");
    ObjectBinaryToText(&Binary, &Text);
    const std::string Written = Text.DataString().c_str();
    EXPECT_NE(Written.find("IsForm = True"), std::string::npos) << Written;
    EXPECT_EQ(Written.find("WinControl"), std::string::npos) << Written;

    // A goes before reading, so the read form's hook is the only one checked.
    delete A;
    Binary.SetPosition(0);
    TForm Read(nullptr);
    ReadComponentRes(&Binary, &Read);
    auto* Hook = dynamic_cast<TFsWindowHook*>(Read.FindComponent("FormHook"));
    ASSERT_NE(Hook, nullptr);
    EXPECT_EQ(Hook->WinControl(), &Read);
    EXPECT_TRUE(Hook->IsForm());
}

TEST_F(WindowHookOnLoggingControl, ProcedurePutOverTheHookSurvivesARebuild) {
    MakeHook("A");
    TWndMethod Hooked = Control->WindowProc;
    Control->WindowProc = [this, Hooked](TMessage& M) {
        if (M.Msg == ProbeMsg)
            Log.push_back("over");
        Hooked(M);
    };
    EXPECT_EQ(Send(), (Lines{"over", "A before", "control", "A after 42"}));
    // Two rebuilds, each pumped, leave "over" and the hook in the same order.
    Control->Rebuild();
    Application->ProcessMessages();
    Control->Rebuild();
    Application->ProcessMessages();
    EXPECT_EQ(Send(), (Lines{"over", "A before", "control", "A after 42"}));
}

TEST_F(WindowHookOnLoggingControl, HookTakenOverBeforeItsFreeingKeepsWorking) {
    auto* A = MakeHook("A");
    // A detached while B attaches; pumping finishes A's release.
    A->SetWinControl(nullptr);
    MakeHook("B");
    Application->ProcessMessages();
    EXPECT_EQ(Send(), (Lines{"B before", "control", "B after 42"}));
    // Set twice, A attaches once and runs first, as the last attached.
    A->SetWinControl(Control);
    A->SetWinControl(Control);
    EXPECT_EQ(Send(), (Lines{"A before", "B before", "control", "A after 42", "B after 42"}));
}

TEST_F(WindowHookOnLoggingControl, HandlerFreeingTheControlEndsTheMessageSafely) {
    // The control is gone once the handler returns: nothing more of it is
    // called, nor are the hooks still waiting their turn.
    const struct {
        bool Before;
        Lines Seen;
    } Cases[] = {
        {true, {"free"}},
        {false, {"B before", "A before", "control", "free"}},
    };
    for (const auto& [Before, Seen] : Cases) {
        SCOPED_TRACE(Before ? "before" : "after");
        // Rebuilt for the second case, since the first freed it.
        if (!Control) {
            Control = new TLoggingControl(Form.get(), Log);
            Control->SetParent(Form.get());
        }
        auto* A = MakeHook("A");
        auto* B = MakeHook("B");
        // Control is nulled before the delete, so the fixture never holds the freed pointer.
        auto Free = [this](TObject*, TMessage& Msg, bool&) {
            if (Msg.Msg != ProbeMsg) return;
            Log.push_back("free");
            TControl* Gone = Control;
            Control = nullptr;
            delete Gone;
        };
        (Before ? B->BeforeMessage : B->AfterMessage) = Free;
        // Kept because the handler nulls Control during Perform.
        TLoggingControl* Target = Control;
        Log.clear();
        Target->Perform(ProbeMsg);
        // Freed in B's before-handler, nothing else runs; freed in its after-handler, A's
        // after-handler is skipped.
        EXPECT_EQ(Log, Seen);
        EXPECT_EQ(Control, nullptr);
        EXPECT_EQ(A->WinControl(), nullptr);
        // Both hooks dropped the control the moment it was freed.
        EXPECT_EQ(B->WinControl(), nullptr);
        Application->ProcessMessages();
        delete A;
        delete B;
    }
}

TEST_F(WindowHookOnLoggingControl, HandlerFreeingItsOwnHookLetsTheOthersRun) {
    MakeHook("A");
    auto* B = MakeHook("B");
    // B deletes itself in its before-handler; A still runs around the procedure, now and for later
    // messages.
    B->BeforeMessage = [B](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg == ProbeMsg) delete B;
    };
    EXPECT_EQ(Send(), (Lines{"A before", "control", "A after 42"}));
    EXPECT_EQ(Send(), (Lines{"A before", "control", "A after 42"}));
}

TEST_F(WindowHookOnLoggingControl, AHookedChildIsStreamedByNameAndFoundAgain) {
    delete Control;
    Control = nullptr;
    Form->SetName("HostForm");
    auto* Panel = new TPanel(Form.get());
    Panel->SetName("Target");
    Panel->SetParent(Form.get());
    auto* A = new TFsWindowHook(Form.get());
    A->SetName("PanelHook");
    A->SetWinControl(Panel);
    TMemoryStream Binary;
    WriteComponentRes(&Binary, Form.get());
    Binary.SetPosition(0);
    TStringStream Text("");
    ObjectBinaryToText(&Binary, &Text);
    const std::string Written = Text.DataString().c_str();
    // A child is written by name, with no flag.
    EXPECT_NE(Written.find("WinControl = Target"), std::string::npos) << Written;
    EXPECT_EQ(Written.find("IsForm"), std::string::npos) << Written;

    Binary.SetPosition(0);
    TForm Read(nullptr);
    ReadComponentRes(&Binary, &Read);
    auto* Hook = dynamic_cast<TFsWindowHook*>(Read.FindComponent("PanelHook"));
    ASSERT_NE(Hook, nullptr);
    // Read back, the name is resolved to the new form's panel.
    EXPECT_EQ(Hook->WinControl(), Read.FindComponent("Target"));
    EXPECT_TRUE(Hook->NotIsForm());
}

TEST_F(WindowHookOnLoggingControl, HookLeftBetweenARebuildAndItsReHookStaysOff) {
    auto* A = MakeHook("A");
    Control->Rebuild();
    // Deactivated while the rebuild's re-hook is queued, so the re-hook leaves the control alone.
    A->SetActive(false);
    Application->ProcessMessages();
    EXPECT_EQ(Send(), (Lines{"control"}));
    A->SetActive(true);
    // Reactivating attaches it to the rebuilt window.
    EXPECT_EQ(Send(), (Lines{"A before", "control", "A after 42"}));
    A->SetActive(false);
    EXPECT_EQ(Send(), (Lines{"control"}));
}

TEST_F(WindowHookOnLoggingControl, ClicksOnTheShownControlPassThroughTheHooks) {
    Control->SetBounds(10, 10, 100, 50);
    int Downs = 0;
    // Counts presses that reach the control's own mouse handling.
    Control->OnMouseDown = [&Downs](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; };
    auto* A = new TFsWindowHook(Form.get());
    bool Swallow = false;
    Lines Seen;
    // Swallow decides, per press, whether the before-handler handles it.
    A->BeforeMessage = [&](TObject*, TMessage& Msg, bool& Handled) {
        if (Msg.Msg != WM_LBUTTONDOWN) return;
        Seen.push_back("before");
        Handled = Swallow;
    };
    A->AfterMessage = [&](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg == WM_LBUTTONDOWN) Seen.push_back("after");
    };
    A->SetWinControl(Control);
    // The form is shown so the widget receives real mouse events.
    ShowActive(*Form);
    SendMouse(Control->Widget(), QEvent::MouseButtonPress, QPoint(20, 20));
    SendMouse(Control->Widget(), QEvent::MouseButtonRelease, QPoint(20, 20));
    EXPECT_EQ(Seen, (Lines{"before", "after"}));
    // A press that is not handled passes through the hook once and reaches OnMouseDown.
    EXPECT_EQ(Downs, 1);
    Swallow = true;
    Seen.clear();
    SendMouse(Control->Widget(), QEvent::MouseButtonPress, QPoint(20, 20));
    SendMouse(Control->Widget(), QEvent::MouseButtonRelease, QPoint(20, 20));
    // Handled in the before-handler, the press is not seen by the after-handler nor by
    // OnMouseDown.
    EXPECT_EQ(Seen, (Lines{"before"}));
    EXPECT_EQ(Downs, 1);
}

TEST_F(WindowHookOnLoggingControl, AControlBeingDesignedIsLeftAlone) {
    Control->Design();
    auto* A = MakeHook("A");
    EXPECT_TRUE(A->Active());
    // A hook on a designed control stays active and keeps it, but leaves its procedure alone.
    EXPECT_EQ(A->WinControl(), Control);
    EXPECT_EQ(Send(), (Lines{"control"}));
}

TEST_F(WindowHookOnLoggingControl, WindowRebuiltInsideAHandlerStillAnswersAndIsHookedAgain) {
    MakeHook("A");
    auto* B = MakeHook("B");
    bool Rebuilt = false;
    // Replaces B's logger, so B writes no before entry, and rebuilds the window on the first probe
    // only.
    B->BeforeMessage = [&](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg != ProbeMsg || Rebuilt) return;
        Rebuilt = true;
        Control->Rebuild();
    };
    Control->HandleNeeded();
    Lines First = Send();
    // The rebuild inside the handler does not stop the message: the control answers 42 and both
    // after-handlers run.
    EXPECT_EQ(First, (Lines{"A before", "control", "B after 42", "A after 42"}));
    EXPECT_EQ(LastResult, 42);
    Application->ProcessMessages();
    // After pumping the rebuilt window is hooked again.
    EXPECT_EQ(Send(), (Lines{"A before", "control", "B after 42", "A after 42"}));
}

TEST_F(WindowHookOnLoggingControl, AnOwnerlessHookLetsGoOfAFreedControl) {
    auto Hook = std::make_unique<TFsWindowHook>(nullptr);
    Hook->AfterMessage = [this](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg == ProbeMsg) Log.push_back("after");
    };
    Hook->SetWinControl(Control);
    EXPECT_EQ(Send(), (Lines{"control", "after"}));
    delete Control;
    Control = nullptr;
    EXPECT_EQ(Hook->WinControl(), nullptr);
    // Freed control, so NotIsForm is false too.
    EXPECT_FALSE(Hook->NotIsForm());
    Application->ProcessMessages();
    Hook.reset();
}

TEST_F(WindowHookOnLoggingControl, HandlerFreeingTheWholeFormEndsTheMessageSafely) {
    MakeHook("A");
    auto* B = MakeHook("B");
    B->BeforeMessage = [this](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg != ProbeMsg) return;
        Log.push_back("free form");
        // Control is nulled before the form goes, since freeing the form frees the control and
        // both hooks with it.
        Control = nullptr;
        Form.reset();
    };
    TLoggingControl* Target = Control;
    Log.clear();
    Target->Perform(ProbeMsg);
    // Only the handler's entry appears: nothing of the freed control or its hooks runs afterwards.
    EXPECT_EQ(Log, (Lines{"free form"}));
    Application->ProcessMessages();
}

TEST_F(WindowHookOnLoggingControl, HandledAfterStopsTheRemainingAfterHandlers) {
    MakeHook("A");
    auto* B = MakeHook("B");
    B->AfterMessage = [this](TObject*, TMessage& Msg, bool& Handled) {
        if (Msg.Msg != ProbeMsg) return;
        Log.push_back("B after");
        Handled = true;
    };
    // B's after-handler handles, so A's after-handler is skipped while Perform still returns 42.
    EXPECT_EQ(Send(), (Lines{"B before", "A before", "control", "B after"}));
    EXPECT_EQ(LastResult, 42);
}

} // namespace
