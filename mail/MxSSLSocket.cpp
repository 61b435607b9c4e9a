/*
 * Runs one OpenSSL TLS session over an already connected socket and describes the cipher it
 * negotiated. ConnectTls or AcceptTls creates the session from the context and binds this object
 * to it as app data. It then drives the handshake with a deadline on a socket made non-blocking
 * for the duration. Only a finished handshake sets FEstablished and sends the cipher text to the
 * owner. ReadTls, WriteTls and ReadReady then work on that session; a fatal error in them sets
 * FBroken, after which Shutdown sends no close notification. An exception kept by KeepHandlerError
 * during any OpenSSL call is rethrown by RaiseHandlerError as soon as the call returns.
 */
#include "mail/MxSSLSocket.h"

#include "mail/MxNetExceptions.h"
#include "mail/MxSSLContext.h"
#include "mail/MxSSLExceptions.h"
#include "mail/MxStackPosix.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <utility>

namespace mail {

namespace {

// Puts a socket into non-blocking mode for the life of the scope, so an
// OpenSSL call that would wait returns instead.
class NonBlockingScope {
public:
    // Switches at once, so the first OpenSSL call in the scope already cannot wait; the destructor
    // sets the socket to blocking, not to whatever mode it had before.
    explicit NonBlockingScope(TMxSocket ASocket) : FSocket(ASocket) {
        Stack().SockSetNonBlocking(FSocket, true);
    }
    ~NonBlockingScope() { Stack().SockSetNonBlocking(FSocket, false); }
    NonBlockingScope(const NonBlockingScope&) = delete;
    NonBlockingScope& operator=(const NonBlockingScope&) = delete;

private:
    TMxSocket FSocket;
};

// Both codes mean OpenSSL needs the socket to become readable or writable before it can go on; any
// other code is a final result of the call.
bool WantsIO(int AError) {
    return AError == SSL_ERROR_WANT_READ || AError == SSL_ERROR_WANT_WRITE;
}

} // namespace

// ERR_get_error takes the oldest entry, and the clear drops any later ones, so the next OpenSSL
// call starts with an empty queue; ERR_error_string_n cuts the text to fit the 256 bytes and ends
// it with a NUL.
AnsiString TakeTlsErrorText() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return AnsiString();
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// ------------------------------------------------------------ TMxSSLCipher

const SSL_CIPHER* TMxSSLCipher::Current() const {
    // Null before a session exists or without a socket, so every accessor below then gives an
    // empty string or 0.
    return FSocket && FSocket->Session() ? SSL_get_current_cipher(FSocket->Session()) : nullptr;
}

AnsiString TMxSSLCipher::CipherDescription() const {
    const SSL_CIPHER* cipher = Current();
    if (!cipher) return AnsiString();
    char text[1024];
    // SSL_CIPHER_description returns null when it cannot fill the buffer; that gives an empty
    // string.
    return SSL_CIPHER_description(cipher, text, sizeof text) ? AnsiString(text) : AnsiString();
}

AnsiString TMxSSLCipher::CipherName() const {
    const SSL_CIPHER* cipher = Current();
    return cipher ? AnsiString(SSL_CIPHER_get_name(cipher)) : AnsiString();
}

int TMxSSLCipher::CipherBits() const {
    const SSL_CIPHER* cipher = Current();
    int algorithmBits = 0;
    // The return value, the secret bits, is dropped; the out parameter receives the algorithm's
    // bits and stays 0 when there is no cipher.
    if (cipher) SSL_CIPHER_get_bits(cipher, &algorithmBits);
    return algorithmBits;
}

AnsiString TMxSSLCipher::CipherVersion() const {
    const SSL_CIPHER* cipher = Current();
    return cipher ? AnsiString(SSL_CIPHER_get_version(cipher)) : AnsiString();
}

// ------------------------------------------------------------ TMxSSLSocket

TMxSSLSocket::~TMxSSLSocket() {
    // The cipher object reads the session through this socket, so it goes first; SSL_free does
    // nothing with a null session.
    FCipher.reset();
    SSL_free(FSession);
}

void TMxSSLSocket::ConnectTls(TMxSocket ASocket, TMxSSLContext* AContext, const AnsiString& AHost,
                              int ATimeout) {
    FContext = AContext;
    FSocket = ASocket;
    // A missing context or context handle leaves no session, which is reported the same way as a
    // failed SSL_new.
    FSession = AContext && AContext->Handle() ? SSL_new(AContext->Handle()) : nullptr;
    if (!FSession) {
        // Without a session nothing would be encrypted: never go on as if.
        ERR_clear_error();
        throw EMxOSSLConnectError("Error connecting with SSL.");
    }
    // Binding this object to the session lets code that holds only the SSL pointer get back to the
    // socket.
    if (SSL_set_app_data(FSession, this) < 1)
        throw EMxOSSLDataBindingError("Error binding data to SSL socket.");
    // SSL_set_fd returns 1 on success; a failure leaves named false, so the handshake is skipped
    // and the failure is reported as a name that cannot be checked.
    bool named = SSL_set_fd(FSession, ASocket) == 1;
    if (named && !AHost.empty()) {
        // An address text goes only into the certificate's IP check, since SNI carries host names
        // and not addresses; a name is both sent for SNI and checked against the certificate. An
        // empty AHost sets no check at all.
        if (Stack().IsAddressText(AHost)) {
            named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(FSession), AHost.c_str()) == 1;
        } else {
            named = SSL_set_tlsext_host_name(FSession, AHost.c_str()) == 1 &&
                    SSL_set1_host(FSession, AHost.c_str()) == 1;
        }
    }
    AnsiString reason;
    // The && skips the handshake when the name could not be set, so no connection runs without its
    // name check.
    const bool shaken = named && Handshake(true, ATimeout, reason);
    // Raised before the result is judged, so an exception from an event takes the place of the
    // generic connect error.
    RaiseHandlerError();
    if (!named) {
        // For a host "mail.example" this gives: cannot check the server's name "mail.example".
        reason = "cannot check the server's name \"" + AHost + "\"";
        ERR_clear_error();
    } else if (shaken) {
        // A suite without authentication, which a cipher list may admit,
        // skips the certificate check altogether: the server could then be
        // anybody.
        if (SSL_get0_peer_certificate(FSession)) {
            FEstablished = true;
            FOwner->NotifyStatusInfo(CipherText());
            return;
        }
        reason = "the server sent no certificate";
    }
    // Set on every failed path, so a later Shutdown sends nothing over the failed session.
    FBroken = true;
    FOwner->NotifyStatusInfo("SSL error: " + reason);
    throw EMxOSSLConnectError("Error connecting with SSL.");
}

