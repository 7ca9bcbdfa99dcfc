// The three procedures on real dialogs made from the library's template 101:
// what reaches the handlers, what Windows gets back, mirroring, and what
// becomes of an exception that escapes a handler.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include "uicomponent/ground/UIConstants.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"

namespace ui_dialog_procedures_test {

using kqguitest::RecordingHandler;

namespace {

// A number from the WM_APP range, to which Windows attaches no meaning of its own, so a non-zero
// answer to it can only come from a handler.
const UINT kProbe = WM_APP + 40;

// The block points at the fixture's own manager, and TearDown runs before these members are
// destroyed, so a dialog still open closes while its block, manager and handler exist.
struct DialogProcedureTest : ::testing::Test {
    void TearDown() override {
        // Tests that destroy their dialog leave the old handle here, and others may never get one;
        // IsWindow turns away both the stale and the null handle.
        if (IsWindow(dialog)) DestroyWindow(dialog);
    }
    UIMessageManager manager;
    UIRoutingBlock block{&manager, 205};
    RecordingHandler handler;
    HWND dialog = nullptr;
};

using CPSUIDialogProcedureTest = DialogProcedureTest;
using OffTabDialogProcedureTest = DialogProcedureTest;

// The handler is registered before the popup opens, because WM_INITDIALOG is sent during creation
// and would otherwise be missed.
TEST_F(DialogProcedureTest, TemplateIsThePopupFrameOfTheLibrary) {
    manager.registerDialogHandler(&handler);
    dialog = kqguitest::OpenPopup(block);
    ASSERT_NE(dialog, nullptr);
    WCHAR title[32] = {};
    GetWindowTextW(dialog, title, 32);
    // These seven characters are the 7 that other tests expect from an unanswered
    // WM_GETTEXTLENGTH.
    EXPECT_EQ(std::u16string(title), u"9999999");
    RECT client{};
    GetClientRect(dialog, &client);
    RECT units{0, 0, 374, 238};
    // Turns 374 by 238 dialog units into pixels in place, so the expected size follows the
    // dialog's font instead of being fixed.
    MapDialogRect(dialog, &units);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)) & style, style);
    EXPECT_TRUE(handler.Saw(WM_INITDIALOG));
    // Popup messages arrive at level 2; the tests below see page messages at level 0 and sheet
    // messages at level 1.
    EXPECT_EQ(handler.levels.front(), 2);
}

TEST_F(DialogProcedureTest, ResultDecidesWhatWindowsGets) {
    manager.registerDialogHandler(&handler);
    dialog = kqguitest::OpenPopup(block);
    ASSERT_NE(dialog, nullptr);
    // Handled with result 0 counts as not handled: the default answers (the
    // title's length).
    handler.AnswerWith(WM_GETTEXTLENGTH, {true, 0});
    EXPECT_EQ(SendMessageW(dialog, WM_GETTEXTLENGTH, 0, 0), 7);
    // Any other result is the message's result, through DWLP_MSGRESULT.
    handler.AnswerWith(WM_GETTEXTLENGTH, {true, 3});
    EXPECT_EQ(SendMessageW(dialog, WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_MSGRESULT), 3);
    // Not handled at all: the default again.
    handler.AnswerWith(WM_GETTEXTLENGTH, {false, 3});
    // The flag outweighs the number: the answer still carries 3, yet the title's length comes
    // back.
    EXPECT_EQ(SendMessageW(dialog, WM_GETTEXTLENGTH, 0, 0), 7);
}

TEST_F(DialogProcedureTest, StaticColourAnswerIsTheBrushItself) {
    HBRUSH brush = CreateSolidBrush(RGB(255, 230, 120));
    // Set before the popup opens, so that the label's first painting already gets the brush.
    handler.AnswerWith(WM_CTLCOLORSTATIC, {true, reinterpret_cast<LRESULT>(brush)});
    manager.registerDialogHandler(&handler);
    // A label painted on the answered brush (seen in the screenshot).
    dialog = kqguitest::OpenPopup(block, [](HWND popup) {
        // For a child window the menu argument is its control id, which is how GetDlgItem finds
        // the label under 100.
        CreateWindowExW(0, u"Static", u"Painted on the routed brush", WS_CHILD | WS_VISIBLE, 20, 20, 300, 24, popup,
                        reinterpret_cast<HMENU>(100), nullptr, nullptr);
    });
    ASSERT_NE(dialog, nullptr);
    HWND label = GetDlgItem(dialog, 100);
    ASSERT_NE(label, nullptr);
    HDC dc = GetDC(label);
    EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)),
              reinterpret_cast<LRESULT>(brush));
    // WM_CTLCOLORSTATIC is one of the messages whose answer a dialog procedure returns directly,
    // so the result slot stays untouched.
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_MSGRESULT), 0);
    ReleaseDC(label, dc);
    // The dialog goes first, since its handler keeps answering with this brush for as long as the
    // label can be painted.
    DestroyWindow(dialog);
    DeleteObject(brush);
}

