/*
 * Registers the link and behaviour families, tying each four-character code to the functions that
 * make its entry tables and instances.
 */
#include "scene/links/LinkFamilies.h"

#include "components/ComponentRegistry.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/links/BehaviourComponent.h"
#include "scene/links/LinkComponent.h"

void RegisterLinkFamily(TComponentRegistry& registry, const char* name) {
    registry.RegisterFamily(name, FourCharCode("link"), NewLinkEntries, NewLinkComponent,
                            FourCharCode("lock"), nullptr);
}

void RegisterBehaviourFamily(TComponentRegistry& registry, const char* name) {
    // Links name 'lock' as their default component; behaviours have none.
    registry.RegisterFamily(name, FourCharCode("treb"), NewBehaviourEntries, NewBehaviourComponent,
                            kNoDefaultComponent, nullptr);
}
