#pragma once
#include <cstdint>

#include "scene/masters/ChangeNotifier.h"

class TRenderJobFace;

// A scene's notifier: its nodes' and masters' notices pass on to the next notifier only
// while the scene has a render job that is not rendering; a render reads the scene, and
// what hears a notice may change it.
class TSceneNotifier final : public TChangeNotifier {
public:
    explicit TSceneNotifier(TChangeNotifier* next) : next_(next) {}

    void SetRenderJob(const TRenderJobFace* job) { job_ = job; }
    void Notify(TSceneFace* target, uint32_t code, void* data) override;
    TChangeNotifier* GetNextNotifier() override { return next_; }

private:
    TChangeNotifier* next_;
    const TRenderJobFace* job_ = nullptr;
};
