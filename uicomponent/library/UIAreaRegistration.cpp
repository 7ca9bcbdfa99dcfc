// What each area of the library makes for the framework, registered into
// its tables (UIAreaTables) when the library loads.
#include <memory>
#include "uicomponent/handlers/SpecialPageEditRequest.h"
#include "uicomponent/framework/UIAreaTables.h"
#include "uicomponent/handlers/UIClearCoatHandler.h"
#include "uicomponent/handlers/UIColorAccessPinHandler.h"
#include "uicomponent/handlers/UIColorHandler.h"
#include "uicomponent/handlers/UIDelayHandler.h"
#include "uicomponent/handlers/UIExceptionsAndInsertsDataSource.h"
#include "uicomponent/handlers/UICoversDialog.h"
#include "uicomponent/handlers/UIExceptionsDialog.h"
#include "uicomponent/handlers/UIExceptionsPropertySheet.h"
#include "uicomponent/finishing/UIFinishingHandler.h"
#include "uicomponent/handlers/UIGreenFeaturesHandler.h"
#include "uicomponent/handlers/UIInsertsDialog.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/summaries/UIMRUHandler.h"
#include "uicomponent/color/UIMoreColorAdjustmentsHandler.h"
#include "uicomponent/paper/UIDataSourceHandlerSet.h"
#include "uicomponent/paper/UINamedPaperDialogs.h"
#include "uicomponent/color/UINaturalLanguageColorHandler.h"
#include "uicomponent/handlers/UIOffsetHandler.h"
#include "uicomponent/handlers/UISpecialFeatureHandler.h"
#include "uicomponent/molecules/UITreeViewMolecule.h"
#include "uicomponent/summaries/UIUsedBGFSettingsHandler.h"
#include "uicomponent/watermark/UIWatermarkListHandler.h"

namespace {

constexpr char kSpecialFeatureSource[] = "special-features";

// Instantiating the template gives a plain function whose address fits a sheetSources row. The
// product data is ignored, so that sources with and without it share one signature. The object
// comes from new and nothing here keeps it, so its lifetime is the receiver's concern.
template <class Source>
DataSource* MakeSource(ProductData&) {
    return new Source();
}

// The variant for sources whose constructor takes the product data, as the finishing and color
// rows need.
template <class Source>
DataSource* MakeSourceOfProduct(ProductData& productData) {
    return new Source(productData);
}

void AttachSpecialFeatures(DataSource* source, UIEventProcessor* eventProcessor) {
    // The cast is unchecked. It holds because the table pairs this function with the row that
    // makes a UISpecialFeatureHandler; on another row it would be undefined behaviour.
    static_cast<UISpecialFeatureHandler*>(source)->setEventProcessor(eventProcessor);
}

// For dialogs opened on an edit request. The untyped param must really point to a
// SpecialPageEditRequest, because nothing checks it here.
template <class Dialog>
UIPopupDialog* MakeEditRequestDialog(const _UIPopupDialogInitStruct& init, void* param) {
    return new Dialog(init, static_cast<SpecialPageEditRequest*>(param));
}

// The counterpart for dialogs that need no edit request: param is dropped, whatever the opener
// passed.
template <class Dialog>
UIPopupDialog* MakeDialog(const _UIPopupDialogInitStruct& init, void*) {
    return new Dialog(init);
}

// Unpacks the init record into the constructor's long argument list. As with the edit-request
// dialogs, init.param has to be a SpecialPageEditRequest.
UIPopupTabManager* MakeExceptionsSheet(const UIPopupSheetInit& init) {
    return new UIExceptionsPropertySheet(init.services, init.messageManager, init.instance, init.featureServices,
                                         init.stringGenerator, init.productData, init.eventProcessor, init.uiMode,
                                         init.features, static_cast<SpecialPageEditRequest*>(init.param));
}

// A per-object colour popup's item of "adjust-custom-color-col".
class ColorAdjustmentsScope : public UIPopupFeatureScope {
public:
    ColorAdjustmentsScope(DialogId id, FeatureServices& featureServices, ListOfFeaturesRef features)
        : m_handler(std::make_unique<UIMoreColorAdjustmentsHandler>(id, featureServices, features)) {}
    ListOfFeaturesRef getFeatureList() override { return m_handler->getFeatureList(); }
    void applyResult() override { m_handler->applyResult(); }

private:
    // Owned here, so the handler lives exactly as long as the scope, and the feature list and the
    // result come from the same object.
    std::unique_ptr<UIMoreColorAdjustmentsHandler> m_handler;
};

UIPopupFeatureScope* MakeColorAdjustmentsScope(DialogId id, FeatureServices& featureServices,
                                               ListOfFeaturesRef features) {
    return new ColorAdjustmentsScope(id, featureServices, features);
}

// Wraps a tree view window that already exists; the handle is passed on, not created here.
UIMolecule* MakeTreeViewMolecule(const _UIMoleculeInitStruct& init, HWND treeView) {
    return new UITreeViewMolecule(init, treeView);
}

}  // namespace

