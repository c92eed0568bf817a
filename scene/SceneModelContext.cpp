/*
 * Keeps the scene model's shared state in one object, built on first use, along with the object id
 * counter and the block depth guard that work on it.
 */
#include "scene/SceneModelContext.h"

#include "foundation/failure/Failure.h"
#include "scene/BlockReadDepth.h"

SceneModelContext& GetSceneModelContext() {
    static SceneModelContext context;
    return context;
}

void ResetSceneModelContext() {
    GetSceneModelContext() = SceneModelContext{};
}

int32_t TakeNextObjectID() {
    int32_t& counter = GetSceneModelContext().gNextObjectID;
    const int32_t id = counter;
    counter = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
    return id;
}

BlockReadDepth::BlockReadDepth() {
    int32_t& depth = GetSceneModelContext().blockReadDepth;
    // Raises before counting, because a constructor that fails gets no destructor call to undo the
    // increment.
    if (depth >= kMaxBlockReadDepth) RaiseFailure(kFailIO, 0);
    ++depth;
}

BlockReadDepth::~BlockReadDepth() {
    --GetSceneModelContext().blockReadDepth;
}
