/*
 * Interprets the int streams of a rule group and turns the rows whose gates hold into constraint
 * definitions for an integrator. Run enters RunMember, which walks a member's rows: Gate decides,
 * BuildCondition makes the trigger and the target, BuildOptions adds the constraint's options, and
 * a call row starts RunMember again with its own arguments. The readers share a cursor, at, taken
 * by reference and left just past what was read, so the order of reads has to match the order of
 * the stream. State made during one member's run lives in Run_ and ends with it.
 */
#include "deviceinterface/DeviceRuleRunner.h"

#include <memory>
#include <stdexcept>
#include <vector>
#include "constraintengine/rules/conditions/CalculatedCondition.h"
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "constraintengine/rules/conditions/MediaSizeRangeCondition.h"
#include "constraintengine/rules/conditions/MediaSizeTypeCondition.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "deviceinterface/GateFacts.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

using namespace DeviceRuleRows;
using DataModelIds::tagComparisonEnum;
using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

namespace {

// SetThreadTrace changes this for the calling thread alone. The pointer is not owned, so a trace
// has to outlive its use here or be replaced by null first; null turns tracing off.
thread_local DeviceRuleRunner::Trace* t_trace = nullptr;

// A path of count entries, outermost first; a negative entry -(i + 1) is list
// item i of the feature before it.
FeatureIdWithContext ReadPath(const int* pool, int at, int count) {
    FeatureIdWithContext path;
    for (int i = 0; i < count; ++i) {
        // The shift by one lets item 0 be told from a feature number: -1 is item 0 and -3 is item
        // 2. So the entries 12, -3 give feature 12 followed by its third list item.
        const int entry = pool[at + i];
        if (entry < 0)
            path.PushListOfValuesItemId(ListOfValuesItemId(static_cast<unsigned>(-entry - 1)));
        else
            path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(entry)));
    }
    return path;
}

// The cast needs WCHAR to be a 16-bit unit, as it is on Windows. No text is copied, so the result
// is good for as long as the argument is.
const WCHAR* Wide(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

bool Holds(const Group& group, const std::u16string& member) {
    for (std::size_t i = 0; i < group.memberCount; ++i)
        if (member == group.members[i].name) return true;
    return false;
}

ValSet ReadValues(const int* pool, int& at);

// The product facts and the driver's PDL bits, each read once per run at
// first need.
struct ProductCache {
    // Separate flags mark what has been read, because zero bits or an empty model are possible
    // answers and could not stand for "not read yet". Each flag is set after its fetch, so a fetch
    // that throws is tried again at the next need.
    bool read = false;
    GateFacts::Product product;
    bool pdlRead = false;
    std::uint64_t pdl = 0;
    bool modelRead = false;
    CZString model;
};

}  // namespace

// The state of one RunMember call. A called member gets a fresh one, which keeps the gate indices
// in named within a single group and the passed arguments within a single call.
struct DeviceRuleRunner::Run_ {
    std::map<int, bool> named;
    // Value sets given by an outside caller through Run. RunMember points this at an empty vector
    // when there are none, so COND_ARGUMENT can ask for its size without a null test.
    const std::vector<ValSet>* arguments = nullptr;
    const std::vector<Argument>* passed = nullptr;  // a call's arguments, read as they stand
    ProductCache product;
    // The local context sets, made at their first use in the run.
    std::unique_ptr<ContextSet> media;
    std::unique_ptr<ContextSet> effective;
    std::unique_ptr<ContextSet> sides;
    const GateFacts::Product& Product(GateFacts& facts) {
        if (!product.read) {
            product.product = facts.GetProduct();
            product.read = true;
        }
        return product.product;
    }
    const CZString& Model(GateFacts& facts) {
        if (!product.modelRead) {
            product.model = facts.GetProductModel();
            product.modelRead = true;
        }
        return product.model;
    }
    std::uint64_t Pdl(GateFacts& facts) {
        if (!product.pdlRead) {
            product.pdl = facts.GetDriverPdlBits();
            product.pdlRead = true;
        }
        return product.pdl;
    }
};

DeviceRuleRunner::Trace::~Trace() = default;

// Gathers the decimal digits of the label into one number and skips everything else: "12b" gives
// 12, "3-4" gives 34, and a label without digits gives 0. Different labels can therefore report
// the same number.
void DeviceRuleRunner::Trace::OnLabeledRow(const char16_t* member, const char16_t* label) {
    int number = 0;
    for (const char16_t* c = label; *c; ++c)
        if (*c >= u'0' && *c <= u'9') number = number * 10 + (*c - u'0');
    OnRow(member, number);
}

