#include <gtest/gtest.h>

#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "datamodel/attributes/Attribute.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/translators/SettingsIntersecter.h"
#include "datamodel/attributes/ValueId.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "tests/kqcore/datamodel/translators/TranslatorTestSupport.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "utilities/ground/Exceptions.h"

namespace settings_intersecter_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

// Requires the language version; answers nothing else.
class RequiresVersion : public kqcoretest::NoCapabilityPolicies {
public:
    bool IsRequired(const FeatureIdWithContext& feature, bool) const override {
        return feature.GetSetting().GetFeatureEnum() == static_cast<tagFeatureEnum>(kLanguageVersion);
    }
};

// Supports, for every setting, the content of one collection of its own.
class SmallCapabilities : public ICapabilitySource {
public:
    explicit SmallCapabilities(const FeaturePolicies* policies) : m_settings(Context()), m_pPolicies(policies) {
        m_settings.SetIntegerValue(Path({Feat(kMediaColDatabase), Item(0), Feat(kCopies)}), 2);
        m_settings.SetStringValue(Path({Feat(kMediaColDatabase), Item(0), Feat(kLanguageVersion)}), CZString(u"4"));
    }
    const ListValue* GetCapabilitiesForSetting(const SettingIdWithContext&) const override {
        int status = 3;
        return static_cast<const ListValue*>(m_settings.GetValue(Path({Feat(kMediaColDatabase), Item(0)}), status));
    }
    const FeaturePolicies* GetFeaturePolicies() const override { return m_pPolicies; }

    static SettingsContext Context() {
        return SettingsContext(SETTINGS_TEMP, nullptr, nullptr, nullptr, nullptr, nullptr, false,
                               IOECONTEXT_EXCLUSIVE, true, false, 0);
    }

private:
    Settings m_settings;
    const FeaturePolicies* m_pPolicies;
};

FeatureIdWithContext Member(unsigned item, int feature) {
    return Path({Feat(kMediaColDatabase), Item(item), Feat(feature)});
}

// Item 0 is the source collection (copies 2, version "3"), item 1 the
// target (copies 5, version "9").
struct CopyFixture {
    explicit CopyFixture(ICapabilitySource* capabilities) : settings(SmallCapabilities::Context()) {
        settings.SetCapabilitySource(capabilities);
        settings.SetIntegerValue(Member(0, kCopies), 2);
        settings.SetStringValue(Member(0, kLanguageVersion), CZString(u"3"));
        settings.SetIntegerValue(Member(1, kCopies), 5);
        settings.SetStringValue(Member(1, kLanguageVersion), CZString(u"9"));
    }
    void Copy() {
        settings.CopyValueIntersectingWithCapabilities(Path({Feat(kMediaColDatabase), Item(0)}),
                                                       Path({Feat(kMediaColDatabase), Item(1)}));
    }
    int Copies(int& out) const { return settings.GetIntegerValue(Member(1, kCopies), out); }
    int Version(CZString& out) const { return settings.GetStringValue(Member(1, kLanguageVersion), out); }
    Settings settings;
};

TEST(SettingsIntersecterTest, CollectionCopyKeepsOnlySupportedValues) {
    SmallDictionaryScope dictionaries;
    SmallCapabilities capabilities(nullptr);
    CopyFixture fixture(&capabilities);
    fixture.Copy();
    int copies = 0;
    CZString version;
    EXPECT_EQ(1, fixture.Copies(copies));
    EXPECT_EQ(2, copies);
    EXPECT_EQ(2, fixture.Version(version));  // "3" is not supported: unspecified
    EXPECT_TRUE(version == CZString(u"3"));
}

