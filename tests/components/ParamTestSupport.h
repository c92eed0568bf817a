#pragma once
#include <gtest/gtest.h>

#include <string>

#include "components/ParamMap.h"
#include "components/ParamMapObjects.h"
#include "components/TimeBased.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/RStreamable.h"

// A map kind for the tests: a map holds one number, stored as "{ valu n }", and counts
// the live maps and the copies made.
struct TestMap : public RStreamable {
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    uint32_t type = 0;
    int32_t value = 0;
    int32_t lastCopyMode = -1;
    TTimeBased face;

    inline static int live = 0;
    inline static int copies = 0;
};

// Installs the test map kind as the map factory for the life of the object.
class TestMapKind {
public:
    TestMapKind();
    ~TestMapKind();
    TestMapKind(const TestMapKind&) = delete;
    TestMapKind& operator=(const TestMapKind&) = delete;
};

// The text written to the stream so far.
std::string TextOf(RMemoryStream& stream);

#include <memory>

#include "components/ComponentRegistry.h"
#include "components/ParamComponentInstance.h"
#include "tests/components/ExtensionTestSupport.h"

// A registry with the stand-ins' family 'tfam' and its three components: 'tcmp' with
// every entry, 'tcm2' with none but New and Delete, and the COM component 'tcom'. Their
// instances are made by the creator the test sets (parameterised instances by default).
// The stored-parameter map 'pMAP' 140 (every type with a stored form) is along the
// resource chain; the animation module is started on request.
class ParamInstanceTest : public ExtensionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void StartAnimationModule();
    // The module's record of calls that concern the object, by name, in order; with the
    // parameter numbers when asked.
    std::vector<std::string> CallsOf(const void* timeBased, bool withNumbers = false) const;
    void ClearCallLog() const;

    template <typename T = TParamComponentInstance>
    std::unique_ptr<T> Make(TComponentRecord* record) {
        return MakeInstance<T>(record);
    }
    // The instance's buffer as the stand-ins lay it out.
    static TestParamValues& Values(TParamComponentInstance& instance) {
        return *static_cast<TestParamValues*>(instance.GetParamsBuffer());
    }

    inline static InstanceCreator creator_ = nullptr;
    std::unique_ptr<TComponentRegistry> registry_;
    ExtensionModule* cModule_ = nullptr;
    ExtensionModule* comModule_ = nullptr;
    TComponentRecord* full_ = nullptr;
    TComponentRecord* plain_ = nullptr;
    TComponentRecord* com_ = nullptr;

private:
    RResourceFile* stored_ = nullptr;
};

TComponentInstance* NewParamInstance();
TComponentInstance* NewAnimInstance();
