/*
 * Checks the typed feature references, which read and write one feature each through the settings,
 * defaults and capabilities of shared services. A read goes from the stored value to the default
 * and then to the capabilities, and answers true only for a stored, specified value. Writes are
 * checked as transactions with one delivery and one undo, also when an observer throws. The last
 * tests cover the capability node each kind makes and how the states of options pair with their
 * values. The status numbers used throughout are 1 for a specified value, 2 for a held but
 * unspecified one and 3 for none.
 */
#include <cstdlib>
#include <ctime>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/datamodeldll/capabilities/ListOfFeaturesCapability.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/capabilities/StringCapability.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "utilities/ground/Exceptions.h"

namespace feature_ref_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

// The values of sides.
ValueId V(int value) {
    // The argument must lie between 5420 and 5422, as it becomes the index: 5421 - 5420 = 1 gives
    // two-sided-long-edge. Any other number would read outside the array.
    static const char16_t* const keywords[] = {u"one-sided", u"two-sided-long-edge", u"two-sided-short-edge"};
    return ValueId(Feature(FeatureIds::kSides), CZString(keywords[value - 5420]));
}

class FeatureRefTest : public ::testing::Test {
protected:
    // References made from these components all work on the fixture's one set of services, so a
    // value written through one is seen by the others.
    const FeatureRefComponents& C() { return services.GetFeatureRefComponents(); }
    Settings& Current() { return services.GetCurrentSettingsRef(); }
    CapabilitiesManager& Caps() { return services.GetCapabilitiesRef(); }

    RefTestServices services;
};

TEST_F(FeatureRefTest, ReadsAnswerTrueOnlyForAStoredSpecifiedValueAndFallBackToTheDefault) {
    BooleanFeatureRef ref(C(), Path({FeatureIds::kZdrvSecureSavedJob}));
    bool out = false;
    EXPECT_FALSE(ref.GetValue(out));
    EXPECT_FALSE(out) << "no value and no default";

    services.Standard().SetBooleanValue(Path({FeatureIds::kZdrvSecureSavedJob}), true);
    EXPECT_FALSE(ref.GetValue(out)) << "status 3: the default, answered false";
    EXPECT_TRUE(out);
    EXPECT_TRUE(ref.IsDefaultSpecified());

    Current().SetBooleanValue(Path({FeatureIds::kZdrvSecureSavedJob}), false);
    Current().SetIsSpecified(Path({FeatureIds::kZdrvSecureSavedJob}), false);
    // Set to true first, so that the false expected below proves that the stored value was
    // written. The default is true as well, so it cannot be the source either.
    out = true;
    EXPECT_FALSE(ref.GetValue(out)) << "status 2: the stored value, answered false";
    EXPECT_FALSE(out) << "the defaults are not asked";

    // Setting the value again makes it specified, which alone turns the answer from false to true.
    Current().SetBooleanValue(Path({FeatureIds::kZdrvSecureSavedJob}), false);
    EXPECT_TRUE(ref.GetValue(out)) << "status 1";
    EXPECT_FALSE(out);

    // Asks for the default alone: it is true although the current value is a specified false.
    const std::unique_ptr<AttributeValue> value = ref.GetDefaultAttributeValue();
    EXPECT_TRUE(value->IsSpecified());
    EXPECT_TRUE(static_cast<const BooleanValue&>(*value).GetValue());
}

TEST_F(FeatureRefTest, AReferenceOfAnotherKindIsRefusedAndListsAreAddressedByKind) {
    // The kind is checked in the constructor, so a reference of the wrong kind never comes into
    // being.
    EXPECT_THROW(BooleanFeatureRef(C(), Path({FeatureIds::kCopies})), ExceptionFeatureIsOfADifferentType);
    EXPECT_THROW(OptionFeatureRef(C(), Path({FeatureIds::kCopies})), ExceptionFeatureIsOfADifferentType);
    // For a list feature the path is completed with -1, the first item, while a ListOfValuesRef
    // below keeps the path of the list itself.
    EXPECT_EQ(IntegerFeatureRef(C(), Path({FeatureIds::kPagesPerSubset})).GetFeatureIdWithContextRef(),
              Path({FeatureIds::kPagesPerSubset, -1}))
        << "an element kind designates item 0";
    EXPECT_EQ(ListOfValuesRef(C(), Path({FeatureIds::kPagesPerSubset})).GetFeatureIdWithContextRef(),
              Path({FeatureIds::kPagesPerSubset}));
    EXPECT_EQ(FeatureRef::GetDebugDisplayString(FeatureRef::FEATURE_REF_DATETIME_FEATURE),
              CZString(u"FEATURE_REF_DATETIME_FEATURE"));
    EXPECT_EQ(FeatureRef::GetDebugDisplayString(static_cast<FeatureRef::FeatureRefEnum>(13)), CZString(u"UNKNOWN!"));
}

