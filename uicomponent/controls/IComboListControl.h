#pragma once
// IComboListControl: what the combo box and the list box have in common, so
// that one molecule family can drive either. Every item carries as item data
// a record of its owner: the value it stands for, then its disabled flag.
#include "uicomponent/controls/UIControl.h"

// The record behind one item, owned by the molecule that fills the list. An
// item without a record counts as unavailable.
struct UIComboListItem {
    int value;      // the number of the option value (ValueId) the item stands for
    bool disabled;  // drawn grey and skipped by the owner
};

class IComboListControl {
public:
    virtual ~IComboListControl();
    virtual int getCurSel(bool allowNone) = 0;
    virtual int getCount() = 0;
    virtual CZString getItemText(int index) = 0;
    virtual UIComboListItem* getItemData(int index) = 0;
    virtual int findItemByValue(int value) = 0;
    virtual bool isItemEnabled(int index) = 0;
    virtual void setCurSel(int index) = 0;
    virtual void setItemData(int index, UIComboListItem* item) = 0;
    virtual void resetContent() = 0;
    virtual void setItemDisabled(bool disabled, int index) = 0;
    virtual int addString(const CZString& text) = 0;
    virtual bool getClearOnDisable() const;
    virtual void setClearOnDisable(bool clear);
    virtual HWND getHwnd() const;
    virtual void dump() const;

    UIControl* getControlPtr() const { return m_control; }

protected:
    IComboListControl() = default;
    IComboListControl(const IComboListControl&) = default;
    IComboListControl& operator=(const IComboListControl&) = default;
    void setControl(UIControl* control) { m_control = control; }

private:
    UIControl* m_control = nullptr;
};
