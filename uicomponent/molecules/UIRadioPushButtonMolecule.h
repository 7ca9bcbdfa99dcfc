#pragma once
// UIRadioPushButtonMolecule (factory type 9): one row of push-like radio
// buttons (the pages-per-sheet choice of the page layout), each as wide as
// its definition says or an equal share of the molecule's width. Offered
// only where the page layout is supported.
#include "uicomponent/molecules/UIRadioBaseMolecule.h"

class UIRadioPushButtonMolecule : public UIRadioBaseMolecule {
public:
    explicit UIRadioPushButtonMolecule(const _UIMoleculeInitStruct& init);
    ~UIRadioPushButtonMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void readDefinition() override;
    int createRadios(HWND dialog, HFONT font, int firstId) override;

protected:
    int labelRoom() const override { return 9; }

private:
    int m_supported;
};
