// The LDAP phonebook against a slapd of the test's own on 127.0.0.1, with
// a little over 1000 "smi..." people and a size limit above 1000.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>
#include "environment/User.h"
#include "lanfax/ldapphonebook/LDAPPhonebook.h"
#include "platform/network/WinLdap.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"
#include "tests/support/SlapdPeer.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace ldap_phonebook_test {

namespace {

// The thousand-hit test needs at least 1001 names that begin with "smi"; with fewer, its search
// would count plain hits and never reach the answer 1001.
constexpr int kSmiths = 1003;
const char* const kSuffix = "o=zelor";

// Builds one LDIF record; the blank line at its end separates it from the next. The name also
// fills sn, which inetOrgPerson requires. Values go in as they are, so a name with a comma or a
// character outside ASCII can't be passed here.
std::string Person(const std::string& cn, const std::string& fax, const std::string& phone, const std::string& mail) {
    return "dn: cn=" + cn + "," + kSuffix + "\nobjectClass: inetOrgPerson\ncn: " + cn + "\nsn: " + cn +
           "\nfacsimileTelephoneNumber: " + fax + "\ntelephoneNumber: " + phone + "\nmail: " + mail + "\n\n";
}

// The suffix entry comes first because a directory takes an entry only when its parent already
// exists.
std::string Directory() {
    std::string ldif = std::string("dn: ") + kSuffix + "\nobjectClass: organization\no: zelor\n\n";
    for (int i = 0; i < kSmiths; ++i) {
        char cn[32];
        // The zero padding gives smith0000 to smith1002, so the prefix "smith000" matches exactly
        // the ten names smith0000 to smith0009.
        std::snprintf(cn, sizeof cn, "smith%04d", i);
        ldif += Person(cn, "+1 555 0100", "+1 555 0199", std::string(cn) + "@example.test");
    }
    ldif += Person("jones", "+1 555 0200", "+1 555 0299", "jones@example.test");
    // Each value is longer than the phonebook keeps: the name has 46 characters, fax and phone 50
    // each, and the mail 70 before its "@".
    ldif += Person("Long Name Of Somebody Somewhere In The Company", std::string(50, '7'), std::string(50, '8'),
                   std::string(70, 'm') + "@example.test");
    // "pair", 26 letters and a character outside the basic plane: 32 UTF-16 units.
    ldif += "dn:: Y249cGFpcmFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh8J+YgCxvPXplbG9y\nobjectClass: inetOrgPerson\ncn:: cGFpcmFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh8J+YgA==\nsn: pair\n"
            "facsimileTelephoneNumber: 1\n\n";
    return ldif;
}

// Only the exact value "true" counts. The answer decides whether a slapd that does not run fails
// the test or skips it.
bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// A loopback listener that accepts and never answers.
class SilentListener {
public:
    // The port stays 0 in the address, so the system picks a free one and getsockname reads it
    // back. accept is not called: the kernel completes the handshake from the listen queue, so a
    // client connects and then waits for bytes that don't come.
    SilentListener() {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The steps depend on each other in this order. If one fails, m_port stays 0, and the test
        // that uses the listener asserts on that first.
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(m_socket, 4) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~SilentListener() { close(m_socket); }
    int Port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// These two names make up the registry key, so a phonebook finds the stored settings only when it
// is given the same pair.
const CZString kPrinter = u"Fax Printer";
const CZString kPort = u"IP_127.0.0.1";

// Writes one setting under the user's key for this printer and port. The type of the value picks
// the overload, which is why the tests cast port numbers to LONG.
void Store(const WCHAR* name, const CZString& value) {
    User user(u"PrinterDriver");
    user.StoreUserDataStringInRegistry(ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(kPrinter, kPort, nullptr),
                                       name, false, value, false);
}
void Store(const WCHAR* name, LONG value) {
    User user(u"PrinterDriver");
    user.StoreUserDataLongInRegistry(ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(kPrinter, kPort, nullptr),
                                     name, false, value, false);
}

CZString Text(const std::string& text) { return CZString(text.c_str()); }

// The window class needs a procedure, but the messages under test are taken from the queue by
// PeekMessageW and not dispatched, so they don't come through here.
LRESULT CALLBACK Ignore(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// The messages of the owner window until idle or the time is up.
std::vector<UINT> Posted(HWND window, DWORD waitMilliseconds) {
    // Each pass empties the queue before it looks at the result, and the first pass that finds
    // something ends the wait. A message posted after that pass is not in the answer; an empty
    // answer means the time ran out.
    std::vector<UINT> seen;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 milliseconds.
    const DWORD start = GetTickCount();
    MSG message;
    do {
        while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) seen.push_back(message.message);
        if (!seen.empty()) break;
        Sleep(10);
    } while (GetTickCount() - start < waitMilliseconds);
    return seen;
}

// The process's open sockets.
int OpenSockets() {
    // On Linux a socket's link in this folder reads "socket:" and a number; rfind from position 0
    // tests for that beginning. A descriptor closed between listing and reading sets the error and
    // is left out instead of throwing.
    int count = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(fd.path(), error);
        if (!error && target.string().rfind("socket:", 0) == 0) ++count;
    }
    return count;
}

}  // namespace

// One slapd serves the whole suite, and tests only read from it. The settings are written again
// before each test, so a test may overwrite the host, port, root or attribute names. The server
// type and the backup server are not among them; a test that needs those stores them itself.
class LDAPPhonebookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The cosine schema goes before inetorgperson, which builds on it. The size limit must
        // exceed the 1003 smiths, or the server would cut the answer before the phonebook's own
        // limit is reached.
        s_peer = std::make_unique<kqtest::SlapdPeer>(
            kqtest::MachineRoot() + "/slapd-phonebook", kSuffix, Directory(),
            std::vector<std::string>{"/etc/ldap/schema/cosine.schema", "/etc/ldap/schema/inetorgperson.schema"},
            "sizelimit 5000");
    }
    // Lets go of the server at the end of the suite and does not leave it to static destruction.
    static void TearDownTestSuite() { s_peer.reset(); }

    void SetUp() override {
        // Both macros return from SetUp, and the test body then does not run, so no test goes on
        // without a server.
        if (!s_peer->Running()) {
            if (InCi()) FAIL() << "slapd (Debian slapd) is needed in CI";
            GTEST_SKIP() << "slapd could not start";
        }
        // A phonebook takes its settings when it is constructed or when GetLDAPSettings is called.
        // A test that changes one must store it before either.
        Store(u"ZLDAPPriHostName", u"127.0.0.1");
        Store(u"ZLDAPPriPort", static_cast<LONG>(s_peer->Port()));
        Store(u"ZLDAPDirRoot", Text(kSuffix));
        Store(u"ZLDAPAttribName", u"cn");
        Store(u"ZLDAPAttribFax", u"facsimileTelephoneNumber");
        Store(u"ZLDAPAttribPhone", u"telephoneNumber");
        Store(u"ZLDAPAttribEMail", u"mail");
    }

    // A message-only window is never shown but has a queue to post to. Registering the class a
    // second time in one process fails harmlessly, since the first registration still serves. The
    // caller destroys the window.
    static HWND OwnerWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Ignore;
        windowClass.lpszClassName = u"KqPhonebookOwner";
        RegisterClassW(&windowClass);
        return CreateWindowExW(0, u"KqPhonebookOwner", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }

    static std::unique_ptr<kqtest::SlapdPeer> s_peer;
};

