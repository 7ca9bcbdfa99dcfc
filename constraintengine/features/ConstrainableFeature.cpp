#include "constraintengine/features/ConstrainableFeature.h"

#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/features/ContextSet.h"
#include "constraintengine/features/ContextSetIterator.h"
#include "constraintengine/features/FeatureInfo.h"
#include "constraintengine/host/IConstraintEngineMkIIHost.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using DataModelIds::SET_EXCLUDE;
using DataModelIds::SET_INCLUDE;

namespace {

std::shared_ptr<const ContextSet> SetOf(const FeatureIdWithContext& context) {
    auto set = MakeSmallShared<ContextSet>();
    set->Add(context);
    return set;
}

}  // namespace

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

ConstrainableFeature::ConstrainableFeature(const FeatureId& feature, const ContextSet& contexts,
                                           DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude)
    : m_feature(feature),
      m_contexts(MakeSmallShared<ContextSet>(contexts)),
      m_includeOrExclude(includeOrExclude),
      m_engine(nullptr) {}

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
    static const ContextSetIterator::Members none;
    return ContextSetIterator(none);
}

bool ConstrainableFeature::IsRepresented(const FeatureIdWithContext& featureWithContext) const {
    if (featureWithContext.GetFeatureId().GetFeatureEnum() != m_feature.GetFeatureEnum()) return false;
    bool contained = m_contexts && m_contexts->Contains(*featureWithContext.GetContext());
    return contained ? m_includeOrExclude == SET_INCLUDE : m_includeOrExclude == SET_EXCLUDE;
}

bool ConstrainableFeature::IsContextInvolved(const FeatureIdWithContext& context) const {
    if (m_includeOrExclude == SET_EXCLUDE) return true;
    if (!m_contexts) return false;
    for (ContextSetIterator it = m_contexts->GetIterator(); it.MoreContexts();)
        if (it.GetItemThenIncrement().StartsWith(context)) return true;
    return false;
}

bool ConstrainableFeature::operator==(const ConstrainableFeature& other) const {
    if (this == &other) return true;
    if (m_feature.GetFeatureEnum() != other.m_feature.GetFeatureEnum()) return false;
    if (m_includeOrExclude != other.m_includeOrExclude) return false;
    if (m_contexts == other.m_contexts) return true;
    if (!m_contexts || !other.m_contexts) return false;
    return *m_contexts == *other.m_contexts;
}

bool ConstrainableFeature::operator<(const ConstrainableFeature& other) const {
    if (m_feature.GetFeatureEnum() != other.m_feature.GetFeatureEnum())
        return m_feature.GetFeatureEnum() < other.m_feature.GetFeatureEnum();
    static const ContextSet empty;
    const ContextSet& mine = m_contexts ? *m_contexts : empty;
    const ContextSet& theirs = other.m_contexts ? *other.m_contexts : empty;
    if (mine < theirs) return true;
    if (theirs < mine) return false;
    return m_includeOrExclude < other.m_includeOrExclude;
}

void ConstrainableFeature::GetAllRepresentedFeatures(std::vector<std::shared_ptr<FeatureInfo>>& records) const {
    if (!m_contexts || !m_engine) return;
    IConstraintEngineMkIIHost& host = m_engine->GetHost();
    auto append = [&records, &host](const FeatureIdWithContext& key) {
        if (std::shared_ptr<FeatureInfo> record = host.GetFeatureInfo(key, true)) records.push_back(record);
    };
    std::vector<FeatureIdWithContext> existing;
    bool fetched = false;
    for (ContextSetIterator it = m_contexts->GetIterator(); it.MoreContexts();) {
        const FeatureIdWithContext& context = it.GetItemThenIncrement();
        FeatureIdWithContext key(context);
        key.PushFeature(m_feature);
        if (!context.ContainsListOfValuesOfListOfAttributes()) {
            append(key);
            continue;
        }
        key.EnsureParentListOfValuesHaveItemIds();
        append(key);
        if (!fetched) {
            host.GetAllContextsForFeature(m_feature, existing);
            fetched = true;
        }
        bool inRun = false;
        for (const FeatureIdWithContext& entry : existing) {
            bool qualifies = entry.ContainsNonZeroListOfValuesItemId() && entry.IsEqualIgnoringListOfValuesItemIds(context);
            if (!qualifies) {
                if (inRun) break;
                continue;
            }
            inRun = true;
            FeatureIdWithContext item(entry);
            item.PushFeature(m_feature);
            append(item);
        }
    }
}
