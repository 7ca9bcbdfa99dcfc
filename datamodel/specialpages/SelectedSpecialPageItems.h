#pragma once
// SelectedSpecialPageItems: clones of the summary lines the user selected,
// carried into the edit, delete, promote and demote operations.
#include <vector>
#include "datamodel/specialpages/SpecialPageSummaryItem.h"

class KQCORE_API SelectedSpecialPageItems {
public:
    SelectedSpecialPageItems() = default;
    // Share the clones; the cursor starts again.
    SelectedSpecialPageItems(const SelectedSpecialPageItems& other) : m_items(other.m_items) {}
    SelectedSpecialPageItems& operator=(const SelectedSpecialPageItems& other);

    void AddSelectedItem(const SpecialPageSummaryItem& item);
    void Empty();

    // ExceptionIndexOutOfBounds when nothing is selected.
    const SpecialPageSummaryItem& GetFirstSelectedItem() const;
    void ResetIndex() const { m_uCursor = 0; }
    bool HasMoreSelectedItems() const { return m_uCursor < m_items.size(); }
    const SpecialPageSummaryItem& GetNextSelectedItem() const;
    unsigned GetNumberOfSelectedItems() const { return static_cast<unsigned>(m_items.size()); }
    bool AreItemsSelected() const { return !m_items.empty(); }
    const std::vector<SharedPtr<SpecialPageSummaryItem>>& GetItems() const { return m_items; }

    // True for none or one line, else when all lines are of the first one's class.
    bool AreItemsOfOneType() const;
    // The pages texts joined by ", ", empty texts leaving no separator.
    CZString GetPagesControlString() const;

private:
    std::vector<SharedPtr<SpecialPageSummaryItem>> m_items;
    mutable size_t m_uCursor = 0;
};
