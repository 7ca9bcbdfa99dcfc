#pragma once
// UIListBoxMolecule (factory type 6): an always-open single-selection list
// of the values an option feature offers, with an optional label above and
// pictures in the info lane. A disabled entry cannot be chosen: the
// current value is selected again.
#include "uicomponent/molecules/UIComboListBaseMolecule.h"

class UIListBoxControl;

class UIListBoxMolecule : public UIComboListBaseMolecule {
public:
    explicit UIListBoxMolecule(const _UIMoleculeInitStruct& init);
    ~UIListBoxMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void readDefinition() override;
    int getSelectionCode() override;
    void handleSelectionNotification(const _UIWindowsMessage& message) override;
    void createControl(HWND dialog, HFONT font, int id) override;
    bool addsMissingValues() const override;

private:
    UIListBoxControl* m_listBox;
};
