// The operator's SMTP controls on the shown main window: the e-mail switch,
// the settings edits and "Save settings", the connection test against a
// real SMTP server, and "Clear Results".
#include "ProgramWindowTest.h"
#include "StoredOptions.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "alert/app/CommandLine.h"
#include "alert/app/MainFormMailer.h"
#include "alert/app/tests/ClosedPort.h"
#include "components/PellworthGrid.h"
#include "datamodules/ShopDataModules.h"
#include "mail/MxSSLIOHandler.h"
#include "mail/tests/Certificates.h"
#include "mail/tests/Peer.h"
#include "mail/tests/SmtpPeer.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TimerService.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The kind of a message box: its icon, its buttons and whether it stays on top.
constexpr unsigned SmtpBoxKind = MB_ICONMASK | MB_TOPMOST | 0x0F;

// The settings a save stores, in one text.
constexpr const char* SmtpSettingsColumns =
    "SMTPserver || '|' || SMTPport || '|' || SMTPaccount || '|' || SMTPpassword || '|' || "
    "SMTPencryption";

class SmtpControls : public ProgramWindowTest {
protected:
    // Options is an SQL SET list applied to the stored options row; it runs before the data
    // modules and window are made, so the window starts from it. For example, "AlertsEmailType =
    // 1" opens with the SMTP item chosen. An empty Options leaves the row as it is.
    void Open(const std::string& Options = "") {
        if (!Options.empty()) Exec("UPDATE DORNWICK_OPTIONS SET " + Options);
        CreateShopDataModules(Owner);
        Window = new TMainFormWindow(Owner);
        // The mailer is built against the window and gets its root certificate file before it is
        // moved into the window, so every connection it makes checks the test peers' certificates.
        auto Mailer = CreateMainFormMailer(*Window);
        // The test server's certificate comes from a private authority.
        Mailer->Transport().TlsHandler().SSLOptions()->RootCertFile =
            mailtest::Certificates::Get().CA().c_str();
        Window->SetMailer(std::move(Mailer));
        // Shows the window as active and then lets queued events run, so that the focus and
        // visibility checks that follow see the settled window.
        ShowActive(*Window);
        QApplication::processEvents();
        // Kept here so that tests and ClickEmailItem reach the e-mail choice directly; it stays
        // null until Open has run.
        rgEmailType = Window->rgEmailType;
    }

    // A fresh database and window for the next case of a table.
    void Restart() {
        // Window is cleared after TearDown so the fixture no longer points at the last case's
        // window when SetUp makes the next database.
        TearDown();
        Window = nullptr;
        SetUp();
    }

    // Column may be any SQL expression over the options row, such as SmtpSettingsColumns, and its
    // value comes back as text. For example, Stored("AlertsEmailType") gives "1" once SMTP is
    // chosen.
    std::string Stored(const std::string& Column) const { return StoredOption(DbFile, Column); }

    // The operator empties the edit and types the text.
    static void TypeInto(TEdit* Edit, const std::string& Text) {
        // Ctrl+A followed by Delete clears whatever the edit holds, so Text replaces the old value
        // rather than being appended to it. Real key events, unlike SetText, go through the same
        // handlers as an operator's typing. An empty Text leaves the edit empty.
        QWidget* W = Edit->Widget();
        W->setFocus();
        TypeKey(W, Qt::Key_A, QString(), Qt::ControlModifier);
        TypeKey(W, Qt::Key_Delete);
        TypeText(W, QString::fromStdString(Text));
    }

    static void Press(TControl* Control) {
        // Events are processed after the click so that anything the click queued has run before
        // the test looks at the window.
        Click(Control);
        QApplication::processEvents();
    }

