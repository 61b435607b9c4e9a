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
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/StdCtrls.h"

#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "datamodules/ShopDataModules.h"
#include <QComboBox>
#include <QMouseEvent>
#include <QRadioButton>

#include <functional>
namespace {

class SmtpControls : public ProgramWindowTest {
protected:
    void Open(const std::string& Options = "") {
        if (!Options.empty()) Exec("UPDATE DORNWICK_OPTIONS SET " + Options);
        CreateShopDataModules(Owner);
        Window = new TMainFormWindow(Owner);
        auto Mailer = CreateMainFormMailer(*Window);
        // The test server's certificate comes from a private authority.
        Mailer->Transport().TlsHandler().SSLOptions()->RootCertFile =
            mailtest::Certificates::Get().CA().c_str();
        Window->SetMailer(std::move(Mailer));
        ShowActive(*Window);
        QApplication::processEvents();
        rgEmailType = Window->rgEmailType;
    }

    // A fresh database and window for the next case of a table.
    void Restart() {
        TearDown();
        Window = nullptr;
        SetUp();
    }

    std::string Stored(const std::string& Column) const { return StoredOption(DbFile, Column); }

    // The operator empties the edit and types the text.
    static void TypeInto(TEdit* Edit, const std::string& Text) {
        QWidget* W = Edit->Widget();
        W->setFocus();
        TypeKey(W, Qt::Key_A, QString(), Qt::ControlModifier);
        TypeKey(W, Qt::Key_Delete);
        TypeText(W, QString::fromStdString(Text));
    }

    static void Press(TControl* Control) {
        Click(Control);
        QApplication::processEvents();
    }

