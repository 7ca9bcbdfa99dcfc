// PrintDriver: the driver facts of a queue and the capability word.
#include "environment/PrintDriver.h"

#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/memory/GenericCache.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "environment/Printer.h"
#include "environment/ProductData.h"
#include "utilities/utilitiesdll/threads/RevertToPrinterSelfWrapper.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/system/WinLocale.h"
#include "platform/registry/WinRegistry.h"
#include "platform/spooler/WinSpool.h"

struct PrintDriver::ThreadSafeGenericCache {
    GenericCache<CapabilityKey, ULONGLONG> cache;
    StaticLibCriticalResource* lock;
};

StaticLibCriticalResource PrintDriver::m_StaticLibCriticalResource;
PrintDriver::ThreadSafeGenericCache PrintDriver::m_CapabilityCaches = {
    GenericCache<PrintDriver::CapabilityKey, ULONGLONG>(u"PrinterDriverCapabilityCache", false, 0, 0, 4, -1, -3),
    &PrintDriver::m_StaticLibCriticalResource};

namespace {

const WCHAR kDriverData[] = u"PrinterDriverData";

CZString Lower(CZString text) {
    text.MakeLower();
    return text;
}

bool Contains(const CZString& text, const WCHAR* part) { return text.Find(part) >= 0; }

// Everything before the last backslash; empty when there is none.
CZString FolderOf(const CZString& path) {
    const int slash = path.ReverseFind(u'\\');
    return slash < 0 ? CZString() : path.Left(slash);
}

// The entries of a multi-string, empty ones skipped.
std::vector<CZString> SplitMultiString(const WCHAR* text, size_t maxCharacters) {
    std::vector<CZString> entries;
    if (text == nullptr) return entries;
    size_t i = 0;
    while (i < maxCharacters && text[i] != 0) {
        size_t length = 0;
        while (i + length < maxCharacters && text[i + length] != 0) ++length;
        entries.emplace_back(text + i, static_cast<int>(length));
        i += length + 1;
    }
    return entries;
}

// Every failure of the class raises ExceptionPrintDriverFailure, whose
// message names the queue and the system's error text where there is one.
#define KQ_DRIVER_FAIL(...) ZLR_THROW(ExceptionPrintDriverFailure, __VA_ARGS__)

bool IsUsableHandle(HANDLE printer) { return printer != nullptr && printer != INVALID_HANDLE_VALUE; }

// The system's reason for the call that just failed.
CZString LastErrorText() { return ZelorExceptionSupport::SystemErrorText(GetLastError()); }

// The name of the queue a handle is open on, for a message; the thread's
// last error stays.
CZString QueueNameOf(HANDLE printer) {
    const DWORD error = GetLastError();
    CZString name;
    try {
        if (IsUsableHandle(printer)) Printer(printer).GetPrinterName(name);
    } catch (...) {
        name.Empty();
    }
    SetLastError(error);
    return name.IsEmpty() ? CZString(u"?") : name;
}

// Opens the named queue for a by-name form; queue owns and closes the handle.
// The invalid value when the queue cannot be opened.
HANDLE OpenQueue(Printer& queue, const CZString& printerName) { return queue.TryToCreateHandle(printerName, nullptr); }

HANDLE OpenQueueOrFail(Printer& queue, const CZString& printerName) {
    const HANDLE printer = OpenQueue(queue, printerName);
    if (!IsUsableHandle(printer)) {
        KQ_DRIVER_FAIL(u"cannot open the queue \"%s\": %s", printerName.c_str(), LastErrorText().c_str());
    }
    return printer;
}

// The dependent files of the level-3 or level-8 record at the start of record.
std::vector<CZString> DependentFilesOf(const ByteBuffer& record) {
    const WCHAR* files = reinterpret_cast<const DRIVER_INFO_3W*>(record.data())->pDependentFiles;
    if (files == nullptr) return {};
    return SplitMultiString(files, (record.size() - (reinterpret_cast<const BYTE*>(files) - record.data())) / 2);
}

// The queue's printer-data value and its type; false when it cannot be read.
bool ReadValue(HANDLE printer, const CZString& key, const CZString& valueName, ByteBuffer& data, DWORD& type) {
    try {
        Printer queue(printer);
        const BYTE* bytes = queue.GetPrinterDataExW(key, valueName);
        if (bytes == nullptr) return false;
        data.setWithLpbyte(bytes, queue.GetPrinterDataSize());
        type = queue.GetPrinterDataType();
        return true;
    } catch (const ExceptionPrinterFailure& e) {
        KQ_DRIVER_FAIL(u"%s", e.GetExceptionMesage().c_str());
    }
}

CZString StringOf(const ByteBuffer& data) {
    CZString text(reinterpret_cast<const WCHAR*>(data.data()), static_cast<int>(data.size() / 2));
    const int end = text.Find(u'\0');
    return end < 0 ? text : text.Left(end);
}

}  // namespace

