// The automatic configuration: the mapping file read rule by rule, the
// queries run against a scripted device (lookups by type, variables, the
// priority match, the probe and the stop event), the cache blob read
// strictly, and a whole download against Debian's snmpd in a network
// namespace that sets the options in the data model, marks the printer's
// first run, and clears the merged-settings cache only when the result
// changed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "deviceinterface/AutoConfig.h"
#include "environment/Printer.h"
#include "environment/User.h"
#include "tests/fuzz/kqcore/AutoConfigFuzzInput.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/support/SnmpPeers.h"
#include "utilities/registry/DataCache.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/process/WinThread.h"

namespace auto_config_test {

namespace {

using devsrctest::Bytes;
using ComsDelayLoad::SnmpAnswer;
using TB = ThreadedBidi;

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

// "feature=value" per non-variable rule, "*name=value" per variable.
std::string Results(const AutoConfig::Rules& rules) {
    // Rules are listed in their order in the file with a blank between them, so one string
    // comparison covers names, values, order and count. No rules give an empty string.
    std::string out;
    for (const AutoConfigInfo& rule : rules)
        out += (out.empty() ? "" : " ") + N(rule.feature) + "=" + N(rule.value);
    return out;
}

TEST(AutoConfigTest, MappingFilesAreReadRuleByRule) {
    // A rule runs from its header line (type;feature;OID, with further fields ignored) over
    // key;value lines to a line saying end. No query is run here, so the value that Results shows
    // for a rule is the default the parser gave it, or nothing if the rule has no default line.
    struct Case {
        const char* what;
        std::string file;
        bool firstRun;
        std::string rules;  // feature=default per rule
    } const cases[] = {
        {"defaults, pairs and trailing blanks",
         "ACF_VALUE_CONTAINS_MAP;zdrv-device-optional-finisher  ;1.3.6.1.4.1.1.0; ignored\r\n"
         "  default;optional-finisher-not-installed  \r\n  Stapler;optional-finisher-css\r\nend\r\n",
         false, "zdrv-device-optional-finisher=optional-finisher-not-installed"},
        {"comments wherever they stand, the last one without a line feed",
         "comment; head\nACF_VALUE_EQUALS_MAP;a;1.1\ncomment; inside\ndefault;x\nend\n\n\ncomment; last", false,
         "a=x"},
        {"a comment as the last line with a line feed", "ACF_VALUE_EQUALS_MAP;a;1.1\nend\ncomment;\n", false, "a="},
        {"an unknown type is left out with its lines",
         "ACF_NO_SUCH_TYPE;a;1.1\ndefault;x\nend\nACF_SEQUENCE_EQUALS;b;1.2\ndefault;y\nend\n", false, "b=y"},
        {"the type keyword is compared as it stands", "ACF_VALUE_EQUALS_MAP ;a;1.1\nend\n", false, ""},
        {"model-default counts on a first run", "ACF_VALUE_EQUALS_MAP;a;1.1\ndefault;x\nmodel-default;Zelor Velora 4500;y\n"
         "model-default;Other;z\nend\n", true, "a=y"},
        {"model-default is ignored afterwards", "ACF_VALUE_EQUALS_MAP;a;1.1\ndefault;x\nmodel-default;Zelor Velora 4500;y\n"
         "end\n", false, "a=x"},
        {"an unfinished rule adds nothing", "ACF_VALUE_EQUALS_MAP;a;1.1\ndefault;x\n", false, ""},
    };
    for (const Case& c : cases) {
        // All cases are parsed for the same model, so a model-default line for Other never
        // applies. With firstRun true the line for this model replaces the default x by y; with
        // false it is passed over and x stays.
        const AutoConfig::Rules rules = AutoConfig::ParseMappings(Bytes(c.file), CZString(u"Zelor Velora 4500"), c.firstRun);
        EXPECT_EQ(Results(rules), c.rules) << c.what;
    }
    // The variable in the OID is kept as written, since it gets its value only when the queries
    // run. Blanks around keys and values are cut off, so " k1 ;v1 " gives k1 and v1, and "k2;"
    // gives a pair with an empty value.
    const AutoConfig::Rules rules = AutoConfig::ParseMappings(
        Bytes("ACF_SEQUENCE_CONTAINS_OID;*VAR1*;1.3.6.1.2.1.43.8.2.1.*VAR0*;\n k1 ;v1 \nk2;\nend\n"), CZString(), false);
    // Stops the test here if the rule is missing, because the lines below index into the list; the
    // same goes for the two mapping pairs.
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].ruleType, AutoConfigInfo::ACF_SEQUENCE_CONTAINS_OID);
    EXPECT_EQ(N(rules[0].objectIdentifier), "1.3.6.1.2.1.43.8.2.1.*VAR0*");
    ASSERT_EQ(rules[0].mapping.size(), 2u);
    EXPECT_EQ(N(rules[0].mapping[0].first), "k1");
    EXPECT_EQ(N(rules[0].mapping[0].second), "v1");
    EXPECT_EQ(N(rules[0].mapping[1].second), "");
    EXPECT_EQ(rules[0].matchLimit, -1);
}