void DeviceRuleRunner::SetThreadTrace(Trace* trace) { t_trace = trace; }

// Groups are searched in table order, so a name held by two groups resolves to the earlier one.
// FindCallee does the same over the groups this runner was given instead of the global table.
const Group* DeviceRuleRows::FindGroup(const char16_t* member) {
    for (int g = 0; g < kGroupCount; ++g)
        if (Holds(*kGroups[g], member)) return kGroups[g];
    return nullptr;
}

// Searches this runner's own group alone and throws on an unknown name, so a misspelt member
// cannot pass for one without rows.
const Member& DeviceRuleRunner::Find(const std::u16string& member) const {
    for (std::size_t i = 0; i < m_group.memberCount; ++i)
        if (member == m_group.members[i].name) return m_group.members[i];
    throw std::invalid_argument("no device rule member of that name");
}

const Group* DeviceRuleRunner::FindCallee(const char16_t* member) const {
    for (int g = 0; g < m_groupCount; ++g)
        if (Holds(*m_groups[g], member)) return m_groups[g];
    return nullptr;
}

void DeviceRuleRunner::Run(const std::u16string& name, IConstraintsIntegratorMkII& integrator,
                           const std::vector<ValSet>& arguments) {
    RunMember(name, integrator, &arguments, nullptr);
}

// Shared by Run, which passes sets, and by call rows, which pass arguments; the other pointer is
// null. Which one is set decides how COND_ARGUMENT reads its operand, and REF_ARGUMENT works with
// passed arguments alone.
void DeviceRuleRunner::RunMember(const std::u16string& name, IConstraintsIntegratorMkII& integrator,
                                 const std::vector<ValSet>* sets, const std::vector<Argument>* arguments) {
    static const std::vector<ValSet> none;
    const Member& member = Find(name);
    Run_ run;
    run.arguments = sets ? sets : &none;
    run.passed = arguments;
    for (int i = member.firstRow; i < member.firstRow + member.rowCount; ++i) {
        const Row& row = m_group.rows[i];
        // A copy, because Gate moves the offset it is given while the row tables are constant.
        // When the gate fails, nothing else of the row is read, so its conditions ask no facts and
        // its call is not made.
        int at = row.gate;
        if (!Gate(run, at)) continue;
        if (row.kind == ROW_CALL) {
            const char16_t* callee = m_group.texts[row.trigger];
            std::vector<Argument> passed;
            // Unpacks the call's arguments. The ints 2, 1, 77, -1, 42 give two arguments: a list
            // holding 77, and then the single value 42, marked by the -1 in place of a length.
            // With a negative target the list stays empty, and a callee that reads an argument
            // throws.
            if (row.target >= 0) {
                int at = row.target;
                const int count = m_group.pool[at++];
                for (int a = 0; a < count; ++a) {
                    const int length = m_group.pool[at++];
                    const bool value = length == ARGUMENT_VALUE;
                    const int* first = m_group.pool + at;
                    at += value ? 1 : length;
                    passed.push_back(Argument{value, std::vector<int>(first, m_group.pool + at)});
                }
            }
            // The runner's own group is tried first, so a local member takes precedence over one
            // of the same name elsewhere.
            if (Holds(m_group, callee)) {
                RunMember(callee, integrator, nullptr, &passed);
            } else {
                const Group* other = FindCallee(callee);
                if (other == nullptr) throw std::invalid_argument("no device rule member of that name");
                // Pool offsets, text indices and gate indices have meaning within one group only,
                // so a member of another group needs a runner built on that group. The facts and
                // the group list are handed on, which lets the callee make calls of its own.
                DeviceRuleRunner(m_facts, *other, m_groups, m_groupCount).RunMember(callee, integrator, nullptr, &passed);
            }
            // A call row is not reported to the trace itself; the callee's rows are, under the
            // callee's name.
            continue;
        }
        // Copies again, since BuildCondition advances its offset. The trigger and the target are
        // separate streams, each read from its own start.
        int trigger = row.trigger;
        int target = row.target;
        const Condition triggerCondition = BuildCondition(run, trigger);
        const Condition targetCondition = BuildCondition(run, target);
        const ConstraintMkIIOptions options = BuildOptions(run, row.options);
        ConstraintMkIIDefinitionSharedPtr definition(
            new ConstraintMkIIDefinition(triggerCondition, targetCondition, options));
        integrator.AddConstraintDefinition(definition);
        // Reported after the definition has been added, so a row that throws while being built
        // does not appear in the trace.
        if (t_trace) {
            if (row.kind == ROW_LABELED)
                t_trace->OnLabeledRow(member.name, m_group.texts[row.number]);
            else
                t_trace->OnRow(member.name, row.number);
        }
    }
}

