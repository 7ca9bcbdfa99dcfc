/*
 * Answers the engine's questions from a map of features and turns its actions into lines of text
 * that tests compare. Most questions go through At, which adds a missing entry with default
 * answers, so asking can grow the store; OptionOf and IsValueSpecified look up without adding. Of
 * the engine's actions, SetValue and SetIsSpecified alone change stored values, while the list,
 * capability and schedule calls leave them as they are. TestEngine links a host and an engine in
 * both directions.
 */
#pragma once
// A second-generation engine host over an in-memory store, for the engine,
// record and condition tests: features with context have a value, supported
// options, list item counts and capability answers; what the engine sets,
// removes, schedules and queues is recorded in order. Keys inside the front
// and back covers and the page exceptions have a job-level record.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "datamodel/datamodeldll/events/SettingsNotificationManager.h"
#include "tests/kqcore/PathBuilder.h"

namespace kqcoretest {

class TestEngineHost : public IConstraintEngineMkIIHost {
public:
    // A fresh entry is supported and applicable, has no value, and is not required, immutable or
    // dynamic, so a test sets just what differs.
    struct Feature {
        AttributeValueSharedPtr value;
        // Starts as an empty list and not as null, because GetSupportedValues passes on its raw
        // pointer.
        std::shared_ptr<ListOfValues> supported = std::make_shared<ListOfValues>(AttributeValue::AVTE_OPTION);
        AttributeValueSharedPtr defaultValue;
        bool isSupported = true;
        bool required = false;
        bool immutable = false;
        bool applicable = true;
        bool dynamic = false;
        unsigned items = 0;
        std::vector<RangeOfInteger> integerRanges;
        Dimension lowerLength;
        Dimension upperLength;
    };
    // Two keys that are not less than each other in either direction share one entry of the store.
    struct Less {
        bool operator()(const FeatureIdWithContext& a, const FeatureIdWithContext& b) const { return a.LessThan(b); }
    };

    // The feature's entry, made on first use.
    Feature& At(const FeatureIdWithContext& key) { return store[key]; }
    static AttributeValueSharedPtr Option(int value) {
        return std::make_shared<OptionValue>(ValueId(DataModelIds::tagValueEnum(value)));
    }
    // Replaces the value without a log line, so a test's setup does not mix with what the engine
    // does.
    void SetOption(const FeatureIdWithContext& key, int value) { At(key).value = Option(value); }
    void SetSupported(const FeatureIdWithContext& key, std::initializer_list<int> values) {
        Feature& f = At(key);
        // A new list each time, so options from an earlier call are dropped and not added to.
        f.supported = std::make_shared<ListOfValues>(AttributeValue::AVTE_OPTION);
        for (int v : values) f.supported->AddAttributeValue(OptionValue(ValueId(DataModelIds::tagValueEnum(v))));
    }
    // The option stored for the key, 5001 when none.
    int OptionOf(const FeatureIdWithContext& key) {
        // Uses find, so that reading a key does not create it. A value that is not an option also
        // gives 5001, which keeps the cast below valid.
        auto found = store.find(key);
        if (found == store.end() || !found->second.value ||
            found->second.value->GetAttributeValueType() != AttributeValue::AVTE_OPTION)
            return 5001;
        return static_cast<const OptionValue&>(*found->second.value).GetValueIdValueIncludeUnspecified().GetValueEnum();
    }
    void Log(const std::string& text) { log.push_back(text); }

