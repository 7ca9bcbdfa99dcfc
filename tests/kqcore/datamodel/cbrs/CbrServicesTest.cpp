// The restriction services inside a data model: a document imported during
// population becomes restriction rows that the engine enforces.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "datamodel/cbrs/CbrDataSource.h"
#include "datamodel/cbrs/CbrServices.h"
#include "datamodel/cbrs/CbrTexts.h"
#include "datamodel/cbrs/JobCreationTimes.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "tests/kqcore/datamodel/cbrs/CbrTestSupport.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "utilities/ground/ZelorException.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace cbr_services_test {

using namespace kqcoretest;

namespace {

FeatureIdWithContext Top(int n) { return FeatureIdWithContext(CbrDocument::F(n)); }

// The handed clock's times of day, seconds after local midnight: midnight,
// three in the morning and a minute before midnight.
const int kTimesOfDay[] = {0, 3 * 3600, 23 * 3600 + 59 * 60};

// Today's local date at SECONDS after midnight.
tm At(int seconds) {
    // The date and weekday stay those of today; just the time of day is replaced. 10800 gives
    // 3:00:00 and 86340 gives 23:59:00. The tests on times leave the list of weekdays empty, so
    // their results do not hang on the day they run.
    tm local = CbrServices::LocalNow();
    local.tm_hour = seconds / 3600;
    local.tm_min = seconds / 60 % 60;
    local.tm_sec = seconds % 60;
    return local;
}

// A window of the day that holds NOW: ten minutes either side, cut at the
// day's ends (0 and 86400, both included).
RangeOfInteger Around(int now) {
    // At three in the morning, 10800, this gives 10200 to 11400. At midnight the lower end is cut
    // to 0, giving 0 to 600, and at 86340 the upper end is cut from 86940 to 86400.
    return RangeOfInteger(std::max(0, now - 600), std::min(DayTimePeriods::kEndOfDay, now + 600));
}

// A ten-minute window that starts an hour after NOW, on the next day when
// that is past midnight: it never holds NOW.
RangeOfInteger Later(int now) {
    // At 86340 the sum is 89940, which wraps to 3540, so the window is 3540 to 4140 and lies on
    // the next day. At midnight nothing wraps and it is 3600 to 4200.
    const int from = (now + 3600) % DayTimePeriods::kEndOfDay;
    return RangeOfInteger(from, from + 600);
}

class CbrServicesTest : public ::testing::Test {
protected:
    // Populates a model with colour (color, monochrome) and imports the
    // document with the clock offset while the sources are integrated.
    // The restriction services read the handed clock: NOW seconds after
    // midnight (the computer's clock when NOW is negative).
    std::unique_ptr<DataModelManager> Populate(CbrDocument* doc, int delta = 0, int second = 0) {
        // The manager is given the fixture's strings and host, so the returned pointer must not
        // outlive the fixture.
        std::unique_ptr<DataModelManager> manager(
            new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false, false));
        // The clock has to be set before the population below, because the import happens during
        // it and restrictions are judged against this clock. The lambda holds the time by value,
        // as it is called after this scope has ended.
        if (now >= 0) {
            const tm clock = At(now);
            manager->SetCbrClock([clock] { return clock; });
        }
        std::vector<std::string> log;
        LoggingSource source("colour", log);
        ByteBuffer bytes = doc ? doc->Bytes() : ByteBuffer();
        // Everything is captured by reference. That holds because source, bytes and log live until
        // the population at the end of this method is done.
        source.onIntegrate = [&](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            // The printer's capabilities name the link for user restrictions.
            caps.AddSupportedFeatures(FeatureIdWithContext(),
                                      {CbrDocument::F(FeatureIds::kColorEffectsType), CbrDocument::F(915)}, true);
            caps.SetSupportedValues(Top(FeatureIds::kColorEffectsType),
                                    {CbrDocument::V(ValueIds::kColorEffectsType_Color),
                                     CbrDocument::V(ValueIds::kColorEffectsType_MonochromeGrayscale)},
                                    false);
            // Monochrome is the starting value so that the outcomes can be told apart: a refused
            // change to colour reads back as monochrome, an allowed one as colour.
            integrators.GetDefaultSettings()
                .GetOptionFeature(CbrDocument::F(FeatureIds::kColorEffectsType))
                .SetValue(CbrDocument::V(ValueIds::kColorEffectsType_MonochromeGrayscale));
            if (doc) integrators.ImportCBRs(bytes, delta);
            // second counts the extra imports, so 1 means the same document is imported twice in
            // one population.
            for (int i = 0; i < second; ++i) integrators.ImportCBRs(bytes, delta);
        };
        std::vector<DataSource*> sources = {&source};
        manager->PopulateFromSourceData(sources, true);
        return manager;
    }
    static ValueId Colour(DataModelManager& m) {
        return m.GetOptionFeature(Top(FeatureIds::kColorEffectsType)).GetValue();
    }

    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    RecordingApplicationServices host;
    // Tests that depend on the time set this before they call Populate; the others leave it
    // negative and run on the computer's clock.
    int now = -1;
    // The body of MessagesAndReportJoinValuesTimesAndApplications at now.
    void MessagesAndReportAt();
};

