/*
 * Implements the blocking connection around an input buffer. ReadIntoBuffer waits on the handler,
 * receives into a reused chunk, passes the bytes through the intercept and the ASCII filter, and
 * appends them to FInputBuffer. ReadLine, ReadExact and TakeReadBuffer consume that buffer, and
 * the buffer reports removed bytes as read work. A receive or send of zero bytes sets
 * FClosedGracefully, which CheckDisconnect turns into closing the transport and, once nothing
 * buffered can serve a read, EMxConnClosedGracefully. Replies are read as numeric, possibly
 * multi-line responses and checked against accepted codes. Handler and intercept are held through
 * free notification, so one freed elsewhere is forgotten.
 */
#include "mail/MxTCPConnection.h"

#include "mail/MxAntiFreeze.h"
#include "mail/MxConnectionProps.h"
#include "mail/MxIOHandler.h"
#include "mail/MxIntercept.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxStack.h"
#include "mail/MxStreamLines.h"
#include "platform/classes/Publish.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

namespace mail {

namespace {

// Work counts are 32-bit, so larger sizes are capped: a 5 GiB stream reports INT32_MAX.
std::int32_t ClampWork(std::int64_t AValue) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(AValue, INT32_MAX));
}

} // namespace

TMxTCPConnection::TMxTCPConnection(TComponent* AOwner) : TMxComponent(AOwner) {
    // Every byte the input buffer reports as removed counts as read progress.
    FInputBuffer.OnBytesRemoved = [this](int ACount) { AdvanceWork(TWorkMode::workRead, ACount); };
}

TMxTCPConnection::~TMxTCPConnection() {
    Destroying();
    try {
        // The transport is closed before SetIOHandler(nullptr), which may delete an owned handler.
        DisconnectTransport();
    } catch (...) {
        // Closing a transport in a destructor must not throw.
    }
    SetIOHandler(nullptr);
    SetIntercept(nullptr);
}

// ---------------------------------------------------------- references

void TMxTCPConnection::SetIOHandler(TMxIOHandler* AValue) {
    if (AValue == FIOHandler) return;
    // The fields are cleared before the old handler is unlinked and deleted, so a remove
    // notification raised meanwhile matches nothing.
    if (TMxIOHandler* old = FIOHandler) {
        FIOHandler = nullptr;
        FSocketHandler = nullptr;
        old->RemoveFreeNotification(this);
        if (FOwnsIOHandler) {
            FOwnsIOHandler = false;
            delete old;
        }
    }
    FIOHandler = AValue;
    // Stays null when the handler is not a socket handler.
    FSocketHandler = dynamic_cast<TMxIOHandlerSocket*>(AValue);
    if (FIOHandler) FIOHandler->FreeNotification(this);
}

void TMxTCPConnection::SetIntercept(TMxConnectionIntercept* AValue) {
    if (AValue == FIntercept) return;
    if (FIntercept) FIntercept->RemoveFreeNotification(this);
    FIntercept = AValue;
    if (FIntercept) FIntercept->FreeNotification(this);
}

void TMxTCPConnection::Notification(TComponent* AComponent, TOperation Operation) {
    TMxComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FIOHandler) {
        FIOHandler = nullptr;
        FSocketHandler = nullptr;
        // A handler freed elsewhere must never be deleted again by SetIOHandler.
        FOwnsIOHandler = false;
    }
    if (AComponent == FIntercept) FIntercept = nullptr;
}

// ---------------------------------------------------------- connection state

bool TMxTCPConnection::HandlerConnected() const {
    return FIOHandler && FIOHandler->IsConnected();
}

void TMxTCPConnection::NotifyDisconnected() {
    if (OnDisconnected) OnDisconnected(this);
}

void TMxTCPConnection::ResetConnectionState() {
    FInputBuffer.ClearBuffer();
    FClosedGracefully = false;
}

