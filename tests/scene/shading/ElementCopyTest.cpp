/*
 * Tests how shading elements are copied: in place with CopyTo, as a whole with CloneWithMode, into
 * an owner's child slot with ReplaceChildElement, and through the written block form. Each test
 * calls StartShading before it asks NewElement for elements. Elements constructed directly on the
 * stack stand for ones the registry does not know, and copying those must fail. What an owner's
 * parameter group goes through is read back from the shared animation call log, which a test
 * clears before the steps it wants to observe. Sharing of previews depends on the renderPreview
 * hook, which has to be installed before BuildPreview.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "components/ComponentBlocks.h"
#include "components/ComponentCodes.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "images/SharedImage.h"
#include "scene/shading/ShadingHooks.h"
#include "tests/scene/ShadingTestSupport.h"

namespace {

// The last test registers its factory under this same code, so a block written by the class below
// can be read back into it.
constexpr uint32_t kWholeShaderType = FourCharCode("twho");

// An element that shades every channel at once, as a composite does.
class WholeShaderElement : public TShElement {
public:
    WholeShaderElement() : TShElement(kWholeShaderType, kTestEditorView) {}
    bool ShadesChannels() override { return true; }
};

// Renders a new, complete image and validates the preview.
TSharedImage* RenderNewImage(TShElement* element, int32_t, TSharedImage*) {
    // The hook itself marks the preview valid. The copy test relies on this when it expects the
    // target to take over a valid state.
    element->ValidatePreview();
    return new TSharedImage;
}

// Takes the stream position as the length, so call it right after writing, while the position is
// still at the end. It rewinds to read, and a caller that wants to read the stream again must
// rewind once more.
std::string TextOf(RMemoryStream& stream) {
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// An animatable owner with one child slot, declared as its parameter group 1.
class SlotOwner : public TTimeBased {
public:
    // The slot owns its child, so whatever ReplaceChildElement leaves here must be a heap element
    // that nobody else deletes. An empty slot is fine, since deleting null does nothing.
    ~SlotOwner() override { delete child; }
    void DescribeParams() override {
        // An empty slot declares no group, because there is no child to take a reference from.
        if (child != nullptr) SetParamGroup(&child->GetTimeBased(), "child", 1);
    }
    TShElement* child = nullptr;
};

class ElementCopyTest : public ShadingTest {
protected:
    TestConstantElement* NewConstant(const ColorValue& color) {
        auto* element = static_cast<TestConstantElement*>(NewElement(kConstantElementType));
        element->color = color;
        return element;
    }
    // The indexes of the owner's logged ChangeParamGroup calls.
    std::vector<int32_t> GroupChanges(const void* owner) const {
        std::vector<int32_t> indexes;
        const TestAnimLog& log = CallLog();
        // The count is checked against the capacity as well, so a log that counted more calls than
        // it can hold is not read past its last entry.
        for (int32_t i = 0; i < log.count && i < kTestAnimLogCapacity; ++i)
            if (log.calls[i].timeBased == owner &&
                std::string(log.calls[i].name).find("ChangeParamGroup") != std::string::npos)
                indexes.push_back(log.calls[i].n);
        return indexes;
    }
    // Works from the address alone, because the object is already gone when the question is asked.
    // The tests therefore save the address while the element still lives.
    bool WasDeleted(const void* timeBased) const {
        for (const std::string& call : CallsOf(timeBased))
            if (call.find("Delete") != std::string::npos) return true;
        return false;
    }
};

TEST_F(ElementCopyTest, CopyToCarriesTheFlagsAndSharesThePreview) {
    StartShading(false);
    GetShadingHooks().renderPreview = RenderNewImage;
    std::unique_ptr<TestConstantElement> source(NewConstant(ColorValue(1)));
    source->BuildPreview();
    source->SetDataType(ShadingChannelReflection);
    source->SetSubElement(true);
    source->SetPreviewKind(7);
    source->SetPreviewAtImageSize(false);
    source->outputKinds_ = TShElement::kOutputsColor | TShElement::kOutputsOperator;
    source->dependsOnElement_ = 1;
    source->editorFlag_ = 1;
    source->needsBlend_ = 1;
    source->previewPrivate_ = 0;
    // Both elements get valid_ and previewBusy_ set to 1. When both read false on the target
    // afterwards, CopyTo must have cleared them, since neither copying them nor leaving them alone
    // would give that result.
    source->valid_ = 1;
    source->previewBusy_ = 1;

    std::unique_ptr<TestConstantElement> target(NewConstant(ColorValue(2)));
    target->BuildPreview();
    TSharedImage* old = target->GetPreviewImage();
    int keeper = 0;
    // A second user keeps the old image alive after the target lets go of it, so that HasUser can
    // still be asked below. DetachImageUser then gives this use back.
    old->AddUser(&keeper);
    // The target starts out invalid, so a valid preview after the copy must have come from the
    // source.
    target->InvalidatePreview();
    target->valid_ = 1;
    target->previewBusy_ = 1;

    source->CopyTo(target.get());
    EXPECT_EQ(target->GetDataType(), uint32_t{ShadingChannelReflection});
    EXPECT_TRUE(target->IsSubElement());
    EXPECT_EQ(target->GetPreviewKind(), 7);
    EXPECT_EQ(target->GetOutputKinds(), source->GetOutputKinds());
    EXPECT_TRUE(target->DependsOnShElem());
    EXPECT_TRUE(target->IsExtensionElement());
    EXPECT_TRUE(target->NeedsBlend());
    EXPECT_FALSE(target->IsPreviewPrivate());
    EXPECT_FALSE(target->IsPreviewInvalid()) << "the source's preview was valid";
    EXPECT_FALSE(target->IsPreviewBusy());
    EXPECT_FALSE(target->IsValid());
    EXPECT_EQ(target->GetPreviewImage(), source->GetPreviewImage());
    EXPECT_TRUE(source->GetPreviewImage()->HasUser(target.get()));
    EXPECT_FALSE(old->HasUser(target.get())) << "the target left its old image";
    DetachImageUser(old, &keeper);
    EXPECT_EQ(target->color.c1, source->color.c1) << "the element's own data";

    // The busy flag was set by hand and no build is running that would ever clear it, so it is
    // reset before the element is used further.
    source->previewBusy_ = 0;
    std::unique_ptr<TShElement> clone(source->CloneWithMode(0));
    auto* copy = dynamic_cast<TestConstantElement*>(clone.get());
    ASSERT_NE(copy, nullptr) << "a copy of the same class";
    EXPECT_EQ(copy->GetRecord(), source->GetRecord());
    EXPECT_EQ(copy->GetPreviewImage(), source->GetPreviewImage());
    EXPECT_EQ(copy->GetDataType(), uint32_t{ShadingChannelReflection});
    // Source, target and clone each count as one user of the same image, which makes three.
    EXPECT_EQ(source->GetPreviewImage()->GetUserCount(), 3);

    // Constructed directly instead of through NewElement, so it has no component record to make
    // another instance from.
    TestConstantElement unregistered;
    std::optional<CaughtFailure> failure = CatchFailure([&] { unregistered.CloneWithMode(0); });
    EXPECT_EQ(failure ? failure->code : 0, kFailNoInstance);
}

TEST_F(ElementCopyTest, ReplacingAChildKeepsASameTypeChildAndAnnouncesOthers) {
    StartShading(true);
    SlotOwner owner;
    TestConstantElement* child = NewConstant(ColorValue(1));
    // The child needs animation data of its own: HasAnimData can then show that it survives a
    // replacement by the same type, and the log can show its deletion later.
    child->GetTimeBased().EnsureData(true);
    const void* childAnimation = &child->GetTimeBased();
    owner.child = child;
    owner.EnsureData(true);
    ClearCallLog();

    // The same type: the child stays, with its animation, and takes the data.
    std::unique_ptr<TestConstantElement> green(NewConstant(ColorValue(2)));
    // Green differs from the child in its colour but not in its type, so the child's pointer must
    // stay the same while its c2 changes.
    ReplaceChildElement(owner, owner.child, 1, green.get());
    EXPECT_EQ(owner.child, child);
    EXPECT_EQ(child->color.c2, ColorValue(2).c2);
    EXPECT_TRUE(child->GetTimeBased().HasAnimData());
    EXPECT_TRUE(GroupChanges(&owner).empty());
    ReplaceChildElement(owner, owner.child, 1, child);
    EXPECT_EQ(owner.child, child) << "the element already in the slot";

    // Another type: a copy goes in, announced; the old child is deleted.
    std::unique_ptr<TShElement> varying(NewElement(kVaryingElementType));
    // A value other than the default, so that finding 0.5 in the new child proves the data was
    // copied and not just the class.
    static_cast<TestVaryingElement*>(varying.get())->offset = Fixed(0.5);
    ReplaceChildElement(owner, owner.child, 1, varying.get());
    auto* copy = dynamic_cast<TestVaryingElement*>(owner.child);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, varying.get()) << "the caller keeps its element";
    EXPECT_EQ(copy->offset, Fixed(0.5));
    // The log has been running since ClearCallLog, so a single entry for group 1 also shows that
    // putting the child into its own slot announced nothing.
    EXPECT_EQ(GroupChanges(&owner), std::vector<int32_t>{1});
    EXPECT_TRUE(WasDeleted(childAnimation));

    // None: the slot empties, the group is gone.
    ClearCallLog();
    // The copy gets animation data before it is removed, so that its deletion leaves an entry in
    // the freshly cleared log.
    copy->GetTimeBased().EnsureData(true);
    const void* copyAnimation = &copy->GetTimeBased();
    ReplaceChildElement(owner, owner.child, 1, nullptr);
    EXPECT_EQ(owner.child, nullptr);
    EXPECT_EQ(GroupChanges(&owner), std::vector<int32_t>{1});
    EXPECT_TRUE(WasDeleted(copyAnimation));
}

TEST_F(ElementCopyTest, AFailedCopyLeavesTheSlotAsItWas) {
    StartShading(false);
    SlotOwner owner;
    TestConstantElement* child = NewConstant(ColorValue(1));
    owner.child = child;
    // Its type differs from the child's, so the slot needs a new copy, and making that copy fails.
    // The old child must not be deleted before the copy exists, or the slot would point to a dead
    // element that SlotOwner's destructor deletes again.
    TestVaryingElement unregistered;
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { ReplaceChildElement(owner, owner.child, 1, &unregistered); });
    EXPECT_EQ(failure ? failure->code : 0, kFailNoInstance);
    EXPECT_EQ(owner.child, child);
}

TEST_F(ElementCopyTest, DataTypeIsWrittenOnlyForASingleChannelTopElement) {
    StartShading(false);
    // NewElement and ReadComponentBlock both need a factory for this type, so it is registered
    // before the cases run.
    registry_->RegisterBuiltInComponent(
        kShaderFamily, "Whole", kWholeShaderType,
        []() -> TComponentInstance* { return new WholeShaderElement; }, "", nullptr, 0);
    struct Case {
        const char* name;
        uint32_t type;
        bool subElement;
        bool writesDataType;
    } cases[] = {
        {"top element", kConstantElementType, false, true},
        {"child element", kConstantElementType, true, false},
        {"whole shader", kWholeShaderType, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TShElement> element(NewElement(c.type));
        ASSERT_NE(element, nullptr);
        // Glow is not the channel an element starts with. A block that leaves the channel out
        // therefore reads back as the colour channel, and the last check can tell the two apart.
        element->SetDataType(ShadingChannelGlow);
        element->SetSubElement(c.subElement);
        element->SetPreviewKind(5);
        RMemoryStream stream;
        WriteComponentBlock(element.get(), stream);
        const std::string text = TextOf(stream);
        // The preview kind is expected in every case, so a missing chnl entry means that this one
        // field was left out and not that the whole block failed to be written.
        EXPECT_EQ(text.find("chnl 128") != std::string::npos, c.writesDataType) << text;
        EXPECT_NE(text.find("prkd 5"), std::string::npos) << text;

        stream.SetPosition(0, RStream::kFromStart);
        std::unique_ptr<TComponentInstance> read(ReadComponentBlock(stream, 0, 0));
        auto* back = dynamic_cast<TShElement*>(read.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetElementType(), c.type);
        EXPECT_EQ(back->GetPreviewKind(), 5);
        EXPECT_EQ(back->GetDataType(),
                  c.writesDataType ? uint32_t{ShadingChannelGlow} : uint32_t{ShadingChannelColor});
    }
}

}  // namespace
