#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "environment/User.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/system/HostContext.h"
#include "platform/system/WinLocale.h"
#include "datamodel/ground/FeatureIds.h"

namespace page_size_dictionary_test {

using namespace DataModelIds;

namespace {

const ValueId kInches(PageSizeDictionaryEntry::kInches);
const ValueId kMillimeters(PageSizeDictionaryEntry::kMillimeters);
const WCHAR kSizesKey[] = u"Zelor Custom Paper Sizes";
const WCHAR kFormIdsKey[] = u"Generated Custom Form Ids";

Dimension Mm(double value) { return Dimension(value, Dimension::MILLIMETERS); }
ValueId V(int value) { return ValueId(static_cast<tagValueEnum>(value)); }
std::string S(const CZString& text) { return kqtest::N(text.c_str()); }

std::vector<int> Values(const PageSizeDictionary::EntryRefs& entries) {
    std::vector<int> values;
    for (const PageSizeDictionaryEntry* entry : entries) values.push_back(entry->GetValueId().GetValueEnum());
    return values;
}

std::string Keyword(const PageSizeDictionaryEntry& entry) { return S(entry.GetValueId().GetValueName()); }

class NoProductFacts : public ProductStringFacts {
public:
    int GetControllerFamily() const override { return FamilyQuenta; }
    CZString GetProductUniqueId() const override { return u"TEST"; }
    CZString GetModelNumber() const override { return u"1000"; }
    bool IsProductDataKeyBlank(const CZString&) const override { return true; }
    double GetPlatformVersion() const override { return 2.0; }
};

class PageSizeDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformSetHostContext(PlatformHostContext::Application); }
    void TearDown() override {
        PlatformResetHostContext();
        TextResourceLoader::ResetForTesting();
        TextResourceLoader::SetModuleFolderForTesting(CZString());
    }

    static void StoreCustomSize(const CZString& name, LONG width, LONG length, bool metric) {
        User user(u"PrinterDriver");
        const CZString key = CZString(kSizesKey) + u"\\" + name;
        user.StoreUserDataLongInRegistry(key, u"WidthInThousandthsOfAMillimeter", false, width, false);
        user.StoreUserDataLongInRegistry(key, u"LengthInThousandthsOfAMillimeter", false, length, false);
        user.StoreUserDataBooleanInRegistry(key, u"IsMetricUnits", false, metric, false);
    }
    static LONG StoredFormId(const CZString& name) {
        return User(u"PrinterDriver").GetUserDataLongFromRegistry(kFormIdsKey, name, 0, false);
    }
    static void UseTextTable(const std::string& content) {
        TextResourceLoader::SetModuleFolderForTesting(u"C:\\kq\\");
        const CZString table = u"C:\\kq\\Zelor\\Language Data\\V5.0\\en-us\\kqtxt.txt";
        ASSERT_TRUE(OperatingSystem::CreateDirectoryW(table.Left(table.ReverseFind(u'\\'))));
        SimpleFile(table, SimpleFile::RawBytes)
            .WriteTheFile(ByteBuffer(reinterpret_cast<const unsigned char*>(content.data()),
                                     static_cast<unsigned long>(content.size())));
        TextResourceLoader::ResetForTesting();
    }
};

