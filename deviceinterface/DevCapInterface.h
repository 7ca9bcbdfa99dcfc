#pragma once
// DevCapInterface: the capability document (ZCAP) of the printer model, for
// the device interface. A device-data source in form only: Initialize loads
// the document that the product data carries and declines bidirectional
// communication, so no cache is read or written and no thread starts.
#include "deviceinterface/ThreadedBidi.h"

class DevCapInterface : public ThreadedBidi {
public:
    DevCapInterface();
    ~DevCapInterface() override;

    // The document and where it was loaded from; empty before Initialize.
    bool GetZcap(ByteBuffer& bytes, CZString& name);

    bool ProceedWithBidi() override;

protected:
    HANDLE RunDownloadThread() override { return nullptr; }
    bool UpdateDataModelWithBidiInfo() override { return false; }
    bool UpdateDataModelWithCachedBidiInfo() override { return false; }
    bool ProvideCacheDataBytes(ByteBuffer& bytes) override;
    bool UnpackCachedDataBytes(const ByteBuffer&) override { return false; }

private:
    ByteBuffer m_document;
    CZString m_documentPath;
};
