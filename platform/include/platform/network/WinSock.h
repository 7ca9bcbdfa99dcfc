#pragma once
// Windows Sockets 2 ("Ws2_32.dll") on POSIX sockets: Windows names, numeric
// values and structure layouts. Never include this header together with the
// C library's socket headers in one source: the address structures and
// constants carry the Windows values (AF_INET6 is 23, SOL_SOCKET 0xffff).
//
// A socket is never 0. Failures answer SOCKET_ERROR (or INVALID_SOCKET) and
// leave a WSA code (errno mapped) as the thread's last error, which
// WSAGetLastError and GetLastError both read; FormatMessageW knows the texts.
// The fd_set of select is the Windows one (a count and an array of sockets),
// spelled FD_SET because the C library owns the lower-case name.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

typedef UINT_PTR SOCKET;
typedef USHORT ADDRESS_FAMILY;
typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
// u_long is the C library's (64-bit); the calls take ULONG where Windows says u_long.

#define INVALID_SOCKET (static_cast<SOCKET>(~0))
#define SOCKET_ERROR (-1)

#define AF_UNSPEC 0
#define AF_INET 2
#define AF_INET6 23
#define PF_INET AF_INET
#define PF_INET6 AF_INET6
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define SOCK_RAW 3
#define IPPROTO_IP 0
#define IPPROTO_ICMP 1
#define IPPROTO_TCP 6
#define IPPROTO_UDP 17
#define IPPROTO_IPV6 41
#define IPPROTO_ICMPV6 58

#define SOL_SOCKET 0xffff
#define SO_REUSEADDR 0x0004
#define SO_KEEPALIVE 0x0008
#define SO_BROADCAST 0x0020
#define SO_LINGER 0x0080
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define SO_SNDTIMEO 0x1005
#define SO_RCVTIMEO 0x1006
#define SO_ERROR 0x1007
#define SO_TYPE 0x1008
#define IPV6_V6ONLY 27
#define TCP_NODELAY 0x0001

#define FIONREAD 0x4004667FL
#define FIONBIO (static_cast<LONG>(0x8004667EUL))

#define INADDR_ANY 0x00000000UL
#define INADDR_LOOPBACK 0x7f000001UL
#define INADDR_BROADCAST 0xffffffffUL
#define INADDR_NONE 0xffffffffUL

#define MSG_OOB 0x1
#define MSG_PEEK 0x2
#define SOMAXCONN 0x7fffffff

// The WSA error codes (errno values are mapped onto these).
#define WSABASEERR 10000
#define WSAEINTR 10004L
#define WSAEBADF 10009L
#define WSAEACCES 10013L
#define WSAEFAULT 10014L
#define WSAEINVAL 10022L
#define WSAEMFILE 10024L
#define WSAEWOULDBLOCK 10035L
#define WSAEINPROGRESS 10036L
#define WSAEALREADY 10037L
#define WSAENOTSOCK 10038L
#define WSAEDESTADDRREQ 10039L
#define WSAEMSGSIZE 10040L
#define WSAEPROTOTYPE 10041L
#define WSAENOPROTOOPT 10042L
#define WSAEPROTONOSUPPORT 10043L
#define WSAESOCKTNOSUPPORT 10044L
#define WSAEOPNOTSUPP 10045L
#define WSAEPFNOSUPPORT 10046L
#define WSAEAFNOSUPPORT 10047L
#define WSAEADDRINUSE 10048L
#define WSAEADDRNOTAVAIL 10049L
#define WSAENETDOWN 10050L
#define WSAENETUNREACH 10051L
#define WSAENETRESET 10052L
#define WSAECONNABORTED 10053L
#define WSAECONNRESET 10054L
#define WSAENOBUFS 10055L
#define WSAEISCONN 10056L
#define WSAENOTCONN 10057L
#define WSAESHUTDOWN 10058L
#define WSAETIMEDOUT 10060L
#define WSAECONNREFUSED 10061L
#define WSAEHOSTDOWN 10064L
#define WSAEHOSTUNREACH 10065L
#define WSASYSNOTREADY 10091L
#define WSAVERNOTSUPPORTED 10092L
#define WSANOTINITIALISED 10093L
#define WSAHOST_NOT_FOUND 11001L
#define WSATRY_AGAIN 11002L
#define WSANO_RECOVERY 11003L
#define WSANO_DATA 11004L
#define WSA_NOT_ENOUGH_MEMORY 8L
#define WSA_INVALID_PARAMETER 87L
#define EAI_AGAIN WSATRY_AGAIN
#define EAI_BADFLAGS WSAEINVAL
#define EAI_FAIL WSANO_RECOVERY
#define EAI_FAMILY WSAEAFNOSUPPORT
#define EAI_MEMORY WSA_NOT_ENOUGH_MEMORY
#define EAI_NONAME WSAHOST_NOT_FOUND
#define EAI_SERVICE WSATYPE_NOT_FOUND
#define EAI_SOCKTYPE WSAESOCKTNOSUPPORT
#define WSATYPE_NOT_FOUND 10109L

