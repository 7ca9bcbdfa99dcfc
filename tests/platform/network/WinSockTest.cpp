/*
 * Runs the socket, name lookup, echo and adapter calls against the Linux network beneath them and
 * compares results, error codes and message texts with those of Windows. Tests that open sockets
 * or change interfaces, firewall rules or rights go through KQ_IN_NAMESPACE, which runs the body
 * in a network namespace and brings its outcome back as a number. Checks of values, layouts and
 * library entries touch no network and run directly. Inside a body the steps build on each other,
 * since sockets, queued datagrams, counters and rules carry over from one step to the next.
 */
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/network/WinIpHlpApi.h"
#include "platform/process/WinLibrary.h"
#include "platform/network/WinSock.h"
#include "tests/support/NetNamespace.h"

namespace win_sock_test {

namespace {

// The body returns void because the ASSERT macros leave a function with a plain return. This
// wrapper then turns the recorded failures into the number that RunInNetNamespace passes back, so
// an ASSERT that ended the body early still gives 1.
int InNamespace(void (*body)()) {
    return kqtest::RunInNetNamespace([body] {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

// Takes variable arguments because commas in the body would otherwise split it into several macro
// arguments; braces do not prevent that. The lambda captures nothing, so that it converts to the
// plain function pointer InNamespace takes, and a body therefore cannot use local variables of its
// test. The macro declares namespaceResult, so it fits only once into a scope.
#define KQ_IN_NAMESPACE(...)                                     \
    KQ_REQUIRE_NET_NAMESPACE();                                  \
    const int namespaceResult = InNamespace([] { __VA_ARGS__ }); \
    EXPECT_EQ(0, namespaceResult) << "the body's failures are printed above"

// Port 0 lets the system choose a free port; the caller then has to read it back with getsockname.
sockaddr_in Loopback(USHORT port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.S_un.S_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The buffer starts zeroed, so a code without a text gives an empty string, which fails any
// comparison with an expected message.
std::u16string Message(DWORD code) {
    WCHAR text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 512, nullptr);
    return text;
}

TEST(WinSockTest, WindowsValuesAndLayouts) {
    // Windows numbers this family 23 while Linux uses 10, so a value taken from the Linux headers
    // would show here.
    EXPECT_EQ(23, AF_INET6);
    // The Windows layouts: 2 + 2 + 4 + 8 = 16 bytes, and for IPv6 2 + 2 + 4 + 16 + 4 = 28.
    EXPECT_EQ(16u, sizeof(sockaddr_in));
    EXPECT_EQ(28u, sizeof(sockaddr_in6));
    // The round trip only proves that the two calls undo each other; the byte check below proves
    // the order itself.
    EXPECT_EQ(0x1234, ntohs(htons(0x1234)));
    const unsigned char* bytes = nullptr;
    ULONG network = htonl(0x0A000001);
    bytes = reinterpret_cast<const unsigned char*>(&network);
    EXPECT_EQ(10, bytes[0]);
    // All four parts are required: a shortened address is refused, not filled up.
    EXPECT_EQ(INADDR_NONE, inet_addr("1.2.3"));
    IN_ADDR address;
    address.S_un.S_addr = inet_addr("192.168.7.1");
    // The text lies in a buffer owned by the library, so it is compared at once and not kept.
    EXPECT_STREQ("192.168.7.1", inet_ntoa(address));
    WSADATA data;
    EXPECT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    EXPECT_EQ(MAKEWORD(2, 2), data.wVersion);
    // Pairs with the successful start above. The start below fails and so needs no cleanup.
    EXPECT_EQ(0, WSACleanup());
    // The code is the return value itself, so no call to WSAGetLastError is needed.
    EXPECT_EQ(WSAVERNOTSUPPORTED, WSAStartup(MAKEWORD(1, 0), &data));
}

// The first half provokes one error after another. Descriptor 0 is closed first so that the system
// could hand it out, and the socket must still not be 0. Binding a second socket to port 16200
// gives WSAEADDRINUSE, visible through both WSAGetLastError and GetLastError. That failed bind
// leaves the second socket usable, so it serves for the option checks and later as the sender. The
// unknown level 0x1234 comes with a valid value, so only the level can be refused.
TEST(WinSockTest, SocketsReportWsaCodes) {
    // The second half follows one datagram of 12 bytes. select first finds nothing and empties the
    // set, which is why the set is filled again before the next call; that one keeps only the
    // receiver. FIONREAD then reports 12. Reading into 4 bytes fails with WSAEMSGSIZE but still
    // fills in the sender and uses up the whole datagram. The receive after it therefore finds an
    // empty queue and, as the socket no longer blocks by then, gives WSAEWOULDBLOCK at once and
    // does not hang.
    KQ_IN_NAMESPACE({
        // 0 is never a socket, even when descriptor 0 is free.
        close(0);
        SOCKET first = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        ASSERT_NE(INVALID_SOCKET, first);
        EXPECT_NE(0u, first);
        sockaddr_in address = Loopback(16200);
        ASSERT_EQ(0, bind(first, reinterpret_cast<sockaddr*>(&address), sizeof address));
        SOCKET second = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        EXPECT_EQ(SOCKET_ERROR, bind(second, reinterpret_cast<sockaddr*>(&address), sizeof address));
        EXPECT_EQ(WSAEADDRINUSE, WSAGetLastError());
        EXPECT_EQ(static_cast<DWORD>(WSAEADDRINUSE), GetLastError());
        EXPECT_EQ(u"Only one usage of each socket address (protocol/network address/port) is normally permitted.\r\n",
                  Message(WSAEADDRINUSE));
        EXPECT_EQ(SOCKET_ERROR, closesocket(0));
        EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
        EXPECT_EQ(INVALID_SOCKET, socket(99, SOCK_DGRAM, 0));
        EXPECT_EQ(WSAEAFNOSUPPORT, WSAGetLastError());
        const int on = 1;
        EXPECT_EQ(0, setsockopt(second, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on));
        EXPECT_EQ(SOCKET_ERROR, setsockopt(second, 0x1234, 1, reinterpret_cast<const char*>(&on), sizeof on));
        EXPECT_EQ(WSAENOPROTOOPT, WSAGetLastError());

        // select over the Windows fd_set, FIONREAD and FIONBIO.
        FD_SET readable;
        FD_ZERO(&readable);
        FD_SET(first, &readable);
        TIMEVAL none{0, 0};
        EXPECT_EQ(0, select(0, &readable, nullptr, nullptr, &none));
        EXPECT_EQ(0u, readable.fd_count);
        const char payload[] = "twelve bytes";
        ASSERT_EQ(12, sendto(second, payload, 12, 0, reinterpret_cast<sockaddr*>(&address), sizeof address));
        FD_ZERO(&readable);
        FD_SET(first, &readable);
        FD_SET(second, &readable);
        TIMEVAL wait{2, 0};
        EXPECT_EQ(1, select(0, &readable, nullptr, nullptr, &wait));
        EXPECT_TRUE(FD_ISSET(first, &readable));
        EXPECT_FALSE(FD_ISSET(second, &readable));
        ULONG waiting = 0;
        EXPECT_EQ(0, ioctlsocket(first, FIONREAD, &waiting));
        EXPECT_EQ(12u, waiting);
        char small[4];
        sockaddr_in from{};
        int fromLength = sizeof from;
        EXPECT_EQ(SOCKET_ERROR, recvfrom(first, small, sizeof small, 0, reinterpret_cast<sockaddr*>(&from), &fromLength));
        EXPECT_EQ(WSAEMSGSIZE, WSAGetLastError());
        EXPECT_EQ(AF_INET, from.sin_family);
        ULONG nonBlocking = 1;
        EXPECT_EQ(0, ioctlsocket(first, FIONBIO, &nonBlocking));
        EXPECT_EQ(SOCKET_ERROR, recv(first, small, sizeof small, 0));
        EXPECT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
        closesocket(first);
        closesocket(second);
    });
}

// AI_NUMERICHOST allows only literal addresses, so ::1 is accepted although the family is left
// open, and the name printer fails without any lookup. The list from GetAddrInfoW is released with
// FreeAddrInfoW before the pointer is used again. The length passed to WSAStringToAddressW is both
// input and output: it gives the room available and comes back as the size used, 28 for IPv6. It
// is therefore set again before a call with another structure.
TEST(WinSockTest, NameLookups) {
    // A zone can be a number or an interface name: %4 gives scope 4, and %lo gives 1, the index of
    // the loopback interface in a new namespace. Turning the address back into text keeps the zone
    // but drops the brackets and the port, which belong to the input form only. NI_NAMEREQD makes
    // an address without a name an error, where the call would otherwise fall back to the digits.
    KQ_IN_NAMESPACE({
        ADDRINFOW hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_flags = AI_NUMERICHOST;
        ADDRINFOW* list = nullptr;
        ASSERT_EQ(0, GetAddrInfoW(u"::1", u"161", &hints, &list));
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(AF_INET6, list->ai_family);
        EXPECT_EQ(AF_INET6, list->ai_addr->sa_family);
        EXPECT_EQ(161, ntohs(reinterpret_cast<sockaddr_in6*>(list->ai_addr)->sin6_port));
        FreeAddrInfoW(list);
        EXPECT_EQ(WSAHOST_NOT_FOUND, GetAddrInfoW(u"printer", nullptr, &hints, &list));

        WCHAR host[NI_MAXHOST];
        sockaddr_in6 scoped{};
        int length = sizeof scoped;
        WCHAR text[] = u"[fe80::1%4]:161";
        ASSERT_EQ(0, WSAStringToAddressW(text, AF_INET6, nullptr, reinterpret_cast<sockaddr*>(&scoped), &length));
        EXPECT_EQ(28, length);
        EXPECT_EQ(4u, scoped.sin6_scope_id);
        EXPECT_EQ(161, ntohs(scoped.sin6_port));
        ASSERT_EQ(0, GetNameInfoW(reinterpret_cast<sockaddr*>(&scoped), sizeof scoped, host, NI_MAXHOST, nullptr, 0,
                                  NI_NUMERICHOST));
        EXPECT_EQ(u"fe80::1%4", std::u16string(host));
        WCHAR named[] = u"fe80::2%lo";  // a zone by interface name
        length = sizeof scoped;
        ASSERT_EQ(0, WSAStringToAddressW(named, AF_INET6, nullptr, reinterpret_cast<sockaddr*>(&scoped), &length));
        EXPECT_EQ(1u, scoped.sin6_scope_id);
        sockaddr_in v4{};
        length = sizeof v4;
        WCHAR withPort[] = u"10.1.2.3:8080";
        ASSERT_EQ(0, WSAStringToAddressW(withPort, AF_INET, nullptr, reinterpret_cast<sockaddr*>(&v4), &length));
        EXPECT_EQ(8080, ntohs(v4.sin_port));
        WCHAR bad[] = u"10.1.2";
        EXPECT_EQ(SOCKET_ERROR, WSAStringToAddressW(bad, AF_INET, nullptr, reinterpret_cast<sockaddr*>(&v4), &length));
        EXPECT_EQ(WSAEINVAL, WSAGetLastError());
        WCHAR service[NI_MAXSERV];
        sockaddr_in any = Loopback(161);
        ASSERT_EQ(0, GetNameInfoW(reinterpret_cast<sockaddr*>(&any), sizeof any, host, NI_MAXHOST, service, NI_MAXSERV,
                                  NI_NUMERICHOST | NI_NUMERICSERV));
        EXPECT_EQ(u"127.0.0.1", std::u16string(host));
        EXPECT_EQ(u"161", std::u16string(service));
        sockaddr_in unnamed{};
        unnamed.sin_family = AF_INET;
        unnamed.sin_addr.S_un.S_addr = inet_addr("192.0.2.77");
        EXPECT_NE(0, GetNameInfoW(reinterpret_cast<sockaddr*>(&unnamed), sizeof unnamed, host, NI_MAXHOST, nullptr, 0,
                                  NI_NAMEREQD));

        hostent* entry = gethostbyname("localhost");
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(AF_INET, entry->h_addrtype);
        EXPECT_EQ(127, static_cast<unsigned char>(entry->h_addr_list[0][0]));
    });
}

TEST(WinSockTest, BuiltInLibrariesAndHiddenEntries) {
    HMODULE ws2 = LoadLibraryW(u"Ws2_32.dll");
    ASSERT_NE(nullptr, ws2);
    EXPECT_NE(nullptr, GetProcAddress(ws2, "GetAddrInfoW"));
    // Hiding works by entry name and also affects a library that is already loaded, since ws2 was
    // opened before this call.
    PlatformHideBuiltInEntry("GetAddrInfoW", true);
    EXPECT_EQ(nullptr, GetProcAddress(ws2, "GetAddrInfoW"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PROC_NOT_FOUND), GetLastError());
    // Another entry of the same library is still found, so the hiding covers the one name and not
    // the whole module.
    EXPECT_NE(nullptr, GetProcAddress(ws2, "GetNameInfoW"));
    // The entry is shown again before the test ends, as other code in this process that looks it
    // up would otherwise get null.
    PlatformHideBuiltInEntry("GetAddrInfoW", false);
    EXPECT_NE(nullptr, GetProcAddress(ws2, "GetAddrInfoW"));
    FreeLibrary(ws2);
    // The echo entry has to be found through both library names, since callers may load either
    // one.
    for (const char16_t* name : {u"iphlpapi.dll", u"icmp.dll"}) {
        HMODULE module = LoadLibraryW(name);
        ASSERT_NE(nullptr, module);
        EXPECT_NE(nullptr, GetProcAddress(module, "IcmpSendEcho2"));
        FreeLibrary(module);
    }
}

// The UDP counters count the datagrams a full receive buffer dropped; a
// receive buffer asked is at least what the system gives by default.
TEST(WinSockTest, UdpCountersCountWhatAFullReceiveBufferDropped) {
    // The system picks the port, and getsockname reads it back for the sender. The buffer is
    // shrunk only after the large request was checked, and the first counters are taken before
    // anything is sent, so the differences cover just these 100 datagrams. The receiver is made
    // non-blocking so that the counting loop ends when the queue is empty. The second counters
    // must follow that loop, because a datagram counts as received only once it is read. If 3 were
    // kept, errors would rise by 97, received by 3 and sent by 100.
    KQ_IN_NAMESPACE({
        EXPECT_EQ(static_cast<ULONG>(ERROR_INVALID_PARAMETER), GetUdpStatistics(nullptr));
        SOCKET receiver = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        SOCKET sender = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in address = Loopback(0);
        ASSERT_EQ(0, bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address));
        int length = sizeof address;
        ASSERT_EQ(0, getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length));
        int size = 0, sizeLength = sizeof size;
        ASSERT_EQ(0, getsockopt(receiver, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&size), &sizeLength));
        const int usual = size;
        const int large = 4 * 1024 * 1024, small = 1;
        ASSERT_EQ(0, setsockopt(receiver, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&large), sizeof large));
        ASSERT_EQ(0, getsockopt(receiver, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&size), &sizeLength));
        EXPECT_GE(size, usual);
        ASSERT_EQ(0, setsockopt(receiver, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small), sizeof small));

