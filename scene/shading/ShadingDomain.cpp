/*
 * Shades a point of an object through a stack of layers: shapes placed in (u, v), then primers
 * that carry the main shader. Shade collects the layers of the domain and its parent, walks down
 * mapping the point and testing layers until one hides the rest, then climbs back, painting and
 * undoing the mappings in reverse. The other methods edit, copy or query that stack. Listed shapes
 * belong to a parameter group that deletes what it still holds, while a current shape outside the
 * list is deleted by the domain, so edits that hand a shape back also clear the current pointer.
 */
#include "scene/shading/ShadingDomain.h"

#include <memory>
#include <optional>

#include "components/AnimationModule.h"
#include "foundation/failure/Failure.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShElement.h"
#include "scene/shading/ShaderFamily.h"
#include "scene/shading/ShadingHooks.h"

namespace {

constexpr uint32_t kDomainType = FourCharCode("SDEF");
constexpr uint32_t kPrimerGroupID = FourCharCode("PRIM");
constexpr uint32_t kListGroupID = FourCharCode("SELI");
constexpr uint32_t kListType = FourCharCode("SElL");
constexpr uint32_t kShapeGroupID = FourCharCode("SEl#");
// Entries of the parameter name table.
constexpr int32_t kPrimerName = 50;
constexpr int32_t kListName = 51;
constexpr int32_t kShapeName = 52;
constexpr int16_t kPrimerParam = 1;

}  // namespace

TShapeListGroup::~TShapeListGroup() {
    DeleteAll();
}

// Works from the end, where the index of the last child equals the count, and takes each shape out
// before deleting it, so the group never holds a dead pointer.
void TShapeListGroup::DeleteAll() {
    while (Count() > 0) {
        TShadingShape* shape = At(Count());
        RemoveChild(shape);
        delete shape;
    }
}

void TShapeListGroup::DescribeParams() {
    SetType(kListType, nullptr);
    RedeclareChildren();
}

TParamGroup* TShapeListGroup::CloneWithMode(int32_t mode) {
    auto copy = std::make_unique<TShapeListGroup>();
    CopyChildrenTo(mode, copy.get());
    return copy.release();
}

// The index is ignored: every shape is declared under the same name and group ID.
void TShapeListGroup::DeclareChild(int32_t, void* child) {
    SetParamGroup(static_cast<TShadingShape*>(child), GetParamName(kShapeName).GetBuffer(),
                  kShapeGroupID);
}

// The void pointer must have been made from a TShadingShape pointer, since a cast back from void
// adjusts nothing; the same holds for the other child methods here.
void* TShapeListGroup::CloneChild(int32_t mode, void* child) {
    return static_cast<TShadingShape*>(child)->Clone(mode);
}

void TShapeListGroup::DeleteChild(void* child) {
    delete static_cast<TShadingShape*>(child);
}

// The index must name a listed shape, as the shape found there is used without a test.
void TShapeListGroup::ReplaceChild(int32_t index, void* source) {
    auto* from = static_cast<TShadingShape*>(source);
    TShadingShape* shape = At(index);
    if (shape->GetTag() != from->GetTag()) {
        TShadingShape* clone = from->Clone(0);
        // The clone takes the slot before the old shape is deleted, so the list never points at
        // freed memory.
        SetChildAt(index, clone);
        delete shape;
        shape = clone;
    }
    // Runs for a kept shape and for a fresh clone alike, so both end with the source's shader,
    // opacity and box.
    shape->SetShader(from->GetShader());
    shape->SetOpacity(from->GetOpacity());
    const ShadingUVRect& box = from->GetPlacement();
    shape->SetBox(box.top, box.left, box.bottom, box.right, false);
}

TShadingDomain::TShadingDomain() = default;

// The listed shapes are not deleted here: the list is a member, and its own destructor runs after
// this body. The test of the current shape therefore still sees a full list and cannot delete a
// listed shape twice.
TShadingDomain::~TShadingDomain() {
    // A current shape taken out of the list is still the domain's.
    if (current_ != nullptr && !IsListed(current_)) delete current_;
    delete primer_;
}

