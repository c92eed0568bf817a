/*
 * Finds a free name and the sorted place for a master, and fits names read from a stream to their
 * string. Insertion compares the wanted name with each entry, numbers it on a clash and starts
 * over, so the caller gets back the name that was finally placed.
 */
#include "scene/masters/MasterNames.h"

#include <cstring>

#include "foundation/containers/PointerList.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/TaggedText.h"
#include "scene/masters/InstanciableBase.h"

namespace {

// Nine digits keep the value plus one at 1000000000 or less, which fits int32_t.
constexpr int32_t kMaxDigits = 9;

bool SameBytes(const RString& a, const RString& b) {
    return a.GetByteLength() == b.GetByteLength() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), a.GetByteLength()) == 0;
}

// Delete counts characters from 1, whereas GetCharAt counts from 0.
void DropLastChar(RString& text) { text.Delete(text.GetCharCount(), 1); }

}  // namespace

// Digits are taken from the right, each weighted by its place: Cube 12 gives 2, then 2 + 10 = 12,
// and becomes Cube 13. Leading zeros are lost, so Cube 007 becomes Cube 8.
void MakeNameUnique(RString& name) {
    int64_t value = 0;
    int64_t place = 1;
    for (int32_t digits = 0; digits < kMaxDigits && name.GetCharCount() > 0; ++digits) {
        const uint16_t last = name.GetCharAt(name.GetCharCount() - 1);
        if (last < '0' || last > '9') break;
        value += (last - '0') * place;
        place *= 10;
        DropLastChar(name);
    }
    if (name.GetCharCount() > 0 && name.GetCharAt(name.GetCharCount() - 1) == ' ')
        DropLastChar(name);

    RString31 suffix;
    suffix.SetLong(static_cast<int32_t>(value + 1));
    // The 1 is the blank: with a capacity of 31 and the suffix 10, the base may keep 28 bytes.
    const int32_t room = name.GetCapacity() - suffix.GetByteLength() - 1;
    while (name.GetByteLength() > room) DropLastChar(name);
    name.AppendChar(' ');
    name.Append(suffix);
}

void InsertInNameOrder(PointerList& masters, TInstanciableBase* master, RString& name) {
    master->GetName(name);
    RString31 entryName;
    for (int32_t i = 1; i <= masters.Count(); ++i) {
        static_cast<TInstanciableBase*>(masters.At(i))->GetName(entryName);
        if (SameBytes(name, entryName)) {
            MakeNameUnique(name);
            // The loop's increment makes this 1 again, since the new name may equal an entry
            // already passed.
            i = 0;
        } else if (LessIgnoringCase(name, entryName)) {
            masters.InsertAt(i, master);
            return;
        }
    }
    masters.Append(master);
}

void ReadFittingName(RStream& stream, RString& name) {
    RString255 read = TaggedText::GetString(stream);
    while (read.GetByteLength() > name.GetCapacity()) DropLastChar(read);
    name.Assign(read);
}
