#pragma once
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "scene/tree/NodeLists.h"
#include "scene/tree/TreeBase.h"

namespace tree_test {

// A node that notes what happens to it in a shared log; its copy carries the name with
// a "'" and is found in the clone map under its source.
class TestNode : public TTreeBase {
public:
    TestNode(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}

    TTreeBase* Clone(int16_t, CloneMap* map) override {
        if (log != nullptr) log->push_back("clone " + name);
        if (refuseClone) return nullptr;
        auto* copy = new TestNode(name + "'", log);
        if (map != nullptr) map->Add(this, copy);
        return copy;
    }
    void Delete(void*) override {
        if (log != nullptr) log->push_back("delete " + name);
        delete this;
    }
    void Attached(void*) override {
        if (log != nullptr) log->push_back("attached " + name);
    }
    void Detached() override {
        if (log != nullptr) log->push_back("detached " + name);
    }

    std::string name;
    std::vector<std::string>* log;
    bool refuseClone = false;
};

inline const std::string& NameOf(const TTreeBase* node) {
    return static_cast<const TestNode*>(node)->name;
}

// "R(A,B(C))": the node and its children in order, read through the child links.
inline std::string Shape(const TTreeBase* node) {
    std::string text = NameOf(node);
    if (node->GetFirstChild() == nullptr) return text;
    text += "(";
    for (const TTreeBase* child = node->GetFirstChild(); child; child = child->GetRightSibling()) {
        if (child != node->GetFirstChild()) text += ",";
        text += Shape(child);
    }
    return text + ")";
}

// Every link of the subtree agrees with the others.
inline bool LinksAgree(const TTreeBase* node) {
    const TTreeBase* previous = nullptr;
    for (const TTreeBase* child = node->GetFirstChild(); child; child = child->GetRightSibling()) {
        if (child->GetParent() != node || child->GetLeftSibling() != previous) return false;
        if (!LinksAgree(child)) return false;
        previous = child;
    }
    return node->GetLastChild() == previous;
}

// Nodes named 1, 2, ... each put under an earlier one chosen at random, first or last;
// the root is "0". The caller deletes the root's tree.
inline TestNode* RandomTree(int count, unsigned seed, std::vector<std::string>* log = nullptr) {
    std::mt19937 random(seed);
    std::vector<TestNode*> nodes{new TestNode("0", log)};
    for (int i = 1; i < count; ++i) {
        TestNode* parent = nodes[random() % nodes.size()];
        auto* node = new TestNode(std::to_string(i), log);
        if (random() % 2 == 0)
            parent->InsertLast(node, nullptr);
        else
            parent->InsertFirst(node, nullptr);
        nodes.push_back(node);
    }
    if (log != nullptr) log->clear();
    return nodes.front();
}

// Runs the body on a thread whose stack is far too small for a walk nested by depth or
// by breadth of a million nodes.
inline void OnSmallStack(const std::function<void()>& body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace tree_test
