/*
 * Keeps a hold time and its editable parts in step, once for the job and once inside the fax
 * collection. The handler first watches the capabilities for the two hold times and declares a
 * level's parts, values and defaults when support for its hold time changes. Later registration
 * calls move it to the current settings: first to the hold times, then to the parts of the levels
 * declared by then. From there ProcessNotification collects marks through onFeatureChange and
 * afterwards runs the rules that copy time to parts or parts to time. The support flags link the
 * two phases, so declaring has to come before the parts are watched.
 */
#include "uicomponent/handlers/UIDelayHandler.h"
#include <cstdio>
#include <ctime>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "platform/system/WinLocale.h"
#include "utilities/utilitiesdll/time/UtcTime.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace delay {
// The first four number features, the last four option values. IntegrateSourceData binds them to
// their names, and the paths and comparisons below use the numbers.
constexpr int kHour = 2324;
constexpr int kMinute = 2325;
constexpr int kAmPm = 2326;
constexpr int kFaxSend = 2327;
constexpr int kAm = 20318;
constexpr int kPm = 20319;
constexpr int kSendNow = 20320;
constexpr int kSendAt = 20321;

FeatureIdWithContext FaxLevel() { return UIRuleHandler::atJob(FeatureIds::kFaxOutCol); }
// Same feature number as the job's hold time. Only the path tells the two apart, which is why
// onFeatureChange compares whole paths.
FeatureIdWithContext FaxTime() { return UIRuleHandler::inside(FaxLevel(), FeatureIds::kJobHoldUntilTime); }

// The feature at the level (the job level is the empty path).
FeatureIdWithContext AtLevel(const FeatureIdWithContext& level, int number) {
    return UIRuleHandler::inside(level, number);
}

// Asked anew for each conversion and not cached, so a conversion uses the clock setting valid at
// that moment.
bool TwentyFourHourClock() {
    WCHAR text[8] = {};
    // LOCALE_ITIME yields "1" for a 24-hour clock and "0" for a 12-hour one. A failed call counts
    // as the 12-hour clock.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, text, 8) <= 0) return false;
    return text[0] == u'1' && text[1] == 0;
}

// A typed part: a whole number (digits only) from 0 to highest; -1 otherwise.
int DelayPart(const CZString& text, int highest) {
    const std::vector<char> bytes = text.GetAsMultiByte();
    int value = 0;
    int digits = 0;
    for (char c : bytes) {
        if (c == 0) break;
        // The digit count is tested before the value grows: a fifth digit ends the parse, so value
        // never passes 9999 and cannot overflow. Leading zeros count as digits, so "07" gives 7
        // but "00007" gives -1.
        if (c < '0' || c > '9' || ++digits > 4) return -1;
        value = value * 10 + (c - '0');
    }
    // Without the digit test an empty text would pass as 0, a valid hour and minute.
    if (digits == 0 || value > highest) return -1;
    return value;
}

// Pads with a zero, so 5 becomes "05"; DelayPart reads that back as 5.
CZString TwoDigits(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return CZString(text);
}
}  // namespace delay
}  // namespace

using namespace delay;

UIDelayHandler::~UIDelayHandler() = default;

void UIDelayHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    // The two levels are watched separately, because a device may support one hold time without
    // the other.
    for (const FeatureIdWithContext& time : {atJob(FeatureIds::kJobHoldUntilTime), FaxTime()})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, time,
                                            FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                            OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIDelayHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    UIRuleHandler::IntegrateSourceData(integrators);
    // Hour and minute are strings, so they can hold whatever was typed, leading zeros included.
    // DelayPart judges the text only when a time is built from it.
    declarePrivateFeature(u"zdrv-priv-ui-delay-hour", kHour, AttributeValue::AVTE_STRING,
                          DDSE_DRIVER_DEFAULTS_IGNORES);
    declarePrivateFeature(u"zdrv-priv-ui-delay-minute", kMinute, AttributeValue::AVTE_STRING,
                          DDSE_DRIVER_DEFAULTS_IGNORES);
    const FeatureId amPm = declarePrivateFeature(u"zdrv-priv-ui-delay-am-pm", kAmPm, AttributeValue::AVTE_OPTION,
                                                 DDSE_DRIVER_DEFAULTS_IGNORES);
    const FeatureId faxSend = declarePrivateFeature(u"zdrv-priv-ui-fax-send", kFaxSend, AttributeValue::AVTE_OPTION,
                                                    DDSE_DRIVER_DEFAULTS_IGNORES);
    // Values are declared under the ids returned for their features, so the feature declarations
    // have to stand above these lines.
    declarePrivateValue(amPm, u"zdrv-priv-ui-am", kAm);
    declarePrivateValue(amPm, u"zdrv-priv-ui-pm", kPm);
    declarePrivateValue(faxSend, u"zdrv-priv-ui-fax-send-now", kSendNow);
    declarePrivateValue(faxSend, u"zdrv-priv-ui-fax-send-at", kSendAt);

    // The fax send choice follows whether a fax hold time is given. The "or"
    // is the vocabulary's operator|, used as these rows are written.
    const ConstrainableFeature fax{feature(FeatureIds::kFaxOutCol)};
    const ConstrainableFeature faxTime(FaxTime());
    const ConstrainableFeature send(inside(FaxLevel(), kFaxSend));
    const ConstraintMkIIOptions options(ConstraintMkIIOptions::DBE_DISABLE_NOTHING);
    // The order inside a row counts: element 0 and element 1 become the first and second argument
    // of the constraint definition built below.
    const Condition rows[][2] = {
        {Condition(fax, NOT_EQUAL_TO, ValueId()) | Condition(faxTime, NOT_EQUAL_TO, ValueId()),
         Condition(send, EQUAL_TO, value(kSendAt))},
        {Condition(fax, NOT_EQUAL_TO, ValueId()) | Condition(faxTime, EQUAL_TO, ValueId()),
         Condition(send, EQUAL_TO, value(kSendNow))},
    };
    for (const auto& row : rows) {
        ConstraintMkIIDefinitionSharedPtr definition(new ConstraintMkIIDefinition(row[0], row[1], options));
        integrators.GetConstraintsIntegrator().AddConstraintDefinition(definition);
    }
}

