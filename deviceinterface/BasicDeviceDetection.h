#pragma once
// BasicDeviceDetection: does a device answer at the queue's port, and which
// model is it? One SNMP identification on a download thread (termination
// mode 4 with data-model mode 0 makes Initialize wait for it); nothing is
// cached and nothing is written into the data model.
#include "deviceinterface/ThreadedBidi.h"

class BasicDeviceDetection : public ThreadedBidi {
public:
    explicit BasicDeviceDetection(const CZString& community);
    ~BasicDeviceDetection() override;

    bool IsConnectionLive() const;
    // Valid after Initialize has returned.
    CZString GetDeviceModel() const;
    CZString GetSystemObjectId() const;

protected:
    HANDLE RunDownloadThread() override;
    bool UpdateDataModelWithBidiInfo() override { return false; }
    bool UpdateDataModelWithCachedBidiInfo() override { return false; }
    bool ProvideCacheDataBytes(ByteBuffer&) override { return false; }
    bool UnpackCachedDataBytes(const ByteBuffer&) override { return false; }

private:
    static DWORD DownloadThread(LPVOID parameter);
    void RunBasicDeviceDetection();

    CZString m_deviceModel;
    CZString m_systemObjectId;
    bool m_bConnectionLive;
    CZString m_community;
};
