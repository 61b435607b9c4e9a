/*
 * Gives a connection its transport: the base handler keeps only an active flag and an optional
 * deadline that caps every wait, and the socket handler owns one socket handle, made on the first
 * open or connect, through which all reads and writes go once the connection is checked.
 * Connecting binds locally, resolves either the target or the SOCKS proxy, applies the Nagle
 * setting, connects blocking or non-blocking with a sliced wait, then runs the SOCKS handshake
 * toward the real host. SOCKS settings are either the handler's own copy or a referenced component
 * watched by free notification. The registrations at the end decide which properties are streamed.
 */
#include "mail/MxIOHandler.h"

#include "mail/MxAntiFreeze.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxSocketHandle.h"
#include "mail/MxSocks.h"
#include "platform/classes/Publish.h"

#include <algorithm>

namespace mail {

namespace {
// How long a connect waits between turns of the anti-freeze component.
constexpr int ConnectSlice = 125;
// The connect time-out used when only the anti-freeze component asks for
// a timed connect.
constexpr int AntiFreezeConnectTimeout = 120000;
} // namespace

// ------------------------------------------------------------- TMxIOHandler

TMxIOHandler::TMxIOHandler(TComponent* AOwner) : TMxComponent(AOwner) {}

// With no deadline the wait passes through unchanged. Otherwise the time left is rounded up to
// whole milliseconds, and a negative request takes all of it. Example: deadline 1500 ms ahead,
// ATimeout 5000 gives 1500, ATimeout -1 gives 1500, ATimeout 800 gives 800.
int TMxIOHandler::BoundedTimeout(int ATimeout) const {
    if (!FDeadline) return ATimeout;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*FDeadline - std::chrono::steady_clock::now())
            .count();
    // The clamp fits the count into an int and turns a deadline already past into 0 rather than a
    // negative wait, which callers would read as no limit.
    const int remaining = static_cast<int>(std::clamp<decltype(left)>(left, 0, 1 << 30));
    return ATimeout < 0 ? remaining : std::min(ATimeout, remaining);
}

TMxIOHandler::~TMxIOHandler() {
    FTransportActive = false;
}

void TMxIOHandler::CloseTransport() {
    FTransportActive = false;
}

// Does nothing; the socket handler calls it first and then does the connecting itself.
void TMxIOHandler::ConnectTransport(const AnsiString&, int, int, int, int, int, const AnsiString&) {
}

// Only the flag that OpenTransport sets and CloseTransport clears.
bool TMxIOHandler::IsConnected() {
    return FTransportActive;
}

void TMxIOHandler::OpenTransport() {
    FTransportActive = true;
}

// ------------------------------------------------------- TMxIOHandlerSocket

TMxIOHandlerSocket::TMxIOHandlerSocket(TComponent* AOwner) : TMxIOHandler(AOwner) {}

// Exceptions from closing are swallowed so that the destructor cannot throw. The SOCKS settings
// are released before the handle goes, so a referenced settings component stops notifying this
// handler.
TMxIOHandlerSocket::~TMxIOHandlerSocket() {
    Destroying();
    try {
        TMxIOHandlerSocket::CloseTransport();
    } catch (...) {
        // Closing ignores the socket's results; nothing to report here.
    }
    ReleaseSocksInfo();
    FSocketBinding.reset();
}

// A handle that already exists is reset and reused rather than replaced.
void TMxIOHandlerSocket::OpenTransport() {
    TMxIOHandler::OpenTransport();
    if (FSocketBinding) {
        FSocketBinding->ResetHandle(true);
    } else {
        FSocketBinding = std::make_unique<TMxSocketHandle>();
    }
}

void TMxIOHandlerSocket::CloseTransport() {
    TMxIOHandler::CloseTransport();
    // The handle is closed but kept, so a later OpenTransport or ConnectTransport reuses the same
    // object.
    if (FSocketBinding) FSocketBinding->CloseSocketHandle();
}

// Judged from the socket itself, not from the active flag.
bool TMxIOHandlerSocket::IsConnected() {
    return FSocketBinding && FSocketBinding->SocketOpen();
}

