/*
 * Exercises the mail TCP client end to end against a ScriptedPeer on the loopback address. Each
 * test builds a peer from a list of steps: the Send and Expect helpers plus plain strings such as
 * "pause:100", "stall", "reset", "drain" and "recv:1". It then connects a TMxTCPClient to the
 * peer's port and checks what the client reads, writes, raises and reports through its events.
 * Reply parsing, line reading with terminators, limits and time-outs, counted and streamed writes,
 * dot-terminated capture, intercept chains and the TMxManagedBuffer behind input are all covered.
 * Most tests end by comparing the list returned by the peer's Finish, whose last entry "DONE"
 * marks a script run to its end.
 */
#include "Peer.h"
#include "mail/MxIOHandler.h"
#include "mail/MxIntercept.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxRFCReply.h"
#include "mail/MxSocketHandle.h"
#include "mail/MxStreamLines.h"
#include "mail/MxTCPClient.h"
#include "mail/MxTCPStream.h"
#include "mail/MxTempFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/testing/StringsLines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace mail;
using mailtest::Expect;
using mailtest::ScriptedPeer;
using mailtest::Send;

namespace {

// A client connected to a scripted peer.
struct Session {
    // Peer is declared before Client, so it is built from the steps and has a port before the body
    // connects to it.
    explicit Session(const std::vector<std::string>& ASteps) : Peer(ASteps) {
        Client.SetHost("127.0.0.1");
        Client.SetPort(Peer.Port());
        // ReadTimeout stays at the class default here; tests that need a tighter or looser bound
        // set it after construction.
        Client.Connect(5000);
    }
    ScriptedPeer Peer;
    TMxTCPClient Client;
};

} // namespace

// All cases arrive as one block and are read back in order, so each reply must stop exactly at its
// own last line or the next case would start mid-reply.
TEST(MxTCPConnection, ReadsMultiLineReplies) {
    struct Case {
        std::string Sent;
        int Code;
        std::vector<AnsiString> Text;
    };
    // The cases expect blank lines inside or before a reply to be dropped, a bare code to end a
    // reply with an empty text line, a line without a code to be kept trimmed, and a lone LF to
    // end the final line.
    const std::vector<Case> cases = {
        {"250-first\r\n\r\n250 last\r\n", 250, {"first", "last"}},
        {"250-first\r\n250-AUTH LOGIN\r\n250 SIZE\r\n", 250, {"first", "AUTH LOGIN", "SIZE"}},
        {"220-a\r\n220\r\n", 220, {"a", ""}},
        {"  \r\n\r\n421 bye\r\n", 421, {"bye"}},
        {"250-x\r\n  indented\r\n250 y\n", 250, {"x", "indented", "y"}},
    };
    std::string all;
    for (const Case& c : cases)
        all += c.Sent;
    // A single Send step, so the replies are not separated by any pause.
    Session session({Send(all)});
    for (const Case& c : cases) {
        EXPECT_EQ(session.Client.ReadReply({}), c.Code) << c.Sent;
        EXPECT_EQ(session.Client.LastCmdResult().NumericCode(), c.Code) << c.Sent;
        EXPECT_EQ(Lines(session.Client.LastCmdResult().Text()), c.Text) << c.Sent;
    }
}

TEST(MxTCPConnection, APeerSendingOnlyBlankLinesIsGivenUp) {
    // More blank lines than a reply may have, all at once.
    {
        std::string blanks;
        for (int i = 0; i < MxMaxReplyLines + 1; ++i)
            blanks += "\r\n";
        // A valid "250 late" line follows MxMaxReplyLines + 1 blanks, so the error must come from
        // counting the blank lines, not from a reply that never came.
        Session session({Send(blanks + "250 late\r\n")});
        session.Client.ReadTimeout = 5000;
        EXPECT_THROW(session.Client.ReadReply({}), EMxTCPConnectionError);
    }
    // A blank line every 100 ms: each arrives well within the read time-out,
    // the reply as a whole does not.
    std::vector<std::string> trickle;
    // Twenty blanks 100 ms apart take about 2 s, four times the 500 ms ReadTimeout set below.
    for (int i = 0; i < 20; ++i) {
        trickle.push_back(Send("\r\n"));
        trickle.push_back("pause:100");
    }
    trickle.push_back(Send("250-late\r\n250 reply\r\n"));
    Session session(trickle);
    session.Client.ReadTimeout = 500;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(session.Client.ReadReply({}), EMxReadTimeout);
    // The 1500 ms bound shows the client gives up near its 500 ms limit rather than after all
    // twenty blanks.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST(MxTCPConnection, SendCommandChecksTheReplyCode) {
    Session session({Expect("MAIL FROM:<a@b>\r\n"), Send("550 mailbox unavailable\r\n"),
                     Expect("QUIT\r\n"), Send("421 closing\r\n")});
    try {
        // With 250 expected and 550 received, EMxProtocolReplyError carries the received code, and
        // what() is the reply text with its CR LF kept.
        session.Client.SendCommand("MAIL FROM:<a@b>", 250);
        ADD_FAILURE() << "accepted 550";
    } catch (const EMxProtocolReplyError& e) {
        EXPECT_EQ(e.ReplyErrorCode, 550);
        EXPECT_STREQ(e.what(), "mailbox unavailable\r\n");
    }
    // An expected code of -1 accepts any reply and returns its code; the refused command before it
    // left the connection usable.
    EXPECT_EQ(session.Client.SendCommand("QUIT", -1), 421);
    const auto report = session.Peer.Finish();
    // "DONE" alone means both Expect steps matched what the client sent.
    EXPECT_EQ(report, std::vector<std::string>{"DONE"});
}

TEST(MxTCPConnection, LineEndings) {
    // "END" is split as "E" and "ND" around a 150 ms pause, so the second END-terminated read must
    // wait for the rest of its terminator.
    Session session({Send("one\r\ntwo\nab\rcd\nxx\r\nyyENDabcE"), "pause:150", Send("ND\n")});
    TMxTCPClient& c = session.Client;
    c.ReadTimeout = 5000; // a missed terminator must not hang the test
    // The default terminator is LF, and a CR just before it is removed, as "one" shows.
    EXPECT_EQ(c.ReadLine(), "one");
    EXPECT_EQ(c.ReadLine(), "two");
    EXPECT_EQ(c.ReadLine(), "ab\rcd"); // a CR alone ends no line
    // A custom terminator takes the CR LF before it as plain data and strips nothing.
    EXPECT_EQ(c.ReadLine("END"), "xx\r\nyy");
    // The terminator arrives in two reads.
    EXPECT_EQ(c.ReadLine("END"), "abc");
    // The LF right after the second "END" ends an empty line.
    EXPECT_EQ(c.ReadLine(), "");
}

