/*
 * Runs the summary of named papers and the dialog of a single one. The summary exports the user's
 * paper changes before it acts on OK, Cancel, close or its save control. The single-paper dialog
 * does its work on OK inside one transaction: it commits pending input, looks for another paper
 * under the chosen name, asks before deleting that one, and then commits. The transaction closes
 * with true only at the end of that path; a declined question or an exception closes it with
 * false.
 */
#include "uicomponent/paper/UINamedPaperDialogs.h"

#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/namedpaper/NamedPaperServices.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace namedpaperdialogs {
constexpr int kReplaceDialog = 230;
constexpr int kSaveControl = 1000;

// A name that cannot be read becomes kAny_Unspecified, so callers can compare plain numbers
// without a separate failure case.
int NameValue(FeatureServices& services, const ListOfFeaturesRef& features) {
    ValueId value;
    if (!services.GetOptionFeature(UIData::makeDataModelFeatureContext(FeatureIds::kZdrvMediaOrMediaKeyName, features))
             .GetValue(value, FeatureRef::UFAE_NO_ASSERT)) {
        return ValueIds::kAny_Unspecified;
    }
    return value.GetValueEnum();
}
}  // namespace namedpaperdialogs

// Opened on a paper (to edit it, or to start a new one from it).
bool NamedPaperDialogStartsFromPaper(const void* parameter) {
    // The parameter arrives untyped, so it must be null or point to a UINamedPaperDialogParameter.
    // Null gives false; edit set with a null paper still gives true.
    const auto* given = static_cast<const UINamedPaperDialogParameter*>(parameter);
    return given != nullptr && (given->edit || given->paper != nullptr);
}

NamedPaperServices* NamedPaperServicesOf(FeatureServices& services) {
    auto* model = dynamic_cast<DataModelFeatureServices*>(&services);
    return model != nullptr ? &model->GetNamedPaperServices() : nullptr;
}

// ---- The summary --------------------------------------------------------------------------

bool UINamedPaperSummaryDialog::onOK() {
    if (m_changed) UIMoleculeContainer::notifyUserChange();
    return validateAndCommit();
}

bool UINamedPaperSummaryDialog::handleMessage(const _UIWindowsMessage& message) {
    // While m_dialog is null no handle can match it, so WM_INITDIALOG is let through by its
    // message number; without that the dialog would never see its own initialization.
    if (message.hwnd != m_dialog && !(message.message == WM_INITDIALOG && m_dialog == nullptr)) return false;
    const bool command = message.message == WM_COMMAND;
    const int id = command ? LOWORD(message.wParam) : 0;
    // Windows uses the low four bits of this wParam itself, so they are masked off: 0xF063 becomes
    // 0xF060, which is SC_CLOSE.
    const bool systemClose = message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE;
    const bool leaves = message.message == WM_CLOSE || systemClose || (command && id == IDCANCEL);
    if (leaves || (command && (id == IDOK || id == namedpaperdialogs::kSaveControl))) {
        if (NamedPaperServices* papers = NamedPaperServicesOf(*m_featureServices)) papers->ExportUserPaperChanges();
    }
    if (leaves) {
        // Cancel and close end here with IDOK, without reaching the base class, so the opener
        // cannot tell them from OK.
        EndDialog(message.hwnd, IDOK);
        message.result = 0;
        return true;
    }
    if (message.message == WM_INITDIALOG) {
        if (NamedPaperServices* papers = NamedPaperServicesOf(*m_featureServices)) {
            papers->UpdateFlagForNamedPapersCurrentlyUsedInJob();
        }
    }
    return UIPopupDialog::handleMessage(message);
}

// ---- One named paper ----------------------------------------------------------------------

UINamedPaperDialog::UINamedPaperDialog(const _UIPopupDialogInitStruct& init)
    : UIPopupDialog(init),
      m_fromPaper(NamedPaperDialogStartsFromPaper(init.customData)),
      m_initialName(namedpaperdialogs::NameValue(*init.featureServices, init.features)) {}

bool UINamedPaperDialog::onOK() {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    try {
        // Must precede reading the name, or text still being typed would be missed.
        for (UIMolecule* molecule : m_molecules) molecule->commitPendingInput();
        const int name = namedpaperdialogs::NameValue(*m_featureServices, m_features);
        NamedPaperServices* papers = NamedPaperServicesOf(*m_featureServices);
        // A dialog opened on a paper skips the search while the name is the initial one, since the
        // match would be that same paper. Opened with name value 500, it searches for 501 but not
        // for 500.
        if (papers != nullptr && (!m_fromPaper || name != m_initialName)) {
            const ValueId value(static_cast<DataModelIds::tagValueEnum>(name));
            if (NamedPaperItem* existing = papers->FindUserDefinedPaper(value)) {
                m_featureServices
                    ->GetStringFeature(
                        UIData::makePathFeatureContext({FeatureIds::kZdrvPrivUiNewName}, FeatureIdWithContext()))
                    .SetValue(value.GetDisplayString());
                if (!m_eventProcessor->displayDialog(namedpaperdialogs::kReplaceDialog,
                                                     m_featureServices->GetFeatures(), m_ownerWindow)) {
                    transaction->Close(false);
                    return false;
                }
                // The old paper goes only after the user has agreed, and before the commit below,
                // so the two do not share the name.
                papers->DeleteItem(*existing);
            }
        }
        if (m_changed) UIMoleculeContainer::notifyUserChange();
        validateAndCommit();
    } catch (...) {
        transaction->Close(false);
        throw;
    }
    transaction->Close(true);
    return true;
}
