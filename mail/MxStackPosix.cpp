/*
 * Implements the socket stack on POSIX sockets, with one method for each system call. Each call
 * retries on EINTR where it can, and on failure stores a Winsock-style code in a thread-local slot
 * and returns -1. SockLastError reads that slot, and CheckSocketResult in the base class turns it
 * into an exception. Errno values go through WinsockCodeOfErrno and resolver results through
 * WinsockCodeOfResolverError. Lookups, name queries and SockPeerName or SockLocalName raise at
 * once instead of returning -1. SockSelect is built on poll, and building the first stack sets
 * SIGPIPE to be ignored if it still has its default action.
 */
#include "mail/MxStackPosix.h"

#include "mail/MxNetExceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace mail {

// The Mx constants are handed to the system calls unchanged, so the build must stop if any of them
// differs from the system's own value.
static_assert(MxAfInet == AF_INET && MxSockStream == SOCK_STREAM && MxIpProtoTcp == IPPROTO_TCP &&
              MxTcpNoDelay == TCP_NODELAY);
static_assert(MxShutdownSend == SHUT_WR && MxSolSocket == SOL_SOCKET && MxSoError == SO_ERROR);

namespace {

// Like the Winsock error, the last error belongs to the thread that made
// the call.
thread_local int tLastError = 0;

// Must run right after the failing call, before anything else can overwrite errno.
int FailWithErrno() {
    tLastError = WinsockCodeOfErrno(errno);
    return MxSocketError;
}

// Used for failures that have no errno of their own, such as bad arguments checked here or
// resolver errors.
int FailWithCode(int ACode) {
    tLastError = ACode;
    return MxSocketError;
}

// call_once makes only the first stack construction in the process inspect the signal disposition,
// even when stacks are built from several threads.
void IgnoreSigPipe() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Leave a handler the program installed itself alone.
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGPIPE, &ignore, nullptr);
        }
    });
}

// The Winsock code for a bad argument.
constexpr int WSAEINVAL = 10022;

// A port outside 0 to 65535 would wrap round to some other port and reach
// whatever listens there.
void CheckPort(TMxStack& AStack, int APort) {
    if (APort < 0 || APort > 65535)
        throw EMxSocketError(WSAEINVAL, AStack.ErrorText(WSAEINVAL) + " The port " +
                                            std::to_string(APort) + " lies outside 0 to 65535.");
}

sockaddr_in MakeAddress(TMxStack& AStack, const AnsiString& AIP, int APort) {
    CheckPort(AStack, APort);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(APort));
    if (AIP.empty()) {
        address.sin_addr.s_addr = htonl(INADDR_ANY);
    } else {
        // Text that is not an address raises EMxInvalidIPAddress here, so a bad address never
        // reaches the system call.
        const TMxAddressBytes bytes = AStack.TextToAddressBytes(AIP);
        std::memcpy(&address.sin_addr.s_addr, bytes.data(), 4);
    }
    return address;
}

// The outputs are cleared first, so an address that is not IPv4 yields its family, an empty IP and
// port 0.
void ReadAddress(TMxStack& AStack, const sockaddr_storage& AAddress, int& AFamily, AnsiString& AIP,
                 int& APort) {
    AFamily = AAddress.ss_family;
    AIP.clear();
    APort = 0;
    if (AAddress.ss_family != AF_INET) return;
    const auto& in = reinterpret_cast<const sockaddr_in&>(AAddress);
    TMxAddressBytes bytes{};
    std::memcpy(bytes.data(), &in.sin_addr.s_addr, 4);
    AIP = AStack.AddressBytesToText(bytes);
    APort = ntohs(in.sin_port);
}

// Lets the unique_ptr hand the getaddrinfo list back to freeaddrinfo on every return path.
struct AddrInfoDeleter {
    void operator()(addrinfo* AInfo) const { freeaddrinfo(AInfo); }
};
using AddrInfoPtr = std::unique_ptr<addrinfo, AddrInfoDeleter>;