PrintDriver::PrintDriver() : m_ullCapabilities(0), m_lDriverInfoLevel(-1) {}

PrintDriver::~PrintDriver() = default;

// ---- Driver information and folders ----------------------------------------------------------

BYTE* PrintDriver::GetDriverInfo(HANDLE printer, DWORD level) {
    if (!IsUsableHandle(printer)) KQ_DRIVER_FAIL(u"no queue handle to read the driver of");
    if (!m_driverInfo.empty()) {
        m_driverInfo.clear();
        m_lDriverInfoLevel = -1;
    }
    DWORD needed = 0;
    if (!GetPrinterDriverW(printer, nullptr, level, nullptr, 0, &needed) && needed == 0) {
        KQ_DRIVER_FAIL(u"cannot read the driver of the queue \"%s\" (level %lu): %s", QueueNameOf(printer).c_str(),
                       level, LastErrorText().c_str());
    }
    m_driverInfo.assign(needed, 0);
    if (GetPrinterDriverW(printer, nullptr, level, m_driverInfo.data(), needed, &needed)) {
        m_lDriverInfoLevel = static_cast<LONG>(level);
        return m_driverInfo.data();
    }
    if (GetLastError() != ERROR_INVALID_DATA) {
        m_driverInfo.clear();
        KQ_DRIVER_FAIL(u"cannot read the driver of the queue \"%s\" (level %lu): %s", QueueNameOf(printer).c_str(),
                       level, LastErrorText().c_str());
    }
    // The record is filled but reported as damaged: use it with its doubtful
    // parts cut.
    if (level == 8) reinterpret_cast<DRIVER_INFO_8W*>(m_driverInfo.data())->pszPrintProcessor = nullptr;
    LPWSTR name = level == 1 ? reinterpret_cast<DRIVER_INFO_1W*>(m_driverInfo.data())->pName
                             : reinterpret_cast<DRIVER_INFO_2W*>(m_driverInfo.data())->pName;
    if (name != nullptr && name[0] != 0) {
        name[0] = u'?';
        if (name[1] != 0) name[1] = u'?';
    }
    if (level == 3 || level == 8) {
        LPWSTR files = reinterpret_cast<DRIVER_INFO_3W*>(m_driverInfo.data())->pDependentFiles;
        if (files != nullptr && files[0] != 0) {
            size_t length = 0;
            while (files[length] != 0) ++length;
            files[length - 1] = 0;
        }
    }
    m_lDriverInfoLevel = static_cast<LONG>(level);
    return m_driverInfo.data();
}

BYTE* PrintDriver::GetDriverInfoPtr() { return m_driverInfo.empty() ? nullptr : m_driverInfo.data(); }

CZString PrintDriver::GetDriverName(HANDLE printer) {
    try {
        const auto* info = reinterpret_cast<const DRIVER_INFO_1W*>(GetDriverInfo(printer, 1));
        return CZString(info->pName);
    } catch (const ZelorException&) {
        return CZString();
    }
}

CZString PrintDriver::GetDriverPathFromHandle(HANDLE printer) {
    CZString path;
    try {
        path = reinterpret_cast<const DRIVER_INFO_3W*>(GetDriverInfo(printer, 3))->pDriverPath;
    } catch (const ExceptionPrinterFailure& e) {
        KQ_DRIVER_FAIL(u"%s", e.GetExceptionMesage().c_str());
    }
    if (path.ReverseFind(u'\\') < 0) {
        KQ_DRIVER_FAIL(u"the driver path \"%s\" of the queue \"%s\" names no folder", path.c_str(),
                       QueueNameOf(printer).c_str());
    }
    return FolderOf(path);
}

CZString PrintDriver::GetDriverPathFromName(const CZString& printerName) {
    Printer queue;
    return GetDriverPathFromHandle(OpenQueueOrFail(queue, printerName));
}

std::vector<CZString> PrintDriver::GetDriverDependentFiles(HANDLE printer) {
    std::vector<CZString> files;
    try {
        GetDriverInfo(printer, 3);
        for (const CZString& path : DependentFilesOf(m_driverInfo)) {
            CZString name = ZelorUtilities::getFileNameFromFullPath(path);
            name.MakeLower();
            if (!name.IsEmpty()) files.push_back(name);
        }
    } catch (const ExceptionPrinterFailure& e) {
        KQ_DRIVER_FAIL(u"%s", e.GetExceptionMesage().c_str());
    }
    return files;
}

