#include "formstore/Library.h"

#include "formstore/MiscUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

using namespace formstore;

namespace {

TEST(Library, LoadsLibrariesAndCallsTheirRegistrationEntry) {
    void* Handle = LoadDLL(FORMSTORE_TEST_SERVER);
    ASSERT_NE(Handle, nullptr);
    EXPECT_NE(::dlsym(Handle, "DllRegisterServer"), nullptr);
    ::dlclose(Handle);

    ::unsetenv("BEACONMILL_TEST_SERVER_CALLS");
    EXPECT_TRUE(RegisterServer(FORMSTORE_TEST_SERVER));
    const char* Calls = std::getenv("BEACONMILL_TEST_SERVER_CALLS");
    ASSERT_NE(Calls, nullptr);
    EXPECT_STREQ(Calls, "1");

    // A library without the entry is loaded and freed, and says so.
    EXPECT_FALSE(RegisterServer("libm.so.6"));
}

// A registration entry that answers a failure code has not registered
// anything: the caller hears of it instead of a success.
TEST(Library, ARegistrationThatFailsRaisesItsCode) {
    ::setenv("BEACONMILL_TEST_SERVER_RESULT", "-2147467259", 1); // E_FAIL
    try {
        RegisterServer(FORMSTORE_TEST_SERVER);
        ADD_FAILURE() << "the failed registration was reported as done";
    } catch (const EWin32Error& E) {
        EXPECT_EQ(E.ErrorCode, -2147467259);
        EXPECT_NE(E.Message.find(FORMSTORE_TEST_SERVER), AnsiString::npos) << E.Message;
        EXPECT_NE(E.Message.find("80004005"), AnsiString::npos) << E.Message;
    }
    // A positive answer (S_FALSE) is no failure.
    ::setenv("BEACONMILL_TEST_SERVER_RESULT", "1", 1);
    EXPECT_TRUE(RegisterServer(FORMSTORE_TEST_SERVER));
    ::unsetenv("BEACONMILL_TEST_SERVER_RESULT");
}

TEST(Library, ALibraryThatCannotBeLoadedIsNamedInTheError) {
    // An empty name is no library, not the program itself.
    for (const char* Name : {"/nonexistent/libnothing.so", "libnothing-at-all.so", ""}) {
        try {
            LoadDLL(Name);
            ADD_FAILURE() << Name << " loaded";
        } catch (const EWin32Error& E) {
            EXPECT_NE(E.Message.find(Name), AnsiString::npos) << E.Message;
            EXPECT_EQ(E.Message.rfind("Win32 Error.  Code: ", 0), 0u) << E.Message;
            EXPECT_NE(E.ErrorCode, 0);
        }
        EXPECT_THROW(RegisterServer(Name), EWin32Error);
    }
}

} // namespace
