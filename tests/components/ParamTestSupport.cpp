/*
 * Supplies the map kind and the fixture that the parameter tests share. The factory table makes,
 * reads, writes, copies and destroys TestMap objects and keeps the live and copies counters, so a
 * map made without the factory would not be counted. The fixture builds a registry with three
 * external components from two libraries and opens the resource file that holds their stored
 * parameters. Tests that need the animation module start it separately and can then read back the
 * calls it logged.
 */
#include "tests/components/ParamTestSupport.h"

#include "foundation/text/TaggedText.h"

namespace {

constexpr uint32_t kValueTag = FourCharCode("valu");

// The factory's functions pass maps as void*. The cast is exact because create and clone return
// pointers to TestMap itself, not to one of its bases.
TestMap* AsMap(void* map) {
    return static_cast<TestMap*>(map);
}

// The initialisers are matched to the members by position, so their order must follow the
// declaration of ParamMapFactory.
const ParamMapFactory kFactory = {
    [](uint32_t type) -> void* {
        auto* map = new TestMap;
        map->type = type;
        ++TestMap::live;
        return map;
    },
    [](void* map, RStream& stream) { AsMap(map)->ReadFrom(stream); },
    [](void* map, RStream& stream, uint32_t tag) { AsMap(map)->WriteTagged(stream, tag); },
    [](void* map, int32_t mode) -> void* {
        // The copy gets type and value and remembers the mode for the test to check; its face is a
        // new one, not taken over from the source.
        auto* copy = new TestMap;
        copy->type = AsMap(map)->type;
        copy->value = AsMap(map)->value;
        copy->lastCopyMode = mode;
        ++TestMap::live;
        return copy;
    },
    [](void* target, void* source, int32_t mode) {
        // Copying into an existing map makes no object, so live stays as it is and copies goes up
        // instead; the target keeps its type.
        AsMap(target)->value = AsMap(source)->value;
        AsMap(target)->lastCopyMode = mode;
        ++TestMap::copies;
    },
    [](void* map) {
        delete AsMap(map);
        --TestMap::live;
    },
    [](void* map) -> TTimeBased* { return &AsMap(map)->face; },
};

}  // namespace

void TestMap::ReadTag(uint32_t tag, RStream& stream) {
    if (tag == kValueTag)
        value = TaggedText::GetLong(stream);
    else
        RStreamable::ReadTag(tag, stream);
}

void TestMap::WriteFields(RStream& stream) {
    TaggedText::PutTokenLong(stream, kValueTag, value);
}

// The counters are static and outlive a test, so they go back to zero before the factory can make
// a map.
TestMapKind::TestMapKind() {
    TestMap::live = 0;
    TestMap::copies = 0;
    SetParamMapFactory(&kFactory);
}

TestMapKind::~TestMapKind() {
    SetParamMapFactory(nullptr);
}

// The position serves as the length, and reading that many bytes from the start brings it back to
// where it was, so writing can continue.
std::string TextOf(RMemoryStream& stream) {
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

#include "components/AnimationModule.h"
#include "extensions/anim/TestAnimLog.h"
#include "foundation/resources/ResourceChain.h"

TComponentInstance* NewParamInstance() {
    return new TParamComponentInstance;
}

TComponentInstance* NewAnimInstance() {
    return new TAnimParamComponent;
}

namespace {

TExternComponentEntries* NewXCodeEntries(ExtensionModule* module) {
    return new TXCodeEntries(module);
}

TComponentInstance* NewPlainInstance() {
    return new TComponentInstance;
}

}  // namespace

void ParamInstanceTest::SetUp() {
    ExtensionTest::SetUp();
    TaggedText::ResetSettings(false);
    // creator_ is static, so a test that changed it would otherwise affect the next one.
    creator_ = NewParamInstance;
    stored_ = OpenResourceFile(VELMORA_TEST_RESOURCES "/params.rsrc");
    // Maps are looked up along the resource chain, so this file must be current before a record
    // needs its stored parameters.
    SetCurrentResourceFile(stored_);
    registry_ = std::make_unique<TComponentRegistry>();
    // The lambda looks at creator_ each time an instance is made, so a test may assign another
    // creator after SetUp.
    registry_->RegisterFamily(
        "Tests", kTestFamily, NewXCodeEntries, [] { return creator_(); }, kNoDefaultComponent,
        nullptr);
    cModule_ = Module(ExtensionPath("TestExtension.so"));
    comModule_ = Module(ExtensionPath("TestComExtension.so"));
    full_ = registry_->AddExternalComponent(kTestFamily, "Full", kTestComponent, cModule_, nullptr,
                                            nullptr, nullptr, nullptr, 0);
    full_->SetResourceID(140);
    plain_ = registry_->AddExternalComponent(kTestFamily, "Plain", kPlainComponent, cModule_,
                                             nullptr, nullptr, nullptr, nullptr, 0);
    plain_->SetResourceID(129);
    com_ = registry_->AddExternalComponent(kTestFamily, "COM", kComComponent, comModule_,
                                           &kComInterface, &kComClass, nullptr, nullptr, 0);
    com_->SetResourceID(1);
}

void ParamInstanceTest::TearDown() {
    ResetAnimationContext();
    // The records refer to the libraries and the resource file, so the registry goes before the
    // file is closed and the base class cleans up.
    registry_.reset();
    SetParamMapFactory(nullptr);
    CloseResourceFile(stored_);
    ExtensionTest::TearDown();
}

void ParamInstanceTest::StartAnimationModule() {
    registry_->RegisterFamily("Animation", kAnimModuleFamily, NewAnimModuleEntries,
                              NewPlainInstance, kNoDefaultComponent, nullptr);
    registry_->AddExternalComponent(kAnimModuleFamily, "Test Animation", kAnimModuleComponent,
                                    Module(ExtensionPath("TestAnimModule.so")), nullptr, nullptr,
                                    nullptr, nullptr, 0);
    ASSERT_TRUE(IsAnimModulePresent());
    // Drops whatever was logged while the module started, so a test sees only its own calls.
    ClearCallLog();
}

// Needs StartAnimationModule() first, because the log is reached through an entry of the module's
// instance.
std::vector<std::string> ParamInstanceTest::CallsOf(const void* timeBased, bool withNumbers) const {
    auto log = reinterpret_cast<TestCallLogProc>(
        GetAnimModuleInstance()->GetEntries()->FindEntry("TestCallLog"))();
    std::vector<std::string> calls;
    // The index stays below the capacity as well as the count, so a count larger than the array is
    // never followed past its end.
    for (int32_t i = 0; i < log->count && i < kTestAnimLogCapacity; ++i) {
        if (log->calls[i].timeBased != timeBased) continue;
        std::string call = log->calls[i].name;
        // A call with n equal to 3 is listed as its name, a space and 3.
        if (withNumbers) call += " " + std::to_string(log->calls[i].n);
        calls.push_back(call);
    }
    return calls;
}

void ParamInstanceTest::ClearCallLog() const {
    reinterpret_cast<TestClearLogProc>(
        GetAnimModuleInstance()->GetEntries()->FindEntry("TestClearLog"))();
}
