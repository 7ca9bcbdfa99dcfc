/*
 * Answers which feature paths a condition's operand stands for and collects their state records
 * from the engine's host. An operand joins a feature with a shared set of contexts and a flag that
 * says whether the set is included or excluded. For the records, each context in the set is
 * extended by the feature and looked up, with extra lookups for the items of list contexts.
 * Initialize has to supply the engine before records are asked for. Results that involve no list
 * context are kept in a table obtained from the engine, keyed by the operand's address, and both
 * record getters read and fill that table.
 */
#include "constraintengine/rules/features/ConstrainableFeature.h"

#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/rules/features/ContextSetIterator.h"
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using DataModelIds::SET_EXCLUDE;
using DataModelIds::SET_INCLUDE;

namespace {

// The set is filled before it is returned as pointer to const, after which operands can share it
// without one changing another's contexts.
std::shared_ptr<const ContextSet> SetOf(const FeatureIdWithContext& context) {
    auto set = MakeSmallShared<ContextSet>();
    set->Add(context);
    return set;
}

}  // namespace

// An empty set with SET_INCLUDE represents no path at all, unlike the constructors below that
// start with one default context. RepresentedRecordsKept also relies on this constructor, because
// byOperand[...] first creates a default Entry.
ConstrainableFeature::ConstrainableFeature()
    : m_feature(DataModelIds::FEATURE_JOB_LEVEL),
      m_contexts(MakeSmallShared<ContextSet>()),
      m_includeOrExclude(SET_INCLUDE),
      m_engine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(DataModelIds::tagFeatureEnum feature)
    : m_feature(feature),
      m_contexts(SetOf(FeatureIdWithContext())),
      m_includeOrExclude(SET_INCLUDE),
      m_engine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(const FeatureId& feature)
    : m_feature(feature),
      m_contexts(SetOf(FeatureIdWithContext())),
      m_includeOrExclude(SET_INCLUDE),
      m_engine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(const FeatureIdWithContext& featureWithContext)
    : m_feature(featureWithContext.GetFeatureId()),
      m_contexts(SetOf(*featureWithContext.GetContext())),
      m_includeOrExclude(SET_INCLUDE),
      m_engine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(const FeatureId& feature, const FeatureIdWithContext& context)
    : m_feature(feature), m_contexts(SetOf(context)), m_includeOrExclude(SET_INCLUDE), m_engine(nullptr) {}

// Copies the caller's set, so later changes to it do not reach the operand.
ConstrainableFeature::ConstrainableFeature(const FeatureId& feature, const ContextSet& contexts,
                                           DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude)
    : m_feature(feature),
      m_contexts(MakeSmallShared<ContextSet>(contexts)),
      m_includeOrExclude(includeOrExclude),
      m_engine(nullptr) {}

// Shares the caller's set without copying. The pointer may be null; counting, iterating and
// IsRepresented then behave as for an empty set.
ConstrainableFeature::ConstrainableFeature(const FeatureId& feature, const std::shared_ptr<const ContextSet>& contexts,
                                           DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude)
    : m_feature(feature), m_contexts(contexts), m_includeOrExclude(includeOrExclude), m_engine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(const ConstrainableFeature& other) = default;

ConstrainableFeature& ConstrainableFeature::operator=(const ConstrainableFeature& other) {
    if (this != &other) {
        m_feature = other.m_feature;
        m_contexts = other.m_contexts;
        m_includeOrExclude = other.m_includeOrExclude;
        m_engine = other.m_engine;
    }
    return *this;
}

ConstrainableFeature::~ConstrainableFeature() = default;

unsigned ConstrainableFeature::GetNumberOfContexts() const { return m_contexts ? m_contexts->GetSize() : 0; }

ContextSetIterator ConstrainableFeature::GetContextSetIterator() const {
    if (m_contexts) return m_contexts->GetIterator();
    // Static so that the empty member list outlives the iterator returned over it.
    static const ContextSetIterator::Members none;
    return ContextSetIterator(none);
}

bool ConstrainableFeature::IsRepresented(const FeatureIdWithContext& featureWithContext) const {
    if (featureWithContext.GetFeatureId().GetFeatureEnum() != m_feature.GetFeatureEnum()) return false;
    // The flag turns the answer round: a contained context counts only under SET_INCLUDE, one
    // outside the set only under SET_EXCLUDE. With a null set and SET_EXCLUDE, every path of the
    // feature is represented.
    bool contained = m_contexts && m_contexts->ContainsContextOf(featureWithContext);
    return contained ? m_includeOrExclude == SET_INCLUDE : m_includeOrExclude == SET_EXCLUDE;
}

bool ConstrainableFeature::IsContextInvolved(const FeatureIdWithContext& context) const {
    if (m_includeOrExclude == SET_EXCLUDE) return true;
    if (!m_contexts) return false;
    // The member is tested for starting with the given context, not the reverse. For a member A/B,
    // asking about A gives true and asking about A/B/C gives false.
    for (ContextSetIterator it = m_contexts->GetIterator(); it.MoreContexts();)
        if (it.GetItemThenIncrement().StartsWith(context)) return true;
    return false;
}

bool ConstrainableFeature::operator==(const ConstrainableFeature& other) const {
    if (this == &other) return true;
    if (m_feature.GetFeatureEnum() != other.m_feature.GetFeatureEnum()) return false;
    if (m_includeOrExclude != other.m_includeOrExclude) return false;
    // Copies of an operand share one set, so comparing them usually ends here without walking the
    // contexts. The engine pointer takes no part in equality.
    if (m_contexts == other.m_contexts) return true;
    if (!m_contexts || !other.m_contexts) return false;
    return *m_contexts == *other.m_contexts;
}

