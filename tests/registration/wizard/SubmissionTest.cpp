// Sending the registration: the method's channel, the outgoing record, the
// status letter of the product, the thank-you page and its token.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "registration/record/RegFile.h"
#include "registration/script/PmStrStream.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "tests/registration/WizardScripts.h"
#include "tests/support/MountNamespace.h"
#include "tests/support/TestSupport.h"

namespace submission_test {

namespace {

using kqtest::TakePosted;

// The application's wizard whose channels answer as the test says.
class ChannelWizard : public ZelorRegWind {
public:
    explicit ChannelWizard(PmStrStream& line) : ZelorRegWind(line) {}
    // The modem is the one channel that is handed a field list, so a test that wants to look at
    // the outgoing record has to register by modem.
    bool SendByModem(FieldList& list) override { return Sent("modem", &list); }
    bool SendByEMail(bool, bool) override { return Sent("mail", nullptr); }
    bool PrintForm(int kind) override { return Sent(kind == 1 ? "mail form" : "fax form", nullptr); }
    bool SendByXmlRpc() override { return Sent("internet", nullptr); }
    // Counts the question instead of showing it and returns false, so a test can tell from
    // cancelAsked whether a close command asked first.
    bool ConfirmCancel(bool) override {
        ++cancelAsked;
        return false;
    }

    // The answer the channels give; a test sets it before calling Register.
    bool succeed = true;
    std::vector<std::string> channels;
    FieldList modemRecord;
    int cancelAsked = 0;

private:
    // The name is added before the answer is given, so channels lists the attempts in order,
    // failed ones included. The record is copied because the tests read it after Register has
    // returned.
    bool Sent(const char* channel, FieldList* list) {
        channels.push_back(channel);
        if (list != nullptr) modemRecord = *list;
        return succeed;
    }
};

std::u16string Text(const PmString& text) { return text.c_str(); }

// Fields not set here stay zero. The tests see this time as yyMMddHHmm after the status letter: 18
// December 2026, 05:07 gives "2612180507".
bool FixedClock(SYSTEMTIME* now) {
    *now = SYSTEMTIME{};
    now->wYear = 2026;
    now->wMonth = 12;
    now->wDay = 18;
    now->wHour = 5;
    now->wMinute = 7;
    return true;
}

// Builds a wizard of two pages from a script in memory and holds it for one test case. The clock,
// the string tables, the registry values and the shell records outlive the object, so the
// constructor resets what could leak in and the destructor clears up what could leak out.
struct SubmitWizard {
    explicit SubmitWizard(const std::u16string& extra = u"",
                          const std::u16string& thanks = u"http://thanks.example.invalid/t?n=<FNAM>&k=%ux") {
        // The extra lines go in after the pages and before >END. The >WEBREGSITE host is written
        // in mixed case on purpose for ThankYouTokenAndPages, which later names the same host in
        // lower case.
        const std::u16string text =
            u">WIND -REG 0 0 300 200 0 Submit\r\n"
            u">SETHEADER MFGR ZELR\r\n>SETHEADER PROD PRNT\r\n>SETHEADER PRNM SubmitTest\r\n>SETHEADER VERS 1.0\r\n"
            u">WEBREGSITE https://Service.Example.invalid/reg\r\n"
            u">LIST thankyouURLs\r\n" + thanks + u"\r\n"
            u">PAGE -P00 0 0 300 200 1 One\r\n>PAGE -P01 0 0 300 200 1 Done\r\n" +
            extra + u">END\r\n";
        SetWizardClock(&FixedClock);
        stream = std::make_unique<PmStrStream>(text);
        parser = std::make_unique<RegScript>(stream.get(), PmString(), LangCode("EN"));
        // The factory has to be in place before ParseScript, because the parse creates the window.
        // The unchecked cast below is valid only because this factory makes a ChannelWizard.
        parser->SetWindFactory([](PmStrStream& line) -> RegWind* { return new ChannelWizard(line); });
        parser->ParseScript();
        wizard = static_cast<ChannelWizard*>(parser->GetRegWind());
        wizard->OpenProductRegistryKey();
        // The product key outlives the wizard. A status left by an earlier case could change the
        // next result: a stored "L" survives a failed Register, where an empty key would receive
        // "F".
        RegDeleteValueW(wizard->GetProductKey(), u"RegStatus");
        RegDeleteValueW(wizard->GetProductKey(), u"RemindTime");
        PlatformResetHelpAndShellRecords();
    }
    ~SubmitWizard() {
        // ReleaseWizard hands the wizard over to be deleted here, while the parser and the stream
        // it was built from still exist.
        delete parser->ReleaseWizard();
        ClearStringTables();
        SetWizardClock(nullptr);
        // Takes out every quit message still posted, so that none is left for the next test.
        while (TakePosted(WM_QUIT)) {
        }
    }
    std::u16string Status() const {
        WCHAR value[64] = {};
        DWORD size = sizeof(value) - sizeof(WCHAR), type = 0;
        if (RegQueryValueExW(wizard->GetProductKey(), u"RegStatus", nullptr, &type, reinterpret_cast<BYTE*>(value),
                             &size) != ERROR_SUCCESS)
            return u"<none>";
        return value;
    }
    // The tests use list 0 for the user's fields, 1 for the header, 3 for the alternate values and
    // 4 for values that fill in for empty ones.
    void Set(int list, const char* tag, const char16_t* value) {
        wizard->GetListByNumber(list).SetValue(FieldTag(tag), PmString(value));
    }

