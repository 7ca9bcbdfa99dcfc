// The web-initiated install and its page: the
// cookies of each browser store, found, removed and identified; the
// Mozilla store kept whole; the page's choices; and the road from the
// cookies of a simulated printer to the package fetched from its address.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "installer/installer2/steps/InstallSteps.h"
#include "installer/installer2/steps/PrinterInstallation.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/pages/VantraHDInstallDlg.h"
#include "installer/installer2/devices/WebInstallCookies.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/files/WinFile.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/HttpPeers.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/SnmpPeers.h"

namespace installer_web_install_test {

namespace {

using kqtest::GetFile;
using kqtest::LinuxPath;
using kqtest::PutFile;
using kqtest::W;

constexpr DWORD kWait = 5000;

std::u16string Folder(int csidl) {
    WCHAR path[MAX_PATH] = {};
    EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path), S_OK);
    return path;
}

// The Internet Explorer files of the two cookies.
std::string IeInfo(const std::string& host, const std::string& model) {
    return "printerinstallinfo\nthisprinterhasthedata\n" + host + "/disk0/vntrhd/" + model + "/\n1024\n0\n0\n*\n";
}
std::string IePrinter(const std::string& host) { return "printer2install\nthisistheprinter\n" + host + "/\n1024\n*\n"; }

// Netscape lines.
std::string NsInfo(const std::string& domain, const std::string& model) {
    return domain + "\tFALSE\t/disk0/vntrhd/" + model + "/\tFALSE\t0\tprinterinstallinfo\tthisprinterhasthedata\n";
}
std::string NsPrinter(const std::string& domain) {
    return domain + "\tFALSE\t/\tFALSE\t0\tprinter2install\tthisistheprinter\n";
}
const char kOtherLines[] = "# Netscape HTTP Cookie File\nexample.com\tFALSE\t/\tFALSE\t0\tsession\tabc\r\n\n";

// A Mozilla store made by the sqlite3 program, with Firefox's table and
// unique index, holding the cookies given (name, value, host, path).
void MakeMozillaStore(const std::u16string& path, const std::vector<std::vector<std::string>>& cookies) {
    std::filesystem::create_directories(std::filesystem::path(LinuxPath(path)).parent_path());
    std::string sql =
        "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', name TEXT, "
        "value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER, isSecure "
        "INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0, sameSite INTEGER DEFAULT 0, "
        "CONSTRAINT moz_uniqueid UNIQUE (name, host, path, originAttributes));";
    for (const auto& c : cookies)
        sql += "INSERT INTO moz_cookies (name, value, host, path, expiry, lastAccessed, creationTime, isSecure, "
               "isHttpOnly) VALUES ('" + c[0] + "', '" + c[1] + "', '" + c[2] + "', '" + c[3] +
               "', 1900000000, 1600000000000000, 1600000000000000, 0, 0);";
    const std::string script = kqtest::MachineRoot() + "/store.sql";
    std::ofstream(script) << sql;
    ASSERT_EQ(kqtest::RunCommand("sqlite3 '" + LinuxPath(path) + "' < '" + script + "'"), 0);
}

std::string Query(const std::u16string& store, const std::string& sql) {
    std::string out;
    kqtest::RunCommand("sqlite3 '" + LinuxPath(store) + "' \"" + sql + "\"", &out);
    return out;
}

// An identification that answers for the hosts it is told, remembering
// every host asked.
struct FakePrinter {
    std::vector<std::string> asked;
    std::vector<std::string> answering;
    IdentifyPrinter Identify() {
        return [this](const CZString& host, PrintingDevice& device) {
            asked.push_back(kqtest::N(host.c_str()));
            for (const std::string& one : answering)
                if (one == asked.back()) {
                    device.m_IPAddress = host;
                    device.m_Model = CZString(u"Zelor Lobby 5");
                    return true;
                }
            return false;
        };
    }
};

class InstallerWebInstallTest : public testing::Test {
protected:
    void SetUp() override {
        cookies = Folder(CSIDL_COOKIES) + u"\\";
        roaming = Folder(CSIDL_APPDATA);
        local = Folder(CSIDL_LOCAL_APPDATA);
        printer.answering = {"10.0.0.7"};
    }
    bool Find(const std::vector<const char16_t*>& models) {
        std::vector<CZString> names;
        for (const char16_t* model : models) names.emplace_back(model);
        PrintingDevice device;
        return FindWebInstallCookie(names, device, printer.Identify());
    }

