/*
 * Prepares the one block that a run's calls share, so what the plug-in leaves in it after one call
 * is there for the runner and for the next call. The constructor sets the defaults before any
 * selector runs, and the call methods pass the same block on to the inner session.
 */
#include "images/plugins/FormatSession.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInScan.h"

namespace {

constexpr int32_t kResolution72 = 72 << 16;

}  // namespace

FormatSession::FormatSession(PlugInRecord& record, const FormatFile* file,
                             const FormatCallOptions& options)
    : session_(record, options) {
    block_.abortProc = PlugInCall::GuardedAbort();
    block_.progressProc = PlugInCall::GuardedProgress();
    block_.maxData = options.maxData;
    if (file != nullptr) {
        // The path is stored behind a length byte, which holds at most 255: a path of 300
        // characters keeps its first 255.
        const size_t length = std::min<size_t>(std::strlen(file->path), 255);
        fileRecord_.path[0] = static_cast<uint8_t>(length);
        std::memcpy(fileRecord_.path + 1, file->path, length);
        block_.dataFork = file->descriptor;
        // Points into this object, so the session must stay where it was built while the block is
        // in use.
        block_.fileSpec = &fileRecord_;
    }
    block_.imageMode = kPlugInModeRGB;
    block_.depth = 8;
    block_.planes = 3;
    block_.hResolution = kResolution72;
    block_.vResolution = kResolution72;
    for (int16_t i = 0; i < 16; ++i) block_.planeMap[i] = i;
    block_.hostSignature = kPlugInHostSignature;
    block_.hostProc = PlugInHostProcedure;
    block_.newHandle = NewPlugInHandle;
    block_.disposeHandle = DisposePlugInHandle;
    block_.platformData = GetPlugInPlatformData();
    block_.bufferSuite = session_.BufferSuite();
    block_.handleSuite = session_.HandleSuite();
}

int16_t FormatSession::Call(int16_t selector) {
    return session_.Call(selector, &block_);
}

void FormatSession::CallOrRaise(int16_t selector) {
    session_.CallOrRaise(selector, &block_);
}

void FormatSession::CallOrFinish(int16_t selector, int16_t finish) {
    session_.CallOrFinish(selector, finish, &block_);
}
