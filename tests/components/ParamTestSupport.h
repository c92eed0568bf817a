#pragma once
#include <gtest/gtest.h>

#include <string>

#include "components/ParamMap.h"
#include "components/ParamMapObjects.h"
#include "components/TimeBased.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/RStreamable.h"

// A map kind for the tests: a map holds one number, stored as "{ valu n }", and counts
// the live maps and the copies made.
struct TestMap : public RStreamable {
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    uint32_t type = 0;
    int32_t value = 0;
    int32_t lastCopyMode = -1;
    TTimeBased face;

    inline static int live = 0;
    inline static int copies = 0;
};

// Installs the test map kind as the map factory for the life of the object.
class TestMapKind {
public:
    TestMapKind();
    ~TestMapKind();
    TestMapKind(const TestMapKind&) = delete;
    TestMapKind& operator=(const TestMapKind&) = delete;
};

// The text written to the stream so far.
std::string TextOf(RMemoryStream& stream);
