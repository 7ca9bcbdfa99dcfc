#include "installer/installer2/steps/PrinterInstallation.h"

#include <algorithm>
#include <vector>

#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "environment/ProductData.h"
#include "environment/TCPMonPort.h"
#include "installer/installer2/steps/FilePackFetcher.h"
#include "installer/installer2/steps/InstallSteps.h"
#include "installer/installer2/texts/InstallerTexts.h"
#include "platform/system/WinError.h"
#include "platform/spooler/WinPrintUi.h"
#include "platform/spooler/WinSpool.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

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

void StartPrinterProgress(ElementRecords records) {
    const int type = records.Get<const InstallerSettings>().installType;
    const bool vld = type == InstallType::GlobalDriver;
    std::vector<ProgressStep> steps{MakeProgressStep(vld ? 41347 : 41342, 100),
                                    MakeProgressStep(vld ? 41377 : 41372, 150),
                                    MakeProgressStep(vld ? 41392 : 41387, 200)};
    StartElementProgress(records, LanguageText(vld ? 41337 : type == InstallType::PrintersAndScanners ? 42200 : 41336), LanguageText(vld ? 41340 : 41339),
                         std::move(steps));
}

bool DriverPresent(const CZString& name) {
    ByteBuffer buffer;
    DWORD count = 0;
    if (!PrintDriver::EnumeratePrinterDrivers(1, buffer, &count)) return false;
    const auto* drivers = reinterpret_cast<const DRIVER_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (drivers[i].pName != nullptr && name.CompareNoCase(drivers[i].pName) == 0) return true;
    return false;
}

std::vector<CZString> PortNames() {
    DWORD needed = 0, count = 0;
    EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<CZString> names;
    if (needed == 0) return names;
    std::vector<BYTE> buffer(needed);
    if (!EnumPortsW(nullptr, 1, buffer.data(), needed, &needed, &count)) return names;
    const auto* ports = reinterpret_cast<const PORT_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (ports[i].pName != nullptr) names.emplace_back(ports[i].pName);
    return names;
}

// The queue, port and driver an element's run added, taken back when it
// fails: a printer reported not installed leaves no queue, no port and no
// driver with files of its own.
struct AddedPieces {
    CZString driver;
    CZString port;
    HANDLE queue = nullptr;

    void TakeBack() const {
        if (queue != nullptr && queue != INVALID_HANDLE_VALUE) DeletePrinter(queue);
        if (!port.IsEmpty()) {
            std::vector<WCHAR> name(port.c_str(), port.c_str() + port.GetLength() + 1);
            DeletePortW(nullptr, nullptr, name.data());
        }
        if (!driver.IsEmpty()) {
            std::vector<WCHAR> name(driver.c_str(), driver.c_str() + driver.GetLength() + 1);
            DeletePrinterDriverExW(nullptr, nullptr, name.data(), DPD_DELETE_UNUSED_FILES, 0);
        }
    }
};

