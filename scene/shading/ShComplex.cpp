/*
 * Keeps an element's children in a list indexed by slot number and passes invalidation,
 * comparison, data type and shading flags down to them. Changes to a slot mostly go through
 * SetChild, which drops the preview, exchanges the child and its parameter group, and ends in
 * ChildPlaced to fit the child to its slot. Copying, absorbing and merging build on it with
 * copies, while reading hands it the new elements themselves. A stream block becomes a temporary
 * list first and fills the slots once the list has been read; writing builds such a list from the
 * slots.
 */
#include "scene/shading/ShComplex.h"

#include <memory>
#include <optional>

#include "components/AnimationModule.h"
#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/text/RStreamable.h"
#include "foundation/text/TaggedText.h"
#include "scene/shading/ChannelSlots.h"
#include "scene/shading/ShadingHooks.h"

namespace {

// The lists store untyped pointers, so what goes into them must be a TShElement* at that moment:
// this cast does not adjust the address of another base.
void DeleteElement(void* element) {
    delete static_cast<TShElement*>(element);
}

// Hands every item of a tagged-text list, in order, to a function.
template <typename Function>
class ListItems : public RStreamable {
public:
    explicit ListItems(Function function) : function_(function) {}
    void ReadListItem(uint32_t tag, RStream& stream, PointerList*) override {
        function_(tag, stream);
    }

private:
    Function function_;
};

}  // namespace

TShComplex::TShComplex(uint32_t elementType, int32_t editorView, const ShChildGroup* groups,
                       int32_t slotCount)
    : TShElement(elementType, editorView), groups_(groups), slotCount_(slotCount) {
    // Writing the last slot makes the list long enough for the SetAt calls that fill single slots
    // later.
    if (slotCount > 0) children_.SetAtGrowing(slotCount, nullptr);
}

TShComplex::~TShComplex() {
    children_.DisposeAll(DeleteElement);
}

void TShComplex::Invalidate() {
    TShElement::Invalidate();
    for (int32_t i = 1; i <= slotCount_; ++i)
        if (TShElement* child = GetChild(i)) child->Invalidate();
}

void TShComplex::CopyTo(TShElement* target, int32_t mode) {
    if (target == this) return;
    TShElement::CopyTo(target, mode);
    auto* to = dynamic_cast<TShComplex*>(target);
    if (to == nullptr) return;
    for (int32_t i = 1; i <= slotCount_ && i <= to->slotCount_; ++i) {
        TShElement* child = GetChild(i);
        if (mode == kCopyWhole) {
            // An empty slot goes through here as well, so that it empties the target's slot.
            to->SetChildCopy(i, child, mode);
            continue;
        }
        if (child == nullptr) continue;
        if (to->GetChild(i) != nullptr) return RaiseFailure(kFailGeneral, 0);
        TShElement* copy = child->CloneWithMode(mode);
        to->children_.SetAt(i, copy);
        // The copy went straight into the list, past SetChild, so its parameter group has to be
        // hooked in here.
        to->GetTimeBased().ChangeParamGroup(&copy->GetTimeBased(), static_cast<int16_t>(i));
    }
    // Comes last because SetChild invalidates the target's preview with each slot it copies.
    if (IsPreviewValid()) to->ValidatePreview();
}

bool TShComplex::IsEqualTo(TShElement* other) {
    if (!TShElement::IsEqualTo(other)) return false;
    auto* complex = dynamic_cast<TShComplex*>(other);
    if (complex == nullptr || complex->slotCount_ != slotCount_) return false;
    for (int32_t i = 1; i <= slotCount_; ++i) {
        TShElement* mine = GetChild(i);
        TShElement* theirs = complex->GetChild(i);
        if ((mine == nullptr) != (theirs == nullptr)) return false;
        if (mine != nullptr && !mine->IsEqualTo(theirs)) return false;
    }
    return true;
}

ShadingFlags* TShComplex::GetShadingFlags(ShadingFlags* flags) {
    needsBlend_ = 0;
    flags->constantChannels = 0;
    for (int32_t i = 1; i <= slotCount_; ++i) {
        TShElement* child = GetChild(i);
        if (child == nullptr) continue;
        child->GetShadingFlags(flags);
        // Asked after GetShadingFlags, since a complex child works out its own answer during that
        // call.
        if (child->NeedsBlend()) needsBlend_ = 1;
    }
    return flags;
}

bool TShComplex::DependsOnShElem() {
    for (int32_t i = 1; i <= slotCount_; ++i)
        if (TShElement* child = GetChild(i); child != nullptr && child->DependsOnShElem())
            return true;
    return false;
}

