/*
 * Checks that the video libraries load by name with their entries, that the registry leads to the
 * class id the AVI library accepts, that class id text is parsed strictly, and that DrawDib
 * stretches a frame. The fixture tests work on shared state: InstallVideoLibraries,
 * SetRegistryValue and RemoveRegistryKey change it, and ResetWinsys puts the starting set back.
 * Bound reduces a library to one number, so the tests can tell a missing library from a missing
 * entry.
 */
#include "tests/support/winsys/GdiTestSupport.h"
#include "tests/winsys/video/VideoTestSupport.h"
#include "winsys/api/WinRegistry.h"
#include "winsys/control/RegistryControl.h"
#include "winsys/control/VideoLibraries.h"

namespace {

// The tests below count these 23 names as a whole, so adding one also changes the 23 and 22 they
// expect.
const char* const kAviFileEntries[] = {"AVIFileInit",
                                       "AVIFileExit",
                                       "AVIFileRelease",
                                       "AVISaveOptionsFree",
                                       "AVISaveOptions",
                                       "AVIFileInfoA",
                                       "AVIFileOpenA",
                                       "AVISaveVA",
                                       "AVIFileGetStream",
                                       "AVIStreamRelease",
                                       "AVIStreamStart",
                                       "AVIStreamLength",
                                       "AVIStreamTimeToSample",
                                       "AVIStreamGetFrame",
                                       "AVIStreamReadFormat",
                                       "AVIStreamInfoA",
                                       "AVIStreamGetFrameOpen",
                                       "AVIStreamSampleToTime",
                                       "AVIFileCreateStreamA",
                                       "AVIStreamSetFormat",
                                       "AVIMakeCompressedStream",
                                       "AVIStreamWrite",
                                       "AVIStreamRead"};
const char* const kVideoEntries[] = {"DrawDibSetPalette", "DrawDibOpen", "DrawDibDraw",  "ICOpen",
                                     "ICImageCompress",   "ICClose",     "ICSendMessage"};

// Gives -1 when the library does not load, which keeps that case apart from 0, a library with none
// of the names. Each lookup adds 0 or 1, and the module is released again so that the count holds
// no reference.
int Bound(const char* library, const char* const* entries, size_t count) {
    HMODULE module = LoadLibraryA(library);
    if (module == nullptr) return -1;
    int bound = 0;
    for (size_t i = 0; i < count; ++i) bound += GetProcAddress(module, entries[i]) != nullptr;
    FreeLibrary(module);
    return bound;
}

TEST_F(WinsysTest, TheVideoLibrariesAreThereFromTheStart) {
    EXPECT_EQ(Bound("AVIFIL32.DLL", kAviFileEntries, std::size(kAviFileEntries)), 23);
    EXPECT_EQ(Bound("msvfw32", kVideoEntries, std::size(kVideoEntries)), 7);
    EXPECT_EQ(LoadLibraryA("KV32S32.DLL"), nullptr);
    HMODULE module = LoadLibraryA("AVIFIL32.DLL");
    auto length = reinterpret_cast<LONG (*)(PAVISTREAM)>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "AVIStreamLength")));
    EXPECT_EQ(length(nullptr), -1);
    FreeLibrary(module);
}

TEST_F(WinsysTest, TestsCanTakeALibraryOrAnEntryAway) {
    InstallVideoLibraries("MSVFW32.DLL");
    EXPECT_EQ(LoadLibraryA("MSVFW32.DLL"), nullptr);
    EXPECT_EQ(Bound("AVIFIL32.DLL", kAviFileEntries, std::size(kAviFileEntries)), 23);
    // Each call starts from the full set and leaves out just the named item: the library dropped
    // above is back, now with 7 - 1 = 6 entries.
    InstallVideoLibraries("ICOpen");
    EXPECT_EQ(Bound("MSVFW32.DLL", kVideoEntries, std::size(kVideoEntries)), 6);
    InstallVideoLibraries("AVIStreamRead");
    EXPECT_EQ(Bound("AVIFIL32.DLL", kAviFileEntries, std::size(kAviFileEntries)), 22);
    EXPECT_EQ(Bound("MSVFW32.DLL", kVideoEntries, std::size(kVideoEntries)), 7);
    // A library loaded before keeps answering.
    HMODULE loaded = LoadLibraryA("AVIFIL32.DLL");
    InstallVideoLibraries("AVIFIL32.DLL");
    EXPECT_NE(GetProcAddress(loaded, "AVIFileInit"), nullptr);
    EXPECT_EQ(LoadLibraryA("AVIFIL32.DLL"), nullptr);
    FreeLibrary(loaded);
    ResetWinsys();
    EXPECT_EQ(Bound("AVIFIL32.DLL", kAviFileEntries, std::size(kAviFileEntries)), 23);
}