CZString PrintDriver::DataFilePath(HANDLE printer) {
    return CZString(reinterpret_cast<const DRIVER_INFO_3W*>(GetDriverInfo(printer, 3))->pDataFile);
}

CZString PrintDriver::GetProductUniqueIdUsedInTheDriverFilenames(HANDLE printer) {
    const CZString name = ZelorUtilities::getFileNameFromFullPath(DataFilePath(printer));
    const int dot = name.Find(u'.');
    if (dot - 4 <= 0) return CZString();
    return name.Mid(1, dot - 4);
}

CZString PrintDriver::GetDriverFiles(HANDLE printer, FileType type, const CZString& productId) {
    try {
        auto inFolder = [&](const CZString& file) { return GetDriverPathFromHandle(printer) + u"\\" + file; };
        auto firstDependent = [&](std::initializer_list<const WCHAR*> parts) {
            for (const CZString& file : GetDriverDependentFiles(printer)) {
                for (const WCHAR* part : parts) {
                    if (Contains(file, part)) return file;
                }
            }
            return CZString();
        };
        auto id = [&]() { return productId.IsEmpty() ? GetProductUniqueIdUsedInTheDriverFilenames(printer) : productId; };
        CZString path;
        switch (type) {
            case FT_DATA_FILE:
                return DataFilePath(printer);
            case FT_PS_RENDERER:
                return inFolder(u"kqrps.dll");
            case FT_RASTER_RENDERER:
                return inFolder(u"kqrras.dll");
            case FT_UI_PLUGIN:
                return inFolder(u"kqup.dll");
            case FT_CORE:
                return inFolder(u"kqcore.dll");
            case FT_GUI:
                return inFolder(u"kqgui.dll");
            case FT_WORKFLOW_UI:
                return firstDependent({u"kqwftu.dll", u"kqwfwu.dll", u"kqwfuv.dll"});
            case FT_WORKFLOW_TU:
                return inFolder(u"kqwftu.dll");
            case FT_WORKFLOW_WU:
                return inFolder(u"kqwfwu.dll");
            case FT_WATERMARK:
                return inFolder(u"kqwmrk.dll");
            case FT_COMS:
                return inFolder(u"kqcoms.dll");
            case FT_BIDI:
                return inFolder(u"kqbidi.dll");
            case FT_SPOOL_HELPER:
                return inFolder(u"kqxspl01.exe");
            case FT_JOB_TRACKER:
                return inFolder(u"kqjobt.exe");
            case FT_Z5PP:
                return inFolder(u"z5pp.dll");
            case FT_Z5PRINT:
                return inFolder(u"z5print.dll");
            case FT_FAX_SETUP_2:
                return inFolder(u"kqfsu02.exe");
            case FT_FAX_PHONEBOOK_EDITOR:
                return inFolder(u"kqfpb02.exe");
            case FT_FAX_PHONEBOOK_LIBRARY:
                return inFolder(u"kqfpd02.dll");
            case FT_FAX_SETUP_1:
                return inFolder(u"kqfsu01.exe");
            case FT_FAX_PHONEBOOK_1:
                return inFolder(u"kqfpb01.exe");
            case FT_INI_FILE:
                return firstDependent({u".ini"});
            case FT_CFG_FILE:
                return firstDependent({u".cfg"});
            case FT_BINARY_DATA_FILE:
                path = Lower(DataFilePath(printer));
                if (Contains(path, u".gpd")) {
                    path.Replace(u".gpd", u".bud");
                } else if (Contains(path, u".ppd")) {
                    path.Replace(u".ppd", u".bpd");
                } else {
                    path.Replace(u".p3p", u".bpd");
                }
                return path;
            case FT_PRODUCT_LIBRARY:
                return inFolder(u"kq_" + id() + u".dll");
            case FT_PRODUCT_CAB:
                return inFolder(u"kq" + id() + u"QD.cab");
            case FT_TEXT_CAB: {
                const CZString library = Printer(printer).GetPrinterDataString(kDriverData, u"zResDll");
                if (library.CompareNoCase(u"JZ") == 0) return inFolder(u"kqftxt.cab");
                if (library.CompareNoCase(u"D") == 0) return inFolder(u"kqdtxt.cab");
                if (library.CompareNoCase(u"Z") == 0) return inFolder(u"kqtxt.cab");
                return CZString();
            }
            case FT_DTD_CAB:
                return inFolder(u"kqDTDQD.cab");
            case FT_JAR_CAB:
                return inFolder(u"kqJARQD.cab");
            case FT_STOCK_CLASS_PATH:
                return CZString(u".;kqippstk.jar;kqippask.jar;kqippops.jar;kqippdat.jar;kqipputl.jar "
                                u"com.zelor.IppUtil.Client");
            case FT_CONFIG_FILE: {
                const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(GetDriverInfo(printer, 2));
                return CZString(info->pConfigFile);
            }
            default:  // 1, 3 and every value outside the table
                return inFolder(u"kqrpcl.dll");
        }
    } catch (const ExceptionPrinterFailure& e) {
        KQ_DRIVER_FAIL(u"%s", e.GetExceptionMesage().c_str());
    }
}

