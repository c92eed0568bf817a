#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/windows/RNativeWindow.h"
#include "winsys/api/WinDef.h"

// The geometry of a palette's own non-client area, in window coordinates (origin at the
// window's top-left corner). Nothing here touches a window.

struct FloatingFrame {
    int frameWidth = 0;
    int frameHeight = 0;
    int captionHeight = 0;  // 0 without a caption
    DWORD style = 0;        // from ComputeFloatingStyle
    bool resizable = true;
    bool hasCloseBox = false;
    bool docked = false;
    bool windows4 = true;
};

struct CaptionBoxes {
    RECT caption{};
    RECT menu{};
    RECT close{};
    RECT zoom{};
};

// (SM_CYCAPTION + border) x 54 / 100, plus 2 on Windows 4.0 and later; 0 without a caption.
int ComputeCaptionHeight(bool hasCaption, int captionMetric, int borderHeight, bool windows4);
// The style bits that steer drawing and hit testing.
DWORD ComputeFloatingStyle(const NativeWindowSpec& spec, bool hasCaption, bool windows4);
// Every box is empty without a caption.
CaptionBoxes ComputeCaptionBoxes(const FloatingFrame& frame, int windowWidth);
// The hit code of a point of the window; no value where the default handling answers.
std::optional<LRESULT> HitTestFloatingFrame(const FloatingFrame& frame, SIZE window, POINT point);
// The screen less the taskbar lying along one of its edges, inset by 8 pixels.
RECT WorkAreaBesideTaskbar(const RECT& screen, const RECT& taskbar);
// A moved rectangle entirely outside the area is brought back to the edge it passed: its
// left edge to the area's right, its right edge to the area's left, its top to the area's
// bottom or top.
void KeepInWorkArea(const RECT& area, RECT* rect);
// The title cut from its end and ended with "..." when wider than the area; at least one
// character stays.
std::string FitTitle(const std::string& title, int areaWidth,
                     const std::function<int(const std::string&)>& measure);
