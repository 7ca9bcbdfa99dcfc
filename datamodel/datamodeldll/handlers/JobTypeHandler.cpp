/*
 * Builds the list of job types from what the capabilities support, then adds two constraint rows
 * that pair the hold time with the delayed-print type. Later work arrives as notification bundles:
 * ProcessNotification sorts the changes by settings instance and by print or fax, then either
 * checks a changed hold time or computes it anew from the private features. Both writers get the
 * settings from JobOf and write inside WithoutValueObservers, which takes the sync observers of
 * the hold times away for that time. JobOf needs the stored reference of the instance; without it
 * the writers do nothing.
 */
#include "datamodel/datamodeldll/handlers/JobTypeHandler.h"

#include <functional>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "platform/system/WinLocale.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

const char16_t* const kHoldTime = u"job-hold-until-time";
const char16_t* const kFax = u"fax-out-col";

// The private features, print then fax; hour, minute, AM/PM.
struct PrivateTime {
    const char16_t* hour;
    const char16_t* minute;
    const char16_t* amPm;
};
const PrivateTime kPrintTime = {u"zdrv-delay-print-hour", u"zdrv-delay-print-minute", u"zdrv-delay-print-am-pm"};
const PrivateTime kFaxTime = {u"lanfax-delay-hour", u"lanfax-delay-minute", u"lanfax-delay-am-pm"};

// The two hold times share one keyword and differ only in their path: {job-hold-until-time} has
// one component, {fax-out-col, job-hold-until-time} has two. ProcessNotification tells them apart
// by that count.
FeatureIdWithContext HoldTime(bool fax) { return fax ? P({kFax, kHoldTime}) : P({kHoldTime}); }
FeatureIdWithContext InJob(bool fax, const char16_t* keyword) { return fax ? P({kFax, keyword}) : P({keyword}); }

bool Supported(ICapabilitiesIntegrator& capabilities, const FeatureIdWithContext& path) {
    return capabilities.IsFeatureSupported(path, true, true);
}

// LOCALE_ITIME reads "1" for the 24-hour clock and "0" for the 12-hour clock. A failed call
// returns 0, so the 12-hour rules then apply.
bool UsesTwentyFourHourClock() {
    WCHAR text[4] = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, text, 4) > 0 && text[0] == u'1';
}

// The fax-side private feature of a change, if any.
bool IsFaxPrivate(const FeatureId& feature) {
    return Is(feature, u"lanfax-send") || Is(feature, kFaxTime.hour) || Is(feature, kFaxTime.minute) ||
           Is(feature, kFaxTime.amPm);
}

// The job type is not in this list although UpgradeHoldTimeFromPrivateFeatures reads it, so a
// change of job type alone does not recompute the print hold time.
bool IsPrintPrivate(const FeatureId& feature) {
    return Is(feature, kPrintTime.hour) || Is(feature, kPrintTime.minute) || Is(feature, kPrintTime.amPm);
}

}  // namespace

JobTypeHandler::~JobTypeHandler() = default;

void JobTypeHandler::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
    SourceDataIntegratorInterfaces& integrators) {
    // Lets JobOf reach the defaults before IntegrateSourceData has run; until one of the two has
    // stored the pointer, work on the defaults is skipped.
    m_pIntegrators = &integrators;
}

void JobTypeHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    m_pObservers = &observerInterfaces;
    RegisterForUpgradeChanges(SETTINGS_DEFAULT, true);
    RegisterForValueChanges(SETTINGS_DEFAULT, true);
}

void JobTypeHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    m_pObservers = &observerInterfaces;
    RegisterForUpgradeChanges(SETTINGS_CURRENT, true);
    RegisterForValueChanges(SETTINGS_CURRENT, true);
    // A second registration for the print hold time, at its own priority. RegisterForValueChanges
    // does not handle it, so it stays in place while WithoutValueObservers has the sync
    // registrations removed.
    m_pObservers->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), HoldTime(false),
                                   FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), PRIORITY_HOLD_TIME);
}

void JobTypeHandler::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& featureServices) {
    m_pServices = &featureServices;
}

