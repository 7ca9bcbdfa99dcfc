#pragma once
// CIPAddress: a device address as given (numeric IPv4, numeric IPv6 or a
// host name), resolved on demand into a socket address and cached per
// process; formatting, look-ups both ways, subnet arithmetic, URL wrapping
// of IPv6 literals and ICMP ping. The resolver and ICMP entries are bound at
// run time from "Ws2_32.dll", "iphlpapi.dll" and "icmp.dll".
//
// The socket address is kept in the Windows layout of platform/network/WinSock.h;
// this header names the type only, so it can be included beside any socket
// headers.
#include <map>
#include "communications/commdll/KqComsApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "platform/system/WinTypes.h"

struct sockaddr;
struct addrinfoW;

class KQCOMS_API CIPAddress {
public:
    enum IP_VERSION { IPV_NOT_SET = 0, IPV_4 = 1, IPV_6 = 2 };
    // GetAddrStr flags.
    enum { ADDR_NUMERIC = 2, ADDR_NAME_REQUIRED = 4 };

    CIPAddress();
    // Blank text is the any-address ("0"); ipv4Only keeps it IPv4 and out of
    // the cache.
    explicit CIPAddress(const CZString& text, bool ipv4Only = false);
    CIPAddress(const CIPAddress& other);
    CIPAddress& operator=(const CIPAddress& other);
    virtual ~CIPAddress();

    // Resolves first when needed; null when the address cannot be resolved.
    const sockaddr* GetSockAddr();
    // Takes over an address (IPv6 whole, IPv4 as 16 bytes); with refresh the
    // text becomes its numeric text.
    void SetSockAddr(const sockaddr* address, bool refresh);
    // The text of address, or of this object's own (null; the first text
    // produced is kept). Empty when none can be produced.
    CZString GetAddrStr(const sockaddr* address = nullptr, int flags = ADDR_NUMERIC);
    // Rewrites an IPv4 address in place as ::ffff:a.b.c.d (the buffer must
    // hold 28 bytes), keeping the port.
    static void ConvertToV4MappedAddressIfNeeded(sockaddr* address);
    // Port in host order of this object's address (0 for other families).
    void SetPortW(USHORT port);
    USHORT GetPort() const;
    IP_VERSION GetIPVer() const { return m_version; }
    int GetAddresFamily() const;
    int GetSizeOfSockAddr() const;
    bool IsV4Mapped() const;
    // IPv4 in network order (the embedded one of a mapped address); 0 for
    // IPv6 or when unresolvable.
    ULONG GetLong();
    static ULONG GetLong(const CZString& text);
    CZString GetText() const { return m_text; }

    // Re-target and resolve; true when resolved.
    bool Reset(const CZString& text);
    bool Reset(ULONG hostOrderAddress);

    // True when the device answered one of the attempts.
    bool Ping(DWORD timeoutMs, int attempts);

    static bool LoadWinsock2Lib();
    static bool InitPingDLLs();
    static CZString GetSingleIPv4HostInterface();
    static CZString ConvertSockaddrToStr(const sockaddr* address, int flags);
    static CZString CreateBroadcastOrMulticast(const CZString& address, const CZString& mask);
    // first and last in network order; false for blank or IPv6 texts.
    static bool GetBroadcastSweepRange(const CZString& address, const CZString& mask, ULONG& first, ULONG& last);
    static bool ValidateIPFormat(const CZString& text, IP_VERSION version, bool allowZeroLastOctet);
    static bool WrapIPv6URLIfNeeded(CZString& url);
    static bool ConvertIPAddressToDNS(const CZString& address, CZString& hostName);
    static bool ConvertDNSToIPAddress(const CZString& hostName, CZString& address);

    // 0 not probed, 1 IPv4 only, 2 IPv6 capable.
    static int IP_VER;

private:
    void Construct(const CZString& text, bool ipv4Only);
    bool Resolve();
    static CZString FormatAddress(const sockaddr* address, int flags);

    CZString m_text;
    alignas(8) unsigned char m_sockAddr[28];
    bool m_resolved = false;
    CZString m_cachedText;
    bool m_textCached = false;
    IP_VERSION m_version = IPV_NOT_SET;

    // The exact types of the library entries: a call through another type is undefined.
    typedef int (*GetAddrInfoWProc)(const WCHAR*, const WCHAR*, const addrinfoW*, addrinfoW**);
    typedef int (*GetNameInfoWProc)(const sockaddr*, int, WCHAR*, DWORD, WCHAR*, DWORD, int);
    typedef void (*FreeAddrInfoWProc)(addrinfoW*);

    static HMODULE m_hWs2_32;
    static GetAddrInfoWProc m_pZlrGetAddrInfoW;
    static GetNameInfoWProc m_pZlrGetNameInfoW;
    static FreeAddrInfoWProc m_pZlrFreeAddrInfoW;
    static HMODULE m_hiphlpapi;
    static HMODULE m_hicmp;
    static void* m_pIcmpSendEcho2;
    static void* m_pIcmp6SendEcho2;
    static void* m_pIcmpCreateFile;
    static void* m_pIcmp6CreateFile;
    static void* m_pIcmpCloseHandle;
    static std::map<CZString, CIPAddress>* m_CachedIPs;
    static CriticalResource m_IPAddressResource;
};
