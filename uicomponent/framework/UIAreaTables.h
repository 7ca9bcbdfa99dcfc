#pragma once
// UIAreaTables: what the UI's areas make for the framework, registered when
// the library loads, so the framework names none of their classes. The UI
// manager makes a sheet's data sources from it, the popup launcher the
// popups and tabbed popups of a class of their own and the list a per-object
// colour popup edits, the tree-view tab its tree molecule, the UI data source
// its companion handlers. The library's top area (uicomponent/library/)
// fills the tables; UIDllMain installs them at process attach.
#include <cstddef>
#include <vector>
#include "uicomponent/datalayer/UIDataSourceHandlers.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "platform/system/WinTypes.h"

class DataSource;
class FeatureServices;
class ProductData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIMessageManager;
class UIPopupDialog;
class UIPopupTabManager;
class UIServices;
struct _UIPopupDialogInitStruct;

// A data source every UI manager makes beside its UI data source.
struct UISheetSourceMaker {
    const char* name;  // for UIManager::findSource
    DataSource* (*make)(ProductData& productData);
    // Its place in the order the data model integrates the sources; the UI
    // data source is 0.
    int listed;
    // Hands it the sheet's event processor when the sheet is shown; null
    // for a source that needs none.
    void (*attach)(DataSource* source, UIEventProcessor* eventProcessor);
};

// The popups of the DialogIds first to last, of a class of their own.
struct UIPopupDialogMaker {
    DialogId first;
    DialogId last;
    // The launch parameter is the opener's edit request, no caller value.
    bool editRequest;
    UIPopupDialog* (*make)(const _UIPopupDialogInitStruct& init, void* param);
};

// What a tabbed popup's manager is made with; param is the launch parameter.
struct UIPopupSheetInit {
    UIServices* services;
    UIMessageManager* messageManager;
    HINSTANCE instance;
    FeatureServices* featureServices;
    UIDataDrivenStringGenerator* stringGenerator;
    ProductData* productData;
    UIEventProcessor* eventProcessor;
    UIMode uiMode;
    ListOfFeaturesRef features;
    void* param;
};

// The tabbed popups of the DialogIds first to last, of a manager of their own.
struct UIPopupSheetMaker {
    DialogId first;
    DialogId last;
    UIPopupTabManager* (*make)(const UIPopupSheetInit& init);
};

// The list a popup edits in place of the one it was opened with, kept for
// the popup's run; applyResult once the user confirms.
class UIPopupFeatureScope {
public:
    virtual ~UIPopupFeatureScope() = default;
    virtual ListOfFeaturesRef getFeatureList() = 0;
    virtual void applyResult() = 0;
};

struct UIPopupScopeMaker {
    bool (*covers)(DialogId id);  // null: no popup has one
    UIPopupFeatureScope* (*make)(DialogId id, FeatureServices& featureServices, ListOfFeaturesRef features);
    // Whether the model offers, in features, what such a popup edits; a
    // control that opens the popup goes where it does not. Null: always.
    bool (*offered)(FeatureServices& featureServices, ListOfFeaturesRef features) = nullptr;
};

struct UIAreaTables {
    std::vector<UISheetSourceMaker> sheetSources;  // in the order they are made
    std::vector<UIPopupDialogMaker> popupDialogs;
    std::vector<UIPopupSheetMaker> popupSheets;
    UIPopupScopeMaker popupScope{nullptr, nullptr};
    // Type 63 on the tree-view tab; null: none.
    UIMolecule* (*treeViewMolecule)(const _UIMoleculeInitStruct& init, HWND treeView) = nullptr;
    // The UI data source's companion handlers; installed for the data layer.
    UIDataSourceHandlers::Maker dataSourceHandlers = nullptr;

    const UIPopupDialogMaker* findPopupDialog(DialogId id) const;
    const UIPopupSheetMaker* findPopupSheet(DialogId id) const;
};

// The installed tables; empty before the library's process attach.
const UIAreaTables& UIRegisteredAreas();
// Fills the tables afresh from RegisterUIAreas; however often it is called,
// each maker is in them once.
void InstallUIAreas();
// Defined by the library's top area.
void RegisterUIAreas(UIAreaTables& tables);
