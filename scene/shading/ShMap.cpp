/*
 * Samples a picture, or one frame of a movie, as a shader leaf. GetColor and GetValue turn the
 * shape's map rectangle, the request's UV rectangle and the hit point into one lookup, laid out by
 * the element's own parameters. Setters, copies and file reads change the map through the virtual
 * SetMap, which keeps its users in step. TShMovieMap stores a frame time per element and sets it
 * on the map before each lookup, because several elements can share one movie.
 */
#include "scene/shading/ShMap.h"

#include <cstring>
#include <memory>
#include <optional>

#include "components/AnimationModule.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedBBox.h"
#include "foundation/text/TaggedText.h"
#include "scene/maps/MapHostEntries.h"
#include "scene/maps/MovieMap.h"
#include "scene/shading/ShadingHooks.h"

namespace {

constexpr uint32_t kMapObjectTag = FourCharCode("CMap");
constexpr uint32_t kMapSizedTag = FourCharCode("cmap");
constexpr uint32_t kBrightnessTag = FourCharCode("brit");
constexpr uint32_t kFlipHorizontalTag = FourCharCode("flph");
constexpr uint32_t kFlipVerticalTag = FourCharCode("flpv");
constexpr uint32_t kRotationTag = FourCharCode("ndeg");
constexpr uint32_t kMapReferenceTag = FourCharCode("CMAp");
constexpr uint32_t kWhiteTag = FourCharCode("whit");
constexpr uint32_t kFrameTimeTag = FourCharCode("MTIM");
constexpr int32_t kParamsName = 55;
constexpr int32_t kFrameTimeName = 19;
// The frame time is the element's second animatable son, after the parameters' group.
constexpr int16_t kFrameTimeParam = 2;
constexpr int32_t kRotoscopeCopy = 2;
// From this tagged-text version on, WriteBlockFields stores a reference to the map; below it, the
// map itself is embedded. Reading goes by the tag found, not by the version.
constexpr int16_t kFirstVersionWithReferences = 4;
constexpr uint16_t kKeyComponent = 0xFF00;
constexpr int16_t kNewMapDepth = 32;

FixedBBox2 MapRectangle(const ShadingShapePublic& shape) {
    FixedBBox2 box;
    box.min.Set(shape.mapRect.left, shape.mapRect.top);
    box.max.Set(shape.mapRect.right, shape.mapRect.bottom);
    return box;
}

FixedBBox2 UVRectangle(const ShadingRequest& request) {
    FixedBBox2 box;
    box.min.Set(request.uvInfo->uOrigin, request.uvInfo->vOrigin);
    box.max.Set(request.uvInfo->uExtent, request.uvInfo->vExtent);
    return box;
}

FixedVector2 HitPoint(const ShadingRequest& request) {
    FixedVector2 point;
    point.Set(request.hit->u, request.hit->v);
    return point;
}

// What lays the picture out: tiling, seams, inversion, counts, flips and the turn.
bool LaidAlike(TMapParams& a, TMapParams& b) {
    // Only the layout counts here: brightness and interpolation take no part.
    return a.tile == b.tile && a.seamless == b.seamless && a.invert == b.invert &&
           a.GetHorizontalCount() == b.GetHorizontalCount() &&
           a.GetVerticalCount() == b.GetVerticalCount() && a.flipHorizontal == b.flipHorizontal &&
           a.flipVertical == b.flipVertical && a.rotation == b.rotation;
}

// A picture of one colour: 0x00RRGGBB in every pixel.
void FillMap(TImageMap& map, const ColorValue& color) {
    uint16_t r = 0;
    uint16_t g = 0;
    uint16_t b = 0;
    color.GetRGB16(&r, &g, &b);
    // Keeps the high byte of each 16-bit component: 0x1234, 0xABCD, 0xFF00 becomes 0x0012ABFF.
    const uint32_t pixel = (uint32_t{r} >> 8) << 16 | (uint32_t{g} >> 8) << 8 | uint32_t{b} >> 8;
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        // The cursor is placed anew for each row, so the steps to the right need not carry it from
        // one row to the next.
        map.MoveCursor(0, y);
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            map.WritePixel32(pixel);
            map.StepCursorRight(true);
        }
    }
}

