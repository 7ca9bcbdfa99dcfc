// The list operations of Settings: list readers and writers, item editing,
// comparing and copying values, identical-item groups.
#include <algorithm>
#include <set>

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/datamodeldll/settings/IdenticalItemGroups.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/attributes/ListOfValuesSettingsReference.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/SettingsTranslation.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "utilities/ground/ThrowSupport.h"

namespace {

// ListChanged reports this id and ReplaceOrExtendListOfFeatures looks for the same id among the
// deferred notifications, so both must keep using one constant.
const FeatureChangeId kValueChanged(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);

std::unique_ptr<SettingIdWithContext> WithoutTrailingItems(const SettingIdWithContext& path, Settings::ItemIds& items) {
    return path.GetWithoutLeafListOfValuesItemIds(items);
}

// Keeps only the members of the features given; all of them for none.
void RestrictToFeatures(AttributeValue& collection, const Settings::ExcludedFeatures& features) {
    // An empty vector means no restriction, not an empty result, so callers cannot use it to strip
    // every member.
    if (features.empty()) return;
    ListValue& list = collection.GetListValue();
    // The loop header has no increment on purpose. A kept member advances the iterator, while
    // DeleteAttribute has to leave it on the following member; incrementing after a delete as well
    // would skip one.
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it);) {
        const AttributeId& id = *list.GetAttribute(*it)->GetAttributeIdPtr();
        const bool kept = std::any_of(features.begin(), features.end(),
                                      [&](const SharedPtr<FeatureId>& feature) { return feature->IsEqual(id); });
        if (kept)
            list.Increment(*it);
        else
            list.DeleteAttribute(*it);
    }
}

// Each feature is cloned and the clone's ownership passes to the new shared pointer, so the ids do
// not depend on the caller's vector.
ListValue::IdVector ToIdVector(const Settings::ExcludedFeatures& features) {
    ListValue::IdVector ids;
    for (const SharedPtr<FeatureId>& feature : features)
        ids.push_back(SharedPtr<AttributeId, AttributeIdCompare>(feature->Clone().release()));
    return ids;
}

// Shared body of the typed list readers. The element type is checked before any item is converted,
// because the converters cast items without a check of their own. The output is cleared only after
// that check, so on status 3 the caller's vector keeps its old content. An unspecified list is
// still read in full and answers 2.
template <class T, class Convert>
int ReadList(const Settings& settings, const SettingIdWithContext& path, AttributeValue::AttributeValueEnum element,
             std::vector<T>& out, Convert convert) {
    int status = 3;
    const ListOfValues* list = dynamic_cast<const ListOfValues*>(settings.GetValue(path, status));
    if (!list || !list->IsElementTypeCompatible(element)) return 3;
    out.clear();
    for (unsigned i = 0; i < list->GetNumItems(); ++i) out.push_back(convert(list->GetAttributeValueByIndex(i)));
    return status;
}

}  // namespace

// Null covers both a missing value and one that is not a list of values, since the dynamic_cast
// passes null through. The unspecified flag is dropped because item editing works on unspecified
// lists as well.
ListOfValues* Settings::FindListOfValues(const SettingIdWithContext& path) const {
    bool unspecified = false;
    return dynamic_cast<ListOfValues*>(FindMutableValue(path, unspecified));
}

// The last step of each list change in this code. The change is noted before it is reported, so an
// observer reached by the report already finds it noted. Call it after the list and any cached
// feature set are up to date.
void Settings::ListChanged(const SettingIdWithContext& listPath) {
    NoteChange(listPath);
    ReportSettingChange(listPath, kValueChanged);
}

// Readers.

ListOfFeaturesSettingsReference Settings::GetListOfFeaturesValue(const SettingIdWithContext& path, int& status) const {
    // Unlike GetListOfValuesValue this looks up a mutable list from a const method, because
    // RemoveFeatureIdFromList later edits the list through the returned reference. Status 1 needs
    // both the list and its enclosing lists specified: a specified list inside an unspecified one
    // gives 2.
    bool unspecified = false;
    ListOfValues* list = dynamic_cast<ListOfValues*>(FindMutableValue(path, unspecified));
    status = !list ? 3 : list->IsSpecified() && !unspecified ? 1 : 2;
    return ListOfFeaturesSettingsReference(*this, path, list, unspecified);
}

