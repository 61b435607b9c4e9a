/*
 * Drives the mail socket layer over loopback and checks what each call raises, reports or leaves
 * behind. The tests set up bound sockets that refuse, listeners whose queue is full so a connect
 * hangs, scripted peers, and silent proxies. They then run TMxTCPClient, TMxIOHandlerSocket,
 * TMxSocketHandle, intercept chains and the process-wide anti-freeze instance against them. Each
 * check compares exception types, message texts, status texts, bound ports and socket options.
 * Most handler tests call OpenTransport before ConnectTransport, and some check what happens when
 * that order is skipped. Every anti-freeze a test creates is destroyed before the test ends, so
 * the global Instance is null again for the next test.
 */
#include "Certificates.h"
#include "ClosedPort.h"
#include "CountingAntiFreeze.h"
#include "ErrorMessage.h"
#include "Peer.h"
#include "StackListener.h"
#include "mail/MxAntiFreeze.h"
#include "mail/MxExceptions.h"
#include "mail/MxIOHandler.h"
#include "mail/MxIntercept.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxSSLIOHandler.h"
#include "mail/MxSocketHandle.h"
#include "mail/MxSocks.h"
#include "mail/MxStack.h"
#include "mail/MxTCPClient.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace mail;
using mailtest::CountingAntiFreeze;
using mailtest::ScriptedPeer;
using mailtest::Send;
using mailtest::StackListener;
using mailtest::MessageOf;
using mailtest::ClosedPort;
using mailtest::StackKeeper;
using mailtest::ConnectToLoopback;

namespace {

// The fixture gives each test a live socket stack and a list of raw sockets to close at teardown.
// Keeper is declared first, so it is built before S calls Stack().
struct SocketTest : ::testing::Test {
    // The destructor body closes the recorded sockets before any member is destroyed, so Keeper is
    // still alive while those closes run.
    TMxComponent Keeper; // keeps the stack alive
    TMxStack& S = Stack();
    std::vector<TMxSocket> Sockets;

    // Sockets are closed in the order they were recorded. Failed binds are recorded too, because
    // Bound pushes the socket before it binds.
    ~SocketTest() override {
        for (TMxSocket socket : Sockets)
            S.SockClose(socket);
    }

    // A loopback socket bound to APort (0: any free one), not listening;
    // its port in APort.
    TMxSocket Bound(int& APort) {
        // The socket is recorded before the bind, so it is closed at teardown even when the bind
        // fails and MxInvalidSocket is returned.
        const TMxSocket socket = S.AllocateSocket(MxSockStream, 0);
        Sockets.push_back(socket);
        if (S.SockBind(socket, MxAfInet, "127.0.0.1", APort) != 0) return MxInvalidSocket;
        AnsiString ip;
        int family = 0;
        // Reads back the actual local port. This matters when APort was 0 and the system chose the
        // port; the family and address that come back are discarded.
        S.SockLocalName(socket, family, ip, APort);
        return socket;
    }
};

} // namespace

// A port that is bound but not listening makes the system reject the handshake. The client must
// turn that rejection into EMxSocketError with code 10061.
TEST_F(SocketTest, ARefusedPortGivesCode10061) {
    // A bound socket that does not listen refuses connections.
    int port = 0;
    // The returned socket stays bound until teardown, so nothing else can take the port while both
    // connects are tried.
    Bound(port);
    // The default time-out (-1) and an explicit 2000 ms must give the same error code and text.
    for (int timeout : {-1, 2000}) {
        TMxTCPClient client;
        client.SetHost("127.0.0.1");
        client.SetPort(port);
        try {
            client.Connect(timeout);
            ADD_FAILURE() << "connected with time-out " << timeout;
        } catch (const EMxSocketError& e) {
            EXPECT_EQ(e.LastError, 10061) << timeout;
            // The full text puts the code line and the message line together, separated by CR LF.
            EXPECT_STREQ(e.what(), "Socket Error # 10061\r\nConnection refused.") << timeout;
        }
        // A refused connect must not leave the client looking connected.
        EXPECT_FALSE(client.IsConnected());
    }
}

TEST_F(SocketTest, AListenerThatNeverAcceptsTimesOut) {
    // A listener with a backlog of 0 holds one unaccepted connection; the
    // system then drops further attempts without an answer.
    int port = 0;
    const TMxSocket listener = Bound(port);
    // Backlog 0 with one queued connection fills the queue, so the client's connect below gets no
    // answer at all, neither accepted nor refused.
    ASSERT_EQ(S.SockListen(listener, 0), 0);
    const TMxSocket filler = S.AllocateSocket(MxSockStream, 0);
    Sockets.push_back(filler);
    // The filler's blocking connect returns 0 even though nobody accepts it: the system completes
    // the handshake into the queue. This is what uses up the one slot.
    ASSERT_EQ(S.SockConnect(filler, MxAfInet, "127.0.0.1", port), 0);

    TMxTCPClient client;
    client.SetHost("127.0.0.1");
    client.SetPort(port);
    // A monotonic clock is used, so a wall-clock change cannot distort the elapsed time.
    const auto start = std::chrono::steady_clock::now();
    try {
        // 400 ms is the only limit on this connect. The unanswered handshake would otherwise wait
        // until the system gives up.
        client.Connect(400);
        ADD_FAILURE() << "connected";
    } catch (const EMxConnectTimeout& e) {
        EXPECT_STREQ(e.what(), "Connect timed out.");
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // 390 instead of 400 allows about 10 ms of timer jitter. The 3000 ms ceiling catches a connect
    // that ignores its time-out.
    EXPECT_GE(elapsed, std::chrono::milliseconds(390));
    EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
    EXPECT_FALSE(client.IsConnected());
    // The client's handler still exists after the failure, but it must report no connection
    // either.
    EXPECT_FALSE(client.IOHandler()->IsConnected());
}

TEST_F(SocketTest, AConnectTimeOutBelowMinusTwoIsRefusedByValue) {
    // -1 and -2 are the only negative time-outs; any other would wait on an
    // unanswered connect without limit.
    int port = 0;
    // The same filled-queue setup as the previous test. If a bad time-out were accepted, the
    // connect would hang instead of being refused.
    const TMxSocket listener = Bound(port);
    ASSERT_EQ(S.SockListen(listener, 0), 0);
    const TMxSocket filler = S.AllocateSocket(MxSockStream, 0);
    Sockets.push_back(filler);
    ASSERT_EQ(S.SockConnect(filler, MxAfInet, "127.0.0.1", port), 0);
    // -3 lies just below the allowed values, and INT_MIN checks that the message prints the most
    // negative int correctly. Each value must be rejected before any wait starts.
    for (int timeout : {-3, -125, INT_MIN}) {
        TMxTCPClient client;
        client.SetHost("127.0.0.1");
        client.SetPort(port);
        try {
            client.Connect(timeout);
            ADD_FAILURE() << "connected with time-out " << timeout;
        } catch (const EMxException& e) {
            // The expected text is built with std::to_string, so the message must contain the
            // time-out exactly as given, for example "-3", not clamped or wrapped.
            EXPECT_EQ(std::string(e.what()),
                      "The connect time-out " + std::to_string(timeout) +
                          " ms is neither a number of milliseconds nor -1 (the default) "
                          "or -2 (no limit).");
        }
        // Rejecting the value must also leave the client disconnected.
        EXPECT_FALSE(client.IsConnected());
    }
}

TEST_F(SocketTest, ConnectReportsItsStepsAndFillsTheAddresses) {
    // An empty script: the peer only accepts the connection, which is enough for Connect to
    // succeed.
    ScriptedPeer peer({});
    TMxTCPClient client;
    std::vector<AnsiString> statuses;
    // Collects every status text in order; the status kind is ignored here.
    client.OnStatus = [&](TObject*, TMxStatus, const AnsiString& text) {
        statuses.push_back(text);
    };
    client.SetHost("LOCALHOST");
    client.SetPort(peer.Port());
    client.Connect(2000);
    // The client's default handler must be a socket handler, or the binding checks below could not
    // run.
    auto* handler = dynamic_cast<TMxIOHandlerSocket*>(client.IOHandler());
    ASSERT_NE(handler, nullptr);
    const TMxSocketHandle* binding = handler->SocketBinding();
    EXPECT_EQ(binding->RemoteAddress, "127.0.0.1");
    EXPECT_EQ(binding->RemotePort, peer.Port());
    EXPECT_EQ(binding->IP, "127.0.0.1");
    // No local port was requested, so the system chose one. The only check is that the binding
    // recorded some nonzero value.
    EXPECT_NE(binding->Port, 0);
    client.Disconnect();
    // Disconnect frees a handler the client made for itself and clears the pointer to it.
    EXPECT_EQ(client.IOHandler(), nullptr); // the client's own handler is freed
    const std::vector<AnsiString> expected{"Resolving hostname LOCALHOST.",
                                           "Connecting to 127.0.0.1.", "Connected.",
                                           "Disconnecting.", "Disconnected."};
    // Five texts in a fixed order: the resolve step, connect, connected, disconnecting,
    // disconnected. A change in order or wording fails this check.
    EXPECT_EQ(statuses, expected);
}

TEST_F(SocketTest, BindsTheHighestFreePortOfARange) {
    // Two free neighbouring ports.
    int low = 0;
    // Up to 50 tries to find a port P where P and P + 1 are both free. The first probe takes a
    // system-chosen port; the second asks for the next port up.
    for (int attempt = 0; attempt < 50 && low == 0; ++attempt) {
        int candidate = 0;
        const TMxSocket probe = Bound(candidate);
        S.SockClose(probe);
        // The probe was closed by hand, so it is popped before teardown would close it again.
        Sockets.pop_back();
        int next = candidate + 1;
        const TMxSocket probe2 = Bound(next);
        Sockets.pop_back();
        const bool free = probe2 != MxInvalidSocket;
        S.SockClose(probe2);
        // The candidate must be below 65535 so that low + 1 is still a valid port. For example, if
        // the system gives 50000 and 50001 binds, low becomes 50000.
        if (free && candidate < 65535) low = candidate;
    }
    ASSERT_NE(low, 0);

    // Binds a fresh handle to the range AMin..AMax with no single port set, and returns the port
    // it took. Port is read before the handle goes out of scope.
    auto bindRange = [&](int AMin, int AMax) {
        TMxSocketHandle handle;
        handle.AllocateHandle(MxSockStream, 0);
        handle.IP = "127.0.0.1";
        handle.ClientPortMin = AMin;
        handle.ClientPortMax = AMax;
        handle.BindLocal();
        return handle.Port;
    };
    // Both ports are free, so the highest one, low + 1, is chosen.
    EXPECT_EQ(bindRange(low, low + 1), low + 1);
    int high = low + 1;
    // Occupies low + 1 through the fixture so it stays busy for the rest of the test. The range
    // then has to fall back to low.
    Bound(high);
    EXPECT_EQ(bindRange(low, low + 1), low);
    int lowPort = low;
    // Now both ports of the range are taken, so binding has nothing left to try.
    Bound(lowPort);
    const AnsiString range = "(" + std::to_string(low) + " - " + std::to_string(low + 1) + ")";
    try {
        bindRange(low, low + 1);
        ADD_FAILURE() << "bound";
    } catch (const EMxCanNotBindPortInRange& e) {
        // The message names the range with its lower end first, for example "(50000 - 50001)".
        EXPECT_EQ(AnsiString(e.what()), "Can not bind in port range " + range);
    }
    try {
        // A maximum below its minimum is rejected as an invalid range before any bind is tried.
        bindRange(5, 4);
        ADD_FAILURE() << "bound";
    } catch (const EMxInvalidPortRange& e) {
        EXPECT_STREQ(e.what(), "Invalid Port Range (5 - 4)");
    }
    TMxSocketHandle single;
    single.AllocateHandle(MxSockStream, 0);
    single.IP = "127.0.0.1";
    // A single busy port with no range gives the "already in use" error, not the range error.
    single.Port = low;
    try {
        single.BindLocal();
        ADD_FAILURE() << "bound";
    } catch (const EMxCouldNotBindSocket& e) {
        EXPECT_STREQ(e.what(), "Could not bind socket. Address and port are already in use.");
    }
}

TEST_F(SocketTest, NagleSettingIsAppliedOnConnectAndOnChange) {
    // "stall" keeps the peer connected and silent, so the socket stays open for the option reads.
    ScriptedPeer peer({"stall"});
    TMxTCPClient client;
    // The client is passed as owner and also installed as the handler, which replaces the default
    // one Connect would make.
    auto* handler = new TMxIOHandlerSocket(&client);
    client.SetIOHandler(handler);
    // Set before Connect, so the connect itself has to apply it.
    handler->SetUseNagle(false);
    client.SetHost("127.0.0.1");
    client.SetPort(peer.Port());
    client.Connect();
    auto noDelay = [&] {
        std::int32_t value = -1;
        int length = sizeof value;
        // Reads the TCP no-delay option from the live socket. A nonzero value means Nagle is off,
        // so UseNagle false should read back as true here.
        S.SockGetOption(handler->SocketBinding()->Handle(), MxIpProtoTcp, MxTcpNoDelay, &value,
                        length);
        return value != 0;
    };
    EXPECT_TRUE(noDelay());
    // Changing the setting on an open socket takes effect at once, with no reconnect.
    handler->SetUseNagle(true);
    EXPECT_FALSE(noDelay());
}

TEST_F(SocketTest, ClosedHandlersRefuseTransfer) {
    TMxIOHandlerSocket handler;
    char byte = 0;
    try {
        // The handler was never opened, so it has no socket. A transfer must raise the
        // "Disconnected." error instead of touching a missing handle.
        handler.ReceiveBytes(&byte, 1);
        ADD_FAILURE() << "received";
    } catch (const EMxClosedSocket& e) {
        EXPECT_STREQ(e.what(), "Disconnected.");
    }
    EXPECT_THROW(handler.SendBytes(&byte, 1), EMxClosedSocket);
    TMxSocketHandle handle;
    // A bare handle with no socket reports the closed state from a wait, even with a zero wait.
    EXPECT_THROW(handle.WaitReadable(0), EMxConnClosedGracefully);
}

TEST(MxIntercept, CircularChainsAreRefused) {
    TMxConnectionIntercept a, b, c;
    a.SetIntercept(&b);
    b.SetIntercept(&c);
    // c→a would close the loop a→b→c→a, and a→a links an intercept to itself. Both must be
    // rejected.
    const std::pair<TMxConnectionIntercept*, TMxConnectionIntercept*> links[] = {{&c, &a},
                                                                                 {&a, &a}};
    for (const auto& [from, to] : links) {
        try {
            from->SetIntercept(to);
            ADD_FAILURE() << "linked";
        } catch (const EMxInterceptCircularLink& e) {
            // The message must name the intercept class and the rule. Only substrings are checked,
            // so the wording around them may change.
            EXPECT_NE(AnsiString(e.what()).find("TMxConnectionIntercept"), AnsiString::npos);
            EXPECT_NE(AnsiString(e.what()).find("Circular links are not allowed"),
                      AnsiString::npos);
        }
    }
    EXPECT_EQ(a.Intercept(), &b); // a refused link leaves the chain as it was
    EXPECT_EQ(c.Intercept(), nullptr);
    {
        TMxConnectionIntercept d;
        // d is destroyed at the end of this block while c still points at it.
        c.SetIntercept(&d);
    }
    EXPECT_EQ(c.Intercept(), nullptr); // a freed intercept leaves the chain
}

TEST(MxAntiFreeze, WaitsOnTheMainThreadGiveItTurns) {
    ScriptedPeer peer({"stall"});
    TMxTCPClient client;
    client.SetHost("127.0.0.1");
    client.SetPort(peer.Port());
    // The peer stalls after connecting, so each ReadLine below runs to its full time-out and
    // returns an empty line.
    client.Connect(2000);
    {
        CountingAntiFreeze antiFreeze;
        antiFreeze.IdleTimeOut = 50;
        // With an instance alive on the main thread, waits are expected to hand out idle turns.
        EXPECT_TRUE(TMxAntiFreezeBase::ShouldProcess());
        // 200 ms: one wait of 150 ms, then one of the idle time-out.
        EXPECT_EQ(client.ReadLine("\n", 200), "");
        EXPECT_EQ(antiFreeze.Steps, 2);
        // An inactive anti-freeze keeps its instance slot but gets no turns: the 50 ms read leaves
        // Steps at 2.
        antiFreeze.Active = false;
        EXPECT_EQ(client.ReadLine("\n", 50), "");
        EXPECT_EQ(antiFreeze.Steps, 2);
    }
    // The block destroyed the only instance, so nothing is due any more.
    EXPECT_FALSE(TMxAntiFreezeBase::ShouldProcess());
}

TEST_F(SocketTest, AnIdleTimeOutBelowOneStillEndsTimedWaits) {
    // An unanswered connect: a listener with a backlog of 0 and one waiting
    // connection. A peer that stays silent for the read.
    int port = 0;
    const TMxSocket listener = Bound(port);
    ASSERT_EQ(S.SockListen(listener, 0), 0);
    const TMxSocket filler = S.AllocateSocket(MxSockStream, 0);
    Sockets.push_back(filler);
    // This fills the listener's queue, so the timed connect below hangs until its own time-out.
    ASSERT_EQ(S.SockConnect(filler, MxAfInet, "127.0.0.1", port), 0);
    // A second peer that accepts but never sends, used for the read time-out.
    ScriptedPeer silent({"stall"});
    TMxTCPClient reader;
    reader.SetHost("127.0.0.1");
    reader.SetPort(silent.Port());
    reader.Connect(2000);
    // An idle time-out of 0 or below must neither loop forever in zero-length slices nor make
    // timed waits ignore their limits.
    for (int idle : {0, -5}) {
        SCOPED_TRACE(idle);
        CountingAntiFreeze antiFreeze;
        antiFreeze.IdleTimeOut = idle;
        TMxTCPClient client;
        client.SetHost("127.0.0.1");
        client.SetPort(port);
        // The connect must still end with the time-out error after about 300 ms.
        EXPECT_THROW(client.Connect(300), EMxConnectTimeout);
        EXPECT_FALSE(client.IsConnected());
        reader.ReadTimeout = 300;
        // ReadLine uses ReadTimeout when given no time-out of its own, so it ends after about 300
        // ms with EMxReadTimeout.
        EXPECT_THROW(reader.ReadLine(), EMxReadTimeout);
        // Even with a non-positive idle time-out, at least one idle turn ran during these waits.
        EXPECT_GT(antiFreeze.Steps, 0);
    }
}

// A handler that was never opened has no binding yet; connecting it must
// fail cleanly or work, never touch a missing binding.
TEST_F(SocketTest, ConnectBeforeOpenDoesNotCrash) {
    TMxIOHandlerSocket handler;
    try {
        // Arguments in order: host, port, time-out, then the highest and lowest port of a local
        // range, then a single local port and a local address. Zeros and "" mean no request. Any
        // Exception is accepted as long as nothing crashes.
        handler.ConnectTransport("127.0.0.1", 1, 0, 0, 0, 0, "");
    } catch (const Exception&) {
    }
    SUCCEED();
}

// Settings with an owner are referenced and dropped when their owner frees
// them; settings without an owner are copied, so later changes to the
// original do not reach the handler.
TEST_F(SocketTest, SocksSettingsAreReferencedOrCopied) {
    TMxIOHandlerSocket handler;
    {
        TComponent owner(nullptr);
        // Owned by owner, so it is freed when owner is destroyed at the end of this block while
        // the handler still refers to it.
        auto* shared = new TMxSocksInfo(&owner);
        shared->Host = "proxy.example";
        handler.SetSocksInfo(shared);
        EXPECT_EQ(handler.SocksInfo(), shared);
        // The settings point back at the handler that uses them. That back-link is what lets each
        // side tell the other when it goes away.
        EXPECT_EQ(shared->IOHandler(), &handler);
    }
    // The owner freed the shared settings: the handler made fresh ones.
    ASSERT_NE(handler.SocksInfo(), nullptr);
    // After the freed settings, the handler holds new default ones, shown by the empty Host.
    EXPECT_EQ(handler.SocksInfo()->Host, "");

    TMxSocksInfo loose;
    loose.Host = "first.example";
    loose.Version = TSocksVersion::svSocks5;
    // loose has no owner, so the handler copies it. That is why the pointer differs on the next
    // line.
    handler.SetSocksInfo(&loose);
    EXPECT_NE(handler.SocksInfo(), &loose);
    // A change to the original after the copy must not reach the handler's copy.
    loose.Host = "second.example";
    EXPECT_EQ(handler.SocksInfo()->Host, "first.example");
    EXPECT_EQ(handler.SocksInfo()->Version, TSocksVersion::svSocks5);
    // The copy belongs to the handler and points back at it, like shared settings do.
    EXPECT_EQ(handler.SocksInfo()->IOHandler(), &handler);
}

// Reallocating a handle that holds an open socket closes the old one.
TEST_F(SocketTest, AllocateHandleClosesTheOldSocket) {
    TMxSocketHandle handle;
    handle.AllocateHandle(MxSockStream, 0);
    const TMxSocket first = handle.Handle();
    handle.IP = "127.0.0.1";
    // The bind gives the first socket a real port. The test later binds that port again to prove
    // the socket was closed.
    handle.BindLocal();
    const int port = handle.Port;
    EXPECT_NE(port, 0);
    // A second allocation on the same handle must close the first socket, not leak it.
    handle.AllocateHandle(MxSockStream, 0);
    EXPECT_TRUE(handle.SocketOpen());
    // The first socket is gone: its port can be bound again.
    TMxSocketHandle other;
    other.AllocateHandle(MxSockStream, 0);
    other.IP = "127.0.0.1";
    other.Port = port;
    // TryBindLocal reports a busy port as false instead of raising. Success here proves the first
    // socket released its port.
    EXPECT_TRUE(other.TryBindLocal()) << "old socket " << first << " still holds port " << port;
    handle.CloseSocketHandle();
    // Closing leaves the handle with no socket open.
    EXPECT_FALSE(handle.SocketOpen());
}

// Transfers and waits on a handler without a socket report the closed
// state instead of touching a dead handle.
TEST_F(SocketTest, ClosedHandlerRefusesEveryCall) {
    TMxIOHandlerSocket handler;
    char buffer[4] = {};
    EXPECT_FALSE(handler.IsConnected());
    EXPECT_THROW(handler.ReceiveBytes(buffer, 4), EMxClosedSocket);
    // OpenTransport gives the handler a binding and marks it active, but it is still not
    // connected.
    handler.OpenTransport();
    EXPECT_TRUE(handler.TransportActive());
    EXPECT_FALSE(handler.IsConnected());
    // The handler is active but unconnected, and it still refuses transfers.
    EXPECT_THROW(handler.SendBytes(buffer, 4), EMxClosedSocket);
    // Waiting on an open but unconnected handler reports a graceful close, not a time-out.
    EXPECT_THROW(handler.WaitReadable(10), EMxConnClosedGracefully);
    handler.CloseTransport();
    EXPECT_FALSE(handler.TransportActive());
}

// A design-time second anti-freeze is refused; at run time the newest one
// is in use and destroying it clears the reference.
namespace {
struct Freeze : TMxAntiFreezeBase {
    using TMxAntiFreezeBase::TMxAntiFreezeBase;
    int Steps = 0;
    void RunIdleStep() override { ++Steps; }
};
} // namespace

TEST_F(SocketTest, AntiFreezeInstanceRules) {
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), nullptr);
    {
        Freeze first;
        {
            Freeze second;
            // The newest anti-freeze takes the Instance slot from first.
            EXPECT_EQ(TMxAntiFreezeBase::Instance(), &second);
        }
        // Destroying the newest one clears the slot to null; it does not fall back to first, which
        // is still alive.
        EXPECT_EQ(TMxAntiFreezeBase::Instance(), nullptr);
        Freeze third;
        third.OnlyWhenIdle = true;
        // OnlyWhenIdle is set and the call says "not idle", so no turn is given.
        TMxAntiFreezeBase::ProcessIfDue(false);
        EXPECT_EQ(third.Steps, 0);
        // The second argument forces a turn while not idle, and an idle call gets one too, so
        // Steps ends at 2.
        TMxAntiFreezeBase::ProcessIfDue(false, true);
        TMxAntiFreezeBase::ProcessIfDue(true);
        EXPECT_EQ(third.Steps, 2);
        third.Active = false;
        // Inactive: even an idle call gives no turn.
        TMxAntiFreezeBase::ProcessIfDue(true);
        EXPECT_EQ(third.Steps, 2);
    }
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), nullptr);
}

