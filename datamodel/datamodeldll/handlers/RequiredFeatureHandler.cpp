/*
 * Turns the capabilities' lists of required features into specified settings. Two routes, an
 * explicit job-level call and the notifications received while enforcing, end in the same static
 * routine, which walks down from a context through nested collections. Notifications only supply
 * the context to start from; what is required is looked up again on each run. Writing is wrapped
 * in a deferral, so observers of the settings are not told in the middle of a walk.
 */
#include "datamodel/datamodeldll/handlers/RequiredFeatureHandler.h"

#include <vector>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace {

using AV = AttributeValue;

// Registering and unregistering both use this path, so that they name the same registration.
FeatureIdWithContext EveryPath() { return FeatureIdWithContext(FeatureId(DataModelIds::FEATURE_ANY)); }

// The unique syntax describes the feature as a whole and the syntax its elements. A list whose
// elements are collections is therefore not simple, and gets no item 0 of its own.
bool IsSimpleList(const FeatureId& feature) {
    return feature.GetUniqueSyntax() == AV::AVTE_LISTOFVALUES && feature.GetSyntax() != AV::AVTE_LISTOFATTRIBUTES;
}

// Whether present holds a specified value for the feature; an empty simple
// list counts as missing.
bool IsPresent(const ListValue* present, const FeatureId& feature) {
    // With no list to compare against, the required features count as missing and are handled in
    // full.
    if (!present) return false;
    const Attribute* attribute = present->FindAttribute(feature);
    const AttributeValue* value = attribute ? attribute->GetAttributeValue() : nullptr;
    if (!value || !value->IsSpecified()) return false;
    // The value is tested with IsList as well, because the cast relies on the actual type of the
    // value and not on the declared syntax.
    if (IsSimpleList(feature) && value->IsList() && static_cast<const ListValue*>(value)->IsEmpty()) return false;
    return true;
}

}  // namespace

// Construction registers nothing; enforcement waits for StartEnforcingRequiredFeatures. The
// services must outlive this object, since the destructor may still unregister through them.
RequiredFeatureHandler::RequiredFeatureHandler(DataModelFeatureServices& services, CapabilitiesManager& capabilities,
                                               Settings& current)
    : m_services(services), m_capabilities(capabilities), m_current(current) {}

RequiredFeatureHandler::~RequiredFeatureHandler() {
    try {
        StopEnforcingRequiredFeatures();
    } catch (...) {
        // A destructor does not pass the observer manager's failure on.
    }
}

// The flag is set only after the registration has succeeded, so a failed start can be repeated.
void RequiredFeatureHandler::StartEnforcingRequiredFeatures() {
    ZLR_EXECUTION_CONTEXT(ECIE_START_ENFORCING_REQUIRED_FEATURES,
                          CZString(u"RequiredFeatureHandler::StartEnforcingRequiredFeatures"));
    if (m_bRegistered) return;
    m_services.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), EveryPath(),
                                FeatureChangeId(DataModelIds::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED),
                                DataModelIds::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
    m_bRegistered = true;
}

// Must pass the same arguments as the start. The flag is cleared last: if unregistering throws,
// the object still counts as registered and the destructor tries once more.
void RequiredFeatureHandler::StopEnforcingRequiredFeatures() {
    if (!m_bRegistered) return;
    m_services.UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), EveryPath(),
                                  FeatureChangeId(DataModelIds::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED),
                                  DataModelIds::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
    m_bRegistered = false;
}

// An empty path stands for the job level.
void RequiredFeatureHandler::EnsureJobLevelRequiredFeaturesAreSpecifiedInCurrentSettings() {
    EnsureRequiredFeaturesAreSpecified(FeatureIdWithContext());
}

// Settings and capabilities are addressed by the same path here, and no present list is given, so
// the required features are specified without asking what is already set.
void RequiredFeatureHandler::EnsureRequiredFeaturesAreSpecified(const FeatureIdWithContext& context) {
    RequiredFeaturesSettingsValidation(m_current, m_capabilities, context, context, true, nullptr, nullptr);
}

void RequiredFeatureHandler::RequiredFeaturesSettingsValidation(Settings& settings, CapabilitiesManager& capabilities,
                                                                const FeatureIdWithContext& settingsContext,
                                                                const FeatureIdWithContext& capabilitiesContext,
                                                                bool specify, const ListValue* present,
                                                                SettingsValidatorProblemSet* problems) {
    ZLR_EXECUTION_CONTEXT(ECIE_REQUIRED_FEATURES_ENFORCEMENT,
                          CZString(u"RequiredFeatureHandler::RequiredFeaturesSettingsValidation"));
    DeferSettingsNotifications defer(settings);
    // The shared pointer keeps the list alive during the recursion. A null list means that nothing
    // is required here, which also ends the descent.
    SharedPtr<std::vector<FeatureId>> required = capabilities.GetRequiredFeatures(capabilitiesContext);
    if (!required.Get()) return;
    for (const FeatureId& feature : *required) {
        if (IsPresent(present, feature)) continue;
        FeatureIdWithContext setting(settingsContext);
        setting.PushFeature(feature);
        // A simple list is specified through its first item, so the path ends in feature[0] and
        // not in the feature itself.
        if (IsSimpleList(feature)) setting.PushListOfValuesItemId(ListOfValuesItemId(0));
        if (!specify) continue;
        settings.SetIsSpecified(setting, true);
        if (feature.GetUniqueSyntax() == AV::AVTE_LISTOFATTRIBUTES) {
            // The two paths grow separately: the settings path may carry item ids, while this one
            // takes on only the feature.
            FeatureIdWithContext nestedCapabilities(capabilitiesContext);
            nestedCapabilities.PushFeature(feature);
            // The present list describes the outer level only, so null is passed for the nested
            // one.
            RequiredFeaturesSettingsValidation(settings, capabilities, setting, nestedCapabilities, specify, nullptr,
                                               problems);
        }
    }
}

void RequiredFeatureHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    // One deferral spans the whole bundle, so the writes for several collections are announced
    // together.
    DeferSettingsNotifications defer(m_current);
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        if (setting.GetSettingIdType() != AttributeId::AIDE_FEATURE) continue;
        const FeatureIdWithContext path = MediaPaths::FeaturePathOf(setting);
        // The job collection itself stands for the job level.
        if (path.IsFeatJob() || (path.GetNumberOfComponents() == 1 &&
                                 path.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_JOB_LEVEL)) {
            EnsureRequiredFeaturesAreSpecified(FeatureIdWithContext());
            continue;
        }
        // A path that ends in an item is judged by the element syntax, any other by the syntax of
        // the whole feature. A list of collections is thus passed over itself, while its item 0
        // counts as a collection.
        SettingIdWithContext::ItemIds items;
        const FeatureId& feature = path.GetFeatureId(items);
        const AV::AttributeValueEnum syntax = items.empty() ? feature.GetUniqueSyntax() : feature.GetSyntax();
        // The observed change also covers mere creation, so the collection must be specified now
        // before its members are filled in.
        if (syntax == AV::AVTE_LISTOFATTRIBUTES && m_current.IsSpecified(path)) EnsureRequiredFeaturesAreSpecified(path);
    }
}
