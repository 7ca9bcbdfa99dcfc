#pragma once
// StateInfoManager: what the first-generation constraints disabled, per
// feature or option and concrete feature with context, with the
// explanations; answers the user interface and undoes a constraint's work
// when its explanations no longer hold. Records and the constraint index are
// ordered by the constraint's index in the engine, so texts and restores
// follow the order of the rows.
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>
#include "constraintengine/rules/statements/DriverStateResult.h"
#include "constraintengine/host/IConstraintMsgRequest.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ValueId.h"

class Constraint;
class IConstraintEngineContext;

class StateInfoKey {
public:
    explicit StateInfoKey(const FeatureId& feature) : m_feature(feature) {}
    virtual ~StateInfoKey();
    virtual bool IsEqual(const StateInfoKey& other) const = 0;
    virtual bool IsLess(const StateInfoKey& other) const = 0;
    virtual bool IsFeatureKey() const = 0;
    virtual CZString GetDumpDisplayString(bool verbose) const;
    virtual void Dump() const {}
    virtual bool IsSameFeature(const StateInfoKey& other) const;
    virtual bool IsFeatureLess(const StateInfoKey& other) const;
    const FeatureId& GetFeatureId() const { return m_feature; }

private:
    FeatureId m_feature;
};

class FeatureStateInfoKey : public StateInfoKey {
public:
    explicit FeatureStateInfoKey(const FeatureId& feature) : StateInfoKey(feature) {}
    bool IsEqual(const StateInfoKey& other) const override;
    bool IsLess(const StateInfoKey& other) const override;
    bool IsFeatureKey() const override { return true; }
    CZString GetDumpDisplayString(bool verbose) const override;
};

class OptionStateInfoKey : public StateInfoKey {
public:
    OptionStateInfoKey(const FeatureId& feature, const ValueId& value) : StateInfoKey(feature), m_value(value) {}
    bool IsEqual(const StateInfoKey& other) const override;
    bool IsLess(const StateInfoKey& other) const override;
    bool IsFeatureKey() const override { return false; }
    CZString GetDumpDisplayString(bool verbose) const override;
    const ValueId& GetValueId() const { return m_value; }

private:
    ValueId m_value;
};

// One disabled state: the constraint that made it and its explanations.
class StateInfoRecord {
public:
    StateInfoRecord(const Constraint* constraint, ExplanationMap explanations);
    const Constraint* GetConstraint() const { return m_constraint; }
    const ExplanationMap& GetExplanations() const { return m_explanations; }
    // The smallest explanation key, 10000000 without explanations.
    int GetLowestKey() const;
    CZString GetMessageText() const;
    // The message text, else each explanation's description and "\n".
    CZString GetFullText() const;
    bool HasChangedExplanation(IConstraintEngineContext& engine, const FeatureIdWithContext& feature) const;
    // Records of the same constraint with equal explanations, key by key.
    bool IsEqual(const StateInfoRecord& other) const;

private:
    const Constraint* m_constraint;
    ExplanationMap m_explanations;
};

typedef std::shared_ptr<StateInfoRecord> StateInfoRecordSharedPtr;

class StateInfoManager : public IStateInfoManager {
public:
    enum : int { NO_PRIORITY = 10000000 };

    StateInfoManager(IConstraintEngineContext* engine, bool explanationTexts);
    ~StateInfoManager() override;

    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext& feature) const override;
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext& feature) const override;
    int GetOptionInterpretedStates(const FeatureIdWithContext& feature, const std::vector<ValueId>& values,
                                   std::vector<InterpretedState>& states, bool includeDisabled, CZString* infoText,
                                   CZString* cbrText) const override;
    void AddOptionLink(const FeatureIdWithContext& feature, const ValueId& value,
                       const FeatureIdWithContext& otherFeature, const ValueId& otherValue) override;

    void AddFeatureStateInfo(const FeatureIdWithContext& feature, const StateInfoRecordSharedPtr& record,
                             IConstraintEngineContext& engine);
    void AddOptionStateInfo(const FeatureIdWithContext& feature, const ValueId& value,
                            const StateInfoRecordSharedPtr& record, IConstraintEngineContext& engine);
    void RemoveInvalidStateInfo(IConstraintEngineContext& engine, const Constraint* constraint,
                                const FeatureIdWithContext& feature, const std::set<FeatureIdWithContext>* filter);

    std::vector<StateInfoRecordSharedPtr> GetFeatureRecords(const FeatureIdWithContext& feature) const;
    std::vector<StateInfoRecordSharedPtr> GetOptionRecords(const FeatureIdWithContext& feature,
                                                           const ValueId& value) const;
    bool HasExplanationTexts() const { return m_explanationTexts; }

private:
    typedef std::shared_ptr<StateInfoKey> KeyPtr;
    struct KeyLess {
        bool operator()(const KeyPtr& a, const KeyPtr& b) const { return a->IsLess(*b); }
    };
    // By the constraint's index in the engine (address only for equal
    // indexes, which the engine never gives).
    struct RecordLess {
        bool operator()(const StateInfoRecordSharedPtr& a, const StateInfoRecordSharedPtr& b) const;
    };
    typedef std::set<StateInfoRecordSharedPtr, RecordLess> RecordSet;
    typedef std::map<FeatureIdWithContext, std::shared_ptr<RecordSet>> ContextRecords;
    typedef std::map<KeyPtr, ContextRecords, KeyLess> Records;
    typedef std::multimap<StateInfoRecordSharedPtr, std::pair<KeyPtr, FeatureIdWithContext>, RecordLess> Index;
    typedef std::tuple<FeatureIdWithContext, FeatureIdWithContext, ValueId> Link;
    typedef std::multimap<std::shared_ptr<OptionStateInfoKey>, Link, KeyLess> Links;

    struct Texts;

    void AddStateInfo(const KeyPtr& key, const FeatureIdWithContext& feature, const StateInfoRecordSharedPtr& record,
                      IConstraintEngineContext& engine);
    void RemoveStateInfo(const KeyPtr& key, const FeatureIdWithContext& feature, const StateInfoRecordSharedPtr& record,
                         IConstraintEngineContext& engine);
    void RestoreValue(const StateInfoKey& key, const FeatureIdWithContext& feature, IConstraintEngineContext& engine);
    void NotifyHost(const StateInfoKey& key, const FeatureIdWithContext& feature, IConstraintEngineContext& engine);
    std::vector<StateInfoRecordSharedPtr> GetRecords(const StateInfoKey& key, const FeatureIdWithContext& feature) const;
    std::shared_ptr<RecordSet> FindRecordSet(const KeyPtr& key, const FeatureIdWithContext& feature) const;
    CZString GetRecordText(const StateInfoRecord& record) const;
    void AddGeneratedMessages(const std::multimap<int, IConstraintMsgRequestSharedPtr>& requests, CZString& infoText,
                              CZString& separator, CZString* restrictionText) const;

    Records m_records;
    Index m_index;
    IConstraintEngineContext* m_engine;
    Links m_links;
    bool m_explanationTexts;
};
