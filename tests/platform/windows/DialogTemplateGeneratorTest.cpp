// Dialogs written as text templates and made template bytes by the
// generator (scripts/gen_dialogs.py): tests/platform/dialogs/Sample.dlg.
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"

// Declared at global scope on purpose: inside the test's namespace it would name a different
// function and fail to link.
void RegisterDialogTemplatesSample(HINSTANCE module);

namespace dialog_template_generator_test {

namespace {

std::u16string Text(HWND window) {
    // Zeroed, so a window without text gives an empty string. Longer text is cut at 63 characters
    // plus the terminator.
    WCHAR text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

std::u16string ClassOf(HWND window) {
    WCHAR name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

TEST(DialogTemplateGeneratorTest, TheGeneratedDialogHasItsControls) {
    // Must come first, with the same null module, because the creation below looks the template up
    // by module and name.
    RegisterDialogTemplatesSample(nullptr);
    HWND dialog = CreateDialogParamW(nullptr, u"SAMPLENAME", nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog), u"Your name");
    const struct {
        int id;
        const char16_t* className;
        const char16_t* text;
        LONG style;
    } controls[] = {{100, u"Static", u"Name:", WS_CHILD | WS_VISIBLE},
                    {101, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
                    {IDOK, u"Button", u"Gr\u00fc\u00dfe", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON}};
    for (const auto& c : controls) {
        HWND control = GetDlgItem(dialog, c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(ClassOf(control), c.className);
        EXPECT_EQ(Text(control), c.text);
        // The whole style is compared, so an extra bit fails as surely as a missing one.
        EXPECT_EQ(GetWindowLongW(control, GWL_STYLE) & 0xFFFFFFFF, static_cast<LONG>(c.style));
    }
    RECT rect = {};
    GetClientRect(dialog, &rect);
    // The expected size goes through MapDialogRect and not fixed pixels, so it follows the
    // dialog's own units. It is compared with the client area, without the frame.
    RECT units = {0, 0, 160, 70};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(rect.right, units.right);
    EXPECT_EQ(rect.bottom, units.bottom);
    ShowWindow(dialog, SW_SHOW);
    PlatformPumpMessagesUntilIdle(500);
    DestroyWindow(dialog);
}

}  // namespace

}  // namespace dialog_template_generator_test
