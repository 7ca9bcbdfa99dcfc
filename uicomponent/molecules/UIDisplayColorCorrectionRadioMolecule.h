#pragma once
// UIDisplayColorCorrectionRadioMolecule (factory type 85): the radio column
// of the display colour correction without its "none" choice (and one row
// shorter) for PostScript, and for PCL on a Quenta-family printer. Decided
// once, when made. Without a value of the feature no radio is checked, as
// the colour summary says "Use printer setting" then.
#include "uicomponent/molecules/UIRadioButtonMolecule.h"

class UIDisplayColorCorrectionRadioMolecule : public UIRadioButtonMolecule {
public:
    explicit UIDisplayColorCorrectionRadioMolecule(const _UIMoleculeInitStruct& init);
    ~UIDisplayColorCorrectionRadioMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

protected:
    bool checksNoneWithoutAValue() const override { return true; }

private:
    bool dropsNone();
};
