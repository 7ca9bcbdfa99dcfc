/*
 * Orders, compares, copies and describes the lines of the summary. Each kind compares lines of its
 * own kind by the data behind them and hands a line of another kind to the base class, which looks
 * at the starting page and then at the order number. Page numbers, ranges and texts are read from
 * the items on demand, so a line is usable only while its item exists.
 */
#include "datamodel/specialpages/SpecialPageSummaryItem.h"
#include "datamodel/specialpages/Covers.h"
#include "datamodel/specialpages/ExceptionItem.h"
#include "datamodel/specialpages/InsertItem.h"

SpecialPageSummaryItem::~SpecialPageSummaryItem() = default;

CZString SpecialPageSummaryItem::GetPagesControlString() const { return CZString(); }

CZString SpecialPageSummaryItem::GetDumpDisplayString(bool) const { return CZString(); }

bool SpecialPageSummaryItem::LessThan(const SpecialPageSummaryItem& other) const { return *this < other; }

// Front cover (0, 1), insert after page 0 (0, 3), exception from page 3 (3, 2), insert after page
// 3 (3, 3) and back cover (0xFFFFFFFF, 4) sort in just this sequence.
bool SpecialPageSummaryItem::operator<(const SpecialPageSummaryItem& other) const {
    if (GetStartingPage() != other.GetStartingPage()) return GetStartingPage() < other.GetStartingPage();
    return static_cast<int>(GetSamePageOrderEnum()) < static_cast<int>(other.GetSamePageOrderEnum());
}

// ---- covers

unsigned CoverSummaryItem::GetStartingPage() const {
    // The largest unsigned value puts the back cover behind all real pages; as a signed number it
    // would be -1 and come first.
    return m_cover.GetWhichCover() == CoverItem::FRONT_COVER ? 0u : 0xFFFFFFFFu;
}

SpecialPageSummaryItem::OrderEnum CoverSummaryItem::GetSamePageOrderEnum() const {
    return m_cover.GetWhichCover() == CoverItem::FRONT_COVER ? ORDER_FRONT_COVER : ORDER_BACK_COVER;
}

const SpecialPageItem& CoverSummaryItem::GetSpecialPageItem() const { return m_cover; }

// The copy refers to the same CoverItem, so cloning does not extend the life of the cover.
std::unique_ptr<SpecialPageSummaryItem> CoverSummaryItem::CloneItem() const {
    return std::unique_ptr<SpecialPageSummaryItem>(new CoverSummaryItem(m_cover));
}

bool CoverSummaryItem::IsEqual(const SpecialPageSummaryItem& other) const {
    // The pointer form of dynamic_cast gives null for another kind, which makes lines of different
    // kinds unequal instead of throwing.
    const CoverSummaryItem* cover = dynamic_cast<const CoverSummaryItem*>(&other);
    return cover && m_cover == cover->m_cover;
}

bool CoverSummaryItem::LessThan(const SpecialPageSummaryItem& other) const {
    const CoverSummaryItem* cover = dynamic_cast<const CoverSummaryItem*>(&other);
    // The class name is needed here: a plain LessThan(other) would call this override again
    // without end.
    if (!cover) return SpecialPageSummaryItem::LessThan(other);
    // True only for front against back. Two front covers are not less in either direction, as
    // sorting requires of equivalent lines.
    return m_cover.GetWhichCover() == CoverItem::FRONT_COVER && cover->m_cover.GetWhichCover() == CoverItem::BACK_COVER;
}

CZString CoverSummaryItem::GetDumpDisplayString(bool verbose) const {
    CZString text;
    // The strings behind c_str() are temporaries that live until the end of this statement, so
    // they must not be stored in pointers beforehand.
    text.Format(u"CoverItem - '%s' for %s", CoverItem::GetDisplayName(m_cover.GetWhichCover()).c_str(),
                m_cover.GetDumpDisplayString(verbose).c_str());
    return text;
}

