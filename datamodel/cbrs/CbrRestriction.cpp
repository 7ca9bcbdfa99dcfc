#include "datamodel/cbrs/CbrRestriction.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {

FeatureId F(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
ValueId V(int n) { return ValueId(static_cast<tagValueEnum>(n)); }

std::set<int> Numbers(const std::vector<ValueId>& values) {
    std::set<int> out;
    for (const ValueId& v : values) out.insert(v.GetValueEnum());
    return out;
}

bool TakeValue(std::set<int>& set, int value) { return set.erase(value) > 0; }

int LeafFeature(const SettingIdWithContext& path) { return path.IsFeatJob() ? 0 : path.GetSetting().GetFeatureEnum(); }

}  // namespace

// ---- CbrRestriction

CbrRestriction::CbrRestriction(const FeatureId& feature, SharedPtr<std::vector<ValueId>>& values,
                               std::unique_ptr<AttributeValue> fallBack, bool restricted)
    : m_feature(feature), m_values(values), m_fallBack(std::move(fallBack)), m_restricted(restricted) {
    if (!m_values.Get()) m_values = SharedPtr<std::vector<ValueId>>(new std::vector<ValueId>());
    if (!restricted) m_values->push_back(ValueId(VALUE_ANY));
}

CbrRestriction::CbrRestriction(const CbrRestriction& other)
    : m_feature(other.m_feature),
      m_values(other.m_values),
      m_fallBack(other.m_fallBack ? other.m_fallBack->Clone() : nullptr),
      m_restricted(other.m_restricted) {}

CbrRestriction& CbrRestriction::operator=(const CbrRestriction& other) {
    if (this == &other) return *this;
    m_feature = other.m_feature;
    m_values = other.m_values;
    m_fallBack = other.m_fallBack ? other.m_fallBack->Clone() : nullptr;
    m_restricted = other.m_restricted;
    return *this;
}

const ValueId* CbrRestriction::GetRollbackValueId() const {
    if (!m_fallBack || m_fallBack->GetAttributeValueType() != AttributeValue::AVTE_OPTION) return nullptr;
    const OptionValue& option = static_cast<const OptionValue&>(*m_fallBack);
    if (option.GetValue().GetAttributeIdType() != AttributeId::AIDE_VALUE) return nullptr;
    return &option.GetValueIdValueStaticCast();
}

bool CbrRestriction::operator==(const CbrRestriction& other) const {
    if (m_feature.GetFeatureEnum() != other.m_feature.GetFeatureEnum()) return false;
    if (Numbers(*m_values) != Numbers(*other.m_values)) return false;
    if (m_restricted != other.m_restricted) return false;
    if (!m_fallBack && !other.m_fallBack) return true;
    return m_fallBack && other.m_fallBack && m_fallBack->IsEqual(*other.m_fallBack);
}

bool CbrRestriction::operator<(const CbrRestriction& other) const {
    if (m_feature.GetFeatureEnum() != other.m_feature.GetFeatureEnum())
        return m_feature.GetFeatureEnum() < other.m_feature.GetFeatureEnum();
    if (m_restricted != other.m_restricted) return !m_restricted;
    if (static_cast<bool>(m_fallBack) != static_cast<bool>(other.m_fallBack)) return static_cast<bool>(m_fallBack);
    if (m_fallBack) {
        if (m_fallBack->LessThan(*other.m_fallBack)) return true;
        if (other.m_fallBack->LessThan(*m_fallBack)) return false;
    }
    return Numbers(*m_values) < Numbers(*other.m_values);
}

CZString CbrRestriction::GetDumpDisplayString() const {
    CZString out = m_feature.GetDumpDisplayString(false);
    out += m_restricted ? u" == " : u" != ";
    out += ValueId::GetVectorOfValuesDumpDisplayString(*m_values);
    if (m_fallBack) {
        out += u" [rollback=";
        out += m_fallBack->GetDumpDisplayString(false);
        out += u"]";
    }
    return out;
}

// ---- CbrRestrictionList

SharedPtr<CbrRestrictionList> CbrRestrictionList::CreateFromSettings(const SettingIdWithContext& item,
                                                                     const Settings& settings) {
    std::unique_ptr<CbrRestrictionList> list(new CbrRestrictionList());
    if (!list->PopulateFromSettings(item, settings)) return SharedPtr<CbrRestrictionList>();
    return SharedPtr<CbrRestrictionList>(list.release());
}

