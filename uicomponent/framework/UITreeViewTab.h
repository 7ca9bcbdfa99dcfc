#pragma once
// UITreeViewTab: the page container the tree-view tab shows beside the
// common property sheet's tree. Its molecules are made like a page's; the
// tree molecule among them places the sheet's tree window (not owned) on
// the page. Made and owned by the tree-view tab manager; UI thread only.
#include "uicomponent/framework/UITab.h"

class UITreeViewTab : public UITab {
public:
    UITreeViewTab(FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                  UIEventProcessor* eventProcessor, UIServices* services, ListOfFeaturesRef features,
                  ProductData* productData, HWND treeView);
    ~UITreeViewTab() override;

    HWND getTreeView() const { return m_treeView; }
    // Type 63 on this page: the tree molecule over the sheet's tree window.
    UIMolecule* createCustomMolecule(const _UIMoleculeInitStruct& init) override;

private:
    HWND m_treeView;
};
