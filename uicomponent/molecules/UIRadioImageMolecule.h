#pragma once
// UIRadioImageMolecule (factory type 10): a column of radio rows, each with
// its option's pictures in the info lane. With the definition's validation
// flag a choice asks the page to validate again, and the molecule is valid
// only while its feature is enabled and a radio is checked.
#include "uicomponent/molecules/UIRadioBaseMolecule.h"

class UIImageControl;
class UIImageControlData;

class UIRadioImageMolecule : public UIRadioBaseMolecule {
public:
    explicit UIRadioImageMolecule(const _UIMoleculeInitStruct& init);
    ~UIRadioImageMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool hasSideImage() override { return true; }
    void setPosition(int x, int y) override;
    void readDefinition() override;
    int createRadios(HWND dialog, HFONT font, int firstId) override;

    const std::vector<UIImageControl*>& getPictures() const { return m_pictures; }

protected:
    int labelRoom() const override { return 10; }

private:
    std::vector<UIImageControl*> m_pictures;
    std::vector<const UIImageControlData*> m_pictureDefinitions;
};
