#include "Certificates.h"
#include "ClosedPort.h"
#include "Peer.h"
#include "SmtpPeer.h"
#include "TlsPeers.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxSSLContext.h"
#include "mail/MxSSLExceptions.h"
#include "mail/MxSSLIOHandler.h"
#include "mail/MxSSLSocket.h"
#include "mail/MxSSLX509.h"
#include "mail/MxSocketHandle.h"
#include "mail/MxTCPClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace mail;
using mailtest::Certificates;
using mailtest::SmtpPeer;

namespace {

// Answers the password callback with a fixed text.
class PasswordParent : public TMxSSLParent {
public:
    explicit PasswordParent(std::string APassword) : FPassword(std::move(APassword)) {}
    void NotifyStatusInfo(const AnsiString&) override {}
    void AskPassword(AnsiString& APassword) override { APassword = FPassword; }
    bool VerifyPeer(TMxX509*) override { return true; }

private:
    std::string FPassword;
};

// A TLS server in a thread of its own on a loopback port: it accepts one
// connection with the server handler, runs the handshake (unless it starts
// in the clear) and hands a connection over it to the script.
class TlsServer {
public:
    using TScript = std::function<void(TMxTCPConnection&, TMxSSLIOHandlerSocket&)>;
    using TSetUp = std::function<void(TMxServerIOHandlerSSL&)>;

