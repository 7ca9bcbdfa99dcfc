#include "environment/CActiveDirectoryServer.h"

#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"

CActiveDirectoryServer::CActiveDirectoryServer() : CActiveDirectoryServer(nullptr, nullptr, nullptr) {}

CActiveDirectoryServer::CActiveDirectoryServer(const WCHAR* adsPath) : CActiveDirectoryServer(adsPath, nullptr, nullptr) {}

CActiveDirectoryServer::CActiveDirectoryServer(const WCHAR* adsPath, const WCHAR* userName, const WCHAR* password)
    : m_path(adsPath != nullptr ? adsPath : u""),
      m_userName(userName != nullptr ? userName : u""),
      m_password(password != nullptr ? password : u""),
      m_hasCredentials(userName != nullptr),
      m_library(nullptr),
      m_openObject(nullptr),
      m_freeMem(nullptr),
      m_search(nullptr),
      m_loadError(false),
      m_openFailed(false),
      m_comInitialized(false),
      m_lastHresult(S_OK) {}

CActiveDirectoryServer::~CActiveDirectoryServer() {
    if (m_search != nullptr) m_search->Release();
    m_search = nullptr;
    // The password does not outlive the object in readable memory.
    if (!m_password.IsEmpty()) {
        WCHAR* text = m_password.GetBuffer(m_password.GetLength());
        for (int i = 0; i < m_password.GetLength(); ++i) text[i] = 0;
        m_password.ReleaseBuffer(0);
    }
    if (m_library != nullptr) {
        FreeLibrary(m_library);
        if (m_comInitialized) CoUninitialize();
    }
}

bool CActiveDirectoryServer::LoadClient() {
    if (m_library != nullptr) return true;
    m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    m_library = LoadLibraryW(u"ActiveDS.dll");
    if (m_library != nullptr) {
        m_openObject = PlatformProcAs<OpenObjectFunction>(GetProcAddress(m_library, "ADsOpenObject"));
        m_freeMem = PlatformProcAs<FreeMemFunction>(GetProcAddress(m_library, "FreeADsMem"));
    }
    if (m_library == nullptr || m_openObject == nullptr || m_freeMem == nullptr) {
        m_loadError = true;
        if (m_library != nullptr) FreeLibrary(m_library);
        m_library = nullptr;
        m_openObject = nullptr;
        m_freeMem = nullptr;
        if (m_comInitialized) CoUninitialize();
        m_comInitialized = false;
        return false;
    }
    return true;
}

HRESULT CActiveDirectoryServer::Init() {
    if (m_search != nullptr) return S_OK;
    if (!LoadClient()) {
        m_lastHresult = E_FAIL;
        return m_lastHresult;
    }
    if (m_path.IsEmpty()) {
        IADs* rootDse = nullptr;
        m_lastHresult = CallADsOpenObject(u"LDAP://rootDSE", nullptr, nullptr, ADS_SECURE_AUTHENTICATION, IID_IADs,
                                          reinterpret_cast<void**>(&rootDse));
        if (SUCCEEDED(m_lastHresult)) {
            VARIANT context;
            VariantInit(&context);
            BSTR name = SysAllocString(u"defaultNamingContext");
            m_lastHresult = name != nullptr ? rootDse->Get(name, &context) : E_OUTOFMEMORY;
            SysFreeString(name);
            if (SUCCEEDED(m_lastHresult) && context.vt == VT_BSTR && context.bstrVal != nullptr) {
                m_path = CZString(u"LDAP://") + CZString(context.bstrVal);
            } else if (SUCCEEDED(m_lastHresult)) {
                m_lastHresult = E_FAIL;
            }
            VariantClear(&context);
            rootDse->Release();
        }
    }
    if (!m_path.IsEmpty()) {
        m_lastHresult = CallADsOpenObject(m_path.c_str(), m_hasCredentials ? m_userName.c_str() : nullptr,
                                          m_hasCredentials ? m_password.c_str() : nullptr, ADS_SECURE_AUTHENTICATION,
                                          IID_IDirectorySearch, reinterpret_cast<void**>(&m_search));
        if (FAILED(m_lastHresult)) m_search = nullptr;
    }
    if (m_search == nullptr) {
        m_openFailed = true;
        if (SUCCEEDED(m_lastHresult)) m_lastHresult = E_FAIL;
    }
    return m_lastHresult;
}

IDirectorySearch* CActiveDirectoryServer::OpenDirectorySearchObjForDN(const WCHAR* distinguishedName) {
    if (distinguishedName == nullptr || m_path.IsEmpty()) return nullptr;
    int slash = m_path.ReverseFind(u'/');
    if (slash < 0) return nullptr;
    // A '/' inside the DN is escaped in a path.
    CZString dn(distinguishedName);
    dn.Replace(u"/", u"\\/");
    CZString path = m_path.Left(slash + 1) + dn;
    IDirectorySearch* search = nullptr;
    m_lastHresult = CallADsOpenObject(path.c_str(), m_hasCredentials ? m_userName.c_str() : nullptr,
                                      m_hasCredentials ? m_password.c_str() : nullptr, ADS_SECURE_AUTHENTICATION,
                                      IID_IDirectorySearch, reinterpret_cast<void**>(&search));
    return SUCCEEDED(m_lastHresult) ? search : nullptr;
}

HRESULT CActiveDirectoryServer::CallADsOpenObject(LPCWSTR path, LPCWSTR userName, LPCWSTR password, DWORD reserved,
                                                  REFIID riid, void** object) {
    if (m_openObject == nullptr) return E_FAIL;
    return m_openObject(path, userName, password, reserved, riid, object);
}

BOOL CActiveDirectoryServer::CallFreeADsMem(LPVOID memory) {
    if (m_freeMem == nullptr) return FALSE;
    return m_freeMem(memory);
}
