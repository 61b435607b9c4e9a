// A running instance asked by another process to come to the front. The
// other process is played by a child of this one, which asks while this
// one handles its events.
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/RunningInstance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class RunningInstance : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        char Template[] = "/tmp/beaconmill-runtime-XXXXXX";
        Runtime = ::mkdtemp(Template);
        const char* Old = std::getenv("XDG_RUNTIME_DIR");
        OldRuntime = Old ? std::optional<std::string>(Old) : std::nullopt;
        ::setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
    }
    void TearDown() override {
        if (OldRuntime)
            ::setenv("XDG_RUNTIME_DIR", OldRuntime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(Runtime);
    }
    // The child's exit status: 1 when this process said it came to the front.
    static int AskedFromOtherProcess(pid_t Instance) {
        const pid_t Child = ::fork();
        if (Child == 0) ::_exit(ActivateRunningInstance(Instance) ? 1 : 0);
        int Status = 0;
        while (::waitpid(Child, &Status, WNOHANG) == 0)
            Application->ProcessMessages();
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    std::string Runtime;
    std::optional<std::string> OldRuntime;
};

// The asker hears that the instance did not come to the front, and the
// instance's user sees why.
TEST_F(RunningInstance, AFailureToComeToTheFrontIsShownAndAnswered) {
    std::vector<AnsiString> Shown;
    Application->OnException = [&Shown](TObject*, const Exception& E) { Shown.push_back(E.Message); };
    bool Fail = true;
    TRunningInstance Instance("TForm", "Beacon Mill", [&Fail] {
        if (Fail) throw Exception("cannot come to the front");
    });
    EXPECT_EQ(AskedFromOtherProcess(::getpid()), 0);
    EXPECT_EQ(Shown, std::vector<AnsiString>{"cannot come to the front"});
    Fail = false;
    Shown.clear();
    EXPECT_EQ(AskedFromOtherProcess(::getpid()), 1);
    EXPECT_TRUE(Shown.empty());
    Application->OnException = nullptr;
}

} // namespace
