// The threaded device-data source protocol, shown with a small source whose
// downloads count themselves: termination modes against data-model modes,
// cache ages, ports, repeated initialisation, forced updates, shutdown while
// posting, a forced update while posted data waits, queues without a printer
// handle, and the data model touched only on the creating thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "deviceinterface/CacheBlob.h"
#include "deviceinterface/ThreadedBidi.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "platform/process/WinThread.h"

namespace threaded_bidi_test {

namespace {

using devsrctest::PumpUntil;
using kqtest::N;
using TB = ThreadedBidi;

const DataModelIds::EventEnum kEvent = DataModelIds::EVENT_UPDATE_AUTOCONFIG_DATA;

// Each finished download stores 100 plus its number, so a value tells which download it came from:
// 101 for the first, 102 for the second. Fresh results go from Download through m_result to
// UpdateDataModelWithBidiInfo and, as a blob, to the cache. Cached ones come back through
// UnpackCachedDataBytes into m_cached. Separate counters show which of the two ways was used.
class CountingSource : public ThreadedBidi {
public:
    // The release event is manual-reset and starts set, so downloads run freely until
    // HoldDownloads, and one release lets all later ones through too. The constructing thread is
    // recorded as the one allowed to touch the data model.
    CountingSource(_DataModelMode mode, int maximumAge, bool allowEmptyPort = false)
        : ThreadedBidi(kEvent, mode, CZString(u"ZCountingSource"), 1, maximumAge),
          m_creator(GetCurrentThreadId()),
          m_allowEmptyPort(allowEmptyPort),
          m_release(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}
    // The threads must end here, before the handle is closed and before this class's members and
    // overrides are gone, because Download still uses them.
    ~CountingSource() override {
        ShutDownThreads();
        CloseHandle(m_release);
    }

    bool AllowEmptyPortCaseToExecute() override { return m_allowEmptyPort; }

    // Downloads wait for this event (set at first).
    void HoldDownloads() { ResetEvent(m_release); }
    void ReleaseDownloads() { SetEvent(m_release); }

    int Downloads() const { return m_downloads; }
    int FreshApplies() const { return m_fresh; }
    int CachedApplies() const { return m_cachedApplies; }
    int CachedValue() const { return m_cached; }
    int AppliedValue() const { return m_applied; }
    // The flag is never cleared, so a single touch from another thread at any time makes this
    // false for good.
    bool OnlyCreatorTouchedTheDataModel() const { return !m_foreignThread; }
    void Stop() { ShutDownThreads(); }

protected:
    HANDLE RunDownloadThread() override { return StartThread(&CountingSource::Download); }
    // Returns false while no download has finished, as 0 is never a real result. The result is not
    // used up: another call applies the same value and counts again, which is why tests check for
    // exactly one fresh apply.
    bool UpdateDataModelWithBidiInfo() override {
        Touch();
        ZLR_OWN_RESOURCE(m_resultLock);
        if (m_result == 0) return false;
        m_applied = m_result;
        ++m_fresh;
        return true;
    }
    // Counts even when m_cached is still 0, so a call made without any cached data would show up
    // in CachedApplies.
    bool UpdateDataModelWithCachedBidiInfo() override {
        Touch();
        m_applied = m_cached;
        ++m_cachedApplies;
        return true;
    }
    bool ProvideCacheDataBytes(ByteBuffer& bytes) override {
        ZLR_OWN_RESOURCE(m_resultLock);
        CacheBlobWriter(bytes).PutInt(m_result);
        return true;
    }
    // Reads into a local first, so a blob too short for an integer leaves m_cached as it was.
    bool UnpackCachedDataBytes(const ByteBuffer& bytes) override {
        CacheBlobReader reader(bytes);
        INT32 value = 0;
        if (!reader.GetInt(value)) return false;
        m_cached = value;
        return true;
    }

private:
    static DWORD Download(LPVOID parameter) {
        CountingSource& self = *static_cast<CountingSource*>(parameter);
        // The stop event comes first because WaitForMultipleObjects reports the lowest signalled
        // index. If both are set, stopping wins, and the thread ends without counting a download
        // or reporting success.
        const HANDLE handles[2] = {self.GetStopEvent(), self.m_release};
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) return 0;
        // The counter rises before the result is stored, so a test that sees Downloads() reach 1
        // cannot yet assume that 101 is there to be applied.
        const int n = ++self.m_downloads;
        {
            ZLR_OWN_RESOURCE(self.m_resultLock);
            self.m_result = 100 + n;
        }
        // Success is reported only after the result is stored, so whoever acts on it finds the
        // value in place.
        self.SetSuccess(true);
        return 0;
    }
    void Touch() {
        if (GetCurrentThreadId() != m_creator) m_foreignThread = true;
    }

