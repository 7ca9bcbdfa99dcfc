/*
 * Connects the second-generation constraint engine to the data model: questions are answered from
 * the capabilities and the current settings, corrections are written back to them, and change
 * deliveries become engine passes. Timing runs through a private notifier feature: collected
 * bundles, scheduled priorities and first changes queue a state change of it, and the priority at
 * which that change is delivered tells ProcessNotification which step to run. SetConstraintEngine
 * has to bind an engine first, because scheduling and deliveries do nothing without the notifier
 * it creates. Registrations are recorded as they are made, so that detaching or destroying the
 * host can cancel them.
 */
#include "datamodel/datamodeldll/manager/ConstraintEngineMkIIHost.h"

#include <iterator>
#include <set>
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/events/SettingsNotificationManager.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/observermanager/ObserverRef.h"
#include "datamodel/ground/ValueIds.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

// CollectChanges sorts the changes of a bundle by these two instances, and
// AddFeatureChangeNotification picks one of them for each change it queues.
const SettingsInstanceId kCurrent(SETTINGS_CURRENT);
const SettingsInstanceId kCapabilities(SETTINGS_CAPABILITIES);

// The capability changes that refresh a record.
bool IsCapabilityChange(FeatureChangeEnum change) {
    // These are the same seven kinds that RegisterFeatureForChanges subscribes to in
    // kCapabilityKinds, so keep the two lists in step. A kind added only there would be delivered
    // and then dropped by CollectChanges; one added only here would not be subscribed for records
    // registered under their exact key.
    switch (change) {
    case FEAT_CHANGE_VALUE_CHANGED:
    case FEAT_CHANGE_SUPPORTED_CHANGED:
    case FEAT_CHANGE_REQUIRED_CHANGED:
    case FEAT_CHANGE_USER_DEFINABLE_CHANGED:
    case FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED:
    case FEAT_CHANGE_REQUIRED_FEATURES_CHANGED:
    case FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED:
        return true;
    default:
        return false;
    }
}

// The path a capability or feature notification names, as a feature path.
std::shared_ptr<FeatureIdWithContext> AsFeaturePath(const SettingIdWithContext& setting) {
    // The result is a copy either way, so it can be kept after the notification is gone. A path of
    // another dynamic type is rebuilt by appending its components to an empty feature path.
    if (const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(&setting))
        return MakeSmallShared<FeatureIdWithContext>(*feature);
    auto path = MakeSmallShared<FeatureIdWithContext>();
    path->PushSettingIdWithContext(setting);
    return path;
}

// The type is tested first because the cast to OptionValue is valid only for an option; a value of
// any other type yields false.
bool IsUnspecifiedOption(const AttributeValue& value) {
    return value.GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
           static_cast<const OptionValue&>(value).GetValueIdValueIncludeUnspecified().GetValueEnum() ==
               ValueIds::kAny_Unspecified;
}

// The key with every list item wildcarded but the trailing ones.
std::unique_ptr<FeatureIdWithContext> WildcardContext(const FeatureIdWithContext& key) {
    // The path is split at the last component that is not a list item, since only the part before
    // the split is to be wildcarded. For feature A, item 0, feature B, item 0, leaf becomes 3: A,
    // item 0 and B go through the wildcarding, and the last item 0 is appended unchanged.
    std::vector<const AttributeId*> components;
    components.reserve(key.GetNumberOfComponents());
    for (SettingIdWithContextIterator it = key.GetIterator(); it.MoreAttributeIds();) components.push_back(&it.GetNext());
    // A path made of list items alone brings leaf down to 0, which leaves the prefix empty and
    // copies every item unchanged.
    size_t leaf = components.size();
    while (leaf > 0 && components[leaf - 1]->GetAttributeIdType() == AttributeId::AIDE_LISTITEM) --leaf;
    FeatureIdWithContext prefix;
    for (size_t i = 0; i < leaf; ++i) {
        if (components[i]->GetAttributeIdType() == AttributeId::AIDE_LISTITEM)
            prefix.PushListOfValuesItemId(static_cast<const ListOfValuesItemId&>(*components[i]));
        else
            prefix.PushSetting(static_cast<const SettingId&>(*components[i]));
    }
    std::unique_ptr<FeatureIdWithContext> wildcard(new FeatureIdWithContext());
    prefix.GetCopyWithWildcardedListOfValueItemIds(*wildcard);
    for (size_t i = leaf; i < components.size(); ++i)
        wildcard->PushListOfValuesItemId(static_cast<const ListOfValuesItemId&>(*components[i]));
    return wildcard;
}

}  // namespace

// Registers nothing yet; the subscriptions start when SetConstraintEngine binds an engine.
ConstraintEngineMkIIHost::ConstraintEngineMkIIHost(DataModelFeatureServices& services) : m_services(services) {}

// The cancellations go through m_services, so the feature services must outlive the host. After
// DetachConstraintEngine the lists are already empty and nothing is left to cancel.
ConstraintEngineMkIIHost::~ConstraintEngineMkIIHost() { UnregisterAll(); }

