/*
 * Turns imported values of deprecated features into writes on the features that replace them.
 * Registration asks for upgrade notifications on one settings instance at a time, and
 * ProcessNotification then walks a bundle and sorts its changes by instance: index 0 is current,
 * index 1 is default. Four rules run inside that walk, because one feature is enough to decide
 * them. Colour and tray changes are gathered and handled after it. The current settings are
 * reached through the stored feature services and the default settings through the stored
 * integrators, so a rule runs only once the reference for its instance has been saved.
 */
#include "datamodel/datamodeldll/manager/UpgradeImportedDataHandler.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {

// F and V turn the plain numbers of the FeatureIds and ValueIds constants into typed ids. The cast
// checks nothing, so the caller must pass a number of the right family.
FeatureId F(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
ValueId V(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

// Pushes the features in the order given, outermost first: {kJobSaveDisposition, kSaveDisposition}
// names the second feature inside the first. A single number gives a feature directly under the
// job.
FeatureIdWithContext JobPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(F(feature));
    return path;
}

// The value and whether it is specified (the default when missing).
int Read(const OptionFeatureRef& feature, bool& specified) {
    // UFAE_NO_ASSERT is passed because a missing feature is an ordinary case here: the rules read
    // features that the import may not have written.
    ValueId value;
    specified = feature.GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return static_cast<int>(value.GetValueEnum());
}

// The specified flag travels with the value. Most rules pass on the flag they got from Read, so a
// value that was merely a default does not become an explicit choice in the new feature.
void Set(OptionFeatureRef feature, int value, bool specified) { feature.SetValue(V(value), specified, false); }

// Rebuilds a general setting path as a feature path, the type whose GetContext gives the parent.
// ProcessNotification and the tray rule both need that parent.
FeatureIdWithContext AsFeaturePath(const SettingIdWithContext& setting) {
    FeatureIdWithContext path;
    path.PushSettingIdWithContext(setting);
    return path;
}

// These four features are judged together by ProcessColorUpgradeInParticularSettings. A colour
// feature added here is collected, but it must also be registered in RegisterUpgradeObservations
// to be heard.
bool IsColourFeature(int feature) {
    return feature == FeatureIds::kZdrvMsColorMode || feature == FeatureIds::kColorEffectsType ||
           feature == FeatureIds::kZdrvColorOutputCorrection || feature == FeatureIds::kColorAdjustmentSet;
}

}  // namespace

// The two stored pointers are borrowed, so destruction releases neither of them.
UpgradeImportedDataHandler::~UpgradeImportedDataHandler() = default;

// Both public registration methods end here and differ just in the instance number, so the two
// settings instances are always observed for the same features.
void UpgradeImportedDataHandler::RegisterUpgradeObservations(DataModelObserverInterfaces& observerInterfaces,
                                                             int instance) {
    const SettingsInstanceId settings(static_cast<SettingsEnum>(instance));
    // The tray paths start from FEATURE_ANY instead of the job, since a tray setting can sit
    // inside other features. The features in the loop below are registered directly under the job.
    FeatureIdWithContext trayNoParent{FeatureId(FEATURE_ANY)};
    trayNoParent.PushFeature(F(FeatureIds::kZdrvInputTrayNoParentDeprecated));
    FeatureIdWithContext tray{FeatureId(FEATURE_ANY)};
    tray.PushFeature(F(FeatureIds::kMediaCol)).PushFeature(F(FeatureIds::kInputTray));
    observerInterfaces.RegisterUpgradeObserver(*this, settings, trayNoParent, OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterUpgradeObserver(*this, settings, tray, OBSERVER_PRIORITY_FEATURE_SYNC);
    for (int feature :
         {FeatureIds::kZdrvMsColorMode, FeatureIds::kColorEffectsType, FeatureIds::kZdrvColorOutputCorrection,
          FeatureIds::kColorAdjustmentSet, FeatureIds::kZdrvBannerSheet, FeatureIds::kZdrvDraftMode,
          FeatureIds::kZdrvPersonalSavedAndPrint, FeatureIds::kZdrvColorTrapping})
        observerInterfaces.RegisterUpgradeObserver(*this, settings, JobPath({feature}), OBSERVER_PRIORITY_FEATURE_SYNC);
}

// Changes of the default instance are the ones ProcessNotification files under index 1, and their
// rules need the integrators reference.
void UpgradeImportedDataHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& observerInterfaces) {
    RegisterUpgradeObservations(observerInterfaces, SETTINGS_DEFAULT);
}

