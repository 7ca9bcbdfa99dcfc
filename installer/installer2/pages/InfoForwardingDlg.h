#pragma once
// InfoForwardingDlg: the information-forwarding page (template 107): may the
// installation's facts be written to the printer. Built on its
// caller's stack for one showing.
#include "installer/installer2/pages/BaseWindow.h"

class InfoForwardingDlg final : public BaseWindow {
public:
    static constexpr int kExplanationId = 1071;
    static constexpr int kHeadingId = 1072;
    static constexpr int kEnableId = 1073;
    static constexpr int kCloseId = 1063;

    InfoForwardingDlg(const PageResources& resources, HINSTANCE instance);
    // Modal without owner; 0. The choice starts set.
    INT_PTR Show();
    bool ForwardingEnabled() const { return forwarding; }

    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void LoadTexts() override;

private:
    bool forwarding = true;
    const PageResources& resources;
    HINSTANCE instance;
};