CZString PrintDriver::GetDriverFiles(const CZString& printerName, FileType type, const CZString& productId) {
    Printer queue;
    return GetDriverFiles(OpenQueueOrFail(queue, printerName), type, productId);
}

CZString PrintDriver::GetPrinterDriverDirectoryRoot() {
    DWORD needed = 0;
    GetPrinterDriverDirectoryW(nullptr, nullptr, 1, nullptr, 0, &needed);
    ByteBuffer buffer(needed + 2, 0);
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) {
        KQ_DRIVER_FAIL(u"cannot read the printer-driver folder: %s", LastErrorText().c_str());
    }
    return CZString(reinterpret_cast<const WCHAR*>(buffer.data())) + u"\\3";
}

CZString PrintDriver::GetZelorDriverDataFilePath() { return GetPrinterDriverDirectoryRoot() + u"\\Zelor"; }

CZString PrintDriver::GetZelorDriverDataFilePathFromHandle(HANDLE) { return GetZelorDriverDataFilePath(); }

bool PrintDriver::GetProductDataCabFileNameAndFileTime(HANDLE printer, CZString& name, FILETIME* time) {
    if (!IsUsableHandle(printer) || time == nullptr) return false;
    *time = FILETIME{0, 0};
    const CZString cabinet = GetDriverFiles(printer, FT_PRODUCT_CAB, CZString());
    bool found = OperatingSystem::GetFileModifiedTime(cabinet, time);
    if (found && time->dwHighDateTime != 0 && time->dwLowDateTime == 0) time->dwLowDateTime = 1;
    name = ZelorUtilities::getFileNameFromFullPath(cabinet);
    return found;
}

bool PrintDriver::EnumeratePrinterDrivers(DWORD level, ByteBuffer& buffer, DWORD* count) {
    if (count == nullptr) return false;
    DWORD needed = 0, returned = 0;
    buffer.clear();
    *count = 0;
    if (EnumPrinterDriversW(nullptr, nullptr, level, nullptr, 0, &needed, &returned)) return true;
    // Nothing to list: a size query that needs no bytes.
    if (needed == 0) return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    buffer.assign(needed, 0);
    if (!EnumPrinterDriversW(nullptr, nullptr, level, buffer.data(), needed, &needed, &returned)) {
        buffer.clear();
        return false;
    }
    *count = returned;
    return true;
}

bool PrintDriver::HasProductCabBeenExtracted(HANDLE printer) {
    try {
        ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
        return product.HasProductCabBeenExtracted();
    } catch (const std::exception& e) {
        ZelorException::DisplayExceptionMessage(false, false, &e, ZelorExceptionSupport::SourceFileName(__FILE__),
                                                __LINE__, CZString(u"PrintDriver::HasProductCabBeenExtracted"),
                                                nullptr, nullptr, CZString(), CZString());
        return false;
    }
}

// ---- Version and language ---------------------------------------------------------------------

CZString PrintDriver::GetDisplayableDriverVersion() { return CZString(u"5.167.12.0N 2010.09.17"); }

CZString PrintDriver::GetDisplayableDriverVersion(HANDLE printer) {
    if (!IsUsableHandle(printer)) KQ_DRIVER_FAIL(u"no queue handle to read the driver version of");
    OperatingSystem system;
    return system.GetDisplayableFileVersion(GetDriverFiles(printer, FT_UI_PLUGIN, CZString()));
}

LANGID PrintDriver::GetDriverLanguage(HANDLE printer) {
    if (m_ullCapabilities & kLanguageKnown) return static_cast<LANGID>(m_ullCapabilities >> 48);
    try {
        OperatingSystem system;
        const LANGID language =
            static_cast<LANGID>(system.GetFileLanguage(TextResourceLoader::GenerateTextDllFilePath(printer)) & 0xFFFF);
        m_ullCapabilities |= (static_cast<ULONGLONG>(language) << 48) | kLanguageKnown;
        return language;
    } catch (const ExceptionOperatingSystemFailure&) {
        return 0;
    }
}

