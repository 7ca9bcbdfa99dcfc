// The device status source's apply on the data-model thread, over the
// ThreadedBidi base (refresh thread, hidden window, forced refreshes) with a
// reader whose downloads the test scripts: what the first failed download
// writes, identical downloads, colorants, tray creation, pruning and
// contents, the stored-job room, the basic device service's document, and
// a download that arrives while an apply runs.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "deviceinterface/DeviceStatus.h"
#include "tests/kqcore/DeviceStatusTestSupport.h"
#include "tests/kqcore/MediaTestHost.h"
#include "datamodel/ground/ValueIds.h"

namespace device_status_test {

namespace {

using DataModelIds::tagValueEnum;
using TB = ThreadedBidi;
using Alert = DeviceStatus::_AlertInfo;
using Tray = DeviceStatus::_TrayState;

// The number is cast straight into the data model's enum, so one with no matching enumerator still
// compiles. A mistyped number shows up only as a failing expectation at run time.
FeatureId F(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }
ValueId V(int number) { return ValueId(static_cast<tagValueEnum>(number)); }
// The numbers run from the outermost feature inwards: {192, 477, 210, 175} names feature 175
// within 210, within 477, within the list 192. The same number under another parent is a different
// path.
FeatureIdWithContext Path(std::initializer_list<int> numbers) {
    FeatureIdWithContext path;
    for (int number : numbers) path.PushFeature(F(number));
    return path;
}

// The result starts at 0, so a reference that writes nothing reads as 0. Tests therefore expect
// values other than 0, such as 50 or 90, to show that something was written.
int Read(const IntegerFeatureRef& ref) {
    int value = 0;
    ref.GetValue(value);
    return value;
}
std::string Read(const StringFeatureRef& ref) {
    CZString value;
    ref.GetValue(value);
    return kqtest::N(value.c_str());
}

// What one scripted download brings.
struct Reading {
    bool succeeded = true;
    std::vector<Alert> alerts;
    std::vector<Tray> trays;
    // Levels a test leaves alone stay at -1, so a reading that sets only black = 30 brings one
    // real level and three absent ones.
    INT32 black = -1, cyan = -1, magenta = -1, yellow = -1;
    tagValueEnum disk = DataModelIds::VALUE_ANY;
    // Update skips an empty document, so a reading without one leaves the document of an earlier
    // reading in place.
    std::string document;
    bool compareDetail = true;  // false: as the readers of families other than Quenta
};

// Update returns before it looks at the other fields when succeeded is false, so nothing else in
// the reading matters.
Reading Failed() {
    Reading reading;
    reading.succeeded = false;
    return reading;
}

// Only the download is replaced here: Update hands the scripted values to the base class's Store
// methods, and the base class does the comparing, the pending state and the writing. That keeps
// the tests on the real apply code.
class ScriptedStatus : public DeviceStatus {
public:
    ScriptedStatus() : DeviceStatus(kQueryAlertsTonerAndTrays) {}
    // The threads must stop here and not in the base destructor. By then m_lock, m_next and this
    // class's Update would already be gone, while the refresh thread could still call them.
    ~ScriptedStatus() override { ShutDownThreads(); }

    // This only sets what the next download will find. The reading stays until it is replaced, so
    // each later Update brings the same values again, which is how an identical download is made.
    void Script(const Reading& reading) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_next = reading;
    }
    bool Update() override {
        Reading r;
        {
            // The reading is copied under the lock and stored after it is released, so the lock is
            // never held while base class code runs.
            std::lock_guard<std::mutex> guard(m_lock);
            r = m_next;
        }
        // Leaving before the first Store call keeps the values of the last good download, which is
        // why a failure does not empty the lists.
        if (!r.succeeded) return false;
        // With compareDetail false, alerts that differ only in their detail count as unchanged, so
        // no write follows from them.
        StoreAlerts(r.alerts, r.compareDetail);
        StoreTrays(r.trays);
        StoreLevel(&ScriptedStatus::m_blackLevel, r.black);
        StoreLevel(&ScriptedStatus::m_cyanLevel, r.cyan);
        StoreLevel(&ScriptedStatus::m_magentaLevel, r.magenta);
        StoreLevel(&ScriptedStatus::m_yellowLevel, r.yellow);
        SetSavedJobDiskState(r.disk);
        if (!r.document.empty()) StoreStatusDocument(devsrctest::Bytes(r.document));
        return true;
    }
    bool GetLDAPServerData() override { return false; }
    bool UpdateDataModelWithBidiInfo() override {
        if (duringApply) duringApply();
        const bool result = DeviceStatus::UpdateDataModelWithBidiInfo();
        // Counted after the base class has returned, so a test that sees the new number knows the
        // apply has finished. It counts applies that write nothing and those after a failed
        // download too.
        ++applies;
        return result;
    }
    // A download stored while the apply runs.
    void StoreWhileApplying() { StoreLevel(&ScriptedStatus::m_blackLevel, 77); }