TEST(SettingsIntersecterTest, RequiredFeatureBelowTheRootKeepsItsValueAndTheDifferenceRemains) {
    SmallDictionaryScope dictionaries;
    RequiresVersion policies;
    SmallCapabilities capabilities(&policies);
    CopyFixture fixture(&capabilities);
    fixture.Copy();
    CZString version;
    EXPECT_EQ(1, fixture.Version(version));
    EXPECT_TRUE(version == CZString(u"3"));

    int status = 3;
    std::unique_ptr<AttributeValue> copy =
        fixture.settings.GetAttributeValueCopy(Path({Feat(kMediaColDatabase), Item(0)}), status);
    SettingsIntersecter intersecter(std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(nullptr, IOECONTEXT_EXCLUSIVE)),
                                    &policies, fixture.settings, Path({Feat(kMediaColDatabase), Item(0)}),
                                    static_cast<ListValue*>(copy.get()));
    const ListValue* supported = capabilities.GetCapabilitiesForSetting(FeatureIdWithContext());
    EXPECT_TRUE(intersecter.IntersectSettings(supported, AttributeTranslator::E_ACTION_MERGE));
    EXPECT_TRUE(intersecter.GetChangedSettings().IsEmpty());  // copies matched, the version is required
    EXPECT_THROW(intersecter.IntersectSettings(nullptr, AttributeTranslator::E_ACTION_MERGE), ExceptionInvalidArgument);
    EXPECT_THROW(intersecter.IntersectSettings(supported, AttributeTranslator::E_ACTION_REPLACE),
                 ExceptionInvalidArgument);
}

TEST(SettingsIntersecterTest, NonListTargetBecomesUnspecifiedOnlyWhenTheSourceDiffersOrIsMissing) {
    SmallDictionaryScope dictionaries;
    SmallCapabilities capabilities(nullptr);
    CopyFixture fixture(&capabilities);
    Settings& settings = fixture.settings;
    int copies = 0;
    settings.CopyValueIntersectingWithCapabilities(Member(0, kCopies), Member(1, kCopies));
    EXPECT_EQ(2, settings.GetIntegerValue(Member(1, kCopies), copies));
    settings.SetIntegerValue(Member(1, kCopies), 2);
    settings.CopyValueIntersectingWithCapabilities(Member(0, kCopies), Member(1, kCopies));
    EXPECT_EQ(1, settings.GetIntegerValue(Member(1, kCopies), copies));
    settings.CopyValueIntersectingWithCapabilities(Member(0, FeatureIds::kMediaKey), Member(1, kCopies));
    EXPECT_EQ(2, settings.GetIntegerValue(Member(1, kCopies), copies));
    // A missing target is left missing.
    settings.CopyValueIntersectingWithCapabilities(Member(0, kCopies), Member(2, kCopies));
    EXPECT_EQ(3, settings.GetIntegerValue(Member(2, kCopies), copies));
}

TEST(SettingsIntersecterTest, ListTargetWithoutCapabilitySourceIsLeftAlone) {
    SmallDictionaryScope dictionaries;
    CopyFixture fixture(nullptr);
    fixture.Copy();
    int copies = 0;
    EXPECT_EQ(1, fixture.Copies(copies));
    EXPECT_EQ(5, copies);
}

TEST(SettingsIntersecterTest, CopiedInstanceKeepsItsCapabilitySource) {
    SmallDictionaryScope dictionaries;
    SmallCapabilities capabilities(nullptr);
    CopyFixture fixture(&capabilities);
    Settings copy(fixture.settings);
    EXPECT_EQ(&capabilities, copy.GetCapabilitySource());
    copy.CopyValueIntersectingWithCapabilities(Path({Feat(kMediaColDatabase), Item(0)}),
                                               Path({Feat(kMediaColDatabase), Item(1)}));
    CZString version;
    EXPECT_EQ(2, copy.GetStringValue(Member(1, kLanguageVersion), version));
}

}  // namespace

