/*
 * Reads single capabilities out of a Settings object and reports a status, where 3 means that
 * nothing was found. The look-up in CapabilitiesManager calls ReadCapability for the asked context
 * and then for wider ones until the status is no longer 3, and may then call
 * CopyCapabilityToContext to store the find under the asked id. Most helpers hand the caller's
 * output straight to a Settings getter; the two that deal in list references write it only on
 * success. Lists of features are also filtered while being copied, which calls back into the
 * manager.
 */
#include "datamodel/datamodeldll/capabilities/CapabilitiesHelper.h"

#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/settings/Settings.h"

CapabilitiesHelper::~CapabilitiesHelper() = default;

std::unique_ptr<SettingIdWithContext> CapabilitiesHelper::GetMoreGeneralCapabilityId(
    const SettingIdWithContext& id) const {
    return id.GetCopyWithoutFirstParentSettingId();
}

void CapabilitiesHelper::CopyCapabilityToContext(Settings& settings, const CapabilityIdWithContext& found,
                                                 const CapabilityIdWithContext& asked, const FeatureIdWithContext&) {
    // The value goes over unchanged, so the feature argument is not needed here; the helper for
    // lists of features overrides this to filter by it.
    settings.CopyValueToSettingId(found, asked);
}

int ListOfFeaturesCapabilitiesHelper::ReadCapability(const Settings& settings,
                                                     const CapabilityIdWithContext& capability) {
    int status = 3;
    ListOfFeaturesSettingsReference read = settings.GetListOfFeaturesValue(capability, status);
    // On 3 the caller's reference stays as it was, so a miss in one context does not wipe out what
    // m_pOut already held.
    if (status != 3) *m_pOut = read;
    return status;
}

std::unique_ptr<SettingIdWithContext> ListOfFeaturesCapabilitiesHelper::GetMoreGeneralCapabilityId(
    const SettingIdWithContext& id) const {
    const SettingId& leaf = id.GetSetting();
    if (leaf.GetFeatureEnum() == DataModelIds::FEATURE_JOB_LEVEL) return nullptr;
    std::unique_ptr<SettingIdWithContext> general = id.GetCopyWithoutFirstParentSettingId();
    // Running out of parents, or arriving at the job, ends in the capability with an empty
    // context, built from the same feature and m_eType.
    if (!general || general->IsFeatJob())
        general.reset(
            new CapabilityIdWithContext(FeatureIdWithContext(), CapabilityId(leaf.GetFeatureEnum(), m_eType)));
    return general;
}

void ListOfFeaturesCapabilitiesHelper::CopyCapabilityToContext(Settings& settings, const CapabilityIdWithContext& found,
                                                               const CapabilityIdWithContext& asked,
                                                               const FeatureIdWithContext& feature) {
    int status = 3;
    if (m_eType == DataModelIds::CAPTYPE_SUPPORTED_FEATURES) {
        // The supported list is copied whole, since it is what the other two list types are
        // filtered by. The output is then read again under the asked id.
        settings.CopyValueToSettingId(found, asked);
        *m_pOut = settings.GetListOfFeaturesValue(asked, status);
        return;
    }
    const SharedFeatureIdSet supported = m_manager.GetSupportedFeatures(feature);
    // In this case m_pOut keeps the list that was read from the wider context.
    if (supported.IsEmpty()) return;
    std::vector<FeatureId> listed;
    // If the found list is A, B, C and the asked feature supports A and C, then A, C is stored, in
    // the old order. If none of them is supported, an empty list is stored.
    settings.GetListOfFeaturesValue(found, status).GetVectorOfFeatures(listed);
    std::vector<FeatureId> kept;
    for (const FeatureId& f : listed)
        if (supported.IsFeatureIdInSet(f)) kept.push_back(f);
    settings.SetListOfFeatureIds(asked, kept);
    *m_pOut = settings.GetListOfFeaturesValue(asked, status);
}

int ListOfValuesCapabilitiesHelper::ReadCapability(const Settings& settings,
                                                   const CapabilityIdWithContext& capability) {
    int status = 3;
    ListOfValuesSettingsReference read = settings.GetListOfValuesValue(capability, status);
    if (status != 3) *m_pOut = read;
    return status;
}

int RangeValuesCapabilitiesHelper::ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) {
    return settings.GetRangeOfIntegerValue(capability, *m_pLower, *m_pUpper);
}

int RangeOfDimensionValuesCapabilitiesHelper::ReadCapability(const Settings& settings,
                                                             const CapabilityIdWithContext& capability) {
    return settings.GetRangeOfDimensionValue(capability, *m_pLower, *m_pUpper);
}

int ResolutionValuesCapabilitiesHelper::ReadCapability(const Settings& settings,
                                                       const CapabilityIdWithContext& capability) {
    return settings.GetListOfResolutionsValue(capability, *m_pOut);
}

int RangeOfIntegerValuesCapabilitiesHelper::ReadCapability(const Settings& settings,
                                                           const CapabilityIdWithContext& capability) {
    return settings.GetListOfRangesOfIntegerValue(capability, *m_pOut);
}

int CharactersCapabilitiesHelper::ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) {
    return settings.GetStringValue(capability, *m_pOut);
}

int IsSupportedCapabilitiesHelper::ReadCapability(const Settings& settings, const CapabilityIdWithContext& capability) {
    return settings.GetBooleanValue(capability, *m_pOut);
}