TEST(CbrServicesDeltaTest, RoundsToTheHourNearAWholeHourAndKeepsTheSign) {
    // A delta less than 210 seconds from a whole hour is rounded to it. 3391 is 209 short of 3600
    // and becomes 3600, while 3390 is 210 short and stays; 209 and 210 show the same edge above
    // zero. Negative deltas round in the same way, -7300 to -7200. The two extremes are 848 and
    // 847 seconds past a whole hour and come back unchanged; INT32_MIN has no positive counterpart
    // in an int, so a plain negation would overflow.
    const std::pair<int, int> cases[] = {{3590, 3600}, {3391, 3600}, {3390, 3390}, {209, 0},
                                         {210, 210},   {-7300, -7200}, {0, 0},    {-3590, -3600},
                                         {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}};
    for (const auto& c : cases) EXPECT_EQ(c.second, CbrServices::GetRoundedDeviceTimeDelta(c.first)) << c.first;
}

TEST_F(CbrServicesTest, TheServicesJudgeAtTheHandedClock) {
    now = 3 * 3600;
    CbrDocument doc;
    doc.User(0, u"ann").Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    std::unique_ptr<DataModelManager> manager = Populate(&doc);
    // Three o'clock sharp can be told from the computer's clock by its minutes and seconds too,
    // which shows that the services took the handed one.
    const tm& created = manager->GetCbrServices().GetCreationTime();
    EXPECT_EQ(3, created.tm_hour);
    EXPECT_EQ(0, created.tm_min);
    EXPECT_EQ(0, created.tm_sec);
}

TEST_F(CbrServicesTest, ColourForbiddenInTheWindowAroundNowIsRefusedWithItsMessage) {
    for (int time : kTimesOfDay) {
        SCOPED_TRACE(time);
        // Set before the document is written, since both the window and the clock given to the
        // model are derived from it.
        now = time;
        CbrDocument doc;
        doc.User(0, u"ann")
            .Times(0, 0, {}, {Around(now)})
            .Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
        doc.Link(u"http://printer.invalid/restrictions");
        std::unique_ptr<DataModelManager> manager = Populate(&doc);
        CbrServices& services = manager->GetCbrServices();
        // Stops the test here if the list is empty, because asking for instance 0 would then
        // throw.
        ASSERT_EQ(1u, services.GetCbrList().GetNumberOfInstances());
        EXPECT_TRUE(services.GetCbrList().GetCbrInstance(0).IsActive());

        // A forbidden value is not reported by an exception. The refusal shows when the setting is
        // read back and is still monochrome.
        manager->GetOptionFeature(Top(FeatureIds::kColorEffectsType))
            .SetValue(CbrDocument::V(ValueIds::kColorEffectsType_Color));
        EXPECT_EQ(ValueIds::kColorEffectsType_MonochromeGrayscale, Colour(*manager).GetValueEnum())
            << "colour is restricted now";

        // The request is the list's own instance, wrapped without ownership because the list keeps
        // it. The cast is needed as the list hands out const references while a request pointer is
        // not const.
        std::vector<SharedPtr<IConstraintMsgRequest>> requests = {SharedPtr<IConstraintMsgRequest>(
            const_cast<CbrInstance*>(&services.GetCbrList().GetCbrInstance(0)), false)};
        // The message is the lead text, a space and the value's name, then the times on a line of
        // their own. The times come from the instance's context, so the test checks how the parts
        // are joined and not how the times are worded.
        CZString expected = strings.LoadStringW(CbrTexts::kValuesLead);
        expected += u" ";
        expected += strings.GetStringForValue(ValueIds::kColorEffectsType_Color);
        expected += u"\r\n";
        JobCreationTimes times = services.GetCbrList().GetCbrInstance(0).GetContext().GetJobCreationTimes();
        expected += times.GetDescription(strings);
        EXPECT_EQ(expected, services.GenerateMessage(requests));

        CZString link;
        // 915 is the string feature in which the document's link ends up.
        manager->GetStringFeature(Top(915)).GetValue(link);
        EXPECT_EQ(CZString(u"http://printer.invalid/restrictions"), link);
    }
}

