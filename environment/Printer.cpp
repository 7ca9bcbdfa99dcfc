#include "environment/Printer.h"

#include <cstring>
#include <memory>

#include "utilities/utilitiesdll/encoding/Crc32.h"
#include "environment/CWSDFunctionDiscovery.h"
#include "environment/DeviceSettingsManager.h"
#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"
#include "environment/PrintDriver.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/threads/RevertToPrinterSelfWrapper.h"
#include "environment/SpoolerCalls.h"
#include "utilities/ground/ThrowSupport.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

namespace {

const WCHAR kPrinterDriverData[] = u"PrinterDriverData";
constexpr int kDataRetries = 5;
constexpr int kCacheAttempts = 10;

using spoolercalls::ReadSized;
using spoolercalls::Writable;

CZString TextOf(const WCHAR* text) { return text != nullptr ? CZString(text) : CZString(); }

// The texts of a multi-string.
std::vector<CZString> MultiStringTexts(const WCHAR* list) {
    std::vector<CZString> texts;
    if (list == nullptr) return texts;
    while (*list != 0) {
        CZString text(list);
        texts.push_back(text);
        list += text.GetLength() + 1;
    }
    return texts;
}

const PRINTER_INFO_2W* LocalQueue(const ByteBuffer& locals, DWORD index) {
    return reinterpret_cast<const PRINTER_INFO_2W*>(locals.data()) + index;
}

bool IsLocalNameTaken(const CZString& candidate, const ByteBuffer& locals, DWORD count) {
    for (DWORD i = 0; i < count; ++i) {
        const PRINTER_INFO_2W* queue = LocalQueue(locals, i);
        if (candidate == TextOf(queue->pPrinterName) || candidate == TextOf(queue->pShareName)) return true;
    }
    return false;
}

void ShowCaughtException(const std::exception& e, const WCHAR* text) {
    ZelorException::DisplayExceptionMessage(false, false, &e, CZString(__FILE__), __LINE__,
                                            CZString(__func__), nullptr, nullptr, CZString(), CZString(text));
}

// The address without the brackets of an IPv6 literal.
CZString WithoutBrackets(const CZString& address) {
    if (address.GetLength() >= 2 && address[0] == u'[' && address[address.GetLength() - 1] == u']') {
        CZString bare = address;
        bare.Remove(u'[');
        bare.Remove(u']');
        return bare;
    }
    return address;
}

// The system's reason for the call that just failed.
CZString LastErrorText() { return ZelorExceptionSupport::SystemErrorText(GetLastError()); }

}  // namespace

// ---- Construction and handles -------------------------------------------------------------------

Printer::Printer() : m_handle(INVALID_HANDLE_VALUE) {}

Printer::Printer(HANDLE printer) : m_handle(printer) {}

Printer::Printer(const CZString& queueName, bool allAccess) : m_handle(INVALID_HANDLE_VALUE) {
    if (allAccess) {
        CreateAllAccessHandle(queueName);
    } else {
        CreateHandle(queueName);
    }
}

Printer::~Printer() { ClosePrinterHandleIfOwned(); }

bool Printer::IsValidHandle(HANDLE printer) { return PrintQueueAccess::IsValidHandle(printer); }

HANDLE Printer::CreateHandle(const CZString& queueName) { return CreateHandle(queueName, nullptr); }

HANDLE Printer::CreateHandle(const CZString& queueName, PRINTER_DEFAULTSW* defaults) {
    HANDLE opened = TryToCreateHandle(queueName, defaults);
    if (!IsValidHandle(opened)) {
        ZLR_THROW(ExceptionPrinterFailure, u"cannot open the queue \"%s\": %s", queueName.c_str(),
                  LastErrorText().c_str());
    }
    return opened;
}

HANDLE Printer::CreateAllAccessHandle(const CZString& queueName) {
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    return CreateHandle(queueName, &defaults);
}

HANDLE Printer::CreateGreatestAccessHandleAllowed(const CZString& queueName) {
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE opened = TryToCreateHandle(queueName, &defaults);
    if (!IsValidHandle(opened)) opened = TryToCreateHandle(queueName, nullptr);
    if (!IsValidHandle(opened)) {
        ZLR_THROW(ExceptionPrinterFailure, u"cannot open the queue \"%s\": %s", queueName.c_str(),
                  LastErrorText().c_str());
    }
    return opened;
}

HANDLE Printer::TryToCreateHandle(const CZString& queueName, PRINTER_DEFAULTSW* defaults) {
    std::vector<WCHAR> name = Writable(queueName);
    HANDLE opened = nullptr;
    if (!OpenPrinterW(name.data(), &opened, defaults) || !IsValidHandle(opened)) return INVALID_HANDLE_VALUE;
    SetPrinterHandle(opened, true);
    return opened;
}

HANDLE Printer::CreateHandle(HANDLE printer, PRINTER_DEFAULTSW* defaults) {
    if (printer == m_handle && m_ownsHandle) {
        ZLR_THROW(ExceptionPrinterFailure, u"a queue handle cannot be reopened into the object that owns it");
    }
    CZString name;
    if (!GetPrinterName(printer, name)) {
        ZLR_THROW(ExceptionPrinterFailure, u"cannot read the queue name of a handle to reopen it: %s",
                  LastErrorText().c_str());
    }
    return CreateHandle(name, defaults);
}

HANDLE Printer::CreateAllAccessHandle(HANDLE printer) {
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    return CreateHandle(printer, &defaults);
}

void Printer::SetPrinterHandle(HANDLE printer, bool owned) {
    ClosePrinterHandleIfOwned();
    m_handle = printer;
    m_ownsHandle = owned;
}

HANDLE Printer::GetPrinterHandle(bool release) {
    if (!IsValidHandle()) return INVALID_HANDLE_VALUE;
    if (release) m_ownsHandle = false;
    return m_handle;
}

