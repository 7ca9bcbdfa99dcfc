/*
 * Gathers summary lines from the special-page parts, sorts them by page and hands them out one at
 * a time through a cursor. Both GetNextItem overloads move the same mutable cursor, even on a
 * const list, so check HasMoreItems first and call ResetIndex before a second pass.
 */
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include <algorithm>
#include "datamodel/specialpages/Covers.h"
#include "datamodel/specialpages/ExceptionList.h"
#include "datamodel/specialpages/InsertList.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "utilities/ground/ThrowSupport.h"

void SpecialPagesSummaryItemList::AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem> item) {
    // A null item is dropped, since LessPage and GetNextItem dereference entries unchecked.
    if (item) m_items.push_back(SharedPtr<SpecialPageSummaryItem>(item.release()));
}

void SpecialPagesSummaryItemList::PopulateFromSpecialPages(const SpecialPagesServices& services, bool covers,
                                                           bool exceptions, bool inserts) {
    m_items.clear();
    m_uCursor = 0;
    if (covers) services.GetCovers().AddSummaryItemsToSummaryItemList(*this);
    if (exceptions) services.GetExceptions().AddSummaryItemsToSummaryItemList(*this);
    if (inserts) services.GetInserts().AddSummaryItemsToSummaryItemList(*this);
    // The stable sort keeps lines that compare equal in the order added: covers, exceptions,
    // inserts.
    std::stable_sort(m_items.begin(), m_items.end(), &LessPage);
}

const SpecialPageSummaryItem& SpecialPagesSummaryItemList::GetNextItem() const {
    if (m_uCursor >= m_items.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_items[m_uCursor++];
}

SpecialPageSummaryItem& SpecialPagesSummaryItemList::GetNextItem() {
    if (m_uCursor >= m_items.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_items[m_uCursor++];
}

bool SpecialPagesSummaryItemList::LessPage(const SharedPtr<SpecialPageSummaryItem>& a,
                                           const SharedPtr<SpecialPageSummaryItem>& b) {
    return a->LessThan(*b);
}
