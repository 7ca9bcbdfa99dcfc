#include "platform/src/process/HandleTable.h"

#include <unordered_map>
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"
#include "platform/src/process/ThreadRecord.h"

namespace kqplatform {
namespace {

struct Entry {
    std::shared_ptr<KernelObject> object;
};

struct Table {
    std::mutex lock;
    std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> entries;
    // Handles are multiples of 4 like Windows', starting well away from 0 and
    // from the pseudo handles (-1, -2).
    UINT_PTR next = 0x1000;
    // How many handles refer to each object, so the object learns when the
    // last one goes.
    std::unordered_map<KernelObject*, int> handleCounts;
};

// Never destroyed: handles may be closed from static destructors and from
// threads still running at exit.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

}  // namespace

std::mutex& WaitHub::Lock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::condition_variable& WaitHub::Condition() {
    static std::condition_variable* condition = new std::condition_variable;
    return *condition;
}

void WaitHub::Notify() { Condition().notify_all(); }

std::uint64_t WaitHub::NextTicket() {
    static std::uint64_t last = 0;  // guarded by the hub lock
    return ++last;
}

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    UINT_PTR value = table.next;
    table.next += 4;
    ++table.handleCounts[object.get()];
    table.entries.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.entries.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == table.entries.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

bool UnregisterHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> object;
    bool last = false;
    {
        Table& table = TheTable();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.entries.find(reinterpret_cast<UINT_PTR>(handle));
        if (it == table.entries.end()) return false;
        object = std::move(it->second);
        table.entries.erase(it);
        auto count = table.handleCounts.find(object.get());
        if (count != table.handleCounts.end() && --count->second == 0) {
            table.handleCounts.erase(count);
            last = true;
        }
    }
    if (last) object->OnLastHandleClosed();
    return true;
}

}  // namespace kqplatform

BOOL CloseHandle(HANDLE handle) {
    if (handle == GetCurrentThread() || handle == GetCurrentProcess()) return TRUE;
    if (!kqplatform::UnregisterHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DuplicateHandle(HANDLE, HANDLE source, HANDLE, LPHANDLE target, DWORD, BOOL, DWORD) {
    if (target == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The pseudo handle of the calling thread becomes a real handle that is
    // signalled when the thread ends.
    std::shared_ptr<kqplatform::KernelObject> object = source == GetCurrentThread()
                                                           ? kqplatform::CurrentThreadObject()
                                                           : kqplatform::LookupHandle(source);
    if (!object) return FALSE;
    *target = kqplatform::RegisterHandle(std::move(object));
    return TRUE;
}
