// The finishing handler on a live data model: the manager it chooses from
// the printer's "finishings", what the managers declare and set, withdrawal
// and return of "finishings" support, pad printing, the stapling capability
// and the staple position of the simple finishing UI.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/finishing/UIFinishingHandler.h"
#include "uicomponent/finishing/UIAdvancedFinishingCapabilityManager.h"
#include "uicomponent/finishing/UISimpleFinishingCapabilityManager.h"
#include "uicomponent/finishing/UIStaplePositionHandler.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_finishing_handler_test {

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;
using kqguitest::UIRuleRig;
using kqguitest::RuleRigOptions;

// Runs the finishing handler inside a rig and checks what it declares and sets. A test describes a
// Printer, Start turns it into the rig's declare callback and populates, and the handler then
// picks a manager from the offered values of feature 144. After that the tests write through
// rig.Write, ask the manager to refresh where the list was written directly, and read options,
// booleans and support back by number. Settings that have to exist during population go into
// rig.printer.store before Start. The last test swaps the live model for a recorder and compares
// the registrations line by line.
FeatureId F(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
ValueId V(int n) { return ValueId(static_cast<tagValueEnum>(n)); }
// A path of one feature, which addresses it at the job level; nested features need Path.
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(F(n)); }
// Pushes the features from the outermost to the innermost, so {477, 168} is feature 168 inside 477
// and the reverse order would be a different path.
FeatureIdWithContext Path(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int f : features) path.PushFeature(F(f));
    return path;
}
std::vector<ValueId> Values(const std::vector<int>& numbers) {
    std::vector<ValueId> out;
    for (int n : numbers) out.push_back(V(n));
    return out;
}

// "finishings" keywords and their value numbers.
int Entry(const std::string& keyword) {
    // The numbers don't follow the order of the keywords: "93" is 6266 but "90" is 6270. A keyword
    // without an entry makes at() throw, so a mistyped case fails instead of offering nothing.
    static const std::map<std::string, int> entries = {
        {"3", 6250}, {"7", 6251}, {"13", 6252}, {"20", 6254}, {"21", 6255}, {"28", 6258}, {"32", 6262},
        {"90", 6270}, {"91", 6271}, {"92", 6272}, {"93", 6266}, {"1011", 6273}, {"1008", 6274}, {"50", 6275},
        {"110", 6277}, {"111", 6278}, {"1000", 6279}};
    return entries.at(keyword);
}
// Keeps the order given, which matters for the tests that write a job's list in different orders.
std::vector<int> Entries(const std::vector<std::string>& keywords) {
    std::vector<int> out;
    for (const std::string& k : keywords) out.push_back(Entry(k));
    return out;
}

// A printer: the "finishings" it offers, further job-level options with
// their values, and what it stores in the current settings.
struct Printer {
    // Value numbers for feature 144, usually made with Entries. It may be empty: the feature is
    // then declared without values.
    std::vector<int> finishings;
    // Option feature to the values it offers, declared at the job level.
    std::map<int, std::vector<int>> options;
    // Features declared without a value list.
    std::vector<int> booleans;
    // Runs after the other declarations and may be null; it is used for nested features and for
    // integer ranges, which the other members can't express.
    std::function<void(ICapabilitiesIntegrator&)> more;
};

// Turns the description into the declare callback and populates. The rig's store callback has to
// be set before this call if population is to see it.
void Start(UIRuleRig& rig, const Printer& printer) {
    // The printer is captured by value, because callers pass temporaries and the rig keeps the
    // callback after this function has returned.
    rig.printer.declare = [printer](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        // Feature 144 is declared for every printer, also for one that offers no finishings.
        std::vector<FeatureId> features{F(144)};
        for (const auto& option : printer.options) features.push_back(F(option.first));
        for (int b : printer.booleans) features.push_back(F(b));
        caps.AddSupportedFeatures(FeatureIdWithContext(), features, true);
        // Values are set after their features have been declared, here and for the options below.
        caps.SetSupportedValues(Job(144), Values(printer.finishings), false);
        for (const auto& option : printer.options) caps.SetSupportedValues(Job(option.first), Values(option.second), false);
        if (printer.more) printer.more(caps);
    };
    rig.Populate();
}

// A choice that is not made or has been cleared reads as 5001, the number the tests compare with.
int Option(UIRuleRig& rig, const FeatureIdWithContext& path) {
    return rig.Services().GetOptionFeature(path).GetValue().GetValueEnum();
}
int Option(UIRuleRig& rig, int feature) { return Option(rig, Job(feature)); }
// Gives three answers: 1 or 0 for a value, and -1 when GetValue reports none. Feature 409 reads 1
// for an empty list and 0 once the list holds an entry, while 412 reads -1 after its booklet
// module is gone.
int Bool(UIRuleRig& rig, int feature) {
    bool value = false;
    return rig.Services().GetBooleanFeature(Job(feature)).GetValue(value) ? value : -1;
}
bool Supported(UIRuleRig& rig, int feature) { return rig.Services().IsFeatureSupported(Job(feature), true); }
// Lists what the capabilities hold, in their order. Constraints don't shorten it; Available takes
// the disabled values off.
std::vector<int> SupportedValues(UIRuleRig& rig, int feature) {
    std::vector<ValueId> values;
    rig.Model().GetCapabilitiesRef().GetSupportedValues(Job(feature), values);
    std::vector<int> out;
    for (const ValueId& v : values) out.push_back(v.GetValueEnum());
    return out;
}
// Replaces the whole list inside one Write. It doesn't refresh the manager, so tests that want the
// UI features to follow call refreshFromCurrentSettings afterwards.
void SetFinishings(UIRuleRig& rig, const std::vector<int>& entries) {
    rig.Write([&](FeatureServices& s) {
        ListOfValuesRef list = s.GetListOfValues(Job(144));
        list.DeleteAllItems();
        for (int e : entries) list.CreateOptionFeature().SetValue(V(e), true, false);
    });
}
// Each call is a Write of its own, so the handler's reaction to it can be read directly after.
void SetOption(UIRuleRig& rig, const FeatureIdWithContext& path, int value) {
    rig.Write([&](FeatureServices& s) { s.GetOptionFeature(path).SetValue(V(value), true, false); });
}

