/*
 * Checks the operating system test made before an installation, and the language set-up of the
 * installer's data module. Both tests write small text tables into an installer folder and load
 * them through TextResourceLoader, whose current table is shared state: it supplies the message
 * box texts in the first test and decides the language identifier in the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/steps/StartCheck.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace start_check_test {

namespace {

using kqtest::W;

TEST(StartCheckTest, TestsTheListsOfTheInstallType) {
    kqtest::InstallerFolder folder;
    // The three texts are the ones the cases look for: the first is the box caption, the other two
    // are the messages for a failed printer or scanner list.
    kqtest::PutFile(u"D:\\LanguageFiles\\en-us\\kqtxt.dll", "40428\tUnsupported\n40914\tno printers\n40915\tno scanners\n");
    ASSERT_TRUE(TextResourceLoader::Initialize(CZString(u"D:\\LanguageFiles\\en-us\\kqtxt.dll"), true));
    // The lists are built from the name of the system the test runs on, so the cases hold on
    // whichever one that is. The other name has to differ from it, hence the switch to Win2000
    // when the running one is already Other.
    const std::string running(kqtest::N(OperatingSystem::GetOSEnumAsString(OperatingSystem::GetCurrentOS()).c_str()));
    const std::string other = running == "Other" ? "Win2000" : "Other";
    // Type 1 tests the printer list, 2 the scanner list and 3 both, printers first. Type 7 tests
    // the printer list too, and an empty list matches no system.
    const struct {
        int installType;
        std::string printers;
        std::string scanners;
        bool passes;
        const char* box;  // null: none
    } cases[] = {
        {1, running, other, true, nullptr},
        {1, other, running, false, "no printers"},
        {7, "", running, false, "no printers"},
        {2, other, running, true, nullptr},
        {2, running, other, false, "no scanners"},
        {3, running, running, true, nullptr},
        {3, running, other, false, "no scanners"},
        {3, other, other, false, "no printers"},  // the scanner list is not looked at
        {3, "x" + running + "x", running, true, nullptr},  // a part of the text counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.installType) + " [" + c.printers + "] [" + c.scanners + "]");
        // Boxes are recorded across calls, so without this reset a failing case would still be
        // counted in the next one.
        PlatformResetMessageBoxes();
        EXPECT_EQ(CheckAdministratorAndOS(c.installType, CZString(c.printers.c_str()), CZString(c.scanners.c_str())),
                  c.passes);
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), c.box != nullptr ? 1u : 0u);
        if (c.box == nullptr) continue;
        EXPECT_EQ(boxes[0].caption, u"Unsupported");
        EXPECT_EQ(boxes[0].text, W(c.box));
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
}

TEST(StartCheckTest, LanguageTableAndInstalledLanguages) {
    kqtest::InstallerFolder folder;
    InstallerDataModule module{CZString()};
    EXPECT_EQ(module.languageTable.size(), 26u);
    PathVariableTable variables;
    EXPECT_FALSE(module.InitializeLanguage(nullptr));
    // The language folders created below lie under D:, the value given to !CDROOT!, so the entry
    // has to be in the table before InitializeLanguage is called.
    variables.Add(CZString(u"!CDROOT!"), CZString(u"D:"));
    kqtest::PutFile(u"D:\\Windows Utilities\\LanguageFiles\\zh-cht\\kqtxt.dll", "1\tx\n");
    kqtest::PutFile(u"D:\\Windows Utilities\\LanguageFiles\\ja\\kqtxt.dll", "1\tx\n");
    kqtest::PutFile(u"D:\\Windows Utilities\\LanguageFiles\\de\\license.txt", "no table here");
    ASSERT_TRUE(module.InitializeLanguage(&variables));
    EXPECT_EQ(module.installedLanguages.size(), 2u) << "only folders holding kqtxt.dll";
    const CZString current = TextResourceLoader::GetCurrentLanguage();
    // Which language gets chosen is left open; the table and the loader only have to agree on it.
    EXPECT_EQ(variables.GetValue(CZString(u"!LANGISO!")).Compare(current), 0);

    const struct {
        const WCHAR* code;
        const WCHAR* identifier;
    } cases[] = {{u"zh-cht", u"CH"}, {u"ja", u"JP"}, {u"en-us", u"EN"}, {u"pt-br", u"PT"}};
    // The same module answers differently after each Initialize, because the identifier follows
    // the loader's current language. It is not always the code's first letters: ja gives JP.
    for (const auto& c : cases) {
        kqtest::PutFile(u"D:\\L\\" + std::u16string(c.code) + u"\\kqtxt.dll", "1\tx\n");
        ASSERT_TRUE(TextResourceLoader::Initialize(CZString((u"D:\\L\\" + std::u16string(c.code) + u"\\kqtxt.dll").c_str()), true));
        EXPECT_EQ(module.GetLanguageIdentifier().Compare(c.identifier), 0) << kqtest::N(c.code);
    }
}

}  // namespace

}  // namespace start_check_test
