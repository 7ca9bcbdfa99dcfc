// The hosted web browser (CLSID_WebBrowser): OLE creation, pages fetched from
// a loopback http.server and from files under the machine root, what is
// refused and why, bounds, Stop and Close during fetches, and the events its
// sinks get.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "platform/files/WinFile.h"
#include "platform/windows/WinOleEmbedding.h"
#include "platform/files/WinPath.h"
#include "tests/support/HttpPeers.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WebPageTestSupport.h"

namespace web_browser_test {

namespace {

// A sink that keeps every event with its URL and checks the argument shapes.
class RecordingSink : public IDispatch {
public:
    // The browser pointer is kept only to be compared with the host's own; no reference is taken
    // on it.
    struct Event {
        DISPID id;
        std::u16string url;
        IDispatch* browser;
    };
    // One pointer answers for all three ids, since the event interface is a dispinterface and is
    // called through IDispatch::Invoke. The out pointer is nulled first, so a refused id leaves
    // null behind along with E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** object) override {
        *object = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != DIID_DWebBrowserEvents2) return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    // The count never deletes the sink, which is a plain member of BrowserHost. It starts at zero,
    // so it equals the references others hold: 1 while the browser is connected and 0 once it has
    // let go.
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // IDispatch passes arguments last first, so rgvarg[0] is the event's second parameter, the URL
    // as a variant by reference holding a BSTR, and rgvarg[1] is the first, the browser. Both
    // events the tests expect have this shape, so one check serves both.
    HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) override {
        EXPECT_TRUE(riid == IID_NULL);
        EXPECT_EQ(2u, parameters->cArgs);
        EXPECT_EQ(VT_BYREF | VT_VARIANT, parameters->rgvarg[0].vt);
        EXPECT_EQ(VT_BSTR, parameters->rgvarg[0].pvarVal->vt);
        EXPECT_EQ(VT_DISPATCH, parameters->rgvarg[1].vt);
        // The text is copied into the event because the BSTR belongs to the caller and need not
        // outlive this call.
        events.push_back({id, parameters->rgvarg[0].pvarVal->bstrVal, parameters->rgvarg[1].pdispVal});
        return S_OK;
    }
    ULONG references = 0;
    std::vector<Event> events;
};

