#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "extensions/deformers/TestDeformersState.h"
#include "foundation/containers/ElementArray.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/deformers/DeformerComponent.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/support/foundation/FixedFromDouble.h"
#include "winsys/api/WinBase.h"

namespace deformer_test {

inline constexpr uint32_t kBend = FourCharCode("bend");  // C, "DeformPoint" only
inline constexpr uint32_t kMove = FourCharCode("move");  // C, all four entries
inline constexpr uint32_t kPart = FourCharCode("part");  // C, none
inline constexpr uint32_t kComMove = FourCharCode("cmov");
inline constexpr uint32_t kComBend = FourCharCode("cben");  // lists: "not implemented"
inline constexpr uint32_t kAmountTag = FourCharCode("AMNT");
inline constexpr uint32_t kOffsetTag = FourCharCode("OFFS");
inline constexpr uint32_t kFailTag = FourCharCode("FAIL");

using fixed_test::Raw;
using fixed_test::V;
using fixed_test::XYZ;
FixedMatrix3 Diagonal(double a, double b, double c);

// A facet with the corners, normals along z, u and v from the corners' x and y, and the
// trailing values; a patch whose control points lie on the grid from the origin with the
// step, its intervals (0, 1).
FacetRecord Facet(const FixedVector3& a, const FixedVector3& b, const FixedVector3& c);
PatchRecord Patch(double step);
ElementArray FacetArray(const std::vector<FacetRecord>& facets);
ElementArray PatchArray(const std::vector<PatchRecord>& patches);
bool SameRecord(const FacetRecord& a, const FacetRecord& b);
bool SameRecord(const PatchRecord& a, const PatchRecord& b);

// The records a list operation hands out, copied.
template <typename Record>
struct Collected {
    static void Add(void* record, void* collected) {
        static_cast<Collected*>(collected)->records.push_back(*static_cast<Record*>(record));
    }
    std::vector<Record> records;
};

// The component layer started with the animation kinds (the deformer family among them)
// and the iterator host entries, over an extension folder holding the C and COM test
// deformers; their records of calls are emptied at the start.
class DeformerTest : public AnimationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TDeformerComponent> NewDeformer(uint32_t kind);
    TestDeformersState& State() { return *state_; }
    TestDeformersState& ComState() { return *comState_; }

private:
    TestDeformersState* StateOf(const std::string& path);

    std::vector<HMODULE> libraries_;
    TestDeformersState* state_ = nullptr;
    TestDeformersState* comState_ = nullptr;
};

}  // namespace deformer_test