TEST(MxTCPConnection, OverlongLines) {
    const std::string longLine(20000, 'x');
    // 16384 bytes is the longest line the default limit accepts, counted without the CR LF.
    const std::string fullLine(16384, 'y');
    for (TMxMaxLineAction action : {TMxMaxLineAction::maException, TMxMaxLineAction::maSplit}) {
        // Each action gets a fresh session fed the same bytes.
        Session session({Send(fullLine + "\r\n" + longLine + "\r\ntail\r\n")});
        TMxTCPClient& c = session.Client;
        c.MaxLineAction = action;
        // A line of exactly the maximum, ended by CR LF, is not too long.
        EXPECT_EQ(c.ReadLine(), fullLine);
        if (action == TMxMaxLineAction::maException) {
            try {
                c.ReadLine();
                ADD_FAILURE() << "no error";
            } catch (const EMxReadLnMaxLineLengthExceeded& e) {
                EXPECT_STREQ(e.what(), "Max line length exceeded.");
            }
        } else {
            // The 20000-byte line comes back as 16384 bytes, then the remaining 20000 − 16384 =
            // 3616; ReadLnSplit is true only after the piece that was cut.
            EXPECT_EQ(c.ReadLine().size(), 16384u);
            EXPECT_TRUE(c.ReadLnSplit());
            EXPECT_EQ(c.ReadLine().size(), 3616u);
            EXPECT_FALSE(c.ReadLnSplit());
            // The line after the split one reads normally.
            EXPECT_EQ(c.ReadLine(), "tail");
        }
    }
}

TEST(MxTCPConnection, APeerThatClosesAfterTwoLines) {
    Session session({Send("one\r\ntwo\r\n")});
    int disconnects = 0;
    session.Client.OnDisconnected = [&](TObject*) { ++disconnects; };
    // Finish runs before any read, so the two lines must still be returned from what already
    // reached the client.
    session.Peer.Finish(); // the peer has closed
    EXPECT_EQ(session.Client.ReadLine(), "one");
    EXPECT_EQ(session.Client.ReadLine(), "two");
    try {
        // The third read finds the peer gone; the client disconnects itself, and OnDisconnected
        // fires exactly once.
        session.Client.ReadLine();
        ADD_FAILURE() << "no error";
    } catch (const EMxConnClosedGracefully& e) {
        EXPECT_STREQ(e.what(), "Connection Closed Gracefully.");
    }
    EXPECT_FALSE(session.Client.IsConnected());
    EXPECT_EQ(disconnects, 1);
}

