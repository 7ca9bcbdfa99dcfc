#include <gtest/gtest.h>

#include <set>
#include <string>
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace product_string_loader_test {

namespace {

class FakeFacts : public ProductStringFacts {
public:
    FakeFacts(int family, const char16_t* uniqueId, const char16_t* model = u"",
              std::set<std::u16string> setKeys = {}, double platformVersion = 2.0)
        : m_family(family), m_uniqueId(uniqueId), m_model(model), m_setKeys(setKeys), m_version(platformVersion) {}
    int GetControllerFamily() const override { return m_family; }
    CZString GetProductUniqueId() const override { return m_uniqueId; }
    CZString GetModelNumber() const override { return m_model; }
    bool IsProductDataKeyBlank(const CZString& key) const override {
        return m_setKeys.count(std::u16string(key.c_str())) == 0;
    }
    double GetPlatformVersion() const override { return m_version; }

    int m_family;
    CZString m_uniqueId;
    CZString m_model;
    std::set<std::u16string> m_setKeys;
    double m_version;
};

const int kQuenta = ProductStringFacts::FamilyQuenta;
const int kOstrel = ProductStringFacts::FamilyOstrel;
const int kQuillsp = ProductStringFacts::FamilyQuillsp;
const int kFennic = ProductStringFacts::FamilyFennic;
const int kCaldris = ProductStringFacts::FamilyCaldris;
const std::set<std::u16string> kBdsAndCpt = {u"ZBDS_SUPPORT", u"ZCPT_SUPPORT"};

TEST(ProductStringLoaderTest, ValueTextNumbersFollowTheLayers) {
    const struct {
        const char* name;
        FakeFacts facts;
        int value;
        UINT expected;
    } cases[] = {
        // Quenta's own table, by model number; unlisted values go on.
        {"quenta 8833", FakeFacts(kQuenta, u"ABCD", u"8833"), 6381, 1741},
        {"quenta other", FakeFacts(kQuenta, u"ABCD", u"1234"), 6381, 10293},
        {"quenta fixed", FakeFacts(kQuenta, u"ABCD"), 6832, 42704},
        {"quenta unlisted to product rule", FakeFacts(kQuenta, u"ABCD"), 5472, 607},
        // Other families without ZBDS_SUPPORT (or VBUE).
        {"no bds PRZB", FakeFacts(kFennic, u"PRZB"), 6820, 42414},
        {"no bds other", FakeFacts(kFennic, u"ABCD"), 6820, 10527},
        {"no bds series", FakeFacts(kOstrel, u"ABCD", u"9933"), 6807, 42231},
        {"no bds 6857", FakeFacts(kFennic, u"PRZB"), 6857, 42422},
        {"no bds 6822 DRUE", FakeFacts(kFennic, u"DRUE"), 6822, 32033},
        {"VBUE with bds", FakeFacts(kFennic, u"VBUE", u"", kBdsAndCpt), 6873, 42409},
        // Skipping the layer reaches the general table's words of the value.
        {"PRZK skips the layer", FakeFacts(kFennic, u"PRZK"), 6873, 48712},
        {"bds set skips the layer", FakeFacts(kFennic, u"ABCD", u"", kBdsAndCpt), 6873, 48712},
        // Product rules.
        {"1873 5470", FakeFacts(kQuillsp, u"ABCD", u"1873", kBdsAndCpt), 5470, 1681},
        {"8883 5471", FakeFacts(kQuillsp, u"8883", u"", kBdsAndCpt), 5471, 40379},
        {"fennic 5474", FakeFacts(kFennic, u"ABCD"), 5474, 41300},
        {"quillsp 5474 general", FakeFacts(kQuillsp, u"ABCD"), 5474, 1423},
        {"quillsp 5472 general", FakeFacts(kQuillsp, u"ABCD"), 5472, 42201},
        // Family rules: only the first group that applies.
        {"caldris old", FakeFacts(kCaldris, u"PRZK", u"", {}, 1.2), 6405, 1451},
        {"caldris old unlisted skips PRZK", FakeFacts(kCaldris, u"PRZK", u"", {}, 1.2), 6381, 48607},
        {"caldris new PRZK", FakeFacts(kCaldris, u"PRZK", u"", {}, 1.3), 6381, 40994},
        {"ostrel", FakeFacts(kOstrel, u"ABCD", u"", kBdsAndCpt), 6384, 10304},
        {"fennic no cpt PDKL", FakeFacts(kFennic, u"PDKL", u"", {u"ZBDS_SUPPORT"}), 6389, 10302},
        {"fennic no cpt", FakeFacts(kFennic, u"ABCD", u"", {u"ZBDS_SUPPORT"}), 9440, 40993},
        {"fennic with cpt general", FakeFacts(kFennic, u"ABCD", u"", kBdsAndCpt), 9440, 42427},
        {"quillsp no cpt", FakeFacts(kQuillsp, u"ABCD", u"", {u"ZBDS_SUPPORT"}), 6413, 1597},
        // The general table: fixed rows, runs and conditional rows.
        {"fixed", FakeFacts(kQuillsp, u"ABCD"), 5420, 10063},
        {"run first", FakeFacts(kQuillsp, u"ABCD"), 8775, 41007},
        {"run last", FakeFacts(kQuillsp, u"ABCD"), 9461, 1695},
        {"run 9487", FakeFacts(kQuillsp, u"ABCD"), 9487, 41054},
        {"ostrel 6012", FakeFacts(kOstrel, u"ABCD", u"", kBdsAndCpt), 6012, 345},
        {"other 6043", FakeFacts(kFennic, u"ABCD"), 6043, 10552},
        {"7153 quenta 1833", FakeFacts(kQuenta, u"ABCD", u"1833"), 20150, 300},
        {"7153 fennic 1833", FakeFacts(kFennic, u"1833"), 7153, 10349},
        {"8260 VSJG", FakeFacts(kFennic, u"VSJG"), 8260, 10519},
        {"8260 DG48", FakeFacts(kFennic, u"DG48"), 8260, 10376},
        {"8260 other", FakeFacts(kFennic, u"ABCD"), 8260, 36057},
        {"8786 XFKY", FakeFacts(kFennic, u"XFKY"), 8786, 10457},
        {"20159 quenta", FakeFacts(kQuenta, u"ABCD"), 20159, 14005},
        {"20168 PRZK", FakeFacts(kFennic, u"PRZK"), 20168, 388},
        // Nowhere.
        {"unknown", FakeFacts(kFennic, u"ABCD"), 12345, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductStringLoader(c.facts).GetTextNumberForValue(c.value), c.expected) << c.name;
    }
}

TEST(ProductStringLoaderTest, FeatureTextNumbers) {
    const struct {
        const char16_t* uniqueId;
        int feature;
        UINT expected;
    } cases[] = {
        {u"ABCD", 36, 40998},  {u"ABCD", 635, 40998}, {u"ABCD", 46, 40999},  {u"ABCD", 143, 41000},
        {u"ABCD", 193, 41001}, {u"PVUE", 263, 42219}, {u"ABCD", 263, 40240}, {u"PRZB", 458, 11165},
        {u"ABCD", 458, 40244}, {u"ABCD", 619, 11089}, {u"ABCD", 37, 0},
    };
    for (const auto& c : cases) {
        FakeFacts facts(kFennic, c.uniqueId);
        EXPECT_EQ(ProductStringLoader(facts).GetTextNumberForFeature(c.feature), c.expected) << c.feature;
    }
}

class ProductStringTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextResourceLoader::ResetForTesting();
        const CZString path = u"C:\\product\\en-us\\kqtxt.txt";
        ASSERT_TRUE(OperatingSystem::CreateDirectoryW(u"C:\\product\\en-us"));
        const std::string table = "42219\tPVUE feature\n40240\tFeature\n10063\tValue\n";
        SimpleFile(path, SimpleFile::RawBytes)
            .WriteTheFile(ByteBuffer(reinterpret_cast<const unsigned char*>(table.data()),
                                     static_cast<unsigned long>(table.size())));
        ASSERT_TRUE(TextResourceLoader::Initialize(path, true));
    }
    void TearDown() override { TextResourceLoader::ResetForTesting(); }
};

