#include "environment/CActiveDirectoryGroup.h"
#include "environment/CActiveDirectoryServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "tests/support/SlapdPeer.h"
#include "utilities/registry/RegistryKey.h"
#include "platform/system/HostContext.h"
#include "platform/network/WinSensApi.h"

namespace c_active_directory_group_test {

namespace {

std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// S-1-5-21-1-2-3-<rid> as SID bytes, base64 for LDIF.
std::string Sid(unsigned rid) {
    std::string sid{1, 5, 0, 0, 0, 0, 0, 5};
    for (unsigned part : {21u, 1u, 2u, 3u, rid}) {
        for (int i = 0; i < 4; ++i) sid.push_back(static_cast<char>((part >> (8 * i)) & 0xFF));
    }
    return Base64(sid);
}

std::string Group(const std::string& dn, const std::string& account, unsigned rid) {
    return "dn: " + dn + "\nobjectClass: group\ncn: x\nsAMAccountName: " + account + "\ndistinguishedName: " + dn +
           "\nobjectSid:: " + Sid(rid) + "\n\n";
}

std::string User(const std::string& name, const std::vector<std::string>& memberOf,
                 const std::vector<unsigned>& tokenGroups) {
    const std::string dn = "CN=" + name + ",OU=People,DC=corp,DC=local";
    std::string entry = "dn: " + dn + "\nobjectClass: user\ncn: " + name + "\nsAMAccountName: " + name +
                        "\ndistinguishedName: " + dn + "\n";
    for (const std::string& group : memberOf) entry += "memberOf: " + group + "\n";
    for (unsigned rid : tokenGroups) entry += "tokenGroups:: " + Sid(rid) + "\n";
    return entry + "\n";
}

const std::string kColour = "CN=Colour Users,OU=Groups,DC=corp,DC=local";
const std::string kOtherColour = "CN=Colour Users,OU=Other,DC=corp,DC=local";
const std::string kInner = "CN=Inner,OU=Groups,DC=corp,DC=local";
const std::string kParent = "CN=Nested Parent,OU=Groups,DC=corp,DC=local";

std::string Directory() {
    std::string ldif =
        "dn: DC=corp,DC=local\nobjectClass: dcObject\nobjectClass: organization\ndc: corp\no: corp\n\n";
    for (const char* ou : {"Groups", "Other", "People"}) {
        ldif += std::string("dn: OU=") + ou + ",DC=corp,DC=local\nobjectClass: organizationalUnit\nou: " + ou + "\n\n";
    }
    ldif += Group(kColour, "Colour Users", 1001);
    ldif += Group(kOtherColour, "Other Colour", 1002);
    ldif += Group(kInner, "Inner", 1004);
    ldif += Group(kParent, "Nested Parent", 1003);
    ldif += Group("CN=Star,OU=Groups,DC=corp,DC=local", "st*r()\\", 1005);
    ldif += User("alice", {kColour}, {1001});
    ldif += User("bob", {kInner}, {1004, 1003});
    ldif += User("carol", {}, {});
    ldif += User("dave", {kOtherColour}, {1002});
    ldif += User("e*", {}, {});
    ldif += User("eve", {kColour}, {1001});
    return ldif;
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

class CActiveDirectoryGroupTest : public envtest::EnvironmentTest {
protected:
    static void SetUpTestSuite() {
        s_peer = std::make_unique<kqtest::SlapdPeer>(kqtest::MachineRoot() + "/slapd", "DC=corp,DC=local", Directory());
    }
    static void TearDownTestSuite() { s_peer.reset(); }

    void SetUp() override {
        envtest::EnvironmentTest::SetUp();
        if (!s_peer->Running()) {
            if (InCi()) FAIL() << "slapd (Debian slapd) is needed in CI";
            GTEST_SKIP() << "slapd could not start";
        }
        const std::string path = kqtest::MachineRoot() + "/directory.txt";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "[directory CORP]\nurl = " << s_peer->Url() << "\n";
        ASSERT_TRUE(PlatformSeedMachine(kqtest::W(path.c_str()).c_str(), nullptr));
        PlatformSetNetworkAlive(1);
        RegistryKey(HKEY_CURRENT_USER, false).DeleteKeyAndSubkeys(CZString(CActiveDirectoryGroup::kCacheKey));
    }
    void TearDown() override {
        PlatformSetNetworkAlive(-1);
        if (!s_peer->Running()) s_peer->Start();
        envtest::EnvironmentTest::TearDown();
    }

    static int Ask(const WCHAR* account, const WCHAR* groups) {
        CActiveDirectoryServer server;
        CActiveDirectoryGroup group(&server);
        group.SetGroupList(groups);
        return group.IsUserMember(account, 1);
    }
    static std::vector<CZString> CacheValues() {
        std::vector<CZString> values;
        std::unique_ptr<RegistryKey> key = RegistryKey::OpenRegistryKey(
            RegistryKey(HKEY_CURRENT_USER, false), CZString(CActiveDirectoryGroup::kCacheKey), KEY_READ);
        if (!key) return values;
        std::vector<CZString> names;
        key->EnumValueNames(names);
        for (const CZString& name : names) values.push_back(name + u"=" + key->GetStringValue(name, CZString()));
        return values;
    }

    // A value as a user would type it: the text with its check value, the
    // sum of public hashes.
    static void CacheCheck(const CZString& key, DWORD session, RegistryKey& cache) {
        const DWORD check = CActiveDirectoryGroup::HashString(u"nested parent") + CActiveDirectoryGroup::HashInt(0) +
                            CActiveDirectoryGroup::HashInt(5) + CActiveDirectoryGroup::HashInt(static_cast<int>(session)) +
                            CActiveDirectoryGroup::HashString(key.c_str()) + CActiveDirectoryGroup::HashString(u"alice");
        CZString text;
        text.Format(u"Ses:%u; TS:5; Group:nested parent; HR:0; Sec:%u", session, check);
        cache.SetStringValue(key, text);
    }

    static std::unique_ptr<kqtest::SlapdPeer> s_peer;
};

std::unique_ptr<kqtest::SlapdPeer> CActiveDirectoryGroupTest::s_peer;

TEST_F(CActiveDirectoryGroupTest, MembershipDirectNestedAndNone) {
    const struct {
        const WCHAR* account;
        const WCHAR* groups;
        int expected;
    } cases[] = {
        {u"alice", u"CORP\\Colour Users", 1},
        {u"bob", u"Nested Parent", 1},
        {u"bob", u"inner; colour users", 1},
        {u"carol", u"Colour Users, Nested Parent", 0},
        // A group of the same name elsewhere is not the listed one.
        {u"dave", u"Colour Users", 0},
        {u"dave", u"Other Colour", 1},
        // Filter characters match only themselves.
        {u"e*", u"Colour Users", 0},
        {u"eve", u"Colour*", 0},
        {u"x)(sAMAccountName=eve", u"Colour Users", -5},
        {u"eve", u"st*r()\\", 0},
        {u"nobody", u"Colour Users", -5},
        {u"eve", u";,; ,", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(c.account, c.groups), c.expected) << kqtest::N(c.account) << " in " << kqtest::N(c.groups);
    }
    // Only alice (the logged-on user) is cached; answers about other
    // accounts stay out of her cache.
    EXPECT_EQ(CacheValues().size(), 1u);
}

TEST_F(CActiveDirectoryGroupTest, LoggedOnUserIsAuthorisedAndTheAnswerIsCached) {
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Colour Users"), 1);  // alice
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Nested Parent"), 0);
    const std::vector<CZString> cached = CacheValues();
    EXPECT_EQ(cached.size(), 2u);
    // Neither the group nor the user can be read from the stored values.
    for (const CZString& value : cached) {
        EXPECT_LT(value.Find(u"colour"), 0);
        EXPECT_LT(value.Find(u"alice"), 0);
    }

    // Same session with the directory stopped: the cache answers.
    s_peer->Stop();
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Colour Users"), 1);
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Nested Parent"), 0);
    // A first ask, the directory down: denied, nothing cached.
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Inner"), 0);
    EXPECT_EQ(CacheValues(), cached);
    // An earlier session's member is carried over; the cache stays as it was.
    PlatformRenewLogonSession(nullptr);
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Colour Users"), 1);
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Nested Parent"), 0);
    EXPECT_EQ(CacheValues(), cached);
    // The network down: the same from the cache.
    PlatformSetNetworkAlive(0);
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Colour Users"), 1);
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Nested Parent"), 0);
    EXPECT_EQ(CacheValues(), cached);
}

TEST_F(CActiveDirectoryGroupTest, HandEditedValueIsRefusedAndTheDirectoryAsked) {
    CActiveDirectoryServer server;
    CActiveDirectoryGroup group(&server);
    ASSERT_TRUE(group.SetGroupList(u"Nested Parent"));
    const CZString key = group.GetGroupListKey();
    RegistryKey cache = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                       CZString(CActiveDirectoryGroup::kCacheKey), KEY_ALL_ACCESS,
                                                       false);
    // A plain value with a check value computed from the public hashes.
    const DWORD session = 1;
    CacheCheck(key, session, cache);
    EXPECT_EQ(group.CheckCachedMembershipStatusForLoggedInUser(), -3);
    EXPECT_FALSE(cache.DoesValueExist(key));
    cache.SetStringValue(key, CZString(u"00ff00ff"));
    EXPECT_EQ(group.CheckCachedMembershipStatusForLoggedInUser(), -3);
    EXPECT_FALSE(cache.DoesValueExist(key));
    // alice is no member: the directory's answer replaces it.
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Nested Parent"), 0);
    EXPECT_TRUE(cache.DoesValueExist(key));
    EXPECT_EQ(group.CheckCachedMembershipStatusForLoggedInUser(), 0);
}

TEST_F(CActiveDirectoryGroupTest, ListsSharingAKeyDoNotShareAnAnswer) {
    CActiveDirectoryServer server;
    CActiveDirectoryGroup first(&server), second(&server);
    first.SetGroupList(u"ColourA, PrintB");
    second.SetGroupList(u"ColourB, PrintA");
    ASSERT_EQ(first.GetGroupListKey(), second.GetGroupListKey());
    EXPECT_EQ(first.IsLoggedInUserMember(1), 0);
    EXPECT_EQ(first.CheckCachedMembershipStatusForLoggedInUser(), 0);
    EXPECT_EQ(second.CheckCachedMembershipStatusForLoggedInUser(), -3);
}

TEST_F(CActiveDirectoryGroupTest, InTheSpoolerTheCheckIsSkippedWithNothingReadOrWritten) {
    PlatformSetHostContext(PlatformHostContext::Spooler);
    EXPECT_EQ(IsLoggedInUserAuthorizedToPrintColor(u"Colour Users"), 2);
    PlatformResetHostContext();
    EXPECT_TRUE(CacheValues().empty());
}

TEST(CActiveDirectoryGroupRules, GroupListKeyHashesAndEscaping) {
    CActiveDirectoryServer server;
    CActiveDirectoryGroup group(&server);
    EXPECT_TRUE(group.SetGroupList(u"DOMAIN\\Colour Users; Admins ,"));
    const DWORD hashes = CActiveDirectoryGroup::HashString(u"colour users") + CActiveDirectoryGroup::HashString(u"admins");
    CZString expected;
    expected.Format(u"{A-2-18-%u}", hashes);
    EXPECT_EQ(group.GetGroupListKey(), expected);
    EXPECT_FALSE(group.SetGroupList(nullptr));
    EXPECT_TRUE(group.SetGroupList(u" ;, ;"));
    EXPECT_TRUE(group.GetGroupListKey().IsEmpty());
    EXPECT_EQ(CActiveDirectoryGroup::HashString(nullptr), 1u);
    EXPECT_EQ(CActiveDirectoryGroup::HashString(u""), 0u);
    EXPECT_EQ(CActiveDirectoryGroup::HashInt(-12), CActiveDirectoryGroup::HashString(u"-12"));
    // h = (h << 4) + c with the top nibble folded back.
    EXPECT_EQ(CActiveDirectoryGroup::HashString(u"ab"), (97u << 4) + 98u);
    EXPECT_EQ(CActiveDirectoryGroup::EscapeFilterValue(u"a*(b)\\c"), CZString(u"a\\2a\\28b\\29\\5cc"));
}

}  // namespace

}  // namespace c_active_directory_group_test