bool Printer::ClosePrinterHandleIfOwned() {
    const bool owned = m_ownsHandle;
    if (m_ownsHandle && IsValidHandle() && ClosePrinter(m_handle)) {
        m_handle = INVALID_HANDLE_VALUE;
        m_ownsHandle = false;
    }
    return owned;
}

// ---- Information records ----------------------------------------------------------------------------

bool Printer::ReadInfo(HANDLE printer, DWORD level) {
    m_info.clear();
    m_infoLevel = -1;
    if (!IsValidHandle(printer)) return false;
    if (!ReadSized(m_info, [&](LPBYTE data, DWORD size, DWORD* needed) {
            return GetPrinterW(printer, level, data, size, needed);
        })) {
        if (level != 5 || GetLastError() != ERROR_INVALID_LEVEL) return false;
        // A spooler that refuses level 5: its start rewritten from level 2.
        if (!ReadInfo(printer, 2)) return false;
        const PRINTER_INFO_2W level2 = *reinterpret_cast<const PRINTER_INFO_2W*>(m_info.data());
        PRINTER_INFO_5W level5 = {level2.pPrinterName, level2.pPortName, level2.Attributes, 0, 0};
        std::memcpy(m_info.data(), &level5, sizeof(level5));
        m_infoLevel = 5;
        return true;
    }
    m_infoLevel = static_cast<LONG>(level);
    return true;
}

LPBYTE Printer::GetPrinterInfo(HANDLE printer, DWORD level) {
    return ReadInfo(printer, level) ? m_info.data() : nullptr;
}

LPBYTE Printer::GetPrinterInfo(const CZString& queueName, DWORD level) {
    Printer temporary;
    if (!IsValidHandle(temporary.TryToCreateHandle(queueName, nullptr))) return nullptr;
    return GetPrinterInfo(temporary.m_handle, level);
}

bool Printer::SetPrinterInfo(HANDLE printer, DWORD level, LPBYTE record, DWORD command) {
    if (!IsValidHandle(printer)) return false;
    return SetPrinterW(printer, level, record, command) != FALSE;
}

bool Printer::SetPrinterInfo(const CZString& queueName, DWORD level, LPBYTE record, DWORD command) {
    Printer temporary;
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!IsValidHandle(temporary.TryToCreateHandle(queueName, &defaults))) return false;
    return SetPrinterInfo(temporary.m_handle, level, record, command);
}

const PRINTER_INFO_2W* Printer::ReadLevel2(HANDLE printer) {
    return reinterpret_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(printer, 2));
}

bool Printer::Level2Text(HANDLE printer, LPWSTR PRINTER_INFO_2W::*field, CZString& out) {
    out.Empty();
    const PRINTER_INFO_2W* record = ReadLevel2(printer);
    if (record == nullptr) return false;
    out = TextOf(record->*field);
    return true;
}

bool Printer::GetPrinterName(HANDLE printer, CZString& name) {
    name.Empty();
    const PRINTER_INFO_4W* record = reinterpret_cast<const PRINTER_INFO_4W*>(GetPrinterInfo(printer, 4));
    if (record == nullptr) return false;
    name = TextOf(record->pPrinterName);
    return true;
}

bool Printer::GetServerName(HANDLE printer, CZString& name) {
    name.Empty();
    const PRINTER_INFO_4W* record = reinterpret_cast<const PRINTER_INFO_4W*>(GetPrinterInfo(printer, 4));
    if (record == nullptr) return false;
    name = TextOf(record->pServerName);
    return true;
}

bool Printer::IsRemotePrinterConnection(HANDLE printer) {
    CZString server;
    return GetServerName(printer, server) && !server.IsEmpty();
}

bool Printer::GetPrintDriverName(HANDLE printer, CZString& name) {
    return Level2Text(printer, &PRINTER_INFO_2W::pDriverName, name);
}

bool Printer::GetPrintDriverName(const CZString& queueName, CZString& name) {
    name.Empty();
    Printer temporary;
    if (!IsValidHandle(temporary.TryToCreateHandle(queueName, nullptr))) return false;
    return GetPrintDriverName(temporary.m_handle, name);
}

bool Printer::GetShareName(HANDLE printer, CZString& name) {
    return Level2Text(printer, &PRINTER_INFO_2W::pShareName, name);
}

bool Printer::GetPrintProcessorName(HANDLE printer, CZString& name) {
    return Level2Text(printer, &PRINTER_INFO_2W::pPrintProcessor, name);
}

bool Printer::IsMSSeparatorPageSelected(HANDLE printer) {
    CZString separator;
    return Level2Text(printer, &PRINTER_INFO_2W::pSepFile, separator) && !separator.IsEmpty();
}

bool Printer::GetPrinterNameInStandardFormForUseAsRegKey(CZString& key) {
    CZString name;
    if (!GetPrinterName(name)) {
        key.Empty();
        return false;
    }
    key = ZelorUtilities::ConvertPrinterNameToRegistryKey(name, m_handle);
    return true;
}

bool Printer::IsHiddenGuidPrinter(const CZString& queueName) {
    return PrintQueueAccess::IsHiddenGuidPrinter(queueName);
}

bool Printer::EnumeratePrinters(DWORD flags, DWORD level, ByteBuffer& buffer, DWORD* count) {
    buffer.clear();
    if (count == nullptr) return false;
    *count = 0;
    DWORD needed = 0;
    DWORD returned = 0;
    if (!EnumPrintersW(flags, nullptr, level, nullptr, 0, &needed, &returned)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return false;
    }
    if (needed == 0) return true;
    buffer.assign(needed, 0);
    if (!EnumPrintersW(flags, nullptr, level, buffer.data(), needed, &needed, &returned)) {
        buffer.clear();
        return false;
    }
    *count = returned;
    return true;
}

DWORD Printer::EnumLocalPrinters(ByteBuffer& buffer) {
    DWORD count = 0;
    EnumeratePrinters(PRINTER_ENUM_LOCAL, 2, buffer, &count);
    return count;
}

// ---- Print processors ----------------------------------------------------------------------------

