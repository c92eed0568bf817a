#include "tests/scene/primitives/GridMeshTestSupport.h"

#include <gtest/gtest.h>

#include "components/ComponentRegistry.h"
#include "tests/support/scene/PrimRendererStandIn.h"
#include "tests/support/scene/SceneStandIns.h"

namespace grid_test {

void GridMeshTest::SetUp() {
    MasterTest::SetUp();
    registry_ = StartSceneStandIns([&](const char* library) { InstallExtension(library); },
                                   {PrimRendererStandIn::kLibrary});
    ASSERT_NE(registry_, nullptr);
}

void FillGrid(TGridMeshBase& mesh, const std::function<FixedVector3(int32_t, int32_t)>& at) {
    // With step 3, column 4 is cell 1, sub-index 1; the last column of two cells, 6, is cell 2,
    // sub-index 0.
    const int32_t step = mesh.GetStep();
    for (int32_t row = 0; row <= step * mesh.GetCellsV(); ++row)
        for (int32_t column = 0; column <= step * mesh.GetCellsU(); ++column)
            *mesh.PointAt(column / step, row / step, column % step, row % step) = at(column, row);
}

}  // namespace grid_test
