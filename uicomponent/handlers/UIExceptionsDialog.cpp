#include "uicomponent/handlers/UIExceptionsDialog.h"

#include "uicomponent/handlers/UIExceptionsDialogValidator.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"

UIExceptionsDialog::UIExceptionsDialog(const _UIPopupDialogInitStruct& init, SpecialPageEditRequest* request)
    : UIPopupDialog(init),
      m_validator(std::make_unique<UIExceptionsDialogValidator>(init.featureServices, init.features, request,
                                                                [this] { return m_dialog; })) {}

UIExceptionsDialog::~UIExceptionsDialog() = default;

bool UIExceptionsDialog::onOK() {
    // The input taken over is a transaction of its own: a failed validation
    // undoes only the validator's, and the dialog keeps what was typed.
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    for (UIMolecule* molecule : m_molecules) molecule->commitPendingInput();
    transaction->Close(true);
    const bool applied = m_validator->validateAndApply();
    if (applied && m_changed) UIMoleculeContainer::notifyUserChange();
    return applied;
}
