#pragma once
// DeviceRuleRunner: hands the rows of a device rule member (DeviceRuleRows)
// to a constraint integrator, asking each gate of GateFacts where it stands.
// A named gate is asked once per member run, at first need; terms
// short-circuit. Rows are built and handed over one at a time, in order;
// every media-size condition asks GateFacts for the media handler.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/ground/KqCoreApi.h"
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
        // A labelled row (the finishing group's: "S1", "a"); by default
        // OnRow with the label's digits (0 without any).
        virtual void OnLabeledRow(const char16_t* member, const char16_t* label);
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

    // One argument of a builder member (the finishing group's), as its calls
    // pass it: a feature or a path (its features, outermost first), one value
    // (value true), or a value set.
    struct Argument {
        bool value;
        std::vector<int> numbers;
    };
    // Runs a builder member with its arguments ($1, $2, ... in order).
    void RunWith(const std::u16string& member, IConstraintsIntegratorMkII& integrator,
                 const std::vector<Argument>& arguments) {
        RunMember(member, integrator, nullptr, &arguments);
    }

private:
    struct Run_;  // the state of one member run
    void RunMember(const std::u16string& member, IConstraintsIntegratorMkII& integrator,
                   const std::vector<ValSet>* sets, const std::vector<Argument>* passed);
    const Argument& PassedArgument(Run_& run, int index) const;
    std::unique_ptr<ConditionOptions> Options(Run_& run, int& at);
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
