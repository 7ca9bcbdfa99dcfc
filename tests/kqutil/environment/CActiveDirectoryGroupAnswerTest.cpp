// The group check and the colour authorisation against a scripted directory
// on loopback whose membership answer is broken or hostile: the check
// reports a failed query, never "not a member", and colour stays denied.
#include <gtest/gtest.h>
#include <chrono>
#include <fstream>
#include <string>
#include "environment/CActiveDirectoryGroup.h"
#include "environment/CActiveDirectoryServer.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "tests/support/LdapWire.h"
#include "tests/support/RawTcpPeer.h"
#include "utilities/registry/RegistryKey.h"
#include "platform/system/HostContext.h"
#include "platform/network/WinSensApi.h"

namespace c_active_directory_group_answer_test {

namespace {

using Clock = std::chrono::steady_clock;
namespace wire = kqtest::ldapwire;

// Answers the bind and the client's look at its objects (base searches:
// rootDSE's naming context); a subtree search with answer.
kqtest::RawTcpPeer::Answer Directory(std::string (*answer)(int id)) {
    size_t at = 0;
    return [answer, at](const std::string& received, bool& hangUp) mutable {
        std::string out;
        for (const wire::Request& request : wire::Requests(received, at)) {
            if (request.operation == wire::kBindRequest) out += wire::Result(request.id, wire::kBindResponse, 0);
            if (request.operation == wire::kSearchRequest && request.scope == 0) {
                out += wire::Entry(request.id, "", {{"defaultNamingContext", {"DC=corp,DC=local"}}}) +
                       wire::Result(request.id, wire::kSearchDone, 0);
            } else if (request.operation == wire::kSearchRequest) {
                out += answer(request.id);
            }
            if (request.operation == wire::kUnbindRequest || request.operation == 0) hangUp = true;
        }
        return out;
    };
}

class CActiveDirectoryGroupAnswerTest : public envtest::EnvironmentTest {
protected:
    void Seed(int port) {
        const std::string path = kqtest::MachineRoot() + "/directory.txt";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "[directory CORP]\nurl = ldap://127.0.0.1:" << port << "\n";
        ASSERT_TRUE(PlatformSeedMachine(kqtest::W(path.c_str()).c_str(), nullptr));
        PlatformSetNetworkAlive(1);
        RegistryKey(HKEY_CURRENT_USER, false).DeleteKeyAndSubkeys(CZString(CActiveDirectoryGroup::kCacheKey));
    }
    void TearDown() override {
        PlatformSetNetworkAlive(-1);
        envtest::EnvironmentTest::TearDown();
    }
};

TEST_F(CActiveDirectoryGroupAnswerTest, BrokenMembershipAnswersFailTheQueryAndColourStaysDenied) {
    const struct {
        const char* name;
        std::string (*answer)(int id);
    } cases[] = {
        {"element of 4 GiB", [](int) { return std::string("\x30\x84\xff\xff\xff\xff\x02\x01\x02\x64", 10); }},
        {"server error", [](int id) { return wire::Result(id, wire::kSearchDone, 80); }},
        {"answer of another operation", [](int id) { return wire::Result(id, wire::kBindResponse, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kqtest::RawTcpPeer directory(Directory(c.answer));
        ASSERT_TRUE(directory.Ok());
        Seed(directory.Port());
        CActiveDirectoryServer server;
        CActiveDirectoryGroup group(&server);
        group.SetGroupList(u"Colour Users");
        const auto start = Clock::now();
        EXPECT_EQ(ADG_QUERY_FAILED, group.IsUserMember(u"alice", 1));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(ZCA_COLOR_DENIED, IsLoggedInUserAuthorizedToPrintColor(u"Colour Users"));
    }
}

}  // namespace

}  // namespace c_active_directory_group_answer_test
