// The stored-jobs source in a data model of its own (the manager appends
// it): "print-with" offered and removed as the connection and the hard disk
// change, the stored-jobs document read strictly, and the jobs fetched from
// a printer's page in a network namespace with the user's Basic
// credentials, kept when the printer refuses or sends another version.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/PrintWith.h"
#include "tests/fuzz/kqcore/StoredJobsFuzzInput.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace print_with_test {

using namespace kqcoretest;

namespace {

using devsrctest::Bytes;
using devsrctest::Route;
using Feature = JobFeaturesSource;

std::string Document(const std::string& version, const std::string& lists) {
    return "<?xml version=\"1.0\"?><storedJobs><info><version>" + version + "</version></info>" + lists +
           "</storedJobs>";
}
std::string Job(const std::string& name, const std::string& id) {
    return "<job>" + (name.empty() ? "" : "<name>" + name + "</name>") + (id.empty() ? "" : "<id>" + id + "</id>") +
           "</job>";
}
std::string Names(const PrintWith::Jobs& jobs) {
    std::string out;
    for (const PrintWith::Job& job : jobs)
        out += (out.empty() ? "" : " ") + kqtest::N(job.first.c_str()) + "/" + kqtest::N(job.second.c_str());
    return out;
}

TEST(PrintWithTest, StoredJobsDocumentsAreReadStrictly) {
    struct Case {
        const char* what;
        std::string body;
        bool result, read;
        std::string personal, shared;
    } const cases[] = {
        {"two personal jobs and no shared list",
         Document("0.1", "<personalJobs>" + Job("Report", "17") + Job("Slides", "18") + "</personalJobs>"), true, true,
         "Report/17 Slides/18", ""},
        {"a job without an id", Document("0.1", "<sharedJobs>" + Job("Poster", "") + "<other/></sharedJobs>"), true,
         true, "", "Poster/"},
        {"another version", Document("0.2", "<personalJobs>" + Job("Report", "17") + "</personalJobs>"), true, false,
         "", ""},
        {"no marker", "<jobs><version>0.1</version></jobs>", false, false, "", ""},
        {"control characters and overlong names left out",
         Document("0.1", "<personalJobs>" + Job("Bad&#x7F;", "1") + Job(std::string(200, 'x'), "2") +
                             Job("Fine", "3") + Job("Id", "4&#10;") + "</personalJobs>"),
         true, true, "Fine/3", ""},
    };
    for (const Case& c : cases) {
        PrintWith::Jobs personal, shared;
        bool read = false;
        EXPECT_EQ(PrintWith::ParseDocument(Bytes(c.body), personal, shared, read), c.result) << c.what;
        EXPECT_EQ(read, c.read) << c.what;
        EXPECT_EQ(Names(personal), c.personal) << c.what;
        EXPECT_EQ(Names(shared), c.shared) << c.what;
    }
    std::string many = "<personalJobs>";
    for (int i = 0; i < 300; ++i) many += Job("Job " + std::to_string(i), std::to_string(i));
    PrintWith::Jobs personal, shared;
    bool read = false;
    ASSERT_TRUE(PrintWith::ParseDocument(Bytes(Document("0.1", many + "</personalJobs>")), personal, shared, read));
    EXPECT_EQ(personal.size(), PrintWith::kMaxJobs);
}

// A printer's features: the job types, its connection, hard disk, login
// name and address, and support for jobs printed with stored ones.
class PrintWithModel : public ::testing::Test {
protected:
    void Populate(bool withDisk, int connection, const std::string& address = "127.0.0.1") {
        source.onIntegrate = [withDisk](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            std::vector<FeatureId> features = {
                Feature::Feature(FeatureIds::kZdrvJobType), Feature::Feature(FeatureIds::kZdrvDeviceConnection),
                Feature::Feature(FeatureIds::kZdrvLoginName), Feature::Feature(FeatureIds::kZdrvDeviceBidiIpAddress),
                Feature::Feature(FeatureIds::kJobPrintWithSavedJobs)};
            if (withDisk) features.push_back(Feature::Feature(FeatureIds::kZdrvDeviceOptionalHardDrive));
            caps.AddSupportedFeatures(FeatureIdWithContext(), features, true);
            caps.SetSupportedValues(
                Feature::Top(FeatureIds::kZdrvJobType),
                {Feature::Value(ValueIds::kZdrvJobType_NormalPrint), Feature::Value(ValueIds::kZdrvJobType_PrintWith)},
                false);
            caps.SetSupportedValues(Feature::Top(FeatureIds::kZdrvDeviceConnection),
                                    {Feature::Value(ValueIds::kZdrvDeviceConnection_DeviceConnectionNone),
                                     Feature::Value(ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected),
                                     Feature::Value(ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData)},
                                    false);
            if (withDisk)
                caps.SetSupportedValues(
                    Feature::Top(FeatureIds::kZdrvDeviceOptionalHardDrive),
                    {Feature::Value(ValueIds::kZdrvDeviceOptionalHardDrive_OptionalHardDriveNotInstalled),
                     Feature::Value(ValueIds::kZdrvDeviceOptionalHardDrive_OptionalHardDriveInstalled)},
                    false);
        };
        source.onUpdate = [withDisk, connection, address](FeatureServices& services) {
            services.GetOptionFeature(Feature::Top(FeatureIds::kZdrvDeviceConnection))
                .SetValue(Feature::Value(connection));
            if (withDisk)
                services.GetOptionFeature(Feature::Top(FeatureIds::kZdrvDeviceOptionalHardDrive))
                    .SetValue(Feature::Value(ValueIds::kZdrvDeviceOptionalHardDrive_OptionalHardDriveInstalled));
            services.GetStringFeature(Feature::Top(FeatureIds::kZdrvLoginName)).SetValue(CZString(u"alice"));
            services.GetStringFeature(Feature::Top(FeatureIds::kZdrvDeviceBidiIpAddress))
                .SetValue(CZString(kqtest::W(address.c_str()).c_str()));
        };
        manager.reset(new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host,
                                           false, false));
        std::vector<DataSource*> sources = {&source};
        manager->PopulateFromSourceData(sources, true);
        ASSERT_EQ(std::count_if(sources.begin(), sources.end(),
                                [](DataSource* s) { return dynamic_cast<PrintWith*>(s) != nullptr; }),
                  1);
        for (DataSource* s : sources)
            if (auto* found = dynamic_cast<PrintWith*>(s)) printWith = found;
    }
    bool Offered() {
        std::vector<ValueId> values;
        manager->GetCapabilitiesManager().GetSupportedValues(Feature::Top(FeatureIds::kZdrvJobType), values);
        return std::find(values.begin(), values.end(), Feature::Value(ValueIds::kZdrvJobType_PrintWith)) !=
               values.end();
    }
    void Set(int feature, int value) {
        manager->GetOptionFeature(Feature::Top(feature)).SetValue(Feature::Value(value));
    }
    std::vector<std::string> JobValues(int list) {
        std::vector<ValueId> values;
        manager->GetCapabilitiesManager().GetSupportedValues(
            FeatureIdWithContext(Feature::Top(list), Feature::Feature(FeatureIds::kZdrvSavedJobKey)), values);
        std::vector<std::string> out;
        for (const ValueId& value : values)
            out.push_back(kqtest::N(value.GetValueName().c_str()) + "=" + kqtest::N(value.GetDisplayString().c_str()));
        return out;
    }
    void Request() { manager->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_UPDATE_PRINT_WITH_JOBS))); }

    std::vector<std::string> log;
    LoggingSource source{"device", log};
    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    RecordingApplicationServices host;
    std::unique_ptr<DataModelManager> manager;
    PrintWith* printWith = nullptr;
};

