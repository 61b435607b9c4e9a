#pragma once
// Starts tests/peers/scripted_peer.py on a free loopback port and collects
// what it reports. Every wait is bounded; the destructor ends a peer that is
// still running, so a failing test never leaves one behind.
#include "ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace mailtest {

// Text as the hex a peer step takes.
inline std::string Hex(const std::string& AText) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : AText) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

inline std::string Send(const std::string& AText) {
    return "send:" + Hex(AText);
}
inline std::string Expect(const std::string& AText) {
    return "expect:" + Hex(AText);
}

// A peer process that reports "PORT <n>" on its first line, then a line for
// each thing it saw, ending with "DONE". AWhat names it in the error raised
// when it does not start.
class ReportingPeer {
public:
    ReportingPeer(const std::vector<std::string>& AArguments, const std::string& AWhat)
        : FProcess(AArguments, "python3") {
        const std::string first = FProcess.ReadLine(kPeerWait);
        if (first.rfind("PORT ", 0) != 0) throw std::runtime_error(AWhat + " did not start: " + first);
        FPort = std::stoi(first.substr(5));
    }

    int Port() const { return FPort; }

    // The lines the peer printed after its port, once it has ended.
    std::vector<std::string> Finish() {
        std::vector<std::string> lines;
        while (true) {
            const std::string line = FProcess.ReadLine(kPeerWait);
            if (line.empty()) break;
            lines.push_back(line);
            if (line == "DONE") break;
        }
        FProcess.Wait();
        return lines;
    }

    // The script APeer beside the tests.
    static std::string Script(const std::string& APeer) {
        return (std::filesystem::path(__FILE__).parent_path() / "peers" / APeer).string();
    }

private:
    ChildProcess FProcess;
    int FPort = 0;
};

class ScriptedPeer : public ReportingPeer {
public:
    explicit ScriptedPeer(const std::vector<std::string>& ASteps)
        : ReportingPeer(Arguments(ASteps), "peer") {}

private:
    static std::vector<std::string> Arguments(const std::vector<std::string>& ASteps) {
        std::vector<std::string> args{"python3", Script("scripted_peer.py")};
        args.insert(args.end(), ASteps.begin(), ASteps.end());
        return args;
    }
};

} // namespace mailtest
