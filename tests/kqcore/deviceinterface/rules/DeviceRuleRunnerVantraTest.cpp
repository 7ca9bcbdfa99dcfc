// DeviceRuleRunner over the colour-UI and Vantra groups: the runner's
// required test after table 3, the questions the Vantra table asks, the
// gates' cases with fake facts, and every data line against the row reader.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <gtest/gtest.h>
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/deviceinterface/rules/DeviceRuleMedia.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace device_rule_runner_vantra_test {

using kqrules::FakeGateFacts;
using kqrules::Path;
using kqrules::RecordingIntegrator;
using kqrules::RecordingTrace;

namespace {

// kRunner names the member that works through colour tables 1 to 4, whose rows are traced under
// the numbered names. kVantra serves twice, as the member to run and as the prefix of its own row
// labels, such as "AddVantraConstraints 93".
const std::string kRunner = "AddNewColorUIConstraints";
const std::string kVantra = "AddVantraConstraints";

// Builds the labels a trace is compared with, and both ends of a run count: Rows("X", {{1, 2}, {5,
// 5}}) gives "X 1", "X 2", "X 5". The text must match the trace's form exactly, a single space
// between member and row number. A run whose first number is above its second adds nothing.
std::vector<std::string> Rows(const std::string& member, std::initializer_list<std::pair<int, int>> runs) {
    std::vector<std::string> rows;
    for (const auto& run : runs)
        for (int row = run.first; row <= run.second; ++row) rows.push_back(member + " " + std::to_string(row));
    return rows;
}

// Keeps the order of the parts and any duplicates, because the expected lists are compared with
// the trace as sequences, not as sets.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Turns a keyword into the feature number that the fake facts write into their query texts, so a
// test can look for "required N" or "supported N" without fixing the number.
int Feature(const char* keyword) { return FeatureId(CZString(keyword)).GetFeatureEnum(); }

// Widens char by char with no decoding, so it is right for ASCII text only, which all member names
// here are.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// An unknown member ends in an exception that carries its name, so a mistyped name in a test does
// not become a null dereference. The widened name is a temporary that lasts only for the lookup
// statement.
const DeviceRuleRows::Group& GroupOf(const std::string& member) {
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(Wide(member).c_str());
    if (group == nullptr) throw std::invalid_argument("no group holds " + member);
    return *group;
}

// The facts are taken by reference because the tests read the recorded queries from them after the
// run. The trace is not passed in, so a test must have its RecordingTrace alive before it calls
// this.
void RunMember(const std::string& member, FakeGateFacts& facts, RecordingIntegrator& integrator) {
    DeviceRuleRunner(facts, GroupOf(member)).Run(Wide(member), integrator);
}

// std::count returns a signed number; the cast lets the tests compare with 4u and 6u without
// mixing signs.
size_t MediaHandlerRequests(const FakeGateFacts& facts) {
    return static_cast<size_t>(std::count(facts.queries.begin(), facts.queries.end(), "media handler"));
}

// Records how many rows had been handed over when the required test ran,
// or throws from it.
class RequiredProbe : public FakeGateFacts {
public:
    // Keeps a reference, so the integrator must be declared before the probe and outlive it.
    explicit RequiredProbe(const RecordingIntegrator& integrator) : m_integrator(integrator) {}
    // The row count is stored before the throw, so it can be checked in the failing case too. The
    // throw comes before the base call, which is why a failed test leaves no "required" entry
    // among the queries.
    bool IsFeatureRequired(const FeatureId& feature) override {
        rowsBeforeTest = m_integrator.definitions.size();
        if (fail) throw std::runtime_error("the default settings cannot be read");
        return FakeGateFacts::IsFeatureRequired(feature);
    }
    // Must be set before the run, as it is read at the moment the runner asks.
    bool fail = false;
    size_t rowsBeforeTest = 0;

private:
    const RecordingIntegrator& m_integrator;
};

// A data model whose one source supports a few option features (paths of
// feature numbers, collections first) with their values and start values,
// and hands over the rows of a member for the facts.
class RulesModel {
public:
    // One feature for the source to announce. The path must hold at least one number, since its
    // last entry is taken as the feature itself and the ones before it as its context.
    struct Supported {
        std::vector<int> path;
        std::vector<int> values;  // none for a collection
        int start;                // 0: left unspecified
    };

    // In the initialiser list, facts means the parameter and not the member of the same name. The
    // callback may be left out, and the rows are then chosen with default fake facts.
    RulesModel(const std::string& member, std::vector<Supported> features,
               std::function<void(FakeGateFacts&)> facts = nullptr)
        : m_source(member, std::move(features), std::move(facts)) {
        std::vector<DataSource*> sources = {&m_source};
        // Done in the constructor body because both the manager and m_source must exist by then:
        // the manager is given the source's address and reads features, rows and start values
        // through it.
        manager->PopulateFromSourceData(sources, false);
    }
    // Goes through the feature services, so the rows already integrated act on the change and the
    // next Option or Disabled call sees their effect.
    void Set(const std::vector<int>& path, int value) {
        manager->GetFeatureServices().GetOptionFeature(At(path)).SetValue(Value(value));
    }
    // An option that a constraint has cleared is reported as 5001 and its value is not read, so
    // callers can compare the result as a plain number in either case.
    int Option(const std::vector<int>& path) {
        OptionFeatureRef ref = manager->GetFeatureServices().GetOptionFeature(At(path));
        return ref.IsSpecified() ? ref.GetValue().GetValueEnum() : 5001;
    }
    // The answer lines up with the values asked for, position by position: asking for trays 3, 4,
    // 5 and getting {false, false, true} means only tray 5 is disabled. The two strings are needed
    // by the call but not looked at.
    std::vector<bool> Disabled(const std::vector<int>& path, std::initializer_list<int> values) {
        std::vector<ValueId> ids;
        for (int v : values) ids.push_back(Value(v));
        std::vector<InterpretedState> states;
        CZString info, cbr;
        manager->GetStateInfoManagerPtr()->GetOptionInterpretedStates(At(path), ids, states, true, &info, &cbr);
        std::vector<bool> out;
        for (const InterpretedState& state : states) out.push_back(state.IsDisabled());
        return out;
    }

    // The order of these three members matters: strings is built from facts and manager from
    // strings, and members are initialised in the order they are declared.
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    std::unique_ptr<DataModelManager> manager{
        new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false, false)};

private:
    static FeatureId F(int feature) { return FeatureId(DataModelIds::tagFeatureEnum(feature)); }
    static ValueId Value(int value) { return ValueId(DataModelIds::tagValueEnum(value)); }
    // Builds the nested address from the outermost feature inwards. With length 1, {kMediaCol,
    // kInputTray} yields just kMediaCol, the context of the tray; with length 0 it yields an empty
    // context, as for a top-level feature. The default length takes the whole path.
    static FeatureIdWithContext At(const std::vector<int>& path, size_t length = std::string::npos) {
        FeatureIdWithContext at;
        for (size_t i = 0; i < std::min(length, path.size()); ++i) at.PushFeature(F(path[i]));
        return at;
    }

    // Owns its member name, feature list and callback, so nothing passed to the RulesModel
    // constructor has to stay alive. As a nested class it can use the private helpers F, Value and
    // At.
    class Source : public DataSource {
    public:
        Source(std::string member, std::vector<Supported> features, std::function<void(FakeGateFacts&)> facts)
            : m_member(std::move(member)), m_features(std::move(features)), m_facts(std::move(facts)) {}
        // Features and their values are announced first and the rows come last, so the features a
        // row may refer to are already there when it is handed over.
        void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
            ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
            for (const Supported& feature : m_features) {
                // Everything but the last path entry is the context and the last is the feature
                // added to it. This is why a collection has to stand before its members in the
                // list: kMediaCol is added at top level, then kInputTray inside it.
                capabilities.AddSupportedFeatures(At(feature.path, feature.path.size() - 1), {F(feature.path.back())},
                                                  true);
                std::vector<ValueId> values;
                for (int v : feature.values) values.push_back(Value(v));
                // A collection has no values of its own, so an empty list skips the call rather
                // than announcing an empty set.
                if (!values.empty()) capabilities.SetSupportedValues(At(feature.path), values, false);
            }
            // Fresh facts for each integration, changed only by the callback. They have to be
            // complete before the runner starts, because its gates question them during the run.
            FakeGateFacts gates;
            if (m_facts) m_facts(gates);
            DeviceRuleRunner(gates, GroupOf(m_member)).Run(Wide(m_member), integrators.GetConstraintsIntegrator());
        }
        // Start values are set in list order, and a feature with start 0 is skipped and stays
        // unspecified, as the media collection does in the tray test.
        void UpdateCurrentSettings(FeatureServices& services) override {
            for (const Supported& feature : m_features)
                if (feature.start != 0) services.GetOptionFeature(At(feature.path)).SetValue(Value(feature.start));
        }

    private:
        std::string m_member;
        std::vector<Supported> m_features;
        std::function<void(FakeGateFacts&)> m_facts;
    };
    // A member rather than a local of the constructor, because the manager has been given a
    // pointer to it.
    Source m_source;
};

}  // namespace

