/*
 * Gives engine tests a fake environment whose answers are plain data and whose side effects can be
 * read back as text. A test fills the public fields, runs the engine, then checks the log, the
 * counters and the stored values. Lookups through At create a missing feature with default flags,
 * while those that use find leave the store as it is. Removals and state reports just write to the
 * log, but SetValue can also replace a stored value, which later reads and comparisons then see.
 * The struct at the end wires such a host into an engine.
 */
#pragma once
// A first-generation engine host over an in-memory store: every feature with
// context has a value, supported options, a default and policy flags; every
// context is the job level, so selections resolve to themselves. What the
// engine sets, removes and reports is logged in order.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "constraintengine/engines/ConstraintEngine.h"
#include "constraintengine/host/IConstraintEngineHost.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "tests/kqcore/PathBuilder.h"

namespace kqcoretest {

class TestFirstGenHost : public IConstraintEngineHost {
public:
    struct Feature {
        std::shared_ptr<AttributeValue> value;
        std::shared_ptr<AttributeValue> defaultValue;
        std::vector<int> supported;
        // SetValue checks both option values and plain integers against this one set, so a 3 here
        // refuses option 3 and integer 3 alike.
        std::set<int> refused;  // option values SetValue refuses
        bool required = false;
        bool readOnly = false;
        bool immutable = false;
        bool allowed = true;
        unsigned items = 0;
    };

    // Inserts a default Feature when the key is new, so even a flag query such as IsRequired can
    // grow the store. The reference stays usable while other features are added, because map
    // insertion doesn't move existing nodes.
    Feature& At(const FeatureIdWithContext& f) { return store[f]; }
    void SetOption(const FeatureIdWithContext& f, int value) {
        At(f).value = std::make_shared<OptionValue>(ValueId(DataModelIds::tagValueEnum(value)));
    }
    // A missing value and a value of another type both give 5001, so a test can't tell these two
    // cases apart by the result.
    int OptionOf(const FeatureIdWithContext& f) {
        const std::shared_ptr<AttributeValue>& v = At(f).value;
        if (!v || v->GetAttributeValueType() != AttributeValue::AVTE_OPTION) return 5001;
        return static_cast<const OptionValue&>(*v).GetValueIdValueIncludeUnspecified().GetValueEnum();
    }
    void Log(const std::string& text) { log.push_back(text); }
    // Options are written as their enum number, other types as their CPSS string narrowed
    // character by character to char. Expected log lines in tests depend on this format.
    static std::string Text(const AttributeValue* v) {
        if (!v) return "null";
        if (v->GetAttributeValueType() == AttributeValue::AVTE_OPTION)
            return std::to_string(
                static_cast<const OptionValue&>(*v).GetValueIdValueIncludeUnspecified().GetValueEnum());
        CZString cpss = v->GetAsCpssString();
        std::string out;
        for (int i = 0; i < cpss.GetLength(); ++i) out += static_cast<char>(cpss[i]);
        return out;
    }

