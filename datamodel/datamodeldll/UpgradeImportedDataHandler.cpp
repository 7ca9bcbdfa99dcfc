/*
 * Carries settings held by older features over to the features that replace them after an import.
 * Registration subscribes the handler to upgrade changes in the default and the current settings;
 * ProcessNotification then sorts each bundle by settings instance and feature. Simple one-to-one
 * rules run at once, while colour and tray changes are collected and handled after the whole
 * bundle has been read. Current settings are reached through m_pFeatureServices and default
 * settings through m_pIntegrators, and a rule is skipped when the pointer it needs is null.
 */
#include "datamodel/datamodeldll/UpgradeImportedDataHandler.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/TranslatorUpgradeServices.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/DriverVersion.h"

using namespace DataModelIds;

namespace {

// Feature and value numbers of the rules.
enum : int {
    // These numbers have to agree with the feature table: 193, 210 and 803, for example, are the
    // rows input-tray, media-col and zdrv-input-tray-no-parent-deprecated.
    kColorMode = 9,             // zdrv-ms-color-mode
    kBannerSheet = 47,          // zdrv-banner-sheet
    kDraftMode = 54,            // zdrv-draft-mode
    kPersonalSavedAndPrint = 37,
    kSaveDisposition = 63,
    kColorEffects = 115,        // color-effects-type
    kTrapping = 117,
    kColorCorrection = 143,     // zdrv-color-output-correction
    kTonerSaver = 150,
    kInputTray = 193,
    kJobSaveDisposition = 202,
    kSaveInfo = 203,
    kMediaCol = 210,
    kSaveContext = 635,
    kColorAdjustmentSet = 673,  // color-adjustment-set
    kColorTrapping = 691,       // zdrv-color-trapping
    kJobSheets = 706,
    kTrayNoParent = 803,        // zdrv-input-tray-no-parent-deprecated
};
// A number at the end of a name is the feature the value belongs to: 5431 and 5430 are values of
// feature 47, 8391 and 8390 of feature 54. kUnspecified is a value of its own and is separate from
// the specified flag that Read returns.
enum : int {
    kUnspecified = 5001,
    kEnabled47 = 5431, kDisabled47 = 5430,
    kEnabled54 = 8391, kDisabled54 = 8390,
    kSavedJob = 8070, kPersonalSavedJob = 8071, kSavedAndPrint = 8072,
    kEnabled691 = 9560,
    kPrivate = 8786, kPublic = 8785, kPrintSave = 5532, kSaveOnly = 5531,
    kJobStartSheet = 9587, kNone = 9585,
    kTonerStandard = 7060, kTonerNone = 7061,
    kTrappingAll = 6000,
    kColor = 5970, kMonochrome = 5971, kAutomatic = 6019, kMonochromeCorrection = 6018,
    kQuillSp = 8432,
};

FeatureId F(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
ValueId V(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

// Features are pushed from the outside in, so {202, 203, 635} names 635 inside 203 inside 202;
// another order would name another setting.
FeatureIdWithContext JobPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(F(feature));
    return path;
}

// The value and whether it is specified (the default when missing).
int Read(const OptionFeatureRef& feature, bool& specified) {
    ValueId value;
    specified = feature.GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return static_cast<int>(value.GetValueEnum());
}

// The reference is taken by value so that the temporary returned by GetOptionFeature can be passed
// straight in.
void Set(OptionFeatureRef feature, int value, bool specified) { feature.SetValue(V(value), specified, false); }

// Rebuilds a general setting path as a feature path, so that GetContext yields the parent in a
// form that accepts PushFeature and can address an option.
FeatureIdWithContext AsFeaturePath(const SettingIdWithContext& setting) {
    FeatureIdWithContext path;
    path.PushSettingIdWithContext(setting);
    return path;
}

// The colour rule looks at these four together, so their changes are collected instead of being
// handled one by one.
bool IsColourFeature(int feature) {
    return feature == kColorMode || feature == kColorEffects || feature == kColorCorrection ||
           feature == kColorAdjustmentSet;
}

}  // namespace

UpgradeImportedDataHandler::~UpgradeImportedDataHandler() = default;

void UpgradeImportedDataHandler::RegisterUpgradeObservations(DataModelObserverInterfaces& observerInterfaces,
                                                             int instance) {
    const SettingsInstanceId settings(static_cast<SettingsEnum>(instance));
    // The two tray paths start at FEATURE_ANY rather than at the job, because the tray rule
    // rewrites the setting within whatever context it was found in.
    FeatureIdWithContext trayNoParent{FeatureId(FEATURE_ANY)};
    trayNoParent.PushFeature(F(kTrayNoParent));
    FeatureIdWithContext tray{FeatureId(FEATURE_ANY)};
    tray.PushFeature(F(kMediaCol)).PushFeature(F(kInputTray));
    observerInterfaces.RegisterUpgradeObserver(*this, settings, trayNoParent, OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterUpgradeObserver(*this, settings, tray, OBSERVER_PRIORITY_FEATURE_SYNC);
    // A feature listed here also needs a branch in ProcessNotification, which drops changes of
    // features it does not know.
    for (int feature : {kColorMode, kColorEffects, kColorCorrection, kColorAdjustmentSet, kBannerSheet, kDraftMode,
                        kPersonalSavedAndPrint, kColorTrapping})
        observerInterfaces.RegisterUpgradeObserver(*this, settings, JobPath({feature}), OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UpgradeImportedDataHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& observerInterfaces) {
    RegisterUpgradeObservations(observerInterfaces, SETTINGS_DEFAULT);
}

void UpgradeImportedDataHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    RegisterUpgradeObservations(observerInterfaces, SETTINGS_CURRENT);
}

// Works in two passes: the loop runs the simple rules and gathers colour and tray changes, and the
// blocks after it run the gathered ones once per settings instance. Anything other than a bundle
// is ignored.
void UpgradeImportedDataHandler::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    // In both arrays index 0 stands for the current settings and index 1 for the default settings,
    // matching the variable which below.
    std::set<int> colour[2];
    std::vector<SettingPtr> trays[2];
    // GetNext also advances the iterator, so it has to be called before any continue or the loop
    // would not end.
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        // Only a feature below the job can trigger a rule; other kinds of setting and the job
        // itself are passed over.
        if (setting.GetSettingIdType() != AttributeId::AIDE_FEATURE || setting.IsFeatJob()) continue;
        int which;
        if (change->GetSettingsInstanceId() == SettingsInstanceId(SETTINGS_CURRENT))
            which = 0;
        else if (change->GetSettingsInstanceId() == SettingsInstanceId(SETTINGS_DEFAULT))
            which = 1;
        else
            continue;
        const int feature = static_cast<int>(setting.GetSetting().GetFeatureEnum());
        if (IsColourFeature(feature)) {
            std::unique_ptr<FeatureIdWithContext> parent = AsFeaturePath(setting).GetContext();
            // Counts a colour feature only when its direct parent is the job, since the colour
            // rule reads and writes job-level options. The same feature deeper in the tree does
            // not trigger it.
            if (parent && parent->IsFeatJob()) colour[which].insert(feature);
            continue;
        }
        if (feature == kTrayNoParent) {
            // Stores a copy of the full path, because the context is needed after the loop and the
            // original belongs to the notification.
            trays[which].push_back(SettingPtr(setting.Clone().release()));
            continue;
        }
        if (feature != kBannerSheet && feature != kDraftMode && feature != kPersonalSavedAndPrint &&
            feature != kColorTrapping)
            continue;
        // A rule whose settings reference was never stored is not run.
        if (which == 0 ? !m_pFeatureServices : !m_pIntegrators) continue;
        ListOfFeaturesRef job = which == 0 ? m_pFeatureServices->GetFeatures() : m_pIntegrators->GetDefaultSettings();
        if (feature == kBannerSheet) ProcessJobSheetUpgradeInParticularSettings(job);
        if (feature == kDraftMode) ProcessDraftModeUpgradeInParticularSettings(job);
        if (feature == kPersonalSavedAndPrint) ProcessPersonalSavedAndPrintUpgradeInParticularSettings(job);
        if (feature == kColorTrapping) ProcessColorTrappingUpgradeInParticularSettings(job);
    }
    // Runs after the loop because the rule depends on which colour features changed and which did
    // not, and that is known only once the bundle has been read.
    if (!colour[0].empty() && m_pFeatureServices) {
        ListOfFeaturesRef job = m_pFeatureServices->GetFeatures();
        // The version stamp comes from the same source as the settings, so each instance is judged
        // by its own import.
        ProcessColorUpgradeInParticularSettings(m_pFeatureServices->GetUpgradeServicesRef(), colour[0], job);
    }
    if (!colour[1].empty() && m_pIntegrators) {
        ListOfFeaturesRef job = m_pIntegrators->GetDefaultSettings();
        ProcessColorUpgradeInParticularSettings(m_pIntegrators->GetUpgradeServices(), colour[1], job);
    }
    if (!trays[0].empty() && m_pFeatureServices) {
        ListOfFeaturesRef job = m_pFeatureServices->GetFeatures();
        ProcessInputTrayUpgradeInParticularSettings(trays[0], job);
    }
    if (!trays[1].empty() && m_pIntegrators) {
        ListOfFeaturesRef job = m_pIntegrators->GetDefaultSettings();
        ProcessInputTrayUpgradeInParticularSettings(trays[1], job);
    }
}

