#pragma once
// The one store a process keeps for the current machine root. A store that
// came over fork is set aside, never closed: its connections belong to the
// parent.
#include <unistd.h>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kqplatform {

template <class Store>
class ProcessStoreSlot {
public:
    std::mutex& Lock() { return m_lock; }

    // With Lock() held: this process's store for root, or null when one must
    // be made (none yet, another root, or inherited over fork).
    std::shared_ptr<Store> Held(const std::string& root) {
        if (m_store && m_pid != getpid()) {
            m_inherited.push_back(std::move(m_store));
            m_store.reset();
        }
        if (m_store && m_root == root) return m_store;
        return nullptr;
    }
    // With Lock() held: keeps store as this process's store for root.
    void Keep(std::shared_ptr<Store> store, const std::string& root) {
        m_store = std::move(store);
        m_root = root;
        m_pid = getpid();
    }
    // With Lock() held: forgets store if it is the one kept.
    void Drop(const std::shared_ptr<Store>& store) {
        if (m_store == store) m_store.reset();
    }

    // Lives for the whole process, so stores outlive static destruction.
    static ProcessStoreSlot& Instance() {
        static ProcessStoreSlot* slot = new ProcessStoreSlot;
        return *slot;
    }

private:
    std::mutex m_lock;
    std::shared_ptr<Store> m_store;
    std::string m_root;
    pid_t m_pid = 0;
    std::vector<std::shared_ptr<Store>> m_inherited;
};

}  // namespace kqplatform
