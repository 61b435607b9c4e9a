/*
 * Drives the SOCKS 4, 4A and 5 client handshakes of the mail TCP client against a scripted peer
 * that plays the proxy, checking the exact bytes written and how much of each reply is read. Each
 * test puts the proxy's address in a handler's SocksInfo and the target's name and port on the
 * client, then calls Connect, which runs the handshake before any target data is read. Scripts for
 * several connections are joined with "--" into one peer, so clients must connect in the same
 * order as their cases. A success must let the client read a line the peer sends straight after
 * the reply, and a failure must raise the expected EMxSocksError with its message and leave the
 * client disconnected. Further tests cover the reply time-out markers, length and NUL checks made
 * before anything is sent, copying versus sharing of settings, and TLS carried through a proxy.
 */
#include "Certificates.h"
#include "Peer.h"
#include "TlsPeers.h"
#include "mail/MxIOHandler.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxSSLIOHandler.h"
#include "mail/MxSocks.h"
#include "mail/MxTCPClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

using namespace mail;
using mailtest::Expect;
using mailtest::ScriptedPeer;
using mailtest::Send;

namespace {

// Turns each int into one char of the result, so a protocol message can be written as its byte
// values; values above 127 rely on the narrowing cast, as with 0xFF below.
std::string Bytes(std::initializer_list<int> AValues) {
    std::string bytes;
    for (int value : AValues)
        bytes += static_cast<char>(value);
    return bytes;
}

// Port 25 as two bytes, high byte first as SOCKS sends it.
const std::string Port25 = Bytes({0, 25});

// A client that reaches AHost:25 through the proxy at APeerPort.
struct ProxiedClient {
    // The SocksInfo Host and Port name the proxy, while the client's own host and port name the
    // target that the proxy is asked to reach.
    ProxiedClient(int APeerPort, TSocksVersion AVersion, const AnsiString& AHost) {
        Client.SetIOHandler(Handler);
        TMxSocksInfo* socks = Handler->SocksInfo();
        socks->Version = AVersion;
        socks->Host = "127.0.0.1";
        socks->Port = APeerPort;
        Client.SetHost(AHost);
        Client.SetPort(25);
        Client.ReadTimeout = 5000;
    }
    // Gives tests the settings the handler will use for the handshake, so they can change
    // authentication or the time-out before Connect.
    TMxSocksInfo& Socks() { return *Handler->SocksInfo(); }

    TMxTCPClient Client;
    // Client is declared before Handler, so it is already constructed when this initializer passes
    // its address.
    TMxIOHandlerSocket* Handler = new TMxIOHandlerSocket(&Client);
};

} // namespace

TEST(MxSocks, Socks5WithoutAuthentication) {
    // The success reply names an 11-character domain: 18 bytes in all, and
    // the target's greeting follows at once.
    const std::string name = Bytes({11}) + "example.com";
    // The greeting offers one method, no authentication, and the request asks to connect by domain
    // name: type 3, then the length byte, the name and the port.
    ScriptedPeer peer({Expect(Bytes({5, 1, 0})), Send(Bytes({5, 0})),
                       Expect(Bytes({5, 1, 0, 3}) + name + Port25),
                       Send(Bytes({5, 0, 0, 3}) + name + Port25 + "220 ready\r\n")});
    ProxiedClient proxied(peer.Port(), TSocksVersion::svSocks5, "example.com");
    proxied.Client.Connect(5000);
    // Getting the target's line intact shows the handshake read the 18 reply bytes and stopped
    // there.
    EXPECT_EQ(proxied.Client.ReadLine(), "220 ready");
}