ListOfValuesSettingsReference Settings::GetListOfValuesValue(const SettingIdWithContext& path, int& status) const {
    bool unspecified = false;
    const ListOfValues* list = dynamic_cast<const ListOfValues*>(FindValue(path, unspecified));
    status = !list ? 3 : list->IsSpecified() && !unspecified ? 1 : 2;
    return ListOfValuesSettingsReference(list, unspecified);
}

int Settings::GetListOfResolutionsValue(const SettingIdWithContext& path, std::vector<Resolution>& out) const {
    // The cast relies on ReadList having refused lists whose elements are not compatible with
    // resolutions.
    return ReadList(*this, path, AttributeValue::AVTE_RESOLUTION, out, [](const AttributeValue& v) {
        const ResolutionValue& r = static_cast<const ResolutionValue&>(v);
        return Resolution(r.GetCrossFeedDirection(), r.GetFeedDirection(), r.GetUnits());
    });
}

int Settings::GetListOfStringsValue(const SettingIdWithContext& path, std::vector<CZString>& out) const {
    return ReadList(*this, path, AttributeValue::AVTE_STRING, out,
                    [](const AttributeValue& v) { return v.GetAsCpssString(); });
}

int Settings::GetListOfRangesOfIntegerValue(const SettingIdWithContext& path, std::vector<RangeOfInteger>& out) const {
    return ReadList(*this, path, AttributeValue::AVTE_RANGEOFINTEGER, out, [](const AttributeValue& v) {
        const RangeOfIntegerValue& r = static_cast<const RangeOfIntegerValue&>(v);
        return RangeOfInteger(r.GetLowerBound(), r.GetUpperBound());
    });
}

// On status 3 the output is left untouched; for 1 and 2 it is cleared first, so old entries never
// mix with the new ones.
int Settings::GetListOfValuesAsVector(const SettingIdWithContext& path, std::vector<ValueId>& out) const {
    int status = 3;
    ListOfValuesSettingsReference list = GetListOfValuesValue(path, status);
    if (status == 3) return 3;
    out.clear();
    list.GetVectorOfValues(out);
    return status;
}

// Counts the entries of either kind of list, including members of a collection, and does so for
// unspecified lists too. Zero can therefore mean an empty list, a missing value or a value that is
// not a list.
unsigned Settings::GetNumberOfListOfValuesItems(const SettingIdWithContext& path) const {
    bool unspecified = false;
    const AttributeValue* value = FindValue(path, unspecified);
    return value && value->IsList() ? value->GetListValue().GetNumItems() : 0;
}

// Goes one level deep only; CollectSettingIds is the recursive counterpart. Members for which no
// path can be made are left out, so the result may be shorter than the list.
std::vector<std::unique_ptr<SettingIdWithContext>> Settings::GetOtherSettingsInContext(
    const SettingIdWithContext& path) const {
    std::vector<std::unique_ptr<SettingIdWithContext>> out;
    bool unspecified = false;
    const AttributeValue* value = FindValue(path, unspecified);
    if (!value || !value->IsList()) return out;
    const ListValue& list = value->GetListValue();
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it))
        if (std::unique_ptr<SettingIdWithContext> member =
                MakeSettingIdWithContext(path, *list.GetAttribute(*it)->GetAttributeIdPtr(), false))
            out.push_back(std::move(member));
    return out;
}

