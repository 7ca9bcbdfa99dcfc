/*
 * Stores which constraints currently restrict a feature or one of its options, and turns those
 * records into disabled flags, texts and priorities on request. Two containers share the records:
 * m_records finds them by key and feature for the queries, and m_index finds them by constraint
 * for removal, so a change to one must be matched in the other. Adding a record fills both and
 * tells the host. When a feature changes, RemoveInvalidStateInfo drops the records whose
 * explanations no longer fit, and removing the last record under a key can bring back the value
 * the engine had recorded.
 */
#include "constraintengine/state/StateInfoManager.h"

#include <utility>
#include "constraintengine/rules/statements/Constraint.h"
#include "constraintengine/host/IConstraintEngineContext.h"
#include "constraintengine/host/IConstraintEngineHost.h"
#include "constraintengine/rules/statements/FeatureSelectionBase.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {

const CZString kParagraph(u"\n\n");

// Appends the text unless it already occurs; the separator becomes a blank
// line after the first text.
bool AppendOnce(CZString& text, CZString& separator, const CZString& addition) {
    // The test is for a substring, so "B" is also dropped when the text already holds "A B". The
    // false result lets a caller skip passing the same text on elsewhere.
    if (addition.GetLength() == 0 || text.Find(addition) != -1) return false;
    text = text + separator + addition;
    separator = kParagraph;
    return true;
}

}  // namespace

// Keys

StateInfoKey::~StateInfoKey() = default;

CZString StateInfoKey::GetDumpDisplayString(bool verbose) const { return m_feature.GetDumpDisplayString(verbose); }

// Only the enum counts. The context is not part of a key; it is the second level of m_records.
bool StateInfoKey::IsSameFeature(const StateInfoKey& other) const {
    return this == &other || m_feature.GetFeatureEnum() == other.m_feature.GetFeatureEnum();
}

bool StateInfoKey::IsFeatureLess(const StateInfoKey& other) const {
    return m_feature.GetFeatureEnum() < other.m_feature.GetFeatureEnum();
}

bool FeatureStateInfoKey::IsEqual(const StateInfoKey& other) const {
    return other.IsFeatureKey() && IsSameFeature(other);
}

// Sorts by feature first and puts the feature's own key ahead of its option keys. For features 5
// and 6 the order is: feature 5, its options by value, feature 6, its options.
bool FeatureStateInfoKey::IsLess(const StateInfoKey& other) const {
    if (IsFeatureLess(other)) return true;
    return IsSameFeature(other) && !other.IsFeatureKey();
}

CZString FeatureStateInfoKey::GetDumpDisplayString(bool verbose) const {
    return CZString(u"FeatureStateInfoKey: ") + GetFeatureId().GetDumpDisplayString(verbose);
}

bool OptionStateInfoKey::IsEqual(const StateInfoKey& other) const {
    // The IsFeatureKey test must stay ahead of the cast, which is valid for option keys only.
    return !other.IsFeatureKey() && IsSameFeature(other) &&
           static_cast<const OptionStateInfoKey&>(other).m_value.GetValueEnum() == m_value.GetValueEnum();
}

// Mirrors the feature key's order: against the feature key of the same feature this answers false,
// since that key sorts first. Both versions have to agree or sorted lookups by key would fail.
bool OptionStateInfoKey::IsLess(const StateInfoKey& other) const {
    if (IsFeatureLess(other)) return true;
    return IsSameFeature(other) && !other.IsFeatureKey() &&
           m_value.GetValueEnum() < static_cast<const OptionStateInfoKey&>(other).m_value.GetValueEnum();
}

CZString OptionStateInfoKey::GetDumpDisplayString(bool verbose) const {
    return CZString(u"OptionStateInfoKey:  ") + GetFeatureId().GetDumpDisplayString(verbose) +
           CZString(u" and ValueId: ") + m_value.GetDumpDisplayString(verbose);
}

// Records

StateInfoRecord::StateInfoRecord(const Constraint* constraint, ExplanationMap explanations)
    : m_constraint(constraint), m_explanations(std::move(explanations)) {}

// Reads the first entry, and so relies on the explanations being iterated in ascending key order.
int StateInfoRecord::GetLowestKey() const {
    return m_explanations.empty() ? StateInfoManager::NO_PRIORITY : m_explanations.begin()->first;
}

