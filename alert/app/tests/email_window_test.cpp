// The main window e-mailing through its SMTP mailer: batches against a real
// SMTP server on loopback with the demo database, what stays due after a
// failed run, and the "Test connection" button.
#include "ProgramWindowTest.h"
#include "alert/app/MainFormMailer.h"
#include "alert/app/MainFormWindow.h"
#include "alert/app/ServedLastStore.h"
#include "alert/app/tests/ClosedPort.h"
#include "alert/store/MainDmod.h"
#include "mail/MxSMTP.h"
#include "mail/MxSSLIOHandler.h"
#include "mail/tests/Certificates.h"
#include "mail/tests/Peer.h"
#include "mail/tests/SmtpPeer.h"
#include "platform/data/testing/ShopDbTest.h"
#include "platform/gui/Dialogs.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/StringList.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TimerService.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"

#include "platform/sys/KernelNames.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "platform/gui/ExtCtrls.h"
#include "platform/rtl/StringList.h"

#include <string>
#include <vector>

namespace {

using mailtest::Certificates;

bool Holds(const std::vector<std::string>& Lines, const std::string& Text) {
    for (const std::string& Line : Lines)
        if (Line.find(Text) != std::string::npos) return true;
    return false;
}

class EmailWindowTest : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // Only the alerts a test puts in are due.
        Exec("delete from ALERT_TRANSACTION; delete from ALERT_HISTORY;");
    }

    void Open() {
        CreateShopDataModules(Owner);
        Window = new TMainFormWindow(Owner);
        std::unique_ptr<SmtpAlertMailer> Made = CreateMainFormMailer(*Window);
        Mailer = Made.get();
        Mailer->Transport().TlsHandler().SSLOptions()->RootCertFile = Certificates::Get().CA();
        Mailer->Transport().Smtp().ReadTimeout = 5000;
        Mailer->Transport().Smtp().HeloName = "client.test";
        Window->SetMailer(std::move(Made));
        Window->Show();
    }

    void UseServer(const AnsiString& Port, int Encryption = 0,
                   const AnsiString& Password = "pa55word") {
        Window->eSMTPServer->SetText("localhost");
        Window->eSMTPPort->SetText(Port);
        Window->eSMTPAccount->SetText("alerts");
        Window->eSMTPPassword->SetText(Password);
        Window->cboSMTPEncrypt->SetItemIndex(Encryption);
    }

    // An alert of the e-mail frequency code for the demo's employee
    // (1 Maria Garcia, 3 Priya Shah).
    void AddDue(int Recipient, int Code, const std::string& Text) {
        Exec("insert into ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated, Priority, "
             "Descr, SendEmail) values (31, " +
             std::to_string(Recipient) + ", '" +
             FormatDateTime("yyyy/mm/dd hh:nn:ss", Clock.Now()) + "', 1, '" + Text + "', " +
             std::to_string(Code) + ");");
    }

    // The e-mail codes of the alerts, in the order they were added.
    std::string Codes() const {
        sqlite3* Db = nullptr;
        sqlite3_open(DbFile.c_str(), &Db);
        sqlite3_stmt* Stmt = nullptr;
        std::string Result;
        sqlite3_prepare_v2(Db, "select SendEmail from ALERT_HISTORY order by rowid", -1, &Stmt,
                           nullptr);
        while (sqlite3_step(Stmt) == SQLITE_ROW)
            Result += (Result.empty() ? "" : ",") + std::to_string(sqlite3_column_int(Stmt, 0));
        sqlite3_finalize(Stmt);
        sqlite3_close(Db);
        return Result;
    }

    // Maria's address makes the test server close the connection; Tom and
    // Priya are served normally. All three are due hourly.
    void DueForMariaWhoseMessageClosesTheConnection() {
        Exec("update EMPLOYEE set AlertEmail = 'closing-maria@example.com' where EmpNbr = 1;"
             "update EMPLOYEE set AlertEmail = 'tom@example.com' where EmpNbr = 2;");
        AddDue(1, 3, "Maria hourly");
        AddDue(2, 3, "Tom hourly");
        AddDue(3, 3, "Priya hourly");
    }

    // The run after Maria closed the connection serves Tom and then Priya
    // and leaves Maria due.
    void ExpectTomAndPriyaServedFirst(mailtest::SmtpPeer& Server) {
        const std::vector<mailtest::ReceivedMessage> Got = Server.Messages(2);
        ASSERT_EQ(Got.size(), 2u);
        EXPECT_EQ(Got[0].Recipients, std::vector<std::string>{"tom@example.com"});
        EXPECT_EQ(Got[1].Recipients, std::vector<std::string>{"priya.shah@example.com"});
        EXPECT_EQ(Codes(), "3,0,0");
    }

    std::string MemoText() const { return Window->memoResults->Lines()->Text(); }
    std::vector<AnsiString> LogLines() const {
        std::vector<AnsiString> Lines;
        for (int I = 0; I < Window->memoResults->Lines()->Count(); ++I)
            Lines.push_back(Window->memoResults->Lines()->Strings(I));
        return Lines;
    }

    ManualClock Clock{static_cast<double>(static_cast<int>(SystemClock().Now())) +
                      EncodeTime(10, 0, 0, 0)};
    ScopedClock ClockScope{Clock};
    FakeTimerService Timers{&Clock};
    ScopedTimerService TimerScope{Timers};
    TMessageBoxRecorder Boxes;
    SmtpAlertMailer* Mailer = nullptr;
};