    bool AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext&) override { return true; }
    bool IsFeatureApplicable(const FeatureIdWithContext& f) override { return At(f).applicable; }
    bool IsFeatureSupported(const FeatureIdWithContext& f) override {
        // Counted so that a test can check how often the engine asks.
        ++supportQuestions;
        return At(f).isSupported;
    }
    bool IsFeatureRequired(const FeatureIdWithContext& f) override { return At(f).required; }
    bool AcceptsDynamicValues(const FeatureIdWithContext& f) override { return At(f).dynamic; }
    bool IsFeatureReadOnly(const FeatureIdWithContext&) override { return false; }
    bool IsFeatureStateOnly(const FeatureIdWithContext&) override { return false; }
    bool IsFeatureImmutable(const FeatureIdWithContext& f) override { return At(f).immutable; }
    bool IsValueSpecified(const SettingIdWithContext& s) override {
        // The setting is viewed as a feature key without a check, so s must really be one. A
        // missing entry or an empty value counts as not specified, and nothing is added to the
        // store.
        auto found = store.find(static_cast<const FeatureIdWithContext&>(s));
        return found != store.end() && found->second.value && found->second.value->IsSpecified();
    }
    unsigned GetNumberOfListItems(const SettingIdWithContext& s) override {
        return At(static_cast<const FeatureIdWithContext&>(s)).items;
    }
    AttributeValueSharedPtr GetCurrentValue(const FeatureIdWithContext& f) override {
        const AttributeValueSharedPtr& v = At(f).value;
        // Returns a clone, so a caller that changes it leaves the store alone. GetDefaultValue
        // below hands out the stored pointer itself.
        return v ? AttributeValueSharedPtr(v->Clone()) : nullptr;
    }
    AttributeValueSharedPtr GetDefaultValue(const FeatureIdWithContext& f) override { return At(f).defaultValue; }
    AttributeValueSharedPtr GetUnspecifiedDefaultAsSpecified(const FeatureIdWithContext&) override { return nullptr; }
    void GetAllContextsForFeature(const FeatureId& feature, std::vector<FeatureIdWithContext>& out) override {
        ++contextQuestions;
        auto found = contexts.find(feature.GetFeatureEnum());
        // Appends to what the caller already has in out. The contexts come from the map a test
        // fills, not from the keys in the store.
        if (found != contexts.end()) out.insert(out.end(), found->second.begin(), found->second.end());
    }
    ListOfValuesSettingsReference GetSupportedValues(const FeatureIdWithContext& f) override {
        // Built from the entry's current list. SetSupported installs a new list, so a reference
        // taken before that call does not show the new options.
        return ListOfValuesSettingsReference(At(f).supported.get(), false);
    }
    void GetIntegerRanges(const FeatureIdWithContext& f, std::vector<RangeOfInteger>& out) override {
        out = At(f).integerRanges;
    }
    void GetDimensionRange(const FeatureIdWithContext& f, Dimension& lower, Dimension& upper) override {
        lower = At(f).lowerLength;
        upper = At(f).upperLength;
    }
    std::unique_ptr<NotificationDeferral> GetDeferSettingsNotifications() override {
        // Requests are counted, but nothing is deferred: the caller gets a null pointer.
        ++deferrals;
        return nullptr;
    }
    void SetValue(const FeatureIdWithContext& f, const AttributeValue& value, unsigned id) override {
        // The caller keeps its own value, so a clone is stored. The log line reads the store back
        // through OptionOf, so a value of another type is stored as it is but logged as 5001.
        At(f).value = AttributeValueSharedPtr(value.Clone());
        Log("set " + Describe(f) + " " + std::to_string(OptionOf(f)) + " by " + std::to_string(id));
    }
    void SetIsSpecified(const FeatureIdWithContext& f, bool specified, unsigned, bool) override {
        Feature& entry = At(f);
        // A feature without a value first gets option 5001, so that there is an object to carry
        // the flag. The flag is then changed in place, and whoever holds the same pointer sees the
        // change.
        if (!entry.value) entry.value = Option(5001);
        entry.value->SetIsSpecified(specified);
        Log(std::string(specified ? "specify " : "unspecify ") + Describe(f));
    }
    void SetListOfOptionValues(const FeatureIdWithContext& f, const std::vector<ValueId>&, bool, unsigned) override {
        // Logged only: the stored value stays, and OptionOf goes on answering the old one.
        Log("set list " + Describe(f));
    }
    FeatureInfoSharedPtr GetJobLevelFeatureInfo(const FeatureIdWithContext& f) override {
        SettingIdWithContextIterator it = f.GetIterator();
        // A key of a single component has no enclosing feature to leave, so it gets no job-level
        // record.
        if (!it.MoreAttributeIds() || f.GetNumberOfComponents() < 2) return nullptr;
        const AttributeId& first = it.GetNext();
        // The type must be checked before the cast below, since a path may hold ids that are not
        // features.
        if (first.GetAttributeIdType() != AttributeId::AIDE_FEATURE) return nullptr;
        int root = static_cast<const FeatureId&>(first).GetFeatureEnum();
        if (root != 197 && root != 198 && root != 199) return nullptr;
        // The job key keeps the feature id and drops the context. It must itself be supported, or
        // the answer is null; the question adds an entry for it to the store.
        FeatureIdWithContext job(f.GetFeatureId());
        return At(job).isSupported ? GetFeatureInfo(job, true) : nullptr;
    }
    // Kept in a list of its own, in order of registration, so these do not appear among the lines
    // of log.
    void RegisterFeatureForChanges(FeatureInfo& record) override { registered.push_back(Describe(record.GetKey())); }
    void ScheduleAtPriority(int priority, bool fresh) override {
        Log("schedule " + std::to_string(priority) + (fresh ? " new" : ""));
    }
    void AddFeatureChangeNotification(const SharedPtr<SettingIdWithContext>& s, const FeatureChangeId& c) override {
        Log("notify " + std::to_string(c.GetFeatureChangeEnum()) + " " + Describe(*s));
    }
    void RemoveIntegerRangesFromCapabilities(const FeatureIdWithContext&, const std::vector<RangeOfInteger>&) override {}
    void RemoveValuesFromCapabilities(const FeatureIdWithContext& f, const std::vector<ValueId>& values) override {
        std::string text = "remove " + Describe(f);
        for (const ValueId& v : values) text += " " + std::to_string(v.GetValueEnum());
        Log(text);
    }
    void UnspecifyAndRemoveFeature(const FeatureIdWithContext& f) override { Log("unspecify and remove " + Describe(f)); }
    void RemoveUnspecifiedFromCapabilities(const FeatureIdWithContext& f) override {
        Log("remove unspecified " + Describe(f));
    }
    void SetDimensionRangeCapability(const FeatureIdWithContext& f, const Dimension& lower,
                                     const Dimension& upper) override {
        // std::to_string prints six decimals, so a range of 100 to 210 mm is logged as
        // "100.000000..210.000000".
        Log("narrow " + Describe(f) + " " + std::to_string(lower.GetDoubleValue(Dimension::MILLIMETERS)) + ".." +
            std::to_string(upper.GetDoubleValue(Dimension::MILLIMETERS)));
    }
    void SetIntegerRangeCapability(const FeatureIdWithContext& f, int lower, int upper) override {
        Log("narrow " + Describe(f) + " " + std::to_string(lower) + ".." + std::to_string(upper));
    }
    // Begin and end are counted apart, so a test can see whether they match.
    void BeginMassSet() override { ++massSets; }
    void EndMassSet() override { ++massSetsEnded; }

    // A std::map keeps references to its entries valid while others are added, which callers that
    // hold the result of At depend on.
    std::map<FeatureIdWithContext, Feature, Less> store;
    std::map<int, std::vector<FeatureIdWithContext>> contexts;
    std::vector<std::string> log;
    std::vector<std::string> registered;
    int deferrals = 0;
    int massSets = 0;
    int massSetsEnded = 0;
    int supportQuestions = 0;
    int contextQuestions = 0;
};

// An engine on a fresh test host.
struct TestEngine {
    // The host is declared before the engine, which is built from it. The body runs once both
    // exist and gives the host the engine's address.
    TestEngine() { host->SetConstraintEngine(&engine); }
    std::shared_ptr<TestEngineHost> host = std::make_shared<TestEngineHost>();
    ConstraintEngineMkII engine{host};
};

}  // namespace kqcoretest
