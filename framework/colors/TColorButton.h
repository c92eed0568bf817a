#pragma once
#include <cstdint>

#include "drawing2d/values/ColorValue.h"
#include "framework/controls/RControl.h"
#include "framework/windows/RWindow.h"

// Events of the colour views.
inline constexpr int32_t kIconHitEvent = 7;
inline constexpr int32_t kPopupChosenEvent = 11;

// A control that shows a colour. Its hit event offers the colour in the system colour
// dialog; a confirmed choice becomes the colour (a CMYK colour stays CMYK) and is
// announced with 1600. Undimmed it wears a sunken frame outside its edge.
class TColorButton : public RControl {
public:
    static constexpr uint32_t kClassSignature = 0x436F6C42;  // 'ColB'

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void SetDimmed(bool dimmed, bool redraw, bool recurse) override;
    void Draw(const LongRect& rect) override;

    // Copies the colour; the framable button also shows it in the colour window when asked.
    virtual void SetColor(const ColorValue& colour, bool redraw, bool updateWindow = false);
    void GetColor(ColorValue* colour) const { *colour = colour_; }
    int16_t GetOpenClickCount() const { return openClicks_; }

private:
    ColorValue colour_{1};
    int16_t openClicks_ = 2;
};

// A colour button that works with the process's one colour window: a click selects it (a
// frame marks the selected button) and shows its colour in the window, whose edits come
// back to it; the open-click count of clicks opens the window.
class TFramableColorButton : public TColorButton {
public:
    static constexpr int32_t kSelectEvent = kHiliteOnHitEvent;

    ~TFramableColorButton() override;

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void FinishCreate(RDocument* document) override;
    void RedrawHilite() override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void SetColor(const ColorValue& colour, bool redraw, bool updateWindow = false) override;

    void Select();
    void UpdateColorWindow();

    static TFramableColorButton* GetSelected();
};

// The floating window of the framable colour buttons ('View' 1720), holding the chooser
// 'COLR'. Events it does not handle go on to the selected button's window.
class RColorWindow : public RFloatWindow {
public:
    static constexpr int16_t kTemplateID = 1720;

    RColorWindow();
    ~RColorWindow() override;
    REventHandler* GetNextHandler() override;

    static RColorWindow* Get();
};