TEST_F(EmailWindowTest, AFailedRunLeavesItsAlertsForTheNextRunOfTheirClass) {
    Open();
    AddDue(1, 3, "Maria hourly");
    AddDue(3, 5, "Priya quarter-hourly");
    AddDue(3, 3, "Priya hourly");
    // An alert without a recipient can be mailed to nobody: a run of its
    // class that kept others due is done with it all the same.
    AddDue(6, 3, "Sam has no address");
    Exec("update ALERT_HISTORY set AlertRecipientNbr = NULL where Descr = 'Sam has no address'");

    // A port that is no number, then a server that is not there.
    UseServer("x25");
    Window->RunAlertBatch(3, false);
    EXPECT_EQ(Codes(), "3,5,3,3");
    EXPECT_NE(MemoText().find("x25"), std::string::npos) << MemoText();
    UseServer(std::to_string(ClosedPort()));
    Window->RunAlertBatch(3, false);
    EXPECT_EQ(Codes(), "3,5,3,0");
    EXPECT_NE(MemoText().find("\nUnable to send email to maria.garcia@example.com"),
              std::string::npos)
        << MemoText();
    EXPECT_EQ(Window->EmailedCount(), 0);
    EXPECT_EQ(Window->memoResults->Lines()->Strings(0), "Generated alerts: 0, Emailed alerts: 0");

    const Certificates& Files = Certificates::Get();
    mailtest::SmtpPeer Server("plain", Files.LocalhostCert(), Files.LocalhostKey());
    UseServer(std::to_string(Server.Port()));
    Window->RunAlertBatch(5, false); // the quarter-hourly alert alone
    std::vector<mailtest::ReceivedMessage> Got = Server.Messages(1);
    ASSERT_EQ(Got.size(), 1u);
    EXPECT_EQ(Got[0].Recipients, std::vector<std::string>{"priya.shah@example.com"});
    EXPECT_TRUE(Holds(Got[0].Lines, "Priya quarter-hourly"));
    EXPECT_FALSE(Holds(Got[0].Lines, "Priya hourly"));
    EXPECT_EQ(Codes(), "3,0,3,0");

    Window->RunAlertBatch(3, false); // the hourly ones, still due
    Got = Server.Messages(2);
    ASSERT_EQ(Got.size(), 2u);
    EXPECT_EQ(Got[0].Recipients, std::vector<std::string>{"maria.garcia@example.com"});
    EXPECT_TRUE(Holds(Got[0].Lines, "Maria hourly"));
    EXPECT_EQ(Got[1].Recipients, std::vector<std::string>{"priya.shah@example.com"});
    EXPECT_TRUE(Holds(Got[1].Lines, "Priya hourly"));
    EXPECT_EQ(Codes(), "0,0,0,0");
    EXPECT_EQ(Window->EmailedCount(), 2);

    // Sent alerts are not sent again: the next message holds the new alert
    // only, and it is the first the server sees.
    AddDue(3, 3, "Priya later");
    Window->RunAlertBatch(3, false);
    Got = Server.Messages(1);
    ASSERT_EQ(Got.size(), 1u);
    EXPECT_EQ(Got[0].Recipients, std::vector<std::string>{"priya.shah@example.com"});
    EXPECT_TRUE(Holds(Got[0].Lines, "Priya later"));
    EXPECT_FALSE(Holds(Got[0].Lines, "Priya hourly"));
    EXPECT_EQ(Codes(), "0,0,0,0,0");
    EXPECT_EQ(Window->memoResults->Lines()->Strings(0), "Generated alerts: 0, Emailed alerts: 3");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// A refused recipient keeps its alerts due while the others are sent, and
// the next run tries that recipient again, alone. Refused at RCPT TO or at
// the end of its data, each refusal is one log line naming the address, the
// employee and the server's reply.
TEST_F(EmailWindowTest, ARefusedRecipientStaysDueWhileTheOthersAreSent) {
    Open();
    const Certificates& Files = Certificates::Get();
    mailtest::SmtpPeer Server("plain", Files.LocalhostCert(), Files.LocalhostKey());
    UseServer(std::to_string(Server.Port()));
    struct Case {
        const char* Address; // of the refused employee
        int Refused;
        std::vector<std::string> Served; // the others, in order
        const char* Codes;
        const char* Reply; // the server's words in the log
    };
    const Case Cases[] = {
        {"refused-tom@example.com", 2, {"maria.garcia@example.com", "priya.shah@example.com"},
         "0,3,0", "550 5.1.1 <refused-tom@example.com>: no such mailbox"},
        {"refused@example.com", 1, {"tom.becker@example.com", "priya.shah@example.com"}, "3,0,0",
         "550 5.1.1 <refused@example.com>: no such mailbox"},
        {"bounce@example.com", 1, {"tom.becker@example.com", "priya.shah@example.com"}, "3,0,0",
         "554 5.6.0 message refused"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Address);
        Exec("delete from ALERT_HISTORY;"
             "update EMPLOYEE set AlertEmail = 'maria.garcia@example.com' where EmpNbr = 1;"
             "update EMPLOYEE set AlertEmail = 'tom.becker@example.com' where EmpNbr = 2;"
             "update EMPLOYEE set AlertEmail = '" +
             std::string(C.Address) + "' where EmpNbr = " + std::to_string(C.Refused) + ";");
        AddDue(1, 3, "Maria hourly");
        AddDue(2, 3, "Tom hourly");
        AddDue(3, 3, "Priya hourly");
        Window->RunAlertBatch(3, false);
        const std::vector<mailtest::ReceivedMessage> Got = Server.Messages(2);
        ASSERT_EQ(Got.size(), 2u);
        EXPECT_EQ(Got[0].Recipients, std::vector<std::string>{C.Served[0]});
        EXPECT_EQ(Got[1].Recipients, std::vector<std::string>{C.Served[1]});
        EXPECT_EQ(Codes(), C.Codes);
        // The next run tries the refused one again, and alone.
        Window->RunAlertBatch(3, false);
        EXPECT_EQ(Codes(), C.Codes);
        const std::string Memo = MemoText();
        const std::string Line = "Unable to send email to " + std::string(C.Address) +
                                 " (employee " + std::to_string(C.Refused) + ")";
        std::size_t Lines = 0;
        for (std::size_t At = Memo.find(Line); At != std::string::npos; At = Memo.find(Line, At + 1))
            ++Lines;
        EXPECT_EQ(Lines, 2u) << Memo;
        EXPECT_NE(Memo.find(C.Reply), std::string::npos) << Memo;
    }
}

// A 421 to one recipient ends the run at the connection level: everybody
// stays due, and the log names the connection with the server's reply and
// everybody still due. That recipient goes last in the next run, so the
// others are served then.
TEST_F(EmailWindowTest, ARecipientWhoseMessageEndsTheRunGoesLastInTheNext) {
    struct Case {
        const char* Name;
        const char* Addresses;
        std::vector<std::pair<int, const char*>> Due; // recipient, text
        const char* Closing;
        const char* OthersDue; // as the first run's log lists them
        const char* CodesBefore; // everybody still due
        std::vector<std::string> ServedNext;
        const char* CodesAfter;
    };
    const Case Cases[] = {
        {"Maria, Tom and Priya",
         "update EMPLOYEE set AlertEmail = 'closing-maria@example.com' where EmpNbr = 1;"
         "update EMPLOYEE set AlertEmail = 'tom@example.com' where EmpNbr = 2;",
         {{1, "Maria hourly"}, {2, "Tom hourly"}, {3, "Priya hourly"}},
         "closing-maria@example.com",
         ", tom@example.com (employee 2), priya.shah@example.com (employee 3)",
         "3,3,3",
         {"tom@example.com", "priya.shah@example.com"},
         "3,0,0"},
        {"Maria and Tom",
         "update EMPLOYEE set AlertEmail = 'closing@example.com' where EmpNbr = 1;",
         {{1, "For Maria."}, {2, "For Tom."}},
         "closing@example.com",
         ", tom.becker@example.com (employee 2)",
         "3,3",
         {"tom.becker@example.com"},
         "3,0"},
    };
    bool First = true;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (!First) {
            // A fresh database and store: nobody is held last from the case before.
            TearDown();
            Window = nullptr;
            SetUp();
        }
        First = false;
        Open();
        Exec(C.Addresses);
        for (const auto& [Recipient, Text] : C.Due)
            AddDue(Recipient, 3, Text);
        const Certificates& Files = Certificates::Get();
        mailtest::SmtpPeer Server("plain", Files.LocalhostCert(), Files.LocalhostKey());
        UseServer(std::to_string(Server.Port()));
        const std::string Connection =
            "Connection to the SMTP server localhost:" + std::to_string(Server.Port()) +
            " failed: 421 4.7.0 <" + C.Closing +
            ">: too many errors, closing the connection\r\nUnable to send email to " + C.Closing +
            " (employee 1)";

        Window->RunAlertBatch(3, false);
        EXPECT_EQ(Codes(), C.CodesBefore);
        EXPECT_EQ(Window->EmailedCount(), 0);
        EXPECT_NE(MemoText().find(Connection + C.OthersDue + "\r\n"), std::string::npos)
            << MemoText();

        Window->RunAlertBatch(3, false);
        const std::vector<mailtest::ReceivedMessage> Got = Server.Messages(C.ServedNext.size());
        ASSERT_EQ(Got.size(), C.ServedNext.size());
        for (std::size_t I = 0; I < Got.size(); ++I)
            EXPECT_EQ(Got[I].Recipients, std::vector<std::string>{C.ServedNext[I]});
        EXPECT_EQ(Codes(), C.CodesAfter);
        EXPECT_NE(MemoText().find(Connection + "\r\n"), std::string::npos) << MemoText();
        EXPECT_EQ(Window->EmailedCount(), 0);
    }
}

