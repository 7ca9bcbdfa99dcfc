/*
 * Keeps what the rules know of one feature in the settings tree: its value, its capabilities, its
 * place in the order of change and the constraints that act on it. Nearly everything is asked of
 * the host or engine on first use and then cached, so a change must go through the method that
 * drops the matching cache. Capability answers are shared through the generic record, whose list
 * item ids are zero, while values belong to each record. Constraints add and remove themselves
 * from the disabling sets, which queue change notifications and later yield the interpreted state
 * and its message texts.
 */
#include "constraintengine/rules/features/FeatureInfo.h"

#include <algorithm>
#include <map>
#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/BooleanFeatureInfo.h"
#include "constraintengine/rules/features/BytesFeatureInfo.h"
#include "constraintengine/rules/features/ContextFeatureInfo.h"
#include "constraintengine/rules/features/DateTimeFeatureInfo.h"
#include "constraintengine/rules/features/DimensionFeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/rules/features/IntegerFeatureInfo.h"
#include "constraintengine/host/IConstraintMsgRequest.h"
#include "constraintengine/rules/features/MultiOptionFeatureInfo.h"
#include "constraintengine/rules/features/OptionFeatureInfo.h"
#include "constraintengine/rules/features/StringFeatureInfo.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

// Marks a participation not yet asked for; it must differ from every result of
// DoesFeatureParticipate, or that result would be asked for again each time.
constexpr signed char kUnknownParticipation = -1;

bool IsOptionValue(const AttributeValueSharedPtr& value) {
    return value && value->GetAttributeValueType() == AttributeValue::AVTE_OPTION;
}

// The type test must come first, because the cast to OptionValue is unchecked.
bool IsUnspecifiedOption(const AttributeValueSharedPtr& value) {
    return IsOptionValue(value) &&
           static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified().GetValueEnum() == VALUE_ANY;
}

bool IsEmptyList(const AttributeValue& value) { return value.IsList() && value.GetListValue().GetNumItems() == 0; }

bool IsListItem(const AttributeId& id) { return id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM; }

}  // namespace

// Orders by id rather than by address, so a set using it is walked in the same order in every run.
// Two constraints with equal ids count as one in such a set.
bool ConstraintIdLess::operator()(const IConstraintMkII* a, const IConstraintMkII* b) const {
    return a->GetConstraintId() < b->GetConstraintId();
}

// Picks the record kind from the syntax of the feature. The result is null for a syntax without a
// kind, so callers must test it.
std::shared_ptr<FeatureInfo> FeatureInfo::Create(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine) {
    const FeatureId& feature = key.GetFeatureId();
    AttributeValue::AttributeValueEnum syntax = feature.GetUniqueSyntax();
    bool list = syntax == AttributeValue::AVTE_LISTOFVALUES;
    // For a list the syntax of its items decides. Only options have a separate list kind; a list
    // of integers, for example, gets the same IntegerFeatureInfo as a single integer.
    if (list) syntax = feature.GetSyntax();
    // Each record with its count in one allocation.
    switch (syntax) {
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
        return std::make_shared<ContextFeatureInfo>(key, engine);
    case AttributeValue::AVTE_OPTION:
        if (!list) return std::make_shared<OptionFeatureInfo>(key, engine);
        return std::make_shared<MultiOptionFeatureInfo>(key, engine);
    case AttributeValue::AVTE_BOOLEAN:
        return std::make_shared<BooleanFeatureInfo>(key, engine);
    case AttributeValue::AVTE_DATETIME:
        return std::make_shared<DateTimeFeatureInfo>(key, engine);
    case AttributeValue::AVTE_DIMENSION:
    case AttributeValue::AVTE_RANGEOFDIMENSION:
        return std::make_shared<DimensionFeatureInfo>(key, engine);
    case AttributeValue::AVTE_INTEGER:
    case AttributeValue::AVTE_RANGEOFINTEGER:
        return std::make_shared<IntegerFeatureInfo>(key, engine);
    case AttributeValue::AVTE_STRING:
        return std::make_shared<StringFeatureInfo>(key, engine);
    case AttributeValue::AVTE_BYTES:
        return std::make_shared<BytesFeatureInfo>(key, engine);
    default:
        // Page sizes, resolutions and unspecified syntaxes have no kind.
        return nullptr;
    }
}

