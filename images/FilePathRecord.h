#pragma once
#include <cstdint>

#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"

class TPersistentImage;

// The external file that holds a persistent image's pixels. Written as 'Apth' (the
// working path) and 'Rpth' (the same path relative to the file written); read back, the
// relative path resolves against the file being read and becomes the working path, and
// the absolute one is the fallback when the working path does not exist. A relative path
// that climbs above the reading file's first folder fails with -36. The paths are only
// ever read from: nothing is written to them.
class TFilePathRecord : public RStreamable {
public:
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    uint32_t GetTag() const override;

    // Loads the file into the image, asking the user where it went when it is missing:
    // inside the batch-queue worker 35522 instead; a cancel is the silent failure; a skip
    // (or, in the worker that string list 9270 names, a cancel) gives the image up as a
    // 128 x 128 image of depth 1. Nothing once resolved or with an empty working path.
    void Relocate(TPersistentImage& image);
    void SetPath(const char* path);
    void CopyFrom(const TFilePathRecord& record);

    const RString255& GetPath() const { return path_; }
    const RString255& GetAbsolutePath() const { return absolutePath_; }
    bool IsResolved() const { return resolved_ != 0; }

private:
    RString255 path_;
    RString255 absolutePath_;
    uint8_t resolved_ = 0;
};

// The cooperative thread of the batch queue.
inline constexpr const char* kQueueWorkerName = "QueueTarnoProcess";