// The casts run from multi to simple and the first match wins, so a manager that also matched a
// later type would still be named by the earlier one. A null manager is "none".
std::string KindOf(const UIFinishingCapabilityManager* manager) {
    if (!manager) return "none";
    if (dynamic_cast<const UIMultiFinishingCapabilityManager*>(manager)) return "multi";
    if (dynamic_cast<const UIAdvancedFinishingCapabilityManager*>(manager)) return "advanced";
    if (dynamic_cast<const UISimpleFinishingCapabilityManager*>(manager)) return "simple";
    return "other";
}

// The set as a whole decides: "13", "20" and "90" give multi, leaving out the hole count "90"
// gives advanced, and leaving out "13" gives simple. An empty offer makes no manager at all.
TEST(UIFinishingHandlerTest, TheOfferedFinishingsChooseTheManager) {
    struct Case {
        std::vector<std::string> offered;
        std::string kind;
    } const cases[] = {
        {{"13", "20", "90"}, "multi"}, {{"13", "20"}, "advanced"}, {{"20", "90"}, "simple"},
        {{"3", "7"}, "advanced"},      {{}, "none"},
    };
    // A new rig for each case, because the manager is chosen during population.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        UIRuleRig rig;
        Start(rig, Printer{Entries(c.offered), {}, {}, nullptr});
        EXPECT_EQ(KindOf(rig.finishing->getCapabilityManager()), c.kind);
        EXPECT_EQ(rig.finishing->isManagerAttached(), c.kind != "none");
    }
}

// A Fennic printer's product data: its staples alone do not ask for the
// advanced UI.
TEST(UIFinishingHandlerTest, OnAFennicPrinterTheStaplePositionsChooseNoAdvancedManager) {
    // The last two cases offer the same values, "21" and "90", and differ only in the product
    // data: one becomes simple and the other multi. With "21" alone the first product still gets
    // the advanced manager.
    struct Case {
        bool fennic;
        std::vector<std::string> offered;
        std::string kind;
    } const cases[] = {
        {true, {"21"}, "advanced"},
        {true, {"21", "90"}, "simple"},
        {false, {"21", "90"}, "multi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fennic ? "Fennic " : "other ") + c.kind);
        const std::string queue = c.fennic ? "FennicQueue" : "OtherQueue";
        // Declared before the rig and therefore destroyed after it, since the options point at a
        // product that the machine hands out by reference.
        devsrctest::DeviceMachine machine(c.fennic ? "Model:Zelor Fennic\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:G\r\n"
                                                   : "Model:Zelor Other\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\n",
                                          {{queue, c.fennic ? "Zelor Fennic" : "Zelor Other"}}, "", "OBYC");
        RuleRigOptions options;
        options.product = &machine.Product(queue);
        // Checks the setup before the handler: if the product data did not give the expected
        // controller family, the kinds below would prove nothing.
        ASSERT_EQ(options.product->GetControllerFamily() == 8433, c.fennic);
        UIRuleRig rig(options);
        Start(rig, Printer{Entries(c.offered), {}, {}, nullptr});
        EXPECT_EQ(KindOf(rig.finishing->getCapabilityManager()), c.kind);
    }
}

// Looks the number up by keyword, so that tests can name finishers and punchers without a fixed
// number.
int Keyword(int feature, const char16_t* keyword) { return ValueId(F(feature), CZString(keyword)).GetValueEnum(); }

// "finishings-col" / "booklet-making" with its square fold and trim types.
void DeclareBookletMaking(ICapabilitiesIntegrator& caps) {
    // Declares from the outside in: 209 at the job level, then 769 inside it, then 758 and 760
    // inside both, each step naming the path it adds to.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(209)}, true);
    caps.AddSupportedFeatures(Job(209), {F(769)}, true);
    caps.AddSupportedFeatures(Path({209, 769}), {F(758), F(760)}, true);
}

TEST(UIFinishingHandlerTest, WithdrawnSupportRemovesTheFeaturesAndItsReturnMakesAFreshAttachedManager) {
    UIRuleRig rig;
    const std::vector<int> offered = Entries({"13", "20", "28", "32", "90", "93", "1011"});
    Start(rig, Printer{offered, {}, {}, DeclareBookletMaking});
    ASSERT_EQ(KindOf(rig.finishing->getCapabilityManager()), "multi");
    // All but the last two of these depend on feature 144. Features 762 and 763 don't, and the
    // loop after the withdrawal leaves them out.
    for (int f : {407, 408, 409, 317, 318, 319, 320, 324, 329, 327, 328, 802, 762, 763})
        EXPECT_TRUE(Supported(rig, f)) << f;
    // The staple and punch choices are declared as full lists of values, compared here in order as
    // well as in content.
    EXPECT_EQ(SupportedValues(rig, 327), (std::vector<int>{8052, 8053, 8054}));
    EXPECT_EQ(SupportedValues(rig, 328), (std::vector<int>{8055}));
    EXPECT_EQ(Bool(rig, 409), 1) << "an empty list without a template is the printer's default";

    ICapabilitiesIntegrator& caps = rig.Model().GetCapabilitiesRef();
    // The handler reacts during this call: the manager is already gone in the next line, without
    // another population.
    caps.MakeFeatureUnsupported(Job(144));
    EXPECT_EQ(rig.finishing->getCapabilityManager(), nullptr);
    for (int f : {407, 408, 409, 317, 318, 319, 320, 324, 329, 327, 328, 802}) EXPECT_FALSE(Supported(rig, f)) << f;
    // These two outlive the withdrawal of 144, so removing the finishing features must not sweep
    // them away too.
    EXPECT_TRUE(Supported(rig, 762));
    EXPECT_TRUE(Supported(rig, 763));

    // The values go in before the support returns, because the new manager is chosen from them.
    caps.SetSupportedValues(Job(144), Values(offered), false);
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(144)}, true);
    ASSERT_EQ(KindOf(rig.finishing->getCapabilityManager()), "multi");
    EXPECT_TRUE(rig.finishing->isManagerAttached()) << "a manager made after population is attached at once";
    for (int f : {407, 317, 320, 329, 327, 328}) EXPECT_TRUE(Supported(rig, f)) << f;
    // Its refresh runs through the feature services it was given.
    SetFinishings(rig, {Entry("20"), Entry("90")});
    // Writing the list doesn't set the UI features by itself here. The refresh reads "20" and "90"
    // and yields 8052 for the staple, 8055 for the punch and 1 for the switch, since two
    // finishings are combined.
    rig.finishing->getCapabilityManager()->refreshFromCurrentSettings();
    EXPECT_EQ(Option(rig, 327), 8052);
    EXPECT_EQ(Option(rig, 328), 8055);
    EXPECT_EQ(Bool(rig, 329), 1);
}