namespace {

TEST(SettingsIntersecterTest, TheIntersectionReportsWhatItMadeUnspecified) {
    kqcoretest::TestXmlSettings target;
    const FeatureIdWithContext mediaCol{FeatureId(CZString(u"media-col"))};
    const FeatureIdWithContext key(mediaCol, FeatureId(CZString(u"media-key")));
    const FeatureIdWithContext type(mediaCol, FeatureId(CZString(u"media-type")));
    const ValueId labels = ValueId::GetValueIdForStringValue(FeatureId(CZString(u"media-type")), CZString(u"labels"));
    const FeatureId keyFeature(CZString(u"media-key"));
    target.settings.SetOptionValue(key, ValueId::DoesValueIdExist(keyFeature, CZString(u"intersected-key"))
                                            ? ValueId::GetValueIdForStringValue(keyFeature, CZString(u"intersected-key"))
                                            : ValueId::CreateNewValue(keyFeature, CZString(u"intersected-key"), VALUE_ANY));
    ASSERT_TRUE(target.settings.IsSpecified(key));
    target.settings.SetOptionValue(type, labels);
    kqcoretest::TestXmlSettings other;
    other.settings.SetOptionValue(type, labels);
    kqcoretest::Recorder recorder(target.changes);
    recorder.Deliver();
    ListValue& list = target.settings.GetRootListOfAttributes().FindAttribute(FeatureId(CZString(u"media-col")))
                          ->GetAttributeValue()->GetListValue();
    const ListValue& supported = other.settings.GetRootListOfAttributes().FindAttribute(FeatureId(CZString(u"media-col")))
                                     ->GetAttributeValue()->GetListValue();
    SettingsIntersecter intersecter(
        std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(&target.policies, IOECONTEXT_INCLUSIVE)),
        &target.policies, target.settings, mediaCol, &list);
    EXPECT_FALSE(intersecter.IntersectSettings(&supported, AttributeTranslator::E_ACTION_MERGE));
    EXPECT_FALSE(target.settings.IsSpecified(key));
    EXPECT_TRUE(target.settings.IsSpecified(type));
    EXPECT_EQ(std::vector<std::string>{"22003:" + Describe(key)}, recorder.Deliver());
}

}  // namespace

// A list without counterpart is made unspecified only when the policies call
// it a managed parent; otherwise the difference remains. Equal values and
// unspecified simple values are left alone.
TEST(SettingsIntersecterTest, ListsWithoutCounterpartAndValuesLeftAlone) {
    kqcoretest::TestXmlSettings target;
    const FeatureIdWithContext copies{FeatureId(CZString(u"copies"))};
    const FeatureIdWithContext jobName{FeatureId(CZString(u"job-name"))};
    const FeatureIdWithContext mediaCol{FeatureId(CZString(u"media-col"))};  // a managed parent
    const FeatureIdWithContext userPaper{FeatureId(CZString(u"zdrv-user-paper-col"))};  // an unmanaged one
    Settings& s = target.settings;
    s.SetIntegerValue(copies, 2);
    s.SetStringValue(jobName, CZString(u"kept"));
    s.SetIsSpecified(jobName, false);
    s.SetStringValue(FeatureIdWithContext(mediaCol, FeatureId(CZString(u"media-info"))), CZString(u"a"));
    s.SetStringValue(FeatureIdWithContext(userPaper, FeatureId(CZString(u"media-info"))), CZString(u"b"));
    kqcoretest::TestXmlSettings other;
    other.settings.SetIntegerValue(copies, 2);

    SettingsIntersecter intersecter(
        std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(&target.policies, IOECONTEXT_INCLUSIVE)),
        &target.policies, s, FeatureIdWithContext(), &s.GetRootListOfAttributes());
    EXPECT_TRUE(intersecter.IntersectSettings(&other.settings.GetRootListOfAttributes(),
                                              AttributeTranslator::E_ACTION_MERGE))
        << "the unmanaged list differs and stays";
    EXPECT_TRUE(s.IsSpecified(copies));
    EXPECT_FALSE(s.IsSpecified(mediaCol));
    EXPECT_TRUE(s.IsSpecified(userPaper));
    CZString name;
    EXPECT_EQ(2, s.GetStringValue(jobName, name));
    EXPECT_TRUE(name == CZString(u"kept"));
    EXPECT_EQ(1u, intersecter.GetChangedSettings().GetSize()) << "only media-col was made unspecified";
}

}  // namespace settings_intersecter_test