TEST_F(PrintWithModel, PrintWithIsOfferedWhileConnectedWithADisk) {
    Populate(true, ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected);
    ASSERT_NE(printWith, nullptr);
    EXPECT_TRUE(printWith->IsPrintWithSupported());
    EXPECT_TRUE(Offered());
    EXPECT_TRUE(manager->IsFeatureSupported(Feature::Top(FeatureIds::kZdrvPersonalSavedJobs), true));
    EXPECT_TRUE(manager->IsFeatureSupported(FeatureIdWithContext(Feature::Top(FeatureIds::kZdrvSharedSavedJobs),
                                                                 Feature::Feature(FeatureIds::kZdrvSavedJobKey)),
                                            true));
    struct Step {
        int feature, value;
        bool offered;
    } const steps[] = {
        {FeatureIds::kZdrvDeviceOptionalHardDrive, ValueIds::kZdrvDeviceOptionalHardDrive_OptionalHardDriveNotInstalled,
         false},
        {FeatureIds::kZdrvDeviceOptionalHardDrive, ValueIds::kZdrvDeviceOptionalHardDrive_OptionalHardDriveInstalled,
         true},
        {FeatureIds::kZdrvDeviceConnection, ValueIds::kZdrvDeviceConnection_DeviceConnectionNone, false},
        {FeatureIds::kZdrvDeviceConnection, ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData, true}};
    for (const Step& step : steps) {
        Set(step.feature, step.value);
        EXPECT_EQ(Offered(), step.offered) << step.feature << " " << step.value;
    }
}