// Questions ---------------------------------------------------------------

bool ConstraintEngineMkIIHost::AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& feature) {
    return m_services.AreConstraintsInvolvingFeatureAllowed(feature.GetFeatureId());
}

// Rules out no feature; whether a feature is supported is a separate question, answered by
// IsFeatureSupported.
bool ConstraintEngineMkIIHost::IsFeatureApplicable(const FeatureIdWithContext&) { return true; }

bool ConstraintEngineMkIIHost::IsFeatureSupported(const FeatureIdWithContext& feature) {
    return m_services.GetCapabilitiesRef().IsFeatureSupported(feature, true, true);
}

bool ConstraintEngineMkIIHost::IsFeatureRequired(const FeatureIdWithContext& feature) {
    return m_services.GetCapabilitiesRef().IsRequired(feature, true);
}

bool ConstraintEngineMkIIHost::AcceptsDynamicValues(const FeatureIdWithContext& feature) {
    return m_services.GetCapabilitiesRef().IsUserDefinable(feature, true);
}

bool ConstraintEngineMkIIHost::IsFeatureReadOnly(const FeatureIdWithContext& feature) {
    return m_services.GetCapabilitiesRef().IsReadOnly(feature, false);
}

bool ConstraintEngineMkIIHost::IsFeatureStateOnly(const FeatureIdWithContext& feature) {
    return m_services.IsFeatureStateOnly(feature.GetFeatureId());
}

bool ConstraintEngineMkIIHost::IsFeatureImmutable(const FeatureIdWithContext& feature) {
    return m_services.GetCapabilitiesRef().IsImmutable(feature);
}

bool ConstraintEngineMkIIHost::IsValueSpecified(const SettingIdWithContext& setting) {
    return m_services.GetCurrentSettingsRef().IsSpecified(setting);
}

unsigned ConstraintEngineMkIIHost::GetNumberOfListItems(const SettingIdWithContext& setting) {
    return m_services.GetCurrentSettingsRef().GetNumberOfListOfValuesItems(setting);
}

AttributeValueSharedPtr ConstraintEngineMkIIHost::GetCurrentValue(const FeatureIdWithContext& feature) {
    int status = 3;
    // Works on a copy, so clearing its specified flag below leaves the settings untouched. Null
    // means that the settings gave no value, which differs from a value marked as unspecified.
    std::unique_ptr<AttributeValue> copy = m_services.GetCurrentSettingsRef().GetAttributeValueCopy(feature, status);
    if (!copy) return nullptr;
    // Unspecified or inherited.
    if (status == 2) copy->SetIsSpecified(false);
    return AttributeValueSharedPtr(copy.release());
}

AttributeValueSharedPtr ConstraintEngineMkIIHost::GetDefaultValue(const FeatureIdWithContext& feature) {
    // The reference lives only for this call, while the value it returns is handed over to the
    // caller. Null comes back both when the feature has no reference and when it has no default.
    std::unique_ptr<FeatureRef> reference = m_services.GetFeature(feature);
    if (!reference) return nullptr;
    std::unique_ptr<AttributeValue> value = reference->GetDefaultAttributeValue();
    return AttributeValueSharedPtr(value.release());
}

AttributeValueSharedPtr ConstraintEngineMkIIHost::GetUnspecifiedDefaultAsSpecified(const FeatureIdWithContext& feature) {
    AttributeValueSharedPtr value = GetDefaultValue(feature);
    // Only a default that exists, is marked unspecified and is not itself the unspecified option
    // can be turned into a specified value. In the other cases null tells the caller that there is
    // nothing to offer.
    if (!value || value->IsSpecified() || IsUnspecifiedOption(*value)) return nullptr;
    AttributeValueSharedPtr copy(value->Clone().release());
    copy->SetIsSpecified(true);
    return copy;
}

void ConstraintEngineMkIIHost::GetAllContextsForFeature(const FeatureId& feature,
                                                        std::vector<FeatureIdWithContext>& contexts) {
    m_services.GetAllContextsForFeature(feature, contexts);
}

ListOfValuesSettingsReference ConstraintEngineMkIIHost::GetSupportedValues(const FeatureIdWithContext& feature) {
    return m_services.GetCapabilitiesRef().GetSupportedValuesReference(feature);
}

void ConstraintEngineMkIIHost::GetIntegerRanges(const FeatureIdWithContext& feature,
                                                std::vector<RangeOfInteger>& ranges) {
    CapabilitiesManager& capabilities = m_services.GetCapabilitiesRef();
    // The ranges are appended to what the caller already has, so the starting size is needed to
    // tell whether this call found any. With two entries on entry and a capability of 0 to 0, the
    // size is still 2 at the end and the full integer range is added as the third.
    const size_t before = ranges.size();
    for (CapabilityTypeEnum type : CapabilityId::GetCapabilityTypes(feature.GetFeatureId().GetFeatureEnum())) {
        if (type == CAPTYPE_INT_RANGE) {
            int lower = 0;
            int upper = 0;
            capabilities.GetIntRange(feature, lower, upper);
            // Bounds of 0 and 0 count as no range stated. A range such as 0 to 5 is kept, because
            // one bound differs from zero.
            if (lower != 0 || upper != 0) ranges.push_back(RangeOfInteger(lower, upper));
        } else if (type == CAPTYPE_LIST_OF_RANGES) {
            std::vector<RangeOfInteger> list;
            capabilities.GetListOfRanges(feature, list);
            ranges.insert(ranges.end(), list.begin(), list.end());
        }
    }
    // Leaves the caller with at least one range: a feature without a stated limit accepts any
    // integer instead of none.
    if (ranges.size() == before) ranges.push_back(RangeOfInteger(INT32_MIN, INT32_MAX));
}

