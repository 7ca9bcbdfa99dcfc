#include "utilities/registry/RegistryKey.h"

#include <cstring>

#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/threads/ThreadTokenManager.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/registry/DriverRegistryPaths.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"
#include "platform/system/WinString.h"

namespace {

constexpr DWORD kEnumNameCharacters = 520;

// Enumeration answers that stand for an entry, readable or not; any other
// answer ends an enumeration (a broken handle would otherwise answer the
// same error at every index).
bool IsEntryAnswer(LONG status) { return status == ERROR_SUCCESS || status == ERROR_MORE_DATA; }

// The names of the predefined roots; empty for any other handle.
CZString RootName(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return CZString(u"HKEY_CLASSES_ROOT");
    if (key == HKEY_CURRENT_USER) return CZString(u"HKEY_CURRENT_USER");
    if (key == HKEY_LOCAL_MACHINE) return CZString(u"HKEY_LOCAL_MACHINE");
    if (key == HKEY_USERS) return CZString(u"HKEY_USERS");
    return CZString();
}

// The name of parent's subkey, empty when the parent's is not known.
CZString SubKeyName(const RegistryKey& parent, const CZString& subKey) {
    if (parent.GetKeyName().IsEmpty()) return CZString();
    if (subKey.IsEmpty()) return parent.GetKeyName();
    return parent.GetKeyName() + u"\\" + subKey;
}

// A key's name for a message.
CZString Described(const CZString& name) {
    return name.IsEmpty() ? CZString(u"a registry key (opened by handle)") : CZString(u"the registry key ") + name;
}

CZString ErrorText(LONG status) { return ZelorExceptionSupport::SystemErrorText(static_cast<DWORD>(status)); }

CZString TextFromBytes(const unsigned char* bytes, size_t size) {
    size_t units = size / sizeof(WCHAR);
    std::u16string text(units, u'\0');
    if (units > 0) std::memcpy(&text[0], bytes, units * sizeof(WCHAR));
    return CZString(text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

RegistryKey::RegistryKey(HKEY key, bool closeKey)
    : m_key(key), m_closeKey(closeKey), m_userHive(nullptr), m_name(RootName(key)) {
    if (key == HKEY_CURRENT_USER && ThreadTokenManager::IsThisThreadImpersonating()) {
        HKEY userHive = nullptr;
        if (RegOpenCurrentUser(MAXIMUM_ALLOWED, &userHive) == ERROR_SUCCESS) m_userHive = userHive;
    }
}

RegistryKey::RegistryKey(RegistryKey& source) : m_key(nullptr), m_closeKey(false), m_userHive(nullptr) {
    TakeOver(source);
    m_userHive = source.m_userHive;
    source.m_userHive = nullptr;
}

RegistryKey::RegistryKey(RegistryKey&& source) noexcept : RegistryKey(static_cast<RegistryKey&>(source)) {}

RegistryKey& RegistryKey::operator=(RegistryKey& source) {
    if (this != &source) {
        CloseOwnHandle();
        TakeOver(source);
    }
    return *this;
}

RegistryKey& RegistryKey::operator=(RegistryKey&& source) noexcept {
    return operator=(static_cast<RegistryKey&>(source));
}

RegistryKey::~RegistryKey() {
    CloseOwnHandle();
    if (m_userHive != nullptr) RegCloseKey(m_userHive);
}

void RegistryKey::TakeOver(RegistryKey& source) {
    m_name = source.m_name;
    m_key = source.m_key;
    m_closeKey = source.m_closeKey;
    source.m_closeKey = false;
}

void RegistryKey::CloseOwnHandle() {
    if (m_closeKey && m_key != nullptr) RegCloseKey(m_key);
    m_closeKey = false;
}

HKEY RegistryKey::GetHkey() const {
    // The user hive only ever stands in for HKEY_CURRENT_USER; after an
    // assignment the key may be another one.
    if (m_userHive != nullptr && m_key == HKEY_CURRENT_USER) return m_userHive;
    return m_key;
}

bool RegistryKey::IsKeyValid() const { return m_key != nullptr; }

bool RegistryKey::DoesValueExist(const CZString& name) const {
    return RegQueryValueExW(GetHkey(), name.c_str(), nullptr, nullptr, nullptr, nullptr) != ERROR_FILE_NOT_FOUND;
}

DWORD RegistryKey::GetCountOfSubKeys() const {
    if (GetHkey() == nullptr) return 0;
    DWORD count = 0;
    for (DWORD index = 0;; ++index) {
        WCHAR name[kEnumNameCharacters];
        DWORD size = kEnumNameCharacters;
        LONG status = RegEnumKeyExW(GetHkey(), index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (!IsEntryAnswer(status)) break;
        ++count;
    }
    return count;
}

DWORD RegistryKey::GetCountOfValues() const {
    if (GetHkey() == nullptr) return 0;
    DWORD count = 0;
    for (DWORD index = 0;; ++index) {
        WCHAR name[kEnumNameCharacters];
        DWORD size = kEnumNameCharacters;
        LONG status = RegEnumValueW(GetHkey(), index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (!IsEntryAnswer(status)) break;
        ++count;
    }
    return count;
}

bool RegistryKey::AnySubKeysExist() const {
    if (GetHkey() == nullptr) return false;
    WCHAR name[kEnumNameCharacters];
    DWORD size = kEnumNameCharacters;
    return RegEnumKeyExW(GetHkey(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_NO_MORE_ITEMS;
}

void RegistryKey::EnumValueNames(std::vector<CZString>& names) const {
    names.clear();
    if (GetHkey() == nullptr) return;
    std::u16string name(kEnumNameCharacters, u'\0');
    for (DWORD index = 0;; ++index) {
        DWORD size = static_cast<DWORD>(name.size());
        LONG status = RegEnumValueW(GetHkey(), index, &name[0], &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) {
            // A name longer than the buffer: read it again with room for the longest.
            DWORD longest = 0;
            if (RegQueryInfoKeyW(GetHkey(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest,
                                 nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
                longest + 1 <= name.size()) {
                break;
            }
            name.assign(longest + 1, u'\0');
            size = static_cast<DWORD>(name.size());
            status = RegEnumValueW(GetHkey(), index, &name[0], &size, nullptr, nullptr, nullptr, nullptr);
        }
        if (status != ERROR_SUCCESS) break;
        names.push_back(CZString(name.c_str(), static_cast<int>(size)));
    }
}

void RegistryKey::EnumKeyNames(std::vector<CZString>& names) const {
    names.clear();
    DWORD subKeys = 0;
    DWORD longest = 0;
    if (RegQueryInfoKeyW(GetHkey(), nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
        subKeys == 0 || longest == 0) {
        return;
    }
    std::u16string name(longest + 1, u'\0');
    for (DWORD index = 0; index < subKeys; ++index) {
        DWORD size = longest + 1;
        LONG status = RegEnumKeyExW(GetHkey(), index, &name[0], &size, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) break;
        names.push_back(CZString(name.c_str(), static_cast<int>(size)));
    }
}

LONG RegistryKey::DeleteValue(const CZString& name) { return RegDeleteValueW(GetHkey(), name.c_str()); }

LONG RegistryKey::DeleteKey(const CZString& name) { return RegDeleteKeyW(GetHkey(), name.c_str()); }

LONG RegistryKey::DeleteKeyAndSubkeys(const CZString& name) { return SHDeleteKeyW(GetHkey(), name.c_str()); }

LONG RegistryKey::CopyKeyAndSubkeysFrom(HKEY source, const CZString& subKey) {
    return SHCopyKeyW(source, subKey.c_str(), GetHkey(), 0);
}

bool RegistryKey::RenameValue(const CZString& oldName, const CZString& newName) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(GetHkey(), oldName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    ByteBuffer data(size, 0);
    if (RegQueryValueExW(GetHkey(), oldName.c_str(), nullptr, &type, data.getLpbyte(), &size) != ERROR_SUCCESS) {
        return false;
    }
    data.resize(size);
    bool sameName = _wcsicmp(oldName.c_str(), newName.c_str()) == 0;
    if (sameName) RegDeleteValueW(GetHkey(), oldName.c_str());
    bool written = RegSetValueExW(GetHkey(), newName.c_str(), 0, type, data.getLpbyte(),
                                  static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
    if (!written) {
        // Put the value back where it was rather than lose it.
        if (sameName) {
            RegSetValueExW(GetHkey(), oldName.c_str(), 0, type, data.getLpbyte(), static_cast<DWORD>(data.size()));
        }
        return false;
    }
    if (sameName) return true;
    return RegDeleteValueW(GetHkey(), oldName.c_str()) == ERROR_SUCCESS;
}

void RegistryKey::SetValue(const CZString& name, DWORD type, const ByteBuffer& bytes) {
    LONG status =
        RegSetValueExW(GetHkey(), name.c_str(), 0, type, bytes.getLpbyte(), static_cast<DWORD>(bytes.size()));
    if (status != ERROR_SUCCESS) {
        ZLR_THROW(ExceptionRegistryRequest, u"cannot write the value \"%s\" of %s: %s", name.c_str(),
                  Described(m_name).c_str(), ErrorText(status).c_str());
    }
}

void RegistryKey::SetBooleanValue(const CZString& name, bool value) {
    SetValue(name, REG_BINARY, ByteBuffer::createFromBoolValue(value));
}

void RegistryKey::SetLongValue(const CZString& name, LONG value) {
    SetValue(name, REG_DWORD, ByteBuffer::createFromIntValue(value));
}

void RegistryKey::SetStringValue(const CZString& name, const CZString& value) {
    ByteBuffer bytes(value);
    bytes.appendNullChar();
    SetValue(name, REG_SZ, bytes);
}

void RegistryKey::SetBytesValue(const CZString& name, const ByteBuffer& value) { SetValue(name, REG_BINARY, value); }

bool RegistryKey::GetValue(const CZString& name, ByteBuffer& out) const {
    out.clear();
    DWORD size = 0;
    LONG status = RegQueryValueExW(GetHkey(), name.c_str(), nullptr, nullptr, nullptr, &size);
    bool exists = status == ERROR_SUCCESS;
    if (exists) {
        if (size == 0) return true;
        out.assign(size, 0);
        status = RegQueryValueExW(GetHkey(), name.c_str(), nullptr, nullptr, out.getLpbyte(), &size);
        if (status == ERROR_SUCCESS) out.resize(size);
    }
    switch (status) {
    case ERROR_SUCCESS:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
        return exists;
    default:
        ZLR_THROW(ExceptionRegistryRequest, u"cannot read the value \"%s\" of %s: %s", name.c_str(),
                  Described(m_name).c_str(), ErrorText(status).c_str());
    }
}

bool RegistryKey::GetBooleanValue(const CZString& name, bool defaultValue) const {
    ByteBuffer bytes;
    if (!GetValue(name, bytes) || bytes.empty()) return defaultValue;
    return bytes.getAsBoolValue();
}

LONG RegistryKey::GetLongValue(const CZString& name, LONG defaultValue) const {
    ByteBuffer bytes;
    if (!GetValue(name, bytes) || bytes.empty()) return defaultValue;
    return bytes.getAsLongValue();
}

CZString RegistryKey::GetStringValue(const CZString& name, const CZString& defaultValue) const {
    ByteBuffer bytes;
    if (!GetValue(name, bytes)) return defaultValue;
    CZString text = TextFromBytes(bytes.data(), bytes.size());
    int length = text.GetLength();
    if (length > 0 && text[length - 1] == u'\0') return text.Left(length - 1);
    return text;
}

ByteBuffer RegistryKey::GetBytesValue(const CZString& name, const ByteBuffer& defaultValue) const {
    ByteBuffer bytes;
    if (!GetValue(name, bytes)) return defaultValue;
    return bytes;
}

void RegistryKey::QueryMultipleValues(std::vector<value_entW>& entries, ByteBuffer& buffer) const {
    DWORD size = static_cast<DWORD>(buffer.size());
    LONG status = RegQueryMultipleValuesW(GetHkey(), entries.data(), static_cast<DWORD>(entries.size()),
                                          reinterpret_cast<LPWSTR>(buffer.getLpbyte()), &size);
    if (status == ERROR_MORE_DATA) {
        buffer.assign(size, 0);
        status = RegQueryMultipleValuesW(GetHkey(), entries.data(), static_cast<DWORD>(entries.size()),
                                         reinterpret_cast<LPWSTR>(buffer.getLpbyte()), &size);
    }
    if (status == ERROR_SUCCESS) return;
    // The call does not say which value failed: the names it cannot find, or
    // all of them.
    CZString names;
    for (const value_entW& entry : entries) {
        LPCWSTR name = entry.ve_valuename != nullptr ? entry.ve_valuename : u"";
        if (status == ERROR_FILE_NOT_FOUND &&
            RegQueryValueExW(GetHkey(), name, nullptr, nullptr, nullptr, nullptr) != ERROR_FILE_NOT_FOUND) {
            continue;
        }
        if (!names.IsEmpty()) names += u", ";
        names += CZString(u"\"") + name + u"\"";
    }
    if (status == ERROR_FILE_NOT_FOUND && !names.IsEmpty()) {
        ZLR_THROW(ExceptionRegistryRequest, u"%s has no value %s: %s", Described(m_name).c_str(), names.c_str(),
                  ErrorText(status).c_str());
    }
    ZLR_THROW(ExceptionRegistryRequest, u"cannot read the values %s of %s: %s", names.c_str(),
              Described(m_name).c_str(), ErrorText(status).c_str());
}

std::unique_ptr<RegistryKey> RegistryKey::CreateRegistryKey(const RegistryKey& parent, const CZString& subKey,
                                                            REGSAM access, CZString& errorText, bool isVolatile) {
    errorText = CZString();
    HKEY created = nullptr;
    LONG status = RegCreateKeyExW(parent.GetHkey(), subKey.c_str(), 0, nullptr,
                                  isVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, access, nullptr,
                                  &created, nullptr);
    if (status == ERROR_SUCCESS) {
        auto key = std::make_unique<RegistryKey>(created, true);
        key->m_name = SubKeyName(parent, subKey);
        return key;
    }
    errorText.Format(u"RegCreateKeyEx(%s) failed! %s", subKey.c_str(),
                     ZelorUtilities::FormatLastErrorDisplayString(static_cast<DWORD>(status)).c_str());
    return nullptr;
}

RegistryKey RegistryKey::CreateRegistryKey(const RegistryKey& parent, const CZString& subKey, REGSAM access,
                                           bool isVolatile) {
    HKEY created = nullptr;
    LONG status = RegCreateKeyExW(parent.GetHkey(), subKey.c_str(), 0, nullptr,
                                  isVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, access, nullptr,
                                  &created, nullptr);
    if (status != ERROR_SUCCESS) {
        ZLR_THROW(ExceptionRegistryRequest, u"cannot create the registry key \"%s\" under %s: %s", subKey.c_str(),
                  Described(parent.m_name).c_str(), ErrorText(status).c_str());
    }
    RegistryKey key(created, true);
    key.m_name = SubKeyName(parent, subKey);
    return key;
}

std::unique_ptr<RegistryKey> RegistryKey::OpenRegistryKey(const RegistryKey& parent, const CZString& subKey,
                                                          REGSAM access) {
    HKEY opened = nullptr;
    LONG status = RegOpenKeyExW(parent.GetHkey(), subKey.c_str(), 0, access, &opened);
    if (status == ERROR_SUCCESS) {
        auto key = std::make_unique<RegistryKey>(opened, true);
        key->m_name = SubKeyName(parent, subKey);
        return key;
    }
    if (status == ERROR_FILE_NOT_FOUND) return nullptr;
    ZLR_THROW(ExceptionRegistryRequest, u"cannot open the registry key \"%s\" under %s: %s", subKey.c_str(),
              Described(parent.m_name).c_str(), ErrorText(status).c_str());
}

bool RegistryKey::DoesThreadHavePermissiontoWriteToHkcu() {
    RegistryKey currentUser(HKEY_CURRENT_USER, false);
    HKEY software = nullptr;
    LONG status = RegCreateKeyExW(currentUser.GetHkey(), u"Software", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, &software, nullptr);
    if (status == ERROR_ACCESS_DENIED) return false;
    if (status == ERROR_SUCCESS) RegCloseKey(software);
    return true;
}

bool RegistryKey::IsHkcuRegistryHiveHkuDotDefault() {
    try {
        RegistryKey currentUser(HKEY_CURRENT_USER, false);
        RegistryKey key = CreateRegistryKey(
            currentUser, driverregistrypaths::BasePath(CZString(driverregistrypaths::DriverComponent()), true),
            KEY_READ, false);
        return key.GetStringValue(CZString(u"Hive"), CZString()) == CZString(u".default");
    } catch (const ExceptionRegistryRequest&) {
        return false;
    }
}
