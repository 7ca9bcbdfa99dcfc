// CLSID_WebBrowser: the OLE object, its window and its fetch worker.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "platform/src/files/PathText.h"
#include "platform/src/web/WebFetch.h"
#include "platform/src/web/WebPageSanitizer.h"
#include "platform/src/web/WebPageView.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinOleEmbedding.h"
#include "platform/gdi/WinPaint.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"

// Implements an embeddable browser control: a COM object with a child window, a worker thread that
// fetches a page and a view that draws it. Navigate2 leads to Start, whose worker fills a shared
// Navigation and posts kPageReady; the window procedure then joins the worker, builds the view,
// repaints and fires the completion events. A navigation is ended by setting its cancel flag and
// joining. OleCreate needs a prior OleInitialize on the same thread, and DoVerb must have created
// the window before a navigation can start.
const CLSID CLSID_WebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceSite = {0x00000119, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceUIWindow = {0x00000115, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceFrame = {0x00000116, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceObject = {0x00000113, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceActiveObject = {0x00000117, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IStorage = {0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IConnectionPointContainer = {0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint = {0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IWebBrowser2 = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
const IID DIID_DWebBrowserEvents2 = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};
const IID IID_NULL = {0x00000000, 0x0000, 0x0000, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};

namespace kqplatform::web {
namespace {

// Posted by the worker to the browser's window, with the navigation's generation in wParam.
constexpr UINT kPageReady = WM_USER + 0x100;
const WCHAR kClassName[] = u"KqWebBrowser";

// Successful OleInitialize calls on this thread that OleUninitialize has not yet balanced.
thread_local unsigned t_oleCount = 0;

// One navigation, shared by the browser and its worker; the worker writes
// the results, the browser reads them after joining it.
struct Navigation {
    std::string url;
    // Ties a posted kPageReady to its navigation, so a message still queued from an earlier one
    // can be recognised.
    unsigned generation = 0;
    // Set on the browser's side while the worker runs, hence atomic; Fetch receives it too.
    std::atomic<bool> cancel{false};
    Fetched page;
    SanitizedPage sanitized;
    // Bodies by resolved URL. A resource that could not be fetched has no entry.
    std::map<std::string, std::string> resources;
};

void FetchResources(Navigation& navigation, const FetchLimits& limits,
                    std::chrono::steady_clock::time_point deadline) {
    // The scope follows the URL the page was fetched from, so a page from a file loads its
    // resources under the file scope and other pages under the HTTP scope.
    FetchScope scope = SchemeOf(navigation.page.url) == "file" ? FetchScope::kFileResource : FetchScope::kHttpResource;
    // Style sheets go first, so they use up the resource limit before images do.
    std::vector<std::string> wanted = navigation.sanitized.styleSheets;
    wanted.insert(wanted.end(), navigation.sanitized.images.begin(), navigation.sanitized.images.end());
    unsigned fetched = 0;
    for (const std::string& reference : wanted) {
        // The limit counts attempts, including failed ones, and cancellation is noticed between
        // two fetches.
        if (fetched >= limits.resources || navigation.cancel.load()) break;
        std::string url = ResolveUrl(navigation.page.url, reference);
        // References that do not resolve, or whose body is already stored, do not count towards
        // the limit.
        if (url.empty() || navigation.resources.count(url) != 0) continue;
        ++fetched;
        Fetched resource = Fetch(url, scope, limits.resourceBytes, navigation.cancel, deadline);
        // A resource marked as cut is left out altogether and not kept in part.
        if (resource.ok && !resource.cut) navigation.resources[url] = std::move(resource.body);
    }
}

// Body of the worker thread. Its own shared_ptr keeps the Navigation alive, while busy points into
// the browser, which joins the thread before it goes away.
void RunNavigation(std::shared_ptr<Navigation> navigation, HWND window, std::atomic<bool>* busy) {
    FetchLimits limits = FetchLimits::FromMachine();
    // One deadline covers the page and its resources together, so a slow page leaves less time for
    // images.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeoutMs);
    navigation->page = Fetch(navigation->url, FetchScope::kPage, limits.pageBytes, navigation->cancel, deadline);
    if (navigation->page.ok) {
        navigation->sanitized = SanitizePage(navigation->page.body);
        FetchResources(*navigation, limits, deadline);
    }
    // Cleared before the message is posted, so get_Busy may already report false while the new
    // page is not yet on view.
    busy->store(false);
    if (!navigation->cancel.load()) PostMessageW(window, kPageReady, navigation->generation, 0);
}

// One reference-counted object serves as OLE object, in-place object, browser and its own
// connection point. The destructor is private, so its life ends through Release. The window
// procedure and the public methods work on the same unlocked members, so calls belong on the
// window's thread.
class Browser final : public IOleObject,
                      public IOleInPlaceObject,
                      public IWebBrowser2,
                      public IConnectionPointContainer,
                      public IConnectionPoint {
public:
    // ---- IUnknown
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        *ppv = nullptr;
        // The class inherits IUnknown along several paths; answering with the same base each time
        // keeps COM identity comparisons valid.
        if (riid == IID_IUnknown || riid == IID_IOleObject) *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject) *ppv = static_cast<IOleInPlaceObject*>(this);
        else if (riid == IID_IDispatch || riid == IID_IWebBrowser2) *ppv = static_cast<IWebBrowser2*>(this);
        else if (riid == IID_IConnectionPointContainer) *ppv = static_cast<IConnectionPointContainer*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        // The remaining count is held in a local because the object no longer exists after delete.
        ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    // ---- IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override {
        // The new site is referenced before the old one is released, so setting the same site
        // again cannot drop its last reference.
        if (site != nullptr) site->AddRef();
        if (m_site != nullptr) m_site->Release();
        m_site = site;
        return S_OK;
    }
    HRESULT GetClientSite(IOleClientSite** site) override {
        if (site == nullptr) return E_POINTER;
        *site = m_site;
        if (m_site != nullptr) m_site->AddRef();
        return S_OK;
    }
    HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT Close(DWORD) override {
        if (m_closed) return S_OK;
        // Set before the teardown, so a call back into Close while the window or the sinks are
        // released returns at once.
        m_closed = true;
        // Joins the worker while the window still exists, since the worker posts to it.
        EndNavigation();
        if (m_window != nullptr) {
            // Detaches the object first, so messages sent during DestroyWindow go to
            // DefWindowProcW.
            SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
            DestroyWindow(m_window);
            m_window = nullptr;
        }
        for (auto& sink : m_sinks) sink.second->Release();
        m_sinks.clear();
        SetClientSite(nullptr);
        m_view.reset();
        return S_OK;
    }
    HRESULT DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND parent, LPCRECT rect) override {
        if (m_closed) return E_UNEXPECTED;
        // Showing is the only verb; it activates the site, then creates the window or moves the
        // existing one.
        if (verb != OLEIVERB_SHOW) return OLEOBJ_E_NOVERBS;
        // A site passed with the call takes precedence over the stored one, but does not replace
        // it.
        IOleClientSite* site = activeSite != nullptr ? activeSite : m_site;
        IOleInPlaceSite* inPlace = nullptr;
        if (site != nullptr) site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace));
        RECT position = rect != nullptr ? *rect : RECT{0, 0, 0, 0};
        if (inPlace != nullptr) {
            if (inPlace->CanInPlaceActivate() == S_OK) inPlace->OnInPlaceActivate();
            // Without a parent from the caller, the site's own window becomes the parent.
            if (parent == nullptr) inPlace->GetWindow(&parent);
            IOleInPlaceFrame* frame = nullptr;
            IOleInPlaceUIWindow* document = nullptr;
            RECT clip{};
            OLEINPLACEFRAMEINFO info{};
            info.cb = sizeof(info);
            // With a rectangle from the caller, the site's position goes into clip and is ignored;
            // without one it fills position and so places the window.
            if (inPlace->GetWindowContext(&frame, &document, rect != nullptr ? &clip : &position, &clip, &info) ==
                S_OK) {
                // Nothing here uses the frame or document window, so the references handed out are
                // given back immediately.
                if (frame != nullptr) frame->Release();
                if (document != nullptr) document->Release();
            }
            inPlace->Release();
        }
        if (parent == nullptr) return E_INVALIDARG;
        if (m_window == nullptr) {
            m_window = CreateWindowExW(0, kClassName, u"", WS_CHILD | WS_VISIBLE, position.left, position.top,
                                       position.right - position.left, position.bottom - position.top, parent,
                                       nullptr, nullptr, nullptr);
            if (m_window == nullptr) return E_FAIL;
            // Messages sent during CreateWindowExW find no object and get default handling; from
            // here on they reach this one.
            SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        } else {
            Move(position);
        }
        if (site != nullptr) site->ShowObject();
        return S_OK;
    }

    // ---- IOleWindow, IOleInPlaceObject
    HRESULT GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = m_window;
        return m_window != nullptr ? S_OK : E_FAIL;
    }
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT InPlaceDeactivate() override { return S_OK; }
    HRESULT UIDeactivate() override { return S_OK; }
    HRESULT SetObjectRects(LPCRECT position, LPCRECT) override {
        if (position == nullptr) return E_INVALIDARG;
        if (m_window == nullptr) return OLE_E_NOT_INPLACEACTIVE;
        Move(*position);
        return S_OK;
    }
    HRESULT ReactivateAndUndo() override { return E_NOTIMPL; }

    // ---- IDispatch: no type information, no members by name.
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }

    // ---- IWebBrowser2
    HRESULT Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers) override {
        if (m_closed) return E_UNEXPECTED;
        const VARIANT* address = url;
        // The address may arrive as a reference to another VARIANT; one level is unwrapped.
        if (address != nullptr && address->vt == (VT_BYREF | VT_VARIANT)) address = address->pvarVal;
        if (address == nullptr || address->vt != VT_BSTR || address->bstrVal == nullptr) return E_INVALIDARG;
        if (flags != nullptr && flags->vt != VT_EMPTY && flags->vt != VT_I4 && flags->vt != VT_UI4)
            return E_INVALIDARG;
        // A target frame, post data or headers are refused, not silently dropped, so a caller
        // cannot take a plain fetch for a form submission.
        for (const VARIANT* unused : {target, postData, headers}) {
            if (unused != nullptr && unused->vt != VT_EMPTY) return E_INVALIDARG;
        }
        // The flags are kept; the new-window bit means nothing without other windows.
        m_flags = flags != nullptr && flags->vt != VT_EMPTY ? flags->ulVal & ~static_cast<ULONG>(navOpenInNewWindow) : 0;
        // Returns without waiting for the fetch. A page that fails later shows up in the window
        // and in Failure, not in this result.
        Start(NarrowPath(std::u16string_view(address->bstrVal, SysStringLen(address->bstrVal))));
        return S_OK;
    }
    HRESULT get_Busy(VARIANT_BOOL* busy) override {
        if (busy == nullptr) return E_POINTER;
        // Lets PlatformWebBrowserBusyQueries report how often a caller has polled.
        ++m_busyQueries;
        *busy = m_busy.load() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT Stop() override {
        // Blocks until the worker has ended. The page on view stays and no completion event
        // follows.
        EndNavigation();
        return S_OK;
    }
    HRESULT Refresh() override {
        if (m_closed) return E_UNEXPECTED;
        // Fetches the last started URL again, whether or not it loaded.
        if (!m_url.empty()) Start(m_url);
        return S_OK;
    }
    HRESULT put_RegisterAsDropTarget(VARIANT_BOOL registered) override {
        m_dropTarget = registered != VARIANT_FALSE;  // nothing is ever dropped here
        return S_OK;
    }

    // ---- IConnectionPointContainer, IConnectionPoint (DWebBrowserEvents2)
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
        if (points != nullptr) *points = nullptr;
        return E_NOTIMPL;
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
        if (point == nullptr) return E_POINTER;
        *point = nullptr;
        if (riid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
        *point = this;
        // The connection point is this same object, so handing it out costs a reference like any
        // other interface.
        AddRef();
        return S_OK;
    }
    HRESULT GetConnectionInterface(IID* iid) override {
        if (iid == nullptr) return E_POINTER;
        *iid = DIID_DWebBrowserEvents2;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
        if (container == nullptr) return E_POINTER;
        *container = this;
        AddRef();
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (sink == nullptr || cookie == nullptr) return E_POINTER;
        if (m_closed) return CONNECT_E_CANNOTCONNECT;
        IDispatch* dispatch = nullptr;
        // Sinks may know the event interface or just plain IDispatch. The reference gained here
        // belongs to m_sinks until Unadvise or Close releases it.
        if (sink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&dispatch)) != S_OK &&
            sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)) != S_OK)
            return CONNECT_E_CANNOTCONNECT;
        *cookie = ++m_lastCookie;
        // Cookies count up from 1 and are not reused after Unadvise, so an old cookie does not
        // match a later sink.
        m_sinks.emplace_back(*cookie, dispatch);
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override {
        for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
            if (it->first != cookie) continue;
            it->second->Release();
            m_sinks.erase(it);
            return S_OK;
        }
        return CONNECT_E_NOCONNECTION;
    }
    HRESULT EnumConnections(IEnumConnections** connections) override {
        if (connections != nullptr) *connections = nullptr;
        return E_NOTIMPL;
    }

    // ---- The window
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null until DoVerb has attached the object and again once Close has detached it.
        Browser* self = reinterpret_cast<Browser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
        switch (message) {
        case WM_PAINT:
            self->Paint();
            return 0;
        case WM_ERASEBKGND:
            // Claims the erasing as done, because Paint fills the whole client area itself; this
            // avoids flicker.
            return 1;
        case WM_SIZE:
            self->Relayout();
            return 0;
        case kPageReady:
            self->PageReady(static_cast<unsigned>(wParam));
            return 0;
        case WM_NCDESTROY:
            // Reached when something other than Close destroys the window, such as its parent;
            // dropping the handle keeps later calls from using it.
            self->m_window = nullptr;
            break;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    ULONG BusyQueries() const { return m_busyQueries.load(); }
    std::u16string Failure() const { return m_failure; }

private:
    // Destroying a std::thread that is still joinable ends the process, so Close has to join it
    // first. After an explicit Close no worker can exist, as Navigate2 and Refresh refuse to start
    // one.
    ~Browser() {
        Close(OLECLOSE_NOSAVE);
    }

    void Move(const RECT& position) {
        MoveWindow(m_window, position.left, position.top, position.right - position.left,
                   position.bottom - position.top, TRUE);
    }

    // Ends the running fetch, if any: no results, no events.
    void EndNavigation() {
        // The flag goes up before the join; the other way round the join would wait for the whole
        // fetch.
        if (m_navigation) m_navigation->cancel.store(true);
        if (m_worker.joinable()) m_worker.join();
        m_navigation.reset();
        // Written after the join, so the ended worker can no longer change it.
        m_busy.store(false);
    }

    void Start(const std::string& url) {
        // Must come first: assigning to m_worker while it is joinable would end the process.
        EndNavigation();
        // Without a window there is nowhere to post the result, so nothing starts and m_url keeps
        // its value.
        if (m_window == nullptr) return;
        // Refresh passes m_url itself, so this may be a self-assignment, which std::string allows.
        m_url = url;
        m_navigation = std::make_shared<Navigation>();
        m_navigation->url = url;
        m_navigation->generation = ++m_generation;
        // Set before the thread starts, or a quick worker could clear the flag first and leave it
        // stuck at true.
        m_busy.store(true);
        m_worker = std::thread(RunNavigation, m_navigation, m_window, &m_busy);
    }

    void PageReady(unsigned generation) {
        // Ignores a message whose navigation was stopped or replaced after the worker had posted
        // it.
        if (!m_navigation || m_navigation->generation != generation) return;
        // The post is the worker's last step, so this wait is short, and after it the results can
        // be read without a lock.
        if (m_worker.joinable()) m_worker.join();
        // Leaves m_navigation empty, so an event handler may start the next navigation while done
        // keeps this one alive.
        std::shared_ptr<Navigation> done = std::move(m_navigation);
        m_view.reset();
        if (done->page.ok) {
            m_failure.clear();
            m_view = std::make_unique<WebPageView>(done->sanitized, std::move(done->resources), done->page.url);
        } else {
            m_failure = u"The page " + WidePath(done->url) + u" cannot be shown: " + WidePath(done->page.failure) + u".";
        }
        Relayout();
        // Fires for failed pages too, and with the URL that was asked for, which may differ from
        // the one fetched.
        FireCompletion(WidePath(done->url));
    }

    void Relayout() {
        if (m_window == nullptr) return;
        RECT client{};
        GetClientRect(m_window, &client);
        // The client rectangle starts at 0,0, so right and bottom are its width and height.
        if (m_view) m_view->Layout(client.right, client.bottom);
        InvalidateRect(m_window, nullptr, TRUE);
    }

    void Paint() {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_window, &paint);
        RECT client{};
        GetClientRect(m_window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // Saving and restoring the DC undoes the clip region, the text colour and whatever state
        // the view changes.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
        if (m_view) {
            // With neither a view nor a failure, as before the first page, the window stays white.
            m_view->Paint(dc, client);
        } else if (!m_failure.empty()) {
            HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 0));
            // One line of text, broken where the window is too narrow for it.
            RECT text{client.left + 8, client.top + 8, client.right - 8, client.bottom - 8};
            std::u16string line = m_failure;
            DrawTextW(dc, &line[0], static_cast<int>(line.size()), &text, DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(dc, old);
        }
        RestoreDC(dc, saved);
        EndPaint(m_window, &paint);
    }

    // NavigateComplete2, then DocumentComplete: (browser, URL) in reverse order.
    void FireCompletion(const std::u16string& url) {
        // A sink may release the last outside reference during Invoke; this one keeps the object
        // alive until the loop is done.
        AddRef();
        // Works on a referenced copy, because a handler may call Advise or Unadvise and so change
        // m_sinks during the loop.
        std::vector<IDispatch*> sinks;
        for (auto& sink : m_sinks) {
            sink.second->AddRef();
            sinks.push_back(sink.second);
        }
        // Each sink gets the first event before any gets the second.
        for (DISPID event : {DISPID_NAVIGATECOMPLETE2, DISPID_DOCUMENTCOMPLETE}) {
            for (IDispatch* sink : sinks) {
                // Checked before each call, since an earlier handler may have closed the browser
                // or removed this sink.
                if (m_closed || !Advised(sink)) continue;
                VARIANT address;
                VariantInit(&address);
                address.vt = VT_BSTR;
                // A new string per call, so a sink that changes the URL through the reference does
                // not affect the next one.
                address.bstrVal = SysAllocString(url.c_str());
                VARIANT arguments[2];
                VariantInit(&arguments[0]);
                VariantInit(&arguments[1]);
                arguments[0].vt = VT_BYREF | VT_VARIANT;
                arguments[0].pvarVal = &address;
                arguments[1].vt = VT_DISPATCH;
                // Lent without AddRef, which is why arguments is not cleared afterwards; only the
                // address owns anything.
                arguments[1].pdispVal = static_cast<IWebBrowser2*>(this);
                DISPPARAMS parameters{arguments, nullptr, 2, 0};
                sink->Invoke(event, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
                VariantClear(&address);
            }
        }
        for (IDispatch* sink : sinks) sink->Release();
        Release();
    }

    // Compares pointers, not cookies, so a sink advised twice counts as connected until both
    // entries are gone.
    bool Advised(IDispatch* sink) const {
        for (const auto& entry : m_sinks) {
            if (entry.second == sink) return true;
        }
        return false;
    }

    // Starts at 1 for the creator; OleCreate gives that reference back.
    std::atomic<ULONG> m_references{1};
    IOleClientSite* m_site = nullptr;
    HWND m_window = nullptr;
    bool m_closed = false;
    bool m_dropTarget = true;
    ULONG m_flags = 0;
    // Each entry pairs a cookie with a sink and owns one reference to it.
    std::vector<std::pair<DWORD, IDispatch*>> m_sinks;
    DWORD m_lastCookie = 0;
    std::atomic<bool> m_busy{false};
    std::atomic<ULONG> m_busyQueries{0};
    std::string m_url;
    unsigned m_generation = 0;
    std::shared_ptr<Navigation> m_navigation;
    // At most one worker runs at a time, since Start ends the previous navigation first.
    std::thread m_worker;
    std::unique_ptr<WebPageView> m_view;
    // Shown in place of a page when there is no view; cleared by the next page that loads.
    std::u16string m_failure;
};

