/*
 * Checks that image preferences survive being written as text lines and read back, that damaged
 * text or unusable scratch drives lead to fallbacks, and that the dialog applies or drops its
 * edits. Plain tests build preference text, feed it through a memory stream and look at the
 * resulting fields or raised code. Dialog tests install a script in place of the modal run: the
 * script works the controls and returns the identifier that closes the dialog, and the application
 * then validates and applies the result. The script and its run counter are static, so each test
 * starts by resetting them in SetUp. The last test removes the script and drives the real modal
 * loop with queued input instead.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileRequests.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "framework/application/PreferencesLocation.h"
#include "framework/controls/RControl.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RCheckBox.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "images/app/ImagePreferences.h"
#include "images/app/ImagePreferencesDialog.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/files/Win32Volumes.h"
#include "tests/images/app/ImageApplicationTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "winsys/control/FileMappings.h"

namespace {

using image_app_test::ImageApplicationTest;
using test_support::ScriptedDialogApplication;

// The stream position after writing is the text's length, as the bytes are not treated as a
// terminated string. Detaching hands the buffer to this function, so it is copied into the result
// and then released with FreeMemory.
std::string Written(TImageApplication& application) {
    RMemoryStream stream;
    application.WritePreferences(stream);
    const int32_t length = stream.GetPosition();
    uint8_t* bytes = stream.DetachBuffer();
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    FreeMemory(bytes);
    return text;
}

// The image part of a preference text: everything from its first key on.
std::string ImagePart(const std::string& text) {
    // A missing key gives an empty string, so the caller's comparison fails normally; substr with
    // npos would throw instead.
    const size_t at = text.find("IMPlugPath=");
    return at == std::string::npos ? "" : text.substr(at);
}

// Returns the code raised while reading, or 0 when the text was accepted. The text is taken by
// value because the stream wants a writable buffer, and this copy outlives the stream.
int16_t ReadInto(ImagePreferences& preferences, std::string text, bool naming = false) {
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    return RaisedCode([&] { ReadImagePreferences(stream, preferences, naming); });
}

// Builds a valid image part with the keys in the order the reader expects. The interval line
// appears only with batch saving on, giving nine lines instead of eight. The dithering word goes
// in exactly as passed, so a caller can supply its own quotes.
std::string Lines(bool batch, const std::string& dithering = "false") {
    std::string text =
        "IMPlugPath= \"C:\\plug\\\"\r\nIMScratchPath= \"C:\\tmp\\\"\r\n"
        "IMPrefix= \"new \"\r\nIMSuffix= \"\"\r\n";
    text += batch ? "IMSaveBatchQ= true\r\nIMSaveBatchQTime= 45\r\n" : "IMSaveBatchQ= false\r\n";
    return text + "IMDithering= " + dithering +
           "\r\nIMAdaptivePalette= false\r\nIMHierarchical= true\r\n";
}

// Adds one fixed and one removable drive to the application fixture, so that scratch paths can be
// tried on both kinds. Any other letter, such as Q, stands for a missing drive.
class ImagePreferencesTest : public ImageApplicationTest {
protected:
    void SetUp() override {
        ImageApplicationTest::SetUp();
        ::mkdir(Path("d").c_str(), 0700);
        ::mkdir(Path("e").c_str(), 0700);
        // Both drives are backed by the directories just made, so paths on them lead to real
        // folders inside the test's own area.
        ASSERT_TRUE(MapDrive('D', Path("d").c_str(), DRIVE_FIXED));
        ASSERT_TRUE(MapDrive('E', Path("e").c_str(), DRIVE_REMOVABLE));
    }
    // Expected values come from this lookup rather than a literal, because the folder depends on
    // the drives and environment of the machine running the test.
    static std::string FirstFixedTempFolder() {
        RString255 folder;
        EXPECT_TRUE(GetFirstFixedDriveTempFolder(folder));
        return folder.GetBuffer();
    }
};

// Writes distinctive values, compares the exact text, then loads that text into a second
// application and writes it again. Equal text at the end shows that each written value was also
// read.
TEST_F(ImagePreferencesTest, TheNineKeysFollowTheFrameworksAndReadBack) {
    TImageApplication& application = MakeApplication();
    ImagePreferences& written = application.GetPreferences();
    written.plugInPath.AssignNulTerminated("C:\\plug\\");
    written.scratchPath.AssignNulTerminated("D:\\scratch\\");
    written.prefix.AssignNulTerminated("new ");
    written.suffix.AssignNulTerminated(" copy");
    written.batchSaveInterval = 45;
    written.dithering = 1;
    written.hierarchicalMenus = 1;
    const std::string text = Written(application);
    // If the framework's key were missing, find would return npos, the largest possible value, and
    // the comparison would fail as it should.
    EXPECT_LT(text.find("ShowToolTips="), text.find("IMPlugPath="));
    EXPECT_EQ(ImagePart(text),
              "IMPlugPath= \"C:\\plug\\\"\r\nIMScratchPath= \"D:\\scratch\\\"\r\n"
              "IMPrefix= \"new \"\r\nIMSuffix= \" copy\"\r\nIMSaveBatchQ= true\r\n"
              "IMSaveBatchQTime= 45\r\nIMDithering= true\r\nIMAdaptivePalette= false\r\n"
              "IMHierarchical= true\r\n");

    // Ends the first application before the second is made. The references application and written
    // point into it and must not be used after this line.
    application_.reset();
    TImageApplication& again = MakeApplication();
    // The stream needs a writable buffer, so it gets a copy and text stays untouched for the final
    // comparison.
    std::string copy = text;
    RMemoryStream stream(copy.data(), static_cast<int32_t>(copy.size()), RStream::kReadable);
    again.ReadPreferences(stream);
    EXPECT_EQ(Written(again), text);
}

// The interval line depends on the batch flag in both directions: it is not written when the flag
// is off, and the reader does not expect it then.
TEST_F(ImagePreferencesTest, WithoutBatchSavingThereIsNoIntervalLine) {
    ImagePreferences preferences;
    preferences.saveBatchQueue = 0;
    RMemoryStream stream;
    WriteImagePreferences(stream, preferences);
    const int32_t length = stream.GetPosition();
    uint8_t* bytes = stream.DetachBuffer();
    const std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    FreeMemory(bytes);
    EXPECT_EQ(text.find("IMSaveBatchQTime"), std::string::npos) << text;

    ImagePreferences read;
    // 77 is a marker that the text does not contain. Reading without the interval line must leave
    // it in place, and reading with the line must replace it by 45.
    read.batchSaveInterval = 77;
    EXPECT_EQ(ReadInto(read, Lines(false)), 0);
    EXPECT_EQ(read.saveBatchQueue, 0);
    EXPECT_EQ(read.batchSaveInterval, 77);
    EXPECT_EQ(ReadInto(read, Lines(true)), 0);
    EXPECT_EQ(read.batchSaveInterval, 45);
}

// The word is compared with exact case, and quotes around it make no difference. Any other word in
// the table is no error: the read still returns 0 and the setting is simply off.
TEST_F(ImagePreferencesTest, OnlyTrueCountsAndExtensionNamingEmptiesTheTitles) {
    const struct {
        const char* word;
        uint8_t dithering;
    } cases[] = {{"true", 1}, {"\"true\"", 1}, {"True", 0}, {"TRUE", 0}, {"1", 0}, {"yes", 0}};
    for (const auto& c : cases) {
        ImagePreferences read;
        ASSERT_EQ(ReadInto(read, Lines(true, c.word)), 0) << c.word;
        EXPECT_EQ(read.dithering, c.dithering) << c.word;
        // Fields on either side of the changed word must still be right, which shows that an odd
        // word does not put the reader out of step with the following lines.
        EXPECT_EQ(read.hierarchicalMenus, 1);
        EXPECT_STREQ(read.prefix.GetBuffer(), "new ");
    }
    ImagePreferences named;
    // The text still contains the prefix "new ", so the empty result comes from the naming
    // argument and not from the input.
    ASSERT_EQ(ReadInto(named, Lines(true), true), 0);
    EXPECT_STREQ(named.prefix.GetBuffer(), "");
}

TEST_F(ImagePreferencesTest, AnyOtherKeyMakesTheFileUnreadable) {
    // One key from the start, one that is present only with batch saving, and one from the end.
    // Lines(true) is needed so that the interval key can be found.
    for (const char* key : {"IMPlugPath=", "IMSaveBatchQTime=", "IMHierarchical="}) {
        std::string text = Lines(true);
        const size_t at = text.find(key);
        // Flipping bit 0x20 of the letter after "IM" changes only its case: "IMPlugPath=" becomes
        // "IMplugPath=". That is enough for the key to be refused.
        text[at + 2] = static_cast<char>(text[at + 2] ^ 0x20);  // one letter's case
        ImagePreferences read;
        EXPECT_EQ(ReadInto(read, text), kFailGeneral) << text;
    }
    ImagePreferences cut;
    // The first two lines take 24 and 26 characters, so 60 characters end right after "IMPrefix= "
    // and the value is missing. Only some failure is required here, not a particular code.
    EXPECT_NE(ReadInto(cut, Lines(true).substr(0, 60)), 0);
}

// A bad key late in the file must discard the good values before it too, and the rejected text
// must be kept unchanged beside the original name.
TEST_F(ImagePreferencesTest, AnUnreadableFileGivesTheDialogsDefaultsAndStaysAsBackup) {
    const std::string config = Path("config");
    ::mkdir(config.c_str(), 0700);
    // Moves the configuration folder into the test's own directory. This has to happen before the
    // preferences file is located, or the test would work on the user's real folder.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    GetUISettings().iniPreferences = 1;

    TImageApplication& writer = MakeApplication();
    // These values differ from the defaults expected further down, so a value that slipped through
    // from the file would be noticed.
    writer.GetPreferences().dithering = 0;
    writer.GetPreferences().hierarchicalMenus = 0;
    writer.GetPreferences().prefix.AssignNulTerminated("kept ");
    std::string text = Written(writer);
    // Both spellings are 12 characters long, so only the key itself changes. The prefix line
    // stands before it and is still valid, which makes the empty prefix expected later a sign that
    // earlier values are dropped as well.
    text.replace(text.find("IMDithering="), 12, "IMDitherung=");
    application_.reset();

    std::unique_ptr<RFileSpec> file(NewPreferencesFileSpec());
    ASSERT_NE(file, nullptr);
    std::string posix;
    ASSERT_TRUE(PlatformOpenablePath(*file, &posix));
    // The stream below is opened and closed within its own braces, so the text is completely on
    // disk before the second application reads it.
    std::filesystem::create_directories(std::filesystem::path(posix).parent_path());
    { std::ofstream(posix, std::ios::binary) << text; }

    TImageApplication& reader = MakeApplication();
    reader.InitApplication(FourCharCode("TEXT"), FourCharCode("KVRE"));
    reader.LoadPreferences();
    const ImagePreferences& read = reader.GetPreferences();
    EXPECT_EQ(read.dithering, 1);  // the check boxes of the dialog's template
    EXPECT_EQ(read.adaptivePalette, 0);
    EXPECT_EQ(read.hierarchicalMenus, 1);
    EXPECT_STREQ(read.prefix.GetBuffer(), "");
    EXPECT_EQ(std::string(read.scratchPath.GetBuffer()), FirstFixedTempFolder());
    // The backup takes the full file name with ".bak" appended and must match the damaged text
    // byte for byte.
    std::ifstream backup(posix + ".bak", std::ios::binary);
    std::stringstream kept;
    kept << backup.rdbuf();
    EXPECT_EQ(kept.str(), text);
    unsetenv("XDG_CONFIG_HOME");
}

// Checks the validation alone first, then as part of reading a whole preference file.
TEST_F(ImagePreferencesTest, AScratchPathOffTheFixedDrivesMovesToTheFirstOnesTempFolder) {
    const std::string first = FirstFixedTempFolder();
    const struct {
        const char* path;
        std::string validated;
    } cases[] = {
        {"D:\\scratch\\", "D:\\scratch\\"},
        {"d:\\scratch\\", "d:\\scratch\\"},
        {"E:\\scratch\\", first},  // removable
        {"Q:\\scratch\\", first},  // no drive at all
    };
    for (const auto& c : cases) {
        // ValidateScratchPath changes its argument in place. An accepted path keeps its spelling,
        // including the lower-case drive letter.
        RString255 path(c.path);
        ValidateScratchPath(path);
        EXPECT_EQ(std::string(path.GetBuffer()), c.validated) << c.path;
    }
    std::string text = Lines(true);
    // Replaces the seven characters of the scratch path with a path on the removable drive.
    text.replace(text.find("C:\\tmp\\"), 7, "E:\\tmp\\");
    TImageApplication& application = MakeApplication();
    // A valid path set beforehand tells two outcomes apart: the result must be the first fixed
    // drive's folder, not the old value left standing.
    application.GetPreferences().scratchPath.AssignNulTerminated("D:\\before\\");
    const std::string framework = Written(application);
    // The reader takes the framework's lines before the image lines, so a genuine framework part
    // is joined to the altered image part.
    std::string whole = framework.substr(0, framework.find("IMPlugPath=")) + text;
    RMemoryStream stream(whole.data(), static_cast<int32_t>(whole.size()), RStream::kReadable);
    application.ReadPreferences(stream);
    EXPECT_EQ(std::string(application.GetPreferences().scratchPath.GetBuffer()), first);
}

// The dialog, answered by a script that works its controls as a user would.
class PreferencesDialog : public ImagePreferencesTest {
protected:
    // The chooser looks at chosenFolder_ only when it runs, so a test may still change the folder
    // after this set-up.
    void SetUp() override {
        ImagePreferencesTest::SetUp();
        InstallBuiltIn("BmpFormat.so");
        Install("MenuSample.so", "chosen");
        chosenFolder_ = Win("chosen");
        SetPlugInFolderChooserMaker([]() -> RFolderChooser* { return new TestChooser; });
        runs_ = 0;
        script_ = nullptr;
    }
    // Both hooks are global and outlive the fixture, so they are cleared before the base tears
    // down; otherwise a later test could run this one's script.
    void TearDown() override {
        SetPlugInFolderChooserMaker(nullptr);
        SetPreferencesDialogRunner(nullptr);
        ImagePreferencesTest::TearDown();
    }

    // Answers at once with chosenFolder_, without showing anything.
    class TestChooser final : public RFolderChooser {
    public:
        void Run() override {
            folderPath_.AssignNulTerminated(chosenFolder_.c_str());
            chosen_ = 1;
        }
    };

    using Script = uint32_t (*)(RWindow& dialog, int32_t run);
    // Runs the dialog with the script in place of its modal loop. The first run is number 1, and a
    // refused OK runs the script again with the next number. The counter is not reset here, so a
    // test that calls Edit repeatedly and checks the count must zero it in between.
    // StartApplication must come first.
    TImageApplication& Edit(Script script) {
        script_ = script;
        SetPreferencesDialogRunner([](RWindow& dialog) { return script_(dialog, ++runs_); });
        TImageApplication& application = *application_;
        application.EditPreferences();
        return application;
    }

    // The parameter type demands exactly four characters plus the terminator, which is why short
    // identifiers are padded, as in "ok  ". The result is null when the view is absent or of
    // another type, and TextOf and SetTextOf rely on that to tell the pop-up from a text field.
    template <typename View>
    static View* Find(RView& root, const char (&id)[5]) {
        return dynamic_cast<View*>(root.FindSubview(FourCharCode(id)));
    }
    // A field's text; for the drive pop-up the chosen item's.
    static std::string TextOf(RView& root, const char (&id)[5]) {
        RString255 text;
        if (auto* popup = Find<RPopupView>(root, id))
            popup->GetItemText(popup->GetCurrentItem(), &text);
        else
            Find<RStaticText>(root, id)->GetText(&text);
        return text.GetBuffer();
    }
    // Sets a field's text; in the drive pop-up chooses the item of that text.
    static void SetTextOf(RView& root, const char (&id)[5], const char* text) {
        if (auto* popup = Find<RPopupView>(root, id)) {
            // Pop-up items are numbered from 1. Running out of items is reported as a failure, so
            // a misspelt drive cannot pass as the earlier choice.
            for (int16_t item = 1; item <= popup->GetItemCount(); ++item)
                if (TextOfItem(*popup, item) == text) return popup->SetShortValue(item, false);
            ADD_FAILURE() << "no item " << text;
            return;
        }
        Find<RStaticText>(root, id)->SetText(RString255(text), false);
    }
    static std::string TextOfItem(const RPopupView& popup, int16_t item) {
        RString255 text;
        popup.GetItemText(item, &text);
        return text.GetBuffer();
    }
    // Hands the event straight to the control as its own source, with no mouse input or event
    // loop. The identifier must belong to an existing view.
    static void Press(RView& root, const char (&id)[5], int32_t event) {
        RView* view = root.FindSubview(FourCharCode(id));
        view->DoEvent(event, view, nullptr);
    }

    // Static because the scripts and hooks are lambdas without captures and can reach only static
    // data.
    static inline std::string chosenFolder_;
    static inline int32_t runs_ = 0;
    static inline Script script_ = nullptr;
};

TEST_F(PreferencesDialog, WithExtensionNamingOkAppliesEverythingAndRebuildsThePlugIns) {
    // Set before the application starts, so that start-up and dialog both see it.
    GetUISettings().extensionNaming = 1;
    TImageApplication& application = StartApplication();
    application.GetPreferences().prefix.AssignNulTerminated("old ");
    application.GetPreferences().hierarchicalMenus = 0;
    // Starts from flat menus, so the hierarchical ones found at the end must come from applying
    // the dialog.
    application.BuildFlatPlugInMenus();
    Edit([](RWindow& dialog, int32_t) {
        EXPECT_EQ(dialog.FindSubview(FourCharCode("VFUS")), nullptr);
        EXPECT_FALSE(dialog.FindSubview(FourCharCode("SVWP"))->IsDimmed());
        EXPECT_EQ(TextOf(dialog, "SVWP"), "20");
        // Unchecking the batch box dims the interval at once.
        Press(dialog, "SVWC", kToggleHitEvent);
        EXPECT_TRUE(dialog.FindSubview(FourCharCode("SVWP"))->IsDimmed());
        Press(dialog, "PLGB", RButton::kHitEvent);
        EXPECT_EQ(TextOf(dialog, "PLGD"), chosenFolder_ + "\\");
        Find<RPlatformControl>(dialog, "HRMN")->SetValue(1, false);
        Find<RPlatformControl>(dialog, "DITH")->SetValue(0, false);
        SetTextOf(dialog, "POPM", "d:");
        return FourCharCode("ok  ");
    });
    EXPECT_EQ(runs_, 1);
    // The prefix ends up empty without a question, unlike in the test below where extension naming
    // is not set.
    EXPECT_TRUE(alerts_.empty());
    const ImagePreferences& applied = application.GetPreferences();
    EXPECT_STREQ(applied.prefix.GetBuffer(), "");
    EXPECT_EQ(applied.saveBatchQueue, 0);
    EXPECT_EQ(applied.dithering, 0);
    EXPECT_EQ(applied.hierarchicalMenus, 1);
    EXPECT_EQ(std::string(applied.plugInPath.GetBuffer()), chosenFolder_ + "\\");
    RString255 onD;
    GetTempFolderPath("d:", onD);
    EXPECT_STREQ(applied.scratchPath.GetBuffer(), onD.GetBuffer());
    // The tile cache has to follow the new scratch folder, not just the stored preference.
    EXPECT_EQ(application.GetTileCache()->GetFolder(), onD.GetBuffer());
    // Scanned again: the built-in folder, then the chosen one; the menus hierarchical.
    EXPECT_EQ(application.GetFormatPlugIns().Count(), 1);
    EXPECT_EQ(application.GetAcquirePlugIns().Count(), 2);
    EXPECT_EQ(Items(33), (std::vector<std::string>{"-", "[Acquire]", "[Export]", "-", "[B]", "[A]",
                                                   "[Other]"}));
}

// An empty title is questioned twice: when OK is pressed in the dialog and again when the result
// is applied. Answer 2 refuses and answer 1 accepts.
TEST_F(PreferencesDialog, EmptyTitlesAreAskedAboutUntilAccepted) {
    TImageApplication& application = StartApplication();
    application.GetPreferences().prefix.AssignNulTerminated("old ");
    answers_ = {2, 1, 1};  // change them; keep them empty; keep them empty
    Edit([](RWindow& dialog, int32_t run) {
        // Only the first run clears the prefix. The second finds it still empty and presses OK
        // again.
        if (run == 1) {
            EXPECT_EQ(TextOf(dialog, "PRFX"), "old ");
            SetTextOf(dialog, "PRFX", "");
        }
        return FourCharCode("ok  ");
    });
    EXPECT_EQ(runs_, 2);
    // Run 1 asks and gets 2, so the dialog runs again; run 2 asks and gets 1, which closes it;
    // applying asks once more and gets 1. That makes two runs and three alerts.
    EXPECT_EQ(alerts_, (std::vector<int16_t>{6302, 6302, 6302}));
    EXPECT_STREQ(application.GetPreferences().prefix.GetBuffer(), "");

    // Kept empty in the dialog but not accepted when applied: the old texts stay.
    application.GetPreferences().prefix.AssignNulTerminated("old ");
    alerts_.clear();
    runs_ = 0;
    // The dialog's own question is accepted, so one run is enough, but the question on applying is
    // refused.
    answers_ = {1, 2};
    Edit([](RWindow& dialog, int32_t) {
        SetTextOf(dialog, "PRFX", "");
        return FourCharCode("ok  ");
    });
    EXPECT_EQ(runs_, 1);
    EXPECT_STREQ(application.GetPreferences().prefix.GetBuffer(), "old ");

    // A title given: no question.
    alerts_.clear();
    Edit([](RWindow& dialog, int32_t) {
        SetTextOf(dialog, "SFFX", " copy");
        return FourCharCode("ok  ");
    });
    EXPECT_TRUE(alerts_.empty());
    EXPECT_STREQ(application.GetPreferences().suffix.GetBuffer(), " copy");
}

// Edits made before Cancel must not reach the preferences, and a folder with a double quote in its
// name is refused as soon as it is chosen. Paths are written between double quotes in the
// preference text.
TEST_F(PreferencesDialog, CancelChangesNothingAndAQuotedFolderIsNotTaken) {
    TImageApplication& application = StartApplication();
    application.GetPreferences().scratchPath.AssignNulTerminated("E:\\gone\\");
    // Copied into a string, so that the later comparison does not look at the live buffer twice.
    const std::string plugIns = application.GetPreferences().plugInPath.GetBuffer();
    chosenFolder_ = Win("a \"quoted\" folder");
    Edit([](RWindow& dialog, int32_t) {
        // The scratch drive is gone: the first fixed drive is shown.
        EXPECT_EQ(TextOf(dialog, "POPM").substr(0, 2), "c:");
        Press(dialog, "PLGB", RButton::kHitEvent);
        EXPECT_EQ(TextOf(dialog, "PLGD").find("quoted"), std::string::npos);
        Find<RPlatformControl>(dialog, "DITH")->SetValue(0, false);
        return FourCharCode("cncl");
    });
    EXPECT_EQ(application.GetPreferences().dithering, 1);
    EXPECT_EQ(std::string(application.GetPreferences().plugInPath.GetBuffer()), plugIns);
    RString255 chosen;
    EXPECT_FALSE(GetChosenPlugInFolder(chosen));
}

// The dialog as the program runs it: modally, on typed and clicked input.
TEST_F(PreferencesDialog, RunsModallyOnScriptedInput) {
    TImageApplication& application = StartApplication();
    application.GetPreferences().prefix.AssignNulTerminated("");
    application.GetPreferences().suffix.AssignNulTerminated("");
    application.GetPreferences().saveBatchQueue = 1;
    // With no runner installed, EditPreferences uses the ordinary modal loop.
    SetPreferencesDialogRunner(nullptr);
    {
        test_support::ScriptedDialogFrame frame;
        ScriptedDialogApplication events;
        // As the shell sets it: a click makes a field the keyboard target.
        GetUISettings().controlsTakeFocus = 1;
        // The script steps capture nothing, so they share the dialog and event source through
        // statics. These are assigned again below because a static's initializer runs only once.
        static RWindow* dialog = nullptr;
        static ScriptedDialogApplication* source = nullptr;
        dialog = nullptr;
        source = &events;
        // Steps are queued now and carried out in order while EditPreferences runs. The dialog
        // does not exist until then, so the first step has to look it up among the open windows by
        // its template number.
        ScriptInput([] {
            PointerList& windows = GetWindowList();
            for (int32_t i = 1; i <= windows.Count(); ++i)
                if (auto* window = static_cast<RWindow*>(windows.At(i));
                    window->GetTemplateID() == 6002)
                    dialog = window;
            ASSERT_NE(dialog, nullptr);
            source->watched = dialog;
            ScriptedDialogApplication::Press(dialog, dialog->FindSubview(FourCharCode("SVWC")));
        });
        // Press and release are separate steps, so the click is finished before the next step
        // checks its effect.
        ScriptInput(ScriptedDialogApplication::Release);
        ScriptInput([] {
            EXPECT_TRUE(dialog->FindSubview(FourCharCode("SVWP"))->IsDimmed())
                << "the interval dims with the batch box off";
            ScriptedDialogApplication::Press(dialog, dialog->FindSubview(FourCharCode("PRFX")));
        });
        ScriptInput(ScriptedDialogApplication::Release);
        // The prefix was emptied at the start and has just been clicked, so this key alone makes
        // the text "7".
        ScriptInput([] { ScriptedDialogApplication::Type('7'); });
        ScriptInput([] {
            ScriptedDialogApplication::Press(dialog, dialog->FindSubview(FourCharCode("ok  ")));
        });
        ScriptInput(ScriptedDialogApplication::Release);
        application.EditPreferences();
        // Nothing may be left in the queue: the dialog must close on the last release and not
        // earlier.
        EXPECT_EQ(PendingScriptSteps(), 0u);
    }
    GetUISettings().controlsTakeFocus = 0;
    // The scripted event source has gone out of scope, so the program's own application is made
    // current again before the results are checked.
    SetApplication(&application);
    EXPECT_TRUE(alerts_.empty());
    EXPECT_EQ(application.GetPreferences().saveBatchQueue, 0);
    EXPECT_STREQ(application.GetPreferences().prefix.GetBuffer(), "7");
}

}  // namespace
