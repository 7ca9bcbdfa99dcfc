// The built-in "UxTheme.dll" and "comctl32.dll": loaded by their names and
// from the system folder, themes following the machine setting, the five
// states of the themed push button, the common-controls calls.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>
#include "tests/platform/ThemeSetting.h"
#include "tests/platform/WindowPixels.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinCommonControls.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinTheme.h"

namespace theme_test {

using kqtest::SetThemes;

namespace {

// Tests the built-in theme and common-controls libraries, partly through direct calls and partly
// through entries looked up by name, as a program that loads them at run time would. SystemFile
// joins the system folder and a library name for those loads. The theme tests first switch the
// machine setting with SetThemes, then open a theme, draw into a memory bitmap or a real window,
// and compare pixels. The setting is shared, so each test that depends on it sets it for itself.
std::u16string SystemFile(const char16_t* name) {
    WCHAR folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::u16string(folder, length) + u"\\" + name;
}

// GetProcAddress gives a pointer without a signature, and nothing checks the conversion. These
// types must therefore match the parameters and results of the library's functions exactly.
typedef BOOL (*IsThemeActiveCall)();
typedef HTHEME (*OpenThemeDataCall)(HWND, LPCWSTR);
typedef HRESULT (*DrawThemeBackgroundCall)(HTHEME, HDC, int, int, const RECT*, const RECT*);
typedef HRESULT (*CloseThemeDataCall)(HTHEME);
typedef BOOL (*InitCommonControlsExCall)(const INITCOMMONCONTROLSEX*);
typedef BOOL (*TrackMouseEventCall)(LPTRACKMOUSEEVENT);

}  // namespace

TEST(ThemeTest, TheThemeLibraryLoadsByItsSystemFolderName) {
    for (const char16_t* name : {u"UxTheme.dll", u"comctl32.dll"}) {
        std::u16string path = SystemFile(name);
        EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the file is there";
        HMODULE module = LoadLibraryW(path.c_str());
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(LoadLibraryW(name), module) << "the same library by its bare name";
        // Two frees for two loads: loading by path and loading by bare name each added a reference
        // to the same module.
        FreeLibrary(module);
        FreeLibrary(module);
    }
    HMODULE theme = LoadLibraryW(SystemFile(u"UxTheme.dll").c_str());
    for (const char* entry : {"IsThemeActive", "OpenThemeData", "CloseThemeData", "DrawThemeBackground", "SetWindowTheme"})
        EXPECT_NE(GetProcAddress(theme, entry), nullptr) << entry;
    auto isThemeActive = PlatformProcAs<IsThemeActiveCall>(GetProcAddress(theme, "IsThemeActive"));
    auto openThemeData = PlatformProcAs<OpenThemeDataCall>(GetProcAddress(theme, "OpenThemeData"));
    EXPECT_FALSE(isThemeActive()) << "off by default";
    EXPECT_EQ(openThemeData(nullptr, u"BUTTON"), nullptr);
    // The code is an HRESULT stored as the last error, hence the cast to DWORD.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(E_PROP_ID_UNSUPPORTED));
    // The library stays loaded while the setting changes, so the answer must follow the setting
    // and not a value kept from the load.
    SetThemes(1);
    EXPECT_TRUE(isThemeActive());
    SetThemes(0);
    EXPECT_FALSE(isThemeActive());
    FreeLibrary(theme);
}

TEST(ThemeTest, OnlyThePushButtonIsThemed) {
    SetThemes(1);
    HTHEME button = OpenThemeData(nullptr, u"Button");
    ASSERT_NE(button, nullptr);
    // The list is split at the semicolon. Its first entry has no theme here, so the second one
    // decides, and case does not matter.
    HTHEME listed = OpenThemeData(nullptr, u"Explorer::Tab;BUTTON");
    EXPECT_NE(listed, nullptr);
    // Each open gives a handle of its own, and each has to be closed separately.
    EXPECT_NE(listed, button);
    EXPECT_EQ(OpenThemeData(nullptr, u"EDIT"), nullptr);
    // The whole class name must match; beginning with "BUTTON" is not enough.
    EXPECT_EQ(OpenThemeData(nullptr, u"BUTTONS"), nullptr);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(20, 20, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT rect{0, 0, 20, 20};
    EXPECT_EQ(DrawThemeBackground(button, dc, 2 /* BP_RADIOBUTTON */, 1, &rect, nullptr), E_INVALIDARG);
    // The push button states run from PBS_NORMAL, 1, to PBS_DEFAULTED, 5, so 6 is the first one
    // past the end.
    EXPECT_EQ(DrawThemeBackground(button, dc, BP_PUSHBUTTON, 6, &rect, nullptr), E_INVALIDARG);
    EXPECT_EQ(DrawThemeBackground(button, dc, BP_PUSHBUTTON, PBS_NORMAL, nullptr, nullptr), E_INVALIDARG);
    // The clip rectangle bounds the drawing.
    RECT clip{0, 0, 10, 20};
    // The clip covers columns 0 to 9 of 20. The frame at (0, 0) and the face at (5, 5) are drawn,
    // while columns 15 and 19 keep the black of the fresh bitmap.
    EXPECT_EQ(DrawThemeBackground(button, dc, BP_PUSHBUTTON, PBS_NORMAL, &rect, &clip), S_OK);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(173, 173, 173));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(225, 225, 225));
    EXPECT_EQ(GetPixel(dc, 15, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 19, 0), RGB(0, 0, 0));
    // The bitmap has to be out of the device context before it is deleted, because GDI does not
    // delete a selected one.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    EXPECT_EQ(CloseThemeData(button), S_OK);
    // The first close ended the handle, so closing it again and drawing with it both report
    // E_HANDLE.
    EXPECT_EQ(CloseThemeData(button), E_HANDLE);
    EXPECT_EQ(DrawThemeBackground(button, dc, BP_PUSHBUTTON, PBS_NORMAL, &rect, nullptr), E_HANDLE);
    EXPECT_EQ(CloseThemeData(listed), S_OK);
}