namespace {

// A loopback port nothing listens on: bound, then freed.
int FreePort(TMxStack& S) {
    // Binds port 0, reads back what the system chose, and closes the socket. A connect to that
    // port is then expected to be refused.
    const TMxSocket socket = S.AllocateSocket(MxSockStream, 0);
    S.SockBind(socket, MxAfInet, "127.0.0.1", 0);
    AnsiString ip;
    int family = 0;
    int port = 0;
    S.SockLocalName(socket, family, ip, port);
    S.SockClose(socket);
    return port;
}

} // namespace

// Every connect mode, with or without a worker thread and with time-outs
// shorter or longer than one slice, reports a refusal as the socket error.
TEST_F(SocketTest, RefusedConnectIsASocketErrorInEveryMode) {
    // Covers the default (-1), no limit (0), and several limits, both short and long. Every mode
    // must turn a refusal into the same socket error.
    for (int timeout : {0, -1, 50, 124, 125, 300, 2000}) {
        SCOPED_TRACE(timeout);
        TMxIOHandlerSocket handler;
        // Opened first, as connects normally are, so only the time-out varies between rounds.
        handler.OpenTransport();
        // A fresh port each round, so a port left from an earlier round cannot interfere.
        const int port = FreePort(S);
        try {
            handler.ConnectTransport("127.0.0.1", port, timeout, 0, 0, 0, "");
            ADD_FAILURE() << "no exception";
        } catch (const EMxSocketError& error) {
            EXPECT_EQ(error.LastError, 10061);
            // Only a substring of the message is checked, so the code line in front of it may
            // vary.
            EXPECT_NE(std::string(error.Message.c_str()).find("Connection refused."), std::string::npos)
                << error.Message.c_str();
        }
        // Fails only if the handler claims a connection to some port other than the one asked for.
        EXPECT_FALSE(handler.IsConnected() && handler.SocketBinding()->RemotePort != port);
    }
}

// The name "LOCALHOST" connects to 127.0.0.1 without a look-up; a bound
// port wins over a port range; the status texts name host and peer.
TEST_F(SocketTest, LocalhostConnectsAndReportsItsSteps) {
    const TMxSocket listener = S.AllocateSocket(MxSockStream, 0);
    ASSERT_EQ(S.SockBind(listener, MxAfInet, "127.0.0.1", 0), 0);
    // Backlog 1. Each round accepts its connection at the end to free the slot for the next round.
    ASSERT_EQ(S.SockListen(listener, 1), 0);
    AnsiString ip;
    int family = 0;
    int port = 0;
    S.SockLocalName(listener, family, ip, port);
    // A free port for the local side. The range around it, local - 5 to local + 5, assumes local +
    // 5 is free too.
    const int local = FreePort(S);

    for (int timeout : {0, 1000}) {
        SCOPED_TRACE(timeout);
        TMxIOHandlerSocket handler;
        std::vector<std::string> texts;
        handler.OnStatus = [&](TObject*, TMxStatus, const AnsiString& AText) {
            texts.emplace_back(AText.c_str());
        };
        handler.OpenTransport();
        // With timeout 0 a single local port is given as well as the range, and the single port
        // wins, so Port is local. With 1000 the range is used alone and its top, local + 5, is
        // taken.
        handler.ConnectTransport("LOCALHOST", port, timeout, local + 5, local - 5,
                                 timeout == 0 ? local : 0, "127.0.0.1");
        EXPECT_TRUE(handler.IsConnected());
        EXPECT_EQ(handler.SocketBinding()->RemoteAddress, "127.0.0.1");
        EXPECT_EQ(handler.SocketBinding()->RemotePort, port);
        if (timeout == 0) EXPECT_EQ(handler.SocketBinding()->Port, local);
        else EXPECT_EQ(handler.SocketBinding()->Port, local + 5);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "Resolving hostname LOCALHOST.");
        EXPECT_EQ(texts.back(), "Connecting to 127.0.0.1.");
        handler.CloseTransport();
        EXPECT_FALSE(handler.IsConnected());
        AnsiString peer;
        int peerPort = 0;
        // Accepts and drops the queued connection so the backlog of 1 has room for the next round.
        const TMxSocket accepted = S.SockAccept(listener, peer, peerPort);
        if (accepted != MxInvalidSocket) S.SockClose(accepted);
    }
    S.SockClose(listener);
}

// With an anti-freeze in use, a wait longer than its idle time-out is cut
// into a first check and idle-length checks, each followed by a turn.
TEST_F(SocketTest, ReadinessWaitGivesTheAntiFreezeTurns) {
    Freeze freeze;
    freeze.IdleTimeOut = 20;
    TMxSocketHandle handle;
    // A bound datagram socket with no sender never becomes readable, so every wait runs its full
    // length.
    handle.AllocateHandle(2 /* datagram */, 0);
    handle.IP = "127.0.0.1";
    handle.BindLocal();
    // 100 ms with an idle time-out of 20 is split into a first check of 80 ms and one of 20 ms,
    // each followed by a turn: 2 steps.
    EXPECT_FALSE(handle.WaitReadable(100));
    EXPECT_EQ(freeze.Steps, 2);
    freeze.Steps = 0;
    // 10 ms is shorter than the idle time-out, so it is a single check followed by one turn: 1
    // step.
    EXPECT_FALSE(handle.WaitReadable(10));
    EXPECT_EQ(freeze.Steps, 1);
}

