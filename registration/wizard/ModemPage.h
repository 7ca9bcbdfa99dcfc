#pragma once
// The modem page (MODEMPAGE): keeps the method-dependent elements of a
// registration page consistent with the method group ";MTH": the chosen
// method's details, the modem settings enabled for the modem method alone,
// the number to dial, and the modem list filled once.
#include "registration/elements/PmRegPage.h"

class ModemPage : public PmRegPage {
public:
    // The PAGE arguments; both numbers empty.
    ModemPage(PmStrStream& stream, PmWind* owner);

    // The two words of SETPHONES.
    virtual void SetPhones(const PmString& first, const PmString& second);
    // The children's Refresh, then the elements made consistent.
    void Refresh() override;
    // The telephony line manager's modem list into an empty "_MDM".
    void FillModemList();
    int HandleCommand(PmWind* sender, int command, int argument) override;
    bool Show(bool show) override;

    const PmString& GetFirstNumber() const { return m_first; }
    const PmString& GetSecondNumber() const { return m_second; }

private:
    PmString m_first;
    PmString m_second;
};
