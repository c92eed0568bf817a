/*
 * Checks that CommaField picks a field by a zero-based index: in "a,,c" field 1 is empty and field
 * 2 is "c", while an index past the end gives empty text.
 */
#include <gtest/gtest.h>

#include "foundation/strings/CommaFields.h"

TEST(CommaFields, FieldsCountFromZeroAndMissingOnesAreEmpty) {
    const struct {
        const char* text;
        size_t index;
        const char* field;
    } cases[] = {
        {"Printer,WINSYS,LPT1:", 0, "Printer"},
        {"Printer,WINSYS,LPT1:", 1, "WINSYS"},
        {"Printer,WINSYS,LPT1:", 2, "LPT1:"},
        {"Printer,WINSYS,LPT1:", 3, ""},
        {"a,,c", 1, ""},
        {"a,,c", 2, "c"},
        {"", 0, ""},
        {"only", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommaField(c.text, c.index), c.field) << c.text << " " << c.index;
}