    void ClickEmailItem(const QString& Text) {
        for (QRadioButton* Button : rgEmailType->Widget()->findChildren<QRadioButton*>())
            if (Button->text().remove('&') == Text) {
                ClickAt(Button, QPoint(6, Button->height() / 2));
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no item " << Text.toStdString();
    }

    TRadioGroup* rgEmailType = nullptr;
};

TEST_F(SmtpControls, ChoosingAnItemShowsOrHidesTheBoxAndStoresTheTypeAtOnce) {
    Open("AlertsEmailType = 0");
    EXPECT_FALSE(Window->gbSMTP->Visible());
    struct Case {
        QString Item;
        bool Shown;
        const char* Type;
    };
    for (const Case& C : {Case{"SMTP", true, "1"}, Case{"Off", false, "0"}, Case{"SMTP", true, "1"}}) {
        ClickEmailItem(C.Item);
        EXPECT_EQ(Window->gbSMTP->Visible(), C.Shown) << C.Item.toStdString();
        EXPECT_EQ(Stored("AlertsEmailType"), C.Type) << C.Item.toStdString();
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
    for (const Step& S : {Step{Qt::Key_Down, 1}, Step{Qt::Key_Up, 0}, Step{Qt::Key_Up, 1},
                          Step{Qt::Key_Right, 0}, Step{Qt::Key_Left, 1}}) {
        TypeKey(QApplication::focusWidget(), S.Key);
        QApplication::processEvents();
        EXPECT_EQ(rgEmailType->ItemIndex(), S.Index);
        EXPECT_EQ(Window->gbSMTP->Visible(), S.Index == 1);
        EXPECT_EQ(Stored("AlertsEmailType"), std::to_string(S.Index));
        EXPECT_EQ(QApplication::focusWidget()->property("text").toString().remove('&'),
                  S.Index == 1 ? "SMTP" : "Off");
    }
}

TEST_F(SmtpControls, TabLeavesTheEmailChoiceAsOneStop) {
    Open("AlertsEmailType = 1");
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_TRUE(Focus && rgEmailType->Widget()->isAncestorOf(Focus));
    EXPECT_EQ(Focus->property("text").toString().remove('&'), "SMTP");
    TypeKey(Focus, Qt::Key_Tab);
    QApplication::processEvents();
    Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr);
    EXPECT_FALSE(rgEmailType->Widget()->isAncestorOf(Focus)) << Focus->metaObject()->className();
    EXPECT_EQ(rgEmailType->ItemIndex(), 1);
}

TEST_F(SmtpControls, ATickLeavesUnsavedEditsAloneAndRefreshesSavedOnes) {
    ManualClock Time(EncodeDate(2026, 3, 4) + EncodeTime(14, 1, 0, 0));
    ScopedClock UseTime(Time);
    FakeTimerService Timers(&Time);
    ScopedTimerService UseTimers(Timers);
    struct CloseBeforeTimers {
        TMainFormWindow*& Window;
        ~CloseBeforeTimers() {
            delete Window;
            Window = nullptr;
        }
    } Close{Window};
    Open("AlertsGenInd = 0");
    TypeInto(Window->eSMTPServer, "typed");
    Exec("UPDATE DORNWICK_OPTIONS SET SMTPserver = 'elsewhere', SMTPport = 2626");
    Timers.Advance(60000);
    EXPECT_EQ(Window->eSMTPServer->Text(), "typed");
    EXPECT_EQ(Window->eSMTPPort->Text(), "2525");
    EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
    Press(Window->btSaveSMTPSettings);
    Exec("UPDATE DORNWICK_OPTIONS SET SMTPserver = 'elsewhere', SMTPport = 2626");
    Timers.Advance(300000);
    EXPECT_EQ(Window->eSMTPServer->Text(), "elsewhere");
    EXPECT_EQ(Window->eSMTPPort->Text(), "2626");
    EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
}

TEST_F(SmtpControls, EveryEditAndTheEncryptionChoiceEnableSaveWithoutStoring) {
    Open();
    const std::string Before = Stored("SMTPserver || '|' || SMTPport || '|' || SMTPaccount || '|' || "
                                      "SMTPpassword || '|' || SMTPencryption");
    std::vector<std::pair<const char*, std::function<void()>>> Changes{
        {"server", [&] { TypeInto(Window->eSMTPServer, "x"); }},
        {"port", [&] { TypeInto(Window->eSMTPPort, "26"); }},
        {"account", [&] { TypeInto(Window->eSMTPAccount, "y"); }},
        {"password", [&] { TypeInto(Window->eSMTPPassword, "z"); }},
        {"encryption", [&] {
             Window->cboSMTPEncrypt->Widget()->setFocus();
             TypeKey(Window->cboSMTPEncrypt->Widget(), Qt::Key_Down);
         }},
    };
    for (auto& [Name, Change] : Changes) {
        Window->btSaveSMTPSettings->SetEnabled(false);
        Change();
        QApplication::processEvents();
        EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled()) << Name;
    }
    EXPECT_EQ(Window->cboSMTPEncrypt->ItemIndex(), 1);
    EXPECT_EQ(Stored("SMTPserver || '|' || SMTPport || '|' || SMTPaccount || '|' || SMTPpassword || "
                     "'|' || SMTPencryption"),
              Before);
}

TEST_F(SmtpControls, SaveStoresTrimmedSettingsWithTheUntrimmedPasswordAndDisablesItself) {
    struct Case {
        const char* Server;
        const char* Port;
        const char* Account;
        const char* Password;
        const char* Expected; // server|port|account|password|encryption|type
    };
    for (const Case& C : {
             Case{"  mail.example.com  ", " 587 ", "  me@example.com ", " pa ss ",
                  "mail.example.com|587|me@example.com| pa ss |2|1"},
             Case{"h", "", "a", "p", "h|25|a|p|2|1"},
             Case{"h", "abc", "a", "p", "h|25|a|p|2|1"},
             Case{"h", "2.5", "a", "p", "h|25|a|p|2|1"},
         }) {
        Restart();
        Open("AlertsEmailType = 1, SMTPencryption = 0");
            TypeInto(Window->eSMTPServer, C.Server);
        TypeInto(Window->eSMTPPort, C.Port);
        TypeInto(Window->eSMTPAccount, C.Account);
        TypeInto(Window->eSMTPPassword, C.Password);
        Window->cboSMTPEncrypt->Widget()->setFocus();
        TypeKey(Window->cboSMTPEncrypt->Widget(), Qt::Key_Down);
        TypeKey(Window->cboSMTPEncrypt->Widget(), Qt::Key_Down);
        ASSERT_TRUE(Window->btSaveSMTPSettings->Enabled());
        Press(Window->btSaveSMTPSettings);
        EXPECT_EQ(Stored("SMTPserver || '|' || SMTPport || '|' || SMTPaccount || '|' || SMTPpassword "
                         "|| '|' || SMTPencryption || '|' || AlertsEmailType"),
                  C.Expected)
            << C.Server << "/" << C.Port;
        EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
    }
}

TEST_F(SmtpControls, ASaveOrSwitchTheDatabaseRefusesIsShownAndStoresNothing) {
    Open("AlertsEmailType = 0");
    TypeInto(Window->eSMTPServer, "other");
    Exec("CREATE TRIGGER NoSave BEFORE UPDATE ON DORNWICK_OPTIONS "
         "BEGIN SELECT RAISE(ABORT, 'options are locked'); END");
    TMessageBoxRecorder Boxes;
    Press(Window->btSaveSMTPSettings);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_NE(Boxes.Boxes[0].Text.find("options are locked"), std::string::npos)
        << Boxes.Boxes[0].Text.c_str();
    EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
    EXPECT_EQ(Stored("SMTPserver"), "localhost");

    ClickEmailItem("SMTP");
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_NE(Boxes.Boxes[1].Text.find("options are locked"), std::string::npos)
        << Boxes.Boxes[1].Text.c_str();
    EXPECT_EQ(Stored("AlertsEmailType"), "0");
}

void ExpectBox(const TMessageBoxRecorder& Boxes, const std::string& Text, const std::string& Caption,
               unsigned Icon) {
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    const TMessageBoxRequest& Box = Boxes.Boxes[0];
    EXPECT_EQ(std::string(Box.Text.c_str()).substr(0, Text.size()), Text) << Box.Text.c_str();
    EXPECT_EQ(Box.Caption, Caption.c_str());
    EXPECT_EQ(Box.Flags & MB_ICONMASK, Icon);
    EXPECT_TRUE(Box.Flags & MB_TOPMOST);
    EXPECT_EQ(MessageBoxButtons(Box.Flags), std::vector<int>{IDOK});
}

TEST_F(SmtpControls, ATestWithoutServerPortOrAccountAsksForThemAndConnectsNowhere) {
    for (const char* Blank : {"server", "port", "account"}) {
        Restart();
        Open();
            const std::string Before = Stored("SMTPserver || SMTPport || SMTPaccount");
        TypeInto(Window->eSMTPServer, std::string(Blank) == "server" ? "  " : "127.0.0.1");
        TypeInto(Window->eSMTPPort, std::string(Blank) == "port" ? " " : std::to_string(ClosedPort()));
        TypeInto(Window->eSMTPAccount, std::string(Blank) == "account" ? "\t" : "a");
        TMessageBoxRecorder Boxes;
        Press(Window->btTestConnection);
        ExpectBox(Boxes, "Need an entry for server, port, and account name.", "Error", MB_ICONWARNING);
        EXPECT_EQ(Boxes.Boxes[0].Text, "Need an entry for server, port, and account name.");
        EXPECT_FALSE(Window->SmtpSettingsComplete()) << Blank;
        EXPECT_EQ(Stored("SMTPserver || SMTPport || SMTPaccount"), Before);
    }
}

TEST_F(SmtpControls, TheTestLogsInWithTheTypedSettingsAndReportsTheOutcome) {
    const auto& Certs = mailtest::Certificates::Get();
    struct Case {
        const char* Mode;
        int Encryption;
        const char* Server;
        const char* Password;
        bool Works;
    };
    for (const Case& C : {
             Case{"plain", 0, " 127.0.0.1 ", "pa55word", true},
             Case{"implicit", 1, "127.0.0.1", "pa55word", true},
             Case{"starttls", 2, "127.0.0.1", "pa55word", true},
             // The password goes as typed: blanks around it are part of it.
             Case{"plain", 0, "127.0.0.1", " pa55word", false},
             Case{"plain", 0, "127.0.0.1", "wrong", false},
             // TLS from the first byte against a plain server.
             Case{"plain", 1, "127.0.0.1", "pa55word", false},
         }) {
        Restart();
        mailtest::SmtpPeer Server(C.Mode, Certs.LocalhostCert(), Certs.LocalhostKey());
        Open("SMTPencryption = " + std::to_string(C.Encryption));
            TypeInto(Window->eSMTPServer, C.Server);
        TypeInto(Window->eSMTPPort, " " + std::to_string(Server.Port()) + " ");
        TypeInto(Window->eSMTPAccount, " alerts ");
        TypeInto(Window->eSMTPPassword, C.Password);
        const std::string Before = Stored("SMTPserver || SMTPport || SMTPaccount || SMTPpassword");
        TMessageBoxRecorder Boxes;
        Press(Window->btTestConnection);
        if (C.Works)
            ExpectBox(Boxes, "Connection attempt successful", "Notice", MB_ICONINFORMATION);
        else
            ExpectBox(Boxes, "Could not connect to server: ", "Warning", MB_ICONINFORMATION);
        SCOPED_TRACE(std::string(C.Mode) + " " + C.Password);
        EXPECT_EQ(Stored("SMTPserver || SMTPport || SMTPaccount || SMTPpassword"), Before);
        EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
    }
}

TEST_F(SmtpControls, ARefusedConnectionOrStartTlsIsReportedWithTheReason) {
    using namespace mailtest;
    // A server that will not switch to TLS: its reply is the reason shown,
    // and the client still says goodbye.
    ScriptedPeer Peer({Send("220 hello\r\n"), "recvline", Send("250 ok\r\n"), "recvline",
                       Send("454 TLS not available now\r\n"), "recvline", Send("221 bye\r\n")});
    Open("SMTPencryption = 2");
    TypeInto(Window->eSMTPServer, "127.0.0.1");
    TypeInto(Window->eSMTPPort, std::to_string(Peer.Port()));
    TypeInto(Window->eSMTPAccount, "alerts");
    TMessageBoxRecorder Boxes;
    Press(Window->btTestConnection);
    ExpectBox(Boxes, "Could not connect to server: ", "Warning", MB_ICONINFORMATION);
    EXPECT_NE(Boxes.Boxes[0].Text.find("TLS not available now"), std::string::npos)
        << Boxes.Boxes[0].Text.c_str();
    const std::vector<std::string> Lines = Peer.Finish();
    ASSERT_GE(Lines.size(), 3u);
    EXPECT_EQ(Lines[1], "LINE " + Hex("STARTTLS\r\n"));
    EXPECT_EQ(Lines[2], "LINE " + Hex("QUIT\r\n"));

    // A server that never greets: the test gives up and says so.
    ScriptedPeer Silent({"stall"});
    TypeInto(Window->eSMTPPort, std::to_string(Silent.Port()));
    Boxes.Boxes.clear();
    Press(Window->btTestConnection);
    ExpectBox(Boxes, "Could not connect to server: ", "Warning", MB_ICONINFORMATION);

    // Nobody listening at all.
    TypeInto(Window->eSMTPPort, std::to_string(ClosedPort()));
    Boxes.Boxes.clear();
    Press(Window->btTestConnection);
    ExpectBox(Boxes, "Could not connect to server: ", "Warning", MB_ICONINFORMATION);
    EXPECT_GT(Boxes.Boxes[0].Text.size(), std::string("Could not connect to server: ").size());
}

TEST_F(SmtpControls, APortOutOfRangeReachesNoServer) {
    const auto& Certs = mailtest::Certificates::Get();
    mailtest::SmtpPeer Server("plain", Certs.LocalhostCert(), Certs.LocalhostKey());
    Open("SMTPencryption = 0");
    TypeInto(Window->eSMTPServer, "127.0.0.1");
    TypeInto(Window->eSMTPAccount, "alerts");
    TypeInto(Window->eSMTPPassword, "pa55word");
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
    TypeInto(Window->eSMTPServer, "127.0.0.1");
    TypeInto(Window->eSMTPPort, "25x");
    TypeInto(Window->eSMTPAccount, "alerts");
    TMessageBoxRecorder Boxes;
    Press(Window->btTestConnection);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text.find("Could not connect"), std::string::npos);
    EXPECT_NE(Boxes.Boxes[0].Text.find("25x"), std::string::npos) << Boxes.Boxes[0].Text.c_str();
}

