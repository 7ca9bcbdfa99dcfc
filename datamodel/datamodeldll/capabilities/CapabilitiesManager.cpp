/*
 * Stores what each feature may do, such as its supported values, ranges and lists of sub-features,
 * in a Settings object built on first use. Getters for a single capability wrap the caller's
 * output in a helper and go through LookUpCapability, which falls back from the asked context to
 * wider ones. Setters first follow an alias to its target, then write and notify the observers.
 * Aliases are kept in step the other way: a change of the target arrives in ProcessNotification,
 * which copies the target's capabilities to its aliases directly through the settings.
 */
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"

#include <algorithm>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesHelper.h"
#include "datamodel/datamodeldll/settings/ContextFallbackWalker.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/faces/ICapabilitiesManagerServices.h"
#include "datamodel/datamodeldll/faces/MediaHandlerAccess.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"

using namespace DataModelIds;

namespace {

// Each id made with its count in one block.
std::vector<SharedPtr<AttributeId>> SharedIds(const std::vector<ValueId>& values) {
    // Order and duplicates carry over one for one, and no values give an empty list.
    std::vector<SharedPtr<AttributeId>> ids;
    ids.reserve(values.size());
    for (const ValueId& value : values) ids.push_back(SharedPtr<AttributeId>::MakeAs<ValueId>(value));
    return ids;
}

// The job can show up as a context for which IsFeatJob holds or as one ending in
// FEATURE_JOB_LEVEL, and both have to count. IsRequired depends on this to answer for the job
// before it turns to a parent.
bool IsJob(const FeatureIdWithContext& ctx) {
    return ctx.IsFeatJob() || ctx.GetFeatureId().GetFeatureEnum() == FEATURE_JOB_LEVEL;
}

}  // namespace

// Builds no settings yet; GetCapabilitiesSettingsRef does so on first use, from the services and
// the observer manager stored here.
CapabilitiesManager::CapabilitiesManager(ICapabilitiesManagerServices& services, DataModelModeEnum mode, bool allReadOnly,
                                         FeatureChangeObserverManager& featureChanges)
    : FeaturePolicies(mode), m_services(services), m_featureChanges(featureChanges), m_bAllReadOnly(allReadOnly) {}

// The settings were given a pointer to this manager, so they are destroyed here explicitly, while
// the manager's other members still exist, and not at whatever point the order of the members
// would give.
CapabilitiesManager::~CapabilitiesManager() {
    m_isSupportedCache.clear();
    m_aliases.clear();
    m_settings.reset();
}

Settings& CapabilitiesManager::GetCapabilitiesSettingsRef() const {
    // The object is created once, on the first call, even from a const method. The const_cast is
    // there because the settings context takes this manager as a non-const pointer.
    if (!m_settings) {
        CapabilitiesManager& self = const_cast<CapabilitiesManager&>(*this);
        const SettingsContext context(SettingsInstanceId(SETTINGS_CAPABILITIES), &m_featureChanges,
                                      &m_services.GetEventObserverManagerRef(), &self, nullptr, nullptr, false,
                                      IOECONTEXT_INCLUSIVE, true, false, 0);
        m_settings.reset(new Settings(context));
    }
    return *m_settings;
}

void CapabilitiesManager::SetSupportedFeatureNotificationManager(ISupportedFeaturesListener* manager) {
    // The first non-null listener stays for good; later calls change nothing.
    if (!m_pSupportedNotifier) m_pSupportedNotifier = manager;
}

CapabilitiesManager::IsSupportedCache& CapabilitiesManager::SupportCache() {
    // The cache is valid for one state of the supported features, identified by the change count
    // of the settings. If the cache was filled at count 7 and the settings now report 8, all
    // entries are dropped and 8 is remembered; further calls at 8 keep what has been gathered
    // since. Take the cache through this method, because reading the member directly skips the
    // check.
    const unsigned generation = GetCapabilitiesSettingsRef().GetSupportedFeaturesChangeCount();
    if (generation != m_uCacheGeneration) {
        m_isSupportedCache.clear();
        m_uCacheGeneration = generation;
    }
    return m_isSupportedCache;
}

void CapabilitiesManager::NotifyObservers() {
    m_services.NotifyObservers();
}

// Returns the status of the first context that has the capability, trying the asked one first, or
// 3 if none has it. If the asked context and the first wider one give 3 and the second wider one
// gives 1, the result is 1 with fromMoreGeneral set. The two flags are reset at the start, so they
// are valid on every return.
int CapabilitiesManager::LookUpCapability(const FeatureIdWithContext& ctx, CapabilitiesHelper& helper,
                                          const CapabilityIdWithContext& capability, bool& fromMoreGeneral,
                                          bool& copied, bool copy) {
    const CapabilityTypeEnum type = helper.GetCapabilityType();
    fromMoreGeneral = false;
    copied = false;
    // A capability other than the supported list counts only while its feature is supported: for
    // an unsupported feature the answer is 3 even if the settings hold a value.
    if (type != CAPTYPE_SUPPORTED_FEATURES && !IsFeatureSupported(ctx, true, true)) return 3;
    Settings& settings = GetCapabilitiesSettingsRef();
    int status = helper.ReadCapability(settings, capability);
    if (status != 3) return status;
    const CapabilityId& id = capability.GetCapabilityId();
    // The job's own supported list has no wider context to fall back on, so a miss is final.
    if (type == CAPTYPE_SUPPORTED_FEATURES && id.GetFeatureEnum() == FEATURE_JOB_LEVEL) return status;
    // The asked id has just been read, so the search starts from its parent. A missing parent, or
    // one that is not a feature, starts it from the empty context.
    std::unique_ptr<SettingIdWithContext> parent = capability.GetSettingParent();
    const FeatureIdWithContext* start = parent && parent->GetSettingIdType() == AttributeId::AIDE_FEATURE
                                            ? dynamic_cast<const FeatureIdWithContext*>(parent.get())
                                            : nullptr;
    ContextFallbackWalker walker(start ? static_cast<const SettingIdWithContext&>(*start)
                                       : static_cast<const SettingIdWithContext&>(FeatureIdWithContext()),
                                 true);
    // Declared outside the loop because the id of the context that matched is still needed for the
    // copy below.
    std::shared_ptr<CapabilityIdWithContext> at;
    while (status == 3 && walker.HasMoreContexts()) {
        at = walker.GetNextCapabilityIdWithContext(id);
        status = helper.ReadCapability(settings, *at);
    }
    // The test of the pointer guards the dereference in the copy; it is set only once the loop has
    // run.
    if (status == 3 || !at) return status;
    fromMoreGeneral = true;
    // Storing the find under the asked id lets the next look-up succeed on its first read. It
    // happens on request of the caller, or for all look-ups while m_bCopyToContexts is set.
    if (copy || m_bCopyToContexts) {
        // The context goes along because a required or user-definable list is cut down to what
        // that feature supports.
        helper.CopyCapabilityToContext(settings, *at, capability, ctx);
        copied = true;
    }
    return status;
}