struct Registrar {
    Registrar() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        // A global class can be used from any module, which suits DoVerb passing no instance
        // handle.
        windowClass.style = CS_GLOBALCLASS;
        windowClass.lpfnWndProc = Browser::WindowProc;
        windowClass.lpszClassName = kClassName;
        kqplatform::wm::RegisterSystemClass(windowClass);
    }
};
// Constructed during static initialization, so the window class needs no explicit registration
// call before use.
const Registrar g_registrar;

Browser* BrowserOf(IUnknown* object) {
    IOleObject* ole = nullptr;
    if (object == nullptr || object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)) != S_OK)
        return nullptr;
    // Released at once, so the returned pointer is borrowed and holds only while the caller keeps
    // its own reference to object.
    ole->Release();
    // Gives null for an OLE object of another class, which the callers turn into 0 or an empty
    // text.
    return dynamic_cast<Browser*>(ole);
}

}  // namespace

}  // namespace kqplatform::web

HRESULT OleInitialize(LPVOID) {
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A failed call is not counted and so must not be matched by OleUninitialize.
    if (FAILED(hr)) return hr;
    // The first call on a thread gives S_OK and nested ones S_FALSE; both are successes and need
    // their own OleUninitialize.
    return kqplatform::web::t_oleCount++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
    // A surplus call does nothing, so CoUninitialize is not run more often than CoInitializeEx
    // succeeded here.
    if (kqplatform::web::t_oleCount == 0) return;
    --kqplatform::web::t_oleCount;
    CoUninitialize();
}