bool Printer::IsPrintProcessorInstalled(const CZString& name) {
    std::vector<BYTE> buffer;
    DWORD count = 0;
    if (!ReadSized(buffer, [&](LPBYTE data, DWORD size, DWORD* needed) {
            return EnumPrintProcessorsW(nullptr, nullptr, 1, data, size, needed, &count);
        })) {
        return false;
    }
    const PRINTPROCESSOR_INFO_1W* processors = reinterpret_cast<const PRINTPROCESSOR_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (name.CompareNoCase(TextOf(processors[i].pName)) == 0) return true;
    }
    return false;
}

bool Printer::SetPrintProcessorName(const CZString& name) {
    PRINTER_INFO_2W* record = reinterpret_cast<PRINTER_INFO_2W*>(GetPrinterInfo(2));
    if (record == nullptr || !TextOf(record->pServerName).IsEmpty()) return false;
    std::vector<WCHAR> processor = Writable(name);
    record->pPrintProcessor = processor.data();
    record->pDevMode = nullptr;
    if (SetPrinterW(m_handle, 2, reinterpret_cast<LPBYTE>(record), 0)) return true;
    try {
        Printer allAccess;
        allAccess.CreateAllAccessHandle(m_handle);
        return SetPrinterW(allAccess.m_handle, 2, reinterpret_cast<LPBYTE>(record), 0) != FALSE;
    } catch (const ExceptionPrinterFailure&) {
        return false;
    }
}

bool Printer::IsUsingZelorNextGenPrintProcessor(HANDLE printer) {
    CZString processor;
    if (!GetPrintProcessorName(printer, processor)) return false;
    processor.MakeLower();
    CZString ours(u"ZelorV5Print");
    ours.MakeLower();
    return processor == ours;
}

bool Printer::IsUsingWinPrintPrintProcessor(HANDLE printer) {
    CZString processor;
    if (!GetPrintProcessorName(printer, processor)) return false;
    processor.MakeLower();
    return processor == u"winprint";
}

bool Printer::IsUsingMs_XpsPrintProcessor(HANDLE printer) {
    CZString processor;
    return GetPrintProcessorName(printer, processor) && processor.CompareNoCase(u"MS_XPS") == 0;
}

// ---- Printer data ---------------------------------------------------------------------------------

bool Printer::EnumPrinterDataExW(const CZString& key, std::vector<CZString>& names) {
    names.clear();
    DWORD needed = 0;
    DWORD count = 0;
    DWORD answer = ::EnumPrinterDataExW(m_handle, key.c_str(), nullptr, 0, &needed, &count);
    if (answer == ERROR_SUCCESS) return true;
    if (answer != ERROR_MORE_DATA || needed == 0) return false;
    std::vector<BYTE> buffer(needed);
    if (::EnumPrinterDataExW(m_handle, key.c_str(), buffer.data(), needed, &needed, &count) != ERROR_SUCCESS)
        return false;
    const PRINTER_ENUM_VALUESW* values = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) names.push_back(TextOf(values[i].pValueName));
    return true;
}

bool Printer::EnumPrinterKeyW(const CZString& key, std::vector<CZString>& names) {
    names.clear();
    DWORD needed = 0;
    DWORD answer = ::EnumPrinterKeyW(m_handle, key.c_str(), nullptr, 0, &needed);
    if (answer != ERROR_MORE_DATA || needed == 0) return answer == ERROR_SUCCESS;
    std::vector<WCHAR> buffer(needed / sizeof(WCHAR) + 1, 0);
    if (::EnumPrinterKeyW(m_handle, key.c_str(), buffer.data(), needed, &needed) != ERROR_SUCCESS) return false;
    names = MultiStringTexts(buffer.data());
    return true;
}

const BYTE* Printer::GetPrinterDataExW(HANDLE printer, const CZString& key, const CZString& value) {
    m_data.clear();
    m_dataType = static_cast<DWORD>(-1);
    DWORD type = 0;
    DWORD needed = 0;
    DWORD answer = ::GetPrinterDataExW(printer, key.c_str(), value.c_str(), &type, nullptr, 0, &needed);
    if (answer != ERROR_MORE_DATA && answer != ERROR_INSUFFICIENT_BUFFER) {
        SetLastError(answer);
        return nullptr;
    }
    m_data.assign(needed, 0);
    answer = ::GetPrinterDataExW(printer, key.c_str(), value.c_str(), &type, m_data.data(),
                                 static_cast<DWORD>(m_data.size()), &needed);
    for (int retry = 1; retry <= kDataRetries && (answer == ERROR_MORE_DATA || answer == ERROR_INSUFFICIENT_BUFFER);
         ++retry) {
        m_data.resize(needed > m_data.size() ? needed : m_data.size());
        if (retry == kDataRetries) Sleep(0);
        answer = ::GetPrinterDataExW(printer, key.c_str(), value.c_str(), &type, m_data.data(),
                                     static_cast<DWORD>(m_data.size()), &needed);
    }
    SetLastError(answer);
    if (answer != ERROR_SUCCESS || needed == 0) {
        m_data.clear();
        return nullptr;
    }
    m_data.resize(needed);
    m_dataType = type;
    return m_data.data();
}

const BYTE* Printer::GetPrinterDataExW(const CZString& queueName, const CZString& key, const CZString& value) {
    m_data.clear();
    Printer temporary;
    if (!IsValidHandle(temporary.TryToCreateHandle(queueName, nullptr))) return nullptr;
    return GetPrinterDataExW(temporary.m_handle, key, value);
}

const BYTE* Printer::GetPrinterDataW(const CZString& value) {
    return GetPrinterDataExW(m_handle, CZString(kPrinterDriverData), value);
}

bool Printer::GetPrinterDataW(const CZString& value, ByteBuffer& data) {
    data.clear();
    if (GetPrinterDataW(value) == nullptr) return false;
    data = m_data;
    return true;
}

