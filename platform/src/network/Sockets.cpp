// Windows Sockets on the POSIX side of PosixNet.h.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/network/WinSock.h"
#include "platform/system/WinString.h"
#include "platform/src/network/PosixNet.h"
#include "platform/src/network/SocketOverlapped.h"

namespace {

std::atomic<int> g_startups{0};

int Fail(int error) {
    SetLastError(static_cast<DWORD>(error));
    return SOCKET_ERROR;
}

// The descriptor of a socket handle; -1 (WSAENOTSOCK) for none.
int Fd(SOCKET s) {
    if (s == 0 || s == INVALID_SOCKET || s > 0x7fffffff) return -1;
    return static_cast<int>(s);
}

std::string Utf8(LPCWSTR text) {
    std::string out;
    if (text == nullptr) return out;
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return out;
    out.resize(static_cast<size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], length, nullptr, nullptr);
    out.resize(static_cast<size_t>(length) - 1);
    return out;
}

std::u16string Wide(const std::string& text) {
    std::u16string out;
    if (text.empty()) return out;
    int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 1) return out;
    out.resize(static_cast<size_t>(length));
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], length);
    out.resize(static_cast<size_t>(length) - 1);
    return out;
}

bool Contains(const FD_SET* set, SOCKET s) {
    if (set == nullptr) return false;
    for (u_int i = 0; i < set->fd_count && i < KQ_WIN_FD_SETSIZE; ++i) {
        if (set->fd_array[i] == s) return true;
    }
    return false;
}

struct HostRecord {
    std::string name;
    std::vector<std::vector<char>> addresses;
    std::vector<char*> addressPointers;
    char* noAliases[1] = {nullptr};
    hostent entry{};
};

hostent* FillHost(HostRecord& record) {
    record.addressPointers.clear();
    for (auto& address : record.addresses) record.addressPointers.push_back(address.data());
    record.addressPointers.push_back(nullptr);
    record.entry.h_name = &record.name[0];
    record.entry.h_aliases = record.noAliases;
    record.entry.h_addrtype = AF_INET;
    record.entry.h_length = 4;
    record.entry.h_addr_list = record.addressPointers.data();
    return &record.entry;
}

}  // namespace

void PlatformFdSetAdd(SOCKET socket, FD_SET* set) {
    if (set == nullptr || Contains(set, socket) || set->fd_count >= KQ_WIN_FD_SETSIZE) return;
    set->fd_array[set->fd_count++] = socket;
}

void PlatformFdSetRemove(SOCKET socket, FD_SET* set) {
    if (set == nullptr) return;
    for (u_int i = 0; i < set->fd_count; ++i) {
        if (set->fd_array[i] == socket) {
            set->fd_array[i] = set->fd_array[--set->fd_count];
            return;
        }
    }
}

int __WSAFDIsSet(SOCKET socket, FD_SET* set) { return Contains(set, socket) ? 1 : 0; }

int WSAStartup(WORD versionRequested, LPWSADATA data) {
    if (data == nullptr) return WSAEFAULT;
    const BYTE major = static_cast<BYTE>(versionRequested & 0xff);
    const BYTE minor = static_cast<BYTE>(versionRequested >> 8);
    std::memset(data, 0, sizeof *data);
    data->wHighVersion = MAKEWORD(2, 2);
    if (major < 1 || (major == 1 && minor < 1)) {
        data->wVersion = MAKEWORD(2, 2);
        return WSAVERNOTSUPPORTED;
    }
    data->wVersion = major > 2 || (major == 2 && minor > 2) ? MAKEWORD(2, 2) : versionRequested;
    std::strcpy(data->szDescription, "WinSock 2.0");
    std::strcpy(data->szSystemStatus, "Running");
    ++g_startups;
    return 0;
}

int WSACleanup() {
    int count = g_startups.load();
    while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1)) {
    }
    if (count <= 0) return Fail(WSANOTINITIALISED);
    return 0;
}

int WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

SOCKET socket(int af, int type, int protocol) {
    int error = 0;
    int fd = kqnet::Socket(af, type, protocol, error);
    if (fd < 0) {
        SetLastError(static_cast<DWORD>(error));
        return INVALID_SOCKET;
    }
    return static_cast<SOCKET>(fd);
}

