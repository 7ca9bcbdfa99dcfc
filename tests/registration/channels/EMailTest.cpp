// The e-mail channel: the mail through Simple MAPI to a loopback SMTP
// server, or the text file the user attaches himself.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinProfile.h"
#include "registration/record/Base64.h"
#include "registration/channels/MAPIMailer.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "tests/support/SmtpPeer.h"
#include "tests/support/TestSupport.h"

namespace e_mail_test {

namespace {

const char16_t kNotSent[] =
    u"Your registration was not sent, please try again or choose a different registration method.";
const char16_t kFailed[] = u"Email submission attempt failed.";

// The machine's mail, with the account's address (the sender of its mail).
void ConfigureMail(const std::u16string& server, bool logon, const char* sender = "ann@example.com") {
    PlatformConfigureMail(server, logon);
    WritePrivateProfileStringA("MAIL", "SMTPSender", sender, "WIN.INI");
}

struct MailWizard {
    explicit MailWizard(const std::u16string& extra = u"") {
        const std::u16string text =
            u">STRINGTABLE RGWN ENGL\r\n"
            u"7 Your registration was not sent, please try again or choose a different registration method.\r\n"
            u"8 The file %%s has been saved.\\n\\nPlease attach this file to an e-mail and send the e-mail to %s\r\n"
            u"9 Please do not edit this e-mail.\\n\\n\r\n"
            u"11 E-mail to %s.txt\r\n"
            u"16 Email submission attempt failed.\r\n"
            u">WIND -REG 0 0 300 200 0 Mail\r\n"
            u">SETHEADER MFGR ZELR\r\n>SETHEADER PROD PRNT\r\n>SETHEADER PRNM MailTest\r\n" +
            extra + u">PAGE -P00 0 0 300 200 1 One\r\n>PAGE -P01 0 0 300 200 1 Done\r\n>END\r\n";
        stream = std::make_unique<PmStrStream>(text);
        parser = std::make_unique<RegScript>(stream.get(), PmString(), LangCode("EN"));
        parser->ParseScript();
        wizard = parser->GetRegWind();
        wizard->BuildProductPacket();
        PlatformResetMessageBoxes();
        PlatformResetFileDialogs();
        PlatformResetMailLogons();
    }
    ~MailWizard() {
        delete parser->ReleaseWizard();
        ClearStringTables();
        PlatformConfigureMail(u"", false);
        PlatformResetMessageBoxes();
        PlatformResetFileDialogs();
        PlatformResetMailLogons();
    }
    void Set(const char* tag, const char16_t* value) { wizard->GetListByNumber(0).SetValue(FieldTag(tag), PmString(value)); }
    std::vector<std::u16string> Boxes() const {
        std::vector<std::u16string> texts;
        for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) texts.push_back(box.text);
        return texts;
    }

    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    RegWind* wizard = nullptr;
};

// The decoded fields between the base64 tags of a mail text.
std::string DecodedFields(const std::string& text) {
    const size_t begin = text.find("[BeginBase64Fields]");
    const size_t end = text.find("[EndBase64Fields]");
    if (begin == std::string::npos || end == std::string::npos) return "<no tags>";
    std::string fields;
    size_t at = begin;
    while ((at = text.find('[', at + 1)) != std::string::npos && at < end) {
        const size_t colon = text.find(':', at), close = text.find(']', at);
        std::string encoded;
        for (size_t i = colon + 1; i < close; ++i)
            if (text[i] != '\n' && text[i] != '\r') encoded += text[i];
        std::string value;
        int bits = 0;
        unsigned buffer = 0;
        for (char c : encoded) {
            const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            const char* p = c == '=' ? nullptr : std::strchr(alphabet, c);
            if (p == nullptr) break;
            buffer = ((buffer << 6) | static_cast<unsigned>(p - alphabet)) & 0xFFFFu;
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                value += static_cast<char>((buffer >> bits) & 0xFF);
            }
        }
        fields += text.substr(at + 1, colon - at - 1) + "=" + value + ";";
    }
    return fields;
}