std::unique_ptr<CapabilityIdWithContext> CapabilitiesManager::ListCapabilityId(const FeatureIdWithContext& ctx,
                                                                               CapabilityTypeEnum type) const {
    // Required and user-definable lists are stored under the job-level capability placed inside
    // the context, while the supported list belongs to the context's own feature. Reads and change
    // announcements have to build their ids here, or they would address a different entry.
    if (type == CAPTYPE_REQUIRED_FEATURES || type == CAPTYPE_USER_DEFINABLE)
        return CapabilityIdWithContext::CreateCapabilityIdWithContextWithoutImpliedParents(
            ctx, CapabilityId(FEATURE_JOB_LEVEL, type));
    return std::unique_ptr<CapabilityIdWithContext>(new CapabilityIdWithContext(ctx, type));
}

// Reads one of the three kinds of feature list for a context. With fallback it goes through
// LookUpCapability, including the wider contexts; without it only the exact id is read. The
// status, not the returned reference, tells whether a list was found.
ListOfFeaturesSettingsReference CapabilitiesManager::GetListOfFeaturesCapability(const FeatureIdWithContext& ctx,
                                                                                 CapabilityTypeEnum type, bool fallback,
                                                                                 bool copy, int& status,
                                                                                 bool* copiedDown) {
    Settings& settings = GetCapabilitiesSettingsRef();
    std::unique_ptr<CapabilityIdWithContext> id = ListCapabilityId(ctx, type);
    // Tied to the asked id from the start, so that even when nothing is found the caller gets a
    // reference to the right entry and not an unbound one.
    ListOfFeaturesSettingsReference list(settings, *id);
    status = 3;
    if (copiedDown) *copiedDown = false;
    const FeatureId& feature = ctx.GetFeatureId();
    // Besides the job and feature 286, only features whose syntax is a list of attributes can have
    // such lists. Others return at once with status 3.
    if (feature.GetFeatureEnum() != FEATURE_JOB_LEVEL && feature.GetFeatureEnum() != 286 &&
        feature.GetSyntax() != AttributeValue::AVTE_LISTOFATTRIBUTES)
        return list;
    ListOfFeaturesCapabilitiesHelper helper(*this, type, &list);
    // This path also skips the test in LookUpCapability that the feature is supported, so it shows
    // what is stored for exactly this id.
    if (!fallback) {
        status = helper.ReadCapability(settings, *id);
        return list;
    }
    bool general = false;
    bool copied = false;
    status = LookUpCapability(ctx, helper, *id, general, copied, copy);
    if (copiedDown) *copiedDown = copied;
    return list;
}

bool CapabilitiesManager::IsFeatureInCapabilityList(const FeatureIdWithContext& ctx, CapabilityTypeEnum type,
                                                    const FeatureId& feature, bool fallback, bool whenMissing) {
    int status = 3;
    ListOfFeaturesSettingsReference list = GetListOfFeaturesCapability(ctx, type, fallback, false, status);
    // A missing list and an empty one are different: without a list the caller's whenMissing
    // decides, while an empty list is searched like any other.
    if (status == 3) return whenMissing;
    return list.IsFeatureIdInList(feature);
}

// Getters.

ListOfFeaturesSettingsReference CapabilitiesManager::GetUserDefinableFeaturesReference(
    const FeatureIdWithContext& ctx) {
    // The status is dropped here, so a caller that has to tell a missing list from an empty one
    // should use GetListOfFeaturesCapability.
    int status = 3;
    return GetListOfFeaturesCapability(ctx, CAPTYPE_USER_DEFINABLE, true, false, status);
}

ListOfFeaturesSettingsReference CapabilitiesManager::GetRequiredFeaturesReference(const FeatureIdWithContext& ctx) {
    int status = 3;
    return GetListOfFeaturesCapability(ctx, CAPTYPE_REQUIRED_FEATURES, true, false, status);
}

bool CapabilitiesManager::GetIntRange(const FeatureIdWithContext& ctx, int& lower, int& upper) {
    // Features for which no integer range capability is defined are turned away before an id is
    // built for one. Use lower and upper only when the result is true.
    if (!CapabilityId::DoesCapabilityIdExist(ctx.GetFeatureId(), CAPTYPE_INT_RANGE)) return false;
    RangeValuesCapabilitiesHelper helper(&lower, &upper);
    bool general = false;
    bool copied = false;
    return LookUpCapability(ctx, helper, CapabilityIdWithContext(ctx, CAPTYPE_INT_RANGE), general, copied, false) != 3;
}

bool CapabilitiesManager::GetDimensionRange(const FeatureIdWithContext& ctx, Dimension& lower, Dimension& upper, bool) {
    RangeOfDimensionValuesCapabilitiesHelper helper(&lower, &upper);
    bool general = false;
    bool copied = false;
    return LookUpCapability(ctx, helper, CapabilityIdWithContext(ctx, CAPTYPE_DIMENSION_RANGE), general, copied,
                            false) != 3;
}

void CapabilitiesManager::GetSupportedPageSizes(const FeatureIdWithContext& ctx, std::vector<PageSize>& out) {
    // Emptied first because the values are appended one by one; a feature without supported values
    // gives an empty list.
    out.clear();
    std::vector<ValueId> values;
    GetSupportedValues(ctx, values);
    // A value equal to a default-made ValueId stands for no value and is passed over; each other
    // one is turned into a page size by the current media handler.
    for (const ValueId& value : values)
        if (!(value == ValueId())) out.push_back(MediaHandlerAccess::Get().GetPageSize(GetMediaHandler(), value));
}

bool CapabilitiesManager::GetSupportedResolutions(const FeatureIdWithContext& ctx, std::vector<Resolution>& out, bool) {
    out.clear();
    // Uses the same capability type as GetSupportedValues; only the helper makes the stored list
    // come out as resolutions.
    ResolutionValuesCapabilitiesHelper helper(&out);
    bool general = false;
    bool copied = false;
    return LookUpCapability(ctx, helper, CapabilityIdWithContext(ctx, CAPTYPE_SUPPORTED_VALUES), general, copied,
                            false) != 3;
}

