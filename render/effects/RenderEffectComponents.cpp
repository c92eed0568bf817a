/*
 * Forwards the calls of five effect families to extension code. For each family an Entries type
 * binds functions by name, and a Component type makes the calls. A call uses the bound function if
 * there is one, otherwise the family's COM method table, and with neither it leaves the effect
 * out. Bound functions receive the component's data, COM methods its COM object, and both kinds
 * run inside CallExtension.
 */
#include "render/effects/RenderEffectComponents.h"

#include "render/effects/RenderEffectHooks.h"
#include "scene/links/FamilyEntries.h"
#include "winsys/api/WinCom.h"

namespace {

// In the order they are bound.
constexpr NamedEntry<TAtmosphereEntries> kAtmosphereEntries[] = {
    {&TAtmosphereEntries::atmosphericLocal, "XAtmosphericLocal"},
    {&TAtmosphereEntries::atmosphericGlobal, "XAtmosphericGlobal"},
};
// Pairs the member that keeps an entry with the name it is bound by; the string has to stay
// exactly as extensions spell it.
constexpr NamedEntry<TBackgroundEntries> kBackgroundEntries[] = {
    {&TBackgroundEntries::getDirectionColor, "XBgGetDirectionColor"},
};
constexpr NamedEntry<TBackdropEntries> kBackdropEntries[] = {
    {&TBackdropEntries::getUVColor, "XBgGetUVColor"},
};
constexpr NamedEntry<TAmbientEntries> kAmbientEntries[] = {
    {&TAmbientEntries::getColor, "XAmbientGetColor"},
};
constexpr NamedEntry<TPostFilterEntries> kPostFilterEntries[] = {
    {&TPostFilterEntries::filter, "XPostRenderFilterFilter"},
    {&TPostFilterEntries::getNeeds, "XPostRenderFilterGetNeeds"},
};

// The COM objects handed to one filter call, released when the call is over.
class COMObjects {
public:
    COMObjects() = default;
    ~COMObjects() {
        // Unused slots and objects that came back null are skipped.
        for (IUnknown* object : objects_)
            if (object != nullptr) object->Release();
    }
    // A copy would release the same objects a second time.
    COMObjects(const COMObjects&) = delete;
    COMObjects& operator=(const COMObjects&) = delete;

    // Takes over the caller's reference, so the caller must not release the object itself. Null is
    // accepted and still uses up a slot; there is room for KVPostFilterBufferCount + 3 calls.
    void* Keep(IUnknown* object) {
        objects_[count_++] = object;
        return object;
    }

private:
    // The scene, the picture, the buffers and the port.
    IUnknown* objects_[KVPostFilterBufferCount + 3] = {};
    size_t count_ = 0;
};

}  // namespace

// Defines both methods for one family. The base entries are bound first and unbound last, so the
// family's own entries are bound only while the base's are.
#define VELMORA_BIND_FAMILY(Entries, names) \
    void Entries::BindEntries() {           \
        TXCodeEntries::BindEntries();       \
        BindNamedEntries(*this, names);     \
    }                                       \
    void Entries::UnbindEntries() {         \
        UnbindNamedEntries(*this, names);   \
        TXCodeEntries::UnbindEntries();     \
    }
VELMORA_BIND_FAMILY(TAtmosphereEntries, kAtmosphereEntries)
VELMORA_BIND_FAMILY(TBackgroundEntries, kBackgroundEntries)
VELMORA_BIND_FAMILY(TBackdropEntries, kBackdropEntries)
VELMORA_BIND_FAMILY(TAmbientEntries, kAmbientEntries)
VELMORA_BIND_FAMILY(TPostFilterEntries, kPostFilterEntries)
#undef VELMORA_BIND_FAMILY