// Moves both hold times from the declaring phase to the editing phase: support changes are no
// longer watched, value changes are.
void UIDelayHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (const FeatureIdWithContext& time : {atJob(FeatureIds::kJobHoldUntilTime), FaxTime()}) {
        // Instance, path, change and priority repeat those of
        // RegisterForIntegrateSourceDataChanges, so a change there has to be made here too.
        observerInterfaces.UnregisterObserver(*this, SETTINGS_CAPABILITIES, time,
                                              FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                              OBSERVER_PRIORITY_FEATURE_SYNC);
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, time, FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                            OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

// Settles what stays watched, going by the support flags. A level that was declared gets observers
// on its parts in addition to the one on its hold time; a level that was not declared loses its
// hold time observer.
void UIDelayHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    // The send choice is listed for the fax level alone, as declareFaxDelay is the one place that
    // adds it.
    const struct {
        bool supported;
        FeatureIdWithContext level;
        std::vector<int> parts;
    } levels[] = {
        {m_jobDelaySupported, FeatureIdWithContext(), {kHour, kMinute, kAmPm}},
        {m_faxDelaySupported, FaxLevel(), {kHour, kMinute, kAmPm, kFaxSend}},
    };
    for (const auto& level : levels) {
        if (level.supported) {
            for (int part : level.parts)
                observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, AtLevel(level.level, part),
                                                    FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                                    OBSERVER_PRIORITY_FEATURE_SYNC);
        } else {
            observerInterfaces.UnregisterObserver(
                *this, SETTINGS_CURRENT, AtLevel(level.level, FeatureIds::kJobHoldUntilTime),
                FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
        }
    }
}

// The whole bundle is read first; then at most one rule runs per level.
void UIDelayHandler::ProcessNotification(const INotification& notification, unsigned priority) {
    // Marks start empty for each bundle, and the base class call then sets them by way of
    // onFeatureChange. Several changed parts in one bundle therefore end in a single conversion.
    m_jobTimeChanged = m_jobPartsChanged = m_faxTimeChanged = m_faxPartsChanged = false;
    UIRuleHandler::ProcessNotification(notification, priority);
    // The marks are copied and cleared before a rule writes anything, so the choices below hold
    // even if those writes lead back into this method.
    const bool jobTime = m_jobTimeChanged, jobParts = m_jobPartsChanged;
    const bool faxTime = m_faxTimeChanged, faxParts = m_faxPartsChanged;
    m_jobTimeChanged = m_jobPartsChanged = m_faxTimeChanged = m_faxPartsChanged = false;
    if (!m_pFeatureServices) return;
    // The time wins over the parts: when a bundle changed both, the parts are rebuilt from the
    // time and the changed parts are not stored. The fax level follows the same order.
    if (jobTime)
        timeToParts(FeatureIdWithContext());
    else if (jobParts)
        partsToTimeInMassSet(FeatureIdWithContext());
    if (faxTime)
        showFaxTime();
    else if (faxParts)
        storeFaxTime();
}

