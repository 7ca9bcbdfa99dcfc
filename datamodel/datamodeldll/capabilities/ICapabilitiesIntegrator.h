/*
 * Pure contract between code that declares capabilities and code that reads them; it holds no
 * data. Nearly every call starts from a context path, and the calls fall into look-ups, changes,
 * aliases and copies, and the creation of features and values. Look-ups answer through a return
 * value, through reference parameters, or both, and several can also report whether a capability
 * was found. The creating calls return the FeatureId or ValueId that later calls take, so a
 * run-time feature has to be created before its values can be.
 */
#pragma once
// ICapabilitiesIntegrator: what data sources, references, handlers and
// translators may declare and read of the capabilities: supported,
// required and user-definable features, ranges, values, resolutions,
// characters, aliases, copies, and the features and values created at run
// time. ctx names a feature in its context; found, where given, receives
// whether the capability was found.
#include <utility>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SharedFeatureIdSet.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/attributes/ListOfValuesSettingsReference.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/settings/Resolution.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

// Incomplete types are enough here, since they appear only behind references, as the element of a
// referenced vector, or as the return type of a declaration. Code that calls
// GetUserDefinableFeaturesReference or GetRequiredFeaturesReference needs the full
// ListOfFeaturesSettingsReference.
class FeatureIdList;
class ListOfFeaturesSettingsReference;
class MediaHandler;
class PageSize;

class KQCORE_API ICapabilitiesIntegrator {
public:
    using StateOnlyFeature = std::pair<CZString, DataModelIds::tagFeatureEnum>;

    // Virtual, so an implementation can be deleted through a pointer to this interface.
    virtual ~ICapabilitiesIntegrator();

