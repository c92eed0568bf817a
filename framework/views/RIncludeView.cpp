/*
 * Replaces a placeholder view with the views of another template and keeps its frame fitted around
 * them. ReadFields supplies the template ID and offset, and FinishCreate builds the tree under an
 * IncludeScope, which stops cycles and deep nesting. SubviewFrameChanged then derives the frame
 * from the root's, both at the first build and on later changes, and passes the change up to the
 * superview.
 */
#include "framework/views/RIncludeView.h"

#include "foundation/failure/Failure.h"
#include "foundation/objects/RObjectStream.h"
#include "framework/views/TemplateObjects.h"
#include "framework/views/ViewServer.h"
#include "platform/toolbox/DialogUnits.h"

namespace {

// The templates being included now, innermost last; a template met again is a cycle.
// Each include's build counts towards the nesting limit of templates, which bounds the list.
int16_t gIncluding[TemplateNestingGuard::kMaxNesting];
int32_t gIncludeDepth = 0;

// Includes can multiply a small template into a vast tree; the views built through the
// includes of one outermost include are counted (nested ones more than once) and bounded.
constexpr int32_t kMaxIncludedViews = 10000;
int32_t gIncludedViews = 0;

int32_t CountViews(const RView* view) {
    int32_t count = 1;
    for (int32_t i = 1; i <= view->CountSubviews(); ++i) count += CountViews(view->GetSubviewAt(i));
    return count;
}

class IncludeScope {
public:
    explicit IncludeScope(int16_t templateID) {
        bool including = false;
        for (int32_t i = 0; i < gIncludeDepth; ++i)
            including = including || gIncluding[i] == templateID;
        // Nothing has been pushed at this point, so a refused include leaves the list as it was.
        if (including || gIncludeDepth >= TemplateNestingGuard::kMaxNesting) {
            RaiseFailure(kFailGeneral);
            return;
        }
        // Only an outermost include restarts the count; nested ones add to the same total.
        if (gIncludeDepth == 0) gIncludedViews = 0;
        gIncluding[gIncludeDepth++] = templateID;
        entered_ = true;
    }
    ~IncludeScope() {
        // Pops only what this scope pushed, since a refused scope must not remove its parent's
        // entry.
        if (entered_) --gIncludeDepth;
    }
    IncludeScope(const IncludeScope&) = delete;
    IncludeScope& operator=(const IncludeScope&) = delete;

    bool Entered() const { return entered_; }

private:
    bool entered_ = false;
};

}  // namespace

void RIncludeView::ReadFields(RObjectStream& stream) {
    RView::ReadFields(stream);
    templateID_ = stream.ReadShort();
    // The stream holds v before h, so v is read in a statement of its own.
    const int32_t v = stream.ReadLong();
    offset_ = {v, stream.ReadLong()};
    if (UsesDialogUnits() && ConvertsLocationFromDialogUnits())
        ScaleFromDialogUnits(&offset_.h, &offset_.v);
}

void RIncludeView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    if (templateID_ == -1) return;
    if (RView* superview = GetSuperview()) {
        // Takes the superview's size for now, so the included tree is built inside a view of that
        // size; the frame is fitted to the root below.
        StoreFrame({0, 0, superview->GetSize().v, superview->GetSize().h});
        ClearFocus();
        ComputePortMapping();
    }
    IncludeScope scope(templateID_);
    if (!scope.Entered()) return;
    RView* root = GetViewServer().CreateViews(document, this, templateID_, {}, true);
    if (root == nullptr) return;
    gIncludedViews += CountViews(root);
    if (gIncludedViews > kMaxIncludedViews) {
        RaiseFailure(kFailGeneral);
        return;
    }
    SetDeterminers(root->GetHorizontalDeterminer(), root->GetVerticalDeterminer());
    root->SetIdentifier(GetViewIdentifier());
    // Given up so that the root and this view do not share one identifier.
    SetIdentifier(kNoIdentifier);
    const LongPoint& size = root->GetSize();
    // Sets the first frame through the same path as later changes. An offset of v 10, h 20 and a
    // root 100 high and 200 wide give {10, 20, 110, 220}, to which the location is added; the
    // 64-bit sums avoid signed overflow.
    SubviewFrameChanged(root, {},
                        {offset_.v, offset_.h, WrapLong(int64_t{offset_.v} + size.v),
                         WrapLong(int64_t{offset_.h} + size.h)},
                        false);
}

void RIncludeView::SubviewFrameChanged(RView*, const LongRect&, const LongRect& newRect,
                                       bool invalidate) {
    LongRect frame = newRect;
    frame.OffsetInPlace(GetLocation());
    LongRect current;
    GetFrame(&current);
    // An unchanged frame ends here, so no notice travels further up.
    if (frame == current) return;
    StoreFrame(frame);
    ClearFocus();
    ComputePortMapping();
    if (invalidate) InvalidateFrameChange(current, frame);
    NotifyDrawersOfFrame(current, frame, invalidate);
    // The superview may itself be an include, which then refits its own frame in turn.
    if (RView* superview = GetSuperview())
        superview->SubviewFrameChanged(this, current, frame, invalidate);
}

void RGDState::ReadFrom(RObjectStream& stream) {
    RObject::ReadFrom(stream);
    uint8_t data[kDataSize];
    // The bytes must be consumed so that the next read starts after them.
    stream.ReadBytes(data, kDataSize);
}
