#include <gtest/gtest.h>

#include <string>

#include "foundation/text/TaggedText.h"
#include "scene/masters/MasterFactory.h"
#include "tests/scene/primitives/ExternalPrimTestSupport.h"
#include "tests/scene/shading/ComplexTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

namespace {

using master_test::ReadInto;
using master_test::Written;

// A field of the master itself, not of a block inside it.
bool HasOwnField(const std::string& block, const char* field) {
    return block.find(std::string("\n ") + field + " ") != std::string::npos;
}

// Version 3 keeps the component's parameters among the master's fields, version 4 under
// 'prim'; either block read into a fresh master gives the same parameters and name, and is
// written back byte for byte.
TEST_F(ExternalPrimTest, BothBlockFormsReadBackAndWriteTheSame) {
    for (int16_t version : {3, 4}) {
        SCOPED_TRACE(version);
        FormatVersion format(version);
        std::unique_ptr<TExternalPrim> sphere = NewPrim(kSphere);
        const FixedNumber radius = ToRaw(2.5);
        const int16_t sections = 6;
        sphere->SetPrimParam(kRadius, &radius);
        sphere->SetPrimParam(kSections, &sections);
        sphere->SetName(RString31("Ball"));
        sphere->SetFidelity(ToRaw(2));

        const std::string block = Written(*sphere);
        EXPECT_EQ(block.rfind("sp {", 0), 0u) << block;
        EXPECT_EQ(HasOwnField(block, "prim"), version == 4) << block;
        EXPECT_EQ(HasOwnField(block, "radi"), version == 3) << block;

        std::unique_ptr<TExternalPrim> fresh = NewPrim(kSphere);
        ASSERT_EQ(ReadInto(*fresh, block), 0);
        FixedNumber readRadius = 0;
        int16_t readSections = 0;
        ASSERT_TRUE(fresh->GetPrimComponent()->GetParamByTag(kRadius, &readRadius));
        ASSERT_TRUE(fresh->GetPrimComponent()->GetParamByTag(kSections, &readSections));
        EXPECT_EQ(readRadius, radius);
        EXPECT_EQ(readSections, sections);
        RString31 name;
        fresh->GetName(name);
        EXPECT_STREQ(name.GetBuffer(), "Ball");
        EXPECT_EQ(fresh->GetFidelity(), ToRaw(2));
        EXPECT_EQ(Written(*fresh), block);
    }
}

// The master's own tags still reach the master when the component's come inline, in any
// order, and a 'prim' block after inline values replaces the component.
TEST_F(ExternalPrimTest, InlineParametersAndMasterTagsMixInAnOldBlock) {
    FormatVersion format(3);
    const std::string block =
        "sp   {\n"
        "nm   \"Pea\"\n"
        "radi 0.5\n"
        "fidl 3\n"
        "sect 4\n"
        "}\n";
    std::unique_ptr<TExternalPrim> pea = NewPrim(kSphere);
    ASSERT_EQ(ReadInto(*pea, block), 0);
    RString31 name;
    pea->GetName(name);
    EXPECT_STREQ(name.GetBuffer(), "Pea");
    EXPECT_EQ(pea->GetFidelity(), ToRaw(3));
    FixedBBox3 box;
    pea->GetBB(&box);
    EXPECT_EQ(box.max.y, ToRaw(0.5));
    std::vector<FacetRecord> facets;
    pea->ForEachFacette(CollectRecord<FacetRecord>, &facets);
    EXPECT_EQ(facets.size(), 4u * (1 + 1)) << "4 around by 2 up";
}

// A 'prim' block naming no installed component leaves the master without one; version 4
// writes that as an empty slot, which reads back as no component rather than the kind's.
TEST_F(ExternalPrimTest, AMasterWithoutComponentKeepsNoneThroughVersion4) {
    FormatVersion format(4);
    const std::string block = "sp {\n prim {\n  zzzz {\n   radi 2\n   }\n  }\n }\n";
    std::unique_ptr<TExternalPrim> sphere = NewPrim(kSphere);
    ASSERT_EQ(ReadInto(*sphere, block), 0);
    EXPECT_EQ(sphere->GetPrimComponent(), nullptr);
    const std::string written = Written(*sphere);
    EXPECT_NE(written.find("void"), std::string::npos) << written;
    std::unique_ptr<TExternalPrim> fresh = NewPrim(kSphere);
    ASSERT_EQ(ReadInto(*fresh, written), 0);
    EXPECT_EQ(fresh->GetPrimComponent(), nullptr);
    EXPECT_EQ(Written(*fresh), written);
}

// The component a block names, not the block's tag, decides the kind: the older form
// names the component by the tag alone.
TEST_F(ExternalPrimTest, AComponentOfAnotherKindReadMakesTheMasterThatKind) {
    FormatVersion format(4);
    const std::string block = "zzzz {\n prim {\n  sp {\n   radi 2\n   }\n  }\n }\n";
    std::unique_ptr<TInstanciableBase> master(CreateMasterByKind(FourCharCode("zzzz")));
    ASSERT_EQ(ReadInto(*master, block), 0);
    EXPECT_EQ(master->GetTag(), kSphere);
    FormatVersion older(3);
    const std::string written = Written(*master);
    EXPECT_EQ(written.rfind("sp {", 0), 0u) << written;
    std::unique_ptr<TInstanciableBase> again(CreateMasterByKind(kSphere));
    ASSERT_EQ(ReadInto(*again, written), 0);
    EXPECT_EQ(Written(*again), written);
}

// The master a scene file's block makes: the factory's of the block's tag, read from the
// rest; none when the factory makes none for the tag.
std::unique_ptr<TInstanciableBase> ReadMasterBlock(const std::string& text) {
    test_support::TextSource source(text);
    uint32_t kind = 0;
    if (TaggedText::ReadTagToken(source.stream(), kind) != TaggedText::TokenKind::kWord)
        return nullptr;
    std::unique_ptr<TInstanciableBase> master(CreateMasterByKind(kind));
    if (master != nullptr && RaisedCode([&] { master->ReadFrom(source.stream()); }) != 0)
        master.reset();
    return master;
}

// Blocks of odd shapes make a master only when it can be written back: what it writes reads
// back into a fresh master that writes it again the same, in each form it can take.
TEST_F(ExternalPrimTest, OddBlocksMakeOnlyMastersThatWriteWhatReadsBack) {
    const std::string voidBlock = "zzzz {\n radi 2void {\n   }\n  }\n }\n";
    struct Case {
        const char* name;
        std::string text;
        bool makesMaster;
    } cases[] = {
        {"a kind without component, a number running into a 'void' word", voidBlock, true},
        // The tag's first bytes are zero: no tag written can say that kind.
        {"the same block under a tag of zero bytes", std::string(29, '\0') + voidBlock, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TInstanciableBase> master;
        {
            FormatVersion format(4);
            master = ReadMasterBlock(c.text);
        }
        ASSERT_EQ(master != nullptr, c.makesMaster);
        if (master == nullptr) continue;
        for (int16_t version : {4, 3}) {
            if (version == 3 && master->GetComponent() == nullptr) continue;
            SCOPED_TRACE(version);
            FormatVersion format(version);
            const std::string written = Written(*master);
            std::unique_ptr<TInstanciableBase> again = ReadMasterBlock(written);
            ASSERT_NE(again, nullptr) << written;
            EXPECT_EQ(Written(*again), written);
        }
    }
}

}  // namespace
