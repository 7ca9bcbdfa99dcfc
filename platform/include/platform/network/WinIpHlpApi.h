#pragma once
// The IP helper calls: ICMP echo ("iphlpapi.dll", also "icmp.dll"), the
// adapter list and the UDP counters. Include platform/network/WinSock.h for the address types.
#include "platform/PlatformApi.h"
#include "platform/network/WinSock.h"
#include "platform/system/WinTypes.h"

typedef ULONG IPAddr;
typedef UCHAR* PUCHAR;
typedef ULONG* PULONG;

// Status values of an echo reply.
#define IP_SUCCESS 0
#define IP_BUF_TOO_SMALL 11001
#define IP_DEST_NET_UNREACHABLE 11002
#define IP_DEST_HOST_UNREACHABLE 11003
#define IP_REQ_TIMED_OUT 11010
#define IP_GENERAL_FAILURE 11050

struct IP_OPTION_INFORMATION {
    UCHAR Ttl;
    UCHAR Tos;
    UCHAR Flags;
    UCHAR OptionsSize;
    PUCHAR OptionsData;
};
typedef IP_OPTION_INFORMATION* PIP_OPTION_INFORMATION;

struct ICMP_ECHO_REPLY {
    IPAddr Address;
    ULONG Status;
    ULONG RoundTripTime;
    USHORT DataSize;
    USHORT Reserved;
    PVOID Data;
    IP_OPTION_INFORMATION Options;
};
typedef ICMP_ECHO_REPLY* PICMP_ECHO_REPLY;

#pragma pack(push, 1)
struct IPV6_ADDRESS_EX {
    USHORT sin6_port;
    ULONG sin6_flowinfo;
    USHORT sin6_addr[8];
    ULONG sin6_scope_id;
};
#pragma pack(pop)

struct ICMPV6_ECHO_REPLY {
    IPV6_ADDRESS_EX Address;
    ULONG Status;
    unsigned int RoundTripTime;
};
typedef ICMPV6_ECHO_REPLY* PICMPV6_ECHO_REPLY;

typedef void (*PIO_APC_ROUTINE)(PVOID context, PVOID ioStatus, ULONG reserved);

// An echo handle; INVALID_HANDLE_VALUE when none can be made.
KQPLATFORM_API HANDLE IcmpCreateFile();
KQPLATFORM_API HANDLE Icmp6CreateFile();
KQPLATFORM_API BOOL IcmpCloseHandle(HANDLE handle);
// Synchronous only (event and APC routine must be null). The count of
// replies (0 or 1) in the buffer, which holds the reply record followed by
// the echoed data. 0 with the last error: IP_REQ_TIMED_OUT, no answer;
// IP_DEST_NET_UNREACHABLE, no route; ERROR_ACCESS_DENIED, the firewall
// refused the send; IP_GENERAL_FAILURE, no echo socket could be opened;
// IP_BUF_TOO_SMALL or ERROR_INVALID_PARAMETER for bad arguments.
KQPLATFORM_API DWORD IcmpSendEcho2(HANDLE handle, HANDLE event, PIO_APC_ROUTINE apcRoutine, PVOID apcContext,
                                   IPAddr destination, LPVOID requestData, WORD requestSize,
                                   PIP_OPTION_INFORMATION requestOptions, LPVOID replyBuffer, DWORD replySize,
                                   DWORD timeout);
KQPLATFORM_API DWORD Icmp6SendEcho2(HANDLE handle, HANDLE event, PIO_APC_ROUTINE apcRoutine, PVOID apcContext,
                                    sockaddr_in6* source, sockaddr_in6* destination, LPVOID requestData,
                                    WORD requestSize, PIP_OPTION_INFORMATION requestOptions, LPVOID replyBuffer,
                                    DWORD replySize, DWORD timeout);

// Adapters.
#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_ADDRESS_LENGTH 8
#define MIB_IF_TYPE_OTHER 1
#define MIB_IF_TYPE_ETHERNET 6

struct IP_ADDRESS_STRING {
    char String[16];
};
typedef IP_ADDRESS_STRING IP_MASK_STRING;

struct IP_ADDR_STRING {
    IP_ADDR_STRING* Next;
    IP_ADDRESS_STRING IpAddress;
    IP_MASK_STRING IpMask;
    DWORD Context;
};
typedef IP_ADDR_STRING* PIP_ADDR_STRING;

struct IP_ADAPTER_INFO {
    IP_ADAPTER_INFO* Next;
    DWORD ComboIndex;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
    char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
    UINT AddressLength;
    BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD Index;
    UINT Type;
    UINT DhcpEnabled;
    PIP_ADDR_STRING CurrentIpAddress;
    IP_ADDR_STRING IpAddressList;
    IP_ADDR_STRING GatewayList;
    IP_ADDR_STRING DhcpServer;
    BOOL HaveWins;
    IP_ADDR_STRING PrimaryWinsServer;
    IP_ADDR_STRING SecondaryWinsServer;
    INT64 LeaseObtained;
    INT64 LeaseExpires;
};
typedef IP_ADAPTER_INFO* PIP_ADAPTER_INFO;

// The IPv4 adapters other than loopback, each with its first IPv4 address,
// linked in the caller's buffer. ERROR_BUFFER_OVERFLOW with the size needed
// in *size when the buffer is too small (or null); ERROR_NO_DATA when there
// is no adapter; ERROR_INVALID_PARAMETER for a null size.
#define ERROR_NO_DATA 232L
KQPLATFORM_API ULONG GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, PULONG size);

// The UDP counters of the machine (its network namespace here) since it
// started. dwInErrors counts the datagrams that arrived and were not
// delivered, among them those a full receive buffer dropped; dwNumAddrs the
// UDP sockets open. ERROR_INVALID_PARAMETER for a null record,
// ERROR_NOT_SUPPORTED when the counters cannot be read.
struct MIB_UDPSTATS {
    DWORD dwInDatagrams;
    DWORD dwNoPorts;
    DWORD dwInErrors;
    DWORD dwOutDatagrams;
    DWORD dwNumAddrs;
};
typedef MIB_UDPSTATS* PMIB_UDPSTATS;
KQPLATFORM_API ULONG GetUdpStatistics(PMIB_UDPSTATS stats);
