#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "tests/kqutil/ProductCabinetWriter.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/ResourceLoader.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinLocale.h"

namespace text_resource_loader_test {

using kqtest::W;

namespace {

ByteBuffer Utf8(const std::string& text) {
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size()));
}

// Queue facts that the tests set per case.
TextResourceLoader::QueueFacts g_queue;
TextResourceLoader::QueueFacts QueueFactsForTest(HANDLE) { return g_queue; }

class TextResourceLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextResourceLoader::ResetForTesting();
        TextResourceLoader::SetModuleFolderForTesting(u"C:\\kq\\");
        WriteTable(u"C:\\kq\\Zelor\\Language Data\\V5.0\\en-us\\kqtxt.txt",
                   "100\tHello\n200\tOnly English\n42444\tFrench\n");
    }
    void TearDown() override {
        TextResourceLoader::ResetForTesting();
        TextResourceLoader::SetModuleFolderForTesting(CZString());
        TextResourceLoader::SetQueueFactsSource(nullptr);
        PlatformSetUserDefaultUILanguage(0x0409);
        g_queue = TextResourceLoader::QueueFacts();
    }

    static void WriteTable(const CZString& path, const std::string& content) {
        ASSERT_TRUE(OperatingSystem::CreateDirectoryW(path.Left(path.ReverseFind(u'\\'))));
        SimpleFile(path, SimpleFile::RawBytes).WriteTheFile(Utf8(content));
    }
    static std::u16string Text(UINT id) { return TextResourceLoader::LoadStringW(id).c_str(); }
};

TEST(ResourceLoaderTest, TextTableFormat) {
    const std::string table =
        "# comment\n"
        "\n"
        "1\tplain\n"
        "2\tline\\nbreak\\r\\ttab \\\\ backslash\r\n"
        "3\tcaf\xc3\xa9\n"
        "1\tsecond text of 1\n"
        "4 no tab\n"
        "x5\tnot a number\n"
        "6\tbad \\q escape\n"
        "7\ttrailing backslash\\\n"
        "99999999999\ttoo big\n"
        "8\t\n"
        "9\tlast line without line feed";
    const auto texts = ResourceLoader::ParseTextTable(Utf8(table));
    const std::vector<std::pair<UINT, std::u16string>> expected = {
        {1, u"plain"}, {2, u"line\nbreak\r\ttab \\ backslash"}, {3, u"caf\u00e9"}, {8, u""},
        {9, u"last line without line feed"}};
    ASSERT_EQ(texts.size(), expected.size());
    for (const auto& row : expected) {
        ASSERT_EQ(texts.count(row.first), 1u) << row.first;
        EXPECT_EQ(std::u16string(texts.at(row.first).c_str()), row.second) << row.first;
    }
}

TEST(ResourceLoaderTest, BufferCopyIsCutAndTerminated) {
    WCHAR buffer[8];
    EXPECT_EQ(ResourceLoader::CopyText(u"abc", buffer, sizeof(buffer)), S_OK);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(ResourceLoader::CopyText(u"abcdefghij", buffer, 4 * sizeof(WCHAR)),
              HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(ResourceLoader::CopyText(u"abc", buffer, 1), E_INVALIDARG);
    EXPECT_EQ(ResourceLoader::CopyText(u"abc", nullptr, 8), E_INVALIDARG);
}

// The table shipped with the project, as the build lays it out next to kqutil.
TEST(ShippedEnglishTableTest, HoldsEveryTextTheLibraryUses) {
    TextResourceLoader::ResetForTesting();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), CZString(u"en-us"));
    std::vector<UINT> used = {311, 10235, 34606, 34607, 41023, 41024};
    for (UINT id = 576; id <= 581; ++id) used.push_back(id);
    for (UINT id = 35003; id <= 35011; ++id) used.push_back(id);
    for (UINT id = 42435; id <= 42449; ++id) used.push_back(id);
    for (UINT id = 43450; id <= 43460; ++id) used.push_back(id);
    for (UINT id : used) EXPECT_FALSE(TextResourceLoader::LoadStringW(id).IsBlank()) << id;
    EXPECT_EQ(TextResourceLoader::LoadStringW(35003), CZString(u"Printer Driver Error"));
    EXPECT_EQ(TextResourceLoader::LoadStringW(34606), CZString(u"%I64d"));
    EXPECT_EQ(TextResourceLoader::LoadStringW(34607), CZString(u"-%I64d"));
    EXPECT_TRUE(TextResourceLoader::LoadStringW(1).IsEmpty());
    TextResourceLoader::ResetForTesting();
}

