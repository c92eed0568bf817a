/*
 * Checks how shader trees keep their children when written as tagged text and read back. Children
 * stand in slot order inside an ssub block, with void for an empty slot, so a child's place in the
 * text decides its slot. The tests build trees or text by hand, read them, and look at slots,
 * element types and failure codes, covering unknown elements, older formats, deep nesting and
 * broken input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShMap.h"
#include "scene/shading/ShOperators.h"
#include "scene/shading/ShadingHooks.h"
#include "tests/scene/shading/ComplexTestSupport.h"

namespace {

constexpr uint32_t kMovieType = TShMovieMap::kElementType;

TShElement* NewDefaultElement() {
    return dynamic_cast<TShElement*>(
        GetComponentRegistry()->CreateInstance(kShaderFamily, kConstantElementType));
}

// Empty when the text reads without a failure; the tree it gave is dropped.
std::optional<CaughtFailure> ReadFails(const std::string& text) {
    return CatchFailure([&] { Read(text); });
}

// Adders nested to the depth, the innermost holding one constant.
std::string NestedAdders(int32_t depth) {
    std::string text = "shdr { ";
    // Each level opens two braces, so depth 1 gives: shdr { sadd { ssub { tcon { } } } }
    for (int32_t i = 0; i < depth; ++i) text += "sadd { ssub { ";
    text += "tcon { } ";
    for (int32_t i = 0; i < depth; ++i) text += "} } ";
    return text + "}";
}

class ChildStreamTest : public ComplexTest {
protected:
    void SetUp() override {
        ComplexTest::SetUp();
        StartShading(false);
    }
};

TEST_F(ChildStreamTest, ChildrenAndEmptySlotsReadBackInTheirSlots) {
    auto composite = Make<TShComposite>(TShComposite::kElementType);
    Put(*composite, 1, NewConstant(Rgb(1, 0, 0)));
    auto* mixer = static_cast<TShComplex*>(Put(*composite, 3, NewElement(TShMixer::kElementType)));
    // Slot 2 stays empty between two children, so the mixer needs a void of its own to keep slot 3
    // in place.
    Put(*mixer, 1, NewVarying(0))->SetPreviewKind(6);
    Put(*mixer, 3, NewValue(0));
    Put(*composite, 8, NewVarying(0));

    const std::string text = Written(composite.get());
    EXPECT_NE(text.find("void"), std::string::npos) << text;
    EXPECT_EQ(text.find("chnl"), std::string::npos) << "neither composites nor children";
    std::unique_ptr<TShElement> back = Read(text);
    ASSERT_NE(back, nullptr) << text;
    EXPECT_TRUE(back->IsEqualTo(composite.get())) << text;
    auto* read = dynamic_cast<TShComposite*>(back.get());
    ASSERT_NE(read, nullptr);
    // One bit for each filled slot, 1 shifted by the slot less one: slots 1, 3 and 8 give 1, 4 and
    // 128.
    EXPECT_EQ(read->GetDataType(), 1u | 4u | 128u);
    auto* readMixer = dynamic_cast<TShComplex*>(read->GetChild(3));
    ASSERT_NE(readMixer, nullptr);
    EXPECT_EQ(readMixer->GetChild(1)->GetPreviewKind(), 6);
    EXPECT_EQ(readMixer->GetChild(1)->GetDataType(), uint32_t{ShadingChannelDiffuse});
    EXPECT_TRUE(readMixer->GetChild(1)->IsSubElement());
    EXPECT_EQ(readMixer->GetChild(2), nullptr);
    EXPECT_EQ(Written(back.get()), text);
}

TEST_F(ChildStreamTest, AnElementThatCannotBeMadeLeavesItsSlotEmpty) {
    std::unique_ptr<TShElement> back = Read(
        "shdr { scmp { ssub { tcon { } zzzz { ssub { tvar { } } ACom 5 } void { } tvar { } } } }");
    auto* composite = dynamic_cast<TShComposite*>(back.get());
    ASSERT_NE(composite, nullptr);
    // The tcon takes slot 1, zzzz and void leave 2 and 3 empty, and the tvar lands in slot 4,
    // hence 1 and 8. The tvar inside zzzz is skipped with it and takes no slot.
    EXPECT_EQ(composite->GetDataType(), 1u | 8u);
    EXPECT_EQ(composite->GetChild(4)->GetElementType(), kVaryingElementType);

    // This frees the first tree, and composite with it.
    back = Read("shdr { sadd { ssub { tcon { } void { } tvar { } tvar { } } } }");
    auto* add = dynamic_cast<TShComplex*>(back.get());
    ASSERT_NE(add, nullptr);
    EXPECT_NE(add->GetChild(1), nullptr);
    EXPECT_EQ(add->GetChild(2), nullptr) << "children beyond the slots are dropped";
}

TEST_F(ChildStreamTest, OlderFormatsGetTheDefaultElementForAMovieMap) {
    auto add = Make<TShComplex>(TShAdd::kElementType);
    Put(*add, 1, NewElement(kMovieType));
    Put(*add, 2, NewVarying(0));
    struct Case {
        const char* name;
        int16_t version;
        bool hook;
        uint32_t first;  // 0: an empty slot
    } cases[] = {
        {"current format", 4, true, kMovieType},
        {"older format", 3, true, kConstantElementType},
        {"older format, no default element", 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the third case would still have the maker set by the second.
        ResetShadingHooks();
        if (c.hook) GetShadingHooks().newDefaultElement = NewDefaultElement;
        std::string text;
        {
            // The version holds only for this block. The reading below is no longer under it, so
            // the replacement must already be in the text.
            FormatVersion version(c.version);
            text = Written(add.get());
        }
        std::unique_ptr<TShElement> back = Read(text);
        auto* read = dynamic_cast<TShComplex*>(back.get());
        ASSERT_NE(read, nullptr) << text;
        TShElement* first = read->GetChild(1);
        EXPECT_EQ(first != nullptr ? first->GetElementType() : 0, c.first) << text;
        EXPECT_EQ(read->GetChild(2)->GetElementType(), kVaryingElementType);
        EXPECT_EQ(add->GetChild(1)->GetElementType(), kMovieType) << "the tree is unchanged";
    }
}

TEST_F(ChildStreamTest, TreesNestedDeeperThanTheBoundAreRefused) {
    std::unique_ptr<TShElement> deepest = Read(NestedAdders(TShComplex::kMaxReadNesting));
    ASSERT_NE(deepest, nullptr);
    auto* element = dynamic_cast<TShComplex*>(deepest.get());
    // The walk starts on the outermost adder, level 1, so a bound of 3 would take two steps to
    // reach the innermost.
    for (int32_t level = 1; level < TShComplex::kMaxReadNesting; ++level)
        element = dynamic_cast<TShComplex*>(element->GetChild(1));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetChild(1)->GetElementType(), kConstantElementType);

    std::optional<CaughtFailure> failure = ReadFails(NestedAdders(TShComplex::kMaxReadNesting + 1));
    // No failure counts as 0 here, which does not pass for the expected code.
    EXPECT_EQ(failure ? failure->code : 0, kFailIO);
    // The refusal must come at the bound, not after going down all 100000 levels.
    failure = ReadFails(NestedAdders(100000));
    EXPECT_EQ(failure ? failure->code : 0, kFailIO);
}

TEST_F(ChildStreamTest, AFailureInsideTheChildrenGivesEverythingBack) {
    struct Case {
        const char* text;
        int16_t code;
    } cases[] = {
        {"shdr { scmp { ssub { tcon { } smul { ssub { tvar { prkd 2 } tvar {", kFailGeneral},
        {"shdr { scmp { ssub { tcon { } tvar 5 } } }", kFailIO},
        {"shdr { scmp { ssub 7 } }", kFailIO},
    };
    // The first text breaks off inside the second tvar, when the tcon, the smul and a tvar have
    // already been read; the others have a number where a block should open.
    for (const Case& c : cases) {
        std::optional<CaughtFailure> failure = ReadFails(c.text);
        EXPECT_EQ(failure ? failure->code : 0, c.code) << c.text;
    }
}

}  // namespace
