// The children of a node block ('so  '): which are written, and how each child block read
// becomes a node of the tree.
#include "foundation/failure/Failure.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "framework/progress/ProgressTask.h"
#include "scene/SceneModelContext.h"
#include "scene/cameras/Camera.h"
#include "scene/lights/Light.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/masters/SceneFace.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"
#include "scene/tree/NodeBlockForms.h"
#include "scene/tree/NodeConversion.h"

using namespace NodeBlockTags;

namespace {

constexpr uint32_t kGroupTag = FourCharCode("gr  ");
constexpr uint32_t kSceneMasterTag = FourCharCode("sc  ");

TTree* NodeOf(TTreeBase* node) {
    return static_cast<TTree*>(node);
}

bool IsCameraOrLight(TTree& child) {
    if (child.GetType() != TInstance::kType) return false;
    const int16_t kind = static_cast<TInstance&>(child).GetInstanceKind();
    return kind == TInstance::kCameraKind || kind == TInstance::kLightKind;
}

// Cameras and lights are written only with the scene's counters.
bool IsWrittenAsChild(TTree& child) {
    return !IsCameraOrLight(child) || GetSceneModelContext().writeCounters != 0;
}

// Old files name every other instance 'in  '; cameras and lights keep their own tags, which
// alone make them cameras and lights again when read.
void WriteChild(RStream& stream, TTree& child) {
    if (child.GetType() == TInstance::kType && !IsCameraOrLight(child) && gTaggedTextVersion <= 3)
        child.WriteTagged(stream, TPrimitiveInstance::kOldTag);
    else
        child.WriteTo(stream);
    StepNodeProgress(stream);
}

// A new node for a child block's tag; none for a tag that makes no node here.
TTree* NewNodeFor(uint32_t tag) {
    switch (tag) {
        case kGroupTag:
            return CreateGroup();
        case TPrimitiveInstance::kOldTag:
        case TPrimitiveInstance::kTag:
            return CreatePrimitiveInstance();
        case TSceneInstance::kTag:
            return new TSceneInstance;
        case TCamera::kTag:
            return new TCamera;
        case TLight::kTag:
            return new TLight;
        default:
            return nullptr;
    }
}

// A node made by the reader until it joins the tree; deleted with its subtree when it has
// not joined it.
class ReadNode {
public:
    explicit ReadNode(TTree* node) : node_(node) {}
    ~ReadNode() {
        if (node_ != nullptr && node_->GetParent() == nullptr) node_->DeleteTree(nullptr);
    }
    ReadNode(const ReadNode&) = delete;
    ReadNode& operator=(const ReadNode&) = delete;

    TTree* Get() const { return node_; }
    void Replace(TTree* node) {
        TTree* old = node_;
        node_ = node;
        if (old != nullptr) old->DeleteTree(nullptr);
    }
    TTree* Release() {
        TTree* node = node_;
        node_ = nullptr;
        return node;
    }

private:
    TTree* node_;
};

// The scene master an old 'in  ' block named, when the scene being read holds one.
bool NamesSceneMaster(TInstance& instance) {
    const TConversionRecord* record = instance.GetConversionRecord();
    TSceneFace* scene = record != nullptr ? record->scene : nullptr;
    if (scene == nullptr || instance.GetPendingMasterName().GetByteLength() == 0) return false;
    TInstanciableBase* master = scene->GetNamedObject(instance.GetPendingMasterName());
    return master != nullptr && master->GetTag() == kSceneMasterTag;
}

// Old files wrote scene instances as 'in  ': the node read becomes a scene instance with
// its data, children and conversion record, which holds the master name.
TSceneInstance* AsSceneInstance(TInstance& read) {
    auto* instance = new TSceneInstance;
    ReadNode made(instance);
    read.CopyDataTo(0, instance, nullptr, false);
    read.HandOverConversionRecord(instance);
    while (TTreeBase* child = read.GetFirstChild()) {
        child->UnLink();
        instance->InsertLast(child, nullptr);
    }
    return static_cast<TSceneInstance*>(made.Release());
}

}  // namespace

void StepNodeProgress(RStream& stream) {
    if (currentProgressTask != nullptr) currentProgressTask->SetStep(stream.GetPosition());
}

void WriteChildBlocks(RStream& stream, TTree& node) {
    if (node.GetFirstChild() == nullptr) return;
    TaggedText::PutTokenAndBegin(stream, kChildrenTag, false);
    for (TTreeBase* child = node.GetFirstChild(); child != nullptr;
         child = child->GetRightSibling())
        if (IsWrittenAsChild(*NodeOf(child))) WriteChild(stream, *NodeOf(child));
    TaggedText::PutEnd(stream);
}

void TTree::HandOverConversionRecord(TTree* target) {
    target->apart_->conversion = std::move(apart_->conversion);
}

void TTree::ReadListItem(uint32_t tag, RStream& stream, PointerList*) {
    const bool excluded = tag == TCamera::kTag || tag == TLight::kTag;
    ReadNode node(excluded && GetSceneModelContext().camerasAndLightsExcluded != 0
                      ? nullptr
                      : NewNodeFor(tag));
    if (node.Get() == nullptr) return TaggedText::SkipValue(stream);
    node.Get()->CreateConversionRecord();
    const TConversionRecord* own = GetConversionRecord();
    node.Get()->GetConversionRecord()->scene = own != nullptr ? own->scene : GetScene();
    node.Get()->ReadFrom(stream);
    auto* instance = dynamic_cast<TInstance*>(node.Get());
    if (tag == TPrimitiveInstance::kOldTag && instance != nullptr && NamesSceneMaster(*instance))
        node.Replace(AsSceneInstance(*instance));
    InsertLast(node.Get(), nullptr);
    node.Release();
}
