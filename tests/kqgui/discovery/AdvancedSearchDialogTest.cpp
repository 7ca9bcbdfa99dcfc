// The advanced search dialog played by the user on a second thread: the
// three options, the checks on OK, the saved searches and what is written
// of them, help, the mirrored layout, and a printer given by its address
// against snmpd on the namespace's loopback.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "tests/kqgui/discovery/DiscoveryTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/TestSupport.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/discovery/AdvancedSearchDialog.h"
#include "uicomponent/discovery/CountedTextList.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/shell/WinHtmlHelp.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"

namespace advanced_search_dialog_test {

namespace {

using Dialog = AdvancedSearchDialog;
std::string N(const std::u16string& text) { return kqtest::N(text.c_str()); }

// The key and the value inside it are both named SearchData. Save and Saved go through this one
// constant, so a test reads back exactly the place that it handed to the dialog.
const char16_t kSearchKey[] = u"Software\\KqTest\\AdvancedSearch\\SearchData";

// Goes through CreateRegistryKey because Save may just have deleted the key, and both Saved and
// Launch ask for it afterwards.
RegistryKey SearchKey() {
    return RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kSearchKey), KEY_ALL_ACCESS,
                                          false);
}

// Reads the stored list back in its stored order, so comparing the result also checks which search
// comes first. The empty ByteBuffer is the fallback handed over for a value that is missing.
std::vector<std::string> Saved() {
    std::vector<std::string> out;
    for (const CZString& text : CountedTextList::Read(SearchKey().GetBytesValue(CZString(u"SearchData"), ByteBuffer())))
        out.push_back(kqtest::N(text.c_str()));
    return out;
}

void Save(const std::vector<CZString>& searches) {
    // The deletion has to come first: it clears what an earlier test or round left behind, and
    // after the write it would take the new list with it. With an empty list no value is written,
    // so the dialog meets a key that holds nothing.
    RegistryKey(HKEY_CURRENT_USER, false).DeleteKeyAndSubkeys(CZString(kSearchKey));
    if (!searches.empty()) SearchKey().SetBytesValue(CZString(u"SearchData"), CountedTextList::Write(searches));
}

// Answers TRUE to WM_INITDIALOG alone, which lets the dialog manager set the initial focus. FALSE
// for the rest leaves those messages to the default dialog handling.
INT_PTR CALLBACK OwnerProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The dialog's owner: template 101 as a page host shows it.
struct Owner {
    Owner() {
        // The window has to exist before initDialogConversions, which is given its handle. With no
        // parent and its own dialog template, it is a top-level window of class #32770 just like
        // the dialog under test, which Launch has to allow for.
        window = CreateDialogParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &OwnerProcedure, 0);
        services.getDialogConversion().initDialogConversions(window);
        ShowWindow(window, SW_SHOW);
    }
    // The destructor's body runs before the members go, so the window is destroyed while services
    // still exists.
    ~Owner() { DestroyWindow(window); }
    HWND window = nullptr;
    UIServices services;
};

// What goes into a run and what comes out of it. The texts and the two flags hasSubnetList and
// readOnly are set by the test before Launch; result, network, mask and addSubnet are filled by
// Launch. A result of 1 is IDOK and 2 is IDCANCEL, while the initial 0 is neither.
struct SearchRun {
    CZString criteria, help, label = CZString(u"Search the network of this printer:");
    CZString community = CZString(u"public");
    bool hasSubnetList = true, readOnly = false;
    int result = 0;
    CZString network, mask;
    bool addSubnet = false;
};

