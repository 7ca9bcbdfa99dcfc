// Leaving the wizard: the cancel dialog's choices, and the backup method
// offered after a failed attempt; played by a user on a second thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CWinApp.h"
#include "registration/wizard/CancelRegMgr.h"
#include "registration/script/PmStrStream.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/ReminderKeeper.h"
#include "tests/registration/WizardScripts.h"
#include "tests/support/TestSupport.h"

// Drives a wizard through its two ways of ending without success: the user leaves, or the sending
// fails. LeavingFixture parses a two-page script into a wizard whose sending methods are replaced,
// fixes the clock and clears what earlier runs left. A scripted user answers the modal dialog
// while the wizard's own call waits for it, and the tests then read the registry status, the
// reminder time and the scheduled tasks. The user must be set up before the call that opens the
// dialog, because that call returns only once the dialog is closed.
void RegisterDialogTemplatesRegistrationTests(HINSTANCE module);

namespace cancel_dialog_test {

namespace {

constexpr DWORD kWait = 5000;
// A fixed time lets the reminder time be compared exactly.
constexpr int64_t kNow = 1800000000;
int64_t FixedNow() { return kNow; }

// Its channels answer as the test says.
class LeavingWizard : public ZelorRegWind {
public:
    explicit LeavingWizard(PmStrStream& line) : ZelorRegWind(line) {}
    bool SendByXmlRpc() override {
        channels.push_back("internet");
        return false;
    }
    bool SendByEMail(bool, bool) override {
        channels.push_back("mail");
        return mailSucceeds;
    }
    std::vector<std::string> channels;
    bool mailSucceeds = true;
};

std::u16string TextOf(HWND window) {
    // The buffer starts zeroed, so a missing control gives an empty text. Longer texts are cut at
    // 255 characters.
    WCHAR text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Owns the stream, the parser and the wizard for one test, and undoes the changes to shared state
// when it goes.
struct LeavingFixture {
    explicit LeavingFixture(const std::u16string& extra = u"") {
        // `extra` goes in after the header fields and before the first page, so a test can add one
        // setting line. The string tables come first with the dialog's texts; %d in text 3 takes
        // the number of days.
        const std::u16string text =
            u">STRINGTABLE CNCL ENGL\r\n1 Product Registration\r\n2 Register now or be reminded later.\r\n"
            u"3 Remind Me in %d Days\r\n4 Don't Remind Me\r\n5 Register Now\r\n"
            u">STRINGTABLE TASK ENGL\r\n1 Pelmartech\r\n2 Pelmartech for Zelor\r\n3 Reminds you.\r\n"
            u">STRINGTABLE RGFL ENGL\r\n1 Registration Failed\r\n2 The internet registration failed. Send it by "
            u"e-mail instead?\r\n3 OK\r\n4 Cancel\r\n"
            u">WIND -REG 0 0 300 200 0 Leaving\r\n"
            u">SETHEADER MFGR ZELR\r\n>SETHEADER PROD PRNT\r\n>SETHEADER PRNM Leaver\r\n" +
            extra + u">PAGE -P00 0 0 300 200 1 One\r\n>PAGE -P01 0 0 300 200 1 Two\r\n>END\r\n";
        // Tasks are files below the machine root and outlive a test, so they are removed before a
        // new count.
        std::filesystem::remove_all(kqtest::MachineRoot() + "/tasks");
        RegisterDialogTemplatesRegistrationTests(AfxGetResourceHandle());
        SetReminderClock(&FixedNow);
        ReminderFlagsInForce() = 3;
        stream = std::make_unique<PmStrStream>(text);
        parser = std::make_unique<RegScript>(stream.get(), PmString(), LangCode("EN"));
        // The factory must be in place before ParseScript, which creates the wizard at the >WIND
        // line. It is also what makes the cast to LeavingWizard below correct.
        parser->SetWindFactory([](PmStrStream& line) -> RegWind* { return new LeavingWizard(line); });
        parser->ParseScript();
        wizard = static_cast<LeavingWizard*>(parser->GetRegWind());
        // Opens the key that the two deletions need. Without them, a status or reminder time from
        // an earlier fixture would be read as this one's.
        wizard->OpenProductRegistryKey();
        RegDeleteValueW(wizard->GetProductKey(), u"RegStatus");
        RegDeleteValueW(wizard->GetProductKey(), u"RemindTime");
        // Page 1 is not the starting page, so a test can tell staying on the page from going back
        // to the first.
        wizard->GoToPage(1);
    }
    ~LeavingFixture() {
        // Comes first because it needs the product key of a wizard that still exists.
        // ReleaseWizard then passes ownership here, so the wizard is deleted once.
        CancelReminders(PmString(u"Leaver Registration"), wizard->GetProductKey());
        delete parser->ReleaseWizard();
        ClearStringTables();
        SetReminderClock(nullptr);
        // A wizard that closed may have posted WM_QUIT. Left in the queue, it would make the next
        // test believe its wizard had closed.
        while (kqtest::TakePosted(WM_QUIT)) {
        }
    }
    std::u16string Status() const {
        WCHAR value[64] = {};
        // Two bytes fewer than the buffer are offered: 126 of 128. The last character therefore
        // stays zero and ends the string even if the stored value has no terminator.
        DWORD size = sizeof(value) - 2, type = 0;
        if (RegQueryValueExW(wizard->GetProductKey(), u"RegStatus", nullptr, &type, reinterpret_cast<BYTE*>(value),
                             &size) != ERROR_SUCCESS)
            return u"<none>";
        return value;
    }
    // Gives -1 where no reminder time is stored, which no time in these tests equals.
    int64_t RemindTime() const {
        uint64_t value = 0;
        DWORD size = sizeof value;
        if (RegQueryValueExW(wizard->GetProductKey(), u"RemindTime", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size) != ERROR_SUCCESS)
            return -1;
        return static_cast<int64_t>(value);
    }

    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    LeavingWizard* wizard = nullptr;
};

// Opens the cancel dialog by command, lets the user press a control (0: Escape).
struct Leaving {
    std::u16string remindText;
    bool cancelVisible = false;
    bool closes = false;
};
// Control texts are read before the press, since the dialog is gone afterwards. HandleCommand
// returns when the dialog has ended, and Finish then joins the user's result before `seen` is
// read. A wizard counts as closing if WM_QUIT was waiting, which is taken off the queue, or if its
// window no longer exists.
Leaving Leave(LeavingFixture& f, int command, int press, const char* shot = nullptr) {
    Leaving seen;
    PlatformScriptedUser user([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Product Registration", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        seen.remindText = TextOf(GetDlgItem(dialog, 4));
        seen.cancelVisible = IsWindowVisible(GetDlgItem(dialog, IDCANCEL)) != FALSE;
        if (shot != nullptr) kqtest::SaveWizardShot(dialog, shot);
        if (press == 0) {
            PlatformPressKey(dialog, VK_ESCAPE);
        } else {
            PlatformClick(GetDlgItem(dialog, press));
        }
    });
    f.wizard->HandleCommand(nullptr, command, 0);
    EXPECT_EQ(user.Finish(), "");
    seen.closes = kqtest::TakePosted(WM_QUIT) || !IsWindow(f.wizard->GetSafeHwnd());
    return seen;
}

TEST(CancelDialogTest, EscapeAndRegisterNowStayOnThePage) {
    LeavingFixture f;
    // Both presses use the same wizard, so the second also proves that the first left it usable.
    // The script sets no days, hence the default of 14.
    for (int press : {0, IDOK}) {
        Leaving seen = Leave(f, 811, press, press == 0 ? "cancel-dialog" : nullptr);
        EXPECT_FALSE(seen.closes);
        EXPECT_TRUE(seen.cancelVisible);
        EXPECT_EQ(seen.remindText, u"Remind Me in 14 Days");
        EXPECT_EQ(f.wizard->GetCurrentPage(), 1);
        EXPECT_EQ(f.Status(), u"<none>");
        EXPECT_TRUE(PlatformScheduledTasks().empty());
    }
}

TEST(CancelDialogTest, RemindMeSchedulesFromTheButtonWithoutCancel) {
    // Command 812 opens the same dialog with its Cancel button hidden, unlike 811.
    LeavingFixture f(u">REMINDDAYS 7\r\n");
    Leaving seen = Leave(f, 812, 4, "cancel-dialog-from-button");
    EXPECT_FALSE(seen.cancelVisible);
    EXPECT_EQ(seen.remindText, u"Remind Me in 7 Days");
    EXPECT_EQ(f.Status()[0], u'L');
    // Seven days are 7 * 1440 = 10080 minutes, and times 60 that makes 604800 seconds after the
    // fixed time.
    EXPECT_EQ(f.RemindTime(), kNow + 10080 * 60);
    ASSERT_EQ(PlatformScheduledTasks().size(), 1u);
    EXPECT_EQ(PlatformScheduledTasks()[0].fields["trigger1.start"].empty(), false);
}

TEST(CancelDialogTest, DontRemindMeKeepsAnEarlierLetterAndRemovesTheReminder) {
    LeavingFixture f;
    Leave(f, 811, 4);
    ASSERT_EQ(f.Status()[0], u'L');
    // Puts another letter over the L from the first leaving. Declining the reminder must keep this
    // E while it deletes the time and the task.
    f.wizard->RecordStatus('E');
    Leave(f, 811, 3);
    EXPECT_EQ(f.Status()[0], u'E');
    EXPECT_EQ(f.RemindTime(), -1);
    EXPECT_TRUE(PlatformScheduledTasks().empty());
}

TEST(CancelDialogTest, ATemplateWithoutTheTextStillWorks) {
    LeavingFixture f(u">REMINDID 2101\r\n");
    Leaving seen = Leave(f, 811, 4);
    EXPECT_EQ(seen.remindText, u"Remind Me in 14 Days");
    EXPECT_EQ(f.Status()[0], u'L');
}

// Each answer gets a new fixture, so the recorded channels and the status start empty.
TEST(CancelDialogTest, TheBackupMethodIsOfferedOnceAfterAFailedAttempt) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        LeavingFixture f(u">BACKUPREGMETHOD ;EMR\r\n");
        // The mail fails as well, so a second offer would show if the wizard made one after the
        // backup method.
        f.wizard->mailSucceeds = false;
        // Marks the internet as the chosen method, so Register tries that first and the backup
        // differs from it.
        f.wizard->GetListByNumber(0).SetValue(FieldTag(";MTH"), PmString(u";RPC"));
        int offers = 0;
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Registration Failed", -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ++offers;
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            EXPECT_EQ(TextOf(GetDlgItem(dialog, 1021)), u"The internet registration failed. Send it by e-mail instead?");
            if (accept) kqtest::SaveWizardShot(dialog, "alternate-method-dialog");
            PlatformClick(GetDlgItem(dialog, accept ? IDOK : IDCANCEL));
        });
        EXPECT_FALSE(f.wizard->Register(PmString()));
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(offers, 1);
        // Accepting leads to the mail after the internet; declining stops after the internet. The
        // status is F in both cases, since neither attempt succeeds.
        const std::vector<std::string> expected =
            accept ? std::vector<std::string>{"internet", "mail"} : std::vector<std::string>{"internet"};
        EXPECT_EQ(f.wizard->channels, expected);
        EXPECT_EQ(f.Status()[0], u'F');
    }
}

}  // namespace

}  // namespace cancel_dialog_test
