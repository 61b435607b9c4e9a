/*
 * Reads one text line from a stream and writes one line to a stream. Reading hands the whole job
 * to the stream when it is a TMxLineSource. Otherwise it reads ahead in 2048-byte chunks and
 * counts the bytes the line and its terminator used. It then seeks back to the start plus that
 * count, so read-ahead never moves the stream past the line. Writing appends CR LF.
 */
#include "mail/MxStreamLines.h"

#include "mail/MxExceptions.h"

#include <cstddef>

namespace mail {

namespace {
constexpr int ChunkSize = 2048;
}

AnsiString StreamReadLine(TStream* AStream, int AMaxLength, bool ARaiseAtEnd) {
    if (auto* source = dynamic_cast<TMxLineSource*>(AStream)) {
        return source->ReadLineFromSource(AMaxLength);
    }

    // The read-ahead overshoots the line, so the final Seek needs this start to place the stream
    // just after what was used.
    const std::int64_t start = AStream->GetPosition();
    AnsiString line;
    char chunk[ChunkSize];
    bool readAny = false;
    std::int64_t consumed = 0; // bytes used from start, terminator included
    bool done = false;
    while (!done) {
        const int got = AStream->Read(chunk, ChunkSize);
        if (got <= 0) break;
        readAny = true;
        for (int i = 0; i < got; ++i) {
            // The limit is checked before each byte is taken. With AMaxLength 3 and "abcdef\n",
            // the result is "abc", consumed is 3, and the stream is left at 'd'.
            if (AMaxLength > 0 && static_cast<int>(line.size()) >= AMaxLength) {
                done = true;
                break;
            }
            const char c = chunk[i];
            if (c == '\n') {
                consumed += 1;
                done = true;
                break;
            }
            if (c == '\r') {
                consumed += 1;
                // A LF right after the CR belongs to the same terminator, even
                // when it starts the next chunk.
                char next = 0;
                // When the CR is the last byte of a chunk, one more byte is read. If that byte is
                // not LF, the Seek below undoes the read.
                if (i + 1 < got) {
                    next = chunk[i + 1];
                } else if (AStream->Read(&next, 1) != 1) {
                    next = 0;
                }
                if (next == '\n') consumed += 1;
                done = true;
                break;
            }
            line += c;
            consumed += 1;
        }
    }
    // Only a stream whose first Read gives nothing raises. A bare "\n" still returns "" without
    // raising.
    if (!readAny && ARaiseAtEnd) {
        throw EMxEndOfStream("End of stream: " + AStream->ClassName() + " at " +
                             std::to_string(start));
    }
    AStream->Seek(start + consumed, soBeginning);
    return line;
}

void StreamWriteLine(TStream* AStream, const AnsiString& AText) {
    const AnsiString line = AText + "\r\n";
    AStream->WriteBuffer(line.data(), static_cast<int>(line.size()));
}

} // namespace mail