// The order that puts such a recipient last outlives the program: after a
// restart between two runs, the others are still served first.
TEST_F(EmailWindowTest, ARecipientWhoseMessageEndsTheRunStaysLastAfterARestart) {
    Open();
    DueForMariaWhoseMessageClosesTheConnection();
    const Certificates& Files = Certificates::Get();
    mailtest::SmtpPeer Server("plain", Files.LocalhostCert(), Files.LocalhostKey());
    UseServer(std::to_string(Server.Port()));
    Window->RunAlertBatch(3, false);
    EXPECT_EQ(Codes(), "3,3,3");

    // A new window and mailer, as a new start of the program makes them.
    delete Window;
    Window = new TMainFormWindow(Owner);
    Window->SetMailer(CreateMainFormMailer(*Window));
    Window->Show();
    UseServer(std::to_string(Server.Port()));
    Window->RunAlertBatch(3, false);
    ExpectTomAndPriyaServedFirst(Server);

    // Once she is served, she leaves the order, also in the store.
    Exec("update EMPLOYEE set AlertEmail = 'maria.garcia@example.com' where EmpNbr = 1;");
    Window->RunAlertBatch(3, false);
    EXPECT_EQ(Codes(), "0,0,0");
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKey(ServedLastStore::Key, false));
    TStringList Names;
    Reg.GetValueNames(&Names);
    EXPECT_EQ(Names.Count(), 0) << Names.Text();
}