    void ClickEmailItem(const QString& Text) {
        // Buttons are matched by caption with the '&' accelerator marks removed, so "&SMTP"
        // matches "SMTP". The click lands near the button's left edge at mid height. When no
        // caption matches, a failure is recorded and the test goes on.
        for (QRadioButton* Button : rgEmailType->Widget()->findChildren<QRadioButton*>())
            if (Button->text().remove('&') == Text) {
                ClickAt(Button, QPoint(6, Button->height() / 2));
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no item " << Text.toStdString();
    }

    // Moves the encryption choice to Index by arrow keys.
    void ChooseEncryption(int Index) {
        // The choice is moved by keys, one step at a time, until the index is reached; from 0 to 2
        // this sends two Down keys. A failed ASSERT here returns from this helper only.
        auto* Combo = qobject_cast<QComboBox*>(Window->cboSMTPEncrypt->Widget());
        ASSERT_NE(Combo, nullptr);
        Combo->setFocus();
        while (Combo->currentIndex() < Index)
            TypeKey(Combo, Qt::Key_Down);
        while (Combo->currentIndex() > Index)
            TypeKey(Combo, Qt::Key_Up);
        // The index is read back through the wrapper, which shows that the wrapper sees the change
        // the keys made in the combo box.
        ASSERT_EQ(Window->cboSMTPEncrypt->ItemIndex(), Index);
    }

    // The settings typed by the operator, or set by a calling program.
    void Fill(bool ByCall, const std::string& Server, const std::string& Port,
              const std::string& Account, const std::string& Password, int Encryption) {
        // By call, the wrapper setters are used with no focus and no key events, as a calling
        // program would set them. Otherwise each field is typed and the encryption is chosen by
        // arrow keys.
        if (ByCall) {
            Window->eSMTPServer->SetText(Server.c_str());
            Window->eSMTPPort->SetText(Port.c_str());
            Window->eSMTPAccount->SetText(Account.c_str());
            Window->eSMTPPassword->SetText(Password.c_str());
            Window->cboSMTPEncrypt->SetItemIndex(Encryption);
            return;
        }
        TypeInto(Window->eSMTPServer, Server);
        TypeInto(Window->eSMTPPort, Port);
        TypeInto(Window->eSMTPAccount, Account);
        TypeInto(Window->eSMTPPassword, Password);
        ChooseEncryption(Encryption);
    }

    TRadioGroup* rgEmailType = nullptr;
};

// The one box a step showed: the start of its text, its caption, its icon,
// on top, with OK alone.
void ExpectBox(const TMessageBoxRecorder& Boxes, const std::string& Text, const std::string& Caption,
               unsigned Icon) {
    // ExpectBox requires exactly one box. Its text is compared only over Text.size() characters,
    // so a prefix such as "Could not connect to server: " matches any reason that follows.
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    const TMessageBoxRequest& Box = Boxes.Boxes[0];
    EXPECT_EQ(std::string(Box.Text.c_str()).substr(0, Text.size()), Text) << Box.Text.c_str();
    EXPECT_EQ(Box.Caption, Caption.c_str());
    EXPECT_EQ(Box.Flags & MB_ICONMASK, Icon);
    EXPECT_TRUE(Box.Flags & MB_TOPMOST);
    EXPECT_EQ(MessageBoxButtons(Box.Flags), std::vector<int>{IDOK});
    // Masking the flags with SmtpBoxKind ignores bits outside the icon, topmost and button fields,
    // but it requires exactly MB_OK with Icon and MB_TOPMOST inside them.
    EXPECT_EQ(Box.Flags & SmtpBoxKind, MB_OK | Icon | MB_TOPMOST);
}

// The rows alternate, so every step changes the state, and both a click and a call are covered.
// Item index 1 is SMTP and index 0 is Off.
TEST_F(SmtpControls, ChoosingAnItemShowsOrHidesTheBoxAndStoresTheTypeAtOnce) {
    Open("AlertsEmailType = 0");
    EXPECT_FALSE(Window->gbSMTP->Visible());
    struct Case {
        QString Item;
        bool ByCall; // chosen by a calling program instead of a click
    };
    for (const Case& C : {Case{"SMTP", false}, Case{"Off", false}, Case{"SMTP", false},
                          Case{"Off", false}, Case{"SMTP", true}, Case{"Off", true}}) {
        const bool Smtp = C.Item == "SMTP";
        SCOPED_TRACE(C.Item.toStdString() + (C.ByCall ? " by call" : " by click"));
        // Save is disabled before each step, so the later check shows that switching stores the
        // type at once without enabling Save.
        Window->btSaveSMTPSettings->SetEnabled(false);
        if (C.ByCall)
            rgEmailType->SetItemIndex(Smtp ? 1 : 0);
        else
            ClickEmailItem(C.Item);
        EXPECT_EQ(rgEmailType->ItemIndex(), Smtp ? 1 : 0);
        // Both the wrapper's flag and the Qt widget's own visibility are checked, so the two must
        // agree.
        EXPECT_EQ(Window->gbSMTP->Visible(), Smtp);
        EXPECT_EQ(Window->gbSMTP->Widget()->isVisible(), Smtp);
        EXPECT_EQ(Stored("AlertsEmailType"), Smtp ? "1" : "0");
        EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
    }
}

TEST_F(SmtpControls, ArrowKeysInTheEmailChoiceSwitchItAsAClickDoes) {
    Open("AlertsEmailType = 0");
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_TRUE(Focus && rgEmailType->Widget()->isAncestorOf(Focus));
    struct Step {
        Qt::Key Key;
        int Index; // the item chosen after it, round the ends
    };
    // With two items, every arrow moves to the other item and wraps round the ends. A second Up
    // from index 0 goes to 1, and Right from 1 goes to 0.
    for (const Step& S : {Step{Qt::Key_Down, 1}, Step{Qt::Key_Up, 0}, Step{Qt::Key_Up, 1},
                          Step{Qt::Key_Right, 0}, Step{Qt::Key_Left, 1}}) {
        TypeKey(QApplication::focusWidget(), S.Key);
        QApplication::processEvents();
        EXPECT_EQ(rgEmailType->ItemIndex(), S.Index);
        EXPECT_EQ(Window->gbSMTP->Visible(), S.Index == 1);
        EXPECT_EQ(Stored("AlertsEmailType"), std::to_string(S.Index));
        // Focus follows the chosen item: the focused button's caption, with '&' removed, must
        // match the item.
        EXPECT_EQ(QApplication::focusWidget()->property("text").toString().remove('&'),
                  S.Index == 1 ? "SMTP" : "Off");
    }
}

TEST_F(SmtpControls, TabLeavesTheEmailChoiceAsOneStop) {
    Open("AlertsEmailType = 1");
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_TRUE(Focus && rgEmailType->Widget()->isAncestorOf(Focus));
    EXPECT_EQ(Focus->property("text").toString().remove('&'), "SMTP");
    // One Tab must take focus out of the group entirely rather than to the other radio button, and
    // the choice must stay at 1.
    TypeKey(Focus, Qt::Key_Tab);
    QApplication::processEvents();
    Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr);
    EXPECT_FALSE(rgEmailType->Widget()->isAncestorOf(Focus)) << Focus->metaObject()->className();
    EXPECT_EQ(rgEmailType->ItemIndex(), 1);
}

