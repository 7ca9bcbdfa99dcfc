// Identities behind tokens: the process identity, users and groups of the
// machine, impersonation and its effect on HKEY_CURRENT_USER, token handles'
// access, SIDs and privileges.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"
#include "platform/spooler/WinSpool.h"
#include "platform/process/WinThread.h"

namespace identity_test {

namespace {

std::u16string UserName() {
    WCHAR name[257];
    DWORD size = 257;
    if (!GetUserNameW(name, &size)) return u"<failed>";
    return std::u16string(name, size - 1);
}

std::vector<BYTE> TokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS which) {
    DWORD size = 0;
    GetTokenInformation(token, which, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token, which, buffer.data(), size, &size)) buffer.clear();
    return buffer;
}

std::u16string SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return u"<invalid>";
    std::u16string out(text);
    LocalFree(text);
    return out;
}

std::u16string ProcessUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return u"<no token>";
    std::vector<BYTE> user = TokenInformation(token, TokenUser);
    CloseHandle(token);
    return SidText(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
}

bool IsAdministrator() {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &administrators)) {
        return false;
    }
    BOOL member = FALSE;
    BOOL checked = CheckTokenMembership(nullptr, administrators, &member);
    FreeSid(administrators);
    return checked && member;
}

// A value in the calling thread's HKEY_CURRENT_USER, or empty.
std::u16string ReadMarker() {
    WCHAR text[64] = {};
    DWORD size = sizeof text;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Marker", 0, KEY_READ, &key) != ERROR_SUCCESS) return u"";
    LONG status = RegQueryValueExW(key, u"Who", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::u16string(text) : u"";
}

bool WriteMarker(const std::u16string& text) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Marker", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    LONG status = RegSetValueExW(key, u"Who", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

class IdentityTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlatformSetProcessIdentity(u"Service", nullptr, TRUE)); }
    void TearDown() override { RevertToSelf(); }
};

TEST_F(IdentityTest, ProcessIdentityFollowsTheSetting) {
    struct Case {
        const char* setting;
        const char16_t* name;
        const char16_t* domain;  // null: the computer's domain
        bool admin;
    };
    const Case cases[] = {
        {"alice", u"alice", nullptr, false},
        {"CORP\\bob,admin", u"bob", u"CORP", true},
        {"Carol,ADMIN", u"Carol", nullptr, true},
        {"SYSTEM", u"SYSTEM", u"NT AUTHORITY", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        setenv("KQ_IDENTITY", c.setting, 1);
        ASSERT_TRUE(PlatformSetProcessIdentity(nullptr, nullptr, FALSE));
        EXPECT_EQ(c.name, UserName());
        EXPECT_EQ(c.admin, IsAdministrator());

        std::u16string sid = ProcessUserSid();
        PSID binary = nullptr;
        ASSERT_TRUE(ConvertStringSidToSidW(sid.c_str(), &binary));
        WCHAR name[64], domain[64];
        DWORD nameSize = 64, domainSize = 64;
        SID_NAME_USE use = SidTypeUnknown;
        ASSERT_TRUE(LookupAccountSidW(nullptr, binary, name, &nameSize, domain, &domainSize, &use));
        LocalFree(binary);
        EXPECT_EQ(c.name, std::u16string(name));
        if (c.domain != nullptr) {
            EXPECT_EQ(c.domain, std::u16string(domain));
        }
        HANDLE token = nullptr;
        ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
        std::vector<BYTE> elevation = TokenInformation(token, TokenElevation);
        CloseHandle(token);
        ASSERT_EQ(sizeof(TOKEN_ELEVATION), elevation.size());
        EXPECT_EQ(c.admin ? 1u : 0u, reinterpret_cast<TOKEN_ELEVATION*>(elevation.data())->TokenIsElevated);
    }
    // The local system account's user hive is the default one.
    EXPECT_TRUE(WriteMarker(u"system"));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, u".DEFAULT\\Software\\Marker", 0, KEY_READ, &key));
    RegCloseKey(key);

    // A malformed setting falls back to the Linux user.
    setenv("KQ_IDENTITY", "x\\y\\z", 1);
    ASSERT_TRUE(PlatformSetProcessIdentity(nullptr, nullptr, FALSE));
    EXPECT_NE(u"z", UserName());
    EXPECT_NE(u"y\\z", UserName());
    unsetenv("KQ_IDENTITY");
}