// The browser in a host window, with the sink advised.
class BrowserHost {
public:
    // Sets up in the order the browser needs: OLE first, then the window, the object, DoVerb to
    // give it a place in that window, and the sink last. The checks are EXPECT because gtest's
    // fatal assertions return from the function, which a constructor does not allow.
    BrowserHost() {
        EXPECT_EQ(S_OK, OleInitialize(nullptr));
        window = kqtest::MakeHostWindow(u"Web browser");
        EXPECT_EQ(S_OK, OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, nullptr,
                                  reinterpret_cast<void**>(&object)));
        // Left, top, right, bottom in the host's client area: the browser gets 600 by 420 pixels
        // at (10, 10).
        RECT rect{10, 10, 610, 430};
        EXPECT_EQ(S_OK, object->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, -1, window, &rect));
        EXPECT_EQ(S_OK, object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)));
        IConnectionPointContainer* container = nullptr;
        EXPECT_EQ(S_OK, object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)));
        IConnectionPoint* point = nullptr;
        EXPECT_EQ(S_OK, container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point));
        DWORD cookie = 0;
        // The cookie is not kept, as nothing here calls Unadvise; the connection lasts until the
        // object is closed, which gives the sink's reference back.
        EXPECT_EQ(S_OK, point->Advise(&sink, &cookie));
        point->Release();
        container->Release();
    }
    // Takes down in reverse: the interface references go while OLE is still initialized, and Close
    // comes before the last Release and before the window is destroyed. The sink is a member, so
    // it is still alive while Close lets go of it. Close must bear a second call, because one test
    // has already closed the object when this runs.
    ~BrowserHost() {
        if (browser != nullptr) browser->Release();
        if (object != nullptr) {
            object->Close(OLECLOSE_NOSAVE);
            object->Release();
        }
        DestroyWindow(window);
        OleUninitialize();
    }
    // Only starts a navigation and returns; the caller pumps messages or polls Busy to see it end.
    // The assertion leaves just this method when it fails, so the calling test runs on.
    void Navigate(const std::string& url) {
        VARIANT address, flags;
        VariantInit(&address);
        VariantInit(&flags);
        address.vt = VT_BSTR;
        address.bstrVal = SysAllocString(kqtest::W(url.c_str()).c_str());
        flags.vt = VT_UI4;
        flags.ulVal = navOpenInNewWindow | navNoHistory | navNoReadFromCache | navNoWriteToCache;
        ASSERT_EQ(S_OK, browser->Navigate2(&address, &flags, nullptr, nullptr, nullptr));
        // Frees the string allocated above, which the variant owns. The browser may still be
        // fetching at this point, so it cannot rely on the caller's variant.
        VariantClear(&address);
    }
    bool Busy() {
        VARIANT_BOOL busy = VARIANT_FALSE;
        EXPECT_EQ(S_OK, browser->get_Busy(&busy));
        // VARIANT_TRUE is -1, not 1, so the flag is compared with VARIANT_FALSE rather than with
        // true.
        return busy != VARIANT_FALSE;
    }
    // Navigates and pumps until DocumentComplete; answers the failure line.
    std::string Show(const std::string& url) {
        // Counting from what is already recorded lets one host show several pages in turn. With 4
        // events before, the wait ends at 6.
        size_t before = sink.events.size();
        Navigate(url);
        // Two events end a navigation, NavigateComplete2 and DocumentComplete. A refused or failed
        // page sends both as well, so a failure ends this wait like a success does.
        EXPECT_TRUE(kqtest::PumpUntil([&] { return sink.events.size() >= before + 2; })) << url;
        kqtest::PumpPending();
        // An empty answer means the page was shown, which is why the tests compare with "" for
        // success and search the text for a failure.
        return kqtest::N(PlatformWebBrowserFailure(object).c_str());
    }
    // The host window has no children of its own making, so its first child is the window the
    // browser made in DoVerb.
    HWND Child() const { return GetWindow(window, GW_CHILD); }

    HWND window = nullptr;
    IOleObject* object = nullptr;
    IWebBrowser2* browser = nullptr;
    RecordingSink sink;
};

std::string FileUrl(const std::string& windowsPath) { return "file:///" + windowsPath; }

// Walks one object from refused creation to its last Release without a host window, so that every
// reference taken can be accounted for at the end.
TEST(WebBrowserOleTest, OleCreateNeedsOleAndKnowsOnlyTheBrowser) {
    IOleObject* object = nullptr;
    EXPECT_EQ(CO_E_NOTINITIALIZED, OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr,
                                             nullptr, reinterpret_cast<void**>(&object)));
    EXPECT_EQ(nullptr, object);
    ASSERT_EQ(S_OK, OleInitialize(nullptr));
    // A repeated call on the same thread answers S_FALSE but still counts, so the test ends with
    // two OleUninitialize calls.
    EXPECT_EQ(S_FALSE, OleInitialize(nullptr));
    // An interface id stands in as a class id that is not registered, so the refusal concerns the
    // class and not OLE's state.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, OleCreate(IID_IDispatch, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr,
                                             nullptr, reinterpret_cast<void**>(&object)));
    ASSERT_EQ(S_OK, OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, nullptr,
                              reinterpret_cast<void**>(&object)));
    // A VT_DISPATCH variant holds a reference; a by-reference one borrows.
    IWebBrowser2* browser = nullptr;
    // This reference is not released by name. It is handed to the variant below, and clearing that
    // variant gives it back.
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)));
    VARIANT held, borrowed;
    VariantInit(&held);
    VariantInit(&borrowed);
    held.vt = VT_DISPATCH;
    held.pdispVal = browser;
    borrowed.vt = VT_BYREF | VT_VARIANT;
    borrowed.pvarVal = &held;
    EXPECT_EQ(S_OK, VariantClear(&borrowed));
    EXPECT_EQ(S_OK, VariantClear(&held));  // the QueryInterface reference
    EXPECT_EQ(VT_EMPTY, held.vt);
    // Without DoVerb there is no window to navigate in.
    IOleInPlaceObject* inPlace = nullptr;
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)));
    RECT rect{0, 0, 10, 10};
    EXPECT_EQ(OLE_E_NOT_INPLACEACTIVE, inPlace->SetObjectRects(&rect, &rect));
    inPlace->Release();
    // The object is asked for verb 1, which it does not offer, and must say so rather than treat
    // it as a show.
    EXPECT_EQ(OLEOBJ_E_NOVERBS, object->DoVerb(1, nullptr, nullptr, -1, nullptr, &rect));
    object->Close(OLECLOSE_NOSAVE);
    // Zero shows that the references taken above were all returned: the browser's through
    // VariantClear, the in-place one through Release. One left over would show here as 1.
    EXPECT_EQ(0u, object->Release());
    OleUninitialize();
    OleUninitialize();
}

