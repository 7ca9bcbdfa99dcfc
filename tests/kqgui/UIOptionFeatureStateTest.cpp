// The pick-list builder over an option capability: which entries are
// shown, which may be chosen, which holds the current value, and what the
// capability adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/UIOptionFeatureState.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/OptionCapability.h"

using kqguitest::Numbered;

namespace {

constexpr int kSides = 46;
constexpr int kUnspecified = 5001, kOneSided = 5420, kLongEdge = 5421, kShortEdge = 5422;

ValueId V(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

UIListItem Item(const char16_t* text, int value) {
    UIListItem item;
    item.text = CZString(text);
    item.value = static_cast<DataModelIds::tagValueEnum>(value);
    return item;
}

// value, supported, enabled, selected of each entry.
std::vector<std::string> Marks(const std::vector<UIListItem>& items) {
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
        features.GetCapabilitiesRef().SetSupportedValues(Numbered(kSides), {V(kOneSided), V(kLongEdge)}, false);
    }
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
    for (int kind : {5, 6, 8, 23}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Build(kind, false), (std::vector<std::string>{"5001 shown enabled", "5420 shown enabled selected",
                                                                "5422", "5421 shown enabled"}));
    }
    // Another list kind leaves the entries as they were.
    EXPECT_EQ(Build(7, false), (std::vector<std::string>{"5001", "5420", "5422", "5421"}));
}

TEST_F(UIOptionFeatureStateTest, WithoutAValueTheUnspecifiedEntryIsSelectedAndMissingValuesAreAdded) {
    features.GetCapabilitiesRef().SetSupportedValues(Numbered(kSides), {V(kOneSided), V(kLongEdge), V(kShortEdge)}, false);
    UIOptionFeatureState state(features, Numbered(kSides));
    std::vector<UIListItem> items = {Item(u"None", kUnspecified), Item(u"One-sided", kOneSided)};
    UIOptionFeatureState::buildItems(items, Numbered(kSides), features, state.getCapability(), 5, true);
    EXPECT_EQ(Marks(items), (std::vector<std::string>{"5001 shown enabled selected", "5420 shown enabled",
                                                      "5421 shown enabled", "5422 shown enabled"}));
    EXPECT_FALSE(items[2].text.IsEmpty());
}

TEST_F(UIOptionFeatureStateTest, AValueNotOfferedSelectsTheUserDefinedEntryWhereUsersMayDefineValues) {
    features.GetCapabilitiesRef().AddUserDefinableFeature(FeatureIdWithContext(), Numbered(kSides).GetFeatureId(), true);
    features.GetOptionFeature(Numbered(kSides)).SetValue(V(kShortEdge));
    UIOptionFeatureState state(features, Numbered(kSides));
    std::vector<UIListItem> items = {Item(u"One-sided", kOneSided), Item(u"Custom", 1)};
    UIOptionFeatureState::buildItems(items, Numbered(kSides), features, state.getCapability(), 5, false);
    EXPECT_EQ(Marks(items), (std::vector<std::string>{"5420 shown enabled", "1 shown enabled selected"}));
}

TEST_F(UIOptionFeatureStateTest, NoCapabilityLeavesTheEntriesAlone) {
    std::vector<UIListItem> items = {Item(u"One-sided", kOneSided)};
    UIOptionFeatureState::buildItems(items, Numbered(kSides), features, nullptr, 5, true);
    EXPECT_EQ(Marks(items), (std::vector<std::string>{"5420"}));
}

}  // namespace
