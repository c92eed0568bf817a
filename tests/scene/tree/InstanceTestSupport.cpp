/*
 * Gives the box master geometry simple enough that a test can tell from a result that the master
 * produced it.
 */
#include "tests/scene/tree/InstanceTestSupport.h"

namespace instance_test {

TInstanciableBase* TBoxMaster::Clone(int32_t mode) {
    auto copy = std::make_unique<TBoxMaster>();
    CopyDataTo(mode, copy.get());
    // CopyDataTo is followed by copying these fields by hand; a field added to TBoxMaster needs a
    // line here too.
    copy->uvSpaces = uvSpaces;
    copy->box = box;
    return copy.release();
}

void TBoxMaster::GetUVSpace(int32_t index, ShadingUVInfo* out) {
    out->uOrigin = FixedNumber(index * kFixedOne.raw);
}

bool TBoxMaster::UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) {
    if (uvSpace != 0) return false;
    *point = {uv.x, uv.y, FixedNumber(0)};
    return true;
}

std::unique_ptr<TBoxMaster> NewMaster(const char* name) {
    auto master = std::make_unique<TBoxMaster>();
    master->SetName(RString255(name));
    return master;
}

}  // namespace instance_test
