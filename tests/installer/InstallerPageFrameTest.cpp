// The wizard pages' frame: captions fitted to their controls with tooltips,
// centring, the cancel question and the about box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "installer/installer2/pages/BaseWindow.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "platform/gdi/WinUserDraw.h"
#include "tests/installer/InstallerTestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

void RegisterDialogTemplatesInstallerTests(HINSTANCE module);

namespace installer_page_frame_test {

namespace {

constexpr DWORD kWait = 5000;
constexpr int kFramePage = 9001;


// A page of the frame: the shared routing, Cancel asks.
class FramePage : public BaseWindow {
public:
    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override {
        INT_PTR result = 0;
        if (message == WM_INITDIALOG) {
            InitializeDialog(dialog, nullptr, nullptr, workArea);
            return TRUE;
        }
        if (HandleCommonMessage(dialog, message, wParam, lParam, resources, result)) return result;
        if (message == WM_COMMAND && LOWORD(wParam) == kCancelId) {
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            return TRUE;
        }
        if (message == WM_CLOSE) {
            if (ShowMessageBox() == IDYES) {
                EndDialog(dialog, 0);
                ReleaseResources();
            }
            return TRUE;
        }
        return FALSE;
    }
    void LoadTexts() override { ++textsLoaded; }

    PageResources resources;
    bool workArea = true;
    int textsLoaded = 0;
};

class InstallerPageFrameTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterDialogTemplatesInstallerTests(GetModuleHandleW(nullptr));
        PlatformResetMessageBoxes();
        kqtest::UseInstallerTexts("40424\tDo you want to cancel the installation?\n41326\tCancel Installation\n"
                 "42504\tZelor Driver Installer\n253\tVersion\n468\tCopyright %s Zelor.\n11208\tAll rights reserved.\n"
                 "458\tAbout\n207\tClose\n");
    }
    HWND Open(FramePage& page) {
        HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kFramePage), nullptr,
                                         &BaseWindow::DialogProc, reinterpret_cast<LPARAM>(&page));
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    static std::u16string TextOf(HWND control) {
        WCHAR text[256] = {};
        GetWindowTextW(control, text, 256);
        return text;
    }
    static void SetLook(const char16_t* name, DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_LOOK_SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }
};

TEST_F(InstallerPageFrameTest, CaptionsTooLongForTheirButtonsAreCutWithTheirWholeTextAsTooltip) {
    FramePage page;
    HWND dialog = Open(page);
    ASSERT_NE(page.GetToolTips(), nullptr);
    EXPECT_EQ(page.textsLoaded, 1);
    HWND button = GetDlgItem(dialog, 1008);
    const struct {
        const char16_t* text;
        bool shortened;
        const char16_t* tip;
    } cases[] = {
        {u"&Agree", false, nullptr},
        {u"I &agree to the Terms && Conditions of use", true, u"I agree to the Terms & Conditions of use"},
    };
    size_t tools = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(kqtest::N(c.text));
        EXPECT_EQ(page.FitTextToControl(button, CZString(c.text)), c.shortened);
        const std::u16string shown = TextOf(button);
        if (!c.shortened) {
            EXPECT_EQ(shown, c.text);
            EXPECT_EQ(page.GetToolTips()->ToolCount(), tools) << "no tooltip";
            continue;
        }
        ASSERT_GT(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
        EXPECT_EQ(std::u16string(c.text).find(shown.substr(0, shown.size() - 3)), 0u);
        ASSERT_EQ(page.GetToolTips()->ToolCount(), ++tools);
        // The tool is the button's, centred, with the whole caption.
        const TOOLINFOW* tool = page.GetToolTips()->ToolAt(tools - 1);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->hwnd, dialog);
        EXPECT_EQ(tool->uId, reinterpret_cast<UINT_PTR>(button));
        EXPECT_EQ(tool->uFlags, TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS);
        EXPECT_EQ(std::u16string(tool->lpszText), c.tip);
        EXPECT_EQ(SendMessageW(page.GetToolTips()->Window(), TTM_GETMAXTIPWIDTH, 0, 0), 200);
    }
    ShowWindow(dialog, SW_SHOW);
    PlatformPumpMessagesUntilIdle(kWait);
    kqtest::PageScreenshot(dialog, "shortened-caption");
    // Closing the page takes its tooltips away.
    HWND tipWindow = page.GetToolTips()->Window();
    page.ReleaseResources();
    EXPECT_EQ(page.GetToolTips(), nullptr);
    EXPECT_FALSE(IsWindow(tipWindow));
    DestroyWindow(dialog);
}

