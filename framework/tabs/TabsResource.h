#pragma once
#include <cstdint>
#include <vector>

#include "foundation/strings/FixedStrings.h"

class RReadStream;

// One tab of a 'TABS' resource: the 'View' template of its pane (-1 none) and its title.
struct TabsResourceEntry {
    int16_t paneTemplateID = -1;
    RString63 title;
};

inline constexpr int32_t kMaxTabsResourceTitle = 31;

// A 16-bit count, then per tab the pane template ID and a counted title of at most 31
// characters (-7 for a longer one). A count or a title the data cannot hold raises -39.
// Titles pass through the platform text selection.
std::vector<TabsResourceEntry> ReadTabsResource(RReadStream& stream);
// The tabs of the 'TABS' resource along the current chain; false when there is none.
bool LoadTabsResource(int16_t resourceID, std::vector<TabsResourceEntry>* tabs);
