/*
 * Checks small helpers one by one: duration and clock texts, path shortening, the random stepper,
 * the default UI settings, character codes and items shared by several users. The time text tests
 * replace the string lookup hook with UnitWordsAndTimeFormat, which reads gTimeFormat, and put the
 * old hook back. The shared item tests record unregistered keys in gUnregistered and count living
 * textures in live_, which has to be back at 0 when a test ends.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/RObject.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/PathAbbreviation.h"
#include "foundation/utilities/RSharedItem.h"
#include "foundation/utilities/Random.h"
#include "foundation/utilities/TimeTexts.h"
#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/ValueRecords.h"

namespace {

// Served as item 1 of list 131; empty means that the list has no format.
std::string gTimeFormat;

std::string UnitWordsAndTimeFormat(int16_t list, int16_t item) {
    // Plurals are items 1 to 3 and singulars items 4 to 6, so item 4 gives "hour". The last word
    // is too long on purpose, to show the cut.
    static const char* const kWords[] = {"hours", "minutes", "seconds",
                                         "hour",  "minute",  "second-of-a-long-word"};
    if (list == 5401 && item >= 1 && item <= 6) return kWords[item - 1];
    if (list == 131 && item == 1) return gTimeFormat;
    return {};
}

// "hh:mm:ss AM" or "hh:mm:ss PM".
bool IsClockTime(const std::string& text) {
    const std::string shape = "00:00:00 ?M";
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        // The cast matters: isdigit is undefined for a negative char.
        bool fits = shape[i] == '0'   ? std::isdigit(static_cast<unsigned char>(text[i])) != 0
                    : shape[i] == '?' ? text[i] == 'A' || text[i] == 'P'
                                      : text[i] == shape[i];
        if (!fits) return false;
    }
    return true;
}

// Installs the string lists above for the time texts.
class TimeTextTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = GetFoundationHooks().alerts.getIndexedString;
        GetFoundationHooks().alerts.getIndexedString = UnitWordsAndTimeFormat;
        gTimeFormat.clear();
    }
    void TearDown() override { GetFoundationHooks().alerts.getIndexedString = saved_; }

private:
    std::string (*saved_)(int16_t, int16_t) = nullptr;
};

TEST_F(TimeTextTest, DurationTexts) {
    // From an hour up the text has hours and minutes, below that minutes and seconds: 7322 is 2
    // hours, 2 minutes and 2 seconds, and the seconds are dropped. A count of 1 takes the singular
    // and 0 the plural. -61 splits into -1 and -1, as division toward zero does.
    struct Case {
        int32_t seconds;
        const char* text;
    } cases[] = {
        {3661, "1 hour 1 minute"},
        {59, "0 minutes 59 seconds"},
        {7322, "2 hours 2 minutes"},
        {3600, "1 hour 0 minutes"},
        {0, "0 minutes 0 seconds"},
        {60, "1 minute 0 seconds"},
        // Unit words are cut at 15 bytes.
        {61, "1 minute 1 second-of-a-lon"},
        // A negative count has no word.
        {-61, "-1  -1 "},
    };
    for (const Case& c : cases) {
        // Starts with old text to show that the result replaces it and is not appended.
        RString255 text("old");
        FormatDurationText(c.seconds, text);
        EXPECT_STREQ(text.GetBuffer(), c.text) << c.seconds;
    }
}

TEST_F(TimeTextTest, CurrentTimeUsesTheListFormatOrTheDefault) {
    RString255 text;
    // SetUp left gTimeFormat empty, so this is the default format.
    FormatCurrentTime(text);
    EXPECT_TRUE(IsClockTime(text.GetBuffer())) << text.GetBuffer();

    // Prints a single percent sign and nothing of the clock, so the result can be compared
    // exactly.
    gTimeFormat = "[%%]";
    FormatCurrentTime(text);
    EXPECT_STREQ(text.GetBuffer(), "[%]");

    // A text that does not fit 255 bytes gives nothing rather than a cut or stale buffer.
    gTimeFormat = std::string(300, 'x');
    // The buffer still holds "[%]" from the call before, which is how a stale result would show.
    FormatCurrentTime(text);
    EXPECT_STREQ(text.GetBuffer(), "");
}

TEST(PathAbbreviationTest, ShortensInTheMiddle) {
    struct Case {
        const char* path;
        const char* shortened;
    } cases[] = {
        {R"(C:\Scenes\Models\abcdefghi.scn)", R"(C:\Scenes\Models\abcdefghi.scn)"},
        {R"(C:\Program Files\Velmora\Scenes\Robot.scn)", R"(C:\...\Scenes\Robot.scn)"},
        {R"(C:\Program Files\Velmora\Scenes\Models\a_long_robot_name.scn)",
         R"(C:\...\a_long_robot_name.scn)"},
        {R"(C:\a_very_long_scene_file_name_indeed.scn)", R"(C:\...ene_file_name_indeed.scn)"},
        {R"(C:\Folder\an_extremely_long_robot_file_name.scn)", R"(C:\...long_robot_file_name.scn)"},
        {"averyveryverylongfilenamewithoutfolders.scn", "...gfilenamewithoutfolders.scn"},
    };
    // With a limit of 30 the first path, exactly 30 long, stays whole. In the second, keeping
    // Velmora as well would give 31, so the folder goes and 23 are left. Where the file name alone
    // is too long, its front is cut until the text has exactly 30.
    for (const Case& c : cases) {
        RString255 path(c.path);
        AbbreviatePath(path, 30, true);
        EXPECT_STREQ(path.GetBuffer(), c.shortened) << c.path;
    }
}

TEST(PathAbbreviationTest, LimitsBelowTheHeadStillEnd) {
    // The part in front of the "..." cannot go; the text stays as short as it can get.
    RString255 path(R"(C:\Program Files\Velmora\Robot.scn)");
    AbbreviatePath(path, 4, true);
    // Six characters for a limit of 4.
    EXPECT_STREQ(path.GetBuffer(), R"(C:\...)");
}

TEST(PathAbbreviationTest, ShortensAtTheEnd) {
    struct Case {
        int32_t maximum;
        const char* shortened;
    } cases[] = {{20, R"(C:\Program Files\...)"}, {3, "..."}, {2, "C:"}, {0, ""}};
    // The dots count toward the limit: 17 characters and "..." make 20. Below 3 there is no room
    // for them, and the path is simply cut.
    for (const Case& c : cases) {
        RString255 path(R"(C:\Program Files\Velmora\Robot.scn)");
        AbbreviatePath(path, c.maximum, false);
        EXPECT_STREQ(path.GetBuffer(), c.shortened) << c.maximum;
    }
}

TEST(RandomTest, SteppingWrapsAtThirtyTwoBits) {
    SetRandomSeed(0);
    EXPECT_EQ(NextRandom(), 12345u);
    EXPECT_EQ(NextRandom(), 3554416254u);  // (12345 * 1103515245 + 12345) mod 2^32
    SetRandomSeed(0xFFFFFFFF);
    // The seed acts as -1, so this is 12345 - 1103515245 mod 2^32.
    EXPECT_EQ(NextRandom(), 3191464396u);
    // The seed is global, so it goes back to 0 for whoever draws next.
    SetRandomSeed(0);
}

TEST(UISettingsTest, DefaultsBeforeThePlatformFillsThem) {
    // Spoils two values first, so that the checks prove InitUISettings writes them and does not
    // rely on zeroed memory.
    GetUISettings().dialogButtonLayout = 1;
    GetUISettings().colors[0].red = 7;
    InitUISettings();
    const UISettings& s = GetUISettings();
    EXPECT_EQ(s.controlsTakeFocus, 0);
    EXPECT_EQ(s.threeDLook, 0);
    EXPECT_EQ(s.dialogButtonLayout, 2);
    std::vector<int16_t> metrics = {s.standardButtonsTemplate,
                                    s.defaultButtonWidth,
                                    s.defaultButtonHeight,
                                    s.metric4,
                                    s.tabRowHeight,
                                    s.metric6,
                                    s.metric7,
                                    s.scrollBarWidth};
    EXPECT_EQ(metrics, (std::vector<int16_t>{510, 64, 20, 60, 20, 80, 16, 16}));
    EXPECT_EQ(s.textStyle.face, 0);
    EXPECT_EQ(s.textStyle.size, 12);
    EXPECT_EQ(s.textStyle.lineHeight, 0);
    EXPECT_STREQ(s.textStyle.fontName, "A");
    for (int i = 0; i < 11; ++i) EXPECT_EQ(s.colors[i], RGB16{}) << i;
    EXPECT_EQ(s.colors[11], (RGB16{0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(s.valueAfterColors, 0);
    EXPECT_EQ(s.modernShell, 0);
    EXPECT_EQ(s.saveChangesAlert, 131);
    EXPECT_EQ(s.metric8, 600);
    EXPECT_EQ(s.optionBits, 4);
    std::vector<uint8_t> flags = {
        s.flag1,          s.iniPreferences, s.growBox, s.flag4, s.flag5,   s.segmentedProgressBars,
        s.progressAtOnce, s.showStatusBar,  s.flag9, s.flag10, s.showHelp};
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(s.platformCode, 0u);
}

TEST(ValueRecordsTest, FourCharacterCodes) {
    EXPECT_EQ(FourCharCode("View"), 0x56696577u);
    // The first character lands in the highest byte, and bytes that are not letters are taken as
    // they are.
    EXPECT_EQ(FourCharCode("\xFF\x01  "), 0xFF012020u);
    EXPECT_EQ(kWildcardCode, 0x2A2A2A2Au);
}

// The keys handed to the unregister hook, in order; SetUp empties it.
std::vector<void*> gUnregistered;

// A shared texture: the object and its shared-item part in one.
class SharedTexture : public RObject, public RSharedItem {
public:
    explicit SharedTexture(int* live) : live_(live) { ++*live_; }
    ~SharedTexture() override { --*live_; }

    // Shares the live counter, so copies are counted too, but starts with a key of its own and no
    // users.
    RObject* Clone() override { return new SharedTexture(live_); }
    RObject* GetOwner() override { return this; }
    // The address of a member, not of the object, so that a test can tell the key from the item.
    void* GetRegistrationKey() override { return &key; }
    // Needs an object made with new. The tests with a texture on the stack therefore use
    // RemoveUser, not ReleaseUser.
    void DeleteOwner() override { delete this; }

    int key = 0;

private:
    int* live_;
};

class SharedItemTest : public testing::Test {
protected:
    void SetUp() override {
        gUnregistered.clear();
        GetFoundationHooks().scene.unregisterFileRef = [](void* item) {
            gUnregistered.push_back(item);
        };
    }
    void TearDown() override { EXPECT_EQ(live_, 0); }

    int live_ = 0;
    int userA_ = 0;
    int userB_ = 0;
};

TEST_F(SharedItemTest, TheLastUserToLeaveDeletesTheItem) {
    auto* texture = new SharedTexture(&live_);
    // Fetched now because the texture is gone when the key is compared.
    void* key = texture->GetRegistrationKey();
    texture->AddUser(&userA_);
    texture->AddUser(&userA_);
    texture->AddUser(&userB_);
    // Adding a user twice counts once, and one release below is enough to let it go.
    EXPECT_EQ(texture->GetUserCount(), 2);

    texture->ReleaseUser(&userA_);
    EXPECT_EQ(live_, 1);
    EXPECT_TRUE(gUnregistered.empty());

    texture->ReleaseUser(&userB_);
    EXPECT_EQ(live_, 0);
    EXPECT_EQ(gUnregistered, std::vector<void*>{key});
}

TEST_F(SharedItemTest, RemovingAUserKeepsTheItem) {
    SharedTexture texture(&live_);
    texture.AddUser(&userA_);
    texture.RemoveUser(&userA_);
    // userB_ was not added; removing it changes nothing.
    texture.RemoveUser(&userB_);
    EXPECT_EQ(texture.GetUserCount(), 0);
    EXPECT_TRUE(gUnregistered.empty());
}

TEST_F(SharedItemTest, ChangingASharedItemGivesAPrivateCopy) {
    SharedTexture texture(&live_);
    texture.AddUser(&userA_);
    texture.AddUser(&userB_);
    // With two users the caller gets a clone that it has to delete, and the original stays
    // registered.
    RObject* copy = texture.GetForChange();
    EXPECT_NE(copy, &texture);
    EXPECT_EQ(live_, 2);
    EXPECT_TRUE(gUnregistered.empty());
    delete copy;

    texture.RemoveUser(&userB_);
    // A sole user gets the item itself. Its registration is dropped, since the contents may now
    // differ from what the key stood for.
    EXPECT_EQ(texture.GetForChange(), &texture);
    EXPECT_EQ(gUnregistered, std::vector<void*>{&texture.key});
}

TEST_F(SharedItemTest, WithoutATableNothingIsUnregistered) {
    // Takes away the hook that SetUp installed; the last release still has to delete the texture.
    ResetFoundationHooks();
    auto* texture = new SharedTexture(&live_);
    texture->AddUser(&userA_);
    texture->ReleaseUser(&userA_);
    EXPECT_EQ(live_, 0);
}

}  // namespace