TEST_F(SmtpControls, ClearResultsEmptiesTheGeneratedAlertsGrid) {
    DebugMode = true;
    Open();
    DebugMode = false;
    ASSERT_TRUE(Window->gbDebug->Visible());
    Window->gridOutput->SetGridRowCount(3);
    ASSERT_EQ(Window->gridOutput->GetGridRowCount(), 3);
    Press(Window->btnClear);
    EXPECT_EQ(Window->gridOutput->GetGridRowCount(), 0);
}

} // namespace

// The SMTP controls of the main window: the e-mail choice, saving what was
// typed, and the operator's connection test against a real SMTP server.

namespace {

const mailtest::Certificates& Certs() { return mailtest::Certificates::Get(); }

class SmtpControlsOptions : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        Exec("DELETE FROM ALERT_TRANSACTION;");
        CreateShopDataModules(Owner);
        Window = new TMainFormWindow(Owner);
        auto mailer = CreateMainFormMailer(*Window);
        mailer->Transport().TlsHandler().SSLOptions()->RootCertFile = Certs().CA().c_str();
        Window->SetMailer(std::move(mailer));
        Window->Show();
    }

    std::string Options(const std::string& Columns) const {
        sqlite3* db = nullptr;
        sqlite3_open(DbFile.string().c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, ("SELECT " + Columns + " FROM DORNWICK_OPTIONS").c_str(), -1, &st,
                           nullptr);
        std::string value;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return value;
    }

    void Fill(const char* Server, const char* Port, const char* Account, const char* Password,
              int Encryption) {
        Window->eSMTPServer->SetText(Server);
        Window->eSMTPPort->SetText(Port);
        Window->eSMTPAccount->SetText(Account);
        Window->eSMTPPassword->SetText(Password);
        Window->cboSMTPEncrypt->SetItemIndex(Encryption);
    }

    static const char* const Stored;
};

