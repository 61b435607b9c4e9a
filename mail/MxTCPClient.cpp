/*
 * Connects a TMxTCPConnection as a client and can fetch everything a server sends. Connect makes a
 * socket handler of its own when none is set and marks it owned, so Disconnect frees it. It then
 * opens the transport and connects it to FHost and FPort with the bound port and IP settings. It
 * runs the intercept's connect hook, reports stConnected and fires OnConnected. Any failure closes
 * the transport and rethrows.
 */
#include "mail/MxTCPClient.h"

#include "mail/MxConnectionProps.h"
#include "mail/MxIOHandler.h"
#include "mail/MxIntercept.h"
#include "mail/MxNetExceptions.h"
#include "platform/classes/Publish.h"

namespace mail {

TMxTCPClient::TMxTCPClient(TComponent* AOwner) : TMxTCPConnection(AOwner) {}

void TMxTCPClient::NotifyConnected() {
    if (OnConnected) OnConnected(this);
}

void TMxTCPClient::Connect(int ATimeout) {
    if (!IOHandler()) {
        auto* handler = new TMxIOHandlerSocket(this);
        SetIOHandler(handler);
        // The handler gets the OnStatus value the client has at this moment.
        handler->OnStatus = OnStatus;
        SetOwnsIOHandler(true);
    } else if (IOHandler()->IsConnected()) {
        throw EMxAlreadyConnected("Already connected.");
    }
    try {
        TMxIOHandler* handler = IOHandler();
        handler->OpenTransport();
        // Clearing the buffer and the closed flag between opening and connecting keeps bytes or a
        // close from an earlier session out of this one.
        ResetConnectionState();
        handler->ConnectTransport(FHost, FPort, ATimeout, BoundPortMax, BoundPortMin, BoundPort,
                                  BoundIP);
        if (Intercept()) Intercept()->InterceptConnect(this);
        ReportStatus(TMxStatus::stConnected, FHost);
        NotifyConnected();
    } catch (...) {
        DisconnectTransport();
        throw;
    }
}

// Reads until the peer ends the connection. The connection is disconnected whether ReadAllData
// returns or throws.
AnsiString TMxTCPClient::ConnectReadAllDisconnect() {
    Connect(-1);
    AnsiString data;
    try {
        data = ReadAllData();
    } catch (...) {
        Disconnect();
        throw;
    }
    Disconnect();
    return data;
}

namespace {

const TPublished<TMxTCPClient, TMxTCPConnection> TCPClientClass("TMxTCPClient", [](auto& C) {
    PublishClientProps(C);
});

} // namespace

} // namespace mail