bool CoverSummaryItem::IsAnInstanceOf(const SpecialPageSummaryItem& item) {
    return dynamic_cast<const CoverSummaryItem*>(&item) != nullptr;
}

// ---- exceptions

const SpecialPageItem& ExceptionSummaryItem::GetSpecialPageItem() const { return m_exception; }

// The range is copied into the new line, while the exception item is shared by reference.
std::unique_ptr<SpecialPageSummaryItem> ExceptionSummaryItem::CloneItem() const {
    return std::unique_ptr<SpecialPageSummaryItem>(new ExceptionSummaryItem(m_exception, m_range));
}

// Compares the range alone, in line with LessThan; which exception the range belongs to plays no
// part.
bool ExceptionSummaryItem::IsEqual(const SpecialPageSummaryItem& other) const {
    const ExceptionSummaryItem* exception = dynamic_cast<const ExceptionSummaryItem*>(&other);
    return exception && m_range == exception->m_range;
}

bool ExceptionSummaryItem::LessThan(const SpecialPageSummaryItem& other) const {
    const ExceptionSummaryItem* exception = dynamic_cast<const ExceptionSummaryItem*>(&other);
    if (!exception) return SpecialPageSummaryItem::LessThan(other);
    return m_range < exception->m_range;
}

CZString ExceptionSummaryItem::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"ExceptionSummaryItem - Page(s) %s for %s", m_range.GetRange().c_str(),
                m_exception.GetDumpDisplayString(verbose).c_str());
    return text;
}

bool ExceptionSummaryItem::IsAnInstanceOf(const SpecialPageSummaryItem& item) {
    return dynamic_cast<const ExceptionSummaryItem*>(&item) != nullptr;
}

// ---- inserts

unsigned InsertSummaryItem::GetStartingPage() const { return m_position->GetAfterPage(); }

const SpecialPageItem& InsertSummaryItem::GetSpecialPageItem() const { return m_position->GetInsertItem(); }

CZString InsertSummaryItem::GetPagesControlString() const {
    const unsigned page = m_position->GetAfterPage();
    return page != 0 ? PageRange::PageNumberText(page) : CZString();
}

// Both lines share one position object through the SharedPtr, so a change to it shows in both.
std::unique_ptr<SpecialPageSummaryItem> InsertSummaryItem::CloneItem() const {
    return std::unique_ptr<SpecialPageSummaryItem>(new InsertSummaryItem(m_position));
}

bool InsertSummaryItem::IsEqual(const SpecialPageSummaryItem& other) const {
    const InsertSummaryItem* insert = dynamic_cast<const InsertSummaryItem*>(&other);
    return insert && *m_position == *insert->m_position;
}

// Two inserts after the same page would tie in the base order, so the position's own operator<
// decides between them.
bool InsertSummaryItem::LessThan(const SpecialPageSummaryItem& other) const {
    const InsertSummaryItem* insert = dynamic_cast<const InsertSummaryItem*>(&other);
    if (!insert) return SpecialPageSummaryItem::LessThan(other);
    return *m_position < *insert->m_position;
}

CZString InsertSummaryItem::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"InsertItem - %s for %s", m_position->GetDumpDisplayString(verbose).c_str(),
                m_position->GetInsertItem().GetDumpDisplayString(verbose).c_str());
    return text;
}

unsigned InsertSummaryItem::GetQuantity() const { return m_position->GetQuantity(); }

unsigned InsertSummaryItem::GetAfterPage() const { return m_position->GetAfterPage(); }

// Gives write access to the insert item even through a const line, because constness does not
// reach through the shared pointer.
InsertItem& InsertSummaryItem::GetInsertItem() const { return m_position->GetInsertItem(); }

bool InsertSummaryItem::IsAnInstanceOf(const SpecialPageSummaryItem& item) {
    return dynamic_cast<const InsertSummaryItem*>(&item) != nullptr;
}