CZString StateInfoRecord::GetMessageText() const { return m_constraint ? m_constraint->GetMessageText() : CZString(); }

// The constraint's own message wins; the descriptions of the explanations, one per line, are used
// only when it is empty.
CZString StateInfoRecord::GetFullText() const {
    CZString text = GetMessageText();
    if (text.GetLength() != 0) return text;
    for (const auto& entry : m_explanations) text += entry.second.GetDescription() + CZString(u"\n");
    return text;
}

// Compares what each explanation remembered when the record was made with the present status of
// its statement. Explanations that do not involve the given feature, or carry no statement, are
// passed over.
bool StateInfoRecord::HasChangedExplanation(IConstraintEngineContext& engine,
                                            const FeatureIdWithContext& feature) const {
    for (const auto& entry : m_explanations) {
        const ExplanationEntry& e = entry.second;
        if (!e.InvolvesFeature(feature)) continue;
        const FeatureSelectionBase* result = e.GetResult();
        if (!result) continue;
        // GetStatus is not const, while the entry hands its statement out as const.
        const int status = const_cast<FeatureSelectionBase*>(result)->GetStatus(engine, feature);
        // Only a clear contradiction counts: an entry remembered as holding that now reports
        // STATUS_DOES_NOT_HOLD, or the reverse. Any other status leaves the record in force.
        if ((status == DriverStateResult::STATUS_DOES_NOT_HOLD && e.Holds()) ||
            (status == DriverStateResult::STATUS_HOLDS && !e.Holds()))
            return true;
    }
    return false;
}

bool StateInfoRecord::IsEqual(const StateInfoRecord& other) const {
    auto a = m_explanations.begin();
    auto b = other.m_explanations.begin();
    for (; a != m_explanations.end() && b != other.m_explanations.end(); ++a, ++b)
        if (a->first != b->first || !(a->second == b->second)) return false;
    return true;
}

// Manager

bool StateInfoManager::RecordLess::operator()(const StateInfoRecordSharedPtr& a,
                                              const StateInfoRecordSharedPtr& b) const {
    // Explanations play no part in the order, so two records of one constraint are equivalent.
    // Replacing a record and probing the index by constraint both depend on this.
    const Constraint* ca = a->GetConstraint();
    const Constraint* cb = b->GetConstraint();
    const int ia = ca ? ca->GetIndex() : -1;
    const int ib = cb ? cb->GetIndex() : -1;
    if (ia != ib) return ia < ib;
    // Separates different constraints that share an index; std::less orders even unrelated
    // pointers consistently.
    return std::less<const Constraint*>()(ca, cb);
}

StateInfoManager::StateInfoManager(IConstraintEngineContext* engine, bool explanationTexts)
    : m_engine(engine), m_explanationTexts(explanationTexts) {}

StateInfoManager::~StateInfoManager() {
    m_links.clear();
    m_index.clear();
    m_records.clear();
}

// An exact lookup that creates nothing and matches no wildcards, unlike GetRecords. The answer is
// null when nothing was ever stored there.
std::shared_ptr<StateInfoManager::RecordSet> StateInfoManager::FindRecordSet(const KeyPtr& key,
                                                                            const FeatureIdWithContext& feature) const {
    auto byKey = m_records.find(key);
    if (byKey == m_records.end()) return nullptr;
    auto byFeature = byKey->second.find(feature);
    return byFeature == byKey->second.end() ? nullptr : byFeature->second;
}

// Walks all keys and contexts because a context may hold wildcards, which a sorted lookup cannot
// match. A record stored under several matching contexts is returned several times; AppendOnce
// later keeps its text from repeating.
std::vector<StateInfoRecordSharedPtr> StateInfoManager::GetRecords(const StateInfoKey& key,
                                                                   const FeatureIdWithContext& feature) const {
    std::vector<StateInfoRecordSharedPtr> records;
    for (const auto& byKey : m_records) {
        if (!byKey.first->IsEqual(key)) continue;
        for (const auto& byFeature : byKey.second)
            if (byFeature.first.IsEqualWithWildcards(feature))
                records.insert(records.end(), byFeature.second->begin(), byFeature.second->end());
    }
    return records;
}