TEST_F(FeatureRefTest, AnIntegerWithoutDefaultTakesTheValueOfItsRangeNearestZero) {
    services.Support({FeatureIds::kCopies});
    IntegerFeatureRef ref(C(), Path({FeatureIds::kCopies}));
    const struct {
        int lower, upper, expected;
    } cases[] = {{-5, 10, 0}, {3, 10, 3}, {-10, -5, -10}};
    // The expected value is 0 when the range holds it and the lower bound otherwise: -5..10 gives
    // 0, 3..10 gives 3 and -10..-5 gives -10.
    for (const auto& c : cases) {
        Caps().SetIntRange(Path({FeatureIds::kCopies}), c.lower, c.upper);
        // Lies outside all the ranges, so a read that leaves the output alone is noticed.
        int out = 99;
        EXPECT_FALSE(ref.GetValue(out));
        EXPECT_EQ(out, c.expected) << c.lower << ".." << c.upper;
    }
    int out = 99;
    // This feature was never supported, so there is no range to choose from.
    EXPECT_FALSE(IntegerFeatureRef(C(), Path({FeatureIds::kForceFrontSide})).GetDefaultValue(out));
    EXPECT_EQ(out, 0) << "not supported";

    Dimension length;
    // An integer feature holds a dimension in thousandths of a millimeter: 2.5 mm is stored as
    // 2500, and the way back gives the same number.
    ref.SetDimensionValue(Dimension(2.5, Dimension::MILLIMETERS));
    EXPECT_TRUE(ref.GetValue(out));
    EXPECT_EQ(out, 2500);
    EXPECT_TRUE(ref.GetDimensionValue(length));
    EXPECT_EQ(length.GetValue(Dimension::THOUSANDTHS_OF_MILLIMETERS).GetIntValue(0.5), 2500);
}

TEST_F(FeatureRefTest, ADateTimeWithoutDefaultIsTodayAtNoonLocalTime) {
    // Five hours behind UTC without daylight saving, so noon local time is 17:00 UTC and cannot be
    // mistaken for noon UTC. The variable holds for the whole process, and tzset makes the C
    // library take it up.
    setenv("TZ", "EST5", 1);
    tzset();
    // Neither today nor at noon, so an output left unwritten fails the checks.
    UtcTime out(CZString(u"2001-02-03T04:05:06Z"));
    EXPECT_FALSE(DateTimeFeatureRef(C(), Path({kRefHoldUntilTime})).GetValue(out));
    const tm local = out.GetTimeInCurrentTimeZone();
    const tm now = UtcTime().GetTimeInCurrentTimeZone();
    EXPECT_EQ(local.tm_hour, 12);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_sec, 0);
    EXPECT_EQ(local.tm_yday, now.tm_yday);
    EXPECT_EQ(local.tm_year, now.tm_year);
}

