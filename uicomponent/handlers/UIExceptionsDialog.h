#pragma once
// UIExceptionsDialog: the popup of one page exception (DialogIds 140 to
// 142), over the temporary exception collection. Its OK takes over every
// molecule's pending input and applies the page text through its validator
// (UIExceptionsDialogValidator) in one transaction; a failure has shown its
// warning and keeps the dialog open with what was typed. The popup launcher
// makes it with the opener's SpecialPageEditRequest. UI thread only.
#include <memory>
#include "uicomponent/framework/UIPopupDialog.h"

class UIExceptionsDialogValidator;
struct SpecialPageEditRequest;

class UIExceptionsDialog : public UIPopupDialog {
public:
    // request: borrowed, may be null (then the dialog adds exceptions).
    UIExceptionsDialog(const _UIPopupDialogInitStruct& init, SpecialPageEditRequest* request);
    ~UIExceptionsDialog() override;

    bool onOK() override;

private:
    std::unique_ptr<UIExceptionsDialogValidator> m_validator;
};
