/*
 * Feeds broken sources to the compiler and checks that each is refused with the right place and
 * message. Every case is appended to the declarations in kTypes and compiled as main.r. The error
 * must then begin with the expected file, line and column, and contain the expected part of the
 * message. Lines and columns count from 1.
 */
#include <gtest/gtest.h>

#include "tests/support/tools/CompileHelpers.h"

using namespace rescomp_test;

namespace {

// Must stay exactly three lines long, each ended by a newline: one line more or less would move
// the expected line of every case.
constexpr const char* kTypes =
    "type 'TEST' { int8 a; int8 b; }\n"
    "type 'STR ' { pstring text; }\n"
    "type 'FIX ' { fixed f; }\n";

// The source is a std::string because some cases build 256-character texts at run time, one more
// than a length byte can count.
struct ErrorCase {
    std::string source;    // line 1 holds kTypes' first line; the cases start on line 4
    const char* location;  // file:line:column
    const char* message;   // a part of the message
};

// The column marks the item at fault. In `resource 'TEST' (1) {1, 300}` the brace stands at column
// 21, the 1 at 22 and the 300 at 25. A missing value has no place of its own, so the brace is
// named; a surplus one is named itself, as the 3 at column 28. An unclosed text or comment is
// reported where it opens, and a division by zero at its operator. The bytes C2 85 are U+0085, a
// control character, which differs from the Windows-1252 byte 85.
const ErrorCase kErrorCases[] = {
    {"resource 'STR ' (1) \"abc\n", "main.r:4:21", "text is not closed"},
    {"resource 'STR ' (1) \"a\xE6\x97\xA5\"", "main.r:4:23", "U+65E5 has no Windows-1252 form"},
    {"resource 'STR ' (1) \"a\xC2\x85\"", "main.r:4:23", "U+0085 has no Windows-1252 form"},
    {"resource 'STR ' (1) \"\xFF\"", "main.r:4:22", "not valid UTF-8"},
    {"resource 'STR ' (1) \"\\q\"", "main.r:4:22", "unknown escape sequence \\q"},
    {"resource 'TEST' (1) {1, 300}", "main.r:4:25", "300 does not fit in 8 bits"},
    {"resource 'TEST' (1) {1}", "main.r:4:21", "no value for field 'b'"},
    {"type 'CONS' { const int8 a; }", "main.r:4:21", "a constant field needs"},
    {"resource 'TEST' (1) {1, 2, 3}", "main.r:4:28", "too many values"},
    {"resource 'TEST' (1) {c = 1}", "main.r:4:26", "no field named 'c'"},
    {"resource 'TEST' (1) {a = 1, a = 2}", "main.r:4:33", "field 'a' is given twice"},
    {"resource 'TEST' (1) {\"x\", 2}", "main.r:4:22", "expected a whole number"},
    {"resource 'TEST' (1) {1, 2}\nresource 'TEST' (1) {3, 4}", "main.r:5:10",
     "resource 'TEST' (1) is already defined at main.r:4"},
    {"resource 'TEST' (1, \"a\", \"b\") {1, 2}", "main.r:4:26", "already has a name"},
    {"resource 'TEST' (1, \"" + std::string(256, 'n') + "\") {1, 2}", "main.r:4:21",
     "a resource name holds at most 255 bytes"},
    {"resource 'TEST' (1, shiny) {1, 2}", "main.r:4:21",
     "expected a name in quotes or an attribute"},
    {"resource 'TEST' (40000) {1, 2}", "main.r:4:18", "resource ID must lie between"},
    {"resource 'ABC' (1) {}", "main.r:4:10", "exactly four characters"},
    {"resource 'ABCDE' (1) {}", "main.r:4:10", "a character constant holds 1 to 4 characters"},
    {"resource 'NONE' (1) {1}", "main.r:4:21", "no type is declared for this resource"},
    {"resource 'STR ' (1) \"" + std::string(256, 'x') + "\"", "main.r:4:21",
     "text of 256 bytes is longer than the 255 that field 'text' holds"},
    {"resource 'FIX ' (1) 32767.5", "main.r:4:21", "must lie between -32767.0 and 32767.0"},
    {"resource 'FIX ' (1) \"1.5\"", "main.r:4:21", "expected a fixed-point number such as 1.5"},
    {"resource 'TEST' (1) {kMissing, 2}", "main.r:4:22", "constant 'kMissing' is not defined"},
    {"resource 'TEST' (1) {1 / 0, 2}", "main.r:4:24", "division by zero"},
    {"type 'TEST' { int8 a; }", "main.r:4:6", "type 'TEST' is already declared"},
    {"type 'X   ' { Unknown u; }", "main.r:4:15", "type 'Unknown' is not declared"},
    {"type 'X   ' { int8 a; int16 a; }", "main.r:4:23", "field 'a' is declared twice"},
    {"type 'X   ' { array a: count64 { int8 x; } }", "main.r:4:24", "unknown count 'count64'"},
    {"type 'X   ' { int8 a }", "main.r:4:22", "expected ';', found '}'"},
    {"type 'X   ' { any a; }\nresource 'X   ' (1) {1}", "main.r:5:22",
     "expected a value of a named type"},
    {"type 'X   ' { array a: count8 { int8 x; } }\nresource 'X   ' (1) 5", "main.r:5:21",
     "expected { ... } with the elements of array 'a'"},
    {"include \"missing.r\";", "main.r:4:1", "cannot find include file \"missing.r\""},
    {"resource 'TEST' (1) {1, 2} @", "main.r:4:28", "unexpected character '@'"},
    {"/* open comment", "main.r:4:1", "comment is not closed"},
    {"resource 'TEST' (1) {1, 2", "main.r:4:26", "expected ',', found the end of the file"},
    {"const k = 1;\nconst k = 2;", "main.r:5:7", "constant 'k' is already defined"},
    {"resource \"\" (1) $\"00\";", "main.r:4:10", "a resource type name has 1 to 31"},
};

}  // namespace

TEST(Errors, NameTheFileLineColumnAndWhatIsWrong) {
    for (const ErrorCase& test : kErrorCases) {
        const std::string source = kTypes + test.source;
        // Fresh for each case, so a message from the case before cannot satisfy the checks.
        std::string error;
        const auto compiler = CompileFiles({{"main.r", source}}, error);
        // Stops the whole table at the first source that compiles, since there is then no error to
        // examine.
        ASSERT_FALSE(compiler) << test.source;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the error begins with the location.
        EXPECT_EQ(error.rfind(std::string(test.location) + ": error: ", 0), 0u)
            << test.source << "\n"
            << error;
        // Only a part is compared, so the rest of the wording may change without touching the
        // table.
        EXPECT_NE(error.find(test.message), std::string::npos) << test.source << "\n" << error;
    }
}
