#pragma once
// ConstraintEngineHost: the first-generation engine's view of the data
// model. It answers the engine's questions about features, values and
// contexts, writes its corrections into the current settings and the
// capabilities, and, as the observer of feature changes, queues the value
// changes of every delivered bundle for the engine and runs its two
// evaluation passes. The engine owns it; it keeps the second-generation
// host alive while it lives.
#include <memory>
#include <set>
#include <vector>
#include "constraintengine/rules/statements/IDriverStateResult.h"
#include "constraintengine/host/IConstraintEngineHost.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/IObserver.h"

class CapabilitiesManager;
class DataModelFeatureServices;
class EventObserverManager;
class FeatureChangeObserverManager;
class FeaturePolicies;
class IConstraintEngineMkIIHost;
class NotificationBundle;
class Settings;

class ConstraintEngineHost : public IConstraintEngineHost, public IObserver {
public:
    // Bundles in a row that hold nothing but echoes of the engine's own
    // corrections, whose changes are still queued; later ones are evaluated
    // without them, so two rows that correct each other come to rest.
    static constexpr unsigned kMaxCorrectionRounds = 20;

    // A level of a setting's path: the feature and, when the level names
    // exactly one list item, that item.
    struct ContextPathStep {
        SharedPtr<FeatureId> feature;
        SharedPtr<ListOfValuesItemId> item;
    };
    typedef std::vector<ContextPathStep> ContextPath;

    // manager: the data model's feature services (the data-model manager).
    ConstraintEngineHost(Settings& current, CapabilitiesManager& capabilities, const FeaturePolicies& policies,
                         DataModelFeatureServices& manager, const std::shared_ptr<IConstraintEngineMkIIHost>& mkIIHost);
    ConstraintEngineHost(const ConstraintEngineHost&) = delete;
    ConstraintEngineHost& operator=(const ConstraintEngineHost&) = delete;
    // Cancels the subscriptions it made, so the observer managers must
    // still exist (the engine, which owns the host, goes first).
    ~ConstraintEngineHost() override;

    void SetEngine(IConstraintEngine* engine) { m_engine = engine; }
    IConstraintEngine* GetEngine() const { return m_engine; }
    void AttachToDataModel(IConstraintEngine* engine, FeatureChangeObserverManager* changes,
                           EventObserverManager* events);
    bool IsProgrammaticInfoButtonMessageOn() const override;
    bool IsStarted() const { return m_started; }
    const std::set<FeatureIdWithContext>& GetRepresentedFeatures() const { return m_represented; }
    typedef std::multiset<std::pair<FeatureIdWithContext, unsigned>> Subscriptions;
    // The feature-change subscriptions in force, by feature and priority.
    const Subscriptions& GetSubscriptions() const { return m_subscriptions; }
    // The fixed context list handed to the engine (entries whose features
    // the dictionary lacks are left out).
    static std::vector<FeatureIdWithContext> BuildContextList();