// Puts the value back when the scope ends, a failure included.
template <typename Value>
class RestoredOnExit {
public:
    explicit RestoredOnExit(Value& value) : value_(value), saved_(value) {}
    ~RestoredOnExit() { value_ = saved_; }
    // A copy would write the saved value back a second time, perhaps over a later change.
    RestoredOnExit(const RestoredOnExit&) = delete;
    RestoredOnExit& operator=(const RestoredOnExit&) = delete;

private:
    Value& value_;
    Value saved_;
};

// The map lays itself out by the parameters while the scope lasts.
class ActiveParamsScope {
public:
    ActiveParamsScope(TImageMap& map, TMapParams& params) : map_(map) {
        map.SetActiveParams(&params);
    }
    // Sets null and not the previous parameters, so scopes over the same map must not be nested:
    // the inner one would end the outer one's effect.
    ~ActiveParamsScope() { map_.SetActiveParams(nullptr); }
    ActiveParamsScope(const ActiveParamsScope&) = delete;
    ActiveParamsScope& operator=(const ActiveParamsScope&) = delete;

private:
    TImageMap& map_;
};

template <typename Value>
bool CopyOut(void* out, const Value& value) {
    // The size comes from the member's type, so the caller's buffer must fit it: a pointer for the
    // map tags, two bytes for the rotation.
    std::memcpy(out, &value, sizeof value);
    return true;
}

template <typename Value>
Value CopyIn(const void* in) {
    // The type can't be deduced from an untyped pointer, so each caller names it, and it must
    // match what the tag carries.
    Value value;
    std::memcpy(&value, in, sizeof value);
    return value;
}

}  // namespace

TShMap::TShMap() : TShMap(kElementType, kEditorView) {}

TShMap::TShMap(uint32_t elementType, int32_t editorView) : TShElement(elementType, editorView) {
    dependsOnElement_ = 1;
    outputKinds_ = kOutputsValue | kOutputsColor;
    keyColor_.SetRGB16(kKeyComponent, kKeyComponent, kKeyComponent);
}

TShMap::~TShMap() {
    // Gives back the use that SetMap took with AddUser.
    ReleaseMapUser(map_, this);
}

void TShMap::SetMap(TImageMap* map) {
    // Setting the same map again neither adds nor releases a user.
    if (map == map_) return;
    TImageMap* old = map_;
    // The member already points to the new map, and the new map has its user, before the old one
    // is released. Should that release delete the old map, the element no longer refers to it.
    map_ = map;
    if (map != nullptr) map->AddUser(this);
    ReleaseMapUser(old, this);
}

void TShMap::SetTransparentWhite(bool transparent) {
    transparentWhite_ = needsBlend_ = transparent ? 1 : 0;
}

void TShMap::CopyTo(TShElement* target, int32_t mode) {
    // The base part is copied to whatever target is given; the rest needs a target that is a
    // TShMap too.
    TShElement::CopyTo(target, mode);
    auto* other = dynamic_cast<TShMap*>(target);
    if (other == nullptr || other == this) return;
    other->valueOrVector_ = valueOrVector_;
    other->SetTransparentWhite(transparentWhite_ != 0);
    other->keyColor_ = keyColor_;
    // The picture is shared, not duplicated: the target becomes another user of the same map. On a
    // movie target this can also change the frame time, which TShMovieMap::CopyTo sets afterwards.
    other->SetMap(map_);
    // A whole copy takes the animation data too; the other modes copy as they say.
    params_.CopyTo(other->params_, mode == kCopyWhole ? 1 : mode);
    // Comes last, when the flags, map and parameters are all in place.
    other->Invalidate();
}

