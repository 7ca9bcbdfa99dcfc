/*
 * Sends mail through MAPISendMail and checks both the code it returns and the message that reaches
 * an SMTP peer. A test sets the server, the logon requirement and the sender's address, then fills
 * a MapiCall and sends it, often several times with one field changed. Refusals need no peer, as
 * they use a port where nothing listens. Mail settings and logon answers live outside the test
 * objects, so the fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/system/PlatformDebug.h"
#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/network/WinMapi.h"
#include "platform/registry/WinProfile.h"
#include "tests/support/SmtpPeer.h"
#include "tests/support/TestSupport.h"

namespace mapi_test {

namespace {

// The machine's mail, with the account's address (the sender of its mail).
void ConfigureMail(const std::u16string& server, bool logon, const char* sender = "ann@example.com") {
    PlatformConfigureMail(server, logon);
    // An empty sender leaves the account without an address, and a message whose originator gives
    // none either is then refused.
    WritePrivateProfileStringA("MAIL", "SMTPSender", sender, "WIN.INI");
}

// The defaults form a valid message, so a test changes only the field it is about. Send can be
// called again on the same object because it builds the MAPI structures anew each time.
struct MapiCall {
    std::string from = "Ann Smith";
    std::string fromAddress;  // empty: none given
    std::string to = "SMTP:register@example.invalid";
    std::string subject = "Smith Printer Registration";
    // The second line starts with a dot, which SMTP must double in transit and the receiver must
    // undo. The bare \n endings have to arrive as \r\n.
    std::string note = "line one\n.line two\n";
    ULONG flags = MAPI_LOGON_UI;

    ULONG Send() {
        // The MAPI structures hold plain pointers into the member strings, which stay alive for
        // the whole call. A null address, not an empty one, tells the call that the originator
        // gave none.
        MapiRecipDesc originator{0, MAPI_ORIG, &from[0], fromAddress.empty() ? nullptr : &fromAddress[0], 0, nullptr};
        MapiRecipDesc recipient{0, MAPI_TO, &to[0], &to[0], 0, nullptr};
        MapiMessage message{};
        message.lpszSubject = &subject[0];
        message.lpszNoteText = &note[0];
        message.lpOriginator = &originator;
        message.nRecipCount = 1;
        message.lpRecips = &recipient;
        return MAPISendMail(0, 0, &message, flags, 0);
    }
};

class MapiTest : public ::testing::Test {
protected:
    void TearDown() override {
        // PlatformMailLogonCount is compared with exact numbers, so a count or a server left by
        // one test would upset the next.
        PlatformConfigureMail(u"", false);
        PlatformResetMailLogons();
    }
};

TEST_F(MapiTest, ConfiguredMailIsFoundAndLoadable) {
    PlatformConfigureMail(u"127.0.0.1:1", false);
    EXPECT_EQ(GetProfileIntW(u"MAIL", u"MAPI", 0), 1u);
    WCHAR path[MAX_PATH] = {};
    ASSERT_GT(SearchPathW(nullptr, u"MAPI32.DLL", nullptr, MAX_PATH, path, nullptr), 0u);
    WCHAR system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(std::u16string(path), std::u16string(system) + u"\\MAPI32.DLL");
    HMODULE mapi = LoadLibraryW(u"MAPI32.DLL");
    ASSERT_NE(mapi, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMail")), reinterpret_cast<void*>(&MAPISendMail));
    FreeLibrary(mapi);

    // Taking the server away withdraws both signs of installed mail: the MAPI entry in the profile
    // drops from 1 to 0, and the library is no longer found on the search path.
    PlatformConfigureMail(u"", false);
    EXPECT_EQ(GetProfileIntW(u"MAIL", u"MAPI", 0), 0u);
    EXPECT_EQ(SearchPathW(nullptr, u"MAPI32.DLL", nullptr, MAX_PATH, path, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(MapiTest, SendsToTheNamedRecipientOnly) {
    KQ_REQUIRE_SMTP_PEER();
    kqtest::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    ConfigureMail(std::u16string(kqtest::W(peer.Server().c_str())), false);
    MapiCall call;
    EXPECT_EQ(call.Send(), SUCCESS_SUCCESS);
    kqtest::SmtpMessage message = peer.Message();
    ASSERT_TRUE(message.received);
    // The "SMTP:" prefix marks the address type and is not part of the address in the envelope.
    EXPECT_EQ(message.recipients, "register@example.invalid");
    EXPECT_NE(message.data.find("Subject: Smith Printer Registration\r\n"), std::string::npos) << message.data;
    // From the account's address, named by the originator; the envelope's
    // sender the same; a Message-ID in its domain and a Date.
    EXPECT_NE(message.data.find("From: \"Ann Smith\" <ann@example.com>\r\n"), std::string::npos) << message.data;
    EXPECT_EQ(message.mailFrom, "ann@example.com");
    const size_t id = message.data.find("Message-ID: <");
    ASSERT_NE(id, std::string::npos) << message.data;
    const size_t idEnd = message.data.find("\r\n", id);
    // The part before the @ is not fixed, so only the tail is compared: "@example.com>" is 1 + 11
    // + 1 = 13 characters, ending where the line's \r\n starts.
    EXPECT_EQ(message.data.substr(idEnd - 13, 13), "@example.com>") << message.data.substr(id, idEnd - id);
    // Position 0 means that Date is the first header of the message.
    EXPECT_EQ(message.data.find("Date: "), 0u) << message.data;
    EXPECT_NE(message.data.find("To: <register@example.invalid>\r\n"), std::string::npos);
    // The body arrives whole, a leading dot kept.
    EXPECT_NE(message.data.find("\r\n\r\nline one\r\n.line two\r\n"), std::string::npos) << message.data;
}

TEST_F(MapiTest, RefusalsAnswerTheirCodes) {
    MapiCall call;
    EXPECT_EQ(call.Send(), MAPI_E_FAILURE) << "no server set";
    ConfigureMail(u"127.0.0.1:1", false);
    EXPECT_EQ(call.Send(), MAPI_E_FAILURE) << "nothing listens";
    // The line break would end the RCPT command and begin a second one. The answer is
    // MAPI_E_UNKNOWN_RECIPIENT and not the dead port's MAPI_E_FAILURE, so the address is checked
    // before the server is tried.
    call.to = "SMTP:a@b.invalid\r\nRCPT TO:<c@d.invalid>";
    EXPECT_EQ(call.Send(), MAPI_E_UNKNOWN_RECIPIENT);
    call.to = "SMTP:";
    EXPECT_EQ(call.Send(), MAPI_E_UNKNOWN_RECIPIENT);

    // No address to send from: nothing is sent.
    ConfigureMail(u"127.0.0.1:1", false, "");
    call.to = "SMTP:register@example.invalid";
    EXPECT_EQ(call.Send(), MAPI_E_FAILURE);
    // The dead port gives MAPI_E_FAILURE as well, so only the debug output shows that the missing
    // sender was the reason.
    bool named = false;
    for (const std::u16string& line : PlatformRecentDebugOutput())
        if (line.find(u"no sender address") != std::u16string::npos) named = true;
    EXPECT_TRUE(named);

    // A logon is asked for: none given is a cancel; without MAPI_LOGON_UI it fails.
    ConfigureMail(u"127.0.0.1:1", true);
    call.to = "SMTP:register@example.invalid";
    EXPECT_EQ(call.Send(), MAPI_USER_ABORT);
    EXPECT_EQ(PlatformMailLogonCount(), 1);
    // Without the flag the user may not be asked, so the logon count stays at 1.
    call.flags = 0;
    EXPECT_EQ(call.Send(), MAPI_E_LOGIN_FAILURE);
    EXPECT_EQ(PlatformMailLogonCount(), 1);
}

TEST_F(MapiTest, LogonIsCheckedByTheServer) {
    KQ_REQUIRE_SMTP_PEER();
    kqtest::SmtpPeer peer("ann", "s3cret");
    ASSERT_TRUE(peer.Started());
    ConfigureMail(std::u16string(kqtest::W(peer.Server().c_str())), true);
    MapiCall call;
    call.fromAddress = "SMTP:ann.smith@mail.example.org";
    // One answer is queued for each Send. The wrong password is not kept for the next call: the
    // second Send asks again, which makes the count 2 at the end.
    PlatformQueueMailLogonAnswer({true, u"ann", u"wrong"});
    EXPECT_EQ(call.Send(), MAPI_E_LOGIN_FAILURE);
    PlatformQueueMailLogonAnswer({true, u"ann", u"s3cret"});
    EXPECT_EQ(call.Send(), SUCCESS_SUCCESS);
    const kqtest::SmtpMessage message = peer.Message();
    EXPECT_TRUE(message.received);
    EXPECT_EQ(message.mailFrom, "ann.smith@mail.example.org") << "the originator's own address first";
    EXPECT_NE(message.data.find("From: \"Ann Smith\" <ann.smith@mail.example.org>\r\n"), std::string::npos);
    EXPECT_EQ(PlatformMailLogonCount(), 2);
}

}  // namespace

}  // namespace mapi_test
