/*
 * Reads 'MBAR' and 'CMNU' data field by field from a big-endian stream. The calls must follow the
 * order of the data: header, then text and fields for each item, as every read moves the shared
 * position. A false answer can mean the end of the list or a failure, which HasFailed tells apart.
 */
#include "foundation/menus/MenuResource.h"

#include "foundation/failure/FailureCodes.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"

namespace {

// Width and height (4), definition procedure (2), filler (2) and enable flags (4).
constexpr int32_t kUnusedHeaderBytes = 12;

}  // namespace

int16_t ReadMenuHeader(RReadStream& stream, RString& title) {
    title.AssignBytes(nullptr, 0);
    const int16_t menuID = stream.ReadBigEndianShort();
    // The ID was 2 bytes, so a header at offset 0 continues with its title at offset 14.
    stream.Seek(stream.GetOffset() + kUnusedHeaderBytes);
    if (stream.HasFailed()) return menuID;
    stream.ReadCountedString(title);
    SelectPlatformText(title);
    return menuID;
}

bool ReadMenuItemText(RReadStream& stream, MenuResourceItem& item) {
    item.text.AssignBytes(nullptr, 0);
    if (stream.HasFailed()) return false;
    const uint8_t length = stream.ReadByte();
    if (length == 0) return false;
    // Checked before reading, so a short stream never yields half a text.
    if (stream.Remaining() < length) {
        stream.Fail(kFailEndOfFile);
        return false;
    }
    // A length byte is at most 255, so the buffer holds any text.
    char bytes[256];
    stream.Read(bytes, length);
    if (bytes[0] == '\0') bytes[0] = ' ';
    item.text.AssignBytes(bytes, length);
    SelectPlatformText(item.text);
    return true;
}

bool ReadMenuItemFields(RReadStream& stream, MenuResourceItem& item) {
    item.icon = stream.ReadByte();
    item.key = stream.ReadByte();
    item.mark = stream.ReadByte();
    item.style = stream.ReadByte();
    // From offset 20, "Open" takes 5 bytes and the four fields end at 29, so one pad byte brings
    // the command to 30.
    if ((stream.GetOffset() & 1) != 0) stream.ReadByte();
    item.command = stream.ReadBigEndianLong();
    return !stream.HasFailed();
}

bool ReadMenuItem(RReadStream& stream, MenuResourceItem& item) {
    return ReadMenuItemText(stream, item) && ReadMenuItemFields(stream, item);
}

int32_t ReadMenuBarCount(RReadStream& stream) {
    // Taken as unsigned, so 0x8001 is 32769 and not a negative count.
    const int32_t count = static_cast<uint16_t>(stream.ReadBigEndianShort());
    if (stream.HasFailed()) return 0;
    // Three IDs need 6 bytes; with 5 left the division gives 2 and the count is refused.
    if (stream.Remaining() / 2 < count) {
        stream.Fail(kFailEndOfFile);
        return 0;
    }
    return count;
}
