#pragma once
// ContextBasedRestrictions: the printer's context-based restrictions
// document for the logged-in user, fetched over HTTP and kept as the cache
// blob unchanged (a cached document never expires by age). Owned and
// started by the WS-Print status source (ThreadedWsd); an answer counts
// only when it names the restrictions feature, so an error page never
// replaces a good document.
#include "deviceinterface/ThreadedBidi.h"

class ContextBasedRestrictions : public ThreadedBidi {
public:
    static constexpr DWORD kHttpTimeoutMilliseconds = 3000;

    ContextBasedRestrictions();
    ~ContextBasedRestrictions() override;

    // Product value "CBR_SUPPORT" at least 0.9, or a Quenta controller of
    // platform version 3.7 or higher.
    static bool IsSupportedBy(const ProductData& product);
    // The user name as a URL query value: UTF-8, every byte but the
    // unreserved characters percent-encoded.
    static CZString EncodeQueryValue(const CZString& value);
    // The page path of the restrictions request for the product.
    static CZString BuildRequestPath(const ProductData& product, const CZString& userName);

    bool AreCbrsRetrievedFromDevice() const;
    // The downloaded document, else the cached one; true when not empty.
    bool GetCBRs(ByteBuffer& bytes);
    // One HTTP retrieval; true when it brought a restrictions document.
    bool LoadZCBRViaHTTP();

    bool ProceedWithBidi() override;

protected:
    HANDLE RunDownloadThread() override;
    bool UpdateDataModelWithBidiInfo() override { return false; }
    bool UpdateDataModelWithCachedBidiInfo() override { return false; }
    bool ProvideCacheDataBytes(ByteBuffer& bytes) override;
    bool UnpackCachedDataBytes(const ByteBuffer& bytes) override;

private:
    static DWORD DownloadThread(LPVOID parameter);
    void LoadCBRsFromDevice();

    bool m_bRetrievedFromDevice;
    ByteBuffer m_deviceDocument;
    ByteBuffer m_cachedDocument;
    // The keyword of feature 609, looked up on the creating thread.
    std::vector<char> m_restrictionsKeyword;
};
