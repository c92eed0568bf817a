/*
 * Builds facet and patch records with known values, packs them into element arrays, and sets up
 * the fixture that the deformer tests share. SetUp installs two test libraries before it starts
 * the component layer, then loads each one itself to reach and empty its record of calls. TearDown
 * gives those handles back before the base fixture's own teardown runs.
 */
#include "tests/scene/deformers/DeformerTestSupport.h"

#include <cstring>

#include "components/ComponentRegistry.h"
#include "components/IteratorHostEntries.h"

namespace deformer_test {

namespace {

void RegisterWithIteratorEntries(TComponentRegistry& registry) {
    AddIteratorHostEntries();
    RegisterAnimationKinds(registry);
}

template <typename Record>
ElementArray ArrayOf(const std::vector<Record>& records) {
    ElementArray array(sizeof(Record));
    // Positions count from 1, so Count() + 1 appends: the first record goes to 1, the second to 2.
    for (const Record& record : records) array.InsertAt(array.Count() + 1, &record);
    return array;
}

}  // namespace

FixedMatrix3 Diagonal(double a, double b, double c) {
    FixedMatrix3 m;
    m.SetDiagonal(Raw(a), Raw(b), Raw(c));
    return m;
}

FacetRecord Facet(const FixedVector3& a, const FixedVector3& b, const FixedVector3& c) {
    // SameRecord compares raw bytes, so the fields not set below must start at zero for equal
    // facets to match.
    FacetRecord facet{};
    const FixedVector3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        facet.vertices[i].position = corners[i];
        facet.vertices[i].normal = V(0, 0, 1);
        facet.vertices[i].u = corners[i].x;
        facet.vertices[i].v = corners[i].y;
    }
    // Values other than zero, so that a test can tell a copied field from a cleared one.
    facet.uvSpace = 7;
    facet.state = -3;
    return facet;
}

PatchRecord Patch(double step) {
    PatchRecord patch{};
    // Stored row by row: Patch(1) has points[3] at (3, 0, 0) and points[12] at (0, 3, 0).
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) patch.points[4 * r + c] = V(c * step, r * step, 0);
    patch.ub = patch.vb = kFixedOne;
    patch.uvSpace = 5;
    patch.planar = 1;
    return patch;
}

ElementArray FacetArray(const std::vector<FacetRecord>& facets) {
    return ArrayOf(facets);
}

ElementArray PatchArray(const std::vector<PatchRecord>& patches) {
    return ArrayOf(patches);
}

bool SameRecord(const FacetRecord& a, const FacetRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameRecord(const PatchRecord& a, const PatchRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void DeformerTest::SetUp() {
    AnimationTest::SetUp();
    const std::string path = InstallExtension("TestDeformers.so");
    const std::string comPath = InstallExtension("TestDeformersCom.so");
    StartUp(false, RegisterWithIteratorEntries);
    ASSERT_NE(registry_, nullptr);
    state_ = StateOf(path);
    comState_ = StateOf(comPath);
}

TestDeformersState* DeformerTest::StateOf(const std::string& path) {
    // Loading a library that is already loaded gives the same module and raises its count, so the
    // state is shared with its other users and each handle needs its own FreeLibrary.
    HMODULE library = LoadLibraryA(path.c_str());
    EXPECT_NE(library, nullptr) << path;
    if (library == nullptr) return nullptr;
    libraries_.push_back(library);
    auto state = reinterpret_cast<TestDeformersStateProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "TestDeformersStateOf")));
    EXPECT_NE(state, nullptr) << path;
    *state() = TestDeformersState{};
    return state();
}

void DeformerTest::TearDown() {
    for (HMODULE library : libraries_) FreeLibrary(library);
    libraries_.clear();
    AnimationTest::TearDown();
}

std::unique_ptr<TDeformerComponent> DeformerTest::NewDeformer(uint32_t kind) {
    TComponentInstance* instance = registry_->CreateInstance(TDeformerComponent::kFamily, kind);
    std::unique_ptr<TDeformerComponent> deformer(dynamic_cast<TDeformerComponent*>(instance));
    EXPECT_NE(deformer, nullptr);
    // The cast also gives null for an instance of another type, which the unique_ptr then does not
    // own.
    if (deformer == nullptr) delete instance;
    return deformer;
}

}  // namespace deformer_test
