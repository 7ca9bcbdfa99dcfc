#pragma once
// ConstraintEngine: the first-generation engine. It keeps its constraints in
// per-pass indexes by feature, runs them on the features queued as changed
// when its host asks for an evaluation, ranks features by context keys, and
// offers the value operations through which constraints force values, remove
// capabilities and record disabled states in its state-information manager.
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>
#include "constraintengine/rules/statements/Constraint.h"
#include "constraintengine/rules/statements/DriverStateResult.h"
#include "constraintengine/engines/IConstraintEngine.h"
#include "constraintengine/host/IConstraintEngineContext.h"
#include "constraintengine/host/IConstraintEngineHost.h"
#include "constraintengine/state/StateInfoManager.h"
#include "utilities/ground/SmallBlockCache.h"

class ConstraintEngine : public IConstraintEngine, public IConstraintEngineContext {
public:
    enum : int { NO_EXPLANATION_KEY = 10000000, CONTEXT_KIND_STEP = 1000000, FIRST_CONTEXT_INDEX = 2 };

    ConstraintEngine(std::unique_ptr<IConstraintEngineHost> host, ConstraintEngineMkII* next, bool requeue,
                     bool addMode);
    ~ConstraintEngine() override;

    void AddConstraint(std::unique_ptr<IConstraint>& constraint) override;
    void AddConstraintForAddMode(std::unique_ptr<IConstraint>& constraint) override;
    void AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) override;

    IConstraintEngineHost* GetHost() const override { return m_host.get(); }
    std::shared_ptr<StateInfoManager> GetStateInfoManager() const override { return m_stateInfoManager; }
    void SetStateInfoManager(const std::shared_ptr<StateInfoManager>& manager) override {
        m_stateInfoManager = manager;
    }
    void NoteFeatureChange(const FeatureIdWithContext& feature, bool withValue) override;
    void NoteFeatureChanges(const std::vector<FeatureIdWithContext>& features, bool withValue) override;
    void EvaluateConstraints(int ignored, bool started, bool final) override;
    void RegisterContexts(std::vector<FeatureIdWithContext> contexts) override;
    void GetRepresentedFeatures(std::set<FeatureIdWithContext>& features) const override;
    void SetFeatureFilter(const std::set<FeatureIdWithContext>& features) override;
    void ClearFeatureFilter() override { m_filterOn = false; }
    bool WasValueForced() const override { return m_valueForced; }
    void ResetValueForced() override { m_valueForced = false; }
    void ClearRecordedValues() override { m_recordedValues.clear(); }
    bool IsFeatureDisabled(const FeatureIdWithContext& feature) const override;
    bool AreFeatureRestrictionsActiveForConstraints() override;
    void SetFeatureRestrictionsForConstraints(const std::vector<SharedPtr<SettingIdWithContext>>& settings) override;
    void RemoveFeatureRestrictionsForConstraints() override;
    IConstraintMsgGeneratorSharedPtr GetConstraintMsgGenerator(
        IConstraintMsgGenerator::ConstraintMsgTypeEnum type) const override;
    bool AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& feature) override;

    // Lower keys rank first and explain more strongly: 0 immutable, 1
    // read-only, else kind x 1000000 + the index of the feature's path.
    int GetFeatureContextKey(const FeatureIdWithContext& feature) override;
    int GetResultContextKey(const FeatureIdWithContext& selection, const FeatureIdWithContext& trigger) override;
    bool IsChangeAllowed(const FeatureIdWithContext& feature) const;
    bool WasValueChanged(const FeatureIdWithContext& feature) const override;
    std::shared_ptr<AttributeValue> GetRecordedValue(const FeatureIdWithContext& feature) const override;
    void ReleaseDisabledFeature(const FeatureIdWithContext& feature) override;
    const std::vector<std::unique_ptr<Constraint>>& GetConstraints() const { return m_constraints; }
    const std::set<FeatureIdWithContext>& GetQueuedChanges() const { return m_queued; }

    // Resolved, restrictions active and the feature not allowed by them.
    bool IsExcluded(const SettingIdWithContext* resolved) override;

    // Value operations.
    static bool CompareValues(const AttributeValue* value, const AttributeValue* reference, int relation);
    static bool CompareOptionToValue(const ValueId& id, const AttributeValue* reference, int relation);
    bool ForceValue(const FeatureIdWithContext& feature, const AttributeValue* reference, int relation,
                    const AttributeValue* preferred);
    bool ForceValueInListItems(const FeatureIdWithContext& feature, const AttributeValue* reference, int relation,
                               const AttributeValue* preferred) override;
    bool RemoveFromCapabilities(const FeatureIdWithContext& feature, const AttributeValue* reference, int relation,
                                const ExplanationMap& explanations, const Constraint* constraint) override;
    void DisableValue(const FeatureIdWithContext& feature, const AttributeValue* reference, int relation,
                      const ExplanationMap& explanations, const Constraint* constraint) override;
    void RemoveInvalidStateInfo(const Constraint* constraint, const FeatureIdWithContext& feature) override;

private:
    // Puts the pending contexts in m_contextIndexes.
    void IndexPendingContexts();
    typedef std::pair<int, FeatureIdWithContext> IndexEntry;
    typedef std::multimap<int, IndexEntry> SideIndex;

    void Keep(std::unique_ptr<IConstraint>& constraint);
    void CollectConstraints(int pass, int side, const FeatureIdWithContext& changed, std::set<int>& indexes) const;
    bool SetValueTracked(const FeatureIdWithContext& feature, const AttributeValue* value, bool checkOnly,
                         bool markSpecifiedOnly, bool& changed);

    std::set<FeatureIdWithContext> m_queued;
    std::set<FeatureIdWithContext> m_valueChanged;
    std::set<FeatureIdWithContext> m_requeued;
    std::vector<std::unique_ptr<Constraint>> m_constraints;
    std::map<int, std::vector<SideIndex>> m_passIndexes;
    std::vector<std::vector<IndexEntry>> m_anyFeature;
    bool m_valueForced;
    std::unique_ptr<IConstraintEngineHost> m_host;
    struct ContextHash {
        size_t operator()(const FeatureIdWithContext& context) const {
            return context.GetSettingIdWithContextChecksum();
        }
    };
    struct ContextEqual {
        bool operator()(const FeatureIdWithContext& a, const FeatureIdWithContext& b) const { return a.IsEqual(b); }
    };
    std::unordered_map<FeatureIdWithContext, int, ContextHash, ContextEqual,
                       SmallBlockAllocator<std::pair<const FeatureIdWithContext, int>>>
        m_contextIndexes;
    // Registered contexts not yet in m_contextIndexes, in their order.
    std::vector<FeatureIdWithContext> m_pendingContexts;
    int m_nextContextIndex;
    std::shared_ptr<StateInfoManager> m_stateInfoManager;
    std::map<FeatureIdWithContext, std::shared_ptr<AttributeValue>> m_recordedValues;
    std::set<FeatureIdWithContext> m_filter;
    bool m_filterOn;
    bool m_addMode;
    std::multiset<FeatureIdWithContext> m_disabledFeatures;
    std::map<IConstraintMsgGenerator::ConstraintMsgTypeEnum, IConstraintMsgGeneratorSharedPtr> m_generators;
};
