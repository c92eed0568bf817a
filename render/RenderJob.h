#pragma once
#include <cstdint>

#include "foundation/memory/PooledObject.h"
#include "render/RenderSettings.h"
#include "scene/RenderJobFace.h"

class RString;
class TScene;

// The render job of a top-level scene. For now it holds the settings stored with the
// scene and never renders; the scene's time marks are the settings' movie-untouched and
// movie flags.
class RenderJob : public PooledObject, public TRenderJobFace {
public:
    explicit RenderJob(TScene* scene) : scene_(scene) {}
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    TScene* GetScene() const { return scene_; }
    TRenderSettings& GetSceneSettings() { return sceneSettings_; }
    // The scene document's name, from which an automatic output name is built.
    void SetResultName(const RString& name) { sceneSettings_.SetResultName(name); }

    bool IsRendering() const override { return renderProcess_ != 0; }
    void ReadSettings(RStream& stream) override { sceneSettings_.ReadFrom(stream); }
    void WriteSettings(RStream& stream, uint32_t tag) override {
        sceneSettings_.WriteForScene(stream, tag);
    }
    void GetProdFormat(FixedNumber& width, FixedNumber& height) const override {
        width = sceneSettings_.GetWidth();
        height = sceneSettings_.GetHeight();
    }
    void SetProdFormat(FixedNumber width, FixedNumber height) override {
        sceneSettings_.SetSize(width, height);
    }
    FixedNumber GetResolution() const override { return sceneSettings_.GetResolution(); }
    void SetResolution(FixedNumber dpi) override { sceneSettings_.SetResolution(dpi); }
    void ResetFromDefaults() override { sceneSettings_.ResetFromDefaults(); }
    bool IsChangePending() const override { return sceneSettings_.IsMovieUntouched(); }
    void MarkTimeChanged() override;

private:
    uint32_t renderProcess_ = 0;
    TScene* scene_;
    TRenderSettings sceneSettings_;
};

// Makes the scene model's render jobs RenderJobs.
void InstallRenderJob();
