/*
 * Creates primitive components, fresh for the registry or cloned from an existing one by mode.
 */
#include "scene/primitives/PrimComponent.h"

#include "scene/links/FamilyEntries.h"

TAnimParamComponent* TPrimComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TPrimComponent>(this, mode);
}

TComponentInstance* NewPrimComponent() {
    return new TPrimComponent;
}