TEST(WebBrowserPageTest, ServedPageShowsTableImageAndTextWithOneEventPairPerNavigation) {
    KQ_REQUIRE_TOOL("python3");
    kqtest::WebPagePeer peer;
    ASSERT_TRUE(peer.Started());
    BrowserHost host;
    std::string url = peer.Url("/table.html");
    // Show returns after the second event, so the two events, the peer's log and the picture can
    // be checked without further waiting.
    EXPECT_EQ("", host.Show(url));
    ASSERT_EQ(2u, host.sink.events.size());
    EXPECT_EQ(DISPID_NAVIGATECOMPLETE2, host.sink.events[0].id);
    EXPECT_EQ(DISPID_DOCUMENTCOMPLETE, host.sink.events[1].id);
    for (const auto& event : host.sink.events) {
        EXPECT_EQ(kqtest::W(url.c_str()), event.url);
        // IWebBrowser2 derives from IDispatch, so the cast gives the same object's pointer, and a
        // different object sent with the event would be noticed.
        EXPECT_EQ(static_cast<IDispatch*>(host.browser), event.browser);
    }
    EXPECT_TRUE(peer.Requested("/style.css"));
    EXPECT_TRUE(peer.Requested("/dot.png"));
    EXPECT_FALSE(peer.Requested("/elsewhere"));
    kqtest::Seen seen = kqtest::Screenshot(host.window, "served-page");
    // Each colour stands for one part of the page, so a missing one tells which part failed: the
    // image, or rules of the style sheet.
    EXPECT_TRUE(seen.Has(RGB(220, 20, 20))) << "the PNG image";
    EXPECT_TRUE(seen.Has(RGB(0xff, 0xe0, 0xa0))) << "the table's background from the style sheet";
    EXPECT_TRUE(seen.Has(RGB(0x30, 0x60, 0xc0))) << "the header cells";
    // Refresh fetches again and completes again.
    size_t requests = peer.Log().size();
    ASSERT_EQ(S_OK, host.browser->Refresh());
    // Two events from the first showing and two from the refresh make exactly 4.
    EXPECT_TRUE(kqtest::PumpUntil([&] { return host.sink.events.size() == 4; }));
    // The log must grow; a page redrawn from a kept copy would send the events but leave the count
    // as it was.
    EXPECT_GT(peer.Log().size(), requests);
    // Moving the object moves its window.
    IOleInPlaceObject* inPlace = nullptr;
    ASSERT_EQ(S_OK, host.object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)));
    // In the host's client coordinates, while GetWindowRect answers in screen coordinates; the
    // client origin is therefore added to 30 and 40 below. The size is 330 - 30 = 300 by 240 - 40
    // = 200.
    RECT moved{30, 40, 330, 240};
    EXPECT_EQ(S_OK, inPlace->SetObjectRects(&moved, &moved));
    inPlace->Release();
    RECT placed{};
    GetWindowRect(host.Child(), &placed);
    POINT origin{0, 0};
    ClientToScreen(host.window, &origin);
    EXPECT_EQ(origin.x + 30, placed.left);
    EXPECT_EQ(origin.y + 40, placed.top);
    EXPECT_EQ(300, placed.right - placed.left);
    EXPECT_EQ(200, placed.bottom - placed.top);
}