// Depth first: each member's path is inserted before the paths below it. The path passed in is
// only the context and is not inserted itself.
void Settings::CollectSettingIds(const SettingIdWithContext& path, const ListValue& list, SetOfSettingIds& out) const {
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it)) {
        const Attribute* member = list.GetAttribute(*it);
        std::unique_ptr<SettingIdWithContext> memberPath = MakeSettingIdWithContext(path, *member->GetAttributeIdPtr(), false);
        // A member without a path is skipped together with everything below it, since its children
        // would have no context to build their paths from.
        if (!memberPath) continue;
        out.InsertSetting(*memberPath);
        if (member->GetAttributeValue() && member->GetAttributeValue()->IsList())
            CollectSettingIds(*memberPath, member->GetAttributeValue()->GetListValue(), out);
    }
}

// Writers.

bool Settings::ReplaceOrExtendListOfValues(const SettingIdWithContext& path,
                                           std::vector<std::unique_ptr<AttributeValue>> values, bool add,
                                           const bool* specified) {
    // All checks on the path and the syntax come before CreateParentLists, which may add levels to
    // the tree; a call refused here must leave the tree as it was. Only the first value's type is
    // tested because each caller here builds values of a single type. An empty vector passes,
    // which is how a list is cleared.
    if (path.IsFeatJob()) return false;
    const SettingId& leaf = path.GetSetting();
    if (leaf.GetUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES) return false;
    if (!values.empty() && (!leaf.IsValidSyntax(values.front()->GetAttributeValueType()) || values.front()->IsList()))
        return false;
    Parent parent;
    ListOfValues* list = dynamic_cast<ListOfValues*>(&CreateParentLists(path, parent, true));
    if (!list) return false;
    bool changed = false;
    // A null pointer leaves the specified state alone. Flipping the state counts as a change only
    // when no enclosing list is unspecified.
    if (specified && list->IsSpecified() != *specified) {
        list->SetIsSpecified(*specified);
        changed = !parent.unspecified;
    }
    // The values move into shared pointers, which take over ownership; the unique pointers are
    // empty afterwards.
    std::vector<SharedPtr<AttributeValue>> shared;
    shared.reserve(values.size());
    for (std::unique_ptr<AttributeValue>& value : values) shared.push_back(SharedPtr<AttributeValue>(value.release()));
    if (add) {
        // The call must stand on the left of the or: with changed first, short-circuiting would
        // skip adding the values whenever the specified state had just flipped.
        changed = list->AddMissingAttributeValues(shared) || changed;
    } else {
        // Replacing any non-empty list counts as a change even if the new values equal the old
        // ones; only replacing empty with empty does not.
        const unsigned oldCount = list->GetNumItems();
        if (oldCount > 0) {
            list->DeleteAllAttributes();
            changed = true;
        }
        // Only positions that no longer exist are reported as deleted. Going from 5 items to 3
        // reports indexes 3 and 4 with the old count 5, while indexes 0 to 2 count as kept
        // although their values were replaced. The report is sent before the new values go in, and
        // ListChanged follows at the end.
        if (shared.size() < oldCount) {
            ItemIds deleted;
            for (unsigned i = static_cast<unsigned>(shared.size()); i < oldCount; ++i) deleted.emplace_back(i);
            ReportListItemsDeleted(path, deleted, oldCount);
        }
        if (!shared.empty()) {
            list->AddSharedAttributeValues(shared);
            changed = true;
        }
    }
    if (changed) ListChanged(path);
    return changed;
}

