#include "utilities/utilitiesdll/threads/ZMutex.h"

#include "platform/system/WinError.h"
#include "platform/process/WinMutex.h"
#include "platform/process/WinThread.h"

namespace {

HANDLE Duplicate(HANDLE source) {
    HANDLE copy = nullptr;
    if (source == nullptr ||
        !DuplicateHandle(GetCurrentProcess(), source, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

}  // namespace

ZMutex::ZMutex(const CZString& name) {
    SECURITY_ATTRIBUTES attributes = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    m_hMutex = CreateMutexW(&attributes, FALSE, name.c_str());
}

ZMutex::ZMutex(const ZMutex& other) : m_hMutex(Duplicate(other.m_hMutex)) {}

ZMutex& ZMutex::operator=(const ZMutex& other) {
    if (this != &other) {
        HANDLE copy = Duplicate(other.m_hMutex);
        ReleaseAndClose();
        m_hMutex = copy;
    }
    return *this;
}

ZMutex::~ZMutex() { ReleaseAndClose(); }

DWORD ZMutex::Wait(unsigned long milliseconds) {
    if (m_hMutex == nullptr) return ERROR_INVALID_HANDLE;
    DWORD result = WaitForSingleObject(m_hMutex, static_cast<DWORD>(milliseconds));
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ++m_uHolds;
    return result;
}

void ZMutex::ReleaseAndClose() {
    if (m_hMutex == nullptr) return;
    for (; m_uHolds > 0; --m_uHolds) ReleaseMutex(m_hMutex);
    CloseHandle(m_hMutex);
    m_hMutex = nullptr;
}