TEST(WebBrowserPageTest, RefusedAddressesFetchNothingAndShowTheirFailure) {
    KQ_REQUIRE_TOOL("python3");
    kqtest::WebPagePeer peer;
    ASSERT_TRUE(peer.Started());
    // The target of the /to-file redirect really exists, so that case fails because the redirect
    // is refused and not because the file is missing.
    kqtest::PutFile(u"C:\\report\\report.xhtml", "<html><body><p>report</p></body></html>");
    // A file outside the root, and a link to it from inside.
    kqtest::TempFolder inside;
    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    std::string outside = "/tmp/kq-web-outside-" + std::to_string(getpid()) + ".html";
    std::ofstream(outside) << "<p>secret</p>";
    // The link's own path lies under the root and its target does not, so a check of the path's
    // text alone would let it through.
    std::filesystem::create_symlink(outside, kqtest::LinuxPath(u"C:\\report\\link.html"));
    struct Case {
        std::string url;
        const char* failure;
    };
    // Each address is paired with a fragment of the reason it must give. The first climbs out by
    // "..": substr(1) drops the leading slash, giving C:/report/../../../tmp/ and the file's name.
    const std::vector<Case> cases = {
        {FileUrl("C:/report/../../../" + outside.substr(1)), "\"..\""},
        {FileUrl("C:/report/link.html"), "outside the machine root"},
        {FileUrl("Z:" + outside), "Z: drive"},
        {"javascript:alert(1)", "\"javascript:\" addresses are not opened"},
        {"ftp://127.0.0.1/report.html", "\"ftp:\" addresses are not opened"},
        {peer.Url("/to-ftp"), "redirected to ftp://127.0.0.1/report.html, which is not followed"},
        {peer.Url("/to-file"), "redirected to file:///C:/report/report.xhtml, which is not followed"},
        {peer.Url("/missing"), "the server answered 404"},
        {peer.Url("/loop/0"), "more than 10 redirects"},
    };
    // One host takes all the cases, so each refusal must also leave the browser fit for the next
    // navigation.
    BrowserHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string failure = host.Show(c.url);
        // rfind with position 0 is a test for a prefix. The line names the address that was asked
        // for, also where a redirect is what was refused.
        EXPECT_EQ(0u, failure.rfind("The page " + c.url + " cannot be shown: ", 0)) << failure;
        EXPECT_NE(std::string::npos, failure.find(c.failure)) << failure;
    }
    // Nine cases with two events each make 18, so a refusal sends neither fewer nor more events
    // than a page that is shown.
    EXPECT_EQ(2 * cases.size(), host.sink.events.size());
    // The redirects were answered, the loop ten times over; nothing beyond them was asked.
    EXPECT_EQ(3u + 11u, peer.Log().size());
    EXPECT_TRUE(peer.Requested("/loop/10"));
    EXPECT_FALSE(peer.Requested("/loop/11"));
    kqtest::Seen seen = kqtest::Screenshot(host.window, "failure-line");
    EXPECT_TRUE(seen.Has(RGB(0, 0, 0))) << "the failure line's text";
    // The file lies outside the machine root, so the test removes it by name.
    std::filesystem::remove(outside);
}

