/*
 * Tests drive the TMxSMTP client against three kinds of test peer. SmtpPeer takes a mode and a
 * certificate and reports whole received messages. ScriptedPeer follows a list of Expect and Send
 * steps and reports through Finish what it saw. LoopbackPeer plays back a fixed reply string and
 * returns every byte the client wrote. Each test sets up a client, calls Connect, Authenticate,
 * Send, Verify, Expand or Disconnect, and then compares the client's command lines or the received
 * message with what the test expects. Helpers split the recorded traffic into commands and message
 * lines.
 */
#include "Certificates.h"
#include "MessagePeer.h"
#include "Peer.h"
#include "Reference.h"
#include "SmtpPeer.h"
#include "TextLines.h"
#include "mail/MxComponent.h"
#include "mail/MxEmailAddress.h"
#include "mail/MxExceptions.h"
#include "mail/MxHeaderList.h"
#include "mail/MxMessage.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxSMTP.h"
#include "mail/MxSSLExceptions.h"
#include "mail/MxSSLIOHandler.h"
#include "mail/MxTempFiles.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace mail;
using mailtest::Certificates;
using mailtest::Expect;
using mailtest::ScriptedPeer;
using mailtest::Send;
using mailtest::Lines;

namespace {

// Copies the list entries by index into a vector so EXPECT_EQ can compare them with a vector
// literal. An empty list gives an empty vector.
std::vector<AnsiString> Items(const TStringList& AList) {
    std::vector<AnsiString> items;
    for (int i = 0; i < AList.GetCount(); ++i)
        items.push_back(AList.Get(i));
    return items;
}

// A message whose bytes on the wire are fixed: its header lines and body
// go out as given.
void FillRaw(TMxMessage& AMsg, const std::vector<AnsiString>& ARecipients) {
    // With NoEncode set, the raw header and body lines go out as they are, which is why the
    // scripts can expect the exact bytes in RawData.
    AMsg.NoEncode = true;
    AMsg.From()->SetAddress("alerts@shop.example");
    for (const AnsiString& address : ARecipients)
        AMsg.Recipients()->Add()->SetAddress(address);
    // Subject is the only header line, so the DATA text is this line, a blank separator line,
    // "hello" and the end line.
    AMsg.RawHeaders()->Add("Subject: raw");
    AMsg.Body()->Add("hello");
}

// The bytes a scripted peer expects after its 354 reply for a FillRaw message: header, blank line,
// body line and the lone-dot end line, each ended by CR LF.
const std::string RawData = "Subject: raw\r\n\r\nhello\r\n.\r\n";

} // namespace

// Defaults are port 25, EHLO on and no authentication. Choosing LOGIN forces EHLO back on, and
// turning EHLO off drops the type back to atNone. Assign copies the connection settings but not
// HeloName.
TEST(MxSMTP, SettingsAreCoupledAndAssignCopiesTheConnectionSettings) {
    TMxSMTP smtp;
    EXPECT_EQ(smtp.Port(), 25);
    EXPECT_TRUE(smtp.UseEhlo());
    EXPECT_EQ(smtp.AuthenticationType(), TAuthenticationType::atNone);
    smtp.SetUseEhlo(false);
    smtp.SetAuthenticationType(TAuthenticationType::atLogin);
    // EHLO was switched off just before, and choosing LOGIN turned it back on.
    EXPECT_TRUE(smtp.UseEhlo());
    smtp.SetUseEhlo(false);
    // The coupling holds the other way too: with EHLO off, the LOGIN type does not remain.
    EXPECT_EQ(smtp.AuthenticationType(), TAuthenticationType::atNone);

    TMxSMTP source;
    source.SetAuthenticationType(TAuthenticationType::atLogin);
    source.SetHost("mail.shop.example");
    source.SetPort(587);
    source.MailAgent = "agent";
    source.Username = "user";
    source.Password = "secret";
    source.HeloName = "helo.example";
    TMxSMTP copy;
    // The copy starts with EHLO off, so the check below shows that the copied LOGIN type turned
    // EHLO on again.
    copy.SetUseEhlo(false);
    copy.Assign(&source);
    EXPECT_EQ(copy.AuthenticationType(), TAuthenticationType::atLogin);
    EXPECT_TRUE(copy.UseEhlo()); // through the type's setter, not copied itself
    EXPECT_EQ(copy.Host(), "mail.shop.example");
    EXPECT_EQ(copy.Port(), 587);
    EXPECT_EQ(copy.MailAgent, "agent");
    EXPECT_EQ(copy.Username, "user");
    EXPECT_EQ(copy.Password, "secret");
    // The source's HeloName is not copied. The copy's own was empty and stays empty.
    EXPECT_EQ(copy.HeloName, "");
    // The HELO name is the target's own and stays.
    TMxSMTP named;
    named.HeloName = "mine";
    named.Assign(&source);
    EXPECT_EQ(named.HeloName, "mine");
    // Anything else is refused by the framework and changes nothing.
    TMxMessage other;
    // Assign refuses a TMxMessage with an Exception, and the host that was copied earlier is still
    // in place afterwards.
    EXPECT_THROW(copy.Assign(&other), Exception);
    EXPECT_EQ(copy.Host(), "mail.shop.example");
}