TEST(EMailTest, TheMessageReachesTheServer) {
    KQ_REQUIRE_SMTP_PEER();
    kqtest::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    MailWizard w(u">SETMAIL _ register@example.invalid\r\n");
    ConfigureMail(std::u16string(kqtest::W(peer.Server().c_str())), false);
    w.Set("LNAM", u"Smith");
    w.Set("FNAM", u"Ann");
    w.Set(";MTH", u";EMR");
    w.Set("_HID", u"hidden");
    w.Set("-DSH", u"dash");
    w.Set("lowr", u"lower");
    EXPECT_TRUE(w.wizard->Register(PmString(u";EMR")));
    kqtest::SmtpMessage message = peer.Message();
    ASSERT_TRUE(message.received);
    EXPECT_EQ(message.recipients, "register@example.invalid");
    const std::string product = kqtest::N(w.wizard->GetProductPacket().GetValue(FieldTag("PROD")).c_str());
    ASSERT_FALSE(product.empty());
    EXPECT_NE(message.data.find("Subject: Smith " + product + " Registration\r\n"), std::string::npos) << message.data;
    // A From: a mail server takes: the name and the account's address, the
    // same address as the envelope's sender, a Message-ID and a Date.
    EXPECT_NE(message.data.find("From: \"Smith\" <ann@example.com>\r\n"), std::string::npos) << message.data;
    EXPECT_EQ(message.mailFrom, "ann@example.com");
    EXPECT_NE(message.data.find("Message-ID: <"), std::string::npos);
    EXPECT_NE(message.data.find("Date: "), std::string::npos);
    EXPECT_NE(message.data.find("Please do not edit this e-mail.\r\n\r\n\r\n[BeginBase64Fields]\r\n"), std::string::npos);
    const std::string fields = DecodedFields(message.data);
    EXPECT_NE(fields.find("LNAM=Smith;"), std::string::npos) << fields;
    EXPECT_NE(fields.find("FNAM=Ann;"), std::string::npos) << fields;
    EXPECT_NE(fields.find("PROD=" + product + ";"), std::string::npos) << fields;
    for (const char* hidden : {";MTH", "_HID", "-DSH", "lowr"}) EXPECT_EQ(fields.find(hidden), std::string::npos) << hidden;
    EXPECT_TRUE(w.Boxes().empty());
    EXPECT_EQ(w.wizard->GetStatusLetter(), 'E');
}

TEST(EMailTest, AnEmptyNameSendsAsUnknown) {
    KQ_REQUIRE_SMTP_PEER();
    kqtest::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    MailWizard w;
    ConfigureMail(std::u16string(kqtest::W(peer.Server().c_str())), false);
    EXPECT_TRUE(w.wizard->SendByEMail(false, true));
    kqtest::SmtpMessage message = peer.Message();
    ASSERT_TRUE(message.received);
    EXPECT_EQ(message.recipients, "register@zelor.invalid") << "the deployment's recipient";
    const std::string product = kqtest::N(w.wizard->GetProductPacket().GetValue(FieldTag("PROD")).c_str());
    EXPECT_NE(message.data.find("Subject: Unknown " + product + " Registration\r\n"), std::string::npos) << message.data;
}

