// The value updater over a small data model: which setter stores and
// announces when (transactions opened and announcements counted), the undo
// transaction of an option change, the media collection a member change
// marks specified, the wildcard feature, and a change that fails half-way.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace i_data_updater_test {

namespace {

using namespace DataModelIds;

FeatureIdWithContext Path(std::initializer_list<const char16_t*> names) {
    FeatureIdWithContext path;
    for (const char16_t* name : names) path.PushFeature(FeatureId(CZString(name)));
    return path;
}

tagValueEnum Value(const char16_t* feature, const char16_t* keyword) {
    return ValueId(FeatureId(CZString(feature)), CZString(keyword)).GetValueEnum();
}

ByteBuffer Bytes(const char* text) {
    ByteBuffer bytes;
    for (const char* c = text; *c != '\0'; ++c) bytes.push_back(static_cast<unsigned char>(*c));
    return bytes;
}

class Counter : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override { ++count; }
    int count = 0;
};

// The test data model, counting the transactions opened.
class CountingServices : public kqcoretest::TestFeatureServices {
public:
    CountingServices() { RecordTransactions(); }
    std::unique_ptr<TransactionRef> GetOpenTransactionRef() override {
        ++opened;
        return TestFeatureServices::GetOpenTransactionRef();
    }
    Settings& Defaults() { return GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_STANDARD); }
    int opened = 0;
};

// A data model with an updater over it, counting its announcements.
struct Model {
    Model() { services.RegisterObserver(announcements, EventId(EVENT_USER_CHANGED_DATA_MODEL), 1); }
    ~Model() { services.UnregisterObserver(announcements, EventId(EVENT_USER_CHANGED_DATA_MODEL), 1); }
    bool Specified(const FeatureIdWithContext& path) { return services.GetFeature(path)->IsSpecified(); }

    CountingServices services;
    IDataUpdater updater{services};
    Counter announcements;
};

const FeatureIdWithContext kSides = Path({u"sides"});
const FeatureIdWithContext kCopies = Path({u"copies"});
const FeatureIdWithContext kJobName = Path({u"job-name"});
const FeatureIdWithContext kSecureSaved = Path({u"zdrv-secure-saved-job"});
const FeatureIdWithContext kShift = Path({u"x-side1-image-shift"});
const FeatureIdWithContext kPages = Path({u"page-ranges"});
const FeatureIdWithContext kPassword = Path({u"job-password"});
const Dimension kShiftDefault(5.0, Dimension::MILLIMETERS);

