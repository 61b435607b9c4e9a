#include "formstore/Library.h"

#include "formstore/MiscUtil.h"

#include "platform/rtl/Format.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>

namespace formstore {

void* LoadDLL(const AnsiString& LibName) {
    // The loader takes an empty name for the program itself, which is no
    // library the caller named.
    if (LibName.empty()) {
        EWin32Error Error(Format("Win32 Error.  Code: %d.\n%s", ENOENT,
                                 AnsiString("Cannot load a library without a name")));
        Error.ErrorCode = ENOENT;
        throw Error;
    }
    errno = 0;
    void* Handle = ::dlopen(LibName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (Handle) return Handle;
    const int Code = errno != 0 ? errno : ENOEXEC;
    const char* Reason = ::dlerror();
    EWin32Error Error(Format("Win32 Error.  Code: %d.\n%s", Code,
                             Reason ? AnsiString(Reason) : "Cannot load " + LibName));
    Error.ErrorCode = Code;
    throw Error;
}

bool RegisterServer(const AnsiString& ModuleName) {
    void* Handle = LoadDLL(ModuleName);
    using TRegisterProc = long (*)();
    auto* Register = reinterpret_cast<TRegisterProc>(::dlsym(Handle, "DllRegisterServer"));
    // The entry answers a result code; a negative one is a registration
    // that did not happen, never a success.
    const auto Result = static_cast<std::int32_t>(Register ? Register() : 0);
    ::dlclose(Handle);
    if (Result < 0) {
        char Code[16];
        std::snprintf(Code, sizeof Code, "%08X", static_cast<unsigned>(Result));
        EWin32Error Error(Format("Win32 Error.  Code: %d.\n%s", Result,
                                 "DllRegisterServer of " + ModuleName + " failed (" + Code + ")"));
        Error.ErrorCode = Result;
        throw Error;
    }
    return Register != nullptr;
}

} // namespace formstore
