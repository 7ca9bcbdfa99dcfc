// The system items: screen, processor type, default printer, phone line,
// operating system and the current drive's size and free space.
#include "registration/probes/PmSysInfo.h"

#include "platform/spooler/WinSpool.h"
#include "platform/system/WinSystemFacts.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/files/WinVersion.h"
#include "registration/channels/ComLineMgr.h"

const WCHAR* const SystemInfoTags[12] = {u"CPUM", u"MNRZ", u"????", u"CTYP", u"WP04", u"WP02",
                                         u"WP03", u"WP01", u"OSYS", u"????", u"HDSZ", u"????"};

int SystemInfoItemOfTag(const WCHAR* tag) {
    for (int i = 0; i < 12; ++i)
        if (PmString(SystemInfoTags[i]) == tag) return i;
    return -1;
}

namespace {

// The current drive's total and free kilobytes; false when it cannot be read.
bool CurrentDriveKilobytes(unsigned long long& total, unsigned long long& free) {
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceW(nullptr, &sectors, &bytes, &freeClusters, &clusters)) return false;
    const unsigned long long cluster = static_cast<unsigned long long>(sectors) * bytes;
    total = static_cast<unsigned long long>(clusters) * cluster / 1024;
    free = static_cast<unsigned long long>(freeClusters) * cluster / 1024;
    return true;
}

}  // namespace

PmSysInfo::PmSysInfo() : m_zero(u"0"), m_one(u"1") {}

PmString PmSysInfo::GetItem(unsigned item) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = 276;
    GetVersionExW(&version);
    PmString text;
    switch (item) {
        case 0:
        case 2:
            return m_zero;
        case 1:
            text.Format(u"%i x %i", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            return text;
        case 3:
            text.Format(u"%i", static_cast<int>(system.dwProcessorType));
            return text;
        case 4:
        case 5:
            return m_one;
        case 6: {
            DWORD size = 0;
            GetDefaultPrinterW(nullptr, &size);
            return size > 1 ? m_one : m_zero;
        }
        case 7: {
            // Whether the line mapper opens a phone line; the manager closes
            // it again when it goes.
            ComLineMgr manager;
            LONG status = 0;
            return manager.OpenLine(status, -1) ? m_one : m_zero;
        }
        case 8:
            if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
                return PmString(version.dwMinorVersion > 0 ? u"Windows 98" : u"Windows 95");
            return PmString(u"Windows NT");
        case 9:
            return PmString(version.szCSDVersion);
        case 10: {
            unsigned long long total = 0, free = 0;
            if (!CurrentDriveKilobytes(total, free)) return PmString();
            // A drive of exactly 1, 2 or 4 million KB joins the larger class.
            if (total < 1000000ull) return PmString(u"less than 1 GB");
            if (total < 2000000ull) return PmString(u"1GB to 2GB");
            if (total < 4000000ull) return PmString(u"2GB to 4GB");
            return PmString(u"over 4GB");
        }
        case 11: {
            unsigned long long total = 0, free = 0;
            if (!CurrentDriveKilobytes(total, free)) return PmString();
            text.Format(u"%I64u KB", free);
            return text;
        }
        default:
            return PmString(u"default Info on unspecified Item");
    }
}