TEST_F(CbrServicesTest, ColourPassesWhenTheWindowOrTheDeviceClockMovesItAway) {
    for (int time : kTimesOfDay) {
        now = time;
        struct Case {
            RangeOfInteger window;
            int delta;
        } cases[] = {{Later(now), 0}, {Around(now), 7200}, {Around(now), -7200}};
        // The first case moves the window away from now, the other two move the device's clock.
        // The window reaches 600 seconds to either side, so two hours leave it in both directions,
        // also across midnight: two hours before midnight is 79200, far from 0 to 600. 7200 is a
        // whole number of hours, so rounding the delta does not change it.
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "at " << time << " with the device clock off by " << c.delta);
            CbrDocument doc;
            doc.User(0, u"ann")
                .Times(0, 0, {}, {c.window})
                .Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
            std::unique_ptr<DataModelManager> manager = Populate(&doc, c.delta);
            // A restriction that is not active now is still kept in the list; it just does not
            // hold the setting back.
            ASSERT_EQ(1u, manager->GetCbrServices().GetCbrList().GetNumberOfInstances());
            EXPECT_FALSE(manager->GetCbrServices().GetCbrList().GetCbrInstance(0).IsActive());
            manager->GetOptionFeature(Top(FeatureIds::kColorEffectsType))
                .SetValue(CbrDocument::V(ValueIds::kColorEffectsType_Color));
            EXPECT_EQ(ValueIds::kColorEffectsType_Color, Colour(*manager).GetValueEnum());
        }
    }
}

TEST_F(CbrServicesTest, ASecondImportKeepsTheRowsRequestsAlive) {
    CbrDocument doc;
    doc.User(0, u"ann").Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    // The last argument asks for one more import, so the document is read twice before the colour
    // is changed.
    std::unique_ptr<DataModelManager> manager = Populate(&doc, 0, 1);
    manager->GetOptionFeature(Top(FeatureIds::kColorEffectsType))
        .SetValue(CbrDocument::V(ValueIds::kColorEffectsType_Color));
    // Changing the colour makes the engine work with the rows, so this also covers requests that
    // point into the list of the first import.
    EXPECT_EQ(ValueIds::kColorEffectsType_MonochromeGrayscale, Colour(*manager).GetValueEnum());
    // A second import replaces the list and does not add to it, which would give 2.
    EXPECT_EQ(1u, manager->GetCbrServices().GetCbrList().GetNumberOfInstances());
}

