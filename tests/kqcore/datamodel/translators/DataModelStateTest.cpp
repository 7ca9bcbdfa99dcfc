/*
 * Checks that a data model's settings, capabilities and active default level survive being written
 * to a byte state and read into another model. Each test builds a source model, exports it to
 * bytes and imports them into a fresh model, or asks the state object directly which settings
 * instance an id stands for. Secrets depend on the process identity at export and import, so that
 * test switches users between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/translators/DataModelState.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "platform/security/WinSecurity.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/ground/Exceptions.h"

namespace data_model_state_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

const DataModelState::Filter kAll{FPE_ALL_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE};
const FeatureIdWithContext kCopies = Path({43});
const FeatureIdWithContext kPassword = Path({905});
const CZString kSecret(u"ld4p-s3cret");

// A model's settings instances and its state container over them.
struct Model {
    // Builds a new state object on each call, always over the same services, so an Export() after
    // an Import() sees what the import stored.
    DataModelState State() {
        return DataModelState(services.GetCapabilitiesRef().GetCapabilitiesSettingsRef(),
                              services.GetCurrentSettingsRef(), services.GetDefaultSettingsRef(), services, nullptr);
    }
    Settings& Level(int level) { return services.GetDefaultSettingsRef().GetSettings(static_cast<DefaultSettingsEnum>(level)); }
    // Returns 0 when the value is not found, so tests must store copies other than 0 to tell a
    // stored value from a missing one.
    int Copies(Settings& settings) {
        int copies = 0;
        return settings.GetIntegerValue(kCopies, copies) == 1 ? copies : 0;
    }
    // Works in two steps: the settings are gathered into a container of namespaces, which is then
    // turned into bytes. Secrets are protected with user scope, so the identity in force at this
    // call decides who can read them back.
    ByteBuffer Export() {
        AttributeBytesNameSpaces container;
        State().ExportDataModelNameSpaces(container, kAll, SecretSettingsProtection::SECRET_SCOPE_USER);
        ByteBuffer bytes;
        container.GetAttributeBytesNameSpacesState(bytes);
        return bytes;
    }
    void Import(const ByteBuffer& bytes) {
        State().ImportDataModelNameSpaces(AttributeBytesNameSpaces(bytes, nullptr),
                                          AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                          AttributeTranslator::E_ACTION_REPLACE, kAll);
    }
    CapabilitiesTestServices services;
};

// Turns the text into bytes first and looks for that run at any offset, so the secret is found
// wherever it lies in the state.
bool HoldsText(const ByteBuffer& bytes, const CZString& text) {
    ByteBuffer utf16;
    utf16.append(text);
    return std::search(bytes.begin(), bytes.end(), utf16.begin(), utf16.end()) != bytes.end();
}

}  // namespace

TEST(DataModelStateTest, ExportThenImportGivesTheSameSettingsAndActiveLevel) {
    Model source;
    source.services.GetCurrentSettingsRef().SetIntegerValue(kCopies, 3);
    // Each level gets its own number, 11 to 14, and the current settings get 3, so values that
    // land in the wrong instance are noticed.
    for (int level = 1; level <= 4; ++level) source.Level(level).SetIntegerValue(kCopies, 10 + level);
    source.services.GetDefaultSettingsRef().SetActiveDefaults(DEFAULT_SETTINGS_OVERRIDDEN, false);
    source.services.GetCapabilitiesRef().AddSupportedFeatures(FeatureIdWithContext(), Features({43}), true);
    const ByteBuffer state = source.Export();

    Model copy;
    copy.Import(state);
    EXPECT_EQ(3, copy.Copies(copy.services.GetCurrentSettingsRef()));
    for (int level = 1; level <= 4; ++level) EXPECT_EQ(10 + level, copy.Copies(copy.Level(level))) << level;
    EXPECT_EQ(DEFAULT_SETTINGS_OVERRIDDEN, copy.services.GetDefaultSettingsRef().GetActiveDefaultsLevel());
    EXPECT_TRUE(copy.services.GetCapabilitiesRef().IsFeatureSupported(kCopies, false, true));
    // Compares the bytes, not only the values read above, so the export must write equal settings
    // in an identical way every time.
    EXPECT_EQ(state, copy.Export()) << "the copy exports the same state";
}

TEST(DataModelStateTest, OnlyTheNamespacesPresentAreImported) {
    Model source;
    source.services.GetCurrentSettingsRef().SetIntegerValue(kCopies, 3);
    AttributeBytesNameSpaces full(source.Export(), nullptr);
    AttributeBytesNameSpaces onlyCurrent;
    AttributeBytesRawList current;
    full.GetNameSpaceAttributes(AttributeBytesNameSpacesId(SETTINGS_CURRENT), current);
    onlyCurrent.SetNameSpaceAttributes(AttributeBytesNameSpacesId(SETTINGS_CURRENT), current);
    // A level attribute that is not an integer is ignored, so is a level that
    // cannot be active.
    for (const AttributeBytesValue* level :
         {static_cast<const AttributeBytesValue*>(new AttributeBytesStringValue(CZString(u"2"))),
          static_cast<const AttributeBytesValue*>(new AttributeBytesIntegerValue(4))}) {
        AttributeBytesRawList levelList;
        levelList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(0), *level));
        delete level;
        onlyCurrent.SetNameSpaceAttributes(AttributeBytesNameSpacesId(0), levelList);
        Model target;
        // Level 1 is given a value that the imported state does not mention. The import replaces,
        // so the 7 survives only if namespaces absent from the state are left alone.
        target.Level(1).SetIntegerValue(kCopies, 7);
        ByteBuffer bytes;
        onlyCurrent.GetAttributeBytesNameSpacesState(bytes);
        target.Import(bytes);
        EXPECT_EQ(3, target.Copies(target.services.GetCurrentSettingsRef()));
        EXPECT_EQ(7, target.Copies(target.Level(1))) << "defaults left as they were";
        EXPECT_EQ(DEFAULT_SETTINGS_STANDARD, target.services.GetDefaultSettingsRef().GetActiveDefaultsLevel());
    }
}

TEST(DataModelStateTest, InstancesOutsideTheTableAreRefused) {
    Model model;
    DataModelState state = model.State();
    // Compares addresses, so the state must hand out the model's own instance and not a copy. The
    // supplemental and printer ids lead to levels 3 and 4 with instance 0, while SETTINGS_DEFAULT
    // takes the level as its instance number.
    EXPECT_EQ(&model.Level(3), &state.ResolveSettings(SETTINGS_SUPPLEMENTAL_DEFAULT, 0));
    EXPECT_EQ(&model.Level(4), &state.ResolveSettings(SETTINGS_PRINTER_DEFAULT, 0));
    EXPECT_EQ(&model.Level(2), &state.ResolveSettings(SETTINGS_DEFAULT, 2));
    // The first two pairs have a known id with an instance on either side of the levels; the
    // others fail on the id, even with instance 0.
    const std::pair<int, int> refused[] = {{SETTINGS_DEFAULT, 5}, {SETTINGS_DEFAULT, -1}, {SETTINGS_CBRS, 0},
                                           {SETTINGS_TEMP, 0}, {23001, 0}};
    for (const auto& r : refused)
        EXPECT_THROW(state.CreateAttributeBytesListTranslator(r.first, r.second, kAll), ExceptionIndexOutOfBounds)
            << r.first << "/" << r.second;
}

TEST(DataModelStateTest, SecretsAreSealedInTheStateAndComeBackForTheirOwner) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    Model source;
    source.services.GetCurrentSettingsRef().SetStringValue(kPassword, kSecret);
    CZString check;
    // Makes sure the source itself can read the password, so that a missing value later on is due
    // to the import and not to the setup.
    ASSERT_EQ(1, source.services.GetCurrentSettingsRef().GetStringValue(kPassword, check));
    const ByteBuffer state = source.Export();
    EXPECT_FALSE(HoldsText(state, kSecret));

    Model owner;
    owner.Import(state);
    CZString back;
    EXPECT_EQ(1, owner.services.GetCurrentSettingsRef().GetStringValue(kPassword, back));
    EXPECT_EQ(kSecret, back);

    // The switch comes before the import, because the same bytes must now be opened under another
    // identity than the one that sealed them.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"bob", nullptr, FALSE));
    Model other;
    other.Import(state);
    // Only the status is checked: back was filled by the owner's read above and may still hold the
    // secret.
    EXPECT_NE(1, other.services.GetCurrentSettingsRef().GetStringValue(kPassword, back));
    // Ends the identity set above, so that tests run later in this process do not act as bob.
    RevertToSelf();
}

}  // namespace data_model_state_test
