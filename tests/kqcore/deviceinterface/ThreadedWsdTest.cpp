// The WS-Print status source against the WS-Print responder and the
// printer's web pages in a network namespace: the clock offset, and the
// restrictions source started from the change counter (missing: download;
// equal to the cached one: cache only; failed request: download, nothing
// cached for this source).
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>
#include "deviceinterface/CacheBlob.h"
#include "deviceinterface/ThreadedWsd.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "utilities/registry/DataCache.h"

namespace threaded_wsd_test {

namespace {

using devsrctest::Route;
using TB = ThreadedBidi;

// The peers serve this text as the restrictions document, and the cache case compares it byte for
// byte with what GetCBRs returns, so a change here changes both sides together.
const char kDocument[] = "<?xml version=\"1.0\"?><context-based-restrictions version=\"1\"/>";
const char kPort[] = "127.0.0.1";

// The offset is the printer's time minus the local time: 1000 - 400 gives 600. For the year 2200
// the difference is 5460618400, above INT_MAX (2147483647), so the call returns false. INT_MIN
// itself still fits, while INT_MAX + 1 is the first value too large.
TEST(ThreadedWsdTest, ClockOffsetsThatDoNotFit32BitsCountAsNoAnswer) {
    struct Case {
        long long printer;
        long long now;
        bool fits;
        int offset;
    } const cases[] = {
        {1000, 400, true, 600},
        {400, 1000, true, -600},
        {7258118400LL, 1797500000LL, false, 0},  // the year 2200 against 2026
        {static_cast<long long>(INT_MAX) + 1, 0, false, 0},
        {static_cast<long long>(INT_MIN), 0, true, INT_MIN},
    };
    for (const Case& c : cases) {
        int offset = 0;
        EXPECT_EQ(ThreadedWsd::ComputeClockOffset(c.printer, c.now, offset), c.fits) << c.printer;
        // The offset is compared after a success; what a refused call leaves in it stays open.
        if (c.fits) {
            EXPECT_EQ(offset, c.offset);
        }
    }
}

// Both flags come before the counters: with either one false the answer is mode 2, even for the
// equal pair 41 and 41 in the last line. With both true, different counters give mode 0 and equal
// ones mode 1.
TEST(ThreadedWsdTest, RestrictionsModeFollowsTheChangeCounter) {
    EXPECT_EQ(ThreadedWsd::ChooseRestrictionsMode(true, true, 41, 40), TB::TERMINATION_MODE_0);
    EXPECT_EQ(ThreadedWsd::ChooseRestrictionsMode(true, true, 41, 41), TB::TERMINATION_MODE_1);
    EXPECT_EQ(ThreadedWsd::ChooseRestrictionsMode(true, false, -1, 41), TB::TERMINATION_MODE_2);
    EXPECT_EQ(ThreadedWsd::ChooseRestrictionsMode(false, true, 41, 41), TB::TERMINATION_MODE_2);
}

TEST(ThreadedWsdTest, SupportFollowsTheProductValueOrTheQuentaPlatform) {
    devsrctest::DeviceMachine machine;
    // make_pair turns the literals of different lengths into const char*, so the four pairs share
    // one type and the braced list can be looped over.
    for (const auto& c : {std::make_pair("Office", true), std::make_pair("Q36", false), std::make_pair("Q37", true),
                          std::make_pair("Ostra", false)}) {
        ThreadedWsd source(CZString(kPort), machine.Product(c.first));
        source.Initialize(TB::TERMINATION_MODE_1, CZString(kPort), &machine.Product(c.first));
        EXPECT_EQ(source.ShouldProceed(), c.second) << c.first;
    }
}

// The ZThreadedWsd blob as an earlier run left it.
void SeedWsdCache(ProductData& product, int offset, int counter) {
    // The offset goes in first and the counter second; the blob holds bare integers, so swapping
    // the two writes would seed 41 as the offset and 0 as the counter.
    ByteBuffer blob;
    CacheBlobWriter writer(blob);
    writer.PutInt(offset);
    writer.PutInt(counter);
    DataCache cache(product.GetAssociatedPrinterHandle(), CZString(u"PrinterPorts\\127.0.0.1"), 1, true);
    // A failed ASSERT returns from this helper alone. The calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(cache.SetCachedValue(u"ZThreadedWsd", blob, false));
}

// The handle, path and flags must match those in SeedWsdCache, or this would look at a different
// cache and report a missing blob for the wrong reason.
bool WsdCacheExists(ProductData& product) {
    DataCache cache(product.GetAssociatedPrinterHandle(), CZString(u"PrinterPorts\\127.0.0.1"), 1, true);
    return cache.DoesCacheExist(u"ZThreadedWsd");
}

// Counts over the peer's whole life, so callers compare running totals: a total that stays at 1
// means that no further download took place.
size_t RestrictionRequests(const kqtest::HttpPeer& peer) {
    size_t count = 0;
    for (const std::string& path : devsrctest::RequestedPaths(peer))
        if (path.find("cbr=1") != std::string::npos) ++count;
    return count;
}

TEST(ThreadedWsdTest, ChangeCounterDecidesWhetherTheRestrictionsAreDownloaded) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        devsrctest::DeviceMachine machine;
        ProductData& office = machine.Product("Office");
        // The web peer outlives both scopes below, so its request count carries over, while the
        // WS-Print responder is replaced in each scope.
        auto web = devsrctest::StartDevicePeer({Route{"/device.xml?&cbr=1&username=", kDocument, "", true}});
        ASSERT_TRUE(web->Started());
        {
            // Without a counter: the restrictions are downloaded.
            auto soap = devsrctest::StartWsPrintPeer("status-now-plain");
            ThreadedWsd source(CZString(kPort), office);
            source.Initialize(TB::TERMINATION_MODE_3, CZString(kPort), &office);
            EXPECT_TRUE(source.IsAnswerValid());
            EXPECT_LE(std::abs(source.GetClockOffset()), 5);
            EXPECT_EQ(RestrictionRequests(*web), 1u);
            EXPECT_TRUE(source.GetRestrictions().AreCbrsRetrievedFromDevice());
            ByteBuffer bytes;
            // 99 lies outside the tolerance of 5 checked above, so the comparison below shows that
            // GetCBRs wrote the offset itself.
            int offset = 99;
            EXPECT_TRUE(source.GetCBRs(bytes, offset));
            EXPECT_EQ(offset, source.GetClockOffset());
        }
        {
            // A counter equal to the cached one: the restrictions come from the cache.
            SeedWsdCache(office, 0, 41);
            auto soap = devsrctest::StartWsPrintPeer("status-now");
            ThreadedWsd source(CZString(kPort), office);
            // Mode 3 with a cache younger than 10 s runs the request on a refresh thread.
            source.Initialize(TB::TERMINATION_MODE_3, CZString(kPort), &office);
            // Waits up to 500 x 10 ms, about 5 s, for the refresh thread. The checks below read
            // what that thread produces and would race with it without the wait.
            for (int i = 0; i < 500 && source.IsRefreshThreadRunning(); ++i) Sleep(10);
            EXPECT_EQ(source.GetCachedChangeCounter(), 41);
            EXPECT_TRUE(source.IsAnswerValid());
            // Still the one request from the first scope.
            EXPECT_EQ(RestrictionRequests(*web), 1u);
            EXPECT_FALSE(source.GetRestrictions().AreCbrsRetrievedFromDevice());
            ByteBuffer bytes;
            int offset = 0;
            EXPECT_TRUE(source.GetCBRs(bytes, offset));  // the document cached above
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kDocument);
        }
    });
}

