#include "utilities/attributebytes/AttributeBytesBlockCache.h"

#include <new>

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

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = AttributeBytesBlockCache::kLargestCached / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct ThreadBlocks {
    FreeBlock* heads[kClasses] = {};
    std::size_t counts[kClasses] = {};
    ~ThreadBlocks();
};

// Set once the thread's cache is gone (objects freed by later destructors go
// to the heap).
thread_local bool tlsCacheGone = false;
thread_local ThreadBlocks tlsBlocks;

ThreadBlocks::~ThreadBlocks() {
    tlsCacheGone = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
        const std::size_t size = (c + 1) * kGranule;
        while (FreeBlock* block = heads[c]) {
            KQ_UNPOISON(block, size);
            heads[c] = block->next;
            ::operator delete(static_cast<void*>(block));
        }
        counts[c] = 0;
    }
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* AttributeBytesBlockCache::Allocate(std::size_t size) {
    if (size == 0 || size > kLargestCached || tlsCacheGone) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    ThreadBlocks& blocks = tlsBlocks;
    if (FreeBlock* block = blocks.heads[c]) {
        KQ_UNPOISON(block, (c + 1) * kGranule);
        blocks.heads[c] = block->next;
        --blocks.counts[c];
        return block;
    }
    // The whole class size, so that any size of the class may reuse it.
    return ::operator new((c + 1) * kGranule);
}

void AttributeBytesBlockCache::Release(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size == 0 || size > kLargestCached || tlsCacheGone) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    ThreadBlocks& blocks = tlsBlocks;
    if (blocks.counts[c] >= kMostKeptPerClass) {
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