TEST(ThemeTest, TheFivePushButtonStatesDiffer) {
    SetThemes(1);
    HMODULE library = LoadLibraryW(SystemFile(u"UxTheme.dll").c_str());
    ASSERT_NE(library, nullptr);
    auto openThemeData = PlatformProcAs<OpenThemeDataCall>(GetProcAddress(library, "OpenThemeData"));
    auto draw = PlatformProcAs<DrawThemeBackgroundCall>(GetProcAddress(library, "DrawThemeBackground"));
    auto closeThemeData = PlatformProcAs<CloseThemeDataCall>(GetProcAddress(library, "CloseThemeData"));
    HTHEME theme = openThemeData(nullptr, u"BUTTON");
    ASSERT_NE(theme, nullptr);

    // Five buttons of 60 x 24 side by side, 8 pixels apart, on the dialog face.
    const int width = 5 * 68 + 8, height = 40;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    const int states[5] = {PBS_NORMAL, PBS_HOT, PBS_PRESSED, PBS_DISABLED, PBS_DEFAULTED};
    for (int i = 0; i < 5; ++i) {
        // The last button, i = 4, runs from 280 to 340 and leaves the 8 pixel margin of the 348
        // wide bitmap.
        RECT button{8 + 68 * i, 8, 8 + 68 * i + 60, 32};
        ASSERT_EQ(draw(theme, dc, BP_PUSHBUTTON, states[i], &button, nullptr), S_OK) << states[i];
    }
    std::string folder = KQ_LOOK_PREVIEWS;
    // The result is ignored because the folder may already exist. If it could not be made, writing
    // the picture below fails the test.
    mkdir(folder.c_str(), 0755);
    // The path is widened one char at a time below, which holds for plain ASCII names only.
    std::string file = folder + "/push-button-states.png";
    ASSERT_TRUE(PlatformGdiWritePng(dc, std::u16string(file.begin(), file.end()).c_str()));

    // Each state's pixels, read back from the picture, differ from every other's.
    int pngWidth = 0, pngHeight = 0;
    std::vector<COLORREF> pixels;
    ASSERT_TRUE(PlatformGdiReadPng(std::u16string(file.begin(), file.end()).c_str(), &pngWidth, &pngHeight, &pixels));
    ASSERT_EQ(pngWidth, width);
    // Equal pixel lists fall together in a set, so a size of 5 means that no two states look
    // alike.
    std::set<std::vector<COLORREF>> looks;
    for (int i = 0; i < 5; ++i) {
        // Collects 24 rows of 60 pixels. The first entry is the top left corner, and index 12 * 60
        // + 30 is the middle of the button.
        std::vector<COLORREF> look;
        for (int y = 8; y < 32; ++y)
            for (int x = 8 + 68 * i; x < 8 + 68 * i + 60; ++x)
                look.push_back(pixels[static_cast<size_t>(y) * width + x]);
        looks.insert(look);
        // The frame at the corner and the face in the middle.
        EXPECT_NE(look.front(), look[12 * 60 + 30]) << states[i];
    }
    EXPECT_EQ(looks.size(), 5u);
    // Around the buttons the face is untouched.
    EXPECT_EQ(pixels[static_cast<size_t>(4) * width + 4], GetSysColor(COLOR_BTNFACE));
    // Column 72 lies in the middle of the gap between the first button, which ends at 68, and the
    // second, which starts at 76.
    EXPECT_EQ(pixels[static_cast<size_t>(20) * width + 8 + 60 + 4], GetSysColor(COLOR_BTNFACE));
    // The default button's frame is two pixels wide, the normal one's one.
    EXPECT_EQ(pixels[static_cast<size_t>(9) * width + 8 + 68 * 4 + 30], RGB(0, 120, 215));
    // The buttons start at row 8, so row 9 is their second row. In the default button it still
    // shows the frame colour, in the normal one already the face.
    EXPECT_EQ(pixels[static_cast<size_t>(9) * width + 8 + 30], RGB(225, 225, 225));

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(closeThemeData(theme), S_OK);
    FreeLibrary(library);
}

