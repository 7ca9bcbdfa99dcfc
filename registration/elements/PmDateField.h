#pragma once
// The date field (DATEFIELD): month, day and year pop-up buttons whose day
// list follows the month and the year (leap years included).
#include <functional>

#include "platform/system/WinTime.h"
#include "registration/elements/PmBasicWindow.h"

class PmPopup;
class PmStringList;

class PmDateField : public PmBasicWindow {
public:
    // Tag, rectangle, control id, style (hexadecimal), optional caption.
    PmDateField(PmStrStream& stream, PmWind* owner);
    ~PmDateField() override;

    void SetLists(const PmStringList& months, const PmStringList& years);
    // The day part offers "Day" and 1 to count - 1.
    void SetDayCount(int count);
    void Enable(bool enable);
    PmPopup* Part(int index) const { return index >= 0 && index < 3 ? m_parts[index] : nullptr; }
    int GetFocusPart() const { return m_focusPart; }

    // "month/day/year", empty when no part has a choice.
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;
    void SetValue(const WCHAR* text) override;
    void SetConstraint(Constraint* constraint) override;
    int HandleCommand(PmWind* sender, int command, int argument) override;
    bool Validate() override;

    // Today's local date; tests set their own.
    static std::function<SYSTEMTIME()>& Today();

private:
    void RecomputeDays();
    bool AnyChoice() const;

    PmPopup* m_parts[3] = {};
    int m_focusPart = -1;
};
