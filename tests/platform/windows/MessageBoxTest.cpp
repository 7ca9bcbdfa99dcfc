// Message boxes: recorded, answered from the script or by the default
// button, never blocking.
#include <gtest/gtest.h>

#include <thread>
#include "tests/support/TestSupport.h"
#include "platform/system/PlatformRecords.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinMessageBox.h"

namespace message_box_test {

using kqtest::W;

namespace {

// Answers message boxes and beeps without showing anything, then compares the returned button with
// what was recorded. The records and the queued answers outlive a single test, so the fixture
// clears both before and after each of its tests. A box takes the oldest queued answer first and
// falls back to its default button when none is left. The last test stands outside the fixture and
// checks the lines appended to the "message-boxes" record while recording is switched on.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetMessageBoxes(); }
    void TearDown() override { PlatformResetMessageBoxes(); }
};

TEST_F(MessageBoxTest, UnscriptedBoxesAnswerTheirDefaultButton) {
    struct Case {
        UINT type;
        int answer;
    };
    // A default button number past the buttons that can close the box falls back to the first one,
    // as in the MB_OK and MB_HELP rows. Icon and modality bits do not change the answer.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
        {MB_OK | MB_DEFBUTTON2, IDOK},             // no second button
        {MB_YESNO | MB_HELP | MB_DEFBUTTON3, IDYES},  // Help does not close a box
        {MB_ICONERROR | MB_SERVICE_NOTIFICATION | MB_SETFOREGROUND | MB_TASKMODAL, IDOK},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, c.type), c.answer) << c.type;
    // Each of the twelve calls must leave exactly one record, although owner, text and caption are
    // all null.
    EXPECT_EQ(PlatformMessageBoxRecords().size(), std::size(cases));
}

TEST_F(MessageBoxTest, BoxesAreRecordedAndAnswerTheScriptFirst) {
    std::u16string ownerClass = W("Static");
    HWND owner = CreateWindowExW(0, ownerClass.c_str(), nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    // Answers leave in the order they were queued: IDNO goes to the first box and IDCANCEL to the
    // worker's. The third box finds none left and gives its own second button, which is IDCANCEL
    // again.
    PlatformQueueMessageBoxAnswer(IDNO);
    PlatformQueueMessageBoxAnswer(IDCANCEL);
    std::u16string text = W("Delete the saved setting?"), caption = W("Question");
    EXPECT_EQ(MessageBoxW(owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION), IDNO);
    int fromWorker = 0;
    std::thread worker([&] { fromWorker = MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK); });
    // Joining here fixes the order of the second and third records and makes the worker's write to
    // fromWorker visible below.
    worker.join();
    EXPECT_EQ(fromWorker, IDCANCEL);  // the script does not look at the style
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, caption.c_str(), MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);

    std::vector<PlatformMessageBoxRecord> records = PlatformMessageBoxRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].owner, owner);
    EXPECT_EQ(records[0].text, text);
    EXPECT_EQ(records[0].caption, caption);
    EXPECT_EQ(records[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(records[0].answer, IDNO);
    EXPECT_EQ(records[1].caption, W("Error"));  // a null caption
    EXPECT_EQ(records[2].text, W(""));
    EXPECT_EQ(records[2].answer, IDCANCEL);
    DestroyWindow(owner);
}

TEST_F(MessageBoxTest, InvalidBoxesFailWithoutARecord) {
    EXPECT_EQ(MessageBoxW(reinterpret_cast<HWND>(0x4321), nullptr, nullptr, MB_OK), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The box types end at MB_CANCELTRYCONTINUE, which is 6, so 7 is the first value that names no
    // set of buttons.
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, 7), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

TEST_F(MessageBoxTest, BeepsAreRecordedAndTheRecordStaysBounded) {
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    EXPECT_TRUE(MessageBeep(MB_ICONWARNING));
    EXPECT_EQ(PlatformMessageBeeps(), (std::vector<UINT>{0xFFFFFFFF, MB_ICONWARNING}));
    EXPECT_TRUE(Beep(750, 300));
    EXPECT_FALSE(Beep(36, 300));  // below what the speaker takes
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // One above the highest frequency, 32767. Neither refused tone may show up in the record read
    // next.
    EXPECT_FALSE(Beep(32768, 10));
    std::vector<PlatformBeepRecord> tones = PlatformBeeps();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].frequency, 750u);
    EXPECT_EQ(tones[0].duration, 300u);
    EXPECT_EQ(PlatformMessageBeeps().size(), 2u);  // a tone is no message beep

    // The texts run from "0" to "1000", which is one box more than the record holds. The oldest is
    // dropped, so the front is "1" and the back is "1000".
    for (int i = 0; i < 1001; ++i) {
        std::u16string text = W(std::to_string(i).c_str());
        MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK);
    }
    std::vector<PlatformMessageBoxRecord> records = PlatformMessageBoxRecords();
    ASSERT_EQ(records.size(), 1000u);
    EXPECT_EQ(records.front().text, W("1"));
    EXPECT_EQ(records.back().text, W("1000"));

    // Left unused on purpose, so that the reset has an answer to drop. If it survived, the
    // MB_YESNO box below would give IDNO.
    PlatformQueueMessageBoxAnswer(IDNO);
    PlatformResetMessageBoxes();
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    EXPECT_TRUE(PlatformMessageBeeps().empty());
    EXPECT_TRUE(PlatformBeeps().empty());
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_YESNO), IDYES);  // the queued answer went too
}

}  // namespace

namespace {

TEST(MessageBoxRecordsTest, AProgramAppendsItsBoxesToTheMachineRoot) {
    MessageBoxW(nullptr, u"kept in memory only", u"Test", MB_OK);
    EXPECT_TRUE(PlatformReadRecords("message-boxes").empty()) << "off until the program's entry turns it on";
    // Switching on does not write the earlier box after the fact, so two lines are expected and
    // not three.
    PlatformRecordToMachineRoot(TRUE);
    MessageBoxW(nullptr, u"Line one\r\nTab\there \\ end", u"Error", MB_OK | MB_ICONERROR | MB_TOPMOST);
    PlatformQueueMessageBoxAnswer(IDNO);
    MessageBoxW(nullptr, u"Again?", nullptr, MB_YESNO);
    PlatformRecordToMachineRoot(FALSE);
    const std::vector<std::vector<std::u16string>> lines = PlatformReadRecords("message-boxes");
    ASSERT_EQ(lines.size(), 2u);
    // The fields are caption, text, style in eight hex digits and answer in decimal. MB_ICONERROR
    // (0x10) with MB_TOPMOST (0x40000) gives 0x00040010, and IDOK is 1. The line break, tab and
    // backslash must come back unchanged within one record.
    EXPECT_EQ(lines[0], (std::vector<std::u16string>{u"Error", u"Line one\r\nTab\there \\ end", u"0x00040010", u"1"}));
    EXPECT_EQ(lines[1], (std::vector<std::u16string>{u"Error", u"Again?", u"0x00000004", u"7"}));
}

}  // namespace

}  // namespace message_box_test