// Guards the lookups of passed arguments against a missing list, a negative index and one past the
// end. A member started through Run has no passed list, so it throws here even if value sets were
// given.
const DeviceRuleRunner::Argument& DeviceRuleRunner::PassedArgument(Run_& run, int index) const {
    if (run.passed == nullptr || index < 0 || static_cast<std::size_t>(index) >= run.passed->size())
        throw std::invalid_argument("a rule member reads an argument its call does not pass");
    return (*run.passed)[index];
}

// Evaluates one gate and leaves at just past it, nested gates included. Callers depend on that:
// GATE_AND finds its right operand where the left one ended. Facts are asked as the gate is
// reached, and an unknown kind throws because its length cannot be known.
bool DeviceRuleRunner::Gate(Run_& run, int& at) {
    const int* pool = m_group.pool;
    switch (pool[at++]) {
    case GATE_TRUE:
        return true;
    case GATE_ID:
        return run.Product(m_facts).id.Compare(Wide(m_group.texts[pool[at++]])) == 0;
    case GATE_MODEL:
        return run.Model(m_facts).Compare(Wide(m_group.texts[pool[at++]])) == 0;
    case GATE_FAMILY:
        return run.Product(m_facts).family == pool[at++];
    case GATE_PDL:
        // Holds when at least one of the wanted bits is set, not necessarily all: wanted bits 6
        // against driver bits 2 give 2, which is enough.
        return (run.Pdl(m_facts) & static_cast<std::uint64_t>(pool[at++])) != 0;
    case GATE_SUPPORTED:
    case GATE_REQUIRED: {
        // The cursor is already past the kind, so it is read back from at - 1. Support is asked
        // for the whole path but the requirement for its last feature alone, which is why a path
        // needs at least one entry here.
        const bool required = pool[at - 1] == GATE_REQUIRED;
        const int count = pool[at++];
        const FeatureIdWithContext path = ReadPath(pool, at, count);
        const FeatureId leaf(static_cast<tagFeatureEnum>(pool[at + count - 1]));
        at += count;
        return required ? m_facts.IsFeatureRequired(leaf) : m_facts.IsFeatureSupported(path);
    }
    // A missing key fails the gate before a number is parsed. A stored bound of 2500 asks for an
    // entry of 2.5 or more.
    case GATE_INFO: {
        const CZString key(Wide(m_group.texts[pool[at++]]));
        const int thousandths = pool[at++];
        CZString text;
        if (!m_facts.GetInfo(key, text)) return false;
        // The bound is stored in thousandths; 0.9 as a double meets "0.9".
        return Number(text).GetDoubleValue() >= thousandths / 1000.0;
    }
    case GATE_FILE:
        return m_facts.HasProductFile(CZString(Wide(m_group.texts[pool[at++]])));
    case GATE_COLOR:
        return m_facts.IsColorDevice();
    case GATE_MK2:
        return m_facts.IsMkIIEngineInUse();
    case GATE_MONO:
        return m_facts.AllowMonochromeDevmode();
    case GATE_COLOR_CHANGE:
        return m_facts.AllowColorChangeOnDoc();
    case GATE_INFO_TEXT: {
        const CZString key(Wide(m_group.texts[pool[at++]]));
        const char16_t* wanted = m_group.texts[pool[at++]];
        CZString text;
        m_facts.GetInfo(key, text);  // a missing key leaves the text empty
        return text.Compare(Wide(wanted)) == 0;
    }
    case GATE_DEFAULT_FAMILY:
        return m_facts.GetDefaultFamily() == pool[at++];
    // A substring search that heeds case, unlike the language gate, which ignores it. The text may
    // stand anywhere in the model name.
    case GATE_MODEL_HAS:
        return std::u16string(reinterpret_cast<const char16_t*>(run.Model(m_facts).c_str()))
                   .find(m_group.texts[pool[at++]]) != std::u16string::npos;
    case GATE_OVERRIDES:
        return m_facts.IsPageOverridesSupported();
    case GATE_LANGUAGE:
        return m_facts.GetLanguage().CompareNoCase(Wide(m_group.texts[pool[at++]])) == 0;
    case GATE_OFFERED: {
        const int count = pool[at++];
        // Steps over the path first, so that at - 1 is its last feature, the one the question is
        // about.
        at += count;
        return m_facts.IsFeatureOffered(static_cast<tagFeatureEnum>(pool[at - 1]));
    }
    case GATE_OFFERED_ARGUMENT:
        // Takes the last number of the argument, so the call has to pass at least one; for a path
        // that is its innermost feature.
        return m_facts.IsFeatureOffered(static_cast<tagFeatureEnum>(PassedArgument(run, pool[at++]).numbers.back()));
    case GATE_NAMED:
        return NamedGate(run, pool[at++]);
    case GATE_NOT:
        return !Gate(run, at);
    case GATE_AND:
    case GATE_OR: {
        const bool isAnd = pool[at - 1] == GATE_AND;
        // For GATE_AND a false left operand decides, for GATE_OR a true one; both cases are left
        // != isAnd. The result is then the left value itself.
        const bool left = Gate(run, at);
        // The right operand is skipped, not asked, once the left decides.
        if (left != isAnd) {
            SkipGate(at);
            return left;
        }
        return Gate(run, at);
    }
    default:
        throw std::logic_error("a device rule gate of an unknown kind");
    }
}

