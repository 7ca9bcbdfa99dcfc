#pragma once
// Records one thread gathers under a lock and another takes.
#include <mutex>
#include <vector>

namespace kqtest {

// The records gathered so far, taken under lock; none are left behind.
template <typename Record>
std::vector<Record> TakeLocked(std::mutex& lock, std::vector<Record>& records) {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<Record> taken;
    taken.swap(records);
    return taken;
}

}  // namespace kqtest
