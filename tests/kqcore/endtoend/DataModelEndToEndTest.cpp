// One data model for a seeded queue, from creation through population, one
// user change with undo, to its destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/PrintDriver.h"
#include "environment/ProductData.h"
#include "platform/system/HostContext.h"
#include "platform/spooler/WinSpool.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "tests/kqutil/ProductCabinetWriter.h"
#include "tests/support/SeededMachine.h"
#include "tests/support/TestSupport.h"

namespace data_model_end_to_end_test {

using namespace kqcoretest;

namespace {

using Source = JobFeaturesSource;
FeatureId Feature(int number) { return Source::Feature(number); }
FeatureIdWithContext Top(int number) { return Source::Top(number); }
ValueId Value(int number) { return Source::Value(number); }

// OpenQueue writes the product cabinet into this folder, so the path has to be the driver folder
// of the seeded machine.
const std::u16string kDriverFolder = u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\x64\\3";

const std::string kMachine = kqtest::SeededMachineText();

// This becomes the models.map entry of the cabinet. Its model line has to name the queue's printer
// model, or the test stops at IsValidated.
const char kModelsMap[] =
    "Model:Zelor Velora 4500\r\n"
    "FAMPATH:OBYC\r\n"
    "CONTROLLERFAMILY:M\r\n"
    "PLATFORMVERSION:5.1\r\n";

// The product facts the host reads from the queue's product data.
class ProductDataFacts : public ProductStringFacts {
public:
    // Only a reference is kept, so the ProductData must outlive this object; the test declares
    // product before facts for that reason.
    explicit ProductDataFacts(const ProductData& product) : m_product(product) {}
    int GetControllerFamily() const override { return m_product.GetControllerFamily(); }
    CZString GetProductUniqueId() const override { return Info(ProductData::InfoFamPath); }
    // Fixed to match the model name in kModelsMap, not read from the product data. A change of
    // model there needs one here too.
    CZString GetModelNumber() const override { return CZString(u"4500"); }
    bool IsProductDataKeyBlank(const CZString& key) const override { return m_product.GetInfo(key).IsEmpty(); }
    double GetPlatformVersion() const override { return m_product.GetPlatformVersion(); }

private:
    // The result of GetInfo is ignored: if it writes nothing, the caller gets the
    // default-constructed string.
    CZString Info(ProductData::InfoType type) const {
        CZString value;
        m_product.GetInfo(type, value);
        return value;
    }
    const ProductData& m_product;
};

class DataModelEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformSetHostContext(PlatformHostContext::Spooler); }
    // Runs even when an ASSERT ends the test body early. The body's locals, ProductData among
    // them, are gone by then, so the handle is closed after its last user. It is still null if
    // OpenQueue was not reached.
    void TearDown() override {
        if (m_printer) ClosePrinter(m_printer);
        PlatformResetHostContext();
        ProductData::ResetMappingsForTesting();
    }
    // Seeds the machine, adds the cabinet and only then opens the queue. The fixture keeps
    // ownership of the handle, so callers must not close it. Failures are reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value; the caller therefore
    // checks for null.
    HANDLE OpenQueue() {
        kqtest::PutFile(u"C:\\seed\\machine.txt", kMachine);
        DWORD line = 0;
        EXPECT_TRUE(PlatformSeedMachine(u"C:\\seed\\machine.txt", &line)) << "line " << line;
        kqtest::PutFile(kDriverFolder + u"\\kqOBYCQD.cab", productcab::MakeCabinet({{"V5.0\\models.map", kModelsMap}}));
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
        EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Office"), &m_printer, &defaults));
        return m_printer;
    }
    HANDLE m_printer = nullptr;
};

