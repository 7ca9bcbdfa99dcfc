// The data-model services the user interface calls, on a populated data
// model: the attribute-bytes translators of the current settings and of the
// defaults, the import of overridden defaults, the feature restrictions of
// the constraint engines and the temporary special-pages services of each
// settings instance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/engines/ConstraintEngine.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace data_model_services_test {

using namespace kqcoretest;

namespace {

namespace DM = DataModelIds;
using T = AttributeTranslator;

// The helpers cast a plain integer to the enumeration with no check, so a wrong number still
// compiles; passing the FeatureIds and ValueIds constants keeps the numbers right.
FeatureId F(int feature) { return FeatureId(static_cast<DM::tagFeatureEnum>(feature)); }
FeatureIdWithContext Top(int feature) { return FeatureIdWithContext(F(feature)); }
ValueId Value(int value) { return ValueId(static_cast<DM::tagValueEnum>(value)); }
// `media-type` inside the CPSS context feature `media-col-context`.
FeatureIdWithContext InContext() {
    // The path has two levels: a parent known by its number and a child known by its string name.
    // Looking the feature up later needs both parts.
    return FeatureIdWithContext(Top(FeatureIds::kMediaColContext), FeatureId(CZString(u"media-type")));
}

// The raw list an export returns is turned into a list that can be searched by feature number. The
// result is a copy, independent of the raw list.
AttributeBytesIndexedList Indexed(const AttributeBytesRawList& raw) {
    AttributeBytesIndexedList list;
    list.ImportFromRawList(raw);
    return list;
}
// The indexed list is a temporary that ends with this statement, so the pointer found in it is
// compared with null here and must not be handed to the caller.
bool Holds(const AttributeBytesRawList& raw, int feature) {
    return Indexed(raw).GetAttributeBytesPtr(AttributeBytesFeatureId(feature)) != nullptr;
}

// Supplies a populated manager and small readers for the tests below. Googletest builds a new
// fixture for each test, so a changed setting, active level or restriction does not leak into the
// next one. The managers are locals of the tests and are destroyed before the fixture members they
// were built with.
class DataModelServicesTest : public ::testing::Test {
protected:
    // A model of sides (one-sided, two-sided-long-edge) and copies (1 to 99):
    // standard defaults one-sided and 2 copies, current sides
    // two-sided-long-edge. With firstGenerationRow, a row for the
    // first-generation engine: one-sided forces 1 copy.
    std::unique_ptr<DataModelManager> Populated(bool firstGenerationRow = false) {
        // The source is a local of this function, so the tests work with what its two callbacks
        // wrote into the model during population, not with the source itself.
        std::vector<std::string> log;
        LoggingSource source("S", log);
        // Describes the model itself: supported features and values, standard defaults and, on
        // request, the constraint row. The flag is captured by value, so the callback does not
        // depend on the parameter staying alive.
        source.onIntegrate = [firstGenerationRow](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            caps.AddSupportedFeatures(FeatureIdWithContext(), {F(FeatureIds::kSides), F(FeatureIds::kCopies)}, true);
            caps.SetSupportedValues(Top(FeatureIds::kSides),
                                    {Value(ValueIds::kSides_OneSided), Value(ValueIds::kSides_TwoSidedLongEdge)},
                                    false);
            // The row's target of 1 copy lies inside this range, as do the values 2, 4, 5 and 9
            // the tests use, so the range itself gives no reason for a value to change.
            caps.SetIntRange(Top(FeatureIds::kCopies), 1, 99);
            ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
            defaults.GetOptionFeature(F(FeatureIds::kSides)).SetValue(Value(ValueIds::kSides_OneSided));
            defaults.GetIntegerFeature(F(FeatureIds::kCopies)).SetValue(2);
            // Without the flag the source adds no row, so the translator, defaults and
            // special-pages tests run on a model in which sides and copies do not influence each
            // other.
            if (!firstGenerationRow) return;
            // Read as: when sides equals one-sided, copies must equal 1. With two-sided-long-edge
            // the trigger does not hold and the row leaves copies alone.
            const Condition trigger(ConstrainableFeature(DM::tagFeatureEnum(FeatureIds::kSides)), DM::EQUAL_TO,
                                    ValSet(ValSet::V(ValueIds::kSides_OneSided)));
            const Condition target(ConstrainableFeature(DM::tagFeatureEnum(FeatureIds::kCopies)), DM::EQUAL_TO, 1);
            // The two options are combined: one gives the kind of constraint, the other assigns
            // the row to the first-generation engine, where the restrictions test expects to find
            // exactly one definition.
            ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(
                trigger, target,
                ConstraintMkIIOptions(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION) |
                    ConstraintMkIIOptions(ConstraintMkIIOptions::CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE)));
            integrators.GetConstraintsIntegrator().AddConstraintDefinition(row);
        };
        // Writes the current settings. Sides differ here from the standard default, so a check on
        // sides tells which settings were read or exported. Copies are not set, so they read as
        // the default of 2.
        source.onUpdate = [](FeatureServices& services) {
            services.GetOptionFeature(Top(FeatureIds::kSides)).SetValue(Value(ValueIds::kSides_TwoSidedLongEdge));
        };
        std::unique_ptr<DataModelManager> manager(
            new DataModelManager(DM::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false, false));
        // Population has to finish before the manager is returned, because the list holds a plain
        // pointer to the local source.
        std::vector<DataSource*> sources = {&source};
        manager->PopulateFromSourceData(sources, false);
        return manager;
    }