TEST(WebBrowserPageTest, ReportUnderTheMachineRootShowsWithItsImage) {
    HDC canvas = CreateCompatibleDC(nullptr);
    // Made to match the screen and not the canvas: a new memory DC holds a monochrome bitmap, and
    // one compatible with it would lose the blue.
    HBITMAP logo = CreateCompatibleBitmap(GetDC(nullptr), 48, 16);
    HGDIOBJ old = SelectObject(canvas, logo);
    RECT all{0, 0, 48, 16};
    HBRUSH blue = CreateSolidBrush(RGB(0, 90, 200));
    FillRect(canvas, &all, blue);
    // Putting any file here makes the report folder, which has to exist before the PNG is written
    // into it.
    kqtest::PutFile(u"C:\\report\\placeholder", "");
    // The writer takes a Linux path in UTF-16, so the Windows path is mapped to its place under
    // the root and then widened.
    ASSERT_TRUE(PlatformGdiWritePng(canvas, kqtest::W(kqtest::LinuxPath(u"C:\\report\\logo.png").c_str()).c_str()));
    // A bitmap cannot be deleted while a DC has it selected, so the old one goes back in first.
    SelectObject(canvas, old);
    DeleteObject(blue);
    DeleteObject(logo);
    DeleteDC(canvas);
    // The image address is relative and has to be resolved against the page's own folder. No style
    // here uses the logo's blue, so that colour in a picture of the page can come only from
    // logo.png.
    kqtest::PutFile(u"C:\\report\\report.xhtml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Installation report</title>"
                    "<style>body { font-family: Arial; } .done { color: #007000; } "
                    "table { border: 1px solid #404040; background-color: #e8f0ff; }</style></head>"
                    "<body><h2><img src=\"logo.png\" alt=\"\"/> Installation report</h2><table><tr><td>Driver</td><td class=\"done\">installed</td></tr>"
                    "<tr><td>Port</td><td class=\"done\">created</td></tr></table>"
                    "<ul><li>Printer: Office 5</li><li>Queue: office-5</li></ul><ol><li>one</li><li>two</li></ol>"
                    "</body></html>");
    BrowserHost host;
    EXPECT_EQ("", host.Show(FileUrl("C:/report/report.xhtml")));
    kqtest::Seen seen = kqtest::Screenshot(host.window, "report-page");
    EXPECT_TRUE(seen.Has(RGB(0xe8, 0xf0, 0xff))) << "the table";
    EXPECT_TRUE(seen.Has(RGB(0x40, 0x40, 0x40))) << "its border";
    EXPECT_TRUE(seen.Has(RGB(0, 90, 200))) << "the PNG file beside the report";
    // A plain drive path opens as Windows' browser opens one, its picture
    // found beside it, also in a folder whose name has a space and a percent.
    ASSERT_TRUE(CreateDirectoryW(u"C:\\report 100%", nullptr));
    // The same page and picture are copied, so only the folder's name differs. In a URL a percent
    // sign starts an escape, so this folder has to be written as "report%20100%25" for the picture
    // beside the page to be found.
    ASSERT_TRUE(CopyFileW(u"C:\\report\\report.xhtml", u"C:\\report 100%\\report.xhtml", FALSE));
    ASSERT_TRUE(CopyFileW(u"C:\\report\\logo.png", u"C:\\report 100%\\logo.png", FALSE));
    for (const char* page : {"C:\\report\\report.xhtml", "C:\\report 100%\\report.xhtml"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ("", host.Show(page));
        EXPECT_TRUE(kqtest::Screenshot(host.window, "report-by-path").Has(RGB(0, 90, 200))) << "the picture beside it";
    }
}

TEST(WebBrowserFetchTest, StopAndCloseEndFetchesAndNoSinkIsCalledAfterward) {
    KQ_REQUIRE_TOOL("python3");
    kqtest::WebPagePeer peer;
    ASSERT_TRUE(peer.Started());
    BrowserHost host;
    // This page does not end by itself, so the fetch is certain to be under way when Stop is
    // called.
    host.Navigate(peer.Url("/endless.html"));
    EXPECT_TRUE(host.Busy());
    ASSERT_EQ(S_OK, host.browser->Stop());
    // Asked without pumping in between: Stop must have ended the navigation by the time it
    // returns.
    EXPECT_FALSE(host.Busy());
    // The condition is never true, so this pumps for its whole time limit and gives a late event
    // the chance to arrive. A stopped navigation must send none.
    kqtest::PumpUntil([] { return false; }, 1);
    EXPECT_TRUE(host.sink.events.empty());
    // The delayed page: busy until it has come, seen without pumping.
    host.Navigate(peer.Url("/delayed.html"));
    EXPECT_TRUE(host.Busy());
    // Sleeps without handling messages, for at most 100 times 100 ms, or 10 seconds. The fetch
    // must therefore get on without this thread's message loop, or Busy would stay true to the
    // end.
    for (int i = 0; i < 100 && host.Busy(); ++i) Sleep(100);
    EXPECT_FALSE(host.Busy());
    // Pumping lets the events through. Exactly 2 are expected, because the stopped navigation
    // before added none.
    EXPECT_TRUE(kqtest::PumpUntil([&] { return host.sink.events.size() == 2; }));
    kqtest::Screenshot(host.window, "delayed-page");
    // Closed during a fetch: the sink is released and never called.
    host.Navigate(peer.Url("/endless.html"));
    // The one reference is that of the connection made by Advise.
    EXPECT_EQ(1u, host.sink.references);
    ASSERT_EQ(S_OK, host.object->Close(OLECLOSE_NOSAVE));
    EXPECT_EQ(0u, host.sink.references);
    EXPECT_FALSE(host.Busy());
    kqtest::PumpUntil([] { return false; }, 1);
    // Still the two events of the delayed page; the fetch that Close cut off added nothing.
    EXPECT_EQ(2u, host.sink.events.size());
    // The host still holds its interface pointer, so the call is valid on a closed object and has
    // to be answered with an error.
    EXPECT_EQ(E_UNEXPECTED, host.browser->Refresh());
}

TEST(WebBrowserFetchTest, PageLargerThanTheBoundIsCutNotReadToItsEnd) {
    KQ_REQUIRE_TOOL("python3");
    kqtest::WebPagePeer peer;
    ASSERT_TRUE(peer.Started());
    // The limit is 65536 bytes and is set before the host exists, so it holds for its first
    // navigation.
    kqtest::SetBrowserBound(u"MaxPageBytes", 64 * 1024);
    BrowserHost host;
    // A page cut at its bound counts as shown: the failure line stays empty.
    EXPECT_EQ("", host.Show(peer.Url("/large.html")));
    std::string sent;
    // The peer logs how much it sent on its own time, perhaps after the page is complete, so the
    // log is read again until that line appears.
    ASSERT_TRUE(kqtest::PumpUntil([&] {
        for (const std::string& line : peer.Log())
            if (line.find("large_sent") != std::string::npos) sent = line;
        return !sent.empty();
    }));
    // The number follows the line's first colon. The peer counts bytes sent, which can exceed the
    // bytes the browser read by whatever the connection buffers, so the limit is a generous 32 MiB
    // (33554432) and not the 64 KiB bound.
    long bytes = std::stol(sent.substr(sent.find(':') + 1));
    EXPECT_LT(bytes, 32L << 20) << sent;
    kqtest::Screenshot(host.window, "large-page");
}

TEST(WebBrowserFetchTest, HttpsChecksTheCertificateAndIsNeverRedirectedToHttp) {
    KQ_REQUIRE_TOOL("python3");
    KQ_REQUIRE_TOOL("openssl");
    kqtest::TempFolder certificates;
    ASSERT_TRUE(kqtest::MakeTestCertificates(certificates.Path()));
    kqtest::WebPagePeer peer(certificates.Path() + "/server.pem", certificates.Path() + "/server.key");
    ASSERT_TRUE(peer.Started());
    BrowserHost host;
    // Signed by an authority this machine does not trust.
    std::string failure = host.Show(peer.SecureUrl("/table.html"));
    EXPECT_NE(std::string::npos, failure.find("the server's certificate is not trusted")) << failure;
    // No request may be logged: the certificate has to be refused before the address is asked for
    // over the connection.
    EXPECT_FALSE(peer.Requested("/table.html"));
    // Trusted through the machine's extra authorities.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\WinHttp", 0, nullptr,
                                             0, KEY_WRITE, nullptr, &key, nullptr));
    // The registry value holds a Windows path, so the certificate's Linux path is converted first.
    std::u16string ca = PlatformLinuxPathToWindows(certificates.Path() + "/ca.pem");
    // The size is in bytes and includes the terminating null, hence one more character times the
    // size of a WCHAR.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, u"ExtraCAFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(ca.c_str()),
                                            static_cast<DWORD>((ca.size() + 1) * sizeof(WCHAR))));
    RegCloseKey(key);
    // The same host and address now succeed, so the added authority must take effect without a new
    // browser.
    EXPECT_EQ("", host.Show(peer.SecureUrl("/table.html")));
    EXPECT_TRUE(peer.Requested("/dot.png"));
    // The address redirects to a page the peer would serve over plain http. It is refused for
    // leaving https, and the failure names the target.
    failure = host.Show(peer.SecureUrl("/to-http"));
    EXPECT_NE(std::string::npos, failure.find("redirected from https to " + peer.Url("/table.html"))) << failure;
    kqtest::Screenshot(host.window, "https-to-http");
}

