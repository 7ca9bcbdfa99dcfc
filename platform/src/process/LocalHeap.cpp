// The local heap: fixed blocks from the C heap, so any thread may free them.
#include <cstdlib>
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    // A zero-byte request still yields a distinct block, as on Windows.
    SIZE_T size = bytes == 0 ? 1 : bytes;
    void* memory = (flags & LMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
    if (memory == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return memory;
}

HLOCAL LocalFree(HLOCAL memory) {
    std::free(memory);
    return nullptr;
}
