#pragma once
// CActiveDirectoryServer: a connection to the directory through the
// directory client library, loaded at run time.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/network/WinActiveDs.h"

class KQUTIL_API CActiveDirectoryServer {
public:
    // Without a path the domain's default naming context is used; null
    // credentials are the caller's own.
    CActiveDirectoryServer();
    explicit CActiveDirectoryServer(const WCHAR* adsPath);
    CActiveDirectoryServer(const WCHAR* adsPath, const WCHAR* userName, const WCHAR* password);
    virtual ~CActiveDirectoryServer();
    CActiveDirectoryServer(const CActiveDirectoryServer&) = delete;
    CActiveDirectoryServer& operator=(const CActiveDirectoryServer&) = delete;

    // Connects when not yet connected.
    HRESULT Init();
    // A new search object bound to the object (the caller releases it), or null.
    IDirectorySearch* OpenDirectorySearchObjForDN(const WCHAR* distinguishedName);

    HRESULT CallADsOpenObject(LPCWSTR path, LPCWSTR userName, LPCWSTR password, DWORD reserved, REFIID riid,
                              void** object);
    BOOL CallFreeADsMem(LPVOID memory);

    bool IsInitialized() const { return m_search != nullptr; }
    bool IsAdsiLoadError() const { return m_loadError; }
    bool IsServerOpenFailedError() const { return m_openFailed; }
    const WCHAR* GetPtrToLdapAdsPath() const { return m_path.IsEmpty() ? nullptr : m_path.c_str(); }
    HRESULT GetLastHresult() const { return m_lastHresult; }
    IDirectorySearch* GetPtrToDirectorySearchObj() const { return m_search; }

private:
    typedef HRESULT (*OpenObjectFunction)(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, REFIID, void**);
    typedef BOOL (*FreeMemFunction)(LPVOID);
    bool LoadClient();

    CZString m_path;
    CZString m_userName;
    CZString m_password;
    bool m_hasCredentials;
    HMODULE m_library;
    OpenObjectFunction m_openObject;
    FreeMemFunction m_freeMem;
    IDirectorySearch* m_search;
    bool m_loadError;
    bool m_openFailed;
    bool m_comInitialized;
    HRESULT m_lastHresult;
};
