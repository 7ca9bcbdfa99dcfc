#pragma once
// Security identifiers, access tokens, impersonation and account look-up.
//
// A token stands for an identity record: user name, domain, SID, groups, the
// administrator flag and the user's registry hive. Each process has one
// identity; a thread may carry an impersonation token of its own, which then
// decides what the thread may do (HKEY_CURRENT_USER, registry access, the
// answers of GetUserNameW and CheckTokenMembership). RevertToSelf drops it.
//
// The process identity comes from the environment variable KQ_IDENTITY when
// set, in the form
//     [DOMAIN\]name[,admin]
// for example "alice", "CORP\bob,admin" or "SYSTEM" (the local system
// account: an administrator whose hive is HKEY_USERS\.DEFAULT). Without the
// variable it is the Linux user, an administrator when that user is root.
// A name without domain belongs to the computer's own domain. Users are kept
// in the machine store; a name seen for the first time becomes a user with a
// new stable SID "S-1-5-21-<machine>-<rid>".
// The identity is an administrator when this run's setting says ",admin" or
// when the machine store makes the user one (the machine seed's
// "admin = yes", PlatformAddUser): ",admin" holds for the run and is never
// stored, and the machine seed is applied before the identity is first
// read, so a fresh root gives the same rights as a seeded one.
#include <string>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTypes.h"

// ---- Access masks shared by all securable objects ------------------------------
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK* PACCESS_MASK;

// ---- Security identifiers --------------------------------------------------------------
// A PSID points at the binary form: revision 1, sub-authority count,
// six-byte big-endian authority, then the sub-authorities (DWORD each).
typedef void* PSID;
struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];
};
typedef SID_IDENTIFIER_AUTHORITY* PSID_IDENTIFIER_AUTHORITY;

#define SID_REVISION 1
#define SID_MAX_SUB_AUTHORITIES 15
#define SECURITY_MAX_SID_SIZE 68
#define SECURITY_NULL_SID_AUTHORITY {0, 0, 0, 0, 0, 0}
#define SECURITY_WORLD_SID_AUTHORITY {0, 0, 0, 0, 0, 1}
#define SECURITY_NT_AUTHORITY {0, 0, 0, 0, 0, 5}
#define SECURITY_WORLD_RID 0x00000000u
#define SECURITY_AUTHENTICATED_USER_RID 0x0000000Bu
#define SECURITY_LOCAL_SYSTEM_RID 0x00000012u
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020u
#define SECURITY_NT_NON_UNIQUE 0x00000015u
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220u
#define DOMAIN_ALIAS_RID_USERS 0x00000221u
#define DOMAIN_ALIAS_RID_GUESTS 0x00000222u

enum SID_NAME_USE {
    SidTypeUser = 1,
    SidTypeGroup,
    SidTypeDomain,
    SidTypeAlias,
    SidTypeWellKnownGroup,
    SidTypeDeletedAccount,
    SidTypeInvalid,
    SidTypeUnknown,
    SidTypeComputer,
    SidTypeLabel
};
typedef SID_NAME_USE* PSID_NAME_USE;

// Memory from AllocateAndInitializeSid goes back through FreeSid; the string
// of ConvertSidToStringSidW and the SID of ConvertStringSidToSidW through
// LocalFree.
KQPLATFORM_API BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount,
                                             DWORD sub0, DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4,
                                             DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid);
KQPLATFORM_API PVOID FreeSid(PSID sid);
KQPLATFORM_API BOOL IsValidSid(PSID sid);
KQPLATFORM_API DWORD GetLengthSid(PSID sid);
KQPLATFORM_API BOOL EqualSid(PSID first, PSID second);
KQPLATFORM_API BOOL CopySid(DWORD destinationLength, PSID destination, PSID source);
KQPLATFORM_API BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text);
KQPLATFORM_API BOOL ConvertStringSidToSidW(LPCWSTR text, PSID* sid);

// ---- Tokens ---------------------------------------------------------------------------------
#define TOKEN_ASSIGN_PRIMARY 0x0001u
#define TOKEN_DUPLICATE 0x0002u
#define TOKEN_IMPERSONATE 0x0004u
#define TOKEN_QUERY 0x0008u
#define TOKEN_QUERY_SOURCE 0x0010u
#define TOKEN_ADJUST_PRIVILEGES 0x0020u
#define TOKEN_ADJUST_GROUPS 0x0040u
#define TOKEN_ADJUST_DEFAULT 0x0080u
#define TOKEN_ADJUST_SESSIONID 0x0100u
#define TOKEN_ALL_ACCESS 0x000F01FFu
#define TOKEN_READ 0x00020008u
#define TOKEN_WRITE 0x000200E0u
#define TOKEN_EXECUTE 0x00020000u

