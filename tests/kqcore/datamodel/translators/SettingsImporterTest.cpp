#include <gtest/gtest.h>

#include <algorithm>

#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/translators/SettingsImporter.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "tests/kqcore/datamodel/translators/TranslatorTestSupport.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "utilities/ground/Exceptions.h"

namespace settings_importer_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

// Admits everything but copies.
class AllButCopies : public AttributeFilter {
public:
    AllButCopies() : AttributeFilter(nullptr, IOECONTEXT_EXCLUSIVE, IOEFE_EXCLUSIVE, UVR_ALL) {}
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override {
        return IsIncludedInImport(setting, isList);
    }
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool) const override {
        return setting.GetSetting().GetFeatureEnum() != static_cast<tagFeatureEnum>(kCopies);
    }
    std::unique_ptr<AttributeFilter> Clone() const override { return std::unique_ptr<AttributeFilter>(new AllButCopies()); }
};

SettingsContext Context() {
    return SettingsContext(SETTINGS_TEMP, nullptr, nullptr, nullptr, nullptr, nullptr, false, IOECONTEXT_EXCLUSIVE,
                           true, false, 0);
}

TEST(SettingsImporterTest, ImportsWhatTheFilterAdmitsForEveryImportKind) {
    SmallDictionaryScope dictionaries;
    Settings source(Context());
    source.SetIntegerValue(Path({Feat(kCopies)}), 2);
    source.SetStringValue(Path({Feat(kLanguageVersion)}), CZString(u"3"));
    Settings target(Context());
    SettingsImporter importer(std::unique_ptr<AttributeFilter>(new AllButCopies()), target);
    importer.ImportSettings(source, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                            AttributeTranslator::E_ACTION_REPLACE);
    int copies = 0;
    CZString version;
    EXPECT_EQ(3, target.GetIntegerValue(Path({Feat(kCopies)}), copies));
    EXPECT_EQ(1, target.GetStringValue(Path({Feat(kLanguageVersion)}), version));
    // Outside data and the other list actions go through the same steps.
    source.SetStringValue(Path({Feat(kLanguageVersion)}), CZString(u"4"));
    importer.ImportSettings(source, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                            AttributeTranslator::E_ACTION_MERGE);
    EXPECT_EQ(1, target.GetStringValue(Path({Feat(kLanguageVersion)}), version));
    EXPECT_TRUE(version == CZString(u"4"));
    EXPECT_EQ(3, target.GetIntegerValue(Path({Feat(kCopies)}), copies));
}

}  // namespace

namespace {

// Admits everything under a given unspecified-values rule.
class WithRule : public AttributeFilter {
public:
    explicit WithRule(int rule) : AttributeFilter(nullptr, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE, rule) {}
    bool IsIncludedInExport(const SettingIdWithContext&, bool) const override { return true; }
    bool IsIncludedInImport(const SettingIdWithContext&, bool) const override { return true; }
    std::unique_ptr<AttributeFilter> Clone() const override { return std::unique_ptr<AttributeFilter>(new WithRule(*this)); }
};

FeatureIdWithContext Real(const char16_t* name) { return FeatureIdWithContext(FeatureId(CZString(name))); }
FeatureIdWithContext Real(const char16_t* parent, const char16_t* name) {
    return FeatureIdWithContext(Real(parent), FeatureId(CZString(name)));
}

TEST(SettingsImporterTest, AnUnspecifiedListWithSomethingSpecifiedInsideCrossesUnderRuleTwoOnly) {
    for (int rule : {1, 2}) {
        TestXmlSettings source, target;
        source.settings.SetStringValue(Real(u"media-col", u"media-key"), CZString(u"x"));
        source.settings.SetOptionValue(Real(u"media-col", u"media-type"),
                                       ValueId::GetValueIdForStringValue(FeatureId(CZString(u"media-type")), CZString(u"labels")));
        source.settings.SetIsSpecified(Real(u"media-col"), false);
        SettingsImporter importer(std::unique_ptr<AttributeFilter>(new WithRule(rule)), target.settings);
        importer.ImportSettings(source.settings, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                AttributeTranslator::E_ACTION_REPLACE);
        const bool present = target.settings.GetRootListOfAttributes().FindAttribute(FeatureId(CZString(u"media-col"))) != nullptr;
        EXPECT_EQ(rule == 2, present) << rule;
    }
}

TEST(SettingsImporterTest, KeepingTheDestinationMergesListsAndTheCopyReportsItsChanges) {
    TestXmlSettings source, target;
    const FeatureIdWithContext subsets = Real(u"pages-per-subset");
    auto fill = [&](Settings& settings, std::initializer_list<int> values) {
        settings.SetValue(subsets, std::unique_ptr<AttributeValue>(new ListOfValues()));
        for (int v : values)
            settings.SetIntegerValue(FeatureIdWithContext(FeatureId(CZString(u"pages-per-subset")),
                                                          ListOfValuesItemId(settings.GetNumberOfListOfValuesItems(subsets))),
                                     v);
    };
    fill(source.settings, {1, 2});
    fill(target.settings, {7});
    target.settings.SetIntegerValue(Real(u"copies"), 4);
    Recorder recorder(target.changes);
    recorder.Deliver();
    SettingsImporter keep(std::unique_ptr<AttributeFilter>(new WithRule(3)), target.settings);
    keep.ImportSettings(source.settings, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                        AttributeTranslator::E_ACTION_ADD, true);
    EXPECT_EQ(3u, target.settings.GetNumberOfListOfValuesItems(subsets));
    EXPECT_TRUE(target.settings.IsSpecified(Real(u"copies"))) << "kept: not prepared";
    recorder.Deliver();

    SettingsImporter replace(std::unique_ptr<AttributeFilter>(new WithRule(3)), target.settings);
    replace.ImportSettings(source.settings, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                           AttributeTranslator::E_ACTION_REPLACE);
    EXPECT_EQ(2u, target.settings.GetNumberOfListOfValuesItems(subsets));
    EXPECT_FALSE(target.settings.IsSpecified(Real(u"copies"))) << "prepared and absent from the source";
    const std::vector<std::string> after = recorder.Deliver();
    const std::string copies = "22003:F" + std::to_string(FeatureId(CZString(u"copies")).GetFeatureEnum());
    const std::string list = "22003:F" + std::to_string(FeatureId(CZString(u"pages-per-subset")).GetFeatureEnum());
    EXPECT_NE(std::find(after.begin(), after.end(), copies), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), list), after.end());
}

}  // namespace

}  // namespace settings_importer_test