std::vector<StateInfoRecordSharedPtr> StateInfoManager::GetFeatureRecords(const FeatureIdWithContext& feature) const {
    return GetRecords(FeatureStateInfoKey(feature.GetFeatureId()), feature);
}

std::vector<StateInfoRecordSharedPtr> StateInfoManager::GetOptionRecords(const FeatureIdWithContext& feature,
                                                                         const ValueId& value) const {
    return GetRecords(OptionStateInfoKey(feature.GetFeatureId(), value), feature);
}

// VALUE_ANY stands for the unspecified choice and has a report of its own. Without a host nothing
// is reported.
void StateInfoManager::NotifyHost(const StateInfoKey& key, const FeatureIdWithContext& feature,
                                  IConstraintEngineContext& engine) {
    IConstraintEngineHost* host = engine.GetHost();
    if (!host) return;
    if (key.IsFeatureKey())
        host->ReportFeatureStateChanged(feature);
    else if (static_cast<const OptionStateInfoKey&>(key).GetValueId().GetValueEnum() == DataModelIds::VALUE_ANY)
        host->ReportUnspecifiedStateChanged(feature);
    else
        host->ReportOptionStateChanged(feature);
}

void StateInfoManager::AddStateInfo(const KeyPtr& key, const FeatureIdWithContext& feature,
                                    const StateInfoRecordSharedPtr& record, IConstraintEngineContext& engine) {
    std::shared_ptr<RecordSet> set = FindRecordSet(key, feature);
    if (set) {
        // An equivalent record that also passes IsEqual changes nothing, so the host is not told
        // again.
        auto same = set->find(record);
        if (same != set->end() && (*same)->GetConstraint() == record->GetConstraint() && (*same)->IsEqual(*record))
            return;
    }
    std::shared_ptr<RecordSet>& stored = m_records[key][feature];
    if (!stored) stored = MakeSmallShared<RecordSet>();
    // The old record of the same constraint has to go first; insert alone would keep it, along
    // with its outdated explanations.
    stored->erase(record);
    stored->insert(record);
    // The record is already stored, so a host that asks for the state during this call sees the
    // new one.
    NotifyHost(*key, feature, engine);
    // Drops the index entry of the replaced record, found by constraint, key and exact feature.
    // Left in place, it would keep the old explanations alive and could later cause the removal of
    // the newer record. The loop stops after the erase because the iterator is no longer valid.
    auto range = m_index.equal_range(record);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->first->GetConstraint() == record->GetConstraint() && it->second.first->IsEqual(*key) &&
            it->second.second == feature) {
            m_index.erase(it);
            break;
        }
    }
    m_index.emplace(record, std::make_pair(key, feature));
}

void StateInfoManager::AddFeatureStateInfo(const FeatureIdWithContext& feature, const StateInfoRecordSharedPtr& record,
                                           IConstraintEngineContext& engine) {
    AddStateInfo(MakeSmallShared<FeatureStateInfoKey>(feature.GetFeatureId()), feature, record, engine);
}

void StateInfoManager::AddOptionStateInfo(const FeatureIdWithContext& feature, const ValueId& value,
                                          const StateInfoRecordSharedPtr& record, IConstraintEngineContext& engine) {
    std::shared_ptr<OptionStateInfoKey> key = MakeSmallShared<OptionStateInfoKey>(feature.GetFeatureId(), value);
    IConstraintEngineHost* host = engine.GetHost();
    // Each link names a feature and value, then the other feature and value that follow it. The
    // link's first feature may hold wildcards.
    for (const auto& link : m_links) {
        if (!link.first->IsEqual(*key) || !std::get<0>(link.second).IsEqualWithWildcards(feature) || !host) continue;
        bool flag = false;
        // Finds the linked feature as seen from the context of this one. An empty answer or a set
        // flag skips the link.
        std::unique_ptr<SettingIdWithContext> other =
            host->ResolveInContext(feature, std::get<1>(link.second), &flag, false);
        if (!other || flag) continue;
        const FeatureIdWithContext resolved = IConstraintEngineContext::AsFeature(*other);
        // Calling AddStateInfo rather than this method means links are followed one step only:
        // with links from A to B and from B to C, a record added to A reaches B but not C.
        AddStateInfo(MakeSmallShared<OptionStateInfoKey>(resolved.GetFeatureId(), std::get<2>(link.second)), resolved,
                     record, engine);
    }
    AddStateInfo(key, feature, record, engine);
}

