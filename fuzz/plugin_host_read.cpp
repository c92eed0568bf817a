// The host's read path driven by a scripted format plug-in whose every answer (mode, sizes,
// depths, resolutions, image resources, bands, steps and plane maps) comes from the input:
// the host must refuse what does not fit its image and never read outside the plug-in's
// buffer or its own. The plug-in is the real library, loaded for each run.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/utilities/ValueRecords.h"
#include "fuzz/FuzzSupport.h"
#include "images/Image.h"
#include "images/TileCache.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/palette/ScreenPalette.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -108, -207};

TileCache* SharedCache() {
    static TileCache* cache = new TileCache(nullptr, "", 64, 64, 8192);
    return cache;
}

// The plug-in's record, its path in Win32 form.
PlugInRecord& ScriptedRecord() {
    static PlugInRecord* record = [] {
        std::string path = std::string("C:") + VELMORA_PLUGINS_DIR + "/ScriptedFormat.so";
        std::replace(path.begin(), path.end(), '/', '\\');
        static const uint8_t pimi[] = {0};
        return new PlugInRecord(path.c_str(), "Scripted", "", FourCharCode("8BIF"), 1, pimi,
                                sizeof pimi, true);
    }();
    return *record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int descriptor = [] {
        InitScreenGraphics();
        return memfd_create("plugin_host_read", 0);
    }();
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0 ||
        pwrite(descriptor, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    PlugInRecord& record = ScriptedRecord();
    *record.GetPrivateData() = 0;
    auto image = std::make_unique<TImage>();
    Guarded(kExpected, [&] {
        RunFormatReadPlugIn(record, *image, SharedCache(), {descriptor, "C:\\input.scr"}, {});
    });
    return 0;
}
