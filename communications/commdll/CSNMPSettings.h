#pragma once
// The SNMPv3 settings of the machine, read from the machine hive under
// "Software\Zelor\utility\snmpv3" with the shipped defaults when a value is
// absent or empty.
#include "communications/commdll/KqComsApi.h"
#include "utilities/ground/CZString.h"

class CSNMPSettings {
public:
    static const WCHAR* const kKey;

    static CZString UserName();        // "UserName", default "Zdrivers"
    static CZString AuthPassPhrase();  // "AuthPassPhrase", a placeholder default
    static CZString PrivPassPhrase();  // "PrivPassPhrase", a placeholder default
    static CZString SecurityLevel();   // "SecurityLevel", default "authPriv"
    static CZString PrivProtocol();    // "PrivProtocol", default "DES"
    // "CryptoLibrary": the cryptographic library's file name, default the
    // libcrypto net-snmp was built against.
    static CZString CryptoLibrary();

private:
    static CZString Read(const WCHAR* name, const CZString& defaultValue);
};
