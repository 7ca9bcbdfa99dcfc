#pragma once
// The USB devices of the device-information calls, as the file calls see
// them: a device path names a DeviceStream.
#include <memory>
#include "platform/src/process/HandleTable.h"
#include "platform/system/WinTypes.h"

namespace kqplatform {

class DeviceStream : public KernelObject {
public:
    virtual BOOL Read(void* buffer, DWORD size, DWORD& done) = 0;
    virtual BOOL Write(const void* buffer, DWORD size, DWORD& done) = 0;
    virtual BOOL Control(DWORD code, void* output, DWORD outputSize, DWORD& returned);
};

// A handle to the device a path names; null when the path names none
// (the caller goes on with files); INVALID_HANDLE_VALUE with the last error
// when it names one that cannot be opened so.
HANDLE OpenDevicePath(const WCHAR* path, DWORD access, DWORD disposition);

}  // namespace kqplatform
