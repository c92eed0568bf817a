#pragma once
#include <cstdint>

#include "components/ParamComponentInstance.h"
#include "hostapi/RenderRecords.h"
#include "render/renderer/RendererEntries.h"

class TRenderEnvironmentFace;
class TTree;

// A renderer component with its parameters, driven through its C entries (a renderer has
// no COM form). Each wrapper calls its entry with the instance data first when the
// renderer exports it; otherwise it raises 1023, does nothing, or answers the default
// written beside it. Failures inside an entry travel out of the wrapper.
class TRendererInstance : public TParamComponentInstance {
public:
    TComponentInstance* Clone() override;

    void SetUniverseTree(TTree* universe);
    void SetCamera(TTree* camera);
    // The atmosphere, then the backdrop, then the background, each when the environment
    // has it to offer; none drops all three.
    void SetEffects(TRenderEnvironmentFace* environment);
    void AddLightSource(TTree* light);
    void RemoveLightSource(TTree* light);
    void LightSourceModified(TTree* light);
    void AddInstance(TTree* instance);
    void RemoveInstance(TTree* instance);
    void InstanceModified(TTree* instance, int32_t what);
    void Draw(void* port, const ShortRect& area, int32_t mode);
    void InvalAllFCaches(int32_t what);  // missing: nothing
    intptr_t PreDraw(int32_t zero, const ShortRect* area, const FixedNumber* zoom, int32_t mode,
                     int32_t flag);  // missing: 0
    void PostDraw(intptr_t handle);  // missing: nothing
    intptr_t PreZCache(int32_t zero, const ShortRect* area, const FixedNumber* zoom,
                       int32_t mode);  // missing: 0
    void PostZCache(intptr_t handle);  // missing: nothing
    uint16_t GetZBDoesFlags();         // missing: 0
    bool RayTrace(const FixedNumber point[2], KVRayTraceRecord* record);
    bool Collide(const FixedVector3* start, const FixedVector3* end, FixedVector3* hit,
                 FixedVector3* second, KVInstanceFilterProc filter);
    void DrawRT(int16_t width, int16_t height, const FixedNumber area[4], KVBufferRecord* buffers,
                KVBandProgressProc progress, void* progressRecord);
    void PrepareDraw(void* port, void* image, const ShortRect* view, const FixedNumber origin[2],
                     KVDrawProgressProc progress, void* callerData);
    void ZBufferClear(const ShortRect* area);
    void DrawInstance(intptr_t handle, TTree* instance, const ShortRect* area,
                      const FixedNumber* zoom, int32_t mode, uint8_t* result);
    void InvalZCache();                         // missing: nothing
    void ValidateSizes(const ShortRect& view);  // missing: nothing
    void DrawAll(const KVDrawAllTarget* target, const FixedNumber* scale, int32_t pass);
    bool CanRayTrace();
    bool CanZBuffer();
    bool CanGBMask();   // missing: false
    bool CanGBOther();  // missing: false
    void SetAmbientLight(const ColorValue* color);
    void SetRenderBounds(const FixedNumber box[4]);
    void Dehydrate(int32_t what);  // missing: nothing
    int32_t GetPreprocessTime();
    void SetZBClipFurther(const ShortRect& area);
    void SetRTPixelSize(FixedNumber horizontal, FixedNumber vertical);

private:
    template <typename Proc>
    Proc Entry(KVEntry TRendererEntries::*field) const;
    template <typename Proc>
    Proc RequiredEntry(KVEntry TRendererEntries::*field) const;
    template <typename Proc, typename... Args>
    void CallRequired(KVEntry TRendererEntries::*field, Args... args);
    template <typename Proc, typename... Args>
    void CallIfBound(KVEntry TRendererEntries::*field, Args... args);
    template <typename Proc, typename Result, typename... Args>
    Result Answer(Proc proc, Args... args);
};

// The 'rend' family's instance maker.
TComponentInstance* NewRendererInstance();

// A new renderer 'rend' 'wmqR', or none when that component is not installed (never the
// missing-component question: the caller decides what to do without it).
TRendererInstance* CreateDefaultRenderer();
