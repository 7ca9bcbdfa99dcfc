#pragma once
// UIFEAccountingEditableListMolecule (type 82): an editable list for an
// accounting entry, checked only while the device never prompts for
// accounting (240); otherwise any entry is accepted. UI thread only.
#include "uicomponent/molecules/UIEditableListMolecule.h"

class UIFEAccountingEditableListMolecule : public UIEditableListMolecule {
public:
    explicit UIFEAccountingEditableListMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool validate() override;
};
