#include "communications/commdll/CIPAddress.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/network/WinIpHlpApi.h"
#include "platform/process/WinLibrary.h"
#include "platform/network/WinSock.h"
#include "platform/system/WinString.h"

int CIPAddress::IP_VER = 0;
HMODULE CIPAddress::m_hWs2_32 = nullptr;
CIPAddress::GetAddrInfoWProc CIPAddress::m_pZlrGetAddrInfoW = nullptr;
CIPAddress::GetNameInfoWProc CIPAddress::m_pZlrGetNameInfoW = nullptr;
CIPAddress::FreeAddrInfoWProc CIPAddress::m_pZlrFreeAddrInfoW = nullptr;
HMODULE CIPAddress::m_hiphlpapi = nullptr;
HMODULE CIPAddress::m_hicmp = nullptr;
void* CIPAddress::m_pIcmpSendEcho2 = nullptr;
void* CIPAddress::m_pIcmp6SendEcho2 = nullptr;
void* CIPAddress::m_pIcmpCreateFile = nullptr;
void* CIPAddress::m_pIcmp6CreateFile = nullptr;
void* CIPAddress::m_pIcmpCloseHandle = nullptr;
std::map<CZString, CIPAddress>* CIPAddress::m_CachedIPs = nullptr;
CriticalResource CIPAddress::m_IPAddressResource(u"IPAddressResource");

namespace {

const char kPingPayload[] = "Zelor Driver Ping";
constexpr DWORD kPingReplySize = 153;

typedef HANDLE (*IcmpCreateFileProc)();
typedef BOOL (*IcmpCloseHandleProc)(HANDLE);
typedef DWORD (*IcmpSendEcho2Proc)(HANDLE, HANDLE, PIO_APC_ROUTINE, PVOID, IPAddr, LPVOID, WORD,
                                   PIP_OPTION_INFORMATION, LPVOID, DWORD, DWORD);
typedef DWORD (*Icmp6SendEcho2Proc)(HANDLE, HANDLE, PIO_APC_ROUTINE, PVOID, sockaddr_in6*, sockaddr_in6*, LPVOID,
                                    WORD, PIP_OPTION_INFORMATION, LPVOID, DWORD, DWORD);

HMODULE LoadSystemLibrary(const WCHAR* name) {
    WCHAR folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    CZString path(folder, static_cast<int>(length));
    path += u"\\";
    path += name;
    return LoadLibraryW(path);
}

void* Entry(HMODULE module, const char* name) {
    return module == nullptr ? nullptr : reinterpret_cast<void*>(GetProcAddress(module, name));
}

const sockaddr_in6* AsV6(const sockaddr* address) { return reinterpret_cast<const sockaddr_in6*>(address); }
const sockaddr_in* AsV4(const sockaddr* address) { return reinterpret_cast<const sockaddr_in*>(address); }

bool IsMapped(const sockaddr* address) {
    if (address == nullptr || address->sa_family != AF_INET6) return false;
    const UCHAR* b = AsV6(address)->sin6_addr.u.Byte;
    for (int i = 0; i < 10; ++i) {
        if (b[i] != 0) return false;
    }
    return b[10] == 0xff && b[11] == 0xff;
}

CZString Dotted(ULONG networkOrder) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&networkOrder);
    CZString text;
    text.Format(u"%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

CZString HostByAddress(ULONG networkOrder) {
    hostent* host = gethostbyaddr(reinterpret_cast<const char*>(&networkOrder), 4, AF_INET);
    return host == nullptr || host->h_name == nullptr ? CZString() : CZString(host->h_name);
}

}  // namespace

CIPAddress::CIPAddress() : m_text(u"") { std::memset(m_sockAddr, 0, sizeof m_sockAddr); }

CIPAddress::CIPAddress(const CZString& text, bool ipv4Only) {
    std::memset(m_sockAddr, 0, sizeof m_sockAddr);
    ZLR_OWN_RESOURCE(m_IPAddressResource);
    Construct(text, ipv4Only);
}