// The IPv4 addresses of AHostName; nullptr with the last error set when
// the resolver has none.
AddrInfoPtr LookUp(const AnsiString& AHostName) {
    // A NUL would cut the name the resolver sees: such a name has no host.
    if (AHostName.empty() || AHostName.find('\0') != AnsiString::npos) {
        FailWithCode(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    addrinfo hints{};
    // With both family and socket type fixed, each IPv4 address comes back once rather than once
    // for every socket type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(AHostName.c_str(), nullptr, &hints, &found);
    if (result != 0) {
        // errno is passed along because an EAI_SYSTEM result only explains itself through errno.
        FailWithCode(WinsockCodeOfResolverError(result, errno));
        return nullptr;
    }
    return AddrInfoPtr(found);
}

// Assumes an IPv4 entry, which holds for every entry because the LookUp hints ask only for
// AF_INET.
AnsiString AddressText(const addrinfo* AInfo) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(AInfo->ai_addr);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    return text;
}

} // namespace

// An errno with no Winsock counterpart is returned unchanged. ErrorText later recognises such
// small numbers and words them with strerror_r.
int WinsockCodeOfErrno(int AErrno) {
    switch (AErrno) {
    case EINTR:
        return 10004;
    case EBADF:
        return 10009;
    case EACCES:
        return 10013;
    case EPERM:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
        return 10024;
    case EAGAIN:
        return 10035; // EWOULDBLOCK is the same value
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case ENOTSOCK:
        return 10038;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    // Writing to a connection the peer or we have shut down.
    case EPIPE:
        return 10058;
    case ESHUTDOWN:
        return 10058;
    case ETOOMANYREFS:
        return 10059;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case ELOOP:
        return 10062;
    case ENAMETOOLONG:
        return 10063;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    case ENOTEMPTY:
        return 10066;
    default:
        return AErrno;
    }
}

// The #ifdef guards let this build where those resolver codes are not defined. Any other unknown
// result is reported as a failure that retrying will not fix.
int WinsockCodeOfResolverError(int AResult, int AErrno) {
    switch (AResult) {
    case EAI_NONAME:
        return WSAHOST_NOT_FOUND;
    case EAI_AGAIN:
        return WSATRY_AGAIN;
    case EAI_FAIL:
        return WSANO_RECOVERY;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return WSANO_DATA;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
        return WSANO_DATA;
#endif
    case EAI_SYSTEM:
        return WinsockCodeOfErrno(AErrno);
    case EAI_MEMORY:
        return 10055;
    default:
        return WSANO_RECOVERY;
    }
}

TMxStackPosix::TMxStackPosix() {
    IgnoreSigPipe();
}

std::shared_ptr<TMxStack> CreateStackPosix() {
    return std::make_shared<TMxStackPosix>();
}

// The list is cleared before the lookup, so a failed lookup leaves it empty and then raises.
void TMxStackPosix::RefreshLocalAddresses() {
    TStringList& list = LocalAddressList();
    list.Clear();
    AddrInfoPtr found = LookUp(SockHostName());
    // There is no code to ignore, so this always raises, using the code LookUp has just stored.
    if (!found) CheckSocketResult(MxSocketError);
    for (const addrinfo* info = found.get(); info; info = info->ai_next) {
        list.Add(AddressText(info));
    }
}

TMxSocket TMxStackPosix::SockAccept(TMxSocket ASocket, AnsiString& AIP, int& APort) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int result;
    do {
        // Close-on-exec is set atomically on the accepted socket, just as SockCreate does for its
        // own sockets.
        result = accept4(ASocket, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    } while (result < 0 && errno == EINTR);
    if (result < 0) return FailWithErrno();
    int family = 0;
    ReadAddress(*this, address, family, AIP, APort);
    return result;
}

