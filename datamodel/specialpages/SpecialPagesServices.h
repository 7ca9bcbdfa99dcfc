#pragma once
// SpecialPagesServices: the one entry to the special pages of one settings
// instance (covers, page exceptions, inserts) for the user interface, the
// translators and the host before printing. Every changing operation runs in
// a frame: the parts' own subscriptions are cancelled, the settings are
// changed through the parts, and on every exit of the frame (an exception
// included) the subscriptions are restored and the queued notifications
// delivered once.
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/specialpages/PageRange.h"
#include "datamodel/specialpages/SpecialPageSummaryItem.h"

class CoverItem;
class Covers;
class ExceptionList;
class InsertList;
class SelectedSpecialPageItems;
class SpecialPageItem;
class SpecialPagesSummaryItemList;

class KQCORE_API SpecialPagesServices {
public:
    // The parts are made on first use.
    SpecialPagesServices(const FeatureRefComponents& components, Settings& settings);
    // Over the components' settings; the parts are made at once.
    explicit SpecialPagesServices(const FeatureRefComponents& components);
    SpecialPagesServices(const SpecialPagesServices&) = delete;
    SpecialPagesServices& operator=(const SpecialPagesServices&) = delete;
    ~SpecialPagesServices();

    // Made when needed; a list made here reads the settings at once.
    ExceptionList& GetExceptions() const;
    InsertList& GetInserts() const;
    Covers& GetCovers() const;
    ListOfFeaturesRef GetSpecialPageFeatureRef(const SpecialPageItem& item) const;
    ListOfFeaturesRef GetSpecialPageFeatureRef(const SpecialPageSummaryItem& item) const;
    // The path of the item's collection as the item keeps it, no reference made.
    static const FeatureIdWithContext& GetSpecialPagePath(const SpecialPageSummaryItem& item);
    // Rebuilds the lists that exist, then delivers.
    void ReinitializeFromSettings();
    Settings& GetSettings() const { return m_settings; }
    const FeatureRefComponents& GetFeatureRefComponents() const { return m_components; }

    void InitializeTempExceptionCollectionForAddOrEdit(const SelectedSpecialPageItems& selection);
    void InitializeTempInsertCollectionForAddOrEdit(const SelectedSpecialPageItems& selection);
    // ExceptionMaximumSpecialPageItemsExceeded once the change is made and
    // delivered, when the page ranges then exceed the maximum.
    void AddExceptions(const std::vector<PageRange>& ranges, unsigned maximum);
    void EditAndCreateExceptions(const SelectedSpecialPageItems& selection, const std::vector<PageRange>& ranges,
                                 unsigned maximum);
    // ExceptionMaximumSpecialPageItemsExceeded before anything changes, when
    // the positions plus the pages asked for exceed the maximum.
    void AddInserts(const std::vector<unsigned>& pages, unsigned maximum);
    void EditAndCreateInserts(const SelectedSpecialPageItems& selection, const std::vector<unsigned>& pages,
                              unsigned maximum);
    // Only for a selection of insert lines.
    void PromoteInserts(const SelectedSpecialPageItems& selection);
    void DemoteInserts(const SelectedSpecialPageItems& selection);
    bool AreSelectedInsertsPromotable(const SelectedSpecialPageItems& selection) const;
    bool AreSelectedInsertsDemotable(const SelectedSpecialPageItems& selection) const;
    void DeleteItems(const SelectedSpecialPageItems& selection);
    void DeleteCover(const CoverItem& cover);
    void DeleteAllItems();
    // Undoes the last transaction and rebuilds the lists; no delivery.
    void ProcessUndo();
    void AddExceptionFeaturesToExcludeFromUICopy(const Settings::ExcludedFeatures& features);
    void AddInsertFeaturesToExcludeFromUICopy(const Settings::ExcludedFeatures& features);

    // New services on settings, with list filled with the exception lines
    // (ORDER_EXCEPTION) or the insert lines (ORDER_INSERT), left as it was
    // for any other order. The lines refer into the returned services.
    static std::unique_ptr<const SpecialPagesServices> PopulateSummaryList(const FeatureRefComponents& components,
                                                                           Settings& settings,
                                                                           SpecialPageSummaryItem::OrderEnum order,
                                                                           SpecialPagesSummaryItemList& list);
    // Makes the special pages consistent for printing: a booklet loses its
    // back cover; pages that name no paper get the job's output size.
    void MakePrintInstructionAdjustments();
    // The duplicate merge on imported data, without delivery.
    void UpgradeExceptionsInSettingsAndDoNotNotify();
    void UpgradeInsertsInSettingsAndDoNotNotify();

private:
    class Frame;
    FeatureRefComponents ComponentsOnSettings() const;

    FeatureRefComponents m_components;
    Settings& m_settings;
    mutable std::unique_ptr<ExceptionList> m_exceptions;
    mutable std::unique_ptr<InsertList> m_inserts;
    mutable std::unique_ptr<Covers> m_covers;
};
