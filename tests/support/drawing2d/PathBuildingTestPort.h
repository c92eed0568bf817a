/*
 * Rebuilds a tree of shapes from a stream of port calls. The stack open_ holds the groups begun
 * and not yet ended, with the root at the bottom, and new groups and finished paths are added to
 * the one on top. Segment calls append to the path in progress, so they must come between
 * BeginPath and EndPath.
 */
#pragma once
#include <memory>
#include <vector>

#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"

namespace test_support {

// Builds the shapes it receives: groups and paths go into a tree under root.
class PathBuildingTestPort : public TDrawingPort {
public:
    PathBuildingTestPort() : root(new T2DGroup) { open_.push_back(root.get()); }

    void BeginGroup(const TShapeAttributes& attributes) override {
        auto* group = new T2DGroup;
        group->SetAttributes(attributes);
        // The group joins its parent before it has any content, so the tree keeps the order in
        // which groups were begun.
        open_.back()->AddShape(group);
        open_.push_back(group);
    }
    void EndGroup() override { open_.pop_back(); }
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override {
        path_ = new T2DPath;
        path_->BeginPath(start);
        path_->SetPaintStyle(style);
    }
    void LineTo(const FixedVector2& end) override { path_->AppendLine(end); }
    void QuadraticTo(const FixedVector2& control, const FixedVector2& end) override {
        path_->AppendQuadratic(control, end);
    }
    void CubicTo(const FixedVector2& c1, const FixedVector2& c2, const FixedVector2& end) override {
        path_->AppendCubic(c1, c2, end);
    }
    void EndPath() override {
        path_->FinishPath();
        // A path enters the tree here, once finished; one that is begun and not ended never
        // appears under root.
        open_.back()->AddShape(path_);
        path_ = nullptr;
    }

    // The n-th path built, from 1, in the order the calls came.
    T2DPath* Path(int32_t n) { return root->GetLeaf(n); }

    std::unique_ptr<T2DGroup> root;

private:
    // Plain pointers into the tree under root. Each EndGroup must match a BeginGroup, or the root
    // itself is popped.
    std::vector<T2DGroup*> open_;
    T2DPath* path_ = nullptr;
};

}  // namespace test_support
