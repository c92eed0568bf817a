#pragma once
#include <cstdint>
#include <memory>

#include "scene/shading/ShadingHooks.h"

struct ColorValue;
struct IUnknown;
class TCamera;
class TComponentInstance;
class TDeformerChain;
class TGroup;
class TInstance;
class TInstanciableBase;
class TLight;
class TPrimBase;
class TRayService;
class TRenderEffects;
class TRenderJobFace;
class TScene;
class TSceneFace;
class TSceneRenderEnvironment;
class TTree;

// What the scene model asks of the layers above it: the shell and its window modules,
// the extension host's COM faces, the shading tools, the object catalog and the renderer.
// Each hook's default answers as the program does without that layer; the layer assigns
// its own at start-up, a test assigns what it drives, and ResetSceneModelHooks puts every
// default back (the shading hooks' too).
struct SceneModelHooks {
    // Shading's own hooks (GetShadingHooks).
    ShadingHooks shading;

    // The shell manager: the module registered with the record index deletes a record it
    // made for a node (TShellManager::DeleteObjectRecord); the record may be none. Default:
    // nothing.
    void (*deleteObjectRecord)(uint16_t recordIndex, void* record);
    // Every module of the shell gets the notice, with the reading-done flag. Default:
    // nothing delivered.
    void (*notifyAllModules)(TSceneFace* target, uint32_t code, void* data, uint8_t readingDone);
    // The shell is told that the current selection changed. Default: nothing.
    void (*notifyCurrentSelectionChanged)(uint8_t readingDone);
    // The node properties dialog of a node. Default: no dialog.
    void (*runNodePropertiesDialog)(TTree* node);
    // The object properties dialog of a master on tab 1 or 2. Default: no dialog.
    void (*runObjectPropertiesDialog)(TInstanciableBase* master, int16_t tab);

    // The COM faces that extensions see of a node, a group and a master, made on first
    // request; the object holds the face and releases it when it goes. Default: none.
    IUnknown* (*newNodeCOMFace)(TTree* node);
    IUnknown* (*newGroupCOMFace)(TGroup* group);
    IUnknown* (*newMasterCOMFace)(TInstanciableBase* master);
    IUnknown* (*newInstanceCOMFace)(TInstance* instance);
    // A primitive master's face, which holds the master's face inside. Default: none.
    IUnknown* (*newPrimitiveCOMFace)(TPrimBase* primitive);
    // A camera node's face. Default: none.
    IUnknown* (*newCameraCOMFace)(TCamera* camera);

    // The record of a node whose motion path is shown; the perspective window keeps it.
    // Default: none (the node keeps its 'MPSt' flag without a record).
    void* (*createPathDisplayRecord)(TTree* node);

    // The module kind the object catalog registered for a master's file tag. Default: 0.
    uint32_t (*getCatalogModuleKind)(uint32_t fileTag);

    // A renderer of the default kind given the universe, to serve as a ray service; the
    // caller owns it. Default: none.
    TRayService* (*newRayService)(TTree* universe);
    // The render job of a top-level scene; the scene owns it. Default: none.
    std::unique_ptr<TRenderJobFace> (*newRenderJob)(TScene* scene);

    // The ambient light component's colour (TAmbientComponent::GetColor): its C entry, else
    // its COM slot. Default: the colour left as it is.
    void (*getAmbientColor)(TComponentInstance* ambient, ColorValue* colour);
    // The render-effects dialog for the scene's document, opened on page 1 to 5. Default:
    // nothing, as there is no such dialog yet.
    void (*runRenderEffectsDialog)(TSceneFace* scene, int16_t page);

    // The master's deformed copy for an instance node under the chain of deformations acting
    // on it, found or made; the master keeps its copies with the instances that use them,
    // each copy keeping the chain it was made with (a chain not kept is deleted). Default:
    // a primitive master's TDeformedPrim (TPrimBase::FindOrMakeDeformedCopy); none for
    // other masters, whose instances show the master itself.
    TInstanciableBase* (*findDeformedCopy)(TInstanciableBase* master, TTree* instance,
                                           std::unique_ptr<TDeformerChain> deformers);
    // Whether the master deforms through an interface of its own, so that its instances
    // need a copy even without deformers. Default: a primitive master's answer, else false.
    bool (*hasDeformInterface)(TInstanciableBase* master);
    // The master drops the instance from its deformed copies. Default: a primitive master
    // does (TPrimBase::RemoveFromDeformedCopies); other masters have none.
    void (*dropFromDeformedCopies)(TInstanciableBase* master, TTree* instance);

    // The render caches of an instance's UV spaces (index -1: every one): released, and
    // started anew. Default: nothing.
    void (*releaseRenderCaches)(TTree* instance, int32_t index);
    void (*restartRenderCaches)(TTree* instance, int32_t index);
    // The baked surface images the request names. Default: none (false).
    bool (*getRasterUVMaps)(TTree* instance, void* request, void* images);
    // The instance's pending bakes are cancelled. Default: nothing.
    void (*cancelBakes)(TTree* instance);

    // The shell's preference for showing the shapes of cameras and lights. Default: on.
    bool (*showCamerasAndLights)();
    // The shell's preferred colour of cameras. Default: RGB 0.3125, 0.3125, 0.8125.
    void (*getCameraColor)(ColorValue* out);
    // The shell's preferred colour of lights. Default: RGB 0.8125, 0.3125, 0.3125.
    void (*getLightColor)(ColorValue* out);
    // A light's face, linked with its instance face. Default: none.
    IUnknown* (*newLightCOMFace)(TLight* light);

    // The render environment of a top-level scene over its effects, made on the scene's
    // first request; the scene releases its own reference when it goes. Default: none.
    TSceneRenderEnvironment* (*newRenderEnvironment)(TSceneFace* scene, TRenderEffects* effects);
    // A scene master's face, linked both ways with the master's face (none when there is
    // none). Default: none.
    IUnknown* (*newSceneCOMFace)(TScene* scene, IUnknown* masterFace);
};

SceneModelHooks& GetSceneModelHooks();
void ResetSceneModelHooks();