TEST_F(SmtpControls, ATickLeavesUnsavedEditsAloneAndRefreshesSavedOnes) {
    // The clock and timer service are fake, so Advance fires the window's timers with no real
    // waiting.
    ManualClock Time(EncodeDate(2026, 3, 4) + EncodeTime(14, 1, 0, 0));
    ScopedClock UseTime(Time);
    FakeTimerService Timers(&Time);
    ScopedTimerService UseTimers(Timers);
    // Declared after Timers, so it is destroyed first: the window is deleted while the fake timer
    // service still exists.
    struct CloseBeforeTimers {
        TMainFormWindow*& Window;
        ~CloseBeforeTimers() {
            delete Window;
            Window = nullptr;
        }
    } Close{Window};
    for (const bool ByCall : {false, true}) {
        SCOPED_TRACE(ByCall ? "set by a calling program" : "typed");
        // The first pass uses the fixture's own database; the second starts over from a fresh one.
        if (ByCall) Restart();
        Open("AlertsGenInd = 0");
        if (ByCall)
            Window->eSMTPServer->SetText("typed");
        else
            TypeInto(Window->eSMTPServer, "typed");
        // The stored row is changed behind the window's back, as another program would change it.
        Exec("UPDATE DORNWICK_OPTIONS SET SMTPserver = 'elsewhere', SMTPport = 2626");
        Timers.Advance(60000);
        // One minute later the unsaved server text stays, and the port still shows its opening
        // "2525" rather than 2626. So while any edit is unsaved, the tick changes none of the
        // edits, and Save stays enabled.
        EXPECT_EQ(Window->eSMTPServer->Text(), "typed");
        EXPECT_EQ(Window->eSMTPPort->Text(), "2525");
        EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
        // Once Save has stored the edits, the same change behind the window's back and a
        // five-minute advance (300000 ms) reach the edits, and Save is disabled again.
        Press(Window->btSaveSMTPSettings);
        Exec("UPDATE DORNWICK_OPTIONS SET SMTPserver = 'elsewhere', SMTPport = 2626");
        Timers.Advance(300000);
        EXPECT_EQ(Window->eSMTPServer->Text(), "elsewhere");
        EXPECT_EQ(Window->eSMTPPort->Text(), "2626");
        EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
    }
}