// Runs the same two-message session in plain, STARTTLS and implicit-TLS modes against an SmtpPeer
// with the test certificates, and checks what the server stored for each message.
TEST(MxSMTP, SendsWithLoginInTheClearUnderStartTlsAndUnderTls) {
    const Certificates& files = Certificates::Get();
    // Each mode gets a fresh server, handler and client, so no state carries over between
    // iterations.
    for (const std::string mode : {"plain", "starttls", "implicit"}) {
        mailtest::SmtpPeer server(mode, files.LocalhostCert(), files.LocalhostKey());
        TMxSSLIOHandlerSocket handler;
        handler.SSLOptions()->RootCertFile = files.CA();
        TMxSMTP smtp;
        smtp.SetHost("localhost");
        smtp.SetPort(server.Port());
        smtp.ReadTimeout = 5000;
        smtp.HeloName = "client.test";
        smtp.Username = "alerts";
        smtp.Password = "pa55word";
        smtp.MailAgent = "Beaconmill";
        smtp.SetAuthenticationType(TAuthenticationType::atLogin);
        // Plain mode keeps the client's default transport. Only the two TLS modes route through
        // the SSL handler.
        if (mode != "plain") smtp.SetIOHandler(&handler);
        // In starttls mode the handler starts with TLS bypassed, so greeting and EHLO travel in
        // the clear. The bypass is lifted only after the server's 220 go-ahead.
        handler.SetBypassTls(mode == "starttls");

        smtp.Connect(5000);
        if (mode == "starttls") {
            // The server offers AUTH only under TLS: what it says then
            // must replace what it said in the clear.
            EXPECT_FALSE(smtp.IsAuthMechanismOffered(TAuthenticationType::atLogin));
            // The 220 reply must arrive before encryption is switched on. The EHLO that follows
            // asks for the capabilities again, now under TLS.
            smtp.SendCommand("STARTTLS", 220);
            handler.SetBypassTls(false);
            smtp.SendCommand("EHLO client.test", 250);
        }
        // Every mode must end with LOGIN offered. In starttls mode this shows that the list from
        // the second EHLO replaced the one from the clear.
        EXPECT_TRUE(smtp.IsAuthMechanismOffered(TAuthenticationType::atLogin)) << mode;

        TMxMessage first;
        first.From()->SetAddress("alerts@shop.example");
        first.From()->SetName("Dornwick");
        first.Subject = "Dornwick Alerts";
        first.Recipients()->Add()->SetAddress("ops@shop.example");
        first.CCList()->Add()->SetAddress("boss@shop.example");
        first.BccList()->Add()->SetAddress("audit@shop.example");
        // The body holds a lone dot, a dot-leading line and an empty line. The check on a.Lines
        // needs all three back exactly, so any escaping of dots must be gone by the time the
        // server stores the message.
        for (const char* line : {"Job 12 is late", ".", ".starts with a dot", ""})
            first.Body()->Add(line);
        smtp.Send(&first);
        TMxMessage second;
        second.From()->SetAddress("alerts@shop.example");
        second.Recipients()->Add()->SetAddress("buyer@shop.example");
        second.Body()->Add("PO 7 is due");
        // The second message goes over the same connection without a new Connect.
        smtp.Send(&second);
        EXPECT_TRUE(smtp.Authenticated()) << mode;
        smtp.Disconnect();
        // Disconnect clears the authenticated state, so a later connection logs in again.
        EXPECT_FALSE(smtp.Authenticated()) << mode;

        // ASSERT_EQ returns from the whole test body, so a missing message stops the remaining
        // modes too.
        const std::vector<mailtest::ReceivedMessage> got = server.Messages(2);
        ASSERT_EQ(got.size(), 2u) << mode;
        const mailtest::ReceivedMessage& a = got[0];
        EXPECT_EQ(a.Tls, mode != "plain") << mode;
        EXPECT_EQ(a.Login, "alerts") << mode;
        EXPECT_EQ(a.MailFrom, "alerts@shop.example") << mode;
        // The envelope names To, CC and BCC recipients in that order.
        EXPECT_EQ(a.Recipients, (std::vector<std::string>{"ops@shop.example", "boss@shop.example",
                                                          "audit@shop.example"}))
            << mode;
        EXPECT_EQ(a.Header("Subject"), "Dornwick Alerts") << mode;
        EXPECT_EQ(a.Header("X-Mailer"), "Beaconmill") << mode;
        // The Bcc address is in the envelope above, but no Bcc header reaches the server.
        EXPECT_EQ(a.Header("Bcc"), "") << mode;
        EXPECT_EQ(a.Lines,
                  (std::vector<std::string>{"Job 12 is late", ".", ".starts with a dot", ""}))
            << mode;
        // No bare LF reached the server: every line ending the client sent was CR LF.
        EXPECT_FALSE(a.BareLineFeed) << mode;
        EXPECT_EQ(got[1].Recipients, std::vector<std::string>{"buyer@shop.example"}) << mode;
        EXPECT_EQ(got[1].Lines, std::vector<std::string>{"PO 7 is due"}) << mode;
    }
}

// Connects with implicit TLS for three certificate setups. Only a certificate from a known issuer
// that also carries the host name is accepted.
TEST(MxSMTP, ServerCertificateMustBeTrustedAndCarryTheHostName) {
    const Certificates& files = Certificates::Get();
    struct Case {
        const char* Name;
        std::string Cert;
        std::string Key;
        bool GiveCA;
        bool Accepted;
    };
    const std::vector<Case> cases = {
        {"name does not match", files.WrongNameCert(), files.WrongNameKey(), true, false},
        {"issuer unknown", files.LocalhostCert(), files.LocalhostKey(), false, false},
        {"issuer given as root", files.LocalhostCert(), files.LocalhostKey(), true, true},
    };
    for (const Case& c : cases) {
        // With implicit TLS the certificate is checked during Connect, before any SMTP reply is
        // read.
        mailtest::SmtpPeer server("implicit", c.Cert, c.Key);
        TMxSSLIOHandlerSocket handler;
        // Leaving RootCertFile unset is the "issuer unknown" case, which must be refused.
        if (c.GiveCA) handler.SSLOptions()->RootCertFile = files.CA();
        TMxSMTP smtp;
        smtp.SetIOHandler(&handler);
        smtp.SetHost("localhost");
        smtp.SetPort(server.Port());
        smtp.ReadTimeout = 5000;
        if (c.Accepted) {
            EXPECT_NO_THROW(smtp.Connect(5000)) << c.Name;
            // SendCommand returns the reply code it accepted. A 250 to NOOP shows that commands
            // pass over the encrypted link.
            EXPECT_EQ(smtp.SendCommand("NOOP", 250), 250) << c.Name;
            smtp.Disconnect();
            continue;
        }
        // A refused certificate raises EMxOSSLConnectError, and the client must not be left
        // reporting a connection.
        EXPECT_THROW(smtp.Connect(5000), EMxOSSLConnectError) << c.Name;
        EXPECT_FALSE(smtp.IsConnected()) << c.Name;
    }
}

