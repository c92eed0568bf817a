#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <set>
#include <vector>

#include "scene/SceneModule.h"

class TSceneFace;

// A window module that records every notice and selection report the shell hands it, and
// makes and deletes per-node records. Making one installs a shell in the scene model's
// hooks that hands notices and selection reports to every live test module, in the order
// they were made, and a record handed back by the shell manager to the module of its
// record index.
class TTestSceneModule final : public TSceneModule {
public:
    struct Notice {
        TSceneFace* target;
        uint32_t code;
        void* data;
        uint8_t readingDone;
        bool operator==(const Notice&) const = default;
    };
    // The record the module makes for a node.
    struct ObjectRecord {
        TTree* node;
    };

    explicit TTestSceneModule(uint16_t recordIndex);
    // Deletes the records still alive.
    ~TTestSceneModule();
    TTestSceneModule(const TTestSceneModule&) = delete;
    TTestSceneModule& operator=(const TTestSceneModule&) = delete;

    void* CreateObjectRecord(TTree* node) override;
    void DeleteObjectRecord(void* record) override;
    void Do(uint32_t command, void* object) override { commands.push_back({command, object}); }

    // Called with each notice as it arrives, after it was recorded.
    std::function<void(const Notice&)> onNotice;

    std::vector<Notice> notices;
    std::vector<uint8_t> selectionReports;
    // The node of every record made and of every record deleted, in order.
    std::vector<TTree*> created;
    std::vector<TTree*> deleted;
    // What the shell manager handed back (records or none), in order.
    std::vector<void*> handedBack;
    // Every command given to Do, in order.
    struct Command {
        uint32_t command;
        void* object;
        bool operator==(const Command&) const = default;
    };
    std::vector<Command> commands;
    std::set<ObjectRecord*> live;
};

void PrintTo(const TTestSceneModule::Notice& notice, std::ostream* out);
