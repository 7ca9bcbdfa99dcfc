// The media-size conditions: which supported sizes their value sets hold,
// their registration with the media handler, and their comparisons.
#include <gtest/gtest.h>

#include <set>
#include "constraintengine/rules/conditions/MediaSizeRangeCondition.h"
#include "constraintengine/rules/conditions/MediaSizeTypeCondition.h"
#include "constraintengine/rules/features/ValSet.h"
#include "tests/kqcore/ConditionFixture.h"
#include "tests/kqcore/MediaHandlerFixture.h"

namespace media_size_condition_test {

using namespace kqcoretest;

namespace {

class MediaSizeConditionTest : public MediaHandlerFixture {
protected:
    MediaSizeConditionTest() {
        handler.reset(new MediaHandler(strings, services, &host));
        Supports(FeatureIdWithContext(), {u"media-col"});
        Supports(P({u"media-col"}), {u"zdrv-media-size-option"});
    }
    // A saved custom size of these sides, offered by the printer.
    ValueId Offer(const char16_t* name, const Dimension& width, const Dimension& length) {
        host.dictionary.AddCustomSize(CZString(name), width, length, PageSizeDictionaryEntry::kMillimeters, 0);
        const ValueId value(F(u"zdrv-media-size-option"), PageSizeDictionary::CreateCustomSizeValueString(CZString(name)));
        Offers(JobSize(), {value});
        return value;
    }
    MediaSizeRangeCondition Range(tagComparisonEnum comparison, const Dimension& minP, const Dimension& maxP,
                                  const Dimension& minC, const Dimension& maxC,
                                  const ConditionOptions& options = ConditionOptions()) {
        return MediaSizeRangeCondition(ConstrainableFeature(JobSize()), comparison, minP, maxP, minC, maxC, *handler,
                                       options, IConditionMkII::DCE_MEDIA_SIZE_RANGE_CONDITION);
    }
};

std::string Narrow(const CZString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
    return out;
}

ValSet Values(std::initializer_list<ValueId> values) { return ValSet(std::vector<ValueId>(values)); }

TEST_F(MediaSizeConditionTest, RangeHoldsTheSizesThatFitStraightOrTurned) {
    const ValueId wide = Offer(u"5.5 x 8.5", In(5.5), In(8.5));
    const ValueId fits = Offer(u"5.5 x 8.3", In(5.5), In(8.3));
    const ValueId near = Offer(u"150 x 210.4", Mm(150), Mm(210.4));
    Offer(u"150 x 210.6", Mm(150), Mm(210.6));
    const ValueId turned = Offer(u"120 x 250", Mm(120), Mm(250));
    Offers(JobSize(), {Size(u"Mixed_Sizes")});
    const struct {
        const char* what;
        Dimension minP, maxP, minC, maxC;
        ValSet expected;
    } cases[] = {
        {"5.5 by 8.3 inches", In(0), In(5.5), In(0), In(8.3), Values({fits})},
        {"at most 210.0 mm: 210.4 mm, not 210.6 mm", Mm(0), Mm(150), Mm(0), Mm(210.0), Values({near})},
        {"only turned", Mm(240), Mm(260), Mm(110), Mm(130), Values({turned})},
        {"on the bounds", In(5.5), In(5.5), In(8.5), In(8.5), Values({wide})},
        {"nothing", Mm(1), Mm(2), Mm(1), Mm(2), ValSet()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ValSet out(Values({Size(u"na-letter")}));
        handler->GetSupportedMediaSizesInRange(JobSize(), out, c.minP, c.maxP, c.minC, c.maxC);
        EXPECT_TRUE(out == c.expected) << Narrow(out.GetDumpDisplayString(false)) << " / " << Narrow(c.expected.GetDumpDisplayString(false));
    }
}

TEST_F(MediaSizeConditionTest, AnyCustomFormMatchesSavedAndConvertedSizesNotEnvelopes) {
    const ValueId saved = host.table[3]->GetValueId();      // kind 25003
    const ValueId converted = host.table[4]->GetValueId();  // kind 25007
    Offers(JobSize(), {Size(u"na-letter"), Size(u"na-9x12-envelope"), saved, converted, Size(u"Mixed_Sizes")});
    const MediaSizeTypeCondition any(ConstrainableFeature(JobSize()), EQUAL_TO, PST_ANY_CUSTOM_FORM, *handler,
                                     ConditionOptions(), IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION);
    EXPECT_EQ(any.GetPageSizeTypes(), (std::vector<PageSizeTypeEnum>{PST_CUSTOM, PST_STANDARD_MADE_CUSTOM}));
    const MediaSizeTypeCondition listed(ConstrainableFeature(JobSize()), EQUAL_TO,
                                        std::vector<PageSizeTypeEnum>{PST_ANY_CUSTOM_FORM}, *handler,
                                        ConditionOptions(), IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION);
    EXPECT_EQ(listed.GetPageSizeTypes(), std::vector<PageSizeTypeEnum>{PST_ANY_CUSTOM_FORM}) << "kept as given";

    ValSet out;
    handler->GetSupportedMediaSizesOfTypes(JobSize(), out, any.GetPageSizeTypes());
    EXPECT_TRUE(out == Values({saved, converted}));
    handler->GetSupportedMediaSizesOfTypes(JobSize(), out, {PST_ENVELOPE});
    EXPECT_TRUE(out == Values({Size(u"na-9x12-envelope")}));
    handler->GetSupportedMediaSizesOfTypes(JobSize(), out, listed.GetPageSizeTypes());
    EXPECT_EQ(out.GetSize(), 0u) << "25009 is no kind of an entry";
}

// Each registration has a set of its own, with "unspecified" and
// "Mixed_Sizes" where the comparison and the treatment of unspecified call
// for them, and the set is refilled when the job's sizes change.
TEST_F(MediaSizeConditionTest, RegisteredConditionsGetSetsOfTheirOwnKeptCurrent) {
    DeclarePrinter();
    Populate(&host);
    const ValueId unspecified = Unspecified();
    const ValueId mixed = Size(u"Mixed_Sizes");
    const struct {
        tagComparisonEnum comparison;
        ConditionOptions::TreatmentOfUnspecifiedEnum treatment;
        bool withUnspecified;
    } cases[] = {
        {EQUAL_TO, ConditionOptions::OR_VALUE_IS_UNSPECIFIED, true},
        {EQUAL_TO, ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED, false},
        {NOT_EQUAL_TO, ConditionOptions::OR_VALUE_IS_UNSPECIFIED, false},
        {NOT_EQUAL_TO, ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED, true},
    };
    std::vector<std::unique_ptr<MediaSizeRangeCondition>> ranges;
    std::vector<std::unique_ptr<MediaSizeTypeCondition>> types;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.comparison << " " << c.treatment);
        for (int twice = 0; twice < 2; ++twice) {
            ranges.emplace_back(new MediaSizeRangeCondition(Range(c.comparison, Mm(200), Mm(220), Mm(270), Mm(300),
                                                                  ConditionOptions(c.treatment))));
            handler->RegisterMediaSizeRangeCondition(*ranges.back());
            types.emplace_back(new MediaSizeTypeCondition(ConstrainableFeature(JobSize()), c.comparison, PST_ENVELOPE,
                                                          *handler, ConditionOptions(c.treatment),
                                                          IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION));
            handler->RegisterMediaSizeTypeCondition(*types.back());
        }
        for (const MultiValueCondition* condition : {static_cast<const MultiValueCondition*>(ranges.back().get()),
                                                     static_cast<const MultiValueCondition*>(types.back().get())}) {
            const ValSet& values = *condition->GetValSet();
            EXPECT_EQ(values.Contains(unspecified), c.withUnspecified);
            EXPECT_EQ(values.Contains(mixed), c.withUnspecified);
        }
        EXPECT_TRUE(ranges.back()->GetValSet()->Contains(Size(u"na-letter")));
        EXPECT_TRUE(ranges.back()->GetValSet()->Contains(Size(u"iso-a4")));
        EXPECT_FALSE(ranges.back()->GetValSet()->Contains(host.table[3]->GetValueId())) << "5 by 7 inches";
        EXPECT_TRUE(types.back()->GetValSet()->Contains(Size(u"na-9x12-envelope")));
        EXPECT_NE(ranges[ranges.size() - 2]->GetValSet(), ranges.back()->GetValSet()) << "a set each";
        EXPECT_TRUE(*ranges[ranges.size() - 2]->GetValSet() == *ranges.back()->GetValSet());
    }

