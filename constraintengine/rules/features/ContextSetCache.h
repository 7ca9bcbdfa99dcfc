#pragma once
// ContextSetCache: the calling thread's named context sets, kept by the data
// model's per-thread storage, which installs its answers when kqcore loads.
// Without them every question raises ExceptionAccessPriorToInitialization.
#include <memory>

class ContextSet;

class ContextSetCache {
public:
    virtual ~ContextSetCache();

    // The installed answers; never null.
    static ContextSetCache& Get();
    // Installed once at library start; null puts back the uninitialised
    // answers. The object must outlive every caller.
    static void Install(ContextSetCache* cache);

    // The set cached under index on this thread, or an empty pointer.
    virtual std::shared_ptr<const ContextSet> GetConstantContextSet(int index) = 0;
    // Keeps an entry already cached under that index.
    virtual void SetConstantContextSet(int index, std::shared_ptr<const ContextSet> set) = 0;
};
