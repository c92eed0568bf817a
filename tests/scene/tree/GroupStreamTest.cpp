/*
 * Sends groups through their text form and back: one helper writes a group to a memory stream and
 * hands over the text, another fills a fresh group from such text. The tests then compare the
 * texts or the state of the group read. What gets written also depends on the global
 * gTaggedTextVersion, which a scope guard changes for a while and puts back.
 */
#include <string>

#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "scene/shading/ShadingDomain.h"
#include "tests/scene/tree/GroupTestSupport.h"

namespace {

using namespace group_test;

// The position after writing is the length of the text, so it has to be taken before the stream is
// rewound for reading.
std::string Written(TGroup& group) {
    RMemoryStream stream;
    group.WriteTo(stream);
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

Owned<TGroup> ReadGroup(const std::string& text) {
    Owned<TGroup> group = NewGroup();
    RMemoryStream stream(text.c_str());
    group->ReadAfterToken(stream);
    return group;
}

bool HasDomainBlock(const std::string& text) {
    return text.find("sh {") != std::string::npos;
}

class Version {
public:
    // The initializer saves the old version before the body overwrites it, so guards may nest.
    // Copying is deleted because a second destructor would restore the global again.
    explicit Version(int16_t version) : saved_(gTaggedTextVersion) { gTaggedTextVersion = version; }
    ~Version() { gTaggedTextVersion = saved_; }
    Version(const Version&) = delete;
    Version& operator=(const Version&) = delete;

private:
    int16_t saved_;
};

void GiveBoxMapping(TGroup& group) {
    TShadingDomain domain;
    domain.GetMapping().SetMapping(TShadingDomainMapping::kBox, TShadingDomainMapping::kFacePlusX);
    group.SetOwnShadingDomainFrom(&domain);
}

TEST_F(GroupTest, TheOwnFieldsReadBackAsWritten) {
    Owned<TGroup> group = NewGroup();
    GiveBoxMapping(*group);
    // Closed is the state to test here, since a group that nobody closes reads back open.
    group->SetOpen(false);
    group->SetBBox(Box(V(-2, -3, -4), V(5, 6, 7.5)));
    const std::string text = Written(*group);
    ASSERT_EQ(text.rfind("gr {", 0), 0u) << text;
    EXPECT_TRUE(HasDomainBlock(text)) << text;
    EXPECT_NE(text.find("boxM 5,6,7.5"), std::string::npos) << text;
    EXPECT_NE(text.find("boxm -2,-3,-4"), std::string::npos) << text;
    EXPECT_LT(text.find("boxM"), text.find("boxm"));

    Owned<TGroup> back = ReadGroup(text);
    // Writing the group read must give the same text, which also covers written fields without a
    // check of their own.
    EXPECT_EQ(Written(*back), text);
    EXPECT_TRUE(back->IsClosed());
    ASSERT_NE(back->GetOwnShadingDomain(), nullptr);
    EXPECT_EQ(back->GetOwnShadingDomain()->GetMappingKind(), TShadingDomainMapping::kBox);
    // The box read is not trusted: with no children it is the unit box.
    EXPECT_FALSE(back->IsBoxValid());
    ExpectBox(BoxOf(*back), Box(V(-1, -1, -1), V(1, 1, 1)));
}

TEST_F(GroupTest, OlderFilesGetTheDomainOnlyWhenItHoldsShapes) {
    struct Case {
        const char* name;
        int16_t version;
        bool domain;
        bool shape;
        bool written;
    };
    // At version 4 a bare mapping is enough for the block to be written. At version 3 the same
    // mapping is left out, and one added shape brings the block back.
    const Case cases[] = {
        {"no domain", 4, false, false, false},
        {"current files", 4, true, false, true},
        {"older files, a bare mapping", 3, true, false, false},
        {"older files, a shape", 3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<TGroup> group = NewGroup();
        if (c.domain) GiveBoxMapping(*group);
        // A case with a shape also needs the domain flag, because the group has no own domain to
        // add to until GiveBoxMapping has run.
        if (c.shape) group->GetOwnShadingDomain()->AddShadingShape(new TRectShape);
        // Made after the group, so that building runs under the normal version; it ends with the
        // loop body, before the next case.
        Version version(c.version);
        EXPECT_EQ(HasDomainBlock(Written(*group)), c.written);
    }
}

TEST_F(GroupTest, AnOpenGroupReadsBackOpen) {
    Owned<TGroup> group = NewGroup();
    Owned<TGroup> back = ReadGroup(Written(*group));
    EXPECT_TRUE(back->IsOpen());
    EXPECT_EQ(back->GetOwnShadingDomain(), nullptr);
}

}  // namespace
