// Clicks on the simple finishing picture (EVENT_INCREMENT_FINISHING_SELECTION)
// on a live data model with the simple helper's rows: the cycle, what it
// skips, what it clears, and the one announcement per step.
#include <gtest/gtest.h>

#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "tests/kqgui/finishing/FinishingRulesTestSupport.h"
#include "uicomponent/finishing/UIFinishingImageClickProcessor.h"

namespace ui_finishing_image_click_processor_test {

using namespace kqfinishingtest;

namespace {

// Counts EVENT_USER_CHANGED_DATA_MODEL.
class Announcements : public IObserver {
public:
    // The count starts here, so a test creates this object at the point from which announcements
    // matter.
    explicit Announcements(FeatureServices& services) {
        services.RegisterObserver(*this, EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), 26022);
    }
    void ProcessNotification(const INotification&, unsigned) override { ++count; }
    int count = 0;
};

// The click enters as an event through the feature services, not as a call on the processor, so
// these tests also need the processor to be listening on the model.
void Click(FinishingModel& model) {
    model.Services().ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_INCREMENT_FINISHING_SELECTION)));
}

// Staple, punch, fold, booklet and booklet layout.
std::vector<int> Five(FinishingModel& model) {
    // The order is fixed because the expected vectors are compared by position; 5001 in a slot
    // means nothing is chosen for that feature.
    return {model.Option(314), model.Option(315), model.Option(323), model.Option(410), model.Option(411)};
}

}  // namespace

// 8061 and 8066 share index 1, so a click moves on from either one in the same way. Index 0 stands
// both for nothing chosen (5001) and for a value the cycle does not hold.
TEST(FinishingImageClickTest, FindCycleIndexTakesTwoThousandTwoAsTheFirstStaple) {
    EXPECT_EQ(UIFinishingImageClickProcessor::findCycleIndex(5001), 0);
    EXPECT_EQ(UIFinishingImageClickProcessor::findCycleIndex(8061), 1);
    EXPECT_EQ(UIFinishingImageClickProcessor::findCycleIndex(8066), 1);
    EXPECT_EQ(UIFinishingImageClickProcessor::findCycleIndex(8065), 5);
    EXPECT_EQ(UIFinishingImageClickProcessor::findCycleIndex(8058), 11);
    EXPECT_EQ(UIFinishingImageClickProcessor::findCycleIndex(8046), 0) << "zdrv-1008 is outside the cycle";
}

// Taking features away moves the first hit along the cycle: staple 8061, then punch 8065 without
// 314, then fold 8040 without 314 and 315.
TEST(FinishingImageClickTest, FromNothingTheFirstSelectableChoice) {
    struct Case {
        std::set<int> undeclared;
        int feature, value;
    } cases[] = {{{}, 314, 8061}, {{314}, 315, 8065}, {{314, 315}, 323, 8040}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feature);
        FinishingModel model(Kind::Simple, {}, c.undeclared);
        Announcements announced(model.Services());
        Click(model);
        EXPECT_EQ(model.Option(c.feature), c.value);
        EXPECT_EQ(announced.count, 1);
    }
}

