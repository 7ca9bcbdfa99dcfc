#pragma once
// The directory client ("ActiveDS.dll", built in as "winspool.drv" is) on
// an LDAP server: ADsOpenObject, FreeADsMem, IADs and IDirectorySearch.
//
// Paths: "LDAP://rootDSE", "LDAP://<dn>" (serverless: the directory the
// machine description names, [directory <name>] in WinSpool.h's seed file),
// "LDAP://<host>[:<port>]/rootDSE" and "LDAP://<host>[:<port>]/<dn>".
// A null user name binds anonymously (the caller's own credentials); a user
// name is bound by a simple bind as that DN with the password. Neither is
// kept or logged. The thread must have initialised COM (CO_E_NOTINITIALIZED).
// Failures: a server that does not answer HRESULT_FROM_WIN32(ERROR_DS_SERVER_DOWN),
// no such object HRESULT_FROM_WIN32(ERROR_DS_NO_SUCH_OBJECT), refused
// credentials HRESULT_FROM_WIN32(ERROR_LOGON_FAILURE), no directory named
// for a serverless path HRESULT_FROM_WIN32(ERROR_NO_SUCH_DOMAIN), a path
// that does not parse E_ADS_BAD_PATHNAME, any other server error E_FAIL.
//
// IADs answers Get of the attributes of its object as VT_BSTR (the first
// value); on rootDSE "defaultNamingContext" is, when the server holds none,
// its first "namingContexts" value. IDirectorySearch searches below its
// object (ADS_SEARCHPREF_SEARCH_SCOPE; default subtree) and hands out every
// row in one page whatever ADS_SEARCHPREF_PAGESIZE asks, within
// ADS_SEARCHPREF_TIME_LIMIT (seconds; default 10) and ADS_SEARCHPREF_SIZE_LIMIT
// (rows; default the client's bound). A search past either, an answer too
// large or cut, fails: HRESULT_FROM_WIN32(ERROR_DS_SIZELIMIT_EXCEEDED), or
// ERROR_DS_SERVER_DOWN for no answer in time or a broken one. Columns are the
// attributes each row holds, in the server's order; distinguishedName,
// memberOf and member are ADSTYPE_DN_STRING, objectSid, objectGUID and
// tokenGroups ADSTYPE_OCTET_STRING, the rest ADSTYPE_CASE_IGNORE_STRING.
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"

#define ADS_SECURE_AUTHENTICATION 0x1u

#define S_ADS_NOMORE_ROWS (static_cast<HRESULT>(0x00005012L))
#define S_ADS_NOMORE_COLUMNS (static_cast<HRESULT>(0x00005013L))
#define E_ADS_BAD_PATHNAME (static_cast<HRESULT>(0x80005000L))
#define E_ADS_PROPERTY_NOT_FOUND (static_cast<HRESULT>(0x8000500DL))
#define E_ADS_COLUMN_NOT_SET (static_cast<HRESULT>(0x80005010L))
#define E_ADS_BAD_PARAMETER (static_cast<HRESULT>(0x80005008L))
#define ERROR_DS_NO_SUCH_OBJECT 8240L
#define ERROR_DS_SERVER_DOWN 8250L
#define ERROR_DS_TIMELIMIT_EXCEEDED 8226L
#define ERROR_DS_SIZELIMIT_EXCEEDED 8227L
#define ERROR_NO_SUCH_DOMAIN 1355L
#define ERROR_LOGON_FAILURE 1326L

typedef void* ADS_SEARCH_HANDLE;
typedef ADS_SEARCH_HANDLE* PADS_SEARCH_HANDLE;

enum ADSTYPEENUM {
    ADSTYPE_INVALID = 0,
    ADSTYPE_DN_STRING = 1,
    ADSTYPE_CASE_EXACT_STRING = 2,
    ADSTYPE_CASE_IGNORE_STRING = 3,
    ADSTYPE_OCTET_STRING = 8
};
typedef ADSTYPEENUM ADSTYPE;