TEST(MxTCPConnection, AStalledPeerTimesOut) {
    EXPECT_GT(TMxTCPConnection().ReadTimeout, 0); // never unlimited by default
    // "partial" has no LF and the peer then stalls, so only the time-out can end the read.
    Session session({Send("partial"), "stall"});
    session.Client.ReadTimeout = 300;
    const auto start = std::chrono::steady_clock::now();
    try {
        session.Client.ReadLine();
        ADD_FAILURE() << "no error";
    } catch (const EMxReadTimeout& e) {
        EXPECT_STREQ(e.what(), "Read Timeout");
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound allows 10 ms of timer slack around the 300 ms limit.
    EXPECT_GE(elapsed, std::chrono::milliseconds(290));
    EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
    // An explicit time-out gives an empty line and says so.
    EXPECT_EQ(session.Client.ReadLine("\n", 100), "");
    EXPECT_TRUE(session.Client.ReadLnTimedOut());
    // The 7 bytes of "partial" stay in InputBuffer through both time-outs, so a later read can
    // still use them.
    EXPECT_EQ(session.Client.InputBuffer().Size(), 7); // nothing was lost
}

TEST(MxTCPConnection, AReadTimeOutBelowMinusTwoIsRefusedByValue) {
    // The peer stays silent: a time-out taken as "no limit" would wait for ever.
    Session session({"stall"});
    TMxTCPClient& c = session.Client;
    // Expected text when the time-out given to ReadLine is itself refused.
    const auto message = [](int ATimeout) {
        return "The read time-out " + std::to_string(ATimeout) +
               " ms is neither a number of milliseconds nor -1 (the default) or -2 (no limit).";
    };
    // The default (-1) stands for ReadTimeout: a bad ReadTimeout is named as
    // the setting, whose own values for no limit are 0 and -2.
    const auto setting = [](int AReadTimeout) {
        return "The ReadTimeout " + std::to_string(AReadTimeout) +
               " ms is neither a number of milliseconds nor 0 or -2 (no limit).";
    };
    struct Case {
        int ReadTimeout;
        int Given;
        std::string Message;
    };
    // Trace: ReadTimeout 0 with -3 given names -3. ReadTimeout -5 with -1 given defers to the
    // setting and names -5. ReadTimeout -1 with -1 given is refused as well, because the setting's
    // no-limit values are 0 and -2, not -1. INT_MIN is checked both ways.
    for (const Case& k : {Case{0, -3, message(-3)}, Case{-5, -1, setting(-5)},
                          Case{-1, -1, setting(-1)}, Case{0, INT_MIN, message(INT_MIN)},
                          Case{INT_MIN, -1, setting(INT_MIN)}}) {
        c.ReadTimeout = k.ReadTimeout;
        try {
            c.ReadLine("\n", k.Given);
            ADD_FAILURE() << "read with time-out " << k.Given;
        } catch (const EMxException& e) {
            EXPECT_EQ(std::string(e.what()), k.Message);
        }
        // The refusal happens before any wait and leaves the connection open.
        EXPECT_TRUE(c.IsConnected());
    }
    c.Disconnect();
}

TEST(MxTCPConnection, WritesTextNumbersStreamsAndFiles) {
    const std::string fileName = MakeTempFileName("");
    // The file holds the 9 bytes of "file body".
    std::ofstream(fileName, std::ios::binary) << "file body";
    // Expected bytes: 42 as 00 00 00 2A, most significant first; the line count 2 followed by each
    // line ended by CR LF; the count 5 followed by "12345"; then the file content with no count.
    Session session({Expect("HELO x\r\n"), Expect(std::string("\0\0\0\x2a", 4)),
                     Expect(std::string("\0\0\0\x02", 4) + "a\r\nb\r\n"),
                     Expect(std::string("\0\0\0\x05", 4) + "12345"), Expect("file body"),
                     "recv:1"});
    TMxTCPClient& c = session.Client;
    std::vector<std::string> work;
    c.OnWorkBegin = [&](TObject*, TWorkMode, std::int32_t max) {
        work.push_back("begin " + std::to_string(max));
    };
    c.OnWorkEnd = [&](TObject*, TWorkMode) { work.push_back("end"); };
    // With 2-byte chunks the stream and the file go out in pieces, yet the peer must see the same
    // byte sequence.
    c.SendBufferSize = 2; // stream data goes in small chunks
    c.WriteLine("HELO x");
    c.WriteInt32(42);
    TStringList lines;
    lines.Add("a");
    lines.Add("b");
    // True sends the line count before the lines.
    c.WriteLines(&lines, true);
    TStringStream stream("0123456789");
    stream.SetPosition(1);
    // Starting at position 1, without sending from the start, with a count and a size of 5: the
    // bytes "12345" follow the count.
    c.WriteStreamData(&stream, false, true, 5);
    // WriteFileData returns the number of bytes sent.
    EXPECT_EQ(c.WriteFileData(fileName), 9);
    std::remove(fileName.c_str());
    try {
        // The file was just removed, so this call must raise EMxFileNotFound naming the path in
        // quotes.
        c.WriteFileData(fileName);
        ADD_FAILURE() << "no error";
    } catch (const EMxFileNotFound& e) {
        EXPECT_EQ(AnsiString(e.what()), "File \"" + fileName + "\" not found");
    }
    c.Disconnect();
    const auto report = session.Peer.Finish();
    EXPECT_EQ(report, (std::vector<std::string>{"RECV ", "DONE"})); // nothing more was sent
    // Only the stream and file writes report work, with maxima 5 and 9; WriteLine, WriteInt32 and
    // WriteLines announce nothing.
    EXPECT_EQ(work, (std::vector<std::string>{"begin 5", "end", "begin 9", "end"}));
}

TEST(MxTCPConnection, AWorkHandlerThatRaisesReachesTheCallerAndLaterWorkIsStillAnnounced) {
    // "drain" shows every byte that arrived: none from a write whose begin
    // handler refused, all from one whose end handler refused.
    Session session({"drain"});
    TMxTCPClient& c = session.Client;
    std::vector<std::string> events;
    bool refuseBegin = false;
    bool refuseEnd = false;
    c.OnWorkBegin = [&](TObject*, TWorkMode, std::int32_t) {
        events.push_back("begin");
        if (refuseBegin) throw EMxException("begin refused");
    };
    c.OnWorkEnd = [&](TObject*, TWorkMode) {
        events.push_back("end");
        if (refuseEnd) throw EMxException("end refused");
    };
    const auto write = [&](const char* AText, bool ARefuseBegin, bool ARefuseEnd) {
        refuseBegin = ARefuseBegin;
        refuseEnd = ARefuseEnd;
        TStringStream stream(AText);
        try {
            // Whole stream from the start, no count, size 0.
            c.WriteStreamData(&stream, true, false, 0);
            return std::string("written");
        } catch (const EMxException& e) {
            return std::string(e.what());
        }
    };
    // "ab": begin passes, the bytes go out, then end raises and the exception reaches the caller.
    EXPECT_EQ(write("ab", false, true), "end refused");
    // "cd": begin raises before any byte is sent, and no end event follows.
    EXPECT_EQ(write("cd", true, false), "begin refused");
    // After both refusals the next write is announced and completes normally.
    EXPECT_EQ(write("ef", false, false), "written");
    // The trace: begin/end for "ab", begin alone for "cd", begin/end for "ef".
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end", "begin", "begin", "end"}));
    c.Disconnect();
    // Only "ab" and "ef" arrived, confirming "cd" sent nothing.
    EXPECT_EQ(session.Peer.Finish(),
              (std::vector<std::string>{"CLOSED " + mailtest::Hex("abef"), "DONE"}));
}

namespace {

// A stream that claims more bytes than it has: only its size is ever asked
// for before the refusal.
class ClaimedSizeStream : public TStream {
public:
    explicit ClaimedSizeStream(std::int64_t ASize) : FSize(ASize) {}
    // Reading and writing yield nothing, so any write that got past the size checks would send no
    // byte.
    int Read(void*, int) override { return 0; }
    int Write(const void*, int) override { return 0; }
    // Seeking from the start records the offset; any other origin leaves the position unchanged
    // and returns it.
    std::int64_t Seek(std::int64_t AOffset, TSeekOrigin AOrigin) override {
        if (AOrigin == soBeginning) FPosition = AOffset;
        return FPosition;
    }
    // Reports the size given to the constructor, however few bytes the stream really holds.
    std::int64_t GetSize() override { return FSize; }

private:
    std::int64_t FSize;
    std::int64_t FPosition = 0;
};

} // namespace

TEST(MxTCPConnection, AStreamSizeThatCannotBeSentIsRefusedBeforeAnyByte) {
    Session session({"drain"});
    TMxTCPClient& c = session.Client;
    struct Case {
        std::int64_t StreamSize;
        std::int64_t Size;
        bool WriteCount;
        std::string Message;
        std::int64_t Position = 0; // not 0: sent from there, not from the start
    };
    // Trace: size -3 is refused with or without a count. Size 0 stands for the stream's own size,
    // so 2^32 + 3 = 4294967299 is checked against the count and refused. 2^31 = 2147483648 is one
    // past the largest signed 32-bit value and is refused too.
    const Case cases[] = {
        {10, -3, false, "The stream size -3 is negative; nothing was sent."},
        {10, -3, true, "The stream size -3 is negative; nothing was sent."},
        {(std::int64_t{1} << 32) + 3, 0, true,
         "The stream size 4294967299 does not fit the 32-bit count sent before it; nothing was "
         "sent."},
        {(std::int64_t{1} << 31), 0, true,
         "The stream size 2147483648 does not fit the 32-bit count sent before it; nothing was "
         "sent."},
        // The largest size asked for past the start: its end lies beyond any position.
        {10, INT64_MAX, true,
         "The stream size 9223372036854775807 does not fit the 32-bit count sent before it; "
         "nothing was sent.",
         4},
    };
    for (const Case& k : cases) {
        ClaimedSizeStream stream(k.StreamSize);
        stream.SetPosition(k.Position);
        try {
            // The stream is sent from the start only when its position is 0; the last case starts
            // at 4.
            c.WriteStreamData(&stream, k.Position == 0, k.WriteCount, k.Size);
            ADD_FAILURE() << "written: " << k.Message;
        } catch (const EMxException& e) {
            EXPECT_EQ(std::string(e.what()), k.Message);
        }
    }
    c.Disconnect();
    // "CLOSED " with nothing after it means no refused write put a byte on the wire.
    EXPECT_EQ(session.Peer.Finish(), (std::vector<std::string>{"CLOSED ", "DONE"}));
}

TEST(MxTCPConnection, APeerThatResetsMidWriteRaisesTheConnectionError) {
    // The process must survive writing to a dead connection (no SIGPIPE).
    Session session({Expect("go\r\n"), "reset"});
    session.Client.WriteLine("go");
    // The peer resets after reading "go", so the writes below go to a dead connection.
    session.Peer.Finish();
    const std::string block(65536, 'z');
    try {
        // Up to 100 blocks of 65536 bytes, so the error surfaces even if the first blocks are
        // taken into socket buffers.
        for (int i = 0; i < 100; ++i)
            session.Client.Write(block);
        ADD_FAILURE() << "every write succeeded";
    } catch (const EMxSocketError& e) {
        // Either of two error codes is accepted.
        EXPECT_TRUE(e.LastError == 10054 || e.LastError == 10058) << e.what();
    }
    // The failed write disconnected the client.
    EXPECT_FALSE(session.Client.IsConnected());
    // A later write raises EMxConnClosedGracefully rather than a socket error.
    EXPECT_THROW(session.Client.Write("x"), EMxConnClosedGracefully);
}

TEST(MxTCPConnection, CaptureLines) {
    Session session({Send("a\r\n..b\r\n.\r\nc\r\n..d\r\n.\r\n")});
    TStringList strings;
    int count = -1;
    // With true, the doubled leading dot of "..b" loses one dot, the lone "." ends the capture,
    // and count is overwritten with 2.
    session.Client.CaptureLines(&strings, count, true, ".");
    EXPECT_EQ(Lines(strings), (std::vector<AnsiString>{"a", ".b"}));
    EXPECT_EQ(count, 2);
    TStringStream stream;
    // With false, "..d" is kept as it arrived, and each line is written to the stream followed by
    // CR LF.
    session.Client.CaptureLines(&stream, count, false, ".");
    EXPECT_EQ(stream.DataString(), "c\r\n..d\r\n");
    TMxTCPConnection notADestination;
    try {
        // A TMxTCPConnection is neither a list nor a stream, so it is refused.
        session.Client.CaptureLines(&notADestination, count, true, ".");
        ADD_FAILURE() << "no error";
    } catch (const EMxObjectTypeNotSupported& e) {
        EXPECT_STREQ(e.what(), "Object type not supported.");
    }
}

TEST(MxTCPConnection, ReadsExactCountsAndStreamLines) {
    Session session({Send("abc"), "pause:100", Send("defline one\r\nline two\n")});
    // The stream reads and writes through the connected client.
    TMxTCPStream stream(&session.Client);
    char bytes[6] = {};
    // Read blocks until all 6 bytes are in, across the 100 ms pause.
    EXPECT_EQ(stream.Read(bytes, 6), 6); // across two receives
    EXPECT_EQ(std::string(bytes, 6), "abcdef");
    // StreamReadLine ends lines at CR LF and at a lone LF.
    EXPECT_EQ(StreamReadLine(&stream), "line one");
    EXPECT_EQ(StreamReadLine(&stream), "line two");
    // The connection stream cannot seek and reports -1.
    EXPECT_EQ(stream.Seek(0, soBeginning), -1);
}

TEST(MxTCPConnection, InterceptsSeeEveryBlock) {
    Session session({Expect("cmd\r\nAB"), Send("x")});
    TMxConnectionIntercept outer, inner;
    // Outer passes blocks on to inner, forming a chain of two.
    outer.SetIntercept(&inner);
    std::vector<std::string> events;
    // Each handler logs its mark and appends that mark byte to the end of the block, so the data
    // records the order in which the filters ran.
    auto appender = [&](const char* AMark) {
        return [&events, AMark](TObject*, TStream* AStream) {
            events.push_back(AMark);
            AStream->Seek(0, soEnd);
            AStream->WriteBuffer(AMark, 1);
        };
    };
    // On send, outer runs before inner: the peer expects "cmd\r\n" followed by "A" and then "B".
    outer.OnSend = appender("A");
    inner.OnSend = appender("B");
    // On receive, inner runs first: "x" becomes "xb", then "xba".
    outer.OnReceive = appender("a");
    inner.OnReceive = appender("b");
    outer.OnDisconnect = [&](TObject*) { events.push_back("outer gone"); };
    session.Client.SetIntercept(&outer);
    session.Client.WriteLine("cmd");
    // ReadIntoBuffer pulls one receive through both filters; TakeReadBuffer returns and empties
    // what it holds.
    session.Client.ReadIntoBuffer();
    EXPECT_EQ(session.Client.TakeReadBuffer(), "xba");
    session.Client.Disconnect();
    // Only outer has an OnDisconnect, and it is told once on Disconnect.
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B", "b", "a", "outer gone"}));
}

// A receive filter that fails has taken a block off the socket without
// handing it on: reading on would skip it unnoticed, so the connection
// ends and says so.
TEST(MxTCPConnection, AReceiveFilterThatFailsEndsTheConnectionRatherThanSkipABlock) {
    // "second" comes 200 ms later as its own block, so data remains to be read after the failure.
    Session session({Send("first\r\n"), "pause:200", Send("second\r\n")});
    TMxConnectionIntercept intercept;
    int blocks = 0;
    intercept.OnReceive = [&](TObject*, TStream*) {
        // Only the first block makes the filter fail.
        if (++blocks == 1) throw EMxException("the filter failed");
    };
    session.Client.SetIntercept(&intercept);
    try {
        session.Client.ReadLine();
        ADD_FAILURE() << "a line was read";
    } catch (const EMxException& e) {
        EXPECT_STREQ(e.what(), "the filter failed");
    }
    EXPECT_FALSE(session.Client.IsConnected());
    // Once disconnected, reading raises rather than returning "second".
    try {
        const AnsiString line = session.Client.ReadLine();
        ADD_FAILURE() << "read on past the lost block: " << line;
    } catch (const EMxException&) {
    }
}

TEST(MxTCPConnection, ConnectOnAConnectedClientChangesNothing) {
    Session session({Expect("still here\r\n")});
    try {
        // Connect with no time-out on a connected client raises, and the open connection is kept.
        session.Client.Connect();
        ADD_FAILURE() << "connected twice";
    } catch (const EMxAlreadyConnected& e) {
        EXPECT_STREQ(e.what(), "Already connected.");
    }
    // The peer's Expect step confirms that the same connection still carries data.
    session.Client.WriteLine("still here");
    session.Client.Disconnect();
    EXPECT_EQ(session.Peer.Finish(), std::vector<std::string>{"DONE"});
}

TEST(MxTCPConnection, ConnectReadAllDisconnect) {
    ScriptedPeer peer({Send("hello "), "pause:50", Send("world")});
    TMxTCPClient client;
    client.SetHost("127.0.0.1");
    client.SetPort(peer.Port());
    // Connects, reads everything across the pause until the peer closes, and returns it as one
    // string.
    EXPECT_EQ(client.ConnectReadAllDisconnect(), "hello world");
    // The handler made for that call is gone afterwards.
    EXPECT_EQ(client.IOHandler(), nullptr);
    EXPECT_FALSE(client.IsConnected());
}

TEST(MxBuffers, ManagedBufferConsumesByOffset) {
    TMxManagedBuffer buffer;
    int removed = 0;
    buffer.OnBytesRemoved = [&](int count) { removed += count; };
    const std::string block(40000, 'q');
    // 40000 'q' bytes plus "tail" give 40004.
    buffer.Append(block.data(), static_cast<int>(block.size()));
    buffer.Append("tail", 4);
    // Removing 30000 leaves 40004 − 30000 = 10004 visible.
    buffer.Remove(30000);
    EXPECT_EQ(buffer.Size(), 10004);
    EXPECT_EQ(buffer.GetSize(), 10004);
    const void* before = buffer.Memory();
    // 30000 + 2767 = 32767 consumed.
    buffer.Remove(2767); // the offset reaches 32767: nothing moves yet
    EXPECT_EQ(buffer.Memory(), before);
    // The rest is moved to the front: Data equals Memory, and 40004 − 32768 = 7236 bytes remain.
    buffer.Remove(1); // 32768 consumed: the rest moves to the front
    EXPECT_EQ(buffer.Data(), buffer.Memory());
    EXPECT_EQ(buffer.Size(), 7236);
    // Takes the 40000 − 32768 = 7232 remaining 'q' bytes, leaving "tail".
    EXPECT_EQ(buffer.Extract(7232), std::string(7232, 'q'));
    EXPECT_EQ(AnsiString(buffer.Data(), 4), "tail");
    try {
        // Only 4 bytes remain, so asking for 5 is refused.
        buffer.Extract(5);
        ADD_FAILURE() << "no error";
    } catch (const EMxNotEnoughDataInBuffer& e) {
        EXPECT_STREQ(e.what(), "Not enough data in buffer.");
    }
    buffer.Append("!", 1);
    // Nothing, or less than nothing, is extracted as the empty text.
    for (const int count : {0, -1, -40000}) {
        EXPECT_EQ(buffer.Extract(count), "") << count;
        EXPECT_EQ(buffer.Size(), 5) << count;
    }
    EXPECT_EQ(buffer.Extract(5), "tail!");
    // Removals sum to 30000 + 2767 + 1 + 7232 + 5 = 40005; the refused Extract(5) and the empty
    // extractions add nothing.
    EXPECT_EQ(removed, 40005);
}

TEST(MxRFCReply, CodeAndTextStayInStep) {
    TMxRFCReply reply;
    reply.SetTextCode("250");
    EXPECT_EQ(reply.NumericCode(), 250);
    reply.SetNumericCode(421);
    EXPECT_EQ(reply.TextCode(), "421");
    // A non-numeric text code gives a numeric code of 0, and the display name is the code alone.
    reply.SetTextCode("abc");
    EXPECT_EQ(reply.NumericCode(), 0);
    EXPECT_EQ(reply.GetDisplayName(), "abc");
    reply.Text().Add("first");
    reply.Text().Add("second");
    // Text lines add only the first line to the display name.
    EXPECT_EQ(reply.GetDisplayName(), "abc first");
    TMxRFCReply copy;
    copy.Text().Add("stale");
    // Assign replaces copy's "stale" line as well as its code.
    copy.Assign(&reply);
    EXPECT_EQ(copy.GetDisplayName(), "abc first");
    EXPECT_EQ(copy.TextCode(), "abc");
    EXPECT_EQ(Lines(copy.Text()), (std::vector<std::string>{"first", "second"}));
    // Clear empties the code, the text and the display name.
    copy.Clear();
    EXPECT_EQ(copy.GetDisplayName(), "");
    EXPECT_EQ(copy.NumericCode(), 0);
    EXPECT_EQ(copy.TextCode(), "");
    EXPECT_EQ(copy.Text().Count(), 0);
    // A numeric code shows as its text and back.
    reply.SetNumericCode(354);
    EXPECT_EQ(reply.TextCode(), "354");
    reply.SetTextCode("221");
    EXPECT_EQ(reply.NumericCode(), 221);
}

namespace {

struct Connected {
    ScriptedPeer Peer;
    TMxTCPClient Client;
    // ReadTimeout is set to 5000 before connecting, so no read in the tests that use this helper
    // waits longer than that by default.
    explicit Connected(const std::vector<std::string>& ASteps) : Peer(ASteps) {
        Client.SetHost("127.0.0.1");
        Client.SetPort(Peer.Port());
        Client.ReadTimeout = 5000;
        Client.Connect(5000);
    }
    // Whether the peer ran its script to the end without a mismatch.
    bool PeerContent() {
        // Disconnecting first lets the peer see the close and finish any step that waits for it;
        // the client is left unconnected, so this must be the last use.
        Client.Disconnect();
        const std::vector<std::string> lines = Peer.Finish();
        // rfind with position 0 tests for the "MISMATCH" prefix; an empty report counts as
        // failure.
        return !lines.empty() && lines.back() == "DONE" &&
               std::none_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("MISMATCH", 0) == 0; });
    }
};

} // namespace

