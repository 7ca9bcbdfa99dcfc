// ICMP echo and the adapter list on the POSIX side of PosixNet.h.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <new>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/network/WinIpHlpApi.h"
#include "platform/src/network/PosixNet.h"

namespace {

// An echo handle only records the family it was made for.
struct EchoHandle {
    // Compared by Echo, so that an IPv4 handle is refused by the IPv6 call and the other way
    // round.
    int family;
};

// Gives the handle's object if it was made for this family, else null. Both null and
// INVALID_HANDLE_VALUE are caught before the pointer is followed.
EchoHandle* Echo(HANDLE handle, int family) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    auto* echo = static_cast<EchoHandle*>(handle);
    return echo->family == family ? echo : nullptr;
}

// The last error for a failed echo; 0 when there was an answer.
DWORD ErrorOf(const kqnet::EchoResult& result) {
    switch (result.status) {
        case 0: return 0;
        case 1: return IP_REQ_TIMED_OUT;
        case 2: return IP_DEST_NET_UNREACHABLE;
        case 3: return ERROR_ACCESS_DENIED;
        default: return IP_GENERAL_FAILURE;
    }
}

// Fills a fixed field, cutting the text to leave a terminator: 20 characters into a field of 16
// keep the first 15. The rest of the field is zeroed. Size must be at least 1.
void CopyText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.c_str(), text.size() < size ? text.size() : size - 1);
}

}  // namespace

HANDLE IcmpCreateFile() { return new (std::nothrow) EchoHandle{AF_INET}; }
HANDLE Icmp6CreateFile() { return new (std::nothrow) EchoHandle{AF_INET6}; }

// Closes handles of either family. The object is deleted, so the handle must not be used or closed
// again.
BOOL IcmpCloseHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete static_cast<EchoHandle*>(handle);
    return TRUE;
}