void JobTypeHandler::RegisterForUpgradeChanges(SettingsEnum instance, bool add) {
    if (!m_pObservers) return;
    const SettingsInstanceId id(instance);
    // The print features sit at job level and the fax ones inside "fax-out-col". One list serves
    // adding and removing, so a removal names the same paths and priority as the registration it
    // undoes.
    const std::vector<FeatureIdWithContext> paths = {
        P({kPrintTime.hour}),      P({kPrintTime.minute}),   P({kPrintTime.amPm}),   P({kFax, u"lanfax-send"}),
        P({kFax, kFaxTime.hour}), P({kFax, kFaxTime.minute}), P({kFax, kFaxTime.amPm})};
    for (const FeatureIdWithContext& path : paths) {
        if (add)
            m_pObservers->RegisterUpgradeObserver(*this, id, path, OBSERVER_PRIORITY_FEATURE_SYNC);
        else
            m_pObservers->UnregisterUpgradeObserver(*this, id, path, OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

void JobTypeHandler::RegisterForValueChanges(SettingsEnum instance, bool add) {
    if (!m_pObservers) return;
    const SettingsInstanceId id(instance);
    const FeatureChangeId change(FEAT_CHANGE_VALUE_CHANGED);
    // One pass for print and one for fax. The arguments of the removal must stay equal to those of
    // the registration, since WithoutValueObservers relies on the pair to take the observers away
    // and put them back.
    for (bool fax : {false, true}) {
        if (add)
            m_pObservers->RegisterObserver(*this, id, HoldTime(fax), change, OBSERVER_PRIORITY_FEATURE_SYNC);
        else
            m_pObservers->UnregisterObserver(*this, id, HoldTime(fax), change, OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

void JobTypeHandler::AddJobType(ICapabilitiesIntegrator& capabilities) {
    const FeatureIdWithContext job;
    const FeatureId jobType = F(u"zdrv-job-type");
    capabilities.AddSupportedFeature(job, jobType, true);
    const auto type = [](const char16_t* keyword) { return V(u"zdrv-job-type", keyword); };
    // Needs no capability, so the list is never empty and the default value set at the end is in
    // it.
    std::vector<ValueId> types = {type(u"normal-print")};
    if (Supported(capabilities, P({u"job-password"}))) types.push_back(type(u"secure-print"));
    if (Supported(capabilities, P({u"proof-print"}))) types.push_back(type(u"proof-print"));
    if (Supported(capabilities, P({kHoldTime}))) types.push_back(type(u"delayed-print"));
    if (Supported(capabilities, P({kFax}))) types.push_back(type(u"fax"));
    // At most one saving type is offered, chosen by the most specific feature present: a mailbox
    // number gives "save", a plain save location "saved-print", and neither of them
    // "personal-saved-print".
    if (Supported(capabilities, P({u"job-save-disposition"}))) {
        if (Supported(capabilities, P({u"job-save-disposition", u"save-info", u"save-location-mailbox-number"})))
            types.push_back(type(u"save"));
        else if (Supported(capabilities, P({u"job-save-disposition", u"save-info", u"save-location"})))
            types.push_back(type(u"saved-print"));
        else
            types.push_back(type(u"personal-saved-print"));
    }
    // Support for the feature alone is not enough here; its values decide. A printer that lists
    // both "personal-release" and "indefinite" gets "personal-print" only, because the first match
    // ends the choice.
    if (Supported(capabilities, P({u"job-hold-until"}))) {
        std::vector<ValueId> hold;
        capabilities.GetSupportedValues(P({u"job-hold-until"}), hold);
        const auto holds = [&hold](const char16_t* keyword) {
            const ValueId wanted = V(u"job-hold-until", keyword);
            for (const ValueId& v : hold)
                if (v == wanted) return true;
            return false;
        };
        if (holds(u"personal-release"))
            types.push_back(type(u"personal-print"));
        else if (holds(u"indefinite"))
            types.push_back(type(u"hold-job"));
    }
    if (Supported(capabilities, P({u"job-print-with-saved-jobs"}))) types.push_back(type(u"print-with"));
    if (Supported(capabilities, P({u"form-save"}))) types.push_back(type(u"create-background-form"));
    capabilities.SetSupportedValues(P({u"zdrv-job-type"}), types, false);
    // Goes through the stored pointer, so IntegrateSourceData must set m_pIntegrators before it
    // calls this method.
    m_pIntegrators->GetDefaultSettings().GetOptionFeature(jobType).SetValue(type(u"normal-print"));
}

void JobTypeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    m_pIntegrators = &integrators;
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    AddJobType(capabilities);
    // The same path that selects the "save" type above also brings in the secure choice, which is
    // on by default.
    if (Supported(capabilities, P({u"job-save-disposition", u"save-info", u"save-location-mailbox-number"}))) {
        capabilities.AddSupportedFeature(FeatureIdWithContext(), F(u"zdrv-secure-saved-job"), true);
        integrators.GetDefaultSettings().GetBooleanFeature(F(u"zdrv-secure-saved-job")).SetValue(true);
    }
    using MO = ConstraintMkIIOptions;
    const ConstrainableFeature holdTime(F(kHoldTime));
    const ConstrainableFeature jobType(F(u"zdrv-job-type"));
    const ValueId delayed = V(u"zdrv-job-type", u"delayed-print");
    IConstraintsIntegratorMkII& rows = integrators.GetConstraintsIntegrator();
    // Two rows with opposite comparisons. EQUAL_TO pairs an unspecified hold time with a job type
    // that is not delayed-print; NOT_EQUAL_TO pairs a specified hold time with delayed-print.
    // Together they cover both states of the hold time.
    for (tagComparisonEnum cmp : {EQUAL_TO, NOT_EQUAL_TO}) {
        const tagComparisonEnum target = cmp == EQUAL_TO ? NOT_EQUAL_TO : EQUAL_TO;
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(
            Condition(holdTime, cmp, Unspecified()), Condition(jobType, target, delayed), MO(MO::DBE_DISABLE_NOTHING)));
        rows.AddConstraintDefinition(row);
    }
}

std::unique_ptr<ListOfFeaturesRef> JobTypeHandler::JobOf(SettingsEnum instance) {
    if (instance == SETTINGS_CURRENT) {
        if (!m_pServices) return nullptr;
        return std::unique_ptr<ListOfFeaturesRef>(new ListOfFeaturesRef(m_pServices->GetFeatures()));
    }
    if (!m_pIntegrators) return nullptr;
    return std::unique_ptr<ListOfFeaturesRef>(new ListOfFeaturesRef(m_pIntegrators->GetDefaultSettings()));
}

void JobTypeHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    // Other kinds of notification are ignored; the pointer form of dynamic_cast gives null instead
    // of throwing.
    if (!bundle) return;
    // [current?][print private, fax private, print hold, fax hold]
    bool marks[2][4] = {};
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change || change->GetSettingIdWithContext().GetSettingIdType() != AttributeId::AIDE_FEATURE) continue;
        const FeatureIdWithContext path = FeaturePathOf(change->GetSettingIdWithContext());
        if (path.IsFeatJob()) continue;
        // Row 1 is the current settings; whatever is not current counts as the defaults. The
        // registrations name just these two instances.
        bool* mark = marks[change->GetSettingsInstanceId().GetSettingsEnum() == SETTINGS_CURRENT ? 1 : 0];
        const FeatureId& feature = path.GetFeatureId();
        if (IsPrintPrivate(feature))
            mark[0] = true;
        else if (IsFaxPrivate(feature))
            mark[1] = true;
        else if (Is(feature, kHoldTime))
            mark[path.GetNumberOfComponents() == 1 ? 2 : 3] = true;
    }
    bool* current = marks[1];
    bool* defaults = marks[0];
    // A bundle can hold many changes, but each mark leads to one call at most. Hold times that
    // changed themselves are handled first, and they win over the private features: if the hour
    // and the print hold time change together in the current settings, current[0] and current[2]
    // are both set, and only ValidateHoldTime runs.
    if (current[2]) ValidateHoldTime(SETTINGS_CURRENT, false);
    if (current[3]) ValidateHoldTime(SETTINGS_CURRENT, true);
    if (defaults[2]) ValidateHoldTime(SETTINGS_DEFAULT, false);
    if (defaults[3]) ValidateHoldTime(SETTINGS_DEFAULT, true);
    if (current[0] && !current[2]) UpgradeHoldTimeFromPrivateFeatures(SETTINGS_CURRENT, false);
    if (current[1] && !current[3]) UpgradeHoldTimeFromPrivateFeatures(SETTINGS_CURRENT, true);
    if (defaults[0] && !defaults[2]) UpgradeHoldTimeFromPrivateFeatures(SETTINGS_DEFAULT, false);
    if (defaults[1] && !defaults[3]) UpgradeHoldTimeFromPrivateFeatures(SETTINGS_DEFAULT, true);
}

void JobTypeHandler::WithoutValueObservers(SettingsEnum instance, const std::function<void()>& write) {
    const bool current = instance == SETTINGS_CURRENT;
    // m_pServices must be set for the current settings. Callers make sure of it by returning early
    // when JobOf gives null.
    if (current) m_pServices->BeginMassSet();
    RegisterForValueChanges(instance, false);
    try {
        write();
    } catch (...) {
        // The observers and the mass set must be restored when write throws too, or the handler
        // would stop hearing hold-time changes and the mass set would stay open. Both ways out put
        // the observers back before EndMassSet.
        RegisterForValueChanges(instance, true);
        if (current) m_pServices->EndMassSet();
        throw;
    }
    RegisterForValueChanges(instance, true);
    if (current) m_pServices->EndMassSet();
}

void JobTypeHandler::ValidateHoldTime(SettingsEnum instance, bool fax) {
    std::unique_ptr<ListOfFeaturesRef> job = JobOf(instance);
    if (!job) return;
    WithoutValueObservers(instance, [&] {
        DateTimeFeatureRef hold = job->GetDateTimeFeature(HoldTime(fax));
        UtcTime time;
        // An unreadable hold time is left alone, and the value is written back only when the
        // adjustment returns true.
        if (hold.GetValue(time) && time.EnsureTimeIsWithinOneDayAfterCurrentTime()) hold.SetValue(time);
    });
}

bool JobTypeHandler::HoldTimeFromPrivateValues(const CZString& hourText, const CZString& minuteText, bool pm,
                                               UtcTime& time) {
    long hour = Number(hourText).GetLongValue(0.499999);
    const long minute = Number(minuteText).GetLongValue(0.499999);
    // With the 24-hour clock pm has no effect. With the 12-hour clock "5" and PM give 17, "12" and
    // AM give 0, "12" and PM stay 12, and "15" and PM stay 15.
    if (!UsesTwentyFourHourClock()) {
        if (pm && hour < 12) hour += 12;
        if (!pm && hour == 12) hour = 0;
    }
    // Out-of-day values would roll into another hour or day.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    // Only the hour and minute are replaced; the date is today's in the local zone. At 15:00, the
    // texts "9" and "30" without PM give 09:30 today, which has passed, so the later adjustment
    // moves it to 09:30 tomorrow.
    UtcTime now;
    tm fields = now.GetTimeInCurrentTimeZone();
    fields.tm_hour = static_cast<int>(hour);
    fields.tm_min = static_cast<int>(minute);
    fields.tm_sec = 0;
    UtcTime result;
    if (!result.SetWithTmStructInCurrentTimeZone(fields)) return false;
    result.EnsureTimeIsWithinOneDayAfterCurrentTime();
    time = result;
    return true;
}

void JobTypeHandler::UpgradeHoldTimeFromPrivateFeatures(SettingsEnum instance, bool fax) {
    std::unique_ptr<ListOfFeaturesRef> job = JobOf(instance);
    if (!job) return;
    const PrivateTime& names = fax ? kFaxTime : kPrintTime;
    WithoutValueObservers(instance, [&] {
        DateTimeFeatureRef hold = job->GetDateTimeFeature(HoldTime(fax));
        CZString hour, minute;
        job->GetStringFeature(InJob(fax, names.hour)).GetValue(hour);
        job->GetStringFeature(InJob(fax, names.minute)).GetValue(minute);
        ValueId amPm;
        // A missing AM/PM choice counts as AM.
        const bool pm = job->GetOptionFeature(InJob(fax, names.amPm)).GetValue(amPm, FeatureRef::UFAE_NO_ASSERT) &&
                        amPm == V(names.amPm, u"PM");
        UtcTime time;
        // When the texts give no valid time, the hold time keeps the value it had; the check of
        // the job kind below still runs.
        if (HoldTimeFromPrivateValues(hour, minute, pm, time)) hold.SetValue(time);
        ValueId kind;
        const bool hasKind =
            fax ? job->GetOptionFeature(P({kFax, u"lanfax-send"})).GetValue(kind, FeatureRef::UFAE_NO_ASSERT)
                : job->GetOptionFeature(P({u"zdrv-job-type"})).GetValue(kind, FeatureRef::UFAE_NO_ASSERT);
        // A missing job kind is treated differently on the two sides: the fax hold time becomes
        // unspecified, while the print hold time stays as it is.
        const bool unspecify = fax ? (!hasKind || kind != V(u"lanfax-send", u"lanfax-send-at"))
                                   : (hasKind && kind != V(u"zdrv-job-type", u"delayed-print"));
        // Must follow the write above, which may just have given the hold time a value that this
        // job kind should not carry.
        if (unspecify && hold.IsSpecified()) hold.SetIsSpecified(false);
    });
}
