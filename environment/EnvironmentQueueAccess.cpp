// The environment's answers to the utilities' questions about print queues
// (PrintQueueAccess), installed when kqutil loads.
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"

#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "platform/spooler/WinSpool.h"

namespace {

class EnvironmentQueueAccess : public PrintQueueAccess {
public:
    HANDLE OpenQueue(const CZString& queueName) override {
        Printer queue;
        queue.CreateHandle(queueName);
        return queue.GetPrinterHandle(true);
    }

    void CloseQueue(HANDLE printer) override {
        Printer queue;
        queue.SetPrinterHandle(printer, true);
    }

    bool GetPrinterName(HANDLE printer, CZString& name) override { return Printer(printer).GetPrinterName(name); }

    CZString GetPrinterDataString(HANDLE printer, const CZString& key, const CZString& value) override {
        return Printer(printer).GetPrinterDataString(key, value);
    }

    void ReadDriverInfo8(HANDLE printer, const std::function<void(const DRIVER_INFO_8W&)>& use) override {
        PrintDriver driver;
        const BYTE* record = driver.GetDriverInfo(printer, 8);
        if (record != nullptr) use(*reinterpret_cast<const DRIVER_INFO_8W*>(record));
    }

    CZString GetDriverDataFolder(HANDLE printer) override {
        return PrintDriver::GetZelorDriverDataFilePathFromHandle(printer);
    }

    CZString GetDriverTextCabinet(HANDLE printer) override {
        return PrintDriver().GetDriverFiles(printer, PrintDriver::FT_TEXT_CAB, CZString());
    }
};

// Installed by the run-time start-up code when the library loads and never
// destroyed: threads may still ask while the process ends.
struct Installation {
    Installation() { PrintQueueAccess::Install(new EnvironmentQueueAccess); }
};

Installation g_installation;

}  // namespace