TEST_F(DialogProcedureTest, RightToLeftTextMirrorsThePopup) {
    // The text decides, not the language: "HEB" mirrors even under de-de. Case is ignored, but the
    // whole text must match, so "HEBR" does not mirror.
    struct Case {
        const char* language;
        const char* text;
        bool mirrored;
    } cases[] = {{"he-il", "heb", true}, {"de-de", "HEB", true}, {"en-us", "ENU", false}, {"fr-fr", "HEBR", false}};
    manager.registerDialogHandler(&handler);
    for (const Case& c : cases) {
        kqguitest::UseTextTable(c.language, std::string("40586\t") + c.text + "\n");
        // A label near the leading edge shows the layout in the screenshot.
        const std::u16string label = u"Text 40586: " + std::u16string(c.text, c.text + strlen(c.text));
        dialog = kqguitest::OpenPopup(block, [&](HWND popup) {
            CreateWindowExW(0, u"Static", label.c_str(), WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, popup, nullptr,
                            nullptr, nullptr);
        });
        ASSERT_NE(dialog, nullptr) << c.text;
        EXPECT_EQ((GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, c.mirrored) << c.text;
        // Mirrored or not, the messages reach the handlers.
        handler.seen.clear();
        SendMessageW(dialog, kProbe, 0, 0);
        EXPECT_TRUE(handler.Saw(kProbe)) << c.text;
        // Each round opens a new popup into the same member, and TearDown would close only the
        // last one.
        DestroyWindow(dialog);
    }
}

TEST_F(DialogProcedureTest, OfTwoWillingHandlersOnlyTheEarlierSeesTheMessage) {
    // These two are locals and end with the test body, before TearDown runs, unlike the fixture's
    // handler.
    RecordingHandler later, page;
    handler.AnswerWith(kProbe, {true, 11});
    later.AnswerWith(kProbe, {true, 22});
    manager.registerDialogHandler(&handler);
    manager.registerDialogHandler(&later);
    dialog = kqguitest::OpenPopup(block);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessageW(dialog, kProbe, 0, 0), 11);
    EXPECT_FALSE(later.Saw(kProbe));
    // Messages of the popup never go to the page level.
    manager.registerPageHandler(&page);
    SendMessageW(dialog, kProbe, 0, 0);
    EXPECT_TRUE(page.seen.empty());
    DestroyWindow(dialog);  // before its handlers go
}

TEST_F(DialogProcedureTest, WithoutMessageManagerEveryMessageIsLeftToWindows) {
    block.messageManager = nullptr;
    dialog = kqguitest::OpenPopup(block);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessageW(dialog, WM_GETTEXTLENGTH, 0, 0), 7);
}

