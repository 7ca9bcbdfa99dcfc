// Overlapped datagram receives: one poller thread per process watches the
// sockets with a receive outstanding and completes them into the caller's
// buffers under the poller's lock, which closesocket also takes to cancel.
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/network/WinSock.h"
#include "platform/process/WinThread.h"
#include "platform/src/network/PosixNet.h"
#include "platform/src/network/SocketOverlapped.h"

namespace {

struct Pending {
    WSABUF buffer;
    sockaddr* from;
    int* fromLength;
    LPWSAOVERLAPPED overlapped;
};

constexpr long long kPollSliceMs = 5;

class Poller {
public:
    static Poller& Get() {
        static Poller* poller = new Poller;  // lives for the process
        return *poller;
    }

    void Add(int fd, const Pending& pending) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A thread does not survive fork: a child starts its own.
        if (m_owner != GetCurrentProcessId()) {
            m_owner = GetCurrentProcessId();
            std::thread([this] { Run(); }).detach();
        }
        m_pending.emplace(fd, pending);
        m_changed.notify_one();
    }

    void Cancel(int fd) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto range = m_pending.equal_range(fd);
        for (auto it = range.first; it != range.second; ++it) Complete(it->second, WSA_OPERATION_ABORTED, 0);
        m_pending.erase(range.first, range.second);
    }

    std::mutex& Mutex() { return m_mutex; }

private:
    static void Complete(Pending& pending, long status, long bytes) {
        pending.overlapped->InternalHigh = static_cast<ULONG_PTR>(bytes);
        pending.overlapped->Internal = static_cast<ULONG_PTR>(status);
        if (pending.overlapped->hEvent != nullptr) SetEvent(pending.overlapped->hEvent);
    }

    void Run() {
        const DWORD self = GetCurrentProcessId();
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_owner == self) {
            m_changed.wait(lock, [this] { return !m_pending.empty(); });
            std::vector<kqnet::PollEntry> entries;
            for (const auto& item : m_pending) {
                if (!entries.empty() && entries.back().fd == item.first) continue;
                entries.push_back({item.first, true, false, false, false, false, false});
            }
            lock.unlock();
            int error = 0;
            kqnet::Poll(entries, kPollSliceMs, error);
            lock.lock();
            for (const kqnet::PollEntry& entry : entries) {
                if (!entry.read && !entry.except) continue;
                auto it = m_pending.find(entry.fd);
                // Cancelled meanwhile (perhaps the number is another socket's now:
                // a receive that finds nothing leaves it pending).
                if (it == m_pending.end()) continue;
                Pending& pending = it->second;
                int receiveError = 0;
                long bytes = kqnet::RecvFromNow(entry.fd, pending.buffer.buf, pending.buffer.len, pending.from,
                                                pending.fromLength, receiveError);
                if (bytes < 0 && receiveError == WSAEWOULDBLOCK) continue;
                Complete(pending, bytes < 0 ? receiveError : 0, bytes < 0 ? 0 : bytes);
                m_pending.erase(it);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::multimap<int, Pending> m_pending;
    DWORD m_owner = 0;
};

int Fail(int error) {
    SetLastError(static_cast<DWORD>(error));
    return SOCKET_ERROR;
}

}  // namespace

namespace kqnet {

void CancelOverlapped(int fd) { Poller::Get().Cancel(fd); }

}  // namespace kqnet

SOCKET WSASocketW(int af, int type, int protocol, void* protocolInfo, unsigned group, DWORD) {
    if (protocolInfo != nullptr || group != 0) {
        SetLastError(WSAEINVAL);
        return INVALID_SOCKET;
    }
    return socket(af, type, protocol);
}

int WSARecvFrom(SOCKET s, LPWSABUF buffers, DWORD bufferCount, LPDWORD received, LPDWORD flags, sockaddr* from,
                int* fromLength, LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE completion) {
    if (buffers == nullptr || bufferCount != 1 || completion != nullptr) return Fail(WSAEINVAL);
    if (s == 0 || s == INVALID_SOCKET || s > 0x7fffffff) return Fail(WSAENOTSOCK);
    const int fd = static_cast<int>(s);
    if (flags != nullptr) *flags = 0;
    if (overlapped == nullptr) {
        int result = recvfrom(s, buffers->buf, static_cast<int>(buffers->len), 0, from, fromLength);
        if (result < 0) return SOCKET_ERROR;
        if (received != nullptr) *received = static_cast<DWORD>(result);
        return 0;
    }
    if (overlapped->hEvent != nullptr) ResetEvent(overlapped->hEvent);
    overlapped->Internal = WSA_IO_PENDING;
    overlapped->InternalHigh = 0;
    int error = 0;
    long bytes = kqnet::RecvFromNow(fd, buffers->buf, buffers->len, from, fromLength, error);
    if (bytes >= 0 || error != WSAEWOULDBLOCK) {
        overlapped->Internal = static_cast<ULONG_PTR>(bytes >= 0 ? 0 : error);
        overlapped->InternalHigh = static_cast<ULONG_PTR>(bytes >= 0 ? bytes : 0);
        if (overlapped->hEvent != nullptr) SetEvent(overlapped->hEvent);
        if (bytes < 0) return Fail(error);
        if (received != nullptr) *received = static_cast<DWORD>(bytes);
        return 0;
    }
    Poller::Get().Add(fd, Pending{*buffers, from, fromLength, overlapped});
    return Fail(WSA_IO_PENDING);
}

BOOL WSAGetOverlappedResult(SOCKET, LPWSAOVERLAPPED overlapped, LPDWORD transferred, BOOL wait, LPDWORD flags) {
    if (overlapped == nullptr || transferred == nullptr) {
        SetLastError(WSAEFAULT);
        return FALSE;
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(Poller::Get().Mutex());
            if (overlapped->Internal != static_cast<ULONG_PTR>(WSA_IO_PENDING)) {
                *transferred = static_cast<DWORD>(overlapped->InternalHigh);
                if (flags != nullptr) *flags = 0;
                if (overlapped->Internal == 0) return TRUE;
                SetLastError(static_cast<DWORD>(overlapped->Internal));
                return FALSE;
            }
        }
        if (!wait || overlapped->hEvent == nullptr) {
            SetLastError(WSA_IO_INCOMPLETE);
            return FALSE;
        }
        WaitForSingleObject(overlapped->hEvent, INFINITE);
    }
}