std::unique_ptr<kqtest::SlapdPeer> LDAPPhonebookTest::s_peer;

TEST_F(LDAPPhonebookTest, SettingsComeFromTheUsersPrinterKey) {
    Store(u"ZLDAPServerType", 2);
    LDAPPhonebook phonebook(kPrinter, kPort);
    EXPECT_EQ(kqtest::N(phonebook.GetHost().c_str()), "127.0.0.1");
    EXPECT_EQ(phonebook.GetHostPort(), s_peer->Port());
    // Neither this test nor SetUp stores a backup port, so this is the default, the standard LDAP
    // port.
    EXPECT_EQ(phonebook.GetBackupPort(), 389);
    EXPECT_EQ(kqtest::N(phonebook.GetLDAPServerType().c_str()), "domino");
    EXPECT_EQ(kqtest::N(phonebook.GetHostDisplayName().c_str()), "127.0.0.1:" + std::to_string(s_peer->Port()));
    EXPECT_EQ(kqtest::N(LDAPPhonebook().GetLDAPServerType().c_str()), "other");
}

TEST_F(LDAPPhonebookTest, PrefixSearchFindsThePeopleWhoseNameBeginsWithTheText) {
    LDAPPhonebook phonebook(kPrinter, kPort);
    FaxRecipientList hits;
    ASSERT_EQ(phonebook.SearchLDAPPhonebook(u"jon", hits), 1);
    EXPECT_EQ(kqtest::N(hits[0]->name), "jones");
    EXPECT_EQ(kqtest::N(hits[0]->faxNumber), "+1 555 0200");
    EXPECT_EQ(kqtest::N(hits[0]->voicePhoneNumber), "+1 555 0299");
    EXPECT_EQ(kqtest::N(hits[0]->emailAddress), "jones@example.test");
    // Ids count from 1, while the list is indexed from 0.
    EXPECT_EQ(hits[0]->id, 1);
    EXPECT_EQ(hits[0]->kind, kFaxRecipientLdapEntry);
    EXPECT_EQ(phonebook.SearchLDAPPhonebook(u"smith000", hits), 10);
    EXPECT_EQ(phonebook.SearchLDAPPhonebook(u"nobody", hits), 0);
    // The list still held ten people from the search before, so a search replaces its contents and
    // does not add to them.
    EXPECT_TRUE(hits.empty());
}