    std::atomic<int> applies{0};
    std::function<void()> duringApply;

private:
    std::mutex m_lock;
    Reading m_next;
};

// Every size request gets the answer iso-a4, whatever the dimensions, and is recorded. Tests can
// thus check separately what the apply asked for and that it used the answer.
class StatusHost : public kqcoretest::MediaTestHost {
public:
    PageSize GetBestMatchPageSize(const Dimension& width, const Dimension& length, ValueId, bool,
                                  std::vector<PageSize>*) override {
        // Recorded in thousandths of a millimetre, the scale of the tray entries' width and
        // length, so both can be compared directly.
        asked.push_back({width.GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS),
                         length.GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS)});
        return Page(Entry(u"iso-a4"));
    }
    std::vector<std::pair<double, double>> asked;
};

// The features the apply writes, supported as a printer's data model has them.
class StatusFeatures : public DataSource {
public:
    // diskFeature decides whether feature 274 becomes part of the model at all, which the two
    // stored-job tests depend on.
    explicit StatusFeatures(bool diskFeature) : m_disk(diskFeature) {}
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        // The features are added from the outside in: the empty path takes the top level, and each
        // longer path below extends one that an earlier call has added.
        std::vector<FeatureId> top = {F(421), F(879), F(887), F(192)};
        if (m_disk) top.push_back(F(274));
        caps.AddSupportedFeatures(FeatureIdWithContext(), top, true);
        // Each alert item holds its text in 882, its severity in 883 and its detail in 884.
        caps.AddSupportedFeatures(Path({879}), {F(882), F(883), F(884)}, true);
        // Each colorant item holds its colour value in 889 and its level in 891.
        caps.AddSupportedFeatures(Path({887}), {F(889), F(891)}, true);
        // Each tray item has its name in 710, its level in 195 and its status in 196. The media
        // colour and weight lie under 210, the media type and size under 477 and then 210.
        caps.AddSupportedFeatures(Path({192}), {F(710), F(195), F(196), F(210), F(477)}, true);
        caps.AddSupportedFeatures(Path({192, 210}), {F(174), F(179)}, true);
        caps.AddSupportedFeature(Path({192, 477}), F(210), true);
        caps.AddSupportedFeatures(Path({192, 477, 210}), {F(175), F(168)}, true);
        caps.SetSupportedValues(Path({192, 477, 210, 175}), {V(6800), V(6808)}, false);
    }
    void UpdateCurrentSettings(FeatureServices&) override {}

private:
    bool m_disk;
};

class DeviceStatusTest : public ::testing::Test {
protected:
    // Builds the model and waits for the first download and apply. A test must call Script before
    // this to choose that first reading; otherwise the default one is used, which succeeds with no
    // alerts, trays or levels.
    void Attach(bool diskFeature = true, const char* queue = "KCMY") {
        features.reset(new StatusFeatures(diskFeature));
        manager.reset(new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), host.loader, &host,
                                           false, true));
        std::vector<DataSource*> sources = {features.get(), &status};
        manager->PopulateFromSourceData(sources, false);
        status.Initialize(TB::TERMINATION_MODE_5, CZString(u"127.0.0.1"), &machine.Product(queue));
        // The tests count applies exactly, so a periodic refresh falling into a test would break
        // the check for before + 1 in Refresh. The large value keeps downloads to those the test
        // asks for.
        status.SetRefreshRate(600000);
        status.UpdateDataModel(manager.get(), &manager->GetCapabilitiesManager());
        // The first apply arrives through messages, so the test has to pump until it is done. A
        // failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(devsrctest::PumpUntil([&] { return status.applies == 1; }));
    }
    // The next download, applied at once.
    void Refresh(const Reading& reading) {
        const int before = status.applies;
        status.Script(reading);
        // The count is checked straight after this call without pumping, so both the download and
        // its apply must be complete when it returns.
        status.UpdateImmediately();
        ASSERT_EQ(status.applies, before + 1);
    }

    int Connection() { return manager->GetOptionFeature(Path({421})).GetValue().GetValueEnum(); }
    ListOfValuesRef List(int feature) { return manager->GetListOfValues(Path({feature})); }
    // The names come in list order, so comparing them with a vector checks the order of the trays
    // as well as which exist.
    std::vector<int> TrayNames() {
        std::vector<int> names;
        ListOfValuesRef trays = List(192);
        for (unsigned i = 0; i < trays.GetNumItems(); ++i)
            names.push_back(trays.GetListOfFeatures(i).GetOptionFeature(F(710)).GetValue().GetValueEnum());
        return names;
    }

    // Members are destroyed in reverse order: first the manager, then the status source, which
    // stops its threads, then the features and the host. The manager is given pointers to all
    // three, so it must stay declared below them.
    statustest::StatusMachine machine;
    StatusHost host;
    std::unique_ptr<StatusFeatures> features;
    ScriptedStatus status;
    std::unique_ptr<DataModelManager> manager;
};