    // Starts from 0, which lies outside the range of 1 to 99, so a read that delivers nothing
    // cannot be mistaken for a real number of copies.
    static int Copies(DataModelManager& manager) {
        int copies = 0;
        manager.GetIntegerFeature(Top(FeatureIds::kCopies)).GetValue(copies);
        return copies;
    }
    // Asks for the default through the active level, so the answer follows a switch of levels:
    // one-sided on the standard level, two-sided once a two-sided list has been imported as
    // overridden defaults. The level and context the lookup may report are not used. No value
    // gives 0.
    static int DefaultSides(DataModelManager& manager) {
        DefaultSettingsEnum level = DEFAULT_SETTINGS_ACTIVE;
        std::unique_ptr<FeatureIdWithContext> found;
        std::unique_ptr<AttributeValue> value =
            manager.GetDefaultSettingsRef().GetDefaultValueForContext(Top(FeatureIds::kSides), level, found);
        if (!value) return 0;
        // The cast is unchecked and relies on sides being an option feature, as its supported
        // values above make it. Another kind of feature would need another cast.
        return static_cast<const OptionValue&>(*value).GetValueIdValue().GetValueEnum();
    }
    // Reads exactly the settings instance given, without regard to the active level. Together with
    // DefaultSides it separates what a level contains from what is in force. A missing value gives
    // 0, which the callers' comparisons with real sides values then reject.
    static int SidesIn(const Settings& settings) {
        int status = 0;
        std::unique_ptr<AttributeValue> value = settings.GetAttributeValueCopy(Top(FeatureIds::kSides), status);
        if (!value) return 0;
        return static_cast<const OptionValue&>(*value).GetValueIdValue().GetValueEnum();
    }

    // The order matters: members are built from top to bottom, and the string loader takes the
    // product facts in its constructor. Managers receive the loader and the address of the host,
    // so both must outlive them.
    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    RecordingApplicationServices host;
};

// ---- Translators over the current settings

