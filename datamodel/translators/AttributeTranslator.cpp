/*
 * Provides the steps that translators share when they import into one Settings object. Preparation
 * walks the settings first, empties lists that are to be replaced and takes specified flags away,
 * noting in the import state what it did. The import steps then place lists and values and consult
 * those notes to tell a real change from a value that merely came back. At the end
 * ReportImportChanges corrects times, compares feature lists with their earlier state and informs
 * the listeners. All phases must work on the same state, in this order.
 */
#include "datamodel/translators/AttributeTranslator.h"

#include <algorithm>
#include <typeinfo>

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/featureservices/SupportedFeatureNotificationManager.h"
#include "datamodel/ground/FeatureIds.h"

using namespace DataModelIds;

namespace {

// Clones the path because the sets and maps of the import state keep it, while the context passed
// in belongs to the caller and may be gone when the changes are reported.
SetOfSettingIds::PathPtr Shared(const SettingIdWithContext& path) {
    return SetOfSettingIds::PathPtr(path.Clone().release());
}

// The job path is turned away before its leaf is read, as the other leaf look-ups do.
bool IsTimeZoneOffset(const SettingIdWithContext& context) {
    if (context.IsFeatJob()) return false;
    const SettingId& leaf = context.GetSetting();
    // The feature of that name, by its number (no look-up of its row).
    return leaf.GetAttributeIdType() == AttributeId::AIDE_FEATURE && leaf.GetFeatureEnum() == FeatureIds::kTimeZoneOffset;
}

}  // namespace

// ---- AttributeTransformer

AttributeTransformer::~AttributeTransformer() = default;

ListOfAttributes& AttributeTransformer::GetListOfAttributesFromSettings(Settings& settings) {
    return settings.GetRootListOfAttributes();
}

const ListOfAttributes& AttributeTransformer::GetListOfAttributesFromSettings(const Settings& settings) {
    return settings.GetRootListOfAttributes();
}