// Accepting fills both address pairs; a freed handler closes its socket so
// the peer reads the end of the stream; a closed listener gives false.
TEST_F(SocketTest, AcceptAndDestroyCloseTheConversation) {
    TMxSocketHandle listener;
    listener.AllocateHandle(MxSockStream, 0);
    listener.IP = "127.0.0.1";
    listener.BindLocal();
    // Backlog 1 is enough; only one connection is queued before it is accepted.
    ASSERT_EQ(S.SockListen(listener.Handle(), 1), 0);

    auto handler = std::make_unique<TMxIOHandlerSocket>();
    handler->OpenTransport();
    handler->ConnectTransport("127.0.0.1", listener.Port, 1000, 0, 0, 0, "");

    TMxSocketHandle server;
    // AcceptFrom fills the server handle's local and remote address pairs from the accepted
    // socket.
    ASSERT_TRUE(server.AcceptFrom(listener.Handle()));
    EXPECT_EQ(server.IP, "127.0.0.1");
    EXPECT_EQ(server.Port, listener.Port);
    // The server sees the client's system-chosen local port as its remote port.
    EXPECT_EQ(server.RemotePort, handler->SocketBinding()->Port);

    EXPECT_EQ(handler->SendBytes("ping", 4), 4);
    ASSERT_TRUE(server.WaitReadable(1000));
    char buffer[8] = {};
    EXPECT_EQ(server.ReceiveBytes(buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");

    // Destroying the handler has to close its socket; the server then reads 0 bytes, the end of
    // the stream.
    handler.reset();
    ASSERT_TRUE(server.WaitReadable(1000));
    EXPECT_EQ(server.ReceiveBytes(buffer, 8), 0);

    // Assign copies the addresses only.
    TMxSocketHandle copy;
    // A value Assign must leave alone: range settings are not part of the copy.
    copy.ClientPortMin = 7;
    copy.Assign(&server);
    EXPECT_EQ(copy.IP, server.IP);
    EXPECT_EQ(copy.Port, server.Port);
    EXPECT_EQ(copy.RemoteAddress, server.RemoteAddress);
    EXPECT_EQ(copy.RemotePort, server.RemotePort);
    EXPECT_EQ(copy.ClientPortMin, 7);
    EXPECT_FALSE(copy.HandleAllocated());

    // The number is kept so the test can accept on it after the listener has closed it.
    const TMxSocket dead = listener.Handle();
    listener.CloseSocketHandle();
    TMxSocketHandle late;
    // Accepting on a closed socket number gives false, not an exception.
    EXPECT_FALSE(late.AcceptFrom(dead));
}

// A time-out of -2 waits without limit; with an anti-freeze in use even an
// untimed connect waits in slices. Either way a peer that accepts is
// reached and a refusal is the socket error.
TEST_F(SocketTest, UnlimitedAndAntiFreezeConnectsFinish) {
    TMxSocketHandle listener;
    listener.AllocateHandle(MxSockStream, 0);
    listener.IP = "127.0.0.1";
    listener.BindLocal();
    // Backlog 4 holds the unaccepted connections of the rounds. Each round also accepts one at its
    // end.
    ASSERT_EQ(S.SockListen(listener.Handle(), 4), 0);

    struct Case {
        int Timeout;
        bool WithFreeze;
    };
    // -2 means no limit. With an anti-freeze, even 0 (no limit) and -1 (default) waits must come
    // back in slices and still finish.
    for (const Case& c : {Case{-2, false}, Case{-2, true}, Case{0, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.Timeout);
        std::unique_ptr<Freeze> freeze;
        if (c.WithFreeze) {
            freeze = std::make_unique<Freeze>();
            freeze->IdleTimeOut = 10;
            // OnlyWhenIdle is off so the connect's waits give turns even though they are not idle
            // waits.
            freeze->OnlyWhenIdle = false;
        }
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        handler.ConnectTransport("127.0.0.1", listener.Port, c.Timeout, 0, 0, 0, "");
        EXPECT_TRUE(handler.IsConnected());

        TMxIOHandlerSocket refused;
        refused.OpenTransport();
        // A refused connect must still raise the socket error when the wait is sliced or
        // unlimited.
        EXPECT_THROW(refused.ConnectTransport("127.0.0.1", FreePort(S), c.Timeout, 0, 0, 0, ""),
                     EMxSocketError);
        TMxSocketHandle accepted;
        // Takes one queued connection from the listener so the backlog does not fill over the four
        // rounds.
        accepted.AcceptFrom(listener.Handle());
    }
}

// Ports outside 0 to 65535, as the target, the bound port or a range end,
// are refused with an error naming the value, never wrapped onto another
// port.
TEST_F(SocketTest, OutOfRangePortsAreRefused) {
    struct Case {
        int Port, BoundMax, BoundMin, Bound;
        const char* Named;
    };
    // Fields are target port, range maximum, range minimum, single local port, and the text the
    // error must contain. 70000 and -1 are bad targets, 65536 is a bad local port, and the last
    // two cases are bad ranges in which the maximum is the value expected in the message.
    for (const Case& c : {Case{70000, 0, 0, 0, "70000"}, Case{-1, 0, 0, 0, "-1"},
                          Case{25, 0, 0, 65536, "65536"}, Case{25, -1, -3, 0, "-1"},
                          Case{25, 65537, 65536, 0, "65537"}}) {
        SCOPED_TRACE(c.Named);
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        try {
            // The range maximum comes before the minimum in the argument list.
            handler.ConnectTransport("127.0.0.1", c.Port, 0, c.BoundMax, c.BoundMin, c.Bound, "");
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // Found as a substring, so "-1" would also match inside a longer number or a range
            // text.
            EXPECT_NE(std::string(e.Message.c_str()).find(c.Named), std::string::npos)
                << e.Message.c_str();
        }
    }
}

// Freeing a linked intercept, or a handler that shared proxy settings
// served, leaves no pointer to the freed object behind.
TEST_F(SocketTest, FreedPartnersAreForgotten) {
    TMxConnectionIntercept first;
    {
        TMxConnectionIntercept second;
        // second is destroyed at the end of this block while first still links to it.
        first.SetIntercept(&second);
    }
    EXPECT_EQ(first.Intercept(), nullptr);
    TMemoryStream buffer;
    // A send through first must not reach the freed second intercept.
    first.InterceptSend(&buffer);

    TComponent owner(nullptr);
    // Owned by owner, which outlives the handler in the block below.
    auto* shared = new TMxSocksInfo(&owner);
    {
        TMxIOHandlerSocket handler;
        handler.SetSocksInfo(shared);
        EXPECT_EQ(shared->IOHandler(), &handler);
    }
    // The destroyed handler unlinked itself from the shared settings.
    EXPECT_EQ(shared->IOHandler(), nullptr);
}

// A refused design-time anti-freeze leaves its owner with no half-made
// child.
TEST_F(SocketTest, RefusedDesignTimeAntiFreezeLeavesNoChild) {
    struct Designer : TComponent {
        // The owner is marked as being designed, so any anti-freeze created under it counts as
        // design-time.
        Designer() : TComponent(nullptr) { SetDesigning(true); }
    } designer;
    // A running instance already exists, so a design-time one must be refused.
    Freeze running;
    // The constructor throws, so the new-expression frees the memory. The owner must not keep a
    // pointer to the failed object.
    EXPECT_THROW(new Freeze(&designer), EMxException);
    EXPECT_EQ(designer.ComponentCount(), 0);
    // The refused one did not take the Instance slot from running.
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), &running);
}

// The Nagle setting can be changed before any socket exists and is then
// applied by the connect.
TEST_F(SocketTest, NagleChangeWithoutSocketIsKept) {
    TMxSocketHandle listener;
    listener.AllocateHandle(MxSockStream, 0);
    listener.IP = "127.0.0.1";
    listener.BindLocal();
    ASSERT_EQ(S.SockListen(listener.Handle(), 1), 0);
    TMxIOHandlerSocket handler;
    handler.SetUseNagle(false);
    handler.OpenTransport();
    // Changes made while there is still no socket are only stored; the last value, false, is what
    // the connect applies.
    handler.SetUseNagle(true);
    handler.SetUseNagle(false);
    EXPECT_FALSE(handler.UseNagle());
    handler.ConnectTransport("127.0.0.1", listener.Port, 0, 0, 0, 0, "");
    std::int32_t value = 0;
    int length = sizeof value;
    // The level and option are given as raw numbers here. The test expects success and a value of
    // 1 after a connect made with UseNagle false.
    ASSERT_EQ(S.SockGetOption(handler.SocketBinding()->Handle(), 6, 1, &value, length), 0);
    EXPECT_EQ(value, 1);
}

// A failing readiness check counts as not readable rather than raising.
TEST_F(SocketTest, FailedReadinessCheckIsNotReadable) {
    TMxSocketHandle handle;
    handle.AllocateHandle(MxSockStream, 0);
    // The descriptor disappears under the handle.
    S.SockClose(handle.Handle());
    // The readiness check on a dead descriptor fails inside the stack, and that failure is
    // reported as "not readable" instead of an exception.
    EXPECT_FALSE(handle.WaitReadable(10));
}

// Datagrams read with ReceiveFrom name their sender.
TEST_F(SocketTest, ReceiveFromNamesTheSender) {
    TMxSocketHandle receiver, sender;
    for (TMxSocketHandle* handle : {&receiver, &sender}) {
        // Both handles are bound datagram sockets on system-chosen loopback ports.
        handle->AllocateHandle(2 /* datagram */, 0);
        handle->IP = "127.0.0.1";
        handle->BindLocal();
    }
    sender.SetPeer("127.0.0.1", receiver.Port);
    // A datagram connect only fixes the default destination, so SendBytes can be used without
    // giving an address.
    ASSERT_EQ(sender.ConnectPeer(MxAfInet), 0);
    EXPECT_EQ(sender.SendBytes("hey", 3), 3);
    ASSERT_TRUE(receiver.WaitReadable(1000));
    char buffer[8] = {};
    AnsiString ip;
    int port = 0;
    EXPECT_EQ(receiver.ReceiveFrom(buffer, 8, ip, port), 3);
    EXPECT_EQ(std::string(buffer, 3), "hey");
    EXPECT_EQ(ip, "127.0.0.1");
    // The sender's bound port must appear as the source of the datagram.
    EXPECT_EQ(port, sender.Port);
}

namespace {

// A loopback socket bound to APort (0: the system's choice), listening
// with ABacklog when asked.
struct Occupied {
    // Declared before Handle, so the stack exists while Handle is built and still exists while it
    // is destroyed.
    TMxComponent StackKeeper; // the socket stack lives while a mail component does
    TMxSocketHandle Handle;
    // A negative ABacklog leaves the socket bound but not listening, which is how the Occupied(0)
    // probes are made.
    explicit Occupied(int APort, int ABacklog = -1) {
        Handle.IP = "127.0.0.1";
        // Port is set before allocation and is read by BindLocal. 0 lets the system choose, and
        // the chosen port is then found in Handle.Port.
        Handle.Port = APort;
        Handle.AllocateHandle(MxSockStream, 0);
        Handle.BindLocal();
        if (ABacklog >= 0) EXPECT_EQ(Stack().SockListen(Handle.Handle(), ABacklog), 0);
    }
};

// A free loopback port, found by binding and closing.
int UnusedPort() {
    Occupied probe(0);
    // The port is read before probe is destroyed, which frees the port for the caller.
    return probe.Handle.Port;
}

} // namespace

TEST(MxSocketHandle, BindingTakesOnePortOrTheHighestFreeOfARange) {
    TMxComponent stackKeeper;
    Occupied taken(0);
    // Stays bound, not listening, for the whole test, so any bind to this port fails.
    const int busy = taken.Handle.Port;
    // A range just below a busy port, whose top is taken too.
    const int top = busy;
    struct Case {
        const char* name;
        int port, min, max;
        // bound > 0 is the exact port expected, 0 means any system-chosen port, and -1 means an
        // exception is expected.
        int bound; // 0: any port the system picks; -1: raises
        const char* message;
    };
    // With busy = top, "highest free first" tries top, finds it busy, and takes top - 1. "half a
    // range is none" has only a maximum, so it is ignored and the system chooses. "whole range
    // busy" is top..top.
    const std::vector<Case> cases = {
        {"system's choice", 0, 0, 0, 0, nullptr},
        {"busy port", busy, 0, 0, -1,
         "Could not bind socket. Address and port are already in use."},
        {"port wins over range", busy, top - 3, top, -1,
         "Could not bind socket. Address and port are already in use."},
        {"half a range is none", 0, 0, top, 0, nullptr},
        {"highest free first", 0, top - 3, top, top - 1, nullptr},
        {"max below min", 0, top, top - 3, -1, nullptr},
        // Port 0 inside a range would let the system pick any port, and
        // one past 65535 none: both bounds are refused as given.
        {"range below zero", 0, -1, 1, -1, nullptr},
        {"range past the top", 0, 65530, 65540, -1, nullptr},
        {"whole range busy", 0, top, top, -1, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TMxSocketHandle handle;
        handle.IP = "127.0.0.1";
        handle.Port = k.port;
        handle.ClientPortMin = k.min;
        handle.ClientPortMax = k.max;
        handle.AllocateHandle(MxSockStream, 0);
        // The expected success cases bind, then check the port and that the address is unchanged.
        if (k.bound >= 0) {
            handle.BindLocal();
            if (k.bound > 0)
                EXPECT_EQ(handle.Port, k.bound);
            else
                EXPECT_GT(handle.Port, 0);
            EXPECT_EQ(handle.IP, "127.0.0.1");
            continue;
        }
        // The expected failure cases must raise one of the three bind errors. Any other exception
        // type leaves the test and fails it.
        try {
            handle.BindLocal();
            ADD_FAILURE() << "bound to " << handle.Port;
        } catch (const EMxCouldNotBindSocket& e) {
            // Only the single-port case sets a message; the range cases are checked against the
            // range text below.
            EXPECT_STREQ(k.message, e.Message.c_str());
        } catch (const EMxInvalidPortRange& e) {
            EXPECT_EQ(e.Message, "Invalid Port Range (" + std::to_string(k.min) + " - " +
                                     std::to_string(k.max) + ")");
        } catch (const EMxCanNotBindPortInRange& e) {
            EXPECT_EQ(e.Message, "Can not bind in port range (" + std::to_string(k.min) + " - " +
                                     std::to_string(k.max) + ")");
        }
    }
}

TEST(MxIOHandlerSocket, HandleWithoutSocketAndHandlerWithoutConnection) {
    TMxSocketHandle handle;
    // A new handle holds no socket and reports MxInvalidSocket.
    EXPECT_EQ(handle.Handle(), MxInvalidSocket);
    EXPECT_FALSE(handle.SocketOpen());
    try {
        handle.WaitReadable(10);
        ADD_FAILURE() << "waited";
    } catch (const EMxConnClosedGracefully& e) {
        EXPECT_EQ(e.Message, "Connection Closed Gracefully.");
    }
    TMxSocketHandle copy;
    // Assign copies addresses even from a handle that has no socket.
    handle.IP = "10.1.2.3";
    handle.Port = 25;
    handle.SetPeer("10.9.8.7", 587);
    copy.Assign(&handle);
    EXPECT_EQ(copy.IP, "10.1.2.3");
    EXPECT_EQ(copy.Port, 25);
    EXPECT_EQ(copy.RemoteAddress, "10.9.8.7");
    EXPECT_EQ(copy.RemotePort, 587);

    TMxIOHandlerSocket handler;
    EXPECT_FALSE(handler.TransportActive());
    EXPECT_FALSE(handler.IsConnected());
    char buffer[4] = {};
    // Round 0 receives and round 1 sends. Both must raise "Disconnected." on a handler that was
    // never opened.
    for (int send = 0; send < 2; ++send) {
        try {
            send ? handler.SendBytes("x", 1) : handler.ReceiveBytes(buffer, 4);
            ADD_FAILURE() << "transferred";
        } catch (const EMxClosedSocket& e) {
            EXPECT_EQ(e.Message, "Disconnected.");
        }
    }
    handler.OpenTransport();
    EXPECT_TRUE(handler.TransportActive());
    // OpenTransport creates the binding; without it, the IsConnected check below would have
    // nothing to ask.
    ASSERT_NE(handler.SocketBinding(), nullptr);
    EXPECT_FALSE(handler.IsConnected());
    handler.CloseTransport();
    EXPECT_FALSE(handler.TransportActive());
}

// A refused connect raises the socket error with its code, with or
// without a time-out of its own; a name is resolved first, an address is
// used as it stands.
TEST(MxIOHandlerSocket, RefusedConnectRaisesTheSocketErrorAndReportsItsSteps) {
    TMxComponent stackKeeper;
    // A port that was bound and closed again, so connects to it are refused.
    const int port = UnusedPort();
    struct Case {
        const char* host;
        int timeout;
        // Names, in either case, produce a "Resolving hostname" status first. Addresses go
        // straight to "Connecting to".
        bool resolving;
    };
    for (const Case& k : {Case{"127.0.0.1", -1, false}, Case{"127.0.0.1", 0, false},
                          Case{"localhost", 2000, true}, Case{"LOCALHOST", 50, true}}) {
        SCOPED_TRACE(std::string(k.host) + " " + std::to_string(k.timeout));
        TMxIOHandlerSocket handler;
        std::vector<std::string> status;
        handler.OnStatus = [&](TObject*, TMxStatus, const AnsiString& AText) {
            status.push_back(AText);
        };
        handler.OpenTransport();
        try {
            // 50 ms is shorter than a refusal usually takes to arrive? No: the refusal from
            // loopback is immediate, so every time-out here must end with the socket error, not a
            // time-out.
            handler.ConnectTransport(k.host, port, k.timeout, 0, 0, 0, "");
            ADD_FAILURE() << "connected";
        } catch (const EMxSocketError& e) {
            EXPECT_EQ(e.LastError, 10061);
            EXPECT_NE(e.Message.find("Socket Error # 10061"), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find("Connection refused."), std::string::npos) << e.Message;
        }
        std::vector<std::string> wanted;
        if (k.resolving) wanted.push_back(std::string("Resolving hostname ") + k.host + ".");
        wanted.push_back("Connecting to 127.0.0.1.");
        // Resolution goes through "localhost" in either case, and "Connecting to" names the
        // resolved address.
        EXPECT_EQ(status, wanted);
        // Even after the refusal the binding keeps the peer it tried to reach.
        EXPECT_EQ(handler.SocketBinding()->RemoteAddress, "127.0.0.1");
        EXPECT_EQ(handler.SocketBinding()->RemotePort, port);
    }
}

// A listener that never accepts lets the first connections into its queue
// and leaves the next one hanging: the timed connect gives up after its
// time-out, rounded up to a slice, and leaves the handler closed.
TEST(MxIOHandlerSocket, TimedConnectGivesUpAndClosesTheHandler) {
    for (int timeout : {300, 60}) {
        SCOPED_TRACE(timeout);
        // Backlog 0. The first connects fill the queue and a later one hangs.
        Occupied listener(0, 0);
        // Connected handlers are kept alive so their queued connections keep filling the
        // listener's queue.
        std::vector<std::unique_ptr<TMxIOHandlerSocket>> queued;
        bool timedOut = false;
        // At most 8 connects. The loop stops at the first time-out, since how many connects the
        // queue takes before one hangs depends on the system.
        for (int i = 0; i < 8 && !timedOut; ++i) {
            auto handler = std::make_unique<TMxIOHandlerSocket>();
            handler->OpenTransport();
            const auto start = std::chrono::steady_clock::now();
            try {
                handler->ConnectTransport("127.0.0.1", listener.Handle.Port, timeout, 0, 0, 0, "");
                queued.push_back(std::move(handler));
            } catch (const EMxConnectTimeout& e) {
                timedOut = true;
                const auto waited = std::chrono::steady_clock::now() - start;
                EXPECT_EQ(e.Message, "Connect timed out.");
                // Lower bound: the time-out less 10 ms of timer jitter. Upper bound: 1500 ms more,
                // which allows for rounding the time-out up to a slice.
                EXPECT_GE(waited, std::chrono::milliseconds(timeout - 10));
                EXPECT_LT(waited, std::chrono::milliseconds(timeout + 1500));
                EXPECT_FALSE(handler->IsConnected());
                // A timed-out connect closes the transport as well as the connection.
                EXPECT_FALSE(handler->TransportActive());
            }
        }
        EXPECT_TRUE(timedOut);
    }
}

// A connect that succeeds binds where it was asked and takes the Nagle
// setting; a change on the open socket is applied at once.
TEST(MxIOHandlerSocket, ConnectBindsTheAskedPortAndAppliesNagle) {
    // The peer's script for this test; "stall" keeps a connection open and silent.
    mailtest::ScriptedPeer peer({"stall", "--", "stall"});
    const int local = UnusedPort();
    TMxIOHandlerSocket handler;
    handler.SetUseNagle(false);
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", peer.Port(), 2000, 0, 0, local, "127.0.0.1");
    ASSERT_TRUE(handler.IsConnected());
    EXPECT_EQ(handler.SocketBinding()->Port, local);
    auto noDelay = [&] {
        int value = -1;
        int length = sizeof value;
        EXPECT_EQ(Stack().SockGetOption(handler.SocketBinding()->Handle(), MxIpProtoTcp,
                                        MxTcpNoDelay, &value, length),
                  0);
        return value != 0;
    };
    EXPECT_TRUE(noDelay());
    handler.SetUseNagle(true);
    EXPECT_FALSE(noDelay());
    // Setting the same value again must leave the option as it is.
    handler.SetUseNagle(true);
    EXPECT_FALSE(noDelay());
    // The peer stalls, so a 50 ms wait finds nothing to read.
    EXPECT_FALSE(handler.WaitReadable(50));
    handler.CloseTransport();
    EXPECT_FALSE(handler.IsConnected());

    // A range given to the connect (its top first) binds its highest port.
    const int top = UnusedPort();
    handler.OpenTransport();
    // The range is given with its maximum first, top then top - 2. All three ports are expected
    // free, so top is taken.
    handler.ConnectTransport("127.0.0.1", peer.Port(), 2000, top, top - 2, 0, "");
    EXPECT_EQ(handler.SocketBinding()->Port, top);
    // The binding keeps the range it was given as well as the port it chose.
    EXPECT_EQ(handler.SocketBinding()->ClientPortMax, top);
    EXPECT_EQ(handler.SocketBinding()->ClientPortMin, top - 2);
    handler.CloseTransport();
}

// Proxy settings with an owner are shared and forgotten when freed;
// settings without one are copied.
TEST(MxIOHandlerSocket, ProxySettingsAreSharedOrCopiedByOwnership) {
    TMxIOHandlerSocket handler;
    // A new handler already holds its own settings.
    TMxSocksInfo* made = handler.SocksInfo();
    ASSERT_NE(made, nullptr);
    // The default settings use no proxy.
    EXPECT_EQ(made->Version, TSocksVersion::svNoSocks);

    auto owner = std::make_unique<TComponent>(nullptr);
    auto* shared = new TMxSocksInfo(owner.get());
    shared->Host = "proxy.example";
    handler.SetSocksInfo(shared);
    EXPECT_EQ(handler.SocksInfo(), shared);
    EXPECT_EQ(shared->IOHandler(), &handler);
    // Resetting owner destroys the shared settings while the handler still refers to them.
    owner.reset(); // frees the shared settings
    ASSERT_NE(handler.SocksInfo(), nullptr);
    // The handler now holds fresh default settings with an empty Host.
    EXPECT_EQ(handler.SocksInfo()->Host, "");

    TMxSocksInfo loose;
    loose.Host = "other.example";
    loose.Port = 1081;
    // loose has no owner, so it is copied; Host and Port must both be carried over.
    handler.SetSocksInfo(&loose);
    EXPECT_NE(handler.SocksInfo(), &loose);
    EXPECT_EQ(handler.SocksInfo()->Host, "other.example");
    EXPECT_EQ(handler.SocksInfo()->Port, 1081);
    EXPECT_EQ(handler.SocksInfo()->IOHandler(), &handler);
}

namespace {

// Appends AMark to the block an intercept sees.
void Mark(TStream* AStream, const std::string& AMark) {
    // Moves to the end before writing, so each intercept's mark is appended after the data and
    // after earlier marks.
    AStream->Seek(0, soEnd);
    AStream->Write(AMark.data(), static_cast<int>(AMark.size()));
}

} // namespace

TEST(MxIntercept, InterceptChainSeesEveryBlockInOrder) {
    TMxConnectionIntercept first, second;
    try {
        // second → first is allowed on its own. The following first → second would make a two-link
        // loop and must throw.
        second.SetIntercept(&first);
        first.SetIntercept(&second);
        ADD_FAILURE() << "circular chain accepted";
    } catch (const EMxInterceptCircularLink& e) {
        EXPECT_NE(e.Message.find("TMxConnectionIntercept"), std::string::npos) << e.Message;
    }
    EXPECT_THROW(first.SetIntercept(&first), EMxInterceptCircularLink);
    // Drops the earlier link so that first → second becomes the only direction.
    second.SetIntercept(nullptr);
    first.SetIntercept(&second);

    std::vector<std::string> events;
    first.OnConnect = [&](TObject*) { events.push_back("connect 1"); };
    second.OnConnect = [&](TObject*) { events.push_back("connect 2"); };
    first.OnDisconnect = [&](TObject*) { events.push_back("disconnect 1"); };
    second.OnDisconnect = [&](TObject*) { events.push_back("disconnect 2"); };
    first.OnReceive = [&](TObject*, TStream* s) { Mark(s, "<1"); };
    second.OnReceive = [&](TObject*, TStream* s) { Mark(s, "<2"); };
    first.OnSend = [&](TObject*, TStream* s) { Mark(s, ">1"); };
    second.OnSend = [&](TObject*, TStream* s) { Mark(s, ">2"); };

    // The peer expects "out" with first's mark and then second's appended, then replies "in".
    // Sends run the outer intercept first; receives run the inner one first, so the reply arrives
    // as "in<2<1".
    mailtest::ScriptedPeer peer({mailtest::Expect("out>1>2"), Send("in")});
    {
        TMxTCPClient client;
        // Intercepts must be set before Connect so that connect events reach them.
        client.SetIntercept(&first);
        client.SetHost("127.0.0.1");
        client.SetPort(peer.Port());
        client.ReadTimeout = 5000;
        client.Connect(2000);
        // Connecting tells the chain which connection it serves.
        EXPECT_EQ(first.Connection(), &client);
        client.Write("out");
        char got[6];
        // Exactly 6 bytes: "in" plus the two 2-byte marks.
        client.ReadExact(got, 6);
        EXPECT_EQ(std::string(got, 6), "in<2<1");
        client.Disconnect();
        // Disconnect clears the chain's connection.
        EXPECT_EQ(first.Connection(), nullptr);
    }
    // Connect events run from the outer intercept inward, and disconnect events run from the inner
    // one outward.
    EXPECT_EQ(events,
              (std::vector<std::string>{"connect 1", "connect 2", "disconnect 2", "disconnect 1"}));
    const std::vector<std::string> lines = peer.Finish();
    // The peer's log must end with "DONE", which is the result the test requires after a full
    // script run.
    EXPECT_EQ(lines.back(), "DONE");
}

// While an anti-freeze component exists, waits on the main thread give
// it its turn; the newest instance is the one in use.
TEST(MxAntiFreeze, AntiFreezeGetsItsTurnWhileWaiting) {
    // The peer waits 1500 ms, sends one byte, then stalls. Waits before then see nothing to read,
    // and the unlimited wait ends when the byte arrives.
    mailtest::ScriptedPeer peer({"pause:1500", Send("x"), "stall"});
    {
        CountingAntiFreeze older;
        CountingAntiFreeze freeze;
        // Of two live instances, only the newest is used.
        EXPECT_EQ(TMxAntiFreezeBase::Instance(), &freeze);
        freeze.IdleTimeOut = 50;
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        handler.ConnectTransport("127.0.0.1", peer.Port(), -1, 0, 0, 0, "");
        // A first check for all but one idle slice, then one slice.
        EXPECT_FALSE(handler.WaitReadable(400));
        EXPECT_EQ(freeze.Steps, 2);
        // The older instance gets no turns while a newer one exists.
        EXPECT_EQ(older.Steps, 0);
        freeze.Active = false;
        const int before = freeze.Steps;
        // Inactive: the 200 ms wait runs as one block with no turns.
        EXPECT_FALSE(handler.WaitReadable(200));
        EXPECT_EQ(freeze.Steps, before);
        // Without a limit the wait goes on in idle slices until data comes.
        freeze.Active = true;
        // -2 means no limit. The wait runs slice by slice until the peer's byte arrives about 1.5
        // s after the connect.
        EXPECT_TRUE(handler.WaitReadable(-2));
        EXPECT_GT(freeze.Steps, before);
    }
    // Both instances have been destroyed, so the slot is empty.
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), nullptr);
}

