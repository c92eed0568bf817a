/*
 * Writes masters as tagged text blocks, reads the text into fresh masters and compares what those
 * write in turn. It also covers an unknown field in a block, which makes the reader ask whether to
 * go on: answer 1 continues, the other answers tried end in kFailReadRefused, and on a co-thread
 * the read is refused without asking. The fixture supplies the answer and records each alert with
 * the master's name.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "components/AnimationModule.h"
#include "foundation/failure/Failure.h"
#include "foundation/threads/CoThreads.h"
#include "hostapi/AnimationModuleEntries.h"
#include "scene/masters/ReadWarningAlert.h"
#include "scene/shading/ShadingDomain.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "tests/scene/shading/ComplexTestSupport.h"
#include "tests/support/scene/TestScene.h"

namespace {

using namespace master_test;

// The test module has no stream entries; these stand in for them: a fixed block written,
// and any value skipped on reading.
extern "C" void WriteAnimBlock(AnimData, void* stream, uint32_t tag) {
    RStream& out = *static_cast<RStream*>(stream);
    TaggedText::PutTokenAndBegin(out, tag, false);
    TaggedText::PutTokenLong(out, FourCharCode("keys"), 2);
    TaggedText::PutEnd(out);
}

extern "C" void ReadAnimBlock(AnimData, void* stream) {
    // Takes the whole value, braces included, so that the reader stands at the next field. The
    // keys are thrown away, so the round trip proves where the block stands in the text, not what
    // the animation holds.
    TaggedText::SkipValue(*static_cast<RStream*>(stream));
}

class MasterBlockTest : public MasterTest {
protected:
    void BindAnimStreamEntries() {
        // The table is changed in place, so the two functions stay bound after this call. The
        // slots share one pointer type, and a caller must cast back to the real signature before
        // calling.
        auto* entries = const_cast<TAnimModuleEntries*>(GetAnimModuleEntries());
        entries->writeWithKeyword = reinterpret_cast<KVEntry>(WriteAnimBlock);
        entries->read = reinterpret_cast<KVEntry>(ReadAnimBlock);
    }
};

bool HasField(const std::string& block, const char* field) {
    // A field counts at the start of a line or between two spaces, as nm does after its one-space
    // indent. The name's text is searched as well, so a test name must not hold sh or anim between
    // spaces.
    return block.find(std::string("\n") + field) != std::string::npos ||
           block.find(std::string(" ") + field + " ") != std::string::npos;
}

TEST_F(MasterBlockTest, ABlockReadIntoAFreshMasterWritesBackTheSame) {
    StartUp(true);
    BindAnimStreamEntries();
    struct Case {
        int16_t version;
        bool animated;
        bool domain;
        bool anim;  // expected
    };
    // Version 4 writes the animation block when the scene is animated, version 3 leaves it out;
    // the shading domain is written in both.
    const Case cases[] = {
        {4, false, false, false}, {4, true, false, true}, {3, true, false, false},
        {4, false, true, false},  {3, true, true, false}, {4, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " animated " << c.animated
                                        << " domain " << c.domain);
        FormatVersion version(c.version);
        TTestScene scene;
        scene.animated = c.animated;
        TTestMaster master;
        master.SetScene(&scene);
        // Quotes also delimit the name in the text, so the round trip covers their escaping.
        master.SetName(RString31("Torus \"knot\""));
        if (c.domain) master.GetOrCreateShadingDomain();

        const std::string block = Written(master);
        EXPECT_EQ(HasField(block, "anim"), c.anim) << block;
        EXPECT_EQ(HasField(block, "sh"), c.domain) << block;
        TTestMaster fresh;
        fresh.SetScene(&scene);
        ASSERT_EQ(ReadInto(fresh, block), 0);
        EXPECT_EQ(Written(fresh), block);
        EXPECT_EQ(fresh.GetShadingDomain() != nullptr, c.domain);
        EXPECT_TRUE(alertsShown_.empty());
    }
}

TEST_F(MasterBlockTest, ReadingKeepsTheBytesOfALongNameThatFit) {
    TTestMaster master;
    ASSERT_EQ(ReadInto(master, "tst {\n nm \"" + std::string(40, 'n') + "\"\n}\n"), 0);
    RString31 name;
    master.GetName(name);
    EXPECT_EQ(std::string(name.GetBuffer()), std::string(31, 'n'));
}

TEST_F(MasterBlockTest, AReadWarningAsksWhetherToGoOn) {
    const std::string block = "tst {\n nm \"Vase\"\n bad {\n keys 1 2 3\n }\n}\n";
    struct Case {
        int16_t answer;
        int16_t raised;
    };
    for (const Case& c : {Case{1, 0}, Case{2, kFailReadRefused}, Case{-1, kFailReadRefused}}) {
        SCOPED_TRACE(c.answer);
        alertAnswer_ = c.answer;
        alertsShown_.clear();
        TTestMaster master;
        EXPECT_EQ(ReadInto(master, block), c.raised);
        EXPECT_EQ(alertsShown_,
                  (std::vector<std::pair<int16_t, std::string>>{{kReadWarningAlert, "Vase"}}));
    }

    alertAnswer_ = 1;
    TTestMaster master;
    ASSERT_EQ(ReadInto(master, block), 0);
    alertsShown_.clear();
    EXPECT_EQ(ReadInto(master, "tst {\n nm \"Vase\"\n}\n"), 0);
    EXPECT_TRUE(alertsShown_.empty()) << "each block starts without the warning";
}

TEST_F(MasterBlockTest, AReadWarningOffTheProgramThreadStopsTheReadUnasked) {
    InitCoThreads();
    struct Run {
        int16_t raised = 0;
        bool ran = false;
    } run;
    CreateCoThread(
        "reader", nullptr, 0,
        [](int32_t, void* data) {
            auto* seen = static_cast<Run*>(data);
            TTestMaster master;
            // ReadInto returns the failure as a code, so it does not leave the co-thread and ran
            // is still set.
            seen->raised = ReadInto(master, "tst {\n nm \"Vase\"\n bad 1\n}\n");
            seen->ran = true;
        },
        &run, nullptr, 0);
    YieldCurrentCoThread(0);
    // Comes before the assertion, which would leave the test early and skip it.
    ShutdownCoThreads();
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.raised, kFailReadRefused);
    EXPECT_TRUE(alertsShown_.empty());
}

}  // namespace
