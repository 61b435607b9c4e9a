/*
 * Implements the buffer a connection uses for requests and replies, held in shared file mappings.
 * Replies are written at FPosition into the main mapping until one no longer fits. MakeRoom then
 * copies the reply so far into an overflow mapping, alternating between two numbered names, and
 * marks the main header with that number. WriteHeader finishes a reply in whichever buffer is in
 * use. Requests are read only from the main mapping at FReadPos, each read bounded by its size,
 * and Rewind resets both positions and drops any overflow mapping before the next request.
 */
#include "reportconn/RPBuffer.h"

#include <cstring>
#include <limits>

namespace reportconn {

TRPBuffer::TRPBuffer() : FMain(TFileMapping::OpenOrCreate(RDCBuffer, MainBufferSize)) {}

TRPBuffer::~TRPBuffer() = default;

std::size_t TRPBuffer::Size() const {
    // Never more than the main buffer's nominal size, however large another
    // process made the mapping: the engine reads only that much.
    return FOverflow ? FOverflow->Size() : std::min(FMain->Size(), MainBufferSize);
}

std::uint8_t* TRPBuffer::Data() const {
    return FOverflow ? FOverflow->Data() : FMain->Data();
}

void TRPBuffer::ReleaseOverflow() {
    FOverflow.reset();
    FOverflowNumber = 0;
}

void TRPBuffer::Rewind() {
    ReleaseOverflow();
    FFailure.clear();
    FPosition = BufferDataStart;
    FReadPos = BufferDataStart;
}

void TRPBuffer::MakeRoom(std::size_t Count) {
    // needed is one past the last byte after this write. An overflow buffer is sized at needed
    // plus a whole main buffer, so later writes rarely force another move.
    const std::size_t needed = FPosition + Count;
    if (needed <= Size()) return;
    // Keeps needed + MainBufferSize, the size requested below, within int32 range, because the
    // header stores lengths as int32.
    if (needed >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - MainBufferSize)
        throw EReportPrinter("Reply too large for the report buffer");
    // Alternates between 1 and 2: from none or 2 the next is 1, and from 1 it is 2. The new
    // mapping therefore never has the name of the one being copied from.
    const int number = FOverflowNumber == 1 ? 2 : 1;
    std::unique_ptr<TFileMapping> next;
    try {
        next = TFileMapping::OpenOrCreate(RDCBufferAlt + std::to_string(number),
                                          needed + MainBufferSize);
    } catch (const EOSError& E) {
        FFailure = E.Message;
        throw;
    }
    // Copies everything up to FPosition, header bytes included, so positions stay valid in the new
    // buffer. This must come before FOverflow is replaced, because Data() still points at the old
    // buffer here.
    std::memcpy(next->Data(), Data(), FPosition);
    FOverflow = std::move(next);
    FOverflowNumber = number;
    // A header of length 0 with the overflow number in the main buffer tells the reader to look in
    // that overflow buffer. WriteHeader later puts the real length into the overflow buffer
    // itself.
    const std::int32_t header[2] = {0, number};
    std::memcpy(FMain->Data(), header, sizeof header);
}

void TRPBuffer::WriteBytes(const void* Bytes, std::size_t Count) {
    MakeRoom(Count);
    // A zero-byte write skips the copy but still passes through MakeRoom.
    if (Count) std::memcpy(Data() + FPosition, Bytes, Count);
    FPosition += Count;
}

void TRPBuffer::WriteExtended(double Value) {
    std::uint8_t bytes[10];
    DoubleToExtended(Value, bytes);
    WriteBytes(bytes, sizeof bytes);
}

void TRPBuffer::WriteString(const AnsiString& Value) {
    // Reserves all 12 + size bytes up front, so any move to an overflow buffer happens before the
    // first field rather than between fields. The layout is kind 1, length, bytes, then a 0
    // terminator; "ab" takes 14 bytes.
    MakeRoom(StringSize(Value));
    WriteInt32(1);
    WriteInt32(static_cast<std::int32_t>(Value.size()));
    WriteBytes(Value.data(), Value.size());
    WriteInt32(0);
}

void TRPBuffer::WriteBlob(const AnsiString& Bytes) {
    MakeRoom(4 + Bytes.size());
    WriteInt32(static_cast<std::int32_t>(Bytes.size()));
    WriteBytes(Bytes.data(), Bytes.size());
}

void TRPBuffer::PatchInt32(std::size_t Offset, std::int32_t Value) {
    // An offset whose four bytes do not fit in the buffer in use is ignored without an error.
    if (Offset + 4 <= Size()) std::memcpy(Data() + Offset, &Value, 4);
}

void TRPBuffer::WriteHeader() {
    // FPosition includes the 8 header bytes, so the stored length covers the header too.
    const std::int32_t header[2] = {static_cast<std::int32_t>(FPosition), FOverflowNumber};
    std::memcpy(Data(), header, sizeof header);
}

void TRPBuffer::WriteEmptyHeader() {
    const std::int32_t header[2] = {0, 0};
    // Always goes to the main buffer, even while an overflow buffer is held.
    std::memcpy(FMain->Data(), header, sizeof header);
}

void TRPBuffer::ReadRaw(void* Into, std::size_t Count) {
    const std::size_t size = std::min(FMain->Size(), MainBufferSize);
    // Testing FReadPos > size first keeps size - FReadPos from wrapping when Seek has moved past
    // the end.
    if (FReadPos > size || Count > size - FReadPos)
        throw EReadError("Report request runs past the end of the buffer");
    std::memcpy(Into, FMain->Data() + FReadPos, Count);
    FReadPos += Count;
}

std::int32_t TRPBuffer::ReadInt32() {
    std::int32_t value;
    ReadRaw(&value, 4);
    return value;
}

std::uint8_t TRPBuffer::ReadByte() {
    std::uint8_t value;
    ReadRaw(&value, 1);
    return value;
}

std::int64_t TRPBuffer::ReadInt64() {
    std::int64_t value;
    ReadRaw(&value, 8);
    return value;
}

double TRPBuffer::ReadDouble() {
    double value;
    ReadRaw(&value, 8);
    return value;
}

double TRPBuffer::ReadExtended() {
    std::uint8_t bytes[10];
    ReadRaw(bytes, sizeof bytes);
    return ExtendedToDouble(bytes);
}

// Reads records until one of kind 0. A kind 1 record becomes the result, and a later one replaces
// an earlier one; any other nonzero kind is read and discarded. For example, 1, 2, 'a', 'b', 0
// returns "ab".
AnsiString TRPBuffer::ReadString() {
    AnsiString result;
    for (;;) {
        const std::int32_t kind = ReadInt32();
        if (kind == 0) return result;
        const std::int32_t length = ReadInt32();
        if (length < 0)
            throw EReadError("Report request holds a string of negative length " +
                             std::to_string(length));
        // Checked before anything is allocated for it.
        const std::size_t size = std::min(FMain->Size(), MainBufferSize);
        if (FReadPos > size || static_cast<std::size_t>(length) > size - FReadPos)
            throw EReadError("Report request holds a string of " + std::to_string(length) +
                             " bytes that runs past the end of the buffer");
        AnsiString bytes(static_cast<std::size_t>(length), '\0');
        ReadRaw(bytes.data(), bytes.size());
        if (kind == 1) result = std::move(bytes);
    }
}

} // namespace reportconn
