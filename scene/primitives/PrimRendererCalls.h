#pragma once

#include "components/ComponentCodes.h"
#include "components/ComponentInstance.h"
#include "foundation/failure/Failure.h"
#include "scene/primitives/PrimitiveEntryTables.h"

// Calls the primitive renderer's C entry of the field as call(entry, data); 1637 when there
// is no renderer, it has no C table or it left the entry out.
template <typename Proc, typename Call>
void CallPrimRenderer(TComponentInstance* renderer, KVEntry TPrimRendererEntries::*field,
                      Call&& call) {
    auto* table =
        renderer != nullptr ? dynamic_cast<TPrimRendererEntries*>(renderer->GetEntries()) : nullptr;
    if (table == nullptr || !IsBoundEntry(table->*field)) return RaiseFailure(kFailMissingEntry, 0);
    auto entry = reinterpret_cast<Proc>(table->*field);
    CallExtension(renderer, [&] { call(entry, renderer->GetData()); });
}
