/*
 * Stages chooser windows for tests: scripted mouse and keyboard input drives them, and their
 * surfaces are read back as pixels. The fixture links the test windows and the program's data into
 * the resource chain. A test opens a window, queues its clicks and picks, then calls
 * RunUntilEnded, which queues the closing step and enters the modal loop where the steps run.
 * Nothing queued takes effect before that call, so views are looked up inside the steps.
 */
#include "tests/images/components/ChooserTestSupport.h"

#include <unistd.h>

#include <filesystem>

#include "components/ComponentView.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/views/ViewServer.h"
#include "images/PersistentImage.h"
#include "images/components/ChooserUnit.h"
#include "platform/PlatformHooks.h"
#include "render/RenderUnit.h"
#include "winsys/control/WindowHost.h"
#include "winsys/gdi/PngWriter.h"

REGISTER_CLASS(TestChooserPreview)

uint32_t TestChooserPreview::GrayOf(TComponentInstance* instance) {
    // White stands for no component; none of the levels below is white, so a cleared preview can't
    // pass for a component.
    if (instance == nullptr) return 0xFFFFFF;
    switch (instance->GetComponentID()) {
        case kTestComponent: {
            auto* parameterised = dynamic_cast<TParamComponentInstance*>(instance);
            const auto* values = static_cast<TestParamValues*>(parameterised->GetParamsBuffer());
            return values->flag != 0 ? 0x606060 : 0x202020;
        }
        case kPlainComponent:
            return 0x909090;
        default:
            return 0xA0A0A0;
    }
}

void TestChooserPreview::RenderPreview() {
    // Counted before anything is drawn, so a test can tell a fresh rendering from a preview left
    // as it was.
    ++renders;
    // The image must be allocated before GetImage is asked for it; the 32 goes with the 32-bit
    // pixel writes below.
    AllocateImage(32);
    TPersistentImage* image = GetImage();
    const uint32_t gray = GrayOf(instance_);
    for (int32_t y = 0; y < image->GetHeight(); ++y) {
        image->MoveCursor(0, y);
        for (int32_t x = 0; x < image->GetWidth(); ++x) {
            image->WritePixel32(gray);
            image->StepCursorRight(true);
        }
    }
}

void ChooserTest::SetUp() {
    ParamInstanceTest::SetUp();
    // The count is static and outlives a test, so each test starts it from zero.
    CountedInstance::live = 0;
    creator_ = []() -> TComponentInstance* { return new CountedInstance; };
    host_ = std::make_unique<test_support::ScriptedDialogHost>();
    InstallPlatformHooks();
    InitRenderUnit();
    InitComponentViewUnit();
    InitComponentChooserUnit();
    windows_ = OpenResourceFile(VELMORA_TEST_RESOURCES "/choosers.rsrc");
    program_ = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(windows_, nullptr);
    ASSERT_NE(program_, nullptr);
    // Lookup runs from the current file to the test windows and then to the program's data. The
    // links are made only after both files are known to have opened.
    GetCurrentResourceFile()->SetNextFile(windows_);
    windows_->SetNextFile(program_);
}

void ChooserTest::TearDown() {
    // The links are cut before the files close, so the chain never points at a closed file.
    GetCurrentResourceFile()->SetNextFile(nullptr);
    windows_->SetNextFile(nullptr);
    CloseResourceFile(program_);
    CloseResourceFile(windows_);
    host_.reset();
    ParamInstanceTest::TearDown();
}

// Packs exactly four characters, the first in the highest byte: "tfam" gives 0x7466616D. The casts
// to uint8_t keep a character above 0x7F from spreading its sign into the higher bytes.
uint32_t ChooserTest::Code(const char* text) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint8_t>(text[3]);
}

RWindow* ChooserTest::Open(int16_t templateID) {
    RWindow* window = GetViewServer().CreateViewsByID(templateID, nullptr);
    EXPECT_NE(window, nullptr);
    // The window outlives its closing, so a test can still inspect it after RunModal returns.
    if (window != nullptr) window->SetFreesOnClose(false);
    return window;
}

