/*
 * Answers a renderer's questions about one scene through a table of C slots, each of which casts
 * the record back to the object and runs the matching method. Refresh collects the effect
 * components and the lights with a volume into plain pointers and private transforms; the queries
 * read just that snapshot, so it has to be renewed when the scene changes. Along a ray the
 * volumetric lights colour the light first and the atmosphere works on their result. Owner and
 * renderers share the object's life through one combined count, and whoever brings it to zero
 * deletes the object.
 */
#include "render/environment/RenderEnvironment.h"

#include <algorithm>
#include <span>

#include "foundation/failure/ExtensionBoundary.h"
#include "foundation/failure/Failure.h"
#include "render/effects/RenderEffectComponents.h"
#include "render/environment/VolumeClip.h"
#include "scene/SceneModelHooks.h"
#include "scene/effects/RenderEffects.h"
#include "scene/lights/Light.h"
#include "scene/lights/LightComponent.h"
#include "scene/masters/SceneFace.h"
#include "scene/transform/Transform.h"

namespace {

constexpr int16_t kFailNotSupported = -1;
// How far a ray from infinity is followed through the volumetric lights.
constexpr double kGlobalReach = 10000.0;

// The new object already counts the owner's reference, so the receiver gives it up with
// ReleaseOwnReference and needs no AddRef first.
TSceneRenderEnvironment* NewSceneEnvironment(TSceneFace* scene, TRenderEffects* effects) {
    return new TRenderEnvironment(scene, effects, false);
}

// Valid for records that are the base of a TRenderEnvironment; the cast does no check at run time.
TRenderEnvironment* Of(KVRenderEnvironment* self) {
    return static_cast<TRenderEnvironment*>(self);
}

// Extension code calls each slot: host failures reach it by jump (RunHostEntry).
int32_t QueryInterfaceSlot(KVRenderEnvironment*, const KVGuid*, void** object) {
    // Cleared before the failure is raised, because the raise may leave by a jump and nothing
    // after it would run.
    if (object != nullptr) *object = nullptr;
    RunHostEntry([] { RaiseFailure(kFailNotSupported); });
    return kFailNotSupported;
}

int32_t AddRefSlot(KVRenderEnvironment* self) {
    return Of(self)->AddRef();
}

int32_t ReleaseSlot(KVRenderEnvironment* self) {
    return Of(self)->Release();
}

int32_t AtmosphericLocalSlot(KVRenderEnvironment* self, const ShadingVector* from,
                             const ShadingVector* to, ShadingColor* colour) {
    RunHostEntry([&] { Of(self)->AtmosphericLocal(*from, *to, colour); });
    return 0;
}

int32_t AtmosphericGlobalSlot(KVRenderEnvironment* self, const ShadingVector* origin,
                              const ShadingVector* direction, ShadingColor* colour) {
    RunHostEntry([&] { Of(self)->AtmosphericGlobal(*origin, *direction, colour); });
    return 0;
}

int32_t GetBackdropColorSlot(KVRenderEnvironment* self, const ShadingFixed point[2],
                             const ShadingFixed box[4], ShadingColor* colour) {
    RunHostEntry([&] { Of(self)->GetBackdropColor(point, box, colour); });
    return 0;
}

int32_t GetBackgroundColorSlot(KVRenderEnvironment* self, const ShadingVector* direction,
                               ShadingColor* colour, uint8_t* found) {
    RunHostEntry([&] { *found = Of(self)->GetBackgroundColor(*direction, colour) ? 1 : 0; });
    return 0;
}

// Filled by position, so the order here has to follow the members of KVRenderEnvironmentVtbl.
constexpr KVRenderEnvironmentVtbl kSlots = {
    QueryInterfaceSlot,    AddRefSlot,           ReleaseSlot,           AtmosphericLocalSlot,
    AtmosphericGlobalSlot, GetBackdropColorSlot, GetBackgroundColorSlot,
};

// Turns a ray into a segment end for clipping, computed in doubles per axis: origin 1.0 with
// direction 0.5 ends at 1 + 0.5 * 10000 = 5001.
FixedVector3 Reached(const FixedVector3& origin, const FixedVector3& direction) {
    auto along = [](FixedNumber o, FixedNumber d) {
        return FixedFromDoubleUnchecked(o.raw / 65536.0 + d.raw / 65536.0 * kGlobalReach);
    };
    FixedVector3 end;
    end.x = along(origin.x, direction.x);
    end.y = along(origin.y, direction.y);
    end.z = along(origin.z, direction.z);
    return end;
}

}  // namespace