// With a SOCKS version set, the TCP connection goes to the proxy, which is
// then asked for the real target; a reopened handler forgets the last
// binding.
TEST(MxIOHandlerSocket, ProxyGetsTheConnectionAndOpenTransportStartsAfresh) {
    // The scripted proxy checks the exact bytes the handler sends for a svSocks4 request, answers
    // with fixed bytes, and then sends a greeting line that the test reads through the handler.
    mailtest::ScriptedPeer proxy(
        {mailtest::Expect(std::string("\x04\x01\x00\x19\x7f\x00\x00\x01\x00", 9)),
         Send(std::string("\x00\x5a\x00\x00\x00\x00\x00\x00", 8)), Send("220 via proxy\r\n")});
    TMxIOHandlerSocket handler;
    handler.SocksInfo()->Version = TSocksVersion::svSocks4;
    handler.SocksInfo()->Host = "127.0.0.1";
    handler.SocksInfo()->Port = proxy.Port();
    handler.OpenTransport();
    const int local = UnusedPort();
    handler.ConnectTransport("127.0.0.1", 25, 2000, 0, 0, local, "127.0.0.1");
    EXPECT_EQ(handler.SocketBinding()->RemotePort, proxy.Port());
    // The greeting is sent after the proxy's answer, so reading it proves the handshake completed.
    EXPECT_TRUE(handler.WaitReadable(3000));
    char got[32];
    const int n = handler.ReceiveBytes(got, sizeof got);
    EXPECT_EQ(std::string(got, n > 0 ? n : 0), "220 via proxy\r\n");
    handler.CloseTransport();
    // Reopening after a close resets every field of the binding and leaves no socket allocated.
    handler.OpenTransport();
    EXPECT_EQ(handler.SocketBinding()->Port, 0);
    EXPECT_EQ(handler.SocketBinding()->IP, "");
    EXPECT_EQ(handler.SocketBinding()->RemoteAddress, "");
    EXPECT_EQ(handler.SocketBinding()->RemotePort, 0);
    EXPECT_FALSE(handler.SocketBinding()->HandleAllocated());
}

// Accepting on a listener that has been closed gives no connection, from
// a bare handle and from both server handlers.
TEST(MxIOHandlerSocket, AcceptOnAClosedListenerGivesNoConnection) {
    Occupied listener(0, 1);
    // The number is kept, then closed, so every accept below runs on a dead listener.
    const TMxSocket closed = listener.Handle.Handle();
    listener.Handle.CloseSocketHandle();
    EXPECT_FALSE(listener.Handle.SocketOpen());
    TMxSocketHandle handle;
    EXPECT_FALSE(handle.AcceptFrom(closed));
    TMxServerIOHandler plain;
    // Init is called on the plain server handler before Accept.
    plain.Init();
    EXPECT_EQ(plain.Accept(closed), nullptr);
    TMxServerIOHandlerSSL tls;
    // The TLS handler is given the test certificate and key. Accepting on the closed socket must
    // still return nullptr, not throw.
    tls.SSLOptions()->CertFile = mailtest::Certificates::Get().LocalhostCert();
    tls.SSLOptions()->KeyFile = mailtest::Certificates::Get().LocalhostKey();
    EXPECT_EQ(tls.Accept(closed), nullptr);
}

namespace {

// A port nobody listens on.
int ClosedStackPort() {
    // The listener is destroyed on return, so the port it had is free when the caller uses it.
    StackListener l;
    return l.Port;
}

bool NoDelay(TMxSocketHandle* AHandle) {
    int value = -1;
    int length = sizeof value;
    // The option read is not checked for failure; value stays -1 if the call writes nothing.
    Stack().SockGetOption(AHandle->Handle(), MxIpProtoTcp, MxTcpNoDelay, &value, length);
    return value != 0;
}

} // namespace

