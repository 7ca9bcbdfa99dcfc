// The POSIX side of the sockets layer (see PosixNet.h).
#include "platform/src/network/PosixNet.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <netinet/icmp6.h>
#include <netinet/tcp.h>
#include <netpacket/packet.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <atomic>
#include <cstring>
#include <map>

namespace kqnet {
namespace {

// Carries Winsock-style calls over to Linux: families, flags, options and addresses come in with
// their Windows values and are mapped before the system call, and errno or resolver codes go back
// as WSA codes. Addresses pass through ToLinux on the way in and ToWindows or CopyOut on the way
// out, so callers handle Windows family numbers only. Sockets are plain file descriptors that the
// caller closes, apart from the one Echo opens for itself. An error argument is written only on
// failure, so the return value has to be looked at first.
constexpr int kWinInet6 = 23;
constexpr int kWinSolSocket = 0xffff;
constexpr int kWinIpProtoIpv6 = 41;
constexpr int kWinIpProtoTcp = 6;

// WSA codes of the resolver.
constexpr int kWsaHostNotFound = 11001, kWsaTryAgain = 11002, kWsaNoRecovery = 11003, kWsaAfNoSupport = 10047,
              kWsaInval = 10022, kWsaNoBufs = 10055, kWsaTypeNotFound = 10109, kWsaSockNoSupport = 10044,
              kWsaFault = 10014, kWsaMsgSize = 10040, kWsaNoProtoOpt = 10042;

// An unknown family gives -1, because 0 is taken by AF_UNSPEC. GetAddrInfo accepts the unspecified
// family; Socket turns it down.
int LinuxFamily(int winFamily) {
    if (winFamily == 2) return AF_INET;
    if (winFamily == kWinInet6) return AF_INET6;
    if (winFamily == 0) return AF_UNSPEC;
    return -1;
}

// The way back from LinuxFamily; a family without a Windows number here gives -1, and GetAddrInfo
// drops such entries.
int WinFamily(int linuxFamily) {
    if (linuxFamily == AF_INET) return 2;
    if (linuxFamily == AF_INET6) return kWinInet6;
    return linuxFamily == AF_UNSPEC ? 0 : -1;
}

// A Windows-layout address as the C library's; false when the family or
// length is wrong (error set to WSAEFAULT or WSAEAFNOSUPPORT).
bool ToLinux(const void* winAddress, int length, sockaddr_storage& out, socklen_t& outLength, int& error) {
    if (winAddress == nullptr || length < 2) {
        error = kWsaFault;
        return false;
    }
    unsigned short family;
    // Copied out by bytes because the caller's buffer need not be aligned for a short.
    std::memcpy(&family, winAddress, 2);
    std::memset(&out, 0, sizeof out);
    if (family == 2) {
        if (length < static_cast<int>(sizeof(sockaddr_in))) {
            error = kWsaFault;
            return false;
        }
        // Port and address sit at the same offsets in both layouts, so the structure is copied
        // whole and only the family number is replaced. A longer buffer is accepted and its rest
        // ignored.
        std::memcpy(&out, winAddress, sizeof(sockaddr_in));
        out.ss_family = AF_INET;
        outLength = sizeof(sockaddr_in);
        return true;
    }
    if (family == kWinInet6) {
        if (length < static_cast<int>(sizeof(sockaddr_in6))) {
            error = kWsaFault;
            return false;
        }
        std::memcpy(&out, winAddress, sizeof(sockaddr_in6));
        // This is where the numbers really differ: the 23 just copied in would mean another family
        // to the kernel.
        out.ss_family = AF_INET6;
        outLength = sizeof(sockaddr_in6);
        return true;
    }
    error = kWsaAfNoSupport;
    return false;
}

// A null address or a family other than IPv4 and IPv6 gives an empty vector, which CopyOut passes
// on as length 0.
std::vector<unsigned char> ToWindows(const sockaddr* address) {
    std::vector<unsigned char> bytes;
    if (address == nullptr) return bytes;
    size_t size = address->sa_family == AF_INET ? sizeof(sockaddr_in)
                  : address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : 0;
    if (size == 0) return bytes;
    bytes.assign(reinterpret_cast<const unsigned char*>(address), reinterpret_cast<const unsigned char*>(address) + size);
    unsigned short family = static_cast<unsigned short>(WinFamily(address->sa_family));
    std::memcpy(bytes.data(), &family, 2);
    return bytes;
}

// Copies a converted address into a caller's Windows-layout buffer.
bool CopyOut(const sockaddr* address, void* winAddress, int* length, int& error) {
    // A caller that does not want the address passes null for either pointer, and that counts as
    // success.
    if (winAddress == nullptr || length == nullptr) return true;
    std::vector<unsigned char> bytes = ToWindows(address);
    // A short buffer is left untouched, and so is the length: 16 bytes offered for a 28-byte IPv6
    // address fail with WSAEFAULT.
    if (static_cast<int>(bytes.size()) > *length) {
        error = kWsaFault;
        return false;
    }
    std::memcpy(winAddress, bytes.data(), bytes.size());
    *length = static_cast<int>(bytes.size());
    return true;
}

int LinuxFlags(int winFlags) {
    // Without MSG_NOSIGNAL a send on a broken connection would raise SIGPIPE and could end the
    // process; with it the call fails with EPIPE. Flag bits not listed here are dropped.
    int flags = MSG_NOSIGNAL;
    if (winFlags & 0x1) flags |= MSG_OOB;
    if (winFlags & 0x2) flags |= MSG_PEEK;
    return flags;
}

// Maps a level and name pair to Linux's numbers, and returns false for a pair it does not know,
// leaving both outputs unset. An option has to be added here before SetOption or GetOption can
// reach it.
bool LinuxOption(int winLevel, int winName, int& level, int& name) {
    if (winLevel == kWinSolSocket) {
        // The option numbers of the two systems differ, so an unlisted one is refused instead of
        // being passed on under the same number.
        static const std::map<int, int> names = {{0x0004, SO_REUSEADDR}, {0x0008, SO_KEEPALIVE},
                                                 {0x0020, SO_BROADCAST}, {0x0080, SO_LINGER},
                                                 {0x1001, SO_SNDBUF},    {0x1002, SO_RCVBUF},
                                                 {0x1005, SO_SNDTIMEO},  {0x1006, SO_RCVTIMEO},
                                                 {0x1007, SO_ERROR},     {0x1008, SO_TYPE}};
        auto found = names.find(winName);
        if (found == names.end()) return false;
        level = SOL_SOCKET;
        name = found->second;
        return true;
    }
    if (winLevel == kWinIpProtoIpv6 && winName == 27) {
        level = IPPROTO_IPV6;
        name = IPV6_V6ONLY;
        return true;
    }
    if (winLevel == kWinIpProtoTcp && winName == 1) {
        level = IPPROTO_TCP;
        name = TCP_NODELAY;
        return true;
    }
    return false;
}

int WsaFromGai(int code) {
    switch (code) {
        case 0: return 0;
        case EAI_AGAIN: return kWsaTryAgain;
        case EAI_BADFLAGS: return kWsaInval;
        case EAI_FAIL: return kWsaNoRecovery;
        case EAI_FAMILY: return kWsaAfNoSupport;
        case EAI_MEMORY: return kWsaNoBufs;
        case EAI_SERVICE: return kWsaTypeNotFound;
        case EAI_SOCKTYPE: return kWsaSockNoSupport;
        // Here the real reason is in errno, so this has to run before another library call can
        // change it.
        case EAI_SYSTEM: return WsaFromErrno(errno);
        // Takes in the unknown-name answer along with every code not listed above.
        default: return kWsaHostNotFound;
    }
}

int LinuxNameFlags(int winFlags) {
    int flags = 0;
    if (winFlags & 0x01) flags |= NI_NOFQDN;
    if (winFlags & 0x02) flags |= NI_NUMERICHOST;
    if (winFlags & 0x04) flags |= NI_NAMEREQD;
    if (winFlags & 0x08) flags |= NI_NUMERICSERV;
    if (winFlags & 0x10) flags |= NI_DGRAM;
    return flags;
}

// The monotonic clock is not moved when the system time is set, so deadlines and round-trip times
// built on it stay right.
long long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The Internet checksum: the complement of the 16-bit one's-complement sum. The bytes 08 00 00 00
// 12 34 00 01 add up to 1A35, whose complement is E5CA. The checksum field itself must be zero
// while this runs.
unsigned short Checksum(const unsigned char* data, size_t size) {
    unsigned long sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<unsigned>(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (size % 2) sum += static_cast<unsigned>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    // The words were read high byte first, so the result is put in network order and can be copied
    // into the packet as it stands.
    return htons(static_cast<unsigned short>(~sum & 0xffff));
}

}  // namespace

// Codes without a line of their own become 10022. Several errno values may share a code: a closed
// descriptor and one that is no socket both give 10038.
int WsaFromErrno(int error) {
    switch (error) {
        case 0: return 0;
        case EINTR: return 10004;
        case EBADF: return 10038;
        case EACCES: case EPERM: return 10013;
        case EFAULT: return 10014;
        case EINVAL: return 10022;
        case EMFILE: case ENFILE: return 10024;
        case EAGAIN: return 10035;
        case EINPROGRESS: return 10036;
        case EALREADY: return 10037;
        case ENOTSOCK: return 10038;
        case EDESTADDRREQ: return 10039;
        case EMSGSIZE: return 10040;
        case EPROTOTYPE: return 10041;
        case ENOPROTOOPT: return 10042;
        case EPROTONOSUPPORT: return 10043;
        case ESOCKTNOSUPPORT: return 10044;
        case EOPNOTSUPP: return 10045;
        case EPFNOSUPPORT: return 10046;
        case EAFNOSUPPORT: return 10047;
        case EADDRINUSE: return 10048;
        case EADDRNOTAVAIL: return 10049;
        case ENETDOWN: return 10050;
        case ENETUNREACH: return 10051;
        case ENETRESET: return 10052;
        case ECONNABORTED: return 10053;
        case ECONNRESET: return 10054;
        case ENOBUFS: case ENOMEM: return 10055;
        case EISCONN: return 10056;
        case ENOTCONN: return 10057;
        case ESHUTDOWN: case EPIPE: return 10058;
        case ETIMEDOUT: return 10060;
        case ECONNREFUSED: return 10061;
        case EHOSTDOWN: return 10064;
        case EHOSTUNREACH: return 10065;
        default: return 10022;
    }
}

int Socket(int winFamily, int type, int protocol, int& error) {
    int family = LinuxFamily(winFamily);
    if (family < 0 || family == AF_UNSPEC) {
        error = kWsaAfNoSupport;
        return -1;
    }
    // type goes through unchanged, with close-on-exec added so that programs started later do not
    // inherit the socket.
    int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (fd < 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    if (fd == 0) {
        // 0 is no socket on Windows.
        int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
        // Saved before the close, which may change errno.
        int saved = errno;
        ::close(fd);
        if (moved < 0) {
            error = WsaFromErrno(saved);
            return -1;
        }
        fd = moved;
    }
    return fd;
}

int Close(int fd) { return ::close(fd); }

int Bind(int fd, const void* winAddress, int length, int& error) {
    sockaddr_storage address;
    socklen_t size;
    // ToLinux has already set error when it fails.
    if (!ToLinux(winAddress, length, address, size, error)) return -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    return 0;
}

// On a non-blocking socket an attempt still under way also returns -1, with the code for
// EINPROGRESS, 10036, while the kernel goes on connecting.
int Connect(int fd, const void* winAddress, int length, int& error) {
    sockaddr_storage address;
    socklen_t size;
    if (!ToLinux(winAddress, length, address, size, error)) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    return 0;
}

int Listen(int fd, int backlog, int& error) {
    if (::listen(fd, backlog) != 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    return 0;
}

int Accept(int fd, void* winAddress, int* length, int& error) {
    sockaddr_storage address;
    socklen_t size = sizeof address;
    int accepted = ::accept4(fd, reinterpret_cast<sockaddr*>(&address), &size, SOCK_CLOEXEC);
    if (accepted < 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    // The connection is already taken from the queue at this point, so when its address does not
    // fit the caller's buffer it is closed; otherwise its descriptor would be lost.
    if (!CopyOut(reinterpret_cast<sockaddr*>(&address), winAddress, length, error)) {
        ::close(accepted);
        return -1;
    }
    return accepted;
}

// how needs no mapping, since 0, 1 and 2 stand for receiving, sending and both on either system.
int Shutdown(int fd, int how, int& error) {
    if (::shutdown(fd, how) != 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    return 0;
}

// Works like select over a list: fills the read, write and except marks of each entry and returns
// how many marks are set, so one socket that is both readable and writable counts as 2. A negative
// timeout waits without limit, and a timeout that runs out returns 0.
int Poll(std::vector<PollEntry>& entries, long long timeoutMs, int& error) {
    std::vector<pollfd> fds;
    for (const PollEntry& entry : entries) {
        pollfd fd{entry.fd, 0, 0};
        if (entry.wantRead) fd.events |= POLLIN;
        if (entry.wantWrite) fd.events |= POLLOUT;
        if (entry.wantExcept) fd.events |= POLLPRI;
        fds.push_back(fd);
    }
    // Held as a point in time, so that a wait broken by a signal goes on with what is left instead
    // of starting over.
    const long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    int ready;
    for (;;) {
        int wait = -1;
        if (deadline >= 0) {
            long long left = deadline - NowMs();
            // poll takes an int, so a long wait is capped at 0x7fffffff ms, and a deadline already
            // passed becomes a check without waiting.
            wait = left < 0 ? 0 : static_cast<int>(left > 0x7fffffff ? 0x7fffffff : left);
        }
        ready = ::poll(fds.data(), fds.size(), wait);
        if (ready >= 0 || errno != EINTR) break;
    }
    if (ready < 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    int count = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // One bad descriptor fails the whole call; entries before it may already have their marks
        // set.
        if (fds[i].revents & POLLNVAL) {
            error = 10038;
            return -1;
        }
        // A closed or failed connection counts as readable and writable, so the caller wakes up
        // and learns the reason from its next call. poll reports these two events even when they
        // were not asked for.
        const bool hangup = (fds[i].revents & (POLLHUP | POLLERR)) != 0;
        entries[i].read = entries[i].wantRead && ((fds[i].revents & POLLIN) || hangup);
        entries[i].write = entries[i].wantWrite && ((fds[i].revents & POLLOUT) || hangup);
        entries[i].except = entries[i].wantExcept && (fds[i].revents & POLLPRI);
        // Each mark is a bool and adds 0 or 1.
        count += entries[i].read + entries[i].write + entries[i].except;
    }
    return count;
}

// May send fewer bytes than asked; the count returned is what the kernel took.
long Send(int fd, const void* data, std::size_t size, int winFlags, int& error) {
    ssize_t sent = ::send(fd, data, size, LinuxFlags(winFlags));
    if (sent < 0) error = WsaFromErrno(errno);
    return static_cast<long>(sent);
}

long Recv(int fd, void* data, std::size_t size, int winFlags, int& error) {
    // MSG_NOSIGNAL concerns sending only, so it is taken off again. A result of 0 on a stream
    // socket means that the peer has closed its side.
    ssize_t received = ::recv(fd, data, size, LinuxFlags(winFlags) & ~MSG_NOSIGNAL);
    if (received < 0) error = WsaFromErrno(errno);
    return static_cast<long>(received);
}

long SendTo(int fd, const void* data, std::size_t size, int winFlags, const void* winAddress, int length,
            int& error) {
    // Without a destination this is an ordinary send on a connected socket.
    if (winAddress == nullptr) return Send(fd, data, size, winFlags, error);
    sockaddr_storage address;
    socklen_t addressSize;
    if (!ToLinux(winAddress, length, address, addressSize, error)) return -1;
    ssize_t sent = ::sendto(fd, data, size, LinuxFlags(winFlags), reinterpret_cast<sockaddr*>(&address), addressSize);
    if (sent < 0) error = WsaFromErrno(errno);
    return static_cast<long>(sent);
}

namespace {
long ReceiveDatagram(int fd, void* data, std::size_t size, int linuxFlags, void* winAddress, int* length,
                     int& error);
}  // namespace

long RecvFrom(int fd, void* data, std::size_t size, int winFlags, void* winAddress, int* length, int& error) {
    return ReceiveDatagram(fd, data, size, LinuxFlags(winFlags) & ~MSG_NOSIGNAL, winAddress, length, error);
}

// MSG_DONTWAIT keeps this one call from blocking and leaves the socket's own mode alone; with
// nothing waiting it returns -1 and 10035.
long RecvFromNow(int fd, void* data, std::size_t size, void* winAddress, int* length, int& error) {
    return ReceiveDatagram(fd, data, size, MSG_DONTWAIT, winAddress, length, error);
}

namespace {
long ReceiveDatagram(int fd, void* data, std::size_t size, int linuxFlags, void* winAddress, int* length,
                     int& error) {
    sockaddr_storage address;
    std::memset(&address, 0, sizeof address);
    iovec io{data, size};
    msghdr message{};
    message.msg_name = &address;
    message.msg_namelen = sizeof address;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    // recvmsg is used because it reports in msg_flags whether the datagram was cut, which a plain
    // byte count would not show.
    ssize_t received = ::recvmsg(fd, &message, linuxFlags);
    if (received < 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    // A connected stream gives no sender address; winAddress and length are then left as they
    // were.
    if (message.msg_namelen > 0 && !CopyOut(reinterpret_cast<sockaddr*>(&address), winAddress, length, error)) {
        return -1;
    }
    // As on Windows, a datagram larger than the buffer is an error although its first part has
    // been delivered. data and the sender's address are filled in by now, and the rest of the
    // datagram is gone unless the call only peeked.
    if (message.msg_flags & MSG_TRUNC) {
        error = kWsaMsgSize;
        return -1;
    }
    return static_cast<long>(received);
}
}  // namespace

// Timeouts, plain integers and linger have different layouts on the two systems, so each kind is
// converted in its own branch below.
int SetOption(int fd, int winLevel, int winName, const void* value, int length, int& error) {
    int level, name;
    if (!LinuxOption(winLevel, winName, level, name)) {
        error = kWsaNoProtoOpt;
        return -1;
    }
    if (value == nullptr || length < 0) {
        error = kWsaFault;
        return -1;
    }
    int option = 0;
    if (name == SO_SNDTIMEO || name == SO_RCVTIMEO) {
        // Windows gives milliseconds as a DWORD.
        if (length < 4) {
            error = kWsaFault;
            return -1;
        }
        unsigned ms;
        std::memcpy(&ms, value, 4);
        // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us. Zero means no
        // timeout on both systems.
        timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
        if (::setsockopt(fd, level, name, &tv, sizeof tv) != 0) {
            error = WsaFromErrno(errno);
            return -1;
        }
        return 0;
    }
    if (name != SO_LINGER) {
        // Windows accepts a one-byte BOOL for these.
        if (length >= 4) std::memcpy(&option, value, 4);
        else if (length >= 1) option = *static_cast<const unsigned char*>(value);
        else {
            error = kWsaFault;
            return -1;
        }
        // Windows gives a receive buffer of the size asked to any process;
        // beyond the kernel's limit for unprivileged sockets only the forced
        // form does, where the process may use it.
        if (name == SO_RCVBUF && option > 0 && ::setsockopt(fd, level, SO_RCVBUFFORCE, &option, sizeof option) == 0)
            return 0;
        if (::setsockopt(fd, level, name, &option, sizeof option) != 0) {
            error = WsaFromErrno(errno);
            return -1;
        }
        return 0;
    }
    // Windows' linger is two u_shorts.
    if (length < 4) {
        error = kWsaFault;
        return -1;
    }
    // The first half is the on/off switch, the second the time in seconds; Linux wants both as
    // ints.
    unsigned short parts[2];
    std::memcpy(parts, value, 4);
    ::linger l{parts[0], parts[1]};
    if (::setsockopt(fd, level, name, &l, sizeof l) != 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    return 0;
}

// Reads integer options only: linger and the two timeouts are refused although SetOption takes
// them, because their values do not fit the single int handed back here.
int GetOption(int fd, int winLevel, int winName, void* value, int* length, int& error) {
    int level, name;
    if (!LinuxOption(winLevel, winName, level, name) || name == SO_LINGER || name == SO_SNDTIMEO ||
        name == SO_RCVTIMEO) {
        error = kWsaNoProtoOpt;
        return -1;
    }
    if (value == nullptr || length == nullptr || *length < 4) {
        error = kWsaFault;
        return -1;
    }
    int option = 0;
    socklen_t size = sizeof option;
    if (::getsockopt(fd, level, name, &option, &size) != 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    // Reading SO_ERROR also clears it in the kernel, so the caller gets a pending error once. It
    // is an errno value and has to be mapped like the others.
    if (name == SO_ERROR) option = WsaFromErrno(option);
    std::memcpy(value, &option, 4);
    *length = 4;
    return 0;
}

int GetSockName(int fd, void* winAddress, int* length, int& error) {
    sockaddr_storage address;
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    // Unlike in Accept, the address is the whole purpose of the call, so a null pointer is an
    // error here and not a request to skip it.
    if (winAddress == nullptr || length == nullptr) {
        error = kWsaFault;
        return -1;
    }
    return CopyOut(reinterpret_cast<sockaddr*>(&address), winAddress, length, error) ? 0 : -1;
}

int BytesWaiting(int fd, unsigned& count, int& error) {
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) != 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    count = static_cast<unsigned>(waiting);
    return 0;
}

// Reads the flags first and changes just the one bit, so other status flags on the descriptor
// survive.
int SetNonBlocking(int fd, bool on, int& error) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) != 0) {
        error = WsaFromErrno(errno);
        return -1;
    }
    return 0;
}

// Returns 0 or a WSA code instead of -1. results is emptied first, so after a failure it holds
// nothing from an earlier lookup.
int GetAddrInfo(const std::string* node, const std::string* service, int winFlags, int winFamily, int socktype,
                int protocol, std::vector<AddressInfo>& results) {
    results.clear();
    addrinfo hints{};
    int family = LinuxFamily(winFamily);
    if (family < 0) return kWsaAfNoSupport;
    hints.ai_family = family;
    hints.ai_socktype = socktype;
    hints.ai_protocol = protocol;
    // The flag bits are mapped one by one, since the two systems number them differently; unlisted
    // bits are ignored.
    if (winFlags & 0x1) hints.ai_flags |= AI_PASSIVE;
    if (winFlags & 0x2) hints.ai_flags |= AI_CANONNAME;
    if (winFlags & 0x4) hints.ai_flags |= AI_NUMERICHOST;
    if (winFlags & 0x8) hints.ai_flags |= AI_NUMERICSERV;
    if (winFlags & 0x100) hints.ai_flags |= AI_ALL;
    if (winFlags & 0x400) hints.ai_flags |= AI_ADDRCONFIG;
    if (winFlags & 0x800) hints.ai_flags |= AI_V4MAPPED;
    addrinfo* list = nullptr;
    int code = ::getaddrinfo(node ? node->c_str() : nullptr, service ? service->c_str() : nullptr, &hints, &list);
    if (code != 0) return WsaFromGai(code);
    for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        AddressInfo info;
        info.family = WinFamily(entry->ai_family);
        // Entries that could not be shown in Windows layout are left out, which is why the list
        // may end up empty although the lookup succeeded.
        if (info.family <= 0) continue;
        // Each result carries the caller's Windows flags, not the Linux ones in the entry.
        info.flags = winFlags;
        info.socktype = entry->ai_socktype;
        info.protocol = entry->ai_protocol;
        info.address = ToWindows(entry->ai_addr);
        if (entry->ai_canonname != nullptr) info.canonicalName = entry->ai_canonname;
        results.push_back(std::move(info));
    }
    ::freeaddrinfo(list);
    return results.empty() ? kWsaHostNotFound : 0;
}

// host and service may each be null when not wanted. Neither string is changed unless the whole
// lookup succeeds, and the return value is 0 or a WSA code.
int GetNameInfo(const void* winAddress, int length, std::string* host, std::string* service, int winFlags) {
    sockaddr_storage address;
    socklen_t size;
    int error = 0;
    if (!ToLinux(winAddress, length, address, size, error)) return error;
    char hostText[NI_MAXHOST];
    char serviceText[NI_MAXSERV];
    int code = ::getnameinfo(reinterpret_cast<sockaddr*>(&address), size, host ? hostText : nullptr,
                             host ? sizeof hostText : 0, service ? serviceText : nullptr,
                             service ? sizeof serviceText : 0, LinuxNameFlags(winFlags));
    if (code != 0) return WsaFromGai(code);
    if (host) *host = hostText;
    if (service) *service = serviceText;
    return 0;
}

// Reads an IPv4 text with an optional ":port", or an IPv6 text with an optional zone and, in
// brackets, an optional port. No name is looked up, and winAddress is written only on success. An
// absent port gives 0.
bool ParseNumericAddress(const std::string& text, int winFamily, std::vector<unsigned char>& winAddress) {
    std::string host = text;
    long port = 0;
    const bool v6 = winFamily == kWinInet6;
    if (!v6 && winFamily != 2) return false;
    if (v6 && !host.empty() && host[0] == '[') {
        size_t close = host.find(']');
        if (close == std::string::npos) return false;
        std::string rest = host.substr(close + 1);
        // For "[::1]:80" the bracket is at 4, so host becomes "::1" and rest is ":80".
        host = host.substr(1, close - 1);
        if (!rest.empty()) {
            // A colon and one to five digits: the bound, together with the digit check, keeps stol
            // from throwing.
            if (rest[0] != ':' || rest.size() < 2 || rest.size() > 6) return false;
            for (size_t i = 1; i < rest.size(); ++i) {
                if (rest[i] < '0' || rest[i] > '9') return false;
            }
            port = std::stol(rest.substr(1));
        }
    } else if (!v6) {
        // An IPv6 text without brackets does not come here, because its colons belong to the
        // address.
        size_t colon = host.find(':');
        if (colon != std::string::npos) {
            std::string digits = host.substr(colon + 1);
            if (digits.empty() || digits.size() > 5) return false;
            for (char c : digits) {
                if (c < '0' || c > '9') return false;
            }
            port = std::stol(digits);
            host = host.substr(0, colon);
        }
    }
    // Five digits reach up to 99999, so the range still needs its own check before the cast to 16
    // bits.
    if (port > 65535) return false;
    if (!v6) {
        in_addr address;
        if (::inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
        sockaddr_in out{};
        out.sin_family = AF_INET;
        out.sin_port = htons(static_cast<unsigned short>(port));
        out.sin_addr = address;
        winAddress = ToWindows(reinterpret_cast<sockaddr*>(&out));
        return true;
    }
    unsigned scope = 0;
    // The zone has to come off before inet_pton, which does not accept it.
    size_t percent = host.find('%');
    if (percent != std::string::npos) {
        std::string zone = host.substr(percent + 1);
        host = host.substr(0, percent);
        if (zone.empty()) return false;
        bool digits = true;
        for (char c : zone) digits = digits && c >= '0' && c <= '9';
        if (digits) {
            // The largest scope, 4294967295, has ten digits; the limit also keeps stoull from
            // overflowing.
            if (zone.size() > 10) return false;
            unsigned long long value = std::stoull(zone);
            if (value > 0xffffffffull) return false;
            scope = static_cast<unsigned>(value);
        } else {
            // A zone that is not a number is taken as the name of an interface on this machine,
            // and 0 means there is none.
            scope = if_nametoindex(zone.c_str());
            if (scope == 0) return false;
        }
    }
    in6_addr address;
    if (::inet_pton(AF_INET6, host.c_str(), &address) != 1) return false;
    sockaddr_in6 out{};
    out.sin6_family = AF_INET6;
    out.sin6_port = htons(static_cast<unsigned short>(port));
    out.sin6_addr = address;
    out.sin6_scope_id = scope;
    winAddress = ToWindows(reinterpret_cast<sockaddr*>(&out));
    return true;
}

// Asks for the numeric form only, so no name server is consulted; an address that can't be
// converted gives an empty text.
std::string NumericText(const void* winAddress, int length) {
    std::string host;
    if (GetNameInfo(winAddress, length, &host, nullptr, 0x02) != 0) return std::string();
    return host;
}

// Sends one echo request and waits for its answer. status is 0 for a reply, 1 when the time ran
// out, 2 for an unreachable target, 3 when sending was not permitted, 4 when no socket could be
// had and 5 for another send error. An address that can't be converted returns the result as
// constructed.
EchoResult Echo(const void* winDestination, int length, const void* payload, std::size_t size, int ttl,
                unsigned timeoutMs) {
    EchoResult result;
    sockaddr_storage destination;
    socklen_t destinationSize;
    int error = 0;
    if (!ToLinux(winDestination, length, destination, destinationSize, error)) return result;
    const bool v6 = destination.ss_family == AF_INET6;
    const int protocol = v6 ? static_cast<int>(IPPROTO_ICMPV6) : static_cast<int>(IPPROTO_ICMP);
    // An unprivileged echo socket where the system allows it, else a raw one.
    bool raw = false;
    int fd = ::socket(destination.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, protocol);
    if (fd < 0) {
        fd = ::socket(destination.ss_family, SOCK_RAW | SOCK_CLOEXEC, protocol);
        raw = true;
    }
    if (fd < 0) {
        result.status = 4;
        return result;
    }
    if (ttl > 0) {
        if (v6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &ttl, sizeof ttl);
        else ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    }
    // Shared by all calls in the process, so echoes running side by side carry different numbers
    // and can tell their replies apart; it wraps around after 65535.
    static std::atomic<unsigned short> sequence{0};
    const unsigned short id = static_cast<unsigned short>(getpid());
    const unsigned short seq = static_cast<unsigned short>(++sequence);
    // Eight bytes of ICMP header, then the payload. The vector starts out as zeros, which leaves
    // the code and checksum fields at 0 as Checksum needs them.
    std::vector<unsigned char> packet(8 + size);
    packet[0] = v6 ? ICMP6_ECHO_REQUEST : ICMP_ECHO;
    packet[4] = static_cast<unsigned char>(id >> 8);
    packet[5] = static_cast<unsigned char>(id);
    packet[6] = static_cast<unsigned char>(seq >> 8);
    packet[7] = static_cast<unsigned char>(seq);
    if (size) std::memcpy(packet.data() + 8, payload, size);
    // For ICMPv6 the kernel fills in the checksum, which also covers the IP addresses.
    if (!v6) {
        unsigned short sum = Checksum(packet.data(), packet.size());
        std::memcpy(packet.data() + 2, &sum, 2);
    }
    const long long start = NowMs();
    if (::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&destination), destinationSize) < 0) {
        int saved = errno;
        ::close(fd);
        result.status = (saved == EPERM || saved == EACCES) ? 3
                        : (saved == ENETUNREACH || saved == EHOSTUNREACH) ? 2 : 5;
        return result;
    }
    result.status = 1;
    for (;;) {
        // Worked out anew on each turn, so packets meant for others do not lengthen the wait. A
        // timeout of 0 still allows one look.
        long long left = start + timeoutMs - NowMs();
        if (left < 0) break;
        pollfd wait{fd, POLLIN, 0};
        int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        unsigned char buffer[2048];
        sockaddr_storage from;
        socklen_t fromSize = sizeof from;
        ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0) {
            if (errno == EHOSTUNREACH || errno == ENETUNREACH) {
                result.status = 2;
                break;
            }
            continue;
        }
        const unsigned char* icmp = buffer;
        size_t icmpSize = static_cast<size_t>(got);
        if (raw && !v6) {
            // A raw IPv4 socket hands over the IP header too.
            if (icmpSize < 20) continue;
            // The low half of the first byte gives the header length in 32-bit words: 0x45 means 5
            // * 4 = 20 bytes.
            size_t header = static_cast<size_t>(buffer[0] & 0x0f) * 4;
            if (header > icmpSize) continue;
            result.ttl = buffer[8];
            icmp += header;
            icmpSize -= header;
        }
        if (icmpSize < 8) continue;
        const unsigned char reply = v6 ? ICMP6_ECHO_REPLY : ICMP_ECHOREPLY;
        // Other ICMP traffic is passed over, including the request itself, which a raw socket sees
        // when the target is this machine.
        if (icmp[0] != reply) continue;
        // An unprivileged socket rewrites the id; only raw ones check it.
        if (raw && (icmp[4] != static_cast<unsigned char>(id >> 8) || icmp[5] != static_cast<unsigned char>(id))) {
            continue;
        }
        // A late reply to an earlier echo has another sequence number and is skipped.
        if (icmp[6] != static_cast<unsigned char>(seq >> 8) || icmp[7] != static_cast<unsigned char>(seq)) continue;
        result.status = 0;
        result.replyFrom = ToWindows(reinterpret_cast<sockaddr*>(&from));
        result.data.assign(icmp + 8, icmp + icmpSize);
        result.roundTripMs = static_cast<unsigned>(NowMs() - start);
        // Only a raw IPv4 socket shows the reply's own value. Otherwise the one asked for is
        // reported, or 64 when none was.
        if (result.ttl == 0) result.ttl = ttl > 0 ? ttl : 64;
        break;
    }
    ::close(fd);
    return result;
}

// Lists each non-loopback interface once, with the first IPv4 address found for it. If the
// system's list can't be read, the result is empty.
std::vector<Adapter> Ipv4Adapters() {
    std::vector<Adapter> adapters;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return adapters;
    // Hardware addresses come as separate entries of the same list, so a first pass collects them
    // by interface name for the second to look up.
    std::map<std::string, std::vector<unsigned char>> hardware;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_PACKET) {
            const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            // sll_addr has room for 8 bytes, so a longer stated length is cut to that.
            hardware[entry->ifa_name].assign(link->sll_addr, link->sll_addr + (link->sll_halen > 8 ? 8 : link->sll_halen));
        }
    }
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if (entry->ifa_flags & IFF_LOOPBACK) continue;
        bool seen = false;
        for (const Adapter& adapter : adapters) seen = seen || adapter.name == entry->ifa_name;
        // Further IPv4 addresses of an interface already listed are passed over.
        if (seen) continue;
        Adapter adapter;
        adapter.name = entry->ifa_name;
        adapter.index = if_nametoindex(entry->ifa_name);
        // An interface without a packet entry gets an empty hardware address.
        adapter.hardware = hardware[entry->ifa_name];
        char text[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
        adapter.address = text;
        if (entry->ifa_netmask != nullptr) {
            ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr, text, sizeof text);
            adapter.mask = text;
        } else {
            adapter.mask = "0.0.0.0";
        }
        adapters.push_back(std::move(adapter));
    }
    ::freeifaddrs(list);
    return adapters;
}

}  // namespace kqnet
