/*
 * Reacts to changes in the capabilities and the default settings by adding constraint rows for the
 * ticket feature and choosing its default. Two facts arrive in either order: whether the ticket is
 * supported at job level, and which features its list holds. Each handler records its fact in the
 * flags, and rows are made once both are there. The integrators must have been supplied through
 * IntegrateSourceData first; until then notifications are ignored.
 */
#include "datamodel/translators/PrintZpifDataSource.h"

#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

const char16_t* const kPrintZpif = u"zdrv-print-zpif";

struct Registration {
    SettingsEnum instance;
    const char16_t* setting;  // null: the job collection
    FeatureChangeEnum change;
};

// The order counts: SetPrintZpifDefaultValue picks the default-value entry by its index, 2. A new
// entry must not move it.
const Registration kRegistrations[] = {
    {SETTINGS_CAPABILITIES, nullptr, FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED},
    {SETTINGS_CAPABILITIES, kPrintZpif, FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED},
    {SETTINGS_DEFAULT, kPrintZpif, FEAT_CHANGE_VALUE_CHANGED},
};

// Registering and unregistering both build the path here, so the two calls name the same setting.
FeatureIdWithContext PathOf(const Registration& r) {
    return r.setting ? P({r.setting}) : FeatureIdWithContext(FeatureId(FEATURE_JOB_LEVEL));
}

}  // namespace

PrintZpifDataSource::~PrintZpifDataSource() = default;

// Takes an int so that a number outside the enumeration can be shown as well: the values start at
// 1, so 0 gives "UNKNOWN!".
const char16_t* PrintZpifDataSource::GetDumpDisplayString(int value) {
    switch (value) {
        case PZVE_UNSPECIFIED: return u"PZVE_UNSPECIFIED";
        case PZVE_TRUE: return u"PZVE_TRUE";
        case PZVE_FALSE: return u"PZVE_FALSE";
        default: return u"UNKNOWN!";
    }
}

void PrintZpifDataSource::Register(DataModelObserverInterfaces& observers, bool add) {
    for (const Registration& r : kRegistrations) {
        if (add)
            observers.RegisterObserver(*this, SettingsInstanceId(r.instance), PathOf(r), FeatureChangeId(r.change),
                                       PRIORITY);
        else
            observers.UnregisterObserver(*this, SettingsInstanceId(r.instance), PathOf(r), FeatureChangeId(r.change),
                                         PRIORITY);
    }
}

void PrintZpifDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    // Kept so that SetPrintZpifDefaultValue can lift and renew one registration later.
    m_pObservers = &observerInterfaces;
    Register(observerInterfaces, true);
    m_bRegistered = true;
}

void PrintZpifDataSource::UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    Register(observerInterfaces, false);
    // With the flag down, a later default write no longer touches the observers, although
    // m_pObservers is still set.
    m_bRegistered = false;
}

void PrintZpifDataSource::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle || !m_pIntegrators) return;
    // A bundle can mix changes of several kinds; entries that are not feature changes are skipped.
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const FeatureIdWithContext path = FeaturePathOf(change->GetSettingIdWithContext());
        // The job level can be named in two ways, by IsFeatJob or by a single FEATURE_JOB_LEVEL
        // component, and both are accepted.
        const bool job = path.IsFeatJob() || (path.GetNumberOfComponents() == 1 &&
                                              path.GetFeatureId().GetFeatureEnum() == FEATURE_JOB_LEVEL);
        // Only a path of one component counts, so a setting of the same name nested in another is
        // ignored.
        const bool ticket = !job && path.GetNumberOfComponents() == 1 && LeafIs(path, kPrintZpif);
        switch (change->GetSettingsInstanceId().GetSettingsEnum()) {
            case SETTINGS_CAPABILITIES:
                if (job)
                    ProcessJobLevelSupportedListNotification();
                else if (ticket)
                    ProcessPrintZpifFeatureListNotification();
                break;
            case SETTINGS_DEFAULT:
                if (ticket) ProcessPrintZpifDefaultValueNotification();
                break;
            default: break;
        }
    }
}

// Losing support leaves the default unspecified and the existing rows alone. Gaining it sets the
// default to true, and if the list is already known the rows follow, which ends with the default
// at false.
void PrintZpifDataSource::ProcessJobLevelSupportedListNotification() {
    const bool supported =
        m_pIntegrators->GetCapabilitiesIntegrator().IsFeatureSupported(P({kPrintZpif}), true, true);
    m_bJobLevelKnown = true;
    if (!supported) {
        m_bTicketSupported = false;
        SetPrintZpifDefaultValue(PZVE_UNSPECIFIED);
        return;
    }
    // A repeated notice without a change in support must not reset the default or add the rows
    // again.
    if (m_bTicketSupported) return;
    m_bTicketSupported = true;
    SetPrintZpifDefaultValue(PZVE_TRUE);
    if (m_bFeatureListKnown) ProcessPrintZpifFeatureList(m_printTicketFeatures);
}