TEST(ThreadedWsdTest, FailedOrUnusableAnswersStillDownloadTheRestrictionsAndCacheNothing) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        devsrctest::DeviceMachine machine;
        ProductData& office = machine.Product("Office");
        auto web = devsrctest::StartDevicePeer({Route{"/device.xml?&cbr=1&username=", kDocument, "", true}});
        ASSERT_TRUE(web->Started());
        size_t requests = 0;
        for (const char* mode : {"", "status-far-clock"}) {
            SCOPED_TRACE(mode);
            std::unique_ptr<kqtest::HttpPeer> soap;
            // Declared before the source, the responder is destroyed after it and so is there for
            // the source's whole life.
            if (*mode != 0) soap = devsrctest::StartWsPrintPeer(mode);  // none: the request fails
            ThreadedWsd source(CZString(kPort), office);
            source.Initialize(TB::TERMINATION_MODE_3, CZString(kPort), &office);
            EXPECT_FALSE(source.IsAnswerValid());
            EXPECT_TRUE(source.AreRestrictionsInitialized());
            // The first pass expects 1 and the second 2: the document fetched in the first pass
            // does not spare the second one its download.
            EXPECT_EQ(RestrictionRequests(*web), ++requests);  // mode 2 downloads at once
            // Both passes share the product, so a blob written by the first would show up in the
            // second as well.
            EXPECT_FALSE(WsdCacheExists(office));
        }
    });
}

}  // namespace

}  // namespace threaded_wsd_test
