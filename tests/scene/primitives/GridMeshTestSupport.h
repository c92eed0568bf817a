#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/primitives/PatchMesh.h"
#include "scene/primitives/PolygonMesh.h"
#include "tests/scene/masters/MasterTestSupport.h"

namespace grid_test {

constexpr FixedNumber Fixed(double value) {
    return FixedNumber(static_cast<int32_t>(std::lround(value * 65536.0)));
}

inline FixedVector3 Vector(double x, double y, double z) {
    FixedVector3 v;
    v.Set(Fixed(x), Fixed(y), Fixed(z));
    return v;
}

// The scene's object families started over the primitive renderers' stand-in, with the
// master tests' scripted alerts.
class GridMeshTest : public master_test::MasterTest {
protected:
    void SetUp() override;
};

// Every point of the mesh (cell i, j, sub-index a, b) set from its grid column and row.
void FillGrid(TGridMeshBase& mesh,
              const std::function<FixedVector3(int32_t column, int32_t row)>& at);

template <typename Record>
std::vector<Record> Collected(
    const std::function<void(void (*)(const Record*, void*), void*)>& walk) {
    std::vector<Record> records;
    walk([](const Record* record,
            void* data) { static_cast<std::vector<Record>*>(data)->push_back(*record); },
         &records);
    return records;
}

inline std::vector<FacetRecord> FacetsOf(TPolygonMesh& mesh) {
    return Collected<FacetRecord>(
        [&](KVFacetProc callback, void* data) { mesh.ForEachFacette(callback, data); });
}

inline std::vector<PatchRecord> PatchesOf(TPatchMesh& mesh) {
    return Collected<PatchRecord>(
        [&](KVPatchProc callback, void* data) { mesh.ForEachPatch(callback, data); });
}

}  // namespace grid_test