bool TMxTCPConnection::CheckDisconnect(bool ARaise, bool AIgnoreBuffer) {
    if (!FIOHandler) return false;
    bool lost;
    // A graceful close counts as lost even while the handler still reports connected. The
    // transport is then closed, so the disconnect events fire only once.
    if (FClosedGracefully) {
        if (FIOHandler->IsConnected()) {
            DisconnectTransport();
            ReportStatus(TMxStatus::stDisconnected);
            NotifyDisconnected();
        }
        lost = true;
    } else {
        lost = !FIOHandler->IsConnected();
    }
    // Bytes still buffered after the peer closed stay readable: without AIgnoreBuffer, it raises
    // only once the buffer is empty.
    if (lost && ARaise && (AIgnoreBuffer || FInputBuffer.Size() == 0))
        throw EMxConnClosedGracefully("Connection Closed Gracefully.");
    return lost;
}

void TMxTCPConnection::CheckGracefulDisconnect(bool ARaise) {
    // A 1 ms wait that never raises on time-out; a pending close shows up as a zero-byte receive.
    ReadIntoBuffer(ARaise, 1, false);
}

bool TMxTCPConnection::IsConnected() {
    // Acts on a graceful close first, so a peer that has closed reports not connected.
    CheckDisconnect(false);
    return HandlerConnected();
}

void TMxTCPConnection::Disconnect() {
    const bool wasConnected = IsConnected();
    if (wasConnected) {
        ReportStatus(TMxStatus::stDisconnecting);
        DisconnectTransport();
    }
    // An owned handler is freed even when the connection was already down.
    if (FOwnsIOHandler) SetIOHandler(nullptr);
    if (wasConnected) {
        NotifyDisconnected();
        ReportStatus(TMxStatus::stDisconnected);
    }
}

void TMxTCPConnection::DisconnectTransport() {
    // Nothing is closed in design state. The intercept hears of the disconnect before the
    // transport closes.
    if (!FIOHandler || ComponentState().Contains(csDesigning)) return;
    if (FIntercept) FIntercept->InterceptDisconnect();
    FIOHandler->CloseTransport();
}

// ---------------------------------------------------------- reading

int TMxTCPConnection::ReadIntoBuffer(bool ARaise, int ATimeout, bool ARaiseOnTimeout) {
    // Any other negative value is no time-out: taken as no limit, it would
    // wait on a silent peer for ever. The default stands for ReadTimeout,
    // which is named when it is the bad one.
    if (ATimeout == MxTimeoutDefault) {
        if (ReadTimeout < 0 && ReadTimeout != MxTimeoutInfinite)
            throw EMxException("The ReadTimeout " + std::to_string(ReadTimeout) +
                               " ms is neither a number of milliseconds nor 0 or -2 (no limit).");
        // ReadTimeout 0 becomes MxTimeoutInfinite, 180000 passes as it is, and -5 has raised
        // above.
        ATimeout = ReadTimeout == 0 ? MxTimeoutInfinite : ReadTimeout;
    }
    if (ATimeout < 0 && ATimeout != MxTimeoutInfinite)
        throw EMxException("The read time-out " + std::to_string(ATimeout) +
                           " ms is neither a number of milliseconds nor -1 (the default) or -2 "
                           "(no limit).");
    // A known close raises here before any wait, as long as nothing is buffered.
    CheckDisconnect(ARaise);
    if (!HandlerConnected()) {
        if (ARaise) throw EMxNotConnected("Not Connected");
        return 0;
    }
    int count = 0;
    do {
        if (!FIOHandler->WaitReadable(ATimeout)) {
            if (ARaiseOnTimeout) throw EMxReadTimeout("Read Timeout");
            return -1;
        }
        // Checked again after the wait, since Notification can have cleared FIOHandler meanwhile.
        if (!FIOHandler) {
            if (ARaise) throw EMxNotConnected("Not Connected");
            return 0;
        }
        // The chunk is kept between reads: sized again on every read, its
        // bytes would be cleared every time, a reply of a few bytes paying
        // for the whole chunk.
        const std::size_t size = static_cast<std::size_t>(std::max(RecvBufferSize, 1));
        if (FRecvChunk.size() != size) FRecvChunk.resize(size);
        count = FIOHandler->ReceiveBytes(FRecvChunk.data(), static_cast<int>(size));
        // Only a zero-byte receive marks a graceful close; any other result clears the mark.
        FClosedGracefully = count == 0;
        if (count == MxSocketError) {
            TMxStack& stack = Stack();
            // When CheckSocketResult reports true, the transport closes, and the error is raised
            // only if nothing is buffered, so buffered bytes stay readable. Either way count
            // becomes 0.
            if (stack.CheckSocketResult(count, {WSAESHUTDOWN, WSAECONNABORTED})) {
                const int code = stack.LastError;
                DisconnectTransport();
                if (FInputBuffer.Size() == 0) stack.RaiseLastSocketError(code);
            }
            count = 0;
        }
        if (count > 0) {
            char* bytes = FRecvChunk.data();
            if (FIntercept) {
                // The intercept works on a copy positioned at 0. Its size afterwards replaces
                // count, so the intercept may shrink or grow the block.
                FRecvBuffer.Clear();
                FRecvBuffer.Append(bytes, count);
                FRecvBuffer.SetPosition(0);
                try {
                    FIntercept->InterceptReceive(&FRecvBuffer);
                } catch (...) {
                    // The block is off the socket and reached no reader:
                    // reading on would skip it unnoticed.
                    DisconnectTransport();
                    throw;
                }
                count = FRecvBuffer.Size();
                bytes = static_cast<char*>(FRecvBuffer.Memory());
            }
            if (ASCIIFilter) {
                // Clears the top bit: 0xE9 becomes 0x69.
                for (int i = 0; i < count; ++i)
                    bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) & 0x7F);
            }
            FInputBuffer.Append(bytes, count);
        }
        CheckDisconnect(ARaise);
    } while (count == 0 && HandlerConnected());
    return count;
}