CZString PrintDriver::GetDriverLanguageString(HANDLE printer) {
    const LANGID language = GetDriverLanguage(printer);
    WCHAR name[128] = {};
    if (GetLocaleInfoW(static_cast<LCID>(language), LOCALE_SENGLANGUAGE, name, 128) <= 0) return CZString(u"Unknown");
    return CZString(name);
}

// ---- Printer-data values ---------------------------------------------------------------------

DWORD PrintDriver::GetDeviceFeatureValueDWORDEx(HANDLE printer, const CZString& key, const CZString& valueName) {
    ByteBuffer data;
    DWORD type = 0;
    if (!ReadValue(printer, key, valueName, data, type) || type != REG_DWORD || data.size() < 4) return 0;
    return static_cast<DWORD>(data.getAsLongValue());
}

DWORD PrintDriver::GetDeviceFeatureValueDWORD(HANDLE printer, const CZString& valueName) {
    return GetDeviceFeatureValueDWORDEx(printer, kDriverData, valueName);
}

DWORD PrintDriver::GetDeviceFeatureValueDWORD(const CZString& printerName, const CZString& valueName) {
    Printer queue;
    return GetDeviceFeatureValueDWORD(OpenQueueOrFail(queue, printerName), valueName);
}

bool PrintDriver::GetDeviceFeatureValueBOOLEx(HANDLE printer, const CZString& key, const CZString& valueName) {
    return GetDeviceFeatureValueDWORDEx(printer, key, valueName) == 0;
}

bool PrintDriver::GetDeviceFeatureValueBOOL(HANDLE printer, const CZString& valueName) {
    return GetDeviceFeatureValueBOOLEx(printer, kDriverData, valueName);
}

CZString PrintDriver::GetDeviceFeatureValueStringEx(HANDLE printer, const CZString& key, const CZString& valueName) {
    ByteBuffer data;
    DWORD type = 0;
    if (!ReadValue(printer, key, valueName, data, type) || type != REG_SZ) return CZString();
    return StringOf(data);
}

CZString PrintDriver::GetDeviceFeatureValueString(HANDLE printer, const CZString& valueName) {
    return GetDeviceFeatureValueStringEx(printer, kDriverData, valueName);
}

CZString PrintDriver::GetDeviceFeatureValueString(const CZString& printerName, const CZString& valueName) {
    Printer queue;
    const HANDLE printer = OpenQueue(queue, printerName);
    return IsUsableHandle(printer) ? GetDeviceFeatureValueString(printer, valueName) : CZString();
}

std::vector<CZString> PrintDriver::GetDeviceFeatureValueStringsEx(HANDLE printer, const CZString& key,
                                                                  const CZString& valueName) {
    ByteBuffer data;
    DWORD type = 0;
    if (!ReadValue(printer, key, valueName, data, type) || type != REG_MULTI_SZ) return {};
    return SplitMultiString(reinterpret_cast<const WCHAR*>(data.data()), data.size() / 2);
}

std::vector<CZString> PrintDriver::GetDeviceFeatureValueStrings(HANDLE printer, const CZString& valueName) {
    return GetDeviceFeatureValueStringsEx(printer, kDriverData, valueName);
}

// ---- Capabilities ----------------------------------------------------------------------------------

PrintDriver::CapabilityKey PrintDriver::CapabilityCacheKey(HANDLE printer) {
    CZString queueName;
    Printer(printer).GetPrinterName(queueName);
    PrintDriver reader;
    return CapabilityKey(queueName, reader.GetDriverName(printer));
}

