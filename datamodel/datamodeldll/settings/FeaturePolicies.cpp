#include "datamodel/datamodeldll/settings/FeaturePolicies.h"

#include <memory>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"
#include "datamodel/ground/FeatureIds.h"

using namespace DataModelIds;

namespace {

const tagFeatureEnum kWebLinkUserRestrictions = FeatureIds::kWebLinkUserRestrictions;
const int kFirstFeatureOutsideDeviceSettings = 2000;

const FeatureId& F(const FeatureIdWithContext& feature) { return feature.GetFeatureId(); }

bool IsStoredSettingsStampFeature(const FeatureId& feature) {
    return DriverVersionAttributes::IsDriverVersionAttributeFeature(feature,
                                                                    DriverVersionAttributes::KODD_STORED_SETTINGS);
}

// Feature mode m matches the asked mode for saved and default settings.
bool ModeMatches(DataModelModeEnum featureMode, DataModelModeEnum asked) {
    return asked == DM_MODE_DOC_AND_DEVICE || featureMode == DM_MODE_DOC_AND_DEVICE || featureMode == asked;
}

bool SavedIn(const FeatureId& feature, DataModelModeEnum featureMode, bool supported, DataModelModeEnum asked) {
    const bool stamp = IsStoredSettingsStampFeature(feature);
    bool saved = supported;
    if (saved && asked != DM_MODE_DOC_AND_DEVICE && !stamp) saved = ModeMatches(featureMode, asked);
    return saved || stamp;
}

bool StockListMatches(StockListParticipateEnum property, StockListParticipateEnum asked) {
    return property == SLPE_IN_STOCK_LIST_ANY || property == asked ||
           (asked == SLPE_IN_STOCK_LIST_PRINTER && property == SLPE_IN_STOCK_LIST_PRINTER_OR_ANY_IF_PARENT);
}

}  // namespace

FeaturePolicies::~FeaturePolicies() = default;

bool FeaturePolicies::IsUnknownFeature(const FeatureIdWithContext& f) const {
    return F(f).GetKindOfFeatureEnum() == KFE_IS_UNKNOWN;
}
bool FeaturePolicies::IsStateOnlyFeature(const FeatureIdWithContext& f) const {
    return F(f).GetKindOfFeatureEnum() == KFE_STATE_ONLY;
}
bool FeaturePolicies::IsDeviceOnly(const FeatureIdWithContext& f) const { return F(f).GetMode() == DM_MODE_DEVICE; }
bool FeaturePolicies::IsDocumentOnly(const FeatureIdWithContext& f) const { return F(f).GetMode() == DM_MODE_DOCUMENT; }
bool FeaturePolicies::IsSavedInDevMode(const FeatureIdWithContext& f) const {
    return F(f).GetSaveInDevModeEnum() == SIDE_SAVE_IN_DEVMODE;
}
bool FeaturePolicies::IsLoadedFromDevMode(const FeatureIdWithContext& f) const {
    return F(f).GetLoadFromDevModeEnum() == LDE_LOAD_DEVMODE_AFFECTS;
}

bool FeaturePolicies::IsSavedInSavedSettings(const FeatureIdWithContext& f, DataModelModeEnum mode) const {
    return SavedIn(F(f), F(f).GetMode(), F(f).GetSavedSettingsSupportEnum() == SSSE_ADD_TO_SAVED_SETTINGS, mode);
}
bool FeaturePolicies::IsLoadedFromSavedSettings(const FeatureIdWithContext& f, DataModelModeEnum mode) const {
    return F(f).GetLoadSettingsSupportEnum() == LSSE_LOAD_SETTINGS_AFFECTS && ModeMatches(F(f).GetMode(), mode);
}
bool FeaturePolicies::IsSavedInDefaultSettings(const FeatureIdWithContext& f, DataModelModeEnum mode) const {
    return SavedIn(F(f), F(f).GetMode(), F(f).GetSaveDefaultsSupportEnum() == SDSE_ADD_TO_DEFAULT_SETTINGS, mode);
}
bool FeaturePolicies::IsLoadedFromDefaultSettings(const FeatureIdWithContext& f, DataModelModeEnum mode) const {
    return F(f).GetLoadDefaultsSupportEnum() == LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS && ModeMatches(F(f).GetMode(), mode);
}

