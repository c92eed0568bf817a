// A group's block in tagged text: the input is one 'gr  ' block with the node's fields,
// the group's own shading domain ('sh  '), its stored box and its open flag. Whatever
// reads writes again, and its text reads back into a group that writes the same text.
// The group then answers its box (computed, never the stored one), its bounds, shading
// flags and icon, and a copy of it writes the same text too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzShaderFamily.h"
#include "fuzz/FuzzSupport.h"
#include "scene/tree/Group.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, -108, 17001, 32000};

struct GroupDeleter {
    void operator()(TGroup* group) const { group->DeleteTree(nullptr); }
};
using GroupPointer = std::unique_ptr<TGroup, GroupDeleter>;

std::string Stored(TGroup& group) {
    return WrittenText([&](RMemoryStream& stream) { group.WriteTo(stream); });
}

GroupPointer ReadBack(std::string text) {
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    GroupPointer group(CreateGroup());
    CatchFrame frame;
    group->ReadAfterToken(stream);
    return group;
}

void Fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "%s:\n%s\nagainst:\n%s\n", what, first.c_str(), second.c_str());
    std::abort();
}

void CheckWrittenForm(TGroup& group) {
    std::string text;
    Guarded(kExpected, [&] { text = Stored(group); });
    if (text.empty()) return;
    GroupPointer again;
    Guarded(kExpected, [&] { again = ReadBack(text); });
    if (again == nullptr) return;
    const std::string settled = Stored(*again);
    GroupPointer twice = ReadBack(settled);
    if (Stored(*twice) != settled) Fail("read back", settled, Stored(*twice));
    GroupPointer copy(static_cast<TGroup*>(twice->Clone(1, nullptr)));
    if (Stored(*copy) != settled) Fail("copy", settled, Stored(*copy));
}

void Exercise(TGroup& group) {
    Guarded(kExpected, [&] {
        FixedBBox3 box;
        group.GetBBox(box, 0);
        // No child: the unit box, whatever the block held.
        if (group.GetFirstChild() == nullptr &&
            (box.min.x.raw != -kFixedOne.raw || box.max.z.raw != kFixedOne.raw))
            std::abort();
        group.UpdateBounds(true);
        group.GetShadingFlags();
        group.GetIconID();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzShading();
    FuzzText text(data, size);
    RMemoryStream& stream = text.Stream();
    uint32_t tag = 0;
    Guarded(kExpected, [&] { tag = TaggedText::GetToken(stream); });
    if (tag != TGroup::kTag) return 0;
    GroupPointer group(CreateGroup());
    Guarded(kExpected, [&] { group->ReadFrom(stream); });
    CheckWrittenForm(*group);
    Exercise(*group);
    return 0;
}