    std::u16string cookies, roaming, local;
    FakePrinter printer;
};

// Each store's edge cases, as a table: the files written, the hosts asked,
// whether the search succeeds and what stays.
TEST_F(InstallerWebInstallTest, InternetExplorerCookies) {
    const struct {
        const char* name;
        std::string info, printerFile;
        std::vector<std::string> asked;
        bool found;
        bool infoKept, printerKept;
    } cases[] = {
        {"both cookies of one host", IeInfo("10.0.0.7", "Lobby5"), IePrinter("10.0.0.7"), {"10.0.0.7"}, true, false,
         false},
        {"another model's info", IeInfo("10.0.0.7", "Quenta300"), IePrinter("10.0.0.7"), {}, false, true, true},
        {"the printer cookie of another host", IeInfo("10.0.0.7", "Lobby5"), IePrinter("10.0.0.8"), {}, false, false,
         true},
        {"no info cookie", "", IePrinter("10.0.0.7"), {}, false, true, true},
        {"a host nobody answers", IeInfo("10.0.0.9", "Lobby5"), IePrinter("10.0.0.9"), {"10.0.0.9"}, false, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(LinuxPath(cookies));
        printer.asked.clear();
        const std::u16string info = cookies + u"user@disk0[1].txt", printerFile = cookies + u"user@lobby[2].txt";
        if (!c.info.empty()) PutFile(info, c.info);
        PutFile(printerFile, c.printerFile);
        PutFile(cookies + u"index.dat", "not a cookie");
        EXPECT_EQ(Find({u"Lobby5"}), c.found);
        EXPECT_EQ(printer.asked, c.asked);
        if (!c.info.empty()) {
            EXPECT_EQ(std::filesystem::exists(LinuxPath(info)), c.infoKept);
        }
        EXPECT_EQ(std::filesystem::exists(LinuxPath(printerFile)), c.printerKept);
        EXPECT_TRUE(std::filesystem::exists(LinuxPath(cookies + u"index.dat")));
    }
    // In a sub-folder (Low), in listing order after the folder's own files.
    std::filesystem::remove_all(LinuxPath(cookies));
    PutFile(cookies + u"Low\\a.txt", IeInfo("10.0.0.7", "Lobby5"));
    PutFile(cookies + u"Low\\b.txt", IePrinter("10.0.0.7"));
    printer.asked.clear();
    EXPECT_TRUE(Find({u"Lobby5"}));
    EXPECT_FALSE(Find({u"Lobby5"})) << "once used, the cookies are gone";
}

TEST_F(InstallerWebInstallTest, NetscapeFormatCookies) {
    const std::u16string mozilla = roaming + u"\\Mozilla\\Firefox\\Profiles\\x1.default\\cookies.txt";
    const std::u16string netscape = local + u"\\Netscape\\cookies.txt";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> asked;
        bool found;
        std::string after;  // empty: unchanged
    } cases[] = {
        {"both, the domain's leading dot dropped",
         std::string(kOtherLines) + NsInfo(".10.0.0.7", "Lobby5") + "keep me\n" + NsPrinter("10.0.0.7") + "tail",
         {"10.0.0.7"}, true, std::string(kOtherLines) + "\nkeep me\n\ntail"},
        {"another model's info", std::string(kOtherLines) + NsInfo("10.0.0.7", "Quenta300") + NsPrinter("10.0.0.7"),
         {}, false, ""},
        {"the printer line of another domain", NsInfo("10.0.0.7", "Lobby5") + NsPrinter("10.0.0.8"), {}, false, ""},
        {"no path field in the info line", "10.0.0.7 Lobby5 printerinstallinfo\tthisprinterhasthedata\n" +
                                               NsPrinter("10.0.0.7"),
         {}, false, ""},
        {"a host nobody answers: the lines go all the same", NsInfo("10.0.0.9", "Lobby5") + NsPrinter("10.0.0.9"),
         {"10.0.0.9"}, false, "\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printer.asked.clear();
        PutFile(mozilla, c.text);
        EXPECT_EQ(Find({u"Lobby5"}), c.found);
        EXPECT_EQ(printer.asked, c.asked);
        EXPECT_EQ(GetFile(mozilla), c.after.empty() ? c.text : c.after) << "every other byte as it was";
        std::filesystem::remove(LinuxPath(mozilla));
    }
    // The Netscape folders of local application data are searched last.
    PutFile(netscape, NsInfo("10.0.0.7", "Lobby5") + NsPrinter("10.0.0.7"));
    printer.asked.clear();
    EXPECT_TRUE(Find({u"Lobby5"}));
    EXPECT_EQ(GetFile(netscape), "\n\n");
    EXPECT_EQ(NetscapeCookieHost(NsInfo(".lobby.example", "Lobby5") + NsPrinter("lobby.example"), "Lobby5"),
              "lobby.example");
}

// Only two whole cookie lines of one named host are used: a line without a
// domain (a leading tab; 85 bytes found by fuzzing), a line whose name or
// value merely holds the markers, or one of more or fewer fields stays as it
// is, and no host is asked.
TEST_F(InstallerWebInstallTest, OnlyWholeCookieLinesOfAHostAreUsed) {
    const std::u16string store = roaming + u"\\Mozilla\\Firefox\\Profiles\\x1.default\\cookies.txt";
    const std::string info = "\tFALSE\t/disk0/vntrhd/Lobby5/\tFALSE\t0\tprinterinstallinfo\tthisprinterhasthedata\n";
    const std::string printerLine = "\tFALSE\t/\tFALSE\t0\tprinter2install\tthisistheprinter\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"two lines starting with a tab",
         "\t/Lobby5/\tprinterinstallinfo\tthisprinterhasthedata\n\tprinter2install\tthisistheprinter\n"},
        {"whole cookies without a domain", info + printerLine},
        {"a domain of a lone dot", "." + info + "." + printerLine},
        {"the markers inside a longer name",
         "10.0.0.7\tFALSE\t/disk0/vntrhd/Lobby5/\tFALSE\t0\txprinterinstallinfo\tthisprinterhasthedata\n" +
             NsPrinter("10.0.0.7")},
        {"the printer value running on", NsInfo("10.0.0.7", "Lobby5") +
                                             "10.0.0.7\tFALSE\t/\tFALSE\t0\tprinter2install\tthisistheprinterX\n"},
        {"the markers as a value's continuation",
         "10.0.0.7\tFALSE\t/disk0/vntrhd/Lobby5/\tFALSE\t0\tx\tprinterinstallinfo\tthisprinterhasthedata\n" +
             NsPrinter("10.0.0.7")},
        {"a field short", "10.0.0.7\t/disk0/vntrhd/Lobby5/\tFALSE\t0\tprinterinstallinfo\tthisprinterhasthedata\n" +
                              NsPrinter("10.0.0.7")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printer.asked.clear();
        PutFile(store, c.text);
        EXPECT_EQ(NetscapeCookieHost(c.text, "Lobby5"), "");
        EXPECT_FALSE(Find({u"Lobby5"}));
        EXPECT_TRUE(printer.asked.empty());
        EXPECT_EQ(GetFile(store), c.text) << "not a byte changed";
        std::filesystem::remove(LinuxPath(store));
    }
    // Whole lines ending in a carriage return are used; their text goes.
    std::string crlf = NsInfo("10.0.0.7", "Lobby5") + NsPrinter("10.0.0.7");
    crlf.insert(crlf.find('\n'), "\r");
    crlf.insert(crlf.size() - 1, "\r");
    PutFile(store, crlf);
    printer.asked.clear();
    EXPECT_TRUE(Find({u"Lobby5"}));
    EXPECT_EQ(printer.asked, std::vector<std::string>{"10.0.0.7"});
    EXPECT_EQ(GetFile(store), "\n\n");
}