TEST(WebBrowserFetchTest, ResourcesPerPageAndTheirBytesAreBounded) {
    KQ_REQUIRE_TOOL("python3");
    kqtest::WebPagePeer peer;
    ASSERT_TRUE(peer.Started());
    kqtest::SetBrowserBound(u"MaxResources", 1);
    BrowserHost host;
    // The page asks for a style sheet and an image. With room for one resource the image is left
    // out, and that is not a failure of the page.
    EXPECT_EQ("", host.Show(peer.Url("/table.html")));
    EXPECT_TRUE(peer.Requested("/style.css"));  // style sheets come first
    // Checked before the next Show, which does ask for the image.
    EXPECT_FALSE(peer.Requested("/dot.png"));
    // A resource longer than its bound is left out, not shown cut.
    kqtest::SetBrowserBound(u"MaxResources", 64);
    // The existing host has to use the changed bounds at its next navigation.
    kqtest::SetBrowserBound(u"MaxResourceBytes", 64);
    EXPECT_EQ("", host.Show(peer.Url("/table.html")));
    // The image is requested this time, so its absence from the picture below comes from its
    // length and not from the resource count.
    EXPECT_TRUE(peer.Requested("/dot.png"));
    kqtest::Seen seen = kqtest::Screenshot(host.window, "resources-bounded");
    EXPECT_FALSE(seen.Has(RGB(220, 20, 20))) << "the image is longer than 64 bytes";
    EXPECT_FALSE(seen.Has(RGB(0x30, 0x60, 0xc0))) << "so is the style sheet";
}