Alert MakeAlert(int severity, const char16_t* text, const char16_t* detail) {
    Alert alert;
    alert.severity = static_cast<tagValueEnum>(severity);
    alert.text = text;
    alert.detail = detail;
    return alert;
}

Tray MakeTray(int tray, int status = 7569) {
    Tray entry;
    entry.tray = static_cast<tagValueEnum>(tray);
    entry.status = static_cast<tagValueEnum>(status);
    entry.mediaType = ValueIds::kMediaType_Stationery;
    // In thousandths of a millimetre as long as unit keeps its default: 215900 by 279400 is 215.9
    // by 279.4 mm, or 8.5 by 11 inches.
    entry.width = 215900;
    entry.length = 279400;
    entry.level = 40;
    return entry;
}

TEST_F(DeviceStatusTest, AFailedFirstDownloadWritesOnlyTheConnectionAndTheNextSuccessWritesEverything) {
    // Scripted before Attach, because Attach already runs the first download.
    status.Script(Failed());
    Attach();
    EXPECT_EQ(Connection(), 8203);
    EXPECT_EQ(List(879).GetNumItems(), 0u);
    EXPECT_EQ(List(192).GetNumItems(), 0u);
    // The alerts and trays have not been written yet, so the failed download must leave the apply
    // pending.
    EXPECT_TRUE(status.IsApplyPending());

    Reading reading;
    reading.alerts = {MakeAlert(9940, u"Door open", u"E-1")};
    reading.trays = {MakeTray(7153)};
    reading.black = 30;
    Refresh(reading);
    EXPECT_EQ(Connection(), 8202);
    ASSERT_EQ(List(879).GetNumItems(), 1u);
    ListOfFeaturesRef alert = List(879).GetListOfFeatures(0);
    EXPECT_EQ(alert.GetOptionFeature(F(883)).GetValue().GetValueEnum(), 9940);
    EXPECT_EQ(Read(alert.GetStringFeature(F(882))), "Door open");
    EXPECT_EQ(Read(alert.GetStringFeature(F(884))), "E-1");
    EXPECT_EQ(TrayNames(), std::vector<int>({7153}));
    EXPECT_FALSE(status.IsApplyPending());

    // A failure keeps what was written and marks the device disconnected.
    Refresh(Failed());
    EXPECT_EQ(Connection(), 8203);
    // The failed download stored nothing, so the alert written before it remains.
    EXPECT_EQ(List(879).GetNumItems(), 1u);
    // The first success after it writes everything again, even unchanged.
    Refresh(reading);
    EXPECT_EQ(Connection(), 8202);
}

TEST_F(DeviceStatusTest, IdenticalDownloadsWriteNothingAndColorantsAreCreatedOnce) {
    Reading reading;
    reading.alerts = {MakeAlert(9942, u"", u"blank")};
    reading.cyan = 50;
    reading.black = 20;
    status.Script(reading);
    Attach();
    ListOfValuesRef colorants = List(887);
    ASSERT_EQ(colorants.GetNumItems(), 2u);  // levels of -1 write no entry
    // Cyan comes first although Update stores black first: the order of the entries is the
    // apply's, not that of the Store calls.
    EXPECT_EQ(colorants.GetListOfFeatures(0).GetOptionFeature(F(889)).GetValue().GetValueEnum(), 9966);
    EXPECT_EQ(Read(colorants.GetListOfFeatures(0).GetIntegerFeature(F(891))), 50);
    EXPECT_EQ(colorants.GetListOfFeatures(1).GetOptionFeature(F(889)).GetValue().GetValueEnum(), 9960);

    // Marks the model: an identical download must not write the connection again.
    manager->GetOptionFeature(Path({421})).SetValue(V(8201));
    Refresh(reading);
    EXPECT_EQ(Connection(), 8201);

    // Changed levels rewrite the alerts but leave the existing colorants.
    reading.cyan = 10;
    reading.magenta = 90;
    Refresh(reading);
    EXPECT_EQ(Connection(), 8202);
    // Cyan fell from 50 to 10 and magenta appeared with 90, yet there are still two entries and
    // cyan still reads 50. A colorant list that has entries is neither updated nor extended.
    ASSERT_EQ(List(887).GetNumItems(), 2u);
    EXPECT_EQ(Read(List(887).GetListOfFeatures(0).GetIntegerFeature(F(891))), 50);
    EXPECT_EQ(Read(List(879).GetListOfFeatures(0).GetStringFeature(F(884))), "blank");
}

