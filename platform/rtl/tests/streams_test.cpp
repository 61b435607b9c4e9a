/*
 * Exercises the stream classes. It covers seeking, sizing and short transfers on memory and string
 * streams, copying between streams, and file streams with their error messages. It also checks how
 * SaveToFile treats special files, links and an existing file. Helpers read a memory stream's
 * whole buffer whatever its position, read a file's bytes directly, and return the message of one
 * expected exception type. The file fixture works in a fresh temporary directory that is removed
 * after each test.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

AnsiString Contents(TCustomMemoryStream& s) {
    return AnsiString(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.GetSize()));
}

AnsiString ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return AnsiString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only E is caught, so any other exception type escapes and fails the test. When nothing is
// raised, the returned text cannot equal any expected message.
template <class E> AnsiString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& e) {
        return e.Message;
    }
    return "(nothing raised)";
}

// A source that hands over a few bytes and then fails, as a broken file or
// connection would.
class FailingStream : public TStream {
public:
    // Each call gives at most two 'x' bytes while GetSize claims ten, so any request for more than
    // two bytes at once gets a short read.
    int Read(void* Buffer, int Count) override {
        int n = std::min(Count, 2);
        std::memset(Buffer, 'x', static_cast<std::size_t>(n));
        return n;
    }
    // Accepting nothing makes every WriteBuffer with a nonzero count a short write.
    int Write(const void*, int) override { return 0; }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return 0; }
    std::int64_t GetSize() override { return 10; }
};

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's with a unique suffix and creates the directory, so separate
        // runs do not share files.
        char pattern[] = "/tmp/streams_test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    AnsiString PathOf(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

} // namespace

TEST(MemoryStream, SeekEdgesAndGapsReadAsZero) {
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    EXPECT_EQ(s.Seek(-2, soEnd), 4);
    char two[2];
    s.ReadBuffer(two, 2);
    EXPECT_EQ(AnsiString(two, 2), "ef");

    // Past the end nothing is read; a write there extends with zero bytes.
    EXPECT_EQ(s.Seek(3, soCurrent), 9);
    EXPECT_EQ(s.Read(two, 2), 0);
    // The position is three past the end, so this write pads offsets 6 to 8 with zero bytes before
    // the Z.
    s.WriteBuffer("Z", 1);
    EXPECT_EQ(Contents(s), AnsiString("abcdef\0\0\0Z", 10));

    // Before the start nothing moves either way.
    EXPECT_EQ(s.Seek(-1, soBeginning), -1);
    EXPECT_EQ(s.Read(two, 1), 0);
    EXPECT_EQ(s.Write("q", 1), 0);
    EXPECT_EQ(s.GetSize(), 10);
}

TEST(MemoryStream, SetSizeKeepsPositionInsideAndZeroFillsGrowth) {
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    // Shrinking pulls the position back to the new end. Growing leaves the position alone and
    // zero-fills the added bytes.
    s.SetSize(3);
    EXPECT_EQ(s.GetPosition(), 3);
    s.SetSize(5);
    EXPECT_EQ(Contents(s), AnsiString("abc\0\0", 5));
    EXPECT_EQ(s.GetPosition(), 3);
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
}

TEST(Stream, ShortTransfersRaise) {
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    s.SetPosition(1);
    char buffer[8];
    // Only two bytes remain after position 1, so asking for three raises instead of returning a
    // partial count.
    EXPECT_EQ(MessageOf<EReadError>([&] { s.ReadBuffer(buffer, 3); }), "Stream read error");
    FailingStream sink;
    EXPECT_EQ(MessageOf<EWriteError>([&] { sink.WriteBuffer("abc", 3); }), "Stream write error");
    // Nothing asked, nothing to fail.
    sink.ReadBuffer(buffer, 0);
    sink.WriteBuffer(buffer, 0);
}

TEST(Stream, CopyFrom) {
    TStringStream source("0123456789");
    TMemoryStream target;

    source.SetPosition(7);
    EXPECT_EQ(target.CopyFrom(&source, 0), 10); // 0 = all of it, from the start
    source.SetPosition(2);
    EXPECT_EQ(target.CopyFrom(&source, 3), 3); // else from where the source is
    EXPECT_EQ(Contents(target), "0123456789234");

    // From position 8 only two of the five bytes remain, so CopyFrom raises the read error.
    source.SetPosition(8);
    EXPECT_THROW(target.CopyFrom(&source, 5), EReadError);
}

TEST(Stream, CopyFromLargerThanOneSlice) {
    // 200000 bytes exceed one slice, and i * 7 cut to a char makes the bytes vary, so a slice that
    // is repeated, skipped or misplaced changes the result.
    AnsiString big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    TStringStream source(big);
    TMemoryStream target;
    EXPECT_EQ(target.CopyFrom(&source, 0), 200000);
    EXPECT_EQ(Contents(target), big);
}

TEST(MemoryStream, FailedLoadKeepsPreviousContents) {
    TMemoryStream s;
    s.WriteBuffer("keep", 4);
    FailingStream broken;
    // The earlier content survives a load that fails partway through.
    EXPECT_THROW(s.LoadFromStream(&broken), EReadError);
    EXPECT_EQ(Contents(s), "keep");

    TStringStream good("new");
    s.LoadFromStream(&good);
    EXPECT_EQ(Contents(s), "new");
    EXPECT_EQ(s.GetPosition(), 3); // a position past the new end moves to it
}

TEST(StringStream, WritesOverwriteAndSeeksStayInside) {
    TStringStream s("hello world");
    s.SetPosition(6);
    s.WriteString("W");
    EXPECT_EQ(s.DataString(), "hello World");
    // Three from the end of eleven bytes is 8. Writing four bytes overwrites rld and adds one,
    // giving hello WoLDS! of length 12.
    s.Seek(-3, soEnd);
    s.WriteString("LDS!");
    EXPECT_EQ(s.DataString(), "hello WoLDS!");

    // Unlike TMemoryStream, seeks here clamp into 0 to size: 100 gives 12 and -100 gives 0. Reads
    // return what is left, or nothing.
    EXPECT_EQ(s.Seek(100, soBeginning), 12);
    EXPECT_EQ(s.Seek(-100, soCurrent), 0);
    EXPECT_EQ(s.ReadString(5), "hello");
    EXPECT_EQ(s.ReadString(100), " WoLDS!");
    EXPECT_EQ(s.ReadString(3), "");

    s.SetSize(5);
    EXPECT_EQ(s.DataString(), "hello");
    EXPECT_EQ(s.GetPosition(), 5);
}

TEST_F(FileStreamTest, FileStreamWritesAndReadsBack) {
    AnsiString name = PathOf("data.bin");
    {
        TFileStream out(name, fmCreate | fmShareExclusive);
        out.WriteBuffer("0123456789", 10);
        out.SetSize(6); // truncates; the position follows
        EXPECT_EQ(out.GetPosition(), 6);
        // After truncation to 6, the X lands at offset 6, so the file holds 012345X, seven bytes,
        // whose last two are 5X.
        out.WriteBuffer("X", 1);
    }
    TFileStream in(name, fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(in.GetSize(), 7);
    EXPECT_EQ(in.Seek(-2, soEnd), 5);
    char buffer[4];
    EXPECT_EQ(in.Read(buffer, 4), 2);
    EXPECT_EQ(AnsiString(buffer, 2), "5X");
    EXPECT_THROW(in.WriteBuffer("a", 1), EWriteError); // opened for reading only
    // A file stream also answers a seek before the start with -1.
    EXPECT_EQ(in.Seek(-1, soBeginning), -1);

    TFileStream again(name, fmCreate);
    EXPECT_EQ(again.GetSize(), 0); // create empties an existing file
}

TEST_F(FileStreamTest, FileErrorsNameTheFileAndTheReason) {
    AnsiString missing = PathOf("missing.txt");
    AnsiString inMissingDir = PathOf("nodir/x.txt");
    AnsiString directory = dir.string();

    // Each message quotes the path and appends the system's text for the error.
    EXPECT_EQ(MessageOf<EFOpenError>([&] { TFileStream(missing, fmOpenRead); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { TFileStream(directory, fmOpenRead); }),
              "Cannot open file \"" + directory + "\". Is a directory");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { TFileStream(inMissingDir, fmCreate); }),
              "Cannot create file \"" + inMissingDir + "\". No such file or directory");

    TMemoryStream s;
    EXPECT_EQ(MessageOf<EFOpenError>([&] { s.LoadFromFile(missing); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { s.SaveToFile(inMissingDir); }),
              "Cannot create file \"" + inMissingDir + "\". No such file or directory");
}

// Replacing it would put a file where a FIFO or a device stood.
TEST_F(FileStreamTest, SaveToFileRefusesAFifoOrADeviceAndLeavesItInPlace) {
    const AnsiString fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const AnsiString fifoLink = PathOf("fifo-link");
    fs::create_symlink(fifo, fifoLink);
    std::vector<AnsiString> names{fifo, fifoLink};
    // A node of the null device of the test's own, where the system lets it be made.
    const AnsiString device = PathOf("null");
    // mknod may need privileges the test lacks, so the device joins the list only if it was made.
    // The link entry shows that the check follows a link to what it names.
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) names.push_back(device);
    TMemoryStream s;
    s.WriteBuffer("new", 3);
    for (const AnsiString& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MessageOf<EFCreateError>([&] { s.SaveToFile(name); }),
                  "Cannot create file \"" + name + "\". Not a regular file");
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    if (names.size() == 3) {
        EXPECT_TRUE(fs::is_character_file(device));
    }
    // The entry count equals the number of names made, so a refused save left no new or temporary
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(names.size()));
}

// A link, or a chain of them, to a file still to be made stays a link: the
// file is made where the chain ends.
TEST_F(FileStreamTest, SaveToFileThroughALinkToAMissingFileMakesTheFileAndKeepsTheLink) {
    fs::create_directory(dir / "sub");
    // second links to first, and first links to sub/missing.txt. Both links are relative, so they
    // resolve from dir.
    fs::create_symlink("sub/missing.txt", dir / "first");
    fs::create_symlink("first", dir / "second");
    TMemoryStream s;
    s.WriteBuffer("new", 3);
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        // The target is removed each round, so both saves find the end of the chain missing.
        fs::remove(dir / "sub" / "missing.txt");
        s.SaveToFile(PathOf(name));
        EXPECT_TRUE(fs::is_symlink(dir / name));
        EXPECT_EQ(ReadFileText(PathOf("sub/missing.txt")), "new");
    }
    // A single entry in sub means the file was made there and nothing else was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), fs::directory_iterator()), 1);
}

TEST_F(FileStreamTest, SaveToFileReplacesWholeFileAndLeavesNothingBehind) {
    AnsiString name = PathOf("saved.txt");
    {
        std::ofstream old(name);
        old << "a much longer previous content";
    }
    ::chmod(name.c_str(), 0640);

    TMemoryStream s;
    s.WriteBuffer("new", 3);
    s.SaveToFile(name);
    EXPECT_EQ(ReadFileText(name), "new");

    struct stat info {};
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    // The replacement keeps the old file's permission bits, 0640, and does not take fresh ones.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Only the saved file remains, so nothing written along the way was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    TMemoryStream loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(Contents(loaded), "new");
}