TEST_F(LDAPPhonebookTest, AThousandHitsWithMoreOnTheServerAnswer1001) {
    LDAPPhonebook phonebook(kPrinter, kPort);
    FaxRecipientList hits;
    // The answer 1001 stands for "more than 1000": the list itself stops at 1000 entries.
    EXPECT_EQ(phonebook.SearchLDAPPhonebook(u"smi", hits), 1001);
    EXPECT_EQ(hits.size(), 1000u);
    EXPECT_EQ(hits.back()->id, 1000);
}

TEST_F(LDAPPhonebookTest, AttributeNamesCompareWithoutCaseAndLongValuesAreCut) {
    Store(u"ZLDAPAttribName", u"CN");
    Store(u"ZLDAPAttribFax", u"FacsimileTelephoneNUMBER");
    Store(u"ZLDAPAttribPhone", u"TELEPHONENUMBER");
    Store(u"ZLDAPAttribEMail", u"Mail");
    LDAPPhonebook phonebook(kPrinter, kPort);
    FaxRecipientList hits;
    ASSERT_EQ(phonebook.SearchLDAPPhonebook(u"long name", hits), 1);
    // The limits are 31 characters for the name, 46 for each number and 59 for the mail. The cut
    // name ends exactly after "Somewhere", and the cut mail loses its "@" and domain.
    EXPECT_EQ(kqtest::N(hits[0]->name), std::string("Long Name Of Somebody Somewhere In The Company").substr(0, 31));
    EXPECT_EQ(kqtest::N(hits[0]->faxNumber), std::string(46, '7'));
    EXPECT_EQ(kqtest::N(hits[0]->voicePhoneNumber), std::string(46, '8'));
    EXPECT_EQ(kqtest::N(hits[0]->emailAddress), std::string(59, 'm'));
}