CIPAddress::CIPAddress(const CIPAddress& other) { *this = other; }

CIPAddress& CIPAddress::operator=(const CIPAddress& other) {
    if (this == &other) return *this;
    m_text = other.m_text;
    m_version = other.m_version;
    m_resolved = other.m_resolved;
    m_cachedText = other.m_cachedText;
    m_textCached = other.m_textCached;
    if (other.m_resolved) std::memcpy(m_sockAddr, other.m_sockAddr, sizeof m_sockAddr);
    else std::memset(m_sockAddr, 0, sizeof m_sockAddr);
    return *this;
}

CIPAddress::~CIPAddress() = default;

void CIPAddress::Construct(const CZString& given, bool ipv4Only) {
    CZString text = given.IsBlank() ? CZString(u"0") : given;
    if (ipv4Only && text.Compare(u"0") == 0) text = u"0.0.0.0";
    m_resolved = false;
    m_textCached = false;
    m_cachedText.Empty();
    std::memset(m_sockAddr, 0, sizeof m_sockAddr);
    if (!ipv4Only && m_CachedIPs != nullptr) {
        auto found = m_CachedIPs->find(text);
        if (found != m_CachedIPs->end()) {
            *this = found->second;
            return;
        }
    }
    LoadWinsock2Lib();
    if (IP_VER == 0) {
        SOCKET probe = socket(AF_INET6, SOCK_STREAM, IPPROTO_TCP);
        IP_VER = probe == INVALID_SOCKET ? 1 : 2;
        if (probe != INVALID_SOCKET) closesocket(probe);
    }
    if (ipv4Only) {
        m_text = text;
        m_version = IPV_4;
        Resolve();
        return;
    }
    const CZString key = text;
    m_version = IP_VER == 2 ? IPV_6 : IPV_4;
    if (text.Compare(u"0") == 0) text = m_version == IPV_6 ? u"::" : u"0.0.0.0";
    m_text = text;
    Resolve();
    // Kept for the life of the process, whether it resolved or not.
    if (m_CachedIPs == nullptr) m_CachedIPs = new std::map<CZString, CIPAddress>();
    (*m_CachedIPs)[key] = *this;
}

bool CIPAddress::Resolve() {
    if (m_resolved) return true;
    std::memset(m_sockAddr, 0, sizeof m_sockAddr);
    CZString numeric;
    int family = AF_INET;
    if (m_version == IPV_6) {
        if (m_pZlrGetAddrInfoW == nullptr) return false;
        ADDRINFOW hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        ADDRINFOW* list = nullptr;
        if (m_pZlrGetAddrInfoW(m_text, u"0", &hints, &list) != 0 || list == nullptr) {
            return false;
        }
        numeric = FormatAddress(list->ai_addr, ADDR_NUMERIC);
        family = list->ai_family;
        if (m_pZlrFreeAddrInfoW) m_pZlrFreeAddrInfoW(list);
        if (numeric.IsEmpty()) return false;
        if (family == AF_INET) m_version = IPV_4;
    } else if (m_version == IPV_4) {
        bool found = false;
        if (m_pZlrGetAddrInfoW != nullptr) {
            ADDRINFOW hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            ADDRINFOW* list = nullptr;
            if (m_pZlrGetAddrInfoW(m_text, u"0", &hints, &list) == 0 && list != nullptr) {
                numeric = Dotted(AsV4(list->ai_addr)->sin_addr.S_un.S_addr);
                found = true;
            }
            if (list && m_pZlrFreeAddrInfoW) m_pZlrFreeAddrInfoW(list);
        }
        if (!found) {
            std::vector<char> ansi = m_text.GetAsMultiByte();
            hostent* host = gethostbyname(ansi.data());
            if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr) return false;
            ULONG value;
            std::memcpy(&value, host->h_addr_list[0], 4);
            numeric = Dotted(value);
        }
    } else {
        return false;
    }
    int length = sizeof m_sockAddr;
    CZString copy = numeric;
    if (WSAStringToAddressW(copy.GetBuffer(copy.GetLength()), family, nullptr,
                            reinterpret_cast<sockaddr*>(m_sockAddr), &length) != 0) {
        copy.ReleaseBuffer();
        std::memset(m_sockAddr, 0, sizeof m_sockAddr);
        return false;
    }
    copy.ReleaseBuffer();
    m_text = numeric;
    m_resolved = true;
    return true;
}

