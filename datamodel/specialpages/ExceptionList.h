#pragma once
// ExceptionList: the page exceptions of "page-overrides" with the add, edit
// and delete operations of the special-pages services. Pages added with the
// attributes of an existing exception extend it and are taken from every
// other exception; emptied exceptions are deleted. The attributes come from
// "zdrv-ui-page-overrides-temp-col".
#include <vector>
#include "datamodel/specialpages/SpecialPageItemList.h"

class ExceptionItem;
class ExceptionSummaryItem;
class PageRange;
class SelectedSpecialPageItems;
class SpecialPagesSummaryItemList;

class KQCORE_API ExceptionList : public SpecialPageItemList {
public:
    ExceptionList(FeatureServices& services, Settings& settings);
    ~ExceptionList() override;

    Settings::ExcludedFeatures GetFeaturesToIgnoreWhenComparing() const override;
    FeatureId GetRootFeatureId() const override;
    const FeatureId* GetLocationFeatureIdPtr() const override;
    // An item without specified "pages" is left out (it stays in the settings).
    void CreateAndAddSpecialPageItemFromSettings(unsigned index) override;
    // ExceptionIndexOutOfBounds when target is not the position of an item.
    void AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(unsigned sourceIndex,
                                                                   unsigned targetPosition) override;

    void AddExceptions(const std::vector<PageRange>& ranges);
    void EditAndCreateExceptions(const SelectedSpecialPageItems& selection, const std::vector<PageRange>& ranges);
    // True when pages were removed.
    bool DeleteItems(const std::vector<const ExceptionSummaryItem*>& items);
    void DeleteAllItems();
    unsigned GetTotalPageRanges() const;
    void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const;
    // Features never copied from the temporary collection and ignored when
    // an exception is compared with it (appended).
    void AddFeaturesToExcludeFromUICopy(const Settings::ExcludedFeatures& features);
    static Settings::ExcludedFeatures GetExceptionFeaturesToIgnoreWhenComparing();

private:
    ExceptionItem& At(size_t position) const;
    ExceptionItem* FindException(const ExceptionSummaryItem& line) const;

    Settings::ExcludedFeatures m_excludedFromUICopy;
};
