/*
 * Fetches the translation resource and passes its bytes to the character translation, which the
 * release call frees.
 */
#include "platform/shell/TranslationTables.h"

#include <memory>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/strings/CharTranslation.h"

namespace {

constexpr uint32_t kTranslationType = FourCharCode("TRSL");
constexpr int16_t kTranslationID = 128;

}  // namespace

void LoadTranslationTables() {
    // The handle is deleted on return, whether or not a table was loaded.
    std::unique_ptr<RResourceHandle> tables(GetResource(kTranslationType, kTranslationID));
    if (tables != nullptr) LoadCharTranslation(tables->data, tables->size);
}

void ReleaseTranslationTables() {
    FreeCharTranslation();
}
