#pragma once
// UIPaperSizeSetupMolecule (molecule type 3): a composite molecule that
// switches automatic scaling to manual scaling when the user edits the
// scaling percentage. UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIPaperSizeSetupMolecule : public UICompositeMolecule {
public:
    using UICompositeMolecule::UICompositeMolecule;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    // An edit losing the focus while scaling is "auto-scale" and the
    // percentage changed sets "manual-scale".
    bool handleMessage(const _UIWindowsMessage& message) override;
};