void ConstraintEngineMkIIHost::GetDimensionRange(const FeatureIdWithContext& feature, Dimension& minimum,
                                                 Dimension& maximum) {
    m_services.GetCapabilitiesRef().GetDimensionRange(feature, minimum, maximum);
    // Only when both ends compare equal to zero is the range taken as not stated and replaced by
    // -1000 to 1000 mm. A range from 0 to 300 mm stays as it is, since its upper end differs.
    const Dimension zero(0.0, Dimension::MILLIMETERS);
    if (Dimension::IsEquivalent(minimum, zero, Dimension::MILLIMETERS, 0, 0.499999) &&
        Dimension::IsEquivalent(maximum, zero, Dimension::MILLIMETERS, 0, 0.499999)) {
        minimum = Dimension(-1000.0, Dimension::MILLIMETERS);
        maximum = Dimension(1000.0, Dimension::MILLIMETERS);
    }
}

std::unique_ptr<NotificationDeferral> ConstraintEngineMkIIHost::GetDeferSettingsNotifications() {
    // The deferral covers the current settings only, not the capabilities.
    return m_services.GetDeferSettingsNotificationsAutoPtr(kCurrent);
}

// Changes -----------------------------------------------------------------

void ConstraintEngineMkIIHost::SetValue(const FeatureIdWithContext& feature, const AttributeValue& value, unsigned) {
    // The order of the cases matters. The unspecified option given to a feature of another syntax
    // is no storable value for it, so it clears the specified flag before the other cases are
    // tried; an option feature takes that same value through the later branches. The unnamed last
    // argument has no effect here.
    Settings& settings = m_services.GetCurrentSettingsRef();
    const AttributeValue::AttributeValueEnum syntax = feature.GetFeatureId().GetUniqueSyntax();
    if (IsUnspecifiedOption(value) && syntax != AttributeValue::AVTE_OPTION) {
        settings.SetIsSpecified(feature, false);
    } else if (!value.IsSpecified()) {
        // A list loses its items instead of just its flag: with items 1 and 2 present, an
        // unspecified value removes both. A specified but empty list below ends the same way.
        if (syntax == AttributeValue::AVTE_LISTOFVALUES)
            settings.DeleteAllListOfValuesItems(feature);
        else
            settings.SetIsSpecified(feature, false);
    } else if (syntax == AttributeValue::AVTE_LISTOFVALUES && value.IsList() && value.GetListValue().IsEmpty()) {
        settings.DeleteAllListOfValuesItems(feature);
    } else {
        // The settings get their own clone, so the caller keeps the value it passed in.
        settings.SetValue(feature, value.Clone());
    }
    // Runs after every branch, so observers may be called before SetValue returns; callers should
    // not count on the settings or the engine's records being unchanged afterwards.
    m_services.NotifyObservers();
}

void ConstraintEngineMkIIHost::SetIsSpecified(const FeatureIdWithContext& feature, bool specified, unsigned,
                                              bool notify) {
    m_services.GetCurrentSettingsRef().SetIsSpecified(feature, specified);
    // With notify false the caller decides when observers hear of the change, as
    // UnspecifyAndRemoveFeature does to make a second edit first.
    if (notify) m_services.NotifyObservers();
}

void ConstraintEngineMkIIHost::SetListOfOptionValues(const FeatureIdWithContext& feature,
                                                     const std::vector<ValueId>& values, bool replace, unsigned) {
    Settings& settings = m_services.GetCurrentSettingsRef();
    // Only a replacement by the unspecified value alone clears the feature. A replacement by an
    // empty vector takes the other branch: the list is written with no ids and is then marked as
    // specified.
    if (replace && values.size() == 1 && values.front().GetValueEnum() == ValueIds::kAny_Unspecified) {
        settings.SetIsSpecified(feature, false);
    } else {
        std::vector<SharedPtr<AttributeId>> ids;
        for (const ValueId& value : values) ids.push_back(SharedPtr<AttributeId>(new ValueId(value)));
        if (replace)
            settings.SetListOfOptionValues(feature, ids);
        else
            settings.AddToListOfOptionValues(feature, ids);
        // The flag is set after the contents in both modes, so a list that was unspecified before
        // values were added ends up specified.
        settings.SetIsSpecified(feature, true);
    }
    m_services.NotifyObservers();
}