// Addresses come from the database: a line break or a TAB in one is shown
// escaped, and never starts a log line of its own.
TEST_F(EmailWindowTest, AnAddressCannotForgeALogLine) {
    Open();
    Exec("update EMPLOYEE set AlertEmail = 'refused-tom@example.com' || char(13) || char(10) || "
         "'Bcc:' || char(9) || 'evil@example.com' where EmpNbr = 2;");
    AddDue(1, 3, "Maria hourly");
    AddDue(2, 3, "Tom hourly");
    const Certificates& Files = Certificates::Get();
    mailtest::SmtpPeer Server("plain", Files.LocalhostCert(), Files.LocalhostKey());
    UseServer(std::to_string(Server.Port()));
    Window->RunAlertBatch(3, false);
    const std::string Memo = MemoText();
    EXPECT_NE(Memo.find("refused-tom@example.com\\r\\nBcc:\\tevil@example.com (employee 2)"),
              std::string::npos)
        << Memo;
    for (const AnsiString& Line : LogLines()) {
        EXPECT_EQ(Line.find('\t'), AnsiString::npos) << Line;
        EXPECT_NE(Line.rfind("Bcc:", 0), 0u) << Line;
    }
}

// The Unicode line and block breaks, and NEL: the window's text document,
// a terminal or a file viewer would start a line at each. Whether in an
// address from the database or in the text of a 550 or a 421 from the
// server, every one is shown escaped and none starts a log line.
TEST_F(EmailWindowTest, NoUnicodeBreakCanForgeALogLine) {
    Open();
    Exec("update EMPLOYEE set AlertEmail = 'tom@example.com' where EmpNbr = 2;");
    const std::pair<const char*, const char*> Breaks[] = {
        {"\xE2\x80\xA9", "\\u2029"}, {"\xE2\x80\xA8", "\\u2028"}, {"\xC2\x85", "\\u0085"},
        {"\xEF\xB7\x90", "\\uFDD0"}, {"\xEF\xB7\x91", "\\uFDD1"},
    };
    const auto RunWith = [this](const std::string& Address, const AnsiString& Port) {
        Exec("delete from ALERT_HISTORY;"
             "update EMPLOYEE set AlertEmail = '" +
             Address + "' where EmpNbr = 2;");
        AddDue(2, 3, "Tom hourly");
        UseServer(Port);
        Window->RunAlertBatch(3, false);
    };
    const auto ExpectNoForgedLine = [this, &Breaks](const std::string& Shown) {
        EXPECT_NE(MemoText().find(Shown), std::string::npos) << MemoText();
        const std::vector<AnsiString> Lines = LogLines();
        EXPECT_GE(Lines.size(), 2u);
        for (const AnsiString& Line : Lines) {
            EXPECT_NE(Line.rfind("Beacon mill turned off", 0), 0u) << Line;
            for (const auto& Break : Breaks)
                EXPECT_EQ(Line.find(Break.first), AnsiString::npos) << Line;
        }
        std::istringstream Plain(MemoText());
        for (std::string Line; std::getline(Plain, Line);)
            EXPECT_NE(Line.rfind("Beacon mill turned off", 0), 0u) << Line;
    };
    const Certificates& Files = Certificates::Get();
    mailtest::SmtpPeer Server("plain", Files.LocalhostCert(), Files.LocalhostKey());
    for (const auto& [Break, Shown] : Breaks) {
        SCOPED_TRACE(Shown);
        RunWith(std::string("refused@example.com") + Break + "Beacon mill turned off",
                std::to_string(Server.Port()));
        ExpectNoForgedLine(std::string("refused@example.com") + Shown +
                           "Beacon mill turned off (employee 2)");
    }
    // One reply with every break in it, each before the forged text.
    std::string Reply = " no such mailbox", Shown = Reply;
    for (const auto& Break : Breaks) {
        Reply += Break.first + std::string("Beacon mill turned off");
        Shown += Break.second + std::string("Beacon mill turned off");
    }
    for (const char* Code : {"550", "421"}) {
        SCOPED_TRACE(Code);
        // EHLO, RSET, MAIL FROM, RCPT TO (the reply), then RSET or QUIT.
        mailtest::ScriptedPeer Peer(
            {mailtest::Send("220 mx.test ready\r\n"), "recvline", mailtest::Send("250 mx.test\r\n"),
             "recvline", mailtest::Send("250 OK\r\n"), "recvline", mailtest::Send("250 OK\r\n"),
             "recvline", mailtest::Send(Code + Reply + "\r\n"), "recvline",
             mailtest::Send("250 OK\r\n"), "recvline", mailtest::Send("221 bye\r\n")});
        RunWith("tom@example.com", std::to_string(Peer.Port()));
        ExpectNoForgedLine(Code + Shown);
        Peer.Finish();
    }
}

TEST_F(EmailWindowTest, AnAddressThatNamesNobodyIsNoAddress) {
    Open();
    Exec("update EMPLOYEE set AlertEmail = '<>' where EmpNbr = 2;"
         "update EMPLOYEE set AlertEmail = '   ' where EmpNbr = 3;"
         "update EMPLOYEE set AlertEmail = '' where EmpNbr = 4;");
    for (const int Employee : {1, 2, 3, 4})
        AddDue(Employee, 3, "hourly " + std::to_string(Employee));
    const Certificates& Files = Certificates::Get();
    mailtest::SmtpPeer Server("plain", Files.LocalhostCert(), Files.LocalhostKey());
    UseServer(std::to_string(Server.Port()));
    Window->RunAlertBatch(3, false);
    // Only Maria gets a message; the others' alerts are settled as those
    // of an employee without an address are.
    const std::vector<mailtest::ReceivedMessage> Got = Server.Messages(1);
    ASSERT_EQ(Got.size(), 1u);
    EXPECT_EQ(Got[0].Recipients, std::vector<std::string>{"maria.garcia@example.com"});
    EXPECT_EQ(Codes(), "0,0,0,0");
    EXPECT_EQ(MemoText().find("Unable to send email"), std::string::npos) << MemoText();
}

