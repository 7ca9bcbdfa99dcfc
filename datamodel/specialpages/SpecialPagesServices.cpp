#include "datamodel/specialpages/SpecialPagesServices.h"
#include <algorithm>
#include <exception>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/specialpages/Covers.h"
#include "datamodel/specialpages/ExceptionList.h"
#include "datamodel/specialpages/InsertItem.h"
#include "datamodel/specialpages/InsertList.h"
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds;
using namespace DataModelIds::SpecialPageIds;

namespace {

FeatureIdWithContext Job(std::initializer_list<tagFeatureEnum> features) {
    FeatureIdWithContext path;
    for (tagFeatureEnum feature : features) path.PushFeature(FeatureId(feature));
    return path;
}

}  // namespace

// Cancels the subscriptions of the parts that exist; on every exit restores
// those of all parts that exist then and, unless told otherwise, delivers
// the queued notifications.
class SpecialPagesServices::Frame {
public:
    explicit Frame(const SpecialPagesServices& services)
        : m_services(services), m_uncaught(std::uncaught_exceptions()) {
        if (m_services.m_exceptions) m_services.m_exceptions->UnregisterForChangeNotifications();
        if (m_services.m_inserts) m_services.m_inserts->UnregisterForChangeNotifications();
        if (m_services.m_covers) m_services.m_covers->UnregisterForChangeNotifications();
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame() noexcept(false) {
        if (m_services.m_exceptions) m_services.m_exceptions->RegisterForChangeNotifications();
        if (m_services.m_inserts) m_services.m_inserts->RegisterForChangeNotifications();
        if (m_services.m_covers) m_services.m_covers->RegisterForChangeNotifications();
        if (!m_bDeliver) return;
        if (std::uncaught_exceptions() > m_uncaught) {
            try {
                m_services.m_components.GetDataModelFeatureServices().NotifyObservers();
            } catch (...) {
                // Leaving by an exception already.
            }
            return;
        }
        m_services.m_components.GetDataModelFeatureServices().NotifyObservers();
    }
    void SetDeliver(bool deliver) { m_bDeliver = deliver; }

private:
    const SpecialPagesServices& m_services;
    int m_uncaught;
    bool m_bDeliver = true;
};

SpecialPagesServices::SpecialPagesServices(const FeatureRefComponents& components, Settings& settings)
    : m_components(components), m_settings(settings) {}

SpecialPagesServices::SpecialPagesServices(const FeatureRefComponents& components)
    : m_components(components), m_settings(components.GetSettings()) {
    GetExceptions();
    GetInserts();
    GetCovers();
}

SpecialPagesServices::~SpecialPagesServices() {
    m_covers.reset();
    m_inserts.reset();
    m_exceptions.reset();
}

FeatureRefComponents SpecialPagesServices::ComponentsOnSettings() const {
    return FeatureRefComponents(m_components.GetDataModelFeatureServices(), m_settings,
                                m_components.GetFeaturePolicies(), m_components.GetCapabilitiesManager(),
                                m_components.GetDefaultSettings());
}

ExceptionList& SpecialPagesServices::GetExceptions() const {
    if (!m_exceptions) {
        m_exceptions.reset(new ExceptionList(m_components.GetDataModelFeatureServices(), m_settings));
        m_exceptions->ReinitializeFromSettings();
    }
    return *m_exceptions;
}

InsertList& SpecialPagesServices::GetInserts() const {
    if (!m_inserts) {
        m_inserts.reset(new InsertList(m_components.GetDataModelFeatureServices(), m_settings));
        m_inserts->ReinitializeFromSettings();
    }
    return *m_inserts;
}

Covers& SpecialPagesServices::GetCovers() const {
    if (!m_covers) m_covers.reset(new Covers(m_components.GetDataModelFeatureServices(), m_settings));
    return *m_covers;
}

ListOfFeaturesRef SpecialPagesServices::GetSpecialPageFeatureRef(const SpecialPageItem& item) const {
    return ListOfFeaturesRef(ComponentsOnSettings(), item.GetFeatureIdWithContext());
}

ListOfFeaturesRef SpecialPagesServices::GetSpecialPageFeatureRef(const SpecialPageSummaryItem& item) const {
    return GetSpecialPageFeatureRef(item.GetSpecialPageItem());
}

const FeatureIdWithContext& SpecialPagesServices::GetSpecialPagePath(const SpecialPageSummaryItem& item) {
    return item.GetSpecialPageItem().GetFeatureIdWithContext();
}

void SpecialPagesServices::ReinitializeFromSettings() {
    if (m_exceptions) m_exceptions->ReinitializeFromSettings();
    if (m_inserts) m_inserts->ReinitializeFromSettings();
    m_components.GetDataModelFeatureServices().NotifyObservers();
}

void SpecialPagesServices::InitializeTempExceptionCollectionForAddOrEdit(const SelectedSpecialPageItems& selection) {
    GetExceptions();
    Frame frame(*this);
    const FeatureIdWithContext temp = Job({kExceptionTempCol});
    bool first = true;
    for (const SharedPtr<SpecialPageSummaryItem>& line : selection.GetItems()) {
        if (!ExceptionSummaryItem::IsAnInstanceOf(*line)) continue;
        const FeatureIdWithContext& exception = line->GetSpecialPageItem().GetFeatureIdWithContext();
        if (first)
            m_settings.CopyValueToSettingId(exception, temp);
        else
            m_settings.CopyValueIntersectingWithCapabilities(exception, temp);
        first = false;
    }
    if (first) ListOfFeaturesRef(ComponentsOnSettings(), temp).RestoreToDefaultValue();
    m_settings.SetIsSpecified(temp, true);
}

void SpecialPagesServices::InitializeTempInsertCollectionForAddOrEdit(const SelectedSpecialPageItems& selection) {
    GetInserts();
    Frame frame(*this);
    const FeatureIdWithContext temp = Job({kInsertTempCol});
    bool first = true;
    for (const SharedPtr<SpecialPageSummaryItem>& line : selection.GetItems()) {
        const InsertSummaryItem* insert = dynamic_cast<const InsertSummaryItem*>(line.Get());
        if (!insert) continue;
        const FeatureIdWithContext& definition = insert->GetInsertItem().GetFeatureIdWithContext();
        if (first) {
            SpecialPageItem::CopyCollectionLeavingOut(m_settings, definition, temp,
                                                      SpecialPageItem::Features({kInsertPagesCol}), false);
            m_settings.SetIntegerValue(Job({kInsertTempCol, kInsertCount}), static_cast<int>(insert->GetQuantity()));
        } else {
            m_settings.CopyValueIntersectingWithCapabilities(definition, temp);
        }
        first = false;
    }
    if (first) ListOfFeaturesRef(ComponentsOnSettings(), temp).RestoreToDefaultValue();
    m_settings.SetIsSpecified(temp, true);
}

void SpecialPagesServices::AddExceptions(const std::vector<PageRange>& ranges, unsigned maximum) {
    ExceptionList& exceptions = GetExceptions();
    {
        Frame frame(*this);
        exceptions.AddExceptions(ranges);
        m_settings.SetIsSpecified(Job({kExceptionTempCol}), false);
    }
    if (exceptions.GetTotalPageRanges() > maximum) {
        ZLR_THROW(ExceptionMaximumSpecialPageItemsExceeded,
                  u"%u page ranges of exception pages, more than the %u allowed",
                  exceptions.GetTotalPageRanges(), maximum);
    }
}

void SpecialPagesServices::EditAndCreateExceptions(const SelectedSpecialPageItems& selection,
                                                   const std::vector<PageRange>& ranges, unsigned maximum) {
    ExceptionList& exceptions = GetExceptions();
    {
        Frame frame(*this);
        exceptions.EditAndCreateExceptions(selection, ranges);
        m_settings.SetIsSpecified(Job({kExceptionTempCol}), false);
    }
    if (exceptions.GetTotalPageRanges() > maximum) {
        ZLR_THROW(ExceptionMaximumSpecialPageItemsExceeded,
                  u"%u page ranges of exception pages, more than the %u allowed",
                  exceptions.GetTotalPageRanges(), maximum);
    }
}

void SpecialPagesServices::AddInserts(const std::vector<unsigned>& pages, unsigned maximum) {
    InsertList& inserts = GetInserts();
    if (inserts.GetTotalInserts() + pages.size() > maximum) {
        ZLR_THROW(ExceptionMaximumSpecialPageItemsExceeded, u"%u inserts, more than the %u allowed",
                  static_cast<unsigned>(inserts.GetTotalInserts() + pages.size()), maximum);
    }
    Frame frame(*this);
    inserts.AddInserts(pages);
    m_settings.SetIsSpecified(Job({kInsertTempCol}), false);
}

void SpecialPagesServices::EditAndCreateInserts(const SelectedSpecialPageItems& selection,
                                                const std::vector<unsigned>& pages, unsigned maximum) {
    InsertList& inserts = GetInserts();
    if (inserts.GetTotalInserts() + pages.size() > maximum) {
        ZLR_THROW(ExceptionMaximumSpecialPageItemsExceeded, u"%u inserts, more than the %u allowed",
                  static_cast<unsigned>(inserts.GetTotalInserts() + pages.size()), maximum);
    }
    Frame frame(*this);
    inserts.EditAndCreateInserts(selection, pages);
    m_settings.SetIsSpecified(Job({kInsertTempCol}), false);
}

namespace {

bool IsInsertSelection(const SelectedSpecialPageItems& selection) {
    return selection.AreItemsSelected() && selection.AreItemsOfOneType() &&
           selection.GetFirstSelectedItem().GetSamePageOrderEnum() == SpecialPageSummaryItem::ORDER_INSERT;
}

}  // namespace

void SpecialPagesServices::PromoteInserts(const SelectedSpecialPageItems& selection) {
    if (!IsInsertSelection(selection)) return;
    InsertList& inserts = GetInserts();
    Frame frame(*this);
    inserts.PromoteInserts(selection);
}

void SpecialPagesServices::DemoteInserts(const SelectedSpecialPageItems& selection) {
    if (!IsInsertSelection(selection)) return;
    InsertList& inserts = GetInserts();
    Frame frame(*this);
    inserts.DemoteInserts(selection);
}

bool SpecialPagesServices::AreSelectedInsertsPromotable(const SelectedSpecialPageItems& selection) const {
    return IsInsertSelection(selection) && GetInserts().AreSelectedInsertsPromotable(selection);
}

bool SpecialPagesServices::AreSelectedInsertsDemotable(const SelectedSpecialPageItems& selection) const {
    return IsInsertSelection(selection) && GetInserts().AreSelectedInsertsDemotable(selection);
}

void SpecialPagesServices::DeleteItems(const SelectedSpecialPageItems& selection) {
    std::vector<const ExceptionSummaryItem*> exceptionLines;
    SelectedSpecialPageItems insertLines;
    std::vector<const CoverSummaryItem*> coverLines;
    for (const SharedPtr<SpecialPageSummaryItem>& line : selection.GetItems()) {
        if (const ExceptionSummaryItem* exception = dynamic_cast<const ExceptionSummaryItem*>(line.Get()))
            exceptionLines.push_back(exception);
        else if (InsertSummaryItem::IsAnInstanceOf(*line))
            insertLines.AddSelectedItem(*line);
        else if (const CoverSummaryItem* cover = dynamic_cast<const CoverSummaryItem*>(line.Get()))
            coverLines.push_back(cover);
    }
    if (!exceptionLines.empty()) GetExceptions();
    if (insertLines.AreItemsSelected()) GetInserts();
    if (!coverLines.empty()) GetCovers();
    Frame frame(*this);
    bool deleted = false;
    frame.SetDeliver(false);
    if (!exceptionLines.empty()) deleted = GetExceptions().DeleteItems(exceptionLines) || deleted;
    if (insertLines.AreItemsSelected()) deleted = GetInserts().DeleteItems(insertLines) || deleted;
    if (!coverLines.empty()) deleted = GetCovers().DeleteItems(coverLines) || deleted;
    frame.SetDeliver(deleted);
}

void SpecialPagesServices::DeleteCover(const CoverItem& cover) {
    Covers& covers = GetCovers();
    Frame frame(*this);
    covers.DeleteItem(cover);
}

void SpecialPagesServices::DeleteAllItems() {
    ExceptionList& exceptions = GetExceptions();
    InsertList& inserts = GetInserts();
    Covers& covers = GetCovers();
    Frame frame(*this);
    exceptions.DeleteAllItems();
    inserts.DeleteAllItems();
    covers.DeleteAllItems();
}

void SpecialPagesServices::ProcessUndo() {
    m_components.GetDataModelFeatureServices().UndoLastTransaction();
    GetInserts().ReinitializeFromSettings();
    GetExceptions().ReinitializeFromSettings();
}

void SpecialPagesServices::AddExceptionFeaturesToExcludeFromUICopy(const Settings::ExcludedFeatures& features) {
    GetExceptions().AddFeaturesToExcludeFromUICopy(features);
}

void SpecialPagesServices::AddInsertFeaturesToExcludeFromUICopy(const Settings::ExcludedFeatures& features) {
    GetInserts().AddFeaturesToExcludeFromUICopy(features);
}

std::unique_ptr<const SpecialPagesServices> SpecialPagesServices::PopulateSummaryList(
    const FeatureRefComponents& components, Settings& settings, SpecialPageSummaryItem::OrderEnum order,
    SpecialPagesSummaryItemList& list) {
    std::unique_ptr<const SpecialPagesServices> services(new SpecialPagesServices(components, settings));
    if (order == SpecialPageSummaryItem::ORDER_EXCEPTION)
        list.PopulateFromSpecialPages(*services, false, true, false);
    else if (order == SpecialPageSummaryItem::ORDER_INSERT)
        list.PopulateFromSpecialPages(*services, false, false, true);
    return services;
}

void SpecialPagesServices::MakePrintInstructionAdjustments() {
    bool booklet = false;
    std::vector<ValueId> finishings;
    if (m_settings.GetBooleanValue(Job({kBooklet}), booklet) != 1) booklet = false;
    if (!booklet && m_settings.GetListOfValuesAsVector(Job({kFinishings}), finishings) == 1)
        booklet = std::any_of(finishings.begin(), finishings.end(), [](const ValueId& value) {
            return value == ValueId(kFinishingsBooklet111) || value == ValueId(kFinishingsBooklet110);
        });
    Covers& covers = GetCovers();
    if (booklet && covers.IsAFrontCover(false) && covers.IsABackCover(false)) {
        Frame frame(*this);
        frame.SetDeliver(false);
        covers.DeleteItem(covers.GetBackCover());
    }

    ValueId sizeOption;
    Dimension width, height;
    const bool adjust = m_settings.GetOptionValue(Job({kEffectiveCol, kMediaCol, kMediaSizeOption}), sizeOption) == 1 &&
                        !(sizeOption == ValueId(kMixedSizes));
    const FeatureIdWithContext jobSize = Job({kMediaCol, kMediaSize});
    const bool printed = adjust && m_settings.IsSpecified(jobSize) &&
                         m_components.GetCapabilitiesManager().IsPrintedZpifCapable(jobSize);
    if (adjust && !printed) {
        m_settings.GetDimensionValue(Job({kEffectiveCol, kMediaCol, kMediaSize, kXDimension}), width);
        m_settings.GetDimensionValue(Job({kEffectiveCol, kMediaCol, kMediaSize, kYDimension}), height);
        ValueId fit, family;
        const bool autoScale = m_settings.IsSpecified(jobSize) &&
                               m_settings.GetOptionValue(Job({kFitForceToPage}), fit) == 1 && fit == ValueId(kAutoScale);
        const bool ostrel =
            m_settings.GetOptionValue(Job({kControllerFamily}), family) == 1 && family == ValueId(kOstrel);
        InsertList& inserts = GetInserts();
        ExceptionList* exceptions = autoScale ? &GetExceptions() : nullptr;
        Frame frame(*this);
        frame.SetDeliver(false);
        inserts.EnsurePaperSizeIsSpecified(width, height);
        if (exceptions) exceptions->EnsurePaperSizeIsSpecified(width, height);
        if (m_components.GetDataModelFeatureServices().IsFeatureSupported(
                Job({kCoverFront, kMediaCol, kMediaSize, kXDimension}), true) &&
            !ostrel)
            covers.EnsurePaperSizeIsSpecified(width, height, !autoScale);
    }
    m_components.GetDataModelFeatureServices().NotifyObservers();
}

void SpecialPagesServices::UpgradeExceptionsInSettingsAndDoNotNotify() {
    Frame frame(*this);
    frame.SetDeliver(false);
    m_exceptions.reset(new ExceptionList(m_components.GetDataModelFeatureServices(), m_settings));
    m_exceptions->UpgradeListDataInSettings();
    m_exceptions.reset();
}

void SpecialPagesServices::UpgradeInsertsInSettingsAndDoNotNotify() {
    Frame frame(*this);
    frame.SetDeliver(false);
    m_inserts.reset(new InsertList(m_components.GetDataModelFeatureServices(), m_settings));
    m_inserts->UpgradeListDataInSettings();
    m_inserts.reset();
}
