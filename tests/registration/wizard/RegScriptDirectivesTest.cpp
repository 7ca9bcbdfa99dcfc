// The page-script directives that hand the wizard fields, headers, lists
// and settings, and read the registry, INI files and the external field file.
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "registration/probes/AccessibilitySettings.h"
#include "registration/elements/PageBackground.h"
#include "tests/registration/ScriptResources.h"
#include "tests/registration/WizardScripts.h"

namespace reg_script_directives_test {

namespace {

using kqtest::Entries;
using kqtest::ParsedWizard;

// The window and page lines come first so that the tested directives act on an existing wizard
// with one page.
std::u16string Script(const std::u16string& lines) {
    return u">WIND -REG 0 0 300 200 0 Directives\r\n>PAGE -P00 0 0 300 200 1 Page\r\n" + lines;
}

// Writes the bytes as given, with no byte order mark, and replaces an older file of that name. A
// failed ASSERT returns from this helper only; the calling test goes on.
void WriteFileText(const std::u16string& path, const std::string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// The scripts name their INI file without a path, and such a name is looked up in the Windows
// folder, so the file has to be written there.
std::u16string WindowsFolder() {
    WCHAR folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return folder;
}

TEST(RegScriptDirectivesTest, FieldsHeadersAndSettings) {
    // The final SETMAIL has no recipient and ends in a bare line feed. Its argument must stop
    // there; otherwise it would swallow the SETFIELD line that follows.
    ParsedWizard w(Script(u">SETFIELD _CAL _\r\n"
                          u">SETFIELD NAME    Ann Lee   \r\n"
                          u">SETFIELD NEXT\r\nfrom the next line\r\n"
                          u">SETHEADER LANG FR\r\n"
                          u">SETINITIALVALUE CITY Lyon\r\n"
                          u">SETBLANKVALUE FAX_ none\r\n"
                          u">REMINDLINK _<PRNM> Registration\r\n"
                          u">APPCLEANUP SS\r\n"
                          u">SETMAIL N reg@example.invalid\r\n"
                          u">DEFAULTCANCELCMD 811 and the rest\r\n"
                          u">WMIQUERY CPUN \"select * from x\" Name 1 Unknown\r\n"
                          u">DERIVE FULL <NAME> in <CITY>\r\n"
                          u">LIST ORDER\r\nNAME first\r\nCITY\r\n"
                          u">OUTPUTORDER ORDER\r\n"
                          u">LIST SUBS\r\nDear <NAME>\r\n<$APP.unknown>plain\r\n"
                          u">DOLISTSUBS SUBS\r\n"
                          u">SETMAIL N\n>SETFIELD AFTR kept\n"));
    // A lone underscore as the value creates no entry at all. In these tests list 0 holds the
    // fields, 1 the headers, 2 the initial values, 4 the blank values and 6 the derived fields.
    EXPECT_EQ(w.wizard->GetListByNumber(0).Find(FieldTag("_CAL")), nullptr);
    // The spaces around the value are trimmed, while the one inside it stays.
    EXPECT_EQ(w.User("NAME"), u"Ann Lee");
    // With nothing after the tag, the value is taken from the next line.
    EXPECT_EQ(w.User("NEXT"), u"from the next line");
    EXPECT_EQ(w.Header("LANG"), u"FR");
    EXPECT_EQ(w.wizard->GetListByNumber(2).GetValue(FieldTag("CITY")).str(), u"Lyon");
    EXPECT_EQ(w.wizard->GetListByNumber(4).GetValue(FieldTag("FAX_")).str(), u"none");
    EXPECT_EQ(w.wizard->GetReminderLinkName().str(), u"<PRNM> Registration");
    // The letter S counts 1, so SS gives 1 + 1 = 2; combining the letters as bits would give 1.
    EXPECT_EQ(w.wizard->GetCleanupFlags(), 2u) << "the letters are added up";
    EXPECT_FALSE(w.wizard->GetTryMapi());
    EXPECT_EQ(w.wizard->GetMailRecipient().str(), u"reg@example.invalid");
    EXPECT_EQ(w.Header("CPUN"), u"Unknown") << "a query that cannot run leaves its default";
    // DERIVE stores its pattern with the tags still in it, unlike DOLISTSUBS, which replaces them
    // in the list itself.
    EXPECT_EQ(w.wizard->GetListByNumber(6).GetValue(FieldTag("FULL")).str(), u"<NAME> in <CITY>");
    // The entries are joined with a bar. NAME is filled in from its field, and the unknown $APP
    // tag becomes nothing, leaving just "plain".
    EXPECT_EQ(Entries(*w.parser, u"SUBS"), u"Dear Ann Lee|plain");
    EXPECT_EQ(w.User("AFTR"), u"kept") << "a rest of line after a word ends at its line feed";
    // The second SETMAIL has no address and so leaves the earlier recipient in place.
    EXPECT_EQ(w.wizard->GetMailRecipient().str(), u"reg@example.invalid");

    const struct {
        const char16_t* letter;
        int mode;
    } updates[] = {{u"A", 1}, {u"F", 2}, {u"N", 0}, {u"X", 0}};
    // Each script first sets F, which is mode 2. A known letter then overrides it, while the
    // unknown X leaves 2 standing, which is why the expected value for X is not the one in the
    // table.
    for (const auto& u : updates) {
        ParsedWizard r(Script(u">RESUPDATE F\r\n>RESUPDATE " + std::u16string(u.letter) + u"\r\n"));
        EXPECT_EQ(r.wizard->GetUpdateMode(), u.letter[0] == u'X' ? 2 : u.mode) << static_cast<int>(&u - updates);
    }
}

TEST(RegScriptDirectivesTest, GetRegistry) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Vendor", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const DWORD number = 42;
    RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    // Two bytes are just the terminator, so the value exists but its text is empty.
    RegSetValueExW(key, u"Empty", 0, REG_SZ, reinterpret_cast<const BYTE*>(u""), 2);
    RegCloseKey(key);
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Vendor", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // Sizes are in bytes with the terminator included: seven characters plus one, times two, is
    // 16. For "I" further down it is (1 + 1) * 2 = 4.
    RegSetValueExW(key, u"Model", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"Zel 300"), 16);
    RegCloseKey(key);
    // The key path contains the product name, here the "Zel 300" that the script gives to PRNM.
    // The SETFIELD line must therefore come before the directive that reads the product's key.
    const std::u16string product = u"Software\\Pelmartech\\Tamrelon\\ZELR\\PLVQ\\Zel 300\\0113";
    RegCreateKeyExW(HKEY_CURRENT_USER, product.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, u"RegStatus", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"I"), 4);
    RegCloseKey(key);

