// The natural-language colour data source in a data model populated from a
// test printer and the UI sources (tests/support/UIRuleRig.h): what it
// declares while integrating, what the first capabilities change of
// "natural-language-adjustment-col" adds in each UI language, and how the
// rows it hands over steer the four choices and the list buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/color/UINaturalLanguageColorRows.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_natural_language_color_handler_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

// Populates a model with a test printer and checks what the colour data source adds when support
// for the collection feature is first announced. The language's text table must be in place before
// the model is populated, because the set of rows and values depends on it. RowCount listens to
// the rule runner and logs the number of each row handed over, which shows both the first delivery
// and that later announcements bring nothing more. The last tests write choices and flags and read
// back the states that the rows produce.
constexpr int kCollection = FeatureIds::kNaturalLanguageAdjustmentCol;
constexpr int kModifier = 2257, kColors = 2258, kMagnitude = 2259, kAdjustment = 2260;
constexpr int kMoveUp = 2261, kMoveUpEnabled = 2262, kMoveDown = 2263, kMoveDownEnabled = 2264;
constexpr int kDelete = 2265, kDeleteEnabled = 2266, kNew = 2267, kSelectionCount = 2271, kColorMode = 2272;
constexpr int kNone = 5001;
constexpr int kAllColorsExcept = 20228, kGenericColors = 20244, kRed = 20253, kAllExceptWhite = 20261;
constexpr int kALotMore = 20262, kWarm = 20282, kBasic = 20306;

FeatureIdWithContext Job(int number) { return UIRuleRig::Job(number); }

// Counts the rows of the member handed over on this thread.
class RowCount : public DeviceRuleRunner::Trace {
public:
    // The thread has one current trace. A second RowCount made on the same thread takes over from
    // the first, and its destructor leaves the thread with none.
    RowCount() { DeviceRuleRunner::SetThreadTrace(this); }
    ~RowCount() override { DeviceRuleRunner::SetThreadTrace(nullptr); }
    void OnRow(const char16_t* member, int row) override {
        // Rows of other members pass through the same trace and are ignored. The conversion to a
        // string makes this a comparison of the text and not of two pointers.
        if (std::u16string(member) == u"IntegrateNaturalLanguageRules") rows.push_back(row);
    }
    std::vector<int> rows;
};