void PrintZpifDataSource::ProcessPrintZpifFeatureListNotification() {
    std::set<FeatureId> list;
    const SharedFeatureIdSet supported = m_pIntegrators->GetCapabilitiesIntegrator().GetSupportedFeatures(P({kPrintZpif}));
    for (const auto& feature : supported.GetFeatureIds())
        if (feature.Get()) list.insert(*feature);
    std::set<FeatureId> added;
    // Until rows have been made, every listed feature counts as added, because an earlier list may
    // have come while the ticket was unsupported. If {A} was only stored, a following {A, B} adds
    // both; once those have rows, {A, B, C} adds just C.
    for (const FeatureId& feature : list)
        if (!m_bRowsAdded || !m_printTicketFeatures.count(feature)) added.insert(feature);
    // Replaced only after the comparison above, which needs the previous list.
    m_printTicketFeatures = list;
    m_bFeatureListKnown = true;
    // Without support the list is just remembered, and ProcessJobLevelSupportedListNotification
    // makes the rows when support arrives.
    if (m_bTicketSupported) ProcessPrintZpifFeatureList(added);
}

void PrintZpifDataSource::ProcessPrintZpifFeatureList(const std::set<FeatureId>& added) {
    IConstraintsIntegratorMkII& rows = m_pIntegrators->GetConstraintsIntegrator();
    const ConstrainableFeature ticket(F(kPrintZpif));
    // Returns the shared row so that the closing row can be kept and replaced later; the other
    // callers drop the result.
    const auto add = [&rows](const Condition& trigger, const Condition& target) {
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(trigger, target, ConstraintMkIIOptions()));
        rows.AddConstraintDefinition(row);
        return row;
    };
    for (const FeatureId& feature : added) {
        // For features whose use is told by a separate boolean setting: the row and the term test
        // that flag, not the feature itself.
        const auto flagged = [&](const char16_t* flag) {
            const ConstrainableFeature used(F(flag));
            add(Condition(used, EQUAL_TO, true), Condition(ticket, EQUAL_TO, true));
            m_terms.push_back(Condition(used, EQUAL_TO, false));
        };
        if (Is(feature, u"insert-sheet")) {
            flagged(u"zdrv-one-or-more-inserts");
        } else if (Is(feature, u"page-overrides")) {
            flagged(u"zdrv-one-or-more-exceptions");
        } else if (feature.GetCpssSyntax().GetCpssSyntaxEnum() != CpssSyntax::ECPSS_1SETOF_COLLECTION) {
            const ConstrainableFeature used(feature);
            // VALUE_ANY stands for "not used" here: any other value turns the ticket on, and the
            // term tests for VALUE_ANY itself.
            add(Condition(used, NOT_EQUAL_TO, VALUE_ANY), Condition(ticket, EQUAL_TO, true));
            m_terms.push_back(Condition(used, EQUAL_TO, VALUE_ANY));
        }
    }
    // One closing row over every feature with a row: the ticket is off only
    // when none of them is used. A row without any term would have an empty
    // trigger; the engine's rows cannot be withdrawn, so an earlier closing
    // row is replaced in place while the engine has not taken it up.
    if (!m_terms.empty()) {
        Condition trigger;
        for (const Condition& term : m_terms) trigger = trigger | term;
        const Condition off(ticket, EQUAL_TO, false);
        if (!m_closingRow.Get())
            m_closingRow = add(trigger, off);
        else if (!m_closingRow->IsInitialized())
            *m_closingRow = ConstraintMkIIDefinition(trigger, off, ConstraintMkIIOptions());
    }
    // Both callers come here with the list known and the ticket supported, so the default becomes
    // false and the rows turn the ticket on when needed.
    if (m_bFeatureListKnown)
        SetPrintZpifDefaultValue(m_bJobLevelKnown && !m_bTicketSupported ? PZVE_UNSPECIFIED : PZVE_FALSE);
    m_bRowsAdded = true;
}

// Puts the default back when something else has changed it. With support and the list both known,
// a default set to true is returned to false; with support known but no list yet, true is the
// wanted value. While neither fact is known, the value found is left as it is.
void PrintZpifDataSource::ProcessPrintZpifDefaultValueNotification() {
    bool value = false;
    const bool specified = m_pIntegrators->GetDefaultSettings().GetBooleanFeature(F(kPrintZpif)).GetDefaultValue(value);
    const PrintZpifValueEnum current = !specified ? PZVE_UNSPECIFIED : value ? PZVE_TRUE : PZVE_FALSE;
    PrintZpifValueEnum wanted = current;
    if (m_bJobLevelKnown)
        wanted = m_bTicketSupported ? (m_bFeatureListKnown ? PZVE_FALSE : PZVE_TRUE) : PZVE_UNSPECIFIED;
    else if (m_bFeatureListKnown)
        wanted = PZVE_FALSE;
    // Writing only on a difference spares a needless write and registration round.
    if (wanted != current) SetPrintZpifDefaultValue(wanted);
}

void PrintZpifDataSource::SetPrintZpifDefaultValue(PrintZpifValueEnum value) {
    const Registration& own = kRegistrations[2];
    // The registration for the default value is lifted around the write, since this object would
    // otherwise be observing the very change it makes.
    if (m_bRegistered && m_pObservers)
        m_pObservers->UnregisterObserver(*this, SettingsInstanceId(own.instance), PathOf(own),
                                         FeatureChangeId(own.change), PRIORITY);
    BooleanFeatureRef ticket = m_pIntegrators->GetDefaultSettings().GetBooleanFeature(F(kPrintZpif));
    ticket.SetValue(value == PZVE_TRUE);
    // Cleared last, so that the SetValue before it cannot leave the setting specified.
    if (value == PZVE_UNSPECIFIED) ticket.SetIsSpecified(false);
    if (m_bRegistered && m_pObservers)
        m_pObservers->RegisterObserver(*this, SettingsInstanceId(own.instance), PathOf(own),
                                       FeatureChangeId(own.change), PRIORITY);
}
