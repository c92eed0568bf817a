#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/containers/PointerList.h"

class TTreeBase;

// Source nodes and their copies while a subtree is cloned, so that what several sources
// share (a master of several instances) is copied once.
class CloneMap {
public:
    CloneMap();

    // The copy of the first entry for the source, or null.
    void* Find(const void* source) const;
    void Add(void* source, void* copy);
    int32_t Count() const { return entries_.Count(); }

private:
    struct Entry {
        void* source;
        void* copy;
    };
    ElementArray entries_;
};

// A plain list of nodes, each at most once when filled through Contains.
class NodeList : public PointerList {
public:
    bool Contains(const TTreeBase* node) const { return IndexOf(node) != 0; }
};

// Masters met while nodes are deleted or inserted. Built with a function it is the notify
// data of a deletion: instances add their masters once each, and Flush hands every master
// to the function in list order (the function decides what becomes of it) and empties the
// list.
class MasterList : public PointerList {
public:
    using Function = void (*)(void* master);

    MasterList() = default;
    explicit MasterList(Function function) : function_(function) {}

    bool Contains(const void* master) const { return IndexOf(master) != 0; }
    void Flush();

private:
    Function function_ = nullptr;
};