bool Settings::ReplaceOrExtendListOfFeatures(const SettingIdWithContext& path, const SharedFeatureIdSet::Set& features,
                                             bool add, const bool* specified) {
    if (path.IsFeatJob()) return false;
    const SettingId& leaf = path.GetSetting();
    if (leaf.GetUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES) return false;
    Parent parent;
    ListOfValues* list = dynamic_cast<ListOfValues*>(&CreateParentLists(path, parent, true));
    if (!list) return false;
    bool changed = false;
    if (specified && list->IsSpecified() != *specified) {
        list->SetIsSpecified(*specified);
        changed = !parent.unspecified;
    }
    // Read before the list is emptied, because added and removed are differences against it. With
    // current {A, B} and features {B, C}, a replace gives added {C} and removed {A} and writes B
    // and C; an add gives added {C}, removed stays empty and only C is appended.
    const SharedFeatureIdSet current = m_featureListCache.GetFeatureIdSet(path, list);
    SharedFeatureIdSet::Set added;
    SharedFeatureIdSet::Set removed;
    for (const SharedFeatureIdSet::FeatureIdPtr& feature : features)
        if (!current.IsFeatureIdInSet(*feature)) added.insert(feature);
    if (!add)
        for (const SharedFeatureIdSet::FeatureIdPtr& feature : current.GetFeatureIds())
            if (features.find(feature) == features.end()) removed.insert(feature);
    const SharedFeatureIdSet::Set& toWrite = add ? added : features;
    // A replace rewrites a non-empty list even when the features are the same, so changed is then
    // true while added and removed are both empty. The notifier has to accept two empty sets.
    if (!add && !list->IsEmpty()) {
        list->DeleteAllAttributes();
        changed = true;
    }
    for (const SharedFeatureIdSet::FeatureIdPtr& feature : toWrite) {
        list->AddAttributeValue(std::unique_ptr<AttributeValue>(new OptionValue(*feature)));
        changed = true;
    }
    // The cached set is updated before anything is reported, so observers that ask for the
    // features get the new ones. A replace refreshes it even if nothing changed; an add passes on
    // only the features that were missing.
    if (add) {
        if (!added.empty()) m_featureListCache.RebuildFeatureIdSet(path, added);
    } else {
        m_featureListCache.RefreshFeatureIdSet(path, features);
    }
    // The general value-changed report goes out first, then the optional notifier receives the
    // exact difference.
    if (changed) {
        ListChanged(path);
        if (GetListOfFeaturesNotifier()) GetListOfFeaturesNotifier()->ListOfFeaturesChanged(path, added, removed);
        return true;
    }
    // With nothing changed here, a value-changed notification may still be waiting from an earlier
    // deferral. Once deferring is over this call reports it, but the result stays false because
    // this write changed nothing.
    if (!IsDeferring() && IsDeferredNotificationWaiting(path, kValueChanged)) ListChanged(path);
    return false;
}

// Wraps each id in an option value and replaces the list, keeping the order given. The null last
// argument, here and in the writers below, leaves the list's specified state as it is.
bool Settings::SetListOfOptionValues(const SettingIdWithContext& path, const std::vector<SharedPtr<AttributeId>>& ids) {
    std::vector<std::unique_ptr<AttributeValue>> values;
    values.reserve(ids.size());
    for (const SharedPtr<AttributeId>& id : ids) values.emplace_back(new OptionValue(*id));
    return ReplaceOrExtendListOfValues(path, std::move(values), false, nullptr);
}

// Only values the list does not hold yet are added, and the result is true only if at least one
// was.
bool Settings::AddToListOfOptionValues(const SettingIdWithContext& path,
                                       const std::vector<SharedPtr<AttributeId>>& ids) {
    std::vector<std::unique_ptr<AttributeValue>> values;
    values.reserve(ids.size());
    for (const SharedPtr<AttributeId>& id : ids) values.emplace_back(new OptionValue(*id));
    return ReplaceOrExtendListOfValues(path, std::move(values), true, nullptr);
}

// Resolutions become attribute values in the order cross-feed, feed, units, the same order in
// which GetListOfResolutionsValue reads them back.
bool Settings::SetListOfResolutions(const SettingIdWithContext& path, const std::vector<Resolution>& values) {
    std::vector<std::unique_ptr<AttributeValue>> made;
    made.reserve(values.size());
    for (const Resolution& r : values)
        made.emplace_back(new ResolutionValue(r.GetCrossFeedValue(), r.GetFeedValue(), r.GetUnits()));
    return ReplaceOrExtendListOfValues(path, std::move(made), false, nullptr);
}

bool Settings::AddToListOfResolutions(const SettingIdWithContext& path, const std::vector<Resolution>& values) {
    std::vector<std::unique_ptr<AttributeValue>> made;
    made.reserve(values.size());
    for (const Resolution& r : values)
        made.emplace_back(new ResolutionValue(r.GetCrossFeedValue(), r.GetFeedValue(), r.GetUnits()));
    return ReplaceOrExtendListOfValues(path, std::move(made), true, nullptr);
}

