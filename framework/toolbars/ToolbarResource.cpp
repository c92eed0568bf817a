#include "framework/toolbars/ToolbarResource.h"

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"

namespace {

// Command, key and menu command, and at least the title's length byte.
constexpr int32_t kSmallestEntry = 7;

// A counted text in the platform's variant, stored into a bounded string; false when the
// data ends first or the text does not fit.
bool ReadPlatformText(RReadStream& stream, RString& into) {
    if (stream.Remaining() < 1) {
        RaiseFailure(kFailEndOfFile, 0);
        return false;
    }
    RString255 raw;
    const int32_t before = stream.Remaining();
    stream.ReadCountedString(raw);
    if (stream.Remaining() == before) return false;
    SelectPlatformText(raw);
    if (raw.GetByteLength() > into.GetCapacity()) {
        RaiseFailure(kFailStringTooLong, 0);
        return false;
    }
    into.Assign(raw);
    return true;
}

}  // namespace

ToolbarResourceData ReadToolbarResource(RReadStream& stream) {
    ToolbarResourceData data;
    if (!ReadPlatformText(stream, data.name)) return {};
    if (stream.Remaining() < 2) {
        RaiseFailure(kFailEndOfFile, 0);
        return {};
    }
    const int32_t count = static_cast<uint16_t>(stream.ReadBigEndianShort());
    if (count * kSmallestEntry > stream.Remaining()) {
        RaiseFailure(kFailEndOfFile, 0);
        return {};
    }
    data.entries.resize(static_cast<size_t>(count));
    for (ToolbarEntry& entry : data.entries) {
        if (stream.Remaining() < kSmallestEntry) {
            RaiseFailure(kFailEndOfFile, 0);
            return {};
        }
        entry.command = stream.ReadBigEndianShort();
        entry.key = stream.ReadBigEndianShort();
        entry.menuCommand = stream.ReadBigEndianShort();
        if (!ReadPlatformText(stream, entry.title)) return {};
    }
    return data;
}