TEST_F(FeatureRefTest, DefaultsFallBackToTheCapabilitiesOfEachKind) {
    services.Support({FeatureIds::kSides, FeatureIds::kPageRanges, kRefResolution, kRefImageShift});

    // The order is turned round on purpose to tell the first listed value from the smallest one.
    Caps().SetSupportedValues(Path({FeatureIds::kSides}), {V(5421), V(5420)}, false);
    OptionFeatureRef sides(C(), Path({FeatureIds::kSides}));
    ValueId value;
    EXPECT_FALSE(sides.GetValue(value, FeatureRef::UFAE_NO_ASSERT));
    EXPECT_EQ(value, V(5421)) << "the first supported option";
    // The form without an output gives an empty value when nothing is stored; it does not go on to
    // the supported options as the call above does.
    EXPECT_EQ(sides.GetValue(), ValueId()) << "without output: 5001";
    EXPECT_EQ(sides.GetDefaultValue(), ValueId()) << "without output: no default, 5001";
    // A default comes before the capabilities and is not measured against them: 5422 is returned
    // although only 5421 and 5420 are supported.
    services.Standard().SetOptionValue(Path({FeatureIds::kSides}), V(5422));
    EXPECT_TRUE(sides.GetDefaultValue(value, FeatureRef::UFAE_NO_ASSERT));
    EXPECT_EQ(value, V(5422));
    EXPECT_EQ(OptionFeatureRef(C(), Path({FeatureIds::kZdrvJobType})).GetDefaultValue(), ValueId());

    // A range feature takes both ends of the supported range as its value, here 1 to 5.
    Caps().SetIntRange(Path({FeatureIds::kPageRanges}), 1, 5);
    int lower = 0, upper = 0;
    EXPECT_FALSE(RangeFeatureRef(C(), Path({FeatureIds::kPageRanges})).GetValue(lower, upper));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 5);

    Caps().SetSupportedResolutions(Path({kRefResolution}), {Resolution(1200, 600, 3), Resolution(600, 600, 3)}, false);
    Resolution resolution;
    EXPECT_FALSE(ResolutionFeatureRef(C(), Path({kRefResolution})).GetValue(resolution));
    EXPECT_EQ(resolution, Resolution(1200, 600, 3));

    // Dimensions fall back to the lower bound even when the range contains zero, so -3..3 gives -3
    // where an integer feature would give 0.
    Caps().SetDimensionRange(Path({kRefImageShift}), Dimension(-3.0, Dimension::MILLIMETERS),
                             Dimension(3.0, Dimension::MILLIMETERS));
    Dimension shift;
    EXPECT_FALSE(DimensionFeatureRef(C(), Path({kRefImageShift})).GetValue(shift));
    EXPECT_NEAR(shift.GetDoubleValue(Dimension::MILLIMETERS), -3.0, 1e-9);

    // Starts with text, so that the empty result shows the output was cleared.
    CZString name(u"x");
    EXPECT_FALSE(StringFeatureRef(C(), Path({FeatureIds::kSaveName})).GetValue(name));
    EXPECT_EQ(name, CZString());
}

TEST_F(FeatureRefTest, EachSetIsOneTransactionAndOneDeliveryUndoneByOneUndo) {
    // Pairs each feature with a call that sets it. The calls capture by reference and run within
    // this test, while the services are alive.
    const std::vector<std::pair<int, std::function<void()>>> sets = {
        {FeatureIds::kCopies, [&] { IntegerFeatureRef(C(), Path({FeatureIds::kCopies})).SetValue(4); }},
        {FeatureIds::kZdrvSecureSavedJob,
         [&] { BooleanFeatureRef(C(), Path({FeatureIds::kZdrvSecureSavedJob})).SetValue(true); }},
        {FeatureIds::kSaveName, [&] { StringFeatureRef(C(), Path({FeatureIds::kSaveName})).SetValue(CZString(u"a")); }},
        {FeatureIds::kSides, [&] { OptionFeatureRef(C(), Path({FeatureIds::kSides})).SetValue(V(5421)); }},
        {kRefResolution, [&] { ResolutionFeatureRef(C(), Path({kRefResolution})).SetValue(600, 300, 3); }},
        {FeatureIds::kPageRanges, [&] { RangeFeatureRef(C(), Path({FeatureIds::kPageRanges})).SetValue(2, 4); }},
    };
    for (const auto& set : sets) {
        // Counts for one feature only. It lives for one pass of the loop, which is why it is
        // unregistered at the end of the pass, with the arguments it was registered with.
        DeliveryRecorder recorder;
        services.RegisterObserver(recorder, SETTINGS_CURRENT, Path({set.first}), 26002);
        set.second();
        EXPECT_EQ(recorder.deliveries, 1) << set.first;
        // A feature that is a list is stored at its first item, so either path may hold the value.
        EXPECT_TRUE(Current().IsSpecified(Path({set.first})) ||
                    Current().IsSpecified(Path({set.first, -1})))
            << set.first;
        ASSERT_TRUE(services.CanUndo());
        services.UndoLastTransaction();
        int status = 0;
        // Only the status is of interest: 3 means that one undo took away all that the set had
        // stored.
        Current().GetValue(Path({set.first}), status);
        EXPECT_EQ(status, 3) << set.first << ": one undo takes the change back";
        services.UnregisterObserver(recorder, SETTINGS_CURRENT, Path({set.first}), 26002);
    }
}