    // IObserver.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // IConstraintEngineHost.
    bool IsRequired(const FeatureIdWithContext& feature) override;
    bool IsReadOnly(const FeatureIdWithContext& feature) override;
    bool IsImmutable(const FeatureIdWithContext& feature) override;
    bool AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& feature) override;
    bool IsFeatureAllowedByRestrictions(const SettingIdWithContext& setting) override;
    bool AreFeatureRestrictionsActiveForConstraints() override { return m_restrictionActive; }
    bool CompareCurrentValue(const SettingIdWithContext& setting, const AttributeValue* reference,
                             IDriverStateResult::OperatorComparisonEnum comparison) override;
    bool CompareValues(const AttributeValue* value, const AttributeValue* reference,
                       IDriverStateResult::OperatorComparisonEnum comparison) override;
    void RemoveFeatureFromCapabilities(const FeatureIdWithContext& feature) override;
    void RemoveValuesFromCapabilities(const FeatureIdWithContext& feature, const std::vector<ValueId>& values) override;
    void RemoveUnspecifiedFromCapabilities(const FeatureIdWithContext& feature) override;
    std::unique_ptr<AttributeValue> GetCurrentValue(const SettingIdWithContext& setting) override;
    std::unique_ptr<AttributeValue> GetDefaultValue(const FeatureIdWithContext& feature) override;
    bool SetValue(const FeatureIdWithContext& feature, const AttributeValue* value, bool* changed, bool checkOnly,
                  bool markSpecifiedOnly) override;
    int GetContextRoot(const SettingIdWithContext& setting, int* kind) override;
    int GetResolvedContextKind(const SettingIdWithContext& context, const SettingIdWithContext& selection) override;
    void GetListItemIds(const SettingIdWithContext& setting, std::vector<ListOfValuesItemId>& items) override;
    unsigned GetNumberOfListItems(const SettingIdWithContext& setting) override;
    std::unique_ptr<SettingIdWithContext> ResolveInContext(const SettingIdWithContext& context,
                                                           const SettingIdWithContext& selection, bool* flag,
                                                           bool ignoreSupport) override;
    std::unique_ptr<SettingIdWithContext> TranslateToContext(DataModelIds::tagFeatureEnum root,
                                                             const SettingIdWithContext& setting) override;
    bool ResolveRelationCounterpart(const SettingIdWithContext& setting, const FeatureId& first,
                                    const FeatureId& second, SharedPtr<SettingIdWithContext>& counterpart,
                                    bool* fromJob) override;
    bool AreInSameContext(const SettingIdWithContext& a, const SettingIdWithContext& b) override;
    bool GetSupportedValues(const FeatureIdWithContext& feature, std::vector<ValueId>& values) override;
    void GetSupportedValuesWithUnspecified(const FeatureIdWithContext& feature, std::vector<ValueId>& values) override;
    void ReportFeatureStateChanged(const FeatureIdWithContext& feature) override;
    void ReportUnspecifiedStateChanged(const FeatureIdWithContext& feature) override;
    void ReportOptionStateChanged(const FeatureIdWithContext& feature) override;
    void DetachEngine() override { m_engine = nullptr; }
    void RegisterEngineContexts(IConstraintEngine* engine) override;
    void SetFeatureRestrictionsForConstraints(const std::vector<SharedPtr<SettingIdWithContext>>& settings) override;
    void RemoveFeatureRestrictionsForConstraints() override;
    void AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) override;

    // Context roots and paths.
    static bool GetContextRootKind(int feature, int& kind);
    static bool IsContextRootSetting(const SettingIdWithContext& setting, int& kind);
    static bool IsSubContextRoot(const SettingIdWithContext& setting);
    static std::unique_ptr<FeatureIdWithContext> GetContextRootSetting(const SettingIdWithContext& setting);
    static int GetContextRootFeature(const SettingIdWithContext& setting);
    static void CollectSettingPath(const SettingIdWithContext& setting, ContextPath& path);
    static void CollectContextPath(const FeatureIdWithContext& feature, ContextPath& path);
    static bool FindAncestorPath(const FeatureId& feature, const SettingIdWithContext& setting, ContextPath& path,
                                 bool& sameFeature);
    static std::unique_ptr<SettingIdWithContext> BuildSettingFromPath(const SettingIdWithContext& root,
                                                                      const ContextPath& path);

private:
    void Subscribe(const FeatureIdWithContext& feature, unsigned priority, bool add);
    // Queues the bundle's value changes of the current settings: a change
    // the engine's correction made without its value (so that it is not
    // recorded as the value to restore), any other with it.
    void NoteChanges(const NotificationBundle& bundle);
    void OnPreImportZpif();
    void OnPostImportZpif();
    bool IsCollection(const FeatureIdWithContext& feature) const;
    void ReportState(const FeatureIdWithContext& feature, DataModelIds::CapabilityTypeEnum type,
                     DataModelIds::FeatureChangeEnum change);
    bool IsSupported(const SettingIdWithContext& setting);

    Settings& m_current;
    CapabilitiesManager& m_capabilities;
    const FeaturePolicies& m_policies;
    IConstraintEngine* m_engine;
    FeatureChangeObserverManager* m_changes;
    EventObserverManager* m_events;
    DataModelFeatureServices& m_manager;
    std::shared_ptr<IConstraintEngineMkIIHost> m_mkIIHost;
    std::set<FeatureIdWithContext> m_represented;
    std::vector<FeatureIdWithContext> m_collections;
    bool m_started;
    std::set<FeatureIdWithContext> m_restrictions;
    std::set<FeatureIdWithContext> m_wildcardRestrictions;
    bool m_restrictionActive;
    // Every subscription made, to cancel in the destructor.
    Subscriptions m_subscriptions;
    bool m_eventsRegistered;
    // Features SetValue changed since the last bundle with value changes.
    std::set<FeatureIdWithContext> m_corrected;
    // Bundles in a row whose value changes were all corrections.
    unsigned m_correctionRounds;
};
