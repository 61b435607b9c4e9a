/*
 * Tests the command-line, text, environment, variant and error helpers of MiscUtil by calling each
 * one with fixed inputs and comparing its results. The tests do not depend on one another, and the
 * environment check removes the variable it sets, so later tests never see it.
 */
#include "formstore/MiscUtil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

using namespace formstore;

namespace {

// Each case gives the program and the rest as SplitCommandLine must return them. Quotes around the
// program are dropped, and runs of blanks and tabs in the rest become one space. An empty quoted
// argument disappears, and an argument with quotes inside is rejoined and quoted whole, so a"b c"d
// gives "ab cd".
TEST(MiscUtil, SplitCommandLine) {
    const struct {
        const char* Line;
        const char* Exe;
        const char* Params;
    } cases[] = {
        {"prog.exe \"a b\" c", "prog.exe", "\"a b\" c"}, {"  prog   x\ty  ", "prog", "x y"},
        {"\"/opt/my prog\" -v", "/opt/my prog", "-v"},   {"prog \"\" x", "prog", "x"},
        {"prog a\"b c\"d", "prog", "\"ab cd\""},         {"", "", ""},
    };
    for (const auto& c : cases) {
        // Both outputs start as "old", so the empty-line case shows that they are overwritten
        // rather than left alone.
        AnsiString Exe = "old", Params = "old";
        SplitCommandLine(c.Line, Exe, Params);
        EXPECT_EQ(Exe, c.Exe) << c.Line;
        EXPECT_EQ(Params, c.Params) << c.Line;
    }
}

TEST(MiscUtil, TextHelpers) {
    // DropT removes a leading T or t only when something follows it: "T" alone and "Form" come
    // back as they are.
    EXPECT_EQ(DropT("TForm1"), "Form1");
    EXPECT_EQ(DropT("tx"), "x");
    EXPECT_EQ(DropT("T"), "T");
    EXPECT_EQ(DropT("Form"), "Form");
    EXPECT_EQ(AnsiUpperFirstChar("hELLO world"), "Hello world");
    // The two bytes of the small é become the two bytes of the capital É, so the first character
    // is taken whole rather than as its first byte.
    EXPECT_EQ(AnsiUpperFirstChar("\xC3\xA9"
                                 "COLE"),
              "\xC3\x89"
              "cole");
    EXPECT_EQ(AnsiUpperFirstChar(""), "");
    // The first character of every script that has cases, as a capitalised
    // word begins; the rest in lower case.
    const struct {
        const char* Text;
        const char* Expected;
    } Scripts[] = {
        {"άΛΦΑ ΟΔΟΣ", "Άλφα οδος"},
        {"ճԱՄԲԱ", "Ճամբա"},
        {"ქართული", "ქართული"},
        {"ᲥᲐᲠᲗᲣᲚᲘ", "ქართული"},
        {"ꭰᎡ", "Ꭰꭱ"},
        {"ａＢ", "Ａｂ"},
        {"𐐨𐐁", "𐐀𐐩"},
        {"𝐚𝐁", "𝐚𝐁"},
        {"e\u0301COLE", "E\u0301cole"},
        {"ǆUNGLA", "ǅungla"},
        {"שלום", "שלום"},
    };
    // Mkhedruli Georgian stays as it is, while Mtavruli becomes Mkhedruli. The dz digraph takes
    // its title form ǅ, a combining accent stays with its letter, and Hebrew and the mathematical
    // bold letters come back unchanged.
    for (const auto& C : Scripts)
        EXPECT_EQ(AnsiUpperFirstChar(C.Text), C.Expected) << C.Text;

    ::setenv("FORMSTORE_TEST_VAR", "value", 1);
    EXPECT_EQ(GetEnvVar("FORMSTORE_TEST_VAR"), "value");
    ::unsetenv("FORMSTORE_TEST_VAR");
    // An unset variable reads as an empty string, not as a failure.
    EXPECT_EQ(GetEnvVar("FORMSTORE_TEST_VAR"), "");
}

TEST(MiscUtil, MakeVariantByCount) {
    // No values give null, one value gives that value itself, and two or more give an array. The
    // array's bounds are read back instead of assumed, so only its length and the position of its
    // second element are fixed.
    EXPECT_TRUE(MakeVariant({}).IsNull());
    const std::vector<Variant> One{Variant(7)};
    EXPECT_EQ(MakeVariant(One).AsInteger(), 7);
    const std::vector<Variant> Two{Variant(1), Variant("x")};
    const Variant Array = MakeVariant(Two);
    ASSERT_TRUE(Array.IsArray());
    EXPECT_EQ(VarArrayHighBound(Array, 1) - VarArrayLowBound(Array, 1), 1);
    EXPECT_EQ(VarArrayGet(Array, {VarArrayLowBound(Array, 1) + 1}).AsString(), "x");
}

TEST(MiscUtil, SystemErrorsBecomeExceptions) {
    // Code 0 means no error and raises nothing.
    EXPECT_NO_THROW(RaiseWin32Error(0));
    try {
        RaiseWin32Error(ENOENT);
        FAIL() << "no exception";
    } catch (const EWin32Error& e) {
        EXPECT_EQ(e.ErrorCode, ENOENT);
        // "Win32 Error.  Code: 2.\n" is 23 characters, so the size check proves that a description
        // follows the prefix.
        EXPECT_EQ(e.Message.rfind("Win32 Error.  Code: 2.\n", 0), 0u) << e.Message;
        EXPECT_GT(e.Message.size(), 23u);
    }
    EXPECT_NO_THROW(CheckWin32(true));
    errno = EACCES;
    EXPECT_THROW(CheckWin32(false), EWin32Error);
    errno = 0; // a failure without an error number is still reported
    EXPECT_THROW(CheckWin32(false), EWin32Error);
}

} // namespace