// Sends the two sets as separate change kinds, value changes first, and skips an empty one.
// Settings that neither notify nor collect are left at once.
void AttributeTransformer::ReportSettingsAffectedByOperation(Settings& settings, SetOfSettingIds& valueChanged,
                                                             SetOfSettingIds& parentSpecifiedOrCreated) {
    if (!settings.IsNotifyingObservers() && !settings.IsCollectingNotifications()) return;
    if (!valueChanged.IsEmpty()) settings.ReportSettingChanges(valueChanged, FEAT_CHANGE_VALUE_CHANGED);
    if (!parentSpecifiedOrCreated.IsEmpty())
        settings.ReportSettingChanges(parentSpecifiedOrCreated, FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
}

// Passes FEAT_CHANGE_ANY instead of one kind, so the caller need not know which changes were noted
// for the deleted settings.
void AttributeTransformer::RevokeNotificationsForDeletedSettings(Settings& settings, SetOfSettingIds& settingIds) {
    settings.RevokeNotificationsForSettings(settingIds, FeatureChangeId(FEAT_CHANGE_ANY));
}

// A kind that is missing from the map, has a null set or an empty one is passed over, so callers
// can ask for a kind without checking first.
void AttributeTransformer::ReportSpecificChangeType(Settings& settings, FeatureChangeEnum change,
                                                    const ChangeSets& sets) {
    ChangeSets::const_iterator found = sets.find(FeatureChangeId(change));
    if (found != sets.end() && found->second && !found->second->IsEmpty())
        settings.ReportSettingChanges(*found->second, change);
}

void AttributeTransformer::ReportAllSettingsAffectedByImportOperation(Settings& settings, const ChangeSets& sets) {
    // Takes the place of a kind the map lacks; being empty, it is skipped by
    // ReportSettingsAffectedByOperation.
    SetOfSettingIds none;
    ChangeSets::const_iterator value = sets.find(FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
    ChangeSets::const_iterator parent = sets.find(FeatureChangeId(FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
    ReportSettingsAffectedByOperation(settings, value != sets.end() && value->second ? *value->second : none,
                                      parent != sets.end() && parent->second ? *parent->second : none);
    // These three kinds depend on an attached list-of-features notifier, not on whether the
    // settings notify or collect.
    if (settings.GetListOfFeaturesNotifier()) {
        ReportSpecificChangeType(settings, FEAT_CHANGE_SUPPORTED_CHANGED, sets);
        ReportSpecificChangeType(settings, FEAT_CHANGE_REQUIRED_CHANGED, sets);
        ReportSpecificChangeType(settings, FEAT_CHANGE_USER_DEFINABLE_CHANGED, sets);
    }
}

// Answers whether the list is a capability list of features while a notifier is attached. Callers
// pass the answer to PrepareToReplaceListOfValues, which then keeps the feature cache in step with
// the emptied list.
bool AttributeTransformer::PrepareToImportListOfFeatures(const SettingsContext& context,
                                                         SingleSettingsImportState& state,
                                                         const SettingIdWithContext& setting, const ListValue& list) {
    if (list.GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES || !context.GetListOfFeaturesNotifier() ||
        !Settings::IsListOfFeaturesCapabilitySetting(setting))
        return false;
    SingleSettingsImportState::PathPtr key = Shared(setting);
    // Only the first call for a path takes the snapshot. Overwriting it after the list was emptied
    // or partly refilled would lose the state that ReportImportChanges compares with.
    if (!state.GetOriginalFeatureLists().Contains(key)) {
        SharedFeatureIdSet current = state.GetSettings().GetFeatureListCache().GetFeatureIdSet(
            state.GetSettings(), setting, static_cast<const ListOfValues*>(&list));
        // The copy is deep so that later refreshes and rebuilds of the cache cannot reach the
        // snapshot.
        state.GetOriginalFeatureLists().Set(key, SharedFeatureIdSet::CreateDeepCopy(current));
    }
    return true;
}

// Hands the features that ImportNewAttribute gathered for one list to the cache and records the
// rebuilt set under the list's path. It has to run after each feature list and before the next one
// is filled, because all lists share the one gathering set.
void AttributeTransformer::DoPostProcessingForImportOfListOfFeatures(SingleSettingsImportState& state,
                                                                     const SettingIdWithContext& setting) {
    // With nothing gathered the cache is not rebuilt, so a list emptied for replacement relies on
    // the refresh done in PrepareToReplaceListOfValues.
    if (!state.GetImportedFeatures().empty()) {
        SingleSettingsImportState::PathPtr key = Shared(setting);
        SharedFeatureIdSet rebuilt =
            state.GetSettings().GetFeatureListCache().RebuildFeatureIdSet(setting, state.GetImportedFeatures());
        state.GetNewFeatures().Set(key, rebuilt);
    }
    state.GetImportedFeatures().clear();
}

// Applies the imported zone offset to the gathered date-times. It works at the end of the import
// because the offset may arrive after the times it belongs to. Without an offset attribute, or
// with one that holds no integer, the times stay as they are.
void AttributeTransformer::AssignTimeZoneOffsetToImportedDateTimeAttributes(SingleSettingsImportState& state) {
    Attribute* zone = state.GetTimeZoneAttribute();
    if (!zone || state.GetDateTimeAttributes().empty()) return;
    const AttributeValue* zoneValue = zone->GetAttributeValue();
    if (!zoneValue || zoneValue->GetAttributeValueType() != AttributeValue::AVTE_INTEGER) return;
    const int minutes = static_cast<const IntegerValue*>(zoneValue)->GetValue();
    for (Attribute* attribute : state.GetDateTimeAttributes()) {
        DateTimeValue* value = dynamic_cast<DateTimeValue*>(attribute->GetAttributeValue());
        if (!value) continue;
        // The document's times are instants (written with their zone): the
        // offset is recorded, the instant kept. Moving the wall clock instead
        // would shift every time by the offset on each export and import.
        UtcTime time = value->GetValue();
        // The old offset must be read before the new one is set. For example, with 60 recorded and
        // 120 imported, the difference is 120 - 60 = 60, so the time is moved by 60 minutes to go
        // with the new offset. If the new offset is refused, the value is not written back.
        const int before = time.GetOriginalTimeZoneOffset();
        if (!time.SetOriginalTimeZoneOffset(minutes)) continue;
        time.ModifyTimeInMinutes(minutes - before);
        value->SetValue(time);
    }
}

// Closes an import; a state of another type is ignored.
void AttributeTransformer::ReportImportChanges(ImportState& base) {
    SingleSettingsImportState* state = dynamic_cast<SingleSettingsImportState*>(&base);
    if (!state) return;
    Settings& settings = state->GetSettings();
    // Times are corrected before anything is reported, so a listener that reads one sees its final
    // value.
    AssignTimeZoneOffsetToImportedDateTimeAttributes(*state);
    // The items are already gone, so each report uses the count taken before they were deleted.
    for (const std::pair<SingleSettingsImportState::PathPtr, unsigned>& emptied : state->GetEmptiedLists())
        settings.ReportAllListItemsDeleted(*emptied.first, emptied.second);
    ChangeSets sets = state->GetChangeSetsByKind();
    if (IListOfFeaturesNotifier* link = settings.GetListOfFeaturesNotifier()) {
        for (const auto& entry : state->GetOriginalFeatureLists().GetEntries()) {
            // The comparison runs both ways against the snapshot: a list that held A and B and now
            // holds B and C gives C as added and A as removed. A list that was emptied and
            // refilled with the same features causes no call.
            const SharedFeatureIdSet::Set& before = entry.second.value.GetFeatureIds();
            // The present state comes from the cache and not from the list, so it is only as
            // current as the last refresh or rebuild for this path.
            SharedFeatureIdSet now = settings.GetFeatureListCache().GetCachedFeatureIdSet(*entry.first);
            SharedFeatureIdSet::Set added, removed;
            for (const auto& feature : now.GetFeatureIds())
                if (!entry.second.value.IsFeatureIdInSet(feature)) added.insert(feature);
            for (const auto& feature : before)
                if (!now.IsFeatureIdInSet(feature)) removed.insert(feature);
            if (!added.empty() || !removed.empty()) link->ListOfFeaturesChanged(*entry.first, added, removed);
        }
    }
    // Runs whether or not a change was recorded, and ahead of the change reports.
    settings.NoteImported();
    ReportAllSettingsAffectedByImportOperation(settings, sets);
}

// ---- AttributeTranslator

AttributeTranslator::AttributeTranslator(std::unique_ptr<AttributeFilter> filter) : m_filter(std::move(filter)) {
    // The filter may be null. One that is given gets prepared here, before the translator asks it
    // for decisions.
    if (m_filter) m_filter->Prepare();
}

AttributeTranslator::~AttributeTranslator() = default;

CZString AttributeTranslator::GetDebugDisplayString(ImportListOfValuesActionEnum action) {
    switch (action) {
        case E_ACTION_REPLACE: return CZString(u"E_ACTION_REPLACE");
        case E_ACTION_ADD: return CZString(u"E_ACTION_ADD");
        case E_ACTION_MERGE: return CZString(u"E_ACTION_MERGE");
    }
    return CZString(u"UNKNOWN!");
}

CZString AttributeTranslator::GetDebugDisplayString(SourceOfTranslatorDataEnum source) {
    switch (source) {
        case E_INTERNAL_DATA_CURRENT_VERSION: return CZString(u"E_INTERNAL_DATA_CURRENT_VERSION");
        case E_EXTERNAL_DATA_MAY_BE_OLD_VERSION: return CZString(u"E_EXTERNAL_DATA_MAY_BE_OLD_VERSION");
    }
    return CZString(u"UNKNOWN!");
}

// No settings instance has a supported-feature notification manager yet.
void AttributeTranslator::SetupBeforeTranslatorImport(SettingsContext& context, const AttributeFilter& filter) {
    SupportedFeatureNotificationManager* manager = context.GetSupportedFeatureNotificationManager();
    // Both a manager and a context that really is a Settings object are needed; otherwise nothing
    // is begun.
    if (Settings* settings = dynamic_cast<Settings*>(&context); manager && settings)
        manager->BeginImportNotifications(*settings, filter);
}

// Counterpart of SetupBeforeTranslatorImport. It makes the same test, so a begun notification is
// ended when both calls get the same context and filter.
void AttributeTranslator::CleanUpAfterTranslatorImport(SettingsContext& context, const AttributeFilter& filter) {
    SupportedFeatureNotificationManager* manager = context.GetSupportedFeatureNotificationManager();
    if (Settings* settings = dynamic_cast<Settings*>(&context); manager && settings)
        manager->EndImportNotifications(*settings, filter);
}

// While observers are being notified, every path counts. When changes are only collected, just the
// paths accepted by IsListOfValuesOfListOfAttributes are worth recording.
bool AttributeTranslator::AreNotificationsWanted(const Settings& settings, const SettingIdWithContext& context) {
    if (settings.IsNotifyingObservers()) return true;
    return settings.IsCollectingNotifications() && context.IsListOfValuesOfListOfAttributes();
}

std::unique_ptr<SettingIdWithContext> AttributeTranslator::GetUpdatedContextForMember(
    const SettingIdWithContext& parent, const Attribute& member, bool first, bool second) const {
    return GetUpdatedContextForAttribute(parent, *member.GetAttributeIdPtr(), first, second);
}

// Leaves every member undecided, so the caller has to build the member's path and put the question
// to IsIncludedInImport.
AttributeFilter::FeatureDecisionEnum AttributeTranslator::DecideImportOfMember(const AttributeFilter&,
                                                                              const SettingIdWithContext&,
                                                                              const Attribute&, bool) const {
    return AttributeFilter::E_DECIDED_BY_PATH;
}

// Starts at the root with both switches off, so specified flags are taken and managed context
// parents are reset wherever the filter allows it.
void AttributeTranslator::PrepareDestinationForImport(SourceOfTranslatorDataEnum source,
                                                      ImportListOfValuesActionEnum action, ImportState& base) {
    SingleSettingsImportState* state = dynamic_cast<SingleSettingsImportState*>(&base);
    if (!state) return;
    PrepareAttributeListForImport(state->GetFilter(), source, action, *state, FeatureIdWithContext(),
                                  state->GetSettings().GetRootListOfAttributes(), false, false);
}

// Readies one list, then its members through PrepareAttributeInstanceForImport, which calls back
// here for nested lists of attributes. keepSpecified spares the flags of single values further
// down. membersOnly narrows the work to those flags: nested lists of values and managed context
// parents are then left alone.
void AttributeTranslator::PrepareAttributeListForImport(const AttributeFilter& filter,
                                                        SourceOfTranslatorDataEnum source,
                                                        ImportListOfValuesActionEnum action,
                                                        SingleSettingsImportState& state,
                                                        const SettingIdWithContext& context, ListValue& list,
                                                        bool keepSpecified, bool membersOnly) {
    Settings& settings = state.GetSettings();
    const bool isValues = list.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES;
    if (isValues && !membersOnly) {
        const bool features = PrepareToImportListOfFeatures(settings, state, context, list);
        if (action == E_ACTION_REPLACE) PrepareToReplaceListOfValues(state, context, list, features);
    }
    const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(&context);
    const bool endsInItem =
        !context.IsFeatJob() && context.GetLeafAttributeId().GetAttributeIdType() == AttributeId::AIDE_LISTITEM;
    // A managed context parent is reset as a whole to its default, not cleared member by member. A
    // path that ends in a list item is not treated this way.
    if (!isValues && !membersOnly && !endsInItem && feature && !context.IsFeatJob() &&
        filter.IsManagedContextParentList(*feature)) {
        std::unique_ptr<AttributeValue> fresh;
        if (IDefaultValuesProvider* defaults = settings.GetDefaultValuesProvider())
            fresh = defaults->GetDefaultAttributeValue(*feature);
        // No provider, no default, or a default of another type all lead to an empty list of
        // attributes.
        if (!fresh || fresh->GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES)
            fresh.reset(new ListOfAttributes());
        // The flag is remembered across Assign, so the reset changes the contents of the list but
        // not whether it counts as specified.
        const bool wasSpecified = list.IsSpecified();
        list.Assign(*fresh);
        list.SetIsSpecified(wasSpecified);
        if (AreNotificationsWanted(settings, context)) {
            state.ValueChanged().InsertSetting(context);
            if (wasSpecified) state.ParentSpecifiedOrCreated().InsertSetting(context);
        }
        // The members now carry the flags of the default, which the walk below must not take away.
        keepSpecified = true;
    }
    auto prepare = [&](Attribute* member) {
        if (member)
            PrepareAttributeInstanceForImport(filter, source, action, state, context, *member, keepSpecified,
                                              membersOnly);
    };
    // The exact type is compared, so a class derived from ListOfAttributes goes through the
    // general iterator instead of ForEachMember.
    if (!isValues && typeid(list) == typeid(ListOfAttributes))
        static_cast<ListOfAttributes&>(list).ForEachMember(prepare);
    else
        for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it))
            prepare(list.GetAttribute(*it));
    // The list is only noted here; UnspecifyTheseParents acts on it later. The entry holds a bare
    // pointer into the settings, so the list must stay in place until then.
    if (!isValues && list.IsSpecified() && !membersOnly && !endsInItem && feature && !context.IsFeatJob() &&
        settings.GetOwnersFlagA() && filter.IsManagedParentList(*feature))
        state.GetParentsToUnspecify().Set(Shared(context), &list);
}

void AttributeTranslator::PrepareAttributeInstanceForImport(const AttributeFilter& filter,
                                                            SourceOfTranslatorDataEnum source,
                                                            ImportListOfValuesActionEnum action,
                                                            SingleSettingsImportState& state,
                                                            const SettingIdWithContext& parentContext,
                                                            Attribute& attribute, bool keepSpecified,
                                                            bool membersOnly) {
    // An attribute without a value has nothing to prepare.
    AttributeValue* value = attribute.GetAttributeValue();
    if (!value) return;
    // Preparing a single value only takes its specified flag: one that keeps
    // it, or has none, needs neither its path nor the filter.
    const AttributeValue::AttributeValueEnum type = value->GetAttributeValueType();
    if (type != AttributeValue::AVTE_LISTOFVALUES && type != AttributeValue::AVTE_LISTOFATTRIBUTES &&
        (keepSpecified || !value->IsSpecified()))
        return;
    // Most members are refused or admitted by the filter before their path
    // is made.
    const AttributeFilter::FeatureDecisionEnum decided =
        filter.IsPassAll() ? AttributeFilter::E_ADMITTED
                           : DecideImportOfMember(filter, parentContext, attribute, value->IsList());
    if (decided == AttributeFilter::E_REFUSED) return;
    // A member for which no path can be made is left untouched.
    std::unique_ptr<SettingIdWithContext> context = GetUpdatedContextForMember(parentContext, attribute, true, false);
    if (!context) return;
    // Only an undecided member pays for this question; one already admitted goes straight on.
    if (decided == AttributeFilter::E_DECIDED_BY_PATH && !filter.IsIncludedInImport(*context, value->IsList()))
        return;
    Settings& settings = state.GetSettings();
    if (value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) {
        if (membersOnly) return;
        ListValue& list = value->GetListValue();
        const bool features = PrepareToImportListOfFeatures(settings, state, *context, list);
        if (action == E_ACTION_REPLACE) PrepareToReplaceListOfValues(state, *context, list, features);
        // The items are not walked: they are either deleted by now or stay as they are for the
        // import to add to or merge with.
        return;
    }
    if (value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES) {
        const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(context.get());
        // In a membersOnly walk the whole subtree of a managed context parent is skipped.
        if (membersOnly && feature && filter.IsManagedContextParentList(*feature)) return;
        PrepareAttributeListForImport(filter, source, action, state, *context, value->GetListValue(), keepSpecified,
                                      membersOnly);
        return;
    }
    if (!keepSpecified && value->IsSpecified()) {
        // The flag goes now, and the noted path lets ImportNewAttribute see later that the value
        // was specified. If the import brings the same value back, it is therefore not reported as
        // changed.
        value->SetIsSpecified(false);
        if (AreNotificationsWanted(settings, *context)) {
            // The release empties context, so the test above has to use it first.
            SetOfSettingIds::PathPtr path(context.release());  // the set keeps the path made here
            state.PreparedUnspecified().InsertSetting(path);
        }
    }
}

// Empties a list before its new items arrive. The count is taken before the deletion because the
// later report needs it, and a list that is already empty leaves no record at all.
void AttributeTranslator::PrepareToReplaceListOfValues(SingleSettingsImportState& state,
                                                       const SettingIdWithContext& context, ListValue& list,
                                                       bool isListOfFeatures) {
    const unsigned count = list.GetNumItems();
    if (count == 0) return;
    list.DeleteAllAttributes();
    // The cache has to follow at once. If the import brings no features, no rebuild takes place,
    // and the cache would go on naming the deleted ones.
    if (isListOfFeatures) state.GetSettings().GetFeatureListCache().RefreshFeatureIdSet(context, {});
    if (AreNotificationsWanted(state.GetSettings(), context)) {
        state.ValueChanged().InsertSetting(context);
        state.GetEmptiedLists().emplace_back(Shared(context), count);
    }
}

// Settles the specified flag of an imported list and returns its two findings to the caller. A
// list that was unspecified and is present in the source, outside an imported parent, gives true
// and false: the flag is set and both change kinds are noted. A specified list that is absent,
// with nothing forced, gives false and true: the flag is cleared and only a value change is noted.
// Equal findings leave the list alone.
void AttributeTranslator::ProcessListValueSpecifiedState(SingleSettingsImportState& state,
                                                         const SettingIdWithContext& context, ListValue& list,
                                                         bool presentInSource, bool forceChanged,
                                                         bool insideImportedParent, bool& changed,
                                                         bool& parentNotCreated) {
    // RemoveSetting stands first so that the note is taken out even when the list is specified;
    // the other way round, the short circuit would leave a stale entry.
    const bool specifiedBefore = state.PreparedUnspecified().RemoveSetting(context) || list.IsSpecified();
    changed = forceChanged || !specifiedBefore;
    parentNotCreated = insideImportedParent || !presentInSource;
    if (changed == parentNotCreated) return;
    list.SetIsSpecified(presentInSource);
    if (AreNotificationsWanted(state.GetSettings(), context)) {
        state.ValueChanged().InsertSetting(context);
        if (!parentNotCreated) state.ParentSpecifiedOrCreated().InsertSetting(context);
    }
}

// Finds the list to import into or makes a new one. A list that is found belongs to the parent and
// sets existed. A new one is handed over through created and is not yet attached to the parent;
// the returned pointer only looks at it. Null means that none was found and create is off.
ListValue* AttributeTranslator::GetOrCreateChildAttributeList(ListValue& parent, unsigned itemCount,
                                                              const AttributeId& id,
                                                              AttributeValue::AttributeValueEnum type,
                                                              ImportListOfValuesActionEnum action, bool singleChild,
                                                              bool& existed, bool create,
                                                              std::unique_ptr<ListValue>& created) const {
    existed = false;
    if (parent.GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES) {
        // A member with this id whose value is not a list counts as not found.
        if (Attribute* found = parent.FindAttribute(id))
            if (found->GetAttributeValue() && found->GetAttributeValue()->IsList()) {
                existed = true;
                return &found->GetAttributeValue()->GetListValue();
            }
    } else if (singleChild && itemCount == 1 && action == E_ACTION_MERGE && parent.GetNumItems() == 1) {
        // Merging a single source list into a parent with a single item reuses that item's list.
        // With two items on either side it would be unclear which belong together, so the search
        // ends without a match.
        Attribute& first = parent.GetAttributeByIndex(0);
        if (first.GetAttributeValue() && first.GetAttributeValue()->IsList()) {
            existed = true;
            return &first.GetAttributeValue()->GetListValue();
        }
    }
    if (!create) return nullptr;
    if (type == AttributeValue::AVTE_LISTOFATTRIBUTES)
        created.reset(new ListOfAttributes());
    else
        created.reset(new ListOfValues());
    return created.get();
}

// Takes over the value and places it in the parent. In a list of values the given id is not used,
// because an item is numbered by its position; in a list of attributes the id decides between
// replacing and adding. The result is true on every path, including those that change nothing, so
// it does not tell whether something changed.
bool AttributeTranslator::ImportNewAttribute(ImportListOfValuesActionEnum action, SingleSettingsImportState& state,
                                             const SettingIdWithContext& parentContext, ListValue& parent,
                                             const SetOfSettingIds::PathPtr& context, bool forceChanged,
                                             bool insideImportedParent, bool isListOfFeatures,
                                             std::unique_ptr<AttributeId> id, std::unique_ptr<AttributeValue> value) {
    Settings& settings = state.GetSettings();
    if (parent.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) {
        // Only a merge looks for equal items. Bringing A into a list of A and B changes nothing
        // when merging, while E_ACTION_ADD gives A, B, A.
        if (action == E_ACTION_MERGE) {
            for (std::unique_ptr<ListValueIterator> it = parent.GetIterator(); parent.IsValid(*it);
                 parent.Increment(*it)) {
                const Attribute* item = parent.GetAttribute(*it);
                if (item && item->GetAttributeValue() && item->GetAttributeValue()->IsEqual(*value)) return true;
            }
        }
        // The next free position equals the count: a list with items 0 to 2 gets its new item as
        // 3.
        const unsigned index = parent.GetNumItems();
        std::unique_ptr<AttributeId> itemId(new ListOfValuesItemId(index));
        // This view is taken before the value moves into the new attribute, so the feature it may
        // name has to be gathered before that.
        const AttributeValue* placed = value.get();
        if (isListOfFeatures && placed->GetAttributeValueType() == AttributeValue::AVTE_OPTION) {
            const AttributeId& option = static_cast<const OptionValue*>(placed)->GetValue();
            if (option.GetAttributeIdType() == AttributeId::AIDE_FEATURE)
                state.GetImportedFeatures().insert(
                    SharedFeatureIdSet::FeatureIdPtr(new FeatureId(static_cast<const FeatureId&>(option))));
        }
        // The list owns the new attribute from here on; added stays a bare pointer for the time
        // zone notes.
        Attribute* added = parent.AddAttribute(std::unique_ptr<Attribute>(new Attribute(std::move(itemId), std::move(value))));
        if (action != E_ACTION_MERGE) {
            if (parent.GetNumItems() == 1 && AreNotificationsWanted(settings, parentContext))
                state.ValueChanged().InsertSetting(parentContext);
            // The item's path names the list's setting, as the list's path
            // does: only a merge, which reports the item, makes it.
            CollectTimeZoneRelatedAttributes(state, parentContext, added);
            return true;
        }
        // Made once: the change set keeps this path.
        SetOfSettingIds::PathPtr itemContext(parentContext.Clone().release());
        itemContext->PushListOfValuesItemId(ListOfValuesItemId(index));
        if (AreNotificationsWanted(settings, *itemContext)) state.ValueChanged().InsertSetting(itemContext);
        // A merge notes the list as well as the item, so listeners to either path are served.
        if (AreNotificationsWanted(settings, parentContext)) state.ValueChanged().InsertSetting(parentContext);
        CollectTimeZoneRelatedAttributes(state, *itemContext, added);
        return true;
    }
    Attribute* found = parent.FindAttribute(*id);
    bool changed = true;
    Attribute* placed = nullptr;
    if (found && found->GetAttributeValue()) {
        AttributeValue* stored = found->GetAttributeValue();
        // A value counts as specified before if preparation noted it or if it still has its flag.
        // Taking the note out also keeps it from being mistaken for a setting the import did not
        // bring back.
        const bool prepared = state.PreparedUnspecified().RemoveSetting(*context);
        const bool specifiedBefore = prepared || stored->IsSpecified();
        // The value as it was before preparation took its flag.
        if (prepared) stored->SetIsSpecified(true);
        const bool differs = !stored->IsEqual(*value);
        // Read before the move below, after which value is empty.
        const bool importedUnspecified = !value->IsSpecified();
        // When the two are equal the stored value stays, with the flag that was given back above.
        if (differs) found->SetAttributeValue(std::move(value));
        // Equal values can still count as changed. With forceChanged set, outside an imported
        // parent and with a specified value, true != false gives a change. The same value
        // specified before and not forced gives false != false, and nothing is noted.
        if (!differs)
            changed = (forceChanged || !specifiedBefore) != (insideImportedParent || importedUnspecified);
        placed = found;
    } else if (found) {
        // An attribute that existed without a value is filled in place and counts as changed.
        found->SetAttributeValue(std::move(value));
        placed = found;
    } else {
        placed = parent.AddAttribute(std::unique_ptr<Attribute>(new Attribute(std::move(id), std::move(value))));
    }
    if (changed) {
        // The change set keeps the caller's path.
        if (AreNotificationsWanted(settings, *context)) state.ValueChanged().InsertSetting(context);
        CollectTimeZoneRelatedAttributes(state, *context, placed);
    }
    return true;
}

// Takes the flag from the parents noted during preparation. It belongs after the import of the
// members, since it judges the lists by the state they have then.
void AttributeTranslator::UnspecifyTheseParents(SingleSettingsImportState& state) {
    Settings& settings = state.GetSettings();
    for (const auto& entry : state.GetParentsToUnspecify().GetEntries()) {
        ListValue* list = entry.second.value;
        // The flag is tested on the list and again by path through the settings; if either says
        // unspecified, the list is skipped.
        if (!list || !list->IsSpecified() || !settings.IsSpecified(*entry.first)) continue;
        list->SetIsSpecified(false);
        if (AreNotificationsWanted(settings, *entry.first)) state.ValueChanged().InsertSetting(*entry.first);
    }
    // Clearing drops the bare list pointers, and a second call finds nothing to do.
    state.GetParentsToUnspecify().Clear();
}

// Does nothing without a manager. What the manager adds goes into the state's value changes, so
// this has to run before ReportImportChanges sends them out.
void AttributeTranslator::UseSupportedFeatureNotificationManagerToAddNotifications(const AttributeFilter& filter,
                                                                                   SingleSettingsImportState& state) {
    Settings& settings = state.GetSettings();
    SupportedFeatureNotificationManager* manager = settings.GetSupportedFeatureNotificationManager();
    if (!manager) return;
    ProcessParticipatingParentListsWithSupportedFeatureNotificationManager(*manager, filter, state,
                                                                           FeatureIdWithContext(),
                                                                           settings.GetRootListOfAttributes(), false);
}

// Hands every list the filter takes part in to the manager, which adds the
// supported members of the context parents among them; a list counts as
// changed when its parent did or when it is unspecified.
void AttributeTranslator::ProcessParticipatingParentListsWithSupportedFeatureNotificationManager(
    SupportedFeatureNotificationManager& manager, const AttributeFilter& filter, SingleSettingsImportState& state,
    const SettingIdWithContext& context, const ListValue& list, bool parentChanged) {
    // The mark passes downward: once a list counts as changed, every list below it does too.
    const bool changed = parentChanged || !list.IsSpecified();
    if (!context.IsFeatJob()) {
        bool isListOfValues = false;
        manager.CollectSupportedChildSettings(context, changed, list, filter, state.ValueChanged(), isListOfValues);
    }
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it)) {
        const Attribute* attribute = list.GetAttribute(*it);
        const AttributeValue* value = attribute ? attribute->GetAttributeValue() : nullptr;
        if (!value || !value->IsList()) continue;
        std::unique_ptr<SettingIdWithContext> member = GetUpdatedContextForMember(context, *attribute, true, false);
        // A list that has no path or is refused by the filter cuts off everything nested in it.
        if (!member || (!filter.IsPassAll() && !filter.IsIncludedInImport(*member, true))) continue;
        ProcessParticipatingParentListsWithSupportedFeatureNotificationManager(manager, filter, state, *member,
                                                                               value->GetListValue(), changed);
    }
}

// Notes the attributes that AssignTimeZoneOffsetToImportedDateTimeAttributes works on later, and
// returns whether this was one of them. The state keeps bare pointers, so the attributes must
// remain in the settings until that step has run.
bool AttributeTranslator::CollectTimeZoneRelatedAttributes(SingleSettingsImportState& state,
                                                           const SettingIdWithContext& context,
                                                           Attribute* attribute) {
    if (!attribute || !attribute->GetAttributeValue()) return false;
    if (attribute->GetAttributeValue()->GetAttributeValueType() == AttributeValue::AVTE_DATETIME) {
        std::vector<Attribute*>& list = state.GetDateTimeAttributes();
        // The search keeps an attribute from being listed twice when it is imported more than
        // once.
        if (std::find(list.begin(), list.end(), attribute) == list.end()) list.push_back(attribute);
        return true;
    }
    if (IsTimeZoneOffset(context)) {
        // There is one place for the offset, so the one imported last wins.
        state.GetTimeZoneAttribute() = attribute;
        return true;
    }
    return false;
}
