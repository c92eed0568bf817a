/*
 * Tests when AVI support counts as loaded, by installing in-process video libraries with a chosen
 * library or entry left out. The factories for movies and writers depend on that state and return
 * null without it. The state is shared by the whole process, so each test installs what it needs
 * and TearDown puts the full set back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "images/avi/AVIMovie.h"
#include "images/avi/AVIMovieWriter.h"
#include "images/avi/AVIUnit.h"
#include "images/avi/VideoLibraries.h"
#include "tests/support/images/ImageTestSupport.h"
#include "winsys/control/InProcessModules.h"
#include "winsys/control/VideoLibraries.h"

namespace {

class VideoLibrariesTest : public test_support::ImageTest {
protected:
    void TearDown() override {
        UnloadVideoLibraries();
        InstallVideoLibraries();
        ImageTest::TearDown();
    }
};

TEST_F(VideoLibrariesTest, SupportNeedsBothLibrariesAndEveryEntry) {
    const struct {
        const char* missing;
        bool loaded;
    } cases[] = {
        {"", true},
        {"AVIFIL32.DLL", false},
        {"MSVFW32.DLL", false},
        {"AVIFileInit", false},
        {"AVIStreamRead", false},
        {"DrawDibDraw", false},
        {"ICSendMessage", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Loading does nothing while support is loaded, so the previous case has to be unloaded
        // before its libraries are replaced.
        UnloadVideoLibraries();
        InstallVideoLibraries(c.missing);
        LoadVideoLibraries();
        EXPECT_EQ(IsVideoSupportLoaded(), c.loaded);
        std::unique_ptr<TMovieReference> movie(NewAVIMovie());
        std::unique_ptr<TMovieWriter> writer(NewAVIMovieWriter());
        EXPECT_EQ(movie != nullptr, c.loaded);
        EXPECT_EQ(writer != nullptr, c.loaded);
        // Without support the movie is null and must not be called.
        if (c.loaded) {
            EXPECT_EQ(movie->GetFileType().GetTypeCode(), 0x41564900u);
        }
    }
}

TEST_F(VideoLibrariesTest, LoadingAgainDoesNothingUntilUnloaded) {
    InstallVideoLibraries();
    LoadVideoLibraries();
    const int lookups = InProcessLookups("AVIFIL32.DLL");
    // The comparison after the second load means something only if the first load really looked
    // the library up.
    EXPECT_GT(lookups, 0);
    LoadVideoLibraries();
    EXPECT_EQ(InProcessLookups("AVIFIL32.DLL"), lookups);
    UnloadVideoLibraries();
    EXPECT_FALSE(IsVideoSupportLoaded());
    // The factory follows the unload at once, and a later load brings support back.
    EXPECT_EQ(NewAVIMovie(), nullptr);
    LoadVideoLibraries();
    EXPECT_TRUE(IsVideoSupportLoaded());
}

}  // namespace