    // The printer no longer offers Letter but a saved size of its sides.
    const ValueId saved = host.table[3]->GetValueId();
    host.dictionary.SetDimensions(*host.table[3], Mm(215.9), Mm(279.4));
    Caps().RemoveSupportedValues(JobSize(), {Size(u"na-letter")});
    services.NotifyObservers();
    for (const auto& range : ranges) {
        EXPECT_FALSE(range->GetValSet()->Contains(Size(u"na-letter")));
        EXPECT_TRUE(range->GetValSet()->Contains(saved));
    }
    EXPECT_TRUE(ranges.front()->GetValSet()->Contains(unspecified)) << "EQUAL_TO with treatment 0, again";
    EXPECT_TRUE(types.front()->GetValSet()->Contains(mixed));
    EXPECT_FALSE(types[2]->GetValSet()->Contains(mixed));
}

// Specialised by the engine, a condition registers and evaluates against the
// handler's set: a saved custom size makes the target hold.
TEST_F(MediaSizeConditionTest, EngineSpecialisationRegistersTheCondition) {
    DeclarePrinter();
    Populate(&host);
    const ValueId saved = host.table[3]->GetValueId();
    ConditionFixture f;
    // A job-level size option, offered in the data model as in the engine.
    const FeatureIdWithContext size = P({u"zdrv-media-size-option"});
    Supports(FeatureIdWithContext(), {u"zdrv-media-size-option"});
    Offers(size, {Size(u"na-letter"), saved});
    f.host.SetSupported(size, {Size(u"na-letter").GetValueEnum(), saved.GetValueEnum(), 5001});
    f.host.SetOption(size, Size(u"na-letter").GetValueEnum());
    f.Row(Condition(MediaSizeTypeCondition(ConstrainableFeature(size), EQUAL_TO, PST_ANY_CUSTOM_FORM, *handler,
                                           ConditionOptions(), IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION)),
          Condition(ConstrainableFeature(f.b), EQUAL_TO, tagValueEnum(11)));
    f.Record(size)->GetPriority();  // the size ranks above the target
    f.Initialize();
    f.UserSets(size, Size(u"na-letter").GetValueEnum());
    EXPECT_EQ(f.host.OptionOf(f.b), 10) << "Letter is no custom size";
    f.UserSets(size, saved.GetValueEnum());
    EXPECT_EQ(f.host.OptionOf(f.b), 11);
}

TEST_F(MediaSizeConditionTest, EqualityAndOrderAgree) {
    const MediaSizeRangeCondition base = Range(EQUAL_TO, Mm(0), Mm(100), Mm(0), Mm(200));
    // Bounds 4 thousandths of a millimetre apart: distinct, and ordered one way only.
    const MediaSizeRangeCondition close = Range(EQUAL_TO, Mm(0.004), Mm(100), Mm(0), Mm(150));
    const MediaSizeRangeCondition other = Range(EQUAL_TO, Mm(0), Mm(101), Mm(0), Mm(200));
    const MediaSizeRangeCondition same = Range(EQUAL_TO, In(0), Mm(100), Mm(0), Mm(200));
    const MediaSizeRangeCondition treated =
        Range(EQUAL_TO, Mm(0), Mm(100), Mm(0), Mm(200), ConditionOptions(ConditionOptions::OR_VALUE_IS_UNSPECIFIED));
    EXPECT_TRUE(base == same);
    EXPECT_TRUE(base.IsEqual(same));
    EXPECT_FALSE(base < same || same < base);
    for (const MediaSizeRangeCondition* c : {&close, &other, &treated}) {
        EXPECT_FALSE(base == *c);
        EXPECT_FALSE(base.IsEqual(*c));
        EXPECT_NE(base < *c, *c < base) << "exactly one way";
    }
    EXPECT_TRUE(base < close);
    EXPECT_FALSE(close < base);
    std::set<MediaSizeRangeCondition> kept{base, close, other, same, treated};
    EXPECT_EQ(kept.size(), 4u);

    const MediaSizeTypeCondition envelopes(ConstrainableFeature(JobSize()), EQUAL_TO, PST_ENVELOPE, *handler,
                                           ConditionOptions(), IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION);
    const MediaSizeTypeCondition customs(ConstrainableFeature(JobSize()), EQUAL_TO, PST_ANY_CUSTOM_FORM, *handler,
                                         ConditionOptions(), IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION);
    const MediaSizeTypeCondition saved(ConstrainableFeature(JobSize()), EQUAL_TO,
                                       std::vector<PageSizeTypeEnum>{PST_CUSTOM}, *handler, ConditionOptions(),
                                       IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION);
    EXPECT_TRUE(saved < customs) << "a prefix is smaller";
    EXPECT_TRUE(envelopes < customs) << "25002 before 25003";
    EXPECT_FALSE(customs == saved);
    EXPECT_FALSE(customs.IsEqual(saved));
    EXPECT_FALSE(customs.IsEqual(base));

    // Clones: with the specialised state, and as the row made them.
    const IConditionMkIISharedPtr clone = base.Clone();
    EXPECT_TRUE(clone->IsEqual(base));
    const IConditionMkIISharedPtr fresh = customs.CloneToPreSpecializeState();
    EXPECT_EQ(fresh->GetDerivedClassEnum(), IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION);
    EXPECT_TRUE(fresh->IsEqual(customs));
}

}  // namespace

}  // namespace media_size_condition_test
