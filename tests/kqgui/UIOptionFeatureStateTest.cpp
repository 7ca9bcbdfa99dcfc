// The pick-list builder over an option capability: which entries are
// shown, which may be chosen, which holds the current value, and what the
// capability adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/UIOptionFeatureState.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/OptionCapability.h"

namespace ui_option_feature_state_test {

using kqguitest::Numbered;

namespace {

// Runs the pick-list builder over small hand-made lists and compares the flags it sets on each
// entry, then checks the messages and the lookup by display string. The list tests share a fixture
// whose capability offers two of the three side values, so one entry is always there to be refused
// unless a test widens the offer. The builder changes the caller's vector in place, and Marks
// turns the result into short strings for comparison. The message and lookup tests use a different
// set of feature services, in which the interpreted states can be set by hand.
constexpr int kSides = 46;
// These numbers appear again as text in the expected marks, so "5420 shown" means the one-sided
// entry is supported.
constexpr int kUnspecified = 5001, kOneSided = 5420, kLongEdge = 5421, kShortEdge = 5422;

ValueId V(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

// Sets only text and value. The flags keep their defaults, which print as a bare number, so any
// mark seen later was set by the builder.
UIListItem Item(const char16_t* text, int value) {
    UIListItem item;
    item.text = CZString(text);
    item.value = static_cast<DataModelIds::tagValueEnum>(value);
    return item;
}

// value, supported, enabled, selected of each entry.
std::vector<std::string> Marks(const std::vector<UIListItem>& items) {
    // The suffixes come in a fixed order, as in "5420 shown enabled selected"; an entry without
    // flags gives just "5420". The entry's text is not part of the result and has to be checked
    // separately.
    std::vector<std::string> out;
    for (const UIListItem& item : items) {
        out.push_back(std::to_string(item.value) + (item.supported ? " shown" : "") + (item.enabled ? " enabled" : "") +
                      (item.selected ? " selected" : ""));
    }
    return out;
}

class UIOptionFeatureStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        features.Support(kSides);
        features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), Numbered(kSides).GetFeatureId(), true);
        // The short edge is left out on purpose, so that a list containing it has an entry the
        // capability does not offer.
        features.GetCapabilitiesRef().SetSupportedValues(Numbered(kSides), {V(kOneSided), V(kLongEdge)}, false);
    }
    // Makes a new state and a new list on each call, so marks from one list kind cannot carry over
    // to the next. Short edge stands before long edge to show that the builder keeps the caller's
    // order.
    std::vector<std::string> Build(int listKind, bool addMissing) {
        UIOptionFeatureState state(features, Numbered(kSides));
        std::vector<UIListItem> items = {Item(u"None", kUnspecified), Item(u"One-sided", kOneSided),
                                         Item(u"Short edge", kShortEdge), Item(u"Long edge", kLongEdge)};
        UIOptionFeatureState::buildItems(items, Numbered(kSides), features, state.getCapability(), listKind, addMissing);
        return Marks(items);
    }
    kqguitest::FrameFeatureServices features;
};

TEST_F(UIOptionFeatureStateTest, MarksTheEntriesTheCapabilityOffersAndTheCurrentValue) {
    features.GetOptionFeature(Numbered(kSides)).SetValue(V(kOneSided));
    // These four kinds are marked alike. The unspecified entry is shown and enabled although the
    // capability does not list it, while 5422 stays in the list without marks instead of being
    // removed.
    for (int kind : {5, 6, 8, 23}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Build(kind, false), (std::vector<std::string>{"5001 shown enabled", "5420 shown enabled selected",
                                                                "5422", "5421 shown enabled"}));
    }
    // Another list kind leaves the entries as they were.
    EXPECT_EQ(Build(7, false), (std::vector<std::string>{"5001", "5420", "5422", "5421"}));
}

TEST_F(UIOptionFeatureStateTest, WithoutAValueTheUnspecifiedEntryIsSelectedAndMissingValuesAreAdded) {
    // Replaces the two values from SetUp with three, so that two of them are absent from the list
    // below.
    features.GetCapabilitiesRef().SetSupportedValues(Numbered(kSides), {V(kOneSided), V(kLongEdge), V(kShortEdge)}, false);
    UIOptionFeatureState state(features, Numbered(kSides));
    std::vector<UIListItem> items = {Item(u"None", kUnspecified), Item(u"One-sided", kOneSided)};
    // With addMissing true, 5421 and 5422 are appended behind the two given entries, already shown
    // and enabled. No value was set, so 5001 is the selected entry.
    UIOptionFeatureState::buildItems(items, Numbered(kSides), features, state.getCapability(), 5, true);
    EXPECT_EQ(Marks(items), (std::vector<std::string>{"5001 shown enabled selected", "5420 shown enabled",
                                                      "5421 shown enabled", "5422 shown enabled"}));
    // The caller supplied no text for the added entry, so the builder must have found one itself.
    EXPECT_FALSE(items[2].text.IsEmpty());
}

