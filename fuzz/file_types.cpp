// 'FTYP' data read from the fuzzer's bytes. Malformed data fails with -39 (it ends early) or
// -7 (a name too long); every record read has a name of at most 31 characters and
// extension codes of at most three characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/resources/ResourceStream.h"
#include "framework/application/FileTypeResource.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool IsSound(const FileTypeRecord& record) {
    if (record.GetName().GetByteLength() > 31) return false;
    for (int32_t i = 1; i <= record.CountExtensions(); ++i) {
        const uint32_t code = record.GetExtension(i);
        if ((code & 0xFF) != 0 && code != kAnyFileType) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CatchFrame outermost;
    RReadStream stream(data, static_cast<int32_t>(size));
    auto* list = new PointerList;
    Guarded({kFailEndOfFile, kFailStringTooLong}, [&] { ReadFileTypeList(stream, list); });
    for (int32_t i = 1; i <= list->Count(); ++i)
        if (!IsSound(*static_cast<FileTypeRecord*>(list->At(i)))) std::abort();
    FreeFileTypeList(list);
    return 0;
}