    bool IsRequired(const FeatureIdWithContext& f) override { return At(f).required; }
    bool IsReadOnly(const FeatureIdWithContext& f) override { return At(f).readOnly; }
    bool IsImmutable(const FeatureIdWithContext& f) override { return At(f).immutable; }
    bool AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& f) override {
        // The lookup key is rebuilt from the feature id alone, dropping the context of f. To
        // forbid constraints, a test must therefore clear allowed on the entry stored under that
        // plain key. A feature with no entry counts as allowed.
        auto found = store.find(FeatureIdWithContext(f.GetFeatureId()));
        return found == store.end() || found->second.allowed;
    }
    bool IsFeatureAllowedByRestrictions(const SettingIdWithContext& s) override {
        // While restricted is false the set is ignored and everything passes; once it is true, an
        // empty set lets nothing through.
        return !restricted || allowedByRestrictions.count(ConstraintEngine::AsFeature(s)) != 0;
    }
    bool AreFeatureRestrictionsActiveForConstraints() override { return restricted; }
    bool CompareCurrentValue(const SettingIdWithContext& s, const AttributeValue* reference,
                             IDriverStateResult::OperatorComparisonEnum comparison) override {
        std::unique_ptr<AttributeValue> current = GetCurrentValue(s);
        return CompareValues(current.get(), reference, comparison);
    }
    // Null stands for the unspecified option; then the plain comparison.
    bool CompareValues(const AttributeValue* value, const AttributeValue* reference,
                       IDriverStateResult::OperatorComparisonEnum comparison) override {
        // Must outlive v and r, which may both point to it.
        std::unique_ptr<AttributeValue> none = ConstraintEngine::UnspecifiedOption();
        const AttributeValue* v = value ? value : none.get();
        const AttributeValue* r = reference ? reference : none.get();
        // Two unspecified values count as equal here before their types or contents are looked at.
        if (comparison == IDriverStateResult::IS_SET_TO && !v->IsSpecified() && !r->IsSpecified()) return true;
        // Exactly one specified side already settles "not set to". With a null value and a
        // specified reference, v is unspecified and r is not, so the result is true without
        // reaching the engine's comparison.
        if (comparison == IDriverStateResult::IS_NOT_SET_TO && v->IsSpecified() != r->IsSpecified()) return true;
        return ConstraintEngine::CompareValues(v, r, comparison);
    }
    // The three removal methods leave the supported list untouched, so GetSupportedValues still
    // returns a value after its removal was logged.
    void RemoveFeatureFromCapabilities(const FeatureIdWithContext& f) override { Log("remove feature " + Describe(f)); }
    void RemoveValuesFromCapabilities(const FeatureIdWithContext& f, const std::vector<ValueId>& values) override {
        std::string text = "remove values " + Describe(f);
        for (const ValueId& v : values) text += " " + std::to_string(v.GetValueEnum());
        Log(text);
    }
    void RemoveUnspecifiedFromCapabilities(const FeatureIdWithContext& f) override {
        Log("remove unspecified " + Describe(f));
    }
    // Never returns null: a missing feature or an empty value becomes the unspecified option. The
    // caller gets its own clone, so changing it doesn't affect the store.
    std::unique_ptr<AttributeValue> GetCurrentValue(const SettingIdWithContext& s) override {
        auto found = store.find(ConstraintEngine::AsFeature(s));
        if (found == store.end() || !found->second.value) return ConstraintEngine::UnspecifiedOption();
        return found->second.value->Clone();
    }
    std::unique_ptr<AttributeValue> GetDefaultValue(const FeatureIdWithContext& f) override {
        const std::shared_ptr<AttributeValue>& d = At(f).defaultValue;
        return d ? d->Clone() : ConstraintEngine::UnspecifiedOption();
    }
    // The order of the checks decides what a test sees. Marking as specified is logged and returns
    // false before refusal or readOnly matter; refused and read-only calls return false with no
    // log entry; a check logs and returns true but leaves the store and *changed alone. Only a
    // real set reaches the assignment. With refused = {3}, setting option 3 logs nothing, while
    // option 4 on a writable feature logs "set" and is stored. The required and immutable flags
    // aren't consulted.
    bool SetValue(const FeatureIdWithContext& f, const AttributeValue* value, bool* changed, bool checkOnly,
                  bool markSpecifiedOnly) override {
        *changed = false;
        Feature& feature = At(f);
        if (markSpecifiedOnly) {
            Log("mark specified " + Describe(f));
            return false;
        }
        if (value && value->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
            feature.refused.count(
                static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified().GetValueEnum()))
            return false;
        if (value && value->GetAttributeValueType() == AttributeValue::AVTE_INTEGER &&
            feature.refused.count(static_cast<const IntegerValue&>(*value).GetValue()))
            return false;
        if (feature.readOnly) return false;
        if (checkOnly) {
            Log("check " + Describe(f) + " " + Text(value));
            return true;
        }
        Log("set " + Describe(f) + " " + Text(value));
        // Stores a clone, so the caller keeps ownership of value. A null value clears the feature,
        // and *changed becomes true even when the new value equals the old one.
        feature.value = value ? std::shared_ptr<AttributeValue>(value->Clone()) : nullptr;
        *changed = true;
        return true;
    }
    int GetContextRoot(const SettingIdWithContext&, int* kind) override {
        *kind = 0;
        return DataModelIds::FEATURE_JOB_LEVEL;
    }
    int GetResolvedContextKind(const SettingIdWithContext&, const SettingIdWithContext&) override { return 0; }
    void GetListItemIds(const SettingIdWithContext&, std::vector<ListOfValuesItemId>& items) override { items.clear(); }
    // The count comes from the feature's items field and is independent of GetListItemIds, which
    // always yields an empty list.
    unsigned GetNumberOfListItems(const SettingIdWithContext& s) override {
        return At(ConstraintEngine::AsFeature(s)).items;
    }
    std::unique_ptr<SettingIdWithContext> ResolveInContext(const SettingIdWithContext&,
                                                           const SettingIdWithContext& selection, bool* flag,
                                                           bool) override {
        *flag = false;
        // Putting a feature in unresolved is how a test makes resolution fail; the engine then
        // receives null instead of a clone of the selection.
        if (unresolved.count(ConstraintEngine::AsFeature(selection))) return nullptr;
        return selection.Clone();
    }
    std::unique_ptr<SettingIdWithContext> TranslateToContext(DataModelIds::tagFeatureEnum,
                                                             const SettingIdWithContext& setting) override {
        return setting.Clone();
    }
    // Reports that no counterpart exists and leaves the shared pointer argument as the caller
    // passed it.
    bool ResolveRelationCounterpart(const SettingIdWithContext&, const FeatureId&, const FeatureId&,
                                    SharedPtr<SettingIdWithContext>&, bool* fromJob) override {
        *fromJob = false;
        return false;
    }
    bool AreInSameContext(const SettingIdWithContext&, const SettingIdWithContext&) override { return true; }
    bool GetSupportedValues(const FeatureIdWithContext& f, std::vector<ValueId>& values) override {
        values.clear();
        for (int v : At(f).supported) values.push_back(ValueId(DataModelIds::tagValueEnum(v)));
        return true;
    }
    // VALUE_ANY goes last, and only for features that aren't required: supported {1, 2} gives 1,
    // 2, VALUE_ANY, or just 1, 2 when required is set.
    void GetSupportedValuesWithUnspecified(const FeatureIdWithContext& f, std::vector<ValueId>& values) override {
        GetSupportedValues(f, values);
        if (!At(f).required) values.push_back(ValueId(DataModelIds::VALUE_ANY));
    }
    void ReportFeatureStateChanged(const FeatureIdWithContext& f) override { Log("feature state " + Describe(f)); }
    void ReportUnspecifiedStateChanged(const FeatureIdWithContext& f) override {
        Log("unspecified state " + Describe(f));
    }
    void ReportOptionStateChanged(const FeatureIdWithContext& f) override { Log("option state " + Describe(f)); }
    void DetachEngine() override { ++detached; }
    // Hands over contexts as it stands at the time of the call, so a test has to fill it
    // beforehand.
    void RegisterEngineContexts(IConstraintEngine* engine) override {
        ++contextRegistrations;
        engine->RegisterContexts(contexts);
    }
    void SetFeatureRestrictionsForConstraints(const std::vector<SharedPtr<SettingIdWithContext>>&) override {}
    void RemoveFeatureRestrictionsForConstraints() override {}
    void AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr&) override {}
    bool IsProgrammaticInfoButtonMessageOn() const override { return explanationTexts; }

    std::map<FeatureIdWithContext, Feature> store;
    std::set<FeatureIdWithContext> unresolved;
    std::set<FeatureIdWithContext> allowedByRestrictions;
    std::vector<FeatureIdWithContext> contexts;
    // Entries of all kinds share this one list, so a test can check the order between, say, a
    // removal and a set. Nothing in the host clears it.
    std::vector<std::string> log;
    bool restricted = false;
    bool explanationTexts = false;
    int detached = 0;
    int contextRegistrations = 0;
};

// An engine that owns a fresh test host; `host` stays valid with the engine.
struct FirstGenEngine {
    explicit FirstGenEngine(bool explanationTexts = false, ConstraintEngineMkII* next = nullptr)
        : host(new TestFirstGenHost()) {
        // Set before the engine is built, so the flag already holds if the engine asks for it
        // during construction.
        host->explanationTexts = explanationTexts;
        engine.reset(new ConstraintEngine(std::unique_ptr<IConstraintEngineHost>(host), next, false, false));
    }
    // Non-owning: the unique_ptr passed to the engine holds the same object, so this pointer
    // dangles once engine is reset or moved away and destroyed.
    TestFirstGenHost* host;
    std::unique_ptr<ConstraintEngine> engine;
};

}  // namespace kqcoretest
