// The capabilities manager's supported, required and user-definable features.
#include <set>
#include <typeinfo>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/capabilities/ISupportedFeaturesListener.h"
#include "utilities/ground/SmallBlockCache.h"

using namespace DataModelIds;

namespace {

// Gives the path back as a feature path, or null if there is none or it does not end in a feature.
// Callers read null as the top having been reached, which is what ends the climb in
// IsFeatureSupported. The argument is taken over in either case and must not be used by the caller
// afterwards.
std::unique_ptr<FeatureIdWithContext> FeaturePathOf(std::unique_ptr<SettingIdWithContext> path) {
    if (!path || path->GetSettingIdType() != AttributeId::AIDE_FEATURE) return nullptr;
    // A feature path already (as a feature's parent comes): taken as it is.
    const SettingIdWithContext& given = *path;
    // The test is for the exact type: an object of a derived class fails it and is rebuilt below,
    // so the result is a plain feature path. Since the type is exact the static_cast is valid, and
    // release hands the object over without a copy.
    if (typeid(given) == typeid(FeatureIdWithContext))
        return std::unique_ptr<FeatureIdWithContext>(static_cast<FeatureIdWithContext*>(path.release()));
    // Any other path object is copied piece by piece into an empty feature path; the original is
    // destroyed with the parameter when the function returns.
    std::unique_ptr<FeatureIdWithContext> feature(new FeatureIdWithContext());
    feature->PushSettingIdWithContext(*path);
    return feature;
}

}  // namespace

// Works in turn with IsFeatureSupportedInContext, which asks back here for the parent. For a path
// A/B the question becomes whether A lists B, and that needs A itself to be supported, and so on
// upwards.
bool CapabilitiesManager::IsFeatureSupported(const FeatureIdWithContext& ctx, bool useCache, bool flag) {
    // Such settings have no say in support. Removing them first lets paths that differ just in
    // them share one cache entry. The stripped path must contain none, or this call would repeat
    // without end.
    if (ctx.ContainsCpssContextSettings())
        return IsFeatureSupported(*ctx.GetFeatureWithoutCpssContextSettings(), useCache, flag);
    if (useCache) {
        IsSupportedCache& cache = SupportCache();
        // Spares working out the path's checksum when there is nothing to find.
        if (!cache.empty()) {
            IsSupportedCache::const_iterator found = cache.find(ctx);
            if (found != cache.end()) return found->second;
        }
    }
    // Stands for a path without a parent feature.
    bool supported = true;
    if (std::unique_ptr<FeatureIdWithContext> parent = FeaturePathOf(ctx.GetSettingParent()))
        supported = IsFeatureSupportedInContext(*parent, ctx.GetFeatureId(), useCache, flag);
    // The cache is fetched again and not kept from above, because the search in between may have
    // changed the settings; SupportCache() then drops old answers before the new one goes in.
    if (useCache) SupportCache()[ctx] = supported;
    return supported;
}

// A yes needs two things: what encloses the feature is supported, and a list names the feature.
// The list is the context's own or, failing that, the one of the enclosing feature.
bool CapabilitiesManager::IsFeatureSupportedInContext(const FeatureIdWithContext& parent, const FeatureId& feature,
                                                      bool useCache, bool flag) {
    if (parent.ContainsCpssContextSettings())
        return IsFeatureSupportedInContext(*parent.GetFeatureWithoutCpssContextSettings(), feature, useCache, flag);
    // The same form of path that IsFeatureSupported looks up, so each method finds the answers the
    // other has stored.
    const FeatureIdWithContext key(parent, feature);
    if (useCache) {
        IsSupportedCache& cache = SupportCache();
        if (!cache.empty()) {
            IsSupportedCache::const_iterator found = cache.find(key);
            if (found != cache.end()) return found->second;
        }
    }
    bool supported = true;
    // Just one of the two checks is needed. With a feature F in group G and context P, the call
    // for G in P reaches the other branch, since G has no enclosing feature, and asks about P
    // there. The job ends the climb and counts as supported.
    if (std::unique_ptr<FeatureId> enclosing = feature.GetParentFeature()) {
        supported = IsFeatureSupportedInContext(parent, *enclosing, useCache, flag);
    } else if (!parent.IsFeatJob()) {
        supported = IsFeatureSupported(parent, useCache, flag);
    }
    // Lists name the corresponding ordinary feature, so a CPSS context feature is searched under
    // that one, or under itself if it has none. The answer is still stored under the feature that
    // was asked about.
    FeatureId listed = feature;
    if (feature.IsCpssContextFeature())
        if (std::unique_ptr<FeatureId> corresponding = feature.TryToGetParentFeatureCorrespondingToThisContextFeature())
            listed = *corresponding;
    bool answer = false;
    // Without the cache the list is read from the settings directly, so that no remembered list
    // enters this test. A miss, or an unsupported enclosing feature, leads to the second road,
    // which checks the enclosing feature for itself.
    if (supported && (useCache ? IsListedAsSupported(parent, listed)
                               : IsFeatureInCapabilityList(parent, CAPTYPE_SUPPORTED_FEATURES, listed, true, false)))
        answer = true;
    else
        answer = IsSupportedThroughParentFeature(parent, listed);
    if (useCache) SupportCache()[key] = answer;
    return answer;
}

