#include "datamodel/attributes/CapabilityIdWithContext.h"
#include <algorithm>
#include <iterator>
#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/SettingIdWithContextSupport.h"
#include "datamodel/ground/FeatureIds.h"

using namespace SettingIdWithContextSupport;

namespace {

// Media members whose feature path runs through "media-col".
bool IsMediaColMember(int feature) {
    static const int kMembers[] = {163, 164, 168, 174, 175, 176, 177, 178, 179, 180, 181, 182,
                                   183, 184, 185, 193, 238, 443, 444, 483, 578, 711, 732};
    return std::find(std::begin(kMembers), std::end(kMembers), feature) != std::end(kMembers);
}

}  // namespace

CapabilityIdWithContext::CapabilityIdWithContext() : SettingIdWithContext(AttributeId::AIDE_CAPABILITY) {}

CapabilityIdWithContext::CapabilityIdWithContext(const FeatureIdWithContext& context,
                                                 DataModelIds::CapabilityTypeEnum type)
    : SettingIdWithContext(AttributeId::AIDE_CAPABILITY) {
    CopyFromAndEnsureParentListOfValuesHaveItemIdsOfZero(context);
    SetSettingId(CapabilityId(context.GetFeatureId().GetFeatureEnum(), type));
}

CapabilityIdWithContext::CapabilityIdWithContext(const SettingIdWithContext& context, const CapabilityId& capability)
    : SettingIdWithContext(AttributeId::AIDE_CAPABILITY) {
    if (static_cast<int>(context.GetSettingIdType()) == kKindFeature)
        CopyFromAndEnsureParentListOfValuesHaveItemIdsOfZero(context);
    else
        SettingIdWithContext::operator=(context);
    PushSetting(capability);
    EnsureParentListOfValuesHaveItemIds();
}

CapabilityIdWithContext::CapabilityIdWithContext(const CapabilityIdWithContext& other) = default;

CapabilityIdWithContext& CapabilityIdWithContext::operator=(const CapabilityIdWithContext& other) {
    SettingIdWithContext::operator=(other);
    return *this;
}

CapabilityIdWithContext::~CapabilityIdWithContext() = default;

std::unique_ptr<SettingIdWithContext> CapabilityIdWithContext::Clone() const {
    return std::unique_ptr<SettingIdWithContext>(new CapabilityIdWithContext(*this));
}

std::unique_ptr<SettingIdWithContext> CapabilityIdWithContext::CreateDefaultObject() const {
    return std::unique_ptr<SettingIdWithContext>(new CapabilityIdWithContext());
}

const CapabilityIdWithContext& CapabilityIdWithContext::GetConstantCapabilityIdWithContext(
    DataModelIds::tagFeatureEnum feature, DataModelIds::CapabilityTypeEnum type) {
    return IdDictionaryAccess::Get().GetConstantCapabilityIdWithContext(feature, type);
}

CapabilityIdWithContext& CapabilityIdWithContext::SetCapabilityId(const CapabilityId& capability) {
    SetSettingId(capability);
    return *this;
}

const CapabilityId& CapabilityIdWithContext::GetCapabilityId() const {
    return static_cast<const CapabilityId&>(GetSetting());
}

SharedPtr<FeatureIdWithContext> CapabilityIdWithContext::GetFeatureIdWithContext() const {
    SharedPtr<FeatureIdWithContext> result(new FeatureIdWithContext());
    std::unique_ptr<SettingIdWithContext> parent = GetSettingParent();
    if (parent) {
        const SettingId& parentSetting = parent->GetSetting();
        bool jobLevel = IsJobLevelFeature(parentSetting);
        if (!jobLevel) result->PushSettingIdWithContext(*parent);
    }
    const SettingId& leaf = GetSetting();
    if (KindOf(leaf) != kKindCapability) return result;
    FeatureId feature = AsCapability(leaf).GetFeatureId();
    int number = static_cast<int>(feature.GetFeatureEnum());
    if (number == FeatureIds::kZdrvJob) return result;
    if (IsMediaColMember(number) && static_cast<int>(result->GetFeatureId().GetFeatureEnum()) != FeatureIds::kMediaCol)
        result->PushFeature(FeatureId(FeatureIds::kMediaCol));
    result->PushFeature(feature);
    return result;
}

std::unique_ptr<CapabilityIdWithContext> CapabilityIdWithContext::CreateCapabilityIdWithContextWithNonZeroItemIds(
    const SettingIdWithContext& context, const CapabilityId& capability) {
    std::unique_ptr<CapabilityIdWithContext> result(new CapabilityIdWithContext());
    int kind = static_cast<int>(context.GetSettingIdType());
    if (kind == kKindFeature) {
        result->PushSettingIdWithContext(context);
        result->PushSetting(capability);
    } else if (kind == kKindCapability) {
        result->SettingIdWithContext::operator=(context);
        result->PushSetting(capability);
        result->EnsureParentListOfValuesHaveItemIds();
    } else {
        return nullptr;
    }
    return result;
}

std::unique_ptr<CapabilityIdWithContext> CapabilityIdWithContext::CreateCapabilityIdWithContextWithoutImpliedParents(
    const FeatureIdWithContext& context, const CapabilityId& capability) {
    std::unique_ptr<FeatureIdWithContext> trimmed = context.CloneFeature();
    for (;;) {
        const FeatureId& last = trimmed->GetFeatureId();
        if (static_cast<int>(last.GetFeatureEnum()) == FeatureIds::kZdrvJob || !last.IsImpliedParentFeature()) break;
        trimmed = trimmed->GetContext();
    }
    return std::unique_ptr<CapabilityIdWithContext>(new CapabilityIdWithContext(*trimmed, capability));
}