// Current-settings changes only leave marks here; no conversion runs until the whole bundle was
// seen. Support changes are handled at once, since declaring a level does not depend on the rest
// of the bundle.
void UIDelayHandler::onFeatureChange(int instance, int change, int featureNumber,
                                     const FeatureIdWithContext& setting) {
    if (instance == SETTINGS_CAPABILITIES) {
        if (change != FEAT_CHANGE_SUPPORTED_CHANGED || !m_pIntegrators) return;
        if (setting == atJob(FeatureIds::kJobHoldUntilTime))
            declareJobDelay();
        else if (setting == FaxTime())
            declareFaxDelay();
        return;
    }
    if (instance != SETTINGS_CURRENT) return;
    if (featureNumber == FeatureIds::kJobHoldUntilTime) {
        // One number serves both levels, so the path decides which mark is set. A path that
        // matches neither sets none.
        if (setting == atJob(FeatureIds::kJobHoldUntilTime)) m_jobTimeChanged = true;
        if (setting == FaxTime()) m_faxTimeChanged = true;
    } else if (featureNumber == kHour || featureNumber == kMinute || featureNumber == kAmPm) {
        if (setting == atJob(featureNumber)) m_jobPartsChanged = true;
        if (setting == inside(FaxLevel(), featureNumber)) m_faxPartsChanged = true;
    } else if (featureNumber == kFaxSend) {
        // No path comparison is needed, because the send choice is declared inside the fax
        // collection only.
        m_faxPartsChanged = true;
    }
}

// Relies on the null check of m_pIntegrators in onFeatureChange, as declareFaxDelay does.
void UIDelayHandler::declareJobDelay() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const std::vector<FeatureId> parts{feature(kHour), feature(kMinute), feature(kAmPm)};
    capabilities.AddSupportedFeatures(FeatureIdWithContext(), parts, true);
    capabilities.SetRequiredFeatures(FeatureIdWithContext(), parts, true);
    capabilities.SetSupportedValues(atJob(kAmPm), {value(kAm), value(kPm)}, false);
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    // These defaults make up a full set of parts. On the 12-hour clock partsToTime turns "12",
    // "00" and am into 00:00, midnight.
    defaults.GetStringFeature(feature(kHour)).SetValue(CZString(u"12"));
    defaults.GetStringFeature(feature(kMinute)).SetValue(CZString(u"00"));
    defaults.GetOptionFeature(feature(kAmPm)).SetValue(value(kAm));
    // Read by UnregisterForCurrentSettingsChanges, which watches the job's parts only if this is
    // set.
    m_jobDelaySupported = true;
}

// Differs from the job level in two ways: the send choice is added, and the parts are not made
// required.
void UIDelayHandler::declareFaxDelay() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    capabilities.AddSupportedFeatures(FaxLevel(),
                                      {feature(kHour), feature(kMinute), feature(kAmPm), feature(kFaxSend)}, true);
    capabilities.SetSupportedValues(inside(FaxLevel(), kAmPm), {value(kAm), value(kPm)}, false);
    capabilities.SetSupportedValues(inside(FaxLevel(), kFaxSend), {value(kSendNow), value(kSendAt)}, false);
    // The defaults go into the nested list of the fax collection, so the parts are named there
    // without a path. Sending now is the starting choice, matching a hold time that is not given.
    ListOfFeaturesRef fax = m_pIntegrators->GetDefaultSettings().GetListOfFeatures(feature(FeatureIds::kFaxOutCol));
    fax.GetOptionFeature(feature(kFaxSend)).SetValue(value(kSendNow));
    fax.GetStringFeature(feature(kHour)).SetValue(CZString(u"12"));
    fax.GetStringFeature(feature(kMinute)).SetValue(CZString(u"00"));
    fax.GetOptionFeature(feature(kAmPm)).SetValue(value(kAm));
    m_faxDelaySupported = true;
}

// Wraps the conversion in a mass set of its own. storeFaxTime already has one open and calls
// partsToTime directly.
void UIDelayHandler::partsToTimeInMassSet(const FeatureIdWithContext& level) {
    MassSetScope massSet(*m_pFeatureServices);
    partsToTime(level);
    massSet.End();
}

// Derives the send choice from the hold time: a time that can be read means send-at, with the
// parts filled in as well; no time means send-now, with the parts left as they were.
void UIDelayHandler::showFaxTime() {
    if (timeToParts(FaxLevel())) {
        m_pFeatureServices->GetOptionFeature(inside(FaxLevel(), kFaxSend)).SetValue(value(kSendAt));
        return;
    }
    ListOfFeaturesRef fax = m_pFeatureServices->GetListOfFeatures(FaxLevel());
    // Has to be asked before the send choice is written, because the answer decides whether the
    // collection must be put back to unspecified afterwards.
    if (fax.IsSpecified()) {
        m_pFeatureServices->GetOptionFeature(inside(FaxLevel(), kFaxSend)).SetValue(value(kSendNow));
        return;
    }
    // The collection was unspecified and has to remain so after the choice inside it is written.
    // The mass set holds the write and the reset together, and the reset comes last.
    MassSetScope massSet(*m_pFeatureServices);
    m_pFeatureServices->GetOptionFeature(inside(FaxLevel(), kFaxSend)).SetValue(value(kSendNow));
    fax.SetIsSpecified(false);
    massSet.End();
}