const char* const SmtpControlsOptions::Stored =
    "SMTPserver || '|' || SMTPencryption || '|' || SMTPport || '|' || SMTPaccount || '|' || "
    "SMTPpassword || '|' || AlertsEmailType";

// Choosing "Off" or "SMTP" shows or hides the SMTP box and is stored at once.
TEST_F(SmtpControlsOptions, EmailChoiceIsStoredAtOnce) {
    Window->rgEmailType->SetItemIndex(0);
    EXPECT_FALSE(Window->gbSMTP->Visible());
    EXPECT_EQ(Options("AlertsEmailType"), "0");
    EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
    Window->rgEmailType->SetItemIndex(1);
    EXPECT_TRUE(Window->gbSMTP->Visible());
    EXPECT_EQ(Options("AlertsEmailType"), "1");
}

// Any edit, and the operator's change of the encryption choice, enables
// "Save settings" and stores nothing; the save stores what was typed.
TEST_F(SmtpControlsOptions, EditsWaitForSave) {
    const std::string before = Options(Stored);
    QWidget* combo = Window->cboSMTPEncrypt->Widget();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(combo, &down);
    EXPECT_EQ(Window->cboSMTPEncrypt->ItemIndex(), 1);
    EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
    EXPECT_EQ(Options(Stored), before);

    struct Case {
        const char *Server, *Port, *Account, *Password;
        int Encryption;
        const char* Saved;
    };
    for (const Case& c :
         {Case{"  mail.example.com ", " 587 ", " me@example.com ", " pw with blanks ", 2,
               "mail.example.com|2|587|me@example.com| pw with blanks |1"},
          Case{"mail.example.com", "", "me", "pw", 0, "mail.example.com|0|25|me|pw|1"},
          Case{"mail.example.com", "25x", "me", "pw", 1, "mail.example.com|1|25|me|pw|1"}}) {
        SCOPED_TRACE(c.Saved);
        Fill(c.Server, c.Port, c.Account, c.Password, c.Encryption);
        EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
        Window->btSaveSMTPSettings->Click();
        EXPECT_EQ(Options(Stored), c.Saved);
        EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
    }
}

