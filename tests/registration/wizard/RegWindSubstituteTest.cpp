// Value substitution, the application values, the default headers and the
// manipulate records the registration server sends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinGeo.h"
#include "platform/network/WinInet.h"
#include "platform/system/WinLocale.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "registration/wizard/RegAppSupport.h"
#include "tests/registration/WizardScripts.h"
#include "tests/support/DibWriter.h"

namespace reg_wind_substitute_test {

namespace {

using kqtest::FivePageScript;
using kqtest::ParsedWizard;

PmString Substituted(ParsedWizard& w, const char16_t* text, bool encode = false) {
    return w.wizard->SubstituteText(PmString(text), encode);
}

TEST(RegWindSubstituteTest, FieldAndApplicationReferences) {
    ParsedWizard w(FivePageScript(u"0", u"EN", u">SETFIELD FNAM Zoë Ann\r\n"));
    WCHAR path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    const PmString exePath(path);
    const struct {
        const char16_t* text;
        bool encode;
        std::u16string expected;
    } cases[] = {
        {u"<FNAM> and <FNAM>", false, u"Zoë Ann and Zoë Ann"},
        {u"[<ABCD>]", false, u"[]"},
        {u"q=<FNAM>", true, u"q=Zo%C3%AB%20Ann"},
        {u"<$APP.exepath:raw>", true, exePath.str()},
        {u"<$APP.ExePath>", false, exePath.str()},
        {u"<$app.exepath>", false, u"<$app.exepath>"},
        {u"a>b<c", false, u"a>b<c"},
        {u"<$APP.nothing>|<x>", false, u"|<x>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Substituted(w, c.text, c.encode).str(), c.expected) << static_cast<int>(&c - cases);
    EXPECT_EQ(UrlEncode(PmString(u" ")).str(), u"%20");
    EXPECT_EQ(UrlEncode(PmString(u"é")).str(), u"%C3%A9");
    EXPECT_EQ(UrlEncode(PmString(u"aZ09")).str(), u"aZ09");

    WCHAR buffer[1024] = u"Dear <FNAM>";
    w.wizard->SubstituteInPlace(buffer, false);
    EXPECT_EQ(std::u16string(buffer), u"Dear Zoë Ann");
    PmString text(u"x--x--");
    EXPECT_EQ(ReplaceAll(text, PmString(u"-"), PmString(u"--")), 4);
    EXPECT_EQ(text.str(), u"x----x----");
}

TEST(RegWindSubstituteTest, ApplicationValuesWithASetDateAndLocation) {
    SetWizardClock([](SYSTEMTIME* now) {
        *now = SYSTEMTIME{};
        now->wYear = 2007;
        now->wMonth = 3;
        now->wDay = 9;
        return true;
    });
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_GEO_SETTINGS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const DWORD germany = 94;
    RegSetValueExW(key, u"Nation", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&germany), sizeof germany);
    RegCloseKey(key);
    PlatformSetUserDefaultUILanguage(0x0407);
    ParsedWizard w(FivePageScript());
    const struct {
        const char16_t* name;
        const char16_t* value;
    } cases[] = {
        {u"currentday", u"09"},   {u"currentmonth", u"03"},      {u"currentyear", u"2007"},
        {u"langcode", u"DEU"},    {u"countrycode", u"DEU"},      {u"countryname", u"Germany"},
        {u"CountryName", u"Germany"}, {u"internetavailable", u"1"}, {u"unknown", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.wizard->SubstituteAppValue(PmString(c.name)).str(), c.value) << static_cast<int>(&c - cases);
    // Offline by the user: the system reports no connection.
    INTERNET_CONNECTED_INFO offline{INTERNET_STATE_DISCONNECTED_BY_USER, 0};
    ASSERT_TRUE(InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &offline, sizeof(offline)));
    EXPECT_EQ(w.wizard->SubstituteAppValue(PmString(u"internetavailable")).str(), u"0");
    WCHAR folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    EXPECT_EQ(w.wizard->SubstituteAppValue(PmString(u"workingdirectory")).str(), std::u16string(folder));
    PmString directory = w.wizard->SubstituteAppValue(PmString(u"exedirectory"));
    EXPECT_EQ(w.wizard->SubstituteAppValue(PmString(u"exepath")).Left(directory.GetLength() + 1),
              directory + PmString(u"\\"));
    SetWizardClock(nullptr);
    PlatformSetUserDefaultUILanguage(0x0409);
}

TEST(RegWindSubstituteTest, ABitmapFilePathIsSubstitutedBeforeItIsRead) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\pictures", nullptr));
    const std::vector<BYTE> bitmap =
        kqtest::BmpFile(kqtest::DibShape{6, 4, 24, false, {}, std::vector<unsigned>(24, 0xFF00)});
    HANDLE file = CreateFileW(u"C:\\pictures\\six.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bitmap.data(), static_cast<DWORD>(bitmap.size()), &written, nullptr);
    CloseHandle(file);

    ParsedWizard w(FivePageScript(u"0", u"EN",
                                  u">SETFIELD PDIR C:\\pictures\r\n"
                                  u">SETFIELD PNAM six\r\n"
                                  u">GRAPHIC -PIC 5 5 0 file:<PDIR>\\<PNAM>.bmp\r\n"
                                  u">GRAPHIC -RAW 5 20 0 file:C:\\pictures\\six.bmp\r\n"
                                  u">GRAPHIC -NON 5 40 0 file:<NONE>\\six.bmp\r\n"));
    const struct {
        const char* tag;
        LONG width, height;
    } cases[] = {{"-PIC", 6, 4}, {"-RAW", 6, 4}, {"-NON", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        PmWind* picture = w.Element(c.tag);
        ASSERT_NE(picture, nullptr);
        RECT at{};
        GetWindowRect(picture->GetHwnd(), &at);
        EXPECT_EQ(at.right - at.left, c.width);
        EXPECT_EQ(at.bottom - at.top, c.height);
    }
}

// A manipulate record: command, length, tag and a text or raw payload.
std::vector<BYTE> Record(const char* command, const char* tag, const std::u16string& text, bool terminated = true,
                         int lengthDelta = 0) {
    std::vector<BYTE> bytes(12);
    std::memcpy(bytes.data(), command, 4);
    std::memcpy(bytes.data() + 8, tag, 4);
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    if (terminated) bytes.insert(bytes.end(), {0, 0});
    const uint32_t length = static_cast<uint32_t>(static_cast<int>(bytes.size()) + lengthDelta);
    std::memcpy(bytes.data() + 4, &length, 4);
    return bytes;
}

void Execute(ParsedWizard& w, const std::vector<BYTE>& record, size_t size = 0) {
    w.wizard->ExecuteManipulate(record.data(), size != 0 ? size : record.size());
}

TEST(RegWindSubstituteTest, ManipulateRecords) {
    ParsedWizard w(FivePageScript());
    w.wizard->HandleCommand(w.wizard, RegWind::kCommandNext, 0);
    ASSERT_EQ(w.wizard->GetCurrentPage(), 1);
    const FieldList before = w.wizard->GetListByNumber(0);
    for (const char* command : {"GSNM", "SHWA", "XXXX", "SETP"}) Execute(w, Record(command, "FNAM", u"Bob"));
    EXPECT_EQ(w.Value("FNAM"), u"");
    EXPECT_EQ(w.wizard->GetCurrentPage(), 1);
    EXPECT_EQ(w.wizard->GetListByNumber(0).GetCount(), before.GetCount());

    Execute(w, Record("SETF", "FNAM", u"Bob"));
    EXPECT_EQ(w.Value("FNAM"), u"Bob");
    Execute(w, Record("SETF", "FNAM", u"Bobby", false), 12 + 6);
    EXPECT_EQ(w.Value("FNAM"), u"Bob") << "a text without terminator ends at the record's end";
    Execute(w, Record("SETF", "FNAM", u"Al", true, -2));
    EXPECT_EQ(w.Value("FNAM"), u"Al") << "the declared length bounds the record";
    Execute(w, Record("SETF", "FNAM", u"Zed"), 11);
    EXPECT_EQ(w.Value("FNAM"), u"Al") << "a record shorter than its head does nothing";

    HWND back = w.Element("-BCK")->GetHwnd();
    Execute(w, Record("HIDF", "-BCK", u""));
    EXPECT_FALSE(GetWindowLongPtrW(back, GWL_STYLE) & WS_VISIBLE);
    Execute(w, Record("SHOF", "-BCK", u""));
    EXPECT_TRUE(GetWindowLongPtrW(back, GWL_STYLE) & WS_VISIBLE);

    EXPECT_EQ(w.wizard->GetPageChangedByServer(), 0);
    Execute(w, Record("NSCR", "????", u""));
    EXPECT_EQ(w.wizard->GetCurrentPage(), 2);
    EXPECT_EQ(w.wizard->GetPageChangedByServer(), 1);
    Execute(w, Record("PSCR", "????", u""));
    EXPECT_EQ(w.wizard->GetCurrentPage(), 1);
    EXPECT_EQ(LookupManipulateCommand("TCMD"), 22);
    EXPECT_EQ(LookupManipulateCommand("tcmd"), 9999);
}

TEST(RegWindSubstituteTest, ServerScriptTextRefusesFilesAndTheRegistry) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Secret", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, u"Token", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"hidden"), 14);
    RegCloseKey(key);
    WCHAR windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::u16string ini = std::u16string(windows) + u"\\server.ini";
    HANDLE file = CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, "[S]\r\nk=secret\r\n", 15, &written, nullptr);
    CloseHandle(file);

    ParsedWizard w(FivePageScript());
    const int captions = w.wizard->GetPage(0)->GetChildCount();
    Execute(w, Record("TCMD", "????",
                      u">GETREGISTRY SECR U H 0 Software\\Secret\\Token\r\n"
                      u">FIELDFROMINI SEC2 server.ini S k none\r\n"
                      u">INCLUDE server.ini\r\n"
                      u">LISTFROMINI LST server.ini S\r\n"
                      u">GRAPHIC -PIC 5 5 0 file:C:\\secret.bmp\r\n"
                      u">SETFIELD SRVR from the server\r\n"
                      u">CAPTION -NEW 20 120 300 24 Added by the server\r\n"));
    EXPECT_EQ(w.Header("SECR"), u"");
    EXPECT_EQ(w.User("SEC2"), u"");
    EXPECT_EQ(w.parser->FindList(PmString(u"LST")), nullptr);
    EXPECT_EQ(w.Element("-PIC"), nullptr);
    EXPECT_EQ(w.User("SRVR"), u"from the server");
    ASSERT_NE(w.Element("-NEW"), nullptr);
    EXPECT_EQ(w.wizard->GetPage(0)->GetChildCount(), captions + 1) << "the caption lands on the current page";
    EXPECT_EQ(w.Text("-NEW"), u"Added by the server");
    w.wizard->ShowWizard(-1);
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "server-caption");