// Takes ownership of the primer, which may be null but must not be the one already held, since
// that is deleted first. The parameter tree is then told of the new pointer.
void TShadingDomain::SetPrimerShape(TPrimerShape* primer) {
    delete primer_;
    primer_ = primer;
    ChangeParamGroup(primer_, kPrimerParam);
}

// Merges the shader into the primer's present one where there is one, rather than simply replacing
// it. Without a primer, one holding the default object shader is made first, so the new shader is
// absorbed into the default.
void TShadingDomain::SetPrimer(TShElement* shader) {
    if (primer_ == nullptr) {
        TShElement* standard = GetShadingHooks().defaultObjectShader();
        auto primer = std::make_unique<TPrimerShape>();
        primer->SetShader(standard);
        SetPrimerShape(primer.release());
        // The new primer was given this very shader a moment ago, so there is nothing to absorb.
        if (shader != nullptr && shader == standard) return;
    }
    TShElement* present = primer_->GetShader();
    if (present == shader && shader != nullptr) return;
    if (shader == nullptr) return RemovePrimer();
    if (present == nullptr) return primer_->SetShader(shader);
    // Absorb hands back an object owned here, or null, in which case the primer keeps its present
    // shader. The replacement is freed on return, so the primer is given it only on the terms of
    // any passed shader.
    std::unique_ptr<TShElement> replacement(present->Absorb(shader));
    if (replacement != nullptr) primer_->SetShader(replacement.get());
}

void TShadingDomain::SetDefaultPrimer() {
    // The test matters: passing null on to SetPrimer would delete the primer instead of leaving it
    // alone.
    if (TShElement* standard = GetShadingHooks().defaultObjectShader()) SetPrimer(standard);
}

void TShadingDomain::SetSimplePrimer(const ColorValue& color, FixedNumber value6,
                                     FixedNumber value5, FixedNumber value2, FixedNumber value3) {
    // The cast gives null both without a primer and when its shader is no composite; the simple
    // shader then starts from nothing.
    auto* start = dynamic_cast<TShComposite*>(GetPrimerShader());
    std::unique_ptr<TShComposite> simple(
        BuildSimpleShader(color, value6, value5, value2, value3, start));
    SetPrimer(simple.get());
}

void TShadingDomain::RemovePrimer() {
    SetPrimerShape(nullptr);
}

TShElement* TShadingDomain::GetPrimerShader() const {
    return primer_ != nullptr ? primer_->GetShader() : nullptr;
}

// IndexOf counts from 1 and answers 0 for a shape that is not there.
bool TShadingDomain::IsListed(const TShadingShape* shape) const {
    return shapes_.GetChildren().IndexOf(shape) != 0;
}

void TShadingDomain::InsertShapesAt(const PointerList& shapes, int32_t at) {
    // Each shape once: the list deletes what it holds.
    PointerList fresh;
    // With A listed, the input B, A, null, B leaves only B to insert. The order of the first
    // appearances is kept.
    for (int32_t i = 1; i <= shapes.Count(); ++i) {
        auto* shape = static_cast<TShadingShape*>(shapes.At(i));
        if (shape != nullptr && !IsListed(shape) && fresh.IndexOf(shape) == 0) fresh.Append(shape);
    }
    if (fresh.Count() > 0) shapes_.InsertChildren(fresh, 1, fresh.Count(), at);
}

// The new shape goes to the front of the list, which is the top layer.
void TShadingDomain::AddShadingShape(TShadingShape* shape) {
    if (!IsListed(shape)) shapes_.InsertFirstChild(shape);
}

void TShadingDomain::RemoveShadingShape(TShadingShape* shape) {
    shapes_.RemoveChild(shape);
    // Without this the destructor would find a current shape outside the list and delete it,
    // although it now belongs to the caller.
    if (current_ == shape) current_ = nullptr;
}