TEST_F(DataModelEndToEndTest, AQueuesModelIsPopulatedChangedUndoneAndDetached) {
    HANDLE printer = OpenQueue();
    ASSERT_NE(printer, nullptr);
    ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
    ASSERT_TRUE(product.IsValidated());
    ProductDataFacts facts(product);
    ProductStringLoader strings(facts);
    RecordingApplicationServices host;
    const CZString dataFiles = PrintDriver::GetZelorDriverDataFilePathFromHandle(printer);
    ASSERT_FALSE(dataFiles.IsEmpty());

    // The manager is given the address of host, a local declared earlier, so host is still alive
    // when the manager goes.
    std::unique_ptr<DataModelManager> manager(
        new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, dataFiles, strings, &host, false, false));
    EXPECT_EQ(manager->GetDataFilesRootPath(), dataFiles);
    FeatureServices& services = manager->GetFeatureServices();
    ModelObserver observer;
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    services.RegisterObserver(observer, current, FeatureIdWithContext(Feature(1)), DataModelIds::FEAT_CHANGE_ANY, 26010);
    // The log shows these events by number: 21036 and 21035 after population, 21061 after the
    // change and again after the undo.
    for (DataModelIds::EventEnum event :
         {DataModelIds::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED,
          DataModelIds::EVENT_CAN_UPDATE_CURRENT_SETTINGS_AFTER_DATA_MODEL_INIT,
          DataModelIds::EVENT_SETTINGS_UNDO_STATE_CHANGED})
        services.RegisterObserver(observer, EventId(event), 26010);

    JobFeaturesSource source;
    std::vector<DataSource*> sources = {&source};
    manager->PopulateFromSourceData(sources, false);
    // Guards the indexed reads below: one record holding all the feature changes, then two events
    // in this order.
    ASSERT_EQ(observer.log.size(), 3u) << ::testing::PrintToString(observer.log);
    EXPECT_NE(observer.log[0].find(" 22014:2"), std::string::npos) << observer.log[0];
    EXPECT_NE(observer.log[0].find(":46"), std::string::npos) << observer.log[0];
    EXPECT_NE(observer.log[0].find(":43"), std::string::npos) << observer.log[0];
    EXPECT_EQ(observer.log[1], "event 21036");
    EXPECT_EQ(observer.log[2], "event 21035");
    EXPECT_TRUE(services.IsFeatureSupported(Top(Source::kSides), true));

    // Recording starts only after population, so the change to sides is the one transaction that
    // can be undone. Clearing the log afterwards leaves just that change's entries.
    services.RecordTransactions();
    observer.log.clear();
    OptionFeatureRef sides = services.GetOptionFeature(Top(Source::kSides));
    sides.SetValue(Value(Source::kOneSided));
    EXPECT_EQ(sides.GetValue(), Value(Source::kOneSided));
    // The whole log is compared, so a change to sides that also altered another feature would fail
    // here.
    EXPECT_EQ(observer.log, std::vector<std::string>({"changes 22003:46", "event 21061"}));
    EXPECT_TRUE(services.CanUndo());

    observer.log.clear();
    services.UndoLastTransaction();
    // The reference obtained before the change is read again and shows the restored value:
    // two-sided, as population left it, then one-sided, then two-sided again.
    EXPECT_EQ(sides.GetValue(), Value(Source::kTwoSidedLong));
    EXPECT_FALSE(services.CanUndo());
    ASSERT_EQ(observer.log.size(), 2u) << ::testing::PrintToString(observer.log);
    EXPECT_NE(observer.log[0].find(":46"), std::string::npos) << observer.log[0];
    EXPECT_EQ(observer.log[1], "event 21061");

    // Repeats the arguments of the registration, while the manager still exists.
    services.UnregisterObserver(observer, current, FeatureIdWithContext(Feature(1)), DataModelIds::FEAT_CHANGE_ANY,
                                26010);
    // Destroyed explicitly so that the check below covers the manager's whole life, its
    // destruction included: the host has recorded one call in all.
    manager.reset();
    EXPECT_EQ(host.calls, std::vector<std::string>({"attach 0"}));
}

}  // namespace

}  // namespace data_model_end_to_end_test
