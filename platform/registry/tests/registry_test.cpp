/*
 * Exercises TRegistry against its file-backed store, which keeps each root key in its own text
 * file named after the root inside the scratch configuration folder that ScratchConfig supplies
 * through File, ReadFile, WriteFile and InChildren. The tests follow values from writing to
 * reading with a fresh object and compare exact framework messages. They also pin down the file
 * format and how key paths resolve against the open key. Further cases cover symbolic links at the
 * file's and the lock's place, damaged or unreadable files, batching that defers file writes until
 * EndBatch, and writers in two processes that must not lose each other's values.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"

#include "platform/rtl/testing/ScratchConfig.h"
#include "platform/rtl/testing/StringsLines.h"
#include "platform/rtl/StringList.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Runs the action and returns the Message of the ERegistryException it raises, or a marker when it
// raises nothing, so an expectation can compare the whole text in one line; any other exception
// passes through and fails the test.
AnsiString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ERegistryException& error) {
        return error.Message;
    }
    return "(nothing raised)";
}

// The file a store error names; what else was raised, or nothing, says so.
AnsiString StoreFileOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ERegistryStoreError& error) {
        return error.FileName;
    } catch (const ERegistryException& error) {
        return "(not a store error: " + error.Message + ")";
    }
    return "(nothing raised)";
}

// The fixture adds nothing of its own; each test gets ScratchConfig's scratch folder, so the store
// files it reads are the ones that test made.
class RegistryTest : public ScratchConfig {};

// The writes happen in an inner scope whose TRegistry is gone before any read, so every value
// below comes back through a new object and a path with a leading backslash, not from anything the
// writer still holds.
TEST_F(RegistryTest, EveryValueTypeComesBackFromAFreshObjectWithItsType) {
    // Holds quotes, backslashes, a newline, a tab, control bytes and non-ASCII bytes, all of which
    // the text file must escape and restore unchanged.
    const AnsiString awkward = "a \"quoted\" C:\\path\nline\ttab\x01\x7f caf\xC3\xA9";
    // Five bytes, NUL first, so binary data cannot be stored as a C string or through the text
    // escapes unharmed.
    const char binary[] = {0, '\n', '"', static_cast<char>(0xFF), '\\'};
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Pellworth\\Types", true));
        reg.WriteString("Text", awkward);
        reg.WriteString("Empty", "");
        reg.WriteExpandString("Expand", "%HOME%/x");
        reg.WriteInteger("Negative", -1);
        reg.WriteInteger("Lowest", INT_MIN);
        reg.WriteBool("Flag", true);
        reg.WriteFloat("Ratio", 0.1);
        reg.WriteDateTime("When", TDateTime(45000.75));
        reg.WriteBinaryData("Blob", binary, sizeof binary);
        // A null pointer with length zero must store an empty binary value rather than fail; the
        // read at 76 then returns 0 bytes.
        reg.WriteBinaryData("NoBytes", nullptr, 0);
        // The empty name is the key's default value, which the file writes as @ (see the format
        // test below).
        reg.WriteString("", "unnamed");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Pellworth\\Types", false));
    EXPECT_EQ(reg.ReadString("Text"), awkward);
    EXPECT_EQ(reg.ReadString("Empty"), "");
    EXPECT_EQ(reg.ReadString("Expand"), "%HOME%/x");
    EXPECT_EQ(reg.ReadInteger("Negative"), -1);
    EXPECT_EQ(reg.ReadInteger("Lowest"), INT_MIN);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    // Exact equality: the double must come back bit for bit, with no rounding through decimal
    // text.
    EXPECT_EQ(reg.ReadFloat("Ratio"), 0.1);
    EXPECT_EQ(reg.ReadDateTime("When").Val, 45000.75);
    char buffer[16] = {};
    // The return value is the number of bytes stored (5), not the buffer size of 16.
    ASSERT_EQ(reg.ReadBinaryData("Blob", buffer, sizeof buffer), 5);
    EXPECT_EQ(std::memcmp(buffer, binary, sizeof binary), 0);
    EXPECT_EQ(reg.ReadBinaryData("NoBytes", buffer, sizeof buffer), 0);
    EXPECT_EQ(reg.ReadString(""), "unnamed");

    struct Expected {
        const char* Name;
        TRegDataType Type;
        int Size;
    };
    // Strings count their terminating NUL, so "Empty" has size 1 and the eight characters of
    // "%HOME%/x" give 9. Integers and bools are 4-byte rdInteger, while floats and date-times are
    // 8-byte rdBinary. A value that does not exist gives rdUnknown with size -1.
    const Expected expected[] = {
        {"Text", rdString, int(awkward.size()) + 1},
        {"Empty", rdString, 1},
        {"Expand", rdExpandString, 9},
        {"Negative", rdInteger, 4},
        {"Flag", rdInteger, 4},
        {"Ratio", rdBinary, 8},
        {"When", rdBinary, 8},
        {"Blob", rdBinary, 5},
        {"NoBytes", rdBinary, 0},
        {"Missing", rdUnknown, -1},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(reg.GetDataType(e.Name), e.Type);
        EXPECT_EQ(reg.GetDataSize(e.Name), e.Size);
        // ValueExists must agree with GetDataType: true for every written type and false only for
        // the missing name.
        EXPECT_EQ(reg.ValueExists(e.Name), e.Type != rdUnknown);
    }
}

// The second write names the same value in other letters, so it overwrites 3 with 4 while the
// stored name keeps the case of the first write.
TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstCase) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Pellworth\\Grid", true));
    reg.WriteInteger("ColumnCount", 3);
    reg.WriteInteger("COLUMNCOUNT", 4);
    reg.CloseKey();

    TRegistry other;
    // Every part of the path is given in a different case and must still find the key.
    ASSERT_TRUE(other.OpenKey("SOFTWARE\\pellworth\\gRID", false));
    EXPECT_EQ(other.ReadInteger("columncount"), 4);
    TStringList names;
    other.GetValueNames(&names);
    EXPECT_THAT(Lines(names), ElementsAre("ColumnCount"));
    ASSERT_TRUE(other.OpenKey("\\software", false));
    // names still holds ColumnCount here; the single expected element shows GetKeyNames replaces
    // the list's contents rather than appending.
    other.GetKeyNames(&names);
    EXPECT_THAT(Lines(names), ElementsAre("Pellworth"));
    // DeleteKey matches the subkey's name without case as well.
    EXPECT_TRUE(other.DeleteKey("PELLWORTH"));
    EXPECT_FALSE(other.KeyExists("Pellworth"));
}

TEST_F(RegistryTest, ReadsOfAnotherTypeRaiseTheFrameworkMessage) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Types", true));
    reg.WriteInteger("Int", 7);
    reg.WriteString("Str", "7");
    const char four[4] = {1, 2, 3, 4};
    reg.WriteBinaryData("Bin4", four, 4);

    // Two bytes, smaller than the 4-byte Bin4, so even a binary read of binary data fails, and it
    // fails with the type message, not a size message.
    char small[2];
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Int", [&] { reg.ReadString("Int"); }},
        {"Str", [&] { reg.ReadInteger("Str"); }},
        {"Str", [&] { reg.ReadBool("Str"); }},
        {"Bin4", [&] { reg.ReadInteger("Bin4"); }},
        {"Str", [&] { reg.ReadFloat("Str"); }},
        {"Bin4", [&] { reg.ReadFloat("Bin4"); }},
        {"Int", [&] { reg.ReadDateTime("Int"); }},
        {"Int", [&] { reg.ReadBinaryData("Int", small, sizeof small); }},
        {"Bin4", [&] { reg.ReadBinaryData("Bin4", small, sizeof small); }},
    };
    // Every read of the wrong type raises the same text, naming only the value.
    for (const auto& [name, read] : cases)
        EXPECT_EQ(MessageOf(read), "Invalid data type for '" + AnsiString(name) + "'");

    // A missing value raises for integer and float reads, yet the string read returns "" and the
    // binary read returns 0 without raising.
    EXPECT_EQ(MessageOf([&] { reg.ReadInteger("Absent"); }), "Failed to get data for 'Absent'");
    EXPECT_EQ(MessageOf([&] { reg.ReadFloat("Absent"); }), "Failed to get data for 'Absent'");
    EXPECT_EQ(reg.ReadString("Absent"), "");
    EXPECT_EQ(reg.ReadBinaryData("Absent", small, sizeof small), 0);
    // The failed reads changed nothing.
    EXPECT_EQ(reg.ReadInteger("Int"), 7);
    EXPECT_EQ(reg.ReadString("Str"), "7");
}

TEST_F(RegistryTest, KeysOpenRelativeToTheOpenKeyOrFromTheRoot) {
    TRegistry reg;
    // A failed open leaves no key open, so CurrentPath stays empty.
    EXPECT_FALSE(reg.OpenKey("Software\\Missing", false));
    EXPECT_FALSE(reg.KeyExists("Software\\Missing"));
    EXPECT_EQ(reg.CurrentPath(), "");

    ASSERT_TRUE(reg.OpenKey("Software", true));
    // No leading backslash, so the path is taken below the open Software key.
    ASSERT_TRUE(reg.OpenKey("Pellworth\\Dornwick", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Pellworth\\Dornwick");
    EXPECT_TRUE(reg.KeyExists("\\Software\\Pellworth"));
    EXPECT_FALSE(reg.KeyExists("Software")); // relative: Software\Pellworth\Dornwick\Software
    // Creates both levels below the open key in one call; the open key then has a subkey, which
    // HasSubKeys reports.
    EXPECT_TRUE(reg.CreateKey("Beacon Mill\\Deep"));
    EXPECT_TRUE(reg.HasSubKeys());
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    EXPECT_EQ(reg.CurrentPath(), "Software");
    EXPECT_TRUE(reg.KeyExists("Pellworth\\Dornwick\\Beacon Mill\\Deep"));

    // Deleting a key takes its subkeys and values with it.
    ASSERT_TRUE(reg.OpenKey("Pellworth\\Dornwick\\Beacon Mill", false));
    // Gives the key to be deleted a value, so the delete below must remove values along with
    // subkeys.
    reg.WriteString("NormPos", "1,2,3,4");
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    EXPECT_TRUE(reg.DeleteKey("Pellworth\\Dornwick"));
    EXPECT_FALSE(reg.KeyExists("Pellworth\\Dornwick\\Beacon Mill"));
    // The key is already gone, so the second delete returns false instead of raising.
    EXPECT_FALSE(reg.DeleteKey("Pellworth\\Dornwick"));
    EXPECT_TRUE(reg.KeyExists("Pellworth"));
    EXPECT_FALSE(reg.DeleteKey("")); // never the open key itself

    // A doubled backslash, a leading doubled backslash and a control character: OpenKey answers
    // false, while CreateKey raises a message that names the path without quotes.
    for (const char* invalid : {"a\\\\b", "\\\\a", "bad\x01name"}) {
        SCOPED_TRACE(invalid);
        EXPECT_FALSE(reg.OpenKey(invalid, true));
        EXPECT_EQ(MessageOf([&] { reg.CreateKey(invalid); }),
                  "Failed to create key " + AnsiString(invalid));
    }
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");
}

TEST_F(RegistryTest, WritesWithoutWriteAccessFailAndChangeNothing) {
    {
        TRegistry writer;
        ASSERT_TRUE(writer.OpenKey("Software\\Locked", true));
        writer.WriteString("Kept", "yes");
    }
    // Snapshot of the store file; every refused write below is checked against it byte for byte.
    const AnsiString before = ReadFile(File("HKEY_CURRENT_USER.reg"));

    TRegistry reg;
    // No key is open yet, so a write has nowhere to go and raises.
    EXPECT_EQ(MessageOf([&] { reg.WriteString("Any", "x"); }), "Failed to set data for 'Any'");
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Locked"));
    // Opening read-only sets the access to KEY_READ, which refuses writes, deletes and subkey
    // creation.
    EXPECT_EQ(reg.Access(), KEY_READ);
    EXPECT_EQ(reg.ReadString("Kept"), "yes");
    EXPECT_EQ(MessageOf([&] { reg.WriteString("Kept", "no"); }), "Failed to set data for 'Kept'");
    EXPECT_EQ(MessageOf([&] { reg.WriteInteger("New", 1); }), "Failed to set data for 'New'");
    EXPECT_FALSE(reg.DeleteValue("Kept"));
    EXPECT_FALSE(reg.OpenKey("Sub", true)); // no subkey through a read-only key
    EXPECT_EQ(ReadFile(File("HKEY_CURRENT_USER.reg")), before);

    // A key deleted by someone else after it was opened takes no more writes.
    TRegistry opened;
    ASSERT_TRUE(opened.OpenKey("Software\\Locked", false));
    // A temporary object deletes the key while opened still holds it; the later write raises, and
    // the old value no longer exists for the holder.
    TRegistry().DeleteKey("Software\\Locked");
    EXPECT_EQ(MessageOf([&] { opened.WriteString("Late", "x"); }), "Failed to set data for 'Late'");
    EXPECT_FALSE(opened.ValueExists("Kept"));
}

TEST_F(RegistryTest, EachRootIsAReadableFileOfItsOwn) {
    TRegistry reg;
    // The root decides which file is read and written; each root has its own.
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("Software\\Pellworth\\Grid", true));
    reg.WriteInteger("ColumnCount", 3);
    reg.WriteString("ColumnWidths", "64,120,30");
    reg.WriteString("", "default \"value\"");
    reg.WriteBinaryData("Blob", "\x01\xab", 2);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Empty", true));

    reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_EQ(reg.CurrentPath(), ""); // changing the root closes the key
    EXPECT_FALSE(reg.KeyExists("Software\\Pellworth"));

    // Two comment lines start the file, and each key follows after a blank line as a bracketed
    // path. Software\Empty comes first although it was created later, so keys are not written in
    // creation order, while values keep the order they were written. The default value is written
    // as @, quotes inside text are escaped with a backslash, a dword is eight hex digits and
    // binary is comma-separated hex pairs.
    EXPECT_EQ(ReadFile(File("HKEY_LOCAL_MACHINE.reg")),
              "; Beaconmill registry: HKEY_LOCAL_MACHINE\n"
              "; Values: \"text\", expand:\"text\", dword:<8 hex digits>, hex:<bytes>\n"
              "\n[Software\\Empty]\n"
              "\n[Software\\Pellworth\\Grid]\n"
              "\"ColumnCount\"=dword:00000003\n"
              "\"ColumnWidths\"=\"64,120,30\"\n"
              "@=\"default \\\"value\\\"\"\n"
              "\"Blob\"=hex:01,ab\n");
    struct stat info {};
    ASSERT_EQ(stat(File("HKEY_LOCAL_MACHINE.reg").c_str(), &info), 0);
    // A file the store creates is readable and writable by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A file edited by hand, with comments, blanks and CR LF line ends, reads as well.
    WriteFile(File("HKEY_USERS.reg"), "; edited\r\n\r\n  [A\\B]  \r\n \"n\" = dword:ff \r\n"
                                      "\"s\"= \"x\\x41\"\r\n\"b\"=hex: 01 , 02\r\n");
    reg.SetRootKey(HKEY_USERS);
    // Blanks around brackets, = and hex bytes, CR LF line ends and a short dword (ff reads as 255)
    // are all accepted, and keys and values are found without regard to case.
    ASSERT_TRUE(reg.OpenKey("a\\b", false));
    EXPECT_EQ(reg.ReadInteger("N"), 255);
    EXPECT_EQ(reg.ReadString("S"), "xA");
    EXPECT_EQ(reg.GetDataSize("B"), 2);

    // An unknown root opens nothing.
    reg.SetRootKey(static_cast<HKEY>(42));
    EXPECT_FALSE(reg.OpenKey("Software", true));
}

// Settings kept elsewhere (a folder of one's own files, under version
// control) and linked into the configuration folder.
TEST_F(RegistryTest, ALinkAtTheFilesPlaceStaysALinkAndItsTargetTakesTheChange) {
    const AnsiString target = File("kept/HKEY_CURRENT_USER.reg");
    std::filesystem::create_directory(File("kept"));
    WriteFile(target, "[Software\\Kept]\n\"Old\"=\"1\"\n");
    // The target gets mode 0640, unlike the 0600 the store gives files it creates, so the check at
    // the end shows the store kept the mode of the file it changed.
    chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, File("HKEY_CURRENT_USER.reg"));
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Kept", false));
        reg.WriteString("New", "2");
    }
    // The write went through the link into the target instead of replacing the link with a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink(File("HKEY_CURRENT_USER.reg")));
    EXPECT_THAT(ReadFile(target), HasSubstr("\"New\"=\"2\""));
    // The old value survives, so the store merged the file's contents with the new value rather
    // than writing only what this object set.
    EXPECT_THAT(ReadFile(target), HasSubstr("\"Old\"=\"1\""));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The lock is held on a hidden file beside the store, made where missing;
// a link there to a missing file must not make one where it leads.
TEST_F(RegistryTest, ALinkToNothingAtTheLockFilesPlaceMakesNoFileAndRaisesNamingIt) {
    // The lock's name is the store file's name with a leading dot and .lock added.
    const AnsiString lock = File(".HKEY_CURRENT_USER.reg.lock");
    const AnsiString elsewhere = File("elsewhere");
    // The link points at a path that does not exist; creating the lock through it would make a
    // file there.
    std::filesystem::create_symlink(elsewhere, lock);
    TRegistry reg;
    EXPECT_EQ(MessageOf([&] { reg.OpenKey("A", true); }),
              "Cannot lock " + File("HKEY_CURRENT_USER.reg") + ": its lock file " + lock +
                  " is a link to a missing file");
    // Neither a file at the target nor a changed link: the link stays as it was.
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_TRUE(std::filesystem::is_symlink(lock));
}

TEST_F(RegistryTest, ADamagedFileRaisesNamingItAndIsLeftAlone) {
    const AnsiString path = File("HKEY_CURRENT_USER.reg");
    const struct {
        const char* Text;
        const char* Reason;
    } cases[] = {
        {"\"x\"=\"1\"\n", "line 1: a value stands before the first key header"},
        {"[A]\n\"x\"=\"open\n", "line 2: the quoted text has no closing quote"},
        {"[A]\n\"x\"=dword:123456789\n", "line 2: a dword has more than eight"},
        {"[A]\n\"x\"=hex:1,2\n", "line 2: binary data needs pairs"},
        {"[A]\n\"x\"=\"1\"\n\"X\"=\"2\"\n", "line 3: the value 'X' appears twice"},
        {"[A\\\\B]\n", "line 1: invalid key path"},
        {"[A]\n\"x\"=\"bad\\q\"\n", "line 2: unknown escape \\q"},
        {"[A]\n\"x\"=\"1\" trailing\n", "line 2: unexpected text after the value"},
        {"\x7f"
         "ELF\x02\x01\x01\n\x00\x00",
         "line 1"},
    };
    // For each damaged text the store refuses the whole file, names it with the line and reason,
    // and leaves its bytes as they were. Reasons are matched as substrings, so some are only the
    // start of the full text, and the last case checks only the line number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        WriteFile(path, c.Text);
        TRegistry reg;
        const AnsiString message = MessageOf([&] { reg.OpenKey("A", true); });
        EXPECT_THAT(message, HasSubstr("Registry file " + path + " is damaged at " + c.Reason));
        // Even an absolute key that the file never mentions cannot be created, since the file as a
        // whole is refused.
        EXPECT_THAT(MessageOf([&] { reg.CreateKey("\\Fresh"); }), HasSubstr(path));
        // A plain existence check raises too, and raises an ERegistryStoreError whose FileName is
        // the damaged file, rather than answering false.
        EXPECT_EQ(StoreFileOf([&] { reg.KeyExists("A"); }), path);
        EXPECT_EQ(ReadFile(path), c.Text);
    }
}

TEST_F(RegistryTest, AnUnreadableFileRaisesNamingIt) {
    const AnsiString path = File("HKEY_CURRENT_USER.reg");
    // A directory stands where the file belongs, which the store refuses as not a regular file.
    std::filesystem::create_directory(path);
    TRegistry reg;
    EXPECT_EQ(MessageOf([&] { reg.OpenKey("A", true); }),
              "Cannot read " + path + ": not a regular file");
    EXPECT_EQ(StoreFileOf([&] { reg.OpenKey("A", true); }), path);
    std::filesystem::remove(path);

    // The superuser can read a file with mode 0, so the permission case cannot fail and is
    // skipped.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    WriteFile(path, "[A]\n");
    // With every permission removed, the message ends in the system's error text for the failed
    // open.
    chmod(path.c_str(), 0);
    EXPECT_EQ(MessageOf([&] { reg.OpenKey("A", false); }),
              "Cannot read " + path + ": Permission denied");
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsReportedOncePerFile) {
    const AnsiString first = File("HKEY_CURRENT_USER.reg");
    const AnsiString second = File("HKEY_LOCAL_MACHINE.reg");
    WriteFile(first, "\"x\"=\"1\"\n");
    WriteFile(second, "[A\n");
    // Returns the caught store error by value so it can be handed to ReportUnreadableStore; when
    // nothing is raised, a placeholder with an empty file name is returned.
    const auto failure = [](HKEY root) -> ERegistryStoreError {
        TRegistry reg;
        reg.SetRootKey(root);
        try {
            reg.OpenKey("A", false);
        } catch (const ERegistryStoreError& error) {
            return error;
        }
        return ERegistryStoreError("(nothing raised)", "");
    };
    testing::internal::CaptureStderr();
    // The first file fails three times and the second once; only two lines reach stderr, one per
    // file in the order first seen, each ending with the same closing clause.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        registry_store::ReportUnreadableStore(failure(root));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Registry file " + first +
                  " is damaged at line 1: a value stands before the first key header; its "
                  "settings are not used and the file is left as it is\n"
                  "Registry file " +
                  second +
                  " is damaged at line 1: a key header must end with ']'; its settings are not "
                  "used and the file is left as it is\n");
}

TEST_F(RegistryTest, ChangesInABatchReachTheFileOnceWhenItEnds) {
    const AnsiString path = File("HKEY_CURRENT_USER.reg");
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Old", true));
        reg.WriteString("Kept", "yes");
    }
    const AnsiString before = ReadFile(path);
    // From here until EndBatch, changes to this root are held back from the file.
    registry_store::BeginBatch(HKEY_CURRENT_USER);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Batch", true));
        for (int i = 0; i < 100; ++i)
            reg.WriteInteger("Item" + std::to_string(i), i);
        EXPECT_TRUE(reg.DeleteKey("\\Software\\Old"));
    }
    // Every reader of the process sees the changes; the file waits for the end.
    TRegistry reader(KEY_READ);
    ASSERT_TRUE(reader.OpenKey("Software\\Batch", false));
    EXPECT_EQ(reader.ReadInteger("Item99"), 99);
    EXPECT_FALSE(reader.KeyExists("\\Software\\Old"));
    EXPECT_EQ(ReadFile(path), before);
    // Ends the batch, which writes all 100 values and the deletion together, so a fresh object
    // sees every change.
    registry_store::EndBatch(HKEY_CURRENT_USER);
    TRegistry fresh(KEY_READ);
    ASSERT_TRUE(fresh.OpenKey("Software\\Batch", false));
    TStringList names;
    fresh.GetValueNames(&names);
    EXPECT_EQ(names.Count(), 100);
    EXPECT_EQ(fresh.ReadInteger("Item42"), 42);
    EXPECT_FALSE(fresh.KeyExists("\\Software\\Old"));
}

// Long values and texts holding NUL come back whole; a value that would
// make the file larger than it can be read back with is refused by the
// file's name, and the file and its values stay as they were.
TEST_F(RegistryTest, LongValuesComeBackAndOneTheFileCouldNotBeReadWithIsRefused) {
    // Built with an explicit length of 3 so the NUL stays in the string, then 1 MiB of x, a
    // newline and a control byte.
    const AnsiString longText = AnsiString("a\0b", 3) + AnsiString(1 << 20, 'x') + "\n\x01";
    const AnsiString longBinary(1 << 20, '\xFF');
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Long", true));
        reg.WriteString("Text", longText);
        reg.WriteBinaryData("Bytes", longBinary.data(), static_cast<int>(longBinary.size()));
    }
    const AnsiString path = File("HKEY_CURRENT_USER.reg");
    const AnsiString before = ReadFile(path);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Long", false));
        // 24 << 20 is 25,165,824 bytes, about 75 million characters at three per byte, far beyond
        // what the store will write.
        const AnsiString tooLarge(24u << 20, '\xFF'); // written as "ff," a byte
        EXPECT_THAT(MessageOf([&] {
                        reg.WriteBinaryData("Huge", tooLarge.data(),
                                            static_cast<int>(tooLarge.size()));
                    }),
                    HasSubstr(path));
    }
    // EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print megabyte-long values; the
    // refused write must leave the file unchanged.
    EXPECT_TRUE(ReadFile(path) == before);
    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKey("Software\\Long", false));
    EXPECT_TRUE(reg.ReadString("Text") == longText);
    std::vector<char> buffer(longBinary.size());
    ASSERT_EQ(reg.ReadBinaryData("Bytes", buffer.data(), static_cast<int>(buffer.size())),
              static_cast<int>(longBinary.size()));
    EXPECT_TRUE(AnsiString(buffer.data(), buffer.size()) == longBinary);
    // Nothing of the refused value stays, not even in the process that tried to write it.
    EXPECT_FALSE(reg.ValueExists("Huge"));
}

TEST_F(RegistryTest, WritersInTwoProcessesKeepEachOthersValues) {
    constexpr int PerChild = 40;
    // Each child opens a new TRegistry for every write, so each write meets the other child's
    // changes; 80 names afterwards show that no write lost another.
    InChildren(2, [](int child) {
        for (int i = 0; i < PerChild; ++i) {
            TRegistry reg;
            // A failed open throws, which the child harness takes as a failure.
            if (!reg.OpenKey("Software\\Shared", true)) throw 1;
            reg.WriteInteger("Child" + std::to_string(child) + "." + std::to_string(i), i);
        }
    });
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Shared", false));
    TStringList names;
    reg.GetValueNames(&names);
    EXPECT_EQ(names.Count(), 2 * PerChild);
    EXPECT_EQ(reg.ReadInteger("Child1.39"), 39);
}

TEST_F(RegistryTest, BatchesInTwoProcessesKeepEachOthersValues) {
    // Twenty batches of five give each child 100 values and 200 in all.
    constexpr int Batches = 20, PerBatch = 5;
    InChildren(2, [](int child) {
        for (int batch = 0; batch < Batches; ++batch) {
            registry_store::BeginBatch(HKEY_CURRENT_USER);
            TRegistry reg;
            if (!reg.OpenKey("Software\\Shared", true)) throw 1;
            for (int i = 0; i < PerBatch; ++i)
                reg.WriteInteger("Child" + std::to_string(child) + "." +
                                     std::to_string(batch * PerBatch + i),
                                 i);
            // Ending a batch must merge with whatever the other child wrote in the meantime, or
            // values would go missing from the count below.
            registry_store::EndBatch(HKEY_CURRENT_USER);
        }
    });
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Shared", false));
    TStringList names;
    reg.GetValueNames(&names);
    EXPECT_EQ(names.Count(), 2 * Batches * PerBatch);
}

} // namespace