// The connection test: its box by the outcome, and the options row left
// alone.
TEST_F(SmtpControlsOptions, ConnectionTest) {
    mailtest::SmtpPeer plain("plain", Certs().LocalhostCert(), Certs().LocalhostKey());
    mailtest::SmtpPeer starttls("starttls", Certs().LocalhostCert(), Certs().LocalhostKey());
    const std::string plainPort = std::to_string(plain.Port());
    const std::string tlsPort = std::to_string(starttls.Port());
    const std::string closedPort = std::to_string(ClosedPort());
    struct Case {
        const char* Name;
        const char *Server, *Port, *Account, *Password;
        int Encryption;
        const char* Text; // the start of the box's text
        const char* Caption;
        unsigned Icon;
    };
    const std::vector<Case> cases = {
        {"plain", "localhost", plainPort.c_str(), "alerts", "pa55word", 0,
         "Connection attempt successful", "Notice", MB_ICONINFORMATION},
        {"starttls", " localhost ", tlsPort.c_str(), " alerts ", "pa55word", 2,
         "Connection attempt successful", "Notice", MB_ICONINFORMATION},
        {"no server", "", plainPort.c_str(), "alerts", "pa55word", 0,
         "Need an entry for server, port, and account name.", "Error", MB_ICONWARNING},
        {"blank port", "localhost", "  ", "alerts", "pa55word", 0,
         "Need an entry for server, port, and account name.", "Error", MB_ICONWARNING},
        {"no account", "localhost", plainPort.c_str(), " ", "pa55word", 0,
         "Need an entry for server, port, and account name.", "Error", MB_ICONWARNING},
        {"refused connection", "127.0.0.1", closedPort.c_str(), "alerts", "pa55word", 0,
         "Could not connect to server: ", "Warning", MB_ICONINFORMATION},
        {"no starttls offered", "localhost", plainPort.c_str(), "alerts", "pa55word", 2,
         "Could not connect to server: ", "Warning", MB_ICONINFORMATION},
        {"wrong password", "localhost", plainPort.c_str(), "alerts", "wrong", 0,
         "Could not connect to server: ", "Warning", MB_ICONINFORMATION},
        {"password with blanks", "localhost", plainPort.c_str(), "alerts", " pa55word", 0,
         "Could not connect to server: ", "Warning", MB_ICONINFORMATION},
    };
    const std::string before = Options(Stored);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(c.Server, c.Port, c.Account, c.Password, c.Encryption);
        TMessageBoxRecorder boxes;
        Window->btTestConnection->Click();
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(std::string(boxes.Boxes[0].Text.c_str()).rfind(c.Text, 0), 0u)
            << boxes.Boxes[0].Text.c_str();
        EXPECT_EQ(boxes.Boxes[0].Caption, c.Caption);
        EXPECT_EQ(boxes.Boxes[0].Flags & (MB_ICONWARNING | MB_ICONINFORMATION | MB_TOPMOST),
                  c.Icon | MB_TOPMOST);
    }
    EXPECT_EQ(Options(Stored), before);
}

// With no encryption chosen the transport stays as the last connection
// left it.
TEST_F(SmtpControlsOptions, NoEncryptionChosenKeepsTheLastTransport) {
    mailtest::SmtpPeer implicit("implicit", Certs().LocalhostCert(), Certs().LocalhostKey());
    for (int choice : {1, -1}) {
        SCOPED_TRACE(choice);
        Fill("localhost", std::to_string(implicit.Port()).c_str(), "alerts", "pa55word", choice);
        TMessageBoxRecorder boxes;
        Window->btTestConnection->Click();
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(boxes.Boxes[0].Text, "Connection attempt successful");
    }
}

