#include "tests/framework/FrameworkTestSupport.h"

#include <algorithm>

#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/views/RIncludeView.h"
#include "framework/views/ViewCodes.h"
#include "framework/views/ViewGlobals.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/UIFonts.h"
#include "winsys/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"
#include "winsys/gdi/SystemPalette.h"

namespace framework_test {

TestNativeWindow::TestNativeWindow(int width, int height, int screenX, int screenY)
    : width_(width), height_(height), screenX_(screenX), screenY_(screenY) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<const uint32_t*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(0xFFFFFF);
    port_ = new RWinGDPort(dc_);
}

TestNativeWindow::~TestNativeWindow() {
    delete port_;
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

bool TestNativeWindow::SetOrigin(const ShortPoint& origin) {
    if (minimised || closed) return false;
    origin_ = origin;
    SetWindowOrgEx(dc_, origin.h, origin.v, nullptr);
    return true;
}

void TestNativeWindow::ResetClip() {
    SelectClipRgn(dc_, nullptr);
}

// GDI keeps the clip in device coordinates, which a new origin does not move.
void TestNativeWindow::OffsetClip(const ShortPoint&) {}

void TestNativeWindow::IntersectClip(const ShortRect& rect) {
    IntersectClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

void TestNativeWindow::GetClipBox(ShortRect* box) {
    RECT rect{};
    ::GetClipBox(dc_, &rect);
    *box = {static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
            static_cast<int16_t>(rect.bottom), static_cast<int16_t>(rect.right)};
}

RGDPort* TestNativeWindow::GetPort() {
    return port_;
}

void TestNativeWindow::InvalidateRect(const ShortRect& rect) {
    ShortRect pixels = rect;
    pixels.OffsetInPlace(nullptr, static_cast<int16_t>(-origin_.h),
                         static_cast<int16_t>(-origin_.v));
    invalid.push_back(pixels);
}

void TestNativeWindow::ScreenToWindow(ShortPoint* point) {
    point->h = static_cast<int16_t>(point->h - screenX_);
    point->v = static_cast<int16_t>(point->v - screenY_);
}

void TestNativeWindow::DrawGrowBox(const ShortRect& rect) {
    growBoxes.push_back(rect);
}

uint32_t TestNativeWindow::At(int x, int y) const {
    return bits_[y * width_ + x] & 0xFFFFFF;
}

void TestNativeWindow::Fill(uint32_t color) {
    auto* pixels = const_cast<uint32_t*>(bits_);
    std::fill(pixels, pixels + width_ * height_, color);
}

int TestNativeWindow::CountPixels(uint32_t color, const ShortRect& area) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += At(x, y) == color ? 1 : 0;
    return count;
}

bool TestNativeWindow::WritePng(const std::string& path) const {
    return WriteBitmapPng(path.c_str(), bitmap_);
}

void TestWindow::ReadFields(RObjectStream& stream) {
    RWindow::ReadFields(stream);
    targetViewIdentifier_ = stream.ReadFourCharCode();
}

void TestWindow::GetGrowBoxRect(ShortRect* rect) {
    const LongPoint& size = GetSize();
    *rect = {static_cast<int16_t>(size.v - 15), static_cast<int16_t>(size.h - 15),
             static_cast<int16_t>(size.v), static_cast<int16_t>(size.h)};
}

void TestWindow::AttachTo(TestNativeWindow* window) {
    nativeWindow_ = window;
    AttachNativeWindow(window);
}

void FillView::Draw(const LongRect& rect) {
    drawn.push_back(rect);
    if (journal != nullptr) journal->push_back("view");
    LongRect extent;
    GetExtent(&extent);
    ShortRect area;
    LocalToWindowRect(extent, &area);
    GetPort()->FillRectWithColor(area, static_cast<uint16_t>((color >> 16 & 0xFF) * 0x101),
                                 static_cast<uint16_t>((color >> 8 & 0xFF) * 0x101),
                                 static_cast<uint16_t>((color & 0xFF) * 0x101));
}

JournalDrawer::JournalDrawer(std::string name, std::vector<std::string>* journal, bool inside,
                             int16_t outset)
    : name_(std::move(name)), journal_(journal), outset_(outset) {
    inside_ = inside;
}

void JournalDrawer::Draw(RView*, const LongRect&) {
    journal_->push_back(name_);
}

void JournalDrawer::HiliteChanged(RView*, const LongRect&, uint8_t from, uint8_t to) {
    journal_->push_back(name_ + " " + std::to_string(from) + ">" + std::to_string(to));
}

void JournalDrawer::AddOutset(ShortRect* rect) {
    rect->Inset({static_cast<int16_t>(-outset_), static_cast<int16_t>(-outset_)});
}

TestApplication::TestApplication() {
    target_ = this;
}

TestApplication::~TestApplication() {
    RemoveQueuedItemsFor(nullptr);
}

void TestApplication::SetTarget(REventHandler* handler) {
    target_ = handler != nullptr ? handler : this;
}

void TestApplication::ClearFocus() {
    RView::ClearFocus();
}

void TestApplication::RemoveWindow(RWindow* window) {
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

// The queue belongs to the application, so the items taken out of it are freed here.
void TestApplication::RemoveQueuedItemsFor(REventHandler* handler) {
    std::vector<RCommandBase*> kept;
    for (RCommandBase* item : queue) {
        if (handler == nullptr || item->GetContext() == handler)
            delete item;
        else
            kept.push_back(item);
    }
    queue = kept;
}

bool TestApplication::DoMenuCommand(int32_t number) {
    menuCommands.push_back(number);
    return true;
}

void TestApplication::RunQueue() {
    while (!queue.empty()) {
        RCommandBase* item = queue.front();
        queue.erase(queue.begin());
        // A command is freed by its handler once performed; other items by the queue.
        const bool command = dynamic_cast<RCommand*>(item) != nullptr;
        item->Process();
        if (!command && item->FreeOnCompletion()) delete item;
    }
}

void TestDocument::RemoveView(RView* view) {
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

void FrameworkTest::SetUp() {
    ResetWinsys();
    UseVirtualClock(1000);
    InitScreenGraphics();
    CreateUIFonts();
    InitDrawerUnit();
    RegisterClassId("RView", MakeCode("view"));
    RegisterClassId("RView", MakeCode("dflt"));
    RegisterClassId("RIncludeView", MakeCode("inc@"));
    SetApplication(&application);
    resources = OpenResourceFile(ResourcePath("framework.rsrc").c_str());
    ASSERT_NE(resources, nullptr);
    SetCurrentResourceFile(resources);
}

void FrameworkTest::TearDown() {
    for (RView* root : roots) delete root;
    roots.clear();
    RView::ClearFocus();
    application.RemoveQueuedItemsFor(nullptr);
    FreeViewGlobals();
    for (TestNativeWindow* window : nativeWindows) delete window;
    nativeWindows.clear();
    CloseResourceFile(resources);
    SetApplication(nullptr);
    FreePortGlobals();
    FreeScreenGraphics();
    SetScreenMode(32);
    ResetWinsys();
}

std::string FrameworkTest::ResourcePath(const char* name) {
    return std::string(VELMORA_TEST_RESOURCES) + "/" + name;
}

TestWindow* FrameworkTest::MakeWindow(int width, int height) {
    auto* native = new TestNativeWindow(width, height);
    nativeWindows.push_back(native);
    auto* window = new TestWindow;
    window->SetNextHandler(&application);
    window->SetFrame({0, 0, height, width}, false);
    window->AttachTo(native);
    roots.push_back(window);
    return window;
}

RView* FrameworkTest::MakeView(RView* superview, LongPoint location, LongPoint size,
                               int32_t horizontal, int32_t vertical) {
    auto* view = new RView;
    RView::InitFromValues(view, nullptr, superview, location, size, horizontal, vertical);
    return view;
}

}  // namespace framework_test

using framework_test::TestWindow;
REGISTER_CLASS_AS(TestWindow, TTestWindow)
