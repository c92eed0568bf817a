#pragma once
#include <cstdint>

#include "foundation/strings/FixedStrings.h"
#include "framework/views/RView.h"

class RStaticText;
class RWindow;

// One line of status text in a sunken bevel. The text lives in the static text 'STTX'
// inside the view; subclasses supply it through GetStatusText. While the hold flag is set
// the view keeps the text it shows instead of asking again.
class TStatusView : public RView {
public:
    static constexpr uint32_t kTextViewID = 0x53545458;  // 'STTX'
    static constexpr int16_t kStringList = 6501;

    void FinishCreate(RDocument* document) override;
    void Draw(const LongRect& rect) override;

    // The item of the string list that GetStatusText answers.
    virtual int16_t GetStatusIndex() { return 1; }
    // The text to show; false when none is available now (the text shown stays).
    virtual bool GetStatusText(RString* text);

    // Fetches the text again. Unless forced, a text equal to the one shown changes
    // nothing; otherwise the view is invalidated and, when asked, drawn at once.
    void Update(bool redrawNow, bool force);
    void SetHoldsText(bool holds) { holds_ = holds; }
    const RString& GetCurrentText() const { return current_; }
    int16_t GetStringList() const { return stringList_; }

protected:
    RStaticText* GetTextView();

private:
    int16_t stringList_ = 0;
    RString255 current_;
    bool holds_ = false;
};

// The status view of the status bar window ('PSt '): the idle text, which the active
// window may replace, and nothing while a progress task shows its message there.
class TStatusViewInBar : public TStatusView {
public:
    static constexpr uint32_t kIdentifier = 0x50537420;  // 'PSt '
    static constexpr int16_t kIdleTextList = 180;

    void FinishCreate(RDocument* document) override;
    bool GetStatusText(RString* text) override;

private:
    RString63 idleText_;
};

// A window's own status view (the identifier names it) shows only while there is no
// status bar window. Showing it moves 'APLY' right by its width and narrows the
// horizontal scroll bar of 'SCRL' (or 'VIEW') and the bar 'BOTL' by as much; hiding it
// reverses that exactly.
void UpdateWindowStatusArea(RWindow* window, uint32_t statusViewID);

// Refreshes the status bar's status view, if there is one, without drawing at once.
void UpdateStatusBarText();