const CbrRestriction& CbrRestrictionList::GetCbrRestriction(unsigned index) const {
    if (index >= m_restrictions.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_restrictions[index];
}

const FeatureId& CbrRestrictionList::GetTargetFeature() const { return GetCbrRestriction(0).GetFeatureId(); }

void CbrRestrictionList::GetRestrictedValues(std::vector<ValueId>& out) const {
    for (const SharedPtr<CbrRestriction>& r : m_restrictions)
        if (r->IsRestricted()) {
            const std::vector<ValueId>& values = *r->GetSharedValues();
            out.insert(out.end(), values.begin(), values.end());
        }
}

void CbrRestrictionList::ReplaceRestrictionList(const FeatureId& feature, const ValueId& value) {
    m_restrictions.clear();
    SharedPtr<std::vector<ValueId>> values(new std::vector<ValueId>(1, value));
    m_restrictions.push_back(SharedPtr<CbrRestriction>(new CbrRestriction(feature, values, nullptr, true)));
}

bool CbrRestrictionList::operator==(const CbrRestrictionList& other) const {
    const std::set<SharedPtr<CbrRestriction>> a(m_restrictions.begin(), m_restrictions.end());
    const std::set<SharedPtr<CbrRestriction>> b(other.m_restrictions.begin(), other.m_restrictions.end());
    if (a.size() != b.size()) return false;
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](const SharedPtr<CbrRestriction>& x, const SharedPtr<CbrRestriction>& y) { return *x == *y; });
}

CZString CbrRestrictionList::GetDumpDisplayString() const {
    CZString out;
    for (size_t i = 0; i < m_restrictions.size(); ++i) {
        if (i) out += u"; ";
        out += m_restrictions[i]->GetDumpDisplayString();
    }
    return out;
}

bool CbrRestrictionList::PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings) {
    Paths side;
    for (std::unique_ptr<SettingIdWithContext>& member : settings.GetOtherSettingsInContext(item)) {
        const int leaf = LeafFeature(*member);
        if (leaf != FeatureIds::kContext && leaf != FeatureIds::kRestricted && leaf != FeatureIds::kRestrictedAllBut)
            side.push_back(std::move(member));
    }
    std::unique_ptr<SettingIdWithContext> restricted =
        settings.MakeSettingIdWithContext(item, F(FeatureIds::kRestricted), false);
    std::unique_ptr<SettingIdWithContext> allBut =
        settings.MakeSettingIdWithContext(item, F(FeatureIds::kRestrictedAllBut), false);
    if (!restricted || !allBut) return false;
    const Paths restrictedMembers = settings.GetOtherSettingsInContext(*restricted);
    const Paths allButMembers = settings.GetOtherSettingsInContext(*allBut);
    if (!GenerateCbrRestrictionsFromListOfSettings(settings, true, restrictedMembers, side)) return false;
    if (!GenerateCbrRestrictionsFromListOfSettings(settings, false, allButMembers, side)) return false;
    return !m_restrictions.empty();
}

bool CbrRestrictionList::GenerateCbrRestrictionsFromListOfSettings(const Settings& settings, bool restricted,
                                                                   const Paths& listed, Paths& side) {
    if (!restricted && !listed.empty()) return false;
    // By leaf capability (feature, then capability type); the first of a leaf is kept.
    std::map<std::pair<int, int>, const SettingIdWithContext*> byLeaf;
    for (const std::unique_ptr<SettingIdWithContext>& path : listed) {
        const AttributeId& leaf = path->GetLeafAttributeId();
        if (leaf.GetAttributeIdType() != AttributeId::AIDE_CAPABILITY) continue;
        const CapabilityId& capability = static_cast<const CapabilityId&>(leaf);
        byLeaf.emplace(std::make_pair(static_cast<int>(capability.GetFeatureEnum()),
                                      static_cast<int>(capability.GetCapabilityTypeEnum())),
                       path.get());
    }
    auto take = [&](int feature, int type) -> const SettingIdWithContext* {
        auto it = byLeaf.find(std::make_pair(feature, type));
        if (it == byLeaf.end()) return nullptr;
        const SettingIdWithContext* path = it->second;
        byLeaf.erase(it);
        return path;
    };
    auto values = [&](const SettingIdWithContext* path) {
        std::vector<ValueId> out;
        if (path) settings.GetListOfValuesAsVector(*path, out);
        return out;
    };

    if (const SettingIdWithContext* job = take(FeatureIds::kZdrvJob, CAPTYPE_SUPPORTED_FEATURES))
        if (!GenerateCbrRestrictionsFromSupportedFeatureList(settings, restricted, *job, side, true)) return false;

    if (const SettingIdWithContext* media = take(FeatureIds::kMedia, CAPTYPE_SUPPORTED_VALUES)) {
        const std::vector<ValueId> trays = values(media);
        if (!trays.empty())
            AddCbrRestrictionToList(settings, restricted, F(FeatureIds::kInputTray),
                                    SharedPtr<std::vector<ValueId>>(new std::vector<ValueId>(trays)), side);
    }

    const SettingIdWithContext* disposition = take(FeatureIds::kSaveDisposition, CAPTYPE_SUPPORTED_VALUES);
    const SettingIdWithContext* saveContext = take(FeatureIds::kSaveContext, CAPTYPE_SUPPORTED_VALUES);
    if (disposition || saveContext) {
        std::set<int> d = Numbers(values(disposition)), c = Numbers(values(saveContext));
        const bool none = TakeValue(d, ValueIds::kSaveDisposition_None),
                   saveOnly = TakeValue(d, ValueIds::kSaveDisposition_SaveOnly),
                   printSave = TakeValue(d, ValueIds::kSaveDisposition_PrintSave);
        const bool pub = TakeValue(c, ValueIds::kSaveContext_Public),
                   priv = TakeValue(c, ValueIds::kSaveContext_Private);
        if (none)
            AddCbrRestrictionToList(settings, restricted, F(FeatureIds::kZdrvJobType),
                                    V(ValueIds::kZdrvJobType_NormalPrint), side);
        if (saveOnly) {
            if (pub)
                AddCbrRestrictionToList(settings, restricted, F(FeatureIds::kSaveContext),
                                        V(ValueIds::kSaveContext_Public), side);
            if (priv)
                AddCbrRestrictionToList(settings, restricted, F(FeatureIds::kSaveContext),
                                        V(ValueIds::kSaveContext_Private), side);
            if (!pub && !priv)
                AddCbrRestrictionToList(settings, restricted, F(FeatureIds::kZdrvJobType),
                                        V(ValueIds::kZdrvJobType_Save), side);
        }
        if (printSave)
            AddCbrRestrictionToList(settings, restricted, F(FeatureIds::kSaveDisposition),
                                    V(ValueIds::kSaveDisposition_PrintSave), side);
    }

    if (const SettingIdWithContext* hold = take(FeatureIds::kJobHoldUntil, CAPTYPE_SUPPORTED_VALUES))
        if (Numbers(values(hold)).count(ValueIds::kJobHoldUntil_PersonalRelease))
            AddCbrRestrictionToList(settings, restricted, F(FeatureIds::kZdrvJobType),
                                    V(ValueIds::kZdrvJobType_PersonalPrint), side);

    for (const auto& entry : byLeaf) {
        if (entry.first.second == CAPTYPE_SUPPORTED_FEATURES) {
            if (!GenerateCbrRestrictionsFromSupportedFeatureList(settings, restricted, *entry.second, side, false))
                return false;
        } else if (entry.first.second == CAPTYPE_SUPPORTED_VALUES) {
            const std::vector<ValueId> listedValues = values(entry.second);
            if (!listedValues.empty())
                AddCbrRestrictionToList(settings, restricted, F(entry.first.first),
                                        SharedPtr<std::vector<ValueId>>(new std::vector<ValueId>(listedValues)), side);
        }
    }
    return true;
}

