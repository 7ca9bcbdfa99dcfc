#include "registration/wizard/CancelRegMgr.h"

#include <string>

#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/ReminderKeeper.h"

namespace {

// The language code as the reminder's arguments give it; empty while unset.
PmString CancelLanguageText(const LangCode& language) {
    const char* code = language.AsString();
    PmString text;
    if (code == nullptr || std::string(code) == "???") return text;
    for (const char* c = code; *c != 0; ++c) text += PmString(static_cast<WCHAR>(static_cast<unsigned char>(*c)));
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CancelRegMgr, BetterDialog)
ON_COMMAND(4, OnRemindMe)
ON_COMMAND(3, OnDontRemind)
END_MESSAGE_MAP()

CancelRegMgr::CancelRegMgr(UINT templateId, const FieldTag& productCode, const PmString& productName,
                           long reminderMinutes, int remindDays, CWnd* parent)
    : BetterDialog(templateId, parent),
      m_productCode(productCode),
      m_productName(productName.Left(255)),
      m_reminderMinutes(reminderMinutes),
      m_remindDays(remindDays) {}

void CancelRegMgr::SetControlText(int id, const PmString& text) {
    HWND control = ::GetDlgItem(m_hWnd, id);
    if (control != nullptr) SetWindowTextW(control, text.c_str());
}

BOOL CancelRegMgr::OnInitDialog() {
    BetterDialog::OnInitDialog();
    if (m_useStringTable) {
        const FieldTag table("CNCL");
        SetWindowTextW(m_hWnd, GetTableText(u"Product Registration", 1, table).c_str());
        SetControlText(1018, GetTableText(u"Select this to skip the registration process completely.", 2, table));
        // The entry is a format only when it takes the one number.
        const WCHAR* builtIn = u"Remind Me in %d Days";
        PmString format = GetTableText(builtIn, 3, table);
        if (FormatConversionKinds(format) != u"d") format = builtIn;
        PmString remind;
        remind.Format(format.c_str(), m_remindDays);
        SetControlText(4, remind);
        SetControlText(3, GetTableText(u"Don't Remind Me", 4, table));
        SetControlText(IDOK, GetTableText(u"Register Now", 5, table));
    }
    if (m_hideCancel) {
        HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        if (cancel != nullptr) ::ShowWindow(cancel, SW_HIDE);
    }
    return TRUE;
}

void CancelRegMgr::OnCancel() {
    m_resultCode = kResultClosed;
    EndDialog(IDOK);
}

void CancelRegMgr::OnRemindMe() {
    ReminderKeeper keeper;
    keeper.Schedule(m_reminderLinkName, CancelLanguageText(m_language), m_relaunchArguments, m_registryKeyTag,
                    m_registryKeyValue, m_reminderMinutes, false);
    keeper.SetRemindTime(m_productKey, m_reminderMinutes);
    if (m_statusWriter) m_statusWriter('L');
    m_resultCode = kResultRemind;
    EndDialog(IDCANCEL);
}

void CancelRegMgr::OnDontRemind() {
    if (m_statusWriter) m_statusWriter(m_statusLetter != 0 ? m_statusLetter : 'N');
    m_resultCode = kResultDontRemind;
    CancelReminders(m_reminderLinkName, m_productKey);
    EndDialog(IDCANCEL);
}
