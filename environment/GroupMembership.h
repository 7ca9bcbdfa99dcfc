#pragma once
// GroupMembership: whether the calling thread's user belongs to any of a
// configured list of Windows groups. Group names resolve to SIDs through the
// account look-up; resolutions are cached in the data cache "Groups" of the
// machine hive, which only administrators (and the spooler, as itself) may
// write, so a user cannot plant a SID that makes them a member. A process
// that may not write there simply looks names up again.
//
// Cache block per group (value named by the group): the group name as a
// counted string, the SID's length (4 bytes little-endian), the SID.
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

class GroupMembership {
public:
    GroupMembership();
    virtual ~GroupMembership();

    // Splits text at "," and ";" (empty pieces skipped), trims and upper-cases
    // each name; answers the number of groups.
    int SetGroupList(const CZString& text);
    // The group's SID from the cache or the account look-up; users, deleted
    // accounts, invalid names and computers are not groups. With writeCache a
    // resolved SID is cached.
    bool LookupGroupSidFromName(const CZString& name, ByteBuffer& sid, bool writeCache);
    // TRUE at the first group the thread's user is a member of. A failing
    // membership test raises ExceptionGroupMembershipFailure.
    int IsUserInGroup();

private:
    struct Group {
        CZString name;
        ByteBuffer sid;
        bool lookupFailed = false;
    };

    bool ReadSidFromCache(const CZString& name, ByteBuffer& sid) const;
    void WriteSidToCache(const CZString& name, const ByteBuffer& sid) const;

    std::vector<Group> m_groups;
};