// Table 1 on a data model: the adjustment set chooses the output
// correction; monochrome greyscale leaves it only monochrome greyscale, the
// custom colour correction prefers automatic and disables nothing.
TEST(DeviceRuleRunnerVantraTest, AdjustmentSetChoosesTheOutputCorrection) {
    // Both features get the same full list, so a value missing from the result can only have been
    // ruled out by a constraint, not by lack of support.
    const std::vector<int> values = {ValueIds::kUndefinedSourceRgbImages_VividRgb,
                                     ValueIds::kUndefinedSourceRgbImages_None,
                                     ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscale,
                                     ValueIds::kUndefinedSourceRgbImages_Automatic,
                                     ValueIds::kUndefinedSourceRgbImages_VividColor,
                                     ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection};
    RulesModel m("AddNewColorUIConstraints1",
                 {{{FeatureIds::kColorAdjustmentSet}, values, ValueIds::kUndefinedSourceRgbImages_Automatic},
                  {{FeatureIds::kZdrvColorOutputCorrection}, values, ValueIds::kUndefinedSourceRgbImages_Automatic}});
    m.Set({FeatureIds::kColorAdjustmentSet}, ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscale);
    EXPECT_EQ(m.Option({FeatureIds::kZdrvColorOutputCorrection}),
              ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscale);
    // Read in the order asked: automatic is disabled, monochrome greyscale stays free, none and
    // the custom correction are disabled.
    EXPECT_EQ(
        m.Disabled(
            {FeatureIds::kZdrvColorOutputCorrection},
            {ValueIds::kUndefinedSourceRgbImages_Automatic, ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscale,
             ValueIds::kUndefinedSourceRgbImages_None, ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection}),
        (std::vector<bool>{true, false, true, true}));
    // The two features need not end on the same value: vivid colour in the adjustment set gives
    // vivid RGB in the output correction. It also shows that the monochrome restriction is lifted
    // once its condition no longer holds.
    m.Set({FeatureIds::kColorAdjustmentSet}, ValueIds::kUndefinedSourceRgbImages_VividColor);
    EXPECT_EQ(m.Option({FeatureIds::kZdrvColorOutputCorrection}), ValueIds::kUndefinedSourceRgbImages_VividRgb);
    m.Set({FeatureIds::kColorAdjustmentSet}, ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection);
    EXPECT_EQ(m.Option({FeatureIds::kZdrvColorOutputCorrection}), ValueIds::kUndefinedSourceRgbImages_Automatic);
    EXPECT_EQ(
        m.Disabled(
            {FeatureIds::kZdrvColorOutputCorrection},
            {ValueIds::kUndefinedSourceRgbImages_Automatic, ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscale,
             ValueIds::kUndefinedSourceRgbImages_None, ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection}),
        (std::vector<bool>{false, false, false, false}));
    // The adjustment set still prefers automatic here, so this choice goes against the preference.
    // It has to survive, and the check after it makes sure that the adjustment set is not changed
    // in return.
    m.Set({FeatureIds::kZdrvColorOutputCorrection}, ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection);
    EXPECT_EQ(m.Option({FeatureIds::kZdrvColorOutputCorrection}),
              ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection)
        << "a preference keeps the user's own choice";
    EXPECT_EQ(m.Option({FeatureIds::kColorAdjustmentSet}),
              ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection);
}

