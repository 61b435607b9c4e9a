/*
 * Holds the platform-independent half of the socket stack: the bounded socket lists that
 * SockSelect fills, the parsing of dotted IPv4 text, and the TMxStack helpers that sit on top of
 * the abstract Sock calls. ParseAddressText is the one parser; TextToAddressBytes, IsAddressText,
 * ResolveHostAddress and AddressTextToNumber all go through it. CheckSocketResult is the usual
 * bridge from a -1 result to an exception: it reads SockLastError, stores it in LastError and
 * raises EMxSocketError with the text from ErrorText. The local address list is built lazily and
 * refilled by the derived stack's RefreshLocalAddresses on each request.
 */
#include "mail/MxStack.h"

#include "mail/MxComponent.h"
#include "mail/MxNetExceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <utility>

namespace mail {

// ------------------------------------------------------------ socket lists

namespace {
// SocketAt and AddSocket both raise through this, so an out-of-range index and a full list give
// the same exception.
[[noreturn]] void RaiseSetSizeExceeded() {
    throw EMxStackSetSizeExceeded("Set Size Exceeded.");
}
} // namespace

// Only indexes 0 to FCount-1 are valid; slots past FCount are never returned, even if they hold
// stale values.
TMxSocket TMxSocketListPosix::SocketAt(int AIndex) const {
    if (AIndex < 0 || AIndex >= FCount) RaiseSetSizeExceeded();
    return FSockets[static_cast<std::size_t>(AIndex)];
}

// Duplicates are not checked for, so the same socket can take two slots. A 65th add raises before
// anything is stored, which leaves the list unchanged.
void TMxSocketListPosix::AddSocket(TMxSocket ASocket) {
    if (FCount >= MaxSockets) RaiseSetSizeExceeded();
    FSockets[static_cast<std::size_t>(FCount++)] = ASocket;
}

// Removes only the first match and does not keep order. For example, removing 3 from [3,7,9] moves
// 9 into slot 0 and gives [9,7]. A socket that is not in the list is ignored, and the slot that is
// freed is reset to 0.
void TMxSocketListPosix::RemoveSocket(TMxSocket ASocket) {
    for (int i = 0; i < FCount; ++i) {
        if (FSockets[static_cast<std::size_t>(i)] != ASocket) continue;
        --FCount;
        FSockets[static_cast<std::size_t>(i)] = FSockets[static_cast<std::size_t>(FCount)];
        FSockets[static_cast<std::size_t>(FCount)] = 0;
        return;
    }
}

void TMxSocketListPosix::ClearSockets() {
    FSockets.fill(0);
    FCount = 0;
}

std::unique_ptr<TMxSocketList> CreateSocketList() {
    return std::make_unique<TMxSocketListPosix>();
}

// ------------------------------------------------------------ address text

namespace {

// Decimal digits only, leading zeros allowed; anything else, or a value
// above AMax, fails.
bool ReadNumber(const AnsiString& AText, std::uint64_t AMax, std::uint64_t& AValue) {
    // An empty part fails, so "", "1..2" and "1.2." are all rejected.
    if (AText.empty()) return false;
    std::uint64_t value = 0;
    for (char c : AText) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Every limit is far below what 64 bits hold, so this stops any
        // long run of digits before it could wrap.
        if (value > AMax) return false;
    }
    AValue = value;
    return true;
}

// Picks the class from the first byte alone: 10 gives 1, 172 gives 2, 192 gives 3, 224 gives 4,
// and 240 or above gives 5.
int AddressClass(std::uint8_t AFirst) {
    if (AFirst < 128) return 1;
    if (AFirst < 192) return 2;
    if (AFirst < 224) return 3;
    if (AFirst < 240) return 4;
    return 5;
}

} // namespace

