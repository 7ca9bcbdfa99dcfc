// The printer-search page in a host dialog of the test's own, which hands
// every message to the page first and records what the page sends it:
// layout, the view settings and their menu, the user's printers, the
// walk-up question, and discovery against snmpd printers of a subnet of
// network namespaces with the entries drawn and their tooltips; the searches
// by typed address, by the networks of the printer ports and by a network
// chosen in the advanced search.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "tests/kqgui/discovery/DiscoveryTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WebPageTestSupport.h"
#include "environment/TCPMonPort.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/controls/UIToolTips.h"
#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"
#include "uicomponent/discovery/DeviceList.h"
#include "uicomponent/discovery/DeviceListElement.h"
#include "uicomponent/discovery/SubnetList.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "utilities/utilitiesdll/ui/PopupMenu.h"
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/registry/WinRegistry.h"
#include "platform/controls/WinToolTip.h"

namespace device_discovery_page_test {

namespace {

using Page = DeviceDiscoveryUIMolecule;
std::string N(const CZString& text) { return kqtest::N(text.c_str()); }
std::string N(const std::u16string& text) { return kqtest::N(text.c_str()); }

// One message as the host received it. The meaning of the parameters depends on the message: a
// found device carries its DeviceListElement pointer in lParam, a selection carries the entry's
// index in wParam.
struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A menu item as the page drew it.
struct MenuItem {
    // The item's own number, such as 1000 or 2005, and not the command number from 500 upwards by
    // which a pick is queued.
    int id;
    std::string text;
    bool checked;
    bool operator==(const MenuItem& o) const { return id == o.id && text == o.text && checked == o.checked; }
};

// Lets googletest print the items of a failed menu comparison as text. It is found because it
// stands in the same namespace as MenuItem.
std::ostream& operator<<(std::ostream& out, const MenuItem& item) {
    return out << "{" << item.id << ", " << item.text << ", " << item.checked << "}";
}

// The host: template 101 with an OK button, the page in its area.
class Host {
public:
    // Sets up init and creates no window, so that a test can still change init before Open. With
    // view bit 0x02 the page starts on the discovered printers, otherwise on the user's own. The
    // area is 250 wide and 198 high in dialog units.
    explicit Host(DWORD views, DWORD methods = 0) {
        init.area = RECT{7, 7, 257, 205};
        init.views = views;
        init.discoveryMethods = methods;
        init.initialContext = (views & 0x02) ? PSC_DISCOVERED_PRINTERS : PSC_MY_PRINTERS;
        init.communityName = u"public";
        init.settingsKey = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                          CZString(u"Software\\KqTest\\DiscoveryPage"), KEY_ALL_ACCESS,
                                                          false);
    }
    ~Host() {
        // Destroys the window while the page member still exists, so WM_DESTROY can reach the page
        // through Procedure.
        if (dialog != nullptr) DestroyWindow(dialog);
    }
    // The dialog keeps the address of this object in its user data, so a copy would leave messages
    // going to the first one.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // WM_INITDIALOG arrives inside CreateDialogParamW, so the page is already initialized when
    // that call returns. What the page is to know has to be in init by then. It is a function of
    // its own also because a fatal googletest assertion cannot be used in a constructor.
    void Open() {
        dialog = CreateDialogParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &Procedure,
                                    reinterpret_cast<LPARAM>(this));
        ASSERT_NE(dialog, nullptr);
        SetWindowTextW(dialog, u"Printer search");
        ShowWindow(dialog, SW_SHOW);
        PlatformPumpMessagesUntilIdle(500);
    }
    // Pumps until done answers true (bounded).
    bool PumpUntil(const std::function<bool()>& done, int milliseconds = 60000) {
        // The search runs on other threads, but its messages are handled on this one. Just
        // sleeping would keep them from arriving, so each round pumps for a short while and then
        // asks done. The answer is false when the time runs out.
        return discoverytest::WaitUntil(
            [&] {
                PlatformPumpMessagesUntilIdle(20);
                return done();
            },
            milliseconds);
    }
    // Keeps the order of arrival, so front and back of the result are the earliest and the latest
    // such message.
    std::vector<Sent> SentOf(UINT message) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.message == message) out.push_back(s);
        return out;
    }
    HWND Item(int id) const { return GetDlgItem(dialog, id); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    int Count(int list) const { return static_cast<int>(SendMessageW(Item(list), LB_GETCOUNT, 0, 0)); }
    // Gives -1, the value of LB_ERR, when nothing is selected.
    int Selected(int list) const { return static_cast<int>(SendMessageW(Item(list), LB_GETCURSEL, 0, 0)); }
    // The page keeps a pointer to its own record as the data of the list entry. The index must be
    // below Count, because for another one the list box answers LB_ERR, which would be turned into
    // a pointer here.
    _UIOptionDataStruct* Data(int list, int index) const {
        return reinterpret_cast<_UIOptionDataStruct*>(
            SendMessageW(Item(list), LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    }
    // A control's rectangle in the host's dialog units... as pixels of the host.
    RECT Pixels(RECT units) { return services.getDialogConversion().dialogUnitsToPixels(units); }
    RECT ClientRect(int id) const {
        // GetWindowRect answers in screen coordinates. Both corners are mapped into the host's
        // client area, which is what Pixels yields too, so the two can be compared directly.
        RECT r{0, 0, 0, 0};
        GetWindowRect(Item(id), &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Opens the view menu, which takes the pick queued before (items are
    // numbered from 500; none queued: the menu is dismissed).
    void OpenMenu() {
        // Both have to be emptied together: drawn is what stops an item being listed twice, and
        // items left in it would be missing from the next menu.
        menu.clear();
        drawn.clear();
        // Sent and not posted, so the menu has been shown and closed when this returns. Tests read
        // menu and the changed settings straight after it.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(Page::kViewMenuButtonId, 0),
                     reinterpret_cast<LPARAM>(Item(Page::kViewMenuButtonId)));
    }

    // Read by the page during Open; a change after that comes too late for Initialize.
    _DDUIInitStruct init;
    Page page;
    UIServices services;
    HWND dialog = nullptr;
    // Grows until a test clears it. Clearing before a step makes the next completion or selection
    // found here belong to that step.
    std::vector<Sent> sent;
    std::vector<MenuItem> menu;
    // The command numbers already listed for the menu now open.
    std::set<UINT> drawn;
    // Set to false by a test that wants a host which keeps WM_DESTROY to itself.
    bool forwardDestroy = true;

private:
    static INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            // Messages sent before WM_INITDIALOG find no host stored and are left to the dialog
            // manager further down. From here on they reach the object.
            SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
            Host* host = reinterpret_cast<Host*>(lParam);
            host->dialog = dialog;
            // The conversions are needed for placing the button on the next line, and the page
            // works with the same services, so they come before both.
            host->services.getDialogConversion().initDialogConversions(dialog);
            // The button lies right of and below the page's area, which ends at 257 and 205. It
            // exists before the page starts because the page enables and disables IDOK in its
            // host.
            const RECT ok = host->Pixels(RECT{300, 210, 350, 224});
            HWND button = CreateWindowExW(0, u"BUTTON", u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, ok.left, ok.top,
                                          ok.right - ok.left, ok.bottom - ok.top, dialog,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr, nullptr);
            SendMessageW(button, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), 0);
            // The window is not known before this message, so parentWindow is filled in here and
            // not with the rest of init.
            host->init.parentWindow = dialog;
            host->page.Initialize(host->services, host->init);
            return TRUE;
        }
        Host* host = reinterpret_cast<Host*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
        if (host == nullptr) return FALSE;
        // Records the messages in the number range from kMessageDeviceFound to
        // kMessageWalkupSelected, before the page has its turn. Messages that a test sends itself
        // are recorded as well, so a test takes its copy of the list before doing so.
        if (message >= Page::kMessageDeviceFound && message <= Page::kMessageWalkupSelected) {
            host->sent.push_back(Sent{message, wParam, lParam});
        }
        if (message == WM_DRAWITEM && lParam != 0) {
            const DRAWITEMSTRUCT& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Other owner-drawn controls send WM_DRAWITEM too. The type selects menus, and the
            // marker then tells the page's own records from other item data.
            if (item.CtlType == ODT_MENU && item.itemData != 0) {
                const auto* record = reinterpret_cast<const PopupMenuItem::OwnerDrawRecord*>(item.itemData);
                if (record->marker == PopupMenuItem::kMarker && record->item != nullptr) {
                    // One record serves several items, so the data is looked up by the number of
                    // the item being drawn.
                    const PopupMenuData* data = record->item->getMenuItemData(static_cast<int>(item.itemID));
                    // Once per item: the menu draws an item again when the pick highlights it.
                    if (data != nullptr && host->drawn.insert(item.itemID).second) {
                        host->menu.push_back(MenuItem{data->getID(), N(data->getText()), data->isSelected()});
                    }
                }
            }
        }
        // Returning here leaves the page unaware that its window is going.
        if (message == WM_DESTROY && !host->forwardDestroy) return FALSE;
        int result = 0;
        // A nonzero answer means that the page has dealt with the message, and TRUE then stops the
        // default dialog handling.
        if (host->page.HandleMessage(result, dialog, message, wParam, lParam) != 0) return TRUE;
        return FALSE;
    }
};

// Removes the key with everything under it, including Preferences. It has to run before a Host is
// constructed, since the constructor creates the key that the page will use.
void ForgetSettings() {
    RegistryKey(HKEY_CURRENT_USER, false).DeleteKeyAndSubkeys(CZString(u"Software\\KqTest\\DiscoveryPage"));
}

// Lists the printers of every maker, not only the page's own.
void ListEveryMaker() {
    RegistryKey key = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                     CZString(u"Software\\KqTest\\DiscoveryPage\\Preferences"),
                                                     KEY_ALL_ACCESS, false);
    // Has to be written before the page opens and reads it. The value counts where the host offers
    // the maker option: ViewSettingsAndTheirMenu stores 0 and still finds makerOnly at 1 in a page
    // without that option.
    key.SetLongValue(CZString(u"DiscoveryZelorOnly"), 0);
}