// Table 4 on a data model: with the gray settings in use the gray text is
// preferred srgb on XFKY and the graphics greyscale value on other products.
TEST(DeviceRuleRunnerVantraTest, GraySettingsPreferTheGrayTextOfTheProduct) {
    // The ids differ in the last letter only, so the special case has to depend on the whole id
    // and not on a common beginning.
    for (const char* id : {"XFKY", "XFKZ"}) {
        SCOPED_TRACE(id);
        // The output correction starts on the custom colour correction and is never touched, which
        // leaves the black configuration as the one change that sets the rows off. The callback
        // must report zdrv-print-zpif as supported, since table 4 hands over no rows without it.
        RulesModel m("AddNewColorUIConstraints4",
                     {{{FeatureIds::kZdrvColorOutputCorrection},
                       {ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection,
                        ValueIds::kUndefinedSourceRgbImages_Automatic},
                       ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection},
                      {{FeatureIds::kZdrvBlackConfiguration},
                       {ValueIds::kZdrvBlackConfiguration_UseRgbColorSettings,
                        ValueIds::kZdrvBlackConfiguration_UseGraySettings},
                       ValueIds::kZdrvBlackConfiguration_UseRgbColorSettings},
                      {{FeatureIds::kUndefinedSourceGrayText},
                       {ValueIds::kUndefinedSourceRgbImages_Srgb,
                        ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscaleGraphics},
                       ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscaleGraphics}},
                     [id](FakeGateFacts& f) { f.id = id, f.supported = {Path({"zdrv-print-zpif"})}; });
        // Puts the gray text on the value that is not expected, so the later check cannot pass
        // just because the option was there from the start. XFKY begins on graphics greyscale and
        // must reach srgb; XFKZ goes the other way.
        m.Set({FeatureIds::kUndefinedSourceGrayText},
              std::string(id) == "XFKY" ? ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscaleGraphics
                                        : ValueIds::kUndefinedSourceRgbImages_Srgb);
        m.Set({FeatureIds::kZdrvBlackConfiguration}, ValueIds::kZdrvBlackConfiguration_UseGraySettings);
        EXPECT_EQ(m.Option({FeatureIds::kUndefinedSourceGrayText}),
                  std::string(id) == "XFKY" ? ValueIds::kUndefinedSourceRgbImages_Srgb
                                            : ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscaleGraphics);
    }
}

