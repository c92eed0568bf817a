/*
 * Turns resolutions and channel names into one handle of tagged blocks, and reads such blocks
 * back. Building collects the bytes in a vector first, so the handle is made once at its final
 * size. Reading from a handle settles where the bytes lie and how many may be used, then passes
 * them to the walk, which fills the result as it meets the two ids it knows and steps over other
 * blocks by their size. Writer and reader must agree on byte order, padding and the zero byte that
 * ends the names.
 */
#include "images/plugins/PlugInImageResources.h"

#include <algorithm>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "images/plugins/PlugInHandles.h"
#include "winsys/api/WinMemory.h"

namespace {

constexpr uint32_t kSignature = 0x3842494D;  // '8BIM'
constexpr uint16_t kResolutionID = 1005;
constexpr uint16_t kChannelNamesID = 1006;
// The length of a name is stored in one byte, so 255 is the most it can say.
constexpr size_t kLongestName = 255;

// Appends the low width bytes, highest first: 1005 (0x03ED) with width 2 gives 03 ED.
void PutBig(std::vector<uint8_t>& out, uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The caller must have checked that width bytes are there; a width over 4 would shift the first
// bytes out of the value.
uint32_t GetBig(const uint8_t* at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | at[i];
    return value;
}

// Adds no padding behind the data, so callers must pass an even number of bytes or the next block
// would start at the wrong place.
void PutBlock(std::vector<uint8_t>& out, uint16_t id, const std::vector<uint8_t>& data) {
    PutBig(out, kSignature, 4);
    PutBig(out, id, 2);
    PutBig(out, 0, 2);  // an empty name, padded
    PutBig(out, static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
}

// Reads counted names until a zero length, a name that would run past the data, or the end. The
// bytes 3 'a' 'b' 'c' 0 0 give "abc": the next length, at 4, is 0 and stops the loop.
void ReadChannelNames(const uint8_t* data, size_t size, PlugInImageResources& found) {
    found.hasChannelNames = true;
    for (size_t at = 0; at < size;) {
        size_t length = data[at];
        if (length == 0 || at + 1 + length > size) break;
        found.extraChannelNames.emplace_back(data + at + 1,
                                             static_cast<int32_t>(std::min<size_t>(length, 31)));
        // Steps by the stored length, not by the 31 bytes kept, so a longer name does not throw
        // off those after it.
        at += 1 + length;
    }
}

}  // namespace

PlugInHandle BuildPlugInImageResources(int32_t hResolution, int32_t vResolution,
                                       const std::vector<std::string>& extraChannelNames,
                                       bool withChannelNames) {
    std::vector<uint8_t> resolution;
    // Two groups of 8 bytes, 16 in all, which is why the reader finds the vertical value at byte
    // 8.
    for (int32_t value : {hResolution, vResolution}) {
        PutBig(resolution, static_cast<uint32_t>(value), 4);
        PutBig(resolution, 1, 2);  // pixels per inch
        PutBig(resolution, 1, 2);  // shown in inches
    }
    std::vector<uint8_t> out;
    PutBlock(out, kResolutionID, resolution);
    if (withChannelNames) {
        std::vector<uint8_t> names;
        for (const std::string& name : extraChannelNames) {
            size_t length = std::min(name.size(), kLongestName);
            names.push_back(static_cast<uint8_t>(length));
            names.insert(names.end(), name.begin(), name.begin() + static_cast<long>(length));
        }
        // The zero length that ends the list for ReadChannelNames. "abc" takes 4 bytes, 5 with
        // this one, and a second zero makes the size an even 6.
        names.push_back(0);
        if (names.size() % 2 != 0) names.push_back(0);
        PutBlock(out, kChannelNamesID, names);
    }
    PlugInHandle handle = NewPlugInHandle(static_cast<int32_t>(out.size()));
    if (handle == nullptr) RaiseFailure(kFailNullObject, 0);
    std::memcpy(handle->data, out.data(), out.size());
    return handle;
}

PlugInImageResources ParsePlugInImageResources(const uint8_t* bytes, size_t size) {
    PlugInImageResources found;
    size_t at = 0;
    // Seven bytes are the signature, the id and the name's length byte, which is all that is read
    // before the next check.
    while (at + 7 <= size && GetBig(bytes + at, 4) == kSignature) {
        uint16_t id = static_cast<uint16_t>(GetBig(bytes + at + 4, 2));
        // The length byte and the name, rounded up to even: length 0 takes 2 bytes, 3 takes 4, and
        // 4 takes 6.
        size_t nameBytes = (1 + size_t{bytes[at + 6]} + 1) & ~size_t{1};
        size_t sizeAt = at + 6 + nameBytes;
        if (sizeAt + 4 > size) break;
        size_t dataSize = GetBig(bytes + sizeAt, 4);
        size_t dataAt = sizeAt + 4;
        // Compared by subtraction, which cannot wrap because dataAt is at most size here; adding a
        // huge dataSize to dataAt could, where size_t has 32 bits.
        if (dataSize > size - dataAt) break;
        const uint8_t* data = bytes + dataAt;
        // The vertical value ends at byte 12, so shorter data is skipped while the walk goes on.
        if (id == kResolutionID && dataSize >= 12) {
            found.hasResolution = true;
            found.hResolution = static_cast<int32_t>(GetBig(data, 4));
            found.vResolution = static_cast<int32_t>(GetBig(data + 8, 4));
        } else if (id == kChannelNamesID) {
            ReadChannelNames(data, dataSize, found);
        }
        // Odd data is followed by a pad byte. If that byte is missing at the end, the position
        // lands one past size and the loop test stops the walk.
        at = dataAt + dataSize + (dataSize % 2);
    }
    return found;
}

PlugInImageResources ReadPlugInImageResources(PlugInHandle handle, int32_t blockSize) {
    if (handle == nullptr) return {};
    // A set handle is read even when the plug-in left the size at 0; a size it did set
    // never reaches past the handle.
    const auto within = [blockSize](size_t held) {
        return blockSize > 0 ? std::min(held, static_cast<size_t>(blockSize)) : held;
    };
    // A host handle points to a record with its own data and size. Otherwise the value is taken as
    // the address of a global memory block, and the bytes are read from that address itself.
    if (IsPlugInHandle(handle))
        return ParsePlugInImageResources(static_cast<const uint8_t*>(handle->data),
                                         within(handle->size));
    HGLOBAL block = GlobalHandle(handle);
    if (block == nullptr) return {};
    return ParsePlugInImageResources(reinterpret_cast<const uint8_t*>(handle),
                                     within(GlobalSize(block)));
}
