#pragma once
// OLE embedding as the hosted web browser uses it: OleCreate of
// CLSID_WebBrowser (the only class it makes), the container interfaces a
// host implements, and the browser's IWebBrowser2 and DWebBrowserEvents2.
//
// The browser (platform/src/web/WebBrowser.cpp) fetches on a worker thread:
// http and https as WinHTTP does (certificates checked, at most 10
// redirects, never https to http nor to another scheme), file: URLs only for
// files under the machine root; every other scheme is refused. Pages are
// cut to what the page is laid out from, no script runs, links are not
// followed and forms send nothing. Bounds are machine values of
// HKLM\Software\Zelor\Platform\WebBrowser (REG_DWORD): "MaxPageBytes"
// (default 4 MiB), "MaxResources" (images and style sheets a page loads,
// 64), "MaxResourceBytes" (each one's bytes, 2 MiB) and "NavigationTimeout"
// (milliseconds for the whole navigation, 30000). A failed or refused
// navigation shows one line naming the failure. NavigateComplete2 and
// DocumentComplete reach the advised sinks on the thread that made the
// browser, once the page is laid out; Close (OLECLOSE_NOSAVE) ends any
// fetch and releases every sink, so none is called after it.
#include <string>
#include "platform/PlatformApi.h"
#include "platform/com/WinOle.h"
#include "platform/system/WinError.h"
#include "platform/system/WinTypes.h"
#include "platform/windows/WinUser.h"

struct HDC__;
typedef HDC__* HDC;

#define OLEOBJ_E_NOVERBS (static_cast<HRESULT>(0x80040180L))
#define OLE_E_NOT_INPLACEACTIVE (static_cast<HRESULT>(0x80040010L))

// DWebBrowserEvents2 dispatch ids.
#define DISPID_NAVIGATECOMPLETE2 252
#define DISPID_DOCUMENTCOMPLETE 259

// Navigate2 flags.
#define navOpenInNewWindow 0x1
#define navNoHistory 0x2
#define navNoReadFromCache 0x4
#define navNoWriteToCache 0x8

#define OLERENDER_NONE 0
#define OLERENDER_DRAW 1
#define OLEIVERB_SHOW (-1)
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define OLECLOSE_PROMPTSAVE 2

struct IMoniker;
struct IOleContainer;
struct IOleInPlaceActiveObject;
typedef HANDLE HOLEMENU;
typedef HANDLE HACCEL;
typedef const RECT* LPCRECT;
struct OLEMENUGROUPWIDTHS {
    LONG width[6];
};
typedef OLEMENUGROUPWIDTHS* LPOLEMENUGROUPWIDTHS;
typedef RECT BORDERWIDTHS;
typedef const RECT* LPCBORDERWIDTHS;

struct OLEINPLACEFRAMEINFO {
    UINT cb;
    BOOL fMDIApp;
    HWND hwndFrame;
    HACCEL haccel;
    UINT cAccelEntries;
};
typedef OLEINPLACEFRAMEINFO* LPOLEINPLACEFRAMEINFO;

struct IOleWindow : IUnknown {
    virtual HRESULT GetWindow(HWND* phwnd) = 0;
    virtual HRESULT ContextSensitiveHelp(BOOL fEnterMode) = 0;

protected:
    ~IOleWindow() = default;
};

struct IOleInPlaceUIWindow : IOleWindow {
    virtual HRESULT GetBorder(LPRECT lprectBorder) = 0;
    virtual HRESULT RequestBorderSpace(LPCBORDERWIDTHS pborderwidths) = 0;
    virtual HRESULT SetBorderSpace(LPCBORDERWIDTHS pborderwidths) = 0;
    virtual HRESULT SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) = 0;

protected:
    ~IOleInPlaceUIWindow() = default;
};

struct IOleInPlaceFrame : IOleInPlaceUIWindow {
    virtual HRESULT InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) = 0;
    virtual HRESULT SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) = 0;
    virtual HRESULT RemoveMenus(HMENU hmenuShared) = 0;
    virtual HRESULT SetStatusText(LPCOLESTR pszStatusText) = 0;
    virtual HRESULT EnableModeless(BOOL fEnable) = 0;
    virtual HRESULT TranslateAccelerator(LPMSG lpmsg, WORD wID) = 0;

protected:
    ~IOleInPlaceFrame() = default;
};