// Sends one echo and waits for the answer. The return value is the number of replies stored, so 0
// means failure with the reason in the last error.
DWORD IcmpSendEcho2(HANDLE handle, HANDLE event, PIO_APC_ROUTINE apcRoutine, PVOID, IPAddr destination,
                    LPVOID requestData, WORD requestSize, PIP_OPTION_INFORMATION requestOptions, LPVOID replyBuffer,
                    DWORD replySize, DWORD timeout) {
    // An event or an APC asks for asynchronous completion, which is refused because the call
    // finishes before it returns.
    if (Echo(handle, AF_INET) == nullptr || event != nullptr || apcRoutine != nullptr || replyBuffer == nullptr ||
        (requestData == nullptr && requestSize > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The buffer has to hold the reply header, the request's data and 8 bytes more, so a 32-byte
    // request needs the header plus 40. This is checked before anything is sent.
    if (replySize < sizeof(ICMP_ECHO_REPLY) + requestSize + 8) {
        SetLastError(IP_BUF_TOO_SMALL);
        return 0;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.S_un.S_addr = destination;
    // Without options the time to live is passed as 0.
    const int ttl = requestOptions != nullptr ? requestOptions->Ttl : 0;
    kqnet::EchoResult result = kqnet::Echo(&to, sizeof to, requestData, requestSize, ttl, timeout);
    if (result.status != 0) {
        SetLastError(ErrorOf(result));
        return 0;
    }
    auto* reply = static_cast<ICMP_ECHO_REPLY*>(replyBuffer);
    std::memset(reply, 0, sizeof *reply);
    sockaddr_in from{};
    // The copy is bounded by both sizes: a short address leaves the remaining fields zero, a long
    // one is cut.
    std::memcpy(&from, result.replyFrom.data(), result.replyFrom.size() < sizeof from ? result.replyFrom.size() : sizeof from);
    reply->Address = from.sin_addr.S_un.S_addr;
    reply->Status = IP_SUCCESS;
    reply->RoundTripTime = result.roundTripMs;
    // The check above makes room at least requestSize + 8, so an echo as long as the request fits
    // whole. Longer data is cut to the room left.
    size_t room = replySize - sizeof *reply;
    size_t size = result.data.size() < room ? result.data.size() : room;
    unsigned char* data = static_cast<unsigned char*>(replyBuffer) + sizeof *reply;
    if (size) std::memcpy(data, result.data.data(), size);
    reply->DataSize = static_cast<USHORT>(size);
    // The data lies right behind the header in the caller's buffer, so this pointer is valid just
    // as long as that buffer.
    reply->Data = data;
    reply->Options.Ttl = static_cast<UCHAR>(result.ttl);
    return 1;
}

// The IPv6 counterpart of IcmpSendEcho2, with the same checks and the same return value. The
// source address is ignored.
DWORD Icmp6SendEcho2(HANDLE handle, HANDLE event, PIO_APC_ROUTINE apcRoutine, PVOID, sockaddr_in6*,
                     sockaddr_in6* destination, LPVOID requestData, WORD requestSize,
                     PIP_OPTION_INFORMATION requestOptions, LPVOID replyBuffer, DWORD replySize, DWORD timeout) {
    if (Echo(handle, AF_INET6) == nullptr || event != nullptr || apcRoutine != nullptr || replyBuffer == nullptr ||
        destination == nullptr || (requestData == nullptr && requestSize > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (replySize < sizeof(ICMPV6_ECHO_REPLY) + requestSize + 8) {
        SetLastError(IP_BUF_TOO_SMALL);
        return 0;
    }
    const int ttl = requestOptions != nullptr ? requestOptions->Ttl : 0;
    kqnet::EchoResult result = kqnet::Echo(destination, sizeof *destination, requestData, requestSize, ttl, timeout);
    if (result.status != 0) {
        SetLastError(ErrorOf(result));
        return 0;
    }
    auto* reply = static_cast<ICMPV6_ECHO_REPLY*>(replyBuffer);
    std::memset(reply, 0, sizeof *reply);
    sockaddr_in6 from{};
    std::memcpy(&from, result.replyFrom.data(), result.replyFrom.size() < sizeof from ? result.replyFrom.size() : sizeof from);
    // The reply's address structure differs from sockaddr_in6, so the fields are carried over one
    // by one. Port and flow information stay in the byte order they arrived in.
    reply->Address.sin6_port = from.sin6_port;
    reply->Address.sin6_flowinfo = from.sin6_flowinfo;
    std::memcpy(reply->Address.sin6_addr, &from.sin6_addr, 16);
    reply->Address.sin6_scope_id = from.sin6_scope_id;
    reply->Status = IP_SUCCESS;
    reply->RoundTripTime = result.roundTripMs;
    size_t room = replySize - sizeof *reply;
    size_t size = result.data.size() < room ? result.data.size() : room;
    // Unlike the IPv4 reply, no pointer or length is stored for the data; the caller finds it
    // directly behind the header.
    if (size) std::memcpy(static_cast<unsigned char*>(replyBuffer) + sizeof *reply, result.data.data(), size);
    return 1;
}

// Meant to be called twice: first with no buffer or a small one to learn the size, then with
// enough room. The adapters are listed anew on each call, so the second can still answer
// ERROR_BUFFER_OVERFLOW if one was added in between.
ULONG GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, PULONG size) {
    if (size == nullptr) return ERROR_INVALID_PARAMETER;
    std::vector<kqnet::Adapter> adapters = kqnet::Ipv4Adapters();
    if (adapters.empty()) return ERROR_NO_DATA;
    const ULONG needed = static_cast<ULONG>(adapters.size() * sizeof(IP_ADAPTER_INFO));
    if (adapterInfo == nullptr || *size < needed) {
        *size = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    // The entries form an array in the caller's buffer, chained through Next, with null in the
    // last. Next and CurrentIpAddress point into that buffer, so a byte copy of it would still
    // refer to the original.
    std::memset(adapterInfo, 0, needed);
    for (size_t i = 0; i < adapters.size(); ++i) {
        IP_ADAPTER_INFO& info = adapterInfo[i];
        const kqnet::Adapter& adapter = adapters[i];
        info.Next = i + 1 < adapters.size() ? &adapterInfo[i + 1] : nullptr;
        info.ComboIndex = adapter.index;
        info.Index = adapter.index;
        CopyText(info.AdapterName, sizeof info.AdapterName, adapter.name);
        CopyText(info.Description, sizeof info.Description, adapter.name);
        info.AddressLength = static_cast<UINT>(adapter.hardware.size());
        if (!adapter.hardware.empty()) std::memcpy(info.Address, adapter.hardware.data(), adapter.hardware.size());
        // A six-byte hardware address is taken as Ethernet, any other length as another type.
        info.Type = adapter.hardware.size() == 6 ? MIB_IF_TYPE_ETHERNET : MIB_IF_TYPE_OTHER;
        CopyText(info.IpAddressList.IpAddress.String, 16, adapter.address);
        CopyText(info.IpAddressList.IpMask.String, 16, adapter.mask);
        info.CurrentIpAddress = &info.IpAddressList;
        // No gateway is looked up; each adapter reports the all-zero address.
        CopyText(info.GatewayList.IpAddress.String, 16, "0.0.0.0");
        CopyText(info.GatewayList.IpMask.String, 16, "0.0.0.0");
    }
    return ERROR_SUCCESS;
}

ULONG GetUdpStatistics(PMIB_UDPSTATS stats) {
    if (stats == nullptr) return ERROR_INVALID_PARAMETER;
    // "Udp:" twice in the namespace's counters: the names, then the values.
    std::ifstream counters("/proc/net/snmp");
    std::vector<std::string> names, values;
    for (std::string line; std::getline(counters, line);) {
        if (line.compare(0, 5, "Udp: ") != 0) continue;
        std::istringstream words(line.substr(5));
        // The first matching line fills the names and the second the values, paired by position:
        // "Udp: InDatagrams NoPorts" followed by "Udp: 5 2" gives InDatagrams 5 and NoPorts 2.
        std::vector<std::string>& into = names.empty() ? names : values;
        for (std::string word; words >> word;) into.push_back(word);
        if (!values.empty()) break;
    }
    // Also covers a file that could not be opened, which leaves the names empty.
    if (names.empty() || names.size() != values.size()) return ERROR_NOT_SUPPORTED;
    std::map<std::string, DWORD> counter;
    // The kernel's counters can be wider than a DWORD. The cast keeps the low 32 bits, so
    // 4294967301 is reported as 5.
    for (size_t i = 0; i < names.size(); ++i) counter[names[i]] = static_cast<DWORD>(std::strtoull(values[i].c_str(), nullptr, 10));
    std::memset(stats, 0, sizeof *stats);
    // A name the kernel does not list reads as 0, since indexing the map creates a zero entry.
    stats->dwInDatagrams = counter["InDatagrams"];
    stats->dwNoPorts = counter["NoPorts"];
    stats->dwInErrors = counter["InErrors"];
    stats->dwOutDatagrams = counter["OutDatagrams"];
    std::ifstream sockets("/proc/net/udp");
    std::string line;
    // The first line is the column heading and is skipped; each further line is one IPv4 UDP
    // socket. If the file cannot be opened the count stays 0.
    for (std::getline(sockets, line); std::getline(sockets, line);) ++stats->dwNumAddrs;
    return ERROR_SUCCESS;
}