TEST_F(DataModelServicesTest, TheTranslatorOfTheCurrentSettingsTakesItsFilterOrMakesItWithTheContextRule) {
    // Populated sets no feature inside a context, so the context value is added to the current
    // settings first. Without it the two exports could not differ and the check for the context
    // feature with contexts included would fail.
    auto manager = Populated();
    Settings& current = manager->GetCurrentSettingsRef();
    current.SetOptionValue(InContext(), ValueId(FeatureId(CZString(u"media-type")), CZString(u"labels")));

    // The filter of the three enumerations: a CPSS context feature
    // crosses only when contexts are included.
    auto excluding = manager->GetAttributeBytesListTranslator(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_EXCLUSIVE,
                                                              DM::IOEFE_INCLUSIVE);
    auto including = manager->GetAttributeBytesListTranslator(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                                              DM::IOEFE_INCLUSIVE);
    // Addresses are compared, not contents: the translators must work on the current settings
    // themselves, since an import through a translator over a copy would not reach the model.
    EXPECT_EQ(&current, &excluding->GetSettings());
    EXPECT_EQ(&current, &including->GetSettings());
    // Both exports are taken from the same unchanged settings, so a difference between them can
    // come from the context rule alone.
    const AttributeBytesRawList withoutContexts = excluding->ExportSettings();
    const AttributeBytesRawList withContexts = including->ExportSettings();
    EXPECT_TRUE(Holds(withoutContexts, FeatureIds::kSides));
    EXPECT_FALSE(Holds(withoutContexts, FeatureIds::kMediaColContext))
        << "the context rule leaves the context feature out";
    EXPECT_TRUE(Holds(withContexts, FeatureIds::kSides));
    // The lookup uses the number of the parent, media-col-context; the media-type value travels
    // below it and is not searched for by its own name.
    EXPECT_TRUE(Holds(withContexts, FeatureIds::kMediaColContext));

    // The caller's filter, over the current settings: what it
    // exports imports back into them.
    auto given = manager->GetAttributeBytesListTranslator(
        manager->CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE));
    EXPECT_EQ(&current, &given->GetSettings());
    // The translator already exists when copies change, and its export must still show 5: it reads
    // the settings at the time of the export, not at its creation.
    manager->GetIntegerFeature(Top(FeatureIds::kCopies)).SetValue(5);
    const AttributeBytesRawList five = given->ExportSettings();
    // Moving copies to 9 between export and import gives the last check its meaning. The trace is
    // 5 exported, 9 set, 5 after the import; without this step an import that did nothing would
    // pass as well.
    manager->GetIntegerFeature(Top(FeatureIds::kCopies)).SetValue(9);
    given->ImportSettings(five, T::E_INTERNAL_DATA_CURRENT_VERSION, T::E_ACTION_REPLACE);
    EXPECT_EQ(5, Copies(*manager));
}

// ---- Translators over the defaults

TEST_F(DataModelServicesTest, TheDefaultsTranslatorsWorkOnTheActiveOrTheNamedLevelWithContextsIncluded) {
    auto manager = Populated();
    DefaultSettings& defaults = manager->GetDefaultSettingsRef();

    // No level is named in this call, so the translator has to pick the active one, which is
    // standard after population.
    auto active = manager->GetAttributeBytesListTranslatorForDefaults(DM::FPE_ALL_FEATURES);
    EXPECT_EQ(&defaults.GetSettings(DEFAULT_SETTINGS_STANDARD), &active->GetSettings()) << "standard is active";
    // The filter is asked directly because the defaults of this model contain no context feature
    // that an export could show.
    EXPECT_TRUE(active->GetFilter().IsIncludedInExport(InContext(), false)) << "contexts included";
    // One-sided proves the origin of the export: the current settings hold two-sided-long-edge at
    // this moment, so a translator over them would give the other value.
    const AttributeBytesIndexedList exported = Indexed(active->ExportSettings());
    EXPECT_EQ(ValueIds::kSides_OneSided, exported.GetOptionValue(AttributeBytesFeatureId(FeatureIds::kSides)))
        << "the standard default";

    // The levels are named while standard stays active, so naming a level must reach its settings
    // without switching to it. The level is streamed into the messages to show which turn of the
    // loop failed.
    for (DefaultSettingsEnum level : {DEFAULT_SETTINGS_STANDARD, DEFAULT_SETTINGS_OVERRIDDEN,
                                      DEFAULT_SETTINGS_SUPPLEMENTAL, DEFAULT_SETTINGS_PRINTER}) {
        auto named = manager->GetAttributeBytesListTranslatorForDefaultSettings(DM::FPE_ALL_FEATURES, level);
        EXPECT_EQ(&defaults.GetSettings(level), &named->GetSettings()) << level;
        EXPECT_TRUE(named->GetFilter().IsIncludedInExport(InContext(), false)) << level;
    }

    // The checks after the switch ask the manager for new translators. The one made earlier is not
    // looked at again, so nothing here promises that it moves to the new level.
    defaults.SetActiveDefaults(DEFAULT_SETTINGS_OVERRIDDEN, false);
    EXPECT_EQ(&defaults.GetSettings(DEFAULT_SETTINGS_OVERRIDDEN),
              &manager->GetAttributeBytesListTranslatorForDefaults(DM::FPE_ALL_FEATURES)->GetSettings())
        << "the active level follows the switch";
    // DEFAULT_SETTINGS_ACTIVE is accepted as a named level too and resolves to whichever level is
    // active, here the overridden one, so both calls end at the same settings.
    EXPECT_EQ(&defaults.GetSettings(DEFAULT_SETTINGS_OVERRIDDEN),
              &manager->GetAttributeBytesListTranslatorForDefaultSettings(DM::FPE_ALL_FEATURES, DEFAULT_SETTINGS_ACTIVE)
                   ->GetSettings());
}