    // Members are destroyed in reverse order, so the stream, which the parser receives as a raw
    // pointer, must stay declared before it.
    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    ChannelWizard* wizard = nullptr;
};

TEST(SubmissionTest, MethodsChannelsAndStatusLetters) {
    struct Case {
        const char16_t* method;
        const char16_t* chosen;  // ";MTH" of the user list, or null
        bool succeed;
        std::vector<std::string> channels;
        bool result;
        const char16_t* status;
    };
    // An empty method falls back to ";MTH" of the user list, and to the modem if that is missing
    // too. ";WEB" calls no channel and returns true, yet stores "F". Method names are
    // case-sensitive: ";rpc" is not the internet method and ends at the modem.
    const Case cases[] = {
        {u"", nullptr, true, {"modem"}, true, u"M 2612180507"},
        {u"", u";EMR", true, {"mail"}, true, u"E 2612180507"},
        {u";BRR", nullptr, true, {"mail form"}, true, u"B 2612180507"},
        {u";FMR", nullptr, true, {"fax form"}, true, u"X 2612180507"},
        {u";WEB", nullptr, true, {}, true, u"F 2612180507"},
        {u";RPC", nullptr, true, {"internet"}, true, u"R 2612180507"},
        {u";RPC", nullptr, false, {"internet"}, false, u"F 2612180507"},
        {u";rpc", nullptr, false, {"modem"}, false, u"F 2612180507"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method, c.method + std::char_traits<char16_t>::length(c.method)));
        // A new wizard for each case, so neither the channel list nor the stored status carries
        // over.
        SubmitWizard w;
        if (c.chosen != nullptr) w.Set(0, ";MTH", c.chosen);
        w.wizard->succeed = c.succeed;
        EXPECT_EQ(w.wizard->Register(PmString(c.method)), c.result);
        EXPECT_EQ(w.wizard->channels, c.channels);
        EXPECT_EQ(w.Status(), c.status);
        EXPECT_EQ(w.wizard->GetStatusLetter(), c.status[0]);
        // ";WEB" is left out here because it succeeds without sending through a channel.
        if (c.succeed && !c.channels.empty()) {
            EXPECT_EQ(w.wizard->GetCurrentPage(), 1) << "the success page";
        }
    }
}

// A registration that is sent while its entries cannot be kept for the next
// run tells the user so, once, with the system's reason.
TEST(SubmissionTest, EntriesThatCannotBeKeptAreSaid) {
    WCHAR appData[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, TRUE));
    const std::u16string folder = std::u16string(appData) + u"\\" + kRegAppDataSubFolder;
    const std::string linuxFolder = kqtest::LinuxPath(folder);
    const std::string kept = linuxFolder + ".kept";
    std::error_code error;
    // A copy left by an interrupted run would make the rename below fail, as a directory cannot
    // replace one that is not empty.
    std::filesystem::remove_all(kept, error);
    // Makes sure there is something to rename, even where the folder has never existed.
    std::filesystem::create_directories(linuxFolder);
    std::filesystem::rename(linuxFolder, kept);
    enum Place { Folder, FileInItsPlace, ReadOnlyFolder };
    const std::u16string file = folder + u"\\Tamrel.dat";
    const std::u16string notKept = u"Your entries could not be kept for the next time: ";
    struct Case {
        const char* name;
        Place place;
        std::vector<std::u16string> boxes;
    } cases[] = {
        {"a folder that takes the file", Folder, {}},
        {"a file where the folder should be", FileInItsPlace,
         {notKept + u"The system cannot find the path specified. (error 3). (" + file + u")"}},
        {"a read-only folder", ReadOnlyFolder,
         {notKept + u"The media is write protected. (error 19). (" + file + u")"}},
    };
    // Two attempts: the registration is sent each time, the user told once.
    auto attempt = [&](const Case& c) {
        PlatformResetMessageBoxes();
        {
            // The inner scope destroys the wizard before the boxes are read, so a message shown
            // during teardown would be counted as well.
            SubmitWizard w;
            w.Set(0, ";MTH", u";EMR");
            EXPECT_TRUE(w.wizard->Register(PmString()));
            EXPECT_EQ(w.wizard->channels, std::vector<std::string>{"mail"}) << "the registration is still sent";
            EXPECT_TRUE(w.wizard->Register(PmString()));
        }
        std::vector<std::u16string> boxes;
        for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) boxes.push_back(box.text);
        EXPECT_EQ(boxes, c.boxes);
        // The read-only case gets this value back through RunInMountNamespace: 0 for no failure, 1
        // for a failed expectation, while 2 means that the mount itself failed. HasFailure covers
        // the whole test so far, not just this attempt.
        return ::testing::Test::HasFailure() ? 1 : 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the folder. In the first one the file can therefore appear only
        // if its folder is created along with it.
        std::filesystem::remove_all(linuxFolder, error);
        // With a plain file in the folder's place, the path below it cannot exist, hence error 3
        // in the expected text.
        if (c.place == FileInItsPlace) kqtest::PutFile(folder, "not a folder");
        if (c.place != ReadOnlyFolder) {
            attempt(c);
            EXPECT_EQ(std::filesystem::is_regular_file(kqtest::LinuxPath(file)), c.place == Folder);
            continue;
        }
        // As root a folder's mode stops no write: a read-only mount does.
        if (!kqtest::MountNamespacesAvailable()) {
            // A missing mount namespace is an error in CI, where the case must run; elsewhere the
            // case is skipped.
            if (kqtest::InCi()) ADD_FAILURE() << "no mount namespace";
            continue;
        }
        // The folder and an empty file have to exist before the mount turns read-only. The size of
        // 0 checked afterwards then proves that neither attempt wrote to it.
        kqtest::PutFile(file, "");
        EXPECT_EQ(kqtest::RunInMountNamespace([&] {
                      if (!kqtest::MountReadOnly(linuxFolder)) return 2;
                      return attempt(c);
                  }),
                  0);
        EXPECT_EQ(std::filesystem::file_size(kqtest::LinuxPath(file)), 0u) << "nothing written";
    }
    // Clears away what the last case left, so that the folder set aside at the start can be
    // renamed back.
    std::filesystem::remove_all(linuxFolder, error);
    std::filesystem::rename(kept, linuxFolder);
    PlatformResetMessageBoxes();
}