void TShadingDomain::InsertShapes(const PointerList& shapes) {
    InsertShapesAt(shapes, 1);
}

void TShadingDomain::AppendShapes(const PointerList& shapes) {
    // One past the last index puts the shapes at the bottom: with three listed, the first new one
    // becomes number 4.
    InsertShapesAt(shapes, shapes_.Count() + 1);
}

// Works from a snapshot of the old list: the list is emptied without deleting anything, the new
// shapes go in, and only then are old shapes that did not return deleted. Deleting earlier would
// destroy shapes that are in both lists.
void TShadingDomain::ReplaceShapes(const PointerList& shapes) {
    std::unique_ptr<PointerList> old(GetShapeList());
    while (shapes_.Count() > 0) shapes_.RemoveChild(shapes_.At(shapes_.Count()));
    InsertShapesAt(shapes, 1);
    for (int32_t i = 1; i <= old->Count(); ++i) {
        auto* shape = static_cast<TShadingShape*>(old->At(i));
        if (IsListed(shape)) continue;
        // Cleared before the deletion, so that the current pointer cannot outlive its shape.
        if (current_ == shape) current_ = nullptr;
        delete shape;
    }
}

void TShadingDomain::ReplaceShape(TShadingShape* oldShape, TShadingShape* newShape) {
    // The index is taken before the removal. Replacing B in A, B, C gives 2; removal leaves A, C,
    // and inserting at 2 gives A, new, C.
    const int32_t index = shapes_.GetChildren().IndexOf(oldShape);
    if (index == 0 || newShape == oldShape || IsListed(newShape)) return;
    shapes_.RemoveChild(oldShape);
    PointerList one;
    one.Append(newShape);
    shapes_.InsertChildren(one, 1, 1, index);
    if (current_ == oldShape) current_ = nullptr;
}

PointerList* TShadingDomain::GetShapeList() const {
    auto list = std::make_unique<PointerList>();
    for (int32_t i = 1; i <= shapes_.Count(); ++i) list->Append(shapes_.At(i));
    return list.release();
}

PointerList* TShadingDomain::GetSelectedShapes(bool remove) {
    auto list = std::make_unique<PointerList>();
    for (int32_t i = 1; i <= shapes_.Count(); ++i)
        if (shapes_.At(i)->IsSelected()) list->Append(shapes_.At(i));
    // Removal waits until the gathering is over, because taking a shape out during that walk would
    // shift the indexes and skip its neighbour.
    if (remove)
        for (int32_t i = 1; i <= list->Count(); ++i)
            RemoveShadingShape(static_cast<TShadingShape*>(list->At(i)));
    return list.release();
}

void TShadingDomain::ForEachShape(ShapeFunction function, void* data) const {
    for (int32_t i = 1; i <= shapes_.Count(); ++i) function(shapes_.At(i), data);
}

void TShadingDomain::ForEachSelectedShape(ShapeFunction function, void* data) const {
    for (int32_t i = 1; i <= shapes_.Count(); ++i)
        if (shapes_.At(i)->IsSelected()) function(shapes_.At(i), data);
}

TShadingShape* TShadingDomain::FirstSelectedShape() const {
    for (int32_t i = 1; i <= shapes_.Count(); ++i)
        if (shapes_.At(i)->IsSelected()) return shapes_.At(i);
    return nullptr;
}

void TShadingDomain::SelectAllShapes(bool selected) {
    ForEachShape(
        [](TShadingShape* shape, void* flag) { shape->SetSelected(*static_cast<bool*>(flag)); },
        &selected);
    // Dropping the current shape can delete it, so a pointer to it held by a caller may be dead
    // after this call.
    SetCurrentShape(nullptr);
}

void TShadingDomain::FinishAllShapes(TShadingDomain* domain) {
    if (domain == nullptr || !domain->AreShapesActive()) return;
    // The answer of FinishEditing is ignored, unlike in SetCurrentShape, so a shape with nothing
    // left stays listed.
    domain->ForEachShape([](TShadingShape* shape, void*) { shape->FinishEditing(); }, nullptr);
}

