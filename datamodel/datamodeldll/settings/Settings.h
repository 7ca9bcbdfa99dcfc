#pragma once
// Settings: one settings instance, a tree of attributes under a root
// collection, addressed by setting paths. Reads answer a status (1 set and
// specified, 2 present but it or an enclosing list unspecified, 3 missing or
// of another type); writes check the syntax, create missing parent lists
// and queue a value-changed notification for every change. Attributes are
// transactors, so once the root has a parent transactor every change inside
// an open transaction is recorded.
#include <map>
#include <memory>
#include <vector>
#include "datamodel/attributes/FeatureListCache.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/settings/Resolution.h"
#include "datamodel/datamodeldll/settings/SettingsContext.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

class Attribute;
class IdenticalItemGroups;
class ListOfAttributes;
class ListOfFeaturesSettingsReference;
class ListOfValuesSettingsReference;
class Transactor;
class ValueId;

class Settings : public SettingsContext {
public:
    using ItemIds = std::vector<ListOfValuesItemId>;
    using ExcludedFeatures = std::vector<SharedPtr<FeatureId>>;  // also the features a copy keeps

    explicit Settings(const SettingsContext& context);
    // A deep copy of the tree; the identical-item groups start empty.
    Settings(const Settings& other);
    Settings& operator=(const Settings&) = delete;
    ~Settings() override;

    // Replaces nothing: imports every value of other into this instance.
    void CopyFrom(const Settings& other);

    // The path of a member of the list at context; null for an id of another kind.
    std::unique_ptr<SettingIdWithContext> MakeSettingIdWithContext(const SettingIdWithContext& context,
                                                                   const AttributeId& id,
                                                                   bool mapContextFeatures) const;
    // As above, for an id shared with its attribute: a feature kept as it is
    // is shared by the path instead of copied.
    std::unique_ptr<SettingIdWithContext> MakeSettingIdWithContext(
        const SettingIdWithContext& context, const SharedPtr<AttributeId, AttributeIdCompare>& id,
        bool mapContextFeatures) const;
    static bool IsListOfFeaturesCapabilitySetting(const SettingIdWithContext& path);
    ListOfAttributes& GetRootListOfAttributes();
    const ListOfAttributes& GetRootListOfAttributes() const;
    FeatureListCache& GetFeatureListCache() const { return m_featureListCache; }
    void SetRootParentTransactor(Transactor* parent);
    // While the undo history puts recorded states back.
    bool IsRestoring() const;

    // Typed getters: the read status; out values written for 1 and 2 only.
    int GetOptionValue(const SettingIdWithContext& path, ValueId& out) const;
    int GetIntegerValue(const SettingIdWithContext& path, int& out) const;
    int GetDimensionValue(const SettingIdWithContext& path, Dimension& out) const;
    int GetStringValue(const SettingIdWithContext& path, CZString& out) const;
    int GetBooleanValue(const SettingIdWithContext& path, bool& out) const;
    int GetRangeOfIntegerValue(const SettingIdWithContext& path, int& lower, int& upper) const;
    int GetRangeOfDimensionValue(const SettingIdWithContext& path, Dimension& lower, Dimension& upper) const;
    int GetResolutionValue(const SettingIdWithContext& path, int& crossFeed, int& feed, int& units) const;
    int GetBytesValue(const SettingIdWithContext& path, ByteBuffer& out) const;
    int GetDateTimeValue(const SettingIdWithContext& path, UtcTime& out) const;

    // Not owned; null with status 3.
    const AttributeValue* GetValue(const SettingIdWithContext& path, int& status) const;
    std::unique_ptr<AttributeValue> GetAttributeValueCopy(const SettingIdWithContext& path, int& status) const;
    bool IsSpecified(const SettingIdWithContext& path) const;

    // Typed setters; a wrong syntax, a null value or an option of another
    // feature changes nothing.
    void SetOptionValue(const SettingIdWithContext& path, const AttributeId& valueId, bool specified = true);
    void SetIntegerValue(const SettingIdWithContext& path, int value);
    void SetDimensionValue(const SettingIdWithContext& path, const Dimension& value);
    void SetStringValue(const SettingIdWithContext& path, const CZString& value);
    void SetBooleanValue(const SettingIdWithContext& path, bool value);
    void SetRangeOfIntegerValue(const SettingIdWithContext& path, int lower, int upper);
    void SetRangeOfDimensionValue(const SettingIdWithContext& path, const Dimension& lower, const Dimension& upper);
    void SetResolutionValue(const SettingIdWithContext& path, int crossFeed, int feed, int units);
    void SetBytesValue(const SettingIdWithContext& path, const ByteBuffer& value);
    void SetDateTimeValue(const SettingIdWithContext& path, const UtcTime& value);

