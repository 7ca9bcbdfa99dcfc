/*
 * Checks that a data model's content survives export and import, as state bytes, as attribute
 * lists in registry values and as a capability document. In the registry tests one populated model
 * writes and a second one, populated separately, reads, so a changed value can be traced to the
 * import. A translator ties one group of a model's settings to the list form, and static functions
 * of the manager move that list to or from a key. Both ends of a round trip use the same filter
 * arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/registry/RegistryKey.h"

namespace data_model_manager_state_test {

using namespace kqcoretest;
namespace DM = DataModelIds;

namespace {

// The records of a list in a fixed order: an import may store them in
// another order than the export wrote them.
std::vector<ByteBuffer> Records(const AttributeBytesRawList& list) {
    std::vector<ByteBuffer> records;
    // GetNextAttributeBytes moves the iterator on, which is why the loop has no step of its own;
    // calling it twice in one pass would skip a record.
    for (auto it = list.GetIterator(); list.IsValid(*it);) records.push_back(list.GetNextAttributeBytes(*it).GetAttributeBytesState());
    std::sort(records.begin(), records.end());
    // Sorting by bytes makes the order irrelevant while duplicates still count, so a record stored
    // twice on one side is noticed.
    return records;
}

const FeatureIdWithContext kCopies = JobFeaturesSource::Top(JobFeaturesSource::kCopies);
const FeatureIdWithContext kSides = JobFeaturesSource::Top(JobFeaturesSource::kSides);

class DataModelManagerStateTest : public ::testing::Test {
protected:
    // A model populated from the job-features source: 3 copies, two-sided.
    std::unique_ptr<DataModelManager> Populated() {
        // The null pointer means no application host, and the two flags leave the model writable
        // with its rules on.
        std::unique_ptr<DataModelManager> model(
            new DataModelManager(DM::DM_MODE_DOCUMENT, CZString(), strings, nullptr, false, false));
        // Population appends to the list it is given, so the model gets a local copy to extend.
        // The source itself is a fixture member and outlives each model a test holds.
        std::vector<DataSource*> sources = {&job};
        model->PopulateFromSourceData(sources, false);
        return model;
    }
    // Takes the widest filter, so a feature lost in a round trip was lost by the export or the
    // import and not left out on purpose.
    ByteBuffer State(DataModelManager& model) {
        ByteBuffer state;
        model.ExportDataModelState(state, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
        return state;
    }
    // The filter arguments must stay equal to those in State; a narrower set here would drop
    // attributes and make the two exports differ.
    std::unique_ptr<DataModelManager> FromState(const ByteBuffer& state) {
        return DataModelManager::CreateReadOnlyDataModelFromStateData(
            state, DM::DM_MODE_DOCUMENT, CZString(), strings, nullptr, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
            DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    }
    // The tests share this one subkey, so each writes a value before reading it back. The name
    // "Missing" must stay unwritten, because two tests rely on it not being there.
    RegistryKey Key() {
        return RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(u"Software\\StateTest"),
                                              KEY_ALL_ACCESS, false);
    }

    // Members are built in the order declared, and the string loader takes the facts in its
    // constructor, so the facts have to come first.
    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    JobFeaturesSource job;
};

TEST_F(DataModelManagerStateTest, AReadOnlyModelFromStateDataHoldsWhatWasExported) {
    // Gives each of the four default levels its own copies value, 11 to 14, so levels that were
    // swapped or merged on import would show up as differing records.
    std::unique_ptr<DataModelManager> model = Populated();
    for (int level = 1; level <= 4; ++level)
        model->GetDefaultSettingsRef().GetSettings(static_cast<DefaultSettingsEnum>(level)).SetIntegerValue(kCopies, 10 + level);
    // Makes the active level differ from the standard one, so the check on the copy cannot pass on
    // an untouched initial value.
    model->GetDefaultSettingsRef().SetActiveDefaults(DEFAULT_SETTINGS_OVERRIDDEN, false);
    const ByteBuffer state = State(*model);

    std::unique_ptr<DataModelManager> copy = FromState(state);
    EXPECT_TRUE(copy->IsReadOnly());
    EXPECT_EQ(nullptr, copy->GetStateInfoManagerPtr()) << "no engines";
    // The active level travels with the state, but the exposed level does not follow it: the copy
    // exposes the standard defaults while its active level is the overridden one.
    EXPECT_EQ(DEFAULT_SETTINGS_STANDARD, copy->GetExposedDefaultsLevel());
    EXPECT_EQ(DEFAULT_SETTINGS_OVERRIDDEN, copy->GetDefaultSettingsRef().GetActiveDefaultsLevel());
    int copies = 0;
    // The getters return a status: 1 comes with a value that is held. Asserting it first keeps the
    // comparison below from reading the initial 0.
    ASSERT_EQ(1, copy->GetCurrentSettingsRef().GetIntegerValue(kCopies, copies));
    EXPECT_EQ(3, copies);
    ValueId sides;
    ASSERT_EQ(1, copy->GetCurrentSettingsRef().GetOptionValue(kSides, sides));
    EXPECT_EQ(JobFeaturesSource::kTwoSidedLong, sides.GetValueEnum());
    EXPECT_TRUE(copy->GetCapabilitiesRef().IsFeatureSupported(kSides, false, true));
    // The copy is exported once more and the two exports are compared per namespace, which covers
    // far more attributes than the single values read above.
    const AttributeBytesNameSpaces exported(state, nullptr), again(State(*copy), nullptr);
    for (LONG space : {23004, 23002, 1, 2, 3, 4, 0}) {
        AttributeBytesRawList before, after;
        exported.GetNameSpaceAttributes(AttributeBytesNameSpacesId(space), before);
        again.GetNameSpaceAttributes(AttributeBytesNameSpacesId(space), after);
        // Two empty lists would compare equal, so a namespace dropped by both exports is caught
        // here and not by the comparison.
        EXPECT_FALSE(before.IsEmpty()) << "namespace " << space;
        EXPECT_EQ(Records(before), Records(after)) << "namespace " << space;
    }
}

// Covers whole-state export, single-list export and their imports on one key. The order matters,
// since later steps read the values "State" and "Current" that earlier steps wrote.
TEST_F(DataModelManagerStateTest, RegistryFormsWriteOrSkipAsStated) {
    std::unique_ptr<DataModelManager> model = Populated();
    RegistryKey key = Key();
    model->ExportDataModelState(key, CZString(u"State"), DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                DM::IOEFE_INCLUSIVE, SecretSettingsProtection::SECRET_SCOPE_USER);
    EXPECT_TRUE(key.DoesValueExist(CZString(u"State")));

    // An empty list is not written; a missing value imports nothing.
    std::unique_ptr<AttributeBytesListTranslator> printer = model->CreateAttributeBytesListTranslator(
        DM::SETTINGS_PRINTER_DEFAULT, 0, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    // The populated model has no printer defaults, so this translator yields an empty list and the
    // export must leave no value behind.
    DataModelManager::ExportAttributeBytesRawListToRegistryKey(key, CZString(u"Printer"), *printer,
                                                               SecretSettingsProtection::SECRET_SCOPE_USER);
    EXPECT_FALSE(key.DoesValueExist(CZString(u"Printer")));
    std::unique_ptr<AttributeBytesListTranslator> current = model->CreateAttributeBytesListTranslator(
        DM::SETTINGS_CURRENT, 0, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    DataModelManager::ExportAttributeBytesRawListToRegistryKey(key, CZString(u"Current"), *current,
                                                               SecretSettingsProtection::SECRET_SCOPE_USER);
    EXPECT_TRUE(key.DoesValueExist(CZString(u"Current")));

    std::unique_ptr<DataModelManager> other = Populated();
    // Moves copies away from the 3 that population gives. With 5 in place, an import that did
    // nothing leaves 5 and one that took effect brings back 3.
    other->GetIntegerFeature(kCopies).SetValue(5);
    other->ImportDataModelState(key, CZString(u"Missing"), AttributeTranslator::E_ACTION_REPLACE, DM::FPE_ALL_FEATURES,
                                DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    int copies = 0;
    other->GetCurrentSettingsRef().GetIntegerValue(kCopies, copies);
    EXPECT_EQ(5, copies);
    other->ImportDataModelState(key, CZString(u"State"), AttributeTranslator::E_ACTION_REPLACE, DM::FPE_ALL_FEATURES,
                                DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    other->GetCurrentSettingsRef().GetIntegerValue(kCopies, copies);
    EXPECT_EQ(3, copies);

    // Sets a value neither model has stored, so the 3 expected below can come only from the list
    // import and not from the state import before it.
    other->GetIntegerFeature(kCopies).SetValue(9);
    std::unique_ptr<AttributeBytesListTranslator> target = other->CreateAttributeBytesListTranslator(
        DM::SETTINGS_CURRENT, 0, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    DataModelManager::ImportAttributeBytesRawListFromRegistryKey(key, CZString(u"Current"), *target,
                                                                 AttributeTranslator::E_ACTION_REPLACE);
    other->GetCurrentSettingsRef().GetIntegerValue(kCopies, copies);
    EXPECT_EQ(3, copies);
    // For the default settings the second argument picks the level. The level 5 is refused when
    // the translator is created, before any attribute is read.
    EXPECT_THROW(model->CreateAttributeBytesListTranslator(DM::SETTINGS_DEFAULT, 5, DM::FPE_ALL_FEATURES,
                                                          DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE),
                 ExceptionIndexOutOfBounds);
}

// Stored settings of an older driver are outside data: the model's upgrade
// handler rewrites the banner sheet into job-sheets while they are imported.
TEST_F(DataModelManagerStateTest, ImportedOldSettingsAreUpgradedInThePopulatedModel) {
    std::unique_ptr<DataModelManager> model = Populated();
    const FeatureIdWithContext banner = JobFeaturesSource::Top(47), sheets = JobFeaturesSource::Top(706);
    // Sets the old attribute in the writing model directly, so the stored list carries it just as
    // older settings would.
    model->GetCurrentSettingsRef().SetOptionValue(banner, JobFeaturesSource::Value(5431));
    RegistryKey key = Key();
    std::unique_ptr<AttributeBytesListTranslator> current = model->CreateAttributeBytesListTranslator(
        DM::SETTINGS_CURRENT, 0, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    DataModelManager::ExportAttributeBytesRawListToRegistryKey(key, CZString(u"Old"), *current,
                                                               SecretSettingsProtection::SECRET_SCOPE_USER);

    // This model never had a banner sheet set, so the job-sheets value read below must come from
    // the upgrade during the import.
    std::unique_ptr<DataModelManager> other = Populated();
    std::unique_ptr<AttributeBytesListTranslator> target = other->CreateAttributeBytesListTranslator(
        DM::SETTINGS_CURRENT, 0, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    DataModelManager::ImportAttributeBytesRawListFromRegistryKey(key, CZString(u"Old"), *target,
                                                                 AttributeTranslator::E_ACTION_REPLACE);
    ValueId value;
    ASSERT_EQ(1, other->GetCurrentSettingsRef().GetOptionValue(sheets, value));
    EXPECT_EQ(9587, value.GetValueEnum());
    // No driver version attributes remain held after the import, so a later import does not start
    // with those of this one.
    EXPECT_EQ(nullptr, other->GetUpgradeServicesRef().GetImportedDriverVersionAttributes().Get());
}

// "saved-job" becomes a public save context where the printer supports one;
// a save disposition it does not support stays untouched.
TEST_F(DataModelManagerStateTest, SavedJobsFollowWhatThePrinterSupports) {
    // Casts a plain number to the feature enum, which lets the test name features by their
    // numbers.
    auto F = [](int number) { return FeatureId(static_cast<DM::tagFeatureEnum>(number)); };
    FeatureIdWithContext saveInfo(F(202));
    saveInfo.PushFeature(F(203));
    // Copies the two-step path 202, 203 before pushing 635, so saveInfo stays usable below as the
    // parent under which 635 is declared.
    FeatureIdWithContext saveContext = saveInfo;
    saveContext.PushFeature(F(635));
    FeatureIdWithContext saveDisposition(F(202));
    saveDisposition.PushFeature(F(63));
    std::unique_ptr<DataModelManager> model = Populated();
    // Population adds no such setting by itself, so the old value is put in by hand before the
    // list is exported.
    model->GetCurrentSettingsRef().SetOptionValue(JobFeaturesSource::Top(37), JobFeaturesSource::Value(8070));
    RegistryKey key = Key();
    std::unique_ptr<AttributeBytesListTranslator> current = model->CreateAttributeBytesListTranslator(
        DM::SETTINGS_CURRENT, 0, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    DataModelManager::ExportAttributeBytesRawListToRegistryKey(key, CZString(u"Old"), *current,
                                                               SecretSettingsProtection::SECRET_SCOPE_USER);

    std::unique_ptr<DataModelManager> other = Populated();
    CapabilitiesManager& caps = other->GetCapabilitiesRef();
    // Support is declared from the top down, each call naming the parent path: 202 at the root,
    // 203 under 202, then 635 under 202, 203. Feature 63 under 202 is left out on purpose.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(202)}, true);
    caps.AddSupportedFeatures(JobFeaturesSource::Top(202), {F(203)}, true);
    caps.AddSupportedFeatures(saveInfo, {F(635)}, true);
    // Pins the two preconditions of the test. If both paths were supported, or neither, the checks
    // at the end would no longer tell the two cases apart.
    ASSERT_TRUE(caps.IsFeatureSupported(saveContext, true, true));
    ASSERT_FALSE(caps.IsFeatureSupported(saveDisposition, true, true));
    std::unique_ptr<AttributeBytesListTranslator> target = other->CreateAttributeBytesListTranslator(
        DM::SETTINGS_CURRENT, 0, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    DataModelManager::ImportAttributeBytesRawListFromRegistryKey(key, CZString(u"Old"), *target,
                                                                 AttributeTranslator::E_ACTION_REPLACE);
    ValueId value;
    ASSERT_EQ(1, other->GetCurrentSettingsRef().GetOptionValue(saveContext, value));
    EXPECT_EQ(8785, value.GetValueEnum());
    // The status is 3 here where a held value gives 1, so the import wrote nothing to the
    // unsupported path.
    EXPECT_EQ(3, other->GetCurrentSettingsRef().GetOptionValue(saveDisposition, value));
}

// The capability document in the registry: written when there is one; a
// missing or empty value imports nothing rather than failing as a document.
TEST_F(DataModelManagerStateTest, CapabilityDocumentsInTheRegistryImportOnlyWhatIsThere) {
    std::unique_ptr<DataModelManager> model = Populated();
    RegistryKey key = Key();
    model->ExportZcapXmlToRegistryKey(key, CZString(u"Zcap"), ZcapTranslator::EZCAP_DRIVER, DEFAULT_SETTINGS_STANDARD);
    ASSERT_TRUE(key.DoesValueExist(CZString(u"Zcap")));
    const ByteBuffer document = key.GetBytesValue(CZString(u"Zcap"), ByteBuffer());
    EXPECT_NE(std::string(document.begin(), document.end()).find("<?xml"), std::string::npos);

    std::unique_ptr<DataModelManager> other = Populated();
    // Stores a value that exists with zero bytes, a case apart from "Missing", where the key has
    // no such value at all.
    key.SetBytesValue(CZString(u"Empty"), ByteBuffer());
    // The real document comes last and goes through the same call, so the quiet result for the
    // first two names is not due to arguments that import nothing.
    for (const char* name : {"Missing", "Empty", "Zcap"})
        EXPECT_NO_THROW(other->ImportZcapXmlFromRegistryKey(key, CZString(name), ZcapTranslator::EZCAP_DRIVER,
                                                            AttributeTranslator::E_ACTION_REPLACE,
                                                            DEFAULT_SETTINGS_STANDARD,
                                                            ZcapTranslator::EZCAP_FULLY_POPULATE_ON_IMPORT))
            << name;
    // Two bytes are enough to count as a document, so this value reaches the parser and its
    // failure must come out as an exception, unlike the empty value above.
    key.SetBytesValue(CZString(u"Broken"), ByteBuffer{'<', 'x'});
    EXPECT_ANY_THROW(other->ImportZcapXmlFromRegistryKey(key, CZString(u"Broken"), ZcapTranslator::EZCAP_DRIVER,
                                                         AttributeTranslator::E_ACTION_REPLACE,
                                                         DEFAULT_SETTINGS_STANDARD,
                                                         ZcapTranslator::EZCAP_FULLY_POPULATE_ON_IMPORT));
}

}  // namespace

}  // namespace data_model_manager_state_test
