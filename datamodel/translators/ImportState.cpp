/*
 * Holds what an import into one Settings object collects, and brackets that import with the
 * translator's setup and cleanup. The constructor sets up and the destructor cleans up, while
 * ReplaceFilter closes the bracket of the old filter and opens one for the new. Without a
 * translator these calls are skipped and the object is just the container of the import's data.
 */
#include "datamodel/translators/ImportState.h"

#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/translators/AttributeTranslator.h"

namespace {
// Nothing is evicted while an import runs.
const int kUseWeight = 4;
// ImportDestinationSnapshot::Restore depends on this: a path dropped from the original or new
// feature lists would not be put back in the settings' cache.
const int kAgeWeight = -1;
const int kRecencyWeight = -3;
}  // namespace

ImportState::~ImportState() = default;

// Passes an empty context and a false singleList. A context object is made even so, which lets
// GetImportContext dereference it without a check.
SingleSettingsImportState::SingleSettingsImportState(AttributeTranslator* translator,
                                                     std::unique_ptr<AttributeFilter> filter, Settings& settings,
                                                     ListOfAttributes& root, ListValue& destination)
    : SingleSettingsImportState(translator, std::move(filter), settings, root, FeatureIdWithContext(), false,
                                destination) {}

SingleSettingsImportState::SingleSettingsImportState(AttributeTranslator* translator,
                                                     std::unique_ptr<AttributeFilter> filter, Settings& settings,
                                                     ListOfAttributes& root, const FeatureIdWithContext& context,
                                                     bool singleList, ListValue& destination)
    : m_filter(std::move(filter)), m_pTranslator(translator), m_valueChanged(std::make_shared<SetOfSettingIds>()),
      m_featureImported(std::make_shared<SetOfSettingIds>()), m_parentSpecified(std::make_shared<SetOfSettingIds>()),
      m_supportedChanged(std::make_shared<SetOfSettingIds>()), m_requiredChanged(std::make_shared<SetOfSettingIds>()),
      m_userDefinableChanged(std::make_shared<SetOfSettingIds>()),
      m_supportedFeatureSet(std::make_shared<SetOfSettingIds>()),
      m_parentsToUnspecify(CZString(u"ParentSettingsToUnspecifyIfNotFound"), kUseWeight, kAgeWeight, kRecencyWeight),
      m_originalFeatureLists(CZString(u"Original Feature List Cache"), kUseWeight, kAgeWeight, kRecencyWeight),
      m_newFeatures(CZString(u"New Features Cache"), kUseWeight, kAgeWeight, kRecencyWeight), m_settings(settings),
      m_root(root), m_context(new FeatureIdWithContext(context)), m_bSingleList(singleList),
      m_destination(destination) {
    // Setup runs in the body, once all members are initialized. With a translator the filter must
    // not be null, since it is dereferenced here.
    if (m_pTranslator) AttributeTranslator::SetupBeforeTranslatorImport(m_settings, *m_filter);
}

SingleSettingsImportState::~SingleSettingsImportState() {
    // The body runs before the members are destroyed, so the filter is still alive for the
    // cleanup.
    if (m_pTranslator) AttributeTranslator::CleanUpAfterTranslatorImport(m_settings, *m_filter);
}

// A null filter leaves the present one in force. Otherwise the order matters: cleanup needs the
// filter that setup was given, so it comes before the move, and the destructor later cleans up
// with the new filter.
void SingleSettingsImportState::ReplaceFilter(std::unique_ptr<AttributeFilter> filter) {
    if (!filter) return;
    if (m_pTranslator) AttributeTranslator::CleanUpAfterTranslatorImport(m_settings, *m_filter);
    m_filter = std::move(filter);
    if (m_pTranslator) AttributeTranslator::SetupBeforeTranslatorImport(m_settings, *m_filter);
}

// The map shares the live sets instead of copying them, so changes recorded after this call show
// in it too. The supported-feature set and the prepared-unspecified set are not among the reported
// kinds.
std::map<FeatureChangeId, SingleSettingsImportState::SetPtr> SingleSettingsImportState::GetChangeSetsByKind() const {
    return {
        {FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED), m_valueChanged},
        {FeatureChangeId(DataModelIds::FEAT_CHANGE_FEATURE_IMPORTED), m_featureImported},
        {FeatureChangeId(DataModelIds::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED), m_parentSpecified},
        {FeatureChangeId(DataModelIds::FEAT_CHANGE_SUPPORTED_CHANGED), m_supportedChanged},
        {FeatureChangeId(DataModelIds::FEAT_CHANGE_REQUIRED_CHANGED), m_requiredChanged},
        {FeatureChangeId(DataModelIds::FEAT_CHANGE_USER_DEFINABLE_CHANGED), m_userDefinableChanged},
    };
}