// The family argument is ignored; MakeAddress always builds an IPv4 address.
int TMxStackPosix::SockBind(TMxSocket ASocket, int, const AnsiString& AIP, int APort) {
    const sockaddr_in address = MakeAddress(*this, AIP, APort);
    if (bind(ASocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return FailWithErrno();
    return 0;
}

int TMxStackPosix::SockClose(TMxSocket ASocket) {
    // The descriptor is gone after close even when it reports EINTR.
    if (close(ASocket) != 0 && errno != EINTR) return FailWithErrno();
    return 0;
}

int TMxStackPosix::SockConnect(TMxSocket ASocket, int, const AnsiString& AIP, int APort) {
    const sockaddr_in address = MakeAddress(*this, AIP, APort);
    if (connect(ASocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return FailWithErrno();
    return 0;
}

// Only the first address the resolver returns is used. When there is none, LookUp's code is
// raised.
AnsiString TMxStackPosix::SockHostByName(const AnsiString& AHostName) {
    AddrInfoPtr found = LookUp(AHostName);
    if (!found) CheckSocketResult(MxSocketError);
    return AddressText(found.get());
}

AnsiString TMxStackPosix::SockHostName() {
    char buffer[250] = {};
    // Passing one byte less than the buffer, and zeroing it first, keeps the terminating NUL even
    // if gethostname truncates the name.
    if (gethostname(buffer, sizeof buffer - 1) != 0) CheckSocketResult(FailWithErrno());
    return AnsiString(buffer);
}

// NI_NAMEREQD makes an address with no name fail, instead of giving the numeric text back. Port 0
// is a placeholder that the reverse lookup does not use.
AnsiString TMxStackPosix::SockHostByAddress(const AnsiString& AAddress) {
    const sockaddr_in address = MakeAddress(*this, AAddress, 0);
    char name[NI_MAXHOST] = {};
    const int result = getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address,
                                   name, sizeof name, nullptr, 0, NI_NAMEREQD);
    if (result != 0) {
        FailWithCode(WinsockCodeOfResolverError(result, errno));
        CheckSocketResult(MxSocketError);
    }
    return AnsiString(name);
}

int TMxStackPosix::SockServiceByName(const AnsiString& AServiceName) {
    // The name is tried as a service first and only then as a number. "smtp" is found as a
    // service, while "2525" falls through and is parsed. s_port is in network order, so it goes
    // through ntohs.
    if (AServiceName.find('\0') == AnsiString::npos) {
        servent entry{};
        servent* found = nullptr;
        char buffer[1024];
        if (getservbyname_r(AServiceName.c_str(), nullptr, &entry, buffer, sizeof buffer, &found) ==
                0 &&
            found)
            return ntohs(static_cast<std::uint16_t>(found->s_port));
    }
    int port = 0;
    // A name that is neither a known service nor a number from 0 to 65535 raises, so "-1" and
    // "70000" are rejected.
    if (!TryStrToInt(AServiceName, port) || port < 0 || port > 65535)
        throw EMxInvalidServiceName(AServiceName + " is not a valid service.");
    return port;
}

std::unique_ptr<TStringList> TMxStackPosix::SockServiceByPort(int APort) {
    // A number outside the port range names no service; cut to 16 bits it
    // would name another port's.
    if (APort < 0 || APort > 65535) return nullptr;
    // Any exception while the list is built, such as a failed allocation, is reported as "no
    // service" (nullptr) rather than passed on.
    try {
        servent entry{};
        servent* found = nullptr;
        char buffer[1024];
        if (getservbyport_r(htons(static_cast<std::uint16_t>(APort)), nullptr, &entry, buffer,
                            sizeof buffer, &found) != 0 ||
            !found)
            return nullptr;
        auto list = std::make_unique<TStringList>();
        list->Add(found->s_name);
        // s_aliases ends with a null pointer; checking alias itself covers an entry that has no
        // alias array at all.
        for (char** alias = found->s_aliases; alias && *alias; ++alias)
            list->Add(*alias);
        return list;
    } catch (...) {
        return nullptr;
    }
}

std::uint16_t TMxStackPosix::SockHostToNetShort(std::uint16_t AValue) {
    return htons(AValue);
}
std::uint16_t TMxStackPosix::SockNetToHostShort(std::uint16_t AValue) {
    return ntohs(AValue);
}
std::uint32_t TMxStackPosix::SockHostToNetLong(std::uint32_t AValue) {
    return htonl(AValue);
}
std::uint32_t TMxStackPosix::SockNetToHostLong(std::uint32_t AValue) {
    return ntohl(AValue);
}

int TMxStackPosix::SockListen(TMxSocket ASocket, int ABacklog) {
    if (listen(ASocket, ABacklog) != 0) return FailWithErrno();
    return 0;
}

int TMxStackPosix::SockRecv(TMxSocket ASocket, void* ABuffer, int ALength, int AFlags) {
    // A negative length, taken as a size, would let the transfer run far
    // past the caller's buffer; it fails as a bad argument, here and in
    // the other transfers.
    if (ALength < 0) return FailWithCode(WSAEINVAL);
    ssize_t count;
    do {
        count = recv(ASocket, ABuffer, static_cast<std::size_t>(ALength), AFlags);
    } while (count < 0 && errno == EINTR);
    if (count < 0) return FailWithErrno();
    return static_cast<int>(count);
}

int TMxStackPosix::SockRecvFrom(TMxSocket ASocket, void* ABuffer, int ALength, int AFlags,
                                AnsiString& AIP, int& APort) {
    if (ALength < 0) return FailWithCode(WSAEINVAL);
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ssize_t count;
    do {
        count = recvfrom(ASocket, ABuffer, static_cast<std::size_t>(ALength), AFlags,
                         reinterpret_cast<sockaddr*>(&address), &length);
    } while (count < 0 && errno == EINTR);
    if (count < 0) return FailWithErrno();
    int family = 0;
    ReadAddress(*this, address, family, AIP, APort);
    return static_cast<int>(count);
}

// Several lists can name the same socket. Each socket gets one pollfd, whose events are the OR of
// its lists, so a socket in both the read and write lists waits for POLLIN|POLLOUT.
int TMxStackPosix::SockSelect(TMxSocketList* ARead, TMxSocketList* AWrite, TMxSocketList* AError,
                              int ATimeout) {
    // poll has no limit on descriptor numbers, unlike an fd_set; the lists
    // keep their own limit of 64 entries.
    std::vector<pollfd> fds;
    auto watch = [&fds](TMxSocketList* AList, short AEvents) {
        if (!AList) return;
        for (int i = 0; i < AList->SocketCount(); ++i) {
            const TMxSocket socket = AList->SocketAt(i);
            auto it = std::find_if(fds.begin(), fds.end(),
                                   [socket](const pollfd& p) { return p.fd == socket; });
            if (it == fds.end()) {
                fds.push_back(pollfd{socket, AEvents, 0});
            } else {
                it->events = static_cast<short>(it->events | AEvents);
            }
        }
    };
    watch(ARead, POLLIN);
    watch(AWrite, POLLOUT);
    watch(AError, POLLPRI);
    // A socket that is none or has been closed fails the whole wait, as it
    // fails a select; poll would skip the one and call the other ready.
    for (const pollfd& fd : fds)
        if (fd.fd < 0) return FailWithCode(WSAENOTSOCK);

    // -2 is the one way to ask for no limit; any other negative time-out
    // splits into a negative time value, which select refuses.
    if (ATimeout < 0 && ATimeout != MxTimeoutInfinite) return FailWithCode(WSAEINVAL);

    using clock = std::chrono::steady_clock;
    // The deadline is fixed once, so an interrupted poll waits only for the time that is left.
    // With 1000 ms and an interruption at 300 ms, the retry waits about 700 ms.
    const auto deadline = clock::now() + std::chrono::milliseconds(ATimeout < 0 ? 0 : ATimeout);
    int ready;
    while (true) {
        // -1 is poll's own "no limit", which is used only for the infinite time-out.
        int wait = -1;
        if (ATimeout >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        ready = poll(fds.data(), fds.size(), wait);
        if (ready >= 0 || errno != EINTR) break;
    }
    if (ready < 0) return FailWithErrno();
    // POLLNVAL marks a descriptor that was not open; the whole call then fails, the same way a
    // negative descriptor does above.
    for (const pollfd& fd : fds)
        if ((fd.revents & POLLNVAL) != 0) return FailWithCode(WSAENOTSOCK);

    // As with select, a socket with an error or a hang-up counts as ready
    // to read and to write, so the next call reports what happened.
    int count = 0;
    // Each list is copied, cleared and then refilled with only its ready sockets. count adds one
    // for each list entry, so a socket that is ready in two lists counts twice, and a socket
    // listed twice in one list is added back twice.
    auto refill = [&fds, &count](TMxSocketList* AList, short AEvents) {
        if (!AList) return;
        std::vector<TMxSocket> sockets;
        for (int i = 0; i < AList->SocketCount(); ++i)
            sockets.push_back(AList->SocketAt(i));
        AList->ClearSockets();
        for (TMxSocket socket : sockets) {
            auto it = std::find_if(fds.begin(), fds.end(),
                                   [socket](const pollfd& p) { return p.fd == socket; });
            if (it != fds.end() && (it->revents & AEvents) != 0) {
                AList->AddSocket(socket);
                ++count;
            }
        }
    };
    refill(ARead, POLLIN | POLLHUP | POLLERR);
    refill(AWrite, POLLOUT | POLLHUP | POLLERR);
    // The error list counts only urgent data as ready; errors and hang-ups appear in the read and
    // write lists instead.
    refill(AError, POLLPRI);
    return count;
}

int TMxStackPosix::SockSend(TMxSocket ASocket, const void* ABuffer, int ALength, int AFlags) {
    if (ALength < 0) return FailWithCode(WSAEINVAL);
    ssize_t count;
    do {
        // MSG_NOSIGNAL stops SIGPIPE for this send even where the program keeps its own SIGPIPE
        // handler, so a closed peer shows up as 10058.
        count = send(ASocket, ABuffer, static_cast<std::size_t>(ALength), AFlags | MSG_NOSIGNAL);
    } while (count < 0 && errno == EINTR);
    if (count < 0) return FailWithErrno();
    return static_cast<int>(count);
}

int TMxStackPosix::SockSendTo(TMxSocket ASocket, const void* ABuffer, int ALength, int AFlags,
                              const AnsiString& AIP, int APort) {
    if (ALength < 0) return FailWithCode(WSAEINVAL);
    const sockaddr_in address = MakeAddress(*this, AIP, APort);
    ssize_t count;
    do {
        count = sendto(ASocket, ABuffer, static_cast<std::size_t>(ALength), AFlags | MSG_NOSIGNAL,
                       reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (count < 0 && errno == EINTR);
    if (count < 0) return FailWithErrno();
    return static_cast<int>(count);
}

int TMxStackPosix::SockSetOption(TMxSocket ASocket, int ALevel, int AOption, const void* AValue,
                                 int ALength) {
    if (setsockopt(ASocket, ALevel, AOption, AValue, static_cast<socklen_t>(ALength)) != 0)
        return FailWithErrno();
    return 0;
}

TMxSocket TMxStackPosix::SockCreate(int AFamily, int AType, int AProtocol) {
    // Close-on-exec: a program the process starts must not keep our
    // connections open.
    const int result = socket(AFamily, AType | SOCK_CLOEXEC, AProtocol);
    if (result < 0) return FailWithErrno();
    return result;
}

int TMxStackPosix::SockShutdown(TMxSocket ASocket, int AHow) {
    if (shutdown(ASocket, AHow) != 0) return FailWithErrno();
    return 0;
}

// Host not found gets its own text because the base table stops at 10066. Codes from 1 to 9999 are
// errno values that WinsockCodeOfErrno passed through unchanged, so they are worded by strerror_r.
// Everything else uses the base table.
AnsiString TMxStackPosix::ErrorText(int ACode) {
    if (ACode == WSAHOST_NOT_FOUND)
        return "Socket Error # " + std::to_string(ACode) + "\r\nHost not found.";
    if (ACode > 0 && ACode < 10000) {
        char buffer[256] = {};
        const char* text = strerror_r(ACode, buffer, sizeof buffer);
        return "Socket Error # " + std::to_string(ACode) + "\r\n" + text;
    }
    return TMxStack::ErrorText(ACode);
}

int TMxStackPosix::SockLastError() {
    return tLastError;
}

// CheckSocketResult has no code to ignore, so a failure raises here and ReadAddress only runs on
// success.
void TMxStackPosix::SockPeerName(TMxSocket ASocket, int& AFamily, AnsiString& AIP, int& APort) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(ASocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        CheckSocketResult(FailWithErrno());
    ReadAddress(*this, address, AFamily, AIP, APort);
}

void TMxStackPosix::SockLocalName(TMxSocket ASocket, int& AFamily, AnsiString& AIP, int& APort) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(ASocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        CheckSocketResult(FailWithErrno());
    ReadAddress(*this, address, AFamily, AIP, APort);
}

int TMxStackPosix::SockGetOption(TMxSocket ASocket, int ALevel, int AOption, void* AValue,
                                 int& ALength) {
    // ALength is the buffer size going in and the size getsockopt filled coming out.
    socklen_t length = static_cast<socklen_t>(ALength);
    if (getsockopt(ASocket, ALevel, AOption, AValue, &length) != 0) return FailWithErrno();
    ALength = static_cast<int>(length);
    // The pending error is a system error number: give it as the code the
    // rest of the transport knows.
    if (ALevel == SOL_SOCKET && AOption == SO_ERROR && length == sizeof(int)) {
        int& code = *static_cast<int*>(AValue);
        if (code != 0) code = WinsockCodeOfErrno(code);
    }
    return 0;
}

int TMxStackPosix::SockSetNonBlocking(TMxSocket ASocket, bool ANonBlocking) {
    const int flags = fcntl(ASocket, F_GETFL);
    if (flags < 0) return FailWithErrno();
    const int wanted = ANonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    // The second fcntl call is skipped when the mode is already the one asked for.
    if (wanted != flags && fcntl(ASocket, F_SETFL, wanted) != 0) return FailWithErrno();
    return 0;
}

} // namespace mail
