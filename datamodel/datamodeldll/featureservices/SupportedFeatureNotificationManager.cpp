#include "datamodel/datamodeldll/featureservices/SupportedFeatureNotificationManager.h"

#include <map>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/SettingIdWithContextIndexChanger.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/SmallBlockCache.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;

namespace {

const FeatureChangeId kValueChanged(FEAT_CHANGE_VALUE_CHANGED);

bool IsFeaturePath(const SettingIdWithContext& path) {
    return path.GetSettingIdType() == AttributeId::AIDE_FEATURE;
}

FeatureIdWithContext AsFeaturePath(const SettingIdWithContext& path) {
    FeatureIdWithContext feature;
    feature.PushSettingIdWithContext(path);
    return feature;
}

// Every path of the set with its item at the list given by the prefix
// renumbered.
void Renumber(SetOfSettingIds& set, const SettingIdWithContext& prefix, unsigned index) {
    SettingIdWithContextIndexChanger changer(prefix, index, false);
    SetOfSettingIds moved;
    set.ForEach(changer, moved);
    set.InsertSettings(moved);
}

}  // namespace

const unsigned SupportedFeatureNotificationManager::kObserverPriority = 26015;

SupportedFeatureNotificationManager::SupportedFeatureNotificationManager(DataModelFeatureServices& services,
                                                                         const FeaturePolicies& policies)
    : m_pServices(&services), m_pPolicies(&policies) {}

SupportedFeatureNotificationManager::~SupportedFeatureNotificationManager() = default;

Settings* SupportedFeatureNotificationManager::GetSettingsForInstance(const SettingsInstanceId& instance) const {
    if (instance == SettingsInstanceId(SETTINGS_CURRENT)) return &m_pServices->GetCurrentSettingsRef();
    if (instance == SettingsInstanceId(SETTINGS_DEFAULT)) return &m_pServices->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_ACTIVE);
    return nullptr;
}

void SupportedFeatureNotificationManager::AttachToSettings(const SettingsInstanceId& instance) {
    if (Settings* settings = GetSettingsForInstance(instance)) settings->SetSupportedFeatureNotificationManager(this);
}

void SupportedFeatureNotificationManager::AddSettingsInstance(const SettingsInstanceId& instance) {
    m_pServices->GetCapabilitiesRef().SetSupportedFeatureNotificationManager(this);
    m_instances.push_back(instance);
}

void SupportedFeatureNotificationManager::NotifySupportedFeatures(const SettingsInstanceId& instance) {
    Settings* settings = GetSettingsForInstance(instance);
    if (!settings) return;
    SetOfSettingIds paths;
    const ListOfAttributes& root = settings->GetRootListOfAttributes();
    const FeatureIdWithContext rootPath;
    Walk(*settings, root, rootPath, rootPath, !root.IsSpecified(), paths);
    if (!paths.IsEmpty() && (settings->IsNotifyingObservers() || settings->IsCollectingNotifications()))
        settings->ReportSettingChanges(paths, kValueChanged);
}

void SupportedFeatureNotificationManager::Walk(Settings& settings, const ListValue& list,
                                               const FeatureIdWithContext& path, const FeatureIdWithContext& context,
                                               bool unspecified, SetOfSettingIds& out) {
    std::set<FeatureId, std::less<FeatureId>, SmallBlockAllocator<FeatureId>> present;
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it)) {
        const Attribute* attribute = list.GetAttribute(*it);
        const AttributeId& id = *attribute->GetAttributeIdPtr();
        const bool isFeature = id.GetAttributeIdType() == AttributeId::AIDE_FEATURE;
        if (isFeature && static_cast<const FeatureId&>(id).IsCpssContextFeature()) continue;
        const AttributeValue* value = attribute->GetAttributeValue();
        std::unique_ptr<SettingIdWithContext> member = settings.MakeSettingIdWithContext(path, id, false);
        if (value && value->IsList() && member && IsFeaturePath(*member)) {
            const FeatureIdWithContext memberPath = AsFeaturePath(*member);
            const bool memberUnspecified = unspecified || !value->IsSpecified();
            const ListValue& inner = value->GetListValue();
            if (value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES) {
                const bool contextParent = memberPath.GetFeatureId().IsContextParentFeature();
                if (!(contextParent && memberUnspecified))
                    Walk(settings, inner, memberPath, contextParent ? memberPath : context, memberUnspecified, out);
            } else {
                for (std::unique_ptr<ListValueIterator> item = inner.GetIterator(); inner.IsValid(*item);
                     inner.Increment(*item)) {
                    const Attribute* entry = inner.GetAttribute(*item);
                    const AttributeValue* entryValue = entry->GetAttributeValue();
                    if (!entryValue || entryValue->GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES)
                        continue;
                    std::unique_ptr<SettingIdWithContext> entryPath =
                        settings.MakeSettingIdWithContext(memberPath, *entry->GetAttributeIdPtr(), false);
                    if (!entryPath || !IsFeaturePath(*entryPath)) continue;
                    Walk(settings, entryValue->GetListValue(), AsFeaturePath(*entryPath), context,
                         memberUnspecified || !entryValue->IsSpecified(), out);
                }
            }
        }
        if (isFeature) present.insert(static_cast<const FeatureId&>(id));
    }
    std::vector<FeatureId> supported;
    m_pServices->GetCapabilitiesRef().GetSupportedFeaturesReference(path).GetVectorOfFeatures(supported);
    for (const FeatureId& feature : supported)
        if (present.find(feature) == present.end()) out.InsertSetting(FeatureIdWithContext(context, feature));
}

