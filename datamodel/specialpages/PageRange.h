#pragma once
// PageRange: a closed range of page numbers (from <= to), the value in which
// page exceptions are edited and shown. Stored in the settings as a
// RangeOfInteger item of "pages".
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class KQCORE_API PageRange {
public:
    // ExceptionFromGreaterThanToRange when to < from.
    PageRange(unsigned from, unsigned to);
    PageRange(const PageRange&) = default;
    PageRange& operator=(const PageRange&) = default;

    // Each raises ExceptionFromGreaterThanToRange when the result would end
    // before it starts; the range then keeps its values.
    void SetRange(unsigned from, unsigned to);
    void SetFrom(unsigned from);
    void SetTo(unsigned to);

    void GetRange(unsigned& from, unsigned& to) const;
    // "7" for [7, 7], "3-9" for [3, 9].
    CZString GetRange() const;
    // The page number in decimal digits.
    static CZString PageNumberText(unsigned page);
    unsigned GetFrom() const { return m_uFrom; }
    unsigned GetTo() const { return m_uTo; }

    bool Overlaps(const PageRange& other) const;
    // From the smaller first page to the larger last page.
    PageRange Combine(const PageRange& other) const;

    bool operator<(const PageRange& other) const;
    bool operator==(const PageRange& other) const { return m_uFrom == other.m_uFrom && m_uTo == other.m_uTo; }
    bool operator!=(const PageRange& other) const { return !(*this == other); }

private:
    unsigned m_uFrom = 0;
    unsigned m_uTo = 0;
};