TEST_F(LDAPPhonebookTest, ACutNeverSplitsASurrogatePair) {
    LDAPPhonebook phonebook(kPrinter, kPort);
    FaxRecipientList hits;
    ASSERT_EQ(phonebook.SearchLDAPPhonebook(u"pair", hits), 1);
    // "pair" and 26 letters fill 30 units, and the last character takes units 31 and 32. A plain
    // cut at 31 would keep half of it, so the whole character goes.
    EXPECT_EQ(kqtest::N(hits[0]->name), "pair" + std::string(26, 'a'));
}

TEST_F(LDAPPhonebookTest, FilterTextCannotWidenTheSearch) {
    LDAPPhonebook phonebook(kPrinter, kPort);
    FaxRecipientList hits;
    // Unescaped, this text would close the name condition and add one that matches everybody.
    // Escaped, it is a literal name that nobody has.
    EXPECT_EQ(phonebook.SearchLDAPPhonebook(u"jones*)(cn=*", hits), 0);
    EXPECT_EQ(phonebook.SearchLDAPPhonebook(u"*", hits), 0);
    // Each special character becomes a backslash and its two hex digits. The backslash of the
    // input is escaped as well, but those the escaping adds are not escaped again.
    EXPECT_EQ(kqtest::N(LDAPPhonebook::EscapeFilterValue(u"a*)(b\\").c_str()), "a\\2a\\29\\28b\\5c");
}

TEST_F(LDAPPhonebookTest, OnlyValidAttributeDescriptionsAreUsed) {
    for (const char* good : {"cn", "facsimileTelephoneNumber", "cn;lang-en", "2.5.4.3", "x-1"}) {
        EXPECT_TRUE(LDAPPhonebook::IsValidAttributeDescription(Text(good))) << good;
    }
    // Among the refused forms are an empty value, a number with an empty or zero-padded part, an
    // empty option after ";" and a name that begins with a hyphen.
    for (const char* bad : {"", "cn=*)(objectClass", "c n", "1.", "01.2", "cn;", "-cn", "cn)"}) {
        EXPECT_FALSE(LDAPPhonebook::IsValidAttributeDescription(Text(bad))) << bad;
    }
    Store(u"ZLDAPAttribName", u"cn=*)(objectClass");
    LDAPPhonebook phonebook(kPrinter, kPort);
    FaxRecipientList hits;
    // The directory holds over a thousand people, yet an invalid name attribute yields no hits.
    EXPECT_EQ(phonebook.SearchLDAPPhonebook(u"", hits), 0);
}

TEST_F(LDAPPhonebookTest, ADeadPrimaryFallsBackToTheBackupAndAFailureIsRemembered) {
    Store(u"ZLDAPPriPort", static_cast<LONG>(kqtest::SlapdPeer::ClosedPort()));
    Store(u"ZLDAPBackIP", u"127.0.0.1");
    Store(u"ZLDAPBackPort", static_cast<LONG>(s_peer->Port()));
    LDAPPhonebook phonebook(kPrinter, kPort);
    // Nothing listens on the primary port, so this can only succeed through the backup.
    EXPECT_TRUE(phonebook.IsLDAPConnectionUp());
    FaxRecipientList hits;
    EXPECT_EQ(phonebook.SearchLDAPPhonebook(u"jones", hits), 1);

    Store(u"ZLDAPBackPort", static_cast<LONG>(kqtest::SlapdPeer::ClosedPort()));
    // Stored values reach an existing phonebook only through this call. Now both servers are dead,
    // and the next check fails.
    ASSERT_TRUE(phonebook.GetLDAPSettings());
    EXPECT_FALSE(phonebook.IsLDAPConnectionUp());
    // Remembered: even a live server is not tried again...
    Store(u"ZLDAPPriPort", static_cast<LONG>(s_peer->Port()));
    // Reading the settings again does not clear the remembered failure.
    ASSERT_TRUE(phonebook.GetLDAPSettings());
    EXPECT_FALSE(phonebook.IsLDAPConnectionUp());
    // ...until a connection is made again.
    EXPECT_TRUE(phonebook.EstablishLDAPConnection(u"127.0.0.1", s_peer->Port()));
    EXPECT_TRUE(phonebook.IsLDAPConnectionUp());
}