// Clicks the automatic search, whose busy indicator is shown and closed
// before the click returns.
void RunAutomaticSearch(Host& host) {
    // Drops the completion of the sweep at start, so that a later one found in sent comes from
    // this search.
    host.sent.clear();
    HWND busy = nullptr;
    // The click keeps this thread until the search is over, and the indicator exists just during
    // that time. Another thread therefore has to catch its window.
    std::thread user([&] { busy = PlatformWaitForWindow(nullptr, u"#32770", u"Automatic Search", -1, 5000); });
    SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kAutoSearchButtonId, 0),
                 reinterpret_cast<LPARAM>(host.Item(Page::kAutoSearchButtonId)));
    // The join comes before busy is read, as the other thread writes it.
    user.join();
    EXPECT_NE(busy, nullptr) << "the busy indicator was shown";
    EXPECT_FALSE(IsWindow(busy)) << "and closed";
}

// Callers pass -1 as the fallback, a number that is none of the expected settings, so a value that
// was not written is told from a stored 0.
LONG Setting(const char16_t* name, LONG fallback) {
    RegistryKey key = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                     CZString(u"Software\\KqTest\\DiscoveryPage\\Preferences"),
                                                     KEY_ALL_ACCESS, false);
    return key.GetLongValue(CZString(name), fallback);
}

std::vector<DiscoveredDevice> MyPrinters(const std::vector<std::pair<const char16_t*, const char16_t*>>& names) {
    std::vector<DiscoveredDevice> out;
    int host = 20;
    for (const auto& name : names) {
        std::u16string address = u"10.0.0." + std::u16string(1, static_cast<char16_t>(u'0' + host / 10)) +
                                 std::u16string(1, static_cast<char16_t>(u'0' + host % 10));
        DiscoveredDevice device = discoverytest::Network(address.c_str(), name.first, u"Zelor Lumen 300");
        device.m_CallerText3 = name.second;
        out.push_back(device);
        ++host;
    }
    return out;
}

// The views' buttons and controls stand where the layout puts them; a view
// that only takes a place creates nothing.
TEST(DeviceDiscoveryPageTest, ControlsStandAtTheirPlaces) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
    {
        // The bits 0x01, 0x02 and 0x10 stand for the user's printers, the discovered ones and the
        // manual search, which makes three buttons in the top row.
        Host host(0x01 | 0x02 | 0x10);
        host.Open();
        // n = 3 in an area 250 wide: L + 61, L + 107, L + 153 (my printers, discovered, manual search).
        const struct {
            // The buttons are 36 wide with 10 between them, and the row is centred. Three of them
            // take 3 * 36 + 2 * 10 = 128 of the 250 units, which leaves (250 - 128) / 2 = 61 on
            // the left, and the next ones follow at steps of 46. The lists end at 187 and the
            // buttons below them at 205, the lower edge of the area.
            int id;
            RECT units;
        } places[] = {
            {Page::kMyPrintersViewButtonId, {7 + 61, 7, 7 + 61 + 36, 7 + 34}},
            {Page::kDiscoveryViewButtonId, {7 + 107, 7, 7 + 107 + 36, 7 + 34}},
            {Page::kManualSearchViewButtonId, {7 + 153, 7, 7 + 153 + 36, 7 + 34}},
            {Page::kMyPrintersListId, {7, 80, 257, 80 + 198 - 91}},
            {Page::kEditButtonId, {7, 191, 22, 205}},
            {Page::kDeleteButtonId, {27, 191, 42, 205}},
            {Page::kDeleteAllButtonId, {47, 191, 62, 205}},
            {Page::kDiscoveryListId, {7, 80, 257, 80 + 198 - 91}},
            {Page::kAutoSearchButtonId, {7, 192, 107, 205}},
            {Page::kAdvancedSearchButtonId, {112, 192, 212, 205}},
            {Page::kHeadingId, {25, 51, 275, 59}},  // beside the busy sign while discovery runs
            {Page::kFilterImageId, {7, 63, 18, 73}},
            {Page::kFilterEditId, {23, 63, 23 + 250 - 61, 74}},
            {Page::kViewMenuButtonId, {217, 63, 257, 76}},
            {Page::kManualSearchListId, {7, 80, 257, 80 + 198 - 91}},
            {Page::kManualSearchLabelId, {7, 51, 257, 59}},
            {Page::kManualSearchEditId, {7, 63, 7 + 250 - 65, 74}},
            {Page::kManualSearchButtonId, {197, 63, 257, 76}},
        };
        for (const auto& place : places) {
            // Fatal, because a control that is missing would go on with an empty rectangle and
            // report a wrong place instead of a missing window.
            ASSERT_NE(host.Item(place.id), nullptr) << place.id;
            const RECT expected = host.Pixels(place.units);
            const RECT actual = host.ClientRect(place.id);
            // RECT has no comparison of its own; as vectors the four edges are compared together
            // and printed together.
            EXPECT_EQ(std::vector<LONG>({actual.left, actual.top, actual.right, actual.bottom}),
                      std::vector<LONG>({expected.left, expected.top, expected.right, expected.bottom}))
                << place.id;
        }
        kqguitest::CaptureState(host.dialog, "discovered-view");
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kManualSearchViewButtonId, 0), 0);
        PlatformPumpMessagesUntilIdle(200);
        kqguitest::CaptureState(host.dialog, "manual-view");

        // SetSize moves the lists and the buttons below them; other controls stay.
        host.page.SetSize(RECT{7, 7, 207, 185});
        const RECT list = host.ClientRect(Page::kMyPrintersListId);
        const RECT listWanted = host.Pixels(RECT{7, 80, 207, 80 + 178 - 91});
        // The new area is 200 by 178, so a list keeps 178 - 91 = 87 units of height.
        EXPECT_EQ(list.right - list.left, listWanted.right - listWanted.left);
        EXPECT_EQ(list.bottom - list.top, listWanted.bottom - listWanted.top);
        // The lower edge has moved from 205 to 185, and the buttons below the list go up by the
        // same 20 units, from 191 to 171.
        EXPECT_EQ(host.ClientRect(Page::kDeleteButtonId).top, host.Pixels(RECT{27, 171, 42, 185}).top);
        EXPECT_EQ(host.ClientRect(Page::kAdvancedSearchButtonId).left, host.Pixels(RECT{112, 171, 212, 185}).left);
        EXPECT_EQ(host.ClientRect(Page::kViewMenuButtonId).left, host.Pixels(RECT{217, 63, 257, 76}).left);

        // The heading carries the location name in brackets behind it.
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kDiscoveryViewButtonId, 0), 0);
        CZString location(u"Floor 3");
        host.page.UpdateLocationName(location);
        CZString heading;
        heading.GetWindowText(host.Item(Page::kHeadingId));
        EXPECT_EQ(N(heading), "Discovered Printers: (Floor 3)");

        // A host control's owner-drawn item while the view menu is closed is not the page's.
        DRAWITEMSTRUCT item{};
        // A static control's item with a number outside the page's own. The page has to answer 0
        // and leave result alone, so that the host draws the item itself.
        item.CtlType = ODT_STATIC;
        item.CtlID = 4000;
        int result = 0;
        EXPECT_EQ(host.page.HandleMessage(result, host.dialog, WM_DRAWITEM, 4000, reinterpret_cast<LPARAM>(&item)),
                  0);
        EXPECT_EQ(result, 0);
    }
    {
        // Walk-up: the fourth place; the view makes the browser, leaving it ends the browser.
        kqtest::WebPagePeer pages;
        // A web server of the test's own. Seeing the request arrive there proves that the browser
        // really loads the page and was not merely created.
        ASSERT_TRUE(pages.Started());
        Host host(0x01 | 0x02 | 0x04 | 0x10);
        const std::string url = pages.Url("/table.html");
        host.init.walkupPageUrl = CZString(url.c_str());
        host.Open();
        const RECT walkup = host.ClientRect(Page::kWalkupViewButtonId);
        // With a fourth button the row takes 4 * 36 + 3 * 10 = 174 units and starts at 38. The
        // walk-up button is the fourth, three steps of 46 further on, hence 38 + 138.
        EXPECT_EQ(walkup.left, host.Pixels(RECT{7 + 38 + 138, 7, 7 + 38 + 138 + 36, 41}).left);
        EXPECT_EQ(host.ClientRect(Page::kWalkupHintId).left, host.Pixels(RECT{25, 194, 200, 202}).left);
        // The page has opened on the discovered printers, and the browser is not made before its
        // view is chosen.
        EXPECT_FALSE(host.page.HasBrowserForTesting());
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kWalkupViewButtonId, 0), 0);
        EXPECT_TRUE(host.page.HasBrowserForTesting());
        // The command has returned, but loading goes on afterwards, so the request has to be
        // waited for with the messages running.
        EXPECT_TRUE(host.PumpUntil([&] { return pages.Requested("/table.html"); }, 10000)) << "the walk-up page";
        EXPECT_EQ(host.page.GetSelectedContext(), PSC_WALKUP);
        EXPECT_FALSE(IsWindowVisible(host.Item(Page::kHeadingId)));
        PlatformPumpMessagesUntilIdle(500);
        kqguitest::CaptureState(host.dialog, "walkup-view");
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kMyPrintersViewButtonId, 0), 0);
        EXPECT_FALSE(host.page.HasBrowserForTesting());
    }
    {
        Host host(0x08);
        host.Open();
        // The button without a sibling on either side is the one child of the host, which proves
        // that the page has made no control.
        EXPECT_EQ(GetWindow(host.Item(IDOK), GW_HWNDNEXT), nullptr);
        EXPECT_EQ(GetWindow(host.Item(IDOK), GW_HWNDPREV), nullptr) << "only the host's OK button";
        EXPECT_TRUE(host.sent.empty());
    }
    });
}

