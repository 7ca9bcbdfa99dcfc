#pragma once
// LDAPPhonebook: fax recipients looked up by name prefix in the company
// directory over LDAP, with the directory settings of one printer queue
// from the user's registry ("PrinterDriver"), a backup server, and a
// background check whose answer is posted to the owner window.
#include <atomic>
#include <vector>
#include "datamodel/ground/KqCoreApi.h"
#include "lanfax/ldapphonebook/FAX_RECIPIENT.h"
#include "platform/system/WinTypes.h"
#include "utilities/ground/CZString.h"

struct LDAP;

// Settings handed in instead of the registry's.
struct _ZLDAPServerData {
    CZString primaryHostFallback;
    CZString primaryHost;
    CZString backupHostFallback;
    CZString backupHost;
    LONG primaryPort = 389;
    LONG backupPort = 389;
    CZString searchRoot;
    LONG serverType = 5;
    CZString loginNameAttribute;
    CZString nameAttribute;
    CZString emailAttribute;
    CZString phoneAttribute;
    CZString addressAttribute;
    CZString officeAttribute;
    CZString cityAttribute;
    CZString stateAttribute;
    CZString zipAttribute;
    CZString countryAttribute;
    CZString faxAttribute;
};

class KQCORE_API LDAPPhonebook {
public:
    static constexpr UINT kMessageDirectoryReachable = 0x83E8;
    static constexpr UINT kMessageDirectoryNotReachable = 0x83E9;
    // Connect and each search are bounded by these.
    static constexpr DWORD kConnectTimeoutMilliseconds = 5000;
    static constexpr DWORD kSearchTimeoutMilliseconds = 15000;

    LDAPPhonebook();
    LDAPPhonebook(const CZString& printerName, const CZString& portName);
    // Settings only: no connection and no check thread are carried over.
    LDAPPhonebook(const LDAPPhonebook& other);
    LDAPPhonebook& operator=(const LDAPPhonebook& other);
    // Waits for a running check.
    ~LDAPPhonebook();

    void Initialize(HWND owner, const CZString& printerName, const CZString& portName);
    bool GetLDAPSettings();
    bool GetLDAPSettings(const CZString& printerName, const CZString& portName);
    bool SetLDAPServerData(const _ZLDAPServerData& data);

    const CZString& GetHostName() const { return m_hostName; }
    const CZString& GetHostIP() const { return m_hostIP; }
    const CZString& GetBackupHostName() const { return m_backupHostName; }
    const CZString& GetBackupIP() const { return m_backupIP; }
    LONG GetHostPort() const { return m_hostPort; }
    LONG GetBackupPort() const { return m_backupPort; }
    const CZString& GetSearchDirectoryRoot() const { return m_searchRoot; }
    // The value keyword of "ldap-server-type" and its display text.
    CZString GetLDAPServerType() const;
    CZString GetLDAPServerTypeDisplay() const;
    const CZString& GetLoginNameField() const { return m_loginNameAttribute; }
    const CZString& GetNameField() const { return m_nameAttribute; }
    const CZString& GetEmailAddressField() const { return m_emailAttribute; }
    const CZString& GetBusinessPhoneField() const { return m_phoneAttribute; }
    const CZString& GetBusinessAddressField() const { return m_addressAttribute; }
    const CZString& GetOfficeField() const { return m_officeAttribute; }
    const CZString& GetCityField() const { return m_cityAttribute; }
    const CZString& GetStateField() const { return m_stateAttribute; }
    const CZString& GetZipCodeField() const { return m_zipAttribute; }
    const CZString& GetCountryField() const { return m_countryAttribute; }
    const CZString& GetInternetFaxField() const { return m_faxAttribute; }
    LONG GetFaxMemory() const { return m_faxMemory; }
    int GetMaxSearchResults() const { return kMaxSearchResults; }
    CZString GetHost() const;
    CZString GetBackupHost() const;
    CZString GetHostDisplayName() const;
    CZString GetBackupHostDisplayName() const;

    // Closes an open connection first; the new one stays in the object.
    bool EstablishLDAPConnection(const CZString& host, LONG port);
    bool IsLDAPConnectionUp();
    void CheckLDAPSettings();
    bool IsCheckRunning() const { return m_checkRunning.load(); }
    // Waits until the check CheckLDAPSettings started has ended, so that the
    // settings it reads may be read again; never called from the check.
    void WaitForCheck();
    // The number of hits; 1001 when the 1000 shown are not all; 0 when
    // nothing matched or the connection is down; kSearchFailed (the list
    // empty) when the directory failed the search: an error, a cut or
    // oversized answer, or no answer within kSearchTimeoutMilliseconds.
    static constexpr int kSearchFailed = -1;
    int SearchLDAPPhonebook(const CZString& text, FaxRecipientList& results);

    // A filter value with the RFC 4515 escapes.
    static CZString EscapeFilterValue(const CZString& text);
    // An attribute description: a name or numeric id with options.
    static bool IsValidAttributeDescription(const CZString& name);

private:
    static constexpr int kMaxSearchResults = 1000;
    static DWORD CheckLDAPSettingsWorkerThread(LPVOID self);
    void CopySettings(const LDAPPhonebook& other);
    void CloseConnection();

    HANDLE m_checkThread = nullptr;
    std::atomic<bool> m_checkRunning{false};
    LDAP* m_connection = nullptr;
    bool m_initialized = false;
    CZString m_printerName;
    CZString m_portName;
    HWND m_owner = nullptr;
    CZString m_hostName;
    CZString m_hostIP;
    LONG m_hostPort = 389;
    CZString m_backupHostName;
    CZString m_backupIP;
    LONG m_backupPort = 389;
    CZString m_searchRoot;
    LONG m_serverType = 5;
    CZString m_loginNameAttribute;
    CZString m_nameAttribute;
    CZString m_emailAttribute;
    CZString m_phoneAttribute;
    CZString m_addressAttribute;
    CZString m_officeAttribute;
    CZString m_cityAttribute;
    CZString m_stateAttribute;
    CZString m_zipAttribute;
    CZString m_countryAttribute;
    CZString m_faxAttribute;
    LONG m_faxMemory = 0;
    bool m_connectionFailed = false;
};