TEST(SubmissionTest, TheRecordTakesHeaderThenAlternateValues) {
    SubmitWizard w(u">DERIVE FULL <FNAM> <LNAM>\r\n");
    w.Set(0, "FNAM", u"user");
    w.Set(1, "FNAM", u"header");
    w.Set(0, "LNAM", u"user");
    w.Set(0, "CITY", u"user");
    w.Set(1, "CITY", u"header");
    w.Set(3, "CITY", u"alternate");
    // An empty value is replaced from list 4, so "none" is sent. The "_nil" of TELE below counts
    // as a choice: it is sent as an empty text and "blank" does not replace it.
    w.Set(0, "FAX_", u"");
    w.Set(4, "FAX_", u"none");
    w.Set(0, "TELE", u"_nil");
    w.Set(4, "TELE", u"blank");
    w.wizard->SetNoSend(FieldTag("SECR"), true);
    w.Set(0, "SECR", u"x");
    // No method is given and no ";MTH" is set, so this goes to the modem and fills modemRecord.
    EXPECT_TRUE(w.wizard->Register(PmString()));
    const FieldList& sent = w.wizard->modemRecord;
    EXPECT_EQ(Text(sent.GetValue(FieldTag("FNAM"))), u"header");
    EXPECT_EQ(Text(sent.GetValue(FieldTag("CITY"))), u"alternate");
    EXPECT_EQ(Text(sent.GetValue(FieldTag("FAX_"))), u"none");
    EXPECT_EQ(Text(sent.GetValue(FieldTag("TELE"))), u"");
    EXPECT_EQ(Text(sent.GetValue(FieldTag("NEML"))), u"Y") << "the country defaults";
    EXPECT_EQ(sent.Find(FieldTag("SECR")), nullptr);
    EXPECT_EQ(Text(w.wizard->GetProductPacket().GetValue(FieldTag("PROD"))),
              Text(w.wizard->GetListByNumber(1).GetValue(FieldTag("PROD"))));
    // The product packet keeps the header's CITY, although the record sent carries the alternate
    // value. Compare returns 0 for equal texts.
    EXPECT_EQ(w.wizard->GetProductPacket().Find(FieldTag("CITY"))->Compare(u"header"), 0);
}