// Builds an answer of type 4, whose content is the bytes in value with length as their count. The
// type 2 answer in the next test carries its number in intValue instead.
SnmpAnswer Text(const std::string& oid, const std::string& text) {
    SnmpAnswer answer;
    answer.oid = CZString(kqtest::W(oid.c_str()).c_str());
    answer.type = 4;
    answer.length = static_cast<INT32>(text.size());
    for (char c : text) answer.value.push_back(static_cast<unsigned char>(c));
    return answer;
}

TEST(AutoConfigTest, AnswersBecomeText) {
    SnmpAnswer number;
    number.type = 2;
    number.intValue = -42;
    // The length 3 is given because the text holds a null byte; without it the string would end
    // after the first byte. Bytes that are not readable text come out as hexadecimal pairs with
    // blanks between them.
    SnmpAnswer binary = Text("1.1", std::string("\x01\0\xAB", 3));
    struct Case {
        SnmpAnswer answer;
        const char* text;
    } const cases[] = {
        {number, "-42"}, {Text("1.1", "Tray 3"), "Tray 3"}, {binary, "01 00 AB"}, {Text("1.1", ""), ""}};
    for (const Case& c : cases) EXPECT_EQ(N(AutoConfig::AnswerText(c.answer)), c.text) << c.text;
}

// Runs the rules of file against the scripted answers; "" for a failed run.
std::string RunRules(const std::string& file, const autoconfigfuzz::ScriptedDevice::Answers& answers,
                HANDLE stop = nullptr) {
    // Parsed with no model name and not as a first run, so model-default lines have no effect on
    // what the query tests see.
    AutoConfig::Rules rules = AutoConfig::ParseMappings(Bytes(file), CZString(), false);
    // Starts empty and is shared by all rules of the run, which is how a value found by one rule
    // reaches the OIDs of the rules after it.
    AutoConfig::Variables variables;
    autoconfigfuzz::ScriptedDevice device(answers);
    // A failed run gives the word failed, which keeps it apart from the empty string of a run that
    // had no rules.
    if (!AutoConfig::RunQueries(rules, variables, device, stop)) return "failed";
    return Results(rules);
}

// The last number of an OID is the row's index, and the names under 18.1 and the capacities under
// 9.1 share it. Index 3 is left out on purpose of the lookup tests: HCF is the third name but has
// index 4, so a rule that counted rows instead of reading the OID would ask for the wrong
// capacity.
const autoconfigfuzz::ScriptedDevice::Answers kPrinter = {
    Text("1.3.6.1.2.1.1.2.0", "1.3.6.1.4.1.32473.1.5"),
    Text("1.3.6.1.4.1.9.1.0", "Finisher: Stapler 2000"),
    Text("1.3.6.1.2.1.43.8.2.1.18.1.1", "Tray 1"),
    Text("1.3.6.1.2.1.43.8.2.1.18.1.2", "Bypass"),
    Text("1.3.6.1.2.1.43.8.2.1.18.1.4", "HCF"),
    Text("1.3.6.1.2.1.43.8.2.1.9.1.4", "2000"),
    Text("1.3.6.1.2.1.43.8.2.1.9.1.1", "500"),
};

