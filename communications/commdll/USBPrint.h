#pragma once
// USBPrint: chooses a USB printer interface and writes a file to it raw.
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/USBUtilities.h"

class USBPrint : public USBUtilities {
public:
    USBPrint();
    ~USBPrint() override;

    // The first interface with a blank product id, else the first whose
    // hardware id holds "&pid_" and the id (without regard to case).
    bool ConnectToPort(const CZString& productId);
    CZString GetInterfaceName() const { return m_devicePath; }
    // The bytes written to the printer.
    DWORD WriteFile(const CZString& path);

private:
    CZString m_devicePath;
};
