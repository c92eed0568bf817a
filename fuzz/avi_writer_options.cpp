// The AVI writer's options block as scene files hold it: the stored 44-byte record, then
// the format and parameter bytes it sizes. A block naming more than it holds is refused
// (-1); one that is taken writes back a block that another writer takes to the same bytes,
// and a clone answers the same block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "images/avi/AVIMovieWriter.h"
#include "images/avi/VideoLibraries.h"
#include "images/movies/DataBlock.h"
#include "winsys/control/VideoLibraries.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1};

bool SameBytes(const TDataBlock& a, const TDataBlock& b) {
    return a.GetSize() == b.GetSize() &&
           (a.GetSize() == 0 ||
            std::memcmp(a.GetBytes(), b.GetBytes(), static_cast<size_t>(a.GetSize())) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        InstallVideoLibraries();
        LoadVideoLibraries();
        return IsVideoSupportLoaded();
    }();
    if (!ready) std::abort();
    TDataBlock block;
    block.Allocate(static_cast<int32_t>(size));
    if (size > 0) std::memcpy(block.GetBytes(), data, size);
    TAVIMovieWriter writer;
    bool taken = false;
    Guarded(kExpected, [&] {
        writer.SetOptions(block);
        taken = true;
    });
    if (!taken) return 0;
    std::unique_ptr<TDataBlock> written(writer.GetOptions());
    // The record and the buffers it sizes, never more than the block held.
    if (written->GetSize() > std::max<int64_t>(int64_t(size), kStoredCompressOptionsSize))
        std::abort();
    TAVIMovieWriter again;
    CatchFrame frame;
    again.SetOptions(*written);
    std::unique_ptr<TDataBlock> rewritten(again.GetOptions());
    std::unique_ptr<TMovieWriter> clone(again.Clone());
    std::unique_ptr<TDataBlock> cloned(clone->GetOptions());
    if (!SameBytes(*rewritten, *written) || !SameBytes(*cloned, *written)) std::abort();
    return 0;
}
