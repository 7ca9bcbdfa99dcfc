#pragma once
// The small window a sending channel shows: a status line, an animated icon
// and Cancel, which sets the channel's cancel flag.
#include <cstdint>
#include <memory>

#include "platform/afx/CDialog.h"
#include "registration/channels/Displayer.h"

class StatusDialog : public CDialog {
public:
    static constexpr UINT kTemplate = 2011;
    static constexpr int kStatusLine = 2012;
    static constexpr int kIconControl = 2013;

    StatusDialog(UINT templateNumber, HWND parent);
    ~StatusDialog() override;

    // Modeless over the parent; the caption and the button from "STAT".
    BOOL Show();
    virtual void SetCancelFlag(LONG* flag) { m_cancelFlag = flag; }
    // 0: none. The dialog keeps it; the channel writes through it.
    Displayer* CreateStatusSink(int controlId);
    // A missing icon leaves the control as it is.
    void SetIcon(int controlId, int iconNumber);
    virtual void StartAnimation(int controlId, int firstIcon, int lastIcon);
    // A non-zero icon is shown in the animation's control.
    virtual void StopAnimation(int iconNumber);
    // The next frame, at most one every two seconds of the process clock.
    virtual void Tick();
    // For SetIdleCallback: the Tick of the dialog that window belongs to.
    static void TickWindow(HWND window);
    // The sink off, the parent enabled again, the window gone; the object stays.
    BOOL DestroyWindow() override;

    void OnOK() override { DestroyWindow(); }
    void OnCancel() override;

    int GetCurrentIcon() const { return m_currentIcon; }
    bool IsAnimating() const { return m_firstIcon != 0 || m_lastIcon != 0; }

private:
    UINT m_templateNumber;
    std::unique_ptr<DialogStaticDisplayer> m_sink;
    LONG* m_cancelFlag = nullptr;
    uint16_t m_firstIcon = 0;
    uint16_t m_currentIcon = 0;
    uint16_t m_lastIcon = 0;
    uint16_t m_iconControl = 0;
    int64_t m_lastFrame = 0;
    HWND m_parentWindow;
};
