#pragma once
// The cancel dialog of leaving the wizard unregistered: remind me later,
// don't remind me, or register now. Texts from the string table CNCL.
#include <functional>

#include "platform/registry/WinRegistry.h"
#include "registration/wizard/BetterDialog.h"
#include "registration/script/FieldTag.h"
#include "registration/script/LangCode.h"
#include "registration/script/PmString.h"

class CancelRegMgr : public BetterDialog {
public:
    static constexpr UINT kDefaultTemplate = 2100;
    enum Result { kResultNone = 0, kResultClosed = 1, kResultRemind = 2, kResultDontRemind = 4 };

    CancelRegMgr(UINT templateId, const FieldTag& productCode, const PmString& productName, long reminderMinutes,
                 int remindDays, CWnd* parent = nullptr);

    // Records a status letter for the product (the wizard's RecordStatus).
    void SetStatusWriter(std::function<void(BYTE)> writer) { m_statusWriter = std::move(writer); }
    // The product key the remind time goes into (null: not stored).
    void SetProductKey(HKEY key) { m_productKey = key; }
    void SetStatusLetter(BYTE letter) { m_statusLetter = letter; }
    void SetHideCancel(BYTE hide) { m_hideCancel = hide; }
    void SetLanguage(const LangCode& language) { m_language = language; }
    void SetRelaunchArguments(const PmString& arguments) { m_relaunchArguments = arguments; }
    void SetReminderLinkName(const PmString& name) { m_reminderLinkName = name; }
    // The registry-key tag and the value it names.
    void SetRegistryKey(const FieldTag& tag, const PmString& value) {
        m_registryKeyTag = tag;
        m_registryKeyValue = value;
    }
    void SetUseStringTable(BYTE use) { m_useStringTable = use; }

    int GetResultCode() const { return m_resultCode; }
    long GetReminderMinutes() const { return m_reminderMinutes; }

    BOOL OnInitDialog() override;
    // Register now: back to the wizard.
    void OnOK() override { EndDialog(IDOK); }
    // Escape, the close box and Cancel: back to the wizard too.
    void OnCancel() override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnRemindMe();
    void OnDontRemind();

private:
    void SetControlText(int id, const PmString& text);

    FieldTag m_productCode;
    PmString m_productName;
    long m_reminderMinutes = 0;
    int m_remindDays = 14;
    std::function<void(BYTE)> m_statusWriter;
    HKEY m_productKey = nullptr;
    BYTE m_hideCancel = 0;
    BYTE m_statusLetter = 0;
    LangCode m_language;
    PmString m_relaunchArguments;
    int m_resultCode = kResultNone;
    PmString m_reminderLinkName = u"Product Registration";
    FieldTag m_registryKeyTag;
    PmString m_registryKeyValue;
    BYTE m_useStringTable = 1;
};
