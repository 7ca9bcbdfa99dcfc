// Rows written in the tables' notation, enforced on a populated data model
// after every user change, and the states the user interface reads.
#include <gtest/gtest.h>

#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/host/IConstraintMsgRequest.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/RequiredFeatureHandler.h"
#include "tests/kqcore/RowsDataModel.h"

namespace constraint_rows_on_data_model_test {

using namespace DataModelIds;
using kqcoretest::MostRunsProbe;
using kqcoretest::RowsDataModel;
typedef RowsDataModel M;

namespace {

const char kRestriction[] = R"(
| Row | Trigger | Target | Options |
|---|---|---|---|
| 1 | `zdrv-job-type` EQUAL_TO `secure-print` | `zdrv-personal-saved-and-print` EQUAL_TO `saved-and-print` | - |
)";

}  // namespace

TEST(ConstraintRowsOnDataModelTest, RestrictionCorrectsTheTargetAndTheUsersTargetMovesTheTrigger) {
    M m(kRestriction);
    m.Set(M::kJobType, 7891);
    EXPECT_EQ(8072, m.Option(M::kSaved));
    // The user changes the target: the trigger gives way.
    m.Set(M::kSaved, 8070);
    EXPECT_EQ(8070, m.Option(M::kSaved));
    EXPECT_NE(7891, m.Option(M::kJobType));
}

TEST(ConstraintRowsOnDataModelTest, PreferenceKeepsTheUsersOwnTarget) {
    M m(R"(
| 1 | `zdrv-job-type` EQUAL_TO `secure-print` | `zdrv-personal-saved-and-print` EQUAL_TO `saved-and-print` | CT_INTERATTRIBUTE_PREFERENCE |
)");
    m.Set(M::kJobType, 7891);
    EXPECT_EQ(8072, m.Option(M::kSaved));
    m.Set(M::kSaved, 8071);
    EXPECT_EQ(8071, m.Option(M::kSaved));
    EXPECT_EQ(7891, m.Option(M::kJobType)) << "a preference moves nothing back";
}

TEST(ConstraintRowsOnDataModelTest, DisableRowsGiveStatesAndTexts) {
    M m(R"(
| 1 | `zdrv-job-type` EQUAL_TO `fax` | disable `zdrv-booklet` | DBE_DISABLE_CONTROLS, info-button message 34603 |
| 2 | `zdrv-job-type` EQUAL_TO `fax` | disable {`saved-job`} of `zdrv-personal-saved-and-print` | - |
| 3 | `zdrv-job-type` EQUAL_TO `sample-set` | disable all values of `zdrv-personal-saved-and-print` but {`saved-job`} | - |
)");
    EXPECT_FALSE(m.Disabled(M::kBooklet));
    m.Set(M::kJobType, 7894);
    std::shared_ptr<InterpretedState> booklet = m.States().GetInterpretedState(M::Top(M::kBooklet));
    EXPECT_TRUE(booklet->IsDisabled());
    EXPECT_TRUE(booklet->GetInfoBtnMsg() == CZString(u"Custom Size")) << "the row's info-button text";
    EXPECT_EQ((std::vector<bool>{true, false, false}), m.OptionsDisabled(M::kSaved, {8070, 8071, 8072}));

    m.Set(M::kJobType, 7892);
    EXPECT_FALSE(m.Disabled(M::kBooklet));
    EXPECT_EQ((std::vector<bool>{false, true, true}), m.OptionsDisabled(M::kSaved, {8070, 8071, 8072}));
    EXPECT_EQ(8070, m.Option(M::kSaved)) << "the only value left enabled";

    m.Set(M::kJobType, 7890);
    EXPECT_EQ((std::vector<bool>{false, false, false}), m.OptionsDisabled(M::kSaved, {8070, 8071, 8072}));
}