TEST_F(CPSUIDialogProcedureTest, ExceptionAtInitDialogIsShownAndThePageStillOpens) {
    PlatformResetMessageBoxes();
    // Must stay exactly two lines above the ZLR_THROW it refers to; a line inserted between them
    // breaks the search in the box's text. Being static, it needs no capture.
    static const int throwLine = __LINE__ + 2;
    handler.onMessage = [](const _UIWindowsMessage& record) {
        if (record.message == WM_INITDIALOG) ZLR_THROW(ExceptionInvalidArgument, u"the page definition is broken");
        if (record.message == kProbe) SetWindowLongPtrW(record.hwnd, DWLP_MSGRESULT, 9);
    };
    manager.registerPageHandler(&handler);
    PROPSHEETPAGEW page;
    dialog = kqguitest::OpenPage(page, block, MAKEINTRESOURCEW(101));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);

    // The user's box names the exception by its code and line.
    char line[8];
    snprintf(line, sizeof line, ":%04d", throwLine);
    const std::string text(boxes[0].text.begin(), boxes[0].text.end());
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(boxes[0].owner, dialog);
    // The page goes on: its messages reach the page level (whose handlers
    // answer through DWLP_MSGRESULT themselves).
    handler.AnswerWith(kProbe, {true, 1});
    // The answer is the 9 the handler stored itself, not the 1 in its returned result, which at
    // page level only says that the message was handled.
    EXPECT_EQ(SendMessageW(dialog, kProbe, 0, 0), 9);
    EXPECT_EQ(handler.levels.back(), 0);
    // A later exception: shown again, and the message answers 0.
    handler.onMessage = [](const _UIWindowsMessage& record) {
        // An int has no std::exception base, so this passes only if the procedure catches
        // exceptions of every type.
        if (record.message == kProbe) throw 42;
    };
    EXPECT_EQ(SendMessageW(dialog, kProbe, 0, 0), 0);
    EXPECT_EQ(PlatformMessageBoxRecords().size(), 2u);
}

TEST_F(DialogProcedureTest, ExceptionAtInitDialogOfAModalPopupLeavesItOpenForTheUser) {
    PlatformResetMessageBoxes();
    handler.onMessage = [](const _UIWindowsMessage& record) {
        if (record.message == WM_INITDIALOG) throw std::runtime_error("no molecules");
        if (record.message == WM_LBUTTONDOWN) EndDialog(record.hwnd, IDCANCEL);
    };
    manager.registerDialogHandler(&handler);
    bool opened = false;
    // Started before DialogBoxParamW, which blocks this thread until the dialog ends; the click
    // has to come from the scripted user.
    PlatformScriptedUser user([&] {
        HWND shown = PlatformWaitForWindow(nullptr, nullptr, u"9999999", -1, 5000);
        opened = shown != nullptr;
        if (opened) {
            PlatformWaitForIdle(shown, 5000);
            PlatformClick(shown);
        }
    });
    const INT_PTR result = DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &DialogProcedure,
                                           reinterpret_cast<LPARAM>(&block));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(opened);
    // IDCANCEL comes from the handler's EndDialog on the click, which shows that messages still
    // reach the handler after the exception.
    EXPECT_EQ(result, IDCANCEL);
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    // A plain std::runtime_error brings no code of its own, so the box shows zeros in its place.
    EXPECT_NE(boxes[0].text.find(u"000:000:000"), std::u16string::npos);

}

TEST_F(CPSUIDialogProcedureTest, TemplateFieldFFFFClearsTheMessageManager) {
    manager.registerPageHandler(&handler);
    PROPSHEETPAGEW page;
    dialog = kqguitest::OpenPage(page, block, MAKEINTRESOURCEW(0xFFFF));
    ASSERT_NE(dialog, nullptr);
    // The procedure changes the caller's block itself, so the same block would route nothing if
    // used for another dialog.
    EXPECT_EQ(block.messageManager, nullptr);
    EXPECT_TRUE(handler.seen.empty());
    EXPECT_EQ(GetWindowLongPtrW(dialog, GWLP_USERDATA), 0);
}

TEST_F(OffTabDialogProcedureTest, FramePropertyCarriesTheMessageManager) {
    manager.registerSheetHandler(&handler);
    handler.AnswerWith(kProbe, {true, 4});
    dialog = kqguitest::OpenPopup(block);
    ASSERT_NE(dialog, nullptr);
    // The handler is already registered and would answer 4; the 0 shows that the procedure finds
    // the manager only through the window property.
    EXPECT_EQ(OffTabDialogProcedure(dialog, kProbe, 0, 0), 0);
    SetPropW(dialog, UIConstants::kOffTab.c_str(), &manager);
    EXPECT_EQ(OffTabDialogProcedure(dialog, kProbe, 0, 0), 4);
    EXPECT_EQ(handler.levels.back(), 1);
    // Windows expects a window's properties to be removed before it is destroyed, and TearDown
    // destroys this one next.
    RemovePropW(dialog, UIConstants::kOffTab.c_str());
}

}  // namespace

}  // namespace ui_dialog_procedures_test