// A context without any list, even after the fallback, gives false for every feature, and that is
// remembered as well.
bool CapabilitiesManager::IsListedAsSupported(const FeatureIdWithContext& parent, const FeatureId& feature) {
    {
        IsSupportedCache& cache = SupportCache();
        auto found = cache.lists.find(parent);
        if (found != cache.lists.end()) return found->second.found && found->second.features.IsFeatureIdInSet(feature);
    }
    // The value 3 is the mark for no list found; it survives the call on a miss and is tested
    // below before the list is used.
    int status = 3;
    ListOfFeaturesSettingsReference list = GetListOfFeaturesCapability(parent, CAPTYPE_SUPPORTED_FEATURES, true, false, status);
    SupportedList read{status != 3, status != 3 ? list.GetAsSharedFeatureIdSet() : SharedFeatureIdSet()};
    // Worked out before the list is moved into the cache, since read may not be relied on after
    // that.
    const bool listed = read.found && read.features.IsFeatureIdInSet(feature);
    // Asked again: a list copied down to the context changed the settings
    // and emptied the cache.
    SupportCache().lists.emplace(parent, std::move(read));
    return listed;
}

// Example: context P lists group G, and P/G lists F. P's own list does not name F, but G is
// supported in P and the list of P/G holds F, so F is supported. A feature without an enclosing
// feature gets false.
bool CapabilitiesManager::IsSupportedThroughParentFeature(const FeatureIdWithContext& parent,
                                                          const FeatureId& feature) {
    std::unique_ptr<FeatureId> enclosing = feature.GetParentFeature();
    if (!enclosing || !IsFeatureSupportedInContext(parent, *enclosing, true, true)) return false;
    return IsFeatureInCapabilityList(FeatureIdWithContext(parent, *enclosing), CAPTYPE_SUPPORTED_FEATURES, feature,
                                     true, false);
}

// Returns one flat set: the features listed for the context, the implied groups among them, and
// what those groups list. Starting from the path without CPSS settings gives the same set for
// paths that differ in nothing else.
SharedFeatureIdSet CapabilitiesManager::GetSupportedFeatures(const FeatureIdWithContext& ctx) {
    std::unique_ptr<FeatureIdWithContext> base = ctx.GetFeatureWithoutCpssContextSettings();
    SharedFeatureIdSet::Set features;
    CollectSupportedFeatures(*base, *base, features, true);
    return SharedFeatureIdSet::CreateFromSet(features);
}

// The list is read for ctx, which goes down into the groups, while base stays the same and is what
// the path of each group is built from. A context that lists A and group G, with B and C listed
// for G, gives A, G, B, C, or A, B, C when keepImpliedParents is false. A group must not list
// itself, directly or through another, or the recursion would not end.
void CapabilitiesManager::CollectSupportedFeatures(const FeatureIdWithContext& base, const FeatureIdWithContext& ctx,
                                                   SharedFeatureIdSet::Set& out, bool keepImpliedParents) {
    int status = 3;
    ListOfFeaturesSettingsReference list =
        GetListOfFeaturesCapability(ctx, CAPTYPE_SUPPORTED_FEATURES, true, false, status);
    std::vector<FeatureId> listed;
    list.GetVectorOfFeatures(listed);
    for (const FeatureId& feature : listed) out.insert(SharedFeatureIdSet::FeatureIdPtr(new FeatureId(feature)));
    for (const FeatureId& feature : listed) {
        if (!feature.IsImpliedParentFeature()) continue;
        std::unique_ptr<FeatureIdWithContext> path =
            FeaturePathOf(GetCapabilitiesSettingsRef().MakeSettingIdWithContext(base, feature, false));
        // A group whose path cannot be made stays in the set, but nothing is added for its
        // contents.
        if (!path) continue;
        SharedFeatureIdSet::Set inner;
        CollectSupportedFeatures(base, *path, inner, keepImpliedParents);
        out.insert(inner.begin(), inner.end());
        // An empty group is kept in any case, as nothing would stand in for it. The pointer used
        // for the search is new, so the removal relies on the set comparing the features pointed
        // to, not the pointers.
        if (!keepImpliedParents && !inner.empty()) out.erase(SharedFeatureIdSet::FeatureIdPtr(new FeatureId(feature)));
    }
}