TMxParsedAddress ParseAddressText(const AnsiString& AText) {
    std::vector<AnsiString> parts;
    AnsiString rest = AText;
    // Splits at most three times. "1.2.3.4.5" becomes "1", "2", "3" and "4.5", and the last part
    // then fails in ReadNumber on its dot.
    while (parts.size() < 3) {
        const std::size_t dot = rest.find('.');
        if (dot == AnsiString::npos) break;
        parts.push_back(rest.substr(0, dot));
        rest.erase(0, dot + 1);
    }
    parts.push_back(rest); // the last part keeps any further dots

    TMxParsedAddress result;
    std::array<std::uint64_t, 4> values{};
    // One row for each part count. Leading parts are single bytes, and the last part may fill all
    // the bytes that are left, so each extra part narrows it by one byte.
    static constexpr std::array<std::array<std::uint64_t, 4>, 4> Limits{{
        {4294967295u, 0, 0, 0},
        {255, 16777215, 0, 0},
        {255, 255, 65535, 0},
        {255, 255, 255, 255},
    }};
    const std::size_t count = parts.size();
    // For example, with "10.1" the count is 2 and the row is {255, 16777215}. Both parts pass, so
    // values holds 10 and 1. Any part that fails returns a default result, with Valid false and
    // Kind 0.
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadNumber(parts[i], Limits[count - 1][i], values[i])) return TMxParsedAddress{};
    }
    // The last part fills the bytes that the parts before it leave.
    const std::uint64_t last = values[count - 1];
    for (std::size_t i = 0; i + 1 < count; ++i)
        result.Bytes[i] = static_cast<std::uint8_t>(values[i]);
    // For "10.1", last is 1 and fills bytes 1 to 3 through shifts of 16, 8 and 0, which gives 0,
    // 0, 1. The address is 10.0.0.1.
    for (std::size_t i = count - 1; i < 4; ++i)
        result.Bytes[i] = static_cast<std::uint8_t>(last >> (8 * (3 - i)));
    result.Valid = true;
    // A single number keeps Class 0. The two- and three-part forms get Class 1 and 2 from their
    // part count, whatever their bytes are. Only the full four-part form is classified by its
    // first byte.
    switch (count) {
    case 1:
        result.Kind = 2;
        break;
    case 2:
        result.Kind = 1;
        result.Class = 1;
        break;
    case 3:
        result.Kind = 1;
        result.Class = 2;
        break;
    default:
        result.Kind = 1;
        result.Class = AddressClass(result.Bytes[0]);
        break;
    }
    return result;
}

// ------------------------------------------------------------------ stack

TMxStack::TMxStack() = default;
TMxStack::~TMxStack() = default;

// Creates the list on first use; it then lives as long as the stack.
TStringList& TMxStack::LocalAddressList() {
    if (!FLocalAddressList) FLocalAddressList = std::make_unique<TStringList>();
    return *FLocalAddressList;
}

// Refreshes on every call, so the pointer it returns always shows the latest lookup. The stack
// keeps ownership of the list.
TStrings* TMxStack::GetLocalAddresses() {
    LocalAddressList();
    RefreshLocalAddresses();
    return FLocalAddressList.get();
}

// Gives the first address in resolver order, or an empty string when there is none.
AnsiString TMxStack::GetLocalAddress() {
    TStrings* addresses = GetLocalAddresses();
    return addresses->GetCount() > 0 ? addresses->Get(0) : AnsiString();
}