// Leaves m_index alone; the caller erases the matching entry first.
void StateInfoManager::RemoveStateInfo(const KeyPtr& key, const FeatureIdWithContext& feature,
                                       const StateInfoRecordSharedPtr& record, IConstraintEngineContext& engine) {
    // Creates an empty set when none exists, and an emptied set stays in the map. Queries simply
    // gain no records from it.
    std::shared_ptr<RecordSet>& stored = m_records[key][feature];
    if (!stored) stored = MakeSmallShared<RecordSet>();
    const bool removed = stored->erase(record) != 0;
    if (removed) engine.ReleaseDisabledFeature(feature);
    // Runs after the erase, so that the checks in RestoreValue no longer count this record. A
    // constraint that prevents rollback, or another record in the same set, leaves the current
    // value as it is.
    if (record->GetConstraint() && !record->GetConstraint()->IsPreventRollback() && stored->empty())
        RestoreValue(*key, feature, engine);
    NotifyHost(*key, feature, engine);
}

// Puts the engine's recorded value back once neither the feature nor the value itself is
// restricted. Does nothing when no value was recorded.
void StateInfoManager::RestoreValue(const StateInfoKey& key, const FeatureIdWithContext& feature,
                                    IConstraintEngineContext& engine) {
    std::shared_ptr<AttributeValue> recorded = engine.GetRecordedValue(feature);
    if (!recorded) return;
    const bool isOption = recorded->GetAttributeValueType() == AttributeValue::AVTE_OPTION;
    // The 0 for other kinds of value is only a filler; each use below tests isOption first.
    const int recordedOption =
        isOption ? static_cast<const OptionValue&>(*recorded).GetValueIdValueIncludeUnspecified().GetValueEnum() : 0;
    bool restore = false;
    if (key.IsFeatureKey()) {
        switch (IConstraintEngineContext::SyntaxOf(feature, false)) {
            case AttributeValue::AVTE_OPTION:
                // A freed feature is not enough if the recorded option is still restricted. With
                // option 12 recorded and a record left on it, nothing happens now; removing the
                // last record of option 12 then takes the option branch below and restores it.
                restore = isOption && GetOptionRecords(feature, ValueId(DataModelIds::tagValueEnum(recordedOption))).empty();
                break;
            case AttributeValue::AVTE_INTEGER:
            case AttributeValue::AVTE_DIMENSION:
            case AttributeValue::AVTE_STRING:
            case AttributeValue::AVTE_BYTES:
            case AttributeValue::AVTE_DATETIME:
                // These kinds can also have the unspecified choice recorded. That choice is
                // checked through its own option records, a real value through the records of the
                // feature.
                restore = isOption && recordedOption == DataModelIds::VALUE_ANY
                              ? GetOptionRecords(feature, ValueId(DataModelIds::VALUE_ANY)).empty()
                              : GetFeatureRecords(feature).empty();
                break;
            case AttributeValue::AVTE_BOOLEAN: restore = GetFeatureRecords(feature).empty(); break;
            default: break;
        }
    } else {
        // Freeing an option matters only if it is the recorded one: with option 12 recorded,
        // freeing option 7 restores nothing.
        restore = isOption && recordedOption == static_cast<const OptionStateInfoKey&>(key).GetValueId().GetValueEnum() &&
                  GetFeatureRecords(feature).empty();
    }
    if (restore) engine.ForceValueInListItems(feature, recorded.get(), IDriverStateResult::IS_SET_TO, nullptr);
}

