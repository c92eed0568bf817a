#pragma once
#include <cstdint>
#include <memory>

#include "drawing2d/drawings/TDrawingBase.h"

class T2DPath;

// The drawing the rest of the program holds: a drawing base with a point mapper that all
// its shapes share, watchers told of its destruction (DrawingWatchers.h) before its
// shapes go, and the operations the editor applies to the whole drawing.
class TDrawing : public TDrawingBase {
public:
    TDrawing() = default;
    ~TDrawing() override;

    // The mapper, the header's transform and bounds, and a copy of the root; the copied
    // shapes carry no mapper until SetPointMapper.
    TDrawing* Clone() const override;
    // The same, quadratics (and lines when asked) turned into cubics.
    TDrawing* CloneWith(bool convertLines) const;

    // Given to every shape, with depth 0.
    void SetPointMapper(TPointMapper* mapper);
    TPointMapper* GetPointMapper() const { return mapper_; }

    // Everything but the listed direct children of the root, through the mapped positions,
    // with their handles when asked. Without a list (or an empty one) the whole drawing.
    void DrawExcept(TDrawingPort& port, const PointerList* excluded, bool withHandles);
    void DrawHandles(TDrawingPort& port);
    void SetSelected(bool value, const T2DShape* except);
    void MoveSelected(FixedNumber dx, FixedNumber dy, bool selectedOnly);
    bool HitTest(TDrawingPort& port, const ShapeHitRecord& record, int32_t flags, ShapeHit& hit);

    // The first direct child of the root of each kind that is selected, or none.
    T2DShape* FindSelectedText() const;
    // With pointsOnly, only a path with a selected point counts.
    T2DPath* FindSelectedPath(bool pointsOnly) const;
    T2DShape* FindSelectedGroup() const;
    // The selected text when the one selected shape is a text. Usable says whether the
    // editor's text commands apply: nothing selected, or one text or plain group.
    T2DShape* GetSelectedText(bool& usable) const;
    // The one open path of the root with a selected end: atEnd 1 for its last point, 0
    // for its first. None when more than one path has a selected point.
    T2DPath* GetSelectedOpenPathEnd(uint8_t& atEnd) const;
    // Copies of every outline, owned by the caller with the list.
    std::unique_ptr<PointerList> CollectOutlines() const;
    int32_t CountSegments() const;

private:
    // A drawing with this one's mapper and header around the root given.
    TDrawing* CopyWithRoot(T2DShape* root) const;
    template <typename Match>
    T2DShape* FirstChild(Match match) const;

    TPointMapper* mapper_ = nullptr;
};