TEST_F(SocketTest, HandleBindsOnePortOrARangeHighestFirst) {
    // Holds a port busy for the whole test.
    StackListener busy;
    struct Case {
        std::string Name;
        int Port, Min, Max;
        // An empty Error means the case should bind successfully.
        std::string Error; // empty: binds
    };
    const int p = busy.Port;
    const std::vector<Case> cases = {
        {"busy port", p, 0, 0, "Could not bind socket. Address and port are already in use."},
        {"port wins over range", p, 1024, 1030,
         "Could not bind socket. Address and port are already in use."},
        {"range upside down", 0, 1030, 1024, "Invalid Port Range (1030 - 1024)"},
        {"range all busy", 0, p, p, "Can not bind in port range (" + std::to_string(p) + " - " +
                                         std::to_string(p) + ")"},
        {"half a range is no range", 0, 0, p, ""},
    };
    for (const Case& c : cases) {
        TMxSocketHandle handle;
        handle.AllocateHandle(MxSockStream, 0);
        handle.IP = "127.0.0.1";
        handle.Port = c.Port;
        handle.ClientPortMin = c.Min;
        handle.ClientPortMax = c.Max;
        try {
            handle.BindLocal();
            // If the bind succeeded, the case must not have expected an error.
            EXPECT_EQ(c.Error, "") << c.Name;
            EXPECT_GT(handle.Port, 0) << c.Name;
        } catch (const EMxSocketHandleError& e) {
            EXPECT_EQ(std::string(e.what()), c.Error) << c.Name;
        }
    }
    // The range's top port is busy: the next one down is taken.
    TMxSocketHandle ranged;
    ranged.AllocateHandle(MxSockStream, 0);
    ranged.IP = "127.0.0.1";
    ranged.ClientPortMin = p - 3;
    ranged.ClientPortMax = p;
    ranged.BindLocal();
    // With p busy, the range p - 3..p tries p first and takes p - 1.
    EXPECT_EQ(ranged.Port, p - 1);
    EXPECT_EQ(ranged.IP, "127.0.0.1");
    // An address that is not ours is an error, not a busy port.
    TMxSocketHandle foreign;
    foreign.AllocateHandle(MxSockStream, 0);
    foreign.IP = "192.0.2.1";
    // TryBindLocal returns false only for a busy port. An address that does not belong to this
    // host raises EMxSocketError instead.
    EXPECT_THROW(foreign.TryBindLocal(), EMxSocketError);
}

TEST_F(SocketTest, HandleConnectsAcceptsAndWaits) {
    StackListener listener;
    TMxSocketHandle client;
    EXPECT_FALSE(client.HandleAllocated());
    try {
        // Unallocated handle: the wait reports a graceful close.
        client.WaitReadable(10);
        FAIL() << "no exception";
    } catch (const EMxConnClosedGracefully& e) {
        EXPECT_STREQ(e.what(), "Connection Closed Gracefully.");
    }
    client.AllocateHandle(MxSockStream, 0);
    client.SetPeer("127.0.0.1", listener.Port);
    // After ConnectPeer returns 0, the local address and port have been filled in.
    ASSERT_EQ(client.ConnectPeer(MxAfInet), 0);
    EXPECT_EQ(client.IP, "127.0.0.1");
    EXPECT_GT(client.Port, 0);

    TMxSocketHandle served;
    ASSERT_TRUE(served.AcceptFrom(listener.Socket));
    EXPECT_EQ(served.RemoteAddress, "127.0.0.1");
    EXPECT_EQ(served.RemotePort, client.Port);
    EXPECT_EQ(served.Port, listener.Port);

    // Nothing has been sent yet, so a 20 ms wait finds nothing.
    EXPECT_FALSE(client.WaitReadable(20));
    ASSERT_EQ(served.SendBytes("hi", 2), 2);
    // The data is already on its way, so an unlimited wait returns as soon as it is readable.
    EXPECT_TRUE(client.WaitReadable(MxTimeoutInfinite));
    char buffer[4] = {};
    EXPECT_EQ(client.ReceiveBytes(buffer, 4), 2);

    // A close stops sending first: the peer reads its end.
    served.CloseSocketHandle();
    EXPECT_FALSE(served.SocketOpen());
    EXPECT_TRUE(client.WaitReadable(1000));
    EXPECT_EQ(client.ReceiveBytes(buffer, 4), 0);

    TMxSocketHandle copy;
    copy.Assign(&client);
    EXPECT_EQ(copy.IP, client.IP);
    EXPECT_EQ(copy.Port, client.Port);
    EXPECT_EQ(copy.RemoteAddress, "127.0.0.1");
    EXPECT_EQ(copy.RemotePort, listener.Port);
    EXPECT_FALSE(copy.HandleAllocated());

    // Passing false clears the remote side but keeps the local address; with the default argument
    // the local address and port are cleared too.
    client.ResetHandle(false);
    EXPECT_EQ(client.RemoteAddress, "");
    EXPECT_EQ(client.IP, "127.0.0.1");
    client.ResetHandle();
    EXPECT_EQ(client.IP, "");
    EXPECT_EQ(client.Port, 0);

    // A listener closed under the accept gives no connection; a socket
    // that does not listen is an error.
    const TMxSocket closed = listener.Socket;
    listener.Close();
    TMxSocketHandle none;
    // A listener closed under the accept gives false and leaves the target handle without a
    // socket.
    EXPECT_FALSE(none.AcceptFrom(closed));
    EXPECT_FALSE(none.HandleAllocated());
    TMxSocketHandle quiet;
    quiet.AllocateHandle(MxSockStream, 0);
    // A live socket that is not listening is a real error and raises, unlike the closed listener
    // above.
    EXPECT_THROW(none.AcceptFrom(quiet.Handle()), EMxSocketError);
}

TEST_F(SocketTest, DestroyingAHandlerClosesItsSocket) {
    StackListener listener;
    TMxSocketHandle served;
    {
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        handler.ConnectTransport("127.0.0.1", listener.Port, -1, 0, 0, 0, "");
        // The accept happens while the handler is still alive, so the handler's destructor is what
        // ends the conversation.
        ASSERT_TRUE(served.AcceptFrom(listener.Socket));
    }
    ASSERT_TRUE(served.WaitReadable(2000));
    char byte = 0;
    // 0 bytes after readiness means the peer closed the stream.
    EXPECT_EQ(served.ReceiveBytes(&byte, 1), 0);
}

TEST_F(SocketTest, HandlerStateAndTransfersWhileClosed) {
    TMxIOHandlerSocket handler;
    EXPECT_FALSE(handler.TransportActive());
    // Before OpenTransport there is no binding at all.
    EXPECT_EQ(handler.SocketBinding(), nullptr);
    char byte = 0;
    // Round two runs on an opened but unconnected handler and must still refuse both transfers.
    // OpenTransport may be called twice.
    for (int step = 0; step < 2; ++step) {
        try {
            handler.SendBytes(&byte, 1);
            ADD_FAILURE() << "no exception";
        } catch (const EMxClosedSocket& e) {
            EXPECT_STREQ(e.what(), "Disconnected.");
        }
        EXPECT_THROW(handler.ReceiveBytes(&byte, 1), EMxClosedSocket);
        handler.OpenTransport();
        EXPECT_TRUE(handler.TransportActive());
        EXPECT_NE(handler.SocketBinding(), nullptr);
        EXPECT_FALSE(handler.IsConnected());
    }
    handler.CloseTransport();
    EXPECT_FALSE(handler.TransportActive());
    TMxServerIOHandler server;
    // Accepting on the invalid socket value gives no handler.
    EXPECT_EQ(server.Accept(MxInvalidSocket), nullptr);
}

TEST_F(SocketTest, ConnectSequenceReportsAndConnects) {
    struct Case {
        std::string Host;
        int Timeout;
        std::vector<std::string> Statuses;
    };
    // Mixed-case "LocalHost" must resolve. MxTimeoutInfinite joins the default, unlimited and
    // timed modes.
    const std::vector<Case> cases = {
        {"127.0.0.1", -1, {"Connecting to 127.0.0.1."}},
        {"LocalHost", 0, {"Resolving hostname LocalHost.", "Connecting to 127.0.0.1."}},
        {"127.0.0.1", 2000, {"Connecting to 127.0.0.1."}},
        {"127.0.0.1", MxTimeoutInfinite, {"Connecting to 127.0.0.1."}},
    };
    for (const Case& c : cases) {
        // A fresh listener per case so the queue never fills.
        StackListener listener;
        TMxIOHandlerSocket handler;
        std::vector<std::string> statuses;
        handler.OnStatus = [&](TObject*, TMxStatus, const AnsiString& AText) {
            statuses.push_back(AText);
        };
        handler.OpenTransport();
        handler.ConnectTransport(c.Host, listener.Port, c.Timeout, 0, 0, 0, "");
        EXPECT_TRUE(handler.IsConnected()) << c.Host << c.Timeout;
        EXPECT_EQ(statuses, c.Statuses) << c.Timeout;
        EXPECT_EQ(handler.SocketBinding()->RemoteAddress, "127.0.0.1");
        EXPECT_EQ(handler.SocketBinding()->RemotePort, listener.Port);
        // The default keeps Nagle on, so no-delay reads back as off.
        EXPECT_FALSE(NoDelay(handler.SocketBinding()));
        // A completed connect can send at once.
        EXPECT_EQ(handler.SendBytes("ok", 2), 2);
    }
}

TEST_F(SocketTest, ConnectBindsTheGivenLocalSide) {
    StackListener listener;
    // busy's port is the top of the range busy.Port - 2 .. busy.Port, so the connect has to take
    // the port one below it.
    StackListener busy; // its port is the range's top
    TMxIOHandlerSocket handler;
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", listener.Port, -1, busy.Port, busy.Port - 2, 0,
                             "127.0.0.1");
    EXPECT_EQ(handler.SocketBinding()->Port, busy.Port - 1);
    EXPECT_EQ(handler.SocketBinding()->IP, "127.0.0.1");
}

TEST_F(SocketTest, RefusedConnectsCarryTheCode) {
    // The listener is destroyed on return, leaving a port where connects are refused.
    const int port = ClosedStackPort();
    for (const int timeout : {-1, 0, 2000}) {
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        try {
            handler.ConnectTransport("127.0.0.1", port, timeout, 0, 0, 0, "");
            ADD_FAILURE() << "no exception at " << timeout;
        } catch (const EMxSocketError& e) {
            EXPECT_EQ(e.LastError, WSAECONNREFUSED) << timeout;
            EXPECT_NE(std::string(e.what()).find("Connection refused."), std::string::npos);
        }
    }
}

TEST_F(SocketTest, TimedConnectGivesUpAndClosesTheHandler) {
    // A listener whose queue is full takes no more connections, so a
    // further connect hangs until its time-out.
    StackListener full(0);
    std::vector<TMxSocket> fillers;
    // Four non-blocking connects fill a queue that holds no more. Non-blocking means each call
    // returns at once instead of waiting for its handshake.
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(Stack().AllocateSocket(MxSockStream, 0));
        Stack().SockSetNonBlocking(fillers.back(), true);
        Stack().SockConnect(fillers.back(), MxAfInet, "127.0.0.1", full.Port);
    }
    // Below one slice the wait is the whole time-out.
    for (const int timeout : {60, 300}) {
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        const auto start = std::chrono::steady_clock::now();
        try {
            handler.ConnectTransport("127.0.0.1", full.Port, timeout, 0, 0, 0, "");
            ADD_FAILURE() << "no exception at " << timeout;
        } catch (const EMxConnectTimeout& e) {
            EXPECT_STREQ(e.what(), "Connect timed out.");
        }
        const auto took = std::chrono::steady_clock::now() - start;
        // The same jitter bound as before. The upper bound allows 2 s more, so a wait rounded up
        // to a slice still passes.
        EXPECT_GE(took, std::chrono::milliseconds(timeout - 10)) << timeout;
        EXPECT_LT(took, std::chrono::milliseconds(timeout + 2000)) << timeout;
        EXPECT_FALSE(handler.IsConnected());
        EXPECT_FALSE(handler.TransportActive());
        // The handler connects again afterwards.
        StackListener open;
        handler.OpenTransport();
        handler.ConnectTransport("127.0.0.1", open.Port, timeout, 0, 0, 0, "");
        EXPECT_TRUE(handler.IsConnected());
    }
    // The fillers are raw sockets outside the fixture's list, so they are closed here.
    for (const TMxSocket filler : fillers) Stack().SockClose(filler);
}

TEST_F(SocketTest, NagleSettingFollowsTheProperty) {
    StackListener listener;
    TMxIOHandlerSocket handler;
    handler.SetUseNagle(false);
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", listener.Port, -1, 0, 0, 0, "");
    EXPECT_TRUE(NoDelay(handler.SocketBinding()));
    handler.SetUseNagle(true);
    EXPECT_FALSE(NoDelay(handler.SocketBinding()));
    // Repeating the value must leave the option unchanged.
    handler.SetUseNagle(true);
    EXPECT_FALSE(NoDelay(handler.SocketBinding()));
    handler.CloseTransport();
    // Closed: the value is kept for the next connect.
    handler.SetUseNagle(false);
    EXPECT_FALSE(handler.UseNagle());
}

TEST_F(SocketTest, InterceptChainOrderAndCircularLinks) {
    TMxConnectionIntercept first, second, third;
    first.SetIntercept(&second);
    second.SetIntercept(&third);
    // third → first and third → second would each close a loop through the chain first → second →
    // third.
    for (TMxConnectionIntercept* loop : {&first, &second}) {
        try {
            third.SetIntercept(loop);
            ADD_FAILURE() << "no exception";
        } catch (const EMxInterceptCircularLink& e) {
            EXPECT_NE(std::string(e.what()).find("TMxConnectionIntercept"), std::string::npos);
        }
    }
    EXPECT_THROW(first.SetIntercept(&first), EMxInterceptCircularLink);
    // The refused links left third at the end of the chain.
    EXPECT_EQ(third.Intercept(), nullptr);

    std::vector<std::string> events;
    // Each event records its intercept's name. The name is captured by value because the lambdas
    // outlive this call.
    auto listen = [&](TMxConnectionIntercept& AIntercept, const std::string& AName) {
        AIntercept.OnConnect = [&events, AName](TObject*) { events.push_back(AName + " connect"); };
        AIntercept.OnDisconnect = [&events, AName](TObject*) {
            events.push_back(AName + " disconnect");
        };
        AIntercept.OnReceive = [&events, AName](TObject*, TStream* AStream) {
            events.push_back(AName + " receive");
            AStream->Seek(0, soEnd);
        };
        AIntercept.OnSend = [&events, AName](TObject*, TStream* AStream) {
            events.push_back(AName + " send");
            AStream->Seek(0, soEnd);
        };
    };
    listen(first, "1");
    listen(second, "2");
    listen(third, "3");
    TComponent connection(nullptr);
    // Connecting through first spreads the connection down to every link.
    first.InterceptConnect(&connection);
    EXPECT_EQ(first.Connection(), &connection);
    EXPECT_EQ(third.Connection(), &connection);
    TMemoryStream buffer;
    buffer.Write("abc", 3);
    first.InterceptReceive(&buffer);
    EXPECT_EQ(buffer.GetPosition(), 0);
    first.InterceptSend(&buffer);
    first.InterceptDisconnect();
    EXPECT_EQ(first.Connection(), nullptr);
    // Receive events run innermost first and send events outermost first. Connect events reach
    // third last and disconnect events reach it first.
    EXPECT_EQ(events, std::vector<std::string>({"1 connect", "2 connect", "3 connect",
                                                "3 receive", "2 receive", "1 receive", "1 send",
                                                "2 send", "3 send", "3 disconnect",
                                                "2 disconnect", "1 disconnect"}));
}

