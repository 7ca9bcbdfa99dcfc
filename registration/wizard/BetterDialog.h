#pragma once
// The base of the wizard's separate modal dialogs: static texts and buttons
// drawn transparently in the window-text colour, "BMP_" placeholders
// replaced by bitmap windows, and the options its creator sets before
// showing it.
#include <memory>
#include <vector>

#include "platform/afx/CDialog.h"
#include "registration/channels/CDibWnd.h"

class BetterDialog : public CDialog {
public:
    static constexpr UINT kBitmapControlId = 333;

    BetterDialog(UINT templateId, CWnd* parent);
    BetterDialog(LPCWSTR templateName, CWnd* parent);

    virtual void SetOption(BYTE option) { m_option = option; }
    virtual void SetBringToFront(BYTE bring) { m_bringToFront = bring; }
    virtual void SetIcon(HICON icon) { m_icon = icon; }
    // The dialog gets the application-window extended style.
    virtual void SetTaskbarButton(BYTE taskbar) { m_taskbarButton = taskbar; }
    virtual void ReadTextColor();
    virtual void CloseWithCode4() { EndDialog(4); }
    // Each child whose text starts with "BMP_" is hidden and a disabled
    // bitmap window of the resource named by the rest takes its place,
    // just behind it.
    virtual void ReplaceBitmapPlaceholders();

    BOOL OnInitDialog() override;
    // The controls' data is taken first, as OK does.
    void OnCancel() override;

    COLORREF GetTextColour() const { return m_textColour; }
    size_t GetBitmapWindowCount() const { return m_bitmapWindows.size(); }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnControlColour(WPARAM, LPARAM);
    LRESULT OnSettingChange(WPARAM, LPARAM);
    void OnCommandFour() { CloseWithCode4(); }

private:
    HBRUSH m_backgroundBrush = nullptr;
    std::vector<std::unique_ptr<CDibWnd>> m_bitmapWindows;
    BYTE m_bringToFront = 0;
    BYTE m_taskbarButton = 0;
    BYTE m_option = 0;
    HICON m_icon = nullptr;
    COLORREF m_textColour = 0;
};