// The view settings: defaults without values, read from and written to
// "Preferences", never written when read-only while menu changes still act;
// the menu's items per view.
TEST(DeviceDiscoveryPageTest, ViewSettingsAndTheirMenu) {
    // The first block checks the defaults, so no stored value may be left over from another test.
    ForgetSettings();
    PlatformResetMenus();
    {
        Host host(0x01 | 0x02);
        host.init.makerOnlyOptionAvailable = true;
        host.Open();
        // These are references into the page and not copies. They show the effect of the menu
        // picks further down without being fetched again.
        const _ViewData& mine = host.page.ViewDataForTesting(PSC_MY_PRINTERS);
        const _ViewData& found = host.page.ViewDataForTesting(PSC_DISCOVERED_PRINTERS);
        EXPECT_EQ(std::vector<int>({mine.sortOrder, mine.group, mine.more, mine.showUnavailable, mine.makerOnly}),
                  std::vector<int>({1000, 0, 0, 1, 0}));
        EXPECT_EQ(std::vector<int>({found.sortOrder, found.more, found.makerOnly}), std::vector<int>({1000, 0, 1}));

        // The discovered printers' menu with the maker option.
        host.OpenMenu();
        {
            // The picture of the menu is written just when the variable names a folder; the checks
            // do not depend on it.
            const char* shots = std::getenv("KQ_SCREENSHOTS");
            if (shots != nullptr && *shots != '\0') {
                const std::string path =
                    std::string(shots) + "/DeviceDiscoveryPageTest.ViewSettingsAndTheirMenu/state-view-menu.png";
                const std::u16string wide(path.begin(), path.end());
                EXPECT_TRUE(PlatformGdiWritePng(PlatformLastMenuDC(), wide.c_str()));
            }
        }
        // No pick was queued, so the menu was dismissed, but its items had been drawn by then. The
        // ticks show the defaults checked above.
        const std::vector<MenuItem> discovered = {
            {1000, "Sort by Maker", true},        {1008, "Sort by System Name", false},
            {1002, "Sort by Model", false},       {1003, "Sort by DNS Name", false},
            {1004, "Sort by IP Address", false},  {1005, "Sort by Location", false},
            {1007, "Sort by Status", false},      {2005, "Show Fewer Details", true},
            {2002, "Show More Details", false},   {2000, "Show Unavailable Printers", false},
            {2003, "Show Only Zelor Printers", true}, {2004, "Show All Printers", false},
        };
        EXPECT_EQ(host.menu, discovered);
        std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
        ASSERT_FALSE(records.empty());
        // A separator counts as 0 here and uses up no number. The twelve items are numbered on
        // from 500, so the number to pick is 500 plus the item's place in the list above, counted
        // from 0.
        EXPECT_EQ(records.back().commandIds,
                  (std::vector<UINT>{500, 501, 502, 503, 504, 505, 506, 0, 507, 508, 0, 509, 510, 511}));

        // Choices act on the page: more details, another sort order, all makers.
        PlatformQueueMenuPick(508);
        host.OpenMenu();
        PlatformQueueMenuPick(503);
        host.OpenMenu();
        PlatformQueueMenuPick(511);
        host.OpenMenu();
        // The picks were 508 for place 8, "Show More Details", 503 for place 3, "Sort by DNS
        // Name", and 511 for place 11, "Show All Printers". They give more = 1, order 1003 and
        // makerOnly = 0.
        EXPECT_EQ(std::vector<int>({found.sortOrder, found.more, found.makerOnly}), std::vector<int>({1003, 1, 0}));

        // My printers' menu.
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kMyPrintersViewButtonId, 0), 0);
        // The number has another meaning in this view: place 11 is "Show Available Printers
        // First", which sets the group field.
        PlatformQueueMenuPick(511);  // group
        host.OpenMenu();
        const std::vector<MenuItem> myPrinters = {
            {1000, "Unsorted", true},           {1001, "Sort by Custom Name", false},
            {1008, "Sort by System Name", false}, {1002, "Sort by Model", false},
            {1003, "Sort by DNS Name", false},  {1004, "Sort by IP Address", false},
            {1005, "Sort by Location", false},  {1007, "Sort by Status", false},
            {2005, "Show Fewer Details", true}, {2002, "Show More Details", false},
            {2000, "Show Unavailable Printers", true}, {2001, "Show Available Printers First", false},
        };
        // The items were drawn before the pick took effect, so the last one is still without its
        // tick here, although the field is set on the next line.
        EXPECT_EQ(host.menu, myPrinters);
        EXPECT_TRUE(mine.group);
        host.page.PersistViewData();
    }
    // MPGroup and the three discovery values come from the picks, the others are still the
    // defaults. The -1 would show a value that PersistViewData left out.
    EXPECT_EQ(std::vector<LONG>({Setting(u"MPSort", -1), Setting(u"MPGroup", -1), Setting(u"MPMore", -1),
                                 Setting(u"MPUnavailable", -1), Setting(u"DiscoverySort", -1),
                                 Setting(u"DiscoveryMore", -1), Setting(u"DiscoveryZelorOnly", -1)}),
              std::vector<LONG>({1000, 1, 0, 1, 1003, 1, 0}));
    {
        // Read back; without the maker option the discovered list shows the maker's only and the menu ends earlier.
        Host host(0x01 | 0x02);
        host.init.readOnlyPreferences = true;
        host.Open();
        const _ViewData& found = host.page.ViewDataForTesting(PSC_DISCOVERED_PRINTERS);
        // Order and details are the values stored by the first page. The stored 0 for the maker is
        // passed over because this host does not offer the option.
        EXPECT_EQ(std::vector<int>({found.sortOrder, found.more, found.makerOnly}), std::vector<int>({1003, 1, 1}));
        EXPECT_TRUE(host.page.ViewDataForTesting(PSC_MY_PRINTERS).group);
        PlatformQueueMenuPick(500);
        host.OpenMenu();
        // Twelve items less the three from "Show Unavailable Printers" onwards leave nine, ending
        // with the details.
        EXPECT_EQ(host.menu.size(), 9u);
        EXPECT_EQ(host.menu.back(), (MenuItem{2002, "Show More Details", true}));
        EXPECT_EQ(found.sortOrder, SORT_DEFAULT) << "read-only: the change acts";
        EXPECT_FALSE(host.Enabled(Page::kEditButtonId));
        host.page.PersistViewData();
    }
    // This page changed its order to the default and was asked to persist. The 1003 of the first
    // page still being there shows that neither step wrote.
    EXPECT_EQ(Setting(u"DiscoverySort", -1), 1003) << "read-only: nothing written";
}

// The user's printers: rename stores at most 30 characters, remove asks
// naming the printer, removing the last disables the buttons and OK.
TEST(DeviceDiscoveryPageTest, RenameAndRemoveTheUsersPrinters) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        ForgetSettings();
        PlatformResetMessageBoxes();
        // One printer with a custom name and one without, for the two ways in which the question
        // can name a printer. The vector is declared before the host, so it outlives the page that
        // was given its address.
        const std::vector<DiscoveredDevice> mine = MyPrinters({{u"alpha", u"Desk"}, {u"beta", u""}});
        Host host(0x01);
        host.init.myPrinters = &mine;
        host.init.selectFirstEntry = true;
        host.Open();
        ASSERT_EQ(host.Count(Page::kMyPrintersListId), 2);
        EXPECT_EQ(host.Selected(Page::kMyPrintersListId), 0);
        EXPECT_FALSE(host.page.IsMyPrintersListDirty());

        // Entries without the second block are 48 high; a printer that does not answer is grey.
        EXPECT_EQ(SendMessageW(host.Item(Page::kMyPrintersListId), LB_GETITEMHEIGHT, 0, 0), 48);
        // Waits for the look-ups of both entries, as their result decides whether an entry is
        // drawn grey.
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(discoverytest::RunEnded(host.Data(Page::kMyPrintersListId, i)->element));
        InvalidateRect(host.Item(Page::kMyPrintersListId), nullptr, TRUE);
        PlatformPumpMessagesUntilIdle(500);
        const kqguitest::Picture list = kqguitest::CaptureState(host.Item(Page::kMyPrintersListId), "my-printers-less");
        EXPECT_FALSE(host.Data(Page::kMyPrintersListId, 1)->enabled);
        EXPECT_FALSE(host.Enabled(IDOK)) << "the selected printer does not answer";
        // Counts coloured pixels in the picture at the left of the second entry. Entries are 48
        // high, so adding 48 to y skips the first one.
        int accent = 0, badge = 0;
        for (int y = 1; y < 47; ++y)
            for (int x = 1; x < 48; ++x) {
                accent += list.At(x, 48 + y) == RGB(0, 84, 166);
                badge += list.At(x, 48 + y) == RGB(40, 150, 60) || list.At(x, 48 + y) == RGB(200, 30, 30);
            }
        EXPECT_EQ(accent, 0) << "the disabled picture has no accent colour";
        EXPECT_EQ(badge, 0) << "no status badge";

        // Rename, played from a second thread: more than 30 characters cannot be typed.
        std::thread user([&] {
            // The rename dialog holds the main thread inside the command sent below, so it has to
            // be found and played from here.
            HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Edit Printer", -1, 10000);
            if (dialog == nullptr) return;
            HWND edit = GetDlgItem(dialog, 1023);
            PlatformClick(edit);
            // The click may put the caret anywhere in the text. End moves it behind "Desk", so
            // that the typing adds to the name.
            PlatformPressKey(edit, VK_END);
            PlatformType(edit, u" by the window, next to the long corridor");
            PlatformWaitForIdle(dialog, 2000);
            kqguitest::CaptureState(dialog, "rename-dialog");
            PlatformClickButton(GetDlgItem(dialog, IDOK));
        });
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kEditButtonId, 0), 0);
        user.join();
        DiscoveredDevice* renamed = host.page.GetSelectedDevice();
        ASSERT_NE(renamed, nullptr);
        // "Desk" has 4 characters, so 26 of the typed ones fit before the limit of 30, and the
        // text stops within "the".
        EXPECT_EQ(N(renamed->m_CallerText3), "Desk by the window, next to th");
        EXPECT_TRUE(host.page.IsMyPrintersListDirty());

        // Remove asks with the custom name, then the system name; No keeps the printer.
        PlatformQueueMessageBoxAnswer(IDNO);
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kDeleteButtonId, 0), 0);
        // The answer No leaves the count as it was; the same command with Yes then takes one entry
        // away.
        EXPECT_EQ(host.Count(Page::kMyPrintersListId), 2);
        PlatformQueueMessageBoxAnswer(IDYES);
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kDeleteButtonId, 0), 0);
        ASSERT_EQ(host.Count(Page::kMyPrintersListId), 1);
        // After the removal the other printer is selected, so the button stays usable, and the
        // next command removes "beta" without a selection being made by the test.
        EXPECT_TRUE(host.Enabled(Page::kDeleteButtonId));
        PlatformQueueMessageBoxAnswer(IDYES);
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kDeleteButtonId, 0), 0);
        EXPECT_EQ(host.Count(Page::kMyPrintersListId), 0);
        std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(N(boxes[0].text), "Remove \"Desk by the window, next to th\" from My Printers?");
        // The third question names the printer without a custom name, so its system name stands
        // in.
        EXPECT_EQ(N(boxes[2].text), "Remove \"beta\" from My Printers?");
        EXPECT_EQ(N(boxes[0].caption), "Printer Search");
        // The mask keeps the kind of buttons and drops the other flags, such as an icon, which the
        // test leaves open.
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        // OK is part of this list because the page controls it in the host: with nothing to select
        // there is nothing to go on with.
        for (int id : {int(Page::kEditButtonId), int(Page::kDeleteButtonId), int(Page::kDeleteAllButtonId), IDOK}) {
            EXPECT_FALSE(host.Enabled(id)) << id;
        }
        EXPECT_TRUE(host.page.IsMyPrintersListDirty());
        std::list<DiscoveredDevice*> left;
        host.page.GetMyPrintersAsPrintingDevices(left);
        EXPECT_TRUE(left.empty());
    });
}

