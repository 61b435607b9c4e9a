// Plays the report engine's side of a conversation with one connection, one
// step per argument, and prints what each reply says:
//   reportconn_engine_emulator <namespace> <connection> <step>...
// Steps: connect, handshake, cols, first, next, row, eof, sorts, open,
// restore, release, disconnect, hex (the last reply's bytes),
// filter:<name>|<op>|<text>|<type>[;...], raw:<hex> (a request as given) and
// wait:<ms> (how long later steps wait for a reply; 10000 at first). A
// connection whose events the system refuses can still be asked to connect.
// It decodes the wire format on its own, reading nothing out of bounds.
#include "platform/sys/FileMapping.h"
#include "platform/sys/KernelNames.h"
#include "platform/sys/NamedEvent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Bounds-checked cursor over reply bytes. Size is the end it may read up to and Pos is the next
// byte. Each read throws rather than pass Size, so a bad length or offset in a reply ends the run
// with an error line instead of reading past the data.
struct Reader {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Pos;

    void Need(std::size_t Count) const {
        // Testing Pos > Size first keeps Size - Pos from wrapping round when a reader starts past
        // its end, which can happen when PrintRow builds readers from offsets taken out of the
        // reply.
        if (Pos > Size || Count > Size - Pos) throw std::runtime_error("reply runs past its end");
    }
    std::int32_t Int32() {
        Need(4);
        std::int32_t v;
        // Multi-byte values are copied in host byte order, the same order Request and PutString
        // write them in.
        std::memcpy(&v, Data + Pos, 4);
        Pos += 4;
        return v;
    }
    std::int64_t Int64() {
        Need(8);
        std::int64_t v;
        std::memcpy(&v, Data + Pos, 8);
        Pos += 8;
        return v;
    }
    double Double() {
        Need(8);
        double v;
        std::memcpy(&v, Data + Pos, 8);
        Pos += 8;
        return v;
    }
    std::uint8_t Byte() {
        Need(1);
        return Data[Pos++];
    }
    std::string Bytes(std::int32_t Count) {
        if (Count < 0) throw std::runtime_error("negative length");
        Need(static_cast<std::size_t>(Count));
        std::string s(reinterpret_cast<const char*>(Data + Pos), static_cast<std::size_t>(Count));
        Pos += static_cast<std::size_t>(Count);
        return s;
    }
    // Reads segments of (kind, length, bytes) until a kind of 0. Only kind-1 segments are kept,
    // and a later one replaces an earlier one. So the three words 1, 0, 0 decode to an empty
    // string, and a string with no kind-1 segment also comes back empty.
    std::string String() {
        std::string result;
        for (;;) {
            const std::int32_t kind = Int32();
            if (kind == 0) return result;
            std::string bytes = Bytes(Int32());
            if (kind == 1) result = bytes;
        }
    }
};

// 80-bit extended to double, for printing.
double Extended(const std::uint8_t* B) {
    // The ten bytes are little-endian: eight of mantissa with its integer bit at the top, then the
    // sign and a 15-bit exponent biased by 16383. The extra 63 treats the mantissa as an integer.
    // For 2.5 the mantissa is 0xA000000000000000 (2.5 × 2^62) and the exponent field is 16384, so
    // the scale is 2^(16384-16383-63) = 2^-62 and the result is 2.5.
    std::uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= static_cast<std::uint64_t>(B[i]) << (8 * i);
    const int signExp = B[8] | (B[9] << 8);
    // A zero mantissa prints as 0 whatever the exponent bits hold; the sign is applied afterwards.
    double v = mantissa == 0
                   ? 0.0
                   : static_cast<double>(mantissa) * std::pow(2.0, (signExp & 0x7fff) - 16383 - 63);
    return (signExp & 0x8000) ? -v : v;
}

// Writes S as one kind-1 segment followed by a 0 terminator, the form Reader::String reads back;
// an empty S gives the twelve bytes 1, 0, 0.
void PutString(std::string& Out, const std::string& S) {
    auto put32 = [&](std::int32_t v) { Out.append(reinterpret_cast<const char*>(&v), 4); };
    put32(1);
    put32(static_cast<std::int32_t>(S.size()));
    Out += S;
    put32(0);
}

// getline drops a trailing empty field: "a||b" gives three parts, "a|b|" gives two, and an empty
// string gives none.
std::vector<std::string> Split(const std::string& S, char Sep) {
    std::vector<std::string> parts;
    std::stringstream in(S);
    std::string part;
    while (std::getline(in, part, Sep))
        parts.push_back(part);
    return parts;
}