TEST_F(FeatureRefTest, AChangeThatThrowsLeavesNoOpenLevel) {
    ThrowingObserver failing;
    services.RegisterObserver(failing, SETTINGS_CURRENT, Path({FeatureIds::kCopies}), 0);
    IntegerFeatureRef copies(C(), Path({FeatureIds::kCopies}));
    // The observer's exception must come through SetValue to the caller, and the change must be
    // taken back on the way.
    EXPECT_THROW(copies.SetValue(3), std::runtime_error);
    // Disarmed so that the undo and the later change are not stopped by it as well.
    failing.armed = false;

    // If the failed change had left its level open, this set would be nested in it and not be
    // committed, and there would be nothing to undo.
    StringFeatureRef(C(), Path({FeatureIds::kSaveName})).SetValue(CZString(u"kept"));
    ASSERT_TRUE(services.CanUndo()) << "the later change commits on its own";
    services.UndoLastTransaction();
    EXPECT_FALSE(Current().IsSpecified(Path({FeatureIds::kSaveName})));
    int status = 0;
    Current().GetValue(Path({FeatureIds::kCopies}), status);
    EXPECT_EQ(status, 3) << "the failed change was undone";
    // The one undo above emptied the history, so the failed change left no entry of its own.
    EXPECT_FALSE(services.CanUndo());
}

TEST_F(FeatureRefTest, SetToDefaultRestoreAndCopy) {
    services.Standard().SetIntegerValue(Path({FeatureIds::kCopies}), 2);
    IntegerFeatureRef copies(C(), Path({FeatureIds::kCopies}));
    copies.SetValue(9);
    // Writes the default as a value of its own: the read that follows answers true, which it would
    // not do for a mere fallback to the default.
    copies.SetToDefaultValue();
    int out = 0;
    EXPECT_TRUE(copies.GetValue(out));
    EXPECT_EQ(out, 2);

    IntegerFeatureRef other(C(), Path({FeatureIds::kForceFrontSide}));
    // Copies the value between two different integer features, so 2 becomes a stored value of the
    // other one.
    other.CopyFromIfValuesLogicallyDiffer(copies);
    EXPECT_TRUE(other.GetValue(out));
    EXPECT_EQ(out, 2);
    // Assignment points the reference at another feature and is no copy of a value; compare
    // CopyFromIfValuesLogicallyDiffer above.
    other = IntegerFeatureRef(C(), Path({FeatureIds::kCopies}));
    EXPECT_EQ(other.GetFeatureIdWithContextRef(), Path({FeatureIds::kCopies})) << "assignment takes the feature";
}

TEST_F(FeatureRefTest, EachKindMakesItsCapabilityNode) {
    services.Support({FeatureIds::kSaveName, FeatureIds::kSides});
    // On a text feature an integer range limits the number of characters, so this gives 1 to 8
    // below.
    Caps().SetIntRange(Path({FeatureIds::kSaveName}), 1, 8);
    // The node follows the kind of the reference, even for features that were not declared
    // supported. The empty path stands for the job and gives the list of features.
    const struct {
        FeatureIdWithContext path;
        CapabilitiesNode::CapabilityEnum node;
    } cases[] = {
        {FeatureIdWithContext(), CapabilitiesNode::LIST_OF_FEATURES_CAPABILITY},
        {Path({FeatureIds::kSides}), CapabilitiesNode::OPTION_CAPABILITY},
        {Path({FeatureIds::kCopies}), CapabilitiesNode::RANGE_CAPABILITY},
        {Path({kRefImageShift}), CapabilitiesNode::RANGE_OF_DIMENSION_CAPABILITY},
        {Path({FeatureIds::kZdrvSecureSavedJob}), CapabilitiesNode::BOOLEAN_CAPABILITY},
        {Path({kRefHoldUntilTime}), CapabilitiesNode::BOOLEAN_CAPABILITY},
        {Path({kRefResolution}), CapabilitiesNode::RESOLUTION_CAPABILITY},
        {Path({FeatureIds::kSaveName}), CapabilitiesNode::STRING_CAPABILITY},
        {Path({FeatureIds::kJobPassword}), CapabilitiesNode::STRING_CAPABILITY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeatureRefKinds::Make(C(), c.path)->GetCapabilities()->GetCapabilityType(), c.node)
            << c.node;
    // The list as a whole has a range node, unlike a reference to an option.
    EXPECT_EQ(ListOfValuesRef(C(), Path({FeatureIds::kFinishings})).GetCapabilities()->GetCapabilityType(),
              CapabilitiesNode::RANGE_CAPABILITY);

    const auto text = StringFeatureRef(C(), Path({FeatureIds::kSaveName})).GetStringCapabilities();
    EXPECT_EQ(text->GetMinCharacters(), 1);
    EXPECT_EQ(text->GetMaxCharacters(), 8);
    // No range was set for this feature, so the limits 0 and 1024 apply.
    const auto plain = BytesFeatureRef(C(), Path({FeatureIds::kJobPassword})).GetStringCapabilities();
    EXPECT_EQ(plain->GetMinCharacters(), 0);
    EXPECT_EQ(plain->GetMaxCharacters(), 1024);

    // Without a range of its own an integer feature reports a single one that covers every int, so
    // index 0 is valid and index 1 throws.
    const auto ranges = IntegerFeatureRef(C(), Path({FeatureIds::kForceFrontSide})).GetRangeCapabilities();
    ASSERT_EQ(ranges->GetNumberOfValues(), 1u);
    EXPECT_EQ(ranges->GetRangeValueByIndex(0), RangeOfInteger(INT_MIN, INT_MAX));
    EXPECT_THROW(ranges->GetRangeValueByIndex(1), ExceptionIndexOutOfBounds);
    const auto resolutions = ResolutionFeatureRef(C(), Path({kRefResolution})).GetResolutionCapabilities();
    EXPECT_EQ(resolutions->GetNumberOfValues(), 0u);
    EXPECT_THROW(resolutions->GetResolutionByIndex(0), ExceptionIndexOutOfBounds);

    Caps().SetSupportedValues(Path({FeatureIds::kSides}), {V(5420), V(5421)}, false);
    const auto options = OptionFeatureRef(C(), Path({FeatureIds::kSides})).GetOptionCapabilities();
    ASSERT_EQ(options->GetNumberOfValues(), 2);
    EXPECT_TRUE(options->ValueIsSupported(V(5421)));
    EXPECT_FALSE(options->ValueIsSupported(V(5422)));
    EXPECT_FALSE(options->GetOptionWithState(1).GetInterpretedState().IsDisabled());
    // Two values allow the indexes 0 and 1; the count itself is out of bounds.
    EXPECT_THROW(options->GetOptionWithState(2), ExceptionIndexOutOfBounds);
}

// Gives one disabled state, whatever the number of values.
class OneStateManager : public IStateInfoManager {
public:
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext&) const override {
        return std::make_shared<InterpretedState>(Enabled());
    }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return std::make_shared<InterpretedState>(Enabled());
    }
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>&,
                                   std::vector<InterpretedState>& states, bool, CZString* info,
                                   CZString*) const override {
        // Replaces whatever the vector held with exactly one state, so two values meet a shorter
        // list. The first argument is the disabled flag, as the check of IsDisabled below shows.
        states.assign(1, InterpretedState(true, CZString(u"why"), CZString()));
        // The caller may pass null when it does not want the text.
        if (info) *info = CZString(u"info");
        return 0;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}