// Opens the dialog; user plays it on a second thread with the dialog's window.
void Launch(SearchRun& run, const std::function<void(HWND)>& user) {
    // The order of these locals matters: the dialog receives a pointer to owner.services, and
    // being declared last it is destroyed first.
    Owner owner;
    RegistryKey key = SearchKey();
    Dialog dialog(&owner.services, key, run.criteria, run.help, run.community, run.label, run.hasSubnetList,
                  run.readOnly);
    // LaunchDialog keeps this thread until the dialog closes, so the player must be running before
    // the call. Capturing by reference holds because the thread is joined before Launch returns.
    std::thread player([&] {
        // This first wait names no title, so it may return the owner, which has the same window
        // class. The loop below tells the two apart by the saved-searches combo box and then asks
        // for the title. It makes up to 100 rounds with a pause of 20 ms in each.
        HWND window = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, 10000);
        for (int i = 0; i < 100 && window != nullptr && GetDlgItem(window, Dialog::kSavedComboId) == nullptr; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            window = PlatformWaitForWindow(nullptr, u"#32770", u"Advanced Search", -1, 10000);
        }
        if (window == nullptr) return;
        // Lets the dialog finish its start-up messages first, so that the user's script reads
        // settled states of the controls.
        PlatformWaitForIdle(window, 2000);
        user(window);
        // Closes a dialog that the script left open, as otherwise LaunchDialog would not return.
        // Scripts count on it: one that presses no button ends with result 2. An ASSERT that fails
        // inside a script leaves just the script, so this line still runs.
        if (IsWindow(window)) PlatformClickButton(GetDlgItem(window, IDCANCEL));
    });
    run.result = dialog.LaunchDialog(owner.window, nullptr, nullptr);
    player.join();
    // The window is gone by now, but the dialog object still lives and holds the user's choice.
    // Reading after the join keeps the two threads apart.
    run.network = dialog.GetGatewayString();
    run.mask = dialog.GetSubnetMaskString();
    run.addSubnet = dialog.AddSubnetToDiscovery();
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
// Sent from the player thread to a window of another thread, so the call waits until the dialog's
// thread has answered.
bool Checked(HWND dialog, int id) { return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
std::string ItemText(HWND dialog, int id) {
    // The zeroed buffer makes a missing control read as an empty text. A longer text is cut to 299
    // characters and the terminating null.
    WCHAR buffer[300] = {};
    GetDlgItemTextW(dialog, id, buffer, 300);
    return kqtest::N(buffer);
}
void Choose(HWND dialog, int index) {
    // CB_SETCURSEL changes the selection without notifying the parent. The CBN_SELCHANGE that a
    // user's choice would cause is therefore sent by hand, or the dialog would not fill in the
    // edits.
    SendDlgItemMessageW(dialog, Dialog::kSavedComboId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(Dialog::kSavedComboId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, Dialog::kSavedComboId)));
}
// Keeps the order of the records, so a comparison checks which message came first as well as the
// wording.
std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) out.push_back(N(box.text));
    return out;
}

}  // namespace

