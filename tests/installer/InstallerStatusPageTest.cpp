// The installation report by outcome and install type, in and out of a
// template of the HTML package (made by gcab), each page read back by
// xmllint; and the Internet shortcut files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "environment/ProductData.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/steps/InternetShortcuts.h"
#include "installer/installer2/steps/StatusPage.h"
#include "platform/windows/WinOleEmbedding.h"
#include "uicomponent/controls/WebControl.h"
#include "utilities/compression/CCabFileMpt.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"

namespace installer_status_page_test {

namespace {

using kqtest::LinuxPath;

const char kReportTexts[] =
    "41433\tInstallation Report\n41416\tThe installation is complete.\n41417\tYour %s printer is ready.\n"
    "41461\tYour %s scanner is ready.\n41462\tYour %s printer and scanner are ready.\n"
    "41418\tYour VLD printer is ready.\n41419\tYour printer is ready.\n41420\tParts of %s failed.\n"
    "41421\tParts of VLD failed.\n41422\tThe %s installation failed.\n41423\tThe VLD installation failed.\n"
    "41424\tThe installation failed.\n41425\tPrinter:\n41426\tDriver:\n41427\tInstalled:\n41428\tNot installed:\n"
    "41429\tErrors:\n42001\tLobby Web Page\n42002\tZelor\n41430\tCheck the printer.\n41431\tMore help:\n40437\tSupport\n42318\tSoftware: %s\n";

const std::u16string kReport = u"C:\\Temp\\Zelor\\Installer2\\HTML\\status.htm";

ElementToInstall Element(const char16_t* queue, const char16_t* driver, int kind, int type, int result) {
    ElementToInstall element;
    element.queueName = queue;
    element.driver.name = driver;
    element.driver.kind = kind;
    element.driver.driverType = type;
    element.result = result;
    element.modelInfo.modelName = u"Zelor Lobby 5";
    if (result == 2) {
        element.resultText = u"The print driver could not be installed.";
        element.errorText = u"Access is denied.\r\n";
    }
    return element;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class InstallerStatusPageTest : public testing::Test {
protected:
    void SetUp() override {
        module = folder.Load();
        kqtest::UseInstallerTexts(kReportTexts);
        variables.Add(CZString(u"!INSTALLERDIR!"), CZString(kqtest::kInstallerFolder.c_str()));
    }
    // Writes the report; its text without the final NUL, which it must end
    // in, and xmllint's complaints about it.
    std::string Write(int outcome, std::string* complaints = nullptr) {
        EXPECT_TRUE(WriteStatusPage(outcome, CZString(kReport.c_str()), variables, module->installType, *module));
        std::string page = Read(LinuxPath(kReport));
        EXPECT_FALSE(page.empty());
        if (page.empty()) return page;
        EXPECT_EQ(page.back(), '\0');
        page.pop_back();
        EXPECT_EQ(page.find('\0'), std::string::npos);
        const std::string plain = kqtest::MachineRoot() + "/plain.htm";
        std::ofstream(plain, std::ios::binary) << page;
        std::string said;
        EXPECT_EQ(kqtest::RunCommand("xmllint --html --noout '" + plain + "' 2>&1", &said), 0);
        if (complaints != nullptr) *complaints = said;
        else EXPECT_EQ(said, "") << page;
        return page;
    }
    void Elements(const std::vector<ElementToInstall>& elements) {
        module->elementsToInstall.Clear();
        for (const ElementToInstall& element : elements) module->elementsToInstall.Append(element);
    }

    kqtest::InstallerFolder folder;
    std::unique_ptr<InstallerDataModule> module;
    PathVariableTable variables;
};

TEST_F(InstallerStatusPageTest, TheReportByOutcomeAndInstallType) {
    KQ_REQUIRE_TOOL("xmllint");
    const ElementToInstall ps = Element(u"Lobby PS", u"Lobby 5 PS", 0, 0, 1);
    const ElementToInstall pcl = Element(u"Lobby", u"Lobby 5 PCL5", 0, 1, 2);
    const ElementToInstall zsv = Element(u"", u"Sorvane", 2, 7, 2);
    ElementToInstall failedSoftware = Element(u"", u"Helper", 2, 42, 2);
    failedSoftware.errorText = u"The operation completed successfully.";
    const ElementToInstall untried = Element(u"Never", u"Never PS", 0, 0, 0);
    struct Case {
        const char* name;
        int outcome;
        int installType;
        std::vector<ElementToInstall> elements;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"all installed", 1, 1, {ps, untried},
         {"<td width=\"48\" valign=\"top\"><img src=\"Mimic_Inst_Generic_Zelor.gif\" width=\"48\" height=\"48\" /></td>",
          "<td width=\"292\" valign=\"top\"><p class=\"style2\">The installation is complete.<br />\r\n\t\t\t"
          "Your Zelor Lobby 5 printer is ready.</p>",
          "\t\t\t<p class=\"style2\">Installed:\r\n\t\t\t\t<br /><em>- Printer: Lobby PS</em>\r\n"
          "\t\t\t\t<br /><em>- Driver: Lobby 5 PS</em>\r\n\t\t\t</p>\r\n"},
         {"Not installed:", "Errors:", "Check the printer.", "Never"}},
        {"scanner", 1, 2, {ps}, {"Your Zelor Lobby 5 scanner is ready."}, {}},
        {"printer and scanner", 1, 6, {ps}, {"Your Zelor Lobby 5 printer and scanner are ready."}, {}},
        {"VLD", 1, 7, {ps}, {"Your VLD printer is ready."}, {}},
        {"illustration first", 1, 8, {ps},
         {"<td align=\"center\"><img src=\"Illustration_WRD.gif\" width=\"200\" height=\"100\" /></td>\r\n\t</tr>\r\n"
          "\t<tr>\r\n\t\t<td><p class=\"style2\">The installation is complete.<br />\r\n\t\t\tYour printer is ready.</p>"},
         {"Mimic_Inst_Generic_Zelor.gif"}},
        {"some failed", 2, 1, {ps, pcl, zsv, failedSoftware},
         {"Parts of Zelor Lobby 5 failed.", "Installed:", "<em>- Driver: Lobby 5 PCL5</em>",
          "\t\t\t<p class=\"style2\">Not installed:\r\n\t\t\t\t<br /><em>- Printer: Lobby</em>",
          "<em>- Software: Sorvane</em>", "<em>- Software: Helper</em>",
          "<em>- [PCL5] The print driver could not be installed. Access is denied.</em>",
          "<em>- [ZSV] The print driver could not be installed. Access is denied.</em>",
          "<em>- The print driver could not be installed.</em>", "<p class=\"style9\">Check the printer.</p>"},
         {"More help:"}},
        {"some failed, VLD", 2, 7, {ps, pcl}, {"Parts of VLD failed."}, {}},
        {"none installed", 3, 1, {pcl}, {"The Zelor Lobby 5 installation failed.", "Not installed:", "Errors:"},
         {"Installed:"}},
        {"none installed, VLD", 3, 7, {pcl}, {"The VLD installation failed."}, {}},
        {"none installed, illustration", 3, 8, {pcl},
         {"Illustration_WRD.gif", "<td><p class=\"style2\">The installation failed.</p>"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module->installType = c.installType;
        Elements(c.elements);
        const std::string page = Write(c.outcome);
        for (const std::string& text : c.present) EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
        for (const std::string& text : c.absent) EXPECT_EQ(page.find(text), std::string::npos) << text;
        EXPECT_EQ(page.find("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
                            "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<!-- START OF HEADER -->\r\n<head>\r\n"),
                  0u);
        EXPECT_NE(page.find("<title>Installation Report</title>\r\n<style type=\"text/css\">\r\n<!--\r\n"),
                  std::string::npos);
        EXPECT_NE(page.find("</table>\r\n</body>\r\n<!-- END OF BODY -->\r\n\r\n<!-- START OF FOOTER -->\r\n"
                            "<!-- END OF FOOTER -->\r\n\r\n</html>\r\n"),
                  std::string::npos);
    }
    // Nothing attempted, or no elements: no report.
    EXPECT_FALSE(WriteStatusPage(0, CZString(kReport.c_str()), variables, module->installType, *module));
    Elements({});
    EXPECT_FALSE(WriteStatusPage(1, CZString(kReport.c_str()), variables, module->installType, *module));
}

TEST_F(InstallerStatusPageTest, EveryInsertedTextIsEscapedBeforeTheVariablesAreExpanded) {
    KQ_REQUIRE_TOOL("xmllint");
    variables.Add(CZString(u"!SUPPORT!"), CZString(u"http://support.example.test/"));
    ElementToInstall hostile = Element(u"</em><script>alert(1)</script> \"Lobby\" & Co", u"Lobby <PS>", 0, 0, 2);
    hostile.errorText = u"bad <b>things</b> & \"more\"";
    hostile.modelInfo.modelName = u"Lobby <5>";
    hostile.modelInfo.failedUrl = u"!SUPPORT!?a=1&b=\"2\"><script>";
    module->installType = 1;
    Elements({hostile});
    const std::string page = Write(3);
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_NE(page.find("<em>- Printer: &lt;/em&gt;&lt;script&gt;alert(1)&lt;/script&gt; &quot;Lobby&quot; &amp; Co</em>"),
              std::string::npos);
    EXPECT_NE(page.find("<em>- Driver: Lobby &lt;PS&gt;</em>"), std::string::npos);
    EXPECT_NE(page.find("bad &lt;b&gt;things&lt;/b&gt; &amp; &quot;more&quot;"), std::string::npos);
    EXPECT_NE(page.find("The Lobby &lt;5&gt; installation failed."), std::string::npos);
    EXPECT_NE(page.find("\t\t\t\t<a href=\"http://support.example.test/?a=1&amp;b=&quot;2&quot;&gt;&lt;script&gt;\" "
                        "TARGET=\"_blank\">Support</a>\r\n"),
              std::string::npos)
        << "the URL escaped, its variable expanded after";
}

// Texts from the printer and the error texts are data: a variable's name in
// them stays as written, while the installer's own texts and template are
// expanded.
TEST_F(InstallerStatusPageTest, VariablesInValuesFromThePrinterAreNotExpanded) {
    KQ_REQUIRE_TOOL("xmllint");
    ElementToInstall installed = Element(u"!INSTALLERDIR! lobby PS", u"Lobby 5 PS", 0, 0, 1);
    installed.modelInfo.modelName = u"Lobby !INSTALLERDIR!";
    ElementToInstall failed = Element(u"hall!INSTALLERDIR! PS", u"Lobby 5 PS", 0, 0, 2);
    failed.resultText = u"The driver in !INSTALLERDIR! could not be installed.";  // the installer's own text
    failed.errorText = u"The file !INSTALLERDIR!\\lobby.inf was not found.";
    module->installType = 1;
    Elements({installed, failed});
    const std::string page = Write(2);
    const std::string folder = kqtest::N(kqtest::kInstallerFolder.c_str());
    EXPECT_NE(page.find("<em>- Printer: !INSTALLERDIR! lobby PS</em>"), std::string::npos) << page;
    EXPECT_NE(page.find("<em>- Printer: hall!INSTALLERDIR! PS</em>"), std::string::npos);
    EXPECT_NE(page.find("Parts of Lobby !INSTALLERDIR! failed."), std::string::npos);
    EXPECT_NE(page.find("[PS] The driver in " + folder + " could not be installed. The file !INSTALLERDIR!\\lobby.inf "
                        "was not found."),
              std::string::npos);
}

TEST_F(InstallerStatusPageTest, ATemplateOfTheHtmlPackageTakesThePiecesOnlyWithAllItsMarkers) {
    KQ_REQUIRE_TOOL("xmllint");
    KQ_REQUIRE_TOOL("gcab");
    module->installType = 1;
    Elements({Element(u"Lobby PS", u"Lobby 5 PS", 0, 0, 1)});
    std::string markers;
    for (const WCHAR* marker : kStatusPageMarkers) markers += kqtest::N(marker) + "\r\n";
    const std::string body = "<!--INSERT_ZELOR_BODY_DATA-->";
    struct Case {
        const char* name;
        std::string content;  // none: a package without the template
        bool used;
    };
    std::string lacking = markers;
    lacking.erase(lacking.find("<!--INSERT_ZELOR_FOOTER_DATA-->"), 31);
    const Case cases[] = {
        {"every marker, the body twice", "<!-- OUR TEMPLATE -->\r\n" + markers + "<!-- AGAIN -->" + body + "\r\n", true},
        {"one marker lacking", "<!-- OUR TEMPLATE -->\r\n" + lacking, false},
        {"no template", "", false},
    };
    const std::string html = LinuxPath(u"C:\\Temp\\Zelor\\Installer2\\HTML");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The package as RunInstallWizard unpacks it into the report's folder.
        const std::string packing = kqtest::MachineRoot() + "/packing";
        std::filesystem::remove_all(packing);
        std::filesystem::remove_all(html);
        std::filesystem::create_directories(packing);
        std::filesystem::create_directories(html);
        std::ofstream(packing + "/Illustration_WRD.gif", std::ios::binary) << "GIF89a";
        std::string files = "Illustration_WRD.gif";
        if (!c.content.empty()) {
            std::ofstream(packing + "/status.htm", std::ios::binary) << c.content;
            files += " status.htm";
        }
        ASSERT_EQ(kqtest::RunCommand("cd '" + packing + "' && gcab -c -z htmlfiles.cab " + files), 0);
        CCabFileMpt cabinet;
        DWORD code = 0;
        ASSERT_TRUE(cabinet.ExtractCabFile(CZString(kqtest::W((packing + "/htmlfiles.cab").c_str()).c_str()),
                                           CZString(u"C:\\Temp\\Zelor\\Installer2\\HTML"), code,
                                           CAB_OverwriteIfDifferentTime));
        const std::string page = Write(1);
        EXPECT_EQ(page.find("<!-- OUR TEMPLATE -->") != std::string::npos, c.used) << page;
        EXPECT_EQ(page.find("INSERT_ZELOR"), std::string::npos);
        if (c.used) {
            const size_t first = page.find("Installed:");
            ASSERT_NE(first, std::string::npos);
            EXPECT_NE(page.find("<!-- AGAIN --><table", first), std::string::npos) << "a marker twice, both replaced";
        }
    }
}

TEST_F(InstallerStatusPageTest, ThePrinterIconOfTheModelsFamilyFolder) {
    KQ_REQUIRE_TOOL("xmllint");
    ProductData::ResetMappingsForTesting();
    kqtest::PutFile(u"C:\\maps\\models.map",
                    "Model:Zelor Lobby 5, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:LOB5\r\nPRINTERLANG:pscript\r\n");
    ProductData reader;
    reader.Initialize(INVALID_HANDLE_VALUE, CZString(), ProductData::ModelTypeNone, CZString());
    reader.ParseMapFile(u"C:\\maps\\models.map");
    ProductData family;
    ASSERT_TRUE(family.Initialize(INVALID_HANDLE_VALUE, CZString(u"1.3.6.1.4.1.32473.1.5"),
                                  ProductData::ModelTypeSysObjectIdOnly, CZString()));
    CZString folderPath;
    ASSERT_TRUE(family.GetPath(ProductData::InfoFamPath, folderPath));
    ElementToInstall element = Element(u"Lobby PS", u"Lobby 5 PS", 0, 0, 1);
    element.modelKey = u"1.3.6.1.4.1.32473.1.5";
    module->installType = 1;
    Elements({element});
    EXPECT_NE(Write(1).find("Mimic_Inst_Generic_Zelor.gif"), std::string::npos) << "no icon in the folder";
    // The family folder is below the product data's root, here the current drive's.
    kqtest::PutFile((u"C:" + std::u16string(folderPath.c_str()) + u"\\PrinterIcon.png").c_str(), "png");
    const std::string expected = "<img src=\"" + kqtest::N(folderPath.c_str()) + "\\PrinterIcon.png\"";
    const std::string page = Write(1);
    EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    ProductData::ResetMappingsForTesting();
}

TEST_F(InstallerStatusPageTest, ShortcutFilesByTypeAndFolder) {
    module->pathVariables.Set(CZString(u"!STARTMENUPROGRAMSDIR!"), CZString(u"C:\\Start\\Programs"));
    module->pathVariables.Set(CZString(u"!FAVORITESDIR!"), CZString(u"C:\\Favorites"));
    module->pathVariables.Set(CZString(u"!IPADDRESSORDNS!"), CZString(u"10.0.0.8"));
    module->shortcuts.clear();
    for (const auto& [type, name] : std::vector<std::pair<int, const char16_t*>>{{0, u"42001"}, {1, u"42001"}, {2, u"42001"}}) {
        ShortcutDefinition shortcut;
        shortcut.type = type;
        shortcut.name = name;
        shortcut.path = u"42002";
        shortcut.url = type == 0 ? u"http://!IPADDRESSORDNS!/" : type == 1 ? u"http://one.example.test/\u00e9" : u"http://two.example.test/";
        shortcut.usesIp = type == 0;
        module->shortcuts.push_back(shortcut);
    }
    CreateInternetShortcuts(*module, module->pathVariables);
    // Type 0 to both, then 1 overwrites the Start menu's, 2 the favourite.
    EXPECT_EQ(Read(LinuxPath(u"C:\\Start\\Programs\\Zelor\\Lobby Web Page.url")),
              std::string("[InternetShortcut]\n\nURL=http://one.example.test/\xc3\xa9") + std::string(1, '\0'));
    EXPECT_EQ(Read(LinuxPath(u"C:\\Favorites\\Zelor\\Lobby Web Page.url")),
              std::string("[InternetShortcut]\n\nURL=http://two.example.test/") + std::string(1, '\0'));
    const ByteBuffer bytes = InternetShortcutBytes(CZString(u"http://10.0.0.8/"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              std::string("[InternetShortcut]\n\nURL=http://10.0.0.8/") + std::string(1, '\0'));

    // Without the favourites' variable a type 2 definition makes no file.
    std::filesystem::remove_all(LinuxPath(u"C:\\Favorites"));
    PathVariableTable& table = module->pathVariables;
    ASSERT_TRUE(table.Contains(CZString(u"!FAVORITESDIR!")));
    auto fresh = folder.Load();
    fresh->pathVariables.Set(CZString(u"!STARTMENUPROGRAMSDIR!"), CZString(u"C:\\Start\\Programs"));
    fresh->shortcuts = {module->shortcuts[2]};
    if (fresh->pathVariables.Contains(CZString(u"!FAVORITESDIR!"))) GTEST_SKIP() << "the machine names favourites";
    CreateInternetShortcuts(*fresh, fresh->pathVariables);
    EXPECT_FALSE(std::filesystem::exists(LinuxPath(u"C:\\Favorites")));
}

TEST_F(InstallerStatusPageTest, TheReportShowsInTheHostedBrowser) {
    KQ_REQUIRE_TOOL("xmllint");
    module->installType = 1;
    Elements({Element(u"Lobby PS", u"Lobby 5 PS", 0, 0, 1), Element(u"Lobby", u"Lobby 5 PCL5", 0, 1, 2)});
    Write(2);
    ASSERT_EQ(S_OK, OleInitialize(nullptr));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = u"KqReportHost";
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, u"KqReportHost", u"Installation Report", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                  420, 380, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    {
        WebControl browser;
        RECT rect{10, 10, 400, 340};
        ASSERT_EQ(0, browser.StartBrowser(window, &rect));
        browser.Navigate2Site(CZString(kReport.c_str()), true);
        for (int i = 0; i < 200; ++i) {
            MSG message{};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            Sleep(5);
        }
        IUnknown* object = nullptr;
        ASSERT_EQ(S_OK, browser.QueryBrowserInterface(IID_IUnknown, reinterpret_cast<void**>(&object)));
        EXPECT_EQ(u"", PlatformWebBrowserFailure(object));
        object->Release();
        kqtest::PageScreenshot(window, "report-in-browser");
        browser.Release();
    }
    DestroyWindow(window);
    OleUninitialize();
}

}  // namespace

}  // namespace installer_status_page_test