        MIB_UDPSTATS before{}, after{};
        ASSERT_EQ(static_cast<ULONG>(ERROR_SUCCESS), GetUdpStatistics(&before));
        EXPECT_GE(before.dwNumAddrs, 1u);  // the bound receiver
        const char datagram[200] = {};
        const int kSent = 100;
        for (int i = 0; i < kSent; ++i)
            ASSERT_EQ(200, sendto(sender, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&address),
                                  sizeof address));
        // Nothing was read while they came: what the buffer could not hold was
        // dropped; the datagrams read count as they are read.
        int kept = 0;
        ULONG on = 1;
        ASSERT_EQ(0, ioctlsocket(receiver, FIONBIO, &on));
        char buffer[256];
        while (recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr) == 200) ++kept;
        ASSERT_EQ(static_cast<ULONG>(ERROR_SUCCESS), GetUdpStatistics(&after));
        EXPECT_LT(kept, kSent);
        EXPECT_EQ(static_cast<DWORD>(kSent - kept), after.dwInErrors - before.dwInErrors);
        EXPECT_EQ(static_cast<DWORD>(kept), after.dwInDatagrams - before.dwInDatagrams);
        EXPECT_EQ(static_cast<DWORD>(kSent), after.dwOutDatagrams - before.dwOutDatagrams);
        closesocket(sender);
        closesocket(receiver);
    });
}