// Drops the constraint's records that the change of the given feature has made outdated. The
// filter, if given, limits this to records stored for the features in it, which need not be the
// changed feature.
void StateInfoManager::RemoveInvalidStateInfo(IConstraintEngineContext& engine, const Constraint* constraint,
                                              const FeatureIdWithContext& feature,
                                              const std::set<FeatureIdWithContext>* filter) {
    // The index entries of one constraint are adjacent: find them by a probe
    // record of that constraint.
    const StateInfoRecordSharedPtr probe = MakeSmallShared<StateInfoRecord>(constraint, ExplanationMap());
    bool restart = true;
    // Removing a record calls into the engine and the host, so no iterator is kept across it and
    // the search starts afresh. The loop ends with a pass that finds nothing to remove.
    while (restart) {
        restart = false;
        auto range = m_index.equal_range(probe);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->first->GetConstraint() != constraint) continue;
            if (!it->first->HasChangedExplanation(engine, feature)) continue;
            if (filter && !filter->count(it->second.second)) continue;
            // Record, key and feature are copied because erasing the entry destroys the originals.
            const StateInfoRecordSharedPtr record = it->first;
            const KeyPtr key = it->second.first;
            const FeatureIdWithContext where = it->second.second;
            // Erased before the removal so that the next pass cannot meet the same entry again.
            m_index.erase(it);
            RemoveStateInfo(key, where, record, engine);
            restart = true;
            break;
        }
    }
}

CZString StateInfoManager::GetRecordText(const StateInfoRecord& record) const {
    return m_explanationTexts ? record.GetFullText() : record.GetMessageText();
}

void StateInfoManager::AddGeneratedMessages(const std::multimap<int, IConstraintMsgRequestSharedPtr>& requests,
                                            CZString& infoText, CZString& separator,
                                            CZString* restrictionText) const {
    std::vector<IConstraintMsgRequestSharedPtr> list;
    auto it = requests.begin();
    while (it != requests.end()) {
        const int type = it->first;
        for (; it != requests.end() && it->first == type; ++it) list.push_back(it->second);
        // Without an engine or a generator for this type, its messages are left out.
        IConstraintMsgGeneratorSharedPtr generator =
            m_engine ? m_engine->GetConstraintMsgGenerator(IConstraintMsgGenerator::ConstraintMsgTypeEnum(type))
                     : IConstraintMsgGeneratorSharedPtr();
        if (!generator.Get()) continue;
        const CZString message = generator->GenerateMessage(list);
        if (type == IConstraintMsgGenerator::CMT_CBR_MESSAGE) {
            // This type replaces the restriction text instead of joining the information text, and
            // is dropped if the caller passed no place for it.
            if (restrictionText) *restrictionText = message;
        } else {
            AppendOnce(infoText, separator, message);
        }
    }
}

// Merges all records of the feature into one state. With no records, or without an engine, the
// feature is reported as enabled with NO_PRIORITY.
std::shared_ptr<InterpretedState> StateInfoManager::GetInterpretedState(const FeatureIdWithContext& feature) const {
    bool disabled = false, cleared = false, hidden = false;
    CZString info, restriction, separator;
    int priority = NO_PRIORITY;
    std::multimap<int, IConstraintMsgRequestSharedPtr> requests;
    const std::vector<StateInfoRecordSharedPtr> records = GetFeatureRecords(feature);
    if (!records.empty() && m_engine) {
        const int featureKey = m_engine->GetFeatureContextKey(feature);
        for (const StateInfoRecordSharedPtr& record : records) {
            const Constraint* constraint = record->GetConstraint();
            if (!constraint) continue;
            // Clearing, hiding and message requests are taken before the tests below, so they
            // apply even when the record does not disable the feature.
            if (constraint->IsDisableControlsAndClear()) cleared = true;
            if (constraint->IsDisableControlsAndHide()) hidden = true;
            if (constraint->GetMessageRequest().Get())
                requests.emplace(constraint->GetMessageRequest()->GetConstraintMsgTypeEnum(),
                                 constraint->GetMessageRequest());
            if (constraint->IsDisableNothing()) continue;
            const int lowest = record->GetLowestKey();
            // A smaller key is stronger. With a feature key of 40, a record whose lowest key is 25
            // disables the feature, while one with 40 or 60 does not unless its constraint ignores
            // feature priority.
            if (lowest >= featureKey && !constraint->IsDisableRegardlessOfFeaturePriority()) continue;
            disabled = true;
            // The reported priority is the smallest key among the disabling records: 25 and 30
            // give 25.
            if (lowest < priority) priority = lowest;
            AppendOnce(info, separator, GetRecordText(*record));
        }
    }
    AddGeneratedMessages(requests, info, separator, &restriction);
    return MakeSmallShared<InterpretedState>(disabled, cleared, hidden, info, restriction, priority);
}

