#pragma once
#include <cstdint>
#include <memory>

#include "images/components/ComponentChooserView.h"

class TPersistentImage;

// The preview area of a chooser ('PRVW'): an image of the component's effect that a
// subclass renders (gels, backgrounds, backdrops, atmospheres) once per showing and that
// is copied into the view on every draw. While not shown the area is white.
class TCoChPreview : public RView {
public:
    static constexpr int32_t kTransferMode = 5;

    TCoChPreview();
    ~TCoChPreview() override;

    void Draw(const LongRect& rect) override;

    // Both raise 1022 here: a subclass knows how to preview its family.
    virtual void SetComponent(TComponentInstance* instance);
    virtual void RenderPreview();
    // A new preview image of the view's size, replacing the old one.
    virtual void AllocateImage(int16_t depth);
    // Also renders again at the next draw.
    virtual void SetShown(bool shown);
    // Stops the background drawer ('BGcc') while it draws; renders again at the next draw.
    virtual void StopBackgroundDrawing();

    // Gives back the image's pixels; they are rendered again at the next draw.
    void ReleaseImageTiles();
    TPersistentImage* GetImage() const { return image_.get(); }
    bool IsRendered() const { return rendered_; }

private:
    bool previewShown_ = false;
    bool rendered_ = false;
    std::unique_ptr<TPersistentImage> image_;
};

// A chooser with a preview of the chosen component ('PRVW'), drawn again whenever a
// control of the chooser or of the hosted view changes.
class TCoChViewWithPrvw : public TComponentChooserView {
public:
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void ShowComponentView(int16_t viewID) override;

private:
    TCoChPreview* preview_ = nullptr;
};

inline constexpr uint32_t kPreviewIdentifier = FourCharCode("PRVW");
inline constexpr int16_t kFailNoPreview = 1022;
