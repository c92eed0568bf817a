#pragma once
#include "winsys/api/WinGDI.h"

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
