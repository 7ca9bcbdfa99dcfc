#pragma once
// An engine on the test host with two job-level option features, rows added
// through the public Condition constructors, and user changes delivered
// through the host's phases as the settings notifications would.
#include <memory>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "datamodel/attributes/BooleanValue.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/TestEngineHost.h"

namespace kqcoretest {

struct ConditionFixture {
    static constexpr DataModelIds::tagFeatureEnum kA = DataModelIds::tagFeatureEnum(37);
    static constexpr DataModelIds::tagFeatureEnum kB = DataModelIds::tagFeatureEnum(36);

    ConditionFixture() {
        // The job collection that owns the features is specified.
        host.At(FeatureIdWithContext()).value = std::make_shared<BooleanValue>(true);
        for (const FeatureIdWithContext& key : {a, b}) {
            host.SetSupported(key, {10, 11, 12, 5001});
            host.SetOption(key, 10);
        }
    }
    void Row(const Condition& trigger, const Condition& target,
             const ConstraintMkIIOptions& options =
                 ConstraintMkIIOptions(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION)) {
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(trigger, target, options));
        t.engine.AddConstraintDefinition(row);
    }
    // Records are numbered in the order first asked: A ranks above B, so rows
    // from A to B can correct B.
    void Initialize() {
        Record(a)->GetPriority();
        Record(b)->GetPriority();
        t.engine.Initialize();
    }
    // The user sets the option; the delivery runs every constraint priority.
    void UserSets(const FeatureIdWithContext& key, int value) {
        host.SetOption(key, value);
        host.BeginUserChange();
        t.engine.ResetRunCounters();
        host.OnValuesChanged({std::make_shared<FeatureIdWithContext>(key)});
        host.RunConstraintsAtPriority(DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
        for (int p = DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED;
             p <= DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS_DELAY_COLLECTIONS_ON_IMPORT; ++p)
            host.RunConstraintsAtPriority(p);
    }
    FeatureInfoSharedPtr Record(const FeatureIdWithContext& key) { return host.GetFeatureInfo(key, true); }

    TestEngine t;
    TestEngineHost& host = *t.host;
    const FeatureIdWithContext a = Path({Feat(kA)});
    const FeatureIdWithContext b = Path({Feat(kB)});
};

}  // namespace kqcoretest