// A named gate is evaluated once per run and its answer kept under its index, so repeated uses
// agree and ask the facts once. The answer is stored after the evaluation, so a named gate must
// not lead back to itself.
bool DeviceRuleRunner::NamedGate(Run_& run, int index) {
    auto found = run.named.find(index);
    if (found != run.named.end()) return found->second;
    int inner = m_group.gates[index];
    const bool truth = Gate(run, inner);
    run.named[index] = truth;
    return truth;
}

// The two values lie directly behind the gate's stream, and skipping the gate is how their place
// is found. For the ints GATE_COLOR, 7, 9 the result is 7 on a colour device and 9 otherwise.
int DeviceRuleRunner::LocalValue(Run_& run, int index) {
    int after = m_group.gates[index];
    SkipGate(after);
    return NamedGate(run, index) ? m_group.pool[after] : m_group.pool[after + 1];
}

// Moves past one gate without evaluating it or asking any fact. The operand lengths here have to
// agree with those Gate reads: a new kind belongs in both switches, or the readers that follow
// would start in the middle of an operand.
void DeviceRuleRunner::SkipGate(int& at) const {
    const int* pool = m_group.pool;
    switch (pool[at++]) {
    case GATE_TRUE:
    case GATE_COLOR:
    case GATE_MK2:
    case GATE_MONO:
    case GATE_COLOR_CHANGE:
    case GATE_OVERRIDES:
        return;
    case GATE_ID:
    case GATE_MODEL:
    case GATE_FAMILY:
    case GATE_PDL:
    case GATE_FILE:
    case GATE_NAMED:
    case GATE_DEFAULT_FAMILY:
    case GATE_MODEL_HAS:
    case GATE_LANGUAGE:
    case GATE_OFFERED_ARGUMENT:
        ++at;
        return;
    case GATE_INFO:
    case GATE_INFO_TEXT:
        at += 2;
        return;
    case GATE_SUPPORTED:
    case GATE_REQUIRED:
    case GATE_OFFERED:
        // The count itself is one int and the features follow it, so a count of 2 moves the cursor
        // by 3.
        at += 1 + pool[at];
        return;
    case GATE_NOT:
        SkipGate(at);
        return;
    case GATE_AND:
    case GATE_OR:
        SkipGate(at);
        SkipGate(at);
        return;
    default:
        throw std::logic_error("a device rule gate of an unknown kind");
    }
}