// Servers that misbehave while the connection is made: each ends in the
// "Could not connect" box, none hangs the window.
TEST_F(SmtpControlsOptions, MisbehavingServers) {
    using namespace mailtest;
    struct Case {
        const char* Name;
        std::vector<std::string> Steps;
        int Encryption;
    };
    const std::string ehloReply = "250-localhost\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n";
    const std::vector<Case> cases = {
        {"no greeting", {"stall"}, 0},
        {"refusing greeting", {Send("554 go away\r\n"), "recvline", "stall"}, 0},
        {"STARTTLS then no handshake",
         {Send("220 hi\r\n"), "recvline", Send(ehloReply), "recvline", Send("220 go\r\n"),
          "stall"},
         2},
        {"endless reply line", {Send("220 " + std::string(60000, 'x')), "stall"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedPeer peer(c.Steps);
        Fill("127.0.0.1", std::to_string(peer.Port()).c_str(), "alerts", "pa55word",
             c.Encryption);
        TMessageBoxRecorder boxes;
        Window->btTestConnection->Click();
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(std::string(boxes.Boxes[0].Text.c_str()).rfind("Could not connect to server: ", 0),
                  0u)
            << boxes.Boxes[0].Text.c_str();
    }
}

// A server that takes mail without a login (a relay on the local network):
// the test asks it for one anyway, reports its refusal, and still says QUIT.
TEST_F(SmtpControlsOptions, ServerWithoutLogin) {
    using namespace mailtest;
    ScriptedPeer peer({Send("220 relay\r\n"), "recvline", Send("250 relay\r\n"), "recvline",
                       Send("502 5.5.1 Command not implemented\r\n"), "recvline",
                       Send("221 bye\r\n")});
    Fill("127.0.0.1", std::to_string(peer.Port()).c_str(), "alerts", "pa55word", 0);
    TMessageBoxRecorder boxes;
    Window->btTestConnection->Click();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(std::string(boxes.Boxes[0].Text.c_str())
                  .rfind("Could not connect to server: 5.5.1 Command not implemented", 0),
              0u);
    const std::vector<std::string> lines = peer.Finish();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "LINE " + Hex("AUTH LOGIN\r\n"));
    EXPECT_EQ(lines[2], "LINE " + Hex("QUIT\r\n"));
}

// A save the database refuses leaves "Save settings" enabled, the edits
// still pending.
TEST_F(SmtpControlsOptions, FailedSaveStaysPending) {
    Fill("mail.example.com", "25", "me", "pw", 0);
    Exec("DROP TABLE DORNWICK_OPTIONS;");
    TMessageBoxRecorder boxes;
    try {
        Window->btSaveSMTPSettings->Click();
    } catch (const Exception&) {
    }
    EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
}

// A port that is no number stops the test before any connection.
TEST_F(SmtpControlsOptions, ConnectionTestWithPortNoNumber) {
    Fill("localhost", "25x", "alerts", "pa55word", 0);
    TMessageBoxRecorder boxes;
    const std::string message = MessageOf<Exception>([this] { Window->btTestConnection->Click(); });
    EXPECT_NE(message.find("25x"), std::string::npos) << message;
}

} // namespace

// The operator's SMTP controls on the shown main window, driven by mouse and
// keys: the e-mail choice, the settings edits and "Save settings", the
// connection test against a real server, and the debug grid's clear button.

