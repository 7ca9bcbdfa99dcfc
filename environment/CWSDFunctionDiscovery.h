#pragma once
// CWSDFunctionDiscovery: the network address of a WSD device, found by its
// device id through function discovery. A COM object: it starts with one
// reference and deletes itself on its last Release.
#include "utilities/ground/CZString.h"
#include "platform/network/WinFunctionDiscovery.h"

class CWSDFunctionDiscovery : public IFunctionDiscoveryNotification {
public:
    CWSDFunctionDiscovery();
    CWSDFunctionDiscovery(const CWSDFunctionDiscovery&) = delete;
    CWSDFunctionDiscovery& operator=(const CWSDFunctionDiscovery&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT OnUpdate(QueryUpdateAction action, FDQUERYCONTEXT context, IFunctionInstance* instance) override;
    HRESULT OnError(FDQUERYCONTEXT context, HRESULT hr, const WCHAR* provider) override;
    HRESULT OnEvent(DWORD eventId, FDQUERYCONTEXT context, const WCHAR* provider) override;

    // The device's IP address, else the host of its first transport address.
    // A device id longer than kMaxDeviceIdLength characters is refused.
    bool GetAddressFromDeviceId(const CZString& deviceId, CZString& address);
    // The look-up on the discovery object already created.
    bool QueryDeviceAddress(const CZString& deviceId, CZString& address);
    // The host of a URL ("scheme://host[:port]/..."); empty when none.
    static CZString GetHostFromUrl(const CZString& url);

    static const int kMaxDeviceIdLength = 260;

protected:
    virtual ~CWSDFunctionDiscovery();

private:
    LONG m_references;
    IFunctionDiscovery* m_discovery;
    bool m_comInitialized;
};