// The tray rows of the first tray branch (here for 2923): without extra
// trays the job's input tray may not be trays 3 to 5, and is moved off them
// (the engine clears it).
TEST(DeviceRuleRunnerVantraTest, TrayOptionLimitsTheJobsInputTray) {
    // Numbers the trays upwards from the first tray's value id, which relies on the ids of trays 1
    // to 5 being consecutive.
    enum : int { kTray1 = ValueIds::kMedia_Tray_1, kTray2, kTray3, kTray4, kTray5 };
    RulesModel m("AddVantraConstraints",
                 {{{FeatureIds::kZdrvDeviceOptionalTrays},
                   {ValueIds::kZdrvDeviceOptionalTrays_OptionalTraysNoExtraTrays,
                    ValueIds::kZdrvDeviceOptionalTrays_OptionalTrays_1ExtraPaperTrays,
                    ValueIds::kZdrvDeviceOptionalTrays_OptionalTrays_2ExtraPaperTrays},
                   ValueIds::kZdrvDeviceOptionalTrays_OptionalTrays_2ExtraPaperTrays},
                  {{FeatureIds::kMediaCol}, {}, 0},
                  {{FeatureIds::kMediaCol, FeatureIds::kInputTray}, {kTray1, kTray2, kTray3, kTray4, kTray5}, kTray4}},
                 [](FakeGateFacts& f) { f.id = "2923"; });
    EXPECT_EQ(m.Option({FeatureIds::kMediaCol, FeatureIds::kInputTray}), kTray4);
    // With two extra trays, trays 3 and 4 exist and 5 does not. In general n extra trays allow
    // trays up to 2 + n: none leaves 1 and 2, one adds tray 3.
    EXPECT_EQ(m.Disabled({FeatureIds::kMediaCol, FeatureIds::kInputTray}, {kTray3, kTray4, kTray5}),
              (std::vector<bool>{false, false, true}));
    m.Set({FeatureIds::kZdrvDeviceOptionalTrays}, ValueIds::kZdrvDeviceOptionalTrays_OptionalTraysNoExtraTrays);
    // The check accepts whatever is not tray 3, 4 or 5, so the unspecified result 5001 also
    // passes.
    const int moved = m.Option({FeatureIds::kMediaCol, FeatureIds::kInputTray});
    EXPECT_TRUE(moved != kTray3 && moved != kTray4 && moved != kTray5) << moved;
    EXPECT_EQ(m.Disabled({FeatureIds::kMediaCol, FeatureIds::kInputTray}, {kTray1, kTray2, kTray3, kTray4, kTray5}),
              (std::vector<bool>{false, false, true, true, true}));
    m.Set({FeatureIds::kZdrvDeviceOptionalTrays}, ValueIds::kZdrvDeviceOptionalTrays_OptionalTrays_1ExtraPaperTrays);
    EXPECT_EQ(m.Disabled({FeatureIds::kMediaCol, FeatureIds::kInputTray}, {kTray3, kTray4, kTray5}),
              (std::vector<bool>{false, true, true}));
}