TEST_F(IdentityTest, AMalformedSettingIsRefusedNotReplaced) {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                         0, &administrators));
    for (const char* setting : {"mallory,notadmin", "x\\y\\z", "bob,", ",admin", ""}) {
        SCOPED_TRACE(setting);
        setenv("KQ_IDENTITY", setting, 1);
        // The refusal is said on stderr.
        std::string errors = kqtest::MachineRoot() + "/identity-errors.txt";
        fflush(stderr);
        int saved = dup(2);
        FILE* sink = fopen(errors.c_str(), "w");
        ASSERT_NE(nullptr, sink);
        dup2(fileno(sink), 2);
        BOOL set = PlatformSetProcessIdentity(nullptr, nullptr, FALSE);
        fflush(stderr);
        dup2(saved, 2);
        close(saved);
        fclose(sink);
        ASSERT_TRUE(set);
        std::ifstream written(errors);
        std::string said((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        EXPECT_NE(std::string::npos, said.find("KQ_IDENTITY")) << said;

        // Nothing acts as anybody: not the Linux user (root here), not a guess.
        WCHAR name[64];
        DWORD size = 64;
        SetLastError(0);
        EXPECT_FALSE(GetUserNameW(name, &size));
        EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
        HANDLE token = nullptr;
        EXPECT_FALSE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
        EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
        BOOL member = TRUE;
        EXPECT_FALSE(CheckTokenMembership(nullptr, administrators, &member));
        EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());

        HKEY key = nullptr;
        EXPECT_EQ(ERROR_ACCESS_DENIED, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, &key));
        EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Refused", 0, nullptr, 0,
                                                       KEY_ALL_ACCESS, nullptr, &key, nullptr));
        EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Refused", 0, nullptr, 0,
                                                       KEY_ALL_ACCESS, nullptr, &key, nullptr));
        DWORD data = 1;
        EXPECT_EQ(ERROR_ACCESS_DENIED,
                  RegSetValueExW(HKEY_LOCAL_MACHINE, u"Refused", 0, REG_DWORD, reinterpret_cast<BYTE*>(&data), 4));
        HANDLE printer = nullptr;
        WCHAR server[] = u"\\\\";
        EXPECT_FALSE(OpenPrinterW(nullptr, &printer, nullptr));
        EXPECT_FALSE(OpenPrinterW(server, &printer, nullptr));
        EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    }
    FreeSid(administrators);

    // A good setting gives the identity back.
    setenv("KQ_IDENTITY", "mallory", 1);
    ASSERT_TRUE(PlatformSetProcessIdentity(nullptr, nullptr, FALSE));
    EXPECT_EQ(u"mallory", UserName());
    EXPECT_FALSE(IsAdministrator());
    unsetenv("KQ_IDENTITY");
}

// What a call said on stderr.
std::string SaidWhile(const std::function<void()>& call) {
    const std::string errors = kqtest::MachineRoot() + "/identity-said.txt";
    fflush(stderr);
    const int saved = dup(2);
    FILE* sink = fopen(errors.c_str(), "w");
    if (sink == nullptr) return "<no sink>";
    dup2(fileno(sink), 2);
    call();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    fclose(sink);
    std::ifstream written(errors);
    return std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
}

