/*
 * Builds image resource blocks in host handles and reads them back, then feeds the parser damaged,
 * shortened and foreign data. Building and reading are checked against each other and against
 * fixed sizes and header bytes, so an error shared by both would still show. The rule throughout
 * is that a block counts only if it lies wholly inside the bytes given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInImageResources.h"
#include "winsys/api/WinMemory.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(PlugInHandle handle) {
    const auto* data = static_cast<const uint8_t*>(handle->data);
    return Bytes(data, data + handle->size);
}

TEST(PlugInImageResourcesTest, BlocksHoldTheResolutionAndTheExtraChannelNames) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool withNames;
        uint32_t size;
    };
    // A resolution block takes 12 bytes of header and 16 of data, 28 in all. The names abc and
    // defg add another header and 4 + 5 bytes with their length bytes, made even by one more: 28 +
    // 12 + 10 = 50. Without names the second block still takes 14 bytes and is reported as present
    // but empty.
    const Case cases[] = {
        {"three planes or fewer", {}, false, 28},
        {"two named extra channels", {"abc", "defg"}, true, 50},
        {"extra channels the plug-in does not take", {}, true, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two resolutions, 72 and 150 in the upper 16 bits, differ so that a mix-up of
        // horizontal and vertical would show.
        PlugInHandle handle =
            BuildPlugInImageResources(0x00480000, 0x00960000, c.names, c.withNames);
        ASSERT_EQ(handle->size, c.size);
        Bytes bytes = BytesOf(handle);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12),
                  (Bytes{'8', 'B', 'I', 'M', 0x03, 0xED, 0, 0, 0, 0, 0, 16}));
        PlugInImageResources found = ReadPlugInImageResources(handle, static_cast<int32_t>(c.size));
        EXPECT_TRUE(found.hasResolution);
        EXPECT_EQ(found.hResolution, 0x00480000);
        EXPECT_EQ(found.vResolution, 0x00960000);
        EXPECT_EQ(found.hasChannelNames, c.withNames);
        ASSERT_EQ(found.extraChannelNames.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(c.names[i], found.extraChannelNames[i].GetBuffer());
        DisposePlugInHandle(handle);
    }
}

TEST(PlugInImageResourcesTest, OnlyWhatLiesInsideTheBytesIsRead) {
    PlugInHandle built = BuildPlugInImageResources(0x10000, 0x20000, {std::string(40, 'n')}, true);
    const Bytes good = BytesOf(built);
    DisposePlugInHandle(built);
    // A second block without the signature leaves only the first one's information.
    Bytes unsigned_ = good;
    // Byte 28 is the first of the second block, right after the 28 bytes of the resolution block.
    unsigned_[28] = 'X';
    PlugInImageResources found = ParsePlugInImageResources(unsigned_.data(), unsigned_.size());
    EXPECT_TRUE(found.hasResolution);
    EXPECT_FALSE(found.hasChannelNames);
    // A long name is cut to what a channel name holds.
    found = ParsePlugInImageResources(good.data(), good.size());
    ASSERT_EQ(found.extraChannelNames.size(), 1u);
    // The 40 characters written come back as 31.
    EXPECT_EQ(found.extraChannelNames[0].GetByteLength(), 31);
    // Cut anywhere, the blocks that no longer fit are passed over.
    for (size_t size = 0; size < good.size(); ++size) {
        Bytes cut(good.begin(), good.begin() + static_cast<long>(size));
        found = ParsePlugInImageResources(cut.data(), cut.size());
        // With 27 bytes the resolution block is one short and is dropped; from 28 on it is read,
        // while the names block stays incomplete at each of these sizes.
        EXPECT_EQ(found.hasResolution, size >= 28) << size;
        EXPECT_FALSE(found.hasChannelNames) << size;
    }
    // A name that runs past its data ends the names.
    Bytes names = {'8', 'B', 'I', 'M', 0x03, 0xEE, 0, 0, 0, 0, 0, 4, 2, 'a', 'b', 9};
    // The data is 4 bytes long: a 2 with "ab", then a 9 that promises nine characters where none
    // follow. The first name is kept and the second dropped.
    found = ParsePlugInImageResources(names.data(), names.size());
    EXPECT_TRUE(found.hasChannelNames);
    ASSERT_EQ(found.extraChannelNames.size(), 1u);
    EXPECT_STREQ(found.extraChannelNames[0].GetBuffer(), "ab");
}

TEST(PlugInImageResourcesTest, HandlesThatAreNotTheHostsOrWinsysAreNotRead) {
    alignas(PlugInHandleHeader) uint8_t forged[64] = {};
    // The size of 64 passed in does not help, because the pointer is not a handle the host made.
    EXPECT_FALSE(
        ReadPlugInImageResources(reinterpret_cast<PlugInHandle>(forged), 64).hasResolution);
    PlugInHandle built = BuildPlugInImageResources(0x10000, 0x10000, {}, false);
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, built->size);
    void* global = GlobalLock(block);
    std::memcpy(global, built->data, built->size);
    // A global block has no header, so the resources are read from the pointer itself.
    EXPECT_TRUE(ReadPlugInImageResources(static_cast<PlugInHandle>(global), 28).hasResolution);
    // The size given limits the reading even though the block holds all 28 bytes.
    EXPECT_FALSE(ReadPlugInImageResources(static_cast<PlugInHandle>(global), 27).hasResolution);
    // A set handle is read whole when the plug-in left the size at 0.
    EXPECT_TRUE(ReadPlugInImageResources(built, 0).hasResolution);
    EXPECT_TRUE(ReadPlugInImageResources(static_cast<PlugInHandle>(global), 0).hasResolution);
    GlobalFree(block);
    DisposePlugInHandle(built);
}

}  // namespace
