/*
 * Compares the module table that WriteModuleTable builds, byte for byte, with tables put together
 * by hand. Resource makes the input records and Little32 the little-endian numbers, so the
 * expected offsets can be written as plain decimals. The refusals of input that a format cannot
 * hold are checked as thrown CompileErrors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/rescomp/ModuleTableWriter.h"
#include "tools/rescomp/ResourceFileWriter.h"

namespace {

using rescomp::CompiledResource;

CompiledResource Resource(const char* type, int16_t id, std::string data) {
    CompiledResource resource;
    resource.type = type;
    resource.id = id;
    resource.data = std::move(data);
    return resource;
}

std::string Little32(uint32_t value) {
    std::string bytes;
    // The shift binds tighter than the mask, and the lowest byte comes first: 56 becomes 38 00 00
    // 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

TEST(ModuleTableWriter, EntriesThenNamesOnceThenData) {
    // Entries start at 8, so the names start at 8 + 3 * 16 = 56, "GUID" at 61 and the data at 66.
    // The second COMP reuses offset 56, and its empty data gets offset 69, the end of the table,
    // with length 0.
    std::string table = rescomp::WriteModuleTable(
        {Resource("COMP", 1, "ab"), Resource("GUID", 1, "c"), Resource("COMP", 2, "")});
    // 8 header bytes, 3 entries of 16, the names "COMP" and "GUID", then the data.
    std::string expected = "VRS1" + Little32(3) +                                     //
                           Little32(56) + Little32(1) + Little32(66) + Little32(2) +  //
                           Little32(61) + Little32(1) + Little32(68) + Little32(1) +  //
                           Little32(56) + Little32(2) + Little32(69) + Little32(0) +  //
                           std::string("COMP\0GUID\0", 10) + "abc";
    EXPECT_EQ(table, expected);
}

TEST(ModuleTableWriter, TrailingBlanksLeaveTypeNamesAndNegativeIdsAreRefused) {
    std::string table = rescomp::WriteModuleTable({Resource("ab  ", 5, "")});
    // With one entry the names start at 8 + 16 = 24, and without data they run to the end.
    EXPECT_EQ(table.substr(24), std::string("ab\0", 3));
    EXPECT_THROW(rescomp::WriteModuleTable({Resource("COMP", -1, "")}), rescomp::CompileError);
}

// A named resource makes wider entries that carry the name beside the number.
TEST(ModuleTableWriter, ANamedResourceMakesATableOfWiderEntriesThatCarryTheNames) {
    CompiledResource named = Resource("ICON", 1, "i");
    named.name = "AppIcon";
    // Two entries of 20 bytes put "ICON" at 48, "AppIcon" at 53 and the data at 61. The unnamed
    // resource carries 0 as its name offset.
    std::string table = rescomp::WriteModuleTable({named, Resource("ICON", 2, "")});
    std::string expected = "VRS2" + Little32(2) +  //
                           Little32(48) + Little32(1) + Little32(61) + Little32(1) +
                           Little32(53) +                                                //
                           Little32(48) + Little32(2) + Little32(62) + Little32(0) +  //
                           Little32(0) +                                                 //
                           std::string("ICON\0AppIcon\0", 13) + "i";
    EXPECT_EQ(table, expected);
}

TEST(ModuleTableWriter, LongTypeNamesStayWholeButAResourceFileRefusesThem) {
    std::string table = rescomp::WriteModuleTable({Resource("_KORVELINPLUGIN", 1, "")});
    // The explicit length of 16 keeps the closing NUL in the expected string.
    EXPECT_EQ(table.substr(24), std::string("_KORVELINPLUGIN\0", 16));
    // A resource file stores a type in four bytes, and this one has five characters.
    EXPECT_THROW(rescomp::WriteResourceFile({Resource("_8BFM", 1, "")}), rescomp::CompileError);
}

}  // namespace