struct ADS_OCTET_STRING {
    DWORD dwLength;
    BYTE* lpValue;
};
struct ADSVALUE {
    ADSTYPE dwType;
    union {
        LPWSTR DNString;
        LPWSTR CaseIgnoreString;
        LPWSTR CaseExactString;
        ADS_OCTET_STRING OctetString;
    };
};
typedef ADSVALUE* PADSVALUE;

struct ADS_SEARCH_COLUMN {
    LPWSTR pszAttrName;
    ADSTYPE dwADsType;
    PADSVALUE pADsValues;
    DWORD dwNumValues;
    HANDLE hReserved;
};
typedef ADS_SEARCH_COLUMN* PADS_SEARCH_COLUMN;

enum ADS_SEARCHPREF_ENUM {
    ADS_SEARCHPREF_SIZE_LIMIT = 2,
    ADS_SEARCHPREF_TIME_LIMIT = 3,
    ADS_SEARCHPREF_SEARCH_SCOPE = 5,
    ADS_SEARCHPREF_PAGESIZE = 7
};
enum ADS_SCOPEENUM { ADS_SCOPE_BASE = 0, ADS_SCOPE_ONELEVEL = 1, ADS_SCOPE_SUBTREE = 2 };
enum ADS_STATUSENUM { ADS_STATUS_S_OK = 0, ADS_STATUS_INVALID_SEARCHPREF = 1, ADS_STATUS_INVALID_SEARCHPREFVALUE = 2 };

struct ADSVALUE_INTEGER {
    ADSTYPE dwType;
    DWORD Integer;
};
// A search preference; vValue.dwType is ADSTYPE_INTEGER (7) with the value.
#define ADSTYPE_INTEGER static_cast<ADSTYPE>(7)
struct ADS_SEARCHPREF_INFO {
    ADS_SEARCHPREF_ENUM dwSearchPref;
    ADSVALUE_INTEGER vValue;
    ADS_STATUSENUM dwStatus;
};
typedef ADS_SEARCHPREF_INFO* PADS_SEARCHPREF_INFO;

struct IADs : IUnknown {
    virtual HRESULT Get(BSTR bstrName, VARIANT* pvProp) = 0;

protected:
    ~IADs() = default;
};

struct IDirectorySearch : IUnknown {
    virtual HRESULT SetSearchPreference(PADS_SEARCHPREF_INFO pSearchPrefs, DWORD dwNumPrefs) = 0;
    virtual HRESULT ExecuteSearch(LPWSTR pszSearchFilter, LPWSTR* pAttributeNames, DWORD dwNumberAttributes,
                                  PADS_SEARCH_HANDLE phSearchResult) = 0;
    virtual HRESULT GetNextRow(ADS_SEARCH_HANDLE hSearchResult) = 0;
    // The next column's name (FreeADsMem frees it).
    virtual HRESULT GetNextColumnName(ADS_SEARCH_HANDLE hSearchHandle, LPWSTR* ppszColumnName) = 0;
    virtual HRESULT GetColumn(ADS_SEARCH_HANDLE hSearchResult, LPWSTR szColumnName,
                              PADS_SEARCH_COLUMN pSearchColumn) = 0;
    virtual HRESULT FreeColumn(PADS_SEARCH_COLUMN pSearchColumn) = 0;
    virtual HRESULT CloseSearchHandle(ADS_SEARCH_HANDLE hSearchResult) = 0;

protected:
    ~IDirectorySearch() = default;
};

extern KQPLATFORM_API const IID IID_IADs;
extern KQPLATFORM_API const IID IID_IDirectorySearch;

KQPLATFORM_API HRESULT ADsOpenObject(LPCWSTR lpszPathName, LPCWSTR lpszUserName, LPCWSTR lpszPassword,
                                     DWORD dwReserved, REFIID riid, void** ppObject);
KQPLATFORM_API BOOL FreeADsMem(LPVOID pMem);