bool TShMap::IsEqualTo(TShElement* other) {
    auto* map = dynamic_cast<TShMap*>(other);
    // Maps are compared by address, so two objects holding the same pixels make the elements
    // unequal.
    return TShElement::IsEqualTo(other) && map != nullptr &&
           map->transparentWhite_ == transparentWhite_ && map->keyColor_.Equals(&keyColor_) &&
           map->map_ == map_ && LaidAlike(map->params_, params_);
}

ShadingFlags* TShMap::GetShadingFlags(ShadingFlags* flags) {
    TShElement::GetShadingFlags(flags);
    // Written after the base's answer so that these two values stand whatever it gave.
    flags->needsUV = 1;
    flags->constant = 0;
    return flags;
}

bool TShMap::TestElement(TShElement* other) {
    if (other == nullptr) return false;
    ShadingFlags flags;
    // Preset to 1, so an element whose answer leaves the field alone counts as constant.
    flags.constant = 1;
    other->GetShadingFlags(&flags);
    return flags.constant != 0;
}

void TShMap::SetDataKind(int32_t kind) {
    valueOrVector_ = kind == 1 || kind == 4 ? 1 : 0;
}

ColorValue* TShMap::GetColor(ColorValue* out, ShadingRequest* request, ShadingShapePublic* shape) {
    // Without a map the caller's colour and the shape's coverage both stay as they were.
    if (map_ == nullptr) return out;
    RGB16 sampled;
    bool inside = false;
    {
        // A key colour must be met exactly: interpolation would blend it with its
        // neighbours.
        RestoredOnExit<uint8_t> interpolate(params_.interpolate);
        // Changes the element's own parameters for this one lookup; the scope restores them before
        // the result is examined, or when the lookup fails.
        if (transparentWhite_ != 0) params_.interpolate = 0;
        inside = map_->GetColor(MapRectangle(*shape), UVRectangle(*request), HitPoint(*request),
                                &sampled, &params_);
    }
    if (!inside) {
        shape->coverage = 0;
        return out;
    }
    out->SetRGB16(sampled.red, sampled.green, sampled.blue);
    // Both colours were made by SetRGB16, so a sample of 0xFF00 in each component matches the key
    // exactly. The key colour is still written to the result; only the coverage tells that the
    // point is open.
    if (transparentWhite_ != 0 && out->Equals(&keyColor_)) shape->coverage = 0;
    return out;
}

FixedNumber* TShMap::GetValue(FixedNumber* out, ShadingRequest* request,
                              ShadingShapePublic* shape) {
    if (map_ != nullptr)
        map_->GetValue(MapRectangle(*shape), UVRectangle(*request), HitPoint(*request), out,
                       &params_);
    return out;
}

void TShMap::OpenMap(RObject* editor, int32_t mode, const ColorValue* colorSource) {
    ShadingHooks& hooks = GetShadingHooks();
    if (map_ == nullptr) {
        // Held here while it is allocated and filled, so a failure in between deletes the map;
        // after that SetMap takes it over.
        std::unique_ptr<TImageMap> map(new TImageMap);
        const int32_t side = hooks.paintCanvasSize();
        map->Allocate(side, side, kNewMapDepth);
        if (colorSource != nullptr) FillMap(*map, *colorSource);
        SetMap(map.release());
    }
    // GetForChange may answer a different object when the map is shared. SetMap then moves this
    // element over to it, and the other users keep the old picture. If it answers the same object,
    // SetMap returns at once.
    SetMap(static_cast<TImageMap*>(map_->GetForChange()));
    hooks.openMapEditor(editor, map_, mode);
}

