#include <gtest/gtest.h>

#include <vector>

#include "foundation/failure/Failure.h"
#include "images/plugins/PlugInCalls.h"
#include "images/plugins/PlugInHandles.h"
#include "platform/toolbox/PlatformModal.h"
#include "platform/windowprocs/CommonMessages.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

// A plug-in that asks whether to stop three times, reporting progress after each answer,
// and notes what it was told and whether the application was active meanwhile.
struct Notes {
    std::vector<int> answers;
    bool activeDuringCall = true;
    bool modalDuringCall = false;
    int32_t selector = -1;
};
Notes gNotes;
int gAbortCalls = 0;
std::vector<int32_t> gProgress;

void RecordingEntry(int32_t selector, void* parameters, PlugInData* data, int16_t* result) {
    auto* block = static_cast<FilterBlock*>(parameters);
    gNotes.selector = selector;
    gNotes.activeDuringCall = IsApplicationActive();
    gNotes.modalDuringCall = IsInPlatformModal();
    for (int i = 0; i < 3; ++i) {
        gNotes.answers.push_back(block->abortProc());
        block->progressProc(i, 3);
    }
    ++*data;
    *result = 0;
}

// Raises the failure of a killed process at its second call.
bool KilledAtSecondAsk() {
    if (++gAbortCalls == 2) RaiseFailure(kFailThreadKilled, 0);
    return false;
}

void NoteProgress(int32_t done, int32_t) {
    gProgress.push_back(done);
}

class PlugInCallsTest : public testing::Test {
protected:
    void SetUp() override {
        gNotes = {};
        gAbortCalls = 0;
        gProgress.clear();
        SetApplicationActive(true);
        block_.abortProc = PlugInCall::GuardedAbort();
        block_.progressProc = PlugInCall::GuardedProgress();
    }
    FilterBlock block_{};
    PlugInData data_ = 0;
    int16_t result_ = -1;
};

TEST_F(PlugInCallsTest, FailureInsideAProcedureIsRaisedOnceTheEntryHasReturned) {
    PlugInCall call(KilledAtSecondAsk, NoteProgress);
    EXPECT_EQ(RaisedCode([&] { call.Call(RecordingEntry, 0xFFFF, &block_, &data_, &result_); }),
              kFailThreadKilled);
    // The entry ran to its end: asked three times, told to stop from the failure on, and
    // no progress went to the caller after it.
    EXPECT_EQ(gNotes.answers, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(gAbortCalls, 2);
    EXPECT_EQ(gProgress, (std::vector<int32_t>{0}));
    EXPECT_EQ(data_, 1);
    EXPECT_EQ(gNotes.selector, 0xFFFF);  // the selector in the low 16 bits only
    EXPECT_FALSE(gNotes.activeDuringCall);
    EXPECT_TRUE(gNotes.modalDuringCall);
    EXPECT_TRUE(IsApplicationActive());
    EXPECT_FALSE(IsInPlatformModal());
}

TEST_F(PlugInCallsTest, CallsWithoutFailureAnswerTheCallersProcedures) {
    {
        PlugInCall call(nullptr, NoteProgress);
        EXPECT_EQ(RaisedCode([&] { call.Call(RecordingEntry, 3, &block_, &data_, &result_); }), 0);
    }
    EXPECT_EQ(gNotes.answers, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(gProgress, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(result_, 0);
    // With no call under way the procedures answer "stop" and report nothing.
    EXPECT_EQ(block_.abortProc(), 1);
    block_.progressProc(5, 6);
    EXPECT_EQ(gProgress.size(), 3u);
}

TEST_F(PlugInCallsTest, SuitesAnswerWithoutRaising) {
    std::unique_ptr<PlugInBufferSuite> buffers = NewPlugInBufferSuite();
    EXPECT_EQ(buffers->version, 2);
    EXPECT_EQ(buffers->count, 5);
    PlugInBufferID buffer = nullptr;
    ASSERT_EQ(buffers->allocateBuffer(64, &buffer), 0);
    EXPECT_EQ(buffers->lockBuffer(buffer, 1), buffer);
    buffers->unlockBuffer(buffer);
    buffers->freeBuffer(buffer);
    EXPECT_EQ(buffers->allocateBuffer(-1, &buffer), kFailOutOfMemory);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(buffers->spaceAvailable(), 1000000);

    std::unique_ptr<PlugInHandleSuite> handles = NewPlugInHandleSuite();
    EXPECT_EQ(handles->version, 1);
    EXPECT_EQ(handles->count, 4);
    EXPECT_EQ(handles->lockHandle, nullptr);
    PlugInHandle handle = handles->newHandle(8);
    EXPECT_EQ(handles->getHandleSize(handle), 8);
    EXPECT_EQ(handles->setHandleSize(handle, 16), kFailOutOfMemory);
    handles->disposeHandle(handle);
    EXPECT_FALSE(IsPlugInHandle(handle));

    EXPECT_EQ(GetPlugInPlatformData(), GetPlugInPlatformData());
    EXPECT_EQ(NewPlugInAboutBlock()->reserved[251], 0);
}

}  // namespace