TEST_F(PageSizeDictionaryTest, BuiltInSizes) {
    PlatformSetHostContext(PlatformHostContext::Spooler);
    StoreCustomSize(u"Photo", 100000, 150000, true);  // not read in the spooler
    PageSizeDictionary dictionary(nullptr);
    EXPECT_EQ(dictionary.GetPageSizeEntryRefs(PST_STANDARD).size(), 66u);
    EXPECT_EQ(dictionary.GetPageSizeEntryRefs(PST_ENVELOPE).size(), 20u);
    EXPECT_FALSE(dictionary.AnyExist(PST_CUSTOM));

    const PageSizeDictionaryEntry& a4 = dictionary.GetPageSizeEntryRef(V(6436));
    EXPECT_EQ(a4.GetWidth(), Mm(210));
    EXPECT_EQ(a4.GetLength(), Mm(297));
    EXPECT_EQ(a4.GetMsId(), 9);
    EXPECT_EQ(S(a4.GetAdobeNameString()), "A4");
    EXPECT_EQ(S(a4.GetMsPageMediaSizeOptionName()), "ISOA4");
    EXPECT_TRUE(a4.IsPredefinedMsOptionName());
    EXPECT_EQ(S(a4.GetDefaultDisplayString()), "210 x 297 mm");
    EXPECT_TRUE(a4.GetOverrideDisplayString().IsEmpty());
    Dimension m1, m2, m3, m4;
    a4.GetMargins(m1, m2, m3, m4);
    EXPECT_EQ(m1, dictionary.GetInitialMarginValue());
    EXPECT_EQ(m4, dictionary.GetInitialMarginValue());
    EXPECT_EQ(S(dictionary.GetPageSizeEntryRef(V(6441)).GetDefaultDisplayString()), "4.13 x 9.5");
    EXPECT_TRUE(dictionary.GetPageSizeEntryRef(V(6456)).GetAdobeNameString().IsEmpty());

    // Unknown values give letter; "ZelorCustom" exists without an index entry.
    EXPECT_EQ(&dictionary.GetPageSizeEntryRef(V(5001)), &dictionary.GetPageSizeEntryRef(V(6430)));
    EXPECT_EQ(&dictionary.GetPageSizeEntryRef(V(6436 + 100000)), &dictionary.GetPageSizeEntryRef(V(6430)));
    EXPECT_FALSE(dictionary.Exists(V(5001)));
    EXPECT_TRUE(dictionary.Exists(V(6730)));
}

// With a loader the built-in sizes take its names and localized texts.
TEST_F(PageSizeDictionaryTest, ProductStringsNameTheBuiltInSizes) {
    UseTextTable("34605\t%s by %s mm\n");
    NoProductFacts facts;
    ProductStringLoader loader(facts);
    loader.SetStringForValue(6430, u"Letter (ours)");
    loader.SetStringForValue(6730, u"Custom (ours)");
    PageSizeDictionary named(&loader);
    EXPECT_EQ(S(named.GetPageSizeEntryRef(V(6430)).GetOverrideDisplayString()), "Letter (ours)");
    EXPECT_EQ(S(named.GetPageSizeEntryRef(V(6436)).GetDefaultDisplayString()), "210 by 297 mm");
    EXPECT_EQ(S(named.GetPageSizeEntryRef(V(6730)).GetOverrideDisplayString()), "Custom (ours)");
    EXPECT_EQ(Values(named.GetPageSizeEntryRefs(CZString(u"Letter (ours)"))), std::vector<int>({6430}));
    PageSizeDictionary plain(nullptr);
    EXPECT_EQ(S(plain.GetPageSizeEntryRef(V(6436)).GetDefaultDisplayString()), "210 x 297 mm");
    EXPECT_TRUE(plain.GetPageSizeEntryRef(V(6730)).GetOverrideDisplayString().IsEmpty());
}