TEST_F(SmtpControls, EveryEditAndTheEncryptionChoiceEnableSaveWithoutStoring) {
    Open();
    // Read once: no case may change the stored settings.
    const std::string Before = Stored(SmtpSettingsColumns);
    struct Case {
        const char* Name;
        std::function<void()> Change;
        int Encryption; // the choice after the change, -1 when it is not looked at
    };
    // The cases run in order on one window. The first moves the choice from 0 to 1, so "encryption
    // by arrows" later needs a single Down key to reach 2. The "added to" rows append to text left
    // by earlier rows.
    const std::vector<Case> Cases = {
        // A key sent to the choice without focus moves it too.
        {"encryption by a key", [&] { TypeKey(Window->cboSMTPEncrypt->Widget(), Qt::Key_Down); }, 1},
        {"server replaced", [&] { TypeInto(Window->eSMTPServer, "x"); }, -1},
        {"port replaced", [&] { TypeInto(Window->eSMTPPort, "26"); }, -1},
        {"account replaced", [&] { TypeInto(Window->eSMTPAccount, "y"); }, -1},
        {"password replaced", [&] { TypeInto(Window->eSMTPPassword, "z"); }, -1},
        {"server added to", [&] { TypeText(Window->eSMTPServer->Widget(), "x"); }, -1},
        {"port added to", [&] { TypeText(Window->eSMTPPort->Widget(), "1"); }, -1},
        {"account added to", [&] { TypeText(Window->eSMTPAccount->Widget(), "y"); }, -1},
        {"password added to", [&] { TypeText(Window->eSMTPPassword->Widget(), "z"); }, -1},
        {"encryption by arrows", [&] { ChooseEncryption(2); }, 2},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Window->btSaveSMTPSettings->SetEnabled(false);
        C.Change();
        QApplication::processEvents();
        EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
        // An Encryption of -1 skips the index check.
        if (C.Encryption >= 0) EXPECT_EQ(Window->cboSMTPEncrypt->ItemIndex(), C.Encryption);
        EXPECT_EQ(Stored(SmtpSettingsColumns), Before);
    }
}

TEST_F(SmtpControls, SaveStoresTrimmedSettingsWithTheUntrimmedPasswordAndDisablesItself) {
    struct Case {
        const char* Server;
        const char* Port;
        const char* Account;
        const char* Password;
        int Encryption;
        const char* Expected; // server|port|account|password|encryption
        bool ByCall = false;  // set by a calling program instead of typed
    };
    // Server and account are trimmed, while the password keeps its blanks. A port that is empty,
    // blank or not a whole number is stored as 25: for example, " 587 " becomes 587, while "abc",
    // "2.5" and "25x" all become 25.
    for (const Case& C : {
             Case{"  mail.example.com  ", " 587 ", "  me@example.com ", " pa ss ", 2,
                  "mail.example.com|587|me@example.com| pa ss |2"},
             Case{"h", "", "a", "p", 2, "h|25|a|p|2"},
             Case{"h", "abc", "a", "p", 2, "h|25|a|p|2"},
             Case{"h", "2.5", "a", "p", 2, "h|25|a|p|2"},
             Case{"  mail.example.com  ", " 587 ", "  bob@example.com ", "  p w  ", 2,
                  "mail.example.com|587|bob@example.com|  p w  |2"},
             Case{"a", "", "b", "c", 1, "a|25|b|c|1"},
             Case{"a", "twenty", "b", "c", 0, "a|25|b|c|0"},
             Case{"a", "  ", "b", " ", 0, "a|25|b| |0"},
             Case{"  mail.example.com ", " 587 ", " me@example.com ", " pw with blanks ", 2,
                  "mail.example.com|587|me@example.com| pw with blanks |2", true},
             Case{"mail.example.com", "", "me", "pw", 0, "mail.example.com|25|me|pw|0", true},
             Case{"mail.example.com", "25x", "me", "pw", 1, "mail.example.com|25|me|pw|1", true},
             Case{"  mail.example.com ", "none", " me@example.com ", " secret ", 2,
                  "mail.example.com|25|me@example.com| secret |2", true},
         }) {
        SCOPED_TRACE(std::string(C.Expected) + (C.ByCall ? " by call" : " typed"));
        Restart();
        // Each case starts from a fresh database with encryption 0, so the stored text before Save
        // is the same starting point every time.
        Open("AlertsEmailType = 1, SMTPencryption = 0");
        const std::string Before = Stored(SmtpSettingsColumns);
        Fill(C.ByCall, C.Server, C.Port, C.Account, C.Password, C.Encryption);
        ASSERT_TRUE(Window->btSaveSMTPSettings->Enabled());
        // Filling enables Save but stores nothing until Save is pressed.
        EXPECT_EQ(Stored(SmtpSettingsColumns), Before) << "stored before Save";
        Press(Window->btSaveSMTPSettings);
        EXPECT_EQ(Stored(SmtpSettingsColumns), C.Expected);
        EXPECT_EQ(Stored("AlertsEmailType"), "1");
        // Save also leaves the stored e-mail type matching the radio group: "1" goes with item
        // index 1.
        EXPECT_EQ(Stored("AlertsEmailType"), std::to_string(Window->rgEmailType->ItemIndex()));
        EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
    }
}

