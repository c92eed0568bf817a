/*
 * Wraps the writing and reading of a whole scene in a file-reference context. Each call opens the
 * context, runs the scene's own method under CatchFailure, closes the context and only then raises
 * a caught failure again. Closing drops the entries of that file, so none outlive the call. The
 * file check stands apart and needs neither a scene nor the table.
 */
#include "scene/files/SceneFileEntries.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/text/TaggedText.h"
#include "framework/progress/ProgressTask.h"
#include "scene/SceneModelContext.h"
#include "scene/files/FileRefTable.h"
#include "scene/masters/Scene.h"

namespace {

constexpr char kFileMark[4] = {'3', 'D', 'C', ' '};

void EndProgress() {
    if (currentProgressTask != nullptr) currentProgressTask->Finish();
}

}  // namespace

int16_t JXXSceneDoWrite(TScene* scene, TTree* root, RStream& stream, RStreamable* preview,
                        uint8_t writeCounters, const RString& path, int16_t version,
                        uint8_t geometryMode, uint8_t facetParameter) {
    if (version == 0) version = 4;
    if (version != 3 && version != 4) return version;
    // A global setting that stays after the call; JXXSceneDoNeedDiskSpace depends on it.
    gTaggedTextVersion = version;
    TFileRefTable& table = GetFileRefTable();
    table.BeginWrite(stream, RString255(path));
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            scene->WriteHeader(stream, preview);
            scene->WriteBody(stream, root, writeCounters, geometryMode, facetParameter);
        })) {
        // Must come before RaiseFailure, or the file's entries would stay in the shared table.
        table.EndWrite(stream, false);
        EndProgress();
        RaiseFailure(failure->code, failure->message);
        return 0;
    }
    table.EndWrite(stream, false);
    return 0;
}

void JXXSceneDoRead(TScene* scene, RStream& stream, const RString& path) {
    TFileRefTable& table = GetFileRefTable();
    SceneModelContext& context = GetSceneModelContext();
    table.BeginRead(stream, RString255(path));
    // Cleared so that an exclusion left by an earlier read does not carry over into this file.
    context.camerasAndLightsExcluded = 0;
    std::optional<CaughtFailure> failure = CatchFailure([&] { scene->ReadFrom(stream); });
    context.camerasAndLightsExcluded = 0;
    // Stands before the test of the failure, so it runs on both outcomes.
    table.EndRead(stream, false);
    if (!failure) return;
    EndProgress();
    RaiseFailure(failure->code, failure->message);
}

void JXXSceneDoNeedDiskSpace(TScene* scene, int32_t& size) {
    scene->ComputeDiskSpace(size);
}

bool Is3DCFile(const char* path) {
    bool matches = false;
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        RFileStream file(path, RStream::kReadable | RStream::kDoNotCreate, 0, nullptr);
        char mark[sizeof(kFileMark)] = {};
        file.Read(mark, sizeof(mark));
        // A file of three bytes fails on the count, whatever those bytes are.
        matches = file.GetLastCount() == static_cast<int32_t>(sizeof(mark)) &&
                  std::memcmp(mark, kFileMark, sizeof(mark)) == 0;
    });
    return !failure && matches;
}
