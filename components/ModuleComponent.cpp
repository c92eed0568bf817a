/*
 * Decodes a module's fixed-layout resource into a ModuleDescription. ReadModuleDescription fetches
 * the bytes by resource number and passes them to ParseModuleDescription, which reads each field
 * at a fixed offset and replaces two special values with defaults.
 */
#include "components/ModuleComponent.h"

#include <memory>

#include "components/ResourceReader.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"

namespace {

constexpr uint32_t kModuleType = 0x4D6F6475;  // 'Modu'
constexpr uint32_t kAnyKind = 0x2A2A2A2A;     // '****'
constexpr int32_t kModuleSize = 450;
constexpr int16_t kDefaultWindowView = 10002;

}  // namespace

ModuleDescription ReadModuleDescription(int16_t id) {
    // The handle is owned here, so it is released after parsing and also when parsing fails; the
    // description must therefore hold copies.
    std::unique_ptr<RResourceHandle> resource(FailIfNull(GetResource(kModuleType, id)));
    return ParseModuleDescription(resource->data, resource->size);
}

ModuleDescription ParseModuleDescription(const uint8_t* data, int32_t size) {
    ResourceReader in(data, size);
    // One check covers all the reads below: the last is four bytes at 446, which ends exactly at
    // 450.
    in.Require(kModuleSize);
    ModuleDescription description;
    description.family = in.BigLong(0);
    description.component = in.BigLong(4);
    in.CountedText(8, sizeof description.name, description.name);
    in.CountedText(72, sizeof description.secondName, description.secondName);
    ModuleFields& fields = description.fields;
    fields.windowView = in.BigShort(136);
    if (fields.windowView == 0) fields.windowView = kDefaultWindowView;
    fields.menu = in.BigShort(138);
    fields.toolPalette = in.BigShort(140);
    fields.preferenceSwitch = in.BigShort(142);
    fields.preferenceView = in.BigShort(144);
    fields.preferenceDefaults = in.BigShort(146);
    fields.windowKind = in.BigLong(148);
    // Needs description.component, so the identifier has to be read before this line.
    if (fields.windowKind == kAnyKind) fields.windowKind = description.component;
    in.CountedText(156, sizeof description.version, description.version);
    in.CountedText(188, sizeof description.comment, description.comment);
    fields.backgroundPattern = in.BigShort(444);
    fields.contextMenu = static_cast<int32_t>(in.BigLong(446));
    return description;
}
