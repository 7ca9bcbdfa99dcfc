/*
 * Stores lists and ranges of what features can do in one Settings object, keyed by feature path,
 * and answers questions from it; the support cache merely holds results derived from those
 * settings. A support question climbs the path, through enclosing features and contexts, before a
 * context's own list decides. Writes of feature lists go to the settings and end in
 * NotifyObservers. ListOfFeaturesChanged takes the added and removed features of a list, widens
 * them to the affected setting paths and reports these per kind of change. Code must fetch the
 * cache through SupportCache() again after touching the settings, since that may have outdated it.
 */
#pragma once
// CapabilitiesManager: what is possible for every feature in every context,
// kept as setting values of the capabilities settings (instance 23004) and
// read back with the fallback to ever more general contexts. It answers the
// capability-dependent feature policies, decides which features are
// supported, required and user-definable (with a cache of support answers),
// reports changes of those lists, and mirrors the capabilities of alias
// contexts. One per data model; used by the data model's thread only.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/settings/SettingsContext.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/SmallBlockCache.h"

// Forward declarations suffice here because these types appear as references, pointers, smart
// pointer arguments or in aliases. A source file that uses their members, or the ChangeSets map,
// must include the full definitions, as the support file does.
class AttributeFilter;
class CapabilitiesHelper;
class CapabilityIdWithContext;
class FeatureChangeId;
class FeatureChangeObserverManager;
class ICapabilitiesManagerServices;
class Settings;
class ISupportedFeaturesListener;