// A store that is not whole (overwritten, cut short, emptied) is named as
// damaged, with its file, in one line: the machine store's process acts as
// nobody (never as a user without an account), the spooler's calls fail.
TEST_F(IdentityTest, ADamagedStoreIsNamedAndNothingActsAsAnybody) {
    const std::string saved = kqtest::MachineRoot();
    const std::pair<const char*, std::function<void(const std::string&)>> damages[] = {
        {"overwritten", [](const std::string& file) {
             std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
         }},
        {"cut to whole pages", [](const std::string& file) {
             truncate(file.c_str(), static_cast<off_t>(std::filesystem::file_size(file) / 2048 * 1024));
         }},
        {"cut inside a page", [](const std::string& file) {
             truncate(file.c_str(), static_cast<off_t>(std::filesystem::file_size(file) / 2 + 100));
         }},
        {"header only", [](const std::string& file) { truncate(file.c_str(), 100); }},
    };
    int fresh = 0;
    for (const char* store : {"registry/machine.db", "spool/spooler.db"}) {
        for (const auto& [how, damage] : damages) {
            SCOPED_TRACE(std::string(store) + " " + how);
            const std::string root = saved + "/damaged-root-" + std::to_string(++fresh);
            const std::string file = root + "/" + store;
            setenv("KQ_MACHINE_ROOT", root.c_str(), 1);
            setenv("KQ_IDENTITY", "operator,admin", 1);
            // Whole stores made by one process, one damaged, then met by the next.
            ASSERT_EQ(kqtest::RunInChildren(1, [&](int) {
                          PlatformResetMachineRoot();
                          DWORD needed = 0, returned = 0;
                          return PlatformSetProcessIdentity(nullptr, nullptr, FALSE) && UserName() == u"operator" &&
                                         EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned)
                                     ? 0
                                     : 1;
                      }),
                      std::vector<int>{0});
            // Its journal folded in, as the last process's close leaves it.
            sqlite3* db = nullptr;
            ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &db));
            ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr));
            sqlite3_close(db);
            ASSERT_GT(std::filesystem::file_size(file), 4096u);
            damage(file);
            const bool machine = std::string(store) == "registry/machine.db";
            const std::vector<int> answers = kqtest::RunInChildren(1, [&](int) {
                PlatformResetMachineRoot();
                DWORD needed = 0, returned = 0, error = 0;
                BOOL listed = TRUE;
                const std::string said = SaidWhile([&] {
                    PlatformSetProcessIdentity(nullptr, nullptr, FALSE);
                    listed = EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
                    error = GetLastError();
                });
                std::ofstream(root + "/said.txt") << said;
                if (said.find("damaged") == std::string::npos || said.find(file) == std::string::npos) return 10;
                if (std::count(said.begin(), said.end(), '\n') != 1) return 11;
                WCHAR name[64];
                DWORD size = 64;
                HKEY key = nullptr;
                if (machine && (GetUserNameW(name, &size) ||
                                RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, &key) != ERROR_ACCESS_DENIED))
                    return 12;
                if (!machine && (listed || error != ERROR_REGISTRY_CORRUPT)) return 13;
                return 0;
            });
            std::ifstream in(root + "/said.txt");
            EXPECT_EQ(answers, std::vector<int>{0}) << std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    unsetenv("KQ_IDENTITY");
    setenv("KQ_MACHINE_ROOT", saved.c_str(), 1);
    PlatformResetMachineRoot();
}

// Administrator rights come from this run's setting or from the machine's
// seed, never from what an earlier run's setting said.
TEST_F(IdentityTest, RightsFollowThisRunAndTheSeed) {
    setenv("KQ_IDENTITY", "tester,admin", 1);
    ASSERT_TRUE(PlatformSetProcessIdentity(nullptr, nullptr, FALSE));
    EXPECT_TRUE(IsAdministrator());
    setenv("KQ_IDENTITY", "tester", 1);
    ASSERT_TRUE(PlatformSetProcessIdentity(nullptr, nullptr, FALSE));
    EXPECT_FALSE(IsAdministrator());

    // A fresh root whose seed makes "operator" an administrator gives the
    // rights from the first identity on, with or without ",admin".
    const std::string saved = kqtest::MachineRoot();
    const std::string seed = saved + "/identity-seed.ini";
    std::ofstream(seed) << "[user operator]\nadmin = yes\n[user clerk]\nadmin = no\n";
    int fresh = 0;
    for (const char* setting : {"operator", "operator,admin", "clerk", "clerk,admin"}) {
        SCOPED_TRACE(setting);
        const std::string root = saved + "/identity-root-" + std::to_string(++fresh);
        setenv("KQ_MACHINE_ROOT", root.c_str(), 1);
        setenv("KQ_MACHINE_SEED", seed.c_str(), 1);
        setenv("KQ_IDENTITY", setting, 1);
        PlatformResetMachineRoot();
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(PlatformSetProcessIdentity(nullptr, nullptr, FALSE));
            EXPECT_EQ(std::string(setting) != "clerk", IsAdministrator()) << "run " << run;
        }
    }
    unsetenv("KQ_MACHINE_SEED");
    unsetenv("KQ_IDENTITY");
    setenv("KQ_MACHINE_ROOT", saved.c_str(), 1);
    PlatformResetMachineRoot();
}

