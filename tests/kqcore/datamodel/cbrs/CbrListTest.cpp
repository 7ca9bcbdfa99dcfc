// Restrictions read from the restriction settings: the rules, the contexts,
// the list and the rows they give the engine.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include "constraintengine/rules/conditions/ComplexConditionOptions.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/cbrs/CbrConstraintServices.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/cbrs/CbrDataSource.h"
#include "datamodel/cbrs/CbrList.h"
#include "datamodel/cbrs/CbrServices.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "tests/kqcore/datamodel/cbrs/CbrTestSupport.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "tests/kqcore/TestEngineHost.h"
#include "utilities/ground/ZelorException.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace cbr_list_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

// An application number used by the context cases both in the document's lists and as the running
// application.
enum : int {
    kWord = 9999,
};

FeatureId F(int n) { return CbrDocument::F(n); }
ValueId V(int n) { return CbrDocument::V(n); }

// Gives the clock the contexts are judged by: tm_wday 1 is Monday, and 43200 becomes 12:00.
// Seconds below a full minute are dropped and the date fields stay zero, so the cases may depend
// on weekday, hour and minute alone.
tm Monday(int seconds) {
    tm t{};
    t.tm_wday = 1;
    t.tm_hour = seconds / 3600;
    t.tm_min = seconds / 60 % 60;
    return t;
}

// "feature:values" per restriction, '!' before the permitted form.
std::string Describe(const CbrRestrictionList& list) {
    // A restriction of 115 to 5970 that falls back to 5971 reads "115:5970,<5971". Each value is
    // followed by a comma, the last one too, so the expected strings end in a comma when there is
    // no fall-back. The rollback pointer is null in that case.
    std::string out;
    for (unsigned i = 0; i < list.GetNumberOfRestrictions(); ++i) {
        const CbrRestriction& r = list.GetCbrRestriction(i);
        if (!out.empty()) out += " ";
        out += (r.IsRestricted() ? "" : "!") + std::to_string(r.GetFeatureId().GetFeatureEnum()) + ":";
        for (const ValueId& v : r.GetRestrictionValues()) out += std::to_string(v.GetValueEnum()) + ",";
        if (const ValueId* back = r.GetRollbackValueId()) out += "<" + std::to_string(back->GetValueEnum());
    }
    return out;
}

// An item that yields no restrictions gives a null list. It is turned into the word "null" so that
// dropped items fit the same table of expected strings as the others.
std::string Rules(CbrDocument& doc) {
    SharedPtr<CbrRestrictionList> list = CbrRestrictionList::CreateFromSettings(CbrDocument::ItemPath(0), doc.GetSettings());
    return list.Get() ? Describe(*list) : "null";
}

// Builds the context of item 0, by default for noon on Monday and the unknown application. The
// result may be null, which callers have to test before they use it.
SharedPtr<CbrContext> Context(CbrDocument& doc, int now = 43200,
                              int application = ValueIds::kApplications_UnknownApplication) {
    return CbrContext::CreateFromSettings(CbrDocument::ItemPath(0), doc.GetSettings(), 0, V(application), Monday(now));
}

