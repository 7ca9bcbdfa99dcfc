// The finishing helpers on a live data model: their rows as the data gives
// them, what the rows leave after a change, the "finishings" mapping, the
// list tidying and the finishing events; the multi helper's shared
// preferred-value rule, also after its manager is gone.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqgui/finishing/FinishingRulesTestSupport.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "uicomponent/finishing/FinishingConditionOptions.h"
#include "uicomponent/finishing/FinishingRuleRows.h"

namespace ui_finishing_helper_test {

using namespace kqfinishingtest;

namespace {

// Offers everything, or the features given; makes the multi helper's options
// over a rule of its own.
class OfferingFacts : public kqrules::FakeGateFacts {
public:
    // While this is true the offered set is not looked at, so a test that wants gates to close has
    // to set it to false before running the rows.
    bool all = true;
    std::set<int> offered;
    // Shared ownership lets each options object hold the rule along with this class. The rule gets
    // no feature services here; the tests that use this class only count and compare rows.
    std::shared_ptr<MultiFinishingPreferences> rule = std::make_shared<MultiFinishingPreferences>();
    bool IsFeatureOffered(tagFeatureEnum feature) override { return all || offered.count(feature) > 0; }
    std::unique_ptr<ConditionOptions> MakePreferenceOptions(tagFeatureEnum feature) override {
        return std::make_unique<FinishingConditionOptions>(rule, feature);
    }
};

// Collects row labels while it lives. The constructor makes it the thread's trace and the
// destructor sets the trace back to null, not to an earlier one, so keep only one alive at a time
// and create it before the run it should see.
class LabelTrace : public DeviceRuleRunner::Trace {
public:
    LabelTrace() { DeviceRuleRunner::SetThreadTrace(this); }
    ~LabelTrace() override { DeviceRuleRunner::SetThreadTrace(nullptr); }
    void OnRow(const char16_t*, int) override { ADD_FAILURE() << "a finishing row without its label"; }
    void OnLabeledRow(const char16_t* member, const char16_t* label) override {
        // The text is the member, a blank and the label, exactly as DataLines builds its lines, so
        // the two lists can be compared string by string.
        rows.push_back(Narrow(member) + " " + Narrow(label));
    }
    static std::string Narrow(const char16_t* text) {
        // Each UTF-16 unit is cut down to one char, which loses nothing only as long as members
        // and labels are plain ASCII.
        std::string out;
        for (; *text; ++text) out += static_cast<char>(*text);
        return out;
    }
    std::vector<std::string> rows;
};

// The lines a member hands over when everything is offered, read from the
// data: every gate holds but "not Trimmed"; calls expand in place.
void DataLines(const std::string& member, std::vector<std::string>& out) {
    // The directory comes in as a macro and each member has a file of its own. A failed ASSERT
    // returns from this function only, which is why it returns void and fills a parameter; after a
    // failure in a nested call the caller's loop goes on, with the test already marked as failed.
    std::ifstream file(std::string(KQ_FINISHING_RULES_DIR) + "/" + member + ".tsv");
    ASSERT_TRUE(file) << member;
    std::string text;
    while (std::getline(file, text)) {
        // Besides blank lines and comments this drops the heading, known by a first cell that
        // reads "row". Calling rfind with position 0 is a plain "starts with" check.
        if (text.empty() || text[0] == '#' || text.rfind("row\t", 0) == 0) continue;
        std::vector<std::string> cells;
        std::stringstream split(text);
        // getline gives back empty cells in the middle of a line but none after a final tab. A
        // line whose fifth cell is empty therefore counts four cells and fails the check below.
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 5u) << text;
        // The second cell is the gate. With everything offered a "not" gate is closed, so neither
        // its line nor, for a call, the lines of the called member are expected.
        if (cells[1].rfind("not ", 0) == 0) continue;
        if (cells[0] == "call")
            DataLines(cells[2].substr(1, cells[2].find('`', 1) - 1), out);
        else
            out.push_back(member + " " + cells[0]);
    }
}

const char* const kOperations[] = {"FinishingCommonSync", "FinishingCommonRestriction", "FinishingSimpleSync",
                                   "FinishingSimpleRestriction", "FinishingAdvancedSync", "FinishingAdvancedRestriction",
                                   "FinishingMultiSync", "FinishingMultiRestriction"};

void RunFinishing(GateFacts& facts, const char* member, IConstraintsIntegratorMkII& integrator) {
    static const DeviceRuleRows::Group* const groups[] = {&FinishingRuleRows::kFinishing};
    // The same group is both the one to run and the only one in the list of groups; the 1 has to
    // match the length of that array. The name is widened char by char, which suits ASCII names.
    DeviceRuleRunner(facts, FinishingRuleRows::kFinishing, groups, 1)
        .Run(std::u16string(member, member + std::strlen(member)), integrator);
}

}  // namespace