TEST_F(CbrServicesTest, PublicAndPrivateSavingUnderEqualContextsBecomePersonalSavedPrint) {
    // Both items restrict the same value of 63, one for public and one for private saving. For one
    // user they merge into a single restriction of the job type to personal saved print. With
    // different users the contexts differ, and merging would apply each restriction to the wrong
    // person, so both stay.
    for (bool sameUser : {true, false}) {
        CbrDocument doc;
        doc.User(0, u"ann").Values(0, 63, {5531}).Values(0, FeatureIds::kSaveContext, {ValueIds::kSaveContext_Public});
        doc.User(1, sameUser ? u"ann" : u"bob")
            .Values(1, 63, {5531})
            .Values(1, FeatureIds::kSaveContext, {ValueIds::kSaveContext_Private});
        std::unique_ptr<DataModelManager> manager = Populate(&doc);
        const CbrList& list = manager->GetCbrServices().GetCbrList();
        if (sameUser) {
            ASSERT_EQ(1u, list.GetNumberOfInstances());
            EXPECT_EQ(FeatureIds::kZdrvJobType, list.GetCbrInstance(0).GetTargetFeature().GetFeatureEnum());
            std::vector<ValueId> values;
            // The merged instance has to restrict that one value alone, with nothing left over
            // from the two items it came from.
            list.GetCbrInstance(0).GetRestrictedValues(values);
            ASSERT_EQ(1u, values.size());
            EXPECT_EQ(ValueIds::kZdrvJobType_PersonalSavedPrint, values[0].GetValueEnum());
        } else {
            EXPECT_EQ(2u, list.GetNumberOfInstances());
        }
    }
}

TEST_F(CbrServicesTest, BadItemsAreDroppedInOrderAndTheLinkIsUnspecifiedWhenAbsent) {
    CbrDocument doc;
    doc.User(0, u"ann").Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    doc.Values(1, FeatureIds::kColorEffectsType,
               {ValueIds::kColorEffectsType_MonochromeGrayscale});  // its context names nothing
    // Follows the bad item on purpose: dropping item 1 must not end the import, and item 2 moves
    // up to index 1.
    doc.User(2, u"cid").Values(2, 46, {5420});
    std::unique_ptr<DataModelManager> manager = Populate(&doc);
    const CbrList& list = manager->GetCbrServices().GetCbrList();
    ASSERT_EQ(2u, list.GetNumberOfInstances());
    EXPECT_EQ(FeatureIds::kColorEffectsType, list.GetCbrInstance(0).GetTargetFeature().GetFeatureEnum());
    EXPECT_EQ(46, list.GetCbrInstance(1).GetTargetFeature().GetFeatureEnum());
    // The document has no link, and the feature is then left unspecified instead of being set to
    // an empty text.
    EXPECT_FALSE(manager->GetStringFeature(Top(915)).IsSpecified());
}

TEST_F(CbrServicesTest, ADocumentOverTheBoundsIsRefusedWholeAndTheListStays) {
    CbrDocument doc;
    doc.User(0, u"ann").Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    // A valid import comes first, so that there is a list for the refused one to leave alone.
    std::unique_ptr<DataModelManager> manager = Populate(&doc);
    CbrDocument hostile;
    hostile.User(0, u"ann").Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    std::vector<RangeOfInteger> many;
    // The windows are 0 to 5, 10 to 15 and so on up to 990 to 995. They lie within the day and do
    // not touch, so it is their number that breaks the bound and not a single bad period.
    for (int i = 0; i < 100; ++i) many.emplace_back(i * 10, i * 10 + 5);
    hostile.Times(0, 0, {ValueIds::kDaysOfWeek_Monday}, many);
    // The refusal leaves the import as an exception, so a caller has to be ready for it.
    EXPECT_THROW(manager->GetCbrServices().ImportCbrXmlData(hostile.Bytes(), 0), ZelorException);
    // The failed import has neither emptied the list nor added to it.
    EXPECT_EQ(1u, manager->GetCbrServices().GetCbrList().GetNumberOfInstances());
}

// Builds one line of a message as the services do: the lead text, a space, then the names with a
// comma and a space between them. Names a and b after a lead L give "L a, b".
CZString Lead(ProductStringLoader& strings, unsigned text, std::initializer_list<CZString> names) {
    CZString out = strings.LoadStringW(text);
    out += u" ";
    bool first = true;
    for (const CZString& n : names) {
        if (!first) out += u", ";
        out += n;
        first = false;
    }
    return out;
}