TEST_F(WinsysTest, TheRegistryNamesTheAviHandlerClass) {
    HKEY avifile = nullptr, extensions = nullptr, avi = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_CLASSES_ROOT, "avifile", &avifile), LONG(ERROR_SUCCESS));
    ASSERT_EQ(RegOpenKeyA(avifile, "EXTENSIONS", &extensions), LONG(ERROR_SUCCESS));
    ASSERT_EQ(RegOpenKeyA(extensions, "AVI", &avi), LONG(ERROR_SUCCESS));
    char text[256];
    LONG size = sizeof text;
    ASSERT_EQ(RegQueryValueA(avi, nullptr, text, &size), LONG(ERROR_SUCCESS));
    // The size counts the terminator: 38 characters of braced class id plus one.
    EXPECT_EQ(size, 39);
    std::u16string wide(text, text + std::strlen(text));
    CLSID handler{};
    ASSERT_EQ(CLSIDFromString(wide.c_str(), &handler), S_OK);
    // The handler the registry names is the one the library takes.
    PAVIFILE file = nullptr;
    EXPECT_EQ(AVIFileOpenA(&file, "C:\\no\\such.avi", OF_READ, &handler), AVIERR_FILEOPEN);
    // One flipped bit makes an id that is not registered. The path is the same missing file, so
    // the changed error shows that the class is checked before the file.
    handler.Data1 ^= 1;
    EXPECT_EQ(AVIFileOpenA(&file, "C:\\no\\such.avi", OF_READ, &handler), REGDB_E_CLASSNOTREG);

    // size goes in as the buffer's capacity and comes out as the length needed, here 39 although
    // the call fails, so it has to be set again before a query that relies on it.
    size = 10;
    EXPECT_EQ(RegQueryValueA(extensions, "avi", text, &size), LONG(ERROR_MORE_DATA));
    EXPECT_EQ(size, 39);
    // Without a buffer the call just reports the length, and a capacity of 0 is no error.
    size = 0;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "avifile\\Extensions\\AVI", nullptr, &size),
              LONG(ERROR_SUCCESS));
    EXPECT_EQ(size, 39);
    size = sizeof text;
    EXPECT_EQ(RegQueryValueA(avifile, nullptr, text, &size), LONG(ERROR_SUCCESS));
    EXPECT_STREQ(text, "");
    for (HKEY key : {avi, extensions, avifile}) EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));
    // avi still holds the value of the closed handle, so a second close and a query must both be
    // refused.
    EXPECT_EQ(RegCloseKey(avi), LONG(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegQueryValueA(avi, nullptr, text, &size), LONG(ERROR_INVALID_HANDLE));

    RemoveRegistryKey(HKEY_CLASSES_ROOT, "avifile\\Extensions");
    EXPECT_EQ(RegOpenKeyA(HKEY_CLASSES_ROOT, "avifile\\Extensions\\AVI", &avi),
              LONG(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(avi, nullptr);
    // Setting the value also brings back the keys on its path that were removed above.
    SetRegistryValue(HKEY_CLASSES_ROOT, "avifile\\Extensions\\AVI", "not a class");
    size = sizeof text;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "avifile\\Extensions\\AVI", text, &size),
              LONG(ERROR_SUCCESS));
    EXPECT_STREQ(text, "not a class");
    ResetWinsys();
    size = sizeof text;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "avifile\\Extensions\\AVI", text, &size),
              LONG(ERROR_SUCCESS));
    EXPECT_EQ(size, 39);
}

TEST(ClassIdTextTest, OnlyTheBracedFormIsAClass) {
    CLSID id{};
    ASSERT_EQ(CLSIDFromString(u"{01234567-89ab-CDEF-0011-223344556677}", &id), S_OK);
    EXPECT_EQ(id.Data1, 0x01234567u);
    EXPECT_EQ(id.Data2, 0x89AB);
    EXPECT_EQ(id.Data3, 0xCDEF);
    const uint8_t tail[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    EXPECT_EQ(std::memcmp(id.Data4, tail, 8), 0);
    // In order: empty text, no braces, one digit short, a trailing character, a dash one place
    // late at the right total length, and a digit that is not hexadecimal.
    for (const char16_t* text :
         {u"", u"01234567-89ab-CDEF-0011-223344556677", u"{01234567-89ab-CDEF-0011-22334455667}",
          u"{01234567-89ab-CDEF-0011-223344556677}x", u"{01234567-89ab-CDEF-00112-23344556677}",
          u"{0123456g-89ab-CDEF-0011-223344556677}"}) {
        EXPECT_EQ(CLSIDFromString(text, &id), CO_E_CLASSSTRING);
        // A rejected text must clear the id, which still holds the parsed value when the loop
        // starts.
        EXPECT_EQ(id.Data1, 0u);
    }
    EXPECT_EQ(CLSIDFromString(nullptr, &id), CO_E_CLASSSTRING);
}

TEST_F(WinsysTest, DrawDibStretchesTheWholeFrame) {
    Canvas canvas(8, 4);
    HDRAWDIB drawDib = DrawDibOpen();
    ASSERT_NE(drawDib, nullptr);
    EXPECT_TRUE(DrawDibSetPalette(drawDib, nullptr));
    // A 2 x 1 frame of 24 bits, bits after the header: blue then red.
    std::vector<uint8_t> frame = FrameFormat(2, 1, 24);
    // The pixels take 2 * 3 = 6 bytes in blue, green, red order; the last two zeros pad the row to
    // a multiple of four.
    for (uint8_t byte : {0xFF, 0, 0, 0, 0, 0xFF, 0, 0}) frame.push_back(byte);
    // Taken after the last push_back, since growing the vector may move its storage.
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(frame.data());
    // With null for the bits they are read from behind the header, and -1 for the source width and
    // height means the whole frame. Each pixel becomes 8 / 2 = 4 columns wide, so blue covers 0 to
    // 3 and red 4 to 7.
    ASSERT_TRUE(DrawDibDraw(drawDib, canvas.dc(), 0, 0, 8, 4, header, nullptr, 0, 0, -1, -1, 0));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(4, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(7, 3), RGB(255, 0, 0));
    header->biBitCount = 7;
    EXPECT_FALSE(
        DrawDibDraw(drawDib, canvas.dc(), 0, 0, 8, 4, header, nullptr, 0, 0, -1, -1, DDF_SAME_HDC));
    EXPECT_TRUE(DrawDibClose(drawDib));
    EXPECT_FALSE(DrawDibSetPalette(drawDib, nullptr));
}

}  // namespace