// Pad printing: "pad-printing" with its sheets per pad, and the copies.
void DeclarePads(ICapabilitiesIntegrator& caps) {
    // Copies (43) sit at the job level and start at 1, while the sheets per pad (741) sit inside
    // 739 and may be 0. That zero is what brings the divisor case about.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(739), F(43)}, true);
    caps.AddSupportedFeatures(Job(739), {F(741)}, true);
    caps.SetIntRange(Job(43), 1, 9999);
    caps.SetIntRange(Path({739, 741}), 0, 9999);
}

TEST(UIFinishingHandlerTest, PadsAreCopiesBySheetsPerPadAndAZeroDivisorKeepsThem) {
    UIRuleRig rig;
    // The printer offers no finishings, so pad printing has to work without any manager.
    Start(rig, Printer{{}, {}, {}, DeclarePads});
    ASSERT_TRUE(Supported(rig, 2321));
    EXPECT_EQ(Option(rig, 2321), 20314);
    const FeatureIdWithContext pads = Path({739, 2322});
    // Starts at -1, so a pad count that can't be read never looks like a computed one.
    auto padsNow = [&] {
        int n = -1;
        rig.Services().GetIntegerFeature(pads).GetValue(n);
        return n;
    };
    // Writes the copies, the sheets per pad and the specified mark of 739 in one Write. The mark
    // is what turns 2321 from 20314 to 20315.
    auto print = [&](int copies, int sheets) {
        rig.Write([&](FeatureServices& s) {
            s.GetIntegerFeature(Job(43)).SetValue(copies);
            s.GetIntegerFeature(Path({739, 741})).SetValue(sheets);
            s.GetListOfFeatures(Job(739)).SetIsSpecified(true);
        });
    };
    // Whole-number division: 10 copies by 4 sheets give 2 pads, 7 by 3 give 2. With 9 by 0 nothing
    // is divided and the 2 of the case before stays, so the order of the cases matters and they
    // share one rig.
    struct Case {
        int copies, sheets, pads;
    } const cases[] = {{10, 4, 2}, {7, 3, 2}, {9, 0, 2}};
    for (const Case& c : cases) {
        print(c.copies, c.sheets);
        EXPECT_EQ(Option(rig, 2321), 20315) << c.copies << "/" << c.sheets;
        EXPECT_EQ(padsNow(), c.pads) << c.copies << "/" << c.sheets;
    }
    // Only the mark is taken back; the copies and sheets stay as written, and 2321 still returns
    // to 20314.
    rig.Write([&](FeatureServices& s) { s.GetListOfFeatures(Job(739)).SetIsSpecified(false); });
    EXPECT_EQ(Option(rig, 2321), 20314);
}