// One rule for both stores of lines, on one table: each case's two cookies
// are written as Internet Explorer cookie files and as cookies.txt lines,
// each among a cookie of the user's that names the model too. Only whole
// cookies of a named host are taken; the user's cookie stays in both, and
// what is not taken stays byte for byte. (The Internet Explorer scanner
// takes the info cookie in a pass of its own, so it goes there whenever it
// is whole, even when no printer cookie matches it.)
TEST_F(InstallerWebInstallTest, BothStoresOfLinesTakeCookiesByOneRule) {
    struct Cookie {
        std::string host, path, name, value;
    };
    const Cookie user{"example.com", "/", "fan", "Lobby5"};
    const auto info = [](const std::string& host, const std::string& path = "/disk0/vntrhd/Lobby5/",
                         const std::string& name = "printerinstallinfo",
                         const std::string& value = "thisprinterhasthedata") { return Cookie{host, path, name, value}; };
    const auto printerCookie = [](const std::string& host, const std::string& value = "thisistheprinter") {
        return Cookie{host, "/", "printer2install", value};
    };
    const auto ie = [](const Cookie& c) { return c.name + "\n" + c.value + "\n" + c.host + c.path + "\n1024\n0\n0\n*\n"; };
    const auto ns = [](const Cookie& c) {
        return c.host + "\tFALSE\t" + c.path + "\tFALSE\t0\t" + c.name + "\t" + c.value + "\n";
    };
    const struct {
        const char* name;
        Cookie info, printer;
        std::vector<std::string> asked;  // a host asked: both cookies were taken
        bool infoWhole;
    } cases[] = {
        {"whole cookies of one host", info("10.0.0.7"), printerCookie("10.0.0.7"), {"10.0.0.7"}, true},
        {"a host nobody answers", info("10.0.0.9"), printerCookie("10.0.0.9"), {"10.0.0.9"}, true},
        {"no host", info(""), printerCookie(""), {}, false},
        {"an info cookie without a host", info(""), printerCookie("10.0.0.7"), {}, false},
        {"another model's info", info("10.0.0.7", "/disk0/vntrhd/Quenta300/"), printerCookie("10.0.0.7"), {}, false},
        {"the info name running on", info("10.0.0.7", "/disk0/vntrhd/Lobby5/", "xprinterinstallinfo"),
         printerCookie("10.0.0.7"), {}, false},
        {"the info value running on",
         info("10.0.0.7", "/disk0/vntrhd/Lobby5/", "printerinstallinfo", "thisprinterhasthedataX"),
         printerCookie("10.0.0.7"), {}, false},
        {"an info path without a slash", info("10.0.0.7", "disk0-vntrhd-Lobby5"), printerCookie("10.0.0.7"), {}, false},
        {"a printer cookie without a host", info("10.0.0.7"), printerCookie(""), {}, true},
        {"the printer cookie of another host", info("10.0.0.7"), printerCookie("10.0.0.8"), {}, true},
        {"the printer value running on", info("10.0.0.7"), printerCookie("10.0.0.7", "thisistheprinterX"), {}, true},
    };
    const std::u16string ieInfo = cookies + u"user@disk0[1].txt", iePrinter = cookies + u"user@lobby[2].txt";
    const std::u16string netscape = roaming + u"\\Mozilla\\Firefox\\Profiles\\x1.default\\cookies.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool taken = !c.asked.empty();
        // Internet Explorer: the info cookie after the user's in one file,
        // the printer cookie before it in another.
        std::filesystem::remove_all(LinuxPath(cookies));
        PutFile(ieInfo, ie(user) + ie(c.info));
        PutFile(iePrinter, ie(c.printer) + ie(user));
        printer.asked.clear();
        EXPECT_EQ(Find({u"Lobby5"}), taken && c.asked.front() == "10.0.0.7") << "Internet Explorer";
        EXPECT_EQ(printer.asked, c.asked) << "Internet Explorer";
        EXPECT_EQ(GetFile(ieInfo), ie(user) + (c.infoWhole ? "" : ie(c.info)));
        EXPECT_EQ(GetFile(iePrinter), (taken ? "" : ie(c.printer)) + ie(user));
        std::filesystem::remove_all(LinuxPath(cookies));
        // Netscape: the two lines between two of the user's.
        const std::string text = ns(user) + ns(c.info) + ns(c.printer) + ns(user);
        PutFile(netscape, text);
        printer.asked.clear();
        EXPECT_EQ(Find({u"Lobby5"}), taken && c.asked.front() == "10.0.0.7") << "Netscape";
        EXPECT_EQ(printer.asked, c.asked) << "Netscape";
        EXPECT_EQ(GetFile(netscape), taken ? ns(user) + "\n\n" + ns(user) : text);
        std::filesystem::remove(LinuxPath(netscape));
    }
}

