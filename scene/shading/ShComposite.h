#pragma once
#include <cstdint>

#include "scene/shading/ShComplex.h"

// The usual top of a shader tree: one child per shading channel, child i shading channel
// bit 1 << (i - 1). The data type holds the mask of the channels that have a child. The
// host channel is the channel the shader editor shows ('HOST').
class TShComposite : public TShComplex {
public:
    static constexpr uint32_t kElementType = FourCharCode("scmp");
    static constexpr int32_t kEditorView = 9910;
    static constexpr int32_t kChannelCount = 8;

    TShComposite();

    bool ShadesChannels() override { return true; }
    // The children's flags, each child asked once with a record of its own that is then
    // merged into this one; a varying bump child asks for the surface directions and a
    // normalised normal; the constant mask names the channels whose child is missing or
    // constant.
    ShadingFlags* GetShadingFlags(ShadingFlags* flags) override;
    // A whole shader of another type answers its copy, to replace this composite; a
    // composite gives copies of its children; a single-channel element is copied into its
    // channel.
    TShElement* Absorb(TShElement* element) override;
    // Every child into its channel of the request: straight through at full coverage,
    // else each blended by the coverage it leaves, the coverage put back after each.
    void DoShade(ShadingRequest* request, ShadingShapePublic* shape) override;
    // Forwarded to the child of the channel that the data type names, else to child 1.
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override;
    ColorValue* GetColor(ColorValue* out, ShadingRequest* request,
                         ShadingShapePublic* shape) override;
    FixedVector3* GetVector(FixedVector3* out, ShadingRequest* request,
                            ShadingShapePublic* shape) override;
    // A copy of the channel's child, or none.
    TShElement* CloneChannel(uint32_t type) override;
    int32_t GetChildKind(uint32_t tag) override;
    // The only child as an element of its own, with this composite's preview; else a copy.
    TShElement* Extract() override;
    // Also clears the channel's bit.
    TShElement* RemoveChild(int32_t i) override;
    int32_t GetChildKindAt(int32_t i) override;

    uint16_t GetHostChannel() const { return hostChannel_; }
    void SetHostChannel(uint16_t channel) { hostChannel_ = channel; }

protected:
    int32_t SlotOfChildTag(uint32_t tag) override;
    // The child shades its slot's channel, whose bit the mask then holds.
    void ChildPlaced(int32_t i, TShElement* child) override;

private:
    void ShadeDirect(ShadingRequest* request, ShadingShapePublic* shape);
    // The child that GetValue, GetColor and GetVector forward to.
    TShElement* ForwardedChild() const;

    uint16_t hostChannel_ = ShadingChannelColor;
};

// The slot of a channel bit in a composite (1 to 8), or 0 when the type is not one bit.
int32_t SlotOfChannel(uint32_t channel);