TEST(UIFinishingHandlerTest, TheInstalledFinisherDecidesTheStaplingCapability) {
    // Both finishers are offered in each case, so the results differ by the one that is stored and
    // not by what the printer declares.
    const int d3 = Keyword(263, u"optional-finisher-d3");
    const int none = Keyword(263, u"optional-finisher-not-installed");
    // With staples offered, the finisher decides: d3 gives 7720 and the not-installed value gives
    // 7721. For the case without finishings only the missing manager is checked.
    struct Case {
        std::vector<int> finishings;
        int finisher;
        int staple;
    } const cases[] = {{Entries({"13", "20"}), d3, 7720}, {Entries({"13", "20"}), none, 7721}, {{}, d3, 7721}};
    for (const Case& c : cases) {
        UIRuleRig rig;
        // Stores the installed finisher so that population already meets it. It captures the case
        // by reference, which holds because Start runs within the same turn of the loop.
        rig.printer.store = [&](FeatureServices& s) {
            if (c.finisher != 5001) s.GetOptionFeature(Job(263)).SetValue(V(c.finisher), true, false);
        };
        Start(rig, Printer{c.finishings, {{263, {d3, none}}, {252, {7720, 7721}}}, {}, nullptr});
        if (c.finishings.empty()) {
            EXPECT_EQ(rig.finishing->getCapabilityManager(), nullptr);
            continue;
        }
        EXPECT_EQ(Option(rig, 252), c.staple) << c.finisher;
    }
}

// The values of feature the constraints disable.
std::vector<int> DisabledValues(UIRuleRig& rig, int feature) {
    // The capability object is owned here, and the options are read as references into it, so
    // their numbers are copied out before it goes.
    std::unique_ptr<const OptionCapability> capability = rig.Services().GetOptionFeature(Job(feature)).GetOptionCapabilities();
    std::vector<int> out;
    for (int i = 0; i < capability->GetNumberOfValues(); ++i) {
        const OptionWithState& option = capability->GetOptionWithState(static_cast<unsigned>(i));
        if (option.GetInterpretedState().IsDisabled()) out.push_back(option.GetValueId().GetValueEnum());
    }
    return out;
}

// The supported values of feature the constraints leave enabled.
std::vector<int> Available(UIRuleRig& rig, int feature) {
    // Supported values less the disabled ones, in the order of the supported list. An empty result
    // can mean that nothing is supported or that everything is disabled.
    const std::vector<int> disabled = DisabledValues(rig, feature);
    std::vector<int> out;
    for (int value : SupportedValues(rig, feature))
        if (std::find(disabled.begin(), disabled.end(), value) == disabled.end()) out.push_back(value);
    return out;
}

// The device rows against the installed hardware of the shipped database.
TEST(UIFinishingHandlerTest, TheInstalledHardwareRestrictsTheFinishingChoices) {
    {  // a punch-on puncher restricts every count; one with counts the missing ones and punch-on
        // With "90", "91" and "92" offered, the first puncher leaves only 8065 and the second
        // leaves just 8020 and 8021.
        const int one = Keyword(264, u"optional-hole-punch-2-hole"), two = Keyword(264, u"optional-hole-punch-2_3hole");
        const struct {
            int puncher;
            std::vector<int> available;
        } cases[] = {{one, {8065}}, {two, {8020, 8021}}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.puncher);
            UIRuleRig rig;
            rig.printer.store = [&](FeatureServices& s) { s.GetOptionFeature(Job(264)).SetValue(V(c.puncher), true, false); };
            Start(rig, Printer{Entries({"20", "90", "91", "92"}), {{264, {one, two}}}, {}, nullptr});
            EXPECT_EQ(Available(rig, 315), c.available);
        }
    }
    {  // a fold unit: its one row decides, not the finisher that cannot fold
        // This finisher stays installed for the whole block, so the two different results for
        // feature 323 come from the fold unit alone.
        const int hcs = Keyword(263, u"optional-finisher-hcs");
        UIRuleRig rig;
        rig.printer.store = [&](FeatureServices& s) { s.GetOptionFeature(Job(263)).SetValue(V(hcs), true, false); };
        Start(rig, Printer{Entries({"20", "1000"}), {{263, {hcs}}, {768, {9740, 9741}}}, {}, nullptr});
        // The unit is installed before the fold is chosen, so the choice 8040 stands. Switching
        // the unit to 9741 afterwards clears it to 5001 without another write to 323.
        SetOption(rig, Job(768), 9740);
        SetOption(rig, Job(323), 8040);
        EXPECT_EQ(Option(rig, 323), 8040) << "the installed fold unit folds";
        SetOption(rig, Job(768), 9741);
        EXPECT_EQ(Option(rig, 323), 5001);
    }
    {  // a booklet module replaces the finisher's booklet rows by its two
        // The same pattern as the fold unit: with the module at 7835 the booklet choice 8039
        // holds, and at 7836 it is cleared.
        const int hcs = Keyword(263, u"optional-finisher-hcs");
        UIRuleRig rig;
        rig.printer.store = [&](FeatureServices& s) { s.GetOptionFeature(Job(263)).SetValue(V(hcs), true, false); };
        Start(rig, Printer{Entries({"20", "111"}), {{263, {hcs}}, {265, {7835, 7836}}}, {}, nullptr});
        SetOption(rig, Job(265), 7835);
        SetOption(rig, Job(410), 8039);
        EXPECT_EQ(Option(rig, 410), 8039) << "the installed module makes booklets";
        SetOption(rig, Job(265), 7836);
        EXPECT_EQ(Option(rig, 410), 5001);
        // The boolean has no value left at all, which differs from being off: that would read 0.
        EXPECT_EQ(Bool(rig, 412), -1);
    }
    {  // a finisher without stapling on a multi printer clears the multi choices, the multi z-fold and the switch
        const int hcs = Keyword(263, u"optional-finisher-hcs");
        // The finisher installed first: one without z-fold has already taken
        // the multi z-fold out of support (its z-fold row), so no choice of
        // it is left for the stapling rows to clear.
        const struct {
            // The finisher installed at population, with the multi z-fold support it is expected
            // to leave: none for the first, present for the second.
            int finisher;
            bool zFold;
        } cases[] = {{Keyword(263, u"optional-finisher-advanced-c"), false},
                     {Keyword(263, u"optional-finisher-advanced-d"), true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.finisher);
            UIRuleRig rig;
            rig.printer.store = [&](FeatureServices& s) { s.GetOptionFeature(Job(263)).SetValue(V(c.finisher), true, false); };
            // All three finishers are declared as values, because the block later switches from
            // the stored one to the one without stapling.
            Start(rig, Printer{Entries({"13", "20", "21", "90", "93", "1011"}),
                               {{263, {cases[0].finisher, cases[1].finisher, hcs}}}, {}, nullptr});
            ASSERT_EQ(KindOf(rig.finishing->getCapabilityManager()), "multi");
            ASSERT_EQ(Supported(rig, 802), c.zFold);
            // Writes the switch, a staple and a punch on the ordinary features. The multi features
            // 327 and 328 are not written; they have to follow as 8052 and 8055.
            rig.Write([&](FeatureServices& s) {
                s.GetBooleanFeature(Job(329)).SetValue(true);
                s.GetOptionFeature(Job(317)).SetValue(V(8023), true, false);
                s.GetOptionFeature(Job(320)).SetValue(V(8035), true, false);
                if (c.zFold) s.GetOptionFeature(Job(802)).SetValue(V(9786), true, false);
            });
            // Asserted, since the clearing below would prove nothing if the choices had never been
            // made.
            ASSERT_EQ(Option(rig, 327), 8052);
            ASSERT_EQ(Option(rig, 328), 8055);
            ASSERT_EQ(Option(rig, 802), c.zFold ? 9786 : 5001);
            // A single change of the finisher has to undo the staple, the punch, the z-fold and
            // the switch together.
            SetOption(rig, Job(263), hcs);
            for (int feature : {327, 328, 802}) EXPECT_EQ(Option(rig, feature), 5001) << feature;
            EXPECT_EQ(Bool(rig, 329), -1);
            EXPECT_FALSE(Supported(rig, 802));
            // Values that the constraints disable count as gone here, so the list is empty whether
            // they are disabled or unsupported.
            EXPECT_EQ(Available(rig, 327), std::vector<int>{}) << "no multi staple is left to choose";
        }
    }
}