TEST(FinishingRowsTest, EveryOperationHandsOverTheDataLinesInOrderWhenAllIsOffered) {
    // The counts are fixed by hand besides the comparison with the data. A line lost from the data
    // and the rows alike would pass that comparison but still change the count. A new entry in
    // kOperations needs one here too, because at() throws for a missing name.
    const std::map<std::string, std::size_t> counts{
        {"FinishingCommonSync", 9},    {"FinishingCommonRestriction", 5},  {"FinishingSimpleSync", 37},
        {"FinishingSimpleRestriction", 13}, {"FinishingAdvancedSync", 115}, {"FinishingAdvancedRestriction", 135},
        {"FinishingMultiSync", 181},   {"FinishingMultiRestriction", 183}};
    for (const char* member : kOperations) {
        SCOPED_TRACE(member);
        OfferingFacts facts;
        kqrules::RecordingIntegrator integrator;
        // Made anew for each member, so the lines of one do not run into the next, and destroyed
        // at the end of the round, which takes it off the thread before the next one is put on.
        LabelTrace trace;
        RunFinishing(facts, member, integrator);
        std::vector<std::string> wanted;
        DataLines(member, wanted);
        kqrules::ExpectSameLines(trace.rows, wanted);
        EXPECT_EQ(integrator.definitions.size(), counts.at(member));
        // The builder released its own pointer: the integrator's copy and the engine's remain.
        for (const ConstraintMkIIDefinitionSharedPtr& definition : integrator.definitions)
            ASSERT_EQ(definition.GetReferenceCount(), 2);
        EXPECT_TRUE(facts.queries.empty()) << "the finishing rows ask no device facts";
    }
}

TEST(FinishingRowsTest, OfferedChecksGateTheBuildersAndTheGroups) {
    // Offering more does not simply mean more rows: FinishingCommonSync gives 8 with nothing
    // offered, 5 with 760 alone, 14 with 323 and 410, and 9 with everything, so some gates hold
    // only while a feature is not offered. The sums start with the share of the common member: 8
    // for the sync members, as FinishingCommonSync gives with nothing offered, and 5 for the
    // restriction members, the count of FinishingCommonRestriction. FinishingMultiSync with 319
    // and 321 thus comes to 8 + 40 + 8 + 18 = 74.
    struct Case {
        const char* member;
        std::set<int> offered;
        std::size_t rows;
    } cases[] = {
        {"FinishingCommonSync", {}, 8},
        {"FinishingCommonSync", {760}, 5},
        {"FinishingCommonSync", {323, 410}, 14},
        {"FinishingAdvancedSync", {408, 409}, 8 + 40},
        {"FinishingAdvancedRestriction", {408, 409}, 5 + 3},
        {"FinishingMultiSync", {}, 8 + 40 + 6},
        {"FinishingMultiSync", {319, 321}, 8 + 40 + 8 + 18},
        {"FinishingMultiRestriction", {319, 321}, 5 + 2 + 2 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member + std::string(" offering ") + std::to_string(c.offered.size()));
        OfferingFacts facts;
        facts.all = false;
        facts.offered = c.offered;
        kqrules::RecordingIntegrator integrator;
        RunFinishing(facts, c.member, integrator);
        EXPECT_EQ(integrator.definitions.size(), c.rows);
    }
}

TEST(FinishingRowsTest, ADefinitionKeptByTheIntegratorOutlivesTheBuilder) {
    OfferingFacts facts;
    ConstraintMkIIDefinitionSharedPtr kept;
    {
        kqrules::RecordingIntegrator integrator;
        RunFinishing(facts, "FinishingCommonRestriction", integrator);
        kept = integrator.definitions.front();
        // The two references that remain after a run, as counted in the first test, and kept
        // itself. Leaving the block drops the first two together, so 1 is left.
        EXPECT_EQ(kept.GetReferenceCount(), 3);
    }
    // The integrator is gone; the last holder deletes it once (the sanitizers watch).
    EXPECT_EQ(kept.GetReferenceCount(), 1);
    EXPECT_NE(kept.Get(), nullptr);
}

