#include "communications/commdll/CSNMPSettings.h"

#include <vector>
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"

#ifndef KQ_NETSNMP_CRYPTO_LIBRARY
#define KQ_NETSNMP_CRYPTO_LIBRARY "libcrypto.so.3"
#endif

const WCHAR* const CSNMPSettings::kKey = u"Software\\Zelor\\utility\\snmpv3";

CZString CSNMPSettings::Read(const WCHAR* name, const CZString& defaultValue) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return defaultValue;
    DWORD type = 0, size = 0;
    CZString value = defaultValue;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size >= sizeof(WCHAR) && size < 64 * 1024) {
        std::vector<WCHAR> text(size / sizeof(WCHAR) + 1, 0);
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
                ERROR_SUCCESS &&
            text[0] != 0) {
            value = CZString(text.data());
        }
    }
    RegCloseKey(key);
    return value;
}

CZString CSNMPSettings::UserName() { return Read(u"UserName", u"Zdrivers"); }
// Placeholders of the shipped 20-character pass phrases: an administrator
// sets the real ones (docs/ARCHITECTURE.md).
CZString CSNMPSettings::AuthPassPhrase() { return Read(u"AuthPassPhrase", u"ChangeThisAuthPhrase"); }
CZString CSNMPSettings::PrivPassPhrase() { return Read(u"PrivPassPhrase", u"ChangeThisPrivPhrase"); }
CZString CSNMPSettings::SecurityLevel() { return Read(u"SecurityLevel", u"authPriv"); }
CZString CSNMPSettings::PrivProtocol() { return Read(u"PrivProtocol", u"DES"); }
CZString CSNMPSettings::CryptoLibrary() { return Read(u"CryptoLibrary", CZString(KQ_NETSNMP_CRYPTO_LIBRARY)); }