// Returns a set owned by the run, so the reference must not be kept beyond it. The first use in a
// run builds the set and later ones share it.
const ContextSet& DeviceRuleRunner::LocalSet(Run_& run, int& at) {
    const int* pool = m_group.pool;
    switch (pool[at++]) {
    case LOCAL_MEDIA: {
        // The gate index is read even when the set exists already; otherwise the cursor would stop
        // on it and the rest of the condition would be misread. Once the set is built, the gate of
        // a later use has no effect.
        const int gate = pool[at++];
        if (!run.media) {
            const bool exceptions = NamedGate(run, gate);
            run.media.reset(new ContextSet(exceptions ? ContextSet::JobEffectiveMediaCol() |
                                                            ContextSet::AnyExceptionEffectiveMediaCol()
                                                      : ContextSet::JobEffectiveMediaCol()));
        }
        return *run.media;
    }
    case LOCAL_EFF:
        if (!run.effective) {
            run.effective.reset(new ContextSet());
            run.effective->Add(FeatureIdWithContext(FeatureId(CZString(u"zdrv-effective-col"))));
            run.effective->Add(FeatureIdWithContext(FeatureId(CZString(u"zdrv-application-col"))));
        }
        return *run.effective;
    case LOCAL_SIDES: {
        // The job, with the page exceptions where the gate of $Media holds.
        const int gate = pool[at++];
        if (!run.sides) {
            const bool exceptions = NamedGate(run, gate);
            run.sides.reset(new ContextSet(exceptions ? ContextSet::Job() | ContextSet::AnyException()
                                                      : ContextSet::Job()));
        }
        return *run.sides;
    }
    default:
        throw std::logic_error("a device rule local set of an unknown kind");
    }
}

// Builds the feature a condition is about, or the other side of a comparison, from one ref.
// Depending on the form, the feature stands alone, at the end of a path, or within the contexts of
// a set.
ConstrainableFeature DeviceRuleRunner::BuildReference(Run_& run, int& at) {
    const int* pool = m_group.pool;
    switch (pool[at++]) {
    case REF_PLAIN: {
        const int count = pool[at++];
        if (count == 1) return ConstrainableFeature(static_cast<tagFeatureEnum>(pool[at++]));
        const FeatureIdWithContext path = ReadPath(pool, at, count);
        at += count;
        return ConstrainableFeature(path);
    }
    case REF_SETS: {
        const FeatureId feature(static_cast<tagFeatureEnum>(pool[at++]));
        const int count = pool[at++];
        ContextSet sets;
        for (int i = 0; i < count; ++i) {
            const int index = pool[at++];
            if (index < 0 || index >= kContextSetCount) throw std::logic_error("a device rule context set out of range");
            // The first set replaces the default-constructed one instead of being joined to it, so
            // what remains is the union of the listed sets.
            sets = i == 0 ? kContextSets[index]() : sets | kContextSets[index]();
        }
        return ConstrainableFeature(feature, sets, DataModelIds::SET_INCLUDE);
    }
    case REF_PATHS: {
        const FeatureId feature(static_cast<tagFeatureEnum>(pool[at++]));
        const int count = pool[at++];
        ContextSet set;
        for (int i = 0; i < count; ++i) {
            const int length = pool[at++];
            set.Add(ReadPath(pool, at, length));
            at += length;
        }
        return ConstrainableFeature(feature, set, DataModelIds::SET_INCLUDE);
    }
    case REF_LOCAL: {
        const FeatureId feature(static_cast<tagFeatureEnum>(pool[at++]));
        return ConstrainableFeature(feature, LocalSet(run, at), DataModelIds::SET_INCLUDE);
    }
    case REF_STEP:
        return ConstrainableFeature(FeatureIdWithContext{FeatureId(static_cast<tagFeatureEnum>(pool[at++]))});
    case REF_ARGUMENT: {
        const int mode = pool[at++];
        const Argument& argument = PassedArgument(run, pool[at++]);
        // A single value is not a feature, and an empty list names none, so both are refused
        // before the numbers are read. Mode 0 also refuses a longer list, since taking one entry
        // of a path would silently drop its context.
        if (argument.value || argument.numbers.empty())
            throw std::invalid_argument("a rule member reads a feature its call does not pass");
        if (mode == 0) {
            if (argument.numbers.size() != 1) throw std::invalid_argument("a rule member's feature is passed a path");
            return ConstrainableFeature(static_cast<tagFeatureEnum>(argument.numbers[0]));
        }
        return ConstrainableFeature(ReadPath(argument.numbers.data(), 0, static_cast<int>(argument.numbers.size())));
    }
    default:
        throw std::logic_error("a device rule feature of an unknown kind");
    }
}

