/*
 * Gives tests a running image application with plug-ins, a frame window and documents bound to
 * files in the test's folder. SetUp installs the plug-ins and the document support, starts the
 * application and then builds the frame; the helpers that look up formats go through that
 * application, so they work only after SetUp. Documents are held in one list that TearDown
 * empties. Work that a document queues on the application waits until RunQueued performs it, while
 * BitmapBytes and WriteFile can supply the files that OpenDocument reads.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/files/FileTypes.h"
#include "foundation/threads/CoThreads.h"
#include "images/Image.h"
#include "images/documents/ImageDocument.h"
#include "images/documents/ImageDocumentUnit.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/toolbox/ShellWindows.h"
#include "tests/images/app/ImageApplicationTestSupport.h"
#include "winsys/api/WinUser.h"

namespace image_document_test {

// The bytes of a 24-bit bottom-up bitmap file whose pixel (x, y) is colour(x, y),
// 0x00RRGGBB.
template <typename Colour>
std::vector<uint8_t> BitmapBytes(int32_t width, int32_t height, Colour colour) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
    // 16, a width of 4 needs 12 and takes 12.
    const int32_t rowBytes = (width * 3 + 3) & ~3;
    const uint32_t pixels = static_cast<uint32_t>(rowBytes * height);
    std::vector<uint8_t> bytes;
    // Writes the low bytes of the value first, as the format's little-endian fields need. A colour
    // 0xRRGGBB put with a count of 3 therefore comes out as blue, green, red, the order of a
    // 24-bit pixel.
    auto put = [&](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put('B' | 'M' << 8, 2);
    // The file size: 14 bytes of file header, 40 of info header, then the pixels. A 4 x 3 image
    // has 36 pixel bytes and a size of 90.
    put(54 + pixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    // A positive height marks the rows as bottom-up, so the loop below has to start from the last
    // row.
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) put(colour(x, y), 3);
        for (int32_t pad = width * 3; pad < rowBytes; ++pad) bytes.push_back(0);
    }
    return bytes;
}

// Multiples of 20 and 30 wrap at 256, so x = 13 gives red 4, but red repeats only after 64 columns
// and green after 128 rows. Within that size no two pixels share a colour.
inline uint32_t Gradient(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x * 20 & 0xFF) << 16 | static_cast<uint32_t>(y * 30 & 0xFF) << 8 |
           0x40;
}

// The image application started with the BMP, PNG and invert plug-ins and the image
// documents installed; documents read and written through files of the test's folder.
class ImageDocumentTest : public image_app_test::ImageApplicationTest {
protected:
    void SetUp() override {
        ImageApplicationTest::SetUp();
        InstallBuiltIn("BmpFormat.so");
        InstallBuiltIn("PngFormat.so");
        InstallBuiltIn("InvertFilter.so");
        InstallBuiltIn("RecordingFormat.so");
        ::unsetenv("VELMORA_RECORDING_SCRIPT");
        InstallImageDocuments();
        application_ = &StartApplication();
        MakeFrame();
    }
    void TearDown() override {
        // Windows are counted from 1, and the loop takes the first until none is left, so deleting
        // a window must also take it off its document.
        for (TImageDocument* document : documents_) {
            // A document leaves its windows to their owner; here that is the test.
            while (document->CountWindows() > 0) delete document->GetWindowAt(1);
            delete document;
        }
        documents_.clear();
        ShutdownCoThreads();
        // The shell's handles are cleared before the frame is destroyed, so that they do not go on
        // naming a dead window.
        SetShellWindows(nullptr, nullptr);
        DestroyWindow(frame_);
        ::unsetenv("VELMORA_RECORDING_SCRIPT");
        ImageApplicationTest::TearDown();
    }

    // Document windows live in a frame's client window.
    void MakeFrame() {
        WNDCLASSA frameClass{};
        // The client is looked up for each message because the frame already receives messages
        // while it is being created, before the client exists.
        frameClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            return DefFrameProcA(window, GetMDIClientWindow(), message, wParam, lParam);
        };
        frameClass.lpszClassName = "ImageTestFrame";
        RegisterClassA(&frameClass);
        frame_ = CreateWindowExA(0, "ImageTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        // No window menu, and child windows numbered from 100. MDICLIENT expects this structure as
        // its creation parameter.
        CLIENTCREATESTRUCT create{nullptr, 100};
        HWND client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 780,
                                      540, frame_, nullptr, nullptr, &create);
        SetShellWindows(frame_, client);
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened reads as an empty vector, just like an empty file.
    std::vector<uint8_t> ReadFile(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The caller owns the new object: Format deletes its own, MakeDocument passes it to the
    // document.
    RFileSpec* Spec(const std::string& name) {
        auto* file = new RWinFileSpec;
        file->SetPath(Win(name).c_str(), false);
        return file;
    }
    PlugInRecord* Format(const char* extension) {
        std::unique_ptr<RFileSpec> file(Spec(std::string("x.") + extension));
        return application_->FindFormatByExtension(*file);
    }
    static uint32_t TypeOf(const PlugInRecord& format) {
        FileTypeRecord record;
        format.FillFileTypeRecord(record, true);
        return record.GetTypeCode();
    }
    // The list counts from 1. Names must match exactly, and null is returned when none does.
    PlugInRecord* Filter(const char* name) {
        PointerList& filters = application_->GetFilterPlugIns();
        for (int32_t i = 1; i <= filters.Count(); ++i) {
            auto* filter = static_cast<PlugInRecord*>(filters.At(i));
            if (std::string(filter->GetName().GetBuffer()) == name) return filter;
        }
        return nullptr;
    }
    // The recording plug-in answers the selector with the result.
    static void FailSelector(int selector, int result) {
        // Selector 3 with result -1 gives "fail=3:-1". A second call replaces the first, and the
        // setting lasts until TearDown.
        const std::string script =
            "fail=" + std::to_string(selector) + ":" + std::to_string(result);
        ::setenv("VELMORA_RECORDING_SCRIPT", script.c_str(), 1);
    }
    // A document of the file through its format, kept until the test ends; direct runs
    // every operation on the caller's thread.
    TImageDocument& MakeDocument(const std::string& name, bool direct = true) {
        // The text after the last dot, so "picture.bmp" gives "bmp"; a name without a dot is taken
        // whole.
        const std::string extension = name.substr(name.rfind('.') + 1);
        auto* document = new TImageDocument(Spec(name), Format(extension.c_str()), false);
        documents_.push_back(document);
        document->SetOpenDirectly(direct);
        document->SetSaveDirectly(direct);
        document->SetFilterDirectly(direct);
        return *document;
    }
    TImageDocument& OpenDocument(const std::string& name, bool direct = true) {
        TImageDocument& document = MakeDocument(name, direct);
        const std::string extension = name.substr(name.rfind('.') + 1);
        // The format is dereferenced here, so the extension must belong to an installed plug-in.
        document.ReadDocument(TypeOf(*Format(extension.c_str())), 0);
        return document;
    }
    // Forgets a document that closed itself.
    void Forget(TImageDocument* document) { std::erase(documents_, document); }
    // Performs the commands the application queued, in order (their handler frees them);
    // other items, such as menu set-ups, are dropped.
    void RunQueued() {
        // An item leaves the queue before it runs, so commands that it queues itself are added
        // behind the others and performed by this same loop.
        while (!application_->queued.empty()) {
            RCommandBase* item = application_->queued.front();
            application_->queued.erase(application_->queued.begin());
            if (dynamic_cast<RCommand*>(item) != nullptr)
                item->Process();
            else
                delete item;
        }
    }
    // An image of the depth on the application's cache, the document's from now on.
    TImage& GiveImage(TImageDocument& document, int16_t depth, int32_t width = 8,
                      int32_t height = 6) {
        auto* image = new TImage;
        image->Setup(application_->GetTileCache(), width, height, RGB16{0xFFFF, 0xFFFF, 0xFFFF},
                     depth, 1);
        document.SetImage(image);
        // No file was read into this document, so the image has to be marked valid by hand.
        document.SetImageValid(true);
        return *image;
    }
    // The mask drops the top byte, so results compare directly with 0xRRGGBB values.
    static uint32_t PixelAt(TImage& image, int32_t x, int32_t y) {
        image.MoveCursorForRead(x, y);
        return image.ReadPixel32() & 0xFFFFFF;
    }

    image_app_test::TestImageApplication* application_ = nullptr;
    // TearDown deletes whatever is still listed. A document that has deleted itself must be taken
    // out with Forget first, or it would be deleted twice.
    std::vector<TImageDocument*> documents_;
    HWND frame_ = nullptr;
};

}  // namespace image_document_test
