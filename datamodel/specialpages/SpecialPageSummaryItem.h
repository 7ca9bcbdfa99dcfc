/*
 * Gives covers, exceptions and inserts one interface, so that a mixed list can be sorted, cloned
 * and shown without asking for the kind. Sorting goes through the virtual LessThan; the operator
 * behind it is protected and serves as the common rule between kinds. The kinds differ in what
 * they hold: a cover line a reference, an exception line a reference and its own range, an insert
 * line a shared pointer.
 */
#pragma once
// SpecialPageSummaryItem: one line of the special-pages summary (a cover,
// one page range of an exception, one insert position), ordered as the
// pages of the job. Lines refer into the item objects of the lists, which
// every edit rebuilds: a summary is filled again after each operation.
#include <memory>
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/specialpages/InsertPageMapper.h"
#include "datamodel/specialpages/PageRange.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SharedPtr.h"

// Declarations are enough because only references to these types appear here; the source file,
// which calls their methods, includes the full headers.
class CoverItem;
class ExceptionItem;
class InsertItem;
class SpecialPageItem;

class KQCORE_API SpecialPageSummaryItem {
public:
    // The numbers are compared as integers when starting pages are equal, so their sequence is the
    // sort order: an exception from page 5 comes before an insert after page 5.
    enum OrderEnum : int { ORDER_FRONT_COVER = 1, ORDER_EXCEPTION = 2, ORDER_INSERT = 3, ORDER_BACK_COVER = 4 };

    virtual ~SpecialPageSummaryItem();
    virtual unsigned GetStartingPage() const = 0;
    virtual OrderEnum GetSamePageOrderEnum() const = 0;
    virtual const SpecialPageItem& GetSpecialPageItem() const = 0;
    // Empty unless overridden; cover lines keep this default, as they have no page number to show.
    virtual CZString GetPagesControlString() const;
    virtual std::unique_ptr<SpecialPageSummaryItem> CloneItem() const = 0;
    virtual bool IsEqual(const SpecialPageSummaryItem& other) const = 0;
    // An override has to pass lines of other kinds to this version, or a pair of mixed lines could
    // sort differently depending on which side is asked.
    virtual bool LessThan(const SpecialPageSummaryItem& other) const;
    virtual CZString GetDumpDisplayString(bool verbose) const;
    virtual void Dump(bool) const {}

protected:
    // By starting page (unsigned), then by order.
    bool operator<(const SpecialPageSummaryItem& other) const;
};

class KQCORE_API CoverSummaryItem : public SpecialPageSummaryItem {
public:
    // Keeps a reference, so the cover must outlive the line and must not be a temporary.
    explicit CoverSummaryItem(const CoverItem& cover) : m_cover(cover) {}
    // 0 for the front cover, all bits set for the back cover.
    unsigned GetStartingPage() const override;
    OrderEnum GetSamePageOrderEnum() const override;
    const SpecialPageItem& GetSpecialPageItem() const override;
    std::unique_ptr<SpecialPageSummaryItem> CloneItem() const override;
    bool IsEqual(const SpecialPageSummaryItem& other) const override;
    bool LessThan(const SpecialPageSummaryItem& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    const CoverItem& GetCoverItem() const { return m_cover; }
    static bool IsAnInstanceOf(const SpecialPageSummaryItem& item);

private:
    const CoverItem& m_cover;
};

class KQCORE_API ExceptionSummaryItem : public SpecialPageSummaryItem {
public:
    // The range is copied and may be built for the call; the exception is only referred to and
    // must outlive the line.
    ExceptionSummaryItem(const ExceptionItem& exception, const PageRange& range)
        : m_exception(exception), m_range(range) {}
    unsigned GetStartingPage() const override { return m_range.GetFrom(); }
    OrderEnum GetSamePageOrderEnum() const override { return ORDER_EXCEPTION; }
    const SpecialPageItem& GetSpecialPageItem() const override;
    CZString GetPagesControlString() const override { return m_range.GetRange(); }
    std::unique_ptr<SpecialPageSummaryItem> CloneItem() const override;
    bool IsEqual(const SpecialPageSummaryItem& other) const override;
    bool LessThan(const SpecialPageSummaryItem& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    const PageRange& GetPageRange() const { return m_range; }
    const ExceptionItem& GetExceptionItem() const { return m_exception; }
    static bool IsAnInstanceOf(const SpecialPageSummaryItem& item);

private:
    const ExceptionItem& m_exception;
    PageRange m_range;
};

class KQCORE_API InsertSummaryItem : public SpecialPageSummaryItem {
public:
    // The position must not be null, since the getters read through it without a check.
    explicit InsertSummaryItem(const SharedPtr<InsertPageMappingItem>& position) : m_position(position) {}
    unsigned GetStartingPage() const override;
    OrderEnum GetSamePageOrderEnum() const override { return ORDER_INSERT; }
    const SpecialPageItem& GetSpecialPageItem() const override;
    // The after-page number; empty for 0 (before page 1).
    CZString GetPagesControlString() const override;
    std::unique_ptr<SpecialPageSummaryItem> CloneItem() const override;
    bool IsEqual(const SpecialPageSummaryItem& other) const override;
    bool LessThan(const SpecialPageSummaryItem& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    unsigned GetQuantity() const;
    unsigned GetAfterPage() const;
    InsertItem& GetInsertItem() const;
    const SharedPtr<InsertPageMappingItem>& GetInsertPageMappingItem() const { return m_position; }
    static bool IsAnInstanceOf(const SpecialPageSummaryItem& item);

private:
    // Shared ownership keeps the position itself alive for as long as a line or its clone refers
    // to it.
    SharedPtr<InsertPageMappingItem> m_position;
};
