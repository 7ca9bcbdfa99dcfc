#pragma once
// SelectedNamedPaperItems: the stocks the user interface selected, in the
// order of selection. The items are not owned; they become invalid when the
// list that owns them deletes or rebuilds them.
#include <cstddef>
#include <vector>
#include "datamodel/ground/KqCoreApi.h"

class NamedPaperItem;

class KQCORE_API SelectedNamedPaperItems {
public:
    SelectedNamedPaperItems();
    // Copies and assignments start the iteration at the first entry.
    SelectedNamedPaperItems(const SelectedNamedPaperItems& other);
    SelectedNamedPaperItems& operator=(const SelectedNamedPaperItems& other);
    ~SelectedNamedPaperItems();

    void AddSelectedItem(NamedPaperItem* item);
    // Removes the first entry of that pointer; the iteration goes on with
    // the entry after it.
    void DeselectItem(const NamedPaperItem* item);
    bool IsSelected(const NamedPaperItem* item) const;
    bool AreAnySelected() const { return !m_items.empty(); }
    unsigned long GetNumberSelected() const { return static_cast<unsigned long>(m_items.size()); }
    void Empty();

    void ResetIndex() const { m_cursor = 0; }
    bool HasMoreSelectedItems() const { return m_cursor < m_items.size(); }
    // Must not be called at the end.
    NamedPaperItem& GetNextSelectedItem() { return *m_items[m_cursor++]; }
    const NamedPaperItem& GetNextSelectedItem() const { return *m_items[m_cursor++]; }
    // Must not be called on an empty selection.
    NamedPaperItem* GetFirstSelectedItem() { return m_items.front(); }
    const NamedPaperItem* GetFirstSelectedItem() const { return m_items.front(); }
    const std::vector<NamedPaperItem*>& GetItems() const { return m_items; }

private:
    std::vector<NamedPaperItem*> m_items;
    mutable size_t m_cursor = 0;
};