TEST_F(PrintWithModel, ADeviceWithoutAHardDriveFeatureCountsAsHavingADisk) {
    Populate(false, ValueIds::kZdrvDeviceConnection_DeviceConnectionNone);
    EXPECT_FALSE(Offered());  // the connection written at population already counted
    EXPECT_TRUE(printWith->IsPrintWithSupported());
    for (int connection : {ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected,
                           ValueIds::kZdrvDeviceConnection_DeviceConnectionNone,
                           ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData}) {
        Set(FeatureIds::kZdrvDeviceConnection, connection);
        EXPECT_EQ(Offered(), connection != ValueIds::kZdrvDeviceConnection_DeviceConnectionNone) << connection;
    }
}

TEST_F(PrintWithModel, TheStoredJobsAreFetchedWithTheCredentialsAndKeptOnRefusal) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([this] {
        Populate(true, ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected);
        const std::string two = Document("0.1", "<personalJobs>" + Job("Report", "17") + Job("Slides", "18") +
                                                    "</personalJobs><sharedJobs>" + Job("Poster", "") + "</sharedJobs>");
        auto peer = devsrctest::StartDevicePeer({Route{"/storedJobs.xml", two, "alice:EMPTY_CODE_VALUE"},
                                                 Route{"/ping", "ok", ""}});
        ASSERT_TRUE(peer->Started());
        // Downloads without credentials remember the printer as http.
        ByteBuffer ping;
        ASSERT_TRUE(ComsDelayLoad::DownloadHttpContent(nullptr, 0, CZString(u"127.0.0.1"), CZString(u"/ping"), ping,
                                                       true, nullptr, nullptr));

        Request();  // no passcode typed: "EMPTY_CODE_VALUE"
        EXPECT_EQ(Names(printWith->GetPersonalJobs()), "Report/17 Slides/18");
        EXPECT_EQ(JobValues(FeatureIds::kZdrvPersonalSavedJobs), (std::vector<std::string>{"17=Report", "18=Slides"}));
        EXPECT_EQ(JobValues(FeatureIds::kZdrvSharedSavedJobs), (std::vector<std::string>{"=Poster"}));
        const ValueId special = manager->GetCapabilitiesManager().GetValueIdForStringValue(
            Feature::Feature(FeatureIds::kZdrvSavedJobKey), CZString(u"print-with-no-stored-job"));
        EXPECT_EQ(kqtest::N(special.GetDisplayString().c_str()), "No stored job");

        // Refused, then another version: the lists stay as they were.
        for (const Route& route : {Route{"/storedJobs.xml", Document("0.1", ""), "alice:other"},
                                   Route{"/storedJobs.xml", Document("0.2", ""), "alice:EMPTY_CODE_VALUE"}}) {
            peer.reset();
            peer = devsrctest::StartDevicePeer({route});
            ASSERT_TRUE(peer->Started());
            Request();
            EXPECT_EQ(JobValues(FeatureIds::kZdrvPersonalSavedJobs),
                      (std::vector<std::string>{"17=Report", "18=Slides"}))
                << route.basic;
            EXPECT_EQ(Names(printWith->GetSharedJobs()), "Poster/") << route.basic;
        }
        EXPECT_FALSE(printWith->LoadPrintWithJobs(CZString(u"127.0.0.1"), CZString(u"alice"), CZString(u"other")));
        EXPECT_TRUE(printWith->LoadPrintWithJobs(CZString(u"127.0.0.1"), CZString(u"alice"),
                                                 CZString(u"EMPTY_CODE_VALUE")));
    });
}

}  // namespace

}  // namespace print_with_test