ULONGLONG PrintDriver::GetDriverCapability(HANDLE printer, ULONGLONG mask) {
    if (!Printer::IsValidHandle(printer)) KQ_DRIVER_FAIL(u"no queue handle to read the driver capabilities of");
    if (m_ullCapabilities & mask) return m_ullCapabilities & mask;
    // The cache holds per-queue facts (colour, PDL, inbox, FreeCP), so it is
    // keyed by the queue as well as its driver.
    const CapabilityKey key = CapabilityCacheKey(printer);
    {
        StaticLibCriticalResource::Guard guard(*m_CapabilityCaches.lock);
        ULONGLONG cached = 0;
        if (m_CapabilityCaches.cache.Check(key, cached)) m_ullCapabilities = cached;
    }
    ULONGLONG answer = m_ullCapabilities & mask;
    if (answer != 0) return answer;
    switch (mask) {
        case kBaseDriverGroup:
            answer = GetBaseDriverTypeFromDriverInfo2(printer) & mask;
            break;
        case kPdlGroup:
            answer = GetPDLTypeFromHandle(printer) & mask;
            break;
        case kColorGroup:
            answer = GetColorModeFromHandle(printer) & mask;
            break;
        case kInboxGroup:
            answer = GetInboxModeFromHandle(printer) & mask;
            break;
        case kFreeCPGroup:
            answer = GetFreeCPModeFromHandle(printer) & mask;
            break;
        default:
            break;
    }
    StaticLibCriticalResource::Guard guard(*m_CapabilityCaches.lock);
    m_CapabilityCaches.cache.Add(key, m_ullCapabilities);
    return answer;
}

ULONGLONG PrintDriver::GetDriverCapability(const CZString& printerName, ULONGLONG mask) {
    Printer queue;
    return GetDriverCapability(OpenQueueOrFail(queue, printerName), mask);
}

ULONGLONG PrintDriver::GetCapabilities(HANDLE printer) {
    for (ULONGLONG group : {kBaseDriverGroup, kPdlGroup, kColorGroup, kInboxGroup}) GetDriverCapability(printer, group);
    return m_ullCapabilities;
}

ULONGLONG PrintDriver::GetBaseDriverTypeFromDriverInfo2(HANDLE printer) {
    ByteBuffer stored;
    DWORD type = 0;
    if (ReadValue(printer, kDriverData, u"zBaseDriverCaps", stored, type) && stored.size() >= 8) {
        ULONGLONG caps = 0;
        for (int i = 7; i >= 0; --i) caps = (caps << 8) | stored[static_cast<size_t>(i)];
        if (caps != 0) {
            m_ullCapabilities |= caps;
            return caps;
        }
    }
    const BYTE* record = nullptr;
    try {
        record = GetDriverInfo(printer, 2);
    } catch (const ZelorException&) {
        return 0;
    }
    const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(record);
    const CZString driverPath = Lower(CZString(info->pDriverPath));
    const CZString configFile = Lower(CZString(info->pConfigFile));
    ULONGLONG caps = 0;
    ULONGLONG version = 0;
    OperatingSystem system;
    // Versions 0.3.x.y only: the core drivers of this generation.
    auto coreVersion = [&]() { return system.GetFileVersion(driverPath, version) && (version >> 32) == 3; };
    if (Contains(driverPath, u"unidrv.dll")) {
        caps = kUnidrv;
        if (coreVersion()) {
            if (version >= ((3ull << 32) | (1296ull << 16) | 4)) caps |= kUnidrv1296;
            if (version >= ((3ull << 32) | (5252ull << 16))) caps |= kCoreDriver5252;
        }
    } else if (Contains(driverPath, u"pscript5.dll")) {
        caps = kPscript | kPostScript;
        if (coreVersion() && version >= ((3ull << 32) | (5252ull << 16))) caps |= kCoreDriver5252;
    } else if (Contains(driverPath, u"mxdwdrv.dll")) {
        caps = kXps;
        if (Contains(configFile, u"ps5ui.dll")) {
            caps |= kXpsWithPsUi;
        } else if (Contains(configFile, u"unidrvui.dll")) {
            caps |= kXpsWithUnidrvUi;
        } else {
            KQ_DRIVER_FAIL(u"the XPS driver of the queue \"%s\" has an unknown configuration module \"%s\"",
                           QueueNameOf(printer).c_str(), configFile.c_str());
        }
        caps |= kCoreDriver5252;
    }
    m_ullCapabilities |= caps;
    return caps;
}

ULONGLONG PrintDriver::GetPDLTypeFromHandle(HANDLE printer) {
    try {
        CZString language = GetDeviceFeatureValueString(printer, u"zPDL");
        if (language.IsEmpty()) {
            const std::vector<CZString> languages = GetDeviceFeatureValueStringsEx(printer, u"DsDriver", u"printLanguage");
            if (!languages.empty()) language = languages[0];
        }
        if (language.IsEmpty()) return 0;
        language.MakeLower();
        ULONGLONG pdl = 0;
        if (Contains(language, u"postscript")) {
            pdl = kPostScript;
        } else if (Contains(language, u"hpgl2")) {
            pdl = kHpgl2;
        } else if (Contains(language, u"pclxl")) {
            pdl = kPclXl;
        } else if (Contains(language, u"zraster")) {
            pdl = kZRaster;
        } else if (Contains(language, u"xps")) {
            pdl = kXps;
        }
        m_ullCapabilities |= pdl;
        return pdl;
    } catch (const ExceptionPrinterFailure&) {
        return 0;
    } catch (const ExceptionPrintDriverFailure&) {
        return 0;
    }
}

