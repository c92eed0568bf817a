/*
 * Fills a file type record from one resource string and a single four-byte code, which serves both
 * as type code and as extension.
 */
#include "images/avi/AVIFileType.h"

#include "foundation/files/FileTypes.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"

namespace {

constexpr int16_t kAVITexts = 6150;
constexpr int32_t kAVINameItem = 1;
constexpr uint32_t kAVICode = 0x41564900;

}  // namespace

void SetupAVIFileType(FileTypeRecord& record) {
    RString255 name;
    ReadResourceString(name, kAVITexts, kAVINameItem);
    record.SetName(name.GetBuffer());
    record.SetTypeCode(kAVICode);
    record.AddExtension(kAVICode);
}