CZString Printer::GetPrinterDataString(const CZString& key, const CZString& value) {
    if (GetPrinterDataExW(key, value) == nullptr) return CZString();
    m_data.push_back(0);
    m_data.push_back(0);
    const WCHAR* text = reinterpret_cast<const WCHAR*>(m_data.data());
    int length = 0;
    const int limit = static_cast<int>(m_data.size() / sizeof(WCHAR));
    while (length < limit && text[length] != 0) ++length;
    return CZString(text, length);
}

bool Printer::SetPrinterDataExW(HANDLE printer, const CZString& key, const CZString& value, DWORD type,
                                const BYTE* data, DWORD size) {
    m_data.clear();
    if (data != nullptr && size > 0) m_data.assign(data, data + size);
    m_dataType = type;
    DWORD answer = ::SetPrinterDataExW(printer, key.c_str(), value.c_str(), type,
                                       m_data.empty() ? nullptr : m_data.data(), size);
    SetLastError(answer);
    return answer == ERROR_SUCCESS;
}

bool Printer::SetPrinterDataExW(const CZString& queueName, const CZString& key, const CZString& value, DWORD type,
                                const BYTE* data, DWORD size) {
    Printer temporary;
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!IsValidHandle(temporary.TryToCreateHandle(queueName, &defaults))) return false;
    return SetPrinterDataExW(temporary.m_handle, key, value, type, data, size);
}

bool Printer::SetPrinterDataW(const CZString& value, DWORD type, const BYTE* data, DWORD size) {
    m_data.clear();
    if (data != nullptr && size > 0) m_data.assign(data, data + size);
    m_dataType = type;
    std::vector<WCHAR> name = Writable(value);
    DWORD answer = ::SetPrinterDataW(m_handle, name.data(), type,
                                     m_data.empty() ? nullptr : const_cast<LPBYTE>(m_data.data()), size);
    SetLastError(answer);
    return answer == ERROR_SUCCESS;
}

bool Printer::SetPrinterDataString(const CZString& value, const CZString& text) {
    ByteBuffer bytes(text);
    bytes.appendNullChar();
    return SetPrinterDataW(value, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
}

bool Printer::DeletePrinterDataExW(const CZString& key, const CZString& value) {
    m_data.clear();
    DWORD answer = ::DeletePrinterDataExW(m_handle, key.c_str(), value.c_str());
    SetLastError(answer);
    return answer == ERROR_SUCCESS;
}

bool Printer::DeletePrinterDataW(const CZString& value) {
    m_data.clear();
    std::vector<WCHAR> name = Writable(value);
    DWORD answer = ::DeletePrinterDataW(m_handle, name.data());
    SetLastError(answer);
    return answer == ERROR_SUCCESS;
}

bool Printer::SetCrc32PrinterData(const CZString& value, DWORD type, const BYTE* data, DWORD size) {
    ByteBuffer protectedData = ByteBuffer::createFromLongValue(static_cast<LONG>(Crc32::GetCrc(data, size)));
    if (data != nullptr && size > 0) protectedData.appendLpbyte(data, size);
    return SetPrinterDataW(value, type, protectedData.data(), static_cast<DWORD>(protectedData.size()));
}

const BYTE* Printer::GetCrc32PrinterData(const CZString& value) {
    if (GetPrinterDataW(value) == nullptr || m_data.size() < 4) {
        m_data.clear();
        return nullptr;
    }
    const ULONG stored = static_cast<ULONG>(ByteBuffer(m_data.data(), 4).getAsLongValue());
    if (stored != Crc32::GetCrc(m_data.data() + 4, static_cast<unsigned long>(m_data.size() - 4))) {
        m_data.clear();
        return nullptr;
    }
    return GetCrc32PrinterDataPtr();
}

// ---- Identity values -------------------------------------------------------------------------------

namespace {

// A string value of "PrinterDriverData" read into a buffer of that many
// characters; empty when it does not fit or cannot be read.
CZString FixedPrinterDataText(HANDLE printer, const WCHAR* value, DWORD characters) {
    std::vector<WCHAR> buffer(characters + 1, 0);
    std::vector<WCHAR> name(value, value + std::char_traits<char16_t>::length(value) + 1);
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, name.data(), &type, reinterpret_cast<LPBYTE>(buffer.data()),
                        characters * sizeof(WCHAR), &needed) != ERROR_SUCCESS) {
        return CZString();
    }
    buffer[characters] = 0;
    return CZString(buffer.data());
}

}  // namespace

CZString Printer::GetPrinterProductUniqueIdFromIniFile() {
    CZString id = FixedPrinterDataText(m_handle, u"zProdUID", 50);
    return id.GetLength() == 3 || id.GetLength() == 4 ? id : CZString();
}

CZString Printer::GetPrinterModelIdFromIniFile() {
    CZString id = FixedPrinterDataText(m_handle, u"zModelId", 100);
    return id.GetLength() >= 2 ? id : CZString();
}

DWORD Printer::GetPrinterModelVersion() {
    CZString text = FixedPrinterDataText(m_handle, u"zModelVersion", 50);
    text.TrimLeft();
    text.TrimRight();
    const int version = text.IsContainNumericCharsOnly() && !text.IsEmpty() ? _wtoi(text.c_str()) : 0;
    return version != 0 ? static_cast<DWORD>(version) : 1;
}

// ---- Device modes ----------------------------------------------------------------------------------

namespace {

ByteBuffer DevModeBytes(const DEVMODEW* devMode) {
    const unsigned long total = static_cast<unsigned long>(devMode->dmSize) + devMode->dmDriverExtra;
    if (total == 0) ZLR_THROW(ExceptionPrinterFailure, u"the queue's device mode is empty (size 0)");
    return ByteBuffer(reinterpret_cast<const unsigned char*>(devMode), total);
}

}  // namespace

