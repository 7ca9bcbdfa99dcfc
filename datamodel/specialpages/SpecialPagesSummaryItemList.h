#pragma once
// SpecialPagesSummaryItemList: the summary lines of a job's special pages
// in page order (front cover, exceptions and inserts by page, back cover).
#include <memory>
#include <vector>
#include "datamodel/specialpages/SpecialPageSummaryItem.h"

class SpecialPagesServices;

class KQCORE_API SpecialPagesSummaryItemList {
public:
    using ItemList = std::vector<SharedPtr<SpecialPageSummaryItem>>;

    SpecialPagesSummaryItemList() = default;

    void AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem> item);
    // Clears, adds the lines of the parts asked for, sorts stably by page.
    void PopulateFromSpecialPages(const SpecialPagesServices& services, bool covers, bool exceptions, bool inserts);

    void ResetIndex() { m_uCursor = 0; }
    bool HasMoreItems() const { return m_uCursor < m_items.size(); }
    const SpecialPageSummaryItem& GetNextItem() const;
    SpecialPageSummaryItem& GetNextItem();
    unsigned GetSize() const { return static_cast<unsigned>(m_items.size()); }
    const ItemList& GetItemList() const { return m_items; }
    ItemList& GetItemList() { return m_items; }

    static bool LessPage(const SharedPtr<SpecialPageSummaryItem>& a, const SharedPtr<SpecialPageSummaryItem>& b);

private:
    ItemList m_items;
    mutable size_t m_uCursor = 0;
};
