/*
 * Keeps a plain vector of pointers in selection order and an index cursor that the inline
 * iteration methods move along it. Adding appends without a duplicate check, so one item can hold
 * several entries.
 */
#include "datamodel/namedpaper/SelectedNamedPaperItems.h"
#include <algorithm>

SelectedNamedPaperItems::SelectedNamedPaperItems() = default;

SelectedNamedPaperItems::SelectedNamedPaperItems(const SelectedNamedPaperItems& other) : m_items(other.m_items) {}

SelectedNamedPaperItems& SelectedNamedPaperItems::operator=(const SelectedNamedPaperItems& other) {
    m_items = other.m_items;
    m_cursor = 0;
    return *this;
}

SelectedNamedPaperItems::~SelectedNamedPaperItems() = default;

void SelectedNamedPaperItems::AddSelectedItem(NamedPaperItem* item) { m_items.push_back(item); }

void SelectedNamedPaperItems::DeselectItem(const NamedPaperItem* item) {
    if (!item) return;
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end()) return;
    const size_t position = static_cast<size_t>(found - m_items.begin());
    // Erasing shifts later entries down. With three entries and two already returned, the cursor
    // is 2; erasing the first makes it 1, still the third item.
    m_items.erase(found);
    // An entry already returned (the one just returned among them): the
    // next one moved back by one place.
    if (position < m_cursor) --m_cursor;
}

bool SelectedNamedPaperItems::IsSelected(const NamedPaperItem* item) const {
    return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

void SelectedNamedPaperItems::Empty() {
    m_items.clear();
    m_cursor = 0;
}
