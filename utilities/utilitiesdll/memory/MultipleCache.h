#pragma once
// MultipleCache: one GenericCache per outer key, each made on its first add
// with the parameters given here, so limits and eviction apply per inner
// cache. Not locked, like GenericCache.
#include <map>
#include <tuple>
#include <utility>
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/memory/GenericCache.h"
#include "platform/system/WinTypes.h"

template <class OuterKey, class Key, class Value,
          class Map = std::map<Key, std::pair<Value, CacheEntryStatsType>>>
class MultipleCache {
public:
    typedef GenericCache<Key, Value, Map> InnerCache;

    // The name is for diagnostics only and is not kept.
    MultipleCache(const CZString& name, bool limited, ULONG maximum, ULONG evictionCount, LONG hitWeight,
                  LONG ageWeight, LONG idleWeight)
        : m_limited(limited),
          m_maximum(maximum),
          m_evictionCount(evictionCount),
          m_hitWeight(hitWeight),
          m_ageWeight(ageWeight),
          m_idleWeight(idleWeight) {}

    bool Check(const OuterKey& outerKey, const Key& key, Value& out) {
        return Check(outerKey, key, out, CacheMatchAny());
    }
    template <class Match>
    bool Check(const OuterKey& outerKey, const Key& key, Value& out, Match matches) {
        const Value* found = CheckInPlace(outerKey, key, matches);
        if (found == nullptr) return false;
        out = *found;
        return true;
    }
    // As GenericCache::CheckInPlace, in the outer key's cache.
    template <class Match>
    const Value* CheckInPlace(const OuterKey& outerKey, const Key& key, Match matches) {
        if (IsOff()) return nullptr;
        auto it = m_caches.find(outerKey);
        return it == m_caches.end() ? nullptr : it->second.CheckInPlace(key, matches);
    }

    // The name goes to the inner cache when this add creates it.
    void Add(const CZString& name, const OuterKey& outerKey, const Key& key, const Value& value) {
        if (IsOff()) return;
        auto it = m_caches.find(outerKey);
        if (it == m_caches.end()) {
            it = m_caches
                     .emplace(std::piecewise_construct, std::forward_as_tuple(outerKey),
                              std::forward_as_tuple(name, m_limited, m_maximum, m_evictionCount, m_hitWeight,
                                                    m_ageWeight, m_idleWeight))
                     .first;
        }
        it->second.Add(key, value);
    }

    // Null until the first add under the outer key.
    const InnerCache* GetInnerCache(const OuterKey& outerKey) const {
        auto it = m_caches.find(outerKey);
        return it == m_caches.end() ? nullptr : &it->second;
    }

private:
    bool IsOff() const { return m_limited && m_maximum == 0; }

    bool m_limited;
    ULONG m_maximum;
    ULONG m_evictionCount;
    LONG m_hitWeight;
    LONG m_ageWeight;
    LONG m_idleWeight;
    std::map<OuterKey, InnerCache> m_caches;
};