AnsiString TMxTCPConnection::ReadLine(const AnsiString& ATerminator, int ATimeout, int AMaxLength) {
    // An empty terminator means LF; a negative maximum means MaxLineLength.
    const AnsiString terminator = ATerminator.empty() ? AnsiString("\n") : ATerminator;
    const bool lineFeed = terminator == "\n";
    const int maxLength = AMaxLength < 0 ? MaxLineLength : AMaxLength;
    FReadLnSplit = false;
    FReadLnTimedOut = false;
    std::size_t scanned = 0;
    while (true) {
        const std::string_view data(FInputBuffer.Data(),
                                    static_cast<std::size_t>(FInputBuffer.Size()));
        std::size_t found = std::string_view::npos;
        if (!data.empty()) {
            // Start far enough back to find a terminator that arrived in
            // two pieces; never rescan anything older.
            const std::size_t back = terminator.size() - 1;
            // Only new bytes are searched, backing up one less than the terminator length. With
            // "END" and 10 bytes scanned, the search starts at 8, so "EN" then "D" still matches.
            found = data.find(terminator, scanned > back ? scanned - back : 0);
            scanned = data.size();
        }

        if (maxLength > 0) {
            // The CR of a CR LF ending is not part of the line.
            bool tooLong;
            if (found != std::string_view::npos) {
                std::size_t length = found;
                // For "abc\r\n", found is 4 and the line length is 3.
                if (lineFeed && found > 0 && data[found - 1] == '\r') --length;
                tooLong = length > static_cast<std::size_t>(maxLength);
            } else {
                std::size_t length = data.size();
                // A trailing CR may still be followed by its LF, so it does not count toward the
                // length yet.
                if (lineFeed && !data.empty() && data.back() == '\r') --length;
                tooLong = length > static_cast<std::size_t>(maxLength);
            }
            if (tooLong) {
                if (MaxLineAction == TMxMaxLineAction::maException)
                    throw EMxReadLnMaxLineLengthExceeded("Max line length exceeded.");
                FReadLnSplit = true;
                // With maSplit, maxLength 5 and "abcdefg" buffered, this returns "abcde" and
                // leaves "fg" for the next read.
                return FInputBuffer.Extract(maxLength);
            }
        }

        if (found == std::string_view::npos) {
            // Raises on close even with bytes buffered, since a line without its terminator can
            // never be completed.
            CheckDisconnect(true, true);
            // Only the default time-out raises. An explicit one returns "" with ReadLnTimedOut
            // set.
            if (ReadIntoBuffer(true, ATimeout, ATimeout == MxTimeoutDefault) == -1) {
                FReadLnTimedOut = true;
                return AnsiString();
            }
            continue;
        }

        AnsiString line(data.substr(0, found));
        // Removes the line and its terminator. A CR before the LF was copied into the line and is
        // dropped just after.
        FInputBuffer.Remove(static_cast<int>(found + terminator.size()));
        if (lineFeed && !line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
}

AnsiString TMxTCPConnection::ReadNonEmptyLine(int AAttempts) {
    // Each blank line would restart a per-read time-out: a peer that
    // trickles them must still not hold the caller for ever.
    const int attempts = AAttempts < 0 ? MxMaxReplyLines : AAttempts;
    // The time budget covers all attempts. With ReadTimeout 180000 and 60000 ms spent, the next
    // ReadLine gets 120000. With ReadTimeout 0 or less, each read uses the default.
    const auto start = std::chrono::steady_clock::now();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        int timeout = MxTimeoutDefault;
        if (ReadTimeout > 0) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
            if (spent >= ReadTimeout) throw EMxReadTimeout("Read Timeout");
            timeout = ReadTimeout - static_cast<int>(spent);
        }
        const AnsiString line = Trim(ReadLine("\n", timeout));
        // An explicit time-out gives an empty line with the flag set. It must raise here rather
        // than count as a blank line.
        if (timeout != MxTimeoutDefault && ReadLnTimedOut()) throw EMxReadTimeout("Read Timeout");
        if (!line.empty()) return line;
    }
    throw EMxTCPConnectionError("No reply line within " + std::to_string(attempts) + " lines.");
}