int closesocket(SOCKET s) {
    int fd = Fd(s);
    if (fd < 0) return Fail(WSAENOTSOCK);
    kqnet::CancelOverlapped(fd);
    if (kqnet::Close(fd) != 0) return Fail(WSAENOTSOCK);
    return 0;
}

#define KQ_SOCKET_CALL(call)            \
    int fd = Fd(s);                     \
    if (fd < 0) return Fail(WSAENOTSOCK); \
    int error = 0;                      \
    auto result = (call);               \
    if (result < 0) return Fail(error); \
    return static_cast<int>(result)

int bind(SOCKET s, const sockaddr* name, int nameLength) { KQ_SOCKET_CALL(kqnet::Bind(fd, name, nameLength, error)); }
int connect(SOCKET s, const sockaddr* name, int nameLength) {
    KQ_SOCKET_CALL(kqnet::Connect(fd, name, nameLength, error));
}
int listen(SOCKET s, int backlog) {
    KQ_SOCKET_CALL(kqnet::Listen(fd, backlog == SOMAXCONN ? 4096 : backlog, error));
}
int shutdown(SOCKET s, int how) { KQ_SOCKET_CALL(kqnet::Shutdown(fd, how, error)); }
int send(SOCKET s, const char* buffer, int length, int flags) {
    if (length < 0) return Fail(WSAEINVAL);
    KQ_SOCKET_CALL(kqnet::Send(fd, buffer, static_cast<size_t>(length), flags, error));
}
int recv(SOCKET s, char* buffer, int length, int flags) {
    if (length < 0) return Fail(WSAEINVAL);
    KQ_SOCKET_CALL(kqnet::Recv(fd, buffer, static_cast<size_t>(length), flags, error));
}
int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength) {
    if (length < 0) return Fail(WSAEINVAL);
    KQ_SOCKET_CALL(kqnet::SendTo(fd, buffer, static_cast<size_t>(length), flags, to, toLength, error));
}
int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength) {
    if (length < 0) return Fail(WSAEINVAL);
    KQ_SOCKET_CALL(kqnet::RecvFrom(fd, buffer, static_cast<size_t>(length), flags, from, fromLength, error));
}
int setsockopt(SOCKET s, int level, int name, const char* value, int length) {
    KQ_SOCKET_CALL(kqnet::SetOption(fd, level, name, value, length, error));
}
int getsockopt(SOCKET s, int level, int name, char* value, int* length) {
    KQ_SOCKET_CALL(kqnet::GetOption(fd, level, name, value, length, error));
}
int getsockname(SOCKET s, sockaddr* name, int* nameLength) {
    KQ_SOCKET_CALL(kqnet::GetSockName(fd, name, nameLength, error));
}

SOCKET accept(SOCKET s, sockaddr* address, int* addressLength) {
    int fd = Fd(s);
    if (fd < 0) {
        SetLastError(WSAENOTSOCK);
        return INVALID_SOCKET;
    }
    int error = 0;
    int accepted = kqnet::Accept(fd, address, addressLength, error);
    if (accepted < 0) {
        SetLastError(static_cast<DWORD>(error));
        return INVALID_SOCKET;
    }
    return static_cast<SOCKET>(accepted);
}

int ioctlsocket(SOCKET s, LONG command, ULONG* argument) {
    int fd = Fd(s);
    if (fd < 0) return Fail(WSAENOTSOCK);
    if (argument == nullptr) return Fail(WSAEFAULT);
    int error = 0;
    if (command == FIONREAD) {
        unsigned count = 0;
        if (kqnet::BytesWaiting(fd, count, error) != 0) return Fail(error);
        *argument = count;
        return 0;
    }
    if (command == FIONBIO) {
        if (kqnet::SetNonBlocking(fd, *argument != 0, error) != 0) return Fail(error);
        return 0;
    }
    return Fail(WSAEINVAL);
}

