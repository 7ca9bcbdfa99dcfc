#pragma once
// Printer: a printer queue reached through the print spooler. It owns or only
// wraps a queue handle, reads the queue's information records, reads and
// writes its printer data (plain and CRC-protected), the identity values the
// installer stores per queue, the stored default device modes and the
// per-user device-mode caches; it creates, shares and publishes queues and
// finds the network address of the device behind a queue.
//
// The information and printer-data buffers are overwritten by every read;
// pointers into them are valid until the next read or the object's end.
// Operations given a queue name open a temporary handle and answer false or
// none when it cannot be opened. Spooler answers of the printer-data calls
// are left in the thread's last error.
//
// The port cache (queue name to port name) is shared by every thread under
// the lock "PrinterPortCaches"; an entry is read again when the queue's
// spooler change id has moved, so a port changed by another process is seen.
#include <map>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinTypes.h"

class AttributeBytesIndexedList;

class KQUTIL_API Printer {
public:
    Printer();
    // Wraps the handle; not owned.
    explicit Printer(HANDLE printer);
    // Opens the queue (all access or default access) and owns the handle;
    // raises ExceptionPrinterFailure.
    Printer(const CZString& queueName, bool allAccess);
    virtual ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // ---- Handles
    static bool IsValidHandle(HANDLE printer);
    bool IsValidHandle() const { return IsValidHandle(m_handle); }
    // Open the queue and own the handle; raise ExceptionPrinterFailure.
    HANDLE CreateHandle(const CZString& queueName);
    HANDLE CreateHandle(const CZString& queueName, PRINTER_DEFAULTSW* defaults);
    HANDLE CreateAllAccessHandle(const CZString& queueName);
    // All access, else default access; raises when both are refused.
    HANDLE CreateGreatestAccessHandleAllowed(const CZString& queueName);
    // The invalid handle instead of raising.
    HANDLE TryToCreateHandle(const CZString& queueName, PRINTER_DEFAULTSW* defaults);
    // A second handle on the queue that printer designates; raises when
    // printer is this object's own owned handle or its name cannot be read.
    HANDLE CreateHandle(HANDLE printer, PRINTER_DEFAULTSW* defaults);
    HANDLE CreateAllAccessHandle(HANDLE printer);
    void SetPrinterHandle(HANDLE printer, bool owned);
    // The invalid value when not valid; release hands ownership to the caller.
    HANDLE GetPrinterHandle(bool release);
    // True when the handle was owned.
    bool ClosePrinterHandleIfOwned();

    // ---- Information records
    LPBYTE GetPrinterInfo(HANDLE printer, DWORD level);
    LPBYTE GetPrinterInfo(const CZString& queueName, DWORD level);
    LPBYTE GetPrinterInfo(DWORD level) { return GetPrinterInfo(m_handle, level); }
    LPBYTE GetPrinterInfoPtr() { return m_info.empty() ? nullptr : m_info.data(); }
    DWORD GetPrinterInfoSize() const { return static_cast<DWORD>(m_info.size()); }
    bool SetPrinterInfo(HANDLE printer, DWORD level, LPBYTE record, DWORD command);
    bool SetPrinterInfo(const CZString& queueName, DWORD level, LPBYTE record, DWORD command);
    bool SetPrinterInfo(DWORD level, LPBYTE record, DWORD command) {
        return SetPrinterInfo(m_handle, level, record, command);
    }

