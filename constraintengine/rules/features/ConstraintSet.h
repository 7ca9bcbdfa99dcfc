#pragma once
// ConstraintSet: the constraints registered on a record or an option, kept
// in id order (ConstraintIdLess) in one sorted array. The sets are small and
// are changed on every run of a constraint, so an array beats a tree of
// nodes: no allocation per member, and lookups stay in one cache line.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SmallBlockCache.h"

class IConstraintMkII;

// Orders constraints by id, so that set order does not depend on addresses.
struct ConstraintIdLess {
    bool operator()(const IConstraintMkII* a, const IConstraintMkII* b) const;
};

class ConstraintSet {
public:
    typedef const IConstraintMkII* value_type;
    typedef std::vector<const IConstraintMkII*, SmallBlockAllocator<const IConstraintMkII*>> Members;
    typedef Members::const_iterator const_iterator;
    typedef const_iterator iterator;

    const_iterator begin() const { return m_members.begin(); }
    const_iterator end() const { return m_members.end(); }
    bool empty() const { return m_members.empty(); }
    std::size_t size() const { return m_members.size(); }
    void clear() { m_members.clear(); }

    // As std::set: the member with the same id, or end().
    const_iterator find(const IConstraintMkII* constraint) const {
        const_iterator at = LowerBound(constraint);
        return at != end() && !ConstraintIdLess()(constraint, *at) ? at : end();
    }
    std::size_t count(const IConstraintMkII* constraint) const { return find(constraint) != end() ? 1 : 0; }
    // Where it stands, and whether it was added (false: one with its id was there).
    std::pair<const_iterator, bool> insert(const IConstraintMkII* constraint) {
        const_iterator at = LowerBound(constraint);
        if (at != end() && !ConstraintIdLess()(constraint, *at)) return std::make_pair(at, false);
        const std::ptrdiff_t index = at - begin();
        m_members.insert(m_members.begin() + index, constraint);
        return std::make_pair(begin() + index, true);
    }
    template <class InputIt>
    void insert(InputIt first, InputIt last) {
        for (; first != last; ++first) insert(*first);
    }
    // The number removed: 0 or 1.
    std::size_t erase(const IConstraintMkII* constraint) {
        const_iterator at = find(constraint);
        if (at == end()) return 0;
        m_members.erase(m_members.begin() + (at - begin()));
        return 1;
    }
    const_iterator erase(const_iterator at) { return m_members.erase(m_members.begin() + (at - begin())); }

    bool operator==(const ConstraintSet& other) const { return m_members == other.m_members; }
    bool operator!=(const ConstraintSet& other) const { return !(*this == other); }

private:
    const_iterator LowerBound(const IConstraintMkII* constraint) const {
        return std::lower_bound(m_members.begin(), m_members.end(), constraint, ConstraintIdLess());
    }

    Members m_members;
};
