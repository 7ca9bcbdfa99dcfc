#pragma once
// DeviceSettingsManager: the device settings of a queue (installable options,
// bidirectional communication, the address the user entered, ...) kept as one
// binary printer-data value, "PrinterDriverData" / "ZlrDeviceSettings": the
// persistent-attributes state of a namespaces container holding only the
// document-properties namespace, whose records are the settings. Readers
// answer an empty list or false when the value is missing or unreadable;
// nothing raises.
#include <memory>
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/attributebytes/AttributeBytesReader.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class Printer;

class KQUTIL_API DeviceSettingsManager : public AttributeBytesReader {
public:
    // Nothing is read yet; printer must outlive the manager.
    explicit DeviceSettingsManager(Printer& printer);
    ~DeviceSettingsManager() override;
    DeviceSettingsManager& operator=(const DeviceSettingsManager&) = delete;

    const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const override;
    // Read on first use; empty when the stored value is missing or unreadable.
    AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() override;
    void Dump() const override {}

    // The stored bytes and their CRC-32; false and an empty buffer when the
    // value cannot be read.
    bool GetDeviceSettingsDataFromStorage(ByteBuffer& data, ULONG& crc);
    bool GetDeviceSettingsRawListForDataModel(AttributeBytesRawList& list);
    // Writes the list held, when there is one.
    void SaveUpdatedAttributeBytesIndexedList();
    // Drops the list held and writes the given one.
    void SaveUpdatedDeviceSettingsFromDataModel(const AttributeBytesRawList& list);

private:
    DeviceSettingsManager(const DeviceSettingsManager& other);
    void Save(const AttributeBytesRawList& list);

    Printer& m_printer;
    std::unique_ptr<AttributeBytesIndexedList> m_list;
    bool m_read = false;
    ULONG m_crc = 0;
};