// ---- the mapping, the list and IsValueInList --------------------------------

TEST(FinishingHelperTest, FinishingsEntriesMapToTheirUIValues) {
    FinishingModel simple(Kind::Simple);
    FinishingModel advanced(Kind::Advanced);
    struct Row {
        // An entry, the feature that asks, and the value expected from each helper. 5001 is the
        // answer for an entry without a match: 6262 asked by 314 gives 5001 from the simple helper
        // and 8027 from the advanced one, and 6300 gives 5001 from both. The asking feature
        // matters too: 6278 is 8039 for 410 but 8058 for 323.
        int entry, asking, simple, advanced;
    } rows[] = {
        {6255, 314, 8061, 8024}, {6256, 314, 8061, 8025}, {6257, 314, 8061, 8026}, {6262, 314, 5001, 8027},
        {6269, 322, 5001, 8038}, {6273, 323, 8046, 8046}, {6274, 323, 8047, 8047}, {6290, 761, 5001, 9728},
        {6254, 317, 8061, 8023}, {6278, 323, 8058, 8058}, {6278, 410, 8039, 8039}, {6278, 411, 8058, 8058},
        {6300, 314, 5001, 5001},
    };
    // These answers belong to models with no option set yet. The steps after the loop change 411
    // and 314, which alters some of them, so the loop has to come first.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        EXPECT_EQ(simple.helper->getUIFinishingValue(V(row.entry), tagFeatureEnum(row.asking)), row.simple);
        EXPECT_EQ(advanced.helper->getUIFinishingValue(V(row.entry), tagFeatureEnum(row.asking)), row.advanced);
    }
    // "111" asked by another feature: the booklet layout decides.
    advanced.SetOption(411, 8060);
    // With 411 at 8060 the answer for 411 turns from the 8058 of the table to 8039. Asked by 323
    // the same entry stays at 8058, so the layout counts only for some askers.
    EXPECT_EQ(advanced.helper->getUIFinishingValue(V(6278), tagFeatureEnum(411)), 8039);
    EXPECT_EQ(advanced.helper->getUIFinishingValue(V(6278), tagFeatureEnum(323)), 8058);
    // "20" of the simple helper follows "zdrv-2002".
    simple.SetOption(314, 8066);
    EXPECT_EQ(simple.helper->getUIFinishingValue(V(6254), tagFeatureEnum(314)), 8066);
    EXPECT_EQ(advanced.helper->getUIFinishingValue(V(6254), tagFeatureEnum(317)), 8023);
}

TEST(FinishingHelperTest, BeforeInitializeTheBookletEntryIsTheBookletChoice) {
    FinishingModel model(Kind::Advanced);
    // A second helper on the same manager, not yet initialized, so it has no services to read the
    // layout from and answers 8039. After initialize it reads the model and gives the 8058 of the
    // table above. Being declared after the model, it is destroyed before the manager it refers
    // to.
    UIAdvancedFinishingHelper fresh(model.manager->Integrators(), *model.manager);
    EXPECT_EQ(fresh.getUIFinishingValue(V(6278), tagFeatureEnum(411)), 8039);
    fresh.initialize(model.Services());
    EXPECT_EQ(fresh.getUIFinishingValue(V(6278), tagFeatureEnum(411)), 8058);
}

