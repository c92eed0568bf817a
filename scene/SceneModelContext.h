#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "scene/masters/ChangeNotifier.h"
#include "scene/masters/MasterFactory.h"

class TTree;

// The indexes the animation module gives the parameters that every node declares, in
// their order of declaration; 0 until the first node declares them.
struct NodeParamIndexes {
    int16_t shown = 0;          // 'EXIS'
    int16_t transform = 0;      // 'TRAN'
    int16_t axisScale = 0;      // 'POSI'
    int16_t link = 0;           // 'LINK'
    int16_t deformer = 0;       // 'DEFO'
    int16_t behaviours = 0;     // 'BehL'
    int16_t shadingDomain = 0;  // 'ISDE', declared by 3D objects
};

// The indexes of the render effects' groups, as NodeParamIndexes.
struct EffectsGroupIndexes {
    int16_t atmosphere = 0;  // 'ATMO'
    int16_t background = 0;  // 'BACK'
    int16_t backdrop = 0;    // 'DROP'
    int16_t ambient = 0;     // 'AMBI'
    int16_t filters = 0;     // 'post'
};

// The scene model's process-wide state, in one place that tests reset.
struct SceneModelContext {
    // The next id of a new master or node.
    int32_t gNextObjectID = 0;
    NodeParamIndexes nodeParams;
    EffectsGroupIndexes effectsGroups;
    // The index of the masters' shading domain parameter ('CSDE').
    int16_t masterShadingDomainParam = 0;
    // The index of the external primitives' component parameter ('PRIM').
    int16_t externalPrimParam = 0;
    // The index of the cameras' component parameter ('CAMC').
    int16_t cameraParam = 0;
    // The indexes of the lights' component and gel parameters ('LITC', 'GELC').
    int16_t lightParam = 0;
    int16_t gelParam = 0;
    TNotificationSink sink;
    // 0 while a scene's top level is being read, 1 otherwise; handed to the modules with
    // every notice.
    uint8_t readingDone = 1;
    // The only node a ray hit may find, or none for every node. Set for one ray hit, while
    // cooperative threads may not switch.
    TTree* rayNodeFilter = nullptr;
    // Set while an instance frees its extension caches with a restart: released render
    // caches are kept alive to be started anew.
    uint8_t keepReleasedRenderCaches = 0;
    // The facet smoother's vertex normals whose dot product lies strictly between minus
    // and plus this meet at more than the crease angle, whose cosine it is: 30.0, beyond
    // any dot product of unit vectors, until a crease angle is set.
    FixedNumber creaseThreshold{30 * 0x10000};
    // The makers of masters by kind code.
    MasterFactoryTable masterFactory;
    // The write-counters option of the scene body being written: camera and light nodes
    // are written among a node's children only while it is set. Set outside a body write,
    // so that a tree written on its own keeps all its nodes.
    uint8_t writeCounters = 1;
    // Set from a scene file's 'clrt': camera and light node blocks are skipped on reading.
    uint8_t camerasAndLightsExcluded = 0;
    // How many node, master and shader blocks the current read is inside (BlockReadDepth.h).
    int32_t blockReadDepth = 0;
    // How many scene reads are under way, one inside the other (SceneReadContext.h).
    int32_t sceneReadNesting = 0;
};

SceneModelContext& GetSceneModelContext();
// Puts every field back to its starting value; held notices are dropped.
void ResetSceneModelContext();

// The id counter's value, then counts on (wrapping at 32 bits).
int32_t TakeNextObjectID();
