/*
 * Checks how include statements find their files, using sources held in memory. One shared set of
 * files covers the search order, the reading of each file once and the order of the results; the
 * other tests check the errors.
 */
#include <gtest/gtest.h>

#include "tests/support/tools/CompileHelpers.h"

using namespace rescomp_test;

namespace {

const Files kFiles = {
    {"main.r",
     "include \"types.r\";\n"
     "include \"types.r\";\n"  // a second include of a file is skipped
     "include \"lib/menus.r\";\n"
     "resource 'STR ' (1) \"main\"\n"},
    {"types.r", "type 'STR ' { pstring text; }\n"},
    // Beside the including file first: lib/types.r wins over inc/types.r for lib/menus.r.
    {"lib/menus.r",
     "include \"types.r\";\n"
     "include \"shared.r\";\n"
     "resource 'STR ' (2) \"menus\"\n"},
    {"lib/types.r", "type 'MENU' { int8 id; }\n"},
    {"inc/types.r", "type 'MENU' { int16 id; }\n"},
    {"inc/shared.r", "include \"../types.r\";\nresource 'MENU' (3) 7\n"},
};

}  // namespace

TEST(Includes, AreFoundBesideTheIncluderThenInTheFoldersAndReadOnce) {
    std::string error;
    const auto compiler = CompileFiles(kFiles, error, {"inc"});
    ASSERT_TRUE(compiler) << error;
    const auto& resources = compiler->Resources();
    ASSERT_EQ(resources.size(), 3u);
    // Declarations and resources follow the order in which the files were read.
    EXPECT_EQ(resources[0].type, "MENU");
    // One byte shows that MENU came from lib/types.r; the int16 in inc/types.r would give 0007.
    // The resource comes first because inc/shared.r is read before lib/menus.r reaches its own.
    EXPECT_EQ(ToHex(resources[0].data), "07");
    EXPECT_EQ(resources[1].data, "\x05menus");
    EXPECT_EQ(resources[2].data, "\x04main");
}

TEST(Includes, FaultsInsideAnIncludedFileNameThatFile) {
    Files files = kFiles;
    files["lib/menus.r"] = "include \"types.r\";\n\nresource 'MENU' (2) 300\n";
    std::string error;
    ASSERT_FALSE(CompileFiles(files, error, {"inc"}));
    EXPECT_EQ(error.rfind("lib/menus.r:3:21: error: 300 does not fit in 8 bits", 0), 0u) << error;
}

TEST(Includes, AMissingFileListsWhereItWasLookedFor) {
    std::string error;
    ASSERT_FALSE(CompileFiles({{"main.r", "include \"gone.r\";"}}, error, {"inc", "more"}));
    // The includer's folder is tried first, then the given folders in their order.
    EXPECT_NE(error.find("(looked for gone.r, inc/gone.r, more/gone.r)"), std::string::npos)
        << error;
}