// The return value tells whether the list was emptied. Two things lead to true: no entry other
// than 5001, or a list that is not specified, whatever it holds. The same pair 6275 and 6276 is
// kept when specified and thrown out when not.
TEST(FinishingHelperTest, NormalizeEmptiesOnlyWhatHoldsNothing) {
    FinishingModel model(Kind::Simple);
    // Gets the list anew at each call, so every check sees the model as the latest write or
    // normalize left it.
    auto list = [&] { return model.Services().GetListOfValues(Job(144)); };
    auto fill = [&](std::vector<int> values, bool specified) {
        model.rig.Write([&](FeatureServices& s) {
            ListOfValuesRef l = s.GetListOfValues(Job(144));
            // Without this the entries of the earlier cases would still be in the list, and the
            // cases would depend on their order.
            l.DeleteAllItems();
            for (int value : values) l.CreateOptionFeature().SetValue(V(value), true, false);
            l.SetIsSpecified(specified);
        });
    };
    fill({5001}, true);
    EXPECT_TRUE(model.helper->normalizeFinishingsList(list()));
    EXPECT_EQ(list().GetNumItems(), 0u);
    EXPECT_FALSE(list().IsSpecified());

    fill({6275, 6276}, true);
    // Makes sure the model really kept both entries; otherwise the false below would say nothing
    // about a list that holds something.
    ASSERT_EQ(list().GetNumItems(), 2u);
    EXPECT_FALSE(model.helper->normalizeFinishingsList(list()));
    EXPECT_EQ(model.Finishings(), (std::vector<int>{6275, 6276}));

    fill({6275, 6276}, false);
    EXPECT_TRUE(model.helper->normalizeFinishingsList(list()));
    EXPECT_EQ(list().GetNumItems(), 0u);

    fill({}, true);
    model.rig.Write([&](FeatureServices& s) { s.GetListOfValues(Job(144)).SetIsSpecified(true); });
    EXPECT_TRUE(model.helper->normalizeFinishingsList(list()));
    EXPECT_FALSE(list().IsSpecified());
}

TEST(FinishingHelperTest, IsValueInListComparesNumbersOnly) {
    // One entry is made from an enum value, the other from text. Each is then looked up the other
    // way round: V(6270) finds the text "90" and the text "20" finds V(6254), so how a value was
    // made does not count. An empty list holds no value.
    const std::vector<ValueId> list{V(6254), ValueId(F(144), CZString(u"90"))};
    EXPECT_TRUE(IsValueInList(list, V(6270)));
    EXPECT_TRUE(IsValueInList(list, ValueId(F(144), CZString(u"20"))));
    EXPECT_FALSE(IsValueInList(list, V(6271)));
    EXPECT_FALSE(IsValueInList({}, V(6254)));
}

TEST(FinishingHelperTest, SetOptionValueIfSupportedLeavesAnUnsupportedFeature) {
    FinishingModel model(Kind::Simple);
    model.helper->setOptionValueIfSupported(tagFeatureEnum(315), tagValueEnum(8021));
    EXPECT_EQ(model.Option(315), 8021);
    model.helper->setOptionValueIfSupported(tagFeatureEnum(317), tagValueEnum(8023));  // not declared
    // The simple model does not declare 317. The call must neither set it nor make it supported as
    // a side effect.
    EXPECT_FALSE(model.Services().IsFeatureSupported(Job(317), true));
}

// ---- events ----------------------------------------------------------------------

void Send(FeatureServices& services, int event, int feature = 1, void* parameter = nullptr) {
    // The tests read the model right after this, so they count on the event being handled before
    // ProcessEvent returns. The parameter goes along as a bare pointer and has to stay valid
    // during the call.
    services.ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DataModelIds::EventEnum>(event)),
                                                       Job(feature), parameter));
}

TEST(FinishingHelperTest, TheSimpleStapleClearsWhenTheStaplePositionIsGone) {
    FinishingModel model(Kind::Simple);
    model.SetOption(314, 8062);
    model.SetOption(661, 9500);
    model.Services().ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_STAPLE_POSITION_CHANGED)));
    EXPECT_EQ(model.Option(314), 8062);
    // The same event is sent twice and only 661 differs: at 9500 the staple stays, at 5001 it is
    // cleared. The helper thus goes by the position it finds in the model when the event arrives.
    model.SetOption(661, 5001);
    model.Services().ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_STAPLE_POSITION_CHANGED)));
    EXPECT_EQ(model.Option(314), 5001);
}

TEST(FinishingHelperTest, AdvancedEventsSetNoneDefaultAndTheTemplateName) {
    FinishingModel model(Kind::Advanced);
    // Starts from false, so the 1 below can only come from the event.
    model.rig.Write([](FeatureServices& s) { s.GetBooleanFeature(Job(408)).SetValue(false); });
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_FINISHING_NONE);
    EXPECT_EQ(model.Bool(408), 1);
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_FINISHING_DEFAULT);
    EXPECT_EQ(model.Bool(409), 1);
    // No template chosen: the new name is emptied.
    model.rig.Write([](FeatureServices& s) { s.GetStringFeature(Job(2002)).SetValue(CZString(u"old")); });
    // The name "old" was written first so that an emptied name can be told from one that was never
    // set.
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING, 146);
    CZString name;
    model.Services().GetStringFeature(Job(2002)).GetValue(name);
    EXPECT_TRUE(name.IsEmpty());
    // A plain event without a feature changes nothing.
    model.rig.Write([](FeatureServices& s) { s.GetBooleanFeature(Job(409)).SetValue(false); });
    model.Services().ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_FINISHING_DEFAULT)));
    EXPECT_EQ(model.Bool(409), 0);
}