TEST(WinSockTest, EchoAndAdapters) {
    // The adapter list starts empty: the loopback interface alone gives ERROR_NO_DATA. After the
    // pair is created, the call without a buffer reports ERROR_BUFFER_OVERFLOW and stores the size
    // needed, which the vector is then made with. The /24 prefix comes back as the mask
    // 255.255.255.0. Only kqveth0 was given an address, and Next is null, so its peer kqveth1 is
    // not listed.
    KQ_IN_NAMESPACE({
        HANDLE echo = IcmpCreateFile();
        ASSERT_NE(INVALID_HANDLE_VALUE, echo);
        char payload[] = "Zelor Driver Ping";
        unsigned char reply[153];
        const IPAddr loopback = inet_addr("127.0.0.1");
        ASSERT_EQ(1u, IcmpSendEcho2(echo, nullptr, nullptr, nullptr, loopback, payload, 17, nullptr, reply, sizeof reply,
                                    1000));
        const ICMP_ECHO_REPLY* answer = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply);
        EXPECT_EQ(loopback, answer->Address);
        EXPECT_EQ(17, answer->DataSize);
        EXPECT_EQ(0, std::memcmp(answer->Data, payload, 17));
        EXPECT_EQ(0u, IcmpSendEcho2(echo, nullptr, nullptr, nullptr, inet_addr("10.99.0.1"), payload, 17, nullptr, reply,
                                    sizeof reply, 300));
        EXPECT_EQ(static_cast<DWORD>(IP_DEST_NET_UNREACHABLE), GetLastError());
        EXPECT_EQ(0u, IcmpSendEcho2(echo, nullptr, nullptr, nullptr, loopback, payload, 17, nullptr, reply, 20, 300));
        EXPECT_EQ(static_cast<DWORD>(IP_BUF_TOO_SMALL), GetLastError());
        EXPECT_TRUE(IcmpCloseHandle(echo));

        ULONG size = 0;
        EXPECT_EQ(static_cast<ULONG>(ERROR_NO_DATA), GetAdaptersInfo(nullptr, &size));
        ASSERT_EQ(0, kqtest::RunCommand("ip link add kqveth0 type veth peer name kqveth1 && "
                                        "ip addr add 192.168.5.7/24 dev kqveth0"));
        EXPECT_EQ(static_cast<ULONG>(ERROR_BUFFER_OVERFLOW), GetAdaptersInfo(nullptr, &size));
        std::vector<unsigned char> buffer(size);
        auto* adapters = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
        ASSERT_EQ(static_cast<ULONG>(ERROR_SUCCESS), GetAdaptersInfo(adapters, &size));
        EXPECT_STREQ("192.168.5.7", adapters->IpAddressList.IpAddress.String);
        EXPECT_STREQ("255.255.255.0", adapters->IpAddressList.IpMask.String);
        EXPECT_STREQ("kqveth0", adapters->AdapterName);
        EXPECT_EQ(6u, adapters->AddressLength);
        EXPECT_EQ(nullptr, adapters->Next);
    });
}

