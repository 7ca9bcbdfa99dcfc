#pragma once
// The POSIX side of the sockets layer, in types neither header world owns:
// socket addresses are passed in their Windows layout (the family field holds
// the Windows value) and converted here; failures answer a WSA code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kqnet {

// errno as a WSA code.
int WsaFromErrno(int error);

// Descriptor or -1 (error set); never 0.
int Socket(int winFamily, int type, int protocol, int& error);
int Close(int fd);
int Bind(int fd, const void* winAddress, int length, int& error);
int Connect(int fd, const void* winAddress, int length, int& error);
int Listen(int fd, int backlog, int& error);
int Accept(int fd, void* winAddress, int* length, int& error);
int Shutdown(int fd, int how, int& error);

struct PollEntry {
    int fd;
    bool wantRead, wantWrite, wantExcept;
    bool read, write, except;
};
// The count of ready entries, 0 on time-out, -1 on failure; timeoutMs < 0
// waits without limit.
int Poll(std::vector<PollEntry>& entries, long long timeoutMs, int& error);

long Send(int fd, const void* data, std::size_t size, int winFlags, int& error);
long Recv(int fd, void* data, std::size_t size, int winFlags, int& error);
long SendTo(int fd, const void* data, std::size_t size, int winFlags, const void* winAddress, int length,
            int& error);
// A datagram longer than size is cut: size with WSAEMSGSIZE in error.
long RecvFrom(int fd, void* data, std::size_t size, int winFlags, void* winAddress, int* length, int& error);
// As RecvFrom without blocking: -1 with WSAEWOULDBLOCK when nothing waits.
long RecvFromNow(int fd, void* data, std::size_t size, void* winAddress, int* length, int& error);
int SetOption(int fd, int winLevel, int winName, const void* value, int length, int& error);
int GetOption(int fd, int winLevel, int winName, void* value, int* length, int& error);
int GetSockName(int fd, void* winAddress, int* length, int& error);
int BytesWaiting(int fd, unsigned& count, int& error);
int SetNonBlocking(int fd, bool on, int& error);

struct AddressInfo {
    int flags, family, socktype, protocol;
    std::vector<unsigned char> address;  // Windows layout
    std::string canonicalName;
};
// 0 or a WSA code.
int GetAddrInfo(const std::string* node, const std::string* service, int winFlags, int winFamily, int socktype,
                int protocol, std::vector<AddressInfo>& results);
int GetNameInfo(const void* winAddress, int length, std::string* host, std::string* service, int winFlags);
// Numeric IPv4 or IPv6 text with an optional zone (IPv6, name or number) and
// port ("[a]:p", "a.b.c.d:p"); false when it is none of those.
bool ParseNumericAddress(const std::string& text, int winFamily, std::vector<unsigned char>& winAddress);
// The address's numeric text; empty for another family.
std::string NumericText(const void* winAddress, int length);

// One ICMP echo. status: 0 an answer (replyFrom, data and rtt filled),
// 1 timed out, 2 no route, 3 refused by the firewall (EPERM/EACCES on send),
// 4 no socket could be opened, 5 any other failure.
struct EchoResult {
    int status = 5;
    std::vector<unsigned char> replyFrom;  // Windows layout
    std::vector<unsigned char> data;
    unsigned roundTripMs = 0;
    int ttl = 0;
};
EchoResult Echo(const void* winDestination, int length, const void* payload, std::size_t size, int ttl,
                unsigned timeoutMs);

// IPv4 adapters (loopback left out): name, index, hardware address, the
// first IPv4 address and its mask as dotted text, in the order listed.
struct Adapter {
    std::string name;
    unsigned index = 0;
    std::vector<unsigned char> hardware;
    std::string address, mask;
};
std::vector<Adapter> Ipv4Adapters();

}  // namespace kqnet
