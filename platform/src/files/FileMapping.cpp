// Read-only file mappings on mmap: the mapping object keeps the file's
// bytes mapped whole; each view is a reference into them.
#include <sys/mman.h>
#include <sys/stat.h>

#include <map>  // multimap
#include <memory>
#include <mutex>
#include "platform/src/files/FileObject.h"
#include "platform/src/process/HandleTable.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFileMapping.h"
#include "platform/process/WinThread.h"

namespace kqplatform {
namespace {

class FileMappingObject : public KernelObject {
public:
    FileMappingObject(void* bytes, size_t size) : bytes(bytes), size(size) {}
    ~FileMappingObject() override { munmap(bytes, size); }
    void* const bytes;
    const size_t size;
};

std::mutex g_viewsLock;
// Each view's start and the mapping it lives in (a view mapped twice is
// unmapped twice).
std::multimap<const void*, std::shared_ptr<FileMappingObject>>& MappedViews() {
    static auto* views = new std::multimap<const void*, std::shared_ptr<FileMappingObject>>();
    return *views;
}

}  // namespace
}  // namespace kqplatform

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name) {
    if (name != nullptr || protect != PAGE_READONLY || maximumSizeHigh != 0 || maximumSizeLow != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const std::shared_ptr<kqplatform::FileObject> object = kqplatform::LookupFile(file);
    if (object == nullptr) return nullptr;
    if (object->directory || !object->CanRead()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    struct stat status;
    if (fstat(object->fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) {
        SetLastError(ERROR_FILE_INVALID);
        return nullptr;
    }
    const size_t size = static_cast<size_t>(status.st_size);
    void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, object->fd, 0);
    if (bytes == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return kqplatform::RegisterHandle(std::make_shared<kqplatform::FileMappingObject>(bytes, size));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
    const auto object = kqplatform::LookupHandleAs<kqplatform::FileMappingObject>(mapping);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const unsigned long long offset = (static_cast<unsigned long long>(offsetHigh) << 32) | offsetLow;
    if (desiredAccess != FILE_MAP_READ) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (offset >= object->size || bytes > object->size - offset) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* view = static_cast<unsigned char*>(object->bytes) + offset;
    std::lock_guard<std::mutex> guard(kqplatform::g_viewsLock);
    kqplatform::MappedViews().emplace(view, object);
    SetLastError(ERROR_SUCCESS);
    return view;
}

BOOL UnmapViewOfFile(LPCVOID address) {
    std::shared_ptr<kqplatform::FileMappingObject> held;
    {
        std::lock_guard<std::mutex> guard(kqplatform::g_viewsLock);
        auto found = kqplatform::MappedViews().find(address);
        if (found == kqplatform::MappedViews().end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        held = std::move(found->second);
        kqplatform::MappedViews().erase(found);
    }
    return TRUE;
}