// Reads the count and the pairs that follow, and merges them in stream order. With a count of zero
// the default options are returned. The multi preference kinds are handled earlier by Options and
// would throw here.
ConditionOptions DeviceRuleRunner::BuildConditionOptions(Run_& run, int& at) {
    const int* pool = m_group.pool;
    const int count = pool[at++];
    ConditionOptions merged;
    for (int i = 0; i < count; ++i) {
        const int kind = pool[at++];
        const int value = pool[at++];
        ConditionOptions one;
        switch (kind) {
        case COPT_UNSPECIFIED:
            // The casts choose the constructor, and with it the meaning of the number. Left as a
            // plain int, the value would be taken as an integer preference, as COPT_PREFERRED_INT
            // does on purpose.
            one = ConditionOptions(static_cast<ConditionOptions::TreatmentOfUnspecifiedEnum>(value));
            break;
        case COPT_UNSPECIFIED_IN_SPECIAL_PAGES:
            one = ConditionOptions(static_cast<ConditionOptions::TreatmentOfUnspecifiedInSpecialPagesEnum>(value));
            break;
        case COPT_UNSUPPORTED_FEATURE:
            one = ConditionOptions(static_cast<ConditionOptions::TreatmentOfUnsupportedFeatureEnum>(value));
            break;
        case COPT_ONLY_UNSUPPORTED_VALUES:
            one = ConditionOptions(static_cast<ConditionOptions::TreatmentIfOnlyInvolvesUnsupportedValuesEnum>(value));
            break;
        case COPT_FEATURE_RELATION:
            one = ConditionOptions(static_cast<ConditionOptions::FeatureRelationBehaviorEnum>(value));
            break;
        case COPT_PREFERRED_VALUE:
            one = ConditionOptions(static_cast<tagValueEnum>(value));
            break;
        case COPT_PREFERRED_LOCAL:
            // The number is the index of a member local, not a value id; its gate picks one of two
            // value ids for this run.
            one = ConditionOptions(static_cast<tagValueEnum>(LocalValue(run, value)));
            break;
        case COPT_PREFERRED_INT:
            one = ConditionOptions(value);
            break;
        case COPT_PREFERRED_BOOL:
            one = ConditionOptions(value != 0);
            break;
        default:
            throw std::logic_error("a device rule condition option of an unknown kind");
        }
        // The first option is taken as it stands, so the defaults of an empty object play no part
        // in the merge.
        merged = i == 0 ? one : merged | one;
    }
    return merged;
}

namespace {

Dimension::UnitsEnum SizeUnits(int unit) {
    switch (unit) {
    case UNIT_MM:
        return Dimension::MILLIMETERS;
    case UNIT_IN:
        return Dimension::INCHES;
    case UNIT_TENTH_MM:
        return Dimension::TENTHS_OF_MILLIMETERS;
    case UNIT_TENTH_IN:
        return Dimension::TENTHS_OF_INCHES;
    case UNIT_HUNDREDTH_MM:
        return Dimension::HUNDREDTHS_OF_MILLIMETERS;
    default:
        throw std::logic_error("a device rule size unit of an unknown kind");
    }
}

// Reads a count and that many value ids, leaving the cursor behind them. The ints 2, 31, 32 give a
// set of two values and move it by three; a count of zero gives a default-constructed set.
ValSet ReadValues(const int* pool, int& at) {
    const int count = pool[at++];
    std::vector<ValueId> values;
    for (int i = 0; i < count; ++i) values.emplace_back(static_cast<tagValueEnum>(pool[at++]));
    return count == 0 ? ValSet() : ValSet(values);
}

}  // namespace

// Looks for a multi preference before anything is consumed: at stays on the count during the
// search, with pair i at at + 1 + 2 * i. If none is found, BuildConditionOptions reads the same
// ints from the start. The result is held by pointer, so the object that MakePreferenceOptions
// returns is passed on as it is.
std::unique_ptr<ConditionOptions> DeviceRuleRunner::Options(Run_& run, int& at) {
    const int* pool = m_group.pool;
    const int count = pool[at];
    for (int i = 0; i < count; ++i) {
        const int kind = pool[at + 1 + 2 * i];
        if (kind != COPT_MULTI_PREFERENCE && kind != COPT_MULTI_PREFERENCE_ARGUMENT) continue;
        if (count != 1) throw std::logic_error("a multi preference stands alone among a condition's options");
        const int value = pool[at + 2];
        // Consumes the count, the kind and the value, which is the whole list because the kind
        // stands alone.
        at += 3;
        const int feature = kind == COPT_MULTI_PREFERENCE ? value : PassedArgument(run, value).numbers.back();
        std::unique_ptr<ConditionOptions> options = m_facts.MakePreferenceOptions(static_cast<tagFeatureEnum>(feature));
        if (!options) throw std::logic_error("no options for a multi preference");
        return options;
    }
    return std::make_unique<ConditionOptions>(BuildConditionOptions(run, at));
}

