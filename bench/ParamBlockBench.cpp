/*
 * Times three passes over one stretch of tagged text: writing the blocks, reading them back into a
 * component, and stepping over them by token and value. A single component, its map built from a
 * table of tags and types and its values set by hand, is the source of the text. The text is made
 * once, on first use, and its length then sizes the write buffer and gives the byte count for each
 * rate. Each pass resets the tagged text settings the same way before it starts, so what is
 * written and what is read follow the same settings.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "components/ParamBlock.h"
#include "components/ParamMap.h"
#include "extensions/params/TestParamValues.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/TaggedText.h"

// Writing and reading 10,000 parameter blocks of a component with a parameter of every
// type that has a stored form, beside SkipValue over the same text in the same run: the
// cost of the typed values over the tokenizer's own.

namespace {

// Shared by the writer and both reading loops. They have to agree, since a loop that asked for
// more blocks than the text holds would run past its end.
constexpr int kBlocks = 10000;

// Each pair is a parameter's tag, then its type, four characters apiece; shorter tags are padded
// with a space.
constexpr const char* kEntries[][2] = {
    {"lng ", "long"}, {"shr ", "shrt"}, {"fix ", "qfix"}, {"f16 ", "qf16"},
    {"vec2", "qfv2"}, {"vec3", "qfv3"}, {"dir ", "dire"}, {"colr", "colo"},
    {"rota", "ROTA"}, {"titl", "c255"}, {"labl", "s255"}, {"flag", "bool"},
    {"comm", "cstr"}, {"line", "str#"}, {"pict", "mptr"}, {"film", "mvtr"},
};

class BenchBlock : public TParamBlock {
public:
    BenchBlock() {
        for (const auto& names : kEntries) {
            ParamMapEntry entry;
            entry.tag = TaggedText::TokenToTag(names[0]);
            entry.type = TaggedText::TokenToTag(names[1]);
            map_.Append(entry);
        }
        TestParamBlockInit(&data_, -12345);
        TestParamValues& v = data_.values;
        v.shrt = 300;
        v.fix = 0x18000;
        v.fix16 = -0x4000;
        v.v2 = {0x10000, -0x20000};
        // With 0x10000 as one, this is (3, 4.5, -5).
        v.v3 = {0x30000, 0x48000, -0x50000};
        v.direction = {0, 0x10000, 0};
        v.colour = {0, 0x10000, 0x8000, 0x4000, 0};
        v.rotation = {{{0x10000, 0, 0}, {0, 0x10000, 0}, {0, 0, 0x10000}}};
        std::strcpy(v.ctext.text, "A title of a parameter");
        // The length is held beside the characters, so seven bytes are copied without a
        // terminator, unlike the C strings set here with strcpy.
        v.stext.length = 7;
        std::memcpy(v.stext.characters, "A label", 7);
        v.flag = 1;
        std::strcpy(data_.text, "A comment");
        auto* lines = new TParamTextList;
        lines->Append(new RString255("first line"));
        lines->Append(new RString255("second line"));
        v.list = lines;
    }
    // Called here and not left to the base class: once a base destructor runs, data_ and map_ are
    // gone and virtual calls no longer reach the two overrides below.
    ~BenchBlock() override { FreeHostValues(); }
    void* GetParamsBuffer() override { return &data_.values; }
    const TParamMap* GetParamMap() override { return &map_; }

private:
    TParamMap map_;
    TestParamBlock data_;
};

// The blocks written into the buffer, which is large enough; answers the bytes written.
int32_t WriteBlocks(BenchBlock& block, std::string& buffer) {
    RMemoryStream stream(buffer.data(), static_cast<int32_t>(buffer.size()), RStream::kWritable);
    for (int i = 0; i < kBlocks; ++i) block.WriteTo(stream);
    return stream.GetPosition();
}

const std::string& Text() {
    static const std::string text = [] {
        TaggedText::ResetSettings(false);
        BenchBlock block;
        // Room for 4096 bytes a block, 40,960,000 in all, cut down afterwards to the bytes really
        // written.
        std::string buffer(size_t{kBlocks} * 4096, '\0');
        buffer.resize(static_cast<size_t>(WriteBlocks(block, buffer)));
        return buffer;
    }();
    return text;
}

void BM_WriteParamBlocks(benchmark::State& state) {
    CatchFrame frame;
    TaggedText::ResetSettings(false);
    BenchBlock block;
    // A buffer the stream never grows: the figure is the blocks', not the stream's.
    std::string buffer(Text().size() + 1, '\0');
    for (auto _ : state) benchmark::DoNotOptimize(WriteBlocks(block, buffer));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_WriteParamBlocks)->Unit(benchmark::kMillisecond);

void BM_ReadParamBlocks(benchmark::State& state) {
    CatchFrame frame;
    TaggedText::ResetSettings(false);
    // Fetched ahead of the loop, so that building the text on the first call is not timed.
    const std::string& text = Text();
    BenchBlock block;
    for (auto _ : state) {
        // The cast only satisfies the stream's constructor. The text is shared by later runs and
        // must not change, hence a stream opened for reading alone.
        RMemoryStream stream(const_cast<char*>(text.data()), static_cast<int32_t>(text.size()),
                             RStream::kReadable);
        for (int i = 0; i < kBlocks; ++i) block.ReadAfterToken(stream);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadParamBlocks)->Unit(benchmark::kMillisecond);

// The baseline: the same text passed over block by block.
void BM_SkipParamBlockText(benchmark::State& state) {
    CatchFrame frame;
    TaggedText::ResetSettings(false);
    const std::string& text = Text();
    char token[TaggedText::kTokenBufferSize];
    for (auto _ : state) {
        RMemoryStream stream(const_cast<char*>(text.data()), static_cast<int32_t>(text.size()),
                             RStream::kReadable);
        for (int i = 0; i < kBlocks; ++i) {
            // The token comes off first, so that the stream stands at the value SkipValue is to
            // pass over.
            TaggedText::ReadToken(stream, token, false);
            TaggedText::SkipValue(stream);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SkipParamBlockText)->Unit(benchmark::kMillisecond);

}  // namespace