// The base record gets the slot table the renderer calls through. Scene and effects are stored
// before the body runs, since Refresh reads both.
TRenderEnvironment::TRenderEnvironment(TSceneFace* scene, TRenderEffects* effects,
                                       bool backdropAlways)
    : KVRenderEnvironment{&kSlots}, scene_(scene), effects_(effects),
      backdropAlways_(backdropAlways) {
    Refresh();
}

TRenderEnvironment::~TRenderEnvironment() = default;

// Frees the private transforms; the components are borrowed and just forgotten. The backdrop
// override is not a scene part and stays in force.
void TRenderEnvironment::ForgetSceneParts() {
    lights_.clear();
    atmosphere_ = nullptr;
    backdrop_ = nullptr;
    background_ = nullptr;
}

// Starts from nothing, so a repeated run neither doubles the lights nor keeps pointers to
// components the scene has since dropped.
void TRenderEnvironment::Refresh() {
    ForgetSceneParts();
    if (scene_ == nullptr) return;
    if (effects_ != nullptr) {
        // A component of an unexpected type casts to null and counts as no atmosphere; backdrop
        // and background work the same way.
        atmosphere_ = dynamic_cast<TAtmosphereComponent*>(effects_->GetAtmosphere());
        backdrop_ = dynamic_cast<TBackdropComponent*>(effects_->GetBackdrop());
        background_ = dynamic_cast<TBackgroundComponent*>(effects_->GetBackground());
    }
    for (int32_t i = 0; i < scene_->CountLights(); ++i) {
        auto* light = dynamic_cast<TLight*>(scene_->GetLightAt(i));
        if (light == nullptr || light->GetInstanceKind() == TInstance::kSceneKind) continue;
        TLightComponent* component = light->GetLightComponent();
        FixedBBox3 box;
        if (component == nullptr || !component->GetVolume(&box)) continue;
        // Works on a transform of its own, so the light keeps its scale. The scale is read before
        // it is set to one and goes into the hot point instead: hot point (1, 2, 0) at scale 2
        // becomes (2, 4, 0) at scale 1. The volume's box is then met without the light's scale.
        auto frame = std::make_unique<TTransform>(light->GetGlobalTransform());
        FixedVector3 hotPoint;
        const FixedNumber scale = frame->GetScale();
        frame->GetHotPoint().Scaled(&hotPoint, &scale);
        frame->SetHotPoint(hotPoint);
        frame->SetScale(kFixedOne);
        lights_.push_back({component, std::move(frame)});
    }
}

bool TRenderEnvironment::HasAtmosphere() const {
    return atmosphere_ != nullptr || !lights_.empty();
}

// Can be true without a component: GetBackdropColor then writes a colour only while the override
// is on.
bool TRenderEnvironment::HasBackdrop() const {
    return backdrop_ != nullptr || backdropAlways_;
}

// No conversion takes place: the model is set to RGB and the given numbers are read as such.
void TRenderEnvironment::SetBackdropOverride(const ColorValue& colour) {
    overrideColour_ = colour;
    overrideColour_.model = ColorValue::kRGB;
    overrideColour_.c4 = 0;
    overrideOn_ = true;
}

// The owner and its effects may go while a renderer still holds the object: it forgets
// them, and answers from then on as for no scene.
void TRenderEnvironment::ReleaseOwnReference() {
    // The owner's share is dropped first so that Count leaves it out, and Refresh with a null
    // scene does nothing but forget. The deletion check comes last because the object may be gone
    // after it. With one renderer reference the count goes from 2 to 1 and the object lives on
    // until that renderer's Release.
    ownerHolds_ = false;
    scene_ = nullptr;
    effects_ = nullptr;
    Refresh();
    DeleteIfUnreferenced();
}

int32_t TRenderEnvironment::AddRef() {
    ++rendererReferences_;
    return Count();
}

int32_t TRenderEnvironment::Release() {
    if (rendererReferences_ == 0) return Count();
    --rendererReferences_;
    // Read while the object still exists; DeleteIfUnreferenced may destroy it.
    const int32_t count = Count();
    DeleteIfUnreferenced();
    return count;
}