// Each assignment replaces a whole table, so a second call leaves the same rows. In sheetSources
// the number is the listed place: offset is made twelfth but listed second, and clear-coat is made
// last but listed fifth. The numbers 1 to 13 must stay unique. Dialog rows give a first and last
// id: 137 falls in 134 to 139 and makes a UIInsertsDialog with the edit request, while 50 to 50
// covers a single id.
void RegisterUIAreas(UIAreaTables& tables) {
    // Made in this order; the data model takes them in the order of listed.
    tables.sheetSources = {
        {"finishing", &MakeSourceOfProduct<UIFinishingHandler>, 1, nullptr},
        {"color-access-pin", &MakeSource<UIColorAccessPinHandler>, 3, nullptr},
        {"exceptions-and-inserts", &MakeSource<UIExceptionsAndInsertsDataSource>, 4, nullptr},
        {"color", &MakeSourceOfProduct<UIColorHandler>, 6, nullptr},
        {"delay", &MakeSource<UIDelayHandler>, 7, nullptr},
        {"mru", &MakeSource<UIMRUHandler>, 8, nullptr},
        {kSpecialFeatureSource, &MakeSource<UISpecialFeatureHandler>, 9, &AttachSpecialFeatures},
        {"used-bgf-settings", &MakeSource<UIUsedBGFSettingsHandler>, 10, nullptr},
        {"natural-language-color", &MakeSource<UINaturalLanguageColorHandler>, 11, nullptr},
        {"green-features", &MakeSource<UIGreenFeaturesHandler>, 12, nullptr},
        {"watermark-list", &MakeSource<UIWatermarkListHandler>, 13, nullptr},
        {"offset", &MakeSource<UIOffsetHandler>, 2, nullptr},
        {"clear-coat", &MakeSource<UIClearCoatHandler>, 5, nullptr},
    };
    // The inserts and exceptions dialogs, given the opener's edit request,
    // the covers dialogs of the Special Pages page and the named-paper
    // dialogs.
    tables.popupDialogs = {
        {128, 133, false, &MakeDialog<UICoversDialog>},
        {249, 250, false, &MakeDialog<UICoversDialog>},
        {134, 139, true, &MakeEditRequestDialog<UIInsertsDialog>},
        {140, 142, true, &MakeEditRequestDialog<UIExceptionsDialog>},
        {50, 50, false, &MakeDialog<UINamedPaperSummaryDialog>},
        {52, 54, false, &MakeDialog<UINamedPaperDialog>},
    };
    // The tabbed exceptions popups.
    tables.popupSheets = {{28, 30, &MakeExceptionsSheet}};
    // The button molecule asks the first and last of these hooks whether a popup is scoped and
    // whether its list is offered, and drops the button when it is not.
    tables.popupScope = {&UIMoreColorAdjustmentsHandler::HasCombination, &MakeColorAdjustmentsScope,
                         &UIMoreColorAdjustmentsHandler::IsOffered};
    tables.treeViewMolecule = &MakeTreeViewMolecule;
    tables.dataSourceHandlers = &MakeUIDataSourceHandlers;
}
