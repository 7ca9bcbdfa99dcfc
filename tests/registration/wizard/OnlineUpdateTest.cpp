// The online update of the page script: the checksum, the stored script,
// the offer by mode, and the dialog against the update service's peer (TLS
// on 443 under the deployment's update host, in a network namespace).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinProgressBar.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/ResUpdate.h"
#include "tests/registration/RegistrationPeers.h"
#include "tests/support/NetNamespace.h"

namespace online_update_test {

namespace {

using kqtest::RegistrationPeer;

// The page title and caption use letters outside Latin-1, so a store that kept one byte per
// character would lose them and the round trip in the stored-script test would fail.
const char16_t kGreekScript[] =
    u">WIND -REG 0 0 300 200 0 Updated\r\n>PAGE -P00 0 0 300 200 1 \u0395\u03bd\u03b7\u03bc\u03ad\u03c1\u03c9\u03c3\u03b7\r\n"
    u">CAPTION -CPG 10 10 200 20 \u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1\r\n>END\r\n";

// Builds a wizard whose script has two pages and the caption -CP0, while the script the peer
// serves has one page and the caption -CPG. The caption tag and the page count therefore tell the
// tests which script is in force.
struct UpdateWizard {
    explicit UpdateWizard(char16_t mode) {
        const std::u16string text = u">WIND -REG 0 0 300 200 0 Update\r\n>SETHEADER PRNM UpdateTest\r\n>RESUPDATE " + std::u16string(1, mode) +
                                    u"\r\n>PAGE -P00 0 0 300 200 1 One\r\n>CAPTION -CP0 10 10 200 20 Built in\r\n"
                                    u">PAGE -P01 0 0 300 200 1 Two\r\n>END\r\n";
        // The parser gets a raw pointer to this stream, so the stream must live longer. It is
        // declared before the parser, and members are destroyed in reverse order.
        stream = std::make_unique<PmStrStream>(text);
        parser = std::make_unique<RegScript>(stream.get(), PmString(), LangCode("EN"));
        parser->ParseScript();
        // The pointer is taken once, after parsing, and stays in use after an online update: the
        // tests look up the new caption through this same object.
        wizard = parser->GetRegWind();
    }
    ~UpdateWizard() {
        // ReleaseWizard hands the wizard over for deletion while the parser and stream still
        // exist. The string tables are process-wide, so without the clearing below the next wizard
        // would still find this one's texts.
        delete parser->ReleaseWizard();
        ClearStringTables();
    }
    std::u16string Caption(const char* tag) {
        PmWind* element = wizard->FindByTag(FieldTag(tag));
        if (element == nullptr) return u"<none>";
        WCHAR text[128] = {};
        element->GetText(text, 128);
        return text;
    }
    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    RegWind* wizard = nullptr;
};

TEST(OnlineUpdateTest, ChecksumOfTheWorkedExamples) {
    const BYTE narrow[] = {'a', 'b', 'c'};
    const BYTE wide[] = {'a', 0, 'b', 0, 'c', 0};
    // Both values fit adding each byte and then doubling the sum. For a, b, c (97, 98, 99): 97*2 =
    // 194, (194+98)*2 = 584, (584+99)*2 = 1366 = 0x556.
    EXPECT_EQ(0x556u, UpdateChecksum(narrow, 3));
    // The zero high bytes add nothing but still double the sum: 194, 388, 972, 1944, 4086, 8172 =
    // 0x1FEC. The same text thus has different checksums in its narrow and wide forms.
    EXPECT_EQ(0x1FECu, UpdateChecksum(wide, 6));
    // With length 0 there is nothing to read, so a null pointer is accepted and the sum stays 0.
    EXPECT_EQ(0u, UpdateChecksum(nullptr, 0));
}

TEST(OnlineUpdateTest, StoredScriptKeepsEveryCharacter) {
    const std::string folder = kqtest::MachineRoot() + "/stored";
    std::filesystem::create_directories(folder);
    // The functions under test take the Windows form of the path, while the test itself opens the
    // files by the Linux form. Both must name the same folder.
    const std::u16string windows = PlatformLinuxPathToWindows(folder);
    const PmString path = PmString(windows.c_str()) + PmString(u"\\pagesEL.dat");
    ASSERT_TRUE(WriteStoredPages(path, kGreekScript));
    std::ifstream in(folder + "/pagesEL.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file starts with the UTF-8 byte order mark. Reading uses it to tell this format from
    // older files; the mark is not part of the text handed back, as the comparison below shows.
    EXPECT_EQ("\xEF\xBB\xBF", bytes.substr(0, 3));
    std::u16string back;
    ASSERT_TRUE(ReadStoredPages(path, back));
    EXPECT_EQ(std::u16string(kGreekScript), back);
    // An older file without the mark: one character per byte.
    std::ofstream(folder + "/pagesDE.dat", std::ios::binary) << "Gr\xFC\xDF";
    // The variable still holds the Greek script here, so the comparison also shows that reading
    // replaces the old content. Bytes FC and DF become U+00FC and U+00DF.
    ASSERT_TRUE(ReadStoredPages(PmString(windows.c_str()) + PmString(u"\\pagesDE.dat"), back));
    EXPECT_EQ(std::u16string(u"Gr\u00fc\u00df"), back);
    // A file that is not there is reported by false, with no exception. A wizard start relies on
    // this case to fall back to the built-in script.
    EXPECT_FALSE(ReadStoredPages(PmString(windows.c_str()) + PmString(u"\\missing.dat"), back));
}

TEST(OnlineUpdateTest, TheOfferFollowsTheMode) {
    {
        // Mode 0: no question, no dialog.
        UpdateWizard w(u'N');
        // The records are kept for the whole process, so boxes from earlier tests would otherwise
        // be counted here.
        PlatformResetMessageBoxes();
        w.wizard->ShowWizard(0);
        EXPECT_TRUE(PlatformMessageBoxRecords().empty());
        // True means that a wizard being shown may still offer the update. A wizard in mode 0
        // leaves the flag alone, and so does the answer No in mode 1; a finished run sets it to
        // false.
        EXPECT_TRUE(UpdateOffered());
    }
    {
        // Mode 1, No: asked again the next time the wizard is shown.
        UpdateWizard w(u'A');
        PlatformResetMessageBoxes();
        // One answer is needed for each of the two ShowWizard calls below, and both must be queued
        // before the first box appears.
        PlatformQueueMessageBoxAnswer(IDNO);
        PlatformQueueMessageBoxAnswer(IDNO);
        w.wizard->ShowWizard(0);
        w.wizard->ShowWizard(0);
        const auto boxes = PlatformMessageBoxRecords();
        // The count is asserted and not just expected, because the lines below index the first
        // record.
        ASSERT_EQ(2u, boxes.size());
        EXPECT_EQ(std::u16string(u"Question"), boxes[0].caption);
        EXPECT_NE(std::u16string::npos, boxes[0].text.find(u"check online for possible updates"));
        EXPECT_TRUE(UpdateOffered());
    }
}

// What the dialog shows when it ends, read by the user before OK.
struct DialogEnd {
    std::u16string text;
    // Stays -1 when the user never reads the bar, as on the cancel path, so it can't be taken for
    // a real position such as 67 or 100.
    int position = -1;
};

DialogEnd RunUpdate(UpdateWizard& w, bool cancel, const char* shot, kqtest::ControlTexts* texts = nullptr) {
    DialogEnd end;
    // The user is set up before ShowWizard because its click is what ends the dialog. It writes to
    // the local result by reference, so Finish must come before the return.
    PlatformScriptedUser user(
        [&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Checking for Updates", -1, 10000);
            // A failed assertion leaves only this lambda; ShowWizard and the rest of RunUpdate
            // still go on.
            ASSERT_NE(nullptr, dialog);
            HWND ok = GetDlgItem(dialog, IDOK);
            if (cancel) {
                // The download has begun when its text shows.
                for (int i = 0; i < 500; ++i) {
                    WCHAR text[128] = {};
                    GetWindowTextW(GetDlgItem(dialog, ResUpdateDialog::kProgressText), text, 128);
                    if (std::u16string(text) == u"Downloading updates.") break;
                    Sleep(20);
                }
                // Following starts before the click; started after it, the last text could come
                // and go unrecorded.
                if (texts != nullptr) texts->Follow(GetDlgItem(dialog, ResUpdateDialog::kProgressText));
                PlatformClick(GetDlgItem(dialog, IDCANCEL));
                return;
            }
            // OK becomes visible when the run has ended, whatever the result, so it serves as the
            // signal that the text and bar position are final. The wait is at most 1000 * 20 ms =
            // 20 s.
            for (int i = 0; i < 1000 && !IsWindowVisible(ok); ++i) Sleep(20);
            PlatformWaitForIdle(dialog, 2000);
            WCHAR text[128] = {};
            GetWindowTextW(GetDlgItem(dialog, ResUpdateDialog::kProgressText), text, 128);
            end.text = text;
            end.position = static_cast<int>(SendMessageW(GetDlgItem(dialog, ResUpdateDialog::kProgressBar), PBM_GETPOS, 0, 0));
            // The variable is tested for null before a path is built from it. Without it no
            // picture is taken and the test's checks are the same.
            if (shot != nullptr && std::getenv("KQ_SCREENSHOTS") != nullptr) {
                const std::filesystem::path folder = std::filesystem::path(std::getenv("KQ_SCREENSHOTS")) /
                                                     (std::string("OnlineUpdateTest.") +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
                std::filesystem::create_directories(folder);
                const std::string path = (folder / shot).string();
                // The path is widened one byte at a time, which is right for ASCII paths.
                PlatformCaptureWindow(dialog, std::u16string(path.begin(), path.end()).c_str());
            }
            PlatformClick(ok);
        },
        20000);
    w.wizard->ShowWizard(0);
    // An empty string means that the user went through all its steps; anything else is its error
    // text.
    EXPECT_EQ("", user.Finish());
    return end;
}

std::string UpdateConfig(const std::string& certificate, const std::string& key, const std::string& extra) {
    // The backslashes are doubled so that the escapes reach the JSON text and are decoded by its
    // reader. The extra part lands right after the script's closing quote, so it must be empty or
    // start with a comma. The served script carries string 14 itself, so the success text is still
    // found once this script has replaced the built-in one.
    return "{\"max_seconds\": 60, \"listeners\": [{\"port\": 443, \"kind\": \"update\", \"tls\": [\"" + certificate +
           "\", \"" + key + "\"], \"script\": \"" +
           ">WIND -REG 0 0 300 200 0 Updated\\r\\n>PAGE -P00 0 0 300 200 1 \\u0395\\u03bd\\u03b7\\u03bc\\u03ad\\u03c1\\u03c9\\u03c3\\u03b7\\r\\n"
           ">CAPTION -CPG 10 10 200 20 \\u039a\\u03b1\\u03bb\\u03b7\\u03bc\\u03ad\\u03c1\\u03b1\\r\\n"
           ">STRINGTABLE RUPD ENGL\\r\\n14 Update successful.\\r\\n>END\\r\\n\"" +
           extra + "}]}";
}

bool StoredFolder(RegWind* wizard, std::u16string& folder) {
    wizard->OpenProductRegistryKey();
    WCHAR value[MAX_PATH + 1] = {};
    // The size given is one character short of the zeroed buffer, so the value stays terminated
    // even if the stored data has no terminator.
    DWORD size = sizeof(value) - sizeof(WCHAR), type = 0;
    // No Updates value means that no script was ever stored for this product; the folder argument
    // is then left as it was.
    if (RegQueryValueExW(wizard->GetProductKey(), u"Updates", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
        ERROR_SUCCESS)
        return false;
    folder = value;
    return true;
}

TEST(OnlineUpdateTest, TheServiceAnswersEveryWay) {
    KQ_REQUIRE_NET_NAMESPACE();
    kqtest::WriteHostsFile();
    const int failed = kqtest::RunInNetNamespace([&]() -> int {
        std::string certificate, key;
        if (!kqtest::MakeServiceCertificates(true, certificate, key)) return 1;
        // The order matters: the first two cases expect no stored folder, and "updated" leaves one
        // behind that later wizards load from, so it has to be last.
        const struct {
            const char* name;
            std::string extra;
            const char16_t* text;
            int position;
            bool applied;
        } cases[] = {
            {"no update", ", \"check_fault\": 801", u"No updates found.", 100, false},
            {"wrong checksum", ", \"checksum\": 12345", u"Update verification failed.", 67, false},
            {"updated", "", u"Update successful.", 100, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // A new peer for each case starts with no recorded requests, which is what lets the
            // check below expect exactly one call.
            RegistrationPeer peer(UpdateConfig(certificate, key, c.extra), {443});
            UpdateWizard w(u'F');
            // The case before left this false, and ShowWizard would then skip the update and no
            // dialog would open.
            UpdateOffered() = true;
            // The English script's progress texts.
            PmStrStream tables(std::u16string(
                u">STRINGTABLE RUPD ENGL\r\n4 Checking for Internet libraries.\r\n7 Checking for updates.\r\n"
                u"9 Downloading updates.\r\n10 Download failed.\r\n11 Verifying updates.\r\n"
                u"12 Update verification failed.\r\n13 Processing updates.\r\n14 Update successful.\r\n"
                u"15 Cancelled.\r\n16 Update failed.\r\n>END\r\n"));
            // A second stream parsed by the same parser adds its string table to the wizard
            // already built. This must happen before the run, since the dialog takes its texts
            // from the table.
            w.parser->ParseScript(&tables);
            const DialogEnd end = RunUpdate(w, false, c.applied ? "update-done.png" : nullptr);
            EXPECT_EQ(std::u16string(c.text), end.text);
            EXPECT_EQ(c.position, end.position);
            // Any ending uses up the offer, failures included, unlike the answer No in mode 1.
            EXPECT_FALSE(UpdateOffered());
            EXPECT_EQ(c.applied ? std::u16string(u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1") : u"<none>",
                      w.Caption("-CPG"));
            std::u16string folder;
            EXPECT_EQ(c.applied, StoredFolder(w.wizard, folder));
            EXPECT_EQ(1, peer.Count("\"call\": \"appUpdateCheck\", \"params\": [374, \"PLVQ\", \"W91012\", \"0113\", \"EN\"]"));
            // One run per process.
            const size_t calls = peer.Requests().size();
            w.wizard->ShowWizard(0);
            EXPECT_EQ(calls, peer.Requests().size());
        }
        {
            // The next start loads the stored script, Greek texts intact.
            UpdateWizard again(u'A');
            EXPECT_EQ(std::u16string(u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"), again.Caption("-CPG"));
            EXPECT_EQ(1, again.wizard->GetPageCount());
        }
        {
            // Its file deleted: the built-in script.
            std::u16string folder;
            // This wizard serves only to reach the product's registry key, where the folder is
            // stored in Windows form.
            UpdateWizard probe(u'N');
            EXPECT_TRUE(StoredFolder(probe.wizard, folder));
            std::string linux;
            EXPECT_TRUE(PlatformWindowsPathToLinux((folder + u"\\pagesEN.dat").c_str(), linux));
            EXPECT_EQ(0, std::remove(linux.c_str()));
            // The registry still names the folder, but the file in it is gone. That must not leave
            // the wizard without pages.
            UpdateWizard again(u'A');
            EXPECT_EQ(std::u16string(u"Built in"), again.Caption("-CP0"));
            EXPECT_EQ(2, again.wizard->GetPageCount());
        }
        // Expectations that failed inside the lambda are turned into a return value, so that the
        // check after the namespace run sees them.
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, failed);
}

TEST(OnlineUpdateTest, CancelDuringTheDownload) {
    KQ_REQUIRE_NET_NAMESPACE();
    kqtest::WriteHostsFile();
    const int failed = kqtest::RunInNetNamespace([&]() -> int {
        std::string certificate, key;
        if (!kqtest::MakeServiceCertificates(true, certificate, key)) return 1;
        // The stalled download keeps the dialog in its download step, so the click on Cancel can't
        // lose a race against a finished update.
        RegistrationPeer peer(UpdateConfig(certificate, key, ", \"stall_download\": true"), {443});
        UpdateWizard w(u'F');
        // String 9 is needed as well as 15: the scripted user waits for exactly that text before
        // it clicks Cancel.
        PmStrStream tables(std::u16string(u">STRINGTABLE RUPD ENGL\r\n9 Downloading updates.\r\n15 Cancelled.\r\n>END\r\n"));
        w.parser->ParseScript(&tables);
        kqtest::ControlTexts texts;
        RunUpdate(w, true, nullptr, &texts);
        // The dialog said so before it closed.
        const std::vector<std::u16string> shown = texts.Shown();
        EXPECT_FALSE(shown.empty());
        // Guards back() on an empty vector. An ASSERT can't be used here, since it returns no
        // value and the lambda returns int.
        if (!shown.empty()) {
            EXPECT_EQ(u"Cancelled.", shown.back());
        }
        // A cancelled run must leave both the wizard and the registry as they were: the built-in
        // pages stay and no folder is stored.
        EXPECT_EQ(std::u16string(u"Built in"), w.Caption("-CP0"));
        EXPECT_EQ(2, w.wizard->GetPageCount());
        std::u16string folder;
        EXPECT_FALSE(StoredFolder(w.wizard, folder));
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, failed);
}

}  // namespace

}  // namespace online_update_test