TEST(ConstraintRowsOnDataModelTest, ConjunctionsAndFeatureRelations) {
    M m(R"(
| 1 | `zdrv-job-type` EQUAL_TO `secure-print` and `copies` GREATER_THAN 5 | `zdrv-personal-saved-and-print` EQUAL_TO `personal-saved-job` | - |
| 2 | `zdrv-job-type` EQUAL_TO `fax` | `proof-print-copies` EQUAL_TO the value of `copies` (FEATURE_RELATION_ONLY_SET_LEFT_FEATURE) | - |
)");
    m.Set(M::kJobType, 7891);
    EXPECT_EQ(8070, m.Option(M::kSaved)) << "one part is false";
    m.SetInt(M::kCopies, 7);
    EXPECT_EQ(8071, m.Option(M::kSaved));

    m.Set(M::kJobType, 7894);
    EXPECT_EQ(7, m.Int(M::kProofCopies));
    m.SetInt(M::kCopies, 9);
    EXPECT_EQ(9, m.Int(M::kProofCopies));
}

// Unsupported and unspecified triggers: the treatments decide.
TEST(ConstraintRowsOnDataModelTest, UnsupportedAndUnspecifiedTreatments) {
    M m(R"(
| 1 | `sides` EQUAL_TO `one-sided` (CONDITION_TRUE_IF_FEATURE_UNSUPPORTED, CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED) | `copies` EQUAL_TO 4 | - |
| 2 | `zdrv-job-type` EQUAL_TO `sample-set` | `finishings` EQUAL_TO `unspecified` | - |
| 3 | `finishings` EQUAL_TO `unspecified` | `zdrv-booklet` EQUAL_TO false | - |
)");
    // Row 1 always holds: "sides" is not supported here.
    m.SetInt(M::kCopies, 9);
    EXPECT_EQ(4, m.Int(M::kCopies));
    m.Set(M::kJobType, 7892);
    EXPECT_FALSE(m.Services().GetListOfValues(M::Top(M::kFinishings)).IsSpecified());
    EXPECT_FALSE(m.Bool(M::kBooklet));
}

// Two rows that contradict each other stop at 50 runs each and run again
// after the next user change.
TEST(ConstraintRowsOnDataModelTest, ContradictoryRowsStopAtFiftyRunsAndRunAgain) {
    M m(R"(
| 1 | `zdrv-job-type` EQUAL_TO `secure-print` | `zdrv-personal-saved-and-print` EQUAL_TO `saved-and-print` | - |
| 2 | `zdrv-job-type` EQUAL_TO `secure-print` | `zdrv-personal-saved-and-print` EQUAL_TO `saved-job` | - |
)");
    MostRunsProbe probe(m.Engine());
    m.Services().RegisterObserver(probe, SettingsInstanceId(SETTINGS_CURRENT), M::Top(1), FEAT_CHANGE_ANY, 26016);

    m.Set(M::kJobType, 7891);
    EXPECT_EQ(51u, probe.most) << "runs after the 50th do nothing";
    m.Set(M::kJobType, 7890);
    EXPECT_LE(probe.most, 2u) << "the counters started again";
    m.Set(M::kJobType, 7891);
    EXPECT_EQ(51u, probe.most) << "and the rows run again";
    m.Services().UnregisterObserver(probe, SettingsInstanceId(SETTINGS_CURRENT), M::Top(1), FEAT_CHANGE_ANY, 26016);
}

TEST(ConstraintRowsOnDataModelTest, StateInfoManagerOfTheModel) {
    M m(kRestriction);
    ASSERT_NE(nullptr, m.manager->GetStateInfoManagerPtr());
    EXPECT_EQ(m.Engine().GetStateInfoManager().get(), m.manager->GetStateInfoManagerPtr());
    std::shared_ptr<InterpretedState> free = m.States().GetInterpretedState(M::Top(M::kBooklet));
    EXPECT_FALSE(free->IsDisabled());
    EXPECT_EQ(10000000, free->GetMaxConstrainingFeatPriority());
}