TEST_F(CbrServicesTest, MessagesAndReportJoinValuesTimesAndApplications) {
    for (int time : kTimesOfDay) {
        SCOPED_TRACE(time);
        // Read by MessagesAndReportAt, which derives its windows and the model's clock from it.
        now = time;
        MessagesAndReportAt();
    }
}

void CbrServicesTest::MessagesAndReportAt() {
    CbrDocument doc;
    // 0: colour for a user; 1: colour in a window around now for the unknown
    // application; 2: the same values in a later window.
    doc.User(0, u"ann").Values(0, 46, {5421});
    // This item is limited by both a time window and an application, so its message needs all
    // three parts: values, times and applications.
    doc.Times(1, 0, {}, {Around(now)}).Applications(1, 612, {ValueIds::kApplications_UnknownApplication});
    doc.Values(1, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    doc.Times(2, 0, {}, {Later(now)}).Values(2, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    std::unique_ptr<DataModelManager> manager = Populate(&doc);
    CbrServices& services = manager->GetCbrServices();
    const CbrList& list = services.GetCbrList();
    ASSERT_EQ(3u, list.GetNumberOfInstances());
    // Wraps one instance of the list as a list of requests, without taking ownership. The result
    // must be used while services and its list are unchanged.
    auto request = [&](unsigned i) {
        return std::vector<SharedPtr<IConstraintMsgRequest>>{
            SharedPtr<IConstraintMsgRequest>(const_cast<CbrInstance*>(&list.GetCbrInstance(i)), false)};
    };

    // Item 0 restricts a value of 46 and names just a user, so its message is the values line
    // alone, with nothing about times or applications.
    EXPECT_EQ(Lead(strings, CbrTexts::kValuesLead, {strings.GetStringForValue(5421)}), services.GenerateMessage(request(0)));

    // Items 1 and 2 restrict the same values, so the message for item 1 also has to name the times
    // of item 2; otherwise a user would wait for the end of the first window and be refused again
    // in the second. At 10800 the two are 10200 to 11400 and 14400 to 15000.
    JobCreationTimes both = list.GetCbrInstance(1).GetContext().GetJobCreationTimes();
    both.Merge(list.GetCbrInstance(2).GetContext().GetJobCreationTimes());
    CZString expected =
        Lead(strings, CbrTexts::kValuesLead, {strings.GetStringForValue(ValueIds::kColorEffectsType_Color)});
    expected += u"\r\n";
    expected += both.GetDescription(strings);
    expected += u"\r\n";
    expected += Lead(strings, CbrTexts::kAppsLead, {CZString(u"unknown-application")});
    EXPECT_EQ(expected, services.GenerateMessage(request(1))) << "widened to the second window";

    // The report: one entry per display name of the restricted features.
    CbrDocument colourOnly;
    // The same two colour items without the one for 46, so the report has a single entry. The
    // windows are unchanged, which is why both can be used again for the expected text.
    colourOnly.Times(0, 0, {}, {Around(now)}).Applications(0, 612, {ValueIds::kApplications_UnknownApplication});
    colourOnly.Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    colourOnly.Times(1, 0, {}, {Later(now)})
        .Values(1, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    std::unique_ptr<DataModelManager> reporting = Populate(&colourOnly);
    std::vector<std::pair<CZString, CZString>> report;
    reporting->GetCbrServices().GetCbrReportForUi(report);
    ASSERT_EQ(1u, report.size());
    EXPECT_EQ(strings.GetStringForFeature(FeatureIds::kColorEffectsType), report[0].first);
    CZString reported =
        Lead(strings, CbrTexts::kValuesLead, {strings.GetStringForValue(ValueIds::kColorEffectsType_Color)});
    reported += u"\r\n";
    reported += both.GetDescription(strings);
    // The report has a different break before the applications than the message above, which uses
    // a plain carriage return and line feed. The comparison is exact, so the two must not be
    // evened out.
    reported += u"\r\r\n";
    reported += Lead(strings, CbrTexts::kAppsLead, {CZString(u"unknown-application")});
    EXPECT_EQ(reported, report[0].second);
}

TEST_F(CbrServicesTest, ExemptApplicationsUnderAnotherRestrictionAreNotNamed) {
    for (bool alsoUnder : {true, false}) {
        CbrDocument doc;
        // 613 is the all-but list: colour is restricted for every application except this one.
        doc.Applications(0, 613, {ValueIds::kApplications_Printui})
            .Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
        // The second item restricts colour for that same application by name. It is then no longer
        // exempt, and a report that still named it as an exception would mislead, so just the
        // values line is expected.
        if (alsoUnder)
            doc.Applications(1, 612, {ValueIds::kApplications_Explorer, ValueIds::kApplications_Printui})
                .Values(1, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
        std::unique_ptr<DataModelManager> manager = Populate(&doc);
        std::vector<std::pair<CZString, CZString>> report;
        manager->GetCbrServices().GetCbrReportForUi(report);
        ASSERT_EQ(1u, report.size());
        CZString expected =
            Lead(strings, CbrTexts::kValuesLead, {strings.GetStringForValue(ValueIds::kColorEffectsType_Color)});
        if (!alsoUnder) {
            expected += u"\r\n";
            // Without the second item the exception holds and gets its own line.
            expected += Lead(strings, CbrTexts::kAppsAllButLead, {CZString(u"printui")});
        }
        EXPECT_EQ(expected, report[0].second) << alsoUnder;
    }
    std::unique_ptr<DataModelManager> empty = Populate(nullptr);
    // The report starts with one entry, so that the check below shows it is cleared when there are
    // no restrictions.
    std::vector<std::pair<CZString, CZString>> report(1);
    empty->GetCbrServices().GetCbrReportForUi(report);
    EXPECT_TRUE(report.empty());
}

TEST_F(CbrServicesTest, TheDataSourceKeepsTheSwitchesTrueAndWritesTheLinkOnlyOnceServicesAreKnown) {
    // This source has not been integrated into a model. It answers with the unknown application
    // and keeps the link to itself, as there is no feature to write it to yet.
    CbrDataSource alone;
    EXPECT_EQ(ValueIds::kApplications_UnknownApplication, alone.GetCurrentApplication().GetValueEnum())
        << "before integration";
    alone.SetUserRestrictionsWebLink(CZString(u"http://printer.invalid/a"), true);
    EXPECT_EQ(CZString(u"http://printer.invalid/a"), alone.GetUserRestrictionsWebLink()) << "only stored";

    // No document is imported, so the values read next come from the model's own setup.
    std::unique_ptr<DataModelManager> manager = Populate(nullptr);
    for (int flag : {625, 626}) {
        // Starts as false so that a read which writes nothing fails the check.
        bool value = false;
        manager->GetBooleanFeature(Top(flag)).GetValue(value);
        EXPECT_TRUE(value) << flag;
    }
    EXPECT_EQ(8745, manager->GetOptionFeature(Top(619)).GetValue().GetValueEnum());
    // The starting point for the import below: the link has not been written yet.
    EXPECT_FALSE(manager->GetStringFeature(Top(915)).IsSpecified());

    CbrDocument doc;
    doc.User(0, u"ann")
        .Values(0, FeatureIds::kColorEffectsType,
                {ValueIds::kColorEffectsType_Color, ValueIds::kColorEffectsType_MonochromeGrayscale})
        .Link(u"http://printer.invalid/b");
    // Runs directly on the services after the population is over. The link therefore has to reach
    // feature 915 without another round of integration.
    manager->GetCbrServices().ImportCbrXmlData(doc.Bytes(), 0);
    CZString link;
    manager->GetStringFeature(Top(915)).GetValue(link);
    EXPECT_EQ(CZString(u"http://printer.invalid/b"), link) << "written at once once the services are known";
    EXPECT_TRUE(manager->GetStringFeature(Top(915)).IsSpecified());
}

}  // namespace

}  // namespace cbr_services_test