FeatureInfoSharedPtr ConstraintEngineMkIIHost::GetJobLevelFeatureInfo(const FeatureIdWithContext& feature) {
    // Maps a path inside one of the accepted collections to the same feature outside it. Null
    // means that there is no such counterpart: the path is too short, starts with something else,
    // leads to the job feature itself, or the feature is not supported there.
    if (feature.GetNumberOfComponents() < 2) return nullptr;
    SettingIdWithContextIterator it = feature.GetIterator();
    const AttributeId& first = it.GetNext();
    if (first.GetAttributeIdType() != AttributeId::AIDE_FEATURE) return nullptr;
    const int root = static_cast<const FeatureId&>(first).GetFeatureEnum();
    // Only these root features count as collections here; a path under any other root has no
    // job-level record to offer.
    if (!((root >= 197 && root <= 200) || root == 804 || root == 805)) return nullptr;
    // The rest of the path after the collection and its items.
    FeatureIdWithContext job;
    // True only while the items right after the collection are being skipped. For root 198, item
    // 2, feature A, item 1, item 2 is dropped, A ends the skipping, and item 1 is kept because it
    // belongs to A. The result is A, item 1.
    bool inside = true;
    while (it.MoreAttributeIds()) {
        const AttributeId& id = it.GetNext();
        if (inside && id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM) continue;
        inside = false;
        if (id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM)
            job.PushListOfValuesItemId(static_cast<const ListOfValuesItemId&>(id));
        else
            job.PushSetting(static_cast<const SettingId&>(id));
    }
    if (job.IsFeatJob() || !IsFeatureSupported(job)) return nullptr;
    return GetFeatureInfo(job, true);
}

void ConstraintEngineMkIIHost::AddFeatureChangeNotification(const SharedPtr<SettingIdWithContext>& setting,
                                                            const FeatureChangeId& change) {
    // A null setting is ignored. A value change is queued for the current settings and every other
    // kind for the capabilities, which is how CollectChanges tells them apart again.
    if (!setting.Get()) return;
    const SettingsInstanceId& instance =
        change == FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED) ? kCurrent : kCapabilities;
    m_services.GetFeatureChangeObserverManagerRef().AddNotification(instance, setting, change);
}

void ConstraintEngineMkIIHost::RemoveIntegerRangesFromCapabilities(const FeatureIdWithContext& feature,
                                                                   const std::vector<RangeOfInteger>& ranges) {
    m_services.GetCapabilitiesRef().RemoveFromListOfRanges(feature, ranges);
}

void ConstraintEngineMkIIHost::RemoveValuesFromCapabilities(const FeatureIdWithContext& feature,
                                                            const std::vector<ValueId>& values) {
    m_services.GetCapabilitiesRef().RemoveSupportedValues(feature, values);
}

void ConstraintEngineMkIIHost::UnspecifyAndRemoveFeature(const FeatureIdWithContext& feature) {
    // Passing false keeps this method from notifying observers between the two steps, while the
    // feature is unspecified but still supported. No notification is sent at the end either, so
    // that is left to the caller or a later change.
    SetIsSpecified(feature, false, 0, false);
    m_services.GetCapabilitiesRef().MakeFeatureUnsupported(feature);
}

void ConstraintEngineMkIIHost::RemoveUnspecifiedFromCapabilities(const FeatureIdWithContext& feature) {
    // That a feature may not stay unspecified is recorded on its parent, as one more required
    // feature. A feature without a parent context has nowhere to record it and is left unchanged.
    std::unique_ptr<FeatureIdWithContext> parent = feature.GetImmediateParentContext();
    if (!parent) return;
    m_services.GetCapabilitiesRef().AddRequiredFeature(*parent, feature.GetFeatureId(), true);
}

void ConstraintEngineMkIIHost::SetDimensionRangeCapability(const FeatureIdWithContext& feature,
                                                           const Dimension& minimum, const Dimension& maximum) {
    m_services.GetCapabilitiesRef().SetDimensionRange(feature, minimum, maximum);
}

void ConstraintEngineMkIIHost::SetIntegerRangeCapability(const FeatureIdWithContext& feature, int minimum,
                                                         int maximum) {
    m_services.GetCapabilitiesRef().SetIntRange(feature, minimum, maximum);
}

void ConstraintEngineMkIIHost::BeginMassSet() { m_services.BeginMassSet(); }

void ConstraintEngineMkIIHost::EndMassSet() { m_services.EndMassSet(); }

// Registrations -----------------------------------------------------------

size_t ConstraintEngineMkIIHost::RegistrationHash::operator()(const Registration& r) const {
    // Hashes only what RegistrationEqual compares, so that equal registrations meet in the same
    // bucket. An event returns before the setting is read, because its setting pointer is null.
    // Priority 5 with event number 7 gives (5 * 31 + 1) * 31 + 7 = 4843.
    size_t h = r.priority;
    if (r.event) return (h * 31 + 1) * 31 + static_cast<size_t>(r.eventId.GetEventEnum());
    h = h * 31 + r.change.GetValueForChecksum();
    h = h * 31 + r.instance.GetValueForChecksum();
    return h * 31 + r.setting->GetSettingIdWithContextChecksum();
}