// In Hebrew the rename dialog is the mirrored template and the questions read right to left.
TEST(DeviceDiscoveryPageTest, HebrewMirrorsTheRenameDialogAndTheQuestions) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        // The title "Edit Printer" is kept because the thread below searches for it. The row 274
        // has a %s for the printer's name, and the & in row 270 has to be gone when that text
        // serves as a caption.
        kqguitest::UseTextTable("he", "40586\tHEB\n42400\tEdit Printer\n42401\tName:\n165\tOK\n166\tCancel\n274\tRemove %s?\n"
                                      "270\t&Search\n");
        PlatformResetMessageBoxes();
        const std::vector<DiscoveredDevice> mine = MyPrinters({{u"alpha", u"Desk"}});
        Host host(0x01);
        host.init.myPrinters = &mine;
        host.init.selectFirstEntry = true;
        host.Open();
        LONG_PTR editStyle = 0;
        std::thread user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Edit Printer", -1, 10000);
            if (dialog == nullptr) return;
            // The style is read while the dialog is open and checked after the join. A
            // right-aligned edit is what tells the mirrored template from the ordinary one.
            editStyle = GetWindowLongPtrW(GetDlgItem(dialog, 1023), GWL_STYLE);
            PlatformWaitForIdle(dialog, 2000);
            kqguitest::CaptureState(dialog, "rename-dialog-mirrored");
            PlatformClickButton(GetDlgItem(dialog, IDCANCEL));
        });
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kEditButtonId, 0), 0);
        user.join();
        EXPECT_NE(editStyle & ES_RIGHT, 0) << "template 120";
        EXPECT_FALSE(host.page.IsMyPrintersListDirty()) << "cancelled";
        PlatformQueueMessageBoxAnswer(IDNO);
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kDeleteButtonId, 0), 0);
        std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        // The name is put into the table's text, which shows that the question comes from the
        // table and not from a built-in wording.
        EXPECT_EQ(N(boxes[0].text), "Remove Desk?");
        EXPECT_EQ(N(boxes[0].caption), "Search");
        EXPECT_NE(boxes[0].type & 0x00100000u, 0u);
    });
}

// A host that never hands the page its WM_DESTROY: the page ends the
// discovery still sweeping when it goes, before its threads call it again.
TEST(DeviceDiscoveryPageTest, APageGoneFirstEndsItsDiscovery) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TestSubnet subnet{"10.9.4.", 27};
        // Just this side joins the subnet. With 27 mask bits there are 30 host addresses to try
        // and no printer among them, which keeps the sweep busy for a while.
        ASSERT_TRUE(subnet.JoinHere({1}));
        const auto start = std::chrono::steady_clock::now();
        {
            Host host(0x02, 0x200);
            // With WM_DESTROY held back, the page's own destruction is what is left to stop the
            // sweep.
            host.forwardDestroy = false;
            host.Open();
            // Makes sure that the case really arises: a sweep finished by now would leave nothing
            // to be ended.
            EXPECT_TRUE(host.SentOf(Page::kMessageDiscoveryFinished).empty()) << "the sweep is still going";
        }
        // The sweep's threads were joined with the page; nothing calls into it later.
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        // The limit covers the life of the host and the two seconds of waiting. It fails when
        // ending the page takes as long as a sweep left to run on.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    });
}

// A walk-up request names a printer any host of the network may claim: the
// user is asked before the host hears of it.
TEST(DeviceDiscoveryPageTest, WalkupRequestsAreConfirmedFirst) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
    PlatformResetMessageBoxes();
    Host host(0x02 | 0x04);
    // The walk-up view needs some address to open, and a blank page brings no network traffic into
    // the test.
    host.init.walkupPageUrl = u"about:blank";
    host.Open();
    // Stands in for a request from the network. The answer is queued first because the question
    // comes up while the messages are pumped. The device is allocated for the message, and the
    // test keeps no pointer to it once it is posted.
    auto request = [&](const char16_t* address, int answer) {
        DiscoveredDevice device = discoverytest::Network(address, u"front", u"Zelor Lumen 300");
        PlatformQueueMessageBoxAnswer(answer);
        PostMessageW(host.dialog, Page::kMessageWalkupRequest, 0,
                     reinterpret_cast<LPARAM>(new DiscoveredDevice(device)));
        PlatformPumpMessagesUntilIdle(200);
    };
    const struct {
        const char16_t* address;
        int answer;
        size_t sentAfter;
        const char* walkup;
    } cases[] = {
        {u"10.0.0.40", IDNO, 0, ""},           // declined: nothing sent, nothing kept
        {u"10.0.0.41", IDYES, 1, "10.0.0.41"},  // confirmed outside the walk-up view
        {u"10.0.0.42", IDYES, 2, "10.0.0.42"},  // the last one stays
        {u"10.0.0.43", IDNO, 2, "10.0.0.42"},
    };
    for (const auto& c : cases) {
        request(c.address, c.answer);
        EXPECT_EQ(host.SentOf(Page::kMessageWalkupSelected).size(), c.sentAfter) << N(std::u16string(c.address));
        DiscoveredDevice* kept = host.page.WalkupDeviceForTesting();
        // A missing device is compared as an empty text, which is what the first case expects.
        EXPECT_EQ(kept != nullptr ? N(kept->m_IPAddress) : "", c.walkup);
    }
    std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    // One question for each of the four requests, the declined ones included.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(N(boxes[0].text),
              "A printer asks to be installed from its front panel:\n\nZelor Lumen 300 at 10.0.0.40\n\n"
              "Install this printer?");
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    // The requests were confirmed in another view. Changing to the walk-up view makes the kept
    // printer the selected one.
    SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kWalkupViewButtonId, 0), 0);
    DiscoveredDevice* selected = host.page.GetSelectedDevice();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(N(selected->m_IPAddress), "10.0.0.42");
    });
}


// The walk-up view listens while it is shown: a printer's install request
// from its front panel reaches the user's question, then the host.
TEST(DeviceDiscoveryPageTest, WalkupPrinterOfTheNetworkIsAskedAbout) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        PlatformResetMessageBoxes();
        kqtest::TempFolder folder;
        kqtest::TestSubnet subnet{"10.9.3.", 27};
        kqtest::PeerNamespace printer;
        kqtest::SnmpAgent agent;
        kqtest::SimulatedPrinter lumen;
        lumen.sysName = "front";
        ASSERT_TRUE(subnet.JoinHere({1}) && subnet.Join(printer, {5}));
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "w", "10.9.3.5", lumen, printer.Launcher())) << agent.Error();
        Host host(0x02 | 0x04);
        host.init.walkupPageUrl = u"about:blank";
        host.Open();
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kWalkupViewButtonId, 0), 0);
        // Queued before the sender starts, since the question appears as soon as the request has
        // been handled.
        PlatformQueueMessageBoxAnswer(IDYES);
        // An install request ("<type>2</type>") from the printer's port 1204.
        const std::string install = "7a656c6f72013c747970653e323c2f747970653e";
        // The command blocks until the script has ended, while the request has to be handled by
        // the pumping below. That is why the two run on different threads.
        std::thread sender([&] {
            kqtest::RunCommand("nsenter -t " + std::to_string(printer.Pid()) + " -n python3 " KQ_WALKUP_PRINTER
                               " --bind 10.9.3.5 --target 10.9.3.1 --wait 3 --log " + folder.Path() +
                               "/walkup.log " + install);
        });
        const bool arrived = host.PumpUntil([&] { return !host.SentOf(Page::kMessageWalkupSelected).empty(); }, 20000);
        // Joined before the assertion: an ASSERT leaves the function, and destroying a thread that
        // has not been joined would end the process.
        sender.join();
        ASSERT_TRUE(arrived);
        std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        // The question names the address the request came from, which here is the one the
        // printer's script was bound to.
        EXPECT_NE(N(boxes[0].text).find("at 10.9.3.5"), std::string::npos) << N(boxes[0].text);
        DiscoveredDevice* selected = host.page.GetSelectedDevice();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(N(selected->m_IPAddress), "10.9.3.5");
    });
}