// The runner hands over tables 1 to 3, then asks once whether the gray-text
// source feature is required; table 4 follows only when it is not, with
// higher definition numbers than every table-3 row. A failing test passes
// its exception on and leaves table 4 out.
TEST(DeviceRuleRunnerVantraTest, RunnerAsksRequiredAfterTableThree) {
    // Rows 8 to 17 of table 1 are missing because the default facts do not open their gates. That
    // leaves 34 rows, and with 32 from table 2 and 19 from table 3 the required test has to come
    // after exactly 85.
    const std::vector<std::string> firstThree =
        Join({Rows("AddNewColorUIConstraints1", {{1, 7}, {18, 44}}), Rows("AddNewColorUIConstraints2", {{1, 32}}),
              Rows("AddNewColorUIConstraints3", {{1, 19}})});
    // Rows 37 and 38 belong to XFKY, and the facts here have an empty id, so rows 39 and 40 take
    // their place.
    const std::vector<std::string> table4 = Rows("AddNewColorUIConstraints4", {{1, 36}, {39, 40}});
    const int feature = Feature("undefined-source-rgb-text");
    for (const char* what : {"required", "not required", "test throws"}) {
        SCOPED_TRACE(what);
        RecordingIntegrator integrator;
        RecordingTrace trace;
        RequiredProbe facts(integrator);
        // Support is given in all three cases, so when table 4 is missing the reason is the
        // required test and not its own support gate.
        facts.supported = {Path({"zdrv-print-zpif"})};
        if (std::string(what) == "required") facts.required = {feature};
        facts.fail = std::string(what) == "test throws";
        DeviceRuleRunner runner(facts, GroupOf(kRunner));
        if (facts.fail)
            EXPECT_THROW(runner.Run(Wide(kRunner), integrator), std::runtime_error);
        else
            runner.Run(Wide(kRunner), integrator);
        // Holds in every case, the throwing one included: the 85 rows handed over earlier are not
        // taken back.
        EXPECT_EQ(facts.rowsBeforeTest, firstThree.size());
        // The throwing probe never reaches the base class that records the query, hence 0;
        // otherwise exactly 1 shows that the question is not repeated.
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "required " + std::to_string(feature)),
                  facts.fail ? 0 : 1);
        if (std::string(what) == "not required") {
            // An assertion rather than an expectation, because the index arithmetic below makes
            // sense only if the rows are the expected ones. The last definition of table 3 is then
            // at index 84 and those of table 4 follow.
            ASSERT_EQ(trace.rows, Join({firstThree, table4}));
            const auto lastOfTable3 = integrator.definitions[firstThree.size() - 1]->GetDefinitionId();
            for (size_t i = firstThree.size(); i < integrator.definitions.size(); ++i)
                EXPECT_GT(integrator.definitions[i]->GetDefinitionId(), lastOfTable3);
        } else {
            EXPECT_EQ(trace.rows, firstThree);
        }
    }
}