TEST(MxSocks, ReplyTimeOutsFollowTheTransportsMarkers) {
    // A proxy that takes a moment over its first reply: -1 (the default)
    // and -2 (no limit) both wait for it; below -2 is refused before any
    // byte goes to the proxy.
    const std::string name = Bytes({9}) + "mail.test";
    const std::vector<std::string> slowProxy = {
        Expect(Bytes({5, 1, 0})), "pause:300", Send(Bytes({5, 0})),
        Expect(Bytes({5, 1, 0, 3}) + name + Port25),
        Send(Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0, 25}) + "220 ok\r\n")};
    // The 300 ms pause comes before the method reply, so with either marker the client must keep
    // waiting rather than time out.
    for (int timeout : {-1, -2}) {
        SCOPED_TRACE(timeout);
        ScriptedPeer peer(slowProxy);
        ProxiedClient proxied(peer.Port(), TSocksVersion::svSocks5, "mail.test");
        proxied.Socks().ReplyTimeout = timeout;
        proxied.Client.Connect(5000);
        EXPECT_EQ(proxied.Client.ReadLine(), "220 ok");
    }
    // A fresh peer with a single step for the refused case, because the loop's peers are each used
    // up by one connection.
    ScriptedPeer peer({"drain"});
    ProxiedClient proxied(peer.Port(), TSocksVersion::svSocks5, "mail.test");
    proxied.Socks().ReplyTimeout = -3;
    try {
        proxied.Client.Connect(5000);
        ADD_FAILURE() << "connected";
    } catch (const EMxSocksError& e) {
        EXPECT_STREQ(e.what(), "The SOCKS reply time-out -3 ms is neither a number of "
                               "milliseconds nor -1 (the default) or -2 (no limit).");
    }
    EXPECT_FALSE(proxied.Client.IsConnected());
    // The log holds only the close, with nothing after its label, so no greeting was written.
    EXPECT_EQ(peer.Finish(), (std::vector<std::string>{"CLOSED ", "DONE"}));
}

TEST(MxSocks, Socks5WithUserAndPassword) {
    // After the proxy picks method 2, the login goes as version 1, then each of user name and
    // password behind its own length byte; the reply 1, 0 accepts it.
    ScriptedPeer peer({Expect(Bytes({5, 1, 2})), Send(Bytes({5, 2})),
                       Expect(Bytes({1, 4}) + "user" + Bytes({6}) + "secret"), Send(Bytes({1, 0})),
                       Expect(Bytes({5, 1, 0, 3, 9}) + "mail.test" + Port25),
                       Send(Bytes({5, 0, 0, 1, 127, 0, 0, 1, 4, 0}) + "220 ok\r\n")});
    ProxiedClient proxied(peer.Port(), TSocksVersion::svSocks5, "mail.test");
    // Username and password only go out when this method is chosen.
    proxied.Socks().Authentication = TSocksAuthentication::saUsernamePassword;
    proxied.Socks().Username = "user";
    proxied.Socks().Password = "secret";
    proxied.Client.Connect(5000);
    EXPECT_EQ(proxied.Client.ReadLine(), "220 ok");
}

TEST(MxSocks, Socks4AAndSocks4) {
    ScriptedPeer peer(
        {Expect(Bytes({4, 1, 0, 25, 0, 0, 0, 1}) + "user" + Bytes({0}) + "mail.test" + Bytes({0})),
         Send(Bytes({0, 90, 0, 0, 0, 0, 0, 0}) + "220 4a\r\n"), "--",
         // An empty user id: the 8-byte header and the NUL.
         Expect(Bytes({4, 1, 0, 25, 127, 0, 0, 1, 0})),
         Send(Bytes({0, 90, 0, 0, 0, 0, 0, 0}) + "220 4\r\n")});
    ProxiedClient with4A(peer.Port(), TSocksVersion::svSocks4A, "mail.test");
    with4A.Socks().Username = "user";
    with4A.Client.Connect(5000);
    EXPECT_EQ(with4A.Client.ReadLine(), "220 4a");
    ProxiedClient with4(peer.Port(), TSocksVersion::svSocks4, "localhost");
    with4.Client.Connect(5000);
    EXPECT_EQ(with4.Client.ReadLine(), "220 4");
}