// Rows on integers, booleans, texts and lengths, written as the tables
// write them, run end to end.
TEST(ConstraintRowsOnDataModelTest, RowsOnEveryValueKind) {
    M m(R"(
| 1 | `zdrv-job-type` EQUAL_TO `fax` | `copies` LESS_THAN_OR_EQUAL_TO 2 | - |
| 2 | `zdrv-job-type` EQUAL_TO `fax` | `zdrv-booklet` EQUAL_TO false | - |
| 3 | `zdrv-job-type` EQUAL_TO `fax` | `zdrv-mpd-printer-display` EQUAL_TO "xx" | - |
| 4 | `zdrv-job-type` EQUAL_TO `fax` | `x-side1-image-shift` EQUAL_TO a `Dimension` of 127.0 in tenths of a millimetre (12.7 mm) | - |
| 5 | `zdrv-job-type` EQUAL_TO `sample-set` | `copies` EQUAL_TO 56..60 | - |
)");
    m.SetInt(M::kCopies, 9);
    m.Set(M::kJobType, 7894);
    // "copies" has no default and may be unspecified: the first candidate
    // that satisfies the row.
    EXPECT_TRUE(!m.Services().GetIntegerFeature(M::Top(M::kCopies)).IsSpecified() || m.Int(M::kCopies) <= 2);
    EXPECT_FALSE(m.Bool(M::kBooklet));
    EXPECT_TRUE(m.Text(M::kDisplay) == CZString(u"xx"));
    EXPECT_NEAR(12.7, m.Millimetres(M::kShift), 0.05);

    m.Set(M::kJobType, 7892);
    EXPECT_GE(m.Int(M::kCopies), 56);
    EXPECT_LE(m.Int(M::kCopies), 60);

    M lengths(R"(
| 1 | `copies` GREATER_THAN 57 | `x-side1-image-shift` LESS_THAN 1 mm | - |
)");
    lengths.SetInt(M::kCopies, 58);
    EXPECT_LT(lengths.Millimetres(M::kShift), 1.0);
}

namespace {

// A device-sent reason: its number.
class DeviceReason : public IConstraintMsgRequest {
public:
    explicit DeviceReason(int key) : IConstraintMsgRequest(IConstraintMsgGenerator::CMT_CBR_MESSAGE), key(key) {}
    bool IsEqual(const IConstraintMsgRequest& other) const override {
        const DeviceReason* r = dynamic_cast<const DeviceReason*>(&other);
        return r && r->key == key;
    }
    bool LessThan(const IConstraintMsgRequest& other) const override {
        return key < dynamic_cast<const DeviceReason&>(other).key;
    }
    int key;
};

// Joins the reasons it is given and counts its calls.
class CountingGenerator : public IConstraintMsgGenerator {
public:
    explicit CountingGenerator(int& calls) : IConstraintMsgGenerator(CMT_CBR_MESSAGE), calls(calls) {}
    CZString GenerateMessage(const std::vector<SharedPtr<IConstraintMsgRequest>>& requests) const override {
        ++calls;
        std::string text;
        for (const auto& r : requests) text += "<" + std::to_string(static_cast<DeviceReason&>(*r).key) + ">";
        return CZString(text.c_str());
    }
    bool IsEqual(const IConstraintMsgGenerator& other) const override { return this == &other; }
    bool LessThan(const IConstraintMsgGenerator& other) const override { return this < &other; }
    int& calls;
};

}  // namespace

// Two restrictions sent by the device explain the disabled values with one
// call of the generator.
TEST(ConstraintRowsOnDataModelTest, OneGeneratorCallForTwoDeviceRestrictions) {
    int calls = 0;
    M m("", [&](IConstraintsIntegratorMkII& rows) {
        IConstraintMsgGeneratorSharedPtr generator(new CountingGenerator(calls));
        rows.AddConstraintMsgGenerator(generator);
        for (int n : {1, 2}) {
            const Condition trigger = kqrows::RowReader::ReadCondition("`zdrv-job-type` EQUAL_TO `fax`");
            const Condition target = kqrows::RowReader::ReadCondition(
                n == 1 ? "disable {`saved-job`} of `zdrv-personal-saved-and-print`"
                       : "disable {`personal-saved-job`} of `zdrv-personal-saved-and-print`");
            const ConstraintMkIIOptions options =
                ConstraintMkIIOptions(ConstraintMkIIOptions::CBR_TRUE) |
                ConstraintMkIIOptions(IConstraintMsgRequestSharedPtr(new DeviceReason(n)));
            ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(trigger, target, options));
            rows.AddConstraintDefinition(row);
        }
    });
    m.Set(M::kJobType, 7894);
    std::vector<InterpretedState> states;
    CZString info, cbr;
    m.States().GetOptionInterpretedStates(M::Top(M::kSaved), {M::V(8070), M::V(8071), M::V(8072)}, states, true,
                                          &info, &cbr);
    ASSERT_EQ(3u, states.size());
    EXPECT_TRUE(states[0].IsDisabled() && states[1].IsDisabled() && !states[2].IsDisabled());
    EXPECT_EQ(1, calls);
    EXPECT_TRUE(cbr == CZString(u"<1><2>")) << "both reasons in one text";
}


