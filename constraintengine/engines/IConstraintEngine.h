#pragma once
// IConstraintEngine: the first-generation engine as the integrator of every
// data source. It builds the first-generation constraints of the builder
// operations, converts the rows that ask for it (or every row when there is
// no next integrator) and passes every other row and every message
// generator on to the second-generation engine.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"

class ConstraintEngineMkII;
class DriverStateResult;
class IConstraintEngineHost;
class StateInfoManager;

class KQCORE_API IConstraintEngine : public IConstraintsIntegratorMkII {
public:
    // The engine owns the host; the next integrator stays the caller's.
    static std::unique_ptr<IConstraintEngine> Create(std::unique_ptr<IConstraintEngineHost> host,
                                                     ConstraintEngineMkII* next, bool addMode);
    ~IConstraintEngine() override;

    bool IsMkIIEngineEnabled() override;
    void AddConstraintForceSelectionTwoTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override;
    void AddConstraintForceSelectionThreeTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override;
    void AddConstraintForceSelectionFourTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override;
    void AddConstraintForceSelectionFiveTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override;
    void AddConstraintForceSelection(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool, bool) override;
    void AddConstraintForceRelation(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, FeatureFactory, ValueFactory, unsigned int, std::int32_t, bool) override;
    void AddConstraintForceRelationTwoTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, FeatureFactory, ValueFactory, unsigned int, std::int32_t, bool) override;
    void AddConstraintForceRelationThreeTriggers(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, FeatureFactory, ValueFactory, unsigned int, std::int32_t, bool) override;
    void AddConstraintForceSelectionUsabilityUnidirection(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory) override;
    void AddConstraintForceSelectionUsabilityUnidirectionTwoTriggers(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory) override;
    void AddConstraintDisableAndHideFeature(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory) override;
    void AddConstraintDisableAndHideFeatureTwoTriggers(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory, FeatureFactory) override;
    void AddConstraintDisableAndHideFeatureThreeTriggers(bool, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory, FeatureFactory, Comparison, ValueFactory, FeatureFactory) override;
    void AddConstraintDisableFeatureValues(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override;
    void AddConstraintDisableFeature(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override;
    void AddConstraintDisableAndClearFeature(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override;
    void AddConstraintDisableAndClearFeatureTwoTriggers(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override;
    void AddConstraintDisableFeatureTwoTriggers(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override;
    void AddConstraintDisableFeatureThreeTriggers(bool, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, unsigned int, FeatureFactory) override;
    void AddConstraintInvalidCombination(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override;
    void AddConstraintInvalidCombinationOfThree(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override;
    void AddConstraintInvalidCombinationOfThreeTwin(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override;
    void AddConstraintInvalidCombinationOfFour(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override;
    void AddConstraintInvalidCombinationOfFive(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override;
    void AddConstraintInvalidCombinationOfSix(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, FeatureFactory, Comparison, ValueFactory, ValueFactory, unsigned int, bool) override;
    void AddConstraintInvalidRelation(bool, bool, bool, bool, unsigned int, FeatureFactory, Comparison, FeatureFactory, ValueFactory, unsigned int, bool) override;
    void AddConstraintDisableFeatureFirstPass(FeatureFactory, Comparison, ValueFactory, FeatureFactory, bool) override;
    void AddConstraintDefinition(ConstraintMkIIDefinitionSharedPtr& definition) override;
    void AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) override;

    virtual IConstraintEngineHost* GetHost() const = 0;
    virtual std::shared_ptr<StateInfoManager> GetStateInfoManager() const = 0;
    virtual void SetStateInfoManager(const std::shared_ptr<StateInfoManager>& manager) = 0;
    virtual void Dump() const {}
    virtual void NoteFeatureChange(const FeatureIdWithContext& feature, bool withValue) = 0;
    virtual void NoteFeatureChanges(const std::vector<FeatureIdWithContext>& features, bool withValue) = 0;
    virtual void EvaluateConstraints(int ignored, bool started, bool final) = 0;
    virtual void RegisterContexts(std::vector<FeatureIdWithContext> contexts) = 0;
    virtual void GetRepresentedFeatures(std::set<FeatureIdWithContext>& features) const = 0;
    virtual void SetFeatureFilter(const std::set<FeatureIdWithContext>& features) = 0;
    virtual void ClearFeatureFilter() = 0;
    virtual bool WasValueForced() const = 0;
    virtual void ResetValueForced() = 0;
    virtual void AddConstraintForceSelectionUsabilityUnidirectionThreeTriggers(
        bool forAddMode, FeatureFactory feature1, Comparison comparison1, ValueFactory value1, FeatureFactory feature2,
        Comparison comparison2, ValueFactory value2, FeatureFactory feature3, Comparison comparison3,
        ValueFactory value3, FeatureFactory feature4, Comparison comparison4, ValueFactory value4);
    virtual void ClearRecordedValues() = 0;
    virtual bool IsFeatureDisabled(const FeatureIdWithContext& feature) const = 0;
    virtual bool AreFeatureRestrictionsActiveForConstraints() = 0;
    virtual void SetFeatureRestrictionsForConstraints(const std::vector<SharedPtr<SettingIdWithContext>>& settings) = 0;
    virtual void RemoveFeatureRestrictionsForConstraints() = 0;
    virtual IConstraintMsgGeneratorSharedPtr GetConstraintMsgGenerator(
        IConstraintMsgGenerator::ConstraintMsgTypeEnum type) const = 0;
    virtual bool AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& feature) = 0;

    ConstraintEngineMkII* GetNextIntegrator() const { return m_next; }

protected:
    explicit IConstraintEngine(ConstraintEngineMkII* next) : m_next(next) {}
    IConstraintEngine(const IConstraintEngine&) = delete;
    IConstraintEngine& operator=(const IConstraintEngine&) = delete;

private:
    // Hands the constraint to AddConstraintForAddMode or AddConstraint; the
    // pointer deletes it when the engine does not take it.
    void Hand(bool forAddMode, std::unique_ptr<IConstraint> constraint);
    void ConvertDefinition(const ConstraintMkIIDefinition& definition);

    ConstraintEngineMkII* m_next;
};
