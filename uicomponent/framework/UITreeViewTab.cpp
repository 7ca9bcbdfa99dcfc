#include "uicomponent/framework/UITreeViewTab.h"

#include "uicomponent/framework/UIAreaTables.h"

UITreeViewTab::UITreeViewTab(FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                             UIEventProcessor* eventProcessor, UIServices* services, ListOfFeaturesRef features,
                             ProductData* productData, HWND treeView)
    : UITab(featureServices, stringGenerator, eventProcessor, services, features, productData, false),
      m_treeView(treeView) {}

UITreeViewTab::~UITreeViewTab() = default;

UIMolecule* UITreeViewTab::createCustomMolecule(const _UIMoleculeInitStruct& init) {
    const auto make = UIRegisteredAreas().treeViewMolecule;
    return make != nullptr ? make(init, m_treeView) : nullptr;
}