bool TShComplex::SetDataType(uint32_t type) {
    const bool answer = TShElement::SetDataType(type);
    for (int32_t i = 1; i <= slotCount_; ++i)
        if (TShElement* child = GetChild(i)) child->SetDataType(type);
    return answer;
}

// The preview is taken over only when the slots agree throughout. With three slots, another
// element that fills 1 and 2 gives 3 matches if slot 3 is empty on both sides, but 2 if this
// element has a child there, and the preview then stays invalid.
TShElement* TShComplex::Absorb(TShElement* element) {
    InvalidatePreview();
    auto* other = dynamic_cast<TShComplex*>(element);
    if (other == nullptr || !other->IsComplex()) return nullptr;
    if (AbsorbChildren(other) == slotCount_) TakePreviewFrom(other);
    return nullptr;
}

TShElement* TShComplex::AbsorbShader(TShElement* shader) {
    if (shader->GetElementType() != GetElementType()) return shader->CloneWithMode(0);
    // The qualified call passes by an overriding Absorb, so an override can call AbsorbShader
    // without ending up in itself again.
    return TShComplex::Absorb(shader);
}

int32_t TShComplex::AbsorbChildren(TShComplex* other) {
    int32_t matching = 0;
    for (int32_t i = 1; i <= other->slotCount_ && i <= slotCount_; ++i) {
        TShElement* child = other->GetChild(i);
        if (child != nullptr) {
            SetChildCopy(i, child, 0);
            ++matching;
        } else if (GetChild(i) == nullptr) {
            ++matching;
        }
    }
    return matching;
}

// The flag decides whether a child is compared before or after its own descendants are searched. A
// match deeper down invalidates the preview of each complex element on the way back up; a match
// here leaves that to SetChild.
bool TShComplex::ReplaceElement(TShElement* old, TShElement* replacement, bool before) {
    for (int32_t i = 1; i <= slotCount_; ++i) {
        TShElement* child = GetChild(i);
        if (child == nullptr) continue;
        if (before && child == old) {
            SetChild(i, replacement, false);
            return true;
        }
        if (child->ReplaceElement(old, replacement, before)) {
            InvalidatePreview();
            return true;
        }
        if (!before && child == old) {
            SetChild(i, replacement, false);
            return true;
        }
    }
    return false;
}

void TShComplex::SetChild(int32_t i, TShElement*& element, bool keep) {
    if (i < 1 || i > slotCount_) return RaiseFailure(kFailNoSuchChild, 0);
    InvalidatePreview();
    TShElement* slot = GetChild(i);
    const auto index = static_cast<int16_t>(i);
    if (keep) {
        if (slot == element) return ChildPlaced(i, element);
        children_.SetAt(i, element);
        // Deletes the old child on leaving, after the parameter group has been switched away from
        // it.
        std::unique_ptr<TShElement> old(slot);
        GetTimeBased().ChangeParamGroup(element != nullptr ? &element->GetTimeBased() : nullptr,
                                        index);
        return ChildPlaced(i, element);
    }
    TShElement* passed = element;
    // The slot may have changed even when the replacement fails half-way.
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { ReplaceChildElement(GetTimeBased(), slot, index, passed); });
    // Stored before the failure is raised again, so the list does not keep a pointer that the
    // replacement has already exchanged.
    children_.SetAt(i, slot);
    if (failure) return RaiseFailure(failure->code, failure->message);
    // When the slot took over the passed element itself, the two pointers are equal and it must
    // live on.
    if (passed != slot) delete passed;
    element = slot;
    ChildPlaced(i, slot);
}

void TShComplex::ChildPlaced(int32_t i, TShElement* child) {
    if (child == nullptr) return;
    if (!ShadesChannels()) child->SetDataType(dataType_);
    child->SetDataKind(GetChildKindAt(i));
    child->SetSubElement(true);
}

void TShComplex::SetChildCopy(int32_t i, TShElement* element, int32_t mode) {
    // Owns the copy until SetChild has succeeded; a failure, as for slot 0, deletes it here.
    std::unique_ptr<TShElement> copy(element != nullptr ? element->CloneWithMode(mode) : nullptr);
    TShElement* passed = copy.get();
    SetChild(i, passed, false);
    // SetChild deleted the copy.
    (void)copy.release();
}

TShElement* TShComplex::RemoveChild(int32_t i) {
    TShElement* child = GetChild(i);
    if (child != nullptr) children_.SetAt(i, nullptr);
    return child;
}

