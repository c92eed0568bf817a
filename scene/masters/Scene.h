#pragma once
#include <cstdint>
#include <memory>

#include "foundation/containers/PointerList.h"
#include "foundation/geometry/FixedMath.h"
#include "foundation/strings/FixedStrings.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/masters/NamedPositions.h"
#include "scene/masters/SceneFace.h"
#include "scene/masters/SceneMasterList.h"
#include "scene/masters/SceneNames.h"
#include "scene/masters/SceneNotifier.h"

class RWorkspaceDock;
class TAnimParamComponent;
class TCamera;
class TGroup;
class TInstance;
class TLight;
class TRenderEffects;
class TRenderJobFace;
class TSceneRenderEnvironment;
struct CameraUVBox;
struct ColorValue;
struct UpdateMask;

// The master of a whole scene ('sc  '): the tree under its universe, the masters its
// instances use, the cameras, lights and instances found in the tree, the named camera
// positions, the counters of default names, the comment, the render effects, the time
// manager and the render job. A scene inside another (the master of a scene instance)
// shares the effects, time manager and render job of the scene that contains it; a
// top-level scene owns its own.
//
// As a primitive for its scene instances, the scene's geometry calls go to a primitive
// renderer ('wmqP', 'ver1') that is told the scene when the scene is made.
class TScene final : public TInstanciableBase, public TSceneFace {
public:
    static constexpr uint32_t kKind = FourCharCode("sc  ");
    static constexpr int16_t kIconID = 5008;

    using InstanceFunction = void (*)(TInstance* instance, void* data);

    // Empty: no universe, no masters; own effects, time manager and render job.
    TScene();
    ~TScene() override;
    TScene(const TScene&) = delete;
    TScene& operator=(const TScene&) = delete;