TEST_F(PageSizeDictionaryTest, LookUpsByDimensionsNumberAndName) {
    PageSizeDictionary dictionary(nullptr);
    EXPECT_TRUE(dictionary.AnyExist(Mm(279.4), Mm(215.9)));
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(Mm(279.4), Mm(215.9))), std::vector<int>({6430}));
    EXPECT_FALSE(dictionary.AnyExist(Mm(279.4), Mm(216.5)));
    EXPECT_TRUE(dictionary.GetPageSizeEntryRefs(Mm(1), Mm(2)).empty());
    // The pairs that share a key come later row first.
    const struct {
        double width, length;
        std::vector<int> values;
    } pairs[] = {{176, 250, {6455, 6446}},      {304.8, 457.2, {6515, 6451}}, {152.4, 228.6, {6496, 6466}},
                 {330.2, 457.2, {6513, 6478}}, {330.2, 482.6, {6514, 6479}}};
    for (const auto& pair : pairs)
        EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(Mm(pair.length), Mm(pair.width))), pair.values)
            << pair.width << " x " << pair.length;

    EXPECT_FALSE(dictionary.AnyExist(0));  // 56 rows have no Windows number
    EXPECT_TRUE(dictionary.GetPageSizeEntryRefs(0).empty());
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(9)), std::vector<int>({6436}));

    EXPECT_TRUE(dictionary.AnyExist(CZString(u"210 x 297 mm")));
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(CZString(u"210 x 297 mm"))), std::vector<int>({6436}));
    const PageSizeDictionaryEntry& a4 = dictionary.SetMsFormName(dictionary.GetPageSizeEntryRef(V(6436)), u"A4");
    dictionary.SetOverrideDisplayString(a4, u"A4");
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(CZString(u"A4"))), std::vector<int>({6436, 6436}));
    EXPECT_FALSE(dictionary.AnyExist(CZString(u"210 x 297 mm")));
}

TEST_F(PageSizeDictionaryTest, DimensionFormOfAddNewEntry) {
    UseTextTable("34603\tPaper\n");
    PageSizeDictionary dictionary(nullptr);
    // A standard kind updates the matching row and adds nothing.
    const PageSizeDictionaryEntry& a4 =
        dictionary.AddNewEntry(Mm(297), Mm(210), kMillimeters, PST_STANDARD, u"Office A4", 9, u"A4 form");
    EXPECT_EQ(&a4, &dictionary.GetPageSizeEntryRef(V(6436)));
    EXPECT_EQ(S(a4.GetOverrideDisplayString()), "Office A4");
    EXPECT_EQ(S(a4.GetMsFormName()), "A4 form");
    EXPECT_EQ(dictionary.GetPageSizeEntryRefs(PST_STANDARD).size(), 66u);
    const PageSizeDictionaryEntry& b5 =
        dictionary.AddNewEntry(Mm(176), Mm(250), kMillimeters, PST_ENVELOPE, u"", 34, u"B5 form");
    EXPECT_EQ(b5.GetValueId().GetValueEnum(), 6455);
    EXPECT_EQ(b5.GetMsId(), 34);
    EXPECT_TRUE(b5.GetOverrideDisplayString().IsEmpty());

    // A custom kind always adds, named after the display name.
    const PageSizeDictionaryEntry& first =
        dictionary.AddNewEntry(Mm(210), Mm(297), kMillimeters, PST_CUSTOM, u"Office A4", 0, u"");
    const PageSizeDictionaryEntry& second =
        dictionary.AddNewEntry(Mm(210), Mm(297), kMillimeters, PST_CUSTOM, u"Office A4", 10005, u"Form");
    EXPECT_EQ(Keyword(first), "Office A4");
    EXPECT_EQ(Keyword(second), "Office A4 2");
    EXPECT_EQ(S(first.GetOverrideDisplayString()), "Office A4");
    EXPECT_EQ(S(second.GetOverrideDisplayString()), "Office A4");
    EXPECT_EQ(second.GetMsId(), 10005);
    EXPECT_EQ(S(second.GetMsFormName()), "Form");
    EXPECT_EQ(first.GetType(), PST_CUSTOM);

    // A size no row has is added even with a standard kind; without names
    // the values are named from text 34603 and a number.
    const PageSizeDictionaryEntry& odd = dictionary.AddNewEntry(Mm(50), Mm(60), kInches, PST_STANDARD, u"", 0, u"");
    const PageSizeDictionaryEntry& odder = dictionary.AddNewEntry(Mm(50), Mm(60), kInches, PST_CUSTOM, u"", 0, u"");
    EXPECT_EQ(Keyword(odd), "Paper 1");
    EXPECT_EQ(Keyword(odder), "Paper 2");
    // Named by the form name when there is no display name.
    EXPECT_EQ(Keyword(dictionary.AddNewEntry(Mm(70), Mm(80), kInches, PST_CUSTOM, u"", 0, u"Spool form")),
              "Spool form");
    EXPECT_EQ(dictionary.GetPageSizeEntryRefs(PST_CUSTOM).size(), 4u);
}