// Changes of the current instance go under index 0, and their rules need the feature services
// reference.
void UpgradeImportedDataHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    RegisterUpgradeObservations(observerInterfaces, SETTINGS_CURRENT);
}

// Works in two passes: the loop runs the single-feature rules and collects colour and tray
// changes, then the four blocks at the end handle what was collected. A notification that is not a
// bundle is ignored.
void UpgradeImportedDataHandler::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    // Index 0 holds changes of the current settings and index 1 those of the default settings. The
    // colour set drops duplicates, while the tray list keeps one entry per change because each may
    // have a different parent.
    std::set<int> colour[2];
    std::vector<SettingPtr> trays[2];
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        // The rules start from a feature, so capability changes and a change of the job itself are
        // passed over.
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
            // A colour feature counts only when its parent is the job itself, because the colour
            // rule reads and writes at job level. The same feature nested deeper, or one with no
            // parent path, is dropped.
            std::unique_ptr<FeatureIdWithContext> parent = AsFeaturePath(setting).GetContext();
            if (parent && parent->IsFeatJob()) colour[which].insert(feature);
            continue;
        }
        if (feature == FeatureIds::kZdrvInputTrayNoParentDeprecated) {
            // The list keeps its own clone, and release hands ownership of that clone to the
            // SettingPtr.
            trays[which].push_back(SettingPtr(setting.Clone().release()));
            continue;
        }
        if (feature != FeatureIds::kZdrvBannerSheet && feature != FeatureIds::kZdrvDraftMode &&
            feature != FeatureIds::kZdrvPersonalSavedAndPrint && feature != FeatureIds::kZdrvColorTrapping)
            continue;
        // A rule whose settings reference was never stored is not run.
        if (which == 0 ? !m_pFeatureServices : !m_pIntegrators) continue;
        // Reads and writes of a rule go through this one reference, so an upgrade never crosses
        // from the default settings into the current ones or back.
        ListOfFeaturesRef job = which == 0 ? m_pFeatureServices->GetFeatures() : m_pIntegrators->GetDefaultSettings();
        if (feature == FeatureIds::kZdrvBannerSheet) ProcessJobSheetUpgradeInParticularSettings(job);
        if (feature == FeatureIds::kZdrvDraftMode) ProcessDraftModeUpgradeInParticularSettings(job);
        if (feature == FeatureIds::kZdrvPersonalSavedAndPrint)
            ProcessPersonalSavedAndPrintUpgradeInParticularSettings(job);
        if (feature == FeatureIds::kZdrvColorTrapping) ProcessColorTrappingUpgradeInParticularSettings(job);
    }
    // The colour rule waits for the end of the bundle because it asks which colour features
    // arrived and which did not. Run inside the loop, its answer would depend on the order of the
    // changes. The null check is needed here because collecting did not test the reference.
    if (!colour[0].empty() && m_pFeatureServices) {
        ListOfFeaturesRef job = m_pFeatureServices->GetFeatures();
        ProcessColorUpgradeInParticularSettings(m_pFeatureServices->GetUpgradeServicesRef(), colour[0], job);
    }
    // The default settings take their upgrade services from the integrators, not from the feature
    // services, so each instance is judged by the version stamp that belongs to its own source.
    if (!colour[1].empty() && m_pIntegrators) {
        ListOfFeaturesRef job = m_pIntegrators->GetDefaultSettings();
        ProcessColorUpgradeInParticularSettings(m_pIntegrators->GetUpgradeServices(), colour[1], job);
    }
    // One call takes all tray changes of an instance, and each is moved within its own context.
    if (!trays[0].empty() && m_pFeatureServices) {
        ListOfFeaturesRef job = m_pFeatureServices->GetFeatures();
        ProcessInputTrayUpgradeInParticularSettings(trays[0], job);
    }
    if (!trays[1].empty() && m_pIntegrators) {
        ListOfFeaturesRef job = m_pIntegrators->GetDefaultSettings();
        ProcessInputTrayUpgradeInParticularSettings(trays[1], job);
    }
}