// ---- Overridden defaults from a stored list

TEST_F(DataModelServicesTest, OverriddenDefaultsAreImportedOnTheMoveToTheirLevelAndASecondImportIsIgnored) {
    auto manager = Populated();
    // This interface and GetDefaultSettingsRef are two ways to the same state: the import goes
    // through the first, and the checks read its effect through the second.
    IDefaultSettings& defaults = manager->GetAdvancedDefaultSettingsInterface();
    ASSERT_EQ(DEFAULT_SETTINGS_STANDARD, defaults.GetActiveDefaultsLevel());
    EXPECT_EQ(ValueIds::kSides_OneSided, DefaultSides(*manager));

    // A stored list: the current settings, two-sided.
    const AttributeBytesRawList twoSided =
        manager->GetAttributeBytesListTranslator(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE)
            ->ExportSettings();
    // The import does two things at once: it fills the overridden level from the list and makes
    // that level active. The current settings serve as the stored list because their sides differ
    // from the one-sided standard default, which makes the change visible.
    defaults.ImportOverriddenDefaults(DM::FPE_ALL_FEATURES, twoSided);
    EXPECT_EQ(DEFAULT_SETTINGS_OVERRIDDEN, defaults.GetActiveDefaultsLevel());
    EXPECT_EQ(ValueIds::kSides_TwoSidedLongEdge,
              SidesIn(manager->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_OVERRIDDEN)));
    EXPECT_EQ(ValueIds::kSides_OneSided,
              SidesIn(manager->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_STANDARD)))
        << "the standard defaults stay";
    // The same value is now reached through the active level, so the import has changed the
    // defaults in force and not just the contents of one level.
    EXPECT_EQ(ValueIds::kSides_TwoSidedLongEdge, DefaultSides(*manager));
    EXPECT_FALSE(manager->GetDefaultSettingsRef().IsFactoryDefaultsMerged()) << "all features: nothing to merge";

    // While the overridden defaults are active a second import does nothing.
    manager->GetOptionFeature(Top(FeatureIds::kSides)).SetValue(Value(ValueIds::kSides_OneSided));
    // The second list must differ from the first. It holds one-sided, so if the import below were
    // carried out, the overridden level would turn from two-sided to one-sided and both checks
    // would fail.
    const AttributeBytesRawList oneSided =
        manager->GetAttributeBytesListTranslator(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE)
            ->ExportSettings();
    defaults.ImportOverriddenDefaults(DM::FPE_ALL_FEATURES, oneSided);
    EXPECT_EQ(ValueIds::kSides_TwoSidedLongEdge,
              SidesIn(manager->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_OVERRIDDEN)));
    EXPECT_EQ(ValueIds::kSides_TwoSidedLongEdge, DefaultSides(*manager));

    // Back to the standard level, the next import acts again.
    defaults.SetActiveDefaults(DEFAULT_SETTINGS_STANDARD, false);
    // The list is the very one that was ignored before. Now that standard is active it is
    // accepted, so the active level decides whether an import acts, not the contents of the list.
    defaults.ImportOverriddenDefaults(DM::FPE_ALL_FEATURES, oneSided);
    EXPECT_EQ(DEFAULT_SETTINGS_OVERRIDDEN, defaults.GetActiveDefaultsLevel());
    EXPECT_EQ(ValueIds::kSides_OneSided,
              SidesIn(manager->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_OVERRIDDEN)));
}