#ifndef MAKEWORD
#define MAKEWORD(low, high) (static_cast<WORD>((static_cast<BYTE>(low)) | (static_cast<WORD>(static_cast<BYTE>(high)) << 8)))
#endif
#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
typedef WSADATA* LPWSADATA;

struct in_addr {
    union {
        struct {
            UCHAR s_b1, s_b2, s_b3, s_b4;
        } S_un_b;
        struct {
            USHORT s_w1, s_w2;
        } S_un_w;
        ULONG S_addr;
    } S_un;
};
#define s_addr S_un.S_addr
typedef in_addr IN_ADDR;

struct in6_addr {
    union {
        UCHAR Byte[16];
        USHORT Word[8];
    } u;
};
#define s6_addr u.Byte
typedef in6_addr IN6_ADDR;

struct sockaddr {
    ADDRESS_FAMILY sa_family;
    CHAR sa_data[14];
};
typedef sockaddr SOCKADDR;
typedef sockaddr* PSOCKADDR;
typedef sockaddr* LPSOCKADDR;

struct sockaddr_in {
    ADDRESS_FAMILY sin_family;
    USHORT sin_port;
    IN_ADDR sin_addr;
    CHAR sin_zero[8];
};
typedef sockaddr_in SOCKADDR_IN;
typedef sockaddr_in* PSOCKADDR_IN;

struct sockaddr_in6 {
    ADDRESS_FAMILY sin6_family;
    USHORT sin6_port;
    ULONG sin6_flowinfo;
    IN6_ADDR sin6_addr;
    ULONG sin6_scope_id;
};
typedef sockaddr_in6 SOCKADDR_IN6;
typedef sockaddr_in6* PSOCKADDR_IN6;

struct sockaddr_storage {
    ADDRESS_FAMILY ss_family;
    CHAR __ss_pad1[6];
    INT64 __ss_align;
    CHAR __ss_pad2[112];
};
typedef sockaddr_storage SOCKADDR_STORAGE;

// The Windows fd_set.
#define KQ_WIN_FD_SETSIZE 64
struct FD_SET {
    u_int fd_count;
    SOCKET fd_array[KQ_WIN_FD_SETSIZE];
};
typedef FD_SET* PFD_SET;
// The C library's macros of the same names are replaced by the Windows ones.
#undef FD_ZERO
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#define FD_ZERO(set) (static_cast<PFD_SET>(set)->fd_count = 0)
#define FD_SET(socket, set) PlatformFdSetAdd((socket), (set))
#define FD_CLR(socket, set) PlatformFdSetRemove((socket), (set))
#define FD_ISSET(socket, set) __WSAFDIsSet((socket), (set))
KQPLATFORM_API void PlatformFdSetAdd(SOCKET socket, FD_SET* set);
KQPLATFORM_API void PlatformFdSetRemove(SOCKET socket, FD_SET* set);
KQPLATFORM_API int __WSAFDIsSet(SOCKET socket, FD_SET* set);

