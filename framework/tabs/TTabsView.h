#pragma once
#include <cstdint>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "framework/views/RView.h"

class RTabButton;

// A row of tabs above a host view (the superview's subview named by the host identifier).
// The row is built from a 'View' template: a scrolling strip 'TABS' of tab buttons, with
// 'LEFT' and 'RGHT' arrows that scroll it when the arrows flag is set. Tabs come from the
// 'TABS' resource the template value names, or from code; each has an ID (its button's
// identifier), a pane template and a title of at most 63 characters. With pane management on
// (subclasses), selecting a tab builds its pane in the host and deletes the one before.
class TTabsView : public RView {
public:
    static constexpr uint32_t kClassSignature = 0x74616276;  // 'tabv'
    static constexpr int32_t kNoTab = 0x7A7A7A7A;            // 'zzzz'
    static constexpr int32_t kTabHitEvent = 3;
    static constexpr int32_t kIconHitEvent = 7;
    static constexpr int32_t kTabChangedEvent = 45;
    static constexpr int16_t kNoPane = -1;
    static constexpr int32_t kMaxTitle = 63;

    struct TabEntry {
        int32_t id = 0;
        int16_t paneTemplateID = kNoPane;
        RString63 title;
    };

    TTabsView();
    ~TTabsView() override;

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    bool DoKeyEvent(REvent* event) override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void Open() override;
    void AttachNativeWindow(RNativeWindow* window) override;
    void SetFrame(const LongRect& rect, bool invalidate) override;
    void Draw(const LongRect&) override {}
    void DrawAll(const LongRect& rect) override;
    RView* FindViewAt(int32_t kind, const LongPoint& localPoint, RView* current) override;
    bool EndDragTracking(int32_t kind, const LongPoint& localPoint, RView* current) override;

    virtual RTabButton* NewTabButton();
    virtual void SelectTab(int32_t id);
    virtual int32_t GetSelectedTab() { return selectedTab_; }
    virtual void SetTabState(int32_t id, bool grey);
    virtual void SetSelectedTabState(bool grey) { SetTabState(selectedTab_, grey); }
    // A new view tree of the tab's pane template; null without the tab or its pane.
    virtual RView* FindTabPane(int32_t id);
    virtual RView* GetHostView();
    virtual void DidShowTabPane(int32_t, RView*) {}
    virtual void WillHideTabPane(int32_t, RView*) {}
    virtual void ShowTabPane(int32_t id, int32_t previousID);

    // -1 asks for the next ID, which is answered. A title over 63 characters raises -7.
    void AddTabButton(int32_t* id, int16_t paneTemplateID, const RString& title, bool relayout,
                      bool insert);
    void RemoveTab(int32_t id, bool relayout, bool renumber);
    int32_t GetTabCount() const { return static_cast<int32_t>(tabs_.size()); }
    const TabEntry* FindTab(int32_t id) const;
    // Size limits: the view's height both ways, a width from 50 to what the tabs span.
    void GetTabRowRect(LongRect* limits);
    void SetCapitaliseTitles(bool capitalise);

    RTabButton* FindTabButton(int32_t id);
    RView* GetTabStrip() const { return strip_; }
    RView* GetCurrentPane() const { return currentPane_; }
    void SetPaneManagement(bool on) { paneManagement_ = on; }
    bool IsFramed() const { return framed_; }
    void SetFramed(bool framed) { framed_ = framed; }
    void SetArrows(bool arrows) { arrows_ = arrows; }
    bool IsFlat() const { return flat_; }
    void SetSpringLoaded(bool springLoaded) { springLoaded_ = springLoaded; }
    void SetHostIdentifier(uint32_t identifier) { hostIdentifier_ = identifier; }
    int16_t GetMinimumTabWidth() const { return minimumTabWidth_; }

    // Strip: the buttons' frames from their titles, in strip order.
    void LayoutTabs();
    void UpdateArrows();
    // One step of the strip: to the button before the first fully visible one, or past the
    // last one.
    void ScrollStrip(bool left);
    // The strip's translation becomes the one that shows the button whole.
    void ScrollTabIntoView(RTabButton* button);

protected:
    // Deletes the current pane (after WillHideTabPane) and shows the tab's pane in the host.
    void ReplacePane(int32_t id, RView* pane, RView* host);
    RView* currentPane_ = nullptr;

private:
    RTabButton* ButtonAt(int32_t position) const;
    int32_t CountButtons() const;
    // Identifiers and IDs become positions from 1; the selection follows the button.
    void Renumber(RTabButton* selected);
    void MoveButtonTo(RTabButton* button, int32_t position);
    void BuildTabRow();
    void HiliteSelectedButton();
    void DrawRowLine();
    // Positions from 1 of the first and last fully visible buttons, 0 when none is.
    void FindVisibleRange(int32_t* first, int32_t* last);
    int16_t TitleWidth(const RString& title);
    // Waits while the held mouse rests; false once it moves away.
    bool RestsOn();

    bool springLoaded_ = true;
    int32_t selectedTab_ = kNoTab;
    uint32_t hostIdentifier_ = 0x484F5354;  // 'HOST'
    RView* strip_ = nullptr;
    std::vector<TabEntry> tabs_;
    bool paneManagement_ = false;
    bool arrows_ = true;
    bool flat_ = false;
    bool framed_ = false;
    int16_t minimumTabWidth_ = 50;
    bool capitalise_ = true;
    RView* hoveredTab_ = nullptr;
    RTabButton* newestButton_ = nullptr;
};
