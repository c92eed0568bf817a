// Shading domains in tagged text, as objects store them: the input is one 'sh  ' block with
// the mapping's fields and the shapes and primer in 'elms'. Whatever reads writes again,
// and its text reads back into a domain that writes the same text and shades the same.
// The domain is shaded at points over and around its mapping box, alone and over a copy
// of itself as the parent, asked for its flags and main colours, and a fresh domain takes
// its settings.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzShaderFamily.h"
#include "fuzz/FuzzSupport.h"
#include "scene/shading/ShadingDomain.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, -108, 17001, 32000};
constexpr uint32_t kDomainTag = FourCharCode("sh  ");

std::string Stored(TShadingDomain& domain) {
    return WrittenText([&](RMemoryStream& stream) { domain.WriteTo(stream); });
}

std::unique_ptr<TShadingDomain> ReadBack(std::string text) {
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    auto domain = std::make_unique<TShadingDomain>();
    CatchFrame frame;
    domain->ReadAfterToken(stream);
    return domain;
}

// The channels of a few points, each shaded under a guard; a point that fails counts as
// zeros.
std::vector<ShadingChannels> ShadeSome(TShadingDomain& domain, TShadingDomain* parent) {
    FixedBBox3 box{};
    domain.GetMapping().GetMappingBox(&box);
    const FixedVector3 points[] = {
        box.min, box.max, {0, 0, 0}, {kFixedOne, kFixedHalf, -kFixedHalf}};
    std::vector<ShadingChannels> results;
    for (const FixedVector3& p : points) {
        ShadingHit hit;
        hit.position = p;
        hit.u = p.x;
        hit.v = p.y;
        hit.uDirection.Set(kFixedOne, 0, 0);
        hit.vDirection.Set(0, kFixedOne, 0);
        ShadingChannels channels;
        ShadingUVInfo space;
        space.uExtent = space.vExtent = kFixedOne;
        space.uWraps = 1;
        ShadingRequest request;
        request.hit = &hit;
        request.channels = &channels;
        request.uvInfo = &space;
        ShadingFlags flags;
        flags.constant = 1;
        Guarded(kExpected, [&] {
            domain.GetShadingFlags(&flags);
            domain.Shade(&request, parent, &flags);
        });
        results.push_back(channels);
    }
    return results;
}

bool SameChannels(const std::vector<ShadingChannels>& a, const std::vector<ShadingChannels>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(ShadingChannels)) == 0;
}

void CheckWrittenForm(TShadingDomain& domain) {
    std::string text;
    Guarded(kExpected, [&] { text = Stored(domain); });
    if (text.empty()) return;
    std::unique_ptr<TShadingDomain> again;
    Guarded(kExpected, [&] { again = ReadBack(text); });
    if (again == nullptr) return;
    const std::string settled = Stored(*again);
    std::unique_ptr<TShadingDomain> twice = ReadBack(settled);
    if (Stored(*twice) != settled ||
        !SameChannels(ShadeSome(*again, nullptr), ShadeSome(*twice, nullptr))) {
        std::fprintf(stderr, "written:\n%s\nread back:\n%s\n", settled.c_str(),
                     Stored(*twice).c_str());
        std::abort();
    }
}

void Exercise(TShadingDomain& domain) {
    ShadeSome(domain, nullptr);
    std::unique_ptr<TShadingDomain> parent;
    Guarded(kExpected, [&] { parent.reset(domain.Clone(1)); });
    if (parent != nullptr) ShadeSome(domain, parent.get());
    Guarded(kExpected, [&] {
        ColorValue in{}, out{};
        domain.GetMainColors(&in, &out);
    });
    TShadingDomain follower;
    Guarded(kExpected, [&] { follower.TakeSettingsFrom(&domain); });
    ShadeSome(follower, &domain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzShading();
    FuzzText text(data, size);
    RMemoryStream& stream = text.Stream();
    uint32_t tag = 0;
    Guarded(kExpected, [&] { tag = TaggedText::GetToken(stream); });
    if (tag != kDomainTag) return 0;
    TShadingDomain domain;
    Guarded(kExpected, [&] { domain.ReadFrom(stream); });
    CheckWrittenForm(domain);
    Exercise(domain);
    return 0;
}
