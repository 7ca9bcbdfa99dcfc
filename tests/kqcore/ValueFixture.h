/*
 * Sets up a host with the record under test and a second record for feature 37, then calls the
 * tested record's rectification directly. Constraints made here have the second record in the
 * trigger and the tested one in the target, with scripted conditions that share a log. Results
 * show in the stored value, the host's log and the conditions' log.
 */
#pragma once
// A record of one of the single-value kinds on a test host, with constraints
// whose target is the record, for the record-kind tests.
#include <memory>
#include <string>
#include <vector>
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/features/ValueFeatureInfo.h"
#include "datamodel/attributes/BooleanValue.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/ScriptedCondition.h"
#include "tests/kqcore/TestEngineHost.h"

namespace kqcoretest {

template <class Record>
struct ValueFixture {
    explicit ValueFixture(int feature, AttributeValueSharedPtr value = nullptr) : key(Path({Feat(feature)})) {
        // The job collection that owns the feature is specified.
        host.At(FeatureIdWithContext()).value = std::make_shared<BooleanValue>(true);
        host.At(key).value = std::move(value);
        // The values are stored first, so they are there if the host is asked while the record is
        // made. The cast gives null when the feature's record is of another kind than Record.
        record = std::dynamic_pointer_cast<Record>(host.GetFeatureInfo(key, true));
        other = host.GetFeatureInfo(Path({Feat(37)}), true);
    }
    // A constraint over (other, record): record in the target.
    const ConstraintMkII* Make(const ConstraintMkIIOptions& options, std::uint32_t triggerPriority = 20,
                               DataModelIds::ConditionStateEnum triggerState = DataModelIds::CONDITION_FALSE) {
        auto trigger = MakeScript("trigger", log);
        trigger->entries = {{other}};
        // Only the trigger's priority and state are chosen here; the target keeps the script's own
        // defaults.
        trigger->lowest = Priority(triggerPriority);
        trigger->state = triggerState;
        auto target = MakeScript("target", log);
        target->entries = {{record}};
        constraints.emplace_back(new ConstraintMkII(&t.engine, ScriptedCondition(trigger), ScriptedCondition(target),
                                                    options, CZString(), CZString(), {other, record}));
        // Stays valid as more are made: a growing vector moves the owning pointers, not the
        // constraints.
        return constraints.back().get();
    }
    // The test host only logs what is scheduled, so the test itself has to run this priority.
    void EndPhases() { host.RunConstraintsAtPriority(DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS); }
    bool Rectify(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                 AttributeValueSharedPtr value, const ConstraintMkII* k, bool perform = false,
                 const ConditionOptions& options = ConditionOptions(), FeaturePriority* blocked = nullptr) {
        FeaturePriority out;
        bool ok = record->AttemptToRectify(wanted, comparison, value, options, k, false, perform, false, out);
        // Filled in on failure as well as on success; null means the caller does not want it.
        if (blocked) *blocked = out;
        return ok;
    }
    // Only the bookkeeping steps: the value is left as it is.
    void Register(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                  AttributeValueSharedPtr value, const ConstraintMkII* k,
                  const ConditionOptions& options = ConditionOptions()) {
        FeaturePriority out;
        record->AttemptToRectify(wanted, comparison, value, options, k, true, false, false, out);
    }
    // The stored value; empty when none.
    AttributeValueSharedPtr Stored() { return host.At(key).value; }
    int Notifications(int change) const {
        int n = 0;
        // The search from position 0 tests for a prefix. The space after the number keeps change
        // 12 from counting "notify 120 ...".
        for (const std::string& line : host.log)
            if (line.rfind("notify " + std::to_string(change) + " ", 0) == 0) ++n;
        return n;
    }

    TestEngine t;
    TestEngineHost& host = *t.host;
    const FeatureIdWithContext key;
    std::shared_ptr<Record> record;
    FeatureInfoSharedPtr other;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    // Declared last and so destroyed first, while the engine and the records they refer to still
    // exist.
    std::vector<std::unique_ptr<ConstraintMkII>> constraints;
};

}  // namespace kqcoretest