bool TShMap::GetParameter(uint32_t tag, void* out) {
    switch (tag) {
        // Hands out the bare pointer without adding a user, so a caller that keeps it must
        // register its own use.
        case kMapObjectTag:
        case kMapSizedTag:
            return CopyOut(out, map_);
        case kBrightnessTag:
            return CopyOut(out, params_.brightness.raw);
        case kFlipHorizontalTag:
            return CopyOut(out, params_.flipHorizontal);
        case kFlipVerticalTag:
            return CopyOut(out, params_.flipVertical);
        case kRotationTag:
            return CopyOut(out, params_.rotation);
        default:
            return TShElement::GetParameter(tag, out);
    }
}

bool TShMap::SetParameter(uint32_t tag, const void* in) {
    switch (tag) {
        case kMapObjectTag:
        case kMapSizedTag:
            // Goes through the virtual SetMap, so a movie element checks the map's type here too.
            SetMap(CopyIn<TImageMap*>(in));
            return true;
        case kBrightnessTag:
            params_.brightness = CopyIn<int32_t>(in);
            return true;
        case kFlipHorizontalTag:
            params_.flipHorizontal = CopyIn<uint8_t>(in);
            return true;
        case kFlipVerticalTag:
            params_.flipVertical = CopyIn<uint8_t>(in);
            return true;
        // Only the low two bits are kept: 5 is stored as 1, and -1 as 3.
        case kRotationTag:
            // Quarter turns, as the parameters read them.
            params_.rotation = static_cast<int16_t>(CopyIn<int16_t>(in) & 3);
            return true;
        default:
            return TShElement::SetParameter(tag, in);
    }
}

void TShMap::SetupAnimatableParams() {
    TShElement::SetupAnimatableParams();
    // This group has to be registered before a derived class adds its own parameters, because they
    // are addressed by position.
    GetTimeBased().SetParamGroup(&params_, GetParamName(kParamsName).GetBuffer(), TMapParams::kTag);
}

TImageMap* TShMap::NewEmbeddedMap() {
    return new TImageMap;
}

void TShMap::ReadBlockTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case TMapParams::kTag:
            return params_.ReadFrom(stream);
        case kMapReferenceTag:
            return TakeReadMap(ReadMapReference(stream));
        case kMapObjectTag:
        case kMapSizedTag:
            return ReadEmbeddedMap(stream);
        case kWhiteTag:
            return SetTransparentWhite(TaggedText::GetBoolean(stream));
        default:
            TShElement::ReadBlockTag(tag, stream);
    }
}

void TShMap::ReadEmbeddedMap(RStream& stream) {
    // NewEmbeddedMap is virtual, so a movie element reads into a TMovieMap. The pointer owns the
    // map until reading is done, and a failure in the stream deletes it.
    std::unique_ptr<TImageMap> map(NewEmbeddedMap());
    map->ReadFrom(stream);
    // The parameters of older files are the map's own.
    map->GetOwnParams().CopyTo(params_);
    // Ownership is given up before the call because TakeReadMap deals with a map that can't be
    // set.
    TakeReadMap(map.release());
}

void TShMap::TakeReadMap(TImageMap* map) {
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { SetMap(map); })) {
        // A map refused (a movie element's image map) has no user to keep it: letting go
        // of none unregisters and deletes it.
        if (map != nullptr && map->GetUserCount() == 0) map->ReleaseUser(this);
        // Raised again with its code and message once the map is dealt with, so the caller sees
        // the read fail.
        RaiseFailure(failure->code, failure->message);
    }
}

void TShMap::WriteBlockFields(RStream& stream) {
    // The newer form writes the parameters as a block of their own, ahead of the base's fields;
    // the older one carries them inside the embedded map.
    if (gTaggedTextVersion >= kFirstVersionWithReferences) {
        params_.WriteTagged(stream, TMapParams::kTag);
        TShElement::WriteBlockFields(stream);
        if (map_ != nullptr) WriteMapReference(stream, kMapReferenceTag, map_);
    } else {
        TShElement::WriteBlockFields(stream);
        if (map_ != nullptr) WriteEmbeddedMap(stream);
    }
    TaggedText::PutTokenBoolean(stream, kWhiteTag, transparentWhite_ != 0);
}