struct IOleInPlaceSite : IOleWindow {
    virtual HRESULT CanInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnUIActivate() = 0;
    virtual HRESULT GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                     LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) = 0;
    virtual HRESULT Scroll(SIZE scrollExtant) = 0;
    virtual HRESULT OnUIDeactivate(BOOL fUndoable) = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
    virtual HRESULT DiscardUndoState() = 0;
    virtual HRESULT DeactivateAndUndo() = 0;
    virtual HRESULT OnPosRectChange(LPCRECT lprcPosRect) = 0;

protected:
    ~IOleInPlaceSite() = default;
};

struct IOleInPlaceObject : IOleWindow {
    virtual HRESULT InPlaceDeactivate() = 0;
    virtual HRESULT UIDeactivate() = 0;
    virtual HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) = 0;
    virtual HRESULT ReactivateAndUndo() = 0;

protected:
    ~IOleInPlaceObject() = default;
};

// Declared only: the browser offers no active-object interface.
struct IOleInPlaceActiveObject : IOleWindow {
    virtual HRESULT TranslateAccelerator(LPMSG lpmsg) = 0;
    virtual HRESULT OnFrameWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT OnDocWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fFrameWindow) = 0;
    virtual HRESULT EnableModeless(BOOL fEnable) = 0;

protected:
    ~IOleInPlaceActiveObject() = default;
};

struct IOleClientSite : IUnknown {
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
    virtual HRESULT GetContainer(IOleContainer** ppContainer) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(BOOL fShow) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

// The members the host calls. DoVerb(OLEIVERB_SHOW) makes the browser's
// window as a child of the in-place site's window at lprcPosRect.
struct IOleObject : IUnknown {
    virtual HRESULT SetClientSite(IOleClientSite* pClientSite) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** ppClientSite) = 0;
    virtual HRESULT SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) = 0;
    virtual HRESULT Close(DWORD dwSaveOption) = 0;
    virtual HRESULT DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex, HWND hwndParent,
                           LPCRECT lprcPosRect) = 0;

protected:
    ~IOleObject() = default;
};

// The members the host calls. Navigate2 takes the URL as VT_BSTR (or
// VT_BYREF | VT_VARIANT to one) and the flags as VT_I4 or VT_UI4 (the
// new-window bit is ignored: there is no other window); target frame, post
// data and headers must be empty. get_Busy is true from Navigate2 or
// Refresh until the fetch ends, without the host's messages being pumped.
struct IWebBrowser2 : IDispatch {
    virtual HRESULT Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                              VARIANT* Headers) = 0;
    virtual HRESULT get_Busy(VARIANT_BOOL* pBool) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Refresh() = 0;
    virtual HRESULT put_RegisterAsDropTarget(VARIANT_BOOL bRegister) = 0;

protected:
    ~IWebBrowser2() = default;
};

extern KQPLATFORM_API const CLSID CLSID_WebBrowser;
extern KQPLATFORM_API const IID IID_IOleObject;
extern KQPLATFORM_API const IID IID_IOleClientSite;
extern KQPLATFORM_API const IID IID_IOleWindow;
extern KQPLATFORM_API const IID IID_IOleInPlaceSite;
extern KQPLATFORM_API const IID IID_IOleInPlaceUIWindow;
extern KQPLATFORM_API const IID IID_IOleInPlaceFrame;
extern KQPLATFORM_API const IID IID_IOleInPlaceObject;
extern KQPLATFORM_API const IID IID_IOleInPlaceActiveObject;
extern KQPLATFORM_API const IID IID_IWebBrowser2;
extern KQPLATFORM_API const IID DIID_DWebBrowserEvents2;

// CLSID_WebBrowser only (another class: REGDB_E_CLASSNOTREG); a thread
// without OleInitialize: CO_E_NOTINITIALIZED. pClientSite is set as the
// object's site; format and storage are not used.
KQPLATFORM_API HRESULT OleCreate(REFCLSID rclsid, REFIID riid, DWORD renderopt, FORMATETC* pFormatEtc,
                                 IOleClientSite* pClientSite, IStorage* pStg, LPVOID* ppvObj);

// For tests: how often get_Busy has been asked of the browser behind
// object, and the line its window shows for a failed navigation (empty
// when the last one succeeded or none ended yet).
KQPLATFORM_API ULONG PlatformWebBrowserBusyQueries(IUnknown* object);
KQPLATFORM_API std::u16string PlatformWebBrowserFailure(IUnknown* object);
// For tests and the fuzz target: page bytes through the browser's sanitizer
// and layout at width x height, painted onto hdc (no resources are fetched).
// Answers the laid-out height.
KQPLATFORM_API int PlatformWebPageRender(const char* bytes, size_t size, int width, int height, HDC hdc);