    const DWORD m_creator;
    const bool m_allowEmptyPort;
    HANDLE m_release;
    // These are atomic because the download thread changes them while the test thread polls them.
    std::atomic<int> m_downloads{0};
    std::atomic<int> m_fresh{0};
    std::atomic<int> m_cachedApplies{0};
    std::atomic<bool> m_foreignThread{false};
    // Written by the download thread and read elsewhere, so it is accessed only under
    // m_resultLock. 0 means that no download has finished.
    int m_result = 0;
    int m_cached = 0;
    int m_applied = 0;
};

// GoogleTest builds a new fixture for each test. Tests that expect a cached value of 0 rely on the
// new machine starting with an empty cache.
class ThreadedBidiTest : public ::testing::Test {
protected:
    ProductData& Office() { return m_machine.Product("Office"); }
    devsrctest::DeviceMachine m_machine;
    kqcoretest::TestFeatureServices m_services;
};

// Seeds the cache with one download's result (101).
void SeedCache(ProductData& product) {
    // With this pair of modes the download runs inside Initialize, so the cache is filled by the
    // time the function returns, with no message pumping or waiting.
    CountingSource writer(TB::DATA_MODEL_NEVER_WAITED_FOR, -1);
    writer.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &product);
    ASSERT_EQ(writer.Downloads(), 1);
}