ListOfFeaturesSettingsReference CapabilitiesManager::GetSupportedFeaturesReference(const FeatureIdWithContext& ctx) {
    int status = 3;
    return GetListOfFeaturesCapability(ctx, CAPTYPE_SUPPORTED_FEATURES, true, false, status);
}

// Walks the supported list, so a feature that is merely listed as required is left out, and the
// order is that of the supported list. With A, B, C, D supported, A always required, B never
// required and a required list of B and C, the result is A and C: B's own rule outweighs the list,
// and D is not listed.
SharedPtr<std::vector<FeatureId>> CapabilitiesManager::GetRequiredFeatures(const FeatureIdWithContext& ctx) {
    std::vector<FeatureId> supported;
    GetSupportedFeaturesReference(ctx).GetVectorOfFeatures(supported);
    ListOfFeaturesSettingsReference required = GetRequiredFeaturesReference(ctx);
    SharedPtr<std::vector<FeatureId>> out(new std::vector<FeatureId>());
    for (const FeatureId& feature : supported) {
        switch (GetRequiredEnum(feature)) {
            case RE_ALWAYS_REQUIRED:
                out->push_back(feature);
                break;
            case RE_NEVER_REQUIRED:
                break;
            default:
                if (required.IsFeatureIdInList(feature)) out->push_back(feature);
                break;
        }
    }
    return out;
}

bool CapabilitiesManager::IsRequiredByParent(const FeatureIdWithContext& ctx) {
    std::unique_ptr<FeatureIdWithContext> parent = FeaturePathOf(ctx.GetSettingParent());
    if (!parent) return false;
    return IsFeatureInCapabilityList(*parent, CAPTYPE_REQUIRED_FEATURES, ctx.GetFeatureId(), true, false);
}

// Goes by the user-definable list alone, with the fallback, and does not ask whether the feature
// is supported. The last argument has no effect.
bool CapabilitiesManager::IsFeatureUserDefinable(const FeatureIdWithContext& parent, const FeatureId& feature, bool) {
    return IsFeatureInCapabilityList(parent, CAPTYPE_USER_DEFINABLE, feature, true, false);
}

// A path without a parent feature has no list that could name it and gives false.
bool CapabilitiesManager::IsUserDefinable(const FeatureIdWithContext& ctx, bool flag) {
    std::unique_ptr<FeatureIdWithContext> parent = FeaturePathOf(ctx.GetSettingParent());
    if (!parent) return false;
    return IsFeatureUserDefinable(*parent, ctx.GetFeatureId(), flag);
}

// Writing the lists.

void CapabilitiesManager::AddSupportedFeature(const FeatureIdWithContext& ctx, const FeatureId& feature, bool add) {
    AddSupportedFeatures(ctx, {feature}, add);
    NotifyObservers();
}

// Notifies after all lists are written, so observers do not see a group without its features, and
// does so even if nothing changed.
bool CapabilitiesManager::AddSupportedFeatures(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features,
                                               bool add) {
    const bool changed = AddSupportedFeaturesImpl(ctx, features, add);
    NotifyObservers();
    return changed;
}