// The simple printer of the staple position: "20" with the position,
// orientation, layout, booklet and the effective size.
void DeclarePage(ICapabilitiesIntegrator& caps) {
    // The size is feature 168 inside 477, so the container is declared first. The tests write two
    // of the five sizes, 6436 and 6437.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(477)}, true);
    caps.AddSupportedFeatures(Job(477), {F(168)}, true);
    caps.SetSupportedValues(Path({477, 168}), Values({6430, 6431, 6436, 6437, 6455}), false);
}

TEST(UIFinishingHandlerTest, TheSimpleStapleFollowsThePage) {
    UIRuleRig rig;
    Start(rig, Printer{Entries({"20", "28", "90"}),
                       {{3, {5010, 5011}}, {215, {7240, 7241, 7242, 7243}}, {661, {9500, 9501}}},
                       {216},
                       DeclarePage});
    // The position handler is reached through the simple manager only, so the test needs the
    // concrete type and stops if another manager was chosen.
    auto* simple = dynamic_cast<UISimpleFinishingCapabilityManager*>(rig.finishing->getCapabilityManager());
    ASSERT_NE(simple, nullptr);
    ASSERT_NE(simple->getStaplePositionHandler(), nullptr);
    EXPECT_EQ(SupportedValues(rig, 314), (std::vector<int>{8061, 8066, 8062}));
    const FeatureIdWithContext size = Path({477, 168});
    // From the base 5010, 7240, 6436 with position 9500, each change swaps 9500 and 9501: the
    // other orientation, the other size, or a layout of 7241 or 7243. Two changes cancel out, so
    // 5011 with 6437 gives 9500 again, and adding layout 7241 as a third gives 9501.
    struct Case {
        int orientation, layout, size;
        bool booklet;
        int position;
    } const cases[] = {
        {5010, 7240, 6436, false, 9500}, {5011, 7240, 6436, false, 9501}, {5010, 7240, 6437, false, 9501},
        {5011, 7240, 6437, false, 9500}, {5010, 7241, 6436, false, 9501}, {5010, 7243, 6436, false, 9501},
        {5011, 7241, 6437, false, 9501},
    };
    // The staple is chosen once, before the loop. The position then has to follow the page without
    // the staple being chosen again.
    SetOption(rig, Job(314), 8061);
    for (const Case& c : cases) {
        // The page properties of a case are written together, so the position is read only after
        // all of them are in place.
        rig.Write([&](FeatureServices& s) {
            s.GetOptionFeature(Job(3)).SetValue(V(c.orientation), true, false);
            s.GetOptionFeature(Job(215)).SetValue(V(c.layout), true, false);
            s.GetOptionFeature(size).SetValue(V(c.size), true, false);
            s.GetBooleanFeature(Job(216)).SetValue(c.booklet);
        });
        EXPECT_EQ(Option(rig, 661), c.position) << c.orientation << " " << c.layout << " " << c.size << " " << c.booklet;
    }
    // Booklet printing turns the page as two-up does.
    UIStaplePositionHandler& handler = *simple->getStaplePositionHandler();
    // Goes back to the base page, whose position is 9500, so that the booklet switch is the only
    // difference in the next step.
    rig.Write([&](FeatureServices& s) {
        s.GetOptionFeature(Job(3)).SetValue(V(5010), true, false);
        s.GetOptionFeature(Job(215)).SetValue(V(7240), true, false);
        s.GetOptionFeature(size).SetValue(V(6436), true, false);
    });
    // Asks the handler for its computation directly and doesn't read the stored position, so this
    // part doesn't depend on when feature 661 is updated.
    EXPECT_EQ(handler.computeStaplePosition(), 9500);
    rig.Write([&](FeatureServices& s) { s.GetBooleanFeature(Job(216)).SetValue(true); });
    EXPECT_EQ(handler.computeStaplePosition(), 9501);
    rig.Write([&](FeatureServices& s) { s.GetBooleanFeature(Job(216)).SetValue(false); });
    // Turning the booklet off and choosing the single staple again sets the starting point for the
    // checks on the other staple values.
    SetOption(rig, Job(314), 8061);
    // "zdrv-2002" keeps the position; another staple or none clears it.
    SetOption(rig, Job(314), 8066);
    EXPECT_EQ(Option(rig, 661), 9500);
    // The page still computes 9500, so storing 9501 makes the two differ, and the staple is then
    // reported as 8066 instead of 8061.
    SetOption(rig, Job(661), 9501);
    EXPECT_EQ(handler.getSimpleStapleValue(), 8066)
        << "a stored position other than the computed one shows zdrv-2002";
    SetOption(rig, Job(314), 8062);
    EXPECT_EQ(Option(rig, 661), 5001);
    // The single staple is chosen again first, so that the step to 5001 starts from a chosen
    // staple and not from the state 8062 left behind.
    SetOption(rig, Job(314), 8061);
    SetOption(rig, Job(314), 5001);
    EXPECT_EQ(Option(rig, 661), 5001);
}

