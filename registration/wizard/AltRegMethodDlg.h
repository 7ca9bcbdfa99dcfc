#pragma once
// The offer of the page script's backup method after a failed registration:
// OK sends by it. Texts from the string table RGFL.
#include "registration/wizard/BetterDialog.h"

class AltRegMethodDlg : public BetterDialog {
public:
    static constexpr UINT kTemplate = 2150;
    explicit AltRegMethodDlg(CWnd* parent, UINT templateId = kTemplate) : BetterDialog(templateId, parent) {}
    BOOL OnInitDialog() override;
};