    // --- Master interface ---
    int16_t GetIconID() override { return kIconID; }
    // A scene instance showing a copy (mode 0) of this scene.
    TTree* NewInstance() override;
    // A new scene filled by CopyTo.
    TInstanciableBase* Clone(int32_t mode) override;
    // Joins the scene. When that changes the root scene, the effects, time manager and
    // render job are given up (its own deleted) for those of a containing scene master, or
    // for its own; everything the scene holds then joins it again.
    void SetScene(TSceneFace* scene) override;
    // Forwarded to the primitive renderer's entries.
    bool RayHit(int32_t mode, const KVPrimRay* ray, KVPrimHit* hit) override;
    void GetAllInfo(int32_t value, KVPrimInfo* info) override;
    void GetUVSpace(int32_t index, ShadingUVInfo* out) override;
    int32_t GetNbrUVSpace() override;
    bool UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) override;
    void GetBB(FixedBBox3* box) override;
    // A scene has no flatness: 1022.
    void GetFlatness(FixedNumber* flatness) override;
    void CreateCOMInterface() override;
    // The function on every instance of the instance list that has a master.
    virtual void ForEachInstance(InstanceFunction function, void* data);

    // The base data, the flag, a copy of the tree (registered in the target; a target with
    // a tree keeps it), the rendering camera, the named positions and the counters.
    void CopyTo(int32_t mode, TScene* target);

    // --- Persistent interface ---
    uint32_t GetTag() const override { return kKind; }
    // A new scene's contents: the universe, a rendering camera, a light, default settings.
    void InitDefaults() override;

    // --- TSceneFace ---
    void RegisterSubtree(TTree* node, MasterList* redundantMasters) override;
    void UnregisterNode(TTree* node) override;
    void PassOnMove(TTree* node) override;
    bool HasAnimationData() override { return HasAnimData(); }
    TComponentInstance* GetTimeManager() override { return timeManager_; }
    TChangeNotifier* GetNotifier() override { return &notifier_; }
    TTree* GetUniverse() override;
    TInstanciableBase* GetNamedObject(const RString& name) override;
    TTree* GetRenderingCamera() override;
    void SetRenderingCamera(TTree* camera) override;
    int32_t CountCameras() override { return GetNbCameras(); }
    TTree* GetCameraAt(int32_t index) override;
    int32_t CountLights() override { return GetNbLights(); }
    TTree* GetLightAt(int32_t index) override;
    // In pixels, from the render settings.
    void GetProdFormat(int32_t& width, int32_t& height) override;
    bool IsContainedInAnotherScene() override { return rootScene_ != this; }
    // Only while no instance uses the master: out of the list, not deleted.
    void RemoveObject(TInstanciableBase* master) override;
    // Gives up the universe and empties the master list without deleting the masters.
    // A universe with one child gives that child, placed by both transforms, and is
    // deleted; otherwise the universe is the answer. None without universe.
    TTree* ExtractContents() override;

    // --- Master list (index from 1) ---
    TInstanciableBase* GetIndObject(int32_t index) const { return masters_.GetInd(index); }
    int32_t GetNbObjects() const { return masters_.GetCount(); }
    // In name order under a unique name; its usage count starts at 0.
    void InsertObject(TInstanciableBase* master);
    // The new master takes the old one's usage count and place: the old one leaves the
    // list (not deleted) and every instance of the universe showing it shows the new one.
    // Nothing for none or the same master.
    void ReplaceObject(TInstanciableBase* oldMaster, TInstanciableBase* newMaster);
    // Removes and deletes every master no instance uses.
    void PurgeUnusedObjects();
    // The masters of the instances of the subtree, each once, appended to the list.
    void CollectMasters(PointerList& list, TTree* subtree);

    // --- Tree ---
    // Sets the universe when there is none; none clears it; a second one is ignored.
    void SetUniverse(TGroup* universe);
    // Sets the universe, attaches it to the scene, marks it in the universe and registers
    // each child with its subtree. Nothing when the scene has a universe.
    void InstallUniverse(TGroup* universe);

    // --- Lists (index from 1) ---
    TCamera* GetIndCamera(int32_t index) const { return static_cast<TCamera*>(cameras_.At(index)); }
    int32_t GetNbCameras() const { return cameras_.Count(); }
    TCamera* GetNamedCamera(const RString& name);
    TLight* GetIndLight(int32_t index) const { return static_cast<TLight*>(lights_.At(index)); }
    int32_t GetNbLights() const { return lights_.Count(); }
    // The scene's instance nodes, cameras and lights included; each knows its index.
    TInstance* GetIndInstance(int32_t index) const {
        return static_cast<TInstance*>(instances_.At(index));
    }
    int32_t GetNbInstances() const { return instances_.Count(); }
    // The first node of the universe in pre-order with the name, or none.
    TTree* FindNodeByName(const RString& name);
    // The instances of the universe showing the master, appended to the list; only the
    // first unless all.
    void CollectInstancesOf(TInstanciableBase* master, PointerList& list, bool all);
    // Every instance of the master in the universe notifies the code, with itself as data.
    void ObjectChanged(uint32_t code, TInstanciableBase* master);

    // --- Named positions (index from 1) ---
    void AddNamedPosition(std::unique_ptr<TNamedPosition> position) {
        namedPositions_.Add(std::move(position));
    }
    void DeleteNamedPosition(int32_t index) { namedPositions_.Delete(index); }
    TNamedPosition* GetIndNamedPosition(int32_t index) const {
        return namedPositions_.GetInd(index);
    }
    int32_t GetNbNamedPositions() const { return namedPositions_.GetCount(); }
    TNamedPositions& GetNamedPositions() { return namedPositions_; }

    // --- Default names ---
    void MakeNewCameraName(RString& name);
    void MakeNewLightName(RString& name);
    void MakeNewGroupName(RString& name);
    void MakeUniverseName(RString& name);
    TSceneCounters& GetCounters() { return counters_; }

    // --- Rendering camera ---
    // A camera of the kind, named and placed around the origin, and with light a distant
    // light, when the scene has no rendering camera.
    void CreateRenderingCameraIfNone(bool withLight, uint32_t cameraKind);

    // --- Render settings ---
    void GetProdFormat(FixedNumber& width, FixedNumber& height);
    // Nothing when both are the current ones; notify announces the change.
    void SetProdFormat(FixedNumber width, FixedNumber height, bool notify);
    FixedNumber GetResolution();
    void SetResolution(FixedNumber dpi);
    // The rendering camera's box.
    void GetRenderUVBox(CameraUVBox& box);
    // Made on first request (none without a rendering layer); refresh takes the effects
    // and lights as they are now.
    TSceneRenderEnvironment* GetRenderEnvironment(bool refresh);
    TRenderJobFace* GetRenderJob() const { return renderJob_; }

    // --- Effects ---
    TRenderEffects* GetEffects() const { return effects_; }
    TAnimParamComponent* GetAmbient();
    TAnimParamComponent* GetAtmosphere();
    TAnimParamComponent* GetBackground();
    TAnimParamComponent* GetBackdrop();
    // The effects keep a copy; the given component is deleted.
    void SetAmbient(TAnimParamComponent* component);
    void SetAtmosphere(TAnimParamComponent* component);
    void SetBackground(TAnimParamComponent* component);
    void SetBackdrop(TAnimParamComponent* component);
    // The ambient component's colour.
    void GetAmbientLight(ColorValue& colour);
    // No effect on the scene.
    void SetAmbientLight(const ColorValue& colour, int32_t value);

    // --- Comment ---
    void GetComment(RString& comment) const { comment.Assign(comment_); }
    void SetComment(const RString& comment);

    // --- Time ---
    int32_t GetTime();
    // A missing mask raises -1.
    void SetTime(int32_t time, const UpdateMask* mask);
    void ApplyBehaviours(bool enable);

    // --- Scene file (SceneFileRead.cpp, SceneFileWrite.cpp) ---
    // The whole '3DC ' stream to its end: the header, the window arrangement, the render
    // effects and the body, inside one scene read (SceneReadContext.h).
    void ReadFrom(RStream& stream) override;
    // The body's tags ('ob  ', 'tr  ', 'CPos', 'TABL', 'TMgr', the counters), then the
    // master base's.
    void ReadTag(uint32_t tag, RStream& stream) override;
    // The body's fields, as the write context says.
    void WriteFields(RStream& stream) override;
    // The header block, the window arrangement (which the scene keeps), the render effects
    // and, when one is given, the preview under 'prvw'. Sets the text conversion to none.
    void WriteHeader(RStream& stream, RStreamable* preview);
    // The 'sc  ' body of the subtree (the universe: the whole scene) with the options.
    void WriteBody(RStream& stream, TTree* root, uint8_t writeCounters, uint8_t geometryMode,
                   uint8_t facetParameter);
    // Adds the bytes a write of the whole scene, counters included, would produce.
    void ComputeDiskSpace(int32_t& size);

    // --- Scene file state ---
    // Set for one body write.
    struct WriteContext {
        TTree* root = nullptr;
        uint8_t writeCounters = 0;
        uint8_t option1 = 0;
        uint8_t option2 = 0;
    };
    WriteContext& GetWriteContext() { return writeContext_; }
    uint8_t GetFlag() const { return flag_; }
    void SetFlag(uint8_t flag) { flag_ = flag; }
    TScene* GetRootScene() const { return rootScene_; }
    // The window arrangement stored with the scene, which the scene owns: setting one frees
    // the one before.
    RWorkspaceDock* GetDocumentWindows() const { return documentWindows_; }
    void SetDocumentWindows(RWorkspaceDock* record);

