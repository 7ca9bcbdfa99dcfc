/*
 * Builds the list of restrictions from the settings and passes them on to the constraint services.
 * Each instance pairs a context, which says when it applies, with a restriction list, which says
 * what it forbids; an item lacking either is left out. After reading, a public and a private save
 * restriction with equal contexts are folded into one. The remaining methods collect values, times
 * or groups across the instances.
 */
#include "datamodel/cbrs/CbrList.h"

#include <algorithm>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {

bool Restricts(const CbrInstance& instance, int value) {
    std::vector<ValueId> values;
    instance.GetRestrictedValues(values);
    return std::any_of(values.begin(), values.end(), [&](const ValueId& v) { return static_cast<int>(v.GetValueEnum()) == value; });
}
}  // namespace

// ---- CbrInstance

CbrInstance::CbrInstance() : IConstraintMsgRequest(IConstraintMsgGenerator::CMT_CBR_MESSAGE) {}

// The copy gets its own context and restriction list, which lets the merge in CbrList rewrite a
// copy without touching the source. Either part can be null, so both are checked.
CbrInstance::CbrInstance(const CbrInstance& other)
    : IConstraintMsgRequest(other.GetConstraintMsgTypeEnum()),
      m_active(other.m_active),
      m_context(other.m_context ? new CbrContext(*other.m_context) : nullptr),
      m_restrictions(other.m_restrictions ? new CbrRestrictionList(*other.m_restrictions) : nullptr) {}

CbrInstance& CbrInstance::operator=(const CbrInstance& other) {
    if (this != &other) {
        m_active = other.m_active;
        m_context.reset(other.m_context ? new CbrContext(*other.m_context) : nullptr);
        m_restrictions.reset(other.m_restrictions ? new CbrRestrictionList(*other.m_restrictions) : nullptr);
    }
    return *this;
}

CbrInstance::~CbrInstance() = default;

SharedPtr<CbrInstance> CbrInstance::CreateFromSettings(const SettingIdWithContext& item, const Settings& settings,
                                                       const int& delta, const ValueId& application, const tm& now) {
    std::unique_ptr<CbrInstance> instance(new CbrInstance());
    if (!instance->PopulateFromSettings(item, settings, delta, application, now)) return SharedPtr<CbrInstance>();
    return SharedPtr<CbrInstance>(instance.release());
}

bool CbrInstance::PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings, const int& delta,
                                       const ValueId& application, const tm& now) {
    SharedPtr<CbrContext> context = CbrContext::CreateFromSettings(item, settings, delta, application, now);
    if (context.Get()) {
        m_context.reset(new CbrContext(*context));
        // An inactive context makes the instance inactive but does not reject it; it still enters
        // the list and shows up in the dump.
        if (!m_context->IsActive()) m_active = false;
    }
    SharedPtr<CbrRestrictionList> restrictions = CbrRestrictionList::CreateFromSettings(item, settings);
    if (restrictions.Get()) m_restrictions.reset(new CbrRestrictionList(*restrictions));
    // Both parts are required because GetDumpDisplayString and the list methods use them without a
    // null check.
    return m_context && m_restrictions;
}

bool CbrInstance::IsEqual(const IConstraintMsgRequest& other) const {
    // Equality is identity: a copy with the same content is not equal to its source.
    // CbrList::Remove depends on this to take out exactly one object.
    return GetConstraintMsgTypeEnum() == other.GetConstraintMsgTypeEnum() && this == &other;
}

bool CbrInstance::LessThan(const IConstraintMsgRequest& other) const {
    if (GetConstraintMsgTypeEnum() != other.GetConstraintMsgTypeEnum())
        return GetConstraintMsgTypeEnum() < other.GetConstraintMsgTypeEnum();
    // Orders by address once the types agree, which fits the identity test in IsEqual. std::less
    // is used because the built-in comparison of pointers to unrelated objects has no guaranteed
    // order.
    return std::less<const IConstraintMsgRequest*>()(this, &other);
}

CZString CbrInstance::GetDumpDisplayString() const {
    CZString out(m_active ? u"Active: " : u"Inactive: ");
    out += m_context->GetDumpDisplayString();
    out += u"; ";
    out += m_restrictions->GetDumpDisplayString();
    return out;
}

// ---- CbrList

CbrList CbrList::CreateFromSettings(const SettingIdWithContext& root, const Settings& settings, const int& delta,
                                    const ValueId& application, const tm& now) {
    CbrList list;
    list.PopulateFromSettings(root, settings, delta, application, now);
    return list;
}

