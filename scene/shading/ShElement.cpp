#include "scene/shading/ShElement.h"

#include <memory>
#include <optional>

#include "components/ComponentCodes.h"
#include "components/ParamMap.h"
#include "foundation/failure/Failure.h"
#include "foundation/text/TaggedText.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "images/ImageDrawing.h"
#include "images/SharedImage.h"
#include "foundation/geometry/FixedMath.h"
#include "scene/shading/ChannelBlend.h"
#include "scene/shading/ChannelSlots.h"
#include "scene/shading/ShadingHooks.h"

namespace {

// The mode of the copy a slot receives from an element handed to it.
constexpr int32_t kSlotCopyMode = 2;
// The transfer mode that previews are drawn with.
constexpr int32_t kPreviewTransferMode = 5;
// The bump's step along the surface directions: 1/64.
constexpr FixedNumber kBumpStep{kFixedEpsilon.raw << 8};

// Puts the hit's (u, v) and position back however the bump's evaluations end.
class HitRestorer {
public:
    explicit HitRestorer(ShadingHit& hit)
        : hit_(hit), u_(hit.u), v_(hit.v), position_(hit.position) {}
    ~HitRestorer() { Restore(); }
    HitRestorer(const HitRestorer&) = delete;
    HitRestorer& operator=(const HitRestorer&) = delete;

    // The saved values are kept, so this can run between the two bump steps and again from the
    // destructor.
    void Restore() {
        hit_.u = u_;
        hit_.v = v_;
        hit_.position = position_;
    }

private:
    ShadingHit& hit_;
    FixedNumber u_;
    FixedNumber v_;
    FixedVector3 position_;
};

// Without a scheduler or a current thread the answer is 0, the same number BuildPreview then
// records as the builder, so a thread that waits for itself is still recognised.
int32_t CurrentThreadID(const RThreadScheduler* scheduler) {
    const RWorkerThread* current = scheduler != nullptr ? scheduler->GetCurrentThread() : nullptr;
    return current != nullptr ? current->GetID() : 0;
}

}  // namespace

TShElement::TShElement(uint32_t elementType, int32_t editorView)
    : elementType_(elementType), editorView_(editorView) {}

TShElement::~TShElement() {
    // Only this element leaves the image; copies that share the picture remain its users.
    DetachImageUser(previewImage_, this);
}

void TShElement::Invalidate() {
    valid_ = 0;
    TAnimParamComponent::Invalidate();
}

TShElement* TShElement::CloneWithMode(int32_t mode) {
    TComponentRecord* record = GetRecord();
    TComponentInstance* instance = record != nullptr ? record->CreateInstance() : nullptr;
    // The record may give no instance or one that is not a shader element. Both end here, and
    // deleting a null instance does nothing.
    auto* copy = dynamic_cast<TShElement*>(instance);
    if (copy == nullptr) {
        delete instance;
        RaiseFailure(kFailNoInstance, 0);
        return nullptr;
    }
    // The failure is caught so that the half-filled copy can be deleted before the same failure is
    // raised again for the caller.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { CopyTo(copy, mode); })) {
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return copy;
}

void TShElement::CopyTo(TShElement* target, int32_t mode) {
    // Copying onto itself would still clear the busy and valid flags below, even while a build is
    // running.
    if (target == this) return;
    TAnimParamComponent::CopyFrom(this, mode, target);
    target->previewInvalid_ = previewInvalid_;
    target->dataType_ = dataType_;
    target->subElement_ = subElement_;
    target->outputKinds_ = outputKinds_;
    target->previewAtImageSize_ = previewAtImageSize_;
    target->dependsOnElement_ = dependsOnElement_;
    target->editorFlag_ = editorFlag_;
    target->previewKind_ = previewKind_;
    target->needsBlend_ = needsBlend_;
    target->previewPrivate_ = previewPrivate_;
    // A build in progress belongs to the source. A copied busy flag would never be cleared on the
    // target, since no thread is building there.
    target->previewBusy_ = 0;
    target->valid_ = 0;
    target->JoinPreviewImage(previewImage_);
}

