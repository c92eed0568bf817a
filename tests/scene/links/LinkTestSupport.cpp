/*
 * Supplies the arm and the fixture that the link tests share. TestArm turns each link's
 * fixed-point answer into a double transform, multiplies these from the root to the end node and
 * converts the product back to raw values. LinkTest installs the test extensions, starts the
 * component layer over them and fetches each library's call record. StartLinks has to come before
 * NewLink, NewBehaviour and the record accessors, since it sets the registry and the record
 * pointers they use. TearDown gives the libraries back before the base fixture ends.
 */
#include "tests/scene/links/LinkTestSupport.h"

#include "components/AnimationModule.h"
#include "components/ComponentRegistry.h"
#include "components/ComponentStartup.h"
#include "scene/links/ChainServices.h"
#include "scene/links/IKSolver.h"

namespace {

FixedVector3 Vector(const double v[3]) {
    FixedVector3 out;
    out.Set(ToRaw(v[0]), ToRaw(v[1]), ToRaw(v[2]));
    return out;
}

}  // namespace

// Nodes are appended, so the caller adds them root first and the last one added is the end node.
void TestArm::AddNode(std::unique_ptr<TLinkComponent> link, double x, double y, double z) {
    nodes_.push_back({std::move(link), {x, y, z}});
}

// Walks from the end node to the root, taking each link's count off the entry until the rest fits.
// With three hinges of one freedom each, entry 3 becomes 2, then 1, and yields node 0, freedom 1.
std::pair<size_t, int16_t> TestArm::FreedomAt(int16_t entry) {
    for (size_t k = nodes_.size(); k-- > 0;) {
        const int16_t count = nodes_[k].link->GetNbrFreedom();
        if (entry <= count) return {k, entry};
        entry = static_cast<int16_t>(entry - count);
    }
    ADD_FAILURE() << "no freedom " << entry;
    return {0, 1};
}

int16_t TestArm::GetNbrFreedom() {
    int16_t count = 0;
    for (Node& node : nodes_) count = static_cast<int16_t>(count + node.link->GetNbrFreedom());
    return count;
}

void TestArm::GetFreedomRange(int16_t entry, FixedNumber* lower, FixedNumber* upper) {
    auto [k, i] = FreedomAt(entry);
    nodes_[k].link->GetFreedomRange(i, lower, upper);
}

TestArm::Affine TestArm::LocalOf(size_t k) {
    FixedMatrix3 matrix;
    FixedVector3 origin;
    nodes_[k].link->GetTransform(&matrix, &origin);
    Affine local;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) local.m[r][c] = FromRaw(matrix.m[r][c]);
    }
    // The offset is added after the link's transform, so the node's own turn does not rotate it.
    local.t[0] = FromRaw(origin.x) + nodes_[k].offset[0];
    local.t[1] = FromRaw(origin.y) + nodes_[k].offset[1];
    local.t[2] = FromRaw(origin.z) + nodes_[k].offset[2];
    return local;
}

// Gives the transform that applies b first and then a. If a turns by 90 degrees about z and moves
// by (1, 0, 0), and b moves by (1, 0, 0), the result moves by (1, 0, 0) + (0, 1, 0) = (1, 1, 0).
TestArm::Affine TestArm::Compose(const Affine& a, const Affine& b) {
    // Starts at zero because the matrix products are summed into it.
    Affine out{};
    for (int r = 0; r < 3; ++r) {
        out.t[r] = a.t[r];
        for (int c = 0; c < 3; ++c) {
            out.t[r] += a.m[r][c] * b.t[c];
            for (int k = 0; k < 3; ++k) out.m[r][c] += a.m[r][k] * b.m[k][c];
        }
    }
    return out;
}

void TestArm::GetTransform(FixedMatrix3* matrix, FixedVector3* origin) {
    Affine global{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}};
    // Each local transform goes on the right, which places a node in the frame of its parent.
    for (size_t k = 0; k < nodes_.size(); ++k) global = Compose(global, LocalOf(k));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) matrix->m[r][c] = ToRaw(global.m[r][c]);
    }
    *origin = Vector(global.t);
}

// Before the freedom's node the product of the local transforms; the node's own turns into
// its derivative (the offset is constant); after it the product goes on.
void TestArm::GetDerivative(int16_t entry, FixedMatrix3* matrix, FixedVector3* origin) {
    ++derivativeRequests;
    // The links are read only after this callback, so a change it makes to them shows in the
    // answer.
    if (onDerivative) onDerivative();
    auto [node, i] = FreedomAt(entry);
    Affine result{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}};
    for (size_t k = 0; k < nodes_.size(); ++k) {
        if (k != node) {
            result = Compose(result, LocalOf(k));
            continue;
        }
        FixedMatrix3 d;
        FixedVector3 v;
        nodes_[k].link->GetDerivative(i, &d, &v);
        Affine derivative;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) derivative.m[r][c] = FromRaw(d.m[r][c]);
        }
        derivative.t[0] = FromRaw(v.x);
        derivative.t[1] = FromRaw(v.y);
        derivative.t[2] = FromRaw(v.z);
        // The constant part before it drops out of the derivative.
        Affine linear = result;
        // Without this the position of the earlier nodes would be added to the rate of change. For
        // a root hinge at angle 0 and a child offset of (1, 0, 0), the origin's derivative comes
        // out as (0, 1, 0).
        linear.t[0] = linear.t[1] = linear.t[2] = 0;
        result = Compose(linear, derivative);
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) matrix->m[r][c] = ToRaw(result.m[r][c]);
    }
    *origin = Vector(result.t);
}

