#include "alert/app/ApplicationMain.h"

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <initializer_list>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Started with standard input, output or error closed (as some service
// managers and daemon wrappers do), the program would give their numbers to
// the first files and pipes it opens, and every line meant for standard
// error (Qt's warnings, the results log) would be written into them.
void OpenClosedStandardStreams() {
    int Fd;
    do
        Fd = open("/dev/null", O_RDWR);
    while (Fd >= 0 && Fd <= STDERR_FILENO);
    if (Fd > STDERR_FILENO) close(Fd);
}

// A stop asked for before the program can close as a stop should waits
// until it can: the session-end handling lets these through once it stands.
// Held from the loader's first call into the program, before the
// initialisers of its libraries and its own static objects run (they take
// a good part of the start-up), through the system call itself: neither
// the C library nor a sanitizer's wrappers may be ready yet.
void HoldSessionEndSignals(int, char**, char**) {
    std::uint64_t Held = 0;
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP})
        Held |= std::uint64_t{1} << (Signal - 1);
    syscall(SYS_rt_sigprocmask, SIG_BLOCK, &Held, nullptr, sizeof Held);
}

// The loader calls the entries of this section before every other
// initialiser of the process.
[[gnu::used, gnu::section(".preinit_array")]] void (*const HoldEarly)(int, char**,
                                                                      char**) = HoldSessionEndSignals;

} // namespace

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    // Standard error may be a pipe whose reader has gone (a log collector
    // that quit): a write there must fail, not end the program, from the
    // first warning Qt prints on.
    std::signal(SIGPIPE, SIG_IGN);
    // Past a file-size limit (RLIMIT_FSIZE) a write must fail with EFBIG
    // and be reported naming its file, not end the program halfway through
    // writing it.
    std::signal(SIGXFSZ, SIG_IGN);
    return ApplicationMain(argc, argv);
}