// The list is exported with the full set of features, as in the test above; just the set named in
// the import is narrower. That argument alone turns the merged flag from false there to true here.
TEST_F(DataModelServicesTest, OverriddenDefaultsOfANarrowerSetReceiveTheFactoryDefaultsOnce) {
    auto manager = Populated();
    const AttributeBytesRawList twoSided =
        manager->GetAttributeBytesListTranslator(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE)
            ->ExportSettings();
    manager->GetAdvancedDefaultSettingsInterface().ImportOverriddenDefaults(DM::FPE_DEVMODE_FEATURES, twoSided);
    EXPECT_EQ(DEFAULT_SETTINGS_OVERRIDDEN, manager->GetAdvancedDefaultSettingsInterface().GetActiveDefaultsLevel());
    EXPECT_TRUE(manager->GetDefaultSettingsRef().IsFactoryDefaultsMerged());
}

// ---- Feature restrictions for the constraints

TEST_F(DataModelServicesTest, RestrictionsLimitAConstraintRunOnAPopulatedModelAndRemoveLiftsThem) {
    auto manager = Populated(true);
    // The integrator interface and the engine are the same object. A cast to a reference throws
    // when the type does not match, so the test ends here instead of continuing with an unusable
    // engine.
    auto& engine = dynamic_cast<ConstraintEngine&>(manager->GetConstraintsIntegrator());
    // A fatal check, because without the row copies would stay at 2 anyway and the restricted case
    // below would pass for the wrong reason.
    ASSERT_EQ(1u, engine.GetConstraints().size()) << "the first-generation row";
    // Sides set through the model, then one run of the engine over the change.
    auto setSides = [&](int value) {
        // The value is stored before the engine is told of the change, so the evaluation meets the
        // new sides. The two evaluations differ in their last argument alone, and the tests read
        // copies after both have run.
        manager->GetOptionFeature(Top(FeatureIds::kSides)).SetValue(Value(value));
        engine.NoteFeatureChange(Top(FeatureIds::kSides), true);
        engine.EvaluateConstraints(0, true, false);
        engine.EvaluateConstraints(0, true, true);
    };
    // The starting point: sides are two-sided, so the trigger does not hold, and 2 copies differ
    // from the 1 the row would force. A run that reaches copies is therefore visible.
    ASSERT_EQ(2, Copies(*manager));
    EXPECT_FALSE(manager->AreFeatureRestrictionsActiveForConstraints());

    // Only sides may change: the row's target, copies, is out of reach.
    manager->SetFeatureRestrictionsForConstraints({Top(FeatureIds::kSides)});
    EXPECT_TRUE(manager->AreFeatureRestrictionsActiveForConstraints());
    EXPECT_TRUE(engine.GetHost()->AreFeatureRestrictionsActiveForConstraints()) << "the engine's host holds them";
    setSides(ValueIds::kSides_OneSided);
    // Sides are now one-sided and copies still 2, a pair the row would not leave standing if it
    // could change copies.
    EXPECT_EQ(2, Copies(*manager)) << "restricted: the row does not reach copies";

    manager->RemoveFeatureRestrictionsForConstraints();
    EXPECT_FALSE(manager->AreFeatureRestrictionsActiveForConstraints());
    EXPECT_FALSE(engine.GetHost()->AreFeatureRestrictionsActiveForConstraints());
    // Sides are still one-sided from the restricted run. Going to two-sided first makes the next
    // call a real change back to one-sided, which sets off the row and takes copies from 2 to 1.
    setSides(ValueIds::kSides_TwoSidedLongEdge);
    setSides(ValueIds::kSides_OneSided);
    EXPECT_EQ(1, Copies(*manager)) << "lifted: one-sided forces one copy";

    // Restricting to both features leaves the row its reach.
    manager->GetIntegerFeature(Top(FeatureIds::kCopies)).SetValue(4);
    // With two-sided the trigger is off, so the 4 copies may stand. The later move to one-sided
    // then has to bring them from 4 to 1 under restrictions that name both features.
    setSides(ValueIds::kSides_TwoSidedLongEdge);
    manager->SetFeatureRestrictionsForConstraints({Top(FeatureIds::kSides), Top(FeatureIds::kCopies)});
    setSides(ValueIds::kSides_OneSided);
    EXPECT_EQ(1, Copies(*manager));
    // Replaces the list of two features that is still in force, so the empty list has the same
    // effect on the active state as the explicit removal.
    manager->SetFeatureRestrictionsForConstraints({});
    EXPECT_FALSE(manager->AreFeatureRestrictionsActiveForConstraints()) << "an empty list restricts nothing";
}

