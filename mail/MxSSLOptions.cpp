/*
 * Copies and streams the nine TLS settings. Assign copies them from one option object to another,
 * and the published class registers each one as a property, with enum and set type descriptions
 * for Method, Mode and VerifyMode so those stream by name.
 */
#include "mail/MxSSLOptions.h"

#include "platform/classes/Publish.h"

namespace mail {

void TMxSSLOptions::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TMxSSLOptions*>(Source);
    // Any other kind of source goes to TPersistent's own Assign.
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // These are the same nine fields that TMxSSLContext::ApplyOptions copies, so options assigned
    // here reach a context unchanged.
    RootCertFile = source->RootCertFile;
    CertFile = source->CertFile;
    KeyFile = source->KeyFile;
    Method = source->Method;
    Mode = source->Mode;
    VerifyMode = source->VerifyMode;
    VerifyDepth = source->VerifyDepth;
    VerifyDirs = source->VerifyDirs;
    CipherList = source->CipherList;
}

namespace {

const TTypeInfo& SSLVersionType() {
    static const TTypeInfo Info =
        MakeEnumType("TMxSSLVersion", {"sslvSSLv2", "sslvSSLv23", "sslvSSLv3", "sslvTLSv1"});
    return Info;
}

const TTypeInfo& SSLModeType() {
    static const TTypeInfo Info =
        MakeEnumType("TMxSSLMode", {"sslmUnassigned", "sslmClient", "sslmServer", "sslmBoth"});
    return Info;
}

const TTypeInfo& SSLVerifyModeType() {
    static const TTypeInfo Info = MakeEnumType(
        "TMxSSLVerifyMode", {"sslvrfPeer", "sslvrfFailIfNoPeerCert", "sslvrfClientOnce"});
    return Info;
}

const TTypeInfo& SSLVerifyModeSetType() {
    // The set type is built on the verify-mode enum, so its members stream by the names listed
    // just above.
    static const TTypeInfo Info = MakeSetType("TMxSSLVerifyModeSet", SSLVerifyModeType());
    return Info;
}

// Get and Set turn a member pointer into a reader lambda and a writer lambda. Get returns the
// field by value, so each property read copies it.
template <auto Field> constexpr auto Get = [](const TMxSSLOptions& O) { return O.*Field; };
template <auto Field> constexpr auto Set = [](TMxSSLOptions& O, const auto& V) { O.*Field = V; };

// No setting has a default: each is written, zero values too.
const TPublished<TMxSSLOptions, TPersistent> SSLOptionsClass("TMxSSLOptions", [](auto& C) {
    using O = TMxSSLOptions;
    C.Property("RootCertFile", Get<&O::RootCertFile>, Set<&O::RootCertFile>);
    C.Property("CertFile", Get<&O::CertFile>, Set<&O::CertFile>);
    C.Property("KeyFile", Get<&O::KeyFile>, Set<&O::KeyFile>);
    // Only the enum and set properties carry a type description; the strings and the depth are
    // registered with their C++ types alone.
    C.Property("Method", Get<&O::Method>, Set<&O::Method>, SSLVersionType());
    C.Property("Mode", Get<&O::Mode>, Set<&O::Mode>, SSLModeType());
    C.Property("VerifyMode", Get<&O::VerifyMode>, Set<&O::VerifyMode>, SSLVerifyModeSetType());
    C.Property("VerifyDepth", Get<&O::VerifyDepth>, Set<&O::VerifyDepth>);
    C.Property("VerifyDirs", Get<&O::VerifyDirs>, Set<&O::VerifyDirs>);
    C.Property("CipherList", Get<&O::CipherList>, Set<&O::CipherList>);
});

} // namespace

} // namespace mail