// The variable case, step by step: the row ending in 18.1.4 answers HCF, ACF_GET_INDEX turns that
// into 4, the next rule's OID becomes the one ending in 9.1.4, and its answer 2000 maps to large.
// In the LCT case no row matches, the variable stays UNSPECIFIED, and the rule that uses it keeps
// its default.
TEST(AutoConfigTest, RulesLookUpTheirAnswersByType) {
    // In a plain walk a later row replaces an earlier match: Tray 1 first gives trays, then HCF
    // gives hcf. In a priority match the order of the mapping lines counts: Tray;A is met by the
    // first row, and the later Bypass row, which fits only the second line, does not replace it.
    // The plain rule would give B there.
    struct Case {
        const char* what;
        std::string file;
        std::string results;
    } const cases[] = {
        {"contains with a default",
         "ACF_VALUE_CONTAINS_MAP;f;1.3.6.1.4.1.9.1.0\ndefault;none\nStapler;stapler\nend\n"
         "ACF_VALUE_CONTAINS_MAP;g;1.3.6.1.4.1.9.1.0\ndefault;none\nPuncher;puncher\nend\n",
         "f=stapler g=none"},
        {"equals needs the whole answer",
         "ACF_VALUE_EQUALS_MAP;f;1.3.6.1.4.1.9.1.0\ndefault;none\nStapler;stapler\nFinisher: Stapler 2000;whole\nend\n",
         "f=whole"},
        {"a missing object keeps the default", "ACF_VALUE_EQUALS_MAP;f;1.3.6.1.4.1.9.9.0\ndefault;none\nx;y\nend\n",
         "f=none"},
        {"a walk takes the last row that matches",
         "ACF_SEQUENCE_CONTAINS;f;1.3.6.1.2.1.43.8.2.1.18.1\ndefault;none\nTray;trays\nHCF;hcf\nend\n", "f=hcf"},
        {"a walk compares whole answers", "ACF_SEQUENCE_EQUALS;f;1.3.6.1.2.1.43.8.2.1.18.1\ndefault;none\nTra;x\nend\n",
         "f=none"},
        {"the OID is compared by type 4", "ACF_SEQUENCE_CONTAINS_OID;f;1.3.6.1.2.1.43.8.2.1.18\n18.1.4;hcf\nend\n",
         "f=hcf"},
        {"a variable holds the index of the row, later rules put it into their OIDs",
         "ACF_SEQUENCE_CONTAINS;*VARHCF*;1.3.6.1.2.1.43.8.2.1.18.1\ndefault;UNSPECIFIED\nHCF;ACF_GET_INDEX\nend\n"
         "ACF_VALUE_EQUALS_MAP;capacity;1.3.6.1.2.1.43.8.2.1.9.1.*VARHCF*\ndefault;unknown\n2000;large\nend\n",
         "*VARHCF*=4 capacity=large"},
        {"a variable left UNSPECIFIED skips the rules that use it",
         "ACF_SEQUENCE_CONTAINS;*VARLCT*;1.3.6.1.2.1.43.8.2.1.18.1\ndefault;UNSPECIFIED\nLCT;ACF_GET_INDEX\nend\n"
         "ACF_VALUE_EQUALS_MAP;capacity;1.3.6.1.2.1.43.8.2.1.9.1.*VARLCT*\ndefault;unknown\n*VARLCT*;x\nend\n",
         "*VARLCT*=UNSPECIFIED capacity=unknown"},
        {"a priority match: rows answering B then A give A",
         "ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH;f;1.3.6.1.2.1.43.8.2.1.18.1\nTray;A\nBypass;B\nend\n", "f=A"},
        {"a priority match: rows answering A then B give A",
         "ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH;f;1.3.6.1.2.1.43.8.2.1.18.1\nBypass;A\nHCF;B\nend\n", "f=A"},
    };
    for (const Case& c : cases) EXPECT_EQ(RunRules(c.file, kPrinter), c.results) << c.what;
}

