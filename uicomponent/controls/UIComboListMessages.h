#pragma once
// UIComboListMessages: the item operations that the combo box and the list
// box share, each sent as the window class's own message (CB_ or LB_ of the
// same meaning). A light view of one window; the wrappers make one per call.
#include "uicomponent/controls/IComboListControl.h"

class UIComboListMessages {
public:
    struct Numbers {
        UINT getCurSel, getCount, getTextLength, getText, getItemData, setCurSel, setItemData, resetContent,
            addString;
    };
    static const Numbers kComboBox;
    static const Numbers kListBox;

    UIComboListMessages(HWND window, const Numbers& numbers) : m_window(window), m_numbers(numbers) {}

    // The height of the font's text (its text metrics on the parent's
    // device context): the item height of both lists.
    static int itemHeightOf(HWND parent, HFONT font);

    // -1 (none) becomes 0 unless allowNone.
    int getCurSel(bool allowNone) const;
    // An error counts as 0.
    int getCount() const;
    // Read into a buffer of 260 characters: a text of 259 characters or
    // more, or an error, gives an empty string.
    CZString getItemText(int index) const;
    // Null for an error.
    UIComboListItem* getItemData(int index) const;
    // The first item with a record of that value; -1 when none.
    int findItemByValue(int value) const;
    bool isItemEnabled(int index) const;
    void setCurSel(int index) const;
    void setItemData(int index, UIComboListItem* item) const;
    void resetContent() const;
    // Only an item with a record whose flag differs changes; then the whole
    // window is repainted.
    void setItemDisabled(bool disabled, int index) const;
    // The new item's index; a negative answer becomes 0.
    int addString(const CZString& text) const;

private:
    HWND m_window;
    const Numbers& m_numbers;
};
