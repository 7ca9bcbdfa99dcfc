#pragma once
// GenericCache: a keyed cache with usage statistics per entry and a scored
// eviction rule. The use clock advances by one for every new entry (never for
// a hit); an entry's score is
//   (clock - insert time) x age weight + (clock - last use) x idle weight
//   + hits x hit weight,
// and eviction removes the lowest scores first (equal scores in key order).
// Limited with a maximum of 0 means off: nothing is stored, every check
// misses. Not locked: a cache belongs to one thread or to its owner's lock.
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

struct CacheEntryStatsType {
    ULONG insertTime = 0;   // use clock when the entry was made
    ULONG lastUseTime = 0;  // use clock at the last hit or replacement
    ULONG hits = 0;
};

// The match every stored value passes.
struct CacheMatchAny {
    template <class Value>
    bool operator()(const Value&) const {
        return true;
    }
};

template <class Key, class Value, class Map = std::map<Key, std::pair<Value, CacheEntryStatsType>>>
class GenericCache {
public:
    // The name is for diagnostics only and is not kept.
    GenericCache(const CZString& name, bool limited, ULONG maximum, ULONG evictionCount, LONG hitWeight,
                 LONG ageWeight, LONG idleWeight)
        : m_limited(limited),
          m_maximum(maximum),
          m_evictionCount(evictionCount),
          m_hitWeight(hitWeight),
          m_ageWeight(ageWeight),
          m_idleWeight(idleWeight) {}

    // Copies the value out on a hit.
    bool Check(const Key& key, Value& out) { return Check(key, out, CacheMatchAny()); }
    template <class Match>
    bool Check(const Key& key, Value& out, Match matches) {
        const Value* found = CheckInPlace(key, matches);
        if (found == nullptr) return false;
        out = *found;
        return true;
    }

    // The stored value on a hit, null on a miss; valid until the entry is
    // replaced or removed. A hit also needs matches(stored value): an entry
    // that fails it is a miss and its statistics stay as they were.
    const Value* CheckInPlace(const Key& key) { return CheckInPlace(key, CacheMatchAny()); }
    template <class Match>
    const Value* CheckInPlace(const Key& key, Match matches) {
        if (IsOff()) return nullptr;
        auto it = m_entries.find(key);
        if (it == m_entries.end() || !matches(it->second.first)) return nullptr;
        CountUse(it->second.second);
        return &it->second.first;
    }

    // A new key may evict others (never itself); an existing key gets the
    // new value and counts as a use.
    void Add(const Key& key, const Value& value) {
        if (IsOff()) return;
        CacheEntryStatsType stats;
        stats.insertTime = stats.lastUseTime = m_clock;
        auto inserted = m_entries.insert(typename Map::value_type(key, std::make_pair(value, stats)));
        if (!inserted.second) {
            inserted.first->second.first = value;
            CountUse(inserted.first->second.second);
            return;
        }
        if (m_limited && m_entries.size() > m_maximum) Evict(m_evictionCount, key);
        ++m_clock;
    }

    // Removes count entries, lowest score first, never the entry keep.
    void Evict(ULONG count, const Key& keep) {
        if (count == 0) return;
        if (count == m_maximum) {
            for (auto it = m_entries.begin(); it != m_entries.end();) {
                if (IsSameKey(it->first, keep)) {
                    ++it;
                } else {
                    it = m_entries.erase(it);
                }
            }
            return;
        }
        std::vector<std::pair<std::int64_t, typename Map::iterator>> ranked;
        ranked.reserve(m_entries.size());
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) ranked.emplace_back(Score(it->second.second), it);
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ULONG removed = 0;
        for (auto& candidate : ranked) {
            if (removed == count) break;
            if (IsSameKey(candidate.second->first, keep)) continue;
            m_entries.erase(candidate.second);
            ++removed;
        }
    }

    size_t GetNumberOfEntries() const { return m_entries.size(); }
    ULONG GetUseClock() const { return m_clock; }
    // Null when the key is absent.
    const CacheEntryStatsType* GetEntryStats(const Key& key) const {
        auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : &it->second.second;
    }

private:
    bool IsOff() const { return m_limited && m_maximum == 0; }
    bool IsSameKey(const Key& a, const Key& b) const {
        const auto& less = m_entries.key_comp();
        return !less(a, b) && !less(b, a);
    }
    void CountUse(CacheEntryStatsType& stats) {
        if (!m_limited && m_evictionCount != m_maximum) return;
        stats.lastUseTime = m_clock;
        ++stats.hits;
    }
    // 64-bit so large clocks and weights cannot overflow.
    std::int64_t Score(const CacheEntryStatsType& stats) const {
        return static_cast<std::int64_t>(m_clock - stats.insertTime) * m_ageWeight +
               static_cast<std::int64_t>(m_clock - stats.lastUseTime) * m_idleWeight +
               static_cast<std::int64_t>(stats.hits) * m_hitWeight;
    }

    bool m_limited;
    ULONG m_maximum;
    ULONG m_evictionCount;
    LONG m_hitWeight;
    LONG m_ageWeight;
    LONG m_idleWeight;
    ULONG m_clock = 0;
    Map m_entries;
};
