#include "utilities/utilitiesdll/texts/CabinetExtraction.h"

#include <atomic>

namespace {

std::atomic<CabinetExtractor> g_cabinetExtractor{nullptr};

}  // namespace

void InstallCabinetExtractor(CabinetExtractor extractor) {
    g_cabinetExtractor.store(extractor, std::memory_order_release);
}

bool ExtractCabinet(const CZString& cabinet, const CZString& target) {
    const CabinetExtractor extractor = g_cabinetExtractor.load(std::memory_order_acquire);
    if (extractor == nullptr) return false;
    extractor(cabinet, target);
    return true;
}