TEST_F(ThreadedBidiTest, TerminationModesAgainstDataModelModes) {
    SeedCache(Office());
    struct Case {
        TB::_TerminationMode termination;
        TB::_DataModelMode dataModel;
        int maximumAge;
        // A background download counts as 0 here, since it is held until after the checks. The
        // column therefore separates downloads that block Initialize from those that do not.
        int downloadsInInitialize;  // synchronous downloads
        bool refreshThread;
        int policies[3];  // cache, download, refresh
    } const cases[] = {
        // Mode 1 never downloads, whatever the cache's age.
        {TB::TERMINATION_MODE_1, TB::DATA_MODEL_NEVER_WAITED_FOR, 0, 0, false, {1, 0, 1}},
        {TB::TERMINATION_MODE_1, TB::DATA_MODEL_WAITS, 0, 0, false, {1, 0, 1}},
        {TB::TERMINATION_MODE_1, TB::DATA_MODEL_NEVER_WAITS, 0, 0, false, {1, 0, 1}},
        // Mode 2 downloads synchronously for data-model modes 0 and 1, fresh cache or not.
        {TB::TERMINATION_MODE_2, TB::DATA_MODEL_NEVER_WAITED_FOR, -1, 1, false, {0, 1, 1}},
        {TB::TERMINATION_MODE_2, TB::DATA_MODEL_WAITS, -1, 1, false, {0, 1, 0}},
        // ... and with mode 2 only for a stale cache, in the background.
        {TB::TERMINATION_MODE_2, TB::DATA_MODEL_NEVER_WAITS, -1, 0, false, {0, 1, 0}},
        {TB::TERMINATION_MODE_2, TB::DATA_MODEL_NEVER_WAITS, 0, 0, true, {0, 1, 0}},
        // Mode 5 skips the age check: synchronous for 0, a repeating thread for 1 and 2.
        {TB::TERMINATION_MODE_5, TB::DATA_MODEL_NEVER_WAITED_FOR, -1, 1, false, {1, 2, 1}},
        {TB::TERMINATION_MODE_5, TB::DATA_MODEL_WAITS, -1, 0, true, {1, 2, 2}},
        {TB::TERMINATION_MODE_5, TB::DATA_MODEL_NEVER_WAITS, -1, 0, true, {1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "termination " << c.termination << ", data model " << c.dataModel << ", age " << c.maximumAge);
        CountingSource source(c.dataModel, c.maximumAge);
        // A background download is held, so it shows as not yet run.
        if (c.refreshThread) source.HoldDownloads();
        // The rate is set before Initialize starts the thread, and is long enough that no second
        // download falls within the test.
        source.SetRefreshRate(60000);
        source.Initialize(c.termination, CZString(u"127.0.0.1"), &Office());
        EXPECT_EQ(source.Downloads(), c.downloadsInInitialize);
        EXPECT_EQ(source.IsRefreshThreadRunning(), c.refreshThread);
        EXPECT_EQ(source.GetCachePolicy(), c.policies[0]);
        EXPECT_EQ(source.GetDownloadPolicy(), c.policies[1]);
        EXPECT_EQ(source.GetRefreshPolicy(), c.policies[2]);
        // Holds for each row even though some rows download and write the cache again: every row
        // has a new source, whose first result is 101 once more. A held download ends through the
        // stop event when the source is destroyed.
        EXPECT_EQ(source.CachedValue(), 101);
        EXPECT_EQ(N(source.GetCacheKey().c_str()), "PrinterPorts\\127.0.0.1");
    }
}

TEST_F(ThreadedBidiTest, MaximumAgeMinusOneMakesAnyCacheFresh) {
    SeedCache(Office());
    CountingSource fresh(TB::DATA_MODEL_NEVER_WAITED_FOR, -1);
    fresh.Initialize(TB::TERMINATION_MODE_3, CZString(u"127.0.0.1"), &Office());
    EXPECT_FALSE(fresh.IsStale());
    // With a maximum age of 0 the entry written a moment ago is already too old.
    CountingSource aged(TB::DATA_MODEL_NEVER_WAITED_FOR, 0);
    aged.Initialize(TB::TERMINATION_MODE_3, CZString(u"127.0.0.1"), &Office());
    EXPECT_TRUE(aged.IsStale());
    EXPECT_EQ(aged.Downloads(), 1);  // stale with data-model mode 0: synchronous
}

TEST_F(ThreadedBidiTest, EmptyPortNotAllowedLeavesTheSourceIdle) {
    SeedCache(Office());
    CountingSource source(TB::DATA_MODEL_WAITS, -1);
    source.Initialize(TB::TERMINATION_MODE_0, CZString(), &Office());
    // Without a port there is no cache key either, so the seeded 101 is not found and CachedValue
    // stays 0.
    EXPECT_TRUE(source.GetCacheKey().IsEmpty());
    EXPECT_EQ(source.Downloads(), 0);
    EXPECT_FALSE(source.IsRefreshThreadRunning());
    EXPECT_EQ(source.CachedValue(), 0);
    source.UpdateDataModel(&m_services, nullptr);
    EXPECT_EQ(source.FreshApplies() + source.CachedApplies(), 0);

    CountingSource allowed(TB::DATA_MODEL_NEVER_WAITED_FOR, -1, true);
    allowed.Initialize(TB::TERMINATION_MODE_0, CZString(), &Office());
    // A source that accepts an empty port gets a fixed name in its place, so it has a key and
    // downloads as usual.
    EXPECT_EQ(N(allowed.GetCacheKey().c_str()), "PrinterPorts\\NO_PORT");
    EXPECT_EQ(allowed.Downloads(), 1);
}

TEST_F(ThreadedBidiTest, SecondInitializeAfterASynchronousDownloadDoesNothing) {
    CountingSource source(TB::DATA_MODEL_WAITS, -1);
    source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &Office());
    source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &Office());
    // Had the second call downloaded as well, the count would be 2 and the applied value 102.
    EXPECT_EQ(source.Downloads(), 1);
    source.UpdateDataModel(&m_services, nullptr);
    EXPECT_EQ(source.FreshApplies(), 1);
    EXPECT_EQ(source.AppliedValue(), 101);
}

