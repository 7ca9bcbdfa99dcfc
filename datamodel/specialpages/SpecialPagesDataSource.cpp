/*
 * Reacts to three kinds of change: newly supported lists and covers get their dependent features
 * and defaults declared, edits of the current lists update the booleans that tell whether a list
 * has items, and imported lists have their duplicates merged if their version calls for it. All of
 * them arrive through ProcessNotification. The handlers rely on pointers saved earlier,
 * m_pIntegrators for capabilities and defaults and m_pServices for the current settings, and do
 * nothing while theirs is null.
 */
#include "datamodel/specialpages/SpecialPagesDataSource.h"
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/specialpages/ExceptionItem.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds;
using namespace DataModelIds::SpecialPageIds;

namespace {

// Registering and unregistering the capability observer must use this same value.
const unsigned kSupportPriority = 26017;

FeatureId F(int feature) { return FeatureId(static_cast<tagFeatureEnum>(feature)); }

// Builds a path from the job level downwards: Job({kInsertSheet, kInsertPagesCol}) leads to the
// positions below the insert list.
FeatureIdWithContext Job(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(F(feature));
    return path;
}

bool Is(const SettingIdWithContext& path, int feature) { return path.IsEqual(Job({feature})); }

}  // namespace

SpecialPagesDataSource::~SpecialPagesDataSource() = default;

// The notices that imported data was stored come through the upgrade
// services' registrations.
void SpecialPagesDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observers) {
    // Covers are observed as well, because the cover options depend on which of the two covers is
    // supported.
    for (int feature : {kPageOverrides, kInsertSheet, kCoverFront, kCoverBack}) {
        observers.RegisterObserver(*this, SETTINGS_CAPABILITIES, Job({feature}), FEAT_CHANGE_SUPPORTED_CHANGED,
                                   kSupportPriority);
        observers.RegisterUpgradeObserver(*this, SETTINGS_DEFAULT, Job({feature}), OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

// Stores the address only, so the integrators have to stay alive while notices can still arrive.
void SpecialPagesDataSource::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
    SourceDataIntegratorInterfaces& integrators) {
    m_pIntegrators = &integrators;
}

void SpecialPagesDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    m_pIntegrators = &integrators;
}

void SpecialPagesDataSource::UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {
    m_bUnregisteredFromIntegration = true;
}

// Moves the two lists from watching their support to watching their values. The unregistration
// repeats the arguments of RegisterForIntegrateSourceDataChanges, priority included.
void SpecialPagesDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) {
    for (int feature : {kPageOverrides, kInsertSheet}) {
        observers.UnregisterObserver(*this, SETTINGS_CAPABILITIES, Job({feature}), FEAT_CHANGE_SUPPORTED_CHANGED,
                                     kSupportPriority);
        observers.RegisterObserver(*this, SETTINGS_CURRENT, Job({feature}), FEAT_CHANGE_VALUE_CHANGED,
                                   OBSERVER_PRIORITY_FEATURE_SYNC);
        observers.RegisterUpgradeObserver(*this, SETTINGS_CURRENT, Job({feature}), OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

void SpecialPagesDataSource::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& services) {
    m_pServices = &services;
}

void SpecialPagesDataSource::UpdateCurrentSettings(FeatureServices& services) {
    m_pServices = &services;
    // Sets the initial state, since later updates come only with a change. A state feature is
    // declared only along with the support of its list, hence the two flags.
    if (m_bExceptionsSupported) UpdateSpecialPagesStateFeature(kPageOverrides, kOneOrMoreExceptions);
    if (m_bInsertsSupported) UpdateSpecialPagesStateFeature(kInsertSheet, kOneOrMoreInserts);
}

void SpecialPagesDataSource::UpdateSpecialPagesStateFeature(int list, int state) {
    if (!m_pServices) return;
    ListOfValuesRef items = m_pServices->GetListOfValues(Job({list}));
    // An unspecified list and a specified but empty one both give false; the item count is asked
    // for only when the list is specified.
    m_pServices->GetBooleanFeature(Job({state})).SetValue(items.IsSpecified() && items.GetNumItems() > 0);
}

void SpecialPagesDataSource::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    // Support changes are gathered and handled after the loop, so that exceptions and inserts
    // arriving in one bundle are declared in a single pass.
    std::vector<int> supportChanges;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingIdWithContext& path = change->GetSettingIdWithContext();
        const SettingsEnum instance = change->GetSettingsInstanceId().GetSettingsEnum();
        switch (change->GetFeatureChangeId().GetFeatureChangeEnum()) {
            case FEAT_CHANGE_VALUE_CHANGED:
                if (instance != SETTINGS_CURRENT) break;
                if (Is(path, kPageOverrides)) UpdateSpecialPagesStateFeature(kPageOverrides, kOneOrMoreExceptions);
                if (Is(path, kInsertSheet)) UpdateSpecialPagesStateFeature(kInsertSheet, kOneOrMoreInserts);
                break;
            // No check of the instance here: ProcessImportedSpecialPages tells default from
            // current settings itself and ignores the rest.
            case FEAT_CHANGE_FEATURE_IMPORTED:
                ProcessImportedSpecialPages(change->GetSettingsInstanceId(), path);
                break;
            case FEAT_CHANGE_SUPPORTED_CHANGED:
                if (instance != SETTINGS_CAPABILITIES) break;
                for (int feature : {kPageOverrides, kInsertSheet, kCoverFront, kCoverBack})
                    if (Is(path, feature)) supportChanges.push_back(feature);
                break;
            default: break;
        }
    }
    if (!supportChanges.empty()) ProcessSupportChanges(supportChanges);
}