// The text lines of an entry by sort order: which names, in which order,
// which one bold; the count is the row of the icons.
TEST(DeviceDiscoveryPageTest, EntryLinesFollowTheSortOrder) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        discoverytest::Page page;
        // The list is used without a window; the text lines are computed from an element and the
        // view settings alone.
        DeviceList list(nullptr, CZString(), CZString(u"public"), &page.molecule);
        auto printer = [](const char16_t* address, const char16_t* custom, const char16_t* system,
                          const char16_t* model, const char16_t* location) {
            DiscoveredDevice device = discoverytest::Network(address, system, model);
            device.m_CallerText3 = custom;
            device.m_Location = location;
            return device;
        };
        // The four printers lack different names: 30 has none at all, 31 no custom name, 32 has
        // them all, and 33 has neither custom nor system name. The cases below find them by these
        // addresses.
        list.AddMyPrinters({printer(u"10.0.0.30", u"", u"", u"", u""),
                            printer(u"10.0.0.31", u"", u"sys", u"Model M", u"Hall"),
                            printer(u"10.0.0.32", u"Desk", u"sys", u"Model M", u"Hall"),
                            printer(u"10.0.0.33", u"", u"", u"Model M", u"Hall")});
        const struct {
            const char16_t* address;
            SortOrder order;
            bool more;
            int count;
            std::string lines;  // "*" marks a bold line
        } cases[] = {
            {u"10.0.0.30", SORT_DEFAULT, false, 2, "*<Name Not Available>|10.0.0.30"},
            {u"10.0.0.31", SORT_DEFAULT, false, 3, "*sys|10.0.0.31|Hall"},
            {u"10.0.0.32", SORT_DEFAULT, false, 3, "*Desk|sys|10.0.0.32"},
            {u"10.0.0.31", SORT_DEFAULT, true, 4, "*sys|10.0.0.31|Hall|Black and white"},
            {u"10.0.0.33", SORT_MODEL, false, 3, "*Model M|10.0.0.33|Hall"},
            {u"10.0.0.32", SORT_MODEL, false, 3, "*Model M|Desk|10.0.0.32"},
            {u"10.0.0.32", SORT_CUSTOM_NAME, false, 3, "*Desk|sys|10.0.0.32"},
            {u"10.0.0.31", SORT_CUSTOM_NAME, false, 3, "*|sys|10.0.0.31"},
            {u"10.0.0.33", SORT_LOCATION, false, 3, "*Hall|10.0.0.33"},
            {u"10.0.0.32", SORT_LOCATION, false, 3, "Desk|sys|*Hall"},  // no room for the address
            {u"10.0.0.31", SORT_ADDRESS, false, 3, "sys|*10.0.0.31|Hall"},
            {u"10.0.0.31", SORT_SYSTEM_NAME, false, 3, "*sys|10.0.0.31|Hall"},
            {u"10.0.0.31", SORT_NONE, true, 0, ""},
        };
        for (const auto& c : cases) {
            // The element is looked up with a device that has nothing but the address filled in,
            // so the address is enough to find an entry.
            DeviceListElement* element = list.FindElement(discoverytest::Network(c.address));
            ASSERT_NE(element, nullptr);
            // A new object for each case, so that the fields not set here have their defaults.
            _ViewData view;
            view.sortOrder = c.order;
            view.more = c.more;
            std::vector<Page::EntryLine> lines;
            const int count = Page::ComposeTextLines(element, view, lines);
            std::string text;
            // Joins the lines into one text with "|" between them and "*" before a bold one, so
            // order, wording and bold type are checked in one comparison.
            for (const Page::EntryLine& line : lines) text += (text.empty() ? "" : "|") + std::string(line.bold ? "*" : "") + N(line.text);
            EXPECT_EQ(text, c.lines) << c.order << " " << N(std::u16string(c.address));
            EXPECT_EQ(count, c.count) << c.order << " " << N(std::u16string(c.address));
        }
    });
}

TEST(DeviceDiscoveryPageTest, TonerAndTrayLevelsPickTheirFillStep) {
    // The cases sit on both sides of the limits: 24 is still step 1 and 25 is step 2, 99 is step 4
    // and 100 is step 5. Negative levels are codes and not amounts, and each of the three tested
    // has a fixed step. A level of 50 with the base 361 gives the bitmap 361 + 3 = 364.
    const struct {
        int level;
        int step;
    } cases[] = {{0, 0}, {-2, 0}, {-1, 1}, {1, 1}, {24, 1}, {25, 2}, {50, 3}, {75, 4}, {99, 4}, {100, 5}, {-3, 5}};
    for (const auto& c : cases) EXPECT_EQ(Page::IconBitmapFor(361, c.level), 361 + c.step) << c.level;
    // Every step of every set is a bitmap of the library.
    for (int base : {361, 368, 375, 382, 395, 402, 409, 416, 423, 430}) {
        for (int step = 0; step < 6; ++step) {
            // Loaded from the UI library's resources, so a base with a gap in its six numbers
            // shows up here and not as an empty icon.
            HBITMAP bitmap = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(base + step));
            EXPECT_NE(bitmap, nullptr) << base + step;
            if (bitmap != nullptr) DeleteObject(bitmap);
        }
    }
}

// The tooltip texts the page sets, in order.
std::vector<std::string>* g_tips = nullptr;
// The tooltip window's own procedure, kept while TipSpy stands in its place. TipSpy needs it for
// every call and the test needs it to put things back.
WNDPROC g_tipProcedure = nullptr;
// Stands in for the tooltip window's procedure and writes down the texts set. A window procedure
// carries no data of the test, which is why the list is reached through a global. Each message is
// passed on, so the tooltip goes on working as usual.
LRESULT TipSpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TTM_UPDATETIPTEXTW && lParam != 0 && g_tips != nullptr) {
        const TOOLINFOW& info = *reinterpret_cast<const TOOLINFOW*>(lParam);
        // The text member may also be null or a resource number instead of a pointer. Both are
        // recorded as an empty text, because reading them as a string would fail.
        g_tips->push_back(info.lpszText != nullptr && !IS_INTRESOURCE(info.lpszText) ? kqtest::N(info.lpszText) : "");
    }
    return CallWindowProcW(g_tipProcedure, window, message, wParam, lParam);
}

std::string Int(const std::string& oid, int value) { return kqtest::OverrideInteger(oid, value); }
std::string Txt(const std::string& oid, const std::string& text) { return kqtest::OverrideText(oid, text); }

// Builds the override lines for one tray. Column 10 changes with the tray against the 500 in
// column 9: tray 1 gets 250, tray 2 gets 500 and tray 3 gets 0, and so on in turn, so eight trays
// show different levels.
std::string TrayColumns(int t) {
    const std::string c = "1.3.6.1.2.1.43.8.2.1.";
    // The column comes before the row in the number, so column 10 of tray 3 ends in ".10.1.3".
    auto at = [&](int column) { return c + std::to_string(column) + ".1." + std::to_string(t); };
    return Int(at(3), 4) + Int(at(6), 297000) + Int(at(7), 210000) + Int(at(9), 500) + Int(at(10), 250 * (t % 3)) +
           Int(at(11), 0) + Txt(at(13), "Tray " + std::to_string(t)) + Txt(at(18), "") + Int(at(20), 0) +
           Txt(at(21), "Plain") + Txt(at(22), "white");
}

