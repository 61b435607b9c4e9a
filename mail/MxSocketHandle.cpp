/*
 * Holds one socket descriptor as a collection item, together with its local (IP, Port) and remote
 * (RemoteAddress, RemotePort) addresses, and does all its socket calls through Stack().
 * AllocateHandle or AcceptFrom opens the descriptor and sets FSocketOpen. ConnectPeer and
 * AcceptFrom then read both addresses back from the system. Binding tries the configured port, or
 * walks the client port range downward from ClientPortMax. WaitReadable splits long waits into
 * slices so TMxAntiFreezeBase can run its processing between them.
 */
#include "mail/MxSocketHandle.h"

#include "mail/MxAntiFreeze.h"
#include "mail/MxNetExceptions.h"

#include <algorithm>

namespace mail {

TMxSocketHandle::TMxSocketHandle(TCollection* ACollection) : TCollectionItem(ACollection) {}

// Any exception from the close is swallowed here.
TMxSocketHandle::~TMxSocketHandle() {
    try {
        CloseSocketHandle();
    } catch (...) {
        // A destructor must not throw; the descriptor is released anyway.
    }
}

void TMxSocketHandle::AllocateHandle(int AType, int AProtocol) {
    // An open descriptor is closed and the handle reset before a new one replaces it.
    if (HandleAllocated()) {
        CloseSocketHandle();
        ResetHandle();
    }
    FHandle = Stack().AllocateSocket(AType, AProtocol);
    FSocketOpen = true;
}

void TMxSocketHandle::CloseSocketHandle() {
    if (!HandleAllocated()) return;
    FSocketOpen = false;
    const TMxSocket handle = FHandle;
    // Forget the number first: once closed, the system may hand it out again.
    FHandle = MxInvalidSocket;
    TMxStack& stack = Stack();
    // Shutting down the send side first lets the peer see the end of the stream before the
    // descriptor closes; neither result is checked.
    stack.SockShutdown(handle, MxShutdownSend);
    stack.SockClose(handle);
}

int TMxSocketHandle::ConnectPeer(int AFamily) {
    // Connects to RemoteAddress:RemotePort; only a result other than MxSocketError refreshes the
    // bindings, so IP and Port then hold the local pair the system chose.
    const int result = Stack().SockConnect(FHandle, AFamily, RemoteAddress, RemotePort);
    if (result != MxSocketError) UpdateBindings();
    return result;
}

void TMxSocketHandle::UpdateBindings() {
    int family = 0;
    // The family out parameter is filled by both calls and discarded.
    Stack().SockLocalName(FHandle, family, IP, Port);
    Stack().SockPeerName(FHandle, family, RemoteAddress, RemotePort);
}

void TMxSocketHandle::BindLocal() {
    // A set port, or a range with either bound 0, takes a single bind; with Port 0 the system then
    // picks the port. Port 0 with range 1024–1030 goes on to the range check below.
    if (Port != 0 || ClientPortMin == 0 || ClientPortMax == 0) {
        if (!TryBindLocal())
            throw EMxCouldNotBindSocket(
                "Could not bind socket. Address and port are already in use.");
        return;
    }
    const AnsiString range =
        "(" + std::to_string(ClientPortMin) + " - " + std::to_string(ClientPortMax) + ")";
    // A range that reached port 0 would take whatever port the system
    // picks, outside the range, as a success.
    if (ClientPortMax < ClientPortMin || ClientPortMin < 0 || ClientPortMax > 65535)
        throw EMxInvalidPortRange("Invalid Port Range " + range);
    if (!BindPortRange()) throw EMxCanNotBindPortInRange("Can not bind in port range " + range);
}

bool TMxSocketHandle::TryBindLocal() {
    TMxStack& stack = Stack();
    // Address-in-use gives false so a range walk can try the next port; other results are left to
    // CheckSocketResult.
    if (stack.CheckSocketResult(stack.SockBind(FHandle, MxAfInet, IP, Port), {WSAEADDRINUSE}))
        return false;
    int family = 0;
    // Reads back the bound pair, so a requested port 0 becomes the port the system assigned.
    stack.SockLocalName(FHandle, family, IP, Port);
    return true;
}

bool TMxSocketHandle::BindPortRange() {
    const int wanted = Port;
    // Tries from the top down: for range 1024–1030 that is 1030, 1029, … 1024, seven tries. On
    // failure Port is restored to the value it had before.
    for (int port = ClientPortMax; port >= ClientPortMin; --port) {
        Port = port;
        if (TryBindLocal()) return true;
    }
    Port = wanted;
    return false;
}

int TMxSocketHandle::ReceiveBytes(void* ABuffer, int ALength) {
    return Stack().SockRecv(FHandle, ABuffer, ALength, 0);
}

int TMxSocketHandle::SendBytes(const void* ABuffer, int ALength) {
    return Stack().SockSend(FHandle, ABuffer, ALength, 0);
}

int TMxSocketHandle::ReceiveFrom(void* ABuffer, int ALength, AnsiString& AIP, int& APort) {
    return Stack().SockRecvFrom(FHandle, ABuffer, ALength, 0, AIP, APort);
}

void TMxSocketHandle::SetOption(int ALevel, int AOption, const void* AValue, int ALength) {
    TMxStack& stack = Stack();
    stack.CheckSocketResult(stack.SockSetOption(FHandle, ALevel, AOption, AValue, ALength));
}

bool TMxSocketHandle::AcceptFrom(TMxSocket AListener) {
    // Closes any descriptor still held and clears the remote address before a new one is taken.
    ResetHandle();
    TMxStack& stack = Stack();
    AnsiString ip;
    int port = 0;
    const TMxSocket accepted = stack.SockAccept(AListener, ip, port);
    // A listener closed before or under the call: POSIX reports the closed
    // descriptor as EBADF where Winsock says "not a socket".
    if (stack.CheckSocketResult(accepted, {WSAEINTR, WSAEBADF, WSAENOTSOCK})) return false;
    FHandle = accepted;
    FSocketOpen = true;
    UpdateBindings();
    return true;
}

bool TMxSocketHandle::WaitReadable(int ATimeout) {
    if (TMxAntiFreezeBase::ShouldProcess()) {
        // An idle time below 1 ms is no wait at all, and a negative one
        // would be taken as no limit.
        const int idle = std::max(TMxAntiFreezeBase::Instance()->IdleTimeOut, 1);
        // With no limit, the loop waits one idle slice at a time and returns only when the socket
        // is readable.
        if (ATimeout == MxTimeoutInfinite) {
            while (!CheckReadable(idle)) {
            }
            return true;
        }
        // With ATimeout 1000 and an idle time of 250, the first wait is 750 ms and the last 250
        // ms; a time-out of 250 or less is waited in one go.
        if (ATimeout > idle) {
            if (CheckReadable(ATimeout - idle)) return true;
            ATimeout = idle;
        }
    }
    return CheckReadable(ATimeout);
}

bool TMxSocketHandle::CheckReadable(int ATimeout) {
    // Without a descriptor, waiting is reported as the peer's graceful close.
    if (!HandleAllocated()) throw EMxConnClosedGracefully("Connection Closed Gracefully.");
    std::unique_ptr<TMxSocketList> list = CreateSocketList();
    list->AddSocket(FHandle);
    // Only a result of exactly 1 counts; 0 (timed out) and errors both give false.
    const bool readable = Stack().SockSelect(list.get(), nullptr, nullptr, ATimeout) == 1;
    TMxAntiFreezeBase::ProcessIfDue(!readable);
    return readable;
}

void TMxSocketHandle::SetPeer(const AnsiString& AIP, int APort) {
    RemoteAddress = AIP;
    RemotePort = APort;
}

void TMxSocketHandle::ResetHandle(bool AResetLocal) {
    // Never drop an open descriptor on the floor.
    CloseSocketHandle();
    // CloseSocketHandle already clears these when a handle was allocated; setting them again
    // covers a handle that was not.
    FHandle = MxInvalidSocket;
    FSocketOpen = false;
    RemoteAddress.clear();
    RemotePort = 0;
    if (AResetLocal) {
        IP.clear();
        Port = 0;
    }
}

void TMxSocketHandle::Assign(TPersistent* Source) {
    // Copies only the addresses, never the descriptor, so two items never share one socket.
    if (auto* source = dynamic_cast<TMxSocketHandle*>(Source)) {
        IP = source->IP;
        Port = source->Port;
        RemoteAddress = source->RemoteAddress;
        RemotePort = source->RemotePort;
        return;
    }
    TCollectionItem::Assign(Source);
}

} // namespace mail
