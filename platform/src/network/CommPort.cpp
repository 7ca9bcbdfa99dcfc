// Serial ports on ttys: the names, the line settings as termios, the
// time-outs and the overlapped transfers.
#include "platform/src/network/CommPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/src/files/FileDevices.h"
#include "platform/src/files/FileErrors.h"
#include "platform/system/WinError.h"
#include "platform/system/WinString.h"
#include "platform/registry/WinRegistry.h"
#include "platform/process/WinThread.h"

namespace kqplatform {
namespace {

using CommClock = std::chrono::steady_clock;
constexpr DWORD kCommForever = 0xFFFFFFFFu;
// Pending transfers look at the port's state this often.
constexpr int kCommSliceMs = 20;

BOOL CommFail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

std::shared_ptr<CommPort> CommLookup(HANDLE handle) {
    std::shared_ptr<KernelObject> object = LookupHandle(handle);
    auto port = std::dynamic_pointer_cast<CommPort>(object);
    if (!port) SetLastError(ERROR_INVALID_HANDLE);
    return port;
}

// "COMn", "COMn:" or "\\.\COMn" as "COMn"; empty for any other name.
std::u16string CommPortKey(const WCHAR* name) {
    std::u16string text(name);
    if (text.size() > 4 && text.compare(0, 4, u"\\\\.\\") == 0) text = text.substr(4);
    else if (!text.empty() && text.back() == u':') text.pop_back();
    if (text.size() < 4 || text.size() > 6) return std::u16string();
    for (int i = 0; i < 3; ++i)
        if ((text[i] | 0x20) != u"com"[i]) return std::u16string();
    for (size_t i = 3; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return std::u16string();
    if (text[3] == u'0') return std::u16string();
    return u"COM" + text.substr(3);
}

std::string CommSettingPath(const std::u16string& key) {
    HKEY settings = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\SerialPorts", 0, KEY_READ, &settings) !=
        ERROR_SUCCESS)
        return std::string();
    WCHAR value[512] = {};
    DWORD size = sizeof(value) - sizeof(WCHAR);
    DWORD type = 0;
    const LONG read = RegQueryValueExW(settings, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(settings);
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::string();
    char narrow[1024] = {};
    if (WideCharToMultiByte(CP_UTF8, 0, value, -1, narrow, sizeof(narrow), nullptr, nullptr) <= 0) return std::string();
    return narrow;
}

struct CommSpeed {
    DWORD rate;
    speed_t code;
};
constexpr CommSpeed kCommSpeeds[] = {{110, B110},       {300, B300},       {600, B600},       {1200, B1200},
                                     {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},
                                     {38400, B38400},   {57600, B57600},   {115200, B115200}, {230400, B230400}};

bool CommSpeedCode(DWORD rate, speed_t& code) {
    for (const CommSpeed& speed : kCommSpeeds)
        if (speed.rate == rate) {
            code = speed.code;
            return true;
        }
    return false;
}

DWORD CommSpeedRate(speed_t code) {
    for (const CommSpeed& speed : kCommSpeeds)
        if (speed.code == code) return speed.rate;
    return 0;
}

// Milliseconds left before deadline, at most a slice; -1 when none is set.
int CommWaitSlice(bool hasDeadline, CommClock::time_point deadline) {
    if (!hasDeadline) return kCommSliceMs;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CommClock::now()).count();
    if (left <= 0) return 0;
    return left < kCommSliceMs ? static_cast<int>(left) : kCommSliceMs;
}

void CommComplete(LPOVERLAPPED overlapped, DWORD error, DWORD done) {
    __atomic_store_n(&overlapped->InternalHigh, static_cast<ULONG_PTR>(done), __ATOMIC_RELEASE);
    __atomic_store_n(&overlapped->Internal, static_cast<ULONG_PTR>(error), __ATOMIC_RELEASE);
    if (overlapped->hEvent != nullptr) SetEvent(overlapped->hEvent);
}

template <class Transfer>
BOOL CommTransfer(const std::shared_ptr<CommPort>& port, DWORD size, LPDWORD done, LPOVERLAPPED overlapped,
                  Transfer transfer) {
    if (done != nullptr) *done = 0;
    if (overlapped == nullptr) {
        DWORD count = 0;
        bool wouldWait = false;
        const DWORD error = transfer(0, size, count, true, wouldWait);
        if (done != nullptr) *done = count;
        if (error != 0) return CommFail(error);
        return TRUE;
    }
    if (overlapped->hEvent != nullptr) ResetEvent(overlapped->hEvent);
    __atomic_store_n(&overlapped->Internal, static_cast<ULONG_PTR>(STATUS_PENDING), __ATOMIC_RELEASE);
    overlapped->InternalHigh = 0;
    DWORD count = 0;
    bool wouldWait = false;
    const DWORD error = transfer(0, size, count, false, wouldWait);
    if (error != 0 || !wouldWait) {
        CommComplete(overlapped, error, count);
        if (done != nullptr) *done = count;
        if (error != 0) return CommFail(error);
        return TRUE;
    }
    std::shared_ptr<CommPort> keep = port;
    std::thread([keep, overlapped, size, count, transfer]() mutable {
        DWORD more = 0;
        bool ignored = false;
        const DWORD error = transfer(count, size - count, more, true, ignored);
        CommComplete(overlapped, error, count + more);
    }).detach();
    return CommFail(ERROR_IO_PENDING);
}

}  // namespace

CommPort::CommPort(int descriptor, std::string ttyPath) : fd(descriptor), path(std::move(ttyPath)) {
    kept.DCBlength = sizeof(DCB);
    kept.fBinary = 1;
    kept.fDtrControl = DTR_CONTROL_ENABLE;
    kept.fRtsControl = RTS_CONTROL_ENABLE;
    kept.XonLim = 2048;
    kept.XoffLim = 512;
}

CommPort::~CommPort() {
    if (fd >= 0) close(fd);
}

void CommPort::OnLastHandleClosed() {
    closed = true;
    // The port is free for the next open at once; a pending transfer ends soon.
    flock(fd, LOCK_UN);
}

DWORD CommPort::Read(BYTE* buffer, DWORD size, DWORD& done, bool mayWait, bool& wouldWait) {
    done = 0;
    wouldWait = false;
    COMMTIMEOUTS t;
    {
        std::lock_guard<std::mutex> guard(lock);
        t = timeouts;
    }
    if (size == 0) return 0;
    const unsigned generation = readGeneration;
    const bool immediate =
        t.ReadIntervalTimeout == kCommForever && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
    // MAXDWORD, MAXDWORD, constant: whatever is queued, else the first bytes within constant.
    const bool firstBytes = t.ReadIntervalTimeout == kCommForever &&
                            t.ReadTotalTimeoutMultiplier == kCommForever && t.ReadTotalTimeoutConstant > 0 &&
                            t.ReadTotalTimeoutConstant < kCommForever;
    const auto start = CommClock::now();
    bool hasTotal = false;
    CommClock::time_point total{};
    if (firstBytes) {
        hasTotal = true;
        total = start + std::chrono::milliseconds(t.ReadTotalTimeoutConstant);
    } else if (!immediate && (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0)) {
        hasTotal = true;
        total = start + std::chrono::milliseconds(static_cast<long long>(t.ReadTotalTimeoutMultiplier) * size +
                                                  t.ReadTotalTimeoutConstant);
    }
    const bool hasInterval = !immediate && !firstBytes && t.ReadIntervalTimeout != 0;
    CommClock::time_point lastByte = start;
    for (;;) {
        if (closed || readGeneration != generation) return ERROR_OPERATION_ABORTED;
        const ssize_t n = read(fd, buffer + done, size - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            lastByte = CommClock::now();
            if (done == size || firstBytes) return 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return errno == EIO ? ERROR_DEVICE_NOT_CONNECTED : ErrorFromErrno(errno);
        if (immediate) return 0;
        if (!mayWait) {
            wouldWait = true;
            return 0;
        }
        bool hasDeadline = hasTotal;
        CommClock::time_point deadline = total;
        if (hasInterval && done > 0) {
            const auto interval = lastByte + std::chrono::milliseconds(t.ReadIntervalTimeout);
            if (!hasDeadline || interval < deadline) deadline = interval;
            hasDeadline = true;
        }
        const int slice = CommWaitSlice(hasDeadline, deadline);
        if (slice == 0) return 0;
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, slice);
        if ((wait.revents & (POLLHUP | POLLERR)) && !(wait.revents & POLLIN)) return ERROR_DEVICE_NOT_CONNECTED;
    }
}

DWORD CommPort::Write(const BYTE* buffer, DWORD size, DWORD& done, bool mayWait, bool& wouldWait) {
    done = 0;
    wouldWait = false;
    COMMTIMEOUTS t;
    {
        std::lock_guard<std::mutex> guard(lock);
        t = timeouts;
    }
    const unsigned generation = writeGeneration;
    const bool hasTotal = t.WriteTotalTimeoutMultiplier != 0 || t.WriteTotalTimeoutConstant != 0;
    const auto deadline =
        CommClock::now() + std::chrono::milliseconds(static_cast<long long>(t.WriteTotalTimeoutMultiplier) * size +
                                                     t.WriteTotalTimeoutConstant);
    while (done < size) {
        if (closed || writeGeneration != generation) return ERROR_OPERATION_ABORTED;
        const ssize_t n = write(fd, buffer + done, size - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return errno == EIO ? ERROR_DEVICE_NOT_CONNECTED : ErrorFromErrno(errno);
        if (!mayWait) {
            wouldWait = true;
            return 0;
        }
        const int slice = CommWaitSlice(hasTotal, deadline);
        if (slice == 0) return 0;
        pollfd wait{fd, POLLOUT, 0};
        poll(&wait, 1, slice);
        if (wait.revents & (POLLHUP | POLLERR)) return ERROR_DEVICE_NOT_CONNECTED;
    }
    return 0;
}

HANDLE OpenCommTty(const std::string& path, DWORD& error) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    termios mode{};
    if (!isatty(fd) || tcgetattr(fd, &mode) != 0) {
        close(fd);
        error = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    // One owner at a time, as a Windows port.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        error = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    cfmakeraw(&mode);
    mode.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&mode, B9600);
    cfsetospeed(&mode, B9600);
    tcsetattr(fd, TCSANOW, &mode);
    error = 0;
    return RegisterHandle(std::make_shared<CommPort>(fd, path));
}

HANDLE OpenCommPortName(const WCHAR* name, DWORD disposition) {
    if (name == nullptr) return nullptr;
    const std::u16string key = CommPortKey(name);
    if (key.empty()) return nullptr;
    const std::string path = CommSettingPath(key);
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (disposition != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    DWORD error = 0;
    HANDLE handle = OpenCommTty(path, error);
    SetLastError(error);
    return handle;
}

BOOL CommReadFile(const std::shared_ptr<CommPort>& port, void* buffer, DWORD size, LPDWORD done,
                  LPOVERLAPPED overlapped) {
    if (buffer == nullptr && size != 0) return CommFail(ERROR_NOACCESS);
    BYTE* bytes = static_cast<BYTE*>(buffer);
    CommPort* raw = port.get();
    return CommTransfer(port, size, done, overlapped,
                        [raw, bytes](DWORD offset, DWORD count, DWORD& moved, bool mayWait, bool& wouldWait) {
                            return raw->Read(bytes + offset, count, moved, mayWait, wouldWait);
                        });
}

BOOL CommWriteFile(const std::shared_ptr<CommPort>& port, const void* buffer, DWORD size, LPDWORD done,
                   LPOVERLAPPED overlapped) {
    if (buffer == nullptr && size != 0) return CommFail(ERROR_NOACCESS);
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    CommPort* raw = port.get();
    return CommTransfer(port, size, done, overlapped,
                        [raw, bytes](DWORD offset, DWORD count, DWORD& moved, bool mayWait, bool& wouldWait) {
                            return raw->Write(bytes + offset, count, moved, mayWait, wouldWait);
                        });
}

namespace {

HANDLE OpenSerialPort(const WCHAR* name, DWORD, DWORD disposition) { return OpenCommPortName(name, disposition); }

bool ReadSerialPort(HANDLE handle, void* buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped, BOOL& result) {
    std::shared_ptr<CommPort> port = LookupHandleAs<CommPort>(handle);
    if (!port) return false;
    result = CommReadFile(port, buffer, size, done, overlapped);
    return true;
}

bool WriteSerialPort(HANDLE handle, const void* buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped,
                     BOOL& result) {
    std::shared_ptr<CommPort> port = LookupHandleAs<CommPort>(handle);
    if (!port) return false;
    result = CommWriteFile(port, buffer, size, done, overlapped);
    return true;
}

struct SerialPortFileDeviceInstallation {
    SerialPortFileDeviceInstallation() {
        FileDevice device;
        device.open = &OpenSerialPort;
        device.read = &ReadSerialPort;
        device.write = &WriteSerialPort;
        InstallFileDevice(FileDeviceKind::kSerialPort, device);
    }
};
SerialPortFileDeviceInstallation g_serialPortFileDeviceInstallation;

}  // namespace

}  // namespace kqplatform

using kqplatform::CommFail;
using kqplatform::CommLookup;
using kqplatform::CommPort;

BOOL GetOverlappedResult(HANDLE, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait) {
    if (overlapped == nullptr) return CommFail(ERROR_INVALID_PARAMETER);
    while (__atomic_load_n(&overlapped->Internal, __ATOMIC_ACQUIRE) == STATUS_PENDING) {
        if (!wait) return CommFail(ERROR_IO_INCOMPLETE);
        if (overlapped->hEvent != nullptr) WaitForSingleObject(overlapped->hEvent, 50);
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (transferred != nullptr)
        *transferred = static_cast<DWORD>(__atomic_load_n(&overlapped->InternalHigh, __ATOMIC_ACQUIRE));
    const DWORD error = static_cast<DWORD>(__atomic_load_n(&overlapped->Internal, __ATOMIC_ACQUIRE));
    if (error != 0) return CommFail(error);
    return TRUE;
}

BOOL GetCommState(HANDLE file, LPDCB dcb) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    if (dcb == nullptr) return CommFail(ERROR_INVALID_PARAMETER);
    termios mode{};
    if (tcgetattr(port->fd, &mode) != 0) return CommFail(kqplatform::ErrorFromErrno(errno));
    std::lock_guard<std::mutex> guard(port->lock);
    *dcb = port->kept;
    dcb->DCBlength = sizeof(DCB);
    dcb->BaudRate = kqplatform::CommSpeedRate(cfgetospeed(&mode));
    switch (mode.c_cflag & CSIZE) {
    case CS5: dcb->ByteSize = 5; break;
    case CS6: dcb->ByteSize = 6; break;
    case CS7: dcb->ByteSize = 7; break;
    default: dcb->ByteSize = 8; break;
    }
    if (!(mode.c_cflag & PARENB)) dcb->Parity = NOPARITY;
    else if (mode.c_cflag & CMSPAR) dcb->Parity = (mode.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    else dcb->Parity = (mode.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    dcb->fParity = (mode.c_iflag & INPCK) ? 1 : 0;
    if (mode.c_cflag & CSTOPB) dcb->StopBits = port->kept.StopBits == ONE5STOPBITS ? ONE5STOPBITS : TWOSTOPBITS;
    else dcb->StopBits = ONESTOPBIT;
    dcb->fOutxCtsFlow = (mode.c_cflag & CRTSCTS) ? 1 : 0;
    if (mode.c_cflag & CRTSCTS) dcb->fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb->fOutX = (mode.c_iflag & IXON) ? 1 : 0;
    dcb->fInX = (mode.c_iflag & IXOFF) ? 1 : 0;
    dcb->XonChar = static_cast<char>(mode.c_cc[VSTART]);
    dcb->XoffChar = static_cast<char>(mode.c_cc[VSTOP]);
    return TRUE;
}

BOOL SetCommState(HANDLE file, LPDCB dcb) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    if (dcb == nullptr || dcb->ByteSize < 5 || dcb->ByteSize > 8 || dcb->Parity > SPACEPARITY ||
        dcb->StopBits > TWOSTOPBITS)
        return CommFail(ERROR_INVALID_PARAMETER);
    speed_t speed = 0;
    if (!kqplatform::CommSpeedCode(dcb->BaudRate, speed)) return CommFail(ERROR_INVALID_PARAMETER);
    termios mode{};
    if (tcgetattr(port->fd, &mode) != 0) return CommFail(kqplatform::ErrorFromErrno(errno));
    cfsetispeed(&mode, speed);
    cfsetospeed(&mode, speed);
    const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    mode.c_cflag = (mode.c_cflag & ~CSIZE) | sizes[dcb->ByteSize - 5];
    mode.c_cflag &= ~(PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (dcb->Parity) {
    case ODDPARITY: mode.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: mode.c_cflag |= PARENB; break;
    case MARKPARITY: mode.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case SPACEPARITY: mode.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (dcb->StopBits != ONESTOPBIT) mode.c_cflag |= CSTOPB;
    if (dcb->fOutxCtsFlow || dcb->fRtsControl == RTS_CONTROL_HANDSHAKE) mode.c_cflag |= CRTSCTS;
    mode.c_iflag &= ~(INPCK | IXON | IXOFF);
    if (dcb->fParity) mode.c_iflag |= INPCK;
    if (dcb->fOutX) mode.c_iflag |= IXON;
    if (dcb->fInX) mode.c_iflag |= IXOFF;
    mode.c_cc[VSTART] = static_cast<cc_t>(dcb->XonChar);
    mode.c_cc[VSTOP] = static_cast<cc_t>(dcb->XoffChar);
    if (tcsetattr(port->fd, TCSANOW, &mode) != 0) return CommFail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(port->lock);
    port->kept = *dcb;
    return TRUE;
}

BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    if (timeouts == nullptr) return CommFail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(port->lock);
    *timeouts = port->timeouts;
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    if (timeouts == nullptr) return CommFail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(port->lock);
    port->timeouts = *timeouts;
    return TRUE;
}

BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD outQueue) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    std::lock_guard<std::mutex> guard(port->lock);
    port->inQueue = inQueue;
    port->outQueue = outQueue;
    return TRUE;
}

BOOL PurgeComm(HANDLE file, DWORD flags) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    if (flags & ~(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
        return CommFail(ERROR_INVALID_PARAMETER);
    if (flags & PURGE_TXABORT) ++port->writeGeneration;
    if (flags & PURGE_RXABORT) ++port->readGeneration;
    const bool in = (flags & PURGE_RXCLEAR) != 0, out = (flags & PURGE_TXCLEAR) != 0;
    if (in || out) tcflush(port->fd, in && out ? TCIOFLUSH : in ? TCIFLUSH : TCOFLUSH);
    return TRUE;
}

BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT status) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    if (errors != nullptr) *errors = 0;
    if (status != nullptr) {
        std::memset(status, 0, sizeof(*status));
        int queued = 0;
        if (ioctl(port->fd, FIONREAD, &queued) == 0 && queued > 0) status->cbInQue = static_cast<DWORD>(queued);
        queued = 0;
        if (ioctl(port->fd, TIOCOUTQ, &queued) == 0 && queued > 0) status->cbOutQue = static_cast<DWORD>(queued);
    }
    return TRUE;
}

