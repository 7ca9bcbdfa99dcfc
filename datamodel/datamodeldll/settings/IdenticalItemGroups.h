#pragma once
// IdenticalItemGroups: which items of one list setting hold the same
// values. Each item has an entry; entries of identical items share one
// group, whose first member is its head.
#include <memory>
#include <vector>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"

class Settings;
class IdenticalItemEntry;

using IdenticalItemGroup = std::vector<IdenticalItemEntry*>;

class IdenticalItemEntry {
public:
    // flag: the entry heads any group it joins, and takes no part in the
    // collection of representatives.
    IdenticalItemEntry(int index, bool flag) : m_iInitialIndex(index), m_iCurrentIndex(index), m_bFlag(flag) {}

    int GetInitialIndex() const { return m_iInitialIndex; }
    int GetCurrentIndex() const { return m_iCurrentIndex; }
    void SetCurrentIndex(int index) { m_iCurrentIndex = index; }
    bool GetFlag() const { return m_bFlag; }
    const SharedPtr<IdenticalItemGroup>& GetGroup() const { return m_spGroup; }
    void MergeGroups(IdenticalItemEntry& other);
    // This entry when it has no group.
    const IdenticalItemEntry& GetGroupHead() const;

private:
    int m_iInitialIndex;
    int m_iCurrentIndex;
    bool m_bFlag;
    SharedPtr<IdenticalItemGroup> m_spGroup;  // empty while alone
};

class IdenticalItemGroups {
public:
    explicit IdenticalItemGroups(const FeatureIdWithContext& list);
    IdenticalItemGroups(const IdenticalItemGroups&) = delete;
    IdenticalItemGroups& operator=(const IdenticalItemGroups&) = delete;
    ~IdenticalItemGroups();

    void Build(const Settings& settings);
    void GroupIdenticalItems(const Settings& settings);
    // One index per group (its head's) and per item without a twin, ascending.
    void CollectGroupRepresentatives(std::vector<int>& out) const;
    void Clear();
    bool IsValid() const { return m_bValid; }
    // Whether the list still holds what it held at the last build.
    bool IsUpToDate(const Settings& settings) const;
    const std::vector<SharedPtr<IdenticalItemEntry>>& GetEntries() const { return m_entries; }

private:
    FeatureIdWithContext m_list;
    std::vector<SharedPtr<FeatureId>> m_excluded;
    bool m_bValid = false;
    std::vector<SharedPtr<IdenticalItemEntry>> m_entries;
    std::unique_ptr<AttributeValue> m_builtFrom;  // the list as it was built
};