// Every cache starts unknown, stale or unfetched, so building a record asks the host for nothing
// but the job-level record.
FeatureInfo::FeatureInfo(int kind, const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : m_kind(kind),
      m_key(key),
      m_engine(engine),
      m_applicable(TS_UNKNOWN),
      m_supported(TS_UNKNOWN),
      m_required(TS_UNKNOWN),
      m_dynamic(TS_UNKNOWN),
      m_immutable(TS_UNKNOWN),
      m_stateOnly(TS_UNKNOWN),
      m_valueState(VS_STALE),
      m_scopeRoot(TS_UNKNOWN),
      m_jobFeatureKey(TS_UNKNOWN),
      m_defaultFetched(false),
      m_specifiedDefaultFetched(false),
      m_priorityRefreshed(false),
      m_changed(false),
      m_genericState(TS_UNKNOWN),
      m_owningFetched(false) {
    // The job-level record is looked up once and kept for the comparisons of unspecified values.
    // It stays null without an engine, and those comparisons allow for that.
    if (m_engine) m_jobLevel = GetHost().GetJobLevelFeatureInfo(m_key);
}

FeatureInfo::~FeatureInfo() = default;

IConstraintEngineMkIIHost& FeatureInfo::GetHost() const { return m_engine->GetHost(); }

// Capability caches ------------------------------------------------------

int& FeatureInfo::CapabilityState(CapabilityEnum which) {
    // Maps a capability to the member that caches it. The default case stands for the immutable
    // state here and in AskHost, so a new capability needs its own case in both, or it would share
    // that slot and question.
    switch (which) {
    case CAP_APPLICABLE:
        return m_applicable;
    case CAP_SUPPORTED:
        return m_supported;
    case CAP_REQUIRED:
        return m_required;
    case CAP_DYNAMIC:
        return m_dynamic;
    case CAP_STATE_ONLY:
        return m_stateOnly;
    default:
        return m_immutable;
    }
}

bool FeatureInfo::AskHost(CapabilityEnum which, const FeatureIdWithContext& key) {
    IConstraintEngineMkIIHost& host = GetHost();
    switch (which) {
    case CAP_APPLICABLE:
        // The second question is put only if constraints on the feature are allowed at all.
        return host.AreConstraintsInvolvingFeatureAllowed(key) && host.IsFeatureApplicable(key);
    case CAP_SUPPORTED:
        return host.IsFeatureSupported(key);
    case CAP_REQUIRED:
        return host.IsFeatureRequired(key);
    case CAP_DYNAMIC:
        return host.AcceptsDynamicValues(key);
    case CAP_STATE_ONLY:
        return host.IsFeatureStateOnly(key);
    default:
        return host.IsFeatureImmutable(key);
    }
}

// A state set on this record itself wins. Otherwise the answer is read from the generic record and
// stored there, so the items of a list put the question to the host once between them, and this
// record's own state stays unknown.
bool FeatureInfo::CachedCapability(CapabilityEnum which) {
    int own = CapabilityState(which);
    if (own != TS_UNKNOWN) return own == TS_YES;
    FeatureInfo* generic = GetGenericFeatureInfo();
    int& state = generic->CapabilityState(which);
    if (state == TS_UNKNOWN) state = AskHost(which, generic->m_key) ? TS_YES : TS_NO;
    return state == TS_YES;
}

// A state-only feature never counts as immutable, whatever the host says of its immutability.
bool FeatureInfo::IsImmutable() { return CachedCapability(CAP_IMMUTABLE) && !IsStateOnly(); }

// Tells where the climb in IsOwningValueSpecified ends: at a managed parent or at an item of a
// list. The answer does not depend on the item's number, so renumbering need not reset it.
bool FeatureInfo::IsValueScopeRoot() {
    if (m_scopeRoot == TS_UNKNOWN) {
        bool root = m_key.GetFeatureId().GetManagedParentTypeEnum() == MPE_MANAGED_PARENT ||
                    IsListItem(m_key.GetLeafAttributeId());
        m_scopeRoot = root ? TS_YES : TS_NO;
    }
    return m_scopeRoot == TS_YES;
}

// Drops the whole priority, so the next MakePriority looks up the order numbers again. The
// immutable and state-only answers are kept, here and in RefreshCapabilities.
void FeatureInfo::ResetCapabilityState() {
    m_applicable = m_supported = m_required = m_dynamic = TS_UNKNOWN;
    m_priority = FeaturePriority();
    m_priorityRefreshed = false;
    ++s_priorityChanges;
}

// Unlike ResetCapabilityState, this keeps the order numbers of a computed priority and only flags
// its change priority for another look.
bool FeatureInfo::RefreshCapabilities() {
    m_applicable = m_supported = m_required = m_dynamic = TS_UNKNOWN;
    // A priority not yet computed needs no flag, since MakePriority will read the new capabilities
    // anyway.
    m_priorityRefreshed = m_priority.IsInitialized();
    ++s_priorityChanges;
    return true;
}

// Values -----------------------------------------------------------------

AttributeValueSharedPtr FeatureInfo::GetValue() {
    if (m_valueState == VS_STALE) {
        m_value = GetHost().GetCurrentValue(m_key);
        // A list without items counts as unspecified, although GetValue still returns the list
        // itself. A null value is unspecified too.
        m_valueState = m_value && m_value->IsSpecified() && !IsEmptyList(*m_value) ? VS_SPECIFIED : VS_UNSPECIFIED;
    }
    return m_value;
}

bool FeatureInfo::IsValueSpecified() {
    if (m_valueState == VS_STALE) GetValue();
    return m_valueState == VS_SPECIFIED;
}

// The flag, not the pointer, tells whether the host was asked, so a null default is cached as
// well. InvalidateValue leaves the defaults alone.
AttributeValueSharedPtr FeatureInfo::GetDefaultValue() {
    if (!m_defaultFetched) {
        m_default = GetHost().GetDefaultValue(m_key);
        m_defaultFetched = true;
    }
    return m_default;
}

AttributeValueSharedPtr FeatureInfo::GetSpecifiedDefaultValue() {
    if (!m_specifiedDefaultFetched) {
        m_specifiedDefault = GetHost().GetUnspecifiedDefaultAsSpecified(m_key);
        m_specifiedDefaultFetched = true;
    }
    return m_specifiedDefault;
}

void FeatureInfo::ForgetRememberedValue() { m_remembered.reset(); }

// Keeps a value for later, but not while the host is in its user or sync phase.
void FeatureInfo::RememberValue(const AttributeValueSharedPtr& value) {
    IConstraintEngineMkIIHost& host = GetHost();
    if (host.IsUserPhase() || host.IsSyncPhase()) return;
    // Null never displaces a remembered value; only ForgetRememberedValue clears it. An equal
    // value is passed over, so the host is not notified twice for the same one.
    if (m_remembered && (!value || value->IsEqual(*m_remembered))) return;
    m_remembered = value;
    if (m_remembered) host.NoteValueRemembered();
}

// Call this after the value has changed in the host. The cache must be dropped before the
// dependants are looked at, as they may read this value again while they are scheduled.
void FeatureInfo::OnValueChanged() {
    m_changed = true;
    InvalidateValue();
    if (m_dependants.empty()) return;
    // Copied: scheduling may create records that add dependants.
    std::vector<std::shared_ptr<FeatureIdWithContext>> dependants = m_dependants;
    // A dependant is scheduled only if it has no value of its own while its owner has one, that
    // is, when a value could be expected there but is absent.
    for (const std::shared_ptr<FeatureIdWithContext>& key : dependants) {
        FeatureInfoSharedPtr record = GetHost().GetFeatureInfo(*key, true);
        if (record && record->IsOwningValueSpecified() && !record->IsValueSpecified())
            GetHost().ScheduleFeatureInfo(record);
    }
}

// The next GetValue asks the host again. The state is made stale before the constraints are told,
// so one that reads the value at once gets the new one.
void FeatureInfo::InvalidateValue() {
    m_valueState = VS_STALE;
    m_value.reset();
    NotifyTriggerConstraints();
}

void FeatureInfo::NotifyTriggerConstraints() {
    for (size_t i = 0; i < m_participating.size(); ++i)
        if (ParticipationAt(i) == FPC_IN_TRIGGER) m_participating[i]->ValidateCachedFeatureAndValueStatesOnCondition(false);
}

// Works out the participation on first use and caches it at the same index as the constraint; the
// two vectors must therefore grow together.
int FeatureInfo::ParticipationAt(size_t index) const {
    signed char& side = m_participation[index];
    if (side == kUnknownParticipation) side = static_cast<signed char>(m_participating[index]->DoesFeatureParticipate(m_key));
    return side;
}

// Searches the registered constraints in turn to use the cached answer. A constraint that was
// never registered is asked directly and its answer is not kept.
int FeatureInfo::Participation(const IConstraintMkII* constraint) const {
    for (size_t i = 0; i < m_participating.size(); ++i)
        if (m_participating[i] == constraint) return ParticipationAt(i);
    return constraint->DoesFeatureParticipate(m_key);
}

// Climbs from the direct owner to the nearest scope root or job feature and answers for that
// record. If the owner is a plain feature inside a list item, for instance, the climb passes it
// and the list item's value decides. Without an owner the answer is yes.
bool FeatureInfo::IsOwningValueSpecified() {
    // Raw pointers: each record keeps its owner alive.
    FeatureInfo* current = OwningRecord();
    while (current && !current->IsValueScopeRoot() && !current->IsJobFeatureKey()) {
        FeatureInfo* next = current->OwningRecord();
        if (!next) break;
        current = next;
    }
    return current ? current->IsValueSpecified() : true;
}

// Spares the count change of a shared pointer at each step of a climb; the pointer is good only as
// long as this record lives.
FeatureInfo* FeatureInfo::OwningRecord() {
    if (!m_owningFetched) GetOwningFeatureInfo();
    return m_owning.get();
}

bool FeatureInfo::IsJobFeatureKey() {
    if (m_jobFeatureKey == TS_UNKNOWN) m_jobFeatureKey = m_key.GetFeatureId().GetFeatureEnum() == 2 ? TS_YES : TS_NO;
    return m_jobFeatureKey == TS_YES;
}

// Related records ---------------------------------------------------------

FeatureInfo* FeatureInfo::GetGenericFeatureInfo() {
    // The fallback is this record itself, both for a key without nonzero item ids and when the
    // host gives no generic record, so the result is never null.
    if (m_genericState == TS_UNKNOWN) {
        if (m_key.ContainsNonZeroListOfValuesItemId()) {
            FeatureIdWithContext zeroed;
            m_key.GetCopyWithZeroedListOfValueItemIds(zeroed);
            m_generic = GetHost().GetFeatureInfo(zeroed, true);
            m_genericState = m_generic ? TS_YES : TS_NO;
        } else {
            m_genericState = TS_NO;
        }
    }
    return m_genericState == TS_YES ? m_generic.get() : this;
}

// The owner of a list item is the list around it; the owner of another feature is its immediate
// parent context.
std::shared_ptr<FeatureInfo> FeatureInfo::GetOwningFeatureInfo() {
    if (m_owningFetched) return m_owning;
    // Set before the lookup, so that an absent owner is remembered too and is not searched for on
    // every call.
    m_owningFetched = true;
    if (m_key.IsFeatJob()) return m_owning;
    std::unique_ptr<FeatureIdWithContext> owner;
    if (IsListItem(m_key.GetLeafAttributeId())) {
        SettingIdWithContext::ItemIds items;
        std::unique_ptr<SettingIdWithContext> without = m_key.GetWithoutLeafListOfValuesItemIds(items);
        // All trailing item ids come off together, and those before the last are put back. With
        // trailing items 3 and 5, the owner's key ends in item 3.
        owner.reset(new FeatureIdWithContext());
        if (without) owner->PushSettingIdWithContext(*without);
        // Only the last item goes.
        for (size_t i = 0; i + 1 < items.size(); ++i) owner->PushListOfValuesItemId(items[i]);
    } else {
        owner = m_key.GetImmediateParentContext();
    }
    if (owner) m_owning = GetHost().GetFeatureInfo(*owner, true);
    return m_owning;
}

// Stores the key and not the record, so records that depend on each other do not keep one another
// alive. The price is that ReplaceDependantKeys must follow when keys change.
void FeatureInfo::AddDependentRecord(const std::shared_ptr<FeatureInfo>& record) {
    if (record) m_dependants.push_back(MakeSmallShared<FeatureIdWithContext>(record->m_key));
}

// Each key is changed at most once. With the changes 1 to 2 and 2 to 3, a key at 1 must become 2
// and not go on to 3, which is why the search stops at the first match.
void FeatureInfo::ReplaceDependantKeys(const KeyChanges& changes) {
    for (std::shared_ptr<FeatureIdWithContext>& key : m_dependants)
        for (const auto& change : changes)
            if (key->IsEqual(change.first)) {
                // A new key is made instead of altering the shared one, so OnValueChanged can go
                // on with its copied list.
                key = MakeSmallShared<FeatureIdWithContext>(change.second);
                break;
            }
}

// Priority ---------------------------------------------------------------

thread_local std::uint64_t FeatureInfo::s_priorityChanges = 0;

// Counts the priority changes of all records on this thread. Two equal readings mean that no
// record's priority was reset, refreshed, computed or marked in between.
std::uint64_t FeatureInfo::PriorityChanges() { return s_priorityChanges; }

// Builds the priority once from the order numbers of the key's features. Later calls return it as
// it is, unless a refresh has asked for the change priority to be set again.
const FeaturePriority& FeatureInfo::MakePriority() {
    if (m_priority.IsInitialized()) {
        if (m_priorityRefreshed) {
            m_priorityRefreshed = false;
            ++s_priorityChanges;
            // The order numbers rest on the features of the key alone, so new capabilities can
            // affect only this part. A feature that is not supported is ranked as immutable.
            m_priority.SetFeatureChangePriority(IsImmutable() || !IsSupported() ? FeaturePriority::FCP_IMMUTABLE
                                                                                : FeaturePriority::FCP_MUTABLE);
        }
        return m_priority;
    }
    // The key's features, its list item ids left out.
    InlineVector<FeatureId, 4> features;
    features.reserve(m_key.GetNumberOfComponents());
    for (SettingIdWithContextIterator it = m_key.GetIterator(); it.MoreAttributeIds();) {
        const AttributeId& id = it.GetNext();
        if (id.GetAttributeIdType() == AttributeId::AIDE_FEATURE) features.push_back(static_cast<const FeatureId&>(id));
    }
    // The features from..to-1 of the key, as a path from the root.
    auto part = [&features](size_t from, size_t to) {
        FeatureIdWithContext path;
        for (size_t i = from; i < to; ++i) path.PushSetting(features[i]);
        return path;
    };
    // From the outside in: the longest numbered part of what is left of the
    // key, else its first feature, numbered now; then the part below it. A
    // feature inside a context thus takes its own (job-level) number after
    // the context's, and every record of a feature the same numbers,
    // whichever is asked first.
    InlineVector<std::uint32_t, FeaturePriority::kInlineElements> numbers;
    numbers.reserve(features.empty() ? 1 : features.size());
    // A key without any feature component still needs one number, so its bare form is looked up or
    // numbered.
    if (features.empty()) {
        FeatureIdWithContext bare;
        m_key.GetCopyWithoutListOfValueItemIds(bare);
        std::uint32_t number = m_engine->GetFeatureOrderNumber(bare);
        numbers.push_back(number ? number : m_engine->AssignFeatureOrderNumber(bare));
    }
    // For a key A, B, C where only A with B has a number, say 7, the first turn tries A-B-C, then
    // finds 7 for A-B. The second turn starts at C, finds nothing and assigns a number, say 12,
    // giving 7, 12.
    for (size_t from = 0; from < features.size();) {
        size_t to = features.size();
        std::uint32_t number = 0;
        for (;; --to) {
            const FeatureIdWithContext path = part(from, to);
            if ((number = m_engine->GetFeatureOrderNumber(path)) != 0) break;
            // No part numbered: the first feature alone, numbered now.
            if (to == from + 1) {
                number = m_engine->AssignFeatureOrderNumber(path);
                break;
            }
        }
        numbers.push_back(number);
        // At least one feature is used up in each turn, so the loop ends.
        from = to;
    }
    // The innermost number goes first: 7, 12 becomes 12, 7.
    std::reverse(numbers.begin(), numbers.end());
    bool immutable = IsImmutable() || !IsSupported();
    m_priority = FeaturePriority(immutable, numbers.begin(), numbers.end());
    ++s_priorityChanges;
    return m_priority;
}

// The priority is computed first, so that a mark made before the first
// GetPriority is not lost.
void FeatureInfo::SetUserIntendedChange() {
    GetPriority();
    m_priority.SetFeatureChangePriority(FeaturePriority::FCP_USER_INTENDED_CHANGE);
    ++s_priorityChanges;
}

void FeatureInfo::SetNonUserIntendedChange() {
    GetPriority();
    m_priority.SetFeatureChangePriority(FeaturePriority::FCP_NON_USER_INTENDED_CHANGE);
    ++s_priorityChanges;
    // Here the mark also clears the changed flag that OnValueChanged set; the other marks leave
    // it.
    m_changed = false;
}

void FeatureInfo::SetFeatureSync() {
    GetPriority();
    m_priority.SetFeatureChangePriority(FeaturePriority::FCP_FEATURE_SYNC);
    ++s_priorityChanges;
}

void FeatureInfo::SetNonFeatureSync() {
    GetPriority();
    m_priority.SetFeatureChangePriority(FeaturePriority::FCP_NON_FEATURE_SYNC);
    ++s_priorityChanges;
}

// Constraints --------------------------------------------------------------

void FeatureInfo::AddParticipatingConstraint(IConstraintMkII* constraint) {
    // A record takes part in a few constraints at least: room for them at
    // once rather than growing one by one.
    if (m_participating.empty()) {
        m_participating.reserve(4);
        m_participation.reserve(4);
    }
    // The constraint is not asked for its participation yet, only marked as unknown. Both vectors
    // get their entry here to keep the indexes in step.
    m_participating.push_back(constraint);
    m_participation.push_back(kUnknownParticipation);
    m_observerPriorities.insert(static_cast<unsigned>(constraint->GetPriority()));
}

void FeatureInfo::GetObserverPriorities(std::vector<unsigned>& priorities) const {
    priorities.insert(priorities.end(), m_observerPriorities.begin(), m_observerPriorities.end());
}

// Answers whether a notification is due, not merely whether the set changed.
bool FeatureInfo::UpdateConstraintSet(ConstraintSet& set, const IConstraintMkII* constraint, bool add) {
    if (add) {
        bool inserted = set.insert(constraint).second;
        // A constraint already in the set still reports a change if it carries a message request,
        // so adding it again queues another notification.
        return inserted || constraint->GetConstraintOptions().GetConstraintMsgRequest().Get() != nullptr;
    }
    return set.erase(constraint) > 0;
}

void FeatureInfo::QueueChange(FeatureChangeEnum change) {
    // One shared copy of the key serves every notification until the key
    // changes; notifications never change their paths.
    if (!m_sharedKey.Get()) m_sharedKey.Reset(new FeatureIdWithContext(m_key));
    // ChangeListItem drops the shared key, as a notification queued after a renumbering must carry
    // the new path.
    GetHost().AddFeatureChangeNotification(m_sharedKey, FeatureChangeId(change));
}

void FeatureInfo::AddDisablingConstraint(const IConstraintMkII* constraint) {
    if (UpdateConstraintSet(m_disabling, constraint, true)) QueueChange(FEAT_CHANGE_STATE_CHANGED);
}

void FeatureInfo::RemoveDisablingConstraint(const IConstraintMkII* constraint) {
    if (UpdateConstraintSet(m_disabling, constraint, false)) QueueChange(FEAT_CHANGE_STATE_CHANGED);
}

void FeatureInfo::AddUnspecifiedDisablingConstraint(const IConstraintMkII* constraint) {
    if (UpdateConstraintSet(m_unspecifiedDisabling, constraint, true)) QueueChange(FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
}

void FeatureInfo::RemoveUnspecifiedDisablingConstraint(const IConstraintMkII* constraint) {
    if (UpdateConstraintSet(m_unspecifiedDisabling, constraint, false))
        QueueChange(FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
}

// Unlike the disabling sets, the preference and rectifying sets queue no notification when they
// change.
void FeatureInfo::AddUnspecifiedPreferenceConstraint(const IConstraintMkII* constraint) {
    m_unspecifiedPreference.insert(constraint);
}

void FeatureInfo::RemoveUnspecifiedPreferenceConstraint(const IConstraintMkII* constraint) {
    m_unspecifiedPreference.erase(constraint);
}

void FeatureInfo::AddRectifyingConstraint(const IConstraintMkII* constraint) { m_rectifying.insert(constraint); }

void FeatureInfo::ReleaseRectifyingConstraints(bool flag) {
    // Takes the first entry afresh each time instead of iterating, because clearing the states may
    // itself alter the set. Erasing by constraint also works if the entry has gone by then.
    while (!m_rectifying.empty()) {
        const IConstraintMkII* constraint = *m_rectifying.begin();
        ClearConstraintStates(constraint, flag);
        m_rectifying.erase(constraint);
    }
}

// Fixed truth and truth by the job-level value count as true here, as they do in
// ApplyDisableOutcome.
bool FeatureInfo::IsTriggerTrue(const IConstraintMkII* constraint) {
    ConditionStateEnum state = constraint->EvaluateTriggerCondition();
    return state == CONDITION_TRUE || state == CONDITION_TRUE_FIXED || state == CONDITION_TRUE_BY_JOB_LEVEL_VALUE;
}

bool FeatureInfo::IsInTarget(const IConstraintMkII* constraint) const {
    return Participation(constraint) == FPC_IN_TARGET;
}

bool FeatureInfo::IsInTrigger(const IConstraintMkII* constraint) const {
    return Participation(constraint) == FPC_IN_TRIGGER;
}

// Turns the outcome of a constraint into its presence in the disabling set. The values and the
// include or exclude choice play no part at this level, where the feature is disabled as a whole.
void FeatureInfo::ApplyDisableOutcome(ConditionStateEnum wanted, const IConstraintMkII* constraint, const ValSet&,
                                      tagSetIncludeOrExcludeEnum) {
    // Other constraint types, and constraints that do not have this feature in their target, leave
    // the set untouched, so even a false outcome removes nothing for them.
    if (constraint->GetConstraintOptions().GetConstraintType() != ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION)
        return;
    if (!IsInTarget(constraint)) return;
    if (wanted == CONDITION_TRUE || wanted == CONDITION_TRUE_FIXED || wanted == CONDITION_TRUE_BY_JOB_LEVEL_VALUE)
        AddDisablingConstraint(constraint);
    else
        RemoveDisablingConstraint(constraint);
}

// Takes the constraint out of both disabling sets; a notification is queued only for a set that
// really held it.
void FeatureInfo::ClearConstraintStates(const IConstraintMkII* constraint, bool) {
    RemoveDisablingConstraint(constraint);
    RemoveUnspecifiedDisablingConstraint(constraint);
}

bool FeatureInfo::AreValuesDisabled(const ValSet&, tagSetIncludeOrExcludeEnum) { return true; }

OptionStateMapSharedPtr FeatureInfo::GetOptionStates() { return nullptr; }

// Each constraint counts with the lowest priority in its trigger, and the highest of these is
// returned. An empty set gives an uninitialized priority, which callers must test for.
FeaturePriority FeatureInfo::GetHighestTriggerPriority(const ConstraintSet& constraints) {
    FeaturePriority highest;
    for (const IConstraintMkII* constraint : constraints) {
        FeaturePriority priority = constraint->GetTriggerLowestPriority();
        if (!highest.IsInitialized() || highest < priority) highest = priority;
    }
    return highest;
}

FeaturePriority FeatureInfo::GetHighestUnspecifiedPriority() const {
    return GetHighestTriggerPriority(m_unspecifiedDisabling);
}

// Settles the comparisons that hinge on a value being unspecified, and answers CO_COMPARE_FURTHER
// when the actual values have to be compared.
FeatureInfo::ComparisonOutcomeEnum FeatureInfo::EvaluateUnspecifiedComparison(tagComparisonEnum comparison,
                                                                              const AttributeValueSharedPtr& value,
                                                                              const ConditionOptions& options) {
    bool own = IsValueSpecified();
    bool treatmentOr = options.GetInterpretedTreatmentOfUnspecified() == ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
    // A null value takes this branch too. With a value here or at job level there is something to
    // compare; with neither, the treatment of unspecified values in the options decides.
    if (!IsOptionValue(value)) {
        if (own || (m_jobLevel && m_jobLevel->IsValueSpecified())) return CO_COMPARE_FURTHER;
        return treatmentOr ? CO_TRUE : CO_FALSE;
    }
    if (!IsUnspecifiedOption(value)) return CO_COMPARE_FURTHER;
    // If the feature cannot change, the answer cannot either, so the fixed outcomes are used.
    // Outcomes that rest on the job-level record are never reported as fixed.
    bool fixed = IsImmutable();
    if (comparison == EQUAL_TO) {
        if (own) return fixed ? CO_FALSE_FIXED : CO_FALSE;
        // The job level counts only under the treatment OR_VALUE_IS_UNSPECIFIED. Then, with no
        // value here, a specified job-level value makes "equal to unspecified" false, and an
        // unspecified one makes it true by the job level.
        if (!m_jobLevel || !treatmentOr) return fixed ? CO_TRUE_FIXED : CO_TRUE;
        return m_jobLevel->IsValueSpecified() ? CO_FALSE : CO_TRUE_BY_JOB_LEVEL_VALUE;
    }
    if (comparison == NOT_EQUAL_TO) {
        if (own) return fixed ? CO_TRUE_FIXED : CO_TRUE;
        // Mirrors the case above: with no value here, "not equal to unspecified" holds only
        // through a specified job-level value.
        if (!m_jobLevel || !treatmentOr || !m_jobLevel->IsValueSpecified()) return fixed ? CO_FALSE_FIXED : CO_FALSE;
        return CO_TRUE_BY_JOB_LEVEL_VALUE;
    }
    return CO_TRUE;
}

// Gives the logical opposite, not the comparison with its sides exchanged: less than becomes
// greater than or equal to, so for any two ordered values exactly one of the pair holds.
// Comparisons without an opposite come back unchanged.
tagComparisonEnum FeatureInfo::InvertComparison(tagComparisonEnum comparison) {
    switch (comparison) {
    case EQUAL_TO:
        return NOT_EQUAL_TO;
    case NOT_EQUAL_TO:
        return EQUAL_TO;
    case LESS_THAN:
        return GREATER_THAN_OR_EQUAL_TO;
    case GREATER_THAN_OR_EQUAL_TO:
        return LESS_THAN;
    case GREATER_THAN:
        return LESS_THAN_OR_EQUAL_TO;
    case LESS_THAN_OR_EQUAL_TO:
        return GREATER_THAN;
    case EQUAL_TO_INVERSE_OF:
        return NOT_EQUAL_TO_INVERSE_OF;
    case NOT_EQUAL_TO_INVERSE_OF:
        return EQUAL_TO_INVERSE_OF;
    case CONTAINS:
        return DOES_NOT_CONTAIN;
    case DOES_NOT_CONTAIN:
        return CONTAINS;
    default:
        return comparison;
    }
}

ConditionStateEnum FeatureInfo::SwapFalseStates(ConditionStateEnum state) {
    if (state == CONDITION_FALSE) return CONDITION_FALSE_FIXED;
    if (state == CONDITION_FALSE_FIXED) return CONDITION_FALSE;
    return state;
}

// Renumbering --------------------------------------------------------------

void FeatureInfo::ChangeListItem(const FeatureIdWithContext& list, bool absolute, int number) {
    // The number of item levels in the list's key tells which item id of this key to change. A
    // list key without such a level changes nothing.
    unsigned levels = list.GetNumberOfListOfValuesOfListOfAttributes();
    if (levels == 0) return;
    FeatureIdWithContext first;
    FeatureIdWithContext rest;
    SettingIdWithContext::ItemIds items;
    // Splits this key at that level into the part before, the item ids and the rest, so that
    // deeper items keep their numbers.
    m_key.SplitAtListOfValuesOfListOfAttributes(levels - 1, first, rest, items);
    if (items.empty()) return;
    int current = static_cast<int>(items.front().GetItemIndex());
    // With a current index of 4, the absolute number 2 gives 2 and an offset of -1 gives 3. The
    // sum must not fall below zero, as it is converted to unsigned.
    items.front() = ListOfValuesItemId(static_cast<unsigned>(absolute ? number : current + number));
    FeatureIdWithContext result;
    result.PushSettingIdWithContext(first);
    result.PushListOfValuesItemId(items);
    result.PushSettingIdWithContext(rest);
    m_key = result;
    // What was derived from the whole key goes with it: the participations and the shared
    // notification key. The priority may stay, since item ids do not enter its numbers.
    m_jobFeatureKey = TS_UNKNOWN;
    std::fill(m_participation.begin(), m_participation.end(), kUnknownParticipation);
    m_sharedKey = SharedPtr<SettingIdWithContext>();
}

void FeatureInfo::SetListItemId(const FeatureIdWithContext& list, const ListOfValuesItemId& item) {
    ChangeListItem(list, true, static_cast<int>(item.GetItemIndex()));
}

void FeatureInfo::ShiftListItemId(const FeatureIdWithContext& list, int offset) { ChangeListItem(list, false, offset); }

// Interpreted states ---------------------------------------------------------

void FeatureInfo::BuildMessageTexts(const ConstraintSet& constraints, bool skipDisableNothing, CZString& infoText,
                                    CZString& cbrText) const {
    // Groups the requests by message type, so each generator gets all requests of its type in one
    // call. Within a type they keep the order of the constraint set.
    std::multimap<int, IConstraintMsgRequestSharedPtr> requests;
    for (const IConstraintMkII* constraint : constraints) {
        const ConstraintMkIIOptions& options = constraint->GetConstraintOptions();
        if (skipDisableNothing && options.GetDisableBehaviorEnum() == ConstraintMkIIOptions::DBE_DISABLE_NOTHING)
            continue;
        IConstraintMsgRequestSharedPtr request = options.GetConstraintMsgRequest();
        if (request.Get()) requests.insert(std::make_pair(int(request->GetConstraintMsgTypeEnum()), request));
        if (unsigned id = options.GetInfoBtnMsgId()) {
            CZString text = TextResourceLoader::LoadStringW(id);
            // Tests for the text anywhere in what is gathered so far, so several constraints with
            // the same message show it once.
            if (text.GetLength() > 0 && infoText.Find(text) < 0) {
                if (infoText.GetLength() > 0) infoText += u"\n\n";
                infoText += text;
            }
        }
    }
    CZString further;
    for (auto it = requests.begin(); it != requests.end();) {
        int type = it->first;
        std::vector<IConstraintMsgRequestSharedPtr> run;
        for (; it != requests.end() && it->first == type; ++it) run.push_back(it->second);
        IConstraintMsgGeneratorSharedPtr generator =
            m_engine->GetConstraintMsgGenerator(IConstraintMsgGenerator::ConstraintMsgTypeEnum(type));
        // A type without a generator adds no text.
        if (!generator.Get()) continue;
        CZString text = generator->GenerateMessage(run);
        // Only the CMT_CBR_MESSAGE text goes to cbrText. The others are collected apart and follow
        // the info button texts at the end, with a blank line between the pieces.
        CZString& target = type == IConstraintMsgGenerator::CMT_CBR_MESSAGE ? cbrText : further;
        if (target.GetLength() > 0) target += u"\n\n";
        target += text;
    }
    if (further.GetLength() > 0) {
        if (infoText.GetLength() > 0) infoText += u"\n\n";
        infoText += further;
    }
}

std::shared_ptr<InterpretedState> FeatureInfo::GetFeatureInterpretedState() {
    bool disabled = false;
    bool cleared = false;
    bool hidden = false;
    CZString info;
    CZString cbr;
    // An unsupported feature is disabled, cleared and hidden whatever the constraints say, and has
    // no message texts.
    if (!IsSupported()) {
        disabled = cleared = hidden = true;
    } else {
        // The effects add up over the constraints: one that hides and another that clears leave
        // the feature disabled, hidden and cleared. No constraint takes back what another has set.
        for (const IConstraintMkII* constraint : m_disabling) {
            switch (constraint->GetConstraintOptions().GetDisableBehaviorEnum()) {
            case ConstraintMkIIOptions::DBE_DISABLE_VALUES_ONLY:
            case ConstraintMkIIOptions::DBE_DISABLE_CONTROLS:
                disabled = true;
                break;
            case ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_HIDE:
                disabled = hidden = true;
                break;
            case ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_CLEAR:
                disabled = cleared = true;
                break;
            default:
                break;
            }
        }
        // Constraints that disable nothing may still contribute their messages here, unlike in the
        // unspecified state below.
        BuildMessageTexts(m_disabling, false, info, cbr);
    }
    return MakeSmallShared<InterpretedState>(disabled, cleared, hidden, info, cbr, 0);
}

// The choice of leaving the feature unspecified can only be disabled, never cleared or hidden.
// Constraints with DBE_DISABLE_NOTHING count neither for the flag nor for the texts.
std::shared_ptr<InterpretedState> FeatureInfo::GetUnspecifiedInterpretedState() {
    bool disabled = false;
    for (const IConstraintMkII* constraint : m_unspecifiedDisabling)
        if (constraint->GetConstraintOptions().GetDisableBehaviorEnum() != ConstraintMkIIOptions::DBE_DISABLE_NOTHING)
            disabled = true;
    CZString info;
    CZString cbr;
    BuildMessageTexts(m_unspecifiedDisabling, true, info, cbr);
    return MakeSmallShared<InterpretedState>(disabled, false, false, info, cbr, 0);
}