void ChooserTest::RunUntilEnded(RWindow* window) {
    host_->application->watched = window;
    Step([window] { window->CancelDialog(); });
    window->RunModal();
    EXPECT_EQ(PendingScriptSteps(), 0u) << "the window ended before its script";
}

POINT ChooserTest::OnScreen(RView* view, LongPoint local) {
    RWindow* window = view->GetWindowView();
    // Each view's location counts within its superview, so the sum up to the window is a client
    // position. A point {5, 5} in a view at v 40, h 10, inside a pane at v 100, h 20, becomes v
    // 145, h 35.
    for (RView* at = view; at != nullptr && at != window; at = at->GetSuperview()) {
        local.v += at->GetLocation().v;
        local.h += at->GetLocation().h;
    }
    POINT point{local.h, local.v};
    ClientToScreen(test_support::ScriptedDialogApplication::HandleOf(window), &point);
    return point;
}

void ChooserTest::Click(ViewOf view) {
    Step([view] {
        RView* at = view();
        ASSERT_NE(at, nullptr);
        test_support::ScriptedDialogApplication::Press(at->GetWindowView(), at);
    });
    Step([] { test_support::ScriptedDialogApplication::Release(); });
}

void ChooserTest::ClickRow(ViewOf list, int16_t row, bool twice) {
    const auto click = [list, row] {
        RView* view = list();
        ASSERT_NE(view, nullptr);
        // Rows count from 1 and are taken as 16 high: row 3 is pressed at v = 2 * 16 + 8 = 40, its
        // middle, provided the list is unscrolled.
        const POINT point = OnScreen(view, {static_cast<int32_t>((row - 1) * 16 + 8), 20});
        InjectMouseMove(point.x, point.y);
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseButton(MouseButton::Left, false);
    };
    Step(click);
    if (!twice) return;
    // The first click's selection is made on a turn of its own; the second click follows
    // within the double-click time.
    Step([] {});
    Step(click);
}

void ChooserTest::Pick(ViewOf popup, int16_t item) {
    Step([popup] {
        RView* at = popup();
        ASSERT_NE(at, nullptr);
        test_support::ScriptedDialogApplication::Press(at->GetWindowView(), at);
    });
    Step([item] {
        test_support::ScriptedDialogApplication::Release();
        // Home gives a known start whatever item was current; item 3 then takes two Downs.
        test_support::ScriptedDialogApplication::Type(VK_HOME);
        for (int16_t i = 1; i < item; ++i) test_support::ScriptedDialogApplication::Type(VK_DOWN);
        test_support::ScriptedDialogApplication::Type(VK_RETURN);
    });
    // The pop-up's change arrives as an event of its own on a later turn.
    Step([] {});
}

uint32_t ChooserTest::PixelAt(RView* view) {
    RWindow* window = view->GetWindowView();
    HWND handle = test_support::ScriptedDialogApplication::HandleOf(window);
    // Pending painting is done at once, or the surface could still hold the old picture.
    RedrawWindow(handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const POINT point = OnScreen(view, {view->GetSize().v / 2, view->GetSize().h / 2});
    // The surface is the root window's and starts at its frame's corner. With the frame at (100,
    // 50), width 400 and the point at (130, 60), the index is 10 * 400 + 30 = 4030.
    HWND top = GetAncestor(handle, GA_ROOT);
    RECT frame{};
    GetWindowRect(top, &frame);
    const WindowSurface* surface = GetWindowSurface(top);
    return surface->pixels[static_cast<size_t>((point.y - frame.top) * surface->width +
                                               (point.x - frame.left))] &
           0xFFFFFF;
}

void ChooserTest::Snapshot(RWindow* window, const std::string& name) {
    HWND handle = test_support::ScriptedDialogApplication::HandleOf(window);
    RedrawWindow(handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The process id keeps parallel runs from overwriting each other's pictures.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("velmora-choosers-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const WindowSurface* surface = GetWindowSurface(GetAncestor(handle, GA_ROOT));
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(WriteSurfacePng((folder / (name + ".png")).string().c_str(), *surface));
}
