/*
 * Keeps one process-wide pointer to the installed cache and hands out a fallback object, whose two
 * calls throw, while that pointer is null.
 */
#include "constraintengine/rules/features/ContextSetCache.h"

#include <atomic>
#include "utilities/ground/ThrowSupport.h"

namespace {

// What the engine sees before the data model installs its answers.
class UninitialisedContextSetCache : public ContextSetCache {
public:
    std::shared_ptr<const ContextSet> GetConstantContextSet(int) override {
        ZLR_THROW_EMPTY(ExceptionAccessPriorToInitialization);
    }
    void SetConstantContextSet(int, std::shared_ptr<const ContextSet>) override {
        ZLR_THROW_EMPTY(ExceptionAccessPriorToInitialization);
    }
};

// Never destroyed: threads may still ask while the process ends.
UninitialisedContextSetCache& UninitialisedCache() {
    // Built by the first caller that needs it; threads arriving at the same time wait until it is
    // complete.
    static UninitialisedContextSetCache* uninitialised = new UninitialisedContextSetCache;
    return *uninitialised;
}

std::atomic<ContextSetCache*> g_installedContextSetCache{nullptr};

}  // namespace

ContextSetCache::~ContextSetCache() = default;

ContextSetCache& ContextSetCache::Get() {
    // The acquire load pairs with the release store in Install, so a thread that sees the new
    // pointer also sees the object behind it fully set up.
    ContextSetCache* installed = g_installedContextSetCache.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : UninitialisedCache();
}

void ContextSetCache::Install(ContextSetCache* cache) {
    g_installedContextSetCache.store(cache, std::memory_order_release);
}