bool TMxIOHandlerSocket::WaitReadable(int ATimeout) {
    // With no handle at all, the wait throws as a graceful close rather than returning false.
    if (!FSocketBinding) throw EMxConnClosedGracefully("Connection Closed Gracefully.");
    return FSocketBinding->WaitReadable(BoundedTimeout(ATimeout));
}

int TMxIOHandlerSocket::ReceiveBytes(void* ABuffer, int ALength) {
    // Throws before a missing or closed handle is touched.
    if (!IsConnected()) throw EMxClosedSocket("Disconnected.");
    return FSocketBinding->ReceiveBytes(ABuffer, ALength);
}

int TMxIOHandlerSocket::SendBytes(const void* ABuffer, int ALength) {
    if (!IsConnected()) throw EMxClosedSocket("Disconnected.");
    return FSocketBinding->SendBytes(ABuffer, ALength);
}

void TMxIOHandlerSocket::SetUseNagle(bool AValue) {
    // Setting the same value does nothing and leaves the socket option alone.
    if (AValue == FUseNagle) return;
    FUseNagle = AValue;
    ApplyNagle();
}

void TMxIOHandlerSocket::ApplyNagle() {
    if (!FSocketBinding || !FSocketBinding->HandleAllocated()) return;
    // Nagle on means no-delay off, so true writes 0. Before a handle exists nothing is written;
    // ConnectTransport applies it once the handle is allocated.
    const std::int32_t noDelay = FUseNagle ? 0 : 1;
    FSocketBinding->SetOption(MxIpProtoTcp, MxTcpNoDelay, &noDelay, sizeof noDelay);
}

TMxSocksInfo* TMxIOHandlerSocket::SocksInfo() {
    // The first read with nothing set makes a default copy owned by this handler, so callers never
    // see nullptr.
    if (!FSocksInfo) {
        FOwnedSocksInfo = std::make_unique<TMxSocksInfo>();
        FSocksInfo = FOwnedSocksInfo.get();
        FSocksInfo->SetIOHandler(this);
    }
    return FSocksInfo;
}

void TMxIOHandlerSocket::ReleaseSocksInfo() {
    // Only a referenced component is unhooked, and its handler link is cleared only while it still
    // names this handler. An owned copy is simply destroyed by the reset below.
    if (FSocksInfo && FSocksInfo != FOwnedSocksInfo.get()) {
        FSocksInfo->RemoveFreeNotification(this);
        if (FSocksInfo->IOHandler() == this) FSocksInfo->SetIOHandler(nullptr);
    }
    FSocksInfo = nullptr;
    FOwnedSocksInfo.reset();
}

void TMxIOHandlerSocket::SetSocksInfo(TMxSocksInfo* AValue) {
    // Four cases: the same pointer does nothing; one with an owner is referenced and watched; one
    // without an owner is copied into this handler's own copy; nullptr drops everything and skips
    // the final SetIOHandler.
    if (AValue == FSocksInfo) return;
    if (AValue && AValue->Owner()) {
        ReleaseSocksInfo();
        FSocksInfo = AValue;
        FSocksInfo->FreeNotification(this);
    } else if (AValue) {
        // An existing own copy is reused and only overwritten; a referenced component is let go
        // first.
        if (!FOwnedSocksInfo) {
            ReleaseSocksInfo();
            FOwnedSocksInfo = std::make_unique<TMxSocksInfo>();
            FSocksInfo = FOwnedSocksInfo.get();
        }
        FSocksInfo->Assign(AValue);
    } else {
        ReleaseSocksInfo();
        return;
    }
    FSocksInfo->SetIOHandler(this);
}

void TMxIOHandlerSocket::Notification(TComponent* AComponent, TOperation Operation) {
    TMxIOHandler::Notification(AComponent, Operation);
    // Only a referenced component is forgotten when it is freed; the owned copy is never cleared
    // here.
    if (Operation == opRemove && AComponent == FSocksInfo && !FOwnedSocksInfo) FSocksInfo = nullptr;
}