TEST(UIFinishingHandlerTest, TheSimpleManagerDeclaresItsChoicesFromTheOfferedValues) {
    const int nonMetric = 7832;
    // A single hole count becomes the punch value: "91" alone gives 6271 and the one choice 8065.
    // With two counts the punch value stays 5001 and each count gets its own choice beside 8065.
    // For the z-fold, "1011" with "1008" gives 8046 and 8047, while "1011" alone gives 8048.
    struct Case {
        std::vector<std::string> offered;
        int puncher;  // 5001: none installed
        int feature;
        std::vector<int> values;
        int punchValue;
    } const cases[] = {
        {{"20", "91"}, 5001, 315, {8065}, 6271},
        {{"20", "91", "92"}, 5001, 315, {8021, 8022, 8065}, 5001},
        {{"20", "90", "92"}, nonMetric, 315, {8020, 8022, 8065}, 6271},
        {{"20", "1011", "1008"}, 5001, 323, {8046, 8047}, 5001},
        {{"20", "1011"}, 5001, 323, {8048}, 5001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered.front() + " " + std::to_string(c.offered.size()));
        UIRuleRig rig;
        // Without a puncher of the database: no device rows restrict the values.
        std::map<int, std::vector<int>> options;
        // Feature 264 is declared only for the case that names a puncher; in the others it stays
        // undeclared.
        if (c.puncher != 5001) options[264] = {c.puncher};
        Start(rig, Printer{Entries(c.offered), options, {}, nullptr});
        auto* simple = dynamic_cast<UISimpleFinishingCapabilityManager*>(rig.finishing->getCapabilityManager());
        ASSERT_NE(simple, nullptr);
        // For the puncher case this is 6271 although the printer offers only "90" and "92", so the
        // value comes from the puncher and not from the list.
        EXPECT_EQ(simple->getPunchValue().GetValueEnum(), c.punchValue);
        // For this case the offer itself is compared: of "20", "90" and "92" only 6254, the entry
        // of "20", is left in feature 144.
        if (c.puncher == nonMetric)
            EXPECT_EQ(SupportedValues(rig, 144), (std::vector<int>{6254})) << "the other counts are removed";
        else
            EXPECT_EQ(SupportedValues(rig, c.feature), c.values);
    }
}

TEST(UIFinishingHandlerTest, TheAdvancedManagersDeclareByKindAndRefreshFromTheList) {
    {  // a single bind is offered but not declared; "90" without a position declares no count
        UIRuleRig rig;
        Start(rig, Printer{Entries({"13", "50", "90"}), {}, {}, nullptr});
        auto* manager = rig.finishing->getCapabilityManager();
        ASSERT_EQ(KindOf(manager), "advanced");
        // Offered and supported are separate answers: the manager knows the bind from the
        // printer's list, yet the feature for it is not declared.
        EXPECT_TRUE(manager->isFeatureOffered(FeatureIds::kZdrvUiFinshingBind));
        EXPECT_FALSE(Supported(rig, 326));
        for (int f : {320, 321, 322}) EXPECT_FALSE(Supported(rig, f)) << f;
        // A list with an entry is no longer the printer's default, so feature 409 goes to 0 after
        // the refresh.
        SetFinishings(rig, {Entry("50")});
        manager->refreshFromCurrentSettings();
        EXPECT_EQ(Bool(rig, 409), 0);
    }
    {  // one staple alone clears the multi z-fold
        UIRuleRig rig;
        Start(rig, Printer{Entries({"13", "20", "90", "93", "1011"}), {}, {}, nullptr});
        UIFinishingCapabilityManager& manager = *rig.finishing->getCapabilityManager();
        // The z-fold is set and confirmed first, so the later 5001 shows that the refresh cleared
        // it and not that it was never set.
        SetOption(rig, Job(802), 9786);
        ASSERT_EQ(Option(rig, 802), 9786);
        // The new list holds one staple and no fold, and the refresh has to bring feature 802 in
        // line with it.
        SetFinishings(rig, {Entry("20")});
        manager.refreshFromCurrentSettings();
        EXPECT_EQ(Option(rig, 802), 5001);
    }
}

