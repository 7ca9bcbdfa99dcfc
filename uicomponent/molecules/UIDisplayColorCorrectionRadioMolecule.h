#pragma once
// UIDisplayColorCorrectionRadioMolecule (factory type 85): the radio column
// of the display colour correction without its "none" choice (and one row
// shorter) for PostScript, and for PCL on a Quenta-family printer. Decided
// once, when made.
#include "uicomponent/molecules/UIRadioButtonMolecule.h"

class UIDisplayColorCorrectionRadioMolecule : public UIRadioButtonMolecule {
public:
    explicit UIDisplayColorCorrectionRadioMolecule(const _UIMoleculeInitStruct& init);
    ~UIDisplayColorCorrectionRadioMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

private:
    bool dropsNone();
};
