#include "utilities/registry/DataCache.h"

#include <vector>
#include "utilities/compression/CabCompressedBuffer.h"
#include "utilities/utilitiesdll/encoding/Crc32.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinTime.h"

namespace {

// Closes a queue opened through PrintQueueAccess.
struct QueueHandle {
    explicit QueueHandle(HANDLE opened) : handle(opened) {}
    ~QueueHandle() { PrintQueueAccess::Get().CloseQueue(handle); }
    QueueHandle(const QueueHandle&) = delete;
    QueueHandle& operator=(const QueueHandle&) = delete;
    const HANDLE handle;
};

const WCHAR kApplicationName[] = u"PrinterDriver";
constexpr bool kVersioned = true;
constexpr std::size_t kTrailerSize = 12;
constexpr std::size_t kCompressAbove = 256;

void AppendDword(ByteBuffer& out, DWORD value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

DWORD ReadDword(const unsigned char* bytes) {
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
}

ULONG CrcOf(const ByteBuffer& bytes, ULONG running) {
    return Crc32::GetCrc(bytes.data(), static_cast<unsigned long>(bytes.size()), running);
}

}  // namespace

DataCache::DataCache(const CZString& keyName, ULONG seed, bool compress)
    : m_user(CZString(kApplicationName)), m_hiveRoot(m_user.GetHKEY()), m_compress(compress) {
    InitializeForKey(keyName, seed);
}

DataCache::DataCache(HKEY hiveRoot, const CZString& keyName, ULONG seed, bool compress)
    : m_user(hiveRoot, CZString(kApplicationName)), m_hiveRoot(hiveRoot), m_compress(compress) {
    InitializeForKey(keyName, seed);
}

DataCache::DataCache(HANDLE printer, ULONG seed, bool compress)
    : m_user(CZString(kApplicationName)), m_hiveRoot(m_user.GetHKEY()), m_compress(compress) {
    GenerateNewCRC(printer, seed);
}

DataCache::DataCache(HANDLE printer, HKEY hiveRoot, ULONG seed, bool compress)
    : m_user(hiveRoot, CZString(kApplicationName)), m_hiveRoot(hiveRoot), m_compress(compress) {
    GenerateNewCRC(printer, seed);
}

DataCache::DataCache(const CZString& printerName, HKEY hiveRoot, ULONG seed, bool compress)
    : m_user(hiveRoot, CZString(kApplicationName)), m_hiveRoot(hiveRoot), m_compress(compress) {
    InitializeForPrinterName(printerName, nullptr, seed);
}

DataCache::DataCache(HANDLE printer, const CZString& keyName, ULONG seed, bool compress)
    : m_user(CZString(kApplicationName)), m_hiveRoot(m_user.GetHKEY()), m_compress(compress) {
    DataCacheInit(printer, keyName, seed);
}

DataCache::DataCache(HANDLE printer, HKEY hiveRoot, const CZString& keyName, ULONG seed, bool compress)
    : m_user(hiveRoot, CZString(kApplicationName)), m_hiveRoot(hiveRoot), m_compress(compress) {
    DataCacheInit(printer, keyName, seed);
}

DataCache::DataCache(const CZString& printerName, const CZString& keyName, ULONG seed, bool compress)
    : m_user(CZString(kApplicationName)), m_hiveRoot(m_user.GetHKEY()), m_compress(compress) {
    InitializeForPrinterName(printerName, &keyName, seed);
}

DataCache::DataCache(const CZString& printerName, HKEY hiveRoot, const CZString& keyName, ULONG seed,
                     bool compress)
    : m_user(hiveRoot, CZString(kApplicationName)), m_hiveRoot(hiveRoot), m_compress(compress) {
    InitializeForPrinterName(printerName, &keyName, seed);
}

DataCache::~DataCache() = default;

void DataCache::InitializeForPrinterName(const CZString& printerName, const CZString* keyName, ULONG seed) {
    if (printerName.IsEmpty()) {
        ZLR_THROW(ExceptionDataCacheFailure, u"a data cache needs a queue name, not an empty one");
    }
    HANDLE opened = INVALID_HANDLE_VALUE;
    try {
        opened = PrintQueueAccess::Get().OpenQueue(printerName);
    } catch (const ExceptionPrinterFailure& e) {
        ZLR_THROW(ExceptionDataCacheFailure, u"no data cache for the queue \"%s\": %s", printerName.c_str(),
                  e.GetExceptionMesage().c_str());
    }
    const QueueHandle queue(opened);
    const HANDLE printer = queue.handle;
    m_printerKey = ZelorUtilities::ConvertPrinterNameToRegistryKey(printerName, printer);
    if (keyName != nullptr) {
        DataCacheInit(printer, *keyName, seed);
    } else {
        GenerateNewCRC(printer, seed);
    }
}

void DataCache::SetRegKeyFromPrinterName(HANDLE printer) {
    if (!PrintQueueAccess::IsValidHandle(printer)) return;
    CZString name;
    PrintQueueAccess::Get().GetPrinterName(printer, name);
    m_printerKey = ZelorUtilities::ConvertPrinterNameToRegistryKey(name, printer);
}

void DataCache::DataCacheInit(HANDLE printer, const CZString& keyName, ULONG seed) {
    if (!PrintQueueAccess::IsValidHandle(printer)) {
        ZLR_THROW(ExceptionDataCacheFailure, u"no data cache \"%s\" without a queue handle", keyName.c_str());
    }
    if (m_printerKey.IsEmpty()) SetRegKeyFromPrinterName(printer);
    if (m_printerKey.IsEmpty()) {
        ZLR_THROW(ExceptionDataCacheFailure, u"no data cache \"%s\": the queue's name cannot be read",
                  keyName.c_str());
    }
    CZString key = keyName;
    if (!key.IsEmpty() && key[key.GetLength() - 1] == u'\\') key = key.Left(key.GetLength() - 1);
    if (key.IsEmpty()) {
        ZLR_THROW(ExceptionDataCacheFailure, u"no data cache of an empty key name under %s", m_printerKey.c_str());
    }
    m_cacheKey = m_printerKey + u'\\' + key;
    try {
        GenerateNewCRC(printer, seed);
    } catch (const ExceptionPrinterFailure& e) {
        ZLR_THROW(ExceptionDataCacheFailure, u"no data cache %s: %s", m_cacheKey.c_str(),
                  e.GetExceptionMesage().c_str());
    } catch (const ExceptionPrintDriverFailure& e) {
        ZLR_THROW(ExceptionDataCacheFailure, u"no data cache %s: %s", m_cacheKey.c_str(),
                  e.GetExceptionMesage().c_str());
    }
}

namespace {

// A text's UTF-16 code units and terminator.
ULONG CrcOfText(const WCHAR* text, ULONG running) {
    if (text == nullptr) return running;
    ByteBuffer bytes{CZString(text)};
    bytes.appendNullChar();
    return CrcOf(bytes, running);
}

// The part after the last backslash, lower-cased.
ULONG CrcOfFileName(const WCHAR* path, ULONG running) {
    if (path == nullptr) return running;
    CZString name = ZelorUtilities::getFileNameFromFullPath(CZString(path));
    name.MakeLower();
    return CrcOfText(name.c_str(), running);
}

template <class Value>
ULONG CrcOfBytes(const Value& value, ULONG running) {
    return Crc32::GetCrc(reinterpret_cast<const BYTE*>(&value), sizeof(value), running);
}

}  // namespace

// The spooler here describes drivers at level 8, which carries every field
// of level 6 in the same meaning.
ULONG DataCache::GenerateNewCRC(HANDLE printer, ULONG seed) {
    m_currentCrc = seed;
    if (!PrintQueueAccess::IsValidHandle(printer)) {
        ZLR_THROW(ExceptionDataCacheFailure, u"no data cache check value without a queue handle");
    }
    try {
        if (m_printerKey.IsEmpty()) SetRegKeyFromPrinterName(printer);
        if (m_cacheKey.IsEmpty()) m_cacheKey = m_printerKey;
        PrintQueueAccess::Get().ReadDriverInfo8(printer, [&](const DRIVER_INFO_8W& record) {
            const DRIVER_INFO_8W* info = &record;
            m_currentCrc = CrcOfText(info->pName, m_currentCrc);
            m_currentCrc = CrcOfText(info->pEnvironment, m_currentCrc);
            for (const WCHAR* file :
                 {info->pDriverPath, info->pDataFile, info->pConfigFile, info->pHelpFile, info->pMonitorName}) {
                m_currentCrc = CrcOfFileName(file, m_currentCrc);
            }
            for (const WCHAR* text :
                 {info->pDefaultDataType, info->pszMfgName, info->pszOEMUrl, info->pszHardwareID, info->pszProvider}) {
                m_currentCrc = CrcOfText(text, m_currentCrc);
            }
            m_currentCrc = CrcOfBytes(info->ftDriverDate, m_currentCrc);
            m_currentCrc = CrcOfBytes(info->dwlDriverVersion, m_currentCrc);
            for (const WCHAR* file = info->pDependentFiles; file != nullptr && *file != 0;
                 file += std::char_traits<char16_t>::length(file) + 1) {
                m_currentCrc = CrcOfFileName(file, m_currentCrc);
            }
            for (const WCHAR* name = info->pszzPreviousNames; name != nullptr && *name != 0;
                 name += std::char_traits<char16_t>::length(name) + 1) {
                CZString lower(name);
                lower.MakeLower();
                m_currentCrc = CrcOfText(lower.c_str(), m_currentCrc);
            }
            if (m_cacheKey.IsEmpty()) {
                SYSTEMTIME date = {};
                FileTimeToSystemTime(&info->ftDriverDate, &date);
                m_cacheKey.Format(u"%s_%d_%d_%d_V%s", info->pName != nullptr ? info->pName : u"",
                                  static_cast<int>(date.wMonth), static_cast<int>(date.wDay),
                                  static_cast<int>(date.wYear),
                                  ZelorUtilities::GetDisplayableFileVersion(info->dwlDriverVersion).c_str());
            }
        });
    } catch (const ExceptionPrinterFailure&) {
    } catch (const ExceptionPrintDriverFailure&) {
    }
    return m_currentCrc;
}

void DataCache::InitializeForKey(const CZString& keyName, ULONG seed) {
    m_cacheKey = keyName;
    if (!m_cacheKey.IsEmpty() && m_cacheKey[m_cacheKey.GetLength() - 1] == u'\\')
        m_cacheKey = m_cacheKey.Left(m_cacheKey.GetLength() - 1);
    if (m_cacheKey.IsEmpty()) ZLR_THROW(ExceptionDataCacheFailure, u"no data cache of an empty key name");
    // The key's UTF-16 code units and their terminator.
    ByteBuffer keyBytes(m_cacheKey);
    keyBytes.appendNullChar();
    m_currentCrc = CrcOf(keyBytes, seed);
}

void DataCache::SetHKEY(HKEY hiveRoot) {
    m_hiveRoot = hiveRoot;
    m_user.SetHKEY(hiveRoot);
}

ByteBuffer DataCache::MakePayload(const ByteBuffer& bytes) const {
    if (!m_compress || bytes.size() <= kCompressAbove) return bytes;
    try {
        CabCompressedBuffer compressed;
        compressed.Store(bytes);
        ByteBuffer state = compressed.GetCompressedBufferState();
        if (state.size() < bytes.size()) return state;
    } catch (const ZelorException&) {
        // Stored as it is.
    }
    return bytes;
}

bool DataCache::SetCachedValue(const WCHAR* valueName, const ByteBuffer& bytes, bool flag) {
    if (bytes.empty() || bytes.size() > kMaxBlockSize || m_cacheKey.IsEmpty() || valueName == nullptr) return false;
    ByteBuffer block = MakePayload(bytes);
    const ULONG crc = CrcOf(block, m_currentCrc);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    AppendDword(block, now.dwLowDateTime);
    AppendDword(block, now.dwHighDateTime);
    AppendDword(block, crc);
    try {
        m_user.StoreUserDataBytesInRegistry(m_cacheKey, CZString(valueName), flag, block, kVersioned);
    } catch (const ExceptionUserFailure&) {
        return false;
    }
    return true;
}

bool DataCache::SetCachedValue(const WCHAR* valueName, bool value, bool flag) {
    return SetCachedValue(valueName, ByteBuffer::createFromBoolValue(value), flag);
}

bool DataCache::SetCachedValue(const WCHAR* valueName, LONG value, bool flag) {
    return SetCachedValue(valueName, ByteBuffer::createFromLongValue(value), flag);
}

bool DataCache::SetCachedValue(const WCHAR* valueName, const CZString& value, bool flag) {
    return SetCachedValue(valueName, ByteBuffer(value), flag);
}

void DataCache::GetCachedBytesValue(const WCHAR* valueName, ByteBuffer& out, FILETIME* time) const {
    if (m_cacheKey.IsEmpty() || valueName == nullptr || !DoesCacheExist(valueName)) return;
    out.clear();
    try {
        out = m_user.GetUserDataBytesFromRegistry(m_cacheKey, CZString(valueName), ByteBuffer(), kVersioned);
    } catch (const ExceptionUserFailure&) {
        out.clear();
        return;
    }
    if (out.size() < kTrailerSize || out.size() > kMaxBlockSize + kTrailerSize) {
        out.clear();
        return;
    }
    const std::size_t payloadSize = out.size() - kTrailerSize;
    const unsigned char* trailer = out.data() + payloadSize;
    if (time != nullptr) {
        time->dwLowDateTime = ReadDword(trailer);
        time->dwHighDateTime = ReadDword(trailer + 4);
    }
    const ULONG storedCrc = ReadDword(trailer + 8);
    out.resize(payloadSize);
    if (CrcOf(out, m_currentCrc) != storedCrc) {
        out.clear();
        return;
    }
    // A payload that is no valid compressed-buffer state stays as read.
    try {
        CabCompressedBuffer::TryToUncompressStateData(out);
    } catch (const ZelorException&) {
    }
}

bool DataCache::GetCachedBoolValue(const WCHAR* valueName, bool defaultValue, FILETIME* time) const {
    ByteBuffer bytes;
    GetCachedBytesValue(valueName, bytes, time);
    return bytes.empty() ? defaultValue : bytes.getAsBoolValue();
}

LONG DataCache::GetCachedLongValue(const WCHAR* valueName, LONG defaultValue, FILETIME* time) const {
    ByteBuffer bytes;
    GetCachedBytesValue(valueName, bytes, time);
    return bytes.size() < sizeof(LONG) ? defaultValue : bytes.getAsLongValue();
}

CZString DataCache::GetCachedStringValue(const WCHAR* valueName, const CZString& defaultValue,
                                         FILETIME* time) const {
    ByteBuffer bytes;
    GetCachedBytesValue(valueName, bytes, time);
    return bytes.empty() ? defaultValue : bytes.getAsStringValue();
}

bool DataCache::DoesCacheExist(const WCHAR* valueName) const {
    if (m_cacheKey.IsEmpty() || valueName == nullptr) return false;
    try {
        return m_user.DoesUserDataExistInRegistry(m_cacheKey, CZString(valueName), kVersioned);
    } catch (const ExceptionUserFailure&) {
        return false;
    }
}

void DataCache::DeleteCache(const WCHAR* valueName, bool alsoDeleteKey) {
    if (m_cacheKey.IsEmpty() || valueName == nullptr) return;
    try {
        m_user.DeleteUserDataInRegistry(m_cacheKey, CZString(valueName), kVersioned);
        if (alsoDeleteKey) m_user.DeleteUserKeyInRegistry(m_cacheKey, kVersioned);
    } catch (const ExceptionUserFailure&) {
    }
}
