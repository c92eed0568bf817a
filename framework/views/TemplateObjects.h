#pragma once
#include <cstdint>

class RObject;
class RObjectStream;

// Objects of a template that the reader takes over. Only an object created by this read
// can be owned: a back reference names an object that someone else owns already.

// The entry's object when the read created it; null for none and for back references.
// index receives the object's place in the current reference table (0 without one).
RObject* ReadNewObject(RObjectStream& stream, int32_t* index);
// Deletes an object that ReadNewObject gave, clearing its table entry first so that no
// later back reference reaches it.
void DiscardNewObject(RObject* object, int32_t index);

// Counts nested template reads for as long as it lives; raises -1 when templates nest
// deeper than a fixed limit, so that hostile data cannot exhaust the stack.
class TemplateNestingGuard {
public:
    TemplateNestingGuard();
    ~TemplateNestingGuard();
    TemplateNestingGuard(const TemplateNestingGuard&) = delete;
    TemplateNestingGuard& operator=(const TemplateNestingGuard&) = delete;

    // False when the limit was reached (and the raise found no frame to take it).
    bool Entered() const { return entered_; }

    static constexpr int32_t kMaxNesting = 64;

private:
    bool entered_ = false;
};

// As ReadNewObject, but an entry whose class name or class code is not registered reads
// as none and its data is skipped, so that the entries after it are still read.
RObject* ReadNewObjectSkippingUnknown(RObjectStream& stream, int32_t* index);