// The two support flags make the declaration of each list a one-time step. A repeated notice is
// skipped, so it does not set the defaults back.
void SpecialPagesDataSource::ProcessSupportChanges(const std::vector<int>& features) {
    if (!m_pIntegrators) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesIntegrator();
    const FeatureIdWithContext job;
    std::vector<FeatureId> noted;
    bool insertsNow = false;
    for (int feature : features) {
        if (feature == kPageOverrides) {
            if (m_bExceptionsSupported || !capabilities.IsFeatureSupported(Job({kPageOverrides}), false, false)) continue;
            m_bExceptionsSupported = true;
            noted.push_back(F(kOneOrMoreExceptions));
        } else if (feature == kInsertSheet) {
            if (m_bInsertsSupported || !capabilities.IsFeatureSupported(Job({kInsertSheet}), false, false)) continue;
            m_bInsertsSupported = insertsNow = true;
            noted.push_back(F(kOneOrMoreInserts));
        } else {
            // Reads both covers whichever of them changed. If both are in one bundle this branch
            // runs twice with the same result.
            const bool front = capabilities.IsFeatureSupported(Job({kCoverFront}), false, false);
            const bool back = capabilities.IsFeatureSupported(Job({kCoverBack}), false, false);
            // The value for no cover is on offer in every case, which keeps the default set below
            // valid. With the front cover alone the list has two values, with both covers five.
            std::vector<ValueId> values = {ValueId(kCoverNone)};
            if (front) values.push_back(ValueId(kCoverFrontOnly));
            if (back) values.push_back(ValueId(kCoverBackOnly));
            if (front && back) {
                values.push_back(ValueId(kCoverBothSame));
                values.push_back(ValueId(kCoverBothDifferent));
            }
            capabilities.AddSupportedFeature(job, F(kCoverOptions), true);
            capabilities.SetSupportedValues(Job({kCoverOptions}), values, true);
            m_pIntegrators->GetDefaultSettings().GetOptionFeature(F(kCoverOptions)).SetValue(ValueId(kCoverNone));
        }
    }
    // Cover changes add nothing to noted, so a pass with covers alone ends here.
    if (noted.empty()) return;
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    for (const FeatureId& state : noted) {
        capabilities.AddSupportedFeature(job, state, true);
        // Starts as false; UpdateSpecialPagesStateFeature sets the real state in the current
        // settings.
        defaults.GetBooleanFeature(state).SetValue(false);
    }
    // The positions below belong to inserts and are set up only in the pass in which inserts
    // become supported.
    if (!insertsNow) return;
    const FeatureIdWithContext positions = Job({kInsertSheet, kInsertPagesCol});
    capabilities.AddSupportedFeature(Job({kInsertSheet}), F(kInsertPagesCol), true);
    // One call with the three members: each of them supported, whatever the
    // context declared before.
    capabilities.AddSupportedFeatures(positions, {F(kInsertCount), F(kInsertAfterPageNumber), F(kInsertAfterIndex)},
                                      false);
    int lower = 0, upper = 9999999;
    // The after-index takes over the range of the after-page number: with 0 to 500 there, it gets
    // 0 to 500 too. Both bounds are set again on failure, in case the call has changed them.
    if (!capabilities.GetIntRange(FeatureIdWithContext(positions, F(kInsertAfterPageNumber)), lower, upper)) {
        lower = 0;
        upper = 9999999;
    }
    capabilities.SetIntRange(FeatureIdWithContext(positions, F(kInsertAfterIndex)), lower, upper);
    std::unique_ptr<FeatureIdWithContext> place = defaults.GetAppropriateFeatureForDefaults(positions);
    // Falls back to the plain path when no special place for defaults is named. The default
    // position is one insert after page 1 with index 0.
    ListOfFeaturesRef entry = defaults.GetListOfFeatures(place ? *place : positions);
    entry.GetIntegerFeature(F(kInsertCount)).SetValue(1);
    entry.GetIntegerFeature(F(kInsertAfterPageNumber)).SetValue(1);
    entry.GetIntegerFeature(F(kInsertAfterIndex)).SetValue(0);
}

