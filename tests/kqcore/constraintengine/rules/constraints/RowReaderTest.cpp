/*
 * Checks that the text cells of a constraint table read into the same objects that the public
 * constructors build. Single conditions and option lists go through static calls that need no
 * engine. A whole table goes through a reader bound to an engine, and its rows are then found
 * there as definitions, in table order. Text that cannot be read has to end in a RowSyntaxError.
 */
#include <gtest/gtest.h>

#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "tests/support/RowReader.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

namespace row_reader_test {

using namespace DataModelIds;
using kqrows::RowReader;
using kqrows::RowSyntaxError;

namespace {

typedef ConditionOptions CO;
typedef ConstraintMkIIOptions O;

// Real dictionary features: "zdrv-job-type" (option), "copies" (integer),
// "x-side1-image-shift" (length), "zdrv-mpd-printer-display" (text),
// "zdrv-booklet" (boolean) and "media-col" / "media-type".
constexpr tagFeatureEnum kJobType = tagFeatureEnum(36);
constexpr tagFeatureEnum kCopies = tagFeatureEnum(43);
constexpr tagFeatureEnum kShift = tagFeatureEnum(95);

// The cast keeps the argument an enumerator. A plain int, like the 1 in the `copies` rows, has
// another type and can select a different constructor.
tagValueEnum V(int v) { return tagValueEnum(v); }

// Features are pushed in list order, so the keywords must be given from the outside in, as in
// `media-col` / `media-type`.
FeatureIdWithContext PathOf(std::initializer_list<const char*> keywords) {
    FeatureIdWithContext path;
    for (const char* k : keywords) path.PushFeature(FeatureId(CZString(k)));
    return path;
}

}  // namespace

// Each cell form gives the condition the public constructors give.
TEST(RowReaderTest, CellsBuildTheConditionsOfTheConstructors) {
    const ConstrainableFeature jobType(kJobType);
    // Pairs a cell with the condition it must equal. The word "and" becomes operator| between
    // conditions, and parentheses decide the grouping, so the two `copies` conditions are joined
    // before the job type is added. A disable cell without values gives SET_INCLUDE with an empty
    // ValSet, while "all values but" gives SET_EXCLUDE with the values that stay enabled.
    const struct {
        const char* cell;
        Condition expected;
    } cases[] = {
        {"`zdrv-job-type` EQUAL_TO `secure-print`", Condition(jobType, EQUAL_TO, V(7891))},
        {"`zdrv-job-type` NOT_EQUAL_TO {`normal-print`, `fax`}",
         Condition(jobType, NOT_EQUAL_TO, ValSet(V(7890), V(7894)))},
        {"`zdrv-job-type` EQUAL_TO `unspecified`", Condition(jobType, EQUAL_TO, V(5001))},
        {"`zdrv-job-type` EQUAL_TO `fax` (preferred alternate value `save`)",
         Condition(jobType, EQUAL_TO, V(7894), CO(V(7895)))},
        {"`zdrv-job-type` EQUAL_TO `fax` (USE_UNSPECIFIED, CONDITION_TRUE_IF_FEATURE_UNSUPPORTED)",
         Condition(jobType, EQUAL_TO, V(7894),
                   CO(CO::USE_UNSPECIFIED) | CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED))},
        {"`copies` GREATER_THAN 1", Condition(ConstrainableFeature(kCopies), GREATER_THAN, 1)},
        {"`copies` EQUAL_TO 56..200", Condition(ConstrainableFeature(kCopies), EQUAL_TO, RangeOfInteger(56, 200))},
        {"`copies` LESS_THAN -3", Condition(ConstrainableFeature(kCopies), LESS_THAN, -3)},
        {"`x-side1-image-shift` EQUAL_TO 12.7 mm",
         Condition(ConstrainableFeature(kShift), EQUAL_TO, Dimension(CZString("12.7"), Dimension::MILLIMETERS))},
        {"`x-side1-image-shift` EQUAL_TO a `Dimension` of 5.0 in tenths of an inch (0.5 inch)",
         Condition(ConstrainableFeature(kShift), EQUAL_TO, Dimension(CZString("5.0"), Dimension::TENTHS_OF_INCHES))},
        {"`zdrv-mpd-printer-display` NOT_EQUAL_TO \"xx\"",
         Condition(ConstrainableFeature(FeatureId(CZString("zdrv-mpd-printer-display"))), NOT_EQUAL_TO,
                   CZString("xx"))},
        {"`zdrv-booklet` EQUAL_TO true", Condition(ConstrainableFeature(FeatureId(CZString("zdrv-booklet"))),
                                                    EQUAL_TO, true)},
        {"`copies` EQUAL_TO the value of `proof-print-copies`",
         Condition(ConstrainableFeature(kCopies), EQUAL_TO, ConstrainableFeature(FeatureId(CZString("proof-print-copies"))))},
        {"`media-col` / `media-type` EQUAL_TO `labels`",
         Condition(ConstrainableFeature(PathOf({"media-col", "media-type"})), EQUAL_TO,
                   ValueId(FeatureId(CZString("media-type")), CZString("labels")))},
        {"`media-type` in AnyCover | AnyInsert EQUAL_TO `labels`",
         Condition(ConstrainableFeature(FeatureId(CZString("media-type")), ContextSet::AnyCover() | ContextSet::AnyInsert(),
                                        SET_INCLUDE),
                   EQUAL_TO, ValueId(FeatureId(CZString("media-type")), CZString("labels")))},
        {"`zdrv-job-type` EQUAL_TO `fax` and (`copies` GREATER_THAN 1 and `copies` LESS_THAN 9)",
         Condition(jobType, EQUAL_TO, V(7894)) |
             (Condition(ConstrainableFeature(kCopies), GREATER_THAN, 1) |
              Condition(ConstrainableFeature(kCopies), LESS_THAN, 9))},
        // A value keyword of digits only is a value, not an enumerator.
        {"`zdrv-ui-finshing-fold` `NOT_EQUAL_TO` {`1000`, `1001`}",
         Condition(ConstrainableFeature(FeatureId(CZString("zdrv-ui-finshing-fold"))), NOT_EQUAL_TO,
                   ValSet(V(8040), V(8041)))},
        {"disable `zdrv-job-type`", Condition(DisableCondition(jobType, SET_INCLUDE, ValSet()))},
        {"disable {`fax`, `save`} of `zdrv-job-type`",
         Condition(DisableCondition(jobType, SET_INCLUDE, ValSet(V(7894), V(7895))))},
        {"disable all values of `zdrv-job-type` but {`fax`}",
         Condition(DisableCondition(jobType, SET_EXCLUDE, ValSet(V(7894))))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // EXPECT_TRUE reports only true or false, so the trace with the cell text is what
        // identifies a failing row.
        EXPECT_TRUE(RowReader::ReadCondition(c.cell) == c.expected);
    }
}

TEST(RowReaderTest, OptionsMergeFromTheLeft) {
    EXPECT_EQ(O::CT_INTERATTRIBUTE_RESTRICTION, RowReader::ReadOptions("-").GetConstraintType());
    // Two entries set the disable behavior here, and the later one replaces the earlier. This is
    // the reverse of ConditionOptions, where operator| keeps the left value.
    const ConstraintMkIIOptions options = RowReader::ReadOptions(
        "DBE_DISABLE_CONTROLS, RB_PREVENT_ROLLBACK, DBE_DISABLE_CONTROLS_AND_HIDE, OBSERVER_PRIORITY_CONSTRAINTS_LOW, "
        "info-button message 42");
    EXPECT_EQ(O::DBE_DISABLE_CONTROLS_AND_HIDE, options.GetDisableBehaviorEnum()) << "the right operand wins";
    EXPECT_EQ(O::RB_PREVENT_ROLLBACK, options.GetAllowOrPreventRollbackEnum());
    EXPECT_EQ(O::CT_INTERATTRIBUTE_PREFERENCE, RowReader::ReadOptions("CT_INTERATTRIBUTE_PREFERENCE").GetConstraintType());
    EXPECT_EQ(OBSERVER_PRIORITY_CONSTRAINTS_LOW, options.GetPriority());
    EXPECT_EQ(42u, options.GetInfoBtnMsgId());
}

TEST(RowReaderTest, TablesHandEveryRowOverInOrderAndRefuseBadCells) {
    // An empty host pointer is enough, as the test only reads the definitions back and runs no
    // constraint.
    std::shared_ptr<IConstraintEngineMkIIHost> noHost;
    ConstraintEngineMkII engine(noHost);
    RowReader reader(engine);
    // The raw string starts with a line break, and neither that empty line nor the two heading
    // lines count as rows, so the result is 2.
    const unsigned rows = reader.Read(R"(
| Row | Trigger | Target | Options |
|---|---|---|---|
| 1 | `zdrv-job-type` EQUAL_TO `fax` | `copies` EQUAL_TO 1 | - |
| 2 | `copies` GREATER_THAN 1 | disable `zdrv-job-type` | DBE_DISABLE_CONTROLS |
)");
    EXPECT_EQ(2u, rows);
    ASSERT_EQ(2u, engine.GetDefinitions().size());
    // Row 2 triggers on `copies`, so this comparison also fails if the definitions come back in
    // reverse order.
    EXPECT_TRUE(Condition((*engine.GetDefinitions().begin())->GetTriggerCondition()) ==
                Condition(ConstrainableFeature(kJobType), EQUAL_TO, V(7894)));

    // Each cell breaks one rule: names and operators must be known, a value must follow the
    // operator and nothing may follow the value, a length needs its unit, and parentheses must
    // close. 99999999999 does not fit a 32-bit int, whose largest value is 2147483647, and must be
    // refused instead of cut down.
    for (const char* bad : {"`no-such-feature` EQUAL_TO 1", "`zdrv-job-type` EQUAL_TO `no-such-value`",
                            "`copies` SAME_AS 1", "`copies` EQUAL_TO", "`copies` EQUAL_TO 1 2",
                            "`x-side1-image-shift` EQUAL_TO 1.5", "`media-type` in NoSuchSet EQUAL_TO `labels`",
                            "`copies` EQUAL_TO 99999999999", "(`copies` EQUAL_TO 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(RowReader::ReadCondition(bad), RowSyntaxError);
    }
    EXPECT_THROW(RowReader::ReadOptions("NO_SUCH_OPTION"), RowSyntaxError);
    // This row has three cells where the table above has four columns, and no heading lines come
    // before it.
    EXPECT_THROW(reader.Read("| 3 | `copies` EQUAL_TO 1 | - |"), RowSyntaxError);
}

}  // namespace row_reader_test