TEST(FinishingHelperTest, TheSingleFinishingEventNamesTheChosenTemplate) {
    FeatureIdWithContext templatePath = Job(209);
    // The template feature sits inside 209, so its path has two levels. The capabilities below
    // declare 209 first, then 146 within it, then the values for the whole path.
    templatePath.PushFeature(F(146));
    // Templates are the user's own: a run-time value with its display name.
    const ValueId chosen =
        ValueId::CreateNewValue(F(146), CZString(u"template-7"), CZString(u"Reports, stapled"), DataModelIds::VALUE_ANY);
    FinishingModel model(Kind::Advanced, {}, {}, [&](SourceDataIntegratorInterfaces& integrators) {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        caps.AddSupportedFeature(FeatureIdWithContext(), F(209), true);
        caps.AddSupportedFeatures(Job(209), {F(146)}, true);
        caps.SetSupportedValues(templatePath, {chosen}, false);
    });
    model.rig.Write([&](FeatureServices& s) { s.GetOptionFeature(templatePath).SetValue(chosen, true, false); });
    // If the model had refused the run-time value, the checks below would be about the case of no
    // template instead.
    ASSERT_EQ(model.Services().GetOptionFeature(templatePath).GetValue().GetValueEnum(), chosen.GetValueEnum());
    auto newName = [&] {
        CZString name;
        model.Services().GetStringFeature(Job(2002)).GetValue(name);
        return name;
    };
    // The event names 146 directly under the job, while the choice is stored under 209; the helper
    // has to find the stored value by itself. What goes into 2002 is the display name "Reports,
    // stapled", not the key "template-7".
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING, 146);
    EXPECT_TRUE(newName() == CZString(u"Reports, stapled"));
    // Another feature's single-finishing event leaves the name.
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING, 317);
    EXPECT_TRUE(newName() == CZString(u"Reports, stapled"));
    model.rig.Write([&](FeatureServices& s) { s.GetOptionFeature(templatePath).SetValue(V(5001), true, false); });
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING, 146);
    EXPECT_TRUE(newName().IsEmpty());
}

TEST(FinishingHelperTest, TheMultiSwitchFollowsTheMultiFinishingEvents) {
    FinishingModel model(Kind::Multi);
    // The event carries its on or off as the address of an unsigned char, so these are variables
    // and not literals.
    unsigned char on = 1, off = 0;
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_MULTI_FINISHING, 1, &on);
    EXPECT_EQ(model.Bool(329), 1);
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_MULTI_FINISHING, 1, &off);
    EXPECT_EQ(model.Bool(329), 0) << "327 and 328 unspecified";
    // Puts the switch on again so that the "none" event has something to turn off; 408 is set to
    // false for the same reason, to show that the event raises it.
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_MULTI_FINISHING, 1, &on);
    model.rig.Write([](FeatureServices& s) { s.GetBooleanFeature(Job(408)).SetValue(false); });
    Send(model.Services(), DataModelIds::EVENT_DRIVER_UI_FINISHING_NONE);
    EXPECT_EQ(model.Bool(329), 0);
    EXPECT_EQ(model.Bool(408), 1);
}

// ---- what the rows leave --------------------------------------------------------