TEST_F(IdentityTest, UsersHaveStableSidsAndTheirGroups) {
    std::u16string first = PlatformAddUser(u"dana", nullptr, FALSE, {u"Print Operators Local"});
    std::u16string again = PlatformAddUser(u"DANA", nullptr, FALSE, {});
    std::u16string other = PlatformAddUser(u"erin", u"CORP", FALSE, {u"CORP\\Staff"});
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(0u, first.rfind(u"S-1-5-21-", 0));
    EXPECT_GE(std::stoul(kqtest::N(first.c_str()).substr(first.rfind(u'-') + 1)), 1000ul);
    EXPECT_TRUE(PlatformAddUser(u"bad/name", nullptr, FALSE, {}).empty());
    EXPECT_TRUE(PlatformAddUser(u"Everyone", nullptr, FALSE, {}).empty());

    struct Lookup {
        const char16_t* name;
        const char16_t* domain;  // null: the computer's domain
        SID_NAME_USE use;
    };
    const Lookup lookups[] = {
        {u"dana", nullptr, SidTypeUser},
        {u"Print Operators Local", nullptr, SidTypeAlias},
        {u"CORP\\erin", u"CORP", SidTypeUser},
        {u"corp\\staff", u"CORP", SidTypeGroup},
        {u"Administrators", u"BUILTIN", SidTypeAlias},
        {u"NT AUTHORITY\\SYSTEM", u"NT AUTHORITY", SidTypeWellKnownGroup},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(kqtest::N(l.name));
        BYTE sid[SECURITY_MAX_SID_SIZE];
        DWORD sidSize = 0, domainSize = 0;
        SID_NAME_USE use = SidTypeUnknown;
        WCHAR domain[64];
        EXPECT_FALSE(LookupAccountNameW(nullptr, l.name, nullptr, &sidSize, nullptr, &domainSize, &use));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
        ASSERT_TRUE(LookupAccountNameW(nullptr, l.name, sid, &sidSize, domain, &domainSize, &use));
        EXPECT_EQ(GetLengthSid(sid), sidSize);
        EXPECT_EQ(l.use, use);
        if (l.domain != nullptr) {
            EXPECT_EQ(l.domain, std::u16string(domain));
        }
    }
    DWORD sidSize = 0, domainSize = 0;
    SID_NAME_USE use;
    EXPECT_FALSE(LookupAccountNameW(nullptr, u"nobody", nullptr, &sidSize, nullptr, &domainSize, &use));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NONE_MAPPED), GetLastError());

    // A logged-on user's token carries the user's groups.
    HANDLE token = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"erin", u"CORP", &token));
    std::vector<BYTE> groups = TokenInformation(token, TokenGroups);
    ASSERT_FALSE(groups.empty());
    std::vector<std::u16string> sids;
    auto* list = reinterpret_cast<TOKEN_GROUPS*>(groups.data());
    for (DWORD i = 0; i < list->GroupCount; ++i) sids.push_back(SidText(list->Groups[i].Sid));
    BYTE staff[SECURITY_MAX_SID_SIZE];
    WCHAR domain[64];
    sidSize = sizeof staff;
    domainSize = 64;
    ASSERT_TRUE(LookupAccountNameW(nullptr, u"CORP\\Staff", staff, &sidSize, domain, &domainSize, &use));
    EXPECT_NE(sids.end(), std::find(sids.begin(), sids.end(), SidText(staff)));
    EXPECT_NE(sids.end(), std::find(sids.begin(), sids.end(), u"S-1-1-0"));
    EXPECT_EQ(sids.end(), std::find(sids.begin(), sids.end(), u"S-1-5-32-544"));
    ASSERT_TRUE(ImpersonateLoggedOnUser(token));
    BOOL member = FALSE;
    ASSERT_TRUE(CheckTokenMembership(nullptr, staff, &member));
    EXPECT_TRUE(member);
    CloseHandle(token);
}

