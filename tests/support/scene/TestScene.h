/*
 * Provides a scene whose answers come from public fields and whose incoming calls end up in public
 * vectors. A test sets up the scene by assigning the fields, which the getters return directly.
 * Structural calls go to calls and removals to removed, while notices pass through the nested
 * notifier, which writes them to the scene that holds it. The scene keeps plain pointers and
 * deletes none of them, so the test must keep the objects alive while they are in use.
 */
#pragma once
#include <cstddef>
#include <vector>

#include "scene/masters/ChangeNotifier.h"
#include "scene/masters/SceneFace.h"

// A scene that records what its nodes and masters ask of it. Its notifier records every
// notice that passes through it and hands it on to the sink.
class TTestScene final : public TSceneFace {
public:
    enum class Call { kRegisterSubtree, kUnregisterNode, kPassOnMove };
    struct Record {
        Call call;
        TTree* node;
        MasterList* redundantMasters;  // of RegisterSubtree
        bool operator==(const Record&) const = default;
    };

    void RegisterSubtree(TTree* node, MasterList* redundantMasters) override;
    void UnregisterNode(TTree* node) override;
    void PassOnMove(TTree* node) override;
    bool HasAnimationData() override { return animated; }
    TComponentInstance* GetTimeManager() override { return timeManager; }
    TChangeNotifier* GetNotifier() override { return &notifier_; }
    TTree* GetUniverse() override { return universe; }
    // The first of the masters whose name is the name.
    TInstanciableBase* GetNamedObject(const RString& name) override;
    TTree* GetRenderingCamera() override { return renderingCamera; }
    void SetRenderingCamera(TTree* camera) override { renderingCamera = camera; }
    int32_t CountCameras() override { return static_cast<int32_t>(cameras.size()); }
    // The index is not checked, so i must lie between 0 and CountCameras() - 1; GetLightAt has the
    // same rule for its own list.
    TTree* GetCameraAt(int32_t i) override { return cameras[static_cast<size_t>(i)]; }
    int32_t CountLights() override { return static_cast<int32_t>(lights.size()); }
    TTree* GetLightAt(int32_t i) override { return lights[static_cast<size_t>(i)]; }
    void GetProdFormat(int32_t& width, int32_t& height) override {
        width = prodWidth;
        height = prodHeight;
    }
    bool IsContainedInAnotherScene() override { return contained; }
    // Only notes the request: the master stays in masters, and GetNamedObject still finds it.
    void RemoveObject(TInstanciableBase* master) override { removed.push_back(master); }

    bool animated = false;
    TComponentInstance* timeManager = nullptr;
    TTree* universe = nullptr;
    std::vector<TInstanciableBase*> masters;
    TTree* renderingCamera = nullptr;
    std::vector<TTree*> cameras;
    std::vector<TTree*> lights;
    int32_t prodWidth = 640;
    int32_t prodHeight = 480;
    bool contained = false;
    std::vector<TInstanciableBase*> removed;
    std::vector<Record> calls;
    std::vector<NotificationRecord> notices;

private:
    class Notifier final : public TChangeNotifier {
    public:
        explicit Notifier(TTestScene& scene) : scene_(scene) {}
        void Notify(TSceneFace* target, uint32_t code, void* data) override;

    private:
        TTestScene& scene_;
    };

    // The constructor only binds the reference, so handing over *this while the scene is still
    // being built touches no member.
    Notifier notifier_{*this};
};

bool operator==(const NotificationRecord& a, const NotificationRecord& b);
