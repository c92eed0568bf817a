/*
 * Tests the Windows clipboard wrapper against the system clipboard, from the mapping of
 * four-character types to formats up to the hand-over when the program is left. The fixture makes
 * a frame window and registers it as the shell window, and tests then expect that frame to own the
 * clipboard after a clear. Data goes in through PutData and is read back between GetData and
 * ReleaseData, which bracket the time the clipboard is held open. The last test works through the
 * application's clipboard behaviour instead and uses the wrapper only to put text in and look at
 * the outcome.
 */
#include <cstring>
#include <memory>
#include <string>

#include "foundation/clipboard/RClipboardBehavior.h"
#include "foundation/clipboard/RClipboardItem.h"
#include "foundation/failure/Failure.h"
#include "platform/PlatformHooks.h"
#include "platform/clipboard/RWinClipboard.h"
#include "platform/toolbox/ShellWindows.h"
#include "tests/support/winsys/WinsysFixture.h"

namespace {

constexpr uint32_t kShapes = 0x53484150;  // 'SHAP'
constexpr uint32_t kText = 0x54455854;    // 'TEXT'

class RWinClipboardTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        frame_ = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
        SetShellWindows(frame_, nullptr);
        clipboard_.reset(static_cast<RWinClipboard*>(NewWinClipboard()));
    }
    // The wrapper goes first, while the frame is still registered and the base fixture is still
    // up.
    void TearDown() override {
        clipboard_.reset();
        SetShellWindows(nullptr, nullptr);
        WinsysTest::TearDown();
    }
    // Copies the bytes into a string before ReleaseData, so the result does not depend on the
    // clipboard's memory. A null pointer gives "(none)", which keeps an absent type apart from
    // empty data.
    std::string Taken(uint32_t type) {
        void* data;
        int32_t size;
        clipboard_->GetData(type, &data, &size);
        std::string bytes = data ? std::string(static_cast<char*>(data), size_t(size)) : "(none)";
        clipboard_->ReleaseData();
        return bytes;
    }
    HWND frame_ = nullptr;
    std::unique_ptr<RWinClipboard> clipboard_;
};

TEST_F(RWinClipboardTest, TypesTravelAsTheirFormats) {
    clipboard_->RegisterType(kShapes, "Velmora Shapes");
    // The last two types were not registered here and both map to CF_TEXT.
    const std::pair<uint32_t, UINT> cases[] = {
        {RWinClipboard::kMetafileType, CF_METAFILEPICT},
        {kShapes, RegisterClipboardFormatA("Velmora Shapes")},
        {kText, CF_TEXT},
        {0x3F3F3F3F, CF_TEXT},
    };
    for (auto [type, format] : cases) EXPECT_EQ(clipboard_->FormatOfType(type), format) << type;
    uint32_t preferred = 0;
    clipboard_->GetPreferredType(&preferred);
    EXPECT_EQ(preferred, RWinClipboard::kMetafileType);
}

