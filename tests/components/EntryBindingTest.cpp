/*
 * Checks how entries are matched by name between the host and extension code, and how instances
 * made through them are copied and freed. Entries are first added to a table by name and then
 * bound to its members; a name that is not found gives a stub instead of null. Calls that stand
 * for extension code run inside CallIntoExtension, so that a failure has to cross that boundary
 * before a test sees it. The last tests use real libraries, one with C entries and one with COM
 * objects.
 */
#include <cstring>

#include "components/ComponentCodes.h"
#include "foundation/memory/Memory.h"
#include "tests/components/ExtensionTestSupport.h"

namespace {

using BindingTest = ExtensionTest;

// Never called; its address serves as an entry that can be recognised again.
void Probe() {}

// Runs the call as extension code would, under the boundary.
std::optional<CaughtFailure> FailureInExtension(void (*call)()) {
    // The catch lies outside the boundary, so the failure has to come out through
    // CallIntoExtension to be seen.
    return FailureOf([&] { CallIntoExtension([&] { call(); }); });
}

TEST_F(BindingTest, ExportNamesCarryFamilyAndComponent) {
    TEntryTable* table = CRecord(nullptr, kTestComponent)->GetEntries();
    struct Case {
        const char* name;
        int16_t failure;
    };
    // A name has four characters of family, '$', four of component, '$' and then the entry, so the
    // signs must stand at positions 4 and 9. The second row has both but no entry name after them.
    const Case cases[] = {
        {"tfam$tcmp$Probe", 0},
        {"tfam$tcmp$", kFailBadIndex},
        {"tfamXtcmp$Probe", kFailBadIndex},
        {"tfam$tcmpXProbe", kFailBadIndex},
        {"Probe", kFailBadIndex},
        {"tfam$none$Probe", 0},  // an unknown component is ignored
    };
    for (const Case& test : cases) {
        std::optional<CaughtFailure> failure = FailureOf([&] {
            CallIntoExtension([&] { HostExport(reinterpret_cast<KVEntry>(Probe), test.name); });
        });
        EXPECT_EQ(failure ? failure->code : 0, test.failure) << test.name;
    }
    // The entry is stored under the bare name, without the family and component in front.
    EXPECT_EQ(table->FindEntry("Probe"), reinterpret_cast<KVEntry>(Probe));
}

TEST_F(BindingTest, LookupIsCaseSensitiveAndUnboundEntriesRaise1637) {
    TEntryTable table(nullptr);
    ASSERT_EQ(table.AddEntry(reinterpret_cast<KVEntry>(Probe), "Initialize"), 0);
    // A failed lookup gives the stub, so the result can be compared and even called without a null
    // check.
    EXPECT_EQ(table.FindEntry("initialize"), MissingEntryStub);
    table.BindEntries();
    EXPECT_EQ(table.initialize, reinterpret_cast<KVEntry>(Probe));
    // No "Terminate" was added, so binding leaves the stub in this member, and the call below
    // raises the failure.
    EXPECT_EQ(table.terminate, MissingEntryStub);

    std::optional<CaughtFailure> failure = FailureInExtension(table.terminate);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailMissingEntry);
    table.UnbindEntries();
    EXPECT_FALSE(table.IsBound());
    EXPECT_EQ(table.initialize, MissingEntryStub);
}

