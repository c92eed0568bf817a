#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "winsys/api/WinVideo.h"
#include "winsys/video/RiffAvi.h"

// Internal to the video library: what its handles stand for. Each kind of handle has its
// own table of numbers that are never reused, so a released handle is refused.

template <typename Handle, typename Object>
class HandleTable {
public:
    explicit HandleTable(uintptr_t first) : next_(first) {}
    Handle Add(std::unique_ptr<Object> object) {
        const uintptr_t number = next_++;
        objects_[number] = std::move(object);
        return reinterpret_cast<Handle>(number);
    }
    Object* Find(Handle handle) const {
        auto found = objects_.find(reinterpret_cast<uintptr_t>(handle));
        return found == objects_.end() ? nullptr : found->second.get();
    }
    void Remove(Handle handle) { objects_.erase(reinterpret_cast<uintptr_t>(handle)); }
    template <typename Predicate>
    void RemoveIf(Predicate predicate) {
        std::erase_if(objects_, [&](const auto& entry) { return predicate(*entry.second); });
    }

private:
    std::map<uintptr_t, std::unique_ptr<Object>> objects_;
    uintptr_t next_;
};

struct AviFileObject {
    AviContents contents;
    int fd = -1;
    bool writable = false;
    // Streams added or written: the headers and index are written when the file closes.
    bool changed = false;
    ULONG references = 1;
    ~AviFileObject();
};

struct StreamObject {
    PAVIFILE file = nullptr;
    size_t index = 0;
    ULONG references = 1;
    // A compressing stream made over `source`: frames written to it are compressed with
    // the run-length unit and written to the source, whose format is the compressed one.
    PAVISTREAM source = nullptr;
    int unit = 0;
};

struct FrameGetter {
    PAVISTREAM stream = nullptr;
    std::vector<uint8_t> frame;
};

struct DrawDibObject {
    HPALETTE palette = nullptr;
};

struct CompressorObject {
    UINT mode = 0;
    int unit = 0;
};

struct VideoState {
    HandleTable<PAVIFILE, AviFileObject> files{0x51000000};
    HandleTable<PAVISTREAM, StreamObject> streams{0x52000000};
    HandleTable<PGETFRAME, FrameGetter> getters{0x53000000};
    HandleTable<HDRAWDIB, DrawDibObject> drawDibs{0x54000000};
    HandleTable<HIC, CompressorObject> compressors{0x55000000};
    // Buffers that AVISaveOptions put into options, until AVISaveOptionsFree.
    std::map<const void*, std::unique_ptr<std::vector<uint8_t>>> optionBlocks;
    int initCount = 0;
};

VideoState& Video();
// The stream's data, or null when the stream or its file is gone.
AviStreamData* StreamDataOf(PAVISTREAM stream);
AviFileObject* FileOf(PAVISTREAM stream);
