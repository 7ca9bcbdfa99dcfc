#include "registration/record/SerialNumberSource.h"

#include <ctime>
#include <random>

#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "registration/record/RegFile.h"

namespace {

void ShowMissingDefineBox() {
    MessageBoxW(nullptr, u"Must put define in Meta Program", u"Developer Warning", MB_OK | MB_TOPMOST);
}

// Seconds from 1 January 1998 00:00 local time to the given time.
int64_t SecondsSince1998(int64_t seconds) {
    std::tm start = {};
    start.tm_year = 98;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    return seconds - static_cast<int64_t>(std::mktime(&start));
}

}  // namespace

void SerialNumberSource::Reset() {
    m_hasNumber = 0;
    m_mode = 0;
    m_freshEachRun = 0;
    m_creationTime = static_cast<int64_t>(std::time(nullptr));
    m_prefix.Empty();
    m_suffix.Empty();
    m_number.Empty();
    m_location.Empty();
}

void SerialNumberSource::SetMode(WCHAR mode) {
    switch (mode) {
    case u'A': case u'C': case u'M': case u'm': case u'R': case u'T': case u't': m_mode = mode; break;
    default: m_mode = u'A'; break;
    }
    m_freshEachRun = m_mode == u't' ? 1 : 0;
}

void SerialNumberSource::SetAffixes(const PmString& prefix, const PmString& suffix) {
    m_prefix = prefix.Left(kMaxAffix - 1);
    m_suffix = suffix.Left(kMaxAffix - 1);
}

void SerialNumberSource::SetLocation(const PmString& location) { m_location = location.Left(kMaxLocation - 1); }

void SerialNumberSource::SetNumber(const PmString& number) {
    m_number = number.Left(kMaxNumber);
    m_hasNumber = 1;
}

PmString SerialNumberSource::GetNumber() {
    if (m_number.IsEmpty()) Create();
    return m_number;
}

bool SerialNumberSource::ReadFromRegistry(const PmString& location) {
    PmString value;
    if (!ReadRegistryValue(false, HKEY_LOCAL_MACHINE, location, value)) return false;
    m_number = value.Left(kMaxNumber);
    return true;
}

void SerialNumberSource::Create() {
    switch (m_mode) {
    case u'A':
    case u'C': {
        unsigned long tail = 0;
        if (m_mode == u'A') {
            const int64_t elapsed = static_cast<int64_t>(std::time(nullptr)) - m_creationTime;
            tail = static_cast<unsigned long>((elapsed < 0 ? -elapsed : elapsed) % 1000);
        } else {
            std::minstd_rand generator(static_cast<unsigned>(std::clock()));
            tail = static_cast<unsigned long>(generator() % 1000);
        }
        const int64_t since = SecondsSince1998(m_creationTime);
        m_number.Format(u"%09.9lu%04.4lu", static_cast<unsigned long>(since < 0 ? 0 : since), tail);
        m_hasNumber = 1;
        break;
    }
    case u'M':
    case u'm': ShowMissingDefineBox(); return;
    case u'R': m_hasNumber = ReadFromRegistry(m_location) ? 1 : 0; break;
    case u'T':
    case u't':
        m_hasNumber = ReadFromRegistry(m_prefix + m_suffix) ? 1 : 0;
        if (m_hasNumber == 0) Check();
        return;
    default: break;
    }
    if (m_hasNumber != 0) m_number = (m_prefix + m_number + m_suffix).Left(kMaxNumber);
}

bool SerialNumberSource::Check() {
    if (m_hasNumber != 0) return true;
    if (m_mode == u'M' || m_mode == u'm') {
        ShowMissingDefineBox();
    } else if (m_mode == u'T' || m_mode == u't') {
        MessageBoxW(nullptr,
                    u"Missing required input parameter. Please click on the shortcut to this application rather "
                    u"than the application itself if you wish to register.",
                    u"Missing Parameter", MB_OK | MB_TOPMOST);
        PostQuitMessage(0);
    }
    return m_mode == 0;
}