int StateInfoManager::GetOptionInterpretedStates(const FeatureIdWithContext& feature,
                                                 const std::vector<ValueId>& values,
                                                 std::vector<InterpretedState>& states, bool includeDisabled,
                                                 CZString* infoText, CZString* cbrText) const {
    // Earlier contents of the vector are discarded.
    states.clear();
    int answer = 0;
    std::multimap<int, IConstraintMsgRequestSharedPtr> allRequests;
    CZString allSeparator;
    bool haveKey = false;
    int featureKey = 0;
    for (const ValueId& value : values) {
        bool disabled = false;
        CZString info, restriction, separator;
        int priority = NO_PRIORITY;
        std::multimap<int, IConstraintMsgRequestSharedPtr> requests;
        const std::vector<StateInfoRecordSharedPtr> records = GetOptionRecords(feature, value);
        if (records.empty()) {
            // An option without records is unconstrained, which makes the answer for the whole
            // list NO_PRIORITY.
            answer = NO_PRIORITY;
        } else {
            // The feature's key is the same for all values, so it is fetched once, and only when
            // some value has records.
            if (!haveKey && m_engine) {
                featureKey = m_engine->GetFeatureContextKey(feature);
                haveKey = true;
            }
            for (const StateInfoRecordSharedPtr& record : records) {
                const Constraint* constraint = record->GetConstraint();
                if (!constraint) continue;
                if (!constraint->IsDisableNothing()) {
                    const int lowest = record->GetLowestKey();
                    if (lowest < featureKey || constraint->IsDisableRegardlessOfFeaturePriority()) {
                        disabled = true;
                        if (lowest < priority) priority = lowest;
                        // The joint text is offered only what was new to this option's own text,
                        // and drops repeats between options itself. Two options disabled with the
                        // same text each keep it, while infoText holds it once.
                        if (includeDisabled && AppendOnce(info, separator, GetRecordText(*record)) && infoText)
                            AppendOnce(*infoText, allSeparator, GetRecordText(*record));
                    }
                }
                // Requests count even if the constraint disables nothing. They are kept per option
                // and for the list as a whole, since both get generated messages.
                if (includeDisabled && constraint->GetMessageRequest().Get()) {
                    const int type = constraint->GetMessageRequest()->GetConstraintMsgTypeEnum();
                    requests.emplace(type, constraint->GetMessageRequest());
                    allRequests.emplace(type, constraint->GetMessageRequest());
                }
            }
            // The answer is the largest of the per-option minimums: options disabled at 20 and 35
            // give 35. An option whose records do not disable it still has NO_PRIORITY here.
            if (priority > answer) answer = priority;
        }
        if (includeDisabled) AddGeneratedMessages(requests, info, separator, &restriction);
        // Added for each value whether disabled or not; without includeDisabled only the texts are
        // left out. Clearing and hiding do not apply to single options.
        states.emplace_back(disabled, false, false, info, restriction, priority);
    }
    CZString ignoredInfo, ignoredSeparator;
    // A caller without infoText still gets cbrText, with the other messages going to a local
    // string. cbrText stays untouched if no message of its type is generated.
    AddGeneratedMessages(allRequests, infoText ? *infoText : ignoredInfo, infoText ? allSeparator : ignoredSeparator,
                         cbrText);
    return answer;
}

std::shared_ptr<InterpretedState> StateInfoManager::GetUnspecifiedInterpretedState(
    const FeatureIdWithContext& feature) const {
    std::vector<InterpretedState> states;
    GetOptionInterpretedStates(feature, {ValueId(DataModelIds::VALUE_ANY)}, states, true, nullptr, nullptr);
    // One value in gives one state out, so front() has an element to return.
    return MakeSmallShared<InterpretedState>(states.front());
}

// The link works in one direction and only for records added later; records already stored for the
// first option are not passed on.
void StateInfoManager::AddOptionLink(const FeatureIdWithContext& feature, const ValueId& value,
                                     const FeatureIdWithContext& otherFeature, const ValueId& otherValue) {
    m_links.emplace(MakeSmallShared<OptionStateInfoKey>(feature.GetFeatureId(), value),
                    Link(feature, otherFeature, otherValue));
}