TEST(SubmissionTest, SendListLeavesPrivatePacketFieldsOut) {
    SubmitWizard w;
    w.Set(1, "_HID", u"hidden");
    w.Set(1, "snCR", u"A");
    w.Set(0, "FNAM", u"Ann");
    // BuildSendList draws on the packet, so the packet is built first, and again below once PROD
    // has been removed from the header list.
    w.wizard->BuildProductPacket();
    FieldList list;
    w.wizard->BuildSendList(list);
    EXPECT_FALSE(list.GetValue(FieldTag("PROD")).IsEmpty());
    EXPECT_EQ(Text(list.GetValue(FieldTag("FNAM"))), u"Ann");
    EXPECT_EQ(list.Find(FieldTag("_HID")), nullptr);
    EXPECT_EQ(list.Find(FieldTag("snCR")), nullptr);
    // Without PROD in the packet the header list comes in whole.
    w.wizard->GetListByNumber(1).Remove(FieldTag("PROD"));
    w.wizard->BuildProductPacket();
    w.wizard->BuildSendList(list);
    EXPECT_EQ(Text(list.GetValue(FieldTag("_HID"))), u"hidden");
    PmStrStream written;
    w.wizard->WriteSendFields(written, 0, u'\n', nullptr);
    const std::u16string text = written.Str();
    EXPECT_NE(text.find(u"[FNAM:"), std::u16string::npos);
    EXPECT_EQ(text.find(u"[_HID:"), std::u16string::npos) << "no header list for a missing PROD";
}

