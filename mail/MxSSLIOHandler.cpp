#include "mail/MxSSLIOHandler.h"

#include "mail/MxNetExceptions.h"
#include "mail/MxSSLExceptions.h"
#include "mail/MxSSLSocket.h"
#include "mail/MxSocketHandle.h"
#include "platform/classes/Publish.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace mail {

namespace {

// A handshake is part of the connect and follows its rule: 0 waits without
// limit, -1 takes the default and -2 waits without limit. Below -2 no
// time-out is meant: taken as no limit, a silent peer would hold the
// handshake for ever, so it is refused before anything goes out.
int HandshakeLimit(int ATimeout) {
    if (ATimeout < MxTimeoutInfinite)
        throw EMxOpenSSLError("The handshake time-out " + std::to_string(ATimeout) +
                              " ms is neither a number of milliseconds nor -1 (the default), "
                              "0 or -2 (no limit).");
    if (ATimeout == MxTimeoutDefault) return MxDefaultHandshakeTimeout;
    return ATimeout > 0 ? ATimeout : MxTimeoutInfinite;
}

} // namespace

// ---------------------------------------------------- TMxSSLIOHandlerSocket

TMxSSLIOHandlerSocket::TMxSSLIOHandlerSocket(TComponent* AOwner) : TMxIOHandlerSocket(AOwner) {}

TMxSSLIOHandlerSocket::~TMxSSLIOHandlerSocket() {
    Destroying();
    // The session goes first, while its socket is still open.
    ReleaseTls();
}

void TMxSSLIOHandlerSocket::ReleaseTls() {
    if (FSSLSocket) {
        FSSLSocket->Shutdown();
        FSSLSocket.reset();
    }
    if (!FPeer) {
        FContext = nullptr;
        FOwnedContext.reset();
    }
}

void TMxSSLIOHandlerSocket::NotifyBeforeConnect() {
    if (OnBeforeConnect) OnBeforeConnect(this);
}

void TMxSSLIOHandlerSocket::NotifyStatusInfo(const AnsiString& AMsg) {
    if (OnStatusInfo) OnStatusInfo(AMsg);
}

void TMxSSLIOHandlerSocket::AskPassword(AnsiString& APassword) {
    if (OnGetPassword) OnGetPassword(APassword);
}

bool TMxSSLIOHandlerSocket::VerifyPeer(TMxX509* ACertificate) {
    return OnVerifyPeer ? OnVerifyPeer(ACertificate) : true;
}

void TMxSSLIOHandlerSocket::SetBypassTls(bool AValue) {
    if (!AValue && IsConnected()) {
        if (!FContext) throw EMxOSSLCouldNotLoadSSLLibrary("Could not load SSL library.");
        StartTls();
    }
    FBypassTls = AValue;
}

void TMxSSLIOHandlerSocket::CreateClientContext() {
    auto context = std::make_unique<TMxSSLContext>();
    context->Parent = this;
    context->ApplyOptions(FSSLOptions);
    context->VerifyOn = static_cast<bool>(OnVerifyPeer);
    context->StatusInfoOn = static_cast<bool>(OnStatusInfo);
    context->SetUpContext(TMxSSLContextRole::ctxClient);
    FPeer = false;
    FOwnedContext = std::move(context);
    FContext = FOwnedContext.get();
}

void TMxSSLIOHandlerSocket::StartTls() {
    if (FSSLSocket) return;
    const int limit = HandshakeLimit(HandshakeTimeout);
    if (!FContext) throw EMxOSSLCouldNotLoadSSLLibrary("Could not load SSL library.");
    if (!SocketBinding() || !SocketBinding()->HandleAllocated())
        throw EMxClosedSocket("Disconnected.");
    auto socket = std::make_unique<TMxSSLSocket>(this);
    try {
        socket->ConnectTls(SocketBinding()->Handle(), FContext, FHost, BoundedTimeout(limit));
    } catch (...) {
        // Half a handshake leaves the stream unusable in either mode:
        // nothing may go on over it, encrypted or not.
        socket.reset();
        CloseTransport();
        throw;
    }
    FSSLSocket = std::move(socket);
}

void TMxSSLIOHandlerSocket::OpenTransport() {
    ReleaseTls();
    TMxIOHandlerSocket::OpenTransport();
}

void TMxSSLIOHandlerSocket::ConnectTransport(const AnsiString& AHost, int APort, int ATimeout,
                                             int ABoundPortMax, int ABoundPortMin, int ABoundPort,
                                             const AnsiString& ABoundIP) {
    ReleaseTls();
    HandshakeLimit(HandshakeTimeout);
    FHost = AHost;
    TMxIOHandlerSocket::ConnectTransport(AHost, APort, ATimeout, ABoundPortMax, ABoundPortMin,
                                         ABoundPort, ABoundIP);
    NotifyBeforeConnect();
    try {
        CreateClientContext();
    } catch (const EMxOSSLCouldNotLoadSSLLibrary&) {
        // In the clear the connection works without the library; it is
        // missed only when TLS is switched on.
        if (!FBypassTls) throw;
    }
    if (!FBypassTls) StartTls();
}

void TMxSSLIOHandlerSocket::CloseTransport() {
    ReleaseTls();
    TMxIOHandlerSocket::CloseTransport();
}

