#pragma once
#include "winsys/WinGDI.h"

// The screen's context for the time of one font operation.
class ScreenContext {
public:
    ScreenContext();
    ~ScreenContext();
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
};

// A font made for one operation and selected into a context; the previous font is
// selected back and this one deleted when it goes.
class SelectedFont {
public:
    SelectedFont(HDC dc, int height, int weight, bool italic, DWORD outPrecision,
                 const char* faceName);
    ~SelectedFont();
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    bool Valid() const { return font_ != nullptr; }

private:
    HDC dc_;
    HFONT font_;
    HFONT previous_ = nullptr;
};