class Engine {
public:
    // The connect, disconnect and completed events and the main buffer (asked for at 65536 bytes)
    // have fixed names; only the DATA and ACK events carry the connection's name.
    explicit Engine(const std::string& Connection)
        : FConnect("RDCCONNECT", false, false), FDisconnect("RDCDISCONNECT", true, false),
          FCompleted("RDCCOMPLETED", false, false),
          FMain(TFileMapping::OpenOrCreate("RDCBUFFER", 65536)) {
        // If the system refuses the connection's own events, the error text is kept in FNoEvents
        // and thrown only when a step needs those events, so a connect step can still run.
        try {
            FData = std::make_unique<TNamedEvent>("RDCRTDATA_" + Connection, false, false);
            FAck = std::make_unique<TNamedEvent>("RDCRTACK_" + Connection, false, false);
        } catch (const std::exception& E) {
            FData.reset();
            FAck.reset();
            FNoEvents = E.what();
        }
    }

    // Returns false only on a timeout; unknown steps, malformed replies and missing events throw
    // to main instead.
    bool Step(const std::string& Step) {
        if (Step == "connect") {
            // The disconnect event is cleared before connect is signalled, undoing any earlier
            // disconnect step.
            FDisconnect.ResetEvent();
            FConnect.SetEvent();
            if (!Wait(FCompleted)) return false;
            LoadReply();
            PrintHandshake();
        } else if (Step == "disconnect") {
            FDisconnect.SetEvent();
            std::printf("disconnected\n");
        } else if (Step.rfind("wait:", 0) == 0) {
            // Applies to every later step; stoi throws on text that isn't a number, which ends the
            // run with an error line.
            FWaitMs = std::stoi(Step.substr(5));
        } else if (Step == "handshake") {
            // Command 11 is answered on the connection's ACK event rather than on the shared
            // completed event the other requests wait for.
            if (!Send(Request(11), Events().second)) return false;
            PrintHandshake();
        } else if (Step == "hex") {
            std::string hex;
            char buf[3];
            // Prints FReplyLength bytes, which include the 8-byte header; before any reply the
            // length is 0 and the line is just "hex ".
            for (std::size_t i = 0; i < FReplyLength; ++i) {
                std::snprintf(buf, sizeof buf, "%02x", FReply[i]);
                hex += buf;
            }
            std::printf("hex %s\n", hex.c_str());
        } else if (Step.rfind("filter:", 0) == 0) {
            // A filter request is command 6, then for each item its name, operator and text as
            // strings and its type as an int32. When the type is 1, the text's integer value
            // follows. A trailing empty string closes the list. For "filter:Qty|=|5|1" the request
            // is 6, the three strings, 1, 5, then the empty string.
            std::string req = Request(6);
            for (const auto& item : Split(Step.substr(7), ';')) {
                const auto f = Split(item, '|');
                if (f.size() != 4) throw std::runtime_error("bad filter step");
                PutString(req, f[0]);
                PutString(req, f[1]);
                PutString(req, f[2]);
                const std::int32_t type = std::stoi(f[3]);
                req.append(reinterpret_cast<const char*>(&type), 4);
                if (type == 1) {
                    const std::int32_t v = std::stoi(f[2]);
                    req.append(reinterpret_cast<const char*>(&v), 4);
                }
            }
            PutString(req, "");
            return Plain(req);
        } else if (Step.rfind("raw:", 0) == 0) {
            std::string req;
            const std::string hex = Step.substr(4);
            // Each two hex digits make one byte. A lone last digit is ignored, and stoi throws on
            // a pair that isn't hex.
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                req += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            return Plain(req);
        } else {
            // Step names and the command numbers sent for them; PrintReply chooses its decoding by
            // the same number.
            static const std::pair<const char*, int> commands[] = {
                {"first", 1}, {"next", 2}, {"eof", 3},      {"cols", 4},    {"row", 5},
                {"sorts", 7}, {"open", 9}, {"restore", 10}, {"release", 12}};
            for (const auto& [name, number] : commands) {
                if (Step == name) {
                    if (!Send(Request(number), FCompleted)) return false;
                    PrintReply(number);
                    return true;
                }
            }
            throw std::runtime_error("unknown step " + Step);
        }
        return true;
    }

private:
    // The command number as four host-order bytes, which start every request.
    static std::string Request(std::int32_t Command) {
        return std::string(reinterpret_cast<const char*>(&Command), 4);
    }

    // Waits at most FWaitMs. On a timeout it prints "timeout", and main then stops with exit code
    // 1.
    bool Wait(TNamedEvent& Event) {
        if (Event.WaitFor(FWaitMs) == TWaitResult::wrSignaled) return true;
        std::printf("timeout\n");
        return false;
    }

