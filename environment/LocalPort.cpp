#include "environment/LocalPort.h"

#include <vector>
#include "platform/system/WinError.h"
#include "platform/spooler/WinSpool.h"

namespace {

HANDLE OpenAdministered(const CZString& objectName) {
    std::vector<WCHAR> name(objectName.c_str(), objectName.c_str() + objectName.GetLength() + 1);
    PRINTER_DEFAULTSW defaults{};
    defaults.DesiredAccess = SERVER_ACCESS_ADMINISTER;
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, &defaults)) return nullptr;
    return handle;
}

}  // namespace

LocalPort::LocalPort() = default;

LocalPort::~LocalPort() = default;

bool LocalPort::OpenPort(const CZString& portName) {
    HANDLE port = OpenAdministered(CZString(u",XcvPort ") + portName);
    if (port == nullptr) return false;
    ClosePrinter(port);
    return true;
}

bool LocalPort::AddLocalPort(const CZString& portName) {
    if (OpenPort(portName)) return true;
    HANDLE monitor = OpenAdministered(CZString(u",XcvMonitor Local Port"));
    if (monitor == nullptr) return false;
    std::vector<WCHAR> name(portName.c_str(), portName.c_str() + portName.GetLength() + 1);
    DWORD needed = 0;
    DWORD status = ERROR_SUCCESS;
    bool added = XcvDataW(monitor, u"AddPort", reinterpret_cast<PBYTE>(name.data()),
                          static_cast<DWORD>(name.size() * sizeof(WCHAR)), nullptr, 0, &needed, &status) &&
                 status == ERROR_SUCCESS;
    ClosePrinter(monitor);
    return added;
}