TEST(FinishingImageClickTest, TheCycleSkipsWhatCannotBeChosenAndWraps) {
    // The staple without zdrv-28, the fold without the bifold with staples.
    FinishingModel model(Kind::Simple, {}, {}, nullptr,
                         {{314, {8061, 8063, 8064, 8066}}, {323, {8040, 8041, 8046, 8047, 8048}}});
    Announcements announced(model.Services());
    model.SetOption(314, 8066);  // zdrv-2002 moves on as zdrv-20
    Click(model);
    // 8066 counts as index 1, so the search starts at index 2. That entry is missing from the
    // values given for 314, and the step lands on 8063.
    EXPECT_EQ(model.Option(314), 8063) << "zdrv-28 is not offered";
    model.SetOption(314, 5001);
    model.SetOption(323, 8041);  // 1001, and the bifold is not selectable: no finishing, no booklet
    Click(model);
    // Running off the end stops at index 0, which clears all five features. It does not go
    // straight on to 8061 in the same click.
    EXPECT_EQ(Five(model), (std::vector<int>{5001, 5001, 5001, 5001, 5001}));
    // A value the cycle does not hold starts at zdrv-20.
    model.SetOption(323, 8046);
    Click(model);
    // 8046 maps to index 0, so the next step is index 1, the staple 8061. The fold goes back to
    // 5001 because a step replaces the earlier choice.
    EXPECT_EQ(model.Option(314), 8061);
    EXPECT_EQ(model.Option(323), 5001);
    // Three clicks give three announcements, although the observer also saw the SetOption calls
    // between them; those do not announce.
    EXPECT_EQ(announced.count, 3);
}

TEST(FinishingImageClickTest, BookletCreationOnClearsEverything) {
    FinishingModel model(Kind::Simple);
    model.SetOption(410, 8039);  // zdrv-111: booklet creation goes on
    // The rules must have switched 412 on as a result of the booklet value; otherwise the click
    // below would test an ordinary step.
    ASSERT_EQ(model.Bool(412), 1);
    // Created after the setup, so only the click is counted.
    Announcements announced(model.Services());
    Click(model);
    EXPECT_EQ(Five(model), (std::vector<int>{5001, 5001, 5001, 5001, 5001}));
    EXPECT_EQ(announced.count, 1);
}

TEST(FinishingImageClickTest, ADisabledPunchIsChosenAfterTheBookletStaples) {
    // While the staple is zdrv-2001 every punch value is disabled.
    auto disable = [](SourceDataIntegratorInterfaces& integrators) {
        // The first condition is the trigger, the second the value the punch is held to. With
        // DBE_DISABLE_VALUES_ONLY the other punch values are disabled but stay in the list.
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(
            Condition(ConstrainableFeature(tagFeatureEnum(314)), DataModelIds::EQUAL_TO, tagValueEnum(8064)),
            Condition(ConstrainableFeature(tagFeatureEnum(315)), DataModelIds::EQUAL_TO, tagValueEnum(5001)),
            ConstraintMkIIOptions(ConstraintMkIIOptions::DBE_DISABLE_VALUES_ONLY)));
        integrators.GetConstraintsIntegrator().AddConstraintDefinition(row);
    };
    FinishingModel model(Kind::Simple, {}, {}, disable);
    model.SetOption(314, 8064);
    // The cast is unchecked and holds only because the model was built with Kind::Simple.
    UIFinishingImageClickProcessor& processor = *static_cast<UISimpleFinishingHelper*>(model.helper)->getClickProcessor();
    std::unique_ptr<const OptionCapability> punch = model.Services().GetOptionFeature(Job(315)).GetOptionCapabilities();
    // Stays false when 8065 is not listed at all, so the assertion below demands that the value is
    // both present and disabled.
    bool disabled = false;
    for (int i = 0; i < punch->GetNumberOfValues(); ++i)
        if (punch->GetOptionWithState(i).GetValueId().GetValueEnum() == 8065)
            disabled = punch->GetOptionWithState(i).GetInterpretedState().IsDisabled();
    ASSERT_TRUE(disabled);
    // Selectable means that the feature lists the value; the disabled state does not count. For
    // 323 the same number is not a value, so the answer is false.
    EXPECT_TRUE(processor.isValueSelectable(8065, 315));
    EXPECT_FALSE(processor.isValueSelectable(8065, 323)) << "no such fold";
    Click(model);
    // One click goes from the staple 8064 to the punch at index 5 and clears the staple, which
    // also ends the condition that disabled the punch.
    EXPECT_EQ(model.Option(315), 8065);
    EXPECT_EQ(model.Option(314), 5001);
}

}  // namespace ui_finishing_image_click_processor_test