TEST_F(InstallerPageFrameTest, CentringInTheWorkAreaAndOnTheParent) {
    SetLook(u"WorkAreaLeft", 100);
    SetLook(u"WorkAreaTop", 50);
    FramePage page;
    HWND dialog = Open(page);
    SetLook(u"WorkAreaLeft", 0);
    SetLook(u"WorkAreaTop", 0);
    RECT rect{};
    GetWindowRect(dialog, &rect);
    // Centred once on opening from a 400 x 240 window (its frame included).
    MoveWindow(dialog, 0, 0, 400, 240, FALSE);
    SetLook(u"WorkAreaLeft", 100);
    SetLook(u"WorkAreaTop", 50);
    ASSERT_TRUE(page.CenterInWorkArea(dialog));
    SetLook(u"WorkAreaLeft", 0);
    SetLook(u"WorkAreaTop", 0);
    GetWindowRect(dialog, &rect);
    const int edge = GetSystemMetrics(SM_CXEDGE), frame = GetSystemMetrics(SM_CXDLGFRAME);
    EXPECT_EQ(rect.left, 1024 / 2 - 400 / 2 - edge) << "half the right edge, the left not used";
    EXPECT_EQ(rect.top, 768 / 2 - 240 / 2 - frame);
    EXPECT_EQ(rect.right - rect.left, 400 + edge) << "grown by the edge width";
    EXPECT_EQ(rect.bottom - rect.top, 240 + edge);

    // On a reference: centred when smaller, corner on corner when larger.
    HWND reference = CreateWindowExW(0, u"Static", u"", WS_POPUP, 200, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    MoveWindow(dialog, 0, 0, 100, 80, FALSE);
    EXPECT_EQ(page.CenterOnParent(dialog, reference), 0);
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.left, 200 + (300 - 100) / 2);
    EXPECT_EQ(rect.top, 100 + (200 - 80) / 2);
    MoveWindow(dialog, 0, 0, 400, 240, FALSE);
    EXPECT_EQ(page.CenterOnParent(dialog, reference), 0);
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 100);
    EXPECT_EQ(rect.right - rect.left, 400) << "the size kept";
    DestroyWindow(reference);
    DestroyWindow(dialog);
}

TEST_F(InstallerPageFrameTest, TheCancelQuestionKeepsThePageOnNoAndClosesItOnYes) {
    FramePage page;
    PlatformQueueMessageBoxAnswer(IDNO);
    PlatformQueueMessageBoxAnswer(IDYES);
    bool stayed = false;
    PlatformScriptedUser user([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Frame page", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        kqtest::PageScreenshot(dialog, "frame-page");
        PlatformClickButton(GetDlgItem(dialog, BaseWindow::kCancelId));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        stayed = IsWindow(dialog) && IsWindowVisible(dialog);
        PlatformClickButton(GetDlgItem(dialog, BaseWindow::kCancelId));
    });
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kFramePage), nullptr,
                                           &BaseWindow::DialogProc, reinterpret_cast<LPARAM>(&page));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(stayed) << "No keeps the page";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(page.GetToolTips(), nullptr);
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, u"Cancel Installation");
    EXPECT_EQ(boxes[0].text, u"Do you want to cancel the installation?");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
}

TEST_F(InstallerPageFrameTest, TheAboutBoxShowsTheInstallersTitleVersionAndLinesForEachBrand) {
    for (const int brand : {0, 1, 2}) {
        SCOPED_TRACE(brand);
        FramePage page;
        page.resources.brand = brand;
        bool shown = false;
        PlatformQueueMessageBoxAnswer(IDYES);
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Frame page", -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            PostMessageW(dialog, WM_COMMAND, BaseWindow::kAboutId, 0);
            HWND about = PlatformWaitForWindow(nullptr, nullptr, u"About", -1, kWait);
            ASSERT_NE(about, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(about, kWait));
            shown = GetParent(about) == dialog || GetWindow(about, GW_OWNER) == dialog;
            kqtest::PageScreenshot(about, "about-brand-" + std::to_string(brand));
            PlatformClickButton(GetDlgItem(about, 2));
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            PlatformClickButton(GetDlgItem(dialog, BaseWindow::kCancelId));
        });
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kFramePage), nullptr, &BaseWindow::DialogProc,
                        reinterpret_cast<LPARAM>(&page));
        EXPECT_EQ(user.Finish(), "");
        EXPECT_TRUE(shown) << "owned by the page";
        std::vector<CZString> lines;
        const _AboutBoxParameters parameters = BaseWindow::AboutBoxParameters(brand, lines);
        EXPECT_EQ(kqtest::N(parameters.title.c_str()), "Zelor Driver Installer");
        EXPECT_EQ(kqtest::N(parameters.subtitle.c_str()), "Version 5.167.12.0N 2010.09.17");
        ASSERT_EQ(parameters.lines, &lines);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(kqtest::N(lines[0].c_str()), "Copyright 2010 Zelor.");
        EXPECT_EQ(kqtest::N(lines[1].c_str()), "All rights reserved.");
        EXPECT_EQ(parameters.picture, static_cast<DWORD>(brand));
    }
}

}  // namespace

}  // namespace installer_page_frame_test