bool CapabilitiesManager::GetListOfRanges(const FeatureIdWithContext& ctx, std::vector<RangeOfInteger>& out, bool) {
    // Cleared before the first return, so a feature without this capability leaves an empty list
    // and not the caller's old content.
    out.clear();
    if (!CapabilityId::DoesCapabilityIdExist(ctx.GetFeatureId(), CAPTYPE_LIST_OF_RANGES)) return false;
    RangeOfIntegerValuesCapabilitiesHelper helper(&out);
    bool general = false;
    bool copied = false;
    return LookUpCapability(ctx, helper, CapabilityIdWithContext(ctx, CAPTYPE_LIST_OF_RANGES), general, copied,
                            false) != 3;
}

bool CapabilitiesManager::GetSupportedValues(const FeatureIdWithContext& ctx, std::vector<ValueId>& out) {
    out.clear();
    // The reference is expanded even if nothing was found; the return value is what separates a
    // missing list from an empty one.
    bool found = false;
    GetSupportedValuesReference(ctx, &found).GetVectorOfValues(out);
    return found;
}

ListOfValuesSettingsReference CapabilitiesManager::GetSupportedValuesReference(const FeatureIdWithContext& ctx,
                                                                               bool* found) {
    ListOfValuesSettingsReference list;
    ListOfValuesCapabilitiesHelper helper(&list);
    bool general = false;
    bool copied = false;
    const int status =
        LookUpCapability(ctx, helper, CapabilityIdWithContext(ctx, CAPTYPE_SUPPORTED_VALUES), general, copied, false);
    // The pointer may be null for callers that do not care whether a list was found.
    if (found) *found = status != 3;
    return list;
}

CZString CapabilitiesManager::GetSupportedCharacters(const FeatureIdWithContext& ctx, bool* found) {
    CZString characters;
    if (!CapabilityId::DoesCapabilityIdExist(ctx.GetFeatureId(), CAPTYPE_SUPPORTED_CHARS)) return characters;
    CharactersCapabilitiesHelper helper(&characters);
    bool general = false;
    bool copied = false;
    const int status =
        LookUpCapability(ctx, helper, CapabilityIdWithContext(ctx, CAPTYPE_SUPPORTED_CHARS), general, copied, false);
    if (found) *found = status != 3;
    return characters;
}

bool CapabilitiesManager::GetIsSupportedCapability(const FeatureIdWithContext& ctx, bool* found) {
    bool value = false;
    IsSupportedCapabilitiesHelper helper(&value);
    bool general = false;
    bool copied = false;
    const int status =
        LookUpCapability(ctx, helper, CapabilityIdWithContext(ctx, CAPTYPE_IS_SUPPORTED), general, copied, false);
    if (found) *found = status != 3;
    // A missing capability counts as false; pass found to tell it from a stored false.
    return status != 3 && value;
}

void CapabilitiesManager::GetUnknownJobFeatures(std::vector<FeatureId>& out) {
    out.clear();
    int status = 3;
    std::vector<FeatureId> listed;
    // Reads the job's own list without fallback and keeps those of its features that are marked as
    // unknown, in the order of the list.
    GetListOfFeaturesCapability(FeatureIdWithContext(), CAPTYPE_SUPPORTED_FEATURES, false, false, status)
        .GetVectorOfFeatures(listed);
    for (const FeatureId& feature : listed)
        if (IsUnknownFeature(FeatureIdWithContext(feature))) out.push_back(feature);
}

void CapabilitiesManager::GetAllSupportedContextsForFeature(const FeatureId& feature,
                                                            std::vector<FeatureIdWithContext>& out) {
    m_services.GetAllSupportedContextsForFeature(feature, out);
}

bool CapabilitiesManager::IsFeatureRequired(const FeatureIdWithContext& ctx, bool flag) {
    return IsRequired(ctx, flag);
}

// Setters.

bool CapabilitiesManager::Redirect(const FeatureIdWithContext& ctx, FeatureIdWithContext& target) const {
    // True when ctx is an alias, with target set to the context it stands for. Setters and
    // removals call this first, so that a change made to an alias lands on its target and reaches
    // the alias from there.
    return GetCapabilitiesAliasTarget(ctx, target);
}

void CapabilitiesManager::SetIntRange(const FeatureIdWithContext& ctx, int lower, int upper) {
    FeatureIdWithContext target;
    // Calls itself with the target, so a chain is followed to its end: with A an alias of B and B
    // an alias of C, a range set on A is written to C. It stops at a context that is no alias of
    // another. The other setters work the same way.
    if (Redirect(ctx, target)) return SetIntRange(target, lower, upper);
    GetCapabilitiesSettingsRef().SetRangeOfIntegerValue(CapabilityIdWithContext(ctx, CAPTYPE_INT_RANGE), lower, upper);
    // Comes after the write, so that observers who read back see the new range. On the redirected
    // path the inner call notifies, and it does so once.
    NotifyObservers();
}

void CapabilitiesManager::SetDimensionRange(const FeatureIdWithContext& ctx, const Dimension& lower,
                                            const Dimension& upper) {
    FeatureIdWithContext target;
    if (Redirect(ctx, target)) return SetDimensionRange(target, lower, upper);
    GetCapabilitiesSettingsRef().SetRangeOfDimensionValue(CapabilityIdWithContext(ctx, CAPTYPE_DIMENSION_RANGE), lower,
                                                          upper);
    NotifyObservers();
}

void CapabilitiesManager::SetSupportedResolutions(const FeatureIdWithContext& ctx,
                                                  const std::vector<Resolution>& values, bool add) {
    FeatureIdWithContext target;
    if (Redirect(ctx, target)) return SetSupportedResolutions(target, values, add);
    const CapabilityIdWithContext id(ctx, CAPTYPE_SUPPORTED_VALUES);
    // With add the new resolutions join the stored list; without it they replace the list.
    if (add)
        GetCapabilitiesSettingsRef().AddToListOfResolutions(id, values);
    else
        GetCapabilitiesSettingsRef().SetListOfResolutions(id, values);
    NotifyObservers();
}

void CapabilitiesManager::SetListOfRanges(const FeatureIdWithContext& ctx, const std::vector<RangeOfInteger>& values,
                                          bool add) {
    FeatureIdWithContext target;
    if (Redirect(ctx, target)) return SetListOfRanges(target, values, add);
    const CapabilityIdWithContext id(ctx, CAPTYPE_LIST_OF_RANGES);
    if (add)
        GetCapabilitiesSettingsRef().AddToListOfRangesOfInteger(id, values);
    else
        GetCapabilitiesSettingsRef().SetListOfRangesOfInteger(id, values);
    NotifyObservers();
}

