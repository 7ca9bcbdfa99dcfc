/*
 * Holds a tree of attributes below one job-level root and reads or changes it by setting path. A
 * path is walked by ResolveParentList, which finds the list holding the addressed value and, for
 * writes, creates absent levels on the way; the Parent record carries leftover item ids and the
 * unspecified state out of that walk. Reads go through FindValue and report a status number, while
 * writes gather in SetValue and SetValueHelper, apart from whole lists of plain values, which the
 * ReplaceOrExtend writers take. Changes reported through ReportValueChanged first drop cached
 * feature sets and then go out as notifications. An unspecified ancestor makes everything below it
 * read as unspecified, whatever the value's own state.
 */
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/settings/IdenticalItemGroups.h"

#include <algorithm>
#include <set>
#include <utility>

#include "datamodel/attributes/AttributeValueFactory.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/NestedAttributeId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/attributes/TransactionRecorder.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/attributes/ListOfValuesSettingsReference.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/ground/FeatureIds.h"

namespace {

// The two kinds of notification sent from here: a value or its specified state changed, or a list
// became specified or was created and its members now count.
const FeatureChangeId kValueChanged(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
const FeatureChangeId kParentSpecified(DataModelIds::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);

// The job-level feature names the root list itself, not a member of it, so walks stop at the root
// when they meet it.
bool IsRootFeature(const SettingId& setting) {
    return setting.GetAttributeIdType() == AttributeId::AIDE_FEATURE &&
           setting.GetFeatureEnum() == DataModelIds::FEATURE_JOB_LEVEL;
}

// Features that live inside "media-col" (210) wherever they are met (sorted:
// asked for every path made below a feature).
bool BelongsInMediaCol(int feature) {
    // Must stay in ascending order, because the lookup is a binary search and the range check
    // reads the first and last entries.
    static const int kFeatures[] = {163, 164, 168, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183,
                                    184, 185, 193, 238, 443, 444, 483, 578, 711, 732};
    // A cheap way out for ids outside 163 to 732. An id such as 210 passes this check but is not
    // in the table, so "media-col" is not counted as living inside itself.
    if (feature < kFeatures[0] || feature > std::end(kFeatures)[-1]) return false;
    return std::binary_search(std::begin(kFeatures), std::end(kFeatures), feature);
}

// Gives the path of the whole list when the given path ends in item ids; the ids taken off are
// discarded. It is used to report the list as changed when one of its items was.
std::unique_ptr<SettingIdWithContext> WithoutTrailingItems(const SettingIdWithContext& path) {
    Settings::ItemIds items;
    return path.GetWithoutLeafListOfValuesItemIds(items);
}

// True when one element is a single value rather than a list, which decides whether a list of
// values can be handled value by value.
bool ElementIsPlain(AttributeValue::AttributeValueEnum syntax) {
    return syntax != AttributeValue::AVTE_LISTOFVALUES && syntax != AttributeValue::AVTE_LISTOFATTRIBUTES;
}

// A list of values numbers its items by position: a new item can only be
// the next one, or it would be stored under another index than asked.
void CheckNewItemIndex(const ListValue& list, const AttributeId& id) {
    // With three items stored (indexes 0 to 2), index 3 passes as the next one and index 4 throws.
    // Ids that are not list items, and lists of attributes, are not checked.
    if (list.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES &&
        id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM &&
        static_cast<const ListOfValuesItemId&>(id).GetItemIndex() > list.GetNumItems())
        ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
}

}  // namespace

// The root is created with a list of attributes as its value and is expected to keep that type,
// since GetRootListOfAttributes casts without checking.
Settings::Settings(const SettingsContext& context)
    : SettingsContext(context),
      m_root(new Attribute(FeatureId(DataModelIds::FEATURE_JOB_LEVEL),
                           std::unique_ptr<AttributeValue>(new ListOfAttributes()))),
      m_featureListCache(CZString(u"Feature List Caches")) {}

// The tree is duplicated into a new root attribute, so the two objects can change independently.
// The feature list cache is built anew instead of being taken from the other object.
Settings::Settings(const Settings& other)
    : SettingsContext(other), m_root(new Attribute(*other.m_root)), m_featureListCache(CZString(u"Feature List Caches")) {}

// The tree is released first, while the identical item groups still exist.
Settings::~Settings() {
    m_root.reset();
    m_identicalItemGroups.clear();
}

ListOfAttributes& Settings::GetRootListOfAttributes() {
    return static_cast<ListOfAttributes&>(m_root->GetAttributeValue()->GetListValue());
}

const ListOfAttributes& Settings::GetRootListOfAttributes() const {
    return static_cast<const ListOfAttributes&>(m_root->GetAttributeValue()->GetListValue());
}

void Settings::SetRootParentTransactor(Transactor* parent) { m_root->ProcessParentTransactorChange(parent); }

// Settings outside a transaction have no manager and count as not restoring.
bool Settings::IsRestoring() const {
    const TransactionRecorder* recorder = m_root->GetTransactionManager();
    return recorder != nullptr && recorder->IsRestoring();
}

// Takes a plain id, so the path receives its own copy of a feature id; the overload below lets the
// path share the id instead.
std::unique_ptr<SettingIdWithContext> Settings::MakeSettingIdWithContext(const SettingIdWithContext& context,
                                                                         const AttributeId& id,
                                                                         bool mapContextFeatures) const {
    return MakePath(context, id, nullptr, mapContextFeatures);
}

std::unique_ptr<SettingIdWithContext> Settings::MakeSettingIdWithContext(
    const SettingIdWithContext& context, const SharedPtr<AttributeId, AttributeIdCompare>& id,
    bool mapContextFeatures) const {
    return MakePath(context, *id, &id, mapContextFeatures);
}

// Extends a copy of the context by one id and leaves the context itself untouched. Returns null
// for kinds of id that cannot extend a path and for capabilities asked of a context that is
// neither a feature nor a capability, so callers have to check the result.
std::unique_ptr<SettingIdWithContext> Settings::MakePath(const SettingIdWithContext& context, const AttributeId& id,
                                                         const SharedPtr<AttributeId, AttributeIdCompare>* shared,
                                                         bool mapContextFeatures) const {
    switch (id.GetAttributeIdType()) {
    case AttributeId::AIDE_FEATURE: {
        // The id itself, or the parent feature it maps to (no copy of the id).
        const FeatureId& given = static_cast<const FeatureId&>(id);
        // Owns the mapped parent feature for as long as the plain pointer below refers to it.
        std::unique_ptr<FeatureId> parent;
        // When the mapping yields nothing, the given feature is used as it stands.
        if (mapContextFeatures && given.IsCpssContextFeature())
            parent = given.TryToGetParentFeatureCorrespondingToThisContextFeature();
        const FeatureId* feature = parent ? parent.get() : &given;
        std::unique_ptr<SettingIdWithContext> path = context.Clone();
        const bool inMediaCol = BelongsInMediaCol(feature->GetFeatureEnum());
        if (!inMediaCol && feature->GetFeatureEnum() != FeatureIds::kMediaCol) {
            // The attribute's own id, when it is shared and kept as it is.
            if (shared && !parent)
                path->PushSharedSetting(*shared);
            else
                path->PushSetting(*feature);
            return path;
        }
        // Has to be determined before anything is pushed. From the job level, feature 163 becomes
        // "media-col" then 163; from a path already ending in "media-col" just 163 is added; and
        // "media-col" asked for below itself leaves the path as it was.
        const bool endsInMediaCol =
            !path->IsFeatJob() && path->GetLeafAttributeId().GetAttributeIdType() == AttributeId::AIDE_FEATURE &&
            path->GetSetting().GetFeatureEnum() == FeatureIds::kMediaCol;
        if (inMediaCol && !endsInMediaCol)
            path->PushSetting(FeatureId(FeatureIds::kMediaCol));
        if (feature->GetFeatureEnum() != FeatureIds::kMediaCol || !endsInMediaCol) path->PushSetting(*feature);
        return path;
    }
    case AttributeId::AIDE_CAPABILITY: {
        const CapabilityId& capability = static_cast<const CapabilityId&>(id);
        // For this one settings instance, a capability of a feature is built by a different
        // factory function, which deals with the item ids of the context.
        if (context.GetSettingIdType() == AttributeId::AIDE_FEATURE &&
            GetSettingsInstanceId() == SettingsInstanceId(DataModelIds::SETTINGS_CBRS))
            return CapabilityIdWithContext::CreateCapabilityIdWithContextWithNonZeroItemIds(context, capability);
        if (context.GetSettingIdType() != AttributeId::AIDE_FEATURE &&
            context.GetSettingIdType() != AttributeId::AIDE_CAPABILITY)
            return nullptr;
        return std::unique_ptr<SettingIdWithContext>(new CapabilityIdWithContext(context, capability));
    }
    case AttributeId::AIDE_LISTITEM: {
        std::unique_ptr<SettingIdWithContext> path = context.Clone();
        path->PushListOfValuesItemId(static_cast<const ListOfValuesItemId&>(id));
        return path;
    }
    default:
        return nullptr;
    }
}

// Tells whether the path names a capability whose value is a set of feature keywords. SetValue
// sends such lists to the writer for feature sets instead of the one for general values.
bool Settings::IsListOfFeaturesCapabilitySetting(const SettingIdWithContext& path) {
    if (path.IsFeatJob()) return false;
    const SettingId& leaf = path.GetSetting();
    if (leaf.GetAttributeIdType() != AttributeId::AIDE_CAPABILITY) return false;
    const DataModelIds::CapabilityTypeEnum type = static_cast<const CapabilityId&>(leaf).GetCapabilityTypeEnum();
    if (type != DataModelIds::CAPTYPE_SUPPORTED_FEATURES && type != DataModelIds::CAPTYPE_REQUIRED_FEATURES &&
        type != DataModelIds::CAPTYPE_USER_DEFINABLE)
        return false;
    // The unique syntax describes the setting as a whole and the plain syntax one element, so this
    // asks for a list whose elements are options.
    return leaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES &&
           leaf.GetSyntax() == AttributeValue::AVTE_OPTION &&
           leaf.GetCpssSyntax().GetCpssSyntaxEnum() == CpssSyntax::ECPSS_1SETOF_KEYWORD;
}

// The list that holds the value the path addresses; parent.items are the
// item ids left after the walk. With create, missing levels are made and
// announced.
ListValue* Settings::ResolveParentList(const SettingIdWithContext& path, Parent& parent, bool create,
                                       bool descendTrailing) const {
    // Reads and writes share this walk. The tree is changed and notifications are sent only when
    // create is set, so the const callers, which pass false, leave the settings as they are.
    Settings& self = const_cast<Settings&>(*this);
    parent.items.clear();
    // Set before the early returns, so that a path resolved to the root is looked up by the leaf's
    // own id.
    parent.descended = true;
    ListValue* root = &self.GetRootListOfAttributes();
    if (path.IsFeatJob()) return root;
    const SettingId& leaf = path.GetSetting(parent.items);
    if (IsRootFeature(leaf)) return root;
    // A capability the dictionary lacks is never stored: a read finds nothing.
    if (!create && leaf.GetAttributeIdType() == AttributeId::AIDE_CAPABILITY &&
        !static_cast<const CapabilityId&>(leaf).IsInDictionary())
        return nullptr;

    ListValue* container = root;
    // A path whose leaf is its first setting has the job level for parent:
    // nothing to resolve, and no parent path made.
    std::unique_ptr<SettingIdWithContext> parentPath;
    if (path.HasSettingParent()) parentPath = path.GetSettingParent();
    // The walk goes outwards first. For a path of three nested settings, the call for the third
    // resolves the second, which resolves the first; each call then finds its parent's attribute
    // in the list the inner call returned.
    if (parentPath && !parentPath->IsFeatJob()) {
        Parent outer;
        ListValue* outerList = ResolveParentList(*parentPath, outer, create, true);
        if (!outerList) return nullptr;
        // These flags only ever turn on during the walk: one unspecified ancestor marks everything
        // below it, and one created level marks the whole path as newly made.
        parent.unspecified = parent.unspecified || outer.unspecified;
        parent.created = parent.created || outer.created;
        const SettingId& parentLeaf = parentPath->GetSetting();
        std::unique_ptr<AttributeId> id = LeafAttributeId(*parentPath, outer);
        Attribute* found = outerList->FindAttribute(*id);
        if (!parent.unspecified) parent.unspecified = !outerList->IsSpecified();
        if (!found) {
            // Either a plain read met a missing level, or these settings may not add any. Null
            // lets each caller choose: a read reports "not found", CreateParentLists throws.
            if (!create || !GetCreateMissing()) return nullptr;
            CheckNewItemIndex(*outerList, *id);
            std::unique_ptr<AttributeValue> value =
                AttributeValueFactory().CreateAttributeValue(parentLeaf.GetSyntax());
            // A parent whose syntax is a single value cannot hold members, so nothing is added for
            // it.
            if (!value->IsList()) return nullptr;
            found = outerList->AddAttribute(std::unique_ptr<Attribute>(new Attribute(std::move(id), std::move(value))));
            parent.created = true;
            // Adding an item also changes the list that contains it, so the list is reported under
            // its path without item ids.
            if (outerList->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES)
                self.ReportValueChanged(*WithoutTrailingItems(*parentPath));
            ListValue& made = found->GetAttributeValue()->GetListValue();
            if (made.GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES &&
                outerList->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) {
                // A new collection item takes the default content of its feature.
                std::unique_ptr<AttributeValue> content =
                    CreateAttributeValueForSetting(*parentPath, parentLeaf, outer.items, true);
                // An empty default is not worth assigning, and one of another type would not fit
                // the new item.
                if (content && content->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES &&
                    !content->GetListValue().IsEmpty()) {
                    DeferSettingsNotifications defer(self);
                    made.Assign(*content);
                }
            }
            // Below an unspecified ancestor the new level still reads as unspecified, so observers
            // would see no difference and are told nothing.
            if (!parent.unspecified) {
                self.ReportValueChanged(*parentPath);
                self.ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(*parentPath, made, true);
            }
        }
        AttributeValue* value = found->GetAttributeValue();
        // An attribute can exist here with a single value; it has no members to walk into.
        if (!value || !value->IsList()) return nullptr;
        container = &value->GetListValue();
    }

    // The implied levels between that list and the leaf.
    const NestedAttributeId& nested = leaf.GetNestedAttributeId();
    const std::vector<NestedAttributeIdComponent>& components = nested.GetComponents();
    // False in one case: the caller wants the list of values as a whole, the leaf ends in such a
    // list and the path carries no item id. The returned list is then the one containing the list
    // of values, and LeafAttributeIdForLookup picks the id accordingly.
    parent.descended = descendTrailing || components.empty() ||
                       components.back().GetSyntax() != AttributeValue::AVTE_LISTOFVALUES || !parent.items.empty();
    // The read form stops at the first absent level and creates nothing.
    if (!create) return nested.FindListValue(*container, parent.items, descendTrailing, parent.unspecified);

    bool lookupsStopped = false;
    bool listEntryCreated = false;
    NestedAttributeId::Trail trail;
    // Kept apart because the call below can set the flag for the implied levels too. Whether to
    // notify depends only on the state above them.
    const bool unspecifiedBefore = parent.unspecified;
    ListValue& reached = nested.FindOrCreateListValue(*container, parent.items, descendTrailing, lookupsStopped,
                                                      trail, listEntryCreated, parent.unspecified);
    // The trail is relative to the container, so its paths start from the parent path, or from the
    // job level when there is none.
    std::unique_ptr<SettingIdWithContext> level =
        parentPath ? parentPath->Clone() : std::unique_ptr<SettingIdWithContext>(new FeatureIdWithContext());
    for (const auto& step : trail) {
        const AttributeId& id = *step.first;
        if (id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM)
            level->PushListOfValuesItemId(static_cast<const ListOfValuesItemId&>(id));
        else
            level->PushSetting(static_cast<const SettingId&>(id));
        // Existing steps are skipped only after being pushed onto the path; skipping earlier would
        // report later levels under a path with gaps.
        if (!step.second) continue;
        parent.created = true;
        if (unspecifiedBefore) continue;
        self.ReportValueChanged(*level);
        bool ignored = false;
        // The trail holds ids, not values, so the level just made is looked up again to reach its
        // members.
        if (const AttributeValue* made = FindValue(*level, ignored))
            if (made->IsList())
                self.ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(*level, made->GetListValue(),
                                                                                        true);
    }
    return &reached;
}

// The form for writers: the null that means "cannot be resolved" becomes an exception, so they can
// work with a reference. It is reached when missing levels may not be created or a value on the
// way is not a list.
ListValue& Settings::CreateParentLists(const SettingIdWithContext& path, Parent& parent, bool descendTrailing) {
    ListValue* list = ResolveParentList(path, parent, true, descendTrailing);
    if (!list) {
        ZLR_THROW(ExceptionFeatureNotFound, u"the settings have no parent list for %s",
                  path.GetPathForMessage().c_str());
    }
    return *list;
}

// The id under which the addressed value is stored in its parent list.
std::unique_ptr<AttributeId> Settings::LeafAttributeId(const SettingIdWithContext& path, const Parent& parent) const {
    // Hands out an id the caller owns, as needed for a new attribute. An id already built for the
    // lookup is moved, any other is cloned.
    std::unique_ptr<AttributeId> resolved;
    const AttributeId& id = LeafAttributeIdForLookup(path, parent, resolved);
    return resolved ? std::move(resolved) : id.Clone();
}

// Returns a reference to avoid a copy in the usual case. Only a list item needs a new id, which is
// placed in resolved; that pointer must therefore outlive the use of the result.
const AttributeId& Settings::LeafAttributeIdForLookup(const SettingIdWithContext& path, const Parent& parent,
                                                      std::unique_ptr<AttributeId>& resolved) const {
    const SettingId& leaf = path.GetSetting();
    // The list of values is itself the member being looked up, so its own id, the last component,
    // is used instead of that of an item.
    if (!parent.descended) return leaf.GetNestedAttributeId().GetComponents().back().GetAttributeId();
    const AttributeId& id = leaf.GetNestedAttributeId().GetAttributeId();
    // The leaf's nested id says merely that an item is meant; which one comes from the path. With
    // item id 2 left over from the walk, the lookup asks for index 2.
    if (id.GetAttributeIdType() != AttributeId::AIDE_LISTITEM || parent.items.empty()) return id;
    resolved.reset(new ListOfValuesItemId(parent.items.front()));
    return *resolved;
}

// Finds the addressed value without creating anything. The flag is written only once the parent
// list is found and tells about the levels above the value, not the value itself, so callers
// combine it with the value's own state.
AttributeValue* Settings::FindMutableValue(const SettingIdWithContext& path, bool& unspecified) const {
    Parent parent;
    ListValue* list = ResolveParentList(path, parent, false, true);
    if (!list) return nullptr;
    // For the job level the list is the value itself, so its state must not be counted as that of
    // a parent.
    if (!parent.unspecified) parent.unspecified = !list->IsSpecified() && !path.IsFeatJob();
    unspecified = parent.unspecified;
    if (path.IsFeatJob()) return list;
    const SettingId& leaf = path.GetSetting();
    const AttributeId& leafId = leaf.GetNestedAttributeId().GetAttributeId();
    Attribute* found = nullptr;
    if (leafId.GetAttributeIdType() == AttributeId::AIDE_LISTITEM) {
        // No item id means the whole list was asked for, and the walk has already gone down into
        // it.
        if (parent.items.empty()) return list;
        found = list->FindAttribute(parent.items.front());
    } else {
        std::unique_ptr<AttributeId> resolved;
        found = list->FindAttribute(LeafAttributeIdForLookup(path, parent, resolved));
    }
    // The walk returns the root for the job-level feature, which is not stored as a member of
    // itself; the root then is the answer.
    if (!found) return IsRootFeature(leaf) ? list : nullptr;
    return found->GetAttributeValue();
}

const AttributeValue* Settings::FindValue(const SettingIdWithContext& path, bool& unspecified) const {
    return FindMutableValue(path, unspecified);
}

// Makes the value a missing setting starts with: the provider's default if it fits, otherwise a
// new one from the factory. The result is not stored here. Only features have defaults;
// capabilities go straight to the factory.
std::unique_ptr<AttributeValue> Settings::CreateAttributeValueForSetting(const SettingIdWithContext& path,
                                                                         const SettingId& leaf, const ItemIds& items,
                                                                         bool replaceUnspecifiedDefault) const {
    // Without item ids a multi-valued setting gets a whole list, with them a single element. A
    // list of integers thus yields a list for its own path and an integer for the path of one
    // item.
    const AttributeValue::AttributeValueEnum syntax =
        leaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES && items.empty() ? AttributeValue::AVTE_LISTOFVALUES
                                                                                     : leaf.GetSyntax();
    std::unique_ptr<AttributeValue> value;
    if (GetDefaultValuesProvider() && leaf.GetAttributeIdType() == AttributeId::AIDE_FEATURE)
        if (const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(&path))
            value = GetDefaultValuesProvider()->GetDefaultAttributeValue(*feature);
    // A default of another syntax cannot be stored here.
    if (value && value->GetAttributeValueType() != syntax) value.reset();
    // Only an unspecified list is exchanged for a new one; a single unspecified default is kept
    // along with its value.
    if (value && replaceUnspecifiedDefault && value->IsList() && !value->IsSpecified()) value.reset();
    if (!value) value = AttributeValueFactory().CreateAttributeValue(syntax);
    return value;
}

// Typed getters.

namespace {

// The status shared by the typed getters: 1 for a specified value, 2 for a value that is
// unspecified itself or lies below something unspecified, 3 for a missing value or one of another
// type. With 2 the output is filled in all the same; with 3 it is left as the caller had it.
template <class T, class Read>
int ReadTyped(const Settings& settings, const SettingIdWithContext& path, Read read) {
    bool unspecified = false;
    const T* value = dynamic_cast<const T*>(settings.FindValue(path, unspecified));
    if (!value || !read(*value)) return 3;
    return value->IsSpecified() && !unspecified ? 1 : 2;
}

}  // namespace

int Settings::GetOptionValue(const SettingIdWithContext& path, ValueId& out) const {
    return ReadTyped<OptionValue>(*this, path, [&](const OptionValue& v) {
        // An option can also hold a feature id, as in lists of features. That cannot be returned
        // as a value id and reads as 3.
        if (v.GetValue().GetAttributeIdType() != AttributeId::AIDE_VALUE) return false;
        out = static_cast<const ValueId&>(v.GetValue());
        return true;
    });
}

int Settings::GetIntegerValue(const SettingIdWithContext& path, int& out) const {
    // The comma expression assigns and then yields true, so a value of the matching type gives
    // status 1 or 2.
    return ReadTyped<IntegerValue>(*this, path, [&](const IntegerValue& v) { return out = v.GetValue(), true; });
}

int Settings::GetDimensionValue(const SettingIdWithContext& path, Dimension& out) const {
    return ReadTyped<DimensionValue>(*this, path, [&](const DimensionValue& v) { return out = v.GetValue(), true; });
}

int Settings::GetStringValue(const SettingIdWithContext& path, CZString& out) const {
    return ReadTyped<StringValue>(*this, path, [&](const StringValue& v) { return out = v.GetAsCpssString(), true; });
}

int Settings::GetBooleanValue(const SettingIdWithContext& path, bool& out) const {
    return ReadTyped<BooleanValue>(*this, path, [&](const BooleanValue& v) { return out = v.GetValue(), true; });
}

int Settings::GetRangeOfIntegerValue(const SettingIdWithContext& path, int& lower, int& upper) const {
    return ReadTyped<RangeOfIntegerValue>(*this, path, [&](const RangeOfIntegerValue& v) {
        lower = v.GetLowerBound();
        upper = v.GetUpperBound();
        return true;
    });
}

int Settings::GetRangeOfDimensionValue(const SettingIdWithContext& path, Dimension& lower, Dimension& upper) const {
    return ReadTyped<RangeOfDimensionValue>(*this, path, [&](const RangeOfDimensionValue& v) {
        lower = v.GetLowerBound();
        upper = v.GetUpperBound();
        return true;
    });
}

int Settings::GetResolutionValue(const SettingIdWithContext& path, int& crossFeed, int& feed, int& units) const {
    return ReadTyped<ResolutionValue>(*this, path, [&](const ResolutionValue& v) {
        crossFeed = v.GetCrossFeedDirection();
        feed = v.GetFeedDirection();
        units = v.GetUnits();
        return true;
    });
}

int Settings::GetBytesValue(const SettingIdWithContext& path, ByteBuffer& out) const {
    return ReadTyped<BytesValue>(*this, path, [&](const BytesValue& v) { return out = v.GetValue(), true; });
}

int Settings::GetDateTimeValue(const SettingIdWithContext& path, UtcTime& out) const {
    return ReadTyped<DateTimeValue>(*this, path, [&](const DateTimeValue& v) { return out = v.GetValue(), true; });
}

// Gives the same status numbers for a value of whatever type. The pointer leads into the tree, so
// it must not be kept across a write, which can replace the value; GetAttributeValueCopy is for
// callers who need to keep it.
const AttributeValue* Settings::GetValue(const SettingIdWithContext& path, int& status) const {
    bool unspecified = false;
    const AttributeValue* value = FindValue(path, unspecified);
    status = !value ? 3 : value->IsSpecified() && !unspecified ? 1 : 2;
    return value;
}

std::unique_ptr<AttributeValue> Settings::GetAttributeValueCopy(const SettingIdWithContext& path, int& status) const {
    const AttributeValue* value = GetValue(path, status);
    return value ? value->Clone() : nullptr;
}

// Missing values and values below an unspecified parent count as not specified.
bool Settings::IsSpecified(const SettingIdWithContext& path) const {
    int status = 3;
    GetValue(path, status);
    return status == 1;
}

// Typed setters.

void Settings::SetOptionValue(const SettingIdWithContext& path, const AttributeId& valueId, bool specified) {
    std::unique_ptr<AttributeValue> value(new OptionValue(valueId));
    // The id is stored even when unspecified, so GetOptionValue can still return it, with status
    // 2.
    if (!specified) value->SetIsSpecified(false);
    SetValue(path, std::move(value));
}

// Like the other typed setters, this wraps the value and leaves the checks to SetValue. A syntax
// the setting does not accept is dropped without an exception, so a caller who needs to know has
// to read the value back.
void Settings::SetIntegerValue(const SettingIdWithContext& path, int value) {
    SetValue(path, std::unique_ptr<AttributeValue>(new IntegerValue(value)));
}

void Settings::SetDimensionValue(const SettingIdWithContext& path, const Dimension& value) {
    SetValue(path, std::unique_ptr<AttributeValue>(new DimensionValue(value)));
}

void Settings::SetStringValue(const SettingIdWithContext& path, const CZString& value) {
    SetValue(path, std::unique_ptr<AttributeValue>(new StringValue(value)));
}

void Settings::SetBooleanValue(const SettingIdWithContext& path, bool value) {
    SetValue(path, std::unique_ptr<AttributeValue>(new BooleanValue(value)));
}

void Settings::SetRangeOfIntegerValue(const SettingIdWithContext& path, int lower, int upper) {
    SetValue(path, std::unique_ptr<AttributeValue>(new RangeOfIntegerValue(lower, upper)));
}

void Settings::SetRangeOfDimensionValue(const SettingIdWithContext& path, const Dimension& lower,
                                        const Dimension& upper) {
    SetValue(path, std::unique_ptr<AttributeValue>(new RangeOfDimensionValue(lower, upper)));
}

void Settings::SetResolutionValue(const SettingIdWithContext& path, int crossFeed, int feed, int units) {
    SetValue(path, std::unique_ptr<AttributeValue>(new ResolutionValue(crossFeed, feed, units)));
}

void Settings::SetBytesValue(const SettingIdWithContext& path, const ByteBuffer& value) {
    SetValue(path, std::unique_ptr<AttributeValue>(new BytesValue(value)));
}

void Settings::SetDateTimeValue(const SettingIdWithContext& path, const UtcTime& value) {
    SetValue(path, std::unique_ptr<AttributeValue>(new DateTimeValue(value)));
}

// General writers.

void Settings::SetValue(const SettingIdWithContext& path, std::unique_ptr<AttributeValue> value) {
    if (!value || path.IsFeatJob()) return;
    const SettingId& leaf = path.GetSetting();
    if (const OptionValue* option = dynamic_cast<const OptionValue*>(value.get())) {
        // A value id is refused silently only when both association checks fail. Options holding a
        // feature id are not checked here.
        if (option->GetValue().GetAttributeIdType() == AttributeId::AIDE_VALUE) {
            const ValueId& id = static_cast<const ValueId&>(option->GetValue());
            if (!id.IsAssociatedWithAnyFeature() && !id.IsAssociatedWithThisFeature(FeatureId(leaf.GetFeatureEnum())))
                return;
        }
    }
    if (value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES && ElementIsPlain(leaf.GetSyntax())) {
        ListOfValues& list = static_cast<ListOfValues&>(value->GetListValue());
        // The first item decides for the whole list; lists whose items are themselves lists go on
        // to SetValueHelper.
        if (list.IsEmpty() || !list.GetAttributeValueByIndex(0).IsList()) {
            // Taken while the list is still complete, because its members are moved out next. It
            // is passed on so that an unspecified list stays unspecified.
            const bool specified = list.IsSpecified();
            std::vector<SharedPtr<AttributeValue>> members;
            list.MoveValuesToVector(members);
            // Members that are not options holding a feature id are left out of the set.
            if (IsListOfFeaturesCapabilitySetting(path)) {
                SharedFeatureIdSet::Set features;
                for (const SharedPtr<AttributeValue>& member : members)
                    if (const OptionValue* option = dynamic_cast<const OptionValue*>(member.Get()))
                        if (option->GetValue().GetAttributeIdType() == AttributeId::AIDE_FEATURE)
                            features.insert(SharedPtr<const FeatureId>(
                                new FeatureId(static_cast<const FeatureId&>(option->GetValue()))));
                ReplaceOrExtendListOfFeatures(path, features, false, &specified);
            } else {
                std::vector<std::unique_ptr<AttributeValue>> values;
                // The members are shared, while the writer wants values of its own, hence the
                // clones.
                for (const SharedPtr<AttributeValue>& member : members) values.push_back(member->Clone());
                ReplaceOrExtendListOfValues(path, std::move(values), false, &specified);
            }
            return;
        }
    }
    // Tells the helper which syntax check applies: that for one element or that for a whole list.
    const bool elementSyntax = value->GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES;
    SetValueHelper(path, std::move(value), nullptr, elementSyntax, false);
}

// Passing no value and only the flag makes the helper change the state and keep the stored value.
void Settings::SetIsSpecified(const SettingIdWithContext& path, bool specified) {
    if (path.IsFeatJob()) return;
    SetValueHelper(path, nullptr, &specified, true, false);
}

// The common writer. Either a value or the flag must be given, since the flag is read whenever the
// value is null. It checks the syntax, makes the parent levels, then adds, replaces or re-marks
// the value, and reports last, when the tree is already in its new state. With copyMode an
// unspecified value neither adds a setting nor overwrites one.
void Settings::SetValueHelper(const SettingIdWithContext& path, std::unique_ptr<AttributeValue> value,
                              const bool* specified, bool elementSyntax, bool copyMode) {
    ItemIds trailing;
    const SettingId& leaf = path.GetSetting(trailing);
    if (value) {
        const AttributeValue::AttributeValueEnum syntax = value->GetAttributeValueType();
        // For a setting that is a list of integers, a list of values is accepted at the setting's
        // own path. At the path of item 2 an integer is expected, so the same list is dropped.
        const bool valid = elementSyntax ? leaf.IsValidSyntax(syntax)
                                         : syntax == (trailing.empty() ? leaf.GetUniqueSyntax() : leaf.GetSyntax());
        if (!valid) return;
    }
    // A whole list is stored as one attribute, so the walk must stop in the list above it instead
    // of going down to its items.
    const bool wholeList = value && value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES &&
                           trailing.empty() && leaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES;
    // While an undo puts settings back, an observer that marks unspecified a
    // setting the undo took away would bring it (and its parents) back past
    // the undo: a missing setting is unspecified already.
    if ((value ? !value->IsSpecified() && !value->IsList() : !*specified) && IsRestoring()) {
        bool unspecified = false;
        if (!FindValue(path, unspecified)) return;
    }
    Parent parent;
    ListValue& list = CreateParentLists(path, parent, !wholeList);

    AttributeValue* existing = nullptr;
    Attribute* existingAttribute = nullptr;
    // The two cases need different things. A change of state works on the value itself, which can
    // be the whole list; a new value needs the attribute that holds it, so that its content can be
    // exchanged.
    if (!value) {
        bool unspecified = false;
        existing = FindMutableValue(path, unspecified);
    } else {
        std::unique_ptr<AttributeId> resolved;
        existingAttribute = list.FindAttribute(LeafAttributeIdForLookup(path, parent, resolved));
        existing = existingAttribute ? existingAttribute->GetAttributeValue() : nullptr;
    }

    bool changed = false;
    bool created = false;
    if (!existing) {
        if (!GetCreateMissing()) {
            ZLR_THROW(ExceptionFeatureNotFound, u"the settings have no %s to change (they add no missing settings)",
                      path.GetPathForMessage().c_str());
        }
        if (!value) {
            // Marking a missing setting requires something to mark, so it is created with its
            // default first.
            value = CreateAttributeValueForSetting(path, leaf, parent.items, true);
            value->SetIsSpecified(*specified);
        }
        if (!(copyMode && !value->IsSpecified())) {
            // The id and its index are checked before the attribute is added, so a gap in the item
            // numbers leaves this list unchanged.
            std::unique_ptr<AttributeId> id = LeafAttributeId(path, parent);
            CheckNewItemIndex(list, *id);
            Attribute* added = list.AddAttribute(std::unique_ptr<Attribute>(new Attribute(std::move(id), std::move(value))));
            created = true;
            changed = true;
            if (added->GetAttributeValue()->IsList())
                ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(
                    path, added->GetAttributeValue()->GetListValue(), true);
            // A new item changes the list around it as well; the item itself is reported at the
            // end.
            if (list.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES)
                ReportValueChanged(*WithoutTrailingItems(path));
        }
    } else if (value) {
        if (existing->IsList() || value->IsList()) {
            if (!existing->IsEqual(*value) && (!copyMode || value->IsSpecified())) {
                // A list of the same type is updated in place and reports itself whether anything
                // changed. Other types need the attribute's value exchanged.
                if (existing->GetAttributeValueType() == value->GetAttributeValueType())
                    changed = existing->Assign(*value);
                else if (existingAttribute) {
                    existingAttribute->SetAttributeValue(std::move(value));
                    changed = true;
                }
            }
        } else if (!existing->IsEqual(*value) && (!copyMode || value->IsSpecified())) {
            if (existingAttribute) {
                existingAttribute->SetAttributeValue(std::move(value));
                changed = true;
            }
        }
    } else if (existing->IsSpecified() != *specified) {
        if (*specified) {
            const OptionValue* option = dynamic_cast<const OptionValue*>(existing);
            // Specifying a setting that holds "any" would fix it to no real choice, so the default
            // for the setting is put in its place first, provided it is of the same type.
            if (option && option->GetValue().GetAttributeIdType() == AttributeId::AIDE_VALUE &&
                static_cast<const ValueId&>(option->GetValue()).GetValueEnum() == DataModelIds::VALUE_ANY) {
                std::unique_ptr<AttributeValue> fallback = CreateAttributeValueForSetting(path, leaf, parent.items, false);
                // Resolved anew because the earlier lookup gave only the value, while replacing it
                // needs the attribute that holds it.
                Parent again;
                ListValue* holder = ResolveParentList(path, again, false, true);
                Attribute* attribute = holder ? holder->FindAttribute(*LeafAttributeId(path, again)) : nullptr;
                if (attribute && fallback->GetAttributeValueType() == existing->GetAttributeValueType()) {
                    attribute->SetAttributeValue(std::move(fallback));
                    // The old pointer refers to the value just replaced and must not be used any
                    // more.
                    existing = attribute->GetAttributeValue();
                }
            }
        }
        existing->SetIsSpecified(*specified);
        // Read back instead of assumed, so a value that did not take the new state is not reported
        // as changed.
        changed = existing->IsSpecified() == *specified;
        // The members' own flags stay as they are, but whether they count depends on this list, so
        // they are reported too. Below an unspecified parent nothing becomes visible and this is
        // skipped.
        if (changed && existing->IsList() && !parent.unspecified)
            ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(path, existing->GetListValue(), false);
    }

    if (changed) {
        ReportValueChanged(path);
    } else if (!IsDeferring() && IsDeferredNotificationWaiting(path, kValueChanged)) {
        // The value is already as asked, but an earlier deferred change to it has not been
        // announced. Now that nothing is being deferred, it is sent.
        ReportValueChanged(path);
        changed = true;
    }
    // Changing an item also changes the list as seen from outside. Newly created items are left
    // out here because their list was reported when they were added.
    if (changed && !created && !trailing.empty() && leaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES &&
        ElementIsPlain(leaf.GetSyntax()))
        ReportValueChanged(*WithoutTrailingItems(path));
}

// Source and target both lie in these settings. Because of the force flag, an unspecified source
// is copied with its value; a missing source clears the target.
void Settings::CopyValueToSettingId(const SettingIdWithContext& source, const SettingIdWithContext& target) {
    int status = 3;
    std::unique_ptr<AttributeValue> copy = GetAttributeValueCopy(source, status);
    SetOrUnspecifyValue(std::move(copy), target, true);
}

// Without force, an unspecified single value only marks the target unspecified and leaves the
// target's stored value alone. Lists are written whatever their state.
void Settings::SetOrUnspecifyValue(std::unique_ptr<AttributeValue> value, const SettingIdWithContext& path,
                                   bool force) {
    if (path.IsFeatJob()) return;
    if (value && (value->IsSpecified() || value->IsList() || force)) {
        SetValue(path, std::move(value));
        return;
    }
    ItemIds trailing;
    const SettingId& leaf = path.GetSetting(trailing);
    if (!value) {
        // With no value to write, a whole list of values is emptied and a collection is replaced
        // by an empty one; single values just lose their specified state.
        if (leaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES && trailing.empty()) {
            DeleteAllListOfValuesItems(path);
            return;
        }
        if (leaf.GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES) {
            SetValueHelper(path, std::unique_ptr<AttributeValue>(new ListOfAttributes()), nullptr, true, false);
            return;
        }
    }
    // A capability is not marked unspecified; without a value to write it keeps its present state.
    if (path.GetSettingIdType() != AttributeId::AIDE_CAPABILITY) SetIsSpecified(path, false);
}

// Notifications.

void Settings::ReportValueChanged(const SettingIdWithContext& path) {
    // Must come before the report: an observer that asks for a feature set while being notified
    // would otherwise get the cached one from before the change.
    NoteChange(path);
    ReportSettingChange(path, kValueChanged);
}

void Settings::NoteChange(const SettingIdWithContext& path) {
    // A change may replace any list of features at or inside the path,
    // whichever operation made it: their cached feature sets go.
    if (path.IsFeatJob()) {
        // Every cached path starts at the job level, so a change there clears them all.
        if (!m_featureListCache.IsEmpty()) m_featureListCache.RemoveStartingWith(path);
        ++m_uSupportedFeaturesChanges;
        return;
    }
    const SettingId& leaf = path.GetSetting();
    // Item ids are removed first, so a change to one item also drops what was cached for its whole
    // list.
    if (!m_featureListCache.IsEmpty()) m_featureListCache.RemoveStartingWith(*WithoutTrailingItems(path));
    // Changes to other capabilities do not affect which features are supported, so the counter
    // moves only for features and for the supported-features capability.
    if (leaf.GetAttributeIdType() == AttributeId::AIDE_CAPABILITY &&
        static_cast<const CapabilityId&>(leaf).GetCapabilityTypeEnum() != DataModelIds::CAPTYPE_SUPPORTED_FEATURES)
        return;
    ++m_uSupportedFeaturesChanges;
}

// Gathers the specified members below a list, and separately those that are lists themselves. If
// the list is unspecified, its direct members are still gathered, since their effective state may
// have changed, but the search goes no deeper.
void Settings::CollectSpecifiedMembers(const SettingIdWithContext& path, const ListValue& list, bool listSpecified,
                                       SetOfSettingIds& changed, SetOfSettingIds& parents) const {
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it)) {
        const Attribute* member = list.GetAttribute(*it);
        const AttributeValue* value = member->GetAttributeValue();
        if (!value || !value->IsSpecified()) continue;
        // Context features are not mapped, because a member has to be named by the id it is stored
        // under. An id that cannot extend the path gives null and is passed over.
        std::unique_ptr<SettingIdWithContext> memberPath =
            MakeSettingIdWithContext(path, *member->GetAttributeIdPtr(), false);
        if (!memberPath) continue;
        changed.InsertSetting(*memberPath);
        if (value->IsList() && listSpecified) {
            parents.InsertSetting(*memberPath);
            CollectSpecifiedMembers(*memberPath, value->GetListValue(), true, changed, parents);
        }
    }
}

// Tells observers about members whose effective state follows from a list being made, specified or
// unspecified. The value change of the path itself is left to the callers. With reportSelf the
// path is announced as a specified parent whatever the list's own state.
void Settings::ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(const SettingIdWithContext& path,
                                                                                  const ListValue& list,
                                                                                  bool reportSelf) {
    ZLR_EXECUTION_CONTEXT(ECIE_SETTINGS_REPORT_CHANGES_DUE_TO_NEWLY_SPECIFIED_PARENT, CZString());
    const bool newlySpecified = reportSelf || list.IsSpecified();
    SetOfSettingIds changed;
    SetOfSettingIds parents;
    // Everything is gathered before the first report, so no iterator over the tree is still in use
    // when observers run.
    if (!list.IsEmpty()) CollectSpecifiedMembers(path, list, list.IsSpecified(), changed, parents);
    if (newlySpecified) parents.InsertSetting(path);
    // Value changes go out before the news about the parents, so observers of a parent hear of it
    // after its members.
    ReportSettingChanges(changed, kValueChanged);
    if (IsNotifyingObservers()) ReportSettingChanges(parents, kParentSpecified);
}