void TMxTCPConnection::ReadExact(void* ABuffer, int ACount) {
    if (ACount <= 0) return;
    while (FInputBuffer.Size() < ACount) {
        // A peer that has closed cannot make up the rest.
        CheckDisconnect(true, true);
        // Raises on time-out by default, so a missing rest ends in "Read Timeout".
        ReadIntoBuffer();
    }
    std::memcpy(ABuffer, FInputBuffer.Data(), static_cast<std::size_t>(ACount));
    FInputBuffer.Remove(ACount);
}

AnsiString TMxTCPConnection::TakeReadBuffer() {
    // At most one read, which raises on a time-out but not on a lost connection. All buffered
    // bytes are then returned.
    if (IsConnected()) ReadIntoBuffer(false);
    return FInputBuffer.Extract(FInputBuffer.Size());
}

AnsiString TMxTCPConnection::ReadAllData() {
    TMxWorkScope work(*this, TWorkMode::workRead, 0);
    AnsiString data;
    // Ends only when the peer closes. A silent peer makes ReadIntoBuffer raise "Read Timeout".
    while (IsConnected())
        data += TakeReadBuffer();
    return data;
}

void TMxTCPConnection::CaptureLines(TObject* ADest, int& ALineCount, bool ADotHandling,
                                    const AnsiString& AEndLine) {
    auto* strings = dynamic_cast<TStrings*>(ADest);
    auto* stream = dynamic_cast<TStream*>(ADest);
    // A nullptr ADest is accepted: lines are only counted.
    if (ADest && !strings && !stream) throw EMxObjectTypeNotSupported("Object type not supported.");
    ALineCount = 0;
    TMxWorkScope work(*this, TWorkMode::workRead, 0);
    while (true) {
        AnsiString line = ReadLine();
        // The end line is compared exactly, after ReadLine has dropped its CR LF.
        if (line == AEndLine) break;
        // "..x" becomes ".x"; a single leading dot is kept.
        if (ADotHandling && line.size() >= 2 && line[0] == '.' && line[1] == '.') line.erase(0, 1);
        ++ALineCount;
        if (strings) {
            strings->Add(line);
        } else if (stream) {
            StreamWriteLine(stream, line);
        }
    }
}

// ---------------------------------------------------------- replies