void CapabilitiesManager::SetSupportedValues(const FeatureIdWithContext& ctx, const std::vector<ValueId>& values,
                                             bool add) {
    FeatureIdWithContext target;
    if (Redirect(ctx, target)) return SetSupportedValues(target, values, add);
    const CapabilityIdWithContext id(ctx, CAPTYPE_SUPPORTED_VALUES);
    // Both branches go through SharedIds because the settings take lists of shared attribute ids,
    // not plain ValueIds.
    if (add)
        GetCapabilitiesSettingsRef().AddToListOfOptionValues(id, SharedIds(values));
    else
        GetCapabilitiesSettingsRef().SetListOfOptionValues(id, SharedIds(values));
    NotifyObservers();
}

void CapabilitiesManager::SetSupportedCharacters(const FeatureIdWithContext& ctx, const CZString& characters) {
    FeatureIdWithContext target;
    if (Redirect(ctx, target)) return SetSupportedCharacters(target, characters);
    GetCapabilitiesSettingsRef().SetStringValue(CapabilityIdWithContext(ctx, CAPTYPE_SUPPORTED_CHARS), characters);
    NotifyObservers();
}

void CapabilitiesManager::SetIsSupportedCapability(const FeatureIdWithContext& ctx, bool value) {
    FeatureIdWithContext target;
    if (Redirect(ctx, target)) return SetIsSupportedCapability(target, value);
    GetCapabilitiesSettingsRef().SetBooleanValue(CapabilityIdWithContext(ctx, CAPTYPE_IS_SUPPORTED), value);
    NotifyObservers();
}

// Removal.

void CapabilitiesManager::RemoveSupportedValues(const FeatureIdWithContext& ctx, const std::vector<ValueId>& values) {
    FeatureIdWithContext target;
    if (Redirect(ctx, target)) return RemoveSupportedValues(target, values);
    std::vector<ValueId> list;
    // This read falls back to wider contexts, while the write below goes to ctx. Removing a value
    // that ctx only inherits therefore gives ctx its own shorter list and leaves the wider one
    // alone.
    GetSupportedValues(ctx, list);
    bool removed = false;
    for (const ValueId& value : values) {
        // Erases the first match for each given value, so a value stored twice has to be given
        // twice to disappear. A value that is not in the list is skipped.
        auto found = std::find_if(list.begin(), list.end(), [&](const ValueId& v) { return v.IsEqual(value); });
        if (found == list.end()) continue;
        list.erase(found);
        removed = true;
    }
    // With no match nothing is written: ctx does not get a copy of an inherited list, and
    // observers are not disturbed.
    if (!removed) return;
    GetCapabilitiesSettingsRef().SetListOfOptionValues(CapabilityIdWithContext(ctx, CAPTYPE_SUPPORTED_VALUES),
                                                       SharedIds(list));
    NotifyObservers();
}

void CapabilitiesManager::RemoveSupportedResolutions(const FeatureIdWithContext& ctx,
                                                     const std::vector<Resolution>& values) {
    FeatureIdWithContext target;
    if (Redirect(ctx, target)) return RemoveSupportedResolutions(target, values);
    std::vector<Resolution> list;
    GetSupportedResolutions(ctx, list);
    bool removed = false;
    for (const Resolution& value : values) {
        // Resolutions are compared with ==, where RemoveSupportedValues uses IsEqual; otherwise
        // the steps are the same.
        auto found = std::find(list.begin(), list.end(), value);
        if (found == list.end()) continue;
        list.erase(found);
        removed = true;
    }
    if (!removed) return;
    GetCapabilitiesSettingsRef().SetListOfResolutions(CapabilityIdWithContext(ctx, CAPTYPE_SUPPORTED_VALUES), list);
    NotifyObservers();
}

void CapabilitiesManager::RemoveFromListOfRanges(const FeatureIdWithContext& ctx,
                                                 const std::vector<RangeOfInteger>& values) {
    FeatureIdWithContext target;
    if (Redirect(ctx, target)) return RemoveFromListOfRanges(target, values);
    std::vector<RangeOfInteger> list;
    GetListOfRanges(ctx, list);
    bool removed = false;
    for (const RangeOfInteger& value : values) {
        // A range has to match as a whole. From 1-10 and 20-30, removing 20-30 leaves 1-10, while
        // removing 1-5 matches nothing and changes nothing; ranges are not split.
        auto found = std::find(list.begin(), list.end(), value);
        if (found == list.end()) continue;
        list.erase(found);
        removed = true;
    }
    if (!removed) return;
    GetCapabilitiesSettingsRef().SetListOfRangesOfInteger(CapabilityIdWithContext(ctx, CAPTYPE_LIST_OF_RANGES), list);
    NotifyObservers();
}

// Copies.

void CapabilitiesManager::CopyCapability(const FeatureIdWithContext& source, const FeatureIdWithContext& destination,
                                         CapabilityTypeEnum type) {
    // Writes straight to the settings, with no redirect and no call of NotifyObservers.
    // PropagateAliasCapabilities depends on this: it writes to aliases, and a setter would send
    // the value back to the target.
    GetCapabilitiesSettingsRef().CopyValueToSettingId(CapabilityIdWithContext(source, type),
                                                      CapabilityIdWithContext(destination, type));
}