// A valid criteria fills both edits and enables OK at once; invalid texts
// are named one after the other and keep the dialog open; the network and
// the saved-search options each disable what they do not use.
TEST(AdvancedSearchDialogTest, OptionsAndTheChecksOnOk) {
    Save({CZString(u"10.1.0.0 / 255.255.0.0")});
    PlatformResetMessageBoxes();
    SearchRun run;
    // A criteria has the same form as a saved search: network, then " / ", then mask.
    run.criteria = u"10.9.0.0 / 255.255.255.0";
    Launch(run, [](HWND dialog) {
        EXPECT_EQ(ItemText(dialog, Dialog::kNetworkEditId), "10.9.0.0");
        EXPECT_EQ(ItemText(dialog, Dialog::kMaskEditId), "255.255.255.0");
        EXPECT_TRUE(Enabled(dialog, IDOK));
        EXPECT_TRUE(Checked(dialog, Dialog::kNetworkOptionId));
        EXPECT_FALSE(Enabled(dialog, Dialog::kAddressEditId));
        EXPECT_FALSE(Enabled(dialog, Dialog::kSavedComboId));
        kqguitest::CaptureState(dialog, "advanced-search-network");

        // 300 and 999 lie above 255, so both texts are wrong at once, and the checks on OK have
        // two things to name.
        SetDlgItemTextW(dialog, Dialog::kNetworkEditId, u"300.1.0.0");
        SetDlgItemTextW(dialog, Dialog::kMaskEditId, u"255.255.255.999");
        PlatformWaitForIdle(dialog, 2000);
        EXPECT_FALSE(Enabled(dialog, IDOK));
        // OK is disabled here, so a click would not get through. Sending the command directly runs
        // the checks all the same, and the call returns once they have shown their messages.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        EXPECT_TRUE(IsWindow(dialog));

        // Switching the option is what disables the network edits; the invalid texts typed above
        // no longer decide about OK, which now waits for a printer address.
        PlatformClickButton(GetDlgItem(dialog, Dialog::kAddressOptionId));
        PlatformWaitForIdle(dialog, 2000);
        EXPECT_TRUE(Enabled(dialog, Dialog::kAddressEditId));
        EXPECT_FALSE(Enabled(dialog, Dialog::kNetworkEditId));
        EXPECT_FALSE(Enabled(dialog, IDOK)) << "no printer address yet";
        kqguitest::CaptureState(dialog, "advanced-search-address");

        PlatformClickButton(GetDlgItem(dialog, Dialog::kSavedOptionId));
        PlatformWaitForIdle(dialog, 2000);
        EXPECT_FALSE(Enabled(dialog, Dialog::kDeleteSavedId)) << "nothing chosen yet";
        Choose(dialog, 0);
        EXPECT_EQ(ItemText(dialog, Dialog::kNetworkEditId), "10.1.0.0");
        EXPECT_EQ(ItemText(dialog, Dialog::kMaskEditId), "255.255.0.0");
        EXPECT_TRUE(Enabled(dialog, Dialog::kDeleteSavedId));
        EXPECT_TRUE(Enabled(dialog, IDOK));
        kqguitest::CaptureState(dialog, "advanced-search-saved");
    });
    // The script closes nothing, so this 2 comes from the Cancel click in Launch.
    EXPECT_EQ(run.result, 2);
    // Both messages stem from the single IDOK sent above: the check goes on to the mask after the
    // network has failed.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "The network address is not valid. Type four numbers from 0 to 255 separated by dots.",
                              "The subnet mask is not valid. Type four numbers from 0 to 255 separated by dots."}));
    EXPECT_EQ(Saved(), (std::vector<std::string>{"10.1.0.0 / 255.255.0.0"})) << "Cancel without changes writes nothing";
}

// The user's typing reaches the address edits only as digits and dots, at
// most fifteen of them.
TEST(AdvancedSearchDialogTest, TheAddressEditsTakeDigitsAndDotsOnly) {
    Save({});
    SearchRun run;
    run.criteria = u"10.9.0.0 / 255.255.255.0";
    Launch(run, [](HWND dialog) {
        HWND network = GetDlgItem(dialog, Dialog::kNetworkEditId);
        // With this criteria the dialog opens on the network option, which the typing below
        // depends on: a disabled edit would take neither the click nor the keys.
        ASSERT_TRUE(IsWindowEnabled(network));
        SetDlgItemTextW(dialog, Dialog::kNetworkEditId, u"");
        PlatformClick(network);
        // Dropping "a", "-", the blank, "/" and "x" from "10.a1-0.0 /x" leaves "10.10.0".
        PlatformType(network, u"10.a1-0.0 /x");
        PlatformWaitForIdle(dialog, 2000);
        EXPECT_EQ(ItemText(dialog, Dialog::kNetworkEditId), "10.10.0");
        HWND mask = GetDlgItem(dialog, Dialog::kMaskEditId);
        SetDlgItemTextW(dialog, Dialog::kMaskEditId, u"");
        PlatformClick(mask);
        // The text is made of allowed characters but is 19 long: "255.255.255." takes 12 places,
        // so three of the seven zeros fit before the limit of fifteen.
        PlatformType(mask, u"255.255.255.0000000");
        PlatformWaitForIdle(dialog, 2000);
        EXPECT_EQ(ItemText(dialog, Dialog::kMaskEditId), "255.255.255.000");
    });
}

