#include "utilities/utilitiesdll/library/PrintQueueAccess.h"

#include <atomic>

#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"

namespace {

// No queue is known: what the utilities see without the environment.
class UnknownQueues : public PrintQueueAccess {
public:
    HANDLE OpenQueue(const CZString& name) override {
        ZLR_THROW(ExceptionPrinterFailure, u"cannot open the queue \"%s\": no print-queue access is installed",
                  name.c_str());
    }
    void CloseQueue(HANDLE) override {}
    bool GetPrinterName(HANDLE, CZString& name) override {
        name.Empty();
        return false;
    }
    CZString GetPrinterDataString(HANDLE, const CZString&, const CZString&) override { return CZString(); }
    void ReadDriverInfo8(HANDLE, const std::function<void(const DRIVER_INFO_8W&)>&) override {
        ZLR_THROW(ExceptionPrintDriverFailure,
                  u"cannot read the driver of a queue: no print-queue access is installed");
    }
    CZString GetDriverDataFolder(HANDLE) override { return CZString(); }
    CZString GetDriverTextCabinet(HANDLE) override { return CZString(); }
};

// Never destroyed: threads may still ask while the process ends.
UnknownQueues& Unknown() {
    static UnknownQueues* unknown = new UnknownQueues;
    return *unknown;
}

std::atomic<PrintQueueAccess*> g_installed{nullptr};

}  // namespace

PrintQueueAccess::~PrintQueueAccess() = default;

PrintQueueAccess& PrintQueueAccess::Get() {
    PrintQueueAccess* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : Unknown();
}

void PrintQueueAccess::Install(PrintQueueAccess* access) { g_installed.store(access, std::memory_order_release); }
