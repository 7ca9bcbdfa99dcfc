// Support questions of the capabilities manager at context depths 0 to 4,
// answered with the support cache ("ours") and by walking the contexts
// without it ("peer"), and the fallback walk over 1 to 5 components.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/settings/ContextFallbackWalker.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TransactionManager.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/ground/FeatureIds.h"

namespace {

using namespace DataModelIds;

FeatureId Feature(int number) {
    return FeatureId(static_cast<tagFeatureEnum>(number));
}

// Nested collections of the real dictionary: page-overrides, insert-sheet,
// cover-front, media-col; copies is asked inside them.
const int kNesting[] = {199, 200, 197, 210};

class Services : public DataModelFeatureServices {
public:
    Services() : m_capabilities(*this, DM_MODE_DOCUMENT, false, m_changes) {}
    CapabilitiesManager& GetCapabilitiesRef() override { return m_capabilities; }
    FeatureChangeObserverManager& GetFeatureChangeObserverManagerRef() override { return m_changes; }
    EventObserverManager& GetEventObserverManagerRef() override { return m_events; }
    const FeaturePolicies& GetFeaturePoliciesRef() const override { return m_capabilities; }
    TransactionManager& GetTransactionManagerRef() override {
        if (!m_transactions) m_transactions.reset(new TransactionManager(*this, 1));
        return *m_transactions;
    }
    Settings& GetCurrentSettingsRef() override {
        if (!m_current)
            m_current.reset(new Settings(SettingsContext(SettingsInstanceId(SETTINGS_CURRENT), &m_changes, &m_events,
                                                         nullptr, nullptr, nullptr, false, IOECONTEXT_EXCLUSIVE, true,
                                                         false, 0)));
        return *m_current;
    }
    DefaultSettings& GetDefaultSettingsRef() override {
        if (!m_defaults) m_defaults.reset(new DefaultSettings(*this, m_changes, m_events));
        return *m_defaults;
    }
    const DefaultSettings& GetDefaultSettingsRef() const override {
        return const_cast<Services&>(*this).GetDefaultSettingsRef();
    }
    std::unique_ptr<AttributeFilter> CreateAttributeFilter(FeaturesParticipatingInFormatEnum,
                                                           IncludeOrExcludeContextsEnum contexts,
                                                           IncludeOrExcludeFeaturesEnum) const override {
        return std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(&GetFeaturePoliciesRef(), contexts));
    }
    ~Services() override {
        m_defaults.reset();
        m_current.reset();
    }

private:
    FeatureChangeObserverManager m_changes{CZString(u"bench changes")};
    EventObserverManager m_events{CZString(u"bench events")};
    std::unique_ptr<TransactionManager> m_transactions;
    CapabilitiesManager m_capabilities;
    std::unique_ptr<Settings> m_current;
    std::unique_ptr<DefaultSettings> m_defaults;
};

// Each collection is supported at the job level and lists the next one
// and copies there; deeper contexts inherit those lists.
struct Workload {
    Services services;
    Workload() {
        CapabilitiesManager& caps = services.GetCapabilitiesRef();
        std::vector<FeatureId> top{Feature(FeatureIds::kCopies)};
        for (int number : kNesting) top.push_back(Feature(number));
        caps.AddSupportedFeatures(FeatureIdWithContext(), top, true);
        for (size_t i = 0; i < 4; ++i) {
            std::vector<FeatureId> members{Feature(FeatureIds::kCopies)};
            if (i + 1 < 4) members.push_back(Feature(kNesting[i + 1]));
            caps.AddSupportedFeatures(FeatureIdWithContext(Feature(kNesting[i])), members, true);
        }
    }
    static FeatureIdWithContext AtDepth(int depth) {
        FeatureIdWithContext path;
        for (int i = 0; i < depth; ++i) path.PushFeature(Feature(kNesting[i]));
        return path.PushFeature(Feature(FeatureIds::kCopies));
    }
};

Workload& TheWorkload() {
    static Workload workload;
    return workload;
}

void Supported(benchmark::State& state, int depth, bool cache) {
    Workload& work = TheWorkload();
    CapabilitiesManager& caps = work.services.GetCapabilitiesRef();
    const FeatureIdWithContext asked = Workload::AtDepth(depth);
    if (!caps.IsFeatureSupported(asked, false, true)) state.SkipWithError("not supported");
    for (auto _ : state) benchmark::DoNotOptimize(caps.IsFeatureSupported(asked, cache, true));
}

// The whole candidate sequence of a capability look-up.
void FallbackWalk(benchmark::State& state, int components) {
    TheWorkload();
    FeatureIdWithContext context;
    const int names[] = {199, 200, 197, 210, 704};
    for (int i = 0; i < components; ++i) context.PushFeature(Feature(names[i]));
    const CapabilityIdWithContext capability(context, CapabilityId(FeatureIds::kCopies, CAPTYPE_INT_RANGE));
    size_t candidates = 0;
    for (auto _ : state) {
        ContextFallbackWalker walker(context, true);
        while (walker.HasMoreContexts()) {
            benchmark::DoNotOptimize(walker.GetNextCapabilityIdWithContext(capability.GetCapabilityId()));
            ++candidates;
        }
    }
    state.counters["candidates"] =
        benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
    // The depth or component count sits before the side, so that every one
    // is a case of its own in the ratio table.
    for (int depth = 0; depth <= 4; ++depth) {
        const std::string name = "IsFeatureSupported/depth:" + std::to_string(depth);
        benchmark::RegisterBenchmark((name + "/ours").c_str(), Supported, depth, true);
        benchmark::RegisterBenchmark((name + "/peer").c_str(), Supported, depth, false);
    }
    for (int components = 1; components <= 5; ++components)
        benchmark::RegisterBenchmark(("FallbackWalk/components:" + std::to_string(components) + "/ours").c_str(),
                                     FallbackWalk, components);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