bool Settings::SetListOfRangesOfInteger(const SettingIdWithContext& path, const std::vector<RangeOfInteger>& values) {
    std::vector<std::unique_ptr<AttributeValue>> made;
    made.reserve(values.size());
    for (const RangeOfInteger& r : values) made.emplace_back(new RangeOfIntegerValue(r.GetLowerBound(), r.GetUpperBound()));
    return ReplaceOrExtendListOfValues(path, std::move(made), false, nullptr);
}

bool Settings::AddToListOfRangesOfInteger(const SettingIdWithContext& path,
                                          const std::vector<RangeOfInteger>& values) {
    std::vector<std::unique_ptr<AttributeValue>> made;
    made.reserve(values.size());
    for (const RangeOfInteger& r : values) made.emplace_back(new RangeOfIntegerValue(r.GetLowerBound(), r.GetUpperBound()));
    return ReplaceOrExtendListOfValues(path, std::move(made), true, nullptr);
}

// Feature lists use their own writer rather than the one for plain values, because the cached
// feature set and the list-of-features notifier must follow the change.
bool Settings::SetListOfFeatures(const SettingIdWithContext& path, const SharedFeatureIdSet& features) {
    return ReplaceOrExtendListOfFeatures(path, features.GetFeatureIds(), false, nullptr);
}

bool Settings::AddToListOfFeatures(const SettingIdWithContext& path, const SharedFeatureIdSet& features) {
    return ReplaceOrExtendListOfFeatures(path, features.GetFeatureIds(), true, nullptr);
}

namespace {
// Copies every feature id into a shared pointer of its own, so the set does not refer to the
// caller's vector.
SharedFeatureIdSet::Set ToSet(const std::vector<FeatureId>& features) {
    SharedFeatureIdSet::Set set;
    for (const FeatureId& feature : features) set.insert(SharedFeatureIdSet::FeatureIdPtr(new FeatureId(feature)));
    return set;
}
}  // namespace

bool Settings::SetListOfFeatureIds(const SettingIdWithContext& path, const std::vector<FeatureId>& features) {
    return ReplaceOrExtendListOfFeatures(path, ToSet(features), false, nullptr);
}

bool Settings::AddToListOfFeatureIds(const SettingIdWithContext& path, const std::vector<FeatureId>& features) {
    return ReplaceOrExtendListOfFeatures(path, ToSet(features), true, nullptr);
}

// Item editing.

void Settings::DeleteListOfValuesItem(const SettingIdWithContext& itemPath) {
    ItemIds items;
    std::unique_ptr<SettingIdWithContext> listPath = WithoutTrailingItems(itemPath, items);
    if (!listPath) return;
    ListOfValues* list = FindListOfValues(*listPath);
    if (!list) return;
    // Only the first of the stripped trailing items is used as the index into the list.
    const unsigned index = items.empty() ? 0 : items.front().GetItemIndex();
    // The count is taken before the delete, as the report needs the old size: removing index 1 of
    // 4 items reports index 1 with count 4. Both reports follow the delete, so if it throws
    // nothing is announced.
    const unsigned count = list->GetNumItems();
    list->DeleteAttributeByIndex(index);
    ReportListItemsDeleted(*listPath, {ListOfValuesItemId(index)}, count);
    ListChanged(*listPath);
}

void Settings::DeleteListOfValuesItems(const SettingIdWithContext& listPath, const ItemIds& items) {
    if (items.empty()) return;
    ListOfValues* list = FindListOfValues(listPath);
    if (!list) return;
    const unsigned count = list->GetNumItems();
    // The set sorts the indexes and merges repeats, so an item named twice is deleted once: {3, 1,
    // 3} becomes {1, 3}. It also makes the highest index available for the bounds check.
    std::set<unsigned> indexes;
    for (const ListOfValuesItemId& item : items) indexes.insert(item.GetItemIndex());
    // Every index is checked before anything is deleted.
    if (*indexes.rbegin() >= count) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    // Deletes from the highest index down, so the remaining indexes stay right. Deleting 1 before
    // 3 would move the item at 3 to 2, and the next delete would hit its neighbour.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) list->DeleteAttributeByIndex(*it);
    ReportListItemsDeleted(listPath, items, count);
    ListChanged(listPath);
}

