#pragma once
// ThreadedWsd: the printer's WS-Print status group, once per download. Keeps
// the difference between the printer's clock and the computer's and the
// printer's change counter of context-based restrictions, and starts the
// restrictions source it owns with a termination mode chosen from that
// counter (cache only when it is unchanged). The device interface reads
// the restrictions and the clock difference through GetCBRs.
//
// Cache blob ("ZThreadedWsd"), 8 bytes: the clock offset, then the change
// counter (the device's when it was present and the restrictions came from
// the device, otherwise the cached one), both signed 32-bit.
#include "deviceinterface/ContextBasedRestrictions.h"
#include "deviceinterface/ThreadedBidi.h"

class ThreadedWsd : public ThreadedBidi {
public:
    ThreadedWsd(const CZString& printerAddress, const ProductData& productData);
    ~ThreadedWsd() override;

    // The clock offset in offsetSeconds (the cached one without a valid
    // answer); starts the restrictions source in cache-only mode when it has
    // not run yet; what ContextBasedRestrictions::GetCBRs answers.
    bool GetCBRs(ByteBuffer& bytes, int& offsetSeconds);

    // The offset of a printer's clock against now, both in seconds UTC;
    // false when it does not fit 32 bits (such an answer counts as none).
    static bool ComputeClockOffset(long long printerSeconds, long long nowSeconds, int& offsetSeconds);
    // The termination mode for the restrictions source.
    static _TerminationMode ChooseRestrictionsMode(bool answerValid, bool counterPresent, int deviceCounter,
                                                   int cachedCounter);

    bool ProceedWithBidi() override;

    // For the device interface and tests.
    ContextBasedRestrictions& GetRestrictions() { return m_restrictions; }
    bool IsAnswerValid() const;
    bool AreRestrictionsInitialized() const;
    int GetClockOffset() const;
    int GetCachedChangeCounter() const;

protected:
    HANDLE RunDownloadThread() override;
    bool UpdateDataModelWithBidiInfo() override { return false; }
    bool UpdateDataModelWithCachedBidiInfo() override { return false; }
    bool ProvideCacheDataBytes(ByteBuffer& bytes) override;
    bool UnpackCachedDataBytes(const ByteBuffer& bytes) override;

private:
    static DWORD DownloadThread(LPVOID parameter);
    bool ExecuteWsdRequest(const CZString& printerAddress);
    void InitializeContextBasedRestrictions(const CZString& printerAddress);

    CZString m_address;
    const ProductData& m_constructorProductData;
    bool m_bAnswerValid;
    int m_clockOffset;
    int m_cachedClockOffset;
    bool m_bCounterPresent;
    int m_deviceChangeCounter;
    int m_cachedChangeCounter;
    bool m_bRestrictionsInitialized;
    ContextBasedRestrictions m_restrictions;
};