ByteBuffer Printer::GetRawSystemDefaultDevmode(HANDLE printer) {
    Printer reader(printer);
    const PRINTER_INFO_8W* record = reinterpret_cast<const PRINTER_INFO_8W*>(reader.GetPrinterInfo(8));
    if (record == nullptr || record->pDevMode == nullptr) {
        const DWORD error = GetLastError();
        CZString name;
        reader.GetPrinterName(name);
        ZLR_THROW(ExceptionPrinterFailure, u"the queue \"%s\" has no system default device mode: %s", name.c_str(),
                  record == nullptr ? ZelorExceptionSupport::SystemErrorText(error).c_str() : u"none is set");
    }
    return DevModeBytes(record->pDevMode);
}

ByteBuffer Printer::GetRawUserDefaultDevmode(HANDLE printer) {
    Printer reader(printer);
    const PRINTER_INFO_9W* record = reinterpret_cast<const PRINTER_INFO_9W*>(reader.GetPrinterInfo(9));
    if (record == nullptr || record->pDevMode == nullptr) return GetRawSystemDefaultDevmode(printer);
    return DevModeBytes(record->pDevMode);
}

// ---- Device-mode caches ------------------------------------------------------------------------------

bool Printer::ClearMergedDmsSubKey(const CZString& subKey, bool stampTime) {
    CZString name;
    if (!GetPrinterName(name)) return false;
    const CZString path = User::GetUserBasePathFromRegistry(true) +
                          ZelorUtilities::ConvertPrinterNameToRegistryKey(name, m_handle) + u"\\MergedDms";
    for (int attempt = 0; attempt < kCacheAttempts; ++attempt) {
        try {
            RegistryKey key =
                RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), path, KEY_ALL_ACCESS, false);
            const LONG deleted = key.DeleteKeyAndSubkeys(subKey);
            if (stampTime) key.SetLongValue(u"1stLevelLastTimeCleared", static_cast<LONG>(GetTickCount()));
            if (deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND) return true;
        } catch (const ZelorException& e) {
            ShowCaughtException(e, u"Note: Registry APIs may fail due to contention from other processes. This NOT an "
                                    u"error or failure and the driver will automatically recover.");
        }
        Sleep(100);
    }
    return false;
}

bool Printer::ClearDevmode1stLevelCache() {
    if (RegistryKey::IsHkcuRegistryHiveHkuDotDefault()) return false;
    if (OperatingSystem().IsIeProtectedModeProcess()) return false;
    if (!RegistryKey::DoesThreadHavePermissiontoWriteToHkcu()) return false;
    return ClearMergedDmsSubKey(CZString(u"1stLevel"), true);
}

bool Printer::ClearDevmodeMergeCache() {
    if (OperatingSystem().IsIeProtectedModeProcess()) return false;
    RevertToPrinterSelfWrapper revert;
    revert.RemoveImpersonationToken();
    bool cleared = false;
    if (RegistryKey::DoesThreadHavePermissiontoWriteToHkcu()) {
        cleared = ClearMergedDmsSubKey(CZString(u"2ndLevel"), false);
        ClearDevmode1stLevelCache();
    }
    return cleared;
}

// ---- Diagnostics -------------------------------------------------------------------------------------

bool Printer::TestPrinterHandle(HANDLE printer, CZString& details) {
    if (!IsValidHandle(printer)) return false;
    bool ours = false;
    try {
        CZString library = ZelorUtilities::getFileNameFromFullPath(ZelorUtilities::getModuleName());
        library.MakeLower();
        try {
            for (const CZString& file : PrintDriver().GetDriverDependentFiles(printer)) {
                if (file.Find(library.c_str()) >= 0) ours = true;
            }
        } catch (const ExceptionPrintDriverFailure&) {
            // No driver record to read: not this library's.
        }
    } catch (const ZelorException& e) {
        ShowCaughtException(e, u"Printer::TestPrinterHandle() caught an exception and will return false. Another "
                               u"assertion will probaly follow.  Please save screen shots of both.");
        ours = false;
    }
    if (!ours) {
        try {
            Printer queue(printer);
            CZString name, driver;
            queue.GetPrinterName(name);
            queue.GetPrintDriverName(driver);
            CZString uniqueId = queue.GetPrinterProductUniqueIdFromIniFile();
            details.Format(u"Details: The handle reports the printer name=%s, driver name=%s, product UID from "
                           u"PrinterDriverData=%s",
                           name.c_str(), driver.c_str(), uniqueId.IsEmpty() ? u"(not found)" : uniqueId.c_str());
        } catch (const ZelorException& e) {
            details.Format(u"Details: Details not available - an exception occured while gathering them: %s",
                           ZelorException::GetExceptionDescription(e).c_str());
        }
    }
    return ours;
}

// ---- Installation and sharing ------------------------------------------------------------------------

CZString Printer::UniqueQueueName(const CZString& name, const ByteBuffer& locals, DWORD count) {
    CZString candidate = name;
    for (int counter = 2; IsLocalNameTaken(candidate, locals, count); ++counter) {
        CZString number;
        number.Format(u"-%d", counter);
        // The counter stays within the longest name a queue may have.
        const int room = MAX_PRINTER_NAME - number.GetLength();
        candidate = (name.GetLength() > room ? name.Left(room) : name) + number;
    }
    return candidate;
}

bool Printer::AddQueue(const CZString& uniqueName, const CZString& driver, const CZString& port, bool makeDefault,
                       bool shared) {
    ClosePrinterHandleIfOwned();
    std::vector<WCHAR> name = Writable(uniqueName);
    std::vector<WCHAR> portName = Writable(port);
    std::vector<WCHAR> driverName = Writable(driver);
    std::vector<WCHAR> processor = Writable(CZString(u"WinPrint"));
    std::vector<WCHAR> dataType = Writable(CZString(u"RAW"));
    PRINTER_INFO_2W record = {};
    record.pPrinterName = name.data();
    record.pShareName = name.data();
    record.pPortName = portName.data();
    record.pDriverName = driverName.data();
    record.pPrintProcessor = processor.data();
    record.pDatatype = dataType.data();
    record.Attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST;
    if (shared) record.Attributes |= PRINTER_ATTRIBUTE_SHARED;
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&record));
    if (IsValidHandle(added)) {
        SetPrinterHandle(added, true);
        if (makeDefault) SetDefaultPrinterW(uniqueName.c_str());
    }
    return IsValidHandle();
}

