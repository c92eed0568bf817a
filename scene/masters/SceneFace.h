#pragma once
#include <cstdint>

class MasterList;
class RString;
class TChangeNotifier;
class TComponentInstance;
class TInstanciableBase;
class TTree;

// What nodes and masters ask of the scene they belong to. The scene master implements
// it; a node or master holds its scene as this face.
class TSceneFace {
public:
    // Registers a node that joined the tree, with its whole subtree. Masters that the
    // registration makes redundant are appended to the list for the caller to delete when
    // one is given, and deleted at once otherwise.
    virtual void RegisterSubtree(TTree* node, MasterList* redundantMasters) = 0;
    // Unregisters a node that left the tree, with its whole subtree.
    virtual void UnregisterNode(TTree* node) = 0;
    // Passes a node's finished move on to the instances that show the scene.
    virtual void PassOnMove(TTree* node) = 0;
    // Whether the scene has animation data: its nodes and masters have some exactly then.
    virtual bool HasAnimationData() = 0;
    // The time manager the scene's nodes and masters are given.
    virtual TComponentInstance* GetTimeManager() = 0;
    // The next notifier of the scene's nodes and masters.
    virtual TChangeNotifier* GetNotifier() = 0;
    // The root node of the scene's tree, or none.
    virtual TTree* GetUniverse() = 0;

    // What instances look up. The scene's master of that name, or none.
    virtual TInstanciableBase* GetNamedObject(const RString&) { return nullptr; }
    // The camera the scene renders through, or none.
    virtual TTree* GetRenderingCamera() { return nullptr; }
    virtual void SetRenderingCamera(TTree*) {}
    // The scene's cameras.
    virtual int32_t CountCameras() { return 0; }
    virtual TTree* GetCameraAt(int32_t) { return nullptr; }
    // The scene's lights.
    virtual int32_t CountLights() { return 0; }
    virtual TTree* GetLightAt(int32_t) { return nullptr; }
    // The size in pixels of the pictures the scene renders.
    virtual void GetProdFormat(int32_t& width, int32_t& height) {
        width = 640;
        height = 480;
    }
    // Whether the scene is the contents of a scene master inside another scene.
    virtual bool IsContainedInAnotherScene() { return false; }
    // Takes the master out of the scene's master list.
    virtual void RemoveObject(TInstanciableBase*) {}
    // Of a scene master: gives up its universe, which the caller then owns; none when it
    // has none.
    virtual TTree* ExtractContents() { return nullptr; }

protected:
    ~TSceneFace() = default;
};
