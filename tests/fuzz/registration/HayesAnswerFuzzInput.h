#pragma once
// One fuzz input as a modem's answers on the serial line of a HayesDevice
// that is reset (probe, "Z", probe at the speed asked): byte 0 chooses the
// speed index (byte 0 % 7, less one: -1 to 5), the size of the chunks a read
// gets (1 + (byte 0 >> 3) % 16) and, with bit 7, the modem type 'T'; the
// rest is the modem's answers, one to each thing the device sends, separated
// by "\f". A send after the last answer finds the line dropped (cancelled).
// The reset must end found, not found or cancelled; a found modem answered
// "OK" last at a speed of the table; every answer kept stays inside its
// buffer and every command sent is one line; else the run aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/WinTime.h"
#include "registration/channels/HayesDevice.h"
#include "registration/channels/TransferPump.h"

namespace hayesanswerfuzz {

// The modem at the other end of the line: each send releases its next
// answer, which reads hand out in chunks; with no answer left the line is
// gone.
class LineModem : public HayesDevice {
public:
    LineModem(const std::string& answers, size_t chunk) : HayesDevice(PmString()), m_chunk(chunk) {
        size_t start = 0;
        for (;;) {
            const size_t end = answers.find('\f', start);
            m_answers.push_back(answers.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    int Open() override { return 0; }
    int Close() override { return 0; }
    int SendPtr(const BYTE* bytes, LONG count) override {
        if (count > 0) sent.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
        if (m_next >= m_answers.size()) m_cancel = true;
        if (m_cancel) return kCommCancelled;
        m_line += m_answers[m_next++];
        return 0;
    }
    int ReadRaw(BYTE* buffer, LONG count, LONG* read) override {
        *read = 0;
        if (m_line.empty()) return 0;
        const size_t n = std::min({static_cast<size_t>(count > 0 ? count : 0), m_line.size(), m_chunk});
        std::memcpy(buffer, m_line.data(), n);
        m_line.erase(0, n);
        *read = static_cast<LONG>(n);
        return 0;
    }
    LONG BytesWaiting() override { return static_cast<LONG>(m_line.size()); }
    int SetBaudRate(int index) override {
        speeds.push_back(index);
        return 0;
    }
    std::vector<std::string> sent;
    std::vector<int> speeds;

private:
    std::vector<std::string> m_answers;
    size_t m_next = 0;
    size_t m_chunk;
    std::string m_line;
};

struct Outcome {
    int result = 0;      // what the reset returned
    bool found = false;  // the modem answered "OK"
    int speedIndex = 0;  // the speed it answered at
};

inline Outcome Run(const uint8_t* data, size_t size) {
    // The line's pauses (tenths of seconds on the process clock) pass at once.
    PlatformSetProcessClockRate(1000);
    TransferCancelFlag() = 0;
    const uint8_t choice = size > 0 ? data[0] : 0;
    const std::string answers = size > 1 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1) : "";
    LineModem modem(answers, 1 + (choice >> 3) % 16);
    modem.SetModemType((choice & 0x80) ? 'T' : 'H');
    Outcome outcome;
    outcome.result = modem.Reset(choice % 7 - 1);
    outcome.found = modem.Found();
    outcome.speedIndex = modem.CurrentSpeedIndex();
    if (outcome.result != 0 && outcome.result != -1 && outcome.result != kCommCancelled) std::abort();
    if ((outcome.result == 0) != outcome.found) std::abort();
    if (outcome.speedIndex < 0 || outcome.speedIndex > 5) std::abort();
    if (std::memchr(modem.Response(), 0, HayesDevice::kBufferSize + 1) == nullptr) std::abort();
    if (outcome.found) {
        const char* text = nullptr;
        if (modem.MatchResponse(modem.Response(), &text) != 0 || text == nullptr) std::abort();
    }
    for (const std::string& command : modem.sent) {
        const size_t end = command.find('\r');
        if (command.size() > HayesDevice::kBufferSize || (end != std::string::npos && end + 1 != command.size()))
            std::abort();
    }
    for (int speed : modem.speeds) {
        if (speed < 0 || speed > 5) std::abort();
    }
    return outcome;
}

}  // namespace hayesanswerfuzz