const sockaddr* CIPAddress::GetSockAddr() {
    if (!m_resolved && !Resolve()) return nullptr;
    return reinterpret_cast<const sockaddr*>(m_sockAddr);
}

void CIPAddress::SetSockAddr(const sockaddr* address, bool refresh) {
    if (address == nullptr) return;
    std::memset(m_sockAddr, 0, sizeof m_sockAddr);
    if (address->sa_family == AF_INET6) {
        std::memcpy(m_sockAddr, address, sizeof(sockaddr_in6));
        m_version = IPV_6;
    } else {
        std::memcpy(m_sockAddr, address, sizeof(sockaddr_in));
        m_version = IPV_4;
    }
    m_resolved = true;
    m_textCached = false;
    m_cachedText.Empty();
    if (refresh) m_text = FormatAddress(reinterpret_cast<const sockaddr*>(m_sockAddr), ADDR_NUMERIC);
}

CZString CIPAddress::FormatAddress(const sockaddr* address, int flags) {
    if (address == nullptr) return CZString();
    WCHAR host[NI_MAXHOST];
    host[0] = 0;
    if (IsMapped(address)) {
        if (m_pZlrGetNameInfoW != nullptr &&
            m_pZlrGetNameInfoW(address, sizeof(sockaddr_in6), host, NI_MAXHOST, nullptr, 0, flags) == 0) {
            return CZString(host);
        }
        ULONG value;
        std::memcpy(&value, AsV6(address)->sin6_addr.u.Byte + 12, 4);
        return (flags & ADDR_NAME_REQUIRED) ? HostByAddress(value) : Dotted(value);
    }
    if (address->sa_family == AF_INET6) {
        if (m_pZlrGetNameInfoW != nullptr &&
            m_pZlrGetNameInfoW(address, sizeof(sockaddr_in6), host, NI_MAXHOST, nullptr, 0, flags) == 0) {
            return CZString(host);
        }
        return CZString();
    }
    if (address->sa_family == AF_INET) {
        if (m_pZlrGetNameInfoW != nullptr) {
            if (m_pZlrGetNameInfoW(address, sizeof(sockaddr_in), host, NI_MAXHOST, nullptr, 0, flags) == 0) {
                return CZString(host);
            }
            return CZString();
        }
        ULONG value = AsV4(address)->sin_addr.S_un.S_addr;
        return (flags & ADDR_NAME_REQUIRED) ? HostByAddress(value) : Dotted(value);
    }
    return CZString();
}

CZString CIPAddress::GetAddrStr(const sockaddr* address, int flags) {
    if (address != nullptr) return FormatAddress(address, flags);
    if (m_textCached) return m_cachedText;
    const sockaddr* own = GetSockAddr();
    if (own == nullptr) return CZString();
    m_cachedText = FormatAddress(own, flags);
    m_textCached = true;
    return m_cachedText;
}

CZString CIPAddress::ConvertSockaddrToStr(const sockaddr* address, int flags) {
    LoadWinsock2Lib();
    return FormatAddress(address, flags);
}

void CIPAddress::ConvertToV4MappedAddressIfNeeded(sockaddr* address) {
    if (address == nullptr || address->sa_family != AF_INET) return;
    sockaddr_in v4;
    std::memcpy(&v4, address, sizeof v4);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = v4.sin_port;
    v6.sin6_addr.u.Byte[10] = 0xff;
    v6.sin6_addr.u.Byte[11] = 0xff;
    std::memcpy(v6.sin6_addr.u.Byte + 12, &v4.sin_addr, 4);
    std::memcpy(address, &v6, sizeof v6);
}