TEST(IDataUpdaterTest, EachSetterStoresAndAnnouncesOnlyWhatChanged) {
    const struct {
        const char* name;
        std::function<void(Model&)> seed;
        std::function<void(IDataUpdater&)> act;
        FeatureIdWithContext feature;
        int opened;  // transactions, the stores' own included
        int announced;
        bool specified;  // a value is stored afterwards
    } cases[] = {
        {"the option value already shown",
         [](Model& m) { m.services.GetOptionFeature(kSides).SetValue(ValueId(Value(u"sides", u"one-sided"))); },
         [](IDataUpdater& u) { u.setOptionValue(kSides, Value(u"sides", u"one-sided")); }, kSides, 0, 0, true},
        {"an option at its default with nothing stored: the choice is stored",
         [](Model& m) { m.services.Defaults().SetOptionValue(kSides, ValueId(Value(u"sides", u"one-sided")), true); },
         [](IDataUpdater& u) { u.setOptionValue(kSides, Value(u"sides", u"one-sided")); }, kSides, 2, 1, true},
        {"a new option value: the updater's transaction and the store's inside it", nullptr,
         [](IDataUpdater& u) { u.setOptionValue(kSides, Value(u"sides", u"two-sided-long-edge")); }, kSides, 2, 1,
         true},
        {"an integer at its default with nothing stored", [](Model& m) { m.services.Defaults().SetIntegerValue(kCopies, 1); },
         [](IDataUpdater& u) { u.setIntegerValue(kCopies, 1); }, kCopies, 1, 1, true},
        {"the integer stored already", [](Model& m) { m.services.GetIntegerFeature(kCopies).SetValue(4); },
         [](IDataUpdater& u) { u.setIntegerValue(kCopies, 4); }, kCopies, 0, 0, true},
        {"a string at its default with nothing stored", nullptr,
         [](IDataUpdater& u) { u.setStringValue(kJobName, CZString(), true); }, kJobName, 1, 1, true},
        {"the string stored already", [](Model& m) { m.services.GetStringFeature(kJobName).SetValue(CZString(u"A")); },
         [](IDataUpdater& u) { u.setStringValue(kJobName, CZString(u"A"), true); }, kJobName, 0, 0, true},
        {"a string stored without announcement", nullptr,
         [](IDataUpdater& u) { u.setStringValue(kJobName, CZString(u"Report"), false); }, kJobName, 1, 0, true},
        {"false over a false default with nothing stored", nullptr,
         [](IDataUpdater& u) { u.setBooleanValue(kSecureSaved, false); }, kSecureSaved, 0, 0, false},
        {"true over a false default with nothing stored", nullptr,
         [](IDataUpdater& u) { u.setBooleanValue(kSecureSaved, true); }, kSecureSaved, 1, 1, true},
        {"true over a true default with nothing stored",
         [](Model& m) { m.services.Defaults().SetBooleanValue(kSecureSaved, true); },
         [](IDataUpdater& u) { u.setBooleanValue(kSecureSaved, true); }, kSecureSaved, 1, 1, true},
        {"false over a stored true", [](Model& m) { m.services.GetBooleanFeature(kSecureSaved).SetValue(true); },
         [](IDataUpdater& u) { u.setBooleanValue(kSecureSaved, false); }, kSecureSaved, 1, 1, true},
        {"a dimension equal to the default in other units",
         [](Model& m) { m.services.Defaults().SetDimensionValue(kShift, kShiftDefault); },
         [](IDataUpdater& u) { u.setDimensionValue(kShift, Dimension(500.0, Dimension::HUNDREDTHS_OF_MILLIMETERS)); },
         kShift, 0, 0, false},
        {"a dimension other than the default",
         [](Model& m) { m.services.Defaults().SetDimensionValue(kShift, kShiftDefault); },
         [](IDataUpdater& u) { u.setDimensionValue(kShift, Dimension(6.0, Dimension::MILLIMETERS)); }, kShift, 1, 1,
         true},
        {"a range equal to the default", [](Model& m) { m.services.Defaults().SetRangeOfIntegerValue(kPages, 1, 5); },
         [](IDataUpdater& u) { u.setRangeValue(kPages, 1, 5); }, kPages, 0, 0, false},
        {"a range with its second bound changed",
         [](Model& m) { m.services.Defaults().SetRangeOfIntegerValue(kPages, 1, 5); },
         [](IDataUpdater& u) { u.setRangeValue(kPages, 1, 6); }, kPages, 1, 1, true},
        {"the bytes stored already", [](Model& m) { m.services.GetBytesFeature(kPassword).SetValue(Bytes("1234")); },
         [](IDataUpdater& u) { u.setBytesValue(kPassword, Bytes("1234")); }, kPassword, 1, 1, true},
        {"the name stored already",
         [](Model& m) { m.services.GetOptionFeature(kSides).SetValue(ValueId(Value(u"sides", u"one-sided"))); },
         [](IDataUpdater& u) { u.setOptionValueByName(kSides, CZString(u"one-sided")); }, kSides, 1, 1, true},
        {"an integer changed by the caller", nullptr, [](IDataUpdater& u) { u.notifyIntegerChange(kCopies); },
         kCopies, 0, 1, false},
        {"a boolean changed by the caller", nullptr, [](IDataUpdater& u) { u.notifyBooleanChange(kSecureSaved); },
         kSecureSaved, 0, 1, false},
        {"a change without a feature", nullptr, [](IDataUpdater& u) { u.notifyChange(); }, kCopies, 0, 1, false},
    };
    for (const auto& c : cases) {
        Model model;
        if (c.seed) c.seed(model);
        model.services.opened = 0;
        c.act(model.updater);
        EXPECT_EQ(model.services.opened, c.opened) << c.name;
        EXPECT_EQ(model.announcements.count, c.announced) << c.name;
        EXPECT_EQ(model.Specified(c.feature), c.specified) << c.name;
    }
}

TEST(IDataUpdaterTest, StoredValuesAreTheOnesGiven) {
    Model model;
    model.updater.setOptionValueByName(kSides, CZString(u"two-sided-short-edge"));
    model.updater.setRangeValue(kPages, 3, 9);
    model.updater.setBytesValue(kPassword, Bytes("5678"));
    model.updater.setDimensionValue(kShift, kShiftDefault);
    EXPECT_EQ(model.services.GetOptionFeature(kSides).GetValue().GetValueEnum(),
              Value(u"sides", u"two-sided-short-edge"));
    int lower = 0, upper = 0;
    ASSERT_TRUE(model.services.GetRangeFeature(kPages).GetValue(lower, upper));
    EXPECT_EQ(lower, 3);
    EXPECT_EQ(upper, 9);
    ByteBuffer bytes;
    ASSERT_TRUE(model.services.GetBytesFeature(kPassword).GetValue(bytes));
    EXPECT_EQ(bytes, Bytes("5678"));
    Dimension shift;
    ASSERT_TRUE(model.services.GetDimensionFeature(kShift).GetValue(shift));
    EXPECT_EQ(shift, kShiftDefault);
}

