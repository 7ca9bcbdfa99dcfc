// One user option change, delivered and resolved: the second-generation
// engine on a populated data model ("ours") against libcups' conflict
// resolution over the same options and rules written as a PPD file
// ("peer"), in the size of an office printer's rule set: 50 option features
// of four values, 228 rows from a seeded generator. Two chains (f000 = v1 ->
// f001 = v1 -> ... and the same for v0) force ten corrections whichever way
// f000 flips; every other row is triggered by a value (v3) of a feature the
// chains change, so a change touches the inputs of every row and each is
// checked, though only the chains correct. The peer reads each row as
// constraint pairs with a resolver. Before timing, one change must end in the
// same values on both sides. RuleSetPopulate makes that rule set: a data
// model populated from it against ppdOpenFile of the PPD file;
// RuleSetPopulate25Features and RuleSetPopulate250Features make the 228 rows
// of the same generator over 25 and 250 features, judged on time. Before
// timing, each size's model must hold the peer's features, values and
// defaults, and the peer the rows' constraint pairs.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // the PPD interface of libcups
#include <benchmark/benchmark.h>
#include <cups/cups.h>
#include <cups/ppd.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "bench/PairedRows.h"
#include "bench/RunWithRatio.h"
#include "bench/SeededQueue.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/engines/IConstraintEngine.h"
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RowsDataModel.h"

namespace {

constexpr int kFeatures = 50;
constexpr int kValues = 4;
constexpr int kChain = 10;       // corrections per change
constexpr int kOtherRows = 208;  // rows checked on every change, never true
constexpr unsigned kSeed = 20261217;

std::string FeatureName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "bench-f%03d", i);
    return name;
}
std::string PpdName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "BenchF%03d", i);
    return name;
}
std::string ValueName(int v) { return "v" + std::to_string(v); }

struct Row {
    int trigger, triggerValue, target, targetValue;
};

// The chains, then rows whose trigger is v3 (never set) of a chain feature,
// with a target outside the chains.
std::vector<Row> MakeRows(int features = kFeatures) {
    std::vector<Row> rows;
    for (int value : {1, 0})
        for (int i = 0; i < kChain; ++i) rows.push_back({i, value, i + 1, value});
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> chain(0, kChain);
    std::uniform_int_distribution<int> outside(kChain + 1, features - 1);
    std::uniform_int_distribution<int> targetValue(0, kValues - 1);
    while (static_cast<int>(rows.size()) < 2 * kChain + kOtherRows) {
        const int trigger = chain(random);
        const int target = outside(random);
        rows.push_back({trigger, kValues - 1, target, targetValue(random)});
    }
    return rows;
}

// The header and the features of the PPD file, every feature at v0.
std::string PpdFeatures(int features) {
    std::ostringstream ppd;
    ppd << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"BENCH.PPD\"\n*Manufacturer: \"Bench\"\n"
           "*Product: \"(Bench)\"\n*ModelName: \"Bench\"\n*ShortNickName: \"Bench\"\n*NickName: \"Bench\"\n"
           "*PSVersion: \"(3010.000) 0\"\n";
    for (int i = 0; i < features; ++i) {
        ppd << "*OpenUI *" << PpdName(i) << "/" << PpdName(i) << ": PickOne\n*Default" << PpdName(i) << ": v0\n";
        for (int v = 0; v < kValues; ++v) ppd << "*" << PpdName(i) << " " << ValueName(v) << "/" << ValueName(v) << ": \"\"\n";
        ppd << "*CloseUI: *" << PpdName(i) << "\n";
    }
    return ppd.str();
}

// The plain form: each row as the constraint pairs that forbid the target's
// other values together with the trigger's value.
std::string PlainPpdText(const std::vector<Row>& rows, int features = kFeatures) {
    std::ostringstream ppd;
    ppd << PpdFeatures(features);
    for (const Row& r : rows)
        for (int v = 0; v < kValues; ++v)
            if (v != r.targetValue)
                ppd << "*UIConstraints: *" << PpdName(r.trigger) << " " << ValueName(r.triggerValue) << " *"
                    << PpdName(r.target) << " " << ValueName(v) << "\n";
    return ppd.str();
}