void TMxTCPConnection::ReadReplyLines() {
    std::vector<AnsiString> lines{ReadNonEmptyLine()};
    const AnsiString& first = lines.front();
    // A fourth character '-' opens a multi-line reply. "250-a" expects an end line starting "250
    // ", and a line shorter than 4 also ends it.
    if (first.size() > 3 && first[3] == '-') {
        const AnsiString endMarker = first.substr(0, 3) + " ";
        while (true) {
            if (static_cast<int>(lines.size()) >= MxMaxReplyLines)
                throw EMxTCPConnectionError("Reply has more than " +
                                            std::to_string(MxMaxReplyLines) + " lines.");
            lines.push_back(ReadNonEmptyLine());
            const AnsiString& line = lines.back();
            if (line.size() < 4 || SameText(line.substr(0, 4), endMarker)) break;
        }
    }

    FLastCmdResult.Clear();
    // "250-" is trimmed to "250". A single-line "250 ok" gives "250" directly.
    AnsiString code = Trim(lines.front().substr(0, 4));
    if (!code.empty() && code.back() == '-') code.pop_back();
    FLastCmdResult.SetTextCode(code);
    TStringList& text = FLastCmdResult.Text();
    // The text starts after the code and its separator.
    text.Add(lines.front().size() > 4 ? lines.front().substr(4) : AnsiString());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const AnsiString& line = lines[i];
        // Lines carrying the code lose their first four characters: "250-SIZE" gives "SIZE". Other
        // lines are only left-trimmed.
        if (SameText(line.substr(0, 3), code)) {
            text.Add(line.size() > 4 ? line.substr(4) : AnsiString());
        } else {
            text.Add(TrimLeft(line));
        }
    }
}

int TMxTCPConnection::ReadReply(const std::vector<int>& ACodes) {
    ReadReplyLines();
    return CheckReplyCode(static_cast<std::int16_t>(FLastCmdResult.NumericCode()), ACodes);
}

int TMxTCPConnection::CheckReplyCode(int ACode, const std::vector<int>& ACodes) {
    // With ACodes {250, 251}, a 550 raises and a 251 is returned.
    if (!ACodes.empty() && std::find(ACodes.begin(), ACodes.end(), ACode) == ACodes.end())
        RaiseReplyError();
    return ACode;
}

AnsiString TMxTCPConnection::ReplyErrorText() const {
    AnsiString text;
    const TStringList& lines = FLastCmdResult.Text();
    for (int i = 0; i < lines.GetCount(); ++i)
        text += lines.Get(i) + "\r\n";
    return text;
}

void TMxTCPConnection::RaiseReplyError() {
    throw EMxProtocolReplyError(FLastCmdResult.NumericCode(), ReplyErrorText());
}

int TMxTCPConnection::SendCommand(const AnsiString& ACommand, const std::vector<int>& ACodes) {
    WriteLine(ACommand);
    return ReadReply(ACodes);
}

int TMxTCPConnection::SendCommand(const AnsiString& ACommand, int ACode) {
    // -1 maps to the empty list, which accepts every code.
    return SendCommand(ACommand, ACode == -1 ? std::vector<int>{} : std::vector<int>{ACode});
}

// ---------------------------------------------------------- writing

void TMxTCPConnection::WriteBytes(const void* ABuffer, int ACount, bool) {
    // No pending-write buffer is kept: every write goes out at once.
    if (ACount <= 0 || !ABuffer) return;
    // Buffered input cannot help a write, so a close raises even when bytes are waiting.
    CheckDisconnect(true, true);
    if (!HandlerConnected()) throw EMxNotConnected("Not Connected");

    // Only an intercept needs the bytes in a buffer of their own.
    const char* data = static_cast<const char*>(ABuffer);
    TMxSimpleBuffer out;
    if (FIntercept) {
        out.Append(ABuffer, ACount);
        out.SetPosition(0);
        FIntercept->InterceptSend(&out);
        ACount = out.Size();
        data = out.Data();
    }
    int sent = 0;
    while (sent < ACount) {
        const int count = FIOHandler->SendBytes(data + sent, ACount - sent);
        // A zero-byte send marks a graceful close, so the CheckDisconnect after it closes and
        // raises.
        if (count == 0) FClosedGracefully = true;
        CheckDisconnect(true);
        if (count == MxSocketError) {
            TMxStack& stack = Stack();
            // A true result closes the transport and always raises, since unsent bytes cannot be
            // kept.
            if (stack.CheckSocketResult(count, {WSAESHUTDOWN, WSAECONNABORTED, WSAECONNRESET})) {
                const int code = stack.LastError;
                DisconnectTransport();
                stack.RaiseLastSocketError(code);
            }
        }
        TMxAntiFreezeBase::ProcessIfDue(false);
        // Only bytes actually sent count toward progress and toward the loop's end.
        if (count > 0) {
            AdvanceWork(TWorkMode::workWrite, count);
            sent += count;
        }
    }
}

