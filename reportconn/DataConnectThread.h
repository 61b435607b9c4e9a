#pragma once
// The listener of one connection: waits for the engine's signals and answers
// them, handing commands 1..10 to the main thread. Without every one of its
// events it answers nothing, not even the engine's connect, and the
// connection shows why. It frees itself when it ends and tells its
// connection so as its last act.
#include "platform/rtl/AnsiString.h"
#include "platform/sys/Thread.h"

namespace reportconn {

class TDcCustomConnection;

class TDataConnectThread : public TThread {
public:
    explicit TDataConnectThread(TDcCustomConnection* Connection);

protected:
    void Execute() override;

private:
    // Hands a failure to the connection on the main thread, to be shown.
    void Tell(const AnsiString& Message);

    TDcCustomConnection* FConnection;
};

} // namespace reportconn
