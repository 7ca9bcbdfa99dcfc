#pragma once
// std::make_shared with the object and its count in a block of the
// per-thread cache of small blocks (SmallBlockCache.h).
#include <memory>
#include <type_traits>
#include <utility>
#include "utilities/ground/SmallBlockCache.h"

template <class T, class... Args>
std::shared_ptr<T> MakeSmallShared(Args&&... args) {
    return std::allocate_shared<T>(SmallBlockAllocator<std::remove_cv_t<T>>(), std::forward<Args>(args)...);
}

// Shares an object made elsewhere (a clone), its count in a block of the
// cache instead of one of its own from the heap; null stays empty.
template <class T, class U>
std::shared_ptr<T> ShareSmall(std::unique_ptr<U> object) {
    if (!object) return std::shared_ptr<T>();
    // Released first: a count that cannot be had deletes the object.
    U* raw = object.release();
    return std::shared_ptr<T>(raw, std::default_delete<U>(), SmallBlockAllocator<std::remove_cv_t<U>>());
}
