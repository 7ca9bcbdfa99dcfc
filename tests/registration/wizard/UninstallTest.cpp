// The uninstall: the update folder only inside the updates tree, the
// "[rename]" section of WININIT.INI, the product key and its empty parents,
// and the data file when no other product is in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"
#include "registration/probes/OsVersion.h"
#include "registration/script/PmStrStream.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/record/RegFile.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/Uninstall.h"
#include "tests/registration/WizardScripts.h"
#include "tests/support/TestSupport.h"

namespace uninstall_test {

namespace {

bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::u16string UpdatesTree() { return GetAppDataFolder(PmString(u"Pelmartech\\Tamrelon\\Updates")).str(); }

TEST(UninstallTest, OnlyAFolderInsideTheUpdatesTreeIsDeleted) {
    const std::u16string tree = UpdatesTree();
    // Cutting at the last "\Tamrelon" leaves the path that ends in Pelmartech, the highest folder
    // the accepted delete at the end may remove.
    const std::u16string pelmartech = tree.substr(0, tree.rfind(u"\\Tamrelon"));
    const std::u16string documents = u"C:\\Users\\someone\\Documents";
    kqtest::PutFile(documents + u"\\letter.txt", "mine");
    // This folder carries the same two names, Pelmartech and Tamrelon, but lies under a user's
    // folder. A check that only looked for the names in the path would let it through.
    const std::u16string outside = u"C:\\Users\\someone\\Pelmartech\\Tamrelon\\keep";
    kqtest::PutFile(outside + u"\\pagesEN.dat", "x");
    const std::u16string linked = tree + u"\\PRNT\\link";
    // The file makes the PRNT folder exist, which the symbolic link needs as its parent.
    kqtest::PutFile(tree + u"\\PRNT\\placeholder", "");
    std::filesystem::create_directory_symlink(kqtest::LinuxPath(documents), kqtest::LinuxPath(tree + u"\\PRNT") + "/link");
    struct Case {
        std::u16string folder;
        const char* why;
    };
    // Each path must be refused for a different reason. The four dot-dots in the second take off
    // Updates, Tamrelon, Pelmartech and one level more before going down to the documents. The
    // third holds both names as text, yet its two dot-dots resolve it to
    // C:\Users\someone\Documents.
    const Case refused[] = {
        {u"", "no update in this run"},
        {tree + u"\\..\\..\\..\\..\\Users\\someone\\Documents", "dot-dot out of the tree"},
        {u"C:\\Users\\someone\\Pelmartech\\Tamrelon\\..\\..\\Documents", "the path merely holds the names"},
        {outside, "outside the updates tree"},
        {linked, "through a symbolic link"},
        {tree, "the tree itself"},
    };
    for (const Case& c : refused) {
        // DeleteUpdateFolder takes no argument. It reads the folder through this shared reference,
        // so each round sets it first.
        CurrentUpdateFolder() = PmString(c.folder);
        DeleteUpdateFolder();
        // All three places are checked after every case, because a wrongly followed path could
        // delete something other than the folder the case names.
        EXPECT_TRUE(Exists(documents + u"\\letter.txt")) << c.why;
        EXPECT_TRUE(Exists(outside + u"\\pagesEN.dat")) << c.why;
        EXPECT_TRUE(Exists(tree)) << c.why;
    }
    // This removes the link itself and leaves its target alone. With the placeholder gone too,
    // PRNT is empty, so nothing but the update lies below Pelmartech in the accepted case.
    std::filesystem::remove(kqtest::LinuxPath(tree + u"\\PRNT") + "/link");
    DeleteFileW((tree + u"\\PRNT\\placeholder").c_str());

    const std::u16string update = tree + u"\\PRNT\\1.0-0A3";
    kqtest::PutFile(update + u"\\pagesEN.dat", "script");
    kqtest::PutFile(update + u"\\pagesDE.dat", "script");
    // The trailing "\." still names the update folder, so a harmless dot part must not lead to a
    // refusal.
    CurrentUpdateFolder() = PmString(update + u"\\.");
    DeleteUpdateFolder();
    EXPECT_FALSE(Exists(update));
    EXPECT_FALSE(Exists(pelmartech)) << "removed up to Pelmartech";
    EXPECT_TRUE(Exists(pelmartech.substr(0, pelmartech.rfind(u'\\')))) << "and not above it";
    // The shared value outlives this test, so it is emptied for the tests that follow.
    CurrentUpdateFolder() = PmString();
}

TEST(UninstallTest, TheRenameSectionGetsADeleteLine) {
    struct Case {
        const char* before;  // null: no file
        const char* after;
    };
    // The new line goes to the end of the "[rename]" section, not the end of the file: in the
    // fourth case it lands before "[later]". The key NUL may repeat, so an older NUL line is kept,
    // even one for the same program as in the last case.
    const Case cases[] = {
        {nullptr, "[rename]\r\nNUL=C:\\APP.EXE\r\n"},
        {"[boot]\r\nx=1\r\n", "[boot]\r\nx=1\r\n[rename]\r\nNUL=C:\\APP.EXE\r\n"},
        {"[rename]\r\nNUL=C:\\OLD.EXE\r\n", "[rename]\r\nNUL=C:\\OLD.EXE\r\nNUL=C:\\APP.EXE\r\n"},
        {"[rename]\r\nNUL=C:\\OLD.EXE\r\n[later]\r\ny=2\r\n",
         "[rename]\r\nNUL=C:\\OLD.EXE\r\nNUL=C:\\APP.EXE\r\n[later]\r\ny=2\r\n"},
        {"[rename]\r\nNUL=C:\\APP.EXE\r\n", "[rename]\r\nNUL=C:\\APP.EXE\r\nNUL=C:\\APP.EXE\r\n"},
    };
    const std::u16string ini = u"C:\\wininit\\WININIT.INI";
    for (const Case& c : cases) {
        DeleteFileW(ini.c_str());
        // The case without a file writes nothing first, so the folder has to be made here. From
        // the second round on it already exists and the call's failure does not matter.
        CreateDirectoryW(u"C:\\wininit", nullptr);
        if (c.before != nullptr) kqtest::PutFile(ini, c.before);
        EXPECT_TRUE(AddWininitDelete(PmString(ini), PmString(u"C:\\APP.EXE")));
        EXPECT_EQ(kqtest::GetFile(ini), c.after) << (c.before ? c.before : "no file");
    }
}

TEST(UninstallTest, TheSelfDeleteWaitsForTheRestart) {
    WCHAR own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    // An earlier record would satisfy the search below without this call having written anything.
    // Removing a file that is not there is no error.
    std::filesystem::remove(kqtest::MachineRoot() + "/pending-file-renames");
    ScheduleSelfDelete();
    std::ifstream renames(kqtest::MachineRoot() + "/pending-file-renames");
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string pending((std::istreambuf_iterator<char>(renames)), std::istreambuf_iterator<char>());
    // The tab ends the file name in the record, so a longer path that merely starts the same does
    // not match.
    EXPECT_NE(pending.find(kqtest::N(own) + "\t"), std::string::npos) << pending;

    // From here the test runs as Windows 98, which has no pending renames in the registry and
    // takes its restart deletes from WININIT.INI.
    PlatformSetWindowsVersion(4, 10, 2222, 0, nullptr, PROCESSOR_ARCHITECTURE_INTEL);
    PlatformSetWindowsPlatform(VER_PLATFORM_WIN32_WINDOWS, FALSE);
    // The version read earlier must be dropped before it is loaded again, or the new settings
    // would go unnoticed.
    ForgetOsVersion();
    LoadOsVersion();
    WCHAR windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::u16string ini = std::u16string(windows) + u"\\WININIT.INI";
    DeleteFileW(ini.c_str());
    ScheduleSelfDelete();
    EXPECT_EQ(kqtest::GetFile(ini), "[rename]\r\nNUL=" + kqtest::N(own) + "\r\n");
    DeleteFileW(ini.c_str());
    // The platform goes back first and the remembered version is dropped after it, so that the
    // next reader finds the normal system.
    PlatformResetWindowsVersion();
    ForgetOsVersion();
}

// Builds a wizard from a small page script, with the cleanup letters and the product name as its
// variables. Maker and product code are fixed, so two wizards with different names get registry
// keys below a common parent. The constructor opens the product key, which therefore exists before
// Uninstall is called.
struct UninstallWizard {
    explicit UninstallWizard(const std::u16string& cleanup, const char16_t* name = u"Quenta") {
        const std::u16string text = u">WIND -REG 0 0 300 200 0 Uninstall\r\n>SETHEADER MFGR ZELR\r\n>SETHEADER PROD "
                                    u"PRNT\r\n>SETHEADER PRNM " + std::u16string(name) + u"\r\n>APPCLEANUP " + cleanup +
                                    u"\r\n>PAGE -P00 0 0 300 200 1 One\r\n>END\r\n";
        stream = std::make_unique<PmStrStream>(text);
        parser = std::make_unique<RegScript>(stream.get(), PmString(), LangCode("EN"));
        parser->ParseScript();
        wizard = parser->GetRegWind();
        wizard->OpenProductRegistryKey();
    }
    ~UninstallWizard() {
        // ReleaseWizard hands the window over, so it is deleted here while parser and stream are
        // still alive. The string tables are shared by the whole program and have to be emptied
        // for the next wizard.
        delete parser->ReleaseWizard();
        ClearStringTables();
    }
    // The parser holds a plain pointer to the stream. Members are destroyed in reverse order, so
    // the stream must stay declared before it.
    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    RegWind* wizard = nullptr;
};

// Opens the key for reading and never creates it. Any failure to open counts as absent.
bool KeyExists(const std::u16string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

TEST(UninstallTest, TheProductKeyGoesAndTheMakersOtherProductsStay) {
    std::u16string otherPath;
    {
        // This wizard is gone at the end of the block, but its key stays behind as the neighbour
        // that must survive.
        UninstallWizard other(u"_", u"Other");
        otherPath = other.wizard->GetProductKeyPath().str();
    }
    UninstallWizard w(u"S");
    const std::u16string path = w.wizard->GetProductKeyPath().str();
    ASSERT_TRUE(KeyExists(path)) << kqtest::N(path.c_str());
    ASSERT_TRUE(KeyExists(otherPath)) << kqtest::N(otherPath.c_str());
    // ...\<maker>\<product>\<name>\<version>: the names differ.
    const std::u16string named = path.substr(0, path.rfind(u'\\'));
    const std::u16string shared = named.substr(0, named.rfind(u'\\'));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // both keys lie below the same parent.
    ASSERT_EQ(otherPath.rfind(shared + u"\\", 0), 0u);
    w.wizard->Uninstall();
    EXPECT_FALSE(KeyExists(path));
    EXPECT_FALSE(KeyExists(named)) << "an empty parent goes";
    EXPECT_TRUE(KeyExists(otherPath)) << "the walk stops at the key that still has a subkey";
    const std::u16string otherNamed = otherPath.substr(0, otherPath.rfind(u'\\'));
    // With the last neighbour removed, nothing holds the walk back any more, and it has to climb
    // as far as the maker's key.
    DeleteKeyAndEmptyParents(HKEY_CURRENT_USER, PmString(otherNamed));
    EXPECT_FALSE(KeyExists(u"Software\\Pelmartech")) << "emptied up to the top";

    UninstallWizard letters(u"SS");
    EXPECT_EQ(letters.wizard->GetCleanupFlags(), 2u);
}

TEST(UninstallTest, FlagPDeletesTheDataFileOnlyWithoutAnotherProduct) {
    for (bool another : {true, false}) {
        SCOPED_TRACE(another ? "another product" : "only this one");
        UninstallWizard w(u"P");
        FieldTag maker, product;
        maker.AssignWide(w.wizard->GetListByNumber(1).GetValue(FieldTag("MFGR")).c_str());
        product.AssignWide(w.wizard->GetListByNumber(1).GetValue(FieldTag("PROD")).c_str());
        std::u16string path;
        {
            RegFile file(PmString(u"Tamrel.dat"));
            // The results are ignored: the calls are there to put a product's list into the file
            // before it is saved.
            file.FindProductList(maker, product);
            if (another) file.FindProductList(maker, FieldTag("OTHR"));
            file.Save();
            path = file.GetFilePath().str();
        }
        // Without this check the round with only one product would also pass if the file had never
        // been written.
        ASSERT_TRUE(Exists(path));
        w.wizard->Uninstall();
        EXPECT_EQ(Exists(path), another);
        // The first round leaves its file in place, and the second must not find the other product
        // in it.
        DeleteFileW(path.c_str());
    }
}

}  // namespace

}  // namespace uninstall_test
