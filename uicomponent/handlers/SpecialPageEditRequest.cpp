/*
 * Carries a selection of special-page lines across an undone change by remembering positions
 * instead of items. One function records where the selected lines stand; the other rereads the
 * services and selects the lines at those positions again. Both must fill their list with the same
 * flags, or a position would mean another line.
 */
#include "uicomponent/handlers/SpecialPageEditRequest.h"

#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include "utilities/ground/ThrowSupport.h"

SpecialPagesServices& SpecialPagesOf(FeatureServices& features) {
    auto* model = dynamic_cast<DataModelFeatureServices*>(&features);
    if (model == nullptr) ZLR_THROW(ExceptionUnsupportedFeatureRequest, u"this data model has no special pages");
    return model->GetSpecialPagesServices();
}

std::vector<size_t> SelectedLinePositions(FeatureServices& features, const SpecialPageEditRequest* request) {
    std::vector<size_t> positions;
    // The tests run in this order so that a null request or selection is never followed.
    if (request == nullptr || request->selectedItems == nullptr || !request->selectedItems->AreItemsSelected())
        return positions;
    SpecialPagesSummaryItemList lines;
    lines.PopulateFromSpecialPages(SpecialPagesOf(features), true, true, true);
    for (const SharedPtr<SpecialPageSummaryItem>& selected : request->selectedItems->GetItems()) {
        for (size_t at = 0; at < lines.GetItemList().size(); ++at) {
            if (lines.GetItemList()[at]->IsEqual(*selected)) {
                positions.push_back(at);
                // Only the first equal line counts, and a selected item without an equal line adds
                // no position.
                break;
            }
        }
    }
    return positions;
}

void ReloadSpecialPagesAfterUndo(FeatureServices& features, SpecialPageEditRequest* request,
                                 const std::vector<size_t>& positions) noexcept {
    try {
        SpecialPagesServices& services = SpecialPagesOf(features);
        // The services must reread first, since the lines below are built from them.
        services.ReinitializeFromSettings();
        if (request == nullptr || request->selectedItems == nullptr || positions.empty()) return;
        // The settings are as they were before the change, and so are the
        // lines read from them.
        SpecialPagesSummaryItemList lines;
        lines.PopulateFromSpecialPages(services, true, true, true);
        SelectedSpecialPageItems again;
        for (size_t at : positions) {
            // Positions beyond the new list are skipped. The selection is built aside, so a
            // failure while building leaves the request's own one as it was.
            if (at < lines.GetItemList().size()) again.AddSelectedItem(*lines.GetItemList()[at]);
        }
        *request->selectedItems = again;
    } catch (...) {
        // Leaving by a failure already, or the lists are as good as they get.
    }
}