ULONGLONG PrintDriver::GetColorModeFromHandle(HANDLE printer) {
    ULONGLONG mode = kMonochrome;
    try {
        const CZString colour = Lower(GetDeviceFeatureValueString(printer, u"zColor"));
        mode = Contains(colour, u"color") ? kColor : Contains(colour, u"monochrome") ? kMonochrome : 0;
    } catch (const ZelorException&) {
        mode = kMonochrome;
    }
    m_ullCapabilities |= mode;
    return mode;
}

// A "yes" flag among the device features: yes when the text holds "yes",
// no when it does not or cannot be read.
ULONGLONG PrintDriver::GetYesFlagFromHandle(HANDLE printer, const WCHAR* feature, ULONGLONG yes, ULONGLONG no) {
    ULONGLONG mode = no;
    try {
        mode = Contains(Lower(GetDeviceFeatureValueString(printer, feature)), u"yes") ? yes : no;
    } catch (const ZelorException&) {
        mode = no;
    }
    m_ullCapabilities |= mode;
    return mode;
}

ULONGLONG PrintDriver::GetInboxModeFromHandle(HANDLE printer) {
    return GetYesFlagFromHandle(printer, u"zInbox", kInbox, kNotInbox);
}

ULONGLONG PrintDriver::GetFreeCPModeFromHandle(HANDLE printer) {
    return GetYesFlagFromHandle(printer, u"zFreeCP", kFreeCPOn, kFreeCPOff);
}

ULONGLONG PrintDriver::GetPrintProcessorInstalledFromHandle(HANDLE printer) {
    if (m_ullCapabilities & kPrintProcessorGroup) return m_ullCapabilities & kPrintProcessorGroup;
    return GetYesFlagFromHandle(printer, u"zPrintProc", kPrintProcessorInstalled, kPrintProcessorMissing);
}

ULONGLONG PrintDriver::GetPrintProcessorInstalledFromName(const CZString& printerName) {
    if (m_ullCapabilities & kPrintProcessorGroup) return m_ullCapabilities & kPrintProcessorGroup;
    Printer queue;
    const HANDLE printer = OpenQueue(queue, printerName);
    if (!IsUsableHandle(printer)) {
        m_ullCapabilities |= kPrintProcessorMissing;
        return kPrintProcessorMissing;
    }
    return GetPrintProcessorInstalledFromHandle(printer);
}

bool PrintDriver::IsWcsSupported(HANDLE printer) {
    if (!OperatingSystem::IsOsVersionVistaOrLater()) return false;
    GetDriverCapability(printer, kPdlGroup);
    if (GetDriverCapability(printer, kColorGroup) != kColor) return false;
    GetDriverInfo(printer, 3);
    for (const CZString& file : DependentFilesOf(m_driverInfo)) {
        if (Lower(file).Find(u"zlgmmp01.dll", 1) >= 1) return true;
    }
    return false;
}

// ---- Installation ---------------------------------------------------------------------------------

bool PrintDriver::AddPrintDriver(const CZString& infFile, const CZString& modelName, const CZString& folder) {
    HMODULE library = LoadLibraryW(u"printui.dll");
    if (library == nullptr) return false;
    typedef DWORD (*PrintUiEntry)(HWND, HINSTANCE, LPCWSTR, int);
    auto entry = reinterpret_cast<PrintUiEntry>(reinterpret_cast<void*>(GetProcAddress(library, "PrintUIEntryW")));
    if (entry == nullptr) {
        FreeLibrary(library);
        return false;
    }
    CZString command;
    switch (OperatingSystem::GetCurrentOS()) {
        case OperatingSystem::Win2000:
            command.Format(u"/ia /m \"%s\" /h \"%s\" /v \"%s\" /f \"%s\\%s\"", modelName.c_str(), u"Intel",
                           u"Windows 2000", folder.c_str(), infFile.c_str());
            break;
        case OperatingSystem::WinXP64:
        case OperatingSystem::WinServer2003_64:
        case OperatingSystem::Vista64:
        case OperatingSystem::Win7_64:
        case OperatingSystem::WinServer2008_64:
            command.Format(u"/ia /m \"%s\" /h \"x64\" /f \"%s\\%s\"", modelName.c_str(), folder.c_str(),
                           infFile.c_str());
            break;
        case OperatingSystem::WinXP32:
        case OperatingSystem::WinServer2003_32:
        case OperatingSystem::Vista32:
        case OperatingSystem::Win7_32:
        case OperatingSystem::WinServer2008_32:
            command.Format(u"/ia /K /m \"%s\" /h \"%s\" /v \"%i\" /f \"%s\\%s\"", modelName.c_str(),
                           u"Windows NT x86", 3, folder.c_str(), infFile.c_str());
            break;
        default:
            FreeLibrary(library);
            SetLastError(ERROR_NOT_SUPPORTED);
            return false;
    }
    const DWORD result = entry(nullptr, nullptr, command, 5);
    FreeLibrary(library);
    // The entry answers its error rather than setting it.
    if (result != 0) SetLastError(result);
    return result == 0;
}