// The same pairs as named constraints with a resolver each. libcups
// resolves a conflict only with a choice that conflicts with nothing else,
// so it refuses a chain unless the row's resolver names the target's value
// and every value that one forces in turn.
std::string ResolverPpdText(const std::vector<Row>& rows, int features = kFeatures) {
    std::ostringstream ppd;
    ppd << PpdFeatures(features);
    for (size_t n = 0; n < rows.size(); ++n) {
        const Row& r = rows[n];
        for (int v = 0; v < kValues; ++v)
            if (v != r.targetValue)
                ppd << "*cupsUIConstraints R" << n << ": \"*" << PpdName(r.trigger) << " " << ValueName(r.triggerValue)
                    << " *" << PpdName(r.target) << " " << ValueName(v) << "\"\n";
        ppd << "*cupsUIResolver R" << n << ": \"";
        // Each feature once, at most a chain's length (a PPD line holds 255
        // characters); only the chains ever use their resolvers.
        std::vector<std::pair<int, int>> forced = {{r.target, r.targetValue}};
        std::vector<bool> named(features, false);
        named[r.target] = true;
        for (size_t k = 0; k < forced.size(); ++k)
            for (const Row& next : rows)
                if (next.trigger == forced[k].first && next.triggerValue == forced[k].second &&
                    !named[next.target] && forced.size() < kChain) {
                    named[next.target] = true;
                    forced.push_back({next.target, next.targetValue});
                }
        for (size_t k = 0; k < forced.size(); ++k)
            ppd << (k ? " *" : "*") << PpdName(forced[k].first) << " " << ValueName(forced[k].second);
        ppd << "\"\n";
    }
    return ppd.str();
}

// The data source of our side: the features with their values at v0 and
// the rows, each handed over as a queue's generated rule tables hand theirs
// (its conditions made from the numbers through the public constructors,
// then the definition); features earlier in the list rank above later ones.
class BenchSource : public DataSource {
public:
    BenchSource(std::vector<Row> rows, int features) : m_rows(std::move(rows)), m_count(features) {}
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        using namespace DataModelIds;
        ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
        std::vector<FeatureId> features;
        std::vector<std::vector<ValueId>> valuesOf;
        m_features.clear();
        m_firstValues.clear();
        for (int i = 0; i < m_count; ++i) {
            const FeatureId feature = capabilities.GetOrCreateFeature(
                CZString(FeatureName(i).c_str()), FEATURE_ANY, AttributeValue::AVTE_OPTION, DDSE_DRIVER_DEFAULTS_IGNORES,
                CpssSyntax(CpssSyntax::ECPSS_KEYWORD), RE_NEVER_REQUIRED, ME_MAY_BE_IMMUTABLE, CDE_NOT_CODE_DRIVEN,
                SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS,
                LSSE_LOAD_SETTINGS_IGNORES, SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES,
                SLPE_NOT_IN_STOCK_LIST, VCE_NOT_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME,
                FeatureIdList(), DM_MODE_DOCUMENT, nullptr);
            std::vector<ValueId> values;
            for (int v = 0; v < kValues; ++v)
                values.push_back(capabilities.GetOrCreateValue(feature, CZString(ValueName(v).c_str()), VALUE_ANY, nullptr));
            features.push_back(feature);
            valuesOf.push_back(values);
            m_features.push_back(feature);
            m_firstValues.push_back(values[0]);
            capabilities.SetSupportedValues(FeatureIdWithContext(feature), values, false);
        }
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), features, true);
        IConstraintsIntegratorMkII& rows = integrators.GetConstraintsIntegrator();
        ConstraintEngineMkII& engine = kqcoretest::SecondGeneration(rows);
        for (const FeatureId& feature : features) engine.AssignFeatureOrderNumber(FeatureIdWithContext(feature));
        for (const Row& row : m_rows) {
            const Condition trigger(ConstrainableFeature{features[row.trigger]}, EQUAL_TO,
                                    valuesOf[row.trigger][row.triggerValue], ConditionOptions());
            const Condition target(ConstrainableFeature{features[row.target]}, EQUAL_TO,
                                   valuesOf[row.target][row.targetValue], ConditionOptions());
            ConstraintMkIIDefinitionSharedPtr definition(
                new ConstraintMkIIDefinition(trigger, target, ConstraintMkIIOptions()));
            rows.AddConstraintDefinition(definition);
        }
    }
    void UpdateCurrentSettings(FeatureServices& services) override {
        for (size_t i = 0; i < m_features.size(); ++i)
            services.GetOptionFeature(FeatureIdWithContext(m_features[i])).SetValue(m_firstValues[i]);
    }

