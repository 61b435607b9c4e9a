// Message boxes through the test seam, and the application's display of an
// exception that escapes an event handler.
#include "GuiTestSupport.h"

#include "platform/classes/ApplicationException.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// TMessageBoxRecorder keeps each box it sees in Boxes and hands out the queued Answers in order,
// so this first box gets the queued IDYES.
TEST(Dialogs, TheSeamSeesTheBoxAndGivesTheAnswer) {
    TMessageBoxRecorder Boxes;
    Boxes.Answers.push_back(IDYES);
    const unsigned Flags = MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2 | MB_TOPMOST;
    EXPECT_EQ(MessageBox(nullptr, "Check the daily alerts batch ahead of scheduled run time?",
                         "Confirm", Flags),
              IDYES);
    // Without a queued answer the default button answers.
    EXPECT_EQ(Application->MessageBox("Need an entry for server, port, and account name.", "Error",
                                      MB_OK | MB_ICONWARNING | MB_TOPMOST),
              IDOK);
    // The queue is empty now, so MB_DEFBUTTON2 picks the second button of MB_YESNO, which is IDNO.
    EXPECT_EQ(MessageBox(nullptr, "Again?", "Confirm", Flags), IDNO);
    // All three boxes are recorded, the one through Application->MessageBox among them, so both
    // routes reach the same seam.
    ASSERT_EQ(Boxes.Boxes.size(), 3u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "Check the daily alerts batch ahead of scheduled run time?");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "Confirm");
    // Checked against a raw number rather than the constants, so the value the seam records is
    // fixed bit for bit.
    EXPECT_EQ(Boxes.Boxes[0].Flags, 0x40144u);
    EXPECT_EQ(Boxes.Boxes[1].Flags, MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

TEST(Dialogs, DefaultButtonsFollowTheFlags) {
    struct Case {
        unsigned Flags;
        int Default;
    };
    // A default button numbered past the buttons there are falls back to the first: MB_YESNO with
    // MB_DEFBUTTON3 gives IDYES.
    for (const Case& C : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                          Case{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                          Case{MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                          Case{MB_YESNO | MB_DEFBUTTON3, IDYES}})
        EXPECT_EQ(MessageBoxDefault(C.Flags), C.Default) << C.Flags;
}

TEST(Dialogs, MessageDlgCaptionsAndButtons) {
    TMessageBoxRecorder Boxes;
    Boxes.Answers = {IDNO, IDOK};
    // The queued IDNO comes back as mrNo; mtConfirmation gives the caption and MB_ICONQUESTION,
    // and the button set gives MB_YESNO.
    EXPECT_EQ(MessageDlg("Delete it?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0), mrNo);
    EXPECT_EQ(MessageDlg("Saved", mtInformation, TMsgDlgButtons{mbOK}, 0), mrOk);
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "Confirm");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(Boxes.Boxes[1].Caption, "Information");
}

TEST(Dialogs, ShowExceptionEndsTheMessageWithAFullStop) {
    TMessageBoxRecorder Boxes;
    // The title set here becomes the caption of every exception box below.
    Application->SetTitle("Beacon Mill");
    // Characters above '.' in the character set ('?' among them) get the stop.
    for (const char* Text : {"Database not open", "Already done.", "Stop!", "Really?"})
        Application->ShowException(Exception(Text));
    // Text already ending in '.' is left alone, and so is 'Stop!', since '!' sorts below '.'.
    ASSERT_EQ(Boxes.Boxes.size(), 4u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "Database not open.");
    EXPECT_EQ(Boxes.Boxes[1].Text, "Already done.");
    EXPECT_EQ(Boxes.Boxes[2].Text, "Stop!");
    EXPECT_EQ(Boxes.Boxes[3].Text, "Really?.");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "Beacon Mill");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_OK | MB_ICONSTOP);
}

TEST(Dialogs, AnExceptionEscapingAButtonHandlerIsShownAndTheProgramGoesOn) {
    TMessageBoxRecorder Boxes;
    Application->SetTitle("Beacon Mill");
    auto* Form = new TForm(nullptr);
    auto* Button = new TButton(Form);
    Button->SetParent(Form);
    int Clicks = 0;
    Button->OnClick = [&](TObject*) {
        ++Clicks;
        throw Exception("An invalid Alert Id ('77') was encountered");
    };
    auto* Quiet = new TButton(Form);
    Quiet->SetParent(Form);
    Quiet->SetTop(40);
    // EAbort escapes without a box, so only the two clicks on Button are recorded.
    Quiet->OnClick = [&](TObject*) { throw EAbort("silent"); };
    Form->Show();

    Click(Button);
    Click(Quiet);
    Click(Button);

    // The third click still runs the handler, so the program went on after each escape.
    EXPECT_EQ(Clicks, 2);
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "An invalid Alert Id ('77') was encountered.");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_OK | MB_ICONSTOP);
    // Deleting the form frees both buttons, which it owns.
    delete Form;
}

TEST(Dialogs, OnExceptionReplacesTheDisplay) {
    TMessageBoxRecorder Boxes;
    std::string Seen;
    Application->OnException = [&](TObject*, const Exception& E) { Seen = E.Message; };
    try {
        throw EConvertError("'abc' is not a valid integer value");
    } catch (...) {
        // HandleException takes no exception argument, so it works on the one being caught;
        // OnException receives it and no box appears.
        Application->HandleException(nullptr);
    }
    // Application is shared by every test, so the handler is cleared before the next one runs.
    Application->OnException = nullptr;
    EXPECT_EQ(Seen, "'abc' is not a valid integer value");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// Code below the GUI layer (a report connection's listener) hands on what
// went wrong where nobody called it; the application shows it like any other.
TEST(Dialogs, AnErrorNoCallerTakesReachesTheApplicationsDisplay) {
    TMessageBoxRecorder Boxes;
    Application->SetTitle("Beacon Mill");
    // The error arrives as an exception_ptr with no catch around it; EOSError is boxed with the
    // title and stop icon, and the EAbort after it is not.
    ApplicationHandleException(nullptr, std::make_exception_ptr(EOSError("No report buffer")));
    ApplicationHandleException(nullptr, std::make_exception_ptr(EAbort("silent")));
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "No report buffer.");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_OK | MB_ICONSTOP);
}

} // namespace