TEST_F(TextResourceLoaderTest, InitializeByPathSetsTheLanguageFromItsFolder) {
    WriteTable(u"C:\\tables\\fr\\kqtxt.txt", "100\tBonjour\n");
    WriteTable(u"C:\\flat.txt", "100\tFlat\n");

    EXPECT_FALSE(TextResourceLoader::Initialize(CZString(u"C:\\tables\\de\\kqtxt.txt"), false));
    EXPECT_TRUE(TextResourceLoader::GetCurrentLanguage().IsEmpty());

    ASSERT_TRUE(TextResourceLoader::Initialize(CZString(u"C:\\tables\\fr\\kqtxt.txt"), false));
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), CZString(u"fr"));
    EXPECT_EQ(Text(100), u"Bonjour");

    // Without reinitialising the thread keeps its table.
    EXPECT_TRUE(TextResourceLoader::Initialize(CZString(u"C:\\flat.txt"), false));
    EXPECT_EQ(Text(100), u"Bonjour");

    // Two parts only: loads, but the language stays unknown.
    ASSERT_TRUE(TextResourceLoader::Initialize(CZString(u"C:\\flat.txt"), true));
    EXPECT_EQ(Text(100), u"Flat");
    EXPECT_TRUE(TextResourceLoader::GetCurrentLanguage().IsEmpty());

    // A failed reinitialise leaves the thread without a table.
    EXPECT_FALSE(TextResourceLoader::Initialize(CZString(u"C:\\missing\\xx\\kqtxt.txt"), true));
    EXPECT_EQ(Text(100), u"Hello");
}

TEST_F(TextResourceLoaderTest, MissingTextsComeFromEnglish) {
    WriteTable(u"C:\\tables\\fr\\kqtxt.txt", "100\tBonjour\n");
    EXPECT_EQ(Text(200), u"Only English");  // no table yet
    ASSERT_TRUE(TextResourceLoader::Initialize(CZString(u"C:\\tables\\fr\\kqtxt.txt"), false));
    EXPECT_EQ(Text(100), u"Bonjour");
    EXPECT_EQ(Text(200), u"Only English");
    EXPECT_EQ(Text(300), u"");
    EXPECT_EQ(TextResourceLoader::LoadStringFromResourceIdString(u"200"), CZString(u"Only English"));
    for (const WCHAR* bad : {u"", u"2x", u"-200", u"99999999999"}) {
        EXPECT_TRUE(TextResourceLoader::LoadStringFromResourceIdString(bad).IsEmpty());
    }
}

TEST_F(TextResourceLoaderTest, BufferFormNeedsATable) {
    WCHAR buffer[16];
    EXPECT_EQ(TextResourceLoader::LoadStringW(100, buffer, sizeof(buffer)), E_FAIL);
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), CZString(u"en-us"));
    EXPECT_EQ(TextResourceLoader::LoadStringW(100, buffer, sizeof(buffer)), S_OK);
    EXPECT_EQ(std::u16string(buffer), u"Hello");
    EXPECT_EQ(TextResourceLoader::LoadStringW(100, buffer, 3 * sizeof(WCHAR)),
              HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(buffer), u"He");
    EXPECT_EQ(TextResourceLoader::GetInstance(), nullptr);
}

TEST_F(TextResourceLoaderTest, ThreadsShareATableByPath) {
    const CZString path = u"C:\\tables\\de\\kqtxt.txt";
    WriteTable(path, "100\tHallo\n");
    ASSERT_TRUE(TextResourceLoader::Initialize(path, false));
    // Read once per process: the second thread is served although the file is gone.
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    bool initialised = false;
    CZString language, text;
    std::thread other([&] {
        initialised = TextResourceLoader::Initialize(path, false);
        language = TextResourceLoader::GetCurrentLanguage();
        text = TextResourceLoader::LoadStringW(100);
    });
    other.join();
    EXPECT_TRUE(initialised);
    EXPECT_EQ(language, CZString(u"de"));
    EXPECT_EQ(text, CZString(u"Hallo"));

    std::thread borrower([&] {
        initialised = TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
        language = TextResourceLoader::GetCurrentLanguage();
    });
    borrower.join();
    EXPECT_TRUE(initialised);
    EXPECT_EQ(language, CZString(u"de"));

    TextResourceLoader::ResetForTesting();
    EXPECT_FALSE(TextResourceLoader::InitializeByUsingFirstAvailableThreadData());
}

TEST_F(TextResourceLoaderTest, UserInterfaceLanguageCodes) {
    const struct {
        LANGID language;
        const char* code;
    } cases[] = {
        {0x0409, "en-us"}, {0x040f, "en-us"}, {0x0c04, "zh-cht"}, {0x0404, "zh-cht"}, {0x0804, "zh-chs"},
        {0x1004, "zh-chs"}, {0x0407, "de"},   {0x0807, "de"},     {0x0416, "pt-br"},  {0x0816, "pt-br"},
        {0x0403, "ca-es"}, {0x0414, "no"},    {0x0422, "uk"},     {0x041f, "tr"},     {0x0000, "en-us"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(TextResourceLoader::LanguageCodeFor(c.language).c_str()), W(c.code)) << c.code;
    }
    PlatformSetUserDefaultUILanguage(0x040c);
    EXPECT_EQ(TextResourceLoader::GetCurrentUserUILanguage(), CZString(u"fr"));
}

