// The hosted web-browser control and its OLE container objects.
#include "uicomponent/controls/WebControl.h"
#include "platform/process/WinThread.h"

namespace {

constexpr int kBusyPolls = 100;
constexpr DWORD kBusyPollMilliseconds = 100;

template <class Interface>
HRESULT Answer(Interface* object, void** out) {
    *out = object;
    object->AddRef();
    return S_OK;
}

}  // namespace

// ---- AdviseSink --------------------------------------------------------------------

HRESULT WebControl::AdviseSink::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) return Answer(this, object);
    return E_NOINTERFACE;
}

ULONG WebControl::AdviseSink::AddRef() { return ++m_references; }

// Lives inside its control: counted, never freed here.
ULONG WebControl::AdviseSink::Release() { return m_references > 0 ? --m_references : 0; }

HRESULT WebControl::AdviseSink::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT WebControl::AdviseSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT WebControl::AdviseSink::GetIDsOfNames(REFIID riid, LPOLESTR*, UINT, LCID lcid, DISPID*) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* info = nullptr;
    return GetTypeInfo(0, lcid, &info);
}

HRESULT WebControl::AdviseSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                       UINT*) {
    if (parameters == nullptr) return DISP_E_PARAMNOTOPTIONAL;
    if (id == DISPID_NAVIGATECOMPLETE2 || id == DISPID_DOCUMENTCOMPLETE) return S_OK;
    return DISP_E_MEMBERNOTFOUND;
}

// ---- CMyFrame, CMySite, CNullStorage ----------------------------------------------------

HRESULT WebControl::CMyFrame::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleWindow || riid == IID_IOleInPlaceUIWindow ||
        riid == IID_IOleInPlaceFrame)
        return Answer(this, object);
    return E_NOINTERFACE;
}

HRESULT WebControl::CMyFrame::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = m_parent;
    return S_OK;
}

HRESULT WebControl::CMySite::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) return Answer(static_cast<IOleClientSite*>(this), object);
    if (riid == IID_IOleInPlaceSite) return Answer(static_cast<IOleInPlaceSite*>(this), object);
    return E_NOINTERFACE;
}

HRESULT WebControl::CMySite::GetContainer(IOleContainer** container) {
    if (container != nullptr) *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT WebControl::CMySite::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = m_parent;
    return S_OK;
}

HRESULT WebControl::CMySite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                              LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (frame != nullptr) *frame = &m_frame;
    if (document != nullptr) *document = nullptr;
    RECT client{};
    GetClientRect(m_parent, &client);
    if (position != nullptr) *position = client;
    if (clip != nullptr) *clip = client;
    if (info != nullptr) {
        info->fMDIApp = FALSE;
        info->hwndFrame = m_parent;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT WebControl::CNullStorage::QueryInterface(REFIID, void** object) {
    if (object != nullptr) *object = nullptr;
    return E_NOTIMPL;
}

// ---- WebControl ------------------------------------------------------------------------

WebControl::WebControl() = default;

WebControl::~WebControl() { Release(); }

int WebControl::StartBrowser(HWND parent, RECT* rect) {
    m_site.setParent(parent);
    IOleClientSite* site = &m_site;
    IOleObject* object = nullptr;
    if (OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr, site, &m_storage,
                  reinterpret_cast<void**>(&object)) != S_OK ||
        object == nullptr)
        return -1;
    m_oleObject = object;
    m_oleObject->SetHostNames(u"Web Host", u"Web View");
    m_oleObject->DoVerb(OLEIVERB_SHOW, nullptr, site, -1, parent, rect);
    m_oleObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser));
    Sink(m_oleObject, &m_sink);
    ResizeWebControl(rect);
    if (m_browser != nullptr) m_browser->put_RegisterAsDropTarget(VARIANT_FALSE);
    return 0;
}

void WebControl::Navigate2Site(CZString url, bool wait) {
    if (m_oleObject == nullptr) return;
    IWebBrowser2* browser = nullptr;
    if (m_oleObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)) != S_OK) return;
    VARIANT address, flags, empty;
    VariantInit(&address);
    VariantInit(&flags);
    VariantInit(&empty);
    address.vt = VT_BSTR;
    address.bstrVal = SysAllocString(url.c_str());
    flags.vt = VT_UI4;
    flags.ulVal = navOpenInNewWindow | navNoHistory | navNoReadFromCache | navNoWriteToCache;
    browser->Navigate2(&address, &flags, &empty, &empty, &empty);
    VariantClear(&address);
    if (wait) {
        for (int poll = 0; poll < kBusyPolls; ++poll) {
            VARIANT_BOOL busy = VARIANT_FALSE;
            if (browser->get_Busy(&busy) != S_OK || busy == VARIANT_FALSE) break;
            Sleep(kBusyPollMilliseconds);
        }
    }
    browser->Release();
}

void WebControl::StopNavigation(CZString url) {
    if (m_browser != nullptr) m_browser->Stop();
    Navigate2Site(url, false);
}

void WebControl::Refresh() {
    if (m_browser != nullptr) m_browser->Refresh();
}

void WebControl::ResizeWebControl(RECT* rect) {
    if (m_oleObject == nullptr || rect == nullptr) return;
    IOleInPlaceObject* inPlace = nullptr;
    if (m_oleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)) != S_OK) return;
    inPlace->SetObjectRects(rect, rect);
    inPlace->Release();
}

HRESULT WebControl::QueryBrowserInterface(const GUID& iid, void** object) {
    if (m_browser == nullptr) return 0;
    return m_browser->QueryInterface(iid, object);
}

bool WebControl::IsOleObjectCreated() const { return m_oleObject != nullptr; }

void WebControl::Release() {
    if (m_browser != nullptr) {
        m_browser->Release();
        m_browser = nullptr;
    }
    if (m_oleObject != nullptr) {
        m_oleObject->Close(OLECLOSE_NOSAVE);
        m_oleObject->Release();
        m_oleObject = nullptr;
    }
}

void WebControl::Sink(IOleObject* object, IUnknown* sink) {
    IConnectionPointContainer* container = nullptr;
    if (object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)) != S_OK) return;
    IConnectionPoint* point = nullptr;
    if (container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point) == S_OK) {
        DWORD cookie = 0;
        point->Advise(sink, &cookie);
        point->Release();
    }
    container->Release();
}
