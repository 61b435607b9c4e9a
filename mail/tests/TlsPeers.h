#pragma once
// Independent peers for the TLS and proxy tests: the openssl command's
// s_server in its line-reversing mode (each line it receives comes back
// reversed, ended by LF), and tests/peers/socks_proxy.py, a SOCKS proxy that
// relays to the target it is asked for. Every wait is bounded, and the
// destructors end a peer that is still running.
#include "ChildProcess.h"
#include "Peer.h"

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace mailtest {

// A loopback port nobody listens on at the moment.
inline int FreeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(probe);
    if (!ok) throw std::runtime_error("no free loopback port");
    return ntohs(address.sin_port);
}

// `openssl s_server -rev` for one connection on a loopback port, with
// AOptions (certificate, key, protocol and cipher choices) added.
class OpenSslServer {
public:
    explicit OpenSslServer(const std::vector<std::string>& AOptions) {
        // The free port is looked for before the server takes it; should
        // another program take it first, the server is started again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            FPort = FreeLoopbackPort();
            std::vector<std::string> args{"openssl", "s_server", "-accept",
                                          "127.0.0.1:" + std::to_string(FPort), "-naccept", "1",
                                          "-rev"};
            args.insert(args.end(), AOptions.begin(), AOptions.end());
            FProcess = std::make_unique<ChildProcess>(args, "openssl s_server",
                                                      ChildProcess::Streams::OutputAndErrors);
            if (FProcess->WaitForLine("ACCEPT", std::chrono::seconds(10))) return;
        }
        throw std::runtime_error("openssl s_server did not start: " + FProcess->Output);
    }

    int Port() const { return FPort; }

private:
    int FPort = 0;
    std::unique_ptr<ChildProcess> FProcess;
};

class SocksProxy : public ReportingPeer {
public:
    SocksProxy() : ReportingPeer({"python3", Script("socks_proxy.py")}, "proxy") {}
};

} // namespace mailtest