TEST_F(ThreadedBidiTest, UpdateImmediatelyWithoutARefreshThreadDoesNothing) {
    CountingSource source(TB::DATA_MODEL_WAITS, -1);
    source.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &Office());
    const auto start = std::chrono::steady_clock::now();
    source.UpdateImmediately();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));  // no 100 ms pause
    EXPECT_EQ(source.Downloads(), 0);
    EXPECT_EQ(source.FreshApplies(), 0);
}

TEST_F(ThreadedBidiTest, FreshDataArrivesByWindowMessageOnTheCreatingThreadAndIsCached) {
    CountingSource source(TB::DATA_MODEL_NEVER_WAITS, 600);
    source.HoldDownloads();
    source.SetRefreshRate(60000);
    source.Initialize(TB::TERMINATION_MODE_5, CZString(u"127.0.0.1"), &Office());
    source.UpdateDataModel(&m_services, nullptr);  // returns at once: the download is held
    EXPECT_EQ(source.FreshApplies(), 0);
    source.ReleaseDownloads();
    // The result arrives as a window message to this thread, so it is applied only while messages
    // are pumped here.
    ASSERT_TRUE(PumpUntil([&] { return source.FreshApplies() == 1; }));
    EXPECT_EQ(source.AppliedValue(), 101);
    EXPECT_TRUE(source.OnlyCreatorTouchedTheDataModel());

    // A forced update takes the next download and applies it here as well.
    source.UpdateImmediately();
    // The second download comes long before the refresh rate would allow it, and its result is
    // applied before the call returns, with no pumping.
    EXPECT_EQ(source.Downloads(), 2);
    EXPECT_EQ(source.AppliedValue(), 102);
    EXPECT_TRUE(source.OnlyCreatorTouchedTheDataModel());
    // Ends the refresh thread first, so that it is no longer writing the cache when the reader
    // opens it.
    source.Stop();

    // The refresh thread cached the result it handed over.
    CountingSource reader(TB::DATA_MODEL_NEVER_WAITS, -1);
    reader.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &Office());
    // Either download may be the last one cached, so 101 and 102 are both accepted.
    EXPECT_GE(reader.CachedValue(), 101);
}

TEST_F(ThreadedBidiTest, ShutDownEventWhilePostingEndsTheThreadsAndResetsTheEvents) {
    CountingSource source(TB::DATA_MODEL_NEVER_WAITS, 600);
    source.HoldDownloads();
    source.SetRefreshRate(60000);
    source.Initialize(TB::TERMINATION_MODE_5, CZString(u"127.0.0.1"), &Office());
    source.UpdateDataModel(&m_services, nullptr);
    source.ReleaseDownloads();
    // Nobody pumps messages: the refresh thread posts every 500 ms.
    for (int i = 0; i < 200 && source.Downloads() == 0; ++i) Sleep(10);
    ASSERT_EQ(source.Downloads(), 1);
    // Longer than one posting interval of 500 ms, so the thread has had to post again, and still
    // nothing is applied without pumping.
    Sleep(700);
    EXPECT_EQ(source.FreshApplies(), 0);
    const auto start = std::chrono::steady_clock::now();
    // The event reaches the source through the services handed over in UpdateDataModel, so that
    // call has to come first.
    m_services.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_SHUT_DOWN_THREADS)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
    EXPECT_FALSE(source.IsRefreshThreadRunning());
    EXPECT_FALSE(source.HasDownloadThread());
    // The events were reset: the source can start again.
    source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &Office());
    // The first download of the new refresh thread runs on its own thread.
    for (int i = 0; i < 200 && source.Downloads() < 2; ++i) Sleep(10);
    // The count goes on from the first run. The release event is still set, so the new thread
    // downloads at once. Had the stop event stayed set, Download would have returned early and the
    // count would have stayed at 1.
    EXPECT_EQ(source.Downloads(), 2);
}

