/*
 * Checks how PlugInRecord reads the raw bytes it is built from, and how it refuses texts that are
 * too long. KindInfo and WithCategory build those bytes by hand, and a table pairs each block with
 * the answers the record's getters should give. Counts declared in the bytes may exceed what the
 * data can hold, so several rows cut the data short at a chosen place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/plugins/PlugInRecord.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A kind-specific part of the size with the version, counts, flags and RGB capability.
Bytes KindInfo(size_t size, int16_t version, uint16_t types, uint16_t extensions, uint8_t write,
               uint16_t rgb) {
    // Bytes that are not set below stay zero, so entries counted by types and extensions are
    // present but blank.
    Bytes bytes(size);
    auto put16 = [&](size_t at, uint16_t value) {
        // Skips a field that would not fit whole, which lets a block of 4 bytes keep its version
        // and drop the rest.
        if (at + 2 > size) return;
        // The low byte goes first: 1000, which is 0x03E8, is stored as E8 03.
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put16(0, static_cast<uint16_t>(version));
    put16(16, types);
    put16(18, extensions);
    if (size > 22) bytes[22] = write;
    put16(32, rgb);
    return bytes;
}

// Puts the 16-bit version 3 and the category ahead of the kind's part. "Cats" takes bytes 2 to 5
// and its NUL byte 6, so the kind's part starts at 7. Without the NUL and with an empty kind, the
// text runs up to the very end of the data.
Bytes WithCategory(const std::string& category, const Bytes& kind, bool nul = true) {
    Bytes bytes = {3, 0};
    bytes.insert(bytes.end(), category.begin(), category.end());
    if (nul) bytes.push_back(0);
    bytes.insert(bytes.end(), kind.begin(), kind.end());
    return bytes;
}

TEST(PlugInRecordTest, KindInfoIsReadOnlyInsideTheCopy) {
    struct Case {
        const char* what;
        Bytes pimi;
        const char* category;
        int16_t version;
        int32_t types;
        int32_t extensions;
        bool writesRGB;
        bool writesMany;
    };
    // Declared counts are cut to what the data holds: 1000 types in 90 bytes count as 2, and 9
    // extensions in 83 bytes as 1. The RGB value 16 gives many channels where 3 does not, and a
    // write flag of 0 turns both answers off even with 16.
    const Case cases[] = {
        {"version 3 with a category", WithCategory("Cats", KindInfo(86, 5, 1, 2, 1, 16)), "Cats", 5,
         1, 2, true, true},
        {"other versions have no category", KindInfo(80, 2, 1, 0, 1, 3), "", 2, 1, 0, true, false},
        {"no write flag, no capability", KindInfo(86, 1, 1, 2, 0, 16), "", 1, 1, 2, false, false},
        {"counts beyond the data", KindInfo(90, 1, 1000, 7, 1, 3), "", 1, 2, 0, true, false},
        {"extensions beyond the data", KindInfo(83, 1, 1, 9, 1, 3), "", 1, 1, 1, true, false},
        {"a category without its NUL", WithCategory("Open", {}, false), "Open", 0, 0, 0, false,
         false},
        {"too short for any field", Bytes{3}, "", 0, 0, 0, false, false},
        {"nothing at all", Bytes{}, "", 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlugInRecord record("C:\\p.so", "Name", "", PLUGIN_KIND_FORMAT, 1, c.pimi.data(),
                            static_cast<int32_t>(c.pimi.size()), false);
        EXPECT_STREQ(record.GetCategory().GetBuffer(), c.category);
        EXPECT_EQ(record.GetInterfaceVersion(), c.version);
        EXPECT_EQ(record.CountFileTypes(), c.types);
        EXPECT_EQ(record.CountExtensions(), c.extensions);
        EXPECT_EQ(record.WritesRGB(), c.writesRGB);
        EXPECT_EQ(record.WritesManyChannels(), c.writesMany);
        EXPECT_EQ(record.GetPIMI(), c.pimi);
        uint32_t type = 0, creator = 0;
        // Entries count from 1, so one past the count is the first that must be refused; with a
        // count of 0 that is entry 1.
        EXPECT_FALSE(record.GetFileTypeEntry(c.types + 1, type, creator));
        EXPECT_EQ(record.GetExtensionText(c.extensions + 1).GetByteLength(), 0);
    }
}

TEST(PlugInRecordTest, TextsOverTheirLimitsRaiseStringTooLong) {
    // One character over the limit of 31. The four bytes of kind information hold just a version,
    // so the category is the text that fails.
    const Bytes pimi = WithCategory(std::string(32, 'c'), KindInfo(4, 0, 0, 0, 0, 0));
    const std::string longName(32, 'n');
    EXPECT_EQ(RaisedCode([&] {
                  PlugInRecord record("C:\\p.so", "Name", "", PLUGIN_KIND_FILTER, 1, pimi.data(),
                                      static_cast<int32_t>(pimi.size()), false);
              }),
              kFailStringTooLong);
    EXPECT_EQ(RaisedCode([&] {
                  // Null data of size 0 carries no category, which leaves the name as the cause of
                  // the failure.
                  PlugInRecord record("C:\\p.so", longName.c_str(), "", PLUGIN_KIND_FILTER, 1,
                                      nullptr, 0, false);
              }),
              kFailStringTooLong);
}

}  // namespace
