#include "installer/installer2/ScannerDevice.h"

#include "platform/WinError.h"
#include "platform/WinThread.h"

int InstallScannerDevice(ScannerInstallRequest& request) {
    CZString line(u"ZDriverInstaller: device installation from an INF is not in this build; ");
    line += request.hardwareId;
    line += u" is not installed";
    OutputDebugStringW(line.c_str());
    SetLastError(ERROR_NOT_SUPPORTED);
    return 2;
}