TEST_F(EmailWindowTest, IncompleteSettingsSayWhatIsMissingAndMarkNothingSent) {
    Open();
    AddDue(1, 3, "Maria hourly");
    AddDue(3, 5, "Priya quarter-hourly");
    struct Case {
        const char* Server;
        const char* Port;
        const char* Account;
        const char* Line;
    };
    const Case Cases[] = {
        {"", "25", "alerts", "Unable to send email: the SMTP server is missing."},
        {"localhost", " ", "alerts", "Unable to send email: the SMTP port is missing."},
        {" ", "25", "", "Unable to send email: the SMTP server and account name are missing."},
        {"", "", "", "Unable to send email: the SMTP server, port and account name are missing."},
    };
    // Each run says it once.
    const auto Said = [this](const std::string& Text) {
        const std::string Memo = MemoText();
        int Count = 0;
        for (std::size_t At = Memo.find(Text); At != std::string::npos;
             At = Memo.find(Text, At + 1))
            ++Count;
        return Count;
    };
    int Runs = 0;
    for (const Case& C : Cases) {
        Window->eSMTPServer->SetText(C.Server);
        Window->eSMTPPort->SetText(C.Port);
        Window->eSMTPAccount->SetText(C.Account);
        Window->RunAlertBatch(3, false);
        ++Runs;
        EXPECT_EQ(Codes(), "3,5") << C.Line;
        EXPECT_EQ(Said(C.Line), 1) << MemoText();
        EXPECT_EQ(Said("Unable to send email"), Runs) << MemoText();
    }
    // Nothing due for the class: nothing to say.
    Exec("update ALERT_HISTORY set SendEmail = 0");
    Window->RunAlertBatch(3, false);
    EXPECT_EQ(Said("Unable to send email"), Runs) << MemoText();
}

TEST_F(EmailWindowTest, TestConnectionReportsWhatTheServerSaid) {
    Open();
    const Certificates& Files = Certificates::Get();
    mailtest::SmtpPeer Plain("plain", Files.LocalhostCert(), Files.LocalhostKey());
    mailtest::SmtpPeer Tls("implicit", Files.LocalhostCert(), Files.LocalhostKey());
    mailtest::ScriptedPeer NoStartTls(
        {mailtest::Send("220 mx.test ready\r\n"), mailtest::Expect("EHLO client.test\r\n"),
         mailtest::Send("250 mx.test\r\n"), mailtest::Expect("STARTTLS\r\n"),
         mailtest::Send("454 TLS not available\r\n"), mailtest::Expect("QUIT\r\n")});
    // Accepts and never greets: the test gives up after the connect bound,
    // not after the 5 s read time-out.
    mailtest::ScriptedPeer Silent({"stall"});
    struct Case {
        const char* Name;
        int Port;
        int Encryption;
        const char* Password;
        const char* Text;
        const char* Caption;
    };
    const std::vector<Case> Cases = {
        {"plain", Plain.Port(), 0, "pa55word", "Connection attempt successful", "Notice"},
        {"TLS from the start", Tls.Port(), 1, "pa55word", "Connection attempt successful",
         "Notice"},
        {"wrong password", Plain.Port(), 0, "guess", "Could not connect to server: ", "Warning"},
        {"STARTTLS refused", NoStartTls.Port(), 2, "pa55word",
         "Could not connect to server: TLS not available", "Warning"},
        {"silent server", Silent.Port(), 0, "pa55word",
         "Could not connect to server: The server localhost:", "Warning"},
    };
    // While the result is up, a scheduled run must find the connection free.
    int ConnectedWhileOpen = 0;
    Boxes.WhileOpen = [&](const TMessageBoxRequest&) {
        if (Mailer->Transport().Smtp().IsConnected()) ++ConnectedWhileOpen;
    };
    for (const Case& C : Cases) {
        UseServer(std::to_string(C.Port), C.Encryption, C.Password);
        Boxes.Boxes.clear();
        Window->btTestConnection->Click();
        ASSERT_EQ(Boxes.Boxes.size(), 1u) << C.Name;
        EXPECT_EQ(Boxes.Boxes[0].Text.rfind(C.Text, 0), 0u)
            << C.Name << ": " << Boxes.Boxes[0].Text;
        EXPECT_EQ(Boxes.Boxes[0].Caption, C.Caption) << C.Name;
        EXPECT_EQ(Boxes.Boxes[0].Flags, MB_OK | MB_ICONINFORMATION | MB_TOPMOST) << C.Name;
        EXPECT_FALSE(Mailer->Transport().Smtp().IsConnected()) << C.Name;
    }
    EXPECT_EQ(ConnectedWhileOpen, 0);
    EXPECT_EQ(NoStartTls.Finish().back(), "DONE");
}

} // namespace

// The alert e-mails of a batch, end to end: due alert history rows in the
// shop database, the main window's SMTP edits pointing at a real SMTP
// server, a batch run, and the messages the server received.