CZString PrintDriver::InstallationStateText(DWORD phase) {
    switch (phase) {
        case kPhase1Started:
            return CZString(u"Phase1Started");
        case kPhase1Done:
            return CZString(u"Phase1Done");
        case kPhase2ADone:
            return CZString(u"Phase2ADone");
        case kPhase2BDone:
            return CZString(u"Phase2BDone");
        case kPhaseCompleted:
            return CZString(u"yes");
        default:
            return CZString(u"No");
    }
}

DWORD PrintDriver::InstallationStateFromText(const CZString& stored) {
    const CZString text = Lower(stored);
    if (Contains(text, u"no")) return kPhaseNone;
    if (Contains(text, u"phase1started")) return kPhase1Started;
    if (Contains(text, u"phase1done")) return kPhase1Done;
    if (Contains(text, u"phase2adone")) return kPhase2ADone;
    if (Contains(text, u"phase2bdone")) return kPhase2BDone;
    if (Contains(text, u"phase2cdone") || Contains(text, u"yes")) return kPhaseCompleted;
    return kPhaseNone;
}

DWORD PrintDriver::SetInstallationState(HANDLE printer, DWORD phase) {
    const CZString text = InstallationStateText(phase);
    try {
        Printer queue(printer);
        CZString name;
        queue.GetPrinterName(name);
        const CZString key = ZelorUtilities::ConvertPrinterNameToRegistryKey(name, printer);
        if (queue.IsRemotePrinterConnection()) {
            User user(u"PrinterDriver");
            user.StoreDataStringInHklmRegistry(key, u"zInstallCompleted", false, text, true);
        } else {
            RevertToPrinterSelfWrapper revert;
            revert.RemoveImpersonationTokenOnlyIfInSpooler();
            ByteBuffer bytes(text);
            bytes.appendNullChar();
            queue.SetPrinterDataW(u"zInstallCompleted", REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
            revert.RestoreImpersonationToken();
        }
    } catch (const ExceptionPrintDriverFailure& e) {
        KQ_DRIVER_FAIL(u"%s", e.GetExceptionMesage().c_str());
    }
    return 0;
}

DWORD PrintDriver::GetInstallationStateFromHandle(HANDLE printer) {
    try {
        Printer queue(printer);
        if (queue.IsRemotePrinterConnection()) {
            return HasProductCabBeenExtracted(printer) ? kPhaseCompleted : kPhaseNone;
        }
        return InstallationStateFromText(GetDeviceFeatureValueString(printer, u"zInstallCompleted"));
    } catch (const ZelorException&) {
        return kPhaseNone;
    }
}

void PrintDriver::BackupDriverStore(HANDLE printer) {
    KQ_DRIVER_FAIL(u"the driver store of the queue \"%s\" cannot be backed up on this system",
                   QueueNameOf(printer).c_str());
}
void PrintDriver::BackupDriverStore(const CZString& printerName) {
    KQ_DRIVER_FAIL(u"the driver store of the queue \"%s\" cannot be backed up on this system", printerName.c_str());
}
void PrintDriver::RestoreDriverStore(HANDLE printer) {
    KQ_DRIVER_FAIL(u"the driver store of the queue \"%s\" cannot be restored on this system",
                   QueueNameOf(printer).c_str());
}
void PrintDriver::RestoreDriverStore(const CZString& printerName) {
    KQ_DRIVER_FAIL(u"the driver store of the queue \"%s\" cannot be restored on this system", printerName.c_str());
}

void PrintDriver::ClearCapabilityCacheForTesting() {
    StaticLibCriticalResource::Guard guard(*m_CapabilityCaches.lock);
    m_CapabilityCaches.cache = GenericCache<CapabilityKey, ULONGLONG>(u"PrinterDriverCapabilityCache", false, 0, 0,
                                                                      4, -1, -3);
}
