/*
 * Checks the parameter map, the list of typed entries that determines how a parameter buffer is
 * laid out. Small writers build maps byte by byte in three stored layouts, which the parsers turn
 * into TParamMap objects; other tests build maps from type codes alone and check sizes, offsets
 * and total length. The last tests load the maps that belong to real extension libraries and
 * compare the computed offsets with the compiler's offsetof, which ties the host's layout rules to
 * the structure the extensions use.
 */
#include <cstddef>
#include <vector>

#include "components/ComponentCodes.h"
#include "components/ParamMap.h"
#include "extensions/params/TestParamValues.h"
#include "tests/components/ExtensionTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The array of five admits only a literal of four characters with its NUL, and the NUL is not
// written. The characters keep their order in all layouts, even where the numbers are
// little-endian.
void PutCode(Bytes& bytes, const char (&code)[5]) {
    bytes.insert(bytes.end(), code, code + 4);
}

// Most significant byte first, so 1 becomes 00 00 00 01. The shift must be signed: it ends the
// loop by dropping from 0 to -8.
void PutBig(Bytes& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Least significant byte first; a count of 2 writes a 16-bit number, so 2 becomes 02 00.
void PutLittle(Bytes& bytes, uint32_t value, int count = 4) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 'pMAP' entry whose name field holds the length byte and the text as given.
void PutEntry(Bytes& bytes, const char (&tag)[5], const char (&type)[5], uint32_t flags,
              uint8_t length, const std::string& name) {
    PutCode(bytes, tag);
    PutCode(bytes, type);
    PutBig(bytes, flags);
    // The field always takes 32 bytes, making each entry 4 + 4 + 4 + 32 = 44. Behind the length
    // byte there is room for 31 characters, and the copy does not check, so name must not be
    // longer.
    Bytes field(32, 0);
    // The length is passed apart from the text so that a test can store one that does not match.
    field[0] = length;
    std::copy(name.begin(), name.end(), field.begin() + 1);
    bytes.insert(bytes.end(), field.begin(), field.end());
}

// A map of the types, each tagged with its own type.
TParamMap MapOf(const std::vector<uint32_t>& types) {
    TParamMap map;
    for (uint32_t type : types) {
        ParamMapEntry entry;
        entry.tag = entry.type = type;
        map.Append(entry);
    }
    return map;
}

// Each entry's tag and type.
std::vector<std::pair<uint32_t, uint32_t>> CodesOf(const TParamMap& map) {
    std::vector<std::pair<uint32_t, uint32_t>> codes;
    // Map entries are numbered from 1 to Count(), not from 0.
    for (int32_t i = 1; i <= map.Count(); ++i) codes.emplace_back(map.At(i).tag, map.At(i).type);
    return codes;
}

// Walks the map with the iterator, which works out each offset from the entries before it; Start()
// has to come before the first HasMore().
std::vector<int32_t> OffsetsOf(const TParamMap& map) {
    std::vector<int32_t> offsets;
    ParamIterator it(&map);
    for (it.Start(); it.HasMore(); it.Next()) offsets.push_back(it.GetOffset());
    return offsets;
}

using namespace ParamType;

TEST(ParamMapTest, ValueSizesFollowTheTypesWithPointersAtTheirNativeSize) {
    const struct {
        uint32_t type;
        int32_t size;
    } cases[] = {
        {kBool, 1},     {kShort, 2},    {kLong, 4},       {kFixed, 4},    {kFixed16, 4},
        {kVector2, 8},  {kVector3, 12}, {kDirection, 12}, {kColor, 20},   {kRotation, 36},
        {kCText, 256},  {kSText, 256},  {kCString, 8},    {kTextList, 8}, {kImageMap, 8},
        {kMovieMap, 8}, {kPointer, 8},
    };
    // The table expects 8 bytes for the types held as pointers, which is true only of a 64-bit
    // build, so any other stops at compile time.
    static_assert(sizeof(void*) == 8);
    for (const auto& test : cases) EXPECT_EQ(GetParamValueSize(test.type), test.size) << test.type;
    // A code outside the known types raises a failure instead of returning a size.
    auto failure = FailureOf([] { GetParamValueSize(FourCharCode("what")); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailParamType);
}

TEST(ParamMapTest, OffsetsAlignByValueSize) {
    // Values of 2 bytes start at even offsets and larger ones at multiples of 4, except pointers,
    // which need multiples of 8; a vector of 8 bytes still aligns to 4. For a flag, a 'c255' text
    // and a flag, the text moves from 1 to 4, ends at 260, and the last flag makes the total 261.
    // Nothing is added after the last value, so a short and a flag take 3 bytes, not 4.
    const struct {
        std::vector<uint32_t> types;
        std::vector<int32_t> offsets;
        int32_t dataSize;
    } cases[] = {
        {{kBool, kLong}, {0, 4}, 8},
        {{kBool, kShort}, {0, 2}, 4},
        {{kShort, kBool}, {0, 2}, 3},
        {{kBool, kVector2}, {0, 4}, 12},
        {{kLong, kBool}, {0, 4}, 5},
        {{kBool, kBool, kColor}, {0, 1, 4}, 24},
        {{kBool, kCText, kBool}, {0, 4, 260}, 261},
        {{kShort, kCString}, {0, 8}, 16},
        {{kLong, kImageMap, kBool, kPointer}, {0, 8, 16, 24}, 32},
        {{}, {}, 0},
    };
    for (const auto& test : cases) {
        TParamMap map = MapOf(test.types);
        EXPECT_EQ(OffsetsOf(map), test.offsets);
        EXPECT_EQ(GetParamDataSize(&map), test.dataSize);
    }
    // The known type in front does not help: one unknown entry makes the size of the whole map
    // fail.
    TParamMap unknown = MapOf({kLong, FourCharCode("what")});
    auto failure = FailureOf([&] { GetParamDataSize(&unknown); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailParamType);
}

TEST(ParamMapTest, CompanionEntriesAreReadWhileWholeEntriesFit) {
    Bytes bytes;
    PutEntry(bytes, "long", "long", 1, 5, "Count");
    PutEntry(bytes, "colo", "colo", 0, 200, std::string(31, 'n'));
    // Two entries take 88 bytes; the 2 bytes left over cannot hold a third and are ignored without
    // a failure.
    bytes.resize(90, 0xEE);  // two entries and a shorter rest
    std::unique_ptr<TParamMap> map =
        ParseParamMap(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(map->Count(), 2);
    EXPECT_EQ(map->At(1).tag, kLong);
    EXPECT_EQ(map->At(1).flags, 1u);
    EXPECT_STREQ(map->At(1).name, "Count");
    // This layout stores no range, so the entry gets the full range of a 32-bit integer.
    EXPECT_EQ(map->At(1).minimum, INT32_MIN);
    EXPECT_EQ(map->At(1).maximum, INT32_MAX);
    // The stored length of 200 is cut to the 31 characters the field can hold, so the name does
    // not run on into the bytes behind it.
    EXPECT_EQ(std::string(map->At(2).name), std::string(31, 'n')) << "a length past the field";

    // A short entry is just tag and type, 8 bytes. These 12 bytes hold one entry and half of
    // another, which is dropped; flags, name and range get defaults.
    Bytes shortForm;
    PutCode(shortForm, "qfix");
    PutCode(shortForm, "qfix");
    PutCode(shortForm, "bool");
    map = ParseShortParamMap(shortForm.data(), static_cast<int32_t>(shortForm.size()));
    ASSERT_EQ(map->Count(), 1);
    EXPECT_EQ(map->At(1).flags, 0u);
    EXPECT_STREQ(map->At(1).name, "");
    EXPECT_EQ(map->At(1).maximum, INT32_MAX);
}

TEST(ParamMapTest, LibraryNamesEndAtTheirNulOrAfter31Characters) {
    // The layout is a 16-bit count, then for each entry tag, type, flags, name, minimum and
    // maximum, with little-endian numbers and names of varying length.
    Bytes bytes;
    PutLittle(bytes, 2, 2);
    PutCode(bytes, "shrt");
    PutCode(bytes, "shrt");
    PutLittle(bytes, 1);
    std::string longName(40, 'x');
    // With no NUL the reader takes all 32 bytes but keeps 31 characters. The minimum of -5 read
    // next proves that it stopped at the right place.
    bytes.insert(bytes.end(), longName.begin(), longName.begin() + 32);  // no NUL
    PutLittle(bytes, static_cast<uint32_t>(-5));
    PutLittle(bytes, 5);
    PutCode(bytes, "bool");
    PutCode(bytes, "bool");
    PutLittle(bytes, 0);
    // A short name takes only its characters and the NUL, 3 bytes here, and the range follows at
    // once without padding.
    bytes.insert(bytes.end(), {'O', 'n', 0});
    PutLittle(bytes, 0);
    PutLittle(bytes, 1);
    std::unique_ptr<TParamMap> map =
        ParseLibraryParamMap(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(map->Count(), 2);
    EXPECT_EQ(std::string(map->At(1).name), std::string(31, 'x'));
    EXPECT_EQ(map->At(1).minimum, -5);
    EXPECT_EQ(map->At(1).maximum, 5);
    EXPECT_STREQ(map->At(2).name, "On");
    EXPECT_EQ(map->At(2).maximum, 1);

    // Every cut short of the whole resource reads past its end.
    for (size_t size = 0; size < bytes.size(); ++size) {
        auto failure =
            FailureOf([&] { ParseLibraryParamMap(bytes.data(), static_cast<int32_t>(size)); });
        ASSERT_TRUE(failure) << size;
        EXPECT_EQ(failure->code, kFailEndOfFile) << size;
    }
}

TEST(ParamMapTest, MapsWhoseDataPasses65535BytesAreRefused) {
    // The two counts lie on either side of the limit: 255 * 256 = 65280 fits, while 256 * 256 =
    // 65536 is already past 65535 before the flag is added.
    for (int count : {255, 256}) {
        Bytes bytes;
        for (int i = 0; i < count; ++i) {
            PutCode(bytes, "c255");
            PutCode(bytes, "c255");
        }
        bytes.insert(bytes.end(), {0, 0, 0, 0, 'b', 'o', 'o', 'l'});
        std::optional<CaughtFailure> failure = FailureOf(
            [&] { ParseShortParamMap(bytes.data(), static_cast<int32_t>(bytes.size())); });
        // 255 texts and a flag end at 65281; one more text passes the limit.
        EXPECT_EQ(failure.has_value(), count == 256) << count;
        if (failure) {
            EXPECT_EQ(failure->code, kFailGeneral);
        }
    }
}

// The stand-ins' maps in their three forms describe the same buffer.
class StoredMapTest : public ExtensionTest {};

TEST_F(StoredMapTest, TheThreeFormsDescribeTheExtensionsBuffer) {
    ExtensionModule* c = Module(ExtensionPath("TestExtension.so"));
    TExternalComponentRecord* full = CRecord(c, kTestComponent);
    // The resource ID selects the stored map, so it is set before the first GetParamMap(), whose
    // result the record then keeps.
    full->SetResourceID(128);
    TExternalComponentRecord* plain = CRecord(c, kPlainComponent);
    plain->SetResourceID(129);
    TCOMComponentRecord* com = ComRecord(Module(ExtensionPath("TestComExtension.so")), kComClass);
    com->SetResourceID(1);
    std::unique_ptr<TComponentInstance> object(com->CreateInstance());  // loads the library

    const TParamMap* pMap = full->GetParamMap();
    EXPECT_EQ(full->GetParamMap(), pMap) << "kept";
    const TParamMap* shortMap = plain->GetParamMap();
    const TParamMap* libraryMap = com->GetParamMap();
    // One entry for each of the 17 members listed in offsets below, in the same order.
    ASSERT_EQ(pMap->Count(), 17);
    EXPECT_EQ(CodesOf(*shortMap), CodesOf(*pMap));
    EXPECT_EQ(CodesOf(*libraryMap), CodesOf(*pMap));
    // The short form has no place for flags, so only codes can be compared with the full form.
    EXPECT_EQ(shortMap->At(1).flags, 0u);

    const std::vector<int32_t> offsets = {
        offsetof(TestParamValues, lng),       offsetof(TestParamValues, shrt),
        offsetof(TestParamValues, fix),       offsetof(TestParamValues, fix16),
        offsetof(TestParamValues, v2),        offsetof(TestParamValues, v3),
        offsetof(TestParamValues, direction), offsetof(TestParamValues, colour),
        offsetof(TestParamValues, rotation),  offsetof(TestParamValues, ctext),
        offsetof(TestParamValues, stext),     offsetof(TestParamValues, flag),
        offsetof(TestParamValues, cstring),   offsetof(TestParamValues, list),
        offsetof(TestParamValues, imageMap),  offsetof(TestParamValues, movieMap),
        offsetof(TestParamValues, opaque),
    };
    for (const TParamMap* map : {pMap, shortMap, libraryMap}) {
        EXPECT_EQ(OffsetsOf(*map), offsets);
        // The computed size has no padding at its end, so equality with sizeof also means that the
        // structure has none.
        EXPECT_EQ(GetParamDataSize(map), static_cast<int32_t>(sizeof(TestParamValues)));
    }
    EXPECT_STREQ(pMap->At(8).name, "Colour");
    EXPECT_EQ(pMap->At(8).flags, kParamAnimatable);
    EXPECT_STREQ(libraryMap->At(1).name, "Count");
    EXPECT_EQ(libraryMap->At(1).maximum, 100);
    EXPECT_EQ(libraryMap->At(3).minimum, INT32_MIN) << "the default range";
}

TEST_F(StoredMapTest, AComponentWithoutMapGetsAnEmptyOne) {
    TExternalComponentRecord* record =
        CRecord(Module(ExtensionPath("TestExtension.so")), kTestComponent);
    // No map is found under this ID, and the record answers with an empty map, so callers can
    // iterate without testing for null.
    record->SetResourceID(700);
    EXPECT_EQ(record->GetParamMap()->Count(), 0);
    TCOMComponentRecord* com = ComRecord(Module(ExtensionPath("TestComExtension.so")), kComClass);
    com->SetResourceID(2);
    std::unique_ptr<TComponentInstance> object(com->CreateInstance());
    EXPECT_EQ(com->GetParamMap()->Count(), 0);
    // Read directly, the missing map with ID 2 is a failure; GetParamMap() above gives an empty
    // map for the same ID.
    auto failure = FailureOf([] { ReadDLLParamMap(2); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailNullObject);
}

}  // namespace
