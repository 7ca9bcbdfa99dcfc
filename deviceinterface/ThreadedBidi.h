#pragma once
// ThreadedBidi: the base of every device-data source. The device is asked on
// worker threads (a refresh thread and one download thread at a time, both
// running as the creating user); the last good answer is kept per queue and
// port in the registry cache; fresh data reaches the data model only on the
// creating thread, through WM_APP posted to the hidden window "bidiMOW"
// every 500 ms until that thread has taken it. One stop event ends every
// thread; ShutDownThreads waits for both.
//
// A concrete source starts its download thread (RunDownloadThread), applies
// fresh and cached data, and packs and unpacks its cache blob; its
// destructor calls ShutDownThreads first. Each download's thread handle is
// published under the result lock; whoever waits for a download waits on a
// duplicate of its own, so the refresh thread may close or replace the
// handle meanwhile.
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "environment/ProductData.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/utilitiesdll/ui/MessageOnlyWindow.h"
#include "utilities/utilitiesdll/threads/ThreadTokenManager.h"
#include "platform/system/WinTime.h"
#include "platform/system/WinTypes.h"

class DataModelObserverInterfaces;
class FeatureServices;
class ICapabilitiesIntegrator;

class KQCORE_API ThreadedBidi : public IObserver, public MessageOnlyWindow {
public:
    // Selects the cache, download and refresh policies (see Initialize).
    enum _TerminationMode : int {
        TERMINATION_MODE_0 = 0,  // download now or in the background, no cache wait
        TERMINATION_MODE_1 = 1,  // cache only
        TERMINATION_MODE_2 = 2,  // download when the cache is stale
        TERMINATION_MODE_3 = 3,  // fresh cache first, then one download
        TERMINATION_MODE_4 = 4,  // as 3, the refresh thread ends after caching
        TERMINATION_MODE_5 = 5,  // cache without age check, repeating downloads
    };
    enum _DataModelMode : int {
        DATA_MODEL_NEVER_WAITED_FOR = 0,  // the source never waits for a data model
        DATA_MODEL_WAITS = 1,             // the data model waits for fresh data
        DATA_MODEL_NEVER_WAITS = 2,       // fresh data arrives later by window message
    };

    // The wait between two posts of fresh data, and the stop poll.
    static constexpr DWORD kPostIntervalMilliseconds = 500;
    static constexpr DWORD kStopPollMilliseconds = 20;
    // UpdateImmediately's pause for the refresh thread to start its download.
    static constexpr DWORD kUpdateNowPauseMilliseconds = 100;
    static constexpr unsigned kObserverPriority = 26022;
    // The longest the data-model thread waits in UpdateDataModel for a
    // download it must wait for (data-model mode 1, stale or uncached): a
    // device page's request and its fallback attempt, each with the 5000 ms
    // budget of the job-list pages' requests. A download
    // still running then is reported (EVENT_BIDI_ATTEMPTS_FAILED with the
    // source's event as parameter), the cached data is applied, and the
    // fresh data follows by window message when the download ends.
    static constexpr DWORD kDownloadWaitMilliseconds = 2 * 5000;

    ThreadedBidi(DataModelIds::EventEnum event, _DataModelMode dataModelMode, const CZString& cacheValueName,
                 ULONG crcSeed, int maximumCacheAgeSeconds);
    ThreadedBidi(const ThreadedBidi&) = delete;
    ThreadedBidi& operator=(const ThreadedBidi&) = delete;
    // Closes the events and destroys the window; the threads must have been
    // stopped by the concrete destructor.
    ~ThreadedBidi() override;

    // IObserver: the own event applies fresh data; EVENT_SHUT_DOWN_THREADS stops the threads.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    virtual void Initialize(_TerminationMode terminationMode, const CZString& port, const ProductData* productData);
    virtual void InitializeWithDataModel(_TerminationMode terminationMode, const CZString& port,
                                         const ProductData* productData, FeatureServices* featureServices,
                                         ICapabilitiesIntegrator* integrator);
    virtual void InitializeWithCapabilities(_TerminationMode terminationMode, const CZString& port,
                                            const ProductData* productData, ICapabilitiesIntegrator* integrator);
    // Forces a refresh while the refresh thread runs: applies the download
    // it holds untaken, else waits for its running or next download and
    // applies that.
    virtual void UpdateImmediately();
    // Attaches the source to a data model and applies fresh or cached data.
    virtual void UpdateDataModel(FeatureServices* featureServices, ICapabilitiesIntegrator* integrator);
    virtual void CacheBidiData();
    virtual bool RetrieveCachedBidiData();
    virtual void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces);
    virtual bool AllowEmptyPortCaseToExecute();
    virtual bool ProceedWithBidi();
    virtual bool CreateGreatestAccessHandleIfPossible(const ProductData& productData);
    virtual bool GetBidiSuccessStatus();
    virtual void SignalStopEvent();
    // The wait of UpdateDataModel for a download (kDownloadWaitMilliseconds).
    virtual DWORD GetDownloadWaitMilliseconds() const { return kDownloadWaitMilliseconds; }

    LRESULT MessageOnlyWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The wait between two downloads of a repeating source; takes effect at the next wait.
    void SetRefreshRate(int milliseconds);

    // State, for the device interface and tests.
    bool IsStale() const { return m_bStale; }
    bool ShouldProceed() const { return m_bProceed; }
    const CZString& GetCacheKey() const { return m_cacheKey; }
    const CZString& GetCacheValueName() const { return m_cacheValueName; }
    int GetCachePolicy() const { return m_cachePolicy; }
    int GetDownloadPolicy() const { return m_downloadPolicy; }
    int GetRefreshPolicy() const { return m_refreshPolicy; }
    bool IsAttached() const { return m_pFeatureServices != nullptr; }
    // Whether a refresh thread is running now.
    bool IsRefreshThreadRunning() const;
    // Whether a download handle is published (running or not yet collected).
    bool HasDownloadThread() const;

