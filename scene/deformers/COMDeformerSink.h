#pragma once
#include <cstdint>

#include "foundation/memory/PooledObject.h"
#include "foundation/utilities/RIterator.h"
#include "hostapi/DeformerEntries.h"

// The COM face of an iterator handed to a COM deformer (hostapi/DeformerEntries.h). The
// host owns it for the length of the deformer's call; the deformer's references are
// counted but never free it.
class TCOMDeformerSink : public PooledObject {
public:
    explicit TCOMDeformerSink(RIterator* iterator);

    KVDeformerSink* AsCOM() { return &face_; }
    static TCOMDeformerSink* FromCOM(KVDeformerSink* face);

    uint32_t AddRef() { return references_++; }
    uint32_t Release() { return references_ > 0 ? references_-- : 0; }
    RIterator* GetIterator() const { return iterator_; }
    void SetIterator(RIterator* iterator) { iterator_ = iterator; }

private:
    // First, so that the face's address is the sink's.
    KVDeformerSink face_;
    uint32_t references_ = 0;
    RIterator* iterator_;
};