    // After the tag comes the root: L for the local machine, U for the current user, A for the
    // product's own key. Then H stores the value as a header and U as a field; the digit 1 writes
    // a number in hexadecimal.
    ParsedWizard w(Script(u">SETFIELD PRNM Zel 300\r\n"
                          u">GETREGISTRY CNTH L H 1 Software\\Vendor\\Count\r\n"
                          u">GETREGISTRY CNTD L U 0 Software\\Vendor\\Count\r\n"
                          u">GETREGISTRY MODL U U 0 Software\\Vendor\\Model\r\n"
                          u">GETREGISTRY STAT A H 0 RegStatus\r\n"
                          u">GETREGISTRY MISS L H 0 Software\\Vendor\\Missing\r\n"
                          u">GETREGISTRY EMPT L H 0 Software\\Vendor\\Empty\r\n"
                          u">GETREGISTRY NOHV X H 0 Software\\Vendor\\Count\r\n"));
    // 42 is 0x2A, padded to eight digits; with the digit 0 the same value is read as "42".
    EXPECT_EQ(w.Header("CNTH"), u"0x0000002A");
    EXPECT_EQ(w.User("CNTD"), u"42");
    EXPECT_EQ(w.User("MODL"), u"Zel 300");
    EXPECT_EQ(w.Header("STAT"), u"I") << "A reads the product's key";
    EXPECT_EQ(w.wizard->GetProductKeyPath().str(), product);
    // A value that isn't there, an empty one and an unknown root letter all leave no entry in
    // either list, not even an empty one.
    for (const char* tag : {"MISS", "EMPT", "NOHV"}) {
        EXPECT_EQ(w.wizard->GetListByNumber(1).Find(FieldTag(tag)), nullptr) << tag;
        EXPECT_EQ(w.wizard->GetListByNumber(0).Find(FieldTag(tag)), nullptr) << tag;
    }
}