class NaturalLanguageColorHandlerTest : public ::testing::Test {
protected:
    // The printer supports the collection (a change the capabilities announce
    // when population releases its notifications) in a thread of language.
    void Populate(const std::string& language, bool supported = true) {
        // An empty language leaves the thread's text table as it is. Otherwise the table gets a
        // single line, the text that the test of the display strings expects for kRed.
        if (!language.empty()) kqguitest::UseTextTable(language, "11236\tTest red\n");
        rig.printer.declare = [supported](ICapabilitiesIntegrator& capabilities, SourceDataIntegratorInterfaces&) {
            // Without support nothing is announced during population, so a test can trigger the
            // first notification itself later.
            if (supported) capabilities.AddSupportedFeatures(FeatureIdWithContext(), {UIRuleRig::F(kCollection)}, true);
        };
        rig.Populate();
    }
    FeatureServices& Services() { return rig.Services(); }
    std::vector<int> Offered(int feature) {
        std::vector<ValueId> values;
        rig.Model().GetCapabilitiesManager().GetSupportedValues(Job(feature), values);
        std::vector<int> numbers;
        for (const ValueId& value : values) numbers.push_back(value.GetValueEnum());
        // The capabilities keep an order of their own, so callers compare sets of numbers in
        // ascending order.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    bool JobSupports(int feature) { return Services().IsFeatureSupported(Job(feature), false); }
    InterpretedState State(int feature) {
        // The feature and its capabilities are fetched anew on each call, so a call made after
        // Choose sees what the rules have decided since.
        std::unique_ptr<FeatureRef> ref = Services().GetFeature(Job(feature));
        std::unique_ptr<CapabilitiesNode> capabilities = ref->GetCapabilities();
        return capabilities->GetInterpretedState();
    }
    int Option(int feature) { return Services().GetOptionFeature(Job(feature)).GetValue().GetValueEnum(); }
    void Choose(int feature, int value) {
        rig.Write([&](FeatureServices& services) {
            services.GetOptionFeature(Job(feature)).SetValue(UIRuleRig::V(value));
        });
    }

    // Declared before rig, so the trace is in place before the model is built and stays until
    // after the model is destroyed.
    RowCount rowCount;
    UIRuleRig rig;
};

// ---- Declared while integrating ----

TEST_F(NaturalLanguageColorHandlerTest, TheRowsHoldThirteenFeaturesAndSeventySixValues) {
    EXPECT_EQ(UINaturalLanguageColorRows::kFeatureCount, 13u);
    EXPECT_EQ(UINaturalLanguageColorRows::kValueCount, 76u);
    // The offered rows are 5 modifiers, 17 colours, 7 magnitudes, 25 adjustments and 2 modes,
    // which makes 56. A row added to the tables must be reflected in these counts.
    EXPECT_EQ(UINaturalLanguageColorRows::kOfferedCount, 56u);
}

TEST_F(NaturalLanguageColorHandlerTest, FeaturesAndValuesExistWithTheirTextsInAnyLanguage) {
    // Japanese gets no rows or offered values, as the language cases below show. What is found
    // here therefore comes from integration and not from the later step that depends on the
    // language.
    Populate("ja");
    for (std::size_t i = 0; i < UINaturalLanguageColorRows::kFeatureCount; ++i) {
        const UINaturalLanguageColorRows::FeatureRow& row = UINaturalLanguageColorRows::kFeatures[i];
        EXPECT_EQ(FeatureId(CZString(row.keyword)).GetFeatureEnum(), row.number);
    }
    for (std::size_t i = 0; i < UINaturalLanguageColorRows::kValueCount; ++i) {
        const UINaturalLanguageColorRows::ValueRow& row = UINaturalLanguageColorRows::kValues[i];
        // The keyword is looked up together with its feature, since a keyword alone does not name
        // one value.
        EXPECT_EQ(ValueId(FeatureId(static_cast<tagFeatureEnum>(row.feature)), CZString(row.keyword)).GetValueEnum(),
                  row.number);
    }
    EXPECT_EQ(FeatureId(CZString(u"zdrv-priv-nl-colors")).GetFeatureEnum(), kColors);
    // One keyword, two features, two numbers.
    EXPECT_EQ(ValueId(FeatureId(CZString(u"zdrv-priv-nl-modifier")), CZString(u"zdrv-dark")).GetValueEnum(), 20231);
    EXPECT_EQ(ValueId(FeatureId(CZString(u"zdrv-priv-nl-adjustment")), CZString(u"zdrv-dark")).GetValueEnum(), 20273);
    // The display text comes from the table of the thread's language.
    EXPECT_EQ(ValueId(static_cast<tagValueEnum>(kRed)).GetDisplayString(), CZString(u"Test red"));
    // The table set up by Populate has no line for kBasic, and this name is what comes back in
    // place of a translated text.
    EXPECT_EQ(ValueId(static_cast<tagValueEnum>(kBasic)).GetDisplayString(), CZString(u"zdrv-color-mode-basic"));
    // For this language the rules count as integrated although kColors is not supported, so it is
    // the second half that must be false.
    EXPECT_FALSE(rig.naturalLanguageColor->areRulesIntegrated() && JobSupports(kColors));
}

TEST_F(NaturalLanguageColorHandlerTest, NothingIsExported) {
    // A language with rows is used, so there is something in the model that could have been
    // exported.
    Populate("en-us");
    AttributeBytesNameSpacesId space;
    AttributeBytesRawList list;
    EXPECT_FALSE(rig.naturalLanguageColor->ExportSettings(space, list));
    EXPECT_TRUE(list.IsEmpty());
}

// ---- The first capabilities change, by language ----

TEST_F(NaturalLanguageColorHandlerTest, EachLanguageGetsItsValuesAndRows) {
    struct Case {
        std::string language;
        std::vector<int> modifiers;  // empty: nothing offered, nothing added
        std::vector<int> rows;
    };
    // French, Italian and Spanish get rows 12 and 13 on top of the common eleven, and they lose
    // kAllColorsExcept from the modifiers. The upper-case FR must behave like fr, so the case of
    // the language name does not matter.
    const std::vector<int> eleven{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<int> thirteen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const std::vector<int> five{20229, 20231, 20230, 20232, kAllColorsExcept};
    const std::vector<int> four{20229, 20231, 20230, 20232};
    for (const Case& c : {Case{"en-us", five, eleven}, Case{"de", five, eleven}, Case{"fr", four, thirteen},
                          Case{"it", four, thirteen}, Case{"es", four, thirteen}, Case{"FR", four, thirteen},
                          Case{"ja", {}, {}}, Case{"pt-br", {}, {}}}) {
        SCOPED_TRACE(c.language);
        // Each language needs its own log and its own model, because the rows are added once per
        // model. The log must exist before one is populated, or the first delivery would be
        // missed; the fixture's own rig stays unpopulated in this test.
        RowCount rows;
        UIRuleRig one;
        kqguitest::UseTextTable(c.language, "");
        one.printer.declare = [](ICapabilitiesIntegrator& capabilities, SourceDataIntegratorInterfaces&) {
            capabilities.AddSupportedFeatures(FeatureIdWithContext(), {UIRuleRig::F(kCollection)}, true);
        };
        one.Populate();
        // This holds for Japanese and Brazilian Portuguese too: it tells that the first
        // notification was dealt with, not that rows were added.
        EXPECT_TRUE(one.naturalLanguageColor->areRulesIntegrated());
        std::vector<ValueId> offered;
        one.Model().GetCapabilitiesManager().GetSupportedValues(Job(kModifier), offered);
        std::vector<int> numbers;
        for (const ValueId& value : offered) numbers.push_back(value.GetValueEnum());
        std::vector<int> wanted = c.modifiers;
        // The capabilities keep their own order; the rows' is checked below.
        std::sort(wanted.begin(), wanted.end());
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, wanted);
        EXPECT_EQ(rows.rows, c.rows);
        // The page comes as a whole or not at all. Either all the features listed below are
        // supported and the mode defaults to kBasic, or none of them is and there is no such
        // default.
        const bool page = !c.modifiers.empty();
        for (int feature : {kModifier, kColors, kMagnitude, kAdjustment, kMoveUpEnabled, kMoveDownEnabled,
                            kDeleteEnabled, kSelectionCount, kColorMode})
            EXPECT_EQ(one.Services().IsFeatureSupported(Job(feature), false), page) << feature;
        ValueId mode;
        // The result is kept because the mode may have no default, in which case its value must
        // not count. Both a missing default and a different one satisfy the languages without a
        // page.
        const bool hasDefault = one.Model().GetDefaultSettings().GetOptionFeature(Job(kColorMode)).GetDefaultValue(
            mode, FeatureRef::UFAE_NO_ASSERT);
        EXPECT_EQ(hasDefault && mode.GetValueEnum() == kBasic, page);
        // Later notifications add nothing, whatever the language.
        ICapabilitiesIntegrator& capabilities = one.Model().GetCapabilitiesManager();
        // Support is withdrawn first so that adding it again is a real change and is announced.
        capabilities.MakeFeatureUnsupported(Job(kCollection));
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), {UIRuleRig::F(kCollection)}, true);
        EXPECT_EQ(rows.rows, c.rows);
    }
}