protected:
    virtual HANDLE RunDownloadThread() = 0;
    virtual bool UpdateDataModelWithBidiInfo() = 0;
    virtual bool UpdateDataModelWithCachedBidiInfo() = 0;
    virtual bool ProvideCacheDataBytes(ByteBuffer& bytes) = 0;
    virtual bool UnpackCachedDataBytes(const ByteBuffer& bytes) = 0;

    // Sets stop, waits for the refresh thread and then the download thread to
    // end, closes their handles and resets all four events.
    void ShutDownThreads();

    // Helpers of the concrete sources.
    HANDLE StartThread(LPTHREAD_START_ROUTINE routine);
    bool IsStopSet() const;
    void SetSuccess(bool success) { m_bSuccess = success; }
    // For sources that never wait for a first download when they attach.
    void ClearStale() { m_bStale = false; }
    const CZString& GetPortName() const { return m_portName; }
    ProductData& GetProductData() { return m_productData; }
    FeatureServices* GetFeatureServices() const { return m_pFeatureServices; }
    ICapabilitiesIntegrator* GetCapabilitiesIntegrator() const { return m_pCapabilitiesIntegrator; }
    void SetCapabilitiesIntegrator(ICapabilitiesIntegrator* integrator) { m_pCapabilitiesIntegrator = integrator; }
    HANDLE GetStopEvent() const { return m_hStopEvent; }
    _TerminationMode GetTerminationMode() const { return m_eTerminationMode; }
    _DataModelMode GetDataModelMode() const { return m_eDataModelMode; }
    DataModelIds::EventEnum GetEventId() const { return m_eEventId; }
    ThreadTokenManager& GetThreadToken() { return m_threadToken; }

    volatile CriticalResource m_resultLock;

private:
    static DWORD RefreshThreadMain(LPVOID parameter);
    void RunRefreshThread();
    // Publishing and collecting the download's handle, under the result lock.
    void PublishDownloadThread(HANDLE thread);
    void CloseDownloadThread();
    void SetHoldingUntakenData(bool holding);
    bool IsHoldingUntakenData() const;
    // A duplicate of the published download handle, owned by the caller; null when none.
    HANDLE DuplicateDownloadThread() const;
    // Waits on the duplicate; false when there was no download to wait for.
    bool WaitForDownloadThread() const;
    void CopyProductData(const ProductData& from, bool ownHandle);
    // EVENT_BIDI_ATTEMPTS_FAILED, its parameter the source's event, to the
    // attached data model.
    void ReportDownloadNotAwaited();
    // Waits for handle or stop (and other, when given); true when handle came first.
    bool WaitForOrStop(HANDLE handle, DWORD milliseconds) const;
    static void WaitForThreadEnd(HANDLE& thread);

    HANDLE m_hDownloadThread;
    HANDLE m_hRefreshThread;
    CZString m_portName;
    CZString m_cacheValueName;
    CZString m_cacheKey;
    ULONG m_ulCrcSeed;
    ProductData m_productData;
    ICapabilitiesIntegrator* m_pCapabilitiesIntegrator;
    FeatureServices* m_pFeatureServices;
    HANDLE m_hStopEvent;
    HANDLE m_hDataTakenEvent;
    HANDLE m_hDataModelReadyEvent;
    HANDLE m_hUpdateNowEvent;
    _TerminationMode m_eTerminationMode;
    _DataModelMode m_eDataModelMode;
    int m_refreshPolicy;
    int m_downloadPolicy;
    int m_cachePolicy;
    DataModelIds::EventEnum m_eEventId;
    volatile LONG m_refreshIntervalMilliseconds;
    HANDLE m_hPrinter;
    FILETIME m_cacheTime;
    bool m_bStale;
    int m_maximumCacheAgeSeconds;
    bool m_bProceed;
    volatile bool m_bSuccess;
    ThreadTokenManager m_threadToken;
    // Set (under the result lock) while the refresh thread holds a download
    // the data-model thread has not taken, posting or waiting for
    // UpdateImmediately.
    bool m_bHoldingUntakenData;
};
