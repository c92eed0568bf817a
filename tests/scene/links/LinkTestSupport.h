#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "extensions/links/TestLinksState.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/links/BehaviourComponent.h"
#include "scene/links/ChainNode.h"
#include "scene/links/LinkComponent.h"
#include "tests/scene/AnimationTestSupport.h"
#include "winsys/api/WinBase.h"

inline constexpr uint32_t kLinkFamily = FourCharCode("link");
inline constexpr uint32_t kBehaviourFamily = FourCharCode("treb");
inline constexpr uint32_t kLock = FourCharCode("lock");
inline constexpr uint32_t kHinge = FourCharCode("hing");
inline constexpr uint32_t kComHinge = FourCharCode("chng");
inline constexpr uint32_t kApplying = FourCharCode("bapl");
inline constexpr uint32_t kPlacing = FourCharCode("bsgt");
inline constexpr uint32_t kSolver = FourCharCode("ikin");
inline constexpr uint32_t kComBehaviour = FourCharCode("cbeh");
inline constexpr uint32_t kAngle = FourCharCode("angl");
inline constexpr uint32_t kLowerLimit = FourCharCode("lowr");
inline constexpr uint32_t kUpperLimit = FourCharCode("uppr");

inline int32_t ToRaw(double value) {
    return static_cast<int32_t>(std::lround(value * 65536));
}
inline double FromRaw(int32_t raw) {
    return raw / 65536.0;
}

// An arm of linked nodes as the end node's chain sees it, root first: node k sits at its
// offset in its parent's frame and turns by its link, so its local transform is the
// translation by the offset after the link's transform. The arm owns its links. It
// computes in double and answers in fixed point; it records what the solver asks.
class TestArm : public TChainNode {
public:
    void AddNode(std::unique_ptr<TLinkComponent> link, double x, double y, double z);
    TLinkComponent& LinkAt(size_t k) { return *nodes_[k].link; }

    int16_t GetNbrFreedom() override;
    void GetFreedomRange(int16_t entry, FixedNumber* lower, FixedNumber* upper) override;
    void GetTransform(FixedMatrix3* matrix, FixedVector3* origin) override;
    void GetDerivative(int16_t entry, FixedMatrix3* matrix, FixedVector3* origin) override;
    void IncrementFreedomValue(int16_t entry, FixedNumber delta) override;
    void GetBBox(FixedVector3* min, FixedVector3* max) override;
    TLinkComponent* GetLink() override;
    void* CreateCOMInterface() override { return &comInterface; }

    // The end node's box; its centre is the point the solver places in position mode.
    FixedVector3 boxMin{};
    FixedVector3 boxMax{};
    int32_t boxRequests = 0;
    int32_t derivativeRequests = 0;
    std::vector<std::pair<int16_t, int32_t>> increments;
    // Run at each derivative request, before it is answered.
    std::function<void()> onDerivative;
    int comInterface = 0;

private:
    struct Node {
        std::unique_ptr<TLinkComponent> link;
        double offset[3];
    };
    struct Affine {
        double m[3][3];
        double t[3];
    };
    // The chain's freedom: the node and the link's freedom number.
    std::pair<size_t, int16_t> FreedomAt(int16_t entry);
    Affine LocalOf(size_t k);
    static Affine Compose(const Affine& a, const Affine& b);

    std::vector<Node> nodes_;
};

// The component layer started as the 3D application does, with the chain services in the
// host entry list, over an extension folder holding the test links and behaviours (and the
// test inverse-kinematics behaviour when the test asks for it).
class LinkTest : public AnimationTest {
protected:
    void TearDown() override;

    void StartLinks(bool withSolver = false, bool withModule = false);
    // The records' new instance, owned by the caller.
    std::unique_ptr<TLinkComponent> NewLink(uint32_t id);
    std::unique_ptr<TBehaviourComponent> NewBehaviour(uint32_t id);
    // The call records of the C libraries and of the COM library, emptied when started.
    TestLinksState& CState() { return *cState_; }
    TestLinksState& ComState() { return *comState_; }
    TestLinksState& SolverState() { return *solverState_; }

private:
    TestLinksState* StateOf(const std::string& path);

    std::vector<HMODULE> libraries_;
    TestLinksState* cState_ = nullptr;
    TestLinksState* comState_ = nullptr;
    TestLinksState* solverState_ = nullptr;
};

void SetParam(TAnimParamComponent& component, uint32_t tag, double value);
double GetParam(TAnimParamComponent& component, uint32_t tag);
