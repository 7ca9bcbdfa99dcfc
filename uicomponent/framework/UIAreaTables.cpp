#include "uicomponent/framework/UIAreaTables.h"

#include <utility>

namespace {

UIAreaTables& InstalledAreas() {
    static UIAreaTables tables;
    return tables;
}

}  // namespace

const UIPopupDialogMaker* UIAreaTables::findPopupDialog(DialogId id) const {
    for (const UIPopupDialogMaker& maker : popupDialogs) {
        if (id >= maker.first && id <= maker.last) return &maker;
    }
    return nullptr;
}

const UIPopupSheetMaker* UIAreaTables::findPopupSheet(DialogId id) const {
    for (const UIPopupSheetMaker& maker : popupSheets) {
        if (id >= maker.first && id <= maker.last) return &maker;
    }
    return nullptr;
}

const UIAreaTables& UIRegisteredAreas() { return InstalledAreas(); }

void InstallUIAreas() {
    UIAreaTables tables;
    RegisterUIAreas(tables);
    UIDataSourceHandlers::Install(tables.dataSourceHandlers);
    InstalledAreas() = std::move(tables);
}