TEST(EMailTest, MailFailuresShowTheirBoxes) {
    struct Case {
        const char* name;
        bool logon;
        std::vector<PlatformMailLogonAnswer> answers;
        bool emptyRecipient;
        std::vector<std::u16string> boxes;
        int logons;
        const char* refusal = nullptr;  // the peer's answer to the sender
    } cases[] = {
        {"empty recipient", false, {}, true, {kNotSent}, 0},
        {"logon cancelled", true, {}, false, {kNotSent}, 1},
        {"logon refused", true, {{true, u"ann", u"wrong"}}, false, {kNotSent}, 1},
        {"send failed", false, {}, false, {kFailed, kNotSent}, 0},
        {"no sender address", false, {}, false,
         {std::u16string(kFailed) + u"\nThis computer's mail setting names no sender address.", kNotSent}, 0},
        // The server's own reason reaches the user.
        {"the sender refused", false, {}, false,
         {std::u16string(kFailed) + u"\nThe mail server answered: 550 5.7.1 Sender ann@example.com may not send here",
          kNotSent},
         0, "550 5.7.1 Sender ann@example.com may not send here"},
        {"a logon the setting does not give", false, {}, false,
         {std::u16string(kFailed) + u"\nThe mail server answered: 530 5.7.0 Authentication required", kNotSent}, 0,
         "530 5.7.0 Authentication required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kqtest::SmtpPeer> peer;
        std::u16string server = u"127.0.0.1:1";  // nothing listens
        if ((c.logon && !c.answers.empty()) || c.refusal != nullptr) {
            KQ_REQUIRE_SMTP_PEER();
            peer = c.refusal != nullptr ? std::make_unique<kqtest::SmtpPeer>("", "", c.refusal)
                                        : std::make_unique<kqtest::SmtpPeer>("ann", "s3cret");
            ASSERT_TRUE(peer->Started());
            server = kqtest::W(peer->Server().c_str());
        }
        MailWizard w;
        ConfigureMail(server, c.logon, std::string(c.name) == "no sender address" ? "" : "ann@example.com");
        for (const PlatformMailLogonAnswer& answer : c.answers) PlatformQueueMailLogonAnswer(answer);
        if (c.emptyRecipient) w.wizard->SetMailRecipient(PmString());
        EXPECT_FALSE(w.wizard->SendByEMail(false, true));
        EXPECT_EQ(w.Boxes(), c.boxes);
        EXPECT_EQ(PlatformMailLogonCount(), c.logons);
        EXPECT_TRUE(PlatformFileDialogRecords().empty()) << "the MAPI way asks for no file";
    }
}

TEST(EMailTest, WithoutMailTheTextIsSavedToAFile) {
    struct Case {
        const char* name;
        const char16_t* setMail;
        int configure;  // 0 nothing, 1 mail configured, 2 configured but MAPI=0, 3 configured, file missing
    } cases[] = {
        {"no mail", u"", 0},
        {"SETMAIL N", u">SETMAIL N reg@example.invalid\r\n", 1},
        {"MAPI 0", u"", 2},
        {"no MAPI32.DLL", u"", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailWizard w(std::u16string(u">SETMAIL _ reg@example.invalid\r\n") + c.setMail);
        if (c.configure > 0) PlatformConfigureMail(u"127.0.0.1:1", false);
        if (c.configure == 2) WritePrivateProfileStringA("MAIL", "MAPI", "0", "WIN.INI");
        if (c.configure == 3) {
            WCHAR system[MAX_PATH];
            GetSystemDirectoryW(system, MAX_PATH);
            DeleteFileW((std::u16string(system) + u"\\MAPI32.DLL").c_str());
        }
        CreateDirectoryW(u"C:\\Mail", nullptr);
        DeleteFileW(u"C:\\Mail\\saved.txt");
        PlatformQueueFileDialogAnswer({PlatformFileDialogAnswer::Name, u"C:\\Mail\\saved.txt"});
        w.Set("LNAM", u"M\u00fcller \u4e2d");
        EXPECT_TRUE(w.wizard->SendByEMail(false, true));
        std::vector<PlatformFileDialogRecord> dialogs = PlatformFileDialogRecords();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_TRUE(dialogs[0].save);
        EXPECT_TRUE(dialogs[0].filters.empty());
        const std::string text = kqtest::GetFile(u"C:\\Mail\\saved.txt");
        EXPECT_EQ(text.rfind("Please do not edit this e-mail.\n\n\n[BeginBase64Fields]\n", 0), 0u) << text;
        EXPECT_NE(DecodedFields(text).find("LNAM=M\xc3\xbcller \xe4\xb8\xad;"), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 18), "[EndBase64Fields]\n");
        ASSERT_EQ(w.Boxes().size(), 1u);
        EXPECT_EQ(w.Boxes()[0], u"The file C:\\Mail\\saved.txt has been saved.\n\nPlease attach this file to an e-mail "
                                u"and send the e-mail to reg@example.invalid");
        EXPECT_EQ(PlatformMessageBoxRecords()[0].type & (MB_ICONINFORMATION | MB_TOPMOST),
                  static_cast<UINT>(MB_ICONINFORMATION | MB_TOPMOST));
    }
}

TEST(EMailTest, TheProposedNameAndACancelledDialog) {
    MailWizard w(u">SETMAIL _ A\r\n");
    EXPECT_FALSE(w.wizard->SendByEMail(false, true)) << "no answer queued: the dialog is cancelled";
    EXPECT_TRUE(w.Boxes().empty());
    // The proposed name is the dialog's first name: answer it as shown.
    CreateDirectoryW(u"C:\\Mail", nullptr);
    SetCurrentDirectoryW(u"C:\\Mail");
    DeleteFileW(u"C:\\Mail\\E-mail to A.txt");
    PlatformResetFileDialogs();
    PlatformQueueFileDialogAnswer({PlatformFileDialogAnswer::Shown, u""});
    EXPECT_TRUE(w.wizard->SendByEMail(false, true));
    ASSERT_EQ(PlatformFileDialogRecords().size(), 1u);
    EXPECT_NE(PlatformFileDialogRecords()[0].chosen.find(u"E-mail to A.txt"), std::u16string::npos)
        << kqtest::N(PlatformFileDialogRecords()[0].chosen.c_str());
}

// Mended: a file that cannot be written is not reported saved.
TEST(EMailTest, AnUnwritableFileIsNotReportedSaved) {
    MailWizard w(u">SETMAIL _ reg@example.invalid\r\n");
    CreateDirectoryW(u"C:\\Mail", nullptr);
    kqtest::PutFile(u"C:\\Mail\\locked.txt", "old");
    ASSERT_TRUE(SetFileAttributesW(u"C:\\Mail\\locked.txt", FILE_ATTRIBUTE_READONLY));
    PlatformQueueFileDialogAnswer({PlatformFileDialogAnswer::Name, u"C:\\Mail\\locked.txt"});
    PlatformQueueMessageBoxAnswer(IDYES);  // replace it
    w.Set(";MTH", u";EMR");
    EXPECT_FALSE(w.wizard->Register(PmString(u";EMR")));
    EXPECT_EQ(w.Boxes().back(), kNotSent);
    EXPECT_EQ(kqtest::GetFile(u"C:\\Mail\\locked.txt"), "old");
    EXPECT_EQ(w.wizard->GetStatusLetter(), 'F');
    SetFileAttributesW(u"C:\\Mail\\locked.txt", FILE_ATTRIBUTE_NORMAL);
}

// Mended: the address is put into the message, never read as a format.
TEST(EMailTest, TheSavedMessageTakesValuesAsText) {
    EXPECT_EQ(std::u16string(RegWind::MailSavedMessage(PmString(u"The file %%s has been saved. Send it to %s (100%%)."),
                                                       PmString(u"C:\\x%n.txt"), PmString(u"a%s%n@b"))
                                 .c_str()),
              u"The file C:\\x%n.txt has been saved. Send it to a%s%n@b (100%).");
    MailWizard w(u">SETMAIL _ x%s%n@example.invalid\r\n");
    CreateDirectoryW(u"C:\\Mail", nullptr);
    PlatformQueueFileDialogAnswer({PlatformFileDialogAnswer::Name, u"C:\\Mail\\percent.txt"});
    PlatformQueueMessageBoxAnswer(IDYES);
    EXPECT_TRUE(w.wizard->SendByEMail(false, true));
    ASSERT_FALSE(w.Boxes().empty());
    EXPECT_NE(w.Boxes().back().find(u"send the e-mail to x%s%n@example.invalid"), std::u16string::npos);
}

TEST(EMailTest, MailerKeepsItsTextsShort) {
    MAPIMailer mailer;
    const std::u16string longText(300, u'a');
    mailer.SetAddresses(u"s", longText.c_str(), u"t");
    EXPECT_EQ(std::u16string(mailer.GetRecipient()).size(), 255u);
    EXPECT_EQ(mailer.Reserved(), 0);
    PlatformConfigureMail(u"", false);
    EXPECT_EQ(mailer.CheckMapi(), 0);
    EXPECT_FALSE(mailer.SendMail());
}

}  // namespace

}  // namespace e_mail_test
