#include "tests/support/scene/TestScene.h"

void TTestScene::RegisterSubtree(TTree* node, MasterList* redundantMasters) {
    calls.push_back({Call::kRegisterSubtree, node, redundantMasters});
}

void TTestScene::UnregisterNode(TTree* node) {
    calls.push_back({Call::kUnregisterNode, node, nullptr});
}

void TTestScene::PassOnMove(TTree* node) {
    calls.push_back({Call::kPassOnMove, node, nullptr});
}

void TTestScene::Notifier::Notify(TSceneFace* target, uint32_t code, void* data) {
    scene_.notices.push_back({target, code, data});
    TChangeNotifier::Notify(target, code, data);
}

bool operator==(const NotificationRecord& a, const NotificationRecord& b) {
    return a.target == b.target && a.code == b.code && a.data == b.data;
}
