/*
 * Gives the extension tests their fixture, paths and codes. CRecord files an entry table under its
 * family and component; when a library's main entry runs, it asks the installed finder for that
 * pair and fills the table it gets back. The finder counts each request in exports, which tells
 * the tests how often a main entry ran. Modules and records belong to the fixture, which frees
 * them in TearDown, and tests hold plain pointers to them.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "components/COMHost.h"
#include "components/ComponentHooks.h"
#include "components/ComponentInstance.h"
#include "components/EntryTable.h"
#include "components/ExtensionModule.h"
#include "components/HostEntries.h"
#include "extensions/params/TestParamValues.h"
#include "foundation/failure/Failure.h"
#include "winsys/control/FileMappings.h"
#include "winsys/control/WinsysControl.h"

inline constexpr uint32_t kTestFamily = 0x7466616D;      // 'tfam'
inline constexpr uint32_t kTestComponent = 0x74636D70;   // 'tcmp'
inline constexpr uint32_t kPlainComponent = 0x74636D32;  // 'tcm2'
inline constexpr uint32_t kComComponent = 0x74636F6D;    // 'tcom'

inline const GUID kComInterface = {0x7A3C0001, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
inline const GUID kComClass = {0x7A3C0002, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

// The C test extension's instance data.
struct TestExtensionData {
    // The tests cast an instance's untyped data to this struct, so the order and sizes of the
    // fields must match what the extension uses. caughtCode takes 2 bytes at offset 20, and 2
    // bytes of padding put invalidations at 24.
    int32_t params[4];
    uint32_t lastEvent;
    int16_t caughtCode;
    int32_t invalidations;
    void* timeBased;
    TestParamBlock block;
};

inline std::string Win32PathOf(const std::string& posix) {
    std::string win32;
    PosixToWin32Path(posix.c_str(), win32);
    return win32;
}

inline std::string ExtensionPath(const char* file) {
    return Win32PathOf(std::string(VELMORA_EXTENSIONS_DIR) + "/" + file);
}

// The failure that the body raised, or nothing.
template <typename Body>
std::optional<CaughtFailure> FailureOf(Body&& body) {
    return CatchFailure(std::forward<Body>(body));
}

// The record's new instance as a T; null, with the instance freed, when it is none or of
// another kind.
template <typename T>
std::unique_ptr<T> MakeInstance(TComponentRecord* record) {
    // A null instance gives a null cast, and deleting null does nothing, so both cases in the
    // comment above take the same path.
    TComponentInstance* instance = record->CreateInstance();
    auto* typed = dynamic_cast<T*>(instance);
    if (typed == nullptr) delete instance;
    return std::unique_ptr<T>(typed);
}

// Starts each test with the host entry list and the COM host, the stand-in extensions'
// folder as the extension folder, and a registry of the records the test makes, which
// "KVDLLExport" searches.
class ExtensionTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWinsys();
        BuildHostEntryTable();
        StartCOMHost();
        SetExtensionFolder(Win32PathOf(VELMORA_EXTENSIONS_DIR).c_str());
        tables_ = &tables;
        // The finder is a function without captures and cannot see the fixture, so it reaches the
        // tables and the counter through static members. Requests that find no table are counted
        // too.
        SetExportTableFinder([](uint32_t family, uint32_t component) -> TEntryTable* {
            ++exports;
            auto found = tables_->find({family, component});
            return found != tables_->end() ? found->second : nullptr;
        });
    }

    void TearDown() override {
        // Records go first, while the modules they use still exist.
        records.clear();
        modules.clear();
        tables.clear();
        // A static outlives the fixture, so without this the next test would start with the count
        // of this one.
        exports = 0;
        SetExportTableFinder(nullptr);
        SetExtensionFolder(nullptr);
        StopCOMHost();
        DestroyHostEntryTable();
        SetCurrentModuleInstance(nullptr);
        ResetComponentHooks();
        ResetWinsys();
    }

    ExtensionModule* Module(const std::string& path) {
        // Makes a new module on every call, even for a path used before. The pointer stays valid
        // while the vector grows, because only the owning pointers move.
        modules.push_back(std::make_unique<ExtensionModule>(path.c_str()));
        return modules.back().get();
    }

    TExternalComponentRecord* CRecord(ExtensionModule* module, uint32_t component,
                                      InstanceCreator creator = nullptr) {
        auto* entries = new TXCodeEntries(module);
        auto record = std::make_unique<TExternalComponentRecord>(kTestFamily, component, "Test",
                                                                 creator, entries);
        // The table must be here before the library loads, or its main entry finds nothing to
        // fill. A second record for the same component replaces the first one's table in the map.
        tables[{kTestFamily, component}] = entries;
        records.push_back(std::move(record));
        return static_cast<TExternalComponentRecord*>(records.back().get());
    }

    TCOMComponentRecord* ComRecord(ExtensionModule* module, const GUID& classID,
                                   InstanceCreator creator = nullptr) {
        records.push_back(std::make_unique<TCOMComponentRecord>(
            kTestFamily, kComComponent, "COM Test", creator, kComInterface, classID, module));
        return static_cast<TCOMComponentRecord*>(records.back().get());
    }

    inline static std::map<std::pair<uint32_t, uint32_t>, TEntryTable*>* tables_ = nullptr;
    inline static int exports = 0;
    std::map<std::pair<uint32_t, uint32_t>, TEntryTable*> tables;
    // Records go before the modules they share.
    std::vector<std::unique_ptr<ExtensionModule>> modules;
    // Members are destroyed in reverse order of declaration, so being declared last makes the
    // records go first even without TearDown.
    std::vector<std::unique_ptr<TComponentRecord>> records;
};
