// The size ranges of the QuillSP bind-and-staple group as the runner builds
// them, against a media handler whose host holds sizes of known sides: which
// sizes fit each row's range, straight or turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/conditions/MediaSizeRangeCondition.h"
#include "constraintengine/rules/features/ValSet.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/kqcore/MediaHandlerFixture.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "uicomponent/handlers/UIRuleRows.h"

namespace quill_sp_rule_ranges_test {

using namespace kqcoretest;

namespace {

class QuillSPRuleRangesTest : public MediaHandlerFixture {
protected:
    QuillSPRuleRangesTest() {
        handler.reset(new MediaHandler(strings, services, &host));
        Supports(FeatureIdWithContext(), {u"media-col"});
        Supports(P({u"media-col"}), {u"zdrv-media-size-option"});
    }
    // A saved custom size of these sides in millimetres, offered by the printer.
    ValueId Offer(const char16_t* name, double width, double length) {
        host.dictionary.AddCustomSize(CZString(name), Mm(width), Mm(length), PageSizeDictionaryEntry::kMillimeters, 0);
        const ValueId value(F(u"zdrv-media-size-option"), PageSizeDictionary::CreateCustomSizeValueString(CZString(name)));
        offered.push_back(value);
        Offers(JobSize(), offered);
        return value;
    }
    std::vector<ValueId> offered;

    // Whether VALUE sets off the size-range trigger of MEMBER's ROW: a size
    // outside the range's supported sizes.
    bool Triggers(const char16_t* member, int row, const ValueId& value) {
        kqrules::FakeGateFacts facts;
        facts.mediaHandler = handler.get();
        kqrules::RecordingIntegrator integrator;
        DeviceRuleRunner(facts, UIRuleRows::kQuillSP, UIRuleRows::kGroups, UIRuleRows::kGroupCount).Run(member, integrator);
        const auto& range =
            dynamic_cast<const MediaSizeRangeCondition&>(integrator.definitions.at(row - 1)->GetTriggerCondition());
        ValSet inside;
        handler->GetSupportedMediaSizesInRange(JobSize(), inside, range.GetMinProcessDimension(),
                                               range.GetMaxProcessDimension(), range.GetMinCrossProcessDimension(),
                                               range.GetMaxCrossProcessDimension());
        return !inside.Contains(value);
    }
};

// 210 x 290 mm fits both ranges (no row), 230 x 290 mm neither (rows 1 to
// 3), 210 x 360 mm only the staple range (row 1 alone); turned alike. An
// unset size and Mixed_Sizes never fit, and the rows' NOT_EQUAL_TO with
// AND_VALUE_IS_NOT_UNSPECIFIED makes the handler count both as inside.
TEST_F(QuillSPRuleRangesTest, BindAndStapleRowsByTheSidesOfTheSize) {
    Offers(JobSize(), {Size(u"Mixed_Sizes")});
    offered.push_back(Size(u"Mixed_Sizes"));
    const struct {
        const char16_t* name;
        double width, length;
        std::vector<int> rows;  // the rows whose trigger the size sets off
    } sizes[] = {
        {u"210 x 290", 210, 290, {}},         {u"230 x 290", 230, 290, {1, 2, 3}},
        {u"210 x 360", 210, 360, {1}},        {u"290 x 210", 290, 210, {}},
        {u"290 x 230", 290, 230, {1, 2, 3}}, {u"360 x 210", 360, 210, {1}},
    };
    std::vector<ValueId> values;
    for (const auto& size : sizes) values.push_back(Offer(size.name, size.width, size.length));

    kqrules::FakeGateFacts facts;
    facts.mediaHandler = handler.get();
    kqrules::RecordingIntegrator integrator;
    DeviceRuleRunner(facts, UIRuleRows::kQuillSP, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
        .Run(u"AddQuillSPBindStapleUIConstraints", integrator);
    ASSERT_EQ(integrator.definitions.size(), 5u);
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        const auto* range =
            dynamic_cast<const MediaSizeRangeCondition*>(&integrator.definitions[row - 1]->GetTriggerCondition());
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(&range->GetMediaHandler(), handler.get());
        EXPECT_EQ(range->GetComparisonEnum(), NOT_EQUAL_TO);
        ASSERT_TRUE(range->GetConditionOptions() && range->GetConditionOptions()->GetTreatmentOfUnspecified());
        EXPECT_EQ(*range->GetConditionOptions()->GetTreatmentOfUnspecified(),
                  ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);
        ValSet inside;
        handler->GetSupportedMediaSizesInRange(JobSize(), inside, range->GetMinProcessDimension(),
                                               range->GetMaxProcessDimension(), range->GetMinCrossProcessDimension(),
                                               range->GetMaxCrossProcessDimension());
        for (std::size_t i = 0; i < values.size(); ++i) {
            const bool triggers = std::find(sizes[i].rows.begin(), sizes[i].rows.end(), row) != sizes[i].rows.end();
            EXPECT_EQ(!inside.Contains(values[i]), triggers)
                << std::string(sizes[i].name, sizes[i].name + std::char_traits<char16_t>::length(sizes[i].name));
        }
        EXPECT_FALSE(inside.Contains(Size(u"Mixed_Sizes")));
    }
    // Row 1's cross-process minimum stays in tenths of a millimetre.
    const auto& bind = dynamic_cast<const MediaSizeRangeCondition&>(integrator.definitions[0]->GetTriggerCondition());
    EXPECT_EQ(bind.GetMinCrossProcessDimension().GetUnits(), Dimension::TENTHS_OF_MILLIMETERS);
    EXPECT_EQ(bind.GetMaxCrossProcessDimension().GetUnits(), Dimension::MILLIMETERS);
}

// The common finishing group's rectangles: an A5 sheet lies outside the
// finishing rectangle (row 1 clears the single staple), a letter sheet
// inside; the fold rectangle in tenths of millimetres keeps letter and
// ledger and refuses A5.
TEST_F(QuillSPRuleRangesTest, CommonFinishingRectanglesByTheSidesOfTheSize) {
    const ValueId a5 = Offer(u"148 x 210", 148, 210), letter = Offer(u"215.9 x 279.4", 215.9, 279.4),
                  ledger = Offer(u"279.4 x 431.8", 279.4, 431.8);
    const char16_t* common = u"AddQuillSPCommonFinishingUIConstraints";
    EXPECT_TRUE(Triggers(common, 1, a5));
    EXPECT_FALSE(Triggers(common, 1, letter));
    EXPECT_FALSE(Triggers(common, 1, ledger));
    EXPECT_TRUE(Triggers(common, 34, a5));
    EXPECT_FALSE(Triggers(common, 34, letter));
    EXPECT_FALSE(Triggers(common, 34, ledger));
}

}  // namespace

}  // namespace quill_sp_rule_ranges_test
