#include "environment/CWSDFunctionDiscovery.h"

#include <vector>
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace {

const PROPERTYKEY kDeviceIdKey = {{0xA45C254E, 0xDF1C, 0x4EFD, {0x80, 0x20, 0x67, 0xD1, 0x46, 0xA8, 0x50, 0xE0}}, 24};
const GUID kDeviceSet = {0x656A3BB3, 0xECC0, 0x43FD, {0x84, 0x77, 0x4A, 0xE0, 0x40, 0x4A, 0x96, 0xCD}};
const DWORD kIpAddressId = 12297;
const DWORD kTransportId = 4099;

// A wide string, or the first of a vector of them.
bool TextOf(const PROPVARIANT& value, CZString& text) {
    if (value.vt == VT_LPWSTR && value.pwszVal != nullptr) {
        text = CZString(value.pwszVal);
        return true;
    }
    if (value.vt == (VT_VECTOR | VT_LPWSTR) && value.calpwstr.cElems > 0 && value.calpwstr.pElems[0] != nullptr) {
        text = CZString(value.calpwstr.pElems[0]);
        return true;
    }
    return false;
}

template <class Interface>
void ReleaseIf(Interface*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

CWSDFunctionDiscovery::CWSDFunctionDiscovery() : m_references(1), m_discovery(nullptr), m_comInitialized(false) {}

CWSDFunctionDiscovery::~CWSDFunctionDiscovery() {
    ReleaseIf(m_discovery);
    if (m_comInitialized) CoUninitialize();
}

HRESULT CWSDFunctionDiscovery::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IFunctionDiscoveryNotification && riid != IID_IUnknown) return E_NOINTERFACE;
    *ppvObject = static_cast<IFunctionDiscoveryNotification*>(this);
    AddRef();
    return S_OK;
}

ULONG CWSDFunctionDiscovery::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

ULONG CWSDFunctionDiscovery::Release() {
    LONG left = InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CWSDFunctionDiscovery::OnUpdate(QueryUpdateAction, FDQUERYCONTEXT, IFunctionInstance*) { return S_OK; }

HRESULT CWSDFunctionDiscovery::OnError(FDQUERYCONTEXT, HRESULT, const WCHAR*) { return S_OK; }

HRESULT CWSDFunctionDiscovery::OnEvent(DWORD, FDQUERYCONTEXT, const WCHAR*) { return S_OK; }

bool CWSDFunctionDiscovery::GetAddressFromDeviceId(const CZString& deviceId, CZString& address) {
    address.Empty();
    if (!m_comInitialized) m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (m_discovery == nullptr &&
        FAILED(CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IFunctionDiscovery,
                                reinterpret_cast<void**>(&m_discovery)))) {
        m_discovery = nullptr;
        return false;
    }
    return QueryDeviceAddress(deviceId, address);
}

bool CWSDFunctionDiscovery::QueryDeviceAddress(const CZString& deviceId, CZString& address) {
    address.Empty();
    // The identifier's buffer holds this many characters; a longer id would be cut.
    if (m_discovery == nullptr || deviceId.IsEmpty() || deviceId.GetLength() > kMaxDeviceIdLength) return false;
    IFunctionInstanceCollectionQuery* query = nullptr;
    IFunctionInstanceCollection* collection = nullptr;
    IFunctionInstance* instance = nullptr;
    IPropertyStore* store = nullptr;
    CZString transport;
    bool found = false;

    std::vector<WCHAR> identifier(kMaxDeviceIdLength + 1, 0);
    CZString upper = deviceId;
    upper.MakeUpper();
    std::copy(upper.c_str(), upper.c_str() + upper.GetLength(), identifier.begin());
    PROPVARIANT constraint;
    PropVariantInit(&constraint);
    constraint.vt = VT_LPWSTR;
    constraint.pwszVal = identifier.data();

    PROPVARIANT ipValue, transportValue;
    PropVariantInit(&ipValue);
    PropVariantInit(&transportValue);
    if (SUCCEEDED(m_discovery->CreateInstanceCollectionQuery(FCTN_CATEGORY_PNP, nullptr, TRUE, this, nullptr,
                                                             &query)) &&
        SUCCEEDED(query->AddPropertyConstraint(kDeviceIdKey, &constraint, QC_EQUALS)) &&
        SUCCEEDED(query->Execute(&collection)) && collection != nullptr &&
        SUCCEEDED(collection->Item(0, &instance)) && SUCCEEDED(instance->OpenPropertyStore(STGM_READ, &store))) {
        DWORD count = 0;
        if (FAILED(store->GetCount(&count))) count = 0;
        for (DWORD i = 0; i < count; ++i) {
            PROPERTYKEY key;
            if (FAILED(store->GetAt(i, &key))) break;
            if (key.fmtid != kDeviceSet || (key.pid != kIpAddressId && key.pid != kTransportId)) continue;
            PROPVARIANT& kept = key.pid == kIpAddressId ? ipValue : transportValue;
            PropVariantClear(&kept);
            if (FAILED(store->GetValue(key, &kept))) break;
        }
        CZString text;
        if (TextOf(ipValue, text)) {
            address = text;
            found = true;
        } else if (TextOf(transportValue, text)) {
            transport = text;
            found = true;
        }
    }
    PropVariantClear(&ipValue);
    PropVariantClear(&transportValue);
    ReleaseIf(store);
    ReleaseIf(instance);
    ReleaseIf(collection);
    ReleaseIf(query);

    if (!found) return false;
    if (address.IsEmpty()) {
        if (transport.IsEmpty()) return false;
        address = GetHostFromUrl(transport);
    }
    return !address.IsEmpty();
}

CZString CWSDFunctionDiscovery::GetHostFromUrl(const CZString& url) {
    int start = url.Find(u"//");
    if (start < 0) start = url.Find(u"\\\\");
    if (start < 0) return CZString();
    start += 2;
    int end = url.Find(u'/', start);
    if (end < 0) end = url.Find(u'\\', start);
    if (end < 0) return CZString();
    CZString host = url.Mid(start, end - start);
    int open = host.Find(u'[');
    int close = host.Find(u']');
    if (open >= 0 && close > open) return host.Mid(open + 1, close - open - 1);
    int colon = host.Find(u':');
    if (colon >= 0) return host.Left(colon);
    return host;
}