TEST_F(DeviceStatusTest, OnlyQuentaAlertsCountTheirDetail) {
    Reading reading;
    reading.alerts = {MakeAlert(9941, u"Toner low", u"W-1")};
    reading.compareDetail = false;
    status.Script(reading);
    Attach();
    manager->GetOptionFeature(Path({421})).SetValue(V(8201));
    reading.alerts[0].detail = u"W-2";
    Refresh(reading);
    EXPECT_EQ(Connection(), 8201);  // not written
    // The same W-2 now counts as a change, which shows that the ignored download left W-1 stored
    // for the comparison.
    reading.compareDetail = true;
    Refresh(reading);
    EXPECT_EQ(Connection(), 8202);
    EXPECT_EQ(Read(List(879).GetListOfFeatures(0).GetStringFeature(F(884))), "W-2");
}

TEST_F(DeviceStatusTest, TraysAreCreatedPrunedAndFilled) {
    Reading reading;
    reading.trays = {MakeTray(7153), MakeTray(7154), MakeTray(7155), MakeTray(7156)};
    status.Script(reading);
    Attach();
    EXPECT_EQ(TrayNames(), std::vector<int>({7153, 7154, 7155, 7156}));

    // Equal counts never delete, even when the names changed.
    reading.trays = {MakeTray(7153), MakeTray(7154), MakeTray(7155), MakeTray(7157, 7561)};
    // The download names 7157 in place of 7156. With four entries on both sides the list keeps
    // 7156, and no item is made for 7157.
    Refresh(reading);
    EXPECT_EQ(TrayNames(), std::vector<int>({7153, 7154, 7155, 7156}));

    // Four to three: the item without a tray entry goes.
    Tray bond = MakeTray(7154, 7564);
    // With no specific type given, the apply has to go by the media name instead.
    bond.mediaType = DataModelIds::VALUE_ANY;
    bond.mediaName = u"Bond";
    bond.level = 12;
    bond.mediaColor = ValueIds::kMediaColor_Goldenrod;
    bond.weight = 90;
    Tray unknownSize = MakeTray(7155);
    // The entry still has its width and length, so only this value can keep the apply from asking
    // for a matching size.
    unknownSize.mediaSize = DataModelIds::VALUE_ANY;
    Tray unitTwo = MakeTray(7153);
    unitTwo.unit = 2;
    unitTwo.mediaColor = static_cast<tagValueEnum>(0);
    reading.trays = {unitTwo, bond, unknownSize};
    // Drops the requests of the two earlier applies, so that the count below belongs to this
    // refresh alone.
    host.asked.clear();
    Refresh(reading);
    EXPECT_EQ(TrayNames(), std::vector<int>({7153, 7154, 7155}));

    ListOfValuesRef trays = List(192);
    ListOfFeaturesRef second = trays.GetListOfFeatures(1);
    // An unspecified type named "Bond" takes the media-type value of that name.
    const ValueId named = manager->GetCapabilitiesManager().GetValueIdForStringValue(F(175), CZString(u"Bond"));
    EXPECT_EQ(second.GetOptionFeature(Path({477, 210, 175})).GetValue(), named);
    EXPECT_EQ(Read(second.GetIntegerFeature(F(195))), 12);
    EXPECT_EQ(second.GetOptionFeature(F(196)).GetValue().GetValueEnum(), 7564);
    EXPECT_EQ(second.GetOptionFeature(Path({210, 174})).GetValue().GetValueEnum(), 6757);
    EXPECT_EQ(Read(second.GetIntegerFeature(Path({210, 179}))), 90);
    // Unknown size: unspecified, the media handler not asked for it.
    EXPECT_EQ(trays.GetListOfFeatures(2).GetOptionFeature(Path({477, 210, 168})).GetValue().GetValueEnum(), 5001);
    // Unit 2 asks with zero dimensions; unit 0 in thousandths of a millimetre.
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0], std::make_pair(0.0, 0.0));
    EXPECT_NEAR(host.asked[1].first, 215900, 1);
    EXPECT_EQ(trays.GetListOfFeatures(0).GetOptionFeature(Path({477, 210, 168})).GetValue(),
              host.Entry(u"iso-a4").GetValueId());
}

