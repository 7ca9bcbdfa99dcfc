/*
 * Runs a device query on a worker thread, keeps its result in a registry cache and brings it to
 * the data model on the data model's own thread. Initialize chooses the policies, reads the cache
 * and starts the download, usually with a refresh thread that collects it; UpdateDataModel then
 * applies fresh or cached data and signals that the data model is ready. Later results are posted
 * to a hidden window, whose handler raises the source's event, and ProcessNotification applies
 * them. The four events carry the hand-over between the threads, and m_resultLock guards the
 * download handle. A derived class must call ShutDownThreads before its own members go.
 */
#include "deviceinterface/ThreadedBidi.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/registry/DataCache.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/windows/WinCursor.h"
#include "platform/registry/WinRegistry.h"
#include "platform/process/WinThread.h"

namespace {

// Cache, download and refresh policy of each termination mode.
struct Policies {
    // 0 has the data model wait for the download, 1 leaves cached data marked stale whatever its
    // age, and 2 trusts it up to the maximum age.
    int cache;
    // 0 starts no download, 1 starts one only when the cache is stale, and 2 starts one at each
    // Initialize.
    int download;
    // 1 and 3 store the first download and end the thread, 0 also waits until the data is taken
    // and then ends, and 2 goes on downloading.
    int refresh;
};
// The index is the termination mode. Mode 5, {1, 2, 2}, shows cached data at once, downloads
// anyway and keeps refreshing; mode 1, {1, 0, 1}, works from the cache alone.
const Policies kPolicies[6] = {{0, 2, 1}, {1, 0, 1}, {0, 1, 0}, {2, 2, 0}, {2, 2, 3}, {1, 2, 2}};

bool IsNoPrinter(HANDLE printer) { return printer == nullptr || printer == INVALID_HANDLE_VALUE; }

// A timeout of zero only looks. The events are manual-reset, so looking does not clear them.
bool IsSet(HANDLE event) { return event != nullptr && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

bool IsStillActive(HANDLE thread) {
    DWORD code = 0;
    // A thread routine must not return STILL_ACTIVE (259) as its own exit code, or the thread
    // would seem to run for ever.
    return thread != nullptr && GetExitCodeThread(thread, &code) && code == STILL_ACTIVE;
}

LONGLONG FileTimeValue(const FILETIME& time) {
    // The high half is widened before the shift; shifting a 32-bit value by 32 would not give the
    // upper bits.
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

// All four events are manual-reset and start unsignalled: once set, an event stays set for each
// waiter until the code resets it. The data counts as stale until Initialize finds a cache that is
// young enough.
ThreadedBidi::ThreadedBidi(DataModelIds::EventEnum event, _DataModelMode dataModelMode, const CZString& cacheValueName,
                           ULONG crcSeed, int maximumCacheAgeSeconds)
    : m_resultLock(u"ThreadedBidi"),
      m_hDownloadThread(nullptr),
      m_hRefreshThread(nullptr),
      m_cacheValueName(cacheValueName),
      m_ulCrcSeed(crcSeed),
      m_pCapabilitiesIntegrator(nullptr),
      m_pFeatureServices(nullptr),
      m_hStopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hDataTakenEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hDataModelReadyEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hUpdateNowEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_eTerminationMode(TERMINATION_MODE_2),
      m_eDataModelMode(dataModelMode),
      m_refreshPolicy(0),
      m_downloadPolicy(0),
      m_cachePolicy(0),
      m_eEventId(event),
      m_refreshIntervalMilliseconds(0),
      m_hPrinter(nullptr),
      m_cacheTime{0, 0},
      m_bStale(true),
      m_maximumCacheAgeSeconds(maximumCacheAgeSeconds),
      m_bProceed(true),
      m_bSuccess(false),
      m_bHoldingUntakenData(false) {
    CreateMessageWindow(CZString(u"bidiMOW"));
}

// No thread is stopped here. By now the derived part is gone, so the derived destructor must
// already have called ShutDownThreads.
ThreadedBidi::~ThreadedBidi() {
    for (HANDLE* event : {&m_hStopEvent, &m_hDataTakenEvent, &m_hDataModelReadyEvent, &m_hUpdateNowEvent}) {
        if (*event != nullptr) CloseHandle(*event);
        *event = nullptr;
    }
    DestroyMessageWindow();
    m_hPrinter = nullptr;  // the product data's
}

// ---- Initialisation ----------------------------------------------------------------------------------

void ThreadedBidi::CopyProductData(const ProductData& from, bool ownHandle) {
    if (&from == &m_productData) {
        if (!ownHandle) return;
        // Source and target are the same object, so the data goes through a temporary copy before
        // it is taken back with a handle of its own.
        ProductData copy;
        copy.CopyFromAnother(m_productData, false, false);
        m_productData.CopyFromAnother(copy, true, CreateGreatestAccessHandleIfPossible(copy));
        return;
    }
    m_productData.CopyFromAnother(from, ownHandle, CreateGreatestAccessHandleIfPossible(from));
}

void ThreadedBidi::Initialize(_TerminationMode terminationMode, const CZString& port, const ProductData* productData) {
    // While a download handle is published, a second call changes nothing.
    if (HasDownloadThread()) return;
    if (productData != nullptr) CopyProductData(*productData, false);

    m_portName = port;
    m_eTerminationMode = terminationMode;
    m_hPrinter = m_productData.GetAssociatedPrinterHandle();
    // An unknown mode gets the policies of TERMINATION_MODE_2, which keeps the table index within
    // 0 to 5.
    const int mode = (terminationMode >= 0 && terminationMode <= 5) ? terminationMode : TERMINATION_MODE_2;
    m_cachePolicy = kPolicies[mode].cache;
    m_downloadPolicy = kPolicies[mode].download;
    m_refreshPolicy = kPolicies[mode].refresh;
    // As nobody waits for the data, the refresh thread must not wait for it to be taken; policy 1
    // ends it after one download.
    if (m_eDataModelMode == DATA_MODEL_NEVER_WAITED_FOR) m_refreshPolicy = 1;

    if (!ProceedWithBidi()) {
        // UpdateDataModel sees this flag and applies neither fresh nor cached data, but still
        // signals ready.
        m_bProceed = false;
        return;
    }

    if (!port.IsEmpty()) {
        m_cacheKey = ZelorUtilities::ConvertPortNameToRegistryKey(port);
    } else if (AllowEmptyPortCaseToExecute()) {
        m_cacheKey = CZString(u"PrinterPorts\\NO_PORT");
    } else {
        // The cache key stays empty, which likewise keeps UpdateDataModel from applying anything.
        return;
    }

    // The retrieval stands first in the condition because it also unpacks the cached data, which
    // policy 1 needs even though it stays stale.
    if (RetrieveCachedBidiData() && m_cachePolicy != 1) {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        // File times count units of 100 nanoseconds, so a difference of 36,000,000,000 is 3600
        // seconds. With a maximum age of 3600 that is already stale, as the comparison is strict.
        const LONGLONG ageSeconds = (FileTimeValue(now) - FileTimeValue(m_cacheTime)) / 10000000LL;
        if (m_maximumCacheAgeSeconds == -1 || ageSeconds < m_maximumCacheAgeSeconds) m_bStale = false;
    }

    if (m_downloadPolicy == 0) return;

    const bool synchronous = (m_bStale && m_eDataModelMode == DATA_MODEL_NEVER_WAITED_FOR) ||
                             (m_cachePolicy == 0 && m_eDataModelMode != DATA_MODEL_NEVER_WAITS);
    if (synchronous) {
        // The download gets product data with its own printer handle, and m_hPrinter must be read
        // again because the copy may have changed it.
        CopyProductData(m_productData, true);
        m_hPrinter = m_productData.GetAssociatedPrinterHandle();
        HANDLE thread = RunDownloadThread();
        PublishDownloadThread(thread);
        // The ended thread's handle remains published, so UpdateDataModel finds a finished
        // download and applies its result.
        if (thread != nullptr) WaitForSingleObject(thread, INFINITE);
        CacheBidiData();
    } else if ((m_bStale && m_downloadPolicy == 1) || m_downloadPolicy == 2) {
        CopyProductData(m_productData, true);
        m_hPrinter = m_productData.GetAssociatedPrinterHandle();
        // The refresh thread's first download is published before Initialize
        // returns, so UpdateDataModel finds it running.
        HANDLE first = RunDownloadThread();
        if (first == nullptr) return;
        PublishDownloadThread(first);
        m_hRefreshThread = CreateThread(nullptr, 0, &ThreadedBidi::RefreshThreadMain, this, 0, nullptr);
        // Without a refresh thread nobody would collect the download, so it is awaited and closed
        // here. UpdateDataModel then finds no handle and asks for the fresh data first.
        if (m_hRefreshThread == nullptr) {
            WaitForDownloadThread();
            CloseDownloadThread();
        }
    }
}

void ThreadedBidi::InitializeWithDataModel(_TerminationMode terminationMode, const CZString& port,
                                           const ProductData* productData, FeatureServices* featureServices,
                                           ICapabilitiesIntegrator* integrator) {
    Initialize(terminationMode, port, productData);
    UpdateDataModel(featureServices, integrator);
}

void ThreadedBidi::InitializeWithCapabilities(_TerminationMode terminationMode, const CZString& port,
                                              const ProductData* productData, ICapabilitiesIntegrator* integrator) {
    // Set before Initialize, whose call of ProceedWithBidi may need the integrator, as it does in
    // QuentaVCDs.
    m_pCapabilitiesIntegrator = integrator;
    Initialize(terminationMode, port, productData);
}

void ThreadedBidi::SetRefreshRate(int milliseconds) {
    // The refresh thread reads the interval while it runs. A negative value becomes 0, which means
    // no pause between downloads.
    InterlockedExchange(&m_refreshIntervalMilliseconds, milliseconds < 0 ? 0 : milliseconds);
}

// ---- Download handles ---------------------------------------------------------------------------------

void ThreadedBidi::PublishDownloadThread(HANDLE thread) {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_hDownloadThread = thread;
}

void ThreadedBidi::CloseDownloadThread() {
    ZLR_OWN_RESOURCE(m_resultLock);
    // Closing and clearing happen under one lock, so DuplicateDownloadThread cannot copy a handle
    // that is already closed.
    if (m_hDownloadThread != nullptr) CloseHandle(m_hDownloadThread);
    m_hDownloadThread = nullptr;
}

HANDLE ThreadedBidi::DuplicateDownloadThread() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    if (m_hDownloadThread == nullptr) return nullptr;
    HANDLE copy = nullptr;
    // A waiter gets a handle of its own, which stays valid when the refresh thread closes the
    // published one. The caller must close it.
    if (!DuplicateHandle(GetCurrentProcess(), m_hDownloadThread, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

bool ThreadedBidi::WaitForDownloadThread() const {
    HANDLE copy = DuplicateDownloadThread();
    // False means that there was nothing to wait for, not that a download failed.
    if (copy == nullptr) return false;
    WaitForSingleObject(copy, INFINITE);
    CloseHandle(copy);
    return true;
}

bool ThreadedBidi::HasDownloadThread() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_hDownloadThread != nullptr;
}

bool ThreadedBidi::IsRefreshThreadRunning() const { return IsStillActive(m_hRefreshThread); }

void ThreadedBidi::SetHoldingUntakenData(bool holding) {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_bHoldingUntakenData = holding;
}

bool ThreadedBidi::IsHoldingUntakenData() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bHoldingUntakenData;
}

HANDLE ThreadedBidi::StartThread(LPTHREAD_START_ROUTINE routine) {
    return CreateThread(nullptr, 0, routine, this, 0, nullptr);
}

bool ThreadedBidi::IsStopSet() const { return IsSet(m_hStopEvent); }

bool ThreadedBidi::WaitForOrStop(HANDLE handle, DWORD milliseconds) const {
    const HANDLE handles[2] = {m_hStopEvent, handle};
    // The stop event comes first in the array, and the wait reports the lowest signalled index, so
    // stop wins when both are set. A timeout or a failed wait also gives false.
    return WaitForMultipleObjects(2, handles, FALSE, milliseconds) == WAIT_OBJECT_0 + 1;
}

// ---- Refresh thread -------------------------------------------------------------------------------------

DWORD ThreadedBidi::RefreshThreadMain(LPVOID parameter) {
    static_cast<ThreadedBidi*>(parameter)->RunRefreshThread();
    return 0;
}

void ThreadedBidi::RunRefreshThread() {
    for (bool first = true;; first = false) {
        HANDLE download = nullptr;
        if (first) {
            ZLR_OWN_RESOURCE(m_resultLock);
            // Initialize published this handle before it created the thread. It can be used
            // outside the lock, since ShutDownThreads waits for this thread before it takes the
            // handle away.
            download = m_hDownloadThread;
        } else {
            download = RunDownloadThread();
            if (download == nullptr) return;
            PublishDownloadThread(download);
        }

        // If the download were collected earlier, UpdateDataModel would find no handle and miss
        // that a download had been running. Returning on stop leaves the handle for
        // ShutDownThreads to close.
        if (m_eDataModelMode != DATA_MODEL_NEVER_WAITED_FOR && !WaitForOrStop(m_hDataModelReadyEvent, INFINITE)) return;
        if (!WaitForOrStop(download, INFINITE)) return;
        CloseDownloadThread();

        if (m_refreshPolicy == 1 || m_refreshPolicy == 3) {
            CacheBidiData();
            return;
        }

        // Already set when UpdateDataModel itself waited for the download; nothing needs to be
        // posted then.
        if (!IsSet(m_hDataTakenEvent)) {
            // While the data waits here, UpdateImmediately takes it itself:
            // its thread pumps no messages meanwhile, so a post would never
            // be delivered.
            SetHoldingUntakenData(true);
            if (!IsSet(m_hUpdateNowEvent)) {
                // Every 500 ms until the data-model thread has taken the data.
                while (m_pFeatureServices != nullptr) {
                    // The post moves the work to the thread that owns the hidden window; the event
                    // id travels in lParam.
                    PostMessageW(GetMessageWindow(), WM_APP, 0, static_cast<LPARAM>(m_eEventId));
                    const HANDLE handles[2] = {m_hStopEvent, m_hDataTakenEvent};
                    // A timeout posts again, while a stop or the taking of the data ends the loop.
                    if (WaitForMultipleObjects(2, handles, FALSE, kPostIntervalMilliseconds) != WAIT_TIMEOUT) break;
                }
            } else {
                const HANDLE handles[2] = {m_hStopEvent, m_hDataTakenEvent};
                WaitForMultipleObjects(2, handles, FALSE, INFINITE);
            }
            SetHoldingUntakenData(false);
        }

        if (!IsStopSet()) {
            CacheBidiData();
            // The event stays set until it is cleared, and the next download must wait for its own
            // data to be taken.
            ResetEvent(m_hDataTakenEvent);
        }

        const DWORD interval = static_cast<DWORD>(m_refreshIntervalMilliseconds);
        const HANDLE handles[2] = {m_hStopEvent, m_hUpdateNowEvent};
        // Stop ends the thread; a request for an immediate update cuts the interval short and,
        // under policy 2, starts the next download.
        if (WaitForMultipleObjects(2, handles, FALSE, interval) == WAIT_OBJECT_0) return;
        if (m_refreshPolicy != 2) return;
    }
}

// ---- Data model ----------------------------------------------------------------------------------------------

void ThreadedBidi::UpdateDataModel(FeatureServices* featureServices, ICapabilitiesIntegrator* integrator) {
    // The observers are registered once for each attachment; ProcessNotification detaches the
    // services on shutdown, and a later call may then register again.
    if (m_pFeatureServices == nullptr && featureServices != nullptr) {
        m_pFeatureServices = featureServices;
        m_pCapabilitiesIntegrator = integrator;
        featureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_SHUT_DOWN_THREADS), kObserverPriority);
        featureServices->RegisterObserver(*this, EventId(m_eEventId), kObserverPriority);
    }

    HANDLE download = DuplicateDownloadThread();
    if (download == nullptr) {
        if (!m_cacheKey.IsEmpty() && m_bProceed) {
            // With no download to wait for, a result collected earlier is preferred to the cached
            // one.
            if (!UpdateDataModelWithBidiInfo()) UpdateDataModelWithCachedBidiInfo();
        }
        SetEvent(m_hDataModelReadyEvent);
        return;
    }

    if (IsStillActive(download)) {
        // Here the cached data may not be used yet: either the policy demands the download or the
        // cache is too old.
        if ((m_bStale && m_cachePolicy == 2) || m_cachePolicy == 0) {
            if (m_eDataModelMode == DATA_MODEL_NEVER_WAITS) {
                // Nothing is applied now; the data arrives later through the refresh thread's
                // post.
                SetEvent(m_hDataModelReadyEvent);
            } else {
                // The refresh thread waits for data-model-ready before it
                // collects the download, so the duplicate stays the one to wait on.
                if (WaitForSingleObject(download, GetDownloadWaitMilliseconds()) == WAIT_OBJECT_0) {
                    UpdateDataModelWithBidiInfo();
                    // Taken must be set before ready. The refresh thread wakes on ready and looks
                    // at taken next; in the other order it could post data that has already been
                    // applied.
                    SetEvent(m_hDataTakenEvent);
                } else {
                    // The device does not answer in time: the data model goes
                    // on with the cache; the refresh thread posts the
                    // download's data when it ends.
                    UpdateDataModelWithCachedBidiInfo();
                    ReportDownloadNotAwaited();
                }
                SetEvent(m_hDataModelReadyEvent);
            }
        } else {
            UpdateDataModelWithCachedBidiInfo();
            if (m_refreshPolicy == 1) SetEvent(m_hDataTakenEvent);
            SetEvent(m_hDataModelReadyEvent);
        }
    } else {
        UpdateDataModelWithBidiInfo();
        SetEvent(m_hDataTakenEvent);
        SetEvent(m_hDataModelReadyEvent);
    }
    CloseHandle(download);
}

void ThreadedBidi::ReportDownloadNotAwaited() {
    if (m_pFeatureServices == nullptr) return;
    // The pointer argument carries the source's event number, not an address, so a receiver must
    // convert it back and not follow it.
    m_pFeatureServices->ProcessEvent(
        EventNotification(EventId(DataModelIds::EVENT_BIDI_ATTEMPTS_FAILED),
                          reinterpret_cast<void*>(static_cast<INT_PTR>(m_eEventId))));
}

void ThreadedBidi::ProcessNotification(const INotification& notification, unsigned priority) {
    if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        NotificationBundleIterator it(const_cast<NotificationBundle&>(*bundle));
        while (it.MoreNotifications()) ProcessNotification(it.GetNext(), priority);
        return;
    }
    const EventNotification* event = dynamic_cast<const EventNotification*>(&notification);
    if (event == nullptr) return;
    const DataModelIds::EventEnum id = event->GetEventId().GetEventEnum();
    if (id == DataModelIds::EVENT_SHUT_DOWN_THREADS) {
        // Returns only when both threads have ended, so they no longer use the services pointer
        // cleared below.
        ShutDownThreads();
        // The data model is closing: a post still queued for the hidden
        // window finds the source detached and reaches nothing. A later
        // UpdateDataModel attaches it again.
        m_pFeatureServices = nullptr;
    } else if (id == m_eEventId) {
        UpdateDataModelWithBidiInfo();
        // This ends the posting loop of the refresh thread.
        SetEvent(m_hDataTakenEvent);
    }
}

