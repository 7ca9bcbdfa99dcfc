#include "utilities/ground/GroundOutputs.h"

#include <atomic>

namespace {

std::atomic<GroundOutputs::ExceptionDisplay> g_groundExceptionDisplay{nullptr};
std::atomic<GroundOutputs::ContextStackDump> g_groundContextStackDump{nullptr};

}  // namespace

void GroundOutputs::InstallExceptionDisplay(ExceptionDisplay display) {
    g_groundExceptionDisplay.store(display, std::memory_order_release);
}

void GroundOutputs::InstallContextStackDump(ContextStackDump dump) {
    g_groundContextStackDump.store(dump, std::memory_order_release);
}

GroundOutputs::ExceptionDisplay GroundOutputs::GetExceptionDisplay() {
    return g_groundExceptionDisplay.load(std::memory_order_acquire);
}

GroundOutputs::ContextStackDump GroundOutputs::GetContextStackDump() {
    return g_groundContextStackDump.load(std::memory_order_acquire);
}
