/*
 * Walks the set's own member vector through a pointer and an index, so the set must outlive the
 * iterator.
 */
#include "constraintengine/rules/features/ContextSetIterator.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/ground/ThrowSupport.h"

ContextSetIterator::ContextSetIterator(const Members& members) : m_members(&members), m_position(0) {}

bool ContextSetIterator::MoreContexts() const { return m_position < m_members->size(); }

const FeatureIdWithContext& ContextSetIterator::GetItemThenIncrement() {
    if (!MoreContexts()) ZLR_THROW_EMPTY(ExceptionIteratorOutOfBounds);
    // The returned reference is to the shared path, not to the iterator, so it stays usable after
    // the position has moved on.
    return *(*m_members)[m_position++];
}

const FeatureIdWithContext& ContextSetIterator::GetItem() const {
    if (!MoreContexts()) ZLR_THROW_EMPTY(ExceptionIteratorOutOfBounds);
    return *(*m_members)[m_position];
}

void ContextSetIterator::Increment() {
    if (!MoreContexts()) ZLR_THROW_EMPTY(ExceptionIteratorOutOfBounds);
    ++m_position;
}
