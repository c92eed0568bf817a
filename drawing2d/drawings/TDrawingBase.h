#pragma once
#include <cstdint>
#include <memory>

#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/shapes/T2DShape.h"
#include "foundation/memory/PooledObject.h"

class PointerList;
class T2DGroup;
class T2DPath;
class T2DText;

// A 2D drawing as data: a header, a root group of shapes and the paint style of the last
// path. It is also a drawing port, and whatever is drawn into it becomes shapes: readers
// and importers build drawings by drawing into one, and a drawing copies itself by
// drawing itself into a fresh one.
//
// As a port it takes BeginDrawing (the header's transform; shapes already there stay, so
// a second drawing is appended), groups, paths and texts. A call that needs an open
// drawing, group, path or text when there is none fails with 1013 and creates nothing;
// the shapes built so far stay. At EndGroup a group's transform is applied to its
// contents and reset, so shapes read into a drawing carry their group transforms in their
// coordinates.
class TDrawingBase : public TDrawingPort, public PooledObject {
public:
    TDrawingBase();
    ~TDrawingBase() override;
    TDrawingBase(const TDrawingBase&) = delete;
    TDrawingBase& operator=(const TDrawingBase&) = delete;

    void BeginDrawing(const TDrawingHeader& header) override;
    void BeginGroup(const TShapeAttributes& attributes) override;
    void BeginText(const TShapeAttributes& attributes, const TTextBox& box) override;
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override;
    void LineTo(const FixedVector2& end) override;
    void QuadraticTo(const FixedVector2& control, const FixedVector2& end) override;
    void CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                 const FixedVector2& end) override;
    void EndPath() override;
    void BeginFontRun(const TTextStyle& textStyle, const TPaintStyle& paintStyle) override;
    void BeginGlyph(const TGlyphRecord& glyph) override;
    void EndGlyph() override;
    void EndFontRun() override;
    void EndText() override;
    void EndGroup() override;
    void EndDrawing() override;

    // A drawing made by drawing this one into it: the header's transform, zero bounds.
    virtual TDrawingBase* Clone() const;
    // The root group through the mapped positions, without BeginDrawing and EndDrawing.
    virtual void DrawMapped(TDrawingPort& port);

    // BeginDrawing with the header, every child of the root, EndDrawing.
    void DrawInto(TDrawingPort& port) const;
    ShapeRect GetBounds();
    int32_t CountShapes();
    // The leaf path by 1-based index, or none.
    T2DPath* GetShape(int32_t index);
    int32_t CountMatching(const ShapeMatch& match) const;
    std::unique_ptr<PointerList> CollectMatching(const ShapeMatch& match) const;
    std::unique_ptr<PointerList> CollectAllShapes() const;
    void ApplyTransform(const TTransform2D& transform, bool relayout);
    void OrientPaths(bool reverse);
    void RemoveSmallSegments(FixedNumber fraction);
    void Offset(FixedNumber distance);
    void ForEachPoint(PointFunction function, void* data);
    void SetPointMapper(TPointMapper* mapper, FixedNumber depth);

    const TDrawingHeader& GetHeader() const { return header_; }
    TDrawingHeader& GetHeader() { return header_; }
    T2DGroup* GetRoot() const { return root_; }
    const TPaintStyle& GetLastPaintStyle() const { return lastPaintStyle_; }

protected:
    // Takes the group as the new root; the old one and its shapes are deleted.
    void AdoptRoot(T2DGroup* root);

private:
    // 1013 unless there is an open group (path, text).
    bool HasGroup() const;
    bool HasPath() const;
    bool HasText() const;

    TDrawingHeader header_;
    T2DGroup* root_;
    T2DGroup* currentGroup_ = nullptr;
    TPaintStyle lastPaintStyle_;
    T2DPath* currentPath_ = nullptr;
    T2DText* currentText_ = nullptr;
};
