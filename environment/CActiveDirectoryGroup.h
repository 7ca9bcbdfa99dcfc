#pragma once
// CActiveDirectoryGroup: whether the logged-on user belongs to one of a list
// of directory groups, directly or through nested groups, with a per-user
// cache of the answer for the logon session; and the exported check that
// decides colour printing by it.
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
class CActiveDirectoryServer;

// IsLoggedInUserAuthorizedToPrintColor's answers.
enum ZCA_RESULT { ZCA_COLOR_DENIED = 0, ZCA_COLOR_AUTHORIZED = 1, ZCA_CHECK_SKIPPED = 2 };

// The membership operations' answers.
enum ADG_RESULT {
    ADG_MEMBER = 1,
    ADG_NOT_MEMBER = 0,
    ADG_CACHED_MEMBER_EARLIER_SESSION = -1,
    ADG_CACHED_NOT_MEMBER_EARLIER_SESSION = -2,
    ADG_NO_VALID_CACHE = -3,
    ADG_SKIPPED_IN_SPOOLER = -4,
    ADG_QUERY_FAILED = -5,
    ADG_SERVER_OPEN_FAILED = -6,
    ADG_CLIENT_LOAD_FAILED = -7
};

// Whether the calling thread's user may print in colour: a member of one of
// the groups (commas or semicolons between names, "DOMAIN\group" allowed).
extern "C" KQUTIL_API ZCA_RESULT IsLoggedInUserAuthorizedToPrintColor(const WCHAR* groups);

class KQUTIL_API CActiveDirectoryGroup {
public:
    static const int kMaxGroups = 256;
    static const WCHAR* const kCacheKey;

    // A null server sets the HRESULT to E_FAIL.
    explicit CActiveDirectoryGroup(CActiveDirectoryServer* server);
    virtual ~CActiveDirectoryGroup();
    CActiveDirectoryGroup(const CActiveDirectoryGroup&) = delete;
    CActiveDirectoryGroup& operator=(const CActiveDirectoryGroup&) = delete;

    // Nonzero when every name was taken and the user name was read.
    int SetGroupList(const WCHAR* list);
    int CheckCachedMembershipStatusForLoggedInUser();
    // Asks the directory; a definite answer (0 or 1) about the logged-on
    // user's own account is cached.
    int IsUserMember(const WCHAR* accountName, int checkNested);
    int IsLoggedInUserMember(int checkNested);

    HRESULT GetLastHresult() const { return m_lastHresult; }
    DWORD GetLastQueryTime() const { return m_lastQueryTime; }
    const WCHAR* GetPtrToUserDistinguishedName() const { return m_userDn.c_str(); }
    const WCHAR* GetPtrToMatchedGroup() const { return m_matchedGroup.c_str(); }
    const CZString& GetGroupListKey() const { return m_listKey; }

    static DWORD HashString(const WCHAR* text);
    static DWORD HashInt(int value);
    // The text as an LDAP filter value (RFC 4515).
    static CZString EscapeFilterValue(const WCHAR* text);

private:
    struct FoundGroup {
        CZString distinguishedName;
        CZString accountName;
        std::vector<BYTE> sid;
    };
    struct CacheEntry {
        DWORD session = 0;
        DWORD time = 0;
        CZString group;
        DWORD hresult = 0;
    };

    int CheckMembership(const WCHAR* accountName, int checkNested);
    int CheckMembershipInNestedGroups();
    int QueryGroupSIDs();
    int IsGroupNameInList(const WCHAR* groupDn);
    void LogError(const WCHAR* message);

    CZString NormalisedList() const;
    bool ReadCache(CacheEntry& entry);
    void WriteCache(const CacheEntry& entry);
    DWORD CheckValue(const CacheEntry& entry) const;
    static DWORD LogonSessionNumber();

    CActiveDirectoryServer* m_server;
    std::vector<CZString> m_groups;
    std::vector<FoundGroup> m_found;
    bool m_groupsQueried;
    CZString m_userDn;
    CZString m_matchedGroup;
    HRESULT m_lastHresult;
    DWORD m_lastQueryTime;
    CZString m_userName;
    CZString m_listKey;
};
