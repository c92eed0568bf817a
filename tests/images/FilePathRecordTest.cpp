/*
 * Checks how images kept as paths to outside files find those files again, and how the paths are
 * written to and read from a scene. Each test works on real files in a temporary folder, while a
 * replaced reader logs the paths it is given and queued answers stand for the file dialog.
 * Persistent images are relocated by an explicit call, shared images while they are read. Failures
 * are turned into codes so that a table can hold them, with 1 for none. The reader log, the dialog
 * queue and the hooks are global, so they are reset before each table case or put back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileRequests.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/threads/CoThreads.h"
#include "images/FilePathRecord.h"
#include "images/PersistentImage.h"
#include "images/SharedImage.h"
#include "platform/PlatformHooks.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"
#include "tests/support/images/PixelTestSupport.h"
#include "winsys/control/FileDialogScript.h"

namespace {

// Every file the external reader was asked for; it loads the files whose name is given.
struct ReaderLog {
    std::vector<std::string> asked;
    std::string loads;
};
ReaderLog gReader;

// The answer depends on the path alone: with loads set to "png", any path containing these letters
// counts as loaded. The path is logged before the decision, so refused files appear in the log as
// well.
bool ReadIfNamed(TPersistentImage&, RFileSpec& file) {
    RString255 path;
    file.GetFullPath(path);
    gReader.asked.emplace_back(path.GetBuffer());
    return gReader.asked.back().find(gReader.loads) != std::string::npos;
}

std::string PromptText(int16_t list, int16_t item) {
    if (list == 5200) return item == 1 ? "Where is " : "?";
    return list == 9270 && item == 1 ? "ShaderLibraryLoader" : "";
}

// A scene folder with a map beside it and another map for the dialog to find.
class FilePathRecordTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        InstallPlatformHooks();
        TaggedText::ResetSettings(true);
        savedStrings_ = GetFoundationHooks().alerts.getIndexedString;
        GetFoundationHooks().alerts.getIndexedString = PromptText;
        // The process id in the name keeps test processes running at the same time out of each
        // other's folders.
        folder =
            std::filesystem::temp_directory_path() / ("velmora-paths-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "scenes");
        std::filesystem::create_directories(folder / "maps");
        // The content is no image data. ReadIfNamed never opens the file, so it only has to exist.
        std::ofstream(folder / "maps" / "a.png") << "map";
        std::ofstream(folder / "maps" / "b.png") << "map";
        gReader = {};
        SetExternalImageReader(ReadIfNamed);
    }
    void TearDown() override {
        SetExternalImageReader(nullptr);
        ClearFindCancel();
        // The hook outlives the fixture, so the function found in SetUp has to go back in.
        GetFoundationHooks().alerts.getIndexedString = savedStrings_;
        std::filesystem::remove_all(folder);
        ImageTest::TearDown();
    }

    std::string At(const std::string& name) const { return (folder / name).string(); }
    // File specifications answer the drive form.
    static std::string Win32Form(std::string path) {
        for (char& c : path)
            if (c == '/') c = '\\';
        return "C:" + path;
    }

    // A persistent image in storage mode 1 on its own cache, with the record's paths.
    TPersistentImage* NewExternal(const std::string& working, const std::string& absolute) {
        auto* image = new TPersistentImage;
        image->SetCache(NewCache(4096));
        image->SetStorageMode(1, working.c_str());
        // ReadTag parses the value as it stands in a scene file, so the path needs its quotes. The
        // working path, by contrast, goes in through SetStorageMode, which lets a test set the two
        // apart.
        std::string text = "\"" + absolute + "\"";
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        image->GetPathRecord()->ReadTag(FourCharCode("Apth"), stream);
        return image;
    }

    std::filesystem::path folder;

private:
    std::string (*savedStrings_)(int16_t, int16_t) = nullptr;
};

TEST_F(FilePathRecordTest, RelocatingFindsTheFileOrAsksForIt) {
    struct Case {
        const char* name;
        std::string working;
        std::string absolute;
        std::optional<FileDialogAnswer> answer;
        bool skipAll;
        // A cancelled dialog raises a failure whose code is 0, so 0 cannot stand for success here.
        int32_t code;        // 1 when none is raised
        std::string loaded;  // what the reader was last asked for
        bool resolved;
        int dialogs;
    } cases[] = {
        {"working path",
         At("maps/a.png"),
         At("gone/a.png"),
         {},
         false,
         1,
         At("maps/a.png"),
         true,
         0},
        {"absolute fallback",
         At("gone/a.png"),
         At("maps/a.png"),
         {},
         false,
         1,
         At("maps/a.png"),
         true,
         0},
        {"chosen", At("gone/a.png"), At("lost/a.png"),
         FileDialogAnswer{false, "C:" + At("maps/b.png"), 0, {}, {}}, false, 1, At("maps/b.png"), true, 1},
        {"skipped", At("gone/a.png"), At("lost/a.png"), {}, true, 1, "", false, 0},
        {"cancelled", At("gone/a.png"), At("lost/a.png"), FileDialogAnswer{true, "", 0, {}, {}}, false, 0,
         "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFileDialogs();
        // The skip-all choice lasts beyond one image. Without this call the "cancelled" case,
        // which follows "skipped", would not get the dialog it expects.
        ClearFindCancel();
        if (c.skipAll) SetFindSkipAll();
        if (c.answer) QueueFileDialogAnswer(*c.answer);
        // The log starts empty and every png is accepted, so a request for the missing gone/a.png
        // would succeed too. That the last request is maps/a.png therefore shows that the choice
        // goes by which file exists.
        gReader = {{}, "png"};
        TPersistentImage* image = NewExternal(c.working, c.absolute);
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { image->GetPathRecord()->Relocate(*image); });
        EXPECT_EQ(failure ? failure->code : 1, c.code);
        EXPECT_EQ(image->GetPathRecord()->IsResolved(), c.resolved);
        EXPECT_EQ(CountFileDialogsShown(), c.dialogs);
        if (!c.loaded.empty()) {
            ASSERT_FALSE(gReader.asked.empty());
            EXPECT_EQ(gReader.asked.back(), Win32Form(c.loaded));
            EXPECT_EQ(image->GetStorageMode(), 1);
        }
        // Only "skipped" gets here: giving up raises nothing, yet the record stays unresolved.
        if (c.code == 1 && !c.resolved) {
            // Given up: a small blank image stands in.
            EXPECT_EQ(image->GetWidth(), 128);
            EXPECT_EQ(image->GetDepth(), 1);
        }
        if (c.dialogs > 0) {
            // The dialog is offered the bare name of the missing file, without its folders.
            EXPECT_EQ(GetLastFileDialogRequest().initialFile, "a.png");
        }
        // Once resolved, nothing happens again.
        const size_t asked = gReader.asked.size();
        // Unresolved cases make no second call, as that could ask again; for them the comparison
        // below holds by itself.
        if (c.resolved) image->GetPathRecord()->Relocate(*image);
        EXPECT_EQ(gReader.asked.size(), asked);
    }
}

// Carries the image into the co-thread and the outcome back. It lives on the test's stack, so the
// co-threads must be shut down before the test returns.
struct WorkerRun {
    TPersistentImage* image;
    int32_t code = 1;
    bool done = false;
};

TEST_F(FilePathRecordTest, TheQueueWorkerFailsWithoutAsking) {
    TPersistentImage* image = NewExternal(At("gone/a.png"), At("lost/a.png"));
    WorkerRun run{image};
    InitCoThreads();
    // The thread runs under the queue worker's name. Its paths are the missing ones for which the
    // relocating test shows a dialog, but here the search has to end in a failure. The lambda
    // captures nothing because the thread takes a plain function and one pointer.
    CreateCoThread(
        kQueueWorkerName, nullptr, 0,
        [](int32_t, void* argument) {
            auto* job = static_cast<WorkerRun*>(argument);
            // The failure is caught inside the co-thread, where it is raised, and only its code
            // crosses over to the test.
            std::optional<CaughtFailure> failure =
                CatchFailure([&] { job->image->GetPathRecord()->Relocate(*job->image); });
            job->code = failure ? failure->code : 1;
            job->done = true;
        },
        &run, nullptr, 0);
    // The number of turns is limited, so a worker that never ends fails the test instead of
    // hanging it.
    for (int i = 0; i < 5 && !run.done; ++i) YieldCurrentCoThread(0);
    ShutdownCoThreads();
    EXPECT_TRUE(run.done);
    // The code is 16 bits wide.
    EXPECT_EQ(run.code, static_cast<int16_t>(35522));
    EXPECT_EQ(CountFileDialogsShown(), 0);
}

TEST_F(FilePathRecordTest, PathsAreStoredRelativeToTheSceneFile) {
    const std::string scene = At("scenes/s.scn");
    {
        // The stream lives only in this block, so the scene file is closed before it is read back
        // below.
        auto* image = new TPersistentImage;
        image->SetCache(NewCache(4096));
        image->SetStorageMode(1, At("maps/a.png").c_str());
        RFileStream stream(scene.c_str(), RStream::kReadable | RStream::kWritable, 1024, nullptr);
        image->WriteTo(stream);
    }
    // Binary mode keeps the line ends as written, because the text is used again as input for the
    // first case.
    std::ifstream in(scene, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("stor 1"), std::string::npos);
    EXPECT_NE(text.find("Apth \"" + At("maps/a.png") + "\""), std::string::npos);
    // The relative form separates folders by colons. The first colon marks the path as relative
    // and the second climbs from scenes to its parent, from where maps:a.png leads down to the
    // file.
    EXPECT_NE(text.find("Rpth \"::maps:a.png\""), std::string::npos);
    EXPECT_EQ(text.find("w "), std::string::npos);

    struct Case {
        std::string fields;
        int32_t code;
        std::string working;
    } cases[] = {
        {text.substr(text.find('{')), 1, At("maps/a.png")},
        // Climbing out of the scene's folders is refused.
        {"{\r\n stor 1\r\n Rpth \"::::::::::etc:passwd\"\r\n}\r\n", -36, ""},
    };
    for (const Case& c : cases) {
        std::ofstream(scene, std::ios::binary | std::ios::trunc) << "PImg " << c.fields;
        auto* image = new TPersistentImage;
        image->SetCache(NewCache(4096));
        RFileStream stream(scene.c_str(), RStream::kReadable, 1024, nullptr);
        std::optional<CaughtFailure> failure = CatchFailure([&] { image->ReadAfterToken(stream); });
        // The first case feeds back the block just written and must arrive at the same absolute
        // path. The second fails with -36, but "stor 1" was read before the path, so the record
        // and the storage mode are already there while the path is still empty.
        EXPECT_EQ(failure ? failure->code : 1, c.code) << c.fields;
        ASSERT_NE(image->GetPathRecord(), nullptr);
        EXPECT_EQ(std::string(image->GetPathRecord()->GetPath().GetBuffer()), c.working);
        EXPECT_EQ(image->GetStorageMode(), 1);
    }
}

}  // namespace

namespace {

void* gUnregistered = nullptr;
// Takes the place of the scene's unregister hook and only remembers the key, which shows both
// whether and for which image it was called.
void NoteUnregistered(void* key) {
    gUnregistered = key;
}

TEST_F(FilePathRecordTest, SharedImagesLoadTheirFileAndGoWithTheirLastUser) {
    struct Case {
        const char* name;
        std::string absolute;
        std::optional<FileDialogAnswer> answer;
        int32_t code;
        bool loaded;
    } cases[] = {
        {"found", At("maps/a.png"), {}, 1, true},
        {"cancelled", At("lost/a.png"), FileDialogAnswer{true, "", 0, {}, {}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFileDialogs();
        if (c.answer) QueueFileDialogAnswer(*c.answer);
        gReader = {{}, "png"};
        auto* image = new TSharedImage;
        image->SetCache(NewCache(4096));
        // A memory stream names paths as they stand.
        std::string text =
            "{\r\n stor 1\r\n Apth \"" + c.absolute + "\"\r\n Rpth \"" + c.absolute + "\"\r\n}\r\n";
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        // Reading is enough to load a shared image; no separate call to Relocate is made. When the
        // dialog is cancelled the failure leaves ReadFrom, and the image is left as the small
        // blank one.
        std::optional<CaughtFailure> failure = CatchFailure([&] { image->ReadFrom(stream); });
        EXPECT_EQ(failure ? failure->code : 1, c.code);
        EXPECT_EQ(image->IsLoaded(), c.loaded);
        EXPECT_EQ(image->GetPathRecord()->IsResolved(), c.loaded);
        if (!c.loaded) {
            EXPECT_EQ(image->GetWidth(), 128);
            EXPECT_EQ(image->GetDepth(), 1);
        }
    }

    // The copy keeps the storage mode and the path; the last user takes the image along.
    auto* shared = new TSharedImage;
    shared->SetCache(NewCache(4096));
    shared->Allocate(8, 8, 8);
    shared->SetStorageMode(1, At("maps/a.png").c_str());
    // The copy belongs to the test, whereas the original is released through its users below.
    std::unique_ptr<RObject> copy(shared->Clone());
    auto* twin = dynamic_cast<TSharedImage*>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetStorageMode(), 1);
    EXPECT_EQ(std::string(twin->GetPathRecord()->GetPath().GetBuffer()), At("maps/a.png"));
    auto saved = GetFoundationHooks().scene.unregisterFileRef;
    GetFoundationHooks().scene.unregisterFileRef = NoteUnregistered;
    int first = 0;
    int second = 0;
    shared->AddUser(&first);
    shared->AddUser(&second);
    DetachImageUser(shared, &first);
    EXPECT_EQ(gUnregistered, nullptr);
    // The key is fetched while the image still has a user. After the next call the image is gone
    // and must not be touched.
    void* key = shared->GetRegistrationKey();
    DetachImageUser(shared, &second);
    EXPECT_EQ(gUnregistered, key);
    // Detaching from no image at all has to be accepted.
    DetachImageUser(nullptr, &second);
    // TearDown puts back only the string hook, so this one is restored here.
    GetFoundationHooks().scene.unregisterFileRef = saved;
}

}  // namespace
