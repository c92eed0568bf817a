/*
 * Compiles small sources and checks the resource file that comes out, either byte for byte against
 * hex or by reading it back with ReadResourceFile. The expected files share one frame: a 16-byte
 * header, zeros up to offset 256, the data area, then a map that begins with a copy of the header.
 * Offsets and lengths in the hex depend on one another, so a change to one part of a source moves
 * several of them.
 */
#include <gtest/gtest.h>

#include "tests/support/tools/CompileHelpers.h"
#include "tools/rescomp/ResourceFileWriter.h"

using namespace rescomp_test;

namespace {

std::string CompiledFile(const std::string& source) {
    std::string error;
    const auto compiler = CompileFiles({{"main.r", source}}, error);
    EXPECT_TRUE(compiler) << error;
    // A failed compile gives an empty file, so the null compiler is not dereferenced and the
    // caller's comparison fails as well.
    return compiler ? compiler->ResourceFile() : std::string();
}

std::string Zeros(size_t count) {
    return std::string(count, '\0');
}

}  // namespace

TEST(ResourceFile, OneStringListIsLaidOutByteForByte) {
    const std::string file = CompiledFile(R"(
        type 'STR#' { array strings: count16 { pstring text; } }
        resource 'STR#' (128) { "ab", "c" }
    )");
    // The fields are data offset 256, map offset 267, data length 11 and map length 50. The 11
    // data bytes are a 4-byte length and 7 bytes of content; the map is 28 bytes, a 2-byte count,
    // one 8-byte type and one 12-byte reference.
    const std::string header = Hex("00000100 0000010B 0000000B 00000032");
    const std::string expected = header + Zeros(240) +
                                 Hex("00000007 0002 02 6162 01 63") +  // data area
                                 header + Hex("00000000 0000 0000 001C 0032") +
                                 Hex("0000 53545223 0000 000A") +      // type list
                                 Hex("0080 FFFF 00 000000 00000000");  // reference list
    EXPECT_EQ(ToHex(file), ToHex(expected));
}

TEST(ResourceFile, TypesNamesAndAttributesAreLaidOutByteForByte) {
    const std::string file = CompiledFile(R"(
        type Entry { int16 low; int16 high; int16 index; }
        type 'RERR' { array entries: count16 Entry; }
        resource 'RERR' (-2, "first", purgeable, preload) { {1, 2, 3} }
        resource 'TEST' (5) $"CAFE"
        resource 'RERR' (7, "b") {}
    )");
    // Resources are grouped by type, so the data of 'RERR' 7 precedes that of 'TEST' although it
    // is declared later. The stored type count is one less than the real one. The references of
    // 'RERR' start at 2 + 2 * 8 = 18 in the type list and those of 'TEST' 24 bytes on, at 42. The
    // name "b" is at 6, behind the length byte and five letters of "first", and FFFF marks a
    // missing name.
    const std::string header = Hex("00000100 00000118 00000018 0000005A");
    const std::string expected =
        header + Zeros(240) + Hex("00000008 0001 0001 0002 0003  00000002 0000  00000002 CAFE") +
        header + Hex("00000000 0000 0000 001C 0052") +
        Hex("0001 52455252 0001 0012 54455354 0000 002A") + Hex("FFFE 0000 24 000000 00000000") +
        Hex("0007 0006 00 00000C 00000000") + Hex("0005 FFFF 00 000012 00000000") +
        Hex("05 6669727374 01 62");
    EXPECT_EQ(ToHex(file), ToHex(expected));
}

TEST(ResourceFile, EachAttributeSetsItsBitOfTheReference) {
    // The last case names locked twice: the bits are combined, not added, so the result stays 7C.
    const std::pair<const char*, uint8_t> cases[] = {
        {"", 0x00},
        {", sysheap", 0x40},
        {", purgeable", 0x20},
        {", locked", 0x10},
        {", protected", 0x08},
        {", preload", 0x04},
        {", sysheap, purgeable, locked, protected, preload, locked", 0x7C},
    };
    for (const auto& [attributes, bits] : cases) {
        const std::string file =
            CompiledFile(std::string("resource 'TEST' (1") + attributes + ") $\"00\"");
        const std::vector<ReadResource> resources = ReadResourceFile(file);
        ASSERT_EQ(resources.size(), 1u) << attributes;
        EXPECT_EQ(resources[0].attributes, bits) << attributes;
    }
}

TEST(ResourceFile, NoResourcesGiveAnEmptyTypeList) {
    // The map is 28 bytes plus the type count, 30 in all, and a count of none is stored as -1,
    // FFFF.
    const std::string header = Hex("00000100 00000100 00000000 0000001E");
    const std::string expected =
        header + Zeros(240) + header + Hex("00000000 0000 0000 001C 001E FFFF");
    EXPECT_EQ(ToHex(rescomp::WriteResourceFile({})), ToHex(expected));
}

TEST(ResourceFile, ManyResourcesReadBackInDeclaredOrder) {
    std::string source = "type 'STR ' { pstring text; }\n";
    for (int id = 0; id < 300; ++id) {
        const std::string type = id % 3 == 0 ? "'STR '" : id % 3 == 1 ? "'TEST'" : "'PICT'";
        const std::string body = id % 3 == 0 ? "\"text " + std::to_string(id) + "\"" : "$\"0102\"";
        source += "resource " + type + " (" + std::to_string(id - 150) + ", \"n" +
                  std::to_string(id) + "\") " + body + "\n";
    }
    const std::vector<ReadResource> resources = ReadResourceFile(CompiledFile(source));
    ASSERT_EQ(resources.size(), 300u);
    // Grouped by type in order of first appearance, declared order within a type.
    for (size_t i = 0; i < resources.size(); ++i) {
        // Undoes the grouping: 100 resources per type, taken from every third declaration. For i =
        // 151 this gives 51 * 3 + 1 = 154, the resource with id 4.
        const int id = static_cast<int>(i % 100) * 3 + static_cast<int>(i / 100);
        EXPECT_EQ(resources[i].id, id - 150);
        EXPECT_EQ(resources[i].name, "n" + std::to_string(id));
        const std::string text = "text " + std::to_string(id);
        // A pstring starts with its length: "text 12" is stored behind the byte 07.
        const std::string data = std::string(1, static_cast<char>(text.size())) + text;
        EXPECT_EQ(resources[i].data, id % 3 == 0 ? data : Hex("0102")) << resources[i].id;
    }
}

TEST(ResourceFile, AMapBeyondSixteenBitOffsetsIsRefused) {
    // 6000 references take 72000 bytes: the name list offset would not fit 16 bits.
    std::string source;
    for (int id = 0; id < 6000; ++id)
        source += "resource 'TEST' (" + std::to_string(id) + ") $\"00\"\n";
    std::string error;
    const auto compiler = CompileFiles({{"main.r", source}}, error);
    // Compiling succeeds; the size is checked when the file is written.
    ASSERT_TRUE(compiler) << error;
    try {
        compiler->ResourceFile();
        FAIL() << "an oversized map was written";
    } catch (const rescomp::CompileError& fault) {
        EXPECT_EQ(std::string(fault.what()),
                  "main.r:6000:10: error: the resource map grows beyond 64 KB");
    }
}
