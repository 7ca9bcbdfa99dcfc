#include "utilities/ground/SmallBlockCache.h"

#include <pthread.h>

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
constexpr std::size_t kClasses = SmallBlockCache::kClasses;
using FreeBlock = SmallBlockCache::FreeBlock;
using ThreadBlocks = SmallBlockCache::ThreadBlocks;
using small_block_cache_detail::kKept;

// Returns a thread's kept blocks when it ends. A thread-specific key, not a
// thread_local object: the per-thread storages free their objects from the
// keys' destructors, after the thread_local objects are gone, and a key set
// then is still served in a later round. The main thread's blocks stay
// reachable from its storage at exit.
void Reap(void* kept) {
    ThreadBlocks& blocks = *static_cast<ThreadBlocks*>(kept);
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

}  // namespace

__thread SmallBlockCache::ThreadBlocks SmallBlockCache::tlsBlocks = {};

void* SmallBlockCache::AllocateSlowly(std::size_t size) {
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
        // The whole class size, so that any size of the class may reuse it.
        if (!blocks.gone) return ::operator new((c + 1) * kGranule);
    }
    return ::operator new(size);
}

void SmallBlockCache::ReleaseSlowly(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    ThreadBlocks& blocks = tlsBlocks;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || blocks.gone || blocks.counts[c] >= kKept.most[c] ||
        (!blocks.reaperSet && !SetReaper(blocks))) {
        ::operator delete(block);
        return;
    }
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = blocks.heads[c];
    blocks.heads[c] = freed;
    ++blocks.counts[c];
    // The link stays readable: the leak checker ignores pointers held in
    // poisoned memory, and would report every kept block behind the first.
    KQ_POISON(static_cast<char*>(block) + sizeof(FreeBlock), (c + 1) * kGranule - sizeof(FreeBlock));
}
