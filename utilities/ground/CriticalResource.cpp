#include "utilities/ground/CriticalResource.h"

#include <cstring>
#include "utilities/ground/NoHangMessageBox.h"
#include "platform/windows/WinMessageBox.h"

CriticalResource::CriticalResource(const WCHAR*) {
    std::memset(&m_criticalSection, 0, sizeof(m_criticalSection));
    InitializeCriticalSection(&m_criticalSection);
}

CriticalResource::~CriticalResource() { DeleteCriticalSection(&m_criticalSection); }

void CriticalResource::acquireOwnership(bool reportContention) volatile {
    CRITICAL_SECTION* section = const_cast<CRITICAL_SECTION*>(&m_criticalSection);
    if (reportContention) {
        if (TryEnterCriticalSection(section)) return;
        ZelorUtilities::NoHangDebugMessageBox(nullptr, u"Thread contention encountered for this resource. Just an FYI.",
                                              u"CriticalResource.", MB_TASKMODAL);
    }
    EnterCriticalSection(section);
}

void CriticalResource::releaseOwnership() volatile {
    LeaveCriticalSection(const_cast<CRITICAL_SECTION*>(&m_criticalSection));
}

OwnedCriticalResource::OwnedCriticalResource(volatile CriticalResource& resource, const WCHAR*, unsigned,
                                             bool reportContention)
    : m_resource(&resource) {
    m_resource->acquireOwnership(reportContention);
}

OwnedCriticalResource::OwnedCriticalResource(volatile CriticalResource& resource, const char*, unsigned,
                                             bool reportContention)
    : m_resource(&resource) {
    m_resource->acquireOwnership(reportContention);
}

OwnedCriticalResource::~OwnedCriticalResource() { m_resource->releaseOwnership(); }

StaticLibCriticalResource::StaticLibCriticalResource() {
    std::memset(&m_criticalSection, 0, sizeof(m_criticalSection));
    InitializeCriticalSection(&m_criticalSection);
}

StaticLibCriticalResource::~StaticLibCriticalResource() { DeleteCriticalSection(&m_criticalSection); }

void StaticLibCriticalResource::Enter() { EnterCriticalSection(&m_criticalSection); }

void StaticLibCriticalResource::Leave() { LeaveCriticalSection(&m_criticalSection); }