bool TShElement::IsEqualTo(TShElement* other) {
    return other != nullptr && other->GetElementType() == GetElementType();
}

ShadingFlags* TShElement::GetShadingFlags(ShadingFlags* flags) {
    // The constant byte stays as the caller set it, so an element that does not override this
    // counts as constant when the caller starts with 1.
    flags->constantChannels = 0;
    return flags;
}

bool TShElement::SetParameter(uint32_t tag, const void* in) {
    int32_t offset = 0;
    // Both cases are turned into a false answer before the value is set: a tag the block does not
    // have, and a block without a buffer.
    if (GetBlock().FindParam(tag, &offset) == ParamType::kNone || GetBlock().Buffer() == nullptr)
        return false;
    SetParamByTag(tag, in);
    return true;
}

bool TShElement::SetDataType(uint32_t type) {
    dataType_ = type;
    return ShadesChannels();
}

TShElement* TShElement::Absorb(TShElement*) {
    // Nothing is taken over by default, but the preview is marked for rendering again.
    previewInvalid_ = 1;
    return nullptr;
}

void TShElement::DoShade(ShadingRequest* request, ShadingShapePublic* shape) {
    ShadingChannels& block = *request->channels;
    if (dataType_ == ShadingChannelNormal) {
        GetVector(&block.normal, request, shape);
        block.normal.AddInPlace(&request->hit->normal);
        return;
    }
    // The channel's kind decides which pointer is set. If both are null, as for a mask that names
    // no single channel, nothing is written.
    ColorValue* color = ChannelColorSlot(block, dataType_);
    FixedNumber* value = ChannelValueSlot(block, dataType_);
    if (shape->coverage == kFixedOne && needsBlend_ == 0) {
        if (color != nullptr) GetColor(color, request, shape);
        if (value != nullptr) GetValue(value, request, shape);
        return;
    }
    if (color != nullptr) {
        ColorValue fresh;
        GetColor(&fresh, request, shape);
        // The coverage is read after GetColor, so whatever the call did to the shape is already in
        // the blend.
        BlendChannelColor(color, fresh, shape->coverage);
    }
    if (value != nullptr) {
        FixedNumber fresh;
        GetValue(&fresh, request, shape);
        *value = BlendChannelValue(*value, fresh, shape->coverage);
    }
}

FixedNumber* TShElement::GetValue(FixedNumber* out, ShadingRequest* request,
                                  ShadingShapePublic* shape) {
    ColorValue color;
    GetColor(&color, request, shape);
    // Green counts twice: r = 100, g = 200 and b = 40 give (100 + 400 + 40) >> 2 = 135. The sum is
    // made in 64 bits because four large fixed values would not fit in 32.
    FixedNumber r, g, b;
    color.GetRGB(&r, &g, &b);
    *out = static_cast<int32_t>((int64_t{r} + 2 * int64_t{g} + int64_t{b}) >> 2);
    return out;
}

ColorValue* TShElement::GetColor(ColorValue* out, ShadingRequest* request,
                                 ShadingShapePublic* shape) {
    FixedNumber value;
    // This default and that of GetValue call each other, so an element that overrides neither
    // would recurse without end.
    GetValue(&value, request, shape);
    out->SetRGB(&value, &value, &value);
    return out;
}