bool ConstraintEngineMkIIHost::RegistrationEqual::operator()(const Registration& a, const Registration& b) const {
    // Once both are known to be of the same sort, events compare by id alone; the setting may be
    // dereferenced only for feature registrations. Settings compare by content, so a lookup key
    // may point to the caller's own path.
    if (a.priority != b.priority || a.event != b.event) return false;
    if (a.event) return a.eventId == b.eventId;
    return a.change == b.change && a.instance == b.instance && a.setting->IsEqual(*b.setting);
}

bool ConstraintEngineMkIIHost::IsRegistered(const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                                            const FeatureChangeId& change, unsigned priority) const {
    // The key borrows the caller's setting for the duration of the lookup, so no copy is made just
    // to ask.
    return m_registrations.count(Registration{false, EventId(), instance, &setting, change, priority, std::nullopt}) > 0;
}

void ConstraintEngineMkIIHost::Register(const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                                        const FeatureChangeId& change, unsigned priority) {
    // The data model is told first: if that throws, no registration is recorded that was never
    // made. A repeated call reaches the data model again but adds no second record, so
    // UnregisterAll cancels it once.
    m_services.RegisterObserver(*this, instance, setting, change, priority);
    const Registration key{false, EventId(), instance, &setting, change, priority, std::nullopt};
    if (m_registrations.count(key) > 0) return;
    std::unique_ptr<SettingIdWithContext> copy = setting.Clone();
    // The entry goes in while it still points to the caller's setting, and then gets a copy of its
    // own. Changing the pointer inside the set is allowed because the copy is equal to the
    // original and so hashes and compares the same. Without the switch, the entry would dangle
    // once the caller's path is gone.
    auto inserted = m_registrations.insert(key).first;
    try {
        // Until the entry has taken the copy, the local pointer still owns it. If taking it fails,
        // the entry is removed, so none is left with a borrowed setting.
        inserted->kept.emplace(copy.get());
    } catch (...) {
        m_registrations.erase(inserted);
        throw;
    }
    copy.release();
    inserted->setting = inserted->kept->Get();
}

void ConstraintEngineMkIIHost::RegisterRecord(const SettingsInstanceId& instance,
                                              const SharedPtr<SettingIdWithContext>& setting,
                                              const FeatureChangeEnum* kinds, size_t count, unsigned priority) {
    // References of one observer and priority are equal: the records share
    // one for all their registrations.
    if (!m_recordReference.Get() || m_recordReference->GetObserverPriority() != priority)
        m_recordReference = GetObserverRef(priority);
    const SharedPtr<ObserverRef> reference = m_recordReference;
    // The entry is added with a count of 0 before the registration, and the call is handed that
    // count to fill in. UnregisterAll goes by the count, so an entry whose registration did not
    // happen cancels nothing. The kinds are indexed again at that time, so the array passed in
    // must live as long as the registrations.
    m_recordRegistrations.push_back(RecordRegistration{instance, setting, kinds, 0, priority});
    m_services.GetFeatureChangeObserverManagerRef().RegisterObserver(reference, instance, setting, kinds, count,
                                                                     m_recordRegistrations.back().count);
}

void ConstraintEngineMkIIHost::Unregister(const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                                          const FeatureChangeId& change, unsigned priority) {
    // Both the data model and the local record are updated; a registration left in m_registrations
    // would be cancelled a second time by UnregisterAll and would make IsRegistered answer true.
    m_services.UnregisterObserver(*this, instance, setting, change, priority);
    m_registrations.erase(Registration{false, EventId(), instance, &setting, change, priority, std::nullopt});
}

void ConstraintEngineMkIIHost::Register(const EventId& event, unsigned priority) {
    // The priority is part of the key, so one event may be held at several priorities.
    // EVENT_DRIVER_UI_LOAD, for instance, is recorded at PRIORITY_FORGET and at
    // PRIORITY_AFTER_LOAD.
    m_services.RegisterObserver(*this, event, priority);
    m_registrations.insert(
        Registration{true, event, SettingsInstanceId(), nullptr, FeatureChangeId(), priority, std::nullopt});
}

size_t ConstraintEngineMkIIHost::GetNumberOfRegistrations(unsigned priority) const {
    // A record entry stands for several registrations and adds its count, not 1: a record
    // registered in full under its own key adds 1 + 7 = 8 at PRIORITY_COLLECT.
    size_t count = 0;
    for (const Registration& r : m_registrations) count += r.priority == priority ? 1 : 0;
    for (const RecordRegistration& r : m_recordRegistrations) count += r.priority == priority ? r.count : 0;
    return count;
}