TEST_F(TextResourceLoaderTest, DesignatedStartingPathFallsBackToEnglish) {
    WriteTable(u"C:\\start\\en-us\\kqdtxt.txt", "100\tStart English\n");
    WriteTable(u"C:\\start\\it\\kqdtxt.txt", "100\tCiao\n");
    PlatformSetUserDefaultUILanguage(0x0407);  // German: not installed
    ASSERT_TRUE(TextResourceLoader::InitializeFromDesignatedStartingPath(u"C:\\start", u"kqdtxt.txt", false));
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), CZString(u"en-us"));
    PlatformSetUserDefaultUILanguage(0x0410);
    ASSERT_TRUE(TextResourceLoader::InitializeFromDesignatedStartingPath(u"C:\\start", u"kqdtxt.txt", true));
    EXPECT_EQ(Text(100), u"Ciao");

    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(u"C:\\start\\fr"));  // no table: not listed
    std::vector<CZString> codes;
    TextResourceLoader::DetermineInstalledLanguageList(u"C:\\start", u"kqdtxt.txt", codes);
    EXPECT_EQ(codes, (std::vector<CZString>{u"en-us", u"it"}));
}

TEST_F(TextResourceLoaderTest, QueueTablePathRefusesUnknownLanguageCodes) {
    TextResourceLoader::SetQueueFactsSource(&QueueFactsForTest);
    const CZString root = u"C:\\driverdata\\Language Data\\V5.0";
    WriteTable(root + u"\\fr\\kqtxt.txt", "100\tBonjour\n");
    WriteTable(root + u"\\en-us\\kqtxt.txt", "100\tQueue English\n");
    WriteTable(root + u"\\de\\kqftxt.txt", "100\tHallo\n");
    WriteTable(root + u"\\en-us\\kqftxt.txt", "100\tQueue English\n");
    WriteTable(u"C:\\driverdata\\evil\\kqtxt.txt", "100\tEvil\n");
    PlatformSetUserDefaultUILanguage(0x0407);
    const struct {
        const char16_t* language;
        const char16_t* library;
        const char16_t* expectedLanguageFolder;
        const char16_t* expectedFile;
    } cases[] = {
        {u"fr", u"Z", u"fr", u"kqtxt.txt"},
        {u"it", u"Z", u"en-us", u"kqtxt.txt"},  // not installed
        {u"", u"JZ", u"de", u"kqftxt.txt"},     // the user's language
        {u"zdrv-language-use-system", u"JZ", u"de", u"kqftxt.txt"},
        {u"xx", u"Z", u"en-us", u"kqtxt.txt"},
        {u"..\\..\\evil", u"Z", u"en-us", u"kqtxt.txt"},
        {u"fr\\..\\..\\evil", u"Z", u"en-us", u"kqtxt.txt"},
        {u"FR", u"Z", u"en-us", u"kqtxt.txt"},
        {u"fr", u"D", u"en-us", u"kqdtxt.txt"},
        {u"fr", u"z", u"en-us", u""},
    };
    for (const auto& c : cases) {
        g_queue.currentLanguage = c.language;
        g_queue.resourceLibrary = c.library;
        g_queue.driverDataFolder = u"C:\\driverdata";
        const CZString expected = root + u"\\" + c.expectedLanguageFolder + u"\\" + c.expectedFile;
        EXPECT_EQ(TextResourceLoader::GenerateTextDllFilePath(nullptr), expected) << kqtest::N(c.language);
    }

    g_queue.currentLanguage = u"..\\..\\evil";
    g_queue.resourceLibrary = u"Z";
    ASSERT_TRUE(TextResourceLoader::Initialize(static_cast<HANDLE>(nullptr), false));
    EXPECT_EQ(Text(100), u"Queue English");
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), CZString(u"en-us"));

    std::vector<CZString> codes;
    TextResourceLoader::DetermineInstalledLanguageList(static_cast<HANDLE>(nullptr), codes);
    EXPECT_EQ(codes, (std::vector<CZString>{u"en-us", u"fr"}));
}