bool CbrRestrictionList::GenerateCbrRestrictionsFromSupportedFeatureList(const Settings& settings, bool restricted,
                                                                         const SettingIdWithContext& list, Paths& side,
                                                                         bool jobMapping) {
    int status = 3;
    std::vector<FeatureId> features;
    settings.GetListOfFeaturesValue(list, status).GetVectorOfFeatures(features);
    if (jobMapping) {
        static const std::pair<int, int> kJobKinds[] = {
            {FeatureIds::kProofPrint, ValueIds::kZdrvJobType_ProofPrint},
            {FeatureIds::kJobPassword, ValueIds::kZdrvJobType_SecurePrint},
            {FeatureIds::kJobPrintWithSavedJobs, ValueIds::kZdrvJobType_PrintWith},
            {FeatureIds::kJobHoldUntilTime, ValueIds::kZdrvJobType_DelayedPrint}};
        for (const auto& kind : kJobKinds) {
            auto it = std::find_if(features.begin(), features.end(),
                                   [&](const FeatureId& f) { return f.GetFeatureEnum() == kind.first; });
            if (it == features.end()) continue;
            features.erase(it);
            AddCbrRestrictionToList(settings, restricted, F(FeatureIds::kZdrvJobType), V(kind.second), side);
        }
    }
    for (const FeatureId& f : features) AddCbrRestrictionToList(settings, !restricted, f, ValueId(VALUE_ANY), side);
    return true;
}

void CbrRestrictionList::AddCbrRestrictionToList(const Settings& settings, bool restricted, const FeatureId& feature,
                                                 SharedPtr<std::vector<ValueId>> values, Paths& side) {
    std::unique_ptr<AttributeValue> fallBack;
    for (auto it = side.begin(); it != side.end(); ++it)
        if (LeafFeature(**it) == static_cast<int>(feature.GetFeatureEnum())) {
            int status = 3;
            fallBack = settings.GetAttributeValueCopy(**it, status);
            side.erase(it);
            break;
        }
    if (!fallBack && static_cast<int>(feature.GetFeatureEnum()) == FeatureIds::kZdrvJobType &&
        std::find(values->begin(), values->end(), V(ValueIds::kZdrvJobType_NormalPrint)) != values->end())
        fallBack.reset(new OptionValue(V(ValueIds::kZdrvJobType_PersonalPrint)));
    m_restrictions.push_back(
        SharedPtr<CbrRestriction>(new CbrRestriction(feature, values, std::move(fallBack), restricted)));
}

void CbrRestrictionList::AddCbrRestrictionToList(const Settings& settings, bool restricted, const FeatureId& feature,
                                                 const ValueId& value, Paths& side) {
    AddCbrRestrictionToList(settings, restricted, feature, SharedPtr<std::vector<ValueId>>(new std::vector<ValueId>(1, value)),
                            side);
}