void TShadingDomain::SetCurrentShape(TShadingShape* shape) {
    TShadingShape* old = current_;
    // The new shape is stored before the old one is dealt with. If it is not listed, the domain
    // owns it through this pointer alone.
    current_ = shape;
    if (old == nullptr || old == shape) return;
    // A shape taken out of the list is deleted; one in it only when nothing is left of it.
    const bool listed = IsListed(old);
    // An unlisted old shape skips FinishEditing and goes straight to deletion. A listed one
    // survives when the answer is true, otherwise it leaves the list first.
    if (listed && old->FinishEditing()) return;
    if (listed) shapes_.RemoveChild(old);
    delete old;
}

// Borrows the request's hit record: the coordinates asked for are written into it because
// ContainsPoint reads them from the request, and the old ones are put back afterwards. The walk
// starts at the top, so of overlapping shapes the uppermost is found.
TShadingShape* TShadingDomain::FindShapeAt(const FixedVector2& uv, int32_t uvSpace,
                                           ShadingRequest* request) {
    ShadingHit& hit = *request->hit;
    const FixedNumber u = hit.u, v = hit.v;
    const int32_t space = hit.uvSpace;
    hit.u = uv.x;
    hit.v = uv.y;
    hit.uvSpace = uvSpace;
    TShadingShape* found = nullptr;
    for (int32_t i = 1; i <= shapes_.Count() && found == nullptr; ++i) {
        FixedVector2 local{};
        if (shapes_.At(i)->ContainsPoint(request, &local)) found = shapes_.At(i);
    }
    hit.u = u;
    hit.v = v;
    hit.uvSpace = space;
    return found;
}

ShadingFlags* TShadingDomain::GetShadingFlags(ShadingFlags* flags) {
    for (int32_t i = 1; i <= shapes_.Count(); ++i) {
        shapes_.At(i)->GetShadingFlags(flags);
        // Cleared after the shape has added its flags, so that no shape can leave it set. The
        // primer adds its own afterwards.
        flags->constant = 0;
    }
    if (shapes_.Count() > 0) flags->needsUV = 1;
    if (primer_ != nullptr) primer_->GetShadingFlags(flags);
    return flags;
}

// Only the first shape carries the domain, so the mapping is applied once on the way down and
// stays in force for that domain's remaining shapes.
void TShadingDomain::AddLayers(TShadingDomain* owner) {
    for (int32_t i = 1; i <= owner->shapes_.Count(); ++i)
        layers_.push_back({owner->shapes_.At(i), i == 1 ? owner : nullptr, false, false, {}});
}

void TShadingDomain::AddPrimerLayer(TShadingDomain* owner) {
    if (owner->primer_ != nullptr) layers_.push_back({owner->primer_, owner, true, false, {}});
}

// The order is the painting order from top to bottom. Two own shapes, one parent shape and both
// primers make five layers, of which all but the second shape map the point: four mappings, as
// many as saved_ has room for.
void TShadingDomain::CollectLayers(TShadingDomain* parent) {
    layers_.clear();
    AddLayers(this);
    if (parent != nullptr) AddLayers(parent);
    if (primer_ != nullptr) AddPrimerLayer(this);
    if (parent != nullptr) AddPrimerLayer(parent);
}

void TShadingDomain::SaveCoordinates(const ShadingRequest& request, SavedCoordinates* saved) {
    const ShadingHit& hit = *request.hit;
    *saved = {hit.u, hit.v, hit.uDirection, hit.vDirection, *request.uvInfo};
}

void TShadingDomain::RestoreCoordinates(const SavedCoordinates& saved, ShadingRequest* request) {
    ShadingHit& hit = *request->hit;
    hit.u = saved.u;
    hit.v = saved.v;
    hit.uDirection = saved.uDirection;
    hit.vDirection = saved.vDirection;
    *request->uvInfo = saved.info;
}

