#pragma once
// SecretSettingsProtection: keeps the secret settings ("ldap-server-password",
// "zdrv-saved-job-key", "zdrv-job-billing-id-passcode",
// "zdrv-device-bidi-snmp-write-community-name", the stored jobs' passcodes
// "save-password" and "zdrv-priv-print-with-passcode") out of stored attribute
// lists. Protect replaces each such record's value, at any depth, by a data
// blob sealed with the system's data protection: the user's key for per-user
// stores, the machine key (administrators and the spooler only) for
// machine-wide stores. Reveal opens them again; a blob that does not open
// (another user, no right to the machine key, damaged bytes) reads as an
// unspecified value. Values written in the clear by older builds pass
// through. Job tickets for the device are not made from stored lists and
// keep the values as the device needs them.
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"

class SecretSettingsProtection {
public:
    enum SecretScopeEnum : int {
        SECRET_SCOPE_USER = 1,     // the user's own stores
        SECRET_SCOPE_MACHINE = 2,  // defaults and device settings of the machine
    };

    static bool IsSecretFeature(LONG featureNumber);

    // A copy of list with every secret sealed. A secret that cannot be sealed
    // in the scope (a user without the right to the machine key) is written
    // unspecified, never in the clear.
    static AttributeBytesRawList Protect(const AttributeBytesList& list, SecretScopeEnum scope);
    // A copy of list with the sealed secrets opened. Lists nested deeper than
    // the attribute-list translator accepts raise
    // ExceptionMissingOrBadAttributeBytesFormat.
    static AttributeBytesRawList Reveal(const AttributeBytesList& list);
};