// A model whose engine collects the rows; observers and events from it.
class CbrRowsTest : public ::testing::Test {
protected:
    // The observer is registered before any rows are added, because adding them is what raises the
    // event that the tests count.
    CbrRowsTest() {
        manager.reset(new DataModelManager(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false, false));
        manager->RegisterObserver(events, EventId(EVENT_COLOR_RESTRICTED), 26000);
        // The false leaves ownership with the fixture: generator is a member, so the shared
        // pointer must not delete it.
        SharedPtr<IConstraintMsgGenerator> none(&generator, false);
        services.reset(new CbrConstraintServices(t.engine, none));
    }
    // Rows of item 0 of the document, active on Monday noon.
    std::vector<ConstraintMkIIDefinitionSharedPtr> Rows(CbrDocument& doc, bool dryRun = false) {
        // The list is stored in the fixture, not in a local, so that a test can compare a row's
        // message request with the instance it came from. The engine keeps what earlier calls
        // added, so a second call in the same test returns the old rows followed by the new ones.
        list = CbrList::CreateFromSettings(FeatureIdWithContext(), doc.GetSettings(), 0,
                                           V(ValueIds::kApplications_UnknownApplication), Monday(43200));
        list.AddCbrConstraints(*services, *manager, dryRun);
        return {t.engine.GetDefinitions().begin(), t.engine.GetDefinitions().end()};
    }
    static Condition Target(const ConstraintMkIIDefinitionSharedPtr& row) { return Condition(row->GetTargetCondition()); }
    static Condition Trigger(const ConstraintMkIIDefinitionSharedPtr& row) { return Condition(row->GetTriggerCondition()); }
    static ConstrainableFeature Job(int feature) {
        return ConstrainableFeature(F(feature), ContextSet::AnyJobOrSpecialPage(), SET_INCLUDE);
    }
    // The trigger expected of a row whose restriction names just a user: the user-restricted
    // feature is true for the job.
    static Condition User() { return Condition(Job(FeatureIds::kZdrvCbrUserRestricted), EQUAL_TO, true); }

    // Counts notifications without looking at them. Each test gets a fresh fixture, so the count
    // starts at zero.
    struct Counter : IObserver {
        int count = 0;
        void ProcessNotification(const INotification&, unsigned) override { ++count; }
        void Dump(bool) const override {}
    } events;
    // Stands in for the message generator where no text is read. Equality and order both go by
    // address, so they agree: two generators are equal exactly when neither is less than the
    // other.
    struct NoMessages : IConstraintMsgGenerator {
        NoMessages() : IConstraintMsgGenerator(CMT_CBR_MESSAGE) {}
        CZString GenerateMessage(const std::vector<SharedPtr<IConstraintMsgRequest>>&) const override { return {}; }
        bool IsEqual(const IConstraintMsgGenerator& o) const override { return this == &o; }
        bool LessThan(const IConstraintMsgGenerator& o) const override { return this < &o; }
    } generator;
    // The order of the members matters. strings is built from facts, and the manager is given
    // strings, host and the observer, so these are declared first and, as members are destroyed in
    // reverse, outlive it. In the same way list and services go before the engine in t.
    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    RecordingApplicationServices host;
    std::unique_ptr<DataModelManager> manager;
    TestEngine t;
    std::unique_ptr<CbrConstraintServices> services;
    CbrList list;
};

TEST(CbrRestrictionRulesTest, MappingsFromTheRestrictionSettings) {
    // Each case writes settings into item 0, and expected holds the restrictions that come out of
    // them in the notation of Describe.
    struct Case {
        const char* name;
        std::function<void(CbrDocument&)> fill;
        const char* expected;
    } cases[] = {
        {"all-but not empty drops the item",
         [](CbrDocument& d) {
             // One value in the all-but form is enough to lose the whole item, including the plain
             // colour restriction next to it.
             d.Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color})
                 .Values(0, FeatureIds::kSides, {5420}, true);
         },
         "null"},
        {"media becomes input tray", [](CbrDocument& d) { d.Values(0, FeatureIds::kMedia, {ValueIds::kMedia_Tray_1}); },
         "193:7153,"},
        {"job password and a second feature",
         [](CbrDocument& d) {
             // The two features take different ways: the job password becomes a restriction of 36
             // to 7891, while copies comes out in the permitted form. The last 5001 is the value
             // that the constructor of a permitted restriction appends to its list.
             d.Features(0, 2, {FeatureIds::kJobPassword, FeatureIds::kCopies});
         },
         "36:7891, !43:5001,5001,"},
        {"save-only with public",
         [](CbrDocument& d) {
             // The two features are read together and give a single restriction of 635. The next
             // case has save-only without a context and ends at 36:7895 instead, so neither
             // feature can be mapped on its own.
             d.Values(0, FeatureIds::kSaveDisposition, {ValueIds::kSaveDisposition_SaveOnly})
                 .Values(0, FeatureIds::kSaveContext, {ValueIds::kSaveContext_Public});
         },
         "635:8785,"},
        {"save-only alone",
         [](CbrDocument& d) { d.Values(0, FeatureIds::kSaveDisposition, {ValueIds::kSaveDisposition_SaveOnly}); },
         "36:7895,"},
        {"none gives normal print with personal print to fall back to",
         [](CbrDocument& d) { d.Values(0, FeatureIds::kSaveDisposition, {5530}); }, "36:7890,<7897"},
        {"a side setting supplies the fall-back",
         [](CbrDocument& d) {
             // The side setting replaces the built-in fall-back: 7897 in the case before becomes
             // 7891 here, while the restricted value stays 7890.
             d.Values(0, FeatureIds::kSaveDisposition, {5530})
                 .Side(0, FeatureIds::kZdrvJobType, ValueIds::kZdrvJobType_SecurePrint);
         },
         "36:7890,<7891"},
        {"both empty", [](CbrDocument&) {}, "null"},
        {"plain values",
         [](CbrDocument& d) {
             // For a plain feature the fall-back is the side setting of that same feature.
             d.Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color})
                 .Side(0, FeatureIds::kColorEffectsType, ValueIds::kColorEffectsType_MonochromeGrayscale);
         },
         "115:5970,<5971"},
    };
    for (Case& c : cases) {
        CbrDocument doc;
        // Set for the "both empty" case too, which still gives "null": a user alone makes no
        // restriction.
        doc.User(0, u"ann");
        c.fill(doc);
        EXPECT_EQ(c.expected, Rules(doc)) << c.name;
    }
}