TEST_F(SocketTest, AntiFreezeRunsBetweenWaitSlices) {
    // No instance exists, so nothing is due.
    EXPECT_FALSE(TMxAntiFreezeBase::ShouldProcess());
    {
        CountingAntiFreeze freeze;
        EXPECT_EQ(TMxAntiFreezeBase::Instance(), &freeze);
        EXPECT_TRUE(TMxAntiFreezeBase::ShouldProcess());
        // The defaults include OnlyWhenIdle, so a non-idle call with no override gives no turn.
        TMxAntiFreezeBase::ProcessIfDue(false);
        EXPECT_EQ(freeze.Steps, 0);
        TMxAntiFreezeBase::ProcessIfDue(false, true);
        TMxAntiFreezeBase::ProcessIfDue(true);
        EXPECT_EQ(freeze.Steps, 2);
        freeze.Active = false;
        // Inactive overrides even a forced, idle call.
        TMxAntiFreezeBase::ProcessIfDue(true, true);
        EXPECT_EQ(freeze.Steps, 2);
        freeze.Active = true;

        // A wait longer than the idle time-out runs the idle step.
        freeze.IdleTimeOut = 30;
        StackListener listener;
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        handler.ConnectTransport("127.0.0.1", listener.Port, -1, 0, 0, 0, "");
        EXPECT_FALSE(handler.WaitReadable(100));
        EXPECT_GE(freeze.Steps, 3);
        {
            CountingAntiFreeze newer;
            EXPECT_EQ(TMxAntiFreezeBase::Instance(), &newer);
        }
        EXPECT_EQ(TMxAntiFreezeBase::Instance(), nullptr);
    }
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), nullptr);
}

TEST_F(SocketTest, ConnectWithoutOpeningFirst) {
    StackListener listener;
    TMxIOHandlerSocket handler;
    // No OpenTransport call: the connect must open the transport itself and succeed.
    handler.ConnectTransport("127.0.0.1", listener.Port, -1, 0, 0, 0, "");
    EXPECT_TRUE(handler.IsConnected());
}

TEST_F(SocketTest, ProxySettingsOutliveOrYieldToTheHandler) {
    // Settings owned by another component are referenced and dropped when
    // that component goes; settings without an owner are copied.
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* shared = new TMxSocksInfo(owner.get());
    shared->Host = "proxy.example";
    TMxIOHandlerSocket handler;
    handler.SetSocksInfo(shared);
    EXPECT_EQ(handler.SocksInfo(), shared);
    EXPECT_EQ(shared->IOHandler(), &handler);
    // Destroying the owner frees the settings the handler refers to.
    owner.reset();
    ASSERT_NE(handler.SocksInfo(), nullptr);
    EXPECT_EQ(handler.SocksInfo()->Host, "");

    TMxSocksInfo loose;
    loose.Host = "loose.example";
    handler.SetSocksInfo(&loose);
    EXPECT_NE(handler.SocksInfo(), &loose);
    EXPECT_EQ(handler.SocksInfo()->Host, "loose.example");

    // The settings forget a handler that goes first.
    TComponent keeper(nullptr);
    // kept is owned by keeper, which outlives the handler, so this time the handler is the one
    // that goes first.
    auto* kept = new TMxSocksInfo(&keeper);
    {
        TMxIOHandlerSocket shortLived;
        shortLived.SetSocksInfo(kept);
    }
    // The destroyed handler unlinked itself; the settings keep no pointer to it.
    EXPECT_EQ(kept->IOHandler(), nullptr);
}

TEST_F(SocketTest, InterceptsForgetWhatIsDestroyed) {
    TMxConnectionIntercept first;
    std::vector<std::string> events;
    {
        TMxConnectionIntercept second;
        // If this event ran after second was freed, it would add "second" to events.
        second.OnReceive = [&](TObject*, TStream*) { events.push_back("second"); };
        first.SetIntercept(&second);
    }
    EXPECT_EQ(first.Intercept(), nullptr);
    {
        TComponent connection(nullptr);
        // The connection is destroyed at the end of this block while the intercept still points at
        // it.
        first.InterceptConnect(&connection);
    }
    EXPECT_EQ(first.Connection(), nullptr);
    TMemoryStream buffer;
    first.InterceptReceive(&buffer);
    // first has no next link now, so its receive reaches nothing freed.
    EXPECT_TRUE(events.empty());
}

TEST_F(SocketTest, UnlimitedWaitWithAntiFreezeEndsWhenDataComes) {
    CountingAntiFreeze freeze;
    // 20 ms slices. The sender acts from inside the third turn.
    freeze.IdleTimeOut = 20;
    StackListener listener;
    TMxIOHandlerSocket handler;
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", listener.Port, -1, 0, 0, 0, "");
    TMxSocketHandle served;
    ASSERT_TRUE(served.AcceptFrom(listener.Socket));
    // The data comes while the third idle step runs.
    freeze.OnStep = [&](int AStep) {
        // OnStep gets the turn number. Data sent during turn 3 must end the unlimited wait at the
        // next check.
        if (AStep == 3) served.SendBytes("x", 1);
    };
    EXPECT_TRUE(handler.WaitReadable(MxTimeoutInfinite));
    EXPECT_GE(freeze.Steps, 3);
}

TEST_F(SocketTest, ReconnectAndUnknownHosts) {
    StackListener first, second;
    TMxIOHandlerSocket handler;
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", first.Port, -1, 0, 0, 0, "");
    TMxSocketHandle servedFirst;
    ASSERT_TRUE(servedFirst.AcceptFrom(first.Socket));
    // A second connect replaces the socket; the first peer sees the close.
    handler.ConnectTransport("127.0.0.1", second.Port, -1, 0, 0, 0, "");
    EXPECT_EQ(handler.SocketBinding()->RemotePort, second.Port);
    ASSERT_TRUE(servedFirst.WaitReadable(2000));
    char byte = 0;
    EXPECT_EQ(servedFirst.ReceiveBytes(&byte, 1), 0);

    std::vector<std::string> statuses;
    handler.OnStatus = [&](TObject*, TMxStatus, const AnsiString& AText) {
        statuses.push_back(AText);
    };
    for (const int timeout : {-1, 2000}) {
        statuses.clear();
        try {
            // A name under .invalid never resolves. Both the default and a timed connect must stop
            // after the resolve step.
            handler.ConnectTransport("no-such-host.invalid", 25, timeout, 0, 0, 0, "");
            ADD_FAILURE() << "no exception";
        } catch (const EMxSocketError& e) {
            EXPECT_EQ(e.LastError, WSAHOST_NOT_FOUND);
        }
        // No "Connecting to" text, because the lookup failed first.
        EXPECT_EQ(statuses, std::vector<std::string>({"Resolving hostname no-such-host.invalid."}));
    }
}

TEST_F(SocketTest, AntiFreezeAtDesignTimeAndOffTheMainThread) {
    // A form open in a designer.
    struct DesignedForm : TComponent {
        // Designing is set in the constructor, so an anti-freeze made with this owner is
        // design-time from the start.
        DesignedForm() : TComponent(nullptr) { SetDesigning(true); }
    } form;
    CountingAntiFreeze first(&form);
    // A design-time instance never takes the Instance slot.
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), nullptr); // design-time ones never run
    CountingAntiFreeze running;
    try {
        // A second design-time instance is refused while the first exists, even though a running
        // one was created in between.
        CountingAntiFreeze second(&form);
        ADD_FAILURE() << "no exception";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "Only one TMxAntiFreeze can exist per application.");
    }
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), &running);
    bool elsewhere = true;
    // Off the main thread nothing is due, and even a forced idle call gives the main thread's
    // instance no turn.
    std::thread other([&] {
        elsewhere = TMxAntiFreezeBase::ShouldProcess();
        TMxAntiFreezeBase::ProcessIfDue(true, true);
    });
    other.join();
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(running.Steps, 0);
}

TEST_F(SocketTest, AProxyVersionSendsTheConnectToTheProxy) {
    for (const TSocksVersion version :
         {TSocksVersion::svSocks4, TSocksVersion::svSocks4A, TSocksVersion::svSocks5}) {
        StackListener proxy;
        TMxIOHandlerSocket handler;
        handler.SocksInfo()->Version = version;
        handler.SocksInfo()->Host = "127.0.0.1";
        handler.SocksInfo()->Port = proxy.Port;
        std::vector<std::string> statuses;
        handler.OnStatus = [&](TObject*, TMxStatus, const AnsiString& AText) {
            statuses.push_back(AText);
        };
        // The proxy takes the connection and hangs up at once.
        bool accepted = false;
        // The proxy accepts and then drops the connection at once when served goes out of scope,
        // so the handshake fails.
        std::thread server([&] {
            TMxSocketHandle served;
            accepted = served.AcceptFrom(proxy.Socket);
        });
        handler.OpenTransport();
        EXPECT_THROW(handler.ConnectTransport("192.0.2.7", 25, -1, 0, 0, 0, ""), EMxException);
        server.join();
        EXPECT_TRUE(accepted);
        ASSERT_FALSE(statuses.empty());
        // The first status text names the proxy, not the target.
        EXPECT_EQ(statuses.front(), "Connecting to 127.0.0.1.");
    }
}

TEST_F(SocketTest, CallsOnAHandlerOrHandleWithoutSocket) {
    TMxIOHandlerSocket never;
    EXPECT_THROW(never.WaitReadable(10), EMxConnClosedGracefully);
    // With no socket, the value is only stored.
    never.SetUseNagle(false); // nothing to apply it to yet
    never.CloseTransport();

    TMxSocketHandle handle;
    const int on = 1;
    // Setting an option needs a socket; without one it raises a socket error.
    EXPECT_THROW(handle.SetOption(MxIpProtoTcp, MxTcpNoDelay, &on, sizeof on), EMxSocketError);
    // Closing a handle with no socket does nothing.
    handle.CloseSocketHandle();
    EXPECT_FALSE(handle.HandleAllocated());
}

TEST_F(SocketTest, InterceptAndConnectionMayGoInEitherOrder) {
    StackListener listener;
    TMxConnectionIntercept intercept;
    {
        TMxTCPClient client;
        client.SetIntercept(&intercept);
        client.SetHost("127.0.0.1");
        client.SetPort(listener.Port);
        client.Connect();
        EXPECT_EQ(intercept.Connection(), &client);
    }
    // The destroyed client unlinked itself from the intercept.
    EXPECT_EQ(intercept.Connection(), nullptr);

    TMxTCPClient client;
    {
        TMxConnectionIntercept shortLived;
        client.SetIntercept(&shortLived);
        client.SetHost("127.0.0.1");
        client.SetPort(listener.Port);
        client.Connect();
    }
    // The freed intercept unlinked itself from the client.
    EXPECT_EQ(client.Intercept(), nullptr);
    // The Disconnect after that must not reach the freed intercept.
    client.Disconnect();
}

TEST_F(SocketTest, ConnectRefusesALocalSideItCannotTake) {
    StackListener listener;
    StackListener busy;
    struct Case {
        std::string Name;
        int Port;
        std::string IP;
        // A case with code 0 expects EMxCouldNotBindSocket; any other code is the socket error
        // code the case expects.
        int Code; // 0: EMxCouldNotBindSocket
    };
    const std::vector<Case> cases = {
        {"busy port", busy.Port, "127.0.0.1", 0},
        {"foreign address", 0, "192.0.2.1", 10049},
    };
    for (const Case& c : cases) {
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        try {
            // The local port and address come from the case: a busy port, or an address that is
            // not local to this host.
            handler.ConnectTransport("127.0.0.1", listener.Port, -1, 0, 0, c.Port, c.IP);
            ADD_FAILURE() << "no exception for " << c.Name;
        } catch (const EMxCouldNotBindSocket& e) {
            EXPECT_EQ(c.Code, 0) << c.Name;
            EXPECT_STREQ(e.what(), "Could not bind socket. Address and port are already in use.");
        } catch (const EMxSocketError& e) {
            EXPECT_EQ(e.LastError, c.Code) << c.Name;
        }
    }
}

// --- socket handles ---

TEST(MxSocketHandle, BindingErrorsNameTheirPorts) {
    StackKeeper keep;
    StackListener taken;
    TMxSocketHandle handle;
    handle.AllocateHandle(MxSockStream, 0);
    handle.IP = "127.0.0.1";
    handle.Port = taken.Port;
    // MessageOf runs the call and returns the message of the exception type it is given.
    EXPECT_EQ(MessageOf<EMxCouldNotBindSocket>([&] { handle.BindLocal(); }),
              "Could not bind socket. Address and port are already in use.");
    handle.Port = 0;
    handle.ClientPortMin = 1030;
    handle.ClientPortMax = 1024;
    EXPECT_EQ(MessageOf<EMxInvalidPortRange>([&] { handle.BindLocal(); }),
              "Invalid Port Range (1030 - 1024)");
    // Both ends are the busy port, so the range has nothing free.
    handle.ClientPortMin = taken.Port;
    handle.ClientPortMax = taken.Port;
    EXPECT_EQ(MessageOf<EMxCanNotBindPortInRange>([&] { handle.BindLocal(); }),
              "Can not bind in port range (" + std::to_string(taken.Port) + " - " +
                  std::to_string(taken.Port) + ")");
}

TEST(MxSocketHandle, PortRangeTakesTheHighestFreePort) {
    StackKeeper keep;
    StackListener blocker;
    // The range ends on a port in use, so the one below it is taken.
    const int top = blocker.Port;
    TMxSocketHandle handle;
    handle.AllocateHandle(MxSockStream, 0);
    handle.IP = "127.0.0.1";
    handle.ClientPortMin = top - 3;
    handle.ClientPortMax = top;
    handle.BindLocal();
    // The top is busy, so the port chosen lies in top - 3 .. top - 1.
    EXPECT_LT(handle.Port, top);
    EXPECT_GE(handle.Port, top - 3);
    int family = 0, port = 0;
    AnsiString ip;
    // The stack's own view of the socket must agree with the port the handle recorded.
    Stack().SockLocalName(handle.Handle(), family, ip, port);
    EXPECT_EQ(port, handle.Port);
}