// The mend: the two rows go through SQLite, so the store passes its
// integrity check and keeps its other cookies; a busy store stays as it is.
TEST_F(InstallerWebInstallTest, MozillaStoresStayWhole) {
    KQ_REQUIRE_TOOL("sqlite3");
    const std::u16string store = roaming + u"\\Mozilla\\Firefox\\Profiles\\x1.default\\cookies.sqlite";
    const std::vector<std::vector<std::string>> rows = {
        {"session", "abc", "example.com", "/"},
        {"printerinstallinfo", "thisprinterhasthedata", "10.0.0.7", "/disk0/vntrhd/Lobby5/"},
        {"printer2install", "thisistheprinter", "10.0.0.7", "/"},
        {"printer2install", "thisistheprinter", "10.0.0.8", "/"},
        {"tracking", "xyz", "10.0.0.7", "/disk0/"},
    };
    MakeMozillaStore(store, rows);
    const std::string bytes = GetFile(store);
    EXPECT_EQ(MozillaCookieHost(bytes, "Lobby5"), "10.0.0.7");
    EXPECT_EQ(MozillaCookieHost(bytes, "Quenta300"), "") << "another model";
    ASSERT_TRUE(Find({u"Lobby5"}));
    EXPECT_EQ(printer.asked, std::vector<std::string>{"10.0.0.7"});
    EXPECT_EQ(Query(store, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(Query(store, "SELECT name || '@' || host FROM moz_cookies ORDER BY id;"),
              "session@example.com\nprinter2install@10.0.0.8\ntracking@10.0.0.7\n");
    EXPECT_EQ(GetFile(store).find("printerinstallinfothisprinterhasthedata"), std::string::npos)
        << "no copy of the record is left in the file";
    EXPECT_FALSE(Find({u"Lobby5"})) << "a later run does not find them again";

    // A store another program holds locked: untouched, the printer still
    // identified.
    std::filesystem::remove_all(std::filesystem::path(LinuxPath(store)).parent_path());
    MakeMozillaStore(store, rows);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(LinuxPath(store).c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string before = GetFile(store);
    printer.asked.clear();
    EXPECT_TRUE(Find({u"Lobby5"}));
    EXPECT_EQ(GetFile(store), before) << "busy: left as it was";
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(Query(store, "SELECT count(*) FROM moz_cookies;"), "5\n");

    // In the local application data's Mozilla folder too.
    std::filesystem::remove_all(LinuxPath(roaming + u"\\Mozilla"));
    MakeMozillaStore(local + u"\\Mozilla\\cookies.sqlite", rows);
    EXPECT_TRUE(Find({u"Lobby5"}));
}

// The stores in their order, and the model names in theirs: the first model
// name of the list wins even when a later one's cookies are in an earlier
// store.
TEST_F(InstallerWebInstallTest, TheFirstModelNameWins) {
    printer.answering = {"10.0.0.7", "10.0.0.8"};
    PutFile(cookies + u"a.txt", IeInfo("10.0.0.8", "Quenta300"));
    PutFile(cookies + u"b.txt", IePrinter("10.0.0.8"));
    PutFile(roaming + u"\\Netscape\\cookies.txt", NsInfo("10.0.0.7", "Lobby5") + NsPrinter("10.0.0.7"));
    std::vector<CZString> names = {CZString(u"Lobby5"), CZString(u"Quenta300")};
    PrintingDevice device;
    ASSERT_TRUE(FindWebInstallCookie(names, device, printer.Identify()));
    EXPECT_EQ(device.m_IPAddress, CZString(u"10.0.0.7"));
    EXPECT_TRUE(std::filesystem::exists(LinuxPath(cookies + u"b.txt"))) << "the second model's cookies stay";
}

// ---- The page --------------------------------------------------------------------------------------

class InstallerWebInstallPageTest : public testing::Test {
protected:
    void SetUp() override {
        folder.Configuration("");
        module = folder.Load();
        module->pathVariables.Set(CZString(u"!INSTALLERDIR!"), CZString(kqtest::kInstallerFolder.c_str()));
        device.m_SystemName = CZString(u"lobby");
        device.m_Model = CZString(u"Zelor Lobby 5");
        device.m_IPAddress = CZString(u"10.0.0.7");
        PlatformResetMessageBoxes();
    }
    int Show(const std::function<void(HWND)>& play) {
        VantraHDInstallDlg page(GetModuleHandleW(nullptr));
        page.Prepare(module->pageResources, device, module->pathVariables);
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Zelor Driver Install", -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            play(dialog);
        });
        EXPECT_EQ(page.Show(), 0);
        EXPECT_EQ(user.Finish(), "");
        return page.GetResult();
    }

    kqtest::InstallerFolder folder;
    std::unique_ptr<InstallerDataModule> module;
    PrintingDevice device;
};

TEST_F(InstallerWebInstallPageTest, TheChoicesAndTheirResults) {
    // The description on three lines, the buttons' texts.
    EXPECT_EQ(Show([&](HWND dialog) {
        HWND text = GetDlgItem(dialog, VantraHDInstallDlg::kDescriptionId);
        WCHAR shown[512] = {};
        GetWindowTextW(text, shown, 512);
        EXPECT_EQ(std::u16string(shown), u"Printer: lobby\r\nModel: Zelor Lobby 5\r\nAddress: 10.0.0.7");
        EXPECT_EQ(SendMessageW(text, EM_GETLINECOUNT, 0, 0), 3);
        WCHAR caption[64] = {};
        GetDlgItemTextW(dialog, BaseWindow::kNextId, caption, 64);
        EXPECT_EQ(std::u16string(caption), u"Next >");
        GetDlgItemTextW(dialog, VantraHDInstallDlg::kFindOthersId, caption, 64);
        EXPECT_EQ(std::u16string(caption), u"Find Other Printers");
        kqtest::PageScreenshot(dialog, "web-install");
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, VantraHDInstallDlg::kFindOthersId)));
    }), VantraHDInstallDlg::kFindOthers);
    EXPECT_TRUE(PlatformMessageBoxRecords().empty()) << "no question";

    // Cancel asks; Yes gives 1, No 0. The close box asks too.
    PlatformQueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(Show([](HWND dialog) { EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, BaseWindow::kCancelId))); }),
              VantraHDInstallDlg::kCancelled);
    PlatformQueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(Show([](HWND dialog) { EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, BaseWindow::kCancelId))); }),
              VantraHDInstallDlg::kNoChoice);
    PlatformQueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(Show([](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }), VantraHDInstallDlg::kNoChoice);
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) EXPECT_EQ(box.text, u"Are you sure you want to cancel the installation?");

    // Next: the medium's product data unpacked into the temporary folder.
    KQ_REQUIRE_TOOL("gcab");
    const std::string packing = kqtest::MachineRoot() + "/productdata";
    std::filesystem::create_directories(packing + "/V5.0");
    std::ofstream(packing + "/V5.0/models.map") << "Model:Zelor Lobby 5, 1.3.6.1.4.1.32473.1.5\r\n";
    ASSERT_EQ(kqtest::RunCommand("cd '" + packing + "' && gcab -c -z ProductData.cab V5.0/models.map"), 0);
    folder.Put("ProductData.cab", GetFile(W((packing + "/ProductData.cab").c_str())));
    const CZString temp = module->pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!"));
    EXPECT_EQ(Show([](HWND dialog) { EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, BaseWindow::kNextId))); }),
              VantraHDInstallDlg::kInstall);
    EXPECT_TRUE(std::filesystem::exists(LinuxPath(std::u16string(temp.c_str()) + u"\\V5.0\\models.map")));
    // Without the cabinet, Next still installs.
    std::filesystem::remove(LinuxPath(kqtest::kInstallerFolder + u"\\ProductData.cab"));
    EXPECT_EQ(Show([](HWND dialog) { EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, BaseWindow::kNextId))); }),
              VantraHDInstallDlg::kInstall);
}

}  // namespace

