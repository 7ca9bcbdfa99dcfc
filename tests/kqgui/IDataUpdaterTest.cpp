// The value updater over a small data model: what it stores, when it stays
// quiet, the undo transaction of an option change, the media collection a
// member change marks specified, and the wildcard feature.
#include <gtest/gtest.h>

#include <initializer_list>
#include "uicomponent/IDataUpdater.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace {

FeatureIdWithContext Path(std::initializer_list<const char16_t*> names) {
    FeatureIdWithContext path;
    for (const char16_t* name : names) path.PushFeature(FeatureId(CZString(name)));
    return path;
}

DataModelIds::tagValueEnum Value(const char16_t* feature, const char16_t* keyword) {
    return ValueId(FeatureId(CZString(feature)), CZString(keyword)).GetValueEnum();
}

class AnnouncementCounter : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override { ++count; }
    int count = 0;
};

class IDataUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.RecordTransactions();
        services.RegisterObserver(announcements, EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), 1);
    }
    void TearDown() override {
        services.UnregisterObserver(announcements, EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), 1);
    }

    kqcoretest::TestFeatureServices services;
    IDataUpdater updater{services};
    AnnouncementCounter announcements;
};

TEST_F(IDataUpdaterTest, AnOptionChangeIsOneUndoableTransactionAnnouncedOnce) {
    const FeatureIdWithContext sides = Path({u"sides"});
    const auto twoSided = Value(u"sides", u"two-sided-long-edge");
    updater.setOptionValue(sides, twoSided);
    EXPECT_EQ(services.GetOptionFeature(sides).GetValue().GetValueEnum(), twoSided);
    EXPECT_EQ(announcements.count, 1);
    updater.setOptionValue(sides, twoSided);  // already so: nothing
    EXPECT_EQ(announcements.count, 1);
    ASSERT_TRUE(services.CanUndo());
    services.UndoLastTransaction();
    EXPECT_NE(services.GetOptionFeature(sides).GetValue().GetValueEnum(), twoSided);
}

TEST_F(IDataUpdaterTest, AMediaMemberMarksItsCollectionSpecified) {
    const FeatureIdWithContext mediaCol = Path({u"media-col"});
    ASSERT_FALSE(services.GetListOfFeatures(mediaCol).IsSpecified());
    updater.setOptionValue(Path({u"media-col", u"media-type"}), Value(u"media-type", u"transparency"));
    EXPECT_TRUE(services.GetListOfFeatures(mediaCol).IsSpecified());
    EXPECT_EQ(services.GetOptionFeature(Path({u"media-col", u"media-type"})).GetValue().GetValueEnum(),
              Value(u"media-type", u"transparency"));
}

TEST_F(IDataUpdaterTest, TextsAndNumbersAreStoredWhenTheyDifferAndAnnouncedAsAsked) {
    const FeatureIdWithContext name = Path({u"job-name"});
    updater.setStringValue(name, CZString(u"Quarterly report"), false);
    EXPECT_EQ(announcements.count, 0);
    CZString stored;
    ASSERT_TRUE(services.GetStringFeature(name).GetValue(stored));
    EXPECT_EQ(stored, CZString(u"Quarterly report"));
    updater.setStringValue(name, CZString(u"Quarterly report"), true);
    EXPECT_EQ(announcements.count, 0);
    updater.setStringValue(name, CZString(u"Annual report"), true);
    EXPECT_EQ(announcements.count, 1);

    const FeatureIdWithContext copies = Path({u"copies"});
    updater.setIntegerValue(copies, 3);
    updater.setIntegerValue(copies, 3);
    int count = 0;
    ASSERT_TRUE(services.GetIntegerFeature(copies).GetValue(count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(announcements.count, 2);
}

TEST_F(IDataUpdaterTest, TheWildcardFeatureIsLeftAlone) {
    const FeatureIdWithContext none{FeatureId(DataModelIds::FEATURE_ANY)};
    updater.setOptionValue(none, Value(u"sides", u"two-sided-long-edge"));
    updater.setStringValue(none, CZString(u"x"), true);
    updater.setIntegerValue(none, 3);
    EXPECT_EQ(announcements.count, 0);
    EXPECT_FALSE(services.CanUndo());
}

}  // namespace