// Copies everything known about a collection, the list of its members and the value that holds
// what lies below, and then announces the nested lists that came along. Does nothing unless both
// ends are collections.
void CapabilitiesManager::CopyCollectionCapabilities(const FeatureIdWithContext& source,
                                                     const FeatureIdWithContext& destination) {
    // Without item ids the feature's unique syntax decides, and if that is unspecified, its plain
    // syntax does. With item ids the plain syntax is used alone.
    auto isCollection = [](const FeatureIdWithContext& ctx) {
        SettingIdWithContext::ItemIds items;
        const FeatureId& feature = ctx.GetFeatureId(items);
        const AttributeValue::AttributeValueEnum syntax =
            items.empty() ? feature.GetUniqueSyntax() : feature.GetSyntax();
        return syntax == AttributeValue::AVTE_LISTOFATTRIBUTES ||
               (items.empty() && syntax == AttributeValue::AVTE_UNSPECIFIED &&
                feature.GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES);
    };
    if (!isCollection(source) || !isCollection(destination)) return;
    // The top list is announced as it is written; the lists below it come
    // with the collection's value, announced here: their members' support
    // follows the members above them, so every one listed after the copy is
    // announced with those no longer listed.
    std::map<FeatureIdWithContext, std::vector<FeatureId>> before;
    std::map<FeatureIdWithContext, std::vector<FeatureId>> after;
    // Has to run before the copy, which overwrites the lists that are to be compared.
    CollectNestedSupportedLists(destination, before, 0);
    CopyCapability(source, destination, CAPTYPE_SUPPORTED_FEATURES);
    GetCapabilitiesSettingsRef().CopyValueToSettingId(source, destination);
    // The nested lists changed as part of a value, so answers cached before the copy may no longer
    // hold; they are dropped before the lists are read again.
    m_isSupportedCache.clear();
    CollectNestedSupportedLists(destination, after, 0);
    // Indexing adds an empty entry for each path that was there before and is now gone, so that
    // the loop below still visits it and reports its features as removed.
    for (const auto& entry : before) after[entry.first];
    for (const auto& entry : after) {
        SharedFeatureIdSet::Set added;
        SharedFeatureIdSet::Set removed;
        // All features now listed count as added, including those that were there before. With A,
        // B before and B, C after, B and C are announced as added and A as removed.
        for (const FeatureId& feature : entry.second)
            added.insert(SharedFeatureIdSet::FeatureIdPtr(new FeatureId(feature)));
        const auto old = before.find(entry.first);
        if (old != before.end())
            for (const FeatureId& feature : old->second)
                if (std::find(entry.second.begin(), entry.second.end(), feature) == entry.second.end())
                    removed.insert(SharedFeatureIdSet::FeatureIdPtr(new FeatureId(feature)));
        ListOfFeaturesChanged(*ListCapabilityId(entry.first, CAPTYPE_SUPPORTED_FEATURES), added, removed);
    }
}

void CapabilitiesManager::CollectNestedSupportedLists(const FeatureIdWithContext& ctx,
                                                      std::map<FeatureIdWithContext, std::vector<FeatureId>>& out,
                                                      unsigned depth) {
    // Collections nest a few levels deep; the bound keeps a list that names
    // its own collection from looping.
    if (depth > 8) return;
    std::vector<FeatureId> members;
    // Only the nested lists go into out; the list of the starting context serves to find them and
    // is left to the caller.
    GetSupportedFeaturesReference(ctx).GetVectorOfFeatures(members);
    for (const FeatureId& member : members) {
        // Skips members that are not collections themselves. As in CopyCollectionCapabilities, an
        // unspecified unique syntax passes if the plain syntax is a list of attributes.
        const AttributeValue::AttributeValueEnum syntax = member.GetUniqueSyntax();
        if (member.GetSyntax() != AttributeValue::AVTE_LISTOFATTRIBUTES ||
            (syntax != AttributeValue::AVTE_LISTOFATTRIBUTES && syntax != AttributeValue::AVTE_UNSPECIFIED))
            continue;
        const FeatureIdWithContext path(ctx, member);
        // Creates the entry even when the nested list turns out empty, so the caller sees that the
        // path exists.
        std::vector<FeatureId>& listed = out[path];
        GetSupportedFeaturesReference(path).GetVectorOfFeatures(listed);
        // Starting from 0, lists are read at depths 0 to 8; a call with depth 9 returns at once.
        CollectNestedSupportedLists(path, out, depth + 1);
    }
}

void CapabilitiesManager::CopySupportedValues(const FeatureIdWithContext& source,
                                              const FeatureIdWithContext& destination) {
    CopyCapability(source, destination, CAPTYPE_SUPPORTED_VALUES);
}

void CapabilitiesManager::CopyIntRange(const FeatureIdWithContext& source, const FeatureIdWithContext& destination) {
    CopyCapability(source, destination, CAPTYPE_INT_RANGE);
}

void CapabilitiesManager::CopyDimensionRange(const FeatureIdWithContext& source,
                                             const FeatureIdWithContext& destination) {
    CopyCapability(source, destination, CAPTYPE_DIMENSION_RANGE);
}

void CapabilitiesManager::CopySupportedCharacters(const FeatureIdWithContext& source,
                                                  const FeatureIdWithContext& destination) {
    CopyCapability(source, destination, CAPTYPE_SUPPORTED_CHARS);
}

void CapabilitiesManager::CopyIsSupportedCapability(const FeatureIdWithContext& source,
                                                    const FeatureIdWithContext& destination) {
    CopyCapability(source, destination, CAPTYPE_IS_SUPPORTED);
}

// Creation.

FeatureId CapabilitiesManager::GetOrCreateUnknownFeature(const CZString& name,
                                                         AttributeValue::AttributeValueEnum syntax,
                                                         const CpssSyntax& cpssSyntax, DataModelModeEnum mode,
                                                         bool addToJob) {
    FeatureId feature;
    // The name decides. For a feature that already exists, syntax, cpssSyntax and mode are ignored
    // and it is returned as it stands.
    if (FeatureId::DoesFeatureIdExist(name)) {
        feature = FeatureId(name);
    } else {
        // KFE_IS_UNKNOWN is what GetUnknownJobFeatures later looks for through IsUnknownFeature.
        // FEATURE_ANY asks for no particular number.
        feature = FeatureId::CreateNewFeature(
            name, syntax, mode, E_CAPSOURCE_DEVICE, RE_MAY_BE_REQUIRED, ME_ALWAYS_MUTABLE, SE_NOT_STATUS, ZCE_ZPIF_ALL,
            CDE_NOT_CODE_DRIVEN, SIDE_SAVE_IN_DEVMODE, LDE_LOAD_DEVMODE_AFFECTS, SSSE_ADD_TO_SAVED_SETTINGS,
            LSSE_LOAD_SETTINGS_AFFECTS, SDSE_ADD_TO_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS,
            DDSE_DRIVER_DEFAULTS_AFFECTS, SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED, KFE_IS_UNKNOWN, PFE_NOT_A_PARENT,
            MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME, FeatureIdList(), cpssSyntax, FEATURE_ANY, nullptr);
        // The capability ids of a new feature have to exist before its capabilities are handled,
        // so this comes ahead of adding it to the job.
        CapabilityId::EnsureCapabilityIdsExistForFeature(feature);
    }
    // Applies to a feature that already existed as well as to a new one.
    if (addToJob)
        AddSupportedFeature(FeatureIdWithContext::GetConstantFeatureIdWithContext(FEATURE_JOB_LEVEL), feature, true);
    return feature;
}

