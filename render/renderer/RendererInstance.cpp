/*
 * Wraps a renderer's table of C entries in typed methods. Each wrapper names a field of
 * TRendererEntries and the matching procedure type, and one of a few private templates looks the
 * entry up and runs it inside CallExtension with the instance data as first argument. The template
 * chosen decides what a missing entry means: RequiredEntry and CallRequired raise, CallIfBound
 * does nothing, and a plain Entry lookup leaves the default to the wrapper. CreateDefaultRenderer
 * obtains an instance through the component registry.
 */
#include "render/renderer/RendererInstance.h"

#include "components/ComponentRegistry.h"
#include "foundation/files/FourCharCode.h"
#include "render/renderer/RenderEnvironmentFace.h"
#include "scene/links/FamilyEntries.h"
#include "scene/shading/ShElement.h"

namespace {

constexpr uint32_t kRendererFamily = FourCharCode("rend");
constexpr uint32_t kDefaultRenderer = FourCharCode("wmqR");

}  // namespace

using E = TRendererEntries;

// Every field has the same type, KVEntry, so the compiler cannot check that Proc belongs to the
// field. A wrapper that names a mismatched pair would call the entry with the wrong signature. The
// result is null when the renderer does not export the entry.
template <typename Proc>
Proc TRendererInstance::Entry(KVEntry E::*field) const {
    return BoundEntry<Proc>(this, field);
}

// Raises instead of returning null, so callers use the result without testing it.
template <typename Proc>
Proc TRendererInstance::RequiredEntry(KVEntry E::*field) const {
    Proc proc = Entry<Proc>(field);
    if (proc == nullptr) RaiseFailure(kFailCannotDoNow, 0);
    return proc;
}

// The lookup comes before CallExtension, so a missing entry raises without the renderer being
// entered. Args are deduced by value: a ShortRect that a wrapper takes by reference is copied
// here, while arrays and pointers still lead to the caller's own data.
template <typename Proc, typename... Args>
void TRendererInstance::CallRequired(KVEntry E::*field, Args... args) {
    Proc proc = RequiredEntry<Proc>(field);
    CallExtension(this, [&] { proc(GetData(), args...); });
}

template <typename Proc, typename... Args>
void TRendererInstance::CallIfBound(KVEntry E::*field, Args... args) {
    if (Proc proc = Entry<Proc>(field)) CallExtension(this, [&] { proc(GetData(), args...); });
}

// Takes a procedure already looked up, so that the wrapper settles beforehand what a missing entry
// means; proc must not be null. The lambda returns nothing and stores the answer through its
// reference to result, which starts at zero.
template <typename Proc, typename Result, typename... Args>
Result TRendererInstance::Answer(Proc proc, Args... args) {
    Result result{};
    CallExtension(this, [&] { result = proc(GetData(), args...); });
    return result;
}

TComponentInstance* TRendererInstance::Clone() {
    auto* copy = new TRendererInstance;
    // The failure is caught only to delete the half-filled copy, then raised again with the same
    // code and message. The delete has to come first, since raising leaves this method.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { CopyFrom(this, copy, true); })) {
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return copy;
}

void TRendererInstance::SetUniverseTree(TTree* universe) {
    CallRequired<XRendererSetUniverseTreeProc>(&E::setUniverseTree, static_cast<void*>(universe));
}

void TRendererInstance::SetCamera(TTree* camera) {
    CallRequired<XRendererSetCameraProc>(&E::setCamera, static_cast<void*>(camera));
}

// Without an environment all three entries are called with a null object. With one, the same
// object goes to each entry that applies, and the others are not called at all: an environment
// with only a background leads to a single setBackground call. The null test stands first in each
// condition because it guards the calls on environment after it.
void TRendererInstance::SetEffects(TRenderEnvironmentFace* environment) {
    KVRenderEnvironment* object =
        environment != nullptr ? environment->GetRendererObject() : nullptr;
    if (environment == nullptr || environment->HasAtmosphere())
        CallRequired<XRendererSetAtmosphereProc>(&E::setAtmosphere, object);
    // An override counts as a backdrop even when the environment has none of its own.
    if (environment == nullptr || environment->HasBackdrop() || environment->IsBackdropOverrideOn())
        CallRequired<XRendererSetBackdropProc>(&E::setBackdrop, object);
    if (environment == nullptr || environment->HasBackground())
        CallRequired<XRendererSetBackgroundProc>(&E::setBackground, object);
}

void TRendererInstance::AddLightSource(TTree* light) {
    CallRequired<XRendererAddLightSourceProc>(&E::addLightSource, static_cast<void*>(light));
}

