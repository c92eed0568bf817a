/*
 * Checks the bytes that the resource language produces for its field types, expressions, arrays,
 * blocks and defaults. Most of it is a table: each row supplies declarations, fields and a value,
 * which the parameterized test joins into one source, compiles and compares in hex. A separate
 * test covers comments and trailing separators.
 */
#include <gtest/gtest.h>

#include "tests/support/tools/CompileHelpers.h"

using namespace rescomp_test;

namespace {

// The spaces in `bytes` only group the digits by field. Numbers are stored with the high byte
// first, except in the le16, le32 and wstring fields.
struct EncodingCase {
    const char* declarations;  // statements before the type
    const char* fields;        // the fields of type 'TEST'
    const char* value;         // the body of resource 'TEST' (1)
    const char* bytes;         // the expected data in hex
};

// Integers may use the signed or unsigned range, so -1 and 255 both give FF. A fixed is the value
// times 65536, rounded: 0.1 gives 6553.6, stored as 199A. 0.00000762939453125 is exactly half a
// unit and rounds away from zero, while the slightly smaller literal gives 0. A count16m1 holds
// the count less one, so an empty array gives FFFF. An inclusive size counts its own bytes (4 + 2
// = 6); a plain one does not. The length in pstring[4] is the whole field, including the length
// byte.
const EncodingCase kEncodingCases[] = {
    {"", "int8 a;", "-1", "FF"},
    {"", "int8 a;", "{255}", "FF"},
    {"", "int16 a;", "65535", "FFFF"},
    {"", "int16 a;", "-32768", "8000"},
    {"", "int16 a;", "35523", "8AC3"},
    {"", "int32 a;", "'ABCD'", "41424344"},
    {"", "int32 a;", "-2", "FFFFFFFE"},
    {"", "int16 a; int32 b;", "{1, 2}", "0001 00000002"},
    {"", "int16 a = 7; int16 b;", "{b = 2}", "0007 0002"},
    {"", "int8 a; int8 b; int8 c;", "{b = 2, 3, a = 1}", "01 02 03"},
    {"", "int8 a; int8 b;", "{true, false}", "01 00"},
    {"const kMenu = 3;", "int16 command;", "((kMenu | 0x80) << 8) | 5", "8305"},
    {"", "int16 a;", "2 + 3 * 4 - -1", "000F"},
    {"", "int32 a;", "~0 & 0xFF00 >> 4", "00000FF0"},
    {"", "fixed f;", "1.5", "00018000"},
    {"", "fixed f;", "-1.5", "FFFE8000"},
    {"", "fixed f;", "0.1", "0000199A"},
    {"", "fixed f;", "0.00000762939453125", "00000001"},
    {"", "fixed f;", "-0.00000762939453125", "FFFFFFFF"},
    {"", "fixed f;", "0.0000076293945312", "00000000"},
    {"", "fixed f;", "32767", "7FFF0000"},
    {"", "fixed f;", "-32767.0", "80010000"},
    {"", "float32 f;", "2.54", "40228F5C"},
    {"", "float32 f;", "-1", "BF800000"},
    {"", "float32 f;", "0.0", "00000000"},
    {"", "code4 c;", "'TEXT'", "54455854"},
    {"", "pstring s;", "\"ab\"", "02 6162"},
    {"", "pstring s;", "\"a\" \"b\"", "02 6162"},
    {"", "pstring s;", "\"\"", "00"},
    {"", "pstring[4] s;", "\"ab\"", "02 6162 00"},
    {"", "cstring s;", "\"ab\"", "6162 00"},
    {"", "cstring[4] s;", "\"ab\"", "6162 0000"},
    {"", "string16 s;", "\"ab\"", "0002 6162"},
    {"", "le16 a; le32 b;", "{0x1234, -2}", "3412 FEFFFFFF"},
    {"", "wstring s;", "\"a\xC3\xA9\xE2\x82\xAC\"", "6100 E900 AC20 0000"},
    {"", "wstring s;", "\"\"", "0000"},
    {"", "pstring s;", "\"caf\xC3\xA9 \xE2\x82\xAC\"", "06 636166E9 20 80"},
    {"", "pstring s;", "\"\\x41\\n\\\"\\\\\\t\"", "05 41 0A 22 5C 09"},
    {"", "rect r;", "{1, 2, 3, -4}", "0001 0002 0003 FFFC"},
    {"", "rect r;", "{left = 2, top = 1, right = 4, bottom = 3}", "0001 0002 0003 0004"},
    {"", "point p;", "{-1, 2}", "FFFF 0002"},
    {"", "rect32 r;", "{1, 2, 3, 4}", "00000001 00000002 00000003 00000004"},
    {"", "point32 p;", "{1, 2}", "00000001 00000002"},
    {"", "bytes b;", "$\"CA FE\" $\"01\"", "CAFE01"},
    {"", "bytes[2] b;", "$\"CAFE\"", "CAFE"},
    {"", "int8 a; align 2; int16 b;", "{1, 2}", "01 00 0002"},
    {"", "int8 a; align 4; int8 b;", "{1, 2}", "01 000000 02"},
    // Alignment counts from the start of the resource, also inside arrays.
    {"", "array items: count8 { pstring t; align 2; int8 x; }", "{{\"ab\", 1}, {\"c\", 2}}",
     "02 026162 01 0163 00 02"},
    {"", "array a: count8 { int8 x; }", "{1, 2}", "02 01 02"},
    {"", "array a: count32 { int8 x; }", "{1}", "00000001 01"},
    {"", "array a: count16m1 { int8 x; }", "{}", "FFFF"},
    {"", "array a: count16m1 { int8 x; }", "{5}", "0000 05"},
    {"", "array items { pstring t; } int8 end = 0;", "{items = {\"a\", \"b\"}}", "0161 0162 00"},
    {"", "array a: count8 { int8 x; int8 y; }", "{a = {{1, 2}, {3, 4}}}", "02 0102 0304"},
    {"type Pair { int8 x; int8 y; }", "array a: count16 Pair;", "{{1, 2}}", "0001 0102"},
    {"", "sized32 inclusive block { int16 a; }", "{5}", "00000006 0005"},
    {"", "sized16 block { cstring s; }", "\"ab\"", "0003 616200"},
    {"type Pt { int16 v; int16 h; }", "any object;", "Pt {1, 2}", "0001 0002"},
    {"type Pt { int16 v; int16 h; }", "array a: count8 { any object; }",
     "{Pt {1, 2}, Pt {h = 4, v = 3}}", "02 00010002 00030004"},
    {"type Base { int8 a; } type Derived : Base { int8 b; }", "Derived d;", "{1, 2}", "0102"},
    {"type Base { int8 a; int8 b = 9; }", "Base first; Base second;", "{{1}, {2, 3}}", "0109 0203"},
    {"", "array a: count8 { int8 x; } = {}; int8 b;", "{b = 3}", "00 03"},
    {"type One { bytes[2] b = $\"CAFE\"; }", "One one;", "{{}}", "CAFE"},
    {"type Pair { int8 x; int8 y; }", "array a: count8 Pair = {{1, 2}};", "{}", "01 0102"},
    // Constant fields take no value: positional values skip them.
    {"", "const int16 tag = 2; int8 a; const int8 end = 0xFF;", "{7}", "0002 07 FF"},
    {"type Entry { const int16 tag = 3; sized32 inclusive body { any fields; } }"
     "type Pt { int8 v; int8 h; }",
     "any entry;", "Entry { Pt {1, 2} }", "0003 00000006 0102"},
};

// Adds nothing to the base class; its name groups the cases in the test output.
class Encoding : public testing::TestWithParam<EncodingCase> {};

}  // namespace

