#include "datamodel/datamodeldll/manager/ConstraintEngineHost.h"

#include <utility>
#include "constraintengine/engines/ConstraintEngine.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/manager/ConstraintEngineHostContextRows.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/EventObserverSubject.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/registry/RegistryKey.h"
#include "datamodel/ground/FeatureIds.h"

namespace {

typedef IDriverStateResult R;

const int kJob = DataModelIds::FEATURE_JOB_LEVEL;
const int kNamedPaperEdit = 597;
const unsigned kAccessRead = 0x20019;
const int kExecutionContextId = 31553;
// After the constraint priorities, as the import events expect.
const unsigned kEventOrderKey = 26022;

FeatureIdWithContext Feature(const SettingIdWithContext& setting) { return ConstraintEngine::AsFeature(setting); }

// Visits the levels above the setting, innermost first, until the visitor
// answers true: a parent that names a list item is a list-item level, and
// the level of its feature follows it.
template <class Visit>
void ForEachParentLevel(const SettingIdWithContext& setting, Visit visit) {
    for (std::unique_ptr<SettingIdWithContext> parent = setting.GetSettingParent(); parent && !parent->IsFeatJob();
         parent = parent->GetSettingParent()) {
        const AttributeId::AttributeIdEnum kind = parent->GetLeafAttributeId().GetAttributeIdType();
        if (kind == AttributeId::AIDE_LISTITEM) {
            if (visit(*parent, false)) return;
            SettingIdWithContext::ItemIds items;
            std::unique_ptr<SettingIdWithContext> bare = parent->GetWithoutLeafListOfValuesItemIds(items);
            if (bare && visit(*bare, true)) return;
        } else if (visit(*parent, kind == AttributeId::AIDE_FEATURE)) {
            return;
        }
    }
}

int FeatureNumberOf(const SettingIdWithContext& setting) {
    return Feature(setting).GetFeatureId().GetFeatureEnum();
}

// One step for the innermost level of the setting.
ConstraintEngineHost::ContextPathStep StepOf(const SettingIdWithContext& setting) {
    ConstraintEngineHost::ContextPathStep step;
    SettingIdWithContext::ItemIds items;
    const SettingId& leaf = setting.GetSetting(items);
    if (leaf.GetAttributeIdType() == AttributeId::AIDE_FEATURE)
        step.feature.Reset(new FeatureId(static_cast<const FeatureId&>(leaf)));
    if (items.size() == 1) step.item.Reset(new ListOfValuesItemId(items.front()));
    return step;
}

}  // namespace

ConstraintEngineHost::ConstraintEngineHost(Settings& current, CapabilitiesManager& capabilities,
                                           const FeaturePolicies& policies, DataModelFeatureServices& manager,
                                           const std::shared_ptr<IConstraintEngineMkIIHost>& mkIIHost)
    : m_current(current),
      m_capabilities(capabilities),
      m_policies(policies),
      m_engine(nullptr),
      m_changes(nullptr),
      m_events(nullptr),
      m_manager(manager),
      m_mkIIHost(mkIIHost),
      m_started(false),
      m_restrictionActive(false),
      m_eventsRegistered(false),
      m_correctionRounds(0) {
    m_collections.emplace_back(FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kPageOverrides)));
    m_collections.emplace_back(FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kInsertSheet)));
}

ConstraintEngineHost::~ConstraintEngineHost() {
    if (m_changes) {
        for (const auto& s : m_subscriptions) {
            FeatureChangeObserverManager::SettingPtr setting(s.first.Clone().release());
            m_changes->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), setting,
                                          FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED), s.second);
        }
    }
    if (m_events && m_eventsRegistered) {
        for (DataModelIds::EventEnum e : {DataModelIds::EVENT_PRE_IMPORT_ZPIF, DataModelIds::EVENT_POST_IMPORT_ZPIF})
            m_events->UnregisterObserver(*this, EventObserverSubject(EventId(e)),
                                         kEventOrderKey);
    }
}

// Lifecycle and notifications.

