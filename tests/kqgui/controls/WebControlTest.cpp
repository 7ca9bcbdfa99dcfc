// WebControl: the browser hosted in a window of the caller, against pages of
// a loopback http.server and a report under the machine root: what it does
// before it starts and without OLE, its waits counted in polls of get_Busy,
// the sink's answers, resizing, stopping, and release during a fetch.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>
#include "uicomponent/controls/WebControl.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WebPageTestSupport.h"

namespace web_control_test {

namespace {

// The browser behind a control, for the platform's test answers.
IUnknown* BrowserOf(WebControl& control) {
    IUnknown* browser = nullptr;
    EXPECT_EQ(S_OK, control.QueryBrowserInterface(IID_IUnknown, reinterpret_cast<void**>(&browser)));
    if (browser != nullptr) browser->Release();  // the control keeps its own reference
    return browser;
}

bool Busy(WebControl& control) {
    IWebBrowser2* browser = nullptr;
    EXPECT_EQ(S_OK, control.QueryBrowserInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)));
    VARIANT_BOOL busy = VARIANT_FALSE;
    browser->get_Busy(&busy);
    browser->Release();
    return busy != VARIANT_FALSE;
}

class WebControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(S_OK, OleInitialize(nullptr));
        window = kqtest::MakeHostWindow(u"Printer web pages");
        ASSERT_NE(nullptr, window);
    }
    void TearDown() override {
        control.Release();
        DestroyWindow(window);
        OleUninitialize();
    }
    int Start() {
        RECT rect{10, 10, 610, 430};
        return control.StartBrowser(window, &rect);
    }
    HWND BrowserWindow() const { return GetWindow(window, GW_CHILD); }

    HWND window = nullptr;
    WebControl control;
};

TEST(WebControlEmptyTest, NothingHappensBeforeStartAndStartFailsWithoutOle) {
    WebControl control;
    control.Navigate2Site(CZString(u"http://127.0.0.1:1/"), true);
    control.Refresh();
    control.StopNavigation(CZString(u"http://127.0.0.1:1/"));
    RECT rect{0, 0, 100, 100};
    control.ResizeWebControl(&rect);
    void* object = &rect;
    EXPECT_EQ(0, control.QueryBrowserInterface(IID_IUnknown, &object));
    EXPECT_FALSE(control.IsOleObjectCreated());
    // This thread has not initialised OLE.
    HWND window = kqtest::MakeHostWindow(u"No OLE");
    EXPECT_EQ(-1, control.StartBrowser(window, &rect));
    EXPECT_FALSE(control.IsOleObjectCreated());
    EXPECT_EQ(nullptr, GetWindow(window, GW_CHILD));
    kqtest::Screenshot(window, "no-control");
    DestroyWindow(window);
}

TEST(WebControlSinkTest, SinkAcceptsTheTwoEventsAndNothingElse) {
    WebControl::AdviseSink sink;
    VARIANT argument;
    VariantInit(&argument);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    DISPPARAMS one{&argument, nullptr, 1, 0};
    struct Case {
        DISPID id;
        DISPPARAMS* parameters;
        HRESULT answer;
    };
    for (const Case& c : {Case{DISPID_NAVIGATECOMPLETE2, &one, S_OK}, Case{DISPID_DOCUMENTCOMPLETE, &none, S_OK},
                          Case{250, &one, DISP_E_MEMBERNOTFOUND}, Case{DISPID_DOCUMENTCOMPLETE, nullptr,
                                                                        DISP_E_PARAMNOTOPTIONAL}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.answer, sink.Invoke(c.id, IID_NULL, 0, DISPATCH_METHOD, c.parameters, nullptr, nullptr, nullptr));
    }
    UINT count = 0;
    EXPECT_EQ(S_OK, sink.GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    LPOLESTR names[] = {nullptr};
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, sink.GetIDsOfNames(IID_IDispatch, names, 1, 0, &id));
    EXPECT_EQ(E_NOTIMPL, sink.GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    void* object = nullptr;
    EXPECT_EQ(S_OK, sink.QueryInterface(DIID_DWebBrowserEvents2, &object));
    EXPECT_EQ(E_NOINTERFACE, sink.QueryInterface(IID_IOleObject, &object));
    EXPECT_EQ(0u, sink.Release());
}

TEST_F(WebControlTest, ServedPageShowsInTheRectangleAndMovesWithIt) {
    KQ_REQUIRE_TOOL("python3");
    kqtest::WebPagePeer peer;
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(0, Start());
    EXPECT_TRUE(control.IsOleObjectCreated());
    std::string url = peer.Url("/table.html");
    control.Navigate2Site(CZString(kqtest::W(url.c_str()).c_str()), true);
    EXPECT_FALSE(Busy(control));
    EXPECT_LT(PlatformWebBrowserBusyQueries(BrowserOf(control)), 100u);
    // The events reach the control's sink, which answers them and changes nothing.
    kqtest::PumpUntil([] { return false; }, 1);
    EXPECT_EQ(u"", PlatformWebBrowserFailure(BrowserOf(control)));
    kqtest::Seen seen = kqtest::Screenshot(window, "served-page");
    EXPECT_TRUE(seen.Has(RGB(220, 20, 20))) << "the image";
    EXPECT_TRUE(seen.Has(RGB(0xff, 0xe0, 0xa0))) << "the styled table";
    RECT moved{50, 60, 250, 160};
    control.ResizeWebControl(&moved);
    RECT placed{};
    GetWindowRect(BrowserWindow(), &placed);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x + 50, placed.left);
    EXPECT_EQ(origin.y + 60, placed.top);
    EXPECT_EQ(origin.x + 250, placed.right);
    EXPECT_EQ(origin.y + 160, placed.bottom);
}