void CbrList::PopulateFromSettings(const SettingIdWithContext& root, const Settings& settings, const int& delta,
                                   const ValueId& application, const tm& now) {
    std::unique_ptr<SettingIdWithContext> items = settings.MakeSettingIdWithContext(
        root, FeatureId(tagFeatureEnum(FeatureIds::kContextBasedRestrictions)), false);
    if (!items) return;
    const unsigned count = settings.GetNumberOfListOfValuesItems(*items);
    for (unsigned i = 0; i < count; ++i) {
        // A fresh clone for each item, since pushing the index onto the shared path would pile up
        // indexes from one pass to the next.
        std::unique_ptr<SettingIdWithContext> item = items->Clone();
        item->PushListOfValuesItemId(ListOfValuesItemId(i));
        SharedPtr<CbrInstance> instance = CbrInstance::CreateFromSettings(*item, settings, delta, application, now);
        if (instance.Get()) m_instances.push_back(instance);
    }
    // Holding shared pointers keeps both instances alive after Remove has erased them from the
    // list. If several instances qualify, the last one wins, and one instance that restricts both
    // values fills both pointers.
    SharedPtr<CbrInstance> publicSave, privateSave;
    for (const SharedPtr<CbrInstance>& instance : m_instances) {
        if (static_cast<int>(instance->GetTargetFeature().GetFeatureEnum()) != FeatureIds::kSaveContext) continue;
        if (Restricts(*instance, ValueIds::kSaveContext_Public)) publicSave = instance;
        if (Restricts(*instance, ValueIds::kSaveContext_Private)) privateSave = instance;
    }
    // With different contexts the two restrictions apply under different conditions, so both stay
    // as they are.
    if (publicSave.Get() && privateSave.Get() && publicSave->GetContext() == privateSave->GetContext()) {
        // The merged instance takes its context from the public one and gets a new restriction on
        // the job type. It goes to the end of the list: public, other, private becomes other,
        // merged. When both pointers name the same instance, the second Remove finds nothing and
        // changes nothing.
        SharedPtr<CbrInstance> merged(new CbrInstance(*publicSave));
        merged->GetRestrictionList().ReplaceRestrictionList(
            FeatureId(tagFeatureEnum(FeatureIds::kZdrvJobType)),
            ValueId(tagValueEnum(ValueIds::kZdrvJobType_PersonalSavedPrint)));
        m_instances.push_back(merged);
        Remove(*publicSave);
        Remove(*privateSave);
    }
}

void CbrList::Remove(const CbrInstance& instance) {
    auto it = std::find_if(m_instances.begin(), m_instances.end(),
                           [&](const SharedPtr<CbrInstance>& i) { return i->IsEqual(instance); });
    if (it != m_instances.end()) m_instances.erase(it);
}

void CbrList::AddCbrInstance(const CbrInstance& instance) {
    // Stores a copy, so later changes to the caller's instance do not reach the list.
    m_instances.push_back(SharedPtr<CbrInstance>(new CbrInstance(instance)));
}

const CbrInstance& CbrList::GetCbrInstance(unsigned index) const {
    // Valid indexes run from 0 to size minus 1; on an empty list even 0 throws.
    if (index >= m_instances.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_instances[index];
}

CbrInstance& CbrList::GetCbrInstance(unsigned index) {
    if (index >= m_instances.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_instances[index];
}

void CbrList::GetAllRestrictedValues(std::vector<ValueId>& out) const {
    for (const SharedPtr<CbrInstance>& i : m_instances) i->GetRestrictedValues(out);
}

void CbrList::GetAllApplicationRelatedValues(std::vector<ValueId>& applications, std::vector<ValueId>& allBut) const {
    for (const SharedPtr<CbrInstance>& i : m_instances) i->GetContext().GetApplicationRelatedValues(applications, allBut);
}

// Merges into times without clearing it first. False means that no instance had times and that
// times is unchanged. Inactive instances count too, since only HasTimes is asked.
bool CbrList::GetAllRestrictedDateTimes(JobCreationTimes& times) const {
    bool any = false;
    for (const SharedPtr<CbrInstance>& i : m_instances)
        if (i->GetContext().HasTimes()) {
            times.Merge(i->GetContext().GetJobCreationTimes());
            any = true;
        }
    return any;
}

void CbrList::GetCbrInstancesByTargetFeature(ProductStringLoader& strings,
                                             std::vector<std::pair<FeatureId, CbrList>>& groups) const {
    groups.clear();
    // There can be no more groups than instances, so this reservation avoids reallocation while
    // groups are added.
    groups.reserve(m_instances.size());
    for (const SharedPtr<CbrInstance>& instance : m_instances) {
        const FeatureId& feature = instance->GetTargetFeature();
        const CZString name = strings.GetStringForFeature(feature.GetFeatureEnum());
        // Groups are matched by display string, not by feature id, so different features with the
        // same string share a group under the id seen first. Instances named X, Y, X give group X
        // with two entries and then group Y with one.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const std::pair<FeatureId, CbrList>& g) {
            return strings.GetStringForFeature(g.first.GetFeatureEnum()) == name;
        });
        SharedPtr<CbrInstance> shared = instance;
        if (group != groups.end()) {
            group->second.AddCbrInstance(shared);
        } else {
            groups.emplace_back(feature, CbrList());
            groups.back().second.AddCbrInstance(shared);
        }
    }
}

void CbrList::AddCbrConstraints(CbrConstraintServices& services, DataModelObserverInterfaces& observers, bool dryRun) {
    // Inactive instances are not filtered out here; their context adds nothing to a trigger.
    for (SharedPtr<CbrInstance>& instance : m_instances) instance->AddCbrConstraint(services, observers, dryRun);
}
