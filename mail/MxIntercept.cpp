/*
 * Chains connection intercepts: each holds the next one and forwards every event to it. A connect
 * records the connection, runs its own handler, then passes on. A disconnect passes on first, runs
 * its own handler, then forgets the connection. A receive lets the rest of the chain see the
 * buffer before its own handler. A send runs its own handler before passing the buffer on. Free
 * notifications clear the links to a freed connection or a freed next intercept.
 */
#include "mail/MxIntercept.h"

#include "mail/MxNetExceptions.h"
#include "platform/classes/Publish.h"
#include "platform/rtl/Streams.h"

namespace mail {

TMxConnectionIntercept::TMxConnectionIntercept(TComponent* AOwner) : TMxBaseComponent(AOwner) {}

TMxConnectionIntercept::~TMxConnectionIntercept() {
    Destroying();
}

void TMxConnectionIntercept::SetIntercept(TMxConnectionIntercept* AValue) {
    // The chain is walked from the new link, and meeting this intercept would close a loop.
    // Example: A already links to B, so setting B's link to A walks A, then B, and throws; a link
    // to itself throws too.
    for (TMxConnectionIntercept* next = AValue; next; next = next->FIntercept) {
        if (next == this)
            throw EMxInterceptCircularLink(ClassName() + ": Circular links are not allowed");
    }
    // The free notification moves from the old next intercept to the new one.
    if (FIntercept) FIntercept->RemoveFreeNotification(this);
    FIntercept = AValue;
    if (FIntercept) FIntercept->FreeNotification(this);
}

void TMxConnectionIntercept::Notification(TComponent* AComponent, TOperation Operation) {
    TMxBaseComponent::Notification(AComponent, Operation);
    // Clears whichever link names the freed component.
    if (Operation == opRemove && AComponent == FIntercept) FIntercept = nullptr;
    if (Operation == opRemove && AComponent == FConnection) FConnection = nullptr;
}

void TMxConnectionIntercept::ChainConnect(TComponent* AConnection) {
    if (FIntercept) FIntercept->InterceptConnect(AConnection);
}

void TMxConnectionIntercept::ChainDisconnect() {
    if (FIntercept) FIntercept->InterceptDisconnect();
}

void TMxConnectionIntercept::ChainReceive(TStream* ABuffer) {
    if (FIntercept) FIntercept->InterceptReceive(ABuffer);
}

void TMxConnectionIntercept::ChainSend(TStream* ABuffer) {
    if (FIntercept) FIntercept->InterceptSend(ABuffer);
}

void TMxConnectionIntercept::InterceptConnect(TComponent* AConnection) {
    FConnection = AConnection;
    // A connection freed without a disconnect must not stay remembered.
    // The link is left in place on disconnect: removing it would also
    // remove the connection's own link to this intercept.
    if (FConnection) FConnection->FreeNotification(this);
    if (OnConnect) OnConnect(this);
    ChainConnect(AConnection);
}

void TMxConnectionIntercept::InterceptDisconnect() {
    ChainDisconnect();
    if (OnDisconnect) OnDisconnect(this);
    FConnection = nullptr;
}

void TMxConnectionIntercept::InterceptReceive(TStream* ABuffer) {
    ChainReceive(ABuffer);
    if (OnReceive) OnReceive(this, ABuffer);
    // Rewinds the buffer so that whoever reads it next starts from the beginning.
    ABuffer->SetPosition(0);
}

void TMxConnectionIntercept::InterceptSend(TStream* ABuffer) {
    if (OnSend) OnSend(this, ABuffer);
    // Rewound before passing on, so the next intercept reads from the start.
    ABuffer->SetPosition(0);
    ChainSend(ABuffer);
}

namespace {

// The next intercept of the chain is a link by name; the events are set in
// code.
const TPublished<TMxConnectionIntercept, TMxBaseComponent> ConnectionInterceptClass(
    "TMxConnectionIntercept",
    [](auto& C) {
        C.Property("Intercept", &TMxConnectionIntercept::Intercept,
                   &TMxConnectionIntercept::SetIntercept)
            .Stored([](const TMxConnectionIntercept& I) {
                // Only a named next intercept can be written as a link by name.
                return I.Intercept() && !I.Intercept()->Name().empty();
            });
    },
    true);

} // namespace

} // namespace mail
