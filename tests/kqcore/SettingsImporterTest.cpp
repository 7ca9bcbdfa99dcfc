#include <gtest/gtest.h>

#include "datamodel/datamodeldll/Settings.h"
#include "datamodel/translators/SettingsImporter.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "utilities/debuggingandexceptions/Exceptions.h"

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

TEST(SettingsImporterTest, ImportsWhatTheFilterAdmitsAndRefusesOtherImportKinds) {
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
    EXPECT_THROW(importer.ImportSettings(source, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                         AttributeTranslator::E_ACTION_REPLACE),
                 ExceptionInvalidArgument);
    EXPECT_THROW(importer.ImportSettings(source, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                         AttributeTranslator::E_ACTION_MERGE),
                 ExceptionInvalidArgument);
}

}  // namespace
