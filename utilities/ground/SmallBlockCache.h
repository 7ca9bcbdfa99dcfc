#pragma once
// The small blocks of short-lived objects (identifiers, paths, values,
// counts, container nodes), kept per thread once freed and handed out again
// before the general heap is asked: a model made and torn down makes and
// frees tens of thousands of them. Each size class keeps at most
// kMostKeptBytesPerClass bytes of blocks (kMostKeptPerClass blocks in the
// smallest); a thread's are returned to the heap when it ends.
// Blocks larger than kLargestCached go straight to the heap. A block may be
// freed on another thread than the one that took it. Under AddressSanitizer
// kept blocks are poisoned, so a use after free still shows.
#include <cstddef>
#include <new>
#include "utilities/ground/KqUtilApi.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KQ_BLOCK_CACHE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KQ_BLOCK_CACHE_ASAN)
#define KQ_BLOCK_CACHE_ASAN 1
#endif

class KQUTIL_API SmallBlockCache {
public:
    static constexpr std::size_t kLargestCached = 256;
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kClasses = kLargestCached / kGranule;
    static constexpr std::size_t kMostKeptBytesPerClass = 1024 * 1024;
    static constexpr std::size_t kMostKeptPerClass = kMostKeptBytesPerClass / kGranule;

    // Raises std::bad_alloc when the heap is exhausted.
    static void* Allocate(std::size_t size);
    // Takes what Allocate gave, with the same size; null is ignored.
    static void Release(void* block, std::size_t size) noexcept;

    // A thread's kept blocks. Plain data without a constructor, so that every
    // library reaches the thread's own directly (no guard, no call).
    struct FreeBlock {
        FreeBlock* next;
    };
    struct ThreadBlocks {
        FreeBlock* heads[kClasses];
        std::size_t counts[kClasses];
        bool reaperSet;
        // Set once the thread's cache is emptied: later frees go to the heap.
        bool gone;
        // reaperSet and not gone: freed blocks are kept.
        bool keeping;
    };
    // The size class of a size; 0 and sizes above kLargestCached give
    // kClasses or more (0 wraps).
    static constexpr std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

private:
    // The whole work, out of line: the heap's side, and under
    // AddressSanitizer every call (kept blocks are poisoned).
    static void* AllocateSlowly(std::size_t size);
    static void ReleaseSlowly(void* block, std::size_t size) noexcept;
    static __thread ThreadBlocks tlsBlocks __attribute__((tls_model("initial-exec")));
};

namespace small_block_cache_detail {
// The blocks each class keeps at most.
struct KeptLimits {
    constexpr KeptLimits() : most() {
        for (std::size_t c = 0; c < SmallBlockCache::kClasses; ++c)
            most[c] = SmallBlockCache::kMostKeptBytesPerClass / ((c + 1) * SmallBlockCache::kGranule);
    }
    std::size_t most[SmallBlockCache::kClasses];
};
inline constexpr KeptLimits kKept{};
}  // namespace small_block_cache_detail

inline void* SmallBlockCache::Allocate(std::size_t size) {
#ifndef KQ_BLOCK_CACHE_ASAN
    ThreadBlocks& blocks = tlsBlocks;
    const std::size_t c = ClassOf(size);
    if (c < kClasses) {
        if (FreeBlock* block = blocks.heads[c]) {
            blocks.heads[c] = block->next;
            --blocks.counts[c];
            return block;
        }
    }
#endif
    return AllocateSlowly(size);
}

inline void SmallBlockCache::Release(void* block, std::size_t size) noexcept {
#ifndef KQ_BLOCK_CACHE_ASAN
    ThreadBlocks& blocks = tlsBlocks;
    const std::size_t c = ClassOf(size);
    if (block != nullptr && c < kClasses && blocks.keeping && blocks.counts[c] < small_block_cache_detail::kKept.most[c]) {
        FreeBlock* freed = static_cast<FreeBlock*>(block);
        freed->next = blocks.heads[c];
        blocks.heads[c] = freed;
        ++blocks.counts[c];
        return;
    }
#endif
    ReleaseSlowly(block, size);
}

// Gives a class hierarchy's objects blocks of the cache (sized deletes pass
// the most derived size through a virtual destructor).
#define KQ_SMALL_BLOCKS                                                                                  \
    static void* operator new(std::size_t size) { return SmallBlockCache::Allocate(size); }            \
    static void operator delete(void* block, std::size_t size) noexcept {                              \
        SmallBlockCache::Release(block, size);                                                          \
    }

// A standard allocator of the cache's blocks, for the nodes of maps, sets,
// lists and hash tables.
template <class T>
class SmallBlockAllocator {
public:
    using value_type = T;
    SmallBlockAllocator() noexcept = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(SmallBlockCache::Allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { SmallBlockCache::Release(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const SmallBlockAllocator<U>&) const noexcept {
        return false;
    }
};
