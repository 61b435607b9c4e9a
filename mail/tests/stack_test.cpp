#include "ClosedPort.h"
#include "CountingAntiFreeze.h"
#include "ErrorMessage.h"
#include "StackListener.h"
#include "mail/MxAntiFreeze.h"
#include "mail/MxComponent.h"
#include "mail/MxExceptions.h"
#include "mail/MxIOHandler.h"
#include "mail/MxIntercept.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxSocketHandle.h"
#include "mail/MxSocks.h"
#include "mail/MxStack.h"
#include "mail/MxStackPosix.h"
#include "mail/MxTCPClient.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <netdb.h>
#include <string>
#include <thread>
#include <vector>

using namespace mail;
using mailtest::CountingAntiFreeze;
using mailtest::StackListener;
using mailtest::MessageOf;
using mailtest::ClosedPort;
using mailtest::StackKeeper;
using mailtest::ConnectToLoopback;

namespace {

// Keeps the process-wide stack alive for a test.
struct StackTest : ::testing::Test {
    // Declared before S, so it is built first: members initialise in declaration order, which
    // means Keeper already exists when Stack() is called to bind S, and it lives until the test
    // object is destroyed.
    TMxComponent Keeper;
    TMxStack& S = Stack();
};

} // namespace

TEST(MxStackAddress, ParsesTheAddressForms) {
    struct Case {
        const char* Text;
        TMxAddressBytes Bytes;
        // In these rows Kind is 1 for dotted text and 2 for a lone number; refused text carries 0.
        int Kind;
        // In these rows Class follows the first byte for four-part text (127 gives 1, 128 gives 2,
        // 192 gives 3, 224 gives 4, 240 gives 5), three-part text expects 2 even when its first
        // byte is 10 or 1, and lone numbers expect 0.
        int Class;
    };
    const Case cases[] = {
        {"10.1", {10, 0, 0, 1}, 1, 1},
        {"10.1.2", {10, 1, 0, 2}, 1, 2},
        {"3232235777", {192, 168, 1, 1}, 2, 0},
        {"0", {0, 0, 0, 0}, 2, 0},
        {"4294967295", {255, 255, 255, 255}, 2, 0},
        {"1.16777215", {1, 255, 255, 255}, 1, 1},
        {"1.2.65535", {1, 2, 255, 255}, 1, 2},
        {"127.0.0.1", {127, 0, 0, 1}, 1, 1},
        {"128.0.0.1", {128, 0, 0, 1}, 1, 2},
        {"192.168.1.1", {192, 168, 1, 1}, 1, 3},
        {"224.0.0.1", {224, 0, 0, 1}, 1, 4},
        {"240.1.2.3", {240, 1, 2, 3}, 1, 5},
        // Leading zeros only pad the number, however many there are.
        {"00000000001", {0, 0, 0, 1}, 2, 0},
        {"0000000000192.00000000000168.1.1", {192, 168, 1, 1}, 1, 3},
    };
    // Streaming c.Text into each expectation names the failing row in the report.
    for (const Case& c : cases) {
        const TMxParsedAddress parsed = ParseAddressText(c.Text);
        EXPECT_TRUE(parsed.Valid) << c.Text;
        EXPECT_EQ(parsed.Bytes, c.Bytes) << c.Text;
        EXPECT_EQ(parsed.Kind, c.Kind) << c.Text;
        EXPECT_EQ(parsed.Class, c.Class) << c.Text;
    }
}

TEST(MxStackAddress, RefusesTextThatIsNoAddress) {
    // Each row breaks one rule: a part over its limit (256 for a byte, 4294967296 for one number,
    // 16777216 for the 24-bit tail, 65536 for the 16-bit tail), a fifth part, an empty part or
    // trailing dot, a sign, a blank at either end, a hex prefix, or a number too long to fit. The
    // last row is 2^64 + 1, which must be refused rather than wrapped to 1.
    for (const char* text :
         {"256.1.1.1", "1.2.3.4.5", "abc", "", "1..2", "4294967296", "1.16777216", "1.2.65536",
          "1.2.3.-4", " 1.2.3.4", "1.2.3.4 ", "0x7f.1", "1.2.3.", "99999999999999999999999",
          "1.2.3.18446744073709551617"}) {
        EXPECT_FALSE(ParseAddressText(text).Valid) << text;
        // A refused parse also reports Kind 0, so it can't be taken for either accepted form.
        EXPECT_EQ(ParseAddressText(text).Kind, 0) << text;
    }
}

TEST_F(StackTest, AddressTextConversions) {
    EXPECT_EQ(S.AddressTextToNumber("10.1"), 0x0A000001u);
    EXPECT_EQ(S.AddressBytesToText({192, 168, 0, 255}), "192.168.0.255");
    try {
        // TextToAddressBytes raises rather than returning a flag, and its message repeats the text
        // exactly as given.
        S.TextToAddressBytes("1.2.3.4.5");
        ADD_FAILURE() << "no error";
    } catch (const EMxInvalidIPAddress& e) {
        EXPECT_STREQ(e.what(), "1.2.3.4.5 is not a valid IP address.");
    }
    // localhost needs no look-up; address text is kept as written.
    EXPECT_EQ(S.ResolveHostAddress("LocalHost"), "127.0.0.1");
    EXPECT_EQ(S.ResolveHostAddress("10.1"), "10.1");
}