void CapabilitiesManager::AddStateOnlyFeatures(const std::vector<StateOnlyFeature>& features, DataModelModeEnum mode,
                                               bool addToJob) {
    std::vector<FeatureId> made;
    for (const StateOnlyFeature& entry : features) {
        // An entry is matched by name first and then by number, where FEATURE_ANY means that no
        // number was given. Only when both fail is a feature created, so repeating the call with
        // the same entries makes no duplicates.
        if (FeatureId::DoesFeatureIdExist(entry.first)) {
            made.push_back(FeatureId(entry.first));
        } else if (entry.second != FEATURE_ANY && FeatureId::DoesFeatureIdExist(entry.second)) {
            made.push_back(FeatureId(entry.second));
        } else {
            // A state-only feature is an integer that cannot be changed and is kept out of
            // DEVMODE, saved settings and defaults, so it is neither stored nor restored with
            // them.
            made.push_back(FeatureId::CreateNewFeature(
                entry.first, AttributeValue::AVTE_INTEGER, mode, E_CAPSOURCE_OTHER, RE_MAY_BE_REQUIRED,
                ME_ALWAYS_IMMUTABLE, SE_NOT_STATUS, ZCE_ZPIF_NONE, CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE,
                LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES,
                SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES, DDSE_DRIVER_DEFAULTS_IGNORES,
                SLPE_NOT_IN_STOCK_LIST, VCE_NOT_VALIDATED, KFE_STATE_ONLY, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT,
                DNE_NO_DEFAULT_NAME, FeatureIdList(), CpssSyntax(CpssSyntax::ECPSS_INTEGER), entry.second, nullptr));
        }
    }
    // All features go to the job in a single call after the loop, and an empty batch does not
    // touch the job's list.
    if (addToJob && !made.empty())
        AddSupportedFeatures(FeatureIdWithContext::GetConstantFeatureIdWithContext(FEATURE_JOB_LEVEL), made, true);
}

FeatureId CapabilitiesManager::AddStateOnlyFeature(const CZString& name, tagFeatureEnum number, DataModelModeEnum mode,
                                                   bool addToJob) {
    // Handled as a batch of one, so the rules for finding an existing feature are the same in both
    // methods.
    AddStateOnlyFeatures({StateOnlyFeature(name, number)}, mode, addToJob);
    // The feature found or made: with number 1 a new number was given.
    if (FeatureId::DoesFeatureIdExist(name)) return FeatureId(name);
    // Reached when the number matched an existing feature of another name; nothing was created
    // under the given name then.
    return FeatureId(number);
}

FeatureId CapabilitiesManager::GetOrCreateFeature(
    const CZString& name, tagFeatureEnum number, AttributeValue::AttributeValueEnum syntax,
    DriverDefaultsSupportEnum driverDefaults, const CpssSyntax& cpssSyntax, RequiredEnum required,
    MutabilityEnum mutability, CodeDrivenEnum codeDriven, SaveInDevModeEnum saveInDevMode, LoadDevModeEnum loadDevMode,
    SavedSettingsSupportEnum savedSettings, LoadSettingsSupportEnum loadSettings, SaveDefaultsSupportEnum saveDefaults,
    LoadDefaultsSupportEnum loadDefaults, StockListParticipateEnum stockList, ValidateCapabilitiesEnum validate,
    ParentFeatureEnum parentType, ManagedParentEnum managedParentType, DefaultNameEnum defaultName,
    const FeatureIdList& sameValues, DataModelModeEnum mode, const CZString* displayName) {
    // The name takes precedence over the number. When either matches, the other arguments have no
    // effect: an existing feature is not adjusted to them.
    if (FeatureId::DoesFeatureIdExist(name)) return FeatureId(name);
    if (number != FEATURE_ANY && FeatureId::DoesFeatureIdExist(number)) return FeatureId(number);
    FeatureId feature = FeatureId::CreateNewFeature(
        name, syntax, mode, E_CAPSOURCE_OTHER, required, mutability, SE_NOT_STATUS, ZCE_ZPIF_NONE, codeDriven,
        saveInDevMode, loadDevMode, savedSettings, loadSettings, saveDefaults, loadDefaults, driverDefaults, stockList,
        validate, KFE_NORMAL, parentType, managedParentType, defaultName, sameValues, cpssSyntax, number, displayName);
    // Done only for a new feature; without it the capability tests in getters such as GetIntRange
    // would have nothing to find for it.
    CapabilityId::EnsureCapabilityIdsExistForFeature(feature);
    return feature;
}

ValueId CapabilitiesManager::GetOrCreateValue(const FeatureId& feature, const CZString& keyword, tagValueEnum number,
                                              const CZString* displayString) {
    // The keyword is looked up within the feature, as different features can use the same keyword.
    if (ValueId::DoesValueIdExist(feature, keyword)) return ValueId(feature, keyword);
    // The number is looked up without the feature and comes second; VALUE_ANY means that no number
    // was given.
    if (number != VALUE_ANY && ValueId::DoesValueIdExist(number)) return ValueId(number);
    // A null displayString chooses the form of creation that takes no display text.
    if (displayString) return ValueId::CreateNewValue(feature, keyword, *displayString, number);
    return ValueId::CreateNewValue(feature, keyword, number);
}

ValueId CapabilitiesManager::GetValueIdForStringValue(const FeatureId& feature, const CZString& value,
                                                      const CZString& displayString) {
    return ValueId::GetValueIdForStringValue(feature, value, displayString);
}

ValueId CapabilitiesManager::GetValueIdForStringValue(const FeatureId& feature, const CZString& value) {
    return ValueId::GetValueIdForStringValue(feature, value);
}

void CapabilitiesManager::ChangeAssociatedDisplayString(const ValueId& value, const CZString& displayString) {
    // The change needs a ValueId that is not const, hence the copy of the argument.
    ValueId copy(value);
    copy.ChangeAssociatedDisplayString(displayString);
}

MediaHandler& CapabilitiesManager::GetMediaHandler() {
    return m_services.GetMediaHandlerRef();
}

// Policies.

bool CapabilitiesManager::IsRequired(const FeatureIdWithContext& feature, bool) const {
    // The job has no parent whose required list could name it, so it is answered first.
    if (IsJob(feature)) return true;
    switch (GetRequiredEnum(feature.GetFeatureId())) {
        case RE_ALWAYS_REQUIRED:
            return true;
        case RE_NEVER_REQUIRED:
            return false;
        default:
            // The feature's own rule leaves the matter open here, so the parent's required list
            // decides. The const_cast is needed because that look-up is not const.
            return const_cast<CapabilitiesManager&>(*this).IsRequiredByParent(feature);
    }
}

