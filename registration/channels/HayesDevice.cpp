#include "registration/channels/HayesDevice.h"

#include <cstdio>
#include <cstring>

#include "registration/channels/TransferPump.h"

namespace {

struct HayesAnswer {
    const char* verbose;
    const char* numeric;
    int code;
};

constexpr HayesAnswer kAnswers[] = {
    {"\r\nOK\r\n", "\r0\r", 0},
    {"CONNECT", "\r99\r", 99},
    {"\r\nCONNECT\r\n", "\r1\r", 1},
    {"\r\nRING\r\n", "\r2\r", 2},
    {"\r\nNO CARRIER\r\n", "\r3\r", 3},
    {"\r\nERROR\r\n", "\r4\r", 4},
    {"\r\nCONNECT 1200\r\n", "\r5\r", 5},
    {"\r\nNO DIAL TONE\r\n", "\r6\r", 6},
    {"\r\nNO DIALTONE\r\n", "\r6\r", 6},
    {"\r\nBUSY\r\n", "\r7\r", 7},
    {"\r\nNO ANSWER\r\n", "\r8\r", 8},
    {"JUNK", "JUNK", 0},
    {"\r\nCONNECT 2400\r\n", "\r10\r", 10},
    {"\r\nCONNECT FAST\r\n", "\r50\r", 50},
    {"\r\nRRING\r\n", "\r52\r", 52},
};
constexpr int kAnswerCount = static_cast<int>(sizeof(kAnswers) / sizeof(kAnswers[0]));

PmString HayesWide(const char* text) {
    PmString wide;
    for (const char* p = text; p != nullptr && *p; ++p) wide += static_cast<WCHAR>(static_cast<unsigned char>(*p));
    return wide;
}

}  // namespace

HayesDevice::HayesDevice(const PmString& name) : TapiSerial(name) { SetDefaults(); }

int HayesDevice::ReadRaw(BYTE* buffer, LONG count, LONG* read) {
    if (read != nullptr) *read = 0;
    LONG got = 0;
    const int result = TapiSerial::ReadRaw(buffer, count, &got);
    if (read != nullptr) *read = got;
    if (m_connected == 0 || got <= 0) return result;
    // The modem's verbose reports that the call is gone, perhaps split
    // between two reads, with the way the line would say it.
    struct Drop {
        const char* report;
        const char* name;
        DWORD mode;
    };
    static const Drop kDrops[] = {{"\r\nNO CARRIER\r", "NO CARRIER", LINEDISCONNECTMODE_NORMAL},
                                  {"\r\nNO DIALTONE\r", "NO DIALTONE", LINEDISCONNECTMODE_NODIALTONE},
                                  {"\r\nNO DIAL TONE\r", "NO DIAL TONE", LINEDISCONNECTMODE_NODIALTONE},
                                  {"\r\nBUSY\r", "BUSY", LINEDISCONNECTMODE_BUSY},
                                  {"\r\nNO ANSWER\r", "NO ANSWER", LINEDISCONNECTMODE_NOANSWER}};
    constexpr size_t kLongestDrop = sizeof("\r\nNO DIAL TONE\r") - 1;
    m_lineTail.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(got));
    const Drop* dropped = nullptr;
    for (const Drop& drop : kDrops)
        if (m_lineTail.find(drop.report) != std::string::npos) dropped = &drop;
    if (m_lineTail.size() > kLongestDrop) m_lineTail.erase(0, m_lineTail.size() - kLongestDrop);
    if (dropped == nullptr) return result;
    Trace(PmString(u"The modem reports ") + HayesWide(dropped->name) + u": the line has dropped");
    m_lineTail.clear();
    m_connected = 0;
    // As the line's own disconnect: its reason on the status line, then
    // the line-dead notice that cancels the device.
    m_lineManager->OnCallState(LINECALLSTATE_DISCONNECTED, dropped->mode, 0);
    if (m_port != nullptr) LineDropped();
    if (read != nullptr) *read = 0;
    return kCommPortError;
}

void HayesDevice::LineDropped() {
    m_connected = 0;
    TapiSerial::LineDropped();
}

HayesDevice::~HayesDevice() {
    if (m_port != nullptr) SendCommand("S0=0");
}

