#pragma once
// The raw port operations of a CommDevice on a Windows communications
// handle: open, close, non-blocking reads, completed writes, the queue count
// and the line speed. Every wait lets window messages through.
#include "registration/channels/CommDevice.h"

class SerialDevice : public CommDevice {
public:
    explicit SerialDevice(const PmString& name);
    ~SerialDevice() override;

    // "COM1:" when the name is empty; then Configure.
    int Open() override;
    int Close() override;
    int SendPtr(const BYTE* bytes, LONG count) override;
    int ReadRaw(BYTE* buffer, LONG count, LONG* read) override;
    LONG BytesWaiting() override;
    int ResetDevice(int speedIndex = -1) override;
    // Index 0 to 5: 1200, 2400, 4800, 9600, 19200, 38400 bit/s. 0 always.
    virtual int SetBaudRate(int index);
    virtual void DumpPortStatus(Displayer* displayer);
    // Reads return at once with what is queued; writes may take 15 ms a
    // byte plus 100 ms. 0, or -1 without a handle or state.
    virtual int Configure();

protected:
    void ShowLastError();
};