void TRendererInstance::RemoveLightSource(TTree* light) {
    CallRequired<XRendererRemoveLightSourceProc>(&E::removeLightSource, static_cast<void*>(light));
}

void TRendererInstance::LightSourceModified(TTree* light) {
    CallRequired<XRendererLightSourceModifiedProc>(&E::lightSourceModified,
                                                   static_cast<void*>(light));
}

void TRendererInstance::AddInstance(TTree* instance) {
    CallRequired<XRendererAddInstanceProc>(&E::addInstance, static_cast<void*>(instance));
}

void TRendererInstance::RemoveInstance(TTree* instance) {
    CallRequired<XRendererRemoveInstanceProc>(&E::removeInstance, static_cast<void*>(instance));
}

void TRendererInstance::InstanceModified(TTree* instance, int32_t what) {
    CallRequired<XRendererInstanceModifiedProc>(&E::instanceModified, static_cast<void*>(instance),
                                                what);
}

void TRendererInstance::Draw(void* port, const ShortRect& area, int32_t mode) {
    CallRequired<XRendererDrawProc>(&E::draw, port, area, mode);
}

void TRendererInstance::InvalAllFCaches(int32_t what) {
    CallIfBound<XRendererInvalAllFCachesProc>(&E::invalAllFCaches, what);
}

// A 0 can be the entry's own answer or stand for a missing entry; the caller cannot tell them
// apart. PostDraw looks up its entry separately, so a renderer may export either one without the
// other.
intptr_t TRendererInstance::PreDraw(int32_t zero, const ShortRect* area, const FixedNumber* zoom,
                                    int32_t mode, int32_t flag) {
    auto proc = Entry<XRendererPreDrawProc>(&E::preDraw);
    return proc == nullptr
               ? 0
               : Answer<XRendererPreDrawProc, intptr_t>(proc, zero, area, zoom, mode, flag);
}

void TRendererInstance::PostDraw(intptr_t handle) {
    CallIfBound<XRendererPostDrawProc>(&E::postDraw, handle);
}

intptr_t TRendererInstance::PreZCache(int32_t zero, const ShortRect* area, const FixedNumber* zoom,
                                      int32_t mode) {
    auto proc = Entry<XRendererPreZCacheProc>(&E::preZCache);
    return proc == nullptr ? 0
                           : Answer<XRendererPreZCacheProc, intptr_t>(proc, zero, area, zoom, mode);
}

void TRendererInstance::PostZCache(intptr_t handle) {
    CallIfBound<XRendererPostZCacheProc>(&E::postZCache, handle);
}

// A renderer without this entry looks the same as one that answers with no flag set.
uint16_t TRendererInstance::GetZBDoesFlags() {
    auto proc = Entry<XRendererGetZBDoesFlagsProc>(&E::getZBDoesFlags);
    return proc == nullptr ? 0 : Answer<XRendererGetZBDoesFlagsProc, uint16_t>(proc);
}

bool TRendererInstance::RayTrace(const FixedNumber point[2], KVRayTraceRecord* record) {
    auto proc = RequiredEntry<XRendererRayTraceProc>(&E::rayTrace);
    // Entries answer yes or no as a byte, and any value other than 0 counts as true.
    return Answer<XRendererRayTraceProc, uint8_t>(proc, point, record) != 0;
}

// The filter is handed on for the renderer to call while it searches, so it must be callable from
// C code, as AdmitsInstance in the ray service is.
bool TRendererInstance::Collide(const FixedVector3* start, const FixedVector3* end,
                                FixedVector3* hit, FixedVector3* second,
                                KVInstanceFilterProc filter) {
    auto proc = RequiredEntry<XRendererCollideProc>(&E::collide);
    return Answer<XRendererCollideProc, uint8_t>(proc, start, end, hit, second, filter) != 0;
}

// progress and progressRecord travel together, untouched: the callback casts the record back to
// the type it expects, so the two must be passed as a matching pair.
void TRendererInstance::DrawRT(int16_t width, int16_t height, const FixedNumber area[4],
                               KVBufferRecord* buffers, KVBandProgressProc progress,
                               void* progressRecord) {
    CallRequired<XRendererDrawRTProc>(&E::drawRT, width, height, area, buffers, progress,
                                      progressRecord);
}

// Null pointers go through unchecked; DrawRendererImage passes none for both the port and the
// view.
void TRendererInstance::PrepareDraw(void* port, void* image, const ShortRect* view,
                                    const FixedNumber origin[2], KVDrawProgressProc progress,
                                    void* callerData) {
    CallRequired<XRendererPrepareDrawProc>(&E::prepareDraw, port, image, view, origin, progress,
                                           callerData);
}

