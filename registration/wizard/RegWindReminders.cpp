// The wizard's reminders: the check at a reminder start, remind-later and cancelling.
#include <cstdint>
#include "platform/registry/WinRegistry.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/ReminderKeeper.h"

namespace {

PmString ReminderLanguageText() {
    const char* code = GetCurrentLanguage().AsString();
    PmString text;
    if (code == nullptr || code[0] == 0 || std::string(code) == "???") return text;
    for (const char* c = code; *c != 0; ++c) text += PmString(static_cast<WCHAR>(static_cast<unsigned char>(*c)));
    return text;
}

}  // namespace

bool RegWind::CheckReminder() {
    OpenProductRegistryKey();
    if (m_productKey == nullptr) return false;
    WCHAR status[51] = {};
    DWORD size = 100, type = 0;
    if (RegQueryValueExW(m_productKey, u"RegStatus", nullptr, &type, reinterpret_cast<BYTE*>(status), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ || size < sizeof(WCHAR) || status[0] != u'L')
        return false;
    BYTE due[100] = {};
    size = sizeof due;
    if (RegQueryValueExW(m_productKey, u"RemindTime", nullptr, &type, due, &size) != ERROR_SUCCESS ||
        (type != REG_DWORD && type != REG_QWORD) || size < 4)
        return false;
    uint64_t when = 0;
    for (DWORD i = 0; i < size && i < 8; ++i) when |= static_cast<uint64_t>(due[i]) << (8 * i);
    const int64_t now = ReminderNow();
    if (now < 0 || when > static_cast<uint64_t>(now)) return false;
    OnReminderDue();
    return true;
}

void RegWind::RemindLater() {
    OpenProductRegistryKey();
    const long minutes = static_cast<long>(m_remindDays) * 1440;
    ReminderKeeper keeper;
    keeper.Schedule(SubstituteText(m_reminderLinkName, false), ReminderLanguageText(), m_relaunchArguments,
                    m_registryKeyTag, LookupValue(m_registryKeyTag), minutes, false);
    keeper.SetRemindTime(m_productKey, minutes);
    RecordStatus('L');
}

void RegWind::CancelWizardReminders() {
    CancelReminders(SubstituteText(m_reminderLinkName, false), m_productKey);
}