namespace {

constexpr unsigned BoxKind = MB_ICONMASK | MB_TOPMOST | 0x0F;

// What the operator's mouse and keyboard send.
void MouseClick(QWidget* W, QPointF At = {-1, -1}) {
    if (At.x() < 0) At = QRectF(W->rect()).center();
    QMouseEvent Press(QEvent::MouseButtonPress, At, W->mapToGlobal(At), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W, &Press);
    QMouseEvent Release(QEvent::MouseButtonRelease, At, W->mapToGlobal(At), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(W, &Release);
}
void Key(QWidget* W, int Code, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
         const QString& Text = QString()) {
    QKeyEvent Press(QEvent::KeyPress, Code, Modifiers, Text);
    QApplication::sendEvent(W, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Code, Modifiers, Text);
    QApplication::sendEvent(W, &Release);
}
void Type(QWidget* W, const std::string& Text) {
    for (char C : Text)
        Key(W, QChar(C).toUpper().unicode(), Qt::NoModifier, QString(QChar(C)));
}

class SmtpOperatorControls : public ProgramWindowTest {
protected:
    void Open() {
        Owner = new TComponent(nullptr);
        CreateShopDataModules(Owner);
        Window = new TMainFormWindow(Owner);
        auto Mailer = CreateMainFormMailer(*Window);
        // The test servers' certificates come from the test's own authority.
        Mailer->Transport().TlsHandler().SSLOptions()->RootCertFile =
            mailtest::Certificates::Get().CA().c_str();
        Window->SetMailer(std::move(Mailer));
        Window->Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        delete Window;
        Window = nullptr;
        delete Owner;
        ProgramWindowTest::TearDown();
    }

    // Replaces the edit's text the way the operator does: select all, type.
    static void TypeInto(TEdit* Edit, const std::string& Text) {
        QWidget* W = Edit->Widget();
        Key(W, Qt::Key_A, Qt::ControlModifier);
        Key(W, Qt::Key_Backspace);
        Type(W, Text);
    }
    static void Click(TControl* Control) { MouseClick(Control->Widget()); }
    void ChooseEmailItem(int Index) {
        auto Buttons = rgWidget()->findChildren<QRadioButton*>();
        ASSERT_GT(Buttons.size(), Index);
        // On the round mark itself, left of the caption.
        MouseClick(Buttons[Index], QPointF(6, Buttons[Index]->height() / 2.0));
    }
    QWidget* rgWidget() { return Window->rgEmailType->Widget(); }
    // Moves the encryption choice to Index by arrow keys.
    void ChooseEncryption(int Index) {
        auto* Combo = qobject_cast<QComboBox*>(Window->cboSMTPEncrypt->Widget());
        ASSERT_NE(Combo, nullptr);
        Combo->setFocus();
        while (Combo->currentIndex() < Index)
            Key(Combo, Qt::Key_Down);
        while (Combo->currentIndex() > Index)
            Key(Combo, Qt::Key_Up);
        ASSERT_EQ(Window->cboSMTPEncrypt->ItemIndex(), Index);
    }
    void FillSettings(const std::string& Server, int Port, const std::string& Account,
                      const std::string& Password) {
        TypeInto(Window->eSMTPServer, Server);
        TypeInto(Window->eSMTPPort, std::to_string(Port));
        TypeInto(Window->eSMTPAccount, Account);
        TypeInto(Window->eSMTPPassword, Password);
    }
    std::string Stored(const std::string& Column) { return StoredOption(DbFile, Column); }

    TComponent* Owner = nullptr;
};

TEST_F(SmtpOperatorControls, EachSettingsControlEnablesSaveWithoutStoringAnything) {
    Open();
    const std::string Before = Stored(
        "SMTPserver||'|'||SMTPport||'|'||SMTPencryption||'|'||SMTPaccount||'|'||SMTPpassword");
    struct Case {
        const char* Name;
        std::function<void()> Change;
    };
    const std::vector<Case> Cases = {
        {"server", [&] { Type(Window->eSMTPServer->Widget(), "x"); }},
        {"port", [&] { Type(Window->eSMTPPort->Widget(), "1"); }},
        {"account", [&] { Type(Window->eSMTPAccount->Widget(), "y"); }},
        {"password", [&] { Type(Window->eSMTPPassword->Widget(), "z"); }},
        {"encryption", [&] { ChooseEncryption(2); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Window->btSaveSMTPSettings->SetEnabled(false);
        C.Change();
        EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
        EXPECT_EQ(Stored("SMTPserver||'|'||SMTPport||'|'||SMTPencryption||'|'||SMTPaccount||'|'||"
                         "SMTPpassword"),
                  Before);
        Window->btSaveSMTPSettings->SetEnabled(false);
    }
}

TEST_F(SmtpOperatorControls, SaveStoresTrimmedFieldsAndPortDefault) {
    Open();
    struct Case {
        std::string Server, Port, Account, Password;
        int Encryption;
        std::string Expected; // server|port|encryption|account|password
    };
    const std::vector<Case> Cases = {
        {"  mail.example.com  ", " 587 ", "  bob@example.com ", "  p w  ", 2,
         "mail.example.com|587|2|bob@example.com|  p w  "},
        {"a", "", "b", "c", 1, "a|25|1|b|c"},
        {"a", "twenty", "b", "c", 0, "a|25|0|b|c"},
        {"a", "  ", "b", " ", 0, "a|25|0|b| "},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Expected);
        TypeInto(Window->eSMTPServer, C.Server);
        TypeInto(Window->eSMTPPort, C.Port);
        TypeInto(Window->eSMTPAccount, C.Account);
        TypeInto(Window->eSMTPPassword, C.Password);
        ChooseEncryption(C.Encryption);
        ASSERT_TRUE(Window->btSaveSMTPSettings->Enabled());
        Click(Window->btSaveSMTPSettings);
        EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
        EXPECT_EQ(Stored("SMTPserver||'|'||SMTPport||'|'||SMTPencryption||'|'||SMTPaccount||'|'||"
                         "SMTPpassword"),
                  C.Expected);
        EXPECT_EQ(Stored("AlertsEmailType"), std::to_string(Window->rgEmailType->ItemIndex()));
    }
}

TEST_F(SmtpOperatorControls, EmailChoiceShowsTheBoxAndIsStoredAtOnce) {
    Open();
    Window->btSaveSMTPSettings->SetEnabled(false);
    for (int Item : {1, 0, 1, 0}) {
        SCOPED_TRACE(Item);
        ChooseEmailItem(Item);
        EXPECT_EQ(Window->rgEmailType->ItemIndex(), Item);
        EXPECT_EQ(Window->gbSMTP->Visible(), Item == 1);
        EXPECT_EQ(Window->gbSMTP->Widget()->isVisible(), Item == 1);
        EXPECT_EQ(Stored("AlertsEmailType"), std::to_string(Item));
        EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
    }
}

TEST_F(SmtpOperatorControls, SaveOrSwitchThatTheDatabaseRefusesIsShown) {
    Open();
    ChooseEmailItem(1);
    TMessageBoxRecorder Boxes;
    TypeInto(Window->eSMTPServer, "other.example.com");
    ASSERT_TRUE(Window->btSaveSMTPSettings->Enabled());
    Exec("DROP TABLE DORNWICK_OPTIONS");
    Click(Window->btSaveSMTPSettings);
    EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
    EXPECT_EQ(Boxes.Boxes.size(), 1u);
    ChooseEmailItem(0);
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
}

TEST_F(SmtpOperatorControls, IncompleteSettingsStopTheTestWithAnError) {
    Open();
    struct Case {
        std::string Server, Port, Account;
    };
    const std::vector<Case> Cases = {
        {"   ", "25", "bob"}, {"host", "", "bob"}, {"host", "  ", "bob"}, {"host", "25", " \t "}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Server + "|" + C.Port + "|" + C.Account);
        TypeInto(Window->eSMTPServer, C.Server);
        TypeInto(Window->eSMTPPort, C.Port);
        TypeInto(Window->eSMTPAccount, C.Account);
        EXPECT_FALSE(Window->SmtpSettingsComplete());
        TMessageBoxRecorder Boxes;
        Click(Window->btTestConnection);
        ASSERT_EQ(Boxes.Boxes.size(), 1u);
        EXPECT_EQ(Boxes.Boxes[0].Text, "Need an entry for server, port, and account name.");
        EXPECT_EQ(Boxes.Boxes[0].Caption, "Error");
        EXPECT_EQ(Boxes.Boxes[0].Flags & BoxKind, MB_OK | MB_ICONWARNING | MB_TOPMOST);
    }
    TypeInto(Window->eSMTPServer, " h ");
    TypeInto(Window->eSMTPPort, " 1 ");
    TypeInto(Window->eSMTPAccount, " a ");
    EXPECT_TRUE(Window->SmtpSettingsComplete());
}

TEST_F(SmtpOperatorControls, ConnectionTestAgainstServers) {
    const auto& Certs = mailtest::Certificates::Get();
    mailtest::SmtpPeer Plain("plain", Certs.LocalhostCert(), Certs.LocalhostKey());
    mailtest::SmtpPeer StartTls("starttls", Certs.LocalhostCert(), Certs.LocalhostKey());
    mailtest::SmtpPeer Implicit("implicit", Certs.LocalhostCert(), Certs.LocalhostKey());
    Open();
    struct Case {
        const char* Name;
        std::string Server;
        int Port;
        int Encryption;
        std::string Text; // whole text, or the start when it ends with ": "
        std::string Caption;
        std::string Password = "pa55word";
    };
    const std::vector<Case> Cases = {
        {"plain", "  127.0.0.1  ", Plain.Port(), 0, "Connection attempt successful", "Notice"},
        {"starttls", "127.0.0.1", StartTls.Port(), 2, "Connection attempt successful", "Notice"},
        {"implicit", "127.0.0.1", Implicit.Port(), 1, "Connection attempt successful", "Notice"},
        // The server's own reply to STARTTLS.
        {"refused starttls", "127.0.0.1", Plain.Port(), 2,
         "Could not connect to server: TLS not available", "Warning"},
        {"nobody listens", "127.0.0.1", ClosedPort(), 0,
         "Could not connect to server: ", "Warning"},
        {"wrong password", "127.0.0.1", Plain.Port(), 0, "Could not connect to server: ", "Warning",
         "wrong"},
        {"blanks kept in the password", "127.0.0.1", Plain.Port(), 0,
         "Could not connect to server: ", "Warning", " pa55word "},
        // The failed attempts left no connection behind.
        {"plain again", "127.0.0.1", Plain.Port(), 0, "Connection attempt successful", "Notice"},
    };
    const std::string Before = Stored("SMTPserver||'|'||SMTPport");
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        FillSettings(C.Server, C.Port, "alerts", C.Password);
        ChooseEncryption(C.Encryption);
        TMessageBoxRecorder Boxes;
        Click(Window->btTestConnection);
        ASSERT_EQ(Boxes.Boxes.size(), 1u);
        // A server's reply reaches the box with its closing line break.
        std::string Text = Boxes.Boxes[0].Text.c_str();
        while (Text.ends_with('\n') || Text.ends_with('\r'))
            Text.pop_back();
        if (C.Text.ends_with(": ")) {
            EXPECT_EQ(Text.substr(0, C.Text.size()), C.Text);
            EXPECT_GT(Text.size(), C.Text.size());
        } else {
            EXPECT_EQ(Text, C.Text);
        }
        EXPECT_EQ(Boxes.Boxes[0].Caption, C.Caption);
        EXPECT_EQ(Boxes.Boxes[0].Flags & BoxKind, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    }
    EXPECT_EQ(Stored("SMTPserver||'|'||SMTPport"), Before);
}

TEST_F(SmtpOperatorControls, PortThatIsNoNumberFailsTheTestBeforeConnecting) {
    Open();
    FillSettings("127.0.0.1", 1, "alerts", "pa55word");
    TypeInto(Window->eSMTPPort, "2x5");
    TMessageBoxRecorder Boxes;
    Click(Window->btTestConnection);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    const std::string Text = Boxes.Boxes[0].Text.c_str();
    EXPECT_EQ(Text.find("Could not connect"), std::string::npos);
    EXPECT_NE(Text.find("2x5"), std::string::npos);
}

TEST_F(SmtpOperatorControls, ClearEmptiesTheDebugGrid) {
    Open();
    Window->gridOutput->SetGridRowCount(4);
    ASSERT_EQ(Window->gridOutput->GetGridRowCount(), 4);
    Click(Window->btnClear);
    EXPECT_EQ(Window->gridOutput->GetGridRowCount(), 0);
}

} // namespace
