#pragma once
// The group elements that hold other elements until ENDGROUP: the plain
// group (BASICGROUP), the check group with its checked-count limits
// (CHECKGROUP), the radio group (GROUP) and the multiple-choice group
// (MULTIGROUP).
#include "registration/elements/PmBasicWindow.h"

class PmBasicGroup : public PmBasicWindow {
public:
    // Tag, rectangle, control id, style (hexadecimal) and an optional quoted
    // caption; skipRest passes over the rest of the line.
    PmBasicGroup(PmStrStream& stream, PmWind* owner, bool skipRest);
    // Called by the parser at ENDGROUP.
    virtual void EndGroup() {}
    // The boxes report their own values.
    void SetValue(const WCHAR*) override {}
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;

protected:
    // The boxes inside are coloured as on the page.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The checked children (GetState not 0).
    int CheckedCount() const;
    // Focus to the previous (1004) or next (1005) tab stop of the owner's window.
    void MoveFocus(int command);
};

class PmChkGroupWindow : public PmBasicGroup {
public:
    // The group, then the minimum and maximum of checked boxes.
    PmChkGroupWindow(PmStrStream& stream, PmWind* owner);
    int HandleCommand(PmWind* sender, int command, int argument) override;
    bool Validate() override;
    void EndGroup() override;

private:
    int m_minimum = 0;
    int m_maximum = 0;
};

class PmGroupWindow : public PmBasicGroup {
public:
    PmGroupWindow(PmStrStream& stream, PmWind* owner);
    // The chosen button's value, or with style 0x4 its tag.
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;
    WCHAR* GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) override;
    // Chooses the button of that tag (style 0x4) or caption.
    void SetValue(const WCHAR* text) override;
    int HandleCommand(PmWind* sender, int command, int argument) override;
    bool Validate() override;
    void EndGroup() override;
    PmWind* GetChosen() const { return m_chosen; }

private:
    PmWind* m_chosen = nullptr;
};

class PmMultiGroup : public PmBasicGroup {
public:
    PmMultiGroup(PmStrStream& stream, PmWind* owner);
    // The children's values one after the other.
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;
    // Checks the boxes whose captions make up the text, in order.
    void SetValue(const WCHAR* text) override;
};