    void SetValue(const SettingIdWithContext& path, std::unique_ptr<AttributeValue> value);
    // Creates a missing setting with its default; while an undo restores, a
    // missing setting marked unspecified (here or by SetValue) stays missing.
    void SetIsSpecified(const SettingIdWithContext& path, bool specified);
    void CopyValueToSettingId(const SettingIdWithContext& source, const SettingIdWithContext& target);
    void SetOrUnspecifyValue(std::unique_ptr<AttributeValue> value, const SettingIdWithContext& path, bool force);

    // List readers.
    ListOfFeaturesSettingsReference GetListOfFeaturesValue(const SettingIdWithContext& path, int& status) const;
    ListOfValuesSettingsReference GetListOfValuesValue(const SettingIdWithContext& path, int& status) const;
    int GetListOfResolutionsValue(const SettingIdWithContext& path, std::vector<Resolution>& out) const;
    int GetListOfStringsValue(const SettingIdWithContext& path, std::vector<CZString>& out) const;
    int GetListOfRangesOfIntegerValue(const SettingIdWithContext& path, std::vector<RangeOfInteger>& out) const;
    int GetListOfValuesAsVector(const SettingIdWithContext& path, std::vector<ValueId>& out) const;
    unsigned GetNumberOfListOfValuesItems(const SettingIdWithContext& path) const;
    std::vector<std::unique_ptr<SettingIdWithContext>> GetOtherSettingsInContext(
        const SettingIdWithContext& path) const;
    void CollectSettingIds(const SettingIdWithContext& path, const ListValue& list, SetOfSettingIds& out) const;

    // List writers: true when the list changed.
    bool SetListOfOptionValues(const SettingIdWithContext& path, const std::vector<SharedPtr<AttributeId>>& ids);
    bool AddToListOfOptionValues(const SettingIdWithContext& path, const std::vector<SharedPtr<AttributeId>>& ids);
    bool SetListOfResolutions(const SettingIdWithContext& path, const std::vector<Resolution>& values);
    bool AddToListOfResolutions(const SettingIdWithContext& path, const std::vector<Resolution>& values);
    bool SetListOfRangesOfInteger(const SettingIdWithContext& path, const std::vector<RangeOfInteger>& values);
    bool AddToListOfRangesOfInteger(const SettingIdWithContext& path, const std::vector<RangeOfInteger>& values);
    bool SetListOfFeatures(const SettingIdWithContext& path, const SharedFeatureIdSet& features);
    bool AddToListOfFeatures(const SettingIdWithContext& path, const SharedFeatureIdSet& features);
    bool SetListOfFeatureIds(const SettingIdWithContext& path, const std::vector<FeatureId>& features);
    bool AddToListOfFeatureIds(const SettingIdWithContext& path, const std::vector<FeatureId>& features);

    // Item editing; nothing on a missing list. An index not below the item
    // count raises ExceptionIndexOutOfBounds with nothing changed.
    void DeleteListOfValuesItem(const SettingIdWithContext& itemPath);
    void DeleteListOfValuesItems(const SettingIdWithContext& listPath, const ItemIds& items);
    void DeleteAllListOfValuesItems(const SettingIdWithContext& listPath);
    void SwapListOfValuesItems(const SettingIdWithContext& listPath, const ListOfValuesItemId& a,
                               const ListOfValuesItemId& b);
    bool RemoveFeatureIdFromList(const SettingIdWithContext& path, const FeatureId& feature,
                                 ListOfFeaturesSettingsReference& list);