void TestArm::IncrementFreedomValue(int16_t entry, FixedNumber delta) {
    // Records the chain's entry number and the full delta, before they are mapped to a link that
    // may limit the move.
    increments.emplace_back(entry, delta);
    auto [k, i] = FreedomAt(entry);
    nodes_[k].link->IncrementFreedomValue(i, delta);
}

void TestArm::GetBBox(FixedVector3* min, FixedVector3* max) {
    ++boxRequests;
    *min = boxMin;
    *max = boxMax;
}

TLinkComponent* TestArm::GetLink() {
    return nodes_.empty() ? nullptr : nodes_.back().link.get();
}

void LinkTest::StartLinks(bool withSolver, bool withModule) {
    // The order matters: StateOf below takes index 0 as the C library, 1 as the COM one and 2 as
    // the solver. The module's path is left out of the list.
    std::vector<std::string> paths = {InstallExtension("TestLinks.so"),
                                      InstallExtension("TestLinksCom.so")};
    if (withSolver) paths.push_back(InstallExtension("TestIKin.so"));
    if (withModule) InstallExtension("TestAnimModule.so");
    registry_ = StartComponentLayer({AddChainHostEntries, RegisterAnimationKinds});
    ASSERT_NE(registry_, nullptr);
    if (withModule) {
        ASSERT_TRUE(IsAnimModulePresent());
        // Drops what the module logged during start-up, so that tests see only their own calls.
        ClearCallLog();
    }
    cState_ = StateOf(paths[0]);
    comState_ = StateOf(paths[1]);
    solverState_ = withSolver ? StateOf(paths[2]) : nullptr;
}

TestLinksState* LinkTest::StateOf(const std::string& path) {
    HMODULE library = LoadLibraryA(path.c_str());
    EXPECT_NE(library, nullptr) << path;
    if (library == nullptr) return nullptr;
    // The handle is kept so that TearDown frees each load made here once; the record lives in the
    // library and is valid only while that stays loaded.
    libraries_.push_back(library);
    auto state = reinterpret_cast<TestLinksStateProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "TestLinksStateOf")));
    EXPECT_NE(state, nullptr) << path;
    *state() = TestLinksState{};
    return state();
}

void LinkTest::TearDown() {
    // Runs while the extension libraries are still held, and the base fixture's own teardown comes
    // last.
    ResetInverseKinematics();
    for (HMODULE library : libraries_) FreeLibrary(library);
    libraries_.clear();
    AnimationTest::TearDown();
}

std::unique_ptr<TLinkComponent> LinkTest::NewLink(uint32_t id) {
    TComponentInstance* instance = registry_->CreateInstance(kLinkFamily, id);
    auto* link = dynamic_cast<TLinkComponent*>(instance);
    EXPECT_NE(link, nullptr);
    // A failed cast leaves the instance without an owner, so it is deleted here; for a null
    // instance the delete does nothing. The caller then gets an empty pointer.
    if (link == nullptr) delete instance;
    return std::unique_ptr<TLinkComponent>(link);
}

std::unique_ptr<TBehaviourComponent> LinkTest::NewBehaviour(uint32_t id) {
    TComponentInstance* instance = registry_->CreateInstance(kBehaviourFamily, id);
    auto* behaviour = dynamic_cast<TBehaviourComponent*>(instance);
    EXPECT_NE(behaviour, nullptr);
    // As in NewLink, an instance of another type is deleted and not leaked.
    if (behaviour == nullptr) delete instance;
    return std::unique_ptr<TBehaviourComponent>(behaviour);
}

// The value is rounded to the nearest 1/65536: 0.25 is stored exactly as 16384, while 0.3 becomes
// 19661. Exact comparisons therefore suit only values that are whole multiples of that unit.
void SetParam(TAnimParamComponent& component, uint32_t tag, double value) {
    const FixedNumber raw = ToRaw(value);
    component.SetParamByTag(tag, &raw);
}

double GetParam(TAnimParamComponent& component, uint32_t tag) {
    FixedNumber raw;
    EXPECT_TRUE(component.GetParamByTag(tag, &raw));
    return FromRaw(raw);
}