// Maps 47 to 706: 5431 becomes 9587 and 5430 becomes 9585, while any other value leaves 706
// untouched. The specified flag is copied too, so a value that was only a default does not turn
// into an explicit choice.
void UpgradeImportedDataHandler::ProcessJobSheetUpgradeInParticularSettings(ListOfFeaturesRef& job) {
    bool specified = false;
    const int value = Read(job.GetOptionFeature(F(kBannerSheet)), specified);
    if (value == kEnabled47) Set(job.GetOptionFeature(F(kJobSheets)), kJobStartSheet, specified);
    if (value == kDisabled47) Set(job.GetOptionFeature(F(kJobSheets)), kNone, specified);
}

void UpgradeImportedDataHandler::ProcessDraftModeUpgradeInParticularSettings(ListOfFeaturesRef& job) {
    bool specified = false;
    const int value = Read(job.GetOptionFeature(F(kDraftMode)), specified);
    if (value == kEnabled54) Set(job.GetOptionFeature(F(kTonerSaver)), kTonerStandard, specified);
    if (value == kDisabled54) Set(job.GetOptionFeature(F(kTonerSaver)), kTonerNone, specified);
}

// Splits one old choice over two newer settings: 8071 writes only the save context, 8072 only the
// disposition, and 8070 both.
void UpgradeImportedDataHandler::ProcessPersonalSavedAndPrintUpgradeInParticularSettings(ListOfFeaturesRef& job) {
    bool specified = false;
    const int value = Read(job.GetOptionFeature(F(kPersonalSavedAndPrint)), specified);
    const FeatureIdWithContext saveContext = JobPath({kJobSaveDisposition, kSaveInfo, kSaveContext});
    const FeatureIdWithContext saveDisposition = JobPath({kJobSaveDisposition, kSaveDisposition});
    if (value == kPersonalSavedJob) Set(job.GetOptionFeature(saveContext), kPrivate, specified);
    if (value == kSavedAndPrint) Set(job.GetOptionFeature(saveDisposition), kPrintSave, specified);
    // Only this case asks the capabilities manager, which is reached through m_pIntegrators even
    // when the job holds current settings; without it 8070 is not carried over. Each target is
    // checked separately, so a device supporting just the disposition gets 5531 there and no save
    // context.
    if (value == kSavedJob && m_pIntegrators) {
        ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
        if (capabilities.IsFeatureSupported(saveContext, true, true))
            Set(job.GetOptionFeature(saveContext), kPublic, specified);
        if (capabilities.IsFeatureSupported(saveDisposition, true, true))
            Set(job.GetOptionFeature(saveDisposition), kSaveOnly, specified);
    }
}

