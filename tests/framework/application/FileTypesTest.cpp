/*
 * Checks how file types are read from bytes and how an application chooses among them. The first
 * tests work on codes and byte strings alone, while those on the FileTypes fixture need the
 * program's resource file open and an application object. Failures raised by the code under test
 * are caught and compared by their code. Lists are held by OwnedTypes, except the registered one,
 * which is global and must be released by hand.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/PointerList.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/resources/ResourceStream.h"
#include "framework/application/FileTypeResource.h"
#include "tests/framework/application/ApplicationTestSupport.h"

namespace application_test {
namespace {

using FileTypes = ApplicationTest;

constexpr uint32_t kText = 0x54455854;  // 'TEXT'

// The first character becomes the highest byte, so "TEXT" gives 0x54455854. Going through uint8_t
// keeps a character above 0x7F from being sign-extended over the other bytes. The text needs four
// readable bytes, hence the explicit zeros in calls such as "TXT\0".
uint32_t Code(const char* text) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint8_t>(text[3]);
}

// The destructor releases the list even when a failed ASSERT leaves the test early. At counts from
// 1, like the list.
struct OwnedTypes {
    ~OwnedTypes() { FreeFileTypeList(list); }
    PointerList* list = new PointerList;
    FileTypeRecord* At(int32_t i) const { return static_cast<FileTypeRecord*>(list->At(i)); }
};

// The code of the failure that reading the bytes raised, 0 for none.
int16_t ReadTypes(const std::string& bytes, OwnedTypes& types) {
    RReadStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { ReadFileTypeList(stream, types.list); });
    return failure ? failure->code : 0;
}

// Letters are also raised to upper case ("tif " gives "TIF"), and a blank inside the code stays
// ("A B ").
TEST(FileTypeExtensions, DropTheFourthAndTrailingBlanks) {
    const struct {
        const char* padded;
        const char* extension;
    } cases[] = {
        {"TXT ", "TXT\0"}, {"BM  ", "BM\0\0"}, {"JPG ", "JPG\0"}, {"JPEG", "JPE\0"},
        {"tif ", "TIF\0"}, {"A B ", "A B\0"},  {"****", "***\0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionOfPaddedCode(Code(c.padded)), Code(c.extension)) << c.padded;
}

TEST(FileTypeList, ReadsEveryTypeOrFailsWithItsCode) {
    // Counts are two bytes, high byte first. Each type has a code, a zero-terminated name, a
    // counted list that is passed over ("skip") and a counted list of extensions. The explicit
    // string lengths keep the zero bytes, at which a plain literal would end.
    const std::string twoTypes = std::string("\0\2", 2) + "TEXT" + "Text" + '\0' +
                                 std::string("\0\1", 2) + "skip" + std::string("\0\2", 2) + "TXT " +
                                 "ASC " + "PICT" + '\0' + std::string("\0\0\0\1", 4) + "****";
    OwnedTypes types;
    ASSERT_EQ(ReadTypes(twoTypes, types), 0);
    ASSERT_EQ(types.list->Count(), 2);
    EXPECT_EQ(types.At(1)->GetTypeCode(), kText);
    EXPECT_STREQ(types.At(1)->GetName().GetBuffer(), "Text");
    EXPECT_EQ(types.At(1)->GetExtension(2), Code("ASC\0"));
    EXPECT_STREQ(types.At(2)->GetName().GetBuffer(), "");
    EXPECT_TRUE(types.At(2)->HasExtension(kAnyFileType));

    // The longest name accepted has 31 characters; 32 and 33 both fail. The four zero bytes after
    // these names are two empty lists.
    const std::string name31(31, 'n');
    const struct {
        std::string bytes;
        int16_t failure;
    } cases[] = {
        {"", kFailEndOfFile},
        {twoTypes.substr(0, twoTypes.size() - 1), kFailEndOfFile},
        {std::string("\0\1", 2) + "TEXT" + "no end", kFailEndOfFile},
        {std::string("\0\1", 2) + "TEXT" + name31 + '\0' + std::string(4, '\0'), 0},
        {std::string("\0\1", 2) + "TEXT" + name31 + "n" + '\0' + std::string(4, '\0'),
         kFailStringTooLong},
        {std::string("\0\1", 2) + "TEXT" + name31 + "nn" + '\0' + std::string(4, '\0'),
         kFailStringTooLong},
        {std::string("\0\1", 2) + "TEXT" + '\0' + "\xFF\xFF" + "1234", kFailEndOfFile},
    };
    for (const auto& c : cases) {
        OwnedTypes some;
        EXPECT_EQ(ReadTypes(c.bytes, some), c.failure) << c.bytes.size();
    }
}

TEST_F(FileTypes, ProgramOffersTextFilesAndStartsWithAKnownType) {
    FrameApplication application;
    OwnedTypes types;
    uint32_t type = 0;
    application.ChooseFileTypes(20, types.list, &type);
    ASSERT_EQ(types.list->Count(), 1);
    EXPECT_EQ(types.At(1)->GetTypeCode(), kText);
    EXPECT_EQ(types.At(1)->GetExtension(1), Code("TXT\0"));
    EXPECT_EQ(type, kText);

    // A default type that is neither known nor offered gives way to the first offered.
    application.SetDefaultFileType(20, Code("ZZZZ"));
    OwnedTypes again;
    application.ChooseFileTypes(20, again.list, &type);
    EXPECT_EQ(type, kText);

    application.RebuildDocumentFileTypes();
    ASSERT_NE(GetRegisteredFileTypes(), nullptr);
    EXPECT_NE(FindFileTypeByCode(GetRegisteredFileTypes(), kText), nullptr);
    // The registered list outlives the application, so it is freed here and the global pointer
    // cleared, or later code would find a dangling list.
    FreeFileTypeList(GetRegisteredFileTypes());
    SetRegisteredFileTypes(nullptr);

    OwnedTypes none;
    std::optional<CaughtFailure> missing =
        CatchFailure([&] { ReadFileTypeResource(1001, none.list); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code, kFailNullObject);
}

// With an empty offer and an unknown default there is nothing to fall back on, so the choice
// raises a failure.
TEST_F(FileTypes, NoTypeToOfferFailsTheChoice) {
    struct NoTypes : FrameApplication {
        void GetFileTypes(int32_t, PointerList*) override {}
    } application;
    OwnedTypes types;
    uint32_t type = 0;
    application.SetDefaultFileType(20, Code("ZZZZ"));
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { application.ChooseFileTypes(20, types.list, &type); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailStringTooLong);
}

}  // namespace
}  // namespace application_test
