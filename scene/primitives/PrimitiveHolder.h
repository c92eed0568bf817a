#pragma once
#include <cstdint>

#include "scene/tree/Instance.h"

class TExternalPrim;

// An instance node whose master is a private external primitive, so that a camera or a
// light can show a shape its extension chooses. The kind 'noth' shows no shape. The
// holder owns its primitive: it is never shared with another node, and a copy of the
// holder gets a copy of it.
class TPrimitiveHolder : public TInstance {
public:
    static constexpr uint32_t kNoShape = FourCharCode("noth");

    ~TPrimitiveHolder() override;

    // The private primitive goes with the node, never into the caller's list of masters.
    void Delete(void* data) override;
    // Another holder gets a copy of the primitive, never this one.
    void CopyTo(TTree* target) override;
    // With the flag an empty box; the instance's box when the shape is visible and the
    // shell shows the shapes of cameras and lights; else (-1, -1, -2) to (1, 1, 2).
    void GetBBox(FixedBBox3& box, int16_t flag) override;

    // A kind of 0, or one that no 'prim' component provides, becomes 'noth'. The node
    // gets a new private primitive of the kind; the old one is deleted.
    void SetPrimitiveKind(uint32_t kind);
    bool HasVisiblePrimitive() const;
    TExternalPrim* GetPrimitive() const { return primitive_; }

protected:
    // A private primitive of kind 'noth' as the master.
    TPrimitiveHolder();

    // The instance copy without the master; the target's private primitive is replaced
    // by a copy (mode 0) of this one, and its former one deleted once nothing shows it.
    void CopyHolderTo(int16_t mode, TPrimitiveHolder* target, CloneMap* cloneMap);

private:
    void AdoptPrimitive(TExternalPrim* primitive);

    TExternalPrim* primitive_ = nullptr;
};
