// The child's user: a script played on a thread of the program, an answer
// that waits for a file, and the watch that ends a program left waiting
// with status 3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/MachineRoot.h"
#include "platform/system/PlatformRecords.h"
#include "platform/windows/PlatformUserScript.h"
#include "platform/windows/WinDialog.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinThread.h"
#include "tests/support/DialogTemplateWriter.h"

namespace user_script_test {

namespace {

// The temporary stream is destroyed at the end of its statement, which flushes and closes the
// file, so the text is on disk before the path is handed to the environment. The file name is
// fixed, so a second call replaces the first script.
std::string WriteScript(const std::string& text) {
    const std::string path = PlatformMachineRoot() + "/user-script.txt";
    std::ofstream(path) << text;
    return path;
}

// IDOK is 1, so the script's "click 1" ends the dialog with 42, a number that can't be confused
// with the watch's status 3.
INT_PTR EndOnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(dialog, 42);
    return FALSE;
}

// A modal dialog captioned caption with an OK button; the process ends
// with the dialog's result.
[[noreturn]] void RunDialog(const char* caption, const std::string& script) {
    // The helper runs inside EXPECT_EXIT's child process, so these variables and the script's
    // thread don't reach the test process. They are set before PlatformStartUserScript.
    setenv("KQ_USER_SCRIPT", WriteScript(script).c_str(), 1);
    setenv("KQ_USER_WAIT_SECONDS", "1", 1);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Joins suite and test, as in "UserScriptTest.TheScriptClicksThrough".
    setenv("KQ_SCREENSHOT_NAME", (std::string(test->test_suite_name()) + "." + test->name()).c_str(), 1);
    PlatformRecordToMachineRoot(TRUE);
    PlatformStartUserScript();
    const std::vector<WORD> words = kqtest::TemplateWriter().Build(
        false, WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME, 120, 50, caption,
        {{WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 35, 20, 50, 14, IDOK, 0x0080, nullptr, "OK"}});
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(words), nullptr, &EndOnCommand, 0);
    // _Exit ends the process at once with the dialog's result as its status, running no
    // destructors or exit handlers while the script's thread may still be alive.
    std::_Exit(static_cast<int>(result));
}

// On OK, answers 42 when the first edit is empty and the second holds "hello", and 43 otherwise,
// so typing into the wrong edit shows as a different exit status.
INT_PTR EndWithSecondEdit(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND || LOWORD(wParam) != IDOK) return FALSE;
    WCHAR first[32] = {}, second[32] = {};
    GetWindowTextW(GetDlgItem(dialog, 5), first, 32);
    // GetDlgItem finds the first control with id 5, so the second is reached as its next sibling,
    // in the template's order.
    HWND next = GetWindow(GetDlgItem(dialog, 5), GW_HWNDNEXT);
    GetWindowTextW(next, second, 32);
    EndDialog(dialog, std::u16string(first) == u"" && std::u16string(second) == u"hello" ? 42 : 43);
    return TRUE;
}

// Two edits of one id: the script types into the second, as the n-th
// visible control of that id, after clicking into it.
[[noreturn]] void RunTwoEdits(const std::string& script) {
    setenv("KQ_USER_SCRIPT", WriteScript(script).c_str(), 1);
    setenv("KQ_USER_WAIT_SECONDS", "1", 1);
    PlatformRecordToMachineRoot(TRUE);
    PlatformStartUserScript();
    const std::vector<WORD> words = kqtest::TemplateWriter().Build(
        false, WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME, 160, 80, "Two edits",
        {{WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 10, 100, 12, 5, 0x0081, nullptr, ""},
         {WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 30, 100, 12, 5, 0x0081, nullptr, ""},
         {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 55, 55, 50, 14, IDOK, 0x0080, nullptr, "OK"}});
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(words), nullptr, &EndWithSecondEdit, 0);
    std::_Exit(static_cast<int>(result));
}

// OK opens a menu from within the WM_COMMAND handler and ends the dialog with the id picked: 42
// for "Two", 41 for "One". TPM_RETURNCMD makes TrackPopupMenu return the id, or 0 if nothing was
// picked.
INT_PTR EndWithMenuPick(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND || LOWORD(wParam) != IDOK) return FALSE;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 41, u"One");
    AppendMenuW(menu, MF_STRING, 42, u"Two");
    const UINT picked = TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, dialog, nullptr);
    DestroyMenu(menu);
    EndDialog(dialog, picked);
    return TRUE;
}

