/*
 * Turns a purpose into a newly allocated filter through one switch. The saved, default and
 * driver-default purposes differ inside their family only in the data model mode they pass: both
 * modes, document, device, or the mode the policies themselves report. The caller owns the result,
 * which is not null even for an unlisted purpose, since the default branch builds a filter too.
 */
#include "datamodel/translators/AttributeFilterCreator.h"

#include "datamodel/datamodeldll/settings/FeaturePolicies.h"

using namespace DataModelIds;

std::unique_ptr<AttributeFilter> AttributeFilterCreator::CreateAttributeFilter(
    FeaturesParticipatingInFormatEnum purpose, IncludeOrExcludeContextsEnum contexts,
    IncludeOrExcludeFeaturesEnum features) const {
    const FeaturePolicies& p = m_policies;
    // Serves the purposes that name no mode. With policies in document mode,
    // FPE_SAVED_SETTINGS_FEATURES and FPE_SAVED_SETTINGS_DOCUMENT_FEATURES build the same filter
    // from the same arguments.
    const DataModelModeEnum own = p.GetDataModelMode();
    AttributeFilter* made = nullptr;
    switch (purpose) {
        // The features argument is not used for this purpose; only the contexts kind is passed on.
        case FPE_ALL_FEATURES: made = new AllFeaturesAttributeFilter(&p, contexts, AttributeFilter::UVR_ALL); break;
        case FPE_ALL_SAVED_SETTINGS_FEATURES:
            made = new SavedSettingsAttributeFilter(p, DM_MODE_DOC_AND_DEVICE, contexts, features);
            break;
        case FPE_SAVED_SETTINGS_DOCUMENT_FEATURES:
            made = new SavedSettingsAttributeFilter(p, DM_MODE_DOCUMENT, contexts, features);
            break;
        case FPE_SAVED_SETTINGS_DEVICE_FEATURES:
            made = new SavedSettingsAttributeFilter(p, DM_MODE_DEVICE, contexts, features);
            break;
        case FPE_SAVED_SETTINGS_FEATURES: made = new SavedSettingsAttributeFilter(p, own, contexts, features); break;
        case FPE_ALL_DEFAULT_SETTINGS_FEATURES:
            made = new DefaultSettingsAttributeFilter(p, DM_MODE_DOC_AND_DEVICE, contexts, features);
            break;
        case FPE_DEFAULT_SETTINGS_DOCUMENT_FEATURES:
            made = new DefaultSettingsAttributeFilter(p, DM_MODE_DOCUMENT, contexts, features);
            break;
        case FPE_DEFAULT_SETTINGS_DEVICE_FEATURES:
            made = new DefaultSettingsAttributeFilter(p, DM_MODE_DEVICE, contexts, features);
            break;
        case FPE_DEFAULT_SETTINGS_FEATURES:
            made = new DefaultSettingsAttributeFilter(p, own, contexts, features);
            break;
        case FPE_ALL_DRIVER_DEFAULTS_FEATURES:
            made = new DriverDefaultsAttributeFilter(p, DM_MODE_DOC_AND_DEVICE, contexts, features);
            break;
        case FPE_DRIVER_DEFAULTS_DOCUMENT_FEATURES:
            made = new DriverDefaultsAttributeFilter(p, DM_MODE_DOCUMENT, contexts, features);
            break;
        case FPE_DRIVER_DEFAULTS_DEVICE_FEATURES:
            made = new DriverDefaultsAttributeFilter(p, DM_MODE_DEVICE, contexts, features);
            break;
        case FPE_DRIVER_DEFAULTS_FEATURES:
            made = new DriverDefaultsAttributeFilter(p, own, contexts, features);
            break;
        case FPE_DEVMODE_FEATURES: made = new DevModeAttributeFilter(p, contexts, features); break;
        // Both purposes share one class, so the purpose itself is handed over to let the filter
        // tell them apart.
        case FPE_ZPIF_FILE_FEATURES:
        case FPE_ZPIF_PRINT_FEATURES: made = new ZpifAttributeFilter(p, purpose, contexts, features); break;
        case FPE_CBR_FEATURES: made = new CbrAttributeFilter(p, contexts, features); break;
        case FPE_CUSTOM_FEATURES: made = new CustomAttributeFilter(p, contexts, features); break;
        case FPE_DEVICE_FEATURES: made = new DeviceSettingsAttributeFilter(p, contexts, features); break;
        case FPE_USER_STOCK_LIST_FEATURES:
            made = new StockListAttributeFilter(p, SLPE_IN_STOCK_LIST_USER, contexts, features);
            break;
        case FPE_PRINTER_STOCK_LIST_FEATURES:
            made = new StockListAttributeFilter(p, SLPE_IN_STOCK_LIST_PRINTER, contexts, features);
            break;
        case FPE_SETTINGS_VALIDATION_FEATURES: made = new SettingsValidationAttributeFilter(p, contexts, features); break;
        case FPE_USED_BACKGROUND_FORM_FEATURES:
            made = new UsedBackgroundFormAttributeFilter(p, contexts, features);
            break;
        case FPE_FAX_PRINT_FEATURES: made = new FaxPrintAttributeFilter(p, contexts, features); break;
        case FPE_DRIVER_VERSION_FEATURES:
            made = new DriverVersionAttributeFilter(p, DriverVersionAttributes::KODD_ANY, contexts, features);
            break;
        // Unlisted purposes land here as well. Unlike FPE_ALL_FEATURES, this branch ignores the
        // caller's contexts argument and passes IOECONTEXT_INCLUSIVE, so asking for an exclusive
        // set of contexts has no effect here.
        case FPE_USER_PREFERENCE_FEATURES:
        default: made = new AllFeaturesAttributeFilter(&p, IOECONTEXT_INCLUSIVE, AttributeFilter::UVR_ALL); break;
    }
    // Ownership begins only here. A new case must end in its break: falling into the next one
    // would overwrite the pointer and leak the first filter.
    return std::unique_ptr<AttributeFilter>(made);
}