void TMxSSLSocket::AcceptTls(TMxSocket ASocket, TMxSSLContext* AContext, int ATimeout) {
    FContext = AContext;
    FSocket = ASocket;
    FSession = AContext && AContext->Handle() ? SSL_new(AContext->Handle()) : nullptr;
    if (!FSession) {
        ERR_clear_error();
        throw EMxOSSLAcceptError("Error accepting connection with SSL.");
    }
    if (SSL_set_app_data(FSession, this) < 1)
        throw EMxOSSLDataBindingError("Error binding data to SSL socket.");
    AnsiString reason;
    // The handshake runs only if the descriptor was attached; otherwise reason stays empty and the
    // owner is told just "SSL error: ".
    const bool shaken = SSL_set_fd(FSession, ASocket) == 1 && Handshake(false, ATimeout, reason);
    RaiseHandlerError();
    if (shaken) {
        FEstablished = true;
        FOwner->NotifyStatusInfo(CipherText());
        return;
    }
    FBroken = true;
    FOwner->NotifyStatusInfo("SSL error: " + reason);
    throw EMxOSSLAcceptError("Error accepting connection with SSL.");
}

bool TMxSSLSocket::Handshake(bool AConnect, int ATimeout, AnsiString& AReason) {
    using clock = std::chrono::steady_clock;
    // A negative time-out clamps the deadline to now, but the wait below tests ATimeout itself, so
    // any negative value means no limit. With ATimeout 5000, each turn waits only for what is left
    // of the 5000 ms.
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(ATimeout, 0));
    TMxStack& stack = Stack();
    NonBlockingScope nonBlocking(FSocket);
    while (true) {
        // Both are reset so that SSL_get_error, the error queue and errno afterwards describe only
        // this call; errno 0 then means no system error.
        ERR_clear_error();
        errno = 0;
        const int result = AConnect ? SSL_connect(FSession) : SSL_accept(FSession);
        if (result == 1) return true;
        const int error = SSL_get_error(FSession, result);
        // Read at once, before later calls can overwrite errno.
        const int sysError = errno;
        if (!WantsIO(error)) {
            // A failed certificate check ends the handshake with a generic error code; the verify
            // result gives the specific reason, so it is tested first.
            const long verified = SSL_get_verify_result(FSession);
            if (verified != X509_V_OK) {
                AReason = AnsiString("certificate verify failed: ") +
                          X509_verify_cert_error_string(verified);
                ERR_clear_error();
            } else if (error == SSL_ERROR_SYSCALL && sysError != 0) {
                AReason = std::strerror(sysError);
                ERR_clear_error();
            } else {
                AReason = TakeTlsErrorText();
                // An empty queue with no system error means the peer closed the connection in the
                // middle of the handshake.
                if (AReason.empty()) AReason = "the peer closed the connection";
            }
            return false;
        }
        // The wait is recomputed from the deadline on each turn, so repeated WANT results never
        // stretch the handshake beyond ATimeout.
        int wait = MxTimeoutInfinite;
        if (ATimeout >= 0) {
            wait = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now())
                    .count());
            if (wait <= 0) {
                AReason = "the handshake timed out";
                return false;
            }
        }
        std::unique_ptr<TMxSocketList> list = CreateSocketList();
        list->AddSocket(FSocket);
        // A want-read waits for readability; any other want here is a want-write and waits for
        // writability.
        const bool reading = error == SSL_ERROR_WANT_READ;
        const int ready = stack.SockSelect(reading ? list.get() : nullptr,
                                           reading ? nullptr : list.get(), nullptr, wait);
        if (ready == 0) {
            AReason = "the handshake timed out";
            return false;
        }
        // A select failure ends the handshake with the stack's text for its last socket error.
        if (ready < 0) {
            AReason = stack.ErrorText(stack.SockLastError());
            return false;
        }
    }
}

