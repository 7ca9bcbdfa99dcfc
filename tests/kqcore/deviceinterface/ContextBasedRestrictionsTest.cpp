// The restrictions download source against the printer's web pages in a
// network namespace: the user name reaches the printer percent-encoded, one
// HTTP attempt whatever the protocol preference holds, answers that are no
// restrictions document are dropped, and the cache serves before any download.
#include <gtest/gtest.h>

#include <string>
#include "deviceinterface/ContextBasedRestrictions.h"
#include "environment/User.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "utilities/registry/DataCache.h"
#include "platform/security/WinSecurity.h"

namespace context_based_restrictions_test {

namespace {

using devsrctest::Route;
using TB = ThreadedBidi;

const char kDocument[] = "<?xml version=\"1.0\"?><context-based-restrictions version=\"1\"/>";

std::string Text(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ContextBasedRestrictionsTest, RequestPathsEncodeTheUserName) {
    devsrctest::DeviceMachine machine;
    struct Case {
        const char16_t* user;
        const char* encoded;
    } const cases[] = {
        {u"alice", "alice"},
        {u"Ann & Bob Smith", "Ann%20%26%20Bob%20Smith"},
        {u"a=b?c/d#e%f+g", "a%3Db%3Fc%2Fd%23e%25f%2Bg"},
        {u"J\u00fcrgen", "J%C3%BCrgen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kqtest::N(ContextBasedRestrictions::EncodeQueryValue(CZString(c.user)).c_str()), c.encoded);
    }
    EXPECT_EQ(
        kqtest::N(ContextBasedRestrictions::BuildRequestPath(machine.Product("Office"), CZString(u"A B")).c_str()),
        "device.xml?&cbr=1&username=A%20B");
    // A product with the basic device service asks its own page, the user in both places.
    EXPECT_EQ(kqtest::N(ContextBasedRestrictions::BuildRequestPath(machine.Product("Q37"), CZString(u"A B")).c_str()),
              "get-context-based-restrictions?attributes-charset=utf-8&attributes-natural-language=en-us"
              "&requesting-user-name=A%20B&user-name=A%20B");
}

TEST(ContextBasedRestrictionsTest, SupportFollowsTheProductValueOrTheQuentaPlatform) {
    devsrctest::DeviceMachine machine;
    struct Case {
        const char* queue;
        bool supported;
    } const cases[] = {{"Office", true}, {"Q36", false}, {"Q37", true}, {"Ostra", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ContextBasedRestrictions::IsSupportedBy(machine.Product(c.queue)), c.supported) << c.queue;
        ContextBasedRestrictions source;
        source.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &machine.Product(c.queue));
        EXPECT_EQ(source.ShouldProceed(), c.supported) << c.queue;
    }
}

TEST(ContextBasedRestrictionsTest, UserNameReachesThePrinterEncodedInOneAttemptWhateverThePreference) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"Ann & Bob Smith", nullptr, TRUE));
        devsrctest::DeviceMachine machine;
        auto peer = devsrctest::StartDevicePeer({Route{"/device.xml?&cbr=1&username=", kDocument, "", true}});
        ASSERT_TRUE(peer->Started());
        User user(CZString(u"PrinterDriver"));
        // Missing, then each value: HTTP exactly once every time.
        const LONG preferences[] = {-1, 0, 1, 3, 7};
        size_t expected = 0;
        for (LONG preference : preferences) {
            SCOPED_TRACE(preference);
            if (preference >= 0) {
                user.StoreUserDataLongInRegistry(CZString(u"ZCBRRetrievalProtocols"), CZString(u"127.0.0.1"), false,
                                                 preference, false);
            }
            ContextBasedRestrictions source;
            source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &machine.Product("Office"));
            const std::vector<std::string> paths = devsrctest::RequestedPaths(*peer);
            ASSERT_EQ(paths.size(), ++expected);
            EXPECT_EQ(paths.back(), "/device.xml?&cbr=1&username=Ann%20%26%20Bob%20Smith");
            EXPECT_TRUE(source.AreCbrsRetrievedFromDevice());
            ByteBuffer bytes;
            ASSERT_TRUE(source.GetCBRs(bytes));
            EXPECT_EQ(Text(bytes), kDocument);
        }
    });
}

TEST(ContextBasedRestrictionsTest, AnswersWithoutRestrictionsAreDroppedAndTheCacheServes) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        devsrctest::DeviceMachine machine;
        ProductData& office = machine.Product("Office");
        {
            // Before any download and without a cache: nothing.
            ContextBasedRestrictions source;
            source.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &office);
            ByteBuffer bytes;
            EXPECT_FALSE(source.GetCBRs(bytes));
        }
        {
            auto good = devsrctest::StartDevicePeer({Route{"/device.xml?&cbr=1&username=", kDocument, "", true}});
            ContextBasedRestrictions source;
            source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &office);
            ASSERT_TRUE(source.AreCbrsRetrievedFromDevice());
        }
        {
            // An error page over a working exchange keeps the cached document.
            auto error = devsrctest::StartDevicePeer(
                {Route{"/device.xml?&cbr=1&username=", "<html>service unavailable</html>", "", true}});
            ContextBasedRestrictions source;
            source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &office);
            EXPECT_FALSE(source.AreCbrsRetrievedFromDevice());
            ByteBuffer bytes;
            ASSERT_TRUE(source.GetCBRs(bytes));
            EXPECT_EQ(Text(bytes), kDocument);
        }
        // The cache still holds the good document.
        ContextBasedRestrictions cached;
        cached.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &office);
        ByteBuffer bytes;
        ASSERT_TRUE(cached.GetCBRs(bytes));
        EXPECT_EQ(Text(bytes), kDocument);
    });
}

}  // namespace

}  // namespace context_based_restrictions_test
