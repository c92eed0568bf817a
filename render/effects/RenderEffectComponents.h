#pragma once
#include <cstdint>

#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/geometry/FixedVector.h"
#include "hostapi/RenderEffectEntries.h"

class TSceneFace;
class TTiledImage;

// The render-effect components (hostapi/RenderEffectEntries.h). A call goes to the C
// entry when the extension bound it, else to the COM object's slot; a component with
// neither does nothing. A missing entry is never a failure; failures raised inside an
// entry pass on to the caller.

// The entries of a C atmosphere, after the code-component entries.
class TAtmosphereEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry atmosphericLocal = MissingEntryStub;
    KVEntry atmosphericGlobal = MissingEntryStub;
};

class TBackgroundEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry getDirectionColor = MissingEntryStub;
};

class TBackdropEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry getUVColor = MissingEntryStub;
};

class TAmbientEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry getColor = MissingEntryStub;
};

class TPostFilterEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry filter = MissingEntryStub;
    KVEntry getNeeds = MissingEntryStub;
};

// The light travelling through the scene's air.
class TAtmosphereComponent : public TAnimParamComponent {
public:
    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    // The colour of light travelling from one point to the other (out starts as in).
    void Local(const FixedVector3* from, const FixedVector3* to, const ColorValue* in,
               ColorValue* out);
    // The colour of light arriving along the ray (out starts as in).
    void Global(const FixedVector3* origin, const FixedVector3* direction, const ColorValue* in,
                ColorValue* out);
};

// A colour per direction, seen where a ray meets nothing.
class TBackgroundComponent : public TAnimParamComponent {
public:
    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    // Out is left as it is when the component does not answer.
    void GetDirectionColor(const FixedVector3* direction, ColorValue* out);
};

// A picture behind the scene: a colour per point of the render box.
class TBackdropComponent : public TAnimParamComponent {
public:
    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    // point: u and v; box: left, top, right, bottom. Out is left as it is when the
    // component does not answer.
    void GetUVColor(const FixedNumber point[2], const FixedNumber box[4], ColorValue* out);
};

// The scene's ambient light.
class TAmbientComponent : public TAnimParamComponent {
public:
    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    // Out is left as it is when the component does not answer.
    void GetColor(ColorValue* out);
};

// What a post-render filter works on. Buffers are null where not asked; the port is the
// result view's graphics port or none.
struct PostFilterInput {
    TSceneFace* scene = nullptr;
    TTiledImage* picture = nullptr;
    TTiledImage* buffers[KVPostFilterBufferCount] = {};
    void* port = nullptr;
    void* renderer = nullptr;
    void* job = nullptr;
};

// A filter over the finished picture.
class TPostFilterComponent : public TAnimParamComponent {
public:
    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    // C: the entry gets the host's objects. COM: the scene, the images and the port as
    // their COM objects (RenderEffectHooks) and 0 for the renderer; the objects made are
    // released after the call.
    void Filter(const PostFilterInput& input);
    // The extra buffers asked for, bits 0 to 19. C: the word starts at 0 and the renderer
    // is passed; COM: the word starts as *needs and 0 is passed. Without the entry or the
    // slot: 0.
    uint32_t GetNeeds(uint32_t* needs, void* renderer);
};

// The families' entry-table makers and instance makers.
TExternComponentEntries* NewAtmosphereEntries(ExtensionModule* module);
TExternComponentEntries* NewBackgroundEntries(ExtensionModule* module);
TExternComponentEntries* NewBackdropEntries(ExtensionModule* module);
TExternComponentEntries* NewAmbientEntries(ExtensionModule* module);
TExternComponentEntries* NewPostFilterEntries(ExtensionModule* module);
TComponentInstance* NewAtmosphereComponent();
TComponentInstance* NewBackgroundComponent();
TComponentInstance* NewBackdropComponent();
TComponentInstance* NewAmbientComponent();
TComponentInstance* NewPostFilterComponent();
