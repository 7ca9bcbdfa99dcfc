#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "utilities/ground/ThrowSupport.h"

const AttributeId& SettingIdWithContextIterator::GetNext() {
    if (!MoreAttributeIds()) ZLR_THROW_EMPTY(ExceptionIteratorOutOfBounds);
    return *(*m_components)[m_position++];
}