// Every failure case runs against one peer, each case's script in turn, and each must raise the
// listed class and message.
TEST(MxSocks, ProxyFailures) {
    struct Case {
        TSocksVersion Version;
        bool Login;
        std::vector<std::string> Steps;
        const char* Class;
        std::string Message;
    };
    const std::string greeting = Bytes({5, 1, 0});
    // 4 header bytes, 1 length byte, the 9 name bytes and 2 port bytes make 16, which the peer
    // takes without comparing.
    const std::string request = "recv:16"; // 5, 1, 0, 3, 9, "mail.test", port
    // Builds a SOCKS 5 case that gets through method selection and fails on the connect reply's
    // status code ACode.
    auto socks5 = [&](int ACode, const char* AClass, const char* AMessage) {
        return Case{TSocksVersion::svSocks5,
                    false,
                    {Expect(greeting), Send(Bytes({5, 0})), request,
                     Send(Bytes({5, ACode, 0, 1, 127, 0, 0, 1, 0, 25}))},
                    AClass,
                    AMessage};
    };
    // Builds a SOCKS 4 case: the peer takes the 8-byte header and the NUL of an empty user id,
    // then answers with code ACode.
    auto socks4 = [&](int ACode, const char* AClass, const char* AMessage) {
        return Case{TSocksVersion::svSocks4,
                    false,
                    {"recv:9", Send(Bytes({0, ACode, 0, 0, 0, 0, 0, 0}))},
                    AClass,
                    AMessage};
    };
    const std::vector<Case> cases = {
        socks5(1, "EMxSocksServerGeneralError", "General SOCKS server failure."),
        socks5(2, "EMxSocksServerPermissionError", "Connection not allowed by ruleset."),
        socks5(3, "EMxSocksServerNetUnreachableError", "Network unreachable."),
        socks5(4, "EMxSocksServerHostUnreachableError", "Host unreachable."),
        socks5(5, "EMxSocksServerConnectionRefusedError", "Connection refused."),
        socks5(6, "EMxSocksServerTTLExpiredError", "TTL expired."),
        socks5(7, "EMxSocksServerCommandError", "Command not supported."),
        socks5(8, "EMxSocksServerAddressError", "Address type not supported."),
        socks5(9, "EMxSocksUnknownError", "Unknown socks error."),
        socks4(91, "EMxSocksRequestFailed", "Request rejected or failed."),
        socks4(92, "EMxSocksRequestServerFailed",
               "Request rejected because SOCKS server cannot connect."),
        socks4(93, "EMxSocksRequestIdentFailed",
               "Request rejected because the client program and identd report different "
               "user-ids."),
        socks4(16, "EMxSocksUnknownError", "Unknown socks error."),
        {TSocksVersion::svSocks5,
         false,
         {Expect(greeting), Send(Bytes({5, 2}))},
         "EMxSocksAuthMethodError",
         "Invalid socks authentication method."},
        {TSocksVersion::svSocks5,
         true,
         {Expect(Bytes({5, 1, 2})), Send(Bytes({5, 2})),
          Expect(Bytes({1, 1}) + "u" + Bytes({1}) + "p"), Send(Bytes({1, 1}))},
         "EMxSocksAuthError",
         "Authentication error to socks server."},
        {TSocksVersion::svSocks5,
         false,
         {Expect(greeting), Send(Bytes({5}))},
         "EMxSocksServerRespondError",
         "Socks server did not respond."},
        {TSocksVersion::svSocks5,
         false,
         {Expect(greeting), "stall"},
         "EMxSocksServerRespondError",
         "Socks server did not respond."},
        {TSocksVersion::svSocks5,
         false,
         {Expect(greeting), Send(Bytes({5, 0})), request, Send(Bytes({5, 0, 0, 7, 1}))},
         "EMxSocksUnknownError",
         "Unknown socks error."},
    };
    // Joins every case's steps into one script, with "--" between cases so each case runs on its
    // own connection in the same order as the loop below.
    std::vector<std::string> steps;
    for (const Case& c : cases) {
        if (!steps.empty()) steps.push_back("--");
        steps.insert(steps.end(), c.Steps.begin(), c.Steps.end());
    }
    ScriptedPeer peer(steps);
    for (const Case& c : cases) {
        // SOCKS 4 can only carry an address, so its cases use an address target; the others ask
        // for a name.
        ProxiedClient proxied(peer.Port(), c.Version,
                              c.Version == TSocksVersion::svSocks4 ? "127.0.0.1" : "mail.test");
        // Keeps the stalled case short: 300 ms with no reply ends in "Socks server did not
        // respond."
        proxied.Socks().ReplyTimeout = 300;
        if (c.Login) {
            proxied.Socks().Authentication = TSocksAuthentication::saUsernamePassword;
            proxied.Socks().Username = "u";
            proxied.Socks().Password = "p";
        }
        try {
            proxied.Client.Connect(5000);
            ADD_FAILURE() << "connected: " << c.Message;
        } catch (const EMxSocksError& e) {
            // Compares the concrete class name, not only the message, because several classes can
            // share a message, such as the unknown-error cases.
            EXPECT_STREQ(e.ClassName(), c.Class);
            EXPECT_EQ(e.what(), c.Message);
        }
        // A failed handshake leaves no connection behind.
        EXPECT_FALSE(proxied.Client.IsConnected()) << c.Message;
    }
    // Any peer line containing MISMATCH means a case wrote bytes other than those its script
    // expected.
    for (const std::string& line : peer.Finish())
        EXPECT_EQ(line.find("MISMATCH"), std::string::npos);
}

