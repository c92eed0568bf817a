/*
 * Equips the master tests with a settable master kind, an alert script and helpers that turn a
 * master's block into a string and back. SetUp installs a static alert hook that finds the running
 * fixture through current_, so alerts must come between SetUp and TearDown.
 */
#include "tests/scene/masters/MasterTestSupport.h"

#include <memory>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/streams/RMemoryStream.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

namespace master_test {

TInstanciableBase* TTestMaster::Clone(int32_t mode) {
    auto copy = std::make_unique<TTestMaster>();
    CopyDataTo(mode, copy.get());
    // CopyDataTo is inherited and does not know this class's own field; without this line a clone
    // would report 0 UV spaces.
    copy->uvSpaces = uvSpaces;
    return copy.release();
}

void TTestMaster::ReadTag(uint32_t tag, RStream& stream) {
    if (tag != kDamagedTag) return TInstanciableBase::ReadTag(tag, stream);
    // The value is consumed before the warning is set, so that reading goes on at the next tag.
    TaggedText::SkipValue(stream);
    SetReadWarning();
}

TInstanciableBase* NewTestMaster(uint32_t) {
    return new TTestMaster;
}

MasterTest* MasterTest::current_ = nullptr;

void MasterTest::SetUp() {
    AnimationTest::SetUp();
    current_ = this;
    GetFoundationHooks().alerts.showAlertWithParams = ScriptedAlert;
}

void MasterTest::TearDown() {
    current_ = nullptr;
    AnimationTest::TearDown();
}

int16_t MasterTest::ScriptedAlert(int16_t alert, std::string_view text0, std::string_view,
                                  std::string_view, bool) {
    current_->alertsShown_.emplace_back(alert, std::string(text0));
    return current_->alertAnswer_;
}

std::string Written(TInstanciableBase& master) {
    RMemoryStream stream;
    master.WriteTo(stream);
    return test_support::Written(stream);
}

int16_t ReadInto(TInstanciableBase& master, const std::string& block) {
    test_support::TextSource source(block);
    return RaisedCode([&] { master.ReadAfterToken(source.stream()); });
}

}  // namespace master_test