TEST_F(PageSizeDictionaryTest, CustomSizesAndTheirFormNumbers) {
    PageSizeDictionary dictionary(nullptr);
    EXPECT_TRUE(dictionary.AddCustomSize(u"Mine", Mm(100), Mm(200), PageSizeDictionaryEntry::kMillimeters, 10004));
    EXPECT_FALSE(dictionary.AddCustomSize(u"Mine", Mm(300), Mm(400), PageSizeDictionaryEntry::kInches, 10005));
    const ValueId mine = ValueId::GetValueIdForStringValue(FeatureId(FeatureIds::kZdrvMediaSizeOption),
                                                           PageSizeDictionary::CreateCustomSizeValueString(u"Mine"));
    EXPECT_EQ(S(mine.GetValueName()), "custom_size[Mine]");
    const PageSizeDictionaryEntry& entry = dictionary.GetPageSizeEntryRef(mine);
    EXPECT_EQ(entry.GetType(), PST_CUSTOM);
    EXPECT_EQ(entry.GetWidth(), Mm(100));
    EXPECT_EQ(entry.GetMsId(), 10004);
    EXPECT_EQ(S(entry.GetOverrideDisplayString()), "Mine");

    EXPECT_EQ(PageSizeDictionary::GetCustomSizeMsId(u"One"), 10000);
    EXPECT_EQ(StoredFormId(u"Next Custom Form Id"), 10001);
    EXPECT_EQ(PageSizeDictionary::GetCustomSizeMsId(u"One"), 10000);
    EXPECT_EQ(PageSizeDictionary::GetCustomSizeMsId(u"Two"), 10001);
    EXPECT_EQ(StoredFormId(u"Two"), 10001);
    User(u"PrinterDriver").StoreUserDataLongInRegistry(kFormIdsKey, u"Next Custom Form Id", false, 12, false);
    EXPECT_EQ(PageSizeDictionary::GetCustomSizeMsId(u"Three"), 10000);
    EXPECT_EQ(StoredFormId(u"Next Custom Form Id"), 10001);
}

TEST_F(PageSizeDictionaryTest, SavedCustomSizesLoadOutsideTheSpooler) {
    StoreCustomSize(u"Photo", 100000, 150000, true);
    StoreCustomSize(u"Banner", 215900, 900000, false);
    User(u"PrinterDriver").StoreUserDataLongInRegistry(CZString(kSizesKey) + u"\\Empty", u"Other", false, 1, false);
    User(u"PrinterDriver").StoreUserDataLongInRegistry(kFormIdsKey, u"Banner", false, 10042, false);
    PageSizeDictionary dictionary(nullptr);
    std::set<std::string> names;
    for (const PageSizeDictionaryEntry* entry : dictionary.GetPageSizeEntryRefs(PST_CUSTOM)) {
        const std::string name = S(entry->GetOverrideDisplayString());
        names.insert(name);
        EXPECT_EQ(Keyword(*entry), "custom_size[" + name + "]");
        if (name == "Photo") {
            EXPECT_EQ(entry->GetLength(), Mm(150));
            EXPECT_EQ(entry->GetDisplayUnits().GetValueEnum(), PageSizeDictionaryEntry::kMillimeters);
            EXPECT_GE(entry->GetMsId(), 10000);
        } else if (name == "Banner") {
            EXPECT_EQ(entry->GetDisplayUnits().GetValueEnum(), PageSizeDictionaryEntry::kInches);
            EXPECT_EQ(entry->GetMsId(), 10042);
        } else {
            EXPECT_EQ(entry->GetWidth(), Mm(0));  // no values: 0 x 0
        }
    }
    EXPECT_EQ(names, std::set<std::string>({"Banner", "Empty", "Photo"}));
    EXPECT_EQ(StoredFormId(u"Next Custom Form Id"), 10002);
}