void Settings::DeleteAllListOfValuesItems(const SettingIdWithContext& listPath) {
    ListOfValues* list = FindListOfValues(listPath);
    // An empty list returns early, so clearing it again sends no notifications.
    if (!list || list->IsEmpty()) return;
    const unsigned count = list->GetNumItems();
    list->DeleteAllAttributes();
    ReportAllListItemsDeleted(listPath, count);
    ListChanged(listPath);
}

void Settings::SwapListOfValuesItems(const SettingIdWithContext& listPath, const ListOfValuesItemId& a,
                                     const ListOfValuesItemId& b) {
    ListOfValues* list = FindListOfValues(listPath);
    if (!list || a.GetItemIndex() >= list->GetNumItems() || b.GetItemIndex() >= list->GetNumItems()) return;
    list->SwapAttributes(a.GetItemIndex(), b.GetItemIndex());
    // The reorder is given as pairs covering both directions: swapping items 1 and 3 reports {1,
    // 3} and {3, 1}.
    ReportListItemsReordered(listPath, {{a, b}, {b, a}});
    ListChanged(listPath);
}

// The reference must stand for the list at path: the item is removed through the reference, while
// the cache and the reports are keyed by the path. If the feature is not removed, nothing is
// touched or reported.
bool Settings::RemoveFeatureIdFromList(const SettingIdWithContext& path, const FeatureId& feature,
                                       ListOfFeaturesSettingsReference& list) {
    if (!list.RemoveFeatureIdFromList(feature)) return false;
    SharedFeatureIdSet::Set removed{SharedFeatureIdSet::FeatureIdPtr(new FeatureId(feature))};
    // The stale cached set is dropped first and then read again from the edited list, so the cache
    // holds the new content before observers hear of the change.
    m_featureListCache.Remove(path);
    m_featureListCache.GetFeatureIdSet(path, &list.GetListOfValuesRef());
    ListChanged(path);
    if (GetListOfFeaturesNotifier()) GetListOfFeaturesNotifier()->ListOfFeaturesChanged(path, {}, removed);
    return true;
}

// Comparing and copying.

bool Settings::AreValuesTheSameExceptFor(const SettingIdWithContext& a, const SettingIdWithContext& b,
                                         const ExcludedFeatures& excluded) const {
    int statusA = 3;
    int statusB = 3;
    const AttributeValue* valueA = GetValue(a, statusA);
    const AttributeValue* valueB = GetValue(b, statusB);
    // From here on only fully specified values are compared. Statuses 2 and 3 together give true,
    // because neither side is specified; 1 and 2 give false.
    if (statusA != 1 || statusB != 1) return statusA != 1 && statusB != 1;
    if (valueA->GetAttributeValueType() != valueB->GetAttributeValueType()) return false;
    if (!valueA->IsList()) return valueA->IsEqual(*valueB);
    // The excluded features matter only for lists; a plain value is compared as a whole.
    return valueA->GetListValue().IsEqualIgnoringAttributeIds(*valueB, ToIdVector(excluded), false);
}

bool Settings::AreValuesTheSame(const SettingIdWithContext& a, const SettingIdWithContext& b) const {
    return AreValuesTheSameExceptFor(a, b, ExcludedFeatures());
}