// Builds one condition, with nested ones by recursion. Operands are read into locals before the
// constructor call, because Options also moves the cursor and C++ leaves the order in which
// arguments are evaluated open.
Condition DeviceRuleRunner::BuildCondition(Run_& run, int& at) {
    const int* pool = m_group.pool;
    const int kind = pool[at++];
    if (kind == COND_AND) {
        // Two statements rather than one expression, so that the left condition is read first; the
        // right one starts where it ended.
        const Condition left = BuildCondition(run, at);
        const Condition right = BuildCondition(run, at);
        return left | right;
    }
    const ConstrainableFeature feature = BuildReference(run, at);
    if (kind == COND_SIZE_TYPE || kind == COND_SIZE_RANGE) {
        const auto comparison = static_cast<tagComparisonEnum>(pool[at++]);
        if (kind == COND_SIZE_TYPE) {
            const auto type = static_cast<DataModelIds::PageSizeTypeEnum>(pool[at++]);
            MediaHandler& handler = m_facts.GetMediaHandler();
            return Condition(MediaSizeTypeCondition(feature, comparison, type, handler, *Options(run, at),
                                                    IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION));
        }
        Dimension bounds[4];
        for (int pair = 0; pair < 2; ++pair) {
            // The third int of a pair is its common unit or UNIT_EACH. The ints 55, 85,
            // UNIT_TENTH_IN are 5.5 to 8.5 inches and take three places; with UNIT_EACH the low
            // and high units follow at 3 and 4, and the pair takes five.
            const bool each = pool[at + 2] == UNIT_EACH;
            const Dimension::UnitsEnum low = SizeUnits(pool[at + (each ? 3 : 2)]);
            const Dimension::UnitsEnum high = SizeUnits(pool[at + (each ? 4 : 2)]);
            bounds[2 * pair] = Dimension(static_cast<double>(pool[at]), low);
            bounds[2 * pair + 1] = Dimension(static_cast<double>(pool[at + 1]), high);
            at += each ? 5 : 3;
        }
        MediaHandler& handler = m_facts.GetMediaHandler();
        return Condition(MediaSizeRangeCondition(feature, comparison, bounds[0], bounds[1], bounds[2], bounds[3],
                                                 handler, *Options(run, at),
                                                 IConditionMkII::DCE_MEDIA_SIZE_RANGE_CONDITION));
    }
    // Handled before the common part below because this form has neither a comparison nor
    // condition options; reading them would run into the ints that follow.
    if (kind == COND_DISABLE) {
        const int mode = pool[at++];
        const ValSet values = ReadValues(pool, at);
        // Any mode other than SET_EXCLUDE is built as SET_INCLUDE, so a stray number does not
        // throw here as an unknown kind does.
        const auto include = mode == DataModelIds::SET_EXCLUDE ? DataModelIds::SET_EXCLUDE : DataModelIds::SET_INCLUDE;
        return Condition(DisableCondition(feature, include, values));
    }
    const auto comparison = static_cast<tagComparisonEnum>(pool[at++]);
    switch (kind) {
    case COND_VALUE: {
        const auto value = static_cast<tagValueEnum>(pool[at++]);
        return Condition(feature, comparison, value, *Options(run, at));
    }
    case COND_SET: {
        const ValSet values = ReadValues(pool, at);
        return Condition(feature, comparison, values, *Options(run, at));
    }
    case COND_BOOL: {
        const bool value = pool[at++] != 0;
        return Condition(feature, comparison, value, *Options(run, at));
    }
    case COND_INT: {
        const int value = pool[at++];
        return Condition(feature, comparison, value, *Options(run, at));
    }
    case COND_RANGE: {
        const RangeOfInteger range(pool[at], pool[at + 1]);
        at += 2;
        return Condition(feature, comparison, range, *Options(run, at));
    }
    case COND_FEATURE: {
        const ConstrainableFeature other = BuildReference(run, at);
        return Condition(feature, comparison, other, *Options(run, at));
    }
    case COND_CALCULATED: {
        // The stream holds the left operand, the operator and the right operand, so the three
        // reads have to stay in this order.
        const ConstrainableFeature left = BuildReference(run, at);
        const auto op = static_cast<Expression::OperatorEnum>(pool[at++]);
        const ConstrainableFeature right = BuildReference(run, at);
        return Condition(CalculatedCondition(feature, comparison, Expression(left, op, right), *Options(run, at),
                                             IConditionMkII::DCE_CALCULATED_CONDITION));
    }
    case COND_ARGUMENT: {
        const int index = pool[at++];
        // Arguments of a call row are raw numbers and become value ids here, either one value or a
        // set; those given to Run are finished value sets and are used directly. An empty passed
        // list becomes a default-constructed set.
        if (run.passed) {
            const Argument& argument = PassedArgument(run, index);
            if (argument.value)
                return Condition(feature, comparison, static_cast<tagValueEnum>(argument.numbers[0]), *Options(run, at));
            std::vector<ValueId> values;
            for (int number : argument.numbers) values.emplace_back(static_cast<tagValueEnum>(number));
            return Condition(feature, comparison, values.empty() ? ValSet() : ValSet(values), *Options(run, at));
        }
        if (index < 0 || static_cast<std::size_t>(index) >= run.arguments->size())
            throw std::invalid_argument("a rule member reads an argument its call does not pass");
        return Condition(feature, comparison, (*run.arguments)[index], *Options(run, at));
    }
    case COND_LENGTH: {
        const Dimension length(static_cast<double>(pool[at]), SizeUnits(pool[at + 1]));
        at += 2;
        return Condition(feature, comparison, length, *Options(run, at));
    }
    case COND_TEXT: {
        const int source = pool[at++];
        const int text = pool[at++];
        // A resource text is loaded each time the condition is built, while a literal comes from
        // the group's own table. The same int is thus a resource number in one case and an index
        // in the other.
        const CZString operand = source == TEXT_RESOURCE ? TextResourceLoader::LoadStringW(static_cast<UINT>(text))
                                                         : CZString(m_group.texts[text]);
        const FeatureId& leaf = feature.GetFeatureId();
        // An option feature is compared by value id, so the text is first resolved to the value of
        // that feature; other syntaxes are compared with the text itself.
        if (leaf.GetSyntax() == AttributeValue::AVTE_OPTION)
            return Condition(feature, comparison, ValueId(leaf, operand), *Options(run, at));
        return Condition(feature, comparison, operand, *Options(run, at));
    }
    default:
        throw std::logic_error("a device rule condition of an unknown kind");
    }
}