TEST(CbrRestrictionRulesTest, EqualityOrderAndSharing) {
    // The restriction works on the caller's vector, not on a copy. Building the permitted form
    // appends a value to it, so the one value put in here has become two afterwards. A vector
    // handed to one permitted restriction should therefore not be reused for another as if it were
    // unchanged.
    SharedPtr<std::vector<ValueId>> values(new std::vector<ValueId>{V(ValueIds::kColorEffectsType_Color)});
    CbrRestriction permitted(F(FeatureIds::kColorEffectsType), values, nullptr, false);
    EXPECT_EQ(2u, values->size()) << "unspecified appended";
    CbrRestriction copy(permitted);
    // The three holders are values itself, permitted and copy.
    EXPECT_EQ(3, values.GetReferenceCount()) << "copies share the values";
    EXPECT_TRUE(copy == permitted);

    // Both documents hold the same two restrictions, entered in opposite order. The lists must
    // still be equal, so comparing them cannot depend on the order of the settings.
    CbrDocument a, b;
    a.User(0, u"ann")
        .Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color})
        .Values(0, FeatureIds::kSides, {5420});
    b.User(0, u"ann")
        .Values(0, FeatureIds::kSides, {5420})
        .Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    SharedPtr<CbrRestrictionList> la = CbrRestrictionList::CreateFromSettings(CbrDocument::ItemPath(0), a.GetSettings());
    SharedPtr<CbrRestrictionList> lb = CbrRestrictionList::CreateFromSettings(CbrDocument::ItemPath(0), b.GetSettings());
    ASSERT_TRUE(la.Get() && lb.Get());
    EXPECT_TRUE(*la == *lb);
    // The valid indexes are 0 and 1; the first one past the end throws instead of returning
    // something empty.
    EXPECT_THROW(la->GetCbrRestriction(2), ZelorException);

    // The item's two restrictions make one instance, not two.
    const CbrList list = CbrList::CreateFromSettings(FeatureIdWithContext(), a.GetSettings(), 0,
                                                     V(ValueIds::kApplications_UnknownApplication), Monday(0));
    ASSERT_EQ(1u, list.GetNumberOfInstances());
    // The list does not drop duplicates. Adding the same instance twice leaves two separate
    // entries, and each of them is equal to itself but not to the other.
    CbrList twice;
    twice.AddCbrInstance(list.GetCbrInstance(0));
    twice.AddCbrInstance(list.GetCbrInstance(0));
    EXPECT_FALSE(twice.GetCbrInstance(0).IsEqual(twice.GetCbrInstance(1))) << "identity, not contents";
    EXPECT_TRUE(twice.GetCbrInstance(0).IsEqual(twice.GetCbrInstance(0)));
    PlainProductFacts facts;
    ProductStringLoader strings(facts);
    std::vector<std::pair<FeatureId, CbrList>> groups;
    // Both entries have the same target feature and so fall into one group of two.
    twice.GetCbrInstancesByTargetFeature(strings, groups);
    ASSERT_EQ(1u, groups.size());
    EXPECT_EQ(2u, groups[0].second.GetNumberOfInstances());
    // groups still holds the result of the call above. An empty list has to clear it, not leave
    // the old groups standing.
    CbrList().GetCbrInstancesByTargetFeature(strings, groups);
    EXPECT_TRUE(groups.empty());
    JobCreationTimes times;
    // The item names a user and no times, so there is nothing to report: the call returns false
    // and leaves times empty.
    EXPECT_FALSE(list.GetAllRestrictedDateTimes(times));
    EXPECT_TRUE(times.IsEmpty());
    EXPECT_THROW(list.GetCbrInstance(1), ZelorException);
}

