// The seeded OBYC queue's document property sheet opened through its UI
// manager, from the population of its data model until the sheet and its
// first page have painted ("ours"), beside the same population with the
// device interface and the UI manager's sources alone ("peer"); the ratio
// of the mean times is printed after the cases. The queue is made before
// the cases and the last model is dropped before each run, so a counted
// call is the population (and the sheet) alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include "bench/RunWithRatio.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinUser.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "uicomponent/framework/UIManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kWait = 5000;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Shows the document sheet of the queue's UI manager; the time its first
// page has painted, or none.
Clock::time_point OpenUntilPainted(kqguitest::UIRuleQueue& queue, std::string& failure) {
    Clock::time_point painted{};
    PlatformScriptedUser user([&painted] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
        if (sheet == nullptr) return;
        PlatformWaitForIdle(sheet, kWait);
        painted = Clock::now();
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    }, 20000);
    // As a host: the cancelled sheet's changes are undone.
    kqguitest::RunSheetAsHost(queue.Manager(), queue.Queue().Model(), queue.Queue().Strings());
    failure = user.Finish();
    return painted;
}

// The queue both cases populate, made before them.
kqguitest::UIRuleQueue* g_queue = nullptr;

// Before each run of a case: the last model and its UI manager dropped.
void DropQueue(const benchmark::State&) { g_queue->Drop(); }

// From the population until the sheet's thread is idle with nothing left to
// paint (the first page shown); the user then cancels, untimed.
void OpenSheet(benchmark::State& state) {
    kqguitest::UIRuleQueue& queue = *g_queue;
    for (auto _ : state) {
        queue.Drop();
        const Clock::time_point start = Clock::now();
        queue.Queue().Populate();
        std::string failure;
        const Clock::time_point painted = OpenUntilPainted(queue, failure);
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
    kqguitest::UIRuleQueue& queue = *g_queue;
    for (auto _ : state) {
        queue.Drop();
        const Clock::time_point start = Clock::now();
        queue.Queue().Populate();
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(OpenSheet)->Name("DocumentSheet/ours")->Setup(DropQueue)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Populate)->Name("DocumentSheet/peer")->Setup(DropQueue)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return kqbench::RunWithRatio(argc, argv, "DocumentSheet/ours/manual_time", "DocumentSheet/peer/manual_time",
                                 "Document sheet: opening the OBYC queue's document sheet until its first page has "
                                 "painted (its data model populated first) takes %.2f times as long as the "
                                 "population alone\n",
                                 [](const std::string&) {
                                     kqguitest::RegisterPrivateFeatures();
                                     // The thread's dictionaries are built once, outside the measured cases.
                                     // The queue is kept to the process's end.
                                     g_queue = new kqguitest::UIRuleQueue("OBYC");
                                     g_queue->Queue().Populate();
                                     g_queue->Drop();
                                     return true;
                                 });
}
