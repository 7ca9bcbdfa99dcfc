// Overlapped datagram receives over loopback in a namespace of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include "platform/system/WinError.h"
#include "platform/network/WinSock.h"
#include "platform/process/WinThread.h"
#include "tests/support/NetNamespace.h"

namespace win_sock_overlapped_test {

namespace {

// The port and the address are stored in network byte order, whatever the order of the host.
sockaddr_in Loopback(USHORT port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.S_un.S_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The result carries the outcome to the test below, which expects 0; any failed expectation turns
// it into 1.
int Body() {
    SOCKET receiver = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_OVERLAPPED);
    SOCKET sender = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    EXPECT_NE(INVALID_SOCKET, receiver);
    // A fixed port can be used because the namespace has no other sockets that could hold it.
    sockaddr_in to = Loopback(40123);
    EXPECT_EQ(0, bind(receiver, reinterpret_cast<sockaddr*>(&to), sizeof to));

    // Pending, then completed by a datagram: the event is set and the bytes
    // and sender are in the caller's records; a longer datagram is cut.
    char data[8] = {};
    // Eight bytes decide the cases below: hello with 5 fits, the ten digits do not.
    WSABUF buffer{sizeof data, data};
    sockaddr_in from{};
    int fromLength = sizeof from;
    WSAOVERLAPPED overlapped{};
    // A manual-reset event that starts unset: a successful wait does not clear it, so only a new
    // receive does.
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD received = 0, flags = 0;
    // The buffer, from, fromLength and overlapped are filled in after this call has returned, so
    // they must stay in place until the receive completes.
    EXPECT_EQ(SOCKET_ERROR, WSARecvFrom(receiver, &buffer, 1, &received, &flags, reinterpret_cast<sockaddr*>(&from),
                                        &fromLength, &overlapped, nullptr));
    EXPECT_EQ(WSA_IO_PENDING, WSAGetLastError());
    DWORD transferred = 0;
    // FALSE asks without waiting, so a receive still under way is reported as incomplete.
    EXPECT_FALSE(WSAGetOverlappedResult(receiver, &overlapped, &transferred, FALSE, &flags));
    EXPECT_EQ(WSA_IO_INCOMPLETE, WSAGetLastError());
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(overlapped.hEvent, 20));
    EXPECT_EQ(5, sendto(sender, "hello", 5, 0, reinterpret_cast<sockaddr*>(&to), sizeof to));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(overlapped.hEvent, 2000));
    EXPECT_TRUE(WSAGetOverlappedResult(receiver, &overlapped, &transferred, FALSE, &flags));
    EXPECT_EQ(5u, transferred);
    EXPECT_EQ(0, std::memcmp(data, "hello", 5));
    EXPECT_EQ(htonl(INADDR_LOOPBACK), from.sin_addr.S_un.S_addr);

    // A datagram already waiting completes at once.
    EXPECT_EQ(10, sendto(sender, "0123456789", 10, 0, reinterpret_cast<sockaddr*>(&to), sizeof to));
    // Gives the datagram time to reach the queue, so that the receive finds it there and does not
    // become pending.
    Sleep(20);
    // The event is still set from the first receive. No sender is asked for this time.
    EXPECT_EQ(SOCKET_ERROR, WSARecvFrom(receiver, &buffer, 1, &received, &flags, nullptr, nullptr, &overlapped,
                                        nullptr));
    // Ten bytes do not fit into eight, and as the datagram is already there the call itself
    // reports it.
    EXPECT_EQ(WSAEMSGSIZE, WSAGetLastError());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(overlapped.hEvent, 0));
    // TRUE would wait, but the receive has finished, so the call returns with the same error as
    // the receive.
    EXPECT_FALSE(WSAGetOverlappedResult(receiver, &overlapped, &transferred, TRUE, &flags));
    EXPECT_EQ(WSAEMSGSIZE, WSAGetLastError());

    // Closing cancels: the event is set, nothing is written afterwards.
    std::memset(data, 0, sizeof data);
    // The long datagram was used up although it was cut, so the queue is empty and this receive is
    // pending.
    EXPECT_EQ(SOCKET_ERROR, WSARecvFrom(receiver, &buffer, 1, &received, &flags, nullptr, nullptr, &overlapped,
                                        nullptr));
    EXPECT_EQ(WSA_IO_PENDING, WSAGetLastError());
    EXPECT_EQ(0, closesocket(receiver));
    // A timeout of 0 requires the event to be set by the time closesocket returns.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(overlapped.hEvent, 0));
    EXPECT_FALSE(WSAGetOverlappedResult(receiver, &overlapped, &transferred, TRUE, &flags));
    EXPECT_EQ(WSA_OPERATION_ABORTED, WSAGetLastError());
    EXPECT_EQ(5, sendto(sender, "later", 5, 0, reinterpret_cast<sockaddr*>(&to), sizeof to));
    Sleep(30);
    // The buffer was zeroed before the cancelled receive, so a late write of this datagram would
    // leave an l here.
    EXPECT_EQ(0, data[0]);

    // The socket is already closed, yet the error is about the argument: the count of two buffers
    // is refused before the socket is looked at.
    EXPECT_EQ(SOCKET_ERROR, WSARecvFrom(receiver, &buffer, 2, &received, &flags, nullptr, nullptr, &overlapped,
                                        nullptr));
    EXPECT_EQ(WSAEINVAL, WSAGetLastError());
    closesocket(sender);
    CloseHandle(overlapped.hEvent);
    return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(WinSockOverlappedTest, ReceiveCompletesOrIsCancelledByClose) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, kqtest::RunInNetNamespace(Body));
}

}  // namespace

}  // namespace win_sock_overlapped_test
