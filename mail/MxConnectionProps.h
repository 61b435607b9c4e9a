#pragma once
// The published properties of a TCP connection and client. A class derived
// from them lists them again after its own, so that a form carries a
// component's own settings first and those of its bases after them; the
// .cpp files that publish such a class (with platform/classes/Publish.h)
// call these with its builder.
#include "mail/MxIOHandler.h"
#include "mail/MxIntercept.h"
#include "mail/MxTCPClient.h"
#include "platform/classes/TypInfo.h"

namespace mail {

// The identifiers of TMxMaxLineAction.
const TTypeInfo& MaxLineActionType();

// The largest receive and send chunk a stored setting may ask for: each
// connection allocates a buffer of that size.
inline constexpr int MxMaxBufferSize = 16 << 20;
// AValue when it lies within 1 to MxMaxBufferSize; otherwise EMxException
// naming the setting and the value.
int CheckedBufferSize(const char* AName, int AValue);

// Whether a link to AComponent goes into a stream: only one to a component
// with a name, the stream naming it.
bool IsStoredLink(const TComponent* AComponent);

template <class TBuilder> void PublishConnectionProps(TBuilder& C) {
    C.Property(
         "ASCIIFilter", [](const TMxTCPConnection& S) { return S.ASCIIFilter; },
         [](TMxTCPConnection& S, bool V) { S.ASCIIFilter = V; })
        .Default(false);
    C.Property("Intercept", &TMxTCPConnection::Intercept, &TMxTCPConnection::SetIntercept)
        .Stored([](const TMxTCPConnection& S) { return IsStoredLink(S.Intercept()); });
    // The handler a connection made for itself is not written: the next
    // Connect makes another.
    C.Property("IOHandler", &TMxTCPConnection::IOHandler, &TMxTCPConnection::SetIOHandler)
        .Stored([](const TMxTCPConnection& S) {
            return !S.OwnsIOHandler() && IsStoredLink(S.IOHandler());
        });
    C.Property(
         "MaxLineLength", [](const TMxTCPConnection& S) { return S.MaxLineLength; },
         [](TMxTCPConnection& S, int V) { S.MaxLineLength = V; })
        .Default(MxDefaultMaxLineLength);
    C.Property(
         "MaxLineAction", [](const TMxTCPConnection& S) { return S.MaxLineAction; },
         [](TMxTCPConnection& S, TMxMaxLineAction V) { S.MaxLineAction = V; }, MaxLineActionType())
        .Default(TMxMaxLineAction::maException);
    // A new connection's reads wait MxDefaultReadTimeout, not without limit.
    C.Property(
         "ReadTimeout", [](const TMxTCPConnection& S) { return S.ReadTimeout; },
         [](TMxTCPConnection& S, int V) { S.ReadTimeout = V; })
        .Default(MxDefaultReadTimeout);
    C.Property(
         "RecvBufferSize", [](const TMxTCPConnection& S) { return S.RecvBufferSize; },
         [](TMxTCPConnection& S, int V) {
             S.RecvBufferSize = CheckedBufferSize("RecvBufferSize", V);
         })
        .Default(32768);
    C.Property(
         "SendBufferSize", [](const TMxTCPConnection& S) { return S.SendBufferSize; },
         [](TMxTCPConnection& S, int V) {
             S.SendBufferSize = CheckedBufferSize("SendBufferSize", V);
         })
        .Default(32768);
}

// The client's own settings, then the connection's.
template <class TBuilder> void PublishClientProps(TBuilder& C) {
    C.Property(
        "BoundIP", [](const TMxTCPClient& S) { return S.BoundIP; },
        [](TMxTCPClient& S, const AnsiString& V) { S.BoundIP = V; });
    C.Property(
         "BoundPort", [](const TMxTCPClient& S) { return S.BoundPort; },
         [](TMxTCPClient& S, int V) { S.BoundPort = V; })
        .Default(0);
    C.Property(
        "Host", [](const TMxTCPClient& S) { return S.Host(); },
        [](TMxTCPClient& S, const AnsiString& V) { S.SetHost(V); });
    // No default: a client's port is always written, whatever its
    // constructor set.
    C.Property(
        "Port", [](const TMxTCPClient& S) { return S.Port(); },
        [](TMxTCPClient& S, int V) { S.SetPort(V); });
    PublishConnectionProps(C);
}

} // namespace mail
