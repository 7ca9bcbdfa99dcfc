#pragma once
// One fuzz input through the parsing steps of the SNMP status reader: the
// bytes as a device's text value (as the SNMP codec stores it) through the
// tray, media type and colour converters, the UTF-8 decoding of alert texts,
// the address and server kind of the directory server and the object-name
// index; the first bytes as the integers of a tray's columns, toner levels
// and the detected-error octets. Results must stay in their ranges and the
// bytes of a text value must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "communications/commdll/SimpleOID.h"
#include "deviceinterface/DeviceStatusSNMP.h"
#include "platform/system/WinString.h"

namespace devicestatusvaluesfuzz {

// The record the SNMP codec makes of an OCTET STRING: at most 255
// characters, the bytes widened when one is NUL, else decoded from the code page.
inline SimpleOID TextRecord(const uint8_t* data, size_t size) {
    SimpleOID record{};
    const size_t count = size < 255 ? size : 255;
    if (count == 0) return record;
    if (std::memchr(data, 0, count) != nullptr) {
        for (size_t i = 0; i < count; ++i) record.value[i] = data[i];
        record.length = static_cast<INT32>(count);
        return record;
    }
    const char* bytes = reinterpret_cast<const char*>(data);
    int needed = MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(count), nullptr, 0);
    if (needed <= 0) return record;
    if (needed > 255) needed = 255;
    MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(count), record.value, needed);
    record.length = needed;
    return record;
}

inline INT32 IntAt(const uint8_t* data, size_t size, size_t index) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) {
        const size_t at = index * 4 + k;
        value = (value << 8) | (at < size ? data[at] : 0);
    }
    return static_cast<INT32>(value);
}

inline void Run(const uint8_t* data, size_t size) {
    const SimpleOID record = TextRecord(data, size);
    const std::vector<unsigned char> bytes = DeviceStatusSNMP::ValueBytes(record);
    const size_t kept = size < 255 ? size : 255;
    if (record.length != 0 && (bytes.size() != kept || std::memcmp(bytes.data(), data, kept) != 0)) std::abort();
    DeviceStatusSNMP::DecodeUtf8Value(record);

    const CZString text(record.value);
    DeviceStatusSNMP::TrayIdFor(text);
    DeviceStatusSNMP::TrayTypeFor(text, CZString(u"DS83"), size > 0 ? 8430 + data[0] % 6 : 8431);
    DeviceStatusSNMP::TrayColorFor(text);
    const INT32 kind = DeviceStatusSNMP::ServerKindFor(text);
    if (kind < 0 || kind > 5) std::abort();
    CZString address;
    INT32 port = -1;
    if (DeviceStatusSNMP::SplitAddressAndPort(text, address, port) && (port < 0 || port > 65535)) std::abort();
    INT32 arc = -1;
    if (DeviceStatusSNMP::LastArc(text.c_str(), arc) && arc < 0) std::abort();

    INT32 percent = 0;
    const INT32 level = IntAt(data, size, 0), capacity = IntAt(data, size, 1);
    if (DeviceStatusSNMP::TonerPercent(level, capacity, percent) && percent != -3 && (percent < 0 || percent > 100))
        std::abort();
    const INT32 trayLevel = DeviceStatusSNMP::TrayLevel(level, capacity);
    if (trayLevel < -3 || trayLevel > 100) std::abort();

    DeviceStatusSNMP::TrayColumns columns;
    columns.unit = IntAt(data, size, 2);
    columns.length = IntAt(data, size, 3);
    columns.width = IntAt(data, size, 4);
    columns.capacity = capacity;
    columns.level = level;
    columns.status = IntAt(data, size, 5);
    columns.name = text;
    columns.mediaType = text;
    columns.mediaColor = text;
    for (const DeviceStatus::_TrayState& tray :
         {DeviceStatusSNMP::QuentaTray(columns, CZString(u"2923"), 8430),
          DeviceStatusSNMP::SharedTray(columns, 8431 + (size > 0 ? data[0] % 4 : 0), CZString(u"DS48"), 8433)}) {
        if (!DeviceStatusSNMP::TrayDimensionsUsable(columns.width, columns.length) &&
            tray.mediaSize != DataModelIds::VALUE_ANY)
            std::abort();
        if (tray.unit != 0 && tray.unit != 1) std::abort();
    }

    std::vector<DeviceStatus::_AlertInfo> alerts;
    DeviceStatusSNMP::AppendDeviceStateAlerts(IntAt(data, size, 6), IntAt(data, size, 7), bytes, alerts);
    if (alerts.empty() || alerts.size() > 8) std::abort();
}

}  // namespace devicestatusvaluesfuzz
