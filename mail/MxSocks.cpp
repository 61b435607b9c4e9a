/*
 * Negotiates a SOCKS 4, 4A or 5 connection through a proxy that FIOHandler is already connected
 * to, and publishes these settings as component properties. RunSocksHandshake checks the target
 * port and reply time-out, then dispatches on Version. Each protocol routine checks its fields,
 * sends its request bytes with SendAll and reads replies of known size with ReceiveAll, raising a
 * distinct exception for each refusal code. All traffic goes through the Plain helpers, which call
 * the base socket handler's methods non-virtually, so the bytes pass by any encryption a derived
 * handler adds.
 */
#include "mail/MxSocks.h"

#include "mail/MxIOHandler.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxStack.h"
#include "platform/classes/Publish.h"

namespace mail {

namespace {

// The largest length a one-byte length field can carry.
constexpr std::size_t MaxFieldLength = 255;

// The proxy is spoken to in the clear also by a handler that encrypts: its
// session begins only once the proxy has connected on to the target, and
// then runs with the target.
int PlainSend(TMxIOHandler* AHandler, const void* ABuffer, int ALength) {
    // The qualified call is not virtual, so an override in a derived handler is not reached.
    if (auto* socket = dynamic_cast<TMxIOHandlerSocket*>(AHandler))
        return socket->TMxIOHandlerSocket::SendBytes(ABuffer, ALength);
    return AHandler->SendBytes(ABuffer, ALength);
}

int PlainReceive(TMxIOHandler* AHandler, void* ABuffer, int ALength) {
    if (auto* socket = dynamic_cast<TMxIOHandlerSocket*>(AHandler))
        return socket->TMxIOHandlerSocket::ReceiveBytes(ABuffer, ALength);
    return AHandler->ReceiveBytes(ABuffer, ALength);
}

bool PlainWaitReadable(TMxIOHandler* AHandler, int ATimeout) {
    if (auto* socket = dynamic_cast<TMxIOHandlerSocket*>(AHandler))
        return socket->TMxIOHandlerSocket::WaitReadable(ATimeout);
    return AHandler->WaitReadable(ATimeout);
}

// Big-endian, as the protocols send it: port 1080 becomes the bytes 0x04 0x38.
AnsiString PortBytes(int APort) {
    AnsiString bytes;
    bytes += static_cast<char>((APort >> 8) & 0xFF);
    bytes += static_cast<char>(APort & 0xFF);
    return bytes;
}

// The proxy protocols carry these fields with a one-byte length (SOCKS 5)
// or end them with a NUL (SOCKS 4): a longer field, or one with a NUL in
// it, would be cut short or run into the next field.
void CheckField(const AnsiString& AValue, const AnsiString& AWhat, bool AShowValue) {
    // Only the host name is ever shown; the user name and password never appear in an error
    // message.
    const AnsiString shown = AShowValue ? ": " + AValue : AnsiString();
    if (AValue.size() > MaxFieldLength)
        throw EMxSocksError("The SOCKS " + AWhat + " is longer than 255 bytes" + shown);
    if (AValue.find('\0') != AnsiString::npos)
        throw EMxSocksError("The SOCKS " + AWhat + " contains a NUL byte");
}

} // namespace

TMxSocksInfo::TMxSocksInfo(TComponent* AOwner) : TMxComponent(AOwner) {}

void TMxSocksInfo::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TMxSocksInfo*>(Source)) {
        Authentication = source->Authentication;
        Host = source->Host;
        Password = source->Password;
        Port = source->Port;
        Username = source->Username;
        Version = source->Version;
        return;
    }
    TMxComponent::Assign(Source);
}

void TMxSocksInfo::RunSocksHandshake(const AnsiString& AHost, int APort) {
    if (Version == TSocksVersion::svNoSocks) return;
    // Only a handler's connect gives the settings a connection to talk over.
    if (!FIOHandler) throw EMxClosedSocket("Disconnected.");
    if (APort < 0 || APort > 65535)
        throw EMxSocksError("Invalid target port for the SOCKS server: " + std::to_string(APort));
    // Anything below MxTimeoutInfinite is refused; MxTimeoutDefault is replaced with
    // MxDefaultSocksReplyTimeout in ReceiveAll.
    if (ReplyTimeout < MxTimeoutInfinite)
        throw EMxSocksError("The SOCKS reply time-out " + std::to_string(ReplyTimeout) +
                            " ms is neither a number of milliseconds nor -1 (the default) or -2 "
                            "(no limit).");
    switch (Version) {
    case TSocksVersion::svSocks4:
        Socks4(AHost, APort, false);
        break;
    case TSocksVersion::svSocks4A:
        Socks4(AHost, APort, true);
        break;
    case TSocksVersion::svSocks5:
        Socks5(AHost, APort);
        break;
    case TSocksVersion::svNoSocks:
        break;
    }
}

