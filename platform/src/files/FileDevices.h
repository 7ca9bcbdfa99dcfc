#pragma once
// The devices the file calls reach by name: serial ports ("COMn") and the
// device paths of USB devices. Their areas stand above files/ and install
// them when the library loads; CreateFileW, ReadFile and WriteFile ask them
// before they go on with files.
#include "platform/files/WinFile.h"

namespace kqplatform {

struct FileDevice {
    // A handle to the device name stands for; null when the name is none
    // (the caller goes on with files); INVALID_HANDLE_VALUE with the last
    // error when it cannot be opened.
    HANDLE (*open)(const WCHAR* name, DWORD access, DWORD disposition) = nullptr;
    // ReadFile and WriteFile when handle is one of the device's: true, with
    // the call's answer in result; false when it is not.
    bool (*read)(HANDLE handle, void* buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped,
                 BOOL& result) = nullptr;
    bool (*write)(HANDLE handle, const void* buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped,
                  BOOL& result) = nullptr;
};

// Serial ports take overlapped transfers and answer their own dispositions,
// so they are asked before the file calls check their arguments; USB
// devices after.
enum class FileDeviceKind { kSerialPort, kUsbDevice };

// Called while the library loads, before any thread asks.
void InstallFileDevice(FileDeviceKind kind, const FileDevice& device);
// What is installed for kind; its calls are null when nothing is.
const FileDevice& InstalledFileDevice(FileDeviceKind kind);

}  // namespace kqplatform