TEST_F(UIOptionFeatureStateTest, AValueNotOfferedSelectsTheUserDefinedEntryWhereUsersMayDefineValues) {
    features.GetCapabilitiesRef().AddUserDefinableFeature(FeatureIdWithContext(), Numbered(kSides).GetFeatureId(), true);
    // The short edge is not among the offered values, so no ordinary entry can hold it.
    features.GetOptionFeature(Numbered(kSides)).SetValue(V(kShortEdge));
    UIOptionFeatureState state(features, Numbered(kSides));
    // The entry with value 1 takes the selection for such a value. It is shown and enabled without
    // being in the capability, and long edge is not added because addMissing is false.
    std::vector<UIListItem> items = {Item(u"One-sided", kOneSided), Item(u"Custom", 1)};
    UIOptionFeatureState::buildItems(items, Numbered(kSides), features, state.getCapability(), 5, false);
    EXPECT_EQ(Marks(items), (std::vector<std::string>{"5420 shown enabled", "1 shown enabled selected"}));
}

TEST_F(UIOptionFeatureStateTest, NoCapabilityLeavesTheEntriesAlone) {
    std::vector<UIListItem> items = {Item(u"One-sided", kOneSided)};
    // A null capability is accepted and ends the work early: neither kind 5 nor addMissing has any
    // effect.
    UIOptionFeatureState::buildItems(items, Numbered(kSides), features, nullptr, 5, true);
    EXPECT_EQ(Marks(items), (std::vector<std::string>{"5420"}));
}

}  // namespace

namespace {

using kqguitest::PickOneStates;

// The info button's text and marks over the feature's and the options' messages.
TEST(UIOptionFeatureStateMessagesTest, TheRestrictionComesFirstThenTheInformationThenTheOptionsCombined) {
    struct Case {
        InterpretedState feature;
        // Keyed by option value. An option without an entry has no message of its own.
        std::map<int, InterpretedState> options;
        const char* text;
        bool info, restriction, longEdgeRestricted;
    };
    // The first case has both feature messages: the restriction supplies the text, yet both flags
    // are true. In the third the feature has no message, so the text and the restriction flag come
    // from the long edge option.
    const Case cases[] = {
        {PickOneStates::Messages(u"F-info", u"F-cbr"), {}, "F-cbr", true, true, false},
        {PickOneStates::Messages(u"F-info", u""), {}, "F-info", true, false, false},
        // Only an option is restricted: the feature's own restriction is empty.
        {PickOneStates::Enabled(), {{kLongEdge, PickOneStates::Messages(u"", u"O-cbr")}}, "O-cbr", false, true, true},
        {PickOneStates::Enabled(), {{kLongEdge, PickOneStates::Messages(u"O-info", u"")}}, "O-info", true, false,
         false},
        {PickOneStates::Enabled(), {}, "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // New for each case, so that no message is left over from the one before.
        kqguitest::PickOneFeatures features;
        features.Offer(kSides, {kOneSided, kLongEdge});
        features.states.feature = c.feature;
        features.states.options = c.options;
        UIOptionFeatureState state(features, Numbered(kSides));
        EXPECT_EQ(kqguitest::Narrow(state.getInfoButtonText().c_str()), c.text);
        EXPECT_EQ(state.hasInfoMessage(*state.getInterpretedState()), c.info);
        // Given the feature's own state, this still answers true in the third case, where only an
        // option is restricted.
        EXPECT_EQ(state.hasRestrictionMessage(*state.getInterpretedState()), c.restriction);
        EXPECT_EQ(state.optionHasRestrictionMessage(kLongEdge), c.longEdgeRestricted);
        // No case gives this option a message, so a restriction on the long edge must not spread
        // to it.
        EXPECT_FALSE(state.optionHasRestrictionMessage(kOneSided));
    }
}

TEST(UIOptionFeatureStateMessagesTest, AnOfferedValueIsFoundByItsDisplayString) {
    kqguitest::PickOneFeatures features;
    features.Offer(kSides, {kOneSided, kLongEdge});
    CZString shown;
    // With true the comparison ignores case, and the out parameter receives the offered spelling,
    // "one-sided", not the text searched for.
    EXPECT_TRUE(UIOptionFeatureState::FindOptionValueByDisplayString(features, Numbered(kSides),
                                                                     CZString(u"ONE-SIDED"), true, shown));
    EXPECT_EQ(kqguitest::Narrow(shown.c_str()), "one-sided");
    // The same text fails once case counts.
    EXPECT_FALSE(UIOptionFeatureState::FindOptionValueByDisplayString(features, Numbered(kSides),
                                                                      CZString(u"ONE-SIDED"), false, shown));
    // Ignoring case does not help when no offered value has this text.
    EXPECT_FALSE(UIOptionFeatureState::FindOptionValueByDisplayString(features, Numbered(kSides),
                                                                      CZString(u"two-sided-short-edge"), true, shown));
}

}  // namespace

}  // namespace ui_option_feature_state_test
