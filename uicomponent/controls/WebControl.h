#pragma once
// WebControl: the system's web browser (CLSID_WebBrowser) in a rectangle of
// the caller's window, with the minimal OLE container around it. UI thread
// only; the owner calls Release before its window goes away.
#include "platform/windows/WinOleEmbedding.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"

class KQGUI_API WebControl {
public:
    WebControl();
    ~WebControl();
    WebControl(const WebControl&) = delete;
    WebControl& operator=(const WebControl&) = delete;

    // 0 on success, -1 when the control cannot be created (it stays empty).
    int StartBrowser(HWND parent, RECT* rect);
    // Nothing without a control. With wait, get_Busy is polled up to 100
    // times, 100 ms apart.
    void Navigate2Site(CZString url, bool wait);
    void StopNavigation(CZString url);
    void Refresh();
    void ResizeWebControl(RECT* rect);
    // The browser's QueryInterface; 0 without a browser.
    HRESULT QueryBrowserInterface(const GUID& iid, void** object);
    bool IsOleObjectCreated() const;
    void Release();
    // Connects sink to the object's DWebBrowserEvents2 connection point.
    void Sink(IOleObject* object, IUnknown* sink);

    // The events' sink: accepts NavigateComplete2 and DocumentComplete and
    // changes nothing.
    class AdviseSink : public IDispatch {
    public:
        HRESULT QueryInterface(REFIID riid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetTypeInfoCount(UINT* count) override;
        HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
        HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
        HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                       EXCEPINFO* exception, UINT* argumentError) override;
        virtual ~AdviseSink() = default;

    private:
        ULONG m_references = 0;
    };

    class CMyFrame : public IOleInPlaceFrame {
    public:
        explicit CMyFrame(const HWND& parent) : m_parent(parent) {}
        HRESULT QueryInterface(REFIID riid, void** object) override;
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT GetWindow(HWND* window) override;
        HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
        HRESULT GetBorder(LPRECT) override { return E_NOTIMPL; }
        HRESULT RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
        HRESULT SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
        HRESULT SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
        HRESULT InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
        HRESULT SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
        HRESULT RemoveMenus(HMENU) override { return E_NOTIMPL; }
        HRESULT SetStatusText(LPCOLESTR) override { return S_OK; }
        HRESULT EnableModeless(BOOL) override { return S_OK; }
        HRESULT TranslateAccelerator(LPMSG, WORD) override { return E_NOTIMPL; }
        virtual ~CMyFrame() = default;

    private:
        const HWND& m_parent;
    };

    class CMySite : public IOleClientSite, public IOleInPlaceSite {
    public:
        CMySite() : m_frame(m_parent) {}
        HRESULT QueryInterface(REFIID riid, void** object) override;
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        // IOleClientSite
        HRESULT SaveObject() override { return E_NOTIMPL; }
        HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
        HRESULT GetContainer(IOleContainer** container) override;
        HRESULT ShowObject() override { return S_OK; }
        HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
        HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
        // IOleInPlaceSite
        HRESULT GetWindow(HWND* window) override;
        HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
        HRESULT CanInPlaceActivate() override { return S_OK; }
        HRESULT OnInPlaceActivate() override { return S_OK; }
        HRESULT OnUIActivate() override { return S_OK; }
        HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                 LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
        HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
        HRESULT OnUIDeactivate(BOOL) override { return S_OK; }
        HRESULT OnInPlaceDeactivate() override { return S_OK; }
        HRESULT DiscardUndoState() override { return E_NOTIMPL; }
        HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
        HRESULT OnPosRectChange(LPCRECT) override { return S_OK; }
        virtual ~CMySite() = default;

        void setParent(HWND parent) { m_parent = parent; }

    private:
        HWND m_parent = nullptr;
        CMyFrame m_frame;
    };

    // The storage handed to OleCreate: nothing in it.
    class CNullStorage : public IStorage {
    public:
        HRESULT QueryInterface(REFIID riid, void** object) override;
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT CreateStream(const OLECHAR*, DWORD, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
        HRESULT OpenStream(const OLECHAR*, void*, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
        HRESULT CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage**) override { return E_NOTIMPL; }
        HRESULT OpenStorage(const OLECHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) override { return E_NOTIMPL; }
        HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
        HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override { return E_NOTIMPL; }
        HRESULT Commit(DWORD) override { return E_NOTIMPL; }
        HRESULT Revert() override { return E_NOTIMPL; }
        HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
        HRESULT DestroyElement(const OLECHAR*) override { return E_NOTIMPL; }
        HRESULT RenameElement(const OLECHAR*, const OLECHAR*) override { return E_NOTIMPL; }
        HRESULT SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*, const FILETIME*) override {
            return E_NOTIMPL;
        }
        HRESULT SetClass(REFCLSID) override { return S_OK; }
        HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
        HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
        virtual ~CNullStorage() = default;
    };

private:
    IWebBrowser2* m_browser = nullptr;
    IOleObject* m_oleObject = nullptr;
    CNullStorage m_storage;
    CMySite m_site;
    AdviseSink m_sink;
};