private:
    std::vector<Row> m_rows;
    int m_count;
    std::vector<FeatureId> m_features;
    std::vector<ValueId> m_firstValues;
};

CZString g_dataFiles;

struct Ours {
    explicit Ours(int features = kFeatures) : strings(facts), source(MakeRows(features), features) {
        manager = Populated();
    }
    // As a seeded queue's model is made: the driver's data files and the
    // model's internal sources beside the rules' source.
    std::unique_ptr<DataModelManager> Populated() {
        std::unique_ptr<DataModelManager> made(
            new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, g_dataFiles, strings, nullptr, false, false));
        std::vector<DataSource*> sources = {&source};
        made->PopulateFromSourceData(sources, true);
        return made;
    }
    FeatureIdWithContext Feature(int i) const { return FeatureIdWithContext(FeatureId(CZString(FeatureName(i).c_str()))); }
    void Set(int i, int v) {
        manager->GetOptionFeature(Feature(i)).SetValue(ValueId(FeatureId(CZString(FeatureName(i).c_str())),
                                                               CZString(ValueName(v).c_str())));
    }
    std::string Get(int i) {
        const ValueId value = manager->GetOptionFeature(Feature(i)).GetValue();
        std::vector<char> text = value.GetAsCpssString().GetAsMultiByte();
        return std::string(text.data());
    }

    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings;
    BenchSource source;
    std::unique_ptr<DataModelManager> manager;
};

struct Peer {
    explicit Peer(int features = kFeatures) {
        folder = std::filesystem::temp_directory_path() /
                 ("kq-constraints-bench-" + std::to_string(::getpid()) + "-" + std::to_string(features));
        std::filesystem::create_directories(folder);
        path = (folder / "bench.ppd").string();
        std::ofstream(path) << PlainPpdText(MakeRows(features), features);
        const std::string resolvers = (folder / "resolvers.ppd").string();
        std::ofstream(resolvers) << ResolverPpdText(MakeRows(features), features);
        ppd = ppdOpenFile(resolvers.c_str());
        if (!ppd) {
            std::fprintf(stderr, "libcups cannot open %s: %s\n", path.c_str(),
                         ppdErrorString(ppdLastError(nullptr)));
            std::exit(1);
        }
        ppdMarkDefaults(ppd);
    }
    ~Peer() {
        if (ppd) ppdClose(ppd);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // The change marked and resolved, then the answer marked.
    bool Set(int i, int v) {
        int count = 0;
        cups_option_t* options = nullptr;
        const std::string name = PpdName(i);
        const std::string value = ValueName(v);
        ppdMarkOption(ppd, name.c_str(), value.c_str());
        const int resolved = cupsResolveConflicts(ppd, name.c_str(), value.c_str(), &count, &options);
        if (resolved) cupsMarkOptions(ppd, count, options);
        cupsFreeOptions(count, options);
        return resolved != 0;
    }
    std::string Get(int i) {
        ppd_choice_t* choice = ppdFindMarkedChoice(ppd, PpdName(i).c_str());
        return choice ? choice->choice : "";
    }

    std::filesystem::path folder;
    std::string path;    // the plain form, for the population
    ppd_file_t* ppd = nullptr;  // the form with resolvers, for the changes
};

Ours* g_ours = nullptr;
Peer* g_peer = nullptr;
// The model made at 25 and at 250 features, and the peer's files of each.
struct Size {
    Ours* ours;
    Peer* peer;
};
Size g_sizes[2] = {};

// Each change flips f000, also from one call of a case to the next.
int g_oursNext = 1;
int g_peerNext = 1;

void UserOptionChange_ours(benchmark::State& state) {
    int& next = g_oursNext;
    for (auto _ : state) {
        next = 1 - next;
        g_ours->Set(0, next);
    }
}

void UserOptionChange_peer(benchmark::State& state) {
    int& next = g_peerNext;
    for (auto _ : state) {
        next = 1 - next;
        benchmark::DoNotOptimize(g_peer->Set(0, next));
    }
}

void RuleSetPopulate_ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_ours->Populated().get());
}