// The element's own child tags win over a plain index. With three slots and no such tags, 2 means
// slot 2 and 4 raises the failure.
void TShComplex::SetChildByTag(uint32_t tag, TShElement*& element) {
    int32_t slot = SlotOfChildTag(tag);
    if (slot == 0 && tag >= 1 && tag <= static_cast<uint32_t>(slotCount_))
        slot = static_cast<int32_t>(tag);
    if (slot == 0) return RaiseFailure(kFailNoSuchChild, 0);
    SetChild(slot, element, false);
}

TShElement* TShComplex::GetChildByTag(uint32_t tag) {
    if (int32_t slot = SlotOfChildTag(tag)) return GetChild(slot);
    const auto first = static_cast<char>(tag >> 24);
    // The first character is the tag's top byte: 0x32 is '2', and 0x32 - 0x30 gives slot 2. A
    // letter gives a large index, 'a' for instance 49, which finds no child in an element with
    // fewer slots.
    return first > '0' ? GetChild(first - '0') : nullptr;
}

int32_t TShComplex::GetChildKindAt(int32_t) {
    return DataKindOfChannel(dataType_, false);
}

void TShComplex::MergeChildrenFrom(TShComplex* other) {
    for (int32_t i = 1; i <= other->slotCount_ && i <= slotCount_; ++i) {
        TShElement* child = other->GetChild(i);
        if (child == nullptr || GetChild(i) != nullptr) continue;
        SetChild(i, child, false);
        // SetChild deleted the other's child; only its slot is left to empty.
        other->RemoveChild(i);
    }
}

void TShComplex::SetupAnimatableParams() {
    TShElement::SetupAnimatableParams();
    for (int32_t i = 1; i <= slotCount_; ++i) {
        TShElement* child = GetChild(i);
        // Slots count from 1, the table from 0. An empty slot registers its group too, which keeps
        // group indexes in step with slot numbers.
        const ShChildGroup& group = groups_[i - 1];
        GetTimeBased().SetParamGroup(child != nullptr ? &child->GetTimeBased() : nullptr,
                                     GetParamName(group.nameEntry).GetBuffer(), group.tag);
    }
}

void TShComplex::ReadBlockTag(uint32_t tag, RStream& stream) {
    if (tag == kChildrenTag) return ReadChildren(stream);
    TShElement::ReadBlockTag(tag, stream);
}

void TShComplex::WriteBlockFields(RStream& stream) {
    TShElement::WriteBlockFields(stream);
    WriteChildren(stream);
}

// The list is read whole before a slot changes, so a failure while reading leaves the present
// children in place. Items beyond the last slot are read and then deleted; slots beyond the end of
// the list keep what they hold.
void TShComplex::ReadChildren(RStream& stream) {
    BlockReadDepth depth;
    PointerList read;
    // An item without an element is appended as none, because the position decides the slot:
    // 'void' followed by a shader puts the shader into slot 2.
    ListItems items([&](uint32_t tag, RStream& from) { read.Append(ReadChild(tag, from)); });
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        items.ReadList(RStreamable::kAnyItemTag, stream, &read);
        for (int32_t i = 1; i <= read.Count() && i <= slotCount_; ++i) {
            auto* child = static_cast<TShElement*>(read.At(i));
            // Taken out of the list before SetChild owns it, or DisposeAll below would delete a
            // placed child.
            read.SetAt(i, nullptr);
            SetChild(i, child, true);
        }
    });
    read.DisposeAll(DeleteElement);
    if (failure) RaiseFailure(failure->code, failure->message);
}

TShElement* TShComplex::ReadChild(uint32_t tag, RStream& stream) {
    TComponentRegistry* registry = GetComponentRegistry();
    TComponentInstance* instance = tag != kEmptySlotTag && registry != nullptr
                                       ? registry->CreateInstance(kShaderFamily, tag)
                                       : nullptr;
    auto* element = dynamic_cast<TShElement*>(instance);
    if (element == nullptr) {
        delete instance;
        // The value must be consumed even when unused, or the next item would be read from the
        // middle of this one.
        TaggedText::SkipValue(stream);
        return nullptr;
    }
    // Frees the element if reading its block fails.
    std::unique_ptr<TShElement> owned(element);
    element->GetBlock().ReadFrom(stream);
    element->Invalidate();
    return owned.release();
}

void TShComplex::WriteChildren(RStream& stream) {
    PointerList standIns;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        PointerList written;
        for (int32_t i = 1; i <= slotCount_; ++i) {
            TShElement* child = GetChild(i);
            if (child != nullptr && IsMissingFromFormat(child)) {
                child = NewFormatStandIn(child);
                standIns.Append(child);
            }
            written.Append(child);
        }
        WriteComponentList(stream, kChildrenTag, written);
    });
    standIns.DisposeAll(DeleteElement);
    if (failure) RaiseFailure(failure->code, failure->message);
}
