// The pick-list builder over an option capability: which entries are
// shown, which may be chosen, which holds the current value, and what the
// capability adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_option_feature_state_test {

using kqguitest::Numbered;

namespace {

ValueId V(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

// The supported, enabled and selected marks are left at their defaults, so any mark seen in a
// result was set by buildItems.
UIListItem Item(const char16_t* text, int value) {
    UIListItem item;
    item.text = CZString(text);
    item.value = static_cast<DataModelIds::tagValueEnum>(value);
    return item;
}

// value, supported, enabled, selected of each entry.
std::vector<std::string> Marks(const std::vector<UIListItem>& items) {
    // An entry with every mark reads "5420 shown enabled selected", a bare one "5420". The text is
    // left out, so comparisons cover order, values and marks but not the wording.
    std::vector<std::string> out;
    for (const UIListItem& item : items) {
        out.push_back(std::to_string(item.value) + (item.supported ? " shown" : "") + (item.enabled ? " enabled" : "") +
                      (item.selected ? " selected" : ""));
    }
    return out;
}

// Builds the lists against a sides feature that offers one-sided and long edge only; short edge
// stays out so that the tests have a value the capability does not offer.
class UIOptionFeatureStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The feature is supported twice, in the model here and in the capabilities next, before
        // its values are stated.
        features.Support(FeatureIds::kSides);
        features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                          Numbered(FeatureIds::kSides).GetFeatureId(), true);
        features.GetCapabilitiesRef().SetSupportedValues(
            Numbered(FeatureIds::kSides), {V(ValueIds::kSides_OneSided), V(ValueIds::kSides_TwoSidedLongEdge)}, false);
    }
    // The list is made anew on each call, so marks set for one list kind can't show up under the
    // next. It holds four entries: unspecified (5001), one-sided (5420), short edge (5422) and
    // long edge (5421), in that order.
    std::vector<std::string> Build(int listKind, bool addMissing) {
        UIOptionFeatureState state(features, Numbered(FeatureIds::kSides));
        std::vector<UIListItem> items = {Item(u"None", ValueIds::kAny_Unspecified),
                                         Item(u"One-sided", ValueIds::kSides_OneSided),
                                         Item(u"Short edge", ValueIds::kSides_TwoSidedShortEdge),
                                         Item(u"Long edge", ValueIds::kSides_TwoSidedLongEdge)};
        // The state object is there to supply the capability; the marking itself is a static
        // function that changes the list in place.
        UIOptionFeatureState::buildItems(items, Numbered(FeatureIds::kSides), features, state.getCapability(), listKind,
                                         addMissing);
        return Marks(items);
    }
    kqguitest::FrameFeatureServices features;
};

TEST_F(UIOptionFeatureStateTest, MarksTheEntriesTheCapabilityOffersAndTheCurrentValue) {
    features.GetOptionFeature(Numbered(FeatureIds::kSides)).SetValue(V(ValueIds::kSides_OneSided));
    for (int kind : {5, 6, 8, 23}) {
        SCOPED_TRACE(kind);
        // The unspecified entry is shown and enabled although the capability does not list it.
        // Short edge, which is not offered, loses its marks but keeps its place in the list.
        EXPECT_EQ(Build(kind, false), (std::vector<std::string>{"5001 shown enabled", "5420 shown enabled selected",
                                                                "5422", "5421 shown enabled"}));
    }
    // Another list kind leaves the entries as they were.
    EXPECT_EQ(Build(7, false), (std::vector<std::string>{"5001", "5420", "5422", "5421"}));
}

TEST_F(UIOptionFeatureStateTest, WithoutAValueTheUnspecifiedEntryIsSelectedAndMissingValuesAreAdded) {
    // Replaces the two values from SetUp with three, so that two of them are absent from the list
    // built below. No current value is set in this test.
    features.GetCapabilitiesRef().SetSupportedValues(
        Numbered(FeatureIds::kSides),
        {V(ValueIds::kSides_OneSided), V(ValueIds::kSides_TwoSidedLongEdge), V(ValueIds::kSides_TwoSidedShortEdge)},
        false);
    UIOptionFeatureState state(features, Numbered(FeatureIds::kSides));
    std::vector<UIListItem> items = {Item(u"None", ValueIds::kAny_Unspecified),
                                     Item(u"One-sided", ValueIds::kSides_OneSided)};
    // With the last argument true the list grows from two entries to four: 5421 and 5422 are
    // appended after those given, already shown and enabled.
    UIOptionFeatureState::buildItems(items, Numbered(FeatureIds::kSides), features, state.getCapability(), 5, true);
    EXPECT_EQ(Marks(items), (std::vector<std::string>{"5001 shown enabled selected", "5420 shown enabled",
                                                      "5421 shown enabled", "5422 shown enabled"}));
    // Marks() leaves the texts out, so this checks that an appended entry also received a text to
    // display.
    EXPECT_FALSE(items[2].text.IsEmpty());
}