void PopulatePeer(benchmark::State& state, const Peer& peer) {
    for (auto _ : state) {
        ppd_file_t* ppd = ppdOpenFile(peer.path.c_str());
        if (ppd == nullptr) std::abort();
        ppdMarkDefaults(ppd);
        ppdClose(ppd);
    }
}

void RuleSetPopulate_peer(benchmark::State& state) { PopulatePeer(state, *g_peer); }

void RuleSetPopulate25Features_ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_sizes[0].ours->Populated().get());
}
void RuleSetPopulate25Features_peer(benchmark::State& state) { PopulatePeer(state, *g_sizes[0].peer); }
void RuleSetPopulate250Features_ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_sizes[1].ours->Populated().get());
}
void RuleSetPopulate250Features_peer(benchmark::State& state) { PopulatePeer(state, *g_sizes[1].peer); }

// Both sides of a size: the plain form holds every row's pairs, every
// feature starts at the same default, and one change ends in the same
// values, the chain reached.
bool SameWork(Ours& ours, Peer& peer, int features) {
    ppd_file_t* plain = ppdOpenFile(peer.path.c_str());
    if (plain == nullptr) {
        std::fprintf(stderr, "libcups cannot open %s\n", peer.path.c_str());
        return false;
    }
    const int pairs = plain->num_consts;
    ppdClose(plain);
    if (pairs != (2 * kChain + kOtherRows) * (kValues - 1)) {
        std::fprintf(stderr, "libcups read %d constraint pairs at %d features\n", pairs, features);
        return false;
    }
    for (int i = 0; i < features; ++i) {
        if (ours.Get(i) != ValueName(0) || peer.Get(i) != ValueName(0)) {
            std::fprintf(stderr, "%s starts at %s here and %s in libcups\n", FeatureName(i).c_str(), ours.Get(i).c_str(),
                         peer.Get(i).c_str());
            return false;
        }
    }
    ours.Set(0, 1);
    if (!peer.Set(0, 1)) {
        std::fprintf(stderr, "libcups could not resolve the first change at %d features\n", features);
        return false;
    }
    for (int i = 0; i < features; ++i) {
        if (ours.Get(i) != peer.Get(i)) {
            std::fprintf(stderr, "the sides differ after one change at %d features: %s is %s here and %s in libcups\n",
                         features, FeatureName(i).c_str(), ours.Get(i).c_str(), peer.Get(i).c_str());
            return false;
        }
    }
    if (ours.Get(kChain) != "v1") {
        std::fprintf(stderr, "the chain did not reach %s at %d features\n", FeatureName(kChain).c_str(), features);
        return false;
    }
    return true;
}

// The two sides made, and one change ending in the same values on both.
bool Prepare() {
    if (!kqbench::SeedOfficeQueueAndWarm(g_dataFiles, [](ProductStringLoader&) {})) return false;
    static Ours ours;
    static Peer peer;
    if (!SameWork(ours, peer, kFeatures)) return false;
    static Ours ours25(25), ours250(250);
    static Peer peer25(25), peer250(250);
    if (!SameWork(ours25, peer25, 25) || !SameWork(ours250, peer250, 250)) return false;
    g_ours = &ours;
    g_peer = &peer;
    g_sizes[0] = {&ours25, &peer25};
    g_sizes[1] = {&ours250, &peer250};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    kqbench::RegisterPairedRows({{"UserOptionChange", UserOptionChange_ours, UserOptionChange_peer},
                                 {"RuleSetPopulate", RuleSetPopulate_ours, RuleSetPopulate_peer, benchmark::kMillisecond},
                                 {"RuleSetPopulate25Features", RuleSetPopulate25Features_ours,
                                  RuleSetPopulate25Features_peer, benchmark::kMillisecond},
                                 {"RuleSetPopulate250Features", RuleSetPopulate250Features_ours,
                                  RuleSetPopulate250Features_peer, benchmark::kMillisecond}});
    return kqbench::RunInMachineRoot(argc, argv, [](const std::string&) { return Prepare(); });
}