// Windows' timeval has 32-bit fields.
struct TIMEVAL {
    LONG tv_sec;
    LONG tv_usec;
};
typedef TIMEVAL* PTIMEVAL;


// Resolver records.
#define AI_PASSIVE 0x00000001
#define AI_CANONNAME 0x00000002
#define AI_NUMERICHOST 0x00000004
#define AI_NUMERICSERV 0x00000008
#define AI_ALL 0x00000100
#define AI_ADDRCONFIG 0x00000400
#define AI_V4MAPPED 0x00000800
#define NI_NOFQDN 0x01
#define NI_NUMERICHOST 0x02
#define NI_NAMEREQD 0x04
#define NI_NUMERICSERV 0x08
#define NI_DGRAM 0x10
#define NI_MAXHOST 1025
#define NI_MAXSERV 32

struct addrinfoW {
    int ai_flags;
    int ai_family;
    int ai_socktype;
    int ai_protocol;
    size_t ai_addrlen;
    PWSTR ai_canonname;
    sockaddr* ai_addr;
    addrinfoW* ai_next;
};
typedef addrinfoW ADDRINFOW;
typedef addrinfoW* PADDRINFOW;

// One record per thread, overwritten by the next call of that thread.
struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};
#define h_addr h_addr_list[0]
typedef hostent HOSTENT;


// Start-up: versions up to 2.2; each WSAStartup needs its WSACleanup. The
// calls work without it too (nothing here needs starting).
KQPLATFORM_API int WSAStartup(WORD versionRequested, LPWSADATA data);
KQPLATFORM_API int WSACleanup();
KQPLATFORM_API int WSAGetLastError();
KQPLATFORM_API void WSASetLastError(int error);

KQPLATFORM_API SOCKET socket(int af, int type, int protocol);
KQPLATFORM_API int closesocket(SOCKET s);
KQPLATFORM_API int bind(SOCKET s, const sockaddr* name, int nameLength);
KQPLATFORM_API int connect(SOCKET s, const sockaddr* name, int nameLength);
KQPLATFORM_API int listen(SOCKET s, int backlog);
KQPLATFORM_API SOCKET accept(SOCKET s, sockaddr* address, int* addressLength);
KQPLATFORM_API int shutdown(SOCKET s, int how);
// nfds is ignored, as on Windows; a null timeout waits without limit. The
// sets are rewritten to hold the ready sockets only.
KQPLATFORM_API int select(int nfds, FD_SET* readSet, FD_SET* writeSet, FD_SET* exceptSet, const TIMEVAL* timeout);
KQPLATFORM_API int send(SOCKET s, const char* buffer, int length, int flags);
KQPLATFORM_API int recv(SOCKET s, char* buffer, int length, int flags);
KQPLATFORM_API int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength);
// A datagram longer than the buffer is cut and fails with WSAEMSGSIZE.
KQPLATFORM_API int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength);
// SOL_SOCKET options and IPV6_V6ONLY, TCP_NODELAY; others WSAENOPROTOOPT.
KQPLATFORM_API int setsockopt(SOCKET s, int level, int name, const char* value, int length);
KQPLATFORM_API int getsockopt(SOCKET s, int level, int name, char* value, int* length);
KQPLATFORM_API int getsockname(SOCKET s, sockaddr* name, int* nameLength);
// FIONREAD (bytes waiting) and FIONBIO (non-blocking on/off).
KQPLATFORM_API int ioctlsocket(SOCKET s, LONG command, ULONG* argument);