    // Neither a bool nor a found pointer reports a missing capability here; the caller has only
    // the returned set to go by.
    virtual SharedFeatureIdSet GetSupportedFeatures(const FeatureIdWithContext& ctx) = 0;
    virtual ListOfFeaturesSettingsReference GetUserDefinableFeaturesReference(const FeatureIdWithContext& ctx) = 0;
    // Both bounds are references the callee may write. A caller that ignores the result should
    // preset them to the range it wants as a fallback.
    virtual bool GetIntRange(const FeatureIdWithContext& ctx, int& lower, int& upper) = 0;
    // Default arguments of a virtual function come from the static type of the call, not from the
    // override that runs. An override should therefore repeat the same default, or calls through
    // the derived type will have to pass the argument.
    virtual bool GetDimensionRange(const FeatureIdWithContext& ctx, Dimension& lower, Dimension& upper,
                                   bool unused = false) = 0;
    // The page sizes of the supported values (5001 left out), in list order.
    virtual void GetSupportedPageSizes(const FeatureIdWithContext& ctx, std::vector<PageSize>& out) = 0;
    virtual bool GetSupportedResolutions(const FeatureIdWithContext& ctx, std::vector<Resolution>& out,
                                         bool unused = false) = 0;
    virtual bool GetListOfRanges(const FeatureIdWithContext& ctx, std::vector<RangeOfInteger>& out,
                                 bool unused = false) = 0;
    // The declaration does not say whether out is emptied first, so pass an empty vector when only
    // this feature's values are wanted.
    virtual bool GetSupportedValues(const FeatureIdWithContext& ctx, std::vector<ValueId>& out) = 0;
    // found defaults to null, so an implementation must test it before writing through it.
    virtual ListOfValuesSettingsReference GetSupportedValuesReference(const FeatureIdWithContext& ctx,
                                                                      bool* found = nullptr) = 0;
    // An empty string alone does not tell a capability without characters from one that was not
    // found; pass found to part the two.
    virtual CZString GetSupportedCharacters(const FeatureIdWithContext& ctx, bool* found = nullptr) = 0;
    // False has two readings, a capability that says no and no capability at all; found tells
    // which one it is.
    virtual bool GetIsSupportedCapability(const FeatureIdWithContext& ctx, bool* found = nullptr) = 0;
    virtual void GetUnknownJobFeatures(std::vector<FeatureId>& out) = 0;
    virtual void GetAllSupportedContextsForFeature(const FeatureId& feature,
                                                   std::vector<FeatureIdWithContext>& out) = 0;
    virtual bool IsFeatureRequired(const FeatureIdWithContext& ctx, bool flag) = 0;
    // Takes the parent's path and the member apart, whereas IsUserDefinable takes one path that
    // already names the feature.
    virtual bool IsFeatureUserDefinable(const FeatureIdWithContext& parent, const FeatureId& feature, bool unused) = 0;
    virtual bool IsUserDefinable(const FeatureIdWithContext& ctx, bool flag) = 0;
    virtual void AddSupportedFeature(const FeatureIdWithContext& ctx, const FeatureId& feature, bool add) = 0;
    // Reports a bool, unlike the single-feature form above, so a loop over AddSupportedFeature is
    // not a full replacement for it.
    virtual bool AddSupportedFeatures(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features,
                                      bool add) = 0;
    virtual void AddRequiredFeature(const FeatureIdWithContext& ctx, const FeatureId& feature, bool add) = 0;
    virtual void SetRequiredFeatures(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features,
                                     bool add) = 0;
    virtual void AddUserDefinableFeature(const FeatureIdWithContext& ctx, const FeatureId& feature, bool add) = 0;
    virtual void SetUserDefinableFeatures(const FeatureIdWithContext& ctx, const std::vector<FeatureId>& features,
                                          bool add) = 0;
    // Ranges take no add flag, unlike the setters for lists: a feature has one pair of bounds
    // here, and several ranges go through SetListOfRanges.
    virtual void SetIntRange(const FeatureIdWithContext& ctx, int lower, int upper) = 0;
    virtual void SetDimensionRange(const FeatureIdWithContext& ctx, const Dimension& lower, const Dimension& upper) = 0;
    virtual void SetSupportedResolutions(const FeatureIdWithContext& ctx, const std::vector<Resolution>& values,
                                         bool add) = 0;
    virtual void SetListOfRanges(const FeatureIdWithContext& ctx, const std::vector<RangeOfInteger>& values,
                                 bool add) = 0;
    virtual void SetSupportedValues(const FeatureIdWithContext& ctx, const std::vector<ValueId>& values, bool add) = 0;
    virtual void SetSupportedCharacters(const FeatureIdWithContext& ctx, const CZString& characters) = 0;
    virtual void SetIsSupportedCapability(const FeatureIdWithContext& ctx, bool value) = 0;
    virtual void RemoveSupportedValues(const FeatureIdWithContext& ctx, const std::vector<ValueId>& values) = 0;
    virtual void RemoveSupportedResolutions(const FeatureIdWithContext& ctx, const std::vector<Resolution>& values) = 0;
    virtual void RemoveFromListOfRanges(const FeatureIdWithContext& ctx, const std::vector<RangeOfInteger>& values) = 0;
    virtual void MakeFeatureUnsupported(const FeatureIdWithContext& ctx) = 0;
    // The alias comes first and the feature it stands for second, while the copy calls below name
    // the origin first. Both parameters have the same type, so the compiler does not notice a
    // swap.
    virtual void AddCapabilitiesAlias(const FeatureIdWithContext& alias, const FeatureIdWithContext& target,
                                      bool unused = false) = 0;
    virtual void RemoveCapabilitiesAlias(const FeatureIdWithContext& alias) = 0;
    // Apart from Dump, the only const member. The other look-ups cannot be called through a const
    // reference to this interface.
    virtual bool GetCapabilitiesAliasTarget(const FeatureIdWithContext& ctx, FeatureIdWithContext& target) const = 0;
    // Copies run from the first path to the second. Single kinds of capability have their own
    // calls below, but resolutions and lists of ranges have none.
    virtual void CopyCollectionCapabilities(const FeatureIdWithContext& source,
                                            const FeatureIdWithContext& destination) = 0;
    virtual void CopySupportedValues(const FeatureIdWithContext& source, const FeatureIdWithContext& destination) = 0;
    virtual void CopyIntRange(const FeatureIdWithContext& source, const FeatureIdWithContext& destination) = 0;
    virtual void CopyDimensionRange(const FeatureIdWithContext& source, const FeatureIdWithContext& destination) = 0;
    virtual void CopySupportedCharacters(const FeatureIdWithContext& source,
                                         const FeatureIdWithContext& destination) = 0;
    virtual void CopyIsSupportedCapability(const FeatureIdWithContext& source,
                                           const FeatureIdWithContext& destination) = 0;
    // Takes no feature number, unlike GetOrCreateFeature, so the name is what the caller
    // identifies the feature by.
    virtual FeatureId GetOrCreateUnknownFeature(const CZString& name, AttributeValue::AttributeValueEnum syntax,
                                                const CpssSyntax& cpssSyntax, DataModelIds::DataModelModeEnum mode,
                                                bool addToJob) = 0;
    // One mode and one addToJob apply to the whole batch; entries that differ in either need
    // separate calls.
    virtual void AddStateOnlyFeatures(const std::vector<StateOnlyFeature>& features,
                                      DataModelIds::DataModelModeEnum mode, bool addToJob) = 0;
    virtual FeatureId AddStateOnlyFeature(const CZString& name, DataModelIds::tagFeatureEnum number,
                                          DataModelIds::DataModelModeEnum mode, bool addToJob) = 0;
    // The long run of settings uses a separate enumeration for each, so two of them swapped by
    // mistake fail to compile. displayName is a pointer where name is a reference, so an
    // implementation must be ready for null.
    virtual FeatureId GetOrCreateFeature(
        const CZString& name, DataModelIds::tagFeatureEnum number, AttributeValue::AttributeValueEnum syntax,
        DataModelIds::DriverDefaultsSupportEnum driverDefaults, const CpssSyntax& cpssSyntax,
        DataModelIds::RequiredEnum required, DataModelIds::MutabilityEnum mutability,
        DataModelIds::CodeDrivenEnum codeDriven, DataModelIds::SaveInDevModeEnum saveInDevMode,
        DataModelIds::LoadDevModeEnum loadDevMode, DataModelIds::SavedSettingsSupportEnum savedSettings,
        DataModelIds::LoadSettingsSupportEnum loadSettings, DataModelIds::SaveDefaultsSupportEnum saveDefaults,
        DataModelIds::LoadDefaultsSupportEnum loadDefaults, DataModelIds::StockListParticipateEnum stockList,
        DataModelIds::ValidateCapabilitiesEnum validate, DataModelIds::ParentFeatureEnum parentType,
        DataModelIds::ManagedParentEnum managedParentType, DataModelIds::DefaultNameEnum defaultName,
        const FeatureIdList& sameValues, DataModelIds::DataModelModeEnum mode, const CZString* displayName) = 0;
    // The number and keyword describe the value within the given feature; displayString may be
    // null, as with displayName above.
    virtual ValueId GetOrCreateValue(const FeatureId& feature, const CZString& keyword,
                                     DataModelIds::tagValueEnum number, const CZString* displayString) = 0;
    virtual ValueId GetValueIdForStringValue(const FeatureId& feature, const CZString& value,
                                             const CZString& displayString) = 0;
    // Overload without a display string. A class that overrides just one of the two hides the
    // other from calls made through its own type.
    virtual ValueId GetValueIdForStringValue(const FeatureId& feature, const CZString& value) = 0;
    virtual void ChangeAssociatedDisplayString(const ValueId& value, const CZString& displayString) = 0;
    virtual MediaHandler& GetMediaHandler() = 0;
    virtual ListOfFeaturesSettingsReference GetRequiredFeaturesReference(const FeatureIdWithContext& ctx) = 0;
    // useCache and flag are adjacent bools, so swapping them compiles silently; the same holds for
    // IsFeatureSupported.
    virtual bool IsFeatureSupportedInContext(const FeatureIdWithContext& parent, const FeatureId& feature,
                                             bool useCache, bool flag) = 0;
    virtual bool IsFeatureSupported(const FeatureIdWithContext& ctx, bool useCache, bool flag) = 0;
    // Has an empty body, so a concrete implementation may leave it out.
    virtual void Dump() const {}
};