void HayesDevice::SetDefaults() {
    m_type = 'H';
    const BYTE options[4] = {0, 1, 0, 1};
    std::memcpy(m_options, options, sizeof(options));
    std::strcpy(m_prefix, "AT");
    std::strcpy(m_end, "\r");
    std::strcpy(m_quiet, "Q0");
    std::strcpy(m_verbose, "V1");
    std::strcpy(m_echo, "E0");
    m_escapeTenths = 20;
    m_quietTenths = 4;
    const int speeds[5] = {4, 3, 1, 0, 2};
    std::memcpy(m_speeds, speeds, sizeof(speeds));
    m_connected = 0;
    m_passes = 3;
    m_speedIndex = 1;
}

void HayesDevice::SetModemType(char type) {
    m_type = type == 'H' ? 'H' : 'T';
    std::strcpy(m_prefix, m_type == 'H' ? "AT" : "AAT");
}

int HayesDevice::SendCommand(const char* command) {
    std::snprintf(m_command, sizeof(m_command), "%s%s%s%s%s", m_prefix, m_echo, m_quiet, command ? command : "", m_end);
    return SendBytes(reinterpret_cast<const BYTE*>(m_command), static_cast<LONG>(std::strlen(m_command)));
}

bool HayesDevice::ReadResponse() {
    std::memset(m_response, 0, sizeof(m_response));
    const LONG read = ReadFully(reinterpret_cast<BYTE*>(m_response), kBufferSize, m_quietTenths);
    if (read == kCommCancelled) {
        m_cancel = true;
        return false;
    }
    if (read <= 0) return false;
    m_response[read < kBufferSize ? read : kBufferSize] = 0;
    return true;
}

int HayesDevice::MatchResponse(const char* response, const char** text) {
    Trace(HayesWide("Checking ... ") + HayesWide(response));
    if (response == nullptr) return -1;
    for (int pass = 0; pass < 2; ++pass)
        for (int row = kAnswerCount - 1; row >= 0; --row) {
            const char* wanted = pass == 0 ? kAnswers[row].verbose : kAnswers[row].numeric;
            if (std::strstr(response, wanted) == nullptr) continue;
            if (text != nullptr) *text = kAnswers[row].verbose;
            Trace(HayesWide("Matched Command ") + HayesWide(kAnswers[row].verbose));
            return kAnswers[row].code;
        }
    return -1;
}

int HayesDevice::Probe() {
    m_cancel = false;
    m_options[2] = 0;
    bool currentFirst = m_speedIndex >= 0 && m_speedIndex <= 5;
    SetModemType(m_type);
    int next = 0;
    for (int pass = 0; pass < m_passes; ++pass) {
        if (pass == 2) currentFirst = m_speedIndex >= 0 && m_speedIndex <= 5;
        for (int tries = 0; tries < 5;) {
            if (m_cancel) return kCommCancelled;
            int index;
            if (currentFirst) {
                // The speed that answered last: this try does not count.
                index = m_speedIndex;
                currentFirst = false;
            } else {
                index = m_speeds[next];
                next = (next + 1) % 5;
                ++tries;
            }
            SetBaudRate(index);
            if (pass == 2) {
                int sent = 0;
                DelayTenths(m_escapeTenths);
                sent = SendBytes(reinterpret_cast<const BYTE*>("+++"), 3);
                if (sent == 0) {
                    DelayTenths(m_escapeTenths);
                    sent = SendBytes(reinterpret_cast<const BYTE*>("AT\r"), 3);
                }
                if (sent == 0) {
                    DelayTenths(m_escapeTenths);
                    sent = SendCommand("H0");
                }
                if (sent == 0) {
                    DelayTenths(m_escapeTenths);
                    sent = SendBytes(reinterpret_cast<const BYTE*>("+++"), 3);
                }
                if (sent != 0) return sent;
                DelayTenths(m_escapeTenths);
            }
            TossInput(30, 0);
            SendCommand("E0");
            if (ReadResponse() && MatchResponse(m_response, nullptr) == 0) {
                m_options[2] = 1;
                m_speedIndex = index;
                return 0;
            }
        }
    }
    return -1;
}

int HayesDevice::Reset(int speedIndex) {
    SerialDevice::ResetDevice();
    ShowStatus(u"Resetting Modem");
    DelayTenths(20);
    TossInput(100, 0);
    Probe();
    DelayTenths(5);
    TossInput(20, 0);
    SendCommand("Z");
    if (speedIndex >= 0 && speedIndex <= 5) m_speedIndex = speedIndex;
    const int result = Probe();
    if (result == 0) ShowStatus(u"OK after reset");
    return result;
}
