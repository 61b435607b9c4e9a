// Preloaded into the program, this library sends its process SIGTERM from
// its initialiser: a stop that comes while the libraries of the program
// start, before any code of the program's own has run.
#include <csignal>
#include <unistd.h>

namespace {

[[gnu::constructor]] void StopWhileLoading() {
    kill(getpid(), SIGTERM);
}

} // namespace
