#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "scene/BlockReadDepth.h"
#include "scene/shading/ShElement.h"

// Failure of a child tag or index that names no slot of the element.
inline constexpr int16_t kFailNoSuchChild = 1033;

// A child slot's parameter group in the element's animation tree: its tag and the entry of
// the parameter name table that names it.
struct ShChildGroup {
    uint32_t tag;
    int16_t nameEntry;
};

// An element that holds other elements in a fixed number of child slots, numbered from 1;
// an empty slot holds none. The element owns its children and deletes them with itself.
// Each child is a sub-element that shades this element's data type (unless this element
// shades whole shaders) and is a parameter group of this element's animation tree, at
// its slot's index.
//
// Written after the element's own fields as 'ssub' { ... }: each slot in order, as the
// child under its element type or 'void' {} when empty. Reading the children counts one
// level of the scene model's block read depth, which node and master blocks share: a tree
// read on its own nests at most kMaxReadNesting complex elements, and a deeper one fails
// with -36 (kFailIO), so that no file decides how deep the reader recurses.
class TShComplex : public TShElement {
public:
    static constexpr uint32_t kChildrenTag = FourCharCode("ssub");
    static constexpr uint32_t kEmptySlotTag = FourCharCode("void");
    static constexpr uint32_t kShaderFamily = FourCharCode("shdr");
    static constexpr int32_t kMaxReadNesting = kMaxBlockReadDepth;

    // The slots and their groups come from a table that outlives the element.
    TShComplex(uint32_t elementType, int32_t editorView, const ShChildGroup* groups,
               int32_t slotCount);
    ~TShComplex() override;

    int32_t GetSlotCount() const { return slotCount_; }
    // None for an empty slot or an index outside the slots.
    TShElement* GetChild(int32_t i) const { return static_cast<TShElement*>(children_.At(i)); }

    void Invalidate() override;
    // The element's copy, then each child's copy in the mode: with mode 3 every slot of
    // the target takes this element's child (or is emptied), with any other mode the
    // target's slots must be empty (else -1).
    void CopyTo(TShElement* target, int32_t mode = kCopyWhole) override;
    bool IsEqualTo(TShElement* other) override;
    bool IsComplex() override { return slotCount_ > 1; }
    // The children's flags; needs blend when any child does.
    ShadingFlags* GetShadingFlags(ShadingFlags* flags) override;
    bool DependsOnShElem() override;
    bool SetDataType(uint32_t type) override;
    // Takes a copy of every child of another complex element into the slots it fills.
    TShElement* Absorb(TShElement* element) override;
    // Replacement is a copy into the slot: the replacement passed in is deleted when it
    // was used (the answer is true), and the caller keeps it otherwise.
    bool ReplaceElement(TShElement* old, TShElement* replacement, bool before) override;

    // Puts the element (or none) into slot i and sets the caller's pointer to what the
    // slot then holds. With keep the element itself becomes the child (an old child is
    // deleted); without, the slot receives a copy (an old child of the same type takes the
    // data and stays) and the element passed is deleted. Raises kFailNoSuchChild outside the slots,
    // and then the caller keeps its element.
    virtual void SetChild(int32_t i, TShElement*& element, bool keep);
    // SetChild without keep of a copy of the element (or none) in the mode.
    void SetChildCopy(int32_t i, TShElement* element, int32_t mode);
    // Empties slot i and answers its child, which the caller now owns; none outside the
    // slots.
    virtual TShElement* RemoveChild(int32_t i);
    // SetChild without keep, by the element's child tag or a plain index; raises
    // kFailNoSuchChild for anything else.
    virtual void SetChildByTag(uint32_t tag, TShElement*& element);
    // By child tag, or by a tag whose first character is a digit above '0' (the index).
    virtual TShElement* GetChildByTag(uint32_t tag);
    // The data kind that slot i wants.
    virtual int32_t GetChildKindAt(int32_t i);
    // Copies each child of the other into this element's empty slot of the same index;
    // the other's child is deleted and its slot emptied.
    virtual void MergeChildrenFrom(TShComplex* other);

protected:
    // The slot of one of the element's own child tags, or 0.
    virtual int32_t SlotOfChildTag(uint32_t) { return 0; }
    // Step after a slot changed: the child (or none) now in slot i. A child takes this
    // element's data type (unless this element shades whole shaders), the slot's data
    // kind and the sub-element flag.
    virtual void ChildPlaced(int32_t i, TShElement* child);
    // The children after the element's own animatable parameters.
    void SetupAnimatableParams() override;
    void ReadBlockTag(uint32_t tag, RStream& stream) override;
    void WriteBlockFields(RStream& stream) override;

    // A dropped whole shader: one of this element's type gives copies of its children
    // (Absorb), another answers its copy, which is to replace this element.
    TShElement* AbsorbShader(TShElement* shader);
    // The copy of the other's filled slots; answers how many of this element's slots now
    // match the other's (filled, or empty on both sides).
    int32_t AbsorbChildren(TShComplex* other);

private:
    void ReadChildren(RStream& stream);
    // The element of the block that follows the tag, read and invalidated; none for
    // 'void' or an element that cannot be created.
    TShElement* ReadChild(uint32_t tag, RStream& stream);
    void WriteChildren(RStream& stream);

    PointerList children_;
    const ShChildGroup* groups_;
    int32_t slotCount_;
    // How many complex elements the file being read nests down to this one.
};
