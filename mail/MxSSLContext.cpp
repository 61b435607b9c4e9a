/*
 * Builds and owns one OpenSSL context. The constructor makes sure the library is initialised,
 * ApplyOptions copies a handler's settings in, and SetUpContext turns those settings into a fresh
 * SSL_CTX with the method for its role, the trust anchors, its own certificate and key, the cipher
 * list and verification. Three file-local callbacks link OpenSSL back to the program: the password
 * callback reaches the context's Parent, while the status and verify callbacks find the
 * TMxSSLSocket stored as the session's app data and ask its owner. No callback lets an exception
 * pass into OpenSSL, and a password failure is kept on the context until LoadPrivateKey raises it
 * after the load returns.
 */
#include "mail/MxSSLContext.h"

#include "mail/MxSSLExceptions.h"
#include "mail/MxSSLSocket.h"
#include "mail/MxSSLX509.h"
#include "platform/rtl/Format.h"

#include <cstring>
#include <mutex>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <utility>

namespace mail {

namespace {

// OpenSSL 3 is thread-safe on its own; these keep each kind of callback
// to one at a time, so an event handler never runs twice at once.
std::mutex PasswordLock;
std::mutex StatusLock;
std::mutex VerifyLock;

// The function-local static runs OPENSSL_init_ssl once, even across threads, and every later call
// returns the cached result, so a failed initialisation is never tried again.
bool InitialiseTlsLibrary() {
    static const bool loaded =
        OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS,
                         nullptr) == 1;
    return loaded;
}

// Fills ABuffer for an encrypted key and returns the password's length, or -1 to fail the load.
// For ASize 8, a 6-byte password is copied with a NUL at index 6 and 6 is returned. An 8-byte
// password is copied without a NUL. A 9-byte password returns -1.
int PasswordCallback(char* ABuffer, int ASize, int, void* AUserData) {
    std::lock_guard lock(PasswordLock);
    auto* context = static_cast<TMxSSLContext*>(AUserData);
    if (!context || !context->Parent || !ABuffer || ASize <= 0) return -1;
    AnsiString password;
    try {
        context->Parent->AskPassword(password);
    } catch (...) {
        // Raised by the key load once OpenSSL has returned.
        context->KeepPasswordError(std::current_exception());
        return -1;
    }
    // A password cut to fit would be a wrong one: refuse it instead.
    if (password.size() > static_cast<std::size_t>(ASize)) return -1;
    std::memcpy(ABuffer, password.data(), password.size());
    if (password.size() < static_cast<std::size_t>(ASize)) ABuffer[password.size()] = '\0';
    return static_cast<int>(password.size());
}

void StatusCallback(const SSL* ASession, int, int) {
    std::lock_guard lock(StatusLock);
    // The session's app data is read as the socket that runs it; with no socket, or no owner,
    // there is nobody to tell.
    auto* socket = static_cast<TMxSSLSocket*>(SSL_get_app_data(ASession));
    if (!socket || !socket->Owner()) return;
    try {
        socket->Owner()->NotifyStatusInfo(
            Format("SSL status: \"%s\"", AnsiString(SSL_state_string_long(ASession))));
    } catch (...) {
        // An event handler's failure must not unwind through OpenSSL: the
        // call that entered OpenSSL raises it once OpenSSL has returned.
        socket->KeepHandlerError(std::current_exception());
    }
}

// Returns 1 only when OpenSSL's own check passed, the owner's VerifyPeer accepts and the depth is
// within VerifyDepth. With VerifyDepth 2, a certificate at error depth 3 is rejected even when all
// else passes. Any exception rejects the certificate instead of escaping into OpenSSL.
int VerifyCallback(int APreverify, X509_STORE_CTX* AStore) {
    std::lock_guard lock(VerifyLock);
    try {
        TMxX509 certificate(X509_STORE_CTX_get_current_cert(AStore));
        auto* session = static_cast<SSL*>(
            X509_STORE_CTX_get_ex_data(AStore, SSL_get_ex_data_X509_STORE_CTX_idx()));
        auto* socket = session ? static_cast<TMxSSLSocket*>(SSL_get_app_data(session)) : nullptr;
        // With no socket there is nobody to ask, so OpenSSL's own verdict stands.
        if (!socket) return APreverify;
        // A socket with no owner accepts every certificate that OpenSSL itself passes.
        const bool accepted = socket->Owner() ? socket->Owner()->VerifyPeer(&certificate) : true;
        // The chain-length limit applies where verification settings were
        // given; our own default verification takes OpenSSL's limit.
        bool depthOk = true;
        if (TMxSSLContext* context = socket->Context(); context && !context->VerifyMode.Empty())
            depthOk = X509_STORE_CTX_get_error_depth(AStore) <= context->VerifyDepth;
        return accepted && APreverify > 0 && depthOk ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace

TMxSSLContext::TMxSSLContext() {
    if (!InitialiseTlsLibrary()) throw EMxOSSLCouldNotLoadSSLLibrary("Could not load SSL library.");
}

// SSL_CTX_free does nothing with nullptr, so a context that was never set up is destroyed without
// a free.
TMxSSLContext::~TMxSSLContext() {
    SSL_CTX_free(FContext);
}

// Parent, VerifyOn, StatusInfoOn and SessionIdContext keep their values, and nothing reaches
// OpenSSL until SetUpContext.
void TMxSSLContext::ApplyOptions(const TMxSSLOptions& AOptions) {
    RootCertFile = AOptions.RootCertFile;
    CertFile = AOptions.CertFile;
    KeyFile = AOptions.KeyFile;
    Method = AOptions.Method;
    Mode = AOptions.Mode;
    VerifyMode = AOptions.VerifyMode;
    VerifyDepth = AOptions.VerifyDepth;
    VerifyDirs = AOptions.VerifyDirs;
    CipherList = AOptions.CipherList;
}

// Method only limits which settings are allowed: each of the four accepted values leads to the
// same version-flexible method, chosen by Mode alone, and sslmBoth falls to the general
// TLS_method.
const SSL_METHOD* TMxSSLContext::SelectMethod() const {
    if (Mode == TMxSSLMode::sslmUnassigned) throw EMxOSSLModeNotSet("Mode has not been set.");
    switch (Method) {
    case TMxSSLVersion::sslvSSLv2:
    case TMxSSLVersion::sslvSSLv23:
    case TMxSSLVersion::sslvSSLv3:
    case TMxSSLVersion::sslvTLSv1:
        break;
    default:
        throw EMxOSSLGetMethodError("Error geting SSL method.");
    }
    switch (Mode) {
    case TMxSSLMode::sslmClient:
        return TLS_client_method();
    case TMxSSLMode::sslmServer:
        return TLS_server_method();
    default:
        return TLS_method();
    }
}

// Mode is filled from ARole only while it is unassigned, and the filled value stays, so a later
// call with the other role keeps the first mode.
void TMxSSLContext::SetUpContext(TMxSSLContextRole ARole) {
    SSL_CTX_free(FContext);
    FContext = nullptr;
    const bool server = ARole == TMxSSLContextRole::ctxServer;
    if (Mode == TMxSSLMode::sslmUnassigned)
        Mode = server ? TMxSSLMode::sslmServer : TMxSSLMode::sslmClient;

    FContext = SSL_CTX_new(SelectMethod());
    if (!FContext) {
        // Each failure clears OpenSSL's error queue before raising, so a later, unrelated call
        // cannot report a stale error.
        ERR_clear_error();
        throw EMxOSSLCreatingContextError("Error creating SSL context.");
    }
    SSL_CTX_set_default_passwd_cb(FContext, PasswordCallback);
    SSL_CTX_set_default_passwd_cb_userdata(FContext, this);
    // Adds the system's default trust store. Its result is not checked, so when that store is
    // missing, RootCertFile alone supplies the trust anchors.
    SSL_CTX_set_default_verify_paths(FContext);
    // Mail servers often close without a close notification after QUIT;
    // the protocol's own replies tell whether anything was cut short.
    SSL_CTX_set_options(FContext, SSL_OP_IGNORE_UNEXPECTED_EOF);

    if (!RootCertFile.empty()) LoadRootCertificate();
    if (!CertFile.empty()) LoadCertificate();
    // The key is loaded after the certificate because LoadPrivateKey checks that the two match.
    if (!KeyFile.empty()) LoadPrivateKey();
    if (StatusInfoOn) SSL_CTX_set_info_callback(FContext, StatusCallback);
    if (!CipherList.empty() && SSL_CTX_set_cipher_list(FContext, CipherList.c_str()) <= 0) {
        ERR_clear_error();
        throw EMxOSSLSettingCipherError("SetCipher failed.");
    }
    ApplyVerifyMode(ARole);
    if (server) {
        unsigned char id[4];
        // The 4 bytes of SessionIdContext are copied in host byte order, so with the default of 1
        // every server context gets the same id.
        std::memcpy(id, &SessionIdContext, sizeof id);
        SSL_CTX_set_session_id_context(FContext, id, sizeof id);
    }
    if (!RootCertFile.empty()) {
        // The CA names offered to clients come from RootCertFile. If the file cannot be read as a
        // list, the context keeps none and the error is cleared, not raised.
        if (STACK_OF(X509_NAME)* names = SSL_load_client_CA_file(RootCertFile.c_str()))
            SSL_CTX_set_client_CA_list(FContext, names);
        ERR_clear_error();
    }
}

// With an empty VerifyMode, a server context gets no verification and no depth, while a client
// context still gets SSL_VERIFY_PEER.
void TMxSSLContext::ApplyVerifyMode(TMxSSLContextRole ARole) {
    int mode = 0;
    if (VerifyMode.Contains(TMxSSLVerifyMode::sslvrfPeer)) mode |= SSL_VERIFY_PEER;
    if (VerifyMode.Contains(TMxSSLVerifyMode::sslvrfFailIfNoPeerCert))
        mode |= SSL_VERIFY_FAIL_IF_NO_PEER_CERT;
    if (VerifyMode.Contains(TMxSSLVerifyMode::sslvrfClientOnce)) mode |= SSL_VERIFY_CLIENT_ONCE;
    // A client never talks to a server it has not verified.
    if (ARole == TMxSSLContextRole::ctxClient) mode |= SSL_VERIFY_PEER;
    if (mode == 0) return;
    // The callback is installed only when the parent has a verification event; otherwise OpenSSL's
    // own verdict decides.
    SSL_CTX_set_verify(FContext, mode, VerifyOn ? VerifyCallback : nullptr);
    // The depth is set only when verification settings were given, which is the same condition
    // under which VerifyCallback checks it.
    if (!VerifyMode.Empty()) SSL_CTX_set_verify_depth(FContext, VerifyDepth);
}

void TMxSSLContext::LoadRootCertificate() {
    if (SSL_CTX_load_verify_locations(FContext, RootCertFile.c_str(), nullptr) <= 0) {
        ERR_clear_error();
        throw EMxOSSLLoadingRootCertError("Could not load root certificate.");
    }
}

void TMxSSLContext::LoadCertificate() {
    if (SSL_CTX_use_certificate_file(FContext, CertFile.c_str(), SSL_FILETYPE_PEM) <= 0) {
        ERR_clear_error();
        throw EMxOSSLLoadingCertError("Could not load certificate.");
    }
}

void TMxSSLContext::KeepPasswordError(std::exception_ptr AError) {
    if (!FPasswordError) FPasswordError = std::move(AError);
}

void TMxSSLContext::LoadPrivateKey() {
    // Cleared first so that an error left from an earlier load cannot be blamed on this one;
    // std::exchange empties it again before the rethrow.
    FPasswordError = nullptr;
    if (SSL_CTX_use_PrivateKey_file(FContext, KeyFile.c_str(), SSL_FILETYPE_PEM) <= 0 ||
        SSL_CTX_check_private_key(FContext) <= 0) {
        ERR_clear_error();
        // The password event's own failure says more than the key's.
        if (FPasswordError) std::rethrow_exception(std::exchange(FPasswordError, nullptr));
        throw EMxOSSLLoadingKeyError("Could not load key, check password.");
    }
    FPasswordError = nullptr;
}

} // namespace mail