// OK on a saved network moves it to the front and asks whether to sweep it
// at every start; deleting the last one falls back to option 1 and Cancel
// writes the shorter list; read-only writes nothing either way.
TEST(AdvancedSearchDialogTest, SavedSearchesAreKeptMostRecentFirst) {
    const std::vector<CZString> two{CZString(u"10.1.0.0 / 255.255.0.0"), CZString(u"10.2.0.0 / 255.255.255.0")};
    Save(two);
    PlatformResetMessageBoxes();
    // Queued before Launch because the question comes up while LaunchDialog is still running,
    // where this thread cannot step in.
    PlatformQueueMessageBoxAnswer(IDYES);
    SearchRun run;
    Launch(run, [](HWND dialog) {
        PlatformClickButton(GetDlgItem(dialog, Dialog::kSavedOptionId));
        // Index 1 is the second entry of the list saved above, 10.2.0.0. Taking the first would
        // not show that OK moves the chosen one to the front.
        Choose(dialog, 1);
        PlatformClickButton(GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(N(run.network.c_str()), "10.2.0.0");
    EXPECT_EQ(N(run.mask.c_str()), "255.255.255.0");
    // Follows from the Yes queued above; the address test answers No and gets false.
    EXPECT_TRUE(run.addSubnet);
    // The chosen search changes its place rather than being added a second time, so the list still
    // has two entries.
    EXPECT_EQ(Saved(), (std::vector<std::string>{"10.2.0.0 / 255.255.255.0", "10.1.0.0 / 255.255.0.0"}));
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_EQ(N(PlatformMessageBoxRecords()[0].text), "Search this network every time printer discovery starts?");

    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        // Puts the same single entry back for both rounds, since the writable round ends with
        // another list than it began with.
        Save({two[0]});
        PlatformResetMessageBoxes();
        PlatformQueueMessageBoxAnswer(IDYES);
        SearchRun last;
        last.readOnly = readOnly;
        Launch(last, [](HWND dialog) {
            PlatformClickButton(GetDlgItem(dialog, Dialog::kSavedOptionId));
            Choose(dialog, 0);
            PlatformClickButton(GetDlgItem(dialog, Dialog::kDeleteSavedId));
            PlatformWaitForIdle(dialog, 2000);
            EXPECT_TRUE(Checked(dialog, Dialog::kNetworkOptionId));
            EXPECT_FALSE(Enabled(dialog, Dialog::kSavedOptionId));
            EXPECT_FALSE(Enabled(dialog, Dialog::kSavedComboId));
            EXPECT_FALSE(Enabled(dialog, Dialog::kDeleteSavedId));
        });
        // No button is pressed in the script, so Launch cancels. Even so the writable dialog
        // stores the deletion, as the next check shows: Cancel gives up the search, not the change
        // to the list.
        EXPECT_EQ(last.result, 2);
        EXPECT_EQ(Saved(), readOnly ? std::vector<std::string>{"10.1.0.0 / 255.255.0.0"} : std::vector<std::string>{});

        // OK in a read-only dialog neither asks nor writes.
        PlatformResetMessageBoxes();
        SearchRun ok;
        ok.readOnly = readOnly;
        ok.criteria = u"10.3.0.0 / 255.255.0.0";
        Launch(ok, [](HWND dialog) { PlatformClickButton(GetDlgItem(dialog, IDOK)); });
        EXPECT_EQ(ok.result, 1);
        EXPECT_EQ(PlatformMessageBoxRecords().size(), readOnly ? 0u : 1u);
        if (readOnly) EXPECT_EQ(Saved(), std::vector<std::string>{"10.1.0.0 / 255.255.0.0"});
        else EXPECT_EQ(Saved(), std::vector<std::string>{"10.3.0.0 / 255.255.0.0"});
    }
}

// With a help file the template has the help button; help opens its topic.
TEST(AdvancedSearchDialogTest, HelpAndTheMirroredLayout) {
    Save({});
    SearchRun run;
    run.help = u"C:\\Help\\driver.chm";
    LONG_PTR exStyle = 0;
    // Help records are not reset here, so the test counts from the number that existed before.
    const size_t before = PlatformHtmlHelpRecords().size();
    Launch(run, [&](HWND dialog) {
        // The style must be read while the window exists. It is checked after Launch, whose join
        // has ended the writing thread by then.
        exStyle = GetWindowLongPtrW(dialog, GWL_EXSTYLE);
        kqguitest::CaptureState(dialog, "advanced-search-help");
        // Sent without a HELPINFO, so the topic opened belongs to the dialog as a whole and not to
        // a control.
        SendMessageW(dialog, WM_HELP, 0, 0);
    });
    // WS_EX_CONTEXTHELP is the style that puts the question mark into the title bar.
    EXPECT_NE(exStyle & WS_EX_CONTEXTHELP, 0);
    const auto help = PlatformHtmlHelpRecords();
    ASSERT_EQ(help.size(), before + 1);
    EXPECT_EQ(N(help.back().file), "C:\\Help\\driver.chm");
    // HH_HELP_CONTEXT selects a topic by number, which is why data is compared with a plain
    // number.
    EXPECT_EQ(help.back().command, static_cast<UINT>(HH_HELP_CONTEXT));
    EXPECT_EQ(help.back().data, 95040u);

    // The labels are replaced but "Advanced Search" stays as it was, because Launch looks for the
    // dialog by that title.
    kqguitest::UseTextTable("he", "40586\tHEB\n40535\tAdvanced Search\n40524\tIntro\n11176\tNetwork and mask\n"
                                  "11142\tNetwork\n11143\tMask\n11178\tAddress\n11179\tSaved\n10333\tSearch\n166\tCancel\n");
    SearchRun mirrored;
    Launch(mirrored, [&](HWND dialog) {
        exStyle = GetWindowLongPtrW(dialog, GWL_EXSTYLE);
        kqguitest::CaptureState(dialog, "advanced-search-mirrored");
    });
    EXPECT_NE(exStyle & WS_EX_LAYOUTRTL, 0);
}

// A printer given by its address: one that reports no mask is searched
// with 255.255.255.0; an address nothing answers is named and keeps the
// dialog open.
TEST(AdvancedSearchDialogTest, PrinterAddressGivesItsNetwork) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        Save({});
        kqtest::TempFolder folder;
        kqtest::SimulatedPrinter printer;
        kqtest::SnmpAgent agent;
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "typed", "127.0.0.2", printer)) << agent.Error();
        PlatformResetMessageBoxes();
        // The answers are used in the order of the boxes: OK for the message that no printer
        // answered, then No for the question whether to search this network at every start.
        PlatformQueueMessageBoxAnswer(IDOK);
        PlatformQueueMessageBoxAnswer(IDNO);
        SearchRun run;
        Launch(run, [](HWND dialog) {
            PlatformClickButton(GetDlgItem(dialog, Dialog::kAddressOptionId));
            SetDlgItemTextW(dialog, Dialog::kAddressEditId, u"10.99.0.1");
            PlatformWaitForIdle(dialog, 2000);
            PlatformClickButton(GetDlgItem(dialog, IDOK));
            // The wait is much longer than the others because the query to the silent address has
            // to run out of time before the message appears.
            PlatformWaitForIdle(dialog, 20000);
            EXPECT_TRUE(IsWindow(dialog));
            SetDlgItemTextW(dialog, Dialog::kAddressEditId, u"127.0.0.2");
            PlatformWaitForIdle(dialog, 2000);
            PlatformClickButton(GetDlgItem(dialog, IDOK));
        });
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(N(run.network.c_str()), "127.0.0.2");
        EXPECT_EQ(N(run.mask.c_str()), "255.255.255.0");
        EXPECT_FALSE(run.addSubnet);
        const auto boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(N(boxes[0].text), "No printer answered at 10.99.0.1.");
        EXPECT_EQ(N(boxes[0].caption), "Printer Not Found");
        EXPECT_EQ(Saved(), std::vector<std::string>{"127.0.0.2 / 255.255.255.0"});
    });
}

}  // namespace advanced_search_dialog_test
