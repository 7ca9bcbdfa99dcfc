// The LAN-fax preferences molecule on dialogs 100 and 101 of
// tests/fixtures/pages/lanfax.txt: choosing the phonebook files, the
// phonebook editor's command line (a recording program of the test's own in
// the editor's place), the directory's information and the path kept for
// the queue.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include "environment/Printer.h"
#include "environment/User.h"
#include "platform/files/WinPath.h"
#include "tests/kqgui/lanfax/LanFaxTestSupport.h"
#include "tests/support/SlapdPeer.h"
#include "uicomponent/lanfax/UILANFaxUserPreferencesMolecule.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/registry/DataCache.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace uilan_fax_user_preferences_molecule_test {

namespace {

using namespace lanfaxtest;
using namespace DataModelIds;

const char16_t kDialog[] = u"LAN Fax Preferences";
constexpr DialogId kPreferences = 100;
constexpr DialogId kWithoutDirectory = 101;

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

std::string LinuxPath(const CZString& windowsPath) {
    std::string path;
    EXPECT_TRUE(PlatformWindowsPathToLinux(windowsPath.c_str(), path));
    return path;
}

PlatformFileDialogAnswer Chosen(const CZString& path) {
    PlatformFileDialogAnswer answer;
    answer.kind = PlatformFileDialogAnswer::Name;
    answer.name = path.c_str();
    return answer;
}

UILANFaxUserPreferencesMolecule* MoleculeOf(LanFaxRig& rig, DialogId id = kPreferences) {
    return rig.MoleculeIn<UILANFaxUserPreferencesMolecule>(id);
}

CZString TextOn(LanFaxRig& rig, HWND popup, int feature) {
    CZString text;
    LanFaxRig::OnUIThread(popup, [&] { text = rig.Text(TopLevel(feature)); });
    return text;
}

// A program standing for the phonebook editor: writes each argument on a
// line of a file beside itself and ends.
std::string InstallRecorder(const CZString& windowsPath) {
    const std::string path = LinuxPath(windowsPath);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string record = path + ".args";
    std::filesystem::remove(record);
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << record << ".part\"\nmv \""
                        << record << ".part\" \"" << record << "\"\n";
    chmod(path.c_str(), 0755);
    return record;
}

std::vector<std::string> Recorded(const std::string& record) {
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) Sleep(10);
    std::vector<std::string> lines;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

CZString EditorPath(LanFaxRig& rig) {
    return PrintDriver().GetDriverFiles(CZString(rig.QueueName().c_str()), PrintDriver::FT_FAX_PHONEBOOK_EDITOR,
                                        CZString());
}

// Raised on the UI thread; returns once handled (file dialogs and message
// boxes answer from the script).
void Raise(LanFaxRig& rig, HWND popup, EventEnum event) {
    LanFaxRig::OnUIThread(popup, [&rig, event] { LanFaxRig::RaiseOn(rig.S(), event); });
}

const CZString kFolder = u"C:\\pb";

// window's place in picture, a capture of page (its caption strip on top).
RECT AreaIn(const kqguitest::Picture& picture, HWND page, HWND window) {
    RECT client{}, area{};
    GetClientRect(page, &client);
    GetClientRect(window, &area);
    MapWindowPoints(window, page, reinterpret_cast<POINT*>(&area), 2);
    const LONG strip = picture.height - client.bottom;
    area.top += strip;
    area.bottom += strip;
    return area;
}

// The rightmost column of dark pixels inside the frame of a box at area of
// picture, from the box's left edge (-1: none).
int InkRight(const kqguitest::Picture& picture, const RECT& area) {
    int right = -1;
    for (int y = area.top + 3; y < area.bottom - 3; ++y)
        for (int x = area.left + 3; x < area.right - 3; ++x)
            if (GetRValue(picture.At(x, y)) < 128 && GetGValue(picture.At(x, y)) < 128)
                right = std::max(right, static_cast<int>(x - area.left));
    return right;
}

// The window among parent's descendants whose text is text (null: none).
HWND ChildShowing(HWND parent, const CZString& text) {
    struct Search {
        const CZString& text;
        HWND found;
    } search{text, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM context) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(context);
            WCHAR shown[260] = {};
            GetWindowTextW(child, shown, 260);
            if (wanted->text != CZString(shown)) return TRUE;
            wanted->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The width of text in the font of window.
int TextWidth(HWND window, const char16_t* text) {
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size.cx;
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace

TEST(UILANFaxUserPreferencesTest, AReadOnlyFileIsRefusedAsThePersonalPhonebookAndTakenAsTheShared) {
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(kFolder));
    const CZString file = u"C:\\pb\\locked.zpb";
    SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(file);
    LanFaxRig::WritePhonebook(file, {{u"Ann Lee", u"555 0101"}});
    ASSERT_TRUE(SetFileAttributesW(file, FILE_ATTRIBUTE_READONLY));
    LanFaxRig rig;
    rig.Run(kPreferences, kDialog, [&](HWND popup) {
        PlatformResetFileDialogs();
        PlatformQueueFileDialogAnswer(Chosen(file));
        Raise(rig, popup, EVENT_DRIVER_UI_LANFAX_SEL_PERSONAL_PHONEBOOK);
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
        EXPECT_EQ(N(CZString(PlatformMessageBoxRecords()[0].text.c_str())),
                  "The phonebook locked.zpb cannot be changed, so it cannot be your personal phonebook. Choose a file "
                  "you can write.");
        EXPECT_EQ(PlatformFileDialogRecords().size(), 2u) << "the file dialog again";
        EXPECT_TRUE(TextOn(rig, popup, kPersonalPhonebookPath).IsEmpty());
        PlatformQueueFileDialogAnswer(Chosen(file));
        Raise(rig, popup, EVENT_DRIVER_UI_LANFAX_SEL_SHARED_PHONEBOOK);
        // Taken at once, while the box may still be painting.
        const kqguitest::Picture shown = kqguitest::CaptureState(popup, "preferences");
        EXPECT_EQ(N(TextOn(rig, popup, kSharedPhonebookPath)), N(file));
        HWND shared = ChildShowing(popup, file);
        ASSERT_NE(shared, nullptr);
        EXPECT_GT(InkRight(shown, AreaIn(shown, popup, shared)), TextWidth(shared, u"C:\\pb\\locked.zp"))
            << "the whole path is drawn";
    });
    SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
}

TEST(UILANFaxUserPreferencesTest, AnOldPersonalPhonebookIsTakenOnlyConverted) {
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(kFolder));
    const CZString old = u"C:\\pb\\old.pb";
    for (bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreed" : "declined");
        DeleteFileW(old);
        DeleteFileW(CZString(u"C:\\pb\\old.zpb"));
        LanFaxRig::WritePhonebook(old, {{u"Ann Lee", u"555 0101"}}, false);
        LanFaxRig rig;
        rig.Run(kPreferences, kDialog, [&](HWND popup) {
            PlatformResetFileDialogs();
            PlatformQueueFileDialogAnswer(Chosen(old));
            rig.Post(popup, [&rig] { LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_SEL_PERSONAL_PHONEBOOK); });
            LanFaxRig::Answer(u"Convert Phonebook", agree ? IDOK : IDCANCEL,
                              [&](HWND question) { kqguitest::CaptureState(question, "conversion"); });
            for (int i = 0; i < 500 && PlatformFileDialogRecords().size() < (agree ? 1u : 2u); ++i) Sleep(10);
            PlatformWaitForIdle(popup, kWait);
            if (agree) {
                EXPECT_EQ(N(TextOn(rig, popup, kPersonalPhonebookPath)), "C:\\pb\\old.zpb");
                EXPECT_EQ(PlatformFileDialogRecords().size(), 1u);
            } else {
                EXPECT_TRUE(TextOn(rig, popup, kPersonalPhonebookPath).IsEmpty());
                EXPECT_EQ(PlatformFileDialogRecords().size(), 2u) << "the file dialog again";
            }
        });
    }
}