// ---- The road from the cookies ---------------------------------------------------------------------

namespace {

std::string WebInstallConfiguration() {
    const std::string every = kqtest::kEverySystem;
    return "<AdminSection><InstallType>1</InstallType><SmartVantraHDInstall>1</SmartVantraHDInstall>"
           "<WebDownload>2</WebDownload><PrintNETSearch>1</PrintNETSearch><PrintNETInstall>1</PrintNETInstall>"
           "<SNMP>1</SNMP><SupportedPrintDrivers><PrintDriver><Name>PostScript</Name><Default>1</Default><OSList>" +
           every + "</OSList></PrintDriver></SupportedPrintDrivers></AdminSection>"
           "<CoreSection><SupportedPrintOSList>" + every + "</SupportedPrintOSList></CoreSection>"
           "<ModelSection><PrinterToInstall><Printer>Zelor Lobby 5</Printer>"
           "<SysObjectID>1.3.6.1.4.1.32473.1.5</SysObjectID><ModelInfo>L5</ModelInfo>"
           "<Driver><Name>Lobby 5 PS</Name><DriverType>PS</DriverType><TargetEnv><inf>lobby.inf</inf><OS>" + every +
           "</OS><FilePackData>Lobby</FilePackData></TargetEnv></Driver></PrinterToInstall>"
           "<ModelInfoL5><FullModel>Zelor Lobby 5</FullModel><VantraHDCookieModel>Lobby5</VantraHDCookieModel>"
           "</ModelInfoL5></ModelSection>"
           "<FilesSection><Lobby><CD>D:\\Drivers\\Missing\\lobby.exe</CD><VantraHD>/disk0/vntrhd/Lobby5/lobby.exe"
           "</VantraHD><Temp>!INSTALLERTEMPDIR!\\lobby.exe</Temp><IsFolderOnCD>0</IsFolderOnCD></Lobby>"
           "</FilesSection>";
}

class InstallerWebInstallRoadTest : public testing::Test {
protected:
    void SetUp() override {
        folder.Configuration(WebInstallConfiguration());
        PlatformResetMessageBoxes();
        // The medium's product data, which "Next" unpacks, knows the model.
        KQ_REQUIRE_TOOL("gcab");
        const std::string packing = kqtest::MachineRoot() + "/productdata";
        std::filesystem::create_directories(packing + "/V5.0");
        std::ofstream(packing + "/V5.0/models.map", std::ios::binary)
            << "Model:Zelor Lobby 5, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:LOB5\r\nPRINTERLANG:pscript,pcl5\r\n";
        ASSERT_EQ(kqtest::RunCommand("cd '" + packing + "' && gcab -c -z ProductData.cab V5.0/models.map"), 0);
        folder.Put("ProductData.cab", GetFile(W((packing + "/ProductData.cab").c_str())));
    }
    std::unique_ptr<InstallerDataModule> Load() {
        auto module = folder.Load();
        module->pathVariables.Set(CZString(u"!INSTALLERDIR!"), CZString(kqtest::kInstallerFolder.c_str()));
        return module;
    }
    void PutCookies() {
        PutFile(Folder(CSIDL_APPDATA) + u"\\Netscape\\cookies.txt",
                NsInfo("127.0.0.1", "Lobby5") + NsPrinter("127.0.0.1"));
    }
    // In a namespace with the simulated printer's agent and its web server
    // at 127.0.0.1; body runs on a fresh thread.
    int WithPrinter(const std::function<void(kqtest::HttpPeer&)>& body) {
        return kqtest::RunInNetNamespace([&] {
            kqtest::TempFolder peers;
            kqtest::SimulatedPrinter lobby;
            lobby.sysName = "lobby";
            lobby.description = "Zelor Lobby 5;FW 1.2";
            kqtest::SnmpAgent agent;
            EXPECT_TRUE(agent.StartPrinter(peers.Path(), "lobby", "127.0.0.1", lobby)) << agent.Error();
            std::filesystem::create_directories(peers.Path() + "/www/disk0/vntrhd/Lobby5");
            std::ofstream(peers.Path() + "/www/disk0/vntrhd/Lobby5/lobby.exe") << "not signed";
            kqtest::HttpPeer web("files", {peers.Path() + "/www"}, 80);
            EXPECT_TRUE(web.Started());
            std::thread ui([&] { body(web); });
            ui.join();
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
    }

    kqtest::InstallerFolder folder;
};

// Cookies and an agent lead to page 105; after "Next" the options page, and
// the package is fetched from "http://" + the printer's address.
TEST_F(InstallerWebInstallRoadTest, NextInstallsThePrinterFromItsOwnWebServer) {
    KQ_REQUIRE_NET_NAMESPACE();
    PutCookies();
    EXPECT_EQ(0, WithPrinter([&](kqtest::HttpPeer& web) {
        auto module = Load();
        std::u16string description;
        PlatformScriptedUser user([&] {
            HWND page = PlatformWaitForWindow(nullptr, nullptr, u"Zelor Driver Install", -1, 30000);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
            WCHAR text[512] = {};
            GetDlgItemTextW(page, VantraHDInstallDlg::kDescriptionId, text, 512);
            description = text;
            kqtest::PageScreenshot(page, "web-install-found");
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(page, BaseWindow::kNextId)));
            HWND options = PlatformWaitForWindow(nullptr, nullptr, u"Installation Options", -1, 30000);
            ASSERT_NE(options, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(options, kWait));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(options, 1008)));
        });
        EXPECT_FALSE(InstallPrinterElements(*module)) << "the unsigned package is refused";
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(description, u"Printer: lobby\r\nModel: Zelor Lobby 5\r\nAddress: 127.0.0.1");
        EXPECT_EQ(module->installType, 4) << "the preselected form";
        EXPECT_EQ(module->searchMode, 3);
        ASSERT_EQ(module->elementsToInstall.GetCount(), 1);
        EXPECT_EQ(module->elementsToInstall.At(0).address, CZString(u"127.0.0.1"));
        EXPECT_EQ(module->elementsToInstall.At(0).target.webInstallPath,
                  CZString(u"http://127.0.0.1/disk0/vntrhd/Lobby5/lobby.exe"));
        bool fetched = false;
        for (const std::string& line : web.Requests())
            fetched = fetched || line.find("/disk0/vntrhd/Lobby5/lobby.exe") != std::string::npos;
        EXPECT_TRUE(fetched) << "asked the printer's web server";
        if (module->progressPage->IsRunning()) module->progressPage->Stop(3);
    }));
    EXPECT_EQ(GetFile(Folder(CSIDL_APPDATA) + u"\\Netscape\\cookies.txt"), "\n\n") << "the cookies are used up";
}