// Only gathers indexes while looping and deletes once per list, so the indexes still fit the
// settings when they are used.
void SpecialPagesDataSource::LeaveOutItemsWithoutPages(Settings& settings) {
    const FeatureIdWithContext exceptions = Job({kPageOverrides}), inserts = Job({kInsertSheet});
    Settings::ItemIds pageless;
    for (unsigned i = 0, n = settings.GetNumberOfListOfValuesItems(exceptions); i < n; ++i)
        if (!ExceptionItem::HasPages(settings, i)) pageless.push_back(ListOfValuesItemId(i));
    if (!pageless.empty()) settings.DeleteListOfValuesItems(exceptions, pageless);
    // The vector is used again for the inserts; exception indexes left in it would delete
    // unrelated inserts.
    pageless.clear();
    for (unsigned i = 0, n = settings.GetNumberOfListOfValuesItems(inserts); i < n; ++i) {
        const FeatureIdWithContext item = SpecialPageItem::ListItemContext(kInsertSheet, i);
        int value = 0;
        // An insert counts as placed in two forms: with a positions collection, or with after-page
        // number and count directly in the item. In the second form both reads must return 1; one
        // of the two is not enough. The value read is not used.
        const bool placed = settings.IsSpecified(FeatureIdWithContext(item, F(kInsertPagesCol))) ||
                            (settings.GetIntegerValue(FeatureIdWithContext(item, F(kInsertAfterPageNumber)), value) == 1 &&
                             settings.GetIntegerValue(FeatureIdWithContext(item, F(kInsertCount)), value) == 1);
        if (!placed) pageless.push_back(ListOfValuesItemId(i));
    }
    if (!pageless.empty()) settings.DeleteListOfValuesItems(inserts, pageless);
}

// Null stands for data without a stamp, which IsUpgradeNeeded answers with true.
const DriverVersionAttributes* SpecialPagesDataSource::GetImportedStamp(const TranslatorUpgradeServices& upgrade) {
    return upgrade.GetImportedDriverVersionAttributes().Get();
}

// Data of unknown origin is upgraded: no stamp, no version, or one of the two kinds below,
// whatever version that carries.
bool SpecialPagesDataSource::IsUpgradeNeeded(const DriverVersionAttributes* stamp) {
    if (!stamp) return true;
    const int kind = stamp->GetKindOfDriverData();
    if (kind == DriverVersionAttributes::KODD_ANY || kind == DriverVersionAttributes::KODD_ZPIF) return true;
    bool present = false;
    const DriverVersion version = stamp->GetDriverVersion(present);
    if (!present) return true;
    // Checked ahead of the ranges, so data of the running build is left alone even if its number
    // lies below settled.
    if (version == gkoCurrentBuildDriverVersion) return false;
    const DriverVersion oldest(5125, 300, 0, 0), next(5126, 0, 0, 0), settled(5130, 0, 0, 0);
    // Both bounds are exclusive. Exactly 5125.300.0.0 and exactly 5126.0.0.0 miss this gap and,
    // being below 5130, are upgraded; a version between them is not. From 5130.0.0.0 on nothing is
    // upgraded.
    if (oldest < version && version < next) return false;
    return version < settled;
}

void SpecialPagesDataSource::ProcessImportedSpecialPages(const SettingsInstanceId& instance,
                                                         const SettingIdWithContext& setting) {
    const bool exceptions = Is(setting, kPageOverrides);
    // Notices for the covers arrive here too, since they are registered as upgrade observers, and
    // have no list to merge.
    if (!exceptions && !Is(setting, kInsertSheet)) return;
    std::unique_ptr<SpecialPagesServices> services;
    const TranslatorUpgradeServices* upgrade = nullptr;
    // Default settings are reached through the integrators, current settings through the feature
    // services. Either way the version is checked first, so the temporary services are created
    // only when there is work.
    if (instance.GetSettingsEnum() == SETTINGS_DEFAULT) {
        if (!m_pIntegrators) return;
        upgrade = &m_pIntegrators->GetUpgradeServices();
        if (!IsUpgradeNeeded(GetImportedStamp(*upgrade))) return;
        services = m_pIntegrators->GetTemporarySpecialPagesServicesForDefaultSettings(instance);
    } else if (instance.GetSettingsEnum() == SETTINGS_CURRENT) {
        // The cast also gives null when m_pServices is null, so this one test covers services that
        // were not saved yet and services of another type.
        DataModelFeatureServices* model = dynamic_cast<DataModelFeatureServices*>(m_pServices);
        if (!model) return;
        upgrade = &model->GetUpgradeServicesRef();
        if (!IsUpgradeNeeded(GetImportedStamp(*upgrade))) return;
        services = model->GetTemporarySpecialPagesServicesForSpecificSettings(instance);
    } else {
        return;
    }
    // The temporary services belong to this call and are destroyed when it returns, so nothing may
    // keep a pointer into them.
    if (!services) return;
    // Treats only the list named in the notice; the other list is upgraded when its own notice
    // comes.
    if (exceptions)
        services->UpgradeExceptionsInSettingsAndDoNotNotify();
    else
        services->UpgradeInsertsInSettingsAndDoNotNotify();
}