TEST(AutoConfigTest, AFailedProbeOrTheStopEventFailTheDownload) {
    const std::string file = "ACF_SEQUENCE_CONTAINS;f;1.3.6.1.2.1.43.8.2.1.18.1\ndefault;none\nTray;trays\nend\n";
    // A missing object alone only leaves a rule at its default, as the lookups above show. Here
    // the whole run has to fail, because the device does not answer the probe.
    EXPECT_EQ(RunRules(file, {Text("1.3.6.1.4.1.9.1.0", "no probe")}), "failed");
    // Created as a manual-reset event that is already signalled. It stays signalled for both runs
    // below; an auto-reset event could be cleared by the first wait on it.
    HANDLE stop = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    // The same file and device would give f=trays without the event, so the failure comes from the
    // stop alone.
    EXPECT_EQ(RunRules(file, kPrinter, stop), "failed");
    EXPECT_EQ(RunRules("", kPrinter, stop), "");  // no rule: nothing to stop
    CloseHandle(stop);
}

TEST(AutoConfigTest, CacheBlobsAreCheckedAgainstTheBytesLeft) {
    AutoConfig::Rules rules = AutoConfig::ParseMappings(
        Bytes("ACF_VALUE_EQUALS_MAP;a;1.1\ndefault;x\nend\nACF_VALUE_EQUALS_MAP;*VARb*;1.2\ndefault;3\nend\n"
              "ACF_VALUE_EQUALS_MAP;c;1.3\nend\n"),
        CZString(), false);
    // Marked by hand so that PackRules has a variable to leave out. Of the three rules only a and
    // c may come back.
    rules[1].isVariable = true;
    ByteBuffer blob;
    AutoConfig::PackRules(rules, blob);
    AutoConfig::Rules read;
    ASSERT_TRUE(AutoConfig::UnpackRules(blob, read));
    EXPECT_EQ(Results(read), "a=x c=");  // variables are not written, empty values are
    // The byte counts are given because the blobs contain null bytes. Each is read into a new list
    // that has to stay empty, so a refused blob leaves no half-read rules behind.
    for (const std::string& hostile : {std::string("\xFF\xFF\xFF\x7F", 4), std::string("\x01\0\0\0\x10\0a\0", 8),
                                       std::string("\x01\0\0\0\x02\0a\0", 8), std::string("\x01\0", 2)}) {
        AutoConfig::Rules out;
        EXPECT_FALSE(AutoConfig::UnpackRules(Bytes(hostile), out));
        EXPECT_TRUE(out.empty());
    }
}

// ---- Against snmpd ------------------------------------------------------------------------------------------

const char kFinisherOid[] = "1.3.6.1.4.1.99999.7.1.0";
// The order of the rules matters: *VARHCF* must be found before the rule whose OID contains it.
// With HCF on row 3 that OID ends in 8.2.3, whose 2000 gives BOOLEAN_TRUE; without HCF the
// variable stays UNSPECIFIED and BOOLEAN_FALSE stands. The finisher's OID here has to agree with
// kFinisherOid, under which the simulated device reports its text.
const char kMapping[] =
    "comment; the finisher, from a text the device reports\n"
    "ACF_VALUE_CONTAINS_MAP;zdrv-device-optional-finisher;1.3.6.1.4.1.99999.7.1.0;\n"
    "default;optional-finisher-not-installed\n"
    "model-default;Zelor Velora 4500;optional-finisher-installed\n"
    "Stapler;optional-finisher-css\n"
    "end\n"
    "ACF_SEQUENCE_CONTAINS;*VARHCF*;1.3.6.1.4.1.99999.8.1;\n"
    "default;UNSPECIFIED\n"
    "HCF;ACF_GET_INDEX\n"
    "end\n"
    "ACF_VALUE_EQUALS_MAP;zdrv-device-remove-saved-job;1.3.6.1.4.1.99999.8.2.*VARHCF*;\n"
    "default;BOOLEAN_FALSE\n"
    "2000;BOOLEAN_TRUE\n"
    "end\n"
    "ACF_NO_SUCH_RULE;zdrv-device-optional-hole-punch;1.3.6.1.4.1.99999.7.1.0;\n"
    "default;no-such-value\n"
    "end\n";

