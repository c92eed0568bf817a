#pragma once

// A read scope around a block: entering saves the process-wide skip-unknown-tags and
// unknown-tag-seen flags, sets the first as asked and clears the second; leaving records
// whether an unknown tag was seen and restores both. Scopes nest with the objects being
// read; one that is destroyed unleft leaves then.
class TagReadScope {
public:
    explicit TagReadScope(bool skipUnknownTags);
    ~TagReadScope();
    TagReadScope(const TagReadScope&) = delete;
    TagReadScope& operator=(const TagReadScope&) = delete;

    void Leave();
    // No unknown tag seen so far, or, once left, before leaving.
    bool AllTagsKnown() const;

private:
    bool savedSkip_;
    bool savedSeen_;
    bool left_ = false;
    bool unknownSeen_ = false;
};
