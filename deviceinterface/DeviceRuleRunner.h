#pragma once
// DeviceRuleRunner: hands the rows of a device rule member (DeviceRuleRows)
// to a constraint integrator, asking each gate of GateFacts where it stands.
// A named gate is asked once per member run, at first need; terms
// short-circuit. Rows are built and handed over one at a time, in order;
// every media-size condition asks GateFacts for the media handler.
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "constraintengine/ValSet.h"
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "deviceinterface/DeviceRuleRows.h"

class Condition;
class ConditionOptions;
class ConstrainableFeature;
class ContextSet;
class ConstraintMkIIOptions;
class GateFacts;
class IConstraintsIntegratorMkII;

class KQCORE_API DeviceRuleRunner {
public:
    // Told of every row as it is handed over; one per thread.
    class Trace {
    public:
        virtual ~Trace();
        virtual void OnRow(const char16_t* member, int row) = 0;
    };
    static void SetThreadTrace(Trace* trace);

    // A call of a member the group does not hold runs it in the first of
    // GROUPS that holds it (by default the device groups).
    DeviceRuleRunner(GateFacts& facts, const DeviceRuleRows::Group& group,
                     const DeviceRuleRows::Group* const* groups = DeviceRuleRows::kGroups,
                     int groupCount = DeviceRuleRows::kGroupCount)
        : m_facts(facts), m_group(group), m_groups(groups), m_groupCount(groupCount) {}

    // Throws std::invalid_argument for a member the group does not hold;
    // ARGUMENTS are the value sets its rows read as $1, $2, ... (a row
    // reading one not given throws std::invalid_argument).
    void Run(const std::u16string& member, IConstraintsIntegratorMkII& integrator,
             const std::vector<ValSet>& arguments = std::vector<ValSet>());

private:
    struct Run_;  // the state of one member run
    bool Gate(Run_& run, int& at);
    // Asked once per run, at first need.
    bool NamedGate(Run_& run, int index);
    // The value a member local gives: its gate's, asked once per run.
    int LocalValue(Run_& run, int index);
    const DeviceRuleRows::Group* FindCallee(const char16_t* member) const;
    void SkipGate(int& at) const;
    Condition BuildCondition(Run_& run, int& at);
    ConstrainableFeature BuildReference(Run_& run, int& at);
    const ContextSet& LocalSet(Run_& run, int& at);
    ConditionOptions BuildConditionOptions(Run_& run, int& at);
    ConstraintMkIIOptions BuildOptions(Run_& run, int at);
    const DeviceRuleRows::Member& Find(const std::u16string& member) const;

    GateFacts& m_facts;
    const DeviceRuleRows::Group& m_group;
    const DeviceRuleRows::Group* const* m_groups;
    int m_groupCount;
};