void CIPAddress::SetPortW(USHORT port) {
    sockaddr* address = reinterpret_cast<sockaddr*>(m_sockAddr);
    if (address->sa_family == AF_INET6) reinterpret_cast<sockaddr_in6*>(m_sockAddr)->sin6_port = htons(port);
    else if (address->sa_family == AF_INET) reinterpret_cast<sockaddr_in*>(m_sockAddr)->sin_port = htons(port);
}

USHORT CIPAddress::GetPort() const {
    const sockaddr* address = reinterpret_cast<const sockaddr*>(m_sockAddr);
    if (address->sa_family == AF_INET6) return ntohs(AsV6(address)->sin6_port);
    if (address->sa_family == AF_INET) return ntohs(AsV4(address)->sin_port);
    return 0;
}

int CIPAddress::GetAddresFamily() const { return m_version == IPV_6 ? AF_INET6 : AF_INET; }
int CIPAddress::GetSizeOfSockAddr() const {
    return m_version == IPV_6 ? static_cast<int>(sizeof(sockaddr_in6)) : static_cast<int>(sizeof(sockaddr_in));
}
bool CIPAddress::IsV4Mapped() const { return m_resolved && IsMapped(reinterpret_cast<const sockaddr*>(m_sockAddr)); }

ULONG CIPAddress::GetLong() {
    const sockaddr* address = GetSockAddr();
    if (address == nullptr) return 0;
    if (address->sa_family == AF_INET) return AsV4(address)->sin_addr.S_un.S_addr;
    if (IsMapped(address)) {
        ULONG value;
        std::memcpy(&value, AsV6(address)->sin6_addr.u.Byte + 12, 4);
        return value;
    }
    return 0;
}

ULONG CIPAddress::GetLong(const CZString& text) {
    if (text.IsEmpty()) return 0;
    CIPAddress address(text);
    return address.GetLong();
}

bool CIPAddress::Reset(const CZString& text) {
    ZLR_OWN_RESOURCE(m_IPAddressResource);
    Construct(text, false);
    return m_resolved;
}

bool CIPAddress::Reset(ULONG hostOrderAddress) { return Reset(Dotted(htonl(hostOrderAddress))); }

bool CIPAddress::LoadWinsock2Lib() {
    static bool loaded = false;
    ZLR_OWN_RESOURCE(m_IPAddressResource);
    if (loaded) return m_hWs2_32 != nullptr;
    loaded = true;
    m_hWs2_32 = LoadSystemLibrary(u"Ws2_32.dll");
    if (m_hWs2_32 == nullptr) {
        IP_VER = 1;
        return false;
    }
    m_pZlrGetAddrInfoW = reinterpret_cast<GetAddrInfoWProc>(Entry(m_hWs2_32, "GetAddrInfoW"));
    m_pZlrGetNameInfoW = reinterpret_cast<GetNameInfoWProc>(Entry(m_hWs2_32, "GetNameInfoW"));
    m_pZlrFreeAddrInfoW = reinterpret_cast<FreeAddrInfoWProc>(Entry(m_hWs2_32, "FreeAddrInfoW"));
    if (m_pZlrFreeAddrInfoW == nullptr) m_pZlrGetAddrInfoW = nullptr;  // nothing could free its answers
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    return true;
}

bool CIPAddress::InitPingDLLs() {
    static bool tried = false;
    ZLR_OWN_RESOURCE(m_IPAddressResource);
    if (!tried) {
        tried = true;
        m_hiphlpapi = LoadSystemLibrary(u"iphlpapi.dll");
        HMODULE module = m_hiphlpapi;
        if (Entry(module, "IcmpSendEcho2") == nullptr && Entry(module, "Icmp6SendEcho2") == nullptr) {
            m_hicmp = LoadSystemLibrary(u"icmp.dll");
            module = m_hicmp;
        }
        m_pIcmpSendEcho2 = Entry(module, "IcmpSendEcho2");
        m_pIcmp6SendEcho2 = Entry(module, "Icmp6SendEcho2");
        m_pIcmpCreateFile = Entry(module, "IcmpCreateFile");
        m_pIcmp6CreateFile = Entry(module, "Icmp6CreateFile");
        m_pIcmpCloseHandle = Entry(module, "IcmpCloseHandle");
    }
    return m_pIcmpSendEcho2 != nullptr || m_pIcmpCreateFile != nullptr || m_pIcmpCloseHandle != nullptr;
}

