#pragma once
// The calls of kqcore into kqcoms. kqcore does not link kqcoms: each entry
// binds the exported operation it needs through the delay-load hook on
// first use, so a missing kqcoms raises ExceptionDelayLoadDllLoadFailure
// (or DelayLoadError) out of the first call and the data model works
// without it until device communication is used. No kqcoms symbol is
// referenced at link time; objects of kqcoms classes are built and
// destroyed through their bound constructors and destructors.
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "utilities/utilitiesdll/ByteBuffer.h"
#include "utilities/utilitiesdll/CZString.h"
#include "platform/WinTypes.h"

namespace ComsDelayLoad {

// The mangled names of every operation bound, for the check that kqcoms
// still exports them all.
KQCORE_API const char* const* BoundOperationNames(unsigned& count);

// ZHttp::DownloadHttpContent (remembered protocol) over a ZHttp built with
// the stop event, no window and, when timeoutMilliseconds is not 0, that
// time-out. direct: no proxy.
KQCORE_API bool DownloadHttpContent(HANDLE stopEvent, DWORD timeoutMilliseconds, const CZString& host,
                                    const CZString& path, ByteBuffer& output, bool direct, const WCHAR* user,
                                    const WCHAR* password);

// What ThreadedWsd keeps of a WS-Print status group.
struct PrinterStatusAnswer {
    long long printerCurrentTime = 0;  // seconds, UTC
    bool changeCounterPresent = false;
    int changeCounter = -1;
};
// ZelorWsdRequest::GetPrinterElements for the status group only; false when
// there is no response or no status group in it.
KQCORE_API bool GetPrinterStatus(const CZString& printerAddress, PrinterStatusAnswer& answer);

// PrintingDevice::GetIdentification with the address; on success the model
// name and the system object id.
KQCORE_API bool IdentifyDevice(const CZString& address, bool pingFirst, bool askSubnet, bool useBasicDeviceService,
                               const CZString& community, CZString& model, CZString& systemObjectId);

// CIPAddress::WrapIPv6URLIfNeeded: an IPv6 literal gains square brackets.
KQCORE_API bool WrapIPv6URLIfNeeded(CZString& url);

}  // namespace ComsDelayLoad