TEST_F(LDAPPhonebookTest, ConnectionsAreNotPiledUp) {
    // Counted before the phonebook exists, so sockets the process already holds don't matter.
    const int before = OpenSockets();
    {
        LDAPPhonebook phonebook(kPrinter, kPort);
        FaxRecipientList hits;
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(phonebook.IsLDAPConnectionUp());
            ASSERT_EQ(phonebook.SearchLDAPPhonebook(u"jones", hits), 1);
        }
        // Twenty rounds of check and search may leave one connection open, which the destructor
        // then closes.
        EXPECT_LE(OpenSockets(), before + 1);
    }
    EXPECT_EQ(OpenSockets(), before);
}

TEST_F(LDAPPhonebookTest, TheCheckPostsItsAnswerToTheOwner) {
    HWND owner = OwnerWindow();
    ASSERT_NE(owner, nullptr);
    {
        LDAPPhonebook phonebook;
        phonebook.CheckLDAPSettings();  // not initialised: nothing
        EXPECT_FALSE(phonebook.IsCheckRunning());
        phonebook.Initialize(owner, kPrinter, kPort);
        // The block ends right after the check starts; the destructor waits for it, so the answer
        // is already posted when the queue is read.
        phonebook.CheckLDAPSettings();
    }
    EXPECT_EQ(Posted(owner, 5000), std::vector<UINT>{LDAPPhonebook::kMessageDirectoryReachable});

    // No host and no address: no network call, not reachable.
    Store(u"ZLDAPPriHostName", u"");
    {
        LDAPPhonebook phonebook;
        phonebook.Initialize(owner, kPrinter, kPort);
        const auto start = std::chrono::steady_clock::now();
        phonebook.CheckLDAPSettings();
        // Read while the phonebook still lives, so that the time below covers the check and not
        // the destructor.
        EXPECT_EQ(Posted(owner, 5000), std::vector<UINT>{LDAPPhonebook::kMessageDirectoryNotReachable});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    DestroyWindow(owner);
}

TEST_F(LDAPPhonebookTest, DestroyingThePhonebookWaitsForARunningCheck) {
    // A server that accepts and never answers keeps the check busy until
    // its time-out.
    SilentListener silent;
    ASSERT_NE(silent.Port(), 0);
    Store(u"ZLDAPPriPort", static_cast<LONG>(silent.Port()));
    HWND owner = OwnerWindow();
    {
        LDAPPhonebook phonebook;
        phonebook.Initialize(owner, kPrinter, kPort);
        phonebook.CheckLDAPSettings();
        // The silent server holds the check at this point, so the second call below surely meets a
        // running one.
        EXPECT_TRUE(phonebook.IsCheckRunning());
        phonebook.CheckLDAPSettings();  // while one runs: nothing
    }
    MSG message;
    // The queue is read once, without waiting: the message is there only if the destructor waited
    // for the check. A single message also shows that the second call started nothing.
    std::vector<UINT> seen;
    while (PeekMessageW(&message, owner, 0, 0, PM_REMOVE)) seen.push_back(message.message);
    EXPECT_EQ(seen, std::vector<UINT>{LDAPPhonebook::kMessageDirectoryNotReachable});
    DestroyWindow(owner);
}

// The platform's LDAP calls as the phonebook binds them, by ordinal.
TEST_F(LDAPPhonebookTest, LdapCallsByOrdinalKeepThePartialResultAndDigestNeedsNoServer) {
    HMODULE library = LoadLibraryW(u"wldap32.dll");
    ASSERT_NE(library, nullptr);
    // MAKEINTRESOURCEA passes the ordinal in place of a name. Comparing with the linked functions
    // shows that 301 and 307 lead to the right calls.
    auto init = PlatformProcAs<decltype(&ldap_initW)>(GetProcAddress(library, MAKEINTRESOURCEA(301)));
    auto search = PlatformProcAs<decltype(&ldap_search_ext_sW)>(GetProcAddress(library, MAKEINTRESOURCEA(307)));
    ASSERT_EQ(init, &ldap_initW);
    ASSERT_EQ(search, &ldap_search_ext_sW);

    // Nothing listens there: digest still answers at once, without a server.
    const std::u16string dead = kqtest::W(("127.0.0.1:" + std::to_string(kqtest::SlapdPeer::ClosedPort())).c_str());
    // The port in the host string takes precedence over the port argument, here 1.
    PLDAP closed = init(dead.c_str(), 1);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(ldap_bind_sW(closed, nullptr, nullptr, LDAP_AUTH_DIGEST), static_cast<ULONG>(LDAP_INVALID_CREDENTIALS));
    l_timeval brief{1, 0};
    EXPECT_EQ(ldap_connect(closed, &brief), static_cast<ULONG>(LDAP_SERVER_DOWN));
    ldap_unbind(closed);

    // A failed init has only a null handle to return, so the reason is read from LdapGetLastError.
    EXPECT_EQ(init(u"127.0.0.1/evil", 389), nullptr);
    EXPECT_EQ(LdapGetLastError(), static_cast<ULONG>(LDAP_PARAM_ERROR));

    PLDAP ld = init(u"127.0.0.1", static_cast<ULONG>(s_peer->Port()));  // the ":port" form is tested above
    ASSERT_NE(ld, nullptr);
    ASSERT_EQ(ldap_connect(ld, &brief), static_cast<ULONG>(LDAP_SUCCESS));
    // An empty name and password make this an anonymous bind.
    ASSERT_EQ(ldap_bind_sW(ld, u"", u"", LDAP_AUTH_SIMPLE), static_cast<ULONG>(LDAP_SUCCESS));
    PWSTR attributes[] = {const_cast<PWSTR>(u"cn"), nullptr};
    PLDAPMessage result = nullptr;
    // The limit of 7 is far below the matching smiths, so the call reports an error and still
    // hands over the seven entries it got. The result must be freed despite the error.
    EXPECT_EQ(search(ld, u"o=zelor", LDAP_SCOPE_SUBTREE, u"(cn=smith*)", attributes, 0, nullptr, nullptr, &brief, 7,
                     &result),
              static_cast<ULONG>(LDAP_SIZELIMIT_EXCEEDED));
    EXPECT_EQ(ldap_count_entries(ld, result), 7u);
    // The entry points into the result and is not freed by itself; it must not be used after
    // ldap_msgfree. The values below are a separate allocation with their own release.
    PLDAPMessage entry = ldap_first_entry(ld, result);
    ASSERT_NE(entry, nullptr);
    PWSTR* values = ldap_get_valuesW(ld, entry, u"CN");
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(ldap_count_valuesW(values), 1u);
    EXPECT_EQ(kqtest::N(values[0]).substr(0, 5), "smith");
    ldap_value_freeW(values);
    ldap_msgfree(result);
    // The filter lacks its closing parenthesis.
    EXPECT_EQ(search(ld, u"o=zelor", LDAP_SCOPE_SUBTREE, u"(cn=jones", attributes, 0, nullptr, nullptr, &brief, 0,
                     &result),
              static_cast<ULONG>(LDAP_FILTER_ERROR));
    ldap_msgfree(result);
    // Unbinding also frees the handle, so it comes after the last use of ld.
    ldap_unbind(ld);
    FreeLibrary(library);
}

}  // namespace ldap_phonebook_test