    bool GetPrinterName(HANDLE printer, CZString& name);
    bool GetPrinterName(CZString& name) { return GetPrinterName(m_handle, name); }
    // Empty for a local queue.
    bool GetServerName(HANDLE printer, CZString& name);
    bool GetServerName(CZString& name) { return GetServerName(m_handle, name); }
    bool IsRemotePrinterConnection(HANDLE printer);
    bool IsRemotePrinterConnection() { return IsRemotePrinterConnection(m_handle); }
    bool GetPrintDriverName(HANDLE printer, CZString& name);
    bool GetPrintDriverName(const CZString& queueName, CZString& name);
    bool GetPrintDriverName(CZString& name) { return GetPrintDriverName(m_handle, name); }
    bool GetShareName(HANDLE printer, CZString& name);
    bool GetShareName(CZString& name) { return GetShareName(m_handle, name); }
    bool GetPrintProcessorName(HANDLE printer, CZString& name);
    bool GetPrintProcessorName(CZString& name) { return GetPrintProcessorName(m_handle, name); }
    bool IsMSSeparatorPageSelected(HANDLE printer);
    bool IsMSSeparatorPageSelected() { return IsMSSeparatorPageSelected(m_handle); }
    bool GetPrinterNameInStandardFormForUseAsRegKey(CZString& key);

    // The name of a directory-published queue's hidden form: holds "\\CSR|".
    static bool IsHiddenGuidPrinter(const CZString& queueName);
    // False and an empty buffer on failure; false at once without count.
    static bool EnumeratePrinters(DWORD flags, DWORD level, ByteBuffer& buffer, DWORD* count);
    // The local queues at level 2 (PRINTER_INFO_2W records); the count.
    static DWORD EnumLocalPrinters(ByteBuffer& buffer);

    // ---- Print processors
    bool IsPrintProcessorInstalled(const CZString& name);
    // Local queues only.
    bool SetPrintProcessorName(const CZString& name);
    bool IsUsingZelorNextGenPrintProcessor(HANDLE printer);
    bool IsUsingWinPrintPrintProcessor(HANDLE printer);
    bool IsUsingMs_XpsPrintProcessor(HANDLE printer);

    // ---- Printer data
    bool EnumPrinterDataExW(const CZString& key, std::vector<CZString>& names);
    bool EnumPrinterKeyW(const CZString& key, std::vector<CZString>& names);
    // The data in this object's buffer, or none.
    const BYTE* GetPrinterDataExW(HANDLE printer, const CZString& key, const CZString& value);
    const BYTE* GetPrinterDataExW(const CZString& queueName, const CZString& key, const CZString& value);
    const BYTE* GetPrinterDataExW(const CZString& key, const CZString& value) {
        return GetPrinterDataExW(m_handle, key, value);
    }
    const BYTE* GetPrinterDataW(const CZString& value);
    bool GetPrinterDataW(const CZString& value, ByteBuffer& data);
    // Empty when it cannot be read.
    CZString GetPrinterDataString(const CZString& key, const CZString& value);
    const BYTE* GetPrinterDataPtr() const { return m_data.empty() ? nullptr : m_data.data(); }
    DWORD GetPrinterDataSize() const { return static_cast<DWORD>(m_data.size()); }
    DWORD GetPrinterDataType() const { return m_dataType; }
    bool SetPrinterDataExW(HANDLE printer, const CZString& key, const CZString& value, DWORD type, const BYTE* data,
                           DWORD size);
    bool SetPrinterDataExW(const CZString& queueName, const CZString& key, const CZString& value, DWORD type,
                           const BYTE* data, DWORD size);
    bool SetPrinterDataExW(const CZString& key, const CZString& value, DWORD type, const BYTE* data, DWORD size) {
        return SetPrinterDataExW(m_handle, key, value, type, data, size);
    }
    bool SetPrinterDataW(const CZString& value, DWORD type, const BYTE* data, DWORD size);
    // A REG_SZ with its terminator in "PrinterDriverData".
    bool SetPrinterDataString(const CZString& value, const CZString& text);
    bool DeletePrinterDataExW(const CZString& key, const CZString& value);
    bool DeletePrinterDataW(const CZString& value);
    // CRC-32 of the payload (4 bytes little-endian), then the payload.
    bool SetCrc32PrinterData(const CZString& value, DWORD type, const BYTE* data, DWORD size);
    // The payload when its CRC matches; otherwise none and an empty buffer.
    const BYTE* GetCrc32PrinterData(const CZString& value);
    const BYTE* GetCrc32PrinterDataPtr() const { return m_data.size() > 4 ? m_data.data() + 4 : nullptr; }
    DWORD GetCrc32PrinterDataSize() const { return m_data.size() > 4 ? static_cast<DWORD>(m_data.size() - 4) : 0; }

