#pragma once
// UIPagesParser: the page text a user types for page exceptions and inserts
// ("1-3, 7, 10-": numbers and ranges separated by commas or blanks) turned,
// in one pass of a small state machine, into page ranges in text order or
// into the single page numbers they cover, each checked against the
// caller's bounds. A failure throws ExceptionPagesFormat (a character that
// is not a digit, blank, comma or dash; a misplaced dash; a missing range
// end; nothing at all), ExceptionPageNumberTooLarge (above maximum, tested
// first), ExceptionPageNumberTooSmall (below minimum) or
// ExceptionFromGreaterThanToRange ("5-3"), the parser's own three with an
// empty message, and leaves the caller's vector as it was. A plain value
// class; any thread.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/specialpages/PageRange.h"
#include "utilities/ground/CZString.h"

class UIPagesParser {
public:
    // openEndAllowed: "5-" means 5 to maximum.
    UIPagesParser(const CZString& text, unsigned minimum, unsigned maximum, bool openEndAllowed);

    // On success the vector holds the ranges in text order.
    void parsePages(std::vector<PageRange>& ranges) const;
    // On success the vector holds, range by range in text order, every page
    // of each range ascending; duplicates and overlaps stay ("2-4,3" gives
    // 2, 3, 4, 3). The caller bounds how many that can be.
    void parsePageNumbers(std::vector<unsigned>& pages) const;

    static void getPageRanges(const CZString& text, unsigned minimum, unsigned maximum, bool openEndAllowed,
                              std::vector<PageRange>& ranges);
    static void getPageNumbers(const CZString& text, unsigned minimum, unsigned maximum, bool openEndAllowed,
                               std::vector<unsigned>& pages);

private:
    // Commits the pending range (nothing while first is empty) and empties
    // first and second.
    void processCurrentNumbers(CZString& first, CZString& second, std::vector<PageRange>& list) const;

    CZString m_text;
    unsigned m_minimum;
    unsigned m_maximum;
    bool m_openEndAllowed;
};
