/*
 * Writes polygon and patch grid meshes as text blocks, reads blocks into fresh masters and
 * compares the outcome. A mesh built in memory, or a block put together by hand, goes through
 * ReadBlock: the tag picks the master from the factory, which then reads the rest of the same
 * stream. ExpectRoundTrip compares the text written before and after, so damaged input that still
 * reads ends in the same check as good input. Alerts gather in the fixture's alertsShown_
 * throughout a test, so a test that expects a warning clears them before it asks for a quiet read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/FailureCodes.h"
#include "foundation/text/TaggedText.h"
#include "scene/masters/MasterFactory.h"
#include "scene/masters/ReadWarningAlert.h"
#include "tests/scene/primitives/GridMeshTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

namespace {

using namespace grid_test;
using master_test::Written;

// A null master means that the tag was no word or that the factory had nothing for it. The code is
// 0 then too, so master has to be looked at first.
struct ReadResult {
    std::unique_ptr<TInstanciableBase> master;
    int16_t code = 0;
};

// The master the factory makes for the block's tag, read from the rest of the block.
ReadResult ReadBlock(const std::string& text) {
    // The tag and the fields come from this one stream: reading the tag moves it on, and ReadFrom
    // continues from there.
    test_support::TextSource source(text);
    uint32_t kind = 0;
    ReadResult result;
    if (TaggedText::ReadTagToken(source.stream(), kind) != TaggedText::TokenKind::kWord)
        return result;
    result.master.reset(CreateMasterByKind(kind));
    // The master stays in the result when its read fails, so a caller gets both the code and the
    // half-read object.
    if (result.master != nullptr)
        result.code = RaisedCode([&] { result.master->ReadFrom(source.stream()); });
    return result;
}

// The 'mv  ' lines of a block, each with the values written.
std::vector<std::string> PointLines(const std::string& block) {
    std::vector<std::string> lines;
    // The space in the search text keeps fields such as 'mvx' out. On a last line without a
    // newline, npos - at still exceeds what is left, so substr takes the rest.
    for (size_t at = block.find("mv "); at != std::string::npos; at = block.find("mv ", at + 1))
        lines.push_back(block.substr(at, block.find('\n', at) - at));
    return lines;
}

// Counts commas and adds one: 'mv 1,2,3' has two commas, so three values. An empty line would
// count as one.
size_t Values(const std::string& line) {
    return static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

// Three columns by two rows with the middle column raised: x runs 0, 1.25, 2.5, y is -0.5 or 0.5,
// and z is 1.5 on the ridge.
std::unique_ptr<TPolygonMesh> NewRoof() {
    auto mesh = std::make_unique<TPolygonMesh>();
    // EXPECT, because ASSERT returns without a value and can't be used in a function that returns
    // the mesh.
    EXPECT_TRUE(mesh->SetGrid(2, 1));
    FillGrid(*mesh,
             [](int32_t c, int32_t r) { return Vector(c * 1.25, r - 0.5, c == 1 ? 1.5 : 0); });
    return mesh;
}

class GridMeshBlockTest : public GridMeshTest {
protected:
    // Reads the block back, no alert shown, and checks that it writes the same again.
    void ExpectRoundTrip(TGridMeshBase& mesh) {
        const std::string block = Written(mesh);
        ReadResult read = ReadBlock(block);
        // A failing ASSERT leaves only this helper; the calling test goes on with its next step.
        ASSERT_NE(read.master, nullptr) << block;
        ASSERT_EQ(read.code, 0) << block;
        EXPECT_TRUE(alertsShown_.empty()) << block;
        EXPECT_EQ(Written(*read.master), block);
    }
};

// Every form a grid mesh takes writes a block that reads back into a fresh master of its
// kind and writes the same text again.
TEST_F(GridMeshBlockTest, EveryFormReadsBackAndWritesTheSame) {
    // Each case holds a maker instead of a mesh, so every mesh is built inside the loop, under the
    // trace that names its case.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TGridMeshBase>()> make;
    } cases[] = {
        {"polygon mesh, stored normals and knots",
         [] {
             std::unique_ptr<TPolygonMesh> mesh = NewRoof();
             // Not of unit length (the squares add up to 0.875), so a reader that normalized
             // stored normals would change the text.
             mesh->MeshPointAt(1, 1)->normal = Vector(0.25, -0.5, 0.75);
             mesh->SetUKnot(1, Fixed(0.5));
             mesh->SetUKnot(2, Fixed(2.125));
             mesh->SetVKnot(1, Fixed(-3));
             mesh->SetName(RString31("Roof"));
             return mesh;
         }},
        {"polygon mesh, smooth computed normals, closed in u",
         [] {
             std::unique_ptr<TPolygonMesh> mesh = NewRoof();
             mesh->SetClosed(true, false);
             mesh->ComputeNormals(true);
             return mesh;
         }},
        {"polygon mesh, flat computed normals, natural knots, closed in v",
         [] {
             std::unique_ptr<TPolygonMesh> mesh = NewRoof();
             mesh->SetClosed(false, true);
             mesh->ComputeNormals(false);
             mesh->ComputeNaturalKnots();
             return mesh;
         }},
        {"patch mesh with knots",
         [] {
             auto mesh = std::make_unique<TPatchMesh>();
             // With three steps a cell this is 4 columns by 7 rows, 28 points in all.
             EXPECT_TRUE(mesh->SetGrid(1, 2));
             FillGrid(*mesh, [](int32_t c, int32_t r) { return Vector(c, r * 0.5, c * r); });
             mesh->SetVKnot(2, Fixed(4));
             mesh->SetFidelity(Fixed(3));
             return mesh;
         }},
        {"patch mesh with natural knots and rebuilt interiors",
         [] {
             auto mesh = std::make_unique<TPatchMesh>();
             EXPECT_TRUE(mesh->SetGrid(2, 1));
             FillGrid(*mesh, [](int32_t c, int32_t r) { return Vector(c, r, (c + r) % 2); });
             // A reader that finds the flag set rebuilds the interiors, so they are filled before
             // the first text is written; both texts then hold rebuilt points, not the heights
             // given above.
             mesh->FillInteriors();
             mesh->SetFillsInteriors(true);
             mesh->ComputeNaturalKnots();
             return mesh;
         }},
        {"polygon mesh without points", [] { return std::make_unique<TPolygonMesh>(); }},
        {"patch mesh without points", [] { return std::make_unique<TPatchMesh>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TGridMeshBase> mesh = c.make();
        ExpectRoundTrip(*mesh);
    }
}

// Stored normals are six values a point and come back as stored; computed ones are three
// values a point and are computed again on reading.
TEST_F(GridMeshBlockTest, BothNormalFormsWriteTheirValues) {
    for (bool computed : {false, true}) {
        SCOPED_TRACE(computed ? "computed" : "stored");
        std::unique_ptr<TPolygonMesh> mesh = NewRoof();
        if (computed)
            mesh->ComputeNormals(true);
        else
            mesh->MeshPointAt(2, 0)->normal = Vector(0, 0.5, 0);
        const std::string block = Written(*mesh);
        const std::vector<std::string> lines = PointLines(block);
        // Two cells by one make 3 x 2 points.
        ASSERT_EQ(lines.size(), 6u) << block;
        for (const std::string& line : lines) EXPECT_EQ(Values(line), computed ? 3u : 6u) << line;
        ReadResult read = ReadBlock(block);
        ASSERT_EQ(read.code, 0);
        auto* again = dynamic_cast<TPolygonMesh*>(read.master.get());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->HasComputedNormals(), computed);
        for (int32_t j = 0; j <= 1; ++j) {
            for (int32_t i = 0; i <= 2; ++i) {
                const FixedVector3& expected = mesh->MeshPointAt(i, j)->normal;
                const FixedVector3& normal = again->MeshPointAt(i, j)->normal;
                EXPECT_TRUE(expected.Equal(&normal)) << i << ", " << j;
            }
        }
        if (computed) {
            // The loop above would also pass if both meshes had zero normals; this shows that
            // reading did compute them.
            EXPECT_NE(again->MeshPointAt(0, 0)->normal.z, 0);
        }
    }
}

// With 'nrmp' set, a flat square patch's arbitrary interior comes back at the 1/3 and 2/3
// grid of the square; flags that come before the grid give the mesh (and its natural knots)
// that flags after it give.
TEST_F(GridMeshBlockTest, FlagsRebuildInteriorsAndKnotsOnReading) {
    TPatchMesh mesh;
    ASSERT_TRUE(mesh.SetGrid(1, 1));
    FillGrid(mesh, [](int32_t c, int32_t r) {
        // Columns and rows run 0 to 3, so only 1 and 2 are interior. Their z is 6 or 7 while the
        // border lies at 0, which makes an interior that was not rebuilt easy to tell.
        const bool interior = c % 3 != 0 && r % 3 != 0;
        return Vector(c, r, interior ? 5 + c : 0);
    });
    mesh.SetFillsInteriors(true);
    mesh.ComputeNaturalKnots();
    const std::string written = Written(mesh);
    // The text is cut in front of the grid, in front of the flags and in front of the block's last
    // brace, and the two middle pieces change places. This needs a writer that puts 'nelu' before
    // 'uvoo'; rfind passes over the brace that closes the point list.
    const size_t grid = written.find(" nelu");
    const size_t flags = written.find(" uvoo");
    const size_t end = written.rfind(" }");
    const std::string flagsFirst = written.substr(0, grid) + written.substr(flags, end - flags) +
                                   written.substr(grid, flags - grid) + written.substr(end);
    std::vector<std::string> readBack;
    for (const std::string& block : {written, flagsFirst}) {
        SCOPED_TRACE(block);
        ReadResult read = ReadBlock(block);
        ASSERT_EQ(read.code, 0);
        auto* again = dynamic_cast<TPatchMesh*>(read.master.get());
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->FillsInteriors());
        for (int32_t a = 1; a <= 2; ++a) {
            for (int32_t b = 1; b <= 2; ++b) {
                // The square's side is 3, so its thirds lie at 1 and 2. The tolerance of 8 raw
                // units, about 0.0001, leaves room for rounding in x and y; z has to be exactly 0
                // because the whole border is.
                const FixedVector3& p = *again->PointAt(0, 0, a, b);
                EXPECT_NEAR(p.x, Fixed(a), 8) << a << b;
                EXPECT_NEAR(p.y, Fixed(b), 8) << a << b;
                EXPECT_EQ(p.z, 0) << a << b;
            }
        }
        EXPECT_NE(again->GetUKnot(1), 0);
        // The knots are added to the text so that the comparison covers them whether or not the
        // block itself lists them.
        readBack.push_back(Written(*again) + std::to_string(again->GetUKnot(1)) + " " +
                           std::to_string(again->GetVKnot(1)));
    }
    EXPECT_EQ(readBack[0], readBack[1]);
}

// n 'mv  ' lines of three values.
std::string Points(int32_t n) {
    // The point's number is its x, so the x of a grid's last point tells how far the reading got.
    std::string lines;
    for (int32_t k = 1; k <= n; ++k) lines += "  mv " + std::to_string(k) + ",0,0\n";
    return lines;
}

// The fields must end with their own newline, since the closing brace follows them directly.
std::string PolygonBlock(const std::string& fields) {
    return "po {\n nroo 1\n" + fields + " }\n";
}

// Damaged blocks end with a code, or read with the read warning; whatever reads has a grid
// of its own counts, every point inside it, and writes a block that reads back the same.
TEST_F(GridMeshBlockTest, DamagedBlocksGiveACodeOrAWarning) {
    const std::string four = " nelu 1\n nelv 1\n mesh {\n" + Points(4) + " }\n";
    // The sizes are chosen around the point count. 4000 x 3999 cells need 4001 * 4000 = 16,004,000
    // points. 65536 x 65536 cells need 65537 * 65537, which in 32 bits wraps to 131,073 and would
    // look harmless to a check made after the multiplication.
    struct Case {
        const char* name;
        std::string text;
        int16_t code;
        bool warned;
        // This and lastX are looked at only in cases that read with code 0; the failing ones just
        // carry zeros.
        int32_t cellsU;
        // Where points are missing this is 0: three points for a grid of four leave the last one
        // at its initial value.
        int32_t lastX;  // the last point's x, in whole units
    } cases[] = {
        {"negative count", PolygonBlock(" nelu -1\n nelv 1\n mesh {\n }\n"), kFailIO, false, 0, 0},
        {"too many points", PolygonBlock(" nelu 4000\n nelv 3999\n mesh {\n }\n"), kFailIO, false,
         0, 0},
        {"counts whose product wraps", PolygonBlock(" nelu 65536\n nelv 65536\n mesh {\n }\n"),
         kFailIO, false, 0, 0},
        {"whole grid", PolygonBlock(four), 0, false, 1, 4},
        {"points beyond the grid", PolygonBlock(" nelu 1\n nelv 1\n mesh {\n" + Points(6) + " }\n"),
         0, true, 1, 4},
        {"points missing", PolygonBlock(" nelu 1\n nelv 1\n mesh {\n" + Points(3) + " }\n"), 0,
         true, 1, 0},
        {"no points for a grid of one", PolygonBlock(" mesh {\n }\n"), 0, true, 0, 0},
        {"other fields among the points",
         PolygonBlock(" nelu 1\n nelv 1\n mesh {\n  zz 9,9\n" + Points(4) + "  mvx 1\n }\n"), 0,
         false, 1, 4},
        {"steps other than the class's", PolygonBlock(" natu 3\n natv -2\n" + four), 0, false, 1,
         4},
        {"knots before the grid are skipped", PolygonBlock(" kntu 5,6\n" + four), 0, false, 1, 4},
        {"counts after the grid leave it alone",
         PolygonBlock(four + " nelu 50\n kntu 1,2\n kntv 3,4\n"), 0, false, 1, 4},
        {"a second grid replaces the first",
         PolygonBlock(" nelu 2\n nelv 2\n mesh {\n" + Points(9) + " }\n" + four), 0, false, 1, 4},
        {"too few knots", PolygonBlock(four + " kntu 1\n"), kFailIO, false, 0, 0},
        {"a point short of values", PolygonBlock(" nelu 1\n nelv 1\n mesh {\n  mv 1,2\n }\n"),
         kFailIO, false, 0, 0},
        {"a block ending inside the points", "po {\n nelu 1\n mesh {\n  mv 1,2,3\n", kFailIO, false,
         0, 0},
        {"patch mesh, steps forced to three",
         "pa {\n nelu 1\n nelv 1\n natu 1\n natv 1\n mesh {\n" + Points(16) + " }\n }\n", 0, false,
         1, 16},
        {"patch mesh, a grid of four points read as 1 x 1",
         "pa {\n nelu 1\n nelv 1\n mesh {\n" + Points(4) + " }\n nrmp 1\n }\n", 0, true, 1, 0},
        {"patch mesh, knots without a grid", "pa {\n nelu 2\n kntu 1,2,3\n uvoo 1\n }\n", 0, false,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and would otherwise still hold the previous case's
        // warning.
        alertsShown_.clear();
        ReadResult read = ReadBlock(c.text);
        ASSERT_NE(read.master, nullptr);
        EXPECT_EQ(read.code, c.code);
        // One warning a block, however many points are wrong: the case with six points for a grid
        // of four has two too many.
        EXPECT_EQ(alertsShown_.size(), c.warned ? 1u : 0u);
        if (!alertsShown_.empty()) {
            EXPECT_EQ(alertsShown_[0].first, kReadWarningAlert);
        }
        if (read.code != 0) continue;
        auto& mesh = dynamic_cast<TGridMeshBase&>(*read.master);
        EXPECT_EQ(mesh.GetCellsU(), c.cellsU);
        // A polygon mesh of one cell has 1 * 1 + 1 = 2 columns, a patch mesh of one cell 3 * 1 + 1
        // = 4, hence the 16 points of its block.
        const int32_t columns = mesh.GetStep() * mesh.GetCellsU() + 1;
        const int32_t rows = mesh.GetStep() * mesh.GetCellsV() + 1;
        // Without this test a mesh that read no grid would be compared with 1, which the formula
        // gives for zero cells.
        if (mesh.HasPoints()) {
            EXPECT_EQ(mesh.CountPoints(), columns * rows);
            // The far corner is addressed with sub-indexes 0, as no cell begins there to step
            // into.
            EXPECT_EQ(mesh.PointAt(mesh.GetCellsU(), mesh.GetCellsV(), 0, 0)->x, Fixed(c.lastX));
        }
        // A warning from the damaged block is dropped here; the block the mesh now writes is whole
        // and must read without one.
        alertsShown_.clear();
        ExpectRoundTrip(mesh);
    }
}

// Knots that come before the block's own grid belong to no grid: a mesh that has one
// already skips them whole instead of reading them into its old knots.
TEST_F(GridMeshBlockTest, KnotsBeforeTheGridSkipTheOldGrid) {
    TPolygonMesh mesh;
    // The old grid is what matters: its knots exist when 'kntu' arrives, so the reader can't tell
    // from a missing grid that it should skip.
    ASSERT_TRUE(mesh.SetGrid(1, 1));
    const std::string block =
        PolygonBlock(" nelu 2\n nelv 1\n kntu 1,2,3\n mesh {\n" + Points(6) + " }\n kntv 4,5\n");
    ASSERT_EQ(master_test::ReadInto(mesh, block), 0);
    EXPECT_EQ(mesh.GetCellsU(), 2);
    // 'kntu' offered 3 for this knot; 0 shows that it reached neither the old grid nor the new
    // one. 'kntv' follows the grid and is read.
    EXPECT_EQ(mesh.GetUKnot(2), 0);
    EXPECT_EQ(mesh.GetVKnot(1), Fixed(5));
}

// Stopping at the warning ends the read with the refusal.
TEST_F(GridMeshBlockTest, StoppingAtTheWarningRefusesTheBlock) {
    // Set before the read, because the alert is answered in the middle of it. Five points for a
    // grid of four bring it up.
    alertAnswer_ = 2;
    ReadResult read = ReadBlock(PolygonBlock(" nelu 1\n nelv 1\n mesh {\n" + Points(5) + " }\n"));
    EXPECT_EQ(read.code, kFailReadRefused);
    EXPECT_EQ(alertsShown_.size(), 1u);
}

// ReadBlock depends on this lookup, as it hands the tag it has read to the same function.
TEST_F(GridMeshBlockTest, TheFactoryMakesBothKinds) {
    std::unique_ptr<TInstanciableBase> polygon(CreateMasterByKind(TPolygonMesh::kKind));
    std::unique_ptr<TInstanciableBase> patch(CreateMasterByKind(TPatchMesh::kKind));
    EXPECT_NE(dynamic_cast<TPolygonMesh*>(polygon.get()), nullptr);
    EXPECT_NE(dynamic_cast<TPatchMesh*>(patch.get()), nullptr);
    EXPECT_EQ(polygon->GetIconID(), 5011);
    EXPECT_EQ(patch->GetIconID(), 5012);
}

}  // namespace