    // ---- Identity values the installer stores
    CZString GetPrinterProductUniqueIdFromIniFile();
    CZString GetPrinterModelIdFromIniFile();
    DWORD GetPrinterModelVersion();

    // ---- Device modes; raise ExceptionPrinterFailure
    static ByteBuffer GetRawSystemDefaultDevmode(HANDLE printer);
    static ByteBuffer GetRawUserDefaultDevmode(HANDLE printer);

    // ---- The current user's device-mode caches
    bool ClearDevmode1stLevelCache();
    bool ClearDevmodeMergeCache();

    // Whether the queue's driver is this library's; details describe the
    // queue when it is not.
    static bool TestPrinterHandle(HANDLE printer, CZString& details);

    // ---- Installation and sharing
    bool AddLocalPrinter(const CZString& name, const CZString& driver, const CZString& port, bool makeDefault,
                         bool shared);
    bool AddUSBPrinter(const CZString& name, const CZString& driverFragment, const CZString& infPath,
                       const CZString& driver, const CZString& hardwareId, bool makeDefault, bool shared);
    bool SharePrinter(HANDLE printer, CZString& shareName);
    bool SharePrinter(CZString& shareName) { return SharePrinter(m_handle, shareName); }
    bool SharePrinter(const CZString& queueName, CZString& shareName);
    bool PrintTestPage();
    // Spooler or administrator only.
    bool RepublishInformation(HANDLE printer);
    bool RepublishInformation(const CZString& queueName);
    bool RepublishInformation() { return RepublishInformation(m_handle); }

    // ---- Port and network address
    bool GetPrinterPort(HANDLE printer, CZString& port);
    bool GetPrinterPort(CZString& port) { return GetPrinterPort(m_handle, port); }
    bool GetPrinterIPOrHostFromPort(HANDLE printer, HMODULE module, CZString& address, CZString& monitor);
    bool GetPrinterIPOrHostFromPort(HANDLE printer, CZString& address, CZString& monitor) {
        return GetPrinterIPOrHostFromPort(printer, nullptr, address, monitor);
    }
    // list may be null: the queue's device settings are read.
    bool GetCurrentPrinterIPOrHost(HANDLE printer, CZString& address, AttributeBytesIndexedList* list);
    bool GetCurrentPrinterIPOrHost(CZString& address, AttributeBytesIndexedList* list) {
        return GetCurrentPrinterIPOrHost(m_handle, address, list);
    }

private:
    struct PortCacheEntry {
        CZString port;
        DWORD changeId = 0;
    };

    bool ReadInfo(HANDLE printer, DWORD level);
    // The level-2 record of printer into this object's buffer, or null.
    const PRINTER_INFO_2W* ReadLevel2(HANDLE printer);
    bool Level2Text(HANDLE printer, LPWSTR PRINTER_INFO_2W::*field, CZString& out);
    // The queue's unique name among the local queues' printer and share names.
    static CZString UniqueQueueName(const CZString& name, const ByteBuffer& locals, DWORD count);
    bool AddQueue(const CZString& uniqueName, const CZString& driver, const CZString& port, bool makeDefault,
                  bool shared);
    bool ClearMergedDmsSubKey(const CZString& subKey, bool stampTime);
    bool GetIPOrHostNameFromTcpMon(HANDLE printer, CZString& address, const PRINTER_INFO_2W* record);
    static bool GetMonitorsSubKeyPath(HKEY hive, HMODULE module, CZString& path);
    static bool ChangeIdOf(HANDLE printer, DWORD& changeId);

    HANDLE m_handle;
    bool m_ownsHandle = false;
    std::vector<BYTE> m_info;
    LONG m_infoLevel = -1;
    ByteBuffer m_data;
    DWORD m_dataType = static_cast<DWORD>(-1);

    static std::map<CZString, PortCacheEntry>& PortCaches();
    static CriticalResource& PortCachesResource();
};