int select(int, FD_SET* readSet, FD_SET* writeSet, FD_SET* exceptSet, const TIMEVAL* timeout) {
    std::vector<kqnet::PollEntry> entries;
    std::vector<SOCKET> sockets;
    auto add = [&](FD_SET* set, int kind) {
        if (set == nullptr) return true;
        for (u_int i = 0; i < set->fd_count && i < KQ_WIN_FD_SETSIZE; ++i) {
            SOCKET s = set->fd_array[i];
            if (Fd(s) < 0) return false;
            size_t at = 0;
            while (at < sockets.size() && sockets[at] != s) ++at;
            if (at == sockets.size()) {
                sockets.push_back(s);
                entries.push_back(kqnet::PollEntry{Fd(s), false, false, false, false, false, false});
            }
            (kind == 0 ? entries[at].wantRead : kind == 1 ? entries[at].wantWrite : entries[at].wantExcept) = true;
        }
        return true;
    };
    if (!add(readSet, 0) || !add(writeSet, 1) || !add(exceptSet, 2)) return Fail(WSAENOTSOCK);
    if (entries.empty()) return Fail(WSAEINVAL);
    if (timeout != nullptr && (timeout->tv_sec < 0 || timeout->tv_usec < 0)) return Fail(WSAEINVAL);
    long long ms = timeout == nullptr ? -1
                                      : static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    int error = 0;
    int ready = kqnet::Poll(entries, ms, error);
    if (ready < 0) return Fail(error);
    auto keep = [&](FD_SET* set, int kind) {
        if (set == nullptr) return;
        FD_SET out{};
        for (size_t i = 0; i < entries.size(); ++i) {
            bool on = kind == 0 ? entries[i].read : kind == 1 ? entries[i].write : entries[i].except;
            if (on && Contains(set, sockets[i])) out.fd_array[out.fd_count++] = sockets[i];
        }
        *set = out;
    };
    keep(readSet, 0);
    keep(writeSet, 1);
    keep(exceptSet, 2);
    return ready;
}

u_short htons(u_short value) { return static_cast<u_short>((value >> 8) | (value << 8)); }
u_short ntohs(u_short value) { return htons(value); }
ULONG htonl(ULONG value) {
    return ((value & 0xffu) << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) | (value >> 24);
}
ULONG ntohl(ULONG value) { return htonl(value); }

ULONG inet_addr(const char* text) {
    if (text == nullptr) return INADDR_NONE;
    std::vector<unsigned char> address;
    std::string plain(text);
    if (plain.find(':') != std::string::npos || !kqnet::ParseNumericAddress(plain, AF_INET, address)) return INADDR_NONE;
    ULONG value;
    std::memcpy(&value, address.data() + 4, 4);
    return value;
}

char* inet_ntoa(IN_ADDR address) {
    static thread_local char text[16];
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&address.S_un.S_addr);
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

