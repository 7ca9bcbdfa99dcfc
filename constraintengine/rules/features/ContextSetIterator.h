#pragma once
// Walks the member paths of a ContextSet. A plain value: copying copies the
// position. Any change to the set invalidates its iterators.
#include <memory>
#include "datamodel/attributes/InlineVector.h"
#include "datamodel/ground/KqCoreApi.h"

class FeatureIdWithContext;

class ContextSetIterator {
public:
    // Most sets hold one context: it takes no allocation.
    typedef InlineVector<std::shared_ptr<const FeatureIdWithContext>, 1> Members;

    explicit ContextSetIterator(const Members& members);
    ContextSetIterator(const ContextSetIterator& other) = default;
    ContextSetIterator& operator=(const ContextSetIterator& other) = default;
    virtual ~ContextSetIterator() = default;

    bool MoreContexts() const;
    // The three below throw ExceptionIteratorOutOfBounds at the end and then
    // leave the position where it is.
    const FeatureIdWithContext& GetItemThenIncrement();
    const FeatureIdWithContext& GetItem() const;
    void Increment();

    virtual void Dump() const {}

private:
    const Members* m_members;
    size_t m_position;
};
