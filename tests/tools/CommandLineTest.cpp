#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/tools/CompileHelpers.h"
#include "tools/rescomp/CommandLine.h"

using namespace rescomp_test;
namespace fs = std::filesystem;

namespace {

class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        const char* data = std::getenv("VELMORA_TEST_DATA");
        ASSERT_NE(data, nullptr);
        data_ = fs::path(data) / "tools";
        output_ =
            fs::temp_directory_path() /
            ("rescomp_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".DTA");
    }
    void TearDown() override { fs::remove(output_); }

    int Run(const std::string& source) {
        return rescomp::RunRescomp(
            {"-I", (data_ / "common").string(), "-o", output_.string(), (data_ / source).string()},
            errors_);
    }

    fs::path data_;
    fs::path output_;
    std::ostringstream errors_;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

TEST_F(CommandLine, WritesTheCompiledFile) {
    ASSERT_EQ(Run("good.r"), 0) << errors_.str();
    EXPECT_EQ(errors_.str(), "");
    const std::vector<ReadResource> resources = ReadResourceFile(ReadFile(output_));
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].type, "STR#");
    EXPECT_EQ(resources[0].id, 128);
    EXPECT_EQ(resources[0].name, "Greetings");
    EXPECT_EQ(resources[0].data, Hex("0002") + "\x05Hello\x07Goodbye");
}

TEST_F(CommandLine, AFaultNamesItsPlaceAndLeavesNoOutput) {
    std::ofstream(output_) << "stale";
    EXPECT_EQ(Run("bad.r"), 1);
    EXPECT_NE(errors_.str().find("bad.r:3:34: error: expected a text in quotes"), std::string::npos)
        << errors_.str();
    EXPECT_FALSE(fs::exists(output_));
    EXPECT_FALSE(fs::exists(output_.string() + ".tmp"));
}

TEST_F(CommandLine, UsageFaultsAnswerTwo) {
    EXPECT_EQ(rescomp::RunRescomp({"source.r"}, errors_), 2);
    EXPECT_EQ(rescomp::RunRescomp({"-o", "out.DTA"}, errors_), 2);
    EXPECT_EQ(rescomp::RunRescomp({"-x", "-o", "out.DTA", "source.r"}, errors_), 2);
    EXPECT_EQ(rescomp::RunRescomp({"-o"}, errors_), 2);
    EXPECT_NE(errors_.str().find("usage: rescomp"), std::string::npos);
}

TEST_F(CommandLine, AnUnreadableSourceIsAFault) {
    EXPECT_EQ(Run("no-such-file.r"), 1);
    EXPECT_NE(errors_.str().find("no-such-file.r: error: cannot read the file"), std::string::npos)
        << errors_.str();
}
