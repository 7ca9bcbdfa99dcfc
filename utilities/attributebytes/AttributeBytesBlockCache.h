#pragma once
// The small blocks of attribute identifiers and values, kept per thread once
// freed and handed out again before the general heap is asked: a decoded
// list makes and frees thousands of them. Each size class keeps at most
// kMostKeptPerClass blocks; a thread's are returned to the heap when it ends.
// Blocks larger than kLargestCached go straight to the heap. Under
// AddressSanitizer kept blocks are poisoned, so a use after free still shows.
#include <cstddef>
#include "utilities/utilitiesdll/KqUtilApi.h"

class KQUTIL_API AttributeBytesBlockCache {
public:
    static constexpr std::size_t kLargestCached = 128;
    static constexpr std::size_t kMostKeptPerClass = 4096;

    // Raises std::bad_alloc when the heap is exhausted.
    static void* Allocate(std::size_t size);
    // Takes what Allocate gave, with the same size; null is ignored.
    static void Release(void* block, std::size_t size) noexcept;
};

// Gives a class hierarchy's objects blocks of the cache (sized deletes pass
// the most derived size through a virtual destructor).
#define KQ_ATTRIBUTE_BYTES_BLOCKS                                                                        \
    static void* operator new(std::size_t size) { return AttributeBytesBlockCache::Allocate(size); }   \
    static void operator delete(void* block, std::size_t size) noexcept {                              \
        AttributeBytesBlockCache::Release(block, size);                                                 \
    }