TEST(CbrContextTest, UsersApplicationsAndTimes) {
    // now is in seconds after midnight on Monday and application is the one that is running.
    // "null" means the item names nobody and nothing, and an unspecified user counts as nobody.
    // 612 lists the applications a restriction applies to and 613 those it spares; when both hold
    // the running one, 612 wins. The last case has now at 3600 in a window of 0 to 3600 and is
    // active, so the upper end belongs to the window.
    struct Case {
        const char* name;
        std::function<void(CbrDocument&)> fill;
        int now;
        int application;
        const char* expected;  // "null", "active" or "inactive"
    } cases[] = {
        {"user only", [](CbrDocument& d) { d.User(0, u"ann"); }, 43200, ValueIds::kApplications_UnknownApplication,
         "active"},
        {"nothing named", [](CbrDocument& d) { d.Applications(0, 612, {}); }, 43200,
         ValueIds::kApplications_UnknownApplication, "null"},
        {"unspecified user", [](CbrDocument& d) { d.UnspecifiedUser(0); }, 43200,
         ValueIds::kApplications_UnknownApplication, "null"},
        {"all-but holds the application", [](CbrDocument& d) { d.Applications(0, 613, {kWord}); }, 43200, kWord,
         "inactive"},
        {"both lists hold it", [](CbrDocument& d) { d.Applications(0, 612, {kWord}).Applications(0, 613, {kWord}); },
         43200, kWord, "active"},
        {"times outside",
         [](CbrDocument& d) { d.Times(0, 0, {ValueIds::kDaysOfWeek_Monday}, {RangeOfInteger(0, 3600)}); }, 43200,
         ValueIds::kApplications_UnknownApplication, "inactive"},
        {"times inside",
         [](CbrDocument& d) { d.Times(0, 0, {ValueIds::kDaysOfWeek_Monday}, {RangeOfInteger(0, 3600)}); }, 3600,
         ValueIds::kApplications_UnknownApplication, "active"},
    };
    for (Case& c : cases) {
        CbrDocument doc;
        c.fill(doc);
        SharedPtr<CbrContext> context = Context(doc, c.now, c.application);
        // The null test has to come first, since IsActive is called through the pointer.
        const std::string got = !context.Get() ? "null" : context->IsActive() ? "active" : "inactive";
        EXPECT_EQ(c.expected, got) << c.name;
    }
}

