#pragma once
// UIEditControl: the edit field of the text and number settings. While the
// user types it refuses characters by its flags (a beep, the last accepted
// text back, the caret one place left); it writes integers kept in tenths,
// hundredths or thousandths as decimal text with an optional unit and
// thousands separators, and reads such text back into an integer clamped to
// its range, with a reason code for the owner's message.
#include "uicomponent/controls/UIControl.h"

class UIEditControl : public UIControl {
public:
    // Behaviour flags.
    enum : DWORD {
        kNumeric = 0x1,              // typed text forms a number; written from and read into integers
        kThousands = 0x2,            // "," may be typed; grouped when written, the separator removed when read
        kUnit = 0x4,                 // "%" may be typed; text 157 appended when written, removed when read
        kOneDecimal = 0x8,           // the value is kept in tenths
        kTwoDecimals = 0x10,         // hundredths
        kThreeDecimals = 0x20,       // thousandths
        kRequired = 0x100,           // the owner refuses an empty or blank text
        kAllowedSet = 0x200,         // only characters of the character set (0x800 too)
        kForbiddenSet = 0x400,       // no character of the character set
        kAllowedSetToo = 0x800,
        kLatin1Range = 0x1000,       // only characters 32 to 255
        kAsciiRange = 0x2000,        // only characters 32 to 126
        kReason1 = 0x10000,          // the reason reported when a read value is clamped (highest wins)
        kReason2 = 0x20000,
        kReason3 = 0x40000,
        kReason4 = 0x80000,
        kFocusWhenReadOnly = 0x200000,
        kEnterNotifies = 0x1000000,  // Enter sends WM_APP + 5 (wParam the id) to the parent
        kSelectAllOnFocus = 0x2000000,
    };
    // What the parent gets on Enter with kEnterNotifies.
    static const UINT kEnterMessage = WM_APP + 5;

    // standardStyle adds WS_BORDER, WS_TABSTOP and ES_AUTOVSCROLL to style.
    UIEditControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size, bool visible,
                  LONG style, DWORD flags, int textLimit, const CZString& characterSet, bool standardStyle);
    ~UIEditControl() override;

    // True for every WM_COMMAND of this field; EN_UPDATE runs the typing rules first.
    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;

    // Writes value unless the field is not numeric, or the user is typing
    // and force is false.
    void setNumericText(int value, bool force);
    // The text as an integer in [minimum, maximum]; reason (when given) is
    // the flags' code when it had to be clamped, else 0. reformat writes the
    // result back.
    int getValue(bool reformat, int* reason);
    int getValue(bool reformat) { return getValue(reformat, nullptr); }

    void setRange(int minimum, int maximum);
    DWORD getFlags() const { return m_flags; }
    void setFlags(DWORD flags) { m_flags = flags; }
    void setRequired(bool required);
    bool isEmptyAllowed() const { return (m_flags & kRequired) == 0; }
    void setPasswordMode(bool password);
    bool isModified() const;
    void setModified(bool modified);
    void getSelection(DWORD& start, DWORD& end) const;
    void setSelection(int start, int end);
    void setTextLimit(int limit);
    const CZString& getLastAcceptedText() const { return m_lastAcceptedText; }

private:
    static LRESULT SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Procedure(UINT message, WPARAM wParam, LPARAM lParam);
    void ApplyTypingRules();
    bool IsNumberText(const CZString& text) const;
    int DecimalPlaces() const;
    int ClampReason() const;

    CZString m_lastAcceptedText;
    CZString m_characterSet;
    DWORD m_flags;
    int m_minimum;
    int m_maximum;
    WNDPROC m_previousProcedure;
    bool m_pasteRefused;  // a password field
    bool m_readOnly;
    bool m_typing;        // focused: the user may be typing
};
