#pragma once
// UIBWSlidersMolecule (type 67): the black-and-white adjustment sliders,
// its children; kept only on a printer without colour that offers the
// lightness (120) or the darkness (152). UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIBWSlidersMolecule : public UICompositeMolecule {
public:
    explicit UIBWSlidersMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    // 0 on a colour printer (233 "drv-colorcap-color"); else 1 when 120 or
    // 152 is supported, 0 otherwise.
    int getAvailability() override;

private:
    FeatureIdWithContext member(int feature) const;
};
