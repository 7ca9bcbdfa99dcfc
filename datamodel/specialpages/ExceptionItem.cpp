/*
 * Holds one page exception whose attributes live in the settings and whose pages are mirrored in
 * m_ranges. Reading fills the range list from the settings; each later change goes through the
 * list, which merges or splits the ranges, and is then written back by WriteRanges. The processing
 * status records what happened, so an item that lost all its pages is marked for deletion and not
 * removed here.
 */
#include "datamodel/specialpages/ExceptionItem.h"
#include <algorithm>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/specialpages/SpecialPageSummaryItem.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds;
using namespace DataModelIds::SpecialPageIds;

namespace {

FeatureIdWithContext ItemContext(unsigned index) { return SpecialPageItem::ListItemContext(kPageOverrides, index); }

// The ranges of "pages" at path; false when it is not specified or holds a
// negative page (what an item given no pages reads as).
bool ReadPages(const Settings& settings, const FeatureIdWithContext& path, std::vector<RangeOfInteger>& ranges) {
    if (settings.GetListOfRangesOfIntegerValue(path, ranges) != 1) return false;
    return std::none_of(ranges.begin(), ranges.end(), [](const RangeOfInteger& range) {
        return range.GetLowerBound() < 0 || range.GetUpperBound() < 0;
    });
}

}  // namespace

ExceptionItem::ExceptionItem(Settings& settings, const FeatureIdWithContext& context)
    : SpecialPageItem(settings, CheckedContext(context, kPageOverrides)) {
    // A virtual call in a constructor runs this class's own version. If it throws, no item comes
    // into being.
    ReinitializeFromSettings();
}

ExceptionItem::ExceptionItem(Settings& settings, unsigned index) : SpecialPageItem(settings, ItemContext(index)) {
    ReinitializeFromSettings();
}

// Leaves m_ranges empty. CreateCopyButWithDifferentRanges needs this because it copies without the
// pages, which the reading constructors require.
ExceptionItem::ExceptionItem(Settings& settings, const FeatureIdWithContext& context, Unread)
    : SpecialPageItem(settings, context) {}

FeatureId ExceptionItem::GetRootFeatureId() const { return FeatureId(kPageOverrides); }

const FeatureId* ExceptionItem::GetLocationFeatureIdPtr() const {
    // Each thread has its own object, so the returned pointer must not be kept beyond the life of
    // the calling thread.
    static thread_local const FeatureId pages(kPages);
    return &pages;
}

void ExceptionItem::ReinitializeFromSettings() {
    std::vector<RangeOfInteger> ranges;
    if (!ReadPages(GetSettings(), MemberPath(kPages), ranges)) ZLR_THROW_EMPTY(ExceptionFeatureNotFound);
    // The ranges are gathered in a separate list first, so a failure on the way leaves m_ranges as
    // it was. Adding also merges them: stored ranges 1-3 and 4-6 are held as 1-6.
    ExceptionItemPageRangeList read;
    read.AddPageRanges(ranges);
    m_ranges = read;
    SetProcessingStatus(UNCHANGED);
}

CZString ExceptionItem::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"ExceptionItem - Page Range(s) %s for %s", m_ranges.GetDumpDisplayString(verbose).c_str(),
                SpecialPageItem::GetDumpDisplayString(verbose).c_str());
    return text;
}

void ExceptionItem::WriteRanges() {
    const FeatureIdWithContext pages = MemberPath(kPages);
    // The stored list is cleared before writing, so ranges that were merged or removed do not
    // depend on being overwritten.
    GetSettings().DeleteAllListOfValuesItems(pages);
    GetSettings().SetListOfRangesOfInteger(pages, m_ranges.GetRangesOfInteger());
}

SharedPtr<ExceptionItem> ExceptionItem::CreateCopyButWithDifferentRanges(const FeatureIdWithContext& source,
                                                                         Settings& settings,
                                                                         const std::vector<PageRange>& ranges,
                                                                         const Settings::ExcludedFeatures& excluded) {
    // Indexes start at 0, so the count is the first free one: with three items the copy becomes
    // item 3.
    const unsigned index = settings.GetNumberOfListOfValuesItems(FeatureIdWithContext(FeatureId(kPageOverrides)));
    const FeatureIdWithContext context = ItemContext(index);
    Settings::ExcludedFeatures leftOut = excluded;
    // The source's pages are left out because the new item gets its own from the ranges argument.
    leftOut.push_back(SharedPtr<FeatureId>(new FeatureId(kPages)));
    CopyCollectionLeavingOut(settings, source, context, leftOut, false);
    // The copy takes the source's specified state; a source left unspecified
    // (the temporary collection after an add) would make an exception that
    // is never read back, its pages lost from the list.
    settings.SetIsSpecified(context, true);
    SharedPtr<ExceptionItem> item(new ExceptionItem(settings, context, Unread()));
    item->m_ranges.AddPageRanges(ranges);
    item->WriteRanges();
    return item;
}

// The status becomes MODIFIED even when the item already covered all the given pages.
void ExceptionItem::AddPageRanges(const std::vector<PageRange>& ranges) {
    m_ranges.AddPageRanges(ranges);
    WriteRanges();
    SetProcessingStatus(MODIFIED);
}

bool ExceptionItem::RemovePages(const std::vector<PageRange>& ranges) {
    if (!m_ranges.RemovePages(ranges)) return false;
    WriteRanges();
    // Removing the last page writes an empty list and sets TO_BE_DELETED; the collection itself is
    // still in the settings afterwards.
    SetProcessingStatus(m_ranges.GetNumberOfRanges() == 0 ? TO_BE_DELETED : MODIFIED);
    return true;
}

bool ExceptionItem::AreSettingsTheSameExceptFor(const FeatureIdWithContext& other,
                                                const Settings::ExcludedFeatures& excluded) const {
    Settings::ExcludedFeatures ignored = excluded;
    // Pages are ignored in addition to the caller's exclusions, so two exceptions that differ only
    // in their pages compare as the same.
    ignored.push_back(SharedPtr<FeatureId>(new FeatureId(kPages)));
    return GetSettings().AreValuesTheSameExceptFor(GetFeatureIdWithContext(), other, ignored);
}

void ExceptionItem::GetPagesFromSettingsItem(const Settings& settings, unsigned index, std::vector<PageRange>& out) {
    // Cleared before the read, so an item without usable pages yields an empty result and not the
    // caller's old contents.
    out.clear();
    std::vector<RangeOfInteger> ranges;
    if (!ReadPages(settings, FeatureIdWithContext(ItemContext(index), FeatureId(kPages)), ranges)) return;
    for (const RangeOfInteger& range : ranges)
        out.push_back(PageRange(static_cast<unsigned>(range.GetLowerBound()), static_cast<unsigned>(range.GetUpperBound())));
}

bool ExceptionItem::HasPages(const Settings& settings, unsigned index) {
    std::vector<RangeOfInteger> ranges;
    return ReadPages(settings, FeatureIdWithContext(ItemContext(index), FeatureId(kPages)), ranges);
}

void ExceptionItem::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const {
    // Each separate range gets its own summary entry: an exception on pages 1-3 and 7-9 adds two.
    for (const PageRange& range : m_ranges.GetRanges())
        list.AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem>(new ExceptionSummaryItem(*this, range)));
}