// Sets FBroken first, on both paths. A system-call failure with a real errno goes to the stack as
// a socket error, converted to its Winsock code; anything else becomes EMxOpenSSLError. For
// example, a read with error 1 and an empty reason gives "TLS read failed: error 1".
void TMxSSLSocket::RaiseTransferError(const char* AWhat, int AError, int ASysError,
                                      const AnsiString& AReason) {
    FBroken = true;
    if (AError == SSL_ERROR_SYSCALL && ASysError != 0) {
        ERR_clear_error();
        Stack().RaiseLastSocketError(WinsockCodeOfErrno(ASysError));
    }
    AnsiString reason = AReason;
    if (reason.empty()) reason = "error " + std::to_string(AError);
    throw EMxOpenSSLError(AnsiString("TLS ") + AWhat + " failed: " + reason);
}

namespace {

// The last call's return value, its SSL_get_error code and the errno taken right after it; Error
// stays SSL_ERROR_NONE after a successful call.
struct TTlsTransfer {
    int Result = 0;
    int Error = SSL_ERROR_NONE;
    int SysError = 0;
};

// Runs one SSL_read or SSL_write, once more when OpenSSL asks for it.
template <class TCall> TTlsTransfer TransferTls(SSL* Session, TCall Call) {
    TTlsTransfer transfer;
    // At most two calls: a WANT after the second one is returned as it stands and reported by the
    // caller as a failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ERR_clear_error();
        errno = 0;
        transfer.Result = Call();
        if (transfer.Result > 0) return transfer;
        transfer.Error = SSL_get_error(Session, transfer.Result);
        transfer.SysError = errno;
        if (!WantsIO(transfer.Error)) break;
    }
    return transfer;
}

} // namespace

int TMxSSLSocket::ReadTls(void* ABuffer, int ALength) {
    // A broken session is never read again; the caller gets a disconnect instead.
    if (!FSession || FBroken) throw EMxClosedSocket("Disconnected.");
    // A failure that ReadReady's peek took from OpenSSL is reported here, since OpenSSL would not
    // report it a second time.
    if (FPendingError != SSL_ERROR_NONE)
        RaiseTransferError("read", FPendingError, FPendingSysError, FPendingReason);
    const TTlsTransfer t =
        TransferTls(FSession, [&] { return SSL_read(FSession, ABuffer, ALength); });
    RaiseHandlerError();
    if (t.Result > 0) return t.Result;
    // A clean close, or a system-call result with neither errno nor a queued error, both mean end
    // of stream.
    const bool ended = t.Error == SSL_ERROR_ZERO_RETURN ||
                       // an end of the stream without a close notification
                       (t.Error == SSL_ERROR_SYSCALL && t.SysError == 0 && ERR_peek_error() == 0);
    if (ended) {
        // A peer may end without a close notification, but not inside a
        // record: what it held is lost.
        if (SSL_has_pending(FSession))
            RaiseTransferError("read", SSL_ERROR_SSL, 0, "the connection ended inside a record");
        // 0 tells the caller the stream has ended, as a plain socket receive would.
        return 0;
    }
    RaiseTransferError("read", t.Error, t.SysError, TakeTlsErrorText());
}