    // ASetUp, when given, adds to the server handler's settings.
    TlsServer(const std::string& ACert, const std::string& AKey, TScript AScript,
              bool AStartInClear = false, TSetUp ASetUp = nullptr) {
        FListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(FListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(FListener, 1) != 0 ||
            getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen");
        FPort = ntohs(address.sin_port);
        FThread =
            std::thread([=, this] { Serve(ACert, AKey, AScript, AStartInClear, ASetUp); });
    }

    ~TlsServer() {
        if (FThread.joinable()) FThread.join();
        close(FListener);
    }

    int Port() const { return FPort; }
    // Waits for the server to finish; what went wrong on its side.
    std::string Finish() {
        if (FThread.joinable()) FThread.join();
        return FError;
    }
    std::string ServerName; // the name the client sent for SNI

private:
    void Serve(const std::string& ACert, const std::string& AKey, const TScript& AScript,
               bool AStartInClear, const TSetUp& ASetUp) {
        try {
            pollfd ready{FListener, POLLIN, 0};
            if (poll(&ready, 1, 5000) != 1) throw std::runtime_error("no client came");
            TMxServerIOHandlerSSL server;
            server.SSLOptions()->CertFile = ACert;
            server.SSLOptions()->KeyFile = AKey;
            server.HandshakeTimeout = 5000;
            if (ASetUp) ASetUp(server);
            std::unique_ptr<TMxIOHandler> handler(server.Accept(FListener));
            auto* peer = static_cast<TMxSSLIOHandlerSocket*>(handler.get());
            if (AStartInClear) {
                peer->SetBypassTls(true);
            } else {
                peer->OnAccepted();
                if (const char* name =
                        SSL_get_servername(peer->SSLSocket()->Session(), TLSEXT_NAMETYPE_host_name))
                    ServerName = name;
            }
            TMxTCPConnection connection;
            connection.ReadTimeout = 5000;
            connection.SetIOHandler(peer);
            AScript(connection, *peer);
        } catch (const std::exception& e) {
            FError = e.what();
        }
    }

    int FListener = -1;
    int FPort = 0;
    std::thread FThread;
    std::string FError;
};

// A client over the TLS handler, with the status texts it reported.
struct TlsClient {
    TlsClient() {
        Handler.HandshakeTimeout = 5000;
        Handler.OnStatusInfo = [this](const AnsiString& AMsg) { Status.push_back(AMsg); };
        Client.SetIOHandler(&Handler);
        Client.SetHost("localhost");
        Client.ReadTimeout = 5000;
    }
    bool StatusContains(const std::string& AText) const {
        for (const AnsiString& line : Status)
            if (line.find(AText) != AnsiString::npos) return true;
        return false;
    }
    std::vector<AnsiString> Status; // first: the handler reports until it goes
    TMxSSLIOHandlerSocket Handler;
    TMxTCPClient Client;
};

// Reads lines for the server until the client goes away.
void EchoUntilClosed(TMxTCPConnection& AConnection, TMxSSLIOHandlerSocket&) {
    try {
        while (true)
            AConnection.WriteLine("echo " + AConnection.ReadLine());
    } catch (const EMxException&) {
    }
}

} // namespace

TEST(MxSSLContext, SetUpFailuresNameTheirCause) {
    const Certificates& files = Certificates::Get();
    struct Case {
        const char* Name;
        std::function<void(TMxSSLContext&)> Setup;
        std::string Password;
        const char* Message; // nullptr: the set-up succeeds
    };
    const std::string longPassword(5000, 'x');
    const std::vector<Case> cases = {
        {"default cipher list", [](TMxSSLContext&) {}, "", nullptr},
        {"bad cipher list", [](TMxSSLContext& c) { c.CipherList = "NO-SUCH-CIPHER"; }, "",
         "SetCipher failed."},
        {"missing root", [&](TMxSSLContext& c) { c.RootCertFile = files.Path("none.crt"); }, "",
         "Could not load root certificate."},
        {"missing cert", [&](TMxSSLContext& c) { c.CertFile = files.Path("none.crt"); }, "",
         "Could not load certificate."},
        {"key of another cert",
         [&](TMxSSLContext& c) {
             c.CertFile = files.LocalhostCert();
             c.KeyFile = files.OtherKey();
         },
         "", "Could not load key, check password."},
        {"locked key, right password",
         [&](TMxSSLContext& c) {
             c.CertFile = files.LocalhostCert();
             c.KeyFile = files.LockedKey();
         },
         Certificates::LockedKeyPassword, nullptr},
        {"locked key, wrong password",
         [&](TMxSSLContext& c) {
             c.CertFile = files.LocalhostCert();
             c.KeyFile = files.LockedKey();
         },
         "wrong", "Could not load key, check password."},
        {"locked key, password longer than the buffer",
         [&](TMxSSLContext& c) {
             c.CertFile = files.LocalhostCert();
             c.KeyFile = files.LockedKey();
         },
         longPassword, "Could not load key, check password."},
    };
    for (const Case& c : cases) {
        PasswordParent parent(c.Password);
        TMxSSLContext context;
        context.Parent = &parent;
        c.Setup(context);
        if (!c.Message) {
            EXPECT_NO_THROW(context.SetUpContext(TMxSSLContextRole::ctxClient)) << c.Name;
            EXPECT_NE(context.Handle(), nullptr) << c.Name;
            continue;
        }
        try {
            context.SetUpContext(TMxSSLContextRole::ctxClient);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EMxOpenSSLError& e) {
            EXPECT_STREQ(e.what(), c.Message) << c.Name;
        }
    }
}

TEST(MxSSLContext, EveryMethodNegotiatesTheCurrentProtocolForItsRole) {
    for (TMxSSLVersion method : {TMxSSLVersion::sslvSSLv2, TMxSSLVersion::sslvSSLv23,
                                 TMxSSLVersion::sslvSSLv3, TMxSSLVersion::sslvTLSv1}) {
        TMxSSLContext context;
        context.Method = method;
        EXPECT_THROW(context.SelectMethod(), EMxOSSLModeNotSet);
        context.Mode = TMxSSLMode::sslmClient;
        EXPECT_EQ(context.SelectMethod(), TLS_client_method());
        context.Mode = TMxSSLMode::sslmServer;
        EXPECT_EQ(context.SelectMethod(), TLS_server_method());
        context.Mode = TMxSSLMode::sslmBoth;
        EXPECT_EQ(context.SelectMethod(), TLS_method());
    }
    TMxSSLContext context;
    context.Method = static_cast<TMxSSLVersion>(9);
    context.Mode = TMxSSLMode::sslmClient;
    try {
        context.SelectMethod();
        ADD_FAILURE() << "an unknown method was accepted";
    } catch (const EMxOSSLGetMethodError& e) {
        EXPECT_STREQ(e.what(), "Error geting SSL method.");
    }
    // Set-up on a client gives an unassigned mode the client role.
    TMxSSLContext client;
    client.Method = TMxSSLVersion::sslvTLSv1;
    client.SetUpContext(TMxSSLContextRole::ctxClient);
    EXPECT_EQ(client.Mode, TMxSSLMode::sslmClient);
    EXPECT_EQ(SSL_CTX_get_ssl_method(client.Handle()), TLS_client_method());
}

TEST(MxSSLIOHandlerSocket, VerifiesTheServerCertificateAndName) {
    const Certificates& files = Certificates::Get();
    struct Case {
        const char* Name;
        std::string Cert;
        std::string Key;
        std::string Host;
        bool GiveCA;
        bool PeerAccepted;  // what OnVerifyPeer answers
        const char* Reason; // nullptr: the connection works
    };
    const std::vector<Case> cases = {
        {"name matches", files.LocalhostCert(), files.LocalhostKey(), "localhost", true, true,
         nullptr},
        {"address matches", files.LocalhostCert(), files.LocalhostKey(), "127.0.0.1", true, true,
         nullptr},
        {"issuer not trusted", files.LocalhostCert(), files.LocalhostKey(), "localhost", false,
         true, "certificate verify failed"},
        {"name does not match", files.WrongNameCert(), files.WrongNameKey(), "localhost", true,
         true, "hostname mismatch"},
        {"event refuses", files.LocalhostCert(), files.LocalhostKey(), "localhost", true, false,
         "certificate verify failed"},
    };
    for (const Case& c : cases) {
        TlsServer server(c.Cert, c.Key, EchoUntilClosed);
        TlsClient client;
        client.Client.SetHost(c.Host);
        client.Client.SetPort(server.Port());
        if (c.GiveCA) client.Handler.SSLOptions()->RootCertFile = files.CA();
        std::vector<AnsiString> subjects;
        client.Handler.OnVerifyPeer = [&](TMxX509* ACertificate) {
            subjects.push_back(ACertificate->Subject()->OneLine());
            return c.PeerAccepted;
        };
        if (c.Reason) {
            try {
                client.Client.Connect(5000);
                ADD_FAILURE() << c.Name << ": connected";
            } catch (const EMxOSSLConnectError& e) {
                EXPECT_STREQ(e.what(), "Error connecting with SSL.") << c.Name;
            }
            EXPECT_TRUE(client.StatusContains(c.Reason)) << c.Name;
            EXPECT_FALSE(client.Handler.IsConnected()) << c.Name;
            server.Finish();
            continue;
        }
        client.Client.Connect(5000);
        client.Client.WriteLine("hello");
        EXPECT_EQ(client.Client.ReadLine(), "echo hello") << c.Name;
        EXPECT_TRUE(client.StatusContains("Cipher: name = ")) << c.Name;
        EXPECT_TRUE(client.StatusContains("SSL status: \"")) << c.Name;
        ASSERT_FALSE(subjects.empty()) << c.Name;
        EXPECT_EQ(subjects.back(), "/CN=localhost") << c.Name;
        client.Client.Disconnect();
        EXPECT_EQ(server.Finish(), "") << c.Name;
        // SNI carries names only, never addresses.
        EXPECT_EQ(server.ServerName, c.Host == "localhost" ? "localhost" : "") << c.Name;
    }
}

TEST(MxSSLIOHandlerSocket, AServerMustShowItsCertificateWhateverTheCipherList) {
    // openssl s_server as the peer. A cipher list may admit suites without
    // authentication; a server that picks one shows no certificate, so
    // nothing would say who it is: the connect fails.
    const Certificates& files = Certificates::Get();
    struct Case {
        const char* Name;
        std::vector<std::string> Server;
        AnsiString CipherList;
        const char* Reason; // nullptr: the connection works
    };
    const std::vector<Case> cases = {
        {"anonymous suite",
         {"-nocert", "-tls1_2", "-cipher", "aNULL:@SECLEVEL=0"},
         "aNULL:@SECLEVEL=0",
         "the server sent no certificate"},
        {"certificate, wide list",
         {"-cert", files.LocalhostCert(), "-key", files.LocalhostKey(), "-tls1_2"},
         "ALL:!ADH:RC4+RSA:+HIGH:+MEDIUM:+LOW:+SSLv2:+EXP",
         nullptr},
        {"certificate, default list",
         {"-cert", files.LocalhostCert(), "-key", files.LocalhostKey()},
         "",
         nullptr},
    };
    for (const Case& c : cases) {
        mailtest::OpenSslServer server(c.Server);
        TlsClient client;
        client.Client.SetPort(server.Port());
        client.Handler.SSLOptions()->RootCertFile = files.CA();
        client.Handler.SSLOptions()->CipherList = c.CipherList;
        if (c.Reason) {
            try {
                client.Client.Connect(5000);
                ADD_FAILURE() << c.Name << ": connected";
            } catch (const EMxOSSLConnectError& e) {
                EXPECT_STREQ(e.what(), "Error connecting with SSL.") << c.Name;
            }
            EXPECT_TRUE(client.StatusContains(c.Reason)) << c.Name;
            EXPECT_FALSE(client.Handler.IsConnected()) << c.Name;
            continue;
        }
        client.Client.Connect(5000);
        client.Client.WriteLine("hello");
        EXPECT_EQ(client.Client.ReadLine(), "olleh") << c.Name;
        client.Client.Disconnect();
    }
}

TEST(MxSSLIOHandlerSocket, ASessionTheServerRenewsCarriesOnBothWays) {
    // openssl s_server as the peer, driven line by line through a pipe:
    // between two lines it renegotiates the TLS 1.2 session (also asking
    // for a client certificate) or updates the TLS 1.3 keys, asking ours
    // to be updated too. Both lines are read, and a line written after
    // the renewal reaches the server.
    const Certificates& files = Certificates::Get();
    struct Case {
        const char* Name;
        const char* Protocol;
        const char* Command; // the s_server key that renews the session
        bool Renegotiates;
    };
    const std::vector<Case> cases = {
        {"renegotiation", "-tls1_2", "r", true},
        {"renegotiation asking for a certificate", "-tls1_2", "R", true},
        {"key update", "-tls1_3", "K", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string folder = (std::filesystem::temp_directory_path() / "mxrenewXXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        const std::string pipe = folder + "/keys";
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        const int port = mailtest::FreeLoopbackPort();
        mailtest::ChildProcess server(
            {"sh", "-c",
             "exec openssl s_server -accept 127.0.0.1:" + std::to_string(port) +
                 " -naccept 1 " + c.Protocol + " -cert '" + files.LocalhostCert() + "' -key '" +
                 files.LocalhostKey() + "' < '" + pipe + "'"},
            "openssl s_server", mailtest::ChildProcess::Streams::OutputAndErrors);
        const int keys = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(keys, 0);
        // Each write is one read of the server's: a key alone on its line
        // is a command, anything else goes to the client.
        const auto type = [&](const std::string& ALine) {
            const std::string line = ALine + "\n";
            return write(keys, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        };
        ASSERT_TRUE(server.WaitForLine("ACCEPT", mailtest::kPeerWait)) << server.Output;

        TlsClient client;
        client.Handler.SSLOptions()->RootCertFile = files.CA();
        client.Client.SetPort(port);
        try {
            client.Client.Connect(5000);
            EXPECT_TRUE(type("first"));
            EXPECT_EQ(client.Client.ReadLine(), "first");
            EXPECT_TRUE(type(c.Command));
            // The server looks at its keys before the client's data, so
            // once it shows this line the command has run.
            client.Client.WriteLine("command typed");
            EXPECT_TRUE(server.WaitForLine("command typed", mailtest::kPeerWait))
                << server.Output;
            EXPECT_TRUE(type("second"));
            EXPECT_EQ(client.Client.ReadLine(), "second");
            client.Client.WriteLine("after the renewal");
            EXPECT_TRUE(server.WaitForLine("after the renewal", mailtest::kPeerWait))
                << server.Output;
        } catch (const EMxException& e) {
            ADD_FAILURE() << e.what() << server.Output;
        }
        client.Client.Disconnect();
        close(keys);
        server.Finish(mailtest::kPeerWait);
        if (c.Renegotiates) {
            EXPECT_NE(server.Output.find(" server renegotiates"), std::string::npos)
                << server.Output;
            EXPECT_EQ(server.Output.find(" 0 server renegotiates"), std::string::npos)
                << server.Output;
        }
        std::filesystem::remove_all(folder);
    }
}

TEST(MxSSLIOHandlerSocket, TransfersOfNoBytesOrANegativeCountLeaveTheSessionAsItWas) {
    // openssl s_server as the peer. As on a plain socket, a transfer of no
    // bytes gives 0 and a negative count is a bad argument (-1, code
    // 10022); neither may end the session.
    const Certificates& files = Certificates::Get();
    mailtest::OpenSslServer server({"-cert", files.LocalhostCert(), "-key", files.LocalhostKey()});
    TlsClient client;
    client.Handler.SSLOptions()->RootCertFile = files.CA();
    client.Client.SetPort(server.Port());
    client.Client.Connect(5000);
    char buffer[8] = {};
    struct Case {
        const char* Name;
        std::function<int()> Transfer;
        int Result;
    };
    TMxSSLIOHandlerSocket& handler = client.Handler;
    const std::vector<Case> cases = {
        {"send 0", [&] { return handler.SendBytes(buffer, 0); }, 0},
        {"send -1", [&] { return handler.SendBytes(buffer, -1); }, MxSocketError},
        {"receive 0", [&] { return handler.ReceiveBytes(buffer, 0); }, 0},
        {"receive -1", [&] { return handler.ReceiveBytes(buffer, -1); }, MxSocketError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            EXPECT_EQ(c.Transfer(), c.Result);
            if (c.Result == MxSocketError) EXPECT_EQ(Stack().SockLastError(), 10022);
        } catch (const EMxException& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(handler.IsConnected());
    }
    client.Client.WriteLine("still there");
    EXPECT_EQ(client.Client.ReadLine(), "ereht llits");
    client.Client.Disconnect();
}

TEST(MxSSLIOHandlerSocket, DataOpenSSLAlreadyHoldsIsReadWithoutWaiting) {
    const Certificates& files = Certificates::Get();
    // One record carries both lines; the client takes four bytes a read,
    // so most of it waits inside OpenSSL, not on the socket.
    TlsServer server(files.LocalhostCert(), files.LocalhostKey(),
                     [](TMxTCPConnection& AConnection, TMxSSLIOHandlerSocket&) {
                         AConnection.Write("first line\r\nsecond line\r\n");
                         EchoUntilClosed(AConnection, *static_cast<TMxSSLIOHandlerSocket*>(
                                                          AConnection.IOHandler()));
                     });
    TlsClient client;
    client.Handler.SSLOptions()->RootCertFile = files.CA();
    client.Client.SetPort(server.Port());
    client.Client.RecvBufferSize = 4;
    client.Client.ReadTimeout = 3000;
    client.Client.Connect(5000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Client.ReadLine(), "first line");
    EXPECT_EQ(client.Client.ReadLine(), "second line");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    client.Client.Disconnect();
    EXPECT_EQ(server.Finish(), "");
}

TEST(MxSSLIOHandlerSocket, PassThroughSwitchesToTlsOnTheOpenSocketOnce) {
    const Certificates& files = Certificates::Get();
    TlsServer server(
        files.LocalhostCert(), files.LocalhostKey(),
        [](TMxTCPConnection& AConnection, TMxSSLIOHandlerSocket& APeer) {
            AConnection.WriteLine("220 ready");
            if (AConnection.ReadLine() != "STARTTLS") throw std::runtime_error("no STARTTLS");
            AConnection.WriteLine("220 go ahead");
            APeer.OnAccepted();
            APeer.SetBypassTls(false);
            EchoUntilClosed(AConnection, APeer);
        },
        true);
    TlsClient client;
    client.Handler.SSLOptions()->RootCertFile = files.CA();
    client.Handler.SetBypassTls(true);
    client.Client.SetPort(server.Port());
    client.Client.Connect(5000);
    EXPECT_EQ(client.Handler.SSLSocket(), nullptr);
    EXPECT_EQ(client.Client.ReadReply({220}), 220);
    client.Client.SendCommand("STARTTLS", 220);
    client.Client.ResetConnectionState();
    client.Handler.SetBypassTls(false);
    TMxSSLSocket* session = client.Handler.SSLSocket();
    ASSERT_NE(session, nullptr);
    client.Handler.SetBypassTls(false);
    EXPECT_EQ(client.Handler.SSLSocket(), session);
    int handshakes = 0;
    for (const AnsiString& line : client.Status)
        handshakes += line.rfind("Cipher: ", 0) == 0;
    EXPECT_EQ(handshakes, 1);
    client.Client.WriteLine("over tls");
    EXPECT_EQ(client.Client.ReadLine(), "echo over tls");
    client.Client.Disconnect();
    EXPECT_EQ(server.Finish(), "");
}

TEST(MxSSLIOHandlerSocket, FailedHandshakesCloseTheConnection) {
    using mailtest::Expect;
    using mailtest::Send;
    struct Case {
        const char* Name;
        std::vector<std::string> Steps;
        bool StartTls;
    };
    const std::vector<Case> cases = {
        {"server stalls in the handshake", {"stall"}, false},
        {"server answers the handshake in the clear",
         {Send("220 ready\r\n"), Expect("STARTTLS\r\n"), Send("220 go ahead\r\n"),
          Send("this is not TLS\r\n"), "stall"},
         true},
    };
    for (const Case& c : cases) {
        mailtest::ScriptedPeer peer(c.Steps);
        TlsClient client;
        client.Handler.HandshakeTimeout = 300;
        client.Handler.SSLOptions()->RootCertFile = Certificates::Get().CA();
        client.Handler.SetBypassTls(c.StartTls);
        client.Client.SetPort(peer.Port());
        const auto start = std::chrono::steady_clock::now();
        try {
            client.Client.Connect(5000);
            if (c.StartTls) {
                client.Client.ReadReply({220});
                client.Client.SendCommand("STARTTLS", 220);
                client.Handler.SetBypassTls(false);
            }
            ADD_FAILURE() << c.Name << ": handshake succeeded";
        } catch (const EMxOSSLConnectError& e) {
            EXPECT_STREQ(e.what(), "Error connecting with SSL.") << c.Name;
        }
        // Far inside the 30 s default: the handler's own 300 ms ended it, on
        // however busy a machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15)) << c.Name;
        EXPECT_FALSE(client.Handler.IsConnected()) << c.Name;
        // Nothing may go out in the clear after a failed switch.
        EXPECT_THROW(client.Client.WriteLine("AUTH LOGIN"), EMxException) << c.Name;
        EXPECT_EQ(client.Handler.SSLSocket(), nullptr) << c.Name;
        peer.Finish();
    }
}

TEST(MxSSLIOHandlerSocket, AServerThatAsksForAClientCertificateGetsOursOrSaysWhy) {
    // openssl s_server as the peer, requiring a certificate signed by the
    // test CA. Without one, TLS 1.2 refuses in the handshake; TLS 1.3 lets
    // the client finish first and refuses with an alert the first read
    // meets: that refusal must be reported as such, not as a peer that
    // closed the connection in good order.
    const Certificates& files = Certificates::Get();
    struct Case {
        const char* Name;
        const char* Protocol;
        std::string Key;    // empty: the client has no certificate
        const char* Reason; // nullptr: the connection works
    };
    const std::vector<Case> cases = {
        {"TLS 1.2, certificate given", "-tls1_2", files.LocalhostKey(), nullptr},
        {"TLS 1.3, certificate given", "-tls1_3", files.LocalhostKey(), nullptr},
        {"TLS 1.3, key locked with a password", "-tls1_3", files.LockedKey(), nullptr},
        {"TLS 1.2, no certificate", "-tls1_2", "", "handshake failure"},
        {"TLS 1.3, no certificate", "-tls1_3", "", "certificate required"},
    };
    for (const Case& c : cases) {
        mailtest::OpenSslServer server({"-cert", files.LocalhostCert(), "-key",
                                        files.LocalhostKey(), c.Protocol, "-Verify", "1",
                                        "-CAfile", files.CA()});
        TlsClient client;
        client.Client.SetPort(server.Port());
        client.Handler.SSLOptions()->RootCertFile = files.CA();
        if (!c.Key.empty()) {
            client.Handler.SSLOptions()->CertFile = files.LocalhostCert();
            client.Handler.SSLOptions()->KeyFile = c.Key;
            client.Handler.OnGetPassword = [](AnsiString& APassword) {
                APassword = Certificates::LockedKeyPassword;
            };
        }
        if (!c.Reason) {
            client.Client.Connect(5000);
            client.Client.WriteLine("hello");
            EXPECT_EQ(client.Client.ReadLine(), "olleh") << c.Name;
            client.Client.Disconnect();
            continue;
        }
        std::string error;
        try {
            client.Client.Connect(5000);
            client.Client.WriteLine("hello");
            client.Client.ReadLine();
            ADD_FAILURE() << c.Name << ": the server took the connection";
        } catch (const EMxConnClosedGracefully&) {
            ADD_FAILURE() << c.Name << ": the refusal was reported as a graceful close";
        } catch (const EMxException& e) {
            error = e.what();
        }
        EXPECT_TRUE(error.find(c.Reason) != std::string::npos || client.StatusContains(c.Reason))
            << c.Name << ": " << error;
        EXPECT_FALSE(client.Handler.IsConnected()) << c.Name;
    }
}

TEST(MxSSLIOHandlerSocket, ACertificateTheClientCannotTrustIsRefusedInEitherProtocol) {
    // openssl s_server as the peer, in TLS 1.2 and 1.3: the client refuses
    // in the handshake whatever version it runs, names why, and keeps no
    // connection.
    const Certificates& files = Certificates::Get();
    struct Case {
        const char* Name;
        std::string Cert;
        std::string Key;
        std::string Trusted; // the client's RootCertFile
        const char* Reason;  // nullptr: the connection works
    };
    const std::vector<Case> cases = {
        {"signed by the trusted CA", files.LocalhostCert(), files.LocalhostKey(), files.CA(),
         nullptr},
        {"expired", files.ExpiredCert(), files.ExpiredKey(), files.CA(),
         "certificate has expired"},
        {"another host's", files.WrongNameCert(), files.WrongNameKey(), files.CA(),
         "hostname mismatch"},
        {"self-signed, not trusted", files.SelfSignedCert(), files.SelfSignedKey(), files.CA(),
         "self-signed certificate"},
        {"self-signed, trusted itself", files.SelfSignedCert(), files.SelfSignedKey(),
         files.SelfSignedCert(), nullptr},
    };
    for (const char* protocol : {"-tls1_2", "-tls1_3"}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.Name) + " " + protocol;
            mailtest::OpenSslServer server({"-cert", c.Cert, "-key", c.Key, protocol});
            TlsClient client;
            client.Client.SetPort(server.Port());
            client.Handler.SSLOptions()->RootCertFile = c.Trusted;
            if (!c.Reason) {
                client.Client.Connect(5000);
                client.Client.WriteLine("hello");
                EXPECT_EQ(client.Client.ReadLine(), "olleh") << name;
                client.Client.Disconnect();
                continue;
            }
            EXPECT_THROW(client.Client.Connect(5000), EMxOSSLConnectError) << name;
            EXPECT_TRUE(client.StatusContains(c.Reason)) << name;
            EXPECT_FALSE(client.Handler.IsConnected()) << name;
            EXPECT_EQ(client.Handler.SSLSocket(), nullptr) << name;
        }
    }
}

TEST(MxSSLIOHandlerSocket, AHandshakeTimeOutOfZeroOrLessFollowsTheConnectRule) {
    // As on a connect: 0 waits without limit, -1 takes the default and -2
    // waits without limit. None of them may fail a handshake that works.
    const Certificates& files = Certificates::Get();
    for (int timeout : {0, MxTimeoutDefault, MxTimeoutInfinite}) {
        mailtest::OpenSslServer server({"-cert", files.LocalhostCert(), "-key", files.LocalhostKey()});
        TlsClient client;
        client.Client.SetPort(server.Port());
        client.Handler.SSLOptions()->RootCertFile = files.CA();
        client.Handler.HandshakeTimeout = timeout;
        try {
            client.Client.Connect(5000);
            client.Client.WriteLine("hello");
            EXPECT_EQ(client.Client.ReadLine(), "olleh") << timeout;
        } catch (const EMxException& e) {
            ADD_FAILURE() << timeout << ": " << e.what();
        }
        client.Client.Disconnect();
    }
}

TEST(MxServerIOHandlerSSL, OpenSslClientsConnectFromTheStartAndAfterStartTls) {
    // openssl s_client in a second process checks our server's certificate
    // and name, in TLS 1.2 and 1.3 from the first byte and after an SMTP
    // STARTTLS exchange in the clear; a line goes each way.
    const Certificates& files = Certificates::Get();
    struct Case {
        const char* Name;
        std::string Options;
        bool StartTls;
    };
    const std::vector<Case> cases = {
        {"TLS 1.2", "-tls1_2", false},
        {"TLS 1.3", "-tls1_3", false},
        {"STARTTLS", "-starttls smtp", true},
    };
    for (const Case& c : cases) {
        std::string received;
        TlsServer server(
            files.LocalhostCert(), files.LocalhostKey(),
            [&](TMxTCPConnection& AConnection, TMxSSLIOHandlerSocket& APeer) {
                if (c.StartTls) {
                    AConnection.WriteLine("220 ready");
                    AConnection.ReadLine(); // EHLO
                    AConnection.WriteLine("250-hello");
                    AConnection.WriteLine("250 STARTTLS");
                    if (AConnection.ReadLine() != "STARTTLS")
                        throw std::runtime_error("no STARTTLS");
                    AConnection.WriteLine("220 go ahead");
                    APeer.OnAccepted();
                    APeer.SetBypassTls(false);
                }
                received = AConnection.ReadLine();
                AConnection.WriteLine("welcome");
                AConnection.Disconnect();
            },
            c.StartTls);
        mailtest::ChildProcess client(
            {"sh", "-c",
             "printf 'hello over tls\\n' | openssl s_client -quiet -connect 127.0.0.1:" +
                 std::to_string(server.Port()) + " -CAfile '" + files.CA() +
                 "' -verify_hostname localhost -verify_return_error " + c.Options},
            "openssl s_client", mailtest::ChildProcess::Streams::OutputAndErrors);
        EXPECT_TRUE(client.WaitForLine("welcome", mailtest::kPeerWait)) << c.Name << client.Output;
        EXPECT_EQ(server.Finish(), "") << c.Name;
        EXPECT_EQ(received, "hello over tls") << c.Name;
        EXPECT_EQ(client.Finish(mailtest::kPeerWait), 0) << c.Name << client.Output;
    }
}

TEST(MxServerIOHandlerSSL, AServerThatVerifiesClientsNamesItsAuthorityAndRefusesTheRest) {
    // openssl s_client in a second process, in TLS 1.2 and 1.3, against
    // our server verifying client certificates against the test CA: the
    // client hears that CA's name as the one to show a certificate of, a
    // certificate it signed is let in, and a missing one (when required),
    // a self-signed or an expired one is refused in the handshake.
    const Certificates& files = Certificates::Get();
    using V = TMxSSLVerifyMode;
    const TMxSSLVerifyModeSet required{V::sslvrfPeer, V::sslvrfFailIfNoPeerCert};
    const auto certOf = [](const std::string& ACert, const std::string& AKey) {
        return " -cert '" + ACert + "' -key '" + AKey + "'";
    };
    struct Case {
        const char* Name;
        std::string Options;
        TMxSSLVerifyModeSet Mode;
        bool Accepted;
    };
    const std::vector<Case> cases = {
        {"none, required, TLS 1.2", "-tls1_2", required, false},
        {"none, required, TLS 1.3", "-tls1_3", required, false},
        {"none, asked only", "-tls1_3", {V::sslvrfPeer}, true},
        {"signed, TLS 1.2", "-tls1_2" + certOf(files.LocalhostCert(), files.LocalhostKey()),
         required, true},
        {"signed, once, TLS 1.3", "-tls1_3" + certOf(files.LocalhostCert(), files.LocalhostKey()),
         {V::sslvrfPeer, V::sslvrfClientOnce}, true},
        {"self-signed", "-tls1_3" + certOf(files.SelfSignedCert(), files.SelfSignedKey()),
         required, false},
        {"expired", "-tls1_2" + certOf(files.ExpiredCert(), files.ExpiredKey()), {V::sslvrfPeer},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string received;
        TlsServer server(
            files.LocalhostCert(), files.LocalhostKey(),
            [&](TMxTCPConnection& AConnection, TMxSSLIOHandlerSocket&) {
                received = AConnection.ReadLine();
                AConnection.WriteLine("welcome");
                AConnection.Disconnect();
            },
            false,
            [&](TMxServerIOHandlerSSL& AServer) {
                AServer.SSLOptions()->RootCertFile = files.CA();
                AServer.SSLOptions()->VerifyMode = c.Mode;
                AServer.SSLOptions()->VerifyDepth = 5;
            });
        mailtest::ChildProcess client(
            {"sh", "-c",
             "printf 'hello\\n' | openssl s_client -ign_eof -connect 127.0.0.1:" +
                 std::to_string(server.Port()) + " -CAfile '" + files.CA() + "' " + c.Options},
            "openssl s_client", mailtest::ChildProcess::Streams::OutputAndErrors);
        const bool welcomed = client.WaitForLine("welcome", mailtest::kPeerWait);
        const std::string error = server.Finish();
        client.Finish(mailtest::kPeerWait);
        EXPECT_EQ(welcomed, c.Accepted) << client.Output;
        if (c.Accepted) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(received, "hello");
        } else {
            EXPECT_EQ(error, "Error accepting connection with SSL.");
        }
        const std::size_t names = client.Output.find("Acceptable client certificate CA names");
        ASSERT_NE(names, std::string::npos) << client.Output;
        EXPECT_NE(client.Output.find("CN = Beaconmill Test CA", names), std::string::npos)
            << client.Output;
    }
}

TEST(MxSSLIOHandlerSocket, APeerThatCutsARecordInHalfFailsTheReadWithoutLosingEarlierLines) {
    // A TLS server in a second process (tests/peers/scripted_peer.py)
    // sends one whole line, then half a record, then resets the connection
    // or closes it. What came whole is read; the cut record is an error,
    // never an end in good order, and the connection is closed.
    const Certificates& files = Certificates::Get();
    for (const char* ending : {"reset", "close"}) {
        std::vector<std::string> steps{"tls:" + files.LocalhostCert() + "," + files.LocalhostKey(),
                                       mailtest::Send("whole line\r\n"), "recvline",
                                       "halfsend:" + mailtest::Hex("second line, cut\r\n"),
                                       "pause:100"};
        if (std::string(ending) == "reset") steps.push_back("reset");
        mailtest::ScriptedPeer peer(steps);
        TlsClient client;
        client.Handler.SSLOptions()->RootCertFile = files.CA();
        client.Client.SetPort(peer.Port());
        client.Client.Connect(5000);
        EXPECT_EQ(client.Client.ReadLine(), "whole line") << ending;
        client.Client.WriteLine("next");
        try {
            client.Client.ReadLine();
            ADD_FAILURE() << ending << ": a line was read";
        } catch (const EMxConnClosedGracefully&) {
            ADD_FAILURE() << ending << ": the cut was reported as a graceful close";
        } catch (const EMxException&) {
        }
        EXPECT_FALSE(client.Client.IsConnected()) << ending;
        peer.Finish();
    }
}

namespace {

std::unique_ptr<SmtpPeer> StartServer(const std::string& AMode) {
    const Certificates& certs = Certificates::Get();
    return std::make_unique<SmtpPeer>(AMode, certs.LocalhostCert(), certs.LocalhostKey());
}

// A client on its own TLS handler, trusting the test CA.
struct TlsPortClient {
    std::unique_ptr<TMxSSLIOHandlerSocket> Handler = std::make_unique<TMxSSLIOHandlerSocket>();
    std::unique_ptr<TMxTCPClient> Client = std::make_unique<TMxTCPClient>();
    std::vector<AnsiString> Status;

    explicit TlsPortClient(int APort) {
        Handler->SSLOptions()->RootCertFile = Certificates::Get().CA();
        Handler->OnStatusInfo = [this](const AnsiString& AMsg) { Status.push_back(AMsg); };
        Client->SetIOHandler(Handler.get());
        Client->SetHost("localhost");
        Client->SetPort(APort);
        Client->ReadTimeout = 10000;
    }
    ~TlsPortClient() {
        Client.reset(); // the connection lets go of the handler first
    }

    bool StatusStartsWith(const std::string& APrefix) const {
        for (const AnsiString& s : Status)
            if (s.rfind(APrefix, 0) == 0) return true;
        return false;
    }
};

} // namespace

TEST(MxSSLOptions, NewOptionsHoldZeroValuesAndAssignCopiesAllNine) {
    TMxSSLOptions fresh;
    EXPECT_EQ(fresh.Method, TMxSSLVersion::sslvSSLv2);
    EXPECT_EQ(fresh.Mode, TMxSSLMode::sslmUnassigned);
    EXPECT_EQ(fresh.VerifyMode, TMxSSLVerifyModeSet());
    EXPECT_EQ(fresh.VerifyDepth, 0);
    EXPECT_TRUE(fresh.RootCertFile.empty() && fresh.CertFile.empty() && fresh.KeyFile.empty() &&
                fresh.VerifyDirs.empty() && fresh.CipherList.empty());

    TMxSSLOptions source;
    source.RootCertFile = "root.pem";
    source.CertFile = "cert.pem";
    source.KeyFile = "key.pem";
    source.Method = TMxSSLVersion::sslvTLSv1;
    source.Mode = TMxSSLMode::sslmBoth;
    source.VerifyMode = {TMxSSLVerifyMode::sslvrfPeer, TMxSSLVerifyMode::sslvrfClientOnce};
    source.VerifyDepth = 7;
    source.VerifyDirs = "/dirs";
    source.CipherList = "HIGH";
    TMxSSLOptions copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.RootCertFile, "root.pem");
    EXPECT_EQ(copy.CertFile, "cert.pem");
    EXPECT_EQ(copy.KeyFile, "key.pem");
    EXPECT_EQ(copy.Method, TMxSSLVersion::sslvTLSv1);
    EXPECT_EQ(copy.Mode, TMxSSLMode::sslmBoth);
    EXPECT_EQ(copy.VerifyMode, source.VerifyMode);
    EXPECT_EQ(copy.VerifyDepth, 7);
    EXPECT_EQ(copy.VerifyDirs, "/dirs");
    EXPECT_EQ(copy.CipherList, "HIGH");

    TMxSSLIOHandlerSocket handler;
    EXPECT_FALSE(handler.BypassTls());
    EXPECT_EQ(handler.SSLSocket(), nullptr);
}

// Every method value with an unassigned mode connects as a client; the
// status event hears the handshake's states and the cipher line.
TEST(MxSSLIOHandlerSocket, ImplicitTlsConnectsForEveryMethodAndReportsTheCipher) {
    auto server = StartServer("implicit");
    for (TMxSSLVersion method : {TMxSSLVersion::sslvSSLv2, TMxSSLVersion::sslvSSLv23,
                                 TMxSSLVersion::sslvSSLv3, TMxSSLVersion::sslvTLSv1}) {
        SCOPED_TRACE(static_cast<int>(method));
        TlsPortClient c(server->Port());
        c.Handler->SSLOptions()->Method = method;
        c.Handler->OnBeforeConnect = [&](TObject*) { c.Status.push_back("(before connect)"); };
        c.Client->Connect(10000);
        // The plain connect is told of before any of the handshake.
        EXPECT_EQ(std::count(c.Status.begin(), c.Status.end(), "(before connect)"), 1);
        EXPECT_EQ(c.Status.front(), "(before connect)");
        ASSERT_NE(c.Handler->SSLSocket(), nullptr);
        EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
        EXPECT_TRUE(c.StatusStartsWith("SSL status: \""));
        for (const AnsiString& s : c.Status)
            if (s.rfind("Cipher: ", 0) != 0 && s != "(before connect)")
                EXPECT_TRUE(s.rfind("SSL status: \"", 0) == 0 && s.size() > 14 && s.back() == '"')
                    << s;
        EXPECT_TRUE(c.StatusStartsWith("Cipher: name = "));
        TMxSSLCipher* cipher = c.Handler->SSLSocket()->CurrentCipher();
        ASSERT_NE(cipher, nullptr);
        EXPECT_FALSE(cipher->CipherName().empty());
        EXPECT_GT(cipher->CipherBits(), 0);
        const std::string expected = "Cipher: name = " + cipher->CipherName() + "; " +
                                     "description = " + cipher->CipherDescription() + "; " +
                                     "bits = " + std::to_string(cipher->CipherBits()) + "; " +
                                     "version = " + cipher->CipherVersion() + "; ";
        bool found = false;
        for (const AnsiString& s : c.Status)
            found = found || s == expected;
        EXPECT_TRUE(found) << expected;
        c.Client->SendCommand("QUIT", 221);
        // The server's close after QUIT is a graceful close, not a failure.
        EXPECT_THROW(c.Client->ReadLine(), EMxConnClosedGracefully);
        c.Client->Disconnect();
    }
}

// Small receives leave decrypted bytes inside OpenSSL, where the socket
// cannot show them: they must still count as readable.
TEST(MxSSLIOHandlerSocket, SmallReceivesStillReachDataHeldInsideTheSession) {
    auto server = StartServer("implicit");
    TlsPortClient c(server->Port());
    c.Client->RecvBufferSize = 7;
    c.Client->ReadTimeout = 3000;
    c.Client->Connect(10000);
    EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
    c.Client->SendCommand("EHLO reader", 250);
    EXPECT_GE(c.Client->LastCmdResult().Text().Count(), 2);
    c.Client->SendCommand("NOOP", 250);
    c.Client->Disconnect();
}

// A setting OpenSSL rejects fails the connect with its own error, and
// leaves the transport closed so a corrected setting can connect again.
TEST(MxSSLIOHandlerSocket, RejectedContextSettingsRaiseTheirErrorAndCloseTheTransport) {
    auto server = StartServer("implicit");
    const Certificates& certs = Certificates::Get();
    struct Case {
        const char* name;
        std::function<void(TMxSSLOptions&)> set;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"missing root", [](TMxSSLOptions& o) { o.RootCertFile = "/nonexistent/ca.pem"; },
         "Could not load root certificate."},
        {"bad certificate", [](TMxSSLOptions& o) { o.CertFile = "/nonexistent/cert.pem"; },
         "Could not load certificate."},
        {"key not matching",
         [&](TMxSSLOptions& o) {
             o.CertFile = certs.LocalhostCert();
             o.KeyFile = certs.OtherKey();
         },
         "Could not load key, check password."},
        {"invalid cipher list", [](TMxSSLOptions& o) { o.CipherList = "NO-SUCH-CIPHER"; },
         "SetCipher failed."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TlsPortClient c(server->Port());
        k.set(*c.Handler->SSLOptions());
        try {
            c.Client->Connect(10000);
            ADD_FAILURE() << "connected";
        } catch (const EMxOpenSSLError& e) {
            EXPECT_EQ(e.Message, k.message);
        }
        EXPECT_FALSE(c.Client->IsConnected());
        // The same client connects once the setting is put right.
        TMxSSLOptions good;
        good.RootCertFile = certs.CA();
        c.Handler->SSLOptions()->Assign(&good);
        c.Client->Connect(10000);
        EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
        c.Client->Disconnect();
    }
}

// A key locked with a password is opened with what OnGetPassword gives;
// a wrong or an over-long answer is a key error, never more.
TEST(MxSSLIOHandlerSocket, LockedKeyTakesThePasswordFromTheEvent) {
    auto server = StartServer("implicit");
    const Certificates& certs = Certificates::Get();
    struct Case {
        std::string password;
        bool accepted;
        bool ask = true; // false: no event, so an empty password
    };
    const std::vector<Case> cases = {
        {Certificates::LockedKeyPassword, true},
        {"wrong", false},
        {std::string(100000, 'x'), false},
        {"", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.password.substr(0, 20));
        TlsPortClient c(server->Port());
        c.Handler->SSLOptions()->CertFile = certs.LocalhostCert();
        c.Handler->SSLOptions()->KeyFile = certs.LockedKey();
        int asked = 0;
        if (k.ask)
            c.Handler->OnGetPassword = [&](AnsiString& APassword) {
                ++asked;
                APassword = k.password;
            };
        if (k.accepted) {
            c.Client->Connect(10000);
            EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
            c.Client->Disconnect();
        } else {
            try {
                c.Client->Connect(10000);
                ADD_FAILURE() << "connected";
            } catch (const EMxOSSLLoadingKeyError& e) {
                EXPECT_EQ(e.Message, "Could not load key, check password.");
            }
        }
        EXPECT_EQ(asked >= 1, k.ask);
    }
}

// The verification event sees the certificates and can refuse them; with
// a verify mode its answer decides the handshake.
TEST(MxSSLIOHandlerSocket, VerificationEventDecidesTheHandshake) {
    auto server = StartServer("implicit");
    struct Case {
        bool accept;
        int depth;
        bool connects;
    };
    for (const Case& k : {Case{true, 9, true}, Case{false, 9, false}, Case{true, 0, false}}) {
        SCOPED_TRACE(std::to_string(k.accept) + " " + std::to_string(k.depth));
        TlsPortClient c(server->Port());
        c.Handler->SSLOptions()->VerifyMode = {TMxSSLVerifyMode::sslvrfPeer};
        c.Handler->SSLOptions()->VerifyDepth = k.depth;
        std::vector<std::string> subjects;
        c.Handler->OnVerifyPeer = [&](TMxX509* ACert) {
            subjects.push_back(ACert->Subject()->OneLine());
            return k.accept;
        };
        if (k.connects) {
            c.Client->Connect(10000);
            EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
            bool leaf = false;
            for (const std::string& s : subjects)
                leaf = leaf || s.find("CN=localhost") != s.npos;
            EXPECT_TRUE(leaf);
            c.Client->Disconnect();
        } else {
            EXPECT_THROW(c.Client->Connect(10000), EMxOSSLConnectError);
            EXPECT_FALSE(c.Client->IsConnected());
        }
        EXPECT_FALSE(subjects.empty());
    }
}

// STARTTLS: plain until the switch is turned off on the open socket, which
// runs the handshake there once; a second switch does not repeat it; a
// later connect of the same handler runs with a new session.
TEST(MxSSLIOHandlerSocket, StartTlsHandshakesOnceOnTheOpenSocketAndAgainAfterReconnect) {
    auto server = StartServer("starttls");
    TlsPortClient c(server->Port());
    c.Handler->SetBypassTls(true);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        c.Status.clear();
        c.Client->Connect(10000);
        EXPECT_EQ(c.Handler->SSLSocket(), nullptr);
        EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
        c.Client->SendCommand("EHLO reader", 250);
        c.Client->SendCommand("STARTTLS", 220);
        c.Handler->SetBypassTls(false);
        TMxSSLSocket* session = c.Handler->SSLSocket();
        ASSERT_NE(session, nullptr);
        EXPECT_FALSE(c.Handler->BypassTls());
        c.Client->ResetConnectionState();
        c.Handler->SetBypassTls(false);
        EXPECT_EQ(c.Handler->SSLSocket(), session);
        c.Client->SendCommand("EHLO reader", 250);
        EXPECT_NE(c.Client->ReplyErrorText().find("AUTH"), std::string::npos);
        c.Client->SendCommand("QUIT", 221);
        // Back to pass-through: the session stays until the close.
        c.Handler->SetBypassTls(true);
        EXPECT_EQ(c.Handler->SSLSocket(), session);
        c.Client->Disconnect();
        EXPECT_EQ(c.Handler->SSLSocket(), nullptr);
    }
}

// The switch turned off with no connection only records the choice: the
// next connect encrypts from the first byte.
TEST(MxSSLIOHandlerSocket, SwitchOffWhileClosedOnlyRecordsTheChoice) {
    auto server = StartServer("implicit");
    TlsPortClient c(server->Port());
    c.Handler->SetBypassTls(true);
    c.Handler->SetBypassTls(false);
    EXPECT_FALSE(c.Handler->BypassTls());
    EXPECT_EQ(c.Handler->SSLSocket(), nullptr);
    c.Client->Connect(10000);
    EXPECT_NE(c.Handler->SSLSocket(), nullptr);
    EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
    c.Client->Disconnect();
}

// A server whose certificate names another host, or is signed by nobody
// the client trusts, is refused, and the transport is closed.
TEST(MxSSLIOHandlerSocket, UntrustedServerCertificateFailsTheConnect) {
    const Certificates& certs = Certificates::Get();
    struct Case {
        const char* name;
        std::string cert, key;
        bool trustCA;
    };
    const std::vector<Case> cases = {
        {"another name", certs.WrongNameCert(), certs.WrongNameKey(), true},
        {"unknown signer", certs.LocalhostCert(), certs.LocalhostKey(), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SmtpPeer server("implicit", k.cert, k.key);
        TlsPortClient c(server.Port());
        if (!k.trustCA) c.Handler->SSLOptions()->RootCertFile = "";
        EXPECT_THROW(c.Client->Connect(10000), EMxOSSLConnectError);
        EXPECT_FALSE(c.Client->IsConnected());
        EXPECT_EQ(c.Handler->SSLSocket(), nullptr);
    }
}

// A handshake the peer never answers, answers in the clear or cuts off
// fails the connect within the handshake time-out and closes the
// transport.
TEST(MxSSLIOHandlerSocket, HandshakeThatCannotCompleteFailsWithinItsTimeOut) {
    struct Case {
        std::vector<std::string> steps;
        bool handshakeError; // a reset may already fail the TCP connect
    };
    const std::vector<Case> cases = {
        {{"stall"}, true},
        {{mailtest::Send("220 plain text greeting\r\n"), "stall"}, true},
        {{"reset"}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.steps.front());
        mailtest::ScriptedPeer peer(k.steps);
        TlsPortClient c(peer.Port());
        c.Handler->HandshakeTimeout = 500;
        const auto start = std::chrono::steady_clock::now();
        if (k.handshakeError)
            EXPECT_THROW(c.Client->Connect(10000), EMxOSSLConnectError);
        else
            EXPECT_THROW(c.Client->Connect(10000), EMxException);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(c.Client->IsConnected());
        EXPECT_EQ(c.Handler->SSLSocket(), nullptr);
    }
}

// STARTTLS against a server that goes on in the clear: the failed
// handshake closes the connection and raises; the handler still says
// pass-through and connects again.
TEST(MxSSLIOHandlerSocket, FailedStartTlsClosesTheConnection) {
    auto server = StartServer("plain");
    TlsPortClient c(server->Port());
    c.Handler->HandshakeTimeout = 2000;
    c.Handler->SetBypassTls(true);
    c.Client->Connect(10000);
    EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
    EXPECT_THROW(c.Handler->SetBypassTls(false), EMxOSSLConnectError);
    EXPECT_FALSE(c.Client->IsConnected());
    EXPECT_TRUE(c.Handler->BypassTls());
    c.Client->Connect(10000);
    EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
    c.Client->SendCommand("QUIT", 221);
    c.Client->Disconnect();
}

namespace {

// A loopback listener on a port of the system's choosing.
struct TlsListener {
    TMxSocketHandle Handle;
    TlsListener() {
        Handle.IP = "127.0.0.1";
        Handle.AllocateHandle(MxSockStream, MxIpProtoTcp);
        Handle.BindLocal();
        EXPECT_EQ(Stack().SockListen(Handle.Handle(), 4), 0);
        int family = 0;
        Stack().SockLocalName(Handle.Handle(), family, Host, Port);
    }
    AnsiString Host;
    int Port = 0;
};

} // namespace

// The server handler hands out a peer handler per accepted socket; its
// handshake runs with OnAccepted, reports the cipher to the server's
// status event and carries data both ways. A client that speaks in the
// clear fails the handshake, which closes the peer handler.
TEST(MxSSLIOHandlerSocket, ServerHandlerAcceptsAndRefusesHandshakes) {
    const Certificates& certs = Certificates::Get();
    TMxServerIOHandlerSSL server;
    server.SSLOptions()->CertFile = certs.LocalhostCert();
    server.SSLOptions()->KeyFile = certs.LocalhostKey();
    server.HandshakeTimeout = 3000;
    std::vector<AnsiString> serverStatus;
    server.OnStatusInfo = [&](const AnsiString& AMsg) { serverStatus.push_back(AMsg); };
    server.Init();
    TlsListener listener;

    for (bool tlsClient : {true, false}) {
        SCOPED_TRACE(tlsClient);
        serverStatus.clear();
        std::string clientError;
        std::thread client([&] {
            try {
                if (tlsClient) {
                    TlsPortClient c(listener.Port);
                    c.Client->Connect(10000);
                    c.Client->WriteLine("hello over tls");
                    EXPECT_EQ(c.Client->ReadLine(), "welcome");
                    c.Client->Disconnect();
                } else {
                    TMxTCPClient plain;
                    plain.SetHost("127.0.0.1");
                    plain.SetPort(listener.Port);
                    plain.ReadTimeout = 5000;
                    plain.Connect(10000);
                    plain.WriteLine("EHLO in the clear, not a client hello at all");
                    try {
                        plain.ReadLine();
                    } catch (const EMxException&) {
                    }
                    plain.Disconnect();
                }
            } catch (const std::exception& e) {
                clientError = e.what();
            }
        });
        std::unique_ptr<TMxIOHandler> peer(server.Accept(listener.Handle.Handle()));
        ASSERT_NE(peer, nullptr);
        if (tlsClient) {
            peer->OnAccepted();
            bool cipher = false;
            for (const AnsiString& s : serverStatus)
                cipher = cipher || s.rfind("Cipher: name = ", 0) == 0;
            EXPECT_TRUE(cipher);
            std::string got;
            char buffer[64];
            while (got.find('\n') == std::string::npos && peer->WaitReadable(5000)) {
                const int n = peer->ReceiveBytes(buffer, sizeof buffer);
                if (n <= 0) break;
                got.append(buffer, n);
            }
            EXPECT_EQ(got, "hello over tls\r\n");
            const std::string reply = "welcome\r\n";
            EXPECT_EQ(peer->SendBytes(reply.data(), static_cast<int>(reply.size())),
                      static_cast<int>(reply.size()));
            // The client's disconnect closes its session: the server reads
            // a close, not an error.
            EXPECT_TRUE(peer->WaitReadable(5000));
            EXPECT_EQ(peer->ReceiveBytes(buffer, sizeof buffer), 0);
        } else {
            try {
                peer->OnAccepted();
                ADD_FAILURE() << "accepted";
            } catch (const EMxOSSLAcceptError& e) {
                EXPECT_EQ(e.Message, "Error accepting connection with SSL.");
            }
            EXPECT_FALSE(peer->IsConnected());
        }
        client.join();
        EXPECT_EQ(clientError, "");
    }
}

// A handshake time-out below -2 means no time-out at all: taken as no limit,
// a silent peer would hold the handshake for ever. It is refused by value
// before anything goes out, on the implicit connect, on the switch to TLS
// and on the server's accept.
TEST(MxSSLIOHandlerSocket, AHandshakeTimeOutBelowMinusTwoIsRefusedByValue) {
    for (int timeout : {-3, INT_MIN}) {
        SCOPED_TRACE(timeout);
        const std::string named = "handshake time-out " + std::to_string(timeout) + " ms";
        auto expectNamed = [&](const std::function<void()>& AStep, const char* APath) {
            try {
                AStep();
                ADD_FAILURE() << APath << ": no error";
            } catch (const EMxOpenSSLError& e) {
                EXPECT_NE(e.Message.find(named), AnsiString::npos) << APath << ": " << e.Message;
            } catch (const EMxException& e) {
                ADD_FAILURE() << APath << ": " << e.what();
            }
        };

        // Implicit TLS: refused before the connect, so a closed port is
        // never even tried.
        TlsPortClient implicit(mailtest::ClosedPort());
        implicit.Handler->HandshakeTimeout = timeout;
        expectNamed([&] { implicit.Client->Connect(2000); }, "connect");
        EXPECT_FALSE(implicit.Client->IsConnected());

        // STARTTLS: the plain connection stays as it was and no handshake
        // byte is sent.
        mailtest::ScriptedPeer peer({"drain"});
        TlsPortClient startTls(peer.Port());
        startTls.Handler->SetBypassTls(true);
        startTls.Client->Connect(5000);
        startTls.Handler->HandshakeTimeout = timeout;
        expectNamed([&] { startTls.Handler->SetBypassTls(false); }, "switch");
        EXPECT_TRUE(startTls.Handler->BypassTls());
        EXPECT_EQ(startTls.Handler->SSLSocket(), nullptr);
        startTls.Client->Disconnect();
        EXPECT_EQ(peer.Finish(), (std::vector<std::string>{"CLOSED ", "DONE"}));

        // The server's accept.
        const Certificates& certs = Certificates::Get();
        TMxServerIOHandlerSSL server;
        server.SSLOptions()->CertFile = certs.LocalhostCert();
        server.SSLOptions()->KeyFile = certs.LocalhostKey();
        server.HandshakeTimeout = timeout;
        TlsListener listener;
        TMxTCPClient plain;
        plain.SetHost("127.0.0.1");
        plain.SetPort(listener.Port);
        plain.Connect(5000);
        std::unique_ptr<TMxIOHandler> accepted(server.Accept(listener.Handle.Handle()));
        ASSERT_NE(accepted, nullptr);
        expectNamed([&] { accepted->OnAccepted(); }, "accept");
    }
}

// An event that raises inside one of OpenSSL's callbacks must not unwind
// through OpenSSL: the handshake or key load fails and the transport is
// closed. The connect raises the event's own exception; only the
// verification event's is swallowed, counting as a refusal.
TEST(MxSSLIOHandlerSocket, EventsThatRaiseInsideOpenSslCallbacksFailTheConnectCleanly) {
    auto server = StartServer("implicit");
    const Certificates& certs = Certificates::Get();
    struct Case {
        const char* name;
        std::function<void(TMxSSLIOHandlerSocket&)> set;
        const char* raised; // the event's message the connect raises, if any
    };
    const std::vector<Case> cases = {
        {"verification",
         [](TMxSSLIOHandlerSocket& h) {
             h.SSLOptions()->VerifyMode = {TMxSSLVerifyMode::sslvrfPeer};
             h.SSLOptions()->VerifyDepth = 9;
             h.OnVerifyPeer = [](TMxX509*) -> bool { throw std::runtime_error("no"); };
         },
         nullptr},
        {"password",
         [&](TMxSSLIOHandlerSocket& h) {
             h.SSLOptions()->CertFile = certs.LocalhostCert();
             h.SSLOptions()->KeyFile = certs.LockedKey();
             h.OnGetPassword = [](AnsiString&) { throw EMxException("cancelled"); };
         },
         "cancelled"},
        {"status during the handshake",
         [](TMxSSLIOHandlerSocket& h) {
             h.OnStatusInfo = [](const AnsiString& AMsg) {
                 if (AMsg.starts_with("SSL status: ")) throw EMxException("status");
             };
         },
         "status"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TlsPortClient c(server->Port());
        k.set(*c.Handler);
        try {
            c.Client->Connect(10000);
            ADD_FAILURE() << "connected";
        } catch (const EMxException& e) {
            if (k.raised) EXPECT_STREQ(e.what(), k.raised);
        }
        EXPECT_FALSE(c.Client->IsConnected());
    }
}

// A status event raised while OpenSSL reads on an open session (the
// server's session tickets, say) reaches the reader, and the session,
// left in the middle of the read, is closed.
TEST(MxSSLIOHandlerSocket, StatusEventThatRaisesDuringAReadReachesTheReader) {
    auto server = StartServer("implicit");
    TlsPortClient c(server->Port());
    bool connected = false;
    c.Handler->OnStatusInfo = [&](const AnsiString& AMsg) {
        if (connected) throw EMxException("status: " + AMsg);
    };
    c.Client->Connect(10000);
    connected = true;
    try {
        c.Client->ReadLine();
        ADD_FAILURE() << "the event's exception was lost";
    } catch (const EMxException& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 20), "status: SSL status: ") << e.what();
    }
    EXPECT_FALSE(c.Client->IsConnected());
    c.Client->Disconnect();
}

// The handler freed while its connection is open is forgotten by the
// connection, which then reports itself closed.
TEST(MxSSLIOHandlerSocket, HandlerFreedUnderAnOpenConnectionIsForgotten) {
    auto server = StartServer("implicit");
    TlsPortClient c(server->Port());
    c.Client->Connect(10000);
    c.Handler.reset();
    EXPECT_EQ(c.Client->IOHandler(), nullptr);
    EXPECT_FALSE(c.Client->IsConnected());
    EXPECT_THROW(c.Client->Write("NOOP\r\n"), EMxNotConnected);
}

// The client and general modes connect as a client; a client handler set
// to the server role cannot, and says so.
TEST(MxSSLIOHandlerSocket, ModeDecidesWhetherAClientCanConnect) {
    auto server = StartServer("implicit");
    struct Case {
        TMxSSLMode mode;
        bool connects;
    };
    for (const Case& k : {Case{TMxSSLMode::sslmClient, true}, Case{TMxSSLMode::sslmBoth, true},
                          Case{TMxSSLMode::sslmServer, false}}) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        TlsPortClient c(server->Port());
        c.Handler->SSLOptions()->Mode = k.mode;
        if (k.connects) {
            c.Client->Connect(10000);
            EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
            c.Client->Disconnect();
        } else {
            EXPECT_THROW(c.Client->Connect(10000), EMxOSSLConnectError);
            EXPECT_FALSE(c.Client->IsConnected());
        }
    }
}