TEST_F(IdentityTest, ImpersonationSwitchesAndRestoresTheCurrentUser) {
    ASSERT_TRUE(WriteMarker(u"service"));
    HANDLE token = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"frank", nullptr, &token));
    HANDLE none = nullptr;
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &none));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_TOKEN), GetLastError());

    ASSERT_TRUE(ImpersonateLoggedOnUser(token));
    CloseHandle(token);
    EXPECT_EQ(u"frank", UserName());
    EXPECT_FALSE(IsAdministrator());
    EXPECT_EQ(u"", ReadMarker());
    ASSERT_TRUE(WriteMarker(u"frank"));
    HKEY own = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenCurrentUser(KEY_READ, &own));
    WCHAR text[16] = {};
    DWORD size = sizeof text;
    HKEY marker = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(own, u"Software\\Marker", 0, KEY_READ, &marker));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(marker, u"Who", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size));
    EXPECT_EQ(u"frank", std::u16string(text));
    RegCloseKey(marker);
    RegCloseKey(own);
    HANDLE held = nullptr;
    EXPECT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &held));
    CloseHandle(held);

    ASSERT_TRUE(RevertToSelf());
    EXPECT_EQ(u"Service", UserName());
    EXPECT_TRUE(IsAdministrator());
    EXPECT_EQ(u"service", ReadMarker());
    HKEY frankHive = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, u"frank\\Software\\Marker", 0, KEY_READ, &frankHive));
    RegCloseKey(frankHive);

    // The spooler's pair takes the impersonation off and puts it back.
    EXPECT_EQ(nullptr, RevertToPrinterSelf());
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_TOKEN), GetLastError());
    ASSERT_TRUE(PlatformLogonUser(u"frank", nullptr, &token));
    ASSERT_TRUE(ImpersonateLoggedOnUser(token));
    CloseHandle(token);
    HANDLE client = RevertToPrinterSelf();
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(u"Service", UserName());
    ASSERT_TRUE(ImpersonatePrinterClient(client));
    EXPECT_EQ(u"frank", UserName());
}

struct WorkerReport {
    HANDLE token = nullptr;  // put on itself by the worker when set
    std::u16string name;
    std::u16string marker;
};

DWORD Worker(LPVOID parameter) {
    auto* report = static_cast<WorkerReport*>(parameter);
    if (report->token != nullptr && !SetThreadToken(nullptr, report->token)) return 1;
    report->name = UserName();
    report->marker = ReadMarker();
    return 0;
}

TEST_F(IdentityTest, WorkerThreadsTakeOverTheImpersonation) {
    ASSERT_TRUE(WriteMarker(u"service"));
    HANDLE logon = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"gina", nullptr, &logon));
    ASSERT_TRUE(ImpersonateLoggedOnUser(logon));
    CloseHandle(logon);
    ASSERT_TRUE(WriteMarker(u"gina"));

    // Captured as the thread-token manager does: open, duplicate the handle.
    HANDLE opened = nullptr;
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY | TOKEN_IMPERSONATE | TOKEN_DUPLICATE, TRUE, &opened));
    HANDLE captured = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), opened, GetCurrentProcess(), &captured, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    CloseHandle(opened);

    WorkerReport self;
    self.token = captured;
    WorkerReport plain;
    WorkerReport pushed;
    HANDLE selfThread = CreateThread(nullptr, 0, Worker, &self, 0, nullptr);
    HANDLE plainThread = CreateThread(nullptr, 0, Worker, &plain, 0, nullptr);
    HANDLE pushedThread = CreateThread(nullptr, 0, Worker, &pushed, CREATE_SUSPENDED, nullptr);
    ASSERT_TRUE(SetThreadToken(&pushedThread, captured));
    ResumeThread(pushedThread);
    for (HANDLE thread : {selfThread, plainThread, pushedThread}) {
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 10000));
        DWORD code = 1;
        GetExitCodeThread(thread, &code);
        EXPECT_EQ(0u, code);
        CloseHandle(thread);
    }
    CloseHandle(captured);
    EXPECT_EQ(u"gina", self.name);
    EXPECT_EQ(u"gina", self.marker);
    EXPECT_EQ(u"gina", pushed.name);
    EXPECT_EQ(u"gina", pushed.marker);
    EXPECT_EQ(u"Service", plain.name);
    EXPECT_EQ(u"service", plain.marker);
}

