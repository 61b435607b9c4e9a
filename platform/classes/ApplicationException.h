#pragma once
// Where an exception goes that no caller is there to take: one that arises in
// work the program did not call for just then, such as a background listener
// finding that it cannot serve. The application installs its exception
// display here when it is made; without one (before, after, or in a program
// without an application) the message goes to standard error, so that it is
// never lost.
#include <exception>
#include <functional>

class TObject;

using TApplicationExceptionHandler = std::function<void(TObject* Sender, std::exception_ptr Error)>;

// Hands Error to the installed display. Main thread only.
void ApplicationHandleException(TObject* Sender, std::exception_ptr Error);
// Installs Handler (an empty one removes the display).
void SetApplicationHandleException(TApplicationExceptionHandler Handler);
