// The country defaults of the outgoing record and the serial number: made
// from the clock, read from the machine's registry, or missing.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "tests/registration/WizardScripts.h"

namespace serial_number_test {

namespace {

using kqtest::TakePosted;

// The application's wizard made from a two-page script; headers: SETHEADER
// lines read before the pages. A first run starts without a data file.
struct SerialWizard {
    explicit SerialWizard(const std::u16string& headers, bool firstRun = true) {
        if (firstRun) {
            bool writable = false;
            DeleteFileW((GetProductDataFolder(writable) + PmString(u"\\Tamrel.dat")).c_str());
        }
        const std::u16string text = u">WIND -REG 0 0 300 200 0 Serial\r\n" + headers +
                                    u">SERNUMCREATE SNUM\r\n"
                                    u">PAGE -P00 0 0 300 200 1 One\r\n>PAGE -P01 0 0 300 200 1 Two\r\n"
                                    u">PAGE -P02 0 0 300 200 1 Three\r\n>END\r\n";
        stream = std::make_unique<PmStrStream>(text);
        parser = std::make_unique<RegScript>(stream.get(), PmString(), LangCode("EN"));
        parser->SetWindFactory([](PmStrStream& line) -> RegWind* { return new ZelorRegWind(line); });
        parser->ParseScript();
        wizard = parser->GetRegWind();
    }
    ~SerialWizard() {
        delete parser->ReleaseWizard();
        ClearStringTables();
    }
    std::u16string User(const char* tag) const { return wizard->GetListByNumber(0).GetValue(FieldTag(tag)).c_str(); }
    std::u16string Header(const char* tag) const { return wizard->GetListByNumber(1).GetValue(FieldTag(tag)).c_str(); }
    int Next() {
        wizard->HandleCommand(wizard, RegWind::kCommandNext, 0);
        return wizard->GetCurrentPage();
    }

    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    RegWind* wizard = nullptr;
};

void SetMachineValue(const std::u16string& path, const std::u16string& name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

std::vector<std::u16string> BoxCaptions() {
    std::vector<std::u16string> captions;
    for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) captions.push_back(box.caption);
    PlatformResetMessageBoxes();
    return captions;
}

TEST(SerialNumberTest, CountryDefaultsOfTheRecord) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char16_t*>> fields;
        std::vector<std::pair<const char*, const char16_t*>> expected;  // nullptr: absent
    };
    const Case cases[] = {
        {"Europe", {{"CTRY", u"UK"}, {"_NME", u"Y"}, {"YSNL", u"Y"}, {"_OZP", u"SW1 2AB"}, {"NEUE", u"Y"}},
         {{"NEML", u"Y"}, {"YSNL", nullptr}, {"ZIPC", u"SW1 2AB"}, {"NEUE", u"Y"}}},
        {"United States",
         {{"CTRY", u"US"}, {"_NMY", u""}, {"_ZPC", u"12345"}, {"_ZP4", u"6789"}, {"NEUE", u"Y"}, {"YSNL", u"x"}},
         {{"NEML", u"N"}, {"ZIPC", u"123456789"}, {"NEUE", nullptr}, {"YSNL", u"N"}}},
        {"Canada", {{"CTRY", u"CA"}, {"_NMY", u"Y"}, {"_CZP", u"K1A 0B1"}, {"_ZPC", u"12345"}},
         {{"NEML", u"Y"}, {"ZIPC", u"K1A 0B1"}, {"YSNL", u"N"}}},
        {"other, opted out", {{"CTRY", u"JP"}, {"_NMN", u"N"}, {"_OZP", u"100-0001"}, {"NEUE", u"N"}},
         {{"NEML", u"N"}, {"ZIPC", u"100-0001"}, {"NEUE", nullptr}}},
        {"other, empty box", {{"CTRY", u"JP"}, {"_NMN", u""}}, {{"NEML", u"Y"}, {"ZIPC", u""}}},
        {"GB is not European", {{"CTRY", u"GB"}, {"_NME", u"N"}, {"YSNL", u"Y"}, {"_OZP", u"E1"}},
         {{"NEML", u"Y"}, {"YSNL", u"Y"}, {"ZIPC", u"E1"}}},
        {"no country", {}, {{"NEML", u"Y"}, {"YSNL", u"N"}, {"ZIPC", u""}}},
    };
    SerialWizard w(u"");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldList list;
        for (const auto& [tag, value] : c.fields) list.SetValue(FieldTag(tag), PmString(value));
        w.wizard->AddDefaultFields(list, 0);
        for (const auto& [tag, value] : c.expected) {
            const Field* field = list.Find(FieldTag(tag));
            if (value == nullptr) {
                EXPECT_EQ(field, nullptr) << tag;
            } else {
                ASSERT_NE(field, nullptr) << tag;
                EXPECT_EQ(std::u16string(field->c_str()), value) << tag;
            }
        }
    }
}

