/*
 * Connects test modules to the scene model's hooks and keeps track of the records they make.
 * Constructing a module adds it to a shared list and installs the hooks; destroying it takes it
 * off the list. Notices and selection changes go from the hooks to the listed modules, while a
 * returned record goes to the first module with the matching index, which deletes it through
 * DeleteObjectRecord. A record that nobody holds is reported as a test failure.
 */
#include "tests/support/scene/TestSceneModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "scene/SceneModelHooks.h"

namespace {

struct TestShell {
    // The list is created at first use, so it exists whenever a module is constructed, even during
    // static initialization.
    static std::vector<TTestSceneModule*>& Modules() {
        static std::vector<TTestSceneModule*> modules;
        return modules;
    }

    static void NotifyAll(TSceneFace* target, uint32_t code, void* data, uint8_t readingDone) {
        // A module may be made or go while it receives.
        const std::vector<TTestSceneModule*> modules = Modules();
        for (TTestSceneModule* module : modules) {
            const TTestSceneModule::Notice notice{target, code, data, readingDone};
            module->notices.push_back(notice);
            if (module->onNotice) module->onNotice(notice);
        }
    }

    static void SelectionChanged(uint8_t readingDone) {
        for (TTestSceneModule* module : Modules()) module->selectionReports.push_back(readingDone);
    }

    static void DeleteRecord(uint16_t recordIndex, void* record) {
        for (TTestSceneModule* module : Modules()) {
            if (module->GetRecordIndex() != recordIndex) continue;
            module->handedBack.push_back(record);
            // A null is noted in handedBack but goes no further, because DeleteObjectRecord would
            // report it as a record it does not hold.
            if (record != nullptr) module->DeleteObjectRecord(record);
            return;
        }
        ADD_FAILURE() << "a record handed back for index " << recordIndex
                      << ", which no module has";
    }

    // Runs for each new module, which puts the three hooks back in place if they were reset since
    // the last one.
    static void Install() {
        SceneModelHooks& hooks = GetSceneModelHooks();
        hooks.notifyAllModules = NotifyAll;
        hooks.notifyCurrentSelectionChanged = SelectionChanged;
        hooks.deleteObjectRecord = DeleteRecord;
    }
};

}  // namespace

TTestSceneModule::TTestSceneModule(uint16_t recordIndex) {
    SetRecordIndex(recordIndex);
    TestShell::Modules().push_back(this);
    TestShell::Install();
}

TTestSceneModule::~TTestSceneModule() {
    std::vector<TTestSceneModule*>& modules = TestShell::Modules();
    modules.erase(std::find(modules.begin(), modules.end(), this));
    for (ObjectRecord* record : live) delete record;
}

void* TTestSceneModule::CreateObjectRecord(TTree* node) {
    ObjectRecord* record = new ObjectRecord{node};
    live.insert(record);
    created.push_back(node);
    return record;
}

void TTestSceneModule::DeleteObjectRecord(void* record) {
    ObjectRecord* own = static_cast<ObjectRecord*>(record);
    // Erasing first means that own is read and deleted only once the set confirms it, so a second
    // delete of the same record ends in a test failure instead of a double free.
    if (live.erase(own) == 0) {
        ADD_FAILURE() << "a record deleted that the module does not hold";
        return;
    }
    deleted.push_back(own->node);
    delete own;
}

void PrintTo(const TTestSceneModule::Notice& notice, std::ostream* out) {
    *out << "{target " << notice.target << ", code 0x" << std::hex << notice.code << std::dec
         << ", data " << notice.data << ", reading done " << int(notice.readingDone) << "}";
}
