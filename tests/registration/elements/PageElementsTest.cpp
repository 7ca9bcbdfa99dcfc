// Pages and their basic elements: built from their directive lines, drawn
// with their backgrounds, clicked by the scripted user, and following high
// contrast.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinCursor.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/registry/WinRegistry.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CWinApp.h"
#include "registration/probes/AccessibilitySettings.h"
#include "registration/elements/ElementRect.h"
#include "registration/elements/PageBackground.h"
#include "registration/elements/PmBox.h"
#include "registration/elements/PmCaption.h"
#include "registration/elements/PmClearButton.h"
#include "registration/elements/PmDataHolder.h"
#include "registration/elements/PmDibWind.h"
#include "registration/elements/PmPushButton.h"
#include "registration/elements/PmRegPage.h"
#include "registration/script/PmStrStream.h"
#include "tests/support/DibWriter.h"

// Drives page elements end to end: each test wraps directive text in a stream, hands it to an
// element constructor with a parent, and checks the resulting window's text, place, style or
// pixels. A dialog that is also the root of the element tree stands at the top and records the
// commands that reach it. Two tests create it modelessly and add elements afterwards; the other
// two run it modally, build the tree during dialog initialisation and let a scripted user act from
// another thread. The background in force, the previous element's rectangle, the registry look
// values and the accessibility settings are shared state, so they are set before the elements that
// depend on them are built.
void RegisterTestPictures(HMODULE module);
void RegisterDialogTemplatesRegistrationTests(HINSTANCE module);

namespace page_elements_test {

namespace {


constexpr DWORD kPageWait = 5000;
// Messages from WM_APP upwards are reserved for applications, so this number cannot collide with
// system messages or with the WM_USER range that control classes use.
constexpr UINT kRunOnUiThread = WM_APP + 7;

// The dialog template and the pictures are looked up by name in the resource module, so this has
// to run before a dialog is created or a bitmap named.
inline void RegisterPageResources() {
    RegisterTestPictures(AfxGetResourceHandle());
    RegisterDialogTemplatesRegistrationTests(AfxGetResourceHandle());
}

inline PmStrStream Line(const char16_t* text) { return PmStrStream(std::u16string(text)); }

// Creates the key when it does not exist yet. The tests follow a write with AccessibilitySettings
// Refresh, which is what brings the new value into use.
inline void SetLookValue(const WCHAR* name, DWORD value) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_LOOK_SETTINGS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

// The rectangle of a window in its parent's client area.
inline RECT PlacedRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // A null source window means screen coordinates. The count of 2 treats the RECT as two points,
    // so both corners are shifted by the same call.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Reads what is on the window at this moment, so the caller must first make sure that painting has
// finished, for example by waiting until the dialog is idle.
inline COLORREF PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel;
}

// Joins a real dialog with the root of the element tree, so pages can be parented to it and
// unhandled commands travel up to it.
class TestWizard : public CDialog, public PmWind {
public:
    TestWizard() : CDialog(u"TESTWIZARD") {}
    // The modeless tests leave their dialog open, so the window is destroyed here, while the
    // members its handlers use still exist. A null handle means there is no window left to
    // destroy.
    ~TestWizard() override {
        if (m_hWnd != nullptr) DestroyWindow();
    }
    // Builds the tree when the dialog is made.
    std::function<void(TestWizard&)> m_build;

    BOOL OnInitDialog() override {
        // The root must know its window before the build step runs, because pages are created as
        // children of that window. Without a build function the tree stays empty and the test adds
        // elements after Create.
        SetWindow(this);
        if (m_build) m_build(*this);
        return TRUE;
    }
    // Runs on the dialog's thread while the scripted user reads the list from its own, hence the
    // lock. The order of arrival is kept and repeats are not merged, so a command sent twice shows
    // up twice.
    int HandleCommand(PmWind*, int command, int) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_commands.push_back(command);
        return 0;
    }
    // Returns a copy taken under the lock, so the caller can compare it while the dialog goes on
    // adding commands.
    std::vector<int> Commands() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_commands;
    }
    // From the user thread: work done on the dialog's thread.
    static void RunOn(HWND dialog, std::function<void()> work) {
        // SendMessageW returns only after OnRun has finished, which keeps the address of the local
        // function object valid and lets the work write to the caller's variables by reference. A
        // posted message would leave OnRun with a dangling pointer.
        SendMessageW(dialog, kRunOnUiThread, 0, reinterpret_cast<LPARAM>(&work));
    }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnRun(WPARAM, LPARAM lParam) {
        (*reinterpret_cast<std::function<void()>*>(lParam))();
        return 0;
    }