void ConstraintEngineHost::Subscribe(const FeatureIdWithContext& feature, unsigned priority, bool add) {
    if (!m_changes) return;
    FeatureChangeObserverManager::SettingPtr setting(feature.Clone().release());
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    const FeatureChangeId change(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
    if (add) {
        m_changes->RegisterObserver(*this, current, setting, change, priority);
        m_subscriptions.emplace(feature, priority);
    } else {
        m_changes->UnregisterObserver(*this, current, setting, change, priority);
        auto found = m_subscriptions.find(std::make_pair(feature, priority));
        if (found != m_subscriptions.end()) m_subscriptions.erase(found);
    }
}

void ConstraintEngineHost::AttachToDataModel(IConstraintEngine* engine, FeatureChangeObserverManager* changes,
                                             EventObserverManager* events) {
    m_changes = changes;
    m_events = events;
    if (engine) engine->GetRepresentedFeatures(m_represented);
    for (const FeatureIdWithContext& f : m_represented) Subscribe(f, DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS, true);
    for (const FeatureIdWithContext& f : m_collections) Subscribe(f, DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS, true);
    if (m_events) {
        for (DataModelIds::EventEnum e : {DataModelIds::EVENT_PRE_IMPORT_ZPIF, DataModelIds::EVENT_POST_IMPORT_ZPIF})
            m_events->RegisterObserver(*this, EventObserverSubject(EventId(e)),
                                       kEventOrderKey);
        m_eventsRegistered = true;
    }
}

void ConstraintEngineHost::NoteChanges(const NotificationBundle& bundle) {
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    std::vector<FeatureIdWithContext> changed;
    std::vector<FeatureIdWithContext> corrected;
    for (NotificationBundleIterator it = bundle.GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change || !(change->GetSettingsInstanceId() == current) ||
            change->GetFeatureChangeId().GetFeatureChangeEnum() != DataModelIds::FEAT_CHANGE_VALUE_CHANGED ||
            change->GetSettingIdWithContext().GetSettingIdType() != AttributeId::AIDE_FEATURE)
            continue;
        FeatureIdWithContext feature = Feature(change->GetSettingIdWithContext());
        (m_corrected.count(feature) ? corrected : changed).push_back(std::move(feature));
    }
    if (changed.empty() && corrected.empty()) return;
    m_corrected.clear();
    m_correctionRounds = changed.empty() ? m_correctionRounds + 1 : 0;
    if (m_correctionRounds > kMaxCorrectionRounds) return;
    m_engine->NoteFeatureChanges(changed, true);
    m_engine->NoteFeatureChanges(corrected, false);
}

void ConstraintEngineHost::ProcessNotification(const INotification& notification, unsigned) {
    if (!m_engine) return;
    if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        ExecutionContextLifetime marker(std::unique_ptr<ExecutionContextBase>(new BasicExecutionContext(
            kExecutionContextId, CZString(u"datamodel/datamodeldll/constraintenginehost"),
            CZString(u"ConstraintEngineHost::ProcessNotification"), 460, false, CZString())));
        NoteChanges(*bundle);
        m_engine->ResetValueForced();
        m_engine->EvaluateConstraints(0, m_started, false);
        m_engine->EvaluateConstraints(0, m_started, true);
        m_started = true;
        return;
    }
    if (const EventNotification* event = dynamic_cast<const EventNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == DataModelIds::EVENT_PRE_IMPORT_ZPIF)
            OnPreImportZpif();
        else if (event->GetEventId().GetEventEnum() == DataModelIds::EVENT_POST_IMPORT_ZPIF)
            OnPostImportZpif();
    }
}

bool ConstraintEngineHost::IsCollection(const FeatureIdWithContext& feature) const {
    const FeatureId& id = feature.GetFeatureId();
    return id.GetFeatureEnum() != DataModelIds::FEATURE_ANY && id.IsParentFeature();
}

void ConstraintEngineHost::OnPreImportZpif() {
    const unsigned normal = DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS;
    const unsigned delayed = DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS_DELAY_COLLECTIONS_ON_IMPORT;
    for (const FeatureIdWithContext& f : m_represented) {
        if (f.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY) {
            Subscribe(f, delayed, true);
        } else if (IsCollection(f)) {
            Subscribe(f, normal, false);
            Subscribe(f, delayed, true);
        }
    }
    for (const FeatureIdWithContext& f : m_collections) {
        Subscribe(f, normal, false);
        Subscribe(f, delayed, true);
    }
}