// Needs an object made with new, which the private destructor enforces by ruling out locals and
// outside deletes. Callers touch no member afterwards.
void TRenderEnvironment::DeleteIfUnreferenced() {
    if (Count() == 0) delete this;
}

void TRenderEnvironment::AtmosphericLocal(const FixedVector3& from, const FixedVector3& to,
                                          ColorValue* colour) {
    if (!lights_.empty()) ApplyVolumeLights(from, to, colour);
    if (atmosphere_ != nullptr) {
        // Copied because the caller's colour is both input and output, while the component takes
        // the two apart.
        const ColorValue in = *colour;
        atmosphere_->Local(&from, &to, &in, colour);
    }
}

// The lights need a finite segment to clip, so they get the ray cut off at kGlobalReach; the
// atmosphere gets the ray itself.
void TRenderEnvironment::AtmosphericGlobal(const FixedVector3& origin,
                                           const FixedVector3& direction, ColorValue* colour) {
    if (!lights_.empty()) ApplyVolumeLights(origin, Reached(origin, direction), colour);
    if (atmosphere_ != nullptr) {
        const ColorValue in = *colour;
        atmosphere_->Global(&origin, &direction, &in, colour);
    }
}

// Maps the segment into each light's frame, clips it to the light's box and sorts the pieces by
// falling key, so the piece nearest b acts first and each later light works on the colour left by
// the one before. Pieces covering 0.1 to 0.3 and 0.6 to 0.8 have keys 0.4 and 1.4, so the second
// is applied first.
void TRenderEnvironment::ApplyVolumeLights(const FixedVector3& a, const FixedVector3& b,
                                           ColorValue* colour) {
    struct Lit {
        TLightComponent* component;
        ClippedPiece piece;
    };
    // This runs for every segment a renderer traces: the pieces of a few lights stay on
    // the stack.
    constexpr size_t kOnStack = 8;
    Lit onStack[kOnStack];
    // Eight lights still fit the stack and a ninth moves all pieces to the heap. Either array has
    // room for one piece per light, so the insertion below cannot run past its end.
    std::vector<Lit> onHeap(lights_.size() > kOnStack ? lights_.size() : 0);
    Lit* const first = onHeap.empty() ? onStack : onHeap.data();
    Lit* last = first;
    for (const VolumeLight& light : lights_) {
        FixedBBox3 box;
        if (!light.component->GetVolume(&box)) continue;
        Lit lit{light.component, {}};
        if (!ClipSegmentToBox(light.frame->InverseMapPoint(a), light.frame->InverseMapPoint(b),
                              box, &lit.piece))
            continue;
        // After every piece with a larger key: equal keys keep the lights' order.
        Lit* place = std::find_if(
            first, last, [&](const Lit& other) { return other.piece.key < lit.piece.key; });
        // Opens a gap by moving the smaller keys one place up, from the back so that none is
        // overwritten before it has moved.
        std::move_backward(place, last, last + 1);
        *place = lit;
        ++last;
    }
    for (const Lit& lit : std::span(first, last)) {
        const ColorValue in = *colour;
        // The points are in the light's own frame. Exit goes before entry, the reverse of a to b,
        // in step with the order of the pieces.
        lit.component->VolumetricEffect(lit.piece.exit, lit.piece.entry, &in, colour);
    }
}

void TRenderEnvironment::GetBackdropColor(const FixedNumber point[2], const FixedNumber box[4],
                                          ColorValue* colour) {
    // The override is tested before the box, so it also answers for points outside.
    if (overrideOn_) {
        *colour = overrideColour_;
        return;
    }
    if (backdrop_ == nullptr) return;
    // The edges count as inside: in a box from 0 to 1, the point (1, 0.5) is passed on. Outside,
    // the colour stays as it was.
    const bool inside = box[0] <= point[0] && point[0] <= box[2] && box[1] <= point[1] &&
                        point[1] <= box[3];
    if (inside) backdrop_->GetUVColor(point, box, colour);
}

// True means that a component exists, not that it wrote a colour, so the caller should set a
// starting colour first.
bool TRenderEnvironment::GetBackgroundColor(const FixedVector3& direction, ColorValue* colour) {
    if (background_ == nullptr) return false;
    background_->GetDirectionColor(&direction, colour);
    return true;
}

void InstallSceneRenderEnvironment() {
    GetSceneModelHooks().newRenderEnvironment = NewSceneEnvironment;
}
