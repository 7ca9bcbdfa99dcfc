#pragma once
// The country dialer (COUNTRYDIALER): a country list, a number-type list
// and a number list over the service's dial-up numbers, and the number box
// whose text is the element's value.
#include <memory>

#include "registration/channels/CountryDialer.h"
#include "registration/elements/PmBasicWindow.h"

class PmCombo;
class PmEdit;

class CtryDialerWind : public PmBasicWindow {
public:
    // Tag, rectangle and control id; the table of the script's language
    // ("???" keeps "EN").
    CtryDialerWind(PmStrStream& stream, PmWind* owner, const LangCode& language);
    ~CtryDialerWind() override;

    // Which list changed: 0 country, 1 number type, 2 number.
    void OnSelChange(int which);

    int HandleCommand(PmWind* sender, int command, int argument) override;
    // The number box's text.
    WCHAR* GetText(WCHAR* buffer, int capacity) override;
    void ApplyFont(PmFont* font) override;

    PmCombo* GetList(int which) const { return which >= 0 && which < 3 ? m_lists[which] : nullptr; }
    PmEdit* GetNumberBox() const { return m_number; }
    const CountryDialer& GetDialer() const { return m_dialer; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnCommandMessage(WPARAM, LPARAM);
    // Enabling the chooser enables its four parts.
    LRESULT OnEnable(WPARAM, LPARAM);

private:
    PmString ListText(int which) const;
    // The dialer's texts of the column into its list.
    void FillList(int which, const PmString& country, const PmString& type);
    void Refill(int which, const PmString& country, const PmString& type);

    CountryDialer m_dialer;
    PmCombo* m_lists[3] = {};
    PmEdit* m_number = nullptr;
};
