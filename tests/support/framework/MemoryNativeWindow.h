#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/windows/RNativeWindow.h"
#include "winsys/api/WinGDI.h"
#include "winsys/gdi/PngWriter.h"

// A window of the program as the views see it, for tests, benchmarks and fuzzing: a 32-bit
// memory surface behind a winsys memory context and the Win32 port. It lies at a screen
// position, keeps what was invalidated (in window pixels) and can be minimised or closed.
// The screen graphics and UI fonts must exist while it does.
class MemoryNativeWindow final : public RNativeWindow {
public:
    MemoryNativeWindow(int width, int height, int screenX = 0, int screenY = 0)
        : width_(width), height_(height), screenX_(screenX), screenY_(screenY) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        previous_ = SelectObject(dc_, bitmap_);
        Fill(0xFFFFFF);
        port_ = new RWinGDPort(dc_);
    }
    ~MemoryNativeWindow() override {
        delete port_;
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryNativeWindow(const MemoryNativeWindow&) = delete;
    MemoryNativeWindow& operator=(const MemoryNativeWindow&) = delete;

    bool SetOrigin(const ShortPoint& origin) override {
        if (minimised || closed) return false;
        origin_ = origin;
        SetWindowOrgEx(dc_, origin.h, origin.v, nullptr);
        return true;
    }
    void ResetClip() override { SelectClipRgn(dc_, nullptr); }
    // GDI keeps the clip in device coordinates, which a new origin does not move.
    void OffsetClip(const ShortPoint&) override {}
    void IntersectClip(const ShortRect& rect) override {
        IntersectClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom);
    }
    void GetClipBox(ShortRect* box) override {
        RECT rect{};
        ::GetClipBox(dc_, &rect);
        *box = {static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
                static_cast<int16_t>(rect.bottom), static_cast<int16_t>(rect.right)};
    }
    RGDPort* GetPort() override { return port_; }
    void InvalidateRect(const ShortRect& rect) override {
        if (!keepInvalid) return;
        ShortRect pixels = rect;
        pixels.OffsetInPlace(nullptr, static_cast<int16_t>(-origin_.h),
                             static_cast<int16_t>(-origin_.v));
        invalid.push_back(pixels);
    }
    bool NeedsUpdate() override { return !invalid.empty(); }
    // Moves the rectangle's pixels (port coordinates) and notes the strips they uncover:
    // the whole rectangle when the shift is as large as it.
    void ScrollRect(const ShortRect& rect, int16_t dh, int16_t dv) override {
        ++scrolls;
        const RECT area{rect.left, rect.top, rect.right, rect.bottom};
        ScrollDC(dc_, dh, dv, &area, &area, nullptr, nullptr);
        if (std::abs(dv) >= rect.bottom - rect.top || std::abs(dh) >= rect.right - rect.left)
            return InvalidateRect(rect);
        const auto at = [](int x) { return static_cast<int16_t>(x); };
        if (dv != 0)
            InvalidateRect({dv > 0 ? rect.top : at(rect.bottom + dv), rect.left,
                            dv > 0 ? at(rect.top + dv) : rect.bottom, rect.right});
        if (dh != 0)
            InvalidateRect({rect.top, dh > 0 ? rect.left : at(rect.right + dh), rect.bottom,
                            dh > 0 ? at(rect.left + dh) : rect.right});
    }
    void UpdateNow() override { ++updates; }
    void ScreenToWindow(ShortPoint* point) override {
        point->h = static_cast<int16_t>(point->h - screenX_);
        point->v = static_cast<int16_t>(point->v - screenY_);
    }
    void DrawGrowBox(const ShortRect& rect) override { growBoxes.push_back(rect); }
    bool IsVisible() override { return !closed && !hidden; }
    void SetVisible(bool visible, bool) override { hidden = !visible; }
    void SetBounds(const ShortRect& rect, bool) override { bounds = rect; }
    void SetTitle(const RString& text) override { title.Assign(text); }
    void GetTitle(RString* text) override { text->Assign(title); }

    // The pixel at (x, y) as 0x00RRGGBB.
    uint32_t At(int x, int y) const { return bits_[y * width_ + x] & 0xFFFFFF; }
    void Fill(uint32_t color) { std::fill(bits_, bits_ + width_ * height_, color); }
    int CountPixels(uint32_t color, const ShortRect& area) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) count += At(x, y) == color ? 1 : 0;
        return count;
    }
    bool WritePng(const std::string& path) const { return WriteBitmapPng(path.c_str(), bitmap_); }

    bool minimised = false;
    bool closed = false;
    bool hidden = false;
    // Whether InvalidateRect notes what it is given.
    bool keepInvalid = true;
    std::vector<ShortRect> invalid;
    std::vector<ShortRect> growBoxes;
    int updates = 0;
    int scrolls = 0;
    ShortRect bounds;
    RString255 title;

private:
    int width_;
    int height_;
    int screenX_;
    int screenY_;
    ShortPoint origin_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HBITMAP previous_ = nullptr;
    uint32_t* bits_ = nullptr;
    RWinGDPort* port_ = nullptr;
};
