#pragma once
// The combo box (COMBO) filled from a named list: a drop-down list, or with
// style 0x1 a drop-down with an edit field. With style 0x4 every entry is
// "text^value": the text is shown, the value is the second value.
#include "platform/afx/CComboBox.h"
#include "registration/elements/PmControl.h"
#include "registration/script/PmStringList.h"

class PmStrStream;

class PmCombo : public CComboBox, public PmControl {
public:
    // Reads tag, rectangle (its height that of the open list), control id,
    // command (not used), style (hexadecimal) and the initial text.
    PmCombo(PmStrStream& stream, PmWind* owner);
    ~PmCombo() override;

    // Replaces the items; the element takes the list's name, item 0 is
    // chosen and (unless style 0x2) becomes the placeholder value.
    void SetList(const PmStringList& list);
    void SetSelection(int index);
    const PmString& GetInitialText() const { return m_initialText; }

    void SetValue(const WCHAR* text) override;
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;
    WCHAR* GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) override;
    WCHAR* GetSecondValue(WCHAR* buffer, int capacity) override;
    int GetState(WCHAR* buffer) override;
    bool Validate() override;

    // A notification of the control, reflected by its parent element. False
    // when the window is no PmCombo's.
    static bool ReflectNotify(HWND control, UINT code);

private:
    void OnSelectionChanged();
    void OnDropDown();

    PmString m_placeholder;
    PmString m_initialText;
    PmStringList m_itemValues;
};
