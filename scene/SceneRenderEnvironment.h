#pragma once

// What a top-level scene holds of the render environment it hands its renderers (the
// rendering layer's TRenderEnvironment, made through the scene model's hook). The scene's
// own reference is counted apart from the renderers'.
class TSceneRenderEnvironment {
public:
    // Takes the scene's effects and volumetric lights as they stand now.
    virtual void Refresh() = 0;
    // Lets go of the effects and lights it took, one of which is about to change or go;
    // the next Refresh takes them again.
    virtual void ForgetSceneParts() = 0;
    // The scene gives up its reference; the object goes once no renderer holds one.
    virtual void ReleaseOwnReference() = 0;

protected:
    ~TSceneRenderEnvironment() = default;
};
