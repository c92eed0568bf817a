/*
 * Feeds the compiler sources that nest or grow too far and checks where and how it reports the
 * error. Small builders generate the sources, a table pairs them with the expected location and
 * message, and CompileFiles yields a compiler or fills the error string. Further tests sit exactly
 * on a bound, so a limit that drifts either way shows up.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tools/CompileHelpers.h"

using namespace rescomp_test;

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Layouts L1..Ln, each a record of the one before: fields nest n deep.
std::string LayoutChain(int length) {
    std::string source = "type L0 { int8 x; }\n";
    for (int i = 1; i <= length; ++i)
        source += "type L" + std::to_string(i) + " { L" + std::to_string(i - 1) + " a; }\n";
    return source;
}

// Layouts D1..Dn, each holding two of the one before: fields double at every step.
std::string DoublingLayouts(int length) {
    std::string source = "type D0 { int8 x; int8 y; }\n";
    for (int i = 1; i <= length; ++i) {
        const std::string before = "D" + std::to_string(i - 1);
        source += "type D" + std::to_string(i) + " { " + before + " a; " + before + " b; }\n";
    }
    return source;
}

struct LimitCase {
    const char* what;
    std::string source;
    const char* location;  // where the error starts: file:line:column, or a prefix of it
    const char* message;
};

// The columns follow from the bound of 100: "const a = " takes ten characters, so the first
// parenthesis is at column 11 and the 101st at 111. In the last case 61 nested N values alone
// would stay within the bound; the records a, b and c between them carry it past.
const LimitCase kLimitCases[] = {
    {"parentheses", "const a = " + Repeat("(", 20000) + "1;",
     "main.r:1:111:", "expressions are nested too deeply (more than 100 levels)"},
    {"minus signs", "const a = " + Repeat("-", 100000) + "1;",
     "main.r:1:111:", "expressions are nested too deeply"},
    {"complements", "const a = " + Repeat("~", 100000) + "1;",
     "main.r:1:111:", "expressions are nested too deeply"},
    {"braces", "type 'T   ' { any a; }\nresource 'T   ' (1) " + Repeat("{", 20000),
     "main.r:2:121:", "values are nested too deeply"},
    {"field blocks", "type 'T   ' " + Repeat("{ sized16 s ", 20000),
     "main.r:1:", "field blocks are nested too deeply"},
    {"layout chain", LayoutChain(20000),
     "main.r:101:", "fields are nested too deeply (more than 100 levels)"},
    {"doubling layouts", DoublingLayouts(40), "main.r:10:", "a layout holds at most 1024 fields"},
    // Each level of the value passes through every level of the layout's records.
    {"tagged values in deep layouts",
     "type N { sized16 a { sized16 b { sized16 c { any next; } } } }\n"
     "type 'T   ' { any a; }\n"
     "resource 'T   ' (1) " +
         Repeat("N { ", 60) + "N {}" + Repeat(" }", 60),
     "main.r:3:", "records are nested too deeply"},
};

}  // namespace

TEST(Limits, DeepNestingIsAnErrorAtItsPlace) {
    for (const LimitCase& test : kLimitCases) {
        std::string error;
        ASSERT_FALSE(CompileFiles({{"main.r", test.source}}, error)) << test.what;
        // Searching backwards from position 0 can match at the start alone, so this is a
        // starts-with check.
        EXPECT_EQ(error.rfind(test.location, 0), 0u) << test.what << "\n" << error;
        EXPECT_NE(error.find(test.message), std::string::npos) << test.what << "\n" << error;
    }
}

TEST(Limits, NestingUpToTheBoundCompiles) {
    std::string error;
    // The 49 pairs of minus and parenthesis make 98 levels, and an odd number of signs leaves -7,
    // or FFF9. L98 is 99 levels deep and the layout of 'U   ' adds the hundredth.
    const std::string source = "type 'T   ' { int16 a; }\nresource 'T   ' (1) " + Repeat("-(", 49) +
                               "7" + Repeat(")", 49) + "\n" + LayoutChain(98) +
                               "type 'U   ' { L98 l; }\nresource 'U   ' (1) 5\n";
    const auto compiler = CompileFiles({{"main.r", source}}, error);
    ASSERT_TRUE(compiler) << error;
    EXPECT_EQ(ToHex(compiler->Resources().at(0).data), "FFF9");
    EXPECT_EQ(ToHex(compiler->Resources().at(1).data), "05");
}

TEST(Limits, IncludesNestAtMost32Deep) {
    Files files;
    for (int i = 0; i < 1000; ++i)
        files["f" + std::to_string(i) + ".r"] = "include \"f" + std::to_string(i + 1) + ".r\";\n";
    files["main.r"] = "include \"f0.r\";\n";
    std::string error;
    ASSERT_FALSE(CompileFiles(files, error));
    // Counting from f0, f31 is the 32nd nested file, so its own include would be the 33rd.
    EXPECT_EQ(error.rfind("f31.r:1:1: error: include files are nested too deeply", 0), 0u) << error;

    files["f31.r"] = "const k = 1;\n";
    EXPECT_TRUE(CompileFiles(files, error)) << error;
}

TEST(Limits, AnIncludeNameWithANulIsRefused) {
    // The file a.r exists, so a name cut off at the NUL would be found and compile.
    const Files files = {{"main.r", "include \"a.r\\0zzz\";\n"}, {"a.r", "const k = 1;\n"}};
    std::string error;
    ASSERT_FALSE(CompileFiles(files, error));
    EXPECT_EQ(error.rfind("main.r:1:1: error: an include file name cannot hold \\0", 0), 0u)
        << error;
}
