/*
 * Holds a first and a last page and keeps from <= to by sending every change, the constructor's
 * included, through SetRange, which checks before it stores anything.
 */
#include "datamodel/specialpages/PageRange.h"
#include "utilities/ground/ThrowSupport.h"

PageRange::PageRange(unsigned from, unsigned to) { SetRange(from, to); }

void PageRange::SetRange(unsigned from, unsigned to) {
    if (to < from) ZLR_THROW(ExceptionFromGreaterThanToRange, u"the page range %u-%u ends before it begins", from, to);
    m_uFrom = from;
    m_uTo = to;
}

// Checked against the current end: on [3, 9] a SetFrom(12) throws, so moving to [12, 15] takes one
// SetRange call.
void PageRange::SetFrom(unsigned from) { SetRange(from, m_uTo); }

void PageRange::SetTo(unsigned to) { SetRange(m_uFrom, to); }

void PageRange::GetRange(unsigned& from, unsigned& to) const {
    from = m_uFrom;
    to = m_uTo;
}

CZString PageRange::GetRange() const {
    if (m_uFrom == m_uTo) return PageNumberText(m_uFrom);
    return PageNumberText(m_uFrom) + u"-" + PageNumberText(m_uTo);
}

CZString PageRange::PageNumberText(unsigned page) {
    WCHAR digits[16];
    WCHAR* at = digits + 15;
    *at = 0;
    // Fills the buffer from its end backwards, lowest digit first; testing after the first digit
    // gives "0" for page 0.
    do {
        *--at = static_cast<WCHAR>(u'0' + page % 10);
        page /= 10;
    } while (page != 0);
    return CZString(at);
}

// Both ends belong to the range: [3, 5] and [5, 8] overlap, [3, 5] and [6, 8] do not.
bool PageRange::Overlaps(const PageRange& other) const { return m_uFrom <= other.m_uTo && other.m_uFrom <= m_uTo; }

// Pages in a gap are taken in as well: [1, 2] with [8, 9] gives [1, 9].
PageRange PageRange::Combine(const PageRange& other) const {
    return PageRange(m_uFrom < other.m_uFrom ? m_uFrom : other.m_uFrom, m_uTo > other.m_uTo ? m_uTo : other.m_uTo);
}

bool PageRange::operator<(const PageRange& other) const {
    if (m_uFrom != other.m_uFrom) return m_uFrom < other.m_uFrom;
    return m_uTo < other.m_uTo;
}