TEST(FinishingRulesLiveTest, SimpleChoicesWriteFinishingsAndClearWhatCannotGoTogether) {
    FinishingModel model(Kind::Simple);
    model.SetOption(315, 8065);  // zdrv-holepunch-on
    EXPECT_TRUE(model.HasEntry(6270) && model.HasEntry(6271) && model.HasEntry(6272));
    model.SetOption(315, 8021);  // zdrv-91
    EXPECT_FALSE(model.HasEntry(6270));
    EXPECT_TRUE(model.HasEntry(6271));
    EXPECT_FALSE(model.HasEntry(6272));

    model.SetOption(323, 8046);  // zdrv-1008
    EXPECT_TRUE(model.HasEntry(6273));
    EXPECT_FALSE(model.HasEntry(6274));
    EXPECT_EQ(model.Option(315), 8021) << "zdrv-1008 leaves the punch";
    model.SetOption(323, 8048);  // zdrv-z-fold-on
    EXPECT_TRUE(model.HasEntry(6273) && model.HasEntry(6274));

    model.SetOption(314, 8062);
    // Both the staple, set just above, and the punch, still at 8021 from before, must give way to
    // this fold.
    model.SetOption(323, 8040);  // 1000
    EXPECT_EQ(model.Option(314), 5001);
    EXPECT_EQ(model.Option(315), 5001);

    for (int staple : {8063, 8064}) {
        SCOPED_TRACE(staple);
        // 323 still holds 8040, which goes with neither staple nor punch, so it is released before
        // the two are tried against each other.
        model.SetOption(323, 5001);
        model.SetOption(315, 8020);
        model.SetOption(314, staple);
        EXPECT_EQ(model.Option(315), 5001);
    }
    model.SetOption(314, 8062);
    model.SetOption(315, 8020);
    EXPECT_EQ(model.Option(315), 8020) << "zdrv-28 keeps the punch";

    // zdrv-2002 puts "20" in only while a staple position is set.
    model.SetOption(314, 5001);
    model.SetOption(661, 5001);
    model.SetOption(314, 8066);
    EXPECT_FALSE(model.HasEntry(6254));
    // The staple choice is not made again: the change of 661 alone has to bring the entry in.
    model.SetOption(661, 9500);
    EXPECT_TRUE(model.HasEntry(6254));
}

TEST(FinishingRulesLiveTest, ABookletClearsTheFoldAndSetsLayoutAndCreation) {
    FinishingModel model(Kind::Simple);
    // The fold is set before the booklet switch goes on, so that there is something to clear.
    model.SetOption(323, 8058);
    model.SetOption(410, 8039);  // zdrv-111
    model.SetBool(216, true);
    EXPECT_EQ(model.Option(323), 5001);
    EXPECT_EQ(model.Option(411), 8060);
    EXPECT_EQ(model.Bool(412), 1);
}

TEST(FinishingRulesLiveTest, AdvancedChoicesWriteFinishingsAndExcludeEachOther) {
    // The last argument names features the model leaves out. Without 329 there is no multi switch
    // to turn on, so choices that exclude each other are settled by clearing one of them.
    FinishingModel model(Kind::Advanced, {}, {329});
    // Both entries in "finishings" (the z-fold follows them), then zdrv-z-fold-on:
    // none of the z-fold rows fires, the entries stay.
    model.rig.Write([](FeatureServices& s) {
        ListOfValuesRef list = s.GetListOfValues(Job(144));
        list.DeleteAllItems();
        list.CreateOptionFeature().SetValue(V(6273), true, false);
        list.CreateOptionFeature().SetValue(V(6274), true, false);
    });
    model.SetOption(324, 8048);
    EXPECT_TRUE(model.HasEntry(6273) && model.HasEntry(6274));
    model.SetOption(324, 8046);  // zdrv-1008
    EXPECT_TRUE(model.HasEntry(6273));
    EXPECT_FALSE(model.HasEntry(6274));
    model.SetOption(324, 5001);
    EXPECT_FALSE(model.HasEntry(6273) || model.HasEntry(6274));

    // "93" stays while any punch feature holds zdrv-93.
    model.SetOption(320, 8035);
    model.SetOption(321, 8035);
    EXPECT_TRUE(model.HasEntry(6266));
    model.SetOption(320, 5001);
    EXPECT_TRUE(model.HasEntry(6266));
    model.SetOption(321, 5001);
    EXPECT_FALSE(model.HasEntry(6266));

    // "93" joining "91" in "finishings" prefers the 3-hole punch at zdrv-93.
    model.SetOption(321, 8036);
    ASSERT_TRUE(model.HasEntry(6271));
    // The other steps set a feature and look at the list; here the list is changed and the feature
    // must follow, 321 going from 8036 to 8035.
    model.rig.Write([](FeatureServices& s) {
        s.GetListOfValues(Job(144)).CreateOptionFeature().SetValue(V(6266), true, false);
    });
    EXPECT_EQ(model.Option(321), 8035);
    model.SetOption(321, 5001);

    // Booklet maker false sets printer default false.
    model.SetBool(409, true);
    model.SetBool(407, false);
    EXPECT_EQ(model.Bool(409), 0);

    // The booklet switch clears its features, printer default to false; booklet and fold stay.
    model.rig.Write([](FeatureServices& s) {
        s.GetBooleanFeature(Job(407)).SetValue(true);
        s.GetOptionFeature(Job(326)).SetValue(V(8049), true, false);
        s.GetOptionFeature(Job(761)).SetValue(V(9725), true, false);
        s.GetOptionFeature(Job(410)).SetValue(V(8059), true, false);
    });
    model.SetBool(216, true);
    for (int feature : {317, 318, 319, 320, 321, 322, 324, 326, 761}) EXPECT_EQ(model.Option(feature), 5001) << feature;
    // The two switches end differently: 407, set to true just before, is left neither true (1) nor
    // false (0), while 409 gets an explicit false.
    EXPECT_EQ(model.Bool(407), -1);
    EXPECT_EQ(model.Bool(409), 0);
    EXPECT_EQ(model.Option(410), 8059);
}