// Two causes of a failed send have to stay distinguishable. The echo handle is opened once, before
// either cause is set up, so both errors must come from the send and not from IcmpCreateFile. The
// firewall rule is flushed before the second part, as otherwise the drop could still be what stops
// the send.
TEST(WinSockTest, EchoRefusedOrWithoutSocket) {
    // Version 3 of the capability calls works on two 32-bit halves, hence the array of two;
    // CAP_NET_RAW lies in the first. The current sets are read before they are written back, so
    // only this one right is taken away. Clearing the effective bit is enough, since that is the
    // set the kernel checks when a raw socket is opened.
    KQ_IN_NAMESPACE({
        HANDLE echo = IcmpCreateFile();
        char payload[] = "Zelor Driver Ping";
        unsigned char reply[153];
        // A send the firewall refuses is access denied.
        ASSERT_EQ(0, kqtest::RunCommand("iptables -A OUTPUT -p icmp -j DROP"));
        EXPECT_EQ(0u, IcmpSendEcho2(echo, nullptr, nullptr, nullptr, inet_addr("127.0.0.1"), payload, 17, nullptr, reply,
                                    sizeof reply, 300));
        EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
        ASSERT_EQ(0, kqtest::RunCommand("iptables -F OUTPUT"));
        // Without the right to open an echo socket (unprivileged echo sockets
        // are off in a new namespace): a general failure, not access denied.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        ASSERT_EQ(0, syscall(SYS_capget, &header, data));
        data[0].effective &= ~(1u << CAP_NET_RAW);
        ASSERT_EQ(0, syscall(SYS_capset, &header, data));
        EXPECT_EQ(0u, IcmpSendEcho2(echo, nullptr, nullptr, nullptr, inet_addr("127.0.0.1"), payload, 17, nullptr, reply,
                                    sizeof reply, 300));
        EXPECT_EQ(static_cast<DWORD>(IP_GENERAL_FAILURE), GetLastError());
        IcmpCloseHandle(echo);
    });
}

}  // namespace

}  // namespace win_sock_test

#undef KQ_IN_NAMESPACE