// Overlapped receive (datagram sockets). A receive that cannot complete at
// once answers SOCKET_ERROR with WSA_IO_PENDING and completes later: the
// record's event is set and WSAGetOverlappedResult reports the outcome.
// closesocket cancels what is pending on the socket (WSA_OPERATION_ABORTED);
// after it returns nothing more is written to the caller's buffers.
#define WSA_FLAG_OVERLAPPED 0x01
#define WSA_IO_PENDING 997L
#define WSA_IO_INCOMPLETE 996L
#define WSA_OPERATION_ABORTED 995L
struct WSAOVERLAPPED {
    ULONG_PTR Internal;      // status: WSA_IO_PENDING while outstanding, then 0 or a WSA code
    ULONG_PTR InternalHigh;  // bytes received
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
typedef WSAOVERLAPPED* LPWSAOVERLAPPED;
struct WSABUF {
    ULONG len;
    char* buf;
};
typedef WSABUF* LPWSABUF;
typedef void (*LPWSAOVERLAPPED_COMPLETION_ROUTINE)(DWORD error, DWORD transferred, LPWSAOVERLAPPED overlapped,
                                                   DWORD flags);
// Protocol information and groups are not offered (null and 0).
KQPLATFORM_API SOCKET WSASocketW(int af, int type, int protocol, void* protocolInfo, unsigned group, DWORD flags);
// One buffer; completion routines are not offered. Without a record the call
// is a blocking recvfrom.
KQPLATFORM_API int WSARecvFrom(SOCKET s, LPWSABUF buffers, DWORD bufferCount, LPDWORD received, LPDWORD flags,
                               sockaddr* from, int* fromLength, LPWSAOVERLAPPED overlapped,
                               LPWSAOVERLAPPED_COMPLETION_ROUTINE completion);
// FALSE with WSA_IO_INCOMPLETE while outstanding (wait false); with wait,
// blocks on the record's event.
KQPLATFORM_API BOOL WSAGetOverlappedResult(SOCKET s, LPWSAOVERLAPPED overlapped, LPDWORD transferred, BOOL wait,
                                           LPDWORD flags);

KQPLATFORM_API u_short htons(u_short value);
KQPLATFORM_API u_short ntohs(u_short value);
KQPLATFORM_API ULONG htonl(ULONG value);
KQPLATFORM_API ULONG ntohl(ULONG value);
// Dotted IPv4 text; INADDR_NONE when it is none.
KQPLATFORM_API ULONG inet_addr(const char* text);
// A per-thread buffer.
KQPLATFORM_API char* inet_ntoa(IN_ADDR address);

// Name look-ups. GetAddrInfoW answers 0 or a WSA code (also the last error);
// FreeAddrInfoW frees the list. GetNameInfoW takes the NI_ flags above.
KQPLATFORM_API int GetAddrInfoW(PCWSTR nodeName, PCWSTR serviceName, const ADDRINFOW* hints, PADDRINFOW* result);
KQPLATFORM_API void FreeAddrInfoW(PADDRINFOW list);
KQPLATFORM_API int GetNameInfoW(const sockaddr* address, int addressLength, PWSTR host, DWORD hostLength,
                                PWSTR service, DWORD serviceLength, int flags);
// IPv4 only; null with WSAHOST_NOT_FOUND when the name is unknown.
KQPLATFORM_API hostent* gethostbyname(const char* name);
KQPLATFORM_API hostent* gethostbyaddr(const char* address, int length, int type);
// Numeric text of the family (IPv6 with "%zone", a zone name or number;
// "[addr]:port" and "a.b.c.d:port" carry a port) into a socket address.
KQPLATFORM_API int WSAStringToAddressW(LPWSTR text, int family, LPVOID protocolInfo, sockaddr* address,
                                       int* addressLength);

// Tests: hides an entry of the built-in "Ws2_32.dll", "iphlpapi.dll",
// "icmp.dll" or "setupapi.dll" from GetProcAddress (hidden true), or shows
// it again.
KQPLATFORM_API void PlatformHideBuiltInEntry(const char* name, bool hidden);