// Enabled becomes a job start sheet and Disabled becomes none; another value leaves kJobSheets
// untouched. For example, Enabled read with specified false writes kJobSheets_JobStartSheet, still
// marked unspecified.
void UpgradeImportedDataHandler::ProcessJobSheetUpgradeInParticularSettings(ListOfFeaturesRef& job) {
    bool specified = false;
    const int value = Read(job.GetOptionFeature(F(FeatureIds::kZdrvBannerSheet)), specified);
    if (value == ValueIds::kZdrvBannerSheet_Enabled)
        Set(job.GetOptionFeature(F(FeatureIds::kJobSheets)), ValueIds::kJobSheets_JobStartSheet, specified);
    if (value == ValueIds::kZdrvBannerSheet_Disabled)
        Set(job.GetOptionFeature(F(FeatureIds::kJobSheets)), ValueIds::kJobSheets_None, specified);
}

// Follows the job sheet pattern: Enabled gives the standard toner saver, Disabled gives none, and
// another value writes nothing.
void UpgradeImportedDataHandler::ProcessDraftModeUpgradeInParticularSettings(ListOfFeaturesRef& job) {
    bool specified = false;
    const int value = Read(job.GetOptionFeature(F(FeatureIds::kZdrvDraftMode)), specified);
    if (value == ValueIds::kZdrvDraftMode_Enabled)
        Set(job.GetOptionFeature(F(FeatureIds::kTonerSaver)), ValueIds::kTonerSaver_Standard, specified);
    if (value == ValueIds::kZdrvDraftMode_Disabled)
        Set(job.GetOptionFeature(F(FeatureIds::kTonerSaver)), ValueIds::kTonerSaver_None, specified);
}

// One old feature is split over two newer ones, the save context and the save disposition. A
// personal saved job sets just the context, saved-and-print sets just the disposition, and a saved
// job may set both.
void UpgradeImportedDataHandler::ProcessPersonalSavedAndPrintUpgradeInParticularSettings(ListOfFeaturesRef& job) {
    bool specified = false;
    const int value = Read(job.GetOptionFeature(F(FeatureIds::kZdrvPersonalSavedAndPrint)), specified);
    const FeatureIdWithContext saveContext =
        JobPath({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo, FeatureIds::kSaveContext});
    const FeatureIdWithContext saveDisposition =
        JobPath({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveDisposition});
    if (value == ValueIds::kZdrvPersonalSavedAndPrint_PersonalSavedJob)
        Set(job.GetOptionFeature(saveContext), ValueIds::kSaveContext_Private, specified);
    if (value == ValueIds::kZdrvPersonalSavedAndPrint_SavedAndPrint)
        Set(job.GetOptionFeature(saveDisposition), ValueIds::kSaveDisposition_PrintSave, specified);
    // This case needs the integrators even when the current settings are being upgraded, because
    // the capabilities manager comes from them. Without that reference a saved job is left as it
    // is.
    if (value == ValueIds::kZdrvPersonalSavedAndPrint_SavedJob && m_pIntegrators) {
        ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
        // The two support checks are independent: a device that supports just one of the features
        // still gets that one written.
        if (capabilities.IsFeatureSupported(saveContext, true, true))
            Set(job.GetOptionFeature(saveContext), ValueIds::kSaveContext_Public, specified);
        if (capabilities.IsFeatureSupported(saveDisposition, true, true))
            Set(job.GetOptionFeature(saveDisposition), ValueIds::kSaveDisposition_SaveOnly, specified);
    }
}

// Enabled is the one value that is translated. With a different value kTrapping keeps what it has.
void UpgradeImportedDataHandler::ProcessColorTrappingUpgradeInParticularSettings(ListOfFeaturesRef& job) {
    bool specified = false;
    if (Read(job.GetOptionFeature(F(FeatureIds::kZdrvColorTrapping)), specified) ==
        ValueIds::kZdrvColorTrapping_Enabled)
        Set(job.GetOptionFeature(F(FeatureIds::kTrapping)), ValueIds::kTrapping_All, specified);
}

