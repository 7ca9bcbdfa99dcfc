#pragma once
// Walks a ValSet in ascending value order. Copying copies the position;
// changing the set invalidates its iterators.
#include <set>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"

struct ValueIdNumberOrder {
    bool operator()(const ValueId& a, const ValueId& b) const { return a.GetValueEnum() < b.GetValueEnum(); }
};

class ValSetIterator {
public:
    typedef std::set<ValueId, ValueIdNumberOrder> Values;

    explicit ValSetIterator(const Values& values);
    ValSetIterator(const ValSetIterator& other) = default;
    ValSetIterator& operator=(const ValSetIterator& other) = default;
    virtual ~ValSetIterator() = default;

    bool MoreValues() const;
    // Throws ExceptionIteratorOutOfBounds at the end, without moving.
    const ValueId& GetItemThenIncrement();

    virtual void Dump() const {}

private:
    const Values* m_values;
    Values::const_iterator m_position;
};
