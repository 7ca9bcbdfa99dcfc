// The wizard's cancel dialog and its offer of the backup method.
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinUser.h"
#include "registration/wizard/AltRegMethodDlg.h"
#include "registration/wizard/CancelRegMgr.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/ReminderKeeper.h"

bool RegWind::ConfirmCancel(bool fromButton) {
    long minutes = static_cast<long>(m_remindDays) * 1440;
    const long test = ReminderKeeper().GetTestMinutes();
    if (test >= 1 && test <= 999) minutes = test;
    const UINT templateId = m_cancelTemplate != 0 ? static_cast<UINT>(m_cancelTemplate) : CancelRegMgr::kDefaultTemplate;
    OpenProductRegistryKey();
    FieldTag product;
    product.AssignWide(m_headers.GetValue(FieldTag("PROD")).c_str());
    CancelRegMgr dialog(templateId, product, m_headers.GetValue(FieldTag("PRNM")), minutes, m_remindDays, this);
    dialog.SetStatusWriter([this](BYTE letter) { RecordStatus(letter); });
    dialog.SetProductKey(m_productKey);
    if (m_statusLetter != 0) dialog.SetStatusLetter(m_statusLetter);
    dialog.SetHideCancel(fromButton ? 1 : 0);
    dialog.SetReminderLinkName(SubstituteText(m_reminderLinkName, false));
    dialog.SetRegistryKey(m_registryKeyTag, LookupValue(m_registryKeyTag));
    dialog.SetLanguage(GetCurrentLanguage());
    dialog.SetRelaunchArguments(m_relaunchArguments.Left(255));
    const INT_PTR answer = dialog.DoModal();
    if (m_hWnd != nullptr) {
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateWindow(m_hWnd);
    }
    if (dialog.GetResultCode() == CancelRegMgr::kResultDontRemind) {
        CancelWizardReminders();
        if (m_cleanupFlags & 2) Uninstall();
    }
    return answer != IDOK;
}

bool RegWind::OfferBackupMethod() {
    AltRegMethodDlg dialog(this);
    return dialog.DoModal() == IDOK;
}
