/*
 * Keeps one global pointer, not owned, to the installed implementation. Install's release store
 * pairs with Get's acquire load, so a thread that sees the pointer also sees what was written to
 * the object before.
 */
#include "datamodel/datamodeldll/settings/SettingsTranslation.h"

#include <atomic>
#include "utilities/ground/ThrowSupport.h"

namespace {

std::atomic<SettingsTranslation*> g_installed{nullptr};

}  // namespace

SettingsTranslation::~SettingsTranslation() = default;

SettingsTranslation& SettingsTranslation::Get() {
    SettingsTranslation* installed = g_installed.load(std::memory_order_acquire);
    if (installed == nullptr) ZLR_THROW_EMPTY(ExceptionAccessPriorToInitialization);
    return *installed;
}

void SettingsTranslation::Install(SettingsTranslation* translation) {
    g_installed.store(translation, std::memory_order_release);
}
