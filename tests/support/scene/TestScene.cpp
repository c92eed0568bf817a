/*
 * Logs the calls made on a scene into vectors that a test inspects, and finds masters by name.
 */
#include "tests/support/scene/TestScene.h"

#include <algorithm>

#include "foundation/strings/FixedStrings.h"
#include "scene/masters/InstanciableBase.h"

void TTestScene::RegisterSubtree(TTree* node, MasterList* redundantMasters) {
    calls.push_back({Call::kRegisterSubtree, node, redundantMasters});
}

void TTestScene::UnregisterNode(TTree* node) {
    calls.push_back({Call::kUnregisterNode, node, nullptr});
}

void TTestScene::PassOnMove(TTree* node) {
    calls.push_back({Call::kPassOnMove, node, nullptr});
}

TInstanciableBase* TTestScene::GetNamedObject(const RString& name) {
    for (TInstanciableBase* master : masters) {
        RString255 own;
        master->GetName(own);
        // The lengths are compared first, so std::equal reads no more bytes than either name has.
        // The match is byte for byte, so case matters.
        if (own.GetByteLength() == name.GetByteLength() &&
            std::equal(own.GetBuffer(), own.GetBuffer() + own.GetByteLength(), name.GetBuffer()))
            return master;
    }
    return nullptr;
}

void TTestScene::Notifier::Notify(TSceneFace* target, uint32_t code, void* data) {
    // Recorded before it is forwarded, so notices sent while the sink handles this one come after
    // it in the list.
    scene_.notices.push_back({target, code, data});
    TChangeNotifier::Notify(target, code, data);
}

bool operator==(const NotificationRecord& a, const NotificationRecord& b) {
    return a.target == b.target && a.code == b.code && a.data == b.data;
}
