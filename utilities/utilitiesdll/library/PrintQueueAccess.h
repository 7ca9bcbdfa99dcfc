#pragma once
// PrintQueueAccess: what the utilities ask of print queues and their
// drivers, answered by the environment. The environment installs its
// answers when kqutil loads; without them every queue is unknown (no queue
// opens, no printer data, no driver).
#include <functional>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

struct DRIVER_INFO_8W;

class KQUTIL_API PrintQueueAccess {
public:
    virtual ~PrintQueueAccess();

    // The installed answers; never null.
    static PrintQueueAccess& Get();
    // Installed once at library start; null puts back the unknown queues.
    // The object must outlive every caller.
    static void Install(PrintQueueAccess* access);

    // Neither null nor INVALID_HANDLE_VALUE.
    static bool IsValidHandle(HANDLE printer) { return printer != nullptr && printer != INVALID_HANDLE_VALUE; }
    // A queue published under its hidden directory name ("\\CSR|" in it).
    static bool IsHiddenGuidPrinter(const CZString& queueName) { return queueName.Find(u"\\\\CSR|") >= 0; }

    // A handle of the named queue, closed with CloseQueue; raises
    // ExceptionPrinterFailure when the queue cannot be opened.
    virtual HANDLE OpenQueue(const CZString& queueName) = 0;
    virtual void CloseQueue(HANDLE printer) = 0;
    // The queue's name; false, and name empty, when it cannot be read.
    virtual bool GetPrinterName(HANDLE printer, CZString& name) = 0;
    // A printer data text of the queue; empty when missing.
    virtual CZString GetPrinterDataString(HANDLE printer, const CZString& key, const CZString& value) = 0;
    // Calls use with the queue driver's level-8 record, valid during the
    // call, when the driver reports one; raises ExceptionPrintDriverFailure
    // when it cannot be read.
    virtual void ReadDriverInfo8(HANDLE printer, const std::function<void(const DRIVER_INFO_8W&)>& use) = 0;
    // The folder of the driver's own data for the queue.
    virtual CZString GetDriverDataFolder(HANDLE printer) = 0;
    // The driver's cabinet of language text tables; empty when there is none.
    virtual CZString GetDriverTextCabinet(HANDLE printer) = 0;
};
