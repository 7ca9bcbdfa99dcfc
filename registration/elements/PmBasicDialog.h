#pragma once
// A page-sized modeless dialog element, from the template "BASEPAGE", a
// child of its owner element's window.
#include "platform/afx/CDialog.h"
#include "registration/elements/PmWind.h"

class PmStrStream;

class PmBasicDialog : public CDialog, public PmWind {
public:
    // Reads tag, rectangle and a number that has no effect; the dialog is
    // made and placed at the scaled rectangle without a thin border.
    PmBasicDialog(PmStrStream& stream, PmWind* owner);
    ~PmBasicDialog() override;

    void SetDefaultButton(PmWind* button) { m_defaultButton = button; }
    PmWind* GetDefaultButton() const { return m_defaultButton; }
    // When the page becomes current: the default button announced again,
    // the focus to the first tab-stop control.
    virtual void Activate();

private:
    PmWind* m_defaultButton = nullptr;
};
