/*
 * Turns the general failure the cache raises for an icon it cannot load into 0, and raises other
 * failures again outside the catch.
 */
#include "platform/icons/IconHooks.h"

#include "foundation/failure/Failure.h"
#include "platform/icons/RIconCache.h"

int32_t AddIconToSharedCache(int16_t iconID, uint32_t variants) {
    int32_t key = 0;
    const std::optional<CaughtFailure> failure =
        CatchFailure([&] { key = GetIconCache()->AddIcon(iconID, variants); });
    if (!failure) return key;
    if (failure->code != kFailGeneral) RaiseFailure(failure->code, failure->message);
    return 0;
}
