/*
 * Two byte buffers built on a memory stream, both consumed from the front. TMxSimpleBuffer drops
 * consumed bytes by moving the rest to the start of its block at once. TMxManagedBuffer instead
 * advances FReadOffset, and its Data, Size, GetSize, Seek and SetSize count from that offset; it
 * packs the block only once the offset reaches PackThreshold. Both call OnBytesRemoved after the
 * bytes are gone.
 */
#include "mail/MxBuffers.h"

#include "mail/MxNetExceptions.h"

#include <cstring>

namespace mail {

// --------------------------------------------------------- TMxSimpleBuffer

const char* TMxSimpleBuffer::Data() {
    return static_cast<const char*>(Memory());
}

int TMxSimpleBuffer::Size() {
    return static_cast<int>(GetSize());
}

// Seek and WriteBuffer are virtual stream calls, so in the managed buffer the new bytes land after
// the last unread one.
void TMxSimpleBuffer::Append(const void* ABytes, int ACount) {
    if (ACount <= 0) return;
    Seek(0, soEnd);
    WriteBuffer(ABytes, ACount);
}

void TMxSimpleBuffer::CheckAvailable(int ACount) {
    if (ACount > Size()) throw EMxNotEnoughDataInBuffer("Not enough data in buffer.");
}

AnsiString TMxSimpleBuffer::Extract(int ACount) {
    // Taken as a size, a count below 0 would copy far past the buffer.
    if (ACount <= 0) return AnsiString();
    CheckAvailable(ACount);
    // Data and Remove are virtual, so in the managed buffer the text starts at the read offset and
    // removing it only moves that offset.
    AnsiString text(Data(), static_cast<std::size_t>(ACount));
    Remove(ACount);
    return text;
}

void TMxSimpleBuffer::Remove(int ACount) {
    if (ACount <= 0) return;
    CheckAvailable(ACount);
    const int left = Size() - ACount;
    char* memory = static_cast<char*>(Memory());
    // Example: of 10 bytes, removing 4 moves the last 6 to the front, and the block shrinks to 6.
    std::memmove(memory, memory + ACount, static_cast<std::size_t>(left));
    TMemoryStream::SetSize(left);
    if (OnBytesRemoved) OnBytesRemoved(ACount);
}

void TMxSimpleBuffer::ClearBuffer() {
    Clear();
}

// -------------------------------------------------------- TMxManagedBuffer

const char* TMxManagedBuffer::Data() {
    return static_cast<const char*>(Memory()) + FReadOffset;
}

int TMxManagedBuffer::Size() {
    return static_cast<int>(GetSize());
}

std::int64_t TMxManagedBuffer::GetSize() {
    return TMxSimpleBuffer::GetSize() - FReadOffset;
}

std::int64_t TMxManagedBuffer::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    if (Origin == soBeginning) Offset += FReadOffset;
    return TMxSimpleBuffer::Seek(Offset, Origin) - FReadOffset;
}

void TMxManagedBuffer::SetSize(std::int64_t NewSize) {
    TMxSimpleBuffer::SetSize(FReadOffset + (NewSize < 0 ? 0 : NewSize));
}

int TMxManagedBuffer::Write(const void* Buffer, int Count) {
    // The base write compares against GetSize, which here leaves out the
    // consumed bytes: grow the block through the base's own size instead.
    if (FPosition < FReadOffset || Count <= 0) return 0;
    const std::int64_t end = FPosition + Count;
    // FPosition counts from the block's start, not from the read offset.
    if (end > TCustomMemoryStream::GetSize()) TMemoryStream::SetSize(end);
    std::memcpy(static_cast<char*>(Memory()) + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition = end;
    return Count;
}

void TMxManagedBuffer::Remove(int ACount) {
    if (ACount <= 0) return;
    CheckAvailable(ACount);
    if (ACount == Size()) {
        Clear();
        FReadOffset = 0;
    } else {
        FReadOffset += ACount;
        // Example: once removals reach 32768 bytes with 100 still unread, those 100 move to the
        // front and the offset returns to 0.
        if (FReadOffset >= PackThreshold) {
            const std::int64_t left = GetSize();
            char* memory = static_cast<char*>(Memory());
            std::memmove(memory, memory + FReadOffset, static_cast<std::size_t>(left));
            FReadOffset = 0;
            TMemoryStream::SetSize(left);
        }
    }
    // The position may not point into consumed bytes, where Write would refuse to store.
    if (FPosition < FReadOffset) FPosition = FReadOffset;
    if (OnBytesRemoved) OnBytesRemoved(ACount);
}

void TMxManagedBuffer::ClearBuffer() {
    Clear();
    FReadOffset = 0;
}

} // namespace mail