// Features are sorted by the list they belong in before anything is written. Adding A and F, where
// F sits in group G, to context P works like this: A is direct, F is put aside for the list of
// P/G, and G is noted as needed. G is added to P if P does not support it yet, then F to P/G, then
// A to P.
bool CapabilitiesManager::AddSupportedFeaturesImpl(const FeatureIdWithContext& ctx,
                                                   const std::vector<FeatureId>& features, bool add) {
    const FeatureId& own = ctx.GetFeatureId();
    const bool implied = !ctx.IsFeatJob() && own.IsImpliedParentFeature();
    std::vector<FeatureId> direct;
    direct.reserve(features.size());
    std::map<FeatureIdWithContext, std::vector<FeatureId>> groups;
    std::set<FeatureId, std::less<FeatureId>, SmallBlockAllocator<FeatureId>> needed;
    for (const FeatureId& feature : features) {
        std::unique_ptr<FeatureId> enclosing = feature.GetParentFeature();
        // The feature belongs in ctx's own list if ctx is the group that encloses it, or if
        // neither is about a group.
        if ((enclosing && implied && own == *enclosing) || (!enclosing && !implied)) {
            direct.push_back(feature);
            continue;
        }
        // Finds the list for a feature that ctx itself does not hold: climb out of the groups to
        // the first ordinary context, then go down into the feature's own group if it has one.
        // From P/G, an ungrouped feature lands in the list of P, and one of group G2 in that of
        // P/G2.
        FeatureIdWithContext target = ctx;
        while (!target.IsFeatJob() && target.GetFeatureId().IsImpliedParentFeature()) target = *target.GetContext();
        if (enclosing) {
            target.PushFeature(*enclosing);
            needed.insert(*enclosing);
        }
        groups[target].push_back(feature);
    }
    bool changed = false;
    std::vector<FeatureId> missing;
    for (const FeatureId& enclosing : needed)
        if (!IsFeatureInCapabilityList(ctx, CAPTYPE_SUPPORTED_FEATURES, enclosing, true, false) &&
            !IsSupportedThroughParentFeature(ctx, enclosing))
            missing.push_back(enclosing);
    // Groups come before their contents, and they extend the list whatever the caller's add says.
    // The recursion ends because each round moves one enclosing level up. The call stands to the
    // left of the or, so it is made even when changed is true already; the same holds for the two
    // lines below.
    if (!missing.empty()) changed = AddSupportedFeaturesImpl(ctx, missing, true) || changed;
    // Lists other than ctx's own are extended, never set: add false governs the direct features
    // alone.
    for (const auto& group : groups) changed = StoreSupportedFeatures(group.first, group.second, true) || changed;
    if (!direct.empty()) changed = StoreSupportedFeatures(ctx, direct, add) || changed;
    return changed;
}

bool CapabilitiesManager::StoreSupportedFeatures(const FeatureIdWithContext& ctx,
                                                 const std::vector<FeatureId>& features, bool add) {
    bool copied = false;
    // A list stored at the context hides the more general one. If the general list is A, B and C
    // is added here, the inherited list has to be copied down first to give A, B, C instead of C
    // alone. When the list is set as a whole there is nothing to keep, so no copy is made.
    if (add) {
        int status = 3;
        GetListOfFeaturesCapability(ctx, CAPTYPE_SUPPORTED_FEATURES, true, true, status, &copied);
    }
    std::unique_ptr<CapabilityIdWithContext> id = ListCapabilityId(ctx, CAPTYPE_SUPPORTED_FEATURES);
    Settings& settings = GetCapabilitiesSettingsRef();
    const bool changed =
        add ? settings.AddToListOfFeatureIds(*id, features) : settings.SetListOfFeatureIds(*id, features);
    // All answers go, not just those of this context, because more specific contexts may fall back
    // on this list and features inside a group depend on it.
    if (changed || copied) m_isSupportedCache.clear();
    return changed || copied;
}

// Leaves the support cache alone, since that holds nothing about required or user-definable
// features.
void CapabilitiesManager::StoreFeatureList(const FeatureIdWithContext& ctx, CapabilityTypeEnum type,
                                           const std::vector<FeatureId>& features, bool add, bool notifyOnlyOnChange) {
    std::unique_ptr<CapabilityIdWithContext> id = ListCapabilityId(ctx, type);
    Settings& settings = GetCapabilitiesSettingsRef();
    bool changed = false;
    if (add) {
        // Copies an inherited list down first when copy-to-contexts is on.
        int status = 3;
        GetListOfFeaturesCapability(ctx, type, true, false, status);
        changed = settings.AddToListOfFeatureIds(*id, features);
    } else {
        changed = settings.SetListOfFeatureIds(*id, features);
    }
    if (changed || !notifyOnlyOnChange) NotifyObservers();
}

void CapabilitiesManager::AddRequiredFeature(const FeatureIdWithContext& ctx, const FeatureId& feature, bool add) {
    SetRequiredFeatures(ctx, {feature}, add);
}

void CapabilitiesManager::SetRequiredFeatures(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features,
                                              bool add) {
    StoreFeatureList(ctx, CAPTYPE_REQUIRED_FEATURES, features, add, true);
}

void CapabilitiesManager::AddUserDefinableFeature(const FeatureIdWithContext& ctx, const FeatureId& feature, bool add) {
    SetUserDefinableFeatures(ctx, {feature}, add);
}