// Discovery of the printers of a subnet of namespaces: every one is listed,
// selections reach the host, the filter hides and shows entries, the entries
// are drawn as the view settings say and their parts have their tooltips.
TEST(DeviceDiscoveryPageTest, DiscoveredPrintersAreListedDrawnAndExplained) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        ForgetSettings();
        // Has to follow ForgetSettings, which would delete the value again. Without it the printer
        // of the other maker would not be listed.
        ListEveryMaker();
        kqtest::TempFolder folder;
        discoverytest::LumenMachine machine;
        kqtest::TestSubnet subnet{"10.9.2.", 27};
        kqtest::PeerNamespace printers;
        ASSERT_TRUE(subnet.JoinHere({1}) && subnet.Join(printers, {5, 6, 7}));
        // Declared after the folder and the namespace, so the agents are gone before the things
        // they run in. Holding them by pointer keeps each one in place while the vector grows.
        std::vector<std::unique_ptr<kqtest::SnmpAgent>> agents;
        auto agent = [&](const std::string& name, int host, kqtest::SimulatedPrinter printer) {
            agents.push_back(std::make_unique<kqtest::SnmpAgent>());
            return agents.back()->StartPrinter(folder.Path(), name, subnet.Address(host), printer,
                                               printers.Launcher());
        };
        kqtest::SimulatedPrinter lumen;
        lumen.sysObjectId = ".1.3.6.1.4.1.32473.1.30";
        lumen.sysName = "lumen-a";
        lumen.description = "Zelor Lumen 300;FW 2";
        lumen.deviceTypes = {{1, 3}, {2, 5}};
        lumen.mediaPaths = {{2, 4}};
        const std::string supplies = "1.3.6.1.2.1.43.11.1.1.";
        // Gives the supplies different kinds of values: 0 and 600 out of 1000, and the two codes
        // -3 and -1 without a capacity.
        lumen.extra = Int(supplies + "8.1.1", 1000) + Int(supplies + "9.1.1", 0) + Int(supplies + "9.1.2", -3) +
                      Int(supplies + "8.1.3", 1000) + Int(supplies + "9.1.3", 600) + Int(supplies + "9.1.4", -1) +
                      Txt("1.3.6.1.2.1.1.6.0", "Hall 2");
        for (int t = 1; t <= 8; ++t) lumen.extra += TrayColumns(t);
        // Copied when lumen already has its trays, but extra is replaced right after, so this
        // printer has neither the trays nor the supplies of the first and differs in location.
        kqtest::SimulatedPrinter second = lumen;
        second.sysName = "lumen-b";
        second.extra = Txt("1.3.6.1.2.1.1.6.0", "Annex");
        kqtest::SimulatedPrinter foreign;
        foreign.sysObjectId = ".1.3.6.1.4.1.9999.1";
        foreign.sysName = "other";
        foreign.description = "Printer X;FW 1";
        foreign.deviceTypes = {{1, 3}, {2, 5}};
        ASSERT_TRUE(agent("a", 5, lumen) && agent("b", 6, second) && agent("c", 7, foreign));

        // The method bit 0x200 makes the page sweep the networks at its start.
        Host host(0x01 | 0x02, 0x200);
        host.init.printerHandle = machine.Printer();
        host.init.driverModelName = u"Zelor Lumen 300";
        host.init.makerOnlyOptionAvailable = true;
        host.init.selectFirstEntry = true;
        host.Open();
        // Fatal, because the checks that follow take the list to be filled.
        ASSERT_TRUE(host.PumpUntil([&] { return !host.SentOf(Page::kMessageDiscoveryFinished).empty(); }));
        PlatformPumpMessagesUntilIdle(200);
        const int list = Page::kDiscoveryListId;
        ASSERT_EQ(host.Count(list), 3);
        // The details of an entry arrive on its own threads after it was listed, so each entry is
        // waited for before pictures and texts are looked at.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(discoverytest::RunEnded(host.Data(list, i)->element));
        PlatformPumpMessagesUntilIdle(300);

        // The first find is selected and the host told with index 0; later finds keep that printer selected.
        const std::vector<Sent> found = host.SentOf(Page::kMessageDeviceFound);
        ASSERT_EQ(found.size(), 3u);
        // Takes the selections from the first find onwards, so that one sent while the list was
        // still empty is left out.
        std::vector<Sent> selections;
        bool afterFirst = false;
        for (const Sent& s : host.sent) {
            afterFirst = afterFirst || s.message == Page::kMessageDeviceFound;
            if (afterFirst && s.message == Page::kMessageDiscoverySelection) selections.push_back(s);
        }
        ASSERT_FALSE(selections.empty());
        EXPECT_EQ(selections[0].wParam, 0u);
        EXPECT_EQ(selections[0].lParam, 1);
        // The entries are sorted, so later finds may move the first one to another index. The
        // element's pointer stays the same and tells whether it is still the selected printer.
        EXPECT_EQ(host.Data(list, host.Selected(list))->element,
                  reinterpret_cast<DeviceListElement*>(found[0].lParam));
        // A printer found again keeps its one entry.
        SendMessageW(host.dialog, Page::kMessageDeviceFound, 0, found[1].lParam);
        EXPECT_EQ(host.Count(list), 3);

        // A click selects and tells the host; a double-click asks it to go on; OK follows the entry.
        host.sent.clear();
        const LONG height = static_cast<LONG>(SendMessageW(host.Item(list), LB_GETITEMHEIGHT, 1, 0));
        EXPECT_EQ(height, 48);
        // Entries are 48 high here, so y = 58 lies within the second one.
        POINT secondEntry{120, height + 10};
        PlatformClick(host.Item(list), &secondEntry);
        PlatformPumpMessagesUntilIdle(200);
        ASSERT_FALSE(host.SentOf(Page::kMessageDiscoverySelection).empty());
        EXPECT_EQ(host.SentOf(Page::kMessageDiscoverySelection).back().wParam, 1u);
        EXPECT_EQ(host.SentOf(Page::kMessageDiscoverySelection).back().lParam, 1);
        EXPECT_TRUE(host.Enabled(IDOK));
        PlatformDoubleClick(host.Item(list), &secondEntry);
        PlatformPumpMessagesUntilIdle(200);
        EXPECT_EQ(host.SentOf(Page::kMessageDoubleClick).size(), 1u);
        SendMessageW(host.Item(list), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        // LB_SETCURSEL does not notify the parent, so the page learns of the cleared selection
        // through this message.
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), 0);
        EXPECT_FALSE(host.Enabled(IDOK)) << "no selection";

        // The filter hides entries; with nothing listed OK follows the filter text; cleared, all come back.
        HWND filter = host.Item(Page::kFilterEditId);
        PlatformClick(filter);
        // Real typing, whose effect on the list may come a little later, so the count is waited
        // for. The "zz" typed next is added to the text, and "lumen-bzz" matches no printer.
        PlatformType(filter, u"lumen-b");
        EXPECT_TRUE(host.PumpUntil([&] { return host.Count(list) == 1; }, 5000)) << host.Count(list);
        PlatformType(filter, u"zz");
        EXPECT_TRUE(host.PumpUntil([&] { return host.Count(list) == 0; }, 5000)) << host.Count(list);
        EXPECT_TRUE(host.Enabled(IDOK)) << "an address may be typed";
        SetWindowTextW(filter, u"10.9.2.20");
        // With the message sent directly the filter has been applied when the call returns, and
        // the checks can follow without waiting.
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kFilterEditId, EN_UPDATE), 0);
        EXPECT_EQ(host.page.GetSelectedDevice(), nullptr) << "nobody answers at the typed address";
        EXPECT_TRUE(host.page.UserEnteredDeviceIp());
        SetWindowTextW(filter, u"  ");
        EXPECT_EQ(host.page.GetSelectedDevice(), nullptr) << "nothing typed: nothing identified";
        SetWindowTextW(filter, u"");
        SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kFilterEditId, EN_UPDATE), 0);
        ASSERT_EQ(host.Count(list), 3);
        PlatformPumpMessagesUntilIdle(300);
        kqguitest::CaptureState(host.Item(list), "less-by-maker");
        for (int i = 0; i < 3; ++i) {
            // An entry drawn without the icon row has -1 in these rectangles, which keeps the
            // mouse from finding an icon there.
            const RECT toner = host.Data(list, i)->element->GetTonerIconRect();
            const RECT trays = host.Data(list, i)->element->GetTrayIconRect();
            EXPECT_EQ(std::vector<LONG>({toner.left, toner.top, toner.right, toner.bottom, trays.left, trays.right}),
                      std::vector<LONG>(6, -1))
                << "no icons without the second block";
        }

        // Choosing the sort order in use rebuilds nothing.
        std::vector<_UIOptionDataStruct*> before;
        // A rebuilt list would have new records, so unchanged pointers prove that the entries were
        // left alone.
        for (int i = 0; i < 3; ++i) before.push_back(host.Data(list, i));
        PlatformQueueMenuPick(500);
        host.OpenMenu();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(host.Data(list, i), before[i]);

        // More details: 108 high, capability text and icons; three sort orders seen.
        PlatformQueueMenuPick(508);
        host.OpenMenu();
        EXPECT_EQ(SendMessageW(host.Item(list), LB_GETITEMHEIGHT, 0, 0), 108);
        PlatformPumpMessagesUntilIdle(300);
        kqguitest::CaptureState(host.Item(list), "more-by-maker");
        const struct {
            UINT pick;
            const char* name;
        } orders[] = {{502, "more-by-model"}, {504, "more-by-address"}, {505, "more-by-location"}};
        // 502, 504 and 505 are places 2, 4 and 5 of the menu: model, IP address and location. The
        // last of them stays in force for the rest of the test.
        for (const auto& order : orders) {
            PlatformQueueMenuPick(order.pick);
            host.OpenMenu();
            PlatformPumpMessagesUntilIdle(300);
            kqguitest::CaptureState(host.Item(list), order.name);
        }
        kqguitest::CaptureState(host.dialog, "discovered-more");

        // A changed element repaints the list only while its entry is in view.
        {
            HWND window = host.Item(list);
            // Scrolling up and pumping leaves nothing waiting to be painted, so that an area found
            // later comes from the messages sent below.
            SendMessageW(window, LB_SETTOPINDEX, 0, 0);
            PlatformPumpMessagesUntilIdle(200);
            RECT client{0, 0, 0, 0};
            GetClientRect(window, &client);
            const int shown = client.bottom / 108;  // entries whose top is in view
            // An entry may be cut off at the lower edge, so one more than the full ones is taken
            // as visible. The third is out of view when the list is less than 216 pixels high.
            ASSERT_LT(shown + 1, 3) << "the last entry is out of view";
            RECT dirty{0, 0, 0, 0};
            ASSERT_FALSE(GetUpdateRect(window, &dirty, FALSE));
            SendMessageW(host.dialog, Page::kMessageElementChanged, 0, reinterpret_cast<LPARAM>(host.Data(list, 2)->element));
            EXPECT_FALSE(GetUpdateRect(window, &dirty, FALSE)) << "out of view";
            SendMessageW(host.dialog, Page::kMessageElementChanged, 0, reinterpret_cast<LPARAM>(host.Data(list, 0)->element));
            EXPECT_TRUE(GetUpdateRect(window, &dirty, FALSE)) << "in view";
            // Paints the area just marked, so that it is not left over for the next steps.
            PlatformPumpMessagesUntilIdle(200);
        }

        // The icon row of the printer with eight trays, and its tooltips.
        int index = -1;
        // The list is sorted by location now, so the printer with the trays is searched for by
        // name and not expected at a fixed index.
        for (int i = 0; i < 3; ++i)
            if (N(host.Data(list, i)->element->GetSystemName()) == "lumen-a") index = i;
        ASSERT_NE(index, -1);
        DeviceListElement* element = host.Data(list, index)->element;
        const RECT trays = element->GetTrayIconRect();
        // Icons are 16 wide and follow each other at steps of 18, so eight of them span 7 * 18 +
        // 16 = 142 pixels.
        EXPECT_EQ(trays.right - trays.left, 7 * 18 + 16) << "eight tray icons";
        const RECT toner = element->GetTonerIconRect();
        // A negative level brings no toner icon, so the expected width is worked out from the
        // colours that have a level of 0 or more.
        int toners = 0;
        for (INT32 level : {element->GetCyanLevel(), element->GetMagentaLevel(), element->GetYellowLevel(),
                            element->GetBlackLevel()})
            toners += level >= 0;
        ASSERT_GT(toners, 0);
        EXPECT_EQ(toner.right - toner.left, (toners - 1) * 18 + 16);
        // The trays start 7 pixels after the last toner icon: the 2 that follow an icon and 5 more
        // to set the groups apart.
        EXPECT_EQ(trays.left, toner.right + 2 + 5);

        std::vector<std::string> tips;
        // Set before the window procedure is exchanged, so that the first text is already
        // recorded.
        g_tips = &tips;
        HWND tipWindow = host.page.ToolTipsForTesting()->getToolTipWindow();
        g_tipProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(tipWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TipSpy)));
        // The mouse works with positions in the visible part of the list, so the entries scrolled
        // off at the top are taken away before multiplying by the height.
        const LONG top = (index - static_cast<LONG>(SendMessageW(host.Item(list), LB_GETTOPINDEX, 0, 0))) * 108;
        POINT picture{20, top + 20};
        // Two positions inside the same picture. Setting the tip again on each move would make it
        // flicker, and the single text recorded shows that it is set once.
        PlatformMoveMouse(host.Item(list), picture);
        picture.x += 4;
        PlatformMoveMouse(host.Item(list), picture);
        PlatformPumpMessagesUntilIdle(100);
        ASSERT_EQ(tips.size(), 1u) << "moving within the picture sets its tip once";
        EXPECT_EQ(host.page.TipKindForTesting(), 1);
        EXPECT_EQ(host.page.TipItemIndexForTesting(), index);
        EXPECT_NE(tips[0].find("lumen-a\nZelor Lumen 300\n10.9.2.5"), std::string::npos) << tips[0];
        EXPECT_NE(tips[0].find("Hall 2\nColor"), std::string::npos) << tips[0];
        EXPECT_NE(tips[0].find("Status: "), std::string::npos) << tips[0];
        PlatformMoveMouse(host.Item(list), POINT{toner.left + 2, toner.top + 2});
        PlatformMoveMouse(host.Item(list), POINT{trays.right - 2, trays.top + 2});
        // A place in the entry without picture or icon, which clears the tip. Together with the
        // toner and the tray move it makes three more texts, four in all.
        PlatformMoveMouse(host.Item(list), POINT{400, top + 4});
        PlatformPumpMessagesUntilIdle(100);
        ASSERT_EQ(tips.size(), 4u);
        EXPECT_NE(tips[1].find("toner"), std::string::npos) << tips[1];
        EXPECT_NE(tips[2].find("\n"), std::string::npos) << "one line per tray: " << tips[2];
        // Eight trays in eight lines have seven line breaks between them.
        EXPECT_EQ(std::count(tips[2].begin(), tips[2].end(), '\n'), 7) << tips[2];
        EXPECT_EQ(tips[3], "");
        EXPECT_EQ(host.page.TipItemIndexForTesting(), -1);
        EXPECT_EQ(host.page.TipKindForTesting(), 0);
        // The window gets its own procedure back before the list goes out of scope, and then the
        // pointer to the list is cleared.
        SetWindowLongPtrW(tipWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_tipProcedure));
        g_tips = nullptr;
    });
}