TEST(SubmissionTest, FailureKeepsRemindLaterAndStillAsksOnClose) {
    {
        SubmitWizard w;
        const WCHAR later[] = u"L 2612170900";
        // The size counts the terminator: 12 characters and the final zero make 26 bytes.
        RegSetValueExW(w.wizard->GetProductKey(), u"RegStatus", 0, REG_SZ, reinterpret_cast<const BYTE*>(later),
                       sizeof(later));
        const uint64_t due = 1800000000;
        RegSetValueExW(w.wizard->GetProductKey(), u"RemindTime", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&due),
                       sizeof(due));
        w.wizard->succeed = false;
        // With no earlier status this failure would store "F". An "L" already stored stays,
        // together with its reminder time.
        EXPECT_FALSE(w.wizard->Register(PmString(u";RPC")));
        EXPECT_EQ(w.Status(), u"L 2612170900");
        uint64_t remind = 0;
        DWORD size = sizeof(remind);
        EXPECT_EQ(RegQueryValueExW(w.wizard->GetProductKey(), u"RemindTime", nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&remind), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(remind, due);
    }
    {
        SubmitWizard w;
        w.wizard->succeed = false;
        EXPECT_FALSE(w.wizard->Register(PmString(u";EMR")));
        // Command 827 closes the wizard. After a failure it goes through ConfirmCancel first,
        // which raises the count to 1; after the successful Register below the count stays there.
        w.wizard->HandleCommand(w.wizard, 827, 0);
        EXPECT_EQ(w.wizard->cancelAsked, 1) << "a failed attempt asks before closing";
        w.wizard->succeed = true;
        EXPECT_TRUE(w.wizard->Register(PmString(u";EMR")));
        w.wizard->HandleCommand(w.wizard, 827, 0);
        EXPECT_EQ(w.wizard->cancelAsked, 1) << "a sent letter closes at once";
    }
}

TEST(SubmissionTest, ThankYouTokenAndPages) {
    SubmitWizard w;
    w.Set(0, "FNAM", u"A");
    w.Set(0, "LNAM", u"B");
    // The values of the named fields are joined without a separator and filled with blanks to 10
    // characters. The token has two hex digits for each of them and four for the weighted sum, 24
    // in all; only the first 10 characters of the key are used.
    w.wizard->SetTokenSettings(10, PmString(u"FNAM LNAM"));
    EXPECT_EQ(w.wizard->MakeThankYouToken(), u"") << "no key: no token";
    w.wizard->SetTokenKey(PmString(u"abcdefghijklmnopqr"));
    // 'A'^'a', 'B'^'b', then blanks against "cdefghij"; 65 + 2*66 + 32*(3+...+10) = 0x745.
    EXPECT_EQ(w.wizard->MakeThankYouToken(), u"2020434445464748494a0745");

    w.wizard->OpenThankYouPages();
    // The two addresses on the other host, one with a user name before it, leave the current page
    // in place, so the second opening repeats the first address.
    w.wizard->HandleServerCommand(PmString(u"newthanks"), PmString(u"https://elsewhere.invalid/t?n=<FNAM>"));
    w.wizard->HandleServerCommand(PmString(u"newthanks"), PmString(u"http://x@elsewhere.invalid/"));
    w.wizard->OpenThankYouPages();
    // Accepted because the host is that of >WEBREGSITE, compared without regard to case.
    w.wizard->HandleServerCommand(PmString(u"newthanks"), PmString(u"https://service.example.invalid/done?n=<FNAM>"));
    w.wizard->OpenThankYouPages();
    // Accepted because the host is that of the script's own thank-you page; the added port does
    // not matter.
    w.wizard->HandleServerCommand(PmString(u"newthanks"), PmString(u"http://thanks.example.invalid:80/again"));
    w.wizard->OpenThankYouPages();
    const auto records = PlatformShellOpenRecords();
    // Stops the test here if the count differs, since the lines below index four records.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].url, u"http://thanks.example.invalid/t?n=A&k=2020434445464748494a0745");
    EXPECT_EQ(records[1].url, records[0].url) << "another host is refused";
    EXPECT_EQ(records[2].url, u"https://service.example.invalid/done?n=A") << "no %u: unchanged";
    EXPECT_EQ(records[3].url, u"http://thanks.example.invalid:80/again");
    EXPECT_EQ(w.wizard->GetQuitAfterCommand(), 1);
}

TEST(SubmissionTest, ThankYouPageOpensOnlyWebAddresses) {
    // A file address is tried from both sources, first from the script's list and then from the
    // server's command, and neither reaches the shell. The constructor emptied the records, so an
    // empty list means that nothing was opened in this test.
    SubmitWizard w(u"", u"file:///etc/passwd?n=<FNAM>");
    w.wizard->OpenThankYouPages();
    w.wizard->HandleServerCommand(PmString(u"newthanks"), PmString(u"file:///tmp/x"));
    w.wizard->OpenThankYouPages();
    EXPECT_TRUE(PlatformShellOpenRecords().empty());
}

}  // namespace

}  // namespace submission_test