FixedVector3* TShElement::GetVector(FixedVector3* out, ShadingRequest* request,
                                    ShadingShapePublic* shape) {
    ShadingFlags flags;
    flags.constant = 1;
    // A constant element has no slope, so the three evaluations below are skipped.
    if (GetShadingFlags(&flags)->constant != 0) return out->Set(0, 0, 0);

    ShadingHit& hit = *request->hit;
    // Without UV information both steps are 0 and only the position moves. With it, a raw extent
    // of 65536 over an origin of 0 gives a step of 65536 >> 8 = 256.
    const ShadingUVInfo* info = request->uvInfo;
    // The UV space comes from objects and extensions: its extent may be anything.
    const FixedNumber uStep =
        info != nullptr ? WrapSubtract(info->uExtent, info->uOrigin) >> 8 : 0;
    const FixedNumber vStep =
        info != nullptr ? WrapSubtract(info->vExtent, info->vOrigin) >> 8 : 0;
    HitRestorer restorer(hit);
    FixedVector3 shift;
    FixedNumber base, changed;
    // Taken before the hit is moved, as both differences are measured from it.
    GetValue(&base, request, shape);

    hit.u = WrapAdd(hit.u, uStep);
    // The position moves together with u, so that an element that reads the position rather than
    // (u, v) also shows a slope.
    hit.position.AddInPlace(hit.uDirection.Scaled(&shift, &kBumpStep));
    const FixedNumber alongU = WrapSubtract(*GetValue(&changed, request, shape), base);
    // Puts u and the position back, so that the v step starts from the original point and not from
    // the shifted one.
    restorer.Restore();

    hit.v = WrapAdd(hit.v, vStep);
    hit.position.AddInPlace(hit.vDirection.Scaled(&shift, &kBumpStep));
    const FixedNumber alongV = WrapSubtract(*GetValue(&changed, request, shape), base);
    restorer.Restore();

    // The slopes become weights of the surface directions: 0.5 along u and -0.25 along v give half
    // of uDirection minus a quarter of vDirection.
    hit.uDirection.Scaled(out, &alongU);
    return out->AddInPlace(hit.vDirection.Scaled(&shift, &alongV));
}

TShElement* TShElement::CloneChannel(uint32_t) {
    return CloneWithMode(0);
}

TShElement* TShElement::Extract() {
    return CloneWithMode(0);
}

void TShElement::DrawPreview(const ShortRect& rect, bool build, RGDPort* port, bool wait) {
    if (wait) WaitWhilePreviewBusy();
    if (build) BuildPreview();
    // No picture means nothing is drawn. When no build was asked for, a picture that is out of
    // date is still shown.
    if (previewImage_ == nullptr) return;
    const ShortRect& source = previewImage_->GetBounds();
    const ShortRect& size = previewAtImageSize_ != 0 ? source : rect;
    ShortRect destination;
    // Only the size is taken from the chosen rectangle, not its place: left 10 and right 74 give a
    // width of 64 starting at 0.
    destination.bottom = static_cast<int16_t>(size.bottom - size.top);
    destination.right = static_cast<int16_t>(size.right - size.left);
    CopyImageRect(*previewImage_, port, source, destination, kPreviewTransferMode, false);
}

void TShElement::InvalidatePreview() {
    previewInvalid_ = 1;
    previewBusy_ = 0;
}

bool TShElement::TakePreviewFrom(TShElement* other) {
    previewPrivate_ = other->previewPrivate_;
    JoinPreviewImage(other->previewImage_);
    // Also true when the other's image is missing or incomplete, so this preview can become
    // invalid although the other's invalid flag was clear.
    const bool otherNotValid = !other->IsPreviewValid();
    previewInvalid_ = otherNotValid ? 1 : 0;
    previewKind_ = other->previewKind_;
    return otherNotValid;
}

void TShElement::BuildPreview() {
    if (IsPreviewValid()) return;
    if (previewBusy_ != 0) {
        // The other thread's result is taken as it stands; no second rendering follows the wait.
        WaitWhilePreviewBusy();
        return;
    }
    // Set before any call that could let another thread run, together with the builder's ID that
    // WaitWhilePreviewBusy compares with.
    previewBusy_ = 1;
    builderThread_ = CurrentThreadID(GetThreadScheduler());
    // Taking the image for change copies it, which can fail as the rendering can: either
    // way the preview must not stay busy.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        // A picture shared with other elements is exchanged for one that may be changed, so that
        // the rendering does not alter what they show.
        if (previewImage_ != nullptr && previewPrivate_ == 0)
            JoinPreviewImage(dynamic_cast<TSharedImage*>(previewImage_->GetForChange()));
        previewPrivate_ = 1;
        // The renderer is given the present image and may answer another one; when it answers the
        // same one, joining does nothing.
        JoinPreviewImage(GetShadingHooks().renderPreview(this, previewKind_, previewImage_));
    });
    previewBusy_ = 0;
    builderThread_ = 0;
    if (failure) RaiseFailure(failure->code, failure->message);
}

