#pragma once
// SettingIdWithContext: the full path of one setting in the data model: the
// collection features that contain it, the list entries chosen inside
// list-valued parents, and the setting itself. Components are shared between
// copies and never changed once they are in a path; the checksum and the
// wildcard state are caches that even const reads refresh, so a path must not
// be read from two threads at once.
#include <cstdint>
#include <memory>
#include <vector>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/InlineVector.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/ground/SmallBlockCache.h"

class SettingIdWithContextIterator;

class KQCORE_API SettingIdWithContext {
public:
    using ComponentPtr = SharedPtr<AttributeId, AttributeIdCompare>;
    // Most paths are a feature or two: their components and checksums are
    // kept inside the path, so making and copying one allocates nothing more.
    using Components = InlineVector<ComponentPtr, 4>;
    using Checksums = InlineVector<uint32_t, 4>;
    using ItemIds = std::vector<ListOfValuesItemId>;

    virtual ~SettingIdWithContext();
    // Made and freed by the thousand: blocks of the per-thread cache.
    KQ_SMALL_BLOCKS
    virtual std::unique_ptr<SettingIdWithContext> Clone() const = 0;
    virtual void Dump(bool) const {}

    void Clear();
    // False, and nothing changes, when the kinds of path differ.
    bool SwapSidwcContents(SettingIdWithContext& other);
    // Call after a component slot was replaced in place.
    void UpdateToReflectChangeToSharedSettingIdPtrType();
    AttributeId::AttributeIdEnum GetSettingIdType() const { return m_kindOfPath; }

    // Reading. An empty path is the job level: the readers that return a
    // component then return the constant job-level feature.
    bool IsFeatJob() const { return m_components.empty(); }
    const AttributeId& GetLeafAttributeId() const;
    const SettingId& GetSetting() const;
    const SettingId& GetSetting(ItemIds& leafItemIds) const;
    SettingIdWithContextIterator GetIterator() const;
    bool Contains(AttributeId::AttributeIdEnum kind) const;
    bool Contains(const AttributeId& id) const;
    bool ContainsListOfValuesItemId() const;
    bool ContainsNonZeroListOfValuesItemId() const;
    bool ContainsListOfValuesOfListOfAttributes() const;
    bool IsListOfValuesOfListOfAttributes() const;
    unsigned GetNumberOfListOfValuesOfListOfAttributes() const;
    bool ContainsCpssContextSettings() const;
    bool ContainsWildcards() const;
    // The hash of the whole path (sets and maps of paths file them by it).
    uint32_t GetSettingIdWithContextChecksum() const;
    const Checksums& GetSettingIdWithContextVectorChecksum() const;
    // The checksums every path this one accepts as a pattern
    // (IsEqualFeatureWithWildcardsOnlyOnRight) starts and ends with; 0 where
    // it says nothing (empty, or a wildcard feature there).
    void GetEndChecksumsForWildcardMatch(uint32_t& first, uint32_t& last) const;
    size_t GetNumberOfComponents() const { return m_components.size(); }

    // Comparing. Equality is exact: the kinds of path and every component
    // (kind and number) must match; the checksum only speeds it up. The plain
    // ordering compares the checksum vectors and breaks ties on the
    // components, so it agrees with equality.
    bool IsEqual(const SettingIdWithContext& other) const;
    bool operator==(const SettingIdWithContext& other) const { return IsEqual(other); }
    bool LessThan(const SettingIdWithContext& other) const;
    bool operator<(const SettingIdWithContext& other) const { return LessThan(other); }
    // Kinds of component first (feature, capability, list item), then numbers.
    bool ConceptuallyLessThan(const SettingIdWithContext& other) const;
    bool IsEqualIgnoringListOfValuesItemIds(const SettingIdWithContext& other) const;
    bool StartsWith(const SettingIdWithContext& prefix) const;
    // The slot after the prefix, or null when the prefix does not match or
    // covers the whole path; valid until the path changes.
    const ComponentPtr* StartsWith(const SettingIdWithContext& prefix, bool& matched) const;
    bool StartsWithIgnoringListOfValuesItemIds(const SettingIdWithContext& prefix) const;
    bool IsEqualWithWildcards(const SettingIdWithContext& other) const;
    bool IsEqualWithWildcardsOnlyOnRight(const SettingIdWithContext& pattern) const;
    bool IsEqualFeatureWithWildcardsOnlyOnRight(const SettingIdWithContext& pattern) const;