void CapabilitiesManager::SetUserDefinableFeatures(const FeatureIdWithContext& ctx,
                                                   const std::vector<FeatureId>& features, bool add) {
    StoreFeatureList(ctx, CAPTYPE_USER_DEFINABLE, features, add, false);
}

void CapabilitiesManager::MakeFeatureUnsupported(const FeatureIdWithContext& ctx) {
    FeatureIdWithContext target;
    // An alias has no list of its own to change, so the removal is carried out on its target. The
    // call repeats for a target that is an alias too, so aliases must not form a ring.
    if (GetCapabilitiesAliasTarget(ctx, target)) return MakeFeatureUnsupported(target);
    {
        IsSupportedCache& cache = SupportCache();
        IsSupportedCache::const_iterator found = cache.find(ctx);
        // A remembered no means there is nothing to remove, and nobody is notified. A yes or a
        // missing answer goes on to the list, as just the list can settle it.
        if (found != cache.end() && !found->second) return;
    }
    std::unique_ptr<FeatureIdWithContext> parent = ctx.GetImmediateParentContext();
    // The list is brought down to the parent context before the removal, so
    // a list inherited from a more general context stays whole there.
    int status = 3;
    ListOfFeaturesSettingsReference list =
        GetListOfFeaturesCapability(*parent, CAPTYPE_SUPPORTED_FEATURES, true, true, status);
    // No list was found in any context, so there is nothing to take the feature from.
    if (status == 3) return;
    std::unique_ptr<CapabilityIdWithContext> id = ListCapabilityId(*parent, CAPTYPE_SUPPORTED_FEATURES);
    const FeatureId& feature = ctx.GetFeatureId();
    const bool removed = GetCapabilitiesSettingsRef().RemoveFeatureIdFromList(*id, feature, list);
    // Fetched after the removal on purpose: the changed settings make SupportCache() drop the
    // context's remembered list, which still names the feature.
    IsSupportedCache& cache = SupportCache();
    if (removed) {
        // The answers for features inside a parent feature rest on it, so they must all be worked
        // out anew. For any other feature its own answer can be entered at once.
        if (feature.IsParentFeature())
            cache.clear();
        else
            cache[ctx] = false;
    }
    NotifyObservers();
}

// Reporting changes of the lists.

void CapabilitiesManager::ListOfFeaturesChanged(const SettingIdWithContext& list, const SharedFeatureIdSet::Set& added,
                                                const SharedFeatureIdSet::Set& removed) {
    if (added.empty() && removed.empty()) return;
    ChangeSets changes;
    CollectListOfFeaturesChanges(list, added, removed, changes);
    for (const ChangeSets::value_type& entry : changes)
        if (!entry.second.IsEmpty()) GetCapabilitiesSettingsRef().ReportSettingChanges(entry.second, entry.first);
}