bool ConstrainableFeature::operator<(const ConstrainableFeature& other) const {
    if (m_feature.GetFeatureEnum() != other.m_feature.GetFeatureEnum())
        return m_feature.GetFeatureEnum() < other.m_feature.GetFeatureEnum();
    // Stands in for a null set, so the comparisons below never dereference null.
    static const ContextSet empty;
    const ContextSet& mine = m_contexts ? *m_contexts : empty;
    const ContextSet& theirs = other.m_contexts ? *other.m_contexts : empty;
    // Only less-than is used on the sets: when neither is less they tie, and the include flag
    // decides.
    if (mine < theirs) return true;
    if (theirs < mine) return false;
    return m_includeOrExclude < other.m_includeOrExclude;
}

namespace {

typedef std::pair<ConstrainableFeature::Records, ConstrainableFeature::Records::iterator> SharedRecordsEntry;

// The cursor is taken only after the vector sits inside the entry, so it points into the vector
// the entry owns. It is part of the shared entry: a holder that advances it moves it for the other
// holders too.
std::shared_ptr<SharedRecordsEntry> MakeEntry(ConstrainableFeature::Records records) {
    auto entry = MakeSmallShared<SharedRecordsEntry>(std::move(records), ConstrainableFeature::Records::iterator());
    entry->second = entry->first.begin();
    return entry;
}

// Appends the records of the feature in each context; false when a list
// context's items were read (they come and go, so the records are not kept).
bool AppendRepresented(const FeatureId& feature, const ContextSet& contexts, IConstraintEngineMkIIHost& host,
                       ConstrainableFeature::Records& records) {
    auto append = [&records, &host](const FeatureIdWithContext& key) {
        if (std::shared_ptr<FeatureInfo> record = host.GetFeatureInfo(key, true)) records.push_back(record);
    };
    // Filled on the first list context and reused for later ones, so the host is asked at most
    // once per call.
    std::vector<FeatureIdWithContext> existing;
    bool fetched = false;
    records.reserve(records.size() + contexts.GetSize());
    for (ContextSetIterator it = contexts.GetIterator(); it.MoreContexts();) {
        const FeatureIdWithContext& context = it.GetItemThenIncrement();
        // The path is copied before the feature is pushed, because the iterator hands out the
        // set's own member.
        FeatureIdWithContext key(context);
        key.PushFeature(feature);
        if (!context.ContainsListOfValuesOfListOfAttributes()) {
            append(key);
            continue;
        }
        // The list-wide record comes first, ahead of the records of single items.
        key.EnsureParentListOfValuesHaveItemIds();
        append(key);
        if (!fetched) {
            host.GetAllContextsForFeature(feature, existing);
            fetched = true;
        }
        // Relies on the host returning the entries of one list next to each other: once a run of
        // matches ends, the scan stops. For entries no, yes, yes, no, yes only the two in the
        // first run are appended.
        bool inRun = false;
        for (const FeatureIdWithContext& entry : existing) {
            // The non-zero id leaves out entries that name no item, and ignoring ids lets every
            // item of the list match. The comparison uses context, not key, which already has the
            // feature pushed.
            bool qualifies = entry.ContainsNonZeroListOfValuesItemId() && entry.IsEqualIgnoringListOfValuesItemIds(context);
            if (!qualifies) {
                if (inRun) break;
                continue;
            }
            inRun = true;
            FeatureIdWithContext item(entry);
            item.PushFeature(feature);
            append(item);
        }
    }
    // A list context makes this false even when it had no items, since items may appear later and
    // a kept result would miss them.
    return !fetched;
}

}  // namespace

void ConstrainableFeature::GetAllRepresentedFeatures(std::vector<std::shared_ptr<FeatureInfo>>& records) const {
    if (!m_contexts || !m_engine) return;
    RepresentedRecordsKept* kept = m_engine->GetRepresentedRecordsKept();
    if (kept) {
        auto found = kept->byOperand.find(this);
        // The address alone is not enough; the stored copy must still equal this operand,
        // otherwise the records are collected afresh and the entry is replaced.
        if (found != kept->byOperand.end() && found->second.first == *this) {
            const Records& shared = found->second.second->first;
            records.insert(records.end(), shared.begin(), shared.end());
            return;
        }
    }
    // The caller's vector may already hold records. If it has 5 and this call adds 2, first is 5
    // and only those 2 are kept for the operand.
    const size_t first = records.size();
    const bool plain = AppendRepresented(m_feature, *m_contexts, m_engine->GetHost(), records);
    if (kept && plain)
        kept->byOperand[this] =
            RepresentedRecordsKept::Entry(*this, MakeEntry(Records(records.begin() + first, records.end())));
}

std::shared_ptr<std::pair<ConstrainableFeature::Records, ConstrainableFeature::Records::iterator>>
ConstrainableFeature::GetSharedRepresentedFeatures() const {
    RepresentedRecordsKept* kept = m_engine && m_contexts ? m_engine->GetRepresentedRecordsKept() : nullptr;
    if (kept) {
        auto found = kept->byOperand.find(this);
        if (found != kept->byOperand.end() && found->second.first == *this) return found->second.second;
    }
    Records records;
    // Without contexts or an engine, plain is false and records stays empty. The caller then still
    // gets an entry, with its cursor equal to the end.
    const bool plain = m_contexts && m_engine && AppendRepresented(m_feature, *m_contexts, m_engine->GetHost(), records);
    std::shared_ptr<SharedRecordsEntry> entry = MakeEntry(std::move(records));
    // A list context's items come and go; plain contexts' records stay.
    if (kept && plain) kept->byOperand[this] = RepresentedRecordsKept::Entry(*this, entry);
    return entry;
}
