/*
 * Registers component families with built-in, module and library components in a registry made
 * fresh for each test, and checks how they are found, listed and created. The fixture replaces the
 * missing-component dialog by a hook that answers from a static item number and logs its
 * questions, so a test picks the answer first and then counts what was asked. Constructing a
 * registry also makes it the current one, which the iterators find without being handed it.
 * Resource tests must set the current resource file before they construct a registry or register a
 * module, since both read from it.
 */
#include "components/ComponentHooks.h"
#include "components/ComponentRegistry.h"
#include "components/ModuleComponent.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/ValueRecords.h"
#include "tests/components/ExtensionTestSupport.h"

namespace {

// Each identifier is four ASCII characters packed with the first in the highest byte. No test
// registers kMissing, so it serves as both the unknown family and the unknown component.
constexpr uint32_t kFamily = 0x63616D65;   // 'came'
constexpr uint32_t kDefault = 0x64666C74;  // 'dflt'
constexpr uint32_t kOther = 0x6F746872;    // 'othr'
constexpr uint32_t kMissing = 0x6D697373;  // 'miss'

// The caller owns the new instance; the tests hold what CreateInstance returns in a unique_ptr.
TComponentInstance* NewInstance() {
    return new TComponentInstance;
}

// Given to the families whose components may live in a library. A component registered without a
// module has no entries, even in such a family.
TExternComponentEntries* NewEntries(ExtensionModule* module) {
    return new TXCodeEntries(module);
}

class RegistryTest : public ExtensionTest {
protected:
    void SetUp() override {
        ExtensionTest::SetUp();
        // The base fixture is set up before the registry exists, and TearDown runs the other way
        // round, so the registry is gone before the base cleans up.
        registry_ = std::make_unique<TComponentRegistry>();
        asked_ = 0;
        questions_.clear();
        // The missing-component dialog answers the item that the test names by number.
        GetComponentHooks().runMissingComponentDialog = [](const char* family,
                                                           const char* identifier) -> uint32_t {
            constexpr uint32_t kItems[] = {FourCharCode("REPL"), FourCharCode("REPA"),
                                           FourCharCode("SKIP"), FourCharCode("SKPA"),
                                           FourCharCode("ABRT")};
            ++asked_;
            questions_.push_back(std::string(family) + " " + identifier);
            // Items count from 1, so item 3 answers kItems[2], 'SKIP'. A number outside 1 to 5
            // answers 0, which is none of the dialog's items.
            return item_ >= 1 && item_ <= 5 ? kItems[item_ - 1] : 0;
        };
    }
    void TearDown() override {
        registry_.reset();
        ExtensionTest::TearDown();
    }

    // The dialog's items by number: 'REPL', 'REPA', 'SKIP', 'SKPA', 'ABRT'.
    enum Item : int16_t { kUseDefault = 1, kDefaultForAll, kSkip, kSkipAll, kAbort };