TEST_F(WebControlTest, WaitOnAPageThatNeverEndsStopsAfterAHundredPolls) {
    KQ_REQUIRE_TOOL("python3");
    kqtest::WebPagePeer peer;
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(0, Start());
    control.Navigate2Site(CZString(kqtest::W(peer.Url("/endless.html").c_str()).c_str()), true);
    EXPECT_EQ(100u, PlatformWebBrowserBusyQueries(BrowserOf(control)));
    EXPECT_TRUE(Busy(control));
    // StopNavigation ends it and starts the next page without waiting.
    control.StopNavigation(CZString(kqtest::W(peer.Url("/delayed.html").c_str()).c_str()));
    EXPECT_TRUE(Busy(control));
    control.Navigate2Site(CZString(kqtest::W(peer.Url("/delayed.html").c_str()).c_str()), true);
    EXPECT_FALSE(Busy(control));
    EXPECT_LT(PlatformWebBrowserBusyQueries(BrowserOf(control)), 150u);
    kqtest::PumpUntil([] { return false; }, 1);
    kqtest::Screenshot(window, "delayed-page");
}

TEST_F(WebControlTest, ReleasedDuringAFetchIsNeverCalledBack) {
    KQ_REQUIRE_TOOL("python3");
    kqtest::WebPagePeer peer;
    ASSERT_TRUE(peer.Started());
    {
        WebControl scoped;
        RECT rect{10, 10, 300, 200};
        ASSERT_EQ(0, scoped.StartBrowser(window, &rect));
        scoped.Navigate2Site(CZString(kqtest::W(peer.Url("/delayed.html").c_str()).c_str()), false);
    }
    // The page would have come by now; its events find no sink.
    kqtest::PumpUntil([] { return false; }, 2);
    EXPECT_EQ(nullptr, BrowserWindow());
    kqtest::Screenshot(window, "released");
}

TEST_F(WebControlTest, InstallationReportShowsFromTheMachineRoot) {
    kqtest::PutFile(u"C:\\Install\\report.xhtml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Report</title>"
                    "<style>body { font-family: Arial; font-size: 13px; } h3 { color: #204080; } "
                    "td { padding: 2px 8px; } .ok { color: #007000; }</style></head><body>"
                    "<h3>Installation finished</h3><table><tr><td>Driver</td><td class=\"ok\">installed</td></tr>"
                    "<tr><td>Printer</td><td class=\"ok\">Office 5 added</td></tr></table></body></html>");
    ASSERT_EQ(0, Start());
    control.Navigate2Site(CZString(u"file:///C:/Install/report.xhtml"), true);
    kqtest::PumpUntil([] { return false; }, 1);
    EXPECT_EQ(u"", PlatformWebBrowserFailure(BrowserOf(control)));
    kqtest::Seen seen = kqtest::Screenshot(window, "installation-report");
    EXPECT_TRUE(seen.Has(RGB(0x20, 0x40, 0x80))) << "the heading";
    // Refresh reads it again.
    control.Refresh();
    EXPECT_TRUE(kqtest::PumpUntil([&] { return !Busy(control); }));
}

}  // namespace

}  // namespace web_control_test