TEST(RegScriptDirectivesTest, ListsAndFieldsFromIniFiles) {
    // Items are numbered from 0 and reading stops at the first gap: in Models, 0 and 1 are taken,
    // 2 is absent, so 3 is never reached. Other has no key 0 and therefore yields nothing.
    WriteFileText(WindowsFolder() + u"\\models.ini",
                  "[Models]\r\n0=Zel 100\r\n1=Zel 200\r\n3=skipped\r\n[Other]\r\n1=no zero\r\n[Text]\r\nk = v w \r\n");
    // The loaded items take the place of the marker line, whose case doesn't matter. Without a
    // marker they go to the end, and a list that doesn't exist yet is created. The section name
    // may be a tag, so SECT must be set before the line that uses it.
    ParsedWizard w(Script(u">LIST WITH\r\nfirst\r\n<LoadedItems>\r\nlast\r\n"
                          u">LIST NONE\r\nonly\r\n"
                          u">LIST NOZERO\r\nkept\r\n<loadeditems>\r\nafter\r\n"
                          u">SETFIELD SECT Models\r\n"
                          u">LISTFROMINI WITH models.ini <SECT>\r\n"
                          u">LISTFROMINI NONE models.ini Models\r\n"
                          u">LISTFROMINI NOZERO models.ini Other\r\n"
                          u">LISTFROMINI MADE models.ini Models\r\n"
                          u">FIELDFROMINI KVAL models.ini Text k fallback\r\n"
                          u">FIELDFROMINI KDEF models.ini Text nokey fallback\r\n"));
    EXPECT_EQ(Entries(*w.parser, u"WITH"), u"first|Zel 100|Zel 200|last");
    EXPECT_EQ(Entries(*w.parser, u"NONE"), u"only|Zel 100|Zel 200");
    EXPECT_EQ(Entries(*w.parser, u"NOZERO"), u"kept|after") << "no key 0: the list minus its marker";
    EXPECT_EQ(Entries(*w.parser, u"MADE"), u"Zel 100|Zel 200");
    EXPECT_EQ(w.User("KVAL"), u"v w");
    // The fallback is used only when the key isn't found; KVAL above has one too, but gets the
    // file's text, trimmed.
    EXPECT_EQ(w.User("KDEF"), u"fallback");
}