HRESULT OleCreate(REFCLSID rclsid, REFIID riid, DWORD, FORMATETC*, IOleClientSite* pClientSite, IStorage*,
                  LPVOID* ppvObj) {
    if (ppvObj == nullptr) return E_POINTER;
    *ppvObj = nullptr;
    if (kqplatform::web::t_oleCount == 0) return CO_E_NOTINITIALIZED;
    if (rclsid != CLSID_WebBrowser) return REGDB_E_CLASSNOTREG;
    auto* browser = new kqplatform::web::Browser();
    browser->SetClientSite(pClientSite);
    HRESULT hr = browser->QueryInterface(riid, ppvObj);
    // Drops the creator's reference. On success the caller's reference remains; if the interface
    // was refused, this deletes the browser, and its destructor releases the site.
    browser->Release();
    return hr;
}

ULONG PlatformWebBrowserBusyQueries(IUnknown* object) {
    kqplatform::web::Browser* browser = kqplatform::web::BrowserOf(object);
    return browser != nullptr ? browser->BusyQueries() : 0;
}

std::u16string PlatformWebBrowserFailure(IUnknown* object) {
    kqplatform::web::Browser* browser = kqplatform::web::BrowserOf(object);
    return browser != nullptr ? browser->Failure() : std::u16string();
}

// Lays out a page straight from memory, without a window, worker or resources, and returns the
// height of the view. With a null hdc it only measures. Each call sanitizes and lays out afresh,
// and bytes needs no terminator because size gives its length.
int PlatformWebPageRender(const char* bytes, size_t size, int width, int height, HDC hdc) {
    kqplatform::web::SanitizedPage page = kqplatform::web::SanitizePage(std::string(bytes, size));
    kqplatform::web::WebPageView view(page, {}, "file:///C:/");
    view.Layout(width, height);
    RECT clip{0, 0, width, height};
    if (hdc != nullptr) view.Paint(hdc, clip);
    return view.Height();
}
