/*
 * Checks how elements with child slots keep their tree while children are set, removed, copied,
 * compared, absorbed, extracted, replaced and merged. Each test starts shading, builds a small
 * tree with the ComplexTest helpers, and then reads slots, data types and previews back. In a
 * composite, slot i stands for channel bit 1 << (i - 1), so its data type shows which slots are
 * filled. Preview images come from a hook that makes a new one at each call, so equal image
 * pointers mean that an image was handed on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "images/SharedImage.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShGlobalMixer.h"
#include "scene/shading/ShOperators.h"
#include "scene/shading/ShadingHooks.h"
#include "tests/scene/shading/ComplexTestSupport.h"

namespace {

// Stands in for the renderer: it marks the preview valid and answers a new image, ignoring the
// size and the earlier image.
TSharedImage* RenderNewImage(TShElement* element, int32_t, TSharedImage*) {
    element->ValidatePreview();
    return new TSharedImage;
}

class ComplexTreeTest : public ComplexTest {
protected:
    void SetUp() override {
        ComplexTest::SetUp();
        GetShadingHooks().renderPreview = RenderNewImage;
    }
    std::unique_ptr<TShComposite> NewComposite() {
        return Make<TShComposite>(TShComposite::kElementType);
    }
    // The slots of the element that hold a child.
    static std::vector<int32_t> Filled(const TShComplex& element) {
        std::vector<int32_t> slots;
        // Slots count from 1, and the last one equals the slot count.
        for (int32_t i = 1; i <= element.GetSlotCount(); ++i)
            if (element.GetChild(i) != nullptr) slots.push_back(i);
        return slots;
    }
    // The indexes of the owner's logged calls of the named module function.
    std::vector<int32_t> Calls(const void* owner, const char* name) const {
        std::vector<int32_t> indexes;
        const TestAnimLog& log = CallLog();
        // The log holds kTestAnimLogCapacity entries at most, so the loop stops there even if the
        // count is larger. The name is matched as a substring, so a longer logged name that
        // contains it also counts.
        for (int32_t i = 0; i < log.count && i < kTestAnimLogCapacity; ++i)
            if (log.calls[i].timeBased == owner &&
                std::string(log.calls[i].name).find(name) != std::string::npos)
                indexes.push_back(log.calls[i].n);
        return indexes;
    }
};

TEST_F(ComplexTreeTest, ChildrenTakeTheParentsDataTypeAndTheCompositeItsChannels) {
    StartShading(false);
    auto composite = NewComposite();
    // Slots 2, 3 and 7 give the bits 1 << 1, 1 << 2 and 1 << 6, that is 2, 4 and 64.
    for (int32_t i : {2, 3, 7}) Put(*composite, i, NewValue(0));
    EXPECT_EQ(composite->GetDataType(), 2u | 4u | 64u);
    EXPECT_EQ(composite->GetChild(3)->GetDataType(), 4u);
    EXPECT_TRUE(composite->GetChild(3)->IsSubElement());

    // RemoveChild gives the child back to the caller, who must delete it. An empty slot and a slot
    // number out of range both answer null instead of failing.
    std::unique_ptr<TShElement> removed(composite->RemoveChild(3));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(composite->GetDataType(), 2u | 64u) << "only bit 4 cleared";
    EXPECT_EQ(composite->GetChild(3), nullptr);
    EXPECT_EQ(composite->RemoveChild(3), nullptr);
    EXPECT_EQ(composite->RemoveChild(9), nullptr);
    // SetChild takes the pointer by reference and may change it, so even null needs a variable.
    // Setting null empties slot 7 and clears bit 64.
    TShElement* none = nullptr;
    composite->SetChild(7, none, true);
    EXPECT_EQ(composite->GetDataType(), 2u);

    auto mixer = Make<TShComplex>(TShMixer::kElementType);
    // The type is set once before the child arrives and once after, to cover both ways a child
    // gets it: on entering the slot and when the parent's type changes.
    mixer->SetDataType(ShadingChannelReflection);
    TShElement* child = Put(*mixer, 1, NewValue(0));
    EXPECT_EQ(child->GetDataType(), uint32_t{ShadingChannelReflection});
    mixer->SetDataType(ShadingChannelGlow);
    EXPECT_EQ(child->GetDataType(), uint32_t{ShadingChannelGlow}) << "passed down";

    auto global = Make<TShComplex>(TShGlobalMixer::kElementType);
    TShElement* shader = Put(*global, 1, NewComposite().release());
    EXPECT_EQ(shader->GetDataType(), 0u) << "a whole-shader parent leaves the type alone";
}

TEST_F(ComplexTreeTest, SetChildCopiesUnlessKeepingAndFailsOutsideTheSlots) {
    StartShading(false);
    auto add = Make<TShComplex>(TShAdd::kElementType);
    TShElement* kept = Put(*add, 1, NewValue(Fixed(0.5)));
    EXPECT_EQ(add->GetChild(1), kept);

    // Without keep an old child of the same type takes the data and stays.
    TShElement* passed = NewValue(Fixed(0.75));
    // The slot keeps its old element, which takes over the colour 0.75, and the caller's pointer
    // is changed to that element. The pointer from before the call must not be used again.
    add->SetChild(1, passed, false);
    EXPECT_EQ(passed, kept);
    EXPECT_EQ(static_cast<TestConstantElement*>(kept)->color.c1, Fixed(0.75));

    // Another type: a copy in its place.
    std::unique_ptr<TShElement> varying(NewVarying(Fixed(2)));
    passed = varying.get();
    // SetChild moves the caller's pointer to the copy, while the unique_ptr still has the old
    // address. It has to release that address, or the element would be deleted twice.
    add->SetChild(1, passed, false);
    (void)varying.release();  // deleted by SetChild
    auto* copy = dynamic_cast<TestVaryingElement*>(add->GetChild(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(passed, copy);
    EXPECT_EQ(copy->offset, Fixed(2));

    // An add element has two slots, so 0 and 3 lie just outside on either side. The failing call
    // doesn't take the element, which stays with its unique_ptr.
    for (int32_t i : {0, 3}) {
        std::unique_ptr<TShElement> element(NewValue(0));
        TShElement* outside = element.get();
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { add->SetChild(i, outside, true); });
        // If nothing fails, the code reads as 0 and the check reports it, without touching an
        // empty optional.
        EXPECT_EQ(failure ? failure->code : 0, kFailNoSuchChild) << i;
    }
}

TEST_F(ComplexTreeTest, ChildrenAreAnnouncedAsParameterGroupsAtTheirIndex) {
    StartShading(true);
    auto mixer = Make<TShComplex>(TShMixer::kElementType);
    Put(*mixer, 2, NewValue(0));
    // Creating the data announces the mixer's three slots, though only slot 2 holds a child.
    mixer->GetTimeBased().EnsureData(true);
    const void* owner = &mixer->GetTimeBased();
    EXPECT_EQ(Calls(owner, "SetParamGroup").size(), 3u) << "every slot, filled or not";

    // From here only the changes count. Keeping a child, copying one and emptying a slot each log
    // one call, in the order the slots were touched: 3, 1, 2.
    ClearCallLog();
    Put(*mixer, 3, NewValue(0));
    TShElement* copy = NewVarying(0);
    mixer->SetChild(1, copy, false);
    TShElement* none = nullptr;
    mixer->SetChild(2, none, false);
    EXPECT_EQ(Calls(owner, "ChangeParamGroup"), (std::vector<int32_t>{3, 1, 2}));
}

TEST_F(ComplexTreeTest, CopiesCarryTheChildren) {
    StartShading(false);
    auto composite = NewComposite();
    Put(*composite, 1, NewConstant(Rgb(1, 0, 0)));
    auto* mixer = static_cast<TShComplex*>(Put(*composite, 5, NewElement(TShMixer::kElementType)));
    // A grandchild, so the copy has to go down more than one level.
    Put(*mixer, 3, NewVarying(Fixed(0.25)));
    // The preview is built before cloning, since the clone's preview state is expected to follow
    // the source's.
    composite->BuildPreview();

    std::unique_ptr<TShElement> clone(composite->CloneWithMode(0));
    auto* copy = dynamic_cast<TShComposite*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqualTo(composite.get()));
    EXPECT_NE(copy->GetChild(1), composite->GetChild(1));
    EXPECT_EQ(copy->GetDataType(), 1u | 16u);
    EXPECT_TRUE(copy->IsPreviewValid()) << "the source's preview was valid";

    // A whole copy makes the target's slots those of the source.
    auto target = NewComposite();
    // Slot 1 holds a child that the source also has and slot 2 one that it lacks, so the copy must
    // both replace and empty slots.
    Put(*target, 1, NewConstant(Rgb(0, 1, 0)));
    Put(*target, 2, NewValue(0));
    composite->CopyTo(target.get());
    EXPECT_TRUE(target->IsEqualTo(composite.get()));
    EXPECT_EQ(Filled(*target), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(target->GetDataType(), 1u | 16u);

    // Any other copy needs empty slots.
    auto filled = NewComposite();
    // Slot 5 is filled in the source and in the target, so the copy with mode 0 must fail.
    Put(*filled, 5, NewValue(0));
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { composite->CopyTo(filled.get(), 0); });
    EXPECT_EQ(failure ? failure->code : 0, kFailGeneral);
}

TEST_F(ComplexTreeTest, EqualityComparesTheChildrenPairwise) {
    StartShading(false);
    auto a = Make<TShComplex>(TShAdd::kElementType);
    auto b = Make<TShComplex>(TShAdd::kElementType);
    auto multiply = Make<TShComplex>(TShMultiply::kElementType);
    EXPECT_TRUE(a->IsEqualTo(b.get()));
    EXPECT_FALSE(a->IsEqualTo(multiply.get())) << "another type";
    EXPECT_FALSE(a->IsEqualTo(nullptr));
    Put(*a, 2, NewValue(0));
    EXPECT_FALSE(a->IsEqualTo(b.get())) << "a child against none";
    Put(*b, 2, NewVarying(0));
    EXPECT_FALSE(a->IsEqualTo(b.get())) << "children of other types";
    // The constants are 0 and 3, yet the trees count as equal: the comparison goes by the
    // children's types and doesn't see the test leaf's colour. Checks that depend on such data
    // must read it directly.
    Put(*b, 2, NewValue(Fixed(3)));
    EXPECT_TRUE(a->IsEqualTo(b.get()));
}

TEST_F(ComplexTreeTest, AbsorbTakesTheDroppedElementsChildren) {
    StartShading(false);
    auto mixer = Make<TShComplex>(TShMixer::kElementType);
    // Slot 3 is empty in the dropped mixer, so this child has to survive the absorbing and the two
    // mixers still differ afterwards.
    Put(*mixer, 3, NewValue(Fixed(0.5)));
    auto dropped = Make<TShComplex>(TShMixer::kElementType);
    Put(*dropped, 1, NewConstant(Rgb(1, 0, 0)));
    Put(*dropped, 2, NewConstant(Rgb(0, 1, 0)));
    dropped->BuildPreview();
    // A null answer means that the element took the drop itself and needs no replacement.
    EXPECT_EQ(mixer->Absorb(dropped.get()), nullptr);
    EXPECT_EQ(Filled(*mixer), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_NE(mixer->GetChild(1), dropped->GetChild(1)) << "copies";
    EXPECT_EQ(mixer->GetPreviewImage(), nullptr) << "slot 3 differs: no preview taken";

    auto empty = Make<TShComplex>(TShMixer::kElementType);
    // The dropped mixer's slots 1 and 2 are copied and slot 3 is empty on both sides, so the
    // preview image fits the result and is shared.
    empty->Absorb(dropped.get());
    EXPECT_EQ(empty->GetPreviewImage(), dropped->GetPreviewImage()) << "every slot matched";
    EXPECT_TRUE(empty->IsPreviewValid());

    // The preview is made valid first, so that its invalid state below can only come from
    // absorbing the leaf.
    empty->ValidatePreview();
    std::unique_ptr<TShElement> leaf(NewValue(0));
    EXPECT_EQ(empty->Absorb(leaf.get()), nullptr);
    EXPECT_TRUE(empty->IsPreviewInvalid()) << "a leaf changes nothing but the preview";
}

TEST_F(ComplexTreeTest, ACompositeAbsorbsChannelsAndIsReplacedByOtherShaders) {
    StartShading(false);
    auto composite = NewComposite();
    EXPECT_EQ(composite->Absorb(nullptr), nullptr);

    std::unique_ptr<TShElement> diffuse(NewValue(Fixed(0.5)));
    // The data type of the dropped leaf chooses the slot: the diffuse channel is bit 4, which is
    // slot 3.
    diffuse->SetDataType(ShadingChannelDiffuse);
    EXPECT_EQ(composite->Absorb(diffuse.get()), nullptr);
    EXPECT_EQ(Filled(*composite), std::vector<int32_t>{3});

    auto other = NewComposite();
    // Slot 1 is new to the composite, while slot 3 already holds a constant there. The varying
    // child found afterwards shows that the dropped one wins.
    Put(*other, 1, NewValue(0));
    Put(*other, 3, NewVarying(0));
    EXPECT_EQ(composite->Absorb(other.get()), nullptr);
    EXPECT_EQ(Filled(*composite), (std::vector<int32_t>{1, 3}));
    EXPECT_NE(dynamic_cast<TestVaryingElement*>(composite->GetChild(3)), nullptr);

    auto global = Make<TShComplex>(TShGlobalMixer::kElementType);
    // A global mixer is a whole shader and fits no channel, so Absorb answers a new element to use
    // in the composite's place. The caller owns it, and it isn't the dropped one.
    std::unique_ptr<TShElement> replacement(composite->Absorb(global.get()));
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetElementType(), TShGlobalMixer::kElementType);
    EXPECT_NE(replacement.get(), global.get());
}

TEST_F(ComplexTreeTest, AGlobalMixerWrapsASingleChannelInANewComposite) {
    StartShading(false);
    auto global = Make<TShComplex>(TShGlobalMixer::kElementType);
    std::unique_ptr<TShElement> glow(NewConstant(Rgb(1, 1, 0)));
    // Glow is bit 128, so the new composite must hold the leaf in slot 8.
    glow->SetDataType(ShadingChannelGlow);
    // With one child the composite looks like that child, so it can take over the child's image,
    // which must exist before the drop.
    glow->BuildPreview();
    std::unique_ptr<TShElement> answer(global->Absorb(glow.get()));
    auto* composite = dynamic_cast<TShComposite*>(answer.get());
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->GetHostChannel(), ShadingChannelGlow);
    EXPECT_EQ(Filled(*composite), std::vector<int32_t>{8});
    EXPECT_EQ(composite->GetPreviewImage(), glow->GetPreviewImage());
    // The mixer that answers a replacement stays as it was.
    EXPECT_TRUE(Filled(*global).empty());

    auto shader = NewComposite();
    std::unique_ptr<TShElement> replacement(global->Absorb(shader.get()));
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetElementType(), TShComposite::kElementType);

    auto other = Make<TShComplex>(TShGlobalMixer::kElementType);
    Put(*other, 2, NewComposite().release());
    // Between two global mixers the children are taken in place, so no replacement is answered.
    EXPECT_EQ(global->Absorb(other.get()), nullptr);
    EXPECT_EQ(Filled(*global), std::vector<int32_t>{2});
}

TEST_F(ComplexTreeTest, ExtractGivesTheOnlyChildWithTheCompositesPreview) {
    StartShading(false);
    auto composite = NewComposite();
    Put(*composite, 6, NewVarying(Fixed(0.5)));
    composite->BuildPreview();
    // The kind 4 is set on the composite alone, so finding it on the extracted child shows that it
    // was passed on.
    composite->SetPreviewKind(4);
    std::unique_ptr<TShElement> only(composite->Extract());
    auto* varying = dynamic_cast<TestVaryingElement*>(only.get());
    ASSERT_NE(varying, nullptr);
    EXPECT_NE(only.get(), composite->GetChild(6));
    EXPECT_EQ(varying->offset, Fixed(0.5));
    // The extracted element is a copy that stands by itself, although the child it was made from
    // is a part of the composite.
    EXPECT_FALSE(varying->IsSubElement());
    EXPECT_EQ(varying->GetPreviewImage(), composite->GetPreviewImage());
    EXPECT_TRUE(varying->IsPreviewValid());
    EXPECT_EQ(varying->GetPreviewKind(), 4);

    // With a second child no single one can stand for the whole, so Extract answers a copy of the
    // composite instead.
    Put(*composite, 2, NewValue(0));
    std::unique_ptr<TShElement> whole(composite->Extract());
    EXPECT_EQ(whole->GetElementType(), TShComposite::kElementType);
    EXPECT_TRUE(whole->IsEqualTo(composite.get()));
    EXPECT_EQ(whole->GetPreviewKind(), 4);

    // Specular is bit 2, so this copies the constant in slot 2. An empty channel gives null, and
    // so does a global mixer, whose slots aren't channels.
    std::unique_ptr<TShElement> channel(composite->CloneChannel(ShadingChannelSpecular));
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetElementType(), kConstantElementType);
    EXPECT_EQ(composite->CloneChannel(ShadingChannelGlow), nullptr);
    auto global = Make<TShComplex>(TShGlobalMixer::kElementType);
    EXPECT_EQ(global->CloneChannel(ShadingChannelColor), nullptr);
}

TEST_F(ComplexTreeTest, ReplaceElementFindsTheOldElementAnywhereBelow) {
    StartShading(false);
    auto composite = NewComposite();
    auto* mixer = static_cast<TShComplex*>(Put(*composite, 1, NewElement(TShMixer::kElementType)));
    TShElement* old = Put(*mixer, 2, NewValue(Fixed(0.5)));
    Put(*composite, 3, NewValue(0));
    // The previews above the changed slot start valid, so the checks in the loop can see them turn
    // invalid.
    composite->ValidatePreview();

    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        std::unique_ptr<TShElement> stranger(NewValue(0));
        std::unique_ptr<TShElement> unused(NewVarying(0));
        // Nothing below the composite is the stranger, so the call answers false and both elements
        // stay with their unique_ptrs.
        EXPECT_FALSE(composite->ReplaceElement(stranger.get(), unused.get(), before));

        TShElement* replacement = NewVarying(Fixed(before ? 2 : 1));
        ASSERT_TRUE(composite->ReplaceElement(old, replacement, before));
        // The new element is read from the slot, since the call may have put another object there
        // than the pointer passed in. The offset, 1 or 2, tells the two rounds apart.
        auto* now = dynamic_cast<TestVaryingElement*>(mixer->GetChild(2));
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->offset, Fixed(before ? 2 : 1));
        EXPECT_TRUE(mixer->IsPreviewInvalid());
        EXPECT_TRUE(composite->IsPreviewInvalid()) << "the tree above changed too";
        composite->ValidatePreview();
        // The old element has left the tree, so the next round must look for the one that is there
        // now.
        old = now;
    }
}

TEST_F(ComplexTreeTest, MergeMovesChildrenIntoEmptySlotsOnly) {
    StartShading(false);
    auto composite = NewComposite();
    // Slot 1 is filled on both sides, so neither child may move; slots 2 and 4 are free here and
    // take the other's children. The data types follow: 1 + 2 + 4 + 8 = 15 here, and 1 for what
    // the other keeps.
    TShElement* mine = Put(*composite, 1, NewValue(0));
    Put(*composite, 3, NewValue(0));
    auto other = NewComposite();
    TShElement* theirs = Put(*other, 1, NewVarying(0));
    Put(*other, 2, NewVarying(0));
    Put(*other, 4, NewVarying(0));
    composite->MergeChildrenFrom(other.get());
    EXPECT_EQ(Filled(*composite), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(composite->GetChild(1), mine);
    EXPECT_EQ(composite->GetDataType(), 15u);
    EXPECT_EQ(Filled(*other), std::vector<int32_t>{1});
    EXPECT_EQ(other->GetChild(1), theirs);
    EXPECT_EQ(other->GetDataType(), 1u);

    auto add = Make<TShComplex>(TShAdd::kElementType);
    // An add element has only two slots, so the composite's children 1 and 2 move and 3 and 4 have
    // nowhere to go.
    add->MergeChildrenFrom(composite.get());
    EXPECT_EQ(Filled(*add), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Filled(*composite), (std::vector<int32_t>{3, 4})) << "beyond the operands stays";
}

}  // namespace
