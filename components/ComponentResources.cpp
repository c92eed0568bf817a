/*
 * Decodes resource bytes into plain structs. Every parser wraps its bytes in a ResourceReader and
 * picks fields by offset, big-endian except for a library's GUIDs and API version. Layouts of 432
 * or 32 bytes are checked for size up front; the others are checked as they are read. Nothing is
 * shared between calls, so their order is free.
 */
#include "components/ComponentResources.h"

#include "components/ResourceReader.h"
#include "foundation/failure/Failure.h"

namespace {

constexpr int32_t kDescriptionSize = 432;
constexpr int32_t kGUIDsSize = 32;
constexpr int32_t kRequiredEntrySize = 12;
constexpr int32_t kLibraryTextLimit = 255;

// A library text of up to 255 bytes, kept as far as its field holds.
template <size_t N>
int32_t LibraryText(const ResourceReader& in, int32_t at, char (&field)[N]) {
    char text[kLibraryTextLimit + 1];
    // The next offset comes from the text in the resource, not from N, so cutting a text to its
    // field does not shift what follows.
    int32_t next = in.NulText(at, kLibraryTextLimit, text);
    // The last byte is always 0: a 64-byte field keeps at most 63 characters.
    for (size_t i = 0; i < N; ++i) field[i] = i + 1 < N ? text[i] : 0;
    return next;
}

}  // namespace

ComponentDescription ParseComponentDescription(const uint8_t* data, int32_t size, bool oldForm) {
    ResourceReader in(data, size);
    in.Require(kDescriptionSize);
    ComponentDescription description;
    description.family = in.BigLong(0);
    description.component = in.BigLong(4);
    in.CountedText(8, 64, description.name);
    in.CountedText(72, 64, description.secondName);
    // The second name ends at 72 + 64 = 136, so four bytes are passed over here. The comment ends
    // at 172 + 256 = 428, where the API version begins.
    in.CountedText(140, 32, description.version);
    in.CountedText(172, 256, description.comment);
    description.apiVersion = oldForm ? 0 : static_cast<int32_t>(in.BigLong(428));
    return description;
}

ComponentDescription ParseLibraryDescription(const uint8_t* data, int32_t size) {
    ResourceReader in(data, size);
    ComponentDescription description;
    description.family = in.BigLong(0);
    description.component = in.BigLong(4);
    int32_t at = LibraryText(in, 8, description.name);
    at = LibraryText(in, at, description.secondName);
    at = LibraryText(in, at, description.version);
    at = LibraryText(in, at, description.comment);
    description.apiVersion = static_cast<int32_t>(in.LittleLong(at));
    return description;
}

ComponentGUIDs ParseCompanionGUIDs(const uint8_t* data, int32_t size) {
    ResourceReader in(data, size);
    in.Require(kGUIDsSize);
    return {in.BigEndianGUID(0), in.BigEndianGUID(16)};
}

ComponentGUIDs ParseLibraryGUIDs(const uint8_t* data, int32_t size) {
    ResourceReader in(data, size);
    in.Require(kGUIDsSize);
    return {in.LittleEndianGUID(0), in.LittleEndianGUID(16)};
}

HostApiTable ParseHostApiTable(const uint8_t* data, int32_t size) {
    ResourceReader in(data, size);
    // This read needs four bytes, so the subtraction below cannot go negative. Dividing avoids an
    // overflow in count * 8: 28 bytes allow 24 / 8 = 3 entries, and a count of 4 raises.
    uint32_t count = in.BigLong(0);
    // The entries must lie inside the resource before any is kept.
    if (count > static_cast<uint32_t>(in.GetSize() - 4) / 8) RaiseFailure(kFailEndOfFile, 0);
    HostApiTable table;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t at = 4 + 8 * static_cast<int32_t>(i);
        table.push_back({in.BigLong(at), static_cast<int32_t>(in.BigLong(at + 4))});
    }
    return table;
}

int32_t ParseHostApiVersion(const uint8_t* data, int32_t size) {
    return static_cast<int32_t>(ResourceReader(data, size).BigLong(0));
}

std::vector<RequiredComponentEntry> ParseRequiredComponents(const uint8_t* data, int32_t size) {
    ResourceReader in(data, size);
    std::vector<RequiredComponentEntry> entries;
    // With 30 bytes the entries at 0 and 12 are read and the loop ends at 24, where 6 remain.
    for (int32_t at = 0; in.GetSize() - at >= kRequiredEntrySize; at += kRequiredEntrySize)
        entries.push_back({in.BigLong(at), in.BigLong(at + 4), in.BigLong(at + 8)});
    return entries;
}