private:
    static InterpretedState Enabled() { return InterpretedState(false, CZString(), CZString()); }
};

// Services that answer with the state manager above. They own it as a member, so the pointer is
// valid as long as the services are.
class StatedServices : public RefTestServices {
public:
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &states; }
    OneStateManager states;
};

TEST(OptionCapabilityTest, StatesPairWithValuesOnlyForOptionFeatures) {
    StatedServices services;
    services.Support({FeatureIds::kSides, FeatureIds::kFinishings});
    // Two values are supported but the manager gives one state, and values without a state are
    // dropped: min(2, 1) = 1 option remains.
    services.GetCapabilitiesRef().SetSupportedValues(Path({FeatureIds::kSides}), {V(5420), V(5421)}, false);
    const auto sides = services.GetOptionFeature(Path({FeatureIds::kSides})).GetOptionCapabilities();
    ASSERT_EQ(sides->GetNumberOfValues(), 1) << "as long as the shorter list";
    EXPECT_TRUE(sides->GetOptionWithState(0).GetInterpretedState().IsDisabled());
    EXPECT_EQ(sides->GetCombinedOptionInfoButtonMsg(), CZString(u"info"));

    const FeatureId finishings = Feature(FeatureIds::kFinishings);
    // Again two values, but for a feature that is a list. The manager would cut them to one
    // disabled option with the info text, so two enabled options and an empty text show that it
    // was not used.
    services.GetCapabilitiesRef().SetSupportedValues(
        Path({FeatureIds::kFinishings}), {ValueId(finishings, CZString(u"3")), ValueId(finishings, CZString(u"7"))},
        false);
    const auto list = services.GetOptionFeature(Path({FeatureIds::kFinishings})).GetOptionCapabilities();
    ASSERT_EQ(list->GetNumberOfValues(), 2) << "a list of options is not asked for states";
    EXPECT_FALSE(list->GetOptionWithState(1).GetInterpretedState().IsDisabled());
    EXPECT_EQ(list->GetCombinedOptionInfoButtonMsg(), CZString());
}

}  // namespace

}  // namespace feature_ref_test