// A row over a context set stands for one constraint per cover; a cover
// without its own value compares as the job's value unless the row asks for
// USE_UNSPECIFIED.
TEST(ConstraintRowsOnDataModelTest, CoversAndTheSpecialPageTreatment) {
    M m(R"(
| 1 | `zdrv-job-type` EQUAL_TO `fax` | `zdrv-personal-saved-and-print` in AnyCover EQUAL_TO `saved-and-print` | - |
| 2 | `zdrv-job-type` in BackCover EQUAL_TO `sample-set` | `zdrv-booklet` EQUAL_TO false | - |
| 3 | `zdrv-job-type` in BackCover EQUAL_TO `sample-set` (USE_UNSPECIFIED) | `copies` EQUAL_TO 7 | - |
)", nullptr, true);
    auto inCover = [&](int cover, int feature) {
        FeatureIdWithContext path(M::F(cover));
        path.PushFeature(M::F(feature));
        OptionFeatureRef ref = m.Services().GetOptionFeature(path);
        return ref.IsSpecified() ? ref.GetValue().GetValueEnum() : 5001;
    };
    // The job type is always required, so population gave each cover its
    // own; here the covers are to inherit the job's.
    dynamic_cast<DataModelFeatureServices&>(m.Services()).GetRequiredFeatureHandler().StopEnforcingRequiredFeatures();
    for (int cover : {M::kCoverFront, M::kCoverBack}) {
        FeatureIdWithContext path(M::F(cover));
        path.PushFeature(M::F(M::kJobType));
        m.Services().GetFeature(path)->SetIsSpecified(false);
    }
    m.Set(M::kJobType, 7894);
    EXPECT_EQ(8072, inCover(M::kCoverFront, M::kSaved));
    EXPECT_EQ(8072, inCover(M::kCoverBack, M::kSaved));
    EXPECT_EQ(8070, m.Option(M::kSaved)) << "the job's own value stays";

    m.Set(M::kJobType, 7892);
    EXPECT_EQ(5001, inCover(M::kCoverBack, M::kJobType));
    EXPECT_FALSE(m.Bool(M::kBooklet)) << "the back cover inherits the job's sample-set";
    EXPECT_EQ(1, m.Int(M::kCopies)) << "unless unspecified counts as unspecified";
}

// The manager's ClearPrevious makes the records forget the values they
// would roll back to.
TEST(ConstraintRowsOnDataModelTest, ClearPreviousForgetsRememberedValues) {
    M m(kRestriction);
    m.Set(M::kJobType, 7891);
    FeatureInfoSharedPtr saved = m.Engine().GetHost().GetFeatureInfo(M::Top(M::kSaved), false);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->GetRememberedValue()) << "the corrected target remembers its value";
    m.manager->ClearPrevious();
    EXPECT_FALSE(saved->GetRememberedValue());
}

namespace {

const char kExceptionRows[] = R"(
| 1 | `zdrv-job-type` EQUAL_TO `fax` | `zdrv-personal-saved-and-print` in AnyException EQUAL_TO `saved-and-print` | - |
| 2 | `zdrv-job-type` in AnyException EQUAL_TO `sample-set` | `zdrv-booklet` EQUAL_TO false | - |
)";

