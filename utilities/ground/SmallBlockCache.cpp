#include "utilities/ground/SmallBlockCache.h"

#include <pthread.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KQ_BLOCK_CACHE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KQ_BLOCK_CACHE_ASAN)
#define KQ_BLOCK_CACHE_ASAN 1
#endif
#ifdef KQ_BLOCK_CACHE_ASAN
#include <sanitizer/asan_interface.h>
#define KQ_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define KQ_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define KQ_POISON(block, size) ((void)(block), (void)(size))
#define KQ_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace {

constexpr std::size_t kGranule = SmallBlockCache::kGranule;
constexpr std::size_t kClasses = SmallBlockCache::kLargestCached / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destroyed, so that it needs no guard: reached on every
// allocation in the static block of the thread's storage, without a call to
// find the library's. gone is set once the thread's cache is emptied
// (objects freed by later destructors go to the heap).
struct ThreadBlocks {
    FreeBlock* heads[kClasses];
    std::size_t counts[kClasses];
    bool reaperSet;
    bool gone;
    // reaperSet and not gone: freed blocks are kept.
    bool keeping;
};
thread_local ThreadBlocks tlsBlocks __attribute__((tls_model("initial-exec"))) = {};

// Returns a thread's kept blocks when it ends. A thread-specific key, not a
// thread_local object: the per-thread storages free their objects from the
// keys' destructors, after the thread_local objects are gone, and a key set
// then is still served in a later round. The main thread's blocks stay
// reachable from its storage at exit.
void Reap(void*) {
    ThreadBlocks& blocks = tlsBlocks;
    blocks.gone = true;
    blocks.keeping = false;
    for (std::size_t c = 0; c < kClasses; ++c) {
        const std::size_t size = (c + 1) * kGranule;
        while (FreeBlock* block = blocks.heads[c]) {
            KQ_UNPOISON(block, size);
            blocks.heads[c] = block->next;
            ::operator delete(static_cast<void*>(block));
        }
        blocks.counts[c] = 0;
    }
}

struct ReaperKey {
    ReaperKey() : made(pthread_key_create(&key, &Reap) == 0) {}
    pthread_key_t key;
    bool made;
};

// False when no key could be had: the thread keeps no blocks.
bool SetReaper(ThreadBlocks& blocks) {
    static const ReaperKey reaper;
    if (!reaper.made || pthread_setspecific(reaper.key, &blocks) != 0) return false;
    blocks.reaperSet = true;
    blocks.keeping = !blocks.gone;
    return true;
}

// Size 0 and sizes above kLargestCached give kClasses or more (0 wraps).
constexpr std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

// The blocks a class keeps at most.
struct KeptLimits {
    constexpr KeptLimits() : most() {
        for (std::size_t c = 0; c < kClasses; ++c) most[c] = SmallBlockCache::kMostKeptBytesPerClass / ((c + 1) * kGranule);
    }
    std::size_t most[kClasses];
};
constexpr KeptLimits kKept;

// The heap's side, out of the common path so that it stays a leaf.
__attribute__((noinline)) void* AllocateFromHeap(std::size_t size) {
    const std::size_t c = ClassOf(size);
    // The whole class size, so that any size of the class may reuse it.
    if (c < kClasses && !tlsBlocks.gone) return ::operator new((c + 1) * kGranule);
    return ::operator new(size);
}

__attribute__((noinline)) void ReleaseSlowly(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    ThreadBlocks& blocks = tlsBlocks;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || blocks.gone || blocks.counts[c] >= kKept.most[c]) {
        ::operator delete(block);
        return;
    }
    if (!blocks.reaperSet && !SetReaper(blocks)) {
        ::operator delete(block);
        return;
    }
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = blocks.heads[c];
    blocks.heads[c] = freed;
    ++blocks.counts[c];
    KQ_POISON(static_cast<char*>(block) + sizeof(FreeBlock), (c + 1) * kGranule - sizeof(FreeBlock));
}

}  // namespace

void* SmallBlockCache::Allocate(std::size_t size) {
    ThreadBlocks& blocks = tlsBlocks;
    const std::size_t c = ClassOf(size);
    // A gone thread's classes are empty.
    if (c < kClasses) {
        if (FreeBlock* block = blocks.heads[c]) {
            KQ_UNPOISON(block, (c + 1) * kGranule);
            blocks.heads[c] = block->next;
            --blocks.counts[c];
            return block;
        }
    }
    return AllocateFromHeap(size);
}

void SmallBlockCache::Release(void* block, std::size_t size) noexcept {
    ThreadBlocks& blocks = tlsBlocks;
    const std::size_t c = ClassOf(size);
    if (block == nullptr || c >= kClasses || !blocks.keeping || blocks.counts[c] >= kKept.most[c])
        return ReleaseSlowly(block, size);
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = blocks.heads[c];
    blocks.heads[c] = freed;
    ++blocks.counts[c];
    // The link stays readable: the leak checker ignores pointers held in
    // poisoned memory, and would report every kept block behind the first.
    KQ_POISON(static_cast<char*>(block) + sizeof(FreeBlock), (c + 1) * kGranule - sizeof(FreeBlock));
}