TEST(MxSocks, OverlongFieldsAreRefusedBeforeAnythingIsSent) {
    // One connection per case; each case is refused, so neither peer step should receive a byte.
    ScriptedPeer peer({"recv:1", "--", "recv:1"});
    ProxiedClient longUser(peer.Port(), TSocksVersion::svSocks5, "mail.test");
    longUser.Socks().Authentication = TSocksAuthentication::saUsernamePassword;
    // 256 bytes, one more than a length byte can give.
    longUser.Socks().Username = std::string(256, 'u');
    try {
        longUser.Client.Connect(5000);
        ADD_FAILURE() << "connected";
    } catch (const EMxSocksError& e) {
        EXPECT_STREQ(e.what(), "The SOCKS user name is longer than 255 bytes");
    }
    const std::string longHost(256, 'h');
    // The SOCKS 4A name is NUL-ended, yet a 256-byte name is still refused, and the message ends
    // with the whole name.
    ProxiedClient longTarget(peer.Port(), TSocksVersion::svSocks4A, longHost);
    try {
        longTarget.Client.Connect(5000);
        ADD_FAILURE() << "connected";
    } catch (const EMxSocksError& e) {
        EXPECT_EQ(AnsiString(e.what()),
                  "The SOCKS target host name is longer than 255 bytes: " + longHost);
    }
    // Each "RECV " has nothing after its label, so both links opened and closed with no bytes
    // sent.
    EXPECT_EQ(peer.Finish(), (std::vector<std::string>{"RECV ", "RECV ", "DONE"}));
}

TEST(MxSocks, SettingsWithoutOwnerAreCopiedAndOwnedOnesReferenced) {
    TMxIOHandlerSocket handler;
    // A handler makes default settings on first request: no SOCKS and port 1080.
    EXPECT_EQ(handler.SocksInfo()->Version, TSocksVersion::svNoSocks);
    EXPECT_EQ(handler.SocksInfo()->Port, 1080);

    TMxSocksInfo loose;
    loose.Version = TSocksVersion::svSocks4A;
    loose.Host = "proxy";
    loose.Username = "me";
    handler.SetSocksInfo(&loose);
    // Settings without an owner are copied into the handler's own object, so the pointer differs
    // while the values match.
    EXPECT_NE(handler.SocksInfo(), &loose);
    EXPECT_EQ(handler.SocksInfo()->Version, TSocksVersion::svSocks4A);
    EXPECT_EQ(handler.SocksInfo()->Host, "proxy");
    EXPECT_EQ(handler.SocksInfo()->Username, "me");
    // The copy is tied back to the handler, which the handshake needs to reach the socket.
    EXPECT_EQ(handler.SocksInfo()->IOHandler(), &handler);

    // Giving the settings an owner makes the handler keep the pointer itself instead of copying.
    TComponent owner(nullptr);
    auto* shared = new TMxSocksInfo(&owner);
    // Shared settings are used as given, and they too point back to this handler.
    handler.SetSocksInfo(shared);
    EXPECT_EQ(handler.SocksInfo(), shared);
    EXPECT_EQ(shared->IOHandler(), &handler);
    delete shared; // the handler forgets it and makes fresh settings on demand
    EXPECT_EQ(handler.SocksInfo()->Version, TSocksVersion::svNoSocks);
}