int GetAddrInfoW(PCWSTR nodeName, PCWSTR serviceName, const ADDRINFOW* hints, PADDRINFOW* result) {
    if (result == nullptr) {
        SetLastError(WSA_INVALID_PARAMETER);
        return WSA_INVALID_PARAMETER;
    }
    *result = nullptr;
    if (nodeName == nullptr && serviceName == nullptr) {
        SetLastError(WSAHOST_NOT_FOUND);
        return WSAHOST_NOT_FOUND;
    }
    std::string node = Utf8(nodeName), service = Utf8(serviceName);
    std::vector<kqnet::AddressInfo> found;
    int code = kqnet::GetAddrInfo(nodeName ? &node : nullptr, serviceName ? &service : nullptr,
                                  hints ? hints->ai_flags : 0, hints ? hints->ai_family : AF_UNSPEC,
                                  hints ? hints->ai_socktype : 0, hints ? hints->ai_protocol : 0, found);
    if (code != 0) {
        SetLastError(static_cast<DWORD>(code));
        return code;
    }
    ADDRINFOW* head = nullptr;
    ADDRINFOW** tail = &head;
    for (const kqnet::AddressInfo& info : found) {
        auto* entry = new ADDRINFOW{};
        entry->ai_flags = info.flags;
        entry->ai_family = info.family;
        entry->ai_socktype = info.socktype;
        entry->ai_protocol = info.protocol;
        entry->ai_addrlen = info.address.size();
        auto* bytes = new unsigned char[info.address.size()];
        std::memcpy(bytes, info.address.data(), info.address.size());
        entry->ai_addr = reinterpret_cast<sockaddr*>(bytes);
        if (!info.canonicalName.empty()) {
            std::u16string name = Wide(info.canonicalName);
            entry->ai_canonname = new WCHAR[name.size() + 1];
            std::memcpy(entry->ai_canonname, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
        }
        *tail = entry;
        tail = &entry->ai_next;
    }
    *result = head;
    SetLastError(0);
    return 0;
}

void FreeAddrInfoW(PADDRINFOW list) {
    while (list != nullptr) {
        ADDRINFOW* next = list->ai_next;
        delete[] reinterpret_cast<unsigned char*>(list->ai_addr);
        delete[] list->ai_canonname;
        delete list;
        list = next;
    }
}

int GetNameInfoW(const sockaddr* address, int addressLength, PWSTR host, DWORD hostLength, PWSTR service,
                 DWORD serviceLength, int flags) {
    if ((host == nullptr || hostLength == 0) && (service == nullptr || serviceLength == 0)) {
        SetLastError(WSAHOST_NOT_FOUND);
        return WSAHOST_NOT_FOUND;
    }
    std::string hostText, serviceText;
    const bool wantHost = host != nullptr && hostLength > 0, wantService = service != nullptr && serviceLength > 0;
    int code = kqnet::GetNameInfo(address, addressLength, wantHost ? &hostText : nullptr,
                                  wantService ? &serviceText : nullptr, flags);
    if (code != 0) {
        SetLastError(static_cast<DWORD>(code));
        return code;
    }
    std::u16string wideHost = Wide(hostText), wideService = Wide(serviceText);
    if ((wantHost && wideHost.size() + 1 > hostLength) || (wantService && wideService.size() + 1 > serviceLength)) {
        SetLastError(WSAEFAULT);
        return WSAEFAULT;
    }
    if (wantHost) std::memcpy(host, wideHost.c_str(), (wideHost.size() + 1) * sizeof(WCHAR));
    if (wantService) std::memcpy(service, wideService.c_str(), (wideService.size() + 1) * sizeof(WCHAR));
    SetLastError(0);
    return 0;
}

hostent* gethostbyname(const char* name) {
    static thread_local HostRecord record;
    if (name == nullptr) {
        SetLastError(WSAEFAULT);
        return nullptr;
    }
    std::string node(name);
    std::vector<kqnet::AddressInfo> found;
    int code = kqnet::GetAddrInfo(&node, nullptr, 0x2, AF_INET, SOCK_STREAM, 0, found);
    if (code != 0) {
        SetLastError(static_cast<DWORD>(code == WSATRY_AGAIN ? WSATRY_AGAIN : WSAHOST_NOT_FOUND));
        return nullptr;
    }
    record.name = found.front().canonicalName.empty() ? node : found.front().canonicalName;
    record.addresses.clear();
    for (const kqnet::AddressInfo& info : found) {
        if (info.address.size() >= 8) record.addresses.emplace_back(info.address.begin() + 4, info.address.begin() + 8);
    }
    return FillHost(record);
}

hostent* gethostbyaddr(const char* address, int length, int type) {
    static thread_local HostRecord record;
    if (address == nullptr || type != AF_INET || length != 4) {
        SetLastError(address == nullptr ? WSAEFAULT : WSAEAFNOSUPPORT);
        return nullptr;
    }
    sockaddr_in in{};
    in.sin_family = AF_INET;
    std::memcpy(&in.sin_addr, address, 4);
    std::string host;
    int code = kqnet::GetNameInfo(&in, sizeof in, &host, nullptr, 0x04);
    if (code != 0) {
        SetLastError(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    record.name = host;
    record.addresses.assign(1, std::vector<char>(address, address + 4));
    return FillHost(record);
}

int WSAStringToAddressW(LPWSTR text, int family, LPVOID, sockaddr* address, int* addressLength) {
    if (text == nullptr || address == nullptr || addressLength == nullptr) return Fail(WSAEFAULT);
    if (family != AF_INET && family != AF_INET6) return Fail(WSAEINVAL);
    std::vector<unsigned char> parsed;
    if (!kqnet::ParseNumericAddress(Utf8(text), family, parsed)) return Fail(WSAEINVAL);
    if (*addressLength < static_cast<int>(parsed.size())) {
        *addressLength = static_cast<int>(parsed.size());
        return Fail(WSAEFAULT);
    }
    std::memcpy(address, parsed.data(), parsed.size());
    *addressLength = static_cast<int>(parsed.size());
    return 0;
}