// A job read back on a multi printer, its "finishings" in any order: every
// staple, punch with its position and z-fold it holds is kept, in the list
// and on the UI features, and the multiple-finishing switch is on exactly
// when it combines more than one of them.
TEST(UIFinishingHandlerTest, AJobReadBackKeepsEveryFinishingItCombinesInAnyOrder) {
    // What a job holds, and the features expected after the refresh: the ordinary ones first, then
    // the multi ones, then the switch.
    struct Case {
        std::vector<std::string> job;
        int staple, punch, zFold;  // 317, 320, 324 afterwards
        int multiStaple, multiPunch, multiZFold;  // 327, 328, 802
        bool combined;                            // 329
    };
    // The first two jobs differ only in order and expect the same result. A combined job without a
    // fold gives 9785 for the multi z-fold, and one with "1011" gives 9786. In the last job "90"
    // and "93" are one punch and its position, so nothing is combined: the multi features stay at
    // 5001 and the switch at 0.
    const Case cases[] = {
        {{"20", "90", "93"}, 8023, 8035, 5001, 8052, 8055, 9785, true},
        {{"93", "90", "20"}, 8023, 8035, 5001, 8052, 8055, 9785, true},
        {{"1011", "20"}, 8023, 5001, 8046, 8052, 5001, 9786, true},
        {{"90", "1011", "93"}, 5001, 8035, 8046, 5001, 8055, 9786, true},
        {{"1011", "93", "90", "20"}, 8023, 8035, 8046, 8052, 8055, 9786, true},
        {{"90", "93"}, 5001, 8035, 5001, 5001, 5001, 5001, false},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& entry : c.job) name += entry + " ";
        SCOPED_TRACE(name);
        UIRuleRig rig;
        Start(rig, Printer{Entries({"13", "20", "90", "93", "1011"}), {}, {}, nullptr});
        UIFinishingCapabilityManager& manager = *rig.finishing->getCapabilityManager();
        ASSERT_EQ(KindOf(&manager), "multi");
        // Writes the job in the order of the case, then refreshes, as for settings that arrived
        // from outside the UI.
        SetFinishings(rig, Entries(c.job));
        manager.refreshFromCurrentSettings();
        // Read after the refresh, so an entry that the refresh dropped, doubled or replaced shows
        // up.
        std::vector<int> kept;
        ListOfValuesRef list = rig.Services().GetListOfValues(Job(144));
        for (unsigned i = 0; i < list.GetNumItems(); ++i) kept.push_back(list.GetOptionFeature(i).GetValue().GetValueEnum());
        std::vector<int> job = Entries(c.job);
        // Both sides are sorted because the list may come back in another order. Duplicates still
        // count, as whole vectors are compared.
        std::sort(kept.begin(), kept.end());
        std::sort(job.begin(), job.end());
        EXPECT_EQ(kept, job);
        EXPECT_EQ(Option(rig, 317), c.staple);
        EXPECT_EQ(Option(rig, 320), c.punch);
        EXPECT_EQ(Option(rig, 324), c.zFold);
        EXPECT_EQ(Option(rig, 327), c.multiStaple);
        EXPECT_EQ(Option(rig, 328), c.multiPunch);
        EXPECT_EQ(Option(rig, 802), c.multiZFold);
        EXPECT_EQ(Bool(rig, 329), c.combined ? 1 : 0);
    }
}

TEST(UIFinishingHandlerTest, MultiStaplesWithoutAHoleCountDeclareTheSwitchAlone) {
    // The handler makes a multi manager only with a hole count; the manager
    // itself on staples and a punch position alone.
    RuleRigOptions options;
    // The rig's own finishing part is switched off, so the declarations below come from the local
    // manager alone.
    options.finishing = false;
    UIRuleRig rig(options);
    UIMultiFinishingCapabilityManager manager;
    // The manager integrates inside the declare callback, after the values are set, because it
    // declares its features from them.
    rig.printer.declare = [&](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(144)}, true);
        // "93" is a punch position, and none of the counts "90", "91" or "92" is offered with it.
        caps.SetSupportedValues(Job(144), Values(Entries({"13", "20", "28", "93"})), false);
        manager.integrateCapabilities(integrators);
    };
    rig.Populate();
    EXPECT_TRUE(Supported(rig, 329));
    EXPECT_TRUE(Supported(rig, 317));
    // Without a count to combine with, the multi staple and multi punch choices stay undeclared,
    // although the switch and the ordinary staple are there.
    EXPECT_FALSE(Supported(rig, 327));
    EXPECT_FALSE(Supported(rig, 328));
}

