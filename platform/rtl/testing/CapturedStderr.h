#pragma once
// What reaches standard error while it lives, taken back however the test
// ends: a test that fails midway must not leave GoogleTest capturing.
#include <gtest/gtest.h>

#include <string>

class TCapturedStderr {
public:
    TCapturedStderr() { testing::internal::CaptureStderr(); }
    ~TCapturedStderr() { Take(); }
    TCapturedStderr(const TCapturedStderr&) = delete;
    TCapturedStderr& operator=(const TCapturedStderr&) = delete;

    // What was written so far; later writes are no longer captured.
    std::string Take() {
        if (!FTaking) return {};
        FTaking = false;
        return testing::internal::GetCapturedStderr();
    }

private:
    bool FTaking = true;
};