LRESULT ThreadedBidi::MessageOnlyWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        if (m_pFeatureServices != nullptr) {
            const EventNotification notification(EventId(static_cast<DataModelIds::EventEnum>(lParam)));
            m_pFeatureServices->ProcessEvent(notification);
        }
        // The message counts as handled even when the source is detached.
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ThreadedBidi::UpdateImmediately() {
    if (!IsStillActive(m_hRefreshThread)) return;
    MouseCursor cursor(IDC_WAIT, nullptr);
    // The event wakes the refresh thread from its interval and also keeps it from posting while
    // this thread waits.
    SetEvent(m_hUpdateNowEvent);
    // The pause gives the refresh thread time to start and publish its next download.
    Sleep(kUpdateNowPauseMilliseconds);
    // The refresh thread's running download, or the data it holds untaken.
    bool ready = false;
    for (;;) {
        // The first test blocks until a published download ends; the second covers a download
        // already collected whose data is still held.
        if (WaitForDownloadThread() || IsHoldingUntakenData()) {
            ready = true;
            break;
        }
        if (IsStopSet() || !IsStillActive(m_hRefreshThread)) break;
        Sleep(kStopPollMilliseconds);
    }
    if (ready && !IsStopSet()) {
        UpdateDataModelWithBidiInfo();
        // Cleared before taken is set. Otherwise the released refresh thread would reach its
        // interval wait, find the request still set and download again at once.
        ResetEvent(m_hUpdateNowEvent);
        SetEvent(m_hDataTakenEvent);
    } else {
        ResetEvent(m_hUpdateNowEvent);
    }
}