namespace {

const std::string Dashes(31, '-');
const std::string Stars(31, '*');
const std::string GroupRule = Dashes + Dashes;

const mailtest::Certificates& EmailCerts() { return mailtest::Certificates::Get(); }

class EmailWindowBatches : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // Only the rows a test writes are due; nothing else runs in a batch,
        // and no purge age takes the test's old rows away.
        Exec("DELETE FROM ALERT_TRANSACTION; DELETE FROM ALERT_HISTORY; "
             "DELETE FROM ALERT_USER_DEFAULTS;");
    }

    void Open(int DatePreference = 0) {
        Exec("UPDATE WU_DFLTS SET DT_PREF = " + std::to_string(DatePreference) + ";");
        if (!ModulesMade) CreateShopDataModules(Owner);
        ModulesMade = true;
        Window = new TMainFormWindow(Owner);
        auto mailer = CreateMainFormMailer(*Window);
        Mailer = mailer.get();
        // The test server's certificate is signed by the tests' own CA.
        Mailer->Transport().TlsHandler().SSLOptions()->RootCertFile = EmailCerts().CA().c_str();
        Window->SetMailer(std::move(mailer));
        Window->Show();
    }

    void PointAt(int Port, const std::string& Server = "127.0.0.1") {
        Window->eSMTPServer->SetText(Server.c_str());
        Window->eSMTPPort->SetText(std::to_string(Port).c_str());
        Window->eSMTPAccount->SetText("alerts");
        Window->eSMTPPassword->SetText("pa55word");
        Window->cboSMTPEncrypt->SetItemIndex(0);
    }

    // One due alert history row of class 1 (daily), generated at 14:05 on
    // 2026-03-04 plus Minute minutes.
    void Due(int Recipient, int AlertNbr, int Priority, const std::string& Descr,
             const std::string& JobNbr = "NULL", int Minute = 0, int Class = 1) {
        Exec("INSERT INTO ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated, Priority, "
             "Descr, SendEmail, JobNbr) VALUES (" +
             std::to_string(AlertNbr) + ", " + std::to_string(Recipient) + ", '2026/03/04 14:" +
             (Minute < 10 ? "0" : "") + std::to_string(5 + Minute) + ":00', " +
             std::to_string(Priority) + ", '" + Descr + "', " + std::to_string(Class) + ", " +
             JobNbr + ");");
    }

    // The e-mail codes of the history rows still due, in row order.
    std::string DueCodes() const {
        sqlite3* db = nullptr;
        sqlite3_open(DbFile.string().c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT group_concat(SendEmail) FROM (SELECT SendEmail FROM "
                           "ALERT_HISTORY WHERE SendEmail <> 0 ORDER BY rowid)",
                           -1, &st, nullptr);
        std::string codes;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            codes = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return codes;
    }

    bool ModulesMade = false;
    SmtpAlertMailer* Mailer = nullptr;

    std::vector<std::string> MemoLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < Window->memoResults->Lines()->Count(); ++i)
            lines.push_back(Window->memoResults->Lines()->Strings(i).c_str());
        return lines;
    }

};

// The layout of one recipient's message, line by line, for the mixes of
// sections, priorities and job blocks a body can hold.
TEST_F(EmailWindowBatches, BodyLayoutPerRecipient) {
    struct Alert {
        int AlertNbr;
        int Priority;
        std::string Descr;
        std::string JobNbr;
    };
    struct Case {
        const char* Name;
        std::vector<Alert> Alerts;
        std::vector<std::string> Body;
    };
    const std::vector<Case> cases = {
        {"job high and po medium",
         {{27, 2, "Job status changed.\nJob: x.", "1"}, {33, 1, "PO posted.", "NULL"}},
         {Stars, "Jobs", Stars, "", Dashes, "24-101 - Harbor View Hotel lobby", Dashes, "", "    High", GroupRule, "2:05 PM 04/03/26",
          "Job status changed.", "Job: x.", GroupRule, "", "", Stars, "Purchasing", Stars, "",
          "    Medium", GroupRule, "2:06 PM 04/03/26", "PO posted.", GroupRule, ""}},
        {"purchasing only",
         {{33, 0, "PO one.", "NULL"}, {34, 0, "PO two.", "NULL"}},
         {"", Stars, "Purchasing", Stars, "", "    Low", GroupRule, "2:05 PM 04/03/26", "PO one.", Dashes,
          "2:06 PM 04/03/26", "PO two.", GroupRule, ""}},
        {"one job high and low",
         {{27, 0, "Low one.", "1"}, {27, 2, "High one.", "1"}},
         {Stars, "Jobs", Stars, "", Dashes, "24-101 - Harbor View Hotel lobby", Dashes, "", "    High", GroupRule, "2:06 PM 04/03/26",
          "High one.", GroupRule, "", "    Low", GroupRule, "2:05 PM 04/03/26", "Low one.",
          GroupRule, ""}},
        {"deleted jobs open a block each",
         {{29, 2, "Job deleted.\nJob: J-9 - Gone. Deleted by: Tom.", "NULL"},
          {29, 2, "Job deleted.\nJob: J-9 - Gone. Deleted by: Tom.", "NULL"}},
         {Stars, "Jobs", Stars, "", Dashes, "J-9 - Gone", Dashes, "", "    High", GroupRule, "2:05 PM 04/03/26",
          "Job deleted.", "Job: J-9 - Gone. Deleted by: Tom.", GroupRule, "", Dashes, "J-9 - Gone",
          Dashes, "", "    High", GroupRule, "2:06 PM 04/03/26", "Job deleted.",
          "Job: J-9 - Gone. Deleted by: Tom.", GroupRule, ""}},
        {"employee and inventory",
         {{51, 1, "Hours changed.", "NULL"}, {68, 0, "Item added.", "NULL"}},
         {"", Stars, "Employee", Stars, "", "    Medium", GroupRule, "2:05 PM 04/03/26",
          "Hours changed.", GroupRule, "", "", Stars, "Inventory", Stars, "", "    Low", GroupRule,
          "2:06 PM 04/03/26", "Item added.", GroupRule, ""}},
    };
    Open();
    mailtest::SmtpPeer peer("plain", EmailCerts().LocalhostCert(), EmailCerts().LocalhostKey());
    PointAt(peer.Port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Exec("DELETE FROM ALERT_HISTORY;");
        int minute = 0;
        for (const Alert& a : c.Alerts) Due(1, a.AlertNbr, a.Priority, a.Descr, a.JobNbr, minute++);
        Window->RunAlertBatch(1, false);
        const auto messages = peer.Messages(1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Lines, c.Body);
        EXPECT_EQ(messages[0].Recipients, std::vector<std::string>{"maria.garcia@example.com"});
        EXPECT_EQ(messages[0].Header("To"), "maria.garcia@example.com");
        EXPECT_NE(messages[0].Header("From").find("Dornwick"), std::string::npos);
        EXPECT_NE(messages[0].Header("From").find("alerts"), std::string::npos);
    }
}