// Two processes of one user asking at once never hand one number to two names.
TEST_F(PageSizeDictionaryTest, FormNumbersAreUniqueAcrossProcesses) {
    const int kChildren = 4, kNames = 8;
    const std::vector<int> exits = kqtest::RunInChildren(kChildren, [&](int index) {
        for (int n = 0; n < kNames; ++n) {
            CZString name;
            name.Format(u"Form %d-%d", index, n);
            if (PageSizeDictionary::GetCustomSizeMsId(name) < 10000) return 1;
        }
        return 0;
    });
    EXPECT_EQ(exits, std::vector<int>(kChildren, 0));
    std::set<LONG> numbers;
    for (int index = 0; index < kChildren; ++index)
        for (int n = 0; n < kNames; ++n) {
            CZString name;
            name.Format(u"Form %d-%d", index, n);
            numbers.insert(StoredFormId(name));
        }
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kChildren * kNames));
    EXPECT_EQ(*numbers.begin(), 10000);
    EXPECT_EQ(*numbers.rbegin(), 10000 + kChildren * kNames - 1);
    EXPECT_EQ(StoredFormId(u"Next Custom Form Id"), 10000 + kChildren * kNames);
}

TEST_F(PageSizeDictionaryTest, DefaultCustomEntryFollowsTheUnitsInPlace) {
    PlatformSetUserLocale(49, 0);
    PageSizeDictionary metric(nullptr);
    const PageSizeDictionaryEntry& a4 = metric.GetPageSizeEntryRef(V(6730));
    EXPECT_EQ(a4.GetWidth(), Mm(210));
    EXPECT_EQ(a4.GetType(), PST_DEFAULT_CUSTOM);
    EXPECT_EQ(&metric.GetPageSizeEntryRef(V(6730)), &a4);
    const PageSize handle(metric, a4);

    metric.DefaultCustomSizeUnitsChanged(kInches);
    EXPECT_EQ(&metric.GetPageSizeEntryRef(V(6730)), &a4);
    EXPECT_EQ(a4.GetWidth(), Mm(215.9));
    EXPECT_EQ(a4.GetLength(), Mm(279.4));
    EXPECT_EQ(handle.GetDisplayUnits().GetValueEnum(), PageSizeDictionaryEntry::kInches);
    EXPECT_EQ(S(handle.GetDisplayString()), "8.5 x 11");
    EXPECT_TRUE(metric.GetPageSizeEntryRefs(PST_DEFAULT_CUSTOM).empty());

    PlatformSetUserLocale(1, 1);
    PageSizeDictionary inches(nullptr);
    EXPECT_EQ(inches.GetPageSizeEntryRef(V(6730)).GetLength(), Mm(279.4));
}