class CapabilitiesManager : public ICapabilitiesIntegrator,
                                       public FeaturePolicies,
                                       public IListOfFeaturesNotifier,
                                       public IObserver {
public:
    using ChangeSets = std::map<FeatureChangeId, SetOfSettingIds>;

    CapabilitiesManager(ICapabilitiesManagerServices& services, DataModelIds::DataModelModeEnum mode, bool allReadOnly,
                        FeatureChangeObserverManager& featureChanges);
    // The settings have a single owner and two members are references, so a second manager made by
    // copying could neither share the store nor be assigned to.
    CapabilitiesManager(const CapabilitiesManager&) = delete;
    CapabilitiesManager& operator=(const CapabilitiesManager&) = delete;
    // Must be defined where Settings is a complete type, because destroying the unique_ptr member
    // deletes it; a defaulted body in this header would not compile for users that see just the
    // forward declaration.
    ~CapabilitiesManager() override;

    // Hands out a modifiable object from a const method, so const on a method of this class is no
    // promise that the settings stay as they were.
    Settings& GetCapabilitiesSettingsRef() const;
    // The listener is kept as a plain pointer and not owned: it has to stay alive while it is set.
    // Null is allowed, since CollectListOfFeaturesChanges tests the pointer before it calls
    // SupportedFeaturesHaveChanged.
    void SetSupportedFeatureNotificationManager(ISupportedFeaturesListener* manager);
    ISupportedFeaturesListener* GetSupportedFeatureNotificationManager() const { return m_pSupportedNotifier; }
    // Works in one direction: the class offers no call that switches the copying off again.
    void EnableCapabilityCopyToContexts() { m_bCopyToContexts = true; }
    bool IsCapabilityCopyToContextsEnabled() const { return m_bCopyToContexts; }
    // Gives the list that applies to the path exactly as stored, without opening the implied
    // parent features in it. Use GetSupportedFeatures for the flattened set that also holds the
    // features inside those groups.
    ListOfFeaturesSettingsReference GetSupportedFeaturesReference(const FeatureIdWithContext& ctx);
    // The vector is newly made for each call, so the caller may change it freely; it is empty, not
    // null, when nothing is required.
    SharedPtr<std::vector<FeatureId>> GetRequiredFeatures(const FeatureIdWithContext& ctx);
    // The number of answers the support cache holds.
    size_t GetIsSupportedCacheSize() const { return m_isSupportedCache.size(); }

    // ICapabilitiesIntegrator.
    SharedFeatureIdSet GetSupportedFeatures(const FeatureIdWithContext& ctx) override;
    ListOfFeaturesSettingsReference GetUserDefinableFeaturesReference(const FeatureIdWithContext& ctx) override;
    bool GetIntRange(const FeatureIdWithContext& ctx, int& lower, int& upper) override;
    bool GetDimensionRange(const FeatureIdWithContext& ctx, Dimension& lower, Dimension& upper,
                           bool unused = false) override;
    void GetSupportedPageSizes(const FeatureIdWithContext& ctx, std::vector<PageSize>& out) override;
    bool GetSupportedResolutions(const FeatureIdWithContext& ctx, std::vector<Resolution>& out,
                                 bool unused = false) override;
    bool GetListOfRanges(const FeatureIdWithContext& ctx, std::vector<RangeOfInteger>& out,
                         bool unused = false) override;
    bool GetSupportedValues(const FeatureIdWithContext& ctx, std::vector<ValueId>& out) override;
    ListOfValuesSettingsReference GetSupportedValuesReference(const FeatureIdWithContext& ctx,
                                                              bool* found = nullptr) override;
    CZString GetSupportedCharacters(const FeatureIdWithContext& ctx, bool* found = nullptr) override;
    bool GetIsSupportedCapability(const FeatureIdWithContext& ctx, bool* found = nullptr) override;
    void GetUnknownJobFeatures(std::vector<FeatureId>& out) override;
    void GetAllSupportedContextsForFeature(const FeatureId& feature, std::vector<FeatureIdWithContext>& out) override;
    bool IsFeatureRequired(const FeatureIdWithContext& ctx, bool flag) override;
    bool IsFeatureUserDefinable(const FeatureIdWithContext& parent, const FeatureId& feature, bool unused) override;
    bool IsUserDefinable(const FeatureIdWithContext& ctx, bool flag) override;
    // The add flag chooses between extending and setting, not between adding and removing: true
    // ends in AddToListOfFeatureIds, false in SetListOfFeatureIds with the given feature. To take
    // one feature out of a list use MakeFeatureUnsupported.
    void AddSupportedFeature(const FeatureIdWithContext& ctx, const FeatureId& feature, bool add) override;
    // True when a list was changed or when an inherited list had to be copied down to the context,
    // which counts as a change even if every given feature was in it already.
    bool AddSupportedFeatures(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features,
                              bool add) override;
    void AddRequiredFeature(const FeatureIdWithContext& ctx, const FeatureId& feature, bool add) override;
    void SetRequiredFeatures(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features,
                             bool add) override;
    void AddUserDefinableFeature(const FeatureIdWithContext& ctx, const FeatureId& feature, bool add) override;
    void SetUserDefinableFeatures(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features,
                                  bool add) override;
    void SetIntRange(const FeatureIdWithContext& ctx, int lower, int upper) override;
    void SetDimensionRange(const FeatureIdWithContext& ctx, const Dimension& lower, const Dimension& upper) override;
    void SetSupportedResolutions(const FeatureIdWithContext& ctx, const std::vector<Resolution>& values,
                                 bool add) override;
    void SetListOfRanges(const FeatureIdWithContext& ctx, const std::vector<RangeOfInteger>& values, bool add) override;
    void SetSupportedValues(const FeatureIdWithContext& ctx, const std::vector<ValueId>& values, bool add) override;
    void SetSupportedCharacters(const FeatureIdWithContext& ctx, const CZString& characters) override;
    void SetIsSupportedCapability(const FeatureIdWithContext& ctx, bool value) override;
    void RemoveSupportedValues(const FeatureIdWithContext& ctx, const std::vector<ValueId>& values) override;
    void RemoveSupportedResolutions(const FeatureIdWithContext& ctx, const std::vector<Resolution>& values) override;
    void RemoveFromListOfRanges(const FeatureIdWithContext& ctx, const std::vector<RangeOfInteger>& values) override;
    // Takes the last feature of the path out of the supported list of the context right above it.
    // The path must therefore have such a context; the implementation dereferences it unchecked.
    void MakeFeatureUnsupported(const FeatureIdWithContext& ctx) override;
    void AddCapabilitiesAlias(const FeatureIdWithContext& alias, const FeatureIdWithContext& target,
                              bool unused = false) override;
    void RemoveCapabilitiesAlias(const FeatureIdWithContext& alias) override;
    // Read target only after an answer of true, as MakeFeatureUnsupported does when it carries on
    // with the target in place of the alias.
    bool GetCapabilitiesAliasTarget(const FeatureIdWithContext& ctx, FeatureIdWithContext& target) const override;
    void CopyCollectionCapabilities(const FeatureIdWithContext& source,
                                    const FeatureIdWithContext& destination) override;
    void CopySupportedValues(const FeatureIdWithContext& source, const FeatureIdWithContext& destination) override;
    void CopyIntRange(const FeatureIdWithContext& source, const FeatureIdWithContext& destination) override;
    void CopyDimensionRange(const FeatureIdWithContext& source, const FeatureIdWithContext& destination) override;
    void CopySupportedCharacters(const FeatureIdWithContext& source, const FeatureIdWithContext& destination) override;
    void CopyIsSupportedCapability(const FeatureIdWithContext& source,
                                   const FeatureIdWithContext& destination) override;
    FeatureId GetOrCreateUnknownFeature(const CZString& name, AttributeValue::AttributeValueEnum syntax,
                                        const CpssSyntax& cpssSyntax, DataModelIds::DataModelModeEnum mode,
                                        bool addToJob) override;
    void AddStateOnlyFeatures(const std::vector<StateOnlyFeature>& features, DataModelIds::DataModelModeEnum mode,
                              bool addToJob) override;
    FeatureId AddStateOnlyFeature(const CZString& name, DataModelIds::tagFeatureEnum number,
                                  DataModelIds::DataModelModeEnum mode, bool addToJob) override;
    FeatureId GetOrCreateFeature(
        const CZString& name, DataModelIds::tagFeatureEnum number, AttributeValue::AttributeValueEnum syntax,
        DataModelIds::DriverDefaultsSupportEnum driverDefaults, const CpssSyntax& cpssSyntax,
        DataModelIds::RequiredEnum required, DataModelIds::MutabilityEnum mutability,
        DataModelIds::CodeDrivenEnum codeDriven, DataModelIds::SaveInDevModeEnum saveInDevMode,
        DataModelIds::LoadDevModeEnum loadDevMode, DataModelIds::SavedSettingsSupportEnum savedSettings,
        DataModelIds::LoadSettingsSupportEnum loadSettings, DataModelIds::SaveDefaultsSupportEnum saveDefaults,
        DataModelIds::LoadDefaultsSupportEnum loadDefaults, DataModelIds::StockListParticipateEnum stockList,
        DataModelIds::ValidateCapabilitiesEnum validate, DataModelIds::ParentFeatureEnum parentType,
        DataModelIds::ManagedParentEnum managedParentType, DataModelIds::DefaultNameEnum defaultName,
        const FeatureIdList& sameValues, DataModelIds::DataModelModeEnum mode, const CZString* displayName) override;
    ValueId GetOrCreateValue(const FeatureId& feature, const CZString& keyword, DataModelIds::tagValueEnum number,
                             const CZString* displayString) override;
    ValueId GetValueIdForStringValue(const FeatureId& feature, const CZString& value,
                                     const CZString& displayString) override;
    ValueId GetValueIdForStringValue(const FeatureId& feature, const CZString& value) override;
    void ChangeAssociatedDisplayString(const ValueId& value, const CZString& displayString) override;
    MediaHandler& GetMediaHandler() override;
    ListOfFeaturesSettingsReference GetRequiredFeaturesReference(const FeatureIdWithContext& ctx) override;
    // The parent is a context and the feature need not be its direct child: it may sit in a group
    // feature, in which case the group is checked in the same context first. The answer is stored
    // under the joined path when useCache is set.
    bool IsFeatureSupportedInContext(const FeatureIdWithContext& parent, const FeatureId& feature, bool useCache,
                                     bool flag) override;
    // Splits the path into its parent and its last feature and asks IsFeatureSupportedInContext. A
    // path without a parent feature counts as supported, because no list stands above it that
    // could leave it out.
    bool IsFeatureSupported(const FeatureIdWithContext& ctx, bool useCache, bool flag) override;
    // Does nothing, like the bool overload further down.
    void Dump() const override {}

    // FeaturePolicies.
    bool IsRequired(const FeatureIdWithContext& feature, bool flag) const override;
    bool IsReadOnly(const FeatureIdWithContext& feature, bool flag) const override;
    bool IsZpifExportable(const FeatureIdWithContext& feature) const override;
    bool IsZpifImportable(const FeatureIdWithContext& feature) const override;
    bool IsZpifImportableFeature(const FeatureId& feature, bool& importable) const override;
    bool IsPrintedZpifCapable(const FeatureIdWithContext& feature) const override;

    // IListOfFeaturesNotifier.
    void ListOfFeaturesChanged(const SettingIdWithContext& list, const SharedFeatureIdSet::Set& added,
                               const SharedFeatureIdSet::Set& removed) override;
    // Adds to the given map without clearing it, so the changes of several lists can be gathered
    // before one report. Entries for four kinds of change may be created without content, and a
    // caller has to skip those that are empty, as ListOfFeaturesChanged does.
    void CollectListOfFeaturesChanges(const SettingIdWithContext& list, const SharedFeatureIdSet::Set& added,
                                      const SharedFeatureIdSet::Set& removed, ChangeSets& changes);

    // IObserver: keeps aliases in step with their targets.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

private:
    using AliasTable = std::multimap<FeatureIdWithContext, FeatureIdWithContext>;
    // A context's supported-features list as read once: whether one was
    // found, and its features.
    struct SupportedList {
        // Kept apart from the set so that a context without a list can be remembered too; the set
        // is then empty. Without such an entry the settings would be searched again for every
        // feature asked about.
        bool found;
        SharedFeatureIdSet features;
    };
    // Paths hashed by their checksum.
    struct PathHash {
        // Hash and comparison have to agree: two paths that IsEqual calls equal must have the same
        // checksum, or a stored answer is not found. Different paths may share a checksum, which
        // costs time but gives no wrong answer, as PathEqual decides.
        size_t operator()(const FeatureIdWithContext& path) const { return path.GetSettingIdWithContextChecksum(); }
    };
    struct PathEqual {
        bool operator()(const FeatureIdWithContext& a, const FeatureIdWithContext& b) const { return a.IsEqual(b); }
    };
    using SupportAnswers = std::unordered_map<FeatureIdWithContext, bool, PathHash, PathEqual,
                                              SmallBlockAllocator<std::pair<const FeatureIdWithContext, bool>>>;
    // The answers per path, and the lists they were read from per context;
    // emptied together.
    struct IsSupportedCache : SupportAnswers {
        // Keyed by the context, while the answers are keyed by the full path including the
        // feature. Asking about twenty features of one context thus makes up to twenty answers but
        // needs one list here.
        std::unordered_map<FeatureIdWithContext, SupportedList, PathHash, PathEqual,
                           SmallBlockAllocator<std::pair<const FeatureIdWithContext, SupportedList>>>
            lists;
        // Hides the clear of the map below it and is not virtual, so it must be called on an
        // IsSupportedCache; through a SupportAnswers reference the lists would survive and give
        // outdated answers. Note that size and empty count the answers alone, and lists may be
        // filled while empty says true.
        void clear() {
            SupportAnswers::clear();
            lists.clear();
        }
    };

    int LookUpCapability(const FeatureIdWithContext& ctx, CapabilitiesHelper& helper,
                         const CapabilityIdWithContext& capability, bool& fromMoreGeneral, bool& copied, bool copy);
    // Callers set status to 3 beforehand and take 3 afterwards to mean that no list was found, so
    // the value has to be left or set that way on a miss. With copy set, an inherited list is
    // brought down to the context, and copiedDown, if given, tells StoreSupportedFeatures that
    // this happened.
    ListOfFeaturesSettingsReference GetListOfFeaturesCapability(const FeatureIdWithContext& ctx,
                                                                DataModelIds::CapabilityTypeEnum type, bool fallback,
                                                                bool copy, int& status, bool* copiedDown = nullptr);
    bool IsFeatureInCapabilityList(const FeatureIdWithContext& ctx, DataModelIds::CapabilityTypeEnum type,
                                   const FeatureId& feature, bool fallback, bool whenMissing);
    // Second road to a yes, for a feature named not in the context's own list but in that of its
    // enclosing feature below the context.
    bool IsSupportedThroughParentFeature(const FeatureIdWithContext& parent, const FeatureId& feature);
    // IsFeatureInCapabilityList of the context's supported features, the
    // list read once while the support cache holds.
    bool IsListedAsSupported(const FeatureIdWithContext& parent, const FeatureId& feature);
    // Looks at the parent's required list alone and does not weigh the feature's required enum,
    // unlike GetRequiredFeatures.
    bool IsRequiredByParent(const FeatureIdWithContext& ctx);
    void CollectSupportedFeatures(const FeatureIdWithContext& base, const FeatureIdWithContext& ctx,
                                  SharedFeatureIdSet::Set& out, bool keepImpliedParents);
    // Does the writing without notifying, because it calls itself for missing groups;
    // AddSupportedFeatures notifies once when all lists are in place.
    bool AddSupportedFeaturesImpl(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features, bool add);
    bool StoreSupportedFeatures(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features, bool add);
    // With notifyOnlyOnChange false the observers are notified even when the list came out the
    // same. The user-definable lists are stored that way, the required lists are not.
    void StoreFeatureList(const FeatureIdWithContext& ctx, DataModelIds::CapabilityTypeEnum type,
                          const std::vector<FeatureId>& features, bool add, bool notifyOnlyOnChange);
    SetOfSettingIds CollectAffectedSettings(const FeatureIdWithContext& list, DataModelIds::CapabilityTypeEnum type,
                                            const SharedFeatureIdSet::Set& features);
    // The callers dereference the result without a test, so it must not be null for the list types
    // they pass.
    std::unique_ptr<CapabilityIdWithContext> ListCapabilityId(const FeatureIdWithContext& ctx,
                                                              DataModelIds::CapabilityTypeEnum type) const;
    // Redirects a write to an alias: true when it was handed to the target.
    bool Redirect(const FeatureIdWithContext& ctx, FeatureIdWithContext& target) const;
    void CopyCapability(const FeatureIdWithContext& source, const FeatureIdWithContext& destination,
                        DataModelIds::CapabilityTypeEnum type);
    // The supported-features lists of the collections supported below ctx.
    void CollectNestedSupportedLists(const FeatureIdWithContext& ctx,
                                     std::map<FeatureIdWithContext, std::vector<FeatureId>>& out, unsigned depth);
    void PropagateAliasCapabilities(const FeatureIdWithContext& alias, const FeatureIdWithContext& target);
    void RegisterForAlias(const FeatureIdWithContext& target, bool add);
    // The support cache is emptied whenever the capabilities settings
    // changed a supported-features list, whatever the road.
    IsSupportedCache& SupportCache();
    void NotifyObservers();

    // Reference members: both objects have to outlive the manager.
    ICapabilitiesManagerServices& m_services;
    FeatureChangeObserverManager& m_featureChanges;
    // Mutable so that const methods can get at the settings in a modifiable form or replace the
    // pointer; the manager is the sole owner.
    mutable std::unique_ptr<Settings> m_settings;
    bool m_bAllReadOnly;
    // A multimap, so one key may carry several entries; removing or finding by key has to reckon
    // with more than one match.
    AliasTable m_aliases;
    // Not owned, and null until a listener is set.
    ISupportedFeaturesListener* m_pSupportedNotifier = nullptr;
    IsSupportedCache m_isSupportedCache;
    unsigned m_uCacheGeneration = 0;
    bool m_bCopyToContexts = false;
};
