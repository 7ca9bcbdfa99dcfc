#include "uicomponent/handlers/UIInsertsDialog.h"

#include <cstdint>
#include "uicomponent/handlers/SpecialPageEditRequest.h"
#include "uicomponent/handlers/UIExceptionsDialogValidator.h"
#include "uicomponent/handlers/UIPagesParser.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/specialpages/InsertList.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinCursor.h"
#include "datamodel/ground/FeatureIds.h"

namespace {

constexpr unsigned kInsertsFirstPage = 0, kInsertsLastPage = 99999;
constexpr UINT kInsertsAtStartText = 10076;  // the keyword of the insert option "before the first page"

FeatureIdWithContext InsertsTopLevel(int feature) {
    return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
}

}  // namespace

UIInsertsDialog::UIInsertsDialog(const _UIPopupDialogInitStruct& init, SpecialPageEditRequest* request)
    : UIPopupDialog(init), m_request(request) {}

UIInsertsDialog::~UIInsertsDialog() = default;

bool UIInsertsDialog::CollectInsertPages(HWND owner, const CZString& text, bool sameType, bool atStart,
                                         unsigned minimum, unsigned maximum, std::vector<unsigned>& pages) {
    std::vector<unsigned> collected;
    if (!sameType || atStart) collected.push_back(0);
    if (sameType && atStart) {
        pages = std::move(collected);
        return true;
    }
    std::vector<PageRange> ranges;
    if (!UIExceptionsDialogValidator::ParseShowingWarnings(
            owner, maximum, [&] { UIPagesParser::getPageRanges(text, minimum, maximum, false, ranges); })) {
        return false;
    }
    // Counted before any number is listed: a wide range under a large bound
    // would otherwise list billions of pages only to be refused.
    uint64_t count = collected.size();
    for (const PageRange& range : ranges) {
        count += static_cast<uint64_t>(range.GetTo()) - range.GetFrom() + 1;
        if (count > kMaximumSpecialPageItems) {
            UIExceptionsDialogValidator::ShowLimitWarning(owner);
            return false;
        }
    }
    collected.reserve(static_cast<size_t>(count));
    for (const PageRange& range : ranges) {
        for (unsigned page = range.GetFrom();; ++page) {
            collected.push_back(page);
            if (page == range.GetTo()) break;
        }
    }
    pages = std::move(collected);
    return true;
}

bool UIInsertsDialog::onOK() {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    for (UIMolecule* molecule : m_molecules) molecule->commitPendingInput();
    ListOfFeaturesRef job = m_featureServices->GetFeatures();
    bool sameType = false;
    job.GetBooleanFeature(InsertsTopLevel(FeatureIds::kZdrvPrivUiSpecialPagesAreInsertsSameType)).GetValue(sameType);
    const ValueId option =
        job.GetOptionFeature(InsertsTopLevel(FeatureIds::kZdrvPrivUiSpecialPagesInsertOptions)).GetValue();
    const bool atStart = option.GetValueEnum() != DataModelIds::VALUE_ANY &&
                         option.GetValueName().Compare(TextResourceLoader::LoadStringW(kInsertsAtStartText)) == 0;
    unsigned minimum = kInsertsFirstPage, maximum = kInsertsLastPage;
    const std::unique_ptr<const RangeCapability> range =
        m_features.GetIntegerFeature(FeatureId(FeatureIds::kInsertAfterPageNumber)).GetRangeCapabilities();
    UIExceptionsDialogValidator::DeclaredPageBounds(range.get(), minimum, maximum);
    CZString text;
    job.GetStringFeature(InsertsTopLevel(FeatureIds::kZdrvPrivUiInsertsRangeString)).GetValue(text);
    std::vector<unsigned> pages;
    if (!CollectInsertPages(m_dialog, text, sameType, atStart, minimum, maximum, pages)) {
        transaction->Close(false);
        return false;
    }
    SpecialPagesServices& services = SpecialPagesOf(*m_featureServices);
    const std::vector<size_t> selected = SelectedLinePositions(*m_featureServices, m_request);
    bool exceeded = false;
    {
        MouseCursor wait(IDC_WAIT, nullptr);
        try {
            if (m_request != nullptr && m_request->editSelected && m_request->selectedItems != nullptr) {
                services.EditAndCreateInserts(*m_request->selectedItems, pages, kMaximumSpecialPageItems);
            } else {
                services.AddInserts(pages, kMaximumSpecialPageItems);
            }
        } catch (const ExceptionMaximumSpecialPageItemsExceeded&) {
            exceeded = true;
        }
    }
    if (exceeded || services.GetInserts().GetTotalInserts() > kMaximumSpecialPageItems) {
        UIExceptionsDialogValidator::ShowLimitWarning(m_dialog);
        transaction->Close(false);
        ReloadSpecialPagesAfterUndo(*m_featureServices, m_request, selected);
        return false;
    }
    if (m_changed) UIMoleculeContainer::notifyUserChange();
    transaction->Close(true);
    return true;
}
