/*
 * Installs two extension libraries, runs discovery against the program's own resource file, and
 * then checks what the registry holds. The records are first compared with a table of expected
 * names, after which one importer and one exporter are created and called, so that a component
 * that is listed but cannot be used also fails the test.
 */
#include "components/X3DIOComponents.h"
#include "components/X3DIOFamilies.h"
#include "foundation/resources/ResourceChain.h"
#include "tests/support/components/DiscoveryTestSupport.h"

namespace {

// The stand-in importers and exporters as the program meets them in its Extensions folder:
// described by the program's own families and version list, and callable once found.
TEST_F(DiscoveryTest, TheTest3DImportersAndExportersAreFoundInTheProgramsFamilies) {
    RResourceFile* program = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(program, nullptr);
    SetCurrentResourceFile(program);
    BuildHostEntryTable();
    registry_ = std::make_unique<TComponentRegistry>();
    RegisterX3DIOFamilies(*registry_);
    // This library is installed with a separate data file, while the next one is given none.
    Install("TestX3DIO.so", "TestX3DIO.so", "../../../extensions/TestX3DIO.DTA");
    Install("TestX3DIOCom.so", "TestX3DIOCom.so");
    ASSERT_FALSE(Discover());
    EXPECT_TRUE(alerts_.empty());

    struct Case {
        uint32_t family;
        // Five characters hold a four-character code and its terminating zero.
        char component[5];
        const char* name;
    };
    const Case cases[] = {
        {kX3DImporterFamily, "tImp", "Test Importer"},
        {kX3DImporterFamily, "tImB", "Bare Importer"},
        {kX3DImporterFamily, "cImp", "Test COM Importer"},
        {kX3DExporterFamily, "tExp", "Test Exporter"},
        {kX3DExporterFamily, "tExB", "Bare Exporter"},
        {kX3DExporterFamily, "cExp", "Test COM Exporter"},
    };
    for (const Case& c : cases) {
        // The trace adds the component code to a failure, since the assertions below are shared by
        // all six cases.
        SCOPED_TRACE(c.component);
        TComponentRecord* record = Find(c.family, c.component);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->GetName(), c.name);
        EXPECT_STREQ(record->GetVersion(), "1.0");
        EXPECT_EQ(record->GetPrivateDataSize(), 4);
    }

    std::unique_ptr<TComponentInstance> importer(
        registry_->CreateInstance(kX3DImporterFamily, FourCharCode("cImp")));
    std::unique_ptr<TComponentInstance> exporter(
        registry_->CreateInstance(kX3DExporterFamily, FourCharCode("tExp")));
    // The casts give null if a family made another type of instance, so both are asserted before
    // use.
    auto* comImporter = dynamic_cast<TX3DIOImporter*>(importer.get());
    auto* cExporter = dynamic_cast<TX3DIOExporter*>(exporter.get());
    ASSERT_NE(comImporter, nullptr);
    ASSERT_NE(cExporter, nullptr);
    EXPECT_NE(comImporter->GetCOMObject(), nullptr);
    EXPECT_TRUE(comImporter->WantsTopScene()) << "the object answers its family's slots";
    EXPECT_TRUE(cExporter->WantsPreview()) << "the library bound its entries";

    // Release runs from the dependents down: instances, then the registry, and the program's
    // resource file last, once it is no longer current.
    importer.reset();
    exporter.reset();
    registry_.reset();
    SetCurrentResourceFile(nullptr);
    CloseResourceFile(program);
}

}  // namespace