void ConstraintEngineHost::OnPostImportZpif() {
    const unsigned normal = DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS;
    const unsigned delayed = DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS_DELAY_COLLECTIONS_ON_IMPORT;
    for (const FeatureIdWithContext& f : m_represented) {
        if (f.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY) {
            Subscribe(f, delayed, false);
        } else if (IsCollection(f)) {
            Subscribe(f, delayed, false);
            Subscribe(f, normal, true);
        }
    }
    for (const FeatureIdWithContext& f : m_collections) {
        Subscribe(f, delayed, false);
        Subscribe(f, normal, true);
    }
}

bool ConstraintEngineHost::IsProgrammaticInfoButtonMessageOn() const {
    try {
        RegistryKey key = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                         CZString(u"Software\\Zelor\\PrinterDriver\\UserConfig"),
                                                         kAccessRead, false);
        return key.GetBooleanValue(CZString(u"IsProgrammaticInfoButtonMessageOn"), false);
    } catch (const ZelorException&) {
        return false;
    }
}

std::vector<FeatureIdWithContext> ConstraintEngineHost::BuildContextList() {
    std::vector<FeatureIdWithContext> list;
    list.reserve(ConstraintEngineHostContextRows::kRowCount);
    // The thread's feature dictionary, asked once for all the rows.
    const FeatureDictionaryInterface& dictionary = IdDictionaryAccess::Get().GetFeatureDictionary();
    for (std::size_t i = 0; i < ConstraintEngineHostContextRows::kRowCount; ++i) {
        const ConstraintEngineHostContextRows::Row& row = ConstraintEngineHostContextRows::kRows[i];
        bool known = true;
        for (int d = 0; d < row.depth; ++d)
            known = known && dictionary.FindFeature(DataModelIds::tagFeatureEnum(row.features[d])) != nullptr;
        if (!known) continue;
        FeatureIdWithContext& entry = list.emplace_back(FeatureId(DataModelIds::tagFeatureEnum(row.features[0])));
        for (int d = 1; d < row.depth; ++d) entry.PushFeature(FeatureId(DataModelIds::tagFeatureEnum(row.features[d])));
    }
    return list;
}

void ConstraintEngineHost::RegisterEngineContexts(IConstraintEngine* engine) {
    if (engine) engine->RegisterContexts(BuildContextList());
}

void ConstraintEngineHost::AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) {
    if (m_engine) m_engine->AddConstraintMsgGenerator(generator);
}

// Policies, restrictions and capabilities.

bool ConstraintEngineHost::IsRequired(const FeatureIdWithContext& f) { return m_policies.IsRequired(f, true); }
bool ConstraintEngineHost::IsReadOnly(const FeatureIdWithContext& f) { return m_policies.IsReadOnly(f, true); }
bool ConstraintEngineHost::IsImmutable(const FeatureIdWithContext& f) { return m_policies.IsImmutable(f); }
bool ConstraintEngineHost::AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& f) {
    return m_policies.AreConstraintsInvolvingFeatureAllowed(f);
}

void ConstraintEngineHost::SetFeatureRestrictionsForConstraints(
    const std::vector<SharedPtr<SettingIdWithContext>>& settings) {
    m_restrictions.clear();
    m_wildcardRestrictions.clear();
    m_restrictionActive = !settings.empty();
    for (const SharedPtr<SettingIdWithContext>& s : settings) {
        if (!s.Get()) continue;
        (s->ContainsWildcards() ? m_wildcardRestrictions : m_restrictions).insert(Feature(*s));
    }
}

void ConstraintEngineHost::RemoveFeatureRestrictionsForConstraints() {
    m_restrictions.clear();
    m_wildcardRestrictions.clear();
    m_restrictionActive = false;
}

bool ConstraintEngineHost::IsFeatureAllowedByRestrictions(const SettingIdWithContext& setting) {
    if (!m_restrictionActive) return true;
    const FeatureIdWithContext f = Feature(setting);
    if (m_restrictions.count(f)) return true;
    for (const FeatureIdWithContext& w : m_wildcardRestrictions)
        if (w.IsEqualWithWildcards(f)) return true;
    return false;
}

bool ConstraintEngineHost::IsSupported(const SettingIdWithContext& setting) {
    return m_capabilities.IsFeatureSupported(Feature(setting), true, true);
}

void ConstraintEngineHost::RemoveFeatureFromCapabilities(const FeatureIdWithContext& feature) {
    m_capabilities.MakeFeatureUnsupported(feature);
}