TEST_F(BindingTest, HostEntriesAreFoundByRequest) {
    // Laid out like a host entry request, with four bytes in front of the name. The cast in the
    // lambda relies on this layout, and the name must fit 32 bytes with its NUL.
    struct {
        uint8_t reserved[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        char name[32] = {};
    } request;
    auto find = [&](const char* name) {
        std::strcpy(request.name, name);
        return GetHostEntry(reinterpret_cast<const HostEntryRequest*>(&request));
    };
    for (const char* name :
         {"KVDLLExport", "KVDLLsetjmp", "KVDLLlongjmp", "GetGTopHandler", "KVDLLFailure",
          "KVDLLTickCount", "KVDLLStackSpace", "KVDLLxSetupResource", "KVDLLxRestoreResource"})
        EXPECT_NE(find(name), MissingEntryStub) << name;
    EXPECT_EQ(find("kvdllexport"), MissingEntryStub);
    EXPECT_EQ(reinterpret_cast<KVDLLStackSpaceProc>(find("KVDLLStackSpace"))(), 4096);
    // A restore without a slot changes nothing.
    reinterpret_cast<KVDLLxRestoreResourceProc>(find("KVDLLxRestoreResource"))(nullptr, nullptr);
}

TEST_F(BindingTest, HostFreesDataOfExtensionsWithoutDelete) {
    TExternalComponentRecord* record = CRecord(nullptr, kPlainComponent);
    TExternComponentEntries* entries = record->GetEntries();
    auto make = []() -> void* { return AllocateMemory(64); };
    // Only the entry that makes the data is added, so the one that deletes it stays unbound and
    // the host has to free the block itself.
    ASSERT_EQ(entries->AddEntry(reinterpret_cast<KVEntry>(+make), "ExternComponentNew"), 0);
    entries->BindEntries();
    std::unique_ptr<TComponentInstance> instance(record->CreateInstance());
    ASSERT_NE(instance->GetData(), nullptr);
    EXPECT_FALSE(IsBoundEntry(entries->externComponentDelete));
    instance.reset();  // frees the block; the sanitizers would see a leak or a wrong free
}

TEST_F(BindingTest, CloneAndCopyOfCInstances) {
    TExternalComponentRecord* record =
        CRecord(Module(ExtensionPath("TestExtension.so")), kTestComponent);
    std::unique_ptr<TComponentInstance> source(record->CreateInstance());
    // 42 marks the source, so a copied value can be told from one that the extension sets itself.
    static_cast<TestExtensionData*>(source->GetData())->params[0] = 42;

    std::unique_ptr<TComponentInstance> clone(source->Clone());
    // The clone must have its own block; a shared one would be freed twice when both instances
    // end.
    EXPECT_NE(clone->GetData(), source->GetData());
    EXPECT_EQ(static_cast<TestExtensionData*>(clone->GetData())->params[0], 42);
    EXPECT_EQ(clone->GetComponentID(), kTestComponent);

    // With false the values are not carried over: the clone, given second, ends with 1 and not
    // with the source's 42.
    TComponentInstance::CopyFrom(source.get(), clone.get(), false);
    EXPECT_EQ(static_cast<TestExtensionData*>(clone->GetData())->params[0], 1);
    void* data = source->GetData();
    // Copying an instance onto itself must keep its data block, which a plain release and refill
    // would lose.
    TComponentInstance::CopyFrom(source.get(), source.get(), true);
    EXPECT_EQ(source->GetData(), data);
}

TEST_F(BindingTest, CloneAndCopyOfComInstances) {
    TCOMComponentRecord* record =
        ComRecord(Module(ExtensionPath("TestComExtension.so")), kComClass);
    std::unique_ptr<TComponentInstance> source(record->CreateInstance());
    KVComponentObject* object = source->GetCOMObject();
    // The object is called through its C function table, so it has to be passed again as the first
    // argument.
    static_cast<int32_t*>(object->lpVtbl->GetParamsBuffer(object))[0] = 42;

    std::unique_ptr<TComponentInstance> clone(source->Clone());
    KVComponentObject* copy = clone->GetCOMObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, object);
    EXPECT_EQ(static_cast<int32_t*>(copy->lpVtbl->GetParamsBuffer(copy))[0], 42);

    TComponentInstance::CopyFrom(source.get(), clone.get(), false);
    // Fetched again, because the pointer taken before CopyFrom need not be the clone's object any
    // longer.
    copy = clone->GetCOMObject();
    EXPECT_EQ(static_cast<int32_t*>(copy->lpVtbl->GetParamsBuffer(copy))[0], 7);
    EXPECT_EQ(copy->lpVtbl->GetResID(copy), 200);
}

}  // namespace
