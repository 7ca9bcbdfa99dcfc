#pragma once
// WeightedCacheMap: a map whose entries carry an insertion stamp, a last-use
// stamp and a use count, with a clock that advances with every new key. A
// bounded map of capacity 0 stores nothing; when a bounded map holds more
// than its capacity after a new key, the other entries are ranked by
//   (clock - inserted) * ageWeight + (clock - lastUse) * recencyWeight + uses * useWeight
// and the configured number of lowest-ranked entries goes (all but the new
// one when that number equals the capacity). Unbounded maps never evict.
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "utilities/ground/CZString.h"

template <typename Key, typename Value, typename Less = std::less<Key>>
class WeightedCacheMap {
public:
    struct Entry {
        Value value;
        std::int64_t inserted = 0;
        std::int64_t lastUse = 0;
        std::int64_t uses = 0;
    };
    using Map = std::map<Key, Entry, Less>;

    // Unbounded.
    WeightedCacheMap(const CZString& name, int useWeight, int ageWeight, int recencyWeight)
        : m_name(name), m_useWeight(useWeight), m_ageWeight(ageWeight), m_recencyWeight(recencyWeight) {}
    WeightedCacheMap(const CZString& name, size_t capacity, size_t evictCount, int useWeight, int ageWeight,
                     int recencyWeight)
        : m_name(name), m_bounded(true), m_capacity(capacity), m_evictCount(std::max<size_t>(evictCount, 1)),
          m_useWeight(useWeight), m_ageWeight(ageWeight), m_recencyWeight(recencyWeight) {}

    const CZString& GetName() const { return m_name; }
    bool IsEmpty() const { return m_entries.empty(); }
    size_t GetSize() const { return m_entries.size(); }
    std::int64_t GetClock() const { return m_clock; }
    const Map& GetEntries() const { return m_entries; }

    void Set(const Key& key, Value value) {
        typename Map::iterator found = m_entries.find(key);
        if (found != m_entries.end()) {
            found->second.value = std::move(value);
            if (m_bounded) Touch(found->second);
            return;
        }
        if (m_bounded && m_capacity == 0) return;
        ++m_clock;
        Entry entry;
        entry.value = std::move(value);
        entry.inserted = m_clock;
        entry.lastUse = m_clock;
        typename Map::iterator added = m_entries.emplace(key, std::move(entry)).first;
        if (m_bounded && m_entries.size() > m_capacity) Evict(added);
    }

    // Null when absent; a hit counts as a use in a bounded map.
    Value* Find(const Key& key) {
        typename Map::iterator found = m_entries.find(key);
        if (found == m_entries.end()) return nullptr;
        if (m_bounded) Touch(found->second);
        return &found->second.value;
    }
    bool Contains(const Key& key) const { return m_entries.find(key) != m_entries.end(); }
    bool Remove(const Key& key) { return m_entries.erase(key) != 0; }
    void Clear() { m_entries.clear(); }

    std::int64_t Rank(const Entry& entry) const {
        return (m_clock - entry.inserted) * m_ageWeight + (m_clock - entry.lastUse) * m_recencyWeight +
               entry.uses * m_useWeight;
    }

private:
    void Touch(Entry& entry) {
        entry.lastUse = m_clock;
        ++entry.uses;
    }

    void Evict(typename Map::iterator keep) {
        std::vector<typename Map::iterator> others;
        for (typename Map::iterator it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it != keep) others.push_back(it);
        std::stable_sort(others.begin(), others.end(),
                         [this](typename Map::iterator a, typename Map::iterator b) {
                             return Rank(a->second) < Rank(b->second);
                         });
        const size_t count = m_evictCount >= m_capacity ? others.size() : std::min(m_evictCount, others.size());
        for (size_t i = 0; i < count; ++i) m_entries.erase(others[i]);
    }

    CZString m_name;
    bool m_bounded = false;
    size_t m_capacity = 0;
    size_t m_evictCount = 1;
    int m_useWeight;
    int m_ageWeight;
    int m_recencyWeight;
    std::int64_t m_clock = 0;
    Map m_entries;
};
