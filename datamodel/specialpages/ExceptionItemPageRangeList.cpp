/*
 * Maintains a sorted list of page ranges in which adding merges whatever overlaps or touches and
 * removing cuts ranges apart. AddPageRange relies on the stored ranges being sorted and apart from
 * each other, so each change ends with a sort. The list also carries one cursor for iteration; a
 * change moves it to the end, and ResetIterator has to be called before reading again.
 */
#include "datamodel/specialpages/ExceptionItemPageRangeList.h"
#include "utilities/ground/ThrowSupport.h"

// An iterator belongs to its own list, so the cursor is not copied but set to the end of the new
// one.
ExceptionItemPageRangeList::ExceptionItemPageRangeList(const ExceptionItemPageRangeList& other)
    : m_ranges(other.m_ranges), m_cursor(m_ranges.end()) {}

ExceptionItemPageRangeList& ExceptionItemPageRangeList::operator=(const ExceptionItemPageRangeList& other) {
    if (this != &other) {
        m_ranges = other.m_ranges;
        m_cursor = m_ranges.end();
    }
    return *this;
}

ExceptionItemPageRangeList::ExceptionItemPageRangeList(const std::vector<PageRange>& ranges) { AddPageRanges(ranges); }

// Neighbours count as overlapping here: 1-3 and 4-6 match because 3 >= 4 - 1, while 1-3 and 5-6 do
// not.
bool ExceptionItemPageRangeList::OverlapForAdd(const PageRange& a, const PageRange& b) {
    return (b.GetFrom() >= a.GetFrom() && a.GetTo() >= b.GetFrom() - 1) ||
           (a.GetFrom() >= b.GetFrom() && b.GetTo() >= a.GetFrom() - 1);
}

// Stricter than OverlapForAdd: a page must be shared, so removing 4-6 leaves a stored 1-3 alone.
bool ExceptionItemPageRangeList::HaveValuesInCommon(const PageRange& a, const PageRange& b) {
    return (b.GetFrom() >= a.GetFrom() && a.GetTo() >= b.GetFrom()) ||
           (a.GetFrom() >= b.GetFrom() && b.GetTo() >= a.GetFrom());
}

// Grows from and to over each range it meets, then stores one merged range. Adding 4-9 to 1-3 and
// 8-12 first takes from = 1, then to = 12, and leaves 1-12.
void ExceptionItemPageRangeList::AddPageRange(const PageRange& range) {
    unsigned from = range.GetFrom();
    unsigned to = range.GetTo();
    for (std::list<PageRange>::iterator q = m_ranges.begin(); q != m_ranges.end();) {
        if (!OverlapForAdd(range, *q)) {
            ++q;
            continue;
        }
        if (from < q->GetFrom()) {
            if (to < q->GetTo()) {
                to = q->GetTo();
                m_ranges.erase(q);
                // The stored range reaches past the new one, so no later range can touch it and
                // the search can stop.
                break;
            }
            q = m_ranges.erase(q);
        } else {
            if (q->GetTo() >= to) return;  // already covered
            from = q->GetFrom();
            q = m_ranges.erase(q);
        }
    }
    m_ranges.push_back(PageRange(from, to));
    m_ranges.sort();
    m_cursor = m_ranges.end();
}

void ExceptionItemPageRangeList::AddPageRanges(const std::vector<PageRange>& ranges) {
    for (const PageRange& range : ranges) AddPageRange(range);
}

void ExceptionItemPageRangeList::AddPageRanges(const std::vector<RangeOfInteger>& ranges) {
    for (const RangeOfInteger& range : ranges) {
        // Checked before the cast, which would turn a negative page into a huge unsigned one.
        // Ranges ahead of the bad one have already been added when this throws.
        if (range.GetLowerBound() < 0 || range.GetUpperBound() < 0) {
            ZLR_THROW(ExceptionFromGreaterThanToRange, u"the page range %ld-%ld has a negative page",
                      static_cast<LONG>(range.GetLowerBound()), static_cast<LONG>(range.GetUpperBound()));
        }
        AddPageRange(PageRange(static_cast<unsigned>(range.GetLowerBound()), static_cast<unsigned>(range.GetUpperBound())));
    }
}

bool ExceptionItemPageRangeList::RemovePageRange(const PageRange& p) {
    bool removed = false;
    // The remainders wait here until the loop is done, so it does not visit them. Removing 4-6
    // from 1-10 leaves 1-3 and 7-10.
    std::vector<PageRange> pieces;
    for (std::list<PageRange>::iterator s = m_ranges.begin(); s != m_ranges.end();) {
        if (!HaveValuesInCommon(p, *s)) {
            ++s;
            continue;
        }
        if (s->GetFrom() < p.GetFrom()) {
            pieces.push_back(PageRange(s->GetFrom(), p.GetFrom() - 1));
            if (p.GetTo() < s->GetTo()) pieces.push_back(PageRange(p.GetTo() + 1, s->GetTo()));
        } else if (p.GetTo() < s->GetTo()) {
            pieces.push_back(PageRange(p.GetTo() + 1, s->GetTo()));
        }
        s = m_ranges.erase(s);
        removed = true;
    }
    m_ranges.insert(m_ranges.end(), pieces.begin(), pieces.end());
    m_ranges.sort();
    m_cursor = m_ranges.end();
    return removed;
}

bool ExceptionItemPageRangeList::RemovePages(const std::vector<PageRange>& ranges) {
    bool removed = false;
    // The call stands before the || on purpose; the other way round, the first success would skip
    // the remaining ranges.
    for (const PageRange& range : ranges) removed = RemovePageRange(range) || removed;
    return removed;
}

void ExceptionItemPageRangeList::ResetIterator() { m_cursor = m_ranges.begin(); }

bool ExceptionItemPageRangeList::HasMorePageRanges() const { return m_cursor != m_ranges.end(); }

PageRange ExceptionItemPageRangeList::GetNextPageRange() {
    // Also reached when ResetIterator was not called after a change, since the cursor then stands
    // at the end.
    if (m_cursor == m_ranges.end()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_cursor++;
}

std::vector<RangeOfInteger> ExceptionItemPageRangeList::GetRangesOfInteger() const {
    std::vector<RangeOfInteger> out;
    for (const PageRange& range : m_ranges)
        out.push_back(RangeOfInteger(static_cast<int>(range.GetFrom()), static_cast<int>(range.GetTo())));
    return out;
}

CZString ExceptionItemPageRangeList::GetDumpDisplayString(bool) const {
    CZString text(u"{ ");
    for (const PageRange& range : m_ranges) text = text + CZString(u"[") + range.GetRange() + CZString(u"], ");
    return text + CZString(u" }");
}