    std::unique_ptr<TComponentRegistry> registry_;
    // Static because the hook's lambda captures nothing and can reach only static state. SetUp
    // clears the count and the questions but not item_, so a test that expects a question sets
    // item_ itself.
    inline static int asked_ = 0;
    inline static int16_t item_ = kUseDefault;
    inline static std::vector<std::string> questions_;
};

// A second family or component with an identifier already in use does not hide the first.
// Registering a component returns its position in the family, counted from 1, and 0 when the
// family is unknown.
TEST_F(RegistryTest, RecordsAreFoundFirstRegisteredFirst) {
    registry_->RegisterFamily("Cameras", kFamily, nullptr, NewInstance, kDefault, nullptr);
    registry_->RegisterFamily("Shadow", kFamily, nullptr, NewInstance, kDefault, nullptr);
    EXPECT_EQ(registry_->RegisterBuiltInComponent(kFamily, "First", kOther, NewInstance, nullptr,
                                                  nullptr, 0),
              1);
    EXPECT_EQ(registry_->RegisterBuiltInComponent(kFamily, "Second", kOther, NewInstance, "2nd",
                                                  nullptr, 0),
              2);
    EXPECT_EQ(registry_->RegisterBuiltInComponent(kMissing, "Lost", kOther, NewInstance, nullptr,
                                                  nullptr, 0),
              0);
    ComponentFamily* family = registry_->FindFamily(kFamily);
    EXPECT_STREQ(family->name, "Cameras");
    EXPECT_STREQ(registry_->FindComponent(kFamily, kOther)->GetName(), "First");
    EXPECT_STREQ(family->GetComponentAt(2)->GetSecondName(), "2nd");
    // Positions run from 1 to the number of components, here 2; the positions on either side give
    // null instead of failing.
    EXPECT_EQ(family->GetComponentAt(0), nullptr);
    EXPECT_EQ(family->GetComponentAt(3), nullptr);

    std::unique_ptr<TComponentInstance> instance(registry_->CreateInstance(kFamily, kOther));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetRecord(), family->GetComponentAt(1));
    // The wrapper for this family is the instance itself, not a new object, so the unique_ptr
    // stays the only owner.
    EXPECT_EQ(registry_->MakeWrapper(kFamily, instance.get()), instance.get());
    EXPECT_EQ(registry_->MakeWrapper(kMissing, instance.get()), nullptr);
}

// The version is read while the registry is constructed, so the file must be current by then. It
// may be closed before the first component is registered, because the registry keeps the text. Of
// the longer text in the resource, 31 characters remain.
TEST_F(RegistryTest, RecordsStartWithTheProgramsVersionCutToTheField) {
    registry_.reset();
    RResourceFile* file = OpenResourceFile(VELMORA_TEST_RESOURCES "/components.rsrc");
    SetCurrentResourceFile(file);
    registry_ = std::make_unique<TComponentRegistry>();
    CloseResourceFile(file);
    registry_->RegisterFamily("Cameras", kFamily, nullptr, NewInstance, kDefault, nullptr);
    registry_->RegisterBuiltInComponent(kFamily, "First", kOther, NewInstance, nullptr, nullptr, 0);
    EXPECT_STREQ(registry_->FindComponent(kFamily, kOther)->GetVersion(),
                 "1.0.0 with a version text longe");
}