void TRendererInstance::ZBufferClear(const ShortRect* area) {
    CallRequired<XRendererZBufferClearProc>(&E::zBufferClear, area);
}

void TRendererInstance::DrawInstance(intptr_t handle, TTree* instance, const ShortRect* area,
                                     const FixedNumber* zoom, int32_t mode, uint8_t* result) {
    CallRequired<XRendererDrawInstanceProc>(&E::drawInstance, handle, static_cast<void*>(instance),
                                            area, zoom, mode, result);
}

void TRendererInstance::InvalZCache() {
    CallIfBound<XRendererInvalZCacheProc>(&E::invalZCache);
}

void TRendererInstance::ValidateSizes(const ShortRect& view) {
    CallIfBound<XRendererValidateSizesProc>(&E::validateSizes, view);
}

// scale may point into the target itself, as it does in DrawRendererImage.
void TRendererInstance::DrawAll(const KVDrawAllTarget* target, const FixedNumber* scale,
                                int32_t pass) {
    CallRequired<XRendererDrawAllProc>(&E::drawAll, target, scale, pass);
}

// This entry and canZBuffer are required: a renderer lacking one raises here rather than counting
// as unable, unlike with CanGBMask and CanGBOther.
bool TRendererInstance::CanRayTrace() {
    auto proc = RequiredEntry<XRendererCanRayTraceProc>(&E::canRayTrace);
    return Answer<XRendererCanRayTraceProc, uint8_t>(proc) != 0;
}

bool TRendererInstance::CanZBuffer() {
    auto proc = RequiredEntry<XRendererCanZBufferProc>(&E::canZBuffer);
    return Answer<XRendererCanZBufferProc, uint8_t>(proc) != 0;
}

bool TRendererInstance::CanGBMask() {
    auto proc = Entry<XRendererCanGBMaskProc>(&E::canGBMask);
    // The null test must come first, since Answer calls the procedure without checking it.
    return proc != nullptr && Answer<XRendererCanGBMaskProc, uint8_t>(proc) != 0;
}

bool TRendererInstance::CanGBOther() {
    auto proc = Entry<XRendererCanGBOtherProc>(&E::canGBOther);
    return proc != nullptr && Answer<XRendererCanGBOtherProc, uint8_t>(proc) != 0;
}

void TRendererInstance::SetAmbientLight(const ColorValue* color) {
    CallRequired<XRendererSetAmbientLightProc>(&E::setAmbientLight, color);
}

// box is passed as a pointer, so it must lead to four numbers in the order minimum x, minimum y,
// maximum x, maximum y.
void TRendererInstance::SetRenderBounds(const FixedNumber box[4]) {
    CallRequired<XRendererSetRenderBoundsProc>(&E::setRenderBounds, box);
}

void TRendererInstance::Dehydrate(int32_t what) {
    CallIfBound<XRendererDehydrateProc>(&E::dehydrate, what);
}

// DrawRendererFrame calls this before and after the bands and ignores the number, yet a renderer
// without the entry still fails there.
int32_t TRendererInstance::GetPreprocessTime() {
    auto proc = RequiredEntry<XRendererGetPreprocessTimeProc>(&E::getPreprocessTime);
    return Answer<XRendererGetPreprocessTimeProc, int32_t>(proc);
}

void TRendererInstance::SetZBClipFurther(const ShortRect& area) {
    CallRequired<XRendererSetZBClipFurtherProc>(&E::setZBClipFurther, area);
}

void TRendererInstance::SetRTPixelSize(FixedNumber horizontal, FixedNumber vertical) {
    CallRequired<XRendererSetRTPixelSizeProc>(&E::setRTPixelSize, horizontal, vertical);
}

TComponentInstance* NewRendererInstance() {
    return new TRendererInstance;
}

TRendererInstance* CreateDefaultRenderer() {
    TComponentRegistry* registry = GetComponentRegistry();
    // Looks the component up before creating it, so that a missing one ends in a quiet null.
    if (registry == nullptr ||
        registry->FindComponent(kRendererFamily, kDefaultRenderer) == nullptr)
        return nullptr;
    TComponentInstance* instance = registry->CreateInstance(kRendererFamily, kDefaultRenderer);
    // The registry returns the base type. An instance of another class is deleted rather than
    // leaked, and deleting null is harmless. The caller owns the renderer returned.
    if (auto* renderer = dynamic_cast<TRendererInstance*>(instance)) return renderer;
    delete instance;
    return nullptr;
}