// Cancel answered No closes the page with result 0: the search page follows.
TEST_F(InstallerWebInstallRoadTest, CancelAnsweredNoLeadsToTheSearchPage) {
    KQ_REQUIRE_NET_NAMESPACE();
    PutCookies();
    EXPECT_EQ(0, WithPrinter([&](kqtest::HttpPeer&) {
        auto module = Load();
        PlatformQueueMessageBoxAnswer(IDNO);
        PlatformQueueMessageBoxAnswer(IDYES);
        bool searched = false;
        PlatformScriptedUser user([&] {
            HWND page = PlatformWaitForWindow(nullptr, nullptr, u"Zelor Driver Install", -1, 30000);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(page, BaseWindow::kCancelId)));
            HWND search = PlatformWaitForWindow(nullptr, nullptr, u"Zelor Printer Driver Install", -1, 30000);
            ASSERT_NE(search, nullptr);
            searched = true;
            ASSERT_TRUE(PlatformWaitForIdle(search, 10000));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(search, BaseWindow::kCancelId)));
        });
        EXPECT_FALSE(InstallPrinterElements(*module));
        EXPECT_EQ(user.Finish(), "");
        EXPECT_TRUE(searched);
        EXPECT_TRUE(module->cancelled) << "the search page cancelled";
        EXPECT_EQ(module->installType, 1);
        EXPECT_EQ(module->webInstallPage->GetResult(), VantraHDInstallDlg::kNoChoice);
    }));
}

}  // namespace

}  // namespace installer_web_install_test