// Each case pairs a step script with a lambda that drives the client. The loop below sets up every
// client the same way and needs Finish to report only DONE, meaning every step matched.
TEST(MxSMTP, FollowsScriptedServers) {
    const std::string greeting = "220 mx.test ready\r\n";
    const std::string ehlo = "EHLO client.test\r\n";
    // AUTH appears twice, once as "AUTH=LOGIN" and once as "AUTH LOGIN PLAIN". The check in the
    // second case shows the client merges them into LOGIN, PLAIN with no repeat.
    const std::string capabilities =
        "250-mx.test\r\n250-AUTH=LOGIN\r\n250-AUTH LOGIN PLAIN\r\n250 SIZE 1000\r\n";
    // AUTH LOGIN, then two 334 prompts each answered by one client line, then 235. The client
    // lines the script expects depend on the Username and Password set in the loop below.
    const std::vector<std::string> login = {
        Expect("AUTH LOGIN\r\n"),     Send("334 VXNlcm5hbWU6\r\n"), Expect("YWxlcnRz\r\n"),
        Send("334 UGFzc3dvcmQ6\r\n"), Expect("cGE1NXdvcmQ=\r\n"),   Send("235 ok\r\n")};
    struct Case {
        const char* Name;
        std::vector<std::string> Steps;
        std::function<void(TMxSMTP&)> Run;
    };
    // Joins step groups in order so the shared login block can sit between the opening and the
    // transaction.
    auto concat = [](std::vector<std::vector<std::string>> AParts) {
        std::vector<std::string> all;
        for (auto& part : AParts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const std::vector<Case> cases = {
        {"EHLO refused, HELO accepted",
         {Send(greeting), Expect(ehlo), Send("500 what\r\n"), Expect("HELO client.test\r\n"),
          Send("250 hi\r\n"), Expect("QUIT\r\n")},
         [](TMxSMTP& s) {
             // EHLO is refused with 500 and HELO accepted. Without an EHLO capability list, no
             // mechanisms are recorded.
             s.Connect(5000);
             EXPECT_EQ(s.OfferedAuthMechanisms()->GetCount(), 0);
             s.Disconnect();
         }},
        {"capabilities; login once; a refused recipient ends the transaction",
         concat({{Send(greeting), Expect(ehlo), Send(capabilities), Expect("RSET\r\n"),
                  Send("250 ok\r\n")},
                 login,
                 {Expect("MAIL FROM:<alerts@shop.example>\r\n"),
                  Send("250 ok\r\n"),
                  Expect("RCPT TO:<a@shop.example>\r\n"),
                  Send("251 forwarded\r\n"),
                  Expect("RCPT TO:<b@shop.example>\r\n"),
                  Send("550 no such user\r\n"),
                  Expect("RSET\r\n"),
                  Send("250 ok\r\n"),
                  Expect("MAIL FROM:<alerts@shop.example>\r\n"),
                  Send("250 ok\r\n"),
                  Expect("RCPT TO:<a@shop.example>\r\n"),
                  Send("250 ok\r\n"),
                  Expect("RCPT TO:<b@shop.example>\r\n"),
                  Send("250 ok\r\n"),
                  Expect("RCPT TO:<c@shop.example>\r\n"),
                  Send("250 ok\r\n"),
                  Expect("DATA\r\n"),
                  Send("354 go\r\n"),
                  Expect(RawData),
                  Send("250 queued\r\n"),
                  Expect("QUIT\r\n")}}),
         [](TMxSMTP& s) {
             // LOGIN is chosen before Connect. Because the server offers it, the first Send logs
             // in right after its RSET, as the script orders.
             s.SetAuthenticationType(TAuthenticationType::atLogin);
             s.Connect(5000);
             EXPECT_EQ(Items(*s.OfferedAuthMechanisms()),
                       (std::vector<AnsiString>{"LOGIN", "PLAIN"}));
             TMxMessage msg;
             // The first Send gets 251 for a, which counts as success, and then 550 for b. It
             // raises without trying c. The RSET that follows in the script opens the second Send.
             FillRaw(msg, {"a@shop.example", "b@shop.example", "c@shop.example"});
             try {
                 s.Send(&msg);
                 // ADD_FAILURE records the failure but lets the case continue, so the script is
                 // still consumed in order.
                 ADD_FAILURE() << "550 accepted";
             } catch (const EMxProtocolReplyError& e) {
                 EXPECT_EQ(e.ReplyErrorCode, 550);
             }
             // The retry sends all three recipients, with no second AUTH LOGIN: login happens once
             // per connection.
             s.Send(&msg);
             s.Disconnect();
         }},
        {"421 after the message",
         {Send(greeting), Expect(ehlo), Send("250 mx.test\r\n"), Expect("RSET\r\n"),
          Send("250 ok\r\n"), Expect("MAIL FROM:<alerts@shop.example>\r\n"), Send("250 ok\r\n"),
          Expect("RCPT TO:<a@shop.example>\r\n"), Send("250 ok\r\n"), Expect("DATA\r\n"),
          Send("354 go\r\n"), Expect(RawData), Send("421 shutting down\r\n"), Expect("QUIT\r\n")},
         [](TMxSMTP& s) {
             // The 421 comes as the reply to the message text. It raises even though DATA itself
             // was accepted.
             s.Connect(5000);
             TMxMessage msg;
             FillRaw(msg, {"a@shop.example"});
             try {
                 s.Send(&msg);
                 ADD_FAILURE() << "421 accepted";
             } catch (const EMxProtocolReplyError& e) {
                 EXPECT_EQ(e.ReplyErrorCode, 421);
                 // what() holds the reply text after the code, with its CR LF kept as received.
                 EXPECT_STREQ(e.what(), "shutting down\r\n");
             }
             s.Disconnect();
         }},
        {"8BITMIME announced: an 8-bit body says so in MAIL FROM",
         {Send(greeting), Expect(ehlo), Send("250-mx.test\r\n250 8BITMIME\r\n"), Expect("RSET\r\n"),
          Send("250 ok\r\n"), Expect("MAIL FROM:<alerts@shop.example> BODY=8BITMIME\r\n"),
          Send("250 ok\r\n"), Expect("RCPT TO:<a@shop.example>\r\n"), Send("250 ok\r\n"),
          Expect("DATA\r\n"), Send("354 go\r\n"),
          Expect("Subject: raw\r\n\r\nh\xc3\xa9llo\r\n.\r\n"), Send("250 queued\r\n"),
          Expect("QUIT\r\n")},
         [](TMxSMTP& s) {
             s.Connect(5000);
             // The 8BITMIME line in the EHLO reply sets EightBitMime.
             EXPECT_TRUE(s.EightBitMime());
             TMxMessage msg;
             FillRaw(msg, {"a@shop.example"});
             msg.Body()->Put(0, "h\xc3\xa9llo");
             s.Send(&msg);
             s.Disconnect();
         }},
        {"greeting refused",
         {Send("554 go away\r\n"), Expect("QUIT\r\n")},
         [](TMxSMTP& s) {
             // A 554 greeting raises during Connect, the client still sends QUIT, as the script
             // expects, and ends closed.
             EXPECT_THROW(s.Connect(5000), EMxProtocolReplyError);
             EXPECT_FALSE(s.IsConnected());
         }},
        {"server stalls after the greeting",
         {Send(greeting), Expect(ehlo), "stall"},
         [](TMxSMTP& s) {
             // The "stall" step stops answering after EHLO. The short ReadTimeout, not the 5000 ms
             // given to Connect, must decide how long the client waits.
             s.ReadTimeout = 300;
             const auto start = std::chrono::steady_clock::now();
             EXPECT_THROW(s.Connect(5000), EMxReadTimeout);
             // Three seconds leaves margin above the 300 ms read timeout but stays well below the
             // 5000 ms connect timeout.
             EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
             EXPECT_FALSE(s.IsConnected());
         }},
        {"STARTTLS discards what followed the go-ahead",
         {Send(greeting), Expect(ehlo), Send(capabilities), Expect("STARTTLS\r\n"),
          Send("220 go ahead\r\n250 injected\r\n"), Expect("QUIT\r\n")},
         [](TMxSMTP& s) {
             // The go-ahead and an extra 250 line arrive in one write.
             s.Connect(5000);
             s.SendCommand("STARTTLS", 220);
             // Nothing read before STARTTLS may stay buffered to be taken as a reply after the
             // switch.
             EXPECT_EQ(s.InputBuffer().Size(), 0);
             // The offered mechanisms are cleared too, since capabilities from before STARTTLS no
             // longer count.
             EXPECT_EQ(s.OfferedAuthMechanisms()->GetCount(), 0);
             s.Disconnect();
         }},
        {"VRFY and EXPN",
         {Send(greeting), Expect(ehlo), Send("250 mx.test\r\n"), Expect("VRFY bob\r\n"),
          Send("250 Bob <bob@shop.example>\r\n"), Expect("EXPN staff\r\n"),
          Send("250-Ann <ann@shop.example>\r\n250 Bob <bob@shop.example>\r\n"),
          Expect("VRFY eve\r\n"), Send("252 cannot verify\r\n"), Expect("QUIT\r\n")},
         [](TMxSMTP& s) {
             s.Connect(5000);
             EXPECT_EQ(s.Verify("bob"), "Bob <bob@shop.example>");
             s.Expand("staff");
             EXPECT_EQ(s.LastCmdResult().Text().GetCount(), 2);
             // Verify does not accept 252, so it raises a reply error.
             EXPECT_THROW(s.Verify("eve"), EMxProtocolReplyError);
             // A value that would end the command line is never sent.
             EXPECT_THROW(s.Verify("bob\r\nRCPT TO:<x@y>"), EMxException);
             s.Disconnect();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedPeer peer(c.Steps);
        TMxSMTP smtp;
        smtp.SetHost("127.0.0.1");
        smtp.SetPort(peer.Port());
        smtp.HeloName = "client.test";
        smtp.Username = "alerts";
        smtp.Password = "pa55word";
        smtp.ReadTimeout = 5000;
        c.Run(smtp);
        // A second Disconnect on a closed client does nothing, so every case can end open or
        // closed.
        smtp.Disconnect();
        EXPECT_FALSE(smtp.Authenticated());
        // Any client line the script did not expect, or any step left over, shows up as an entry
        // besides DONE.
        EXPECT_EQ(peer.Finish(), std::vector<std::string>{"DONE"});
    }
}

// Checks the RCPT TO form for each recipient. Local parts with blanks, quotes, backslashes, outer
// or doubled dots, or brackets are quoted with backslash escapes. Addresses with no valid form
// raise EMxEmailParseError before any transaction command.
TEST(MxSMTP, TheEnvelopeCarriesEachAddressInItsOwnFormAndNothingElse) {
    const std::string greeting = "220 mx.test ready\r\n";
    struct Case {
        AnsiString Address;  // the recipient's address as the item holds it
        AnsiString Envelope; // between the brackets of RCPT TO; empty: refused
    };
    const std::vector<Case> cases = {
        {"ann@shop.example", "ann@shop.example"},
        {"a.b+tag@mx-1.shop.example", "a.b+tag@mx-1.shop.example"},
        {"ann@[192.0.2.1]", "ann@[192.0.2.1]"},
        {"postmaster", "postmaster"},
        // A quoted local part that would add parameters to the command.
        {"a> NOTIFY=SUCCESS ORCPT=rfc822;spy@evil.example@shop.example",
         "\"a> NOTIFY=SUCCESS ORCPT=rfc822;spy@evil.example\"@shop.example"},
        {"x y@shop.example", "\"x y\"@shop.example"},
        {"say\"hi\"@shop.example", "\"say\\\"hi\\\"\"@shop.example"},
        {"back\\slash@shop.example", "\"back\\\\slash\"@shop.example"},
        {".lead..dots.@shop.example", "\".lead..dots.\"@shop.example"},
        {"a<b>@shop.example", "\"a<b>\"@shop.example"},
        // No envelope form at all: nothing of the message is sent.
        {"", ""},
        {"a@shop.example> NOTIFY=NEVER", ""},
        {"a@shop example", ""},
        {"a@", ""},
        {"@shop.example", ""},
        {"a@-shop.example", ""},
        {"j\xc3\xb6rg@shop.example", ""},
        {"tab\there@shop.example", ""},
        {"a@[1.2.3.4", ""},
    };
    // One connection a case, all on one scripted server.
    std::vector<std::string> steps;
    // The peer's report for each captured RCPT line, in connection order, followed by DONE.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // "--" separates the connections in the script, so one peer serves all cases one after
        // another.
        if (!steps.empty()) steps.push_back("--");
        steps.insert(steps.end(),
                     {Send(greeting), Expect("EHLO client.test\r\n"), Send("250 mx.test\r\n")});
        // Refused addresses go from EHLO straight to QUIT, so the parse error comes before even
        // the RSET that opens a transaction.
        if (!c.Envelope.empty()) {
            // The RCPT line is captured whole, then refused to end the case.
            steps.insert(steps.end(), {Expect("RSET\r\n"), Send("250 ok\r\n"),
                                       Expect("MAIL FROM:<alerts@shop.example>\r\n"),
                                       Send("250 ok\r\n"), "recvline", Send("550 no\r\n")});
            expected.push_back("LINE " + mailtest::Hex("RCPT TO:<" + c.Envelope + ">\r\n"));
        }
        steps.push_back(Expect("QUIT\r\n"));
    }
    expected.push_back("DONE");
    ScriptedPeer peer(steps);
    // Cases connect in the same order the script was built, since the peer takes the connections
    // in sequence.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        TMxSMTP smtp;
        smtp.SetHost("127.0.0.1");
        smtp.SetPort(peer.Port());
        smtp.HeloName = "client.test";
        smtp.ReadTimeout = 5000;
        smtp.Connect(5000);
        TMxMessage msg;
        msg.From()->SetAddress("alerts@shop.example");
        msg.Recipients()->Add()->SetAddress(c.Address);
        msg.Body()->Add("hello");
        if (c.Envelope.empty()) {
            EXPECT_THROW(smtp.Send(&msg), EMxEmailParseError);
        } else {
            EXPECT_THROW(smtp.Send(&msg), EMxProtocolReplyError);
        }
        smtp.Disconnect();
    }
    EXPECT_EQ(peer.Finish(), expected);

    // The address as a recipient text gives it: the quotes are gone from
    // the item and come back in the envelope.
    TMxEMailAddressList list;
    // Parsing the display text removes the quotes from the stored address. The local part holds
    // the quoted text without them.
    list.SetAddressText("Spy <\"a> NOTIFY=SUCCESS ORCPT=rfc822;spy@evil.example\"@shop.example>");
    ASSERT_EQ(list.Count(), 1);
    // EnvelopeAddress puts the quotes back, giving the same form the RCPT case above expects for
    // this address.
    EXPECT_EQ(EnvelopeAddress(list.Items(0)->Address()),
              "\"a> NOTIFY=SUCCESS ORCPT=rfc822;spy@evil.example\"@shop.example");
}

// The plain SmtpPeer offers LOGIN in the clear and refuses the wrong password with 535.
// Authenticate raises with that code, and the flag stays false.
TEST(MxSMTP, RefusedLoginRaisesWithTheServersCode) {
    const Certificates& files = Certificates::Get();
    mailtest::SmtpPeer server("plain", files.LocalhostCert(), files.LocalhostKey());
    TMxSMTP smtp;
    smtp.SetHost("127.0.0.1");
    smtp.SetPort(server.Port());
    smtp.ReadTimeout = 5000;
    smtp.Username = "alerts";
    smtp.Password = "wrong";
    smtp.SetAuthenticationType(TAuthenticationType::atLogin);
    smtp.Connect(5000);
    try {
        smtp.Authenticate();
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const EMxProtocolReplyError& e) {
        EXPECT_EQ(e.ReplyErrorCode, 535);
    }
    EXPECT_FALSE(smtp.Authenticated());
    smtp.Disconnect();
}

// The second attachment cannot be read, and by then DATA was accepted and message text is already
// going out. The client must drop the connection rather than finish the message, and the peer's
// "drain" step reads until the link closes.
TEST(MxSMTP, AFailureInTheMiddleOfTheMessageEndsTheConnection) {
    // The server has taken DATA when an attachment turns out unreadable:
    // part of the text is on its way, and no end line may follow it.
    ScriptedPeer peer({Send("220 mx.test ready\r\n"), Expect("EHLO client.test\r\n"),
                       Send("250 mx.test\r\n"), Expect("RSET\r\n"), Send("250 ok\r\n"),
                       Expect("MAIL FROM:<alerts@shop.example>\r\n"), Send("250 ok\r\n"),
                       Expect("RCPT TO:<ops@shop.example>\r\n"), Send("250 ok\r\n"),
                       Expect("DATA\r\n"), Send("354 go\r\n"), "drain"});
    // 100000 bytes of the first attachment make sure well over 32768 bytes have gone out before
    // the unreadable file is reached.
    const AnsiString bigFile = MakeTempFileName();
    std::ofstream(bigFile, std::ios::binary) << std::string(100000, 'b');
    TMxSMTP smtp;
    smtp.SetHost("127.0.0.1");
    smtp.SetPort(peer.Port());
    smtp.HeloName = "client.test";
    // Long enough to tell a wait for it from no wait at all.
    smtp.ReadTimeout = 3000;
    smtp.Connect(5000);
    TMxMessage msg;
    msg.From()->SetAddress("alerts@shop.example");
    msg.Recipients()->Add()->SetAddress("ops@shop.example");
    msg.Body()->Add("See the files.");
    (new TMxAttachment(msg.Parts(), bigFile))->AttachmentName = "big.bin";
    (new TMxAttachment(msg.Parts(), "/nonexistent/beaconmill/lost.bin"))->AttachmentName =
        "lost.bin";
    // Any Exception is accepted, but its text must name the missing file.
    try {
        smtp.Send(&msg);
        ADD_FAILURE() << "sent";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/beaconmill/lost.bin"), std::string::npos)
            << e.what();
    }
    // The failure leaves the client closed, not waiting in the middle of DATA.
    EXPECT_FALSE(smtp.IsConnected());
    std::filesystem::remove(bigFile);

    // The server saw the text break off with the connection: without the
    // end line it delivers nothing.
    std::string received;
    // Finish reports the bytes received as "CLOSED " plus hex. The loop keeps the last such entry,
    // decoded.
    for (const std::string& line : peer.Finish())
        if (line.rfind("CLOSED ", 0) == 0) received = mailtest::FromHex(line.substr(7));
    // More than 32768 bytes shows the text was flowing. No CR LF dot CR LF shows the end line
    // never went out.
    EXPECT_GT(received.size(), 32768u);
    EXPECT_EQ(received.find("\r\n.\r\n"), std::string::npos);

    // The next message fails at once instead of waiting for a reply.
    const auto start = std::chrono::steady_clock::now();
    // The closed client raises EMxNotConnected in under a second, far below the 3000 ms
    // ReadTimeout, so it does not wait for a reply.
    EXPECT_THROW(smtp.Send(&msg), EMxNotConnected);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

namespace {

// The commands (lines) the client sent, in order, leaving out the message
// between DATA and the "." line.
std::vector<std::string> Commands(const std::string& AText) {
    // Lines from DATA up to the lone dot are skipped, but the dot is kept. For "DATA", "Subject:
    // x", "", "..dot", ".", "QUIT" the result is "DATA", ".", "QUIT". A refused DATA still starts
    // skipping, which the test below works around.
    std::vector<std::string> commands;
    bool inData = false;
    for (const std::string& line : Lines(AText)) {
        if (inData) {
            if (line == ".") {
                inData = false;
                commands.push_back(line);
            }
            continue;
        }
        commands.push_back(line);
        if (line == "DATA") inData = true;
    }
    return commands;
}

// The message lines between DATA and the "." line of the first transaction.
std::vector<std::string> MessageLines(const std::string& AText) {
    // Collects lines after the first DATA and stops at the first lone dot. Traffic without DATA
    // gives an empty list.
    std::vector<std::string> lines;
    bool inData = false;
    for (const std::string& line : Lines(AText)) {
        if (inData && line == ".") break;
        if (inData) lines.push_back(line);
        if (line == "DATA") inData = true;
    }
    return lines;
}

// LoopbackPeer sends its replies in order, so these pieces are joined in the order the client will
// read them.
const std::string Greeting = "220 mx.example ready\r\n";
// AUTH appears twice, as with the scripted capabilities above, and gives LOGIN and PLAIN once
// each.
const std::string EhloAuth = "250-mx.example\r\n250-AUTH=LOGIN\r\n250 AUTH LOGIN PLAIN\r\n";
const std::string EhloPlain = "250-mx.example\r\n250 SIZE 1000\r\n";
// Five replies for one single-recipient Send: RSET, MAIL FROM, RCPT TO, DATA and the message end.
const std::string TransactionOk = "250 reset\r\n250 sender ok\r\n250 rcpt ok\r\n354 go\r\n250 queued\r\n";
// Replies for AUTH LOGIN, the user line and the password line, in that order.
const std::string LoginOk = "334 VXNlcm5hbWU6\r\n334 UGFzc3dvcmQ6\r\n235 ok\r\n";

// A client aimed at the loopback peer. Its fixed HELO name "probe.example" appears in the expected
// command lists.
struct Client {
    explicit Client(int APort) {
        smtp.SetHost("127.0.0.1");
        smtp.SetPort(APort);
        smtp.HeloName = "probe.example";
        smtp.ReadTimeout = 5000;
    }
    TMxSMTP smtp;
};

// From and To are given as display texts. Only the bracketed addresses appear in MAIL FROM and
// RCPT TO.
void OneRecipient(TMxMessage& AMsg) {
    AMsg.From()->SetText("Sender Name <from@example.com>");
    AMsg.Recipients()->Add()->SetText("Rcpt Name <to@example.com>");
    AMsg.Subject = "hello";
    AMsg.Body()->Add("line");
}

} // namespace

// For each opening reply, checks which greeting commands are sent and which mechanisms are
// recorded.
TEST(MxSMTP, ConnectOpensTheConversationForEachServerAnswer) {
    struct Case {
        const char* name;
        bool useEhlo;
        std::string replies;
        std::vector<std::string> commands;
        std::vector<std::string> offered;
    };
    const std::vector<Case> cases = {
        {"ehlo lists AUTH twice", true, Greeting + EhloAuth,
         {"EHLO probe.example", "QUIT"}, {"LOGIN", "PLAIN"}},
        {"ehlo refused falls back to helo", true, Greeting + "500 what\r\n250 hi\r\n",
         {"EHLO probe.example", "HELO probe.example", "QUIT"}, {}},
        {"ehlo off sends helo only", false, Greeting + "250 hi\r\n",
         {"HELO probe.example", "QUIT"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::LoopbackPeer peer(c.replies);
        Client client(peer.Port());
        client.smtp.SetUseEhlo(c.useEhlo);
        client.smtp.Connect(2000);
        std::vector<std::string> offered;
        for (int i = 0; i < client.smtp.OfferedAuthMechanisms()->Count(); ++i)
            offered.push_back(client.smtp.OfferedAuthMechanisms()->Strings(i));
        EXPECT_EQ(offered, c.offered);
        client.smtp.Disconnect();
        // QUIT comes from Disconnect, after the opening commands.
        EXPECT_EQ(Commands(peer.Received()), c.commands);
    }
}

// Each refused opening raises with the last refused code, still sends QUIT and leaves the client
// closed. When both EHLO and HELO are refused, the code is HELO's 503, not EHLO's 502.
TEST(MxSMTP, RefusedOpeningRaisesQuitsAndLeavesTheClientClosed) {
    struct Case {
        const char* name;
        bool useEhlo;
        std::string replies;
        int code;
        std::vector<std::string> commands;
    };
    const std::vector<Case> cases = {
        {"greeting refused", true, "554 go away\r\n", 554, {"QUIT"}},
        {"helo refused", false, Greeting + "501 bad name\r\n", 501, {"HELO probe.example", "QUIT"}},
        {"ehlo and helo refused", true, Greeting + "502 no\r\n503 no\r\n", 503,
         {"EHLO probe.example", "HELO probe.example", "QUIT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::LoopbackPeer peer(c.replies);
        Client client(peer.Port());
        client.smtp.SetUseEhlo(c.useEhlo);
        try {
            client.smtp.Connect(2000);
            ADD_FAILURE() << "no exception";
        } catch (const EMxProtocolReplyError& e) {
            EXPECT_EQ(e.ReplyErrorCode, c.code);
        }
        EXPECT_FALSE(client.smtp.IsConnected());
        EXPECT_EQ(Commands(peer.Received()), c.commands);
    }
}

// An empty HeloName makes the client greet with the local host name.
TEST(MxSMTP, EmptyHeloNameSendsTheLocalHostName) {
    mailtest::LoopbackPeer peer(Greeting + EhloPlain);
    Client client(peer.Port());
    client.smtp.HeloName.clear();
    client.smtp.Connect(2000);
    client.smtp.Disconnect();
    const std::vector<std::string> expected = {"EHLO " + TMxComponent::GetLocalHostName(), "QUIT"};
    // Guards against the expectation quietly becoming a bare "EHLO " if the host name were empty.
    EXPECT_FALSE(TMxComponent::GetLocalHostName().empty());
    EXPECT_EQ(Commands(peer.Received()), expected);
}


// With LOGIN chosen, a Send logs in only if the server offers LOGIN, and only before the first
// transaction. An explicit Authenticate logs in even when LOGIN is not offered, and Send then
// skips it.
TEST(MxSMTP, SendAuthenticatesOnlyWhenOfferedAndOncePerConnection) {
    struct Case {
        const char* name;
        std::string ehlo;
        bool explicitAuthenticate;
        std::vector<std::string> commands;
    };
    const std::string login64 = "dXNlcg=="; // "user"
    const std::string pass64 = "c2VjcmV0"; // "secret"
    const std::vector<Case> cases = {
        {"offered", EhloAuth, false,
         {"EHLO probe.example", "RSET", "AUTH LOGIN", login64, pass64, "MAIL FROM:<from@example.com>",
          "RCPT TO:<to@example.com>", "DATA", ".", "RSET", "MAIL FROM:<from@example.com>",
          "RCPT TO:<to@example.com>", "DATA", ".", "QUIT"}},
        {"not offered", EhloPlain, false,
         {"EHLO probe.example", "RSET", "MAIL FROM:<from@example.com>", "RCPT TO:<to@example.com>",
          "DATA", ".", "RSET", "MAIL FROM:<from@example.com>", "RCPT TO:<to@example.com>", "DATA",
          ".", "QUIT"}},
        {"not offered, explicit", EhloPlain, true,
         {"EHLO probe.example", "AUTH LOGIN", login64, pass64, "RSET",
          "MAIL FROM:<from@example.com>", "RCPT TO:<to@example.com>", "DATA", ".", "RSET",
          "MAIL FROM:<from@example.com>", "RCPT TO:<to@example.com>", "DATA", ".", "QUIT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Login happens either through the explicit call or through the first Send when LOGIN is
        // offered.
        const bool loginFirst = c.explicitAuthenticate || c.ehlo == EhloAuth;
        std::string replies = Greeting + c.ehlo;
        // An explicit login comes right after EHLO, so its replies come before the first RSET
        // reply.
        if (c.explicitAuthenticate) replies += LoginOk;
        replies += "250 reset\r\n";
        // A login made by Send sits between the first RSET and MAIL FROM, so its replies go after
        // "250 reset".
        if (loginFirst && !c.explicitAuthenticate) replies += LoginOk;
        // The rest of the first transaction follows, then TransactionOk for the second Send, which
        // has no login.
        replies += "250 sender ok\r\n250 rcpt ok\r\n354 go\r\n250 queued\r\n" + TransactionOk;
        mailtest::LoopbackPeer peer(replies);
        Client client(peer.Port());
        client.smtp.SetAuthenticationType(TAuthenticationType::atLogin);
        client.smtp.Username = "user";
        client.smtp.Password = "secret";
        client.smtp.Connect(2000);
        if (c.explicitAuthenticate) {
            // Authenticate returns true when it carried out a login.
            EXPECT_TRUE(client.smtp.Authenticate());
        }
        TMxMessage msg;
        OneRecipient(msg);
        client.smtp.Send(&msg);
        client.smtp.Send(&msg);
        EXPECT_EQ(client.smtp.Authenticated(), loginFirst);
        client.smtp.Disconnect();
        EXPECT_FALSE(client.smtp.Authenticated());
        EXPECT_EQ(Commands(peer.Received()), c.commands);
    }
}

// With no authentication type, Authenticate sends nothing and returns false, yet the client counts
// as authenticated.
TEST(MxSMTP, AuthenticateWithoutLoginSendsNothingButMarksAuthenticated) {
    mailtest::LoopbackPeer peer(Greeting + EhloAuth);
    Client client(peer.Port());
    client.smtp.Connect(2000);
    EXPECT_FALSE(client.smtp.Authenticate());
    EXPECT_TRUE(client.smtp.Authenticated());
    EXPECT_TRUE(client.smtp.IsAuthMechanismOffered(TAuthenticationType::atLogin));
    // atNone is not reported as offered, even when the server lists mechanisms.
    EXPECT_FALSE(client.smtp.IsAuthMechanismOffered(TAuthenticationType::atNone));
    client.smtp.Disconnect();
    EXPECT_FALSE(client.smtp.Authenticated());
    // Closed already: nothing is written and nothing raises.
    client.smtp.Disconnect();
    EXPECT_EQ(Commands(peer.Received()), (std::vector<std::string>{"EHLO probe.example", "QUIT"}));
}

// Recipients go To, CC, then BCC, so b comes last. A 251 counts as accepted. A 550 stops the Send
// with no further RCPT and no RSET, and the connection stays open.
TEST(MxSMTP, RecipientAnswersDecideWhetherTheTransactionGoesOn) {
    struct Case {
        const char* name;
        std::string rcptReplies;
        bool raises;
        std::vector<std::string> commands;
    };
    const std::vector<Case> cases = {
        {"251 accepted", "250 ok\r\n251 forwarded\r\n250 ok\r\n354 go\r\n250 queued\r\n", false,
         {"RSET", "MAIL FROM:<from@example.com>", "RCPT TO:<a@example.com>", "RCPT TO:<c@example.com>",
          "RCPT TO:<b@example.com>", "DATA", ".", "QUIT"}},
        {"550 ends", "250 ok\r\n550 no such user\r\n", true,
         {"RSET", "MAIL FROM:<from@example.com>", "RCPT TO:<a@example.com>", "RCPT TO:<c@example.com>",
          "QUIT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::LoopbackPeer peer(Greeting + EhloPlain + "250 reset\r\n250 sender ok\r\n" +
                                    c.rcptReplies);
        Client client(peer.Port());
        client.smtp.Connect(2000);
        TMxMessage msg;
        msg.From()->SetText("Sender Name <from@example.com>");
        msg.Recipients()->Add()->SetText("A <a@example.com>");
        msg.CCList()->Add()->SetText("c@example.com");
        msg.BccList()->Add()->SetText("Hidden <b@example.com>");
        msg.Body()->Add("x");
        if (c.raises) {
            try {
                client.smtp.Send(&msg);
                ADD_FAILURE() << "no exception";
            } catch (const EMxProtocolReplyError& e) {
                EXPECT_EQ(e.ReplyErrorCode, 550);
            }
            // A refused recipient raises but leaves the connection usable.
            EXPECT_TRUE(client.smtp.IsConnected());
        } else {
            client.smtp.Send(&msg);
        }
        client.smtp.Disconnect();
        std::vector<std::string> commands = Commands(peer.Received());
        // Drops the EHLO line so only the transaction commands are compared.
        commands.erase(commands.begin());
        EXPECT_EQ(commands, c.commands);
    }
}

// The client's MailAgent sets, replaces or removes X-Mailer. Blind-copy addresses never appear in
// the message text, and lines starting with a dot are doubled.
TEST(MxSMTP, MessageCarriesTheMailAgentAndNoBlindCopies) {
    struct Case {
        const char* name;
        std::string agent;
        std::string preset; // an X-Mailer already in the message
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"agent set", "Beacon 1.0", "", "X-Mailer: Beacon 1.0"},
        {"agent replaces", "Beacon 1.0", "Other", "X-Mailer: Beacon 1.0"},
        {"empty agent removes", "", "Other", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::LoopbackPeer peer(Greeting + EhloPlain + "250 reset\r\n250 ok\r\n250 ok\r\n250 ok\r\n354 go\r\n250 queued\r\n");
        Client client(peer.Port());
        client.smtp.MailAgent = c.agent;
        client.smtp.Connect(2000);
        TMxMessage msg;
        // No From is set, which the MAIL FROM check further down relies on.
        msg.Recipients()->Add()->SetText("to@example.com");
        msg.BccList()->Add()->SetText("Hidden <hidden@example.com>");
        msg.Body()->Add(".");
        msg.Body()->Add(".dot");
        // A preset X-Mailer in ExtraHeaders is what the "replaces" and "removes" cases act on.
        if (!c.preset.empty()) msg.ExtraHeaders()->SetValueOf("X-Mailer", c.preset);
        client.smtp.Send(&msg);
        client.smtp.Disconnect();
        const std::string received = peer.Received();
        const std::vector<std::string> commands = Commands(received);
        // commands[2] is MAIL FROM, after EHLO and RSET.
        ASSERT_GE(commands.size(), 3u);
        // No From: the command still goes out, with nothing between the brackets.
        EXPECT_EQ(commands[2], "MAIL FROM:<>");
        std::vector<std::string> mailers;
        bool bodyDots = false;
        const std::vector<std::string> message = MessageLines(received);
        for (std::size_t i = 0; i < message.size(); ++i) {
            EXPECT_EQ(message[i].find("hidden@example.com"), std::string::npos) << message[i];
            if (message[i].rfind("X-Mailer:", 0) == 0) mailers.push_back(message[i]);
            // "." and ".dot" must appear as ".." and "..dot" next to each other, so each leading
            // dot was doubled.
            if (i + 1 < message.size() && message[i] == ".." && message[i + 1] == "..dot")
                bodyDots = true;
        }
        EXPECT_TRUE(bodyDots);
        const std::vector<std::string> expected =
            c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected};
        EXPECT_EQ(mailers, expected);
    }
}

TEST(MxSMTP, ExpandAndVerifyAcceptTheirCodes) {
    mailtest::LoopbackPeer peer(Greeting + EhloPlain +
                                "250-first <a@example.com>\r\n250 second <b@example.com>\r\n"
                                "251 User not local <u@other.example>\r\n"
                                "550 unknown\r\n");
    Client client(peer.Port());
    client.smtp.Connect(2000);
    client.smtp.Expand("list");
    EXPECT_EQ(client.smtp.LastCmdResult().NumericCode(), 250);
    EXPECT_EQ(client.smtp.LastCmdResult().Text().Count(), 2);
    EXPECT_EQ(client.smtp.Verify("u"), "User not local <u@other.example>");
    EXPECT_THROW(client.smtp.Verify("nobody"), EMxProtocolReplyError);
    client.smtp.Disconnect();
    EXPECT_EQ(Commands(peer.Received()),
              (std::vector<std::string>{"EHLO probe.example", "EXPN list", "VRFY u", "VRFY nobody",
                                        "QUIT"}));
}

// A second Connect on an open client raises, keeps the conversation and sends no second EHLO. The
// later VRFY still works on the same link.
TEST(MxSMTP, ConnectingTwiceKeepsTheOpenConversation) {
    // The EHLO reply lists "auth login" in lower case, and "250 v" answers the later VRFY.
    mailtest::LoopbackPeer peer(Greeting + "250-mx.example\r\n250 auth login\r\n250 v\r\n");
    Client client(peer.Port());
    client.smtp.Connect(2000);
    // A lower-case capability line counts as well.
    EXPECT_TRUE(client.smtp.IsAuthMechanismOffered(TAuthenticationType::atLogin));
    EXPECT_THROW(client.smtp.Connect(2000), EMxException);
    EXPECT_TRUE(client.smtp.IsConnected());
    EXPECT_EQ(client.smtp.Verify("x"), "v");
    client.smtp.Disconnect();
    EXPECT_EQ(Commands(peer.Received()),
              (std::vector<std::string>{"EHLO probe.example", "VRFY x", "QUIT"}));
}

// A client that never connected raises on Send.
TEST(MxSMTP, SendOnAClosedClientRaises) {
    TMxSMTP smtp;
    TMxMessage msg;
    OneRecipient(msg);
    EXPECT_THROW(smtp.Send(&msg), EMxException);
}

// Refusing the mechanism, the user line or the password line each raises with that reply's code
// and leaves the client unauthenticated.
TEST(MxSMTP, EachRefusedLoginStepRaisesWithTheServersCode) {
    struct Case {
        const char* name;
        std::string replies;
        int code;
    };
    const std::vector<Case> cases = {
        {"mechanism refused", "504 no login\r\n", 504},
        {"user refused", "334 VXNlcm5hbWU6\r\n535 bad user\r\n", 535},
        {"password refused", "334 VXNlcm5hbWU6\r\n334 UGFzc3dvcmQ6\r\n535 bad password\r\n", 535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::LoopbackPeer peer(Greeting + EhloAuth + c.replies);
        Client client(peer.Port());
        client.smtp.SetAuthenticationType(TAuthenticationType::atLogin);
        client.smtp.Connect(2000);
        try {
            client.smtp.Authenticate();
            ADD_FAILURE() << "no exception";
        } catch (const EMxProtocolReplyError& e) {
            EXPECT_EQ(e.ReplyErrorCode, c.code);
        }
        EXPECT_FALSE(client.smtp.Authenticated());
        client.smtp.Disconnect();
    }
}

// CR or LF inside HELO or VRFY text raises an "Invalid character" error before the line is sent.
// Inside MailAgent, a line break is folded into a header continuation line instead.
TEST(MxSMTP, LineBreaksInCommandTextAreRefusedAndInTheMailAgentFolded) {
    struct Case {
        const char* name;
        std::string helo;
        std::string verify;
        std::string agent;
    };
    const std::vector<Case> cases = {
        {"verify", "probe.example", "u\r\nRSET", ""},
        {"verify bare LF", "probe.example", "u\nRSET", ""},
        {"helo", "probe.example\r\nRSET", "", ""},
        {"mail agent", "probe.example", "", "agent\r\nRSET"},
        {"mail agent bare LF", "probe.example", "", "agent\nRSET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::LoopbackPeer peer(Greeting + EhloPlain + TransactionOk);
        Client client(peer.Port());
        client.smtp.HeloName = c.helo;
        client.smtp.MailAgent = c.agent;
        // The helo case raises in Connect. The verify cases raise in Verify after connecting.
        if (c.agent.empty()) {
            try {
                client.smtp.Connect(2000);
                client.smtp.Verify(c.verify);
                ADD_FAILURE() << "no exception";
            } catch (const EMxException& e) {
                EXPECT_NE(std::string(e.what()).find("Invalid character"), std::string::npos)
                    << e.what();
            }
        } else {
            client.smtp.Connect(2000);
            TMxMessage msg;
            OneRecipient(msg);
            client.smtp.Send(&msg);
        }
        client.smtp.Disconnect();
        const std::string received = peer.Received();
        // The text after the line break never stands as a command of its own.
        const std::vector<std::string> commands = Commands(received);
        // In the agent cases the single RSET is the one Send opens with. In the others no Send
        // runs, so any RSET would have come from the refused text.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "RSET"), c.agent.empty() ? 0 : 1);
        if (!c.agent.empty()) {
            const std::vector<std::string> message = MessageLines(received);
            const auto at = std::find(message.begin(), message.end(), "X-Mailer: agent");
            ASSERT_NE(at, message.end());
            ASSERT_NE(at + 1, message.end());
            // Both CR LF and a bare LF become one continuation line starting with a blank.
            EXPECT_EQ(at[1], " RSET");
        }
    }
}

// A peer built with no replies never greets. Connect must give up after the 300 ms ReadTimeout,
// leave the client closed, and write only QUIT.
TEST(MxSMTP, AServerThatNeverGreetsEndsConnectWithTheLinkClosed) {
    mailtest::LoopbackPeer peer;
    Client client(peer.Port());
    client.smtp.ReadTimeout = 300;
    EXPECT_THROW(client.smtp.Connect(2000), EMxException);
    EXPECT_FALSE(client.smtp.IsConnected());
    EXPECT_EQ(peer.Received(), "QUIT\r\n");
}

TEST(MxSMTP, OnlyAuthLinesNameMechanismsAndTheListOutlivesTheConnection) {
    struct Case {
        const char* name;
        std::string ehlo;
        std::vector<std::string> offered;
    };
    // AUTH must be the whole keyword, followed by a blank or '='. Names are upper-cased and split
    // on blanks and '=', and repeats are dropped in first-seen order. "Auth=login" then "auth
    // cram-md5   LOGIN " gives LOGIN, CRAM-MD5.
    const std::vector<Case> cases = {
        {"look-alike keywords", "250-mx\r\n250-AUTHX LOGIN\r\n250-X-AUTH LOGIN\r\n250 SIZE 1\r\n", {}},
        {"mixed case and extra blanks", "250-mx\r\n250-Auth=login\r\n250 auth  cram-md5   LOGIN \r\n",
         {"LOGIN", "CRAM-MD5"}},
        {"bare keyword", "250-mx\r\n250 AUTH\r\n", {}},
        {"equals inside the list", "250-mx\r\n250 AUTH=PLAIN=LOGIN\r\n", {"PLAIN", "LOGIN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::LoopbackPeer peer(Greeting + c.ehlo);
        Client client(peer.Port());
        client.smtp.Connect(2000);
        // The list is read after Disconnect on purpose: it stays until the next connection.
        client.smtp.Disconnect();
        // Kept until the next connection clears it.
        std::vector<std::string> offered;
        for (int i = 0; i < client.smtp.OfferedAuthMechanisms()->Count(); ++i)
            offered.push_back(client.smtp.OfferedAuthMechanisms()->Strings(i));
        EXPECT_EQ(offered, c.offered);
    }
    mailtest::LoopbackPeer first(Greeting + EhloAuth);
    Client client(first.Port());
    client.smtp.Connect(2000);
    client.smtp.Disconnect();
    EXPECT_TRUE(client.smtp.IsAuthMechanismOffered(TAuthenticationType::atLogin));
    // EHLO is refused with 502 and HELO accepted, so the new connection starts with no capability
    // list and clears the old one.
    mailtest::LoopbackPeer second(Greeting + "502 no\r\n250 hi\r\n");
    client.smtp.SetPort(second.Port());
    client.smtp.Connect(2000);
    EXPECT_EQ(client.smtp.OfferedAuthMechanisms()->Count(), 0);
    client.smtp.Disconnect();
}

// Refusals of MAIL FROM, DATA or the message each raise with their code and send nothing more. The
// next Send on the same connection starts again with RSET and succeeds.
TEST(MxSMTP, EveryRefusedStepOfATransactionRaisesAndTheNextSendStartsClean) {
    struct Case {
        const char* name;
        std::string replies; // for the first Send, after RSET
        int code;
        std::vector<std::string> commands; // of the first Send
    };
    // Each case's replies follow "250 reset", so the first Send's RSET is always accepted.
    const std::vector<Case> cases = {
        {"sender refused", "553 bad sender\r\n", 553, {"RSET", "MAIL FROM:<from@example.com>"}},
        {"data refused", "250 ok\r\n250 ok\r\n503 no\r\n", 503,
         {"RSET", "MAIL FROM:<from@example.com>", "RCPT TO:<to@example.com>", "DATA"}},
        {"message refused", "250 ok\r\n250 ok\r\n354 go\r\n554 spam\r\n", 554,
         {"RSET", "MAIL FROM:<from@example.com>", "RCPT TO:<to@example.com>", "DATA", "."}},
    };
    // The second Send's full sequence, with QUIT from Disconnect at the end.
    const std::vector<std::string> second = {
        "RSET", "MAIL FROM:<from@example.com>", "RCPT TO:<to@example.com>", "DATA", ".", "QUIT"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TransactionOk follows the refusal right away, so the client must not send anything
        // between the failed Send and the next one.
        mailtest::LoopbackPeer peer(Greeting + EhloPlain + "250 reset\r\n" + c.replies +
                                    TransactionOk);
        Client client(peer.Port());
        client.smtp.Connect(2000);
        TMxMessage msg;
        OneRecipient(msg);
        try {
            client.smtp.Send(&msg);
            ADD_FAILURE() << "no exception";
        } catch (const EMxProtocolReplyError& e) {
            EXPECT_EQ(e.ReplyErrorCode, c.code);
        }
        client.smtp.Send(&msg);
        client.smtp.Disconnect();
        std::vector<std::string> expected = {"EHLO probe.example"};
        expected.insert(expected.end(), c.commands.begin(), c.commands.end());
        expected.insert(expected.end(), second.begin(), second.end());
        // After a refused DATA no message follows, so every line is a command.
        const std::string received = peer.Received();
        // Commands treats a refused DATA as the start of message text and would swallow the second
        // transaction up to its dot, so raw lines are compared instead.
        if (c.code == 503) {
            std::vector<std::string> lines = Lines(received);
            ASSERT_GE(lines.size(), expected.size());
            // Leave out the second message's own lines.
            lines.erase(lines.begin() + static_cast<long>(expected.size()) - 2, lines.end() - 2);
            EXPECT_EQ(lines, expected);
        } else {
            EXPECT_EQ(Commands(received), expected);
        }
    }
}

// A body line holding LF, CR LF or bare CR must not end DATA early or leave a bare line ending on
// the wire.
TEST(MxSMTP, LineBreaksInsideBodyLinesCannotEndTheDataEarly) {
    struct Case {
        const char* name;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"LF dot LF", "first\n.\nMAIL FROM:<evil@example.com>"},
        {"CR LF dot CR LF", "first\r\n.\r\nMAIL FROM:<evil@example.com>"},
        {"bare CR", "first\r.\rMAIL FROM:<evil@example.com>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mailtest::LoopbackPeer peer(Greeting + EhloPlain + TransactionOk);
        Client client(peer.Port());
        client.smtp.Connect(2000);
        TMxMessage msg;
        OneRecipient(msg);
        msg.Body()->Clear();
        msg.Body()->Add(c.line);
        try {
            // Either outcome passes, but whatever went out must still meet the checks below.
            client.smtp.Send(&msg);
        } catch (const EMxException&) {
            // Refusing such a body is as good as sending it harmlessly.
        }
        client.smtp.Disconnect();
        const std::string received = peer.Received();
        const std::size_t data = received.find("DATA\r\n");
        ASSERT_NE(data, std::string::npos);
        // Skips past "DATA" and its CR LF to look only at the message and what follows.
        const std::string after = received.substr(data + 6);
        // Only the closing line may be a lone dot, and every line break is CR LF.
        const std::size_t end = after.find("\r\n.\r\n");
        ASSERT_NE(end, std::string::npos);
        // The first CR LF dot CR LF must be the real end, followed only by QUIT, so nothing inside
        // the body ended the message.
        EXPECT_EQ(after.substr(end), "\r\n.\r\nQUIT\r\n");
        // Every LF must follow a CR and every CR must precede an LF, which rules out bare line
        // ends anywhere after DATA.
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] == '\n') {
                EXPECT_TRUE(i > 0 && after[i - 1] == '\r') << "bare LF at " << i;
            }
            if (after[i] == '\r') {
                EXPECT_TRUE(i + 1 < after.size() && after[i + 1] == '\n') << "bare CR at " << i;
            }
        }
    }
}