TExternComponentEntries* NewAtmosphereEntries(ExtensionModule* module) {
    // Nothing here keeps the new object, so its lifetime is up to the caller; the same goes for
    // the factories below.
    return new TAtmosphereEntries(module);
}
TExternComponentEntries* NewBackgroundEntries(ExtensionModule* module) {
    return new TBackgroundEntries(module);
}
TExternComponentEntries* NewBackdropEntries(ExtensionModule* module) {
    return new TBackdropEntries(module);
}
TExternComponentEntries* NewAmbientEntries(ExtensionModule* module) {
    return new TAmbientEntries(module);
}
TExternComponentEntries* NewPostFilterEntries(ExtensionModule* module) {
    return new TPostFilterEntries(module);
}
TComponentInstance* NewAtmosphereComponent() {
    return new TAtmosphereComponent;
}
TComponentInstance* NewBackgroundComponent() {
    return new TBackgroundComponent;
}
TComponentInstance* NewBackdropComponent() {
    return new TBackdropComponent;
}
TComponentInstance* NewAmbientComponent() {
    return new TAmbientComponent;
}
TComponentInstance* NewPostFilterComponent() {
    return new TPostFilterComponent;
}

TAnimParamComponent* TAtmosphereComponent::CloneWithMode(int32_t mode) {
    // Naming the concrete class makes the copy the same type as the original, so each family needs
    // its own override.
    return CloneComponentAs<TAtmosphereComponent>(this, mode);
}

// Works between two points. out starts as a copy of in, so the colour passes through unchanged
// when there is no extension code to call or when that code writes nothing.
void TAtmosphereComponent::Local(const FixedVector3* from, const FixedVector3* to,
                                 const ColorValue* in, ColorValue* out) {
    *out = *in;
    if (auto local =
            BoundEntry<AtmosphericLocalProc>(this, &TAtmosphereEntries::atmosphericLocal)) {
        CallExtension(this, [&] { local(GetData(), from, to, in, out); });
    } else if (const KVAtmosphereVtbl* slots = FamilySlots<KVAtmosphereVtbl>(this)) {
        CallExtension(this, [&] { slots->AtmosphericLocal(GetCOMObject(), from, to, in, out); });
    }
}

// Takes a ray, given by origin and direction, where Local takes two end points; the colour passes
// through in the same way when nothing handles it.
void TAtmosphereComponent::Global(const FixedVector3* origin, const FixedVector3* direction,
                                  const ColorValue* in, ColorValue* out) {
    *out = *in;
    if (auto global =
            BoundEntry<AtmosphericGlobalProc>(this, &TAtmosphereEntries::atmosphericGlobal)) {
        CallExtension(this, [&] { global(GetData(), origin, direction, in, out); });
    } else if (const KVAtmosphereVtbl* slots = FamilySlots<KVAtmosphereVtbl>(this)) {
        CallExtension(
            this, [&] { slots->AtmosphericGlobal(GetCOMObject(), origin, direction, in, out); });
    }
}

TAnimParamComponent* TBackgroundComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TBackgroundComponent>(this, mode);
}

// Has no input colour to fall back on: when neither route exists, out keeps what it held, so the
// caller must give it a value first.
void TBackgroundComponent::GetDirectionColor(const FixedVector3* direction, ColorValue* out) {
    if (auto get =
            BoundEntry<BgGetDirectionColorProc>(this, &TBackgroundEntries::getDirectionColor)) {
        CallExtension(this, [&] { get(GetData(), direction, out); });
    } else if (const KVBackgroundVtbl* slots = FamilySlots<KVBackgroundVtbl>(this)) {
        CallExtension(this, [&] { slots->GetDirectionColor(GetCOMObject(), direction, out); });
    }
}

TAnimParamComponent* TBackdropComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TBackdropComponent>(this, mode);
}