// The current value, short edge, is neither offered by the capability nor present in the list.
// Because the feature is user definable, the entry with value 1 stands in for it and is selected.
TEST_F(UIOptionFeatureStateTest, AValueNotOfferedSelectsTheUserDefinedEntryWhereUsersMayDefineValues) {
    features.GetCapabilitiesRef().AddUserDefinableFeature(FeatureIdWithContext(),
                                                          Numbered(FeatureIds::kSides).GetFeatureId(), true);
    features.GetOptionFeature(Numbered(FeatureIds::kSides)).SetValue(V(ValueIds::kSides_TwoSidedShortEdge));
    UIOptionFeatureState state(features, Numbered(FeatureIds::kSides));
    std::vector<UIListItem> items = {Item(u"One-sided", ValueIds::kSides_OneSided), Item(u"Custom", 1)};
    // Missing values are not requested, so the offered long edge is not appended and the list
    // keeps its two entries.
    UIOptionFeatureState::buildItems(items, Numbered(FeatureIds::kSides), features, state.getCapability(), 5, false);
    EXPECT_EQ(Marks(items), (std::vector<std::string>{"5420 shown enabled", "1 shown enabled selected"}));
}

// The services do support the feature here, but the null capability passed in decides: nothing is
// marked, and nothing is added even though missing values are requested.
TEST_F(UIOptionFeatureStateTest, NoCapabilityLeavesTheEntriesAlone) {
    std::vector<UIListItem> items = {Item(u"One-sided", ValueIds::kSides_OneSided)};
    UIOptionFeatureState::buildItems(items, Numbered(FeatureIds::kSides), features, nullptr, 5, true);
    EXPECT_EQ(Marks(items), (std::vector<std::string>{"5420"}));
}

}  // namespace

namespace {

using kqguitest::PickOneStates;

// The info button's text and marks over the feature's and the options' messages.
TEST(UIOptionFeatureStateMessagesTest, TheRestrictionComesFirstThenTheInformationThenTheOptionsCombined) {
    // The options map is keyed by value id and holds only options with messages of their own. The
    // three flags are the expected answers for the information, the restriction and the long edge
    // option.
    struct Case {
        InterpretedState feature;
        std::map<int, InterpretedState> options;
        const char* text;
        bool info, restriction, longEdgeRestricted;
    };
    // The text and the flags are separate: in the first case the button shows only "F-cbr", yet
    // the information flag is true as well. That restriction belongs to the feature, so the long
    // edge option does not count as restricted.
    const Case cases[] = {
        {PickOneStates::Messages(u"F-info", u"F-cbr"), {}, "F-cbr", true, true, false},
        {PickOneStates::Messages(u"F-info", u""), {}, "F-info", true, false, false},
        // Only an option is restricted: the feature's own restriction is empty.
        {PickOneStates::Enabled(),
         {{ValueIds::kSides_TwoSidedLongEdge, PickOneStates::Messages(u"", u"O-cbr")}},
         "O-cbr",
         false,
         true,
         true},
        {PickOneStates::Enabled(),
         {{ValueIds::kSides_TwoSidedLongEdge, PickOneStates::Messages(u"O-info", u"")}},
         "O-info",
         true,
         false,
         false},
        {PickOneStates::Enabled(), {}, "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kqguitest::PickOneFeatures features;
        features.Offer(FeatureIds::kSides, {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge});
        // The messages are in place before the state object is built, so it can't pick up the
        // states of an empty setup.
        features.states.feature = c.feature;
        features.states.options = c.options;
        UIOptionFeatureState state(features, Numbered(FeatureIds::kSides));
        EXPECT_EQ(kqguitest::Narrow(state.getInfoButtonText().c_str()), c.text);
        EXPECT_EQ(state.hasInfoMessage(*state.getInterpretedState()), c.info);
        // The argument is the feature's own interpreted state, but the options count too: in the
        // "O-cbr" case the answer is true though only the long edge option carries a restriction.
        EXPECT_EQ(state.hasRestrictionMessage(*state.getInterpretedState()), c.restriction);
        EXPECT_EQ(state.optionHasRestrictionMessage(ValueIds::kSides_TwoSidedLongEdge), c.longEdgeRestricted);
        // One-sided has no message in any of the cases, so a restriction on the feature or on the
        // long edge must not spread to it.
        EXPECT_FALSE(state.optionHasRestrictionMessage(ValueIds::kSides_OneSided));
    }
}

// The fourth argument makes the search ignore case: "ONE-SIDED" finds one-sided with true and
// nothing with false.
TEST(UIOptionFeatureStateMessagesTest, AnOfferedValueIsFoundByItsDisplayString) {
    kqguitest::PickOneFeatures features;
    features.Offer(FeatureIds::kSides, {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge});
    CZString shown;
    EXPECT_TRUE(UIOptionFeatureState::FindOptionValueByDisplayString(features, Numbered(FeatureIds::kSides),
                                                                     CZString(u"ONE-SIDED"), true, shown));
    // The output string receives the offered value's own spelling, not the text searched for.
    EXPECT_EQ(kqguitest::Narrow(shown.c_str()), "one-sided");
    EXPECT_FALSE(UIOptionFeatureState::FindOptionValueByDisplayString(features, Numbered(FeatureIds::kSides),
                                                                      CZString(u"ONE-SIDED"), false, shown));
    // Short edge was not offered above, so it is not found even when case is ignored: the search
    // covers the offered values, not every value of the feature.
    EXPECT_FALSE(UIOptionFeatureState::FindOptionValueByDisplayString(features, Numbered(FeatureIds::kSides),
                                                                      CZString(u"two-sided-short-edge"), true, shown));
}

}  // namespace

}  // namespace ui_option_feature_state_test
