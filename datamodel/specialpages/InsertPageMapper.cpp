/*
 * Keeps the insert positions of each page as a list in ascending order, and adjusts both the
 * orders and the list when a position is added, deleted or exchanged with a neighbour. Deleting,
 * exchanging and renumbering pass each position they give a new order to its InsertItem through
 * UpdatePageIndex. AddInsert makes no such call: it sets the order in the object and returns it.
 * After an add at a taken order, RenumberAfterPage brings orders and places together again.
 */
#include "datamodel/specialpages/InsertPageMapper.h"
#include <iterator>
#include "datamodel/specialpages/InsertItem.h"

bool InsertPageMappingItem::operator==(const InsertPageMappingItem& other) const {
    return m_uAfterPage == other.m_uAfterPage && m_uQuantity == other.m_uQuantity && m_iOrder == other.m_iOrder;
}

// The quantity plays no part here although operator== compares it, so two positions that differ
// only in quantity are neither equal nor one less than the other.
bool InsertPageMappingItem::operator<(const InsertPageMappingItem& other) const {
    if (m_uAfterPage != other.m_uAfterPage) return m_uAfterPage < other.m_uAfterPage;
    return m_iOrder < other.m_iOrder;
}

CZString InsertPageMappingItem::GetDumpDisplayString(bool) const {
    CZString text;
    text.Format(u"After page %ld, Order = %d, Settings Index = %d, Quantity = %d, for InsertItem with index %d",
                static_cast<long>(m_uAfterPage), m_iOrder, static_cast<int>(m_uSettingsIndex),
                static_cast<int>(m_uQuantity), static_cast<int>(m_pItem->GetIndexInSettings()));
    return text;
}

int InsertPageMapper::AddInsert(const Position& position) {
    std::map<unsigned, Positions>::iterator page = m_pages.find(position->GetAfterPage());
    if (page == m_pages.end()) {
        // On a page without an entry an explicit order is kept as given; only -1 becomes 0.
        if (position->GetOrder() == -1) position->SetOrder(0);
        m_pages[position->GetAfterPage()].push_back(position);
        return position->GetOrder();
    }
    Positions& list = page->second;
    if (position->GetOrder() == -1) {
        // With the orders 0, 1, 2 present, the list size gives the appended position order 3.
        position->SetOrder(static_cast<int>(list.size()));
        list.push_back(position);
        return position->GetOrder();
    }
    // Stops at the first order that is not below the new one, so the newcomer goes in front of the
    // holder of a taken order: a new 1 added to 0, 1, 2 leaves 0, 1 (new), 1, 2, which
    // RenumberAfterPage turns into 0, 1, 2, 3.
    Positions::iterator before = list.begin();
    while (before != list.end() && (*before)->GetOrder() < position->GetOrder()) ++before;
    list.insert(before, position);
    return position->GetOrder();
}

namespace {

// The same object first; otherwise the first equal one.
InsertPageMapper::Positions::iterator Find(InsertPageMapper::Positions& list, const InsertPageMapper::Position& m) {
    // Identity goes first because positions of different InsertItems can compare equal.
    for (InsertPageMapper::Positions::iterator it = list.begin(); it != list.end(); ++it)
        if (it->Get() == m.Get()) return it;
    for (InsertPageMapper::Positions::iterator it = list.begin(); it != list.end(); ++it)
        if (**it == *m) return it;
    return list.end();
}

}  // namespace

void InsertPageMapper::DeleteInsert(const Position& position) {
    std::map<unsigned, Positions>::iterator page = m_pages.find(position->GetAfterPage());
    if (page == m_pages.end()) return;
    Positions& list = page->second;
    const Positions::iterator found = Find(list, position);
    if (found == list.end()) return;
    // The successor inherits the place of the deleted position: deleting the second of 0, 1, 2, 3
    // turns the orders 2 and 3 into 1 and 2. The loop starts from found, so it has to run before
    // the erase invalidates that iterator.
    int place = static_cast<int>(std::distance(list.begin(), found));
    for (Positions::iterator it = std::next(found); it != list.end(); ++it, ++place) {
        (*it)->SetOrder(place);
        (*it)->GetInsertItem().UpdatePageIndex(*it);
    }
    // The page keeps its map entry even when its list becomes empty; its total is then 0.
    list.erase(found);
}

void InsertPageMapper::Exchange(const Position& position, bool towardsFront) {
    std::map<unsigned, Positions>::iterator page = m_pages.find(position->GetAfterPage());
    if (page == m_pages.end()) return;
    Positions& list = page->second;
    const Positions::iterator found = Find(list, position);
    if (found == list.end()) return;
    // No place before the first or after the last position.
    if (towardsFront ? found == list.begin() : std::next(found) == list.end()) return;
    const Positions::iterator other = towardsFront ? std::prev(found) : std::next(found);
    const int order = (*found)->GetOrder();
    (*found)->SetOrder((*other)->GetOrder());
    (*other)->SetOrder(order);
    // The objects must change places along with their orders, or the list would no longer ascend.
    // The iterators keep their places, so afterwards *found is the former neighbour.
    std::iter_swap(found, other);
    (*found)->GetInsertItem().UpdatePageIndex(*found);
    (*other)->GetInsertItem().UpdatePageIndex(*other);
}

void InsertPageMapper::RenumberAfterPage(unsigned page) {
    std::map<unsigned, Positions>::iterator found = m_pages.find(page);
    if (found == m_pages.end()) return;
    int place = 0;
    for (const Position& position : found->second) {
        if (position->GetOrder() != place) {
            position->SetOrder(place);
            position->GetInsertItem().UpdatePageIndex(position);
        }
        ++place;
    }
}

void InsertPageMapper::PromoteInsert(const Position& position) { Exchange(position, true); }

void InsertPageMapper::DemoteInsert(const Position& position) { Exchange(position, false); }

// Counts positions, not sheets: one position with quantity 5 adds 1.
unsigned InsertPageMapper::GetTotalInsertsAfterPage(unsigned page) const {
    std::map<unsigned, Positions>::const_iterator found = m_pages.find(page);
    return found == m_pages.end() ? 0 : static_cast<unsigned>(found->second.size());
}

CZString InsertPageMapper::GetDumpDisplayString(bool verbose) const {
    CZString text(u"InsertPageMapper contents:\n");
    for (const std::pair<const unsigned, Positions>& page : m_pages) {
        CZString line;
        line.Format(u"\tAfter Page %ld:\n", static_cast<long>(page.first));
        text = text + line;
        for (const Position& position : page.second) {
            line.Format(u"\t\t%s\n", position->GetDumpDisplayString(verbose).c_str());
            text = text + line;
        }
    }
    return text;
}
