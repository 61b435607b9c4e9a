#pragma once
// A loopback socket of the process-wide stack listening on a free port, for
// connects that should reach a listener (or, once closed, be refused).
#include "mail/MxComponent.h"
#include "mail/MxSocketHandle.h"
#include "mail/MxStack.h"

#include <gtest/gtest.h>

namespace mailtest {

// Keeps the process-wide stack alive while it lives.
struct StackKeeper {
    mail::TMxComponent Keep;
};

// Opens AHandle as a stream socket and connects it to the loopback APort;
// gives the connect's result.
inline int ConnectToLoopback(mail::TMxSocketHandle& AHandle, int APort) {
    AHandle.AllocateHandle(mail::MxSockStream, 0);
    AHandle.SetPeer("127.0.0.1", APort);
    return AHandle.ConnectPeer(mail::MxAfInet);
}

struct StackListener {
    explicit StackListener(int ABacklog = 4) {
        using namespace mail;
        Socket = Stack().AllocateSocket(MxSockStream, 0);
        EXPECT_EQ(Stack().SockBind(Socket, MxAfInet, "127.0.0.1", 0), 0);
        EXPECT_EQ(Stack().SockListen(Socket, ABacklog), 0);
        int family = 0;
        AnsiString ip;
        Stack().SockLocalName(Socket, family, ip, Port);
    }
    ~StackListener() { Close(); }
    StackListener(const StackListener&) = delete;
    StackListener& operator=(const StackListener&) = delete;
    void Close() {
        if (Socket != mail::MxInvalidSocket) mail::Stack().SockClose(Socket);
        Socket = mail::MxInvalidSocket;
    }
    mail::TMxSocket Socket = mail::MxInvalidSocket;
    int Port = 0;
};

} // namespace mailtest