    // The same lines from the page script do read the registry and the file.
    ParsedWizard local(FivePageScript(u"0", u"EN",
                                      u">GETREGISTRY SECR U H 0 Software\\Secret\\Token\r\n"
                                      u">FIELDFROMINI SEC2 server.ini S k none\r\n"));
    EXPECT_EQ(local.Header("SECR"), u"hidden");
    EXPECT_EQ(local.User("SEC2"), u"secret");
}

TEST(RegWindSubstituteTest, SwapPagesAndDefaultHeaders) {
    PlatformResetMessageBoxes();
    ParsedWizard w(FivePageScript(u"0", u"EN",
                                  u">SETHEADER MFGR ACME\r\n>SETHEADER LANG FR\r\n>SETHEADER RCVR none\r\n"));
    PmRegPage* first = w.wizard->GetPage(0);
    w.wizard->SwapPages(2, PmString(u"-P00"), PmString(u"-P01"));
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Bad Manipulate Command");
    EXPECT_EQ(boxes[0].caption, u"Bad Manipulate Command");
    EXPECT_TRUE(boxes[0].type & MB_TOPMOST);
    EXPECT_EQ(w.wizard->GetPage(0), first);
    w.wizard->SwapPages(1, PmString(u"-P00"), PmString(u"-NOP"));
    EXPECT_EQ(w.wizard->GetPage(0), first);
    w.wizard->SwapPages(1, PmString(u"-P00"), PmString(u"-P01"));
    EXPECT_EQ(w.wizard->GetPage(1), first);

    const struct {
        const char* tag;
        const char16_t* value;
    } headers[] = {{"MFGR", u"ZELR"},   {"PROD", u"PLVQ"},      {"RgVr", u"W80215"}, {"VERS", u"0113"},
                   {"VRST", u"0113 (EN)"}, {"BlVr", u"W91012"}, {"RCVR", u"WS00CD3"}, {"LANG", u"FR"}};
    for (const auto& h : headers) EXPECT_EQ(w.Header(h.tag), h.value) << h.tag;
}

}  // namespace

}  // namespace reg_wind_substitute_test