// The saved subnets are swept when the page starts; a text without the
// " / " between network and mask is skipped.
TEST(DeviceDiscoveryPageTest, SavedSubnetsAreSweptAtStart) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        ForgetSettings();
        ListEveryMaker();
        kqtest::TempFolder folder;
        kqtest::SimulatedPrinter printer;
        printer.sysObjectId = ".1.3.6.1.4.1.32473.1.30";
        printer.sysName = "saved";
        printer.description = "Zelor Lumen 300;FW 2";
        printer.deviceTypes = {{1, 3}, {2, 5}};
        kqtest::SnmpAgent swept, skipped;
        ASSERT_TRUE(swept.StartPrinter(folder.Path(), "swept", "127.0.0.2", printer)) << swept.Error();
        printer.sysName = "unsaved";
        ASSERT_TRUE(skipped.StartPrinter(folder.Path(), "skipped", "127.0.0.6", printer)) << skipped.Error();

        SubnetList subnets(true);
        subnets.ResetSubnetList({CZString(u"127.0.0.0 / 255.255.255.252"), CZString(u"127.0.0.4/255.255.255.252")});
        Host host(0x02, 0x200);
        // The page is given a pointer, so the list is declared before the host and outlives it.
        host.init.subnetList = &subnets;
        host.Open();
        ASSERT_TRUE(host.PumpUntil([&] { return !host.SentOf(Page::kMessageDiscoveryFinished).empty(); }));
        // The swept printer's answer may come after the search's end.
        const int list = Page::kDiscoveryListId;
        ASSERT_TRUE(host.PumpUntil([&] { return host.Count(list) >= 1; }, 20000)) << host.Count(list);
        PlatformPumpMessagesUntilIdle(200);
        // Exactly one entry: the printer in the subnet written without the blanks around the slash
        // must not be there.
        ASSERT_EQ(host.Count(list), 1);
        EXPECT_EQ(N(host.Data(list, 0)->element->GetDevice()->m_IPAddress), "127.0.0.2");
    });
}


// The advanced search sweeps the network chosen, keeps it among the subnets
// when the user agrees, and warns at every completion that finds nothing
// new since its start; a cancelled dialog starts nothing.
TEST(DeviceDiscoveryPageTest, AdvancedSearchSweepsAndWarnsWhenNothingIsNew) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        ForgetSettings();
        PlatformResetMessageBoxes();
        SubnetList subnets(true);
        Host host(0x02, 0x200);
        host.init.subnetList = &subnets;
        host.Open();
        // Waits for the sweep at the start, whose completion could otherwise be taken for that of
        // an advanced search.
        ASSERT_TRUE(host.PumpUntil([&] { return !host.SentOf(Page::kMessageDiscoveryFinished).empty(); }));
        // Opens the advanced search and plays it on a second thread, as the command does not
        // return while the dialog is open. ok chooses between OK and Cancel after the same typing,
        // so that the button is the one difference.
        auto search = [&](bool ok) {
            std::thread user([ok] {
                HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Advanced Search", -1, 10000);
                if (dialog == nullptr) return;
                PlatformWaitForIdle(dialog, 2000);
                // These two numbers are the network and the mask edit of the dialog, which opens
                // on the option that uses them.
                SetDlgItemTextW(dialog, 504, u"127.0.0.0");
                SetDlgItemTextW(dialog, 505, u"255.255.255.252");
                PlatformWaitForIdle(dialog, 2000);
                PlatformClickButton(GetDlgItem(dialog, ok ? IDOK : IDCANCEL));
            });
            SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kAdvancedSearchButtonId, 0),
                         reinterpret_cast<LPARAM>(host.Item(Page::kAdvancedSearchButtonId)));
            user.join();
        };
        // Counts by the text, because the question whether to search the network at every start is
        // among the records as well. The records are not cleared between the rounds, so the number
        // goes up by one in each.
        auto warnings = [] {
            int count = 0;
            for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords())
                count += N(box.text) == "No new printers were found." ? 1 : 0;
            return count;
        };
        host.sent.clear();
        search(false);
        PlatformPumpMessagesUntilIdle(500);
        EXPECT_TRUE(host.SentOf(Page::kMessageDiscoveryFinished).empty()) << "cancel starts no sweep";
        EXPECT_TRUE(subnets.GetSubnets().empty());
        // The second round searches the same network again. It has to warn once more, and it must
        // not add the subnet a second time.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            PlatformQueueMessageBoxAnswer(IDYES);
            host.sent.clear();
            search(true);
            ASSERT_TRUE(host.PumpUntil([&] { return !host.SentOf(Page::kMessageDiscoveryFinished).empty(); }));
            PlatformPumpMessagesUntilIdle(200);
            EXPECT_EQ(warnings(), round);
        }
        // One entry after two agreed searches.
        EXPECT_EQ(subnets.GetSubnets(), std::vector<CZString>{CZString(u"127.0.0.0 / 255.255.255.252")});
    });
}

// What is typed into the manual search and what follows, against snmpd on
// the namespace's loopback; Enter in the filter box lists a supported
// printer among the discovered ones.
TEST(DeviceDiscoveryPageTest, TypedAddressesAreIdentifiedAndListed) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        ForgetSettings();
        kqtest::TempFolder folder;
        discoverytest::LumenMachine machine;
        kqtest::SimulatedPrinter lumen;
        lumen.sysObjectId = ".1.3.6.1.4.1.32473.1.30";
        lumen.sysName = "typed";
        lumen.description = "Zelor Lumen 300;FW 2";
        lumen.deviceTypes = {{1, 3}, {2, 5}};
        kqtest::SimulatedPrinter foreign = lumen;
        foreign.sysObjectId = ".1.3.6.1.4.1.9999.1";
        foreign.sysName = "other";
        foreign.description = "Printer X;FW 1";
        kqtest::SnmpAgent local, typed, other;
        // The printers use three loopback addresses, so one namespace without further networks is
        // enough.
        ASSERT_TRUE(local.StartPrinter(folder.Path(), "local", "127.0.0.1", lumen)) << local.Error();
        ASSERT_TRUE(typed.StartPrinter(folder.Path(), "typed", "127.0.0.2", lumen)) << typed.Error();
        ASSERT_TRUE(other.StartPrinter(folder.Path(), "other", "127.0.0.3", foreign)) << other.Error();

        const struct {
            const char16_t* text;
            bool accept;
            int entries;               // manual-search entries afterwards
            const char* address;       // of the selected entry ("" none)
            bool byIp;
            const char* dnsName;       // of the selected entry once its look-ups ended
            const char* box;           // the message shown ("" none)
            bool unanswered;           // 0x806B with the text
        } cases[] = {
            // An address takes the name its reverse look-up gives, or none; never the typed text.
            {u"127.0.0.1", false, 1, "127.0.0.1", true, "localhost", "", false},
            {u"localhost", false, 1, "127.0.0.1", false, "localhost", "", false},
            {u"127.0.0.2", false, 2, "127.0.0.2", true, "", "", false},
            {u"127.0.0.2", false, 2, "127.0.0.2", true, "", "", false},
            {u"127.0.0.9", false, 2, "", true, "", "No printer answered at 127.0.0.9.", false},
            {u"127.0.0.9", true, 2, "", true, "", "", true},
            {u"no-such-host.invalid", true, 2, "", true, "",
             "\"no-such-host.invalid\" is not a valid IP address or host name.", false},
        };
        Host host(0x10);
        // The constructor of Host picks the user's printers when bit 0x02 is missing. This page
        // has just the manual search, so the view is set here.
        host.init.initialContext = PSC_MANUAL_SEARCH;
        host.init.printerHandle = machine.Printer();
        host.init.driverModelName = u"Zelor Lumen 300";
        host.Open();
        for (const auto& c : cases) {
            SCOPED_TRACE(N(std::u16string(c.text)));
            host.page.SetAcceptUnidentifiedAddressForTesting(c.accept);
            PlatformResetMessageBoxes();
            host.sent.clear();
            SetDlgItemTextW(host.dialog, Page::kManualSearchEditId, c.text);
            // The identification is over when this returns, which is why the count can be checked
            // at once.
            SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kManualSearchButtonId, 0), 0);
            const int list = Page::kManualSearchListId;
            EXPECT_EQ(host.Count(list), c.entries);
            if (*c.address != '\0') {
                // Fatal, as Data must not be asked with the -1 of an empty selection.
                ASSERT_GE(host.Selected(list), 0);
                DeviceListElement* element = host.Data(list, host.Selected(list))->element;
                EXPECT_EQ(N(element->GetAddress()), c.address);
                // The DNS name comes from a look-up of its own that may still be running, so it is
                // read after that has ended.
                ASSERT_TRUE(discoverytest::RunEnded(element));
                EXPECT_EQ(N(element->GetDnsName()), c.dnsName);
                EXPECT_EQ(host.page.UserSearchedManuallyByIp(), c.byIp);
                ASSERT_FALSE(host.SentOf(Page::kMessageManualSelection).empty());
                EXPECT_EQ(host.SentOf(Page::kMessageManualSelection).back().wParam,
                          static_cast<WPARAM>(host.Selected(list)));
            }
            // The count is checked in every case, so a message sent to the host in one of the
            // others fails too.
            EXPECT_EQ(host.SentOf(Page::kMessageInstallUnanswered).size(), c.unanswered ? 1u : 0u);
            const auto boxes = PlatformMessageBoxRecords();
            if (*c.box == '\0') {
                EXPECT_TRUE(boxes.empty());
            } else {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(N(boxes[0].text), c.box);
            }
        }
    });
}