// Merges two rules: a collection is copied even when unspecified, cut down to the given features,
// whereas any other value is copied only when specified. A missing source leaves the target alone.
// The features are ignored for values that are not collections.
void Settings::CopyValueToSetting(const SettingIdWithContext& source, const SettingIdWithContext& target,
                                  const ExcludedFeatures& features) {
    int status = 3;
    std::unique_ptr<AttributeValue> copy = GetAttributeValueCopy(source, status);
    if (!copy) return;
    if (copy->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES) {
        RestrictToFeatures(*copy, features);
        SetValueHelper(target, std::move(copy), nullptr, true, true);
    } else if (copy->IsSpecified()) {
        SetValue(target, std::move(copy));
    }
}

// Differs from CopyValueToSetting in two ways: other kinds of value are refused, and a missing
// source is written to the target as an empty collection instead of being ignored.
void Settings::CopyCollectionValue(const SettingIdWithContext& source, const SettingIdWithContext& target,
                                   const ExcludedFeatures& features) {
    int status = 3;
    std::unique_ptr<AttributeValue> copy = GetAttributeValueCopy(source, status);
    if (copy && copy->GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES) return;
    if (!copy) copy.reset(new ListOfAttributes());
    RestrictToFeatures(*copy, features);
    SetValueHelper(target, std::move(copy), nullptr, true, false);
}

void Settings::CopyValueIntersectingWithCapabilities(const SettingIdWithContext& source,
                                                     const SettingIdWithContext& target) {
    int status = 3;
    const AttributeValue* targetValue = GetValue(target, status);
    if (!targetValue) return;
    // The status is overwritten and not consulted; only whether the pointers are null matters, so
    // unspecified values take part as well.
    const AttributeValue* sourceValue = GetValue(source, status);
    if (targetValue->IsList()) {
        // A list target needs a list or a missing source, a capability source and known
        // capabilities; if one of these is lacking, the target stays as it is. The branch for
        // other values needs no capability source.
        if (sourceValue && !sourceValue->IsList()) return;
        ICapabilitySource* capabilities = GetCapabilitySource();
        if (!capabilities) return;
        const ListValue* supported = capabilities->GetCapabilitiesForSetting(target);
        if (!supported) return;
        // The intersection works on a clone, so neither stored list is altered until the result is
        // written to the target. Policies aside, source {A, B} with supported {B, C} leaves {B};
        // with no source, a target {A, C} is cut to {C}.
        std::unique_ptr<AttributeValue> copy = (sourceValue ? sourceValue : targetValue)->Clone();
        SettingsTranslation::Get().IntersectList(capabilities->GetFeaturePolicies(), *this, target,
                                                 static_cast<ListValue*>(copy.get()), supported);
        // The value is not replaced by the source's: a specified target that differs is only
        // marked unspecified. A target that is already unspecified, or equal to the source, is
        // left alone.
        SetValueHelper(target, std::move(copy), nullptr, true, true);
    } else if (targetValue->IsSpecified() && (!sourceValue || !sourceValue->IsEqual(*targetValue))) {
        SetIsSpecified(target, false);
    }
}

void Settings::CopyFrom(const Settings& other) {
    // Copying an instance onto itself would read and write the same tree, so it returns at once.
    if (&other == this) return;
    SettingsTranslation::Get().CopySettings(other, *this);
}

// One record per list is created on first use and then kept in the map, which owns it. The
// returned reference therefore outlives the call, but a later call for the same list may clear and
// refill that same object, so positions taken from it should not be held across calls.
IdenticalItemGroups& Settings::GetIdenticalItemGroups(const FeatureIdWithContext& list, bool rebuild) {
    SharedPtr<FeatureIdWithContext> key(new FeatureIdWithContext(list));
    auto found = m_identicalItemGroups.find(key);
    if (found == m_identicalItemGroups.end())
        found = m_identicalItemGroups.emplace(key, SharedPtr<IdenticalItemGroups>(new IdenticalItemGroups(list))).first;
    IdenticalItemGroups& groups = *found->second;
    // The record is reused only if it is valid, no rebuild is asked for and the list has not
    // changed since. A newly created record goes through the same test and is built below if it is
    // not valid yet.
    if (groups.IsValid() && !rebuild && groups.IsUpToDate(*this)) return groups;
    groups.Clear();
    groups.Build(*this);
    return groups;
}
