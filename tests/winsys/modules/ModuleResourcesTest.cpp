/*
 * Checks how resources are found in shared libraries, both in modules loaded as data files and in
 * ones loaded for running. The upper tests go through the Windows-style calls on a real test
 * library, on damaged copies of it and on an open descriptor. Others hand small byte tables
 * straight to ModuleResourceTable::Parse, where each offset can be bent on its own. The last one
 * loads and frees a library through the COM calls.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "winsys/api/WinCom.h"
#include "winsys/api/WinModules.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/modules/ResourceTable.h"

namespace {

const std::string kLibrary = std::string(VELMORA_EXTENSIONS_DIR) + "/TestComExtension.so";

// A file that cannot be opened gives an empty vector and no error, so a caller that cuts or
// patches the bytes must check the size first.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Names the file after the running test, which keeps tests apart; a second call in the same test
// overwrites the first file. It must be called while a test runs, as there is no current test
// otherwise.
std::string WriteScratch(const std::vector<uint8_t>& bytes) {
    std::string path = testing::TempDir() + "module-" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".so";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Stores the lowest byte first, so 0x10000 becomes 00 00 01 00. The four bytes from at onwards
// must already exist.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// "VRS1", one entry of type "AB", id 5, data "xyz".
std::vector<uint8_t> OneEntryTable() {
    // An 8-byte head, one 16-byte entry, "AB" with its NUL, and three data bytes: 30 in all.
    // Offsets count from the start of the table, so the type name lies at 8 + 16 = 24 and the data
    // at 27.
    std::vector<uint8_t> table(8 + 16 + 3 + 3);
    std::memcpy(table.data(), "VRS1", 4);
    Put32(table, 4, 1);
    Put32(table, 8, 24);
    Put32(table, 12, 5);
    Put32(table, 16, 27);
    Put32(table, 20, 3);
    std::memcpy(table.data() + 24, "AB\0xyz", 6);
    return table;
}

class ModuleResourcesTest : public testing::Test {
protected:
    // Runs even when an ASSERT leaves a test early, so modules still loaded then do not carry over
    // into the next test.
    void TearDown() override { ResetWinsys(); }
};

TEST_F(ModuleResourcesTest, DataFileResourcesAreFoundWithoutRunningTheLibrary) {
    HMODULE module = LoadLibraryExA(kLibrary.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // A module loaded as data offers its resources but no functions to call.
    EXPECT_EQ(GetProcAddress(module, "DllGetClassObject"), nullptr);

    HRSRC description = FindResourceA(module, MAKEINTRESOURCEA(1), "comp");
    ASSERT_NE(description, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, description)));
    ASSERT_NE(bytes, nullptr);
    // The text follows a tag of eight characters that has no NUL of its own, hence the explicit
    // length here and the plain string compare from byte 8.
    EXPECT_EQ(std::string(bytes, 8), "tfamtcom");
    EXPECT_STREQ(bytes + 8, "Test COM Component");

    HRSRC guid = FindResourceA(module, MAKEINTRESOURCEA(1), "GUID");
    EXPECT_EQ(SizeofResource(module, guid), 32u);
    EXPECT_EQ(SizeofResource(module, description) > 8, true);

    // The type exists but has no number 2, which gives the name error. An unknown type gives a
    // different error, so a caller can tell the two apart.
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(2), "COMP"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(1), "View"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);

    std::vector<uintptr_t> names;
    auto collect = [](HMODULE, LPCSTR, LPSTR name, LONG_PTR list) -> BOOL {
        // A numbered resource arrives as a small number inside the name pointer, so it is stored
        // as an integer and must not be read as text.
        reinterpret_cast<std::vector<uintptr_t>*>(list)->push_back(
            reinterpret_cast<uintptr_t>(name));
        return TRUE;
    };
    EXPECT_TRUE(EnumResourceNamesA(module, "COMP", collect, reinterpret_cast<LONG_PTR>(&names)));
    EXPECT_EQ(names, std::vector<uintptr_t>{1});

    EXPECT_TRUE(FreeLibrary(module));
    // The handle of a freed module gives nothing back.
    EXPECT_EQ(SizeofResource(module, guid), 0u);
    EXPECT_EQ(LoadResource(module, guid), nullptr);
}

TEST_F(ModuleResourcesTest, LoadedLibraryResourcesComeFromItsFile) {
    HMODULE module = LoadLibraryA(kLibrary.c_str());
    ASSERT_NE(module, nullptr);
    HRSRC data = FindResourceA(module, MAKEINTRESOURCEA(1), "Cmpp");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(SizeofResource(module, data), 2u);
    EXPECT_EQ(static_cast<uint8_t*>(LockResource(LoadResource(module, data)))[0], 0xCA);
    // A handle of one module is not taken by another.
    HMODULE other = LoadLibraryExA(kLibrary.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Both modules come from the same file, yet the resource handle stays tied to the one it was
    // found in.
    EXPECT_EQ(SizeofResource(other, data), 0u);
    FreeLibrary(other);
    FreeLibrary(module);
}

TEST_F(ModuleResourcesTest, MalformedFilesAreRefused) {
    std::vector<uint8_t> library = ReadBytes(kLibrary);
    // The cases below take the first 40 bytes and overwrite four bytes at 0x28, so a library that
    // was missing or tiny must stop the test here.
    ASSERT_GT(library.size(), 64u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> farSections = library;
    // In a 64-bit ELF header, 0x28 is where the offset of the section headers is kept. The new
    // value points far beyond the file.
    Put32(farSections, 0x28, 0x7FFFFFF0);
    std::vector<Case> cases = {
        {"not ELF", {'n', 'o', 't', ' ', 'E', 'L', 'F'}},
        {"cut short", std::vector<uint8_t>(library.begin(), library.begin() + 40)},
        {"section headers past the end", farSections},
    };
    for (const Case& test : cases) {
        std::string path = WriteScratch(test.bytes);
        EXPECT_EQ(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr)
            << test.what;
        EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT) << test.what;
    }
    EXPECT_EQ(LoadLibraryExA("/no/such/library.so", nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The module comes from the descriptor, not the name: the file read is the one the caller
// opened and checked, even when another file has taken its name since.
TEST_F(ModuleResourcesTest, DataFileIsReadFromAnOpenDescriptor) {
    std::vector<uint8_t> library = ReadBytes(kLibrary);
    const std::string path = WriteScratch(library);
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    { std::ofstream(path + ".new", std::ios::binary) << "not ELF"; }
    // Renaming changes which file the path leads to, while the open descriptor keeps the old one.
    // From here on the path gives "not ELF" and the descriptor the library.
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    const auto size = static_cast<int64_t>(library.size());

    HMODULE module = LoadDataLibraryFromDescriptor(descriptor, size, path.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), "comp"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "DllGetClassObject"), nullptr);
    FreeLibrary(module);
    // Loading by path fails now, which proves that the module above cannot have come from the
    // name.
    EXPECT_EQ(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);

    // A file shorter than the size given, or no descriptor, loads nothing.
    ASSERT_EQ(::lseek(descriptor, 0, SEEK_SET), 0);
    // The rewind above makes sure the read falls short because of the one extra byte asked for,
    // not because of where the descriptor stood.
    EXPECT_EQ(LoadDataLibraryFromDescriptor(descriptor, size + 1, path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(LoadDataLibraryFromDescriptor(-1, size, path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ::close(descriptor);
}

// A table of wider entries carries resource names: a named resource is found by its name,
// ignoring case, and by its number.
TEST_F(ModuleResourcesTest, NamedResourcesAreFoundByNameAndNumber) {
    // Entries here take 20 bytes, the last four for the name's offset. That puts the type at 28,
    // the name at 31 and the data at 34, 37 bytes in all.
    std::vector<uint8_t> bytes(8 + 20 + 6 + 3);
    std::memcpy(bytes.data(), "VRS2", 4);
    Put32(bytes, 4, 1);
    Put32(bytes, 8, 28);   // type "AB"
    Put32(bytes, 12, 5);   // number
    Put32(bytes, 16, 34);  // data
    Put32(bytes, 20, 3);
    Put32(bytes, 24, 31);  // name "ab"
    std::memcpy(bytes.data() + 28, "AB\0ab\0xyz", 9);
    std::optional<ModuleResourceTable> table = ModuleResourceTable::Parse(bytes);
    ASSERT_TRUE(table);
    const ModuleResourceTable::Entry* entry = table->FindNamed("AB", "AB");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->size, 3u);
    // The stored "ab" is a mere beginning of "abc", and a partial match does not count.
    EXPECT_EQ(table->FindNamed("AB", "abc"), nullptr);
    // Compares addresses: both lookups must lead to the same entry, not to equal copies.
    EXPECT_EQ(table->Find("AB", 5), entry);
}

TEST_F(ModuleResourcesTest, TableEntriesMustLieInsideTheTable) {
    std::optional<ModuleResourceTable> good = ModuleResourceTable::Parse(OneEntryTable());
    ASSERT_TRUE(good);
    const ModuleResourceTable::Entry* entry = good->Find("ab", 5);
    ASSERT_NE(entry, nullptr);
    // The data has no NUL after it, so its length must come from the entry.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(good->DataOf(*entry)), entry->size), "xyz");

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Each case overwrites one field of the valid 30-byte table. Three entries would need 8 + 48 =
    // 56 bytes; data at 28 with size 3, or at 27 with size 4, ends at 31; 27 + 0xFFFFFFFF wraps to
    // 26 in 32 bits, which would look valid. Offset 29 holds the last byte, with no NUL after it.
    // The top bit turns the id into the offset of a name, and 26 is the NUL that ends "AB", so the
    // name there is empty.
    const Case cases[] = {
        {"more entries than bytes", 4, 3},
        {"name past the end", 8, 30},
        {"id beyond 16 bits", 12, 0x10000},
        {"data past the end", 16, 28},
        {"size past the end", 20, 4},
        {"size that wraps", 20, 0xFFFFFFFF},
        {"name without its NUL", 8, 29},
        {"resource name without its NUL", 12, 0x80000000u | 29},
        {"empty resource name", 12, 0x80000000u | 26},
    };
    for (const Case& test : cases) {
        // Starts from a fresh table, so that the damage of one case cannot hide that of the next.
        std::vector<uint8_t> table = OneEntryTable();
        Put32(table, test.at, test.value);
        EXPECT_FALSE(ModuleResourceTable::Parse(table)) << test.what;
    }
}

TEST_F(ModuleResourcesTest, ComLoadsByWidePathAndFreesUnusedLibraries) {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE means COM was already initialized; the call still counts and needs its own
    // CoUninitialize, hence the two at the end.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    // Widens byte by byte, which is right as long as the path is plain ASCII.
    std::u16string wide(kLibrary.begin(), kLibrary.end());
    HINSTANCE library = CoLoadLibrary(wide.data(), TRUE);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(GetProcAddress(library, "DllGetClassObject"), nullptr);
    CoFreeUnusedLibraries();
    // It made no objects, so it could go: the handle is gone.
    EXPECT_EQ(GetProcAddress(library, "DllGetClassObject"), nullptr);
    // 0xD800 is the first half of a surrogate pair without its second half, so the path is not
    // valid UTF-16 and is refused.
    std::u16string unpaired = u"\xD800x.so";
    EXPECT_EQ(CoLoadLibrary(unpaired.data(), FALSE), nullptr);
    CoUninitialize();
    CoUninitialize();
}

}  // namespace