// A finisher text and two trays, the second (index 3) a large one when hcf.
kqtest::SimulatedPrinter Device(const std::string& finisher, bool hcf) {
    kqtest::SimulatedPrinter printer;
    // Index 2 is missing, so the row's place and its index differ. Row 3 has the capacity 2000
    // whether or not hcf is set; without the HCF name, though, no rule learns the index and the
    // capacity is never asked for.
    printer.extra = std::string("override .") + kFinisherOid + " octet_str \"" + finisher + "\"\n" +
                    "override .1.3.6.1.4.1.99999.8.1.1 octet_str \"Tray 1\"\n" +
                    "override .1.3.6.1.4.1.99999.8.1.3 octet_str \"" + (hcf ? "HCF 2000" : "Tray 2") + "\"\n" +
                    "override .1.3.6.1.4.1.99999.8.2.1 integer 500\n"
                    "override .1.3.6.1.4.1.99999.8.2.3 integer 2000\n";
    return printer;
}

void PutMappingFile(ProductData& product, const std::string& text) {
    CZString path;
    // A failed assertion leaves only this helper and not the calling test, which goes on without
    // the mapping file.
    ASSERT_TRUE(product.GetPath(ProductData::InfoAuto, path));
    kqtest::PutFile(path.c_str(), text);
}

FeatureIdWithContext Top(const char* keyword) { return FeatureIdWithContext(FeatureId(CZString(kqtest::W(keyword).c_str()))); }

std::string Finisher(kqcoretest::TestFeatureServices& services) {
    return N(services.GetOptionFeature(Top("zdrv-device-optional-finisher")).GetValue().GetValueName());
}

bool RemoveSavedJob(kqcoretest::TestFeatureServices& services) {
    bool value = false;
    services.GetBooleanFeature(Top("zdrv-device-remove-saved-job")).GetValue(value);
    return value;
}

// The merged-settings cache of the user: a key that clearing removes.
CZString MergedKey() { return User::GetUserBasePathFromRegistry(true) + u"Office\\MergedDms\\2ndLevel"; }
void MakeMergedCache() {
    RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), MergedKey(), KEY_ALL_ACCESS, false);
}
// The key's existence is the only sign used: it opens as long as nothing has cleared the cache.
bool MergedCacheKept() {
    return RegistryKey::OpenRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), MergedKey(), KEY_READ) != nullptr;
}

TEST(AutoConfigTest, ADownloadSetsTheOptionsAndAnUnchangedResultKeepsTheMergedSettings) {
    KQ_REQUIRE_NET_NAMESPACE();
    // The four blocks below build on one another. They share the printer, its mark and the stored
    // result of the last download, so their order can't be changed. Each has its own
    // TestFeatureServices, so the option values it checks come from its own UpdateDataModel call.
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpAgent agent, other;
        // The two devices differ in address and answers: the first has a stapler text and an HCF
        // tray, the second has neither. Changing the address is how a later block gets another
        // result.
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "stapler", "127.0.0.1", Device("Stapler unit", true))) << agent.Error();
        ASSERT_TRUE(other.StartPrinter(folder.Path(), "plain", "127.0.0.2", Device("Output tray", false))) << other.Error();
        devsrctest::DeviceMachine machine;
        ProductData& office = machine.Product("Office");
        PutMappingFile(office, kMapping);
        Printer printer(office.GetAssociatedPrinterHandle());
        ByteBuffer hasRun;
        // The precondition of the first block: the printer has no mark yet, so the next Initialize
        // counts as its first run.
        ASSERT_FALSE(printer.GetPrinterDataW(CZString(u"AutoConfigHasRun"), hasRun));

        // The first run: the device's answers, the printer marked.
        {
            MakeMergedCache();
            kqcoretest::TestFeatureServices services;
            AutoConfig source(CZString(u"public"));
            source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &office);  // synchronous
            EXPECT_TRUE(source.IsFirstRun());
            EXPECT_TRUE(source.GetBidiSuccessStatus());
            source.UpdateDataModel(&services, nullptr);
            // On a first run model-default puts in optional-finisher-installed, but the device's
            // text contains Stapler, and a matching answer wins over any default.
            EXPECT_EQ(Finisher(services), "optional-finisher-css");
            EXPECT_TRUE(RemoveSavedJob(services));
            std::vector<CZString> features, values;
            source.GetFeatureValuePairs(features, values);
            ASSERT_EQ(features.size(), 2u);  // the variable and the unknown rule are not among them
            EXPECT_EQ(N(features[1]), "zdrv-device-remove-saved-job");
            EXPECT_EQ(N(values[1]), "BOOLEAN_TRUE");
            ASSERT_TRUE(printer.GetPrinterDataW(CZString(u"AutoConfigHasRun"), hasRun));
            EXPECT_EQ(hasRun.size(), 4u);
            EXPECT_EQ(hasRun[0], 1);
            EXPECT_FALSE(MergedCacheKept()) << "a new blob clears the merged settings";
        }
        // The same answers again: the blob is unchanged, the merged settings stay.
        {
            // The download before this one removed the key, so it is made again; otherwise the
            // check at the end of this block could not tell a kept cache from one that was already
            // gone.
            MakeMergedCache();
            kqcoretest::TestFeatureServices services;
            AutoConfig source(CZString(u"public"));
            source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &office);
            EXPECT_FALSE(source.IsFirstRun());
            source.UpdateDataModel(&services, nullptr);
            EXPECT_EQ(Finisher(services), "optional-finisher-css");
            EXPECT_TRUE(MergedCacheKept());
        }
        // Another device: no stapler, no large tray; model-default does not count any more.
        {
            kqcoretest::TestFeatureServices services;
            AutoConfig source{CZString()};
            source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.2"), &office);
            // The merged-settings key is not made anew here. It is still there from the block
            // before, so its absence below shows that the changed result cleared it.
            source.UpdateDataModel(&services, nullptr);
            EXPECT_EQ(Finisher(services), "optional-finisher-not-installed");
            EXPECT_FALSE(RemoveSavedJob(services));
            EXPECT_FALSE(MergedCacheKept());
        }
        // Cache only: what the last download gave.
        {
            kqcoretest::TestFeatureServices services;
            AutoConfig source(CZString(u"public"));
            source.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.2"), &office);
            source.UpdateDataModel(&services, nullptr);
            // *VARHCF* is not in this list because variables are not written to the blob.
            EXPECT_EQ(Results(source.GetCachedRules()),
                      "zdrv-device-optional-finisher=optional-finisher-not-installed "
                      "zdrv-device-remove-saved-job=BOOLEAN_FALSE");
            EXPECT_EQ(Finisher(services), "optional-finisher-not-installed");
        }
    });
}