// Fills in the colour correction and the adjustment set for imports from older drivers. The
// conditions narrow step by step: a stamp must exist, its version must be known and below the
// limit, the right features must have arrived, and their values must agree. If one fails, nothing
// is written.
void UpgradeImportedDataHandler::ProcessColorUpgradeInParticularSettings(UpgradeServices& upgrade,
                                                                         const std::set<int>& colour,
                                                                         ListOfFeaturesRef& job) {
    SharedPtr<DriverVersionAttributes> stamp = upgrade.GetImportedDriverVersionAttributes();
    if (!stamp.Get()) return;
    bool present = false;
    const DriverVersion version = stamp->GetDriverVersion(present);
    // The comparison is strict: a stamp of exactly 5092.0.0.0 is not upgraded. An unknown version
    // also ends the rule, and so does the Quillsp controller family whatever its version.
    if (static_cast<int>(stamp->GetPrinterControllerFamily().GetValueEnum()) ==
            ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp ||
        !present || !(version < DriverVersion(5092, 0, 0, 0)))
        return;
    // The import must have brought kColorEffectsType but not kColorAdjustmentSet. An adjustment
    // set that came with the import is kept rather than overwritten.
    if (!colour.count(FeatureIds::kColorEffectsType) || colour.count(FeatureIds::kColorAdjustmentSet)) return;
    // One flag serves the three reads and is not used afterwards. The rule looks at values alone,
    // so a default counts like a specified value.
    bool specified = false;
    const int mode = Read(job.GetOptionFeature(F(FeatureIds::kZdrvMsColorMode)), specified);
    const int effects = Read(job.GetOptionFeature(F(FeatureIds::kColorEffectsType)), specified);
    const int correction = Read(job.GetOptionFeature(F(FeatureIds::kZdrvColorOutputCorrection)), specified);
    const bool automaticCorrection =
        correction == ValueIds::kUndefinedSourceRgbImages_Automatic || correction == ValueIds::kAny_Unspecified;
    // Zero means that no combination matched. The mode must either agree with the effects or be
    // unspecified: grayscale effects with an unspecified mode and automatic correction give the
    // grayscale target, while grayscale effects with a colour mode give none.
    int target = 0;
    if ((mode == ValueIds::kColorEffectsType_MonochromeGrayscale || mode == ValueIds::kAny_Unspecified) &&
        effects == ValueIds::kColorEffectsType_MonochromeGrayscale && automaticCorrection)
        target = ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscale;
    else if ((mode == ValueIds::kColorEffectsType_Color || mode == ValueIds::kAny_Unspecified) &&
             effects == ValueIds::kColorEffectsType_Color && automaticCorrection)
        target = ValueIds::kUndefinedSourceRgbImages_Automatic;
    if (!target) return;
    // Both features receive the same value number, and both are marked specified even when the
    // values read above were defaults.
    Set(job.GetOptionFeature(F(FeatureIds::kZdrvColorOutputCorrection)), target, true);
    Set(job.GetOptionFeature(F(FeatureIds::kColorAdjustmentSet)), target, true);
}

// Moves the value of each deprecated tray to kMediaCol / kInputTray under the same parent. Trays
// in several contexts are therefore upgraded separately, each read from and written to its own
// context.
void UpgradeImportedDataHandler::ProcessInputTrayUpgradeInParticularSettings(const std::vector<SettingPtr>& trays,
                                                                             ListOfFeaturesRef& job) {
    for (const SettingPtr& setting : trays) {
        if (static_cast<int>(setting->GetSetting().GetFeatureEnum()) != FeatureIds::kZdrvInputTrayNoParentDeprecated)
            continue;
        const FeatureIdWithContext deprecated = AsFeaturePath(*setting);
        bool specified = false;
        const int value = Read(job.GetOptionFeature(deprecated), specified);
        std::unique_ptr<FeatureIdWithContext> target = deprecated.GetContext();
        // A tray without a context gets an empty path, so its new form lands at job level.
        if (!target) target.reset(new FeatureIdWithContext());
        target->PushFeature(F(FeatureIds::kMediaCol)).PushFeature(F(FeatureIds::kInputTray));
        // The value number is carried over untranslated, together with its specified flag.
        Set(job.GetOptionFeature(*target), value, specified);
    }
}