    // A missing value counts as unspecified; two unspecified ones are the same.
    bool AreValuesTheSameExceptFor(const SettingIdWithContext& a, const SettingIdWithContext& b,
                                   const ExcludedFeatures& excluded) const;
    bool AreValuesTheSame(const SettingIdWithContext& a, const SettingIdWithContext& b) const;
    void CopyValueToSetting(const SettingIdWithContext& source, const SettingIdWithContext& target,
                            const ExcludedFeatures& features);
    void CopyCollectionValue(const SettingIdWithContext& source, const SettingIdWithContext& target,
                             const ExcludedFeatures& features);
    // With a capability source, a list target takes the source list (the
    // target's own when the source is missing) intersected with what the
    // source supports for the target; a specified non-list target that the
    // source lacks or differs from becomes unspecified. Nothing for a
    // missing target.
    void CopyValueIntersectingWithCapabilities(const SettingIdWithContext& source,
                                               const SettingIdWithContext& target);

    // The groups of identical items of a list setting; rebuilt when asked,
    // and whenever the list changed since the record was built.
    IdenticalItemGroups& GetIdenticalItemGroups(const FeatureIdWithContext& list, bool rebuild);

    // Grows with every change that may touch a supported-features list (a
    // list of features of a collection, or any value holding such lists),
    // whatever operation made it; a cache of support answers compares it.
    unsigned GetSupportedFeaturesChangeCount() const { return m_uSupportedFeaturesChanges; }
    // An import or copy ended, which may have replaced any such list (the
    // import keeps the feature-list cache right itself).
    void NoteImported() { ++m_uSupportedFeaturesChanges; }

    // The value at the path; unspecified is set when an enclosing list is
    // unspecified.
    const AttributeValue* FindValue(const SettingIdWithContext& path, bool& unspecified) const;

private:
    struct Parent {
        ListValue* list = nullptr;
        ItemIds items;
        bool unspecified = false;
        bool descended = true;  // the final list-of-values level was entered
        bool created = false;   // a level was created
    };

    // The path of MakeSettingIdWithContext; shared, when given, is id's own shared pointer.
    std::unique_ptr<SettingIdWithContext> MakePath(const SettingIdWithContext& context, const AttributeId& id,
                                                   const SharedPtr<AttributeId, AttributeIdCompare>* shared,
                                                   bool mapContextFeatures) const;
    ListValue* ResolveParentList(const SettingIdWithContext& path, Parent& parent, bool create,
                                 bool descendTrailing) const;
    ListValue& CreateParentLists(const SettingIdWithContext& path, Parent& parent, bool descendTrailing);
    std::unique_ptr<AttributeId> LeafAttributeId(const SettingIdWithContext& path, const Parent& parent) const;
    // The same id for a look-up: the path's own where no list item is
    // resolved into it, else the item, held in resolved.
    const AttributeId& LeafAttributeIdForLookup(const SettingIdWithContext& path, const Parent& parent,
                                                std::unique_ptr<AttributeId>& resolved) const;
    AttributeValue* FindMutableValue(const SettingIdWithContext& path, bool& unspecified) const;
    std::unique_ptr<AttributeValue> CreateAttributeValueForSetting(const SettingIdWithContext& path,
                                                                   const SettingId& leaf, const ItemIds& items,
                                                                   bool replaceUnspecifiedDefault) const;
    void SetValueHelper(const SettingIdWithContext& path, std::unique_ptr<AttributeValue> value,
                        const bool* specified, bool elementSyntax, bool copyMode);
    bool ReplaceOrExtendListOfValues(const SettingIdWithContext& path,
                                     std::vector<std::unique_ptr<AttributeValue>> values, bool add,
                                     const bool* specified);
    bool ReplaceOrExtendListOfFeatures(const SettingIdWithContext& path, const SharedFeatureIdSet::Set& features,
                                       bool add, const bool* specified);
    void ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(const SettingIdWithContext& path,
                                                                            const ListValue& list, bool reportSelf);
    void CollectSpecifiedMembers(const SettingIdWithContext& path, const ListValue& list, bool listSpecified,
                                 SetOfSettingIds& changed, SetOfSettingIds& parents) const;
    void ReportValueChanged(const SettingIdWithContext& path);
    ListOfValues* FindListOfValues(const SettingIdWithContext& path) const;
    void ListChanged(const SettingIdWithContext& listPath);
    void NoteChange(const SettingIdWithContext& path);

    std::map<SharedPtr<FeatureIdWithContext>, SharedPtr<IdenticalItemGroups>> m_identicalItemGroups;
    std::unique_ptr<Attribute> m_root;
    mutable FeatureListCache m_featureListCache;
    unsigned m_uSupportedFeaturesChanges = 0;
};