// Only the enabled value is translated; for any other value feature 117 keeps what it has.
void UpgradeImportedDataHandler::ProcessColorTrappingUpgradeInParticularSettings(ListOfFeaturesRef& job) {
    bool specified = false;
    if (Read(job.GetOptionFeature(F(kColorTrapping)), specified) == kEnabled691)
        Set(job.GetOptionFeature(F(kTrapping)), kTrappingAll, specified);
}

void UpgradeImportedDataHandler::ProcessColorUpgradeInParticularSettings(UpgradeServices& upgrade,
                                                                         const std::set<int>& colour,
                                                                         ListOfFeaturesRef& job) {
    // Without a stamp the age of the data is unknown, so nothing is changed.
    SharedPtr<DriverVersionAttributes> stamp = upgrade.GetImportedDriverVersionAttributes();
    if (!stamp.Get()) return;
    bool present = false;
    const DriverVersion version = stamp->GetDriverVersion(present);
    // Goes on only for a known version below 5092.0.0.0, that version itself being excluded, and
    // only when the controller family is not kQuillSp.
    if (static_cast<int>(stamp->GetPrinterControllerFamily().GetValueEnum()) == kQuillSp || !present ||
        !(version < DriverVersion(5092, 0, 0, 0)))
        return;
    // The effects must have changed and the adjustment set must not: {9, 115} continues, while
    // {115, 673} stops, because an adjustment set that came with the change would be overwritten
    // below.
    if (!colour.count(kColorEffects) || colour.count(kColorAdjustmentSet)) return;
    bool specified = false;
    const int mode = Read(job.GetOptionFeature(F(kColorMode)), specified);
    const int effects = Read(job.GetOptionFeature(F(kColorEffects)), specified);
    const int correction = Read(job.GetOptionFeature(F(kColorCorrection)), specified);
    // An explicit correction other than automatic blocks both cases below, so it is not replaced.
    const bool automaticCorrection = correction == kAutomatic || correction == kUnspecified;
    int target = 0;
    // Mode and effects must agree, with an unspecified mode agreeing with either. Mode 5971,
    // effects 5971 and correction 6019 give 6018; mode 5001, effects 5970 and correction 5001 give
    // 6019; mode 5970 with effects 5971 matches neither, and target stays 0, meaning no change.
    if ((mode == kMonochrome || mode == kUnspecified) && effects == kMonochrome && automaticCorrection)
        target = kMonochromeCorrection;
    else if ((mode == kColor || mode == kUnspecified) && effects == kColor && automaticCorrection)
        target = kAutomatic;
    if (!target) return;
    // Both features receive the same value and are marked specified whatever the flags read above,
    // unlike the one-to-one rules, which pass the flag on.
    Set(job.GetOptionFeature(F(kColorCorrection)), target, true);
    Set(job.GetOptionFeature(F(kColorAdjustmentSet)), target, true);
}

void UpgradeImportedDataHandler::ProcessInputTrayUpgradeInParticularSettings(const std::vector<SettingPtr>& trays,
                                                                             ListOfFeaturesRef& job) {
    for (const SettingPtr& setting : trays) {
        if (static_cast<int>(setting->GetSetting().GetFeatureEnum()) != kTrayNoParent) continue;
        const FeatureIdWithContext deprecated = AsFeaturePath(*setting);
        bool specified = false;
        const int value = Read(job.GetOptionFeature(deprecated), specified);
        // Swaps the last step of the path and keeps its context: P/803 becomes P/210/193. When
        // there is no context, the new path starts from an empty one.
        std::unique_ptr<FeatureIdWithContext> target = deprecated.GetContext();
        if (!target) target.reset(new FeatureIdWithContext());
        target->PushFeature(F(kMediaCol)).PushFeature(F(kInputTray));
        // The value number is copied unchanged, which works because the feature table lists 193
        // among the features that share their values with 803.
        Set(job.GetOptionFeature(*target), value, specified);
    }
}
