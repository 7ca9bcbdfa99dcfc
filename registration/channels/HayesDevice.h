#pragma once
// The Hayes AT command layer over a telephony serial device: commands,
// matching the modem's answers, finding a speed it answers at, and reset.
#include <string>

#include "registration/channels/TapiSerial.h"

class HayesDevice : public TapiSerial {
public:
    static constexpr int kBufferSize = 100;

    explicit HayesDevice(const PmString& name);
    ~HayesDevice() override;

    // Probe, reset to the speed index (0 to 5) and probe again.
    int ResetDevice(int speedIndex = -1) override { return Reset(speedIndex); }
    virtual bool IsConnected() const { return m_connected != 0; }
    // While connected, the modem's report of a dropped call in the data
    // ("NO CARRIER", "BUSY", "NO DIALTONE", "NO ANSWER") ends the call as the
    // line's own disconnect does: its reason is reported, the device is
    // cancelled, the read fails as a port error (-1) and the waits end at once.
    int ReadRaw(BYTE* buffer, LONG count, LONG* read) override;
    // A dropped line also ends the connection.
    void LineDropped() override;

    void SetDefaults();
    // 'H': prefix "AT"; any other type becomes 'T' with "AAT".
    void SetModemType(char type);
    // prefix + "E0" + "Q0" + command + "\r".
    int SendCommand(const char* command);
    // Up to 100 bytes, until the quiet limit; false for no answer.
    bool ReadResponse();
    // The code of the first answer text found (verbose rows from the last
    // to the first, then the numeric ones); -1 without a match.
    int MatchResponse(const char* response, const char** text);
    // 0 when the modem answered "OK" at some speed, -1 when not, -9999 when
    // cancelled, or a send error.
    int Probe();
    int Reset(int speedIndex);
    // The device's own reset of its settings stays reachable.
    using CommDevice::Reset;

    const char* Response() const { return m_response; }
    const char* Command() const { return m_command; }
    int CurrentSpeedIndex() const { return m_speedIndex; }
    void SetCurrentSpeedIndex(int index) { m_speedIndex = index; }
    bool Found() const { return m_options[2] != 0; }
    char ModemType() const { return m_type; }

protected:
    char m_type = 'H';
    BYTE m_options[4] = {0, 1, 0, 1};
    char m_prefix[8] = "AT";
    char m_end[4] = "\r";
    char m_quiet[4] = "Q0";
    char m_verbose[4] = "V1";
    char m_echo[4] = "E0";
    char m_command[kBufferSize + 1] = {};
    char m_response[kBufferSize + 1] = {};
    int m_escapeTenths = 20;
    int m_quietTenths = 4;
    int m_speeds[5] = {4, 3, 1, 0, 2};
    int m_connected = 0;
    // The last bytes read while connected, for a report split between reads.
    std::string m_lineTail;
    int m_passes = 3;
    int m_speedIndex = 1;
};
