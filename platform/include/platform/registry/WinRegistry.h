#pragma once
// The registry, kept in SQLite databases under the machine root
// (<root>/registry): the machine hive, a hive per user and the default
// user's hive. Every call is one transaction; calls from several threads
// and processes may run at once and wait for one another.
//
// Roots:
//   HKEY_LOCAL_MACHINE  the machine hive; everyone reads, administrators write.
//   HKEY_USERS          ".DEFAULT" (the default user's hive, also the local
//                       system account's: everyone reads, administrators
//                       write) and one subkey per user of the machine, by SID
//                       (the user's name works too). A user's hive is open to
//                       that user and to administrators only.
//   HKEY_CURRENT_USER   the hive of the calling thread's identity: the
//                       impersonated user while the thread impersonates.
//   HKEY_CLASSES_ROOT   HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
// Key and value names compare ignoring case and keep the spelling they were
// first written with. Subkeys enumerate in name order, values in the order
// they were first set. Only the 64-bit view exists; KEY_WOW64_* are accepted
// and ignored.
//
// Rights are checked when a key is opened, against the calling thread's
// identity; the handle then allows what was asked for, and a call that needs
// more fails with ERROR_ACCESS_DENIED. Creating and deleting keys is checked
// against the identity at the time of the call.
#include "platform/PlatformApi.h"
#include "platform/security/WinSecurity.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTypes.h"

typedef LONG LSTATUS;
typedef ACCESS_MASK REGSAM;

// Windows' values, sign-extended as Windows does on 64-bit.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000000u))))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000001u))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000002u))))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000003u))))

// ---- Value types ---------------------------------------------------------------
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u
#define REG_QWORD_LITTLE_ENDIAN 11u

// ---- Access rights -----------------------------------------------------------------
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_EXECUTE 0x00020019u
#define KEY_ALL_ACCESS 0x000F003Fu

// ---- Options and dispositions --------------------------------------------------------
#define REG_OPTION_RESERVED 0x0000u
#define REG_OPTION_NON_VOLATILE 0x0000u
#define REG_OPTION_VOLATILE 0x0001u
#define REG_OPTION_CREATE_LINK 0x0002u
#define REG_OPTION_BACKUP_RESTORE 0x0004u
#define REG_OPTION_OPEN_LINK 0x0008u
#define REG_CREATED_NEW_KEY 0x0001u
#define REG_OPENED_EXISTING_KEY 0x0002u

#ifndef ERROR_BADKEY
#define ERROR_BADKEY 1010L
#endif

// One value of RegQueryMultipleValuesW: the caller sets ve_valuename; the
// call fills the rest, ve_valueptr pointing into the caller's buffer.
struct VALENTW {
    LPWSTR ve_valuename;
    DWORD ve_valuelen;
    DWORD_PTR ve_valueptr;
    DWORD ve_type;
};
typedef VALENTW* PVALENTW;

// Creates the missing keys of subKey (all with the options given) or opens
// the existing key. A volatile key vanishes at the next restart of the
// machine; a non-volatile key cannot be made under a volatile one
// (ERROR_CHILD_MUST_BE_VOLATILE). A subKey beginning with '\' is refused
// (ERROR_BAD_PATHNAME); a component longer than 255 characters too
// (ERROR_INVALID_PARAMETER).
KQPLATFORM_API LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPCWSTR keyClass,
                                       DWORD options, REGSAM desired,
                                       const SECURITY_ATTRIBUTES* securityAttributes, PHKEY result,
                                       LPDWORD disposition);
// A null or empty subKey opens a new handle to key itself.
KQPLATFORM_API LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// The root of the calling thread's identity's hive (the impersonated user's).
KQPLATFORM_API LSTATUS RegOpenCurrentUser(REGSAM desired, PHKEY result);
// Closing a predefined root succeeds and does nothing.
KQPLATFORM_API LSTATUS RegCloseKey(HKEY key);

// Null or empty name: the key's default value. With data null the size is
// answered; a buffer too small answers ERROR_MORE_DATA with the size needed
// (and the type). Data comes back exactly as stored: a REG_SZ's size counts
// its terminator when it was stored with one.
KQPLATFORM_API LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type,
                                        LPBYTE data, LPDWORD dataSize);
// Stores the bytes exactly as given, whatever the type.
KQPLATFORM_API LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type,
                                      const BYTE* data, DWORD dataSize);
// Reads all values named in one transaction, their data one after another in
// the buffer (its size in bytes in *totalSize). All or nothing: a missing
// value answers ERROR_FILE_NOT_FOUND, a buffer too small ERROR_MORE_DATA with
// the size needed; the entries are then left untouched.
KQPLATFORM_API LSTATUS RegQueryMultipleValuesW(HKEY key, PVALENTW values, DWORD count, LPWSTR buffer,
                                               LPDWORD totalSize);
KQPLATFORM_API LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED while it has some).
KQPLATFORM_API LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// *nameSize: the buffer's characters in (terminator included), the name's
// length out. ERROR_NO_MORE_ITEMS past the last subkey or value.
KQPLATFORM_API LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                                     LPWSTR keyClass, LPDWORD classSize, LPFILETIME lastWriteTime);
KQPLATFORM_API LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                                     LPDWORD type, LPBYTE data, LPDWORD dataSize);
// Lengths in characters without terminator, the longest data in bytes.
KQPLATFORM_API LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD reserved,
                                        LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                                        LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                                        LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime);

// The shell's helpers: SHDeleteKeyW deletes a key with all its subkeys;
// SHCopyKeyW copies the values and subkeys of key\subKey (subKey null: key
// itself) into destination, replacing values of the same name.
KQPLATFORM_API LSTATUS SHDeleteKeyW(HKEY key, LPCWSTR subKey);
KQPLATFORM_API LSTATUS SHCopyKeyW(HKEY key, LPCWSTR subKey, HKEY destination, DWORD reserved);

// Test hook standing for a restart of the machine: volatile keys of every
// hive are gone from the next registry call on (in this process and in
// processes started later). Handles to them answer ERROR_KEY_DELETED.
KQPLATFORM_API void PlatformSimulateRestart();
