#pragma once
// RegistryKey: the owner of one registry key handle with typed value access.
// It fixes how the system stores its settings:
//   bool      REG_BINARY, one byte 0 or 1
//   number    REG_DWORD, four bytes little-endian
//   text      REG_SZ, the UTF-16 code units and a zero terminator
//   bytes     REG_BINARY, as given
// Ownership moves like std::auto_ptr: copying or assigning hands the close
// duty to the new owner; the source keeps its handle value but closes
// nothing. A key built on HKEY_CURRENT_USER by an impersonating thread
// addresses the impersonated user's hive.
#include <memory>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"

typedef VALENTW value_entW;

class KQUTIL_API RegistryKey {
public:
    RegistryKey(HKEY key, bool closeKey);
    RegistryKey(RegistryKey& source);
    RegistryKey(RegistryKey&& source) noexcept;
    RegistryKey& operator=(RegistryKey& source);
    RegistryKey& operator=(RegistryKey&& source) noexcept;
    ~RegistryKey();

    bool IsKeyValid() const;
    // The key's full name, "HKEY_CURRENT_USER\Software\Zelor", for the keys
    // of the predefined roots and those opened or created from a named key;
    // empty for a key built on another handle. Exceptions name it.
    const CZString& GetKeyName() const { return m_name; }
    // An access failure counts as existing; only "not found" answers false.
    bool DoesValueExist(const CZString& name) const;

    DWORD GetCountOfSubKeys() const;
    DWORD GetCountOfValues() const;
    bool AnySubKeysExist() const;
    void EnumValueNames(std::vector<CZString>& names) const;
    void EnumKeyNames(std::vector<CZString>& names) const;

    // The Windows results; nothing raises.
    LONG DeleteValue(const CZString& name);
    LONG DeleteKey(const CZString& name);
    LONG DeleteKeyAndSubkeys(const CZString& name);
    LONG CopyKeyAndSubkeysFrom(HKEY source, const CZString& subKey);
    // Keeps type and data; a rename that only changes case stores the new
    // spelling. False when the old value cannot be read or a step fails.
    bool RenameValue(const CZString& oldName, const CZString& newName);

    // Raise ExceptionRegistryRequest when the value cannot be written; its
    // message names the key, the value and the system's error text (so do
    // the other ExceptionRegistryRequest of this class).
    void SetBooleanValue(const CZString& name, bool value);
    void SetLongValue(const CZString& name, LONG value);
    void SetStringValue(const CZString& name, const CZString& value);
    void SetBytesValue(const CZString& name, const ByteBuffer& value);

    // A missing value answers the default. Bool and number also answer the
    // default for an empty value; the stored type is not checked. Raise
    // ExceptionRegistryRequest only for an unexpected registry answer.
    bool GetBooleanValue(const CZString& name, bool defaultValue) const;
    LONG GetLongValue(const CZString& name, LONG defaultValue) const;
    // One trailing zero code unit is dropped.
    CZString GetStringValue(const CZString& name, const CZString& defaultValue) const;
    ByteBuffer GetBytesValue(const CZString& name, const ByteBuffer& defaultValue) const;

    // Reads all named values at once into buffer (grown when too small);
    // each entry then points into buffer. A missing value fails the whole
    // call: raises ExceptionRegistryRequest naming the missing values.
    void QueryMultipleValues(std::vector<value_entW>& entries, ByteBuffer& buffer) const;

    // RegCreateKeyExW. Failure: none, with errorText set to
    // "RegCreateKeyEx(<subKey>) failed! <system error text>".
    static std::unique_ptr<RegistryKey> CreateRegistryKey(const RegistryKey& parent, const CZString& subKey,
                                                          REGSAM access, CZString& errorText,
                                                          bool isVolatile);
    // The same, raising ExceptionRegistryRequest on failure.
    static RegistryKey CreateRegistryKey(const RegistryKey& parent, const CZString& subKey, REGSAM access,
                                         bool isVolatile);
    // None for a missing key; any other failure raises ExceptionRegistryRequest.
    static std::unique_ptr<RegistryKey> OpenRegistryKey(const RegistryKey& parent, const CZString& subKey,
                                                        REGSAM access);

    // False only when the current user (the impersonated one while the
    // thread impersonates) is denied writing below HKEY_CURRENT_USER\Software.
    static bool DoesThreadHavePermissiontoWriteToHkcu();
    // True when the driver's versioned per-user key of HKEY_CURRENT_USER says
    // (value "Hive") that it is the default user's hive ".default".
    static bool IsHkcuRegistryHiveHkuDotDefault();

protected:
    // The handle the calls go to: the impersonated user's hive root in
    // place of HKEY_CURRENT_USER when one was opened.
    HKEY GetHkey() const;
    // Groups its writes in one store batch on that handle.
    friend class RegistryMultiValueOperations;

private:
    // False when the value does not exist; out holds its bytes.
    bool GetValue(const CZString& name, ByteBuffer& out) const;
    void SetValue(const CZString& name, DWORD type, const ByteBuffer& bytes);
    void TakeOver(RegistryKey& source);
    void CloseOwnHandle();

    HKEY m_key;
    bool m_closeKey;
    HKEY m_userHive;
    CZString m_name;
};