TEST_F(DeviceStatusTest, TheStoredJobRoomIsWrittenOnlyWhereTheModelHasIt) {
    Reading reading;
    reading.disk = ValueIds::kZdrvSavedJobDiskAvail_DiskSpaceWarning;
    status.Script(reading);
    Attach(true);
    EXPECT_EQ(manager->GetOptionFeature(Path({274})).GetValue().GetValueEnum(), 8321);
}

TEST_F(DeviceStatusTest, WithoutTheStoredJobFeatureNothingIsWrittenThere) {
    Reading reading;
    reading.disk = ValueIds::kZdrvSavedJobDiskAvail_DiskSpaceWarning;
    status.Script(reading);
    Attach(false);
    EXPECT_FALSE(manager->IsFeatureSupported(Path({274}), false));
    // Reading a feature the model lacks still returns a value, 5001. The support check before it
    // is what shows that the feature is really absent.
    EXPECT_EQ(manager->GetOptionFeature(Path({274})).GetValue().GetValueEnum(), 5001);
}

// Runs its action at the first notification it hears of.
class OnChange : public IObserver {
public:
    explicit OnChange(std::function<void()> action) : m_action(std::move(action)) {}
    void ProcessNotification(const INotification&, unsigned) override {
        // The action is dropped after it has run, so later notifications do nothing. It must not
        // itself cause a notification to this observer, which would run it a second time.
        if (m_action) m_action();
        m_action = nullptr;
    }

private:
    std::function<void()> m_action;
};

TEST_F(DeviceStatusTest, ADownloadDuringTheApplyStaysPending) {
    Reading reading;
    reading.black = 10;
    status.Script(reading);
    Attach();
    reading.black = 20;
    // Created and registered only after Attach, so the first apply cannot trigger it and the store
    // falls into the refresh below.
    OnChange download([&] { status.StoreWhileApplying(); });
    // The apply announces its end before it clears apply pending.
    manager->RegisterObserver(download, EventId(DataModelIds::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE), 26010);
    Refresh(reading);
    // The level stored while the apply ran is still to be written.
    EXPECT_TRUE(status.IsApplyPending());
    // The observer lives on this function's stack and must be unregistered before it goes out of
    // scope.
    manager->UnregisterObserver(download, EventId(DataModelIds::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE), 26010);
    reading.black = 77;
    // The scripted 77 equals the level already stored, so it is the pending state left by the
    // previous refresh that this apply clears.
    Refresh(reading);
    EXPECT_FALSE(status.IsApplyPending());
}

TEST_F(DeviceStatusTest, TheBasicDeviceServiceDocumentIsImportedOnlyWithItsProductValue) {
    // With "ZBDS_SUPPORT" and an empty document the SNMP fields are written.
    Reading reading;
    reading.alerts = {MakeAlert(9941, u"Toner low", u"")};
    status.Script(reading);
    Attach(true, "ZBDS");
    EXPECT_EQ(List(879).GetNumItems(), 1u);
    EXPECT_EQ(Connection(), 8202);

    // A status document of these settings, then the alert removed: the import brings it back.
    ByteBuffer document;
    // Exported while the list still holds "Toner low", so the document carries that alert after
    // the list is emptied.
    manager->GetZcapTranslator(ZcapTranslator::EZCAP_ZSDF)->ExportToBuffer(document, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
    List(879).DeleteAllItems();
    // The download's own alert differs from the one in the document, so the text read below tells
    // which of the two was written.
    reading.alerts = {MakeAlert(9940, u"not written", u"")};
    reading.document.assign(document.begin(), document.end());
    Refresh(reading);
    ASSERT_EQ(List(879).GetNumItems(), 1u);
    EXPECT_EQ(Read(List(879).GetListOfFeatures(0).GetStringFeature(F(882))), "Toner low");
    EXPECT_FALSE(status.IsApplyPending());
}

}  // namespace

}  // namespace device_status_test
