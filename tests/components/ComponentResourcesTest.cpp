/*
 * Builds component resources byte by byte and checks that the parsers read them correctly, cut
 * long texts to their fields and raise a failure when the data ends early. Small helpers join
 * big-endian numbers, texts and single bytes, so a test shows the layout it feeds in. Companion
 * data is big-endian with length-prefixed texts, while library data has NUL-ended texts and
 * little-endian numbers after them. The last test reads the program's real data file instead and
 * checks that the resources the component layer needs are there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/ComponentResources.h"
#include "components/ModuleComponent.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/ValueRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Highest byte first, whatever the machine's own order: Big(7) gives 0, 0, 0, 7.
Bytes Big(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

// The left side is taken by value and returned, so a chain of additions leaves the named operands
// unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Adds no NUL; a caller that needs one appends Bytes{0}. Braces list the bytes themselves, while
// parentheses, as in Bytes(432, 'n'), give a count.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A companion description of 432 bytes whose name's length byte says 200.
Bytes LongNamedDescription() {
    // The filler is not zero, so a text read too far shows up as extra letters.
    Bytes bytes(432, 'n');
    auto put = [&](size_t at, const Bytes& field) {
        std::copy(field.begin(), field.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
    };
    put(0, Big(FourCharCode("fami")) + Big(FourCharCode("comp")));
    put(428, Big(7));
    // The name's field runs from 8 to 71: one length byte and 63 characters. A length of 200 would
    // run on into the fields behind it. The length bytes at 72, 140 and 172 are set too, since the
    // filler would count as 110.
    bytes[8] = 200;
    bytes[72] = 0;
    bytes[140] = 3;
    bytes[172] = 0;
    return bytes;
}

// Two identifiers, four NUL-ended texts, the last of them empty, and a four-byte version with its
// lowest byte first. With "name" this makes 29 bytes.
Bytes LibraryDescription(const std::string& name) {
    return Big(FourCharCode("fami")) + Big(FourCharCode("comp")) + Text(name) + Bytes{0} +
           Text("second") + Bytes{0} + Text("1.0") + Bytes{0} + Bytes{0} + Bytes{2, 0, 0, 0};
}

TEST(ComponentResources, DescriptionsCutTheirTextsToTheirFields) {
    Bytes bytes = LongNamedDescription();
    ComponentDescription current = ParseComponentDescription(bytes.data(), 432, false);
    EXPECT_EQ(current.component, FourCharCode("comp"));
    EXPECT_EQ(std::string(current.name), std::string(63, 'n'));
    EXPECT_STREQ(current.version, "nnn");
    EXPECT_EQ(current.apiVersion, 7);
    // The same bytes still hold 7 at offset 428, but in the old form that number is not taken as a
    // version.
    EXPECT_EQ(ParseComponentDescription(bytes.data(), 432, true).apiVersion, 0) << "old form";

    // The name is cut to 63 characters, yet the parser has to step over all 300 to find the second
    // name behind its NUL.
    Bytes library = LibraryDescription(std::string(300, 'x'));
    ComponentDescription inside =
        ParseLibraryDescription(library.data(), static_cast<int32_t>(library.size()));
    EXPECT_EQ(std::string(inside.name), std::string(63, 'x'));
    EXPECT_STREQ(inside.secondName, "second");
    EXPECT_STREQ(inside.version, "1.0");
    EXPECT_EQ(inside.apiVersion, 2) << "little-endian";
}

TEST(ComponentResources, IdentifiersTablesAndLists) {
    // One identifier is 16 bytes and the resource holds two, hence the doubling. In the
    // little-endian form the first three fields are reversed one by one, so 34 12 gives 0x1234,
    // while the last eight bytes keep their order.
    Bytes big = Big(0x7A3C0001) + Bytes{0x12, 0x34, 0x56, 0x78} + Text("abcdefgh");
    big = big + big;
    Bytes little = Bytes{0x01, 0x00, 0x3C, 0x7A, 0x34, 0x12, 0x78, 0x56} + Text("abcdefgh");
    little = little + little;
    ComponentGUIDs fromCompanion = ParseCompanionGUIDs(big.data(), 32);
    ComponentGUIDs fromLibrary = ParseLibraryGUIDs(little.data(), 32);
    EXPECT_TRUE(IsEqualGUID(fromCompanion.classID, fromLibrary.classID));
    EXPECT_EQ(fromCompanion.interfaceID.Data2, 0x1234);
    EXPECT_EQ(fromLibrary.interfaceID.Data4[7], 'h');

    // A count, then eight bytes for each entry: an identifier and a signed version, so 0xFFFFFFFF
    // reads as -1.
    Bytes table =
        Big(2) + Big(FourCharCode("came")) + Big(1) + Big(FourCharCode("lite")) + Big(0xFFFFFFFF);
    HostApiTable parsed = ParseHostApiTable(table.data(), static_cast<int32_t>(table.size()));
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[1].lowestVersion, -1);

    // An entry takes 12 bytes. These 14 bytes hold one entry and two bytes over, which are dropped
    // without a failure, unlike the short resources below.
    Bytes required = Big(FourCharCode("came")) + Big(FourCharCode("coni")) + Big(1) + Bytes{1, 2};
    std::vector<RequiredComponentEntry> entries =
        ParseRequiredComponents(required.data(), static_cast<int32_t>(required.size()));
    ASSERT_EQ(entries.size(), 1u) << "a shorter rest is ignored";
    EXPECT_EQ(entries[0].required, 1u);
}

// Nothing reads past a resource's end: each of these raises -39.
TEST(ComponentResources, ShortResourcesRaiseEndOfFile) {
    Bytes description = LongNamedDescription();
    Bytes unended = Big(FourCharCode("fami")) + Big(FourCharCode("comp")) + Text("name");
    Bytes noVersion = LibraryDescription("name");
    const auto noVersionSize = static_cast<int32_t>(noVersion.size()) - 1;
    // The count claims 0x10000000 entries of eight bytes, 2147483648 bytes in all, one more than a
    // signed 32-bit size can hold. The parser must refuse it from the 12 bytes present and not
    // rely on a product that overflows.
    Bytes overlong = Big(0x10000000) + Big(1) + Big(2);
    Bytes guids(31);
    Bytes module(449);
    // The reads keep references to these buffers and run only in the loop below, so the buffers
    // must live until the loop ends.
    const struct {
        const char* name;
        std::function<void()> read;
    } cases[] = {
        {"COMP", [&] { ParseComponentDescription(description.data(), 431, false); }},
        {"library COMP without NUL",
         [&] { ParseLibraryDescription(unended.data(), static_cast<int32_t>(unended.size())); }},
        {"library COMP without version",
         [&] { ParseLibraryDescription(noVersion.data(), noVersionSize); }},
        {"GUID", [&] { ParseCompanionGUIDs(guids.data(), 31); }},
        {"library GUID", [&] { ParseLibraryGUIDs(guids.data(), 31); }},
        {"APIL count", [&] { ParseHostApiTable(overlong.data(), 12); }},
        {"APIL", [&] { ParseHostApiTable(overlong.data(), 3); }},
        {"APIV", [&] { ParseHostApiVersion(overlong.data(), 3); }},
        {"Modu", [&] { ParseModuleDescription(module.data(), 449); }},
    };
    // The name is printed with a mismatch, as all cases share one check. A read that raises
    // nothing counts as code 0.
    for (const auto& test : cases) {
        std::optional<CaughtFailure> failure = CatchFailure(test.read);
        EXPECT_EQ(failure ? failure->code : 0, kFailEndOfFile) << test.name;
    }
}

// The program's own resources that the component layer reads.
TEST(ComponentResources, ProgramDataFileHoldsTheComponentResources) {
    RResourceFile* file = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(file, nullptr);
    // GetResource and ReadResourceString take no file, so the data file has to be current before
    // the first lookup.
    SetCurrentResourceFile(file);
    std::unique_ptr<RResourceHandle> table(GetResource(FourCharCode("APIL"), 1000));
    std::unique_ptr<RResourceHandle> version(GetResource(FourCharCode("APIV"), 1000));
    std::unique_ptr<RResourceHandle> required(GetResource(FourCharCode("reqX"), 1000));
    // Stops the test here if one is absent, because the lines below read through all three
    // handles.
    ASSERT_TRUE(table && version && required);
    EXPECT_FALSE(ParseHostApiTable(table->data, table->size).empty());
    EXPECT_GE(ParseHostApiVersion(version->data, version->size), 1);
    // The program's own list is present but names no component, so the resource must exist even
    // though it is empty.
    EXPECT_TRUE(ParseRequiredComponents(required->data, required->size).empty());
    for (auto [list, item] :
         {std::pair{3810, 7}, {3810, 9}, {3810, 11}, {3810, 12}, {9950, 1}, {5406, 1}, {5406, 2}}) {
        // A pair is a string list and an item in it. The check is on the length, so an empty text
        // fails as well.
        RString255 text;
        ReadResourceString(text, static_cast<int16_t>(list), item);
        EXPECT_GT(text.GetByteLength(), 0) << list << " " << item;
    }
    // An alert needs two resources under one number, its bounds and its item list; one without the
    // other is not enough.
    for (int16_t alert : {1002, 1003, 1004}) {
        std::unique_ptr<RResourceHandle> bounds(GetResource(FourCharCode("ALRT"), alert));
        std::unique_ptr<RResourceHandle> items(GetResource(FourCharCode("DITL"), alert));
        EXPECT_TRUE(bounds && items) << alert;
    }
    std::unique_ptr<RResourceHandle> versionText(GetResource(FourCharCode("vers"), 1));
    EXPECT_NE(versionText, nullptr);
    // The missing-component dialog's items stand in the order that its answers count.
    std::unique_ptr<RResourceHandle> dialog(GetResource(FourCharCode("View"), 2621));
    ASSERT_NE(dialog, nullptr);
    // The size is passed because the data may contain zero bytes, at which a plain C string would
    // end.
    std::string bytes(reinterpret_cast<const char*>(dialog->data), dialog->size);
    size_t at = 0;
    for (const char* item : {"REPL", "REPA", "SKIP", "SKPA", "ABRT"}) {
        // Each search starts where the previous item was found, so an item that stands too early
        // is missed. After a miss the position is npos and the remaining items fail too, so the
        // first one reported is the one to look at.
        at = bytes.find(item, at);
        EXPECT_NE(at, std::string::npos) << item;
    }
    CloseResourceFile(file);
}

}  // namespace
