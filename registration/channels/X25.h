#pragma once
// The logon to the X.25 packet network in front of the registration
// service, once the modem is connected: the dialogue of string resource
// 803, its network user identification sent unscrambled and kept out of
// the trace.
class HayesDevice;

class X25 {
public:
    static constexpr int kPromptMissing = -108;

    explicit X25(HayesDevice* device) : m_device(device) {}
    // 0 when logged on, or without a device or a connection; -108 when an
    // awaited text did not come (also when the dialogue is missing).
    int Logon();

private:
    // Waits for the entry; false when it did not come.
    bool Await(short entry, long hundredths, long quietTenths);
    void Send(short entry, char append, bool scrambled, bool secret);

    HayesDevice* m_device;
};