bool CIPAddress::Ping(DWORD timeoutMs, int attempts) {
    if (!InitPingDLLs() || m_pIcmpCloseHandle == nullptr) return false;
    const sockaddr* address = GetSockAddr();
    if (address == nullptr) return false;
    auto closeHandle = reinterpret_cast<IcmpCloseHandleProc>(m_pIcmpCloseHandle);
    unsigned char reply[kPingReplySize];
    bool answered = false;
    if (address->sa_family == AF_INET6 && !IsMapped(address)) {
        if (m_pIcmp6CreateFile == nullptr || m_pIcmp6SendEcho2 == nullptr) return false;
        HANDLE handle = reinterpret_cast<IcmpCreateFileProc>(m_pIcmp6CreateFile)();
        if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
        auto send = reinterpret_cast<Icmp6SendEcho2Proc>(m_pIcmp6SendEcho2);
        sockaddr_in6 source{};
        source.sin6_family = AF_INET6;
        sockaddr_in6 destination;
        std::memcpy(&destination, address, sizeof destination);
        IP_OPTION_INFORMATION options{};
        options.Ttl = 255;
        for (int i = 0; i < attempts && !answered; ++i) {
            DWORD count = send(handle, nullptr, nullptr, nullptr, &source, &destination,
                               const_cast<char*>(kPingPayload), 17, &options, reply, kPingReplySize, timeoutMs);
            answered = count > 0 || GetLastError() == ERROR_ACCESS_DENIED;
        }
        closeHandle(handle);
        return answered;
    }
    if (m_pIcmpCreateFile == nullptr || m_pIcmpSendEcho2 == nullptr) return false;
    HANDLE handle = reinterpret_cast<IcmpCreateFileProc>(m_pIcmpCreateFile)();
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
    auto send = reinterpret_cast<IcmpSendEcho2Proc>(m_pIcmpSendEcho2);
    const IPAddr destination = GetLong();
    for (int i = 0; i < attempts && !answered; ++i) {
        DWORD count = send(handle, nullptr, nullptr, nullptr, destination, const_cast<char*>(kPingPayload), 17,
                           nullptr, reply, kPingReplySize, timeoutMs);
        if (count > 0) {
            answered = reinterpret_cast<ICMP_ECHO_REPLY*>(reply)->Address == destination;
        } else {
            answered = GetLastError() == ERROR_ACCESS_DENIED;
        }
    }
    closeHandle(handle);
    return answered;
}

CZString CIPAddress::GetSingleIPv4HostInterface() {
    ULONG size = 640;
    std::vector<unsigned char> buffer(size);
    ULONG result = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        result = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size);
    }
    if (result != ERROR_SUCCESS) return CZString();
    return CZString(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data())->IpAddressList.IpAddress.String);
}

CZString CIPAddress::CreateBroadcastOrMulticast(const CZString& addressText, const CZString& maskText) {
    if (addressText.IsBlank()) return CZString();
    CIPAddress address(addressText);
    CZString maskGiven = maskText;
    if (address.GetIPVer() == IPV_6 && maskGiven.IsBlank()) maskGiven = u"0";
    if (maskGiven.IsBlank()) return CZString();
    CIPAddress mask(maskGiven);
    const sockaddr* a = address.GetSockAddr();
    const sockaddr* m = mask.GetSockAddr();
    if (address.GetIPVer() == IPV_4 && mask.GetIPVer() == IPV_4 && a && m) {
        return Dotted(AsV4(a)->sin_addr.S_un.S_addr | ~AsV4(m)->sin_addr.S_un.S_addr);
    }
    if (address.GetIPVer() == IPV_6) {
        if (IsMapped(a) && IsMapped(m)) {
            ULONG av, mv;
            std::memcpy(&av, AsV6(a)->sin6_addr.u.Byte + 12, 4);
            std::memcpy(&mv, AsV6(m)->sin6_addr.u.Byte + 12, 4);
            return Dotted(av | ~mv);
        }
        return CZString(u"ff02::1");
    }
    return CZString();
}

