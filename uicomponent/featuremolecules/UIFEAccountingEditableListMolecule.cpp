/*
 * Accepts any entry without checking it unless PromptIsNever holds for the current feature
 * services; only then does the base list's own validate run and decide the result.
 */
#include "uicomponent/featuremolecules/UIFEAccountingEditableListMolecule.h"

#include "uicomponent/featuremolecules/UIAccountingStatus.h"

UIFEAccountingEditableListMolecule::UIFEAccountingEditableListMolecule(const _UIMoleculeInitStruct& init)
    : UIEditableListMolecule(init) {}

UIMolecule* UIFEAccountingEditableListMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIFEAccountingEditableListMolecule(init);
}

bool UIFEAccountingEditableListMolecule::validate() {
    return !UIAccountingStatus::PromptIsNever(*m_featureServices) || UIEditableListMolecule::validate();
}
