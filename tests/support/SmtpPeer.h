#pragma once
// The loopback SMTP server of the mail tests (peers/smtp_peer.py, aiosmtpd):
// started on a free port, ending after its first message or 60 seconds,
// stopped when its object goes. A peer that cannot start fails the test in
// CI and skips it elsewhere (Started() false, see KQ_REQUIRE_SMTP_PEER).
#include <string>

namespace kqtest {

struct SmtpMessage {
    bool received = false;
    std::string mailFrom;
    std::string recipients;  // the envelope's, joined by ','
    std::string data;        // headers and body as sent
};

class SmtpPeer {
public:
    // With a user, the peer takes only that logon. With a refusal ("550 5.7.1
    // ..."), the peer answers every sender (MAIL FROM) with it.
    explicit SmtpPeer(const std::string& user = std::string(), const std::string& password = std::string(),
                      const std::string& refusal = std::string());
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    bool Started() const { return m_port > 0; }
    int Port() const { return m_port; }
    // "127.0.0.1:<port>", as the mail setting names a server.
    std::string Server() const { return "127.0.0.1:" + std::to_string(m_port); }
    // Waits up to seconds for the message.
    SmtpMessage Message(int seconds = 10) const;

private:
    int m_pid = -1;
    int m_port = 0;
    std::string m_portFile;
    std::string m_messageFile;
};

// aiosmtpd is there (python3 -c "import aiosmtpd").
bool SmtpPeerAvailable();

}  // namespace kqtest

#define KQ_REQUIRE_SMTP_PEER()                                                       \
    do {                                                                             \
        if (!kqtest::SmtpPeerAvailable()) {                                          \
            if (kqtest::InCi()) FAIL() << "python3-aiosmtpd is needed in CI";        \
            GTEST_SKIP() << "python3-aiosmtpd is not installed";                     \
        }                                                                            \
    } while (0)