void TMxSocksInfo::Socks4(const AnsiString& AHost, int APort, bool AVersion4A) {
    CheckField(Username, "user name", false);
    if (AVersion4A) CheckField(AHost, "target host name", true);

    // The SOCKS 4 connect request: version 4, command 1 (connect), the port, a 4-byte address
    // field, then the user id ending in a NUL.
    AnsiString request;
    request += '\x04';
    request += '\x01';
    request += PortBytes(APort);
    if (AVersion4A) {
        // SOCKS 4A's address 0.0.0.x with nonzero x tells the proxy that the host name follows the
        // user id and that the proxy resolves it.
        request += AnsiString("\0\0\0\x01", 4);
    } else {
        TMxStack& stack = Stack();
        // Plain SOCKS 4 carries only an address, so the host is resolved here by the client.
        const TMxAddressBytes address = stack.TextToAddressBytes(stack.ResolveHostAddress(AHost));
        request.append(reinterpret_cast<const char*>(address.data()), address.size());
    }
    request += Username;
    request += '\0';
    if (AVersion4A) {
        request += AHost;
        request += '\0';
    }
    SendAll(request);

    // An 8-byte reply; byte 1 holds the result code, and the remaining bytes are read and ignored.
    const AnsiString reply = ReceiveAll(8);
    switch (static_cast<std::uint8_t>(reply[1])) {
    case 90:
        return;
    case 91:
        throw EMxSocksRequestFailed("Request rejected or failed.");
    case 92:
        throw EMxSocksRequestServerFailed("Request rejected because SOCKS server cannot connect.");
    case 93:
        throw EMxSocksRequestIdentFailed(
            "Request rejected because the client program and identd report different user-ids.");
    default:
        throw EMxSocksUnknownError("Unknown socks error.");
    }
}

void TMxSocksInfo::Socks5(const AnsiString& AHost, int APort) {
    const bool withPassword = Authentication == TSocksAuthentication::saUsernamePassword;
    if (withPassword) {
        CheckField(Username, "user name", false);
        CheckField(Password, "password", false);
    }
    CheckField(AHost, "target host name", true);

    // Method 0 is no authentication and 2 is user name and password; the greeting offers exactly
    // one of them.
    const char method = withPassword ? '\x02' : '\x00';
    SendAll(AnsiString{'\x05', '\x01', method});
    // The server's second byte must repeat the method offered; any other value, such as a refusal
    // of all methods, raises.
    if (ReceiveAll(2)[1] != method)
        throw EMxSocksAuthMethodError("Invalid socks authentication method.");

    if (withPassword) {
        // Version 1 of the user name and password exchange: each field carries a length byte,
        // allowed by the 255-byte checks above, and a status byte of 0 means success.
        AnsiString login;
        login += '\x01';
        login += static_cast<char>(Username.size());
        login += Username;
        login += static_cast<char>(Password.size());
        login += Password;
        SendAll(login);
        if (ReceiveAll(2)[1] != '\0')
            throw EMxSocksAuthError("Authentication error to socks server.");
    }

    // Version 5, command connect, a reserved 0 and address type 3, a domain name, so the host text
    // goes to the proxy as it stands.
    AnsiString request{'\x05', '\x01', '\x00', '\x03'};
    request += static_cast<char>(AHost.size());
    request += AHost;
    request += PortBytes(APort);
    SendAll(request);

    // Version, result code, reserved byte, address type and the address's first byte.
    const AnsiString reply = ReceiveAll(5);
    switch (static_cast<std::uint8_t>(reply[1])) {
    case 0:
        break;
    case 1:
        throw EMxSocksServerGeneralError("General SOCKS server failure.");
    case 2:
        throw EMxSocksServerPermissionError("Connection not allowed by ruleset.");
    case 3:
        throw EMxSocksServerNetUnreachableError("Network unreachable.");
    case 4:
        throw EMxSocksServerHostUnreachableError("Host unreachable.");
    case 5:
        throw EMxSocksServerConnectionRefusedError("Connection refused.");
    case 6:
        throw EMxSocksServerTTLExpiredError("TTL expired.");
    case 7:
        throw EMxSocksServerCommandError("Command not supported.");
    case 8:
        throw EMxSocksServerAddressError("Address type not supported.");
    default:
        throw EMxSocksUnknownError("Unknown socks error.");
    }

    // The bound address and port follow; the fifth byte was the first of
    // the address (or the name's length).
    int rest = 0;
    // An IPv4 address needs 4 − 1 + 2 = 5 more bytes (address and port), IPv6 16 − 1 + 2 = 17, and
    // a name its length plus 2; for a name 11 bytes long that is 13.
    switch (reply[3]) {
    case 1:
        rest = 4 - 1 + 2;
        break;
    case 3:
        rest = static_cast<std::uint8_t>(reply[4]) + 2;
        break;
    case 4:
        rest = 16 - 1 + 2;
        break;
    default:
        // Without a known size the target's data could not be told apart
        // from the address.
        throw EMxSocksUnknownError("Unknown socks error.");
    }
    // The bound address is read only to clear it from the stream, so that the target's data starts
    // at the next byte.
    ReceiveAll(rest);
}

