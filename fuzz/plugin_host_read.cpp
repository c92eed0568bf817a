// The host's runners driven by a scripted plug-in whose every answer (mode, sizes, depths,
// resolutions, image resources, bands, steps, plane maps and the bands an export asks for)
// comes from the input: the host must refuse what does not fit its image and never read
// or write outside the plug-in's buffer or its own. The first byte picks the format read,
// the acquire or the export (and the exported image's depth); the plug-in reads the rest.
// It is the real library, loaded for each run.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/utilities/ValueRecords.h"
#include "fuzz/FuzzSupport.h"
#include "images/Image.h"
#include "images/TileCache.h"
#include "images/plugins/AcquireRunner.h"
#include "images/plugins/ExportRunner.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/palette/ScreenPalette.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -108, -207};

TileCache* SharedCache() {
    static TileCache* cache = new TileCache(nullptr, "", 64, 64, 8192);
    return cache;
}

// Entry 1 reads, 2 acquires, 3 exports; the path in Win32 form.
PlugInRecord& ScriptedRecord(int16_t entry) {
    static PlugInRecord* records[3] = {};
    const uint32_t kinds[3] = {FourCharCode("8BIF"), FourCharCode("8BAM"), FourCharCode("8BEM")};
    if (records[entry - 1] == nullptr) {
        std::string path = std::string("C:") + VELMORA_PLUGINS_DIR + "/ScriptedFormat.so";
        std::replace(path.begin(), path.end(), '/', '\\');
        static const uint8_t pimi[] = {0};
        records[entry - 1] = new PlugInRecord(path.c_str(), "Scripted", "", kinds[entry - 1], entry,
                                              pimi, sizeof pimi, true);
    }
    return *records[entry - 1];
}

// Images of 32, 8 and 1 bits to export, their pixels set once.
TImage& ExportedImage(int index) {
    static TImage* images[3] = {};
    const int16_t depths[3] = {32, 8, 1};
    if (images[index] == nullptr) {
        images[index] = new TImage;
        images[index]->Setup(SharedCache(), 20, 10, RGB16{}, depths[index], 1);
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 20; ++x) {
                images[index]->MoveCursor(x, y);
                images[index]->WritePixel32(static_cast<uint32_t>(x * 13 + y * 7) * 0x01010101u);
            }
    }
    return *images[index];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int descriptor = [] {
        InitScreenGraphics();
        const int made = memfd_create("plugin_host_read", 0);
        static char path[64];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", made);
        ::setenv("VELMORA_SCRIPTED_INPUT", path, 1);
        return made;
    }();
    if (size == 0) return 0;
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0 ||
        pwrite(descriptor, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1))
        std::abort();
    const int16_t entry = static_cast<int16_t>(data[0] % 3 + 1);
    PlugInRecord& record = ScriptedRecord(entry);
    *record.GetPrivateData() = 0;
    auto image = std::make_unique<TImage>();
    PlugInDocument document;
    Guarded(kExpected, [&] {
        if (entry == 1)
            RunFormatReadPlugIn(record, *image, SharedCache(), {descriptor, "C:\\input.scr"}, {});
        else if (entry == 2)
            RunAcquirePlugIn(record, *image, SharedCache(), document, {});
        else
            RunExportPlugIn(record, ExportedImage(data[0] / 3 % 3), document, {});
    });
    return 0;
}