TEST_F(RWinClipboardTest, DataGoOnAndComeOffTheSystemClipboard) {
    clipboard_->RegisterType(kShapes, "Velmora Shapes");
    clipboard_->PutData(kShapes, "abc", 3);
    EXPECT_TRUE(clipboard_->HasData(kShapes));
    EXPECT_FALSE(clipboard_->HasData(kText));
    EXPECT_EQ(Taken(kShapes), "abc");
    EXPECT_EQ(GetClipboardOwner(), nullptr) << "putting data does not empty the clipboard";

    // An absent type: nothing, and the clipboard stays open until released.
    void* data = &data;
    // Both outputs start out non-null and non-zero, so the checks below show that GetData itself
    // resets them.
    int32_t size = 5;
    clipboard_->GetData(kText, &data, &size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    // Opening for another window fails as long as the clipboard is held open.
    EXPECT_FALSE(OpenClipboard(MakeWindow(WS_OVERLAPPED, 0, 0, 10, 10)));
    clipboard_->ReleaseData();

    clipboard_->Clear();
    EXPECT_FALSE(clipboard_->HasData(kShapes));
    EXPECT_EQ(GetClipboardOwner(), frame_);
}

TEST_F(RWinClipboardTest, PicturesCarryTheirMetafile) {
    // A 16-byte header followed by six metafile bytes. The three header values fill bytes 0 to 11,
    // and bytes 12 to 15 stay zero.
    uint8_t picture[16 + 6] = {};
    int32_t header[] = {8, 1000, 500};
    std::memcpy(picture, header, sizeof header);
    std::memcpy(picture + 16, "\x01\x00\x09\x00\x00\x03", 6);
    clipboard_->PutData(RWinClipboard::kMetafileType, picture, sizeof picture);

    void* data;
    int32_t size;
    clipboard_->GetData(RWinClipboard::kMetafileType, &data, &size);
    // What comes back is a METAFILEPICT holding a metafile handle, not the 22 bytes put in.
    ASSERT_EQ(size, int32_t(sizeof(METAFILEPICT)));
    auto held = static_cast<const METAFILEPICT*>(data);
    EXPECT_EQ(held->mm, 8);
    EXPECT_EQ(held->xExt, 1000);
    EXPECT_EQ(held->yExt, 500);
    uint8_t bits[6];
    EXPECT_EQ(GetMetaFileBitsEx(held->hMF, sizeof bits, bits), 6u);
    EXPECT_EQ(std::memcmp(bits, picture + 16, 6), 0);
    clipboard_->ReleaseData();

    // A picture shorter than its header is refused and changes nothing.
    auto failure =
        CatchFailure([&] { clipboard_->PutData(RWinClipboard::kMetafileType, picture, 15); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -1);
    EXPECT_TRUE(clipboard_->HasData(RWinClipboard::kMetafileType));
}

TEST_F(RWinClipboardTest, AShortPictureIsRefusedAlsoWithoutACatchFrame) {
    clipboard_->Clear();
    // Exactly the bytes given: a read of the whole header would pass their end.
    const auto picture = std::make_unique<uint8_t[]>(15);
    // With no CatchFailure around it, the call has to return normally for the check below to run.
    clipboard_->PutData(RWinClipboard::kMetafileType, picture.get(), 15);
    EXPECT_FALSE(clipboard_->HasData(RWinClipboard::kMetafileType));
    // A negative size likewise leaves nothing on the clipboard.
    clipboard_->PutData(kText, picture.get(), -4);
    EXPECT_FALSE(clipboard_->HasData(kText));
}

TEST_F(RWinClipboardTest, NullDataAnnouncesTheTypeForTheFrameToRender) {
    // Clearing first makes the frame the owner. Windows asks the owner window to render a format
    // that was announced without data.
    clipboard_->Clear();
    clipboard_->PutData(kText, nullptr, 0);
    EXPECT_TRUE(clipboard_->HasData(kText));
    EXPECT_EQ(GetClipboardOwner(), frame_);
}

TEST_F(RWinClipboardTest, TheProgramsClipboardEmptiesTheSystemsOnLeaving) {
    InstallPlatformHooks();
    RClipboardBehavior behavior;
    clipboard_->PutData(kText, "from before", 11);
    behavior.SetClipboardItem(new RClipboardItem(kShapes), 0, false);
    // False as the first argument means leaving the program, true means coming back.
    behavior.ApplicationActivated(false, true);
    EXPECT_FALSE(clipboard_->HasData(kText));
    EXPECT_EQ(GetClipboardOwner(), frame_);

    // Another program's copy stays when the program leaves again with the same item.
    OpenClipboard(nullptr);
    EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the memory, so the test does not free it.
    SetClipboardData(CF_TEXT, GlobalAlloc(GHND, 4));
    CloseClipboard();
    behavior.ApplicationActivated(true, true);
    behavior.ApplicationActivated(false, true);
    EXPECT_TRUE(clipboard_->HasData(kText));
}

}  // namespace