// The registrations a handler makes, one line each: "+" or "-" or "upgrade",
// the settings instance, the path's features, the change kind (0: every
// kind) and the priority.
class RecordingObservers : public DataModelObserverInterfaces {
public:
    // One line for each call in the order it came, so a comparison covers the sequence as well as
    // the content.
    std::vector<std::string> calls;
    void RegisterObserver(IObserver&, const EventId& e, unsigned p) override {
        calls.push_back("+ event " + std::to_string(e.GetEventEnum()) + " " + std::to_string(p));
    }
    void RegisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdWithContext& s,
                          const FeatureChangeId& c, unsigned p) override {
        note("+", i, s, c.GetFeatureChangeEnum(), p);
    }
    // The overload without a change kind is recorded with 0, which keeps it apart from the one
    // that names a kind.
    void RegisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdWithContext& s, unsigned p) override {
        note("+", i, s, 0, p);
    }
    void UnregisterObserver(IObserver&, const EventId&, unsigned) override { calls.push_back("- event"); }
    void UnregisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdWithContext& s,
                            const FeatureChangeId& c, unsigned p) override {
        note("-", i, s, c.GetFeatureChangeEnum(), p);
    }
    void UnregisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdWithContext& s,
                            unsigned p) override {
        note("-", i, s, 0, p);
    }
    // The calls that are no registration do nothing and leave no line; they are here because the
    // interface asks for them.
    void ProcessEvent(const EventNotification&) override {}
    void RegisterUpgradeObserver(IObserver&, const SettingsInstanceId& i, const SettingIdWithContext& s,
                                 unsigned p) override {
        note("upgrade", i, s, 0, p);
    }
    void UnregisterUpgradeObserver(IObserver&, const SettingsInstanceId&, const SettingIdWithContext&,
                                   unsigned) override {
        calls.push_back("- upgrade");
    }
    void RegisterForUpgradeEvent(IObserver&, unsigned) override { calls.push_back("+ upgrade event"); }
    void UnregisterForUpgradeEvent(IObserver&, unsigned) override { calls.push_back("- upgrade event"); }
    void BeginMassSet() override {}
    void EndMassSet() override {}
    void DumpCapabilitiesManager() const override {}
    void DumpCbrServices() const override {}

private:
    // Builds the line from the settings instance, the features of the path, the change kind and
    // the priority. Settings 23004, path 144, change 22007 and priority 26007 give "+ 23004 144 /
    // 22007 26007".
    void note(const char* kind, const SettingsInstanceId& i, const SettingIdWithContext& s, int change, unsigned p) {
        std::string line = std::string(kind) + " " + std::to_string(i.GetSettingsEnum());
        // The setting may be something other than a feature path. The line then has no features
        // between the instance and the slash, and the call is still recorded.
        const auto* path = dynamic_cast<const FeatureIdWithContext*>(&s);
        std::vector<FeatureIdWithContext> components;
        if (path) path->GetComponents(components);
        // Components are written in path order, so "1 144" is feature 144 inside 1 and differs
        // from a plain "144".
        for (const FeatureIdWithContext& f : components) line += " " + std::to_string(f.GetFeatureId().GetFeatureEnum());
        calls.push_back(line + " / " + std::to_string(change) + " " + std::to_string(p));
    }
};

TEST(UIFinishingHandlerTest, RegistersInOrderAndTurnsPopulationWatchesIntoUpgradeOnes) {
    UIRuleRig rig;  // not populated: its handler meets only the recorder
    UIFinishingHandler& handler = *rig.finishing;
    RecordingObservers observers;
    // The three calls run in this order on one recorder, and the expected list is one sequence
    // across all of them.
    handler.RegisterForIntegrateSourceDataChanges(observers);
    handler.RegisterForCurrentSettingsChanges(observers);
    handler.UnregisterForCurrentSettingsChanges(observers);
    // The six "-" lines match the six "+ 23002 1" lines in the same order. The watches on 739 and
    // on 208 145 have no "-" line, so they stay registered. The two upgrade watches, on 144 and
    // 209, come only after the removals.
    const std::vector<std::string> wanted = {
        "+ 23004 144 / 22007 26007", "+ 23004 320 / 22007 26007", "+ 23004 321 / 22007 26007",
        "+ 23004 322 / 22007 26007", "+ 23004 324 / 22007 26007",
        "+ 23002 1 144 / 0 26007", "+ 23002 1 216 / 0 26007", "+ 23002 1 264 / 0 26007", "+ 23002 1 263 / 0 26007",
        "+ 23002 1 265 / 0 26007", "+ 23002 1 766 / 0 26007", "+ 23002 739 / 0 26007",
        "+ 23002 208 145 / 0 26007",  // the separator sheets' type, for the slip-sheet choice
        "- 23002 1 144 / 0 26007", "- 23002 1 216 / 0 26007", "- 23002 1 264 / 0 26007", "- 23002 1 263 / 0 26007",
        "- 23002 1 265 / 0 26007", "- 23002 1 766 / 0 26007",
        "upgrade 23002 144 / 0 26007", "upgrade 23002 209 / 0 26007"};
    // Compares the whole list, so an additional, missing or reordered registration fails just like
    // a wrong one.
    EXPECT_EQ(observers.calls, wanted);
}

}  // namespace

}  // namespace ui_finishing_handler_test