void TMxIOHandlerSocket::ConnectTransport(const AnsiString& AHost, int APort, int ATimeout,
                                          int ABoundPortMax, int ABoundPortMin, int ABoundPort,
                                          const AnsiString& ABoundIP) {
    // Below -2 no time-out is meant: taken as no limit, it would wait on an
    // unanswered connect until the system gives up.
    if (ATimeout < MxTimeoutInfinite)
        throw EMxException("The connect time-out " + std::to_string(ATimeout) +
                           " ms is neither a number of milliseconds nor -1 (the default) or -2 "
                           "(no limit).");
    // SocksInfo() never yields nullptr. With a proxy the socket connects to the proxy's host and
    // port, while AHost and APort go to the handshake below.
    TMxSocksInfo* socks = SocksInfo();
    const bool viaProxy = socks->Version != TSocksVersion::svNoSocks;
    const AnsiString host = viaProxy ? socks->Host : AHost;
    const int port = viaProxy ? socks->Port : APort;

    TMxIOHandler::ConnectTransport(AHost, APort, ATimeout, ABoundPortMax, ABoundPortMin, ABoundPort,
                                   ABoundIP);
    if (!FSocketBinding) FSocketBinding = std::make_unique<TMxSocketHandle>();
    // A stream socket is allocated and bound to the requested local address and port range before
    // any connect.
    FSocketBinding->AllocateHandle(MxSockStream, 0);
    FSocketBinding->IP = ABoundIP;
    FSocketBinding->Port = ABoundPort;
    FSocketBinding->ClientPortMin = ABoundPortMin;
    FSocketBinding->ClientPortMax = ABoundPortMax;
    FSocketBinding->BindLocal();

    TMxStack& stack = Stack();
    // A host given as an address literal skips the resolving status report.
    if (!stack.IsAddressText(host)) ReportStatus(TMxStatus::stResolving, host);
    FSocketBinding->SetPeer(stack.ResolveHostAddress(host), port);
    ApplyNagle();
    ReportStatus(TMxStatus::stConnecting, FSocketBinding->RemoteAddress);

    // With a deadline, a positive time-out is cut to the time left, and any other value becomes
    // the time left itself. Example: 3000 ms left and ATimeout 10000 gives TimedConnect(3000).
    // Without a deadline, any explicit time-out other than the default or 0 is used as given. The
    // default or 0 gets 120000 ms only when the anti-freeze component wants turns; otherwise the
    // connect blocks.
    if (FDeadline) {
        TimedConnect(BoundedTimeout(ATimeout > 0 ? ATimeout : MxTimeoutInfinite));
    } else if (ATimeout != MxTimeoutDefault && ATimeout != 0) {
        TimedConnect(ATimeout);
    } else if (TMxAntiFreezeBase::ShouldProcess()) {
        TimedConnect(AntiFreezeConnectTimeout);
    } else {
        stack.CheckSocketResult(FSocketBinding->ConnectPeer(MxAfInet));
    }
    // Settings shared by several handlers talk through the one connecting
    // now, never through another (or a freed) handler that set them last.
    socks->SetIOHandler(this);
    socks->RunSocksHandshake(AHost, APort);
}

// Waits for the socket to become writable. Without anti-freeze this is one select for the whole
// time-out; with it, the wait is split into slices, with the component given a turn between them.
bool TMxIOHandlerSocket::WaitConnected(int ATimeout) {
    TMxStack& stack = Stack();
    auto writable = [&](int AWait) {
        std::unique_ptr<TMxSocketList> list = CreateSocketList();
        list->AddSocket(FSocketBinding->Handle());
        const int ready = stack.SockSelect(nullptr, list.get(), nullptr, AWait);
        stack.CheckSocketResult(ready);
        // Only one socket is in the list, so 1 means it is writable.
        return ready == 1;
    };
    if (!TMxAntiFreezeBase::ShouldProcess()) return writable(ATimeout);

    // Let the user interface have its turn between slices.
    // A slice below 1 ms would never use up the time-out.
    const int slice =
        std::clamp(TMxAntiFreezeBase::Instance()->IdleTimeOut, 1, ConnectSlice);
    // Example: IdleTimeOut 250 clamps the slice to 125, so ATimeout 300 waits 125, 125, then 50,
    // and then returns false. With no limit, the loop runs until the socket is writable.
    int remaining = ATimeout;
    while (true) {
        const int wait = ATimeout == MxTimeoutInfinite ? slice : std::min(slice, remaining);
        if (writable(wait)) return true;
        // Waiting on the connect is idle time, so an OnlyWhenIdle
        // component runs here too.
        TMxAntiFreezeBase::ProcessIfDue(true);
        if (ATimeout != MxTimeoutInfinite) {
            remaining -= wait;
            if (remaining <= 0) return false;
        }
    }
}

