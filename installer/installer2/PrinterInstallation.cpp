#include "installer/installer2/PrinterInstallation.h"

#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "environment/ProductData.h"
#include "environment/TCPMonPort.h"
#include "installer/installer2/InstallSteps.h"
#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/InstallerTexts.h"
#include "platform/WinError.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

namespace {

// The page-description language bit a driver type needs; 0 when not tested.
ULONGLONG LanguageBit(int driverType) {
    switch (driverType) {
    case 0: return 0x200;
    case 1: return 0x80;
    case 2: return 0x40;
    default: return 0;
    }
}

void StartPrinterProgress(InstallerDataModule& module) {
    const int type = module.installType;
    const bool vld = type == 7;
    std::vector<ProgressStep> steps{MakeProgressStep(vld ? 41347 : 41342, 100),
                                    MakeProgressStep(vld ? 41377 : 41372, 150),
                                    MakeProgressStep(vld ? 41392 : 41387, 200)};
    StartElementProgress(module, LanguageText(vld ? 41337 : type == 3 ? 42200 : 41336), LanguageText(vld ? 41340 : 41339),
                         std::move(steps));
}

// False when the element failed (its failure recorded).
bool InstallOne(InstallerDataModule& module, int index) {
    ElementToInstall& element = module.elementsToInstall.At(index);
    ProgressDlg& progress = *module.progressPage;
    auto fail = [&](UINT text, bool withError) {
        const DWORD error = GetLastError();
        FailElement(module, index, LanguageText(text), withError ? &error : nullptr);
        return false;
    };

    ProductData product;
    if (product.Initialize(INVALID_HANDLE_VALUE, element.modelKey, ProductData::ModelTypeSysObjectId,
                           element.modelInfo.modelName)) {
        const ULONGLONG languages = product.GetSupportedPDLS();
        if (module.installType == 7) {
            const int type = element.driver.driverType;
            const WCHAR* suffix = type == 0 && (languages & 0x200) ? u" PS" : type == 2 && (languages & 0x40) ? u" PCL6" : u"";
            element.queueName.Format(u"%s %s%s", product.GetModelName().c_str(), u"VLD", suffix);
        }
        const ULONGLONG needed = LanguageBit(element.driver.driverType);
        if (languages != 0 && needed != 0 && (languages & needed) == 0) return fail(41432, false);
    }

    PreparePackagePaths(module, element);
    if (!module.fetcher.Fetch(&element.driver, &element.target)) return fail(41402, true);
    progress.AdvanceToStep(CZString());

    const bool usb = element.connection == 1;
    if (!usb) {
        if (!PrintDriver::AddPrintDriver(element.target.inf, element.driver.name, element.target.tempPath))
            return fail(41403, true);
        progress.AdvanceToStep(CZString());
        TCPMonPort port;
        if (!port.AddTCPPort(element.address, TCPMonPort::PortTypeRaw)) return fail(41404, true);
        element.portName = port.GetPortName();
    }

    Printer printer;
    bool created = false;
    if (usb) {
        created = printer.AddUSBPrinter(element.queueName, element.modelInfo.modelName,
                                        element.target.tempPath + u"\\" + element.target.inf, element.driver.name,
                                        element.usbPort, false, false);
        if (created) progress.AdvanceToStep(CZString());
    } else if (element.connection == 2) {
        created = printer.AddLocalPrinter(element.queueName, element.driver.name, element.portName, false, false);
    }
    if (!created) return fail(41405, true);

    element.result = 1;
    CZString name;
    if (printer.GetPrinterName(name)) element.queueName = name;
    progress.AdvanceToStep(CZString());
    UpdateInstallOutcome(module, true);
    EndElementProgress(module, index, ProgressData::kSucceeded);
    return true;
}

}  // namespace

void InstallPrinterQueues(InstallerDataModule& module) {
    for (int index = 0; index < module.elementsToInstall.GetCount(); ++index) {
        if (module.elementsToInstall.At(index).driver.kind != 0) continue;
        StartPrinterProgress(module);
        InstallOne(module, index);
    }
}

bool InstallPrinterElements(InstallerDataModule& module) {
    PrepareFetcher(module);
    if (!ChooseDevices(module, false)) return false;
    PrepareFetcher(module);  // the options page may have changed the download switches
    InstallPrinterQueues(module);
    return EndInstallStep(module);
}
