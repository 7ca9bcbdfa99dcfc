#pragma once
// InsertItem: one insert definition, an item of "insert-sheet": the
// attributes of the sheets and their positions in
// "zdrv-page-inserts-pages-col" (after page, count, order after that page).
// Definitions of the older layout, with "insert-after-page-number" and
// "insert-count" directly in the item, are read as one position and written
// back in the current layout.
#include <list>
#include <vector>
#include "datamodel/specialpages/InsertPageMapper.h"
#include "datamodel/specialpages/SpecialPageItem.h"

class SelectedSpecialPageItems;
class SpecialPagesSummaryItemList;

class InsertItem : public SpecialPageItem {
public:
    using Position = InsertPageMapper::Position;

    // The context's feature must be "insert-sheet"
    // (ExceptionInappropriateAttributeId); both read the item.
    InsertItem(Settings& settings, const FeatureIdWithContext& context, InsertPageMapper& mapper);
    InsertItem(Settings& settings, unsigned index, InsertPageMapper& mapper);
    InsertItem(const InsertItem&) = delete;
    InsertItem& operator=(const InsertItem&) = delete;

    FeatureId GetRootFeatureId() const override;
    const FeatureId* GetLocationFeatureIdPtr() const override;
    // ExceptionFeatureNotFound for an item of the older layout without both
    // of its members.
    void ReinitializeFromSettings() override;
    CZString GetDumpDisplayString(bool verbose) const override;

    // A new definition at the end of "insert-sheet", copied from source
    // without the excluded features, placed at the pages (or the selected
    // lines' places).
    static SharedPtr<InsertItem> CreateCopyButWithDifferentPages(const FeatureIdWithContext& source, Settings& settings,
                                                                 const std::vector<unsigned>& pages, unsigned quantity,
                                                                 InsertPageMapper& mapper,
                                                                 const Settings::ExcludedFeatures& excluded);
    static SharedPtr<InsertItem> CreateCopyButWithDifferentPages(const FeatureIdWithContext& source, Settings& settings,
                                                                 const SelectedSpecialPageItems& selection,
                                                                 unsigned quantity, InsertPageMapper& mapper,
                                                                 const Settings::ExcludedFeatures& excluded);
    // Appended after each page's positions.
    void AddPages(const std::vector<unsigned>& pages, unsigned quantity);
    // At each selected insert line's page and place.
    void AddPages(const SelectedSpecialPageItems& selection, unsigned quantity);
    void DeletePageEntry(const Position& position);
    void PromoteInsert(const Position& position);
    void DemoteInsert(const Position& position);
    // Stores the position's order in its entry.
    void UpdatePageIndex(const Position& position);
    // Rewrites every entry when the item was modified.
    bool UpdatePagesInSettings();
    // Takes over the positions of "insert-sheet" item index.
    void AddLocationFeaturesForItemInSettings(unsigned index);
    bool AreSettingsTheSameExceptFor(const FeatureIdWithContext& other,
                                     const Settings::ExcludedFeatures& excluded) const;
    void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const;
    unsigned GetPageCount() const { return static_cast<unsigned>(m_positions.size()); }
    const std::list<Position>& GetPositions() const { return m_positions; }

    // The position features, and the defaults of a new position, which
    // belong to the default settings and no exported insert carries.
    static Settings::ExcludedFeatures GetPositionFeatures();
    static FeatureIdWithContext EntryPath(const FeatureIdWithContext& item, unsigned entry);

private:
    struct Unread {};
    InsertItem(Settings& settings, const FeatureIdWithContext& context, InsertPageMapper& mapper, Unread);
    template <class Places>
    static SharedPtr<InsertItem> CreateCopy(const FeatureIdWithContext& source, Settings& settings,
                                            const Places& places, unsigned quantity, InsertPageMapper& mapper,
                                            const Settings::ExcludedFeatures& excluded);
    void Place(unsigned afterPage, unsigned quantity, int order);
    void WriteEntry(const FeatureIdWithContext& item, unsigned entry, const InsertPageMappingItem& position);
    void WriteNewPosition(InsertPageMappingItem& position);

    InsertPageMapper& m_mapper;
    std::list<Position> m_positions;
};
