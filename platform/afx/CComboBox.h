#pragma once
// A "ComboBox" control: its items, selection and dropped list by the combo
// box messages. Indexes and answers are the messages' (CB_ERR for none).
#include <string>
#include "platform/afx/CWnd.h"
#include "platform/controls/WinListBox.h"

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, u"ComboBox", u"", style, rect, parent, id);
    }
    int AddString(LPCWSTR text) { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    int DeleteString(UINT index) { return Send(CB_DELETESTRING, index, 0); }
    void ResetContent() { Send(CB_RESETCONTENT, 0, 0); }
    int GetCount() const { return Send(CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return Send(CB_GETCURSEL, 0, 0); }
    int SetCurSel(int index) { return Send(CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
    int GetLBTextLen(int index) const { return Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0); }
    // The item's text; empty for an index out of range.
    std::u16string GetLBText(int index) const {
        const int length = GetLBTextLen(index);
        if (length <= 0) return {};
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return text;
    }
    // Whole texts, any case, after start (-1: from the top).
    int FindStringExact(int start, LPCWSTR text) const {
        return Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
    }
    int SetDroppedWidth(UINT width) { return Send(CB_SETDROPPEDWIDTH, width, 0); }
    int GetDroppedWidth() const { return Send(CB_GETDROPPEDWIDTH, 0, 0); }
    void ShowDropDown(BOOL show = TRUE) { Send(CB_SHOWDROPDOWN, static_cast<WPARAM>(show), 0); }
    BOOL GetDroppedState() const { return Send(CB_GETDROPPEDSTATE, 0, 0) != 0; }

private:
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const {
        return static_cast<int>(::SendMessageW(m_hWnd, message, wParam, lParam));
    }
};
