#include "platform/classes/ApplicationException.h"

#include "platform/rtl/Exceptions.h"

#include <cstdio>

namespace {

// Made on first use: the application that installs itself is a static object
// of the GUI layer and may be made before this file's statics.
TApplicationExceptionHandler& Installed() {
    static TApplicationExceptionHandler Handler;
    return Handler;
}

void WriteToStandardError(std::exception_ptr Error) {
    try {
        std::rethrow_exception(Error);
    } catch (const EAbort&) {
    } catch (const Exception& E) {
        std::fprintf(stderr, "%s\n", E.Message.c_str());
    } catch (const std::exception& E) {
        std::fprintf(stderr, "%s\n", E.what());
    } catch (...) {
        std::fprintf(stderr, "Unknown exception\n");
    }
}

} // namespace

void ApplicationHandleException(TObject* Sender, std::exception_ptr Error) {
    if (!Error) return;
    // A copy: the display may run a message loop, in which the application
    // could go and take its handler with it.
    const TApplicationExceptionHandler Handler = Installed();
    if (Handler)
        Handler(Sender, Error);
    else
        WriteToStandardError(Error);
}

void SetApplicationHandleException(TApplicationExceptionHandler Handler) {
    Installed() = std::move(Handler);
}
