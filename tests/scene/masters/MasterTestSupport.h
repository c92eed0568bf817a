#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text/TaggedText.h"
#include "scene/masters/InstanceFace.h"
#include "scene/masters/InstanciableBase.h"
#include "tests/scene/AnimationTestSupport.h"

namespace master_test {

inline constexpr uint32_t kTestKind = FourCharCode("tst ");
// A field the test kind cannot take whole: it raises the read warning.
inline constexpr uint32_t kDamagedTag = FourCharCode("bad ");

// A master kind of the tests' own: a surface with a settable number of UV spaces.
class TTestMaster : public TInstanciableBase {
public:
    uint32_t GetTag() const override { return kTestKind; }
    int16_t GetIconID() override { return 5010; }
    int32_t GetNbrUVSpace() override { return uvSpaces; }
    TInstanciableBase* Clone(int32_t mode) override;
    void ReadTag(uint32_t tag, RStream& stream) override;

    int32_t uvSpaces = 0;
};

TInstanciableBase* NewTestMaster(uint32_t kind);

// An instance node as far as its master sees it: it logs what the master tells it.
class TLoggingInstance final : public TInstanceFace {
public:
    TLoggingInstance(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}
    void MasterChanged(int32_t code) override {
        log_->push_back(name_ + " changed " + std::to_string(code));
    }
    void InvalidateShadingCache() override { log_->push_back(name_ + " invalidated"); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

// The scene model's tests of masters: alerts go to a script that records them and gives
// the scripted answer.
class MasterTest : public AnimationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The alert's id and its first text, for each alert shown.
    std::vector<std::pair<int16_t, std::string>> alertsShown_;
    int16_t alertAnswer_ = 1;

private:
    static int16_t ScriptedAlert(int16_t alert, std::string_view text0, std::string_view,
                                 std::string_view, bool);
    static MasterTest* current_;
};

// The master's block as WriteTo writes it.
std::string Written(TInstanciableBase& master);
// The block read into a fresh test master, under a frame of its own; the code of the
// failure that ended the read, or 0.
int16_t ReadInto(TInstanciableBase& master, const std::string& block);

}  // namespace master_test
