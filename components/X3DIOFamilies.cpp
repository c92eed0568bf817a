/*
 * Registers the 3D importer and exporter families by giving the registry, for each, a name read
 * from the string resources, a family code and two factories, one for the entry table and one for
 * the component instance.
 */
#include "components/X3DIOFamilies.h"

#include "components/ComponentRegistry.h"
#include "components/X3DIOComponents.h"
#include "foundation/resources/ResourceStrings.h"

namespace {

constexpr int16_t kFamilyNames = 5110;
constexpr int32_t kImporterName = 9;
constexpr int32_t kExporterName = 10;

RString255 FamilyName(int32_t index) {
    RString255 name;
    ReadResourceString(name, kFamilyNames, index);
    return name;
}

TComponentInstance* NewImporter() {
    return new TX3DIOImporter;
}

TComponentInstance* NewExporter() {
    return new TX3DIOExporter;
}

}  // namespace

void RegisterX3DIOFamilies(TComponentRegistry& registry) {
    // The name is a temporary that lives until the RegisterFamily call ends, so its buffer is
    // valid only during the call.
    registry.RegisterFamily(FamilyName(kImporterName).GetBuffer(), kX3DImporterFamily,
                            NewX3DIOImporterEntries, NewImporter, kNoDefaultComponent, nullptr);
    registry.RegisterFamily(FamilyName(kExporterName).GetBuffer(), kX3DExporterFamily,
                            NewX3DIOExporterEntries, NewExporter, kNoDefaultComponent, nullptr);
}