private:
    // Own effects, time manager and render job, or those of the containing scene.
    void TakeSharedParts(TSceneFace* container);
    void DropSharedParts();
    // After the parts changed: every master of the list and every node of the tree joins
    // the scene again.
    void PassPartsOn();
    void ReleaseRenderEnvironment();
    // The environment lets go of the effects and lights it took, before one changes or goes.
    void ForgetRenderEnvironmentParts();
    void HandToEffects(TAnimParamComponent* current,
                       void (TRenderEffects::*set)(TAnimParamComponent*),
                       TAnimParamComponent* component);
    // Tells the scene instances and the primitive renderer that the scene changed.
    void ReportChanged();
    // Registration of one node of a subtree (SceneRegistration.cpp).
    void RegisterNode(TTree* node, MasterList* redundantMasters);
    void ReconcileMaster(TInstance* instance, MasterList* redundantMasters);
    // Out of the universe and of the lists, its master's usage counted down.
    void DropNode(TTree* node);
    // The notices of a node that left.
    void UnregisterOne(TTree* node);
    // Scene file parts (SceneFileRead.cpp, SceneFileWrite.cpp).
    void ReadHeader(RStream& stream);
    void ReadHeaderAmbient(uint32_t tag, RStream& stream);
    void ReadCameraNames(RStream& stream);
    // A 'CamN' entry: a camera of that name in the camera list, outside the tree.
    void ReadNamedCamera(RStream& stream);
    void DropHeaderCameras();
    void ReadMasters(RStream& stream);
    void ReadMasterEntry(uint32_t kind, RStream& stream);
    void ReadTreeBlock(RStream& stream);
    void ReadUniverse(RStream& stream);
    void ReadShadingOverrides(RStream& stream);
    void WriteMasters(RStream& stream, TTree* root);
    void WriteTree(RStream& stream, TTree* root);
    void WriteHeaderFields(RStream& stream, RStreamable* preview);

    uint8_t flag_ = 0;
    TGroup* universe_ = nullptr;
    TRenderEffects* effects_ = nullptr;
    TCamera* renderingCamera_ = nullptr;
    TScene* rootScene_ = this;
    TSceneMasterList masters_{this};
    PointerList cameras_;
    PointerList lights_;
    PointerList instances_;
    TNamedPositions namedPositions_;
    TSceneCounters counters_;
    WriteContext writeContext_;
    RString255 comment_;
    TRenderJobFace* renderJob_ = nullptr;
    RWorkspaceDock* documentWindows_ = nullptr;
    TSceneRenderEnvironment* renderEnvironment_ = nullptr;
    TComponentInstance* timeManager_ = nullptr;
    IUnknown* sceneCOMInterface_ = nullptr;
    // Whether the effects, time manager and render job are the scene's own.
    bool ownsSharedParts_ = false;
    TSceneNotifier notifier_{this};
};