bool FeaturePolicies::IsSavedInDeviceSettings(const FeatureIdWithContext& f) const {
    const FeatureId& feature = F(f);
    return (feature.GetMode() == DM_MODE_DEVICE || IsStoredSettingsStampFeature(feature)) &&
           feature.GetFeatureEnum() < kFirstFeatureOutsideDeviceSettings;
}
bool FeaturePolicies::IsLoadedFromDeviceSettings(const FeatureIdWithContext& f) const {
    return F(f).GetMode() == DM_MODE_DEVICE && F(f).GetFeatureEnum() < kFirstFeatureOutsideDeviceSettings;
}

bool FeaturePolicies::IsAffectedByDriverDefaults(const FeatureIdWithContext& f, DataModelModeEnum mode) const {
    if (F(f).GetDriverDefaultsSupportEnum() != DDSE_DRIVER_DEFAULTS_AFFECTS) return false;
    const DataModelModeEnum own = F(f).GetMode();
    return mode == DM_MODE_DOC_AND_DEVICE || (own == mode && own != DM_MODE_DOC_AND_DEVICE);
}

bool FeaturePolicies::IsAllValidationDenied(const FeatureIdWithContext& f) const {
    return F(f).GetValidateCapabilitiesEnum() == VCE_NOT_VALIDATED;
}

bool FeaturePolicies::IsSupportForFeatureValidated(const FeatureIdWithContext& f) const {
    switch (F(f).GetValidateCapabilitiesEnum()) {
        case VCE_FULLY_VALIDATED:
        case VCE_DO_NOT_VALIDATE_VALUE:
            return true;
        case VCE_FULLY_VALIDATE_IF_IN_EFFECTIVE_COL:
            return f.Contains(FeatureId(FeatureIds::kZdrvEffectiveCol));
        default:
            return false;
    }
}

bool FeaturePolicies::AreValuesForFeatureValidated(const FeatureIdWithContext& f) const {
    switch (F(f).GetValidateCapabilitiesEnum()) {
        case VCE_FULLY_VALIDATED:
        case VCE_VALIDATE_ONLY_CHILDREN:
            return true;
        case VCE_FULLY_VALIDATE_IF_IN_EFFECTIVE_COL:
            return f.Contains(FeatureId(FeatureIds::kZdrvEffectiveCol));
        default:
            return false;
    }
}

bool FeaturePolicies::IsImportZpifCapable(const FeatureIdWithContext& f) const {
    return IsImportZpifCapableFeature(F(f));
}
bool FeaturePolicies::IsImportZpifCapableFeature(const FeatureId& feature) {
    const ZpifCapableEnum zpif = feature.GetZpifCapableEnum();
    return zpif == ZCE_ZPIF_IMPORT_ONLY || zpif == ZCE_ZPIF_PRINT_AND_IMPORT || zpif == ZCE_ZPIF_EXPORT_AND_IMPORT ||
           zpif == ZCE_ZPIF_ALL;
}
bool FeaturePolicies::IsZpifImportableFeature(const FeatureId&, bool&) const { return false; }
bool FeaturePolicies::IsExportZpifCapable(const FeatureIdWithContext& f) const {
    const ZpifCapableEnum zpif = F(f).GetZpifCapableEnum();
    return zpif == ZCE_ZPIF_EXPORT_ONLY || zpif == ZCE_ZPIF_PRINT_AND_EXPORT || zpif == ZCE_ZPIF_EXPORT_AND_IMPORT ||
           zpif == ZCE_ZPIF_ALL;
}
bool FeaturePolicies::IsPrintedZpifCapable_ThisDoesNotConsiderCapabilities(const FeatureIdWithContext& f) const {
    const ZpifCapableEnum zpif = F(f).GetZpifCapableEnum();
    return zpif == ZCE_ZPIF_PRINT_ONLY || zpif == ZCE_ZPIF_PRINT_AND_EXPORT || zpif == ZCE_ZPIF_PRINT_AND_IMPORT ||
           zpif == ZCE_ZPIF_ALL;
}

