#pragma once
// DataCache: named byte blocks kept in the user's registry area so that
// expensive results survive from one process to the next. Each block is one
// REG_BINARY value below
//     <hive>\Software\Zelor\PrinterDriver\V5.0\<cache key>
// laid out as the payload, the storing time (UTC FILETIME, low then high
// double word) and the CRC-32 of the payload whose running value is the
// cache's CRC, all little-endian. The cache's CRC comes from the caller's
// seed and the cache key, so a different seed or key reads every old block
// as absent. Payloads over 256 bytes may be stored as compressed-buffer
// states when that is shorter.
//
// The hive is the one given, else HKEY_LOCAL_MACHINE inside the spooler and
// HKEY_CURRENT_USER elsewhere. Storing answers false and reading gives the
// default on any failure; only the constructors raise.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/registry/UserRegistryStore.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API DataCache {
public:
    // Blocks whose bytes are longer than this are neither stored nor read.
    static constexpr unsigned long kMaxBlockSize = 64ul * 1024ul * 1024ul;

    // keyName: the registry subkey below the versioned per-user path; one
    // trailing backslash is dropped. An empty key name raises
    // ExceptionDataCacheFailure.
    DataCache(const CZString& keyName, ULONG seed, bool compress);
    DataCache(HKEY hiveRoot, const CZString& keyName, ULONG seed, bool compress);
    // A printer's cache: the key is the printer's registry key (or, without
    // one, "<driver>_<month>_<day>_<year>_V<version>"), followed by
    // "\<key name>" when one is given; the CRC comes from the printer's
    // driver (GenerateNewCRC), so a new driver empties the cache. A printer
    // name is opened for the construction only. An invalid handle, a queue
    // that cannot be opened, an empty name or key name raise
    // ExceptionDataCacheFailure.
    DataCache(HANDLE printer, ULONG seed, bool compress);
    DataCache(HANDLE printer, HKEY hiveRoot, ULONG seed, bool compress);
    DataCache(const CZString& printerName, HKEY hiveRoot, ULONG seed, bool compress);
    DataCache(HANDLE printer, const CZString& keyName, ULONG seed, bool compress);
    DataCache(HANDLE printer, HKEY hiveRoot, const CZString& keyName, ULONG seed, bool compress);
    DataCache(const CZString& printerName, const CZString& keyName, ULONG seed, bool compress);
    DataCache(const CZString& printerName, HKEY hiveRoot, const CZString& keyName, ULONG seed, bool compress);
    DataCache(const DataCache&) = default;
    DataCache& operator=(const DataCache&) = default;
    virtual ~DataCache();
    virtual void Dump() const {}

    // True when the block was written. Empty bytes or a null value name store
    // nothing. flag is handed to the per-user store, which does not use it.
    bool SetCachedValue(const WCHAR* valueName, const ByteBuffer& bytes, bool flag);
    bool SetCachedValue(const WCHAR* valueName, bool value, bool flag);        // one byte 0 or 1
    bool SetCachedValue(const WCHAR* valueName, LONG value, bool flag);        // four bytes
    bool SetCachedValue(const WCHAR* valueName, const CZString& value, bool flag);  // UTF-16 code units
    // Keeps a text literal from being taken as a bool.
    bool SetCachedValue(const WCHAR* valueName, const WCHAR* value, bool flag) {
        return SetCachedValue(valueName, CZString(value), flag);
    }

    // Leaves out unchanged when the block does not exist; otherwise out is the
    // block's bytes, or empty when it is too short or fails its CRC. time
    // receives the storing time of every block long enough to carry one,
    // whether or not its CRC matches.
    void GetCachedBytesValue(const WCHAR* valueName, ByteBuffer& out, FILETIME* time = nullptr) const;
    // The default when the block is absent, invalid or too short for the type.
    bool GetCachedBoolValue(const WCHAR* valueName, bool defaultValue, FILETIME* time = nullptr) const;
    LONG GetCachedLongValue(const WCHAR* valueName, LONG defaultValue, FILETIME* time = nullptr) const;
    CZString GetCachedStringValue(const WCHAR* valueName, const CZString& defaultValue,
                                  FILETIME* time = nullptr) const;

    // Whether the value is present; its content is not checked.
    bool DoesCacheExist(const WCHAR* valueName) const;
    // Deletes the value and, with alsoDeleteKey, the cache key.
    void DeleteCache(const WCHAR* valueName, bool alsoDeleteKey);

    // Moves the cache to another hive.
    void SetHKEY(HKEY hiveRoot);
    ULONG GetCurrentCRC() const { return m_currentCrc; }

    // The CRC of the printer's driver description (names, file names
    // without folders and lower-cased, dates, version, dependent files and
    // previous names) run from seed; it becomes the current CRC. An invalid
    // handle raises ExceptionDataCacheFailure; a driver that cannot be read
    // answers the value reached so far.
    ULONG GenerateNewCRC(HANDLE printer, ULONG seed);
    // The printer key from the printer's name; nothing for an invalid handle.
    void SetRegKeyFromPrinterName(HANDLE printer);

private:
    void InitializeForKey(const CZString& keyName, ULONG seed);
    // The printer's key followed by "\<key name>", with the driver's CRC.
    void DataCacheInit(HANDLE printer, const CZString& keyName, ULONG seed);
    void InitializeForPrinterName(const CZString& printerName, const CZString* keyName, ULONG seed);
    // The payload of a store: the bytes, or their compressed-buffer state
    // when compression is on, the bytes are long enough and the state is shorter.
    ByteBuffer MakePayload(const ByteBuffer& bytes) const;

    ULONG m_currentCrc = 0;
    CZString m_cacheKey;
    CZString m_printerKey;
    UserRegistryStore m_user;
    HKEY m_hiveRoot;
    bool m_compress;
};