TEST_F(CbrRowsTest, ColourToColorGivesTwoRowsAndTheEvent) {
    CbrDocument doc;
    doc.User(0, u"ann")
        .Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color})
        .Side(0, FeatureIds::kColorEffectsType, ValueIds::kColorEffectsType_MonochromeGrayscale);
    const auto rows = Rows(doc);
    ASSERT_EQ(2u, rows.size());
    // One event for the restriction, although it gives two rows.
    EXPECT_EQ(1, events.count);
    EXPECT_TRUE(Trigger(rows[0]) == User());
    // The first row forbids the restricted value and carries the side's setting in its options as
    // the value to fall back to.
    EXPECT_TRUE(Target(rows[0]) == Condition(Job(FeatureIds::kColorEffectsType), NOT_EQUAL_TO,
                                             ValSet(std::vector<ValueId>{V(ValueIds::kColorEffectsType_Color)}),
                                             ConditionOptions(V(ValueIds::kColorEffectsType_MonochromeGrayscale))));
    // The second row ties the colour adjustment set to its monochrome value, so that this feature
    // follows the colour restriction.
    EXPECT_TRUE(Target(rows[1]) ==
                Condition(Job(FeatureIds::kColorAdjustmentSet), EQUAL_TO,
                          ValSet(std::vector<ValueId>{V(ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscale)})));
    // Instances are equal by identity, so this holds just when the row carries the list's own
    // instance and not a copy with the same contents.
    EXPECT_TRUE(rows[0]->GetOptions().GetConstraintMsgRequest()->IsEqual(list.GetCbrInstance(0)));
    EXPECT_EQ(ConstraintMkIIOptions::CRE_PREVENT_CAPABILITY_REMOVAL,
              rows[0]->GetOptions().GetAllowOrPreventCapabilityRemovalEnum());
}

TEST_F(CbrRowsTest, ColourToTwoValuesGivesOneRowAndADryRunNone) {
    CbrDocument doc;
    doc.User(0, u"ann").Values(0, FeatureIds::kColorEffectsType,
                               {ValueIds::kColorEffectsType_Color, ValueIds::kColorEffectsType_MonochromeGrayscale});
    // With both colour values restricted, neither the second row nor the event of the test above
    // appears.
    EXPECT_EQ(1u, Rows(doc).size());
    EXPECT_EQ(0, events.count);

    CbrDocument colour;
    colour.User(0, u"ann").Values(0, FeatureIds::kColorEffectsType, {ValueIds::kColorEffectsType_Color});
    // The 1 is the row that the first call left in the engine, as Rows returns everything
    // collected so far: 1 + 0. The event count stays at zero as well.
    EXPECT_EQ(1u, Rows(colour, true).size()) << "the dry run adds nothing";
    EXPECT_EQ(0, events.count);
}

TEST_F(CbrRowsTest, TrayRestrictionGivesTwoRowsWithoutTheUiFeatureAndSixWithIt) {
    // The first half needs the private tray feature to be unknown. Features are registered through
    // FeatureId itself and not per fixture, so the two halves cannot change places, and this line
    // fails if the feature was registered earlier.
    ASSERT_FALSE(FeatureId::DoesFeatureIdExist(FeatureIds::kZdrvPrivUiTray));
    {
        CbrDocument doc;
        doc.User(0, u"ann").Values(0, FeatureIds::kMedia, {ValueIds::kMedia_Tray_2});
        const auto rows = Rows(doc);
        ASSERT_EQ(2u, rows.size());
        // The document restricts media, but the row targets the input tray and keeps the media's
        // tray value.
        EXPECT_TRUE(Target(rows[0]) == Condition(Job(FeatureIds::kInputTray), NOT_EQUAL_TO,
                                                 ValSet(std::vector<ValueId>{V(ValueIds::kMedia_Tray_2)})));
    }
    // The UI data source registers the private tray feature under its number.
    using AV = AttributeValue;
    FeatureId::CreateNewFeature(
        CZString(u"zdrv-priv-ui-tray"), AV::AVTE_OPTION, DM_MODE_DOCUMENT, E_CAPSOURCE_OTHER, RE_MAY_BE_REQUIRED,
        ME_ALWAYS_MUTABLE, SE_NOT_STATUS, ZCE_ZPIF_NONE, CDE_NOT_CODE_DRIVEN, SIDE_SAVE_IN_DEVMODE,
        LDE_LOAD_DEVMODE_AFFECTS, SSSE_ADD_TO_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_AFFECTS, SDSE_ADD_TO_DEFAULT_SETTINGS,
        LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS, DDSE_DRIVER_DEFAULTS_AFFECTS, SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED,
        KFE_NORMAL, PFE_NOT_A_PARENT, MPE_UNMANAGED_PARENT, DNE_NO_DEFAULT_NAME, FeatureIdList(),
        CpssSyntax(CpssSyntax::ECPSS_KEYWORD), FeatureIds::kZdrvPrivUiTray, nullptr);
    // The engine still holds the two rows of the first half. The new ones start at this index:
    // with 2 before and 8 in all, rows gets the last six. That is why the number is taken before
    // Rows is called again.
    const size_t before = t.engine.GetDefinitions().size();
    CbrDocument doc;
    doc.User(0, u"ann").Values(0, FeatureIds::kMedia, {ValueIds::kMedia_Tray_2});
    auto all = Rows(doc);
    const std::vector<ConstraintMkIIDefinitionSharedPtr> rows(all.begin() + static_cast<long>(before), all.end());
    ASSERT_EQ(6u, rows.size());
    // One tray of the document stands for two values of the UI feature, and a row has to forbid
    // both of them together.
    const std::vector<ValueId> ui = {V(20151), V(20160)};
    EXPECT_TRUE(Target(rows[2]) == Condition(Job(FeatureIds::kZdrvPrivUiTray), NOT_EQUAL_TO, ValSet(ui)));
    // The last row aims at the same feature in the context of 198 instead of the job, so a choice
    // made there is covered too.
    EXPECT_TRUE(Target(rows[5]) == Condition(ConstrainableFeature(FeatureIdWithContext(FeatureIdWithContext(F(198)),
                                                                                       F(FeatureIds::kZdrvPrivUiTray))),
                                             NOT_EQUAL_TO, ValSet(ui)));
}

