/*
 * Stores clones of the selected summary lines and hands them out in the order they were added,
 * through a cursor that moves even on a const selection. Copies of a selection share the clones
 * but have a cursor of their own. A full walk therefore starts with ResetIndex and goes on while
 * HasMoreSelectedItems is true.
 */
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include <typeinfo>
#include "utilities/ground/ThrowSupport.h"

SelectedSpecialPageItems& SelectedSpecialPageItems::operator=(const SelectedSpecialPageItems& other) {
    m_items = other.m_items;
    m_uCursor = 0;
    return *this;
}

void SelectedSpecialPageItems::AddSelectedItem(const SpecialPageSummaryItem& item) {
    // The SharedPtr takes over the clone, so the selection does not depend on how long the
    // caller's line lives.
    m_items.push_back(SharedPtr<SpecialPageSummaryItem>(item.CloneItem().release()));
}

void SelectedSpecialPageItems::Empty() {
    m_items.clear();
    m_uCursor = 0;
}

const SpecialPageSummaryItem& SelectedSpecialPageItems::GetFirstSelectedItem() const {
    if (m_items.empty()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_items.front();
}

const SpecialPageSummaryItem& SelectedSpecialPageItems::GetNextSelectedItem() const {
    // Past the last line the call throws and the cursor stays where it is; it does not start over.
    if (m_uCursor >= m_items.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_items[m_uCursor++];
}

bool SelectedSpecialPageItems::AreItemsOfOneType() const {
    if (m_items.empty()) return true;
    const SpecialPageSummaryItem& first = *m_items.front();
    for (const SharedPtr<SpecialPageSummaryItem>& item : m_items) {
        const SpecialPageSummaryItem& line = *item;
        // Compares the exact class, so a line of a class derived from the first one's counts as
        // different.
        if (typeid(line) != typeid(first)) return false;
    }
    return true;
}

CZString SelectedSpecialPageItems::GetPagesControlString() const {
    CZString text;
    CZString previous;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0 && !previous.IsEmpty()) text = text + CZString(u", ");
        previous = m_items[i]->GetPagesControlString();
        text = text + previous;
    }
    return text;
}
