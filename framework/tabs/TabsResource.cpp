/*
 * Reads the list of tabs, each a pane template ID and a title, out of a resource. LoadTabsResource
 * finds the resource and wraps it in a stream, and ReadTabsResource checks and decodes the bytes.
 */
#include "framework/tabs/TabsResource.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "framework/views/ViewCodes.h"

namespace {

constexpr uint32_t kTabsType = MakeCode("TABS");
// A pane template ID and a length byte.
constexpr int32_t kSmallestEntry = 3;

}  // namespace

std::vector<TabsResourceEntry> ReadTabsResource(RReadStream& stream) {
    const auto count = static_cast<uint16_t>(stream.ReadBigEndianShort());
    // Checked before the vector is sized, so a bad count cannot ask for memory the data does not
    // justify: 10 tabs need at least 30 bytes.
    if (int64_t{count} * kSmallestEntry > stream.Remaining()) {
        RaiseFailure(kFailEndOfFile);
        return {};
    }
    std::vector<TabsResourceEntry> tabs(count);
    for (TabsResourceEntry& tab : tabs) {
        tab.paneTemplateID = stream.ReadBigEndianShort();
        const uint8_t length = stream.ReadByte();
        if (length > kMaxTabsResourceTitle) {
            RaiseFailure(kFailStringTooLong);
            return {};
        }
        // ReadCountedString reads the length byte itself, so the byte looked at for the check goes
        // back first.
        stream.PutBack(length);
        stream.ReadCountedString(tab.title);
        SelectPlatformText(tab.title);
    }
    return tabs;
}

bool LoadTabsResource(int16_t resourceID, std::vector<TabsResourceEntry>* tabs) {
    RResourceHandle* handle = GetResource(kTabsType, resourceID);
    // The caller's vector is left untouched when there is no resource.
    if (handle == nullptr) return false;
    std::unique_ptr<RResourceStream> stream(NewResourceStream(handle));
    *tabs = ReadTabsResource(*stream);
    return true;
}