bool Printer::AddLocalPrinter(const CZString& name, const CZString& driver, const CZString& port, bool makeDefault,
                              bool shared) {
    ByteBuffer locals;
    const DWORD count = EnumLocalPrinters(locals);
    return AddQueue(UniqueQueueName(name, locals, count), driver, port, makeDefault, shared);
}

// Plug and play is not part of this platform: a USB device with no queue
// yet cannot be handed to it, so that case answers whether this object
// holds a valid handle, as a failed update does.
bool Printer::AddUSBPrinter(const CZString& name, const CZString& driverFragment, const CZString& infPath,
                            const CZString& driver, const CZString& hardwareId, bool makeDefault, bool shared) {
    ByteBuffer locals;
    const DWORD count = EnumLocalPrinters(locals);
    const CZString uniqueName = UniqueQueueName(name, locals, count);
    CZString usbPort;
    bool driverPresent = false;
    for (DWORD i = 0; i < count && !driverPresent; ++i) {
        const PRINTER_INFO_2W* queue = LocalQueue(locals, i);
        const CZString queueDriver = TextOf(queue->pDriverName);
        const CZString queuePort = TextOf(queue->pPortName);
        if (queueDriver.Find(driverFragment.c_str()) < 0 || queuePort.Find(u"USB") < 0) continue;
        usbPort = queuePort;
        driverPresent = queueDriver == driver;
    }
    (void)hardwareId;
    if (usbPort.IsEmpty()) return IsValidHandle();
    if (!driverPresent) {
        const int slash = infPath.ReverseFind(u'\\');
        const CZString folder = slash >= 0 ? infPath.Left(slash) : CZString();
        const CZString infFile = slash >= 0 ? infPath.Mid(slash + 1) : infPath;
        if (!PrintDriver::AddPrintDriver(infFile, driver, folder)) return false;
    }
    return AddQueue(uniqueName, driver, usbPort, makeDefault, shared);
}

bool Printer::SharePrinter(HANDLE printer, CZString& shareName) {
    CZString queueName;
    if (!GetPrinterName(printer, queueName)) return false;
    ByteBuffer locals;
    const DWORD count = EnumLocalPrinters(locals);
    auto taken = [&](const CZString& candidate, bool alsoPrinterNames) {
        for (DWORD i = 0; i < count; ++i) {
            const PRINTER_INFO_2W* queue = LocalQueue(locals, i);
            if ((queue->Attributes & PRINTER_ATTRIBUTE_SHARED) == 0) continue;
            if (candidate == TextOf(queue->pShareName)) return true;
            if (alsoPrinterNames && candidate == TextOf(queue->pPrinterName)) return true;
        }
        return false;
    };
    CZString candidate = queueName;
    for (int counter = 2; taken(candidate, counter > 2); ++counter) {
        candidate.Format(u"%s-%d", queueName.c_str(), counter);
    }
    try {
        ClosePrinterHandleIfOwned();
        CreateGreatestAccessHandleAllowed(queueName);
    } catch (const ExceptionPrinterFailure&) {
        return false;
    }
    PRINTER_INFO_2W* record = reinterpret_cast<PRINTER_INFO_2W*>(GetPrinterInfo(2));
    if (record == nullptr) return false;
    std::vector<WCHAR> share = Writable(candidate);
    record->Attributes |= PRINTER_ATTRIBUTE_SHARED;
    record->pSecurityDescriptor = nullptr;
    record->pShareName = share.data();
    record->pDevMode = nullptr;
    if (!SetPrinterW(m_handle, 2, reinterpret_cast<LPBYTE>(record), 0)) return false;
    shareName = queueName;
    return IsValidHandle();
}

bool Printer::SharePrinter(const CZString& queueName, CZString& shareName) {
    if (queueName.IsBlank()) return false;
    try {
        ClosePrinterHandleIfOwned();
        CreateGreatestAccessHandleAllowed(queueName);
    } catch (const ExceptionPrinterFailure&) {
        return false;
    }
    return SharePrinter(m_handle, shareName);
}

bool Printer::PrintTestPage() {
    CZString name;
    if (!GetPrinterName(name) || name.IsEmpty()) return false;
    HMODULE library = LoadLibraryW(u"printui.dll");
    if (library == nullptr) return false;
    typedef DWORD (*PrintUiEntry)(HWND, HINSTANCE, LPCWSTR, int);
    FARPROC entry = GetProcAddress(library, "PrintUIEntryW");
    bool printed = false;
    if (entry != nullptr) {
        CZString command;
        command.Format(u"/n \"%s\" /k /q", name.c_str());
        printed = PlatformProcAs<PrintUiEntry>(entry)(nullptr, nullptr, command.c_str(), 5) == 0;
    }
    FreeLibrary(library);
    return printed;
}

namespace {

bool MayRepublish() {
    if (DriverLoadedContext().IsSpoolerContext()) return true;
    try {
        return User(CZString(u"PrinterDriver")).IsUserAdmin();
    } catch (const ZelorException&) {
        return false;
    }
}

}  // namespace

bool Printer::RepublishInformation(HANDLE printer) {
    if (!IsValidHandle(printer) || !MayRepublish()) return false;
    PRINTER_INFO_2W* record = reinterpret_cast<PRINTER_INFO_2W*>(GetPrinterInfo(printer, 2));
    if (record == nullptr) return false;
    record->pDevMode = nullptr;
    if (!SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(record), 0)) return false;
    const PRINTER_INFO_7W* published = reinterpret_cast<const PRINTER_INFO_7W*>(GetPrinterInfo(printer, 7));
    if (published == nullptr) return false;
    if ((published->dwAction & DSPRINT_PUBLISH) == 0) return true;
    PRINTER_INFO_7W update = {nullptr, DSPRINT_UPDATE};
    return SetPrinterW(printer, 7, reinterpret_cast<LPBYTE>(&update), 0) != FALSE;
}

