/*
 * Publishes the job features that restriction rows test and writes the link for user restrictions
 * into the current settings. IntegrateSourceData must run before GetCurrentApplication can look up
 * a name, and UpdateCurrentSettings before a link can be written. Both keep plain pointers to the
 * objects they are given, which must stay valid for as long as this source uses them. Afterwards,
 * a change of the user switch makes ProcessNotification check the link again.
 */
#include "datamodel/cbrs/CbrDataSource.h"

#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "environment/Application.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {

FeatureId F(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
FeatureIdWithContext JobPath(int n) { return FeatureIdWithContext(F(n)); }
}  // namespace

CbrDataSource::~CbrDataSource() = default;

void CbrDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observers) {
    m_observers = &observers;
}

void CbrDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    m_integrators = &integrators;
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    const FeatureIdWithContext job;
    capabilities.AddSupportedFeatures(
        job, {F(FeatureIds::kOperations), F(FeatureIds::kZdrvCbrUserRestricted), F(FeatureIds::kZdrvCbrTimeRestricted)},
        true);
    capabilities.AddRequiredFeature(job, F(FeatureIds::kZdrvCbrUserRestricted), true);
    capabilities.AddRequiredFeature(job, F(FeatureIds::kZdrvCbrTimeRestricted), true);
    capabilities.SetSupportedValues(JobPath(FeatureIds::kOperations), {ValueId(ValueIds::kOperationId_2)}, true);
    SetFlags(integrators.GetDefaultSettings());
}

// Used for the default settings and for the current settings, so both carry the same values.
// CbrContext builds its user and time conditions as a comparison of these switches with true; a
// false here would keep those conditions from holding.
void CbrDataSource::SetFlags(ListOfFeaturesRef job) {
    job.GetOptionFeature(F(FeatureIds::kOperations)).SetValue(ValueId(ValueIds::kOperationId_2), true, false);
    job.GetBooleanFeature(F(FeatureIds::kZdrvCbrUserRestricted)).SetValue(true);
    job.GetBooleanFeature(F(FeatureIds::kZdrvCbrTimeRestricted)).SetValue(true);
}

void CbrDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) {
    m_observers = &observers;
    // The instance and the feature named here are the ones ProcessNotification checks, so a change
    // to one place needs the same change in the other.
    observers.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), JobPath(FeatureIds::kZdrvCbrUserRestricted),
                               FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), 26017);
}

void CbrDataSource::UpdateCurrentSettings(FeatureServices& services) {
    m_services = &services;
    SetFlags(services.GetFeatures());
}

void CbrDataSource::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    // Notifications that are not bundles are ignored.
    if (!bundle) return;
    const FeatureIdWithContext flag = JobPath(FeatureIds::kZdrvCbrUserRestricted);
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        // GetNext moves the iterator on, so it must be called exactly once per pass. Entries of
        // another type give a null change and are skipped.
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change && change->GetSettingsInstanceId() == SettingsInstanceId(SETTINGS_CURRENT) &&
            change->GetSettingIdWithContext().IsEqual(flag) && m_services)
            WriteLink();
    }
}

ValueId CbrDataSource::GetCurrentApplication() {
    if (!m_integrators) return ValueId(ValueIds::kApplications_UnknownApplication);
    const CZString name = Application().GetCallingApplicationFilenameWithoutExtensionOrSpaces();
    // The file name is looked up among the values of the feature that CbrContext uses for its
    // application conditions.
    return m_integrators->GetCapabilitiesIntegrator().GetValueIdForStringValue(F(FeatureIds::kCreatorNamePdl), name);
}

void CbrDataSource::SetUserRestrictionsWebLink(const CZString& link, bool specified) {
    m_link = link;
    m_linkSpecified = specified;
    // Before UpdateCurrentSettings there is nowhere to write, so the link is only stored; a later
    // notification about the user switch can then write it.
    if (m_services) WriteLink();
}

void CbrDataSource::WriteLink() {
    // Only what differs is written, so an unchanged link raises no change.
    StringFeatureRef ref = m_services->GetStringFeature(JobPath(FeatureIds::kWebLinkUserRestrictions));
    CZString current;
    ref.GetValue(current);
    if (current != m_link) ref.SetValue(m_link);
    // Read after the value has been written, so if SetValue altered the specified state, it is
    // brought back to m_linkSpecified.
    if (ref.IsSpecified() != m_linkSpecified) ref.SetIsSpecified(m_linkSpecified);
}
