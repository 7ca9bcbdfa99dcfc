#include "DataCache.h"

#include <vector>
#include "CabCompressedBuffer.h"
#include "Crc32.h"
#include "Exceptions.h"
#include "ThrowSupport.h"
#include "platform/WinTime.h"

namespace {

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

DataCache::~DataCache() = default;

void DataCache::InitializeForKey(const CZString& keyName, ULONG seed) {
    m_cacheKey = keyName;
    if (!m_cacheKey.IsEmpty() && m_cacheKey[m_cacheKey.GetLength() - 1] == u'\\')
        m_cacheKey = m_cacheKey.Left(m_cacheKey.GetLength() - 1);
    if (m_cacheKey.IsEmpty()) ZLR_THROW_EMPTY(ExceptionDataCacheFailure);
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
