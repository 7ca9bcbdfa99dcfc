#pragma once
// The named paper dialogs the popup launcher makes: the summary of the
// named papers (DialogId 50), which saves the user's paper list however it
// is left and always ends as OK, and the dialog of one named paper
// (DialogIds 52 to 54), which asks dialog 230 before its name replaces
// another user-defined paper. UI thread only.
#include "uicomponent/framework/UIPopupDialog.h"

class NamedPaperItem;
class NamedPaperServices;
class SelectedNamedPaperItems;

// What a named paper dialog is opened with: the paper it starts from (null:
// none), the selection, and whether it edits that paper (popup 53).
struct UINamedPaperDialogParameter {
    const NamedPaperItem* paper;
    SelectedNamedPaperItems* selection;
    bool edit;
};

class UINamedPaperSummaryDialog : public UIPopupDialog {
public:
    using UIPopupDialog::UIPopupDialog;
    bool onOK() override;
    bool handleMessage(const _UIWindowsMessage& message) override;
};

class UINamedPaperDialog : public UIPopupDialog {
public:
    explicit UINamedPaperDialog(const _UIPopupDialogInitStruct& init);
    // False while the user declines to replace the paper of that name.
    bool onOK() override;

private:
    bool m_fromPaper;   // opened on a paper (edited, or the new one's template)
    int m_initialName;  // the name value when the dialog was made
};

// The named-paper services of the data model behind services; null when
// it has none.
NamedPaperServices* NamedPaperServicesOf(FeatureServices& services);