std::vector<int> SavedInExceptions(M& m) {
    std::vector<int> out;
    for (unsigned i = 0; i < m.ExceptionCount(); ++i) out.push_back(m.ExceptionOption(i, M::kSaved));
    return out;
}

}  // namespace

// Rows over the page exceptions act on every item, follow items added and
// deleted after initialisation, and with no item leave nothing to do. An item
// without its own value compares as the job's, so the first row targets the
// exceptions alone.
TEST(ConstraintRowsOnDataModelTest, PageExceptionsOfZeroToFourItems) {
    for (unsigned items = 0; items <= 4; ++items) {
        SCOPED_TRACE("items: " + std::to_string(items));
        M m(kExceptionRows, nullptr, false, static_cast<int>(items));
        ASSERT_EQ(items, m.ExceptionCount());
        m.Set(M::kJobType, 7894);
        EXPECT_EQ(8070, m.Option(M::kSaved)) << "the job is not an exception";
        EXPECT_EQ(std::vector<int>(items, 8072), SavedInExceptions(m)) << "every item";
        EXPECT_TRUE(m.Bool(M::kBooklet)) << "no item is a sample set";
        EXPECT_EQ(items, m.ExceptionCount()) << "no item made by the rows";

        // An item added after initialisation gains the rows.
        m.Set(M::kJobType, 7890);
        m.AddException(7890);
        ASSERT_EQ(items + 1, m.ExceptionCount());
        m.Set(M::kJobType, 7894);
        EXPECT_EQ(8072, m.ExceptionOption(items, M::kSaved)) << "the new item";
        if (items > 0) {
            m.SetInException(items, M::kJobType, 7892);
            EXPECT_FALSE(m.Bool(M::kBooklet)) << "the new item's own trigger";
        }

        // A deleted item takes its rows with it.
        m.Services().GetBooleanFeature(M::Top(M::kBooklet)).SetValue(true);
        m.DeleteException(items);
        ASSERT_EQ(items, m.ExceptionCount());
        m.Set(M::kJobType, 7890);
        m.Set(M::kJobType, 7894);
        EXPECT_EQ(std::vector<int>(items, 8072), SavedInExceptions(m));
        EXPECT_TRUE(m.Bool(M::kBooklet));
        if (items > 1) {
            m.SetInException(items - 1, M::kJobType, 7892);
            EXPECT_FALSE(m.Bool(M::kBooklet)) << "the last item left";
        }
    }
}

// A row triggered inside the page exceptions acts for the first item as for
// the others, built at initialisation or later: an item's feature ranks by its
// own feature's order number first, so its job type outranks the job's
// booklet as the job's job type does.
TEST(ConstraintRowsOnDataModelTest, TriggerInTheFirstExceptionItem) {
    for (unsigned item : {0u, 1u}) {
        SCOPED_TRACE("item " + std::to_string(item));
        M m(kExceptionRows, nullptr, false, 2);
        m.SetInException(item, M::kJobType, 7892);
        EXPECT_EQ(7892, m.ExceptionOption(item, M::kJobType)) << "the user's trigger stays";
        EXPECT_FALSE(m.Bool(M::kBooklet));
    }
}

// The user changing a target inside an item moves the job's trigger and the
// item's value stays; the row no longer holds, so the other item goes back to
// the value it had before the row corrected it.
TEST(ConstraintRowsOnDataModelTest, UsersTargetInAnExceptionItemMovesTheTrigger) {
    for (unsigned item : {0u, 1u}) {
        SCOPED_TRACE("item " + std::to_string(item));
        M m(kExceptionRows, nullptr, false, 2);
        m.Set(M::kJobType, 7894);
        ASSERT_EQ(std::vector<int>(2, 8072), SavedInExceptions(m));
        m.SetInException(item, M::kSaved, 8070);
        EXPECT_EQ(8070, m.ExceptionOption(item, M::kSaved)) << "the user's target stays";
        EXPECT_NE(7894, m.Option(M::kJobType)) << "the trigger gives way";
        EXPECT_EQ(8070, m.ExceptionOption(1 - item, M::kSaved)) << "rolled back";
    }
}

}  // namespace constraint_rows_on_data_model_test