bool TMxSSLIOHandlerSocket::WaitReadable(int ATimeout) {
    if (FBypassTls || !FSSLSocket) return TMxIOHandlerSocket::WaitReadable(ATimeout);
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(ATimeout, 0));
    int wait = ATimeout;
    while (true) {
        bool ready;
        try {
            ready = FSSLSocket->ReadReady();
        } catch (...) {
            // An event raised in the middle of OpenSSL's work: the session
            // cannot go on, as after a failed read.
            CloseTransport();
            throw;
        }
        if (ready) return true;
        if (!TMxIOHandlerSocket::WaitReadable(wait)) return false;
        if (!FSSLSocket) return true; // closed under the wait: the read tells
        if (ATimeout >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            wait = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
    }
}

int TMxSSLIOHandlerSocket::ReceiveBytes(void* ABuffer, int ALength) {
    return FBypassTls ? TMxIOHandlerSocket::ReceiveBytes(ABuffer, ALength)
                      : ReceiveEncrypted(ABuffer, ALength);
}

int TMxSSLIOHandlerSocket::SendBytes(const void* ABuffer, int ALength) {
    return FBypassTls ? TMxIOHandlerSocket::SendBytes(ABuffer, ALength)
                      : SendEncrypted(ABuffer, ALength);
}

int TMxSSLIOHandlerSocket::ReceiveEncrypted(void* ABuffer, int ALength) {
    if (!FSSLSocket || !IsConnected()) throw EMxClosedSocket("Disconnected.");
    // OpenSSL takes a transfer of no bytes, or of a negative count, for a
    // broken session; the socket calls answer 0 and a bad argument, and
    // the session goes on.
    if (ALength <= 0) return ALength == 0 ? 0 : TMxIOHandlerSocket::ReceiveBytes(ABuffer, ALength);
    try {
        return FSSLSocket->ReadTls(ABuffer, ALength);
    } catch (...) {
        CloseTransport();
        throw;
    }
}

int TMxSSLIOHandlerSocket::SendEncrypted(const void* ABuffer, int ALength) {
    if (!FSSLSocket || !IsConnected()) throw EMxClosedSocket("Disconnected.");
    if (ALength <= 0) return ALength == 0 ? 0 : TMxIOHandlerSocket::SendBytes(ABuffer, ALength);
    try {
        return FSSLSocket->WriteTls(ABuffer, ALength);
    } catch (...) {
        CloseTransport();
        throw;
    }
}

void TMxSSLIOHandlerSocket::OnAccepted() {
    const int limit = HandshakeLimit(HandshakeTimeout);
    try {
        if (!FSSLSocket) FSSLSocket = std::make_unique<TMxSSLSocket>(this);
        if (!SocketBinding()) throw EMxClosedSocket("Disconnected.");
        FSSLSocket->AcceptTls(SocketBinding()->Handle(), FContext, BoundedTimeout(limit));
    } catch (...) {
        CloseTransport();
        throw;
    }
}

// ---------------------------------------------------- TMxServerIOHandlerSSL

TMxServerIOHandlerSSL::TMxServerIOHandlerSSL(TComponent* AOwner) : TMxServerIOHandler(AOwner) {}

TMxServerIOHandlerSSL::~TMxServerIOHandlerSSL() = default;

void TMxServerIOHandlerSSL::Init() {
    auto context = std::make_unique<TMxSSLContext>();
    context->Parent = this;
    context->ApplyOptions(FSSLOptions);
    context->VerifyOn = static_cast<bool>(OnVerifyPeer);
    context->StatusInfoOn = static_cast<bool>(OnStatusInfo);
    context->SetUpContext(TMxSSLContextRole::ctxServer);
    FContext = std::move(context);
}

TMxIOHandler* TMxServerIOHandlerSSL::Accept(TMxSocket AListener) {
    if (!FContext) Init();
    auto peer = std::make_unique<TMxSSLIOHandlerSocket>(nullptr);
    peer->FPeer = true;
    peer->OpenTransport();
    if (!peer->SocketBinding()->AcceptFrom(AListener)) return nullptr;
    peer->FSSLOptions.Assign(&FSSLOptions);
    peer->OnStatusInfo = OnStatusInfo;
    peer->OnGetPassword = OnGetPassword;
    peer->OnVerifyPeer = OnVerifyPeer;
    peer->HandshakeTimeout = HandshakeTimeout;
    peer->FContext = FContext.get();
    peer->FSSLSocket = std::make_unique<TMxSSLSocket>(peer.get());
    return peer.release();
}

void TMxServerIOHandlerSSL::NotifyStatusInfo(const AnsiString& AMsg) {
    if (OnStatusInfo) OnStatusInfo(AMsg);
}

void TMxServerIOHandlerSSL::AskPassword(AnsiString& APassword) {
    if (OnGetPassword) OnGetPassword(APassword);
}

bool TMxServerIOHandlerSSL::VerifyPeer(TMxX509* ACertificate) {
    return OnVerifyPeer ? OnVerifyPeer(ACertificate) : true;
}

namespace {

// The options are streamed in place; the events are set in code.
const TPublished<TMxSSLIOHandlerSocket, TMxIOHandlerSocket> SSLIOHandlerSocketClass(
    "TMxSSLIOHandlerSocket",
    [](auto& C) {
        C.Property(
            "SSLOptions", [](const TMxSSLIOHandlerSocket& H) { return H.SSLOptions(); }, nullptr);
    },
    true);

} // namespace

} // namespace mail