// Takes its offset by value, since nothing is read after a row's options. The ranges of the option
// enumerations do not overlap, so the number alone tells the type: 22 is a DisableBehaviorEnum and
// 26005 an ObserverPriorityEnum, while 13 throws. An enumerator outside these ranges needs its
// range extended here.
ConstraintMkIIOptions DeviceRuleRunner::BuildOptions(Run_& run, int at) {
    const int* pool = m_group.pool;
    const int count = pool[at++];
    ConstraintMkIIOptions merged;
    for (int i = 0; i < count; ++i) {
        const int kind = pool[at++];
        const int value = pool[at++];
        ConstraintMkIIOptions one;
        if (kind == OPTION_INFO)
            one = ConstraintMkIIOptions(static_cast<unsigned>(value));
        else if (kind == OPTION_INFO_LOCAL)
            one = ConstraintMkIIOptions(static_cast<unsigned>(LocalValue(run, value)));
        else if (value >= 10 && value <= 12)
            one = ConstraintMkIIOptions(static_cast<ConstraintMkIIOptions::ConstraintType>(value));
        else if (value >= 20 && value <= 24)
            one = ConstraintMkIIOptions(static_cast<ConstraintMkIIOptions::DisableBehaviorEnum>(value));
        else if (value >= 30 && value <= 31)
            one = ConstraintMkIIOptions(static_cast<ConstraintMkIIOptions::AllowOrPreventCapabilityRemovalEnum>(value));
        else if (value >= 40 && value <= 41)
            one = ConstraintMkIIOptions(static_cast<ConstraintMkIIOptions::DisableBasedOnFeaturePriorityEnum>(value));
        else if (value >= 50 && value <= 51)
            one = ConstraintMkIIOptions(static_cast<ConstraintMkIIOptions::AllowOrPreventRollbackEnum>(value));
        else if (value >= 26001 && value <= 26020)
            one = ConstraintMkIIOptions(static_cast<DataModelIds::ObserverPriorityEnum>(value));
        else
            throw std::logic_error("a device rule option of an unknown kind");
        merged = i == 0 ? one : merged | one;
    }
    return merged;
}