// Gates of the colour-UI and Vantra members as the runner asks them; the
// generator checks the same facts in cases.tsv, this checks the runner.
TEST(DeviceRuleRunnerVantraTest, GatesChooseTheRows) {
    const std::string table1 = "AddNewColorUIConstraints1", table4 = "AddNewColorUIConstraints4";
    const std::string options = "AddColorOptionsConstraints", destination = "AddVantraConstraintsOutputDestination";
    const auto zpif = [](FakeGateFacts& f) { f.supported = {Path({"zdrv-print-zpif"})}; };
    // Row 7 needs the PDL bit 0x200, so this is the list for every case without it.
    const std::vector<std::string> colorOptionsNoPs = Rows(options, {{1, 6}, {8, 8}});
    // Rows of a called member appear in the trace at the point of the call. The colour options
    // therefore stand between Vantra rows 2 and 3 and the destination row between 7 and 17; moving
    // a call would fail the comparison even with the same set of rows.
    const std::vector<std::string> generalNoList =
        Join({Rows(kVantra, {{1, 2}}), colorOptionsNoPs, Rows(kVantra, {{3, 3}, {5, 7}}), Rows(destination, {{1, 1}}),
              Rows(kVantra, {{17, 22}, {24, 24}})});
    const std::vector<std::string> tailNoList = Rows(kVantra, {{71, 71}, {84, 85}, {87, 88}, {90, 93}});
    // Each case changes only the facts it names. Ids are compared whole and by case: "xfky" gets
    // rows 39 and 40 like an empty id, and "44231" gets destination row 1, not the row 2 of
    // "4423". Without product data, family and id have no effect: family 8430 with PDL 0x200 then
    // yields no rows 8 to 17.
    const struct {
        const char* what;
        std::string member;
        std::function<void(FakeGateFacts&)> facts;
        std::vector<std::string> rows;
    } cases[] = {
        {"table 1, Ostrel", table1, [](FakeGateFacts& f) { f.family = 8431, f.pdl = 0x200; },
         Rows(table1, {{1, 7}, {18, 44}})},
        {"table 1, Quenta", table1, [](FakeGateFacts& f) { f.family = 8430, f.pdl = 0x80; },
         Rows(table1, {{1, 13}, {18, 44}})},
        {"table 1, Caldris PostScript", table1, [](FakeGateFacts& f) { f.family = 8434, f.pdl = 0x200; },
         Rows(table1, {{1, 44}})},
        {"table 1, no product data", table1, [](FakeGateFacts& f) { f.product = false, f.family = 8430, f.pdl = 0x200; },
         Rows(table1, {{1, 7}, {18, 44}})},
        {"table 4 unsupported", table4, [](FakeGateFacts& f) { f.id = "XFKY"; }, {}},
        {"table 4 XFKY", table4, [&](FakeGateFacts& f) { zpif(f), f.id = "XFKY"; }, Rows(table4, {{1, 38}})},
        {"table 4 empty id", table4, zpif, Rows(table4, {{1, 36}, {39, 40}})},
        {"table 4 xfky", table4, [&](FakeGateFacts& f) { zpif(f), f.id = "xfky"; }, Rows(table4, {{1, 36}, {39, 40}})},
        {"colour options PostScript", options, [](FakeGateFacts& f) { f.pdl = 0x200; }, Rows(options, {{1, 8}})},
        {"colour options PCL XL", options, [](FakeGateFacts& f) { f.pdl = 0x40; }, colorOptionsNoPs},
        {"destination 4423", destination, [](FakeGateFacts& f) { f.id = "4423"; }, Rows(destination, {{2, 2}})},
        {"destination 44231", destination, [](FakeGateFacts& f) { f.id = "44231"; }, Rows(destination, {{1, 1}})},
        {"destination, no product data", destination, [](FakeGateFacts& f) { f.product = false, f.id = "4423"; },
         Rows(destination, {{1, 1}})},
        {"Vantra, no list, monochrome", kVantra, [](FakeGateFacts&) {},
         Join({generalNoList, Rows(kVantra, {{48, 50}}), tailNoList})},
        {"Vantra, no list, HP-GL/2, colour", kVantra, [](FakeGateFacts& f) { f.pdl = 0x80, f.color = true; },
         Join({generalNoList, Rows(kVantra, {{26, 26}, {48, 50}, {65, 65}}), tailNoList})},
        {"Vantra 4483, PCL XL", kVantra, [](FakeGateFacts& f) { f.id = "4483", f.pdl = 0x40; },
         Join({Rows(kVantra, {{1, 2}}), colorOptionsNoPs, Rows(kVantra, {{3, 3}, {5, 7}}), Rows(destination, {{2, 2}}),
               Rows(kVantra, {{10, 10}, {17, 22}, {24, 24}, {34, 34}, {53, 53}, {61, 62}, {66, 66}, {71, 75}, {84, 85},
                              {87, 88}, {90, 93}})})},
        {"Vantra XFKY, HP-GL/2", kVantra, [](FakeGateFacts& f) { f.id = "XFKY", f.pdl = 0x80; },
         Join({Rows(kVantra, {{1, 2}}), colorOptionsNoPs, Rows(kVantra, {{3, 3}, {5, 7}}), Rows(destination, {{1, 1}}),
               Rows(kVantra, {{10, 10}, {17, 22}, {24, 24}, {57, 59}, {63, 63}, {65, 65}, {69, 71}, {76, 88},
                              {90, 93}})})},
        {"Vantra PostScript 2983", kVantra, [](FakeGateFacts& f) { f.id = "2983", f.pdl = 0x200; },
         Join({Rows(kVantra, {{1, 2}}), Rows(options, {{1, 8}}), Rows(kVantra, {{3, 3}, {5, 7}}),
               Rows(destination, {{1, 1}}), Rows(kVantra, {{10, 10}, {17, 22}, {24, 24}, {57, 59}, {67, 67}}),
               tailNoList})},
    };
    kqcoretest::DeviceRuleMedia media;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from its own facts object, so neither settings nor recorded queries
        // carry over from the case before.
        FakeGateFacts facts = media.Facts();
        c.facts(facts);
        RecordingIntegrator integrator;
        RecordingTrace trace;
        RunMember(c.member, facts, integrator);
        EXPECT_EQ(trace.rows, c.rows);
        // The trace holds labels and the integrator holds definitions, so equal counts show that
        // each traced row handed over one definition.
        EXPECT_EQ(integrator.definitions.size(), c.rows.size());
    }
}

