#pragma once
// SharedFeatureIdSet: an ordered set of feature ids (one per feature number,
// ascending) shared between its copies, so the features of a list-of-features
// setting are handed around without copying. The public operations read.
#include <set>
#include "datamodel/attributes/FeatureId.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/ground/SmallBlockCache.h"

class KQCORE_API SharedFeatureIdSet {
public:
    using FeatureIdPtr = SharedPtr<const FeatureId>;
    // Its nodes are blocks of the per-thread cache.
    using Set = std::set<FeatureIdPtr, std::less<FeatureIdPtr>, SmallBlockAllocator<FeatureIdPtr>>;

    // Owns a new, empty set.
    SharedFeatureIdSet();
    // Share the other's set.
    SharedFeatureIdSet(const SharedFeatureIdSet& other);
    SharedFeatureIdSet& operator=(const SharedFeatureIdSet& other);
    ~SharedFeatureIdSet();

    bool IsEmpty() const { return m_set->empty(); }
    unsigned GetSize() const { return static_cast<unsigned>(m_set->size()); }
    // By feature number, whatever object holds the id.
    bool IsFeatureIdInSet(const FeatureId& feature) const;
    bool IsFeatureIdInSet(const FeatureIdPtr& feature) const;
    // A new set with the same (shared) ids; later changes of either set do
    // not reach the other.
    // Owns a new set holding the given features.
    static SharedFeatureIdSet CreateFromSet(const Set& contents) { return SharedFeatureIdSet(contents); }
    static SharedFeatureIdSet CreateDeepCopy(const SharedFeatureIdSet& source);
    // The ids in the set's order.
    const Set& GetFeatureIds() const { return *m_set; }
    void Dump() const {}

private:
    friend class FeatureListCache;
    explicit SharedFeatureIdSet(const Set& contents);
    Set& GetSetRef() const { return *m_set; }

    SharedPtr<Set> m_set;
};