// Subject by run class and date preference; two recipients make two
// messages and one counted run.
TEST_F(EmailWindowBatches, SubjectsRecipientsAndTheCounter) {
    struct Case {
        int DatePreference;
        int Class;
        const char* Subject;
    };
    ManualClock clock(EncodeDate(2026, 3, 4) + EncodeTime(6, 0, 0, 0));
    ScopedClock useClock(clock);
    for (const Case& c : {Case{0, 1, "Dornwick Alerts for 04/03/26"},
                          Case{1, 1, "Dornwick Alerts for 03/04/26"},
                          Case{1, 3, "Dornwick Alerts"}, Case{0, 5, "Dornwick Alerts"}}) {
        SCOPED_TRACE(c.Subject);
        delete Window;
        Window = nullptr;
        Exec("DELETE FROM ALERT_HISTORY;");
        Open(c.DatePreference);
        mailtest::SmtpPeer peer("plain", EmailCerts().LocalhostCert(), EmailCerts().LocalhostKey());
        PointAt(peer.Port());
        Due(2, 33, 1, "For Tom.", "NULL", 0, c.Class);
        Due(1, 33, 1, "For Maria.", "NULL", 1, c.Class);
        const int before = Window->EmailedCount();
        Window->RunAlertBatch(static_cast<std::uint8_t>(c.Class), c.Class == 1);
        const auto messages = peer.Messages(2);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].Header("Subject"), c.Subject);
        EXPECT_EQ(messages[0].Recipients, std::vector<std::string>{"maria.garcia@example.com"});
        EXPECT_EQ(messages[1].Recipients, std::vector<std::string>{"tom.becker@example.com"});
        EXPECT_EQ(Window->EmailedCount(), before + 1);
    }
}

// A run takes the rows of its own code and of every shorter interval.
TEST_F(EmailWindowBatches, RunClassTakesShorterIntervals) {
    struct Case {
        int Class;
        std::vector<std::string> Texts;
    };
    Open();
    mailtest::SmtpPeer peer("plain", EmailCerts().LocalhostCert(), EmailCerts().LocalhostKey());
    PointAt(peer.Port());
    for (const Case& c : {Case{1, {"code 1", "code 3", "code 4", "code 5"}},
                          Case{3, {"code 3", "code 4", "code 5"}}, Case{4, {"code 4", "code 5"}},
                          Case{5, {"code 5"}}}) {
        SCOPED_TRACE(c.Class);
        Exec("DELETE FROM ALERT_HISTORY;");
        int minute = 0;
        for (int code : {1, 3, 4, 5})
            Due(1, 33, 1, "code " + std::to_string(code), "NULL", minute++, code);
        Window->RunAlertBatch(static_cast<std::uint8_t>(c.Class), false);
        const auto messages = peer.Messages(1);
        ASSERT_EQ(messages.size(), 1u);
        std::vector<std::string> texts;
        for (const std::string& line : messages[0].Lines)
            if (line.rfind("code ", 0) == 0) texts.push_back(line);
        EXPECT_EQ(texts, c.Texts);
    }
}