TEST_F(ProductStringTextsTest, TextsAreLoadedByTheirNumbers) {
    FakeFacts pvue(kFennic, u"PVUE");
    FakeFacts other(kFennic, u"ABCD");
    EXPECT_EQ(ProductStringLoader(pvue).GetStringForFeature(263), CZString(u"PVUE feature"));
    EXPECT_EQ(ProductStringLoader(other).GetStringForFeature(263), CZString(u"Feature"));
    EXPECT_EQ(ProductStringLoader(other).GetStringForValue(5420), CZString(u"Value"));
    EXPECT_TRUE(ProductStringLoader(other).GetStringForValue(12345).IsEmpty());
    EXPECT_TRUE(ProductStringLoader(other).GetStringForFeature(37).IsEmpty());
}

TEST_F(ProductStringTextsTest, FirstOverrideWinsAndCopiesKeepThem) {
    FakeFacts facts(kFennic, u"ABCD");
    ProductStringLoader loader(facts);
    loader.SetStringForValue(5420, u"Mine");
    loader.SetStringForValue(5420, u"Later");
    loader.SetStringForValue(12345, u"Unknown value");
    EXPECT_EQ(loader.GetStringForValue(5420), CZString(u"Mine"));
    EXPECT_EQ(loader.GetStringForValue(12345), CZString(u"Unknown value"));

    ProductStringLoader copy(loader);
    loader.SetStringForValue(9440, u"Only in the original");
    EXPECT_EQ(copy.GetStringForValue(5420), CZString(u"Mine"));
    EXPECT_NE(copy.GetStringForValue(9440), CZString(u"Only in the original"));
    // Facts are read at every call, not captured.
    facts.m_uniqueId = u"PVUE";
    EXPECT_EQ(copy.GetStringForFeature(263), CZString(u"PVUE feature"));
}

}  // namespace

}  // namespace product_string_loader_test