TEST(RegScriptDirectivesTest, ExternalFields) {
    WCHAR temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The lines end in a bare carriage return. The tag is the four characters before the colon, so
    // in "=SRM:1" the equals sign belongs to the tag.
    WriteFileText(std::u16string(temp) + u"ext.txt", "SRNU:12345\rMODL:Zel 300\r=SRM:1\r=ABC:x\r");
    PlatformResetMessageBoxes();
    ParsedWizard w(Script(u">SETHEADER GONE before\r\n"
                          u">GETEXTERNALFIELDS a ext.txt b 0\r\n"));
    EXPECT_EQ(w.Header("SRNU"), u"12345");
    EXPECT_EQ(w.Header("MODL"), u"Zel 300");
    EXPECT_EQ(w.wizard->GetListByNumber(1).Find(FieldTag("GONE")), nullptr) << "the headers are replaced";
    // A value from the file also becomes an initial value, besides being a header.
    EXPECT_EQ(w.wizard->GetListByNumber(2).GetValue(FieldTag("SRNU")).str(), u"12345");
    // Tags that start with an equals sign go to list 5 and are kept out of the headers.
    EXPECT_EQ(w.wizard->GetListByNumber(5).GetValue(FieldTag("=SRM")).str(), u"1");
    EXPECT_EQ(w.wizard->GetListByNumber(1).Find(FieldTag("=SRM")), nullptr);
    EXPECT_EQ(w.wizard->GetExternalStart(), 1);
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());

    // The box takes its text from string 1 of table PARS, so the table has to be defined before
    // the directives that fail.
    ParsedWizard missing(Script(u">STRINGTABLE PARS ENGL\r\n1 The external reg file is gone.\r\n"
                                u">SETHEADER KEPT yes\r\n"
                                u">GETEXTERNALFIELDS a nofile.txt b 0\r\n"
                                u">GETEXTERNALFIELDS a nofile.txt b 0\r\n"));
    // The records were not reset since the first wizard, but they were just shown to be empty, so
    // both boxes belong to this one.
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u) << "one box per directive";
    EXPECT_EQ(boxes[0].text, u"The external reg file is gone.");
    // Only these two bits are compared; other style bits may be set as well.
    EXPECT_EQ(boxes[0].type & (MB_ICONQUESTION | MB_TOPMOST), static_cast<UINT>(MB_ICONQUESTION | MB_TOPMOST));
    // A file that can't be read leaves the existing headers in place, whereas a successful read
    // replaces them.
    EXPECT_EQ(missing.Header("KEPT"), u"yes");
}

TEST(RegScriptDirectivesTest, LookAndAccessibility) {
    {
        // The colour is set before page -P01 is declared and taken back with -1 -1 -1 after it, so
        // none is in force at the end of the script. DEFAULTFLAG reads the hexadecimal number and
        // ignores the rest of its line.
        ParsedWizard w(Script(u">SETPAGECOLOR 10 20 30\r\n>PAGE -P01 0 0 300 200 1 Coloured\r\n"
                              u">SETPAGECOLOR -1 -1 -1\r\n>DEFAULTFLAG 0x40 rest\r\n"));
        EXPECT_FALSE(PageBackgroundInForce().colour.has_value());
        EXPECT_EQ(DefaultControlFlags(), 0x40u);
        w.wizard->ShowWizard(1);
        // The picture is for looking at; nothing is checked on it.
        kqtest::SaveWizardShot(w.wizard->GetHwnd(), "coloured-page");
    }
    {
        ParsedWizard w(Script(u">SETPAGECOLOR 10 20 30\r\n>SETPAGEBACKGROUND BACK 1\r\n"));
        // Asserted first, because reading an empty optional on the next line would be undefined
        // behaviour.
        ASSERT_TRUE(PageBackgroundInForce().colour.has_value());
        EXPECT_EQ(*PageBackgroundInForce().colour, RGB(10, 20, 30));
        // Naming a background bitmap does not drop the colour set before it; both are in force
        // together.
        EXPECT_EQ(PageBackgroundInForce().bitmapName.str(), u"BACK");
        EXPECT_EQ(PageBackgroundInForce().style, 1u);
    }
    AccessibilitySettings& settings = AccessibilitySettings::Get();
    // The settings object is shared by the whole process, so the flags are cleared here to start
    // from a known state, and again at the end so later tests don't inherit them.
    settings.ClearFlags(0xFF);
    // The words are applied from left to right, with spaces after the comma allowed: +all sets
    // 0xFF, then -scaling takes one flag out. In the opposite order scaling would end up set.
    ParsedWizard all(Script(u">ACCESSIBILITY +all, -scaling\r\n"));
    EXPECT_EQ(settings.GetFlags(), 0xFF & ~AccessibilitySettings::kScaleToScreen);
    // This starts from the flags the previous script left on, so -all has real work to do before
    // +contrast sets its single flag.
    ParsedWizard one(Script(u">ACCESSIBILITY -all,+contrast\r\n"));
    EXPECT_EQ(settings.GetFlags(), AccessibilitySettings::kFollowContrast);
    settings.ClearFlags(0xFF);
}

}  // namespace

}  // namespace reg_script_directives_test