void SupportedFeatureNotificationManager::SupportedFeaturesHaveChanged(const FeatureIdWithContext& list,
                                                                       const SetOfSettingIds& added,
                                                                       const SetOfSettingIds& removed) {
    ZLR_EXECUTION_CONTEXT(ECIE_FEATURE_VALUE_CHANGES_DUE_TO_SUPPORTED_FEATURE_CHANGES, CZString());
    if (m_instances.empty()) return;
    const bool implied = !list.IsFeatJob() && list.GetFeatureId().IsImpliedParentFeature();
    const FeatureIdWithContext holder = implied ? *list.GetContext() : list;
    for (const SettingsInstanceId& instance : m_instances) {
        Settings* settings = GetSettingsForInstance(instance);
        if (!settings || !settings->IsNotifyingObservers()) continue;
        if (!list.IsFeatJob() && !settings->IsSpecified(holder)) continue;
        const unsigned levels = list.GetNumberOfListOfValuesOfListOfAttributes();
        if (levels == 0) {
            Report(*settings, added, removed);
            continue;
        }
        SetOfSettingIds newly;
        newly.InsertCopyOfSettings(added);
        newly.EnsureParentListOfValuesHaveItemIds();
        SetOfSettingIds gone;
        gone.InsertCopyOfSettings(removed);
        gone.EnsureParentListOfValuesHaveItemIds();
        Expand(*settings, list, 0, levels, newly, gone);
    }
}

void SupportedFeatureNotificationManager::Expand(Settings& settings, const FeatureIdWithContext& list, unsigned level,
                                                 unsigned levels, SetOfSettingIds& added, SetOfSettingIds& removed) {
    FeatureIdWithContext first;
    FeatureIdWithContext rest;
    SettingIdWithContext::ItemIds items;
    list.SplitAtListOfValuesOfListOfAttributes(level, first, rest, items);
    FeatureIdWithContext listPath = first;
    if (!listPath.IsFeatJob() && listPath.GetFeatureId().IsImpliedParentFeature()) listPath = *listPath.GetContext();
    const unsigned count = settings.GetNumberOfListOfValuesItems(listPath);
    for (unsigned i = 0; i < count; ++i) {
        if (i != 0 || level != 0) {
            Renumber(added, listPath, i);
            Renumber(removed, listPath, i);
        }
        if (level + 1 >= levels)
            Report(settings, added, removed);
        else
            Expand(settings, list, level + 1, levels, added, removed);
    }
}

void SupportedFeatureNotificationManager::Report(Settings& settings, const SetOfSettingIds& added,
                                                 const SetOfSettingIds& removed) {
    if (!added.IsEmpty()) settings.ReportSettingChanges(added, kValueChanged);
    if (!removed.IsEmpty()) settings.RevokeNotificationsForSettings(removed, kValueChanged);
}

void SupportedFeatureNotificationManager::BeginImportNotifications(Settings& settings, const AttributeFilter& filter) {
    if (filter.IsPassAll()) return;
    m_pServices->RegisterObserver(*this, settings.GetSettingsInstanceId(), FeatureIdWithContext(FeatureId()),
                                  FeatureChangeId(FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED), kObserverPriority);
}

