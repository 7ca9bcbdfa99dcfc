#pragma once
// The live objects behind opaque handles of one kind whose value is the
// object's address (HINTERNET), looked up under a lock by any thread.
// Kernel HANDLEs have their own table (HandleTable.h).
#include <map>
#include <memory>
#include <mutex>

namespace kqplatform {

template <class Handle, class Object>
class AddressHandleTable {
public:
    Handle Add(const std::shared_ptr<Object>& object) {
        std::lock_guard<std::mutex> guard(m_lock);
        Handle handle = object.get();
        m_objects[handle] = object;
        return handle;
    }
    // Null for a handle not (or no longer) in the table.
    std::shared_ptr<Object> Find(Handle handle) const {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_objects.find(handle);
        return found == m_objects.end() ? nullptr : found->second;
    }
    // Removes the handle and answers its object; null when it was not there.
    std::shared_ptr<Object> Take(Handle handle) {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_objects.find(handle);
        if (found == m_objects.end()) return nullptr;
        std::shared_ptr<Object> object = found->second;
        m_objects.erase(found);
        return object;
    }

private:
    mutable std::mutex m_lock;
    std::map<Handle, std::shared_ptr<Object>> m_objects;
};

}  // namespace kqplatform
