#pragma once
#include <cstdint>

#include "framework/status/StatusViews.h"
#include "framework/toolbars/TToolbarView.h"
#include "images/documents/CommonDocument.h"

// The window of an image document: the image view in its scroller, a vertical tool bar,
// the progress bar, the magnification text and the status view. The window keeps its
// own tool, which becomes the program's tool whenever the window comes to the front.
class TTarnoWindow : public TCommonWindow {
public:
    static constexpr int16_t kMinimumHeight = 80;
    static constexpr int16_t kMinimumWidth = 60;
    static constexpr int16_t kBackgroundPattern = 6010;
    static constexpr int16_t kMenuBar = 200;
    static constexpr int16_t kMenuBarFirstIndex = 10000;
    static constexpr uint32_t kStatusID = 0x53544154;  // 'STAT'

    TTarnoWindow();

    void FinishCreate(RDocument* document) override;
    void Activate(bool active) override;
    bool AskNext(int32_t question, void* data) override;
    void Draw(const LongRect&) override {}
    // The whole title is the document's name, renamed with it.
    void SetTitleParameter(const RString& text) override;
    void StatusBarToggled() override;
    void AdjustStatusText(RString* text) override;
    bool AddWindowMenus(void* menuBar) override;

    // The native window would swap palettes here; this platform's windows keep none, so
    // both words come back 0 and nothing is installed.
    void ExchangePalette(uint32_t* word1, uint32_t* word2);

    int16_t GetTool() const { return tool_; }

private:
    int16_t tool_ = 0;
};

// The image window's tool bar: the tools of 'TBAR' 6000 in one column.
class TarnoToolView : public TToolbarView {
public:
    static constexpr int16_t kToolbarID = 6000;

    void FinishCreate(RDocument* document) override;
    bool HandleToolClick(int16_t) override { return true; }
};

// The image window's status: its document's activity (string list 6501).
class TTarnoStatusView : public TStatusView {
public:
    int16_t GetStatusIndex() override;
};
