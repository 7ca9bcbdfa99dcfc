#include "datamodel/specialpages/PageRange.h"
#include "utilities/debuggingandexceptions/ThrowSupport.h"

PageRange::PageRange(unsigned from, unsigned to) { SetRange(from, to); }

void PageRange::SetRange(unsigned from, unsigned to) {
    if (to < from) ZLR_THROW(ExceptionFromGreaterThanToRange, u"the page range %u-%u ends before it begins", from, to);
    m_uFrom = from;
    m_uTo = to;
}

void PageRange::SetFrom(unsigned from) { SetRange(from, m_uTo); }

void PageRange::SetTo(unsigned to) { SetRange(m_uFrom, to); }

void PageRange::GetRange(unsigned& from, unsigned& to) const {
    from = m_uFrom;
    to = m_uTo;
}

CZString PageRange::GetRange() const {
    CZString text;
    if (m_uFrom == m_uTo)
        text.Format(u"%lu", static_cast<unsigned long>(m_uFrom));
    else
        text.Format(u"%lu-%lu", static_cast<unsigned long>(m_uFrom), static_cast<unsigned long>(m_uTo));
    return text;
}

bool PageRange::Overlaps(const PageRange& other) const { return m_uFrom <= other.m_uTo && other.m_uFrom <= m_uTo; }

PageRange PageRange::Combine(const PageRange& other) const {
    return PageRange(m_uFrom < other.m_uFrom ? m_uFrom : other.m_uFrom, m_uTo > other.m_uTo ? m_uTo : other.m_uTo);
}

bool PageRange::operator<(const PageRange& other) const {
    if (m_uFrom != other.m_uFrom) return m_uFrom < other.m_uFrom;
    return m_uTo < other.m_uTo;
}