TEST_F(IdentityTest, TokenHandlesAllowOnlyWhatTheyWereOpenedFor) {
    HANDLE logon = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"hank", nullptr, &logon));
    ASSERT_TRUE(ImpersonateLoggedOnUser(logon));
    HANDLE queryOnly = nullptr;
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &queryOnly));
    HANDLE impersonateOnly = nullptr;
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_IMPERSONATE, FALSE, &impersonateOnly));
    HANDLE primary = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &primary));
    RevertToSelf();

    HANDLE out = nullptr;
    DWORD needed = 0;
    BOOL member = FALSE;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    struct Case {
        const char* what;
        std::function<BOOL()> call;
        DWORD error;
    };
    const Case cases[] = {
        {"set a token opened for query", [&] { return SetThreadToken(nullptr, queryOnly); }, ERROR_ACCESS_DENIED},
        {"duplicate without duplicate access",
         [&] { return DuplicateToken(impersonateOnly, SecurityImpersonation, &out); }, ERROR_ACCESS_DENIED},
        {"query without query access",
         [&] { return GetTokenInformation(impersonateOnly, TokenUser, nullptr, 0, &needed); }, ERROR_ACCESS_DENIED},
        {"set a primary token", [&] { return SetThreadToken(nullptr, primary); }, ERROR_BAD_TOKEN_TYPE},
        {"membership of a primary token", [&] { return CheckTokenMembership(primary, everyone, &member); },
         ERROR_NO_IMPERSONATION_TOKEN},
        {"not a token", [&] { return SetThreadToken(nullptr, reinterpret_cast<HANDLE>(0x7FFF0000)); },
         ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(c.error, GetLastError()) << c.what;
    }
    EXPECT_EQ(u"Service", UserName());
    // A duplicate of the primary token impersonates.
    ASSERT_TRUE(DuplicateToken(logon, SecurityImpersonation, &out));
    ASSERT_TRUE(SetThreadToken(nullptr, out));
    EXPECT_EQ(u"hank", UserName());
    ASSERT_TRUE(CheckTokenMembership(out, everyone, &member));
    EXPECT_TRUE(member);
    HANDLE identification = nullptr;
    ASSERT_TRUE(DuplicateTokenEx(logon, 0, nullptr, SecurityIdentification, TokenImpersonation, &identification));
    HANDLE raised = nullptr;
    EXPECT_FALSE(DuplicateTokenEx(identification, 0, nullptr, SecurityDelegation, TokenImpersonation, &raised));
    EXPECT_EQ(static_cast<DWORD>(ERROR_BAD_IMPERSONATION_LEVEL), GetLastError());
    FreeSid(everyone);
    for (HANDLE h : {queryOnly, impersonateOnly, primary, logon, out, identification}) EXPECT_TRUE(CloseHandle(h));
}