TEST(MxTCPConnection, RepliesAreParsedIntoCodeAndTextLines) {
    struct Case {
        const char* name;
        std::string wire;
        int code;
        std::vector<std::string> text;
    };
    // "end marker without case": "2Ab two" ends a reply begun with "2aB", so codes are compared
    // without regard to letter case, and a code that is not a number reads as 0.
    const std::vector<Case> cases = {
        {"multi-line",
         "250-first\r\n250-AUTH LOGIN\r\n250 SIZE\r\n",
         250,
         {"first", "AUTH LOGIN", "SIZE"}},
        {"blank line inside", "250-first\r\n\r\n250 last\r\n", 250, {"first", "last"}},
        {"blank lines before", "\r\n  \r\n  220 ready  \r\n", 220, {"ready"}},
        {"bare code ends", "250-first\r\n250\r\n", 250, {"first", ""}},
        {"foreign line kept",
         "250-first\r\n   continued here\r\n250 end\r\n",
         250,
         {"first", "continued here", "end"}},
        {"end marker without case", "2aB-one\r\n2Ab two\r\n", 0, {"one", "two"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // "999 after" follows as its own Send step to check that the reply stopped at its own end.
        Connected c({Expect("CMD\r\n"), Send(k.wire), Send("999 after\r\n")});
        // An empty list of expected codes raises for no code, not even 0.
        EXPECT_EQ(c.Client.SendCommand("CMD", std::vector<int>{}), k.code);
        EXPECT_EQ(c.Client.LastCmdResult().NumericCode(), k.code);
        EXPECT_EQ(Lines(c.Client.LastCmdResult().Text()), k.text);
        // The reply ended where it should: the next line is the peer's next.
        EXPECT_EQ(c.Client.ReadLine(), "999 after");
        EXPECT_TRUE(c.PeerContent());
    }
}

TEST(MxTCPConnection, ExpectedCodesDecideWhetherAReplyRaises) {
    {
        Connected c({Expect("RCPT\r\n"), Send("550 no such user\r\n")});
        try {
            c.Client.SendCommand("RCPT", 250);
            ADD_FAILURE() << "accepted";
        } catch (const EMxProtocolReplyError& e) {
            EXPECT_EQ(e.ReplyErrorCode, 550);
            // Message holds the reply text with its CR LF.
            EXPECT_EQ(e.Message, "no such user\r\n");
        }
    }
    {
        Connected c({Expect("DATA\r\n"), Send("554-first reason\r\n554 second reason\r\n")});
        try {
            c.Client.SendCommand("DATA", 354);
            ADD_FAILURE() << "accepted";
        } catch (const EMxProtocolReplyError& e) {
            EXPECT_EQ(e.ReplyErrorCode, 554);
            // The text lines of a multi-line error are joined, each ended by CR LF.
            EXPECT_EQ(e.Message, "first reason\r\nsecond reason\r\n");
        }
    }
    {
        Connected c({Expect("NOOP\r\n"), Send("421 closing\r\n"), Expect("NOOP\r\n"),
                     Send("251 fine\r\n")});
        // -1 accepts 421, which a 250 check would refuse.
        EXPECT_EQ(c.Client.SendCommand("NOOP", -1), 421);
        // A list accepts any code in it; 251 passes.
        EXPECT_EQ(c.Client.SendCommand("NOOP", std::vector<int>{250, 251}), 251);
        EXPECT_TRUE(c.PeerContent());
    }
}

TEST(MxTCPConnection, LinesHonourTheLimitAndTheTerminator) {
    const std::string longLine(20000, 'x');
    {
        Connected c({Send(longLine + "\r\nnext\r\n")});
        // The default action raises.
        EXPECT_THROW(c.Client.ReadLine(), EMxReadLnMaxLineLengthExceeded);
    }
    {
        Connected c({Send(longLine + "\r\nnext\r\n")});
        c.Client.MaxLineAction = TMxMaxLineAction::maSplit;
        EXPECT_EQ(c.Client.ReadLine().size(), 16384u);
        EXPECT_TRUE(c.Client.ReadLnSplit());
        EXPECT_EQ(c.Client.ReadLine().size(), 3616u);
        EXPECT_FALSE(c.Client.ReadLnSplit());
        EXPECT_EQ(c.Client.ReadLine(), "next");
    }
    {
        // Exactly the maximum is still a line; no limit takes any length.
        Connected c({Send(std::string(16384, 'y') + "\n" + longLine + "\n")});
        EXPECT_EQ(c.Client.ReadLine().size(), 16384u);
        // A third argument of 0 removes the limit, so all 20000 bytes come back as one line.
        EXPECT_EQ(c.Client.ReadLine("\n", -1, 0).size(), 20000u);
    }
    {
        // "a\rb" and its LF arrive in two receives; the lone CR must stay in the line.
        Connected c({Send("a\rb"), "pause:100", Send("\ncarry\r\rX|rest\r\n")});
        EXPECT_EQ(c.Client.ReadLine(), "a\rb");
        // With "X" as the terminator, the CRs before it are kept.
        EXPECT_EQ(c.Client.ReadLine("X"), "carry\r\r");
        // "|" comes right after "X", so the line is empty.
        EXPECT_EQ(c.Client.ReadLine("|"), "");
        // An empty terminator acts like the default: the line ends at LF, and the CR before it is
        // dropped.
        EXPECT_EQ(c.Client.ReadLine(""), "rest");
    }
    {
        // A terminator of several bytes that arrives split over two reads.
        Connected c({Send("line one\r"), "pause:150", Send("\nnext\r"), "pause:150", Send("\n")});
        // The CR ends one receive and the LF starts the next; the line must still end there, with
        // neither byte kept.
        EXPECT_EQ(c.Client.ReadLine("\r\n"), "line one");
        EXPECT_EQ(c.Client.ReadLine("\r\n"), "next");
    }
    {
        // An explicit maximum splits before the terminator is reached.
        Connected c({Send("abcdefgh\nij\n")});
        c.Client.MaxLineAction = TMxMaxLineAction::maSplit;
        // A maximum of 5 cuts "abcdefgh" after "abcde"; "fgh" then ends at its LF, and "ij" reads
        // normally.
        EXPECT_EQ(c.Client.ReadLine("\n", -1, 5), "abcde");
        EXPECT_EQ(c.Client.ReadLine("\n", -1, 5), "fgh");
        EXPECT_EQ(c.Client.ReadLine("\n", -1, 5), "ij");
    }
}

TEST(MxTCPConnection, BufferedLinesOutliveThePeersClose) {
    {
        Connected c({Send("one\r\ntwo\r\n")});
        EXPECT_EQ(c.Client.ReadLine(), "one");
        EXPECT_EQ(c.Client.ReadLine(), "two");
        // The buffered lines come first, and only the read after them raises.
        EXPECT_THROW(c.Client.ReadLine(), EMxConnClosedGracefully);
        EXPECT_FALSE(c.Client.IsConnected());
    }
    {
        Connected c({Send("half a li")});
        // A partial line without a terminator is not returned once the peer closes; the close
        // raises.
        EXPECT_THROW(c.Client.ReadLine(), EMxConnClosedGracefully);
    }
}

TEST(MxTCPConnection, ReadTimeOutRaisesByDefaultAndFlagsAnExplicitWait) {
    Connected c({"stall"});
    c.Client.ReadTimeout = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(c.Client.ReadLine(), EMxReadTimeout);
    // An explicit 200 ms wait returns empty instead of raising.
    EXPECT_EQ(c.Client.ReadLine("\n", 200), "");
    EXPECT_TRUE(c.Client.ReadLnTimedOut());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Neither kind of time-out disconnects.
    EXPECT_TRUE(c.Client.IsConnected());
}

TEST(MxTCPConnection, ConnectOnAConnectedClientLeavesItAsItWas) {
    Connected c({Send("hello\r\n")});
    try {
        // The refused second Connect leaves the buffered "hello" readable.
        c.Client.Connect(5000);
        ADD_FAILURE() << "connected twice";
    } catch (const EMxAlreadyConnected& e) {
        EXPECT_EQ(e.Message, "Already connected.");
    }
    EXPECT_TRUE(c.Client.IsConnected());
    EXPECT_EQ(c.Client.ReadLine(), "hello");
}

TEST(MxTCPConnection, DisconnectFiresOnceAndFreesTheOwnedHandler) {
    Connected c({"stall"});
    int disconnected = 0;
    c.Client.OnDisconnected = [&](TObject*) { ++disconnected; };
    // Connect created a handler for the client.
    EXPECT_NE(c.Client.IOHandler(), nullptr);
    c.Client.Disconnect();
    EXPECT_EQ(disconnected, 1);
    // Disconnect frees the handler it owns.
    EXPECT_EQ(c.Client.IOHandler(), nullptr);
    c.Client.Disconnect();
    // A second Disconnect fires no further event.
    EXPECT_EQ(disconnected, 1);
    try {
        // After a local Disconnect, writing raises EMxNotConnected, unlike a write after the peer
        // has gone.
        c.Client.Write("late");
        ADD_FAILURE() << "written";
    } catch (const EMxNotConnected& e) {
        EXPECT_EQ(e.Message, "Not Connected");
    }
    EXPECT_THROW(c.Client.ReadLine(), EMxNotConnected);
    // ReadIntoBuffer(false) returns 0 here instead of raising.
    EXPECT_EQ(c.Client.ReadIntoBuffer(false), 0);
}

TEST(MxTCPConnection, StreamOverTheConnectionReadsExactlyAndCannotSeek) {
    Connected c({Send("abc"), "pause:150", Send("defgh"), Expect("written")});
    TMxTCPStream stream(&c.Client);
    char got[6];
    // Read waits for 6 bytes across the pause; "gh" remains in the client's buffer.
    EXPECT_EQ(stream.Read(got, 6), 6);
    EXPECT_EQ(std::string(got, 6), "abcdef");
    EXPECT_EQ(stream.Seek(0, soBeginning), -1);
    // Write returns the number of bytes it sent.
    EXPECT_EQ(stream.Write("written", 7), 7);
    EXPECT_EQ(c.Client.TakeReadBuffer(), "gh");
    EXPECT_TRUE(c.PeerContent());
}

TEST(MxTCPConnection, WritesGoOutAsTheyAreAsked) {
    const std::string payload = "0123456789abcdefghij";
    Connected c({Expect("text"), Expect("line\r\n"),
                 Expect(std::string("\x00\x00\x01\x02", 4) + std::string("\x04\x03\x02\x01", 4)),
                 Expect(std::string("\x00\x00\x00\x02", 4) + "a\r\nb\r\n"),
                 Expect(std::string("\x00\x00\x00\x14", 4) + payload), Expect("6789")});
    // With 3-byte chunks the 20-byte payload goes out in several pieces.
    c.Client.SendBufferSize = 3; // the stream goes in several chunks
    // An empty write sends nothing; the peer's first Expect is "text".
    c.Client.Write("");
    c.Client.Write("text");
    c.Client.WriteLine("line");
    // 0x0102 goes out as 00 00 01 02, most significant byte first.
    c.Client.WriteInt32(0x0102);
    // False reverses the order: 04 03 02 01.
    c.Client.WriteInt32(0x01020304, false);
    TStringList lines;
    lines.Add("a");
    lines.Add("b");
    c.Client.WriteLines(&lines, true);
    TMemoryStream stream;
    stream.Write(payload.data(), static_cast<int>(payload.size()));
    // Sent from the start with a count: 20, written as 00 00 00 14, followed by the payload.
    c.Client.WriteStreamData(&stream, true, true);
    stream.Seek(6, TSeekOrigin::soBeginning);
    // From position 6, with no count and 4 bytes: "6789".
    c.Client.WriteStreamData(&stream, false, false, 4);
    EXPECT_TRUE(c.PeerContent());
}

// A stream that ends before the size it was said to have raises after
// sending what it had, and the work it began is finished.
TEST(MxTCPConnection, StreamShorterThanItsSizeRaises) {
    Connected c({Expect("xyz"), "stall"});
    int begun = 0, ended = 0;
    c.Client.OnWorkBegin = [&](TObject*, TWorkMode, std::int32_t) { ++begun; };
    c.Client.OnWorkEnd = [&](TObject*, TWorkMode) { ++ended; };
    TMemoryStream stream;
    stream.Write("xyz", 3);
    try {
        // The stream holds 3 bytes but 10 are asked for: "xyz" goes out, then EMxNoDataToRead is
        // raised.
        c.Client.WriteStreamData(&stream, true, false, 10);
        ADD_FAILURE() << "sent";
    } catch (const EMxNoDataToRead& e) {
        EXPECT_EQ(e.Message, "No data to read.");
    }
    EXPECT_EQ(begun, 1);
    // The work begun for the write is ended once despite the exception.
    EXPECT_EQ(ended, 1);
}

TEST(MxTCPConnection, FilesAreSentWholeAndAMissingOneIsNamed) {
    const std::string path = ::testing::TempDir() + "tcp_reading_file.txt";
    std::string content;
    // 5000 bytes cycling through A to Z.
    for (int i = 0; i < 5000; ++i)
        content += static_cast<char>('A' + i % 26);
    {
        TMemoryStream file;
        file.Write(content.data(), static_cast<int>(content.size()));
        file.SaveToFile(path);
    }
    Connected c({Expect(content)});
    // 1000-byte chunks send the file in five pieces.
    c.Client.SendBufferSize = 1000;
    EXPECT_EQ(c.Client.WriteFileData(path), 5000);
    std::remove(path.c_str());
    try {
        // The path is quoted in the message as given.
        c.Client.WriteFileData("/nonexistent/file.txt");
        ADD_FAILURE() << "sent";
    } catch (const EMxFileNotFound& e) {
        EXPECT_EQ(e.Message, "File \"/nonexistent/file.txt\" not found");
    }
    EXPECT_TRUE(c.PeerContent());
}

TEST(MxTCPConnection, CapturedLinesStopAtTheEndLineAndUndoDotStuffing) {
    // "..dot" is dot-stuffed; ".single" has one leading dot; "." ends the capture; "after" follows
    // it.
    const std::string wire = "one\r\n..dot\r\n.single\r\n.\r\nafter\r\n";
    {
        Connected c({Send(wire)});
        TStringList dest;
        int count = -1;
        c.Client.CaptureLines(&dest, count, true, ".");
        // Three lines are counted, and the line after the end marker is left to be read.
        EXPECT_EQ(count, 3);
        // Only the doubled dot is reduced; ".single" keeps its dot.
        EXPECT_EQ(Lines(dest), (std::vector<std::string>{"one", ".dot", ".single"}));
        EXPECT_EQ(c.Client.ReadLine(), "after");
    }
    {
        Connected c({Send(wire)});
        TMemoryStream dest;
        int count = -1;
        c.Client.CaptureLines(&dest, count, false, ".");
        EXPECT_EQ(count, 3);
        // Without undoing, the lines land in the stream as they arrived, each ended by CR LF.
        EXPECT_EQ(std::string(static_cast<const char*>(dest.Memory()), dest.GetSize()),
                  "one\r\n..dot\r\n.single\r\n");
    }
    {
        Connected c({Send(wire)});
        int count = -1;
        // A null destination consumes and counts the lines.
        c.Client.CaptureLines(nullptr, count, false, ".");
        EXPECT_EQ(count, 3);
        TMxRFCReply wrong;
        // A reply object is not an accepted destination.
        EXPECT_THROW(c.Client.CaptureLines(&wrong, count, false, "."), EMxObjectTypeNotSupported);
    }
}

TEST(MxTCPConnection, ExactReadsAndFilteredBytes) {
    // The first two bytes have the high bit set; the remaining bytes are plain ASCII split across
    // a pause.
    Connected c({Send(std::string("\xC1\xE2z") + "abc"), "pause:100", Send("defg\n")});
    char head[3];
    // Read with ASCIIFilter off, the high-bit bytes come back unchanged.
    c.Client.ReadExact(head, 3);
    EXPECT_EQ(std::string(head, 3), "\xC1\xE2z");
    c.Client.ASCIIFilter = true;
    char tail[7];
    // With the filter on, plain ASCII bytes pass unchanged; ReadExact waits across the pause for
    // all 7.
    c.Client.ReadExact(tail, 7);
    EXPECT_EQ(std::string(tail, 7), "abcdefg");
}



TEST(MxTCPConnection, HandlerFreedElsewhereIsForgottenAndConnectMakesItsOwn) {
    ScriptedPeer peer({Send("hi\r\n")});
    TMxTCPClient client;
    auto* handler = new TMxIOHandlerSocket();
    client.SetIOHandler(handler);
    EXPECT_EQ(client.IOHandler(), handler);
    // Deleting the handler outside the client clears the client's pointer to it.
    delete handler;
    EXPECT_EQ(client.IOHandler(), nullptr);
    client.SetHost("127.0.0.1");
    client.SetPort(peer.Port());
    client.ReadTimeout = 5000;
    // Connect without a handler makes one of its own.
    client.Connect(5000);
    ASSERT_NE(client.IOHandler(), nullptr);
    EXPECT_EQ(client.ReadLine(), "hi");
}

TEST(MxTCPConnection, StatusAndWorkEventsFrameTheConversation) {
    ScriptedPeer peer({Send("l1\r\n.\r\n"), Expect("abcdefgh")});
    TMxTCPClient client;
    std::vector<std::string> events;
    client.OnStatus = [&](TObject*, TMxStatus AStatus, const AnsiString& AText) {
        events.push_back("status " + std::to_string(static_cast<int>(AStatus)) + " " + AText);
    };
    client.OnWorkBegin = [&](TObject*, TWorkMode AMode, std::int32_t AMax) {
        events.push_back("begin " + std::to_string(static_cast<int>(AMode)) + " " +
                         std::to_string(AMax));
    };
    client.OnWorkEnd = [&](TObject*, TWorkMode AMode) {
        events.push_back("end " + std::to_string(static_cast<int>(AMode)));
    };
    client.SetHost("127.0.0.1");
    client.SetPort(peer.Port());
    client.ReadTimeout = 5000;
    client.Connect(5000);
    int count = 0;
    TMxRFCReply wrong;
    // The refused destination consumed no line, so the next capture still sees "l1".
    EXPECT_THROW(client.CaptureLines(&wrong, count, false, "."), EMxObjectTypeNotSupported);
    // The refused destination consumed no line.
    client.CaptureLines(nullptr, count, false, ".");
    EXPECT_EQ(count, 1);
    TMemoryStream stream;
    stream.Write("abcdefgh", 8);
    client.WriteStreamData(&stream);
    client.Disconnect();
    // The capture is framed by a begin with max 0 and an end in mode 0; the 8-byte stream write is
    // framed in mode 1 with max 8.
    std::vector<std::string> wanted = {"begin 0 0", "end 0", "begin 1 8", "end 1"};
    std::vector<std::string> work, status;
    for (const std::string& e : events)
        (e.rfind("status", 0) == 0 ? status : work).push_back(e);
    EXPECT_EQ(work, wanted);
    ASSERT_GE(status.size(), 3u);
    // The last three status events must have codes 2, 3 and 4, and the first of them also carries
    // text.
    EXPECT_EQ(status[status.size() - 3].substr(0, 9), "status 2 ");
    EXPECT_EQ(status[status.size() - 2].substr(0, 8), "status 3");
    EXPECT_EQ(status[status.size() - 1].substr(0, 8), "status 4");
}

TEST(MxTCPConnection, WritingToAGonePeerRaisesAndClosesTheTransport) {
    // One peer resets after 200 ms; the other just ends its script after the pause.
    const std::vector<std::vector<std::string>> cases = {{"pause:200", "reset"}, {"pause:200"}};
    for (const auto& steps : cases) {
        SCOPED_TRACE(steps.size());
        Connected c(steps);
        const std::string chunk(65536, 'w');
        bool raised = false;
        // Up to 200 chunks of 65536 bytes; either exception type ends the loop.
        for (int i = 0; i < 200 && !raised; ++i) {
            try {
                c.Client.Write(chunk);
            } catch (const EMxSocketError&) {
                raised = true;
            } catch (const EMxConnClosedGracefully&) {
                raised = true;
            }
        }
        EXPECT_TRUE(raised);
        // Whichever way the peer went, the client has closed its side.
        EXPECT_FALSE(c.Client.IsConnected());
    }
}

TEST(MxTCPConnection, AReplyThatNeverEndsIsRefused) {
    std::string wire;
    // 1100 continuation lines precede the final "250 end".
    for (int i = 0; i < 1100; ++i)
        wire += "250-line " + std::to_string(i) + "\r\n";
    wire += "250 end\r\n";
    Connected c({Send(wire)});
    // The whole reply is refused with an EMxException even though a proper end line follows.
    EXPECT_THROW(c.Client.ReadReply({}), EMxException);
}

// A wait that ends before the line does keeps what came so far.
TEST(MxTCPConnection, TimedOutLineKeepsThePartAlreadyReceived) {
    // The 700 ms gap outlasts the 200 ms wait below.
    Connected c({Send("par"), "pause:700", Send("tial\n")});
    EXPECT_EQ(c.Client.ReadLine("\n", 200), "");
    EXPECT_TRUE(c.Client.ReadLnTimedOut());
    // The kept "par" is joined to "tial", and the 5000 ms ReadTimeout covers the gap.
    EXPECT_EQ(c.Client.ReadLine(), "partial");
    // A successful read clears the time-out flag.
    EXPECT_FALSE(c.Client.ReadLnTimedOut());
}

// The peer's close, once noticed, closes the transport and tells
// OnDisconnected once; a later Disconnect does not tell it again.
TEST(MxTCPConnection, PeersCloseIsToldOnce) {
    Connected c({Send("last\n")});
    int disconnected = 0;
    c.Client.OnDisconnected = [&](TObject*) { ++disconnected; };
    EXPECT_EQ(c.Client.ReadLine(), "last");
    EXPECT_THROW(c.Client.ReadLine(), EMxConnClosedGracefully);
    // ClosedGracefully reports that the peer closed the connection.
    EXPECT_TRUE(c.Client.ClosedGracefully());
    EXPECT_EQ(disconnected, 1);
    c.Client.Disconnect();
    // The later Disconnect has nothing left to report.
    EXPECT_EQ(disconnected, 1);
}

TEST(MxBuffers, InputBufferConsumesByOffsetAndPacksLate) {
    TMxManagedBuffer buffer;
    std::string data;
    for (int i = 0; i < 40000; ++i)
        data += static_cast<char>('a' + i % 26);
    buffer.Append(data.data(), static_cast<int>(data.size()));
    std::vector<int> removed;
    // The handler is attached after the Append, so it records only removals.
    buffer.OnBytesRemoved = [&](int ACount) { removed.push_back(ACount); };
    struct Step {
        int remove;
        int offset; // where the visible data starts in the original
    };
    // Offsets are cumulative: 20000, then 20000 + 15000 = 35000, then 35010.
    for (const Step& s : {Step{20000, 20000}, Step{15000, 35000}, Step{10, 35010}}) {
        SCOPED_TRACE(s.offset);
        buffer.Remove(s.remove);
        EXPECT_EQ(buffer.Size(), 40000 - s.offset);
        EXPECT_EQ(buffer.GetSize(), 40000 - s.offset);
        EXPECT_EQ(std::string(buffer.Data(), buffer.Size()), data.substr(s.offset));
    }
    EXPECT_EQ(removed, (std::vector<int>{20000, 15000, 10}));
    // 40000 − 35010 = 4990 bytes plus "XYZ" make 4993.
    buffer.Append("XYZ", 3);
    // Both calls refuse one byte more than is held, and neither removes anything.
    EXPECT_THROW(buffer.Extract(4994), EMxNotEnoughDataInBuffer);
    EXPECT_THROW(buffer.Remove(4994), EMxNotEnoughDataInBuffer);
    EXPECT_EQ(buffer.Extract(4993), data.substr(35010) + "XYZ");
    // Extracting everything leaves the buffer empty.
    EXPECT_EQ(buffer.Size(), 0);
    buffer.Append("next", 4);
    // Appending after a full drain starts the data afresh.
    EXPECT_EQ(std::string(buffer.Data(), buffer.Size()), "next");
}

// A failed connect leaves the transport closed; the same client then
// connects once the peer is there.
TEST(MxTCPConnection, FailedConnectLeavesTheClientReadyForAnother) {
    TMxTCPClient client;
    client.SetHost("127.0.0.1");
    client.ReadTimeout = 5000;
    {
        // A port that was free a moment ago, with nobody listening.
        TMxSocketHandle probe;
        probe.IP = "127.0.0.1";
        // Port 0 lets the system pick a free port, which BindLocal records in Port.
        probe.AllocateHandle(MxSockStream, 0);
        probe.BindLocal();
        client.SetPort(probe.Port);
    }
    // Both the default time-out and an explicit one fail with the same error code, and the client
    // is left unconnected.
    for (int timeout : {-1, 2000}) {
        SCOPED_TRACE(timeout);
        try {
            client.Connect(timeout);
            ADD_FAILURE() << "connected";
        } catch (const EMxSocketError& e) {
            EXPECT_EQ(e.LastError, 10061);
        }
        EXPECT_FALSE(client.IsConnected());
    }
    ScriptedPeer peer({Send("up\n")});
    client.SetPort(peer.Port());
    // The same client connects to the new peer after the failures.
    client.Connect(2000);
    EXPECT_EQ(client.ReadLine(), "up");
}

// No single receive takes more than RecvBufferSize bytes.
TEST(MxTCPConnection, ReceivesAreBoundedByTheBufferSize) {
    TMxConnectionIntercept intercept;
    std::vector<std::int64_t> blocks;
    intercept.OnReceive = [&](TObject*, TStream* s) { blocks.push_back(s->GetSize()); };
    // The 200 ms pause lets RecvBufferSize be set before any data arrives.
    Connected c({"pause:200", Send("0123456789\n")});
    c.Client.SetIntercept(&intercept);
    c.Client.RecvBufferSize = 4;
    EXPECT_EQ(c.Client.ReadLine(), "0123456789");
    // 11 bytes ("0123456789\n") arrive as 4 + 4 + 3.
    EXPECT_EQ(blocks, (std::vector<std::int64_t>{4, 4, 3}));
    c.Client.SetIntercept(nullptr);
}
