#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "extensions/primscom/TestPrimsComState.h"
#include "scene/primitives/ExternalPrim.h"
#include "scene/primitives/PrimComponent.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "winsys/api/WinBase.h"

inline constexpr uint32_t kSphere = FourCharCode("sp  ");
inline constexpr uint32_t kNoShape = FourCharCode("noth");
inline constexpr uint32_t kComPrim = FourCharCode("cprm");
inline constexpr uint32_t kRadius = FourCharCode("radi");
inline constexpr uint32_t kSections = FourCharCode("sect");
inline constexpr uint32_t kDirectQuery = FourCharCode("dirq");

inline int32_t ToRaw(double value) {
    return static_cast<int32_t>(std::lround(value * 65536));
}
inline double FromRaw(int32_t raw) {
    return raw / 65536.0;
}

// The scene's object families started over an extension folder holding the primitive
// renderer, the C test primitives and the COM test primitive.
class ExternalPrimTest : public master_test::MasterTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TExternalPrim> NewPrim(uint32_t kind);
    // The COM library's record of calls, emptied at start.
    TestPrimsComState& ComState() { return *comState_; }

private:
    HMODULE comLibrary_ = nullptr;
    TestPrimsComState* comState_ = nullptr;
};

// Every facet or patch a walk delivers.
template <typename Record>
void CollectRecord(const Record* record, void* data) {
    static_cast<std::vector<Record>*>(data)->push_back(*record);
}
