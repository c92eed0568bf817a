/*
 * Decides which tree nodes are drawn, and whether two nodes lie visibly apart. Both drawing tests
 * first narrow the node to a shown, shaded instance and then split on its kind, so no node passes
 * both. The distance test compares box centres mapped to world space, axis by axis.
 */
#include "scene/tree/InstanceDrawing.h"

#include <cstdlib>

#include "scene/masters/SceneFace.h"
#include "scene/transform/Transform.h"
#include "scene/tree/Instance.h"

namespace {

// The instance, when the node is one that is drawn at all.
TInstance* DrawnInstance(TTree* node) {
    auto* instance = dynamic_cast<TInstance*>(node);
    if (instance == nullptr || instance->GetShadingLevel() == 0 || !instance->IsShownInChain())
        return nullptr;
    return instance;
}

bool IsLightOrCamera(TInstance* instance) {
    const int16_t kind = instance->GetInstanceKind();
    return kind == TInstance::kLightKind || kind == TInstance::kCameraKind;
}

FixedVector3 WorldCentre(TTree* node) {
    FixedBBox3 box;
    node->GetBBox(box, 0);
    FixedVector3 centre;
    box.GetCenter(&centre);
    return node->GetGlobalTransform().MapPoint(centre);
}

bool DiffersByOne(FixedNumber a, FixedNumber b) {
    // Subtracts in 64 bits, since raw values of opposite sign near the ends of the range would
    // overflow 32.
    return std::abs(static_cast<int64_t>(a.raw) - b.raw) >= kFixedOne.raw;
}

}  // namespace

bool IsDrawableObject(TTree* node) {
    TInstance* instance = DrawnInstance(node);
    return instance != nullptr && !IsLightOrCamera(instance);
}

bool IsDrawableLightOrCamera(TTree* node) {
    TInstance* instance = DrawnInstance(node);
    if (instance == nullptr || !IsLightOrCamera(instance)) return false;
    TSceneFace* scene = instance->GetScene();
    // An instance outside a scene has no rendering camera to be excluded as.
    return scene == nullptr || scene->GetRenderingCamera() != node;
}

bool NodeCentresDiffer(TTree* a, TTree* b) {
    if (a == b) return false;
    const FixedVector3 ca = WorldCentre(a);
    const FixedVector3 cb = WorldCentre(b);
    return DiffersByOne(ca.x, cb.x) || DiffersByOne(ca.y, cb.y) || DiffersByOne(ca.z, cb.z);
}
