#include "deviceinterface/ThreadedWsd.h"
#include <climits>
#include <ctime>
#include "deviceinterface/CacheBlob.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/DownloadThreadScope.h"

ThreadedWsd::ThreadedWsd(const CZString& printerAddress, const ProductData& productData)
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_WSD_DATA, DATA_MODEL_NEVER_WAITED_FOR, CZString(u"ZThreadedWsd"), 1, 10),
      m_address(printerAddress),
      m_constructorProductData(productData),
      m_bAnswerValid(false),
      m_clockOffset(0),
      m_cachedClockOffset(0),
      m_bCounterPresent(false),
      m_deviceChangeCounter(-1),
      m_cachedChangeCounter(-1),
      m_bRestrictionsInitialized(false) {}

ThreadedWsd::~ThreadedWsd() { ShutDownThreads(); }

bool ThreadedWsd::ProceedWithBidi() { return ContextBasedRestrictions::IsSupportedBy(GetProductData()); }

bool ThreadedWsd::ComputeClockOffset(long long printerSeconds, long long nowSeconds, int& offsetSeconds) {
    // Both are times of day in seconds: far from the limits of 64 bits.
    const long long offset = printerSeconds - nowSeconds;
    if (offset < INT_MIN || offset > INT_MAX) return false;
    offsetSeconds = static_cast<int>(offset);
    return true;
}

ThreadedBidi::_TerminationMode ThreadedWsd::ChooseRestrictionsMode(bool answerValid, bool counterPresent,
                                                                   int deviceCounter, int cachedCounter) {
    if (answerValid && counterPresent) return deviceCounter != cachedCounter ? TERMINATION_MODE_0 : TERMINATION_MODE_1;
    return TERMINATION_MODE_2;
}

HANDLE ThreadedWsd::RunDownloadThread() { return StartThread(&ThreadedWsd::DownloadThread); }

DWORD ThreadedWsd::DownloadThread(LPVOID parameter) {
    ThreadedWsd& self = *static_cast<ThreadedWsd*>(parameter);
    return RunDownloadScope(self.GetThreadToken(), ECIE_THREAD_WSD_REQUEST, u"WsdRequestThreadMethod", [&] {
        if (self.GetPortName().IsEmpty()) return;
        const bool answered = self.ExecuteWsdRequest(self.GetPortName());
        self.InitializeContextBasedRestrictions(self.GetPortName());
        self.SetSuccess(answered);
    });
}

bool ThreadedWsd::ExecuteWsdRequest(const CZString& printerAddress) {
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_bAnswerValid = false;
    }
    ComsDelayLoad::PrinterStatusAnswer answer;
    if (!ComsDelayLoad::GetPrinterStatus(printerAddress, answer)) return false;
    int offset = 0;
    if (!ComputeClockOffset(answer.printerCurrentTime, static_cast<long long>(std::time(nullptr)), offset))
        return false;
    ZLR_OWN_RESOURCE(m_resultLock);
    m_clockOffset = offset;
    m_bCounterPresent = answer.changeCounterPresent;
    if (m_bCounterPresent) m_deviceChangeCounter = answer.changeCounter;
    m_bAnswerValid = true;
    return true;
}

void ThreadedWsd::InitializeContextBasedRestrictions(const CZString& printerAddress) {
    _TerminationMode mode;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        mode = ChooseRestrictionsMode(m_bAnswerValid, m_bCounterPresent, m_deviceChangeCounter, m_cachedChangeCounter);
        if (IsStopSet()) return;
        m_bRestrictionsInitialized = true;
    }
    m_restrictions.Initialize(mode, printerAddress, &GetProductData());
}

bool ThreadedWsd::GetCBRs(ByteBuffer& bytes, int& offsetSeconds) {
    bool initialize;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        offsetSeconds = m_bAnswerValid ? m_clockOffset : m_cachedClockOffset;
        initialize = !m_bRestrictionsInitialized;
        m_bRestrictionsInitialized = true;
    }
    if (initialize) m_restrictions.Initialize(TERMINATION_MODE_1, m_address, &m_constructorProductData);
    return m_restrictions.GetCBRs(bytes);
}

bool ThreadedWsd::IsAnswerValid() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bAnswerValid;
}

bool ThreadedWsd::AreRestrictionsInitialized() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bRestrictionsInitialized;
}

int ThreadedWsd::GetClockOffset() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_clockOffset;
}

int ThreadedWsd::GetCachedChangeCounter() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_cachedChangeCounter;
}

bool ThreadedWsd::ProvideCacheDataBytes(ByteBuffer& bytes) {
    ZLR_OWN_RESOURCE(m_resultLock);
    if (!m_bAnswerValid) return false;
    bytes.clear();
    CacheBlobWriter writer(bytes);
    writer.PutInt(m_clockOffset);
    const bool fromDevice = m_bCounterPresent && m_restrictions.AreCbrsRetrievedFromDevice();
    writer.PutInt(fromDevice ? m_deviceChangeCounter : m_cachedChangeCounter);
    return true;
}

bool ThreadedWsd::UnpackCachedDataBytes(const ByteBuffer& bytes) {
    if (bytes.empty()) return false;
    CacheBlobReader reader(bytes);
    INT32 offset = 0;
    INT32 counter = 0;
    if (!reader.GetInt(offset) || !reader.GetInt(counter)) return false;
    ZLR_OWN_RESOURCE(m_resultLock);
    m_cachedClockOffset = offset;
    m_cachedChangeCounter = counter;
    return true;
}
