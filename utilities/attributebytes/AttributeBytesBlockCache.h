#pragma once
// The small blocks of attribute identifiers and values: a decoded list makes
// and frees thousands of them. They come from the per-thread cache of small
// blocks (SmallBlockCache), shared with the rest of the library.
#include <cstddef>
#include "utilities/ground/SmallBlockCache.h"

class AttributeBytesBlockCache {
public:
    static constexpr std::size_t kLargestCached = SmallBlockCache::kLargestCached;
    static constexpr std::size_t kMostKeptPerClass = SmallBlockCache::kMostKeptPerClass;

    // Raises std::bad_alloc when the heap is exhausted.
    static void* Allocate(std::size_t size) { return SmallBlockCache::Allocate(size); }
    // Takes what Allocate gave, with the same size; null is ignored.
    static void Release(void* block, std::size_t size) noexcept { SmallBlockCache::Release(block, size); }
};

// Gives a class hierarchy's objects blocks of the cache (sized deletes pass
// the most derived size through a virtual destructor).
#define KQ_ATTRIBUTE_BYTES_BLOCKS                                                                        \
    static void* operator new(std::size_t size) { return AttributeBytesBlockCache::Allocate(size); }   \
    static void operator delete(void* block, std::size_t size) noexcept {                              \
        AttributeBytesBlockCache::Release(block, size);                                                 \
    }
