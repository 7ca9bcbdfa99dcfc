/*
 * Checks which feature paths the attribute filters let into an export or import, and which filter
 * class the creator builds for a purpose number. The tests turn names into paths with F and P,
 * build filters over a policies object and ask IsIncludedInExport or IsIncludedInImport. Several
 * expectations rest on what the policies say of a feature; ASSERT lines check such premises first,
 * so a changed dictionary stops the test there and not at a puzzling filter result. The policies
 * are declared before the filters that are given them, and so outlive them.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/AttributeFilterCreator.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "datamodel/ground/FeatureIds.h"

namespace attribute_filter_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

FeatureId F(const char16_t* name) { return FeatureId(CZString(name)); }
FeatureIdWithContext P(const char16_t* name) { return FeatureIdWithContext(F(name)); }
// Builds a path of list, item and member: P(u"media-col-database", 0, u"media-col") is media-col
// inside item 0 of media-col-database. PushFeature appends to the path in place, so the list and
// item have to be there first.
FeatureIdWithContext P(const char16_t* list, unsigned item, const char16_t* member) {
    FeatureIdWithContext path{F(list), ListOfValuesItemId(item)};
    path.PushFeature(F(member));
    return path;
}

// Job tickets print everything.
class PrintingPolicies : public NoCapabilityPolicies {
public:
    // Answers true whatever the feature, so a refusal by a filter over these policies comes from
    // the filter's own set.
    bool IsPrintedZpifCapable(const FeatureIdWithContext&) const override { return true; }
};

// Finds the first feature numbered 3 to 1999 that is a CPSS context. Existence is tested first,
// and the short-circuit keeps a FeatureId from being made for a number that has no feature. The
// static local runs the search once and keeps the returned reference valid. If nothing matches,
// the result is a default FeatureId, so a caller has to test it before relying on it.
const FeatureId& SomeCpssContextFeature() {
    static const FeatureId found = [] {
        for (int n = 3; n < 2000; ++n) {
            const tagFeatureEnum number = static_cast<tagFeatureEnum>(n);
            if (FeatureId::DoesFeatureIdExist(number) && FeatureId(number).IsCpssContextFeature()) return FeatureId(number);
        }
        return FeatureId();
    }();
    return found;
}

// The exclusive filter misses pass-all because of its contexts argument, and ruleTwo because of
// its third argument alone, since it is otherwise built like the inclusive one.
TEST(AttributeFilterTest, AllFeaturesFilterIsPassAllOnlyWhenContextsAreIncludedWithRuleThree) {
    NoCapabilityPolicies policies;
    ASSERT_TRUE(SomeCpssContextFeature().IsCpssContextFeature());
    const FeatureIdWithContext context(SomeCpssContextFeature());
    AllFeaturesAttributeFilter exclusive(&policies, IOECONTEXT_EXCLUSIVE);
    AllFeaturesAttributeFilter inclusive(&policies, IOECONTEXT_INCLUSIVE);
    AllFeaturesAttributeFilter ruleTwo(&policies, IOECONTEXT_INCLUSIVE, AttributeFilter::UVR_SPECIFIED_OR_CONTAINING);
    EXPECT_FALSE(exclusive.IsPassAll());
    EXPECT_TRUE(inclusive.IsPassAll());
    EXPECT_FALSE(ruleTwo.IsPassAll());
    EXPECT_FALSE(exclusive.IsIncludedInExport(context, true));
    // Leaving contexts out does not touch ordinary features: copies still passes the filter that
    // has just refused the context feature.
    EXPECT_TRUE(exclusive.IsIncludedInImport(P(u"copies"), false));
    EXPECT_TRUE(inclusive.IsIncludedInExport(context, true));
    EXPECT_EQ(IOEFE_INCLUSIVE, exclusive.GetFeaturesKind());
}

// A ZPIF filter that decides a feature's import from the feature alone (the
// preparation of an import asks it before making the member's path) gives
// the answer its path question gives, for every feature of the dictionary,
// alone and below a list; the printed form and a derived filter leave it to
// the path.
TEST(AttributeFilterTest, AZpifImportDecidedByTheFeatureAgreesWithThePathQuestion) {
    kqcoretest::CapabilitiesTestServices services;
    const FeaturePolicies& policies = services.GetFeaturePoliciesRef();
    // Changes no decision, as it adds nothing but a Clone that keeps its own type. If it answers
    // differently from its base, the cause is that it is a derived class.
    class Derived : public ZpifAttributeFilter {
    public:
        using ZpifAttributeFilter::ZpifAttributeFilter;
        std::unique_ptr<AttributeFilter> Clone() const override {
            return std::unique_ptr<AttributeFilter>(new Derived(*this));
        }
    };
    struct Case {
        FeaturesParticipatingInFormatEnum purpose;
        IncludeOrExcludeContextsEnum contexts;
        IncludeOrExcludeFeaturesEnum features;
        bool derived;
        // False means that each call has to return E_DECIDED_BY_PATH; true means that no call may.
        bool decides;
    };
    // Each later row changes one thing in the first: contexts, features, purpose, then the class.
    // Of these, only the change of contexts leaves the filter able to decide.
    const Case cases[] = {
        {FPE_ZPIF_FILE_FEATURES, IOECONTEXT_EXCLUSIVE, IOEFE_INCLUSIVE, false, true},
        {FPE_ZPIF_FILE_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE, false, true},
        {FPE_ZPIF_FILE_FEATURES, IOECONTEXT_EXCLUSIVE, IOEFE_EXCLUSIVE, false, false},
        {FPE_ZPIF_PRINT_FEATURES, IOECONTEXT_EXCLUSIVE, IOEFE_INCLUSIVE, false, false},
        {FPE_ZPIF_FILE_FEATURES, IOECONTEXT_EXCLUSIVE, IOEFE_INCLUSIVE, true, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ZpifAttributeFilter> filter(
            c.derived ? new Derived(policies, c.purpose, c.contexts, c.features)
                      : new ZpifAttributeFilter(policies, c.purpose, c.contexts, c.features));
        // Both counts must end above zero in a deciding row. Without them, a filter that gave one
        // answer for everything could agree with its path question and still pass.
        int admitted = 0, refused = 0;
        for (int n = 3; n < 2000; ++n) {
            const tagFeatureEnum number = static_cast<tagFeatureEnum>(n);
            // The numbers may have gaps, so those without a feature are skipped before a FeatureId
            // is made.
            if (!FeatureId::DoesFeatureIdExist(number)) continue;
            const FeatureId feature(number);
            // Puts the feature inside item 0 of a list whether or not the dictionary lists it as a
            // member there, to show that the decision does not depend on the position.
            FeatureIdWithContext below{F(u"media-col-database"), ListOfValuesItemId(0)};
            below.PushFeature(feature);
            // Both values of the flag are tried for each feature, whatever its own syntax.
            for (const bool isList : {false, true}) {
                const AttributeFilter::FeatureDecisionEnum decided = filter->DecideImportOfFeature(feature, isList);
                if (!c.decides) {
                    EXPECT_EQ(AttributeFilter::E_DECIDED_BY_PATH, decided) << n;
                    continue;
                }
                // Has to be an ASSERT: the next line counts anything that is not E_ADMITTED as
                // refused, so an undecided answer must end the test before it gets there.
                ASSERT_NE(AttributeFilter::E_DECIDED_BY_PATH, decided) << n;
                (decided == AttributeFilter::E_ADMITTED ? admitted : refused)++;
                for (const FeatureIdWithContext& path : {FeatureIdWithContext(feature), below}) {
                    EXPECT_EQ(decided == AttributeFilter::E_ADMITTED, filter->IsIncludedInImport(path, isList))
                        << n << (isList ? " list" : "");
                    // Together with the check above, this ties three answers to each other: the
                    // early decision, the general import question and the path question.
                    EXPECT_EQ(filter->IsIncludedInImport(path, isList), filter->IsPathIncludedInImport(path, isList))
                        << n;
                }
            }
        }
        if (c.decides) {
            EXPECT_GT(admitted, 0);
            EXPECT_GT(refused, 0);
        }
    }
}

TEST(AttributeFilterTest, StandardKindsWalkToTheParentWhenExclusive) {
    NoCapabilityPolicies policies;
    DevModeAttributeFilter excluding(policies, IOECONTEXT_INCLUSIVE, IOEFE_EXCLUSIVE);
    DevModeAttributeFilter including(policies, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    // The two premises of this test: copies is saved at the top level, and media-col-database is
    // not.
    ASSERT_TRUE(policies.IsSavedInDevMode(P(u"copies")));
    ASSERT_FALSE(policies.IsSavedInDevMode(P(u"media-col-database")));
    // saved at the top: left out; saved inside a list that is not: kept.
    EXPECT_FALSE(excluding.IsIncludedInExport(P(u"copies"), false));
    // This member is itself saved, yet the exclusive filter keeps it. The list above it is not
    // saved, and that parent settles the answer; judged by the member alone, the path would be
    // left out like copies.
    const FeatureIdWithContext inside = P(u"media-col-database", 0, u"media-col");
    ASSERT_TRUE(policies.IsSavedInDevMode(inside));
    EXPECT_TRUE(excluding.IsIncludedInExport(inside, true));
    EXPECT_TRUE(including.IsIncludedInImport(P(u"copies"), false));
    EXPECT_FALSE(including.IsIncludedInImport(P(u"media-col-database"), true));

    // A capability is judged by the feature path it carries, so both filters answer as they do for
    // the plain copies path.
    const CapabilityIdWithContext capability(P(u"copies"), CapabilityId(F(u"copies").GetFeatureEnum(), CAPTYPE_SUPPORTED_VALUES));
    EXPECT_FALSE(excluding.IsIncludedInExport(capability, false));
    EXPECT_TRUE(including.IsIncludedInExport(capability, false));
}

TEST(AttributeFilterTest, FixedSetsOfTheBackgroundFormAndFaxPrintKinds) {
    PrintingPolicies policies;
    UsedBackgroundFormAttributeFilter forms(policies, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    // The item index counts: form-name passes in item 0 of forms-col, but not in item 1 or at the
    // top level. The list itself and its item 0 pass on import too.
    EXPECT_TRUE(forms.IsIncludedInExport(P(u"forms-col", 0, u"form-name"), false));
    EXPECT_FALSE(forms.IsIncludedInExport(P(u"forms-col", 1, u"form-name"), false));
    EXPECT_FALSE(forms.IsIncludedInExport(P(u"form-name"), false));
    EXPECT_TRUE(forms.IsIncludedInImport(FeatureIdWithContext(F(u"forms-col"), ListOfValuesItemId(0)), true));
    EXPECT_TRUE(forms.IsIncludedInImport(P(u"forms-col"), true));

    FaxPrintAttributeFilter fax(policies, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    EXPECT_TRUE(fax.IsIncludedInExport(P(u"copies"), false));
    EXPECT_TRUE(fax.IsIncludedInExport(P(u"sender-col"), true));
    // The policies call everything printed, so job-name is refused because it is not in the
    // filter's fixed set. The notPrinted filter below shows the other half: copies is in the set
    // but fails when the policies do not call it printed. Both conditions must hold.
    EXPECT_FALSE(fax.IsIncludedInExport(P(u"job-name"), false));
    NoCapabilityPolicies silent;
    FaxPrintAttributeFilter notPrinted(silent, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    EXPECT_FALSE(notPrinted.IsIncludedInExport(P(u"copies"), false));
}

TEST(AttributeFilterTest, SecondFeatureSetsOfDeviceModeDefaultAndSavedSettings) {
    NoCapabilityPolicies policies;
    DevModeAttributeFilter devMode(policies, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    DefaultSettingsAttributeFilter defaults(policies, DM_MODE_DOCUMENT, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    SavedSettingsAttributeFilter saved(policies, DM_MODE_DOCUMENT, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    CbrAttributeFilter cbr(policies, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    // One feature is put to four kinds: device mode and default settings have it in their second
    // set, saved settings and CBR do not. Saved settings has a second set of its own, with
    // feed-orientation in it.
    const FeatureIdWithContext firstTime = P(u"zdrv-lanfax-firsttime");
    EXPECT_TRUE(devMode.IsInSecondaryFeatureSet(firstTime));
    EXPECT_TRUE(defaults.IsInSecondaryFeatureSet(firstTime));
    EXPECT_FALSE(saved.IsInSecondaryFeatureSet(firstTime));
    EXPECT_FALSE(cbr.IsInSecondaryFeatureSet(firstTime));
    EXPECT_TRUE(saved.IsInSecondaryFeatureSet(P(u"feed-orientation")));
    EXPECT_FALSE(devMode.IsInSecondaryFeatureSet(P(u"copies")));
    // The rule belongs to the kind: these filters were given the same contexts and features, yet
    // report 2, 3 and 1.
    EXPECT_EQ(2, saved.GetUnspecifiedValuesRule());
    EXPECT_EQ(3, defaults.GetUnspecifiedValuesRule());
    EXPECT_EQ(1, cbr.GetUnspecifiedValuesRule());
}

TEST(AttributeFilterTest, CustomFilterModes) {
    NoCapabilityPolicies policies;
    // The vector owns the ids and serves each row below and the import set at the end, so setting
    // a filter's ids must not take them out of it.
    std::vector<std::unique_ptr<AttributeId>> ids;
    ids.emplace_back(new FeatureId(F(u"media-col-database")));
    ids.emplace_back(new FeatureId(F(u"media-col")));
    const FeatureIdWithContext top = P(u"media-col-database");
    const FeatureIdWithContext two = P(u"media-col-database", 0, u"media-col");
    FeatureIdWithContext three = two;
    three.PushFeature(F(u"media-type"));
    struct Case {
        int mode;
        unsigned depth;
        // A reference, so a row such as P(u"copies") binds a temporary. It lives as long as the
        // array because the braces initialise an aggregate; with a constructor on Case that
        // extension would be lost and the reference would dangle.
        const FeatureIdWithContext& path;
        bool included;
    };
    // The ids name media-col-database and media-col, but not media-type. So path three, which ends
    // in media-type, fails mode 1 and passes mode 2, which also takes what lies below an id. In
    // mode 4 the depth matters: three passes at 2 and fails at 3, and at 0 even copies passes.
    // Mode 7 refuses path two, which modes 1, 3 and 4 admit.
    const Case cases[] = {
        {1, 1, two, true},   {1, 1, three, false}, {2, 1, three, true},  {2, 1, P(u"copies"), false},
        {3, 1, two, true},   {3, 1, three, false}, {4, 2, three, true},  {4, 3, three, false},
        {4, 0, P(u"copies"), true}, {4, 5, two, true}, {7, 1, two, false},
    };
    for (const Case& c : cases) {
        CustomAttributeFilter filter(policies, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
        filter.SetExportIds(ids, c.mode, c.depth);
        // Subtracting the array start gives the row number; this works because the loop takes c by
        // reference and not as a copy.
        EXPECT_EQ(c.included, filter.IsIncludedInExport(c.path, false)) << "mode " << c.mode << " row " << &c - cases;
        // Export and import sets are separate: even mode 4 with depth 0, which lets copies out,
        // lets nothing in.
        EXPECT_FALSE(filter.IsIncludedInImport(c.path, false)) << "the import set is still empty";
        // The clone has to carry the ids, the mode and the depth, or its answer would differ from
        // that of the filter it was made from.
        std::unique_ptr<AttributeFilter> copy = filter.Clone();
        EXPECT_EQ(c.included, copy->IsIncludedInExport(c.path, false));
    }
    // Exclusive features turn the set round: media-col-database is named and so left out, copies
    // is not named and so passes.
    CustomAttributeFilter excluding(policies, IOECONTEXT_INCLUSIVE, IOEFE_EXCLUSIVE);
    excluding.SetImportIds(ids, 1, 1);
    EXPECT_FALSE(excluding.IsIncludedInImport(top, true));
    EXPECT_TRUE(excluding.IsIncludedInImport(P(u"copies"), false));
}

TEST(AttributeFilterTest, ManagedParentsAreNotManagedByTheStockListAndValidationKinds) {
    NoCapabilityPolicies policies;
    const FeatureIdWithContext mediaCol = P(u"media-col");
    // The policies call media-col a managed parent and a context parent. When the stock list and
    // validation filters answer false below, that is their own doing, as device mode says true
    // over the same policies.
    ASSERT_TRUE(policies.IsManagedParent(mediaCol));
    ASSERT_TRUE(policies.IsContextParent(mediaCol));
    DevModeAttributeFilter devMode(policies, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    StockListAttributeFilter stock(policies, SLPE_IN_STOCK_LIST_USER, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    SettingsValidationAttributeFilter validation(policies, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    EXPECT_TRUE(devMode.IsManagedParentList(mediaCol));
    EXPECT_TRUE(devMode.IsManagedContextParentList(mediaCol));
    EXPECT_FALSE(devMode.IsManagedParentList(P(u"copies")));
    EXPECT_FALSE(stock.IsManagedParentList(mediaCol));
    EXPECT_FALSE(stock.IsManagedContextParentList(mediaCol));
    EXPECT_FALSE(validation.IsManagedParentList(mediaCol));
    EXPECT_FALSE(validation.IsManagedContextParentList(mediaCol));
}

TEST(AttributeFilterTest, TheCreatorMakesTheKindOfEachPurpose) {
    NoCapabilityPolicies policies(DM_MODE_DEVICE);
    AttributeFilterCreator creator(policies);
    struct Case {
        int purpose;
        // A reference because std::type_info cannot be copied; the object that typeid refers to
        // lasts until the program ends.
        const std::type_info& kind;
        int mode;  // 0: no mode
    };
    // The three settings kinds follow one pattern over four purposes each, with modes 3, 1, 2, 2:
    // saved settings from 202, defaults from 206, driver defaults from 210. The number 999 gets
    // the same kind as 219.
    const Case cases[] = {
        {201, typeid(AllFeaturesAttributeFilter), 0},        {202, typeid(SavedSettingsAttributeFilter), 3},
        {203, typeid(SavedSettingsAttributeFilter), 1},      {204, typeid(SavedSettingsAttributeFilter), 2},
        {205, typeid(SavedSettingsAttributeFilter), 2},      {206, typeid(DefaultSettingsAttributeFilter), 3},
        {207, typeid(DefaultSettingsAttributeFilter), 1},    {208, typeid(DefaultSettingsAttributeFilter), 2},
        {209, typeid(DefaultSettingsAttributeFilter), 2},    {210, typeid(DriverDefaultsAttributeFilter), 3},
        {211, typeid(DriverDefaultsAttributeFilter), 1},     {212, typeid(DriverDefaultsAttributeFilter), 2},
        {213, typeid(DriverDefaultsAttributeFilter), 2},     {214, typeid(DevModeAttributeFilter), 0},
        {215, typeid(ZpifAttributeFilter), 0},               {216, typeid(ZpifAttributeFilter), 0},
        {217, typeid(CbrAttributeFilter), 0},                {218, typeid(CustomAttributeFilter), 0},
        {219, typeid(AllFeaturesAttributeFilter), 0},        {220, typeid(DeviceSettingsAttributeFilter), 0},
        {221, typeid(StockListAttributeFilter), 0},          {222, typeid(StockListAttributeFilter), 0},
        {223, typeid(SettingsValidationAttributeFilter), 0}, {224, typeid(UsedBackgroundFormAttributeFilter), 0},
        {225, typeid(FaxPrintAttributeFilter), 0},           {226, typeid(DriverVersionAttributeFilter), 0},
        {999, typeid(AllFeaturesAttributeFilter), 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<AttributeFilter> filter = creator.CreateAttributeFilter(
            static_cast<FeaturesParticipatingInFormatEnum>(c.purpose), IOECONTEXT_EXCLUSIVE, IOEFE_EXCLUSIVE);
        ASSERT_TRUE(filter);
        // Applied to a reference to a polymorphic object, typeid gives the class made at run time;
        // applied to filter it would name the unique_ptr.
        const AttributeFilter& made = *filter;
        EXPECT_EQ(c.kind, typeid(made)) << c.purpose;
        // Stays 0 when none of the casts below succeeds, which is how the table marks a kind
        // without a mode.
        int mode = 0;
        if (auto* f = dynamic_cast<SavedSettingsAttributeFilter*>(filter.get())) mode = f->GetMode();
        if (auto* f = dynamic_cast<DefaultSettingsAttributeFilter*>(filter.get())) mode = f->GetMode();
        if (auto* f = dynamic_cast<DriverDefaultsAttributeFilter*>(filter.get())) mode = f->GetMode();
        EXPECT_EQ(c.mode, mode) << c.purpose;
        // Purposes 201, 219 and 999 all give an AllFeaturesAttributeFilter, so the class does not
        // tell them apart. Pass-all does: 219 and 999 have it although exclusive contexts were
        // asked for, 201 does not.
        const bool userPreference = c.purpose == 219 || c.purpose == 999;
        EXPECT_EQ(userPreference, filter->IsPassAll()) << c.purpose;
        // The three purposes left out here are those with the all-features kind, which reports
        // inclusive features in the first test without being given a features argument.
        if (!userPreference && c.purpose != 201) {
            EXPECT_EQ(IOEFE_EXCLUSIVE, filter->GetFeaturesKind()) << c.purpose;
        }
    }
    // Two purposes in the table give this class, so its type does not show that the purpose was
    // handed on; GetPurpose does. The static_cast checks nothing at run time and relies on the
    // creator's choice of class.
    std::unique_ptr<AttributeFilter> zpif = creator.CreateAttributeFilter(FPE_ZPIF_PRINT_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    EXPECT_EQ(FPE_ZPIF_PRINT_FEATURES, static_cast<ZpifAttributeFilter&>(*zpif).GetPurpose());
    std::unique_ptr<AttributeFilter> stamp = creator.CreateAttributeFilter(FPE_DRIVER_VERSION_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    EXPECT_EQ(DriverVersionAttributes::KODD_ANY, static_cast<DriverVersionAttributeFilter&>(*stamp).GetKindOfDriverData());
    EXPECT_TRUE(stamp->IsIncludedInImport(FeatureIdWithContext(FeatureId(FeatureIds::kCreatorNamePdl)), false));
    EXPECT_FALSE(stamp->IsIncludedInImport(P(u"copies"), false));
}

}  // namespace

}  // namespace attribute_filter_test