// A forced update while the refresh thread posts data the dialog has not
// taken yet (its thread is busy and pumps no messages): the update takes that
// data itself. A watchdog stops the source should the update wait forever.
TEST_F(ThreadedBidiTest, UpdateImmediatelyWhilePostedDataWaitsTakesIt) {
    CountingSource source(TB::DATA_MODEL_NEVER_WAITS, 600);
    source.HoldDownloads();
    source.SetRefreshRate(60000);
    source.Initialize(TB::TERMINATION_MODE_5, CZString(u"127.0.0.1"), &Office());
    source.UpdateDataModel(&m_services, nullptr);
    source.ReleaseDownloads();
    // The loop below peeks without removing, so it learns that the message has been posted but
    // leaves it undelivered. The data is then ready while FreshApplies is still 0.
    MSG posted;
    for (int i = 0; i < 200 && !PeekMessageW(&posted, nullptr, WM_APP, WM_APP, PM_NOREMOVE); ++i) Sleep(10);
    ASSERT_EQ(source.Downloads(), 1);
    ASSERT_EQ(source.FreshApplies(), 0);

    std::mutex lock;
    std::condition_variable done;
    bool returned = false;
    // Until the join below, no ASSERT may leave the test: destroying a thread that is still
    // joinable ends the whole process. All checks therefore come after the join.
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> guard(lock);
        if (!done.wait_for(guard, std::chrono::seconds(5), [&] { return returned; })) source.SignalStopEvent();
    });
    const auto start = std::chrono::steady_clock::now();
    source.UpdateImmediately();
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    {
        // Setting the flag under the lock keeps the notification from falling between the
        // watchdog's check of the flag and its wait, which would cost the full five seconds.
        std::lock_guard<std::mutex> guard(lock);
        returned = true;
    }
    done.notify_one();
    watchdog.join();
    // Well below the five seconds of the watchdog, so a pass means the update returned by itself.
    EXPECT_LT(took, 2000) << "ms";
    EXPECT_EQ(source.FreshApplies(), 1);
    EXPECT_EQ(source.AppliedValue(), 101);
    EXPECT_TRUE(source.IsRefreshThreadRunning()) << "the posting ended without a stop";
}

TEST_F(ThreadedBidiTest, WithoutAPrinterHandleNothingIsCachedButDownloadsRun) {
    ProductData noQueue;
    noQueue.Initialize(INVALID_HANDLE_VALUE, CZString(), ProductData::ModelTypeNone, CZString());
    // Covers both ways of having no queue: no product at all, and a product whose printer handle
    // is invalid. The cast gives both list entries the same pointer type, which the braced list
    // needs.
    for (ProductData* product : {static_cast<ProductData*>(nullptr), &noQueue}) {
        CountingSource source(TB::DATA_MODEL_NEVER_WAITED_FOR, -1);
        source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), product);
        EXPECT_EQ(source.Downloads(), 1);
    }
    CountingSource reader(TB::DATA_MODEL_NEVER_WAITED_FOR, -1);
    // Uses the same port as the sources above but with a real queue, so a value cached for that
    // port would be found here.
    reader.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &Office());
    EXPECT_EQ(reader.CachedValue(), 0);  // nothing was written for the queue
}

TEST_F(ThreadedBidiTest, CachedDataIsAppliedWhileTheDownloadRuns) {
    SeedCache(Office());
    CountingSource source(TB::DATA_MODEL_WAITS, -1);
    source.HoldDownloads();
    source.SetRefreshRate(60000);
    source.Initialize(TB::TERMINATION_MODE_3, CZString(u"127.0.0.1"), &Office());
    source.UpdateDataModel(&m_services, nullptr);
    // The download is still held, so this apply can only have come from the cache.
    EXPECT_EQ(source.CachedApplies(), 1);
    EXPECT_EQ(source.AppliedValue(), 101);
    source.ReleaseDownloads();
    // The first fresh result is 101 as well, the same as the cached one, so only the counter can
    // show that the fresh data arrived.
    ASSERT_TRUE(PumpUntil([&] { return source.FreshApplies() == 1; }));
    EXPECT_TRUE(source.OnlyCreatorTouchedTheDataModel());
}

}  // namespace

}  // namespace threaded_bidi_test
