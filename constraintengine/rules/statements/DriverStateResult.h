#pragma once
// DriverStateResult: the base of the first-generation statements (a feature
// selection, a relation, a combination) with the operations the engine runs
// on them, and the explanation entries and maps that carry the statements
// that made a constraint act.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "constraintengine/rules/statements/IDriverStateResult.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class Constraint;
class IConstraintEngineContext;
class FeatureSelectionBase;

// One statement that explains a constraint's action: either a statement of
// a constraint (not owned; the map must not outlive the constraint) or one
// made for this explanation alone (shared).
class ExplanationEntry {
public:
    ExplanationEntry(const FeatureSelectionBase* result, bool holds, std::vector<FeatureIdWithContext> features);
    ExplanationEntry(std::shared_ptr<FeatureSelectionBase> shared, bool holds,
                     std::vector<FeatureIdWithContext> features);

    const FeatureSelectionBase* GetResult() const;
    bool Holds() const { return m_holds; }
    const std::vector<FeatureIdWithContext>& GetFeatures() const { return m_features; }
    // The statement's description, after "The following is not true:\n"
    // when the entry does not hold.
    CZString GetDescription() const;
    bool InvolvesFeature(const FeatureIdWithContext& feature) const;
    bool operator==(const ExplanationEntry& other) const;

private:
    const FeatureSelectionBase* m_result;
    std::shared_ptr<FeatureSelectionBase> m_shared;
    bool m_holds;
    std::vector<FeatureIdWithContext> m_features;
};

// Context key to entry; equal keys keep their insertion order.
typedef std::multimap<int, ExplanationEntry> ExplanationMap;

class DriverStateResult : public IDriverStateResult {
public:
    enum StatusEnum : int {
        STATUS_DOES_NOT_HOLD = 1,
        STATUS_HOLDS = 2,
        STATUS_NOT_APPLICABLE = 3,
        STATUS_UNDECIDED = 4,
    };

    ~DriverStateResult() override;
    std::unique_ptr<IDriverStateResult> CloneResult() const override;
    void AddResult(std::unique_ptr<IDriverStateResult>& result) override { AddOperand(result); }

    virtual std::unique_ptr<DriverStateResult> Clone() const = 0;
    // A combination takes the result over; other statements ignore it.
    virtual void AddOperand(std::unique_ptr<IDriverStateResult>&) {}
    virtual bool IsRelation() const { return false; }
    virtual void Dump() const {}
    // Makes the statement hold (or fail) for the changed feature.
    virtual bool Enforce(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool makeHold,
                         ExplanationMap& explanations, const Constraint* constraint, bool retry) = 0;
    // Appends the features the statement names; the pointers stay valid
    // until the next call.
    virtual void GetRepresentedFeatures(std::vector<const FeatureIdWithContext*>& features) = 0;
    virtual int GetContextKey(IConstraintEngineContext& engine, bool polarity, const FeatureIdWithContext& changed) = 0;
    virtual int Evaluate(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                         ExplanationMap& explanations) = 0;
    virtual int EvaluateNegated(IConstraintEngineContext& engine, const FeatureIdWithContext& changed,
                                ExplanationMap& explanations) = 0;

    static OperatorComparisonEnum NegateComparison(int relation);
    // The explanation relation of a condition's comparison and its sign (2
    // for the inverse comparisons); false for CONTAINS, DOES_NOT_CONTAIN and
    // unknown comparisons.
    static bool ExplainComparison(int comparison, OperatorComparisonEnum& relation, std::int32_t& sign);
    static int NegateStatus(int status);

protected:
    DriverStateResult() = default;
    DriverStateResult(const DriverStateResult&) = default;
};
