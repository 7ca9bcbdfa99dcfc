/*
 * Steps through a set it points to but does not own, so the set must outlive the iterator.
 */
#include "constraintengine/rules/features/ValSetIterator.h"

#include "utilities/ground/ThrowSupport.h"

ValSetIterator::ValSetIterator(const Values& values) : m_values(&values), m_position(values.begin()) {}

bool ValSetIterator::MoreValues() const { return m_position != m_values->end(); }

const ValueId& ValSetIterator::GetItemThenIncrement() {
    if (!MoreValues()) ZLR_THROW_EMPTY(ExceptionIteratorOutOfBounds);
    return *m_position++;
}
