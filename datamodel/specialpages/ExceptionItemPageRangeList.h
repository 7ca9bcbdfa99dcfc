#pragma once
// ExceptionItemPageRangeList: the page ranges of one page exception, kept
// sorted by (from, to), with no two ranges sharing or touching pages, so
// that adding and removing pages are set operations on page numbers.
#include <list>
#include <vector>
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/specialpages/PageRange.h"

class ExceptionItemPageRangeList {
public:
    ExceptionItemPageRangeList() = default;
    ExceptionItemPageRangeList(const ExceptionItemPageRangeList& other);
    ExceptionItemPageRangeList& operator=(const ExceptionItemPageRangeList& other);
    explicit ExceptionItemPageRangeList(const std::vector<PageRange>& ranges);

    // Merges with every range it overlaps or touches; a range already
    // covered changes nothing.
    void AddPageRange(const PageRange& range);
    void AddPageRanges(const std::vector<PageRange>& ranges);
    // Lower bound as from, upper as to; ExceptionFromGreaterThanToRange for
    // a range that ends before it starts or below page 0.
    void AddPageRanges(const std::vector<RangeOfInteger>& ranges);
    // True when at least one page was removed.
    bool RemovePageRange(const PageRange& range);
    bool RemovePages(const std::vector<PageRange>& ranges);

    void ResetIterator();
    bool HasMorePageRanges() const;
    PageRange GetNextPageRange();

    unsigned GetNumberOfRanges() const { return static_cast<unsigned>(m_ranges.size()); }
    const std::list<PageRange>& GetRanges() const { return m_ranges; }
    std::vector<RangeOfInteger> GetRangesOfInteger() const;
    // "{ [1-3], [7],  }".
    CZString GetDumpDisplayString(bool verbose) const;

    // Whether b touches or overlaps a (unsigned: a range from page 0 never
    // touches one before it).
    static bool OverlapForAdd(const PageRange& a, const PageRange& b);
    // Whether a and b share a page.
    static bool HaveValuesInCommon(const PageRange& a, const PageRange& b);

private:
    std::list<PageRange> m_ranges;
    std::list<PageRange>::const_iterator m_cursor = m_ranges.end();
};