// ---- Threads ---------------------------------------------------------------------------------------------------

void ThreadedBidi::WaitForThreadEnd(HANDLE& thread) {
    if (thread == nullptr) return;
    while (IsStillActive(thread)) Sleep(kStopPollMilliseconds);
    CloseHandle(thread);
    thread = nullptr;
}

void ThreadedBidi::ShutDownThreads() {
    SignalStopEvent();
    // The refresh thread goes first because it starts and publishes downloads; after its end the
    // published handle no longer changes.
    WaitForThreadEnd(m_hRefreshThread);
    HANDLE download = nullptr;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        download = m_hDownloadThread;
        // The handle is moved out under the lock but awaited outside it, because a download may
        // need the same lock to store its result, as in QuentaVCDs, and would otherwise never end.
        m_hDownloadThread = nullptr;
    }
    WaitForThreadEnd(download);
    for (HANDLE event : {m_hStopEvent, m_hDataTakenEvent, m_hDataModelReadyEvent, m_hUpdateNowEvent}) {
        // A stop event left set would end the threads of a later Initialize at once.
        if (event != nullptr) ResetEvent(event);
    }
}

void ThreadedBidi::SignalStopEvent() {
    if (m_hStopEvent != nullptr) SetEvent(m_hStopEvent);
}