TEST(SerialNumberTest, ClockNumberWithPrefixReachesTheTargetOnce) {
    SerialWizard w(u">SETHEADER snCR A\r\n>SETHEADER snPR SN-\r\n");
    ASSERT_TRUE(w.wizard->IsSerialSourceActive());
    const std::u16string number = w.User("SRNM");
    const std::string narrow(number.begin(), number.end());
    EXPECT_TRUE(std::regex_match(narrow, std::regex("SN-[0-9]{13}"))) << narrow;
    EXPECT_EQ(std::u16string(w.wizard->GetProductFields().GetValue(FieldTag("SRNM")).c_str()), number);
    EXPECT_EQ(w.Header("SNUM"), u"") << "stored at the first Next";
    EXPECT_EQ(w.Next(), 1);
    EXPECT_EQ(w.Header("SNUM"), number);
    EXPECT_EQ(w.User("SNUM"), number);
    w.wizard->GetListByNumber(1).SetValue(FieldTag("SNUM"), PmString(u"changed"));
    EXPECT_EQ(w.Next(), 2);
    EXPECT_EQ(w.Header("SNUM"), u"changed") << "once per run";
}

TEST(SerialNumberTest, RegistryModes) {
    PlatformResetMessageBoxes();
    SetMachineValue(u"Software\\SerialTest", u"Number", u"4711");
    {
        SerialWizard w(u">SETHEADER snCR R\r\n>SETHEADER snPR P-\r\n>SETHEADER snFL Software\\SerialTest\\Number\r\n");
        EXPECT_EQ(w.User("SRNM"), u"P-4711");
    }
    {
        // 'T' reads at prefix + suffix and keeps the affixes out.
        SerialWizard w(u">SETHEADER snCR T\r\n>SETHEADER snPR Software\\SerialTest\r\n>SETHEADER snSF \\Number\r\n");
        EXPECT_EQ(w.User("SRNM"), u"4711");
    }
    struct Missing {
        const char16_t* mode;
        std::vector<std::u16string> boxesAtStart;
        std::vector<std::u16string> boxesAtSecondNext;
    };
    const Missing cases[] = {
        {u"R", {}, {}},
        {u"M", {u"Developer Warning"}, {u"Developer Warning"}},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.mode[0])));
        SerialWizard w(std::u16string(u">SETHEADER snCR ") + c.mode +
                       u"\r\n>SETHEADER snFL Software\\SerialTest\\Absent\r\n");
        EXPECT_EQ(w.User("SRNM"), u"");
        EXPECT_EQ(BoxCaptions(), c.boxesAtStart);
        EXPECT_EQ(w.Next(), 1) << "the first Next does not check";
        BoxCaptions();
        EXPECT_EQ(w.Next(), 1) << "no number: the page stays";
        EXPECT_EQ(BoxCaptions(), c.boxesAtSecondNext);
    }
}