// The counterpart of showFaxTime: the send choice decides whether the parts count at all.
void UIDelayHandler::storeFaxTime() {
    MassSetScope massSet(*m_pFeatureServices);
    // Anything but send-at, an unspecified choice included, removes the hold time. The parts keep
    // their values, so a later switch to send-at can use them again.
    if (m_pFeatureServices->GetOptionFeature(inside(FaxLevel(), kFaxSend)).GetValue().GetValueEnum() != kSendAt)
        m_pFeatureServices->GetDateTimeFeature(FaxTime()).SetIsSpecified(false);
    else
        partsToTime(FaxLevel());
    massSet.End();
}

// Returns false and writes nothing if the level has no hold time; showFaxTime takes that as the
// sign to show send-now.
bool UIDelayHandler::timeToParts(const FeatureIdWithContext& level) {
    UtcTime time;
    if (!m_pFeatureServices->GetDateTimeFeature(AtLevel(level, FeatureIds::kJobHoldUntilTime)).GetValue(time))
        return false;
    const tm local = time.GetTimeInCurrentTimeZone();
    const int hour = local.tm_hour;
    int shown = hour;
    if (!TwentyFourHourClock()) {
        // The remainder maps 15 to 3, while 0 and 12 both give 0 and are shown as 12. So 15:05
        // becomes "03" and "05" with pm, and 00:30 becomes "12" and "30" with am.
        shown = hour % 12;
        if (shown == 0) shown = 12;
    }
    m_pFeatureServices->GetStringFeature(AtLevel(level, kHour)).SetValue(TwoDigits(shown));
    m_pFeatureServices->GetStringFeature(AtLevel(level, kMinute)).SetValue(TwoDigits(local.tm_min));
    // Taken from the unconverted hour and written on the 24-hour clock too, since partsToTime
    // accepts no set of parts without am or pm.
    m_pFeatureServices->GetOptionFeature(AtLevel(level, kAmPm)).SetValue(value(hour < 12 ? kAm : kPm));
    return true;
}

// Ends in one of two ways: the hold time gets a value, or it becomes unspecified. An old time
// never survives parts that cannot be read.
void UIDelayHandler::partsToTime(const FeatureIdWithContext& level) {
    DateTimeFeatureRef target = m_pFeatureServices->GetDateTimeFeature(AtLevel(level, FeatureIds::kJobHoldUntilTime));
    CZString hourText, minuteText;
    ValueId amPm;
    // Any part without a value makes the set incomplete. The checks stop at the first one missing,
    // so the texts are parsed below only if complete is true.
    const bool complete =
        m_pFeatureServices->GetStringFeature(AtLevel(level, kHour)).GetValue(hourText) &&
        m_pFeatureServices->GetStringFeature(AtLevel(level, kMinute)).GetValue(minuteText) &&
        m_pFeatureServices->GetOptionFeature(AtLevel(level, kAmPm)).GetValue(amPm, FeatureRef::UFAE_NO_ASSERT) &&
        amPm.GetValueEnum() != ValueIds::kAny_Unspecified;
    const bool twentyFour = TwentyFourHourClock();
    // The hour part holds the 24-hour form on either clock (the delay-print
    // boxes store a PM hour with 12 added).
    int hour = complete ? DelayPart(hourText, 23) : -1;
    const int minute = complete ? DelayPart(minuteText, 59) : -1;
    if (hour < 0 || minute < 0) {
        target.SetIsSpecified(false);
        return;
    }
    if (!twentyFour) {
        // On the 12-hour clock both hour forms are accepted: "03" pm gives 15, while "15" pm and
        // "12" pm stay as they are.
        if (amPm.GetValueEnum() == kPm && hour < 12) hour += 12;
        if (hour >= 24) hour = 0;
        // Turns 12 am into 0, and brings an hour of the afternoon back to the morning when am is
        // chosen: "15" am gives 3.
        if (amPm.GetValueEnum() == kAm && hour >= 12) hour -= 12;
    }
    UtcTime time;
    // The current time supplies the date; only hour, minute and second are replaced, in local
    // time, because that is how the parts were typed.
    time.SetToCurrentTime();
    tm local = time.GetTimeInCurrentTimeZone();
    local.tm_sec = 0;
    local.tm_hour = hour;
    local.tm_min = minute;
    time.SetWithTmStructInCurrentTimeZone(local);
    // The time built so far lies on today's date and may have passed. At 22:00, the parts for
    // 06:30 first give this morning and have to end up as tomorrow's 06:30, so this step follows
    // the replacement and precedes the store.
    time.EnsureTimeIsWithinOneDayAfterCurrentTime();
    target.SetValue(time);
}
