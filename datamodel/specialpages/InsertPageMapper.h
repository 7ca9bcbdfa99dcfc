#pragma once
// InsertPageMappingItem: one insert position (after which page, how many
// sheets, its entry in the definition's "zdrv-page-inserts-pages-col" and
// its order among the positions after the same page). InsertPageMapper:
// the index over all insert definitions, per page the positions after it
// in ascending order.
#include <list>
#include <map>
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SharedPtr.h"

class InsertItem;

class InsertPageMappingItem {
public:
    // order -1 asks the mapper to append the position after its page.
    InsertPageMappingItem(InsertItem& item, unsigned afterPage, unsigned quantity, unsigned settingsIndex, int order)
        : m_pItem(&item), m_uAfterPage(afterPage), m_uQuantity(quantity), m_uSettingsIndex(settingsIndex),
          m_iOrder(order) {}

    InsertItem& GetInsertItem() const { return *m_pItem; }
    unsigned GetAfterPage() const { return m_uAfterPage; }
    unsigned GetQuantity() const { return m_uQuantity; }
    unsigned GetSettingsIndex() const { return m_uSettingsIndex; }
    void SetSettingsIndex(unsigned index) { m_uSettingsIndex = index; }
    int GetOrder() const { return m_iOrder; }
    void SetOrder(int order) { m_iOrder = order; }

    // After page, quantity and order; the item is not compared.
    bool operator==(const InsertPageMappingItem& other) const;
    // By after page, then by order.
    bool operator<(const InsertPageMappingItem& other) const;
    CZString GetDumpDisplayString(bool verbose) const;

private:
    InsertItem* m_pItem;
    unsigned m_uAfterPage;
    unsigned m_uQuantity;
    unsigned m_uSettingsIndex;
    int m_iOrder;
};

class InsertPageMapper {
public:
    using Position = SharedPtr<InsertPageMappingItem>;
    using Positions = std::list<Position>;

    // The order the position got.
    int AddInsert(const Position& position);
    // The positions after it move up by one; each is written back.
    void DeleteInsert(const Position& position);
    // Exchange with the neighbour before (after) it; both are written back.
    // The first (last) position after its page stays where it is.
    void PromoteInsert(const Position& position);
    void DemoteInsert(const Position& position);
    // Gives the positions after page the orders of their places, writing
    // back those that change (a position added at a taken order pushes the
    // others back).
    void RenumberAfterPage(unsigned page);
    void DeleteAllInserts() { m_pages.clear(); }
    unsigned GetTotalInsertsAfterPage(unsigned page) const;
    const std::map<unsigned, Positions>& GetPages() const { return m_pages; }
    CZString GetDumpDisplayString(bool verbose) const;

private:
    void Exchange(const Position& position, bool towardsFront);

    std::map<unsigned, Positions> m_pages;
};