private:
    // Guards m_commands, which is written on the dialog's thread and read on the user's.
    std::mutex m_lock;
    std::vector<int> m_commands;
};

BEGIN_MESSAGE_MAP(TestWizard, CDialog)
ON_MESSAGE(kRunOnUiThread, OnRun)
END_MESSAGE_MAP()


class PageElementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPageResources();
        // Coordinates with a plus sign count from the element placed last. Clearing that rectangle
        // keeps one test's layout from shifting the next one's.
        PreviousElementRect() = RECT{0, 0, 0, 0};
    }
};

// The result is copied into a string before the local buffer goes out of scope.
std::u16string TextOf(PmWind* element) {
    WCHAR text[256];
    return element->GetText(text, 256);
}

TEST_F(PageElementsTest, ElementsReadTheirArgumentsFromTheirLines) {
    TestWizard wizard;
    ASSERT_TRUE(wizard.Create(u"TESTWIZARD"));
    // After the tag come left, top, width and height, so 0 0 399 539 must give a right edge of 399
    // and a bottom edge of 539.
    PmStrStream untitled = Line(u"-DEM 0 0 399 539 1201 _title");
    auto* page = new PmRegPage(untitled, &wizard);
    ASSERT_NE(page->GetHwnd(), nullptr);
    EXPECT_EQ(TextOf(page), u"") << "a title starting with '_' is not applied";
    RECT placed = PlacedRect(page->GetHwnd());
    EXPECT_EQ(placed.right, 399);
    EXPECT_EQ(placed.bottom, 539);
    EXPECT_FALSE(GetWindowLongPtrW(page->GetHwnd(), GWL_STYLE) & WS_BORDER);
    // This style lets keyboard navigation such as the Tab key enter the page and reach its child
    // controls.
    EXPECT_TRUE(GetWindowLongPtrW(page->GetHwnd(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    PmStrStream titled = Line(u"-PG2 0 0 399 539 1 Your details");
    auto* titledPage = new PmRegPage(titled, &wizard);
    EXPECT_EQ(TextOf(titledPage), u"Your details");
    EXPECT_TRUE(page->IsNotYetShown());

    struct Case {
        const char16_t* line;
        std::u16string text;
        RECT placed;
        bool visible;
        bool enabled;
    };
    // The rows depend on their order: -NXT is placed from -BCK, so +85 +0 gives 234 + 85 = 319 on
    // the left, 319 + 75 = 394 on the right, and the same top of 510. Its style hides it. -OFF has
    // command 0 and therefore starts disabled. In the text, the part before the first caret is the
    // label.
    const Case buttons[] = {
        {u"-BCK 234 510 75 24 -1 2004 0 Back", u"Back", {234, 510, 309, 534}, true, true},
        {u"-NXT +85 +0 75 24 -1 2005 100000 Next", u"Next", {319, 510, 394, 534}, false, true},
        {u"-OFF 10 10 75 24 7 0 0 Off", u"Off", {10, 10, 85, 34}, true, false},
        {u"-YES 10 40 75 24 8 9 0 Yes^Y", u"Yes", {10, 40, 85, 64}, true, true},
        {u"-ABC 10 70 75 24 8 9 0 a^b^c", u"a", {10, 70, 85, 94}, true, true},
    };
    std::vector<PmPushButton*> made;
    for (const Case& c : buttons) {
        PmStrStream line = Line(c.line);
        auto* button = new PmPushButton(line, page);
        made.push_back(button);
        EXPECT_EQ(TextOf(button), c.text);
        const RECT at = PlacedRect(button->GetHwnd());
        EXPECT_EQ(at.left, c.placed.left);
        EXPECT_EQ(at.top, c.placed.top);
        EXPECT_EQ(at.right, c.placed.right);
        EXPECT_EQ(at.bottom, c.placed.bottom);
        EXPECT_EQ(IsWindowVisible(button->GetHwnd()) != 0, c.visible);
        EXPECT_EQ(IsWindowEnabled(button->GetHwnd()) != 0, c.enabled);
    }
    WCHAR second[16];
    EXPECT_EQ(std::u16string(made[3]->GetSecondValue(second, 16)), u"Y");
    // Only the first caret splits the text; later ones belong to the second value, so a^b^c gives
    // a and b^c.
    EXPECT_EQ(std::u16string(made[4]->GetSecondValue(second, 16)), u"b^c");
    // Text without a caret has no second value, and that is reported as null, not as an empty
    // string. The pointer is compared directly because a string must not be built from null.
    EXPECT_EQ(made[0]->GetSecondValue(second, 16), nullptr);
    // The style field is hexadecimal: 100000 on the line is 0x100000, whereas a decimal reading
    // would give 0x186A0.
    EXPECT_EQ(made[1]->GetStyle(), 0x100000u);

    PmStrStream boxLine = Line(u"-BOX 10 100 100 50 0 _x");
    // The element sees a backslash, x21 and trailing spaces. The escape becomes an exclamation
    // mark and the spaces are dropped.
    PmStrStream namedBoxLine = Line(u"-BX2 10 100 100 50 4 Details\\x21   ");
    PmStrStream clearLine = Line(u"-CLR 10 160 50 20 5 3001 0 _");
    PmStrStream namedClearLine = Line(u"-CL2 70 160 50 20 6 3002 0 Yes^Y");
    auto* box = new PmBox(boxLine, page);
    auto* namedBox = new PmBox(namedBoxLine, page);
    auto* clear = new PmClearButton(clearLine, page);
    auto* namedClear = new PmClearButton(namedClearLine, page);
    EXPECT_EQ(TextOf(box), u"");
    EXPECT_EQ(TextOf(namedBox), u"Details!");
    EXPECT_EQ(namedBox->GetStyle(), 4u);
    // A box line carries no control id, only place, style and text, so the id is a fixed one.
    EXPECT_EQ(box->GetControlId(), 9876);
    EXPECT_EQ(TextOf(clear), u"");
    EXPECT_EQ(TextOf(namedClear), u"Yes");
    EXPECT_EQ(std::u16string(namedClear->GetSecondValue(second, 16)), u"Y");
    EXPECT_EQ(clear->GetCommand(), 3001);

    // A bitmap line gives a position but no size, as the size comes from the picture. When the
    // name is not found the element still gets a window, only empty and disabled.
    PmStrStream missingLine = Line(u"-GRF 5 81 0 NOPE");
    auto* missing = new PmDibWind(missingLine, page);
    const RECT none = PlacedRect(missing->GetHwnd());
    EXPECT_EQ(none.right - none.left, 0) << "a missing bitmap gives 0 x 0";
    EXPECT_EQ(none.bottom - none.top, 0);
    EXPECT_EQ(missing->GetControlId(), 333);
    EXPECT_FALSE(IsWindowEnabled(missing->GetHwnd()));

    // Six by four pixels need 24 colour values. The unequal sides would reveal swapped width and
    // height.
    const std::vector<BYTE> file = kqtest::BmpFile(kqtest::DibShape{6, 4, 24, false, {}, std::vector<unsigned>(24, 0xFF00)});
    HANDLE handle = CreateFileW(u"C:\\pictures\\six.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    // CREATE_ALWAYS makes or replaces the file but not its directory, so a first failure is
    // answered by creating the directory and trying once more.
    if (handle == INVALID_HANDLE_VALUE) {
        CreateDirectoryW(u"C:\\pictures", nullptr);
        handle = CreateFileW(u"C:\\pictures\\six.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    }
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(handle, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
    CloseHandle(handle);
    // The second line has the prefix in lower case and no text after the path; the first shows
    // that a word after the path becomes the element's text.
    for (const char16_t* line : {u"-FIL 5 81 0 FILE:C:\\pictures\\six.bmp Picture", u"-FL2 9 9 1 file:C:\\pictures\\six.bmp"}) {
        PmStrStream fileLine = Line(line);
        auto* fromFile = new PmDibWind(fileLine, page);
        const RECT at = PlacedRect(fromFile->GetHwnd());
        EXPECT_EQ(at.right - at.left, 6) << "read from the file, whatever the prefix's case";
        EXPECT_EQ(at.bottom - at.top, 4);
    }
    EXPECT_EQ(TextOf(page->FindByTag(FieldTag("-FIL"))), u"Picture");

    PmStrStream emptyHolder = Line(u"-DAT _");
    // The value ends at the line break, so the directive after it is not taken in. Trailing spaces
    // go, while the space inside the value stays.
    PmStrStream holderLine = Line(u"-DT2 kept value  \r\n-NXT");
    auto* holder = new PmDataHolder(emptyHolder, page);
    auto* valued = new PmDataHolder(holderLine, page);
    WCHAR value[32];
    EXPECT_EQ(std::u16string(holder->GetValue(value, 32)), u"");
    EXPECT_EQ(std::u16string(valued->GetValue(value, 32)), u"kept value");
    valued->SetValue(u"new");
    EXPECT_EQ(std::u16string(valued->GetValue(value, 32)), u"new");
    EXPECT_TRUE(valued->Validate());
    // A data holder takes part in the tree without a window of its own, so code walking the
    // children must expect a null handle.
    EXPECT_EQ(valued->GetHwnd(), nullptr);

    PmStrStream subcaption = Line(u"-SUB 20 80 82 20 Dear %FNM%");
    auto* caption = new PmCaption(subcaption, page, true);
    EXPECT_EQ(TextOf(caption), u"Dear %FNM%");
    caption->SetText(u"Dear Ann");
    ASSERT_NE(caption->GetTextTemplate(), nullptr);
    EXPECT_EQ(*caption->GetTextTemplate(), u"Dear %FNM%") << "later texts keep the template";
    caption->Clear();
    EXPECT_EQ(TextOf(caption), u"Dear Ann") << "captions keep their text when cleared";

    // The search from the root goes down through the pages, since the holder is a child of the
    // page and not of the wizard.
    EXPECT_EQ(wizard.FindByTag(FieldTag("-DT2")), valued);
    // Five buttons, two boxes, two clear buttons, three bitmaps, two holders and one caption make
    // 15. Windowless holders count; the second page does not, as it hangs from the wizard.
    EXPECT_EQ(page->GetChildCount(), 15);
}

TEST_F(PageElementsTest, TheBackgroundIsStretchedOrDrawnAtItsScaledSizeWithTheColourBelow) {
    TestWizard wizard;
    ASSERT_TRUE(wizard.Create(u"TESTWIZARD"));
    // A page takes the background in force when it is constructed, so this must be set before the
    // page is made. Style 0x1 stretches the picture; 0 draws it at its scaled size.
    PageBackgroundInForce() = PageBackground{PmString(u"TOP"), 0x1, RGB(10, 120, 10)};
    PmStrStream stretchedLine = Line(u"-STR 0 0 200 100 0 _");
    auto* stretched = new PmRegPage(stretchedLine, &wizard);
    // Changed only after the stretched page was built, which therefore keeps its 200 x 100. The
    // next page is scaled from 96 dots per inch: 160 * 120 / 96 = 200 and 80 * 120 / 96 = 100.
    SetLookValue(u"ScreenDpi", 120);
    AccessibilitySettings::Get().Refresh();
    AccessibilitySettings::Get().SetFlags(AccessibilitySettings::kScaleToScreen);
    // Only the style changes; the picture and the colour carry over to the next page.
    PageBackgroundInForce().style = 0;
    PmStrStream ownSizeLine = Line(u"-OWN 0 0 160 80 0 _");
    auto* ownSize = new PmRegPage(ownSizeLine, &wizard);
    PageBackgroundInForce() = PageBackground{};
    PmStrStream plainLine = Line(u"-PLN 0 0 20 20 0 _");
    auto* plain = new PmRegPage(plainLine, &wizard);
    EXPECT_EQ(PlacedRect(ownSize->GetHwnd()).right, 200) << "160 at 120 dots per inch";
    EXPECT_EQ(plain->GetBackgroundBitmap(), nullptr);
    // Both pages start at the same corner, so they are hidden and then shown in turn to keep one
    // from covering the other's pixels.
    for (PmRegPage* page : {stretched, ownSize}) {
        page->Show(false);
    }
    stretched->Show(true);
    EXPECT_EQ(PixelOf(stretched->GetHwnd(), 0, 0), RGB(0, 64, 160));
    // The 40 x 10 picture is enlarged 5 times across and 10 times down, so this point comes from
    // its row 7 and the point at 99 from its last row, which has the other colour.
    EXPECT_EQ(PixelOf(stretched->GetHwnd(), 199, 70), RGB(0, 64, 160)) << "stretched over the page";
    EXPECT_EQ(PixelOf(stretched->GetHwnd(), 199, 99), RGB(255, 200, 0));
    stretched->Show(false);
    ownSize->Show(true);
    // 40 x 10 scaled to 50 x 12, the colour below it.
    EXPECT_EQ(PixelOf(ownSize->GetHwnd(), 49, 0), RGB(0, 64, 160));
    // The height of 10 * 120 / 96 = 12.5 is cut to 12, so row 11 is the picture's last and row 12
    // already shows the page colour.
    EXPECT_EQ(PixelOf(ownSize->GetHwnd(), 49, 11), RGB(255, 200, 0));
    EXPECT_EQ(PixelOf(ownSize->GetHwnd(), 10, 12), RGB(10, 120, 10));
    EXPECT_EQ(PixelOf(ownSize->GetHwnd(), 199, 99), RGB(10, 120, 10));
    // Without a device context nothing can be drawn, and the function reports that by returning
    // false.
    EXPECT_FALSE(DrawPageBackground(nullptr, nullptr, 0, nullptr, RECT{0, 0, 1, 1}));

    // Without a bitmap or colour the dialog colour is drawn, so what a
    // hidden element left behind is erased.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen's context because a fresh memory context holds a one-pixel monochrome
    // bitmap, and a bitmap compatible with that could not show the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The black pixel plays the part of leftover drawing, which the fill has to cover.
    SetPixel(memory, 1, 1, RGB(0, 0, 0));
    EXPECT_TRUE(DrawPageBackground(memory, nullptr, 0, nullptr, RECT{0, 0, 4, 4}));
    EXPECT_EQ(GetPixel(memory, 1, 1), GetSysColor(COLOR_BTNFACE));
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(PageElementsTest, ClicksAndTheSpaceBarSendTheCommandOnceAndRightClicksNothing) {
    TestWizard wizard;
    PmClearButton* clear = nullptr;
    // Runs inside DoModal, during OnInitDialog. The captured pointer is therefore set before the
    // scripted user, who first waits for the dialog to appear and become idle, reads it.
    wizard.m_build = [&](TestWizard& root) {
        PageBackgroundInForce() = PageBackground{PmString(u"BANNER"), 0, RGB(235, 240, 250)};
        PmStrStream pageLine = Line(u"-DEM 0 0 399 539 1201 Welcome");
        auto* page = new PmRegPage(pageLine, &root);
        for (const char16_t* text : {u"-TTL 20 80 300 20 Please tell us who you are.", u"-FNM 20 110 82 20 First name"}) {
            PmStrStream line = Line(text);
            new PmCaption(line, page);
        }
        PmStrStream boxLine = Line(u"-BOX 10 150 379 120 0 Your details");
        new PmBox(boxLine, page);
        PmStrStream astLine = Line(u"-AST 5 111 0 AST");
        new PmDibWind(astLine, page);
        PmStrStream backLine = Line(u"-BCK 234 510 75 24 -1 2004 0 Back");
        PmStrStream nextLine = Line(u"-NXT +85 +0 75 24 -1 2005 0 Next");
        // Back has to be made before Next, whose +85 +0 is counted from it.
        new PmPushButton(backLine, page);
        new PmPushButton(nextLine, page);
        PmStrStream clearLine = Line(u"-CLR 20 300 120 24 77 3001 A00000 _");
        clear = new PmClearButton(clearLine, page);
    };
    PlatformScriptedUser user([&] {
        // #32770 is the window class that Windows gives to dialogs.
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Page elements", -1, kPageWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        HWND back = PlatformWaitForWindow(dialog, u"Button", u"Back", -1, kPageWait);
        ASSERT_NE(back, nullptr);
        PlatformClick(back);
        // The dialog handles the input on its own thread, so the list is read only after it is
        // idle again; otherwise a late or doubled command could be missed.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        EXPECT_EQ(wizard.Commands(), std::vector<int>{2004}) << "a mouse click: once";
        PlatformPressKey(back, VK_SPACE);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        EXPECT_EQ(wizard.Commands(), (std::vector<int>{2004, 2004})) << "the space bar: once";
        PlatformRightClick(back);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        EXPECT_EQ(wizard.Commands().size(), 2u) << "a right click: nothing";

        HWND area = clear->GetHwnd();
        // Taken while the area has no focus, as the reference for both later comparisons:
        // different with the focus rectangle, equal again once it is gone.
        const COLORREF before = PixelOf(area, 0, 0);
        PlatformClick(area);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        EXPECT_EQ(wizard.Commands().back(), 3001);
        HCURSOR shown = nullptr;
        // Focus and cursor belong to a thread's input state, so setting and reading them must
        // happen on the dialog's thread. The cursor message is sent by hand, with the hit area in
        // the low word and the mouse message in the high word.
        TestWizard::RunOn(dialog, [&] {
            SendMessageW(area, WM_SETCURSOR, reinterpret_cast<WPARAM>(area), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            shown = GetCursor();
            ::SetFocus(area);
        });
        // System cursors are shared, so loading the same one again gives an equal handle.
        EXPECT_EQ(shown, LoadCursorW(nullptr, IDC_HAND));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        EXPECT_TRUE(clear->HasFocus());
        EXPECT_NE(PixelOf(area, 0, 0), before) << "the focus rectangle";
        PlatformPressKey(area, VK_SPACE);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        // The click and the space bar account for one 3001 each. Comparing the whole list also
        // shows that the cursor message and the focus change sent no command.
        EXPECT_EQ(wizard.Commands(), (std::vector<int>{2004, 2004, 3001, 3001}));
        TestWizard::RunOn(dialog, [&] { ::SetFocus(back); });
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        EXPECT_FALSE(clear->HasFocus());
        EXPECT_EQ(PixelOf(area, 0, 0), before) << "the focus rectangle removed";
        // Posted so that the script does not wait on the closing dialog; the cancel command ends
        // the modal loop and becomes DoModal's result.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(PageElementsTest, HighContrastPaintsButtonFaceAndHidesBitmapsUntilRefreshedBack) {
    // Set and refreshed before the dialog exists, so the tree is built with high contrast already
    // on.
    SetLookValue(u"HighContrast", 1);
    AccessibilitySettings::Get().Refresh();
    AccessibilitySettings::Get().SetFlags(AccessibilitySettings::kFollowContrast);
    TestWizard wizard;
    PmRegPage* page = nullptr;
    PmDibWind* vanishing = nullptr;
    PmCaption* caption = nullptr;
    wizard.m_build = [&](TestWizard& root) {
        PageBackgroundInForce() = PageBackground{PmString(u"BANNER"), 0x2, RGB(235, 240, 250)};
        PmStrStream pageLine = Line(u"-DEM 0 0 399 539 1201 Welcome");
        page = new PmRegPage(pageLine, &root);
        PmStrStream captionLine = Line(u"-TTL 20 80 300 20 Please tell us who you are.");
        caption = new PmCaption(captionLine, page);
        // Style 2 is on the bitmap expected to collapse in high contrast; the next line uses the
        // same picture with style 0.
        PmStrStream astLine = Line(u"-AST 5 81 2 AST");
        vanishing = new PmDibWind(astLine, page);
        PmStrStream keptLine = Line(u"-AS2 5 111 0 AST");
        new PmDibWind(keptLine, page);
        PmStrStream nextLine = Line(u"-NXT 319 510 75 24 -1 2005 0 Next");
        new PmPushButton(nextLine, page);
        // Called once the whole tree exists, so that the contrast state reaches the elements just
        // made.
        root.Refresh();
    };
    PlatformScriptedUser user([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Page elements", -1, kPageWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // One point lies in the banner's area and one below it. Both must have the button face
        // colour, so neither the picture nor the page colour is drawn.
        EXPECT_EQ(PixelOf(page->GetHwnd(), 200, 30), face);
        EXPECT_EQ(PixelOf(page->GetHwnd(), 200, 300), face);
        // With the left edge at 5, a right edge of 5 means zero width. The later value of 21 is 5
        // plus the picture's 16 pixels.
        EXPECT_EQ(PlacedRect(vanishing->GetHwnd()).right, 5) << "collapsed to its corner";
        EXPECT_EQ(caption->GetTextColor(), GetSysColor(COLOR_WINDOWTEXT));

        SetLookValue(u"HighContrast", 0);
        // The order matters: the settings reread the registry first, then the elements adapt to
        // them, and only then is the page marked for repainting, with its background erased.
        TestWizard::RunOn(dialog, [&] {
            AccessibilitySettings::Get().Refresh();
            wizard.Refresh();
            InvalidateRect(page->GetHwnd(), nullptr, TRUE);
        });
        // Invalidating only requests a repaint, so the pixels are compared after the dialog has
        // worked through its messages.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kPageWait));
        EXPECT_EQ(PixelOf(page->GetHwnd(), 200, 30), RGB(250, 250, 250)) << "the banner back";
        EXPECT_EQ(PixelOf(page->GetHwnd(), 200, 300), RGB(235, 240, 250)) << "the colour below it";
        EXPECT_EQ(PlacedRect(vanishing->GetHwnd()).right, 21) << "the bitmap back";
        EXPECT_EQ(caption->GetTextColor(), RGB(0, 0, 0)) << "the font colour";
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace page_elements_test
