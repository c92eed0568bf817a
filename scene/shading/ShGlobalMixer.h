#pragma once
#include <cstdint>

#include "scene/shading/ShOperators.h"

// The mixer of two whole shaders A and B by the mix value m: each shades a copy of the
// request's channels, and MixChannels makes the result. Without m, the first of A and B
// that exists shades the request itself.
class TShGlobalMixerBase : public TShMixerBase {
public:
    static constexpr uint32_t kElementType = FourCharCode("sgmx");
    static constexpr int32_t kEditorView = 9906;

    bool ShadesChannels() override { return true; }
    void DoShade(ShadingRequest* request, ShadingShapePublic* shape) override;
    // A value for 'MIX ' and 'shst', else a whole shader.
    int32_t GetChildKind(uint32_t tag) override;

    // The result block from A's and B's blocks; here it is left alone.
    virtual void MixChannels(ShadingChannels* out, ShadingChannels* a, ShadingChannels* b,
                             const ShadingHit* hit, FixedNumber m);

protected:
    TShGlobalMixerBase();
};

class TShGlobalMixer : public TShGlobalMixerBase {
public:
    TShGlobalMixer();

    // Each colour, value and the normal: (1.0 - m) * A + m * B; a colour with m exactly
    // 1.0 is B's whole and with 0 A's. The renderer's two values stay as they were.
    void MixChannels(ShadingChannels* out, ShadingChannels* a, ShadingChannels* b,
                     const ShadingHit* hit, FixedNumber m) override;
    // The constant mask is always 0.
    ShadingFlags* GetShadingFlags(ShadingFlags* flags) override;
    TShElement* CloneChannel(uint32_t) override { return nullptr; }
    // As a composite, except that a single-channel element answers a new composite
    // holding a copy of it in its channel.
    TShElement* Absorb(TShElement* element) override;
};