// ---- Temporary special-pages services

TEST_F(DataModelServicesTest, TemporarySpecialPagesServicesStandOnTheInstanceTheyAreAskedFor) {
    auto manager = Populated();
    DefaultSettings& defaults = manager->GetDefaultSettingsRef();
    // Each case pairs an instance with the address of the settings expected below the services, so
    // an equal copy would not do. The addresses are taken while standard is active; the entry for
    // SETTINGS_DEFAULT therefore means the standard level throughout the loop.
    struct Case {
        DM::SettingsEnum instance;
        const Settings* settings;
    } cases[] = {
        {DM::SETTINGS_CURRENT, &manager->GetCurrentSettingsRef()},
        {DM::SETTINGS_DEFAULT, &defaults.GetSettings(DEFAULT_SETTINGS_ACTIVE)},
        {DM::SETTINGS_SUPPLEMENTAL_DEFAULT, &defaults.GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL)},
        {DM::SETTINGS_PRINTER_DEFAULT, &defaults.GetSettings(DEFAULT_SETTINGS_PRINTER)},
        // Any other instance: the services of the feature-reference
        // components alone, over their (the current) settings.
        {DM::SETTINGS_ANY, &manager->GetCurrentSettingsRef()},
        {DM::SETTINGS_CAPABILITIES, &manager->GetCurrentSettingsRef()},
        {DM::SETTINGS_CBRS, &manager->GetCurrentSettingsRef()},
        {DM::SETTINGS_TEMP, &manager->GetCurrentSettingsRef()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instance);
        // The result is owned by this turn of the loop and destroyed at its end, while the
        // manager's own services, compared below, remain in place.
        std::unique_ptr<SpecialPagesServices> services =
            manager->GetTemporarySpecialPagesServicesForSpecificSettings(SettingsInstanceId(c.instance));
        // Fatal, since the next line dereferences the pointer.
        ASSERT_NE(nullptr, services);
        EXPECT_EQ(c.settings, &services->GetSettings());
        EXPECT_NE(&manager->GetSpecialPagesServices(), services.get()) << "a new one, the caller's";
        std::unique_ptr<SpecialPagesServices> forDefaults =
            manager->GetTemporarySpecialPagesServicesForDefaultSettings(SettingsInstanceId(c.instance));
        EXPECT_EQ(c.settings, &forDefaults->GetSettings()) << "the sources' form forwards";
    }

    // The default instance is the active level's.
    defaults.SetActiveDefaults(DEFAULT_SETTINGS_OVERRIDDEN, false);
    // The table still holds the standard level's address for this instance, so the expected
    // settings are fetched anew after the switch.
    EXPECT_EQ(&defaults.GetSettings(DEFAULT_SETTINGS_OVERRIDDEN),
              &manager->GetTemporarySpecialPagesServicesForSpecificSettings(SettingsInstanceId(DM::SETTINGS_DEFAULT))
                   ->GetSettings());
}

}  // namespace

}  // namespace data_model_services_test
