#pragma once
// Walks the components of a path, first to last. Valid only while the path
// is neither changed nor destroyed.
#include <cstddef>
#include "datamodel/attributes/SettingIdWithContext.h"

class KQCORE_API SettingIdWithContextIterator {
public:
    SettingIdWithContextIterator(const SettingIdWithContext::Components* components, size_t position)
        : m_components(components), m_position(position) {}
    virtual ~SettingIdWithContextIterator() = default;
    virtual void Dump() const {}

    bool MoreAttributeIds() const { return m_position < m_components->size(); }
    // Throws ExceptionIteratorOutOfBounds at the end.
    const AttributeId& GetNext();

private:
    const SettingIdWithContext::Components* m_components;
    size_t m_position;
};
