#pragma once
// The data model's service interfaces. DataModelObserverInterfaces is the
// narrow part handed to data sources for their registrations and mass
// changes; FeatureServices adds the typed feature references, transactions
// and undo. Every operation is pure; DataModelFeatureServices implements
// them.
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/ground/CZString.h"

class AttributeBytesListTranslator;
class AttributeFilter;
class BooleanFeatureRef;
class BytesFeatureRef;
class DateTimeFeatureRef;
class DimensionFeatureRef;
class EventNotification;
class FeatureId;
class FeatureIdWithContext;
class FeatureRef;
class IntegerFeatureRef;
class IObserver;
class ListOfFeaturesRef;
class ListOfValuesRef;
class MediaHandler;
class OptionFeatureRef;
class RangeFeatureRef;
class RangeOfDimensionFeatureRef;
class ResolutionFeatureRef;
class SetOfSettingIds;
class SettingIdWithContext;
class StringFeatureRef;
class TransactionRef;
class UpgradeServices;
class ValueId;

// How a validation enforces the required features; declared at namespace
// scope so the settings translation below can name it opaquely.
enum EnforceRequiredFeaturesEnum : int {};

class KQCORE_API DataModelObserverInterfaces {
public:
    virtual ~DataModelObserverInterfaces();
    virtual void RegisterObserver(IObserver& observer, const EventId& event, unsigned priority) = 0;
    // The setting is cloned.
    virtual void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                  const SettingIdWithContext& setting, const FeatureChangeId& change,
                                  unsigned priority) = 0;
    // Every kind of change but FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED.
    virtual void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                  const SettingIdWithContext& setting, unsigned priority) = 0;
    virtual void UnregisterObserver(IObserver& observer, const EventId& event, unsigned priority) = 0;
    virtual void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                    const SettingIdWithContext& setting, const FeatureChangeId& change,
                                    unsigned priority) = 0;
    virtual void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                    const SettingIdWithContext& setting, unsigned priority) = 0;
    virtual void ProcessEvent(const EventNotification& notification) = 0;
    // The upgrade services' registrations for imported features (current and
    // default settings only) and for the ready-for-upgrade event.
    virtual void RegisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                         const SettingIdWithContext& setting, unsigned priority) = 0;
    virtual void UnregisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                           const SettingIdWithContext& setting, unsigned priority) = 0;
    virtual void RegisterForUpgradeEvent(IObserver& observer, unsigned priority) = 0;
    virtual void UnregisterForUpgradeEvent(IObserver& observer, unsigned priority) = 0;
    // Hold feature-change notifications; pairs nest, the outermost
    // EndMassSet delivers.
    virtual void BeginMassSet() = 0;
    virtual void EndMassSet() = 0;
    virtual void DumpCapabilitiesManager() const = 0;
    virtual void DumpCbrServices() const = 0;
};

class KQCORE_API FeatureServices : public DataModelObserverInterfaces {
public:
    using EnforceRequiredFeaturesEnum = ::EnforceRequiredFeaturesEnum;

    ~FeatureServices() override;