// A feature is read-only either by its nature or the manager's mode, or because its capabilities
// leave a required feature no choice. The second part can change whenever capabilities change, so
// the answer should not be kept.
bool CapabilitiesManager::IsReadOnly(const FeatureIdWithContext& feature, bool) const {
    const FeatureId& id = feature.GetFeatureId();
    // These reasons hold whatever the capabilities say, and they are tested first because they
    // need no look-up of supported values or ranges.
    if (m_bAllReadOnly || IsStatus(id) || IsNonDocumentFeatureInDocumentMode(feature) ||
        IsNonDeviceFeatureInDeviceMode(feature) || IsCodeDriven(id) || IsImmutable(feature))
        return true;
    // An optional feature can still be left out, so even a single possible value does not make it
    // read-only.
    if (!IsRequired(feature, true)) return false;
    CapabilitiesManager& self = const_cast<CapabilitiesManager&>(*this);
    switch (id.GetSyntax()) {
        case AttributeValue::AVTE_OPTION: {
            bool found = false;
            // Exactly one supported value fixes the feature, unless users may define their own. An
            // empty or missing list has size other than 1 and does not make it read-only.
            return self.GetSupportedValuesReference(feature, &found).GetSize() == 1 &&
                   !self.IsUserDefinable(feature, true);
        }
        case AttributeValue::AVTE_INTEGER:
        case AttributeValue::AVTE_RANGEOFINTEGER: {
            int lower = 0;
            int upper = 0;
            // A feature without a range capability is not fixed by one.
            return self.GetIntRange(feature, lower, upper) && lower == upper;
        }
        case AttributeValue::AVTE_DIMENSION:
        case AttributeValue::AVTE_RANGEOFDIMENSION: {
            Dimension lower;
            Dimension upper;
            // The same rule as for integers: the range has to be found, and its two ends have to
            // be equal.
            return self.GetDimensionRange(feature, lower, upper) && lower == upper;
        }
        default:
            return false;
    }
}

bool CapabilitiesManager::IsZpifExportable(const FeatureIdWithContext& feature) const {
    return IsExportZpifCapable(feature);
}

bool CapabilitiesManager::IsZpifImportable(const FeatureIdWithContext& feature) const {
    return IsImportZpifCapable(feature);
}

bool CapabilitiesManager::IsZpifImportableFeature(const FeatureId& feature, bool& importable) const {
    // The answer is passed back in importable; the return value is true whatever the feature.
    importable = IsImportZpifCapableFeature(feature);
    return true;
}

bool CapabilitiesManager::IsPrintedZpifCapable(const FeatureIdWithContext& feature) const {
    if (!IsPrintedZpifCapable_ThisDoesNotConsiderCapabilities(feature)) return false;
    // Implied parents are accepted without looking at the list below.
    if (feature.GetFeatureId().IsImpliedParentFeature()) return true;
    std::unique_ptr<SettingIdWithContext> parent = feature.GetSettingParent();
    // Starts as the empty context and is replaced by the feature's parent if there is one that is
    // a feature. The list to search is the one of kZdrvPrintZpif directly below that context.
    FeatureIdWithContext list;
    if (const FeatureIdWithContext* context = dynamic_cast<const FeatureIdWithContext*>(parent.get()))
        if (context->GetSettingIdType() == AttributeId::AIDE_FEATURE) list = *context;
    list.PushFeature(FeatureId(FeatureIds::kZdrvPrintZpif));
    // Reads that exact list without fallback. If it does not exist there is no restriction and the
    // answer is true; if it exists, the feature has to be named in it.
    return const_cast<CapabilitiesManager&>(*this).IsFeatureInCapabilityList(list, CAPTYPE_SUPPORTED_FEATURES,
                                                                             feature.GetFeatureId(), false, true);
}

// Aliases.

bool CapabilitiesManager::GetCapabilitiesAliasTarget(const FeatureIdWithContext& ctx,
                                                     FeatureIdWithContext& target) const {
    // The table is keyed by target, because notifications arrive for targets. Going from alias to
    // target therefore takes a walk through all entries. The alias has to be equal to ctx;
    // wildcards are not expanded here.
    for (const AliasTable::value_type& entry : m_aliases) {
        if (entry.second == ctx) {
            target = entry.first;
            return true;
        }
    }
    return false;
}

void CapabilitiesManager::RegisterForAlias(const FeatureIdWithContext& target, bool add) {
    const SettingsInstanceId instance(SETTINGS_CAPABILITIES);
    const unsigned priority = OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC;
    std::vector<FeatureChangeEnum> changes;
    // A parent feature changes through its three lists, any other feature through its value. The
    // choice depends on the target alone, so a later call with add false names exactly the
    // registrations made before.
    if (target.GetFeatureId().IsParentFeature())
        changes = {FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, FEAT_CHANGE_REQUIRED_FEATURES_CHANGED,
                   FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED};
    else
        changes = {FEAT_CHANGE_VALUE_CHANGED};
    for (FeatureChangeEnum change : changes) {
        if (add)
            m_services.RegisterObserver(*this, instance, target, FeatureChangeId(change), priority);
        else
            m_services.UnregisterObserver(*this, instance, target, FeatureChangeId(change), priority);
    }
}

void CapabilitiesManager::AddCapabilitiesAlias(const FeatureIdWithContext& alias, const FeatureIdWithContext& target,
                                               bool) {
    // The old entry goes first: were it removed after the registration, an
    // alias added again for its own target would withdraw that registration.
    RemoveCapabilitiesAlias(alias);
    RegisterForAlias(target, true);
    // Several aliases can share a target, each with its own entry, while an alias has one target,
    // as its old entry was removed above.
    m_aliases.emplace(target, alias);
    // Brings the alias up to date at once; otherwise it would stay as it was until the next change
    // of the target.
    PropagateAliasCapabilities(alias, target);
}

void CapabilitiesManager::RemoveCapabilitiesAlias(const FeatureIdWithContext& alias) {
    for (AliasTable::iterator it = m_aliases.begin(); it != m_aliases.end(); ++it) {
        if (!(it->second == alias)) continue;
        // The count has to be taken before the entry is erased. With aliases A and B on one
        // target, removing A sees 2 and keeps the registration; removing B sees 1 and withdraws
        // it.
        if (m_aliases.count(it->first) == 1) RegisterForAlias(it->first, false);
        // Erasing makes the iterator invalid, so the method returns straight away and does not go
        // on with the loop.
        m_aliases.erase(it);
        return;
    }
}