void ConstraintEngineMkIIHost::UnregisterAll() {
    // Both lists are moved to locals first, so the members are already empty while the data model
    // is being called, and a second call finds nothing to cancel. The locals keep the settings
    // alive until their registrations are gone.
    Registrations registrations;
    registrations.swap(m_registrations);
    std::vector<RecordRegistration> records;
    records.swap(m_recordRegistrations);
    m_recordReference = SharedPtr<ObserverRef>();
    for (const Registration& r : registrations) {
        if (r.event)
            m_services.UnregisterObserver(*this, r.eventId, r.priority);
        else
            m_services.UnregisterObserver(*this, r.instance, *r.setting, r.change, r.priority);
    }
    for (const RecordRegistration& r : records)
        for (size_t i = 0; i < r.count; ++i)
            m_services.UnregisterObserver(*this, r.instance, *r.setting, FeatureChangeId(r.kinds[i]), r.priority);
}

void ConstraintEngineMkIIHost::SetConstraintEngine(IConstraintEngineMkIIContext* engine) {
    IConstraintEngineMkIIHost::SetConstraintEngine(engine);
    // Bound once: a second binding keeps the registrations made so far.
    if (!engine || m_notifier.Get()) return;
    // The notifier is a signal, not a setting: only state changes are queued for it here. Its
    // attributes keep it out of the devmode, the saved settings and the default settings, and it
    // is never required or validated.
    const FeatureId notifier = m_services.GetCapabilitiesRef().GetOrCreateFeature(
        CZString(u"zdrv-priv-mkii-notifier"), tagFeatureEnum(NOTIFIER_FEATURE), AttributeValue::AVTE_INTEGER,
        DDSE_DRIVER_DEFAULTS_IGNORES, CpssSyntax(CpssSyntax::ECPSS_INTEGER), RE_NEVER_REQUIRED, ME_MAY_BE_IMMUTABLE,
        CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS,
        LSSE_LOAD_SETTINGS_IGNORES, SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES,
        SLPE_NOT_IN_STOCK_LIST, VCE_NOT_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME,
        FeatureIdList(), m_services.GetFeaturePoliciesRef().GetDataModelMode(), nullptr);
    // The notifier and the root path must exist before the registrations below, which refer to
    // them. A notifier that is set also marks the host as bound for ScheduleAtPriority,
    // QueueNotifierChange and ProcessNotification.
    m_notifier.Reset(new FeatureIdWithContext(notifier));
    m_root.reset(new FeatureIdWithContext());
    m_root->PushSetting(FeatureId(FEATURE_ANY));

    Register(kCurrent, Notifier(), FEAT_CHANGE_STATE_CHANGED, PRIORITY_NEXT_USER_CHANGE);
    // Waits for the first value change of any feature. ProcessNotification drops this registration
    // when it fires and makes it again at the next user change.
    Register(kCurrent, Root(), FEAT_CHANGE_VALUE_CHANGED, PRIORITY_FIRST_CHANGE);
    Register(EVENT_SETTINGS_LIST_ITEMS_DELETED, PRIORITY_LIST_ITEMS);
    Register(EVENT_SETTINGS_LIST_ITEMS_REORDERED, PRIORITY_LIST_ITEMS);
    Register(EVENT_DRIVER_UI_LOAD, PRIORITY_FORGET);
    Register(EVENT_DRIVER_UI_DEFAULT_ALL, PRIORITY_FORGET);
    Register(EVENT_PRE_IMPORT_ZPIF, PRIORITY_FORGET);
    // A translator's import into the model: the imported values are the
    // user's own, never rolled back to what preceded a correction made
    // before the import.
    Register(EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE, PRIORITY_FORGET);
    // Loading and resetting to defaults are registered a second time here, so remembered values
    // are cleared at both priorities, including those remembered in between.
    Register(EVENT_DRIVER_UI_LOAD, PRIORITY_AFTER_LOAD);
    Register(EVENT_DRIVER_UI_DEFAULT_ALL, PRIORITY_AFTER_LOAD);
    Register(EVENT_POST_IMPORT_ZPIF, PRIORITY_AFTER_LOAD);
}

void ConstraintEngineMkIIHost::DetachConstraintEngine(IConstraintEngineMkIIContext* engine) {
    // An engine that is not the bound one must not tear down the registrations of the one that is.
    if (engine != GetConstraintEngine()) return;
    UnregisterAll();
    // Clearing the notifier stops scheduling and deliveries, and lets a later SetConstraintEngine
    // bind an engine and register from scratch.
    m_notifier.Reset(nullptr);
    IConstraintEngineMkIIHost::DetachConstraintEngine(engine);
}