// ---- Cache --------------------------------------------------------------------------------------------------------

void ThreadedBidi::CacheBidiData() {
    // A failed download must not replace cached data from an earlier success.
    if (IsNoPrinter(m_hPrinter) || !m_bSuccess) return;
    ByteBuffer blob;
    if (!ProvideCacheDataBytes(blob)) return;
    try {
        DataCache cache(m_hPrinter, m_cacheKey, m_ulCrcSeed, true);
        cache.SetCachedValue(m_cacheValueName.c_str(), blob, false);
    } catch (const ExceptionDataCacheFailure&) {
        // Not cached: the next dialog downloads again.
    } catch (const ExceptionRegistryRequest&) {
    }
}

bool ThreadedBidi::RetrieveCachedBidiData() {
    if (IsNoPrinter(m_hPrinter)) return false;
    try {
        const HKEY hive = ZelorUtilities::GetRegistryHiveByContext();
        DataCache cache(m_hPrinter, hive, m_cacheKey, m_ulCrcSeed, true);
        if (!cache.DoesCacheExist(m_cacheValueName.c_str())) {
            // Only the current user's hive falls back to the machine-wide one; any other hive is
            // final.
            if (hive != HKEY_CURRENT_USER) return false;
            cache.SetHKEY(HKEY_LOCAL_MACHINE);
            if (!cache.DoesCacheExist(m_cacheValueName.c_str())) return false;
        }
        ByteBuffer blob;
        // The time read here is what Initialize compares with the maximum age.
        cache.GetCachedBytesValue(m_cacheValueName.c_str(), blob, &m_cacheTime);
        if (blob.empty()) return false;
        return UnpackCachedDataBytes(blob);
    } catch (const ExceptionRegistryRequest&) {
        // A registry failure counts as having no cache, so the data stays stale and the policies
        // decide on a download.
        return false;
    } catch (const ExceptionDataCacheFailure&) {
        return false;
    }
}

// ---- Policy hooks ------------------------------------------------------------------------------------------------

void ThreadedBidi::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

// An override that returns true lets a source run without a port and caches its data under the
// NO_PORT key.
bool ThreadedBidi::AllowEmptyPortCaseToExecute() { return false; }

bool ThreadedBidi::ProceedWithBidi() { return true; }

// By default the product data is copied without asking for a handle of greater access.
bool ThreadedBidi::CreateGreatestAccessHandleIfPossible(const ProductData&) { return false; }

bool ThreadedBidi::GetBidiSuccessStatus() { return m_bSuccess; }
