#pragma once
// A push button (POPUP) that opens a pop-up menu made from a named list;
// its value is the chosen entry. With style 0x4 the entries are
// "label^value". Entries "-|" start a new column, "->" a sub-menu that
// "--" ends.
#include "platform/afx/CMenu.h"
#include "registration/elements/PmPushButton.h"
#include "registration/script/PmStringList.h"

class PmPopup : public PmPushButton {
public:
    static constexpr int kMostEntries = 800;

    // The arguments of PUSHBUTTON; the caption is the no-choice text.
    PmPopup(PmStrStream& stream, PmWind* owner);
    // A part of a date field: nothing is read, no caption.
    explicit PmPopup(const Record& record);
    ~PmPopup() override;

    void SetList(const PmStringList& list);
    // Opens the menu at the button's top-left corner.
    void ShowMenu();
    HMENU GetMenu() const { return m_menu.m_hMenu; }
    const PmString& GetNoChoiceText() const { return m_noChoice; }
    int GetEntryCount() const { return m_count; }

    int SetState(int state) override;
    void SetValue(const WCHAR* text) override;
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;
    WCHAR* GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) override;
    bool Validate() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Choose(int entry);

    CMenu m_menu;
    PmString m_noChoice;
    PmStringList m_values;
    PmStringList m_labels;  // the menu text of every entry
    int m_count = 0;
};