TEST(MxSocketHandle, ConnectRefreshesBothSidesAndTransfers) {
    StackKeeper keep;
    StackListener listener;
    TMxSocketHandle client;
    EXPECT_EQ(MessageOf<EMxConnClosedGracefully>([&] { client.WaitReadable(0); }),
              "Connection Closed Gracefully.");
    // The helper is expected to fill both the local and the remote side of the handle.
    ASSERT_EQ(ConnectToLoopback(client, listener.Port), 0);
    EXPECT_EQ(client.IP, "127.0.0.1");
    EXPECT_NE(client.Port, 0);
    EXPECT_EQ(client.RemotePort, listener.Port);

    TMxSocketHandle server;
    ASSERT_TRUE(server.AcceptFrom(listener.Socket));
    EXPECT_EQ(server.RemotePort, client.Port);
    EXPECT_EQ(server.Port, listener.Port);
    // A zero wait returns at once; nothing has been sent yet.
    EXPECT_FALSE(server.WaitReadable(0));
    EXPECT_EQ(client.SendBytes("abc", 3), 3);
    EXPECT_TRUE(server.WaitReadable(2000));
    char buffer[4] = {};
    EXPECT_EQ(server.ReceiveBytes(buffer, 4), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");

    // Closing stops the sends first: the peer reads its end.
    client.CloseSocketHandle();
    EXPECT_FALSE(client.SocketOpen());
    EXPECT_TRUE(server.WaitReadable(2000));
    EXPECT_EQ(server.ReceiveBytes(buffer, 4), 0);

    TMxSocketHandle copy;
    copy.Assign(&server);
    EXPECT_EQ(copy.IP, server.IP);
    EXPECT_EQ(copy.Port, server.Port);
    EXPECT_EQ(copy.RemoteAddress, server.RemoteAddress);
    EXPECT_EQ(copy.RemotePort, server.RemotePort);
    EXPECT_FALSE(copy.HandleAllocated());

    server.ResetHandle(false);
    // Passing false keeps the local Port even though the socket is gone. The default call below
    // clears Port too.
    EXPECT_FALSE(server.HandleAllocated());
    EXPECT_EQ(server.Port, listener.Port);
    EXPECT_TRUE(server.RemoteAddress.empty());
    server.ResetHandle();
    EXPECT_EQ(server.Port, 0);
}

TEST(MxSocketHandle, AllocatingAgainClosesTheOldSocket) {
    StackKeeper keep;
    StackListener listener;
    TMxSocketHandle client;
    ASSERT_EQ(ConnectToLoopback(client, listener.Port), 0);
    TMxSocketHandle server;
    ASSERT_TRUE(server.AcceptFrom(listener.Socket));
    client.AllocateHandle(MxSockStream, 0);
    EXPECT_TRUE(client.HandleAllocated());
    // Allocating again drops the remote side along with the old socket.
    EXPECT_TRUE(client.RemoteAddress.empty());
    // The old connection is gone: the peer reads its end.
    ASSERT_TRUE(server.WaitReadable(2000));
    char c;
    // At most 0: either a clean end of stream or an error, since the old socket was closed under a
    // live connection.
    EXPECT_LE(server.ReceiveBytes(&c, 1), 0);
}

// --- the plain socket handler ---

namespace {

struct StatusLog {
    // Each entry is the status kind and its text, so tests can check both.
    std::vector<std::pair<TMxStatus, std::string>> Entries;
    void Attach(TMxComponent& AComponent) {
        // The lambda captures this, so the log must outlive any status events the component
        // raises.
        AComponent.OnStatus = [this](TObject*, TMxStatus AStatus, const AnsiString& AText) {
            Entries.emplace_back(AStatus, AText.c_str());
        };
    }
};

int NoDelayOf(TMxIOHandlerSocket& AHandler) {
    int value = -1;
    int length = sizeof value;
    Stack().SockGetOption(AHandler.SocketBinding()->Handle(), MxIpProtoTcp, MxTcpNoDelay, &value,
                          length);
    // Returns the raw option value, which is 0 when Nagle is on.
    return value;
}

} // namespace

TEST(MxIOHandlerSocket, UnconnectedTransfersRaiseDisconnected) {
    TMxIOHandlerSocket handler;
    EXPECT_FALSE(handler.IsConnected());
    EXPECT_FALSE(handler.TransportActive());
    char c = 0;
    EXPECT_EQ(MessageOf<EMxClosedSocket>([&] { handler.ReceiveBytes(&c, 1); }), "Disconnected.");
    EXPECT_EQ(MessageOf<EMxClosedSocket>([&] { handler.SendBytes(&c, 1); }), "Disconnected.");
    handler.OpenTransport();
    EXPECT_TRUE(handler.TransportActive());
    EXPECT_NE(handler.SocketBinding(), nullptr);
    EXPECT_FALSE(handler.IsConnected());
    // Still refused after OpenTransport, because there is no connection yet.
    EXPECT_EQ(MessageOf<EMxClosedSocket>([&] { handler.SendBytes(&c, 1); }), "Disconnected.");
    handler.CloseTransport();
    EXPECT_FALSE(handler.TransportActive());
}

TEST(MxIOHandlerSocket, ConnectReportsItsStepsAndAppliesNagle) {
    StackKeeper keep;
    StackListener listener;
    struct Case {
        const char* Host;
        int Timeout;
        bool Resolves;
    };
    for (const Case c : {Case{"127.0.0.1", 0, false}, Case{"localhost", -1, true},
                         Case{"LOCALHOST", 2000, true}}) {
        SCOPED_TRACE(c.Host);
        TMxIOHandlerSocket handler;
        StatusLog log;
        log.Attach(handler);
        handler.OpenTransport();
        handler.ConnectTransport(c.Host, listener.Port, c.Timeout, 0, 0, 0, "");
        EXPECT_TRUE(handler.IsConnected());
        std::vector<std::pair<TMxStatus, std::string>> want;
        if (c.Resolves)
            want.emplace_back(TMxStatus::stResolving,
                              std::string("Resolving hostname ") + c.Host + ".");
        want.emplace_back(TMxStatus::stConnecting, "Connecting to 127.0.0.1.");
        EXPECT_EQ(log.Entries, want);
        EXPECT_EQ(handler.SocketBinding()->RemotePort, listener.Port);
        // Default: Nagle on, so no-delay is 0. The next two calls switch it off and on again on
        // the live socket.
        EXPECT_EQ(NoDelayOf(handler), 0);
        handler.SetUseNagle(false);
        EXPECT_NE(NoDelayOf(handler), 0);
        handler.SetUseNagle(true);
        EXPECT_EQ(NoDelayOf(handler), 0);
        TMxSocketHandle accepted;
        // Accepted after the option changes, to show the connection still carries data.
        ASSERT_TRUE(accepted.AcceptFrom(listener.Socket));
        EXPECT_EQ(handler.SendBytes("x", 1), 1);
        ASSERT_TRUE(accepted.WaitReadable(2000));
        char c1 = 0;
        EXPECT_EQ(accepted.ReceiveBytes(&c1, 1), 1);
        handler.CloseTransport();
        EXPECT_FALSE(handler.IsConnected());
    }
}

TEST(MxIOHandlerSocket, NagleOffBeforeTheConnectIsApplied) {
    StackKeeper keep;
    StackListener listener;
    TMxIOHandlerSocket handler;
    handler.SetUseNagle(false);
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", listener.Port, 0, 0, 0, 0, "");
    // Set before OpenTransport, and still applied by the connect.
    EXPECT_NE(NoDelayOf(handler), 0);
}

TEST(MxIOHandlerSocket, BoundPortAndIpAreUsed) {
    StackKeeper keep;
    StackListener listener;
    // A free port used as the local side of the connect.
    const int local = ClosedPort();
    TMxIOHandlerSocket handler;
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", listener.Port, 0, 0, 0, local, "127.0.0.1");
    EXPECT_EQ(handler.SocketBinding()->Port, local);
    EXPECT_EQ(handler.SocketBinding()->IP, "127.0.0.1");
}

TEST(MxIOHandlerSocket, RefusedConnectsRaiseTheSocketError) {
    StackKeeper keep;
    const int port = ClosedPort();
    // 50 ms is included with the other modes; the refusal arrives before any of these limits.
    for (int timeout : {0, -1, 2000, 50}) {
        SCOPED_TRACE(timeout);
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        try {
            handler.ConnectTransport("127.0.0.1", port, timeout, 0, 0, 0, "");
            ADD_FAILURE() << "no exception";
        } catch (const EMxSocketError& e) {
            EXPECT_EQ(e.LastError, 10061);
            EXPECT_EQ(std::string(e.Message.c_str()),
                      "Socket Error # 10061\r\nConnection refused.");
        }
    }
}

namespace {

// A listener whose queue is full: it drops further connection requests, so
// a connect to it neither succeeds nor fails.
struct HangingPeer {
    // Backlog 0. The fillers below take every slot it has.
    StackListener Full{0};
    std::vector<std::unique_ptr<TMxSocketHandle>> Fillers;
    HangingPeer() {
        for (int i = 0; i < 4; ++i) {
            auto h = std::make_unique<TMxSocketHandle>();
            h->AllocateHandle(MxSockStream, 0);
            // Non-blocking, so each filler's ConnectPeer returns at once instead of waiting for a
            // handshake that may never come.
            Stack().SockSetNonBlocking(h->Handle(), true);
            h->SetPeer("127.0.0.1", Full.Port);
            h->ConnectPeer(MxAfInet);
            Fillers.push_back(std::move(h));
        }
    }
};

} // namespace

TEST(MxIOHandlerSocket, ConnectThatHangsTimesOutAndClosesTheHandler) {
    StackKeeper keep;
    HangingPeer peer;
    StackListener& listener = peer.Full;
    TMxIOHandlerSocket handler;
    handler.OpenTransport();
    // 300 ms limit on the hanging connect.
    EXPECT_EQ(MessageOf<EMxConnectTimeout>([&] {
                  handler.ConnectTransport("127.0.0.1", listener.Port, 300, 0, 0, 0, "");
              }),
              "Connect timed out.");
    EXPECT_FALSE(handler.IsConnected());
    // The time-out also closes the transport.
    EXPECT_FALSE(handler.TransportActive());
}

TEST(MxIOHandlerSocket, CallsBeforeTheTransportIsOpenDoNotCrash) {
    StackKeeper keep;
    StackListener listener;
    {
        TMxIOHandlerSocket handler;
        // A never-opened handler raises on a wait; the base exception type is all that is checked.
        EXPECT_THROW(handler.WaitReadable(0), EMxException);
        handler.SetUseNagle(false);
        handler.CloseTransport();
        EXPECT_FALSE(handler.IsConnected());
    }
    TMxIOHandlerSocket handler;
    // A connect without OpenTransport may either succeed or raise a mail error. It must only be
    // consistent with IsConnected afterwards.
    try {
        handler.ConnectTransport("127.0.0.1", listener.Port, 0, 0, 0, 0, "");
        EXPECT_TRUE(handler.IsConnected());
    } catch (const EMxException&) {
        EXPECT_FALSE(handler.IsConnected());
    }
}

TEST(MxIOHandlerSocket, PortsOutsideTheirRangeAreRefused) {
    StackKeeper keep;
    StackListener listener;
    struct Case {
        int Port, BoundPort, Min, Max;
    };
    // listener.Port + 65536 would land on the real listener if it were cut to 16 bits. For
    // example, 50000 + 65536 = 115536 would wrap back to 50000 and connect. The other cases are a
    // negative target, local ports 67536 and -3, and two ranges outside 0..65535.
    for (const Case c : {Case{listener.Port + 65536, 0, 0, 0}, Case{-1, 0, 0, 0},
                         Case{listener.Port, 65536 + 2000, 0, 0},
                         Case{listener.Port, -3, 0, 0},
                         Case{listener.Port, 0, 65530, 65540},
                         Case{listener.Port, 0, -10, -5}}) {
        SCOPED_TRACE(std::to_string(c.Port) + " " + std::to_string(c.BoundPort) + " " +
                     std::to_string(c.Min) + "-" + std::to_string(c.Max));
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        // The range is passed maximum first, then minimum.
        EXPECT_THROW(
            handler.ConnectTransport("127.0.0.1", c.Port, 0, c.Max, c.Min, c.BoundPort, ""),
            EMxException);
    }
}

TEST(MxIOHandlerSocket, UnlimitedTimedConnectAndFreeingClosesTheSocket) {
    StackKeeper keep;
    StackListener listener;
    auto handler = std::make_unique<TMxIOHandlerSocket>();
    handler->OpenTransport();
    // Unlimited time-out on a listener with room: the connect completes normally.
    handler->ConnectTransport("127.0.0.1", listener.Port, MxTimeoutInfinite, 0, 0, 0, "");
    ASSERT_TRUE(handler->IsConnected());
    TMxSocketHandle accepted;
    ASSERT_TRUE(accepted.AcceptFrom(listener.Socket));
    // Freeing the handler must close its socket so the peer reads end of stream.
    handler.reset();
    ASSERT_TRUE(accepted.WaitReadable(2000));
    char c;
    EXPECT_EQ(accepted.ReceiveBytes(&c, 1), 0);
}

TEST(MxSocketHandle, ClosedOrBadSocketsGiveErrorsNotCrashes) {
    StackKeeper keep;
    TMxSocketHandle handle;
    const TMxSocket s = Stack().AllocateSocket(MxSockStream, 0);
    Stack().SockClose(s);
    // A number that is already closed gives false, not an exception.
    EXPECT_FALSE(handle.AcceptFrom(s));
    char buffer[4];
    handle.AllocateHandle(MxSockStream, 0);
    // A negative length fails as a bad argument instead of overrunning.
    EXPECT_EQ(handle.ReceiveBytes(buffer, -1), -1);
    EXPECT_EQ(Stack().SockLastError(), 10022);
    EXPECT_EQ(handle.SendBytes(buffer, -1), -1);
    EXPECT_EQ(Stack().SockLastError(), 10022);
    // Not an address: ConnectPeer may either return -1 or raise a mail error.
    handle.SetPeer("not-an-address", 25);
    bool failed = false;
    try {
        failed = handle.ConnectPeer(MxAfInet) == -1;
    } catch (const EMxException&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    // An address with five parts is rejected when it is converted.
    EXPECT_THROW(Stack().AddressTextToNumber("1.2.3.4.5"), EMxInvalidIPAddress);
}

TEST(MxIOHandlerSocket, WithAProxyTheConnectGoesToTheProxy) {
    StackKeeper keep;
    StackListener proxy;
    StackListener target;
    TMxIOHandlerSocket handler;
    handler.SocksInfo()->Version = TSocksVersion::svSocks5;
    handler.SocksInfo()->Host = "127.0.0.1";
    handler.SocksInfo()->Port = proxy.Port;
    // The proxy never answers, so the handshake fails after its 200 ms reply time-out.
    handler.SocksInfo()->ReplyTimeout = 200;
    handler.OpenTransport();
    // The proxy stays silent, so the handshake fails; the connection went
    // to the proxy, and nothing reached the target.
    EXPECT_THROW(handler.ConnectTransport("127.0.0.1", target.Port, 0, 0, 0, 0, ""),
                 EMxSocksError);
    TMxSocketHandle atProxy;
    ASSERT_TRUE(atProxy.AcceptFrom(proxy.Socket));
    // The connection queued at the proxy comes from the handler's local port.
    EXPECT_EQ(atProxy.RemotePort, handler.SocketBinding()->Port);
    auto list = CreateSocketList();
    list->AddSocket(target.Socket);
    // A zero-wait select on the target listener finds nothing pending, so no connection reached
    // the target.
    EXPECT_EQ(Stack().SockSelect(list.get(), nullptr, nullptr, 0), 0);
}

TEST(MxIOHandlerSocket, SocksSettingsAreReferencedOrCopied) {
    TMxIOHandlerSocket handler;
    TMxSocksInfo* made = handler.SocksInfo();
    ASSERT_NE(made, nullptr);
    // The handler's own settings point back at it from the start.
    EXPECT_EQ(made->IOHandler(), &handler);

    TMxSocksInfo loose;
    loose.Host = "proxy.example";
    handler.SetSocksInfo(&loose);
    EXPECT_NE(handler.SocksInfo(), &loose);
    EXPECT_EQ(handler.SocksInfo()->Host, "proxy.example");
    EXPECT_EQ(handler.SocksInfo()->IOHandler(), &handler);

    TComponent owner(nullptr);
    auto* owned = new TMxSocksInfo(&owner);
    handler.SetSocksInfo(owned);
    EXPECT_EQ(handler.SocksInfo(), owned);
    EXPECT_EQ(owned->IOHandler(), &handler);
    // Deleted directly, not through its owner. The handler must still drop it and hold settings of
    // its own.
    delete owned;
    TMxSocksInfo* after = handler.SocksInfo();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, owned);
}

TEST(MxIOHandlerSocket, ServerHandlerAcceptsNothing) {
    TMxServerIOHandler server;
    server.Init();
    EXPECT_EQ(server.Accept(MxInvalidSocket), nullptr);
}

// --- intercepts ---

// Receives run the rest of the chain before this intercept's event, sends
// run this intercept's event first; the stream is rewound after the event
// either way, and connect and disconnect reach every link.
TEST(MxIntercept, ChainOrderAndRewinds) {
    TMxConnectionIntercept first, second;
    first.SetIntercept(&second);
    std::vector<std::string> calls;
    TComponent connection(nullptr);
    for (auto* i : {&first, &second}) {
        const std::string name = i == &first ? "first" : "second";
        i->OnConnect = [&calls, name](TObject*) { calls.push_back(name + " connect"); };
        i->OnDisconnect = [&calls, name](TObject*) { calls.push_back(name + " disconnect"); };
        i->OnReceive = [&calls, name](TObject*, TStream* s) {
            calls.push_back(name + " receive@" + std::to_string(s->GetPosition()));
            s->Seek(0, soEnd);
        };
        i->OnSend = [&calls, name](TObject*, TStream* s) {
            calls.push_back(name + " send@" + std::to_string(s->GetPosition()));
            s->Seek(0, soEnd);
        };
    }
    TMemoryStream stream;
    // The write leaves the position at 4, which is the position the first receive event sees.
    stream.Write("data", 4);
    first.InterceptConnect(&connection);
    EXPECT_EQ(first.Connection(), &connection);
    EXPECT_EQ(second.Connection(), &connection);
    // The receive runs second's event at 4, then rewinds before first's event runs at 0; the final
    // rewind leaves the position at 0.
    first.InterceptReceive(&stream);
    EXPECT_EQ(stream.GetPosition(), 0);
    // Moves back to the end, so the send starts at 4: first sees @4, and second sees @0 after the
    // rewind.
    stream.Seek(0, soEnd);
    first.InterceptSend(&stream);
    EXPECT_EQ(stream.GetPosition(), 0);
    first.InterceptDisconnect();
    EXPECT_EQ(first.Connection(), nullptr);
    // Disconnect clears the connection on every link, not just first.
    EXPECT_EQ(second.Connection(), nullptr);
    const std::vector<std::string> want = {
        "first connect",    "second connect",    "second receive@4", "first receive@0",
        "first send@4",     "second send@0",     "second disconnect", "first disconnect"};
    EXPECT_EQ(calls, want);
}

TEST(MxIntercept, FreedNextInterceptIsForgotten) {
    TMxConnectionIntercept first;
    auto* next = new TMxConnectionIntercept;
    first.SetIntercept(next);
    // Freed while still linked. first must forget it, and a send must not reach it.
    delete next;
    EXPECT_EQ(first.Intercept(), nullptr);
    TMemoryStream stream;
    first.InterceptSend(&stream);
}

// --- anti-freeze ---

namespace {

// A form being designed.
struct DesignOwner : TComponent {
    DesignOwner() : TComponent(nullptr) {}
    // Designing is switched on after construction, so the owner starts out as a normal component.
    void Design() { SetDesigning(true); }
};

} // namespace

TEST(MxAntiFreeze, IdleStepRunsOnlyWhenDue) {
    EXPECT_FALSE(TMxAntiFreezeBase::ShouldProcess());
    // No instance exists, so the forced call does nothing.
    TMxAntiFreezeBase::ProcessIfDue(true, true); // nothing to run, no crash
    CountingAntiFreeze freeze;
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), &freeze);
    EXPECT_TRUE(freeze.Active);
    EXPECT_TRUE(freeze.ApplicationHasPriority);
    // The defaults are: active, application priority, 250 ms idle time-out, turns only when idle.
    EXPECT_EQ(freeze.IdleTimeOut, 250);
    EXPECT_TRUE(freeze.OnlyWhenIdle);
    EXPECT_TRUE(TMxAntiFreezeBase::ShouldProcess());
    struct Case {
        bool Active, OnlyWhenIdle, Idle, Override;
        int Runs;
    };
    // The fields are Active, OnlyWhenIdle, the idle flag, the override flag, and the expected
    // number of turns. A turn needs Active, and then either the idle flag, the override, or
    // OnlyWhenIdle switched off; the fifth row shows that Active false wins over everything else.
    const std::vector<Case> cases = {
        {true, true, false, false, 0}, {true, true, true, false, 1},
        {true, true, false, true, 1},  {true, false, false, false, 1},
        {false, false, true, true, 0},
    };
    for (const auto& c : cases) {
        freeze.Active = c.Active;
        freeze.OnlyWhenIdle = c.OnlyWhenIdle;
        freeze.Steps = 0;
        TMxAntiFreezeBase::ProcessIfDue(c.Idle, c.Override);
        EXPECT_EQ(freeze.Steps, c.Runs) << c.Active << c.OnlyWhenIdle << c.Idle << c.Override;
    }
    // Reset so the newer instance below starts from a known state.
    freeze.Active = true;
    {
        CountingAntiFreeze newer;
        EXPECT_EQ(TMxAntiFreezeBase::Instance(), &newer);
    }
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), nullptr);
}