// The menu step stands before the click that opens the menu, because the click's handler stays
// inside TrackPopupMenu until the menu closes.
TEST(UserScriptTest, AMenuStepPicksTheItemOfItsText) {
    EXPECT_EXIT(
        {
            setenv("KQ_USER_SCRIPT", WriteScript("window Pick\nmenu Two\nclick 1\n").c_str(), 1);
            setenv("KQ_USER_WAIT_SECONDS", "1", 1);
            PlatformRecordToMachineRoot(TRUE);
            PlatformStartUserScript();
            const std::vector<WORD> words = kqtest::TemplateWriter().Build(
                false, WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME, 120, 50, "Pick",
                {{WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 35, 20, 50, 14, IDOK, 0x0080, nullptr, "OK"}});
            std::_Exit(static_cast<int>(
                DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(words), nullptr, &EndWithMenuPick, 0)));
        },
        ::testing::ExitedWithCode(42), "");
    // The child wrote its records to disk and this process reads them after it has ended; an empty
    // list means that no step was recorded as failed.
    EXPECT_TRUE(PlatformReadRecords("user-script").empty());
}

TEST(UserScriptTest, TheSecondControlOfAnIdTakesTheTyping) {
    // "5.2" names the second control with id 5.
    EXPECT_EXIT(RunTwoEdits("window Two edits\ntype 5.2 hello\nclick 1\n"), ::testing::ExitedWithCode(42), "");
    EXPECT_TRUE(PlatformReadRecords("user-script").empty());
}

TEST(UserScriptTest, TheScriptClicksThrough) {
    EXPECT_EXIT(RunDialog("Register", "# the user\nwindow Register\ncapture register\nclick 1\n"),
                ::testing::ExitedWithCode(42), "");
    EXPECT_TRUE(PlatformReadRecords("user-script").empty());
    EXPECT_TRUE(PlatformReadRecords("user-waits").empty());
}

TEST(UserScriptTest, AProgramLeftWaitingEndsWithThree) {
    // No control has id 999, so OK isn't pressed and the dialog can't return 42; after the
    // one-second wait the child ends with 3.
    EXPECT_EXIT(RunDialog("Nobody expected this", "window Nobody expected this\nclick 999\n"),
                ::testing::ExitedWithCode(3), "");
    const std::vector<std::vector<std::u16string>> failures = PlatformReadRecords("user-script");
    ASSERT_EQ(failures.size(), 1u);
    // The record holds the step's number, its text and the reason: "click 999" is the second step.
    EXPECT_EQ(failures[0], (std::vector<std::u16string>{u"2", u"click 999", u"no such button"}));
    // The other record names the dialog that was left waiting by its caption.
    EXPECT_EQ(PlatformReadRecords("user-waits"), (std::vector<std::vector<std::u16string>>{{u"Nobody expected this"}}));
}

// "answer 6 C:\\go": the box waits until the file exists, then answers Yes.
[[noreturn]] void AnswerAfterAFile() {
    // 6 is IDYES, the value the box has to return below.
    setenv("KQ_USER_SCRIPT", WriteScript("answer 6 C:\\go\n").c_str(), 1);
    PlatformRecordToMachineRoot(TRUE);
    PlatformStartUserScript();
    Sleep(300);  // the script's thread queues its answer
    // The file has to come from a second thread, since MessageBoxW blocks this one until it is
    // answered.
    std::thread user([] {
        Sleep(300);
        HANDLE file = CreateFileW(u"C:\\go", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(file);
    });
    // MB_DEFBUTTON2 makes No the default, so a Yes can't come from the default button.
    const int answer = MessageBoxW(nullptr, u"Go on?", u"Question", MB_YESNO | MB_DEFBUTTON2);
    // Looked up before the join: after it the thread has made the file in either case, and the
    // check would no longer show that the answer waited.
    const bool waited = GetFileAttributesW(u"C:\\go") != INVALID_FILE_ATTRIBUTES;
    user.join();
    std::_Exit(answer == IDYES && waited ? 0 : 1);
}

TEST(UserScriptTest, AnAnswerMayWaitForAFile) {
    EXPECT_EXIT(AnswerAfterAFile(), ::testing::ExitedWithCode(0), "");
    const auto boxes = PlatformReadRecords("message-boxes");
    ASSERT_EQ(boxes.size(), 1u);
    // The fourth field of the box's record holds the answer given, 6 for Yes.
    EXPECT_EQ(boxes[0][3], u"6");
}

}  // namespace

}  // namespace user_script_test