bool Printer::RepublishInformation(const CZString& queueName) {
    if (!MayRepublish()) return false;
    Printer temporary;
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!IsValidHandle(temporary.TryToCreateHandle(queueName, &defaults))) return false;
    return RepublishInformation(temporary.m_handle);
}

// ---- Port and network address -----------------------------------------------------------------------

std::map<CZString, Printer::PortCacheEntry>& Printer::PortCaches() {
    static std::map<CZString, PortCacheEntry>* caches = new std::map<CZString, PortCacheEntry>();
    return *caches;
}

CriticalResource& Printer::PortCachesResource() {
    static CriticalResource* resource = new CriticalResource(u"PrinterPortCaches");
    return *resource;
}

bool Printer::ChangeIdOf(HANDLE printer, DWORD& changeId) {
    DWORD type = 0;
    DWORD needed = 0;
    DWORD value = 0;
    if (::GetPrinterDataExW(printer, kPrinterDriverData, u"ChangeId", &type, reinterpret_cast<LPBYTE>(&value),
                            sizeof(value), &needed) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        return false;
    }
    changeId = value;
    return true;
}

bool Printer::GetPrinterPort(HANDLE printer, CZString& port) {
    port.Empty();
    CZString name;
    if (!GetPrinterName(printer, name)) return false;
    OwnedCriticalResource hold(PortCachesResource(), __FILE__, __LINE__, false);
    DWORD changeId = 0;
    const bool changeKnown = ChangeIdOf(printer, changeId);
    auto found = PortCaches().find(name);
    if (found != PortCaches().end() && !found->second.port.IsEmpty() && changeKnown &&
        found->second.changeId == changeId) {
        port = found->second.port;
        return true;
    }
    CZString current;
    Level2Text(printer, &PRINTER_INFO_2W::pPortName, current);
    PortCacheEntry& entry = PortCaches()[name];
    entry.port = current;
    entry.changeId = changeKnown ? changeId : 0;
    port = current;
    return !port.IsEmpty();
}

