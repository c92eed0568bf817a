// The walks of a subtree. Each keeps its place in the tree's links or in a list on the
// heap, never in nested calls, so a tree as deep or as wide as a file makes it costs no
// stack.

#include <vector>

#include "scene/tree/TreeBase.h"

namespace {

// Ends a variable argument list however the walk that reads it ends.
struct ArgumentsEnd {
    va_list& arguments;
    ~ArgumentsEnd() { va_end(arguments); }
};

// A callback's own copy of the arguments, from the first.
struct ArgumentsCopy {
    explicit ArgumentsCopy(va_list& from) { va_copy(list, from); }
    ~ArgumentsCopy() { va_end(list); }
    ArgumentsCopy(const ArgumentsCopy&) = delete;
    ArgumentsCopy& operator=(const ArgumentsCopy&) = delete;
    va_list list;
};

}  // namespace

// Per node: the answer for it, then its later siblings and their subtrees, then (when the
// answer was kGoOn) its children. Children wait in a list, the latest first, which is the
// order in which the nested form would reach them.
template <typename Answer>
TTreeBase* TTreeBase::WalkBelow(Answer&& answer) {
    const int16_t first = answer(this);
    if (first == kFound) return this;
    if (first != kGoOn) return nullptr;
    std::vector<TTreeBase*> waiting;
    for (TTreeBase* row = firstChild_;;) {
        for (TTreeBase* node = row; node != nullptr; node = node->rightSibling_) {
            const int16_t said = answer(node);
            if (said == kFound) return node;
            if (said == kGoOn && node->firstChild_ != nullptr) waiting.push_back(node);
        }
        if (waiting.empty()) return nullptr;
        row = waiting.back()->firstChild_;
        waiting.pop_back();
    }
}

void TTreeBase::VisitSubtree(VisitCallback callback, void* data) {
    WalkBelow([&](TTreeBase* node) {
        callback(node, data);
        return kGoOn;
    });
}

void TTreeBase::VisitSubtreeWhile(WhileCallback callback, void* data) {
    WalkBelow([&](TTreeBase* node) { return callback(node, data) ? kGoOn : kSkipChildren; });
}

void TTreeBase::VisitSubtreeWhileArgs(WhileArgsCallback callback, ...) {
    va_list arguments;
    va_start(arguments, callback);
    ArgumentsEnd end{arguments};
    WalkBelow([&](TTreeBase* node) {
        ArgumentsCopy copy(arguments);
        return callback(node, &copy.list) ? kGoOn : kSkipChildren;
    });
}

TTreeBase* TTreeBase::FindInSubtree(FindCallback callback, ...) {
    va_list arguments;
    va_start(arguments, callback);
    ArgumentsEnd end{arguments};
    return WalkBelow([&](TTreeBase* node) {
        ArgumentsCopy copy(arguments);
        return callback(node, &copy.list);
    });
}

namespace {

// The copies made so far along the path from the starting node, each with its finished
// children; a failure on the way deletes them.
class ClonePath {
public:
    struct Step {
        TTreeBase* source;
        TTreeBase* copy;
    };

    explicit ClonePath(void* data) : data_(data) {}
    ~ClonePath() {
        for (Step& step : steps_) step.copy->DeleteTree(data_);
    }
    ClonePath(const ClonePath&) = delete;
    ClonePath& operator=(const ClonePath&) = delete;

    bool IsEmpty() const { return steps_.empty(); }
    void Push(TTreeBase* source, TTreeBase* copy) {
        try {
            steps_.push_back({source, copy});
        } catch (...) {
            copy->DeleteTree(data_);
            throw;
        }
    }
    Step& Top() { return steps_.back(); }
    Step Pop() {
        const Step step = steps_.back();
        steps_.pop_back();
        return step;
    }

private:
    std::vector<Step> steps_;
    void* data_;
};

}  // namespace

// A copy is linked under its parent's copy once its own subtree is complete, so each
// Attached sees the whole subtree below it, as the nested form gives it. A node whose
// Clone makes nothing is left out with its subtree.
TTreeBase* TTreeBase::CloneTree(int16_t mode, CloneMap* cloneMap, void* data) {
    TTreeBase* top = Clone(mode, cloneMap);
    if (top == nullptr) return nullptr;
    ClonePath path(data);
    path.Push(this, top);
    TTreeBase* next = lastChild_;
    for (;;) {
        if (next != nullptr) {
            if (TTreeBase* copy = next->Clone(mode, cloneMap)) {
                path.Push(next, copy);
                next = next->lastChild_;
            } else {
                next = next->leftSibling_;
            }
            continue;
        }
        const ClonePath::Step done = path.Pop();
        if (path.IsEmpty()) return done.copy;
        path.Top().copy->InsertFirst(done.copy, data);
        next = done.source->leftSibling_;
    }
}

namespace {

// Seen as a binary tree (first child to the left, right sibling to the right), deletion
// is a post-order walk; this is where it starts below a node.
TTreeBase* DeepestFirst(TTreeBase* node) {
    for (;;) {
        if (TTreeBase* child = node->GetFirstChild())
            node = child;
        else if (TTreeBase* right = node->GetRightSibling())
            node = right;
        else
            return node;
    }
}

}  // namespace

void TTreeBase::DeleteTree(void* data) {
    TTreeBase* node = firstChild_ != nullptr ? DeepestFirst(firstChild_) : nullptr;
    while (node != nullptr) {
        // Read before Delete, which may unlink or free the node.
        TTreeBase* next = nullptr;
        if (node->leftSibling_ != nullptr)
            next = node->leftSibling_;
        else if (node->parent_ != this)
            next = node->parent_->rightSibling_ != nullptr
                       ? DeepestFirst(node->parent_->rightSibling_)
                       : node->parent_;
        node->Delete(data);
        node = next;
    }
    Delete(data);
}
