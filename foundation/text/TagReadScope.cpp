/*
 * Saves the two process-wide tag flags on entry and puts them back on leaving, so an inner block's
 * unknown tags do not show in the outer scope.
 */
#include "foundation/text/TagReadScope.h"

#include "foundation/text/TaggedText.h"

TagReadScope::TagReadScope(bool skipUnknownTags)
    : savedSkip_(gTaggedTextSettings.skipUnknownTags),
      savedSeen_(gTaggedTextSettings.unknownTagSeen) {
    gTaggedTextSettings.skipUnknownTags = skipUnknownTags;
    gTaggedTextSettings.unknownTagSeen = false;
}

TagReadScope::~TagReadScope() {
    Leave();
}

void TagReadScope::Leave() {
    // A second call would replace unknownSeen_ with the outer scope's flag.
    if (left_) return;
    left_ = true;
    unknownSeen_ = gTaggedTextSettings.unknownTagSeen;
    gTaggedTextSettings.skipUnknownTags = savedSkip_;
    gTaggedTextSettings.unknownTagSeen = savedSeen_;
}

bool TagReadScope::AllTagsKnown() const {
    return !(left_ ? unknownSeen_ : gTaggedTextSettings.unknownTagSeen);
}