TEST(MxAntiFreeze, SecondInstanceAtDesignTimeIsRefused) {
    CountingAntiFreeze first;
    DesignOwner designer;
    designer.Design();
    // The refused instance never exists, so first keeps the slot.
    EXPECT_EQ(MessageOf<EMxException>([&] { CountingAntiFreeze second(&designer); }),
              "Only one TMxAntiFreeze can exist per application.");
    EXPECT_EQ(TMxAntiFreezeBase::Instance(), &first);
}

TEST(MxAntiFreeze, WaitsStillAnswerWithAnAntiFreeze) {
    StackKeeper keep;
    // With an anti-freeze in use, a wait is cut into idle slices; data that
    // is there is still seen, and a connect still completes.
    CountingAntiFreeze freeze;
    freeze.IdleTimeOut = 20;
    StackListener listener;
    TMxIOHandlerSocket handler;
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", listener.Port, -1, 0, 0, 0, "");
    ASSERT_TRUE(handler.IsConnected());
    TMxSocketHandle accepted;
    ASSERT_TRUE(accepted.AcceptFrom(listener.Socket));
    // 60 ms with 20 ms slices: at least one turn, and no data yet.
    EXPECT_FALSE(handler.WaitReadable(60));
    EXPECT_GT(freeze.Steps, 0);
    EXPECT_EQ(accepted.SendBytes("y", 1), 1);
    EXPECT_TRUE(handler.WaitReadable(2000));
    // Data is already waiting, so the unlimited wait returns at once.
    EXPECT_TRUE(handler.WaitReadable(MxTimeoutInfinite));
    bool elsewhere = true;
    // The instance is alive, but a thread other than the main one is never due.
    std::thread([&] { elsewhere = TMxAntiFreezeBase::ShouldProcess(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST(MxSocketHandle, AClosedHandleNeverTouchesTheNextSocketOfTheSameNumber) {
    StackKeeper keep;
    StackListener listener;
    struct Step {
        const char* Name;
        std::function<void(TMxSocketHandle&)> Run;
    };
    // Each step is run on a handle whose socket is already closed. None of them may close or use
    // the socket that has since been given the same number.
    const std::vector<Step> steps = {
        {"close again", [](TMxSocketHandle& h) { h.CloseSocketHandle(); }},
        {"allocate", [](TMxSocketHandle& h) { h.AllocateHandle(MxSockStream, 0); }},
        {"wait", [](TMxSocketHandle& h) { try { h.WaitReadable(0); } catch (const EMxException&) {} }},
        {"free", [](TMxSocketHandle& h) { delete &h; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        auto* handle = new TMxSocketHandle;
        handle->AllocateHandle(MxSockStream, 0);
        const TMxSocket old = handle->Handle();
        handle->CloseSocketHandle();
        // The system hands the same number to the next socket.
        const TMxSocket other = Stack().AllocateSocket(MxSockStream, 0);
        // The test relies on the stack reusing the freed number for the next socket; it stops here
        // if that does not happen.
        ASSERT_EQ(other, old);
        step.Run(*handle);
        // The "free" step has already deleted the handle.
        if (std::string(step.Name) != "free") delete handle;
        // The other socket is still open and works.
        EXPECT_EQ(Stack().SockConnect(other, MxAfInet, "127.0.0.1", listener.Port), 0);
        AnsiString ip;
        int port = 0;
        const TMxSocket accepted = Stack().SockAccept(listener.Socket, ip, port);
        EXPECT_NE(accepted, MxInvalidSocket);
        Stack().SockClose(accepted);
        Stack().SockClose(other);
    }
}

TEST(MxIOHandlerSocket, ReopeningStartsFromAFreshBinding) {
    StackKeeper keep;
    StackListener listener;
    TMxIOHandlerSocket handler;
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", listener.Port, 0, 0, 0, 0, "");
    TMxSocketHandle accepted;
    ASSERT_TRUE(accepted.AcceptFrom(listener.Socket));
    TMxSocketHandle* binding = handler.SocketBinding();
    // Reopening keeps the same binding object but clears every field of it.
    handler.OpenTransport();
    EXPECT_EQ(handler.SocketBinding(), binding);
    EXPECT_FALSE(handler.IsConnected());
    EXPECT_EQ(binding->Port, 0);
    EXPECT_TRUE(binding->IP.empty());
    EXPECT_TRUE(binding->RemoteAddress.empty());
    EXPECT_EQ(binding->RemotePort, 0);
    // The socket it forgot is not left open behind it.
    ASSERT_TRUE(accepted.WaitReadable(2000));
    char c;
    EXPECT_EQ(accepted.ReceiveBytes(&c, 1), 0);
}

TEST(MxIOHandlerSocket, NagleChangeAfterCloseTouchesNoOtherSocket) {
    StackKeeper keep;
    StackListener listener;
    TMxIOHandlerSocket handler;
    handler.OpenTransport();
    handler.ConnectTransport("127.0.0.1", listener.Port, 0, 0, 0, 0, "");
    const TMxSocket old = handler.SocketBinding()->Handle();
    handler.CloseTransport();
    const TMxSocket other = Stack().AllocateSocket(MxSockStream, 0);
    // The closed handler's old number now belongs to another socket.
    ASSERT_EQ(other, old);
    // With no socket of its own, the change is only stored. It must not reach the socket that
    // reused the number.
    EXPECT_NO_THROW(handler.SetUseNagle(false));
    int value = -1;
    int length = sizeof value;
    Stack().SockGetOption(other, MxIpProtoTcp, MxTcpNoDelay, &value, length);
    // 0 means the other socket's no-delay option was left alone.
    EXPECT_EQ(value, 0);
    Stack().SockClose(other);
}

TEST(MxIntercept, FreedConnectionIsForgotten) {
    TMxConnectionIntercept intercept;
    auto* connection = new TComponent(nullptr);
    intercept.InterceptConnect(connection);
    EXPECT_EQ(intercept.Connection(), connection);
    delete connection;
    // The freed connection unlinks itself from the intercept.
    EXPECT_EQ(intercept.Connection(), nullptr);
    // A disconnect after that must not reach the freed connection.
    intercept.InterceptDisconnect();
}

TEST(MxIOHandlerSocket, BadHostsAndBoundAddressesRaise) {
    StackKeeper keep;
    StackListener listener;
    struct Case {
        const char* Host;
        const char* BoundIP;
        // 11001 is expected for the unknown name and 10049 for the non-local bound address. The
        // empty host and the malformed bound address only need some mail error.
        int Code; // the socket error expected, 0 for any mail error
    };
    for (const Case c : {Case{"no-such-host.invalid", "", 11001}, Case{"", "", 0},
                         Case{"127.0.0.1", "192.0.2.77", 10049},
                         Case{"127.0.0.1", "abc", 0}}) {
        SCOPED_TRACE(std::string(c.Host) + " / " + c.BoundIP);
        TMxIOHandlerSocket handler;
        handler.OpenTransport();
        try {
            handler.ConnectTransport(c.Host, listener.Port, 0, 0, 0, 0, c.BoundIP);
            ADD_FAILURE() << "no exception";
        } catch (const EMxSocketError& e) {
            // A case with code 0 accepts any socket error code.
            if (c.Code) EXPECT_EQ(e.LastError, c.Code);
        } catch (const EMxException& e) {
            EXPECT_EQ(c.Code, 0) << e.Message;
        }
    }
}

TEST(MxAntiFreeze, TimedConnectRunsIdleStepsWhileItWaits) {
    StackKeeper keep;
    CountingAntiFreeze freeze;
    freeze.IdleTimeOut = 20;
    HangingPeer peer;
    TMxIOHandlerSocket handler;
    handler.OpenTransport();
    // With 20 ms slices, the 200 ms wait of the hanging connect must give more than two turns.
    EXPECT_THROW(handler.ConnectTransport("127.0.0.1", peer.Full.Port, 200, 0, 0, 0, ""),
                 EMxConnectTimeout);
    EXPECT_GT(freeze.Steps, 2);
    EXPECT_FALSE(handler.IsConnected());
}

TEST(MxIOHandlerSocket, SharedProxySettingsHandshakeOverTheConnectingHandler) {
    StackKeeper keep;
    // One round keeps a second handler linked to the same settings and the other frees it first.
    // In both rounds the connecting handler must do its own handshake.
    for (const bool freeOther : {false, true}) {
        SCOPED_TRACE(freeOther ? "other handler freed" : "other handler alive");
        StackListener proxy;
        TComponent owner(nullptr);
        auto* settings = new TMxSocksInfo(&owner);
        settings->Version = TSocksVersion::svSocks5;
        settings->Host = "127.0.0.1";
        settings->Port = proxy.Port;
        settings->ReplyTimeout = 200;
        TMxIOHandlerSocket handler;
        handler.SetSocksInfo(settings);
        auto other = std::make_unique<TMxIOHandlerSocket>();
        // A second handler shares the settings, so they now serve two handlers.
        other->SetSocksInfo(settings);
        if (freeOther) other.reset();
        handler.OpenTransport();
        // The silent proxy fails the handshake; the greeting went out over
        // this handler's own connection.
        EXPECT_THROW(handler.ConnectTransport("127.0.0.1", 25, 0, 0, 0, 0, ""), EMxSocksError);
        TMxSocketHandle atProxy;
        ASSERT_TRUE(atProxy.AcceptFrom(proxy.Socket));
        ASSERT_TRUE(atProxy.WaitReadable(2000));
        char greeting[8];
        EXPECT_GT(atProxy.ReceiveBytes(greeting, sizeof greeting), 0);
        // The first byte read at the proxy is expected to be 5 for these svSocks5 settings.
        EXPECT_EQ(greeting[0], 5);
    }
}

TEST(MxIntercept, RelinkingAndUnlinking) {
    TMxConnectionIntercept intercept, next;
    intercept.SetIntercept(&next);
    // Linking to the same next intercept twice is allowed.
    intercept.SetIntercept(&next);
    // nullptr removes the link.
    intercept.SetIntercept(nullptr);
    EXPECT_EQ(intercept.Intercept(), nullptr);
}

TEST(MxSocketHandle, AcceptingIntoAnOpenHandleClosesItsOldSocket) {
    StackKeeper keep;
    StackListener listener;
    TMxSocketHandle client;
    ASSERT_EQ(ConnectToLoopback(client, listener.Port), 0);
    TMxSocketHandle server;
    ASSERT_TRUE(server.AcceptFrom(listener.Socket));
    TMxSocketHandle second;
    ASSERT_EQ(ConnectToLoopback(second, listener.Port), 0);
    // Accepting into a handle that already holds a socket must close that socket first.
    ASSERT_TRUE(server.AcceptFrom(listener.Socket));
    EXPECT_EQ(server.RemotePort, second.Port);
    ASSERT_TRUE(client.WaitReadable(2000));
    char c;
    // The first client sees end of stream, because its server side was closed by the second
    // accept.
    EXPECT_EQ(client.ReceiveBytes(&c, 1), 0);
}

TEST(MxIOHandlerSocket, APassedDeadlineEndsABlockingConnectAtOnce) {
    StackKeeper keep;
    HangingPeer peer;
    for (int timeout : {0, -1, 5000}) {
        SCOPED_TRACE(timeout);
        TMxIOHandlerSocket handler;
        // The deadline is 100 ms away and caps every connect, even 0 and -1, which have no
        // time-out of their own.
        handler.SetDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
        handler.OpenTransport();
        // Without the deadline, 0 and -1 would wait until the system gives up.
        EXPECT_THROW(handler.ConnectTransport("127.0.0.1", peer.Full.Port, timeout, 0, 0, 0, ""),
                     EMxConnectTimeout);
        // Each round ends closed, with the time-out error caused by the deadline.
        EXPECT_FALSE(handler.IsConnected());
    }
}