namespace {

// Codes outside this table give an empty message, so ErrorText then ends with just its line break.
const char* SocketErrorMessage(int ACode) {
    switch (ACode) {
    case 10004:
        return "Interrupted system call.";
    case 10009:
        return "Bad file number.";
    case 10013:
        return "Access denied.";
    case 10014:
        return "Bad address.";
    case 10022:
        return "Invalid argument.";
    case 10024:
        return "Too many open files.";
    case 10035:
        return "Operation would block. ";
    case 10036:
        return "Operation now in progress.";
    case 10037:
        return "Operation already in progress.";
    case 10038:
        return "Socket operation on non-socket.";
    case 10039:
        return "Destination address required.";
    case 10040:
        return "Message too long.";
    case 10041:
        return "Protocol wrong type for socket.";
    case 10042:
        return "Bad protocol option.";
    case 10043:
        return "Protocol not supported.";
    case 10044:
        return "Socket type not supported.";
    case 10045:
        return "Operation not supported on socket.";
    case 10046:
        return "Protocol family not supported.";
    case 10047:
        return "Address family not supported by protocol family.";
    case 10048:
        return "Address already in use.";
    case 10049:
        return "Cannot assign requested address.";
    case 10050:
        return "Network is down.";
    case 10051:
        return "Network is unreachable.";
    case 10052:
        return "Net dropped connection or reset.";
    case 10053:
        return "Software caused connection abort.";
    case 10054:
        return "Connection reset by peer.";
    case 10055:
        return "No buffer space available.";
    case 10056:
        return "Socket is already connected.";
    case 10057:
        return "Socket is not connected.";
    case 10058:
        return "Cannot send or receive after socket is closed.";
    case 10059:
        return "Too many references, cannot splice.";
    case 10060:
        return "Connection timed out.";
    case 10061:
        return "Connection refused.";
    case 10062:
        return "Too many levels of symbolic links.";
    case 10063:
        return "File name too long.";
    case 10064:
        return "Host is down.";
    case 10065:
        return "No route to host.";
    case 10066:
        return "Directory not empty";
    default:
        return "";
    }
}

} // namespace

// For example, 10061 gives "Socket Error # 10061", CR LF, and "Connection refused.".
AnsiString TMxStack::ErrorText(int ACode) {
    return "Socket Error # " + std::to_string(ACode) + "\r\n" + SocketErrorMessage(ACode);
}

AnsiString TMxStack::AddressBytesToText(const TMxAddressBytes& ABytes) {
    return std::to_string(ABytes[0]) + "." + std::to_string(ABytes[1]) + "." +
           std::to_string(ABytes[2]) + "." + std::to_string(ABytes[3]);
}

TMxAddressBytes TMxStack::TextToAddressBytes(const AnsiString& AText) {
    const TMxParsedAddress parsed = ParseAddressText(AText);
    // Unlike IsAddressText, this raises on text that is not an address and does not just report
    // it.
    if (!parsed.Valid) throw EMxInvalidIPAddress(AText + " is not a valid IP address.");
    return parsed.Bytes;
}

// LastError is updated even when the code is ignored, so a caller that gets true can still look at
// which code it was.
bool TMxStack::CheckSocketResult(int AResult, std::initializer_list<int> AIgnore) {
    if (AResult != MxSocketError) return false;
    LastError = SockLastError();
    if (std::find(AIgnore.begin(), AIgnore.end(), LastError) != AIgnore.end()) return true;
    RaiseLastSocketError(LastError);
}

void TMxStack::RaiseLastSocketError(int ACode) {
    throw EMxSocketError(ACode, ErrorText(ACode));
}

TMxSocket TMxStack::AllocateSocket(int AType, int AProtocol) {
    const TMxSocket socket = SockCreate(MxAfInet, AType, AProtocol);
    if (socket == MxInvalidSocket) throw EMxInvalidSocket("Cannot allocate socket.");
    return socket;
}

// Any text that ParseAddressText accepts is returned unchanged, including the single-number form
// such as "256".
AnsiString TMxStack::ResolveHostAddress(const AnsiString& AHost) {
    if (SameText(AHost, "LOCALHOST")) return "127.0.0.1";
    if (IsAddressText(AHost)) return AHost;
    return SockHostByName(AHost);
}

// Kind is non-zero for every valid form, so a single bare number counts as address text here too.
bool TMxStack::IsAddressText(const AnsiString& AText) const {
    return ParseAddressText(AText).Kind != 0;
}

std::uint32_t TMxStack::AddressTextToNumber(const AnsiString& AText) {
    const TMxAddressBytes bytes = TextToAddressBytes(AText);
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Raises rather than returning null, so callers can use the reference without checking it.
TMxStack& Stack() {
    TMxStack* stack = GStack();
    if (!stack) throw EMxException("The socket stack is not running: no mail component exists.");
    return *stack;
}

} // namespace mail
