// The child's user: a script played on a thread of the program, and the
// watch that ends a program left waiting with status 3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/MachineRoot.h"
#include "platform/PlatformRecords.h"
#include "platform/PlatformUserScript.h"
#include "platform/WinDialog.h"
#include "tests/support/DialogTemplateWriter.h"

namespace {

std::string WriteScript(const std::string& text) {
    const std::string path = PlatformMachineRoot() + "/user-script.txt";
    std::ofstream(path) << text;
    return path;
}

INT_PTR EndOnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(dialog, 42);
    return FALSE;
}

// A modal dialog captioned caption with an OK button; the process ends
// with the dialog's result.
[[noreturn]] void RunDialog(const char* caption, const std::string& script) {
    setenv("KQ_USER_SCRIPT", WriteScript(script).c_str(), 1);
    setenv("KQ_USER_WAIT_SECONDS", "1", 1);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    setenv("KQ_SCREENSHOT_NAME", (std::string(test->test_suite_name()) + "." + test->name()).c_str(), 1);
    PlatformRecordToMachineRoot(TRUE);
    PlatformStartUserScript();
    const std::vector<WORD> words = kqtest::TemplateWriter().Build(
        false, WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME, 120, 50, caption,
        {{WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 35, 20, 50, 14, IDOK, 0x0080, nullptr, "OK"}});
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(words), nullptr, &EndOnCommand, 0);
    std::_Exit(static_cast<int>(result));
}

TEST(UserScriptTest, TheScriptClicksThrough) {
    EXPECT_EXIT(RunDialog("Register", "# the user\nwindow Register\ncapture register\nclick 1\n"),
                ::testing::ExitedWithCode(42), "");
    EXPECT_TRUE(PlatformReadRecords("user-script").empty());
    EXPECT_TRUE(PlatformReadRecords("user-waits").empty());
}

TEST(UserScriptTest, AProgramLeftWaitingEndsWithThree) {
    EXPECT_EXIT(RunDialog("Nobody expected this", "window Nobody expected this\nclick 999\n"),
                ::testing::ExitedWithCode(3), "");
    const std::vector<std::vector<std::u16string>> failures = PlatformReadRecords("user-script");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], (std::vector<std::u16string>{u"2", u"click 999", u"no such button"}));
    EXPECT_EQ(PlatformReadRecords("user-waits"), (std::vector<std::vector<std::u16string>>{{u"Nobody expected this"}}));
}

}  // namespace