TEST_F(TextResourceLoaderTest, QueueWithoutFactsHasNoTable) {
    EXPECT_TRUE(TextResourceLoader::GetCompanySpecificLanguageDllFileName(static_cast<HANDLE>(nullptr)).IsEmpty());
    EXPECT_FALSE(TextResourceLoader::Initialize(static_cast<HANDLE>(nullptr), false));
    // A literal path takes the path form.
    EXPECT_TRUE(TextResourceLoader::Initialize(u"C:\\kq\\Zelor\\Language Data\\V5.0\\en-us\\kqtxt.txt", false));
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), CZString(u"en-us"));
}

TEST_F(TextResourceLoaderTest, LanguageNamesByCode) {
    EXPECT_EQ(TextResourceLoader::GetTranslatedStringForLanguage(u"fr"), CZString(u"French"));
    for (const WCHAR* unknown : {u"xx", u"", u"FR", u"en"}) {
        EXPECT_TRUE(TextResourceLoader::GetTranslatedStringForLanguage(unknown).IsEmpty()) << kqtest::N(unknown);
        EXPECT_FALSE(TextResourceLoader::IsKnownLanguageCode(unknown));
    }
    EXPECT_TRUE(TextResourceLoader::IsKnownLanguageCode(u"zh-cht"));
}

TEST_F(TextResourceLoaderTest, NumberFormsFromTheTableMustTakeOneInteger) {
    const struct {
        const char* form;
        const char16_t* expected;
    } cases[] = {
        {"%I64d", u"-12"},
        {"[%I64d]", u"[-12]"},
        {"%I64d %%", u"-12 %"},
        {"%s", u"-12"},
        {"%I64d%I64d", u"-12"},
        {"%d", u"-12"},
        {"no number", u"-12"},
    };
    for (const auto& c : cases) {
        WriteTable(u"C:\\numbers\\fr\\kqtxt.txt", std::string("34606\t") + c.form + "\n");
        TextResourceLoader::ResetForTesting();
        ASSERT_TRUE(TextResourceLoader::Initialize(CZString(u"C:\\numbers\\fr\\kqtxt.txt"), true));
        EXPECT_EQ(std::u16string(Number(-12.0).GetStringValue(0, 0.0, false, false, true).c_str()),
                  std::u16string(c.expected))
            << c.form;
    }
}

// Without a source of its own the loader reads the queue itself.
TEST_F(TextResourceLoaderTest, TheDefaultQueueFactsComeFromTheQueue) {
    envtest::SeedMachine();
    envtest::BecomeAdministrator();
    Printer office(CZString(u"Office"), true);
    office.SetPrinterDataString(CZString(u"zResDll"), CZString(u"D"));
    office.SetPrinterDataString(CZString(u"CurrentLanguage"), CZString(u"fr"));
    const CZString table =
        PrintDriver::GetZelorDriverDataFilePath() + u"\\Language Data\\V5.0\\fr\\kqdtxt.txt";
    WriteTable(table, "100\tBonjour\n");
    EXPECT_EQ(TextResourceLoader::GetCompanySpecificLanguageDllFileName(office.GetPrinterHandle(false)),
              CZString(u"kqdtxt.txt"));
    EXPECT_EQ(TextResourceLoader::GenerateTextDllFilePath(office.GetPrinterHandle(false)), table);
    // No open queue: no facts.
    EXPECT_TRUE(TextResourceLoader::GetCompanySpecificLanguageDllFileName(INVALID_HANDLE_VALUE).IsEmpty());
    RevertToSelf();
}

TEST_F(TextResourceLoaderTest, AQueueWithoutItsTableUnpacksItFromTheDriversTextCabinet) {
    envtest::SeedMachine();
    envtest::BecomeAdministrator();
    Printer office(CZString(u"Office"), true);
    office.SetPrinterDataString(CZString(u"zResDll"), CZString(u"D"));
    office.SetPrinterDataString(CZString(u"CurrentLanguage"), CZString(u"fr"));
    const CZString cabinet =
        PrintDriver().GetDriverFiles(office.GetPrinterHandle(false), PrintDriver::FT_TEXT_CAB, CZString());
    ASSERT_FALSE(cabinet.IsEmpty());
    kqtest::PutFile(cabinet.c_str(), productcab::MakeCabinet({{"V5.0\\fr\\kqdtxt.txt", "100\tBonjour\n"}}));
    const CZString table =
        PrintDriver::GetZelorDriverDataFilePath() + u"\\Language Data\\V5.0\\fr\\kqdtxt.txt";
    ASSERT_FALSE(SimpleFile::DoesFileExist(table));

    EXPECT_EQ(TextResourceLoader::GenerateTextDllFilePath(office.GetPrinterHandle(false)), table);
    EXPECT_TRUE(SimpleFile::DoesFileExist(table));
    ASSERT_TRUE(TextResourceLoader::Initialize(table, true));
    EXPECT_EQ(Text(100), u"Bonjour");
    RevertToSelf();
}

}  // namespace

}  // namespace text_resource_loader_test