TEST(UILANFaxUserPreferencesTest, TheFileDialogStartsInTheDocumentsOrThePhonebooksFolder) {
    const struct {
        const char16_t* path;
        std::u16string folder;
    } rows[] = {
        {u"", User(u"PrinterDriver").GetPersonalFolderPath(5).c_str()},
        {u"C:\\a\\b.zpb", u"C:\\a"},
    };
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CZString(u"C:\\a")));
    for (const auto& row : rows) {
        LanFaxRig rig;
        rig.SetText(TopLevel(kPersonalPhonebookPath), row.path);
        rig.Run(kWithoutDirectory, kDialog, [&](HWND popup) {
            PlatformResetFileDialogs();
            Raise(rig, popup, EVENT_DRIVER_UI_LANFAX_SEL_PERSONAL_PHONEBOOK);
            ASSERT_EQ(PlatformFileDialogRecords().size(), 1u);
            EXPECT_EQ(PlatformFileDialogRecords()[0].folder, row.folder);
            EXPECT_EQ(PlatformFileDialogRecords()[0].title, u"Choose a Phonebook");
            if (*row.path != 0) kqguitest::CaptureState(popup, "without-directory");
        });
    }
}

TEST(UILANFaxUserPreferencesTest, TheEditorIsStartedWithThePhonebookTheTitleAndForTheSharedOneItsSwitch) {
    const struct {
        const char* name;
        bool personal;
        bool queueNamed;
        std::vector<std::string> arguments;
    } rows[] = {
        {"personal", true, true, {"-f", "C:\\pb\\mine.zpb", "-t", "Fax Phonebook"}},
        {"shared", false, true, {"-f", "C:\\pb\\ours.zpb", "-t", "Fax Phonebook", "-^", "shared"}},
        {"no driver: the bare name", true, false, {"-f", "C:\\pb\\mine.zpb", "-t", "Fax Phonebook"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxPrinter printer;
        printer.queueNamed = row.queueNamed;
        LanFaxRig rig(printer);
        WCHAR windows[260] = {};
        GetWindowsDirectoryW(windows, 260);
        const std::string record = InstallRecorder(row.queueNamed ? EditorPath(rig)
                                                                  : CZString(windows) + u"\\kqfpb02.exe");
        rig.SetText(TopLevel(kPersonalPhonebookPath), u"C:\\pb\\mine.zpb");
        rig.SetText(TopLevel(kSharedPhonebookPath), u"C:\\pb\\ours.zpb");
        rig.Run(kPreferences, kDialog, [&](HWND popup) {
            Raise(rig, popup,
                  row.personal ? EVENT_DRIVER_UI_LANFAX_OPEN_PERSONAL_PHONEBOOK : EVENT_DRIVER_UI_LANFAX_OPEN_SHARED_PHONEBOOK);
            EXPECT_EQ(Recorded(record), row.arguments);
            EXPECT_TRUE(PlatformMessageBoxRecords().empty());
        });
    }
}

TEST(UILANFaxUserPreferencesTest, APathHoldingAQuotationMarkStartsNothingAndIsShown) {
    LanFaxRig rig;
    const std::string record = InstallRecorder(EditorPath(rig));
    rig.SetText(TopLevel(kPersonalPhonebookPath), u"C:\\pb\\a\" -^ \"b.zpb");
    rig.Run(kPreferences, kDialog, [&](HWND popup) {
        Raise(rig, popup, EVENT_DRIVER_UI_LANFAX_OPEN_PERSONAL_PHONEBOOK);
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u) << "the failure is shown";
    });
    Sleep(200);
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_THROW(UILANFaxUserPreferencesMolecule::PhonebookEditorCommandLine(u"kqfpb02.exe", u"x\"y", true),
                 ExceptionInvalidArgument);
}

namespace {

void StoreDirectory(LanFaxRig& rig, int port) {
    CZString queuePort;
    Printer(CZString(rig.QueueName().c_str()), false).GetPrinterPort(queuePort);
    User user(u"PrinterDriver");
    const CZString key = ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(CZString(rig.QueueName().c_str()),
                                                                                   queuePort, nullptr);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPPriHostName", false, CZString(u"127.0.0.1"), false);
    user.StoreUserDataLongInRegistry(key, u"ZLDAPPriPort", false, static_cast<LONG>(port), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPDirRoot", false, CZString(u"o=zelor"), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPAttribName", false, CZString(u"cn"), false);
}

}  // namespace

TEST(UILANFaxUserPreferencesTest, TheDirectorysInformationOpensOnlyWhileItIsReachable) {
    kqtest::SlapdPeer slapd(kqtest::MachineRoot() + "/slapd-preferences", "o=zelor",
                            "dn: o=zelor\nobjectClass: organization\no: zelor\n\n");
    if (!slapd.Running()) {
        if (InCi()) FAIL() << "slapd (Debian slapd) is needed in CI";
        GTEST_SKIP() << "slapd could not start";
    }
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "reachable" : "not reachable");
        LanFaxRig rig;
        StoreDirectory(rig, running ? slapd.Port() : kqtest::SlapdPeer::ClosedPort());
        rig.Run(kPreferences, kDialog, [&](HWND popup) {
            // The check's answer comes as a posted message.
            bool reachable = false;
            for (int i = 0; running && i < 1000 && !reachable; ++i) {
                LanFaxRig::OnUIThread(popup, [&] { reachable = MoleculeOf(rig)->isDirectoryReachable(); });
                if (!reachable) Sleep(10);
            }
            EXPECT_EQ(reachable, running);
            rig.Post(popup, [&rig] { LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_LDAP_INFO_OPEN); });
            if (running) {
                LanFaxRig::Answer(u"Directory Information", IDOK,
                                  [](HWND information) { kqguitest::CaptureState(information, "directory"); });
                EXPECT_TRUE(PlatformMessageBoxRecords().empty());
            } else {
                PlatformWaitForIdle(popup, kWait);
                ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
                EXPECT_EQ(N(CZString(PlatformMessageBoxRecords()[0].text.c_str())), N(LoadText(34600)));
            }
        });
    }
}

TEST(UILANFaxUserPreferencesTest, ConfirmingKeepsThePersonalPathForTheRecipientsPagesNextShow) {
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(kFolder));
    const CZString mine = u"C:\\pb\\kept.zpb";
    DeleteFileW(mine);
    LanFaxRig::WritePhonebook(mine, {{u"Ann Lee", u"555 0101"}});
    std::shared_ptr<kqguitest::TestMachine> machine;
    {
        LanFaxRig rig;
        machine = rig.machine;
        rig.Run(kPreferences, kDialog, [&](HWND popup) {
            LanFaxRig::OnUIThread(popup, [&] {
                rig.SetText(TopLevel(kPersonalPhonebookPath), mine.c_str());
                LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_PREFERENCES_OK);
            });
        });
    }
    LanFaxRig next({}, machine);
    next.Run(kPagePopup, u"Recipients", [&](HWND page) {
        CZString path;
        LanFaxRig::OnUIThread(page, [&] { path = next.Text(TopLevel(kPersonalPhonebookPath)); });
        EXPECT_EQ(N(path), N(mine));
    });
}

}  // namespace uilan_fax_user_preferences_molecule_test