// The array sizes in the parameters are not enforced by the language; the caller must supply two
// numbers for point and four for box.
void TBackdropComponent::GetUVColor(const FixedNumber point[2], const FixedNumber box[4],
                                    ColorValue* out) {
    if (auto get = BoundEntry<BgGetUVColorProc>(this, &TBackdropEntries::getUVColor)) {
        CallExtension(this, [&] { get(GetData(), point, box, out); });
    } else if (const KVBackdropVtbl* slots = FamilySlots<KVBackdropVtbl>(this)) {
        CallExtension(this, [&] { slots->GetUVColor(GetCOMObject(), point, box, out); });
    }
}

TAnimParamComponent* TAmbientComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TAmbientComponent>(this, mode);
}

// As with the background, out is left alone when nothing supplies a colour.
void TAmbientComponent::GetColor(ColorValue* out) {
    if (auto get = BoundEntry<AmbientGetColorProc>(this, &TAmbientEntries::getColor)) {
        CallExtension(this, [&] { get(GetData(), out); });
    } else if (const KVAmbientVtbl* slots = FamilySlots<KVAmbientVtbl>(this)) {
        CallExtension(this, [&] { slots->GetColor(GetCOMObject(), out); });
    }
}

TAnimParamComponent* TPostFilterComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TPostFilterComponent>(this, mode);
}

void TPostFilterComponent::Filter(const PostFilterInput& input) {
    if (auto filter = BoundEntry<PostRenderFilterFilterProc>(this, &TPostFilterEntries::filter)) {
        void* buffers[KVPostFilterBufferCount];
        // The function gets a local array of the pointers, so changing an element does not alter
        // input; the pictures behind them are still the caller's. Missing buffers stay null.
        for (int i = 0; i < KVPostFilterBufferCount; ++i) buffers[i] = input.buffers[i];
        CallExtension(this, [&] {
            filter(GetData(), input.scene, input.picture, buffers, input.port, input.renderer,
                   input.job);
        });
    } else if (const KVPostFilterVtbl* slots = FamilySlots<KVPostFilterVtbl>(this)) {
        const RenderEffectHooks& hooks = GetRenderEffectHooks();
        // Must outlive the call below: the wrappers are released when this block ends, after the
        // extension has returned.
        COMObjects objects;
        void* scene = objects.Keep(hooks.newSceneCOMFace(input.scene));
        void* picture = objects.Keep(hooks.newImageCOMObject(input.picture));
        void* buffers[KVPostFilterBufferCount] = {};
        // A buffer keeps its index even when others are missing: if only buffer 1 is given,
        // element 1 is filled and element 0 stays null. Packing them together would lose which
        // buffer is which.
        for (int i = 0; i < KVPostFilterBufferCount; ++i)
            if (input.buffers[i] != nullptr)
                buffers[i] = objects.Keep(hooks.newImageCOMObject(input.buffers[i]));
        // The port is optional, and no wrapper is made for a missing one.
        void* port =
            input.port != nullptr ? objects.Keep(hooks.newPortCOMObject(input.port)) : nullptr;
        CallExtension(this, [&] {
            // A COM filter gets null in place of the renderer, which only the bound function
            // receives; the job is passed on as it is.
            slots->Filter(GetCOMObject(), scene, picture, buffers, port, nullptr, input.job);
        });
    }
}

// Use the return value rather than *needs: it is limited to the known bits and is the only result
// set when the filter has no code to ask.
uint32_t TPostFilterComponent::GetNeeds(uint32_t* needs, void* renderer) {
    if (auto get = BoundEntry<PostRenderFilterGetNeedsProc>(this, &TPostFilterEntries::getNeeds)) {
        *needs = 0;
        CallExtension(this, [&] { get(GetData(), needs, renderer); });
    } else if (const KVPostFilterVtbl* slots = FamilySlots<KVPostFilterVtbl>(this)) {
        CallExtension(this, [&] { slots->GetNeeds(GetCOMObject(), needs, nullptr); });
    } else {
        // Nothing to ask means no needs, and *needs is not written.
        return 0;
    }
    // Bits outside the mask are dropped from the result, though *needs still holds them.
    return *needs & KVPostFilterNeedsMask;
}