bool Printer::GetMonitorsSubKeyPath(HKEY hive, HMODULE module, CZString& path) {
    path.Empty();
    if (hive == nullptr) return false;
    const CZString monitors(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors");
    try {
        if (RegistryKey::OpenRegistryKey(RegistryKey(hive, false), monitors, READ_CONTROL)) {
            path = monitors;
            return true;
        }
        if (module == nullptr ||
            !RegistryKey::OpenRegistryKey(RegistryKey(hive, false), CZString(u"Cluster\\Resources\\"), READ_CONTROL)) {
            return false;
        }
    } catch (const ZelorException&) {
        return false;
    }
    // A clustered spooler: the resource named in the module's path after
    // "\Drivers\" holds the monitors.
    CZString modulePath = OperatingSystem::GetNameOfModule(module, true);
    const int marker = modulePath.Find(u"\\Drivers\\");
    if (marker < 0) return false;
    const int start = marker + 9;
    const int end = modulePath.Find(u'\\', start);
    CZString resource = end >= 0 ? modulePath.Mid(start, end - start) : modulePath.Mid(start);
    path = CZString(u"Cluster\\Resources\\") + resource + u"\\Parameters\\Monitors\\";
    return true;
}

bool Printer::GetIPOrHostNameFromTcpMon(HANDLE printer, CZString& address, const PRINTER_INFO_2W* record) {
    address.Empty();
    if (record == nullptr) record = ReadLevel2(printer);
    if (record == nullptr) return false;
    const CZString port = TextOf(record->pPortName);
    const CZString server = TextOf(record->pServerName);
    if (port.IsEmpty()) return false;
    const bool wsd = port.Find(u"WSD-") >= 0;
    if (server.IsEmpty() && !wsd) return false;
    CZString xcvName;
    if (server.IsEmpty()) {
        xcvName.Format(u",XcvPort %s", port.c_str());
    } else {
        xcvName.Format(u"%s\\,XcvPort %s", server.c_str(), port.c_str());
    }
    Printer transceiver;
    if (!IsValidHandle(transceiver.TryToCreateHandle(xcvName, nullptr))) return false;
    HMODULE spooler = LoadLibraryW(u"winspool.drv");
    if (spooler == nullptr) return false;
    typedef BOOL (*XcvDataFunction)(HANDLE, PCWSTR, PBYTE, DWORD, PBYTE, DWORD, PDWORD, PDWORD);
    FARPROC entry = GetProcAddress(spooler, "XcvDataW");
    if (entry != nullptr) {
        XcvDataFunction xcvData = PlatformProcAs<XcvDataFunction>(entry);
        auto ask = [&](const WCHAR* dataName) {
            WCHAR answer[261] = {};
            DWORD needed = 0;
            DWORD status = ERROR_SUCCESS;
            if (!xcvData(transceiver.m_handle, dataName, nullptr, 0, reinterpret_cast<PBYTE>(answer),
                         sizeof(answer) - sizeof(WCHAR), &needed, &status) ||
                status != ERROR_SUCCESS) {
                return CZString();
            }
            return CZString(answer);
        };
        address = ask(u"HostName");
        if (address.IsEmpty()) address = ask(u"IPAddress");
        // A WSD port names only its device: function discovery finds its address.
        if (address.IsEmpty() && wsd) {
            const CZString deviceId = ask(u"DeviceID");
            if (!deviceId.IsEmpty()) {
                CWSDFunctionDiscovery* discovery = new CWSDFunctionDiscovery();
                if (!discovery->GetAddressFromDeviceId(deviceId, address)) address.Empty();
                discovery->Release();
            }
        }
    }
    FreeLibrary(spooler);
    return !address.IsEmpty();
}

bool Printer::GetPrinterIPOrHostFromPort(HANDLE printer, HMODULE module, CZString& address, CZString& monitor) {
    address.Empty();
    const PRINTER_INFO_2W* level2 = ReadLevel2(printer);
    if (level2 == nullptr) return false;
    const std::vector<BYTE> recordBytes = m_info;  // the record outlives later reads
    const PRINTER_INFO_2W* record = reinterpret_cast<const PRINTER_INFO_2W*>(recordBytes.data());
    const CZString portName = TextOf(record->pPortName);
    const CZString serverName = TextOf(record->pServerName);

    std::vector<WCHAR> server = Writable(serverName);
    LPWSTR serverArgument = serverName.IsEmpty() ? nullptr : server.data();
    std::vector<BYTE> ports;
    DWORD count = 0;
    if (ReadSized(ports, [&](LPBYTE data, DWORD size, DWORD* needed) {
            return EnumPortsW(serverArgument, 2, data, size, needed, &count);
        })) {
        const PORT_INFO_2W* entries = reinterpret_cast<const PORT_INFO_2W*>(ports.data());
        for (DWORD i = 0; i < count; ++i) {
            if (portName.CompareNoCase(TextOf(entries[i].pPortName)) != 0) continue;
            monitor = TextOf(entries[i].pMonitorName);
            if (monitor.IsEmpty()) monitor = TextOf(entries[i].pDescription);
            break;
        }
    }

    if (monitor.Find(u"Zelor Mobile Port") >= 0) {
        try {
            CZString key;
            key.Format(u"Software\\Zelor\\MobilePort\\Ports\\%s", portName.c_str());
            std::unique_ptr<RegistryKey> opened =
                RegistryKey::OpenRegistryKey(RegistryKey(HKEY_LOCAL_MACHINE, false), key, KEY_READ);
            if (opened) address = opened->GetStringValue(u"Address", CZString());
        } catch (const ZelorException&) {
            address.Empty();
        }
    } else if (monitor.Find(u"iPrint Server Port") >= 0) {
        Printer queue(printer);
        CZString hostAndPort = queue.GetPrinterDataString(CZString(kPrinterDriverData), CZString(u"NovellSNMPAddressAndPort"));
        if (hostAndPort.IsBlank()) {
            CZString v6 = queue.GetPrinterDataString(CZString(kPrinterDriverData), CZString(u"NovellSNMPAddressV6"));
            if (!v6.IsBlank()) address = v6;
        } else {
            const int colon = hostAndPort.Find(u':');
            if (colon >= 0) address = hostAndPort.Left(colon);
        }
    } else if (monitor.Find(u"Internet Port") >= 0) {
        CZString url = portName;
        url.MakeLower();
        const int ipp = url.Find(u"ipp");
        if (ipp < 0 || url.Find(u".printer") >= 0) return false;
        address = ipp >= 1 ? url.Left(ipp - 1) : CZString();
        address.Replace(u"http://", u"");
        address.Replace(u"https://", u"");
    } else {
        GetIPOrHostNameFromTcpMon(printer, address, record);
    }

    const bool ndpsClient =
        portName.Find(u"\\NDPS") >= 0 && portName.Find(u"CLIENT:") >= 0 && portName.Find(u"CLIENT/") >= 0;
    if (address.IsEmpty() && !ndpsClient && monitor.Find(u"Internet Port") < 0) {
        CZString machine;
        if (serverName.Find(u"\\\\CSR|") >= 0) machine = CZString(u"\\\\") + serverName.Mid(6);
        // Another machine's registry cannot be reached from here.
        if (!machine.IsEmpty()) return false;
        CZString monitors;
        if (GetMonitorsSubKeyPath(HKEY_LOCAL_MACHINE, module, monitors)) {
            const WCHAR* const monitorKeys[] = {u"Standard TCP/IP Port\\Ports", u"LPR Port\\Ports",
                                                u"Zelor TCP/IP Port\\Port Names"};
            const WCHAR* const valueNames[] = {u"IPAddress", u"HostName", u"Server Name", u"DeviceIP"};
            for (const WCHAR* monitorKey : monitorKeys) {
                if (!address.IsEmpty()) break;
                CZString path;
                path.Format(u"%s\\%s\\%s", monitors.c_str(), monitorKey, portName.c_str());
                try {
                    std::unique_ptr<RegistryKey> key =
                        RegistryKey::OpenRegistryKey(RegistryKey(HKEY_LOCAL_MACHINE, false), path, KEY_READ);
                    if (!key) continue;
                    for (const WCHAR* valueName : valueNames) {
                        address = key->GetStringValue(valueName, CZString());
                        if (!address.IsEmpty()) break;
                    }
                } catch (const ZelorException&) {
                    address.Empty();
                }
            }
        }
    }

    if (address.IsEmpty()) return false;
    address = WithoutBrackets(address);
    return true;
}

bool Printer::GetCurrentPrinterIPOrHost(HANDLE printer, CZString& address, AttributeBytesIndexedList* list) {
    constexpr LONG kBidiCommunication = 256;
    constexpr LONG kBidiAddress = 257;
    constexpr LONG kBidiOff = 7751;
    constexpr LONG kBidiManual = 7752;
    std::unique_ptr<Printer> wrapped;
    std::unique_ptr<DeviceSettingsManager> manager;
    if (list == nullptr) {
        wrapped.reset(new Printer(printer));
        manager.reset(new DeviceSettingsManager(*wrapped));
        list = &manager->GetAttributeBytesIndexedListRef();
    }
    CZString entered;
    LONG mode = 0;
    try {
        entered = list->GetStringValue(AttributeBytesFeatureId(kBidiAddress), nullptr);
        mode = list->GetOptionValue(AttributeBytesFeatureId(kBidiCommunication), nullptr);
    } catch (const ZelorException&) {
        entered.Empty();
        mode = 0;
    }
    if (mode == kBidiOff) return false;
    if (mode == kBidiManual) {
        address = entered;
        return true;
    }
    CZString monitor;
    if (GetPrinterIPOrHostFromPort(printer, nullptr, address, monitor)) return true;
    if ((IsRemotePrinterConnection(printer) || monitor.Find(u"Internet Port") >= 0) && !entered.IsEmpty()) {
        address = entered;
        return true;
    }
    return false;
}