TEST_F(SmtpControls, ASaveOrSwitchTheDatabaseRefusesIsShownAndStoresNothing) {
    struct Case {
        const char* Name;
        const char* Refusal;
        const char* Reason; // in the box, when the database gives one
    };
    // Two refusals: a trigger that aborts every update of the options with a message, and a
    // dropped options table.
    for (const Case& C :
         {Case{"locked", "CREATE TRIGGER NoSave BEFORE UPDATE ON DORNWICK_OPTIONS "
                         "BEGIN SELECT RAISE(ABORT, 'options are locked'); END",
               "options are locked"},
          Case{"table gone", "DROP TABLE DORNWICK_OPTIONS", nullptr}}) {
        SCOPED_TRACE(C.Name);
        Restart();
        Open("AlertsEmailType = 0");
        TypeInto(Window->eSMTPServer, "other");
        ASSERT_TRUE(Window->btSaveSMTPSettings->Enabled());
        // The refusal is made after the edit, so Save is already enabled when it is pressed.
        Exec(C.Refusal);
        TMessageBoxRecorder Boxes;
        Press(Window->btSaveSMTPSettings);
        ASSERT_EQ(Boxes.Boxes.size(), 1u);
        // Save stays enabled after the refusal, so the operator can press it again.
        EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
        // The reason and the unchanged values are checked only for the trigger, where the table
        // still stands.
        if (C.Reason) {
            EXPECT_NE(Boxes.Boxes[0].Text.find(C.Reason), std::string::npos)
                << Boxes.Boxes[0].Text.c_str();
            EXPECT_EQ(Stored("SMTPserver"), "localhost");
        }

        // The stored type was 0, so clicking SMTP needs a write; the refusal must give a second
        // box, and the type must stay "0".
        ClickEmailItem("SMTP");
        ASSERT_EQ(Boxes.Boxes.size(), 2u);
        if (C.Reason) {
            EXPECT_NE(Boxes.Boxes[1].Text.find(C.Reason), std::string::npos)
                << Boxes.Boxes[1].Text.c_str();
            EXPECT_EQ(Stored("AlertsEmailType"), "0");
        }
    }
}

TEST_F(SmtpControls, ATestWithoutServerPortOrAccountAsksForThemAndConnectsNowhere) {
    Open();
    // Closed is a port nobody listens on, so no case would reach a server even if the test went
    // ahead.
    const std::string Closed = std::to_string(ClosedPort());
    struct Case {
        std::string Server, Port, Account;
        bool ByCall = false; // set and clicked by a calling program instead of typed
    };
    // Each row leaves exactly one of server, port or account empty or blank, with spaces or a tab.
    // The last row is set and clicked by call.
    const std::vector<Case> Cases = {
        {"  ", Closed, "a"},         {"127.0.0.1", " ", "a"},  {"127.0.0.1", Closed, "\t"},
        {"   ", "25", "bob"},        {"host", "", "bob"},      {"host", "  ", "bob"},
        {"host", "25", " \t "},      {"", Closed, "alerts"},   {"localhost", "  ", "alerts"},
        {"localhost", Closed, " "},  {"localhost", "  ", "alerts", true},
    };
    const std::string Before = Stored("SMTPserver || SMTPport || SMTPaccount");
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Server + "|" + C.Port + "|" + C.Account + (C.ByCall ? " by call" : ""));
        if (C.ByCall) {
            Window->eSMTPServer->SetText(C.Server.c_str());
            Window->eSMTPPort->SetText(C.Port.c_str());
            Window->eSMTPAccount->SetText(C.Account.c_str());
        } else {
            TypeInto(Window->eSMTPServer, C.Server);
            TypeInto(Window->eSMTPPort, C.Port);
            TypeInto(Window->eSMTPAccount, C.Account);
        }
        EXPECT_FALSE(Window->SmtpSettingsComplete());
        TMessageBoxRecorder Boxes;
        // A call clicks through the wrapper without processing events; a press clicks the widget
        // itself.
        if (C.ByCall)
            Window->btTestConnection->Click();
        else
            Press(Window->btTestConnection);
        ExpectBox(Boxes, "Need an entry for server, port, and account name.", "Error", MB_ICONWARNING);
        // ExpectBox checks only a prefix, so these two lines require the whole text and the exact
        // flags.
        EXPECT_EQ(Boxes.Boxes[0].Text, "Need an entry for server, port, and account name.");
        EXPECT_EQ(Boxes.Boxes[0].Flags, MB_OK | MB_ICONWARNING | MB_TOPMOST);
        EXPECT_EQ(Stored("SMTPserver || SMTPport || SMTPaccount"), Before);
    }
    // Blanks around non-blank values do not make the settings incomplete.
    TypeInto(Window->eSMTPServer, " h ");
    TypeInto(Window->eSMTPPort, " 1 ");
    TypeInto(Window->eSMTPAccount, " a ");
    EXPECT_TRUE(Window->SmtpSettingsComplete());
}

