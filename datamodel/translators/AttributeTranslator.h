#pragma once
// AttributeTransformer and AttributeTranslator: the base of every component
// that carries settings into or out of a Settings instance in bulk. The
// translator owns the filter that decides which settings take part and
// holds the generic import steps: preparing the destination, placing each
// imported value with the list action asked for, keeping specified states
// of values and parent lists right, the document's time-zone offset, and
// the change report at the end.
#include <map>
#include <memory>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/settings/TranslationKinds.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/ImportState.h"

class Attribute;
class ListOfAttributes;
class ListValue;
class Settings;
class SettingsContext;
class SupportedFeatureNotificationManager;

class AttributeTransformer {
public:
    AttributeTransformer() = default;
    AttributeTransformer(const AttributeTransformer&) = delete;
    AttributeTransformer& operator=(const AttributeTransformer&) = delete;
    virtual ~AttributeTransformer();

    // Announces what the import collected (single-settings states only).
    virtual void ReportImportChanges(ImportState& state);

protected:
    using ChangeSets = std::map<FeatureChangeId, std::shared_ptr<SetOfSettingIds>>;

    static ListOfAttributes& GetListOfAttributesFromSettings(Settings& settings);
    static const ListOfAttributes& GetListOfAttributesFromSettings(const Settings& settings);
    static void ReportSettingsAffectedByOperation(Settings& settings, SetOfSettingIds& valueChanged,
                                                  SetOfSettingIds& parentSpecifiedOrCreated);
    static void RevokeNotificationsForDeletedSettings(Settings& settings, SetOfSettingIds& settingIds);
    static void ReportAllSettingsAffectedByImportOperation(Settings& settings, const ChangeSets& sets);

    // A list of values holding the features of a list-of-features
    // capability: its features before the import are kept once.
    static bool PrepareToImportListOfFeatures(const SettingsContext& context, SingleSettingsImportState& state,
                                              const SettingIdWithContext& setting, const ListValue& list);
    static void DoPostProcessingForImportOfListOfFeatures(SingleSettingsImportState& state,
                                                          const SettingIdWithContext& setting);
    static void AssignTimeZoneOffsetToImportedDateTimeAttributes(SingleSettingsImportState& state);

private:
    static void ReportSpecificChangeType(Settings& settings, DataModelIds::FeatureChangeEnum change,
                                         const ChangeSets& sets);
};

// The import actions and data sources are TranslationKinds'.
class KQCORE_API AttributeTranslator : public AttributeTransformer, public TranslationKinds {
public:

    // Run-time values one import may create for value names the dictionary
    // does not know (settings XML and attribute-bytes lists alike); an
    // import naming more is refused before anything is changed, so stored
    // data cannot grow the dictionaries without end.
    static constexpr unsigned kMaxRunTimeValuesPerImport = 256;

    // Takes the filter and calls its Prepare.
    explicit AttributeTranslator(std::unique_ptr<AttributeFilter> filter);
    ~AttributeTranslator() override;

    static CZString GetDebugDisplayString(ImportListOfValuesActionEnum action);
    static CZString GetDebugDisplayString(SourceOfTranslatorDataEnum source);

    // The state of one import around a filter (a clone of the translator's).
    virtual std::unique_ptr<ImportState> CreateImportState(std::unique_ptr<AttributeFilter> filter) = 0;
    // Where an attribute found below parent is kept; null: neither imported
    // nor exported.
    virtual std::unique_ptr<SettingIdWithContext> GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                                const AttributeId& id, bool,
                                                                                bool) const = 0;
    // GetUpdatedContextForAttribute of a member's id; a translator may let
    // the path share the member's own id.
    virtual std::unique_ptr<SettingIdWithContext> GetUpdatedContextForMember(const SettingIdWithContext& parent,
                                                                             const Attribute& member, bool first,
                                                                             bool second) const;
    // The filter's IsIncludedInImport of the path GetUpdatedContextForMember
    // (first flag set) makes for the member, when it is told without the
    // path.
    virtual AttributeFilter::FeatureDecisionEnum DecideImportOfMember(const AttributeFilter& filter,
                                                                      const SettingIdWithContext& parent,
                                                                      const Attribute& member, bool isList) const;
    virtual void PrepareDestinationForImport(SourceOfTranslatorDataEnum source, ImportListOfValuesActionEnum action,
                                             ImportState& state);

    const AttributeFilter& GetFilter() const { return *m_filter; }

    // Tell the settings' supported-feature notification manager, if any,
    // that an import with this filter begins or ends.
    static void SetupBeforeTranslatorImport(SettingsContext& context, const AttributeFilter& filter);
    static void CleanUpAfterTranslatorImport(SettingsContext& context, const AttributeFilter& filter);

protected:
    void PrepareAttributeListForImport(const AttributeFilter& filter, SourceOfTranslatorDataEnum source,
                                       ImportListOfValuesActionEnum action, SingleSettingsImportState& state,
                                       const SettingIdWithContext& context, ListValue& list, bool keepSpecified,
                                       bool membersOnly);
    void PrepareAttributeInstanceForImport(const AttributeFilter& filter, SourceOfTranslatorDataEnum source,
                                           ImportListOfValuesActionEnum action, SingleSettingsImportState& state,
                                           const SettingIdWithContext& parentContext, Attribute& attribute,
                                           bool keepSpecified, bool membersOnly);
    void PrepareToReplaceListOfValues(SingleSettingsImportState& state, const SettingIdWithContext& context,
                                      ListValue& list, bool isListOfFeatures);
    void ProcessListValueSpecifiedState(SingleSettingsImportState& state, const SettingIdWithContext& context,
                                        ListValue& list, bool presentInSource, bool forceChanged,
                                        bool insideImportedParent, bool& changed, bool& parentNotCreated);
    // The list that receives the members of an imported list or collection;
    // null when none exists and create is false.
    ListValue* GetOrCreateChildAttributeList(ListValue& parent, unsigned itemCount, const AttributeId& id,
                                             AttributeValue::AttributeValueEnum type,
                                             ImportListOfValuesActionEnum action, bool singleChild, bool& existed,
                                             bool create, std::unique_ptr<ListValue>& created) const;
    bool ImportNewAttribute(ImportListOfValuesActionEnum action, SingleSettingsImportState& state,
                            const SettingIdWithContext& parentContext, ListValue& parent,
                            const SetOfSettingIds::PathPtr& context, bool forceChanged, bool insideImportedParent,
                            bool isListOfFeatures, std::unique_ptr<AttributeId> id,
                            std::unique_ptr<AttributeValue> value);
    void UnspecifyTheseParents(SingleSettingsImportState& state);
    void UseSupportedFeatureNotificationManagerToAddNotifications(const AttributeFilter& filter,
                                                                  SingleSettingsImportState& state);

    void ProcessParticipatingParentListsWithSupportedFeatureNotificationManager(
        SupportedFeatureNotificationManager& manager, const AttributeFilter& filter, SingleSettingsImportState& state,
        const SettingIdWithContext& context, const ListValue& list, bool parentChanged);

    // Notifications are wanted for the context.
    static bool AreNotificationsWanted(const Settings& settings, const SettingIdWithContext& context);

private:
    bool CollectTimeZoneRelatedAttributes(SingleSettingsImportState& state, const SettingIdWithContext& context,
                                          Attribute* attribute);

    std::unique_ptr<AttributeFilter> m_filter;
};
