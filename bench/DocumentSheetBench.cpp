// The seeded OBYC queue's document property sheet opened through its UI
// manager, from the population of its data model until the sheet and its
// first page have painted ("ours"), beside the same population with the
// device interface and the UI manager's sources alone ("peer"); the ratio
// of the mean times is printed after the cases.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include "bench/RunWithRatio.h"
#include "platform/PlatformTesting.h"
#include "platform/WinUser.h"
#include "tests/kqcore/DeviceRuleQueue.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "uicomponent/UIManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kWait = 5000;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The OBYC queue with its family and the UI manager's sources: each
// Repopulate drops the UI manager and the model and populates anew with a
// new UI manager, which may show the sheet once.
class SheetQueue {
public:
    SheetQueue()
        : m_ui(kqrules::ReadUIEndToEndCase("OBYC")),
          m_queue("OBYC", [this](SourceDataIntegratorInterfaces& integrators) { SetFamily(integrators); },
                  std::string(), [this](ProductData* product) { return UISources(product); }) {}
    ~SheetQueue() { m_manager.reset(); }

    void Drop() {
        m_manager.reset();  // before the model it left its sources with
        m_queue.Drop();
    }
    void Populate() { m_queue.Populate(); }
    // Shows the sheet; the time its first page has painted, or none.
    Clock::time_point OpenUntilPainted(std::string& failure) {
        Clock::time_point painted{};
        PlatformScriptedUser user([&painted] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
            if (sheet == nullptr) return;
            PlatformWaitForIdle(sheet, kWait);
            painted = Clock::now();
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        }, 20000);
        m_manager->runAsPropertySheet(m_queue.Model(), m_queue.Strings(), nullptr);
        failure = user.Finish();
        return painted;
    }

private:
    void SetFamily(SourceDataIntegratorInterfaces& integrators) {
        const FeatureId family(CZString(u"zdrv-printer-controller-family"));
        const ValueId value(static_cast<DataModelIds::tagValueEnum>(m_ui.defaultFamily));
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        caps.AddSupportedFeatures(FeatureIdWithContext(), {family}, true);
        caps.SetSupportedValues(FeatureIdWithContext(family), {value}, true);
        integrators.GetDefaultSettings().GetOptionFeature(family).SetValue(value);
    }
    std::vector<DataSource*> UISources(ProductData* product) {
        m_manager.reset(new UIManager(*product, &m_host, UI_MODE_DOCUMENT, 0, 1));
        std::vector<DataSource*> sources;
        m_manager->addDataSources(sources);
        return sources;
    }

    kqrules::EndToEndCase m_ui;
    int m_host = 0;
    std::unique_ptr<UIManager> m_manager;
    kqrules::DeviceRuleQueue m_queue;
};

// From the population until the sheet's thread is idle with nothing left to
// paint (the first page shown); the user then cancels, untimed.
void OpenSheet(benchmark::State& state) {
    SheetQueue queue;
    for (auto _ : state) {
        queue.Drop();
        const Clock::time_point start = Clock::now();
        queue.Populate();
        std::string failure;
        const Clock::time_point painted = queue.OpenUntilPainted(failure);
        if (!failure.empty() || painted == Clock::time_point{}) {
            state.SkipWithError(failure.empty() ? "the sheet did not open" : failure.c_str());
            break;
        }
        state.SetIterationTime(Seconds(start, painted));
    }
    state.SetItemsProcessed(state.iterations());
}

// The same population alone.
void Populate(benchmark::State& state) {
    SheetQueue queue;
    for (auto _ : state) {
        queue.Drop();
        const Clock::time_point start = Clock::now();
        queue.Populate();
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(OpenSheet)->Name("DocumentSheet/ours")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Populate)->Name("DocumentSheet/peer")->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return kqbench::RunWithRatio(argc, argv, "DocumentSheet/ours/manual_time", "DocumentSheet/peer/manual_time",
                                 "Document sheet: opening the OBYC queue's document sheet until its first page has "
                                 "painted (its data model populated first) takes %.2f times as long as the "
                                 "population alone\n",
                                 [](const std::string&) {
                                     kqguitest::RegisterPrivateFeatures();
                                     // The thread's dictionaries are built once, outside the measured cases.
                                     SheetQueue warm;
                                     return true;
                                 });
}