// A body larger than the socket's buffers goes through the session whole,
// in the implicit and the STARTTLS form: writes wait for room instead of
// failing. (The recipient makes the server refuse the data once it has
// read all of it, so that it reports nothing.)
TEST(MxSSLIOHandlerSocket, LargeBodyGoesThroughTheSessionWhole) {
    for (const char* mode : {"implicit", "starttls"}) {
        SCOPED_TRACE(mode);
        auto server = StartServer(mode);
        TlsPortClient c(server->Port());
        const bool startTls = std::string(mode) == "starttls";
        c.Handler->SetBypassTls(startTls);
        c.Client->Connect(10000);
        EXPECT_EQ(c.Client->ReadLine().substr(0, 4), "220 ");
        c.Client->SendCommand("EHLO reader", 250);
        if (startTls) {
            c.Client->SendCommand("STARTTLS", 220);
            c.Handler->SetBypassTls(false);
            c.Client->ResetConnectionState();
            c.Client->SendCommand("EHLO reader", 250);
        }
        c.Client->SendCommand("MAIL FROM:<alerts@example.com>", 250);
        c.Client->SendCommand("RCPT TO:<bounce@example.com>", 250);
        c.Client->SendCommand("DATA", 354);
        std::string body = "Subject: large\r\n\r\n";
        const std::string line = std::string(70, 'z') + "\r\n";
        for (int i = 0; i < 60000; ++i)
            body += line;
        c.Client->Write(body);
        c.Client->SendCommand(".", 554);
        c.Client->SendCommand("NOOP", 250);
        c.Client->SendCommand("QUIT", 221);
        c.Client->Disconnect();
    }
}