// Enter in the filter box identifies the typed address: a supported
// printer is listed and selected, a foreign one or no answer shows nothing.
TEST(DeviceDiscoveryPageTest, EnterInTheFilterBoxListsASupportedPrinter) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        ForgetSettings();
        kqtest::TempFolder folder;
        discoverytest::LumenMachine machine;
        kqtest::SimulatedPrinter lumen;
        lumen.sysObjectId = ".1.3.6.1.4.1.32473.1.30";
        lumen.sysName = "filtered";
        lumen.description = "Zelor Lumen 300;FW 2";
        lumen.deviceTypes = {{1, 3}, {2, 5}};
        kqtest::SimulatedPrinter foreign = lumen;
        foreign.sysObjectId = ".1.3.6.1.4.1.9999.1";
        kqtest::SnmpAgent supported, other;
        ASSERT_TRUE(supported.StartPrinter(folder.Path(), "supported", "127.0.0.2", lumen)) << supported.Error();
        ASSERT_TRUE(other.StartPrinter(folder.Path(), "other", "127.0.0.3", foreign)) << other.Error();
        Host host(0x02);
        // Makes Enter in the filter box identify the text. The EN_UPDATE steps of the discovery
        // test go without it.
        host.init.enterIdentifies = true;
        host.init.anyModel = true;
        host.init.printerHandle = machine.Printer();
        host.init.driverModelName = u"Zelor Lumen 300";
        host.Open();
        PlatformResetMessageBoxes();
        // Nobody answers at the first address, and at the second answers a printer with another
        // object identifier. Neither may be listed.
        for (const char16_t* text : {u"127.0.0.9", u"127.0.0.3"}) {
            SetWindowTextW(host.Item(Page::kFilterEditId), text);
            // Enter is delivered as the page's own message, with the edit's number in wParam.
            SendMessageW(host.dialog, Page::kMessageEnter, Page::kFilterEditId, 0);
            EXPECT_EQ(host.page.DeviceListForTesting()->FindElement(discoverytest::Network(text)), nullptr);
        }
        EXPECT_FALSE(host.page.UserEnteredDeviceIp());
        SetWindowTextW(host.Item(Page::kFilterEditId), u"127.0.0.2");
        // Cleared so that the one selection counted below belongs to this address.
        host.sent.clear();
        SendMessageW(host.dialog, Page::kMessageEnter, Page::kFilterEditId, 0);
        DeviceListElement* element = host.page.DeviceListForTesting()->FindElement(discoverytest::Network(u"127.0.0.2"));
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(host.page.UserEnteredDeviceIp());
        const std::vector<Sent> selected = host.SentOf(Page::kMessageDiscoverySelection);
        ASSERT_EQ(selected.size(), 1u);
        // The index in the message has to lead to the new entry, so it is followed into the list
        // and compared with the element found by its address.
        EXPECT_EQ(host.Data(Page::kDiscoveryListId, static_cast<int>(selected[0].wParam))->element, element);
        // The records were reset before the first address was tried, so the two failed attempts
        // were silent as well.
        EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    });
}

// Without standard TCP/IP ports the automatic search shows its busy
// indicator only: no sweep starts and the discovery indicator stays hidden.
TEST(DeviceDiscoveryPageTest, AutomaticSearchWithoutPortsChangesNothing) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        ForgetSettings();
        Host host(0x02, 0x200);
        host.Open();
        // The sweep at the start shows the indicator too; it has to be over before its state can
        // say something about the automatic search.
        ASSERT_TRUE(host.PumpUntil([&] { return !host.SentOf(Page::kMessageDiscoveryFinished).empty(); }));
        PlatformPumpMessagesUntilIdle(200);
        RunAutomaticSearch(host);
        PlatformPumpMessagesUntilIdle(500);
        EXPECT_FALSE(IsWindowVisible(host.Item(Page::kDiscoveryIndicatorId)));
        // RunAutomaticSearch emptied the record, so a completion here would come from a sweep that
        // was started without a port.
        EXPECT_TRUE(host.SentOf(Page::kMessageDiscoveryFinished).empty());
    });
}

// With a standard TCP/IP port whose printer answers with its mask, the
// automatic search sweeps that printer's network behind the busy indicator
// and shows the discovery indicator until the sweep completes. The port
// goes into a machine root of the namespace's own.
TEST(DeviceDiscoveryPageTest, AutomaticSearchSweepsTheNetworksOfThePorts) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder root;
        // The variable is set before the reset, so that the root is determined anew from it. The
        // port added below then goes into the test's folder.
        setenv("KQ_MACHINE_ROOT", root.Path().c_str(), 1);
        PlatformResetMachineRoot();
        ListEveryMaker();
        // The sweep at start sees loopback only.
        Host host(0x02, 0x200);
        host.Open();
        ASSERT_TRUE(host.PumpUntil([&] { return !host.SentOf(Page::kMessageDiscoveryFinished).empty(); }));
        // The subnet is joined after this point, so the printers found later cannot come from the
        // sweep at the start.
        ASSERT_EQ(host.Count(Page::kDiscoveryListId), 0);

        kqtest::TempFolder folder;
        kqtest::TestSubnet subnet{"10.9.3.", 27};
        kqtest::PeerNamespace printers;
        ASSERT_TRUE(subnet.JoinHere({1}) && subnet.Join(printers, {5, 6}));
        kqtest::SimulatedPrinter lumen;
        lumen.sysObjectId = ".1.3.6.1.4.1.32473.1.30";
        lumen.sysName = "ported";
        lumen.description = "Zelor Lumen 300;FW 2";
        lumen.deviceTypes = {{1, 3}, {2, 5}};
        lumen.extra = "override .1.3.6.1.4.1.32473.8.64.4.2.1.7.1.22440000 octet_str \"255.255.255.224\"\n";
        // A second printer in the same network that gets no port. Finding it shows that the
        // network was swept and not just the port's own address asked.
        kqtest::SimulatedPrinter neighbour = lumen;
        neighbour.sysName = "neighbour";
        kqtest::SnmpAgent ported, beside;
        ASSERT_TRUE(ported.StartPrinter(folder.Path(), "ported", subnet.Address(5), lumen, printers.Launcher()))
            << ported.Error();
        ASSERT_TRUE(beside.StartPrinter(folder.Path(), "beside", subnet.Address(6), neighbour, printers.Launcher()))
            << beside.Error();
        // The port is added when both printers answer, since the search asks the printer behind it
        // for its mask.
        TCPMonPort port;
        ASSERT_TRUE(port.AddTCPPort(CZString(u"10.9.3.5"), TCPMonPort::PortTypeRaw));

        RunAutomaticSearch(host);
        // Checked before the messages are pumped again, as the completion that hides the indicator
        // is handled by the pumping.
        EXPECT_TRUE(IsWindowVisible(host.Item(Page::kDiscoveryIndicatorId)));
        ASSERT_TRUE(host.PumpUntil([&] { return !host.SentOf(Page::kMessageDiscoveryFinished).empty(); }));
        PlatformPumpMessagesUntilIdle(200);
        EXPECT_FALSE(IsWindowVisible(host.Item(Page::kDiscoveryIndicatorId)));
        // The order of the answers does not matter, but a printer listed twice does, which a plain
        // set would hide.
        std::multiset<std::string> found;
        for (int i = 0; i < host.Count(Page::kDiscoveryListId); ++i)
            found.insert(N(host.Data(Page::kDiscoveryListId, i)->element->GetAddress()));
        EXPECT_EQ(found, (std::multiset<std::string>{"10.9.3.5", "10.9.3.6"}));
        // Waits for the details of the entries, so that the picture taken next shows them settled.
        for (int i = 0; i < host.Count(Page::kDiscoveryListId); ++i)
            ASSERT_TRUE(discoverytest::RunEnded(host.Data(Page::kDiscoveryListId, i)->element));
        PlatformPumpMessagesUntilIdle(300);
        kqguitest::CaptureState(host.dialog, "swept");
    });
}

// Without the sweep method the advanced search starts no sweep; the
// discovery indicator shows until a later completion.
TEST(DeviceDiscoveryPageTest, AdvancedSearchWithoutTheSweepMethodWaitsForACompletion) {
    ForgetSettings();
    PlatformResetMessageBoxes();
    // The method is 0x100 instead of the 0x200 that the sweeping tests use.
    Host host(0x02, 0x100);
    host.Open();
    std::thread user([] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Advanced Search", -1, 10000);
        if (dialog == nullptr) return;
        SetDlgItemTextW(dialog, 504, u"10.9.8.0");
        SetDlgItemTextW(dialog, 505, u"255.255.255.0");
        PlatformWaitForIdle(dialog, 2000);
        PlatformClickButton(GetDlgItem(dialog, IDOK));
    });
    SendMessageW(host.dialog, WM_COMMAND, MAKEWPARAM(Page::kAdvancedSearchButtonId, 0),
                 reinterpret_cast<LPARAM>(host.Item(Page::kAdvancedSearchButtonId)));
    // The dialog is closed and the command has returned, so what is recorded after the next line
    // comes later than the search.
    user.join();
    host.sent.clear();
    PlatformPumpMessagesUntilIdle(1000);
    EXPECT_TRUE(IsWindowVisible(host.Item(Page::kDiscoveryIndicatorId)));
    // Has to stand before the message sent next, because the host would record that one too.
    EXPECT_TRUE(host.SentOf(Page::kMessageDiscoveryFinished).empty());
    // The test plays the later completion itself; the page reacts to the message without having
    // started a sweep.
    SendMessageW(host.dialog, Page::kMessageDiscoveryFinished, 0, 0);
    EXPECT_FALSE(IsWindowVisible(host.Item(Page::kDiscoveryIndicatorId)));
}

}  // namespace

}  // namespace device_discovery_page_test