void ConstraintEngineHost::RemoveValuesFromCapabilities(const FeatureIdWithContext& feature,
                                                        const std::vector<ValueId>& values) {
    m_capabilities.RemoveSupportedValues(feature, values);
}

void ConstraintEngineHost::RemoveUnspecifiedFromCapabilities(const FeatureIdWithContext& feature) {
    if (IsRequired(feature)) return;
    std::unique_ptr<FeatureIdWithContext> parent = feature.GetImmediateParentContext();
    if (parent) m_capabilities.AddRequiredFeature(*parent, feature.GetFeatureId(), true);
}

bool ConstraintEngineHost::GetSupportedValues(const FeatureIdWithContext& feature, std::vector<ValueId>& values) {
    return m_capabilities.GetSupportedValues(feature, values);
}

void ConstraintEngineHost::GetSupportedValuesWithUnspecified(const FeatureIdWithContext& feature,
                                                             std::vector<ValueId>& values) {
    GetSupportedValues(feature, values);
    if (!m_policies.IsRequired(feature, true)) values.push_back(ValueId(DataModelIds::VALUE_ANY));
}

void ConstraintEngineHost::ReportState(const FeatureIdWithContext& feature, DataModelIds::CapabilityTypeEnum type,
                                       DataModelIds::FeatureChangeEnum change) {
    FeatureChangeObserverManager::SettingPtr capability(new CapabilityIdWithContext(feature, type));
    m_manager.GetFeatureChangeObserverManagerRef().AddNotification(
        SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES), capability, FeatureChangeId(change));
}

void ConstraintEngineHost::ReportFeatureStateChanged(const FeatureIdWithContext& feature) {
    ReportState(feature, DataModelIds::CAPTYPE_FEATURE_STATE, DataModelIds::FEAT_CHANGE_STATE_CHANGED);
}