TEST(SerialNumberTest, ASecondRunForTheSameProductKeepsTheNumber) {
    SetMachineValue(u"Software\\SerialTest", u"Number", u"4711");
    const auto headers = [](const char16_t* product) {
        return std::u16string(u">SETHEADER MFGR ZELR\r\n>SETHEADER PROD ") + product +
               u"\r\n>SETHEADER snCR R\r\n>SETHEADER snFL Software\\SerialTest\\Number\r\n";
    };
    {
        SerialWizard w(headers(u"PR01"));
        EXPECT_EQ(w.User("SRNM"), u"4711");
    }
    SetMachineValue(u"Software\\SerialTest", u"Number", u"9999");
    const struct {
        const char16_t* product;
        const char16_t* number;
    } runs[] = {{u"PR01", u"4711"}, {u"PR02", u"9999"}, {u"PR01", u"4711"}};
    for (const auto& run : runs) {
        SerialWizard w(headers(run.product), false);
        EXPECT_EQ(w.User("SRNM"), run.number) << "remembered for its product";
    }
    RegFile file(u"Tamrel.dat");
    file.Load();
    EXPECT_EQ(file.FindProductList(FieldTag("ZELR"), FieldTag("PR02")).GetValue(FieldTag("SRNM")), u"9999");
}

TEST(SerialNumberTest, MissingRequiredRegistryValueQuits) {
    PlatformResetMessageBoxes();
    while (TakePosted(WM_QUIT)) {
    }
    SerialWizard w(u">SETHEADER snCR T\r\n>SETHEADER snPR Software\\SerialTest\\Absent\r\n");
    EXPECT_EQ(w.User("SRNM"), u"");
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Missing Parameter");
    EXPECT_EQ(boxes[0].text.rfind(u"Missing required input parameter. Please click on the shortcut", 0), 0u);
    EXPECT_TRUE(TakePosted(WM_QUIT));
    PlatformResetMessageBoxes();
}

TEST(SerialNumberTest, FreshModeReadsEachRunAndLongModeIsOff) {
    SetMachineValue(u"Software\\SerialTest", u"Fresh", u"first");
    const std::u16string headers = u">SETHEADER snCR t\r\n>SETHEADER snPR Software\\SerialTest\\Fresh\r\n";
    {
        SerialWizard w(headers);
        EXPECT_EQ(w.User("SRNM"), u"first");
        EXPECT_TRUE(w.wizard->GetSerialSource().IsFreshEachRun());
    }
    SetMachineValue(u"Software\\SerialTest", u"Fresh", u"second");
    {
        SerialWizard w(headers, false);
        EXPECT_EQ(w.User("SRNM"), u"second");
    }
    SerialWizard off(u">SETHEADER snCR AC\r\n");
    EXPECT_FALSE(off.wizard->IsSerialSourceActive());
    EXPECT_EQ(off.wizard->GetListByNumber(0).Find(FieldTag("SRNM")), nullptr);
    EXPECT_EQ(off.Next(), 1);
    EXPECT_EQ(off.Header("SNUM"), u"");
}

TEST(SerialNumberTest, SourceModesAndCheck) {
    SerialNumberSource source;
    EXPECT_TRUE(source.Check()) << "no mode: nothing required";
    source.SetMode(u'x');
    EXPECT_EQ(source.GetMode(), u'A');
    EXPECT_FALSE(source.Check());
    source.SetCreationTime(source.GetCreationTime() - 1234);
    source.SetAffixes(PmString(u"P"), PmString(std::u16string(45, u'9').c_str()));
    const PmString number = source.GetNumber();
    EXPECT_EQ(number.GetLength(), SerialNumberSource::kMaxNumber) << "cut to 50";
    EXPECT_EQ(number.GetAt(0), u'P');
    EXPECT_TRUE(source.Check());
    source.Reset();
    source.SetMode(u'C');
    EXPECT_EQ(source.GetNumber().GetLength(), 13);
}

}  // namespace

}  // namespace serial_number_test