int TMxSSLSocket::WriteTls(const void* ABuffer, int ALength) {
    if (!FSession || FBroken) throw EMxClosedSocket("Disconnected.");
    const TTlsTransfer t =
        TransferTls(FSession, [&] { return SSL_write(FSession, ABuffer, ALength); });
    RaiseHandlerError();
    if (t.Result > 0) return t.Result;
    // A close notification from the peer makes the write return 0 instead of raising.
    if (t.Error == SSL_ERROR_ZERO_RETURN) return 0;
    RaiseTransferError("write", t.Error, t.SysError, TakeTlsErrorText());
}

int TMxSSLSocket::TlsErrorCode(int AResult) const {
    // Without a session, any result maps to SSL_ERROR_SSL.
    return FSession ? SSL_get_error(FSession, AResult) : SSL_ERROR_SSL;
}

TMxSSLCipher* TMxSSLSocket::CurrentCipher() {
    // Created on first use and kept until the destructor; without a session there is nothing to
    // describe, so it returns null.
    if (!FCipher && FSession) FCipher = std::make_unique<TMxSSLCipher>(this);
    return FCipher.get();
}

bool TMxSSLSocket::ReadReady() {
    // No session or a broken one counts as ready, so the read that follows raises at once instead
    // of waiting.
    if (!FSession || FBroken) return true;
    // Decrypted bytes are already buffered, so a read needs no socket I/O.
    if (SSL_pending(FSession) > 0) return true;
    // Records already received may hold no application data (a session
    // ticket, say); a peek works through them without waiting.
    if (FPendingError != SSL_ERROR_NONE) return true;
    int result;
    int error;
    int sysError;
    {
        NonBlockingScope nonBlocking(FSocket);
        char byte;
        ERR_clear_error();
        errno = 0;
        // A one-byte peek processes incoming records without consuming application data; it runs
        // non-blocking so it cannot wait.
        result = SSL_peek(FSession, &byte, 1);
        error = result > 0 ? SSL_ERROR_NONE : SSL_get_error(FSession, result);
        sysError = errno;
    }
    RaiseHandlerError();
    if (result > 0) return true;
    // No complete data yet; the queue is emptied so it does not leak into the next call.
    if (WantsIO(error)) {
        ERR_clear_error();
        return false;
    }
    // The close or the failure is for the read that follows to report. A
    // failure (a fatal alert, a reset) is kept for it: asked again, OpenSSL
    // would answer as if the peer had just closed the connection.
    const bool quietEnd = error == SSL_ERROR_ZERO_RETURN ||
                          (error == SSL_ERROR_SYSCALL && sysError == 0 && ERR_peek_error() == 0);
    // A quiet end needs no keeping: the next SSL_read sees the same end again and returns 0.
    if (!quietEnd) {
        FPendingError = error;
        FPendingSysError = sysError;
        FPendingReason = TakeTlsErrorText();
    }
    return true;
}

void TMxSSLSocket::Shutdown() {
    // Runs at most once per established session, and never after a fatal error.
    if (!FSession || !FEstablished || FBroken) return;
    FEstablished = false;
    // One try: a peer that stopped reading must not hold up the close.
    NonBlockingScope nonBlocking(FSocket);
    // The result is ignored: one call sends the close notification if the socket takes it, and
    // does not wait for the peer's.
    SSL_shutdown(FSession);
    ERR_clear_error();
    // The session ends here whatever an event said meanwhile; raised from
    // the middle of a close (a destructor's among them), it would leave the
    // transport half closed.
    FHandlerError = nullptr;
}

void TMxSSLSocket::KeepHandlerError(std::exception_ptr AError) {
    // A later exception is dropped while one is still waiting to be raised.
    if (!FHandlerError) FHandlerError = std::move(AError);
}

void TMxSSLSocket::RaiseHandlerError() {
    if (!FHandlerError) return;
    FBroken = true;
    // Cleared before the rethrow, so the next call does not raise the same exception again.
    std::rethrow_exception(std::exchange(FHandlerError, nullptr));
}

// Gives, for example, "Cipher: name = N; description = D; bits = 256; version = V; ", or an empty
// string when there is no session.
AnsiString TMxSSLSocket::CipherText() {
    TMxSSLCipher* cipher = CurrentCipher();
    if (!cipher) return AnsiString();
    return "Cipher: name = " + cipher->CipherName() + "; " +
           "description = " + cipher->CipherDescription() + "; " +
           "bits = " + std::to_string(cipher->CipherBits()) + "; " +
           "version = " + cipher->CipherVersion() + "; ";
}

} // namespace mail
