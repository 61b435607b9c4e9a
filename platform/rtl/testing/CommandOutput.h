#pragma once
// Runs a shell command (an independent reader such as a Python script) and
// hands back everything it printed on its standard output, read to the end,
// with the status it ended with. Commands that should report their errors
// too end in 2>&1.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace testing_support {

struct CommandResult {
    std::string Output;
    bool Succeeded = false;  // started, and exited with status 0
};

inline CommandResult RunCommand(const std::string& Command) {
    CommandResult Result;
    std::unique_ptr<FILE, int (*)(FILE*)> Pipe(popen(Command.c_str(), "r"), pclose);
    if (!Pipe) return Result;
    char Buffer[4096];
    while (const std::size_t Got = fread(Buffer, 1, sizeof Buffer, Pipe.get()))
        Result.Output.append(Buffer, Got);
    const int Status = pclose(Pipe.release());
    Result.Succeeded = Status != -1 && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    return Result;
}

// What the command printed, whether or not it succeeded: for readers whose
// error text is itself what the test compares.
inline std::string CommandOutput(const std::string& Command) {
    return RunCommand(Command).Output;
}

// What the command printed; raises when it cannot start or fails, so that a
// broken reader never passes for an empty answer.
inline std::string CheckedCommandOutput(const std::string& Command) {
    CommandResult Result = RunCommand(Command);
    if (!Result.Succeeded) throw std::runtime_error(Command + " failed: " + Result.Output);
    return std::move(Result.Output);
}

}  // namespace testing_support
