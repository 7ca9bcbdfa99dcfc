#pragma once
// Loopback peers of the HTTP and WS-Print tests: Python's http.server on 80
// and 443, a proxy on 3128 and a WS-Print responder on 3303
// (peers/peers.py), each started by a test inside a network namespace of
// its own and stopped when its object goes.
#include <functional>
#include <string>
#include <vector>
#include "tests/support/NetNamespace.h"

namespace kqtest {

class HttpPeer {
public:
    // kind and arguments as peers.py takes them; the log goes to a new file.
    // Waits (up to 10 s) until port accepts; a peer that cannot start fails
    // the test.
    HttpPeer(const std::string& kind, const std::vector<std::string>& arguments, int port, bool ipv6 = false);
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    bool Started() const { return m_started; }
    // The log; the WS-Print responder writes request N's body beside it as
    // <log>.requestN.xml.
    const std::string& LogPath() const { return m_log; }
    // The logged requests, one JSON text a line.
    std::vector<std::string> Requests() const;

private:
    int m_pid;
    bool m_started;
    std::string m_log;
};

// A test authority and a server certificate for 127.0.0.1 and localhost it
// signed, made by openssl in folder: <folder>/ca.pem, server.pem, server.key.
bool MakeTestCertificates(const std::string& folder);

}  // namespace kqtest