void TMxTCPConnection::Write(const AnsiString& AText) {
    if (!AText.empty()) WriteBytes(AText.data(), static_cast<int>(AText.size()));
}

void TMxTCPConnection::WriteLine(const AnsiString& AText) {
    Write(AText + "\r\n");
}

void TMxTCPConnection::WriteInt32(std::int32_t AValue, bool AConvert) {
    std::uint32_t value = static_cast<std::uint32_t>(AValue);
    // Sent in network byte order when AConvert is set.
    if (AConvert) value = Stack().SockHostToNetLong(value);
    WriteBytes(&value, sizeof value);
}

void TMxTCPConnection::WriteLines(TStrings* AStrings, bool AWriteLinesCount) {
    // The line count goes first as a 32-bit value.
    if (AWriteLinesCount) WriteInt32(AStrings->GetCount());
    for (int i = 0; i < AStrings->GetCount(); ++i)
        WriteLine(AStrings->Get(i));
}

void TMxTCPConnection::WriteStreamData(TStream* AStream, bool AAll, bool AWriteByteCount,
                                       std::int64_t ASize) {
    if (ASize < 0)
        throw EMxException("The stream size " + std::to_string(ASize) +
                           " is negative; nothing was sent.");
    if (AAll) AStream->SetPosition(0);
    const std::int64_t position = AStream->GetPosition();
    // The bytes from here to the end, counted without adding the size to the
    // position, which the largest sizes would carry past any end.
    std::int64_t left = ASize != 0 ? ASize : std::max<std::int64_t>(AStream->GetSize() - position, 0);
    // A count that wrapped would tell the peer to expect other bytes than
    // those that follow.
    if (AWriteByteCount && left > INT32_MAX)
        throw EMxException("The stream size " + std::to_string(left) +
                           " does not fit the 32-bit count sent before it; nothing was sent.");
    TMxWorkScope work(*this, TWorkMode::workWrite, ClampWork(left));
    if (AWriteByteCount) WriteInt32(static_cast<std::int32_t>(left));
    std::vector<char> chunk(static_cast<std::size_t>(std::max(SendBufferSize, 1)));
    while (true) {
        const int size = static_cast<int>(std::min<std::int64_t>(left, std::ssize(chunk)));
        if (size <= 0) break;
        const int got = AStream->Read(chunk.data(), size);
        // A stream that ends early raises; the bytes already sent stay sent.
        if (got <= 0) throw EMxNoDataToRead("No data to read.");
        WriteBytes(chunk.data(), got);
        left -= got;
    }
}

std::int64_t TMxTCPConnection::WriteFileData(const AnsiString& AFileName, bool) {
    // No system file transmit exists here: files always go as a stream.
    struct stat info {};
    // Only regular files are accepted; directories and missing paths raise.
    if (::stat(AFileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EMxFileNotFound("File \"" + AFileName + "\" not found");
    TFileStream file(AFileName, fmOpenRead | fmShareDenyWrite);
    // Sends the whole file from its start without a byte count, then returns the file's size.
    WriteStreamData(&file, true, false, 0);
    return file.GetSize();
}

const TTypeInfo& MaxLineActionType() {
    // The names are listed in the order of TMxMaxLineAction's values.
    static const TTypeInfo Info = MakeEnumType("TMxMaxLineAction", {"maException", "maSplit"});
    return Info;
}

int CheckedBufferSize(const char* AName, int AValue) {
    // A value of 0 raises, and so does anything above MxMaxBufferSize.
    if (AValue < 1 || AValue > MxMaxBufferSize)
        throw EMxException(AnsiString(AName) + " " + IntToStr(AValue) + " lies outside 1 to " +
                           IntToStr(MxMaxBufferSize) + ".");
    return AValue;
}

bool IsStoredLink(const TComponent* AComponent) {
    // Only components that have a name count as stored links.
    return AComponent && !AComponent->Name().empty();
}

namespace {

const TPublished<TMxTCPConnection, TMxComponent>
    TCPConnectionClass("TMxTCPConnection", [](auto& C) { PublishConnectionProps(C); });

} // namespace

} // namespace mail