TEST(FinishingRulesLiveTest, AnUnsupportedPunchDoesNotKeepAPositionEntry) {
    // Leaves out the 4-hole punch. The row that removes 6266 asks whether another punch still
    // holds the value, and a feature that is not declared must count as not holding it, or the
    // entry would stay forever.
    FinishingModel model(Kind::Advanced, {}, {322});
    model.SetOption(320, 8035);
    EXPECT_TRUE(model.HasEntry(6266));
    model.SetOption(320, 5001);
    EXPECT_FALSE(model.HasEntry(6266));
}

TEST(FinishingRulesLiveTest, AStapleAndAPunchTogetherAskForTheMultiSwitch) {
    FinishingModel model(Kind::Multi);
    // An explicit false to start with, so the 1 below shows that the pair raised the switch.
    model.SetBool(329, false);
    model.SetOption(321, 8036);
    model.SetOption(317, 8023);
    EXPECT_EQ(model.Bool(329), 1);
    EXPECT_EQ(model.Option(321), 8036);
    EXPECT_EQ(model.Option(327), 8052) << "the multi staple follows the one staple";
    EXPECT_EQ(model.Option(328), 8056);
}

TEST(FinishingRulesLiveTest, WithoutTheMultiSwitchTheNewerOfTwoFinishingsClearsTheOther) {
    // The advanced UI does not declare the multi switch: the multi-finishing
    // pairs clear as the single ones do, the newer choice staying.
    const struct {
        // The first two cases are one pair in both orders. 321 then 317 leaves the staple, 317
        // then 321 leaves the punch, so it is the order of choosing that decides and not a fixed
        // rank.
        int first, firstValue, second, secondValue;
    } cases[] = {
        {321, 8036, 317, 8023},  // 3-hole punch, then a staple
        {317, 8023, 321, 8036},  // a staple, then a punch
        {324, 8046, 317, 8023},  // z-fold, then a staple
        {324, 8046, 320, 8035},  // z-fold, then a punch
        {319, 8031, 322, 8037},  // two staples, then the 4-hole punch
        {317, 8023, 319, 8031},  // two staples exclude each other whatever the switch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        // A new model for each case, so no choice or list entry from the pair before takes part.
        FinishingModel model(Kind::Advanced, {}, {329});
        model.SetOption(c.first, c.firstValue);
        model.SetOption(c.second, c.secondValue);
        EXPECT_EQ(model.Option(c.first), 5001);
        EXPECT_EQ(model.Option(c.second), c.secondValue);
    }
    // Declared, the switch is what gives way: both stay and it goes on.
    FinishingModel model(Kind::Advanced);
    model.SetOption(321, 8036);
    model.SetOption(317, 8023);
    EXPECT_EQ(model.Option(321), 8036);
    EXPECT_EQ(model.Option(317), 8023);
    EXPECT_EQ(model.Bool(329), 1);
}

// ---- the preferred-value rule -----------------------------------------------------

