#include "components/ModuleComponent.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"

namespace {

constexpr uint32_t kModuleType = 0x4D6F6475;  // 'Modu'
constexpr uint32_t kAnyKind = 0x2A2A2A2A;     // '****'
constexpr int32_t kModuleSize = 450;
constexpr int16_t kDefaultWindowView = 10002;

class BigEndianReader {
public:
    explicit BigEndianReader(const uint8_t* data) : data_(data) {}
    int16_t Short(int32_t at) const { return static_cast<int16_t>(data_[at] << 8 | data_[at + 1]); }
    uint32_t Long(int32_t at) const {
        return static_cast<uint32_t>(data_[at]) << 24 | static_cast<uint32_t>(data_[at + 1]) << 16 |
               static_cast<uint32_t>(data_[at + 2]) << 8 | data_[at + 3];
    }
    // The length-prefixed text of a field of N bytes, at most N - 1 characters.
    template <size_t N>
    void Text(int32_t at, char (&text)[N]) const {
        int32_t length = std::min<int32_t>(data_[at], N - 1);
        RString255 selected;
        selected.AssignBytes(data_ + at + 1, length);
        SelectPlatformText(selected);
        std::strncpy(text, selected.GetBuffer(), N - 1);
        text[N - 1] = 0;
    }

private:
    const uint8_t* data_;
};

}  // namespace

ModuleDescription ReadModuleDescription(int16_t id) {
    std::unique_ptr<RResourceHandle> resource(FailIfNull(GetResource(kModuleType, id)));
    if (resource->size < kModuleSize) RaiseFailure(kFailEndOfFile, 0);
    BigEndianReader in(resource->data);
    ModuleDescription description;
    description.family = in.Long(0);
    description.component = in.Long(4);
    in.Text(8, description.name);
    in.Text(72, description.secondName);
    ModuleFields& fields = description.fields;
    fields.windowView = in.Short(136);
    if (fields.windowView == 0) fields.windowView = kDefaultWindowView;
    fields.menu = in.Short(138);
    fields.toolPalette = in.Short(140);
    fields.preferenceSwitch = in.Short(142);
    fields.preferenceView = in.Short(144);
    fields.preferenceDefaults = in.Short(146);
    fields.windowKind = in.Long(148);
    if (fields.windowKind == kAnyKind) fields.windowKind = description.component;
    in.Text(156, description.version);
    in.Text(188, description.comment);
    fields.backgroundPattern = in.Short(444);
    fields.contextMenu = static_cast<int32_t>(in.Long(446));
    return description;
}
