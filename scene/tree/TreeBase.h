#pragma once
#include <cstdarg>
#include <cstdint>

#include "foundation/memory/PooledObject.h"

class CloneMap;

// The linked tree under every scene node: parent, first and last child, left and right
// sibling. A node without parent is unlinked; children stay with a node that is unlinked.
// Every insertion tells the moved node (Attached, with the caller's notify data) and every
// removal too (Detached). UnLink remembers the place, ReLink puts the node back there.
//
// Callers must not insert a node that is linked (unlink it first), nor under one of its
// own descendants. A walk must not be combined with unlinking of the nodes it walks;
// DeleteTree reads a node's links before deleting it, so Delete may unlink or free it.
//
// Scene files decide how deep and how wide trees get, so no walk recurses: every walk
// keeps its place in the links themselves or in a list of its own.
class TTreeBase : public PooledObject {
public:
    // The answers of a FindInSubtree callback.
    static constexpr int16_t kSkipChildren = 0;
    static constexpr int16_t kGoOn = 1;
    static constexpr int16_t kFound = 2;

    // The kinds of LacksLink.
    static constexpr int16_t kNoChildren = 0;
    static constexpr int16_t kNoParent = 1;
    static constexpr int16_t kNoLeftSibling = 2;
    static constexpr int16_t kNoRightSibling = 3;

    using VisitCallback = void (*)(TTreeBase* node, void* data);
    using WhileCallback = bool (*)(TTreeBase* node, void* data);
    // Each call gets its own copy of the arguments, from the first.
    using WhileArgsCallback = bool (*)(TTreeBase* node, va_list* arguments);
    using FindCallback = int16_t (*)(TTreeBase* node, va_list* arguments);

    TTreeBase() = default;
    virtual ~TTreeBase() = default;
    TTreeBase(const TTreeBase&) = delete;
    TTreeBase& operator=(const TTreeBase&) = delete;

    // A new node without links, or null.
    virtual TTreeBase* Clone(int16_t mode, CloneMap* cloneMap);
    virtual void Delete(void* data);
    virtual void Attached(void* data);
    virtual void Detached();

    void InsertFirst(TTreeBase* child, void* data);
    void InsertLast(TTreeBase* child, void* data);
    // Beside this node under its parent; nothing when this node has no parent.
    void InsertLeft(TTreeBase* node, void* data);
    void InsertRight(TTreeBase* node, void* data);
    // Answers the old parent.
    TTreeBase* UnLink();
    void ReLink(void* data);
    bool LacksLink(int16_t kind) const;
    // For the time of a write: the node becomes the holder's only child, linked to nothing
    // else, without a notice to anyone; RestoreLinks puts back what LendAsOnlyChild answered.
    struct Links {
        TTreeBase* parent;
        TTreeBase* left;
        TTreeBase* right;
    };
    Links LendAsOnlyChild(TTreeBase* holder);
    void RestoreLinks(TTreeBase* holder, const Links& links);

    // The node, then for each node below it: the node, its later siblings with their
    // subtrees, then its own children.
    void VisitSubtree(VisitCallback callback, void* data);
    // The same order; a false answer skips the node's children (for this node, the walk).
    void VisitSubtreeWhile(WhileCallback callback, void* data);
    void VisitSubtreeWhileArgs(WhileArgsCallback callback, ...);
    // The same order; the first node answered kFound, or null.
    TTreeBase* FindInSubtree(FindCallback callback, ...);
    // Copies of the subtree linked like the sources (each child of a copy inserted first,
    // from the last child to the first); the starting copy is not linked.
    TTreeBase* CloneTree(int16_t mode, CloneMap* cloneMap, void* data);
    // Below the node: a node's children, then its later siblings, then the node itself;
    // the node last.
    void DeleteTree(void* data);

    TTreeBase* GetParent() const { return parent_; }
    TTreeBase* GetFirstChild() const { return firstChild_; }
    TTreeBase* GetLastChild() const { return lastChild_; }
    TTreeBase* GetLeftSibling() const { return leftSibling_; }
    TTreeBase* GetRightSibling() const { return rightSibling_; }
    int32_t GetUserNumber() const { return userNumber_; }
    void SetUserNumber(int32_t number) { userNumber_ = number; }

private:
    // The answers are the callback's, as for FindInSubtree.
    template <typename Answer>
    TTreeBase* WalkBelow(Answer&& answer);

    TTreeBase* leftSibling_ = nullptr;
    TTreeBase* rightSibling_ = nullptr;
    TTreeBase* firstChild_ = nullptr;
    TTreeBase* lastChild_ = nullptr;
    TTreeBase* parent_ = nullptr;
    int32_t userNumber_ = 0;
    TTreeBase* rememberedRight_ = nullptr;
    TTreeBase* rememberedParent_ = nullptr;
};