TEST(MxSocks, ATlsHandlerTalksToTheProxyInTheClearAndToTheTargetUnderTls) {
    // The session starts once the proxy has connected on: the handshake
    // reaches the target through the proxy, and the target's certificate
    // is checked against the name asked for, which the proxy resolves.
    const mailtest::Certificates& files = mailtest::Certificates::Get();
    // Only 4A and 5 pass the name to the proxy, which is what lets the certificate be checked
    // against "localhost" while the proxy does the lookup.
    for (const TSocksVersion version : {TSocksVersion::svSocks4A, TSocksVersion::svSocks5}) {
        mailtest::OpenSslServer target(
            {"-cert", files.LocalhostCert(), "-key", files.LocalhostKey()});
        mailtest::SocksProxy proxy;
        TMxTCPClient client;
        TMxSSLIOHandlerSocket handler;
        handler.HandshakeTimeout = 5000;
        handler.SSLOptions()->RootCertFile = files.CA();
        handler.SocksInfo()->Version = version;
        handler.SocksInfo()->Host = "127.0.0.1";
        handler.SocksInfo()->Port = proxy.Port();
        client.SetIOHandler(&handler);
        client.SetHost("localhost");
        client.SetPort(target.Port());
        client.ReadTimeout = 5000;
        client.Connect(5000);
        // A TLS socket is present only when the session started after the proxied connect.
        ASSERT_NE(handler.SSLSocket(), nullptr);
        client.WriteLine("through the proxy");
        // The target answers with the line reversed, so a match shows data crossed TLS through the
        // proxy both ways.
        EXPECT_EQ(client.ReadLine(), "yxorp eht hguorht");
        client.Disconnect();
        const std::vector<std::string> lines = proxy.Finish();
        ASSERT_FALSE(lines.empty());
        // The proxy's first log line shows it was asked for the name and port, not a resolved
        // address.
        EXPECT_EQ(lines.front(), "TARGET localhost " + std::to_string(target.Port()));
    }
}

TEST(MxSocks, AHandshakeWithoutAHandlerIsRefused) {
    TMxSocksInfo socks;
    socks.Version = TSocksVersion::svSocks5;
    // With no handler set, the handshake has no connection to run on and fails with
    // EMxClosedSocket.
    EXPECT_THROW(socks.RunSocksHandshake("mail.test", 25), EMxClosedSocket);
}

namespace {

// Same conversion as Bytes above: each int becomes one char.
std::string ByteString(std::initializer_list<int> AValues) {
    std::string bytes;
    for (int v : AValues) bytes += static_cast<char>(v);
    return bytes;
}

struct SocksRow {
    const char* name;
    TSocksVersion version;
    TSocksAuthentication auth;
    std::string username;
    std::string password;
    std::string host; // the target
    std::vector<std::string> steps;
    // With an empty error, RunRows appends a Send of "after" to the row's script and expects to
    // read it back.
    std::string error; // empty: the line "after" must come through
};

// The target port 4660 is 0x12 0x34 in network order.
constexpr int TargetPort = 4660;

// Runs all rows against one peer, each on a new client and handler; success rows must read "after"
// and failing rows must raise their exact message and leave the handler disconnected.
void RunRows(const std::vector<SocksRow>& ARows) {
    std::vector<std::string> steps;
    for (const SocksRow& row : ARows) {
        if (!steps.empty()) steps.push_back("--");
        steps.insert(steps.end(), row.steps.begin(), row.steps.end());
        // The peer sends "after" right behind the reply, so reading it proves the handshake
        // consumed exactly the reply's bytes.
        if (row.error.empty()) steps.push_back(Send("after\r\n"));
    }
    mailtest::ScriptedPeer peer(steps);
    for (const SocksRow& row : ARows) {
        SCOPED_TRACE(row.name);
        TMxTCPClient client;
        auto* handler = new TMxIOHandlerSocket(&client);
        client.SetIOHandler(handler);
        TMxSocksInfo* socks = handler->SocksInfo();
        socks->Version = row.version;
        socks->Authentication = row.auth;
        socks->Username = row.username;
        socks->Password = row.password;
        socks->Host = "127.0.0.1";
        socks->Port = peer.Port();
        socks->ReplyTimeout = 3000;
        client.ReadTimeout = 3000;
        // Without SOCKS the client connects straight to the peer, so the peer's own address and
        // port become the target.
        client.SetHost(row.version == TSocksVersion::svNoSocks ? "127.0.0.1" : row.host);
        client.SetPort(row.version == TSocksVersion::svNoSocks ? peer.Port() : TargetPort);
        if (row.error.empty()) {
            client.Connect(3000);
            EXPECT_EQ(client.ReadLine(), "after");
        } else {
            try {
                client.Connect(3000);
                ADD_FAILURE() << "no exception";
            } catch (const EMxSocksError& e) {
                EXPECT_EQ(std::string(e.what()), row.error);
            }
            // A failed handshake must leave no half-open link.
            EXPECT_FALSE(client.IOHandler()->IsConnected());
        }
        client.Disconnect();
    }
    for (const std::string& line : peer.Finish())
        EXPECT_EQ(line.rfind("MISMATCH", 0), std::string::npos) << line;
}

// The length byte 14 in Socks5Request comes from this name.
const std::string Target = "target.example"; // 14 characters
const std::string Socks5NoAuth = Expect(ByteString({5, 1, 0}));
// Connect by domain name: version 5, command 1, reserved 0, type 3, the length 14, the 14 name
// bytes, then port 0x12 0x34.
const std::string Socks5Request =
    Expect(ByteString({5, 1, 0, 3, 14}) + Target + ByteString({0x12, 0x34}));

} // namespace

