/*
 * Runs one connection's listener on its own thread. It opens the shared events once and opens the
 * data and acknowledgement events again whenever the connection's listen name changes. It then
 * waits on the data event together with connect or disconnect, whichever fits the current state.
 * Commands cmdFirst..cmdRestore go to the main thread through Synchronize, and a handshake is
 * answered here on its own event. Failures reach the connection through Tell, and the loop ends
 * only on termination.
 */
#include "reportconn/DataConnectThread.h"

#include "platform/sys/NamedEvent.h"
#include "reportconn/DcCustomConnection.h"

#include <chrono>
#include <memory>

namespace reportconn {

TDataConnectThread::TDataConnectThread(TDcCustomConnection* Connection)
    : TThread(true), FConnection(Connection) {
    // The object deletes itself when Execute returns, so the connection learns of the end through
    // ThreadFinished rather than the thread object.
    SetFreeOnTerminate(true);
}

void TDataConnectThread::Tell(const AnsiString& Message) {
    TDcCustomConnection* connection = FConnection;
    // Synchronize blocks this thread until ReportFailure has run on the main thread.
    TThread::Synchronize([connection, Message] { connection->ReportFailure(Message); });
}

void TDataConnectThread::Execute() {
    // Without every one of its events the listener could answer the engine's
    // connect with a handshake and then never hear or answer a command: it
    // would claim a conversation it cannot hold. So it serves nothing at all
    // until it has them, and says why.
    std::unique_ptr<TNamedEvent> completed, disconnect, connect;
    AnsiString sharedMissing;
    try {
        completed = std::make_unique<TNamedEvent>(RDCCompleted, false, false);
        disconnect = std::make_unique<TNamedEvent>(RDCDisconnect, true, false);
        connect = std::make_unique<TNamedEvent>(RDCConnect, false, false);
    } catch (const Exception& E) {
        sharedMissing = E.Message;
    }
    std::unique_ptr<TNamedEvent> data, ack;
    AnsiString lastName;
    bool haveName = false;
    bool connected = false;

    // The loop leaves only when asked to: the connection waits for that.
    while (!Terminated()) {
        try {
            const AnsiString name = FConnection->ListenName();
            // Events are reopened only on a change of name, so a rename moves the listener to the
            // new events on its next pass.
            if (!haveName || name != lastName) {
                data.reset();
                ack.reset();
                lastName = name;
                haveName = true;
                // A failure opening the shared events holds for every name, so it is reported
                // again for each new name.
                AnsiString missing = sharedMissing;
                if (missing.empty()) {
                    // Keeps design-time and run-time connections of one name apart, e.g. Conn1 at
                    // run time uses RDCRTDATA_Conn1 and RDCRTACK_Conn1.
                    const AnsiString side = FConnection->RunTime() ? "RDCRT" : "RDCDT";
                    try {
                        data = std::make_unique<TNamedEvent>(side + "DATA_" + name, false, false);
                        ack = std::make_unique<TNamedEvent>(side + "ACK_" + name, false, false);
                    } catch (const Exception& E) {
                        data.reset();
                        ack.reset();
                        missing = E.Message;
                    }
                }
                if (!missing.empty())
                    Tell("Report connection '" + name + "' serves nothing: " + missing);
            }
            if (!data || !ack || !completed || !connect || !disconnect) {
                FConnection->PauseListener(1000);
                continue;
            }
            // Before a connect the wait is on connect and after it on disconnect, so each signal
            // flips connected once.
            TNamedEvent* other = connected ? disconnect.get() : connect.get();
            const int which = WaitForEvents(data.get(), other, 1000);
            if (Terminated()) break;
            // Results other than 0, 1 or WaitFailed just start the next pass, which rechecks the
            // name.
            if (which == WaitFailed) {
                FConnection->PauseListener(1000);
                continue;
            }
            if (which == 0) {
                TRPBuffer& buffer = FConnection->Buffer();
                buffer.Rewind();
                const std::int32_t command = buffer.ReadInt32();
                // After termination the main thread may be inside StopListener, so the command is
                // answered empty here.
                if (command >= cmdFirst && command <= cmdRestore && Terminated()) {
                    buffer.WriteEmptyHeader();
                } else if (command >= cmdFirst && command <= cmdRestore) {
                    TDcCustomConnection* connection = FConnection;
                    TThread::Synchronize(
                        [connection, command] { connection->RunCommand(command); });
                } else if (command == cmdHandshake) {
                    FConnection->WriteHandshake();
                } else if (command == cmdReleaseOverflow) {
                    buffer.ReleaseOverflow();
                } else {
                    buffer.WriteEmptyHeader();
                }
                (command == cmdHandshake ? ack : completed)->SetEvent();
            } else if (which == 1) {
                if (!connected) {
                    FConnection->WriteHandshake();
                    completed->SetEvent();
                }
                connected = !connected;
            }
        } catch (...) {
            // A failure answering one signal must not end the listener.
        }
    }
    // The connection may be destroyed as soon as ThreadFinished is set, so nothing of it is
    // touched afterwards.
    data.reset();
    ack.reset();
    FConnection->ThreadFinished();
}

} // namespace reportconn
