#pragma once
#include "foundation/strings/FixedStrings.h"
#include "framework/controls/RControl.h"

// A group box: a frame with an optional title around a group of radio buttons, of which
// it keeps one on. The arrow keys move the choice to the group's next or previous radio.
class RGroupView : public RControl {
public:
    static constexpr uint32_t kClassSignature = 0x636C7573;  // 'clus'
    static constexpr int32_t kHitEvent = 5;

    RGroupView();

    // Building in code (list -1: no title); the group is disabled. A failure deletes it
    // and passes on.
    static void InitGroup(RGroupView* group, RView* superview, const LongPoint& location,
                          const LongPoint& size, int32_t horizontalDeterminer,
                          int32_t verticalDeterminer, int16_t listID, int16_t index);

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    bool DoKeyEvent(REvent* event) override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void Draw(const LongRect& rect) override;
    void ReadFields(RObjectStream& stream) override;

    virtual void DrawTitle();
    virtual void TitleWillChange() {}
    void GetTitle(RString* title) const { title->Assign(title_); }
    void SetTitle(const RString& title, bool redraw);
    void SetTitleFromList(int16_t listID, int16_t index, bool redraw);
    uint32_t GetSelectedID() const { return chosenID_; }
    // Turns the subview of the identifier on and every other subview off.
    void SelectRadioByID(uint32_t identifier);
    // Moves the choice to the next radio in the direction, wrapping around.
    void SelectNextRadio(bool backwards);

private:
    bool IsDirectSubview(const RObject* object) const;

    RString63 title_;
    int16_t titleList_ = -1;
    int16_t titleIndex_ = -1;
    uint32_t chosenID_ = 0x20202020;
};