enum TOKEN_TYPE { TokenPrimary = 1, TokenImpersonation };
typedef TOKEN_TYPE* PTOKEN_TYPE;

enum SECURITY_IMPERSONATION_LEVEL {
    SecurityAnonymous,
    SecurityIdentification,
    SecurityImpersonation,
    SecurityDelegation
};

enum TOKEN_INFORMATION_CLASS {
    TokenUser = 1,
    TokenGroups = 2,
    TokenPrivileges = 3,
    TokenOwner = 4,
    TokenPrimaryGroup = 5,
    TokenDefaultDacl = 6,
    TokenSource = 7,
    TokenType = 8,
    TokenImpersonationLevel = 9,
    TokenStatistics = 10,
    TokenElevationType = 18,
    TokenLinkedToken = 19,
    TokenElevation = 20
};

enum TOKEN_ELEVATION_TYPE { TokenElevationTypeDefault = 1, TokenElevationTypeFull, TokenElevationTypeLimited };

#define SE_GROUP_MANDATORY 0x00000001u
#define SE_GROUP_ENABLED_BY_DEFAULT 0x00000002u
#define SE_GROUP_ENABLED 0x00000004u
#define SE_GROUP_OWNER 0x00000008u
#define SE_GROUP_USE_FOR_DENY_ONLY 0x00000010u

struct SID_AND_ATTRIBUTES {
    PSID Sid;
    DWORD Attributes;
};
struct TOKEN_USER {
    SID_AND_ATTRIBUTES User;
};
struct TOKEN_GROUPS {
    DWORD GroupCount;
    SID_AND_ATTRIBUTES Groups[1];  // GroupCount entries
};
struct TOKEN_OWNER {
    PSID Owner;
};
struct TOKEN_ELEVATION {
    DWORD TokenIsElevated;
};
typedef TOKEN_USER* PTOKEN_USER;
typedef TOKEN_GROUPS* PTOKEN_GROUPS;

// ---- Privileges ------------------------------------------------------------------------------------
struct LUID {
    DWORD LowPart;
    LONG HighPart;
};
typedef LUID* PLUID;
struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
};
struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[1];  // PrivilegeCount entries
};
typedef TOKEN_PRIVILEGES* PTOKEN_PRIVILEGES;

struct TOKEN_STATISTICS {
    LUID TokenId;
    LUID AuthenticationId;
    LARGE_INTEGER ExpirationTime;
    TOKEN_TYPE TokenType;
    SECURITY_IMPERSONATION_LEVEL ImpersonationLevel;
    DWORD DynamicCharged;
    DWORD DynamicAvailable;
    DWORD GroupCount;
    DWORD PrivilegeCount;
    LUID ModifiedId;
};

#define SE_PRIVILEGE_ENABLED_BY_DEFAULT 0x00000001u
#define SE_PRIVILEGE_ENABLED 0x00000002u
#define SE_PRIVILEGE_REMOVED 0x00000004u

#define SE_TCB_NAME u"SeTcbPrivilege"
#define SE_SECURITY_NAME u"SeSecurityPrivilege"
#define SE_BACKUP_NAME u"SeBackupPrivilege"
#define SE_RESTORE_NAME u"SeRestorePrivilege"
#define SE_SHUTDOWN_NAME u"SeShutdownPrivilege"
#define SE_DEBUG_NAME u"SeDebugPrivilege"
#define SE_CHANGE_NOTIFY_NAME u"SeChangeNotifyPrivilege"
#define SE_IMPERSONATE_NAME u"SeImpersonatePrivilege"

// Privileges only carry state here: holding or enabling one grants nothing
// else. Administrators hold the administrative ones, the local system
// account all of them (SeTcbPrivilege only it).
KQPLATFORM_API BOOL LookupPrivilegeValueW(LPCWSTR systemName, LPCWSTR name, PLUID luid);
// Sets ERROR_NOT_ALL_ASSIGNED (and answers TRUE) when the token lacks one of
// the privileges named.
KQPLATFORM_API BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState,
                                          DWORD bufferLength, PTOKEN_PRIVILEGES previousState,
                                          PDWORD returnLength);