void CapabilitiesManager::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    // There is no step in the loop head because GetNext moves the iterator on. It has to be called
    // exactly once per round, also for entries that are then skipped.
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const int id = change->GetFeatureChangeId().GetFeatureChangeEnum();
        // The four kinds are those that RegisterForAlias registers for; others in the same bundle
        // are passed over.
        if (id != FEAT_CHANGE_VALUE_CHANGED && id != FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED &&
            id != FEAT_CHANGE_REQUIRED_FEATURES_CHANGED && id != FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED)
            continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        if (setting.GetSettingIdType() != AttributeId::AIDE_FEATURE) continue;
        // The notification carries a general setting id, while the table is keyed by feature
        // contexts, so the key is rebuilt from it.
        FeatureIdWithContext changed;
        changed.PushSettingIdWithContext(setting);
        // The pairs are copied out before anything is propagated, so that no iterator into
        // m_aliases is in use while propagation writes to the settings.
        std::vector<std::pair<FeatureIdWithContext, FeatureIdWithContext>> due;
        auto range = m_aliases.equal_range(changed);
        for (auto entry = range.first; entry != range.second; ++entry) due.emplace_back(entry->second, entry->first);
        for (const auto& pair : due) PropagateAliasCapabilities(pair.first, pair.second);
    }
}

// Copies the target's capabilities to the alias, after turning wildcards in either into real
// contexts. Writes go directly to the settings, since a setter called for an alias would redirect
// to the target.
void CapabilitiesManager::PropagateAliasCapabilities(const FeatureIdWithContext& alias,
                                                     const FeatureIdWithContext& givenTarget) {
    FeatureIdWithContext target = givenTarget;
    // A target with wildcards is narrowed to the first supported context that fits it, because a
    // copy needs one definite source. If none fits there is nothing to copy.
    if (target.ContainsWildcards()) {
        std::vector<FeatureIdWithContext> contexts;
        m_services.GetAllSupportedContextsForFeature(target.GetFeatureId(), contexts);
        bool matched = false;
        for (const FeatureIdWithContext& context : contexts) {
            const FeatureIdWithContext candidate(context, target.GetFeatureId());
            if (candidate.IsEqualWithWildcards(givenTarget)) {
                target = candidate;
                matched = true;
                break;
            }
        }
        if (!matched) return;
    }
    std::vector<FeatureIdWithContext> aliases;
    // Here, unlike for the target, every supported context that fits is kept, as one alias with
    // wildcards can stand for many places.
    if (alias.ContainsWildcards()) {
        std::vector<FeatureIdWithContext> contexts;
        m_services.GetAllSupportedContextsForFeature(alias.GetFeatureId(), contexts);
        for (const FeatureIdWithContext& context : contexts) {
            const FeatureIdWithContext candidate(context, alias.GetFeatureId());
            if (candidate.IsEqualWithWildcards(alias)) aliases.push_back(candidate);
        }
    } else {
        aliases.push_back(alias);
    }
    const FeatureId& targetFeature = target.GetFeatureId();
    // True if both the target's and the alias's feature have a capability of this type, so that a
    // copy has a valid source and destination.
    auto both = [&](const FeatureIdWithContext& a, CapabilityTypeEnum type) {
        return CapabilityId::DoesCapabilityIdExist(targetFeature, type) &&
               CapabilityId::DoesCapabilityIdExist(a.GetFeatureId(), type);
    };
    Settings& settings = GetCapabilitiesSettingsRef();
    bool valuesRead = false;
    bool valuesDiffer = false;
    std::vector<ValueId> targetValues;
    for (const FeatureIdWithContext& a : aliases) {
        // An alias with wildcards can also match the target itself, which has no need of a copy.
        if (a == target) continue;
        switch (targetFeature.GetSyntax()) {
            case AttributeValue::AVTE_OPTION: {
                if (both(a, CAPTYPE_INT_RANGE)) CopyCapability(target, a, CAPTYPE_INT_RANGE);
                if (both(a, CAPTYPE_SUPPORTED_CHARS)) CopyCapability(target, a, CAPTYPE_SUPPORTED_CHARS);
                // The target's list is read on the first alias that gets here and reused for those
                // that follow.
                if (!valuesRead) {
                    valuesRead = true;
                    settings.GetListOfValuesAsVector(CapabilityIdWithContext(target, CAPTYPE_SUPPORTED_VALUES),
                                                     targetValues);
                    std::vector<ValueId> aliasValues;
                    settings.GetListOfValuesAsVector(CapabilityIdWithContext(a, CAPTYPE_SUPPORTED_VALUES), aliasValues);
                    // The comparison goes position by position, so the same values in a different
                    // order count as different. The sizes are compared first because std::equal
                    // walks the second list without checking its end.
                    valuesDiffer = aliasValues.size() != targetValues.size() ||
                                   !std::equal(aliasValues.begin(), aliasValues.end(), targetValues.begin(),
                                               [](const ValueId& x, const ValueId& y) { return x.IsEqual(y); });
                    if (!valuesDiffer) return;
                }
                settings.SetListOfOptionValues(CapabilityIdWithContext(a, CAPTYPE_SUPPORTED_VALUES),
                                               SharedIds(targetValues));
                break;
            }
            case AttributeValue::AVTE_INTEGER:
            case AttributeValue::AVTE_RANGEOFINTEGER:
                // A plain range is preferred; a list of ranges is copied only when one of the two
                // features has no integer range capability.
                if (both(a, CAPTYPE_INT_RANGE))
                    CopyCapability(target, a, CAPTYPE_INT_RANGE);
                else if (both(a, CAPTYPE_LIST_OF_RANGES))
                    CopyCapability(target, a, CAPTYPE_LIST_OF_RANGES);
                break;
            case AttributeValue::AVTE_DIMENSION:
            case AttributeValue::AVTE_RANGEOFDIMENSION:
                CopyCapability(target, a, CAPTYPE_DIMENSION_RANGE);
                break;
            case AttributeValue::AVTE_STRING:
            case AttributeValue::AVTE_BYTES:
                CopyCapability(target, a, CAPTYPE_INT_RANGE);
                if (both(a, CAPTYPE_SUPPORTED_CHARS)) CopyCapability(target, a, CAPTYPE_SUPPORTED_CHARS);
                if (both(a, CAPTYPE_IS_SUPPORTED)) CopyCapability(target, a, CAPTYPE_IS_SUPPORTED);
                break;
            case AttributeValue::AVTE_BOOLEAN:
                if (both(a, CAPTYPE_IS_SUPPORTED)) CopyCapability(target, a, CAPTYPE_IS_SUPPORTED);
                break;
            default:
                break;
        }
    }
}