// A TLS peer that drops the TCP connection without closing the session:
// what it sent before is read, then the connection counts as closed.
TEST(MxSSLIOHandlerSocket, PeerThatDropsTheSocketEndsTheConnection) {
    const Certificates& certs = Certificates::Get();
    TMxServerIOHandlerSSL server;
    server.SSLOptions()->CertFile = certs.LocalhostCert();
    server.SSLOptions()->KeyFile = certs.LocalhostKey();
    TlsListener listener;
    std::string clientError;
    std::vector<std::string> lines;
    bool gracefully = false;
    bool stillConnected = true;
    std::thread client([&] {
        try {
            TlsPortClient c(listener.Port);
            c.Client->ReadTimeout = 5000;
            c.Client->Connect(10000);
            lines.push_back(c.Client->ReadLine());
            try {
                lines.push_back(c.Client->ReadLine());
            } catch (const EMxConnClosedGracefully&) {
                gracefully = true;
            } catch (const EMxException& e) {
                clientError = std::string(e.ClassName()) + ": " + e.what();
            }
            stillConnected = c.Client->IsConnected();
            c.Client->Disconnect();
        } catch (const std::exception& e) {
            clientError = e.what();
        }
    });
    std::unique_ptr<TMxIOHandler> peer(server.Accept(listener.Handle.Handle()));
    ASSERT_NE(peer, nullptr);
    peer->OnAccepted();
    const std::string bye = "bye\r\n";
    peer->SendBytes(bye.data(), static_cast<int>(bye.size()));
    auto* socketPeer = dynamic_cast<TMxIOHandlerSocket*>(peer.get());
    ASSERT_NE(socketPeer, nullptr);
    Stack().SockShutdown(socketPeer->SocketBinding()->Handle(), 2);
    client.join();
    EXPECT_EQ(lines, std::vector<std::string>{"bye"});
    EXPECT_TRUE(gracefully) << clientError;
    EXPECT_FALSE(stillConnected);
}

// The switch to TLS on an open connection is bound by the handshake
// time-out too: a peer that goes silent after its go-ahead fails it.
TEST(MxSSLIOHandlerSocket, StartTlsHandshakeIsBoundByItsTimeOut) {
    mailtest::ScriptedPeer peer({mailtest::Send("220 go ahead\r\n"), "stall"});
    TlsPortClient c(peer.Port());
    c.Handler->HandshakeTimeout = 300;
    c.Handler->SetBypassTls(true);
    c.Client->Connect(10000);
    EXPECT_EQ(c.Client->ReadLine(), "220 go ahead");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(c.Handler->SetBypassTls(false), EMxOSSLConnectError);
    // Far inside the 30 s default: the handler's own 300 ms ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_FALSE(c.Client->IsConnected());
}
