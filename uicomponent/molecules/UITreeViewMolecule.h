#pragma once
// UITreeViewMolecule: places the tree-view tab's tree window on its page,
// with an optional label above it (the tree then starts 9 units lower).
// Made by the tree-view tab, not by the factory; the window stays the
// tab's. UI thread only.
#include <memory>
#include "uicomponent/framework/UIMolecule.h"

class UIControlData;
class UITextControl;

class UITreeViewMolecule : public UIMolecule {
public:
    // treeView: the tab's tree window (not owned).
    UITreeViewMolecule(const _UIMoleculeInitStruct& init, HWND treeView);
    ~UITreeViewMolecule() override;

    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void readDefinition() override;

    UITextControl* getLabel() const { return m_label.get(); }
    HWND getTreeView() const { return m_treeView; }

private:
    HWND m_treeView;
    std::unique_ptr<UITextControl> m_label;
    const UIControlData* m_labelDefinition;
    const UIControlData* m_treeDefinition;
};
