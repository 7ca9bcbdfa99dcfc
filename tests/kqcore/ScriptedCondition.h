#pragma once
// A condition whose answers a test scripts: its state, its lowest priority,
// what a rectification answers per wanted state and the blocker it reports.
// Every rectification is logged as "name:wanted:valueHolds:mode". Its
// operands are real constrainable features, or fixed record lists. Clones
// share the script, so a test steers the specialised copies too.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"

namespace kqcoretest {

struct ConditionScript {
    std::string name;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    DataModelIds::ConditionStateEnum state = DataModelIds::CONDITION_FALSE;
    FeaturePriority lowest;
    // Answers per wanted state; RCR_RECTIFIED when not listed.
    std::map<int, IConditionMkII::RectifyConditionResultEnum> answers;
    FeaturePriority blocker;
    bool applicable = true;
    IConditionMkII::ValueChangeEnum changed = IConditionMkII::VCE_NONE_CHANGED;
    IConditionMkII::DerivedClassEnum kind = IConditionMkII::DCE_SIMPLE_CONDITION;
    std::vector<std::shared_ptr<ConstrainableFeature>> operands;
    // Used instead of the operands when not empty: one entry per list.
    std::vector<FeatureInfoVector> entries;
    // Called at each evaluation, after it is logged.
    std::function<void()> onEvaluate;
};

class ScriptedCondition : public IConditionMkII {
public:
    explicit ScriptedCondition(std::shared_ptr<ConditionScript> script)
        : IConditionMkII(script->kind), m_script(std::move(script)) {}

    const std::vector<FeatureInfoSharedPtr>& Records() const { return m_records; }
    ConditionScript& Script() const { return *m_script; }

    bool DoesFeatureParticipate(const FeatureIdWithContext& feature) const override {
        for (const FeatureInfoSharedPtr& r : m_records)
            if (r->GetKey().IsEqual(feature)) return true;
        return false;
    }
    bool DoesContextParticipate(const FeatureIdWithContext& context) const override {
        for (const auto& operand : m_script->operands)
            if (operand->IsContextInvolved(context)) return true;
        return false;
    }
    bool IsConditionInvalidDueToUnsupportedFeatures() override { return false; }
    bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override { return false; }
    bool AreFeaturesApplicable() const override { return m_script->applicable; }
    ValueChangeEnum IsValueChanged() const override { return m_script->changed; }
    void GetParticipatingFeatureIds(std::vector<FeatureId>& features) const override {
        for (const auto& operand : m_script->operands) features.push_back(operand->GetFeatureId());
    }
    void Initialize(IConstraintEngineMkIIContext* engine, DataModelIds::ObserverPriorityEnum priority) override {
        IConditionMkII::Initialize(engine, priority);
        for (auto& operand : m_script->operands) engine->GetHost().ShareConstrainableFeature(operand);
    }
    DataModelIds::ConditionStateEnum EvaluateCondition() const override {
        m_script->log->push_back(m_script->name + ":eval");
        if (m_script->onEvaluate) m_script->onEvaluate();
        return m_script->state;
    }
    RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum wanted,
                                                         const IConstraintMkII*, bool valueHolds,
                                                         RectifyConditionEnum mode, FeaturePriority& blocking,
                                                         IConditionMkIISharedPtr&) override {
        m_script->log->push_back(m_script->name + ":" + std::to_string(wanted) + ":" + (valueHolds ? "1" : "0") +
                                 ":" + std::to_string(mode));
        auto found = m_script->answers.find(wanted);
        RectifyConditionResultEnum answer = found != m_script->answers.end() ? found->second : RCR_RECTIFIED;
        if (answer == RCR_NOT_RECTIFIED) blocking = m_script->blocker;
        return answer;
    }
    FeaturePriority GetLowestPriority() const override { return m_script->lowest; }
    void GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& out) const override {
        if (!m_script->entries.empty()) {
            for (const FeatureInfoVector& records : m_script->entries) {
                auto entry = std::make_shared<RepresentedFeatures>();
                entry->first = records;
                entry->second = entry->first.begin();
                out.push_back(entry);
            }
            return;
        }
        for (const auto& operand : m_script->operands) {
            auto entry = std::make_shared<RepresentedFeatures>();
            operand->GetAllRepresentedFeatures(entry->first);
            entry->second = entry->first.begin();
            out.push_back(entry);
        }
    }
    void Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index, bool) override {
        size_t count = m_script->entries.empty() ? m_script->operands.size() : m_script->entries.size();
        for (size_t i = 0; i < count && index < records.size(); ++i, ++index) {
            m_records.push_back(records[index]);
            records[index]->AddParticipatingConstraint(constraint);
        }
    }
    IConditionMkIISharedPtr Clone() const override {
        ScriptedCondition* copy = new ScriptedCondition(m_script);
        copy->m_records = m_records;
        return IConditionMkIISharedPtr(copy);
    }
    IConditionMkIISharedPtr CloneToPreSpecializeState() const override {
        return IConditionMkIISharedPtr(new ScriptedCondition(m_script));
    }
    bool IsEqual(const IConditionMkII& other) const override { return this == &other; }
    void GetDriverStateResults(DriverStateResults& results) const override { results.clear(); }
    void ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) override {
        m_script->log->push_back(m_script->name + ":clear");
        for (const FeatureInfoSharedPtr& r : m_records) r->ClearConstraintStates(constraint, flag);
    }

private:
    std::shared_ptr<ConditionScript> m_script;
    std::vector<FeatureInfoSharedPtr> m_records;
};

// A script named name writing to log.
inline std::shared_ptr<ConditionScript> MakeScript(const std::string& name,
                                                   const std::shared_ptr<std::vector<std::string>>& log) {
    auto script = std::make_shared<ConditionScript>();
    script->name = name;
    script->log = log;
    return script;
}

// A priority with the given order number (smaller: stronger).
inline FeaturePriority Priority(std::uint32_t number) { return FeaturePriority(false, {number}); }

}  // namespace kqcoretest
