#pragma once
#include "framework/controls/RControl.h"

class RIconCache;

// A dialog's icon from the program's icon cache: on the button face (plain, darkened,
// dimmed over the face colour) or plain. Its size is in pixels, not dialog units.
class RIconControl : public RControl {
public:
    static constexpr uint32_t kClassSignature = 0x69636F6E;  // 'icon'
    static constexpr int32_t kHitEvent = 7;

    // Building in code (icon 0: none); the control is disabled. A failure deletes it and
    // passes on.
    static void InitIconControl(RIconControl* control, RView* superview, const LongPoint& location,
                                const LongPoint& size, int32_t horizontalDeterminer,
                                int32_t verticalDeterminer, int16_t iconID);

    uint32_t GetClassSignature() override { return kClassSignature; }
    void RedrawHilite() override;
    void Draw(const LongRect& rect) override;
    void ReadFields(RObjectStream& stream) override;
    bool ConvertsSizeFromDialogUnits() override { return false; }
    bool ConvertsLocationFromDialogUnits() override { return true; }

    int32_t GetIconKey() const { return iconKey_; }
    // Shows an entry of another cache (pictures of their own size); a null cache is the
    // shared one, key 0 shows nothing. The cache stays the caller's.
    void SetIconCache(RIconCache* cache, int32_t key);
    bool IsOnButtonFace() const { return onButtonFace_; }

protected:
    explicit RIconControl(bool readsFaceFlag);

    int16_t GetIconID() const { return iconID_; }
    // The cache key of another icon in this control's variants, and the key drawn.
    int32_t AddIconVariants(int16_t iconID);
    void SetIconKey(int32_t key) { iconKey_ = key; }

private:
    void AddIcon(int16_t iconID);
    void DrawVariant(bool darkened);

    int32_t iconKey_ = 0;
    RIconCache* iconCache_ = nullptr;
    int16_t iconID_ = 0;
    bool onButtonFace_ = true;
    bool readsFaceFlag_;
};

// Its template gives the on-button-face flag before the icon.
class RIcon : public RIconControl {
public:
    RIcon() : RIconControl(true) {}
};

// Always on the button face; its template gives only the icon.
class RSmallIcon : public RIconControl {
public:
    RSmallIcon() : RIconControl(false) {}
};
