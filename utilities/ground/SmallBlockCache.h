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

class KQUTIL_API SmallBlockCache {
public:
    static constexpr std::size_t kLargestCached = 256;
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMostKeptBytesPerClass = 512 * 1024;
    static constexpr std::size_t kMostKeptPerClass = kMostKeptBytesPerClass / kGranule;

    // Raises std::bad_alloc when the heap is exhausted.
    static void* Allocate(std::size_t size);
    // Takes what Allocate gave, with the same size; null is ignored.
    static void Release(void* block, std::size_t size) noexcept;
};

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