// WinsockCodeOfErrno turns each POSIX errno into the Winsock number that the rest of the stack
// reports and raises, so error texts and ignore lists written with Winsock codes work unchanged on
// POSIX.
TEST(MxStackPosixErrors, SystemErrorsBecomeWinsockCodes) {
    const std::pair<int, int> cases[] = {
        {ECONNREFUSED, 10061}, {ETIMEDOUT, 10060},  {ECONNRESET, 10054},   {EPIPE, 10058},
        {ECONNABORTED, 10053}, {EADDRINUSE, 10048}, {EINPROGRESS, 10036},  {EAGAIN, 10035},
        {EBADF, 10009},        {ENOTSOCK, 10038},   {EHOSTUNREACH, 10065},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(WinsockCodeOfErrno(error), code) << error;
    // Resolver failures are mapped separately: EAI_NONAME becomes host-not-found, 11001, while
    // EAI_SYSTEM means the cause lies in errno, so the second argument is mapped as an errno
    // instead, here ECONNREFUSED to 10061.
    EXPECT_EQ(WinsockCodeOfResolverError(EAI_NONAME, 0), 11001);
    EXPECT_EQ(WinsockCodeOfResolverError(EAI_SYSTEM, ECONNREFUSED), 10061);
}

TEST_F(StackTest, CheckSocketResultRaisesUnlessTheCodeIsIgnored) {
    // A non-negative result counts as success and returns false without raising.
    EXPECT_FALSE(S.CheckSocketResult(0));
    // Closing descriptor -1 fails with EBADF, which maps to WSAEBADF. Because that code is in the
    // ignore list, the check returns true instead of raising, yet it still records the code in
    // LastError.
    EXPECT_TRUE(S.CheckSocketResult(S.SockClose(-1), {WSAEBADF}));
    EXPECT_EQ(S.LastError, WSAEBADF);
    try {
        // The ignore list holds a different code, so the same failure raises EMxSocketError
        // carrying 10009, with the ErrorText for it as the message.
        S.CheckSocketResult(S.SockClose(-1), {WSAECONNRESET});
        ADD_FAILURE() << "no error";
    } catch (const EMxSocketError& e) {
        EXPECT_EQ(e.LastError, 10009);
        EXPECT_STREQ(e.what(), "Socket Error # 10009\r\nBad file number.");
    }
}


// The list keeps at most 64 sockets: the 65th add, and any index outside 0 to count-1, raise
// EMxStackSetSizeExceeded rather than growing the list or reading past its end.
TEST(MxSocketList, HoldsAtMost64SocketsAndFillsGaps) {
    TMxSocketListPosix list;
    for (int i = 0; i < 64; ++i)
        list.AddSocket(100 + i);
    EXPECT_THROW(list.AddSocket(7), EMxStackSetSizeExceeded);
    EXPECT_THROW(list.SocketAt(64), EMxStackSetSizeExceeded);
    EXPECT_THROW(list.SocketAt(-1), EMxStackSetSizeExceeded);
    // Removing 101 at index 1 moves the last entry, 163 from index 63, into the gap. Order is not
    // kept, but the list stays packed and its count drops to 63.
    list.RemoveSocket(101);
    EXPECT_EQ(list.SocketCount(), 63);
    EXPECT_EQ(list.SocketAt(1), 163); // the last entry took its place
    try {
        // With 63 entries left, index 63 is one past the end and raises.
        list.SocketAt(63);
        ADD_FAILURE() << "no error";
    } catch (const EMxStackSetSizeExceeded& e) {
        EXPECT_STREQ(e.what(), "Set Size Exceeded.");
    }
}

// A negative timeout other than -2 makes SockSelect return -1 with 10022 instead of waiting.
// Nobody connects to the listener, so no readiness can hide the result. The values tried run from
// -1 down to INT_MIN and leave -2 out.
TEST_F(StackTest, ASelectTimeOutBelowZeroOtherThanMinusTwoIsAnInvalidArgument) {
    // Nothing ever becomes readable on a listener nobody connects to.
    const TMxSocket listener = S.AllocateSocket(MxSockStream, 0);
    ASSERT_EQ(S.SockBind(listener, MxAfInet, "127.0.0.1", 0), 0);
    ASSERT_EQ(S.SockListen(listener, 1), 0);
    for (int timeout : {-1, -3, -1000, INT_MIN}) {
        // A fresh list is built each round, because a select can change the list it is given.
        TMxSocketListPosix read;
        read.AddSocket(listener);
        EXPECT_EQ(S.SockSelect(&read, nullptr, nullptr, timeout), -1) << timeout;
        EXPECT_EQ(S.SockLastError(), 10022) << timeout;
        try {
            // Given only -1, CheckSocketResult takes its code from the failed select, so the
            // raised text is the one for 10022.
            S.CheckSocketResult(-1);
            ADD_FAILURE() << "no error for " << timeout;
        } catch (const EMxSocketError& e) {
            EXPECT_STREQ(e.what(), "Socket Error # 10022\r\nInvalid argument.");
        }
    }
    S.SockClose(listener);
}

TEST_F(StackTest, SelectLeavesOnlyTheReadySockets) {
    // A loopback pair made through the stack itself.
    const TMxSocket listener = S.AllocateSocket(MxSockStream, 0);
    ASSERT_EQ(S.SockBind(listener, MxAfInet, "127.0.0.1", 0), 0);
    ASSERT_EQ(S.SockListen(listener, 1), 0);
    int family = 0, port = 0;
    AnsiString ip;
    S.SockLocalName(listener, family, ip, port);
    EXPECT_EQ(ip, "127.0.0.1");
    const TMxSocket client = S.AllocateSocket(MxSockStream, 0);
    ASSERT_EQ(S.SockConnect(client, MxAfInet, "127.0.0.1", port), 0);
    AnsiString peerIP;
    int peerPort = 0;
    // SockAccept fills in the peer's address and port through its reference arguments.
    const TMxSocket server = S.SockAccept(listener, peerIP, peerPort);
    ASSERT_NE(server, MxInvalidSocket);
    EXPECT_EQ(peerIP, "127.0.0.1");

    TMxSocketListPosix read;
    read.AddSocket(client);
    read.AddSocket(server);
    // Timeout 0 polls without waiting. Neither end has data, so the call returns 0 and empties the
    // list, which is why both sockets are added again below.
    EXPECT_EQ(S.SockSelect(&read, nullptr, nullptr, 0), 0);
    EXPECT_EQ(read.SocketCount(), 0);

    // One byte from server makes only client readable.
    ASSERT_EQ(S.SockSend(server, "x", 1, 0), 1);
    read.AddSocket(server);
    read.AddSocket(client);
    // The sockets go in the other order this time. Because the filtered list is packed, the one
    // ready socket, client, ends at index 0 whatever its first place was.
    EXPECT_EQ(S.SockSelect(&read, nullptr, nullptr, 5000), 1);
    ASSERT_EQ(read.SocketCount(), 1);
    EXPECT_EQ(read.SocketAt(0), client);

    for (TMxSocket socket : {client, server, listener})
        S.SockClose(socket);
}

// These are the same forms as the parser tests, and each row also checks that IsAddressText and
// TextToAddressBytes agree with ParseAddressText.
TEST_F(StackTest, AddressTextParsesInEveryForm) {
    struct Case {
        const char* text;
        bool valid;
        TMxAddressBytes bytes;
        int kind;
        int klass;
    };
    const std::vector<Case> cases = {
        {"10.1", true, {10, 0, 0, 1}, 1, 1},
        {"10.1.2", true, {10, 1, 0, 2}, 1, 2},
        {"3232235777", true, {192, 168, 1, 1}, 2, 0},
        {"0", true, {0, 0, 0, 0}, 2, 0},
        {"4294967295", true, {255, 255, 255, 255}, 2, 0},
        {"1.16777215", true, {1, 255, 255, 255}, 1, 1},
        {"1.2.65535", true, {1, 2, 255, 255}, 1, 2},
        {"127.0.0.1", true, {127, 0, 0, 1}, 1, 1},
        {"128.1.2.3", true, {128, 1, 2, 3}, 1, 2},
        {"192.168.0.1", true, {192, 168, 0, 1}, 1, 3},
        {"224.0.0.1", true, {224, 0, 0, 1}, 1, 4},
        {"240.0.0.1", true, {240, 0, 0, 1}, 1, 5},
        {"255.255.255.255", true, {255, 255, 255, 255}, 1, 5},
        {"256.1.1.1", false, {}, 0, 0},
        {"1.2.3.4.5", false, {}, 0, 0},
        {"abc", false, {}, 0, 0},
        {"", false, {}, 0, 0},
        {"4294967296", false, {}, 0, 0},
        {"1.16777216", false, {}, 0, 0},
        {"1.2.65536", false, {}, 0, 0},
        {"256.1", false, {}, 0, 0},
        {"1..2", false, {}, 0, 0},
        {"-1", false, {}, 0, 0},
        {"1.2.3.x", false, {}, 0, 0},
        {"99999999999999999999", false, {}, 0, 0},
        // Decimal throughout: a leading zero is not octal, "0x" is not hex.
        {"010.0.0.1", true, {10, 0, 0, 1}, 1, 1},
        {"0x10.0.0.1", false, {}, 0, 0},
        {"1.2.3.4 ", false, {}, 0, 0},
        {"1.2.3.", false, {}, 0, 0},
        {"128.0.0.1", true, {128, 0, 0, 1}, 1, 2},
        {"10.16777216", false, {}, 0, 0},
        {"-1.2.3.4", false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE attaches the row's text to every failure in the loop body.
        SCOPED_TRACE(c.text);
        const TMxParsedAddress parsed = ParseAddressText(c.text);
        EXPECT_EQ(parsed.Valid, c.valid);
        EXPECT_EQ(parsed.Kind, c.kind);
        EXPECT_EQ(S.IsAddressText(c.text), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed.Bytes, c.bytes);
            // Here Class is compared only for Kind 1 rows.
            if (c.kind == 1) {
                EXPECT_EQ(parsed.Class, c.klass);
            }
            EXPECT_EQ(S.TextToAddressBytes(c.text), c.bytes);
        } else {
            // For refused text the conversion must raise EMxInvalidIPAddress, with the text echoed
            // before " is not a valid IP address.".
            try {
                S.TextToAddressBytes(c.text);
                ADD_FAILURE() << "no exception";
            } catch (const EMxInvalidIPAddress& e) {
                EXPECT_EQ(std::string(e.what()), std::string(c.text) + " is not a valid IP address.");
            }
        }
    }
    // AddressBytesToText writes each byte in decimal, zeros included.
    EXPECT_EQ(S.AddressBytesToText({192, 168, 0, 255}), "192.168.0.255");
    EXPECT_EQ(S.AddressBytesToText({0, 0, 0, 0}), "0.0.0.0");
}

TEST_F(StackTest, HostsAndServicesResolve) {
    // localhost matches in any letter case.
    for (const char* name : {"localhost", "LOCALHOST", "LocalHost"})
        EXPECT_EQ(S.ResolveHostAddress(name), "127.0.0.1") << name;
    EXPECT_EQ(S.ResolveHostAddress("10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(S.ResolveHostAddress("10.1"), "10.1");
    EXPECT_FALSE(S.SockHostName().empty());
    // GetLocalAddress returns the first entry of the local address list; this line assumes that
    // list is not empty.
    EXPECT_EQ(S.GetLocalAddress(), S.GetLocalAddresses()->Strings(0));
    for (int i = 0; i < S.GetLocalAddresses()->Count(); ++i)
        EXPECT_TRUE(S.IsAddressText(S.GetLocalAddresses()->Strings(i)));
    try {
        // Names under .invalid are reserved so they never resolve, so this look-up must fail with
        // host-not-found.
        S.ResolveHostAddress("no-such-host.invalid");
        ADD_FAILURE() << "no exception";
    } catch (const EMxSocketError& e) {
        EXPECT_EQ(e.LastError, WSAHOST_NOT_FOUND);
        EXPECT_EQ(std::string(e.what()), "Socket Error # 11001\r\nHost not found.");
        // The failure is also left in the stack's LastError, not only in the exception.
        EXPECT_EQ(S.LastError, WSAHOST_NOT_FOUND);
    }

    struct Service {
        const char* text;
        int port; // -1: refused
    };
    // Names come from the system's service table, and decimal text up to 65535 is taken as the
    // port itself. An unknown name, empty text, or digits followed by letters are refused.
    const std::vector<Service> services = {
        {"smtp", 25}, {"25", 25}, {"8025", 8025}, {"no-such-service", -1}, {"", -1}, {"25x", -1},
        {"65535", 65535},
    };
    for (const Service& s : services) {
        SCOPED_TRACE(s.text);
        if (s.port >= 0) {
            EXPECT_EQ(S.SockServiceByName(s.text), s.port);
        } else {
            try {
                S.SockServiceByName(s.text);
                ADD_FAILURE() << "no exception";
            } catch (const EMxInvalidServiceName& e) {
                EXPECT_EQ(std::string(e.what()), std::string(s.text) + " is not a valid service.");
            }
        }
    }
    // SockServiceByPort hands back a list that the caller owns through unique_ptr, with the
    // service's name at index 0.
    const std::unique_ptr<TStringList> smtp = S.SockServiceByPort(25);
    ASSERT_NE(smtp, nullptr);
    EXPECT_EQ(smtp->Strings(0), "smtp");
    // The aliases follow the name.
    EXPECT_GE(smtp->IndexOf("mail"), 1);
    // rfind starting at position 0 can only match at the start, so this asks that the reverse
    // look-up name begin with "localhost".
    EXPECT_EQ(S.SockHostByAddress("127.0.0.1").rfind("localhost", 0), 0u);
    EXPECT_THROW(S.SockHostByAddress("not.an.address"), EMxInvalidIPAddress);
    // A port with no service entry yields nullptr, not an empty list.
    EXPECT_EQ(S.SockServiceByPort(3), nullptr);
}

TEST_F(StackTest, ErrorTextsNameTheCodeAndItsMessage) {
    struct Case {
        int code;
        const char* message;
    };
    // Comparisons are exact, so the space after "Operation would block." and the lack of a full
    // stop after "Directory not empty" are part of the expected texts.
    const std::vector<Case> cases = {
        {10004, "Interrupted system call."},
        {10035, "Operation would block. "},
        {10048, "Address already in use."},
        {10054, "Connection reset by peer."},
        {10061, "Connection refused."},
        {10066, "Directory not empty"},
        {11001, "Host not found."},
        {12345, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // ErrorText is "Socket Error # ", then the code, then CR LF, then the table message. An
        // unknown code such as 12345 keeps the prefix and ends with an empty message.
        EXPECT_EQ(S.ErrorText(c.code),
                  "Socket Error # " + std::to_string(c.code) + "\r\n" + c.message);
        try {
            // RaiseLastSocketError raises EMxSocketError with the given code and the same text
            // that ErrorText builds.
            S.RaiseLastSocketError(c.code);
        } catch (const EMxSocketError& e) {
            EXPECT_EQ(e.LastError, c.code);
            EXPECT_EQ(std::string(e.what()), S.ErrorText(c.code));
        }
    }
}

// These are the same rules as for the POSIX list, but reached through CreateSocketList and the
// TMxSocketList interface.
TEST_F(StackTest, SocketListHoldsSixtyFourAndFillsGapsFromTheEnd) {
    std::unique_ptr<TMxSocketList> list = CreateSocketList();
    for (int i = 0; i < 64; ++i) list->AddSocket(100 + i);
    EXPECT_EQ(list->SocketCount(), 64);
    try {
        list->AddSocket(999);
        ADD_FAILURE() << "no exception";
    } catch (const EMxStackSetSizeExceeded& e) {
        EXPECT_STREQ(e.what(), "Set Size Exceeded.");
    }
    list->RemoveSocket(101);
    EXPECT_EQ(list->SocketCount(), 63);
    // 163 filled the gap at index 1, and 162, second to last before the removal, is now last at
    // index 62.
    EXPECT_EQ(list->SocketAt(1), 163);
    EXPECT_EQ(list->SocketAt(62), 162);
    list->RemoveSocket(12345); // not in the list: nothing changes
    EXPECT_EQ(list->SocketCount(), 63);
    // -1, 63 (one past the 63 entries) and 64 (past the capacity) all raise.
    for (int index : {-1, 63, 64}) EXPECT_THROW(list->SocketAt(index), EMxStackSetSizeExceeded);
    // After ClearSockets, even index 0 is out of range.
    list->ClearSockets();
    EXPECT_EQ(list->SocketCount(), 0);
    EXPECT_THROW(list->SocketAt(0), EMxStackSetSizeExceeded);
}

TEST_F(StackTest, SocketsConnectSelectAndTalkOnLoopback) {
    TMxStack& s = S;
    const TMxSocket listener = s.AllocateSocket(MxSockStream, MxIpProtoTcp);
    ASSERT_NE(listener, MxInvalidSocket);
    // CheckSocketResult returns false on success, so EXPECT_FALSE asserts that the bind and the
    // listen worked.
    EXPECT_FALSE(s.CheckSocketResult(s.SockBind(listener, MxAfInet, "127.0.0.1", 0)));
    EXPECT_FALSE(s.CheckSocketResult(s.SockListen(listener, 1)));
    int family = 0;
    AnsiString ip;
    int port = 0;
    s.SockLocalName(listener, family, ip, port);
    EXPECT_EQ(family, MxAfInet);
    EXPECT_EQ(ip, "127.0.0.1");
    // Port 0 asked the system to choose one, and the chosen port reads back as positive.
    ASSERT_GT(port, 0);

    const TMxSocket client = s.AllocateSocket(MxSockStream, MxIpProtoTcp);
    // Unconnected: asking for the peer raises with the system's code.
    EXPECT_THROW(s.SockPeerName(client, family, ip, port), EMxSocketError);
    // Names are not looked up here: the connect takes address text only.
    EXPECT_THROW(s.SockConnect(client, MxAfInet, "localhost", port), EMxInvalidIPAddress);
    // The same socket that refused the name now connects to the address text.
    EXPECT_FALSE(s.CheckSocketResult(s.SockConnect(client, MxAfInet, "127.0.0.1", port)));

    std::unique_ptr<TMxSocketList> readable = CreateSocketList();
    readable->AddSocket(listener);
    // A pending connection makes the listener readable before accept; the 2000 ms wait only bounds
    // the test in case the connection never arrives.
    EXPECT_EQ(s.SockSelect(readable.get(), nullptr, nullptr, 2000), 1);
    EXPECT_EQ(readable->SocketCount(), 1);
    AnsiString peerIp;
    int peerPort = 0;
    const TMxSocket accepted = s.SockAccept(listener, peerIp, peerPort);
    ASSERT_NE(accepted, MxInvalidSocket);
    EXPECT_EQ(peerIp, "127.0.0.1");
    s.SockLocalName(client, family, ip, port);
    // The peer port that accept reports is the client's own local port, read back here into the
    // reused out-parameters.
    EXPECT_EQ(peerPort, port);

    // Nothing to read yet: a short wait ends empty and empties the list.
    readable->ClearSockets();
    readable->AddSocket(accepted);
    readable->AddSocket(client);
    EXPECT_EQ(s.SockSelect(readable.get(), nullptr, nullptr, 50), 0);
    // The short wait that timed out also left the list empty.
    EXPECT_EQ(readable->SocketCount(), 0);

    EXPECT_EQ(s.SockSend(client, "ping", 4, 0), 4);
    readable->AddSocket(client);
    readable->AddSocket(accepted);
    // The data was sent before this call, so the infinite wait returns at once, and only the
    // receiving end, accepted, stays in the list.
    EXPECT_EQ(s.SockSelect(readable.get(), nullptr, nullptr, MxTimeoutInfinite), 1);
    ASSERT_EQ(readable->SocketCount(), 1);
    EXPECT_EQ(readable->SocketAt(0), accepted);
    char buffer[8] = {};
    // Four bytes arrive into the zero-filled buffer, so it reads as a terminated string.
    EXPECT_EQ(s.SockRecv(accepted, buffer, sizeof buffer, 0), 4);
    EXPECT_STREQ(buffer, "ping");

    // Shutting down the client's sending side makes the peer's next receive return 0, end of
    // stream, rather than block.
    EXPECT_FALSE(s.CheckSocketResult(s.SockShutdown(client, MxShutdownSend)));
    EXPECT_EQ(s.SockRecv(accepted, buffer, sizeof buffer, 0), 0);
    s.SockClose(client);
    s.SockClose(accepted);
    s.SockClose(listener);
    // A closed socket: the failure carries its code, unless the caller
    // said to ignore that code.
    EXPECT_THROW(s.CheckSocketResult(s.SockSend(client, "x", 1, 0)), EMxSocketError);
    // A closed descriptor may fail with either code, so both are ignored and LastError is checked
    // against the pair.
    EXPECT_TRUE(s.CheckSocketResult(s.SockSend(client, "x", 1, 0), {WSAENOTSOCK, WSAEBADF}));
    EXPECT_TRUE(s.LastError == WSAENOTSOCK || s.LastError == WSAEBADF) << s.LastError;
}

TEST_F(StackTest, DatagramsCarryTheirSender) {
    TMxStack& s = S;
    // Type 2 is the socket type this file uses for its datagram sockets, passed as a plain number.
    constexpr int dgram = 2;
    const TMxSocket receiver = s.AllocateSocket(dgram, 0);
    const TMxSocket sender = s.AllocateSocket(dgram, 0);
    s.CheckSocketResult(s.SockBind(receiver, MxAfInet, "127.0.0.1", 0));
    // The sender is bound with port 0 so that it has a port its datagrams carry.
    s.CheckSocketResult(s.SockBind(sender, MxAfInet, "", 0));
    int family = 0;
    AnsiString ip;
    int port = 0;
    s.SockLocalName(receiver, family, ip, port);
    EXPECT_EQ(s.SockSendTo(sender, "dgram", 5, 0, "127.0.0.1", port), 5);
    char buffer[16] = {};
    AnsiString fromIp;
    int fromPort = 0;
    // SockRecvFrom returns the byte count and fills in the sender's address and port, which must
    // match the sender's own local name.
    EXPECT_EQ(s.SockRecvFrom(receiver, buffer, sizeof buffer, 0, fromIp, fromPort), 5);
    EXPECT_STREQ(buffer, "dgram");
    EXPECT_EQ(fromIp, "127.0.0.1");
    AnsiString senderIp;
    int senderPort = 0;
    s.SockLocalName(sender, family, senderIp, senderPort);
    EXPECT_EQ(fromPort, senderPort);
    s.SockClose(sender);
    s.SockClose(receiver);
    // Host-to-net and net-to-host apply the same reordering, so both give the same result for one
    // value, and applying both restores the value.
    EXPECT_EQ(s.SockHostToNetShort(0x1234), s.SockNetToHostShort(0x1234));
    EXPECT_EQ(s.SockNetToHostShort(s.SockHostToNetShort(0x1234)), 0x1234);
    EXPECT_EQ(s.SockNetToHostLong(s.SockHostToNetLong(0x12345678u)), 0x12345678u);
}

// Ports are ints at the interface, and a port past 65535 or below 0 must raise instead of being
// cut to 16 bits. With the listener on port P, both P + 65536 and P - 65536 share P's low 16 bits,
// so truncation would send them to the listener.
TEST_F(StackTest, PortsOutsideTheirRangeAreRefusedRatherThanWrapped) {
    TMxStack& s = S;
    const TMxSocket listener = s.AllocateSocket(MxSockStream, MxIpProtoTcp);
    s.CheckSocketResult(s.SockBind(listener, MxAfInet, "127.0.0.1", 0));
    s.CheckSocketResult(s.SockListen(listener, 4));
    int family = 0;
    AnsiString ip;
    int port = 0;
    s.SockLocalName(listener, family, ip, port);

    // A port past 65535 must not reach the listener by wrapping round.
    struct Case {
        const char* name;
        int port;
        int boundPort;
    };
    // A bound port of 65537 would become local port 1 if cut to 16 bits.
    const std::vector<Case> cases = {
        {"connect past the top", port + 65536, 0},
        {"connect below zero", port - 65536, 0},
        {"bind past the top", port, 65536 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMxTCPClient client;
        client.SetHost("127.0.0.1");
        client.SetPort(c.port);
        client.BoundPort = c.boundPort;
        try {
            client.Connect(2000);
            ADD_FAILURE() << "no exception";
        } catch (const EMxException& e) {
            // The message must name the offending number: the bound port when one was set,
            // otherwise the target port. With P = 40000, for example, the first row must mention
            // 105536.
            const int shown = c.boundPort ? c.boundPort : c.port;
            EXPECT_NE(std::string(e.what()).find(std::to_string(shown)), std::string::npos)
                << e.what();
        }
        // After the refusal the client has no IO handler, or has one that is not connected.
        EXPECT_FALSE(client.IOHandler() && client.IOHandler()->IsConnected());
    }
    std::unique_ptr<TMxSocketList> readable = CreateSocketList();
    readable->AddSocket(listener);
    // The listener saw no connection within 100 ms, so none of the wrapped ports reached it.
    EXPECT_EQ(s.SockSelect(readable.get(), nullptr, nullptr, 100), 0);
    s.SockClose(listener);

    const TMxSocket datagram = s.AllocateSocket(2, 0);
    // For port 70000, SockSendTo raises EMxSocketError instead of returning -1.
    EXPECT_THROW(s.SockSendTo(datagram, "x", 1, 0, "127.0.0.1", 70000), EMxSocketError);
    s.SockClose(datagram);

    // Service text names a port only within 0 to 65535, so a larger number or a sign is refused,
    // with the text echoed in the message.
    for (const char* text : {"65536", "-1", "99999"}) {
        try {
            s.SockServiceByName(text);
            ADD_FAILURE() << "no exception for " << text;
        } catch (const EMxInvalidServiceName& e) {
            EXPECT_EQ(std::string(e.what()), std::string(text) + " is not a valid service.");
        }
    }
}

namespace {

// Formats the bytes without using AddressBytesToText, so the expected text below does not come
// from the code under test. std::to_string writes each byte as a decimal number.
std::string Dotted(const TMxAddressBytes& ABytes) {
    return std::to_string(ABytes[0]) + "." + std::to_string(ABytes[1]) + "." +
           std::to_string(ABytes[2]) + "." + std::to_string(ABytes[3]);
}

} // namespace

TEST_F(StackTest, AddressTextParses) {
    struct Case {
        std::string Text;
        bool Valid;
        std::string Address;
        int Kind;
        int Class;
    };
    // The rows probe each limit and its neighbour: 16777215 and 16777216 for two parts, 65535 and
    // 65536 for three, and 4294967295 and 4294967296 for one number. For Class they probe the
    // first-byte bounds 127/128, 191/192, 223/224 and 239/240.
    const std::vector<Case> cases = {
        {"10.1", true, "10.0.0.1", 1, 1},
        {"10.16777215", true, "10.255.255.255", 1, 1},
        {"10.16777216", false, "", 0, 0},
        {"10.1.2", true, "10.1.0.2", 1, 2},
        {"1.2.65535", true, "1.2.255.255", 1, 2},
        {"1.2.65536", false, "", 0, 0},
        {"3232235777", true, "192.168.1.1", 2, 0},
        {"4294967295", true, "255.255.255.255", 2, 0},
        {"4294967296", false, "", 0, 0},
        {"127.0.0.1", true, "127.0.0.1", 1, 1},
        {"128.0.0.1", true, "128.0.0.1", 1, 2},
        {"191.255.0.1", true, "191.255.0.1", 1, 2},
        {"192.0.0.1", true, "192.0.0.1", 1, 3},
        {"223.0.0.1", true, "223.0.0.1", 1, 3},
        {"224.0.0.1", true, "224.0.0.1", 1, 4},
        {"239.0.0.1", true, "239.0.0.1", 1, 4},
        {"240.0.0.1", true, "240.0.0.1", 1, 5},
        {"256.1.1.1", false, "", 0, 0},
        {"1.2.3.4.5", false, "", 0, 0},
        {"abc", false, "", 0, 0},
        {"", false, "", 0, 0},
        {"1..2", false, "", 0, 0},
        {"1.2.3.", false, "", 0, 0},
        {"-1", false, "", 0, 0},
        {"0x10.1.1.1", false, "", 0, 0},
        {"1.2.3.4 ", false, "", 0, 0},
        {"1.2.3.4\r\n", false, "", 0, 0},
        {"1.2.3.4x", false, "", 0, 0},
        {"$10.1.1.1", false, "", 0, 0},
        {"01.02.03.010", true, "1.2.3.10", 1, 1},
    };
    for (const Case& c : cases) {
        const TMxParsedAddress parsed = ParseAddressText(c.Text);
        EXPECT_EQ(parsed.Valid, c.Valid) << c.Text;
        EXPECT_EQ(parsed.Kind, c.Kind) << c.Text;
        // IsAddressText must agree with the parser on every row.
        EXPECT_EQ(Stack().IsAddressText(c.Text), c.Valid) << c.Text;
        if (!c.Valid) {
            try {
                Stack().TextToAddressBytes(c.Text);
                ADD_FAILURE() << "no exception for " << c.Text;
            } catch (const EMxInvalidIPAddress& e) {
                // The message echoes the text exactly, including a trailing blank or CR LF.
                EXPECT_EQ(std::string(e.what()), c.Text + " is not a valid IP address.");
            }
            continue;
        }
        if (c.Kind == 1) {
            EXPECT_EQ(parsed.Class, c.Class) << c.Text;
        }
        EXPECT_EQ(Dotted(parsed.Bytes), c.Address) << c.Text;
        EXPECT_EQ(Stack().AddressBytesToText(Stack().TextToAddressBytes(c.Text)), c.Address);
    }
}

TEST_F(StackTest, HostResolution) {
    for (const char* host : {"localhost", "LOCALHOST", "LocalHost"})
        EXPECT_EQ(Stack().ResolveHostAddress(host), "127.0.0.1") << host;
    EXPECT_EQ(Stack().ResolveHostAddress("10.1"), "10.1");
    // SockHostByName returns address text as it is, without a look-up.
    EXPECT_EQ(Stack().SockHostByName("127.0.0.1"), "127.0.0.1");
    try {
        Stack().ResolveHostAddress("no-such-host.invalid");
        FAIL() << "no exception";
    } catch (const EMxSocketError& e) {
        EXPECT_EQ(e.LastError, 11001);
        EXPECT_EQ(std::string(e.what()), "Socket Error # 11001\r\nHost not found.");
    }
    // An empty host name raises something in the EMxException family; the exact type is left open.
    EXPECT_THROW(Stack().ResolveHostAddress(""), EMxException);
    EXPECT_FALSE(Stack().SockHostName().empty());
    TStrings* locals = Stack().GetLocalAddresses();
    ASSERT_NE(locals, nullptr);
    // A host may report no local addresses, so these checks run only when there is at least one.
    if (locals->Count() > 0) {
        EXPECT_EQ(Stack().GetLocalAddress(), locals->Strings(0));
        EXPECT_TRUE(Stack().IsAddressText(locals->Strings(0)));
    }
}

TEST_F(StackTest, ServiceLookUp) {
    EXPECT_EQ(Stack().SockServiceByName("smtp"), 25);
    EXPECT_EQ(Stack().SockServiceByName("25"), 25);
    EXPECT_EQ(Stack().SockServiceByName("2525"), 2525);
    // "70000" is numeric but past 65535, so it is refused like the bad names.
    for (const std::string bad : {"nosuchservice", "25x", "", "70000"}) {
        try {
            Stack().SockServiceByName(bad);
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const EMxInvalidServiceName& e) {
            EXPECT_EQ(std::string(e.what()), bad + " is not a valid service.");
        }
    }
    auto names = Stack().SockServiceByPort(25);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->Strings(0), "smtp");
    // 65561 would wrap round to 25.
    EXPECT_EQ(Stack().SockServiceByPort(65536 + 25), nullptr);
}

TEST_F(StackTest, ErrorTexts) {
    const std::vector<std::pair<int, std::string>> table = {
        {10004, "Interrupted system call."},
        {10009, "Bad file number."},
        {10013, "Access denied."},
        {10014, "Bad address."},
        {10022, "Invalid argument."},
        {10024, "Too many open files."},
        {10035, "Operation would block. "},
        {10036, "Operation now in progress."},
        {10037, "Operation already in progress."},
        {10038, "Socket operation on non-socket."},
        {10039, "Destination address required."},
        {10040, "Message too long."},
        {10041, "Protocol wrong type for socket."},
        {10042, "Bad protocol option."},
        {10043, "Protocol not supported."},
        {10044, "Socket type not supported."},
        {10045, "Operation not supported on socket."},
        {10046, "Protocol family not supported."},
        {10047, "Address family not supported by protocol family."},
        {10048, "Address already in use."},
        {10049, "Cannot assign requested address."},
        {10050, "Network is down."},
        {10051, "Network is unreachable."},
        {10052, "Net dropped connection or reset."},
        {10053, "Software caused connection abort."},
        {10054, "Connection reset by peer."},
        {10055, "No buffer space available."},
        {10056, "Socket is already connected."},
        {10057, "Socket is not connected."},
        {10058, "Cannot send or receive after socket is closed."},
        {10059, "Too many references, cannot splice."},
        {10060, "Connection timed out."},
        {10061, "Connection refused."},
        {10062, "Too many levels of symbolic links."},
        {10063, "File name too long."},
        {10064, "Host is down."},
        {10065, "No route to host."},
        {10066, "Directory not empty"},
        {11001, "Host not found."},
        {12345, ""},
    };
    for (const auto& [code, text] : table)
        EXPECT_EQ(Stack().ErrorText(code), "Socket Error # " + std::to_string(code) + "\r\n" + text);
}

TEST_F(StackTest, ResultCheck) {
    EXPECT_FALSE(Stack().CheckSocketResult(0));
    // Any non-negative result, not only 0, counts as success.
    EXPECT_FALSE(Stack().CheckSocketResult(5));
    // Closing no socket fails with "bad file number".
    EXPECT_TRUE(Stack().CheckSocketResult(Stack().SockClose(-1), {10038, 10009}));
    // Of the two ignored codes, the one recorded is 10009, bad file number.
    EXPECT_EQ(Stack().LastError, 10009);
    try {
        Stack().CheckSocketResult(Stack().SockClose(-1));
        FAIL() << "no exception";
    } catch (const EMxSocketError& e) {
        EXPECT_EQ(e.LastError, 10009);
        EXPECT_EQ(std::string(e.what()), "Socket Error # 10009\r\nBad file number.");
    }
    const TMxSocket s = Stack().AllocateSocket(MxSockStream, 0);
    int family = 0, port = 0;
    AnsiString ip;
    // An unconnected socket has no peer, so the name query raises.
    EXPECT_THROW(Stack().SockPeerName(s, family, ip, port), EMxSocketError);
    // The socket is not yet bound, yet it still reports its family.
    Stack().SockLocalName(s, family, ip, port);
    EXPECT_EQ(family, MxAfInet);
    // Ports that would wrap to another port are refused.
    for (const int bad : {-1, 65536, 70000}) {
        // EXPECT_ANY_THROW accepts either case: SockBind raising by itself, or SockBind returning
        // -1 so that CheckSocketResult raises.
        EXPECT_ANY_THROW(Stack().CheckSocketResult(Stack().SockBind(s, MxAfInet, "", bad))) << bad;
    }
    // The refused binds left the socket unbound, so a bind to port 0 still succeeds.
    EXPECT_EQ(Stack().SockBind(s, MxAfInet, "", 0), 0);
    Stack().SockLocalName(s, family, ip, port);
    EXPECT_EQ(ip, "0.0.0.0");
    EXPECT_GT(port, 0);
    Stack().SockClose(s);
}

TEST_F(StackTest, SocketListBounds) {
    TMxSocketListPosix list;
    for (int i = 0; i < 64; ++i) list.AddSocket(100 + i);
    try {
        list.AddSocket(999);
        FAIL() << "no exception";
    } catch (const EMxStackSetSizeExceeded& e) {
        EXPECT_STREQ(e.what(), "Set Size Exceeded.");
    }
    // The refused add left all 64 entries in place.
    EXPECT_EQ(list.SocketCount(), 64);
    for (const int index : {-1, 64}) EXPECT_THROW(list.SocketAt(index), EMxStackSetSizeExceeded);
    // Removing a socket that is not present changes nothing.
    list.RemoveSocket(5000); // not in the list
    EXPECT_EQ(list.SocketCount(), 64);
    list.RemoveSocket(101);
    EXPECT_EQ(list.SocketCount(), 63);
    EXPECT_EQ(list.SocketAt(1), 163);
    EXPECT_THROW(list.SocketAt(63), EMxStackSetSizeExceeded);
}

TEST_F(StackTest, SelectKeepsOnlyReadySockets) {
    const TMxSocket listener = Stack().AllocateSocket(MxSockStream, 0);
    ASSERT_EQ(Stack().SockBind(listener, MxAfInet, "127.0.0.1", 0), 0);
    ASSERT_EQ(Stack().SockListen(listener, 1), 0);
    int family = 0, port = 0;
    AnsiString ip;
    Stack().SockLocalName(listener, family, ip, port);
    const TMxSocket client = Stack().AllocateSocket(MxSockStream, 0);
    ASSERT_EQ(Stack().SockConnect(client, MxAfInet, "127.0.0.1", port), 0);

    // Nothing to read on the client yet; the listener has a connection.
    auto read = CreateSocketList();
    read->AddSocket(client);
    read->AddSocket(listener);
    // The client is connected but has nothing to read, while the listener has a pending
    // connection, so only the listener stays in the list.
    EXPECT_EQ(Stack().SockSelect(read.get(), nullptr, nullptr, 1500), 1);
    ASSERT_EQ(read->SocketCount(), 1);
    EXPECT_EQ(read->SocketAt(0), listener);

    AnsiString peerIp;
    int peerPort = 0;
    const TMxSocket served = Stack().SockAccept(listener, peerIp, peerPort);
    EXPECT_EQ(peerIp, "127.0.0.1");
    read->ClearSockets();
    read->AddSocket(client);
    // After accept, nothing has been sent yet, so a 20 ms wait ends with 0 and an empty list.
    EXPECT_EQ(Stack().SockSelect(read.get(), nullptr, nullptr, 20), 0);
    EXPECT_EQ(read->SocketCount(), 0);
    ASSERT_EQ(Stack().SockSend(served, "x", 1, 0), 1);
    read->AddSocket(client);
    EXPECT_EQ(Stack().SockSelect(read.get(), nullptr, nullptr, MxTimeoutInfinite), 1);
    char byte = 0;
    EXPECT_EQ(Stack().SockRecv(client, &byte, 1, 0), 1);
    EXPECT_EQ(byte, 'x');
    for (const TMxSocket s : {served, client, listener}) Stack().SockClose(s);
}

TEST_F(StackTest, DatagramsAndNameLookUps) {
    // SockCreate takes the family explicitly, whereas AllocateSocket takes only type and protocol.
    const TMxSocket receiver = Stack().SockCreate(MxAfInet, 2, 0);
    const TMxSocket sender = Stack().SockCreate(MxAfInet, 2, 0);
    ASSERT_NE(receiver, MxInvalidSocket);
    ASSERT_EQ(Stack().SockBind(receiver, MxAfInet, "127.0.0.1", 0), 0);
    ASSERT_EQ(Stack().SockBind(sender, MxAfInet, "127.0.0.1", 0), 0);
    int family = 0, port = 0, senderPort = 0;
    AnsiString ip;
    Stack().SockLocalName(receiver, family, ip, port);
    Stack().SockLocalName(sender, family, ip, senderPort);
    EXPECT_EQ(Stack().SockSendTo(sender, "abc", 3, 0, "127.0.0.1", port), 3);
    // A port that would wrap round to this one is refused, naming it.
    try {
        Stack().SockSendTo(sender, "abc", 3, 0, "127.0.0.1", port + 65536);
        ADD_FAILURE() << "no exception";
    } catch (const EMxSocketError& e) {
        // The raised text includes the refused number, port + 65536.
        EXPECT_NE(std::string(e.what()).find(std::to_string(port + 65536)), std::string::npos);
    }
    char buffer[8] = {};
    AnsiString from;
    int fromPort = 0;
    // Only the first datagram went out, so the receive gets exactly "abc", from the sender's port.
    EXPECT_EQ(Stack().SockRecvFrom(receiver, buffer, sizeof buffer, 0, from, fromPort), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(from, "127.0.0.1");
    EXPECT_EQ(fromPort, senderPort);
    Stack().SockClose(receiver);
    Stack().SockClose(sender);

    // The connect takes address text only; a name is not looked up.
    const TMxSocket s = Stack().AllocateSocket(MxSockStream, 0);
    EXPECT_THROW(Stack().SockConnect(s, MxAfInet, "localhost", port), EMxInvalidIPAddress);
    Stack().SockClose(s);

    EXPECT_FALSE(Stack().SockHostByAddress("127.0.0.1").empty());
    // A reverse look-up of text that is not an address raises from the EMxException family.
    EXPECT_THROW(Stack().SockHostByAddress("abc"), EMxException);
    EXPECT_EQ(Stack().SockNetToHostShort(Stack().SockHostToNetShort(0x1234)), 0x1234);
    // The number is the one-number form of the same address.
    EXPECT_EQ(Stack().AddressTextToNumber("192.168.1.1"), 3232235777u);
}

TEST_F(StackTest, NegativeLengthsAreRefusedWithoutTouchingTheBuffer) {
    const TMxSocket listener = Stack().AllocateSocket(MxSockStream, 0);
    ASSERT_EQ(Stack().SockBind(listener, MxAfInet, "127.0.0.1", 0), 0);
    ASSERT_EQ(Stack().SockListen(listener, 1), 0);
    int family = 0, port = 0;
    AnsiString ip;
    Stack().SockLocalName(listener, family, ip, port);
    const TMxSocket client = Stack().AllocateSocket(MxSockStream, 0);
    ASSERT_EQ(Stack().SockConnect(client, MxAfInet, "127.0.0.1", port), 0);
    const TMxSocket served = Stack().SockAccept(listener, ip, port);
    // Eight bytes are queued for the client before the negative-length calls run.
    ASSERT_EQ(Stack().SockSend(served, "12345678", 8, 0), 8);

    char small[4] = {'a', 'b', 'c', 'd'};
    for (const int length : {-1, -100}) {
        // Each call with a negative length returns -1 and sets 10022 without reading or writing
        // any data.
        EXPECT_EQ(Stack().SockRecv(client, small, length, 0), -1) << length;
        EXPECT_EQ(Stack().SockLastError(), 10022);
        EXPECT_EQ(Stack().SockRecvFrom(client, small, length, 0, ip, port), -1) << length;
        EXPECT_EQ(Stack().SockSend(client, small, length, 0), -1) << length;
        EXPECT_EQ(Stack().SockSendTo(client, small, length, 0, "127.0.0.1", port), -1) << length;
        EXPECT_EQ(Stack().SockLastError(), 10022);
    }
    // The refused calls left the buffer as it was.
    EXPECT_EQ(std::string(small, 4), "abcd");
    EXPECT_EQ(Stack().SockRecv(client, small, 4, 0), 4);
    // The refused calls consumed none of the queued bytes, so the first four arrive as "1234".
    EXPECT_EQ(std::string(small, 4), "1234");
    for (const TMxSocket s : {served, client, listener}) Stack().SockClose(s);
}

TEST_F(StackTest, SelectOnAClosedOrNoSocketFails) {
    const TMxSocket s = Stack().AllocateSocket(MxSockStream, 0);
    Stack().SockClose(s);
    for (const TMxSocket bad : {s, MxInvalidSocket}) {
        auto read = CreateSocketList();
        read->AddSocket(bad);
        EXPECT_EQ(Stack().SockSelect(read.get(), nullptr, nullptr, 10), -1) << bad;
        // A closed descriptor and MxInvalidSocket both fail with 10038, socket operation on
        // non-socket.
        EXPECT_EQ(Stack().SockLastError(), 10038);
        // On failure the list is left as it was given, not emptied.
        EXPECT_EQ(read->SocketCount(), 1);
    }
}

TEST(MxStack, AddressConversionsAndResolution) {
    // Holds a StackKeeper for the whole test, as each plain test below that calls Stack() does.
    StackKeeper keep;
    TMxStack& stack = Stack();
    EXPECT_EQ(stack.AddressBytesToText({192, 168, 1, 1}), "192.168.1.1");
    EXPECT_EQ(stack.AddressTextToNumber("10.0.0.1"), 0x0A000001u);
    // The expected text is the message of the EMxInvalidIPAddress the lambda raises.
    EXPECT_EQ(MessageOf<EMxInvalidIPAddress>([&] { stack.TextToAddressBytes("abc"); }),
              "abc is not a valid IP address.");
    for (const char* host : {"localhost", "LOCALHOST", "LocalHost"})
        EXPECT_EQ(stack.ResolveHostAddress(host), "127.0.0.1") << host;
    EXPECT_EQ(stack.ResolveHostAddress("10.1.2.3"), "10.1.2.3");
    EXPECT_TRUE(stack.IsAddressText("10.1"));
    // A host name is not address text, even though it has dots.
    EXPECT_FALSE(stack.IsAddressText("mail.example"));
    EXPECT_FALSE(stack.SockHostName().empty());
}

TEST(MxStack, ServicesByNameAndNumber) {
    StackKeeper keep;
    TMxStack& stack = Stack();
    EXPECT_EQ(stack.SockServiceByName("25"), 25);
    EXPECT_EQ(stack.SockServiceByName("smtp"), 25);
    for (const char* bad : {"no-such-service", "", "2x5"})
        EXPECT_EQ(MessageOf<EMxInvalidServiceName>([&] { stack.SockServiceByName(bad); }),
                  std::string(bad) + " is not a valid service.");
    auto names = stack.SockServiceByPort(25);
    ASSERT_TRUE(names);
    // Only the presence of "smtp" somewhere in the list is checked here.
    EXPECT_GE(names->IndexOf("smtp"), 0);
}

TEST(MxStack, ErrorTextsFollowTheTable) {
    StackKeeper keep;
    struct Case {
        int Code;
        const char* Text;
    };
    const std::vector<Case> cases = {
        {10004, "Interrupted system call."},
        {10035, "Operation would block. "},
        {10048, "Address already in use."},
        {10061, "Connection refused."},
        {10066, "Directory not empty"},
        {11001, "Host not found."},
        {99999, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Stack().ErrorText(c.Code),
                  "Socket Error # " + std::to_string(c.Code) + "\r\n" + c.Text);
}

TEST(MxStack, ResultCheckRaisesUnlessTheCodeIsIgnored) {
    StackKeeper keep;
    TMxStack& stack = Stack();
    EXPECT_FALSE(stack.CheckSocketResult(0));
    // A refused connect fails with a code the check either raises or, when
    // told to, ignores.
    const int port = ClosedPort();
    const TMxSocket s = stack.AllocateSocket(MxSockStream, 0);
    const int result = stack.SockConnect(s, MxAfInet, "127.0.0.1", port);
    ASSERT_EQ(result, -1);
    // 10061 is in the ignore list, so the check returns true and records the code.
    EXPECT_TRUE(stack.CheckSocketResult(result, {10061}));
    EXPECT_EQ(stack.LastError, 10061);
    try {
        // A second connect on the same socket may fail with a different code, so the test checks
        // only for a non-zero code and a message that matches ErrorText for it.
        stack.CheckSocketResult(stack.SockConnect(s, MxAfInet, "127.0.0.1", port));
        ADD_FAILURE() << "no exception";
    } catch (const EMxSocketError& e) {
        EXPECT_NE(e.LastError, 0);
        EXPECT_EQ(std::string(e.Message.c_str()),
                  std::string(stack.ErrorText(e.LastError).c_str()));
    }
    stack.SockClose(s);
}

TEST(MxStack, UnknownHostRaisesHostNotFound) {
    StackKeeper keep;
    try {
        Stack().ResolveHostAddress("no-such-host.invalid");
        ADD_FAILURE() << "no exception";
    } catch (const EMxSocketError& e) {
        EXPECT_EQ(e.LastError, 11001);
        // Only the message part after the code prefix is searched for.
        EXPECT_NE(std::string(e.Message.c_str()).find("Host not found."), std::string::npos);
    }
}

TEST(MxStack, SocketListIsBoundedAndRemovalMovesTheLast) {
    // This test uses the list on its own and never calls Stack().
    auto list = CreateSocketList();
    for (int i = 0; i < 64; ++i) list->AddSocket(100 + i);
    // The 65th add raises, and the count below shows it added nothing.
    EXPECT_EQ(MessageOf<EMxStackSetSizeExceeded>([&] { list->AddSocket(5); }),
              "Set Size Exceeded.");
    EXPECT_EQ(list->SocketCount(), 64);
    list->RemoveSocket(101);
    EXPECT_EQ(list->SocketCount(), 63);
    EXPECT_EQ(list->SocketAt(1), 163);
    for (int index : {-1, 63, 64})
        EXPECT_EQ(MessageOf<EMxStackSetSizeExceeded>([&] { list->SocketAt(index); }),
                  "Set Size Exceeded.")
            << index;
}

TEST(MxStack, SelectLeavesOnlyTheReadySockets) {
    StackKeeper keep;
    TMxStack& stack = Stack();
    // Two listeners are set up, but only busy gets a connection, so select keeps busy and drops
    // quiet.
    StackListener quiet;
    StackListener busy;
    const TMxSocket client = stack.AllocateSocket(MxSockStream, 0);
    ASSERT_EQ(stack.SockConnect(client, MxAfInet, "127.0.0.1", busy.Port), 0);
    auto list = CreateSocketList();
    list->AddSocket(quiet.Socket);
    list->AddSocket(busy.Socket);
    EXPECT_EQ(stack.SockSelect(list.get(), nullptr, nullptr, 2000), 1);
    ASSERT_EQ(list->SocketCount(), 1);
    EXPECT_EQ(list->SocketAt(0), busy.Socket);
    AnsiString ip;
    int port = 0;
    const TMxSocket accepted = stack.SockAccept(busy.Socket, ip, port);
    EXPECT_NE(accepted, MxInvalidSocket);
    EXPECT_EQ(ip, "127.0.0.1");
    int family = 0;
    AnsiString localIp;
    int localPort = 0;
    stack.SockLocalName(client, family, localIp, localPort);
    // The peer port seen by accept is the client's own local port.
    EXPECT_EQ(port, localPort);
    stack.SockClose(accepted);
    stack.SockClose(client);
}

TEST(MxStack, DatagramsCarryTheSenderAddress) {
    StackKeeper keep;
    TMxStack& stack = Stack();
    const TMxSocket a = stack.AllocateSocket(2, 0);
    const TMxSocket b = stack.AllocateSocket(2, 0);
    ASSERT_EQ(stack.SockBind(a, MxAfInet, "127.0.0.1", 0), 0);
    ASSERT_EQ(stack.SockBind(b, MxAfInet, "127.0.0.1", 0), 0);
    int family = 0, portA = 0, portB = 0;
    AnsiString ip;
    stack.SockLocalName(a, family, ip, portA);
    stack.SockLocalName(b, family, ip, portB);
    EXPECT_EQ(stack.SockSendTo(a, "ping", 4, 0, "127.0.0.1", portB), 4);
    char buffer[8] = {};
    AnsiString from;
    int fromPort = 0;
    EXPECT_EQ(stack.SockRecvFrom(b, buffer, sizeof buffer, 0, from, fromPort), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");
    EXPECT_EQ(from, "127.0.0.1");
    // The receiver sees the sending socket's bound port, portA.
    EXPECT_EQ(fromPort, portA);
    stack.SockClose(a);
    stack.SockClose(b);
}

TEST(MxStack, PeerNameOfAnUnconnectedSocketRaises) {
    StackKeeper keep;
    const TMxSocket s = Stack().AllocateSocket(MxSockStream, 0);
    int family = 0, port = 0;
    AnsiString ip;
    EXPECT_THROW(Stack().SockPeerName(s, family, ip, port), EMxSocketError);
    Stack().SockClose(s);
}

TEST(MxStack, LookUpsOfOddInputAnswerOrRaise) {
    StackKeeper keep;
    TMxStack& stack = Stack();
    EXPECT_FALSE(stack.SockHostByAddress("127.0.0.1").empty());
    EXPECT_THROW(stack.SockHostByAddress("abc"), EMxException);
    // Port 0, negative ports and ports past 65535 all yield nullptr.
    for (int port : {0, -1, 65536, 99999}) EXPECT_EQ(stack.SockServiceByPort(port), nullptr) << port;
    for (const char* text : {"70000", "-1", "65536"})
        EXPECT_THROW(stack.SockServiceByName(text), EMxInvalidServiceName) << text;
    TStrings* first = stack.GetLocalAddresses();
    ASSERT_NE(first, nullptr);
    // A second call returns the same pointer, so the stack keeps one list; the test never frees
    // it.
    EXPECT_EQ(stack.GetLocalAddresses(), first);
    for (int i = 0; i < first->Count(); ++i) EXPECT_TRUE(stack.IsAddressText((*first)[i]));
    if (first->Count() > 0) EXPECT_EQ(stack.GetLocalAddress(), (*first)[0]);
    auto list = CreateSocketList();
    // Removing 8, which is absent, leaves 7 in place; removing 7 then empties the list.
    list->AddSocket(7);
    list->RemoveSocket(8);
    EXPECT_EQ(list->SocketCount(), 1);
    list->RemoveSocket(7);
    EXPECT_EQ(list->SocketCount(), 0);
}

TEST(MxStack, BadSocketsFailTheirCalls) {
    StackKeeper keep;
    TMxStack& stack = Stack();
    // Protocol 9999 makes AllocateSocket raise EMxInvalidSocket instead of returning
    // MxInvalidSocket.
    EXPECT_EQ(MessageOf<EMxInvalidSocket>([&] { stack.AllocateSocket(MxSockStream, 9999); }),
              "Cannot allocate socket.");
    // MxInvalidSocket and 19999, a number this test never opened, both make select fail with
    // 10038.
    for (TMxSocket bad : {MxInvalidSocket, 19999}) {
        SCOPED_TRACE(bad);
        auto list = CreateSocketList();
        list->AddSocket(bad);
        EXPECT_EQ(stack.SockSelect(list.get(), nullptr, nullptr, 0), -1);
        EXPECT_EQ(stack.SockLastError(), 10038);
    }
}
