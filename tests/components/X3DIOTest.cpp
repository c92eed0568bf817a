/*
 * Drives importer and exporter instances through the call sequences a scene document would use,
 * against one library with C entries and one with COM objects. Each library keeps a log of the
 * calls it receives and answers from a settable table. A test makes an instance, calls Reset with
 * the answers it wants, runs a sequence and then reads the log with Calls. The fixture registers
 * the components and keeps the program's resource file current, so that changes to the resource
 * chain can be seen.
 */
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentRegistry.h"
#include "components/X3DIOComponents.h"
#include "components/X3DIOFamilies.h"
#include "extensions/x3dio/TestX3DIOLog.h"
#include "foundation/resources/ResourceChain.h"
#include "tests/components/ExtensionTestSupport.h"
#include "winsys/api/WinModules.h"

namespace {

constexpr const char* kPath = "C:\\scenes\\teapot.tst";
// Each COM component is registered with an interface and a class identifier from this group; the
// importer and the exporter use separate pairs.
const GUID kComImporterInterface = {0x7A3C0011, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
const GUID kComImporterClass = {0x7A3C0012, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
const GUID kComExporterInterface = {0x7A3C0021, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
const GUID kComExporterClass = {0x7A3C0022, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

// Stand-ins for the scene model's and the image layer's objects, which only pass through.
int sceneObject, topObject, imageObject;
// These are addresses of plain integers under other types, so they may be compared but must not be
// dereferenced. Three distinct addresses let a test see when one argument arrives in place of
// another.
auto* const kScene = reinterpret_cast<TInstanciableBase*>(&sceneObject);
auto* const kTop = reinterpret_cast<TTree*>(&topObject);
auto* const kImage = reinterpret_cast<TImage*>(&imageObject);

TestX3DIOAnswers DefaultAnswers() {
    // Value-initialisation leaves every other answer zero, including the import failure code, so a
    // test sets just the fields it is about.
    TestX3DIOAnswers answers{};
    answers.prepare = answers.optionDialog = answers.topScene = answers.wantsPreview = 1;
    return answers;
}

// The scene document's orders, as its Parts will call them: opening a foreign file as a
// new document, importing into an open scene, choosing an export format, and writing.
void OpenForeignFile(TX3DIOImporter& importer) {
    // A refusal here ends the sequence before the dialog question and the import. The dialog
    // answer below is asked for but does not change the path.
    if (!importer.DoPrepare(kPath, kScene, nullptr)) return;
    (void)importer.WantsOptionDialog();
    importer.DoImport(kPath, kScene, nullptr);
}

void ImportIntoScene(TX3DIOImporter& importer) {
    (void)importer.WantsTopScene();
    // The scene question comes first, so the log of this sequence is that of opening a file with
    // WantsTopScene in front.
    OpenForeignFile(importer);
}

void ChooseExportFormat(TX3DIOExporter& exporter) {
    (void)exporter.DoPrepare(kScene, kTop);
}

void WriteFile(TX3DIOExporter& exporter, int32_t& first, int32_t& second) {
    // The size and the image are passed on only when the exporter asks for a preview. Disk space
    // and export follow in either case.
    if (exporter.WantsPreview()) {
        // Values other than zero make it visible whether the size is cleared on the way to the
        // exporter.
        int16_t width = 77, height = 88;
        exporter.PreviewSize(width, height);
        exporter.SetPreview(kImage);
    }
    // The two counts are the caller's own variables, so whatever they held before stays visible
    // where the exporter does not write.
    exporter.DoNeedDiskSpace(kPath, kScene, kTop, first, second);
    exporter.DoExport(kPath, kScene, kTop);
}

class X3DIOTest : public ExtensionTest {
protected:
    void SetUp() override {
        // The base fixture comes first, then the program's resources become current, and only then
        // are families and components registered.
        ExtensionTest::SetUp();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        SetCurrentResourceFile(program_);
        registry_ = std::make_unique<TComponentRegistry>();
        RegisterX3DIOFamilies(*registry_);
        cModule_ = Module(ExtensionPath("TestX3DIO.so"));
        comModule_ = Module(ExtensionPath("TestX3DIOCom.so"));
        cImporter_ = C(kX3DImporterFamily, "tImp");
        bareImporter_ = C(kX3DImporterFamily, "tImB");
        cExporter_ = C(kX3DExporterFamily, "tExp");
        bareExporter_ = C(kX3DExporterFamily, "tExB");
        // A COM component passes an interface and a class identifier where the C components pass
        // null. Nothing else in the registration differs in kind.
        comImporter_ = registry_->AddExternalComponent(
            kX3DImporterFamily, "COM Importer", FourCharCode("cImp"), comModule_,
            &kComImporterInterface, &kComImporterClass, nullptr, nullptr, 0);
        comExporter_ = registry_->AddExternalComponent(
            kX3DExporterFamily, "COM Exporter", FourCharCode("cExp"), comModule_,
            &kComExporterInterface, &kComExporterClass, nullptr, nullptr, 0);
    }

    void TearDown() override {
        // The registry goes while the resource file is still open. The file is taken out of use
        // before it is closed, and the base fixture is torn down last.
        registry_.reset();
        SetCurrentResourceFile(nullptr);
        CloseResourceFile(program_);
        ExtensionTest::TearDown();
    }

    // The array reference accepts only literals of four characters plus the terminator, so a code
    // of the wrong length does not compile. The same text serves as the component's name and its
    // code.
    TComponentRecord* C(uint32_t family, const char (&component)[5]) {
        return registry_->AddExternalComponent(family, component, FourCharCode(component), cModule_,
                                               nullptr, nullptr, nullptr, nullptr, 0);
    }

    // Empties the library's record and sets its answers; the library is loaded by then.
    static void Reset(ExtensionModule* module, const TestX3DIOAnswers& answers) {
        // The step through a void pointer converts between unrelated function types without a
        // direct cast. The lookup gives null if the library does not export the name.
        auto reset = reinterpret_cast<TestX3DIOResetProc>(
            reinterpret_cast<void*>(GetProcAddress(module->GetInstance(), "TestX3DIOReset")));
        // A fatal assertion needs a function that returns void, and it leaves only this function,
        // not the test that called it.
        ASSERT_NE(reset, nullptr);
        reset(&answers);
    }

    static std::vector<TestX3DIOCall> Calls(ExtensionModule* module) {
        auto log = reinterpret_cast<TestX3DIOCallLogProc>(
            reinterpret_cast<void*>(GetProcAddress(module->GetInstance(), "TestX3DIOCallLog")))();
        // The count is held to the log's capacity, so that a count above it cannot make the copy
        // read past the array. The records are copied out, which lets a test keep them in a vector
        // of its own.
        return {log->calls, log->calls + std::min(log->count, int32_t{kTestX3DIOLogCapacity})};
    }

    static std::vector<std::string> Operations(const std::vector<TestX3DIOCall>& calls) {
        std::vector<std::string> names;
        // Strings are built so that two sequences compare by their text and not by the addresses
        // of the names.
        for (const TestX3DIOCall& call : calls) names.emplace_back(call.operation);
        return names;
    }

    RResourceFile* program_ = nullptr;
    // The records below come from this registry and the fixture does not free them, so they must
    // not be used after TearDown resets it.
    std::unique_ptr<TComponentRegistry> registry_;
    ExtensionModule* cModule_ = nullptr;
    ExtensionModule* comModule_ = nullptr;
    TComponentRecord* cImporter_ = nullptr;
    TComponentRecord* bareImporter_ = nullptr;
    TComponentRecord* cExporter_ = nullptr;
    TComponentRecord* bareExporter_ = nullptr;
    TComponentRecord* comImporter_ = nullptr;
    TComponentRecord* comExporter_ = nullptr;
};

TEST_F(X3DIOTest, TheFamiliesAreNamedByTheProgramAndMakeTheirOwnInstances) {
    struct Case {
        uint32_t family;
        const char* name;
        EntryTableMaker maker;
    };
    for (const Case& c : {Case{kX3DImporterFamily, "3D Importers", NewX3DIOImporterEntries},
                          Case{kX3DExporterFamily, "3D Exporters", NewX3DIOExporterEntries}}) {
        const ComponentFamily* family = registry_->FindFamily(c.family);
        ASSERT_NE(family, nullptr);
        EXPECT_STREQ(family->name, c.name);
        // The table maker is compared by address, which ties each family to its own kind of entry
        // table.
        EXPECT_EQ(family->entryTableMaker, c.maker);
        EXPECT_EQ(family->defaultComponent, kNoDefaultComponent);
        EXPECT_EQ(family->wrapFunction, nullptr);
    }
    EXPECT_TRUE(MakeInstance<TX3DIOImporter>(cImporter_));
    EXPECT_TRUE(MakeInstance<TX3DIOImporter>(comImporter_));
    EXPECT_TRUE(MakeInstance<TX3DIOExporter>(cExporter_));
    EXPECT_TRUE(MakeInstance<TX3DIOExporter>(comExporter_));
    auto importer = MakeInstance<TX3DIOImporter>(cImporter_);
    ASSERT_TRUE(importer);
    // The cast succeeds only if the instance's table was really made as the importer type, so this
    // checks the outcome of the maker as well as its registration.
    EXPECT_NE(dynamic_cast<TX3DIOImporterEntries*>(importer->GetEntries()), nullptr);
}

TEST_F(X3DIOTest, ImportersAreCalledInTheDocumentsOrdersWithTheirArguments) {
    // The same expectations run over both kinds of component; the trace tells which one failed.
    for (bool com : {false, true}) {
        SCOPED_TRACE(com ? "COM" : "C");
        auto importer = MakeInstance<TX3DIOImporter>(com ? comImporter_ : cImporter_);
        ASSERT_TRUE(importer);
        ExtensionModule* module = com ? comModule_ : cModule_;
        Reset(module, DefaultAnswers());
        OpenForeignFile(*importer);
        // The log is not cleared between the two sequences, so it must hold three calls from
        // opening and then four from importing, seven in order.
        ImportIntoScene(*importer);

        std::vector<TestX3DIOCall> calls = Calls(module);
        EXPECT_EQ(
            Operations(calls),
            (std::vector<std::string>{"DoPrepare", "WantsOptionDialog", "DoImport", "WantsTopScene",
                                      "DoPrepare", "WantsOptionDialog", "DoImport"}));
        for (const TestX3DIOCall& call : calls) {
            std::string operation = call.operation;
            // Only these two operations take a path. The questions must leave the field empty,
            // which also shows that no value lingers from an earlier call.
            bool withPath = operation == "DoPrepare" || operation == "DoImport";
            EXPECT_STREQ(call.path, withPath ? kPath : "") << operation;
            // The scene reaches the C library but is recorded as null by the COM one, whose form
            // of the call is checked for the path alone.
            EXPECT_EQ(call.scene, withPath && !com ? kScene : nullptr) << operation;
            // Null is what the sequences pass for this argument, so null is expected from both
            // kinds.
            EXPECT_EQ(call.top, nullptr) << operation;
        }
    }
}

TEST_F(X3DIOTest, ExportersAreCalledInTheDocumentsOrdersWithTheirArguments) {
    for (bool com : {false, true}) {
        SCOPED_TRACE(com ? "COM" : "C");
        auto exporter = MakeInstance<TX3DIOExporter>(com ? comExporter_ : cExporter_);
        ASSERT_TRUE(exporter);
        ExtensionModule* module = com ? comModule_ : cModule_;
        TestX3DIOAnswers answers = DefaultAnswers();
        // Two different values make swapped outputs visible.
        answers.diskFirst = 4096;
        answers.diskSecond = 12;
        Reset(module, answers);
        ChooseExportFormat(*exporter);
        // Starting at -1 shows which outputs were written: a value that is still -1 afterwards was
        // left alone.
        int32_t first = -1, second = -1;
        WriteFile(*exporter, first, second);

        std::vector<TestX3DIOCall> calls = Calls(module);
        // This must be fatal, because the checks below index up to the sixth call.
        ASSERT_EQ(Operations(calls),
                  (std::vector<std::string>{"DoPrepare", "WantsPreview", "PreviewSize",
                                            "SetPreview", "DoNeedDiskSpace", "DoExport"}));
        // As with the importers, the COM library records no scene or top pointer, while the C
        // library must see exactly those that were passed.
        void* scene = com ? nullptr : kScene;
        void* top = com ? nullptr : kTop;
        EXPECT_EQ(calls[0].scene, scene);
        EXPECT_EQ(calls[0].top, top);
        EXPECT_STREQ(calls[0].path, "");
        // The fourth call is SetPreview, the only one in the sequence that carries an image.
        EXPECT_EQ(calls[3].image, com ? nullptr : kImage);
        // These are DoNeedDiskSpace and DoExport, the two that take a path together with the scene
        // and the top.
        for (const TestX3DIOCall& call : {calls[4], calls[5]}) {
            EXPECT_STREQ(call.path, kPath) << call.operation;
            EXPECT_EQ(call.scene, scene) << call.operation;
            EXPECT_EQ(call.top, top) << call.operation;
        }
        EXPECT_EQ(first, 4096);
        EXPECT_EQ(second, com ? -1 : 12) << "the COM form gets the first value only";
    }
}

TEST_F(X3DIOTest, MissingEntriesAndObjectsGiveTheDefaultsWithoutACall) {
    auto bareImporter = MakeInstance<TX3DIOImporter>(bareImporter_);
    auto bareExporter = MakeInstance<TX3DIOExporter>(bareExporter_);
    ASSERT_TRUE(bareImporter && bareExporter);
    // COM instances whose record made no object, and instances of no component at all.
    auto noObjectImporter = std::make_unique<TX3DIOImporter>();
    // Only the record is set, so the instance knows its component but has no object to call.
    noObjectImporter->SetRecord(comImporter_);
    auto noObjectExporter = std::make_unique<TX3DIOExporter>();
    noObjectExporter->SetRecord(comExporter_);
    TX3DIOImporter plainImporter;
    TX3DIOExporter plainExporter;
    // The log must start empty for the last check to mean anything, since loading or earlier calls
    // could have left entries.
    Reset(cModule_, DefaultAnswers());

    for (TX3DIOImporter* importer : {bareImporter.get(), noObjectImporter.get(), &plainImporter}) {
        // Without anyone to ask, preparing succeeds and the option dialog is wanted, but the top
        // scene is not. An import does nothing and raises no failure.
        EXPECT_TRUE(importer->DoPrepare(kPath, kScene, nullptr));
        EXPECT_TRUE(importer->WantsOptionDialog());
        EXPECT_FALSE(importer->WantsTopScene());
        EXPECT_FALSE(FailureOf([&] { importer->DoImport(kPath, kScene, nullptr); }));
    }
    for (TX3DIOExporter* exporter : {bareExporter.get(), noObjectExporter.get(), &plainExporter}) {
        EXPECT_TRUE(exporter->DoPrepare(kScene, kTop));
        EXPECT_FALSE(exporter->WantsPreview());
        // The size is cleared even though no exporter answers: 77 and 88 must both become 0, so a
        // caller never reads its own leftovers.
        int16_t width = 77, height = 88;
        exporter->PreviewSize(width, height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        // Disk space behaves the other way round from the preview size: with no exporter to ask,
        // the caller's 5 and 6 must come back unchanged.
        int32_t first = 5, second = 6;
        exporter->DoNeedDiskSpace(kPath, kScene, kTop, first, second);
        EXPECT_EQ(first, 5);
        EXPECT_EQ(second, 6);
        EXPECT_FALSE(FailureOf([&] {
            exporter->SetPreview(kImage);
            exporter->DoExport(kPath, kScene, kTop);
        }));
    }
    // The bare components live in this library, so an empty log shows that their defaults came
    // from the program's side.
    EXPECT_TRUE(Calls(cModule_).empty());
}

TEST_F(X3DIOTest, CAnswersCountByTheirLow16BitsAndCOMAnswersByTheirLow8) {
    auto cImporter = MakeInstance<TX3DIOImporter>(cImporter_);
    auto cExporter = MakeInstance<TX3DIOExporter>(cExporter_);
    auto comImporter = MakeInstance<TX3DIOImporter>(comImporter_);
    auto comExporter = MakeInstance<TX3DIOExporter>(comExporter_);
    ASSERT_TRUE(cImporter && cExporter && comImporter && comExporter);
    struct Case {
        int32_t answer;
        bool low16;
        bool low8;
    };
    // The rows separate the two widths. 0x100 has a bit set within the low 16 but none in the low
    // 8, so it is true for one and false for the other; 0x10000 lies above both and counts as
    // false, although the whole number is not zero. The last two rows repeat this with the high
    // half filled.
    const Case cases[] = {
        {0, false, false},
        {1, true, true},
        {0x80, true, true},
        {0x100, true, false},
        {0x8000, true, false},
        {0x10000, false, false},
        {int32_t(0xFFFF0000), false, false},
        {int32_t(0xFFFF0100), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TestX3DIOAnswers answers{};
        answers.prepare = answers.optionDialog = answers.topScene = answers.wantsPreview = c.answer;
        // Each library keeps its own answers, so both need to be set on every round.
        Reset(cModule_, answers);
        Reset(comModule_, answers);

        EXPECT_EQ(cImporter->DoPrepare(kPath, kScene, nullptr), c.low16);
        EXPECT_EQ(cImporter->WantsOptionDialog(), c.low16);
        EXPECT_EQ(cImporter->WantsTopScene(), c.low16);
        EXPECT_EQ(cExporter->DoPrepare(kScene, kTop), c.low16);
        // This C answer is the exception: it is read by its low 8 bits, so 0x100 gives false here
        // and true in the four checks above.
        EXPECT_EQ(cExporter->WantsPreview(), c.low8);

        EXPECT_EQ(comImporter->DoPrepare(kPath, kScene, nullptr), c.low8);
        EXPECT_EQ(comImporter->WantsOptionDialog(), c.low8);
        EXPECT_EQ(comImporter->WantsTopScene(), c.low8);
        EXPECT_EQ(comExporter->DoPrepare(kScene, kTop), c.low8);
        EXPECT_EQ(comExporter->WantsPreview(), c.low8);
    }
}

TEST_F(X3DIOTest, PreviewSizeIsZeroedBeforeTheExporterIsAsked) {
    TestX3DIOAnswers answers = DefaultAnswers();
    answers.previewWidth = 160;
    answers.previewHeight = 120;
    for (bool com : {false, true}) {
        SCOPED_TRACE(com ? "COM" : "C");
        auto exporter = MakeInstance<TX3DIOExporter>(com ? comExporter_ : cExporter_);
        ASSERT_TRUE(exporter);
        ExtensionModule* module = com ? comModule_ : cModule_;
        Reset(module, answers);
        // Neither start value is zero or the expected answer, so both the clearing and the writing
        // leave a trace.
        int16_t width = 77, height = 88;
        exporter->PreviewSize(width, height);
        EXPECT_EQ(width, 160);
        EXPECT_EQ(height, 120);
        std::vector<TestX3DIOCall> calls = Calls(module);
        ASSERT_EQ(calls.size(), 1u);
        // The library noted the size as it found it. Zero here means the clearing happened before
        // the call, which the final 160 by 120 could not show.
        EXPECT_EQ(calls[0].widthOnEntry, 0);
        EXPECT_EQ(calls[0].heightOnEntry, 0);
    }
}

TEST_F(X3DIOTest, TheComponentsResourcesAreCurrentInEveryCallButWantsTopScene) {
    auto importer = MakeInstance<TX3DIOImporter>(cImporter_);
    auto exporter = MakeInstance<TX3DIOExporter>(cExporter_);
    ASSERT_TRUE(importer && exporter);
    Reset(cModule_, DefaultAnswers());
    // Together the three sequences use every importer and exporter operation that appears in these
    // tests.
    ImportIntoScene(*importer);
    ChooseExportFormat(*exporter);
    int32_t first = 0, second = 0;
    WriteFile(*exporter, first, second);

    for (const TestX3DIOCall& call : Calls(cModule_)) {
        bool unguarded = std::string(call.operation) == "WantsTopScene";
        // Both sides are truth values: the program's file must be current exactly when the
        // operation is WantsTopScene. For the others a different file is expected, and the next
        // check rules out that it is simply null.
        EXPECT_EQ(call.resourceFile == program_, unguarded) << call.operation;
        EXPECT_NE(call.resourceFile, nullptr) << call.operation;
    }
    // After the last call the program's file must be current again, so the switches made for each
    // call have been undone.
    EXPECT_EQ(GetCurrentResourceFile(), program_);
}

TEST_F(X3DIOTest, AFailureInDoImportArrivesWithTheResourceChainAndModuleRestored) {
    auto importer = MakeInstance<TX3DIOImporter>(cImporter_);
    ASSERT_TRUE(importer);
    TestX3DIOAnswers answers = DefaultAnswers();
    // The code and the message are distinct values, so each can be followed through to the caught
    // failure.
    answers.importFailure = -36;
    answers.importMessage = 0x4321;
    Reset(cModule_, answers);
    // Taken before the call, since the module is compared with its earlier value and not with a
    // fixed one.
    HINSTANCE moduleBefore = GetCurrentModuleInstance();

    std::optional<CaughtFailure> failure =
        FailureOf([&] { importer->DoImport(kPath, kScene, nullptr); });

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, -36);
    EXPECT_EQ(failure->message, 0x4321);
    // A failure skips the normal return path, so these two checks show that the resource file and
    // the module are put back on the failing path too.
    EXPECT_EQ(GetCurrentResourceFile(), program_);
    EXPECT_EQ(GetCurrentModuleInstance(), moduleBefore);
    std::vector<TestX3DIOCall> calls = Calls(cModule_);
    // The call is logged although it failed, which allows its resource file to be inspected below.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].resourceFile, program_) << "the call ran with the component's resources";
}

}  // namespace
