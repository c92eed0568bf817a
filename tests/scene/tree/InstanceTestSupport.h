#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "scene/tree/Instance.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "tests/scene/tree/GroupTestSupport.h"

namespace instance_test {

using group_test::Box;
using group_test::F;
using group_test::Owned;
using group_test::V;

// A master with a box and UV spaces: its UV space i has origin i, and (u, v) maps to
// (u, v, 0) in UV space 0 only.
class TBoxMaster : public master_test::TTestMaster {
public:
    TInstanciableBase* Clone(int32_t mode) override;
    void GetBB(FixedBBox3* out) override { *out = box; }
    void GetUVSpace(int32_t index, ShadingUVInfo* out) override;
    bool UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) override;

    FixedBBox3 box = Box(V(-1, -1, -1), V(1, 1, 1));
};

std::unique_ptr<TBoxMaster> NewMaster(const char* name);

inline Owned<TPrimitiveInstance> NewInstance(TInstanciableBase* master = nullptr) {
    Owned<TPrimitiveInstance> instance(CreatePrimitiveInstance());
    if (master != nullptr) instance->SetInstanciable(master);
    return instance;
}

inline std::string NameOf(TTree& node, const char* given = "given") {
    RString255 name(given);
    node.GetName(name);
    return std::string(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
}

// The failure code the call raises, or 0.
template <typename Call>
int16_t FailureOf(Call call) {
    CatchFrame frame;
    try {
        call();
    } catch (const FailureException& failure) {
        return failure.code;
    }
    return 0;
}

// Resources and the animation layer, as the group tests.
class InstanceTest : public group_test::GroupTest {};

}  // namespace instance_test
