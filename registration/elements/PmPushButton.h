#pragma once
// A push button (PUSHBUTTON) or, by kind, a check box or radio button that
// sends its command once per click, by mouse or keyboard.
#include "platform/afx/CButton.h"
#include "registration/elements/PmControl.h"

class PmStrStream;

class PmPushButton : public CButton, public PmControl {
public:
    // 0 and 3 a push button, 1 a check box, 2 a radio button (tab stops);
    // above 3 a push button without tab stop.
    enum Kind { kPush = 0, kCheckBox = 1, kRadio = 2 };

    // The pop-up button's record: nothing is read, the text is empty.
    struct Record {
        FieldTag tag;
        RECT rect;
        int controlId;
        int command;
        unsigned style;
        PmWind* owner;
        int kind;
        bool scale;
    };

    // Reads tag, rectangle, control id, command, style (hexadecimal) and text.
    PmPushButton(PmStrStream& stream, PmWind* owner, int kind = kPush);
    explicit PmPushButton(const Record& record);
    ~PmPushButton() override;

    // The click notification of the control window, reflected by its
    // parent element: the button's command is sent. False when the window
    // is no PmPushButton's or the code is not BN_CLICKED.
    static bool ReflectClick(HWND control, UINT code);

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnLeftButtonUp(WPARAM, LPARAM);
    LRESULT OnRightButton(WPARAM, LPARAM) { return 0; }

private:
    void Build(const FieldTag& tag, RECT rect, int controlId, int command, unsigned style, PmWind* owner, int kind,
               const WCHAR* text);
    int m_kind = kPush;
};
