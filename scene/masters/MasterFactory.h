#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class TInstanciableBase;

// Masters are made by the four-character kind code a scene file gives for each: every
// kind registers its maker once at start-up, and any code without one goes to the
// fallback (the external primitive of that kind), when one is installed. The makers live
// in the scene model's context, so each test starts with none.

// A new empty master of the kind, with its defaults and in no scene.
using MasterMaker = TInstanciableBase* (*)(uint32_t kind);

struct MasterFactoryTable {
    std::vector<std::pair<uint32_t, MasterMaker>> makers;
    MasterMaker fallback = nullptr;
};

// A second registration of a kind replaces the first.
void RegisterMasterKind(uint32_t kind, MasterMaker make);
void UnregisterMasterKind(uint32_t kind);
// None removes it.
void SetMasterFallback(MasterMaker make);

// None when no maker answers for the kind or memory ran out; the scene reader then skips
// the master's block. Other failures of the maker pass on.
TInstanciableBase* CreateMasterByKind(uint32_t kind);