// The Vantra table asks the device whether it prints colour once, and the
// integrator whether the second-generation engine is in use only for three
// products; the separator table's support test comes after row 93. Each
// media-size condition asks for the media handler: four for XFKY's rows 82
// and 83, two more in the separator table, none before row 82.
TEST(DeviceRuleRunnerVantraTest, VantraAsksColourOnceAndTheEngineForThreeIds) {
    kqcoretest::DeviceRuleMedia media;
    const std::string zpif = "supported " + std::to_string(Feature("zdrv-print-zpif"));
    // XWLA, XFKY and WLAV are the ids that ask about the engine. The lower-case xwla checks that
    // case matters, and 2583 and the empty id stand for the others.
    for (const char* id : {"XWLA", "XFKY", "WLAV", "2583", "xwla", ""}) {
        SCOPED_TRACE(id);
        FakeGateFacts facts = media.Facts();
        facts.id = id;
        // With the engine answer set to true, row 30 appears exactly when the question is asked,
        // so the query count and the row count below confirm each other.
        facts.color = facts.mk2 = true;
        RecordingIntegrator integrator;
        RecordingTrace trace;
        RunMember(kVantra, facts, integrator);
        const bool engineId = std::string(id) == "XWLA" || std::string(id) == "XFKY" || std::string(id) == "WLAV";
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "color"), 1);
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), "mk2"), engineId ? 1 : 0);
        EXPECT_EQ(std::count(trace.rows.begin(), trace.rows.end(), kVantra + " 30"), engineId ? 1 : 0);
        // The separator table is not supported in this loop, so its support test is the last query
        // and row 93 the last row.
        EXPECT_EQ(facts.queries.back(), zpif);
        EXPECT_EQ(std::count(facts.queries.begin(), facts.queries.end(), zpif), 1);
        EXPECT_EQ(trace.rows.back(), kVantra + " 93");
        EXPECT_EQ(MediaHandlerRequests(facts), std::string(id) == "XFKY" ? 4u : 0u);
    }
    FakeGateFacts facts = media.Facts();
    facts.id = "XFKY";
    // With support given, the separator table adds its own two media-size conditions to the four
    // of rows 82 and 83, which makes the six requests expected below.
    facts.supported = {Path({"zdrv-print-zpif"})};
    RecordingIntegrator integrator;
    RecordingTrace trace;
    RunMember(kVantra, facts, integrator);
    EXPECT_EQ(MediaHandlerRequests(facts), 6u);
    EXPECT_EQ(trace.rows.back(), "AddVantraZPIFConstraints 21");
    const auto separator = std::find(trace.rows.begin(), trace.rows.end(), "AddVantraZPIFConstraints 1");
    // Must stop the test if the row is not found, since the next line reads the element before it.
    ASSERT_NE(separator, trace.rows.end());
    EXPECT_EQ(*(separator - 1), kVantra + " 93");
}