bool FeaturePolicies::IsManagedParent(const FeatureIdWithContext& f) const {
    return F(f).GetManagedParentTypeEnum() == MPE_MANAGED_PARENT;
}
bool FeaturePolicies::IsContextParent(const FeatureIdWithContext& f) const {
    return F(f).GetParentFeatureTypeEnum() == PFE_CONTEXT_PARENT;
}
bool FeaturePolicies::IsStatus(const FeatureId& feature) const { return feature.GetStatusEnum() == SE_IS_STATUS; }
bool FeaturePolicies::IsStatusFeature(const FeatureIdWithContext& f) const { return IsStatus(F(f)); }
bool FeaturePolicies::IsCodeDriven(const FeatureId& feature) const {
    return feature.GetCodeDrivenEnum() == CDE_IS_CODE_DRIVEN;
}
RequiredEnum FeaturePolicies::GetRequiredEnum(const FeatureId& feature) const { return feature.GetRequiredEnum(); }

bool FeaturePolicies::IsNonDocumentFeatureInDocumentMode(const FeatureIdWithContext& f) const {
    return !IsDocumentOnly(f) && m_eMode == DM_MODE_DOCUMENT;
}
bool FeaturePolicies::IsDeviceOnlyFeatureInDocumentMode(const FeatureIdWithContext& f) const {
    return IsDeviceOnly(f) && m_eMode == DM_MODE_DOCUMENT;
}
bool FeaturePolicies::IsNonDeviceFeatureInDeviceMode(const FeatureIdWithContext& f) const {
    return !IsDeviceOnly(f) && m_eMode == DM_MODE_DEVICE;
}
bool FeaturePolicies::IsDocumentOnlyFeatureInDeviceMode(const FeatureIdWithContext& f) const {
    return IsDocumentOnly(f) && m_eMode == DM_MODE_DEVICE;
}

bool FeaturePolicies::IsImmutable(const FeatureIdWithContext& f) const {
    switch (F(f).GetMutabilityEnum()) {
        case ME_ALWAYS_IMMUTABLE:
            return true;
        case ME_MAY_BE_IMMUTABLE:
            return IsDeviceOnlyFeatureInDocumentMode(f) || IsDocumentOnlyFeatureInDeviceMode(f);
        default:
            return false;
    }
}

bool FeaturePolicies::AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& f) const {
    return !IsDocumentOnlyFeatureInDeviceMode(f);
}

bool FeaturePolicies::IsTransactable(const SettingIdWithContext& setting) const {
    const FeatureIdWithContext* path = dynamic_cast<const FeatureIdWithContext*>(&setting);
    if (!path) return false;
    const FeatureId& feature = path->GetFeatureId();
    if (feature.GetFeatureEnum() == FEATURE_JOB_LEVEL) return true;
    if (IsStatus(feature) || feature.GetKindOfFeatureEnum() == KFE_STATE_ONLY) return false;
    return !IsCodeDriven(feature);
}

bool FeaturePolicies::IsSpecialCbrRootFeature(const SettingIdWithContext& setting) const {
    if (!dynamic_cast<const FeatureIdWithContext*>(&setting)) return false;
    return DriverVersionAttributes::IsDriverVersionAttributeFeature(setting.GetSetting(),
                                                                    DriverVersionAttributes::KODD_CBRS);
}

bool FeaturePolicies::IsSavedInCbrs(const SettingIdWithContext& setting) const {
    if (setting.StartsWith(FeatureIdWithContext(FeatureId(FeatureIds::kContextBasedRestrictions)))) return true;
    if (setting.IsEqual(FeatureIdWithContext(FeatureId(kWebLinkUserRestrictions)))) return true;
    return IsSpecialCbrRootFeature(setting);
}

bool FeaturePolicies::IsParticipatingInStockList(const FeatureIdWithContext& f, StockListParticipateEnum asked) const {
    if (f.IsEqual(FeatureIdWithContext::GetConstantFeatureIdWithContext(FEATURE_JOB_LEVEL))) return true;
    const StockListParticipateEnum property = F(f).GetStockListParticipateEnum();
    if (property == SLPE_NOT_IN_STOCK_LIST) return false;
    if (StockListMatches(property, asked)) return true;
    if (property != SLPE_IN_STOCK_LIST_ANY_IF_PARENT && property != SLPE_IN_STOCK_LIST_PRINTER_OR_ANY_IF_PARENT)
        return false;
    // The walk up the enclosing features; the job root ends it.
    std::unique_ptr<SettingIdWithContext> parent = f.GetSettingParent();
    while (parent && !parent->IsFeatJob()) {
        const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(parent.get());
        if (!feature) return false;
        if (StockListMatches(F(*feature).GetStockListParticipateEnum(), asked)) return true;
        parent = feature->GetSettingParent();
    }
    return false;
}