// Token handles are kernel handles: CloseHandle and DuplicateHandle apply.
// Every handle keeps the access it was opened with; a call the access does
// not cover fails with ERROR_ACCESS_DENIED.
//
// The primary token of the current process (GetCurrentProcess() or a
// handle to it); another process's token cannot be opened
// (ERROR_ACCESS_DENIED).
KQPLATFORM_API BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token);
// The thread's impersonation token; ERROR_NO_TOKEN when it has none. thread
// is GetCurrentThread() or a handle from CreateThread.
KQPLATFORM_API BOOL OpenThreadToken(HANDLE thread, DWORD desiredAccess, BOOL openAsSelf, PHANDLE token);
// Puts an impersonation token on a thread (null thread pointer: the calling
// thread), or takes it off when token is null. The thread then shares the
// token object with every other holder.
KQPLATFORM_API BOOL SetThreadToken(PHANDLE thread, HANDLE token);
// Impersonates the token's user on the calling thread; a primary token is
// copied into an impersonation token first.
KQPLATFORM_API BOOL ImpersonateLoggedOnUser(HANDLE token);
KQPLATFORM_API BOOL RevertToSelf();
KQPLATFORM_API BOOL DuplicateToken(HANDLE existing, SECURITY_IMPERSONATION_LEVEL level, PHANDLE duplicate);
KQPLATFORM_API BOOL DuplicateTokenEx(HANDLE existing, DWORD desiredAccess, LPSECURITY_ATTRIBUTES attributes,
                                     SECURITY_IMPERSONATION_LEVEL level, TOKEN_TYPE type, PHANDLE duplicate);
// TokenUser, TokenGroups, TokenPrivileges, TokenOwner, TokenType,
// TokenImpersonationLevel, TokenElevationType, TokenElevation and
// TokenStatistics (AuthenticationId is the logon session of the token's
// user: one per user in this process, renewed by
// PlatformRenewLogonSession); other
// classes fail with ERROR_NOT_SUPPORTED. A buffer too small fails with
// ERROR_INSUFFICIENT_BUFFER and the size needed in *returnLength.
KQPLATFORM_API BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass,
                                        LPVOID information, DWORD length, PDWORD returnLength);
// token null: the calling thread's effective token. A token given must be an
// impersonation token (ERROR_NO_IMPERSONATION_TOKEN otherwise).
// Gives the user of the SID text (null: the calling thread's user) a new
// logon session, as a new logon would (for tests).
KQPLATFORM_API void PlatformRenewLogonSession(LPCWSTR sid);
KQPLATFORM_API BOOL CheckTokenMembership(HANDLE token, PSID sid, BOOL* isMember);

// The spooler's pair: RevertToPrinterSelf takes the thread's impersonation
// off and answers its token (null with ERROR_NO_TOKEN when the thread did not
// impersonate); ImpersonatePrinterClient puts such a token back and closes it.
KQPLATFORM_API HANDLE RevertToPrinterSelf();
KQPLATFORM_API BOOL ImpersonatePrinterClient(HANDLE token);

// ---- Accounts ---------------------------------------------------------------------------------------
// The effective user's name. *size: the buffer's characters in, the
// characters written with terminator out; ERROR_INSUFFICIENT_BUFFER with the
// size needed.
KQPLATFORM_API BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
// Look-ups know the machine's users and groups and the built-in accounts
// (Everyone, SYSTEM, Authenticated Users, Administrators, Users, Guests);
// ERROR_NONE_MAPPED for anything else. The system name is ignored (the local
// machine). A buffer too small fails with ERROR_INSUFFICIENT_BUFFER and all
// sizes needed set, terminators included.
KQPLATFORM_API BOOL LookupAccountSidW(LPCWSTR systemName, PSID sid, LPWSTR name, LPDWORD nameSize,
                                      LPWSTR domain, LPDWORD domainSize, PSID_NAME_USE use);
// name: "name" or "DOMAIN\name". *sidSize is in bytes.
KQPLATFORM_API BOOL LookupAccountNameW(LPCWSTR systemName, LPCWSTR name, PSID sid, LPDWORD sidSize,
                                       LPWSTR domain, LPDWORD domainSize, PSID_NAME_USE use);

// ---- Seeding and tests -------------------------------------------------------------------------------
// Adds a user to the machine store, or updates an existing one: its
// administrator flag becomes admin and it joins the groups named (group
// names as "name" or "DOMAIN\name"; unknown groups are created; joining
// "Administrators" makes the user an administrator). domain null or empty:
// the computer's domain. Answers the user's SID text, empty on failure (last
// error set).
KQPLATFORM_API std::u16string PlatformAddUser(LPCWSTR name, LPCWSTR domain, BOOL admin,
                                              const std::vector<std::u16string>& groups);
// Replaces the process identity, as KQ_IDENTITY would at start (the user is
// created on first use; admin, or the stored flag, makes it an
// administrator; admin is not stored). Null name: back to the identity KQ_IDENTITY or the Linux
// user gives. Threads' impersonation tokens stay as they are.
KQPLATFORM_API BOOL PlatformSetProcessIdentity(LPCWSTR name, LPCWSTR domain, BOOL admin);
// A primary token for a user of the machine (created on first use), standing
// for a logon: what a service receives from its client.
KQPLATFORM_API BOOL PlatformLogonUser(LPCWSTR name, LPCWSTR domain, PHANDLE token);