TEST(WebBrowserFetchTest, NavigationTimeEndsAPageThatNeverEnds) {
    KQ_REQUIRE_TOOL("python3");
    kqtest::WebPagePeer peer;
    ASSERT_TRUE(peer.Started());
    // Set before the host is made. The page would not end by itself, so this limit is what lets
    // Show return.
    kqtest::SetBrowserBound(u"NavigationTimeout", 500);
    BrowserHost host;
    // Running out of time ends the navigation with both events, like any other failure, so the
    // wait in Show is over well before it gives up.
    std::string failure = host.Show(peer.Url("/endless.html"));
    EXPECT_NE(std::string::npos, failure.find("the page did not come in time")) << failure;
    kqtest::Screenshot(host.window, "timed-out");
}

TEST(WebBrowserFetchTest, PageNestedDeeperThanTheBoundIsLaidOutToIt) {
    std::string page = "<html><body><p>Above the nesting</p>";
    // None of the 100000 elements is closed, so each lies inside the one before. The marked text
    // goes into the 51st, since i counts from 0, and the last text lies inside them all. Code that
    // recursed once per level would need 100000 nested calls here.
    for (int i = 0; i < 100000; ++i) page += i == 50 ? "<div>Fifty deep" : "<div>";
    page += "Beyond the bound";
    kqtest::PutFile(u"C:\\deep.html", page);
    BrowserHost host;
    // Nesting beyond the bound is no failure either; the page is shown as far as the bound allows.
    EXPECT_EQ("", host.Show(FileUrl("C:/deep.html")));
    kqtest::Seen seen = kqtest::Screenshot(host.window, "deep-page");
    EXPECT_TRUE(seen.Has(RGB(0, 0, 0))) << "the text above and inside the bound";
}

}  // namespace

}  // namespace web_browser_test
