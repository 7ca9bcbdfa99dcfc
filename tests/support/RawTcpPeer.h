#pragma once
// A loopback TCP peer that answers with given bytes, whatever was asked: the
// hostile or broken server of the HTTP and LDAP tests and fuzz targets.
// Header only, so the fuzz targets use it without the test libraries.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kqtest {

class RawTcpPeer {
public:
    // Called after every read with all that arrived on the connection; the
    // bytes to send now (maybe none). hangUp (false on entry) ends the
    // connection after them. Each connection talks to a fresh copy of the
    // answer given, on a thread of its own.
    using Answer = std::function<std::string(const std::string& received, bool& hangUp)>;

    // Listens on address:port (0: a free port).
    explicit RawTcpPeer(Answer answer, int port = 0, const char* address = "127.0.0.1")
        : m_answer(std::move(answer)) {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listen < 0) return;
        int on = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address, &where.sin_addr);
        socklen_t length = sizeof(where);
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0 || listen(m_listen, 16) != 0 ||
            getsockname(m_listen, reinterpret_cast<sockaddr*>(&where), &length) != 0) {
            close(m_listen);
            m_listen = -1;
            return;
        }
        m_port = ntohs(where.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    // An HTTP peer: bytes go once the request's header block is in; then it
    // hangs up, or with hold keeps the connection until the client goes.
    static Answer AfterHttpRequest(std::string bytes, bool hold = false) {
        return [bytes, hold](const std::string& received, bool& hangUp) {
            const size_t end = received.find("\r\n\r\n");
            if (end == std::string::npos) return std::string();
            hangUp = !hold;
            // Only the first request's end answers.
            return end + 4 == received.size() ? bytes : std::string();
        };
    }

    ~RawTcpPeer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (Talker& talk : m_talks) talk.thread.join();
        if (m_listen >= 0) close(m_listen);
    }
    RawTcpPeer(const RawTcpPeer&) = delete;
    RawTcpPeer& operator=(const RawTcpPeer&) = delete;

    bool Ok() const { return m_listen >= 0; }
    int Port() const { return m_port; }
    int Connections() const { return m_connections; }

private:
    // Waits up to 50 ms for fd; false when the peer is stopping.
    bool WaitReadable(int fd, bool& ready) const {
        pollfd p{fd, POLLIN, 0};
        ready = poll(&p, 1, 50) > 0;
        return !m_stop;
    }

    void Serve() {
        while (!m_stop) {
            bool ready = false;
            if (!WaitReadable(m_listen, ready)) break;
            if (!ready) continue;
            int connection = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            ++m_connections;
            // Connections that ended are joined: a long-lived peer (a fuzz
            // target's) keeps no thread per past connection.
            for (auto talk = m_talks.begin(); talk != m_talks.end();) {
                if (*talk->done) {
                    talk->thread.join();
                    talk = m_talks.erase(talk);
                } else {
                    ++talk;
                }
            }
            auto done = std::make_shared<std::atomic<bool>>(false);
            m_talks.push_back({std::thread([this, connection, done] {
                                   Talk(connection, m_answer);
                                   close(connection);
                                   *done = true;
                               }),
                               done});
        }
    }

    void Talk(int connection, Answer answerOf) {
        std::string received;
        char buffer[4096];
        for (;;) {
            bool ready = false;
            if (!WaitReadable(connection, ready)) return;
            if (!ready) continue;
            ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) return;
            received.append(buffer, static_cast<size_t>(got));
            bool hangUp = false;
            const std::string answer = answerOf(received, hangUp);
            size_t sent = 0;
            while (sent < answer.size() && !m_stop) {
                ssize_t put =
                    send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    pollfd p{connection, POLLOUT, 0};
                    poll(&p, 1, 50);
                    continue;
                }
                if (put <= 0) return;
                sent += static_cast<size_t>(put);
            }
            if (hangUp) return;
        }
    }

    Answer m_answer;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
    struct Talker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Talker> m_talks;  // only the accepting thread changes it
};

}  // namespace kqtest