// Runs in two passes over one stack. The way down maps and tests, the way up paints, and each save
// is matched by one restore in reverse order. A failure in either pass is caught, the coordinates
// are put back, and it is raised again.
void TShadingDomain::Shade(ShadingRequest* request, TShadingDomain* parent,
                           const ShadingFlags* flags) {
    ShadingHit& hit = *request->hit;
    // A domain of its own mapping maps also without a parent: a master has none.
    const bool mapping =
        GetMappingKind() != TShadingDomainMapping::kObjectUV ||
        (parent != nullptr && parent->GetMappingKind() != TShadingDomainMapping::kObjectUV);
    if (mapping) {
        // Both mappings keep the arriving coordinates, because a domain of kind kObjectUV must get
        // them back by MapPoint even after the other domain's mapping has overwritten the hit.
        mapping_.StoreCoordinates(&hit, request->uvInfo);
        if (parent != nullptr) parent->mapping_.StoreCoordinates(&hit, request->uvInfo);
    }
    CollectLayers(parent);
    // Fixed before the walk, from this domain's mask alone; the parent's mask plays no part.
    const uint32_t wanted = channelMask_ & ~request->doneMask;
    SavedCoordinates* saved = saved_;
    int32_t savedCount = 0;
    const FixedNumber arrivedU = hit.u, arrivedV = hit.v;

    size_t depth = 0;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        // Down through the layers, to the first that hides everything below it.
        while (depth < layers_.size()) {
            Layer& layer = layers_[depth++];
            if (mapping && layer.domain != nullptr) {
                // Saved before mapping, so that even a failure inside MapPoint leaves the state
                // before it on the stack.
                SaveCoordinates(*request, &saved[savedCount++]);
                layer.domain->mapping_.MapPoint(&hit, request->uvInfo, flags, 1);
            }
            if (HidesBelow(&layer, request, wanted)) break;
        }
        // Up again, painting each covering layer over those below it.
        while (depth > 0) {
            // Depth was already advanced past the layer that stopped the descent, so that layer is
            // the first one painted.
            Layer& layer = layers_[--depth];
            if (layer.covers) ShadeLayer(layer, request);
            if (mapping && layer.domain != nullptr)
                RestoreCoordinates(saved[--savedCount], request);
        }
    });
    if (!failure) return;
    // A failure during ShadeLayer can leave a shape's local coordinates in the hit. These two
    // lines undo that when nothing was saved; otherwise the first saved entry, taken before any
    // mapping, restores everything.
    hit.u = arrivedU;
    hit.v = arrivedV;
    if (savedCount > 0) RestoreCoordinates(saved[0], request);
    RaiseFailure(failure->code, failure->message);
}

// Sets covers for the way up and answers whether the descent may stop. With wanted 6, an opaque
// covering layer of type 6 stops it; type 7 covers too but does not stop it, because the channels
// must match exactly.
bool TShadingDomain::HidesBelow(Layer* layer, const ShadingRequest* request, uint32_t wanted) {
    layer->covers = false;
    TShElement* shader = layer->shape->GetShader();
    // A layer without a shader neither paints nor hides.
    if (shader == nullptr) return false;
    const uint32_t type = shader->GetDataType();
    // The shape is tested only if its shader gives a wanted channel. ContainsPoint also fills in
    // the local coordinates that ShadeLayer uses later.
    if ((type & wanted) != 0)
        layer->covers = layer->primer || layer->shape->ContainsPoint(request, &layer->local);
    const FixedNumber coverage =
        layer->primer ? layer->shape->GetOpacity() : layer->shape->GetCoverage();
    return layer->covers && !shader->NeedsBlend() && coverage == kFixedOne && type == wanted;
}

