#pragma once
// ConstraintEngineMkII: the second-generation engine. It collects the rows
// during population, turns them into live constraints when initialised (and
// again when a list of collections grows), and keeps the registries that the
// conditions, records and user interface consult. The host decides when the
// constraints run.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SmallBlockCache.h"

class ConstraintMkII;
class IStateInfoManager;
class IConstraintEngineMkIIHost;
typedef std::shared_ptr<ConstraintMkII> ConstraintMkIISharedPtr;

class KQCORE_API ConstraintEngineMkII : public IConstraintsIntegratorMkII, public IConstraintEngineMkIIContext {
public:
    // The first order number handed out.
    enum { FIRST_FEATURE_ORDER_NUMBER = 11 };
    // "zdrv-use-1st-gen-constraint-engine": supported means the first
    // generation is in charge.
    enum { FEATURE_USE_FIRST_GENERATION_ENGINE = 722 };

    explicit ConstraintEngineMkII(const std::shared_ptr<IConstraintEngineMkIIHost>& host);
    ConstraintEngineMkII(const ConstraintEngineMkII&) = delete;
    ConstraintEngineMkII& operator=(const ConstraintEngineMkII&) = delete;
    ~ConstraintEngineMkII() override;

    bool IsMkIIEngineEnabled() override;
    // First-generation constraints and builders are accepted and ignored.
    void AddConstraint(std::unique_ptr<IConstraint>&) override {}
    void AddConstraintForAddMode(std::unique_ptr<IConstraint>&) override {}
    void AddConstraintForceSelectionTwoTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override {}
    void AddConstraintForceSelectionThreeTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override {}
    void AddConstraintForceSelectionFourTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override {}
    void AddConstraintForceSelectionFiveTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override {}
    void AddConstraintForceSelection(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override {}
    void AddConstraintForceRelation(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, FeatureFactory, ValueFactory, unsigned int, std::int32_t, bool) override {}
    void AddConstraintForceRelationTwoTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, FeatureFactory, ValueFactory, unsigned int, std::int32_t, bool) override {}
    void AddConstraintForceRelationThreeTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, FeatureFactory, ValueFactory, unsigned int, std::int32_t, bool) override {}
    void AddConstraintForceSelectionUsabilityUnidirection(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory) override {}
    void AddConstraintForceSelectionUsabilityUnidirectionTwoTriggers(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory) override {}
    void AddConstraintDisableAndHideFeature(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory) override {}
    void AddConstraintDisableAndHideFeatureTwoTriggers(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory, FeatureFactory) override {}
    void AddConstraintDisableAndHideFeatureThreeTriggers(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory, FeatureFactory) override {}
    void AddConstraintDisableFeatureValues(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override {}
    void AddConstraintDisableFeature(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override {}
    void AddConstraintDisableAndClearFeature(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override {}
    void AddConstraintDisableAndClearFeatureTwoTriggers(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override {}
    void AddConstraintDisableFeatureTwoTriggers(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override {}
    void AddConstraintDisableFeatureThreeTriggers(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override {}
    void AddConstraintInvalidCombination(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override {}
    void AddConstraintInvalidCombinationOfThree(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override {}
    void AddConstraintInvalidCombinationOfThreeTwin(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override {}
    void AddConstraintInvalidCombinationOfFour(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override {}
    void AddConstraintInvalidCombinationOfFive(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override {}
    void AddConstraintInvalidCombinationOfSix(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override {}
    void AddConstraintInvalidRelation(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, FeatureFactory, ValueFactory, unsigned int, bool) override {}
    void AddConstraintDisableFeatureFirstPass(FeatureFactory, Comparison, ValueFactory, FeatureFactory, bool) override {}
    // Kept while no live constraint exists and the engine is not yet
    // initialised; later rows are refused.
    void AddConstraintDefinition(ConstraintMkIIDefinitionSharedPtr& definition) override;
    // The first generator of a message type stays.
    void AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) override;
    IConstraintMsgGeneratorSharedPtr GetConstraintMsgGenerator(
        IConstraintMsgGenerator::ConstraintMsgTypeEnum type) const override;
    virtual void Dump() const {}
    virtual void AddConstraintForceSelectionUsabilityUnidirectionThreeTriggers(
        bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory, FeatureFactory,
        Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory) {}

    IConstraintEngineMkIIHost& GetHost() const override { return *m_host; }
    const std::shared_ptr<IConstraintEngineMkIIHost>& GetHostPtr() const { return m_host; }
    // The state-information manager over this engine's records, made with
    // the host on the first call and kept for the engine's lifetime.
    std::shared_ptr<IStateInfoManager> GetStateInfoManager();

    // Binds the host, initialises every row and makes the live constraints.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }
    void AddLiveConstraint(const ConstraintMkIISharedPtr& constraint) override;
    std::uint32_t GetFeatureOrderNumber(const FeatureIdWithContext& feature) const override;
    std::uint32_t AssignFeatureOrderNumber(const FeatureIdWithContext& feature) override;
    // Room for count more numbers, assigned one by one after.
    void ReserveFeatureOrderNumbers(size_t count);
    RepresentedRecordsKept* GetRepresentedRecordsKept() override { return m_kept; }
    // Adds the constraints for the items a list of collections gained.
    void OnListOfCollectionsChanged(const FeatureInfoSharedPtr& list) override;
    void ResetRunCounters() override;
    void RunConstraintsOfFeature(const FeatureInfoSharedPtr& record, int priority) override;

    struct KQCORE_API ConstraintIdOrder {
        bool operator()(const ConstraintMkIISharedPtr& a, const ConstraintMkIISharedPtr& b) const;
    };
    struct KQCORE_API DefinitionIdOrder {
        bool operator()(const ConstraintMkIIDefinitionSharedPtr& a, const ConstraintMkIIDefinitionSharedPtr& b) const {
            return a->GetDefinitionId() < b->GetDefinitionId();
        }
    };
    typedef std::set<ConstraintMkIISharedPtr, ConstraintIdOrder, SmallBlockAllocator<ConstraintMkIISharedPtr>>
        ConstraintSetById;
    typedef std::set<ConstraintMkIIDefinitionSharedPtr, DefinitionIdOrder, SmallBlockAllocator<ConstraintMkIIDefinitionSharedPtr>>
        DefinitionSet;
    const ConstraintSetById& GetConstraints() const { return m_constraints; }
    const DefinitionSet& GetDefinitions() const { return m_definitions; }
    // The item count for which constraints exist, 0 when none.
    int GetListSize(const FeatureIdWithContext& list) const;

private:
    struct KeyLess {
        bool operator()(const FeatureIdWithContext& a, const FeatureIdWithContext& b) const {
            return a.LessThan(b);
        }
    };
    struct KeyHash {
        size_t operator()(const FeatureIdWithContext& key) const { return key.GetSettingIdWithContextChecksum(); }
    };
    struct KeyEqual {
        bool operator()(const FeatureIdWithContext& a, const FeatureIdWithContext& b) const { return a.IsEqual(b); }
    };
    std::shared_ptr<bool> m_inUse;
    std::shared_ptr<IConstraintEngineMkIIHost> m_host;
    DefinitionSet m_definitions;
    ConstraintSetById m_constraints;
    std::map<IConstraintMsgGenerator::ConstraintMsgTypeEnum, IConstraintMsgGeneratorSharedPtr> m_generators;
    // Looked up by every record's first priority: hashed by the path's checksum.
    std::unordered_map<FeatureIdWithContext, std::uint32_t, KeyHash, KeyEqual,
                       SmallBlockAllocator<std::pair<const FeatureIdWithContext, std::uint32_t>>>
        m_featureOrder;
    std::uint32_t m_nextOrderNumber;
    std::map<FeatureIdWithContext, int, KeyLess, SmallBlockAllocator<std::pair<const FeatureIdWithContext, int>>>
        m_listSizes;
    bool m_initialized;
    // Set while Initialize makes the live constraints.
    RepresentedRecordsKept* m_kept = nullptr;
    // Last: released before the host it points to.
    std::shared_ptr<IStateInfoManager> m_stateInfoManager;
};
