#include "tests/components/ParamTestSupport.h"

#include "foundation/text/TaggedText.h"

namespace {

constexpr uint32_t kValueTag = FourCharCode("valu");

TestMap* AsMap(void* map) {
    return static_cast<TestMap*>(map);
}

const ParamMapFactory kFactory = {
    [](uint32_t type) -> void* {
        auto* map = new TestMap;
        map->type = type;
        ++TestMap::live;
        return map;
    },
    [](void* map, RStream& stream) { AsMap(map)->ReadFrom(stream); },
    [](void* map, RStream& stream, uint32_t tag) { AsMap(map)->WriteTagged(stream, tag); },
    [](void* map, int32_t mode) -> void* {
        auto* copy = new TestMap;
        copy->type = AsMap(map)->type;
        copy->value = AsMap(map)->value;
        copy->lastCopyMode = mode;
        ++TestMap::live;
        return copy;
    },
    [](void* target, void* source, int32_t mode) {
        AsMap(target)->value = AsMap(source)->value;
        AsMap(target)->lastCopyMode = mode;
        ++TestMap::copies;
    },
    [](void* map) {
        delete AsMap(map);
        --TestMap::live;
    },
    [](void* map) -> TTimeBased* { return &AsMap(map)->face; },
};

}  // namespace

void TestMap::ReadTag(uint32_t tag, RStream& stream) {
    if (tag == kValueTag)
        value = TaggedText::GetLong(stream);
    else
        RStreamable::ReadTag(tag, stream);
}

void TestMap::WriteFields(RStream& stream) {
    TaggedText::PutTokenLong(stream, kValueTag, value);
}

TestMapKind::TestMapKind() {
    TestMap::live = 0;
    TestMap::copies = 0;
    SetParamMapFactory(&kFactory);
}

TestMapKind::~TestMapKind() {
    SetParamMapFactory(nullptr);
}

std::string TextOf(RMemoryStream& stream) {
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}