void ConstraintEngineMkIIHost::RegisterFeatureForChanges(FeatureInfo& record) {
    const FeatureIdWithContext& key = record.GetKey();
    // A path that names a list item other than zero gets no registration of its own.
    if (key.ContainsNonZeroListOfValuesItemId()) return;
    if (key.GetNumberOfListOfValuesOfListOfAttributes() > 0 && key.ContainsListOfValuesItemId()) {
        // One wide registration takes the place of the separate ones: it covers any instance and
        // any kind of change, and CollectChanges filters out what does not matter.
        std::unique_ptr<FeatureIdWithContext> wildcard = WildcardContext(key);
        Register(SettingsInstanceId(SETTINGS_ANY), *wildcard, FEAT_CHANGE_ANY, PRIORITY_COLLECT);
        return;
    }
    // One copy of the key for its eight registrations.
    static const FeatureChangeEnum kValueKinds[] = {FEAT_CHANGE_VALUE_CHANGED};
    // Static because the recorded registrations refer to these arrays until UnregisterAll has run.
    static const FeatureChangeEnum kCapabilityKinds[] = {
        FEAT_CHANGE_VALUE_CHANGED,          FEAT_CHANGE_SUPPORTED_CHANGED,          FEAT_CHANGE_REQUIRED_CHANGED,
        FEAT_CHANGE_USER_DEFINABLE_CHANGED, FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, FEAT_CHANGE_REQUIRED_FEATURES_CHANGED,
        FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED};
    const auto shared = SharedPtr<SettingIdWithContext>::MakeAs<FeatureIdWithContext>(key);
    RegisterRecord(kCurrent, shared, kValueKinds, std::size(kValueKinds), PRIORITY_COLLECT);
    RegisterRecord(kCapabilities, shared, kCapabilityKinds, std::size(kCapabilityKinds), PRIORITY_COLLECT);
}

void ConstraintEngineMkIIHost::ScheduleAtPriority(int priority, bool newPriority) {
    // Work at a priority is started by delivery, not by a direct call: the notifier is registered
    // at that priority and a change is queued, and ProcessNotification then passes the priority to
    // RunConstraintsAtPriority. The priority must differ from the host's own PRIORITY_ values,
    // because those are tested first and lead to other steps.
    if (!m_notifier.Get()) return;
    // A priority that comes back after its records ran keeps the
    // registration it had: the data model holds it once either way.
    const unsigned p = static_cast<unsigned>(priority);
    if (newPriority && !IsRegistered(kCurrent, Notifier(), FEAT_CHANGE_STATE_CHANGED, p))
        Register(kCurrent, Notifier(), FEAT_CHANGE_STATE_CHANGED, p);
    QueueNotifierChange();
}

void ConstraintEngineMkIIHost::QueueNotifierChange() {
    if (!m_notifier.Get()) return;
    FeatureChangeObserverManager& manager = m_services.GetFeatureChangeObserverManagerRef();
    // Queued again with nothing delivered, withdrawn or registered since the
    // last time (which served no one at once), it would reach no one.
    const UINT64 before = manager.GetStagingGeneration();
    // The manager is compared as well as the generation, since equal numbers from two managers say
    // nothing about each other. If the change was queued at generation 12 and the number is still
    // 12, it is still waiting; at 13 it is queued again.
    if (m_notifierQueuedAt == &manager && m_notifierGeneration == before) return;
    // Forgotten before queuing, so that an exception or an early return below leaves no mark
    // claiming that a change is still waiting.
    m_notifierQueuedAt = nullptr;
    manager.AddNotification(kCurrent, m_notifier, FEAT_CHANGE_STATE_CHANGED);
    // A generation that moved during the call means that the change may already have been
    // delivered, so it is not remembered as waiting and the next call queues a new one.
    if (manager.GetStagingGeneration() != before) return;
    m_notifierQueuedAt = &manager;
    m_notifierGeneration = before;
}

// Deliveries --------------------------------------------------------------

void ConstraintEngineMkIIHost::ProcessNotification(const INotification& notification, unsigned priority) {
    // Nothing is delivered to a host without an engine; the registrations
    // are gone by then, this guards a delivery already under way.
    if (!GetConstraintEngine() || !m_notifier.Get()) return;
    // A user phase is a cycle of registrations. The first value change drops its own registration,
    // so further changes in the phase do not start it again, and asks for a delivery at
    // PRIORITY_END_USER_PHASE. That one also drops itself, and PRIORITY_NEXT_USER_CHANGE later
    // begins a new change and waits for a first change once more.
    if (priority == PRIORITY_FIRST_CHANGE) {
        Unregister(kCurrent, Root(), FEAT_CHANGE_VALUE_CHANGED, PRIORITY_FIRST_CHANGE);
        Register(kCurrent, Notifier(), FEAT_CHANGE_STATE_CHANGED, PRIORITY_END_USER_PHASE);
        QueueNotifierChange();
        return;
    }
    // Deliveries in this range end here even when they carry no event, so they cannot fall through
    // and be taken for a constraint priority.
    if (priority >= PRIORITY_FORGET && priority <= PRIORITY_AFTER_LOAD) {
        if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) ProcessEvent(*event);
        return;
    }
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    if (priority == PRIORITY_COLLECT) {
        CollectChanges(*bundle);
        return;
    }
    if (priority == PRIORITY_END_USER_PHASE) {
        // Dropped before EndUserPhase runs, so that notifier changes queued by that step do not
        // end the phase a second time.
        Unregister(kCurrent, Notifier(), FEAT_CHANGE_STATE_CHANGED, PRIORITY_END_USER_PHASE);
        EndUserPhase();
        return;
    }
    // One action per bundle, however many notifier changes it holds.
    bool notified = false;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications() && !notified;) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        // The type test comes before the cast, which is valid only for a feature path. A bundle
        // without the notifier starts no pass.
        notified = change && change->GetSettingIdWithContext().GetSettingIdType() == AttributeId::AIDE_FEATURE &&
                   static_cast<const FeatureIdWithContext&>(change->GetSettingIdWithContext()).GetFeatureId() ==
                       Notifier().GetFeatureId();
    }
    if (!notified) return;
    if (priority == PRIORITY_NEXT_USER_CHANGE) {
        BeginUserChange();
        Register(kCurrent, Root(), FEAT_CHANGE_VALUE_CHANGED, PRIORITY_FIRST_CHANGE);
    } else {
        // What is left are the priorities registered by ScheduleAtPriority, handed back to the
        // engine under the same number.
        RunConstraintsAtPriority(static_cast<int>(priority));
    }
}