TEST_F(SmtpControls, TheTestLogsInWithTheTypedSettingsAndReportsTheOutcome) {
    const auto& Certs = mailtest::Certificates::Get();
    // One peer for each encryption the cases use. The choices map as 0 for none, 1 for TLS from
    // the first byte and 2 for STARTTLS, as the cases pair them.
    mailtest::SmtpPeer Plain("plain", Certs.LocalhostCert(), Certs.LocalhostKey());
    mailtest::SmtpPeer StartTls("starttls", Certs.LocalhostCert(), Certs.LocalhostKey());
    mailtest::SmtpPeer Implicit("implicit", Certs.LocalhostCert(), Certs.LocalhostKey());
    const std::string PlainPort = std::to_string(Plain.Port());
    Open();
    struct Case {
        const char* Name;
        std::string Server;
        std::string Port;
        std::string Account;
        std::string Password;
        int Encryption;
        // Text is a prefix only when it ends with ": ", as in "Could not connect to server: ".
        std::string Text; // whole text, or the start when it ends with ": "
    };
    const std::vector<Case> Cases = {
        {"plain", " 127.0.0.1 ", " " + PlainPort + " ", " alerts ", "pa55word", 0,
         "Connection attempt successful"},
        {"plain by name", "localhost", PlainPort, "alerts", "pa55word", 0,
         "Connection attempt successful"},
        {"implicit", "127.0.0.1", std::to_string(Implicit.Port()), "alerts", "pa55word", 1,
         "Connection attempt successful"},
        {"starttls", "127.0.0.1", std::to_string(StartTls.Port()), "alerts", "pa55word", 2,
         "Connection attempt successful"},
        {"starttls by name", " localhost ", std::to_string(StartTls.Port()), " alerts ", "pa55word",
         2, "Connection attempt successful"},
        // The password goes as typed: blanks around it are part of it.
        {"blank before the password", "127.0.0.1", PlainPort, "alerts", " pa55word", 0,
         "Could not connect to server: "},
        {"blanks around the password", "127.0.0.1", PlainPort, "alerts", " pa55word ", 0,
         "Could not connect to server: "},
        {"wrong password", "127.0.0.1", PlainPort, "alerts", "wrong", 0,
         "Could not connect to server: "},
        // TLS from the first byte against a plain server.
        {"implicit against plain", "127.0.0.1", PlainPort, "alerts", "pa55word", 1,
         "Could not connect to server: "},
        // The server's own reply to STARTTLS.
        {"refused starttls", "127.0.0.1", PlainPort, "alerts", "pa55word", 2,
         "Could not connect to server: TLS not available"},
        {"nobody listens", "127.0.0.1", std::to_string(ClosedPort()), "alerts", "pa55word", 0,
         "Could not connect to server: "},
        // The failed attempts left no connection behind.
        {"plain again", "127.0.0.1", PlainPort, "alerts", "pa55word", 0,
         "Connection attempt successful"},
    };
    const std::string Before = Stored("SMTPserver || SMTPport || SMTPaccount || SMTPpassword");
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Fill(false, C.Server, C.Port, C.Account, C.Password, C.Encryption);
        TMessageBoxRecorder Boxes;
        Press(Window->btTestConnection);
        // Only a full success text counts as working. "Connection attempt successful" gives a
        // Notice box, while any "Could not" text gives a Warning box; both use the information
        // icon.
        const bool Works = !C.Text.ends_with(": ") && C.Text.find("Could not") == std::string::npos;
        if (Works)
            ExpectBox(Boxes, C.Text, "Notice", MB_ICONINFORMATION);
        else
            ExpectBox(Boxes, C.Text, "Warning", MB_ICONINFORMATION);
        // A failed ASSERT inside ExpectBox returns only from ExpectBox, so this check skips the
        // rest of a case that showed no single box.
        if (Boxes.Boxes.size() != 1u) continue;
        // A server's reply reaches the box with its closing line break.
        std::string Text = Boxes.Boxes[0].Text.c_str();
        // Trailing CR and LF are stripped so the success text compares exactly. For prefix cases,
        // the text must be longer than the prefix, which means some reason follows it.
        while (Text.ends_with('\n') || Text.ends_with('\r'))
            Text.pop_back();
        if (C.Text.ends_with(": "))
            EXPECT_GT(Text.size(), C.Text.size());
        else if (Works)
            EXPECT_EQ(Text, C.Text);
        // A test never stores the settings, and Save stays enabled because the filled settings are
        // still unsaved.
        EXPECT_EQ(Stored("SMTPserver || SMTPport || SMTPaccount || SMTPpassword"), Before);
        EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
    }
}