bool CIPAddress::GetBroadcastSweepRange(const CZString& addressText, const CZString& maskText, ULONG& first,
                                        ULONG& last) {
    if (addressText.IsBlank() || maskText.IsBlank()) return false;
    CIPAddress address(addressText), mask(maskText);
    if (address.GetIPVer() == IPV_6 || mask.GetIPVer() == IPV_6) return false;
    const sockaddr* a = address.GetSockAddr();
    const sockaddr* m = mask.GetSockAddr();
    if (a == nullptr || m == nullptr) return false;
    const ULONG av = AsV4(a)->sin_addr.S_un.S_addr, mv = AsV4(m)->sin_addr.S_un.S_addr;
    first = av & mv;
    last = av | ~mv;
    // The last octet alone, without carry (network order: its highest byte).
    unsigned char* f = reinterpret_cast<unsigned char*>(&first);
    unsigned char* l = reinterpret_cast<unsigned char*>(&last);
    f[3] = static_cast<unsigned char>(f[3] + 1);
    l[3] = static_cast<unsigned char>(l[3] - 1);
    return true;
}

bool CIPAddress::ValidateIPFormat(const CZString& text, IP_VERSION version, bool allowZeroLastOctet) {
    if (text.IsBlank()) return false;
    if (version == IPV_4) {
        std::vector<CZString> parts = text.Tokenize(u'.');
        if (parts.size() != 4) return false;
        // Tokenize drops nothing, so "1..2.3" has an empty part.
        for (size_t i = 0; i < 4; ++i) {
            if (parts[i].IsEmpty()) return false;
            WCHAR* end = nullptr;
            double value = wcstod(parts[i], &end);
            if (end == parts[i].c_str() || *end != 0) return false;
            long number = std::lround(value);
            const long low = (i == 0 || (i == 3 && !allowZeroLastOctet)) ? 1 : 0;
            if (number < low || number > 255) return false;
        }
        return true;
    }
    CIPAddress address(text);
    return address.GetSockAddr() != nullptr;
}

bool CIPAddress::WrapIPv6URLIfNeeded(CZString& url) {
    if (url.IsBlank()) return false;
    CZString lower = url;
    lower.MakeLower();
    int start = 0;
    if (lower.Find(u"http://") == 0) start = 7;
    else if (lower.Find(u"https://") == 0) start = 8;
    int slash = lower.Find(u'/', start);
    int end = slash < 0 ? lower.GetLength() : slash;
    CZString host = url.Mid(start, end - start);
    if (host.IsBlank()) return false;
    CIPAddress address(host);
    if (address.GetIPVer() != IPV_6 || address.GetSockAddr() == nullptr) return false;
    if (host.CompareNoCase(address.GetAddrStr(nullptr, ADDR_NUMERIC)) != 0) return false;
    CZString wrapped = host;
    wrapped.Replace(u"%", u"%25");
    url = url.Left(start) + u"[" + wrapped + u"]" + url.Mid(end);
    return true;
}

bool CIPAddress::ConvertIPAddressToDNS(const CZString& addressText, CZString& hostName) {
    CIPAddress address(addressText);
    if (address.GetSockAddr() == nullptr) return false;
    hostName = FormatAddress(address.GetSockAddr(), ADDR_NAME_REQUIRED);
    return !hostName.IsEmpty();
}

bool CIPAddress::ConvertDNSToIPAddress(const CZString& hostName, CZString& addressText) {
    if (hostName.IsBlank()) return false;
    CIPAddress address(hostName, true);
    if (address.GetSockAddr() == nullptr) return false;
    addressText = address.GetAddrStr(nullptr, ADDR_NUMERIC);
    return !addressText.IsEmpty();
}