TEST(IDataUpdaterTest, AMemberChangeMarksTheEnclosingMediaCollectionInTheSameUndoStep) {
    const FeatureIdWithContext jobMedia = Path({u"media-col"});
    const FeatureIdWithContext coverMedia = Path({u"cover-front", u"media-col"});
    const struct {
        const char* name;
        FeatureIdWithContext path;
    } collections[] = {{"job", jobMedia},
                       {"inside the effective collection", Path({u"zdrv-effective-col", u"media-col"})},
                       {"cover", coverMedia}};
    const struct {
        const char* name;
        FeatureIdWithContext member;
        FeatureIdWithContext marked;
    } cases[] = {
        {"the job's media", Path({u"media-col", u"media-type"}), jobMedia},
        {"the effective collection's media", Path({u"zdrv-effective-col", u"media-col", u"media-type"}), jobMedia},
        {"a cover's media", Path({u"cover-front", u"media-col", u"media-type"}), coverMedia},
    };
    const auto stationery = Value(u"media-type", u"stationery");
    const auto transparency = Value(u"media-type", u"transparency");
    for (const auto& c : cases) {
        Model model;
        // Every collection exists, holding a value, and is unspecified.
        for (const auto& media : collections) {
            FeatureIdWithContext type(media.path);
            type.PushFeature(FeatureId(CZString(u"media-type")));
            model.services.GetOptionFeature(type).SetValue(ValueId(stationery));
            model.services.GetListOfFeatures(media.path).SetIsSpecified(false);
        }
        model.updater.setOptionValue(c.member, transparency);
        for (const auto& media : collections) {
            EXPECT_EQ(model.services.GetListOfFeatures(media.path).IsSpecified(), media.path == c.marked)
                << c.name << ": " << media.name;
        }
        EXPECT_EQ(model.announcements.count, 1) << c.name;
        // One undo step takes back the value and the mark.
        ASSERT_TRUE(model.services.CanUndo()) << c.name;
        model.services.UndoLastTransaction();
        EXPECT_FALSE(model.services.GetListOfFeatures(c.marked).IsSpecified()) << c.name;
        EXPECT_FALSE(model.services.GetOptionFeature(c.member).IsSpecified()) << c.name;
    }
}

TEST(IDataUpdaterTest, TheWildcardFeatureIsLeftAlone) {
    Model model;
    const FeatureIdWithContext none{FeatureId(FEATURE_ANY)};
    model.updater.setOptionValue(none, Value(u"sides", u"two-sided-long-edge"));
    model.updater.setOptionValueByName(none, CZString(u"two-sided-long-edge"));
    model.updater.setStringValue(none, CZString(u"x"), true);
    model.updater.setIntegerValue(none, 3);
    model.updater.setBytesValue(none, Bytes("1"));
    model.updater.notifyIntegerChange(none);
    model.updater.setDimensionValue(none, kShiftDefault);
    model.updater.setRangeValue(none, 1, 2);
    model.updater.setBooleanValue(none, true);
    model.updater.notifyBooleanChange(none);
    EXPECT_EQ(model.announcements.count, 0);
    EXPECT_EQ(model.services.opened, 0);
    EXPECT_FALSE(model.services.CanUndo());
}

// ---- A change that fails half-way ----

struct StoreRefused : std::runtime_error {
    StoreRefused() : std::runtime_error("refused") {}
};

// Refuses every change of the feature it watches, as it is stored.
class RefusingObserver : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override { throw StoreRefused(); }
};

// A container whose announcement fails.
class FailingAnnouncer : public IDataUpdater {
public:
    using IDataUpdater::IDataUpdater;
    void notifyUserChange() override { throw StoreRefused(); }
};

TEST(IDataUpdaterTest, AFailedOptionChangeIsTakenBackLeavesNothingOpenAndItsErrorReachesTheCaller) {
    const FeatureIdWithContext member = Path({u"media-col", u"media-type"});
    for (const bool storeFails : {true, false}) {
        const char* where = storeFails ? "the store" : "the announcement";
        Model model;
        OptionFeatureRef type = model.services.GetOptionFeature(member);
        RefusingObserver refusing;
        if (storeFails) type.RegisterObserver(refusing, SettingsInstanceId(SETTINGS_CURRENT), 0);
        FailingAnnouncer failingAnnouncer(model.services);
        IDataUpdater& updater = storeFails ? model.updater : failingAnnouncer;

        EXPECT_THROW(updater.setOptionValue(member, Value(u"media-type", u"transparency")), StoreRefused) << where;
        if (storeFails) type.UnregisterObserver(refusing, SettingsInstanceId(SETTINGS_CURRENT), 0);
        EXPECT_FALSE(type.IsSpecified()) << where;
        EXPECT_FALSE(model.services.GetListOfFeatures(Path({u"media-col"})).IsSpecified()) << where;

        // Notifications flow again at once, and the next change is an undo
        // step of its own.
        Counter copiesChanges;
        IntegerFeatureRef copies = model.services.GetIntegerFeature(kCopies);
        copies.RegisterObserver(copiesChanges, SettingsInstanceId(SETTINGS_CURRENT), 1);
        copies.SetValue(3);
        EXPECT_EQ(copiesChanges.count, 1) << where;
        copies.UnregisterObserver(copiesChanges, SettingsInstanceId(SETTINGS_CURRENT), 1);
        ASSERT_TRUE(model.services.CanUndo()) << where;
        model.services.UndoLastTransaction();
        EXPECT_FALSE(copies.IsSpecified()) << where;
        EXPECT_FALSE(type.IsSpecified()) << where;
    }
}

}  // namespace

}  // namespace i_data_updater_test