    // For requests whose replies aren't decoded by command: PrintReply(0) reports only the
    // overflow number, emptiness or the length.
    bool Plain(const std::string& Req) {
        if (!Send(Req, FCompleted)) return false;
        PrintReply(0);
        return true;
    }

    // The request is placed after the 8-byte reply header in the main buffer. Events() is called
    // before writing, so a connection without events throws before anything is changed. Done is
    // the event that marks the reply as ready.
    bool Send(const std::string& Req, TNamedEvent& Done) {
        if (8 + Req.size() > FMain->Size()) throw std::runtime_error("request too large");
        TNamedEvent& data = Events().first;
        std::memcpy(FMain->Data() + 8, Req.data(), Req.size());
        data.SetEvent();
        if (!Wait(Done)) return false;
        LoadReply();
        return true;
    }

    // The connection's DATA and ACK events.
    std::pair<TNamedEvent&, TNamedEvent&> Events() {
        if (!FData) throw std::runtime_error(FNoEvents);
        return {*FData, *FAck};
    }

    // The reply's buffer: the main one, or the overflow buffer it names.
    void LoadReply() {
        // The header is two int32s: the total length, header included, and an overflow number. A
        // length of 0 with a non-zero number means the reply is in the mapping "RDCBUFFERALT" plus
        // that number, whose own first 8 bytes hold the real header. With {0, 2} the reply is read
        // from RDCBUFFERALT2.
        std::int32_t header[2];
        std::memcpy(header, FMain->Data(), 8);
        // Every reply first resets to the main buffer and drops the previous overflow mapping, so
        // a reply back in the main buffer is never read from an old overflow.
        FOverflow.reset();
        FReply = FMain->Data();
        FReplySize = 65536;
        FOverflowNumber = 0;
        if (header[0] == 0 && header[1] != 0) {
            FOverflow = TFileMapping::Open("RDCBUFFERALT" + std::to_string(header[1]));
            if (!FOverflow) throw std::runtime_error("overflow buffer missing");
            FReply = FOverflow->Data();
            FReplySize = FOverflow->Size();
            FOverflowNumber = header[1];
            std::memcpy(header, FReply, 8);
        }
        // The length must fit the buffer it was found in; FReplyLength then bounds later readers
        // and the hex step.
        if (header[0] < 0 || static_cast<std::size_t>(header[0]) > FReplySize)
            throw std::runtime_error("reply length out of range");
        FReplyLength = static_cast<std::size_t>(header[0]);
    }

    void PrintHandshake() {
        // Reads from past the header up to the buffer's size rather than the reply length. The
        // reply holds the name, a run-time flag byte, a skipped main-window value, then identity,
        // version and visibility as int32s.
        Reader r{FReply, FReplySize, 8};
        const std::string name = r.String();
        const int runtime = r.Byte();
        r.Int32(); // main window
        const std::int32_t identity = r.Int32();
        const std::int32_t version = r.Int32();
        const std::int32_t visibility = r.Int32();
        // Only whether the identity is positive is printed, so the line doesn't change from run to
        // run.
        std::printf("handshake %s runtime=%d version=%d visibility=%d identity=%s\n", name.c_str(),
                    runtime, version, visibility, identity > 0 ? "set" : "none");
    }

    void PrintReply(int Command) {
        if (FOverflowNumber) std::printf("overflow %d\n", FOverflowNumber);
        if (FReplyLength == 0) {
            std::printf("empty\n");
            return;
        }
        // Bodies start after the 8-byte header, and reads stop at FReplyLength, which counts that
        // header.
        Reader r{FReply, FReplyLength, 8};
        switch (Command) {
        case 3:
            std::printf("eof %d\n", r.Byte());
            break;
        case 4: {
            // Each column is a list of key/value string pairs ended by an empty key. A column
            // without a T key is taken as type 0, a string. The types are kept in FTypes, so a
            // cols step must run before any row can be decoded.
            const std::int32_t count = r.Int32();
            std::string line = "cols " + std::to_string(count);
            FTypes.clear();
            for (int i = 0; i < count; ++i) {
                line += " |";
                int type = 0;
                for (;;) {
                    const std::string key = r.String();
                    if (key.empty()) break;
                    const std::string value = r.String();
                    line += " " + key + "=" + value;
                    if (key == "T") type = TypeOf(value);
                }
                FTypes.push_back(type);
            }
            std::printf("%s\n", line.c_str());
            break;
        }
        case 1:
        case 2:
        case 5:
            PrintRow(r);
            break;
        case 7: {
            std::string line = "sorts";
            while (r.Pos < FReplyLength)
                line += " \"" + r.String() + "\"";
            std::printf("%s\n", line.c_str());
            break;
        }
        default:
            std::printf("reply %zu bytes\n", FReplyLength);
        }
    }