void SupportedFeatureNotificationManager::EndImportNotifications(Settings& settings, const AttributeFilter& filter) {
    if (filter.IsPassAll()) return;
    m_pServices->UnregisterObserver(*this, settings.GetSettingsInstanceId(), FeatureIdWithContext(FeatureId()),
                                    FeatureChangeId(FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED), kObserverPriority);
}

void SupportedFeatureNotificationManager::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    std::map<SettingsInstanceId, SetOfSettingIds> parents;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        if (!IsFeaturePath(setting)) continue;
        const FeatureIdWithContext feature = AsFeaturePath(setting);
        if (!m_pPolicies->IsManagedParent(feature) || !m_pPolicies->IsContextParent(feature)) continue;
        SettingIdWithContext::ItemIds items;
        std::unique_ptr<SettingIdWithContext> parent = setting.GetWithoutLeafListOfValuesItemIds(items);
        parent->EnsureParentListOfValuesHaveItemIds();
        parents[change->GetSettingsInstanceId()].InsertSetting(*parent);
    }
    for (const auto& entry : parents)
        ProcessNotificationsForNewlyCreatedOrSpecifiedManagedParents(entry.first, entry.second);
}

namespace {

class CollectPaths : public SettingIdWithContextOperator {
public:
    explicit CollectPaths(std::vector<SetOfSettingIds::PathPtr>& out) : m_out(out) {}
    using SettingIdWithContextOperator::operator();
    void operator()(const PathPtr& path) const override { m_out.push_back(path); }

private:
    std::vector<SetOfSettingIds::PathPtr>& m_out;
};

}  // namespace

void SupportedFeatureNotificationManager::ProcessNotificationsForNewlyCreatedOrSpecifiedManagedParents(
    const SettingsInstanceId& instance, const SetOfSettingIds& parents) {
    Settings* settings = GetSettingsForInstance(instance);
    if (!settings) return;
    ZLR_EXECUTION_CONTEXT(ECIE_IMPORT_SETTINGS_NOTIFY_SECOND_PASS, CZString());
    AllFeaturesAttributeFilter filter(m_pPolicies, settings->GetContextsKind());
    std::vector<SetOfSettingIds::PathPtr> paths;
    CollectPaths collect(paths);
    parents.ForEach(collect);
    SetOfSettingIds collected;
    for (const SetOfSettingIds::PathPtr& parent : paths) {
        bool unspecified = false;
        const AttributeValue* value = settings->FindValue(*parent, unspecified);
        if (!value || !value->IsList()) continue;
        bool isListOfValues = false;
        CollectSupportedChildSettings(*parent, unspecified ? false : value->IsSpecified(), value->GetListValue(),
                                      filter, collected, isListOfValues);
    }
    if (!collected.IsEmpty() && settings->IsNotifyingObservers())
        settings->ReportSettingChanges(collected, kValueChanged);
}

void SupportedFeatureNotificationManager::CollectSupportedChildSettings(const SettingIdWithContext& parent,
                                                                        bool specified, const ListValue& list,
                                                                        const AttributeFilter& filter,
                                                                        SetOfSettingIds& out, bool& isListOfValues) {
    isListOfValues = list.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES;
    if (!specified || !IsFeaturePath(parent)) return;
    FeatureIdWithContext copy = AsFeaturePath(parent);
    if (!m_pPolicies->IsContextParent(copy)) return;
    copy.EnsureParentListOfValuesHaveItemIds();
    CapabilitiesManager& capabilities = m_pServices->GetCapabilitiesRef();
    if (!capabilities.IsFeatureSupported(copy, true, true)) return;
    SetOfSettingIds collected;
    if (isListOfValues) {
        copy.PushListOfValuesItemId(ListOfValuesItemId(0));
        collected.InsertSetting(copy);
    }
    std::vector<FeatureId> supported;
    capabilities.GetSupportedFeaturesReference(copy).GetVectorOfFeatures(supported);
    for (const FeatureId& feature : supported) {
        const FeatureIdWithContext child(copy, feature);
        if (filter.IsIncludedInImport(child, !feature.IsParentFeature())) collected.InsertSetting(child);
    }
    if (!isListOfValues) {
        out.InsertSettings(collected);
        return;
    }
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        SetOfSettingIds item;
        item.InsertCopyOfSettings(collected);
        Renumber(item, AsFeaturePath(parent), i);
        out.InsertSettings(item);
    }
}