TEST_F(IdentityTest, SidTextAndBinaryForms) {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID built = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                         0, &built));
    EXPECT_EQ(u"S-1-5-32-544", SidText(built));
    EXPECT_EQ(16u, GetLengthSid(built));
    PSID parsed = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(u"S-1-5-32-544", &parsed));
    EXPECT_TRUE(EqualSid(built, parsed));
    BYTE copy[SECURITY_MAX_SID_SIZE];
    EXPECT_FALSE(CopySid(8, copy, built));
    ASSERT_TRUE(CopySid(sizeof copy, copy, built));
    EXPECT_TRUE(EqualSid(copy, parsed));
    LocalFree(parsed);
    FreeSid(built);

    const char16_t* valid[] = {u"S-1-1-0", u"S-1-5-21-1-2-3-1000", u"S-1-281474976710655-4294967295"};
    for (const char16_t* text : valid) {
        PSID sid = nullptr;
        ASSERT_TRUE(ConvertStringSidToSidW(text, &sid)) << kqtest::N(text);
        EXPECT_EQ(text, SidText(sid));
        LocalFree(sid);
    }
    const char16_t* invalid[] = {u"", u"S-", u"S-2-5-32", u"S-1-5-", u"S-1-5-4294967296", u"X-1-5-32",
                                 u"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16", u"S-1-5-32 "};
    for (const char16_t* text : invalid) {
        PSID sid = nullptr;
        EXPECT_FALSE(ConvertStringSidToSidW(text, &sid)) << kqtest::N(text);
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_SID), GetLastError());
    }
}

TEST_F(IdentityTest, PrivilegesFollowTheKindOfAccount) {
    LUID debug{}, tcb{}, notify{};
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_DEBUG_NAME, &debug));
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, u"setcbprivilege", &tcb));
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_CHANGE_NOTIFY_NAME, &notify));
    EXPECT_EQ(20u, debug.LowPart);
    LUID unknown{};
    EXPECT_FALSE(LookupPrivilegeValueW(nullptr, u"SeMadeUpPrivilege", &unknown));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE), GetLastError());

    auto adjust = [](HANDLE token, LUID luid, DWORD attributes, TOKEN_PRIVILEGES* previous, DWORD* error) {
        TOKEN_PRIVILEGES wanted{1, {{luid, attributes}}};
        DWORD length = 0;
        BOOL done = AdjustTokenPrivileges(token, FALSE, &wanted, previous ? sizeof *previous : 0, previous,
                                          previous ? &length : nullptr);
        *error = GetLastError();
        return done;
    };
    struct Case {
        const char16_t* user;
        BOOL admin;
        LUID luid;
        DWORD error;
    };
    const Case cases[] = {
        {u"Service", TRUE, debug, ERROR_SUCCESS},
        {u"Service", TRUE, tcb, ERROR_NOT_ALL_ASSIGNED},
        {u"ivan", FALSE, debug, ERROR_NOT_ALL_ASSIGNED},
        {u"ivan", FALSE, notify, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kqtest::N(c.user));
        ASSERT_TRUE(PlatformSetProcessIdentity(c.user, nullptr, c.admin));
        HANDLE token = nullptr;
        ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
        DWORD error = 0;
        TOKEN_PRIVILEGES previous{};
        EXPECT_TRUE(adjust(token, c.luid, SE_PRIVILEGE_ENABLED, &previous, &error));
        EXPECT_EQ(c.error, error);
        CloseHandle(token);
    }

    // Enabling shows in the token and reports the state it replaced.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"Service", nullptr, TRUE));
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    DWORD error = 0;
    TOKEN_PRIVILEGES previous{};
    ASSERT_TRUE(adjust(token, debug, SE_PRIVILEGE_ENABLED, &previous, &error));
    ASSERT_EQ(1u, previous.PrivilegeCount);
    EXPECT_EQ(0u, previous.Privileges[0].Attributes);
    std::vector<BYTE> held = TokenInformation(token, TokenPrivileges);
    auto* list = reinterpret_cast<TOKEN_PRIVILEGES*>(held.data());
    bool enabled = false;
    for (DWORD i = 0; i < list->PrivilegeCount; ++i) {
        if (list->Privileges[i].Luid.LowPart == debug.LowPart) enabled = list->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED;
    }
    EXPECT_TRUE(enabled);
    HANDLE queryOnly = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &queryOnly));
    EXPECT_FALSE(adjust(queryOnly, debug, 0, nullptr, &error));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), error);
    CloseHandle(queryOnly);
    CloseHandle(token);
}

}  // namespace

}  // namespace identity_test
