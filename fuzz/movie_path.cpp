// A movie reference block as scene and map files hold it: its 'PATH' field opens the movie
// through the kind's SetPath, here a kind that only keeps the path; every other tag is
// skipped. A block that reads writes back and reads again to the same path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "images/movies/MovieReference.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -7, -36, -39, 17001};

class PathOnlyMovie final : public TMovieReference {
public:
    TMovieReference* NewOfSameKind() override { return new PathOnlyMovie; }
    void SetPath(const RString& path) override {
        TMovieReference::SetPath(path);
        ++opened;
    }
    int32_t GetSaveProgressTotal() override { return 0; }
    void ReadFrame(TTiledImage&, int32_t, bool) override {}
    void DrawFrame(RView&, int32_t) override {}

    int32_t opened = 0;
};

std::string Written(TMovieReference& movie) {
    return WrittenText([&](RMemoryStream& stream) { movie.WriteTo(stream); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty()) return 0;
    TaggedText::ResetSettings(true);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
    PathOnlyMovie movie;
    bool read = false;
    Guarded(kExpected, [&] {
        movie.ReadAfterToken(stream);
        read = true;
    });
    if (!read) return 0;
    std::string text = Written(movie);
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    PathOnlyMovie again;
    CatchFrame frame;
    again.ReadAfterToken(back);
    RString255 first;
    RString255 second;
    movie.GetPath(first);
    again.GetPath(second);
    if (again.opened != 1 || std::strcmp(first.GetBuffer(), second.GetBuffer()) != 0) std::abort();
    return 0;
}