// The rows give the values in the order the page offers them; the capabilities hold them all.
TEST_F(NaturalLanguageColorHandlerTest, TheOfferedValuesStandInTheirOrder) {
    Populate("en-us");
    const auto rows = [](int feature) {
        std::vector<int> numbers;
        // The table holds the rows of all features together, so this filters by feature and keeps
        // the table's order. The five features checked below account for all 56 rows.
        for (std::size_t i = 0; i < UINaturalLanguageColorRows::kOfferedCount; ++i) {
            const UINaturalLanguageColorRows::OfferedRow& row = UINaturalLanguageColorRows::kOffered[i];
            if (row.feature == feature)
                numbers.push_back(ValueId(FeatureId(static_cast<tagFeatureEnum>(feature)), CZString(row.keyword))
                                      .GetValueEnum());
        }
        return numbers;
    };
    const auto sorted = [](std::vector<int> numbers) {
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    const std::vector<int> colors{20244, 20253, 20249, 20256, 20258, 20246, 20247, 20245, 20250,
                                  20254, 20248, 20252, 20255, 20259, 20251, 20257, 20260};
    const std::vector<int> magnitudes{20262, 20265, 20266, 20267, 20269, 20271, 20272};
    const std::vector<int> adjustments{20273, 20274, 20275, 20276, 20279, 20281, 20282, 20283, 20284,
                                       20285, 20286, 20287, 20288, 20289, 20292, 20293, 20295, 20298,
                                       20299, 20300, 20301, 20302, 20303, 20304, 20305};
    EXPECT_EQ(rows(kModifier), (std::vector<int>{20229, 20231, 20230, 20232, kAllColorsExcept}));
    EXPECT_EQ(rows(kColors), colors);
    EXPECT_EQ(rows(kMagnitude), magnitudes);
    EXPECT_EQ(rows(kAdjustment), adjustments);
    EXPECT_EQ(rows(kColorMode), (std::vector<int>{20306, 20307}));
    // The same numbers are expected from the capabilities, but sorted, because only the rows carry
    // the order of the page.
    EXPECT_EQ(Offered(kColors), sorted(colors));
    EXPECT_EQ(Offered(kMagnitude), sorted(magnitudes));
    EXPECT_EQ(Offered(kAdjustment), sorted(adjustments));
    EXPECT_EQ(Offered(kColorMode), (std::vector<int>{20306, 20307}));
}

TEST_F(NaturalLanguageColorHandlerTest, ASecondNotificationAddsNothing) {
    Populate("en-us");
    // The later check for 11 rows means something only if the first notification has delivered
    // them, so the test stops here otherwise.
    ASSERT_EQ(rowCount.rows.size(), 11u);
    const unsigned before = rig.naturalLanguageColor->notifications;
    ICapabilitiesIntegrator& capabilities = rig.Model().GetCapabilitiesManager();
    capabilities.MakeFeatureUnsupported(Job(kCollection));
    capabilities.AddSupportedFeatures(FeatureIdWithContext(), {UIRuleRig::F(kCollection)}, true);
    // The counter proves that the second notification did arrive. The unchanged row count then
    // means it was ignored, not that it was never sent.
    EXPECT_GT(rig.naturalLanguageColor->notifications, before);
    EXPECT_EQ(rowCount.rows.size(), 11u);
    EXPECT_EQ(Offered(kModifier).size(), 5u);
}

TEST_F(NaturalLanguageColorHandlerTest, TheColourModeHasNoDefaultBeforeTheFirstNotification) {
    Populate("en-us", false);
    EXPECT_FALSE(rig.naturalLanguageColor->areRulesIntegrated());
    ValueId mode;
    // The mode may have no default at all or some other one; only a default of kBasic would mean
    // that the rows' step had already run.
    EXPECT_FALSE(rig.Model().GetDefaultSettings().GetOptionFeature(Job(kColorMode)).GetDefaultValue(
                     mode, FeatureRef::UFAE_NO_ASSERT) &&
                 mode.GetValueEnum() == kBasic);
    EXPECT_TRUE(rowCount.rows.empty());
    // This is the first notification, sent outside population. The next line expects its effect at
    // once, with no further call in between.
    rig.Model().GetCapabilitiesManager().AddSupportedFeatures(FeatureIdWithContext(), {UIRuleRig::F(kCollection)}, true);
    EXPECT_TRUE(rig.naturalLanguageColor->areRulesIntegrated());
    // The value is read right after this, so the test stops if no default was found.
    ASSERT_TRUE(rig.Model().GetDefaultSettings().GetOptionFeature(Job(kColorMode)).GetDefaultValue(
        mode, FeatureRef::UFAE_NO_ASSERT));
    EXPECT_EQ(mode.GetValueEnum(), kBasic);
    EXPECT_EQ(rowCount.rows.size(), 11u);
}

// ---- The rows at work ----

TEST_F(NaturalLanguageColorHandlerTest, ThePhraseFillsFromLeftToRight) {
    Populate("en-us");
    ASSERT_EQ(Option(kColors), kNone);
    // With no colour chosen, the modifier and the button for a new entry are both disabled and
    // hidden. The magnitude and the adjustment are disabled too, but the magnitude stays visible.
    InterpretedState add = State(kNew), modifier = State(kModifier);
    EXPECT_TRUE(add.IsDisabled());
    EXPECT_TRUE(add.IsHidden());
    EXPECT_TRUE(modifier.IsDisabled());
    EXPECT_TRUE(modifier.IsHidden());
    EXPECT_TRUE(State(kMagnitude).IsDisabled());
    EXPECT_TRUE(State(kAdjustment).IsDisabled());
    EXPECT_FALSE(State(kMagnitude).IsHidden());

    // A colour frees the modifier and the magnitude together. The adjustment still waits for a
    // magnitude, and the new-entry button stays hidden until the adjustment is chosen as well.
    Choose(kColors, kRed);
    EXPECT_FALSE(State(kModifier).IsDisabled());
    EXPECT_FALSE(State(kModifier).IsHidden());
    EXPECT_FALSE(State(kMagnitude).IsDisabled());
    EXPECT_TRUE(State(kAdjustment).IsDisabled());
    EXPECT_TRUE(State(kNew).IsHidden());

    Choose(kMagnitude, kALotMore);
    EXPECT_FALSE(State(kAdjustment).IsDisabled());
    EXPECT_TRUE(State(kNew).IsHidden());

    // Colour, magnitude and adjustment are now set, which is enough for the button. The modifier
    // was never chosen, so it is optional.
    Choose(kAdjustment, kWarm);
    EXPECT_FALSE(State(kNew).IsDisabled());
    EXPECT_FALSE(State(kNew).IsHidden());
}

TEST_F(NaturalLanguageColorHandlerTest, TheListButtonsFollowTheirFlags) {
    Populate("en-us");
    // Starts at -1 so that the 0 below must have come from the model.
    int count = -1;
    EXPECT_TRUE(Services().GetIntegerFeature(Job(kSelectionCount)).GetValue(count));
    EXPECT_EQ(count, 0);
    for (int button : {kMoveUp, kMoveDown, kDelete}) EXPECT_TRUE(State(button).IsDisabled()) << button;
    // Two of the three flags are set and the third is left alone. The mixed result shows that each
    // button follows its own flag and not a common one.
    rig.Write([](FeatureServices& services) {
        services.GetBooleanFeature(Job(kDeleteEnabled)).SetValue(true);
        services.GetBooleanFeature(Job(kMoveDownEnabled)).SetValue(true);
    });
    EXPECT_FALSE(State(kDelete).IsDisabled());
    EXPECT_FALSE(State(kMoveDown).IsDisabled());
    EXPECT_TRUE(State(kMoveUp).IsDisabled());
}

TEST_F(NaturalLanguageColorHandlerTest, TheGenericColoursAreNeverAllColoursExcept) {
    Populate("en-us");
    // A colour comes first because the modifier is disabled until one is chosen.
    Choose(kColors, kRed);
    Choose(kModifier, kAllColorsExcept);
    // Without this the last check could pass merely because the modifier was never accepted.
    ASSERT_EQ(Option(kModifier), kAllColorsExcept);
    Choose(kColors, kGenericColors);
    // Either choice may give way when the second is made; the test only demands that the two never
    // stand together.
    EXPECT_FALSE(Option(kColors) == kGenericColors && Option(kModifier) == kAllColorsExcept)
        << Option(kColors) << " " << Option(kModifier);
}

}  // namespace

}  // namespace ui_natural_language_color_handler_test
