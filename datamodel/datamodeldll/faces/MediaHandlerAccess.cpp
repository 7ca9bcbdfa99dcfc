/*
 * Keeps one process-wide pointer that Install sets, Get hands out and the deleter goes through.
 */
#include "datamodel/datamodeldll/faces/MediaHandlerAccess.h"

#include <atomic>
#include "utilities/ground/ThrowSupport.h"

namespace {

std::atomic<MediaHandlerAccess*> g_installedMediaHandlerAccess{nullptr};

}  // namespace

MediaHandlerAccess::~MediaHandlerAccess() = default;

MediaHandlerAccess& MediaHandlerAccess::Get() {
    // Acquire pairs with the release store in Install, so a caller sees the object fully built.
    MediaHandlerAccess* installed = g_installedMediaHandlerAccess.load(std::memory_order_acquire);
    if (installed == nullptr) ZLR_THROW_EMPTY(ExceptionAccessPriorToInitialization);
    return *installed;
}

void MediaHandlerAccess::Install(MediaHandlerAccess* access) {
    g_installedMediaHandlerAccess.store(access, std::memory_order_release);
}

// A null handler returns early, even with nothing installed.
void MediaHandlerDeleter::operator()(MediaHandler* handler) const {
    if (handler != nullptr) MediaHandlerAccess::Get().Delete(handler);
}