BOOL GetCommModemStatus(HANDLE file, LPDWORD modemStatus) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    if (modemStatus == nullptr) return CommFail(ERROR_INVALID_PARAMETER);
    *modemStatus = 0;
    int lines = 0;
    if (ioctl(port->fd, TIOCMGET, &lines) == 0) {
        if (lines & TIOCM_CTS) *modemStatus |= MS_CTS_ON;
        if (lines & TIOCM_DSR) *modemStatus |= MS_DSR_ON;
        if (lines & TIOCM_RNG) *modemStatus |= MS_RING_ON;
        if (lines & TIOCM_CAR) *modemStatus |= MS_RLSD_ON;
    }
    return TRUE;
}

BOOL EscapeCommFunction(HANDLE file, DWORD function) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    int bits = 0;
    switch (function) {
    case SETXOFF: tcflow(port->fd, TCOOFF); return TRUE;
    case SETXON: tcflow(port->fd, TCOON); return TRUE;
    case SETBREAK: ioctl(port->fd, TIOCSBRK); return TRUE;
    case CLRBREAK: ioctl(port->fd, TIOCCBRK); return TRUE;
    case SETRTS:
    case CLRRTS: bits = TIOCM_RTS; break;
    case SETDTR:
    case CLRDTR: bits = TIOCM_DTR; break;
    default: return CommFail(ERROR_INVALID_PARAMETER);
    }
    // A pty has no modem lines: nothing to drive.
    ioctl(port->fd, function == SETRTS || function == SETDTR ? TIOCMBIS : TIOCMBIC, &bits);
    return TRUE;
}

BOOL PlatformCommPortPath(HANDLE file, char* path, DWORD size) {
    std::shared_ptr<CommPort> port = CommLookup(file);
    if (!port) return FALSE;
    if (path == nullptr || size <= port->path.size()) return CommFail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(path, port->path.c_str(), port->path.size() + 1);
    return TRUE;
}
