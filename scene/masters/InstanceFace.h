#pragma once
#include <cstdint>

// What a master asks of the instance nodes that show it. The instance node implements
// it; a master never owns its instances and never deletes one.
class TInstanceFace {
public:
    // The master changed in the way the code says; the instance refreshes what it keeps.
    virtual void MasterChanged(int32_t code) = 0;
    // The instance's shading caches, built from the master's domain, are stale.
    virtual void InvalidateShadingCache() = 0;

protected:
    ~TInstanceFace() = default;
};