TEST(MxSocks, Socks4HandshakesAndRefusals) {
    // Version 4, connect, port 4660 in network order, then the address 127.0.0.1.
    const std::string header = ByteString({4, 1, 0x12, 0x34, 127, 0, 0, 1});
    const std::string header4A = ByteString({4, 1, 0x12, 0x34, 0, 0, 0, 1});
    auto reply = [](int ACode) { return Send(ByteString({0, ACode, 0, 0, 0, 0, 0, 0})); };
    // Code 90 grants the request; 91, 92 and 93 each map to their own message, and any other code,
    // such as 7, gives "Unknown socks error."
    const std::vector<SocksRow> rows = {
        {"no socks", TSocksVersion::svNoSocks, TSocksAuthentication::saNoAuthentication, "", "",
         "", {}, ""},
        {"4, empty user", TSocksVersion::svSocks4, TSocksAuthentication::saNoAuthentication, "", "",
         "127.0.0.1", {Expect(header + std::string(1, '\0')), reply(90)}, ""},
        {"4, user", TSocksVersion::svSocks4, TSocksAuthentication::saNoAuthentication, "bob", "",
         "127.0.0.1", {Expect(header + "bob" + std::string(1, '\0')), reply(90)}, ""},
        {"4, named target", TSocksVersion::svSocks4, TSocksAuthentication::saNoAuthentication, "",
         "", "LocalHost", {Expect(header + std::string(1, '\0')), reply(90)}, ""},
        {"4A", TSocksVersion::svSocks4A, TSocksAuthentication::saNoAuthentication, "bob", "",
         Target,
         {Expect(header4A + "bob" + std::string(1, '\0') + Target + std::string(1, '\0')),
          reply(90)},
         ""},
        {"4, rejected", TSocksVersion::svSocks4, TSocksAuthentication::saNoAuthentication, "", "",
         "127.0.0.1", {Expect(header + std::string(1, '\0')), reply(91)},
         "Request rejected or failed."},
        {"4, server cannot connect", TSocksVersion::svSocks4,
         TSocksAuthentication::saNoAuthentication, "", "", "127.0.0.1",
         {Expect(header + std::string(1, '\0')), reply(92)},
         "Request rejected because SOCKS server cannot connect."},
        {"4, ident", TSocksVersion::svSocks4, TSocksAuthentication::saNoAuthentication, "", "",
         "127.0.0.1", {Expect(header + std::string(1, '\0')), reply(93)},
         "Request rejected because the client program and identd report different user-ids."},
        {"4, unknown", TSocksVersion::svSocks4, TSocksAuthentication::saNoAuthentication, "", "",
         "127.0.0.1", {Expect(header + std::string(1, '\0')), reply(7)}, "Unknown socks error."},
    };
    RunRows(rows);
}

