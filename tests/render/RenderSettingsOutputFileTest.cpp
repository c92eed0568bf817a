/*
 * Tests which output file paths a render settings record treats as confirmed, using a real folder
 * tree with links built under /tmp for each test. A block is written into a scene file in that
 * tree and read back through a file stream, so a stored path can be judged against the scene's
 * folder; a block read from memory has no such folder. A read has two results, checked separately:
 * the path the record then holds and its confirmed mark. The mark travels between records by
 * copying but is not part of the written text.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/streams/RFileStream.h"
#include "tests/render/RenderSettingsTestSupport.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;

// A scene folder with a subfolder, a dot folder and links, beside a folder elsewhere:
//   scenes/  out/  .hidden/  link.bmp -> ../elsewhere/pic.bmp  inlink.bmp -> out/pic.bmp
//            linkdir -> ../elsewhere  dangling.bmp -> ../elsewhere/none.bmp
//            out/pic.bmp
//   elsewhere/pic.bmp
class OutputFileTest : public RenderSettingsTest {
protected:
    void SetUp() override {
        RenderSettingsTest::SetUp();
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/velmora-output-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Resolves links in the temporary folder's own path, such as a /tmp that is itself a link,
        // so that later string comparisons against root_ hold.
        root_ = fs::canonical(pattern).string();
        fs::create_directories(Scenes() + "/out");
        fs::create_directories(Scenes() + "/.hidden");
        fs::create_directories(root_ + "/elsewhere");
        std::ofstream(root_ + "/elsewhere/pic.bmp") << "picture";
        std::ofstream(Scenes() + "/out/pic.bmp") << "picture";
        fs::create_symlink(root_ + "/elsewhere/pic.bmp", Scenes() + "/link.bmp");
        fs::create_symlink(Scenes() + "/out/pic.bmp", Scenes() + "/inlink.bmp");
        fs::create_symlink(root_ + "/elsewhere", Scenes() + "/linkdir");
        // The target is not created, so the link exists but leads nowhere.
        fs::create_symlink(root_ + "/elsewhere/none.bmp", Scenes() + "/dangling.bmp");
    }
    void TearDown() override {
        // remove_all deletes a link itself and does not follow it.
        fs::remove_all(root_);
        RenderSettingsTest::TearDown();
    }

    std::string Scenes() const { return root_ + "/scenes"; }

    // The record read from a scene file whose block holds the line.
    void ReadFromFile(TRenderSettings& settings, const std::string& line) {
        // The file lies in scenes/, which makes that the folder relative paths start from. The
        // temporary ofstream closes at the end of its statement, so the bytes are written out
        // before the RFileStream opens the file.
        const std::string path = Scenes() + "/scene.txt";
        std::ofstream(path, std::ios::binary) << "RSet {\r\n " << line << "\r\n}\r\n";
        RFileStream stream(path.c_str(), RStream::kReadable, 4096, nullptr);
        settings.ReadAfterToken(stream);
    }

    // "%" in a text stands for the test's root folder.
    std::string Expand(const std::string& text) const {
        std::string result;
        for (char c : text) result += c == '%' ? root_ : std::string(1, c);
        return result;
    }

    std::string root_;
};

// One stored line and its expected outcome; line and path both pass through Expand before use.
struct PathCase {
    const char* what;
    const char* line;  // as stored
    const char* path;  // as the record then holds it
    bool confirmed;
};

TEST_F(OutputFileTest, PathReadFromAFileIsKeptAndMarked) {
    // The stored string is kept even when the mark is refused: "out/../pic.bmp" keeps its "..",
    // and the mark depends on where the path leads. A file need not exist to be confirmed, but a
    // dangling link is refused. With a missing folder the file name moves beside the scene:
    // "%/gone/pic.bmp" becomes "%/scenes/pic.bmp". In "::elsewhere:pic.bmp" the second colon
    // climbs one folder.
    const PathCase cases[] = {
        {"relative inside", "Ofil \":out:pic.bmp\"", "%/scenes/out/pic.bmp", true},
        {"absolute inside", "Ofil \"%/scenes/pic.bmp\"", "%/scenes/pic.bmp", true},
        {"'..' staying inside", "Ofil \"%/scenes/out/../pic.bmp\"", "%/scenes/out/../pic.bmp",
         true},
        {"'..' out", "Ofil \"%/scenes/out/../../elsewhere/pic.bmp\"",
         "%/scenes/out/../../elsewhere/pic.bmp", false},
        {"relative climb out", "Ofil \"::elsewhere:pic.bmp\"", "%/elsewhere/pic.bmp", false},
        {"a link out", "Ofil \"%/scenes/link.bmp\"", "%/scenes/link.bmp", false},
        {"a link inside", "Ofil \"%/scenes/inlink.bmp\"", "%/scenes/inlink.bmp", true},
        {"a folder link out", "Ofil \"%/scenes/linkdir/pic.bmp\"", "%/scenes/linkdir/pic.bmp",
         false},
        {"a dangling link", "Ofil \"%/scenes/dangling.bmp\"", "%/scenes/dangling.bmp", false},
        {"elsewhere", "Ofil \"%/elsewhere/pic.bmp\"", "%/elsewhere/pic.bmp", false},
        {"a dot folder", "Ofil \"%/scenes/.hidden/pic.bmp\"", "%/scenes/.hidden/pic.bmp", false},
        {"a dot file", "Ofil \"%/scenes/.pic.bmp\"", "%/scenes/.pic.bmp", false},
        {"the folder itself", "Ofil \"%/scenes/.\"", "%/scenes/.", false},
        {"a missing folder", "Ofil \"%/gone/pic.bmp\"", "%/scenes/pic.bmp", true},
        {"a missing folder, dot file", "ofil \"%/gone/.pic.bmp\"", "%/scenes/.pic.bmp", false},
        {"old tag, absolute inside", "ofil \"%/scenes/out/pic.bmp\"", "%/scenes/out/pic.bmp", true},
        {"old tag, relative", "ofil \"pic.bmp\"", "pic.bmp", false},
        {"old tag, drive path", "ofil \"C:\\\\out\\\\pic.bmp\"", "C:\\out\\pic.bmp", false},
        {"empty", "Ofil \"\"", "", true},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record starts with an empty, confirmed path, so a false mark can come only from
        // this read.
        TRenderSettings settings;
        ReadFromFile(settings, Expand(c.line));
        EXPECT_EQ(std::string(settings.GetOutputFile().GetBuffer()), Expand(c.path));
        EXPECT_EQ(settings.IsOutputFileConfirmed(), c.confirmed);
    }
}

TEST_F(OutputFileTest, PathReadFromMemoryIsKeptUnconfirmed) {
    // The same first two paths read from a file end up confirmed, the second one after moving to
    // scenes/. From memory all three stay exactly as stored.
    for (const char* path : {"%/scenes/pic.bmp", "%/gone/pic.bmp", ":out:pic.bmp"}) {
        SCOPED_TRACE(path);
        TRenderSettings settings;
        ReadTagged(settings, "RSet { Ofil \"" + Expand(path) + "\" }");
        EXPECT_EQ(std::string(settings.GetOutputFile().GetBuffer()), Expand(path));
        EXPECT_FALSE(settings.IsOutputFileConfirmed());
    }
}

TEST_F(OutputFileTest, MarkTravelsWithCopiesButNotIntoFiles) {
    TRenderSettings read;
    ReadFromFile(read, Expand("Ofil \"%/elsewhere/pic.bmp\""));
    ASSERT_FALSE(read.IsOutputFileConfirmed());

    TRenderSettings copy;
    copy.CopyFrom(read);
    EXPECT_FALSE(copy.IsOutputFileConfirmed());

    TRenderSettings chosen;
    chosen.CopyFrom(read);
    // Setting the path confirms it, even though it is the same path that was refused when read.
    chosen.SetOutputFile(read.GetOutputFile());
    EXPECT_TRUE(chosen.IsOutputFileConfirmed());
    // Equal texts from a confirmed and an unconfirmed record show that the mark is not written.
    EXPECT_EQ(WrittenForScene(chosen, 4), WrittenForScene(read, 4));

    // A block without a path leaves the one the user chose as it was.
    ReadFromFile(chosen, "widt 100");
    EXPECT_TRUE(chosen.IsOutputFileConfirmed());

    // Confirms the path already held, without setting it again.
    copy.ConfirmOutputFile();
    EXPECT_TRUE(copy.IsOutputFileConfirmed());
}

TEST_F(OutputFileTest, FileWrittenBesideTheSceneComesBackConfirmed) {
    TRenderSettings settings;
    settings.SetOutputFile(RString255((Scenes() + "/out/pic.bmp").c_str()));
    const std::string path = Scenes() + "/written.txt";
    {
        // The inner block ends the stream's life before the file is opened for reading.
        RFileStream stream(path.c_str(), RStream::kWritable, 4096, nullptr);
        settings.WriteTo(stream);
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A path below the scene's folder is written relative to it, with colons, so the absolute path
    // given above must not appear here.
    EXPECT_NE(text.find("Ofil \":out:pic.bmp\""), std::string::npos) << text;

    TRenderSettings back;
    RFileStream stream(path.c_str(), RStream::kReadable, 4096, nullptr);
    back.ReadAfterToken(stream);
    EXPECT_EQ(std::string(back.GetOutputFile().GetBuffer()), Scenes() + "/out/pic.bmp");
    EXPECT_TRUE(back.IsOutputFileConfirmed());
}

}  // namespace
}  // namespace render_test
