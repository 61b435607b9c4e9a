#include "alert/app/ApplicationMain.h"

#include <csignal>

int main(int argc, char** argv) {
    // Standard error may be a pipe whose reader has gone (a log collector
    // that quit): a write there must fail, not end the program, from the
    // first warning Qt prints on.
    std::signal(SIGPIPE, SIG_IGN);
    return ApplicationMain(argc, argv);
}