void ConstraintEngineHost::ReportUnspecifiedStateChanged(const FeatureIdWithContext& feature) {
    ReportState(feature, DataModelIds::CAPTYPE_UNSPECIFIED_STATE, DataModelIds::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
}

void ConstraintEngineHost::ReportOptionStateChanged(const FeatureIdWithContext& feature) {
    ReportState(feature, DataModelIds::CAPTYPE_OPTION_STATE, DataModelIds::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
}

void ConstraintEngineHost::GetListItemIds(const SettingIdWithContext& setting, std::vector<ListOfValuesItemId>& items) {
    items.clear();
    const unsigned count = GetNumberOfListItems(setting);
    for (unsigned i = 0; i < count; ++i) items.emplace_back(i);
}

unsigned ConstraintEngineHost::GetNumberOfListItems(const SettingIdWithContext& setting) {
    return m_current.GetNumberOfListOfValuesItems(setting);
}

// Context roots and paths.

bool ConstraintEngineHost::GetContextRootKind(int feature, int& kind) {
    if (feature == kJob || feature == kNamedPaperEdit) {
        kind = 0;
        return true;
    }
    if (feature >= FeatureIds::kCoverFront && feature <= FeatureIds::kInsertSheet) {
        kind = 1;
        return true;
    }
    return false;
}

bool ConstraintEngineHost::IsContextRootSetting(const SettingIdWithContext& setting, int& kind) {
    return GetContextRootKind(FeatureNumberOf(setting), kind);
}

bool ConstraintEngineHost::IsSubContextRoot(const SettingIdWithContext& setting) {
    int kind = 0;
    return IsContextRootSetting(setting, kind) && kind == 1;
}

std::unique_ptr<FeatureIdWithContext> ConstraintEngineHost::GetContextRootSetting(const SettingIdWithContext& setting) {
    if (FeatureNumberOf(setting) == kJob)
        return std::unique_ptr<FeatureIdWithContext>(new FeatureIdWithContext(Feature(setting)));
    std::unique_ptr<FeatureIdWithContext> root;
    ForEachParentLevel(setting, [&](const SettingIdWithContext& level, bool featureLevel) {
        int kind = 0;
        if (!featureLevel || !IsContextRootSetting(level, kind)) return false;
        root.reset(new FeatureIdWithContext(Feature(level)));
        return true;
    });
    if (!root) root.reset(new FeatureIdWithContext(FeatureId(DataModelIds::FEATURE_JOB_LEVEL)));
    return root;
}

int ConstraintEngineHost::GetContextRootFeature(const SettingIdWithContext& setting) {
    std::unique_ptr<FeatureIdWithContext> root = GetContextRootSetting(setting);
    return root->GetFeatureId().GetFeatureEnum();
}

void ConstraintEngineHost::CollectSettingPath(const SettingIdWithContext& setting, ContextPath& path) {
    path.clear();
    if (FeatureNumberOf(setting) == DataModelIds::FEATURE_ANY) return;
    std::unique_ptr<SettingIdWithContext> current = setting.Clone();
    while (current) {
        path.push_back(StepOf(*current));
        std::unique_ptr<SettingIdWithContext> parent = current->GetSettingParent();
        if (!parent || parent->IsFeatJob() || FeatureNumberOf(*parent) == DataModelIds::FEATURE_ANY) break;
        current = std::move(parent);
    }
}

void ConstraintEngineHost::CollectContextPath(const FeatureIdWithContext& feature, ContextPath& path) {
    path.clear();
    FeatureIdWithContext current(feature);
    for (;;) {
        path.push_back(StepOf(current));
        std::unique_ptr<FeatureIdWithContext> context = current.GetContext();
        int kind = 0;
        if (!context || context->IsFeatJob() || IsContextRootSetting(*context, kind)) break;
        current = *context;
    }
}

bool ConstraintEngineHost::FindAncestorPath(const FeatureId& feature, const SettingIdWithContext& setting,
                                            ContextPath& path, bool& sameFeature) {
    path.clear();
    sameFeature = false;
    if (FeatureNumberOf(setting) == feature.GetFeatureEnum()) {
        sameFeature = true;
        return true;
    }
    std::unique_ptr<SettingIdWithContext> current = setting.Clone();
    for (;;) {
        path.push_back(StepOf(*current));
        std::unique_ptr<SettingIdWithContext> parent = current->GetSettingParent();
        if (!parent || parent->IsFeatJob()) return false;
        if (FeatureNumberOf(*parent) == feature.GetFeatureEnum()) return true;
        current = std::move(parent);
    }
}

std::unique_ptr<SettingIdWithContext> ConstraintEngineHost::BuildSettingFromPath(const SettingIdWithContext& root,
                                                                                 const ContextPath& path) {
    std::unique_ptr<SettingIdWithContext> setting(new FeatureIdWithContext(Feature(root)));
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        if (!step->feature.Get()) continue;
        if (step->item.Get())
            setting->PushSetting(*step->feature, *step->item);
        else
            setting->PushSetting(*step->feature);
    }
    return setting;
}

std::unique_ptr<SettingIdWithContext> ConstraintEngineHost::TranslateToContext(DataModelIds::tagFeatureEnum root,
                                                                               const SettingIdWithContext& setting) {
    ContextPath path;
    CollectContextPath(Feature(setting), path);
    const FeatureIdWithContext base = root == DataModelIds::FEATURE_JOB_LEVEL
                                          ? FeatureIdWithContext()
                                          : FeatureIdWithContext(FeatureId(root));
    return BuildSettingFromPath(base, path);
}

bool ConstraintEngineHost::AreInSameContext(const SettingIdWithContext& a, const SettingIdWithContext& b) {
    return GetContextRootSetting(a)->IsEqual(*GetContextRootSetting(b));
}

int ConstraintEngineHost::GetContextRoot(const SettingIdWithContext& setting, int* kind) {
    const int root = GetContextRootFeature(setting);
    int k = 0;
    GetContextRootKind(root, k);
    if (kind) *kind = k;
    return root;
}

std::unique_ptr<SettingIdWithContext> ConstraintEngineHost::ResolveInContext(const SettingIdWithContext& context,
                                                                             const SettingIdWithContext& selection,
                                                                             bool* flag, bool ignoreSupport) {
    bool ignored = false;
    bool& missing = flag ? *flag : ignored;
    missing = false;
    ContextPath path;
    CollectSettingPath(selection, path);
    if (!path.empty() && path.back().feature.Get() && path.back().feature->GetFeatureEnum() == kJob) {
        int selectionKind = 0, contextKind = 0;
        GetContextRoot(selection, &selectionKind);
        GetContextRoot(context, &contextKind);
        if (selectionKind < contextKind) missing = true;
        return selection.Clone();
    }
    std::unique_ptr<SettingIdWithContext> answer;
    ForEachParentLevel(context, [&](const SettingIdWithContext& level, bool featureLevel) {
        int kind = 0;
        if (!featureLevel || !IsContextRootSetting(level, kind)) return false;
        std::unique_ptr<SettingIdWithContext> candidate = BuildSettingFromPath(level, path);
        if (ignoreSupport || IsSupported(*candidate)) {
            answer = std::move(candidate);
            return true;
        }
        missing = true;
        return false;
    });
    if (answer) return answer;
    // Above a top-level setting the job level stands as the root.
    std::unique_ptr<SettingIdWithContext> candidate = BuildSettingFromPath(FeatureIdWithContext(), path);
    if (ignoreSupport || IsSupported(*candidate)) return candidate;
    missing = true;
    return nullptr;
}

int ConstraintEngineHost::GetResolvedContextKind(const SettingIdWithContext& context,
                                                 const SettingIdWithContext& selection) {
    bool flag = false;
    std::unique_ptr<SettingIdWithContext> resolved = ResolveInContext(context, selection, &flag, false);
    if (!resolved) return 0;
    int kind = 0;
    GetContextRoot(*resolved, &kind);
    return kind;
}

bool ConstraintEngineHost::ResolveRelationCounterpart(const SettingIdWithContext& setting, const FeatureId& first,
                                                      const FeatureId& second,
                                                      SharedPtr<SettingIdWithContext>& counterpart, bool* fromJob) {
    bool ignored = false;
    bool& job = fromJob ? *fromJob : ignored;
    job = false;
    ContextPath path;
    bool same = false;
    std::unique_ptr<SettingIdWithContext> anchor;
    bool flag = false;
    if (FindAncestorPath(first, setting, path, same)) {
        if (same) return false;
        anchor = ResolveInContext(setting, FeatureIdWithContext(second), &flag, false);
    } else {
        if (!FindAncestorPath(second, setting, path, same) || same) return false;
        anchor = ResolveInContext(setting, FeatureIdWithContext(first), &flag, false);
    }
    if (!anchor) return true;
    std::unique_ptr<SettingIdWithContext> candidate = BuildSettingFromPath(*anchor, path);
    if (IsSupported(*candidate)) {
        counterpart.Reset(candidate.release());
        return true;
    }
    if (GetContextRootFeature(*candidate) == kJob) return true;
    std::unique_ptr<SettingIdWithContext> atJob = TranslateToContext(DataModelIds::FEATURE_JOB_LEVEL, *candidate);
    if (atJob) {
        counterpart.Reset(atJob.release());
        job = true;
    }
    return true;
}

// Values.

bool ConstraintEngineHost::CompareValues(const AttributeValue* value, const AttributeValue* reference,
                                         IDriverStateResult::OperatorComparisonEnum comparison) {
    const std::unique_ptr<AttributeValue> none = ConstraintEngine::UnspecifiedOption();
    const AttributeValue& v = value ? *value : *none;
    const AttributeValue& r = reference ? *reference : *none;
    const bool equal = v.IsEqual(r);
    const bool less = v.LessThan(r);
    bool direct = false;
    switch (comparison) {
        case R::IS_SET_TO: direct = equal || (!v.IsSpecified() && !r.IsSpecified()); break;
        case R::IS_NOT_SET_TO: direct = v.IsSpecified() != r.IsSpecified() || !equal; break;
        case R::IS_SMALLER_OR_EQUAL_TO: direct = equal || less; break;
        case R::IS_SMALLER_THAN: direct = less; break;
        case R::IS_GREATER_OR_EQUAL_TO: direct = !less; break;
        case R::IS_GREATER_THAN: direct = !less && !equal; break;
        default: return false;
    }
    if (direct) return true;
    // An option and a string compare by the option's text.
    if (value && reference && value->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
        reference->GetAttributeValueType() == AttributeValue::AVTE_STRING) {
        const StringValue text(value->GetAsCpssString());
        return CompareValues(&text, reference, comparison);
    }
    if (value && reference && reference->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
        value->GetAttributeValueType() == AttributeValue::AVTE_STRING) {
        const StringValue text(reference->GetAsCpssString());
        return CompareValues(value, &text, comparison);
    }
    return false;
}

bool ConstraintEngineHost::CompareCurrentValue(const SettingIdWithContext& setting, const AttributeValue* reference,
                                               IDriverStateResult::OperatorComparisonEnum comparison) {
    std::unique_ptr<AttributeValue> current = GetCurrentValue(setting);
    return CompareValues(current.get(), reference, comparison);
}

std::unique_ptr<AttributeValue> ConstraintEngineHost::GetCurrentValue(const SettingIdWithContext& setting) {
    int status = 3;
    std::unique_ptr<AttributeValue> copy = m_current.GetAttributeValueCopy(setting, status);
    if (status == 1) return copy;
    if (GetContextRootFeature(setting) == kJob || IsSubContextRoot(setting)) return ConstraintEngine::UnspecifiedOption();
    if (m_engine && m_engine->IsFeatureDisabled(Feature(setting))) return ConstraintEngine::UnspecifiedOption();
    std::unique_ptr<SettingIdWithContext> atJob = TranslateToContext(DataModelIds::FEATURE_JOB_LEVEL, setting);
    if (atJob) return GetCurrentValue(*atJob);
    return copy;
}

std::unique_ptr<AttributeValue> ConstraintEngineHost::GetDefaultValue(const FeatureIdWithContext& feature) {
    try {
        // The data-model manager exposes its default settings as a source-data
        // integrator; other feature services answer from the active defaults.
        SourceDataIntegratorInterfaces* integrator = dynamic_cast<SourceDataIntegratorInterfaces*>(&m_manager);
        DefaultSettings& defaults = m_manager.GetDefaultSettingsRef();
        ListOfFeaturesRef features = integrator ? integrator->GetDefaultSettings()
                                                : defaults.GetFeaturesOfDefaults(defaults.GetActiveDefaultsLevel());
        std::unique_ptr<FeatureRef> ref = features.GetFeature(feature);
        std::unique_ptr<AttributeValue> value = ref ? ref->GetDefaultAttributeValue() : nullptr;
        if (!value || !value->IsSpecified()) return ConstraintEngine::UnspecifiedOption();
        return value;
    } catch (const ZelorException&) {
        return nullptr;
    }
}

bool ConstraintEngineHost::SetValue(const FeatureIdWithContext& feature, const AttributeValue* value, bool* changed,
                                    bool checkOnly, bool markSpecifiedOnly) {
    bool ignored = false;
    bool& wasChanged = changed ? *changed : ignored;
    wasChanged = false;
    int status = 3;
    std::unique_ptr<AttributeValue> current = m_current.GetAttributeValueCopy(feature, status);
    const bool supported = IsSupported(feature);
    if (!markSpecifiedOnly && (!value || !value->IsSpecified()) && GetContextRootFeature(feature) != kJob) {
        std::unique_ptr<SettingIdWithContext> atJob = TranslateToContext(DataModelIds::FEATURE_JOB_LEVEL, feature);
        if (atJob) {
            std::unique_ptr<AttributeValue> jobValue = GetCurrentValue(*atJob);
            if (jobValue && jobValue->IsSpecified()) return false;
        }
    }
    const AttributeValue* reference = supported ? current.get() : nullptr;
    if (!markSpecifiedOnly && CompareValues(value, reference, R::IS_SET_TO)) return true;
    if (!supported || IsReadOnly(feature)) return false;
    try {
        if (value && ConstraintEngine::CompareOptionToValue(ValueId(DataModelIds::VALUE_ANY), value, R::IS_SET_TO)) {
            if (IsRequired(feature) || status == 2) return false;
            if (checkOnly) return true;
            m_current.SetIsSpecified(feature, false);
            wasChanged = true;
            m_corrected.insert(feature);
            return true;
        }
        if (markSpecifiedOnly) {
            if (checkOnly) return true;
            m_current.SetIsSpecified(feature, true);
            wasChanged = true;
            m_corrected.insert(feature);
            return true;
        }
        if (!value) return true;
        if (current && status != 2 && current->IsEqual(*value)) return true;
        if (checkOnly) return true;
        m_current.SetValue(feature, value->Clone());
        wasChanged = true;
        m_corrected.insert(feature);
        return true;
    } catch (const ZelorException&) {
        wasChanged = false;
        return false;
    }
}
