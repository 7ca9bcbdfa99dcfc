#pragma once
// A borderless child window element, the base of groups, the date field,
// the rule and the country chooser.
#include "platform/afx/CWnd.h"
#include "registration/elements/PmWind.h"

class PmStrStream;

class PmBasicWindow : public CWnd, public PmWind {
public:
    // Reads tag, rectangle and control id.
    PmBasicWindow(PmStrStream& stream, PmWind* owner);
    ~PmBasicWindow() override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnRightButton(WPARAM, LPARAM) { return 0; }
};
