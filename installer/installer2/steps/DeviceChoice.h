#pragma once
// Choosing the devices: the silent set-up's printer, else the printer a web
// page left its cookies for, else the search page's; then the default drivers
// or the options page, which build the elements to install from them.
#include <memory>

#include "installer/installer2/records/InstallerContext.h"

class VantraHDInstallDlg;

// The web-install page, one for the context's life.
struct WebInstallPageRecord {
    WebInstallPageRecord();
    ~WebInstallPageRecord();
    WebInstallPageRecord(const WebInstallPageRecord&) = delete;
    WebInstallPageRecord& operator=(const WebInstallPageRecord&) = delete;

    std::unique_ptr<VantraHDInstallDlg> webInstallPage;
};

// What choosing the devices reads and sets.
using DeviceChoiceRecords = StepRecords<InstallerEnvironment, InstallerSettings, InstallerModelData, InstallerChoice,
                                        InstallerResults, WebInstallPageRecord>;

// The search page (and the web-install check) and the options page, for
// printers or scanners. False with cancelled set when the user cancelled.
bool ChooseDevices(DeviceChoiceRecords records, bool scanners);
