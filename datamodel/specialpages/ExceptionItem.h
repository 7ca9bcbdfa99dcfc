#pragma once
// ExceptionItem: one page exception, an item of "page-overrides": the
// overriding attributes and its page ranges ("pages").
#include <vector>
#include "datamodel/specialpages/ExceptionItemPageRangeList.h"
#include "datamodel/specialpages/SpecialPageItem.h"
#include "utilities/ground/SharedPtr.h"

class SpecialPagesSummaryItemList;

class ExceptionItem : public SpecialPageItem {
public:
    // The context's feature must be "page-overrides"
    // (ExceptionInappropriateAttributeId); both read the item, raising
    // ExceptionFeatureNotFound when its "pages" is not specified.
    ExceptionItem(Settings& settings, const FeatureIdWithContext& context);
    ExceptionItem(Settings& settings, unsigned index);
    ExceptionItem(const ExceptionItem& other) = default;

    FeatureId GetRootFeatureId() const override;
    const FeatureId* GetLocationFeatureIdPtr() const override;
    void ReinitializeFromSettings() override;
    CZString GetDumpDisplayString(bool verbose) const override;

    // A new item at the end of "page-overrides": a copy of the collection at
    // source without the excluded features, with the given ranges as pages.
    static SharedPtr<ExceptionItem> CreateCopyButWithDifferentRanges(const FeatureIdWithContext& source,
                                                                     Settings& settings,
                                                                     const std::vector<PageRange>& ranges,
                                                                     const Settings::ExcludedFeatures& excluded);
    // Both write the ranges back; RemovePages writes only when pages went.
    void AddPageRanges(const std::vector<PageRange>& ranges);
    bool RemovePages(const std::vector<PageRange>& ranges);
    bool AreSettingsTheSameExceptFor(const FeatureIdWithContext& other,
                                     const Settings::ExcludedFeatures& excluded) const;
    // Empty unless the item's "pages" is specified and holds no negative page.
    static void GetPagesFromSettingsItem(const Settings& settings, unsigned index, std::vector<PageRange>& out);
    // Whether "page-overrides" item index has pages.
    static bool HasPages(const Settings& settings, unsigned index);
    void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const;

    unsigned GetNumberOfRanges() const { return m_ranges.GetNumberOfRanges(); }
    const ExceptionItemPageRangeList& GetPageRanges() const { return m_ranges; }

private:
    struct Unread {};
    ExceptionItem(Settings& settings, const FeatureIdWithContext& context, Unread);
    void WriteRanges();

    ExceptionItemPageRangeList m_ranges;
};