// A positional value takes the field after the last one set: `{b = 2, 3, a = 1}` puts 3 in c,
// hence 01 02 03.
TEST_P(Encoding, GivesTheExpectedBytes) {
    const EncodingCase& test = GetParam();
    // Declarations, type and resource each get a line of their own, so the line number in an error
    // tells which part of the row was refused.
    const std::string source = std::string(test.declarations) + "\ntype 'TEST' { " + test.fields +
                               " }\nresource 'TEST' (1) " + test.value + "\n";
    std::string error;
    const auto compiler = CompileFiles({{"main.r", source}}, error);
    ASSERT_TRUE(compiler) << error << "\n" << source;
    // Type and constant declarations produce no resource, so just the one is expected.
    ASSERT_EQ(compiler->Resources().size(), 1u);
    // The expected hex is decoded and encoded again, so its spacing cannot cause a difference.
    EXPECT_EQ(ToHex(compiler->Resources()[0].data), ToHex(Hex(test.bytes))) << source;
}

// gtest wants unique names made of letters and digits, and field text would not qualify. The
// number is the row's position from 0, so a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Fields, Encoding, testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Language, CommentsAndTrailingCommasAreAccepted) {
    std::string error;
    const auto compiler = CompileFiles({{"main.r", R"(
        // a line comment
        type 'STR#' { array strings: count16 { pstring text; }; };  /* a block
           comment over lines */
        resource 'STR#' (1) { "a", "b", };
    )"}},
                                       error);
    ASSERT_TRUE(compiler) << error;
    // The comma after "b" adds no empty third string: the count stays 2.
    EXPECT_EQ(ToHex(compiler->Resources()[0].data), ToHex(Hex("0002 0161 0162")));
}