// A module's name, version and window fields come from a resource of the current file, chosen by
// number. The family 'modu' must be registered first, as a descriptor for an unknown family yields
// null.
TEST_F(RegistryTest, ModuleDescriptorsComeFromModuResources) {
    registry_->RegisterFamily("Modules", 0x6D6F6475, NewEntries, NewInstance, kNoDefaultComponent,
                              nullptr);
    RResourceFile* file = OpenResourceFile(VELMORA_TEST_RESOURCES "/components.rsrc");
    SetCurrentResourceFile(file);
    auto* built =
        static_cast<TModuleComponent*>(registry_->RegisterModuleComponent(NewInstance, 130));
    ASSERT_NE(built, nullptr);
    EXPECT_STREQ(built->GetName(), "Perspective");
    EXPECT_STREQ(built->GetVersion(), "2.0");
    EXPECT_EQ(built->GetEntries(), nullptr);
    const ModuleFields& fields = built->GetModuleFields();
    EXPECT_EQ(fields.windowView, 10002);
    // 0x70657273 is 'pers', put in place of the wildcard. The library's module below names a kind
    // of its own, 'hwin', and keeps it.
    EXPECT_EQ(fields.windowKind, 0x70657273u);  // '****' stands for the component
    EXPECT_EQ(fields.menu, 3);
    // 70000 does not fit in 16 bits, so this value shows that the menu number is read and kept at
    // a greater width.
    EXPECT_EQ(fields.contextMenu, 70000);

    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    auto* extension =
        static_cast<TModuleComponent*>(registry_->RegisterModuleComponentFromResource(module, 131));
    ASSERT_NE(extension, nullptr);
    EXPECT_NE(extension->GetEntries(), nullptr);
    EXPECT_EQ(extension->GetModuleFields().windowView, 10010);
    EXPECT_EQ(extension->GetModuleFields().windowKind, 0x6877696Eu);
    EXPECT_EQ(registry_->RegisterModuleComponent(NewInstance, 132), nullptr) << "unknown family";
    std::optional<CaughtFailure> missing =
        FailureOf([&] { registry_->RegisterModuleComponent(NewInstance, 999); });
    // Without a failure the code counts as 0, so the check fails with a readable value instead of
    // reading an empty optional.
    EXPECT_EQ(missing ? missing->code : 0, kFailNullObject);
    CloseResourceFile(file);

    file = OpenResourceFile(VELMORA_TEST_RESOURCES "/components-short.rsrc");
    SetCurrentResourceFile(file);
    std::optional<CaughtFailure> shortModule =
        FailureOf([&] { registry_->RegisterModuleComponent(NewInstance, 133); });
    EXPECT_EQ(shortModule ? shortModule->code : 0, kFailEndOfFile);
    // The constructor reads the version from the short file and raises. The next check shows that
    // a registry that failed to construct does not take the place of the current one.
    std::optional<CaughtFailure> shortVersion = FailureOf([] { TComponentRegistry another; });
    EXPECT_EQ(shortVersion ? shortVersion->code : 0, kFailEndOfFile);
    EXPECT_EQ(GetComponentRegistry(), registry_.get());
    CloseResourceFile(file);
    // Only modules 130 and 131 were added; the unknown family, the absent resource and the short
    // one left no half-made component behind.
    EXPECT_EQ(registry_->FindFamily(0x6D6F6475)->components.size(), 2u);
}

