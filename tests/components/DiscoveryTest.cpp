/*
 * Runs discovery over a folder of test extensions and checks which components get registered,
 * which files are passed over, and which status texts and alerts appear. Install puts a library
 * into the folder, under a chosen name and with an optional description file, and must come before
 * Discover. Tests that call Discover first make a registry, while the start-up tests leave that to
 * StartComponentLayer. Results are read through Find and through the texts and alerts that the
 * fixture collects.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "components/ComponentHooks.h"
#include "components/ComponentStartup.h"
#include "components/HostEntries.h"
#include "components/ModuleComponent.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/ValueRecords.h"
#include "tests/support/components/DiscoveryTestSupport.h"
#include "winsys/api/WinKeys.h"

namespace fs = std::filesystem;

namespace {

// Takes a copy and sorts it. The order in which a folder lists its files is not fixed, so status
// texts from several files are compared this way.
std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST_F(DiscoveryTest, BothDescriptionSourcesRegisterTheirComponents) {
    MakeRegistry();
    Install("TestExtension.so", "TestExtension.so", "../../../extensions/TestExtension.DTA");
    fs::path com = Install("TestComExtension.so", "TestComExtension.so");
    ASSERT_FALSE(Discover());

    // The cast checks two things at once: that the component is registered and that its record has
    // the class for its kind of extension.
    auto* c = dynamic_cast<TExternalComponentRecord*>(Find(kTestFamily, "tcmp"));
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->GetComment(), "Answers every entry of a component with parameters.");
    EXPECT_STREQ(c->GetVersion(), "1.0");
    EXPECT_EQ(c->GetResourceID(), 128);
    // The size is asserted first because the next check reads the fourth byte.
    ASSERT_EQ(c->GetPrivateDataSize(), 4);
    EXPECT_EQ(static_cast<const uint8_t*>(c->GetPrivateData())[3], 4);
    EXPECT_EQ(Find(kTestFamily, "tcm2")->GetResourceID(), 129) << "an old description";

    auto* module = dynamic_cast<TModuleComponent*>(Find(kModuleFamily, "tmod"));
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->GetComment(), "Shows a test window.");
    EXPECT_EQ(GetWaitingModules(), std::vector<TModuleComponent*>{module});

    auto* object = dynamic_cast<TCOMComponentRecord*>(Find(kTestFamily, "tcom"));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetComment(), "Makes its objects through a class factory.");
    EXPECT_EQ(object->GetResourceID(), 1);
    EXPECT_EQ(object->GetPrivateDataSize(), 2);
    EXPECT_TRUE(IsEqualGUID(*registry_->FindFamily(kTestFamily)->interfaceID, kComInterface));
    // RTLD_NOLOAD gives a handle only for a library that is already in memory, so null shows that
    // discovery did not load it. This must stand before the instances are made below, since they
    // need the library's code.
    EXPECT_EQ(dlopen(com.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library was only read";

    EXPECT_EQ(Sorted(statuses_), (std::vector<std::string>{"Extension: TestComExtension.so",
                                                           "Extension: TestExtension.so",
                                                           "Extension: TestExtension.so"}));
    EXPECT_TRUE(alerts_.empty());

    std::unique_ptr<TComponentInstance> a(registry_->CreateInstance(kTestFamily, kTestComponent));
    std::unique_ptr<TComponentInstance> b(registry_->CreateInstance(kTestFamily, kComComponent));
    EXPECT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->GetCOMObject(), nullptr);
}

TEST_F(DiscoveryTest, VersionsAreCheckedAgainstTheFamilyAndTheHost) {
    MakeRegistry();
    Install("TestExtension.so", "Versions.so", "discovery-extensions.rsrc");
    ASSERT_FALSE(Discover());
    // One description file holds all these components, so a refused one must not keep the others
    // from being registered. The array of five holds four characters and the NUL.
    const struct {
        const char code[5];
        bool accepted;
    } cases[] = {
        {"old ", false}, {"v0  ", false}, {"v1  ", true}, {"v3  ", true}, {"v4  ", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Find(kVersionFamily, test.code) != nullptr, test.accepted) << test.code;
    // Each refusal raises one alert with the component's name: 1003 for the old form and version
    // 0, 1004 for version 4 and for "Absent", which has no row in the table above. They come from
    // a single file, so their order can be checked.
    EXPECT_EQ(alerts_,
              (std::vector<Alert>{
                  {1003, "Old Form"}, {1003, "Version 0"}, {1004, "Version 4"}, {1004, "Absent"}}));
    // The table knows only kVersionFamily, so asking about kTestFamily finds no entry, and the
    // result is 1.
    HostApiTable table = {{kVersionFamily, 1}};
    EXPECT_EQ(CheckComponentVersion(2, kTestFamily, table, 3), 1) << "an absent family";
}

// "Extension: " takes 11 characters. The name ending in w.so has 26, which makes 37 and stays
// whole. The one ending in x.so makes 38 and is cut to its first 33 characters plus three dots, 36
// in all.
TEST_F(DiscoveryTest, StatusTextsLongerThan37CharactersAreCut) {
    MakeRegistry();
    Install("TestComExtension.so", "abcdefghijklmnopqrstuvw.so");
    Install("TestComExtension.so", "abcdefghijklmnopqrstuvwx.so");
    ASSERT_FALSE(Discover());
    EXPECT_EQ(Sorted(statuses_),
              (std::vector<std::string>{"Extension: abcdefghijklmnopqrstuv...",
                                        "Extension: abcdefghijklmnopqrstuvw.so"}));
}

TEST_F(DiscoveryTest, FamilysFirstComInterfaceServesItsLaterComponents) {
    MakeRegistry();
    Install("TestComExtension.so", "Pair.so", "discovery-pair.rsrc");
    ASSERT_FALSE(Discover());
    EXPECT_TRUE(IsEqualGUID(*registry_->FindFamily(kTestFamily)->interfaceID, kComInterface));
    // The library makes objects only for the first interface.
    std::unique_ptr<TComponentInstance> second(
        registry_->CreateInstance(kTestFamily, FourCharCode("tco2")));
    ASSERT_NE(second, nullptr);
    // An object here shows that the later component was created with the interface kept by the
    // family, not with one of its own.
    EXPECT_NE(second->GetCOMObject(), nullptr);
}

TEST_F(DiscoveryTest, RefusedAndBadFilesAreSkipped) {
    MakeRegistry();
    // Each file from here on breaks one rule. This one can be written by its group, and the next
    // by everybody else.
    chmod(Install("TestComExtension.so", "GroupWritable.so").c_str(), 0775);
    chmod(Install("TestComExtension.so", "OthersWritable.so").c_str(), 0757);
    // Giving a file to another user needs root rights. The ASSERT stops the test where they are
    // missing, so the case is not skipped unnoticed.
    ASSERT_EQ(chown(Install("TestComExtension.so", "Foreign.so").c_str(), 65534, 65534), 0);
    Install("TestComExtension.so", "Inside.so", nullptr, extensions_ / "Open");
    // The library inside keeps its own mode; it is the folder, writable by everybody, that rules
    // it out.
    chmod((extensions_ / "Open").c_str(), 0777);
    Install("TestComExtension.so", "Library.txt");
    // The link itself lies in the extension folder, but its target lies outside.
    fs::create_symlink(fs::path(VELMORA_EXTENSIONS_DIR) / "TestComExtension.so",
                       extensions_ / "Outside.so");
    std::ofstream(extensions_ / "NotALibrary.so") << "not a library";
    fs::path unknown = Install("TestExtension.so", "Unknown.so", "discovery-bad.rsrc");
    Install("TestExtension.so", "Short.so", "discovery-short.rsrc");
    Install("TestExtension.so", "Nested.so", "../../../extensions/TestExtension.DTA",
            extensions_ / "Nested");

    ASSERT_FALSE(Discover());
    // Any accepted copy of TestComExtension.so would register 'tcom', so this one lookup covers
    // every refused copy above.
    EXPECT_EQ(Find(kTestFamily, "tcom"), nullptr);
    // What was read before the bad part stays registered: 'bad1' is kept, while 'bad3' is never
    // reached.
    EXPECT_NE(Find(kTestFamily, "bad1"), nullptr);
    EXPECT_EQ(Find(kTestFamily, "bad3"), nullptr) << "the file's reading ended";
    EXPECT_NE(Find(kTestFamily, "tcmp"), nullptr) << "a trusted sub-folder";
    EXPECT_TRUE(alerts_.empty());

    // Checked again before it is loaded to run.
    chmod(unknown.c_str(), 0775);
    // 'bad1' was registered while its file still had an acceptable mode. The mode has changed
    // since, so creating an instance must now fail.
    std::optional<CaughtFailure> refused =
        FailureOf([&] { registry_->CreateInstance(kTestFamily, FourCharCode("bad1")); });
    EXPECT_EQ(refused ? refused->code : 0, kFailGeneral);
}

TEST_F(DiscoveryTest, StartUpWithCtrlRegistersOnlyTheListedComponents) {
    Install("TestExtension.so", "TestExtension.so", "../../../extensions/TestExtension.DTA");
    Install("TestComExtension.so", "TestComExtension.so");
    const struct {
        bool ctrl;
        std::vector<std::string> statuses;
        bool everything;
    } cases[] = {
        {true, {"Loading required", "Required: TestExtension.so"}, false},
        {false, {"Loading"}, true},
    };
    // Both rounds use the same installed files, so the differences come from the key alone.
    for (const auto& test : cases) {
        statuses_.clear();
        // The key must be down before the start, because that is when it decides how much is
        // registered.
        InjectKey(VK_CONTROL, test.ctrl);
        std::unique_ptr<TComponentRegistry> registry;
        std::optional<CaughtFailure> failure = FailureOf([&] {
            registry = StartComponentLayer({nullptr, RegisterTestFamilies});
        });
        ASSERT_FALSE(failure) << failure->code;
        EXPECT_NE(Find(kTestFamily, "tcmp"), nullptr);
        EXPECT_NE(Find(kModuleFamily, "tmod"), nullptr);
        EXPECT_EQ(Find(kTestFamily, "tcm2") != nullptr, test.everything);
        EXPECT_EQ(Find(kTestFamily, "tcom") != nullptr, test.everything);
        // With Ctrl the whole list is known. Without it the texts that follow depend on the
        // folder's order, so only the first is compared.
        if (test.ctrl)
            EXPECT_EQ(statuses_, test.statuses);
        else
            EXPECT_EQ(statuses_.front(), test.statuses.front());
        // Hands the registry over to be taken down. Both globals must be null afterwards, so the
        // next round starts from nothing.
        StopComponentLayer(std::move(registry));
        EXPECT_EQ(HostEntryTable, nullptr);
        EXPECT_EQ(GetComponentRegistry(), nullptr);
    }
    InjectKey(VK_CONTROL, false);
}

// Nothing is installed, so the required component cannot be found. The failure carries code 0, so
// the test must check that a failure exists at all and cannot go by its code.
TEST_F(DiscoveryTest, MissingRequiredComponentEndsStartUpSilentlyAfterAlert1002) {
    std::optional<CaughtFailure> failure = FailureOf([&] {
        StartComponentLayer({nullptr, RegisterTestFamilies});
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 0);
    EXPECT_EQ(failure->message, 0x820000);
    EXPECT_EQ(alerts_, (std::vector<Alert>{{1002, ""}}));
    EXPECT_EQ(GetComponentRegistry(), nullptr);
    EXPECT_EQ(HostEntryTable, nullptr);

    // The last field is 0, which marks the component as not required, so its absence still passes.
    RequiredComponentList optional = {{kTestFamily, kTestComponent, 0}};
    EXPECT_TRUE(CheckRequiredComponents(optional)) << "a component that is not required";
}

TEST_F(DiscoveryTest, HostResourcesMustBeThere) {
    MakeRegistry();
    SetCurrentResourceFile(nullptr);
    // The plus turns each lambda into a plain function pointer. Without it the two would have
    // different types and could not share one list.
    for (auto read : {+[] { DiscoverExtensions(nullptr); }, +[] { ReadRequiredComponents(); }}) {
        std::optional<CaughtFailure> failure = FailureOf(read);
        EXPECT_EQ(failure ? failure->code : 0, kFailNullObject);
    }
}

}  // namespace
