#pragma once
#include <cstdint>

#include "drawing2d/values/ColorValue.h"
#include "framework/views/RView.h"

class RPlatformControl;
class TColorButton;
class TRGBEditor;

// A colour editor with a model pop-up 'MODL' (item 1 RGB, 2 CMYK), the editor of that
// model ('View' 1701 or 1702, built into the container 'CTSC' at (2, 2)), a sample colour
// button 'SAMP' and a pick icon 'PICK' that offers the colour in the system colour dialog.
// Changes reach the sample, which announces them with 1600 through its own chain.
class TColorChooser : public RView {
public:
    static constexpr int16_t kRGBEditorTemplate = 1701;
    static constexpr int16_t kCMYKEditorTemplate = 1702;

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void FinishCreate(RDocument* document) override;

    virtual void SetColor(const ColorValue& colour, bool redraw, bool notify);
    virtual void GetColor(ColorValue* colour, bool fromSliders);

    void ReadEditor(bool fromSliders);
    void UpdateSample();
    void BuildEditor(int16_t modelItem, bool notify);
    TRGBEditor* GetEditor() const { return editor_; }
    TColorButton* GetSampleButton() const { return sample_; }
    int16_t GetModelItem();

    // The model item new choosers start with; 1 (RGB) at start-up.
    static void SetDefaultModelItem(int16_t item);

protected:
    void SetSample(TColorButton* sample) { sample_ = sample; }

private:
    static int16_t ModelItemOf(const ColorValue& colour) { return colour.IsCMYK() ? 2 : 1; }
    void* Pick(RObject* source);

    ColorValue colour_{8};
    TColorButton* sample_ = nullptr;
    TRGBEditor* editor_ = nullptr;
    RPlatformControl* modelPopup_ = nullptr;
};

// A chooser whose sample is a colour button elsewhere (or none): the colour window's.
class TBlindColorChooser : public TColorChooser {
public:
    void SetSampleButton(TColorButton* button) { SetSample(button); }
};