// With no encryption chosen the transport stays as the last connection
// left it.
TEST_F(SmtpControls, NoEncryptionChosenKeepsTheLastTransport) {
    const auto& Certs = mailtest::Certificates::Get();
    mailtest::SmtpPeer Implicit("implicit", Certs.LocalhostCert(), Certs.LocalhostKey());
    Open();
    // The order matters: -1, meaning no choice, runs second against the TLS-from-the-first-byte
    // peer. It succeeds only through the transport left by the run with choice 1.
    for (int Choice : {1, -1}) {
        SCOPED_TRACE(Choice);
        Fill(true, "localhost", std::to_string(Implicit.Port()), "alerts", "pa55word", Choice);
        TMessageBoxRecorder Boxes;
        Press(Window->btTestConnection);
        ASSERT_EQ(Boxes.Boxes.size(), 1u);
        EXPECT_EQ(Boxes.Boxes[0].Text, "Connection attempt successful");
    }
}

// Servers that refuse or misbehave while the connection is made: each ends
// in the "Could not connect" box with the server's reason where it gave
// one, none hangs the window, and the client still says goodbye where the
// server lets it.
TEST_F(SmtpControls, ARefusingOrMisbehavingServerIsReportedWithTheReason) {
    using namespace mailtest;
    // A multi-line EHLO reply, with "250-" marking the lines that follow, which offers STARTTLS
    // and AUTH LOGIN.
    const std::string EhloReply = "250-localhost\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n";
    struct Case {
        const char* Name;
        // Each step of a script is either a Send item or one of the names "recvline" and "stall",
        // handed to ScriptedPeer as they stand.
        std::optional<std::vector<std::string>> Steps; // none: nobody listens
        int Encryption;
        std::string Reason;                     // what follows "Could not connect to server: "
        // Lines maps an index in what Finish returns to the entry expected there; for example,
        // index 1 holds "LINE " followed by the hex of "STARTTLS\r\n".
        std::map<size_t, std::string> Lines;    // what the client sent, by line
        // A LineCount of 0 leaves the number of lines unchecked.
        size_t LineCount = 0;                   // all the lines the server saw, when checked
    };
    const std::vector<Case> Cases = {
        // A server that will not switch to TLS: its reply is the reason shown.
        {"refused STARTTLS",
         std::vector<std::string>{Send("220 hello\r\n"), "recvline", Send("250 ok\r\n"), "recvline",
                                  Send("454 TLS not available now\r\n"), "recvline",
                                  Send("221 bye\r\n")},
         2,
         "",
         {{1, "LINE " + Hex("STARTTLS\r\n")}, {2, "LINE " + Hex("QUIT\r\n")}}},
        // A server that takes mail without a login (a relay on the local
        // network): the test asks it for one anyway and reports its refusal.
        {"no login",
         std::vector<std::string>{Send("220 relay\r\n"), "recvline", Send("250 relay\r\n"),
                                  "recvline", Send("502 5.5.1 Command not implemented\r\n"),
                                  "recvline", Send("221 bye\r\n")},
         0,
         "5.5.1 Command not implemented",
         {{1, "LINE " + Hex("AUTH LOGIN\r\n")}, {2, "LINE " + Hex("QUIT\r\n")}},
         4},
        {"no greeting", std::vector<std::string>{"stall"}, 0, "", {}},
        {"refusing greeting", std::vector<std::string>{Send("554 go away\r\n"), "recvline", "stall"},
         0, "", {}},
        {"STARTTLS then no handshake",
         std::vector<std::string>{Send("220 hi\r\n"), "recvline", Send(EhloReply), "recvline",
                                  Send("220 go\r\n"), "stall"},
         2, "", {}},
        {"endless reply line",
         std::vector<std::string>{Send("220 " + std::string(60000, 'x')), "stall"}, 0, "", {}},
        {"nobody listens", std::nullopt, 0, "", {}},
    };
    Open();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::optional<ScriptedPeer> Peer;
        if (C.Steps) Peer.emplace(*C.Steps);
        // With no script, a closed port is used, so nothing answers.
        const int Port = Peer ? Peer->Port() : ClosedPort();
        Fill(false, "127.0.0.1", std::to_string(Port), "alerts", "pa55word", C.Encryption);
        TMessageBoxRecorder Boxes;
        Press(Window->btTestConnection);
        // An empty Reason accepts any reason, but the next check still requires some text after
        // the prefix.
        ExpectBox(Boxes, "Could not connect to server: " + C.Reason, "Warning", MB_ICONINFORMATION);
        if (Boxes.Boxes.size() != 1u) continue;
        EXPECT_GT(Boxes.Boxes[0].Text.size(), std::string("Could not connect to server: ").size());
        if (C.Name == std::string("refused STARTTLS"))
            EXPECT_NE(Boxes.Boxes[0].Text.find("TLS not available now"), std::string::npos)
                << Boxes.Boxes[0].Text.c_str();
        // Finish is called only for cases that name lines the client must have sent.
        if (!Peer || C.Lines.empty()) continue;
        const std::vector<std::string> Lines = Peer->Finish();
        if (C.LineCount) EXPECT_EQ(Lines.size(), C.LineCount);
        for (const auto& [Index, Line] : C.Lines) {
            // Asserted before each index so that a short list fails the test instead of being read
            // out of range.
            ASSERT_GT(Lines.size(), Index);
            EXPECT_EQ(Lines[Index], Line);
        }
    }
}