void TMxSocksInfo::SendAll(const AnsiString& ABytes) {
    // Loops because a send may take only part of the buffer.
    std::size_t sent = 0;
    while (sent < ABytes.size()) {
        const int count =
            PlainSend(FIOHandler, ABytes.data() + sent, static_cast<int>(ABytes.size() - sent));
        // A send of 0 counts as the server not answering; negative results go to
        // CheckSocketResult.
        if (count == 0) throw EMxSocksServerRespondError("Socks server did not respond.");
        Stack().CheckSocketResult(count);
        sent += static_cast<std::size_t>(count);
    }
}

AnsiString TMxSocksInfo::ReceiveAll(int ACount) {
    // Filled in place and returned only once all ACount bytes have arrived.
    AnsiString bytes(static_cast<std::size_t>(ACount), '\0');
    int got = 0;
    try {
        while (got < ACount) {
            // The time-out applies to each wait for more bytes, not to the whole reply.
            const int wait =
                ReplyTimeout == MxTimeoutDefault ? MxDefaultSocksReplyTimeout : ReplyTimeout;
            // A wait that times out, a receive of 0 or less, or an EMxException all leave got
            // short, and the proxy is then reported as not responding; other exception types pass
            // through.
            if (!PlainWaitReadable(FIOHandler, wait)) break;
            const int count = PlainReceive(FIOHandler, bytes.data() + got, ACount - got);
            if (count <= 0) break;
            got += count;
        }
    } catch (const EMxException&) {
        // Fall through to the proxy's failure below.
    }
    if (got < ACount) throw EMxSocksServerRespondError("Socks server did not respond.");
    return bytes;
}

namespace {

const TTypeInfo& SocksAuthenticationType() {
    static const TTypeInfo Info =
        MakeEnumType("TSocksAuthentication", {"saNoAuthentication", "saUsernamePassword"});
    return Info;
}

const TTypeInfo& SocksVersionType() {
    static const TTypeInfo Info =
        MakeEnumType("TSocksVersion", {"svNoSocks", "svSocks4", "svSocks4A", "svSocks5"});
    return Info;
}

// Getters and setters built from a member pointer, so each property below names its field once.
template <auto Field> constexpr auto Get = [](const TMxSocksInfo& S) { return S.*Field; };
template <auto Field> constexpr auto Set = [](TMxSocksInfo& S, const auto& V) { S.*Field = V; };

// Registers the six settings as published properties; Port defaults to 1080, and Version to
// svNoSocks, which turns the handshake off.
const TPublished<TMxSocksInfo, TMxComponent> SocksInfoClass(
    "TMxSocksInfo",
    [](auto& C) {
        using S = TMxSocksInfo;
        C.Property("Authentication", Get<&S::Authentication>, Set<&S::Authentication>,
                   SocksAuthenticationType())
            .Default(TSocksAuthentication::saNoAuthentication);
        C.Property("Host", Get<&S::Host>, Set<&S::Host>);
        C.Property("Password", Get<&S::Password>, Set<&S::Password>);
        C.Property("Port", Get<&S::Port>, Set<&S::Port>).Default(1080);
        C.Property("Username", Get<&S::Username>, Set<&S::Username>);
        C.Property("Version", Get<&S::Version>, Set<&S::Version>, SocksVersionType())
            .Default(TSocksVersion::svNoSocks);
    },
    true);

} // namespace

} // namespace mail