TEST_F(CbrRowsTest, SidesCarriesTheOneSidedMediaCondition) {
    CbrDocument doc;
    doc.User(0, u"ann").Values(0, FeatureIds::kSides, {5421});
    const auto rows = Rows(doc);
    ASSERT_EQ(1u, rows.size());
    // A row for sides is not triggered by the user condition alone, as a colour row is, but by
    // that condition combined with the one for one-sided media. The expected condition is built by
    // the same services, so the comparison goes by content.
    EXPECT_TRUE(Trigger(rows[0]) == Condition(User(), *services->BuildOneSidedMediaTypeCondition(), ComplexConditionOptions()));
}

TEST_F(CbrRowsTest, RowsOfAnEarlierImportStillNameLiveRestrictions) {
    CbrDataSource source;
    // These services are built beside those of the manager and write to the fixture's engine,
    // whose rows the test can read.
    CbrServices cbr(source, t.engine, manager->GetEventObserverManagerRef(), *manager, manager->GetFeaturePoliciesRef(),
                    *manager, manager->GetUpgradeServicesRef(), strings);
    CbrDocument doc;
    doc.User(0, u"ann").Values(0, FeatureIds::kColorEffectsType,
                               {ValueIds::kColorEffectsType_Color, ValueIds::kColorEffectsType_MonochromeGrayscale});
    // The engine keeps the rows of both imports, one each, so rows of the first import are still
    // there after the second has replaced the list.
    cbr.ImportCbrXmlData(doc.Bytes(), 0);
    cbr.ImportCbrXmlData(doc.Bytes(), 0);
    ASSERT_EQ(2u, t.engine.GetDefinitions().size());
    for (const ConstraintMkIIDefinitionSharedPtr& row : t.engine.GetDefinitions()) {
        SharedPtr<IConstraintMsgRequest> request = row->GetOptions().GetConstraintMsgRequest();
        // The row's request is the restriction instance itself. Reading its display string and
        // generating its message go through that pointer, which works for the first import's row
        // just when its instance outlives the list it came from.
        const CbrInstance* instance = dynamic_cast<const CbrInstance*>(request.Get());
        ASSERT_TRUE(instance);
        EXPECT_FALSE(instance->GetDumpDisplayString().IsEmpty());
        EXPECT_FALSE(cbr.GenerateMessage({request}).IsEmpty());
    }
}

}  // namespace

}  // namespace cbr_list_test
