#pragma once
// The kernel object behind a serial-port handle: an open tty with the
// Windows line settings, time-outs and overlapped transfers on top.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include "platform/src/process/HandleTable.h"
#include "platform/network/WinComm.h"

namespace kqplatform {

class CommPort : public KernelObject {
public:
    CommPort(int fd, std::string path);
    ~CommPort() override;
    void OnLastHandleClosed() override;

    // Blocking transfers under the port's time-outs; the Win32 error or 0.
    // With mayWait false they stop when the next step would have to wait
    // and set wouldWait.
    DWORD Read(BYTE* buffer, DWORD size, DWORD& done, bool mayWait, bool& wouldWait);
    DWORD Write(const BYTE* buffer, DWORD size, DWORD& done, bool mayWait, bool& wouldWait);

    const int fd;
    const std::string path;
    std::mutex lock;
    COMMTIMEOUTS timeouts{};
    // What termios cannot hold, as last set.
    DCB kept{};
    DWORD inQueue = 0, outQueue = 0;
    std::atomic<bool> closed{false};
    // Bumped by PurgeComm's abort flags: pending transfers begun before end.
    std::atomic<unsigned> readGeneration{0}, writeGeneration{0};
};

// A handle to the port a "COMn" name stands for; null when the name is
// none (the caller goes on with files); INVALID_HANDLE_VALUE with the last
// error when it cannot be opened.
HANDLE OpenCommPortName(const WCHAR* name, DWORD disposition);
// A port handle on the tty at path (the telephony line's data handle).
HANDLE OpenCommTty(const std::string& path, DWORD& error);
// ReadFile and WriteFile on a port.
BOOL CommReadFile(const std::shared_ptr<CommPort>& port, void* buffer, DWORD size, LPDWORD done,
                  LPOVERLAPPED overlapped);
BOOL CommWriteFile(const std::shared_ptr<CommPort>& port, const void* buffer, DWORD size, LPDWORD done,
                   LPOVERLAPPED overlapped);

}  // namespace kqplatform