// Older files keep the parameters in line in the map's own block.
void TShMap::WriteEmbeddedMap(RStream& stream) {
    // The map may be shared, so the scope makes it write this element's parameters and detaches
    // them afterwards, even when writing fails.
    ActiveParamsScope scope(*map_, params_);
    map_->WriteTagged(stream, kMapObjectTag);
}

TShMovieMap::TShMovieMap() : TShMap(kElementType, kEditorView) {}

TMovieMap* TShMovieMap::GetMovieMap() const {
    // The cast relies on SetMap below, which refuses a map whose type code is not that of a movie.
    return static_cast<TMovieMap*>(GetMap());
}

void TShMovieMap::SetMap(TImageMap* map) {
    if (map == GetMap()) return;
    // Checked before the base is called, so a refused map gains no user and the element keeps its
    // old one. TakeReadMap counts on this when it looks for a map without users.
    if (map != nullptr && map->GetTypeCode() != TMovieMap::kTypeCode)
        return RaiseFailure(kFailGeneral, 0);
    TShMap::SetMap(map);
    // Removing the map leaves the frame time as it was.
    if (map != nullptr) SetFrameTime(GetMovieMap()->GetTime());
}

void TShMovieMap::SetFrameTime(int32_t time) {
    if (time == frameTime_) return;
    frameTime_ = time;
    GetTimeBased().MarkModified(kFrameTimeParam);
}

void TShMovieMap::CopyTo(TShElement* target, int32_t mode) {
    // Runs first because its SetMap can put the movie's current time into the target; the lines
    // below then replace that with this element's time.
    TShMap::CopyTo(target, mode);
    auto* other = dynamic_cast<TShMovieMap*>(target);
    if (other == nullptr || other == this) return;
    // Only a whole copy goes through SetFrameTime and so marks the parameter modified; the other
    // modes write the field directly.
    if (mode == kCopyWhole) return other->SetFrameTime(frameTime_);
    other->frameTime_ = frameTime_;
    if (mode != kRotoscopeCopy) return;
    // The target's animation data is ensured before InitRotoscope is given the same time-based
    // object to key.
    other->GetTimeBased().EnsureData(true);
    InitRotoscope(&other->GetTimeBased(), other->GetMovieMap(), kFrameTimeParam,
                  &other->frameTime_);
}

void TShMovieMap::ShowFrame() {
    // Done for each lookup, because another element sharing the movie may have left it at a
    // different time. Without a map there is nothing to set.
    if (TMovieMap* map = GetMovieMap()) map->SetTime(frameTime_, this);
}

ColorValue* TShMovieMap::GetColor(ColorValue* out, ShadingRequest* request,
                                  ShadingShapePublic* shape) {
    ShowFrame();
    return TShMap::GetColor(out, request, shape);
}

FixedNumber* TShMovieMap::GetValue(FixedNumber* out, ShadingRequest* request,
                                   ShadingShapePublic* shape) {
    ShowFrame();
    return TShMap::GetValue(out, request, shape);
}

FixedVector3* TShMovieMap::GetVector(FixedVector3* out, ShadingRequest* request,
                                     ShadingShapePublic* shape) {
    // TShMap declares no GetVector, so the call below reaches the inherited one. The frame is set
    // beforehand, so samples taken there start from this element's time.
    ShowFrame();
    return TShMap::GetVector(out, request, shape);
}

void TShMovieMap::SetupAnimatableParams() {
    TShMap::SetupAnimatableParams();
    // Must follow the base call: the parameters' group is the first son, which makes this one the
    // second, as kFrameTimeParam expects.
    GetTimeBased().SetParam(&frameTime_, GetParamName(kFrameTimeName).GetBuffer(), kFrameTimeTag,
                            FourCharCode("long"));
}

TImageMap* TShMovieMap::NewEmbeddedMap() {
    // A plain TImageMap would be refused by this class's SetMap.
    return new TMovieMap;
}