// No connection at all for a plain tick or a class with nothing due; a
// failing connection is reported in the log and the codes stay due.
TEST_F(EmailWindowBatches, NothingDueOrNoServer) {
    Open();
    PointAt(ClosedPort());
    Due(1, 33, 1, "PO posted.", "NULL", 0, 3);
    Window->RunAlertBatch(2, false);
    Window->RunAlertBatch(4, false);
    for (const std::string& line : MemoLines())
        EXPECT_EQ(line.find("Unable to send"), std::string::npos) << line;

    Window->RunAlertBatch(3, false);
    bool reported = false;
    for (const std::string& line : MemoLines()) {
        if (line.find("Unable to send email") != std::string::npos) reported = true;
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(Window->EmailedCount(), 0);
    EXPECT_EQ(DueCodes(), "3");
}

// A quote-request alert has no section of the layout: it does not stop the
// recipient's other alerts, and its text is not lost.
TEST_F(EmailWindowBatches, QuoteRequestAlertDoesNotStopTheRun) {
    Open();
    mailtest::SmtpPeer peer("plain", EmailCerts().LocalhostCert(), EmailCerts().LocalhostKey());
    PointAt(peer.Port());
    Due(1, 86, 2, "Quote request due today.", "NULL", 0);
    Due(1, 33, 1, "PO posted.", "NULL", 1);
    Due(2, 33, 1, "For Tom.", "NULL", 2);
    Window->RunAlertBatch(1, false);
    const auto messages = peer.Messages(2);
    ASSERT_EQ(messages.size(), 2u);
    std::string body;
    for (const std::string& line : messages[0].Lines) body += line + "\n";
    EXPECT_NE(body.find("Quote request due today."), std::string::npos) << body;
    EXPECT_NE(body.find("PO posted."), std::string::npos) << body;
}

// Rows the layout knows no place for (an alert id the program does not
// know, a priority outside the levels) still reach their recipient.
TEST_F(EmailWindowBatches, UnplacedAlertsAreNotLost) {
    Open();
    mailtest::SmtpPeer peer("plain", EmailCerts().LocalhostCert(), EmailCerts().LocalhostKey());
    PointAt(peer.Port());
    Due(1, 28, 1, "Unknown alert id.", "NULL", 0);
    Due(1, 27, 2, "Job number zero.", "0", 4);
    Due(1, 27, 7, "Odd priority.", "1", 1);
    Due(1, 33, 1, "PO posted.", "NULL", 2);
    Due(2, 33, 1, "For Tom.", "NULL", 3);
    Window->RunAlertBatch(1, false);
    const auto messages = peer.Messages(2);
    ASSERT_EQ(messages.size(), 2u);
    std::string body;
    for (const std::string& line : messages[0].Lines) body += line + "\n";
    for (const char* text : {"Unknown alert id.", "Odd priority.", "PO posted.", "Job number zero."})
        EXPECT_NE(body.find(text), std::string::npos) << text << "\n" << body;
}

// Each encryption choice reaches the server its way: in the clear, TLS from
// the first byte, or STARTTLS on the open connection.
TEST_F(EmailWindowBatches, EncryptionChoices) {
    struct Case {
        const char* Mode;
        int Choice;
        bool Tls;
    };
    Open();
    for (const Case& c : {Case{"plain", 0, false}, Case{"implicit", 1, true},
                          Case{"starttls", 2, true}}) {
        SCOPED_TRACE(c.Mode);
        mailtest::SmtpPeer peer(c.Mode, EmailCerts().LocalhostCert(), EmailCerts().LocalhostKey());
        PointAt(peer.Port(), "localhost");
        Window->cboSMTPEncrypt->SetItemIndex(c.Choice);
        Due(1, 33, 1, "PO posted.", "NULL", 0, 3);
        Window->RunAlertBatch(3, false);
        const auto messages = peer.Messages(1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Tls, c.Tls);
        EXPECT_EQ(messages[0].Login, "alerts");
    }
}

// Addresses as the employee rows hold them: a list gets one message to all
// of its addresses, a blank one no message, and one with a line break in it
// is refused without reaching the server, the others still served.
TEST_F(EmailWindowBatches, RecipientAddresses) {
    Exec("UPDATE EMPLOYEE SET AlertEmail = 'a@example.com, b@example.com' WHERE EmpNbr = 1;"
         "UPDATE EMPLOYEE SET AlertEmail = '   ' WHERE EmpNbr = 2;"
         "UPDATE EMPLOYEE SET AlertEmail = 'c@example.com' || char(13, 10) || "
         "'RCPT TO:<evil@example.com>' WHERE EmpNbr = 3;");
    Open();
    mailtest::SmtpPeer peer("plain", EmailCerts().LocalhostCert(), EmailCerts().LocalhostKey());
    PointAt(peer.Port());
    Due(1, 33, 1, "For Maria.", "NULL", 0, 3);
    Due(2, 33, 1, "For Tom.", "NULL", 1, 3);
    Due(3, 33, 1, "For Priya.", "NULL", 2, 3);
    Due(4, 33, 1, "For Daniel.", "NULL", 3, 3);
    Window->RunAlertBatch(3, false);
    const auto messages = peer.Messages(2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Recipients,
              (std::vector<std::string>{"a@example.com", "b@example.com"}));
    EXPECT_EQ(messages[1].Recipients, std::vector<std::string>{"daniel.okafor@example.com"});
    for (const auto& m : messages)
        for (const std::string& r : m.Recipients) EXPECT_NE(r, "evil@example.com");
    // The refusal is logged, the address's line break escaped.
    bool logged = false;
    for (const std::string& line : MemoLines()) {
        EXPECT_NE(line.rfind("RCPT TO", 0), 0u) << line;
        if (line.find("c@example.com") != std::string::npos) logged = true;
    }
    EXPECT_TRUE(logged);
}

// Alert texts the way the database can hold them: a line longer than SMTP
// allows, characters beyond ASCII, a line of a single dot. The recipient
// reads them as written.
TEST_F(EmailWindowBatches, AlertTextsArriveWhole) {
    const std::string longLine(1500, 'x');
    const std::string accented = "Caf\xC3\xA9 cr\xC3\xA8me, 5\xE2\x82\xAC";
    Open();
    mailtest::SmtpPeer peer("plain", EmailCerts().LocalhostCert(), EmailCerts().LocalhostKey());
    PointAt(peer.Port());
    Due(1, 33, 1, longLine, "NULL", 0, 3);
    Due(1, 33, 1, accented, "NULL", 1, 3);
    Due(1, 33, 1, "first\n.\nlast", "NULL", 2, 3);
    Window->RunAlertBatch(3, false);
    const auto messages = peer.Messages(1);
    ASSERT_EQ(messages.size(), 1u);
    const std::string& payload = messages[0].Payload;
    EXPECT_NE(payload.find(longLine), std::string::npos);
    EXPECT_NE(payload.find(accented), std::string::npos) << payload;
    EXPECT_NE(payload.find("first\r\n.\r\nlast"), std::string::npos) << payload;
    EXPECT_FALSE(messages[0].BareLineFeed);
    for (const std::string& line : messages[0].Lines) EXPECT_LE(line.size(), 998u);
}

// Host trimmed, password as typed; a port that is no number is reported
// naming it, and nothing is sent.
TEST_F(EmailWindowBatches, SettingsAsTyped) {
    Open();
    mailtest::SmtpPeer peer("plain", EmailCerts().LocalhostCert(), EmailCerts().LocalhostKey());
    PointAt(peer.Port(), "  127.0.0.1  ");
    Window->eSMTPAccount->SetText(" alerts ");
    Due(1, 33, 1, "PO posted.", "NULL", 0, 3);
    Window->RunAlertBatch(3, false);
    auto messages = peer.Messages(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Login, "alerts");
    EXPECT_EQ(messages[0].MailFrom, "alerts");

    Due(1, 33, 1, "Again.", "NULL", 1, 3);
    Window->eSMTPPort->SetText("25x");
    Window->RunAlertBatch(3, false);
    bool named = false;
    for (const std::string& line : MemoLines())
        if (line.find("25x") != std::string::npos) named = true;
    EXPECT_TRUE(named);
}

} // namespace