TEST_F(SmtpControls, APortOutOfRangeReachesNoServer) {
    const auto& Certs = mailtest::Certificates::Get();
    mailtest::SmtpPeer Server("plain", Certs.LocalhostCert(), Certs.LocalhostKey());
    Open("SMTPencryption = 0");
    TypeInto(Window->eSMTPServer, "127.0.0.1");
    TypeInto(Window->eSMTPAccount, "alerts");
    TypeInto(Window->eSMTPPassword, "pa55word");
    // If the port were cut to 16 bits, the peer's port plus or minus 65536 would reach the peer;
    // for example, 2525 + 65536 = 68061, whose low 16 bits give 2525 again. The box must not
    // report success for any of these ports, nor for 0.
    for (const int Port : {Server.Port() + 65536, Server.Port() - 65536, 0}) {
        TypeInto(Window->eSMTPPort, std::to_string(Port));
        TMessageBoxRecorder Boxes;
        Press(Window->btTestConnection);
        ASSERT_EQ(Boxes.Boxes.size(), 1u) << Port;
        EXPECT_EQ(Boxes.Boxes[0].Text.find("successful"), std::string::npos)
            << Port << ": " << Boxes.Boxes[0].Text.c_str();
    }
}

TEST_F(SmtpControls, APortThatIsNoNumberStopsTheTestBeforeConnecting) {
    Open();
    // Save stores 25 for "25x", but the test refuses that text. The box must name the port and
    // must not be a connection failure, which shows the test stops before connecting.
    for (const char* Port : {"25x", "2x5"}) {
        SCOPED_TRACE(Port);
        Fill(false, "127.0.0.1", Port, "alerts", "pa55word", 0);
        TMessageBoxRecorder Boxes;
        Press(Window->btTestConnection);
        ASSERT_EQ(Boxes.Boxes.size(), 1u);
        EXPECT_EQ(Boxes.Boxes[0].Text.find("Could not connect"), std::string::npos);
        EXPECT_NE(Boxes.Boxes[0].Text.find(Port), std::string::npos) << Boxes.Boxes[0].Text.c_str();
    }
    // A calling program's click meets the same refusal as an error it can catch.
    Fill(true, "localhost", "25x", "alerts", "pa55word", 0);
    TMessageBoxRecorder Boxes;
    // A click made from code gets no box; it meets the refusal as an Exception, whose message must
    // name the port.
    const std::string Message = MessageOf<Exception>([this] { Window->btTestConnection->Click(); });
    EXPECT_NE(Message.find("25x"), std::string::npos) << Message;
}

} // namespace
