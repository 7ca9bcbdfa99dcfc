#pragma once
// std::make_shared with the object and its count in a block of the
// per-thread cache of small blocks (SmallBlockCache.h).
#include <memory>
#include <type_traits>
#include <utility>
#include "utilities/utilitiesdll/memory/SmallBlockCache.h"

template <class T, class... Args>
std::shared_ptr<T> MakeSmallShared(Args&&... args) {
    return std::allocate_shared<T>(SmallBlockAllocator<std::remove_cv_t<T>>(), std::forward<Args>(args)...);
}