TEST_F(RegistryTest, MissingComponentsFollowThePolicy) {
    registry_->RegisterFamily("Cameras", kFamily, nullptr, NewInstance, kDefault, nullptr);
    registry_->RegisterFamily("Lights", kOther, nullptr, NewInstance, kNoDefaultComponent, nullptr);
    registry_->RegisterBuiltInComponent(kFamily, "Default", kDefault, NewInstance, nullptr, nullptr,
                                        0);
    // Tells only whether something was created; the instance is destroyed on return, so repeated
    // calls do not affect each other.
    auto create = [&](uint32_t family) {
        std::unique_ptr<TComponentInstance> instance(registry_->CreateInstance(family, kMissing));
        return instance != nullptr;
    };

    // A fresh registry starts with policy 0, which neither asks nor creates.
    // SetMissingPolicyDefault is what turns the questions on.
    EXPECT_FALSE(create(kFamily)) << "policy 0 creates nothing";
    EXPECT_EQ(asked_, 0);

    struct Case {
        int16_t item;
        bool created;
        bool asksAgain;
        int16_t policy;
    };
    // Each row creates twice. With kSkipAll the first call asks and the second follows the stored
    // policy, so one question is counted; with kSkip both calls ask. The answers 0 and 9 both
    // reach the registry as 0 and act like kUseDefault.
    const Case cases[] = {
        {kSkip, false, true, kMissingSkipThis},
        {kSkipAll, false, false, kMissingSkipAll},
        {kUseDefault, true, true, kMissingAsk},
        {kDefaultForAll, true, false, kMissingDefaultForAll},
        {0, true, true, kMissingAsk},
        {9, true, true, kMissingAsk},
    };
    for (const Case& test : cases) {
        registry_->SetMissingPolicyDefault();
        item_ = test.item;
        asked_ = 0;
        EXPECT_EQ(create(kFamily), test.created) << test.item;
        EXPECT_EQ(create(kFamily), test.created) << test.item;
        EXPECT_EQ(asked_, test.asksAgain ? 2 : 1) << test.item;
        EXPECT_EQ(registry_->GetMissingPolicy(), test.policy) << test.item;
    }
    EXPECT_EQ(questions_.back(), "Cameras miss") << "the family and the identifier";
    registry_->SetMissingPolicyDefault();
    item_ = kDefaultForAll;
    // The answer asks for the default, but Lights was registered with none, so there is nothing to
    // create.
    EXPECT_FALSE(create(kOther)) << "a family without default";

    registry_->SetMissingPolicyDefault();
    item_ = kAbort;
    std::optional<CaughtFailure> failure = FailureOf([&] { create(kFamily); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 1028);
    EXPECT_EQ(failure->message, 0);
    // The dialog would still answer abort here, yet no failure is raised: an unknown family simply
    // gives null.
    EXPECT_EQ(registry_->CreateInstance(kMissing, kMissing), nullptr);
}

TEST_F(RegistryTest, SortedIterationIgnoresCaseAndKeepsOrderAmongEqualNames) {
    registry_->RegisterFamily("Cameras", kFamily, nullptr, NewInstance, kDefault, nullptr);
    for (const char* name : {"beta", "Alpha", "alpha", "Gamma"})
        registry_->RegisterBuiltInComponent(kFamily, name, kOther, NewInstance, nullptr, nullptr,
                                            0);
    std::vector<std::string> sorted, plain;
    // Sorted, "Alpha" stays before "alpha" because it was registered earlier and the two compare
    // equal without case. All four share one identifier, and iteration still lists each of them.
    TComponentIterator bySorting(kFamily, true), byOrder(kFamily, false);
    while (TComponentRecord* record = bySorting.Next()) sorted.push_back(record->GetName());
    while (TComponentRecord* record = byOrder.Next()) plain.push_back(record->GetName());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma"}));
    EXPECT_EQ(plain, (std::vector<std::string>{"beta", "Alpha", "alpha", "Gamma"}));
    EXPECT_EQ(TComponentIterator(kMissing, true).Next(), nullptr);
}

TEST_F(RegistryTest, ExtensionComponentsBindThroughTheRegistry) {
    registry_->RegisterFamily("Tests", kTestFamily, NewEntries, NewInstance, kNoDefaultComponent,
                              nullptr);
    ExtensionModule* library = Module(ExtensionPath("TestExtension.so"));
    registry_->AddExternalComponent(kTestFamily, "Test", kTestComponent, library, nullptr, nullptr,
                                    nullptr, nullptr, 0);
    std::unique_ptr<TComponentInstance> instance(
        registry_->CreateInstance(kTestFamily, kTestComponent));
    ASSERT_NE(instance, nullptr);
    // The value is written by the library's own code, so finding it shows that the instance was
    // bound to the library and not just allocated.
    EXPECT_EQ(static_cast<TestExtensionData*>(instance->GetData())->params[0], 1);

    // The first COM component fixes the family's interface for all later ones.
    ExtensionModule* com = Module(ExtensionPath("TestComExtension.so"));
    // Any GUID different from kComInterface will do here. The second component is still created as
    // a COM object although it was registered with this one, and the family's interface stays
    // unchanged.
    GUID otherInterface = kComClass;
    registry_->AddExternalComponent(kTestFamily, "COM", kComComponent, com, &kComInterface,
                                    &kComClass, nullptr, nullptr, 0);
    registry_->AddExternalComponent(kTestFamily, "COM 2", kOther, com, &otherInterface, &kComClass,
                                    nullptr, nullptr, 0);
    EXPECT_TRUE(IsEqualGUID(*registry_->FindFamily(kTestFamily)->interfaceID, kComInterface));
    std::unique_ptr<TComponentInstance> second(registry_->CreateInstance(kTestFamily, kOther));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetCOMObject(), nullptr);
    // Instances refer to records that the registry holds, so they go first. Once the registry is
    // gone too, nothing keeps either library loaded and both counts are back at 0.
    instance.reset();
    second.reset();
    registry_.reset();
    EXPECT_EQ(com->GetLoadCount(), 0);
    EXPECT_EQ(library->GetLoadCount(), 0);
}

}  // namespace