void TShadingDomain::ShadeLayer(const Layer& layer, ShadingRequest* request) {
    const uint32_t type = layer.shape->GetShader()->GetDataType();
    if (layer.primer) {
        layer.shape->Shade(request, channelMask_);
    } else {
        ShadingHit& hit = *request->hit;
        const FixedNumber u = hit.u, v = hit.v;
        // A shape is shaded in its own coordinates, found on the way down. The hit gets the
        // domain's back at once, since the layers above share them.
        hit.u = layer.local.x;
        hit.v = layer.local.y;
        layer.shape->Shade(request, channelMask_);
        hit.u = u;
        hit.v = v;
    }
    // Marked after shading, so that the layers above, which use the same request, see these
    // channels as done.
    request->doneMask |= type;
}

// Maps through a scratch hit and UV record, so no request is disturbed. The incoming uv seeds the
// hit and so comes back unchanged when the mapping writes nothing.
void TShadingDomain::GetUVAt(const FixedVector3& point, FixedVector2* uv,
                             const ShadingFlags* flags, uint8_t useStored) const {
    ShadingHit hit;
    hit.position = point;
    hit.u = uv->x;
    hit.v = uv->y;
    ShadingUVInfo info{};
    mapping_.MapPoint(&hit, &info, flags, useStored);
    uv->x = hit.u;
    uv->y = hit.v;
}

void TShadingDomain::GetMainColors(ColorValue* inOut, ColorValue* out) {
    if (primer_ == nullptr) {
        *out = *inOut;
        return;
    }
    ShadingHit hit;
    hit.callerColor = *inOut;
    // A made-up point stands in for a real hit: position and (u, v) at one, with the normal and
    // the two directions along three different axes.
    hit.u = hit.v = kFixedOne;
    hit.position.Set(kFixedOne, kFixedOne, kFixedOne);
    hit.callerVector = hit.position;
    hit.normal.Set(kFixedOne, 0, 0);
    hit.uDirection.Set(0, 0, kFixedOne);
    hit.vDirection.Set(0, kFixedOne, 0);
    ShadingUVInfo info;
    info.uExtent = info.vExtent = 2 * kFixedOne;
    ShadingChannels channels;
    ShadingRequest request;
    request.hit = &hit;
    request.channels = &channels;
    request.uvInfo = &info;
    request.doneMask = ShadingChannelsAll;
    // Invalidated on both sides of the sample, to keep this made-up point apart from real ones.
    primer_->Invalidate();
    primer_->Shade(&request, channelMask_);
    primer_->Invalidate();
    *inOut = channels.color;
    *out = channels.color;
}

void TShadingDomain::CopyTo(int32_t mode, TShadingDomain* target) {
    mapping_.CopyMappingTo(&target->mapping_);
    target->shapesActive_ = shapesActive_;
    CopyData(mode, target);
    // Without a primer here null is passed, which deletes the target's primer too.
    target->SetPrimerShape(primer_ != nullptr ? static_cast<TPrimerShape*>(primer_->Clone(mode))
                                              : nullptr);
    // Must come before the target's list is changed, since it looks the old current shape up
    // there.
    target->SetCurrentShape(nullptr);
    shapes_.CopyChildrenTo(mode, &target->shapes_);
}

TShadingDomain* TShadingDomain::Clone(int32_t mode) {
    auto copy = std::make_unique<TShadingDomain>();
    CopyTo(mode, copy.get());
    return copy.release();
}

void TShadingDomain::TakeSettingsFrom(TShadingDomain* source) {
    mapping_.TakeMappingSettingsFrom(&source->mapping_);
    shapesActive_ = source->shapesActive_;
    if (source->primer_ == nullptr) RemovePrimer();
    // Let go before the sync, because ReplaceChild deletes a shape whose kind differs from the
    // source's and would leave the current pointer dangling.
    SetCurrentShape(nullptr);
    shapes_.SyncChildrenFrom(&source->shapes_);
}

void TShadingDomain::DescribeParams() {
    SetType(kDomainType, nullptr);
    // The primer is declared first, in keeping with the number 1 that SetPrimerShape passes for
    // it.
    SetParamGroup(primer_, GetParamName(kPrimerName).GetBuffer(), kPrimerGroupID);
    SetParamGroup(&shapes_, GetParamName(kListName).GetBuffer(), kListGroupID);
}