    // Building.
    SettingIdWithContext& PushSetting(const SettingId& setting);
    // As PushSetting, with the setting's own shared id as the component
    // instead of a copy (an id is never changed once made); it must be a
    // setting.
    SettingIdWithContext& PushSharedSetting(const ComponentPtr& setting);
    SettingIdWithContext& PushSetting(const SettingId& setting, const ListOfValuesItemId& item);
    SettingIdWithContext& PushSetting(const SettingId& setting, const ItemIds& items);
    SettingIdWithContext& PushListOfValuesItemId(const ListOfValuesItemId& item);
    SettingIdWithContext& PushListOfValuesItemId(const ItemIds& items);
    SettingIdWithContext& PushSettingIdWithContext(const SettingIdWithContext& other);
    SettingIdWithContext& SetSettingId(const SettingId& setting);
    bool ChangeLastListOfValuesItemId(const ListOfValuesItemId& item);
    // True when nothing had to be inserted.
    bool EnsureParentListOfValuesHaveItemIds();
    // True when EnsureParentListOfValuesHaveItemIds would insert nothing.
    bool ParentListsOfValuesHaveItemIds() const;
    // True when the source held only zero items and nothing was added.
    bool CopyFromAndEnsureParentListOfValuesHaveItemIdsOfZero(const SettingIdWithContext& source);

    // Derived paths, owned by the caller (null where none).
    std::unique_ptr<SettingIdWithContext> GetSettingParent() const;
    // Whether GetSettingParent would answer a path of some components
    // (neither null nor the job level), without making it.
    bool HasSettingParent() const;
    std::unique_ptr<SettingIdWithContext> GetCopyWithoutFirstParentSettingId() const;
    std::unique_ptr<SettingIdWithContext> GetWithoutLeafListOfValuesItemIds(ItemIds& leafItemIds) const;
    std::unique_ptr<SettingIdWithContext> GetWithoutCpssContextSettings() const;
    void SplitAtListOfValuesOfListOfAttributes(unsigned n, SettingIdWithContext& first, SettingIdWithContext& rest,
                                               ItemIds& items) const;

    CZString GetDumpDisplayString(bool verbose) const;
    CZString GetDumpDisplayStringMultiLine(bool verbose) const;
    // The path as an exception names it: the keywords from the outside in,
    // list entries by index, "media-col/media-size[0]/x-dimension"; "job
    // level" for the empty path. Never throws.
    CZString GetPathForMessage() const;

protected:
    explicit SettingIdWithContext(AttributeId::AttributeIdEnum kindOfPath);
    SettingIdWithContext(AttributeId::AttributeIdEnum kindOfPath, const SettingId& setting);
    SettingIdWithContext(AttributeId::AttributeIdEnum kindOfPath, const SettingId& setting,
                         const ListOfValuesItemId& item);
    SettingIdWithContext(AttributeId::AttributeIdEnum kindOfPath, const SettingId& setting, const ItemIds& items);
    SettingIdWithContext(const SettingIdWithContext& other);
    SettingIdWithContext& operator=(const SettingIdWithContext& other);

    virtual std::unique_ptr<SettingIdWithContext> CreateDefaultObject() const = 0;

    using Position = Components::const_iterator;
    Position GetSettingIdIterator() const { return m_components.begin(); }
    bool IsValidSettingIdIterator(Position p) const { return p != m_components.end(); }
    Position GetLeafSettingIdIterator() const { return GetLeafSettingIdIterator(m_components.end()); }
    // The last setting component before the position, or the end.
    Position GetLeafSettingIdIterator(Position before) const;
    Position GetEndIterator() const { return m_components.end(); }

private:
    friend class SettingIdWithContextIndexChanger;
    // The component at the position, which must be a list item, becomes a
    // new list item with the index.
    void ReplaceListOfValuesItemIdAt(size_t position, unsigned index);

    enum WildcardState { kWildcardsUnknown = 1, kNoWildcards = 2, kHasWildcards = 3 };

    void ConstructWithSettingId(const SettingId& setting);
    void SettingsChanged();
    void ItemsChanged() { m_checksumValid = false; }
    void ComputeChecksum() const;
    bool ContainsWildcardsAndCalculateChecksumIfNone() const;
    void AppendItem(unsigned index);
    void AppendSetting(const SettingId& setting);

    AttributeId::AttributeIdEnum m_kindOfPath;
    mutable int m_wildcardState;
    mutable bool m_checksumValid;
    mutable uint32_t m_checksum;
    mutable Checksums m_checksumVector;
    Components m_components;
};

// Comparison policy of shared pointers to paths: sets of them are ordered
// conceptually.
struct KQCORE_API SettingIdWithContextConceptualCompare {
    static bool Equal(const SettingIdWithContext& a, const SettingIdWithContext& b) { return a.IsEqual(b); }
    static bool Less(const SettingIdWithContext& a, const SettingIdWithContext& b) {
        return a.ConceptuallyLessThan(b);
    }
};

struct KQCORE_API SettingIdWithContextConceptualLessThanComparator {
    bool operator()(const SettingIdWithContext& a, const SettingIdWithContext& b) const {
        return a.ConceptuallyLessThan(b);
    }
};
