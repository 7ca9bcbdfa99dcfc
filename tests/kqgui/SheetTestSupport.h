#pragma once
// The UI manager's sheets as tests play them: the printer-properties
// plug-in of the print system's common sheet, which initialises the manager
// there, and the manager's own sheet run as a host runs it.
#include <memory>
#include <string>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/debuggingandexceptions/Exceptions.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinPropSheet.h"

namespace kqguitest {

// What the plug-in initialises: its lParamInit.
struct CommonSheetRun {
    UIManager* manager;
    FeatureServices* features;
    ProductStringLoader* strings;
};

// The plug-in of CommonPropertySheetUIW: the sheet titled "Printer
// Properties", the manager's pages added on PROPSHEETUI_REASON_INIT (-1
// when it raises).
inline LONG CommonSheetPlugIn(PPROPSHEETUI_INFO info, LPARAM lParam) {
    auto* run = reinterpret_cast<CommonSheetRun*>(info->lParamInit);
    if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER) {
        reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam)->pTitle = const_cast<LPWSTR>(u"Printer Properties");
        return 1;
    }
    if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
    try {
        run->manager->initializeForCPSUI(info->hComPropSheet, info->pfnComPropSheet, *run->features, *run->strings,
                                         nullptr);
    } catch (const ZelorException&) {
        return -1;
    }
    return 1;
}

// The manager's own sheet as a host shows it: inside one group transaction,
// closed with the sheet's answer, so a cancelled sheet's changes are
// undone (and undone when the sheet raises); the answer.
inline bool RunSheetAsHost(UIManager& manager, FeatureServices& features, ProductStringLoader& strings) {
    features.RecordTransactions();
    std::unique_ptr<TransactionRef> sheet = features.GetOpenGroupTransactionRef();
    const bool accepted = manager.runAsPropertySheet(features, strings, nullptr);
    sheet->Close(accepted);
    return accepted;
}

}  // namespace kqguitest