TEST(AutoConfigTest, AFirstRunWithoutAnAddressAppliesTheModelDefaults) {
    devsrctest::DeviceMachine machine;
    ProductData& office = machine.Product("Office");
    PutMappingFile(office, kMapping);
    kqcoretest::TestFeatureServices services;
    AutoConfig source{CZString()};
    // With no address there is no device to ask, so this test needs neither an agent nor a network
    // namespace. A first run goes ahead all the same, under a cache key that stands for no port.
    source.Initialize(TB::TERMINATION_MODE_0, CZString(), &office);
    EXPECT_EQ(N(source.GetCacheKey()), "PrinterPorts\\NO_PORT");
    EXPECT_TRUE(source.IsFirstRun());
    EXPECT_FALSE(source.GetBidiSuccessStatus());
    source.UpdateDataModel(&services, nullptr);
    // No answer came, so the default stays as parsed: the model-default line, which counts on a
    // first run and names this printer's model.
    EXPECT_EQ(Finisher(services), "optional-finisher-installed");

    // Afterwards an empty port is not allowed: nothing runs.
    AutoConfig later{CZString()};
    later.Initialize(TB::TERMINATION_MODE_0, CZString(), &office);
    // The source above was the first run, so this one is not, and the empty address now leaves it
    // without a cache key.
    EXPECT_TRUE(later.GetCacheKey().IsEmpty());
    // Without a mapping file nothing is applied.
    kqcoretest::TestFeatureServices defaults;
    AutoConfig none{CZString()};
    // No mapping file was put in place for this product, so there are no rules and the shared
    // feature services are left for the next call to fill.
    none.SetDefaults(&machine.Product("Q36"), &defaults);
    EXPECT_TRUE(none.GetCurrentRules().empty());
    AutoConfig set{CZString()};
    set.SetDefaults(&office, &defaults);
    // The first run is over, so the plain default applies here and not the model-default value
    // that the first source set.
    EXPECT_EQ(Finisher(defaults), "optional-finisher-not-installed");
}

}  // namespace

}  // namespace auto_config_test
