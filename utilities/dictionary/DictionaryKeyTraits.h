#pragma once
// Hash-and-order policies of dictionary index keys. A policy is a function
// object: one argument gives the hash, two arguments give "less than".
// Two keys are the same key when neither is less than the other; a policy
// may also offer a static Same(first, second) that answers this in one
// comparison, which the tables then use.
#include <algorithm>
#include <cstring>
#include <cstddef>
#include <type_traits>
#include <utility>
#include "utilities/ground/CZString.h"

template <class Key>
struct NumericKeyTraits {
    std::size_t operator()(const Key& key) const {
        return static_cast<std::size_t>(static_cast<long long>(key));
    }
    bool operator()(const Key& first, const Key& second) const { return first < second; }
    static bool Same(const Key& first, const Key& second) { return first == second; }
};

// Ordinal, case-sensitive comparison of UTF-16 code units.
struct CZStringHashTraits {
    std::size_t operator()(const CZString& key) const { return key.GetHashValue(); }
    bool operator()(const CZString& first, const CZString& second) const {
        return first.Compare(second.c_str()) < 0;
    }
    // Compare returning 0, inline: the code units up to the first 0.
    static bool Same(const CZString& first, const CZString& second) {
        const WCHAR* a = first.c_str();
        const WCHAR* b = second.c_str();
        if (a == b) return true;
        // Equal through the shorter one's terminator: equal up to the first
        // 0. Otherwise the walk decides (an embedded 0 may come first).
        const std::size_t units =
            static_cast<std::size_t>(std::min(first.GetLength(), second.GetLength())) + 1;
        if (std::memcmp(a, b, units * sizeof(WCHAR)) == 0) return true;
        while (*a != 0 && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }
};

template <class Key>
struct DefaultDictionaryKeyTraits {
    static_assert(std::is_enum<Key>::value || std::is_integral<Key>::value,
                  "give a traits class for a key that is no number or CZString");
    using type = NumericKeyTraits<Key>;
};
template <>
struct DefaultDictionaryKeyTraits<CZString> {
    using type = CZStringHashTraits;
};

namespace DictionaryDetail {
// Adapters from a policy to the hash and equality of the standard tables.
template <class Key, class Traits>
struct Hash {
    std::size_t operator()(const Key& key) const { return Traits()(key); }
};
template <class Traits, class Key, class = void>
struct HasSame : std::false_type {};
template <class Traits, class Key>
struct HasSame<Traits, Key, decltype(void(Traits::Same(std::declval<const Key&>(), std::declval<const Key&>())))>
    : std::true_type {};

template <class Key, class Traits>
struct Equal {
    bool operator()(const Key& first, const Key& second) const {
        return Compare(first, second, HasSame<Traits, Key>());
    }

private:
    static bool Compare(const Key& first, const Key& second, std::true_type) { return Traits::Same(first, second); }
    static bool Compare(const Key& first, const Key& second, std::false_type) {
        Traits traits;
        return !traits(first, second) && !traits(second, first);
    }
};
}  // namespace DictionaryDetail