void ConstraintEngineMkIIHost::CollectChanges(const NotificationBundle& bundle) {
    struct Less {
        bool operator()(const std::shared_ptr<FeatureIdWithContext>& a,
                        const std::shared_ptr<FeatureIdWithContext>& b) const {
            return a->LessThan(*b);
        }
    };
    // Ordered by path content rather than by pointer, so several changes of one feature in a
    // bundle lead to a single OnCapabilitiesChanged. Value changes go into a vector instead, which
    // keeps their order and their repeats.
    std::set<std::shared_ptr<FeatureIdWithContext>, Less> capabilities;
    std::vector<std::shared_ptr<FeatureIdWithContext>> values;
    for (NotificationBundleIterator it = bundle.GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        if (change->GetSettingsInstanceId() == kCapabilities) {
            const FeatureChangeEnum kind = change->GetFeatureChangeId().GetFeatureChangeEnum();
            if (setting.GetSettingIdType() == AttributeId::AIDE_CAPABILITY && IsCapabilityChange(kind)) {
                capabilities.insert(AsFeaturePath(setting));
            } else if (setting.GetSettingIdType() == AttributeId::AIDE_FEATURE &&
                       kind == FEAT_CHANGE_SUPPORTED_CHANGED) {
                // A feature that became supported or unsupported after its
                // record answered is reported under its own path: a record
                // that holds the old answer is refreshed.
                std::shared_ptr<FeatureIdWithContext> path = AsFeaturePath(setting);
                // Only an existing record is of interest. If it says supported and the
                // capabilities now say unsupported, the path is added; if the two agree, or there
                // is no record, nothing needs refreshing.
                const FeatureInfoSharedPtr record = GetFeatureInfo(*path, false);
                if (record && record->IsSupported() != IsFeatureSupported(*path)) capabilities.insert(path);
            }
        } else if (change->GetSettingsInstanceId() == kCurrent) {
            if (setting.GetSettingIdType() == AttributeId::AIDE_FEATURE) values.push_back(AsFeaturePath(setting));
        }
    }
    // Capability changes are reported before value changes, so that the values are not handled
    // against records that still hold outdated capabilities.
    for (const std::shared_ptr<FeatureIdWithContext>& setting : capabilities) OnCapabilitiesChanged(*setting);
    if (!values.empty()) OnValuesChanged(values);
    // Queued even if nothing in the bundle was of interest; QueueNotifierChange drops the request
    // when a change is already waiting.
    QueueNotifierChange();
}

void ConstraintEngineMkIIHost::ProcessEvent(const EventNotification& event) {
    switch (event.GetEventId().GetEventEnum()) {
    case EVENT_DRIVER_UI_DEFAULT_ALL:
    case EVENT_DRIVER_UI_LOAD:
    case EVENT_PRE_IMPORT_ZPIF:
    case EVENT_POST_IMPORT_ZPIF:
    case EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE:
        ForgetRememberedValues();
        break;
    case EVENT_SETTINGS_LIST_ITEMS_DELETED:
        if (const EventWithFeatureNotification* list = dynamic_cast<const EventWithFeatureNotification*>(&event)) {
            // The parameter is untyped, and its type follows from the event id: item ids for a
            // deletion, item moves for a reordering. The cast checks nothing, so whoever sends the
            // event must pass exactly that type. A null parameter is ignored.
            if (const auto* deleted = static_cast<const SettingIdWithContext::ItemIds*>(event.GetParam()))
                OnListItemsDeleted(list->GetFeatureIdWithContext(), *deleted);
        }
        break;
    case EVENT_SETTINGS_LIST_ITEMS_REORDERED:
        if (const EventWithFeatureNotification* list = dynamic_cast<const EventWithFeatureNotification*>(&event)) {
            if (const auto* moves = static_cast<const SettingsNotificationManager::ItemMoves*>(event.GetParam())) {
                // The moves are reduced to pairs of item indices in their original order, so the
                // engine does not depend on the notification's own types.
                std::vector<ListItemMove> converted;
                for (const auto& move : *moves)
                    converted.push_back({move.first.GetItemIndex(), move.second.GetItemIndex()});
                OnListItemsReordered(list->GetFeatureIdWithContext(), converted);
            }
        }
        break;
    default:
        break;
    }
}