void TMxIOHandlerSocket::TimedConnect(int ATimeout) {
    TMxStack& stack = Stack();
    const TMxSocket handle = FSocketBinding->Handle();
    try {
        // A non-blocking connect and a wait for the socket to become
        // writable: the caller never waits longer than the time-out, and
        // no second thread touches the socket.
        stack.CheckSocketResult(stack.SockSetNonBlocking(handle, true));
        const int result = stack.SockConnect(handle, MxAfInet, FSocketBinding->RemoteAddress,
                                             FSocketBinding->RemotePort);
        if (result == MxSocketError) {
            const int code = stack.SockLastError();
            // These two codes mean the connect is under way; any other code is raised at once.
            if (code != WSAEINPROGRESS && code != WSAEWOULDBLOCK) stack.RaiseLastSocketError(code);
            if (!WaitConnected(ATimeout)) {
                // On expiry the transport is closed before the time-out is thrown.
                CloseTransport();
                throw EMxConnectTimeout("Connect timed out.");
            }
            // Writability also signals a failed connect, so the socket's pending error decides:
            // nonzero is raised as that socket error.
            std::int32_t pending = 0;
            int length = sizeof pending;
            stack.CheckSocketResult(
                stack.SockGetOption(handle, MxSolSocket, MxSoError, &pending, length));
            if (pending != 0) stack.RaiseLastSocketError(pending);
        }
        stack.CheckSocketResult(stack.SockSetNonBlocking(handle, false));
        // Blocking mode is restored before the bindings are read, so later reads and writes block
        // as usual.
        FSocketBinding->UpdateBindings();
    } catch (const EMxSocketError&) {
        throw;
    } catch (const EMxConnectTimeout&) {
        throw;
    } catch (const Exception& e) {
        throw EMxConnectException(e.Message);
    }
}

// ------------------------------------------------------- TMxServerIOHandler

TMxIOHandler* TMxServerIOHandler::Accept(TMxSocket) {
    // This factory makes no handler.
    return nullptr;
}

namespace {

// The handler's own copy of the SOCKS settings has no name a stream could
// refer to it by. As a new handler has it, it needs no storing; changed, it
// would be lost, so writing refuses it.
bool IsSocksInfoStored(const TMxIOHandlerSocket& AHandler) {
    // Nothing set: not stored. Referenced: stored only when the component has a name. Own copy:
    // not stored while every field is at its default, with port 1080; any change throws
    // EWriteError.
    const TMxSocksInfo* socks = AHandler.CurrentSocksInfo();
    if (!socks) return false;
    if (!AHandler.OwnsSocksInfo()) return !socks->Name().empty();
    if (socks->Version == TSocksVersion::svNoSocks &&
        socks->Authentication == TSocksAuthentication::saNoAuthentication && socks->Host.empty() &&
        socks->Password.empty() && socks->Port == 1080 && socks->Username.empty())
        return false;
    throw EWriteError("The SOCKS settings of " +
                      (AHandler.Name().empty() ? AHandler.ClassName() : AHandler.Name()) +
                      " are its own copy, which a form cannot hold: set its SocksInfo to a "
                      "TMxSocksInfo of the form");
}

// The abstract handler streams nothing of its own.
const TPublished<TMxIOHandler, TMxComponent> IOHandlerClass("TMxIOHandler", [](auto&) {});

// UseNagle is written only when false; whether SocksInfo is written is left to IsSocksInfoStored.
const TPublished<TMxIOHandlerSocket, TMxIOHandler> IOHandlerSocketClass(
    "TMxIOHandlerSocket",
    [](auto& C) {
        C.Property("UseNagle", &TMxIOHandlerSocket::UseNagle, &TMxIOHandlerSocket::SetUseNagle)
            .Default(true);
        C.Property("SocksInfo", &TMxIOHandlerSocket::CurrentSocksInfo,
                   &TMxIOHandlerSocket::SetSocksInfo)
            .Stored(IsSocksInfoStored);
    },
    true);

} // namespace

} // namespace mail
