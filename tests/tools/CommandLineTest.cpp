/*
 * Runs the resource compiler's command line inside the test process and checks its status, its
 * error text and what it leaves on disk. The statuses expected are 0 for success, 1 for a fault in
 * a source or output, and 2 for wrong usage. The fixture needs VELMORA_TEST_DATA to name the test
 * data folder and gives each test an empty scratch folder. Messages gather in errors_, and
 * ScratchNames shows whether a temporary file was left beside the output.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/tools/CompileHelpers.h"
#include "tools/rescomp/CommandLine.h"

using namespace rescomp_test;
namespace fs = std::filesystem;

namespace {

// Each test writes into a scratch folder of its own, named after the process as well, so
// that runs of the same test at once do not meet.
class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        const char* data = std::getenv("VELMORA_TEST_DATA");
        // A failed ASSERT here makes gtest skip the test body, so no test runs with an unset data
        // folder.
        ASSERT_NE(data, nullptr);
        data_ = fs::path(data) / "tools";
        scratch_ = fs::temp_directory_path() /
                   ("rescomp_test_" + std::to_string(getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left this folder behind; its files would
        // upset the ScratchNames checks.
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        output_ = scratch_ / "out.DTA";
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // errors_ is not cleared between calls, so a test that runs the compiler twice sees both sets
    // of messages.
    int Run(const fs::path& source, const fs::path& output) {
        return rescomp::RunRescomp(
            {"-I", (data_ / "common").string(), "-o", output.string(), source.string()}, errors_);
    }
    int Run(const std::string& source) { return Run(data_ / source, output_); }

    // The names in the scratch folder, so that a test sees any file left behind.
    std::set<std::string> ScratchNames() const {
        // A set, because directory iteration has no fixed order.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch_))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path data_;
    fs::path scratch_;
    fs::path output_;
    std::ostringstream errors_;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // test goes on.
    std::ofstream(path, std::ios::binary) << bytes;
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
    // A 16-bit count of 2, then each string behind its length byte, 5 and 7.
    EXPECT_EQ(resources[0].data, Hex("0002") + "\x05Hello\x07Goodbye");
    EXPECT_EQ(ScratchNames(), std::set<std::string>{"out.DTA"});
}

TEST_F(CommandLine, AFaultNamesItsPlaceAndLeavesTheOutputAsItWas) {
    WriteFile(output_, "earlier");
    EXPECT_EQ(Run("bad.r"), 1);
    EXPECT_NE(errors_.str().find("bad.r:3:34: error: expected a text in quotes"), std::string::npos)
        << errors_.str();
    EXPECT_EQ(ReadFile(output_), "earlier");
    EXPECT_EQ(ScratchNames(), std::set<std::string>{"out.DTA"});
}

// Opening the output for writing before the source is compiled would empty the source, so the copy
// is compared with the original byte for byte.
TEST_F(CommandLine, ASourceNamedAsItsOwnOutputSurvivesAFault) {
    const fs::path source = scratch_ / "bad.r";
    fs::copy_file(data_ / "bad.r", source);
    EXPECT_EQ(Run(source, source), 1);
    EXPECT_EQ(ReadFile(source), ReadFile(data_ / "bad.r"));
    EXPECT_EQ(ScratchNames(), std::set<std::string>{"bad.r"});
}

TEST_F(CommandLine, AFolderNamedAsOutputIsKept) {
    // bad.r fails while compiling; good.r compiles and fails only when the result is to replace
    // the folder. The folder is empty, so a plain remove of that path could delete it.
    for (const char* source : {"bad.r", "good.r"}) {
        fs::remove_all(output_);
        fs::create_directory(output_);
        EXPECT_EQ(Run(source), 1) << source;
        EXPECT_TRUE(fs::is_directory(output_)) << source;
        EXPECT_EQ(ScratchNames(), std::set<std::string>{"out.DTA"}) << source;
    }
    // Checked after the loop because errors_ holds the messages of both runs.
    EXPECT_NE(errors_.str().find("out.DTA: error: cannot replace the file"), std::string::npos)
        << errors_.str();
}

TEST_F(CommandLine, ALinkPlantedBesideTheOutputIsNotFollowed) {
    const fs::path victim = scratch_ / "victim";
    WriteFile(victim, "precious");
    // The first name the compiler tries for its new file.
    const fs::path planted = scratch_ / (".out.DTA.saving-" + std::to_string(getpid()) + "-0");
    fs::create_symlink(victim, planted);
    ASSERT_EQ(Run("good.r"), 0) << errors_.str();
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(ReadResourceFile(ReadFile(output_)).size(), 1u);
    // The link is still there: the compiler neither wrote through it nor deleted it, but took
    // another name.
    EXPECT_TRUE(fs::is_symlink(planted));
}

TEST_F(CommandLine, AReplacedOutputKeepsItsMode) {
    WriteFile(output_, "earlier");
    // Mode 640, which differs from the 644 a new file gets under the common umask of 022.
    fs::permissions(output_, fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read);
    ASSERT_EQ(Run("good.r"), 0) << errors_.str();
    EXPECT_EQ(fs::status(output_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ScratchNames(), std::set<std::string>{"out.DTA"});
}

TEST_F(CommandLine, AFileReachedThroughALinkBackIsReadOnce) {
    // Read twice, the file would define k twice; read under every name the link makes,
    // it would include itself without end.
    const fs::path source = scratch_ / "loop.r";
    WriteFile(source, "include \"again/loop.r\";\ninclude \"again/again/loop.r\";\nconst k = 1;\n");
    // "." is resolved from the folder holding the link, so again/loop.r and again/again/loop.r
    // both lead back to loop.r.
    fs::create_directory_symlink(".", scratch_ / "again");
    EXPECT_EQ(Run(source, output_), 0) << errors_.str();
}

// In turn: no output, no source, an unknown option, and an option without its value.
TEST_F(CommandLine, UsageFaultsAnswerTwo) {
    EXPECT_EQ(rescomp::RunRescomp({"source.r"}, errors_), 2);
    EXPECT_EQ(rescomp::RunRescomp({"-o", "out.DTA"}, errors_), 2);
    EXPECT_EQ(rescomp::RunRescomp({"-x", "-o", "out.DTA", "source.r"}, errors_), 2);
    EXPECT_EQ(rescomp::RunRescomp({"-o"}, errors_), 2);
    EXPECT_NE(errors_.str().find("usage: rescomp"), std::string::npos);
}

TEST_F(CommandLine, AnUnreadableSourceIsAFault) {
    // The command line itself is well formed, so the status is 1 and not 2.
    EXPECT_EQ(Run("no-such-file.r"), 1);
    EXPECT_NE(errors_.str().find("no-such-file.r: error: cannot read the file"), std::string::npos)
        << errors_.str();
}