TEST(FinishingPreferencesTest, TheRuleReadsTheNamedFeatures) {
    // The multi helper's rule over a model whose rows leave the multi features alone.
    FinishingModel model(Kind::Advanced);
    auto rule = std::make_shared<MultiFinishingPreferences>();
    EXPECT_EQ(rule->getPreferredValue(tagFeatureEnum(317)), 5001) << "no feature services yet";
    // The rule is given a pointer, so the model has to live as long as the rule is asked. Declared
    // first, it is destroyed last.
    rule->setFeatureServices(&model.Services());
    auto preferred = [&](int feature) {
        ConditionOptions::ValuePtr value = rule->getPreferredAlternateValue(tagFeatureEnum(feature));
        EXPECT_TRUE(value);
        return static_cast<const OptionValue&>(*value).GetValueIdValue().GetValueEnum();
    };
    struct Case {
        // Settings written before the question, then the feature asked about and the answer. 328
        // picks the punch feature to read: 8055 leads to 320, 8056 to 321 and 8057 to 322. With
        // 328 at 8055 and 320 at 8038, the staple 317 is answered with 8025; with 320 at 8036 it
        // is 8023. 327 does the same for the staples when a punch is asked about.
        std::vector<std::pair<int, int>> settings;
        int feature, wanted;
    } cases[] = {
        {{}, 317, 8023},                          // no multi punch: the first position
        {{{328, 8055}, {320, 8038}}, 317, 8025},  // 2-hole punch at zdrv-95: zdrv-22
        {{{328, 8055}, {320, 8036}}, 317, 8023},  // at zdrv-94: zdrv-20
        {{{328, 8057}, {322, 8037}}, 319, 8034},  // multi punch 4 reads the 4-hole punch
        {{{328, 8056}, {321, 8036}}, 318, 8028},
        {{{327, 8054}}, 320, 5001},               // centre staple set without a position
        {{{327, 8053}, {319, 8033}}, 321, 8038},
        {{}, 320, 8035},
        {{}, 324, 5001},                          // multi z-fold not on
        {{{802, 9786}}, 324, 8046},
        {{{802, 9786}, {317, 8025}}, 324, 8047},
        {{{802, 9786}, {322, 8038}}, 324, 8047},
        {{{802, 9786}, {317, 8025}}, 326, 5001},  // any other feature
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.feature) + " " + std::to_string(c.wanted));
        // Covers every feature that a case may set, because all cases share one model and a
        // leftover would change the next answer.
        for (int feature : {317, 318, 319, 320, 321, 322, 327, 328, 802}) model.SetOption(feature, 5001);
        model.rig.Write([&](FeatureServices& s) {
            for (const auto& setting : c.settings)
                s.GetOptionFeature(Job(setting.first)).SetValue(V(setting.second), true, false);
        });
        // The rows of the model are live and could alter a setting, so each one is checked before
        // the rule is asked.
        for (const auto& setting : c.settings) ASSERT_EQ(model.Option(setting.first), setting.second);
        EXPECT_EQ(preferred(c.feature), c.wanted);
    }
}

TEST(FinishingPreferencesTest, OptionsKeptByARowAnswerAfterTheirManagerIsDeleted) {
    FinishingModel model(Kind::Multi);
    // The manager owns the helper. This pointer dangles once the manager is reset below, so it is
    // used only before that.
    auto* multi = static_cast<UIMultiFinishingHelper*>(model.helper);
    std::unique_ptr<ConditionOptions> options = multi->makePreferenceOptions(tagFeatureEnum(317));
    std::unique_ptr<ConditionOptions> clone = options->Clone();
    ASSERT_NE(dynamic_cast<FinishingConditionOptions*>(clone.get()), nullptr);
    model.manager.reset();  // deletes the helper
    // The settings are written after the helper is gone, so 8025 cannot be an answer kept from
    // earlier: the options must still read the live model. It is the same case as 328 at 8055 with
    // 320 at 8038 in the table above.
    model.SetOption(328, 8055);
    model.rig.Write([](FeatureServices& s) { s.GetOptionFeature(Job(320)).SetValue(V(8038), true, false); });
    for (const ConditionOptions* kept : {options.get(), clone.get()}) {
        ConditionOptions::ValuePtr value = kept->GetPreferredAlternateValue();
        ASSERT_TRUE(value);
        EXPECT_EQ(static_cast<const OptionValue&>(*value).GetValueIdValue().GetValueEnum(), 8025);
    }
    // The engine's rows still evaluate theirs (rows b of the staples ask them).
    model.SetOption(320, 5001);
    model.SetOption(328, 5001);
    model.SetBool(329, true);
    model.SetOption(317, 8023);
    EXPECT_EQ(model.Option(327), 8052);
}

}  // namespace ui_finishing_helper_test