TEST_F(PageSizeDictionaryTest, HandlesFollowTheirEntry) {
    PageSizeDictionary dictionary(nullptr);
    const PageSizeDictionaryEntry& letter = dictionary.GetPageSizeEntryRef(V(6430));
    PageSize handle(dictionary, letter);
    // Indexes made late hold every entry present when they are made.
    EXPECT_TRUE(dictionary.AddCustomSize(u"Before", Mm(10), Mm(20), PageSizeDictionaryEntry::kInches, 10001));
    EXPECT_EQ(dictionary.GetPageSizeEntryRefs(10001).size(), 1u);
    EXPECT_EQ(dictionary.GetPageSizeEntryRefs(CZString(u"Before")).size(), 1u);

    handle.SetDimensions(Mm(300), Mm(100));
    EXPECT_EQ(&dictionary.GetPageSizeEntryRef(V(6430)), &letter);
    EXPECT_EQ(handle.GetWidth(), Mm(100));
    EXPECT_FALSE(dictionary.AnyExist(Mm(215.9), Mm(279.4)));
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(Mm(100), Mm(300))), std::vector<int>({6430}));
    EXPECT_EQ(S(handle.GetDefaultDisplayString()), "8.5 x 11");

    handle.SetMsId(77);
    handle.SetMsFormName(u"Letter form");
    handle.SetType(PST_STANDARD_MADE_CUSTOM);
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(77)), std::vector<int>({6430}));
    EXPECT_TRUE(dictionary.GetPageSizeEntryRefs(1).empty());
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(CZString(u"Letter form"))), std::vector<int>({6430}));
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(PST_STANDARD_MADE_CUSTOM)), std::vector<int>({6430}));
    EXPECT_EQ(S(handle.GetDisplayString()), "Letter form");
    handle.SetOverrideDisplayString(u"My letter");
    EXPECT_EQ(S(handle.GetDisplayString()), "My letter");
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(CZString(u"My letter"))), std::vector<int>({6430}));
    handle.SetDisplayUnits(kMillimeters);
    EXPECT_EQ(letter.GetDisplayUnits().GetValueEnum(), PageSizeDictionaryEntry::kMillimeters);

    // Margins not set come from the dictionary's defaults, then as set.
    Dimension m1, m2, m3, m4;
    handle.GetMargins(m1, m2, m3, m4);
    EXPECT_EQ(m1, dictionary.GetInitialMarginValue());
    dictionary.SetDefaultMargins(Mm(5), Mm(6), Mm(7), Mm(8));
    handle.SetMargins(Mm(1), dictionary.GetInitialMarginValue(), Mm(3), dictionary.GetInitialMarginValue());
    handle.GetMargins(m1, m2, m3, m4);
    EXPECT_EQ(m1, Mm(1));
    EXPECT_EQ(m2, Mm(6));
    EXPECT_EQ(m3, Mm(3));
    EXPECT_EQ(m4, Mm(8));
    EXPECT_EQ(Values(dictionary.GetPageSizeEntryRefs(Mm(100), Mm(300))), std::vector<int>({6430}));

    // A replacement that takes another entry's value is refused, unchanged.
    PageSizeDictionaryEntry clash(dictionary.GetPageSizeEntryRef(V(6436)));
    EXPECT_THROW(dictionary.ReplaceEntry(letter, clash), ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_EQ(letter.GetValueId().GetValueEnum(), 6430);
    EXPECT_EQ(handle.GetMsId(), 77);
    EXPECT_THROW(dictionary.AddNewEntry(clash), ExceptionDuplicateDictionaryIndexEntry);
}

TEST_F(PageSizeDictionaryTest, HandleComparison) {
    PageSizeDictionary dictionary(nullptr);
    const PageSize none, alsoNone;
    const PageSize letter(dictionary, dictionary.GetPageSizeEntryRef(V(6430)));
    const PageSize a4(dictionary, dictionary.GetPageSizeEntryRef(V(6436)));
    PageSizeDictionaryEntry copy(dictionary.GetPageSizeEntryRef(V(6430)));
    const PageSize letterCopy(dictionary, copy);
    EXPECT_TRUE(none == alsoNone);
    EXPECT_FALSE(none < alsoNone);
    EXPECT_TRUE(none < letter);
    EXPECT_FALSE(letter < none);
    EXPECT_FALSE(none == letter);
    EXPECT_TRUE(letter == letterCopy);
    EXPECT_TRUE(letter < a4);
    EXPECT_FALSE(a4 < letter);
    EXPECT_EQ(S(letter.GetDumpDisplayString(false)).rfind("PageSize: ", 0), 0u);
}

}  // namespace

}  // namespace page_size_dictionary_test
