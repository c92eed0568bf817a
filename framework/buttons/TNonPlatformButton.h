#pragma once
#include <cstdint>

#include "foundation/strings/FixedStrings.h"
#include "framework/controls/RControl.h"

// A push button the program draws itself: a black outline on its bottom and right edges (all
// four with the outline flag), a bevel that looks raised or pushed (two rings, or one), and a
// centred title. Tab buttons and other buttons derive from it and replace its two drawing
// steps.
class TNonPlatformButton : public RControl {
public:
    TNonPlatformButton();

    bool DoKeyEvent(REvent* event) override;
    void BecomeTarget() override;
    void ResignTarget() override;
    void FinishCreate(RDocument* document) override;
    void RedrawHilite() override;
    void Draw(const LongRect& rect) override;
    void ReadFields(RObjectStream& stream) override;

    virtual void DrawTitle(const RString& title, const ShortRect& rect, bool flag);
    virtual void DrawFrame(RGDPort* port, const ShortRect& rect, bool hilite);

    void GetTitle(RString* title) const { title->Assign(title_); }
    void SetTitle(const RString& title);
    bool HasGreyTitle() const { return greyTitle_; }
    void SetGreyTitle(bool grey) { greyTitle_ = grey; }
    bool HasOutline() const { return outline_; }
    void SetOutline(bool outline) { outline_ = outline; }
    bool HasDoubleBevel() const { return doubleBevel_; }
    void SetDoubleBevel(bool doubleBevel) { doubleBevel_ = doubleBevel; }
    const ShortPoint& GetTextOffset() const { return textOffset_; }
    void SetTextOffset(const ShortPoint& offset) { textOffset_ = offset; }

private:
    bool greyTitle_ = true;
    bool outline_ = false;
    RString255 title_;
    ShortPoint textOffset_{1, 1};
    bool doubleBevel_ = true;
};