// The error of a failed driver installation with the file or folder it
// concerned.
CZString DriverErrorSubject() {
    WCHAR path[MAX_PATH * 2] = {};
    const DWORD length = PrintUIFailedPathW(path, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 ? CZString(path) : CZString();
}

// The identified model's product id ("zProdUID") and model name
// ("zModelId") in the new queue's printer data; a product id that is no
// queue product id (3 or 4 characters) is not written. False, with the
// error, when the printer data cannot be written.
bool RecordTheModel(Printer& printer, const ProductData& product) {
    CZString productId;
    product.GetInfo(ProductData::InfoFamPath, productId);
    if ((productId.GetLength() == 3 || productId.GetLength() == 4) &&
        !printer.SetPrinterDataString(u"zProdUID", productId))
        return false;
    const CZString model = product.GetModelName();
    return model.GetLength() < 2 || printer.SetPrinterDataString(u"zModelId", model);
}

// The fetched package's product cabinet of the identified model ("kq" +
// product id + "QD.cab", the one the model's queues read), named where the
// package came from, when it is damaged; empty when it is whole or the
// package holds none.
CZString DamagedProductCabinet(ElementRecords records, const ElementToInstall& element, const ProductData& product) {
    CZString productId;
    product.GetInfo(ProductData::InfoFamPath, productId);
    if (productId.GetLength() != 3 && productId.GetLength() != 4) return CZString();
    const CZString name = CZString(u"kq") + productId + u"QD.cab";
    const CZString fetched = element.target.tempPath + u"\\" + name;
    if (!OperatingSystem::FileExists(fetched)) return CZString();
    const CZString folder =
        records.Get<InstallerEnvironment>().pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!")) +
        u"\\ProductCabinetCheck";
    const bool damaged = ProductData::IsCabinetDamaged(fetched, folder);
    OperatingSystem::DeleteDirectoryUsingShell(folder);
    if (!damaged) return CZString();
    const bool fromDisc = records.Get<InstallProgress>().fetcher.lastSource == FilePackFetcher::Disc &&
                          element.target.isFolderOnCD;
    return fromDisc ? element.target.cdPath + u"\\" + name : fetched;
}

// The report's advice for a failure of text number text with the system's
// error: the medium, the machine's store or (0) the printer's connection.
UINT AdviceFor(UINT text, DWORD error) {
    const bool storeRefused = error == ERROR_WRITE_PROTECT || error == ERROR_ACCESS_DENIED ||
                              error == ERROR_DISK_FULL;
    if (text == 41432) return 49706;
    // A package the disk could not take is no fault of the disc.
    if (text == 41402) return storeRefused ? 49708 : 49707;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 49707;
    if (storeRefused) return 49708;
    return 0;
}

// False when the element failed (its failure recorded).
bool InstallOne(ElementRecords records, int index) {
    ElementToInstall& element = records.Get<InstallerChoice>().elementsToInstall.At(index);
    ProgressDlg& progress = *records.Get<InstallProgress>().progressPage;
    AddedPieces added;
    auto failWith = [&](UINT text, DWORD error, const CZString& subject) {
        added.TakeBack();
        FailElement(records, index, LanguageText(text), &error);
        element.adviceText = AdviceFor(text, error);
        // Only the machine's own store is write-protected: said in words.
        // The package's folder keeps the system's text.
        if (error == ERROR_WRITE_PROTECT && text != 41402)
            element.errorText = LanguageTextOr(49710, u"This computer's printer settings are read-only.");
        if (!subject.IsEmpty()) {
            element.errorText.TrimRight();
            element.errorText += CZString(u" \"") + subject + u"\"";
        }
        return false;
    };
    auto fail = [&](UINT text, bool withError) {
        const DWORD error = GetLastError();
        if (withError) return failWith(text, error, CZString());
        added.TakeBack();
        FailElement(records, index, LanguageText(text), nullptr);
        element.adviceText = AdviceFor(text, ERROR_SUCCESS);
        return false;
    };

    ProductData product;
    const bool identified = product.Initialize(INVALID_HANDLE_VALUE, element.modelKey, ProductData::ModelTypeSysObjectId,
                                               element.modelInfo.modelName);
    if (identified) {
        const ULONGLONG languages = product.GetSupportedPDLS();
        if (records.Get<const InstallerSettings>().installType == InstallType::GlobalDriver) {
            const int type = element.driver.driverType;
            const WCHAR* suffix = type == DriverType::PostScript && (languages & 0x200) ? u" PS"
                                 : type == DriverType::Pcl6 && (languages & 0x40)   ? u" PCL6"
                                                                                    : u"";
            element.queueName.Format(u"%s %s%s", product.GetModelName().c_str(), u"VLD", suffix);
        }
        const ULONGLONG needed = LanguageBit(element.driver.driverType);
        if (languages != 0 && needed != 0 && (languages & needed) == 0) return fail(41432, false);
    }

    if (!FetchElementPackage(records, element)) {
        const DWORD error = GetLastError();
        return failWith(41402, error, element.target.tempPath);
    }
    // A queue of the model reads its product data from that cabinet: a
    // damaged one installs nothing.
    if (identified) {
        const CZString damaged = DamagedProductCabinet(records, element, product);
        if (!damaged.IsEmpty()) {
            FailElement(records, index,
                        WithValue(LanguageTextOr(49723, u"The driver's product data %s is damaged, so the print driver "
                                                        u"could not be installed."),
                                  damaged),
                        nullptr);
            element.adviceText = 49707;
            return false;
        }
    }
    progress.AdvanceToStep(CZString());

    const bool usb = element.connection == Connection::Usb;
    if (!usb) {
        const bool driverThere = DriverPresent(element.driver.name);
        if (!PrintDriver::AddPrintDriver(element.target.inf, element.driver.name, element.target.tempPath)) {
            const DWORD error = GetLastError();
            CZString subject = DriverErrorSubject();
            // A failure of the store itself names no file.
            if (subject.IsEmpty() && error != ERROR_WRITE_PROTECT && error != ERROR_DISK_FULL)
                subject = element.target.tempPath + u"\\" + element.target.inf;
            return failWith(41403, error, subject);
        }
        if (!driverThere) added.driver = element.driver.name;
        progress.AdvanceToStep(CZString());
        TCPMonPort port;
        const std::vector<CZString> portsBefore = PortNames();
        if (!port.AddTCPPort(element.address, TCPMonPort::PortTypeRaw)) {
            fail(41404, true);
            // The port's record holds no longer address: said in words, with
            // the address cut so that it stays within the report's width.
            if (element.address.GetLength() > TCPMonPort::kMaxAddressLength)
                element.errorText = WithValue(LanguageTextOr(49722, u"The printer's address %s is longer than the 48 "
                                                                    u"characters a printer port can hold."),
                                              element.address.Left(TCPMonPort::kMaxAddressLength) + u"...");
            return false;
        }
        element.portName = port.GetPortName();
        const bool portThere = std::any_of(portsBefore.begin(), portsBefore.end(), [&](const CZString& before) {
            return before.CompareNoCase(element.portName.c_str()) == 0;
        });
        if (!portThere) added.port = element.portName;
    }

    Printer printer;
    bool created = false;
    if (usb) {
        created = printer.AddUSBPrinter(element.queueName, element.modelInfo.modelName,
                                        element.target.tempPath + u"\\" + element.target.inf, element.driver.name,
                                        element.usbPort, false, false);
        if (created) progress.AdvanceToStep(CZString());
    } else if (element.connection == Connection::Network) {
        created = printer.AddLocalPrinter(element.queueName, element.driver.name, element.portName, false, false);
    }
    if (!created) {
        const DWORD error = GetLastError();
        return failWith(41405, error, element.queueName);
    }
    added.queue = printer.GetPrinterHandle(false);

    // The queue names the model the medium's product data identified, so
    // that the driver finds the model in its product cabinet.
    if (identified && !RecordTheModel(printer, product)) {
        const DWORD error = GetLastError();
        return failWith(41405, error, element.queueName);
    }
    element.result = ElementResult::Installed;
    CZString name;
    if (printer.GetPrinterName(name)) element.queueName = name;
    progress.AdvanceToStep(CZString());
    SucceedElement(records, index);
    return true;
}

}  // namespace

void InstallPrinterQueues(ElementRecords records) {
    const ElementsToInstall& elements = records.Get<InstallerChoice>().elementsToInstall;
    for (int index = 0; index < elements.GetCount(); ++index) {
        if (elements.At(index).driver.kind != DriverKind::PrintDriver) continue;
        StartPrinterProgress(records);
        InstallOne(records, index);
    }
}

bool InstallPrinterElements(PrinterStepRecords records) {
    if (!ChooseDevices(records, false)) return false;
    // After the choice: the options page may have changed the download switches.
    PrepareFetcher(records.Get<InstallProgress>(), records.Get<InstallerEnvironment>(),
                   records.Get<InstallerSettings>());
    InstallPrinterQueues(records);
    return EndInstallStep(records.Get<InstallerResults>());
}