    virtual bool IsFeatureSupported(const FeatureIdWithContext& feature, bool useCache) = 0;
    virtual ListOfFeaturesRef GetFeatures(const FeatureId& feature) = 0;
    virtual ListOfFeaturesRef GetFeatures() = 0;
    // Never throws for a syntax: the kind follows the feature.
    virtual std::unique_ptr<FeatureRef> GetFeature(const FeatureIdWithContext& feature) = 0;
    // The typed getters throw ExceptionFeatureIsOfADifferentType for a
    // feature of another syntax.
    virtual ListOfFeaturesRef GetListOfFeatures(const FeatureIdWithContext& feature) = 0;
    virtual ListOfValuesRef GetListOfValues(const FeatureIdWithContext& feature) = 0;
    virtual BooleanFeatureRef GetBooleanFeature(const FeatureIdWithContext& feature) = 0;
    virtual IntegerFeatureRef GetIntegerFeature(const FeatureIdWithContext& feature) = 0;
    virtual DimensionFeatureRef GetDimensionFeature(const FeatureIdWithContext& feature) = 0;
    virtual OptionFeatureRef GetOptionFeature(const FeatureIdWithContext& feature) = 0;
    virtual RangeFeatureRef GetRangeFeature(const FeatureIdWithContext& feature) = 0;
    virtual RangeOfDimensionFeatureRef GetRangeOfDimensionFeature(const FeatureIdWithContext& feature) = 0;
    virtual ResolutionFeatureRef GetResolutionFeature(const FeatureIdWithContext& feature) = 0;
    virtual BytesFeatureRef GetBytesFeature(const FeatureIdWithContext& feature) = 0;
    virtual DateTimeFeatureRef GetDateTimeFeature(const FeatureIdWithContext& feature) = 0;
    virtual StringFeatureRef GetStringFeature(const FeatureIdWithContext& feature) = 0;
    // Attribute-bytes translators, owned by the caller: over the current
    // settings with the given filter, or with the filter made of the three
    // enumerations.
    virtual std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslator(
        std::unique_ptr<AttributeFilter> filter) = 0;
    virtual std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslator(
        DataModelIds::FeaturesParticipatingInFormatEnum participating,
        DataModelIds::IncludeOrExcludeContextsEnum contextFilter,
        DataModelIds::IncludeOrExcludeFeaturesEnum featureFilter) = 0;
    // Defaults belong to context features rather than to list items.
    virtual std::unique_ptr<FeatureIdWithContext> GetAppropriateFeatureForDefaults(
        const FeatureIdWithContext& feature) = 0;
    // Over the active defaults, contexts and features included.
    virtual std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForDefaults(
        DataModelIds::FeaturesParticipatingInFormatEnum participating) = 0;
    virtual MediaHandler& GetMediaHandlerRef() = 0;
    virtual const UpgradeServices& GetUpgradeServicesRef() const = 0;
    virtual UpgradeServices& GetUpgradeServicesRef() = 0;
    virtual void GetAllContextsForFeature(const FeatureId& feature, std::vector<FeatureIdWithContext>& out) = 0;
    virtual void SetToDefaultValues(const SetOfSettingIds& settings,
                                    DataModelIds::FeaturesParticipatingInFormatEnum participating,
                                    DataModelIds::IncludeOrExcludeContextsEnum contextFilter,
                                    DataModelIds::IncludeOrExcludeFeaturesEnum featureFilter) = 0;
    virtual void RecordTransactions() = 0;
    virtual bool CanUndo() = 0;
    virtual std::unique_ptr<TransactionRef> GetOpenTransactionRef() = 0;
    virtual std::unique_ptr<TransactionRef> GetOpenGroupTransactionRef() = 0;
    virtual void UndoLastTransaction() = 0;
    virtual void DumpConstraintEngine() const = 0;
    virtual void DumpCurrentSettings() const = 0;
    virtual void DumpDefaultSettings() const = 0;
    virtual void DumpEventsObserverManager() const = 0;
    virtual void DumpFeatureContextTracker() const = 0;
    virtual void DumpFeaturesObserverManager() const = 0;
    virtual void DumpNamedPaperServices() const = 0;
    virtual void DumpPrintWith() const = 0;
    virtual void DumpRequiredFeatureHandler() const = 0;
    virtual void Dump() const = 0;
    virtual void ClearPrevious() = 0;
    virtual void AddOptionConstrAlias(const FeatureId& feature, const ValueId& value, const FeatureId& aliasFeature,
                                      const ValueId& aliasValue) = 0;
    // The same for paths; either may begin with the wildcard feature, which
    // stands for any context.
    virtual void AddOptionConstrAlias(const FeatureIdWithContext& feature, const ValueId& value,
                                      const FeatureIdWithContext& aliasFeature, const ValueId& aliasValue) = 0;
    virtual bool AreFeatureRestrictionsActiveForConstraints() = 0;
    virtual void SetFeatureRestrictionsForConstraints(const std::vector<FeatureIdWithContext>& features) = 0;
    virtual void RemoveFeatureRestrictionsForConstraints() = 0;

    static CZString GetDebugDisplayStringForParticipatingFeatures(int value);
    static CZString GetDebugDisplayStringForFilterMeaning(int value);
    static CZString GetDebugDisplayStringForContextFilter(int value);
};
