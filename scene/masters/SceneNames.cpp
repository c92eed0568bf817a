/*
 * Builds a scene's default names from resource text, followed by a counter's number except for the
 * root group.
 */
#include "scene/masters/SceneNames.h"

#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"

namespace {

constexpr int16_t kSceneObjectNames = 8001;
constexpr int32_t kUniverseItem = 1;

}  // namespace

void TSceneCounters::MakeName(RString& name, int32_t item, int32_t& counter) {
    // Raised before use: a counter at 4 gives 5, a fresh one gives 1.
    ++counter;
    ReadResourceString(name, kSceneObjectNames, item);
    RString31 number;
    number.SetLong(counter);
    name.Append(number);
}

void MakeUniverseName(RString& name) {
    ReadResourceString(name, kSceneObjectNames, kUniverseItem);
}