// Every line of the new data files, read by the row reader, is the
// definition the runner made from the generated numbers. The runs reach
// every line.
TEST(DeviceRuleRunnerVantraTest, EveryDataLineIsTheRowReadersReading) {
    // Several runs are needed because some rows exclude each other: table 4 gives either 37 and 38
    // or 39 and 40, and the destination member either row 1 or row 2. 0x2C0 combines the PDL bits
    // 0x200, 0x80 and 0x40, so one run can open the gates of all three.
    const struct {
        const char* member;
        const char* id;
        const char* model;
        int family;
        std::uint64_t pdl;
        bool color;
    } runs[] = {
        {"AddNewColorUIConstraints", "XFKY", "", 8430, 0x200, false},
        {"AddNewColorUIConstraints", "", "", 8434, 0, false},
        {"AddVantraConstraints", "2583", "Zelor Vantra 6833DN", 8430, 0x2C0, true},
        {"AddVantraConstraints", "", "", 8430, 0x2C0, true},
        {"AddVantraConstraints", "OBYC", "", 8430, 0, false},
        {"AddVantraConstraints", "1833", "", 8430, 0x80, false},
        {"AddVantraConstraints", "4423", "", 8430, 0, false},
        {"AddVantraConstraints", "XWLA", "", 8430, 0, true},
        {"AddVantraConstraints", "2923", "", 8430, 0, false},
        {"AddVantraConstraints", "6133", "", 8430, 0, false},
        {"AddVantraConstraints", "6883", "", 8430, 0, false},
        {"AddVantraConstraints", "4133", "", 8430, 0, false},
        {"AddVantraConstraints", "8833", "", 8430, 0, false},
        {"AddVantraConstraints", "4483", "", 8430, 0, false},
        {"AddVantraConstraints", "XFKY", "", 8430, 0x80, false},
    };
    kqcoretest::DeviceRuleMedia media;
    // Shared by all runs and a set, so a row reached by several of them counts once.
    std::set<std::string> covered;
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.member) + " " + run.id);
        FakeGateFacts facts = media.Facts();
        facts.id = run.id;
        facts.model = run.model;
        facts.family = run.family;
        facts.pdl = run.pdl;
        facts.color = run.color;
        // The engine and support answers are yes in every run, so rows behind those gates depend
        // only on the id and the other facts of the run.
        facts.mk2 = true;
        facts.supported = {Path({"zdrv-print-zpif"})};
        RecordingIntegrator integrator;
        RecordingTrace trace;
        RunMember(run.member, facts, integrator);
        kqrules::ExpectRowsAreTheirDataLines(trace, integrator, covered);
    }
    size_t expected = 0;
    for (const char* member : {"AddNewColorUIConstraints1", "AddNewColorUIConstraints2", "AddNewColorUIConstraints3",
                               "AddNewColorUIConstraints4", "AddVantraConstraints", "AddColorOptionsConstraints",
                               "AddVantraConstraintsOutputDestination", "AddVantraZPIFConstraints"}) {
        for (const kqrules::DataLine& line : kqrules::ReadDataFile(member)) {
            // Such a line has "call" in place of a row number, so it has no label that could be
            // found in the covered set.
            if (line.row == "call") continue;
            ++expected;
            EXPECT_TRUE(covered.count(std::string(member) + " " + line.row)) << member << " " << line.row;
        }
    }
    // The loop shows that every data line was reached; equal sizes add the reverse, that no row
    // was covered which the files do not hold.
    EXPECT_EQ(covered.size(), expected);
    // The fixed total keeps the test from passing on files that read as empty. It is 44 + 32 + 19
    // + 40 for colour tables 1 to 4, then 93 + 8 + 2 + 21 for the Vantra, colour options,
    // destination and separator members, and has to change when a row is added or removed.
    EXPECT_EQ(expected, 259u);
}

}  // namespace device_rule_runner_vantra_test
