// Plug-in files from outside, read as data files: every 'PIMI' entry of each kind with its
// name resource becomes a record, whose every answer is then asked. No input may raise a
// failure or read outside its resources.

#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/files/FileTypes.h"
#include "fuzz/FuzzSupport.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInScan.h"

namespace {

uint32_t gChecksum = 0;

void AskEverything(const PlugInRecord& record) {
    gChecksum += static_cast<uint32_t>(record.GetInterfaceVersion()) + record.CanRead() +
                 record.CanWrite() + record.WritesGrey() + record.WritesIndexed() +
                 record.WritesRGB() + record.WritesExtraChannels() + record.WritesManyChannels() +
                 record.GetCategory().GetByteLength() + record.GetName().GetByteLength();
    for (int32_t i = 1; i <= record.CountFileTypes(); ++i) {
        uint32_t type = 0, creator = 0;
        if (record.GetFileTypeEntry(i, type, creator)) gChecksum += type ^ creator;
    }
    for (int32_t i = 1; i <= record.CountExtensions(); ++i)
        gChecksum += static_cast<uint32_t>(record.GetExtensionText(i).GetByteLength());
    FileTypeRecord types;
    record.FillFileTypeRecord(types, false);
    gChecksum += types.GetTypeCode() + record.GetDefaultExtension();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputAsFile(data, size);
    for (uint32_t kind :
         {PLUGIN_KIND_ACQUIRE, PLUGIN_KIND_EXPORT, PLUGIN_KIND_FILTER, PLUGIN_KIND_FORMAT}) {
        PointerList list;
        Guarded({}, [&] { ReadPlugInEntries(list, path, kind, "Plug-in: "); });
        for (int32_t i = 1; i <= list.Count(); ++i)
            AskEverything(*static_cast<PlugInRecord*>(list.At(i)));
        DisposePlugInRecords(list);
    }
    return 0;
}