TEST(MxSocks, Socks5HandshakesConsumeExactlyTheReply) {
    const std::string ok = ByteString({5, 0});
    // Reply lengths differ by address type: the domain reply is 4 + 1 + 11 + 2 = 18 bytes, IPv4 is
    // 4 + 4 + 2 = 10 and IPv6 is 4 + 16 + 2 = 22; reading "after" each time shows the length was
    // worked out from the type.
    const std::vector<SocksRow> rows = {
        {"domain reply", TSocksVersion::svSocks5, TSocksAuthentication::saNoAuthentication, "", "",
         Target,
         {Socks5NoAuth, Send(ok), Socks5Request,
          Send(ByteString({5, 0, 0, 3, 11}) + "bound.local" + ByteString({0, 80}))},
         ""},
        {"ipv4 reply", TSocksVersion::svSocks5, TSocksAuthentication::saNoAuthentication, "", "",
         Target,
         {Socks5NoAuth, Send(ok), Socks5Request, Send(ByteString({5, 0, 0, 1, 10, 0, 0, 1, 0, 80}))},
         ""},
        {"ipv6 reply", TSocksVersion::svSocks5, TSocksAuthentication::saNoAuthentication, "", "",
         Target,
         {Socks5NoAuth, Send(ok), Socks5Request,
          Send(ByteString({5, 0, 0, 4}) + std::string(16, '\1') + ByteString({0, 80}))},
         ""},
        {"user and password", TSocksVersion::svSocks5, TSocksAuthentication::saUsernamePassword,
         "bob", "pw", Target,
         {Expect(ByteString({5, 1, 2})), Send(ByteString({5, 2})), Expect(ByteString({1, 3}) + "bob" + ByteString({2}) + "pw"),
          Send(ByteString({1, 0})), Socks5Request, Send(ByteString({5, 0, 0, 1, 10, 0, 0, 1, 0, 80}))},
         ""},
        {"address text passed as a name", TSocksVersion::svSocks5,
         TSocksAuthentication::saNoAuthentication, "", "", "10.1.2.3",
         {Socks5NoAuth, Send(ok), Expect(ByteString({5, 1, 0, 3, 8}) + "10.1.2.3" + ByteString({0x12, 0x34})),
          Send(ByteString({5, 0, 0, 1, 10, 0, 0, 1, 0, 80}))},
         ""},
        {"method refused", TSocksVersion::svSocks5, TSocksAuthentication::saNoAuthentication, "",
         "", Target, {Socks5NoAuth, Send(ByteString({5, 2}))}, "Invalid socks authentication method."},
        {"no acceptable method", TSocksVersion::svSocks5, TSocksAuthentication::saUsernamePassword,
         "bob", "pw", Target, {Expect(ByteString({5, 1, 2})), Send(ByteString({5, 0xFF}))},
         "Invalid socks authentication method."},
        {"bad password", TSocksVersion::svSocks5, TSocksAuthentication::saUsernamePassword, "bob",
         "pw", Target,
         {Expect(ByteString({5, 1, 2})), Send(ByteString({5, 2})), Expect(ByteString({1, 3}) + "bob" + ByteString({2}) + "pw"),
          Send(ByteString({1, 1}))},
         "Authentication error to socks server."},
        {"silent after greeting", TSocksVersion::svSocks5, TSocksAuthentication::saNoAuthentication,
         "", "", Target, {Socks5NoAuth}, "Socks server did not respond."},
        {"short connect reply", TSocksVersion::svSocks5, TSocksAuthentication::saNoAuthentication,
         "", "", Target, {Socks5NoAuth, Send(ok), Socks5Request, Send(ByteString({5, 0, 0}))},
         "Socks server did not respond."},
    };
    RunRows(rows);
}

TEST(MxSocks, Socks5ReplyCodesNameTheirFailure) {
    const std::vector<std::string> texts = {
        "General SOCKS server failure.", "Connection not allowed by ruleset.",
        "Network unreachable.",          "Host unreachable.",
        "Connection refused.",           "TTL expired.",
        "Command not supported.",        "Address type not supported.",
        "Unknown socks error."};
    std::vector<SocksRow> rows;
    // Each reply holds only 5 bytes, yet codes 1 to 9 must give their own texts, so the code is
    // judged before the rest of the reply is needed; index code - 1 maps code 1 to the first text
    // and code 9 to the unknown error.
    for (int code = 1; code <= 9; ++code)
        rows.push_back({"code", TSocksVersion::svSocks5, TSocksAuthentication::saNoAuthentication, "",
                        "", Target,
                        {Socks5NoAuth, Send(ByteString({5, 0})), Socks5Request,
                         Send(ByteString({5, code, 0, 1, 0}))},
                        texts[static_cast<std::size_t>(code - 1)]});
    RunRows(rows);
}

