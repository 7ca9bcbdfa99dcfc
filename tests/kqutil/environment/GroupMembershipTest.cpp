#include <gtest/gtest.h>

#include "utilities/registry/DataCache.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "environment/GroupMembership.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace group_membership_test {

namespace {

class GroupMembershipTest : public envtest::EnvironmentTest {
protected:
    static ByteBuffer SidOf(const WCHAR* account) {
        BYTE sid[SECURITY_MAX_SID_SIZE] = {};
        DWORD sidSize = sizeof(sid);
        WCHAR domain[64] = {};
        DWORD domainSize = 64;
        SID_NAME_USE use;
        EXPECT_TRUE(LookupAccountNameW(nullptr, account, sid, &sidSize, domain, &domainSize, &use));
        return ByteBuffer(sid, GetLengthSid(sid));
    }
    static ByteBuffer Block(const WCHAR* name, const ByteBuffer& sid) {
        ByteBuffer block = ByteBuffer::createCountedStringFormatFromString(CZString(name));
        block.append(ByteBuffer::createFromLongValue(static_cast<LONG>(sid.size())));
        block.append(sid);
        return block;
    }
};

TEST_F(GroupMembershipTest, TheListIsSplitTrimmedAndUpperCased) {
    GroupMembership groups;
    EXPECT_EQ(groups.SetGroupList(CZString(u"  print operators ;, Guests,,;Users ")), 3);
    EXPECT_TRUE(groups.IsUserInGroup());
    EXPECT_EQ(groups.SetGroupList(CZString(u"Guests")), 1);
    EXPECT_FALSE(groups.IsUserInGroup());
    EXPECT_EQ(groups.SetGroupList(CZString()), 0);
    EXPECT_FALSE(groups.IsUserInGroup());
}

TEST_F(GroupMembershipTest, OnlyGroupsResolve) {
    GroupMembership groups;
    ByteBuffer sid;
    EXPECT_TRUE(groups.LookupGroupSidFromName(CZString(u"PRINT OPERATORS"), sid, false));
    EXPECT_EQ(sid, SidOf(u"Print Operators"));
    // A user account, an unknown name and an empty name are no groups.
    for (const WCHAR* name : {u"BOB", u"NO SUCH GROUP", u""}) {
        EXPECT_FALSE(groups.LookupGroupSidFromName(CZString(name), sid, true));
        EXPECT_TRUE(sid.empty());
    }
    EXPECT_EQ(groups.SetGroupList(CZString(u"bob, Print Operators")), 2);
    EXPECT_TRUE(groups.IsUserInGroup());
}

// Resolutions are cached where only administrators write: an entry a user
// plants in their own hive, or tries to plant in the machine's, changes
// nothing.
TEST_F(GroupMembershipTest, AUserCannotPlantAGroupSid) {
    const ByteBuffer printOperators = SidOf(u"Print Operators");
    DataCache own(HKEY_CURRENT_USER, CZString(u"Groups"), 0xFFFFFFFFu, true);
    ASSERT_TRUE(own.SetCachedValue(u"SECRET GROUP", Block(u"SECRET GROUP", printOperators), false));
    DataCache machine(HKEY_LOCAL_MACHINE, CZString(u"Groups"), 0xFFFFFFFFu, true);
    EXPECT_FALSE(machine.SetCachedValue(u"SECRET GROUP", Block(u"SECRET GROUP", printOperators), false));

    GroupMembership groups;
    groups.SetGroupList(CZString(u"Secret Group"));
    EXPECT_FALSE(groups.IsUserInGroup());
    ByteBuffer sid;
    // A user's lookup answers but leaves no cache entry.
    EXPECT_TRUE(groups.LookupGroupSidFromName(CZString(u"PRINT OPERATORS"), sid, true));
    EXPECT_FALSE(machine.DoesCacheExist(u"PRINT OPERATORS"));
}

TEST_F(GroupMembershipTest, AnAdministratorsCacheEntryIsUsedWhenItsNameMatches) {
    envtest::BecomeAdministrator();
    GroupMembership groups;
    ByteBuffer sid;
    ASSERT_TRUE(groups.LookupGroupSidFromName(CZString(u"PRINT OPERATORS"), sid, true));
    DataCache machine(HKEY_LOCAL_MACHINE, CZString(u"Groups"), 0xFFFFFFFFu, true);
    EXPECT_TRUE(machine.DoesCacheExist(u"PRINT OPERATORS"));
    // An entry for a name that no account has: used as the group's SID.
    ASSERT_TRUE(machine.SetCachedValue(u"CACHED ONLY", Block(u"CACHED ONLY", SidOf(u"Users")), false));
    EXPECT_TRUE(groups.LookupGroupSidFromName(CZString(u"CACHED ONLY"), sid, false));
    EXPECT_EQ(sid, SidOf(u"Users"));
    // Stored under another name: ignored.
    ASSERT_TRUE(machine.SetCachedValue(u"MISNAMED", Block(u"PRINT OPERATORS", SidOf(u"Users")), false));
    EXPECT_FALSE(groups.LookupGroupSidFromName(CZString(u"MISNAMED"), sid, false));
}

}  // namespace

}  // namespace group_membership_test