void CapabilitiesManager::CollectListOfFeaturesChanges(const SettingIdWithContext& list,
                                                       const SharedFeatureIdSet::Set& added,
                                                       const SharedFeatureIdSet::Set& removed, ChangeSets& changes) {
    if (added.empty() && removed.empty()) return;
    // Passes over whatever is not a capability setting; the switch below then lets three kinds of
    // feature list through.
    if (list.IsFeatJob() || list.GetSetting().GetAttributeIdType() != AttributeId::AIDE_CAPABILITY) return;
    const CapabilityIdWithContext* capability = dynamic_cast<const CapabilityIdWithContext*>(&list);
    if (!capability) return;
    const CapabilityId& id = capability->GetCapabilityId();
    if (id.GetFeatureEnum() == 286) return;
    const CapabilityTypeEnum type = id.GetCapabilityTypeEnum();
    FeatureChangeEnum change;
    switch (type) {
        case CAPTYPE_SUPPORTED_FEATURES:
            change = FEAT_CHANGE_SUPPORTED_CHANGED;
            break;
        case CAPTYPE_REQUIRED_FEATURES:
            change = FEAT_CHANGE_REQUIRED_CHANGED;
            break;
        case CAPTYPE_USER_DEFINABLE:
            change = FEAT_CHANGE_USER_DEFINABLE_CHANGED;
            break;
        default:
            return;
    }
    // Creates the entries that are missing and leaves the content of existing ones. As a map does
    // not move its entries, the reference taken further down stays valid while others are filled.
    for (FeatureChangeEnum kind : {FEAT_CHANGE_VALUE_CHANGED, FEAT_CHANGE_SUPPORTED_CHANGED,
                                   FEAT_CHANGE_REQUIRED_CHANGED, FEAT_CHANGE_USER_DEFINABLE_CHANGED})
        changes[FeatureChangeId(kind)];
    // The context the changed list belongs to. A supported list carries it in its capability path;
    // for the other two it is the parent of the list, or an empty path if there is no parent
    // feature.
    std::unique_ptr<FeatureIdWithContext> owner;
    if (type == CAPTYPE_SUPPORTED_FEATURES) {
        SharedPtr<FeatureIdWithContext> feature = capability->GetFeatureIdWithContext();
        owner.reset(new FeatureIdWithContext(*feature));
        // The contents of a group also show in the flat set GetSupportedFeatures gives for the
        // context around it, so that context's list is reported as changed in value.
        if (id.GetFeatureId().IsImpliedParentFeature())
            if (std::unique_ptr<FeatureIdWithContext> parent = FeaturePathOf(owner->GetSettingParent()))
                changes[FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED)].InsertSetting(
                    CapabilityIdWithContext(*parent, CAPTYPE_SUPPORTED_FEATURES));
    } else {
        owner = FeaturePathOf(list.GetSettingParent());
        if (!owner) owner.reset(new FeatureIdWithContext());
    }
    // Kept apart, though both end in the same report, because the listener is told them separately
    // and the step for required and user-definable features concerns new ones alone.
    SetOfSettingIds newly;
    SetOfSettingIds gone;
    if (!added.empty()) newly = CollectAffectedSettings(*owner, type, added);
    if (!removed.empty()) gone = CollectAffectedSettings(*owner, type, removed);
    SetOfSettingIds& target = changes[FeatureChangeId(change)];
    target.InsertSettings(newly);
    target.InsertSettings(gone);
    // A feature that becomes supported may now count as required or user-definable without those
    // lists having changed. If F is added it is therefore reported under three kinds; if F is
    // removed, under the supported kind alone.
    if (type == CAPTYPE_SUPPORTED_FEATURES && !newly.IsEmpty()) {
        changes[FeatureChangeId(FEAT_CHANGE_REQUIRED_CHANGED)].InsertSettings(newly);
        changes[FeatureChangeId(FEAT_CHANGE_USER_DEFINABLE_CHANGED)].InsertSettings(newly);
    }
    // The listener is called while changes are still being gathered, so before
    // ListOfFeaturesChanged sends its reports.
    if (m_pSupportedNotifier && (!newly.IsEmpty() || !gone.IsEmpty()))
        m_pSupportedNotifier->SupportedFeaturesHaveChanged(*owner, newly, gone);
}

// Turns features into setting paths below the list's context and, for supported lists, adds what
// their groups contain. If G is added and lists B and C, the result holds the paths of G, B and C.
SetOfSettingIds CapabilitiesManager::CollectAffectedSettings(const FeatureIdWithContext& list, CapabilityTypeEnum type,
                                                             const SharedFeatureIdSet::Set& features) {
    SetOfSettingIds out;
    std::vector<SharedFeatureIdSet::FeatureIdPtr> queue(features.begin(), features.end());
    // The queue grows during the walk, so it is run through by index; iterators would become
    // invalid when features are appended.
    for (size_t i = 0; i < queue.size(); ++i) {
        const FeatureId& feature = *queue[i];
        // For features that are always or never required the list makes no difference, as in
        // GetRequiredFeatures, so a change of it does not affect them.
        if (type == CAPTYPE_REQUIRED_FEATURES && feature.GetRequiredEnum() != RE_MAY_BE_REQUIRED) continue;
        std::unique_ptr<SettingIdWithContext> path =
            GetCapabilitiesSettingsRef().MakeSettingIdWithContext(list, feature, false);
        if (!path) continue;
        out.InsertSetting(*path);
        if (type != CAPTYPE_SUPPORTED_FEATURES || !feature.IsImpliedParentFeature()) continue;
        // The path is given away here and is empty afterwards, which is why it is entered in the
        // result before this step.
        if (std::unique_ptr<FeatureIdWithContext> inner = FeaturePathOf(std::move(path))) {
            SharedFeatureIdSet::Set collected;
            CollectSupportedFeatures(*inner, *inner, collected, true);
            // The collected set has nested groups opened already. They pass through the queue once
            // more like any other feature, and the paths met twice fall together in the result
            // set.
            queue.insert(queue.end(), collected.begin(), collected.end());
        }
    }
    return out;
}