    // A name's index is the type number PrintRow switches on; an unknown name throws.
    static int TypeOf(const std::string& Name) {
        static const char* names[] = {
            "dtString", "dtInteger",  "dtBoolean", "dtFloat", "dtCurrency", "dtBCD",  "dtDate",
            "dtTime",   "dtDateTime", "dtBlob",    "dtMemo",  "dtGraphic",  "dtInt64"};
        for (int i = 0; i < 13; ++i)
            if (Name == names[i]) return i;
        throw std::runtime_error("unknown type " + Name);
    }

    void PrintRow(Reader& R) {
        // A leading byte of 1 means no row is left. Otherwise an int32 gives the row section's
        // length. The section begins with an 8-byte entry per column, a value offset and a display
        // offset, both counted from the section's start. In the EmptyStringAndNullBytes reply the
        // length is 28: entries (16, 0) and (-1, 0), then the empty string at offset 16.
        if (R.Byte() == 1) {
            std::printf("end\n");
            return;
        }
        const std::int32_t length = R.Int32();
        const std::size_t table = R.Pos;
        if (length < 0 || table + static_cast<std::size_t>(length) > FReplyLength)
            throw std::runtime_error("row length out of range");
        std::string line = "row";
        for (std::size_t i = 0; i < FTypes.size(); ++i) {
            // Every reader here is bounded by the row section's end, so an offset past it throws.
            Reader t{FReply, table + length, table + 8 * i};
            const std::int32_t value = t.Int32();
            const std::int32_t display = t.Int32();
            line += " |";
            // A positive display offset points at a display string; 0 or less means none.
            if (display > 0) {
                Reader d{FReply, table + length, table + display};
                line += " \"" + d.String() + "\" =>";
            }
            // -1 marks a null value and 0 no value; anything else is an offset.
            if (value == -1) {
                line += " null";
                continue;
            }
            if (value == 0) {
                line += " -";
                continue;
            }
            Reader v{FReply, table + length, table + value};
            switch (FTypes[i]) {
            case 0: {
                const std::string text = v.String();
                // Strings over 40 bytes print as their size, keeping a large row on one short
                // line.
                line += text.size() > 40 ? " <" + std::to_string(text.size()) + " bytes>"
                                         : " \"" + text + "\"";
                break;
            }
            case 1:
                line += " " + std::to_string(v.Int32());
                break;
            case 2:
                line += v.Byte() ? " true" : " false";
                break;
            case 3: {
                // The ten bytes are checked here because Extended reads them directly, without
                // bounds checks.
                v.Need(10);
                std::ostringstream s;
                s << " " << Extended(v.Data + v.Pos);
                line += s.str();
                break;
            }
            // Currency, BCD and Int64 print as their stored 64-bit integers.
            case 4:
            case 5:
            case 12:
                line += " " + std::to_string(v.Int64());
                break;
            case 6:
            case 7:
            case 8: {
                std::ostringstream s;
                s << " " << v.Double();
                line += s.str();
                break;
            }
            // Blob, memo and graphic values are an int32 length and then bytes; only the byte
            // count is printed.
            default:
                line += " blob:" + std::to_string(v.Bytes(v.Int32()).size());
            }
        }
        std::printf("%s\n", line.c_str());
    }

    TNamedEvent FConnect, FDisconnect, FCompleted;
    std::unique_ptr<TNamedEvent> FData, FAck;
    std::string FNoEvents;
    // Milliseconds each wait allows; changed by wait: steps.
    int FWaitMs = 10000;
    std::unique_ptr<TFileMapping> FMain, FOverflow;
    // Points into the main or overflow mapping, so it stays valid only while FMain and FOverflow
    // hold them.
    const std::uint8_t* FReply = nullptr;
    // FReplySize is the buffer's size and FReplyLength the reply's, header included.
    std::size_t FReplySize = 0, FReplyLength = 0;
    // 0 while the reply is in the main buffer.
    int FOverflowNumber = 0;
    // One type per column from the last cols reply, read by PrintRow.
    std::vector<int> FTypes;
};

} // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for bad usage, 1 for a timeout or error, 0 when every step ran.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s namespace connection step...\n", argv[0]);
        return 2;
    }
    // Set before the Engine opens any named event or mapping.
    SetKernelNamespace(argv[1]);
    try {
        Engine engine(argv[2]);
        for (int i = 3; i < argc; ++i) {
            if (!engine.Step(argv[i])) return 1;
            // Flushed after each step so its lines are out before the next step waits.
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        // Errors go to standard output with the other lines, prefixed "error".
        std::printf("error %s\n", e.what());
        return 1;
    }
    return 0;
}
