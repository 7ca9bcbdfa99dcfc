// The licence page played by the scripted user: the medium's languages,
// switching them, the licence's encodings and the cancel question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/pages/LicenseDlg.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListBox.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace installer_license_page_test {

namespace {

constexpr DWORD kWait = 5000;
const std::u16string kLanguages = u"D:\\Windows Utilities\\LanguageFiles\\";

// UTF-16 LE with its byte-order mark.
std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::u16string TextOf(HWND window) {
    WCHAR text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

class InstallerLicensePageTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string names = "42439\tGerman\n42441\tEnglish\n42444\tFrench\n";
        kqtest::PutFile(kLanguages + u"en-us\\kqtxt.dll", names + "40494\tLicense Agreement\n40500\tI Agree\n"
                                                                   "40501\tI Disagree\n204\tAbout...\n"
                                                                   "40424\tCancel the installation?\n41326\tCancel\n");
        kqtest::PutFile(kLanguages + u"de\\kqtxt.dll", "42439\tDeutsch\n42441\tEnglisch\n42444\tFranzösisch\n"
                                                       "40494\tLizenzvertrag\n40500\tZustimmen\n40501\tAblehnen\n");
        kqtest::PutFile(kLanguages + u"fr\\kqtxt.dll", "40494\tContrat de licence\n40500\tAccepter\n");
        kqtest::PutFile(kLanguages + u"xx\\kqtxt.dll", "40494\tUnknown\n");
        kqtest::PutFile(kLanguages + u"it\\license.txt", "a folder without texts");
        kqtest::PutFile(kLanguages + u"en-us\\license.txt", Utf16File(u"The English licence."));
        kqtest::PutFile(kLanguages + u"de\\license.txt", Utf16File(u"Die deutsche Lizenz \u00fc."));
        module.pathVariables.Add(CZString(u"!CDROOT!"), CZString(u"D:"));
        ASSERT_TRUE(module.InitializeLanguage(&module.pathVariables));
        ASSERT_TRUE(TextResourceLoader::Initialize(CZString((kLanguages + u"en-us\\kqtxt.dll").c_str()), true));
        PlatformResetMessageBoxes();
    }
    INT_PTR ShowPage(LicenseDlg& page, const std::function<void(HWND)>& play) {
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, nullptr, -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            play(dialog);
        });
        const INT_PTR result = page.Show(GetModuleHandleW(nullptr));
        EXPECT_EQ(user.Finish(), "");
        return result;
    }
    static std::vector<std::u16string> ComboItems(HWND combo) {
        std::vector<std::u16string> items;
        for (LRESULT i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
            WCHAR text[128] = {};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    kqtest::InstallerFolder folder;
    InstallerDataModule module{CZString()};
};

TEST_F(InstallerLicensePageTest, ListsTheMediumsLanguagesAndSwitchesTitleButtonsAndLicence) {
    LicenseDlg page(module.pageResources, module.installedLanguages, module.pathVariables, 0);
    const INT_PTR result = ShowPage(page, [&](HWND dialog) {
        HWND combo = GetDlgItem(dialog, LicenseDlg::kLanguageId);
        // Only folders with texts, by display name; an unknown code unnamed.
        EXPECT_EQ(ComboItems(combo), (std::vector<std::u16string>{u"", u"English", u"French", u"German"}));
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(TextOf(GetDlgItem(dialog, LicenseDlg::kLicenseTextId)), u"The English licence.");
        kqtest::PageScreenshot(dialog, "english");

        const struct {
            int item;
            const char16_t* title;
            const char16_t* agree;
            const char16_t* licence;
        } cases[] = {
            {3, u"Lizenzvertrag", u"Zustimmen", u"Die deutsche Lizenz \u00fc."},
            {2, u"Contrat de licence", u"Accepter", u"The English licence."},  // none of its own
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.item);
            ASSERT_TRUE(PlatformChooseItem(combo, c.item));
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            EXPECT_EQ(TextOf(dialog), c.title);
            EXPECT_EQ(TextOf(GetDlgItem(dialog, LicenseDlg::kAgreeId)), c.agree);
            EXPECT_EQ(TextOf(GetDlgItem(dialog, LicenseDlg::kLicenseTextId)), c.licence);
            EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 4) << "the entries stay";
            if (c.item == 3) kqtest::PageScreenshot(dialog, "german");
        }
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, LicenseDlg::kAgreeId)));
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

TEST_F(InstallerLicensePageTest, TheLicenceFormatChoosesUtf16OrAnsi) {
    const struct {
        int format;
        std::string bytes;
        const char16_t* shown;
    } cases[] = {
        {0, Utf16File(u"Licence \u00e9t\u00e9"), u"Licence \u00e9t\u00e9"},
        {1, "Licence \xE9t\xE9", u"Licence \u00e9t\u00e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        kqtest::PutFile(kLanguages + u"en-us\\license.txt", c.bytes);
        LicenseDlg page(module.pageResources, module.installedLanguages, module.pathVariables, c.format);
        std::u16string shown;
        ShowPage(page, [&](HWND dialog) {
            shown = TextOf(GetDlgItem(dialog, LicenseDlg::kLicenseTextId));
            EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, LicenseDlg::kAgreeId)));
        });
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(InstallerLicensePageTest, DisagreeAndTheCloseBoxAskAndNoKeepsThePage) {
    LicenseDlg page(module.pageResources, module.installedLanguages, module.pathVariables, 0);
    PlatformQueueMessageBoxAnswer(IDNO);
    PlatformQueueMessageBoxAnswer(IDNO);
    PlatformQueueMessageBoxAnswer(IDYES);
    const INT_PTR result = ShowPage(page, [&](HWND dialog) {
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, LicenseDlg::kDisagreeId)));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_TRUE(IsWindowVisible(dialog)) << "No keeps the page";
        SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_TRUE(IsWindowVisible(dialog));
        SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(result, 0);
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) EXPECT_EQ(box.text, u"Cancel the installation?");
}

}  // namespace

}  // namespace installer_license_page_test
