#include "alert/app/ApplicationMain.h"

#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <pthread.h>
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
void HoldSessionEndSignals() {
    sigset_t Held;
    sigemptyset(&Held);
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&Held, Signal);
    pthread_sigmask(SIG_BLOCK, &Held, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    HoldSessionEndSignals();
    OpenClosedStandardStreams();
    // Standard error may be a pipe whose reader has gone (a log collector
    // that quit): a write there must fail, not end the program, from the
    // first warning Qt prints on.
    std::signal(SIGPIPE, SIG_IGN);
    return ApplicationMain(argc, argv);
}