TEST(MxSocks, FieldsTheProxyCouldMisreadAreRefusedBeforeAnythingIsSent) {
    // A length byte cannot tell more than 255 and a NUL ends a SOCKS 4
    // field early: either would let the proxy read the rest as a request.
    const std::string longText(256, 'x');
    // The NUL inside the user id would end the SOCKS 4 field after "bo".
    const std::string withNul = std::string("bo") + '\0' + "b";
    struct Case {
        const char* name;
        TSocksVersion version;
        TSocksAuthentication auth;
        std::string username;
        std::string password;
        std::string host;
    };
    const std::vector<Case> cases = {
        {"5, user", TSocksVersion::svSocks5, TSocksAuthentication::saUsernamePassword, longText,
         "pw", Target},
        {"5, password", TSocksVersion::svSocks5, TSocksAuthentication::saUsernamePassword, "bob",
         longText, Target},
        {"5, host", TSocksVersion::svSocks5, TSocksAuthentication::saNoAuthentication, "", "",
         longText},
        {"4, user", TSocksVersion::svSocks4, TSocksAuthentication::saNoAuthentication, longText, "",
         "127.0.0.1"},
        {"4A, user with NUL", TSocksVersion::svSocks4A, TSocksAuthentication::saNoAuthentication,
         withNul, "", Target},
    };
    std::vector<std::string> steps;
    // One "recv:1" step per case, joined by "--", so each refused case has its own connection.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (i > 0) steps.push_back("--");
        steps.push_back("recv:1");
    }
    mailtest::ScriptedPeer peer(steps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMxTCPClient client;
        auto* handler = new TMxIOHandlerSocket(&client);
        client.SetIOHandler(handler);
        TMxSocksInfo* socks = handler->SocksInfo();
        socks->Version = c.version;
        socks->Authentication = c.auth;
        socks->Username = c.username;
        socks->Password = c.password;
        socks->Host = "127.0.0.1";
        socks->Port = peer.Port();
        socks->ReplyTimeout = 3000;
        client.SetHost(c.host);
        client.SetPort(TargetPort);
        // Checks only the base class, as the cases refuse for different reasons.
        EXPECT_THROW(client.Connect(3000), EMxSocksError);
        EXPECT_FALSE(client.IOHandler()->IsConnected());
    }
    std::vector<std::string> received;
    for (const std::string& line : peer.Finish())
        if (line.rfind("RECV", 0) == 0) received.push_back(line);
    // One "RECV " with nothing after its label per case shows no case wrote a byte to the proxy.
    EXPECT_EQ(received, std::vector<std::string>(cases.size(), "RECV "));
}

TEST(MxSocks, AssignCopiesAllSixSettings) {
    TMxSocksInfo source;
    source.Authentication = TSocksAuthentication::saUsernamePassword;
    source.Host = "proxy.example";
    source.Password = "pw";
    source.Port = 9050;
    source.Username = "bob";
    source.Version = TSocksVersion::svSocks4A;
    TMxSocksInfo target;
    // The three defaults checked here differ from the source's values, so the equalities after
    // Assign can only hold if they were copied.
    EXPECT_EQ(target.Port, 1080);
    EXPECT_EQ(target.Version, TSocksVersion::svNoSocks);
    EXPECT_EQ(target.Authentication, TSocksAuthentication::saNoAuthentication);
    target.Assign(&source);
    EXPECT_EQ(target.Authentication, source.Authentication);
    EXPECT_EQ(target.Host, source.Host);
    EXPECT_EQ(target.Password, source.Password);
    EXPECT_EQ(target.Port, source.Port);
    EXPECT_EQ(target.Username, source.Username);
    EXPECT_EQ(target.Version, source.Version);
}

// A SOCKS 4 target name that cannot be resolved must fail the connect even though the link to the
// proxy was already open.
TEST(MxSocks, Socks4TargetThatDoesNotResolveFailsWithTheLinkClosed) {
    mailtest::ScriptedPeer peer({"recv:1"});
    TMxTCPClient client;
    auto* handler = new TMxIOHandlerSocket(&client);
    client.SetIOHandler(handler);
    TMxSocksInfo* socks = handler->SocksInfo();
    socks->Version = TSocksVersion::svSocks4;
    socks->Host = "127.0.0.1";
    socks->Port = peer.Port();
    client.SetHost("no-such-host.invalid");
    client.SetPort(TargetPort);
    EXPECT_THROW(client.Connect(3000), EMxException);
    EXPECT_FALSE(client.IOHandler()->IsConnected());
    const std::vector<std::string> lines = peer.Finish();
    // The peer's "RECV " entry, with nothing after its label, shows the proxy link opened and
    // closed without a request being written.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RECV "), lines.end());
}