TEST(ThemeTest, CommonControlsAnswerByName) {
    HMODULE library = LoadLibraryW(u"comctl32.dll");
    ASSERT_NE(library, nullptr);
    auto init = PlatformProcAs<InitCommonControlsExCall>(GetProcAddress(library, "InitCommonControlsEx"));
    auto track = PlatformProcAs<TrackMouseEventCall>(GetProcAddress(library, "_TrackMouseEvent"));
    ASSERT_NE(init, nullptr);
    ASSERT_NE(track, nullptr);
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    EXPECT_TRUE(init(&classes));
    // A size that does not match the structure is refused, whatever classes are asked for.
    classes.dwSize = 4;
    EXPECT_FALSE(init(&classes));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The by-name call is TrackMouseEvent: a window the pointer is not over
    // gets its leave at once.
    HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    TRACKMOUSEEVENT leave{sizeof(leave), TME_LEAVE, window, HOVER_DEFAULT};
    EXPECT_TRUE(track(&leave));
    MSG message{};
    // The filter admits only this window's leave message, so other messages in the queue cannot
    // satisfy the check.
    EXPECT_TRUE(PeekMessageW(&message, window, WM_MOUSELEAVE, WM_MOUSELEAVE, PM_REMOVE));
    TRACKMOUSEEVENT bad{sizeof(bad), TME_LEAVE | TME_NONCLIENT, window, 0};
    EXPECT_FALSE(track(&bad));
    DestroyWindow(window);
    FreeLibrary(library);
}

// An empty theme set on a push button draws it unthemed until the theme is
// given back; other buttons keep theirs.
TEST(ThemeTest, AnEmptyWindowThemeDrawsTheButtonUnthemed) {
    SetThemes(1);
    HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND plain = CreateWindowExW(0, u"Button", u"Plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24,
                                 parent, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, u"Button", u"Other", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 10, 80, 24,
                                 parent, nullptr, nullptr, nullptr);
    // The buttons are painted while messages are pumped, so this has to come before any pixel is
    // read. The same holds after each change of theme.
    PlatformPumpMessagesUntilIdle(200);
    const COLORREF themedFrame = RGB(173, 173, 173);
    // Column 5 of row 0 lies on the top edge, where a themed button shows its grey frame.
    ASSERT_EQ(kqtest::PixelOf(plain, 5, 0), themedFrame);
    HMODULE library = LoadLibraryW(u"UxTheme.dll");
    typedef HRESULT (*SetWindowThemeCall)(HWND, LPCWSTR, LPCWSTR);
    auto setWindowTheme = PlatformProcAs<SetWindowThemeCall>(GetProcAddress(library, "SetWindowTheme"));
    ASSERT_NE(setWindowTheme, nullptr);
    // Empty strings turn the theme off for this one window, while the null pointers further down
    // give it back.
    EXPECT_EQ(setWindowTheme(plain, u"", u""), S_OK);
    PlatformPumpMessagesUntilIdle(200);
    EXPECT_NE(kqtest::PixelOf(plain, 5, 0), themedFrame);
    // The window is refused a theme handle as well, although the machine setting is still on.
    EXPECT_EQ(OpenThemeData(plain, u"BUTTON"), nullptr);
    EXPECT_EQ(kqtest::PixelOf(other, 5, 0), themedFrame);
    EXPECT_EQ(setWindowTheme(plain, nullptr, nullptr), S_OK);
    PlatformPumpMessagesUntilIdle(200);
    EXPECT_EQ(kqtest::PixelOf(plain, 5, 0), themedFrame) << "the theme back";
    EXPECT_EQ(setWindowTheme(nullptr, u"", u""), E_HANDLE);
    FreeLibrary(library);
    // Destroys both buttons along with their parent.
    DestroyWindow(parent);
    // Leaves themes off for the tests that follow in the same process.
    SetThemes(0);
}

}  // namespace theme_test
