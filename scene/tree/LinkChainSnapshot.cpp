#include "scene/tree/LinkChainSnapshot.h"

#include <memory>

#include "scene/links/LinkComponent.h"
#include "scene/tree/TreeNode.h"

namespace {

// The next node of a linked chain, or none at its end.
TTree* NextInChain(TTree* node) {
    return node->GetLink() != nullptr ? node->GetParentNode() : nullptr;
}

// Owns a copy until a list holds it.
struct CopyDeleter {
    void operator()(TTree* copy) const { copy->DeleteTree(nullptr); }
};
using OwnedCopy = std::unique_ptr<TTree, CopyDeleter>;

OwnedCopy CopyOf(TTree* node) {
    return OwnedCopy(static_cast<TTree*>(node->Clone(1, nullptr)));
}

void AppendCopy(PointerList& copies, TTree* node) {
    OwnedCopy copy = CopyOf(node);
    copies.Append(copy.get());
    copy.release();
}

// The link's state from the copy's link, its parameter values kept.
void RestoreLink(TTree* node, TTree* copy) {
    TLinkComponent* link = node->GetLink();
    TLinkComponent* saved = copy->GetLink();
    if (link == nullptr || saved == nullptr) return;
    std::unique_ptr<TAnimParamComponent> aside(link->CloneWithMode(0));
    TAnimParamComponent::CopyFrom(saved, 1, link);
    node->GetLink();
    TAnimParamComponent::CopyFrom(aside.get(), 3, link);
    // The node's cached placement came from the link as it was.
    node->InvalidateGlobalTransform();
}

}  // namespace

LinkChainSnapshot::~LinkChainSnapshot() {
    DeleteCopies(copies_);
}

void LinkChainSnapshot::DeleteCopies(PointerList& copies) {
    for (int32_t i = 1; i <= copies.Count(); ++i)
        static_cast<TTree*>(copies.At(i))->DeleteTree(nullptr);
    copies.Clear();
}

void LinkChainSnapshot::CopyFrom(const LinkChainSnapshot& other) {
    if (&other == this) return;
    PointerList made;
    try {
        for (int32_t i = 1; i <= other.Count(); ++i) AppendCopy(made, other.At(i));
    } catch (...) {
        DeleteCopies(made);
        throw;
    }
    DeleteCopies(copies_);
    copies_ = std::move(made);
}

void LinkChainSnapshot::Capture(TTree* node) {
    for (; node != nullptr; node = NextInChain(node)) AppendCopy(copies_, node);
}

void LinkChainSnapshot::Restore(TTree* node) const {
    for (int32_t i = 1; node != nullptr && i <= Count(); ++i, node = NextInChain(node))
        RestoreLink(node, At(i));
}

void LinkChainSnapshot::Restore(TTree* node, const PointerList& copies) {
    // Each node goes on through the link its copy gave back, as the chain was taken.
    for (int32_t i = 1; node != nullptr && i <= copies.Count(); ++i, node = NextInChain(node))
        static_cast<TTree*>(copies.At(i))->CopyTo(node);
}
