#include <string>

#include "extensions/common/StandInHost.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/failure/JumpFrames.h"
#include "tests/components/ExtensionTestSupport.h"

namespace {

using StandInHostTest = ExtensionTest;

void Probe() {}

KVEntry ProbeEntry() {
    // The cast drops the signature of Probe; the tests compare the resulting pointer and do not
    // call it.
    return reinterpret_cast<KVEntry>(Probe);
}

// Registers as a stand-in's main entry would, under the boundary.
std::optional<CaughtFailure> ExportInExtension(const char* family, const std::string& entry) {
    return FailureOf([&] {
        CallIntoExtension([&] {
            StandInHost host = StandInHostOpen(GetHostEntry);
            StandInExport(&host, family, "tcmp", entry.c_str(), ProbeEntry());
        });
    });
}

TEST_F(StandInHostTest, LongNamesAreAskedForAndRegisteredWhole) {
    const std::string longName(200, 'L');
    ASSERT_EQ(HostEntryTable->AddEntry(ProbeEntry(), longName.c_str()), 0);
    EXPECT_EQ(StandInHostEntry(GetHostEntry, longName.c_str()), ProbeEntry());
    // A 31-character prefix must miss, so a lookup that cut long names short would be noticed.
    EXPECT_EQ(StandInHostEntry(GetHostEntry, longName.substr(0, 31).c_str()), MissingEntryStub);

    TEntryTable* table = CRecord(nullptr, kTestComponent)->GetEntries();
    EXPECT_FALSE(ExportInExtension("tfam", longName));
    EXPECT_EQ(table->FindEntry(longName.c_str()), ProbeEntry());
}

TEST_F(StandInHostTest, RejectedNamePassesTheFailureOnWithTheChainAsItWas) {
    CRecord(nullptr, kTestComponent);
    CatchFrameRecord** top = GetGTopHandler();
    CatchFrameRecord* before = *top;
    std::optional<CaughtFailure> failure = ExportInExtension("tfamily", "Probe");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailBadIndex);
    // The top handler must be the very record seen before the call, or a later failure would
    // unwind to the wrong frame.
    EXPECT_EQ(*top, before);
}

}  // namespace