bool TShElement::IsPreviewValid() const {
    return previewInvalid_ == 0 && previewImage_ != nullptr && previewImage_->IsComplete();
}

void TShElement::ReadBlockTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kDataTypeTag:
            dataType_ = static_cast<uint32_t>(TaggedText::GetLong(stream));
            return;
        case kPreviewKindTag:
            previewKind_ = TaggedText::GetLong(stream);
            return;
        default:
            TAnimParamComponent::ReadBlockTag(tag, stream);
    }
}

void TShElement::WriteBlockFields(RStream& stream) {
    TAnimParamComponent::WriteBlockFields(stream);
    // A composite's mask is left out because it is rebuilt as its children are placed, and a
    // sub-element gets its data type from its slot.
    if (!ShadesChannels() && subElement_ == 0)
        TaggedText::PutTokenLong(stream, kDataTypeTag, static_cast<int32_t>(dataType_));
    TaggedText::PutTokenLong(stream, kPreviewKindTag, previewKind_);
}

void TShElement::JoinPreviewImage(TSharedImage* image) {
    if (image == previewImage_) return;
    // The new image is joined first and the old one left last, so the member never points at an
    // image this element has already left.
    if (image != nullptr) image->AddUser(this);
    TSharedImage* old = previewImage_;
    previewImage_ = image;
    DetachImageUser(old, this);
}

void TShElement::WaitWhilePreviewBusy() {
    while (previewBusy_ != 0) {
        RThreadScheduler* scheduler = GetThreadScheduler();
        const int32_t current = CurrentThreadID(scheduler);
        // The program thread's yield comes straight back when no worker is ready.
        const bool othersRun = scheduler != nullptr &&
                               (scheduler->GetCurrentThread() != scheduler->GetProgramThread() ||
                                scheduler->HasReadyThreads());
        // Waiting would never end in these cases. If thread 3 is rendering a preview and that
        // rendering asks for the same preview, current and builder are both 3 and the request
        // fails instead of yielding forever.
        if (current == builderThread_ || !othersRun) {
            RaiseFailure(kFailCannotDoNow, 0);
            return;
        }
        YieldCurrentCoThread(0);
    }
}

void ReplaceChildElement(TTimeBased& owner, TShElement*& slot, int16_t paramIndex,
                         TShElement* replacement) {
    if (replacement == slot) return;
    if (replacement != nullptr && slot != nullptr &&
        slot->GetElementType() == replacement->GetElementType()) {
        // The element in the slot keeps its address, so the owner's parameter group for it stays
        // right and needs no change.
        replacement->CopyTo(slot);
        return;
    }
    // Cloned before the slot is touched, so a failure here leaves the old element in place.
    TShElement* copy = replacement != nullptr ? replacement->CloneWithMode(kSlotCopyMode) : nullptr;
    // Holds the old element until the function ends, because the owner's animation tree refers to
    // its group until ChangeParamGroup has run.
    std::unique_ptr<TShElement> taken(slot);
    slot = copy;
    owner.ChangeParamGroup(copy != nullptr ? &copy->GetTimeBased() : nullptr, paramIndex);
}

bool IsMissingFromFormat(TShElement* element) {
    constexpr uint32_t kMovieMapType = FourCharCode("smov");
    constexpr int16_t kFirstVersionWithMovieMaps = 4;
    // Writing version 3 makes a movie map count as missing, while version 4 does not; elements of
    // other types are never missing.
    return gTaggedTextVersion < kFirstVersionWithMovieMaps &&
           element->GetElementType() == kMovieMapType;
}

TShElement* NewFormatStandIn(TShElement* element) {
    TShElement* standIn = GetShadingHooks().newDefaultElement();
    if (standIn == nullptr) return nullptr;
    standIn->SetDataType(element->GetDataType());
    standIn->SetSubElement(element->IsSubElement());
    return standIn;
}
