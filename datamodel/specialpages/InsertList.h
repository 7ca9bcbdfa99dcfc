#pragma once
// InsertList: the insert definitions of "insert-sheet" with the add, edit,
// promote, demote and delete operations of the special-pages services, and
// the page mapper over all their positions. The attributes come from
// "zdrv-ui-insert-sheet-temp-col", whose "insert-count" is the quantity.
#include <list>
#include <vector>
#include "datamodel/specialpages/InsertPageMapper.h"
#include "datamodel/specialpages/SpecialPageItemList.h"

class InsertItem;
class SelectedSpecialPageItems;
class SpecialPagesSummaryItemList;

class KQCORE_API InsertList : public SpecialPageItemList {
public:
    using Position = InsertPageMapper::Position;

    InsertList(FeatureServices& services, Settings& settings);
    ~InsertList() override;

    Settings::ExcludedFeatures GetFeaturesToIgnoreWhenComparing() const override;
    FeatureId GetRootFeatureId() const override;
    const FeatureId* GetLocationFeatureIdPtr() const override;
    // ExceptionFeatureNotFound from reading the item leaves the rebuild.
    void CreateAndAddSpecialPageItemFromSettings(unsigned index) override;
    void AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(unsigned sourceIndex,
                                                                   unsigned targetPosition) override;
    // Drops the items and empties the mapper.
    void RemoveAllListItems() override;

    void AddInserts(const std::vector<unsigned>& pages);
    // pages holds at least one page.
    void EditAndCreateInserts(const SelectedSpecialPageItems& selection, const std::vector<unsigned>& pages);
    // The first (last) position after its page is left where it is.
    void PromoteInserts(const SelectedSpecialPageItems& selection);
    void DemoteInserts(const SelectedSpecialPageItems& selection);
    // True when anything was selected.
    bool DeleteItems(const SelectedSpecialPageItems& selection);
    void DeleteAllItems();
    bool AreSelectedInsertsPromotable(const SelectedSpecialPageItems& selection) const;
    bool AreSelectedInsertsDemotable(const SelectedSpecialPageItems& selection) const;
    unsigned GetTotalInserts() const;
    // The selected positions in ascending order.
    void GenerateSortedMappingItemList(const SelectedSpecialPageItems& selection, std::list<Position>& out) const;
    void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const;
    void AddFeaturesToExcludeFromUICopy(const Settings::ExcludedFeatures& features);
    static Settings::ExcludedFeatures GetInsertFeaturesToIgnoreWhenComparing();
    const InsertPageMapper& GetMapper() const { return m_mapper; }

private:
    InsertItem& At(size_t position) const;
    void AddInserts(const std::vector<unsigned>& pages, const SelectedSpecialPageItems* selection, bool rebuild);
    unsigned TemporaryQuantity() const;
    // What a definition takes from the temporary collection leaves out: the
    // features excluded from UI copy and the defaults of a new position.
    Settings::ExcludedFeatures LeftOutOfTheTemporaryCollection() const;
    // Whether every selected line is an insert after one page, each passing test.
    template <class Test>
    bool AllAfterOnePage(const SelectedSpecialPageItems& selection, Test test) const;

    InsertPageMapper m_mapper;
    Settings::ExcludedFeatures m_excludedFromUICopy;
};
